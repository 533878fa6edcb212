#!/usr/bin/env bash
# The default play (run.sh --sample game without --route or --play) against the sample server on the null device, as a
# new account: the first launch, the title, the sign-up, the tutorial's first quest played to its clear by the play's
# thumb on the pad and held attack, the home page's tutorial steps through the shop's free draw, the team edit and the
# second quest (the character change first), the account-link guidance and the tutorial's end, then the free home page's
# entry, present box, missions, chat, shop and draw, a quest battle to its result, the growth screens, a league team
# battle, the friends, the world select and the co-op battle with the server's scripted room master, every step carried
# out by a real finger, with no error logged.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; plays="$4"
. "$(dirname "$0")/sample-game.sh"
generate_game_sample "$generator"
start_sample_server "$server" --account new --coop
run_play_or_fail "$player" "$plays/default.play" "the default play"
# Every screen of the road was entered, in this order.
expected=(Title Signup QuestBattle MyPage Shop CharaGachaAnimation CharacterDetail MyPage TeamEdit MyPage
    QuestStageSelect QuestStageDetail QuestSelectPrepare QuestBattle DataLinkingGuidancePopup MyPage Title MyPage
    PresentBox Mission Chat Shop CharaGachaResult QuestStageSelect QuestWorldMapPopup QuestStageSelect
    QuestStageDetail QuestSelectPrepare QuestBattle CharacterDetail CharacterPowerup SoulTree TeamBattle
    TeamBattlePrepare TeamBattleCore Friend WorldSelect CoQuestBattleCore)
next=0
while read -r screen; do
    [[ "$next" -lt "${#expected[@]}" && "$screen" == "${expected[next]}" ]] && next=$((next + 1))
done < <(sed -n 's/^screen: \([A-Za-z]*\)$/\1/p' "$work/run.txt")
[[ "$next" == "${#expected[@]}" ]] ||
    { echo "the road stopped before the screen ${expected[next]}:"; grep '^screen: ' "$work/run.txt" | tail -5; exit 1; }
# The account made at the tutorial's start, named, the tutorial's first quest asked for and its clear sent, the
# tutorial's draw, the edited team sent, the second quest asked for and its clear sent, and the tutorial's end.
road="$(sed -n 's/^request: POST \(\/player\/update_profile\|\/tutorial\/[a-z_]*\) -> \([0-9]*\)$/\1 \2/p' \
    "$work/run.txt" | tr '\n' ';')"
[[ "$road" == '/player/update_profile 200;/tutorial/quest_play 200;/tutorial/quest_finish 200;/tutorial/gacha_play 200;'\
'/tutorial/update_teams 200;/tutorial/quest_play 200;/tutorial/quest_finish 200;/tutorial/finish 200;' ]] ||
    { echo "the tutorial's requests were: $road"; exit 1; }
# Both tutorial quests and the free quest were cleared.
[[ "$(grep -c '^battle: quest stage 1001 finished: cleared$' "$work/run.txt")" == 3 ]] ||
    { echo "the quests were not all cleared"; grep '^battle: ' "$work/run.txt"; exit 1; }
# The tutorial's home page: the gacha button, the one it leaves on, opened the shop; the stage select's second
# platform, the one the tutorial leaves on, opened its detail; the second quest's character change was the second
# portrait's tap.
for target in 'UI Root/Buttons/Gacha' 'UI Root/QuestStageSelect/Map/Platforms/Platform2' \
    'UI Root/HUD/Status/StatusUI1/Portrait'; do
    grep -qxF "play: under the finger: $target" "$work/engine.log" ||
        { echo "the tap on $target landed elsewhere"; grep '^play: under the finger' "$work/engine.log" | tail -3; exit 1; }
done
# The requests of each stop after the tutorial answered, and the team battle ended.
for request in '/present/receive_bulk' '/mission/receive' '/shop/purchase' '/gacha/play' '/main_quest/finish' \
    '/team_battle/finish'; do
    grep -q "^request: POST $request -> 200\$" "$work/run.txt" ||
        { echo "no answered $request:"; grep '^request: ' "$work/run.txt" | tail -5; exit 1; }
done
grep -q '^battle: .*team.* \(won\|lost\)' "$work/run.txt" || { echo "the team battle did not end"; exit 1; }
# The co-op battle: its waiting room, the master's start and the battle, in this order.
coop="$(grep '^battle: co-op battle' "$work/run.txt" | tr '\n' ';')"
[[ "$coop" == 'battle: co-op battle: the waiting room;battle: co-op battle: the room'"'"'s master starts;battle: co-op battle starts;' ]] ||
    { echo "the co-op battle did not start: $coop"; grep -e 'co-op master: ' -e 'rooms: ' "$work/server.txt"; exit 1; }
grep -qE '^engine log: .* \(0 errors, [0-9]+ warnings(; .*)?\)$' "$work/run.txt" ||
    { echo "errors were logged:"; grep '^engine log: ' "$work/run.txt"; engine_log_lines "$work/engine.log"; exit 1; }
