#!/usr/bin/env bash
# Builds and runs the window kit's benchmarks (bench/KitBench.cpp) and prints one
# table: each measurement, the floor it is judged against (measured in the same
# run), their ratio, the target and whether it HOLDS or is MISSED; then the size
# of the 32-bit Orvanta.exe, whole and without its skin package.
#
#   tools/bench.sh [REPETITIONS]      (default 9; BENCH_MIN_TIME=seconds per repetition, default 0.2)
#
# A measurement and its floor are timed in the same iterations, taking turns at
# going first, so that a busy machine (two cores, shared) slows both alike. Each
# benchmark runs REPETITIONS times, the repetitions of all benchmarks randomly
# interleaved; the table shows the medians over the repetitions of the value, the
# floor and their ratio. Exits non-zero when a target is missed.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
REPS=${1:-9}
MIN_TIME=${BENCH_MIN_TIME:-0.2}

bash tools/setup.sh
mkdir -p build
LOG=build/bench.log
: >"$LOG"
# Output of the steps goes to the log; a failing step shows its end.
step() {
  if ! "$@" >>"$LOG" 2>&1; then
    echo "bench: '$*' failed (log: $LOG)" >&2
    tail -n 30 "$LOG" >&2
    exit 1
  fi
}

echo "bench: building (native, win32)" >&2
step cmake --preset native
step cmake --build --preset native --target kit_bench
step cmake --preset win32
step cmake --build --preset win32

RESULTS=build/native/bench/results.json
echo "bench: running kit_bench, $REPS repetitions of ${MIN_TIME}s each" >&2
step build/native/bench/kit_bench \
  --benchmark_repetitions="$REPS" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_min_time="$MIN_TIME" \
  --benchmark_out="$RESULTS" --benchmark_out_format=json

python3 - "$RESULTS" build/win32/Orvanta.exe <<'EOF'
import json
import struct
import sys

results_path, exe_path = sys.argv[1], sys.argv[2]
with open(results_path) as f:
    report = json.load(f)

medians = {}
for b in report["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
        medians[b["run_name"]] = b


def time_us(name):
    b = medians[name]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b["real_time"] * scale


def zipres_size(path):
    """Bytes of resource data under the resource type named ZIPRES (the skin package)."""
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, opt_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    opt = pe + 24
    magic = struct.unpack_from("<H", data, opt)[0]
    dirs = opt + (96 if magic == 0x10B else 112)
    rsrc_rva, _ = struct.unpack_from("<II", data, dirs + 2 * 8)
    table = opt + opt_size
    def file_offset(rva):
        for i in range(sections):
            s = table + 40 * i
            vsize, vaddr, rawsize, rawptr = struct.unpack_from("<IIII", data, s + 8)
            if vaddr <= rva < vaddr + max(vsize, rawsize):
                return rawptr + (rva - vaddr)
        raise ValueError("RVA outside every section")
    base = file_offset(rsrc_rva)
    def entries(offset):
        named, ids = struct.unpack_from("<HH", data, base + offset + 12)
        for i in range(named + ids):
            yield struct.unpack_from("<II", data, base + offset + 16 + 8 * i)
    def name_of(field):
        if not field & 0x80000000:
            return field
        at = base + (field & 0x7FFFFFFF)
        length = struct.unpack_from("<H", data, at)[0]
        return data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
    def total(offset):
        size = 0
        for _, target in entries(offset):
            if target & 0x80000000:
                size += total(target & 0x7FFFFFFF)
            else:
                size += struct.unpack_from("<II", data, base + target)[1]
        return size
    return sum(total(t & 0x7FFFFFFF) for n, t in entries(0) if name_of(n) == "ZIPRES" and t & 0x80000000)


rows = []  # (measurement, value, floor, ratio, target, verdict)
missed = 0


def judge(label, value, floor, ratio, limit, fmt):
    global missed
    ok = ratio <= limit
    missed += not ok
    rows.append((label, fmt(value), fmt(floor), f"{ratio:.3f}", f"<= {limit:g}", "HOLDS" if ok else "MISSED"))


def judge_pair(label, name, limit):
    """A measurement timed together with its floor: medians of both and of their ratio."""
    b = medians[name + "/manual_time"]
    judge(label, b["value_us"], b["floor_us"], b["ratio"], limit, us)


us = lambda v: f"{v:,.1f} us"
judge_pair("full paint, game 1920x1040 / frame copy", "Paint/full/game", 2.0)
judge_pair("full paint, login 1158x730 / frame copy", "Paint/full/login", 2.0)
judge_pair("hot-button repaint, game / its full paint", "Paint/hot/game", 0.05)
judge_pair("hot-button repaint, login / its full paint", "Paint/hot/login", 0.05)
judge_pair("prepare loginBg.png / decode it", "Picture/prepare", 1.3)
judge_pair("cold login stage / decode its pictures", "Login/cold", 1.5)
memory = medians["Memory/login/iterations:1"]
judge("login window memory / pictures + frame", memory["held_bytes"], memory["floor_bytes"],
      memory["held_bytes"] / memory["floor_bytes"], 1.25, lambda v: f"{v / 1e6:,.3f} MB")
for layout in ("login.xml", "loginWebWnd.xml", "playGameWindow.xml", "setWnd.xml"):
    rows.append((f"build {layout} from the package", us(time_us(f"Layout/build/{layout}")), "-", "-", "-", "-"))
rows.append(("place the game window", us(time_us("Layout/place/game")), "-", "-", "-", "-"))


def judge_size(label, value, limit, limit_text):
    global missed
    ok = value <= limit
    missed += not ok
    rows.append((label, f"{value:,} B", "-", f"{value / limit:.3f}", f"<= {limit_text}", "HOLDS" if ok else "MISSED"))


exe = len(open(exe_path, "rb").read())
package = zipres_size(exe_path)
judge_size("win32 Orvanta.exe, whole", exe, 1_500_000, "1.5 MB")
judge_size("win32 Orvanta.exe without the package", exe - package, 500_000, "500 KB")

header = ("measurement", "value", "floor", "ratio", "target", "")
widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(6)]
line = lambda r: "  ".join(str(c).ljust(w) if i == 0 else str(c).rjust(w) for i, (c, w) in enumerate(zip(r, widths)))
print(line(header))
print("  ".join("-" * w for w in widths))
for r in rows:
    print(line(r))
context = report.get("context", {})
load = context.get("load_avg") or []
print(f"\nmedians of {medians['Picture/prepare/manual_time']['repetitions']} repetitions on {context.get('num_cpus', '?')} CPUs "
      f"at {context.get('mhz_per_cpu', '?')} MHz (load average {' '.join(f'{x:.2f}' for x in load) or '?'} at the start); "
      f"package (ZIPRES data) {package:,} B; MB and KB are 10^6 and 10^3 bytes")
print(f"{len([r for r in rows if r[5] == 'HOLDS'])} targets hold, {missed} missed")
sys.exit(1 if missed else 0)
EOF
