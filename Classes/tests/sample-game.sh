# Shared by the player's tests against the game sample (sourced): a work folder removed at the end, the generated
# game sample in it and the sample server on it.
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
server_pid=""
# The command that ended the run (set -e ends it without a word) and where: said when the run fails.
failed_at=""
trap 'failed_at="${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND"' ERR
# stop [STATUS]: the server stopped and the work folder removed; a run ending with a STATUS other than 0 (default the
# status the script is ending with) first says what it was doing and keeps its consoles and logs.
stop() {
    local status="${1:-$?}"
    [[ -n "$server_pid" ]] && { kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
    [[ "$status" == 0 ]] || keep_failed_run "$status"
    rm -rf "$work"
}
trap stop EXIT

# What a failed run leaves behind, as its work folder goes: the command it ended on, the last lines of each console
# (the player's, the server's, the display's) and each engine log's marked lines, and all of them copied into
# MORVA_TEST_KEEP/<time>-<process> when that is set (ctest sets a folder under the build).
keep_failed_run() {
    local status="$1" file kept=""
    echo "-- the run ended with status $status${failed_at:+ at $failed_at}"
    for file in "$work"/*.txt; do
        [[ -s "$file" ]] || continue
        echo "-- the last lines of ${file##*/}:"
        tail -15 "$file"
    done
    for file in "$work"/*.log; do
        [[ -s "$file" ]] || continue
        echo "-- ${file##*/}:"
        engine_log_lines "$file"
    done
    [[ -n "${MORVA_TEST_KEEP:-}" ]] || return 0
    kept="$MORVA_TEST_KEEP/$(date +%Y%m%d-%H%M%S)-$$"
    mkdir -p "$kept" && cp "$work"/*.txt "$work"/*.log "$kept/" 2>/dev/null || true
    echo "-- the consoles and logs are kept in $kept"
}

. "$(dirname "${BASH_SOURCE[0]}")/game-sample-copy.sh"

# The engine log LOG's marked lines (errors, assertions, warnings; at most 40 of each kind, with their line numbers)
# and the lines said more than once, which the log lists at its end: what a failed count of the log shows, as the log
# itself goes with the work folder.
engine_log_lines() {
    local log="$1" kind pattern
    [[ -f "$log" ]] || { echo "(the log $log was not written)"; return 0; }
    for kind in errors assertions warnings; do
        case "$kind" in
        errors) pattern='^(error: |ERROR|Error)' ;;
        assertions) pattern='^(assertion: |Assert)' ;;
        warnings) pattern='^(warning: |WARNING|Warning)' ;;
        esac
        grep -qE "$pattern" "$log" || continue
        echo "-- the log's $kind ($(grep -cE "$pattern" "$log") lines):"
        grep -nE -m 40 "$pattern" "$log"
    done
    if grep -qE '^said [0-9]+ times in all' "$log"; then
        echo "-- said more than once:"
        grep -E -m 40 '^said [0-9]+ times in all' "$log"
    fi
}

# The game sample from GENERATOR into $work/bundle, $work/server and $work/certs.
generate_game_sample() { game_sample_into "$1" "$work"; }

# The device's system font folder as scripts/run.sh offers it, made in $work/system-fonts: the Japanese face under the
# name the engine's table of system fonts knows (without it the screens' Japanese captions draw nothing).
japanese_system_fonts() {
    mkdir -p "$work/system-fonts"
    if [[ -f /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf ]]; then
        ln -sf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$work/system-fonts/HiraginoKakuGothicW3.ttf"
    fi
}

# The store's receipt key pair for every player of the test (made by the store at its first purchase); the server is
# given its public half.
export MORVA_STORE_SIGNING_KEY="$work/store/StoreSigningKey.pem"

# SERVER on the sample's data with its state in $work/state.sqlite and OPTIONS (--account ...), once it is ready; its
# output in $work/server.txt.
start_sample_server() {
    local server="$1"
    shift
    # The console is emptied here, before the server starts: a second server of one run writes the same file, and
    # the wait below, run before the new process had opened (and so emptied) it, read the first server's "ready" and
    # went on while the new one did not listen yet and the settings still named the first one's ports.
    : >"$work/server.txt"
    # Noon of today in the game's zone, running on: a play never meets the day's turn, whatever the hour.
    "$server" --data "$work/server" --certs "$work/certs" --state "$work/state.sqlite" --start-time noon "$@" \
        --store-key "$work/store/StoreSigningKey.pub.pem" \
        --settings "$work/bundle/Data/deployment.json" >"$work/server.txt" 2>&1 &
    server_pid=$!
    # Ready is the server's own word, said once it serves, or its end: a start that a loaded machine slows is waited
    # for as long as it takes (the test's own time limit bounds it), where a flat wait failed it. A start still going
    # after 30 s says once what the server is doing (its threads' states and where in the kernel each waits), so one
    # that never gets there can be traced by what it printed.
    local started="$EPOCHREALTIME" said="" status=0 task
    until grep -q ': ready$' "$work/server.txt"; do
        if ! kill -0 "$server_pid" 2>/dev/null; then
            wait "$server_pid" || status=$?
            grep -q ': ready$' "$work/server.txt" && break
            echo "the sample server ended with status $status before it was ready:"
            cat "$work/server.txt"
            server_pid=""
            exit 1
        fi
        if [[ -z "$said" ]] && awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { exit !(b - a > 30) }'; then
            said=1
            echo "the sample server is not ready after 30 s (still waited for); its threads:"
            for task in /proc/"$server_pid"/task/*; do
                echo "  ${task##*/} $(sed -n 's/^State:\t//p' "$task/status" 2>/dev/null) $(cat "$task/wchan" 2>/dev/null)" \
                    "$(cut -d' ' -f14,15 "$task/stat" 2>/dev/null) (user and system ticks)"
            done
        fi
        sleep 0.1
    done
    [[ -z "$said" ]] || echo "the sample server became ready after $(awk -v a="$started" -v b="$EPOCHREALTIME" \
        'BEGIN { printf "%.1f", b - a }') s"
}

