#!/usr/bin/env bash
# The sample level as the player draws it: frames captured through the ES 3 and the ES 2 device are not
# blank, agree with each other within a small tolerance, and agree with the stored frame (the README's)
# when this machine's Mesa is the one that made it; another Mesa skips that comparison with a message.
set -euo pipefail
generator="$1"; player="$2"; diff_tool="$3"; stored="$4"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
trap 'rm -rf "$work"' EXIT
"$generator" --bundle "$work/bundle" --levels 3 --objects 6 >/dev/null
# The stored frame's size and frame number (scripts/sample-frame.sh makes it the same way).
frame_options=(--size 480x320 --frames 8 --capture 8)
for gfx in gles3 gles2; do
    "$player" --data "$work/bundle" "${frame_options[@]}" --gfx "$gfx" --log-summary --capture-dir "$work/$gfx" >"$work/$gfx.txt" 2>&1 ||
        { echo "the $gfx run failed"; cat "$work/$gfx.txt"; exit 1; }
    # Start-up is quiet: nothing logged at error level, and no texture of the engine's or the sample's own
    # needs converting on upload.
    grep -q "^logged 0 errors, " "$work/$gfx.txt" || { echo "the $gfx run logged errors"; cat "$work/$gfx.txt"; exit 1; }
    if grep "no native support for texture format" "$work/$gfx.txt"; then echo "the $gfx run converted textures"; exit 1; fi
    colours="$("$diff_tool" --colours "$work/$gfx/frame-0008.png" | cut -d' ' -f1)"
    [[ "$colours" -ge 16 ]] || { echo "the $gfx frame is nearly blank ($colours colours)"; exit 1; }
done
# The two devices run different shader texts on one rasterizer: edges and rounding may differ a little.
"$diff_tool" "$work/gles3/frame-0008.png" "$work/gles2/frame-0008.png" --tolerance 8 --max-differing 0.01 ||
    { echo "the ES 2 and ES 3 frames differ"; exit 1; }

# A level whose shader cannot run on the device: its objects draw with the error shader (magenta), and
# the run says so once.
"$generator" --bundle "$work/broken" --levels 3 --objects 2 >/dev/null
sed -i 's/Lighting On/Lighting Qn/g' "$work/broken/Data/level0" "$work/broken/Data/level1"
"$player" --data "$work/broken" "${frame_options[@]}" --capture-dir "$work/broken-frames" >"$work/broken.txt" 2>&1 ||
    { echo "the run with a broken shader failed"; cat "$work/broken.txt"; exit 1; }
[[ "$(grep -c "^WARNING: Shader Unsupported: 'Sample/Lit' - Setting to default shader.$" "$work/broken.txt")" == 1 ]] ||
    { echo "the broken shader was not reported once"; grep -i shader "$work/broken.txt"; exit 1; }
magenta="$("$diff_tool" --count ff00ff "$work/broken-frames/frame-0008.png" | cut -d' ' -f1)"
[[ "$magenta" -ge 15000 ]] || { echo "the error shader drew $magenta pixels, expected the floor and boxes"; exit 1; }

made_with="$(cat "${stored%.png}.mesa")"
running="$(grep -m1 "^Version:  " "$work/gles3.txt" | sed 's/^Version:  //')"
if [[ "$made_with" != "$running" ]]; then
    echo "skipped the stored-frame comparison: it was made with '$made_with', this machine runs '$running'"
    exit 0
fi
"$diff_tool" "$work/gles3/frame-0008.png" "$stored" --tolerance 2 --max-differing 0.001 ||
    { echo "the ES 3 frame differs from the stored one (scripts/sample-frame.sh remakes it)"; exit 1; }
