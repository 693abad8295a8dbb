# SPDX-License-Identifier: MIT
# What the shell checks in tests/e2e share; sourced with a name:
#   source tests/support/checks.sh NAME
# gives $work, a fresh directory vardin-NAME.XXXXXX removed on exit; ok / fail, which print a
# line each and count the failures; and finish, which ends with exit 1 when any check failed.
work=$(mktemp -d "${TMPDIR:-/tmp}/vardin-$1.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
}
