#pragma once
// The team-edit screen: makes its view model and command, records whether it was reached from the home
// or the league preparation screen ("prev_scene" in its own parameter bag) and routes the header's back
// button there. TeamMax and TeamCharacterMax are the master's team count and team size, read on every call.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"

namespace System {
class Action;
}

namespace Vantor::Menus::TeamEdit {

class TeamEditCommand;
class TeamEditView;
class TeamEditViewModel;

class TeamEditScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.TeamEdit", TeamEditScene, Vantor::Common::BaseScene)
  public:
    static constexpr const char* PrevSceneKey = "prev_scene";

    // "player.max_teams" and "team.max_characters_in_team"; a missing row raises InvalidOperationException.
    static int32_t get_TeamMax();
    static int32_t get_TeamCharacterMax();
    // The same for the screens, which must not fail: false, said once, when the row is missing or unreadable.
    static bool TryGetTeamMax(int32_t& value);
    static bool TryGetTeamCharacterMax(int32_t& value);

    void Awake();
    void Initialize();

    TeamEditViewModel* get_ViewModel() const { return viewModel.Get(); }
    TeamEditCommand* get_Command() const { return command.Get(); }

    // The header's handlers, made once: back to the preparation screen or home, and home.
    static System::Action* BackHandler();
    static System::Action* MyPageHandler();

  protected:
    void RegisteringTaskPhase() override;

    managed::Ref<TeamEditView> teamEditView;

  private:
    managed::Ptr<TeamEditViewModel> viewModel;
    managed::Ptr<TeamEditCommand> command;
    inline static managed::StaticRoot<System::Action> onClickBack{managed::StaticImage::Game};
    inline static managed::StaticRoot<System::Action> onClickMyPage{managed::StaticImage::Game};
};

}  // namespace Vantor::Menus::TeamEdit
