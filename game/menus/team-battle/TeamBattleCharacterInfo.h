#pragma once
// The player-information panel of the league screens: a player's or rival's league badge and rank, name, ranking
// position, score and attack power, with the leader's thumbnail. A layout may leave any widget out; every
// operation skips what is missing. Main thread only.
#include "framework/core/lang/Callables.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UILabel;
class UISprite;
namespace Vantor::Common {
class CharacterThumbnailHolder;
class CharacterThumbnailView;
}  // namespace Vantor::Common
namespace Vantor::Model {
class CharacterModel;
class TeamBattleEnemyInfoModel;
class TeamBattleEnemyModel;
class TeamBattleIndexResponse;
class TeamBattlePrepareResponse;
}  // namespace Vantor::Model

namespace Vantor::Menus::TeamBattle {

class TeamBattleCharacterInfo : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamBattle", TeamBattleCharacterInfo, MorvaEngine::MonoBehaviour)
  public:
    using ClickHandler = Pinwale::Action<Model::CharacterModel*>;

    ::Vantor::Common::CharacterThumbnailView* get_Thumbnail();
    // The player's own panel from the league summary (none: only the thumbnail and name).
    void Initialize(Model::TeamBattleIndexResponse* index, ClickHandler* onClick);
    // From the preparation: a rival's panel when `enemy` is given, else the player's.
    void Initialize(Model::TeamBattlePrepareResponse* prepare, Model::TeamBattleEnemyInfoModel* enemy,
                    ClickHandler* onClick);
    // The rival of a played battle; league and rank widgets stay as they are.
    void InitializeEnemy(Model::TeamBattleEnemyModel* enemy, ClickHandler* onClick);
    // Every widget under the thumbnail drawn 10 deeper.
    void FixThumbnailDepth();
    // The summary period's look: dashes, hidden images, the league name in yellow reading the summary text.
    void SetSummaryMode();

    managed::Ref<UISprite> leagueBadgeSprite;
    managed::Ref<UISprite> leagueRankSprite;
    managed::Ref<UILabel> leagueNameLabel;
    managed::Ref<::Vantor::Common::CharacterThumbnailHolder> thumbnail;
    managed::Ref<UILabel> userNameLabel;
    managed::Ref<UILabel> rankLabel;
    managed::Ref<UILabel> scoreLabel;
    managed::Ref<UISprite> attackPowerSprite;
    managed::Ref<UILabel> attackPowerLabel;

  private:
    // The player's main team's first character to the thumbnail; false without a main team.
    bool ShowMainLeader(ClickHandler* onClick);
    void ShowPower(int32_t power);
};

}  // namespace Vantor::Menus::TeamBattle
