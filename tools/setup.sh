#!/usr/bin/env bash
# Installs what a fresh Debian machine needs to build and test the client.
# Safe to run again: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  cmake make pkg-config
  g++ googletest libgtest-dev zlib1g-dev libstb-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  mingw-w64-i686-dev mingw-w64-x86-64-dev libz-mingw-w64-dev
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine64 xvfb x11-utils imagemagick fonts-wqy-microhei
  python3 python3-pil python3-numpy fonts-linuxlibertine
  clang-14 libclang-rt-14-dev
  libbenchmark-dev valgrind
  # the emulated 32-bit system of the i686 smoke runs (tools/i686/)
  qemu-system-x86 qemu-utils debootstrap e2fsprogs kmod cpio
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
