#!/usr/bin/env bash
# The sample story in the player (ES 3 frames): the developers' theater level plays theater 100 against the sample
# server, its finger tapping each page away. The story waits for its pictures from the asset host in real time, so
# its frame numbers move from run to run; the moments checked are counted back and forth from the taps the log
# names, and two plays show the same pixels at each of them.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; diff_tool="$4"; levels_dir="$5"
. "$(dirname "$0")/sample-game.sh"
# The boot level is level 0; the other levels follow in the byte order of their names.
level="$(cd "$levels_dir" && ls -- *.json | sed 's/\.json$//' | grep -vx Intro | LC_ALL=C sort | grep -nx DebugTheater |
    cut -d: -f1)"
[[ -n "$level" ]] || { echo "the game sample has no level DebugTheater"; exit 1; }

generate_game_sample "$generator"
start_sample_server "$server"

# Each play on a device of its own (the bundle's copy holds its downloads): each fetches the master database and
# every picture.
play() {
    local run="$1"
    cp -R "$work/bundle" "$work/$run-bundle"
    MORVA_USER_DEFAULTS="$work/$run.prefs" MORVA_KEY_STORE="$work/$run.keys" \
        "$player" --data "$work/$run-bundle" --level "$level" --size 480x320 --frames 3000 --capture-every 1 \
        --capture-dir "$work/$run" --log-summary >"$work/$run.txt" 2>&1 ||
        { echo "the $run play failed"; tail -50 "$work/$run.txt"; exit 1; }
    grep -q "^logged 0 errors, 0 assertions, 0 exceptions" "$work/$run.txt" ||
        { echo "the $run play reported problems:"; grep -v "^frame \|^rigidbody " "$work/$run.txt" | tail -50; exit 1; }
    [[ "$(grep -c "^Theater: finished$" "$work/$run.txt")" == 1 ]] ||
        { echo "the $run play did not finish once within 3000 frames"; grep "^Theater:" "$work/$run.txt"; exit 1; }
}
# The frame at which the log line starting with the text was written.
frame_of() {
    awk -v text="$2" '/^frame /{f = $2} index($0, text) == 1 {print f; exit}' "$work/$1.txt"
}
png() { printf '%s/%s/frame-%04d.png' "$work" "$1" "$2"; }
count() { "$diff_tool" --count "$1" "$2" --region "$3" "$4" "$5" "$6" | cut -d' ' -f1; }

play first
play second

