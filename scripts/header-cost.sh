#!/usr/bin/env bash
# Prints the ten dearest headers by inclusion cost: a sample of a build folder's units is compiled
# again with clang's time trace, each header's parse time (with what it includes) is summed over the
# sample, and the sums are scaled to all the build's units. Two lists: the project's own headers,
# then every header (the standard library's and other packages' too).
#
#   scripts/header-cost.sh [--build DIR] [--units N] [--match REGEX]
#
# DIR is a configured clang build (default build-fuzz, the sanitizer pass's build; its compile
# commands have no g++-only flags), N the sample's size (default 40 units, spread evenly over the
# build's), REGEX keeps only the units whose source path matches it (e.g. 'VantorGame'). The units are
# compiled one at a time at the build's own flags, so the figures are seconds of one core; a unit
# that fails to compile is named and left out. docs/build-cost.md holds the last figures.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

build_dir=build-fuzz
units=40
match=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_dir="$2"; shift 2 ;;
    --units) units="$2"; shift 2 ;;
    --match) match="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "header-cost: unknown argument $1"; exit 2 ;;
  esac
done
db="$build_dir/compile_commands.json"
[ -f "$db" ] || { echo "header-cost: $db is missing (configure a clang build there first)"; exit 1; }
command -v clang++-14 >/dev/null || { echo "header-cost: clang++-14 is missing (scripts/setup.sh installs it)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One "directory<TAB>command<TAB>file" line per C++ unit (CMake writes each entry's fields in this order,
# one per line, with the command's quotes escaped).
awk '
  /"directory":/ { d = $0; sub(/^[^:]*: *"/, "", d); sub(/",?$/, "", d) }
  /"command":/ { c = $0; sub(/^[^:]*: *"/, "", c); sub(/",?$/, "", c); gsub(/\\"/, "\"", c); gsub(/\\\\/, "\\", c) }
  /"file":/ { f = $0; sub(/^[^:]*: *"/, "", f); sub(/",?$/, "", f); if (f ~ /\.(cpp|cxx|cc)$/) print d "\t" c "\t" f }
' "$db" | { if [ -n "$match" ]; then grep -E "$match" || true; else cat; fi; } >"$work/all"
total=$(wc -l <"$work/all")
[ "$total" -gt 0 ] || { echo "header-cost: no C++ units in $db${match:+ match $match}"; exit 1; }
[ "$units" -le "$total" ] || units=$total
awk -v n="$units" -v t="$total" 'NR == 1 { k = 0 } { if (int((NR - 1) * n / t) >= k) { print; k++ } }' \
  "$work/all" >"$work/sample"

# Each sampled unit compiled to an object in the work folder with the time trace on; the trace (next to
# the object) cut into one event per line, its "Source" events (a header's parse) kept as
# "unit<TAB>microseconds<TAB>header".
i=0
failed=0
while IFS=$'\t' read -r dir command file; do
  i=$((i + 1))
  object="$work/unit$i.o"
  # The build's own command with the compiler, the output and the trace swapped in.
  cmd=$(printf '%s' "$command" | sed -E "s#^[^ ]*(ccache )?[^ ]*clang\+\+[^ ]* #clang++-14 #; s# -o [^ ]+# -o $object#")
  if ! (cd "$dir" && eval "$cmd -ftime-trace -ftime-trace-granularity=50" >/dev/null 2>&1); then
    echo "header-cost: left out (did not compile): $file"
    failed=$((failed + 1))
    continue
  fi
  sed 's/},{/}\n{/g' "$work/unit$i.json" | grep '"name":"Source"' |
    sed -nE "s/.*\"dur\":([0-9]+).*\"detail\":\"([^\"]*)\".*/$i\t\1\t\2/p" >"$work/unit$i.headers" || true
  rm -f "$object" "$work/unit$i.json"
done <"$work/sample"
done_units=$((units - failed))
[ "$done_units" -gt 0 ] || { echo "header-cost: no unit compiled"; exit 1; }

# Per header: the seconds it cost the sample (a header parsed twice in one unit counts both times) and
# the units that included it, scaled by all units over the sampled ones.
report() {
  local title="$1" keep="$2"
  echo "== $title (from $done_units of $total units in $build_dir, scaled to all of them)"
  printf '  %8s %6s  %s\n' seconds units header
  cat "$work"/unit*.headers 2>/dev/null | awk -F '\t' -v keep="$keep" -v root="$here/" \
      -v scale="$(awk -v a="$total" -v b="$done_units" 'BEGIN { print a / b }')" '
    {
      h = $3
      if (h ~ /\.(c|cc|cpp|cxx)$/) next  # the sources a batch build unit holds
      if (keep == "own" && index(h, root) != 1) next
      if (index(h, root) == 1) h = substr(h, length(root) + 1)
      cost[h] += $2 / 1e6
      if (!(($1, h) in seen)) { seen[$1, h] = 1; n[h]++ }
    }
    END { for (h in cost) printf "%.1f\t%d\t%s\n", cost[h] * scale, n[h] * scale, h }' |
    sort -t $'\t' -k1,1gr | head -n 10 | awk -F '\t' '{ printf "  %7.1fs %6d  %s\n", $1, $2, $3 }'
}
report "the ten dearest of the project's headers" own
report "the ten dearest headers of all" all
