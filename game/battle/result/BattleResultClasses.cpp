/*
 * Registers the battle-result classes with a managed image: one ordered list names the grid items,
 * the widgets, the continue and pause popups and the result view, and Register hands over that
 * list as a whole.
 */
#include "game/battle/result/BattleResultClasses.h"

#include "game/battle/result/QuestBattlePopups.h"
#include "game/battle/result/QuestResultViewController.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/battle/result/ResultWidgets.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
namespace grid = Games::QuestBattle::Result::GridItem;
using namespace Games::QuestBattle::Result;
using BattleResultClassesList = managed::ClassList<
    grid::ResultPresentItemModel, grid::ResultPresentItemView, grid::ResultCharacterItemModel,
    grid::ResultCharacterItemView, grid::ResultMissionItemModel, grid::ResultMissionItemView, UiFrameOut, UiScaleShift,
    UiSpriteFade, UiNumberCountup, UiTimeCountup, UiLevelUpGauge, UiResultItemInfo,
    Battle::QuestBattleContinue::QuestBattleContinueModel, Battle::QuestBattleContinue::QuestBattleContinueViewModel,
    Battle::QuestBattleContinue::QuestBattleContinueCommand, Battle::QuestBattleContinue::QuestBattleContinueView,
    Battle::QuestBattleContinue::QuestBattleContinueScene, Battle::QuestBattlePause::StageMissionControl,
    Battle::QuestBattlePause::QuestBattlePauseModel, Battle::QuestBattlePause::QuestBattlePauseViewModel,
    Battle::QuestBattlePause::QuestBattlePauseCommand, Battle::QuestBattlePause::QuestBattlePauseView,
    Battle::QuestBattlePause::QuestBattlePauseScene, QuestResultViewController::GetItemInfo, QuestResultViewController>;
// Ties the list to the count in the header, which is 26 now. Adding or removing a class without
// changing kClassCount stops the build here.
static_assert(BattleResultClassesList::kCount == BattleResultClasses::kClassCount,
              "BattleResultClasses.h counts the folder's list");
}  // namespace

// The order of the list is the order of registration, so a derived class placed before its base
// would break the rule stated above.
void BattleResultClasses::Register(managed::Image* image) { BattleResultClassesList::Register(image); }
}  // namespace Vantor
