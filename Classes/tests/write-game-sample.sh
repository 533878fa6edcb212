#!/usr/bin/env bash
# Writes the game sample the player's tests copy (Classes/tests/game-sample-copy.sh) into DIR: write-game-sample.sh
# GENERATOR DIR. The folder appears whole or not at all, so a test never copies a sample half written.
set -euo pipefail
generator="$1"; dir="$2"
rm -rf "$dir" "$dir.partial"
mkdir -p "$dir.partial"
"$generator" --game --bundle "$dir.partial/bundle" --server "$dir.partial/server" --certs "$dir.partial/certs" \
    >"$dir.partial.txt" 2>&1 || { echo "the generator failed"; cat "$dir.partial.txt"; exit 1; }
rm -f "$dir.partial.txt"
mv "$dir.partial" "$dir"
