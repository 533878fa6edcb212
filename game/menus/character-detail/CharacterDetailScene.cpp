/*
 * Sets up the character detail screen as one task that ends exactly once, either through
 * LoadEndCallback when the last awaited name is reported or through FailSetup. Initialize fills
 * the list of awaited names, lets the view bind to the view model, picks the character and starts
 * the settings bundle load. When that load returns, effects and sounds are started and the command
 * pushes team and character into the view model, which is what drives the bound view. The flag
 * setupEnded is shared by both endings and turns late callbacks into no-ops. After a successful
 * end the completed action plays a theater if the scene parameters ask for one.
 */
#include "game/menus/character-detail/CharacterDetailScene.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/SampleApi.h"
#include "game/battle/common/MotionSetting.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/commands/PanelCommands.h"
#include "game/menus/character-theater/commands/TheaterEffect.h"
#include "game/menus/character-theater/commands/WindowCommands.h"
#include "game/model/CharacterModel.h"
#include "game/model/EconomyRecords.h"
#include "game/model/GachaModels.h"
#include "game/model/TeamModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/panels/UIPanel.h"

namespace Vantor::Menus::CharacterDetail {
namespace {
using Model::CharacterModel;
using MorvaEngine::GameObject;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Animations = Vantor::Games::QuestBattle::Animations::MotionSetting;

String* S(const char* text) { return String::New(text); }
String* S(const std::string& text) { return String::New(text); }
bool HasText(String* text) { return text != nullptr && text->Length() > 0; }

// Does nothing for a panel that was never assigned or is already destroyed, so it can be called
// from late callbacks.
void HideObjectOf(UIPanel* panel) {
    if (managed::IsAlive(panel)) panel->get_gameObject()->SetActive(false);
}
}  // namespace

// --- view model and command ---

CharacterDetailViewModel::CharacterDetailViewModel()
    : character(managed::New<CharacterValue>()),
      team(managed::New<TeamValue>()),
      gachaResult(managed::New<GachaResultValue>()) {}

// The comparison is by pointer: a different object with equal contents goes through set_Value,
// while the object already held, changed in place, goes through ForceUpdate. Null is accepted, and
// the scene passes it when no team was selected.
void CharacterDetailCommand::UpdateTeam(Model::TeamModel* value) {
    if (value == viewModel->get_Team()->get_Value()) {
        viewModel->get_Team()->ForceUpdate();
    } else {
        viewModel->get_Team()->set_Value(value);
    }
}

// Works like UpdateTeam. A character edited in place would compare equal to the held one, so the
// forced update is what makes the view redraw it.
void CharacterDetailCommand::UpdateCharacter(CharacterModel* value) {
    if (value == viewModel->get_Character()->get_Value()) {
        viewModel->get_Character()->ForceUpdate();
    } else {
        viewModel->get_Character()->set_Value(value);
    }
}

// Returns at once; everything after the request happens in the callbacks. A null character sends
// no request. The method is static and touches no view model, so it can be used without a command
// object.
void CharacterDetailCommand::SellRequest(CharacterModel* sold, CharacterDetailView* view) {
    if (sold == nullptr) return;
    // The request takes a list of ids, so the single character is wrapped in a list of one.
    auto* ids = managed::New<Vantor::Common::Api::SellApi::IdList>();
    ids->Add(sold->get_Id());
    managed::New<Vantor::Common::Api::SellApi>()->RequestExecute(
        Model::SellType::Characters, ids, 1,
        managed::NewDelegate<Pinwale::Action<Model::SellResponse*>>([view](Model::SellResponse*) {
            // The answer can arrive after the view was destroyed, so only the sound depends on the
            // view being alive; the popup opens either way.
            if (managed::IsAlive(view)) view->CallPlaySellSE();
            Vantor::Common::CommonPopup::get_Instance()->Open(
                I18n::GetMessage(S("ui_common_sell_success_caption"), nullptr),
                I18n::GetMessage(S("ui_sell_end"), nullptr),
                managed::New<Vantor::Common::PopupButton>(
                    I18n::GetMessage(S("ui_close"), nullptr), managed::NewDelegate<System::Action>([] {
                        SceneManager* manager = SceneManager::get_Instance();
                        // The sold character may still be in this stored selection, so it is
                        // removed before BackScene leads away from this screen.
                        manager->GetParameter(Scenes::ItemBox)->Remove(S("selectedCharacters"));
                        Vantor::Common::CommonPopup::get_Instance()->Close();
                        manager->BackScene();
                    }),
                    Vantor::Common::ButtonSoundType::Default),
                false);
        }),
        // The central error handling shows the failure; the screen stays as it was.
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [](Vantor::Common::HTTPResponseWrapper*) {}));
}

