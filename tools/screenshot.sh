#!/usr/bin/env bash
# Takes the README's screenshots: starts the program under its own Xvfb
# server, presses R (Run), lets the clock run so that trails build up, and
# captures the main window with ImageMagick's import. With the mode "drag",
# it then presses the mouse 100 px right of the view's centre and drags
# upward (a launch), waits for the preview path to grow, and captures the
# window while the button is still held. With the mode "add", it opens
# Universe, Add Object, types a value with a unit into each field, and
# captures the dialog.
# Usage: tools/screenshot.sh [BUILD_DIR] [OUTPUT_PNG] [SECONDS] [run|drag|add]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/screenshot.png}
seconds=${3:-20}
mode=${4:-run}
[[ $mode == run || $mode == drag || $mode == add ]] ||
  { echo "screenshot: mode is run, drag or add, not $mode" >&2; exit 2; }
program=$build/pelastrum
[[ -x "$program" ]] || { echo "screenshot: $program is missing: build first (make build)" >&2; exit 1; }

# Xvfb, xdotool and ImageMagick's import, installed when missing.
bash tools/install-deps.sh screenshot
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done

mkdir -p "$(dirname "$out")"
# Runs inside the Xvfb server: $1 program, $2 output, $3 seconds, $4 mode.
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
  if [[ $4 == drag ]]; then
    # The view fills the window below the menu bar: its centre is half the
    # view down from there. Press 100 px right of it and drag 100 px up, a
    # circular orbit around the planet, in small moves as a hand would.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    top=$((HEIGHT - 450 - 22)) # the status bar is 22 px high
    x=$((300 + 100)) y=$((top + 225))
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    for step in $(seq 1 20); do
      xdotool mousemove --window "$window" "$x" $((y - 5 * step))
      sleep 0.05
    done
    sleep 2
    import -window "$window" "$2"
    xdotool key --window "$window" Escape mouseup 1
  elif [[ $4 == add ]]; then
    # Universe, Add Object with a value and a unit typed in each field, as
    # the dialog takes them; the dialog alone is captured.
    xdotool key --window "$window" p ctrl+a
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^Add Object Dialog$" | head -n 1)
    [[ -n "$dialog" ]] || { echo "screenshot: the Add dialog did not appear" >&2; exit 1; }
    sleep 1
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    # The focus starts on Create Object; Tab goes round to the mass field.
    xdotool key Tab
    for text in "1 Mearth" "6371 km" "1 AU" "0" "0" "29.78 km/s"; do
      xdotool type --delay 20 "$text"
      xdotool key Tab
    done
    sleep 1
    import -window "$dialog" "$2"
    xdotool key Escape
  else
    import -window "$window" "$2"
  fi
' screenshot "$program" "$out" "$seconds" "$mode"
echo "screenshot: wrote $out"
