#pragma once
// The league top screen: the player's standing this week (badge, panel, streak and its bonus, the zone
// message and the zone graph with the player's marker, the opening term), the buttons to the preparation,
// ranking and web pages, the weekly result theater once, and the summary period's greyed-out look.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class Texture2D;
}  // namespace MorvaEngine
namespace Pinwale {
template <class T>
class BindableObject;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace System::Collections::Generic
namespace Vantor::Model {
class TeamBattleIndexResponse;
}
namespace Vantor::Model::Orvels {
class MTeamBattleLeague;
}
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
class UILabel;
class UISprite;
class UITable;
class UITexture;

namespace Vantor::Menus::TeamBattle {
class TeamBattleCharacterInfo;
}

namespace Vantor::Menus::TeamBattle::Top {

using TextPair = System::Collections::Generic::Dictionary<System::String*, System::String*>;

class TeamBattleTopViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Top", TeamBattleTopViewModel, System::Object)
  public:
    TeamBattleTopViewModel();
    Pinwale::BindableObject<Model::TeamBattleIndexResponse*>* BattleIndex = nullptr;
    Pinwale::BindableObject<MorvaEngine::Texture2D*>* EventBannerTexture = nullptr;
    Pinwale::BindableObject<System::String*>* EventBannerMessage = nullptr;
};

class TeamBattleTopCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Top", TeamBattleTopCommand, System::Object)
  public:
    explicit TeamBattleTopCommand(TeamBattleTopViewModel* viewModel);
    void GetIndex(System::Action* finished);
    void GetOpeningTerm();
    void GotoRanking();
    void GotoPrepare();

    managed::Ptr<TeamBattleTopViewModel> viewModel;
    managed::Ptr<Model::TeamBattleIndexResponse> indexResponse;
};

class TeamBattleTopView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Top", TeamBattleTopView, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(TeamBattleTopViewModel* viewModel, TeamBattleTopCommand* command);
    void OnClickGoToBattlePrepare();
    void OnClickGoToRanking();
    void OnClickGoToReward();
    void OnClickCampaignDetail();
    void OnClickGoToMedalExchange();
    void CheckBattleResult();
    void ShowBattleResult();
    void CheckSummary();

    // "caption" and "detail" of the streak and its next bonus.
    static TextPair* GetWinningBonusMessage(Model::TeamBattleIndexResponse* response);
    static System::String* GetZoneMessage(Model::TeamBattleIndexResponse* response);
    void LayoutGraph(Model::Orvels::MTeamBattleLeague* league);
    void LayoutCurrentPosition(int32_t leagueRate);
    // The theaters the weekly result plays, in order (the reward theater, then the rank change's); a
    // constant that names no theater (0, or no decimal integer) adds none.
    static System::Collections::Generic::List<int32_t>* BattleResultTheaterIds(
        Model::TeamBattleIndexResponse* response);
    // Switches the menu header off while the theater plays and the same header back on at its end.
    static void HideHeaderWhilePlaying(CharacterTheater::CharacterTheaterController* theater);

    int32_t graphSize = 352;
    int32_t labelOffset = 4;
    managed::Ref<TeamBattleCharacterInfo> characterInfo;
    managed::Ref<UISprite> leagueBadgeSprite;
    managed::Ref<UILabel> winningCountLabel;
    managed::Ref<UILabel> winningBonusMessageLabel;
    managed::Ref<UILabel> leaguePositionLabel;
    managed::Ref<UISprite> graphSprite;
    managed::Ref<UITable> graphTable;
    managed::Ref<UISprite> graphDownSprite;
    managed::Ref<UILabel> graphDownLabel;
    managed::Ref<UISprite> graphStaySprite;
    managed::Ref<UILabel> graphStayLabel;
    managed::Ref<UISprite> graphUpSprite;
    managed::Ref<UILabel> graphUpLabel;
    managed::Ref<UISprite> graphCurrentPositionSprite;
    managed::Ref<UITexture> eventBannerTexture;
    managed::Ref<UILabel> eventBannerMessageLabel;
    managed::Ref<MorvaEngine::GameObject> prepareButton;
    managed::Ref<MorvaEngine::GameObject> rewardButton;
    managed::Ref<MorvaEngine::GameObject> medalExchangeButton;
    managed::Ref<MorvaEngine::GameObject> rankingButton;
    managed::Ref<CharacterTheater::CharacterTheaterController> characterTheater;

    managed::Ptr<TeamBattleTopViewModel> viewModel;
    managed::Ptr<TeamBattleTopCommand> command;
    bool isShowedFirstViewTutorial = false;

  private:
    void OnIndex(Model::TeamBattleIndexResponse* response);
    void ShowEndOfBattlePopup();
};

class TeamBattleTopScene : public ::Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Top", TeamBattleTopScene, ::Vantor::Common::BaseScene)
  public:
    static constexpr const char* BannerPath = "TeamBattle/Banner/bn_sample7";
    TeamBattleTopScene();
    void RegisteringTaskPhase() override;
    void GetEventBanner();
    void Initialize();

    managed::Ref<TeamBattleTopView> view;
    managed::Ptr<TeamBattleTopViewModel> viewModel;
    managed::Ptr<TeamBattleTopCommand> command;
    System::Collections::Generic::Dictionary<System::String*, MorvaEngine::Texture2D*>* images = nullptr;

  protected:
    void OnCompletedTasks(bool success) override;
};

}  // namespace Vantor::Menus::TeamBattle::Top
