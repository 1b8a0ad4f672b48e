#!/usr/bin/env bash
# Plays the game: the sandbox in a window when there is a display, otherwise (or when the
# window cannot open) the sandbox headless for a few seconds of real time.
set -uo pipefail
build_dir=${1:-build}
headless() {
  echo "$1: running the sandbox headless for 5 seconds instead."
  exec "$build_dir/deadeye" run --scene Sandbox --seconds 5 --realtime
}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  headless "No display found"
fi
"$build_dir/deadeye" play
status=$?
# 3: no window or no OpenGL 3.3 on this display.
if [ "$status" -eq 3 ]; then
  headless "The window could not open"
fi
exit "$status"
