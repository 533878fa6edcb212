#!/usr/bin/env bash
# The main job: installs what is missing, builds, and runs the headless player.
# Options pass through to the player (--frames N, --data DIR, --dt SECONDS).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
bash scripts/build.sh build >/dev/null
exec ./build/tools/morva-player "$@"
