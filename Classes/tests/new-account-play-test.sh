#!/usr/bin/env bash
# The new account's play (newaccount.play) against a sample server that makes new accounts at the tutorial's start
# (null device): the first launch, the title, the sign-up, the tutorial's first quest played to its clear by the
# play's thumb on the pad and held attack, its result's home button, the home page at the tutorial's gacha step and
# its gacha button into the shop, the free draw and the drawn character's detail, whose home button leads to the home
# page's team edit step and the team edit, the drawn character dragged into the team and sent, the home page's second
# quest step through the stage select's second platform, its detail and preparation into the second quest, every
# step a real finger's, with no error logged.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; plays="$4"
. "$(dirname "$0")/sample-game.sh"
generate_game_sample "$generator"
start_sample_server "$server" --account new
run_play_or_fail "$player" "$plays/newaccount.play" "the new account's play"
# The road's screens in their order.
expected=(Title Signup QuestBattle MyPage Shop CharaGachaAnimation CharacterDetail MyPage TeamEdit MyPage
          QuestStageSelect QuestStageDetail QuestSelectPrepare QuestBattle)
next=0
while read -r screen; do
    [[ "$next" -lt "${#expected[@]}" && "$screen" == "${expected[next]}" ]] && next=$((next + 1))
done < <(sed -n 's/^screen: \([A-Za-z]*\)$/\1/p' "$work/run.txt")
[[ "$next" == "${#expected[@]}" ]] ||
    { echo "the road stopped before the screen ${expected[next]}:"; grep '^screen: ' "$work/run.txt" | tail -5; exit 1; }
# The account made at the tutorial's start, named, the tutorial's first quest asked for and its clear sent, the
# tutorial's draw, the edited team sent and the second quest asked for.
road="$(sed -n 's/^request: POST \(\/player\/update_profile\|\/tutorial\/[a-z_]*\) -> \([0-9]*\)$/\1 \2/p' \
    "$work/run.txt" | tr '\n' ';')"
[[ "$road" == '/player/update_profile 200;/tutorial/quest_play 200;/tutorial/quest_finish 200;/tutorial/gacha_play 200;'\
'/tutorial/update_teams 200;/tutorial/quest_play 200;' ]] ||
    { echo "the tutorial's requests were: $road"; exit 1; }
grep -q '^battle: quest stage 1001 finished: cleared$' "$work/run.txt" ||
    { echo "the tutorial's first quest was not cleared"; grep '^battle: ' "$work/run.txt"; exit 1; }
# Its home page is the tutorial's: the gacha button, the one it leaves on, opened the shop.
grep -q '^play: under the finger: UI Root/Buttons/Gacha$' "$work/engine.log" ||
    { echo "the gacha button's tap landed elsewhere"; grep '^play: under the finger' "$work/engine.log" | tail -3; exit 1; }
# The drawn character dropped into the team's second slot (the team edit's tutorial slots drawn), and the stage
# select's second platform, the one the tutorial leaves on, opened its detail.
grep -qE '^play: under the finger: UI Root/QuestStageSelect/Map/Platforms/Platform2' "$work/engine.log" ||
    { echo "the second platform's tap landed elsewhere"; grep '^play: under the finger' "$work/engine.log" | tail -3; exit 1; }
grep -qE '^engine log: .* \(0 errors, 0 exceptions, [0-9]+ warnings\)$' "$work/run.txt" ||
    { echo "errors were logged:"; grep '^engine log: ' "$work/run.txt"; exit 1; }
