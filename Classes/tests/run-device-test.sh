#!/usr/bin/env bash
# scripts/run.sh's devices, in a checkout of its own whose build is the real player and sample server (null device):
# the ready account's plays keep their device beside the checkout's server state, never in $HOME, so a foreign device
# there (another checkout's account, its server's state elsewhere) neither spoils a second start of the checkout's
# account nor is touched by it; --reset starts that device (with the game's own files) and state over, to a first
# launch; a second run on the same device, or in the same checkout, waits for the first; and a run with a device of
# its own (the large account) leaves nothing behind.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; plays="$4"; run="$5"
. "$(dirname "$0")/sample-game.sh"
generate_game_sample "$generator"

# The checkout: run.sh as it is, the set-up and the build as stand-ins (the tools are built), and a generator that
# hands over the sample already written.
checkout="$work/checkout"
stand_in_checkout "$checkout" "$run" "$player" "$server"
printf 'wait 3 frames\n' >"$work/wait.play"

# run_sh NAME OPTIONS...: run.sh in the checkout on the null device, its console in $work/NAME.txt; the test ends
# unless it ended with status 0 and its play finished.
run_sh() {
    local name="$1" status=0
    shift
    bash "$checkout/scripts/run.sh" --headless --gfx null "$@" >"$work/$name.txt" 2>&1 || status=$?
    [[ "$status" == 0 ]] && grep -qxF 'play: finished' "$work/$name.txt" ||
        { echo "run.sh $* ended with status $status:"; grep -v '^frame ' "$work/$name.txt" | tail -20; exit 1; }
}
home_files() { (cd "$HOME" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha1sum); }
device="$checkout/build/sample-server/device"

# The checkout's ready account on a new device.
run_sh returning --reset --play "$plays/returning.play"
[[ ! -e "$HOME/.morva" ]] || { echo "the checkout's play kept its device in \$HOME:"; ls -R "$HOME/.morva"; exit 1; }
[[ -s "$device/.morva/UserDefaults.prefs" && -s "$checkout/build/sample-server/state.sqlite" ]] ||
    { echo "the device and the server state are not the checkout's"; ls -R "$checkout/build"; exit 1; }

# Another checkout's account in $HOME, its server's state elsewhere: its first launch to the home page, on a new
# device (its --reset takes away any device there was).
sed '/^screen MyPage within 300$/q' "$plays/returning.play" >"$work/foreign.play"
rm -rf "$HOME/.morva"
start_sample_server "$server" --account ready
status=0
"$player" --data "$work/bundle" --level 0 --gfx null --play "$work/foreign.play" --log "$work/foreign.log" \
    --capture-dir "$work/foreign-pictures" \
    >"$work/foreign.txt" 2>&1 || status=$?
[[ "$status" == 0 ]] || { echo "the foreign device's play ended with status $status"; tail -20 "$work/foreign.txt"; exit 1; }
kill -TERM "$server_pid" && wait "$server_pid" || true
server_pid=""
[[ -s "$HOME/.morva/UserDefaults.prefs" ]] || { echo "the foreign device holds no preferences"; exit 1; }
before="$(home_files)"

# The checkout's account signed in again on its own device, the foreign one untouched.
run_sh continuing --play "$plays/continuing.play"
grep -qxF 'request: POST /player_authentication/login -> 200' "$work/continuing.txt" ||
    { echo "the checkout's account did not sign in again"; grep '^request: ' "$work/continuing.txt"; exit 1; }
! grep -q 'register' "$work/continuing.txt" || { echo "the second start registered again"; exit 1; }
[[ "$(home_files)" == "$before" ]] || { echo "the checkout's play changed the foreign device"; exit 1; }

# --reset: the checkout's device and server state made anew, so a first launch again (what the game keeps in its
# application folder, the master database and the downloads, went with the device), the foreign device untouched.
touch "$device/earlier-run"
run_sh reset --reset --play "$work/foreign.play"
[[ ! -e "$device/earlier-run" ]] || { echo "--reset kept the device"; exit 1; }
grep -q '^== reset: a new device' "$work/reset.txt" || { echo "--reset did not say what it removed"; exit 1; }
grep -qxF 'screen: UserPolicyPopup' "$work/reset.txt" || { echo "the first launch asked for no terms"; exit 1; }
[[ "$(home_files)" == "$before" ]] || { echo "--reset changed the foreign device"; exit 1; }
[[ ! -e "$checkout/build/game-sample/bundle/Library" ]] ||
    { echo "the devices kept their files in the checkout's sample"; ls -R "$checkout/build/game-sample/bundle/Library"; exit 1; }

# A second run on the device waits until the first has ended.
flock "$checkout/build/sample-server/device.lock" sleep 2 &
holder=$!
sleep 0.5
run_sh waiting --play "$work/wait.play"
wait "$holder"
grep -q 'waiting for the other run on this device to end' "$work/waiting.txt" ||
    { echo "the second run did not wait for the device"; head -20 "$work/waiting.txt"; exit 1; }

# A second run in the checkout waits until the first has ended, a device of its own or not: both would write the
# server's log and the pictures folder.
mkdir -p "$checkout/build"
flock "$checkout/build/run.lock" sleep 2 &
holder=$!
sleep 0.5
run_sh second --account large --play "$work/wait.play"
wait "$holder"
grep -q 'waiting for the other run in this checkout to end' "$work/second.txt" ||
    { echo "the second run did not wait for the first"; head -20 "$work/second.txt"; exit 1; }

# A device of its own: made for the run, gone after it, and the shared one untouched.
touch "$device/earlier-run"
run_sh large --account large --play "$work/wait.play"
[[ -e "$device/earlier-run" ]] || { echo "the large account's run touched the shared device"; exit 1; }
[[ -z "$(ls -A "$checkout/build/devices")" ]] ||
    { echo "the large account's device was left:"; ls "$checkout/build/devices"; exit 1; }
[[ "$(home_files)" == "$before" ]] || { echo "the large account's run changed the foreign device"; exit 1; }

# Another build's player (MORVA_PLAYER_PROGRAM) plays on the checkout's sample: the run's pictures and timings go to
# the checkout's build/frames beside its engine log, not to the frames folder beside that player's own build.
other="$work/other-build"
mkdir -p "$other/tools"
cp "$player" "$other/tools/morva-player"
rm -rf "$checkout/build/frames"
MORVA_PLAYER_PROGRAM="$other/tools/morva-player" run_sh other --play "$work/wait.play"
[[ -s "$checkout/build/frames/timings.csv" && -s "$checkout/build/frames/engine.log" ]] ||
    { echo "the other build's run left no timings beside its log in the checkout"; ls -R "$checkout/build/frames"; exit 1; }
[[ ! -e "$other/frames" ]] || { echo "the other build's run wrote into that build:"; ls -R "$other/frames"; exit 1; }
