#!/usr/bin/env bash
# A route (run.sh --route, MORVA_SAMPLE_ROUTE) against the sample server on the null device: the run ends on its own
# once the route's finger has done its work, saying so, with the finger's progress and the summary on the console;
# a route that runs out of its budget ends with status 1, and its last lines say why and point at the log's line.
set -euo pipefail
generator="$1"; player="$2"; server="$3"
. "$(dirname "$0")/sample-game.sh"
generate_game_sample "$generator"
start_sample_server "$server" --account ready
# PLAY_ROUTE NAME BUDGET OUT: the route on a device of its own, the log beside OUT.
play_route() {
    MORVA_SAMPLE_ROUTE="$1" MORVA_SAMPLE_ROUTE_FRAMES="$2" MORVA_USER_DEFAULTS="$work/$1.prefs" \
        MORVA_KEY_STORE="$work/$1.keys" "$player" --data "$work/bundle" --level 0 --gfx null --log "$3.log" >"$3" 2>&1
}

status=0
play_route teamedit 12000 "$work/teamedit.txt" || status=$?
[[ $status == 0 ]] || { echo "the teamedit route ended with status $status"; tail -20 "$work/teamedit.txt"; exit 1; }
for line in '^TeamEdit: sorted, the list starts ' '^Finger: taps the header.s back button$' \
    '^route: teamedit finished after [0-9]+ frames: back on the home page with the new main team$' '^== summary$' \
    '^screens: [0-9]+: Intro, .*TeamEdit' '^requests: [0-9]+: [0-9]+ answered 200$'; do
    grep -qE "$line" "$work/teamedit.txt" || { echo "the console did not say $line"; cat "$work/teamedit.txt"; exit 1; }
done
grep -qE "^engine log: $work/teamedit.txt.log \\(0 errors, [0-9]+ warnings" "$work/teamedit.txt" || {
    echo "the teamedit route logged errors:"; grep '^engine log: ' "$work/teamedit.txt"
    engine_log_lines "$work/teamedit.txt.log"; echo "-- the console:"; cat "$work/teamedit.txt"; exit 1
}
# It ended there: nothing of the home page's next frames after the route's end.
[[ "$(grep -A1 '^route: teamedit finished' "$work/teamedit.txt" | tail -1)" == "== summary" ]] ||
    { echo "the run went on after the route"; exit 1; }
grep -q '^TeamEdit: sorted, the list starts ' "$work/teamedit.txt.log" || { echo "the log lacks the finger's lines"; exit 1; }
# The summary's counts are the log's lines marked as errors and warnings.
counts="$(sed -n 's/^engine log: .* (\([0-9]*\) errors, \([0-9]*\) warnings.*/\1 \2/p' "$work/teamedit.txt")"
marked="$(grep -c '^\(error: \|ERROR\|Error\)' "$work/teamedit.txt.log" || true) $(grep -c '^\(warning: \|WARNING\|Warning\)' "$work/teamedit.txt.log" || true)"
[[ "$counts" == "$marked" ]] ||
    { echo "the summary counts $counts, the log marks $marked"; engine_log_lines "$work/teamedit.txt.log"; exit 1; }

# A budget too small: status 1; the last line says why and names the log's line, which says it too.
status=0
play_route chat 60 "$work/short.txt" || status=$?
[[ $status == 1 ]] || { echo "a route out of its budget ended with status $status"; tail -5 "$work/short.txt"; exit 1; }
last="$(tail -1 "$work/short.txt")"
[[ "$last" =~ ^run\ failed:\ route:\ chat\ did\ not\ finish\ within\ its\ budget\ of\ 60\ frames.*\(short.txt.log\ line\ ([0-9]+):\  ]] ||
    { echo "the run's last line: $last"; exit 1; }
sed -n "${BASH_REMATCH[1]}p" "$work/short.txt.log" | grep -q '^route: chat did not finish within its budget' ||
    { echo "line ${BASH_REMATCH[1]} of the log:"; sed -n "${BASH_REMATCH[1]}p" "$work/short.txt.log"; exit 1; }

# The growth roads again and again on one device and server state, as the ready account's runs of run.sh keep them:
# the soul road ends as intended each time (the gold the coins cost bought through the store once the first is spent,
# a node's level bought the way it is offered), and the power-up road, once the account's limit and spare characters
# are used up, says what it needs and that --reset gives a fresh account.
stop_server() { kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; server_pid=""; }
stop_server
rm -f "$work/state.sqlite"
start_sample_server "$server" --account ready
again() {
    MORVA_SAMPLE_ROUTE="$1" MORVA_SAMPLE_ROUTE_FRAMES=15000 MORVA_USER_DEFAULTS="$work/again.prefs" \
        MORVA_KEY_STORE="$work/again.keys" "$player" --data "$work/bundle" --level 0 --gfx null --log "$2.log" >"$2" 2>&1
}
for run in 1 2 3; do
    again soul "$work/soul-$run.txt" ||
        { echo "the soul road's run $run on the same account failed:"; grep -v '^frame ' "$work/soul-$run.txt" | tail -8; exit 1; }
done
grep -q '^Home: gold bought; the coin purchase again$' "$work"/soul-*.txt ||
    { echo "no run bought gold for its coins"; grep -h '^Home: ' "$work"/soul-*.txt; exit 1; }
status=0
for run in 1 2; do again powerup "$work/powerup-$run.txt" || status=$?; done
[[ $status == 1 ]] && grep -q '^route: powerup stopped after "Growth: no candidate can break .*--reset gives a fresh account)"$' \
    "$work/powerup-2.txt" ||
    { echo "the power-up road's second run (status $status):"; grep -v '^frame ' "$work/powerup-2.txt" | tail -8; exit 1; }
