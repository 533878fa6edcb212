#!/usr/bin/env bash
# Builds everything and runs every test with ctest. With CI=true it also runs the managed suites
# with the collector's stress mode on and builds and runs the engine's test suites (runtime, object
# model, serialization, player, bridge, scripting API, shell layer) under AddressSanitizer +
# UndefinedBehaviorSanitizer; --full runs every suite under the sanitizers. CI pays for two full
# builds on two cores, so its sanitizer pass leaves out the client framework's suites, whose
# template-heavy tests cost the most to compile and which run on the collector's checked heap.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
start=$(date +%s)

full=0
sanitize_targets="MorvaManagedTests MorvaCoreTests MorvaSerializationTests MorvaPlayerTests MorvaMonoTests \
MorvaScriptingTests MorvaIOSPlatformTests"
if [ "${CI:-}" = "true" ]; then full=1; fi
if [ "${1:-}" = "--full" ]; then full=1; sanitize_targets=""; fi
sanitize_targets="${MORVA_SANITIZE_TARGETS-$sanitize_targets}"

bash scripts/setup.sh
jobs=$(nproc)

echo "== build (optimised, assertions on)"
bash scripts/build.sh build
echo "== tests"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)
# What is still open: internal calls without a body and hooks waiting for a module that is not built.
(build/MorvaScriptingTests --gtest_filter='*ManifestAccountsForEveryCallOfTheTable' | grep '^internal calls:') || true
(build/MorvaCoreTests --gtest_filter='PendingHooksTest.LedgerPrints*' | grep '^pending hooks:') || true

if [ "$full" = 1 ]; then
  echo "== managed suites under the collector's stress mode"
  (cd build && MORVA_GC_STRESS=${MORVA_GC_STRESS_EVERY:-97} ctest --output-on-failure -j "$jobs" --timeout 900 \
      -L 'managed|subsystem3|subsystem4|subsystem5|subsystem6')
  echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer): ${sanitize_targets:-everything}"
  MORVA_BUILD_TARGETS="$sanitize_targets" bash scripts/build.sh build-asan -DMORVA_SANITIZE=ON \
      -DMORVA_BUILD_BENCHMARKS=OFF
  echo "== tests under the sanitizers"
  filter=()
  if [ -n "$sanitize_targets" ]; then filter=(-R "^($(echo $sanitize_targets | tr ' ' '|'))\$"); fi
  (cd build-asan && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j "$jobs" --timeout 900 "${filter[@]}")
  echo "== fuzz targets, a few seconds each on their corpora (scripts/fuzz.sh runs longer)"
  bash scripts/fuzz.sh --seconds "${MORVA_FUZZ_SECONDS:-4}" --opt -O0
fi

end=$(date +%s)
echo "test.sh: wall time $((end - start)) s"
