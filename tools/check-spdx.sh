#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a tracked source file (C++, CMake, shell, Python) lacks the licence identifier:
#   C++                      first line  // SPDX-License-Identifier: MIT
#   CMake, shell, Python     first line  # SPDX-License-Identifier: MIT  (the line after a #! line)
# Every offending file is named with the line it needs. Exit code 77 outside a git checkout.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 77; }

id="SPDX-License-Identifier: MIT"
checked=0 missing=0
while IFS= read -r -d '' f; do
  [ -f "$f" ] || continue  # deleted in the work tree, not yet committed
  case $f in
    fuzz/corpus/*) continue ;;  # fuzzer inputs, data
    *.cpp | *.cc | *.cxx | *.h | *.hpp) want="// $id" ;;
    *.cmake | */CMakeLists.txt | CMakeLists.txt | *.sh | *.bash | *.py) want="# $id" ;;
    *) if head -c 2 "$f" | grep -q '^#!'; then want="# $id"; else continue; fi ;;
  esac
  line=1
  head -c 2 "$f" | grep -q '^#!' && line=2
  checked=$((checked + 1))
  if [ "$(sed -n "${line}p" "$f" | tr -d '\r')" != "$want" ]; then
    echo "$f: line $line must be '$want'"
    missing=$((missing + 1))
  fi
done < <(git ls-files -z --cached --others --exclude-standard)

if [ "$missing" -ne 0 ]; then
  echo "FAIL: $missing of $checked source files lack the licence identifier"
  exit 1
fi
echo "ok: all $checked source files carry '$id'"
