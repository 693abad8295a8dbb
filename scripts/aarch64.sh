#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the core, its tests and the digest for AArch64 (MPFR backend), runs them
# under qemu-user and compares the digest with the x86 one. scripts/setup.sh installs
# the cross tools and unpacks the arm64 libraries into build-aarch64-sysroot/.
# Usage: scripts/aarch64.sh [x86 digest to match]
set -euo pipefail
cd "$(dirname "$0")/.."
sysroot="$PWD/build-aarch64-sysroot"
jobs="$(nproc)"
[ "$jobs" -gt 4 ] && jobs=4

cmake -S . -B build-aarch64 -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DVARDIN_SYSROOT="$sysroot" \
  -DMPFR_LIBRARY="$sysroot/usr/lib/aarch64-linux-gnu/libmpfr.a" \
  -DGMP_LIBRARY="$sysroot/usr/lib/aarch64-linux-gnu/libgmp.a" \
  -DVARDIN_UI=OFF -DVARDIN_BENCH=OFF -DVARDIN_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build build-aarch64 -j"$jobs" --target vardin_core_tests vardin_digest
file build-aarch64/tests/vardin_core_tests | grep -q aarch64
qemu="qemu-aarch64 -L /usr/aarch64-linux-gnu"
$qemu build-aarch64/tests/vardin_core_tests --gtest_brief=1
digest="$($qemu build-aarch64/tools/vardin_digest)"
echo "aarch64 digest: $digest"
if [ $# -gt 0 ] && [ "$digest" != "$1" ]; then
  echo "aarch64 digest $digest differs from the x86 digest $1"
  exit 1
fi
