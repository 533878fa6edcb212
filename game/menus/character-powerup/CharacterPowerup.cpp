/*
 * Runs the character power-up screen, which holds a limit-break tab and a link tab. The scene
 * works as a chain of tasks: caching the settings bundle registers a second task, which loads an
 * image, and only when that image arrives are both tabs built and the opening one chosen. The
 * scene, the view and the tab controller share one tab index (0 for limit break, 1 for link),
 * while the tab contents are mostly driven by messages sent by method name. Tab changes and the
 * header's exits pass through the link tab's OnClickBack, whose callback on a tab change refreshes
 * both tabs.
 */
#include "game/menus/character-powerup/CharacterPowerup.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/ButtonController.h"
#include "game/common/I18n.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/character-powerup/CharacterLink.h"
#include "game/menus/character-powerup/LimitBreakViews.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Menus::CharacterPowerup {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

namespace {

// Calls a method by name on a tab's root object. A null or destroyed target is skipped, so callers
// can pass a tab that was never built, and DontRequireReceiver lets a message go unanswered. The
// name is a plain string, so renaming the receiving method breaks the call without a compile
// error.
void SendTo(GameObject* target, const char* message, System::Object* value) {
    if (target == nullptr || !managed::IsAlive(target)) return;
    target->SendMessage(String::New(message), value, MorvaEngine::SendMessageOptions::DontRequireReceiver);
}

// Both tabs read the character from this screen's parameter.
Model::SceneParameter* Parameter() { return SceneManager::get_Instance()->GetParameter(Scenes::CharacterPowerup); }
}  // namespace

// --- view model and command ---

CharacterPowerupViewModel::CharacterPowerupViewModel()
    : MaxTeam(managed::New<Pinwale::BindableObject<int32_t>>()),
      Teams(managed::New<Pinwale::BindableList<Model::TeamModel*>>()),
      MaxCharacter(managed::New<Pinwale::BindableObject<int32_t>>()),
      Characters(managed::New<Pinwale::BindableList<Model::CharacterModel*>>()),
      UpdateTeamsSuccess(managed::New<Pinwale::BindableObject<bool>>()),
      ErrorString(managed::New<Pinwale::BindableObject<String*>>()) {}

CharacterPowerupCommand::CharacterPowerupCommand(CharacterPowerupViewModel* model)
    : logger(Pinwale::Logger::Get("Vantor.Menus.CharacterPowerup.CharacterPowerupCommand")), viewModel(model) {}

// --- tab bar ---

void CharacterPowerUpTabController::Start() {
    // Adds a button controller and an open lock for each button in the same order, so one index
    // serves both lists. SwitchTab refuses an index with no lock entry, so this has to run before
    // a tab can be chosen.
    for (int32_t i = 0; i < tabBtns->get_Count(); ++i) {
        btnCtrls->Add(tabBtns->get_Item(i)->GetComponent<Vantor::Common::ButtonController>());
        // The entry is appended before SetTabBtnLock is called with its index.
        tabBtnLocks->Add(false);
        SetTabBtnLock(i, false);
    }
}

// Moves the chosen container to enablePosition and the others to disablePosition. An index that is
// out of range or locked changes nothing at all. Choosing the current tab again is not filtered
// out: it repositions everything and notifies once more.
void CharacterPowerUpTabController::SwitchTab(int32_t tabIndex, bool isForceChange) {
    if (tabIndex < 0 || tabIndex >= tabBtnLocks->get_Count() || tabBtnLocks->get_Item(tabIndex)) return;
    for (int32_t i = 0; i < tabBtns->get_Count() && i < containers->get_Count(); ++i) {
        // A locked tab keeps its sprite and position as they are.
        if (i < tabBtnLocks->get_Count() && tabBtnLocks->get_Item(i)) continue;
        const bool selected = i == tabIndex;
        tabBtns->get_Item(i)->set_spriteName(String::New(selected ? TabOn : TabOff));
        containers->get_Item(i)->get_transform()->set_localPosition(selected ? enablePosition : disablePosition);
    }
    // While currentTabIndex is negative, meaning no tab has been chosen yet, the switch is silent.
    // With 0 current and 1 requested, OnChangeTab(1) runs while currentTabIndex is still 0,
    // because the new value is stored only afterwards.
    if (currentTabIndex >= 0) OnChangeTab(tabIndex, isForceChange);
    currentTabIndex = tabIndex;
}

// --- view ---