# PLAYER carries out PLAY on the null device with the run's own preferences and key store, its console in
# $work/run.txt, its log in $work/engine.log and its pictures and timings in $work/pictures (never the checkout's
# build/frames, which a person's run and the tests beside this one write too); ends the test naming WHAT unless the
# play ended with status 0 and said it finished.
run_play_or_fail() {
    local player="$1" play="$2" what="$3" status=0
    MORVA_USER_DEFAULTS="$work/run.prefs" MORVA_KEY_STORE="$work/run.keys" \
        "$player" --data "$work/bundle" --level 0 --gfx null --play "$play" --capture-dir "$work/pictures" \
        --log "$work/engine.log" >"$work/run.txt" 2>&1 || status=$?
    [[ "$status" == 0 ]] ||
        { echo "$what ended with status $status"; tail -20 "$work/run.txt"; engine_log_lines "$work/engine.log"; exit 1; }
    grep -qxF 'play: finished' "$work/run.txt" ||
        { echo "the play did not finish"; tail -20 "$work/run.txt"; engine_log_lines "$work/engine.log"; exit 1; }
}

# stand_in_checkout DIR RUN PLAYER SERVER: a checkout in DIR with RUN as its scripts/run.sh, the set-up and the build as
# stand-ins, PLAYER and SERVER as its built tools, and a sample generator that hands over the sample already written
# in $work (--game --bundle DIR --server DIR --certs DIR).
stand_in_checkout() {
    local checkout="$1" run="$2" player="$3" server="$4"
    mkdir -p "$checkout/scripts" "$checkout/build/tools"
    cp "$run" "$checkout/scripts/run.sh"
    printf '#!/bin/sh\nexit 0\n' >"$checkout/scripts/setup.sh"
    cp "$checkout/scripts/setup.sh" "$checkout/scripts/build.sh"
    ln -s "$player" "$checkout/build/tools/morva-player"
    ln -s "$server" "$checkout/build/tools/morva-sample-server"
    cat >"$checkout/build/tools/morva-sample-data" <<EOF
#!/usr/bin/env bash
set -e
while [ \$# -gt 0 ]; do
    case "\$1" in
        --bundle | --server | --certs) mkdir -p "\$(dirname "\$2")"; cp -R "$work/\${1#--}" "\$2"; shift ;;
    esac
    shift
done
EOF
    chmod +x "$checkout/build/tools/morva-sample-data"
}
