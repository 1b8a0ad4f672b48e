#!/usr/bin/env bash
# Plays the game: the first mission in a window when there is a display, otherwise (or when
# the window cannot open) the bot plays it headless at wall-clock speed, so the run can be
# watched in its transcript.
set -uo pipefail
build_dir=${1:-build}
headless() {
  echo "$1: the bot plays mission 0 headless instead."
  exec "$build_dir/deadeye" run --mode 0 --mission 0 --bot --seed 1 --realtime
}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  headless "No display found"
fi
"$build_dir/deadeye" play --mission 0
status=$?
# 3: no window or no OpenGL 3.3 on this display.
if [ "$status" -eq 3 ]; then
  headless "The window could not open"
fi
exit "$status"
