#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the monkey test on a build tree's program (best the sanitizer tree, build-asan/).
#   tests/monkey/run.sh BUILD_DIR [--seed N|random] [--duration SECONDS] [--replay ACTION_LOG] [--log PATH]
# Defaults: seed 1, 60 s. Ends with one line "monkey: passed: ...", "monkey: FAILED ..." or
# "monkey: skipped: ..." (no X server could be started).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:?usage: $0 BUILD_DIR [--seed N|random] [--duration S] [--replay LOG]}" && pwd)"
shift
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seed)
      seed="$2"
      [ "$seed" = random ] && seed=$(( $(od -An -N4 -tu4 /dev/urandom) % 1000000 ))
      args+=(--seed "$seed"); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done

# The X library for Python: the system's interpreter has python3-xlib (scripts/setup.sh).
python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c "import Xlib.ext.xtest" 2>/dev/null; then
    python="$candidate"; break
  fi
done
if [ -z "$python" ]; then
  echo "monkey: FAILED: no python3 with the Xlib module (Debian package python3-xlib)"
  exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/valgrind/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
"$python" "$here/monkey.py" "$build/src/app/vardin" "$build/tests/e2e/vardin_e2e_probe" \
  "$root/tests/e2e/openbox-rc.xml" "${args[@]}"
code=$?
# monkey.py's last line says passed, skipped or FAILED; a skip (no X server) does not fail the suite.
case $code in
  0 | 1) ;;
  77) code=0 ;;
  *) echo "monkey: FAILED (exit $code)" ;;
esac
exit $code
