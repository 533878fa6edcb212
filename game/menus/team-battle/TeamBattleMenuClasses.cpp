/*
 * Lists the folder's classes and its enumeration in two class lists and hands each to the managed
 * image through its own Register function. The lists stay in this file, so a caller needs just the
 * small header and not the screens' headers. Compile-time checks tie the length of each list to
 * the count published in that header.
 */
#include "game/menus/team-battle/TeamBattleMenuClasses.h"

#include "game/menus/team-battle/Prepare/BattleTactics.h"
#include "game/menus/team-battle/Prepare/EnemyListItem.h"
#include "game/menus/team-battle/Prepare/TeamBattlePrepare.h"
#include "game/menus/team-battle/Prepare/TeamBattlePrepareView.h"
#include "game/menus/team-battle/Ranking/TeamBattleRanking.h"
#include "game/menus/team-battle/Ranking/TeamBattleRankingView.h"
#include "game/menus/team-battle/Ranking/TeamBattleSceneControllers.h"
#include "game/menus/team-battle/TeamBattleCharacterInfo.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/menus/team-battle/TeamBattleController.h"
#include "game/menus/team-battle/TeamBattleTypes.h"
#include "game/menus/team-battle/Top/TeamBattleTop.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TeamBattleMenuClassesList = managed::ClassList<
    Menus::TeamBattle::TeamBattleCommon, Menus::TeamBattle::TeamBattleController,
    Menus::TeamBattle::TeamBattleCharacterInfo, Menus::TeamBattle::Prepare::TeamBattlePrepareViewModel,
    Menus::TeamBattle::Prepare::TeamBattlePrepareCommand, Menus::TeamBattle::Prepare::TeamBattlePrepareScene,
    Menus::TeamBattle::Prepare::BattleTacticsButton, Menus::TeamBattle::Prepare::BattleTacticsPopupView,
    Menus::TeamBattle::Prepare::EnemyListItem, Menus::TeamBattle::Prepare::TeamBattlePrepareView,
    Menus::TeamBattleRanking::TeamBattleRankingController, Menus::TeamBattleReward::TeamBattleRewardController,
    Menus::TeamBattle::Ranking::TeamBattleRankingViewModel, Menus::TeamBattle::Ranking::TeamBattleRankingCommand,
    Menus::TeamBattle::Ranking::TeamBattleRankingScene, Menus::TeamBattle::Ranking::RankingListItem,
    Menus::TeamBattle::Ranking::TeamBattleRankingView,
    ::Assets::Vantor::Scripts::Menus::TeamBattle::Ranking::Tab::TeamBattleRankingTabButton,
    Menus::TeamBattle::Top::TeamBattleTopViewModel, Menus::TeamBattle::Top::TeamBattleTopCommand,
    Menus::TeamBattle::Top::TeamBattleTopView, Menus::TeamBattle::Top::TeamBattleTopScene>;
// Adding a class to the list without raising kClassCount, or the reverse, stops the build here. A
// class forgotten in both places is not noticed, because the check compares just the two numbers.
static_assert(TeamBattleMenuClassesList::kCount == TeamBattleMenuClasses::kClassCount,
              "TeamBattleMenuClasses.h counts the folder's list");
using TeamBattleTypeClassesList = managed::ClassList<Menus::TeamBattle::BattleTactics>;
// The enumeration has a list of its own so that it can be registered at a different time from the
// screens; a new enumeration raises this count, not the one above.
static_assert(TeamBattleTypeClassesList::kCount == TeamBattleTypeClasses::kClassCount,
              "TeamBattleMenuClasses.h counts the enumerations' list");
}  // namespace

// Registration follows the order of the list, which is why the entries can't be sorted freely.
void TeamBattleMenuClasses::Register(managed::Image* image) { TeamBattleMenuClassesList::Register(image); }
void TeamBattleTypeClasses::Register(managed::Image* image) { TeamBattleTypeClassesList::Register(image); }
}  // namespace Vantor
