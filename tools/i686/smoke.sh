#!/usr/bin/env bash
# Smoke runs of the shipped 32-bit product in the emulated 32-bit system:
# build/win32/Orvanta.exe under Debian's 32-bit Wine, in a 32-bit Debian booted by
# qemu-system-i386 (this machine's kernel runs no 32-bit code). One guest boot:
#   - a plain start of the product, timed to its mapped and painted login window,
#     whose frame must equal, pixel for pixel, what the 64-bit twin paints under
#     wine64 here;
#   - the e2e driver built as a 32-bit program (preset win32-tests) running the
#     smoke tests against the product inside the guest.
# Each counts once; ends with "N passed, N failed". Makes the guest image first
# when this machine has none (about 13 minutes here, then cached: tools/i686/image.sh).
#
#   tools/i686/smoke.sh [BUILD]        BUILD defaults to ./build; needs build/win32
#                                      and build/win64 (cmake --build --preset ...)
# Results: BUILD/i686/results (frames, timings, the e2e report, the guest console).
set -uo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${1:-$ROOT/build}
OUT=$BUILD/i686
RESULTS=$OUT/results

# The smoke tests the 32-bit driver runs in the guest: the login window and its
# overlay, the close question, a second start, the hand-off to the game window, the
# cover over a login page that cannot be reached, the crash-report question, the boss
# key, and the game window coming back where the player left it.
E2E_TESTS=(
  Startup.FirstStartShowsTheCentredLoginWindowAndWritesTheShortcut
  Startup.SecondStartIsTurnedAwayWithAMessage
  LoginLook.OpaqueArtworkShowsAndSeeThroughPartsShowTheDesktop
  LoginStage.OverlayIsALayeredPopupOverItsRectangle
  LoginStage.CloseButtonAsksFirst
  GameStage.HandOffGivesAMaximizedGameWindowAndHidesTheLoginStage
  PageFailure.AnUnreachableLoginPageIsCoveredByTheClientsPageWithRetry
  CrashReportOffer.AskedOnceAndSentOnlyAfterYes
  PlayerFeatures.TheBossKeyHidesTheLoginStageBeforeTheHandOff
  PlayerFeatures.TheGameWindowComesBackWhereThePlayerLeftIt
)

PASSED=0
FAILED=0
pass() { echo "i686: ok     $*"; PASSED=$((PASSED + 1)); }
fail() { echo "i686: FAILED $*"; FAILED=$((FAILED + 1)); }
finish() {
  echo "$PASSED passed, $FAILED failed"
  [ "$FAILED" -eq 0 ]
  exit
}

mkdir -p "$OUT"
# ($OUT/host keeps its wine64 template prefix; every run starts from a fresh copy.)
rm -rf "$RESULTS" "$OUT/job"
mkdir -p "$RESULTS"

# ---- the guest image (built only when this machine has none for these scripts) ----
echo "== i686: guest image"
t0=$(date +%s)
if ! image=$(bash tools/i686/image.sh); then
  fail "the guest image could not be made"
  finish
fi
image_secs=$(( $(date +%s) - t0 ))
ln -sfn "$image" "$OUT/image"

# ---- what runs in the guest ----------------------------------------------------------
echo "== i686: build the 32-bit e2e driver"
if ! { cmake --preset win32-tests >"$OUT/configure.log" 2>&1 || { cat "$OUT/configure.log"; false; }; } ||
   ! cmake --build --preset win32-tests; then
  # The usual cause: a lambda handed to the system as a callback without CALLBACK,
  # which only the 32-bit build minds.
  fail "the 32-bit e2e driver did not build"
  finish
fi
product=$BUILD/win32/Orvanta.exe
twin=$BUILD/win64/Orvanta.exe
for f in "$product" "$twin"; do
  [ -f "$f" ] || { fail "$f is missing (build the win32 and win64 presets first)"; finish; }
done

# ---- the reference frame: the 64-bit twin under wine64 on this machine ----------------
echo "== i686: reference frame under wine64"
# A second try on a fresh X server and prefix: this is the yardstick, not the test.
for attempt in 1 2; do
  (
    source tools/wine-env.sh
    trap orvanta_wine_stop EXIT
    orvanta_xvfb_start && orvanta_wine_init "$OUT/host" || exit 1
    sh tests/i686/shoot-login.sh "$RESULTS/wine64-login" 60 - "$ORVANTA_WINE64" "$twin"
  ) && break
