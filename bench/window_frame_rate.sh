#!/usr/bin/env bash
# Frames per second of the sandbox in a 1280 x 720 window under a virtual X display with
# Mesa's software renderer: unpaced (what the machine can draw) and paced to the
# application's 60 frames per second target.
set -euo pipefail
build_dir=${1:-build}
frames=${FRAMES:-600}
data_dir=$(mktemp -d)
trap 'rm -rf "$data_dir"' EXIT
run() {
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build_dir/deadeye" play --scene Sandbox --frames "$frames" --data-dir "$data_dir" "$@" 2>&1 | grep 'frames per second'
}
echo "unpaced:   $(run --fps -1)"
echo "paced 60:  $(run)"
