#!/usr/bin/env bash
# CI's short play (tools/sample-data/plays/short.play) against the sample server, on the null device and on ES 3 at
# 480x320, each on a device and a server state of its own with the engine's log in a file: the ready account from the
# first launch to the home page, one quest battle from the quest button to its result under auto play. The console
# follows it at the player's level (screens, requests, the battle's start and result), nothing is logged at error
# level before the battle (the battle's own sample enemies still report theirs), every settled screen passes the screen
# check (--strict-screens: nothing cut off, overlapping, blank or unfilled), both runs pass the same screens in the
# same order, the ES 3 run's battle shows the field's textured ground and no released pad at its centre, and its
# settled home page and result agree with the stored pictures (Classes/tests/short-play/) within a per-channel
# tolerance when this machine's Mesa is the one that made them; another Mesa skips that comparison with a message.
# UPDATE_PICTURES=1 stores this run's pictures. A run whose pictures fail a check keeps them, with the ES 3 run's console
# and log, in KEEP_PICTURES (short-play-kept in the test's folder when unset), so a failure seen once can be looked at.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; diff_tool="$4"; plays="$5"; stored="$6"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
pids=()
stop() {
    for pid in "${pids[@]+"${pids[@]}"}"; do kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap stop EXIT
. "$(dirname "${BASH_SOURCE[0]}")/game-sample-copy.sh"
game_sample_into "$generator" "$work"

# The device's system fonts as scripts/run.sh offers them: the Japanese face under the name the engine's table of
# system fonts knows, so the Japanese captions are drawn (and read by the screen check).
fonts="$work/system-fonts"
mkdir -p "$fonts"
if [ -f /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf ]; then
    ln -sf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$fonts/HiraginoKakuGothicW3.ttf"
fi

# One run: its own server (state and deployment settings), device, home and bundle copy; one after the other (the
# sample server's room and chat ports are its own).
play() {
    local gfx="$1" dir="$work/$1"
    mkdir -p "$dir"
    cp -R "$work/bundle" "$dir/bundle"
    "$server" --data "$work/server" --certs "$work/certs" --state "$dir/state.sqlite" --account ready \
        --start-time noon --settings "$dir/bundle/Data/deployment.json" >"$dir/server.txt" 2>&1 &
    local server_pid=$!
    pids=("$server_pid")
    for _ in $(seq 1 300); do
        grep -q ': ready$' "$dir/server.txt" && break
        kill -0 "$server_pid" 2>/dev/null || { echo "the $gfx run's server did not start"; return 1; }
        sleep 0.1
    done
    local status=0
    mkdir -p "$dir/home"
    HOME="$dir/home" MORVA_USER_DEFAULTS="$dir/prefs" MORVA_KEY_STORE="$dir/keys" \
        "$player" --data "$dir/bundle" --level 0 --gfx "$gfx" --size 480x320 --frames 2000000 \
        --play "$plays/short.play" --capture-dir "$dir/pictures" --log "$dir/engine.log" --strict-screens \
        --system-fonts "$fonts" \
        >"$dir/console.txt" 2>&1 ||
        status=$?
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    return "$status"
}
failed=0
play null || failed=1
play gles3 || failed=1
for gfx in null gles3; do
    console="$work/$gfx/console.txt"
    [[ "$failed" == 0 ]] || { echo "== the $gfx run:"; tail -20 "$console"; }
    for line in 'screen: MyPage' 'request: POST /main_quest/play -> 200' 'screen: QuestBattle' \
        'battle: quest stage 1001 starts' 'battle: quest stage 1001 finished: cleared' \
        'request: POST /main_quest/finish -> 200' 'play: capture result' 'play: finished'; do
        grep -qxF "$line" "$console" || { echo "the $gfx run did not say: $line"; tail -20 "$console"; exit 1; }
    done
    # The log, not the console, holds the engine's lines; up to the battle's level none is at error level.
    ! grep -q '^frame ' "$console" || { echo "the $gfx run's frame lines reached the console"; exit 1; }
    before="$(awk '/^screen: QuestBattle$/ {exit} {print}' "$work/$gfx/engine.log")"
    if grep -q '^\[.*\]\[\(Error\|Fatal\|Exception\)\]' <<<"$before"; then
        echo "the $gfx run logged errors before the battle:"; grep '^\[.*\]\[\(Error\|Fatal\|Exception\)\]' <<<"$before"
        exit 1
    fi
done
[[ "$failed" == 0 ]] || exit 1
# The same play on a fresh server state and the stepped clock: both runs go through the same screens and battle in the
# same order (the requests may cross on the network; the screens and the battle's road do not).
road() { grep -E '^(screen|battle|popup): ' "$work/$1/console.txt"; }
diff <(road null) <(road gles3) || { echo "the two runs of the play went different ways"; exit 1; }
grep -q '^play: no picture of result on the null device$' "$work/null/console.txt" ||
    { echo "the null run pictured"; exit 1; }

pictures="$work/gles3/pictures"
kept="${KEEP_PICTURES:-$PWD/short-play-kept}"
keep() {
    rm -rf "$kept" && mkdir -p "$kept" && cp "$pictures"/*.png "$work/gles3/console.txt" "$work/gles3/engine.log" "$kept/"
    echo "the pictures, console and log are kept in $kept"
}
for name in home result; do
    [[ -f "$pictures/$name.png" ]] || { echo "no picture $name"; ls "$pictures"; exit 1; }
    colours="$("$diff_tool" --colours "$pictures/$name.png" | cut -d' ' -f1)"
    [[ "$colours" -ge 16 ]] || { echo "the $name picture is nearly blank ($colours colours)"; exit 1; }
done
# The battle's field is drawn textured, not washed in one colour: the ground between the top bar and the party and
# below the party, clear of the HUD, holds hundreds of shades (a flat ground with its figures holds a few dozen).
[[ -f "$pictures/battle.png" ]] || { echo "no picture battle"; ls "$pictures"; exit 1; }
for region in "40 40 400 70" "180 250 160 70"; do
    colours="$("$diff_tool" --colours "$pictures/battle.png" --region $region | cut -d' ' -f1)"
    [[ "$colours" -ge 400 ]] || { echo "the battle's ground at $region is nearly flat ($colours colours)"; keep; exit 1; }
done
# Under auto play no finger holds the pad: the screen's centre, where the play's taps planted it, shows the field (grass
# or earth, green or red over the other channels) through no pale square (a released pad left there greys it all).
ground=0
for channel in red green; do
    count="$("$diff_tool" --dominant "$channel" 24 "$pictures/battle.png" --region 210 130 60 60 | cut -d' ' -f1)"
    ground=$((ground + count))
done
[[ "$ground" -ge 1800 ]] || {
    echo "the battle's centre is washed over ($ground of 3600 pixels show the field)"; keep; exit 1; }
running="$(grep -m1 '^Version:  ' "$work/gles3/engine.log" | sed 's/^Version:  //')"
if [[ "${UPDATE_PICTURES:-}" == 1 ]]; then
    mkdir -p "$stored"
    cp "$pictures/home.png" "$pictures/result.png" "$stored/"
    echo "$running" >"$stored/mesa"
    exit 0
fi
made_with="$(cat "$stored/mesa")"
if [[ "$made_with" != "$running" ]]; then
    echo "skipped the stored-picture comparison: they were made with '$made_with', this machine runs '$running'"
    exit 0
fi
# The home page's clouds drift, its characters, header buttons and one bar button move, and its stamina clock counts
# down in real time: its wallet (coins, gold, friend points) and its button bar but the moving button are compared;
# the result, pictured a fixed game time after it came in, as a whole.
compare() {
    local name="$1"; shift
    "$diff_tool" "$pictures/$name.png" "$stored/$name.png" --tolerance 16 "$@" && return 0
    echo "the $name picture differs from the stored one (UPDATE_PICTURES=1 remakes them)"
    keep
    exit 1
}
compare home --max-differing 0.01 --region 115 0 220 34
compare home --max-differing 0.01 --region 0 272 345 48
compare home --max-differing 0.01 --region 410 272 70 48
compare result --max-differing 0.02
