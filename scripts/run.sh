#!/usr/bin/env bash
# The main job: installs what is missing, builds what the run needs, generates the sample's data and plays the game
# (its default play against the sample server, each screen pictured), or the engine's samples. `--help` lists every
# option, run.sh's and the player's, before anything is set up or built; docs/game-sample.md says what each run shows.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
start_dir="$PWD"

# The stand-in fingers' roads from the home page: name, frame budget (game time at 60 frames a second; --frames
# lowers it) and what the road shows. The player ends a route's run when its finger has done its work.
routes=(
    "gacha|12000|the shop, a ten-draw, a draw again, a ticket draw and the drawn character's detail"
    "chat|12000|the chat: a line Mira answers, room 002, her status, a rename and hello again"
    "friends|12000|the friend screen's tabs, sort, search, a request, an invitation and the social network's link"
    "league|14000|the league top, its ranking, the preparation's tactic and buff, a team battle to its result"
    "coop|6000|straight to the co-op battle: the waiting room with the server's scripted master, the battle"
    "other|14000|the header's other menu: options, the serial code SAMPLE-0001, status, wallet history, book"
    "quest|24000|the stage select, stage 1001's detail and preparation, the battle under auto play, the result"
    "questcontinue|30000|stage 1006 without auto play until the party falls, the continue popup, the result"
    "questallclear|30000|a veteran's stage 1013, the story's last, and the all-clear theater over the result"
    "event|12000|the event-quest popup's first open quest and difficulty, its detail, the start of its battle"
    "newaccount|24000|a new device: the opening movie, sign-up, the tutorial's first quest, the home page"
    "powerup|15000|a character's detail and power-up: coins bought, three limit breaks, two links"
    "soul|15000|a character's growth board: a node's levels with coins and gold, its child, an exp orb"
    "teamedit|12000|the team edit: a drag into the team, the same-character popup, sort, tabs, save"
    "itembox|12000|the item box: two soul pieces and three characters sold"
    "timebuff|12000|stage 1001's preparation and its time-buff popup"
)
# What a sign-up on the sample server makes (its --account).
accounts="new ready veteran large"

