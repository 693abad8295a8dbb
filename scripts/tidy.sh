#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy-14 (checks in .clang-tidy) over the sources in src/ with a build's compile_commands.json.
#   scripts/tidy.sh [BUILD_DIR]     default build-tidy, configured here with the `tidy` preset
# A source that build does not compile (the other extended backend's) is checked with the compile
# commands of build-tidy-mpfr (the `tidy-mpfr` preset), where that one compiles it.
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
  cmake --preset tidy-mpfr >/dev/null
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
# "BUILD FILE" lines: each source with the build that compiles it.
python3 - "$build" build-tidy-mpfr "${files[@]}" >"$log.pairs" <<'PY'
import json, os, sys
build, other, files = sys.argv[1], sys.argv[2], sys.argv[3:]
def compiled(b):
    try:
        with open(os.path.join(b, "compile_commands.json")) as f:
            return {os.path.realpath(e["file"]) for e in json.load(f)}
    except OSError:
        return set()
mine, theirs = compiled(build), compiled(other)
for name in files:
    path = os.path.realpath(name)
    print(other if path not in mine and path in theirs else build, name)
PY
# shellcheck disable=SC2016  # $0 and $1 are the inner shell's
xargs -P "$jobs" -n 2 sh -c 'clang-tidy-14 -p "$0" --quiet "$1"' <"$log.pairs" >"$log" 2>/dev/null || true
rm -f "$log.pairs"

findings=$(grep -c ': \(warning\|error\): ' "$log" || true)
cat "$log"
echo "clang-tidy: ${#files[@]} files, $findings finding(s)"
[ "$findings" -eq 0 ]
