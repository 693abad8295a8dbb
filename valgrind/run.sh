#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# valgrind memcheck over start-up, a default search and a window close of the real
# window (offscreen). Builds the driver first (preset `valgrind`, into build-vg/).
# Fails on any memory error and on definitely, indirectly or possibly lost blocks that
# valgrind/memcheck.supp does not cover. valgrind computes long double with 64 bits, so
# the run checks memory only, not the figures. VARDIN_JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-vg
cmake --preset valgrind >/dev/null
cmake --build --preset valgrind -j"${VARDIN_JOBS:-$(nproc)}"
log="$build/memcheck.log"
status=0
QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
  --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
  --suppressions=valgrind/memcheck.supp --num-callers=40 --error-exitcode=9 \
  --log-file="$log" "$build/valgrind/vardin_vg" || status=$?
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|suppressed:" "$log" | sed 's/^==[0-9]*== *//'
if [ "$status" -ne 0 ]; then
  echo "memcheck failed (status $status); see $log"
  exit 1
fi
echo "memcheck clean"
