/*
 * Runs the opening of a team battle as a chain of callbacks. Setup fills both panels and queues
 * the timed intro steps; StartAnimation starts the queue, whose end leads to the battle-start
 * cut-in, and the cut-in's end fades the backgrounds, schedules the frames and hands control to
 * the caller's callback. A tap only shortens the queue, so the skipped and the watched intro meet
 * in StartBattleStartAnimation. CurrentState guards against late taps and a repeated start.
 */
#include "game/battle/teambattle/UI/TeamBattleUI.h"

#include "framework/async/ReadyOperations.h"
#include "framework/core/scheduling/Schedulers.h"
#include "game/battle/managers/CutInManagers.h"
#include "game/battle/teambattle/UI/CharacterThumbnailUI.h"
#include "game/battle/teambattle/UI/EnhanceUI.h"
#include "game/battle/teambattle/UI/HudCallbacks.h"
#include "game/battle/teambattle/UI/PlayerNameUI.h"
#include "game/battle/teambattle/UI/SetupInfo.h"
#include "game/battle/teambattle/UI/SoulBombsUI.h"
#include "game/common/AspectCameras.h"
#include "game/common/I18n.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/UpdateTask.h"
#include "game/common/WidgetUtils.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace Vantor::Games::TeamBattleCore::UI {

using System::String;
using ::Vantor::Common::SeEvent;
using ::Vantor::Common::UpdateTask;

namespace teambattleui {
namespace Widgets = ::Vantor::Common::Widgets;
// The delayed call is not tied to the step that asked for it: ending that step early does not
// cancel the sound from here.
void PlaySeLater(float delay, SeEvent se) {
    MorvaOps::MorvaAsync::InvokeAfterDelay::Call(delay,
                                                 managed::NewDelegate<System::Action>([se] { Widgets::PlaySe(se); }));
}
// Ends a timed intro step early; its end action still runs once.
void Finish(UpdateTask* task) {
    // An animation can report its end after the timer or a tap has already closed the step, so
    // only a step still in Update is skipped.
    if (task->get_CurrentState() == UpdateTask::State::Update) task->Skip(false);
}
// Wraps a callable taking the task as a managed task callback. The callable is copied into the
// delegate, so whatever it captures must stay valid until the step has run.
template <class F>
UpdateTask::Callback* OnTask(F f) {
    return managed::NewDelegate<UpdateTask::Callback>([f](UpdateTask* task) { f(task); });
}
}  // namespace teambattleui
using namespace teambattleui;

// ---- team panel ----

TeamUI::TeamUI() : characters(managed::New<managed::List<CharacterUI*>>()) {}

// On the opponent's panel "AppearTeamUi" becomes "AppearTeamUiRev". The result depends on IsMine,
// which Setup takes from the side's info.
String* TeamUI::StateName(const char* state) {
    String* name = String::New(state);
    return IsMine ? name : String::Concat(name, MORVA_LITERAL("Rev"));
}

String* TeamUI::get_PlayerName() { return playerNameLabel ? playerNameLabel->get_text() : nullptr; }
void TeamUI::set_PlayerName(String* value) {
    if (playerNameLabel) playerNameLabel->set_text(value);
}

void TeamUI::Setup(TeamSetupInfo* info) {
    // Has to come before the animator is played below, because StateName picks the side's state
    // from it.
    IsMine = info->IsMine;
    set_PlayerName(info->PlayerName);
    // Hide every slot first, so those without a character stay hidden: with 5 slots and 3
    // characters, slots 3 and 4 remain off. Characters beyond the last slot are not shown.
    for (CharacterUI* slot : *characters) slot->SetActive(false);
    const int32_t count = info->Characters->get_Count();
    for (int32_t k = 0; k < count && k < characters->get_Count(); ++k) {
        CharacterUI* slot = characters->get_Item(k);
        slot->SetActive(true);
        slot->Setup(info->Characters->get_Item(k));
    }
    if (buffItems) buffItems->Setup(info);
    if (soulBombs) soulBombs->Setup();
    // The bridge is how the end of the appear animation gets back to code; the animator itself is
    // only told which state to play.
    if (animatorBridge)
        animatorBridge->Initialize(managed::NewDelegate<System::Action>(this, &TeamUI::OnCompleteAppearAnimation));
    if (appearAnimator) appearAnimator->Play(StateName("FrameOutTeamUi"));
    // They fade in at the battle start.
    SetOtherUiAlpha(0.0f);
}

