#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and starts Vardin.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target vardin
exec ./build/src/app/vardin "$@"
