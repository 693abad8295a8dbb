#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the core, its tests and the digest for another target with Debian's cross
# compilers (the configure preset of the target's name, on cmake/cross.cmake), runs them here and compares the digest with
# tools/digest.expected, the one of every build:
#   aarch64    g++-aarch64-linux-gnu, MPFR backend, under qemu-user
#   s390x      g++-s390x-linux-gnu (big-endian, binary128 long double), MPFR, under qemu-user
#   ppc64el    g++-powerpc64le-linux-gnu (IBM double-double long double), MPFR, under qemu-user
#   i386       g++-i686-linux-gnu, x87 backend, linked static and run natively (qemu's x87
#              differs from the hardware's in the last bit of log10l)
#   i386-mpfr  the same with the MPFR backend
#   windows    g++-mingw-w64-x86-64-posix, x87, linked static, under Wine; vardin-cli.exe as
#              well, compared with the Linux build by tests/cli/cli_compare.py
# scripts/setup.sh installs the compilers and unpacks each target's libraries into
# build-sysroot/<arch>/. The build folder is build-<target>/. VARDIN_JOBS sets the parallel
# jobs (default: nproc, at most 4).
# scripts/cross.sh aarch64 --bench: builds and runs bench_core_mystrings under qemu instead.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/cross.sh aarch64|s390x|ppc64el|i386|i386-mpfr|windows [--bench]}"
jobs="${VARDIN_JOBS:-$(nproc)}"
[ "$jobs" -gt 4 ] && jobs=4

case "$target" in
  aarch64) triple=aarch64-linux-gnu ;;
  s390x) triple=s390x-linux-gnu ;;
  ppc64el) triple=powerpc64le-linux-gnu ;;
  i386 | i386-mpfr | windows) ;;
  *) echo "scripts/cross.sh: unknown target '$target'" >&2; exit 2 ;;
esac
build="build-$target"
# The emulator in the preset's VARDIN_CROSS_EMULATOR; Wine wants its prefix set up first.
case "$target" in
  i386*) run=() ;;
  windows)
    # A prefix of its own; its server kept up for the whole stage and started apart, so
    # that no pipe of a run stays open in it.
    export WINEPREFIX="$PWD/$build/wine" WINEDEBUG=-all
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1 || true  # or one is up already
    trap 'wineserver -k 2>/dev/null || true' EXIT
    wineboot -i </dev/null >/dev/null 2>&1
    run=(wine) ;;
  ppc64el) run=(qemu-ppc64le -L "/usr/$triple") ;;
  *) run=("qemu-${triple%%-*}" -L "/usr/$triple") ;;
esac
# Under an emulator the long random sweeps take their short form; the digest checks the bits.
case "${run[0]:-}" in qemu-*) export VARDIN_SHORT_SWEEPS=1 ;; esac

bench=OFF
[ "${2:-}" = "--bench" ] && bench=ON
# A folder configured with another toolchain file is made anew.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$PWD/cmake/cross.cmake" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake --preset "$target" -DVARDIN_BENCH=$bench >/dev/null
if [ "$bench" = ON ]; then
  cmake --build "$build" -j"$jobs" --target bench_core_mystrings
  exec "${run[@]}" "$build/bench/bench_core_mystrings" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
programs=(vardin_core_tests vardin_digest)
[ "$target" = windows ] && programs+=(vardin-cli)
cmake --build "$build" -j"$jobs" --target "${programs[@]}"
exe=""
[ "$target" = windows ] && exe=.exe
# The digest and the tests in one GoogleTest shard a job, side by side; then each shard's report.
"${run[@]}" "$build/tools/vardin_digest$exe" >"$build/tools/digest.txt" &
digest_pid=$!
pids=()
for ((shard = 0; shard < jobs; shard++)); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard "${run[@]}" "$build/tests/vardin_core_tests$exe" --gtest_brief=1 \
    >"$build/tests/shard-$shard.log" 2>&1 &
  pids+=($!)
done
failed=0
for shard in "${!pids[@]}"; do
  wait "${pids[$shard]}" || failed=1
  cat "$build/tests/shard-$shard.log"
done
wait "$digest_pid" || failed=1
[ "$failed" -eq 0 ] || exit 1
digest="$(tr -d '\r' <"$build/tools/digest.txt")"
expected="$(tr -d '[:space:]' <tools/digest.expected)"
if [ "$digest" != "$expected" ]; then
  echo "$target digest $digest, expected $expected (tools/digest.expected)"
  exit 1
fi
echo "$target digest $digest as expected"
if [ "$target" = windows ]; then
  # The Linux build of the same backend, whose output the .exe must give byte for byte.
  cmake -S . -B "$build/linux" -DCMAKE_BUILD_TYPE=Release -DVARDIN_UI=OFF -DVARDIN_TESTS=OFF \
    -DVARDIN_BENCH=OFF >/dev/null
  cmake --build "$build/linux" -j"$jobs" --target vardin-cli
  python3 tests/cli/cli_compare.py "$build/linux/src/cli/vardin-cli" wine "$build/src/cli/vardin-cli.exe"
fi
