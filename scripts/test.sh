#!/usr/bin/env bash
# Builds everything and runs every test with ctest. With CI=true (or --full) it also builds and
# runs the tests under AddressSanitizer + UndefinedBehaviorSanitizer, and runs the managed
# suites with the collector's stress mode on.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
start=$(date +%s)

full=0
if [ "${CI:-}" = "true" ] || [ "${1:-}" = "--full" ]; then full=1; fi

bash scripts/setup.sh
jobs=$(nproc)

echo "== build (optimised, assertions on)"
bash scripts/build.sh build
echo "== tests"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

if [ "$full" = 1 ]; then
  echo "== managed suites under the collector's stress mode"
  (cd build && MORVA_GC_STRESS=${MORVA_GC_STRESS_EVERY:-97} ctest --output-on-failure -j "$jobs" --timeout 900 \
      -L 'managed|subsystem3|subsystem4|subsystem5|subsystem6')
  echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer)"
  bash scripts/build.sh build-asan -DMORVA_SANITIZE=ON -DMORVA_BUILD_BENCHMARKS=OFF
  echo "== tests under the sanitizers"
  (cd build-asan && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j "$jobs" --timeout 900)
fi

end=$(date +%s)
echo "test.sh: wall time $((end - start)) s"