done
if [ ! -s "$RESULTS/wine64-login.png" ] || ! grep -q painted "$RESULTS/wine64-login.times" 2>/dev/null; then
  fail "no reference frame from wine64"
  finish
fi

# ---- the job and the guest run ---------------------------------------------------------
job=$OUT/job
mkdir -p "$job/e2e"
install -m 0755 tests/i686/guest-job.sh "$job/run.sh"
cp tests/i686/shoot-login.sh "$job/"
cp "$product" "$job/Orvanta.exe"
cp "$BUILD/win32-tests/tests/e2e_tests.exe" "$job/e2e/"
cp "$RESULTS/wine64-login.png" "$job/reference-login.png"
(IFS=:; echo "${E2E_TESTS[*]}") >"$job/e2e-filter"

echo "== i686: guest run (a boot, the plain start, ${#E2E_TESTS[@]} e2e tests)"
guest_ok=1
bash tools/i686/run-job.sh "$job" "$RESULTS/guest" 1500 || guest_ok=0
g=$RESULTS/guest
[ -f "$g/job.log" ] && sed 's/^/  guest: /' "$g/job.log"

# ---- judging ---------------------------------------------------------------------------
if [ "$guest_ok" -ne 1 ]; then
  fail "the guest did not run the job to its end (console: $g/console.log)"
fi

# The plain start: painted, where wine64 put it, and equal to the wine64 frame.
host_geometry=$(cat "$RESULTS/wine64-login.geometry")
guest_geometry=$(cat "$g/login.geometry" 2>/dev/null || echo none)
if [ "$(cat "$g/login.rc" 2>/dev/null)" = 0 ] && [ "$guest_geometry" = "$host_geometry" ] &&
   [ "$(compare -metric AE "$RESULTS/wine64-login.png" "$g/login.png" null: 2>&1)" = 0 ]; then
  pass "plain start: login window $guest_geometry painted as under wine64"
else
  fail "plain start: login window at ${guest_geometry} (wine64: $host_geometry), frame $g/login.png against $RESULTS/wine64-login.png"
fi

# The e2e tests: one count each; a test missing from the report is a failure.
while IFS=$'\t' read -r verdict t detail; do
  case "$verdict" in
    pass) pass "$t ($detail s)" ;;
    *) fail "$t: $detail" ;;
  esac
done < <(python3 - "$g/e2e-i686.xml" "${E2E_TESTS[@]}" <<'PY'
import sys, xml.etree.ElementTree as ET
path, wanted = sys.argv[1], sys.argv[2:]
try:
    cases = {c.get("classname") + "." + c.get("name"): c for c in ET.parse(path).iter("testcase")}
except (OSError, ET.ParseError) as e:
    cases = {}
for t in wanted:
    c = cases.get(t)
    if c is None:
        print(f"fail\t{t}\tnot in the guest's report")
    elif c.find("failure") is not None:
        msg = " | ".join(f.get("message", "").replace("\n", " ")[:200] for f in c.iter("failure"))
        print(f"fail\t{t}\t{msg}")
    elif c.get("result") != "completed" or c.find("skipped") is not None:
        print(f"fail\t{t}\tdid not run")
    else:
        print(f"pass\t{t}\t{c.get('time')}")
PY
)

# ---- timings -----------------------------------------------------------------------------
echo "== i686: timings"
if [ -f "$image/build-times.txt" ]; then
  echo "  image: $(tail -n1 "$image/build-times.txt") ($(head -n1 "$image/build-times.txt"))"
fi
echo "  image step of this run: ${image_secs} s ($([ "$image_secs" -gt 60 ] && echo built || echo cached))"
echo "  guest run: $(cat "$g/boot-seconds" 2>/dev/null || echo ?) s from QEMU's start to its end; the job started $(cat "$g/uptime-at-start" 2>/dev/null || echo ?) s after the guest kernel"
echo "  wine64 here, start to mapped / painted login window: $(sed -n 's/mapped //p' "$RESULTS/wine64-login.times") / $(sed -n 's/painted //p' "$RESULTS/wine64-login.times") ms"
echo "  32-bit Wine in the guest, start to mapped / painted:  $(sed -n 's/mapped //p' "$g/login.times" 2>/dev/null) / $(sed -n 's/painted //p' "$g/login.times" 2>/dev/null) ms"
echo "  guest frame: $g/login.png, whole guest screen: $g/login-screen.png"
finish
