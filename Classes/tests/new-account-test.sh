#!/usr/bin/env bash
# A player's first start against a sample server that makes new accounts at the tutorial's start (null device): the
# intro, the opening movie and the title's start-up register the device, then the title sends the new player to the
# sign-up screen, whose finger types a name, has it counted and signs up; the tutorial's first quest is asked for, its
# battle played by touches to its end and its result sent, and the result's home button leads to the home page at the
# tutorial's next step, pointing at the gacha. The engine reports no error on the way.
set -euo pipefail
generator="$1"; player="$2"; server="$3"
. "$(dirname "$0")/sample-game.sh"
export MORVA_USER_DEFAULTS="$work/UserDefaults.prefs" MORVA_KEY_STORE="$work/KeyStore.items"
generate_game_sample "$generator"
rm -f "$work/DeviceIdentity.prefs" "$work/StoreQueue.json"
start_sample_server "$server" --account new --log-requests
# A fresh application folder (a first launch leaves its downloads there), with the server's address in it.
cp -R "$work/bundle" "$work/run-bundle"
# The new-account route ends the run once the home page is at the tutorial's gacha step (the frames beyond are the
# home page at rest, three times the road's own, which a loaded machine made the test's longest wait). One run, which
# must pass: the finger plays the tutorial's battle to its end every time.
status=0
MORVA_SAMPLE_ROUTE=newaccount "$player" --data "$work/run-bundle" --level 0 --gfx null --frames 40000 \
    --log-summary >"$work/run.txt" 2>&1 || status=$?
[[ "$status" == 0 ]] && grep -qxF "Sign-up: the tutorial's first quest is finished" "$work/run.txt" || {
    echo "the run failed (status $status)"
    grep -v "^frame \|^rigidbody \|^animator " "$work/run.txt" | tail -40
    exit 1
}
lines() { grep -v "^frame \|^rigidbody \|^animator " "$work/run.txt" | tail -40; }
grep -q '^Sign-up: the name "Aoi", the count says ' "$work/run.txt" || { echo "the sign-up screen was not played"; lines; exit 1; }
report='Sign-up: the tutorial'"'"'s first quest has loaded for stage 1001, play log 1, tutorial step Quest1_1'
grep -qxF "$report" "$work/run.txt" || { echo "the tutorial's first quest did not load"; lines; exit 1; }
# The battle played to its end by touches, the result's home button, and the home page at the tutorial's next step.
for line in "Sign-up: the tutorial's first quest is finished" \
    "Sign-up: the home page has opened at tutorial step MyPageToGacha, its arrow pointing at the gacha button"; do
    grep -qxF "$line" "$work/run.txt" || { echo "missing: $line"; lines; exit 1; }
done
grep -q '^Sign-up: the result shows "ステージ1 はじまりの一歩", clear time ' "$work/run.txt" ||
    { echo "the result was not shown"; lines; exit 1; }
# Quiet up to the move to the battle's level (whose load is the battle's own).
before="$(awk '/MenuBgType Disable : QuestBattle/ {exit} {print}' "$work/run.txt")"
if grep -q '^\[.*\]\[\(Error\|Exception\)\]' <<<"$before"; then
    echo "errors were logged before the quest:"; grep '^\[.*\]\[\(Error\|Exception\)\]' <<<"$before"; exit 1
fi
# Nor anything at all once the battle has begun (its enemies' and characters' models, the pictures it reads).
grep -q '^logged 0 errors, 0 assertions, 0 exceptions,' "$work/run.txt" ||
    { echo "the run logged errors:"; grep '^logged ' "$work/run.txt"; exit 1; }
for bad in '敵名称が変です' 'node\. ' 'No Renderer data' 'Not a JPEG file'; do
    if grep -q "$bad" "$work/run.txt"; then echo "the battle logged \"$bad\":"; grep "$bad" "$work/run.txt" | head -3; exit 1; fi
done
# The server saw the road in its order: an account made and signed in, its name counted and set, the first quest.
kill -TERM "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
server_pid=""
road="$(grep -o 'api [A-Z]* /[a-z_/]* -> [0-9]*' "$work/server.txt" |
    grep -E '/(player_authentication/register|player_authentication/login|init/index|player/count_name|player/update_profile|tutorial/quest_play|tutorial/quest_finish) ' |
    sed 's/^api [A-Z]* //' | tr '\n' ';')"
expected='/player_authentication/register -> 0;/player_authentication/login -> 0;/init/index -> 0;/player/count_name -> 0;/player/update_profile -> 0;/tutorial/quest_play -> 0;/tutorial/quest_finish -> 0;'
[[ "$road" == "$expected" ]] || { echo "the server saw: $road"; exit 1; }
echo "new account: sign-up at frame $(awk '/^frame /{f = $2} /^Sign-up: the name/{print f; exit}' "$work/run.txt"), the first quest's level at frame $(awk -v r="$report" '/^frame /{f = $2} $0 == r {print f; exit}' "$work/run.txt")"
