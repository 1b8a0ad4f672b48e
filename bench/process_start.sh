#!/usr/bin/env bash
# Whole-process start-up of deadeye: the wall time of `deadeye --version` and of a headless bot
# mission, median and fastest over many runs, for one or more builds side by side. The builds'
# runs are interleaved so that the machine's load falls on all of them alike.
# Usage: bench/process_start.sh [-n RUNS] [BUILD_DIR...]   (default: build)
set -euo pipefail
runs=101
if [ "${1:-}" = "-n" ]; then
  runs=$2
  shift 2
fi
[ $# -ge 1 ] || set -- build
for dir in "$@"; do
  [ -x "$dir/deadeye" ] || { echo "no deadeye executable in $dir" >&2; exit 2; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
commands=("--version" "run --mode 0 --mission 0 --bot --seed 1")

# Microseconds since the epoch, without starting a process.
now() { echo "${EPOCHREALTIME/./}"; }

printf '%-50s %-28s %6s %10s %8s\n' command build libs "median ms" "min ms"
for command in "${commands[@]}"; do
  read -r -a arguments <<<"$command"
  for ((i = 0; i < runs; i++)); do
    build=0
    for dir in "$@"; do
      start=$(now)
      "$dir/deadeye" --data-dir "$scratch/data$build" "${arguments[@]}" >/dev/null 2>&1
      echo $(($(now) - start)) >>"$scratch/times$build"
      build=$((build + 1))
    done
  done
  build=0
  for dir in "$@"; do
    libraries=$(ldd "$dir/deadeye" | wc -l)
    sort -n "$scratch/times$build" | awk -v command="deadeye $command" -v build="$dir" -v libraries="$libraries" '
      { times[NR] = $1 }
      END { printf "%-50s %-28s %6d %10.2f %8.2f\n", command, build, libraries, times[int((NR + 1) / 2)] / 1000, times[1] / 1000 }'
    rm "$scratch/times$build"
    build=$((build + 1))
  done
done