// --- scene ---

CharacterDetailScene::CharacterDetailScene() : loadingList(managed::New<StringList>()) {}

// Only registers the work; Initialize runs when the scene's task is executed and has to reach
// CompleteTask on every path, directly or through a later callback.
void CharacterDetailScene::RegisteringTaskPhase() {
    CharacterDetailScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void CharacterDetailScene::FailSetup(const char* reason) {
    // Only the first ending counts: a failure after success, or a second failure, is neither
    // logged nor reported to the task.
    if (setupEnded) return;
    setupEnded = true;
    Pinwale::Logger::Get<CharacterDetailScene>()->Error(S(std::string("Character detail set-up failed: ") + reason));
    CompleteTask(false);
}

// Runs in a fixed order: awaited names, view, character, bundle load. Each early return goes
// through FailSetup, because a plain return would leave the task open for good.
void CharacterDetailScene::Initialize() {
    viewModel = managed::New<CharacterDetailViewModel>();
    command = managed::New<CharacterDetailCommand>(viewModel.Get());
    // The names have to be in the list before the view is initialized, since the view may report
    // one at once and removing a name that is not there yet would leave it waiting forever. The
    // spelling must match what is passed to LoadEndCallback.
    for (const char* name : {"CharacterDetailViewInitialize", "OnChangeCharacter", "SlidingDoorsLoad",
                             "SlidingDoorsEffectLoad", "OnChangeTeam", "LocalizeTextureLoad"})
        loadingList->Add(S(name));
    if (!characterDetailView) {
        FailSetup("no view");
        return;
    }
    CharacterDetailScene* self = this;
    // The view gets its view model before any value is pushed, so its handlers can be bound by the
    // time the load callback updates team and character.
    characterDetailView->Initialize(
        viewModel.Get(), command.Get(),
        managed::NewDelegate<CharacterDetailView::EndCallback>([self](String* name) { self->LoadEndCallback(name); }));

    SceneManager* manager = SceneManager::get_Instance();
    scene = manager->get_PreviousScene();
    Model::SceneParameter* detail = manager->GetParameter(Scenes::CharacterDetail);
    // Coming back from the introduction, the previous scene is the introduction itself, so the
    // real opener is read from the stored value. For example, opened from ItemBox, parentScene
    // becomes ItemBox; after a trip to the introduction and back, scene is ItemBox again and the
    // same branch below is taken.
    if (scene == Scenes::CharacterDetailIntroduction) {
        scene = detail->Get<Scenes>("parentScene", Scenes::None);
    } else {
        detail->Set("parentScene", scene);
    }
    // A character from the book need not be owned, so a model is built from the master record
    // alone. The team stays null on this path, as it does for a drawn character.
    if (scene == Scenes::OtherMenuBook) {
        Model::SceneParameter* book = manager->GetParameter(Scenes::OtherMenuDetail);
        auto* master = book->Get<Model::Orvels::MCharacter*>("m_character", nullptr);
        if (master == nullptr) {
            FailSetup("no master character from the book");
            return;
        }
        character = managed::New<CharacterModel>(master);
        character->set_IsLevelMaxInSpec(book->Get<bool>("is_max_level", false));
    } else if (scene != Scenes::CharaGachaAnimation && scene != Scenes::CharaGachaResult) {
        // The header may be missing, in which case the back action is left alone. The replacement
        // empties this screen's parameters before going back, so the selected id, team and
        // parentScene do not carry over to the next opening.
        if (auto* header = Menus::Common::MenuHeaderManager::GetController()) {
            header->ActionClickBack = managed::NewDelegate<System::Action>([] {
                SceneManager* scenes = SceneManager::get_Instance();
                scenes->GetParameter(Scenes::CharacterDetail)->RemoveAll();
                scenes->BackScene();
            });
        }
        characterId = detail->Get<int32_t>("select_chr_model", 0);
        CharacterModel* found = nullptr;
        // The whole list is walked even after a hit, so that a duplicate id is noticed. One match
        // is accepted; 0 matches, which includes a null list, and 2 or more both end in FailSetup
        // with their own reason.
        int32_t matches = 0;
        if (auto* owned = Vantor::Common::User::get_Characters()) {
            for (int32_t i = 0; i < owned->get_Count(); ++i) {
                CharacterModel* c = owned->get_Item(i);
                if (c == nullptr || c->get_Id() != characterId) continue;
                found = c;
                ++matches;
            }
        }
        if (matches != 1) {
            FailSetup(matches == 0 ? "no owned character with the selected id"
                                   : "several owned characters share the id");
            return;
        }
        character = found;
        team = detail->Get<Model::TeamModel*>("select_team_model", nullptr);
    } else {
        // Only the first drawn entry is shown, however many the array holds. A null array, an
        // empty one and a null first entry are tested in that order, so the index is never read
        // out of range.
        auto* infos =
            detail->Get<managed::Array<Model::GachaDrawInfo*>*>(Model::GachaDrawInfo::DrawnGachaInfos, nullptr);
        if (infos == nullptr || infos->Length() == 0 || (*infos)[0] == nullptr) {
            FailSetup("no drawn character");
            return;
        }
        auto* master = Model::Orvels::MCharacter::LoadFromPK((*infos)[0]->get_ContentId());
        if (master == nullptr) {
            FailSetup("no master record of the drawn character");
            return;
        }
        character = managed::New<CharacterModel>(master);
    }
    // Added before the load starts because its callback removes the same name; added afterwards, a
    // callback that ran at once would find nothing to remove and set-up would never end.
    loadingList->Add(S("LoadCharacterAssetBundle"));
    // Started before the bundle request so the reading can overlap with it.
    ReadVoiceBanksAhead(character.Get());
    LoadCharacterAssetBundle(character.Get(), managed::NewDelegate<System::Action>([self] {
                                 if (self->setupEnded) return;
                                 // Team goes first, so the character's handlers already find the
                                 // matching team in the view model. The name is reported only
                                 // after both updates, which keeps set-up from completing before
                                 // the values are in place.
                                 self->command->UpdateTeam(self->team.Get());
                                 self->command->UpdateCharacter(self->character.Get());
                                 self->LoadEndCallback(S("LoadCharacterAssetBundle"));
                             }));
}

// Each finished step calls this with its name. With "A" and "B" awaited, reporting "A" leaves a
// count of 1 and returns; reporting "B" brings it to 0 and completes the task. The names are built
// as new strings on each side, so this depends on Remove comparing text rather than pointers.
void CharacterDetailScene::LoadEndCallback(String* name) {
    loadingList->Remove(name);
    if (setupEnded || loadingList->get_Count() != 0) return;
    setupEnded = true;
    CharacterDetailScene* self = this;
    // Registered before CompleteTask, so that the theater check is in place when the completion is
    // processed.
    RegisterCompletedAction(managed::NewDelegate<System::Action>([self] { self->PlayTheaterIfNeeded(); }));
    CompleteTask();
}

// The settings bundle comes first because the effect and sound steps both read the character's
// motion setting. A null resource id gives the bare path "_Settings/". The callback ignores the
// success flag and goes on in either case, so a failed bundle does not block set-up here.
void CharacterDetailScene::LoadCharacterAssetBundle(CharacterModel* shown, LoadedCallback* callback) {
    CharacterDetailScene* self = this;
    Vantor::Common::AssetBundleLoader::CacheAssetBundle<String>(
        S("_Settings/" + (shown->get_Resource3dId() ? shown->get_Resource3dId()->ToUTF8() : std::string())),
        Pellings::LifeTimeEnum::OnLevelChange,
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
            [self, shown, callback](String*, bool) { self->LoadEffectAssetBundle(shown, callback); }));
}