usage() {
    cat <<'EOF'
usage: scripts/run.sh [options]

Installs what is missing, builds what the run needs, generates the sample and runs it. With no options it plays the
game against the sample server on 127.0.0.1: in a window, for you to play, where a display exists (DISPLAY or
WAYLAND_DISPLAY; docs/window.md); elsewhere the player carries out the default play (a new account from the first
launch through the tutorial to the co-op battle) headless on the ES 3 device, pictures each screen into build/frames
with their contact sheet, and ends with a summary. docs/game-sample.md describes the runs.

What runs
  --sample game|engine|ui   game (the default): the game against its sample server; engine: the engine's sample
                            levels; ui: the UI toolkit's showcase (no server)
  --route NAME              a stand-in finger's road from the home page instead of the default play (below); the
                            run ends when the road is done, with status 1 when it cannot go on
  --play FILE               carry out a play instead of the default play (tools/sample-data/plays/,
                            tools/sample-behaviours/PlayScript.h); status 1 when a step cannot be carried out
  --window                  play in a desktop window (what every run does where a display exists, but on the null
                            device): by hand, or the route or play asked for; closing the window ends the run
                            (docs/window.md)
  --headless                no window, even where a display exists
  --mute                    keep the window silent
  --account KIND            what a sign-up on the sample server makes: new (at the tutorial's start), ready (past the
                            tutorial; the default for --route and --play), veteran (main quests 1-12 cleared) or
                            large (ready, with 300 characters, 300 items, 100 presents, 50 friends, 150 chat lines);
                            the ready account's runs (by hand in a window too) play the device of this
                            checkout's earlier runs, beside their server state (build/sample-server/), one run
                            at a time; the other accounts and the event route a new device of their own each run
  --faults SPEC             fault rules for the sample server, e.g. init/index:code=9001 (tools/sample-server/README.md)
  --reset                   remove the checkout's device and server state first: a new account signs up
  --verbose                 the engine's and the server's whole logs on the console, the GL extension list among them
  -h, --help                this text

The player's options (passed on)
  --frames N                at most N frames; a route or play ends on its own before (the engine samples: 10)
  --gfx gles3|gles2|null    the OpenGL ES 3.0 device (the default), the ES 2.0 device or the null device
  --size WxH                the screen in pixels (960x640; the UI showcase 1280x720)
  --capture-screens         a picture of each screen and popup once it has settled, and their contact sheet
  --strict-screens          fail the run on any screen check's finding (a play, and a route run strict, checks
                            each settled screen and popup as a player reads it: nothing cut off, overlapping,
                            blank or unfilled)
  --capture N[,M...]        pictures of these frames (frame-0008.png)
  --capture-every K         a picture of every K-th frame
  --capture-dir DIR         where the pictures go (build/frames)
  --dt SECONDS              the stepped clock's refresh period (1/60)
  --real-time               the real 60 Hz clock instead of the stepped one
  --level N|NAME            the level to start (the engine sample: 1; the game: 0, the boot level)
  --touches FILE            a touch script on the game view (tools/sample-behaviours/TouchScript.h)
  --switch LEVEL@FRAME      load another level before that frame
  --data DIR                an application bundle instead of the generated sample
  --system-fonts DIR        the device's system font folder (the game's: Debian's IPA Gothic)
  --log FILE                the engine's whole log into FILE (the game's runs: engine.log beside the pictures)
  --log-summary             print how many errors, assertions, exceptions and warnings were logged
  --list-seams              at the end, each seam of the player and the shell: "seam: NAME installed|empty"
  --trace-bodies            where each animator and rigid body left its object, after each frame line
  --audio-capture FILE      the sound mix into FILE (a float WAV file) in step with the frame clock, with FILE.marks;
                            nothing is heard meanwhile (docs/game-sample.md, scripts/measure-sound.sh)
  -FLAG [VALUE...]          the engine's command line (-batchmode, -automated)

Routes (--route NAME; frames at most, game time at 60 frames a second)
EOF
    local entry name frames what
    for entry in "${routes[@]}"; do
        IFS='|' read -r name frames what <<<"$entry"
        printf '  %-14s %6s  %s\n' "$name" "$frames" "$what"
    done
}

# A bad option: named, with the synopsis, status 2.
refuse() {
    echo "run.sh: $1" >&2
    echo "usage: scripts/run.sh [--sample game|engine|ui] [--route NAME | --play FILE] [options]" \
        "(scripts/run.sh --help lists them)" >&2
    exit 2
}

route_frames() {
    local entry name frames what
    for entry in "${routes[@]}"; do
        IFS='|' read -r name frames what <<<"$entry"
        [ "$name" = "$1" ] && { echo "$frames"; return 0; }
    done
    return 1
}

route_names() {
    local entry
    for entry in "${routes[@]}"; do printf '%s ' "${entry%%|*}"; done
}

is_whole() { [[ "$1" =~ ^[0-9]+$ ]]; }

