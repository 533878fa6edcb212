#!/usr/bin/env bash
# Remakes the README's frame (docs/sample-frame.png, frame 8 of the sample level at 480x320 through the
# OpenGL ES 3.0 device) and records the Mesa version that drew it (docs/sample-frame.mesa); the sample
# frames test compares with it on machines running the same Mesa.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
MORVA_BUILD_TARGETS="morva-player morva-sample-data" bash scripts/build.sh build >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
./build/tools/morva-sample-data --bundle "$work/bundle" --levels 3 --objects 6 >/dev/null
./build/tools/morva-player --data "$work/bundle" --size 480x320 --frames 8 --capture 8 --capture-dir "$work/frames" \
    >"$work/out.txt" 2>&1
mkdir -p docs
cp "$work/frames/frame-0008.png" docs/sample-frame.png
grep -m1 "^Version:  " "$work/out.txt" | sed 's/^Version:  //' >docs/sample-frame.mesa
echo "docs/sample-frame.png: $(cat docs/sample-frame.mesa)"