// A missing character or motion setting gives an empty list, not null, which LoadEffect takes as
// nothing to do.
CharacterDetailScene::StringList* CharacterDetailScene::EffectPrefabPaths(CharacterModel* shown) {
    auto* paths = managed::New<StringList>();
    Animations* setting = shown != nullptr ? shown->get_MotionSetting() : nullptr;
    if (setting == nullptr) return paths;
    auto* states = setting->get_StateNames();
    for (int32_t i = 0; i < states->get_Count(); ++i) {
        String* state = states->get_Item(i);
        // Other states are skipped, so their effects are not loaded ahead. LoadSound has no such
        // filter and covers all states.
        if (!managed::StringOps::StartsWith(state, MORVA_LITERAL("Attack"))) continue;
        Animations::EventList* events = setting->GetMotionEventByState(state);
        if (events == nullptr) continue;
        for (int32_t k = 0; k < events->get_Count(); ++k) {
            String* path = events->get_Item(k)->get_EffectPrefabPath();
            if (HasText(path)) paths->Add(path);
        }
    }
    return paths;
}

// LoadSound must run before ReleaseVoiceBanksAhead: the release cancels what has not been loaded,
// so the reverse order would drop the read-ahead banks just before they are needed. The callback
// is invoked without waiting for LoadEffect's chain, so set-up can end while effect bundles are
// still loading.
void CharacterDetailScene::LoadEffectAssetBundle(CharacterModel* shown, LoadedCallback* callback) {
    StringList* paths = EffectPrefabPaths(shown);
    LoadSound(shown);
    ReleaseVoiceBanksAhead();
    LoadEffect(paths);
    if (callback) callback->Invoke();
}