sample=game
account=""
window=""
verbose=0
reset=0
route=""
faults=()
args=()
while [ $# -gt 0 ]; do
    option="$1"
    value=""
    has_value=0
    # --name=value reads as --name value.
    if [[ "$option" == --*=* ]]; then
        value="${option#*=}"
        option="${option%%=*}"
        has_value=1
    fi
    shift
    case "$option" in
        -h | --help)
            usage
            exit 0
            ;;
        --verbose | --reset | --real-time | --capture-screens | --log-summary | --list-seams | --trace-bodies | \
            --strict-screens | --window | --headless | --mute)
            [ "$has_value" = 0 ] || refuse "$option takes no value"
            case "$option" in
                --verbose) verbose=1 ;;
                --reset) reset=1 ;;
                --window) window=1 ;;
                --headless) window=0 ;;
                *) args+=("$option") ;;
            esac
            continue
            ;;
        --sample | --route | --play | --account | --faults | --frames | --gfx | --size | --capture | --capture-every | \
            --capture-dir | --dt | --level | --touches | --switch | --data | --system-fonts | --log | --audio-capture) ;;
        --*) refuse "unknown option $option" ;;
        -?*)
            # An engine flag and the values after it.
            args+=("$option")
            while [ $# -gt 0 ] && [[ "$1" != -* ]]; do
                args+=("$1")
                shift
            done
            continue
            ;;
        *) refuse "unexpected argument \"$option\"" ;;
    esac
    if [ "$has_value" = 0 ]; then
        [ $# -gt 0 ] && [[ "$1" != --* ]] || refuse "$option takes a value"
        value="$1"
        shift
    fi
    case "$option" in
        --sample)
            [[ "$value" == game || "$value" == engine || "$value" == ui ]] ||
                refuse "--sample takes game, engine or ui, not \"$value\""
            sample="$value"
            ;;
        --route)
            route_frames "$value" >/dev/null || refuse "--route takes one of: $(route_names)(not \"$value\")"
            route="$value"
            ;;
        --account)
            [[ " $accounts " == *" $value "* ]] || refuse "--account takes one of: $accounts (not \"$value\")"
            account="$value"
            ;;
        --faults) faults+=(--faults "$value") ;;
        --play)
            # A play named from the caller's folder.
            case "$value" in /*) ;; *) value="$start_dir/$value" ;; esac
            [ -f "$value" ] || refuse "--play: no play file $value"
            args+=(--play "$value")
            ;;
        --frames | --capture-every)
            is_whole "$value" || refuse "$option takes a whole number, not \"$value\""
            args+=("$option" "$value")
            ;;
        --gfx)
            [[ "$value" == gles3 || "$value" == gles2 || "$value" == null ]] ||
                refuse "--gfx takes gles3, gles2 or null, not \"$value\""
            args+=("$option" "$value")
            ;;
        --size)
            [[ "$value" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || refuse "--size takes WxH, not \"$value\""
            args+=("$option" "$value")
            ;;
        --capture)
            [[ "$value" =~ ^[1-9][0-9]*(,[1-9][0-9]*)*$ ]] || refuse "--capture takes N[,M...], not \"$value\""
            args+=("$option" "$value")
            ;;
        --dt)
            [[ "$value" =~ ^[0-9]*\.?[0-9]+$ ]] || refuse "--dt takes seconds, not \"$value\""
            args+=("$option" "$value")
            ;;
        --switch)
            [[ "$value" =~ ^[0-9]+@[1-9][0-9]*$ ]] || refuse "--switch takes LEVEL@FRAME, not \"$value\""
            args+=("$option" "$value")
            ;;
        *)
            # Folders and files are named from the caller's folder.
            case "$option" in
                --data | --touches | --capture-dir | --system-fonts | --log | --audio-capture)
                    case "$value" in /*) ;; *) value="$start_dir/$value" ;; esac
                    ;;
            esac
            args+=("$option" "$value")
            ;;
    esac
done
if [ "$sample" != game ]; then
    [ -z "$route" ] || refuse "--route is the game sample's (--sample game)"
    [ -z "$account" ] || refuse "--account is the game sample's (--sample game)"
    [ ${#faults[@]} -eq 0 ] || refuse "--faults is the game sample's (--sample game)"
fi
[ -z "$route" ] || [[ " ${args[*]+"${args[*]}"} " != *" --play "* ]] || refuse "--route and --play both say what plays"
cd "$here"
has_display=0
[ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] && has_display=1
if [ "$window" = 1 ] && [ "$has_display" = 0 ]; then
    echo "run.sh: --window needs a display (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi
# Where a display exists every run is played where a person sees it, in a window, unless --headless says otherwise
# (or the null device, which draws nothing to show, is asked for).
[ -z "$window" ] && [ "$has_display" = 1 ] && [[ " ${args[*]+"${args[*]}"} " != *" --gfx null "* ]] && window=1
[ "$window" = 1 ] && args+=(--window)

has_option() {
    local name="$1" arg
    for arg in "${args[@]+"${args[@]}"}"; do [ "$arg" = "$name" ] && return 0; done
    return 1
}
option_value() {
    local name="$1" i
    for ((i = 0; i + 1 < ${#args[@]}; i++)); do
        [ "${args[i]}" = "$name" ] && { echo "${args[i + 1]}"; return 0; }
    done
    return 1
}

# A window played by hand: no play or stand-in finger acts.
by_hand=0
[ "$window" = 1 ] && [ -z "$route" ] && ! has_option --play && by_hand=1

bash scripts/setup.sh
targets="morva-player morva-sample-data"
[ "$sample" = game ] && targets="$targets morva-sample-server"
echo "== build: $targets"
# One build at a time: two runs at once would have two builds write the same files.
mkdir -p build
MORVA_BUILD_TARGETS="$targets" flock build/.run-build.lock bash scripts/build.sh build

# A generated sample is shared by the runs at once: each holds its lock shared while it uses the sample, and one that
# must make it again first waits for the others to end, so that no run makes it twice or removes it from under a
# player. What made it (the generator, the command and the files it reads: its descriptions, the built-in shaders
# and the system's fonts) is stamped beside it, and a run that finds the same stamp uses it as it is. Usage:
# use_sample FOLDER COMMAND...
use_sample() {
    local folder="$1" fd stamp
    shift
    stamp="$({
        sha1sum build/tools/morva-sample-data
        printf '%s\n' "$*"
        { find tools/sample-data/descriptions Runtime/Shaders/assets /usr/share/fonts -type f -printf '%p %s %T@\n' \
            2>/dev/null || true; } | LC_ALL=C sort
    } | sha1sum)"
    exec {fd}>"$folder.lock"
    if ! flock -s -n "$fd"; then
        echo "== $folder: waiting for another run to make it"
        flock -s "$fd"
    fi
    [ "$(cat "$folder.stamp" 2>/dev/null)" = "$stamp" ] && return 0
    if ! flock -x -n "$fd"; then
        echo "== $folder: waiting for the other runs that use it to end"
        flock -x "$fd"
    fi
    if [ "$(cat "$folder.stamp" 2>/dev/null)" != "$stamp" ]; then
        rm -f "$folder.stamp"
        "$@" || return 1
        echo "$stamp" >"$folder.stamp"
    fi
    flock -s "$fd"
}

make_engine_sample() {
    rm -rf "$1"
    ./build/tools/morva-sample-data --bundle "$1" --levels 3 --objects 6 --described-levels >/dev/null
}

if [ "$sample" = engine ]; then
    if ! has_option --data; then
        bundle="build/sample-data"
        use_sample "$bundle" make_engine_sample "$bundle" ||
            { echo "run.sh: the engine sample could not be generated" >&2; exit 1; }
        args+=(--data "$bundle")
    fi
    # A level started by name plays its touch script when the bundle has one.
    level="$(option_value --level || true)"
    data="$(option_value --data)"
    [ -d "$data/Data" ] && data="$data/Data"
    if [ -n "$level" ] && ! [[ "$level" =~ ^[0-9]+$ ]] && ! has_option --touches && [ -f "$data/$level.touches" ] &&
        [ "$by_hand" = 0 ]; then
        args+=(--touches "$data/$level.touches")
    fi
    [ "$verbose" = 1 ] && args+=(--verbose)
    exec ./build/tools/morva-player "${args[@]}"
fi

# The game sample.
root="build/game-sample"
echo "== game sample: $root"
make_game_sample() {
    ./build/tools/morva-sample-data --game --bundle "$1/bundle" --server "$1/server" --certs "$1/certs" \
        >"build/game-sample.log" 2>&1
}
if ! use_sample "$root" make_game_sample "$root"; then
    tail -20 "build/game-sample.log" >&2
    echo "run.sh: the game sample could not be generated (its log: build/game-sample.log)" >&2
    exit 1
fi

# The device's system font folder: the Japanese face the system offers the game's texts, under the file name
# the engine's table of system fonts knows (the Debian package's IPA Gothic stands in for it).
system_fonts="$root/system-fonts"
mkdir -p "$system_fonts"
japanese_face=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
if [ -f "$japanese_face" ]; then
    [ -f "$system_fonts/HiraginoKakuGothicW3.ttf" ] || ln -sf "$japanese_face" "$system_fonts/HiraginoKakuGothicW3.ttf"
fi
has_option --system-fonts || args+=(--system-fonts "$system_fonts")
[ "$verbose" = 1 ] && args+=(--verbose)

if [ "$sample" = ui ]; then
    # The boot level is level 0; the other levels follow in the byte order of their names.
    levels=$(cd tools/sample-data/descriptions/levels && ls -- *.json | sed 's/\.json$//' | grep -vx Intro | LC_ALL=C sort)
    index=$(printf '%s\n' "$levels" | grep -nx ui-showcase | cut -d: -f1)
    [ -n "$index" ] || { echo "run.sh: the game sample has no level ui-showcase" >&2; exit 1; }
    # The showcase plays a copy of the bundle in a home of its own, as a device does: what it keeps (the Library,
    # Documents, preferences) stays out of the generated bundle and the user's home.
    showcase="$here/build/devices/ui-showcase"
    if ! has_option --data; then
        rm -rf "$showcase/app"
        mkdir -p "$showcase/app"
        for entry in "$root/bundle"/*; do
            case "${entry##*/}" in Library | Documents | tmp) continue ;; esac
            cp -R "$entry" "$showcase/app/"
        done
        args+=(--data "$showcase/app")
    fi
    has_option --level || args+=(--level "$index")
    has_option --size || args+=(--size 1280x720)
    # The showcase's touch script drags the list and the banner strip.
    if ! has_option --touches && [ -f "$root/bundle/Data/ui-showcase.touches" ] && [ "$by_hand" = 0 ]; then
        args+=(--touches "$root/bundle/Data/ui-showcase.touches")
    fi
    echo "== player: ui-showcase (level $index)"
    mkdir -p "$showcase/home"
    XDG_CACHE_HOME="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}" HOME="$showcase/home" exec env -u MORVA_USER_DEFAULTS \
        -u MORVA_KEY_STORE -u MORVA_HOME -u MORVA_DOCUMENTS -u MORVA_CACHES -u MORVA_LIBRARY \
        ./build/tools/morva-player "${args[@]}"
