#!/usr/bin/env bash
# Renders the PNG icons from the SVG drawings: the program's icon (installed
# in the icon theme and built into the program for its window) and the icon
# of its file type, application/x-pelastrum. The PNGs are committed, so
# building and packaging need no SVG renderer; run this after editing an SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "render-icon: install librsvg2-bin" >&2; exit 1; }
for name in org.pelastrum.pelastrum application-x-pelastrum; do
  for size in 16 32 48 64 128; do
    rsvg-convert -w "$size" -h "$size" "data/icons/$name.svg" -o "data/icons/$name-$size.png"
    echo "wrote data/icons/$name-$size.png"
  done
done
