#!/bin/sh
# The smoke job of the emulated 32-bit guest (tools/i686/smoke.sh copies it onto the
# job disk as run.sh; tools/i686/run-job.sh runs it). Everything here runs the shipped
# i686 Orvanta.exe under Debian's 32-bit Wine:
#   1. a plain start, timed from the start to the mapped and to the painted login
#      window, whose frame must equal the one wine64 painted on the host
#      (reference-login.png); the frame is kept as out/login.png
#   2. the 32-bit e2e driver with the tests named in e2e-filter, reporting to
#      out/e2e-i686.xml
job=$(cd "$(dirname "$0")" && pwd)
out=$job/out
mkdir -p "$out"
# Seconds since the guest kernel started: the boot's share of the run.
cut -d' ' -f1 /proc/uptime >"$out/uptime-at-start"
wine --version >"$out/wine-version" 2>&1

echo "== plain start of the product"
rc=0
sh "$job/shoot-login.sh" "$out/login" 180 "$job/reference-login.png" wine "$job/Orvanta.exe" || rc=$?
echo "$rc" >"$out/login.rc"
cat "$out/login.times"
kill "$(cat "$out/login.pid")" 2>/dev/null
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null

echo "== e2e driver (32-bit): $(cat "$job/e2e-filter")"
# The driver starts every client itself through CreateProcessW; the server stays up
# between them as it does on the host. The emulated processor is several times slower
# than the host's: the harness's time limits are stretched three times.
wineserver -p
cd "$out" || exit 1
ORVANTA_EXE='Z:\job\Orvanta.exe' ORVANTA_E2E_TIME_SCALE=3 timeout 1200 wine "$job/e2e/e2e_tests.exe" \
  --gtest_filter="$(cat "$job/e2e-filter")" --gtest_output=xml:e2e-i686.xml >"$out/e2e.log" 2>&1
echo "$?" >"$out/e2e.rc"
tail -n 30 "$out/e2e.log"
wineserver -k 2>/dev/null
exit 0
