#!/usr/bin/env bash
# The player's --capture-screens on the sample's returning play (ES 3, 480x320): a picture of each screen once it has
# settled and of each popup once opened, numbered in the order they came (the title and its popups, the two login
# bonuses, the home page), no two alike, and the contact sheet beside them whose size is that of its grid of
# labelled thumbnails (Classes/ContactSheet.h); the run prints the folder. On the null device the option is refused.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; diff="$4"; plays="$5"
. "$(dirname "$0")/sample-game.sh"
quiet() { grep -v "^frame \|^rigidbody \|^animator " "$1" | tail -30; }

status=0
"$player" --gfx null --capture-screens >"$work/null.txt" 2>&1 || status=$?
[[ "$status" == 2 ]] && grep -q -- '--capture needs a GL device' "$work/null.txt" ||
    { echo "--capture-screens on the null device ended with status $status"; cat "$work/null.txt"; exit 1; }

generate_game_sample "$generator"
start_sample_server "$server" --account ready
pictures="$work/pictures"
japanese_system_fonts
status=0
MORVA_USER_DEFAULTS="$work/run.prefs" MORVA_KEY_STORE="$work/run.keys" \
    "$player" --data "$work/bundle" --level 0 --gfx gles3 --size 480x320 --frames 2000000 \
    --play "$plays/returning.play" --capture-screens --capture-dir "$pictures" --system-fonts "$work/system-fonts" \
    >"$work/run.txt" 2>&1 || status=$?
[[ "$status" == 0 ]] || { echo "the returning play ended with status $status"; quiet "$work/run.txt"; exit 1; }
if grep -q '^\[.*\]\[Error\]' "$work/run.txt"; then
    echo "errors were logged:"; grep '^\[.*\]\[Error\]' "$work/run.txt"; exit 1
fi

# The screens in the order they came, each pictured once it settled.
mapfile -t shots < <(cd "$pictures" && ls -- [0-9][0-9]-*.png)
count=${#shots[@]}
order="$(printf '%s\n' "${shots[@]}" | sed 's/^[0-9]*-//; s/\.png$//' | grep -x 'Title\|MyPage\|LoginBonusBeginner\|LoginBonusNormal' |
    uniq | tr '\n' ' ')"
# (The home page's first showing may not settle before the news page and the bonus cover it: the server answers in
# the world's time.)
[[ "$order" =~ ^Title\ (MyPage\ )?LoginBonusBeginner\ LoginBonusNormal\ MyPage\ $ ]] ||
    { echo "the screens came as: $order (pictures: ${shots[*]})"; exit 1; }
# The game service's two popups on the title (its question, its notice), each pictured once opened, before the play
# answered it.
(($(printf '%s\n' "${shots[@]}" | grep -c -- '-Title-popup\.png$') == 2)) ||
    { echo "the title's popups were not pictured: ${shots[*]}"; exit 1; }
for i in "${!shots[@]}"; do
    [[ "${shots[i]}" == "$(printf '%02d-' $((i + 1)))"* ]] || { echo "the pictures are not numbered in order: ${shots[*]}"; exit 1; }
    grep -q "^screen: ${shots[i]%.png} settled$" "$work/run.txt" || { echo "${shots[i]} was not announced"; exit 1; }
done
# No two alike (each a new screen or a new state of one).
for ((i = 0; i < count; i++)); do
    for ((j = i + 1; j < count; j++)); do
        if "$diff" "$pictures/${shots[i]}" "$pictures/${shots[j]}" >/dev/null 2>&1; then
            echo "${shots[i]} and ${shots[j]} are the same picture"; exit 1
        fi
    done
done

# The contact sheet: a grid of four columns of 160-pixel thumbnails (107 high for 480x320) over 18-pixel labels,
# 8 pixels apart.
sheet="$pictures/contact-sheet.png"
[[ -f "$sheet" ]] || { echo "no contact sheet"; exit 1; }
grep -q "^captured $count screens into $pictures (contact sheet: contact-sheet.png)$" "$work/run.txt" ||
    { echo "the run did not print the folder"; quiet "$work/run.txt"; exit 1; }
size="$(od -An -tu1 -j16 -N8 "$sheet" | tr -s ' ' | sed 's/^ //')"
read -r w3 w2 w1 w0 h3 h2 h1 h0 <<<"$size"
width=$(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0)); height=$(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0))
columns=$((count < 4 ? count : 4)); rows=$(((count + 3) / 4))
expected_width=$((8 + columns * (160 + 8))); expected_height=$((8 + rows * (107 + 18 + 8)))
[[ "$width x $height" == "$expected_width x $expected_height" ]] ||
    { echo "the contact sheet of $count pictures is ${width}x$height, not ${expected_width}x$expected_height"; exit 1; }
colours="$("$diff" --colours "$sheet")"
((${colours%% *} > 1000)) || { echo "the contact sheet is nearly blank: $colours"; exit 1; }
