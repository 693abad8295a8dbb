#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process time of short vardin-cli calls: one divider pair on E24 and on E192 (whose
# member table is built for the decades the call reaches), a `series` call on E192 within one
# decade and one over every decade of the float range, and /bin/true for the cost of a process
# alone. The calls run round by round, interleaved; each figure is the median with min-max over
# the rounds, in ms. With a second vardin-cli (an older build), its calls join each round too.
# Usage: bench/cli_startup.sh [build-dir] [rounds] [other-vardin-cli]
# Pin it to one CPU from outside: taskset -c 1 bench/cli_startup.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${1:-build}/src/cli/vardin-cli"
rounds="${2:-200}"
old="${3:-}"
pair=(divider --upper 10k --lower 4k7)
series=(series E192 --from 4k7 --to 10k)
every=(series E192 --from 1e-45 --to 3.4e38)  # every decade of the float range

labels=() commands=()
add() {  # label, command...
  labels+=("$1")
  shift
  commands+=("$*")
}
add "/bin/true" /bin/true
add "E24 pair" "$cli" "${pair[@]}" --series E24
add "E192 pair" "$cli" "${pair[@]}" --series E192
add "E192 series" "$cli" "${series[@]}"
add "E192 every decade" "$cli" "${every[@]}"
if [ -n "$old" ]; then
  add "E24 pair, other" "$old" "${pair[@]}" --series E24
  add "E192 pair, other" "$old" "${pair[@]}" --series E192
  add "E192 series, other" "$old" "${series[@]}"
  add "E192 every, other" "$old" "${every[@]}"
fi

declare -A times
for _ in 1 2 3; do  # warm-up
  for c in "${commands[@]}"; do $c >/dev/null 2>&1 || true; done
done
for _ in $(seq "$rounds"); do
  for i in "${!commands[@]}"; do
    start=$EPOCHREALTIME
    ${commands[$i]} >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    times[$i]+="$(( ${end/./} - ${start/./} )) "
  done
done

stats() {  # microseconds... -> "median (min-max)" in ms
  tr ' ' '\n' <<<"$1" | grep . | sort -n |
    awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2;
         printf "%.2f (%.2f-%.2f)", m / 1000, a[1] / 1000, a[NR] / 1000}'
}
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

echo "whole process, ms: median (min-max) of $rounds interleaved rounds"
for i in "${!commands[@]}"; do printf '  %-20s %s\n' "${labels[$i]}" "$(stats "${times[$i]}")"; done
ratio() { awk -v a="$(median "${times[$1]}")" -v b="$(median "${times[$2]}")" 'BEGIN { printf "%.2f", a / b }'; }
echo "E192 pair / E24 pair: $(ratio 2 1) x"
if [ -n "$old" ]; then echo "E192 pair / E24 pair, other: $(ratio 6 5) x"; fi
