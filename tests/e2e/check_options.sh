#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's own arguments: --help and --version print and exit without any display, and every
# other argument still opens the window.
#   check_options.sh VARDIN VERSION MANPAGE
set -uo pipefail

vardin=$1 version=$2 manpage=$3
# shellcheck source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh" options

# No display of any kind and no platform chosen: a QApplication would abort here.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$vardin" "$@"; }

# arguments | what is printed (help or version)
cases=(
  "--help|help"
  "--version|version"
  "-x --help|help"
  "--version --help|version"
  "--help --version|help"
  "--geometry 10x10 --version file|version"
)
for c in "${cases[@]}"; do
  read -ra args <<<"${c%%|*}"
  want=${c##*|}
  headless "${args[@]}" >"$work/out" 2>"$work/err"
  rc=$?
  first=$(head -1 "$work/out")
  case $want in
    help) expected="Usage: vardin [--help | --version]" ;;
    version) expected="Vardin $version" ;;
  esac
  if [ "$first" = "$expected" ] && [ "$rc" -eq 0 ] && [ ! -s "$work/err" ]; then
    ok "vardin ${args[*]}: $want, exit 0"
  else
    fail "vardin ${args[*]}: exit $rc, first line '$first', stderr '$(head -3 "$work/err")' (want the $want text)"
  fi
done

# The help names every option the manual page describes, and the other way round.
help_opts=$(headless --help | grep -oE '^  --[a-z-]+' | sort | tr -d ' ' | tr '\n' ' ')
man_opts=$(grep -A1 '^\.TP' "$manpage" | sed -n 's/^\.B \\-\\-\([a-z-]*\)$/--\1/p' | sort | tr '\n' ' ')
if [ -n "$help_opts" ] && [ "$help_opts" = "$man_opts" ]; then
  ok "help and manual page list the same options: $help_opts"
else
  fail "options in --help: '$help_opts', in the manual page: '$man_opts'"
fi

if [ -w /dev/full ]; then
  headless --help >/dev/full 2>/dev/null && fail "--help into a full device exits 0" \
    || ok "--help exits non-zero when the text cannot be written"
fi

# Anything else is ignored: the window opens (offscreen here) and keeps running until killed.
ignored=("--bogus file.txt" "-h" "--help=yes")
pids=()
for n in "${!ignored[@]}"; do
  read -ra args <<<"${ignored[$n]}"
  QT_QPA_PLATFORM=offscreen timeout 2 "$vardin" "${args[@]}" >"$work/ignored$n" 2>&1 &
  pids+=($!)
done
for n in "${!ignored[@]}"; do
  wait "${pids[$n]}"
  rc=$?
  [ "$rc" -eq 124 ] && ok "vardin ${ignored[$n]}: the window runs" \
    || fail "vardin ${ignored[$n]}: ended with exit $rc instead of running: $(head -3 "$work/ignored$n")"
done

finish
