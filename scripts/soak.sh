#!/usr/bin/env bash
# The soak: N starts of the game (default 50) against one sample server, each killed outright at a random named point
# and met by a random fault mode of the server, and started again as a player would when it did not end by itself;
# then the server's records are compared with what the store saw: nothing paid for lost, nothing granted twice, every
# store readable, no start stuck. Prints one line: "soak: N runs, K kills, F faults, L losses", and ends with status 1
# when anything was lost. MORVA_SOAK_SEED repeats a soak (the line names its seed); MORVA_BUILD_DIR picks the build
# folder (default build). The shop suite it runs in is built first.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
runs="${1:-50}"
case "$runs" in '' | *[!0-9]*) echo "soak.sh: N must be a number of runs" >&2; exit 2 ;; esac
build="${MORVA_BUILD_DIR:-build}"
MORVA_BUILD_TARGETS=VantorShopTests bash scripts/build.sh "$build" >/dev/null
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
MORVA_SOAK_RUNS="$runs" "$build/VantorShopTests" --gtest_brief=1 \
    --gtest_filter='SoakKillRestartTest.ManyStarts*' >"$log" 2>&1 || status=$?
if ! grep '^soak: [0-9]* runs' "$log"; then
    echo "soak.sh: the soak ended before its summary:" >&2
    tail -40 "$log" >&2
    exit 1
fi
if [ "$status" != 0 ]; then
    grep -A12 'Failure$' "$log" | head -60 >&2 || true
fi
exit "$status"
