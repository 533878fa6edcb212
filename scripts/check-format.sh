#!/usr/bin/env bash
# Checks that every tracked C/C++ source matches the project's .clang-format; lists the files
# that differ and exits 1 when any does. `scripts/check-format.sh --fix` rewrites them instead.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' 2>/dev/null || true)
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print)
fi
if [ "$fix" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 32 clang-format -i
  exit 0
fi
# clang-format prints a warning per file that would change; collect the names.
differ=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 32 clang-format --dry-run 2>&1 \
  | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$differ" ]; then
  echo "format: these files differ from .clang-format (scripts/check-format.sh --fix rewrites them):"
  printf '  %s\n' $differ
  exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
