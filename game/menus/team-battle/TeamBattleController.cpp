/*
 * Runs the league's hub screen: one start-up task that completes as soon as it runs, and two
 * buttons that each ask the scene manager for another scene without passing it a parameter.
 */
#include "game/menus/team-battle/TeamBattleController.h"

#include "game/common/SceneManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"

namespace Vantor::Menus::TeamBattle {

void TeamBattleController::RegisteringTaskPhase() {
    TeamBattleController* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

// There is nothing to load, but the task registered in RegisteringTaskPhase still has to be
// reported as complete.
void TeamBattleController::Initialize() { CompleteTask(); }

void TeamBattleController::OnClickRanking() {
    Vantor::Common::SceneManager::get_Instance()->NextScene(Vantor::Common::Scenes::TeamBattleRanking, nullptr, nullptr,
                                                            true);
}

void TeamBattleController::OnClickReward() {
    Vantor::Common::SceneManager::get_Instance()->NextScene(Vantor::Common::Scenes::TeamBattleReward, nullptr, nullptr,
                                                            true);
}

MORVA_BIND(TeamBattleController) {
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickRanking);
    MORVA_METHOD(OnClickReward);
}

}  // namespace Vantor::Menus::TeamBattle