fi

default_play=0
[ -z "$route" ] && ! has_option --play && default_play=1
if [ "$default_play" = 1 ] && [ "$by_hand" = 0 ]; then
    args+=(--play "$here/tools/sample-data/plays/default.play")
    # Headless, the default play pictures each screen (a GL device draws them) and ends with their contact sheet.
    [ "$(option_value --gfx || echo gles3)" != null ] && ! has_option --capture-screens && args+=(--capture-screens)
fi
if [ -n "$route" ]; then
    export MORVA_SAMPLE_ROUTE="$route"
    MORVA_SAMPLE_ROUTE_FRAMES="$(route_frames "$route")"
    export MORVA_SAMPLE_ROUTE_FRAMES
else
    unset MORVA_SAMPLE_ROUTE MORVA_SAMPLE_ROUTE_FRAMES
fi
server_log="$root/server.log"
# The co-op route and the default play (whose last stop is the co-op battle): the server's scripted master client
# waits in the room "test".
server_options=()
if [ "$route" = coop ] || [ "$default_play" = 1 ]; then
    # By hand too: the world select's co-op battle has its room master.
    server_options+=(--coop)
fi
if [ -z "$account" ]; then
    account=ready
    { [ "$route" = newaccount ] || [ "$default_play" = 1 ]; } && account=new
    # The all-clear route: a veteran, whose next quest is the story's last.
    [ "$route" = questallclear ] && account=veteran