# The moments, by the frames of each play.
declare -A seen
moments() {
    local run="$1" first second away last
    first="$(frame_of "$run" 'Theater: tap after "Look, the')"
    second="$(frame_of "$run" 'Theater: tap after "Wait...')"
    away="$(frame_of "$run" 'Theater: tap after "Out of the way!"')"
    last="$(frame_of "$run" 'Theater: tap after "Let us go."')"
    [[ -n "$first" && -n "$second" && -n "$away" && -n "$last" ]] || { echo "the $run play missed a page"; grep "^Theater:" "$work/$run.txt"; exit 1; }
    # The first frame of the two characters' slide in from the edges, see-through, each across its edge.
    seen[$run.slide]=$((first - 93))
    # Sora's first line typed in full, the page arrow waiting (the tap comes 30 frames after the wait starts).
    seen[$run.sora]=$((first - 1))
    seen[$run.ren]=$((second - 1))
    # Sora has left her slot (the row before faded her out) and speaks from the right.
    seen[$run.exited]=$((away - 1))
    # The closing fade: the picture just before, half-way, and black.
    seen[$run.before_close]=$((last + 17))
    seen[$run.closing]=$((last + 23))
    seen[$run.closed]=$((last + 40))
}
moments first
moments second
failures=0
expect() {
    local what="$1" got="$2" op="$3" want="$4" ok=0
    [[ "$got" =~ ^[0-9]+$ ]] || { echo "$what: no count ($got)"; failures=$((failures + 1)); return; }
    case "$op" in
        eq) ((got == want)) && ok=1 ;;
        ge) ((got >= want)) && ok=1 ;;
        lt) ((got < want)) && ok=1 ;;
    esac
    if ((ok == 0)); then
        echo "$what: $got, expected $op $want"
        failures=$((failures + 1))
    fi
}
sepia=c3b7a2 sky=7399cc window=232c4f
# The characters' coats in their standing pictures (their figures rendered, the coats in their shades): the middle of
# Sora's purple coat and of Ren's green one. Lit, the coat's own channel stands well above the others (by 30 and 50);
# dimmed to half, only a little (12 and 18), which neither background's sepia nor sky does inside those boxes.
dominant() { "$diff_tool" --dominant "$1" "$2" "$3" --region "$4" "$5" "$6" "$7" | cut -d' ' -f1; }
sora_lit() { dominant blue 30 "$1" 122 130 30 20; }
sora_shown() { dominant blue 12 "$1" 122 130 30 20; }
ren_lit() { dominant green 50 "$1" 366 130 30 20; }
ren_shown() { dominant green 18 "$1" 366 130 30 20; }
f="$(png first "${seen[first.sora]}")"
# Background 4 with sepia between the characters (at the twelfth-columns 3 and 9 of the 960-unit-wide screen), who
# stand from the screen's foot to near its top.
expect "sepia background" "$(count $sepia "$f" 195 10 90 140)" eq 12600
# The talk window: its body (left of the skip button on its corner), the gold line on its top edge, the background's
# ground band behind it between the characters, white and red words, the page arrow.
expect "talk window body" "$(count $window "$f" 0 230 430 80)" ge 26000
expect "window top line" "$(count f2cc59 "$f" 0 222 480 8)" ge 900
expect "ground band" "$(count b4ad6f "$f" 195 200 90 20)" ge 1440
expect "white text" "$(count ffffff "$f" 0 230 440 40)" ge 40
expect "red words" "$(count ff0000 "$f" 0 230 440 40)" ge 30
expect "page arrow" "$(count ffd933 "$f" 455 285 25 25)" ge 6
# Sora (speaking) lit in the left slot at position 3, Ren dimmed to half at 9.
expect "Sora lit" "$(sora_lit "$f")" ge 500
expect "Ren dimmed" "$(ren_lit "$f")" eq 0
expect "Ren shown" "$(ren_shown "$f")" ge 500
# The skip button, whole on the screen in the talk window's top right corner, where it covers none of a menu
# screen's or a battle's buttons at any width.
expect "skip button" "$(count 8c94a6 "$f" 436 230 40 22)" ge 600
# The next row's speaker is Ren: the highlight changes sides, the row drops the sepia and no word is red (the talk
# window only: Ren's lit face has a red mouth).
f="$(png first "${seen[first.ren]}")"
expect "Sora dimmed" "$(sora_lit "$f")" eq 0
expect "Sora shown" "$(sora_shown "$f")" ge 500
expect "Ren lit" "$(ren_lit "$f")" ge 500
expect "plain background" "$(count $sky "$f" 195 10 90 140)" eq 12600
expect "red words on Ren's page" "$("$diff_tool" --dominant red 80 "$f" --region 0 230 480 90 | cut -d' ' -f1)" eq 0
# Sora's exit leaves her slot empty: the sky where she stood, no box of her picture's place.
f="$(png first "${seen[first.exited]}")"
expect "left slot empty after the exit" "$(count $sky "$f" 60 40 110 150)" eq 16500
# Mid-slide: each character still short of its slot, something over the screen's edge strips (the left one below the
# skip button), which are clear when Sora speaks.
f="$(png first "${seen[first.slide]}")"
expect "left edge strip while sliding" "$(count $sepia "$f" 0 62 30 100)" lt 3000
expect "right edge strip while sliding" "$(count $sepia "$f" 455 40 25 100)" lt 2500
expect "Ren at his place while sliding" "$(ren_shown "$f")" lt 500
f="$(png first "${seen[first.sora]}")"
expect "left edge strip standing" "$(count $sepia "$f" 0 62 30 100)" eq 3000
expect "right edge strip standing" "$(count $sepia "$f" 455 40 25 100)" eq 2500
# The closing fade to black: full picture, darkened (neither the sky nor black), black.
expect "sky before the close" "$(count $sky "$(png first "${seen[first.before_close]}")" 195 10 90 140)" eq 12600
f="$(png first "${seen[first.closing]}")"
expect "sky half-way through the close" "$(count $sky "$f" 195 10 90 140)" eq 0
expect "black half-way through the close" "$(count 000000 "$f" 195 10 90 140)" eq 0
expect "black after the close" "$(count 000000 "$(png first "${seen[first.closed]}")" 0 0 480 320)" eq 153600

# The same moments of the second play show the same pixels.
for moment in slide sora ren exited before_close closing closed; do
    "$diff_tool" "$(png first "${seen[first.$moment]}")" "$(png second "${seen[second.$moment]}")" >"$work/diff.txt" ||
        { echo "the plays differ at $moment (frames ${seen[first.$moment]} and ${seen[second.$moment]}):"
          cat "$work/diff.txt"; failures=$((failures + 1)); }
done
[[ "$failures" == 0 ]] || exit 1
