#!/usr/bin/env bash
# The sample arena played by its touch script: the run is quiet; the player walks right and then up; the
# first spider wakes, chases and explodes while the second stays; and on the ES 3 device the laser's line
# and pointer are drawn red on what the gun points at.
set -euo pipefail
generator="$1"; player="$2"; diff_tool="$3"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
trap 'rm -rf "$work"' EXIT
"$generator" --bundle "$work/bundle" --levels 3 --objects 2 --described-levels >/dev/null 2>&1 ||
    { echo "the generator failed"; exit 1; }
touches="$work/bundle/Data/SampleArena.touches"
[[ -f "$touches" ]] || { echo "no touch script beside the arena"; exit 1; }

"$player" --data "$work/bundle" --level SampleArena --touches "$touches" --gfx null --trace-bodies --log-summary >"$work/null.txt" 2>&1 ||
    { echo "the arena run failed"; cat "$work/null.txt"; exit 1; }
grep -qx "logged 0 errors, 0 assertions, 0 exceptions, 0 warnings" "$work/null.txt" ||
    { echo "the arena run reported problems:"; grep -v "^frame \|^rigidbody \|^animator " "$work/null.txt"; exit 1; }
[[ "$(grep -c "^frame " "$work/null.txt")" == 300 ]] || { echo "the touch script's 300 frames did not run"; exit 1; }

# Where the player stands after walking right and then up (frame 72, the finger lifted).
read -r x z < <(awk '/^frame /{f=$2} /^rigidbody Player /{if (f == 72) print $4, $6}' "$work/null.txt")
awk -v x="$x" -v z="$z" 'BEGIN { exit !(x > 1 && x < 3 && z > -3 && z < 0) }' ||
    { echo "the player is at $x $z after walking, expected right of and above its start (0, -7)"; exit 1; }
# Both spiders' bodies exist until the first explodes; the second one stays.
bodies() { awk -v want="$1" '/^frame /{f=$2} /^rigidbody Body /{if (f == want) n++} END {print n + 0}' "$work/null.txt"; }
[[ "$(bodies 100)" == 2 && "$(bodies 250)" == 1 ]] ||
    { echo "spider bodies at frames 100 and 250: $(bodies 100) and $(bodies 250), expected 2 and 1"; exit 1; }

# The laser on the ES 3 device: its line and the pointer where the ray meets the wall.
"$player" --data "$work/bundle" --level SampleArena --touches "$touches" --frames 30 --capture 30 \
    --capture-dir "$work/frames" >"$work/gles3.txt" 2>&1 || { echo "the ES 3 run failed"; cat "$work/gles3.txt"; exit 1; }
red="$("$diff_tool" --dominant red 120 "$work/frames/frame-0030.png" | cut -d' ' -f1)"
[[ "$red" -ge 60 ]] || { echo "the laser drew $red strongly red pixels, expected its line and pointer"; exit 1; }
