#pragma once
// Two minimal league screens: each completes its set-up at once, without data, and offers only a close
// action; what else the screen shows comes from its layout.
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"

namespace Vantor::Menus::TeamBattleRanking {

class TeamBattleRankingController : public ::Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.TeamBattleRanking", TeamBattleRankingController, ::Vantor::Common::BaseScene)
  public:
    void RegisteringTaskPhase() override;
    void Initialize();
    void OnClickClose();
};

}  // namespace Vantor::Menus::TeamBattleRanking

namespace Vantor::Menus::TeamBattleReward {

class TeamBattleRewardController : public ::Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.TeamBattleReward", TeamBattleRewardController, ::Vantor::Common::BaseScene)
  public:
    void RegisteringTaskPhase() override;
    void Initialize();
    void OnClickClose();
};

}  // namespace Vantor::Menus::TeamBattleReward
