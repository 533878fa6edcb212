#!/usr/bin/env bash
# The main job: installs what is missing, builds what the run needs (printing the build's progress),
# generates the sample's data and runs the headless player on it. --sample picks what runs:
#   engine  the engine's sample bundle (three levels and the described ones, "SampleArena" among them;
#           the default); a level started by name with a touch script in the bundle plays it
#           (--level SampleArena: the arena's stand-in fingers walk, aim and fire)
#   ui      the UI toolkit's showcase: the game sample's bundle is generated and the player runs its level
#           "ui-showcase" (no server)
#   game    the game sample: its bundle and server data are generated, the sample server is started on
#           127.0.0.1 with a player state under build/, the player runs from the boot level "Intro"
#           against it, and the server is stopped when the player ends; both print. --account new|ready
#           says what a sign-up on the server makes (default ready: a player past the tutorial, whom the
#           title sends to the home page; new: one at the tutorial's start). --route
#           gacha|chat|friends|league|coop|other|quest|questcontinue|questallclear|event|newaccount|powerup|soul|teamedit|itembox|timebuff says what the player's finger does once the home page has shown itself
#           (gacha: the shop and a draw; chat: the chat, its rooms and Mira's status; friends: the friend
#           screen, an invitation and the social network's link; league: the league top, the preparation and a
#           team battle; coop: the server's co-op master waits in the room and the finger moves straight to the
#           co-op battle; other: the header's other menu's option popup, own status, wallet history, book and
#           serial popup with the code "SAMPLE-0001"; quest: the quest button, stage 1001's detail and
#           preparation and the quest battle; questcontinue: the same road to stage 1006, whose enemies hit hard,
#           with auto play off until the party has fallen, the continue popup's continue, then auto play to the
#           result; questallclear: --account veteran (main quests 1-12 cleared) and the same road to stage 1013, the
#           story's last, whose first clear plays the all-clear theater over the result view; event: the same road through the stage select's event button, the
#           event-quest popup's first open quest and difficulty; powerup and soul: the home page's first character's
#           detail and its power-up screen or growth board, where a node's levels are bought (with coins, two at
#           once to the node's last, which opens its children's roads, and a child's with gold) and an exp orb fed
#           (powerup: a limit break, then two characters linked into the base's open slots on the link tab);
#           newaccount: a device of its own made afresh under
#           build/newaccount-device and --account new, so the title sends the new player to sign-up, where the
#           finger types a name and signs up, plays the tutorial's first quest by touches and goes on to the home page at
#           the tutorial's gacha step; teamedit: the team edit's drag,
#           sort, tabs and save; itembox: the item box's soul-piece and character sales; timebuff: the quest road to
#           stage 1001's preparation, whose time-buff button opens the boost popup, which is read and closed)
# Without --route or --play the game sample carries out its default play, tools/sample-data/plays/default.play:
# a new account (a device and a server state made afresh, as for the newaccount route) from the first launch through
# the sign-up and the whole tutorial (both of its quests, the free draw, the team edit, the account-link guidance and
# its end), then the free home page's entry, present box and missions, the chat, a coin pack, a ten-draw paid with
# gold from the store, a quest battle to its result, a character's detail, link tab and growth board, a league team
# battle, the world select and the co-op battle with the sample server's scripted room master, by a real finger.
# --play FILE carries out a play on the game instead of the stand-in fingers: a person's steps, each naming what it
# taps the way the person sees it and waiting until the game lets it (tools/sample-behaviours/PlayScript.h; the
# sample's tools/sample-data/plays/returning.play takes the ready account from the first launch to the home page);
# the run ends with the play, with status 1 and the step's line when a step cannot be carried out.
# --capture-screens (passed to the player, with or without --play; it needs a GL device) pictures each new screen and
# popup once it has settled, named after it ("03-MyPage.png") in the capture folder, and ends with their labelled
# contact sheet ("contact-sheet.png") beside them; the run prints the folder (scripts/contact-sheet.sh remakes the
# README's).
# The game sample's console follows the run at the player's level: each screen entered and popup, each request and
# its answer's status, each battle's start and result, the play's steps, and at the end the frames, the game time
# beside the wall time and the engine log's error count. The engine's whole log (and the frame lines) goes to
# engine.log in the capture folder (--capture-dir, else build/frames when the run captures or plays) or in build/run,
# and the sample server's to build/game-sample/server.log; --verbose prints both on the console instead.
# The account lives on in the device's state (the preferences and key store under ~/.morva, or MORVA_USER_DEFAULTS and
# MORVA_KEY_STORE) and the server's (build/sample-server/state.sqlite): a second run signs the same player in again
# (the default play and the newaccount route, a new account's road, make their device afresh each time).
# --reset starts over: both are removed first, so the device registers a new account.
# --window plays in a desktop window instead of headless (every sample, route and play; docs/window.md says how to
# play by hand): --size is the window's size (default 960x640), which follows the window when it is resized; without
# --route or --play the game sample waits for a person (a new device and a new account, or --account ready for the
# sample server's ready account); closing the window ends the run with status 0. It needs a display (DISPLAY or
# WAYLAND_DISPLAY). --mute keeps the window silent.
# Other options pass through to the player (--frames N, --data DIR, --dt SECONDS, --real-time,
# --level N|NAME, --touches FILE, --switch LEVEL@FRAME, --gfx gles3|gles2|null, --size WxH, --capture N[,M...],
# --capture-every K, --capture-screens, --capture-dir DIR, --log-summary, --strict-screens); without --data the generated
# sample bundle is used. A play checks each settled screen and popup as a player reads it (nothing cut off, overlapping,
# blank or unfilled), prints each finding ("screen check: ...") and their count at the end; --strict-screens ends the
# run with status 1 on any.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
start_dir="$PWD"
cd "$here"

