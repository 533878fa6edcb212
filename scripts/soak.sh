#!/usr/bin/env bash
# Two soaks.
#
# scripts/soak.sh [N]: N starts of the game (default 50) against one sample server, each killed outright at a random
# named point and met by a random fault mode of the server, and started again as a player would when it did not end by
# itself; then the server's records are compared with what the store saw: nothing paid for lost, nothing granted twice,
# every store readable, no start stuck. Prints one line: "soak: N runs, K kills, F faults, L losses", and ends with
# status 1 when anything was lost. MORVA_SOAK_SEED repeats a soak (the line names its seed). The shop suite it runs in
# is built first.
#
# scripts/soak.sh --routes N [--gfx null|gles3] [-j JOBS] [--only NAME[,NAME...]] [--strict-screens WxH]: every route
# of scripts/run.sh and
# every play of tools/sample-data/plays/, N times each in a shuffled order, JOBS at once (MORVA_SOAK_JOBS, else the
# machine's cores), each run on a device and a server state of its own, on the null device unless --gfx says
# otherwise. A run stalls when it is still under way as its budget ends (a route's frames and wall time, a play step's
# time) or when one of its frames takes over 10 s of wall time (a player that draws no frame for 30 s is ended).
# Prints a line per route and play (runs, finished as intended, stalled, failed), and for each stall or failure its
# last console line and its folder under build/soak/ (the engine log, the console and the server log are kept there;
# a finished run's folder is removed; MORVA_SOAK_DIR names another folder). Ends with status 1 on any stall or
# failure. --only soaks the named routes and plays (a play by its file's name, quest.play). --strict-screens plays
# each at that screen size with the screen check strict (the short play at the 480x320 its taps are for): a run with
# a finding has failed, its findings in its console.
#
# MORVA_BUILD_DIR picks the build folder of the first soak (default build).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

usage() {
    echo "usage: scripts/soak.sh [N] | scripts/soak.sh --routes N [--gfx null|gles3] [-j JOBS] [--only NAME[,NAME...]]" \
        "[--strict-screens WxH]" >&2
    exit 2
}

if [ "${1:-}" != --routes ]; then
    runs="${1:-50}"
    case "$runs" in '' | *[!0-9]*) echo "soak.sh: N must be a number of runs" >&2; exit 2 ;; esac
    build="${MORVA_BUILD_DIR:-build}"
    MORVA_BUILD_TARGETS=VantorShopTests bash scripts/build.sh "$build" >/dev/null
    log="$(mktemp)"
    trap 'rm -f "$log"' EXIT
    status=0
    MORVA_SOAK_RUNS="$runs" "$build/VantorShopTests" --gtest_brief=1 \
        --gtest_filter='SoakKillRestartTest.ManyStarts*' >"$log" 2>&1 || status=$?
    if ! grep '^soak: [0-9]* runs' "$log"; then
        echo "soak.sh: the soak ended before its summary:" >&2
        tail -40 "$log" >&2
        exit 1
    fi
    if [ "$status" != 0 ]; then
        grep -A12 'Failure$' "$log" | head -60 >&2 || true
    fi
    exit "$status"
fi

# The route soak.
shift
[ $# -gt 0 ] || usage
times="$1"
shift
case "$times" in '' | *[!0-9]* | 0) echo "soak.sh: --routes takes a number of runs (1 or more)" >&2; exit 2 ;; esac
gfx=null
cores="$(nproc)"
jobs="${MORVA_SOAK_JOBS:-$cores}"
only=""
strict_size=""
while [ $# -gt 0 ]; do
    case "$1" in
        --gfx)
            [ $# -ge 2 ] && [[ "$2" == null || "$2" == gles3 ]] || { echo "soak.sh: --gfx takes null or gles3" >&2; exit 2; }
            gfx="$2"
            shift 2
            ;;
        -j)
            [ $# -ge 2 ] || usage
            jobs="$2"
            shift 2
            ;;
        -j*)
            jobs="${1#-j}"
            shift
            ;;
        --only)
            [ $# -ge 2 ] || usage
            only=",$2,"
            shift 2
            ;;
        --strict-screens)
            [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+x[0-9]+$ ]] || { echo "soak.sh: --strict-screens takes a size, WxH" >&2; exit 2; }
            strict_size="$2"
            shift 2
            ;;
        *) usage ;;
    esac
