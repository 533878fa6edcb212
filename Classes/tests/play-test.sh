#!/usr/bin/env bash
# Plays (the player's --play): a play that does not read fails before the run with its line; a step that cannot be
# carried out ends the run with status 1, naming its line and what was on screen; and the sample's returning play
# takes the ready account from the first launch through the home page's entry (news page, calendars, stories) to
# the settled home page against the sample server (null device), step by step, with no error logged; a second start
# of that device (continuing.play, the engine's log in a file) signs the same account in again and watches the
# story-only stage's theater again; and once reinstalled (its preferences gone, its key store kept), reinstalled.play
# signs the same account in and reaches the home page.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; plays="$4"
. "$(dirname "$0")/sample-game.sh"
quiet() { grep -v "^frame \|^rigidbody \|^animator " "$1" | tail -30; }
generate_game_sample "$generator"

# A play that does not read: status 1 before anything runs, the line named.
printf 'wait 3 frames\ntap nowhere\n' >"$work/bad.play"
status=0
"$player" --data "$work/bundle" --level 0 --gfx null --play "$work/bad.play" >"$work/bad.txt" 2>&1 || status=$?
[[ "$status" == 1 ]] || { echo "a play that does not read ended with status $status"; quiet "$work/bad.txt"; exit 1; }
grep -q 'The play .*bad.play cannot be used: play line 2: ' "$work/bad.txt" ||
    { echo "the bad play's line was not named"; quiet "$work/bad.txt"; exit 1; }
! grep -q '^frame ' "$work/bad.txt" || { echo "the bad play ran"; exit 1; }

# A step that cannot be carried out (no server: the title never starts an account): status 1, its line and the
# screen named, well before the frames are up.
cat >"$work/stuck.play" <<'PLAY'
expect browser within 60
app resign
app active
screen MyPage within 2
PLAY
status=0
MORVA_USER_DEFAULTS="$work/stuck.prefs" MORVA_KEY_STORE="$work/stuck.keys" \
    "$player" --data "$work/bundle" --level 0 --gfx null --frames 1000000 --play "$work/stuck.play" \
    --capture-dir "$work/stuck-pictures" \
    >"$work/stuck.txt" 2>&1 || status=$?
[[ "$status" == 1 ]] || { echo "the stuck play ended with status $status"; quiet "$work/stuck.txt"; exit 1; }
grep -q '^play: stuck.play:4: "screen MyPage within 2" could not be carried out in 2 s (.*); on screen: the screen ' \
    "$work/stuck.txt" || { echo "the stuck step was not named"; quiet "$work/stuck.txt"; exit 1; }
grep -q '^play: app active$' "$work/stuck.txt" || { echo "the application's return was not played"; exit 1; }
(($(grep -c "^frame " "$work/stuck.txt") < 1000000)) || { echo "the stuck play ran all its frames"; exit 1; }

# The returning play against the sample server.
start_sample_server "$server" --account ready
# A device of its own (the bundle's copy holds what the first launch leaves): the first launch again. The play ends
# the run; the frame count only bounds it (a fast null device can run many frames while the network answers, and
# each step has its own bound).
cp -R "$work/bundle" "$work/run-bundle"
status=0
MORVA_USER_DEFAULTS="$work/run.prefs" MORVA_KEY_STORE="$work/run.keys" \
    "$player" --data "$work/run-bundle" --level 0 --gfx null --frames 2000000 --play "$plays/returning.play" \
    --capture-dir "$work/run-pictures" \
    --log-summary >"$work/run.txt" 2>&1 || status=$?
[[ "$status" == 0 ]] || { echo "the returning play ended with status $status"; quiet "$work/run.txt"; exit 1; }
grep -q '^play: screen MyPage within 300$' "$work/run.txt" || { echo "the home page was not reached"; quiet "$work/run.txt"; exit 1; }
grep -q '^play: finished$' "$work/run.txt" || { echo "the play did not finish"; quiet "$work/run.txt"; exit 1; }
# The home page's entry was played through: the news page's link, the calendar held, the stories tapped away.
grep -q '^Finger: taps the link "閉じる" of ' "$work/run.txt" || { echo "the news page was not closed"; exit 1; }
grep -q '^play: hold at 480 320 for 0.5$' "$work/run.txt" || { echo "the calendar was not held"; exit 1; }
[[ "$(grep -c '^Theater: finished$' "$work/run.txt")" -ge 2 ]] || { echo "the stories did not finish"; exit 1; }
# Real fingers reach the settled home page's buttons: nothing left live over it takes the quest button's tap.
grep -q '^play: under the finger: UI Root/Buttons/Quest$' "$work/run.txt" ||
    { echo "the quest button's tap landed elsewhere"; grep '^play: under the finger' "$work/run.txt" | tail -3; exit 1; }
