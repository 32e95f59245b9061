#!/usr/bin/env bash
# Runs a command with a virtual X display and Mesa's software OpenGL, and SDL's silent audio
# driver. Exit 77 (CTest: skipped) only where xvfb-run is not installed; scripts/install-deps.sh
# installs it with the rest of the test packages.
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (scripts/install-deps.sh installs xvfb)"
  exit 77
fi
export LIBGL_ALWAYS_SOFTWARE=1
# Under the sanitizers (make sanitize): the display's own libraries (dbus, Mesa's drivers) keep
# memory to the end of the process, which is not ours to free.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
