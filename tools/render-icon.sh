#!/usr/bin/env bash
# Renders the 64 px PNG icon from the SVG drawing. The PNG is committed, so
# building and packaging need no SVG renderer; run this after editing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "render-icon: install librsvg2-bin" >&2; exit 1; }
rsvg-convert -w 64 -h 64 data/icons/org.pelastrum.pelastrum.svg -o data/icons/org.pelastrum.pelastrum-64.png
echo "wrote data/icons/org.pelastrum.pelastrum-64.png"
