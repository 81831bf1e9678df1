# Shared by the emulated 32-bit scripts (sourced, not run): where the guest image is
# cached, and how one guest boot is run and judged.
#
#   i686_cache_root            the cache folder outside the clone (ORVANTA_I686_CACHE wins)
#   i686_image_key             hash of everything that decides the image's content
#   i686_image_dir             the folder of the image for this key
#   i686_boot MODE LOG SECS DISK [SNAPSHOT] [JOBDISK]
#                              boots the guest once; 0 when its init reported success,
#                              2 when the guest kernel crashed, 1 otherwise
#   i686_boot_retry ...        the same, once more after a guest kernel crash

I686_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
I686_QEMU=${ORVANTA_QEMU:-qemu-system-i386}
# One processor: with two emulated ones the smoke run took two and a half times as
# long on this 2-core machine.
I686_SMP=${ORVANTA_I686_SMP:-1}
I686_MEM=${ORVANTA_I686_MEM:-2048}

i686_cache_root() {
  if [ -n "${ORVANTA_I686_CACHE:-}" ]; then
    echo "$ORVANTA_I686_CACHE"
  elif [ "$(id -u)" -eq 0 ]; then
    echo /var/cache/orvanta-i686
  else
    # The account's real home: callers may have pointed HOME into a build folder.
    local home
    home=$(getent passwd "$(id -u)" | cut -d: -f6)
    echo "${home:-/tmp}/.cache/orvanta-i686"
  fi
}

# The image is rebuilt whenever the script that makes it, what goes inside it or
# the package list changes.
i686_image_key() {
  cat "$I686_DIR/image.sh" "$I686_DIR/packages.txt" "$I686_DIR/guest/initramfs-init.sh" \
      "$I686_DIR/guest/orvanta-guest.sh" | sha256sum | cut -c1-16
}

i686_image_dir() {
  echo "$(i686_cache_root)/image-$(i686_image_key)"
}

# Words in the guest console that mean its kernel died, not our code. (A panic
# because the guest's first process ended is ours, and is not retried.)
I686_CRASH_PATTERN='Kernel panic|double fault|general protection fault: [0-9a-f]+ \[#|BUG: unable to handle|Oops: '
I686_OUR_PANIC='Attempted to kill init|No working init found'

# i686_boot MODE LOG SECONDS DISK [snapshot|rw] [JOBDISK]
# One guest boot with no network device. QEMU is ended by its process id when the
# time is up. Only one QEMU runs at a time on this machine (a lock in the cache).
i686_boot() {
  local mode=$1 log=$2 secs=$3 disk=$4 how=${5:-snapshot} job=${6:-}
  local image
  image=$(dirname "$disk")
  local drive="file=$disk,if=virtio"
  case "$disk" in
    *.qcow2) drive+=",format=qcow2" ;;
    *) drive+=",format=raw" ;;
  esac
  if [ "$how" = snapshot ]; then
    drive+=",snapshot=on"
  else
    # Building: the guest trims and unmounts before it powers off, and QEMU
    # writes everything out when it ends; a host crash just means a rebuild.
    drive+=",cache=unsafe,discard=unmap"
  fi
  local args=(
    -nodefaults -machine pc -accel tcg
    # With SMAP on, QEMU 7.2 kills every 32-bit Wine process (a guest kernel page
    # fault at an iret); everything else of "max" is fine.
    -cpu max,-smap -smp "$I686_SMP" -m "$I686_MEM"
    -display none -no-reboot -serial "file:$log"
    -kernel "$image/vmlinuz" -initrd "$image/initrd.img"
    # panic=1 and -no-reboot: a guest that dies ends QEMU at once.
    -append "console=ttyS0 panic=1 orvanta.mode=$mode"
    -drive "$drive"
  )
  [ -n "$job" ] && args+=(-drive "file=$job,if=virtio,format=raw,cache=unsafe")
  local lockfile
  lockfile="$(i686_cache_root)/qemu.lock"
  mkdir -p "$(dirname "$lockfile")"
  : >"$log"
  (
    flock 9
    "$I686_QEMU" "${args[@]}" </dev/null >"$log.qemu" 2>&1 &
    local pid=$! waited=0
    while kill -0 "$pid" 2>/dev/null; do
      if [ "$waited" -ge "$secs" ]; then
        echo "i686: the guest took longer than $secs s; ending QEMU ($pid)" >>"$log.qemu"
        kill "$pid" 2>/dev/null
        sleep 3
        kill -9 "$pid" 2>/dev/null
        break
      fi
      sleep 1
      waited=$((waited + 1))
    done
    wait "$pid" 2>/dev/null
    true
  ) 9>"$lockfile"
  if grep -q "^orvanta-guest: $mode ok" "$log"; then
    return 0
  fi
  if grep -E "$I686_CRASH_PATTERN" "$log" | grep -Evq "$I686_OUR_PANIC"; then
    return 2
  fi
  return 1
}

# A guest kernel crash (about one boot in twenty here) is retried once; the disk is
# a throwaway snapshot or is made again by the caller's retry.
i686_boot_retry() {
  local rc=0
  i686_boot "$@" || rc=$?
  if [ "$rc" -eq 2 ]; then
    echo "i686: the guest kernel crashed (console: $2); booting once more" >&2
    cp "$2" "$2.crashed"
    rc=0
    i686_boot "$@" || rc=$?
  fi
  return "$rc"
}
