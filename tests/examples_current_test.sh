#!/usr/bin/env bash
# The committed example universes are exactly what the generator writes now:
# writes them into a scratch folder and compares byte for byte, both ways.
# After changing a universe, rebuild the files with the update-examples target.
set -euo pipefail
generator=$1
committed=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$generator" "$scratch" >/dev/null
if diff -r "$scratch" "$committed" >"$scratch.diff" 2>&1; then
  echo "examples/ matches what pelastrum-examples writes"
  rm -f "$scratch.diff"
  exit 0
fi
head -n 40 "$scratch.diff"
rm -f "$scratch.diff"
echo "examples/ differs from what pelastrum-examples writes: build the update-examples target"
exit 1