fi
# The device the player runs on is a home folder of its own (preferences, key store, store queue, documents, caches,
# downloads), never the user's: a device belongs to the server state whose accounts it holds. The ready account's
# runs share the checkout's device of earlier runs (by hand in a window too): a second run continues the account.
# Every other account is made by a sign-up, which only a device that holds no account yet makes: the new account
# (the new-account route and the default play, whose device and server have never met, so the device's Game Center
# player is linked to nobody yet), the all-clear route's veteran and the large account get a device of their own,
# and so does the event route (which ends in its battle, leaving a quest to resume on the device). Each such run
# makes its device and server state afresh in a folder of its own, removed when it ends, so runs at once never meet.
# Runs at once in one checkout would share the sample server's log (build/game-sample/server.log: a second server's
# start removes it and its "ready" line would start the first run's player) and, without a --capture-dir of their own,
# the pictures, timings and engine log in build/frames or build/run: a second run waits until the first has ended.
mkdir -p build
exec {outputs_fd}>"build/run.lock"
if ! flock -x -n "$outputs_fd"; then
    echo "== waiting for the other run in this checkout to end (the server's log and the pictures are shared)"
    flock -x "$outputs_fd"
fi
new_device=0
{ [ "$account" != ready ] || [ "$route" = event ]; } && new_device=1
if [ "$new_device" = 1 ]; then
    mkdir -p build/devices
    device="$(mktemp -d "$here/build/devices/new-XXXXXX")"
    trap 'rm -rf "$device"' EXIT
    state="$device/server-state.sqlite"
