#!/usr/bin/env bash
# Runs every test of a build tree (usage: run-tests.sh BUILD [CTEST ARGS...]).
# GUI tests need a display: two X servers are started (tools/displays.sh) and
# ctest runs tests side by side, each GUI test on a display of its own (the
# CTest resource "display"), the others beside them. Under CI a missing
# display server or test locale is a failure, never a skip.
#   PELASTRUM_TEST_JOBS  tests at a time (default: the cores plus one, since
#                        GUI tests spend much of their time waiting on timers)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
shift || true # what follows the build folder goes to ctest (-E to leave tests out)

if [[ -n "${CI:-}" ]]; then
  export PELASTRUM_REQUIRE_LOCALE=1
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "run-tests: the de_DE.UTF-8 locale is missing (run make deps)" >&2
    exit 1
  fi
  command -v Xvfb >/dev/null || { echo "run-tests: Xvfb is missing" >&2; exit 1; }
fi

if ! command -v Xvfb >/dev/null; then
  echo "run-tests: Xvfb not found; GUI tests will fail without a display" >&2
  exec ctest --test-dir "$build" --output-on-failure "$@"
fi

# shellcheck source=displays.sh
source "$here/displays.sh"
start_displays 2
# Tests that take no display resource and need one (the program started
# whole, the package's test) run alone, on the first.
export DISPLAY=":${test_displays[0]}"
spec=$(mktemp)
resource_spec "$spec"
jobs=${PELASTRUM_TEST_JOBS:-$(($(nproc 2>/dev/null || echo 1) + 1))}
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --resource-spec-file "$spec" "$@" || status=$?
rm -f "$spec"
exit $status