// One alpha for the parts that stay hidden during the intro. Setup puts it at 0 and the tween
// started by StartAppearOtherUiAnimation raises it to 1; parts a panel lacks are passed over.
void TeamUI::SetOtherUiAlpha(float value) {
    if (soulBombs) soulBombs->set_Alpha(value);
    if (buffItems) buffItems->set_Alpha(value);
    if (elementSprite) elementSprite->set_alpha(value);
}

void TeamUI::StartAppearAnimation(System::Action* callback) {
    // Stored before the animation starts, so it is in place when the bridge reports the end. The
    // callback may be null, as it is for the opponent's panel.
    onAppearCompleted = callback;
    if (appearAnimator) appearAnimator->Play(StateName("AppearTeamUi"));
}

void TeamUI::OnCompleteAppearAnimation() {
    // Take the callback and clear the field before calling: a second animation event then finds
    // nothing to run, and a callback that starts a new animation does not have its own callback
    // wiped afterwards.
    System::Action* callback = onAppearCompleted.Get();
    onAppearCompleted = nullptr;
    CallIfSet(callback);
}

void TeamUI::CompleteAppearAnimation() {
    // Both sides play the same state here, so the name does not go through StateName.
    if (appearAnimator) appearAnimator->Play(MORVA_LITERAL("CompleteTeamUi"));
}

void TeamUI::PlayStatusUpEffectAll(float delay) {
    for (CharacterUI* slot : *characters) slot->PlayStatusUpEffect(delay);
}

void TeamUI::StartSlideOutAnimation(System::Action* callback) {
    // With no background there is nothing to fade, but the caller still counts on hearing back, so
    // report at once.
    if (!bgSprite) {
        CallIfSet(callback);
        return;
    }
    TweenAlpha* fade = TweenAlpha::Begin(bgSprite->get_gameObject(), SlideOutTime, 0.0f);
    EventDelegate::Add(fade->onFinished,
                       managed::NewDelegate<EventDelegate::Callback>([callback] { CallIfSet(callback); }), true);
}

void TeamUI::StartAppearFrameAnimation(System::Action* callback, float frameTime, float gaugeTime) {
    const int32_t slots = characters->get_Count();
    // No slot would ever report on an empty panel, so the callback is run directly.
    if (slots == 0) {
        CallIfSet(callback);
        return;
    }
    // The counter is a one-element list because the lambda captures by value: the copied pointer
    // still leads to one shared count that outlives this method. With 3 slots it goes 1, 2, 3 and
    // the callback runs on the third report.
    auto* reported = managed::New<managed::List<int32_t>>();
    reported->Add(0);
    System::Action* slotDone = managed::NewDelegate<System::Action>([reported, slots, callback] {
        reported->set_Item(0, reported->get_Item(0) + 1);
        // The target is the panel's slot count, not its number of characters, so hidden slots have
        // to report as well, and exactly once each.
        if (reported->get_Item(0) == slots) CallIfSet(callback);
    });
    for (CharacterUI* slot : *characters) slot->StartAppearThumbnailFrameAnimation(slotDone, frameTime, gaugeTime);
}

void TeamUI::StartAppearOtherUiAnimation(float time) {
    // The handlers are given to the tween by name, so renaming either method means changing these
    // strings and the bindings below too.
    TweenKit::Tween::ValueTo(
        get_gameObject(),
        TweenKit::MakeHash("from", 0.0f, "to", 1.0f, "time", time, "easetype", TweenKit::EaseType::linear, "onupdate",
                           "UpdateAppearOtherUiTween", "oncomplete", "CompleteAppearOtherUiTween"));
}

void TeamUI::UpdateAppearOtherUiTween(float value) { SetOtherUiAlpha(value); }
void TeamUI::CompleteAppearOtherUiTween() { SetOtherUiAlpha(1.0f); }

// ---- the HUD ----

