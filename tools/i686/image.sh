#!/usr/bin/env bash
# Makes, once per machine, the emulated 32-bit system the i686 smoke runs boot: a
# minimal Debian bookworm for i386 with 32-bit Wine, Xvfb, x11-utils, ImageMagick
# and a ready Wine prefix, plus Debian's 686 kernel and a small initramfs. Prints
# the image's folder (disk.qcow2, vmlinuz, initrd.img) on standard output.
#
# The image is cached outside the clone (see tools/i686/common.sh), keyed by a hash
# of this script, the guest's scripts and the package list; build/i686/image
# points at it. Everything comes from Debian's archive through debootstrap and apt,
# which check the archive's signatures.
#
# Host steps (about a minute): debootstrap's first stage (no 32-bit code runs on
# the host), the guest's packages fetched by apt for i386 into the root folder, the
# kernel and busybox unpacked for the initramfs, the disk made with mkfs.ext4 -d.
# Then two guest boots: the first finishes debootstrap and installs the packages
# offline (about 6 minutes), the second makes the Wine prefix (about 1 minute).
set -euo pipefail
source "$(dirname "$0")/common.sh"

MIRROR=${ORVANTA_DEBIAN_MIRROR:-http://deb.debian.org/debian}
SUITE=bookworm
DISK_SIZE=4G

image=$(i686_image_dir)
cache=$(i686_cache_root)
log() { echo "i686 image: $*" >&2; }

if [ -f "$image/ready" ]; then
  touch "$image/ready"
  echo "$image"
  exit 0
fi
mkdir -p "$cache"
exec 8>"$cache/build.lock"
flock 8
if [ -f "$image/ready" ]; then
  echo "$image"
  exit 0
fi

work="$image.work"
# Whatever an interrupted build left, of this key or another, goes.
rm -rf "$cache"/image-*.work "$image"
mkdir -p "$work"
root="$work/root"
started=$(date +%s)
log "building in $work"

# ---- apt for i386, private to this build ---------------------------------------------
apt_dir="$work/apt"
mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/etc/sources.list.d" \
  "$apt_dir/etc/preferences.d"
echo "deb $MIRROR $SUITE main" >"$apt_dir/etc/sources.list"
: >"$apt_dir/state/status"
apt_opts=(
  -o APT::Architecture=i386 -o APT::Architectures::=i386
  -o Dir::State="$apt_dir/state" -o Dir::State::status="$apt_dir/state/status"
  -o Dir::Cache="$apt_dir/cache" -o Dir::Etc::SourceList="$apt_dir/etc/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/etc/sources.list.d" -o Dir::Etc::Preferences="$apt_dir/etc/preferences"
  -o Dir::Etc::PreferencesParts="$apt_dir/etc/preferences.d"
  # The guest reads these lists as they are: keep them uncompressed.
  -o Acquire::GzipIndexes=false -o APT::Sandbox::User=root -o Debug::NoLocking=1
)
APT() { apt-get -q "${apt_opts[@]}" "$@"; }
log "apt update (i386)"
APT update >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log" >&2; exit 1; }

# ---- debootstrap's first stage ---------------------------------------------------------
log "debootstrap --foreign"
if ! debootstrap --foreign --arch=i386 --variant=minbase "$SUITE" "$root" "$MIRROR" >"$work/debootstrap.log" 2>&1; then
  tail -n 20 "$work/debootstrap.log" >&2
  exit 1
fi

# ---- the guest's packages, fetched here, installed offline in the first boot ----------
# debootstrap leaves /proc as a link to the host's when it cannot mount one here;
# the guest mounts its own.
if [ -L "$root/proc" ]; then
  rm "$root/proc"
  mkdir -m 0555 "$root/proc"
fi

mapfile -t packages < <(grep -v '^#' "$I686_DIR/packages.txt" | sed '/^$/d')
log "fetching ${packages[*]}"
if ! APT -o Dir::Cache::archives="$root/var/cache/apt/archives" install --download-only -y \
     --no-install-recommends "${packages[@]}" >"$work/apt-download.log" 2>&1; then
  tail -n 20 "$work/apt-download.log" >&2
  exit 1
fi
mkdir -p "$root/var/lib/apt/lists" "$root/orvanta"
cp "$apt_dir"/state/lists/*_InRelease "$apt_dir"/state/lists/*_Packages "$root/var/lib/apt/lists/"
echo "deb $MIRROR $SUITE main" >"$root/etc/apt/sources.list"
cp "$I686_DIR/packages.txt" "$root/orvanta/packages.txt"
install -m 0755 "$I686_DIR/guest/orvanta-guest.sh" "$root/sbin/orvanta-guest"
# No fsync after every unpacked file while the image is made (the install boot
# removes this again): the disk is made again if that boot goes wrong anyway.
mkdir -p "$root/etc/dpkg/dpkg.cfg.d"
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/orvanta-image-build"
echo orvanta-i686 >"$root/etc/hostname"

# ---- kernel and initramfs ----------------------------------------------------------------
log "kernel and initramfs"
kdir="$work/kernel"
mkdir -p "$kdir/debs" "$kdir/tree"
kpkg=$(apt-cache "${apt_opts[@]}" depends linux-image-686 | sed -n 's/^ *Depends: \(linux-image-[0-9].*-686\)$/\1/p' | head -n1)
[ -n "$kpkg" ] || { log "no 686 kernel package found"; exit 1; }
(cd "$kdir/debs" && APT download "$kpkg" busybox-static >"$work/apt-kernel.log" 2>&1) ||
  { cat "$work/apt-kernel.log" >&2; exit 1; }
for deb in "$kdir"/debs/*.deb; do dpkg-deb -x "$deb" "$kdir/tree"; done
kver=${kpkg#linux-image-}
depmod -b "$kdir/tree" "$kver"
ramfs="$kdir/ramfs"
mkdir -p "$ramfs"/{bin,dev,proc,sys,modules}
cp "$kdir/tree/bin/busybox" "$ramfs/bin/busybox"
ln -s busybox "$ramfs/bin/sh"
install -m 0755 "$I686_DIR/guest/initramfs-init.sh" "$ramfs/init"
: >"$ramfs/modules/order"
for m in virtio_pci virtio_blk crc32c_generic crc32c-intel ext4; do
  modprobe -d "$kdir/tree" -S "$kver" --show-depends "$m" | awk '$1 == "insmod" { print $2 }'
done | awk '!seen[$0]++' | while read -r ko; do
  cp "$ko" "$ramfs/modules/"
  basename "$ko" >>"$ramfs/modules/order"
done
(cd "$ramfs" && find . | cpio -o -H newc --quiet | gzip -9) >"$work/initrd.img"
cp "$kdir/tree/boot/vmlinuz-$kver" "$work/vmlinuz"

# ---- the disk, without a loop mount --------------------------------------------------------
make_disk() {
  rm -f "$work/disk.raw"
  truncate -s "$DISK_SIZE" "$work/disk.raw"
  mkfs.ext4 -q -F -L orvanta-i686 -d "$root" "$work/disk.raw"
}
make_disk
host_done=$(date +%s)
log "host steps took $((host_done - started)) s"

# ---- first boot: second stage and packages ----------------------------------------------------
boot_install() {
  local rc=0
  i686_boot install "$work/boot-install.log" 1800 "$work/disk.raw" rw || rc=$?
  if [ "$rc" -eq 2 ]; then
    log "the guest kernel crashed during the install boot; making the disk again and booting once more"
    cp "$work/boot-install.log" "$work/boot-install.log.crashed"
    make_disk
    rc=0
    i686_boot install "$work/boot-install.log" 1800 "$work/disk.raw" rw || rc=$?
  fi
  return "$rc"
}
log "first boot: second stage and packages (about 6 minutes)"
if ! boot_install; then
  log "the install boot failed; its console:"
  tail -n 40 "$work/boot-install.log" >&2
  exit 1
fi
install_done=$(date +%s)
log "first boot took $((install_done - host_done)) s"

# ---- second boot: the Wine prefix ---------------------------------------------------------------
log "second boot: the Wine prefix"
if ! i686_boot_retry prefix "$work/boot-prefix.log" 900 "$work/disk.raw" rw; then
  log "the prefix boot failed; its console:"
  tail -n 40 "$work/boot-prefix.log" >&2
  exit 1
fi
prefix_done=$(date +%s)
log "second boot took $((prefix_done - install_done)) s"

# zstd: faster to make and to read back under emulation than zlib.
qemu-img convert -c -O qcow2 -o compression_type=zstd "$work/disk.raw" "$work/disk.qcow2"
rm -f "$work/disk.raw"
mkdir -p "$image"
mv "$work/disk.qcow2" "$work/vmlinuz" "$work/initrd.img" "$image/"
cp "$work"/boot-*.log "$image/"
wine_version=$(grep -o '^wine-[0-9.~a-z-]*' "$work/boot-prefix.log" | head -n1 || true)
finished=$(date +%s)
{
  echo "kernel $kver, ${wine_version:-wine ?}"
  echo "host steps $((host_done - started)) s, install boot $((install_done - host_done)) s, prefix boot $((prefix_done - install_done)) s, whole $((finished - started)) s"
} >"$image/build-times.txt"
touch "$image/ready"
rm -rf "$work"
log "done in $((finished - started)) s: $image ($(du -h "$image/disk.qcow2" | cut -f1))"

# Images of other keys that nobody used for two weeks only take space.
find "$cache" -maxdepth 2 -name ready -path "$cache/image-*/ready" -mtime +14 -printf '%h\n' 2>/dev/null |
  while read -r old; do [ "$old" != "$image" ] && rm -rf "$old"; done
echo "$image"