void CharacterPowerupView::Initialize(CharacterPowerupViewModel* model, CharacterPowerupCommand* powerupCommand,
                                      MorvaEngine::Texture* limitBreakTexture) {
    viewModel = model;
    command = powerupCommand;
    logger = Pinwale::Logger::Get("Vantor.Menus.CharacterPowerup.CharacterPowerupView");
    // Each tab is optional: without its prefab or parent its object stays unset, and the later
    // checks on that object skip the tab.
    if (limitBreakPrefab && limitBreakParent) {
        auto* copy = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(limitBreakPrefab.Get()));
        if (copy != nullptr) {
            copy->SetActive(true);
            limitBreakObj = copy;
            limitBreakInfoView = copy->GetComponentInChildren<LimitBreak::LimitBreakInfoView>();
            // The tab's scene receives the image before the copy is placed under its parent and
            // before it learns of this screen.
            if (auto* scene = copy->GetComponentInChildren<LimitBreak::LimitBreakScene>())
                scene->Initialize(limitBreakTexture);
            // Passing false keeps the copy's local placement instead of its world placement; the
            // scale is then set to 1 explicitly.
            copy->get_transform()->SetParent(limitBreakParent.Get(), false);
            copy->get_transform()->set_localScale(Vector3{1, 1, 1});
            // Hands the tab this view's own game object, giving it a way to reach back to the
            // screen.
            SendTo(copy, "UpdatePowerupParent", get_gameObject());
        }
    }
    if (characterLinkPrefab && characterLinkParent) {
        auto* copy = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(characterLinkPrefab.Get()));
        if (copy != nullptr) {
            copy->SetActive(true);
            characterLinkObj = copy;
            characterLinkView = copy->GetComponentInChildren<CharacterLink::CharacterLinkView>();
            // Same steps as for the limit-break tab, except that this scene takes no image.
            if (auto* scene = copy->GetComponentInChildren<CharacterLink::CharacterLinkScene>()) scene->Initialize();
            copy->get_transform()->SetParent(characterLinkParent.Get(), false);
            copy->get_transform()->set_localScale(Vector3{1, 1, 1});
            SendTo(copy, "UpdatePowerupParent", get_gameObject());
        }
    }
    auto* header = Vantor::Menus::Common::MenuHeaderManager::GetController();
    if (header != nullptr) {
        CharacterPowerupView* self = this;
        // Combined with the actions the header already holds, not assigned over them. The scene
        // change itself is wrapped in a second delegate, so it is the link tab that receives it
        // and not the header.
        header->ActionClickBack = managed::Combine(
            header->ActionClickBack, managed::NewDelegate<System::Action>([self] {
                self->LeaveThroughLinkTab(
                    managed::NewDelegate<System::Action>([] { SceneManager::get_Instance()->BackScene(); }));
            }));
        header->ActionClickMyPage = managed::Combine(
            header->ActionClickMyPage, managed::NewDelegate<System::Action>([self] {
                self->LeaveThroughLinkTab(managed::NewDelegate<System::Action>([] {
                    SceneManager* scenes = SceneManager::get_Instance();
                    // My page is reopened with the parameter already stored for it.
                    scenes->NextScene(Scenes::MyPage, scenes->GetParameter(Scenes::MyPage), nullptr, true);
                }));
            }));
    }
}

void CharacterPowerupView::LeaveThroughLinkTab(System::Action* leave) {
    if (characterLinkObj && characterLinkView) {
        // Set before OnClickBack so that a refresh made during that call already sees it in
        // UpdateCharacter.
        leavingThroughLinkTab = true;
        characterLinkView->OnClickBack(leave);
        return;
    }
    // Without a link tab there is nothing to commit.
    if (leave != nullptr) leave->Invoke();
}

void CharacterPowerupView::Start() {
    if (!tab) return;
    // Button 0 is limit break and button 1 is link, matching PowerupScenes and the title keys in
    // set_CurrentTabIndex. A reordering has to change all of them together.
    tab->SetTabBtnText(0, Vantor::I18n::GetMessage("common_limitbreak"));
    tab->SetTabBtnText(1, Vantor::I18n::GetMessage("character_link"));
}

// Stores the index even when it has no title. With 2, for example, the header keeps its old title
// and CurrentContent returns null, so sort and tutorial messages go nowhere.
void CharacterPowerupView::set_CurrentTabIndex(int32_t value) {
    tabIndex = value;
    const char* key = value == 0 ? "common_limitbreak" : value == 1 ? "character_link" : nullptr;
    if (key == nullptr) return;
    if (auto* header = Vantor::Menus::Common::MenuHeaderManager::GetController())
        header->SetTitle(Vantor::I18n::GetMessage(key));
}

