#!/usr/bin/env bash
# The UI showcase in the player: a tap through the shell's touches reaches a button of the scrolled list (Button
# 5, through its drag forwarder to the scroll view as well), whose click the sample script logs; the level's own
# touch script (a flick of the list, a drag of the banner strip, "good day" typed into the name field) runs
# quietly, the field's value becomes "Good Day", the smile icon is dropped into the second grid, the language
# list picks "French" and the third option is switched on, which a later run restores; and the
# anchored star sits in the screen's top-right corner on a 1136 x 640 and a 960 x 640 screen (ES 3 frames).
set -euo pipefail
generator="$1"; player="$2"; diff_tool="$3"
work="$(mktemp -d)"
. "$(dirname "${BASH_SOURCE[0]}")/own-home.sh"
trap 'rm -rf "$work"' EXIT
# The picked language and option are stored; a store of the test's own keeps the runs alike.
export MORVA_USER_DEFAULTS="$work/UserDefaults.prefs"
. "$(dirname "${BASH_SOURCE[0]}")/game-sample-copy.sh"
game_sample_into "$generator" "$work"

# 1280 x 720 is the design size: root units are pixels from the centre. The grid puts Button 5 104 units down.
printf 'frames 70\n60 began 0 640 256\n61 ended 0 640 256\n' >"$work/tap.touches"
"$player" --data "$work/bundle" --level ui-showcase --size 1280x720 --touches "$work/tap.touches" --gfx null \
    --log-summary >"$work/tap.txt" 2>&1 || { echo "the tap run failed"; cat "$work/tap.txt"; exit 1; }
grep -qx "logged 0 errors, 0 assertions, 0 exceptions, 0 warnings" "$work/tap.txt" ||
    { echo "the tap run reported problems:"; grep -v "^frame \|^rigidbody " "$work/tap.txt"; exit 1; }
clicks="$(grep -c "^Clicked " "$work/tap.txt" || true)"
[[ "$clicks" == 1 ]] && grep -qx "Clicked Button 5" "$work/tap.txt" ||
    { echo "expected one click on Button 5:"; grep "^Clicked " "$work/tap.txt" || true; exit 1; }
"$player" --data "$work/bundle" --level ui-showcase --size 1280x720 --gfx null --log-summary \
    --touches "$work/bundle/Data/ui-showcase.touches" >"$work/drag.txt" 2>&1 ||
    { echo "the drag run failed"; cat "$work/drag.txt"; exit 1; }
grep -qx "logged 0 errors, 0 assertions, 0 exceptions, 0 warnings" "$work/drag.txt" ||
    { echo "the drag run reported problems:"; grep -v "^frame \|^rigidbody " "$work/drag.txt"; exit 1; }
for line in "Name Good Day" "Dropped Smile Item into Drop Grid" "Language French" "Option Option 3"; do
    grep -qx "$line" "$work/drag.txt" || { echo "the drag run did not log \"$line\":"; grep "^Name \|^Dropped \|^Language \|^Option " "$work/drag.txt" || true; exit 1; }
done

# A tap on "Slide" plays the click tone and slides the window out, quietly.
printf 'frames 40\n20 began 0 220 40\n21 ended 0 220 40\n' >"$work/slide.touches"
"$player" --data "$work/bundle" --level ui-showcase --size 1280x720 --touches "$work/slide.touches" --gfx null \
    --log-summary >"$work/slide.txt" 2>&1 || { echo "the slide run failed"; cat "$work/slide.txt"; exit 1; }
grep -qx "logged 0 errors, 0 assertions, 0 exceptions, 0 warnings" "$work/slide.txt" ||
    { echo "the slide run reported problems:"; grep -v "^frame \|^rigidbody " "$work/slide.txt"; exit 1; }
grep -qx "Clicked Slide" "$work/slide.txt" || { echo "the tap did not reach Slide"; exit 1; }

# The option the drag run switched on is stored when the player shuts down (the saved option writes it while
# its objects are disabled) and restored by the next run.
"$player" --data "$work/bundle" --level ui-showcase --size 1280x720 --gfx null --frames 3 >"$work/again.txt" 2>&1 ||
    { echo "the second run failed"; cat "$work/again.txt"; exit 1; }
grep -qx "Restored option Option 3" "$work/again.txt" ||
    { echo "the second run did not restore Option 3:"; grep "^Restored option" "$work/again.txt" || true; exit 1; }

# The star's fill colour, all of it within 100 pixels of the top-right corner.
star=ffd933
for size in 1136x640 960x640; do
    width="${size%x*}"
    "$player" --data "$work/bundle" --level ui-showcase --size "$size" --frames 5 --capture 5 \
        --capture-dir "$work/frames-$size" >"$work/capture-$size.txt" 2>&1 ||
        { echo "the $size run failed"; cat "$work/capture-$size.txt"; exit 1; }
    frame="$work/frames-$size/frame-0005.png"
    all="$("$diff_tool" --count "$star" "$frame" | cut -d' ' -f1)"
    corner="$("$diff_tool" --count "$star" "$frame" --region "$((width - 100))" 0 100 100 | cut -d' ' -f1)"
    [[ "$all" -ge 200 && "$corner" == "$all" ]] ||
        { echo "$size: $corner of the star's $all pixels in the top-right corner"; exit 1; }
done
