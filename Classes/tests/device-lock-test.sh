#!/usr/bin/env bash
# One player per device (null device, the engine's sample): a second player started on a device while a first plays
# on it ends at once with status 1 and a message naming the device, and the first plays its frames on to its end; a
# player on another device plays beside it, and once the first has ended the device takes a player again.
set -euo pipefail
generator="$1"; player="$2"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
first_pid=""
trap '[[ -n "$first_pid" ]] && kill "$first_pid" 2>/dev/null; rm -rf "$work"' EXIT
"$generator" --bundle "$work/bundle" --levels 3 --objects 6 >/dev/null

# The first player: four seconds of the real clock.
"$player" --data "$work/bundle" --frames 240 --real-time --gfx null >"$work/first.txt" 2>&1 &
first_pid=$!
for _ in $(seq 1 200); do
    grep -q '^frame 1 ' "$work/first.txt" && break
    sleep 0.05
done
grep -q '^frame 1 ' "$work/first.txt" || { echo "the first player did not start"; cat "$work/first.txt"; exit 1; }

# A second player on the same device, and one on a device of its own beside them.
status=0
start=$(date +%s%N)
"$player" --data "$work/bundle" --frames 10 --gfx null >"$work/second.txt" 2>&1 || status=$?
took_ms=$((($(date +%s%N) - start) / 1000000))
[[ "$status" == 1 ]] || { echo "the second player ended with status $status"; tail -5 "$work/second.txt"; exit 1; }
grep -qxF "morva-player: the device $HOME is in use by another player (process $first_pid); one player plays on a device at a time" \
    "$work/second.txt" || { echo "the second player said:"; cat "$work/second.txt"; exit 1; }
! grep -q '^frame ' "$work/second.txt" || { echo "the second player ran frames"; exit 1; }
((took_ms < 3000)) || { echo "the second player took $took_ms ms to end"; exit 1; }
mkdir -p "$work/other-home"
HOME="$work/other-home" "$player" --data "$work/bundle" --frames 10 --gfx null >"$work/other.txt" 2>&1 ||
    { echo "a player on another device was refused"; tail -5 "$work/other.txt"; exit 1; }

# The first plays on to its last frame.
kill -0 "$first_pid" 2>/dev/null || { echo "the first player ended early"; tail -5 "$work/first.txt"; exit 1; }
status=0
wait "$first_pid" || status=$?
first_pid=""
[[ "$status" == 0 ]] || { echo "the first player ended with status $status"; tail -5 "$work/first.txt"; exit 1; }
grep -q '^frame 240 ' "$work/first.txt" || { echo "the first player did not play its frames"; tail -5 "$work/first.txt"; exit 1; }

# The device is free again once its player has ended (the lock's file left behind holds nothing).
"$player" --data "$work/bundle" --frames 3 --gfx null >"$work/third.txt" 2>&1 ||
    { echo "the device stayed locked after its player ended"; tail -5 "$work/third.txt"; exit 1; }
echo "device lock: the second player was refused in $took_ms ms"
