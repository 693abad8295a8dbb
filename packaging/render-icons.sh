#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the PNG sizes of the application icon from icons/vardin.svg (needs rsvg-convert from
# librsvg2-bin). The PNGs are kept in the tree, so building needs nothing of this.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" vardin.svg -o "hicolor/${size}x${size}/apps/vardin.png"
done
