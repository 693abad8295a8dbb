#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the core, its tests and the digest for AArch64 (MPFR backend; preset
# `aarch64`, cmake/aarch64-linux-gnu.cmake), runs them
# under qemu-user and compares the digest with tools/digest.expected, the one of every
# x86 build. scripts/setup.sh installs the cross tools and unpacks the arm64 libraries
# into build-aarch64-sysroot/. VARDIN_JOBS sets the parallel jobs (default: nproc, at most 4).
# scripts/aarch64.sh --bench: builds and runs bench_core_mystrings under qemu instead.
set -euo pipefail
cd "$(dirname "$0")/.."
sysroot="$PWD/build-aarch64-sysroot"
jobs="${VARDIN_JOBS:-$(nproc)}"
[ "$jobs" -gt 4 ] && jobs=4

bench=OFF
[ "${1:-}" = "--bench" ] && bench=ON
[ -f "$sysroot/.complete" ] || { echo "no $sysroot: run scripts/setup.sh" >&2; exit 1; }
cmake --preset aarch64 -DVARDIN_BENCH=$bench >/dev/null
qemu="qemu-aarch64 -L /usr/aarch64-linux-gnu"
if [ "$bench" = ON ]; then
  cmake --build --preset aarch64 -j"$jobs" --target bench_core_mystrings
  exec $qemu build-aarch64/bench/bench_core_mystrings --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
cmake --build --preset aarch64 -j"$jobs"
file build-aarch64/tests/vardin_core_tests | grep -q aarch64
$qemu build-aarch64/tests/vardin_core_tests --gtest_brief=1
digest="$($qemu build-aarch64/tools/vardin_digest)"
expected="$(tr -d '[:space:]' <tools/digest.expected)"
if [ "$digest" != "$expected" ]; then
  echo "aarch64 digest $digest, expected $expected (tools/digest.expected)"
  exit 1
fi
echo "aarch64 digest $digest as expected"
