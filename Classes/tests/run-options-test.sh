#!/usr/bin/env bash
# scripts/run.sh's options, before anything is set up or built: --help lists every option of run.sh and of the
# player, an unknown or malformed option is named with status 2, and the accounts it offers are the sample server's.
# The player names what it refuses too, and an empty bundle says why on the console.
# The set-up and build tools are stand-ins that record being called, so the test runs in a moment and on any machine.
set -euo pipefail
player="$1"; server="$2"; run="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in apt-get sudo dpkg-query cmake ninja; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
run_sh() { PATH="$work/bin:$PATH" bash "$run" "$@"; }
untouched() {
    [[ ! -e "$work/called" ]] || { echo "$1 reached the set-up or the build:"; cat "$work/called"; exit 1; }
}

run_sh --help >"$work/help.txt"
untouched "--help"
run_sh -h | cmp -s - "$work/help.txt" || { echo "-h and --help differ"; exit 1; }
# Every option the player takes is listed (its own --help aside), with run.sh's own.
"$player" --help >"$work/player-help.txt"
for option in $(sed -n 's/^  \(--[a-z-]*\).*/\1/p' "$work/player-help.txt" | grep -vx -- --help) --sample --route \
    --play --account --faults --reset --verbose; do
    grep -qE -- "^  $option( |,|$)" "$work/help.txt" || { echo "run.sh --help does not list $option"; exit 1; }
done
# Each route in the table is offered with its budget.
grep -qE '^  teamedit +[0-9]+  ' "$work/help.txt" || { echo "the routes are not listed"; cat "$work/help.txt"; exit 1; }

# The accounts run.sh takes are the ones the sample server makes.
served="$("$server" --help 2>&1 | sed -n 's/^ *--account \([a-z|]*\) .*/\1/p' | tr '|' ' ')"
[[ -n "$served" ]] || { echo "the sample server lists no accounts"; exit 1; }
for account in $served; do
    status=0
    run_sh --account "$account" --frobnicate >/dev/null 2>"$work/err.txt" || status=$?
    grep -q "unknown option --frobnicate" "$work/err.txt" ||
        { echo "--account $account was refused:"; cat "$work/err.txt"; exit 1; }
done

# Bad options, named; nothing set up or built.
while IFS='|' read -r options said; do
    status=0
    # shellcheck disable=SC2086
    run_sh $options >"$work/out.txt" 2>"$work/err.txt" || status=$?
    [[ $status == 2 ]] || { echo "'$options' ended with status $status, not 2"; cat "$work/err.txt"; exit 1; }
    grep -qF -- "$said" "$work/err.txt" || { echo "'$options' did not say \"$said\":"; cat "$work/err.txt"; exit 1; }
    grep -q "^usage: scripts/run.sh" "$work/err.txt" || { echo "'$options' gave no usage"; exit 1; }
    untouched "'$options'"
done <<'CASES'
--frobnicate|unknown option --frobnicate
--frames|--frames takes a value
--frames ten|--frames takes a whole number, not "ten"
--frames=-3|--frames takes a whole number
--gfx vulkan|--gfx takes gles3, gles2 or null, not "vulkan"
--size 640|--size takes WxH, not "640"
--route nowhere|--route takes one of: gacha
--route --verbose|--route takes a value
--account nobody|--account takes one of:
--sample desktop|--sample takes game, engine or ui, not "desktop"
--sample engine --route chat|--route is the game sample's
--play /nonexistent.play|no play file /nonexistent.play
--route chat --play /bin/sh|--route and --play both say what plays
--verbose=yes|--verbose takes no value
stray|unexpected argument "stray"
CASES

# A window needs a display, said before anything is set up.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" bash "$run" --window >/dev/null 2>"$work/err.txt" || status=$?
[[ $status == 1 ]] && grep -q "needs a display" "$work/err.txt" || { echo "--window without a display:"; cat "$work/err.txt"; exit 1; }
untouched "--window without a display"

# The player names what it refuses, with its usage.
status=0
"$player" --frames ten 2>"$work/err.txt" || status=$?
[[ $status == 2 ]] && grep -qF -- '--frames takes a number of frames, not "ten"' "$work/err.txt" &&
    grep -q '^usage: morva-player' "$work/err.txt" || { echo "the player's refusal (status $status):"; cat "$work/err.txt"; exit 1; }
status=0
"$player" --no-such-option 2>"$work/err.txt" || status=$?
[[ $status == 2 ]] && grep -qF 'unknown option --no-such-option' "$work/err.txt" ||
    { echo "the player took an unknown option (status $status)"; cat "$work/err.txt"; exit 1; }

# An empty bundle with the log in a file: status 1, and the console's last lines say why with the log's line.
mkdir "$work/empty"
status=0
"$player" --data "$work/empty" --log "$work/empty.log" --frames 1 >"$work/out.txt" 2>"$work/err.txt" || status=$?
[[ $status == 1 ]] || { echo "an empty bundle ended with status $status"; cat "$work/err.txt"; exit 1; }
grep -qE '^  empty.log line [0-9]+: No mainData file was found, quitting player!$' "$work/err.txt" ||
    { echo "the empty bundle's reason did not reach the console:"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
line="$(sed -n 's/^  empty.log line \([0-9]*\): No mainData.*/\1/p' "$work/err.txt")"
[[ "$(sed -n "${line}p" "$work/empty.log")" == "No mainData file was found, quitting player!" ]] ||
    { echo "line $line of the log is not the reason"; cat -n "$work/empty.log"; exit 1; }
