#!/usr/bin/env bash
# Builds everything and runs every test with ctest. With CI=true it also runs the managed suites
# with the collector's stress mode on and builds and runs the engine's test suites (runtime, object
# model, serialization, player, bridge, scripting API, shell layer) and the game's readers of stored
# and downloaded data under AddressSanitizer + UndefinedBehaviorSanitizer; --full runs every suite
# under the sanitizers. CI's sanitizer pass is built once, with clang, for both those suites and the
# fuzz targets (the libraries they share are compiled once); it leaves out the client framework's
# suites, whose template-heavy tests cost the most to compile and which run on the collector's
# checked heap, and the game's screens and battles, which run in the optimised build and (the
# battles) under the collector's stress mode. CI and --full play the default play, the menus play and
# the large account's play with the screen check strict at 960x640 and at 1136x640 (what a player
# meets, each play's finding count in the summary) and then the route soak's short form (every route
# and play twice, scripts/soak.sh --routes 2; a stall fails the pass); --full builds everything in a
# separate g++ sanitizer build (build-asan).
# At the end it prints each step's wall and CPU time, the optimised build's CPU seconds per thousand
# lines of code (the figure the rule of thumb in docs/build-cost.md is kept in) and the ten
# dearest targets by compile time, read from Ninja's log.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
start=$(date +%s)

case "${1:-}" in
  -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; echo "Usage: scripts/test.sh [--full]"; exit 0 ;;
  ""|--full) ;;
  *) echo "test.sh: unknown option '$1' (scripts/test.sh --help)" >&2; exit 2 ;;
esac

full=0
# The sanitizer pass's suites: the engine's (the JSON layer and the class library's readers are in
# MorvaManagedTests), then the game's readers of stored and downloaded data: the transports' response
# readers (services), the resource cache index (resource core), stored preferences (client common),
# the master database store and its records, the game server's answers (API and models). A suite the
# tree does not define yet is skipped; a reader's suite joins the list when it lands.
sanitize_targets="MorvaManagedTests MorvaCoreTests MorvaSerializationTests MorvaPlayerTests MorvaMonoTests \
MorvaScriptingTests MorvaIOSPlatformTests \
PinwaleServicesTests PellingsResourcesTests VantorCommonTests VantorMasterDataTests VantorApiTests"
if [ "${CI:-}" = "true" ]; then full=1; fi
# CI and --full also play the default, menus and large-account plays with the screen check strict at both sizes.
full_plays=0
if [ "${CI:-}" = "true" ]; then full_plays=1; fi
if [ "${1:-}" = "--full" ]; then full=1; full_plays=1; sanitize_targets=""; fi
# The hostile-data sweeps (master database, server answers) run a fixed seed's sample; --full runs them whole.
if [ "${1:-}" = "--full" ]; then export MORVA_SWEEP=full; fi
# CI holds the tree at zero warnings: there a compiler warning fails the optimised build and the sanitizer build
# (clang's, whose configuration the fuzz pass's harness then builds in too).
werror=-DMORVA_WERROR=OFF
if [ "${CI:-}" = "true" ]; then werror=-DMORVA_WERROR=ON; fi
sanitize_targets="${MORVA_SANITIZE_TARGETS-$sanitize_targets}"

bash scripts/setup.sh
jobs=$(nproc)

