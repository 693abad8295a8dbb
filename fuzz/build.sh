#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang into build-fuzz (or $BUILD_DIR):
#   bash fuzz/build.sh [target...]      e.g. bash fuzz/build.sh fuzz_convert
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-fuzz}"
cxx="${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14)}"
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
if [ $# -eq 0 ]; then
  cmake --build "$build" -j"$(nproc)"
else
  for t in "$@"; do cmake --build "$build" -j"$(nproc)" --target "$t"; done
fi
