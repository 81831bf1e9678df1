#!/usr/bin/env bash
# The e2e runs on desktops of other scales (tests/e2e/DisplayScaleTest.cpp): the
# same 64-bit client under wine64 in prefixes whose desktop is at 144 and at 192 DPI
# (LogPixels), on screens the scaled windows fit on, at 144 on the common 1600 x 900,
# and at 96 for a move to a monitor of 150 %. One prefix for each DPI, made once per
# build folder from the template and copied fresh for every run, and one X server
# for each screen.
#
#   tools/dpi_e2e.sh BUILD          (BUILD/win64 built)
#
# Each test counts once; ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:?build folder}
DRIVER=$BUILD/win64/tests/e2e_dpi_tests.exe
OUT=$BUILD/test-results/dpi
mkdir -p "$OUT"
source tools/wine-env.sh

PASSED=0
FAILED=0
if [ ! -f "$DRIVER" ]; then
  echo "missing $DRIVER"
  echo "0 passed, 1 failed"
  exit 1
fi

# The usual template prefix, made once per build folder (test.sh has made it by now).
if [ ! -f "$BUILD/wine/template/.orvanta-ready" ]; then
  orvanta_xvfb_start && orvanta_wine_init "$BUILD" >/dev/null
  orvanta_wine_stop
fi

# A template prefix at `dpi`: the usual one with the desktop's LogPixels changed.
dpi_template() {
  local dpi=$1 root=$BUILD/wine
  local template=$root/template-dpi$dpi
  if [ "$dpi" -eq 96 ]; then
    echo "$root/template"
    return
  fi
  if [ ! -f "$template/.orvanta-ready" ]; then
    rm -rf "$template"
    cp -a "$root/template" "$template"
    rm -f "$template/.orvanta-ready"
    WINEPREFIX=$template "$ORVANTA_WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
      /d "$dpi" /f >/dev/null 2>&1 && WINEPREFIX=$template "$ORVANTA_WINESERVER" -w && touch "$template/.orvanta-ready"
  fi
  echo "$template"
}

# One run: a fresh prefix at DPI on a screen of SIZE, the tests of FILTER.
run() {
  local dpi=$1 size=$2 filter=$3 name=$4
  echo "== dpi $dpi on $size: $filter"
  orvanta_wine_env "$BUILD/wine"
  local template
  template=$(dpi_template "$dpi")
  if [ ! -f "$template/.orvanta-ready" ]; then
    echo "dpi $dpi: no prefix"
    FAILED=$((FAILED + 1))
    return
  fi
  export WINEPREFIX=$BUILD/wine/prefix-$name
  rm -rf "$WINEPREFIX"
  cp -a "$template" "$WINEPREFIX"
  if ! orvanta_xvfb_start "$size"; then
    FAILED=$((FAILED + 1))
    return
  fi
  local xml=$OUT/$name.xml log=$OUT/$name.log
  rm -f "$xml"
  "$ORVANTA_WINE64" "$DRIVER" --gtest_filter="$filter" "--gtest_output=xml:$(WINEPREFIX=$WINEPREFIX "$ORVANTA_WINE64" winepath -w "$xml" 2>/dev/null)" \
    </dev/null >"$log" 2>&1
  orvanta_wine_stop
  local counts
  counts=$(python3 - "$xml" <<'PY'
import sys, xml.etree.ElementTree as ET
try:
    cases = ET.parse(sys.argv[1]).getroot().iter("testcase")
except Exception:
    print("0 1"); sys.exit()
ok = bad = 0
for c in cases:
    if c.find("failure") is not None or c.find("skipped") is not None:
        bad += 1
        print(c.get("classname") + "." + c.get("name"), file=sys.stderr)
    else:
        ok += 1
print(ok, bad if ok + bad else 1)
PY
)
  local ok=${counts% *} bad=${counts#* }
  grep -E '^\[  (FAILED|     OK) \]|Failure|Expected|Which is|actual' "$log" | head -40
  echo "dpi $dpi on $size: $ok passed, $bad failed (log: $log)"
  PASSED=$((PASSED + ok))
  FAILED=$((FAILED + bad))
}

run 144 3840x2160 'DisplayScale.*' dpi144
run 192 3840x2160 'DisplayScale.*' dpi192
run 144 1600x900 'DisplayScaleSmallScreen.*' dpi144-small
run 96 3840x2160 'DisplayScaleChange.*' dpi96-move

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
