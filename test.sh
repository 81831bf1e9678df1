#!/usr/bin/env bash
# Builds all presets and runs every test: native unit tests (also under the address
# and undefined-behaviour sanitizers), the product file check of the 32-bit exe, the
# bounded fuzz runs, the unit tests as a Windows program under wine64, and the
# end-to-end tests that drive the real client under wine64.
# Ends with "N passed, N failed, N skipped, N disabled"; exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"
# The caller's test settings must not change what runs: a stray GTEST_FILTER would
# make a suite report green on one test, sanitizer options would change what fails.
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
while read -r var; do unset "$var"; done < <(compgen -e | grep '^GTEST_')
ROOT=$PWD
BUILD=$ROOT/build
RESULTS=$BUILD/test-results

bash tools/setup.sh || { echo "setup failed"; exit 1; }

for preset in native win64 win32 asan fuzz; do
  echo "== build $preset"
  if ! { cmake --preset "$preset" >"$BUILD-$preset-configure.log" 2>&1 || { cat "$BUILD-$preset-configure.log"; false; }; } ||
     ! cmake --build --preset "$preset"; then
    echo "build of $preset failed"
    echo "0 passed, 1 failed, 0 skipped, 0 disabled"
    exit 1
  fi
done
rm -f "$BUILD"-*-configure.log

rm -rf "$RESULTS"
mkdir -p "$RESULTS"
PASSED=0
FAILED=0
SKIPPED=0
DISABLED=0

# Runs one GoogleTest program and adds its counts; a crash or a missing report
# counts as a failure.
run_gtest() {
  local name=$1
  shift
  echo "== $name"
  local xml="$RESULTS/$name.xml"
  (cd "$RESULTS" && timeout 1200 "$@" --gtest_output="xml:$name.xml")
  local rc=$?
  local tests=0 failures=0 errors=0 disabled=0 skipped=0
  if [ -f "$xml" ]; then
    local head
    head=$(grep -m1 -o '<testsuites [^>]*>' "$xml")
    tests=$(echo "$head" | sed -n 's/.* tests="\([0-9]*\)".*/\1/p')
    failures=$(echo "$head" | sed -n 's/.* failures="\([0-9]*\)".*/\1/p')
    errors=$(echo "$head" | sed -n 's/.* errors="\([0-9]*\)".*/\1/p')
    disabled=$(echo "$head" | sed -n 's/.* disabled="\([0-9]*\)".*/\1/p')
    skipped=$(grep -c '<skipped' "$xml")
  fi
  local bad=$(( ${failures:-0} + ${errors:-0} ))
  local good=$(( ${tests:-0} - bad - ${disabled:-0} - ${skipped:-0} ))
  if [ "$rc" -ne 0 ] && [ "$bad" -eq 0 ]; then
    echo "$name: exited with $rc without a failing test (crash or time-out)"
    bad=1
  fi
  if [ ! -f "$xml" ] || [ "${tests:-0}" -eq 0 ]; then
    echo "$name: ran no test"
    bad=$(( bad > 0 ? bad : 1 ))
  fi
  PASSED=$(( PASSED + (good > 0 ? good : 0) ))
  FAILED=$(( FAILED + bad ))
  SKIPPED=$(( SKIPPED + ${skipped:-0} ))
  DISABLED=$(( DISABLED + ${disabled:-0} ))
}

run_gtest native-unit "$BUILD/native/tests/unit_tests"
ORVANTA_PRODUCT_EXE="$BUILD/win32/Orvanta.exe" run_gtest product-file "$BUILD/native/tests/product_file_test"
# The same unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer: any
# report aborts the program, which counts as a failure.
run_gtest asan-unit "$BUILD/asan/tests/unit_tests"

# Each fuzz target runs 12 s from seeds made from the shipped files; one count per
# target, failed on a crash, a sanitizer report, a leak or a time-out.
echo "== fuzzing"
bash tests/fuzz/run_fuzzers.sh "$BUILD/fuzz" "$RESULTS/fuzz" 12 | tee "$RESULTS/fuzz.log"
fz=$(tail -n1 "$RESULTS/fuzz.log")
if [[ $fz =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
  PASSED=$((PASSED + BASH_REMATCH[1]))
  FAILED=$((FAILED + BASH_REMATCH[2]))
else
  FAILED=$((FAILED + 1))
fi

# Preview renders of the built package against the committed reference pictures.
echo "== skinview references"
bash tests/skinview_check.sh "$BUILD/native/tools/skinview/skinview" "$BUILD/native/skin.zip" \
  tests/fixtures/reference "$RESULTS/skinview" | tee "$RESULTS/skinview.log"
sv=$(tail -n1 "$RESULTS/skinview.log")
if [[ $sv =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
  PASSED=$((PASSED + BASH_REMATCH[1]))
  FAILED=$((FAILED + BASH_REMATCH[2]))
else
  FAILED=$((FAILED + 1))
fi

# The shipped 32-bit exe run in an emulated 32-bit system (qemu-system-i386, Debian's
# 32-bit Wine); the guest image is made once per machine and cached outside the clone.
echo "== i686 smoke runs"
bash tools/i686/smoke.sh "$BUILD" | tee "$RESULTS/i686.log"
i6=$(tail -n1 "$RESULTS/i686.log")
if [[ $i6 =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
  PASSED=$((PASSED + BASH_REMATCH[1]))
  FAILED=$((FAILED + BASH_REMATCH[2]))
else
  FAILED=$((FAILED + 1))
fi

source tools/wine-env.sh
trap orvanta_wine_stop EXIT
if orvanta_xvfb_start && orvanta_wine_init "$BUILD"; then
  "$ORVANTA_WINESERVER" -p
  run_gtest wine64-unit "$ORVANTA_WINE64" "$BUILD/win64/tests/unit_tests.exe"
  run_gtest wine64-winunit "$ORVANTA_WINE64" "$BUILD/win64/tests/win_unit_tests.exe"
  run_gtest e2e "$ORVANTA_WINE64" "$BUILD/win64/tests/e2e_tests.exe"
else
  echo "could not prepare Xvfb and Wine"
  FAILED=$(( FAILED + 1 ))
fi
orvanta_wine_stop
trap - EXIT

echo "$PASSED passed, $FAILED failed, $SKIPPED skipped, $DISABLED disabled"
[ "$FAILED" -eq 0 ]
