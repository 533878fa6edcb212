#!/usr/bin/env bash
# Configures and builds one build folder. Usage: scripts/build.sh BUILD_DIR [cmake options...]
# MORVA_BUILD_TARGETS (space-separated) builds only those targets instead of everything; with
# MORVA_SKIP_MISSING_TARGETS=1 the ones the configured tree does not define yet (a suite whose folder
# has no tests so far) are named and left out instead of failing the build.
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
skipped=()
for t in ${MORVA_BUILD_TARGETS:-}; do
  if [ "${MORVA_SKIP_MISSING_TARGETS:-}" = 1 ] && ! ninja -C "$build_dir" -t query "$t" >/dev/null 2>&1; then
    skipped+=("$t")
    continue
  fi
  targets+=(--target "$t")
done
if [ ${#skipped[@]} -gt 0 ]; then echo "build.sh: not defined yet, skipped: ${skipped[*]}"; fi
# Every target asked for was skipped: nothing to build (an empty list would build everything).
if [ -n "${MORVA_BUILD_TARGETS:-}" ] && [ ${#targets[@]} -eq 0 ]; then exit 0; fi
cmake --build "$build_dir" "${targets[@]}" -- -k 0 ${MORVA_NINJA_FLAGS:-}
