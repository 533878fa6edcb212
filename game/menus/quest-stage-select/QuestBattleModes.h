#pragma once
// The screens of battle modes that have no content yet (the endless battle, its ranking and its rewards) and the
// quest friend selector: each scene completes its set-up at once and only moves between screens.
#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Menus::MugenBattle {
class MugenBattleController : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.MugenBattle", MugenBattleController, Vantor::Common::BaseScene)
  public:
    void OnClickRanking();
    void OnClickReward();

  protected:
    void RegisteringTaskPhase() override;
};
}  // namespace Vantor::Menus::MugenBattle

namespace Vantor::Menus::MugenBattleRanking {
class MugenBattleRankingController : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.MugenBattleRanking", MugenBattleRankingController, Vantor::Common::BaseScene)
  public:
    void OnClickClose();

  protected:
    void RegisteringTaskPhase() override;
};
}  // namespace Vantor::Menus::MugenBattleRanking

namespace Vantor::Menus::MugenBattleReward {
class MugenBattleRewardController : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.MugenBattleReward", MugenBattleRewardController, Vantor::Common::BaseScene)
  public:
    void OnClickClose();

  protected:
    void RegisteringTaskPhase() override;
};
}  // namespace Vantor::Menus::MugenBattleReward

namespace Vantor::Menus::QuestFriendSelect {
class QuestFriendSelectController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestFriendSelect", QuestFriendSelectController, MorvaEngine::MonoBehaviour)
  public:
    void Awake() {}
    void OnClickClose();
    void OnClickOk() {}
    void OnClickFriend() {}
};
}  // namespace Vantor::Menus::QuestFriendSelect
