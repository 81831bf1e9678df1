#!/usr/bin/env bash
# Runs every fuzz target of a fuzz-preset build for a bounded time, each from seeds
# made afresh from the shipped files and from the inputs that once broke it
# (tests/fuzz/regressions/<target>/, run first like any seed). A target passes when it ran its time without
# a crash, a sanitizer report, a leak or a time-out; whatever input broke it is kept
# in the results folder (<target>-crash-*, -leak-*, -timeout-*, -oom-*) to become a unit test row.
#
#   run_fuzzers.sh BUILD_DIR RESULTS_DIR [SECONDS_PER_TARGET]
#
# Ends with "N passed, N failed", one count per target.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?build folder of the fuzz preset}
results=${2:?results folder}
seconds=${3:-12}

rm -rf "$results"
mkdir -p "$results"
if ! python3 "$here/make_seeds.py" "$root/resources" "$build/skin.zip" "$results/seeds"; then
  echo "could not make the seeds"
  echo "0 passed, 1 failed"
  exit 1
fi

# Target name, then its dictionary.
targets=(
  "markup xml.dict"
  "zip -"
  "image_desc desc.dict"
  "config xml.dict"
  "picture picture.dict"
  "layout xml.dict"
)

passed=0
failed=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for entry in "${targets[@]}"; do
  read -r name dict <<<"$entry"
  program="$build/tests/fuzz/fuzz_$name"
  corpus="$results/corpus/$name"
  log="$results/$name.log"
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
        -artifact_prefix="$results/$name-")
  [ "$dict" != "-" ] && args+=(-dict="$here/$dict")
  start=$SECONDS
  if [ ! -x "$program" ]; then
    echo "fuzz_$name: not built"
    failed=$((failed + 1))
    continue
  fi
  # New inputs go to the working corpus; the seeds stay as they were made.
  dirs=("$corpus" "$results/seeds/$name")
  [ -d "$here/regressions/$name" ] && dirs+=("$here/regressions/$name")
  timeout $((seconds * 4 + 60)) "$program" "${args[@]}" "${dirs[@]}" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  if [ "$rc" -eq 0 ]; then
    echo "fuzz_$name: ${runs:-?} runs in $((SECONDS - start)) s, no crash"
    passed=$((passed + 1))
  else
    echo "fuzz_$name: FAILED (exit $rc after ${runs:-?} runs); log $log"
    grep -m1 -E 'ERROR: |runtime error|deadly signal|Timeout|out-of-memory' "$log" | sed 's/^/  /'
    ls "$results"/"$name"-crash-* "$results"/"$name"-leak-* "$results"/"$name"-timeout-* "$results"/"$name"-oom-* 2>/dev/null | sed 's/^/  input: /'
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
