#!/usr/bin/env bash
# Plays the game from its start-up scene: in a window when there is a display, otherwise (or
# when the window cannot open) the bot plays it headless at wall-clock speed, through the
# consent, the menus and three missions, so the run can be watched in its transcript.
set -uo pipefail
build_dir=${1:-build}
headless() {
  echo "$1: the bot plays the game headless instead."
  exec "$build_dir/deadeye" run --scene Startup --bot --missions 3 --seed 1 --realtime
}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  headless "No display found"
fi
"$build_dir/deadeye" play --scene Startup
status=$?
# 3: no window or no OpenGL 3.3 on this display.
if [ "$status" -eq 3 ]; then
  headless "The window could not open"
fi
exit "$status"
