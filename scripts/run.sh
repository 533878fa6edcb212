#!/usr/bin/env bash
# The main job: installs what is missing, builds, generates the sample application bundle
# (Info.plist, Data/, an empty Data/Managed/) and runs the player on it. Options pass through to the
# player (--frames N, --data DIR, --dt SECONDS, --real-time, --level N, --switch LEVEL@FRAME,
# --gfx gles3|gles2|null, --size WxH, --capture N[,M...], --capture-every K, --capture-dir DIR,
# --log-summary); without --data the generated sample bundle (three levels) is used.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
bash scripts/build.sh build >/dev/null
args=("$@")
if [[ " $* " != *" --data "* ]]; then
    bundle="build/sample-data"
    rm -rf "$bundle"
    ./build/tools/morva-sample-data --bundle "$bundle" --levels 3 --objects 6 >/dev/null
    args+=(--data "$bundle")
fi
exec ./build/tools/morva-player "${args[@]}"
