#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy (checks in .clang-tidy) over the sources in src/ with a build's compile_commands.json.
#   scripts/tidy.sh [BUILD_DIR]     default build-tidy, configured here when it does not exist yet
# Exit code 1 when clang-tidy reports anything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tidy}

tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
if [ -z "$tidy" ]; then
  echo "clang-tidy not found (Debian: apt-get install clang-tidy)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -DVARDIN_TESTS=OFF -DVARDIN_BENCH=OFF >/dev/null 2>&1 \
    || cmake -S . -B "$build" -DVARDIN_TESTS=OFF -DVARDIN_BENCH=OFF
fi
# Generate moc's sources so that every file the compile commands name exists.
targets=$(cmake --build "$build" --target help 2>/dev/null | sed -n 's/^\.\.\. \([a-z_]*_autogen\)$/\1/p' || true)
if [ -n "$targets" ]; then
  # shellcheck disable=SC2086
  cmake --build "$build" --target $targets >/dev/null 2>&1 || cmake --build "$build" --target $targets
fi

mapfile -t files < <(find src -name '*.cpp' | sort)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 1 "$tidy" -p "$build" --quiet >"$log" 2>/dev/null || true

findings=$(grep -c ': \(warning\|error\): ' "$log" || true)
cat "$log"
echo "clang-tidy: ${#files[@]} files, $findings finding(s)"
[ "$findings" -eq 0 ]