# Each step's wall and CPU time (user + system of everything it ran), printed together at the end.
summary=()
# The figures of what a player meets (the strict plays, the route soak, the sweeps), printed after the steps: the
# plays' lines are kept here, the suites' (the sweeps' counts, the window's pacing) in the file they add them to.
player_lines=()
export MORVA_CI_FIGURES="$here/build/ci-figures.txt"
mkdir -p build
: >"$MORVA_CI_FIGURES"
build_cpu=0
sanitize_cpu=0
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
  local figures0; figures0=$(wc -l <"$MORVA_CI_FIGURES")
  "$@" || rc=$?
  # A suite run in several steps (plain, under the collector's stress, sanitized) adds its figures in
  # each: every line says which step it came from.
  local tag=${label//[\/&]/_}
  sed -i "$((figures0 + 1)),\$ s/\$/  [$tag]/" "$MORVA_CI_FIGURES"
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
  if [ "$build_cpu" -gt 0 ]; then dearest_targets build "$build_cpu"; fi
  if [ "$sanitize_cpu" -gt 0 ]; then dearest_targets "$sanitize_dir" "$sanitize_cpu"; fi
  if [ ${#player_lines[@]} -gt 0 ] || [ -s "$MORVA_CI_FIGURES" ]; then
    echo "== what a player meets"
    printf '%s\n' "${player_lines[@]+"${player_lines[@]}"}"
    sed 's/^/  /' "$MORVA_CI_FIGURES"
  fi
  echo "test.sh: wall time $(($(date +%s) - start)) s"
}
# The ten targets that cost a build folder the most compile time, from Ninja's log (the latest entry of
# each output; an object or precompiled header belongs to the target of its CMakeFiles/<target>.dir
# folder, a link to the target its output is named after). The log holds each command's wall time,
# which overstates its CPU time when Ninja runs more jobs than there are cores (its default on two
# cores is four) or the machine is shared, so with the step's measured CPU seconds (second argument)
# the figures are those seconds shared out in proportion to the commands' times.
dearest_targets() {
  local dir="$1" cpu="${2:-0}"
  [ -f "$dir/.ninja_log" ] || return 0
  if [ "$cpu" -gt 0 ]; then
    echo "== dearest targets in $dir (the build's CPU seconds, shared out by Ninja's log)"
  else
    echo "== dearest targets in $dir (seconds from Ninja's log)"
  fi
  printf '  %8s %6s %8s  %s\n' compile units link target
  awk -F '\t' '
    NR > 1 && NF >= 5 { took[$4] = ($2 - $1) / 1000; run[$4] = $1 " " $2 " " $5 }
    END {
      for (out in took) {
        if (seen[run[out]]++) continue  # one command with several outputs counts once
        if (match(out, /CMakeFiles\/[^\/]+\.dir\//)) {
          t = substr(out, RSTART + 11, RLENGTH - 16)
          compile[t] += took[out]; units[t]++; total += took[out]
        } else if (out !~ /CMakeFiles|\.ninja|cmake/) {
          n = split(out, p, "/"); t = p[n]; sub(/^lib/, "", t); sub(/\.(a|so)$/, "", t)
          link[t] += took[out]; links += took[out]
        }
      }
      k = (cpu > 0 && total + links > 0) ? cpu / (total + links) : 1
      sort = "sort -t \"\t\" -k1,1gr | head -n 10"
      for (t in compile) printf "%.3f\t%s\t%d\t%.1f\n", compile[t] * k, t, units[t], link[t] * k | sort
      close(sort)
      printf "  all targets: %.0f s compiling, %.0f s linking\n", total * k, links * k
    }' cpu="$cpu" "$dir/.ninja_log" |
    awk -F '\t' 'NF == 4 { printf "  %7.0fs %6d %7.1fs  %s\n", $1, $3, $4, $2; next } { print }'
}
trap print_summary EXIT

run_tests() { (cd build && ctest --output-on-failure -j "$jobs" --timeout 600); }
# The collector's stress mode (a collection every Nth managed allocation), by label (each label matched
# whole, so a later subsystem's suite does not join by its number's prefix). The engine's managed
# suites: the class library, the bridge, the scripting API, the framework core and bindable values,
# terrain, audio and the shell. The game's suites that hold managed objects across frames (client
# common, API and models, battles, and the camera effects) allocate far more per test on a bigger heap,
# so they collect less often to keep their share of the pass small; the screens' suites run in the
# optimised build only.
stress_engine_labels='managed|subsystem3|subsystem4|subsystem5|subsystem6|subsystem30|subsystem31|subsystem32'
stress_game_labels='subsystem10|subsystem12|subsystem16|subsystem17|subsystem18|subsystem40'
run_stress_tests() {
  local labels="$1" every="$2"
  (cd build && MORVA_GC_STRESS=$every ctest --output-on-failure -j "$jobs" --timeout 900 -L "^($labels)\$" \
      --no-tests=ignore)
}
# The sanitizer build: with a list of suites, the clang fuzzing build with its test suites on (the
# suites and the fuzz targets in one build); without one (--full), every target in a g++ build.
if [ -n "$sanitize_targets" ]; then sanitize_dir=build-fuzz; else sanitize_dir=build-asan; fi
build_sanitized() {
  if [ "$sanitize_dir" = build-fuzz ]; then
    MORVA_SKIP_MISSING_TARGETS=1 MORVA_BUILD_TARGETS="$sanitize_targets make-fuzz-seeds" \
      bash scripts/build.sh build-fuzz -DMORVA_FUZZ=ON "$werror" \
        -DMORVA_FUZZ_TESTS=ON -DMORVA_FUZZ_OPT=-O0 -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  else
    bash scripts/build.sh build-asan -DMORVA_SANITIZE=ON -DMORVA_BUILD_BENCHMARKS=OFF "$werror"
  fi
}
# CI's disk also holds the sanitizer build and the fuzzing program that follow: once the optimised
# build's suites have run, its programs, objects and archives (nearly all of its 5 GB) go. Ninja's log
# stays for the summary; so do the suites' logs and pictures.
free_optimised_build() {
  find build -type f \( -name '*.o' -o -name '*.a' -o -name '*.gch' \) -delete
  find build -type f -perm -u+x -size +64k -print0 | while IFS= read -r -d '' f; do
    if [ "$(head -c 4 "$f" | tail -c 3)" = ELF ]; then rm -f "$f"; fi
  done
}
# Each target's time is set by the cores (scripts/fuzz.sh --pass-seconds): 3 s on two, 5 s on four or more;
# MORVA_FUZZ_SECONDS gives every target a time of its own choosing instead (libFuzzer's -max_total_time).
run_fuzz_targets() {
  local timing=(--pass-seconds 210)
  if [ -n "${MORVA_FUZZ_SECONDS:-}" ]; then timing=(--seconds "$MORVA_FUZZ_SECONDS"); fi
  bash scripts/fuzz.sh "${timing[@]}" --opt -O0 --lean
}
# A listed suite's fault-mode entry (<suite>.faults, the tests its own entry leaves out) runs with it.
run_sanitized_tests() {
  local filter=()
  if [ -n "$sanitize_targets" ]; then filter=(-R "^($(echo $sanitize_targets | tr ' ' '|'))(\.faults)?\$"); fi
  (cd "$sanitize_dir" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j "$jobs" --timeout 900 "${filter[@]}")
}

echo "== format"
step "format check" bash scripts/check-format.sh
# CI builds the benchmarks to keep them building and linking, and runs none: their own sources compile at -O0
# there (cmake/Morva.cmake; the libraries they measure keep the build's -O2), and such a program refuses to run.
bench_opt=()
if [ "${CI:-}" = "true" ]; then bench_opt=(-DMORVA_BENCH_OPT=-O0); fi
echo "== build (optimised, assertions on)"
step "build (optimised)" bash scripts/build.sh build "$werror" "${bench_opt[@]}"
build_cpu=$last_cpu
echo "== tests"
step "tests" run_tests
# What is still open: internal calls without a body and hooks waiting for a module that is not built.
(build/MorvaScriptingTests --gtest_filter='*ManifestAccountsForEveryCallOfTheTable' | grep '^internal calls:') || true
(build/MorvaCoreTests --gtest_filter='PendingHooksTest.LedgerPrints*' | grep '^pending hooks:') || true

# The default play on the null device (the check reads what the UI cameras lay out, not pixels), failing on any
# finding of the screen check, at 3:2 and at the wider 1136x640.
strict_play() { bash scripts/run.sh --headless --gfx null --strict-screens --size "$1"; }
# The play through the home page's menus the default play leaves shut (the other menu's pages and popups, friends).
menus_play() {
  bash scripts/run.sh --headless --gfx null --strict-screens --reset --play tools/sample-data/plays/menus.play --size "$1"
}
# The league, event quests, shops, limit break and growth board, which neither of the plays above opens.
screens_play() {
  bash scripts/run.sh --headless --gfx null --strict-screens --reset --play tools/sample-data/plays/screens.play --size "$1"
}
# The list screens at a long-playing player's lengths (a device and an account of its own).
large_play() {
  bash scripts/run.sh --headless --gfx null --strict-screens --account large --play bench/listscreens/large.play \
    --size "$1"
}
# What a player meets (CI and --full): the default play, the menus play and the large account's play with the screen
# check strict at both sizes, on the null device (the check reads what the UI cameras lay out, so it finds on the null
# device what ES 3 would draw; the three cost about 50 CPU s a size there, where the default play alone costs about
# 950 on ES 3). Each play's screen-check line goes into the summary.
player_line() { player_lines+=("  $1: $2"); }
strict_run() {
  local label="$1"; shift
  local log rc=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 || rc=$?
  if [ "$rc" != 0 ]; then tail -40 "$log"; fi
  player_line "$label" "$(grep -m1 '^screen check:' "$log" || echo "no screen check line (status $rc)")"
  rm -f "$log"
  return "$rc"
}
if [ "$full_plays" = 1 ]; then
  for size in 960x640 1136x640; do
    echo "== the default play, screen check strict, at $size"
    step "default play strict ($size)" strict_run "default play strict ($size)" strict_play "$size"
    echo "== the menus play, screen check strict, at $size"
    step "menus play strict ($size)" strict_run "menus play strict ($size)" menus_play "$size"
    echo "== the screens play, screen check strict, at $size"
    step "screens play strict ($size)" strict_run "screens play strict ($size)" screens_play "$size"
    echo "== the large account's play, screen check strict, at $size"
    step "large account play strict ($size)" strict_run "large account play strict ($size)" large_play "$size"
  done
  # Every route of run.sh and every play twice, shuffled, each on a device and server state of its own: a stall or
  # a failed run fails the pass, and the soak's summary line goes into the figures.
  route_soak() { MORVA_SOAK_JOBS="$jobs" bash scripts/soak.sh --routes 2; }
  soak_run() {
    local log rc=0
    log=$(mktemp)
    route_soak >"$log" 2>&1 || rc=$?
    if [ "$rc" != 0 ]; then tail -40 "$log"; fi
    player_line "route soak (every route and play twice)" \
      "$(grep -m1 -E '^soak: [0-9]+ runs' "$log" || echo "no soak summary (status $rc)")"
    rm -f "$log"
    return "$rc"
  }
  echo "== the route soak: every route and play twice on the null device"
  step "route soak" soak_run
fi

if [ "$full" = 1 ]; then
  echo "== managed suites under the collector's stress mode"
  step "tests (collector stress)" run_stress_tests "$stress_engine_labels" "${MORVA_GC_STRESS_EVERY:-97}"
  echo "== the game's suites that keep managed objects across frames, under the collector's stress mode"
  step "tests (collector stress, game)" run_stress_tests "$stress_game_labels" "${MORVA_GC_STRESS_GAME_EVERY:-997}"
  if [ "${CI:-}" = "true" ]; then
    echo "== the optimised build's programs and objects removed: $(du -sh build | cut -f1) before"
    free_optimised_build
  fi
  echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer, in $sanitize_dir): ${sanitize_targets:-everything}"
  step "build (sanitizers)" build_sanitized
  sanitize_cpu=$last_cpu
  echo "== tests under the sanitizers"
  step "tests (sanitizers)" run_sanitized_tests
  echo "== fuzz targets, a few seconds each on their corpora (scripts/fuzz.sh runs longer)"
  step "fuzz targets (clang)" run_fuzz_targets
fi
