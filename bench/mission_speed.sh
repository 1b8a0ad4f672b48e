#!/usr/bin/env bash
# Game seconds per wall-clock second of whole headless bot runs of missions 0-2 (start-up,
# scene load, frame loop and exit included), each mission several times: the best and the
# median run. A fresh data folder each run measures a first start (the preference store and
# the save file are created); "used" plays every run in a folder an earlier run has made, as
# on a player's device after the first start.
# Usage: bench/mission_speed.sh [deadeye binary] [runs] [fresh|used]
set -euo pipefail
binary=${1:-build/deadeye}
runs=${2:-9}
folder=${3:-fresh}
[[ $folder == fresh || $folder == used ]] || { echo "folder kind must be fresh or used" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-8s %10s %12s %12s %12s %12s\n' mission "game s" "best ms" "median ms" "best x" "median x"
for mission in 0 1 2; do
  walls=()
  game=""
  for ((run = 0; run < runs; ++run)); do
    data="$work/$mission-$run"
    if [[ $folder == used ]]; then
      data="$work/used-$mission"
      [[ -d $data ]] || { mkdir -p "$data"; "$binary" --data-dir "$data" run --mode 0 --mission "$mission" --bot --seed 1 > /dev/null 2>&1; }
    fi
    mkdir -p "$data"
    start=$(date +%s%N)
    "$binary" --data-dir "$data" run --mode 0 --mission "$mission" --bot --seed 1 > "$work/out" 2>&1
    end=$(date +%s%N)
    walls+=($(( (end - start) / 1000 )))
    # The clock reading of the outcome line: "[   8.12 s] outcome: ..."
    game=$(sed -n 's/^\[ *\([0-9.]*\) s\] outcome:.*/\1/p' "$work/out")
  done
  [[ -n "$game" ]] || { echo "mission $mission did not report an outcome" >&2; cat "$work/out" >&2; exit 1; }
  sorted=($(printf '%s\n' "${walls[@]}" | sort -n))
  best=${sorted[0]}
  median=${sorted[$(( runs / 2 ))]}
  awk -v m="$mission" -v g="$game" -v b="$best" -v md="$median" 'BEGIN {
    printf "%-8s %10.2f %12.1f %12.1f %12.0f %12.0f\n", m, g, b / 1000, md / 1000, g * 1e6 / b, g * 1e6 / md }'
done
