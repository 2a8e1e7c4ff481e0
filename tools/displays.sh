# Sourced by the test runners: X servers of their own under Xvfb, one per
# GUI test program that may run at the same time (keyboard focus and the
# pointer are per display, so two GUI tests never share one).
#
#   start_displays COUNT   starts COUNT servers on free display numbers and
#                          puts their numbers (without the colon) in the
#                          array test_displays; they are stopped when the
#                          shell exits
#   resource_spec FILE     writes a CTest resource file that offers
#                          each display as one "display" resource, named d<N>
#                          (tests/gui/guiTestMain.cpp reads it back)

test_displays=()
test_display_pids=()

stop_displays() {
  if [[ ${#test_display_pids[@]} -gt 0 ]]; then
    kill "${test_display_pids[@]}" 2>/dev/null || true
    wait "${test_display_pids[@]}" 2>/dev/null || true
  fi
  test_display_pids=()
}

start_displays() {
  local count=$1 k t number
  trap stop_displays EXIT
  for ((k = 0; k < count; ++k)); do
    number=$(mktemp)
    # -displayfd: the server takes the first free number and writes it to
    # fd 3 once it accepts connections.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" 2>/dev/null &
    test_display_pids+=($!)
    for ((t = 0; t < 300; ++t)); do
      [[ -s $number ]] && break
      sleep 0.1
    done
    if [[ ! -s $number ]]; then
      rm -f "$number"
      echo "displays: Xvfb did not start within 30 s" >&2
      return 1
    fi
    test_displays+=("$(tr -dc '0-9' <"$number")")
    rm -f "$number"
  done
}

resource_spec() {
  local file=$1 d sep=""
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": ['
    for d in "${test_displays[@]}"; do
      printf '%s{"id": "d%s", "slots": 1}' "$sep" "$d"
      sep=", "
    done
    printf ']}]}\n'
  } >"$file"
}
