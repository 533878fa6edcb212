/*
 * Runs the quest result screen as a chain of steps: clear banner and mission stars, time,
 * experience and drops, reward popups, tutorial theater, an optional all-clear action, then the
 * exit buttons. Awake hides the widgets and loads the result; Update starts each step when
 * currentPhase and isPhaseComplete allow it, and the step raises isPhaseComplete when done. Taps
 * set flags that shorten later waits or turn a page of drops. An exit goes through BeginExit,
 * which locks out the others, then Leave, which stores the scene parameters and changes scene.
 */
#include "game/battle/result/QuestResultViewController.h"

#include <string>
#include <utility>

#include "framework/core/logging/Logger.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/QuestMapComponents.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/battle/result/ResultWidgets.h"
#include "game/common/CommonPopup.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/PopupButton.h"
#include "game/common/RewardGetPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/store/MConstant.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestBattle/Result/QuestResultModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace Vantor::Games::QuestBattle::Result {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::CommonPopup;
using Vantor::Common::PopupButton;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::SeEvent;
using Vantor::Managers::TutorialManager;
using Vantor::Managers::TutorialStep;
using Vantor::Model::RewardContentType;
using QuestReward = Vantor::Model::QuestBattle::Result::Reward;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;

// Looked up by its exact name at run time, so a renamed shader is not noticed when compiling.
constexpr const char* kPlayerShader = "VANTOR/Characters/Character One Light One Material No Shadow";

String* DecimalText(int64_t value) { return String::New(std::to_string(value)); }

Vantor::Common::SoundManager* Sound() { return Vantor::Common::SoundManager::get_Instance(); }
namespace Widgets = ::Vantor::Common::Widgets;

// Counts a missing array as empty, which lets the loops below run over unassigned arrays without a
// check of their own.
template <class T>
int32_t Count(T* array) {
    return array != nullptr ? array->Length() : 0;
}
// Gives null for a missing array or an index out of range. A screen laid out with fewer stars or
// items than the result has therefore does not cause a read past the end.
GameObject* At(managed::Array<GameObject*>* array, int32_t index) {
    return array != nullptr && index >= 0 && index < array->Length() ? (*array)[index] : nullptr;
}
void ShowAll(managed::Array<GameObject*>* array, bool visible) {
    for (int32_t i = 0; i < Count(array); ++i) Widgets::Show((*array)[i], visible);
}
// Calls a method by name on the object's components. With DontRequireReceiver an object that lacks
// the method is passed over in silence, so a misspelt message shows up only as an animation or
// counter that never starts.
void Send(GameObject* go, const char* message, System::Object* value = nullptr) {
    if (managed::IsAlive(go))
        go->SendMessage(String::New(message), value, MorvaEngine::SendMessageOptions::DontRequireReceiver);
}
void SendAll(managed::Array<GameObject*>* array, const char* message) {
    for (int32_t i = 0; i < Count(array); ++i) Send((*array)[i], message);
}
// Also false when there is no tutorial manager. Callers rely on that: once it has returned true
// they use the manager's instance without a null check.
bool TutorialRunning() {
    TutorialManager* tutorial = TutorialManager::get_Instance();
    return tutorial != nullptr && tutorial->get_IsTutorial();
}
bool IsName(GameObject* go, const char* name) { return managed::IsAlive(go) && go->get_name()->ToUTF8() == name; }

// The finish answer the battle's result holder carries; none without the holder.
Vantor::Model::QuestBattleFinishResponse* HolderResponse(GameObject* holder) {
    if (!managed::IsAlive(holder)) return nullptr;
    auto* carrier = holder->GetComponent<Vantor::Games::QuestBattle::Data::QuestBattleResult>();
    return carrier != nullptr ? carrier->QuestBattleFinishResponse : nullptr;
}

// Opens one reward popup; false when it cannot (a reward the master lacks a record for), said once: the reward is
// left out and the result goes on.
template <class F>
bool OpenRewardPopup(F&& open) {
    // Yields the managed exception as a pointer, or null when the call went through, so a failure
    // becomes an ordinary return value and the coroutine that called can carry on.
    System::Exception* failure = managed::CatchManaged(std::forward<F>(open));
    if (failure == nullptr) return true;
    Pinwale::Logger::Get("Vantor.Games.QuestBattle.Result.QuestResultViewController")
        ->Error(
            System::String::Concat(MORVA_LITERAL("a first-clear reward cannot be shown: "), failure->get_Message()));
    return false;
}
}  // namespace

QuestResultViewController::QuestResultViewController()
    : questType(String::New("Main")), enableButtonColliders(managed::New<Colliders>()) {}

// Any type other than these three counts as not an event, including an unset one. That does not
// make it a main quest: CollectExitButtons tests for Main separately, so an unknown type is
// neither.
bool QuestResultViewController::IsEventQuest() const {
    const std::string type = questType ? questType->ToUTF8() : "";
    return type == "Limited" || type == "Guerrilla" || type == "Weekly";
}

