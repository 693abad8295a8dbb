#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time (process start to the window shown with its event loop running) and
# resident memory after the 28224-line search, offscreen: median of 10 starts after one
# warm-up start. Usage: bench/startup.sh [build-dir]
set -euo pipefail
build="${1:-build}"
probe="$build/bench/probe_startup"
export QT_QPA_PLATFORM=offscreen LANG=C
times=()
rss=()
for i in $(seq 0 10); do
  start=$(date +%s%N)
  out=$("$probe" 2>/dev/null)
  ready=$(awk '/^ready_ns/ {print $2}' <<<"$out")
  mem=$(awk '/^rss_kib/ {print $2}' <<<"$out")
  if [ "$i" -gt 0 ]; then
    times+=($(( (ready - start) / 1000000 )))
    rss+=("$mem")
  fi
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
echo "start-up to ready (ms), 10 runs: ${times[*]}"
echo "median start-up: $(median "${times[@]}") ms"
echo "median resident memory after the 28224-line search: $(( $(median "${rss[@]}") / 1024 )) MiB"
