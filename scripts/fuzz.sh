#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ (clang-14, AddressSanitizer + UBSan, coverage
# instrumentation) and runs each for a set time on its corpus. The targets are linked once, into one
# program (build-fuzz/fuzz/morva-fuzz) that runs the target it is asked for by name;
# build-fuzz/fuzz/<target> is a link to it that runs <target>. The seeds are written afresh by our
# own writers (make-fuzz-seeds); what a run discovers stays in the build folder's corpus/ for the
# next run. A crash leaves its input in crashes/<target>/ and fails the script.
#
#   scripts/fuzz.sh [--seconds N | --pass-seconds N | --replay] [--build DIR] [--opt -O0|-O1] [--lean] [TARGET...]
#
# --seconds N is libFuzzer's -max_total_time for each target, which ends a run once more than N whole
# seconds have passed (so about N + 1 s of fuzzing). --pass-seconds N sets each target's time from the
# cores there are instead: the targets, run one per core, fuzz for about N s of wall time together, each
# for at least 3 s and at most 5 s (--seconds 2 to 4). CI's 210 s give each target 3 s on two cores and
# 5 s on four or more; 3 s is the least that kept a pass's coverage (docs/build-cost.md).
#
# --replay runs every target once over its seeds and the inputs of fuzz/regressions/<target>/ (the
# files that once found a fault) without mutating: the same inputs every time. The timed runs read
# those inputs first too, so CI's short runs always replay every past find before they mutate.
# Defaults: 60 seconds per target, build folder build-fuzz, -O1, every target. CI runs it with a
# few seconds per target at -O0 (faster to compile), set by --pass-seconds. With --seconds each target
# gets its seconds whatever the machine; the targets run side by side, one per core (MORVA_FUZZ_JOBS
# sets the number; by default no more than the free memory holds at the 2.5 GB each may take), so the
# pass's wall time is the targets' total divided by the cores. The program starts once for the whole pass and runs each
# target in a child of that start (its -plan), so loading it and its libraries' start-up are paid
# once, not once a target. --lean removes the program once every target has run (the disk then keeps
# only the libraries; CI runs with it).
# For a long run of one target by hand:
#   scripts/fuzz.sh --seconds 3600 fuzz_serialized_file
# or run the program directly with more workers (the link's name picks the target; -target=NAME does
# the same for build-fuzz/fuzz/morva-fuzz, and -targets lists them):
#   build-fuzz/fuzz/fuzz_serialized_file -jobs=8 -workers=8 build-fuzz/corpus/fuzz_serialized_file
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

seconds=60
pass_seconds=
replay=0
build_dir=build-fuzz
opt=-O1
lean=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --pass-seconds) pass_seconds="$2"; shift 2 ;;
    --replay) replay=1; shift ;;
    --build) build_dir="$2"; shift 2 ;;
    --opt) opt="$2"; shift 2 ;;
    --lean) lean=1; shift ;;
    -h|--help) sed -n '2,32p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

case "$pass_seconds" in *[!0-9]*) echo "fuzz: --pass-seconds takes whole seconds, not '$pass_seconds'"; exit 2 ;; esac
for tool in clang-14 clang++-14; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -G Ninja -S "$here" -B "$build_dir" -DMORVA_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 \
      -DCMAKE_CXX_COMPILER=clang++-14 -DMORVA_FUZZ_OPT="$opt" >/dev/null
else
  cmake "$build_dir" -DMORVA_FUZZ_OPT="$opt" >/dev/null
fi
# Every target the build declares, in its order (the configure step writes the list).
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(grep -v '^$' "$build_dir/fuzz/targets.txt")
fi
# A name the build does not declare is refused before anything is built.
for target in "${targets[@]}"; do
  grep -qx -- "$target" "$build_dir/fuzz/targets.txt" ||
    { echo "fuzz: no target named $target (the list is in $build_dir/fuzz/targets.txt)"; exit 2; }
done
build_seconds=0
build_targets() {
  local start
  start=$(date +%s)
  cmake --build "$build_dir" --target "$@" -- ${MORVA_NINJA_FLAGS:-}
  build_seconds=$(( build_seconds + $(date +%s) - start ))
}
build_targets morva-fuzz make-fuzz-seeds

seeds="$build_dir/seeds"
rm -rf "$seeds"
"$build_dir/fuzz/make-fuzz-seeds" "$seeds" >/dev/null

