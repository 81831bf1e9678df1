#!/usr/bin/env bash
# The product code's format and lint checks, as ./test.sh runs them:
#  - clang-format: every file of app/, client/, login/, game/ and skin/ is in the style of
#    .clang-format (fix with: clang-format-14 -i FILES);
#  - clang-tidy: the checks of .clang-tidy (function size, cognitive complexity,
#    bug-prone patterns) on every source file there: the portable ones as the
#    native build compiles them, the Windows ones as the win64 build does.
# Tests and tools are not held to these.
#
#   tools/lint.sh BUILD_DIR     (BUILD_DIR/native and BUILD_DIR/win64 configured)
#
# Ends with "N passed, N failed": one count for the format, one for the lint.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder holding native/ and win64/}
format=clang-format-14
tidy=clang-tidy-14
passed=0
failed=0

mapfile -t files < <(git ls-files 'app/*.cpp' 'app/*.h' 'client/*.cpp' 'client/*.h' 'login/*.cpp' 'login/*.h' 'game/*.cpp' 'game/*.h' \
                                   'skin/*.cpp' 'skin/*.h')
if "$format" --dry-run --Werror "${files[@]}" 2>"$build/lint-format.log"; then
  echo "format: ${#files[@]} files in style"
  passed=$((passed + 1))
else
  echo "format: FAILED ($(grep -c 'error:' "$build/lint-format.log") places); see $build/lint-format.log"
  grep -m5 'error:' "$build/lint-format.log" | sed 's/^/  /'
  failed=$((failed + 1))
fi

# A source file is checked with the build that compiles it; the native build
# compiles only the portable ones.
mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '\.cpp$')
portable=()
windows=()
for f in "${sources[@]}"; do
  if grep -q "\"file\": \"$PWD/$f\"" "$build/native/compile_commands.json" 2>/dev/null; then
    portable+=("$f")
  else
    windows+=("$f")
  fi
done
gcc=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
winArgs=(--extra-arg=--target=x86_64-w64-mingw32
         --extra-arg=-isystem"$gcc/include/c++" --extra-arg=-isystem"$gcc/include/c++/x86_64-w64-mingw32"
         --extra-arg=-isystem"$gcc/include/c++/backward"
         # GCC builds the program and warns for it; clang here only lints.
         --extra-arg=-Wno-everything)
log="$build/lint-tidy.log"
{
  printf '%s\n' "${portable[@]}" | xargs -r -P2 -n4 "$tidy" --quiet -p "$build/native" --extra-arg=-Wno-everything
  printf '%s\n' "${windows[@]}" | xargs -r -P2 -n4 "$tidy" --quiet -p "$build/win64" "${winArgs[@]}"
} >"$log" 2>&1
findings=$(grep -cE '(warning|error): ' "$log")
if [ "$findings" -eq 0 ] && [ ${#sources[@]} -gt 0 ]; then
  echo "lint: ${#portable[@]} portable and ${#windows[@]} Windows sources clean"
  passed=$((passed + 1))
else
  echo "lint: FAILED ($findings findings); see $log"
  grep -m10 -E '(warning|error): ' "$log" | sed 's/^/  /'
  failed=$((failed + 1))
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
