#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Release tree, runs every benchmark on one pinned core and prints the ratios
# the performance goals are stated in. Usage: bench/run.sh [build-dir]
# VARDIN_BENCH_CPU picks the core (default 14); the machine is shared, so one core and
# medians of repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
pin=(taskset -c "${VARDIN_BENCH_CPU:-14}")
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target bench_core_mystrings bench_core_search bench_core_series bench_ui_go \
  bench_ui_series probe_startup
reps=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
"${pin[@]}" "$build/bench/bench_core_mystrings" "${reps[@]}" --benchmark_out="$out/mystrings.json"
"${pin[@]}" "$build/bench/bench_core_search" "${reps[@]}" --benchmark_out="$out/search.json"
"${pin[@]}" "$build/bench/bench_core_series" "${reps[@]}" --benchmark_out="$out/series.json"
QT_QPA_PLATFORM=offscreen "${pin[@]}" "$build/bench/bench_ui_go" --benchmark_out="$out/ui.json"
QT_QPA_PLATFORM=offscreen "${pin[@]}" "$build/bench/bench_ui_series" --benchmark_out="$out/ui_series.json"
"${pin[@]}" python3 bench/peers/divider_brute.py --error 10 | tee "$out/peer.txt"
"${pin[@]}" python3 bench/peers/divider_brute.py --error 10 --plain | tee "$out/peer_plain.txt"
"${pin[@]}" python3 bench/peers/divider_brute.py --series E192 --error 0.01 | tee "$out/peer_e192.txt"
bench/startup.sh "$build"

python3 - "$out" <<'PY'
import json, sys

out = sys.argv[1]
medians = {}
for name in ("mystrings", "search", "series", "ui", "ui_series"):
    for b in json.load(open(f"{out}/{name}.json"))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            medians[b["run_name"].split("/repeats")[0]] = (b["real_time"] * scale, b)
peer = float(open(f"{out}/peer.txt").read().split()[0])
plain = float(open(f"{out}/peer_plain.txt").read().split()[0])
e192 = float(open(f"{out}/peer_e192.txt").read().split()[0])

def ms(name):
    return medians[name][0]

bare = ms("BM_BareEvaluation")
print("\nRatios (medians):")
print(f"  search, every line listed / bare evaluation: {ms('BM_SearchAllLines') / bare:5.1f} x  (goal <= 22)")
print(f"  search, no line listed / bare evaluation:    {ms('BM_SearchNoLines') / bare:5.1f} x  (goal <= 3)")
print(f"  Python peer / window go, every line:         {peer / ms('BM_GoClickAllLines'):5.1f} x  (goal >= 13)")
print(f"  Python peer, plain %f text / window go:      {plain / ms('BM_GoClickAllLines'):5.1f} x")
print(f"  Python peer / core search, every line:       {peer / ms('BM_SearchAllLines'):5.1f} x")
print(f"  Python peer / core search, E192 10 mV:       {e192 / ms('BM_SearchE192'):5.1f} x  (goal >= 20)")
print(f"  window go, E192 / vardin-cli to a file:      {ms('BM_GoClickE192') / ms('BM_CliE192ToFile'):5.2f} x  (goal <= 2)")
print("  FloatToEng calls per second (goal >= 25 M):")
for name, (t, b) in sorted(medians.items()):
    if name.startswith(("BM_Write_", "BM_Resistor", "BM_SumOr", "BM_Voltage", "BM_Deviation", "BM_Spread")):
        print(f"    {name:28s} {1e3 / t / 1e6:6.1f} M")
PY
