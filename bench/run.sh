#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Release tree and runs every benchmark. Usage: bench/run.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_core_mystrings bench_core_search bench_core_series bench_ui_go probe_startup
"$build/bench/bench_core_mystrings" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
"$build/bench/bench_core_search" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
"$build/bench/bench_core_series" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
QT_QPA_PLATFORM=offscreen "$build/bench/bench_ui_go"
bench/startup.sh "$build"
