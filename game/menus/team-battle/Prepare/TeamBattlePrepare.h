#pragma once
// The league's preparation screen, its data and server side: the teams, the preparation answer that drives
// the view, the play request (the chosen tab's team made main, every team's tactics in "order") whose answer
// is stored as the battle screen's "play_info", and the move to the battle once the view's animation is over.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace MorvaEngine {
class Texture2D;
}
namespace Pinwale {
class ILogger;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace Vantor::Model {
class TeamBattleEnemyInfoModel;
class TeamBattlePrepareResponse;
class TeamModel;
}  // namespace Vantor::Model

namespace Vantor::Menus::QuestStageSelect::Prepare {
class QuestItemItemModel;
}

namespace Vantor::Menus::TeamBattle::Prepare {

class TeamBattlePrepareViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Prepare", TeamBattlePrepareViewModel, System::Object)
  public:
    using TeamBindableList = Pinwale::BindableList<Model::TeamModel*>;
    using ItemBindableList = Pinwale::BindableList<QuestStageSelect::Prepare::QuestItemItemModel*>;

    TeamBattlePrepareViewModel();

    TeamBindableList* Teams = nullptr;
    // The buff items a league battle offers; the selected ones go with the play request.
    ItemBindableList* BuffItems = nullptr;
    // Empty until the preparation answer arrives.
    Pinwale::BindableObject<Model::TeamBattlePrepareResponse*>* BattlePrepareResponse = nullptr;
    managed::Ref<MorvaEngine::Texture2D> GotoBattleButtonTexture;
};

class TeamBattlePrepareCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Prepare", TeamBattlePrepareCommand, System::Object)
  public:
    using IdList = System::Collections::Generic::List<int32_t>;
    // The content types of the buff items a league battle takes, in this order.
    static constexpr const char* TeamBattleEnableBuffItemNames[] = {"atk_up", "def_up", "hp_up",
                                                                    "team_battle_point_up"};

    explicit TeamBattlePrepareCommand(TeamBattlePrepareViewModel* model);
    explicit TeamBattlePrepareCommand(managed::NoConstructorTag) {}

    // "team_battle/prepare_battle"; finished runs after success or failure.
    void GetPrepare(System::Action* finished);
    // "team_battle/play" with the tab's team as main; the answer goes into the battle screen's bag as
    // "play_info" before success runs. A failure is the request layer's to report.
    void RequestPlayBattle(int32_t teamIndex, bool additionalBattle, System::Action* success,
                           Model::TeamBattleEnemyInfoModel* enemy);
    // To the battle screen, only after a play request has succeeded.
    void PlayBattle();
    // The buff-item rows the league offers (their ids, in table order).
    static IdList* TeamBattleBuffItemIds();
    // BuffItems: one item model per offered row.
    void GetBuffItems();
    void GetTeamListFromServer();
    void GetTeamListFromMemory();
    void SetMainTeam(int32_t index);
    Model::TeamModel* get_MainTeam();
    // The first team marked main; with none, 0 and one warning.
    int32_t get_MainTeamIndex();
    bool get_IsInitialized() const { return isInitialized; }

  private:
    TeamBattlePrepareViewModel* viewModel = nullptr;
    Pinwale::ILogger* logger = nullptr;
    bool isInitialized = false;
};

class TeamBattlePrepareView;

class TeamBattlePrepareScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.TeamBattle.Prepare", TeamBattlePrepareScene, Vantor::Common::BaseScene)
  public:
    static constexpr const char* GotoBattleImage = "text_battle_2";

    void Awake();
    // The command, the view, then the preparation request, whose answer completes the set-up.
    void Initialize();

    TeamBattlePrepareViewModel* get_ViewModel() const { return viewModel.Get(); }
    TeamBattlePrepareCommand* get_Command() const { return command.Get(); }

    managed::Ref<TeamBattlePrepareView> view;

  protected:
    void RegisteringTaskPhase() override;

  private:
    managed::Ptr<TeamBattlePrepareViewModel> viewModel;
    managed::Ptr<TeamBattlePrepareCommand> command;
};

}  // namespace Vantor::Menus::TeamBattle::Prepare
