#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what the build installs and packages.
#   check_package.sh install CMAKE BUILD_DIR CONFIG   cmake --install into a temporary prefix
#   check_package.sh deb     CPACK BUILD_DIR CONFIG   cpack a .deb into a temporary directory, check it
#                                                     with dpkg-deb and lintian, every manual page in
#                                                     it with man --warnings
#   check_package.sh reproducible CPACK BUILD_DIR CONFIG SOURCE_DIR CMAKE
#                                                     the .deb of BUILD_DIR against one from a copy of
#                                                     the source, built in another folder under another
#                                                     umask and time zone: the same bytes
#   check_package.sh chroot  CPACK BUILD_DIR CONFIG SOURCE_DIR
#                                                     the .deb installed with apt into a throw-away
#                                                     Debian 12 root, run, purged
# install and deb check vardin-cli with its manual page and bash completion, the desktop entry with
# desktop-file-validate and the AppStream metainfo with appstreamcli. Exit code 77 (skipped) only
# where the Debian tools are missing, i.e. not on a Debian-like system, and, for chroot, where the
# root cannot be made (not root, or no network to the apt source).
set -euo pipefail

mode=$1 tool=$2 build=$3 config=${4:-Release} source=${5:-}
icon_sizes=(16 32 48 64 128 256)

# shellcheck source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh" package

skip() {
  echo "SKIP: $*"
  exit 77
}

need() {
  for t in "$@"; do
    command -v "$t" >/dev/null \
      || skip "$t is not installed (Debian packages dpkg-dev, desktop-file-utils, file, appstream, lintian, man-db, debootstrap)"
  done
}

