#!/usr/bin/env bash
# Plays the game: in a window when there is a display, otherwise a headless demo.
set -euo pipefail
build_dir=${1:-build}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build_dir/deadeye" play
fi
echo "No display found: running the headless demo for a few seconds."
exec "$build_dir/deadeye" run --scene Startup --seconds 5