// Hides everything the later steps reveal, then gathers the result, the character and the scene
// parameters. It must run before SetFailedMode, because it sets currentPhase to 1 and would undo
// the jump made there.
void QuestResultViewController::Awake() {
    for (auto* array : {phase1Roots.Get(), phase2Roots.Get(), UiItems.Get(), UiStarsBase.Get(), bottomButtons.Get(),
                        partyCharas.Get()})
        ShowAll(array, false);
    for (GameObject* go : {player3dModel.Get(), guide3dModel.Get(), itemsWindow.Get(), itemBase.Get(),
                           slideBoardTitle.Get(), slideBoardClearTime.Get(), slideBoardExp.Get(), newRecordStamp.Get()})
        Widgets::Show(go, false);
    if (camera3dModel) camera3dModel->set_enabled(false);

    resultGameObject = GameObject::FindGameObjectWithTag(MORVA_LITERAL(ResultTagName));
    // Null when no tagged holder or no response on it is found, and resModel then stays unset too.
    // That is why the steps test both before reading, and why a set resModel implies a set res.
    res = HolderResponse(resultGameObject.Get());
    if (res) resModel = Vantor::Model::QuestBattle::Result::QuestResultModel::Create(res.Get());

    if (auto* playables = Vantor::Managers::PlayablesManager::get_Instance()) playableChara = playables->get_Playable();
    SceneManager* scenes = SceneManager::get_Instance();
    // The same parameter object is kept for the whole screen. The exit handlers add their keys to
    // it and Leave stores it again.
    sceneParam = scenes->GetParameter(Scenes::QuestStageSelect);
    String* empty = String::New("");
    String* title = sceneParam->Get<String*>("quest_title", empty);
    String* progression = sceneParam->Get<String*>("quest_progression", empty);
    // The two parts are joined by one space, so progression 1-2 and title Forest give "1-2
    // Forest". If both are missing, the label holds just the space.
    if (UiStageTitle) UiStageTitle->set_text(String::New(progression->ToUTF8() + " " + title->ToUTF8()));
    if (UiNoItemLabel) {
        UiNoItemLabel->set_text(I18n::GetMessage("quest_result_get_item_nothing"));
        // Made transparent rather than hidden, because Phase2 fades it in by enabling the
        // TweenAlpha on the same object.
        UiNoItemLabel->set_alpha(0);
    }
    const char* missionKeys[] = {"stage_mission1_text", "stage_mission2_text", "stage_mission3_text"};
    for (int32_t i = 0; i < 3 && i < Count(UiStarBoardText.Get()); ++i)
        if (UILabel* label = (*UiStarBoardText)[i]; managed::IsAlive(label))
            label->set_text(sceneParam->Get<String*>(missionKeys[i], empty));
    questType = sceneParam->Get<String*>("quest_type", String::New("Main"));
    if (UiStageSelectButtonLabel)
        UiStageSelectButtonLabel->set_text(
            I18n::GetMessage(questType->ToUTF8() == "Main" ? "ui_quest_select" : "ui_result_goto_event"));
    // Phase1 does not start yet. Update waits in this state until isPhaseComplete is raised, which
    // OnFinishedTheater does.
    currentPhase = 1;

    GameObject* listener = GameObject::Find(MORVA_LITERAL("AudioListener"));
    // Leaves Awake early when there is no listener, so set-up that must always happen has to stand
    // above this point.
    if (!managed::IsAlive(listener)) return;
    if (auto* reposition = listener->GetComponent<Vantor::Games::QuestBattle::RepositionAudioListener>())
        reposition->set_enabled(false);
    MorvaEngine::Transform* t = listener->get_transform();
    MorvaEngine::Transform* stage = player3dModel->get_transform();
    // The parent is changed first because the scale, rotation and position set below are local,
    // that is, relative to the new parent.
    t->set_parent(stage->get_parent());
    t->set_localScale(Vector3{1, 1, 1});
    t->set_localRotation(camera3dModel->get_transform()->get_localRotation());
    Vector3 at = stage->get_localPosition();
    // Places the listener beside the model's stage in the same parent, 12 units lower on z: a
    // stage at z 0 gives a listener at z -12. The vector is a copy, so it has to be written back.
    at.z -= 12;
    t->set_localPosition(at);
}

// Reads the tap first, then walks the steps in order. Each block tests for its own currentPhase,
// so the blocks must stay in rising order for several to pass in one frame.
void QuestResultViewController::Update() {
    if (MorvaEngine::Input::GetMouseButtonUp(0)) {
        // The order of these tests matters. While Phase2 waits between pages, isTapWait and
        // isPlayingPhase2 are both true, and the tap must turn the page instead of switching on
        // skipping.
        if (isPlayingPhase1) {
            isStarEffectSkip = true;
            isSkipInput = true;
        } else if (isTapWait) {
            isTapWait = false;
        } else if (isPlayingPhase2) {
            isSkipInput = true;
        }
    }
    // One frame can pass several steps that complete at once.
    if (currentPhase == 1 && isPhaseComplete) {
        // Cleared before the step starts, because the step raises it again at its end. Cleared
        // afterwards, the signal of a step that finishes at once would be lost and the chain would
        // stop.
        isPhaseComplete = false;
        // The number is already that of the next gate: currentPhase is 2 while Phase1 plays, and 3
        // while Phase2 plays.
        currentPhase = 2;
        isPlayingPhase1 = true;
        // Started by name, so the string has to match the method. Renaming Phase1 alone would
        // still compile.
        StartCoroutine(MORVA_LITERAL("Phase1"));
    }
    if (currentPhase == 2 && isPhaseComplete) {
        isPhaseComplete = false;
        currentPhase = 3;
        isPlayingPhase1 = false;
        // Taps made during Phase1 must not shorten Phase2, so skipping starts again from off.
        isSkipInput = false;
        isPlayingPhase2 = true;
        StartCoroutine(MORVA_LITERAL("Phase2"));
    }
    if (currentPhase == 3 && isPhaseComplete) {
        isPhaseComplete = false;
        currentPhase = 4;
        auto* rewards = resModel ? resModel->get_FirstClearRewards() : nullptr;
        auto* maxed = resModel ? resModel->get_FirstLvMaxCharacterIds() : nullptr;
        // The test is for more than one reward because RewardPopup starts at index 1. One reward
        // and no character newly at its top level means no popup, and the step counts as done at
        // once. With two rewards, one popup opens.
        if (Count(rewards) > 1 || (maxed != nullptr && maxed->get_Count() > 0))
            StartCoroutine(MORVA_LITERAL("RewardPopup"));
        else
            isPhaseComplete = true;
    }
    if (currentPhase == 4 && isPhaseComplete) {
        isPhaseComplete = false;
        currentPhase = 5;
        TutorialManager* tutorial = TutorialManager::get_Instance();
        if (TutorialRunning() && tutorial->get_CurrentStep() == TutorialStep::MyPageToTutorialEnd) {
            auto* theater =
                get_gameObject()->AddComponent<Vantor::Menus::CharacterTheater::CharacterTheaterController>();
            theater->set_UseCameraDepth(System::Collections::Generic::Nullable<float>(40.0f));
            QuestResultViewController* self = this;
            // The theater takes as long as the player needs, so its callback, and not this block,
            // raises the flag. In the other branch there is nothing to wait for.
            tutorial->DisplayTutorialCharacterTheater(
                theater, 9500, 3000, managed::NewDelegate<System::Action>([self] { self->isPhaseComplete = true; }));
        } else {
            isPhaseComplete = true;
        }
    }
    if (currentPhase == 5 && isPhaseComplete) {
        isPhaseComplete = false;
        currentPhase = 6;
        // Once an action is set, this block no longer raises the flag. Whoever handles the action
        // has to report back, for which OnFinishedTheater is available, or the exit buttons stay
        // disabled.
        if (System::Action* allClear = AllClearAction.Get())
            allClear->Invoke();
        else
            isPhaseComplete = true;
    }
    if (currentPhase == 6 && isPhaseComplete) {
        isPhaseComplete = false;
        currentPhase = 7;
        // The exit buttons appear at the end of Phase2 but accept presses only from here, so the
        // player cannot leave while reward popups or the theater are still to come.
        for (MorvaEngine::BoxCollider* collider : *enableButtonColliders) {
            if (!managed::IsAlive(collider)) continue;
            // A button shown with its collider off took its disabled grey; switched on through the button it takes
            // its own colour back.
            if (auto* button = collider->get_gameObject()->GetComponent<UIButton>())
                button->set_isEnabled(true);
            else
                collider->set_enabled(true);
        }
        if (TutorialRunning()) {
            // The arrow goes to index 1 of bottomButtons, so the order of that array matters to
            // the tutorial.
            if (GameObject* button = At(bottomButtons.Get(), 1))
                TutorialManager::get_Instance()->CreateGuideArrow(button->get_transform(), Vector3{0, 90, 0},
                                                                  Vector3{0, 60, 0}, Vector3{0, 0, 0});
        }
        // With too many characters the only button offered leads home. Its action closes the popup
        // first and then takes the normal exit path through OnButtonHome.
        if (CheckCharaHaveLimitOver()) {
            QuestResultViewController* self = this;
            auto* home = managed::NewDelegate<System::Action>([self] {
                CommonPopup::get_Instance()->Close();
                self->isPhaseComplete = true;
                self->OnButtonHome();
            });
            CommonPopup::get_Instance()->Open(I18n::GetMessage("shop_purchase_overflow_character_title"),
                                              I18n::GetMessage("shop_purchase_overflow_character"),
                                              managed::New<PopupButton>(I18n::GetMessage("ui_to_home"), home,
                                                                        Vantor::Common::ButtonSoundType::Default),
                                              false);
        } else {
            // Ends the chain: no block tests for currentPhase 7, so the flag simply stays raised.
            isPhaseComplete = true;
        }
    }
}

