#!/usr/bin/env bash
# Takes the README's screenshot: starts the program under its own Xvfb
# server, presses R (Run), lets the clock run so that trails build up, and
# captures the main window with ImageMagick's import.
# Usage: tools/screenshot.sh [BUILD_DIR] [OUTPUT_PNG] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/screenshot.png}
seconds=${3:-20}
program=$build/pelastrum
[[ -x "$program" ]] || { echo "screenshot: $program is missing: build first (make build)" >&2; exit 1; }

if ! command -v import >/dev/null; then
  echo "screenshot: installing imagemagick for its import command"
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends imagemagick
fi
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (make deps)" >&2; exit 1; }
done

mkdir -p "$(dirname "$out")"
# Runs inside the Xvfb server: $1 program, $2 output, $3 seconds.
# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  "$1" &
  pid=$!
  trap "kill $pid 2>/dev/null" EXIT
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Pelastrum$" | head -n 1)
  [[ -n "$window" ]] || { echo "screenshot: the main window did not appear" >&2; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" r
  sleep "$3"
  import -window "$window" "$2"
' screenshot "$program" "$out" "$seconds"
echo "screenshot: wrote $out"
