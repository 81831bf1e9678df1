#!/usr/bin/env bash
# Builds and runs the benchmarks and prints one table (tools/bench_table.py): each
# measurement, the floor it is judged against (measured in the same run), their
# ratio with its spread, an instruction-count ratio where time alone is too noisy,
# the target and whether it HOLDS or is MISSED; then the size of the 32-bit
# Orvanta.exe.
#
#   tools/bench.sh [REPETITIONS]     (default 15; BENCH_MIN_TIME=seconds per repetition,
#                                     default 0.2; BENCH_STARTS=launches of each, default 15)
#
# The kit (bench/KitBench.cpp, native): a measurement and its floor are timed in the
# same iterations, taking turns at going first, so that a busy machine (two cores,
# shared) slows both alike; each benchmark runs REPETITIONS times, the repetitions of
# all of them randomly interleaved. Callgrind counts the instructions of the
# CPU-bound measurements and of their floors, which the machine's load does not move.
#
# The player's side (bench/win, the 64-bit build under wine64 on a private Xvfb):
# launch_bench starts the client and launch_floor by turns and times each to its
# frame on screen; hover_bench times a hot button's repaint with its present.
#
# Exits non-zero when a target is missed.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
REPS=${1:-15}
MIN_TIME=${BENCH_MIN_TIME:-0.2}
STARTS=${BENCH_STARTS:-15}

bash tools/setup.sh
OUT=build/bench
mkdir -p "$OUT"
LOG=$OUT/bench.log
: >"$LOG"
# Output of the steps goes to the log; a failing step shows its end.
step() {
  if ! "$@" >>"$LOG" 2>&1; then
    echo "bench: '$*' failed (log: $LOG)" >&2
    tail -n 30 "$LOG" >&2
    exit 1
  fi
}

echo "bench: building (native, win32, win64)" >&2
step cmake --preset native
step cmake --build --preset native --target kit_bench
step cmake --preset win32
step cmake --build --preset win32
step cmake --preset win64
step cmake --build --preset win64 --target Orvanta launch_bench launch_floor hover_bench

echo "bench: running kit_bench, $REPS repetitions of ${MIN_TIME}s each" >&2
step build/native/bench/kit_bench \
  --benchmark_repetitions="$REPS" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_display_aggregates_only=true \
  --benchmark_min_time="$MIN_TIME" \
  --benchmark_out="$OUT/kit.json" --benchmark_out_format=json

echo "bench: counting instructions (callgrind)" >&2
for name in Picture/prepare Login/cold Login/cold200; do
  file=$OUT/callgrind-${name//\//-}
  step valgrind --tool=callgrind --callgrind-out-file="$file.out" \
    --toggle-collect='*ValueBody*' --toggle-collect='*FloorBody*' \
    build/native/bench/kit_bench --benchmark_filter="^$name/" --benchmark_min_time=0.01
  callgrind_annotate --inclusive=yes --threshold=100 "$file.out" >"$file.txt" 2>>"$LOG"
done

echo "bench: launch and hover under wine64 ($STARTS starts of each)" >&2
# shellcheck source=tools/wine-env.sh
source tools/wine-env.sh
trap orvanta_wine_stop EXIT
orvanta_xvfb_start >>"$LOG" 2>&1
orvanta_wine_init "$ROOT/build" >>"$LOG" 2>&1
"$ORVANTA_WINE64" cmd /c exit </dev/null >>"$LOG" 2>&1 || true
for run in "launch_bench.exe $STARTS" "hover_bench.exe 15"; do
  set -- $run
  if ! "$ORVANTA_WINE64" "build/win64/bench/$1" "$2" </dev/null >"$OUT/${1%_bench.exe}.txt" 2>>"$LOG"; then
    echo "bench: $1 failed (log: $LOG)" >&2
    tail -n 30 "$LOG" >&2
    exit 1
  fi
done
orvanta_wine_stop
trap - EXIT

python3 tools/bench_table.py "$OUT" build/win32/Orvanta.exe
