#!/usr/bin/env bash
# Runs one job in the emulated 32-bit system and brings its results back.
#
#   tools/i686/run-job.sh JOBDIR OUTDIR [SECONDS]
#
# JOBDIR holds run.sh (run in the guest as root, with DISPLAY on a 1600x900 Xvfb and
# a ready 32-bit Wine prefix in WINEPREFIX) and whatever it needs. It is copied onto
# a small ext4 disk image, the guest's second disk, mounted at /job; what run.sh
# leaves in /job/out comes back to OUTDIR, with job.log (its output), job.rc (its exit
# code) and console.log (the guest's console). The system disk is a throwaway
# snapshot, so every run starts from the image as it was built. No network.
#
# Exits 0 when the guest ran the job to its end (whatever the job's own exit code),
# 1 when it did not. A guest kernel crash is retried once.
set -euo pipefail
source "$(dirname "$0")/common.sh"

jobdir=$(cd "$1" && pwd)
outdir=$2
secs=${3:-1200}
[ -x "$jobdir/run.sh" ] || { echo "run-job: $jobdir/run.sh is missing or not executable" >&2; exit 1; }

image=$(bash "$I686_DIR/image.sh")
rm -rf "$outdir"
mkdir -p "$outdir"
outdir=$(cd "$outdir" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-i686-job.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The job disk: the job's files plus an empty out/, made without a loop mount.
make_job_disk() {
  rm -rf "$scratch/tree" "$scratch/job.img"
  cp -a "$jobdir" "$scratch/tree"
  rm -rf "$scratch/tree/out"
  mkdir -p "$scratch/tree/out"
  truncate -s 512M "$scratch/job.img"
  mkfs.ext4 -q -F -L orvanta-job -d "$scratch/tree" "$scratch/job.img"
}

boot() {
  make_job_disk
  i686_boot job "$outdir/console.log" "$secs" "$image/disk.qcow2" snapshot "$scratch/job.img"
}

started=$(date +%s)
rc=0
boot || rc=$?
if [ "$rc" -eq 2 ]; then
  echo "i686: the guest kernel crashed; booting once more (the first console is console.crashed.log)" >&2
  mv "$outdir/console.log" "$outdir/console.crashed.log"
  rc=0
  boot || rc=$?
fi
echo "$(( $(date +%s) - started ))" >"$outdir/boot-seconds"

# Whatever the guest wrote, even after a failure.
if [ -f "$scratch/job.img" ]; then
  debugfs -R "rdump /out $scratch" "$scratch/job.img" >/dev/null 2>&1 || true
  [ -d "$scratch/out" ] && cp -a "$scratch/out/." "$outdir/"
fi
if [ "$rc" -ne 0 ]; then
  echo "i686: the guest did not finish the job; the end of its console ($outdir/console.log):" >&2
  grep -v '^\[ *[0-9.]*\]  ' "$outdir/console.log" | tail -n 25 >&2 || true
  exit 1
fi
exit 0
