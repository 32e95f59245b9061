#!/usr/bin/env bash
# The pictures of docs/levels.md: every level of the gameplay scene from above (pvgame --overview),
# drawn in a window (under Xvfb with Mesa's software renderer where there is no display).
#   scripts/make_level_pictures.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/docs/levels"
mkdir -p "$out"
levels=$(python3 -c "
import json
scene = json.load(open('$root/scenes/PV_GamePlay.json'))
print(sum(1 for o in scene['objects'] if o.get('parent') is None and o['name'].startswith('Level ')))")
run=()
[ -n "${DISPLAY:-}" ] || run=("$root/tests/player/run-with-display.sh")
for ((level = 0; level < levels; level++)); do
  "${run[@]}" "$build/app/pvgame" --overview "$level" --width 480 --height 360 --screenshot "$out/level-$level.png"
  echo "$out/level-$level.png"
done