# make_deb DIR [ENV...]: cpack the .deb of $build into DIR (in the environment ENV, without
# SOURCE_DATE_EPOCH unless given) and set $deb to it.
make_deb() {
  local out=$1 debs
  shift
  (cd "$work" && env -u SOURCE_DATE_EPOCH "$@" "$tool" -G DEB -C "$config" --config "$build/CPackConfig.cmake" -B "$out") \
    >"$out.log" 2>&1 || { cat "$out.log"; echo "FAIL: cpack"; exit 1; }
  debs=("$out"/vardin_*.deb)
  [ -f "${debs[0]}" ] || { cat "$out.log"; echo "FAIL: cpack made no vardin_*.deb"; exit 1; }
  deb=${debs[0]}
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

# The "URI SUITE" of each Debian 12 suite (bookworm, -updates, -security) with the main component
# that the machine's apt takes packages from, in one-line and deb822 sources.
apt_sources() {
  python3 - /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources <<'PY'
import re
import sys
wanted = ("bookworm", "bookworm-updates", "bookworm-security")
seen = []
def add(uri, suite, components):
    if suite in wanted and "main" in components and (uri, suite) not in seen:
        seen.append((uri, suite))
for name in sys.argv[1:]:
    try:
        text = open(name, encoding="utf-8").read()
    except OSError:
        continue
    if name.endswith(".sources"):
        for para in re.split(r"\n\s*\n", text):
            fields = {}
            for line in para.splitlines():
                m = re.match(r"([A-Za-z-]+):\s*(.*)", line)
                if m and not line.startswith("#"):
                    fields[m.group(1).lower()] = m.group(2).split()
            if "deb" in fields.get("types", []) and fields.get("enabled", ["yes"]) != ["no"]:
                for uri in fields.get("uris", []):
                    for suite in fields.get("suites", []):
                        add(uri.rstrip("/"), suite, fields.get("components", []))
    else:
        for line in text.splitlines():
            words = re.sub(r"\[[^]]*\]", "", line.split("#")[0]).split()
            if len(words) >= 4 and words[0] == "deb":
                add(words[1].rstrip("/"), words[2], words[3:])
for uri, suite in seen:
    print(uri, suite)
PY
}

# Installs the .deb into a throw-away Debian 12 root (debootstrap minbase from the machine's apt
# source, kept in VARDIN_CHROOT_CACHE, default SOURCE_DIR/build-chroot, between runs), runs both
# programs and the window, purges the package and looks for anything of it left.
chroot_check() {
  need debootstrap chroot python3 mountpoint flock
  [ "$(id -u)" -eq 0 ] || skip "the install test makes a Debian root with debootstrap and chroot: run it as root"
  local sources mirror cache stamp root=$work/root status
  sources=$(apt_sources)
  mirror=$(awk '$2 == "bookworm" { print $1; exit }' <<<"$sources")
  [ -n "$mirror" ] || skip "no apt source for Debian 12 (bookworm, main) in /etc/apt"
  cache=${VARDIN_CHROOT_CACHE:-$1/build-chroot}
  mkdir -p "$cache/archives"
  exec 9>"$cache/lock"
  flock 9
  stamp="bookworm minbase $(tr '\n' ' ' <<<"$sources")"
  if [ "$(cat "$cache/complete" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$cache/root" "$cache/root.new" "$cache/complete"
    echo "making a Debian 12 root from $mirror in $cache/root"
    if ! debootstrap --variant=minbase bookworm "$cache/root.new" "$mirror" >"$work/debootstrap.log" 2>&1; then
      tail -5 "$work/debootstrap.log"
      rm -rf "$cache/root.new"
      skip "the Debian 12 root cannot be made: debootstrap from $mirror failed (no network to the apt source?)"
    fi
    awk '{ print "deb " $1 " " $2 " main" }' <<<"$sources" >"$cache/root.new/etc/apt/sources.list"
    chroot "$cache/root.new" apt-get clean
    if ! chroot "$cache/root.new" apt-get update -qq >"$work/update.log" 2>&1; then
      cat "$work/update.log"
      rm -rf "$cache/root.new"
      skip "the Debian 12 root cannot be made: apt-get update from $mirror failed"
    fi
    mv "$cache/root.new" "$cache/root"
    echo "$stamp" >"$cache/complete"
  fi
  make_deb "$work/out"
  local version name=${deb##*/}
  version=$(dpkg-deb -f "$deb" Version)

  cp -a "$cache/root" "$root"
  find "$cache/archives" -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +
  cp "$deb" "$root/tmp/"
  mount -t proc proc "$root/proc"
  # Never remove the root while /proc is mounted in it.
  trap 'if mountpoint -q "$work/root/proc"; then umount "$work/root/proc" && rm -rf "$work"; else rm -rf "$work"; fi' EXIT
  in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
  }
  fetch_failed() { grep -Eq 'Failed to fetch|Temporary failure resolving|Could not (resolve|connect)|Unable to connect' "$1"; }

  status=0
  in_root apt-get install -y -q "/tmp/$name" >"$work/install.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] && fetch_failed "$work/install.log"; then
    # The kept lists may have gone stale: fetch them again once.
    status=0
    { in_root apt-get update -qq && in_root apt-get install -y -q "/tmp/$name"; } >"$work/install.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] && fetch_failed "$work/install.log"; then
      tail -5 "$work/install.log"
      skip "the dependencies cannot be fetched from $mirror (no network to the apt source?)"
    fi
  fi
  find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$cache/archives" {} +
  if [ "$status" -ne 0 ]; then
    cat "$work/install.log"
    fail "apt-get install ./$name in a Debian 12 root (exit $status)"
    finish
  fi
  ok "apt-get install ./$name in a fresh Debian 12 root ($(grep -Ec '^Setting up ' "$work/install.log") packages set up)"
  rm "$root/tmp/$name"

  local printed
  printed=$(in_root vardin --version 2>&1 | head -n1) || true
  [ "$printed" = "Vardin $version" ] && ok "vardin --version prints Vardin $version" \
    || fail "vardin --version prints '$printed'"
  in_root vardin-cli divider --top 12 --tap 3.3 --series E12 --best 2 --format csv >"$work/cli.csv" 2>&1 \
    && [ "$(wc -l <"$work/cli.csv")" -eq 3 ] && grep -q '^lower_ohm,upper_ohm,' "$work/cli.csv" \
    && ok "vardin-cli divider gives the two best E12 pairs as CSV" \
    || { cat "$work/cli.csv"; fail "vardin-cli divider in the root"; }
  status=0
  in_root env QT_QPA_PLATFORM=offscreen timeout 1 vardin >"$work/window.log" 2>&1 || status=$?
  [ "$status" -eq 124 ] && ok "the window runs offscreen for a second" \
    || { cat "$work/window.log"; fail "the window ended with exit $status within a second"; }

  in_root dpkg-query -L vardin >"$work/files"
  in_root apt-get purge -y -q vardin >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "apt-get purge vardin"; }
  if in_root dpkg-query -W -f='${db:Status-Abbrev}' vardin 2>/dev/null | grep -vq '^[pu]n'; then
    fail "dpkg still knows vardin after the purge"
  fi
  local left=() path
  while IFS= read -r path; do
    # What is there still must have been there before or belong to another package.
    if { [ -e "$root$path" ] || [ -L "$root$path" ]; } && ! [ -e "$cache/root$path" ] \
      && ! in_root dpkg-query -S "$path" >/dev/null 2>&1; then
      left+=("$path")
    fi
  done <"$work/files"
  while IFS= read -r -d '' path; do
    left+=("${path#"$root"}")
  done < <(find "$root" -path "$root/proc" -prune -o -name '*vardin*' -print0)
  [ ${#left[@]} -eq 0 ] && ok "purged: none of its $(wc -l <"$work/files") paths and no file named vardin left" \
    || fail "left after the purge: ${left[*]}"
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
    make_deb "$work/out"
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

    # Every member xz-compressed, as in Debian's own packages.
    members=$(ar t "$deb" | tr '\n' ' ')
    [ "$members" = "debian-binary control.tar.xz data.tar.xz " ] && ok "members: $members" \
      || fail "members are '$members' (expected debian-binary control.tar.xz data.tar.xz)"
    # Directories 0755 and files 0644 or 0755 whatever the umask of the build.
    odd=$(awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/' <<<"$listing")
    [ -z "$odd" ] && ok "directories 0755, files 0644 or 0755" || fail "unusual modes: $odd"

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

    # The description names both programs and what only the command line has.
    description=$(dpkg-deb -f "$deb" Description)
    for word in vardin-cli E6 E24 E48 E192 CSV JSON; do
      grep -qw -- "$word" <<<"$description" || fail "Description does not name $word"
    done
    ok "Description names vardin-cli, E6 to E192, CSV and JSON"

    dpkg-deb -x "$deb" "$work/root"
    check_tree "$work/root/usr"
    grep -q '<binary>vardin-cli</binary>' "$work/root/usr/share/metainfo/org.example.vardin.metainfo.xml" \
      && ok "metainfo provides vardin-cli" || fail "metainfo does not provide vardin-cli"
    zcat "$work/root/usr/share/doc/vardin/changelog.gz" | grep -q 'vardin-cli' \
      && ok "changelog has an entry for vardin-cli" || fail "changelog does not name vardin-cli"
    # The hardening flags are the Release build's.
    hardened=false
    [ "$config" = Release ] && hardened=true
    for program in vardin vardin-cli; do
      $hardened || break
      elf=$work/root/usr/bin/$program
      sections=$(readelf -SW "$elf") dynamic=$(readelf -dW "$elf") segments=$(readelf -lhW "$elf")
      symbols=$(readelf -sW --dyn-syms "$elf")
      if grep -q ' \.comment ' <<<"$sections"; then fail "$program has a .comment section"; fi
      grep -Eq 'FLAGS_1.* NOW' <<<"$dynamic" && grep -q GNU_RELRO <<<"$segments" \
        && grep -Eq 'Type: +DYN' <<<"$segments" && grep -q '__stack_chk_fail' <<<"$symbols" \
        && grep -Eq '__[a-z]+_chk' <<<"$symbols" \
        && ok "$program: PIE, relro, bind-now, stack protector, fortified functions" \
        || fail "$program lacks PIE, relro, bind-now, the stack protector or fortified functions"
    done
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
    # Every tag lintian knows, the pedantic and experimental ones too: none about hardening.
    lintian -EvIL +pedantic "$deb" >"$work/lintian-all.log" 2>&1 || true
    if ! $hardened; then
      echo "note: hardening checked on Release builds only (this one: $config)"
    elif grep -E '^[A-Z]: .*hardening' "$work/lintian-all.log"; then
      fail "lintian -EvIL +pedantic reports hardening tags"
    else
      ok "lintian -EvIL +pedantic: no hardening tag"
    fi
    ;;
  reproducible)
    need dpkg-deb sha256sum tar
    cmake=$6
    cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
    make_deb "$work/a" TZ=UTC
    first=$deb
    # A copy of the checkout with the files' times of now, configured and built in another folder
    # under umask 0002 and a time zone 13 h 45 min east of UTC.
    mkdir "$work/src"
    tar -C "$source" --exclude='./build*' --exclude=./.git --exclude=./out --exclude=__pycache__ -cf - . \
      | (umask 0002 && tar -C "$work/src" --no-same-permissions --touch -xf -)
    (
      umask 0002
      export TZ=VDN-13:45
      env -u SOURCE_DATE_EPOCH "$cmake" -S "$work/src" -B "$work/b" -G "$(cache_value CMAKE_GENERATOR)" \
        -DCMAKE_BUILD_TYPE="$config" -DCMAKE_CXX_COMPILER="$(cache_value CMAKE_CXX_COMPILER)" \
        -DVARDIN_EXTENDED="$(cache_value VARDIN_EXTENDED)" -DVARDIN_WERROR="$(cache_value VARDIN_WERROR)" \
        -DVARDIN_TESTS=OFF -DVARDIN_BENCH=OFF &&
        env -u SOURCE_DATE_EPOCH "$cmake" --build "$work/b" --config "$config" -j"${VARDIN_JOBS:-$(nproc)}"
    ) >"$work/b.log" 2>&1 || { tail -40 "$work/b.log"; echo "FAIL: the second build"; exit 1; }
    build=$work/b
    (umask 0002 && make_deb "$work/c" TZ=VDN-13:45)
    second=("$work"/c/vardin_*.deb)
    sums=$(sha256sum "$first" "${second[0]}" | cut -d' ' -f1 | sort -u)
    if [ "$(wc -l <<<"$sums")" -eq 1 ]; then
      ok "two builds, umask 0022 and 0002, UTC and UTC+13:45, in two folders: one sha256 $sums"
    else
      diff <(dpkg-deb -c "$first") <(dpkg-deb -c "${second[0]}") || true
      dpkg-deb -x "$first" "$work/x1" && dpkg-deb -x "${second[0]}" "$work/x2" && diff -r "$work/x1" "$work/x2" || true
      diff <(dpkg-deb -I "$first") <(dpkg-deb -I "${second[0]}") || true
      fail "the two builds give different packages"
    fi
    ;;
  chroot)
    chroot_check "$source"
    ;;
  *)
    echo "usage: $0 install|deb TOOL BUILD_DIR [CONFIG]" >&2
    exit 2
    ;;
esac

finish