grep -q '^play: screen QuestStageSelect within 120$' "$work/run.txt" || { echo "the stage select did not open"; exit 1; }
[[ "$(grep -c '^play: the finger touches ' "$work/run.txt")" -ge 7 ]] || { echo "the play tapped too little"; exit 1; }
# The stand-in fingers left the game to the play.
! grep -q '^Finger: taps the title' "$work/run.txt" || { echo "a stand-in finger tapped during the play"; exit 1; }
if grep -q '^\[.*\]\[Error\]' "$work/run.txt"; then
    echo "errors were logged:"; grep '^\[.*\]\[Error\]' "$work/run.txt"; exit 1
fi

# The same device started again, with the engine's log in a file: the console follows the run at the player's level
# (the screens, the requests with their status, the play's steps, the summary), the account signs in again without a
# new registration and without a second game-service link (which the server refuses), and the log counts no error.
cp -R "$work/bundle" "$work/again-bundle"
status=0
MORVA_USER_DEFAULTS="$work/run.prefs" MORVA_KEY_STORE="$work/run.keys" \
    "$player" --data "$work/again-bundle" --level 0 --gfx null --frames 2000000 --play "$plays/continuing.play" \
    --capture-dir "$work/again-pictures" \
    --log "$work/again/engine.log" >"$work/again.txt" 2>&1 || status=$?
[[ "$status" == 0 ]] || { echo "the second start ended with status $status"; cat "$work/again.txt"; exit 1; }
for line in 'screen: Title' 'request: POST /player_authentication/login -> 200' 'request: POST /init/index -> 200' \
    'screen: MyPage' 'play: screen MyPage within 300' 'screen: TheaterOnlyQuest' 'play: screen QuestStageSelect within 120' \
    'play: finished'; do
    grep -qxF "$line" "$work/again.txt" || { echo "the console did not say: $line"; cat "$work/again.txt"; exit 1; }
done
! grep -q 'register\|link_with_game_center\|, error ' "$work/again.txt" ||
    { echo "the second start registered or linked again:"; cat "$work/again.txt"; exit 1; }
grep -qE '^run: [0-9]+ frames, [0-9.]+ s of game time in [0-9.]+ s of wall time on the null device$' "$work/again.txt" ||
    { echo "no run summary"; cat "$work/again.txt"; exit 1; }
grep -qxF "engine log: $work/again/engine.log (0 errors, 0 warnings)" "$work/again.txt" ||
    { echo "the log's count is not clean"; tail -3 "$work/again.txt"; engine_log_lines "$work/again/engine.log"; exit 1; }
# The console holds none of the engine's lines; the log holds them and the console's own, in their places.
! grep -q '^frame \|^\[' "$work/again.txt" || { echo "engine lines reached the console"; exit 1; }
grep -q '^frame 1 ' "$work/again/engine.log" && grep -qxF 'play: finished' "$work/again/engine.log" ||
    { echo "the log misses the frames or the console's lines"; exit 1; }

# The same device reinstalled: the preferences gone, the key store kept. The title signs the same account in from the
# key store and reaches the home page, with no registration and nothing escaping the game's code.
rm -f "$work/run.prefs"
cp -R "$work/bundle" "$work/reinstalled-bundle"
status=0
MORVA_USER_DEFAULTS="$work/run.prefs" MORVA_KEY_STORE="$work/run.keys" \
    "$player" --data "$work/reinstalled-bundle" --level 0 --gfx null --frames 2000000 --play "$plays/reinstalled.play" \
    --capture-dir "$work/reinstalled-pictures" \
    --log "$work/reinstalled/engine.log" >"$work/reinstalled.txt" 2>&1 || status=$?
[[ "$status" == 0 ]] || { echo "the reinstalled start ended with status $status"; cat "$work/reinstalled.txt"; exit 1; }
grep -qxF 'play: screen MyPage within 300' "$work/reinstalled.txt" ||
    { echo "the reinstalled device did not reach the home page"; cat "$work/reinstalled.txt"; exit 1; }
! grep -q 'register' "$work/reinstalled.txt" || { echo "the reinstalled device registered again"; exit 1; }
grep -qxF "engine log: $work/reinstalled/engine.log (0 errors, 0 warnings)" "$work/reinstalled.txt" ||
    { echo "the reinstalled start's log is not clean"; tail -3 "$work/reinstalled.txt"
        engine_log_lines "$work/reinstalled/engine.log"; exit 1; }
