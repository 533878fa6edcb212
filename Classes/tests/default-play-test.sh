#!/usr/bin/env bash
# The default play (run.sh --sample game without --route or --play) against the sample server on the null device:
# the ready account from a new device's first launch through the home page's entry, present box, missions, chat, shop and
# draw, a quest battle to its result, the growth screens, a league team battle, a theater story, the world select and
# the co-op battle with the server's scripted room master, every step carried out by a real finger, with no error
# logged.
set -euo pipefail
generator="$1"; player="$2"; server="$3"; plays="$4"
. "$(dirname "$0")/sample-game.sh"
generate_game_sample "$generator"
start_sample_server "$server" --account ready --coop
run_play_or_fail "$player" "$plays/default.play" "the default play"
# Every screen of the road was entered, in this order.
expected=(MyPage PresentBox Mission Chat Shop CharaGachaResult QuestStageSelect QuestStageDetail QuestSelectPrepare
    QuestBattle CharacterDetail CharacterPowerup SoulTree TeamBattle TeamBattlePrepare TeamBattleCore
    TheaterOnlyQuest WorldSelect CoQuestBattleCore)
next=0
while read -r screen; do
    [[ "$next" -lt "${#expected[@]}" && "$screen" == "${expected[next]}" ]] && next=$((next + 1))
done < <(sed -n 's/^screen: \([A-Za-z]*\)$/\1/p' "$work/run.txt")
[[ "$next" == "${#expected[@]}" ]] ||
    { echo "the road stopped before the screen ${expected[next]}:"; grep '^screen: ' "$work/run.txt" | tail -5; exit 1; }
# The requests of each stop answered, and both battles ended.
for request in '/present/receive_bulk' '/mission/receive' '/shop/purchase' '/gacha/play' '/main_quest/finish' \
    '/team_battle/finish'; do
    grep -q "^request: POST $request -> 200\$" "$work/run.txt" ||
        { echo "no answered $request:"; grep '^request: ' "$work/run.txt" | tail -5; exit 1; }
done
grep -q '^battle: quest stage 1001 finished: cleared$' "$work/run.txt" || { echo "the quest was not cleared"; exit 1; }
grep -q '^battle: .*team.* \(won\|lost\)' "$work/run.txt" || { echo "the team battle did not end"; exit 1; }
# The co-op battle: its waiting room, the master's start and the battle, in this order.
coop="$(grep '^battle: co-op battle' "$work/run.txt" | tr '\n' ';')"
[[ "$coop" == 'battle: co-op battle: the waiting room;battle: co-op battle: the room'"'"'s master starts;battle: co-op battle starts;' ]] ||
    { echo "the co-op battle did not start: $coop"; exit 1; }
grep -qE '^engine log: .* \(0 errors, 0 exceptions, [0-9]+ warnings\)$' "$work/run.txt" ||
    { echo "errors were logged:"; grep '^engine log: ' "$work/run.txt"; exit 1; }
