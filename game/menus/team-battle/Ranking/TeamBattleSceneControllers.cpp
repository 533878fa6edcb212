/*
 * Runs two scenes whose set-up follows one pattern: the registering phase hands Initialize over as
 * a task, and Initialize reports it finished straight away.
 */
#include "game/menus/team-battle/Ranking/TeamBattleSceneControllers.h"

#include "game/common/SceneManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"

namespace Vantor::Menus::TeamBattleRanking {

void TeamBattleRankingController::RegisteringTaskPhase() {
    TeamBattleRankingController* self = this;
    // The task and its completion belong together: if Initialize stopped calling CompleteTask,
    // this registered task would stay open.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}
void TeamBattleRankingController::Initialize() { CompleteTask(); }
// Returns through the scene manager's history, so no target scene is named here.
void TeamBattleRankingController::OnClickClose() { ::Vantor::Common::SceneManager::get_Instance()->BackScene(); }

}  // namespace Vantor::Menus::TeamBattleRanking

namespace Vantor::Menus::TeamBattleReward {

void TeamBattleRewardController::RegisteringTaskPhase() {
    TeamBattleRewardController* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}
// A load added here would have to delay CompleteTask until its data has arrived.
void TeamBattleRewardController::Initialize() { CompleteTask(); }
void TeamBattleRewardController::OnClickClose() { ::Vantor::Common::SceneManager::get_Instance()->BackScene(); }

}  // namespace Vantor::Menus::TeamBattleReward

MORVA_BIND(Vantor::Menus::TeamBattleRanking::TeamBattleRankingController) {
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickClose);
}
MORVA_BIND(Vantor::Menus::TeamBattleReward::TeamBattleRewardController) {
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickClose);
}
