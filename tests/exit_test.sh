#!/usr/bin/env bash
# Starts the program on the current display, waits for its window, presses
# Ctrl+X and checks that the process ends at once with status 0.
set -u
program=$1
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under xvfb-run -a"; exit 1; }

# The program's recent files go to a folder of the test's own.
config=$(mktemp -d)
XDG_CONFIG_HOME=$config "$program" &
pid=$!
trap 'kill -9 $pid 2>/dev/null; rm -rf "$config"' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pelastrum$' | head -n 1)
[ -n "$window" ] || { echo "the main window did not appear"; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" ctrl+x

for _ in $(seq 1 100); do
  if ! kill -0 $pid 2>/dev/null; then
    wait $pid
    status=$?
    trap 'rm -rf "$config"' EXIT
    [ $status -eq 0 ] && { echo "exit status 0"; exit 0; }
    echo "exit status $status"; exit 1
  fi
  sleep 0.1
done
echo "the program did not end after Ctrl+X"
exit 1