// Only forwards the click; tabIndex and the title are left to OnChangeTab.
void CharacterPowerupView::OnClickTab(int32_t index) {
    if (index != 0 && index != 1) return;
    if (tab) tab->SwitchTab(index, false);
}

void CharacterPowerupView::OnChangeTab(int32_t index) {
    // A tab change means the screen was not left, so the next UpdateCharacter must rebuild the
    // limit-break cells as usual.
    leavingThroughLinkTab = false;
    // Comes before the tutorial check, which finds its target through tabIndex.
    set_CurrentTabIndex(index);
    if (index > 1) return;
    CheckFirstViewTutorial();
    if (limitBreakObj && limitBreakInfoView) limitBreakInfoView->UpdateLimitBreakSprite(false);
    // Pending link edits are committed on every tab change; both tabs then reload their character.
    if (characterLinkObj && characterLinkView) {
        CharacterPowerupView* self = this;
        characterLinkView->OnClickBack(managed::NewDelegate<System::Action>([self] {
            // The callback may arrive after this view is destroyed, hence the check before
            // touching it.
            if (managed::IsAlive(self)) self->UpdateCharacter();
        }));
    }
}

// Maps the tab index to the built tab object. Null, for an unbuilt tab or another index, is a
// valid answer because SendTo ignores it.
GameObject* CharacterPowerupView::CurrentContent() const {
    if (tabIndex == 0) return limitBreakObj.Get();
    if (tabIndex == 1) return characterLinkObj.Get();
    return nullptr;
}

void CharacterPowerupView::OnClickSort() { SendTo(CurrentContent(), "OpenSortPanel", nullptr); }

void CharacterPowerupView::UpdateCharacter() {
    // The refresh of a commit the screen is left after: the limit-break tab, off screen behind the link tab, has its
    // list and figures brought up to date but keeps its cells, which it would otherwise build anew (a cell and a
    // thumbnail a character) only for the level to take them once the curtain has closed; the link tab shows
    // through the curtain, so it is refreshed in full.
    const bool keepHiddenCells = leavingThroughLinkTab && tabIndex != 0;
    // Cleared at once, so one leave lightens one refresh at most.
    leavingThroughLinkTab = false;
    LimitBreak::MaterialCharactersView* cells =
        keepHiddenCells && limitBreakObj ? limitBreakObj->GetComponentInChildren<LimitBreak::MaterialCharactersView>()
                                         : nullptr;
    // Switched on around this single message only, so later refreshes build their cells again.
    if (cells != nullptr) cells->set_KeepsCells(true);
    SendTo(limitBreakObj.Get(), "UpdateCharacterModel", nullptr);
    if (cells != nullptr) cells->set_KeepsCells(false);
    SendTo(characterLinkObj.Get(), "UpdateCharacterModel", nullptr);
}

void CharacterPowerupView::CheckFirstViewTutorial() {
    // The theater controller travels as the message's argument, and only the tab on show is asked.
    SendTo(CurrentContent(), "OpenFirstViewTutorial", characterTheater.Get());
}

// --- scene ---

void CharacterPowerupScene::RegisteringTaskPhase() {
    CharacterPowerupScene* self = this;
    // Stored before the load task is registered, because the load's callback invokes it to queue
    // Initialize as the next task.
    assetBundleLoaded = managed::NewDelegate<System::Action>(
        [self] { self->RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); })); });
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadCharacterAssetBundle(); }));
}

// Requests the settings bundle by the character's 3D resource id: an id of "1001" asks for
// "_Settings/1001". A missing character or id does not stop the request, as the rest of the chain
// hangs on its callback.
void CharacterPowerupScene::LoadCharacterAssetBundle() {
    auto* character = Parameter()->Get<Model::CharacterModel*>("character", nullptr);
    String* id = character != nullptr ? character->get_Resource3dId() : nullptr;
    CharacterPowerupScene* self = this;
    Vantor::Common::AssetBundleLoader::CacheAssetBundle<String>(
        String::Concat(MORVA_LITERAL("_Settings/"), id != nullptr ? id : String::Empty()),
        Pellings::LifeTimeEnum::OnLevelChange,
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>([self](String*, bool) {
            // A scene destroyed during the load neither queues Initialize nor completes the task.
            if (!managed::IsAlive(self)) return;
            // The next task is registered while this one is still open, and only then is this one
            // completed. The callback's bool is not read, so the chain goes on whatever it
            // reports.
            if (self->assetBundleLoaded) self->assetBundleLoaded->Invoke();
            self->CompleteTask();
        }));
}

