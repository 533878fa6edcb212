#!/usr/bin/env bash
# What a person hears in a running game, measured from the player's own mix (--audio-capture: the sum the output
# device would be handed, in step with the stepped clock, so each run hears the same). Two plays of the sample against
# its server on the null device:
#   1. the default play (a new account through the tutorial's battles, stories and draw, then the free game): the home
#      page's music at the default volumes, the longest digital silence of each gacha reveal and each story, and the
#      samples at or past full scale in each quest battle;
#   2. a ready account that opens the options, drags the BGM slider to its left end and goes back home: the home
#      page's music with the slider at 0.
# Prints one line a stretch and a verdict; status 1 when the BGM slider at 0 leaves the music audible (over -60 dBFS),
# a story holds more than 2 s of digital silence, or a battle clips. The gacha reveals are measured and printed, not
# judged: while a reveal waits for its pictures to load, the stepped clock runs on far faster than the wall clock (a
# second of loading is minutes of game time), so their silence here is mostly that wait, not what a person hears.
# Usage: scripts/measure-sound.sh [BUILD_DIR]   (default build; builds nothing: build the player and tools first)
# MORVA_SOUND_KEEP=DIR keeps the captures, their marks and the consoles there.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
tools="$build/tools"
for tool in morva-player morva-sample-data morva-sample-server morva-sound-measure; do
    [[ -x "$tools/$tool" ]] || { echo "measure-sound: $tools/$tool is not built"; exit 2; }
done
. "$here/Classes/tests/sample-game.sh"
generate_game_sample "$tools/morva-sample-data"
cp -R "$work/bundle" "$work/ready-bundle"
keep="${MORVA_SOUND_KEEP:-}"
[[ -z "$keep" ]] || mkdir -p "$keep"
failed=0

# PLAY as NAME into $work/NAME.wav (and .marks), its console in $work/NAME.txt.
capture() {
    local name="$1" bundle="$2" play="$3" status=0
    MORVA_USER_DEFAULTS="$work/$name.prefs" MORVA_KEY_STORE="$work/$name.keys" \
        "$tools/morva-player" --data "$bundle" --level 0 --gfx null --play "$play" --capture-dir "$work/pictures" \
        --log "$work/$name.log" --audio-capture "$work/$name.wav" >"$work/$name.txt" 2>&1 || status=$?
    [[ -z "$keep" ]] || cp "$work/$name.wav" "$work/$name.wav.marks" "$work/$name.txt" "$keep/" 2>/dev/null || true
    [[ "$status" == 0 ]] && grep -qxF 'play: finished' "$work/$name.txt" ||
        { echo "measure-sound: the $name play did not finish (status $status)"; tail -20 "$work/$name.txt"; exit 1; }
}
measure() { "$tools/morva-sound-measure" "$1" --from "$2" --to "$3"; }
field() { sed -n "s/.* $2 \([-0-9.]*\).*/\1/p" <<<"$1"; }
# The stretches of MARKS from each line matching FROM (the latest, when it comes again) to the next line matching TO:
# "start end" a line; one still open at the end runs to the file's end.
stretches() {
    awk -F'\t' -v from="$2" -v to="$3" '
        open && $2 ~ to { print start, $1; open = 0; next }
        $2 ~ from { start = $1; open = 1 }
        END { if (open) print start, 9999999 }' "$1"
}
# When MARKS says a step matching LINE ended (a play's line is said once its step is done), as "start end" for a wait of
# SECONDS.
waited() { awk -F'\t' -v line="$2" -v s="$3" '$2 == line { print $1 - s, $1; exit }' "$1"; }

# --- 1. The default play ---------------------------------------------------------------------------------------
start_sample_server "$tools/morva-sample-server" --account new --coop
capture default "$work/bundle" "$here/tools/sample-data/plays/default.play"
kill -TERM "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
server_pid=""
wav="$work/default.wav"
marks="$wav.marks"
echo "the default play: $("$tools/morva-sound-measure" "$wav")"
# The home page's longest stay.
read -r home_from home_to < <(stretches "$marks" '^screen: MyPage$' '^screen: ' |
    awk '{ if ($2 - $1 > best) { best = $2 - $1; line = $0 } } END { print line }')
home="$(measure "$wav" "$home_from" "$home_to")"
echo "home page, default volumes ($home_from-$home_to s): $home"
n=0
while read -r from to; do
    n=$((n + 1))
    line="$(measure "$wav" "$from" "$to")"
    echo "gacha reveal $n ($from-$to s): $line"
done < <(stretches "$marks" '^screen: CharaGachaAnimation$' '^screen: ')
[[ "$n" -gt 0 ]] || { echo "  FAIL: no gacha reveal was marked"; failed=1; }
n=0
while read -r from to; do
    n=$((n + 1))
    line="$(measure "$wav" "$from" "$to")"
    echo "story $n ($from-$to s): $line"
    awk -v s="$(field "$line" silence)" 'BEGIN { exit !(s > 2) }' && { echo "  FAIL: over 2 s of silence"; failed=1; }
done < <(stretches "$marks" '^story: begins$' '^story: ends$')
[[ "$n" -gt 0 ]] || { echo "  FAIL: no story was marked"; failed=1; }
n=0
while read -r from to; do
    n=$((n + 1))
    line="$(measure "$wav" "$from" "$to")"
    echo "quest battle $n ($from-$to s): $line"
    [[ "$(field "$line" clipped)" == 0 ]] || { echo "  FAIL: samples at full scale"; failed=1; }
done < <(stretches "$marks" '^screen: QuestBattle$' '^screen: ')
[[ "$n" -gt 0 ]] || { echo "  FAIL: no quest battle was marked"; failed=1; }

# --- 2. The BGM slider at 0 ------------------------------------------------------------------------------------
rm -f "$work/state.sqlite" "$work/state.sqlite-wal" "$work/state.sqlite-shm" "$work/state.sqlite-journal"
start_sample_server "$tools/morva-sample-server" --account ready
cp "$work/bundle/Data/deployment.json" "$work/ready-bundle/Data/deployment.json"
capture silent-bgm "$work/ready-bundle" "$here/tools/sample-data/plays/sound-bgm-off.play"
wav="$work/silent-bgm.wav"
marks="$wav.marks"
read -r before_from before_to < <(waited "$marks" "play: wait 10 s" 10)
before="$(measure "$wav" "$before_from" "$before_to")"
echo "home page before the slider, default volumes ($before_from-$before_to s): $before"
read -r off_from off_to < <(waited "$marks" "play: wait 12 s" 12)
off="$(measure "$wav" "$off_from" "$off_to")"
echo "home page, BGM slider at 0 ($off_from-$off_to s): $off"
awk -v r="$(field "$off" rms)" 'BEGIN { exit !(r > -60) }' && { echo "  FAIL: the music is still heard"; failed=1; }
[[ "$failed" == 0 ]] && echo "measure-sound: passed" || echo "measure-sound: FAILED"
exit "$failed"
