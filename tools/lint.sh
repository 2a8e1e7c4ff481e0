#!/usr/bin/env bash
# Checks that every source file is formatted as .clang-format says (make format
# fixes that), then runs clang-tidy, with the checks of tools/clang-tidy.yaml,
# over every source file of the project in the build tree's
# compile_commands.json (the project's own headers are checked through them).
# Fails on any finding.
# Usage: tools/lint.sh [BUILD_DIR]   (configure the build first: make configure)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
db=$build/compile_commands.json
[[ -f "$db" ]] || { echo "lint: $db is missing: configure the build first (make configure)" >&2; exit 1; }
for tool in clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null || { echo "lint: $tool is missing (apt-get install clang-tidy)" >&2; exit 1; }
done

command -v clang-format >/dev/null || { echo "lint: clang-format is missing (apt-get install clang-format)" >&2; exit 1; }
if ! bash tools/format.sh --check; then
  echo "lint: files differ from .clang-format (run make format)" >&2
  exit 1
fi

jobs=$(nproc 2>/dev/null || echo 2)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Only the project's own files; run-clang-tidy takes a regular expression.
status=0
run-clang-tidy -quiet -j "$jobs" -p "$build" -config "$(cat tools/clang-tidy.yaml)" -extra-arg=-w \
  "$PWD/(src|tests|bench|tools)/" >"$log" 2>&1 || status=$?

# A header's finding is reported once for every file that includes it.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*:[0-9]+:[0-9]+: (warning|error):' |
  sed "s|^$PWD/||" | sort -u || true)
if [[ $status -ne 0 || -n "$findings" ]]; then
  if [[ -n "$findings" ]]; then
    echo "$findings"
    echo "lint: $(echo "$findings" | wc -l) finding(s)"
  else
    cat "$log"
    echo "lint: clang-tidy failed"
  fi
  exit 1
fi
echo "lint: no findings"
