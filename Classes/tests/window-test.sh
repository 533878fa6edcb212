#!/usr/bin/env bash
# The client in a desktop window, played by hand: a display of the test's own (Xvfb on a free number) and xdotool's
# pointer and keyboard as the person. Without a display the window ends at once with status 1. With one, against a
# sample server making new accounts, the clicks go through the title, the terms, the server's warning and the game
# service's questions to the sign-up screen, whose field takes the typed name (a typo taken back with Backspace) and
# whose button signs the player up under it on the server; in the tutorial's battle that follows, the left button
# holds the pad while the right button holds the attack. The X server's picture of the window (what the display
# shows, read from outside the player) is the headless capture of the same screen, upright, unshifted and unstretched,
# and a click where that picture shows the sign-up button presses it; a resize makes the game's screen the window's
# new size (the X server's picture again the capture); a size below the layouts' smallest is refused; the sound,
# written by OpenAL Soft's wave-file
# output, is not silent; closing the window ends the run with status 0 after the life-cycle events in their order,
# the preferences stored; all of it after the context was taken away as the opening movie played. An ES 2 window shows
# its frames too, also after its context is taken away and after the
# window is destroyed under it; an ES 3 window after its context is taken away.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; close_window="$4"; diff_tool="$5"; picture_tool="$6"; run="$7"
. "$(dirname "$0")/sample-game.sh"
. "$(dirname "$0")/../../scripts/xvfb-display.sh"
xvfb_pid=""
player_pid=""
finish() {
    local status=$?
    [[ -n "$player_pid" ]] && { kill -TERM "$player_pid" 2>/dev/null || true; wait "$player_pid" 2>/dev/null || true; }
    [[ -n "$xvfb_pid" ]] && { kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
    stop "$status"
}
trap finish EXIT
generate_game_sample "$generator"

# No display: a clear message and status 1, at once.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$player" --window --data "$work/bundle" >"$work/nodisplay.txt" 2>&1 || status=$?
[[ "$status" == 1 ]] && grep -q "no display" "$work/nodisplay.txt" ||
    { echo "--window without a display ended with status $status:"; cat "$work/nodisplay.txt"; exit 1; }

# A window smaller than the game's layouts are made for is refused, with the smallest size named.
for size in 10x10 479x320 480x319; do
    status=0
    "$player" --window --size "$size" --data "$work/bundle" >"$work/small.txt" 2>&1 || status=$?
    [[ "$status" == 2 ]] && grep -q "smaller than the game's layouts are made for; the window is at least 480x320" \
        "$work/small.txt" || { echo "--window --size $size ended with status $status:"; cat "$work/small.txt"; exit 1; }
done

# A display of the test's own (scripts/xvfb-display.sh).
start_xvfb "$work" || { echo "Xvfb gave no display"; exit 1; }

start_sample_server "$server" --account new --log-requests
export MORVA_USER_DEFAULTS="$work/UserDefaults.prefs" MORVA_KEY_STORE="$work/KeyStore.items"
# The sound goes into a wave file.
printf 'drivers=wave\n[wave]\nfile=%s\n' "$work/sound.wav" >"$work/alsoft.conf"
export ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave
fonts="$work/system-fonts"
mkdir -p "$fonts"
[[ -f /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf ]] &&
    ln -sf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$fonts/HiraginoKakuGothicW3.ttf"
# The context is taken away as the opening movie plays: everything after it (the title, the sign-up picture beside
# its capture, the battle, the sound) is played on the context made again.
MORVA_WINDOW_LOSE_CONTEXT_AFTER=movie "$player" --window --size 960x640 --data "$work/bundle" --level 0 \
    --system-fonts "$fonts" --capture-dir "$work/frames" --capture-screens --log "$work/engine.log" --log-summary \
    >"$work/run.txt" 2>&1 &
player_pid=$!

lines() { tail -30 "$work/run.txt"; }
# Waits up to SECONDS for the console to show a line matching PATTERN (an extended expression) N times.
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
# Clicks at X Y (window points) until the console has shown PATTERN TIMES times (default once), at most 8 clicks, each
# given 3 s to answer.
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

# The window named NAME once it has settled (the window system may make a window again while its GL set-up picks a
# visual).
find_window() {
    timeout 60 xdotool search --sync --onlyvisible --name "$1" >/dev/null ||
        { echo "no window named $1" >&2; lines >&2; exit 1; }
    sleep 1
    xdotool search --onlyvisible --name "$1" | tail -1
}
window="$(find_window '^Vantor Sample$')"
wait_for '^screen: Title$' 120
grep -q '^screen: OpeningMovie$' "$work/run.txt" || { echo "the title came without the opening movie"; lines; exit 1; }
grep -q "context was lost; a new one shows the game" "$work/engine.log" ||
    { echo "the context lost during the opening movie was not made again"; lines; exit 1; }
# The title takes its first tap once the start-up has registered the device.
wait_for '/player_authentication/login -> 200' 60
click_until 480 440 '^screen: UserPolicyPopup$'
click_until 630 440 '^screen: Title$' 2
click_until 480 440 '/init/index -> 200'
# The server's warning: the agreement ticked once, then OK.
sleep 1
xdotool mousemove --window "$window" 360 405 click 1
sleep 0.5
click_until 480 470 '/playerWarning/accept -> 200'
click_until 620 450 '/link_with_game_center -> 200'
click_until 480 450 '^screen: Signup$'
# What the title played so far (the wave file is made anew when the output device is opened again).
cp "$work/sound.wav" "$work/title-sound.wav"
# The sign-up screen: the window's own picture beside the device's capture of the same frame.
sleep 2
xdotool key --window "$window" F12
wait_for '^screenshot: .*window-001\.png' 10
for _ in $(seq 1 50); do [[ -s "$work/frames/capture-001.png" ]] && break; sleep 0.1; done
"$diff_tool" "$work/frames/window-001.png" "$work/frames/capture-001.png" --tolerance 8 --max-differing 0.001 \
    >"$work/diff.txt" || { echo "the window's picture differs from the capture:"; cat "$work/diff.txt"; exit 1; }
# What the display shows at the window (the X server's picture, no read-back of the player's own) is the capture: a
# picture shown upside down, shifted or stretched differs from it.
"$picture_tool" "$window" "$work/frames/x-001.png"
"$diff_tool" "$work/frames/x-001.png" "$work/frames/capture-001.png" --tolerance 8 --max-differing 0.001 \
    >"$work/diff.txt" || { echo "the X server's picture of the window differs from the capture:"; cat "$work/diff.txt"; exit 1; }
# A settled screen's picture in a window is the X server's too. The player pictures the sign-up screen once nothing
# on it has moved for a second and its requests are answered, and says so; on a loaded machine that comes after the
# pictures above, so its line is waited for, then its file (which appears whole).
wait_for '^screen: [0-9]+-Signup settled$' 60
settled="$work/frames/$(grep -m1 -oE '^screen: [0-9]+-Signup settled$' "$work/run.txt" | cut -d' ' -f2).png"
for _ in $(seq 1 50); do [[ -f "$settled" ]] && break; sleep 0.1; done
[[ -f "$settled" ]] || { echo "the settled sign-up screen was said but not pictured"; ls "$work/frames"; exit 1; }
"$diff_tool" "$settled" "$work/frames/x-001.png" --tolerance 8 --max-differing 0.001 >"$work/diff.txt" ||
    { echo "the settled sign-up screen's picture is not what the X server shows:"; cat "$work/diff.txt"; exit 1; }
# The sign-up button where the display shows it (its green), to be clicked there.
read -r button_x button_y button_w button_h < <("$picture_tool" --find 33994c "$work/frames/x-001.png") ||
    { echo "the X server's picture shows no sign-up button"; exit 1; }

# A wider window: the game's screen follows it (no bars beside the picture), and back. It is moved to the screen's
# corner first, so all of it is on the screen.
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1136 640
wait_for '^window: 1136x640 points$' 20
sleep 2
xdotool key --window "$window" F12
wait_for '^screenshot: .*window-002\.png' 10
size="$(file "$work/frames/window-002.png" | grep -o '[0-9]* x [0-9]*')"
[[ "$size" == "1136 x 640" ]] || { echo "the wider window's picture is $size"; exit 1; }
"$picture_tool" "$window" "$work/frames/x-002.png"
"$diff_tool" "$work/frames/x-002.png" "$work/frames/capture-002.png" --tolerance 8 --max-differing 0.001 \
    >"$work/diff.txt" || { echo "the X server's picture of the wider window differs from the capture:"; cat "$work/diff.txt"; exit 1; }
for edge in "0 0 60 640" "1076 0 60 640"; do
    # shellcheck disable=SC2086
    black="$("$diff_tool" --count 000000 "$work/frames/window-002.png" --region $edge | cut -d' ' -f1)"
    [[ "$black" -lt 30000 ]] || { echo "the wider window shows bars ($black black pixels at $edge)"; exit 1; }
done
xdotool windowsize "$window" 960 640
wait_for '^window: 960x640 points$' 20
sleep 2

# The name typed into the field, a typo taken back; Enter is Done, which has the name counted.
xdotool mousemove --window "$window" 630 260 click 1
sleep 1
xdotool type --window "$window" --delay 40 "Hanax"
xdotool key --window "$window" BackSpace
sleep 0.5
xdotool key --window "$window" Return
wait_for '/player/count_name -> 200' 20
# A click at the button's place in the X server's picture signs up.
click_until $((button_x + button_w / 2)) $((button_y + button_h / 2)) '/player/update_profile -> 200'
name="$(sqlite3 -cmd '.timeout 5000' "$work/state.sqlite" 'SELECT name FROM players' 2>&1 | tail -1 || true)"
[[ "$name" == "Hana" ]] || { echo "the server's player is named \"$name\""; exit 1; }

# The tutorial's battle: the left button holds the pad while the right button puts a second finger on the attack
# button, as two thumbs do; the pointer goes there with Ctrl held, so it leaves the thumb on the pad. The story
# before it goes on with clicks; each try lifts both fingers again.
# The battle's story goes on with clicks; the battle takes touches once the story's curtain is gone.
for _ in $(seq 1 60); do
    grep -qE "the tutorial's battle takes touches, the attack button at [0-9]+,[0-9]+" "$work/run.txt" && break
    kill -0 "$player_pid" 2>/dev/null || { echo "the player ended before the tutorial's battle"; lines; exit 1; }
    xdotool mousemove --window "$window" 480 320 click 1
    sleep 2
done
wait_for "the tutorial's battle takes touches, the attack button at [0-9]+,[0-9]+" 1
at="$(grep -oE 'the attack button at [0-9]+,[0-9]+' "$work/run.txt" | tail -1 | grep -oE '[0-9]+,[0-9]+')"
attack_x="${at%,*}"
attack_y=$((640 - ${at#*,}))  # the game's points count from the bottom
for try in $(seq 1 60); do
    xdotool mousemove --window "$window" 240 420 mousedown 1
    sleep 0.1
    xdotool mousemove --window "$window" 240 360
    sleep 0.1
    xdotool keydown ctrl mousemove --window "$window" "$attack_x" "$attack_y" mousedown 3
    sleep 0.6
    xdotool mouseup 3 mousemove --window "$window" 240 360 keyup ctrl mouseup 1
    grep -q '^Battle: the pad and the attack are held together$' "$work/run.txt" && break
    [[ "$try" == 60 ]] && { echo "the pad and the attack were never held together"; lines; exit 1; }
    xdotool mousemove --window "$window" 480 320 click 1
    sleep 0.5
done

# Closing the window is the system ending the application.
"$close_window" "$window"
status=0
for _ in $(seq 1 150); do
    kill -0 "$player_pid" 2>/dev/null || break
    sleep 0.2
done
wait "$player_pid" || status=$?
player_pid=""
[[ "$status" == 0 ]] || { echo "closing the window ended the run with status $status"; lines; exit 1; }
cycle="$(grep -E '^-> application(WillResignActive|DidEnterBackground|WillTerminate)\(\)$' "$work/engine.log" |
    tail -3 | tr '\n' ' ')"
[[ "$cycle" == "-> applicationWillResignActive() -> applicationDidEnterBackground() -> applicationWillTerminate() " ]] ||
    { echo "the life cycle at the close: $cycle"; exit 1; }
grep -q "^logged 0 errors, 0 assertions, 0 exceptions" "$work/run.txt" ||
    { echo "the window run reported problems:"; lines; engine_log_lines "$work/engine.log"; exit 1; }
# The run's close says how the window's frames went, and where the late frames' time went.
grep -qE '^window: [0-9]+ frames shown, [0-9.]+% on time, the longest gap [0-9]+ ms; input read at most [0-9]+ ms after it arrived$' \
    "$work/run.txt" && grep -qE '^window: [0-9]+ late frames: [0-9]+ ms waiting for the refresh, [0-9]+ ms reading events, [0-9]+ ms of the frames. work, [0-9]+ ms copying, [0-9]+ ms swapping; the longest gap: ([0-9]+, ){4}[0-9]+ ms$' \
    "$work/run.txt" || { echo "the window run's close has no pacing lines:"; lines; exit 1; }
# On Xvfb's software rasteriser the frames reach the window through shared memory, not the socket-bound swap, read
# and shown by the presenting thread (the pictures compared above were shown so).
grep -qE '^window: [1-9][0-9]* frames through shared memory \([1-9][0-9]* of them read and shown on the presenting thread\), [0-9]+ copied and swapped$' "$work/run.txt" ||
    { echo "the window's frames were not shown through shared memory:"; grep '^window: ' "$work/run.txt"; exit 1; }
# The pacing line goes into the summary of the pass that runs this test (scripts/test.sh names the file).
if [ -n "${MORVA_CI_FIGURES:-}" ]; then
    { grep -m1 -E '^window: [0-9]+ frames shown, ' "$work/run.txt" || true; } |
        sed 's/^window: /window test (by hand, 960x640 and resized): /' >>"$MORVA_CI_FIGURES"
fi
[[ -s "$MORVA_USER_DEFAULTS" ]] || { echo "the preferences were not stored"; exit 1; }

# The sound: the title's samples in the wave file are not all zero, in every run (also when the return from the
# browser at the intro lands as the opening movie comes up).
[[ -s "$work/title-sound.wav" ]] || { echo "no sound was written"; exit 1; }
loud="$(tail -c +45 "$work/title-sound.wav" | tr -d '\000' | wc -c)"
[[ "$loud" -gt 10000 ]] ||
    { echo "the window's sound is silent ($loud non-zero bytes of $(wc -c <"$work/title-sound.wav"))"; exit 1; }

# The ES 2 device in a window (no framebuffer blit there: the frame is drawn onto the window as a quad): the engine
# sample's window, its context taken away after 30 frames (a lost context) and then destroyed under the player (a
# lost surface), is made again each time and shows what its capture holds.
"$generator" --bundle "$work/engine" --levels 2 --objects 4 >"$work/engine-gen.txt" 2>&1 ||
    { echo "the engine sample could not be generated"; cat "$work/engine-gen.txt"; exit 1; }
MORVA_WINDOW_LOSE_CONTEXT_AFTER=30 "$player" --window --gfx gles2 --mute --data "$work/engine" \
    --capture-dir "$work/es2" --log "$work/es2.log" --log-summary >"$work/run.txt" 2>&1 &
player_pid=$!
window="$(find_window '^Morva Sample$')"
# The context goes at the 30th frame, which a loaded machine draws seconds later: the window is destroyed once the
# player has said it made a new one, else the run could end before its context was ever taken.
for _ in $(seq 1 300); do
    grep -q "context was lost; a new one shows the game" "$work/es2.log" 2>/dev/null && break
    kill -0 "$player_pid" 2>/dev/null || { echo "the ES 2 run ended before its context was made again"; lines; exit 1; }
    sleep 0.2
done
grep -q "context was lost; a new one shows the game" "$work/es2.log" ||
    { echo "the ES 2 context was not made again within 60 s"; lines; exit 1; }
xdotool windowclose "$window"
sleep 2
window="$(find_window '^Morva Sample$')"
xdotool key --window "$window" F12
wait_for '^screenshot: .*window-001\.png' 20
"$picture_tool" "$window" "$work/es2/x-001.png"
"$close_window" "$window"
wait "$player_pid" || { echo "the ES 2 window run failed"; lines; exit 1; }
player_pid=""
grep -q "^logged 0 errors, 0 assertions, 0 exceptions" "$work/run.txt" || { echo "the ES 2 run reported problems"; lines; engine_log_lines "$work/es2.log"; exit 1; }
grep -q "The desktop window was lost; a new one shows the game" "$work/es2.log" || { echo "the lost window was not made again"; exit 1; }
grep -q "context was lost; a new one shows the game" "$work/es2.log" || { echo "the ES 2 context was not made again"; exit 1; }
"$diff_tool" "$work/es2/window-001.png" "$work/es2/capture-001.png" --tolerance 8 --max-differing 0.001 \
    >"$work/diff.txt" || { echo "the ES 2 window's picture differs from its capture:"; cat "$work/diff.txt"; exit 1; }

# The ES 3 device's context taken away under the engine sample: a new one shows the same picture as its capture, and
# the run ends with status 0. Then a run that keeps its context pictures the engine sample for both to be judged by.
MORVA_WINDOW_LOSE_CONTEXT_AFTER=30 "$player" --window --mute --data "$work/engine" --capture-dir "$work/es3" \
    --log "$work/es3.log" --log-summary >"$work/run.txt" 2>&1 &
player_pid=$!
window="$(find_window '^Morva Sample$')"
for _ in $(seq 1 100); do
    grep -q "context was lost; a new one shows the game" "$work/es3.log" 2>/dev/null && break
    kill -0 "$player_pid" 2>/dev/null || { echo "the ES 3 run ended before its context was made again"; lines; exit 1; }
    sleep 0.2
done
grep -q "context was lost; a new one shows the game" "$work/es3.log" || { echo "the ES 3 context was not made again"; exit 1; }
# A few frames of the new context before the picture.
sleep 1
xdotool key --window "$window" F12
wait_for '^screenshot: .*window-001\.png' 20
"$picture_tool" "$window" "$work/es3/x-001.png"
"$close_window" "$window"
wait "$player_pid" || { echo "the ES 3 run after a lost context failed"; lines; exit 1; }
player_pid=""
grep -q "^logged 0 errors, 0 assertions, 0 exceptions" "$work/run.txt" || { echo "the ES 3 run reported problems"; lines; engine_log_lines "$work/es3.log"; exit 1; }
"$diff_tool" "$work/es3/window-001.png" "$work/es3/capture-001.png" --tolerance 8 --max-differing 0.001 \
    >"$work/diff.txt" || { echo "the ES 3 window's picture after a lost context differs from its capture:"; cat "$work/diff.txt"; exit 1; }
"$player" --window --mute --data "$work/engine" --capture-dir "$work/kept" --log "$work/kept.log" >"$work/run.txt" 2>&1 &
player_pid=$!
window="$(find_window '^Morva Sample$')"
xdotool key --window "$window" F12
wait_for '^screenshot: .*window-001\.png' 20
"$close_window" "$window"
wait "$player_pid" || { echo "the engine sample's window run failed"; lines; exit 1; }
player_pid=""
# What stands still in the engine sample (the sky with its texts, the lit floor with the panel and the button) is the
# same after a lost context as in the run that kept its context: textures, meshes, shaders and glyphs were all made
# again.
# The X server's picture, taken a moment after the capture, shows the same still parts upright: the ES 2 device's
# quad and the ES 3 device's copy both keep the rows' order.
for api in es2 es3; do
    for region in "0 0 960 150" "0 420 960 220"; do
        # shellcheck disable=SC2086
        "$diff_tool" "$work/kept/capture-001.png" "$work/$api/capture-001.png" --tolerance 8 --max-differing 0.001 \
            --region $region >"$work/diff.txt" ||
            { echo "after a lost $api context the picture ($region) differs:"; cat "$work/diff.txt"; exit 1; }
        # shellcheck disable=SC2086
        "$diff_tool" "$work/$api/x-001.png" "$work/$api/capture-001.png" --tolerance 8 --max-differing 0.001 \
            --region $region >"$work/diff.txt" ||
            { echo "the X server's picture of the $api window ($region) differs from its capture:"; cat "$work/diff.txt"; exit 1; }
    done
done

# scripts/run.sh where a display exists: every run is in a window (an option such as --account never turns it off)
# unless --headless asks for none. Its checkout has run.sh as it is, the set-up and the build as stand-ins and the
# tools built, with a generator that hands over the sample already written.
checkout="$work/checkout"
stand_in_checkout "$checkout" "$run" "$player" "$server"
printf 'wait 3 frames\n' >"$work/wait.play"
while IFS='|' read -r options shown; do
    status=0
    # shellcheck disable=SC2086
    bash "$checkout/scripts/run.sh" $options --play "$work/wait.play" --mute --capture-dir "$work/run-frames" \
        >"$work/run.txt" 2>&1 || status=$?
    [[ "$status" == 0 ]] || { echo "run.sh $options ended with status $status"; lines; exit 1; }
    windows="$(grep -cE '^window: [0-9]+ frames shown' "$work/run.txt" || true)"
    [[ "$windows" == "$shown" ]] ||
        { echo "run.sh $options with a display: $windows window report lines, not $shown"; lines; exit 1; }
done <<'CASES'
--account ready|1
--account ready --headless|0
CASES
echo "window: title, sign-up, picture, resize, sound and close as a person plays them; lost contexts (ES 2, ES 3) and a lost ES 2 window made again; run.sh in a window"