// Loads one bundle at a time: it requests the first path, and the callback removes that path and
// calls this again until the list is empty. The list is used up on the way, so the caller must not
// rely on it afterwards. A path listed twice is requested twice.
void CharacterDetailScene::LoadEffect(StringList* effectPrefabs) {
    if (effectPrefabs == nullptr || effectPrefabs->get_Count() == 0) return;
    CharacterDetailScene* self = this;
    Vantor::Common::AssetBundleLoader::CacheAssetBundle<GameObject>(
        effectPrefabs->get_Item(0), Pellings::LifeTimeEnum::OnLevelChange,
        managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
            [self, effectPrefabs](String* name, bool) {
                // A reported name the list does not hold still ends the first load, so the chain cannot repeat it.
                if (!effectPrefabs->Remove(name) && effectPrefabs->get_Count() > 0) effectPrefabs->RemoveAt(0);
                // The chain stops here if the scene was destroyed during a load; the remaining
                // paths are then not requested.
                if (managed::IsAlive(self)) self->LoadEffect(effectPrefabs);
            }));
}

// Needs the motion setting, so it runs after the settings bundle callback. Without a setting or a
// sound manager it quietly does nothing. Events with an empty bank name are skipped.
void CharacterDetailScene::LoadSound(CharacterModel* shown) {
    Animations* setting = shown != nullptr ? shown->get_MotionSetting() : nullptr;
    Vantor::Common::SoundManager* sound = Vantor::Common::SoundManager::get_Instance();
    if (setting == nullptr || sound == nullptr) return;
    auto* states = setting->get_StateNames();
    for (int32_t i = 0; i < states->get_Count(); ++i) {
        Animations::EventList* events = setting->GetMotionEventByState(states->get_Item(i));
        if (events == nullptr) continue;
        for (int32_t k = 0; k < events->get_Count(); ++k) {
            String* bank = events->get_Item(k)->BankEvent;
            if (HasText(bank)) sound->LoadSoundBankFromEvent(bank);
        }
    }
}

// Gives up an earlier read-ahead first, so the field holds one list at most and no earlier list is
// forgotten uncancelled.
void CharacterDetailScene::ReadVoiceBanksAhead(CharacterModel* shown) {
    ReleaseVoiceBanksAhead();
    auto* characters = managed::New<System::Collections::Generic::List<CharacterModel*>>();
    characters->Add(shown);
    voiceBanksAhead = Vantor::Common::CharacterMenuController::ReadVoiceBanksAhead(characters);
}

void CharacterDetailScene::ReleaseVoiceBanksAhead() {
    StringList* banks = voiceBanksAhead.Get();
    if (banks == nullptr) return;
    // Cleared before the cancel, so a second call, such as OnDestroy after a finished load,
    // returns at the null check.
    voiceBanksAhead = nullptr;
    Vantor::Common::SoundManager::get_Instance()->CancelBanksAheadNotLoaded(banks);
}

// Covers a scene that goes away before the settings bundle returned; after a normal load the list
// is already released and this has no effect.
void CharacterDetailScene::OnDestroy() { ReleaseVoiceBanksAhead(); }

