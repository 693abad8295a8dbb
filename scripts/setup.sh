#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, testing and benchmarking Vardin need
# (only those missing), with sudo when not root.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev
  fonts-dejavu-core fonts-liberation
  xvfb xauth xdotool xclip x11-utils openbox python3 python3-xlib
  at-spi2-core python3-pyatspi dbus-daemon
  clang libclang-rt-14-dev clang-format-14 clang-tidy-14 valgrind
  dpkg-dev file desktop-file-utils lintian appstream man-db gzip xz-utils binutils debootstrap
  weston xwayland qt6-wayland wmctrl
  libcli11-dev
  libmpfr-dev libgmp-dev googletest qemu-user
  g++-aarch64-linux-gnu g++-s390x-linux-gnu g++-powerpc64le-linux-gnu g++-i686-linux-gnu
  g++-mingw-w64-x86-64-posix wine wine64
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The target libraries of the cross builds (scripts/cross.sh), unpacked into build-sysroot/<arch>/
# (apt-get download + dpkg-deb -x with apt state of its own: the host's packages and
# architectures stay as they are): MPFR, GMP and CLI11 for each, Google Benchmark for AArch64
# (scripts/cross.sh aarch64 --bench). The Windows build has the x87 backend and needs CLI11 only.
sysroots="$(cd "$(dirname "$0")/.." && pwd)/build-sysroot"
declare -A target_packages=(
  [arm64]="libmpfr6 libmpfr-dev libgmp10 libgmp-dev libbenchmark1debian libbenchmark-dev"
  [s390x]="libmpfr6 libmpfr-dev libgmp10 libgmp-dev"
  [ppc64el]="libmpfr6 libmpfr-dev libgmp10 libgmp-dev"
  [i386]="libmpfr6 libmpfr-dev libgmp10 libgmp-dev"
  [windows]=""
)
every_target="libcli11-dev"  # Architecture: all
wanted="$(for a in "${!target_packages[@]}"; do echo "$a: ${target_packages[$a]} $every_target"; done | sort)"
if [ "$(cat "$sysroots/.complete" 2>/dev/null)" != "$wanted" ]; then
  rm -rf "$sysroots"
  state="$sysroots/.apt"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/debs/all"
  apt_opts=(-qq -o APT::Architecture=amd64 -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache"
            -o Dir::State::status=/dev/null -o APT::Sandbox::User=root)
  for a in amd64 "${!target_packages[@]}"; do
    [ "$a" = windows ] || apt_opts+=(-o APT::Architectures::="$a")
  done
  apt-get "${apt_opts[@]}" update
  # shellcheck disable=SC2086
  (cd "$state/debs/all" && apt-get "${apt_opts[@]}" download $every_target)
  for a in "${!target_packages[@]}"; do
    qualified=()
    for p in ${target_packages[$a]}; do qualified+=("$p:$a"); done
    mkdir -p "$state/debs/$a"
    [ ${#qualified[@]} -eq 0 ] || (cd "$state/debs/$a" && apt-get "${apt_opts[@]}" download "${qualified[@]}")
    for deb in "$state/debs/$a"/*.deb "$state/debs/all"/*.deb; do
      if [ -e "$deb" ]; then dpkg-deb -x "$deb" "$sysroots/$a"; fi
    done
  done
  rm -rf "$state"
  echo "$wanted" >"$sysroots/.complete"
fi
