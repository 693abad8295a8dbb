#!/usr/bin/env bash
# Checks what the build installs and packages.
#   check_package.sh install CMAKE BUILD_DIR CONFIG   cmake --install into a temporary prefix
#   check_package.sh deb     CPACK BUILD_DIR CONFIG   cpack a .deb into a temporary directory, check it
#                                                     with dpkg-deb and its desktop entry with
#                                                     desktop-file-validate; vardin-cli with its
#                                                     man page and bash completion in both
# Exit code 77 (skipped) only where the Debian tools are missing, i.e. not on a Debian-like system.
set -euo pipefail

mode=$1 tool=$2 build=$3 config=${4:-Release}
icon_sizes=(16 32 48 64 128 256)

work=$(mktemp -d "${TMPDIR:-/tmp}/vardin-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

need() {
  for t in "$@"; do
    if ! command -v "$t" >/dev/null; then
      echo "SKIP: $t is not installed (Debian packages dpkg-dev, desktop-file-utils, file)"
      exit 77
    fi
  done
}

# The installed tree under $1 (a prefix such as /usr): program, desktop entry, icons of the right size.
check_tree() {
  local root=$1
  [ -x "$root/bin/vardin" ] && file -b "$root/bin/vardin" | grep -q '^ELF .*executable' \
    && ok "bin/vardin is an executable" || fail "no executable bin/vardin"
  [ -x "$root/bin/vardin-cli" ] && "$root/bin/vardin-cli" --version | grep -q '^vardin-cli ' \
    && ok "bin/vardin-cli runs" || fail "no working bin/vardin-cli"
  local man=$root/share/man/man1/vardin-cli.1.gz
  if [ -f "$man" ] && gzip -t "$man"; then
    if out=$(man --warnings -l "$man" 2>&1 >/dev/null) && [ -z "$out" ]; then
      ok "man page vardin-cli.1.gz formats without warnings"
    else
      fail "man --warnings on vardin-cli.1.gz: $out"
    fi
  else
    fail "no compressed share/man/man1/vardin-cli.1.gz"
  fi
  local completion=$root/share/bash-completion/completions/vardin-cli
  [ -f "$completion" ] && bash -n "$completion" && ok "bash completion for vardin-cli" \
    || fail "no share/bash-completion/completions/vardin-cli"
  local desktop=$root/share/applications/vardin.desktop
  if [ -f "$desktop" ]; then
    if out=$(desktop-file-validate "$desktop" 2>&1); then
      ok "desktop-file-validate accepts the desktop entry${out:+ ($out)}"
    else
      fail "desktop-file-validate: $out"
    fi
    grep -qx 'Name=Vardin' "$desktop" && grep -qx 'Exec=vardin' "$desktop" && grep -qx 'Icon=vardin' "$desktop" \
      && ok "desktop entry names Vardin, runs vardin, shows the vardin icon" \
      || fail "desktop entry lacks Name=Vardin, Exec=vardin or Icon=vardin"
    grep -Eq '^Categories=(.*;)?Electronics;' "$desktop" && grep -Eq '^Categories=(.*;)?Engineering;' "$desktop" \
      && ok "desktop entry is in Electronics and Engineering" || fail "desktop entry categories"
  else
    fail "no share/applications/vardin.desktop"
  fi
  local svg=$root/share/icons/hicolor/scalable/apps/vardin.svg
  [ -f "$svg" ] && file -b "$svg" | grep -q 'SVG' && ok "scalable icon is an SVG" || fail "no SVG icon"
  for s in "${icon_sizes[@]}"; do
    local png=$root/share/icons/hicolor/${s}x${s}/apps/vardin.png
    if [ -f "$png" ] && file -b "$png" | grep -q "PNG image data, $s x $s,"; then :; else
      fail "no ${s}x${s} PNG icon at ${png#"$root"/}"
    fi
  done
  ok "PNG icons checked: ${icon_sizes[*]}"
}

case $mode in
  install)
    need file desktop-file-validate
    "$tool" --install "$build" --config "$config" --prefix "$work/prefix" >"$work/install.log" \
      || { cat "$work/install.log"; exit 1; }
    check_tree "$work/prefix"
    ;;
  deb)
    need dpkg-deb dpkg-shlibdeps file desktop-file-validate
    (cd "$work" && "$tool" -G DEB -C "$config" --config "$build/CPackConfig.cmake" -B "$work/out") \
      >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
    debs=("$work"/out/vardin_*.deb)
    [ -f "${debs[0]}" ] || { cat "$work/cpack.log"; echo "FAIL: cpack made no vardin_*.deb"; exit 1; }
    deb=${debs[0]}
    echo "package: ${deb##*/}"

    listing=$(dpkg-deb -c "$deb")
    for f in ./usr/bin/vardin ./usr/bin/vardin-cli ./usr/share/man/man1/vardin-cli.1.gz \
             ./usr/share/bash-completion/completions/vardin-cli ./usr/share/applications/vardin.desktop \
             ./usr/share/icons/hicolor/scalable/apps/vardin.svg; do
      grep -q " $f\$" <<<"$listing" && ok "package holds $f" || fail "package lacks $f"
    done
    for s in "${icon_sizes[@]}"; do
      grep -q " ./usr/share/icons/hicolor/${s}x${s}/apps/vardin.png\$" <<<"$listing" \
        || fail "package lacks the ${s}x${s} icon"
    done

    [ "$(dpkg-deb -f "$deb" Package)" = vardin ] && ok "package name vardin" || fail "package name"
    [ "$(dpkg-deb -f "$deb" Maintainer)" = "Vardin developers <vardin@example.org>" ] \
      && ok "maintainer" || fail "maintainer is '$(dpkg-deb -f "$deb" Maintainer)'"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    # What dpkg-shlibdeps derives from bin/vardin's libraries, with version bounds.
    for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
      grep -Eq "(^|, )${lib//+/\\+} \(>= [0-9][^)]*\)" <<<"$depends" && ok "depends on $lib" || fail "no dependency on $lib"
    done

    dpkg-deb -x "$deb" "$work/root"
    check_tree "$work/root/usr"
    ;;
  *)
    echo "usage: $0 install|deb TOOL BUILD_DIR [CONFIG]" >&2
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
