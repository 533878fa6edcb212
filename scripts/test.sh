#!/usr/bin/env bash
# Builds everything and runs every test with ctest. With CI=true it also runs the managed suites
# with the collector's stress mode on and builds and runs the engine's test suites (runtime, object
# model, serialization, player, bridge, scripting API, shell layer) under AddressSanitizer +
# UndefinedBehaviorSanitizer; --full runs every suite under the sanitizers. CI's sanitizer pass is
# built once, with clang, for both those suites and the fuzz targets (the libraries they share are
# compiled once); it leaves out the client framework's suites, whose template-heavy tests cost the
# most to compile and which run on the collector's checked heap. --full builds everything in a
# separate g++ sanitizer build (build-asan).
# At the end it prints each step's wall and CPU time, and the optimised build's CPU seconds per
# thousand lines of code (the figure the build-cost rule of thumb in the README is kept in).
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

# Each step's wall and CPU time (user + system of everything it ran), printed together at the end.
summary=()
build_cpu=0
cpu_file=$(mktemp)
# The children's user + system seconds so far, into cpu_seconds. `times` runs in this shell (in a
# command substitution it would report the subshell's own children: none).
read_cpu() {
  times > "$cpu_file"
  cpu_seconds=$(tail -n 1 "$cpu_file" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%.1f", t }')
}
step() {
  local label="$1"; shift
  local w0 c0 rc=0
  w0=$(date +%s.%N); read_cpu; c0=$cpu_seconds
  "$@" || rc=$?
  last_wall=$(awk -v a="$w0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')
  read_cpu
  last_cpu=$(awk -v a="$c0" -v b="$cpu_seconds" 'BEGIN { printf "%.0f", b - a }')
  summary+=("$(printf '  %-32s %6s s wall %7s s CPU' "$label" "$last_wall" "$last_cpu")")
  return $rc
}
print_summary() {
  echo "== time per step ($(nproc) cores)"
  printf '%s\n' "${summary[@]}"
  local lines
  lines=$(git ls-files '*.cpp' '*.h' '*.c' 2>/dev/null | xargs cat 2>/dev/null | wc -l || echo 0)
  if [ "$build_cpu" -gt 0 ] && [ "$lines" -gt 0 ]; then
    awk -v c="$build_cpu" -v l="$lines" \
      'BEGIN { printf "  optimised build: %.1f CPU s per 1000 lines (%d lines of C/C++)\n", c / (l / 1000), l }'
  fi
  echo "test.sh: wall time $(($(date +%s) - start)) s"
}
trap print_summary EXIT

run_tests() { (cd build && ctest --output-on-failure -j "$jobs" --timeout 600); }
run_stress_tests() {
  (cd build && MORVA_GC_STRESS=${MORVA_GC_STRESS_EVERY:-97} ctest --output-on-failure -j "$jobs" --timeout 900 \
      -L 'managed|subsystem3|subsystem4|subsystem5|subsystem6')
}
# The sanitizer build: with a list of suites, the clang fuzzing build with its test suites on (the
# suites and the fuzz targets in one build); without one (--full), every target in a g++ build.
if [ -n "$sanitize_targets" ]; then sanitize_dir=build-fuzz; else sanitize_dir=build-asan; fi
build_sanitized() {
  if [ "$sanitize_dir" = build-fuzz ]; then
    MORVA_BUILD_TARGETS="$sanitize_targets morva_fuzz_all" bash scripts/build.sh build-fuzz -DMORVA_FUZZ=ON \
        -DMORVA_FUZZ_TESTS=ON -DMORVA_FUZZ_OPT=-O0 -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  else
    bash scripts/build.sh build-asan -DMORVA_SANITIZE=ON -DMORVA_BUILD_BENCHMARKS=OFF
  fi
}
run_fuzz_targets() { bash scripts/fuzz.sh --seconds "${MORVA_FUZZ_SECONDS:-4}" --opt -O0; }
run_sanitized_tests() {
  local filter=()
  if [ -n "$sanitize_targets" ]; then filter=(-R "^($(echo $sanitize_targets | tr ' ' '|'))\$"); fi
  (cd "$sanitize_dir" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j "$jobs" --timeout 900 "${filter[@]}")
}

echo "== format"
step "format check" bash scripts/check-format.sh
echo "== build (optimised, assertions on)"
step "build (optimised)" bash scripts/build.sh build
build_cpu=$last_cpu
echo "== tests"
step "tests" run_tests
# What is still open: internal calls without a body and hooks waiting for a module that is not built.
(build/MorvaScriptingTests --gtest_filter='*ManifestAccountsForEveryCallOfTheTable' | grep '^internal calls:') || true
(build/MorvaCoreTests --gtest_filter='PendingHooksTest.LedgerPrints*' | grep '^pending hooks:') || true

if [ "$full" = 1 ]; then
  echo "== managed suites under the collector's stress mode"
  step "tests (collector stress)" run_stress_tests
  echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer, in $sanitize_dir): ${sanitize_targets:-everything}"
  step "build (sanitizers)" build_sanitized
  echo "== tests under the sanitizers"
  step "tests (sanitizers)" run_sanitized_tests
  echo "== fuzz targets, a few seconds each on their corpora (scripts/fuzz.sh runs longer)"
  step "fuzz targets (clang)" run_fuzz_targets
fi
