#!/usr/bin/env bash
# Configures and builds one build folder. Usage: scripts/build.sh BUILD_DIR [cmake options...]
# MORVA_BUILD_TARGETS (space-separated) builds only those targets instead of everything.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"; shift
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -G Ninja -S "$here" -B "$build_dir" "$@" >/dev/null
else
  cmake "$build_dir" "$@" >/dev/null
fi
targets=()
for t in ${MORVA_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build_dir" "${targets[@]}" -- -k 0 ${MORVA_NINJA_FLAGS:-}
