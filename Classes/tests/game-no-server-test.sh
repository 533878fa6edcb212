#!/usr/bin/env bash
# The game sample meeting no server (its deployment settings name a port nobody listens on): the title's start-up
# shows the client's network error offering to retry, the player's finger gives up and the run ends with status 1
# instead of waiting for ever, and the engine reports no error on the way.
set -euo pipefail
generator="$1"; player="$2"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
trap 'rm -rf "$work"' EXIT
export MORVA_USER_DEFAULTS="$work/UserDefaults.prefs" MORVA_KEY_STORE="$work/KeyStore.items"
. "$(dirname "${BASH_SOURCE[0]}")/game-sample-copy.sh"
game_sample_into "$generator" "$work"
status=0
"$player" --data "$work/bundle" --level 0 --gfx null --frames 3000 --log-summary >"$work/run.txt" 2>&1 || status=$?
[[ "$status" == 1 ]] || { echo "the run ended with status $status, not 1"; grep -v "^frame \|^rigidbody \|^animator " "$work/run.txt" | tail -30; exit 1; }
grep -q '^Finger: the start-up failed: ' "$work/run.txt" ||
    { echo "no start-up failure was shown"; grep -v "^frame \|^rigidbody \|^animator " "$work/run.txt" | tail -30; exit 1; }
grep -q '^Finger: gives up; the run ends with status 1$' "$work/run.txt" || { echo "the finger did not give up"; exit 1; }
# The run ends well before its frames are up, and the scene manager never reached the home page.
frames="$(grep -c '^frame ' "$work/run.txt")"
((frames < 3000)) || { echo "the run went on for all its $frames frames"; exit 1; }
! grep -q 'MyPageScene' "$work/run.txt" || { echo "the home page was reached without a server"; exit 1; }
if grep -q '^\[.*\]\[Error\]' "$work/run.txt"; then
    echo "errors were logged:"; grep '^\[.*\]\[Error\]' "$work/run.txt"; exit 1
fi