done
case "$jobs" in '' | *[!0-9]* | 0) echo "soak.sh: JOBS must be a number (1 or more)" >&2; exit 2 ;; esac

# The routes and their frame budgets, from run.sh's table; the plays, from their folder.
declare -A budget
names=()
while IFS='|' read -r name frames _; do
    budget[$name]="$frames"
    names+=("$name")
done < <(sed -n '/^routes=(/,/^)/s/^ *"\([a-z]*\)|\([0-9]*\)|.*/\1|\2|/p' scripts/run.sh)
[ ${#names[@]} -gt 0 ] || { echo "soak.sh: no routes read from scripts/run.sh" >&2; exit 1; }
for play in tools/sample-data/plays/*.play; do
    name="$(basename "$play")"
    budget[$name]=play
    names+=("$name")
done
if [ -n "$only" ]; then
    chosen=()
    for name in "${names[@]}"; do [[ "$only" == *",$name,"* ]] && chosen+=("$name"); done
    for name in ${only//,/ }; do
        [ -n "${budget[$name]+set}" ] || { echo "soak.sh: no route or play named $name" >&2; exit 2; }
    done
    names=("${chosen[@]}")
fi

echo "== build: morva-player morva-sample-data morva-sample-server"
mkdir -p build
MORVA_BUILD_TARGETS="morva-player morva-sample-data morva-sample-server" flock build/.run-build.lock \
    bash scripts/build.sh build >/dev/null
# The soak's folder (MORVA_SOAK_DIR, else build/soak): one soak at a time in it, and the folders of the last one's
# stalls are kept there until the next.
soak="${MORVA_SOAK_DIR:-$here/build/soak}"
case "$soak" in /*) ;; *) soak="$here/$soak" ;; esac
mkdir -p "$(dirname "$soak")"
exec {soak_fd}>"$soak.lock"
flock -x -n "$soak_fd" || { echo "soak.sh: another route soak runs in $soak" >&2; exit 1; }
rm -rf "$soak"
mkdir -p "$soak/runs"
echo "== game sample: $soak/sample"
./build/tools/morva-sample-data --game --bundle "$soak/sample/bundle" --server "$soak/sample/server" \
    --certs "$soak/sample/certs" >"$soak/sample.log" 2>&1 ||
    { tail -20 "$soak/sample.log" >&2; echo "soak.sh: the game sample could not be generated" >&2; exit 1; }
fonts="$soak/sample/system-fonts"
mkdir -p "$fonts"
japanese_face=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
[ -f "$japanese_face" ] && ln -sf "$japanese_face" "$fonts/HiraginoKakuGothicW3.ttf"
user_cache="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}"

# A frame over this many seconds of wall time is a stall; the player says so ("long frame: ...").
export MORVA_LONG_FRAME_SECONDS=10
# Mesa's software rasterizer starts a thread per core in each player: with many runs at once their main threads
# would wait for starved rasterizers. Each run gets its share of the cores.
[ "$gfx" = null ] || export LP_NUM_THREADS="${LP_NUM_THREADS:-$(((cores + jobs - 1) / jobs))}"

# A run whose player has drawn no frame (its engine log, a line a frame, has not grown) for this many seconds hangs:
# it is ended there and counted as a stall.
hang_seconds=30

# run_player DIR PLAYER-OPTIONS...: the player on the run's device, its console appended to DIR/console.txt, ended
# when it hangs (DIR/hung says so); its status.
run_player() {
    local dir="$1" status=0 size=-1 still=0 now player
    shift
    HOME="$dir/device" XDG_CACHE_HOME="$user_cache" \
        env -u MORVA_USER_DEFAULTS -u MORVA_KEY_STORE -u MORVA_STORE_STATE -u MORVA_HOME -u MORVA_DOCUMENTS \
        -u MORVA_CACHES -u MORVA_LIBRARY ./build/tools/morva-player \
        --data "$dir/device/app" --level 0 --gfx "$gfx" --system-fonts "$fonts" --log "$dir/engine.log" \
        --capture-dir "$dir/pictures" "$@" >>"$dir/console.txt" 2>&1 &
    player=$!
    while kill -0 "$player" 2>/dev/null; do
        sleep 2
        now="$(stat -c %s "$dir/engine.log" 2>/dev/null || echo 0)"
        if [ "$now" = "$size" ]; then still=$((still + 2)); else still=0 size="$now"; fi
        if [ "$still" -ge "$hang_seconds" ]; then
            echo "$still" >"$dir/hung"
            kill -KILL "$player" 2>/dev/null || true
            break
        fi
    done
    wait "$player" || status=$?
    return "$status"
}

# The game installed afresh on the run's device: the generated bundle in its application folder.
install_game() {
    rm -rf "$1/device/app"
    mkdir -p "$1/device/app"
    cp -R "$soak/sample/bundle"/. "$1/device/app/"
}

# One run of NAME, the K-th: DIR/result holds "finished", "stalled LINE" or "failed LINE".
soak_run() {
    local name="$1" k="$2" dir="$soak/runs/$1-$2" account=ready frames="${budget[$1]}" status=0 entry
    local server_options=(--start-time noon) player_options=()
    [ -n "$strict_size" ] && player_options+=(--strict-screens --size "$strict_size")
    install_game "$dir"
    case "$name" in
        newaccount | default.play) account=new ;;
        questallclear) account=veteran ;;
    esac
    [[ "$name" == coop || "$name" == default.play ]] && server_options+=(--coop)
    ./build/tools/morva-sample-server --data "$soak/sample/server" --certs "$soak/sample/certs" \
        --state "$dir/state.sqlite" --settings "$dir/device/app/Data/deployment.json" --log-requests \
        --store-key "$dir/device/.morva/StoreSigningKey.pub.pem" \
        --account "$account" "${server_options[@]}" >"$dir/server.log" 2>&1 &
    local server=$!
    local ready=0
    for _ in $(seq 1 300); do
        grep -qs ': ready$' "$dir/server.log" && { ready=1; break; }
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    if [ "$ready" = 0 ]; then
        kill -TERM "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        echo "failed the sample server did not start: $(tail -1 "$dir/server.log")" >"$dir/result"
        return 0
    fi
    if [ "$frames" = play ]; then
        # The plays that continue an earlier run's device: the returning play first, on the same device and server.
        if [[ "$name" == continuing.play || "$name" == reinstalled.play ]]; then
            run_player "$dir" --play "$here/tools/sample-data/plays/returning.play" || status=$?
            if [ "$status" = 0 ] && grep -qxF 'play: finished' "$dir/console.txt"; then
                echo "== the returning play has finished; now $name" >>"$dir/console.txt"
                # A game removed and installed again: its preferences and its application folder (its downloads
                # and master database) gone, its key store kept.
                if [ "$name" = reinstalled.play ]; then
                    rm -f "$dir/device/.morva/UserDefaults.prefs"
                    # The server's address, which the server wrote into the installed settings, stays.
                    cp "$dir/device/app/Data/deployment.json" "$dir/deployment.json"
                    install_game "$dir"
                    cp "$dir/deployment.json" "$dir/device/app/Data/deployment.json"
                fi
            elif [ "$status" = 0 ]; then
                status=1
            fi
        fi
        # The short play's points are for the 480x320 screen CI plays it on.
        if [ "$name" = short.play ]; then
            player_options=(--size 480x320)
            [ -n "$strict_size" ] && player_options+=(--strict-screens)
        fi
        [ "$status" = 0 ] &&
            { run_player "$dir" --play "$here/tools/sample-data/plays/$name" "${player_options[@]}" || status=$?; }
    else
        MORVA_SAMPLE_ROUTE="$name" MORVA_SAMPLE_ROUTE_FRAMES="$frames" run_player "$dir" "${player_options[@]}" ||
            status=$?
    fi
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -rf "$dir/device/app"
    local console="$dir/console.txt" last
    last="$(grep -v '^frame \|^rigidbody \|^animator ' "$console" | grep -v '^ *$' | tail -1 || true)"
    if grep -q '^long frame: ' "$console"; then
        echo "stalled $(grep -m1 '^long frame: ' "$console")" >"$dir/result"
    elif [ -f "$dir/hung" ]; then
        echo "stalled the player drew no frame for ${hang_seconds} s; its last line: $last" >"$dir/result"
    elif grep -q "^route: $name did not finish within" "$console"; then
        echo "stalled $(grep -m1 "^route: $name did not finish within" "$console")" >"$dir/result"
    elif grep -q '^play: .* could not be carried out in [0-9]* s' "$console"; then
        echo "stalled $(grep -m1 '^play: .* could not be carried out in' "$console")" >"$dir/result"
    elif [ "$status" != 0 ] && grep -q '^screen check: [1-9][0-9]* finding' "$console"; then
        echo "failed $(grep -m1 '^screen check: [1-9][0-9]* finding' "$console")" >"$dir/result"
    elif [ "$status" = 0 ] && { grep -q "^route: $name finished after " "$console" ||
        grep -qxF 'play: finished' "$console"; }; then
        echo finished >"$dir/result"
    else
        echo "failed (status $status) $(grep -m1 '^route: \|^play: ' "$console" || echo "$last")" >"$dir/result"
    fi
    # A finished run's folder goes; a stalled or failed one's logs stay (its device, without the game, too).
    if [ "$(cat "$dir/result")" = finished ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        echo finished >"$dir/result"
    fi
}

# The runs, shuffled.
mapfile -t queue < <(for name in "${names[@]}"; do for k in $(seq 1 "$times"); do echo "$name $k"; done; done | shuf)
echo "== soak: ${#queue[@]} runs (${#names[@]} routes and plays, $times each) on the $gfx device, $jobs at once"
started=$(date +%s)
running=0
done_runs=0
for item in "${queue[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
        done_runs=$((done_runs + 1))
    fi
    read -r name k <<<"$item"
    soak_run "$name" "$k" &
    running=$((running + 1))
done
wait || true

status=0
printf '%-18s %5s %9s %8s %7s\n' "route/play" runs finished stalled failed
# The last line sums the table's rows: a run whose folder or result has gone counts as failed in both.
total_finished=0 total_stalled=0 total_failed=0
for name in "${names[@]}"; do
    runs=0 finished=0 stalled=0 failed=0
    for k in $(seq 1 "$times"); do
        result="$(cat "$soak/runs/$name-$k/result" 2>/dev/null || echo "failed the run left no result")"
        runs=$((runs + 1))
        case "$result" in
            finished) finished=$((finished + 1)) ;;
            stalled*) stalled=$((stalled + 1)) ;;
            *) failed=$((failed + 1)) ;;
        esac
    done
    printf '%-18s %5d %9d %8d %7d\n' "$name" "$runs" "$finished" "$stalled" "$failed"
    total_finished=$((total_finished + finished)) total_stalled=$((total_stalled + stalled))
    total_failed=$((total_failed + failed))
    for k in $(seq 1 "$times"); do
        result="$(cat "$soak/runs/$name-$k/result" 2>/dev/null || echo "failed the run left no result")"
        [ "$result" = finished ] && continue
        status=1
        printf '  %s: %s\n    (%s)\n' "${result%% *} $name-$k" "${result#* }" "$soak/runs/$name-$k"
    done
done
echo "soak: ${#queue[@]} runs, $total_finished finished, $total_stalled stalled," \
    "$total_failed failed in $(($(date +%s) - started)) s on the $gfx device ($jobs at once; load average" \
    "$(cut -d' ' -f1-3 /proc/loadavg))"
exit "$status"
