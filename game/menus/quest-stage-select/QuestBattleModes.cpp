/*
 * Handles scene set-up and button clicks for four small screens by handing all the work to the
 * base scene's task mechanism and to SceneManager. Three of the controllers register one task that
 * reports completion as soon as it runs; the friend selector takes no part in that phase. Clicks
 * go through the file-local Next or Back helpers, and no state is kept here. The bind blocks
 * expose the handlers by name.
 */
#include "game/menus/quest-stage-select/QuestBattleModes.h"

#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "platform/managed/Binding.h"

namespace {
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
constexpr uint32_t kProtectedVirtual = managed::MethodAttr::Private | managed::MethodAttr::Virtual;

// The first null is the scene parameter, so the ranking and reward screens open without any input
// from here.
void Next(Scenes scene) { SceneManager::get_Instance()->NextScene(scene, nullptr, nullptr, true); }
// Names no destination: the scene to return to is left to SceneManager.
void Back() { SceneManager::get_Instance()->BackScene(); }
}  // namespace

namespace Vantor::Menus::MugenBattle {
void MugenBattleController::RegisteringTaskPhase() {
    MugenBattleController* self = this;
    // The task loads nothing, so it can call CompleteTask straight away; work added here would
    // have to finish before that call.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->CompleteTask(); }));
}
void MugenBattleController::OnClickRanking() { Next(Scenes::MugenBattleRanking); }
void MugenBattleController::OnClickReward() { Next(Scenes::MugenBattleReward); }
MORVA_BIND(MugenBattleController) {
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(OnClickRanking);
    MORVA_METHOD(OnClickReward);
}
}  // namespace Vantor::Menus::MugenBattle

namespace Vantor::Menus::MugenBattleRanking {
void MugenBattleRankingController::RegisteringTaskPhase() {
    MugenBattleRankingController* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->CompleteTask(); }));
}
void MugenBattleRankingController::OnClickClose() { Back(); }
MORVA_BIND(MugenBattleRankingController) {
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(OnClickClose);
}
}  // namespace Vantor::Menus::MugenBattleRanking

namespace Vantor::Menus::MugenBattleReward {
void MugenBattleRewardController::RegisteringTaskPhase() {
    MugenBattleRewardController* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->CompleteTask(); }));
}
void MugenBattleRewardController::OnClickClose() { Back(); }
MORVA_BIND(MugenBattleRewardController) {
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(OnClickClose);
}
}  // namespace Vantor::Menus::MugenBattleReward

namespace Vantor::Menus::QuestFriendSelect {
// This class derives from MonoBehaviour rather than BaseScene, so it has no task to register or
// complete.
void QuestFriendSelectController::OnClickClose() { Back(); }
MORVA_BIND(QuestFriendSelectController) {
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(OnClickOk);
    MORVA_METHOD(OnClickFriend);
}
}  // namespace Vantor::Menus::QuestFriendSelect