// The panel in protecter is hidden on both paths: at once when there is no theater to play,
// otherwise in the callback given to Play. A path that skipped this would leave the panel up.
void CharacterDetailScene::PlayTheaterIfNeeded() {
    Model::SceneParameter* detail = SceneManager::get_Instance()->GetParameter(Scenes::CharacterDetail);
    const int32_t theaterId = detail->Get<int32_t>("theater_id", 0);
    if (theaterId == 0 || !theater) {
        HideObjectOf(protecter.Get());
        return;
    }
    // Removed before playing, so coming back to this screen with the same parameters does not
    // start the theater again.
    detail->Remove(S("theater_id"));
    // Taps on the character stay off while the theater runs; OnFinished turns them on again.
    if (characterDetailView) characterDetailView->EnableCharacterTap(false);
    using namespace CharacterTheater;
    // The panel is looked up once here and captured, so the hook does not go back to
    // uiTutorialCover when it runs.
    UIPanel* cover = uiTutorialCover ? uiTutorialCover->get_Panel() : nullptr;
    theater->RegisterEffectHook(
        S("ui_tutorial"),
        managed::NewDelegate<CharacterTheaterController::EffectHook>([cover](CharacterTheaterController::Row*) {
            // Without a cover the array is empty rather than holding a null, so the two cover
            // effects get no panel to work on while the rest of the sequence stays the same.
            auto* coverPanels = managed::Array<UIPanel*>::New(cover != nullptr ? 1 : 0);
            if (cover != nullptr) (*coverPanels)[0] = cover;
            auto* effects = managed::New<CharacterTheaterController::EffectList>();
            // The sequence is set by each effect's ExecutionOrder: theater panel out, cover in,
            // wait for a tap, cover out, theater panel back in. The panel effects for the theater
            // itself pass null instead of an array.
            effects->Add(
                managed::New<PanelTransparentEffect>(ExecutionOrder::FadeOutTheaterPanel, false, nullptr, 0.2f));
            effects->Add(
                managed::New<PanelTransparentEffect>(ExecutionOrder::FadeInUiCoverPanel, true, coverPanels, 0.2f));
            effects->Add(managed::New<WaitForTapEffect>(ExecutionOrder::WaitForUiDescriptionTap));
            effects->Add(
                managed::New<PanelTransparentEffect>(ExecutionOrder::FadeOutUiCoverPanel, false, coverPanels, 0.2f));
            effects->Add(managed::New<PanelTransparentEffect>(ExecutionOrder::FadeInTheaterPanel, true, nullptr, 0.2f));
            return effects;
        }));
    CharacterDetailScene* self = this;
    // Assigned before Play, so even a theater that finishes immediately finds its handler. The
    // view is checked again because it may be gone by then.
    theater->OnFinished = managed::NewDelegate<System::Action>([self] {
        if (!self->characterDetailView) return;
        self->characterDetailView->EnableCharacterTap(true);
        self->characterDetailView->ShowTutorialNav();
    });
    theater->Play(theaterId, false, false, managed::NewDelegate<System::Action>([self] {
                      if (self->theater) self->theater->AddBaseDepth(100);
                      HideObjectOf(self->protecter.Get());
                  }));
}

void CharacterDetailScene::PlayBGM() {
    // Asks the manager for the previous scene instead of using the scene field, so a return from
    // the introduction does not count as coming from the draw animation. From any other screen the
    // sound is left as it is.
    if (SceneManager::get_Instance()->get_PreviousScene() != Scenes::CharaGachaAnimation) return;
    if (Vantor::Common::SoundManager* sound = Vantor::Common::SoundManager::get_Instance()) {
        sound->StopAllExceptHomeBGM();
        sound->UnMuteHomeBGM();
    }
}

// Makes the members reachable by name for the managed side. A getter is listed without its get_
// prefix, so Character stands for get_Character.
MORVA_BIND(CharacterDetailViewModel) {
    MORVA_FIELD(character);
    MORVA_FIELD(team);
    MORVA_FIELD(gachaResult);
    MORVA_GETTER(Character);
    MORVA_GETTER(Team);
    MORVA_GETTER(GachaResult);
}

MORVA_BIND(CharacterDetailCommand) {
    MORVA_FIELD(viewModel);
    MORVA_METHOD(UpdateTeam);
    MORVA_METHOD(UpdateCharacter);
    MORVA_METHOD(SellRequest);
}

MORVA_BIND(CharacterDetailScene) {
    MORVA_FIELD(characterDetailView);
    MORVA_FIELD(theater);
    MORVA_FIELD(uiTutorialCover);
    MORVA_FIELD(protecter);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(loadingList);
    MORVA_FIELD(characterId);
    MORVA_FIELD(character);
    MORVA_FIELD(team);
    MORVA_FIELD(scene);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(LoadCharacterAssetBundle);
    MORVA_METHOD(LoadEffectAssetBundle);
    MORVA_METHOD(LoadEffect);
    MORVA_METHOD(LoadSound);
    MORVA_METHOD(LoadEndCallback);
    MORVA_METHOD(PlayTheaterIfNeeded);
    MORVA_METHOD(ReadVoiceBanksAhead);
    MORVA_METHOD(ReleaseVoiceBanksAhead);
    // No method of the class calls OnDestroy, so it is reached through this entry; it keeps the
    // private access it has in the class.
    MORVA_METHOD(OnDestroy, managed::MethodAttr::Private);
}

}  // namespace Vantor::Menus::CharacterDetail
