#!/usr/bin/env bash
# The main job: installs what is missing, builds, generates the sample data folder and runs the
# headless player on it. Options pass through to the player (--frames N, --data DIR, --dt SECONDS,
# --level N, --switch LEVEL@FRAME); without --data the generated sample folder (three levels) is used.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
bash scripts/build.sh build >/dev/null
args=("$@")
if [[ " $* " != *" --data "* ]]; then
    data="build/sample-data/Data"
    rm -rf "$data"
    ./build/tools/morva-sample-data --out "$data" --levels 3 --objects 6 >/dev/null
    args+=(--data "$data")
fi
exec ./build/tools/morva-player "${args[@]}"