// Moves to the gate that starts Phase2, so the clear banner and stars are left out. The step still
// begins only when isPhaseComplete is raised.
void QuestResultViewController::SetFailedMode() {
    isFailedMode = true;
    currentPhase = 2;
}

// Raises the flag for whichever step is current, without checking which one that is. Called while
// a step is still playing, it would start the next one on top of it.
void QuestResultViewController::OnFinishedTheater() { isPhaseComplete = true; }

// The skip flag is read when the wait is created, not while it runs. A tap one second into a wait
// of 2.5 seconds leaves that wait at full length; the next skippable one becomes SkippedWait.
MorvaEngine::YieldInstruction* QuestResultViewController::WaitTime(bool skippable, float seconds) {
    return managed::New<MorvaEngine::WaitForSeconds>(skippable && isSkipInput ? SkippedWait : seconds);
}

// Holds the calling sequence, one frame at a time, until Update sees a tap and clears the flag.
// Update does so only when Phase1 is not playing.
managed::Enumerator QuestResultViewController::TapWait() {
    isTapWait = true;
    while (isTapWait) co_yield nullptr;
}

// Meant to run beside another coroutine. The sound is passed as a plain integer and cast back, and
// its delay shortens along with the other skippable waits.
managed::Enumerator QuestResultViewController::PlaySoundDelay(int32_t se, float seconds) {
    co_yield WaitTime(true, seconds);
    Widgets::PlaySe(static_cast<SeEvent>(se));
}

// Called once by each experience gauge as it finishes. With three gauges the count goes 2, 1, 0,
// and only the third call stops the shared sound.
void QuestResultViewController::CheckEndExpGaugeAnimation() {
    if (--teamCharacterNum <= 0) Widgets::PlaySe(SeEvent::StopResultExp);
}

// True only above the limit: with a maximum of 100, 100 characters pass and 101 do not. Without a
// player or a character list it answers false, so missing data does not force the player home.
bool QuestResultViewController::CheckCharaHaveLimitOver() {
    Vantor::Model::PlayerModel* player = Vantor::Common::User::get_Player();
    auto* characters = res ? res->get_Characters() : nullptr;
    return player != nullptr && characters != nullptr && characters->get_Count() > player->get_MaxCharacter();
}

// Moves the battle character onto the result stage. It uses playableChara unchecked, so the caller
// has to test it first, as Phase1 does.
void QuestResultViewController::StagePlayableCharacter() {
    Characters::Playable* chara = playableChara.Get();
    if (auto* renderer = chara->MeshRenderer.Get(); managed::IsAlive(renderer)) {
        if (MorvaEngine::Material* material = renderer->get_material())
            material->set_shader(MorvaEngine::Shader::Find(String::New(kPlayerShader)));
        // A layer is not inherited by child objects, so each part is moved to the UI layer by
        // itself. Passing true includes the inactive parts, which would otherwise keep the old
        // layer when switched on later.
        const int32_t ui = MorvaEngine::LayerMask::NameToLayer(MORVA_LITERAL("UI"));
        auto* parts = renderer->get_gameObject()->GetComponentsInChildren<MorvaEngine::Transform>(true);
        for (int32_t i = 0; i < parts->Length(); ++i) parts->Get()[i]->get_gameObject()->set_layer(ui);
    }
    MorvaEngine::Transform* t = chara->get_transform();
    // The parent comes before the local position and scale, which then place the character at the
    // stage's own origin.
    t->set_parent(player3dModel->get_transform());
    chara->SetMovingDirection(Vector3{0, 0, 0});
    chara->PlayAnimation(MORVA_LITERAL("Idle"), 0);
    t->set_localPosition(Vector3{0, 0, 0});
    t->set_localScale(Vector3{1, 1, 1});
    t->set_forward(Vector3{0, 0, -1});
}