void TeamBattleUI::Setup(TeamSetupInfo* mine, TeamSetupInfo* opponent) {
    // Opens the window in which a tap may skip. The two panels and enhanceUi are used without a
    // check and must already be assigned.
    CurrentState = State::CanSkipAnimation;
    myTeamUi->Setup(mine);
    opponentTeamUi->Setup(opponent);
    enhanceUi->Setup(mine, opponent);
    if (tapAreaButton)
        EventDelegate::Add(tapAreaButton->onClick,
                           managed::NewDelegate<EventDelegate::Callback>(this, &TeamBattleUI::OnClickTapArea));
    // A new queue for this battle; nothing in it runs until StartAnimation. Steps are added in
    // playing order.
    taskManager = ::Vantor::Common::UpdateTaskManager::Create(get_transform());
    EnqueueAppearTask();
    EnqueueTacticsTask();
    // Asked only after enhanceUi has been set up with both sides, since the answer concerns their
    // data. Without this step the timed intro lasts at most 1 + 3 = 4 seconds, with it 7.
    if (!enhanceUi->get_IsSkipTeamEffectsEnhance()) EnqueueTeamEffectsTask();
}

void TeamBattleUI::EnqueueAppearTask() {
    auto* task = managed::New<::Vantor::Common::UpdateScaledTimeTask>(AppearStepTime);
    auto* self = this;
    task->AddOnStart(OnTask([self](UpdateTask* t) {
        // Only the player's panel can end the step early; the opponent's animation runs alongside
        // and reports to nobody.
        self->myTeamUi->StartAppearAnimation(managed::NewDelegate<System::Action>([t] { Finish(t); }));
        self->opponentTeamUi->StartAppearAnimation(nullptr);
        PlaySeLater(AppearSoundDelay, SeEvent::TeamBattleCharaAppear);
    }));
    // Runs however the step ends, and puts both panels in their completed state, so a skipped
    // intro does not leave one halfway in.
    task->AddOnCompleted(OnTask([self](UpdateTask*) {
        self->myTeamUi->CompleteAppearAnimation();
        self->opponentTeamUi->CompleteAppearAnimation();
    }));
    taskManager->EnqueueTask(task);
}

void TeamBattleUI::EnqueueTacticsTask() {
    auto* task = managed::New<::Vantor::Common::UpdateScaledTimeTask>(EnhanceStepTime);
    auto* self = this;
    task->AddOnStart(OnTask([self](UpdateTask* t) {
        // The stat effects and their sound get the same delay, which keeps them together.
        // PlayTacticsAnimation ends the step when it finishes; otherwise the step's time does.
        self->myTeamUi->PlayStatusUpEffectAll(StatusUpDelay);
        self->opponentTeamUi->PlayStatusUpEffectAll(StatusUpDelay);
        PlaySeLater(StatusUpDelay, SeEvent::TeamBattleCharaFlash);
        self->enhanceUi->PlayTacticsAnimation(managed::NewDelegate<System::Action>([t] { Finish(t); }));
    }));
    task->AddOnCompleted(OnTask([self](UpdateTask*) { self->enhanceUi->CompleteTacticsAnimation(); }));
    taskManager->EnqueueTask(task);
}

void TeamBattleUI::EnqueueTeamEffectsTask() {
    auto* task = managed::New<::Vantor::Common::UpdateScaledTimeTask>(EnhanceStepTime);
    auto* self = this;
    task->AddOnStart(OnTask([self](UpdateTask* t) {
        // The step is queued for the battle as a whole, so each side's own flag decides whether
        // its characters flash.
        if (!self->enhanceUi->get_IsSkipMyTeamTeamEffectsEnhance())
            self->myTeamUi->PlayStatusUpEffectAll(StatusUpDelay);
        if (!self->enhanceUi->get_IsSkipOpponentTeamTeamEffectsEnhance())
            self->opponentTeamUi->PlayStatusUpEffectAll(StatusUpDelay);
        PlaySeLater(StatusUpDelay, SeEvent::TeamBattleCharaFlash);
        self->enhanceUi->PlayTeamEffectsAnimation(managed::NewDelegate<System::Action>([t] { Finish(t); }));
    }));
    task->AddOnCompleted(OnTask([self](UpdateTask*) { self->enhanceUi->CompleteTeamEffectsAnimation(); }));
    taskManager->EnqueueTask(task);
}

void TeamBattleUI::StartAnimation(System::Action* callback) {
    onCompleted = callback;
    // Set before StartTask, so even a queue that ends at once leads on to the battle start.
    taskManager->set_OnCompleted(managed::NewDelegate<System::Action>(this, &TeamBattleUI::StartBattleStartAnimation));
    taskManager->StartTask();
}

