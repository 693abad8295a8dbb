#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets (preset `fuzz`: clang, libFuzzer, ASan and UBSan, into build-fuzz/) and
# runs each one briefly from a fixed seed over its seed corpus:
#   fuzz/run.sh [target...]      all four when none is named
# Fails when a target finds a fault; its input is then in build-fuzz/<target>-crash-*.
# VARDIN_JOBS sets the build's parallel jobs (default: nproc). With VARDIN_STAGE_COUNTS set
# (scripts/test.sh), writes "<passed> <failed>" targets into that file.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz

# Runs per target: a few seconds each.
declare -A runs=([fuzz_convert]=200000 [fuzz_floattoeng]=200000 [fuzz_resistor]=200000 [fuzz_search]=50000)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_convert fuzz_floattoeng fuzz_resistor fuzz_search)
fi
for target in "${targets[@]}"; do
  if [ -z "${runs[$target]:-}" ]; then
    echo "no fuzz target $target (one of: ${!runs[*]})" >&2
    exit 2
  fi
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${VARDIN_JOBS:-$(nproc)}" --target "${targets[@]}"

passed=0
failed=0
for target in "${targets[@]}"; do
  scratch=$(mktemp -d)  # new inputs go here, not into the committed seeds
  log="$build/$target.log"
  if "$build/fuzz/$target" -seed=1 -runs="${runs[$target]}" -timeout=10 -max_total_time=120 \
      -artifact_prefix="$build/$target-" -print_final_stats=1 "$scratch" "fuzz/corpus/$target" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | head -1)"
  else
    failed=$((failed + 1))
    tail -40 "$log"
    echo "$target failed; its input is in $build/$target-*"
  fi
  rm -rf "$scratch"
done

if [ -n "${VARDIN_STAGE_COUNTS:-}" ]; then
  echo "$passed $failed" >"$VARDIN_STAGE_COUNTS"
fi
[ "$failed" -eq 0 ]
