#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vardin-cli divider --jobs N, the whole process: E192 from 1e-5 to 1e10 for both resistors at
# --error 1000 (8.3 M pairs, every one listed, to /dev/null) and --best 5 over the same job.
# Rounds interleave the thread counts; prints each one's median with min-max, its speed-up
# over the first count's median, and of one more run its peak RSS and CPU time (user + system,
# every thread): the work the threads add. The third job, values: a --values list of 20 000
# values spread evenly on a log scale from 1 to 1M, both resistors over it, at --error 0 (400 M
# pairs, none listed: the split's own cost, chunks of one row).
# Usage: bench/jobs.sh [build-dir] [N ...]     (default: build, 1 2 4 8 10)
#   VARDIN_BENCH_CPUS  the CPUs to pin to (taskset -c list; default: the last ten of this
#                      process's affinity, all of them when fewer: bench/cpus.py many)
#   VARDIN_BENCH_ROUNDS rounds (default 7)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 2 4 8 10)
cli="$build/src/cli/vardin-cli"
cpus=${VARDIN_BENCH_CPUS:-$(python3 bench/cpus.py many)}
rounds=${VARDIN_BENCH_ROUNDS:-7}
values=$(mktemp)
trap 'rm -f "$values"' EXIT
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "%.9g\n", 10 ^ (6 * i / 20000) }' >"$values"
job=(divider --series E192 --upper 1e-5:1e10 --lower 1e-5:1e10)
kinds=(listed best5 values)
declare -A extra=([listed]="--error 1000" [best5]="--error 1000 --best 5" [values]="--values $values --error 0")
declare -A times

once() {  # kind, N: milliseconds of one run
  local start end
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  taskset -c "$cpus" "$cli" "${job[@]}" ${extra[$1]} --jobs "$2" >/dev/null 2>&1 || [ $? -eq 1 ]
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

for ((r = 0; r < rounds; r++)); do
  for n in "${counts[@]}"; do
    for kind in "${kinds[@]}"; do
      times[$kind,$n]+="$(once "$kind" "$n") "
    done
  done
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f %.1f %.1f\n", m / 1000, v[1] / 1000, v[NR] / 1000 }'; }

echo "vardin-cli ${job[*]} on CPUs $cpus, $rounds rounds (ms: median, min-max; speed-up of medians)"
for kind in "${kinds[@]}"; do
  echo "${kind/best5/--best 5}:"
  read -r base _ _ < <(echo "${times[$kind,${counts[0]}]}" | median)
  for n in "${counts[@]}"; do
    read -r med lo hi < <(echo "${times[$kind,$n]}" | median)
    log=$(mktemp)
    # shellcheck disable=SC2086
    # Exit status 1 is the values job's answer: no pair within --error 0.
    taskset -c "$cpus" /usr/bin/time -q -f "%M %U %S" -o "$log" "$cli" "${job[@]}" ${extra[$kind]} --jobs "$n" \
      >/dev/null 2>&1 || [ $? -eq 1 ]
    read -r rss cpu < <(awk '{ printf "%.1f %.2f\n", $1 / 1024, $2 + $3 }' "$log")
    rm -f "$log"
    printf '  --jobs %-3s %8.1f ms  (%.1f-%.1f)  %5.2fx  %7s MB peak RSS  %5s s CPU\n' "$n" "$med" "$lo" "$hi" \
      "$(awk -v a="$base" -v b="$med" 'BEGIN { print a / b }')" "$rss" "$cpu"
  done
done