// Creates the view model first, since the command keeps a pointer to it. This task stays open past
// the return; OnImageLoaded completes it.
void CharacterPowerupScene::Initialize() {
    viewModel = managed::New<CharacterPowerupViewModel>();
    command = managed::New<CharacterPowerupCommand>(viewModel.Get());
    CharacterPowerupScene* self = this;
    Vantor::Common::LocalizeImageLoader::LoadAsync(
        MORVA_LITERAL("tx_success"),
        managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>([self](String*, MorvaEngine::Texture2D* image) {
            if (managed::IsAlive(self)) self->OnImageLoaded(image);
        }));
}

void CharacterPowerupScene::OnImageLoaded(MorvaEngine::Texture2D* image) {
    if (powerUpView) {
        // Builds the tabs, so it must precede the tab choice and the tutorial message that need
        // them.
        powerUpView->Initialize(viewModel.Get(), command.Get(), image);
        // Without a "powerup_scenes" parameter the limit-break tab opens; a value of 1 opens the
        // link tab.
        const int32_t index = Parameter()->Get<int32_t>("powerup_scenes", int32_t(PowerupScenes::LimitBreak));
        if (tab) tab->SwitchTab(index, false);
        // Set directly because a first SwitchTab sends no change notice. This also avoids the link
        // commit and refresh that OnChangeTab would start.
        powerUpView->set_CurrentTabIndex(index);
        powerUpView->CheckFirstViewTutorial();
    }
    // Outside the check, so the task ends even when no view is assigned.
    CompleteTask();
}

MORVA_BIND(CharacterPowerupViewModel) {
    MORVA_FIELD(MaxTeam);
    MORVA_FIELD(Teams);
    MORVA_FIELD(MaxCharacter);
    MORVA_FIELD(Characters);
    MORVA_FIELD(UpdateTeamsSuccess);
    MORVA_FIELD(ErrorString);
}

// The logger is not listed here, so it stays a plain C++ member.
MORVA_BIND(CharacterPowerupCommand) { MORVA_FIELD(viewModel, managed::FieldAttr::Private); }

MORVA_BIND(CharacterPowerUpTabController) {
    MORVA_FIELD(disablePosition);
    MORVA_FIELD(enablePosition);
    MORVA_METHOD(Start, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(SwitchTab, managed::MethodAttr::Public | managed::MethodAttr::Virtual)
        .Params("tabIndex, isForceChange");
}

// leavingThroughLinkTab, LeaveThroughLinkTab and CurrentContent are not bound; they serve the C++
// side alone.
MORVA_BIND(CharacterPowerupView) {
    MORVA_FIELD(tab);
    MORVA_FIELD(limitBreakPrefab);
    MORVA_FIELD(characterLinkPrefab);
    MORVA_FIELD(limitBreakParent);
    MORVA_FIELD(characterLinkParent);
    MORVA_FIELD(characterTheater);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(tabIndex, managed::FieldAttr::Private);
    MORVA_FIELD(limitBreakObj, managed::FieldAttr::Private);
    MORVA_FIELD(characterLinkObj, managed::FieldAttr::Private);
    MORVA_FIELD(limitBreakInfoView, managed::FieldAttr::Private);
    MORVA_FIELD(characterLinkView, managed::FieldAttr::Private);
    // These names follow the header's declaration, not the parameter names used in the definition
    // above.
    MORVA_METHOD(Initialize).Params("viewModel, command, limitBreakTexture");
    MORVA_METHOD(Start);
    MORVA_PROPERTY(CurrentTabIndex);
    MORVA_METHOD(OnClickTab).Params("index");
    MORVA_METHOD(OnChangeTab).Params("index");
    MORVA_METHOD(OnClickSort);
    MORVA_METHOD(UpdateCharacter);
    MORVA_METHOD(CheckFirstViewTutorial);
}

// OnImageLoaded is left out because it is reached only through the delegate made in Initialize.
MORVA_BIND(CharacterPowerupScene) {
    MORVA_FIELD(powerUpView);
    MORVA_FIELD(tab);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(assetBundleLoaded, managed::FieldAttr::Private);
    MORVA_METHOD(RegisteringTaskPhase, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(LoadCharacterAssetBundle);
    MORVA_METHOD(Initialize);
}

}  // namespace Vantor::Menus::CharacterPowerup
