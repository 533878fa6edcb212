#!/usr/bin/env bash
# The stage select's world map in the main job (ES 3, 480x320): the first part of the sample's worldmap.play (its
# battle part cut off) against the sample server takes the ready account from the first launch through the quest
# button to the stage select and opens the world map, then closes it by chapter 1's card. The world map shows
# chapter 1's memory picture behind its card (the picture's dusk sky, which the stage select beneath has nowhere),
# and nothing is logged at error level.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; diff_tool="$4"; plays="$5"
. "$(dirname "$0")/sample-game.sh"
generate_game_sample "$generator"
sed '/^# Area 2 by its arrow/,$d' "$plays/worldmap.play" >"$work/worldmap.play"
grep -q 'capture world-map' "$work/worldmap.play" || { echo "worldmap.play no longer pictures the world map"; exit 1; }
start_sample_server "$server" --account ready
japanese_system_fonts
status=0
MORVA_USER_DEFAULTS="$work/prefs" MORVA_KEY_STORE="$work/keys" \
    "$player" --data "$work/bundle" --level 0 --gfx gles3 --size 480x320 --frames 2000000 \
    --play "$work/worldmap.play" --capture-dir "$work/pictures" --log "$work/engine.log" \
    --system-fonts "$work/system-fonts" >"$work/console.txt" 2>&1 ||
    status=$?
[[ "$status" == 0 ]] || { echo "the play failed ($status)"; tail -20 "$work/console.txt"; exit 1; }
for line in 'screen: QuestStageSelect' 'request: POST /current_quest_state/get_all_quests -> 200' \
    'screen: QuestWorldMapPopup' 'play: capture world-map' 'play: finished'; do
    grep -qxF "$line" "$work/console.txt" || { echo "the run did not say: $line"; tail -20 "$work/console.txt"; exit 1; }
done
if grep -q '^\[.*\]\[\(Error\|Fatal\|Exception\)\]' "$work/engine.log"; then
    echo "the run logged errors:"; grep '^\[.*\]\[\(Error\|Fatal\|Exception\)\]' "$work/engine.log"; exit 1
fi
# The memory picture's sky (pictures/WorldMapMemory1.json's background, 0.85 0.5 0.3), left of the card (the card
# covers the middle), and none of it on the stage select.
sky() { "$diff_tool" --count D9804D "$work/pictures/$1.png" --region 60 60 100 80 | cut -d' ' -f1; }
on_map="$(sky world-map)"; on_select="$(sky stage-select)"
[[ "$on_map" -ge 4000 ]] || { echo "the world map shows too little of the memory picture: $on_map pixels"; exit 1; }
[[ "$on_select" == 0 ]] || { echo "the stage select shows the memory's sky: $on_select pixels"; exit 1; }