// Plays the clear sequence as a coroutine, each yield giving the time until the next piece
// appears. Nothing is returned; raising isPhaseComplete at the end is what hands over to Phase2.
managed::Enumerator QuestResultViewController::Phase1() {
    // Clear banner.
    ShowAll(phase1Roots.Get(), true);
    // UiItems is used by position: 0 is the banner, 1 and 2 belong to a first clear, 3 and 4 come
    // with the stars, 5 and 6 with the completed mission set. Reordering the array changes what
    // appears when.
    Widgets::Show(At(UiItems.Get(), 0), true);
    if (auto* sound = Sound()) sound->PlayClearBGM();
    Widgets::PlaySe(SeEvent::CutinStageClear);
    const bool firstClear = resModel && resModel->get_IsFirstClear();
    const bool hasFirstRewards = resModel && Count(resModel->get_FirstClearRewards()) > 0;
    // A first clear waits less here because more waits follow. Without skipping it takes 0.6 + 0.2
    // + 0.8 + 0.2 = 1.8 seconds in all, against 1.0 for a repeat.
    co_yield WaitTime(true, firstClear ? 0.6f : 1.0f);
    if (firstClear) {
        Widgets::Show(At(UiItems.Get(), 1), true);
        Widgets::PlaySe(SeEvent::ResultStamp);
        co_yield WaitTime(true, 0.2f);
        if (hasFirstRewards) Widgets::Show(At(UiItems.Get(), 2), true);
        co_yield WaitTime(true, 0.8f);
        Send(At(UiItems.Get(), 1), "StartFrameOut");
        if (hasFirstRewards) Send(At(UiItems.Get(), 2), "StartFrameOut");
        co_yield WaitTime(true, 0.2f);
    }
    // The character in 3-D.
    Send(At(UiItems.Get(), 0), "StartFrameOut");
    Widgets::Show(player3dModel.Get(), true);
    if (camera3dModel) {
        camera3dModel->set_enabled(true);
        Send(camera3dModel->get_gameObject(), "StartFrameOut");
    }
    // Without a character the waits still run, so the rest of the sequence keeps its timing.
    if (playableChara) StagePlayableCharacter();
    co_yield WaitTime(true, 0.4f);
    if (playableChara) playableChara->PlayAnimation(MORVA_LITERAL("Clear"), 0.2f);
    co_yield WaitTime(true, 2.5f);
    // The mission stars.
    if (auto* sound = Sound()) sound->PlayResultBGM();
    Widgets::Show(At(UiItems.Get(), 3), true);
    Widgets::Show(At(UiItems.Get(), 4), true);
    Send(At(UiItems.Get(), 3), "StartFrameOut");
    Send(At(UiItems.Get(), 4), "StartFrameOut");
    Widgets::PlaySe(SeEvent::ResultStarFrameAppear);
    ShowAll(UiStarsBase.Get(), true);
    auto* missions = resModel ? resModel->get_StageMissions() : nullptr;
    int32_t cleared = 0;
    int32_t clearedFirst = 0;
    // Stars from earlier clears appear at once; those new to this run are left to the animated
    // loop. If mission 0 was cleared before, mission 1 is new and mission 2 is open, fixed star 0
    // shows, star 1 is animated, cleared is 2 and clearedFirst is 1.
    for (int32_t i = 0; i < Count(missions); ++i) {
        auto* mission = (*missions)[i];
        if (mission == nullptr) continue;
        if (mission->get_HasCleared() && !mission->get_HasClearedFirst()) Widgets::Show(At(UiFixStars.Get(), i), true);
        if (mission->get_HasCleared()) ++cleared;
        if (mission->get_HasClearedFirst()) ++clearedFirst;
    }
    co_yield WaitTime(true, 1.0f);
    // Carries over a tap made at any time since Phase1 began. A tap during the star loop sets the
    // flag through Update, so the remaining stars drop their boards.
    isStarEffectSkip = isSkipInput;
    for (int32_t i = 0; i < Count(missions); ++i) {
        auto* mission = (*missions)[i];
        if (mission == nullptr || !mission->get_HasClearedFirst()) continue;
        Widgets::Show(At(UiAnimStars.Get(), i), true);
        Widgets::PlaySe(SeEvent::ResultStar);
        if (isStarEffectSkip) {
            Widgets::Show(At(UiStarBoard.Get(), i), false);
        } else {
            Widgets::Show(At(UiStarBoard.Get(), i), true);
            Send(At(UiStarBoard.Get(), i), "StartFrameOut");
        }
        co_yield WaitTime(true, 1.0f);
    }
    // Not skippable, so that even a skipped run leaves the last star visible for a moment before
    // the bases are hidden.
    if (isStarEffectSkip) co_yield WaitTime(false, 0.1f);
    ShowAll(UiStarsBase.Get(), false);
    // Needs all three missions cleared and at least one of them new. Replaying a stage whose three
    // stars were already earned gives cleared 3 and clearedFirst 0, and nothing is shown.
    if (cleared == 3 && clearedFirst >= 1) {
        Widgets::Show(At(UiItems.Get(), 5), true);
        Widgets::PlaySe(SeEvent::ResultMissionComplete);
        co_yield WaitTime(false, 0.25f);
        Widgets::Show(At(UiItems.Get(), 6), true);
        co_yield WaitTime(false, 1.0f);
    }
    // The panels slide out.
    SendAll(CutPanels.Get(), "StartFrameOut");
    Send(player3dModel.Get(), "StartFrameOut");
    Widgets::PlaySe(SeEvent::PopupLong);
    co_yield WaitTime(true, 0.2f);
    // Hidden only after the 0.2 second wait, because the slide-out started above needs the panels
    // active to be seen.
    ShowAll(CutPanels.Get(), false);
    Widgets::Show(player3dModel.Get(), false);
    if (playableChara) playableChara->get_gameObject()->SetActive(false);
    isPhaseComplete = true;
}

// Turns the raw drops into grid cells. Coins are left out, characters get one cell per unit, and
// the rest is merged by type and id in order of first appearance. Item 5 twice with amounts 2 and
// 3, plus character 7 with amount 2, gives three cells: item 5 with amount 5 and character 7 twice
// with amount 1. No list gives an empty result.
QuestResultViewController::ItemModels* QuestResultViewController::BuildGridCells(ItemModels* drops) {
    auto* cells = managed::New<ItemModels>();
    if (drops == nullptr) return cells;
    for (ItemModel* drop : *drops) {
        if (drop == nullptr || drop->ContentType == RewardContentType::Coin) continue;
        if (drop->ContentType == RewardContentType::Character) {
            // A character drop with amount 0 runs this loop zero times and leaves no cell.
            for (int32_t unit = 0; unit < drop->Amount; ++unit) {
                auto* cell = managed::New<ItemModel>();
                cell->ContentType = drop->ContentType;
                cell->ContentId = drop->ContentId;
                cell->Amount = 1;
                cells->Add(cell);
            }
            continue;
        }
        ItemModel* same = nullptr;
        for (ItemModel* cell : *cells) {
            if (cell->ContentType == drop->ContentType && cell->ContentId == drop->ContentId) {
                same = cell;
                break;
            }
        }
        if (same != nullptr) {
            same->Amount += drop->Amount;
            continue;
        }
        // A new model is made instead of reusing the drop, because amounts are summed here and
        // Phase2 rewrites the content type. Working on the originals would change the recorded
        // drops.
        auto* cell = managed::New<ItemModel>();
        cell->ContentType = drop->ContentType;
        cell->ContentId = drop->ContentId;
        cell->Amount = drop->Amount;
        cells->Add(cell);
    }
    return cells;
}

