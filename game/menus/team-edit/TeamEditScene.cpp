/*
 * Sets up the team-edit screen and decides where the header's back button leads. Awake makes the
 * view model and the command, which Initialize, run later as a registered task, passes to the
 * view. Initialize also stores the screen the player came from in the TeamEdit parameter bag, and
 * the header handlers take that entry out again when the player leaves. The handlers are static
 * and capture no scene, so the bag is all they share with Initialize.
 */
#include "game/menus/team-edit/TeamEditScene.h"

#include "game/common/ConstantValues.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/menus/team-edit/TeamEditView.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::TeamEdit {
namespace {
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

// Takes "prev_scene" out of the team-edit bag and stores the bag again; answers the value it held.
Scenes TakePrevScene() {
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::TeamEdit);
    const Scenes prev = bag->Get<Scenes>(TeamEditScene::PrevSceneKey, Scenes::MyPage);
    // Removing the entry keeps a later visit that records nothing from reading the value of this
    // one; without an entry the default above, MyPage, is the answer.
    bag->Remove(MORVA_LITERAL(TeamEditScene::PrevSceneKey));
    manager->StoreParameter(Scenes::TeamEdit, bag);
    return prev;
}
}  // namespace

int32_t TeamEditScene::get_TeamMax() { return Vantor::Common::RequiredMasterConstantInt("player.max_teams"); }
int32_t TeamEditScene::get_TeamCharacterMax() {
    return Vantor::Common::RequiredMasterConstantInt("team.max_characters_in_team");
}

// UpdateTabLock in the view presets value with its own fallback and ignores the result, so value
// has to stay untouched when the constant cannot be read.
bool TeamEditScene::TryGetTeamMax(int32_t& value) {
    return Vantor::Common::TryMasterConstantInt("player.max_teams", value, "the tabs lock by the teams held");
}
bool TeamEditScene::TryGetTeamCharacterMax(int32_t& value) {
    return Vantor::Common::TryMasterConstantInt("team.max_characters_in_team", value,
                                                "a team shows only the members it holds");
}

void TeamEditScene::Awake() {
    // The command takes the model in its constructor, so the model has to be made first.
    viewModel = managed::New<TeamEditViewModel>();
    command = managed::New<TeamEditCommand>(viewModel.Get());
}

void TeamEditScene::RegisteringTaskPhase() {
    TeamEditScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

System::Action* TeamEditScene::BackHandler() {
    if (onClickBack.Get() == nullptr) {
        onClickBack = managed::NewDelegate<System::Action>([] {
            const Scenes prev = TakePrevScene();
            SceneManager::get_Instance()->ForceChangeBackButtonScene(
                prev == Scenes::TeamBattlePrepare ? Scenes::TeamBattlePrepare : Scenes::MyPage);
        });
    }
    return onClickBack.Get();
}

System::Action* TeamEditScene::MyPageHandler() {
    // This handler only drops the stored entry; the move home is started by the view's own
    // handler, OnClickMyPage.
    if (onClickMyPage.Get() == nullptr) onClickMyPage = managed::NewDelegate<System::Action>([] { TakePrevScene(); });
    return onClickMyPage.Get();
}

void TeamEditScene::Initialize() {
    // The view fills the model and hooks its own header handlers first, so they run before the scene's.
    if (teamEditView) teamEditView->Initialize(viewModel.Get(), command.Get());
    SceneManager* manager = SceneManager::get_Instance();
    const Scenes previous = manager->get_PreviousScene();
    // A return from another scene, such as the character detail, leaves the earlier entry in
    // place, so back still leads to where the visit began.
    if (previous == Scenes::MyPage || previous == Scenes::TeamBattlePrepare) {
        Model::SceneParameter* bag = manager->GetParameter(Scenes::TeamEdit);
        bag->Set<Scenes>(PrevSceneKey, previous);
        manager->StoreParameter(Scenes::TeamEdit, bag);
    }
    if (Menus::Common::MenuHeaderController* header = Menus::Common::MenuHeaderManager::GetController()) {
        header->ActionClickBack = managed::Combine(header->ActionClickBack, BackHandler());
        header->ActionClickMyPage = managed::Combine(header->ActionClickMyPage, MyPageHandler());
    }
    // Ends the task registered in RegisteringTaskPhase; it is reached with or without a view or a
    // header.
    CompleteTask();
}

MORVA_BIND(TeamEditScene) {
    MORVA_FIELD(teamEditView);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_STATIC_FIELD(onClickBack, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(onClickMyPage, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize);
    MORVA_GETTER(TeamMax);
    MORVA_GETTER(TeamCharacterMax);
}

}  // namespace Vantor::Menus::TeamEdit
