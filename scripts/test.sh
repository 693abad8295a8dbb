#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs the test suite headless, stage by stage.
#   scripts/test.sh [--no-setup] [STAGE...]
# With no STAGE every stage runs, in the order below; --no-setup skips scripts/setup.sh.
#   format    clang-format-14 --dry-run --Werror over the tracked sources
#   tidy      clang-tidy-14 over src/ (scripts/tidy.sh, build-tidy/)
#   release   the Release build with -Werror and every test (preset `release`, build/)
#   mpfr      the MPFR extended backend with the portable 128-bit products: the core and command
#             line tests and the digest (preset `mpfr`, build-mpfr/)
#   clang     the core and command line tests and the digest built by clang 14 with -Werror
#             (preset `clang`, build-clang/); clang-mpfr: the same on the MPFR backend
#   aarch64   the core tests and the digest cross-built for AArch64, run under qemu-user
#   s390x     the same for big-endian s390x (binary128 long double, MPFR backend)
#   ppc64el   the same for little-endian POWER (IBM double-double long double, MPFR backend)
#   i386      the same for 32-bit x86, linked static and run natively; i386-mpfr: the MPFR backend
#   windows   the same for Windows (MinGW-w64, linked static) under Wine, and vardin-cli.exe
#             compared with the Linux vardin-cli byte for byte (the cross stages:
#             scripts/cross.sh TARGET, build-TARGET/)
#   asan      the same tests built with ASan and UBSan, no recovery (preset `asan`, build-asan/)
#   monkey    random gestures on the asan build's window (tests/monkey/run.sh, VARDIN_MONKEY_SECONDS)
#   fuzz      a short fixed-seed run of each fuzz target (fuzz/run.sh, build-fuzz/)
#   valgrind  memcheck over start-up, a default search and a window close (valgrind/run.sh, build-vg/)
# Every stage named runs even after one has failed. The last line counts the checks of all stages:
# a test stage counts its tests from ctest's JUnit report, fuzz/run.sh its targets, any other
# stage counts as one. Exits non-zero when anything failed. VARDIN_JOBS sets the parallel
# jobs (default: nproc).
set -uo pipefail
cd "$(dirname "$0")/.." || exit
all_stages=(format tidy release mpfr clang clang-mpfr aarch64 s390x ppc64el i386 i386-mpfr windows asan monkey fuzz valgrind)
setup=1
stages=()
for arg in "$@"; do
  case "$arg" in
    --no-setup) setup=0 ;;
    -h | --help)
      sed -n '3,5p' "$0"
      exit 0
      ;;
    *)
      if [[ " ${all_stages[*]} " != *" $arg "* ]]; then
        echo "unknown stage '$arg'; the stages: ${all_stages[*]}" >&2
        exit 2
      fi
      stages+=("$arg")
      ;;
  esac
done
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")
if [ "$setup" -eq 1 ]; then
  bash scripts/setup.sh || exit 1
fi
export VARDIN_JOBS="${VARDIN_JOBS:-$(nproc)}"

passed=0
failed=0
failing=()
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# stage NAME COMMAND...: runs the command and adds its counts. A command may write
# "<passed> <failed>" into $VARDIN_STAGE_COUNTS; otherwise its exit status counts as one check.
stage() {
  local name=$1 status=0 p=0 f=0 start=$SECONDS
  shift
  echo "== $name"
  rm -f "$scratch/counts"
  VARDIN_STAGE_COUNTS="$scratch/counts" "$@" || status=$?
  if [ -s "$scratch/counts" ]; then
    read -r p f <"$scratch/counts"
  elif [ "$status" -eq 0 ]; then
    p=1
  fi
  if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then
    f=1  # failed without naming a failed check: the stage itself
  fi
  [ "$status" -eq 0 ] || failing+=("$name")
  passed=$((passed + p))
  failed=$((failed + f))
  echo "== $name: $p passed, $f failed ($((SECONDS - start)) s)"
}

# preset_tests PRESET: configures and builds the preset, runs its tests and writes their
# counts from ctest's JUnit report (skipped tests count as neither).
preset_tests() {
  local junit="$scratch/$1.xml"
  cmake --preset "$1" || return 1
  cmake --build --preset "$1" -j"$VARDIN_JOBS" || return 1
  local status=0
  ctest --preset "$1" -j"$VARDIN_JOBS" --output-junit "$junit" || status=$?
  [ -s "$junit" ] || return 1
  # The digest test's hash, shown as the cross stages show theirs.
  grep -o -m 1 -- "-- digest [0-9a-f]\{16\}" "$junit" | sed "s/^-- /$1 /"
  python3 - "$junit" >"$VARDIN_STAGE_COUNTS" <<'PY' || return 1
import sys
import xml.etree.ElementTree as ET
cases = list(ET.parse(sys.argv[1]).getroot().iter("testcase"))
passed = sum(c.get("status") == "run" for c in cases)
failed = sum(c.get("status") == "fail" for c in cases)
print(passed, failed)
PY
  return "$status"
}

# run_stage NAME: the stage's command.
# shellcheck disable=SC2046
run_stage() {
  case "$1" in
    format) stage format clang-format-14 --dry-run --Werror $(git ls-files '*.cpp' '*.h') ;;
    tidy) stage tidy bash scripts/tidy.sh ;;
    release | mpfr | clang | clang-mpfr | asan) stage "$1" preset_tests "$1" ;;
    aarch64 | s390x | ppc64el | i386 | i386-mpfr | windows) stage "$1" bash scripts/cross.sh "$1" ;;
    monkey) stage monkey bash tests/monkey/run.sh build-asan --duration "${VARDIN_MONKEY_SECONDS:-60}" ;;
    fuzz) stage fuzz bash fuzz/run.sh ;;
    valgrind) stage valgrind bash valgrind/run.sh ;;
  esac
}

for name in "${all_stages[@]}"; do
  [[ " ${stages[*]} " == *" $name "* ]] && run_stage "$name"
done

if [ ${#failing[@]} -gt 0 ]; then
  echo "failed stages: ${failing[*]}"
fi
echo "all stages: ${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