# Leaks are not what these runs look for (engine caches live for the process); allocations past
# the limit fail as they would on a device instead of aborting the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# With the leak checker off, libFuzzer's own leak pass would still run every input that allocates more than it
# frees (most do: the engine's caches) a second time, only to ask the switched-off checker.
leak_flags=()
case ":$ASAN_OPTIONS:" in *:detect_leaks=0:*) leak_flags=(-detect_leaks=0) ;; esac
# The targets run from one start of the program (-plan): each runs in a child of it, one libFuzzer run
# per target as if started alone, so the program's own start-up (loading, the sanitizers' set-up, the
# libraries' static initialisers) is paid once rather than once per target. A target's output goes to
# $build_dir/logs/<target>.log, its exit status to $results/<target>.status, its summary to .out.
results="$build_dir/results"
rm -rf "$results"
mkdir -p "$results" "$build_dir/logs"
plan="$results/plan.tsv"
: >"$plan"
# One target's plan line (fields split by tabs): target, log, status file, then its flags and folders.
plan_target() {
  local target="$1"
  local corpus="$build_dir/corpus/$target"
  local crashes="$build_dir/crashes/$target"
  local log="$build_dir/logs/$target.log"
  mkdir -p "$corpus" "$crashes"
  local seed_dir=()
  [ -d "$seeds/$target" ] && seed_dir=("$seeds/$target")
  [ -d "fuzz/regressions/$target" ] && seed_dir+=("fuzz/regressions/$target")
  local args=()
  if [ "$replay" = 1 ]; then
    # Each input run once, by name, in a fixed order; nothing is written to the corpus.
    local inputs=()
    # No folders, no inputs (find given no folder would search the current one).
    [ ${#seed_dir[@]} -gt 0 ] && mapfile -t inputs < <(find "${seed_dir[@]}" -type f 2>/dev/null | sort)
    if [ ${#inputs[@]} -eq 0 ]; then
      echo "fuzz: $target has no seeds or regression inputs to replay" >"$results/$target.out"
      echo 0 >"$results/$target.status"
      return
    fi
    echo "${#inputs[@]}" >"$results/$target.inputs"
    args=(-timeout=25 -rss_limit_mb=2560 "${inputs[@]}")
  else
    args=(-max_total_time="$seconds" -print_final_stats=1 -timeout=25 -rss_limit_mb=2560 "${leak_flags[@]}"
          -artifact_prefix="$crashes/" "$corpus" "${seed_dir[@]}")
  fi
  local IFS=$'\t'
  echo "$target"$'\t'"$log"$'\t'"$results/$target.status"$'\t'"${args[*]}" >>"$plan"
}
# One target's summary line(s), from its log and status, into $results/<target>.out.
summarize_target() {
  local target="$1"
  local log="$build_dir/logs/$target.log"
  local out="$results/$target.out"
  [ -f "$out" ] && return
  local status
  status=$(cat "$results/$target.status" 2>/dev/null || echo 1)
  if [ "$replay" = 1 ]; then
    if [ "$status" -ne 0 ]; then
      { echo "fuzz: $target FAILED replaying its inputs (status $status); log: $log"
        grep -E "Running:|ERROR:|runtime error:|SUMMARY:" "$log" | tail -5 || true; } >"$out"
    else
      echo "fuzz: $target replayed $(cat "$results/$target.inputs") inputs" >"$out"
    fi
    return
  fi
  local runs rate units
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  units=$(find "$build_dir/corpus/$target" -type f | wc -l)
  if [ "$status" -ne 0 ]; then
    { echo "fuzz: $target FAILED (status $status); log: $log; input in $build_dir/crashes/$target/"
      grep -E "ERROR:|runtime error:|SUMMARY:" "$log" | head -5 || true; } >"$out"
  else
    echo "fuzz: $target ${runs:-0} runs, ${rate:-0} exec/s, corpus $units inputs" >"$out"
  fi
}

# Targets run side by side, one per core, each single-threaded; their summaries print in the targets'
# order. Each may take up to its 2.5 GB memory limit, so by default no more run at once than the
# free memory holds.
cores=$(nproc)
memory_jobs=$(awk '/^MemAvailable:/ { n = int($2 / (2560 * 1024)); print n < 1 ? 1 : n }' /proc/meminfo)
parallel="${MORVA_FUZZ_JOBS:-$(( cores < memory_jobs ? cores : memory_jobs ))}"
# Each target's time from the cores: the pass's seconds times the targets run at once, shared out over the
# targets, less the second libFuzzer runs past its limit; at least 2 (3 s), at most 4 (5 s).
if [ -n "$pass_seconds" ]; then
  seconds=$(( pass_seconds * parallel / ${#targets[@]} - 1 ))
  seconds=$(( seconds < 2 ? 2 : seconds > 4 ? 4 : seconds ))
fi
run_start=$(date +%s)
for target in "${targets[@]}"; do plan_target "$target"; done
if [ -s "$plan" ]; then
  "$build_dir/fuzz/morva-fuzz" -plan="$plan" -plan_jobs="$parallel" ||
    echo "fuzz: the plan did not run (status $?)"
fi
for target in "${targets[@]}"; do summarize_target "$target"; done
run_seconds=$(( $(date +%s) - run_start ))
if [ "$lean" = 1 ]; then rm -f "$build_dir/fuzz/morva-fuzz"; fi
echo "fuzz: building the targets took $build_seconds s; running them took $run_seconds s, $parallel at a time"
failed=()
for target in "${targets[@]}"; do
  cat "$results/$target.out"
  [ "$(cat "$results/$target.status" 2>/dev/null || echo 1)" = 0 ] || failed+=("$target")
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: ${#failed[@]} target(s) found a fault: ${failed[*]}"
  exit 1
fi
if [ "$replay" = 1 ]; then
  echo "fuzz: ${#targets[@]} target(s) replayed their inputs, nothing found"
else
  echo "fuzz: ${#targets[@]} target(s) ran ${seconds} s each (-max_total_time), nothing found"
fi