// Picks the exit buttons that suit the outcome and shows them with their colliders off. Update
// switches on just the colliders collected here.
void QuestResultViewController::CollectExitButtons() {
    enableButtonColliders->Clear();
    const bool event = IsEventQuest();
    // A cleared main quest drops the shop button and keeps the next button; a failed one normally
    // does the opposite. Without a response the quest does not count as cleared, so the shop
    // button stays.
    const bool clearedMain = !event && questType->ToUTF8() == "Main" && res && res->get_Clear();
    auto* shown = managed::New<System::Collections::Generic::List<GameObject*>>();
    for (int32_t i = 0; i < Count(bottomButtons.Get()); ++i) {
        GameObject* button = (*bottomButtons)[i];
        if (!managed::IsAlive(button)) continue;
        if (IsName(button, "result_btn_next") && (isFailedMode || event)) continue;
        if (IsName(button, "result_btn_shop") && clearedMain) continue;
        // The next button is absent in event quests, so story and shop are moved to fixed places
        // in the row. Only x changes; y and z keep their layout values.
        if (event && (IsName(button, "result_btn_story") || IsName(button, "result_btn_shop"))) {
            MorvaEngine::Transform* t = button->get_transform();
            Vector3 at = t->get_localPosition();
            at.x = IsName(button, "result_btn_story") ? 372.0f : 124.0f;
            t->set_localPosition(at);
        }
        if (auto* collider = button->GetComponent<MorvaEngine::BoxCollider>()) {
            // Switched off before the button is activated below, so there is no moment at which it
            // can be pressed too early.
            collider->set_enabled(false);
            enableButtonColliders->Add(collider);
        }
        shown->Add(button);
    }
    for (GameObject* button : *shown) {
        button->SetActive(true);
        Send(button, "StartFrameOut");
    }
    Widgets::PlaySe(SeEvent::ResultApperUnderMenu);
}