sample=engine
account=ready
account_given=0
window=0
verbose=0
reset=0
faults=()
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --sample)
            [ $# -ge 2 ] || { echo "run.sh: --sample takes engine, ui or game" >&2; exit 2; }
            sample="$2"
            shift 2
            ;;
        --sample=*)
            sample="${1#--sample=}"
            shift
            ;;
        --account)
            [ $# -ge 2 ] && [[ "$2" == new || "$2" == ready ]] ||
                { echo "run.sh: --account takes new or ready" >&2; exit 2; }
            account="$2"
            account_given=1
            shift 2
            ;;
        --window)
            window=1
            args+=(--window)
            shift
            ;;
        --mute)
            args+=(--mute)
            shift
            ;;
        --faults)
            [ $# -ge 2 ] || { echo "run.sh: --faults takes a spec (tools/sample-server/README.md)" >&2; exit 2; }
            faults+=(--faults "$2")
            shift 2
            ;;
        --route)
            [ $# -ge 2 ] && [[ "$2" == gacha || "$2" == chat || "$2" == friends || "$2" == league ||
                "$2" == coop || "$2" == other || "$2" == quest || "$2" == questcontinue || "$2" == questallclear ||
                "$2" == event ||
                "$2" == newaccount ||
                "$2" == powerup || "$2" == soul || "$2" == teamedit || "$2" == itembox || "$2" == timebuff ]] ||
                { echo "run.sh: --route takes gacha, chat, friends, league, coop, other, quest, questcontinue, questallclear," \
                    "event, newaccount," \
                    "powerup, soul, teamedit, itembox or timebuff" >&2
                  exit 2; }
            export MORVA_SAMPLE_ROUTE="$2"
            shift 2
            ;;
        --verbose)
            verbose=1
            shift
            ;;
        --reset)
            reset=1
            shift
            ;;
        --play)
            [ $# -ge 2 ] || { echo "run.sh: --play takes a play file" >&2; exit 2; }
            # A play named from the caller's folder.
            case "$2" in /*) args+=(--play "$2") ;; *) args+=(--play "$start_dir/$2") ;; esac
            shift 2
            ;;
        *)
            args+=("$1")
            shift
            ;;
    esac
done
case "$sample" in
    engine | game | ui) ;;
    *)
        echo "run.sh: --sample takes engine, ui or game, not \"$sample\"" >&2
        exit 2
        ;;
esac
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

if [ "$window" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: --window needs a display (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi
# A window played by hand: no play or stand-in finger acts.
by_hand=0
[ "$window" = 1 ] && [ -z "${MORVA_SAMPLE_ROUTE:-}" ] && ! has_option --play && by_hand=1

bash scripts/setup.sh
targets="morva-player morva-sample-data"
[ "$sample" = game ] && targets="$targets morva-sample-server"
echo "== build: $targets"
MORVA_BUILD_TARGETS="$targets" bash scripts/build.sh build

if [ "$sample" = engine ]; then
    if ! has_option --data; then
        bundle="build/sample-data"
        rm -rf "$bundle"
        ./build/tools/morva-sample-data --bundle "$bundle" --levels 3 --objects 6 --described-levels >/dev/null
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
    exec ./build/tools/morva-player "${args[@]}"
fi

# The game sample.
root="build/game-sample"
echo "== game sample: $root"
if ! ./build/tools/morva-sample-data --game --bundle "$root/bundle" --server "$root/server" --certs "$root/certs" \
    >"build/game-sample.log" 2>&1; then
    cat "build/game-sample.log" >&2
    echo "run.sh: the game sample could not be generated" >&2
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

if [ "$sample" = ui ]; then
    # The boot level is level 0; the other levels follow in the byte order of their names.
    levels=$(cd tools/sample-data/descriptions/levels && ls -- *.json | sed 's/\.json$//' | grep -vx Intro | LC_ALL=C sort)
    index=$(printf '%s\n' "$levels" | grep -nx ui-showcase | cut -d: -f1)
    [ -n "$index" ] || { echo "run.sh: the game sample has no level ui-showcase" >&2; exit 1; }
    has_option --data || args+=(--data "$root/bundle")
    has_option --level || args+=(--level "$index")
    has_option --size || args+=(--size 1280x720)
    # The showcase's touch script drags the list and the banner strip.
    if ! has_option --touches && [ -f "$root/bundle/Data/ui-showcase.touches" ] && [ "$by_hand" = 0 ]; then
        args+=(--touches "$root/bundle/Data/ui-showcase.touches")
    fi
    echo "== player: ui-showcase (level $index)"
    exec ./build/tools/morva-player "${args[@]}"
fi
mkdir -p build/sample-server
server_log="$root/server.log"
# The co-op route and the default play (whose last stop is the co-op battle): the server's scripted master client
# waits in the room "test".
server_options=()
if [ "${MORVA_SAMPLE_ROUTE:-}" = coop ] || { [ -z "${MORVA_SAMPLE_ROUTE:-}" ] && ! has_option --play; }; then
    # By hand too: the world select's co-op battle has its room master.
    server_options+=(--coop)
fi
# The new-account route and the default play: a device and a server that have never met (so the device's Game
# Center player is linked to nobody yet); the sign-up makes a player at the tutorial's start.
state=build/sample-server/state.sqlite
device="$here/build/newaccount-device"
new_device=0
if [ "${MORVA_SAMPLE_ROUTE:-}" = newaccount ] || { [ -z "${MORVA_SAMPLE_ROUTE:-}" ] && ! has_option --play; }; then
    new_device=1
fi
# By hand with --account ready: the device of earlier runs and the sample server's ready account.
[ "$by_hand" = 1 ] && [ "$account_given" = 1 ] && [ "$account" = ready ] && new_device=0
# The all-clear route: a veteran, whose next quest is the story's last.
[ "${MORVA_SAMPLE_ROUTE:-}" = questallclear ] && account=veteran
if [ "$new_device" = 1 ]; then
    account=new
    rm -rf "$device" && mkdir -p "$device"
    state="$device/server-state.sqlite"
fi
if [ "$reset" = 1 ]; then
    # The device's state sits beside its preferences (the device id, the store's queue); the key store is its own.
    defaults="${MORVA_USER_DEFAULTS:-${HOME:-/tmp}/.morva/UserDefaults.prefs}"
    keys="${MORVA_KEY_STORE:-${HOME:-/tmp}/.morva/KeyStore.items}"
    store="${MORVA_STORE_STATE:-$(dirname "$defaults")/StoreQueue.json}"
    echo "== reset: a new device ($defaults, $keys) and a new server state ($state)"
    rm -f "$defaults" "$(dirname "$defaults")/DeviceIdentity.prefs" "$keys" "$store" "$store.tmp" "$state"
fi
# The engine's log beside the run's pictures, unless it is wanted on the console.
if [ "$verbose" = 0 ] && ! has_option --log; then
    if capture_dir="$(option_value --capture-dir)"; then
        case "$capture_dir" in /*) ;; *) capture_dir="$here/$capture_dir" ;; esac
        log_dir="$capture_dir"
    elif has_option --play || has_option --capture-screens || has_option --capture || has_option --capture-every; then
        log_dir="$here/build/frames"
    else
        log_dir="$here/build/run"
    fi
    args+=(--log "$log_dir/engine.log")
fi
# A log left by the last run would read as ready before this server has bound its ports.
rm -f "$server_log"
./build/tools/morva-sample-server --data "$root/server" --certs "$root/certs" \
    --state "$state" --settings "$root/bundle/Data/deployment.json" --log-requests \
    --account "$account" ${faults[@]+"${faults[@]}"} "${server_options[@]+"${server_options[@]}"}" \
    >"$server_log" 2>&1 &
server_pid=$!
stop_server() {
    if kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    # What it printed while the player ran (its start-up lines were printed before).
    if [ "$verbose" = 1 ]; then
        tail -n +"$((printed + 1))" "$server_log" | sed 's/^/server: /'
        echo "== sample server stopped"
    else
        echo "== sample server stopped (its log: $server_log)"
    fi
}
printed=0
trap stop_server EXIT
# Ready once it has bound its ports and rewritten the deployment settings.
for _ in $(seq 1 300); do
    grep -q ': ready$' "$server_log" && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "run.sh: the sample server did not start" >&2
        exit 1
    fi
    sleep 0.1
done
grep -q ': ready$' "$server_log" || { echo "run.sh: the sample server did not become ready" >&2; exit 1; }
printed=$(wc -l <"$server_log")
if [ "$verbose" = 1 ]; then
    sed 's/^/server: /' "$server_log"
else
    grep -m1 ': api ' "$server_log" | sed 's/^/server: /' || true
fi
has_option --data || args+=(--data "$root/bundle")
has_option --level || args+=(--level 0)
# No finger's road asked for and no play: the default play (a window waits for the person instead).
if [ -z "${MORVA_SAMPLE_ROUTE:-}" ] && ! has_option --play && [ "$by_hand" = 0 ]; then
    args+=(--play "$here/tools/sample-data/plays/default.play")
fi
echo "== player"
status=0
if [ "$new_device" = 1 ]; then
    # The device's home: no account, preferences, key store or downloads yet.
    HOME="$device" env -u MORVA_USER_DEFAULTS -u MORVA_KEY_STORE -u MORVA_STORE_STATE \
        ./build/tools/morva-player "${args[@]}" || status=$?
    exit "$status"
fi
./build/tools/morva-player "${args[@]}" || status=$?
exit "$status"
