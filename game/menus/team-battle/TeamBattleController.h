#pragma once
// The league's hub screen: ready at once, its buttons open the rankings and the rewards.
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"

namespace Vantor::Menus::TeamBattle {

class TeamBattleController : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.TeamBattle", TeamBattleController, Vantor::Common::BaseScene)
  public:
    void Initialize();
    void OnClickRanking();
    void OnClickReward();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::TeamBattle
