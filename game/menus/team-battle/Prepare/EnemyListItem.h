#pragma once
// One rival row of the league preparation: the rival's leader (a tap opens the rival's status screen), name
// (a computer rival's is a text key), power, the score-up balloon when the rival pays more than the usual
// points, and the battle button that reports the row to the screen.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class Texture2D;
class Transform;
}  // namespace MorvaEngine
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Common {
class CharacterThumbnailHolder;
}
namespace Vantor::Model {
class TeamBattleEnemyInfoModel;
}
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::TeamBattle::Prepare {

class EnemyListItem : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Prepare", EnemyListItem, MorvaEngine::MonoBehaviour)
  public:
    using ClickAction = Pinwale::Action<EnemyListItem*>;

    managed::Ref<Vantor::Common::CharacterThumbnailHolder> characterThumbnailHolder;
    managed::Ref<UILabel> playerNameLabel;
    managed::Ref<UILabel> battlePowerLabel;
    managed::Ref<UILabel> scoreUpLabel;
    managed::Ref<MorvaEngine::GameObject> scoreUpBalloonObject;
    managed::Ref<UITexture> gotoBattleButtonTexture;
    managed::Ref<UISprite> bpSprite;
    managed::Ref<MorvaEngine::Transform> gotoBattleAnimationPosition;

    Model::TeamBattleEnemyInfoModel* get_EnemyInfo() const { return enemyInfo.Get(); }
    // The battle-point mark's object, looked up once.
    MorvaEngine::GameObject* get_BpObject();
    MorvaEngine::Transform* get_GoToBattleAnimationPosition() const { return gotoBattleAnimationPosition.Get(); }

    void Initialize(Model::TeamBattleEnemyInfoModel* info, MorvaEngine::Texture2D* buttonTexture,
                    ClickAction* onBattleClicked);
    void BattleButtonClicked();
    // The rival's details, then its status screen with the league and rank ("leagueId", "rank").
    void ShowEnemyDetail(int32_t playerId);

    // "ui_teambattle_prepare_chooseenemy_scoreup_balloon"'s rate: the point rate rounded, halves away from zero.
    static int32_t BalloonRate(float pointRate);

  private:
    managed::Ptr<ClickAction> battleClicked;
    managed::Ptr<Model::TeamBattleEnemyInfoModel> enemyInfo;
    managed::Ref<MorvaEngine::GameObject> bpObject;
};

}  // namespace Vantor::Menus::TeamBattle::Prepare