void TeamBattleUI::Hide(float duration) {
    // Nothing to fade when the widget is missing or already inactive.
    if (!gameWidget || !gameWidget->get_gameObject()->get_activeSelf()) return;
    MorvaEngine::GameObject* go = gameWidget->get_gameObject();
    TweenAlpha* fade = TweenAlpha::Begin(go, duration, 0.0f);
    EventDelegate::Add(fade->onFinished, managed::NewDelegate<EventDelegate::Callback>([go] {
                           // The object can be destroyed while the fade is running, so check it
                           // before switching it off.
                           if (managed::IsAlive(go)) go->SetActive(false);
                       }),
                       true);
}

void TeamBattleUI::DeactivateTapArea() {
    if (tapAreaButton) tapAreaButton->get_gameObject()->SetActive(false);
}

void TeamBattleUI::OnClickTapArea() {
    // Only the first tap during the intro counts; later ones find another state.
    if (CurrentState != State::CanSkipAnimation) return;
    // Change the state before skipping: if the skip runs the queue's completion right away,
    // StartBattle is set inside that call and must not be overwritten by Skip.
    CurrentState = State::Skip;
    taskManager->SkipTaskAll();
    DeactivateTapArea();
}

void TeamBattleUI::StartBattleStartAnimation() {
    // A second call while the cut-in is playing is dropped; otherwise it would restart the count
    // and play the cut-in again.
    if (CurrentState == State::StartBattle) return;
    CurrentState = State::StartBattle;
    completedCount = 0;
    Widgets::PlaySe(SeEvent::CutinStart);
    auto* done = managed::NewDelegate<System::Action>(this, &TeamBattleUI::OnCompletedBattleStartCutIn);
    UiController* hud = UiController::get_Instance();
    ::Vantor::Managers::CutInEffectManager* cutIns = hud != nullptr ? hud->get_CutInEffectManager() : nullptr;
    // Without the cut-in player the fight begins as if the cut-in had ended.
    if (cutIns == nullptr) {
        done->Invoke();
        return;
    }
    cutIns->PlayBattleStartCutIn(done);
}

void TeamBattleUI::OnCompletedBattleStartCutIn() {
    // The same delegate serves both panels here, and StartFrameAnimations adds two more reports.
    System::Action* done = managed::NewDelegate<System::Action>(this, &TeamBattleUI::OnCompletedUiChangeAnimation);
    myTeamUi->StartSlideOutAnimation(done);
    opponentTeamUi->StartSlideOutAnimation(done);
    // The frames start 0.3 seconds from now, while the 1 second background fade is still running.
    Pinwale::Scheduler::DelaySeconds(FrameAnimationDelay,
                                     managed::NewDelegate<System::Action>(this, &TeamBattleUI::StartFrameAnimations));
    // The fight starts without waiting for the fades. The state is set first, so the callback
    // already sees PlayBattle; with no callback it stays at StartBattle.
    if (System::Action* callback = onCompleted.Get(); callback != nullptr) {
        CurrentState = State::PlayBattle;
        DeactivateTapArea();
        callback->Invoke();
    }
}

void TeamBattleUI::StartFrameAnimations() {
    System::Action* done = managed::NewDelegate<System::Action>(this, &TeamBattleUI::OnCompletedUiChangeAnimation);
    myTeamUi->StartAppearFrameAnimation(done, FrameTime, GaugeTime);
    opponentTeamUi->StartAppearFrameAnimation(done, FrameTime, GaugeTime);
    myTeamUi->StartAppearOtherUiAnimation(OtherUiTime);
    opponentTeamUi->StartAppearOtherUiAnimation(OtherUiTime);
}

// Reaches 4 once both panels have reported their background fade and their frames.
void TeamBattleUI::OnCompletedUiChangeAnimation() { ++completedCount; }

// ---- small parts ----

DamageContainsUI::DamageContainsUI() : damageUIPrefabPath(String::New("QuestBattle/UI/DamageUI")) {}

void ResultWinEventBridge::OnWhiteFlashEvent() { CallIfSet(OnWhiteFlash.Get()); }

