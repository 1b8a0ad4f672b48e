#!/usr/bin/env bash
# Game seconds per wall-clock second of a whole campaign played by the bot: the missions of a
# range in one process (run --missions) against the same missions as separate processes, each
# several times on a fresh data folder; best and median wall time.
# Usage: bench/campaign_speed.sh [deadeye binary] [FIRST-LAST] [runs]
set -euo pipefail
binary=${1:-build/deadeye}
range=${2:-0-2}
runs=${3:-9}
first=${range%-*}
last=${range#*-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now_us() { echo $(( $(date +%s%N) / 1000 )); }

# Prints the best and median of the wall times given (microseconds) with the game seconds.
report() {
  local label=$1 game=$2
  shift 2
  local sorted=($(printf '%s\n' "$@" | sort -n))
  awk -v l="$label" -v g="$game" -v b="${sorted[0]}" -v md="${sorted[$(( ${#sorted[@]} / 2 ))]}" 'BEGIN {
    printf "%-22s %10.2f %12.1f %12.1f %12.0f %12.0f\n", l, g, b / 1000, md / 1000, g * 1e6 / b, g * 1e6 / md }'
}

printf '%-22s %10s %12s %12s %12s %12s\n' "missions $range" "game s" "best ms" "median ms" "best x" "median x"
together=() separate=()
game=""
for ((run = 0; run < runs; ++run)); do
  data="$work/together-$run"
  mkdir -p "$data"
  start=$(now_us)
  "$binary" --data-dir "$data" run --mode 0 --missions "$range" --bot --seed 1 > "$work/out" 2>&1 ||
    { echo "the campaign was not won" >&2; cat "$work/out" >&2; exit 1; }
  together+=($(( $(now_us) - start )))
  # The summary's last line: "campaign: 3 of 3 missions won, pay ..., 41.13 s of game clock"
  game=$(sed -n 's/^campaign: .*, \([0-9.]*\) s of game clock$/\1/p' "$work/out")

  data="$work/separate-$run"
  mkdir -p "$data"
  start=$(now_us)
  for ((mission = first; mission <= last; ++mission)); do
    "$binary" --data-dir "$data" run --mode 0 --mission "$mission" --bot --seed 1 > "$work/out" 2>&1 ||
      { echo "mission $mission was not won" >&2; cat "$work/out" >&2; exit 1; }
  done
  separate+=($(( $(now_us) - start )))
done
[[ -n "$game" ]] || { echo "the campaign printed no game time" >&2; exit 1; }
report "one process" "$game" "${together[@]}"
report "separate processes" "$game" "${separate[@]}"
