#!/usr/bin/env bash
# The desktop player's frame time on the busiest level at 1280 x 720, under Xvfb with Mesa's
# software renderer (llvmpipe): median simulation, drawing and presenting times of 900 frames
# run as fast as the machine allows. Fails when the median frame takes 16 ms or more.
#   bench/player/frame_time.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$root/tests/player/run-with-display.sh" "$build/app/pvgame" --scene PV_GamePlay --script "$here/busiest_level.scn" \
  --fast --frames 900 --width 1280 --height 720 --user-dir "$scratch/user" --timings "$scratch/timings.json"
cat "$scratch/timings.json"
python3 - "$scratch/timings.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["median_ms"]
print(f"median frame {m['frame']:.2f} ms: simulation {m['simulation']:.2f}, rendering {m['rendering']:.2f}, presenting {m['presenting']:.2f}")
sys.exit(0 if m["frame"] < 16 else 1)
PY
