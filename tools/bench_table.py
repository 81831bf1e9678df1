#!/usr/bin/env python3
"""The table of tools/bench.sh, from what its runs left in OUT.

   bench_table.py OUT EXE

OUT holds kit.json (kit_bench, every repetition), callgrind-<name>.txt (inclusive
instruction counts of the CPU-bound measurements and their floors), launch.txt
(launch_bench) and hover.txt (hover_bench); EXE is the 32-bit Orvanta.exe.
Each row: measurement, value, floor, ratio, spread (minimum..maximum of the ratio
over the repetitions, starts or blocks), instruction-count ratio, target, verdict.
A ratio is judged on its median; where instructions are counted (the rows whose
floor is CPU-bound and whose time ratio spreads near the target on a busy
machine), their ratio must hold as well. A floor that is a memory copy runs few
instructions for its time, so the paint rows are judged on time alone. Exits 1
when a target is missed.
"""
import json
import re
import statistics
import struct
import sys

out, exe_path = sys.argv[1], sys.argv[2]
with open(f"{out}/kit.json") as f:
    report = json.load(f)

# Every repetition of every benchmark, and the medians Google Benchmark worked out.
runs, medians = {}, {}
for b in report["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
        medians[b["run_name"]] = b
    elif b.get("run_type") == "iteration":
        runs.setdefault(b["run_name"], []).append(b)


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


rows = []  # (measurement, value, floor, ratio, spread, Ir ratio, target, verdict)
missed = 0


def us(v):
    return f"{v:,.1f} us"


def ms(v):
    return f"{v:,.1f} ms"


def verdict(ok):
    global missed
    missed += not ok
    return "HOLDS" if ok else "MISSED"


def spread(values):
    return f"{min(values):.3f}..{max(values):.3f}"


def instruction_ratio(name):
    """Instructions of the measurement over those of its floor, counted by callgrind."""
    try:
        with open(f"{out}/callgrind-{name.replace('/', '-')}.txt") as f:
            text = f.read()
    except OSError:
        return None
    counts = {}
    for line in text.splitlines():
        m = re.match(r"\s*([\d,]+) .*KitBench\.cpp:void \(anonymous namespace\)::(ValueBody|FloorBody)<", line)
        if m and m.group(2) not in counts:
            counts[m.group(2)] = int(m.group(1).replace(",", ""))
    if "ValueBody" not in counts or not counts.get("FloorBody"):
        return None
    return counts["ValueBody"] / counts["FloorBody"]


def judge_pair(label, name, limit, counted=False):
    """A measurement timed together with its floor: medians of both, the median of
    their ratio over the repetitions and its spread; where counted, the ratio of
    their instructions must hold too (a missing count misses)."""
    reps = runs[name + "/manual_time"]
    ratios = [r["ratio"] for r in reps]
    ratio = statistics.median(ratios)
    ir = instruction_ratio(name) if counted else None
    ok = ratio <= limit and (not counted or (ir is not None and ir <= limit))
    rows.append((label, us(statistics.median(r["value_us"] for r in reps)),
                 us(statistics.median(r["floor_us"] for r in reps)), f"{ratio:.3f}", spread(ratios),
                 "-" if ir is None else f"{ir:.3f}", f"<= {limit:g}", verdict(ok)))


judge_pair("full paint, game 1920x1040 / frame copy", "Paint/full/game", 1.5)
judge_pair("full paint, login 1158x730 / frame copy", "Paint/full/login", 1.5)
judge_pair("hot-button repaint, game / its full paint", "Paint/hot/game", 0.05)
judge_pair("hot-button repaint, login / its full paint", "Paint/hot/login", 0.05)
judge_pair("prepare loginBg.png / decode it", "Picture/prepare", 1.3, counted=True)
judge_pair("cold login stage / decode its pictures", "Login/cold", 1.5, counted=True)
judge_pair("full paint, game 3840x2080 at 200 % / frame copy", "Paint/full/game200", 1.5)
judge_pair("hot-button repaint, game at 200 % / its full paint", "Paint/hot/game200", 0.05)
judge_pair("cold login stage at 200 % / decode its pictures", "Login/cold200", 1.5, counted=True)
memory = medians["Memory/login/iterations:1"]
memory_ratio = memory["held_bytes"] / memory["floor_bytes"]
rows.append(("login window memory / pictures + frame", f"{memory['held_bytes'] / 1e6:,.3f} MB",
             f"{memory['floor_bytes'] / 1e6:,.3f} MB", f"{memory_ratio:.3f}", "-", "-", "<= 1.25",
             verdict(memory_ratio <= 1.25)))

# Launch to first frame: each start's milliseconds, client and floor by turns.
launch = {"client": [], "floor": []}
with open(f"{out}/launch.txt") as f:
    for line in f:
        parts = line.split()
        if len(parts) == 2 and parts[0] in launch:
            launch[parts[0]].append(float(parts[1]))
client, floor = launch["client"], launch["floor"]
if len(client) < 15 or len(client) != len(floor):
    sys.exit(f"bench: launch_bench gave {len(client)} client and {len(floor)} floor starts, 15 of each needed")
launch_ratio = statistics.median(client) / statistics.median(floor)
rows.append((f"launch to first frame / launch_floor ({len(client)} starts each)", ms(statistics.median(client)),
             ms(statistics.median(floor)), f"{launch_ratio:.3f}", spread([c / f for c, f in zip(client, floor)]),
             "-", "<= 1.5", verdict(launch_ratio <= 1.5)))

# Hover on screen: per block, the medians of a whole present, a button-sized one and
# a hover with its present.
blocks = []
with open(f"{out}/hover.txt") as f:
    for line in f:
        m = re.match(r"block whole=([\d.]+) small=([\d.]+) hover=([\d.]+)", line)
        if m:
            blocks.append(tuple(float(x) for x in m.groups()))
if len(blocks) < 5:
    sys.exit(f"bench: hover_bench gave {len(blocks)} blocks")
whole = statistics.median(b[0] for b in blocks)
small_ratios = [b[1] / b[0] for b in blocks]
hover_ratios = [b[2] / b[0] for b in blocks]
small_ratio, hover_ratio = statistics.median(small_ratios), statistics.median(hover_ratios)
rows.append(("present of 60x50 / of the whole window (system only)", us(statistics.median(b[1] for b in blocks)),
             us(whole), f"{small_ratio:.3f}", spread(small_ratios), "-", "-", "-"))
# When the system's own present of a small rectangle costs about what the whole
# window's does, the dirty rectangle is not honoured and no hover can be cheaper.
honoured = small_ratio < 0.5
rows.append(("hover on screen, login / whole present", us(statistics.median(b[2] for b in blocks)), us(whole),
             f"{hover_ratio:.3f}", spread(hover_ratios), "-", "<= 0.1" if honoured else "none",
             verdict(hover_ratio <= 0.1) if honoured else "-"))

for layout in ("login.xml", "loginWebWnd.xml", "playGameWindow.xml", "setWnd.xml"):
    rows.append((f"build {layout} from the package", us(time_us(f"Layout/build/{layout}")),
                 "-", "-", "-", "-", "-", "-"))
rows.append(("place the game window", us(time_us("Layout/place/game")), "-", "-", "-", "-", "-", "-"))


def judge_size(label, value, limit, limit_text):
    rows.append((label, f"{value:,} B", "-", f"{value / limit:.3f}", "-", "-", f"<= {limit_text}",
                 verdict(value <= limit)))


# What a player downloads is the whole exe: that is what is judged. The package's
# share of it is printed below the table, for reading size changes.
with open(exe_path, "rb") as f:
    exe = len(f.read())
package = zipres_size(exe_path)
judge_size("win32 Orvanta.exe, whole", exe, 2_000_000, "2 MB")

header = ("measurement", "value", "floor", "ratio", "spread", "Ir ratio", "target", "")
widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]


def line(r):
    return "  ".join(str(c).ljust(w) if i == 0 else str(c).rjust(w) for i, (c, w) in enumerate(zip(r, widths)))


print(line(header))
print("  ".join("-" * w for w in widths))
for r in rows:
    print(line(r))
context = report.get("context", {})
load = context.get("load_avg") or []
print(f"\nkit: {len(runs['Picture/prepare/manual_time'])} repetitions on {context.get('num_cpus', '?')} CPUs "
      f"(load average {' '.join(f'{x:.2f}' for x in load) or '?'} at the start); launch: client "
      f"{min(client):.0f}..{max(client):.0f} ms, floor {min(floor):.0f}..{max(floor):.0f} ms; "
      f"package (ZIPRES data) {package:,} B, the rest {exe - package:,} B; MB is 10^6 bytes")
print(f"{len([r for r in rows if r[7] == 'HOLDS'])} targets hold, {missed} missed")
sys.exit(1 if missed else 0)