bool UiController::OnInitialize() {
    // If the resource or its component is missing, the manager stays null and the battle start
    // goes straight on without a cut-in.
    if (auto* go = ::Vantor::I18n::ResourcesLoad<MorvaEngine::GameObject>(MORVA_LITERAL(CutInEffectManagerPath))) {
        cutInEffectManager = go->GetComponent<::Vantor::Managers::CutInEffectManager>();
        if (cutInEffectManager) cutInEffectManager->SetParent(get_CutInEffectParent());
    }
    return false;
}

MorvaEngine::GameObject* UiController::get_CutInEffectParent() {
    return cutInEffectPanel ? cutInEffectPanel->get_gameObject() : nullptr;
}

}  // namespace Vantor::Games::TeamBattleCore::UI

using namespace Vantor::Games::TeamBattleCore::UI;

MORVA_BIND(TeamUI) {
    MORVA_FIELD(appearAnimationTime);
    MORVA_FIELD(widget);
    MORVA_FIELD(bgSprite);
    MORVA_FIELD(playerNameLabel);
    MORVA_FIELD(characters);
    MORVA_FIELD(buffItems);
    MORVA_FIELD(soulBombs);
    MORVA_FIELD(elementSprite);
    MORVA_FIELD(appearAnimator);
    MORVA_FIELD(animatorBridge);
    MORVA_FIELD(IsMine);
    MORVA_METHOD(Setup);
    MORVA_METHOD(StartAppearAnimation);
    MORVA_METHOD(OnCompleteAppearAnimation);
    MORVA_METHOD(CompleteAppearAnimation);
    MORVA_METHOD(PlayStatusUpEffectAll);
    MORVA_METHOD(StartSlideOutAnimation);
    MORVA_METHOD(StartAppearFrameAnimation);
    MORVA_METHOD(StartAppearOtherUiAnimation);
    // These two are bound because the tween calls them by name.
    MORVA_METHOD(UpdateAppearOtherUiTween);
    MORVA_METHOD(CompleteAppearOtherUiTween);
    MORVA_GETTER(Characters);
    MORVA_GETTER(SoulBombs);
    MORVA_GETTER(BuffItems);
    MORVA_PROPERTY(PlayerName);
}

// onCompleted and taskManager are not listed; StartAnimation and Setup assign them at run time.
MORVA_BIND(TeamBattleUI) {
    MORVA_FIELD(gameWidget);
    MORVA_FIELD(resultWidget);
    MORVA_FIELD(myTeamUi);
    MORVA_FIELD(opponentTeamUi);
    MORVA_FIELD(enhanceUi);
    MORVA_FIELD(tapAreaButton);
    MORVA_FIELD(completedCount);
    MORVA_FIELD(CurrentState);
    MORVA_METHOD(Setup);
    MORVA_METHOD(StartAnimation);
    MORVA_METHOD(Hide);
    MORVA_METHOD(OnClickTapArea);
    MORVA_METHOD(StartBattleStartAnimation);
    MORVA_METHOD(OnCompletedUiChangeAnimation);
    MORVA_GETTER(GameWidget);
    MORVA_GETTER(ResultWidget);
    MORVA_GETTER(MyTeamUi);
    MORVA_GETTER(OpponentTeamUi);
    MORVA_GETTER(EnhanceUi);
}

MORVA_BIND(DamageContainsUI) { MORVA_FIELD(damageUIPrefabPath); }

MORVA_BIND(ResultWinEventBridge) {
    MORVA_FIELD(OnWhiteFlash);
    MORVA_METHOD(OnWhiteFlashEvent);
}

MORVA_BIND(UiController) {
    MORVA_FIELD(teamBattleUi);
    MORVA_FIELD(resultParent);
    MORVA_FIELD(damageContainUi);
    MORVA_FIELD(playerNameContainUi);
    MORVA_FIELD(cutInEffectPanel);
    MORVA_FIELD(uiCamera);
    MORVA_FIELD(cutInEffectManager);
    MORVA_GETTER(TeamBattleUi);
    MORVA_GETTER(ResultParent);
    MORVA_GETTER(DamageContainUi);
    MORVA_GETTER(PlayerNameContainUi);
    MORVA_GETTER(CutInEffectParent);
    MORVA_GETTER(UiCamera);
    MORVA_GETTER(CutInEffectManager);
}
