#!/usr/bin/env bash
# Builds all presets and runs every test: the native unit tests (also under the
# address and undefined-behaviour sanitizers) and the product file check of the
# 32-bit exe (CTest), the bounded fuzz runs, the reference renders, the check that
# the skin is what its generator makes, the format and
# lint checks of the product code, the check of its layers, the smoke runs of the
# real 32-bit exe in an emulated 32-bit system, and, under wine64, the unit tests as a Windows program,
# the Windows-side unit tests and the end-to-end tests that drive the real client
# (CTest again), and those at other display scales.
# Ends with "N passed, N failed, N skipped, N disabled"; exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"
# The caller's test settings must not change what runs: a stray GTEST_FILTER would
# make a suite report green on one test, sanitizer options would change what fails.
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
while read -r var; do unset "$var"; done < <(compgen -e | grep -E '^(GTEST_|CTEST_)')
ROOT=$PWD
BUILD=$ROOT/build
RESULTS=$BUILD/test-results
LOGS=$BUILD/logs

bash tools/setup.sh || { echo "setup failed"; exit 1; }

mkdir -p "$LOGS"
for preset in native win64 win32 asan fuzz; do
  echo "== build $preset"
  if ! { cmake --preset "$preset" >"$LOGS/configure-$preset.log" 2>&1 || { cat "$LOGS/configure-$preset.log"; false; }; } ||
     ! cmake --build --preset "$preset"; then
    echo "build of $preset failed"
    echo "0 passed, 1 failed, 0 skipped, 0 disabled"
    exit 1
  fi
done

rm -rf "$RESULTS"
mkdir -p "$RESULTS"
PASSED=0
FAILED=0
SKIPPED=0
DISABLED=0

# Runs one CTest preset and adds its counts, read from CTest's line for each test
# ("Passed", "***Skipped", "***Not Run (Disabled)", anything else a failure). A run
# that ends badly with no failing test (no test found, a listing that failed)
# counts as one failure.
run_ctest() {
  local preset=$1
  echo "== ctest $preset"
  local log="$RESULTS/ctest-$preset.log"
  ctest --preset "$preset" --timeout 1200 >"$log" 2>&1
  local rc=$?
  local lines passed skipped disabled failed
  lines=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log")
  passed=$(grep -cE ' Passed +[0-9.]+ sec$' <<<"$lines")
  skipped=$(grep -cE '\*\*\*Skipped ' <<<"$lines")
  disabled=$(grep -cE '\*\*\*Not Run \(Disabled\)' <<<"$lines")
  failed=$(( $(grep -c . <<<"$lines") - passed - skipped - disabled ))
  if [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then
    echo "ctest $preset: exited with $rc without a failing test (no test found or a listing failed)"
    failed=1
  fi
  grep -A200 -E '^The following tests (FAILED|did not run)' "$log"
  grep -E '^(CMake Error|  Error running test executable)' -A4 "$log" | head -20
  echo "ctest $preset: $passed passed, $failed failed, $skipped skipped, $disabled disabled (log: $log)"
  PASSED=$((PASSED + passed))
  FAILED=$((FAILED + failed))
  SKIPPED=$((SKIPPED + skipped))
  DISABLED=$((DISABLED + disabled))
}

# Adds the counts of a script that ends with "N passed, N failed".
add_script_counts() {
  local last
  last=$(tail -n1 "$1")
  if [[ $last =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
    PASSED=$((PASSED + BASH_REMATCH[1]))
    FAILED=$((FAILED + BASH_REMATCH[2]))
  else
    FAILED=$((FAILED + 1))
  fi
}

# The native unit tests and the check of the 32-bit product file.
run_ctest native
# The same unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer: any
# report aborts the test, which counts as a failure.
run_ctest asan

# Each fuzz target runs 12 s from seeds made from the shipped files; one count per
# target, failed on a crash, a sanitizer report, a leak or a time-out.
echo "== fuzzing"
bash tests/fuzz/run_fuzzers.sh "$BUILD/fuzz" "$RESULTS/fuzz" 12 | tee "$RESULTS/fuzz.log"
add_script_counts "$RESULTS/fuzz.log"

# Preview renders of the built package against the committed reference pictures,
# and the README's pictures likewise.
echo "== skinview references"
bash tests/skinview_check.sh "$BUILD/native/tools/skinview/skinview" "$BUILD/native/skin.zip" \
  tests/fixtures/reference "$RESULTS/skinview" | tee "$RESULTS/skinview.log"
add_script_counts "$RESULTS/skinview.log"
echo "== README pictures"
bash tests/skinview_check.sh "$BUILD/native/tools/skinview/skinview" "$BUILD/native/skin.zip" \
  docs/pictures "$RESULTS/readme-pictures" | tee "$RESULTS/readme-pictures.log"
add_script_counts "$RESULTS/readme-pictures.log"

# The skin's layouts, pictures, icon and resources/SkinNames.h are what
# tools/make_artwork.py makes (one run, compared byte for byte; about a minute and a
# half here): a hand edit of one of them would be lost at the generator's next run.
echo "== artwork"
# One count: the checker's own lines name what differs.
if python3 tools/check_artwork.py --compare >"$RESULTS/artwork.log" 2>&1; then
  PASSED=$((PASSED + 1))
else
  FAILED=$((FAILED + 1))
fi
tail -n 20 "$RESULTS/artwork.log"

# The product code's format and lint.
echo "== format and lint"
bash tools/lint.sh "$BUILD" | tee "$RESULTS/lint.log"
add_script_counts "$RESULTS/lint.log"

# The layers of the product code: no folder includes one above it, no file
# includes itself through others.
echo "== layers"
python3 tools/check_layers.py | tee "$RESULTS/layers.log"
add_script_counts "$RESULTS/layers.log"

# The real 32-bit exe in an emulated 32-bit system: the guest image is built once
# per machine and cached; one boot runs the smoke runs (see README).
echo "== i686 smoke runs"
bash tools/i686/smoke.sh "$BUILD" | tee "$RESULTS/i686.log"
add_script_counts "$RESULTS/i686.log"

source tools/wine-env.sh
trap orvanta_wine_stop EXIT
if orvanta_xvfb_start && orvanta_wine_init "$BUILD"; then
  "$ORVANTA_WINESERVER" -p </dev/null >/dev/null 2>&1
  # Wine's services start with the first program; started here they do not hold on
  # to the output of the test listings that CTest reads.
  "$ORVANTA_WINE64" cmd /c exit </dev/null >/dev/null 2>&1
  run_ctest win64
else
  echo "could not prepare Xvfb and Wine"
  FAILED=$((FAILED + 1))
fi
orvanta_wine_stop
trap - EXIT

# The client on desktops at 150 % and 200 % (and a move to 150 %), each in a prefix
# of its own on a screen of its own (see the script).
echo "== display scales"
bash tools/dpi_e2e.sh "$BUILD" | tee "$RESULTS/dpi.log"
add_script_counts "$RESULTS/dpi.log"

echo "$PASSED passed, $FAILED failed, $SKIPPED skipped, $DISABLED disabled"
[ "$FAILED" -eq 0 ]