else
    # The other runs share the checkout's server state and the device of earlier runs beside it, one run at a time:
    # two servers on one state, or two players on one device, would spoil both.
    mkdir -p build/sample-server
    state="$here/build/sample-server/state.sqlite"
    device="$here/build/sample-server/device"
    exec {device_fd}>"build/sample-server/device.lock"
    if ! flock -x -n "$device_fd"; then
        echo "== $device: waiting for the other run on this device to end"
        flock -x "$device_fd"
    fi
    if [ "$reset" = 1 ]; then
        echo "== reset: a new device ($device) and a new server state ($state)"
        rm -rf "$device" "$state" "$state-journal" "$state-wal" "$state-shm"
    fi
    mkdir -p "$device"
fi
# The game installed on the device: the generated bundle copied into the device's application folder (again on every
# run, as an update replaces it) beside what the game keeps there (Library: the master database and the downloads),
# so that no two devices share those and the sample server rewrites this copy's deployment settings only.
if has_option --data; then
    settings="$root/bundle/Data/deployment.json"
else
    app="$device/app"
    mkdir -p "$app"
    for entry in "$root/bundle"/*; do
        name="${entry##*/}"
        case "$name" in Library | Documents | tmp) continue ;; esac
        rm -rf "${app:?}/$name"
        cp -R "$entry" "$app/$name"
    done
    settings="$app/Data/deployment.json"
    args+=(--data "$app")
fi
# The pictures and timings go to this checkout's build/frames whichever build's player plays: the player's own
# default is the frames folder beside its build, so another build's (MORVA_PLAYER_PROGRAM) would write them there,
# apart from this run's engine log.
if ! has_option --capture-dir &&
    { has_option --play || has_option --capture-screens || has_option --capture || has_option --capture-every; }; then
    args+=(--capture-dir "$here/build/frames")
fi
# The engine's log beside the run's pictures, unless it is wanted on the console.
if [ "$verbose" = 0 ] && ! has_option --log; then
    if capture_dir="$(option_value --capture-dir)"; then
        log_dir="$capture_dir"
    elif has_option --play || has_option --capture-screens || has_option --capture || has_option --capture-every; then
        log_dir="$here/build/frames"
    else
        log_dir="$here/build/run"
    fi
    args+=(--log "$log_dir/engine.log")
