#!/usr/bin/env bash
# The tap effect in the player (ES 3 frames): the game sample started from its intro, which creates the tap effect,
# runs without a server to the title screen, whose start-up finds no server and offers to retry; a tap in the
# screen's empty upper left flashes white particles around the touch three frames later, which are gone again 40
# frames later, and the run stays quiet.
set -euo pipefail
generator="$1"; player="$2"; diff_tool="$3"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
trap 'rm -rf "$work"' EXIT
# Stores of the test's own: no account or preference of another run changes the way to the home screen.
export MORVA_USER_DEFAULTS="$work/UserDefaults.prefs" MORVA_KEY_STORE="$work/KeyStore.items"
. "$(dirname "${BASH_SOURCE[0]}")/game-sample-copy.sh"
game_sample_into "$generator" "$work"

# 960 x 640: the touch at (80, 560) from the lower left is pixel (80, 80) of a frame, whose top row comes first.
# The title's "no server" popup opens when the start-up's worker thread has been refused, which a busy machine
# delays by frames, and it fades the screen in as it opens: the tap waits 400 frames, so the popup has settled.
printf 'frames 440\n400 began 0 80 560\n401 ended 0 80 560\n' >"$work/tap.touches"
"$player" --data "$work/bundle" --level 0 --size 960x640 --touches "$work/tap.touches" --capture 399,403,440 \
    --capture-dir "$work/frames" --log-summary >"$work/tap.txt" 2>&1 ||
    { echo "the tap run failed"; cat "$work/tap.txt"; exit 1; }
grep -q "^logged 0 errors, 0 assertions, 0 exceptions" "$work/tap.txt" ||
    { echo "the tap run reported problems:"; grep -v "^frame \|^rigidbody " "$work/tap.txt"; exit 1; }
white() { "$diff_tool" --count ffffff "$work/frames/frame-0$1.png" --region "$2" "$3" "$4" "$5" | cut -d' ' -f1; }
before="$(white 399 10 10 140 140)"
flash="$(white 403 10 10 140 140)"
after="$(white 440 10 10 140 140)"
[[ "$before" == 0 && "$flash" -ge 200 && "$after" == 0 ]] ||
    { echo "white pixels around the touch: $before before, $flash three frames after, $after later"; exit 1; }
# Nothing flashes far from the touch.
far="$(white 403 300 520 200 100)"
[[ "$far" == 0 ]] || { echo "$far white pixels far from the touch"; exit 1; }
