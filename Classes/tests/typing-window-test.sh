#!/usr/bin/env bash
# Typing as a person does, seen as the display shows it: the player in a window on a display of the test's own (Xvfb),
# xdotool's keyboard typing into the on-screen keyboard's field, and the X server's picture of the window (read from
# outside the player) as the eye. On the sign-up screen the strip's caret blinks, the typed name shows in the keyboard's strip and in the field
# while the keyboard is up, a name typed past the field's twelve characters shows its first twelve in both, the
# excess never appearing, and a click on the strip's Done ends the edit; then, on a ready account, a play takes the game to the chat's field and the friend search's
# field and waits there while the person types, and each picture shows the typed text in the strip and the field;
# last, the terms page opens in the web view popup, the picture shows its text on its paper, the wheel scrolls it, and a
# click on its "閉じる" link, found by its colour in the picture, closes it. MORVA_TYPING_PICTURES
# names a folder that keeps the pictures and the console, to look at.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; diff_tool="$4"; picture_tool="$5"; play="$6"
. "$(dirname "$0")/sample-game.sh"
. "$(dirname "$0")/../../scripts/xvfb-display.sh"
xvfb_pid=""
player_pid=""
finish() {
    local status=$?
    [[ -z "${MORVA_TYPING_PICTURES:-}" ]] || cp "$work/run.txt" "$work/server.txt" "$MORVA_TYPING_PICTURES/" 2>/dev/null || true
    [[ -n "$player_pid" ]] && { kill -TERM "$player_pid" 2>/dev/null || true; wait "$player_pid" 2>/dev/null || true; }
    [[ -n "$xvfb_pid" ]] && { kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
    stop "$status"
}
trap finish EXIT
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb and xdotool"; exit 1; }
generate_game_sample "$generator"
# The second run's device is new too: a copy of the bundle before the first launch writes into it.
cp -R "$work/bundle" "$work/ready-bundle"

# A display of the test's own (scripts/xvfb-display.sh).
start_xvfb "$work" || { echo "Xvfb gave no display"; exit 1; }
export ALSOFT_DRIVERS=null
fonts="$work/system-fonts"
mkdir -p "$fonts"
ln -sf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$fonts/HiraginoKakuGothicW3.ttf"

lines() { tail -30 "$work/run.txt"; }
wait_for() {
    local pattern="$1" seconds="$2" times="${3:-1}"
    for _ in $(seq 1 $((seconds * 5))); do
        [[ "$(grep -cE "$pattern" "$work/run.txt" || true)" -ge "$times" ]] && return 0
        kill -0 "$player_pid" 2>/dev/null || { echo "the player ended while waiting for $pattern"; lines; exit 1; }
        sleep 0.2
    done
    echo "no \"$pattern\" within $seconds s"
    lines
    exit 1
}
click_until() {
    local x="$1" y="$2" pattern="$3" times="${4:-1}"
    for _ in $(seq 1 8); do
        xdotool mousemove --window "$window" "$x" "$y" click 1
        for _ in $(seq 1 15); do
            [[ "$(grep -cE "$pattern" "$work/run.txt" || true)" -ge "$times" ]] && return 0
            sleep 0.2
        done
    done
    echo "clicks at $x,$y did not bring \"$pattern\""
    lines
    exit 1
}
find_window() {
    timeout 60 xdotool search --sync --onlyvisible --name "$1" >/dev/null ||
        { echo "no window named $1" >&2; lines >&2; exit 1; }
    sleep 1
    xdotool search --onlyvisible --name "$1" | tail -1
}
# The X server's picture of the window as NAME, a moment after the last key (the typing reaches the next frame), taken
# while the strip's caret is in the off half of its blink, so pictures compare by what is typed alone.
picture() {
    sleep 1
    for _ in $(seq 1 40); do
        "$picture_tool" "$window" "$work/x-$1.png"
        [[ "$("$diff_tool" --dominant blue 100 "$work/x-$1.png" --region $caret_area | cut -d' ' -f1)" == 0 ]] && break
        sleep 0.1
    done
    [[ -z "${MORVA_TYPING_PICTURES:-}" ]] || cp "$work/x-$1.png" "$MORVA_TYPING_PICTURES/"
    echo "$work/x-$1.png"
}
# Pixels of exactly one colour in a region of a picture.
count() { "$diff_tool" --count "$1" "$2" --region $3 | cut -d' ' -f1; }
# Pixels of a region that differ strongly (beyond 60 in a channel) between two pictures: what typing drew there.
changed() {
    # shellcheck disable=SC2086
    "$diff_tool" "$1" "$2" --tolerance 60 --max-differing 1 --region $3 | grep -oE '[0-9]+ of [0-9]+ pixels' |
        cut -d' ' -f1
}
expect_drawn() {
    local empty="$1" typed="$2" region="$3" what="$4" least="$5" n
    n="$(changed "$empty" "$typed" "$region")"
    [[ "$n" -ge "$least" ]] || { echo "$what: $n pixels drawn at $region, not $least ($empty, $typed)"; exit 1; }
}
expect_same() {
    local a="$1" b="$2" region="$3" what="$4"
    # shellcheck disable=SC2086
    "$diff_tool" "$a" "$b" --tolerance 8 --max-differing 0 --region $region >"$work/diff.txt" ||
        { echo "$what:"; cat "$work/diff.txt"; exit 1; }
}
# The strip's own grey (#d1d5db, as the GUI texture's tint at twice its half grey shows it), below its buttons.
toolbar=d2d6dc
bar="820 412 140 10"
# Where the keyboard's strip shows the text at 960x640: the field of the single-line strip (48 points over the
# keyboard's 216) or the multi-line view (100 points over it) begins at the left and ends 154 points before the right.
strip="8 326 790 96"
# Where the caret can stand: the strip's field, whose text and placeholder have no strong blue.
caret_area="$strip"

# --- The sign-up, by hand ---------------------------------------------------------------------------------------
start_sample_server "$server" --account new --log-requests
MORVA_USER_DEFAULTS="$work/signup.prefs" MORVA_KEY_STORE="$work/signup.keys" \
    "$player" --window --size 960x640 --data "$work/bundle" --level 0 --system-fonts "$fonts" \
    --capture-dir "$work/frames" --log "$work/engine.log" >"$work/run.txt" 2>&1 &
player_pid=$!
window="$(find_window '^Vantor Sample$')"
wait_for '^screen: Title$' 120
wait_for '/player_authentication/login -> 200' 60
click_until 480 440 '^screen: UserPolicyPopup$'
click_until 630 440 '^screen: Title$' 2
click_until 480 440 '/init/index -> 200'
sleep 1
xdotool mousemove --window "$window" 360 405 click 1
sleep 0.5
click_until 480 470 '/playerWarning/accept -> 200'
click_until 620 450 '/link_with_game_center -> 200'
click_until 480 450 '^screen: Signup$'
sleep 2
before="$(picture before)"
[[ "$(count "$toolbar" "$before" "$bar")" == 0 ]] || { echo "a strip shows before the field is touched"; exit 1; }
# The field touched: the keyboard comes up with its strip; what is typed shows in both as it is typed.
xdotool mousemove --window "$window" 630 260 click 1
empty="$(picture empty)"
[[ "$(count "$toolbar" "$empty" "$bar")" -ge 1000 ]] || { echo "no strip with the keyboard up ($empty)"; exit 1; }
# Its caret blinks while nothing is typed: pictures a fifth of a second apart find it shown in some and gone in others
# (its blue, which nothing else in the field has), within six seconds however slowly a loaded machine draws.
shown=0
gone=0
for i in $(seq 1 30); do
    [[ "$shown" -ge 1 && "$gone" -ge 1 ]] && break
    "$picture_tool" "$window" "$work/x-caret-$i.png"
    n="$("$diff_tool" --dominant blue 100 "$work/x-caret-$i.png" --region $caret_area | cut -d' ' -f1)"
    if [[ "$n" -ge 20 ]]; then shown=$((shown + 1)); elif [[ "$n" == 0 ]]; then gone=$((gone + 1)); fi
    sleep 0.2
done
[[ "$shown" -ge 1 && "$gone" -ge 1 ]] ||
    { echo "the caret did not blink: shown in $shown pictures, gone in $gone ($work/x-caret-*.png)"; exit 1; }
xdotool type --window "$window" --delay 40 "Hana"
typed="$(picture typed)"
field="420 240 420 40"
expect_drawn "$empty" "$typed" "$strip" "the strip with Hana typed" 40
expect_drawn "$empty" "$typed" "$field" "the sign-up field with Hana typed" 40
# Twelve characters fill the field; eighteen more are cut as they are typed: the strip and the field show the same
# twelve before and after.
xdotool type --window "$window" --delay 40 "ABCDEFGH"
twelve="$(picture twelve)"
xdotool type --window "$window" --delay 40 "IJKLMNOPQRSTUVWXYZ"
thirty="$(picture thirty)"
expect_same "$twelve" "$thirty" "$strip" "the strip changed as characters past the field's limit were typed"
expect_same "$twelve" "$thirty" "$field" "the field changed as characters past its limit were typed"
expect_drawn "$typed" "$twelve" "$strip" "the strip with the next eight characters" 40
# The strip's Done clicked (the left half of its buttons' 154 points): the strip goes with the keyboard, the click
# reaches nothing of the game below it, and the field keeps the name.
xdotool mousemove --window "$window" 844 372 click 1
wait_for '/player/count_name -> 200' 20
done_picture="$(picture done)"
[[ "$(count "$toolbar" "$done_picture" "$bar")" == 0 ]] || { echo "the strip stays after Done"; exit 1; }
expect_drawn "$before" "$done_picture" "$field" "the sign-up field after Done" 40
kill -TERM "$player_pid" 2>/dev/null || true
wait "$player_pid" 2>/dev/null || true
player_pid=""
kill -TERM "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
server_pid=""

# --- The chat and the friend search, reached by a play, typed by hand --------------------------------------------
# A server state of its own (the first server's database with its journal files gone).
rm -f "$work/state.sqlite" "$work/state.sqlite-wal" "$work/state.sqlite-shm" "$work/state.sqlite-journal"
start_sample_server "$server" --account ready --log-requests
cp "$work/bundle/Data/deployment.json" "$work/ready-bundle/Data/deployment.json"  # this server's address
MORVA_USER_DEFAULTS="$work/ready.prefs" MORVA_KEY_STORE="$work/ready.keys" \
    "$player" --window --size 960x640 --data "$work/ready-bundle" --level 0 --system-fonts "$fonts" --play "$play" \
    --capture-dir "$work/frames" --log "$work/engine.log" >"$work/run.txt" 2>&1 &
player_pid=$!
window="$(find_window '^Vantor Sample$')"
# The console comes in chunks, so the pictures tell when the play has come to a field: the strip shows once the
# play's finger has touched it and the keyboard is up. Each field is typed into while the play waits beside it, and
# Enter (Done) takes the keyboard down.
strip_shown() { [[ "$(count "$toolbar" "$1" "$bar")" -ge 1000 ]]; }
type_and_look() {
    local which="$1" text="$2" field_region="$3" kept="$4" empty seen
    for try in $(seq 1 240); do
        empty="$(picture "field-$which-empty")"
        strip_shown "$empty" && break
        kill -0 "$player_pid" 2>/dev/null || { echo "the player ended before field $which"; lines; exit 1; }
        [[ "$try" == 240 ]] && { echo "no keyboard came up for field $which"; lines; exit 1; }
    done
    xdotool type --window "$window" --delay 40 "$text"
    seen="$(picture "field-$which-typed")"
    strip_shown "$seen" || { echo "the keyboard went down as \"$text\" was typed (field $which)"; exit 1; }
    expect_drawn "$empty" "$seen" "$strip" "the strip with \"$text\" typed (field $which)" 30
    expect_drawn "$empty" "$seen" "$field_region" "the field with \"$text\" typed (field $which)" 30
    xdotool key --window "$window" Return
    done_picture="$(picture "field-$which-done")"
    ! strip_shown "$done_picture" || { echo "the strip stays after Done (field $which)"; exit 1; }
    # The chat sends its line on Done and empties its field; the search keeps what it is to look for.
    if [[ "$kept" == kept ]]; then
        expect_drawn "$empty" "$done_picture" "$field_region" "the field keeps \"$text\" after Done (field $which)" 30
    else
        expect_same "$empty" "$done_picture" "$field_region" "the chat's field is not empty after its line was sent"
    fi
}
type_and_look 1 "Hello Mira" "30 570 780 40" sent
type_and_look 2 "12345678" "160 164 340 30" kept
# The terms in the web view popup: its paper comes, and its text over it.
for try in $(seq 1 120); do
    terms="$(picture terms)"
    [[ "$(count f8f5ed "$terms" "46 60 860 520")" -ge 300000 ]] && break
    kill -0 "$player_pid" 2>/dev/null || { echo "the player ended before the terms page showed"; lines; exit 1; }
    [[ "$try" == 120 ]] && { echo "the terms page never showed its paper"; lines; exit 1; }
done
sleep 1
terms="$(picture terms)"
# The page's paper fills the web view, and its text covers part of it: a blank page would be paper alone.
paper="$(count f8f5ed "$terms" "46 60 860 520")"  # the page's #f7f4ec as shown
[[ "$paper" -ge 300000 && "$paper" -le $((860 * 520 - 5000)) ]] ||
    { echo "the terms page shows $paper pixels of its paper and $((860 * 520 - paper)) of text ($terms)"; exit 1; }
# The wheel over the page scrolls it (its later articles come into view), and the game below sees no drag.
xdotool mousemove --window "$window" 480 320 click --repeat 3 --delay 100 5
scrolled="$(picture terms-scrolled)"
expect_drawn "$terms" "$scrolled" "46 60 860 520" "the terms page after three notches of the wheel" 3000
[[ "$(count f8f5ed "$scrolled" "46 60 860 520")" -ge 300000 ]] || { echo "the scrolled page lost its paper"; exit 1; }
# The page's "閉じる" at its end, clicked where the X server's picture shows it (the link's blue), closes the popup
# as the page's bridge tells the game: the paper goes.
xdotool mousemove --window "$window" 480 320 click --repeat 40 --delay 30 5
sleep 1
at_end="$(picture terms-end)"
# The link's band: the 8-pixel rows of the page holding the most strongly blue pixels (its text and underline).
blue() { "$diff_tool" --dominant blue 150 "$at_end" --region $1 | cut -d' ' -f1; }
best_y=-1
best_n=0
for y in $(seq 60 8 572); do
    n="$(blue "46 $y 860 8")"
    [[ "$n" -gt "$best_n" ]] && { best_n="$n"; best_y="$y"; }
done
[[ "$best_n" -ge 20 ]] || { echo "no link shows at the end of the terms page ($at_end)"; exit 1; }
first_x=-1
best_x=-1
for x in $(seq 46 8 898); do
    n="$(blue "$x $best_y 8 8")"
    [[ "$n" -gt 0 ]] && { [[ "$best_x" -lt 0 ]] && first_x="$x"; best_x="$x"; }
done
link_x=$(((first_x + best_x) / 2 + 4))
link_y=$((best_y + 4))
xdotool mousemove --window "$window" "$link_x" "$link_y" click 1
for try in $(seq 1 40); do
    closed="$(picture terms-closed)"
    [[ "$(count f8f5ed "$closed" "46 60 860 520")" -lt 1000 ]] && break
    [[ "$try" == 40 ]] && { echo "a click on the link at $link_x,$link_y did not close the page ($closed)"; exit 1; }
done