// Shows the result boards for both a won and a failed quest, one after the other. The failed case
// differs in music, an invalid clear time and no item grid, but still ends with the exit buttons.
managed::Enumerator QuestResultViewController::Phase2() {
    isNewRecord = resModel && resModel->get_ClearTime() && resModel->get_ClearTime()->get_IsNewRecord();
    ShowAll(phase2Roots.Get(), true);
    if (isFailedMode)
        if (auto* sound = Sound()) sound->PlayLoseBGM();
    Widgets::Show(slideBoardTitle.Get(), true);
    co_yield WaitTime(true, 0.2f);

    Widgets::Show(slideBoardClearTime.Get(), true);
    GameObject* clearTime = UiClearTime ? UiClearTime->get_gameObject() : nullptr;
    if (isFailedMode) {
        Send(clearTime, "SetInvalidTime");
    } else {
        const float seconds = resModel && resModel->get_ClearTime() ? resModel->get_ClearTime()->get_Time() : 0.0f;
        // SendMessage passes a single object, so the number is boxed. The cast drops the fraction:
        // 83.9 seconds are shown as 83.
        Send(clearTime, "SetStart", managed::Box<int32_t>(static_cast<int32_t>(seconds)));
        Widgets::PlaySe(SeEvent::PlayResultScoreNormal);
    }
    co_yield WaitTime(true, 0.4f);

    Widgets::PlaySe(SeEvent::StopResultScoreNormal);
    if (isNewRecord) {
        Widgets::Show(newRecordStamp.Get(), true);
        Widgets::PlaySe(SeEvent::ResultStamp);
        co_yield WaitTime(true, 0.15f);
    }

    Widgets::Show(slideBoardExp.Get(), true);
    Send(UiGetExp ? UiGetExp->get_gameObject() : nullptr, "SetStart",
         managed::Box<int32_t>(resModel ? resModel->get_TotalExp() : 0));
    Widgets::PlaySe(SeEvent::PlayResultScoreNormal);
    co_yield WaitTime(true, 0.4f);

    Widgets::PlaySe(SeEvent::StopResultScoreNormal);
    // Starts at 0 so that no older text shows before the count-up is started further down.
    if (UiGetCoins) UiGetCoins->set_text(String::New("0"));
    int32_t started = 0;
    auto* results = res ? res->get_CharacterResults() : nullptr;
    Vantor::Common::User::CharacterList* owned = Vantor::Common::User::get_Characters();
    QuestResultViewController* self = this;
    // Handles at most three party members. Panel and result share the index, so a member whose
    // character is not found leaves a gap and the others do not move up.
    for (int32_t i = 0; results != nullptr && i < results->get_Count() && i < 3; ++i) {
        const Vantor::Model::QuestBattleFinishResponse::CharacterResult entry = results->get_Item(i);
        Vantor::Model::CharacterModel* character = nullptr;
        if (owned != nullptr)
            for (Vantor::Model::CharacterModel* c : *owned)
                if (c != nullptr && c->get_Id() == entry.CharacterId) character = c;
        GameObject* panel = At(partyCharas.Get(), i);
        if (!managed::IsAlive(panel) || character == nullptr) continue;
        panel->SetActive(true);
        if (auto* gauge = panel->GetComponent<UiLevelUpGauge>()) {
            gauge->Set(character, entry,
                       managed::NewDelegate<System::Action>([self] { self->CheckEndExpGaugeAnimation(); }));
            // Counts only panels that have a gauge, since only those will report back.
            ++started;
        }
        Widgets::PlaySe(SeEvent::ResultRankupCharaAppear);
    }
    // Tells CheckEndExpGaugeAnimation how many reports to expect. This relies on gauges reporting
    // after Set has returned, because the assignment replaces whatever the count was.
    teamCharacterNum = started;
    Widgets::PlaySe(SeEvent::PlayResultExp);
    co_yield WaitTime(true, 1.5f);

    Widgets::Show(itemsWindow.Get(), true);
    Widgets::PlaySe(SeEvent::ResultGetItemBarWidth);
    // Runs alongside: the second sound comes 0.25 seconds into the 0.5 second wait below, which
    // goes on meanwhile.
    StartCoroutine(PlaySoundDelay(int32_t(SeEvent::ResultGetItemBarHeight), 0.25f));
    co_yield WaitTime(true, 0.5f);

    Send(UiGetCoins ? UiGetCoins->get_gameObject() : nullptr, "SetStart",
         managed::Box<int32_t>(res ? res->get_TotalCoins() : 0));
    Widgets::PlaySe(SeEvent::PlayResultScoreNormal);
    co_yield WaitTime(true, 0.5f);

    Widgets::PlaySe(SeEvent::StopResultScoreNormal);
    if (!isFailedMode) {
        ItemModels* cells = BuildGridCells(Vantor::Menus::Quest::QuestRecords::get_Instance()->GetTempDroppedItems());
        const int32_t count = cells->get_Count();
        if (count == 0) {
            if (UiNoItemLabel)
                if (auto* fade = UiNoItemLabel->get_gameObject()->GetComponent<TweenAlpha>()) fade->set_enabled(true);
        } else {
            // A page size of zero or less falls back to 16, which also keeps the division below
            // from dividing by zero.
            const int32_t perPage = itemDisplayMaxNum > 0 ? itemDisplayMaxNum : 16;
            // Rounds up: 16 cells give 15 / 16 + 1 = 1 page and 17 give 16 / 16 + 1 = 2. Zero
            // cells would also give 1, which is why the empty case is handled before.
            const int32_t pages = (count - 1) / perPage + 1;
            auto* shownCells = managed::New<System::Collections::Generic::List<GameObject*>>();
            auto* characterCells = managed::New<System::Collections::Generic::List<UiResultItemInfo*>>();
            MorvaEngine::Transform* base = itemBase->get_transform();
            for (int32_t page = 0; page < pages; ++page) {
                // Removes the previous page's cells, after the player's tap has ended the wait
                // below. On the first page the list is empty.
                for (GameObject* cell : *shownCells)
                    if (managed::IsAlive(cell)) MorvaEngine::Object::Destroy(cell);
                shownCells->Clear();
                characterCells->Clear();
                for (int32_t n = page * perPage; n < count && n < (page + 1) * perPage; ++n) {
                    ItemModel* thing = cells->get_Item(n);
                    // Eight columns and two rows. On the second page of 16, cell 25 has column 1
                    // and row 1, so it sits 105 right of the template and 100 below it. The column
                    // comes from the overall index, so the page size has to be a multiple of 8,
                    // and at most 16 for two rows.
                    const int32_t column = n % 8;
                    const int32_t row = (n - page * perPage) < 8 ? 0 : 1;
                    // The template was hidden in Awake, so each copy also starts hidden and is
                    // switched on once it has been placed.
                    auto* cell = static_cast<GameObject*>(MorvaEngine::Object::Instantiate(itemBase.Get()));
                    MorvaEngine::Transform* t = cell->get_transform();
                    t->set_parent(base->get_parent());
                    t->set_localScale(Vector3{1, 1, 1});
                    const Vector3 origin = base->get_localPosition();
                    t->set_localPosition(Vector3{origin.x + 105.0f * column, origin.y - 100.0f * row, origin.z});
                    cell->SetActive(true);
                    shownCells->Add(cell);
                    auto* info = cell->GetComponent<UiResultItemInfo>();
                    if (info == nullptr) continue;
                    info->model = thing;
                    if (thing->ContentType == RewardContentType::Character) {
                        // The character is first drawn as DropCharacter, keeping its identity for
                        // the reveal after the page is filled. The cell is remembered so the type
                        // can be set back then.
                        thing->ContentType = RewardContentType::DropCharacter;
                        if (info->numberLabel) info->numberLabel->set_text(String::New(""));
                        characterCells->Add(info);
                    } else if (info->numberLabel) {
                        info->numberLabel->set_text(String::New("x" + std::to_string(thing->Amount)));
                    }
                    if (info->thumbnail) {
                        info->thumbnail->Initialize(thing);
                        // Raises the thumbnail's widgets by 15 each, so they move forward together
                        // and keep their order among themselves. Inactive widgets are included, as
                        // they may be shown later.
                        auto* widgets = info->thumbnail->get_gameObject()->GetComponentsInChildren<UIWidget>(true);
                        for (int32_t w = 0; w < widgets->Length(); ++w)
                            widgets->Get()[w]->set_depth(widgets->Get()[w]->get_depth() + 15);
                        info->thumbnail->get_gameObject()->SetActive(true);
                    }
                    if (info->numberLabel) info->numberLabel->get_gameObject()->SetActive(true);
                    Widgets::Show(info->itemGetFx.Get(), true);
                    Send(cell, "StartFrameOut");
                    Widgets::PlaySe(SeEvent::ResultGetItem);
                    // Uses the short wait whether or not the player tapped, so cells always appear
                    // at the same quick pace.
                    co_yield managed::New<MorvaEngine::WaitForSeconds>(SkippedWait);
                }
                if (characterCells->get_Count() > 0) {
                    co_yield WaitTime(true, 1.0f);
                    for (UiResultItemInfo* info : *characterCells) {
                        Widgets::Show(info->boxOpenFx.Get(), true);
                        // The type has to be restored before Initialize, which is given the model
                        // again to redraw the thumbnail as the real character.
                        info->model->ContentType = RewardContentType::Character;
                        if (info->thumbnail) info->thumbnail->Initialize(info->model.Get());
                        Widgets::PlaySe(SeEvent::ResultGetItemCharaAppear);
                        co_yield WaitTime(true, 1.0f);
                    }
                }
                // No tap is asked for after the last page, whose cells stay on screen behind the
                // exit buttons.
                if (page + 1 < pages) {
                    isTapWait = true;
                    while (isTapWait) co_yield nullptr;
                }
            }
        }
    }
    CollectExitButtons();
    isPhaseComplete = true;
}

// Finds the object a reward popup displays. Characters and items are loaded from their master
// records by id, while common gold is assembled here by hand. A type not named falls into the item
// lookup.
Vantor::Model::IObtainableThings* QuestResultViewController::CreateItemFromReward(QuestReward* reward) {
    switch (reward->get_ContentType()) {
        case RewardContentType::Character:
        case RewardContentType::DropCharacter:
            return Vantor::Model::Orvels::MCharacter::LoadFromPK(reward->get_ContentId());
        case RewardContentType::CommonGold: {
            auto* gold = managed::New<Vantor::Model::ReceiveItemModel>();
            gold->set_ContentType(RewardContentType::CommonGold);
            gold->set_ContentId(reward->get_ContentId());
            gold->set_Amount(reward->get_Amount());
            gold->set_ResourceId(::Vantor::Common::ItemImage::GetCommonGoldResource2DId());
            gold->set_ContentNameKey(MORVA_LITERAL("common_gold"));
            return gold;
        }
        default:
            return Vantor::Model::Orvels::MItem::LoadFromPK(reward->get_ContentId());
    }
}

