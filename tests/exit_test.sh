#!/usr/bin/env bash
# Starts the program on the current display, waits for its window, ends it
# with Ctrl+X, then with SIGTERM and SIGHUP (which end it as Exit does), and
# checks each time that the process ends at once with status 0.
set -u
program=$1
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under xvfb-run -a"; exit 1; }

# The program's recent files and kept session, and the desktop's list of
# recent files, go to folders of the test's own.
config=$(mktemp -d)
state=$(mktemp -d)
data=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; rm -rf "$config" "$state" "$data"' EXIT

# $1: "key" for Ctrl+X, else the name of a signal to send; $2: "run" to
# start the clock first.
ends_with() {
  XDG_CONFIG_HOME=$config XDG_STATE_HOME=$state XDG_DATA_HOME=$data "$program" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid $pid --name '^Pelastrum$' | head -n 1)
  [ -n "$window" ] || { echo "$1: the main window did not appear"; return 1; }
  sleep 0.5
  if [ "${2:-}" = run ]; then
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --window "$window" r
    sleep 1
  fi
  if [ "$1" = key ]; then
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --window "$window" ctrl+x
  else
    kill -s "$1" $pid
  fi
  for _ in $(seq 1 100); do
    if ! kill -0 $pid 2>/dev/null; then
      wait $pid
      status=$?
      pid=
      [ $status -eq 0 ] && { echo "$1: exit status 0"; return 0; }
      echo "$1: exit status $status"; return 1
    fi
    sleep 0.1
  done
  echo "$1: the program did not end"
  return 1
}

ends_with key && ends_with HUP || exit 1
[ ! -e "$state/pelastrum/last-session.plm" ] || { echo "a session was kept with nothing changed"; exit 1; }
ends_with TERM run || exit 1
grep -q "^// Session: time = " "$state/pelastrum/last-session.plm" 2>/dev/null ||
  { echo "TERM: the running session was not kept in $state/pelastrum"; exit 1; }
echo "TERM: the session was kept"
