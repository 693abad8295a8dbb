#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite headless:
#   1. Release build and every test (build/)
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)
#   3. a short fixed-seed run of each fuzz target, when clang is installed (build-fuzz/)
#   4. valgrind memcheck over start-up, a default search and a window close (build-vg/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs" | tee build/ctest.log
passed=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build/ctest.log)

echo "== sanitizer build (ASan + UBSan, no recovery)"
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" -DVARDIN_BENCH=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1" \
LSAN_OPTIONS="suppressions=$PWD/valgrind/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1" \
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j"$jobs" | tee build-asan/ctest.log
passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build-asan/ctest.log)))
bash tests/monkey/run.sh build-asan --duration "${VARDIN_MONKEY_SECONDS:-60}"; passed=$((passed + 1))

echo "== fuzz targets, short runs"
if command -v clang++ >/dev/null || command -v clang++-14 >/dev/null; then
  bash fuzz/build.sh
  # target and run count: a few seconds each
  for run in convert:200000 floattoeng:200000 resistor:200000 search:50000; do
    target="fuzz_${run%%:*}"
    scratch="$(mktemp -d)"  # new inputs go here, not into the committed seeds
    if ! build-fuzz/"$target" -seed=1 -runs="${run##*:}" -timeout=10 -max_total_time=120 \
        -artifact_prefix=build-fuzz/"$target"- -print_final_stats=1 \
        "$scratch" fuzz/corpus/"$target" >build-fuzz/"$target".log 2>&1; then
      tail -40 build-fuzz/"$target".log
      echo "$target failed; its input is in build-fuzz/$target-*"
      rm -rf "$scratch"
      exit 1
    fi
    rm -rf "$scratch"
    passed=$((passed + 1))
    echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' build-fuzz/"$target".log | head -1)"
  done
else
  echo "clang++ not installed: fuzz runs skipped"
fi

echo "== valgrind memcheck"
bash valgrind/run.sh
passed=$((passed + 1))

# Every stage above stops the script on a failure, so reaching here means all passed.
echo "all stages: ${passed} passed, 0 failed"
