#!/usr/bin/env bash
# Runs the test programs of a build made with -DPELASTRUM_TSAN=ON (make
# test-tsan) under ThreadSanitizer: the model's, the session's, the view's,
# the application's window-free and the batch tool's tests and the GUI tests,
# in two lanes side by side. Each program runs once (the GUI tests as four
# shards), all of its tests in one process, so that the sanitizer's start-up
# and the toolkit's are paid once.
# Any report fails the program that made it (exit 66), the children it
# starts (pelastrum, pelastrum-batch) included. The only
# reports let through are those in tsan.supp beside this script, each with
# its reason: calls made inside the toolkit's uninstrumented libraries.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-tsan}

# As in run-sanitized-tests.sh: no accessibility bus under Xvfb.
export NO_AT_BRIDGE=1
# All reports of a program are shown before it fails; the suppressed ones are
# counted at the end only with TSAN_OPTIONS=print_suppressions=1.
export TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:suppressions=$here/tsan.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}"

if [[ -n "${CI:-}" ]]; then
  export PELASTRUM_REQUIRE_LOCALE=1
  command -v Xvfb >/dev/null || { echo "run-tsan-tests: Xvfb is missing" >&2; exit 1; }
fi

# Two lanes side by side, each on an X server of its own (tools/displays.sh),
# each running its share of the programs one after the other; the GUI tests
# are split in four shards so that the lanes end close together: the model's,
# the session's, the view's and the application's window-free tests in one
# (about a minute on two cores), the GUI shards and the batch tool's tests in
# the other (a little more). A lane's output is kept and shown when it is
# done, so the two never mix.
# The GUI tests run but the monkey test: its 5,000 random actions take three
# minutes under ThreadSanitizer and start no thread of their own; the threads
# they would reach (the gravity step's helper, the launch preview's worker,
# the toolkit's) are all exercised by the other GUI tests. make test and
# make test-asan still play it.
# shellcheck source=displays.sh
source "$here/displays.sh"
start_displays 2
gui_shards=4

# lane INDEX ITEM...: the items one after the other on display INDEX; an
# item is a test program, or gui:K for shard K of the GUI tests. The names
# of those that failed go to the failures file.
lane() {
  local index=$1 item
  shift
  export DISPLAY=":${test_displays[$index]}"
  for item in "$@"; do
    if [[ $item == gui:* ]]; then
      local shard=${item#gui:}
      echo "run-tsan-tests: gui_tests, shard $((shard + 1)) of $gui_shards"
      GTEST_TOTAL_SHARDS=$gui_shards GTEST_SHARD_INDEX=$shard \
        "$build/tests/gui_tests" --gtest_brief=1 --gtest_filter='-MonkeyTest.*' ||
        echo "gui_tests (shard $((shard + 1)))" >>"$failures"
    else
      echo "run-tsan-tests: $item"
      "$build/tests/$item" --gtest_brief=1 || echo "$item" >>"$failures"
    fi
  done
}

failures=$(mktemp)
logs=("$(mktemp)" "$(mktemp)")
lane 0 model_tests session_tests view_tests app_core_tests >"${logs[0]}" 2>&1 &
first=$!
lane 1 gui:0 gui:1 gui:2 gui:3 batch_tests >"${logs[1]}" 2>&1 &
second=$!
wait "$first" "$second" || true
cat "${logs[@]}"
rm -f "${logs[@]}"

if [[ -s $failures ]]; then
  echo "run-tsan-tests: failed: $(tr '\n' ' ' <"$failures")" >&2
  rm -f "$failures"
  exit 1
fi
rm -f "$failures"
echo "run-tsan-tests: no race reported"
