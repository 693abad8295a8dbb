#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory and wall time of vardin-cli's sorted listings over a large job: E192 from
# 1e-10 to 1e12 for both resistors (17.8 M pairs, every one within the error), as --best 3,
# --sort error and streamed; and how soon a listing stops once its reader has gone.
# Usage: bench/cli_memory.sh [build-dir]   (the vardin-cli of an existing Release build)
#   VARDIN_BENCH_CPU  the CPU to pin to (default: the last of this process's affinity)
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${1:-build}/src/cli/vardin-cli"
pin=(taskset -c "${VARDIN_BENCH_CPU:-$(python3 bench/cpus.py one)}")
job=(divider --series E192 --upper 1e-10:1e12 --lower 1e-10:1e12 --top 1000 --tap 500 --error 1000)

measure() {  # label, arguments
  local label=$1 log
  shift
  log="$(mktemp)"
  "${pin[@]}" /usr/bin/time -f "%e %M" -o "$log" "$cli" "$@" >/dev/null || true
  read -r seconds kb <"$log"
  rm -f "$log"
  printf '  %-14s %8.2f s %10.1f MB peak RSS\n' "$label" "$seconds" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
}

echo "vardin-cli, ${job[*]}:"
measure "--best 3" "${job[@]}" --best 3
measure "--sort error" "${job[@]}" --sort error
measure "streamed" "${job[@]}"

# SIGPIPE ignored: the first failed write ends the search (exit 4), not the job's end.
start=$(date +%s.%N)
status=$( (trap '' PIPE; "$cli" "${job[@]}" 2>/dev/null | head -1 >/dev/null; echo "${PIPESTATUS[0]}") )
printf '  %-14s %8.2f s (exit %s)\n' "| head -1" "$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')" \
  "$status"
