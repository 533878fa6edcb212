#!/usr/bin/env bash
# Compile time of a typical behaviour in the declarative form against the builder form: each
# unit compiled (-O2 -c, as the project builds) five times, the median reported in seconds.
# Usage: bench/registration/compile-time.sh [compiler]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cxx="${1:-g++}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
median() {
    local times=()
    for _ in 1 2 3 4 5; do
        local start end
        start=$(date +%s.%N)
        "$cxx" -std=c++20 -O2 -DGC_THREADS -I"$root" -c "$1" -o "$out/unit.o"
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc)")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
old=$(median "$here/TypicalBehaviourOld.cpp")
new=$(median "$here/TypicalBehaviourNew.cpp")
echo "builder form:     ${old} s"
echo "declarative form: ${new} s"
echo "ratio new/old:    $(echo "scale=2; $new / $old" | bc)"
