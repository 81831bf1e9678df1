#!/usr/bin/env bash
# Renders every reference picture of tests/fixtures/reference again from the built
# skin package and compares it with the committed one: the pictures must match
# pixel for pixel (the renderer is deterministic, so no tolerance is allowed).
#
#   tests/skinview_check.sh SKINVIEW SKIN_ZIP REFERENCE_DIR OUTPUT_DIR [--update]
#
# pngdiff is taken from beside SKINVIEW. With --update the renders replace the
# references instead (look at every one of them before committing).
# Ends with "N passed, N failed"; exits non-zero on any failure.
set -uo pipefail

if [ $# -lt 4 ] || [ $# -gt 5 ] || { [ $# -eq 5 ] && [ "$5" != "--update" ]; }; then
  echo "usage: $0 SKINVIEW SKIN_ZIP REFERENCE_DIR OUTPUT_DIR [--update]" >&2
  exit 2
fi
SKINVIEW=$1
SKIN=$2
REFS=$3
OUT=$4
UPDATE=${5:-}
PNGDIFF=$(dirname "$SKINVIEW")/pngdiff
TOLERANCE=0

for f in "$SKINVIEW" "$PNGDIFF"; do
  [ -x "$f" ] || { echo "missing program $f"; echo "0 passed, 1 failed"; exit 1; }
done
[ -f "$SKIN" ] || { echo "missing skin package $SKIN"; echo "0 passed, 1 failed"; exit 1; }
[ -f "$REFS/cases.txt" ] || { echo "missing $REFS/cases.txt"; echo "0 passed, 1 failed"; exit 1; }
mkdir -p "$OUT"

PASSED=0
FAILED=0
pass() { echo "PASS $1"; PASSED=$((PASSED + 1)); }
fail() { echo "FAIL $1: $2"; FAILED=$((FAILED + 1)); }

CASES=0
while read -r -a words; do
  [ ${#words[@]} -eq 0 ] && continue
  [[ ${words[0]} == \#* ]] && continue
  name=${words[0]}
  args=("${words[@]:1}")
  CASES=$((CASES + 1))
  render=$OUT/$name
  rm -f "$render"
  if ! "$SKINVIEW" --skin "$SKIN" "${args[@]}" --out "$render"; then
    fail "$name" "skinview ${args[*]} failed"
    continue
  fi
  if [ -n "$UPDATE" ]; then
    cp "$render" "$REFS/$name" && echo "updated $REFS/$name"
    continue
  fi
  if [ ! -f "$REFS/$name" ]; then
    fail "$name" "no reference picture"
    continue
  fi
  if result=$("$PNGDIFF" "$REFS/$name" "$render" "$TOLERANCE"); then
    pass "$name ($result)"
  else
    fail "$name" "${result:-pngdiff could not compare} (render kept at $render)"
  fi
done < "$REFS/cases.txt"
if [ -n "$UPDATE" ]; then [ "$FAILED" -eq 0 ]; exit; fi

if [ "$CASES" -eq 0 ]; then
  fail "cases.txt" "lists no reference"
fi

# With the reference renders (not with other picture sets), the tools themselves:
if [ -f "$REFS/game-1286x768.png" ] && [ -f "$REFS/game-1286x768-hot-pushed.png" ]; then
  # The comparison must be able to fail: two references that differ only in the
  # toolbar's button states are told apart.
  if "$PNGDIFF" "$REFS/game-1286x768.png" "$REFS/game-1286x768-hot-pushed.png" >/dev/null; then
    fail "pngdiff" "did not tell two different windows apart"
  else
    pass "pngdiff tells two different windows apart"
  fi

  # A layout the package does not hold is an error, and no picture is written.
  rm -f "$OUT/missing.png"
  if "$SKINVIEW" --skin "$SKIN" --layout noSuchWindow.xml --size 100x100 --out "$OUT/missing.png" 2>/dev/null ||
     [ -e "$OUT/missing.png" ]; then
    fail "missing layout" "skinview succeeded or wrote a picture"
  else
    pass "missing layout is an error"
  fi
fi

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
