#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what the build installs and packages.
#   check_package.sh install CMAKE BUILD_DIR CONFIG   cmake --install into a temporary prefix
#   check_package.sh deb     CPACK BUILD_DIR CONFIG   cpack a .deb into a temporary directory, check it
#                                                     with dpkg-deb and lintian, every manual page in
#                                                     it with man --warnings
# Both check vardin-cli with its manual page and bash completion, the desktop entry with
# desktop-file-validate and the AppStream metainfo with appstreamcli. Exit code 77 (skipped) only
# where the Debian tools are missing, i.e. not on a Debian-like system.
set -euo pipefail

mode=$1 tool=$2 build=$3 config=${4:-Release}
icon_sizes=(16 32 48 64 128 256)

# shellcheck source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh" package

need() {
  for t in "$@"; do
    if ! command -v "$t" >/dev/null; then
      echo "SKIP: $t is not installed (Debian packages dpkg-dev, desktop-file-utils, file, appstream, lintian, man-db)"
      exit 77
    fi
  done
}

# The installed tree under $1 (a prefix such as /usr): programs, vardin-cli's manual page and bash
# completion, desktop entry, icons of the right size, AppStream metainfo, manual page, copyright and
# changelog.
check_tree() {
  local root=$1
  [ -x "$root/bin/vardin" ] && file -b "$root/bin/vardin" | grep -q '^ELF .*executable' \
    && ok "bin/vardin is an executable" || fail "no executable bin/vardin"
  [ -x "$root/bin/vardin-cli" ] && "$root/bin/vardin-cli" --version | grep -q '^vardin-cli ' \
    && ok "bin/vardin-cli runs" || fail "no working bin/vardin-cli"
  [ -s "$root/share/man/man1/vardin-cli.1.gz" ] && gzip -t "$root/share/man/man1/vardin-cli.1.gz" \
    && ok "installs share/man/man1/vardin-cli.1.gz" || fail "no share/man/man1/vardin-cli.1.gz"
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

  local metainfo=$root/share/metainfo/org.example.vardin.metainfo.xml
  if [ -f "$metainfo" ]; then
    if out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1); then
      ok "appstreamcli validates the metainfo"
    else
      fail "appstreamcli validate: $out"
    fi
    grep -q '<launchable type="desktop-id">vardin.desktop</launchable>' "$metainfo" \
      && ok "metainfo launches vardin.desktop" || fail "metainfo has no launchable vardin.desktop"
  else
    fail "no share/metainfo/org.example.vardin.metainfo.xml"
  fi
  for f in share/man/man1/vardin.1.gz share/doc/vardin/copyright share/doc/vardin/changelog.gz; do
    [ -s "$root/$f" ] && ok "installs $f" || fail "no $f"
  done
}

# Every .gz under $1 as gzip -9n writes it: no file name, no time stamp, maximum compression.
check_gzip() {
  local gz header n=0
  while IFS= read -r -d '' gz; do
    n=$((n + 1))
    # bytes 3 (flags), 4-7 (time stamp), 8 (extra flags: 2 = maximum compression)
    header=$(od -An -tx1 -j3 -N6 "$gz" | tr -d ' \n')
    [ "$header" = 000000000002 ] || fail "${gz#"$1"/} is not compressed with gzip -9n (header $header)"
  done < <(find "$1" -name '*.gz' -print0)
  ok "$n .gz files compressed with gzip -9n"
}

# Every manual page under $1 reads without a warning from man, in the C and a UTF-8 locale.
check_manpages() {
  local page out n=0
  while IFS= read -r -d '' page; do
    n=$((n + 1))
    for loc in C C.UTF-8; do
      out=$(LC_ALL=$loc MAN_DISABLE_SECCOMP=1 man --warnings -l "$page" 2>&1 >/dev/null) || out+=" (man failed)"
      [ -z "$out" ] || fail "man --warnings ($loc) on ${page#"$1"/}: $out"
    done
  done < <(find "$1" -type f -path '*/man/man*' -print0)
  [ "$n" -gt 0 ] && ok "$n manual page(s) read without warnings" || fail "no manual page in the package"
}

case $mode in
  install)
    need file desktop-file-validate appstreamcli
    "$tool" --install "$build" --config "$config" --prefix "$work/prefix" >"$work/install.log" \
      || { cat "$work/install.log"; exit 1; }
    check_tree "$work/prefix"
    ;;
  deb)
    need dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file desktop-file-validate appstreamcli lintian man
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

    recommends=$(dpkg-deb -f "$deb" Recommends)
    grep -Eq "(^|, )qt6-wayland(\$|,| )" <<<"$recommends" && ok "recommends qt6-wayland" \
      || fail "Recommends is '$recommends' (expected qt6-wayland)"

    dpkg-deb -x "$deb" "$work/root"
    check_tree "$work/root/usr"
    check_gzip "$work/root"
    check_manpages "$work/root/usr/share/man"

    # One version everywhere: the package, the changelog's latest entry, the metainfo's latest
    # release, the manual page's header and what the program prints.
    version=$(dpkg-deb -f "$deb" Version)
    zcat "$work/root/usr/share/doc/vardin/changelog.gz" >"$work/changelog"
    [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)" = "$version" ] \
      && ok "changelog's latest entry is $version" || fail "changelog's latest entry is not $version"
    grep -m1 -o '<release version="[^"]*"' "$work/root/usr/share/metainfo/org.example.vardin.metainfo.xml" \
      | grep -qx "<release version=\"$version\"" && ok "metainfo's latest release is $version" \
      || fail "metainfo's latest release is not $version"
    zcat "$work/root/usr/share/man/man1/vardin.1.gz" | grep -q "^\.TH VARDIN 1 \"[^\"]*\" \"Vardin $version\"" \
      && ok "manual page is for Vardin $version" || fail "manual page header does not name Vardin $version"
    printed=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/vardin" --version 2>&1) || true
    printed=${printed%%$'\n'*}
    [ "$printed" = "Vardin $version" ] && ok "vardin --version prints Vardin $version" \
      || fail "vardin --version prints '$printed'"

    # Debian's own checks: no error and no warning (overrides, where any, carry their reason).
    status=0
    lintian --fail-on error,warning --display-level '>=warning' --info "$deb" >"$work/lintian.log" 2>&1 \
      || status=$?
    grep -v '^running with root privileges' "$work/lintian.log" >"$work/lintian.tags" || true
    if [ "$status" -eq 0 ] && ! grep -Eq '^(E|W): ' "$work/lintian.tags"; then
      ok "lintian: no error, no warning"
    else
      cat "$work/lintian.tags"
      fail "lintian (exit $status)"
    fi
    ;;
  *)
    echo "usage: $0 install|deb TOOL BUILD_DIR [CONFIG]" >&2
    exit 2
    ;;
esac

finish
