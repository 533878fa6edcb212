#!/usr/bin/env bash
# Regenerates the README's contact sheet (docs/contact-sheet.png): builds the player, the generator and the sample
# server, generates the game sample into a scratch folder, starts the sample server there with its ready account,
# and plays tools/sample-data/plays/returning.play on a device of its own (the first launch to the home page) in a
# 480x320 window on a display of its own (Xvfb) on the ES 3 device with --capture-screens, so each screen's
# picture is what the X server shows of the window; the run's contact sheet is copied to docs/ and its size
# printed (the README keeps it only while it stays well under 200 KB).
#   scripts/contact-sheet.sh [--out FILE]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
. "$here/scripts/xvfb-display.sh"
out="docs/contact-sheet.png"
case "${1:-}" in
    --out) [ $# -ge 2 ] || { echo "contact-sheet.sh: --out takes a file" >&2; exit 2; }; out="$2" ;;
    "") ;;
    *) echo "usage: scripts/contact-sheet.sh [--out FILE]" >&2; exit 2 ;;
esac

MORVA_BUILD_TARGETS="morva-player morva-sample-data morva-sample-server" bash scripts/build.sh build
work="$(mktemp -d)"
server_pid=""
xvfb_pid=""
stop() {
    [[ -n "$server_pid" ]] && { kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
    [[ -n "$xvfb_pid" ]] && { kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
    rm -rf "$work"
}
trap stop EXIT
./build/tools/morva-sample-data --game --bundle "$work/bundle" --server "$work/server" --certs "$work/certs" \
    >"$work/gen.txt" 2>&1 || { cat "$work/gen.txt" >&2; echo "contact-sheet.sh: the game sample failed" >&2; exit 1; }
# The Japanese face the game's texts ask the system for (as scripts/run.sh offers it).
mkdir -p "$work/fonts"
[ -f /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf ] &&
    ln -s /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$work/fonts/HiraginoKakuGothicW3.ttf"
./build/tools/morva-sample-server --data "$work/server" --certs "$work/certs" --state "$work/state.sqlite" --start-time noon \
    --account ready --settings "$work/bundle/Data/deployment.json" >"$work/server.txt" 2>&1 &
server_pid=$!
for _ in $(seq 1 300); do
    grep -q ': ready$' "$work/server.txt" && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.txt" >&2; exit 1; }
    sleep 0.1
done
grep -q ': ready$' "$work/server.txt" || { echo "contact-sheet.sh: the sample server did not start" >&2; exit 1; }
# A display of its own.
start_xvfb "$work" || { echo "contact-sheet.sh: Xvfb gave no display" >&2; exit 1; }
MORVA_USER_DEFAULTS="$work/prefs" MORVA_KEY_STORE="$work/keys" \
    ./build/tools/morva-player --data "$work/bundle" --level 0 --gfx gles3 --window --mute --size 480x320 \
    --system-fonts "$work/fonts" --play tools/sample-data/plays/returning.play --capture-screens \
    --capture-dir "$work/pictures" >"$work/run.txt" 2>&1 ||
    { grep -v '^frame \|^rigidbody \|^animator ' "$work/run.txt" | tail -30 >&2; exit 1; }
grep '^screen: \|^captured ' "$work/run.txt"
mkdir -p "$(dirname "$out")"
cp "$work/pictures/contact-sheet.png" "$out"
echo "wrote $out ($(stat -c %s "$out") bytes)"
