#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy-14 (checks in .clang-tidy) over the sources in src/ with a build's compile_commands.json.
#   scripts/tidy.sh [BUILD_DIR]     default build-tidy, configured here with the `tidy` preset
# Exit code 1 when clang-tidy reports anything. VARDIN_JOBS sets the parallel runs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tidy}
jobs=${VARDIN_JOBS:-$(nproc)}
if ! command -v clang-tidy-14 >/dev/null; then
  echo "clang-tidy-14 not found (scripts/setup.sh installs it)" >&2
  exit 2
fi

if [ $# -eq 0 ]; then
  cmake --preset tidy >/dev/null
fi
# Generate moc's sources so that every file the compile commands name exists.
targets=$(cmake --build "$build" --target help | sed -n 's/^\.\.\. \([a-z_]*_autogen\)$/\1/p')
if [ -n "$targets" ]; then
  # shellcheck disable=SC2086
  cmake --build "$build" -j"$jobs" --target $targets >/dev/null
fi

mapfile -t files < <(find src -name '*.cpp' | sort)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 1 clang-tidy-14 -p "$build" --quiet >"$log" 2>/dev/null || true

findings=$(grep -c ': \(warning\|error\): ' "$log" || true)
cat "$log"
echo "clang-tidy: ${#files[@]} files, $findings finding(s)"
[ "$findings" -eq 0 ]
