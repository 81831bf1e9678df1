#!/bin/sh
# The guest's first process (/sbin/orvanta-guest, started by the initramfs). The
# kernel command line picks what this boot is for:
#   orvanta.mode=install  finish debootstrap's second stage, install the packages
#                         offline from the files the host fetched, trim the disk
#   orvanta.mode=prefix   make the 32-bit Wine prefix, set as the wine64 one is
#   orvanta.mode=job      mount the job disk (/dev/vdb), run its run.sh with its
#                         results going to its out/ folder
# Every boot ends by powering off; "orvanta-guest: MODE ok" on the console tells the
# host that the boot did its work. The guest has no network device.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export LANG=C.UTF-8 LC_ALL=C.UTF-8

mountpoint -q /proc || mount -t proc proc /proc
mode=$(sed -n 's/.*orvanta\.mode=\([a-z]*\).*/\1/p' /proc/cmdline 2>/dev/null)
[ -n "$mode" ] || mode=$(cat /orvanta/mode 2>/dev/null)

# The Wine prefix everyone in the guest uses, and the settings it is made with: the
# same as tools/wine-env.sh gives the wine64 prefix on the host.
export WINEPREFIX=/opt/orvanta/wine
export HOME=/opt/orvanta/home
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;winedbg.exe=d"
export XDG_CACHE_HOME=$HOME/.cache XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share

say() { echo "orvanta-guest: $*"; }

mount_system() {
  mountpoint -q /proc || mount -t proc proc /proc
  mountpoint -q /sys || mount -t sysfs sysfs /sys
  mountpoint -q /dev || mount -t devtmpfs devtmpfs /dev
  mkdir -p /dev/pts /dev/shm
  mountpoint -q /dev/pts || mount -t devpts devpts /dev/pts
  mountpoint -q /dev/shm || mount -t tmpfs tmpfs /dev/shm
  mountpoint -q /run || mount -t tmpfs tmpfs /run
  mountpoint -q /tmp || mount -t tmpfs -o mode=1777 tmpfs /tmp
  hostname orvanta-i686 2>/dev/null
  # Loopback only: the e2e tests talk to their own listener on 127.0.0.1.
  ip link set lo up 2>/dev/null
}

power_off() {
  sync
  umount /job 2>/dev/null
  mount -o remount,ro / 2>/dev/null
  sync
  echo o >/proc/sysrq-trigger
  sleep 30
}

XVFB_PID=""
start_xvfb() {
  Xvfb :1 -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=:1
  i=0
  while [ ! -e /tmp/.X11-unix/X1 ] && [ "$i" -lt 300 ]; do
    sleep 0.1
    i=$((i + 1))
  done
  [ -e /tmp/.X11-unix/X1 ]
}

stop_xvfb() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
}

do_install() {
  say "second stage"
  /debootstrap/debootstrap --second-stage || { cat /debootstrap/debootstrap.log 2>/dev/null | tail -n 30; return 1; }
  mount_system
  say "installing $(grep -v '^#' /orvanta/packages.txt | tr '\n' ' ')"
  export DEBIAN_FRONTEND=noninteractive
  # shellcheck disable=SC2046
  apt-get install -y -q --no-download --no-install-recommends \
      $(grep -v '^#' /orvanta/packages.txt) || return 1
  rm -f /etc/dpkg/dpkg.cfg.d/orvanta-image-build
  apt-get clean
  rm -rf /var/lib/apt/lists/*
  fstrim -v / || true
}

do_prefix() {
  mount_system
  start_xvfb || { say "Xvfb did not start"; return 1; }
  rm -rf "$WINEPREFIX"
  mkdir -p "$HOME" "$(dirname "$WINEPREFIX")"
  wine wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\MSHTML' /v GeckoUrl /d '' /f >/dev/null 2>&1 || return 1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || return 1
  wineserver -w
  stop_xvfb
  [ -f "$WINEPREFIX/system.reg" ] || { say "wineboot made no prefix"; return 1; }
  touch "$WINEPREFIX/.orvanta-ready"
  wine --version
  fstrim -v / || true
}

do_job() {
  mount_system
  mkdir -p /job
  mount -t ext4 /dev/vdb /job || { say "no job disk"; return 1; }
  [ -x /job/run.sh ] || { say "the job disk has no run.sh"; return 1; }
  mkdir -p /job/out
  start_xvfb || { say "Xvfb did not start"; return 1; }
  say "job started"
  # The job keeps its own time limits; this one only makes sure the guest ends.
  rc=0
  timeout 1380 /job/run.sh >/job/out/job.log 2>&1 || rc=$?
  echo "$rc" >/job/out/job.rc
  say "job ended with $rc"
  wineserver -k 2>/dev/null
  stop_xvfb
  sync
  umount /job || { sleep 2; umount /job; } || return 1
}

rc=0
case "$mode" in
  install) do_install || rc=$? ;;
  prefix) do_prefix || rc=$? ;;
  job) do_job || rc=$? ;;
  *) say "unknown mode '$mode'"; rc=1 ;;
esac
if [ "$rc" -eq 0 ]; then
  say "$mode ok"
else
  say "$mode failed ($rc)"
fi
power_off