// Shows the first-clear rewards, then the rewards for characters that reached their top level, one
// popup at a time. It reads resModel and res unchecked, which holds because Update starts it only
// after finding entries in resModel, and resModel is made from res.
managed::Enumerator QuestResultViewController::RewardPopup() {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.5f);
    auto* maxedCharacters = managed::New<System::Collections::Generic::List<Vantor::Model::CharacterModel*>>();
    auto* ids = resModel->get_FirstLvMaxCharacterIds();
    auto* characters = res->get_Characters();
    // Resolves ids to characters in the order of the ids. An id with no matching character is
    // dropped and does not count towards the total.
    for (int32_t i = 0; ids != nullptr && i < ids->get_Count(); ++i) {
        Vantor::Model::CharacterModel* found = nullptr;
        if (characters != nullptr)
            for (Vantor::Model::CharacterModel* c : *characters)
                if (c != nullptr && c->get_Id() == ids->get_Item(i)) {
                    found = c;
                    break;
                }
        if (found != nullptr) maxedCharacters->Add(found);
    }
    auto* rewards = resModel->get_FirstClearRewards();
    const int32_t rewardPopups = Count(rewards) > 1 ? Count(rewards) - 1 : 0;
    // Worked out beforehand so each popup can tell whether it is the last. Three rewards and one
    // maxed character give 2 + 1 = 3, and the button of the third popup ends the step.
    const int32_t total = rewardPopups + maxedCharacters->get_Count();
    int32_t shown = 0;
    for (int32_t i = 1; i < Count(rewards); ++i) {
        QuestReward* reward = (*rewards)[i];
        // Counted before opening, so a popup that fails still uses up its number and shown can
        // reach total.
        ++shown;
        auto* args = managed::New<Texts>();
        args->set_Item(MORVA_LITERAL("quest"), UiStageTitle ? UiStageTitle->get_text() : String::New(""));
        // The reward's record is loaded inside the lambda, so a failure there is caught just like
        // one in opening the popup.
        const bool opened = OpenRewardPopup([&] {
            Vantor::Common::RewardGetPopup::get_Instance()->Open(
                I18n::GetMessage("quest_first_reward_title"),
                I18n::GetMessage(MORVA_LITERAL("quest_event_first_clear_reward_description"), args),
                RewardCloseButton(shown == total), CreateItemFromReward(reward), reward->get_Amount(), false);
        });
        if (!opened) {
            // Its button would have ended the step; the exit buttons must still come.
            if (shown == total) isPhaseComplete = true;
            continue;
        }
        // Gives the popup one frame before asking whether it is shown, then waits until it has
        // closed, so that two popups never compete for the single instance.
        co_yield nullptr;
        while (Vantor::Common::RewardGetPopup::get_Instance()->get_IsShowPopup()) co_yield nullptr;
    }
    for (Vantor::Model::CharacterModel* character : *maxedCharacters) {
        ++shown;
        const std::string rarity = std::to_string(character->get_Rarity());
        // The amount comes from a constant whose key ends in the rarity, such as rarity_5. With no
        // such constant it stays 0 and the popup still opens.
        int32_t amount = 0;
        if (auto* constant = Vantor::Model::Orvels::MConstant::LoadById(
                ("character.max_level_in_spec.present_content.amount.rarity_" + rarity).c_str()))
            managed::corlib::TryParseInt32(constant->get_Value(), amount);
        auto* gift = managed::New<Vantor::Model::ReceiveItemModel>();
        gift->set_ContentType(RewardContentType::CommonGold);
        gift->set_ContentId(0);
        gift->set_Amount(amount);
        gift->set_ResourceId(::Vantor::Common::ItemImage::GetCommonGoldResource2DId());
        gift->set_ContentNameKey(MORVA_LITERAL("common_gold"));
        String* level = DecimalText(character->get_MaxLevel());
        auto* titleArgs = managed::New<Texts>();
        titleArgs->set_Item(MORVA_LITERAL("level"), level);
        auto* args = managed::New<Texts>();
        args->set_Item(MORVA_LITERAL("rarity"), String::New(I18n::GetMessage("ui_rarity_star")->ToUTF8() + rarity));
        args->set_Item(MORVA_LITERAL("name"), I18n::GetMessage(character->get_Name(), nullptr));
        args->set_Item(MORVA_LITERAL("level"), level);
        const bool opened = OpenRewardPopup([&] {
            Vantor::Common::RewardGetPopup::get_Instance()->Open(
                I18n::GetMessage(MORVA_LITERAL("ui_achievement_reward_lv_max_title"), titleArgs),
                I18n::GetMessage(MORVA_LITERAL("ui_achievement_reward_lv_max_description"), args),
                RewardCloseButton(shown == total), gift, amount, false);
        });
        if (!opened) {
            if (shown == total) isPhaseComplete = true;
            continue;
        }
        co_yield nullptr;
        while (Vantor::Common::RewardGetPopup::get_Instance()->get_IsShowPopup()) co_yield nullptr;
    }
    // Update may start this step because ids were present, yet none of them matched a character.
    // No popup then exists to end the step, so it is ended here.
    if (total == 0) isPhaseComplete = true;
}

// The value of last is fixed when the button is made, so it does not matter that the counter moves
// on before the press.
PopupButton* QuestResultViewController::RewardCloseButton(bool last) {
    // Each popup's button closes it; the last one's also ends the step.
    QuestResultViewController* self = this;
    return managed::New<PopupButton>(I18n::GetMessage("ui_close"), managed::NewDelegate<System::Action>([self, last] {
                                         Vantor::Common::RewardGetPopup::get_Instance()->Close();
                                         if (last) self->isPhaseComplete = true;
                                     }),
                                     Vantor::Common::ButtonSoundType::Default);
}

// The gate in front of each exit. It returns false when the press must be ignored, and otherwise
// takes the lock, so the caller has to leave the scene or release the lock itself.
bool QuestResultViewController::BeginExit(bool allowedInTutorial) {
    if (isLock) return false;
    // Tested before the lock is taken, so a press refused during the tutorial does not block the
    // home button.
    if (!allowedInTutorial && TutorialRunning()) return false;
    isLock = true;
    // The response stays reachable through res, which the exit handlers read after this. The test
    // covers a second pass, possible after the popup in OnButtonNextStage has released the lock.
    if (resultGameObject) MorvaEngine::Object::Destroy(resultGameObject.Get());
    Widgets::PlaySe(SeEvent::StopResultExp);
    return true;
}

// Records the newly opened stage only on a first clear that has a next stage. A replay, or the
// last stage, leaves the parameter as it was.
void QuestResultViewController::SetNewQuestPos() {
    String* next = res ? res->get_NextStageNumber() : nullptr;
    if (res && res->get_IsFirstClear() && next != nullptr && next->Length() > 0)
        sceneParam->Set<String*>("new_quest_pos", next);
}

