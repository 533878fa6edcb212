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
# The server is a local port nobody listens on, refused at once: the sample's own host names no machine, and the
# machine's name server says so in its own time (seconds, or never, on a machine without one).
sed -i 's|"apiHost": "[^"]*"|"apiHost": "https://127.0.0.1:1/"|; s|"assetHost": "[^"]*"|"assetHost": "https://127.0.0.1:1/"|' \
    "$work/bundle/Data/deployment.json"
grep -q '"apiHost": "https://127.0.0.1:1/"' "$work/bundle/Data/deployment.json" ||
    { echo "the sample's deployment settings name no API host"; exit 1; }

# 960 x 640: the touch at (80, 560) from the lower left is pixel (80, 80) of a frame, whose top row comes first.
# The start-up fails once, the title's finger retries 150 frames later (the intro, its movie and the title again),
# and the second failure's "no server" popup stays until the finger gives up 300 frames after it shows; the popup
# fades the screen in as it opens. Each failure comes when the start-up's worker thread has been refused, in the
# world's time, while the stepped clock's frames run as fast as the machine draws them: a busy machine puts the
# popup tens or hundreds of frames later. The tap counts only on the popup settled, SETTLE frames after it showed
# (the frame its finger says so, from the run's own lines), and before the finger gives up; a run whose popup came
# too late (or early enough for the finger to give up before the last picture) is made again with the tap placed
# after this run's popup.
settle=30
white() { "$diff_tool" --count ffffff "$work/frames/frame-$(printf %04d "$1").png" --region "$2" "$3" "$4" "$5" | cut -d' ' -f1; }
tap=400
for attempt in 1 2 3 4 5; do
    rm -rf "$work/frames"
    printf 'frames %d\n%d began 0 80 560\n%d ended 0 80 560\n' $((tap + 40)) "$tap" $((tap + 1)) >"$work/tap.touches"
    status=0
    "$player" --data "$work/bundle" --level 0 --size 960x640 --touches "$work/tap.touches" \
        --capture $((tap - 1)),$((tap + 3)),$((tap + 40)) --capture-dir "$work/frames" --log-summary >"$work/tap.txt" 2>&1 ||
        status=$?
    gave_up=0
    grep -q '^Finger: gives up' "$work/tap.txt" && gave_up=1
    [[ "$status" == 0 || ("$status" == 1 && "$gave_up" == 1) ]] ||
        { echo "the tap run failed (status $status, tap at frame $tap)"; cat "$work/tap.txt"; exit 1; }
    # A run the finger ended early has no summary; one that ran its frames is quiet.
    ((gave_up)) || grep -q "^logged 0 errors, 0 assertions, 0 exceptions" "$work/tap.txt" ||
        { echo "the tap run reported problems:"; grep -v "^frame \|^rigidbody " "$work/tap.txt"; exit 1; }
    # The frames the start-up's failures showed in (a line printed during a frame follows the line of the one before).
    failures="$(awk '/^frame /{frame = $2} /^Finger: the start-up failed/{printf "%d ", frame + 1}' "$work/tap.txt")"
    read -r -a shown <<<"$failures"
    if ((${#shown[@]} >= 2 && shown[1] + settle <= tap && gave_up == 0)); then break; fi
    echo "attempt $attempt: the start-up failed in frames ${failures:-(none)}, the finger$( ((gave_up)) || echo " never") gave up;" \
        "the tap at frame $tap missed the settled popup"
    if ((attempt == 5)); then
        echo "no run had the title's popup settled at the tap"; grep -v "^frame \|^rigidbody " "$work/tap.txt" | tail -20
        exit 1
    fi
    if ((${#shown[@]} >= 2)); then tap=$((shown[1] + settle + 60)); else tap=$((tap + 300)); fi
done

before="$(white $((tap - 1)) 10 10 140 140)"
flash="$(white $((tap + 3)) 10 10 140 140)"
after="$(white $((tap + 40)) 10 10 140 140)"
[[ "$before" == 0 && "$flash" -ge 200 && "$after" == 0 ]] || {
    echo "white pixels around the touch at frame $tap (the popup showed in frame ${shown[1]}):" \
        "$before before (frame $((tap - 1))), $flash three frames after (frame $((tap + 3))), $after later (frame $((tap + 40)))"
    awk -v from=$((tap - 5)) -v to=$((tap + 5)) '/^frame /{frame = $2} frame >= from && frame <= to && !/^rigidbody /' \
        "$work/tap.txt"
    exit 1
}
# Nothing flashes far from the touch.
far="$(white $((tap + 3)) 300 520 200 100)"
[[ "$far" == 0 ]] || { echo "$far white pixels far from the touch (frame $((tap + 3)))"; exit 1; }
