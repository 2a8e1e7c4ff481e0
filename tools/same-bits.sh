#!/usr/bin/env bash
# The same bits from every build: runs each given pelastrum-batch on the same
# universes with every integrator, on every instruction-set path this
# processor has, and fails unless each run's end state has the same
# fingerprint in all of them (usage: same-bits.sh BATCH [BATCH...]; each
# BATCH a pelastrum-batch built with another compiler or optimisation level).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
examples="$here/../examples"
[[ $# -ge 1 ]] || { echo "usage: same-bits.sh BATCH [BATCH...]" >&2; exit 2; }

paths=(purec sse2)
grep -qw avx /proc/cpuinfo && paths+=(avx)
grep -qw avx512f /proc/cpuinfo && paths+=(avx512)

# universe, steps, integrators: the massless ring around one body, and the
# galaxy, where every body pulls on every other.
runs=("ring-1000.plm 20 classic leapfrog pefrl ias15"
      "galaxy-10000.plm 2 classic leapfrog pefrl")

status=0
for run in "${runs[@]}"; do
  read -r file steps integrators <<<"$run"
  for integrator in $integrators; do
    want=""
    for batch in "$@"; do
      for path in "${paths[@]}"; do
        got=$(PELASTRUM_MATH=$path "$batch" "$examples/$file" --steps "$steps" \
                --integrator "$integrator" --report | sed -n 's/^state fingerprint: \(0x[0-9a-f]*\) (end)$/\1/p')
        if [[ -z "$got" ]]; then
          echo "same-bits: no fingerprint from $batch ($path) on $file, $integrator" >&2
          status=1
        elif [[ -z "$want" ]]; then
          want=$got
        elif [[ "$got" != "$want" ]]; then
          echo "same-bits: $file, $integrator: $got from $batch ($path), $want before" >&2
          status=1
        fi
      done
    done
    printf '%-18s %-9s %s on %d build(s) x %s\n' "$file" "$integrator" "$want" $# "${paths[*]}"
  done
done
exit $status
