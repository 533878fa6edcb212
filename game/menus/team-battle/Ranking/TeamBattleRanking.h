#pragma once
// The league ranking screen: the scene, its view model and the command with the two page requests. The
// client asks only for the page around the player ("is_self" 1) or the first page; a weekly request in
// flight is counted so that the set-up completes once, after the last of them.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class Texture2D;
}
namespace Pinwale {
template <class T>
class BindableObject;
template <class T>
class BindableList;
template <class... A>
class Action;
}  // namespace Pinwale
namespace System::Collections::Generic {
template <class T>
class Stack;
}
namespace Vantor::Model {
class TeamBattleIndexResponse;
class TeamBattleRankingResponse;
class TeamBattleRankingPlayerInfoModel;
}  // namespace Vantor::Model

namespace Vantor::Menus::TeamBattle::Ranking {

class TeamBattleRankingView;

class TeamBattleRankingViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Ranking", TeamBattleRankingViewModel, System::Object)
  public:
    TeamBattleRankingViewModel();

    Pinwale::BindableObject<Model::TeamBattleIndexResponse*>* IndexResponse = nullptr;
    Pinwale::BindableObject<Model::TeamBattleRankingResponse*>* RankingResponse = nullptr;
    Pinwale::BindableList<Model::TeamBattleRankingPlayerInfoModel*>* CurrentRankingList = nullptr;
    managed::Ref<MorvaEngine::Texture2D> EmptyPlaceHolderTexture;
    bool ScrollToMe = false;
};

class TeamBattleRankingCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Ranking", TeamBattleRankingCommand, System::Object)
  public:
    using Finished = Pinwale::Action<bool>;
    explicit TeamBattleRankingCommand(TeamBattleRankingViewModel* viewModel);

    void RefreshPlayerInfo(Model::TeamBattleIndexResponse* index);
    void RequestWeeklyRankingPage(Finished* finished);
    void RequestWeeklyRankingPage(bool isShowSelf, int32_t leagueId, Finished* finished);
    void RequestTotalRankingPage(Finished* finished);
    void RequestTotalRankingPage(bool isShowSelf, Finished* finished);
    void FinishLoad();

    managed::Ptr<TeamBattleRankingViewModel> viewModel;
    managed::Ptr<System::Collections::Generic::Stack<System::String*>> loadAsyncStack;
    managed::Ptr<System::Action> initFinished;

  private:
    void TakePage(Model::TeamBattleRankingResponse* page, bool isShowSelf);
};

class TeamBattleRankingScene : public ::Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Ranking", TeamBattleRankingScene, ::Vantor::Common::BaseScene)
  public:
    TeamBattleRankingScene();
    void RegisteringTaskPhase() override;
    void Initialize();

    managed::Ref<TeamBattleRankingView> view;
    managed::Ptr<TeamBattleRankingViewModel> viewModel;
    managed::Ptr<TeamBattleRankingCommand> command;
};

}  // namespace Vantor::Menus::TeamBattle::Ranking
