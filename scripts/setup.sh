#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, testing and benchmarking Vardin need
# (only those missing), with sudo when not root.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6-dev
  fonts-dejavu-core fonts-liberation
  xvfb xauth xdotool xclip x11-utils openbox python3 python3-xlib
  at-spi2-core python3-pyatspi dbus-daemon
  clang libclang-rt-14-dev clang-format-14 clang-tidy-14 valgrind
  dpkg-dev file desktop-file-utils lintian appstream man-db gzip xz-utils binutils debootstrap
  weston xwayland qt6-wayland wmctrl
  libcli11-dev
  libmpfr-dev libgmp-dev googletest g++-aarch64-linux-gnu qemu-user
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

# The arm64 libraries of the AArch64 cross build (MPFR, GMP, CLI11, Google Benchmark for
# scripts/aarch64.sh --bench), unpacked into a project folder
# (apt-get download + dpkg-deb -x with apt state of its own: the host's packages and
# architectures stay as they are).
sysroot="$(cd "$(dirname "$0")/.." && pwd)/build-aarch64-sysroot"
arm64=(libmpfr6 libmpfr-dev libgmp10 libgmp-dev libcli11-dev libbenchmark1debian libbenchmark-dev)
if [ "$(cat "$sysroot/.complete" 2>/dev/null)" != "${arm64[*]}" ]; then
  rm -rf "$sysroot"
  state="$sysroot/.apt"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/debs"
  apt_opts=(-qq -o APT::Architecture=arm64 -o APT::Architectures::=arm64 -o Dir::State::Lists="$state/lists"
            -o Dir::Cache="$state/cache" -o Dir::State::status=/dev/null -o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" update
  (cd "$state/debs" && apt-get "${apt_opts[@]}" download "${arm64[@]}")
  for deb in "$state/debs"/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
  rm -rf "$state"
  echo "${arm64[*]}" >"$sysroot/.complete"
fi
