#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the Release tree and runs every benchmark program on one pinned core, round by round:
each round runs each program once in turn (the core benchmarks, the window's, the Python peer
in its three forms, start-up and the command-line scripts present), so the load of a shared
machine falls on all of them alike. Prints each figure's median with min-max over the rounds
and the ratios the performance goals are stated in, from the medians of this one run (and, in
brackets, their min-max taken round by round).

Usage: bench/run.py [build-dir [old-build-dir]]
  old-build-dir: a Release build of another tree (say main); its programs run beside this
  tree's in every round (the order alternating) and each figure is shown old and new.
Environment:
  VARDIN_BENCH_CPU     the core to pin (default: the last CPU of this process's affinity)
  VARDIN_BENCH_ROUNDS  rounds (default 5, 3 in quick mode)
  VARDIN_BENCH_QUICK   1: only the benchmarks the ratios use (no scale, full-range or
                       line-by-line runs), the peer's E192 job once a round
  VARDIN_BENCH_FILTER  extended regex over the program names to run (default all):
                       mystrings search series ui_go ui_series peer peer_plain peer_e192
                       startup jobs cli_startup output_sensitive
  VARDIN_BENCH_NO_BUILD  1: use the build tree as it is
  VARDIN_BENCH_KEEP    a directory to keep every round's raw output in
  VARDIN_BENCH_CPUS    the CPUs bench/jobs.sh pins to (taskset -c list; default: the last ten
                       of this process's affinity, all of them when fewer: bench/cpus.py many)
  VARDIN_BENCH_JOBS    the --jobs counts for bench/jobs.sh (default: 1 and the number of those
                       CPUs), one of its rounds in each of ours
  VARDIN_BENCH_CLI_ROUNDS  rounds of bench/cli_startup.sh in each of ours (default 20)
  VARDIN_BENCH_MPFR    the MPFR backend's build (preset mpfr) bench/output_sensitive.sh times beside
                       build-dir (default: build-mpfr beside build-dir; its jobs left out when absent;
                       not built here: cmake --build --preset mpfr --target vardin-cli)
  VARDIN_BENCH_OLD_MPFR  the same beside old-build-dir (default: build-mpfr beside it)
bench/jobs.sh, bench/cli_startup.sh and bench/output_sensitive.sh (one of its rounds in each of
ours, on the core above) run when present; of other scripts each output line
"label: number [unit]" is a figure. Under `taskset -c 0,1 bench/run.py` every program runs on
those two CPUs.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cpus as bench_cpus  # noqa: E402

os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
build = sys.argv[1] if len(sys.argv) > 1 else "build"
old = sys.argv[2] if len(sys.argv) > 2 else ""
if os.environ.get("VARDIN_BENCH_NO_BUILD", "0") != "1":
    subprocess.run(["cmake", "-S", ".", "-B", build, "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j4", "--target", "bench_core_mystrings", "bench_core_search",
                    "bench_core_series", "bench_ui_go", "bench_ui_series", "probe_startup", "vardin-cli"],
                   check=True)
cpu = os.environ.get("VARDIN_BENCH_CPU") or bench_cpus.one()
job_cpus = os.environ.get("VARDIN_BENCH_CPUS") or bench_cpus.many()
quick = os.environ.get("VARDIN_BENCH_QUICK", "0") == "1"
rounds = int(os.environ.get("VARDIN_BENCH_ROUNDS", "3" if quick else "5"))
only = re.compile(os.environ.get("VARDIN_BENCH_FILTER", ".*"))
keep = os.environ.get("VARDIN_BENCH_KEEP")
pin = ["taskset", "-c", cpu]
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="C")
work = tempfile.mkdtemp(prefix="vardin-bench.")

# name, program under <build>/bench, benchmark filter in quick mode (None: all)
GBENCH = [
    ("search", "bench_core_search", "BM_BareEvaluation$|BM_SearchDefault|BM_SearchAllLines|BM_SearchNoLines"),
    ("series", "bench_core_series", None),
    ("ui_go", "bench_ui_go", "BM_GoClickAllLines|BM_CoreSearchAllLines|BM_MemoFillAllLines"),
    ("mystrings", "bench_core_mystrings", "BM_Write_|BM_ResultLine"),
    ("ui_series", "bench_ui_series", None),
]
PEER = [  # name, arguments, runs a round
    ("peer", ["--error", "10"], 3),
    ("peer_plain", ["--error", "10", "--plain"], 3),
    ("peer_e192", ["--series", "E192", "--error", "0.01"], 1 if quick else 3),
]
SCRIPTS = [("startup", "bench/startup.sh"), ("jobs", "bench/jobs.sh"),
           ("cli_startup", "bench/cli_startup.sh"), ("output_sensitive", "bench/output_sensitive.sh")]
FIGURE_LINE = re.compile(r"^\s*(?P<label>[A-Za-z][^:=]*?)\s*[:=]\s*(?P<value>[-+]?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)"
                         r"\s*(?P<unit>ms|us|ns|s|x|MiB|KiB|MB|M/s|%)?\s*(?:\(.*\))?\s*$")
SCALE_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# figures[tree][name] = list of (round, value); units[name]
figures = {"old": {}, "new": {}}
units = {}


def note(tree, name, rnd, value, unit):
    figures[tree].setdefault(name, []).append((rnd, value))
    units[name] = unit


def save(tag, text):
    if keep:
        os.makedirs(keep, exist_ok=True)
        with open(os.path.join(keep, tag), "w") as f:
            f.write(text)


def run(cmd, tag, **extra):
    result = subprocess.run(cmd, env=dict(env, **extra), stdin=subprocess.DEVNULL, capture_output=True, text=True)
    save(tag + ".out", result.stdout + result.stderr)
    if result.returncode != 0:
        print(f"  {tag}: exit {result.returncode}: {' '.join(cmd)}", file=sys.stderr)
        print("    " + "\n    ".join((result.stdout + result.stderr).strip().splitlines()[-5:]), file=sys.stderr)
        return None
    return result.stdout


def run_gbench(tree, root, name, program, flt, rnd):
    path = os.path.join(root, "bench", program)
    if not os.path.exists(path):
        return
    out = os.path.join(work, f"{tree}-{name}-{rnd}.json")
    cmd = pin + [path, f"--benchmark_out={out}", "--benchmark_out_format=json"]
    if quick and flt:
        cmd.append(f"--benchmark_filter={flt}")
    if run(cmd, f"{tree}-{name}-{rnd}") is None or not os.path.exists(out):
        return
    with open(out) as f:
        data = json.load(f)
    if keep:
        shutil.copy(out, keep)
    rows = data["benchmarks"]
    has_median = {b["run_name"] for b in rows if b.get("aggregate_name") == "median"}
    for b in rows:
        if b.get("error_occurred"):
            print(f"  {tree} {b['name']}: {b.get('error_message')}", file=sys.stderr)
            continue
        base = re.sub(r"/(repeats|iterations|min_time):[^/]*|/real_time", "", b["run_name"])
        if b["run_name"] in has_median:
            if b.get("aggregate_name") != "median":
                continue
        elif b.get("run_type") == "aggregate":
            continue
        note(tree, base, rnd, b["real_time"] * SCALE_MS[b["time_unit"]], "ms")
        if "items_per_second" in b and name == "mystrings":
            note(tree, base + " calls/s", rnd, b["items_per_second"] / 1e6, "M/s")


def run_peer(name, args, runs, rnd):
    text = run(pin + ["python3", "bench/peers/divider_brute.py", "--runs", str(runs)] + args, f"{name}-{rnd}")
    if text:
        note("new", name, rnd, float(text.split()[0]), "ms")
        if old:
            note("old", name, rnd, float(text.split()[0]), "ms")


JOBS_KIND = re.compile(r"^(\S.*):\s*$")
JOBS_LINE = re.compile(r"^\s*--jobs\s+(\d+)\s+([\d.]+)\s*ms")
CLI_LINE = re.compile(r"^\s+(\S.*?)\s{2,}([\d.]+) \(([\d.]+)-([\d.]+)\)\s*$")


def run_script(tree, root, name, script, rnd):
    if not os.path.exists(script):
        return
    if name == "jobs":  # its own CPUs (job_cpus), one of its rounds in each of ours
        counts = sorted(set(os.environ.get("VARDIN_BENCH_JOBS", f"1 {bench_cpus.count(job_cpus)}").split()), key=int)
        cmd = ["bash", script, root] + counts
        text = (run(cmd, f"{tree}-{name}-{rnd}", VARDIN_BENCH_ROUNDS="1", VARDIN_BENCH_CPUS=job_cpus)
                if tree == "new" else None)
    elif name == "cli_startup":
        text = run(pin + ["bash", script, root, os.environ.get("VARDIN_BENCH_CLI_ROUNDS", "20")],
                   f"{tree}-{name}-{rnd}")
    elif name == "output_sensitive":  # pins itself; the MPFR build beside the x87 one
        mpfr = os.environ.get("VARDIN_BENCH_MPFR" if tree == "new" else "VARDIN_BENCH_OLD_MPFR",
                              os.path.join(os.path.dirname(os.path.normpath(root)), "build-mpfr"))
        text = run(["bash", script, root, mpfr], f"{tree}-{name}-{rnd}", VARDIN_BENCH_ROUNDS="1",
                   VARDIN_BENCH_CPU=cpu)
    else:
        text = run(pin + ["bash", script, root], f"{tree}-{name}-{rnd}")
    kind = ""
    for line in (text or "").splitlines():
        if name == "jobs":
            m = JOBS_KIND.match(line)
            if m and not line.startswith(" "):
                kind = m[1] + " "
            m = JOBS_LINE.match(line)
            if m:
                note(tree, f"jobs: {kind}--jobs {m[1]}", rnd, float(m[2]), "ms")
            continue
        if name == "cli_startup":
            m = CLI_LINE.match(line)
            if m:
                note(tree, f"cli_startup: {m[1]}", rnd, float(m[2]), "ms")
            continue
        m = FIGURE_LINE.match(line)
        if m and name == "output_sensitive" and m["unit"] == "x":
            continue  # its ratios: taken below from the medians over our rounds
        if m:
            note(tree, f"{name}: {m['label']}", rnd, float(m["value"]), m["unit"] or "")


trees = [("new", build)] + ([("old", old)] if old else [])
steps = []
for name, args, runs in PEER[:1]:
    steps.append((name, lambda rnd, n=name, a=args, r=runs: run_peer(n, a, r, rnd)))
for name, program, flt in GBENCH:
    steps.append((name, lambda rnd, tree, root, n=name, p=program, f=flt: run_gbench(tree, root, n, p, f, rnd)))
    if name == "ui_go":
        for pname, args, runs in PEER[1:]:
            steps.append((pname, lambda rnd, n=pname, a=args, r=runs: run_peer(n, a, r, rnd)))
for name, script in SCRIPTS:
    steps.append((name, lambda rnd, tree, root, n=name, s=script: run_script(tree, root, n, s, rnd)))

print(f"{rounds} rounds on core {cpu} (--jobs on CPUs {job_cpus}){', quick' if quick else ''}; build {build}"
      + (f", old {old}" if old else ""))
took = {}
for rnd in range(rounds):
    print(f"round {rnd + 1}/{rounds}", flush=True)
    order = trees if rnd % 2 == 0 else trees[::-1]
    for name, step in steps:
        if not only.search(name):
            continue
        start = time.monotonic()
        if name.startswith("peer"):
            step(rnd)
        else:
            for tree, root in order:
                step(rnd, tree, root)
        took[name] = took.get(name, 0.0) + time.monotonic() - start
shutil.rmtree(work, ignore_errors=True)
print("seconds a program took over all rounds: " + ", ".join(f"{n} {t:.0f}" for n, t in took.items()))


def values(tree, name):
    return [v for _, v in figures[tree].get(name, [])]


def median(tree, name):
    v = values(tree, name)
    return statistics.median(v) if v else None


def spread(v, unit="", digits=3):
    """median (min-max), times in ms shown in us or ns when small"""
    if not v:
        return "n/a"
    scale, unit = (1e6, "ns") if unit == "ms" and max(v) < 1e-3 else (1e3, "us") if unit == "ms" and max(v) < 0.1 else (1, unit)
    fmt = lambda x: f"{x * scale:.0f}" if x * scale >= 10 ** digits else f"{x * scale:.{digits}g}"
    return f"{fmt(statistics.median(v))} ({fmt(min(v))}-{fmt(max(v))}) {unit}".rstrip()


print("\nFigures: median (min-max) over the rounds" + ("; old -> new" if old else ""))
for name in sorted(set(figures["new"]) | set(figures["old"])):
    unit = units.get(name, "")
    new_text = spread(values("new", name), unit)
    old_text = f"{spread(values('old', name), unit):>28s} -> " if old else ""
    print(f"  {name:56s} {old_text}{new_text:>28s}")


def per_round(tree, top, bottom):
    a, b = dict(figures[tree].get(top, [])), dict(figures[tree].get(bottom, []))
    return [a[r] / b[r] for r in a if r in b and b[r]]


def ratio(label, top, bottom, goal=None):
    for tree in (["old"] if old else []) + ["new"]:
        t, b = median(tree, top), median(tree, bottom)
        tag = f"{tree:3s} " if old else ""
        if t is None or b is None or not b:
            text = "n/a"
        else:
            rr = per_round(tree, top, bottom)
            text = f"{t / b:6.2f} x" + (f"  ({min(rr):.2f}-{max(rr):.2f} per round)" if len(rr) > 1 else "")
        print(f"  {tag}{label:52s} {text}" + (f"   goal {goal}" if goal and tree == "new" else ""))


print("\nRatios (of the medians; in brackets the ratio's min-max round by round):")
ratio("E192 search / bare decision loop", "BM_SearchE192", "BM_BareDecisionE192", "<= 2")
ratio("search, every line listed / bare evaluation", "BM_SearchAllLines", "BM_BareEvaluation", "<= 12")
ratio("search, no line listed / bare evaluation", "BM_SearchNoLines", "BM_BareEvaluation", "<= 3")
ratio("Python peer / window go, every line", "peer", "BM_GoClickAllLines", ">= 20")
ratio("Python peer, plain %f text / window go", "peer_plain", "BM_GoClickAllLines")
ratio("Python peer / core search, every line", "peer", "BM_SearchAllLines")
ratio("Python peer / core search, E192 at 10 mV", "peer_e192", "BM_SearchE192", ">= 20")
ratio("window go / core search, every line (same process)", "BM_GoClickAllLines", "BM_CoreSearchAllLines")
ratio("memo fill / window go, every line (same process)", "BM_MemoFillAllLines", "BM_GoClickAllLines")
ratio("window go, E192 / vardin-cli to a file", "BM_GoClickE192", "BM_CliE192ToFile", "<= 2")
# --jobs: the first count's time over the last's, for each job of bench/jobs.sh
jobs = {}
for n in figures["new"]:
    m = re.match(r"^jobs: (.*)--jobs (\d+)$", n)
    if m:
        jobs.setdefault(m[1].strip(), []).append((int(m[2]), n))
if not jobs:
    print(f"  {'vardin-cli --jobs speed-up':52s} n/a   goal >= 8")
for kind, runs in sorted(jobs.items()):
    runs.sort()
    ratio(f"vardin-cli {kind} --jobs {runs[0][0]} / --jobs {runs[-1][0]}", runs[0][1], runs[-1][1], ">= 8")
ratio("one-pair vardin-cli, E192 / E24 (whole process)", "cli_startup: E192 pair", "cli_startup: E24 pair", "<= 1.5")
ratio("vardin-cli E192 1 to 10M, MPFR / x87", "output_sensitive: E192 1 to 10M MPFR",
      "output_sensitive: E192 1 to 10M x87", "<= 8")
ratio("vardin-cli E192 1e-5 to 1e10, MPFR / x87", "output_sensitive: E192 1e-5 to 1e10 MPFR",
      "output_sensitive: E192 1e-5 to 1e10 x87")
ratio("vardin-cli --best 3, E192 1e-10 to 1e12 / 1k to 100k",
      "output_sensitive: best 3 E192 1e-10 to 1e12 x87", "output_sensitive: best 3 E192 1k to 100k x87", "<= 20")
print("  WriteFloatToEng calls per second (goal >= 60 M for each form the search uses):")
for name in sorted(figures["new"]):
    if name.endswith(" calls/s") and name.startswith(("BM_Write", "BM_FloatToEng", "BM_Resistor", "BM_SumOr",
                                                        "BM_Voltage", "BM_Deviation", "BM_Spread")):
        old_text = f"{spread(values('old', name), 'M/s'):>24s} -> " if old else ""
        print(f"    {name[:-8]:28s} {old_text}{spread(values('new', name), 'M/s'):>24s}")