// The parameters are stored for the stage select scene even when the destination is the shop or
// the home page. Keys set after this call come too late, so the handlers set theirs first.
void QuestResultViewController::Leave(int32_t destination) {
    SceneManager* scenes = SceneManager::get_Instance();
    scenes->StoreParameter(Scenes::QuestStageSelect, sceneParam.Get());
    scenes->NextScene(static_cast<Scenes>(destination), nullptr, nullptr, true);
}

// Sends the stage just played as next_stage. Unlike the other exits it does not record a newly
// opened stage.
void QuestResultViewController::OnButtonRetry() {
    if (!BeginExit(false)) return;
    sceneParam->Set<String*>("next_stage", res ? res->get_StageNumber() : nullptr);
    if (IsEventQuest()) sceneParam->Set("event_quest_open", true);
    Leave(int32_t(Scenes::QuestStageSelect));
}

void QuestResultViewController::OnButtonStageSelect() {
    if (!BeginExit(false)) return;
    SetNewQuestPos();
    if (IsEventQuest()) sceneParam->Set("event_quest_open", true);
    Leave(int32_t(Scenes::QuestStageSelect));
}

// Needs a next stage number. Without one it explains this in a popup and stays on the result
// screen.
void QuestResultViewController::OnButtonNextStage() {
    if (!BeginExit(false)) return;
    String* next = res ? res->get_NextStageNumber() : nullptr;
    if (next == nullptr || next->Length() == 0) {
        QuestResultViewController* self = this;
        auto* close = managed::NewDelegate<System::Action>([self] {
            CommonPopup::get_Instance()->Close();
            // BeginExit has already locked the exits. Releasing the lock on close lets the player
            // choose another one; without it every exit button would stay dead.
            self->isLock = false;
        });
        CommonPopup::get_Instance()->Open(
            I18n::GetMessage("ui_result_quest_full_opened_title"), I18n::GetMessage("ui_result_quest_full_opened"),
            managed::New<PopupButton>(I18n::GetMessage("ui_close"), close, Vantor::Common::ButtonSoundType::Default),
            false);
        return;
    }
    SetNewQuestPos();
    sceneParam->Set<String*>("next_stage", next);
    if (IsEventQuest()) sceneParam->Set("event_quest_open", true);
    Leave(int32_t(Scenes::QuestStageSelect));
}

void QuestResultViewController::OnButtonShop() {
    if (!BeginExit(false)) return;
    SetNewQuestPos();
    Leave(int32_t(Scenes::Shop));
}

// The one exit that also works during the tutorial. It is reached from the button and from the
// popup about too many characters.
void QuestResultViewController::OnButtonHome() {
    if (!BeginExit(true)) return;
    SetNewQuestPos();
    Leave(int32_t(Scenes::MyPage));
}

// Stays silent during the tutorial for buttons whose name lacks home, in line with BeginExit
// refusing those exits. Outside the tutorial the sound plays for any button, even null.
void QuestResultViewController::PlayPressButtonSound(GameObject* button) {
    if (TutorialRunning() && (button == nullptr || button->get_name()->ToUTF8().find("home") == std::string::npos))
        return;
    Widgets::PlaySe(SeEvent::Yes);
}

MORVA_BIND(QuestResultViewController::GetItemInfo) { MORVA_FIELD(mdl); }

// Lists the fields and methods registered under their names. Helpers called only directly from
// C++, such as BeginExit and Leave, are not in it.
MORVA_BIND(QuestResultViewController) {
    MORVA_FIELD(phase1Roots);
    MORVA_FIELD(phase2Roots);
    MORVA_FIELD(CutPanels);
    MORVA_FIELD(UiItems);
    MORVA_FIELD(UiAnimStars);
    MORVA_FIELD(UiFixStars);
    MORVA_FIELD(UiStarsBase);
    MORVA_FIELD(UiStarBoard);
    MORVA_FIELD(UiStarBoardText);
    MORVA_FIELD(partyCharas);
    MORVA_FIELD(itemsWindow);
    MORVA_FIELD(itemBase);
    MORVA_FIELD(UiStageTitle);
    MORVA_FIELD(UiClearTime);
    MORVA_FIELD(UiGetExp);
    MORVA_FIELD(UiGetCoins);
    MORVA_FIELD(UiNoItemLabel);
    MORVA_FIELD(UiStageSelectButtonLabel);
    MORVA_FIELD(slideBoardTitle);
    MORVA_FIELD(slideBoardClearTime);
    MORVA_FIELD(slideBoardExp);
    MORVA_FIELD(newRecordStamp);
    MORVA_FIELD(player3dModel);
    MORVA_FIELD(camera3dModel);
    MORVA_FIELD(guide3dModel);
    MORVA_FIELD(bottomButtons);
    MORVA_FIELD(AllClearAction);
    MORVA_FIELD(currentPhase);
    MORVA_FIELD(isPhaseComplete);
    MORVA_FIELD(isNewRecord);
    MORVA_FIELD(isLock);
    MORVA_FIELD(isPlayingPhase1);
    MORVA_FIELD(isPlayingPhase2);
    MORVA_FIELD(isStarEffectSkip);
    MORVA_FIELD(isFailedMode);
    MORVA_FIELD(teamCharacterNum);
    MORVA_FIELD(itemDisplayMaxNum);
    MORVA_FIELD(res);
    MORVA_FIELD(resModel);
    MORVA_FIELD(resultGameObject);
    MORVA_FIELD(playableChara);
    MORVA_FIELD(sceneParam);
    MORVA_FIELD(questType);
    MORVA_FIELD(enableButtonColliders);
    MORVA_FIELD(isTapWait);
    MORVA_FIELD(isSkipInput);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(SetFailedMode);
    MORVA_METHOD(OnFinishedTheater);
    MORVA_METHOD(OnButtonRetry);
    MORVA_METHOD(OnButtonStageSelect);
    MORVA_METHOD(OnButtonNextStage);
    MORVA_METHOD(OnButtonShop);
    MORVA_METHOD(OnButtonHome);
    MORVA_METHOD(PlayPressButtonSound).Params("button");
    // Phase1, Phase2 and RewardPopup are the coroutines Update starts by name, so a rename has to
    // cover the method, this entry and the string there.
    MORVA_METHOD(Phase1);
    MORVA_METHOD(Phase2);
    MORVA_METHOD(RewardPopup);
    MORVA_METHOD(TapWait);
    // The string names the parameters in the order the method takes them, so it has to change
    // along with the signature.
    MORVA_METHOD(PlaySoundDelay).Params("se, seconds");
    MORVA_METHOD(WaitTime).Params("skippable, seconds");
    MORVA_METHOD(CheckEndExpGaugeAnimation);
    MORVA_METHOD(CheckCharaHaveLimitOver);
}

}  // namespace Vantor::Games::QuestBattle::Result