fi
# A play's server clock starts at noon of today in the game's zone and runs on, so no play meets the day's turn
# (a new day's login bonus) wherever the hour it starts; by hand the server keeps the real clock.
[ "$by_hand" = 0 ] && server_options+=(--start-time noon)
# The device's store signs its receipts with a key pair of its own, made here once (else by the store at its first
# purchase) from the system's random source; the server is given its public half, as a game server a store's.
store_key="$device/.morva/StoreSigningKey.pem"
if [ ! -s "$store_key" ] && command -v openssl >/dev/null; then
    mkdir -p "$device/.morva" && chmod 700 "$device/.morva"
    (umask 077 && openssl genpkey -algorithm ed25519 -out "$store_key.new" 2>/dev/null &&
        openssl pkey -in "$store_key.new" -pubout -out "${store_key%.pem}.pub.pem" 2>/dev/null &&
        mv "$store_key.new" "$store_key") || rm -f "$store_key.new"
fi
# A log left by the last run would read as ready before this server has bound its ports.
rm -f "$server_log"
./build/tools/morva-sample-server --data "$root/server" --certs "$root/certs" \
    --state "$state" --settings "$settings" --log-requests --store-key "${store_key%.pem}.pub.pem" \
    --account "$account" ${faults[@]+"${faults[@]}"} "${server_options[@]+"${server_options[@]}"}" \
    >"$server_log" 2>&1 &
server_pid=$!
printed=0
stop_server() {
    if kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    # What it printed while the player ran (its start-up lines were printed before).
    if [ "$verbose" = 1 ]; then
        tail -n +"$((printed + 1))" "$server_log" | sed 's/^/server: /'
        echo "== sample server stopped"
    fi
    # A device made for this run goes with it, its server state inside.
    [ "$new_device" = 0 ] || rm -rf "$device"
}
trap stop_server EXIT
# Ready once it has bound its ports and rewritten the deployment settings.
for _ in $(seq 1 300); do
    grep -q ': ready$' "$server_log" && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        tail -5 "$server_log" >&2
        echo "run.sh: the sample server did not start (its log: $server_log)" >&2
        exit 1
    fi
    sleep 0.1
done
grep -q ': ready$' "$server_log" ||
    { echo "run.sh: the sample server did not become ready (its log: $server_log)" >&2; exit 1; }
printed=$(wc -l <"$server_log")
if [ "$verbose" = 1 ]; then
    sed 's/^/server: /' "$server_log"
else
    grep -m1 ': api ' "$server_log" | sed 's/^/server: /' || true
fi
has_option --level || args+=(--level 0)
what="the default play"
[ "$by_hand" = 1 ] && what="by hand in a window"
[ -n "$route" ] && what="the $route route (at most $(option_value --frames || route_frames "$route") frames)"
has_option --play && [ "$default_play" = 0 ] && what="the play $(option_value --play)"
echo "== player: $what, account $account"
status=0
# The device's home, whole: no variable points a part of it elsewhere. Mesa's shader cache stays the user's.
user_cache="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}"
# MORVA_PLAYER_PROGRAM plays the game with another build's player (a sanitizer build's), on this build's sample.
player="${MORVA_PLAYER_PROGRAM:-./build/tools/morva-player}"
XDG_CACHE_HOME="$user_cache" HOME="$device" \
    env -u MORVA_USER_DEFAULTS -u MORVA_KEY_STORE -u MORVA_STORE_STATE -u MORVA_STORE_SIGNING_KEY -u MORVA_HOME \
    -u MORVA_DOCUMENTS -u MORVA_CACHES -u MORVA_LIBRARY "$player" "${args[@]}" || status=$?
[ "$verbose" = 1 ] || echo "  server log: $server_log"
exit "$status"
