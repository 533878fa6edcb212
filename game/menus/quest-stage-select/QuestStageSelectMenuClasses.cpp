/*
 * Gathers the managed classes of the quest stage select screens, their models, views, commands and
 * scenes, into one compile-time type list and registers them with a runtime image in a single
 * call. The list covers the stage map itself, the world map, event selection, battle preparation,
 * stage detail and a few neighbouring controllers. Control enters through Register, which forwards
 * the image to the list. The list's order carries meaning, because a base has to be registered
 * before a class that derives from it, and its length is tied to a constant in the header.
 */
#include "game/menus/quest-stage-select/QuestStageSelectMenuClasses.h"

#include "game/menus/quest-stage-select/QuestBattleModes.h"
#include "game/menus/quest-stage-select/QuestStageSelectCommand.h"
#include "game/menus/quest-stage-select/QuestStageSelectMapParts.h"
#include "game/menus/quest-stage-select/QuestStageSelectView.h"
#include "game/menus/quest-stage-select/QuestWorldMap.h"
#include "game/menus/quest-stage-select/event-select/EventQuestItemModel.h"
#include "game/menus/quest-stage-select/event-select/EventQuestSelect.h"
#include "game/menus/quest-stage-select/event-select/EventQuestViews.h"
#include "game/menus/quest-stage-select/prepare/PrepareListItems.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareScene.h"
#include "game/menus/quest-stage-select/stage-detail/QuestStageDetail.h"
#include "platform/managed/Binding.h"

namespace Vantor::Menus {
namespace {
// In registration order: a base before the classes that derive from it. Named from inside Vantor::Menus: a
// using-directive for it at Vantor's scope would make "Common" ambiguous in every later file of a unity batch.
using QuestStageSelectMenuClassesList = managed::ClassList<
    QuestStageSelect::QuestStageSelectModel, QuestStageSelect::QuestStageSelectViewModel,
    QuestStageSelect::QuestStageSelectCommand, QuestStageSelect::QuestStageSelectPlatform,
    QuestStageSelect::QuestPlatformRoadView, QuestStageSelect::ProgressMapPosType, QuestStageSelect::ProgressMapPosView,
    QuestStageSelect::QuestStageProgressMapView, QuestStageSelect::QuestStageSelectView,
    QuestStageSelect::QuestStageSelectScene, QuestStageSelect::QuestWorldMap::WorldMapType,
    QuestStageSelect::QuestWorldMap::QuestWorldMapItemModel, QuestStageSelect::QuestWorldMap::QuestWorldMapModel,
    QuestStageSelect::QuestWorldMap::QuestWorldMapViewModel, QuestStageSelect::QuestWorldMap::QuestWorldMapCommand,
    QuestStageSelect::QuestWorldMap::MemoryView, QuestStageSelect::QuestWorldMap::QuestWorldMapProgressView,
    QuestStageSelect::QuestWorldMap::QuestWorldMapItemView, QuestStageSelect::QuestWorldMap::QuestWorldMapView,
    QuestStageSelect::QuestWorldMap::QuestWorldMapScene, QuestStageSelect::EventSelect::EventQuestItemModel,
    QuestStageSelect::EventSelect::EventQuestItemView, QuestStageSelect::EventSelect::EventQuestDifficultyBoxView,
    QuestStageSelect::EventSelect::EventQuestSelectDetailView, QuestStageSelect::EventSelect::EventQuestSelectModel,
    QuestStageSelect::EventSelect::EventQuestSelectViewModel, QuestStageSelect::EventSelect::EventQuestSelectCommand,
    QuestStageSelect::EventSelect::EventQuestSelectView, QuestStageSelect::EventSelect::EventQuestSelectScene,
    QuestStageSelect::Prepare::QuestStageSelectPrepareModel, QuestStageSelect::Prepare::QuestItemItemModel,
    QuestStageSelect::Prepare::QuestStageSelectPrepareViewModel, QuestStageSelect::Prepare::QuestPlayRequest,
    QuestStageSelect::Prepare::QuestStageSelectPrepareCommand, QuestStageSelect::Prepare::FriendItemView,
    QuestStageSelect::Prepare::QuestItemItemView, QuestStageSelect::Prepare::QuestStageSelectPrepareView,
    QuestStageSelect::Prepare::QuestStageSelectPrepareScene, QuestStageDetail::EnemyComparer,
    QuestStageDetail::QuestStageDetailView, QuestStageDetail::QuestStageDetailScene, MugenBattle::MugenBattleController,
    MugenBattleRanking::MugenBattleRankingController, MugenBattleReward::MugenBattleRewardController,
    QuestFriendSelect::QuestFriendSelectController>;
// The check runs while compiling, so a class added to or taken from the list without the same
// change to kClassCount stops the build instead of leaving the two out of step. The list holds 45
// entries and the constant is 45; a forty-sixth class needs 46 there.
static_assert(QuestStageSelectMenuClassesList::kCount == QuestStageSelectMenuClasses::kClassCount,
              "QuestStageSelectMenuClasses.h counts the folder's list");
}  // namespace

}  // namespace Vantor::Menus

namespace Vantor {
// Registration follows the written order of the list above, so a new class goes after its base.
// The list type sits in an unnamed namespace inside Vantor::Menus, which is why the call, made
// from Vantor, names it through Menus and why other source files reach the list through this
// function.
void QuestStageSelectMenuClasses::Register(managed::Image* image) {
    Menus::QuestStageSelectMenuClassesList::Register(image);
}
}  // namespace Vantor
