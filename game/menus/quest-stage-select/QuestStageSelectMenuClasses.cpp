#include "game/menus/quest-stage-select/QuestStageSelectMenuClasses.h"

#include "game/menus/quest-stage-select/QuestBattleModes.h"
#include "game/menus/quest-stage-select/QuestStageSelectCommand.h"
#include "game/menus/quest-stage-select/QuestStageSelectMapParts.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus;
using QuestStageSelectMenuClassesList =
    managed::ClassList<QuestStageSelect::QuestStageSelectModel, QuestStageSelect::QuestStageSelectViewModel,
                       QuestStageSelect::QuestStageSelectCommand, QuestStageSelect::QuestStageSelectPlatform,
                       QuestStageSelect::QuestPlatformRoadView, QuestStageSelect::ProgressMapPosType,
                       QuestStageSelect::ProgressMapPosView, QuestStageSelect::QuestStageProgressMapView,
                       MugenBattle::MugenBattleController, MugenBattleRanking::MugenBattleRankingController,
                       MugenBattleReward::MugenBattleRewardController, QuestFriendSelect::QuestFriendSelectController>;
static_assert(QuestStageSelectMenuClassesList::kCount == QuestStageSelectMenuClasses::kClassCount,
              "QuestStageSelectMenuClasses.h counts the folder's list");
}  // namespace

void QuestStageSelectMenuClasses::Register(managed::Image* image) { QuestStageSelectMenuClassesList::Register(image); }
}  // namespace Vantor
