#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process vardin-cli divider --jobs 1 to /dev/null, pinned to one CPU: the jobs whose time
# shows whether the search pays per pair walked or per pair listed.
#   E192 1 to 10M          --series E192 --upper 1:10M --lower 1:10M, 10 mV (2469 pairs listed),
#                          on the x87 build and the MPFR backend's build, and their ratio
#   E192 1e-5 to 1e10      the same over 15 decades (5493 listed), both builds
#   best 3 E192 wide       --best 3 --error 1000 over 1e-10:1e12 (17.8 M pairs, every one within the
#                          error) against the same over 1k:100k (147 456 pairs), x87, and their ratio
#   E24 default            vardin-cli divider (the window's defaults), x87
# Rounds interleave the runs (the order reversed every other round); each figure is the median
# over the rounds with min-max, each ratio that of the medians with its min-max round by round.
# Before the rounds, one run of each x87 job counts its output lines (the '#' lines).
# Usage: bench/output_sensitive.sh [x87-build] [mpfr-build]   (default: build build-mpfr; an MPFR
#   build without vardin-cli leaves its jobs out)
#   VARDIN_BENCH_ROUNDS  rounds (default 5; the MPFR 1e-5 to 1e10 job takes seconds a run)
#   VARDIN_BENCH_CPU     the CPU to pin to (default: bench/cpus.py one)
#   VARDIN_BENCH_QUICK   1: leave the 1e-5 to 1e10 jobs out
set -euo pipefail
cd "$(dirname "$0")/.."
x87="${1:-build}/src/cli/vardin-cli"
mpfr="${2:-build-mpfr}/src/cli/vardin-cli"
rounds=${VARDIN_BENCH_ROUNDS:-5}
cpu=${VARDIN_BENCH_CPU:-$(python3 bench/cpus.py one)}
[ -x "$x87" ] || { echo "no $x87" >&2; exit 2; }
[ -x "$mpfr" ] || { echo "# no $mpfr: the MPFR jobs left out"; mpfr=; }

e192=(divider --series E192 --jobs 1)
labels=() commands=()
add() {  # label, command...
  labels+=("$1")
  shift
  commands+=("$*")
}
add "E192 1 to 10M x87" "$x87" "${e192[@]}" --upper 1:10M --lower 1:10M
[ -z "$mpfr" ] || add "E192 1 to 10M MPFR" "$mpfr" "${e192[@]}" --upper 1:10M --lower 1:10M
if [ "${VARDIN_BENCH_QUICK:-0}" != 1 ]; then
  add "E192 1e-5 to 1e10 x87" "$x87" "${e192[@]}" --upper 1e-5:1e10 --lower 1e-5:1e10
  [ -z "$mpfr" ] || add "E192 1e-5 to 1e10 MPFR" "$mpfr" "${e192[@]}" --upper 1e-5:1e10 --lower 1e-5:1e10
fi
best=(divider --series E192 --best 3 --error 1000 --jobs 1)
add "best 3 E192 1e-10 to 1e12 x87" "$x87" "${best[@]}" --upper 1e-10:1e12 --lower 1e-10:1e12
add "best 3 E192 1k to 100k x87" "$x87" "${best[@]}" --upper 1k:100k --lower 1k:100k
add "E24 default x87" "$x87" divider --jobs 1

run() {  # index: one pinned run to /dev/null; exit 1 (no pair listed) is an answer
  local status=0
  # shellcheck disable=SC2086
  taskset -c "$cpu" ${commands[$1]} >/dev/null 2>&1 || status=$?
  if [ "$status" -gt 1 ]; then
    echo "exit $status: ${commands[$1]}" >&2
    exit 1
  fi
}

echo "# vardin-cli on CPU $cpu, $rounds rounds; ms: median (min-max)"
for i in "${!commands[@]}"; do
  if [[ ${labels[$i]} == *x87 ]]; then
    # shellcheck disable=SC2086
    echo "# ${labels[$i]}: $(taskset -c "$cpu" ${commands[$i]} 2>/dev/null | wc -l) lines: ${commands[$i]}"
  fi
done

declare -A times
for ((r = 0; r < rounds; r++)); do
  order=("${!commands[@]}")
  if ((r % 2)); then
    mapfile -t order < <(printf '%s\n' "${order[@]}" | tac)
  fi
  for i in "${order[@]}"; do
    start=$EPOCHREALTIME
    run "$i"
    end=$EPOCHREALTIME
    times[$i]+="$((${end/./} - ${start/./})) "
  done
done

sorted() { tr ' ' '\n' <<<"$1" | grep . | sort -n; }
median() { awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
index() {  # label -> index, or nothing
  local i
  for i in "${!labels[@]}"; do [ "${labels[$i]}" != "$1" ] || echo "$i"; done
}
for i in "${!commands[@]}"; do
  sorted "${times[$i]}" | awk -v label="${labels[$i]}" '{ a[NR] = $1 / 1000 }
    END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
          printf "%s: %.2f ms (%.2f-%.2f)\n", label, m, a[1], a[NR] }'
done
ratio() {  # label, top label, bottom label: the ratio of the medians, its min-max round by round
  local top bottom
  top=$(index "$2") bottom=$(index "$3")
  [ -n "$top" ] && [ -n "$bottom" ] || return 0
  local t b
  t=$(sorted "${times[$top]}" | median) b=$(sorted "${times[$bottom]}" | median)
  paste -d ' ' <(tr ' ' '\n' <<<"${times[$top]}" | grep .) <(tr ' ' '\n' <<<"${times[$bottom]}" | grep .) |
    awk -v label="$1" -v t="$t" -v b="$b" '
      { r = $1 / $2; lo = (NR == 1 || r < lo) ? r : lo; hi = (NR == 1 || r > hi) ? r : hi }
      END { printf "%s: %.2f x (%.2f-%.2f per round)\n", label, t / b, lo, hi }'
}
ratio "E192 1 to 10M MPFR / x87" "E192 1 to 10M MPFR" "E192 1 to 10M x87"
ratio "E192 1e-5 to 1e10 MPFR / x87" "E192 1e-5 to 1e10 MPFR" "E192 1e-5 to 1e10 x87"
ratio "best 3 E192 1e-10 to 1e12 / 1k to 100k" "best 3 E192 1e-10 to 1e12 x87" "best 3 E192 1k to 100k x87"
