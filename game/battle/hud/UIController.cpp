/*
 * Drives the battle HUD: option buttons and counters, character panels, loading and debug
 * displays, the goal arrow and the queued notices. UIController is the centre: Awake publishes the
 * instance and saves the camera's event mask, Start attaches the low HP check to the main panel,
 * and SwapWithMain exchanges what two panels show while the panels stay in place. Notices are
 * copied from an inactive template, filled, queued and then shown in turn by a shared routine. The
 * tweens and notices redraw from a stored starting pose, so their offsets do not add up.
 */
#include "game/battle/hud/UIController.h"

#include <algorithm>
#include <cmath>

#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/BattleNotices.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/ComboUI.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/TutorialOverlays.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/ElementCompatibilityUI.h"
#include "game/battle/quest/InputController.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/Ad.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MCharacter.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Games::QuestBattle::UI {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

// A missing scene reference becomes a managed null reference exception here, before the pointer is
// used.
GameObject* ObjectOf(MorvaEngine::Component* c) {
    if (c == nullptr) managed::ThrowNullReference();
    return c->get_gameObject();
}

void Activate(GameObject* go, bool value) {
    if (go == nullptr) managed::ThrowNullReference();
    go->SetActive(value);
}

// 1234567 becomes 1,234,567, and the closing 0 of the format keeps a zero visible.
System::String* Grouped(int32_t value) { return managed::corlib::FormatString(u"{0:#,##0}", value); }
}  // namespace

// ---- AutoModeButtonUI ----

void AutoModeButtonUI::Start() {
    // Auto mode may already be on (the saved choice applied while the top bar was still hidden): the effect follows
    // the state rather than the layout's default.
    if (playingEffect) playingEffect->SetActive(isAutoMode);
}

void AutoModeButtonUI::set_IsAutoMode(bool value) {
    isAutoMode = value;
    if (!autoplayButton) return;
    if (value) {
        autoplayButton->set_spriteName(MORVA_LITERAL(AutoPlayOnButtonName));
        if (clickEffect) clickEffect->Play();
        if (playingEffect) playingEffect->SetActive(true);
    } else {
        autoplayButton->set_spriteName(MORVA_LITERAL(AutoPlayOffBUttonName));
        if (playingEffect) playingEffect->SetActive(false);
    }
}

// ---- OptionsUI ----

void OptionsUI::Start() {
    // Pick-ups make the counters' icons pop.
    ObjectOf(presentBoxIcon.Get())->AddComponent<IconUITween>();
    ObjectOf(coinsIcon.Get())->AddComponent<IconUITween>();
    if (::Vantor::Common::AppleReviewManager::InReview()) Activate(chatButton.Get(), false);
}

// The cap applies to the stored count as well as the label, and to the upper end alone: anything
// over MaxPresentBox is kept as MaxPresentBox.
void OptionsUI::set_PresentBox(int32_t value) {
    presentBox = std::min(value, MaxPresentBox);
    presentBoxLabel->set_text(Grouped(presentBox));
}

void OptionsUI::set_Coins(int32_t value) {
    coins = std::min(value, MaxCoins);
    coinsLabel->set_text(Grouped(coins));
}

void OptionsUI::PauseButtonPressed() {
    if (OnPauseButtonPressed != nullptr) OnPauseButtonPressed->Invoke();
}
void OptionsUI::AutoplayButtonPressed() {
    if (OnAutoplayButtonPressed != nullptr) OnAutoplayButtonPressed->Invoke();
}
void OptionsUI::ChatButtonPressed() {
    if (OnChatButtonPressed != nullptr) OnChatButtonPressed->Invoke();
}

void OptionsUI::Show() {
    Activate(ObjectOf(AutoModeButton.Get()), true);
    get_gameObject()->SetActive(true);
}

void OptionsUI::Hide() {
    Activate(ObjectOf(AutoModeButton.Get()), false);
    get_gameObject()->SetActive(false);
}

// Hides pause, chat and the parent of the auto mode button. UIController::Update and this class's
// Show and Hide go on using AutoModeButton, so a bare component on a new object takes its place
// instead of null. The parent has to be found before the exchange, because the new object is given
// none; for the same reason this is to be called once.
void OptionsUI::SetUIForTutorial() {
    Activate(ObjectOf(pauseButton.Get()), false);
    Activate(chatButton.Get(), false);
    Activate(ObjectOf(AutoModeButton.Get())->get_transform()->get_parent()->get_gameObject(), false);
    auto* standIn = managed::New<GameObject>();
    AutoModeButton = standIn->AddComponent<AutoModeButtonUI>();
}

// ---- UIController ----

UIController* UIController::get_Instance() { return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr; }

void UIController::Awake() {
    s_instance = this;
    // Has to be read before a lock sets the mask to 0, or UnlockUiEvent would restore 0 and input
    // would stay off.
    defaultEventMask = uiCamera->eventReceiverMask.get_value();
}

void UIController::Start() { BindLowHpWarning(); }

void UIController::Update() {
    if (OptionsUI->AutoModeButton->get_IsAutoMode()) {
        Menus::Quest::QuestRecords::get_Instance()->AddAutoTime(MorvaEngine::Time::get_deltaTime());
    }
}

StatusUI* UIController::Panel(int32_t index) {
    if (StatusUIs == nullptr) managed::ThrowNullReference();
    return (*StatusUIs)[index];
}

StatusUI* UIController::get_MainStatus() { return Panel(mainCharacterIndex); }
// Replaces the reference in the array without moving the low HP handler; BindLowHpWarning has to
// run again for a new main panel.
void UIController::set_MainStatus(StatusUI* value) { (*StatusUIs)[mainCharacterIndex] = value; }
StatusUI* UIController::get_SecondaryStatus() { return Panel(secondCharacterIndex); }
void UIController::set_SecondaryStatus(StatusUI* value) { (*StatusUIs)[secondCharacterIndex] = value; }
StatusUI* UIController::get_ThirdStatus() { return Panel(thirdCharacterIndex); }
void UIController::set_ThirdStatus(StatusUI* value) { (*StatusUIs)[thirdCharacterIndex] = value; }

void UIController::BindLowHpWarning() {
    StatusUI* main = get_MainStatus();
    if (main == nullptr) managed::ThrowNullReference();
    // Assigned, not added: repeated calls do not stack handlers, and whatever OnHpUpdated held
    // before is replaced.
    main->OnHpUpdated = managed::NewDelegate<StatusUI::HpHandler>(this, &UIController::ToggleLowHpWarning);
}

// All panels are hidden first, then one is shown per playable in list order. With three panels and
// two playables the third stays hidden and keeps its old status.
void UIController::SetCharacterUIStatus(PlayableList* playables) {
    if (StatusUIs == nullptr || playables == nullptr) managed::ThrowNullReference();
    for (StatusUI* panel : *StatusUIs) Activate(ObjectOf(panel), false);
    // More playables than panels is a scene set-up error: the array's bound check says so.
    for (int32_t i = 0; i < playables->get_Count(); ++i) {
        Characters::Playable* playable = playables->get_Item(i);
        if (playable == nullptr) managed::ThrowNullReference();
        StatusUI* panel = Panel(i);
        Activate(ObjectOf(panel), true);
        panel->set_CharacterStatus(playable->CharacterStatus.Get());
        panel->set_CoolTime(playable->CoolTime);
    }
}

// Hiding the heavy attack buttons first clears those left from an earlier call. The status is
// passed on when hasEx is true and is otherwise unused.
void UIController::SetExAttackAndSpecialAttackCoolTime(Battle::CoolTime* coolTime, bool hasEx,
                                                       CharacterStatus* status) {
    AttackUI->HideAllHeavyAttacksButtons();
    AttackUI->SetCoolTimeAndShowButton(coolTime, hasEx);
    if (hasEx) AttackUI->SetCharaStatusForExButton(status);
}

void UIController::ClearCoolTimeAllCharacter() {
    if (StatusUIs == nullptr) managed::ThrowNullReference();
    for (StatusUI* panel : *StatusUIs) {
        if (panel == nullptr) managed::ThrowNullReference();
        if (panel->get_CoolTime() != nullptr) panel->get_CoolTime()->AllClear();
    }
}

// A mask of 0 lets no layer receive events, so it doubles as the sign of being locked. A second
// call returns at once, even if it asks for the view to be hidden and the first did not. Locks are
// not counted: one UnlockUiEvent ends them all and turns the camera back on.
void UIController::LockUiEvent(bool isViewHidden) {
    if (uiCamera->eventReceiverMask.get_value() == 0) return;
    uiCamera->eventReceiverMask.set_value(0);
    if (isViewHidden) uiCamera->get_cachedCamera()->set_enabled(false);
}

void UIController::UnlockUiEvent() {
    uiCamera->eventReceiverMask.set_value(defaultEventMask);
    uiCamera->get_cachedCamera()->set_enabled(true);
}

// Show and Hide switch the same set of parts and have to be kept in step; Hide also blanks the
// damage labels.
void UIController::Show() {
    Activate(ObjectOf(AttackUI.Get()), true);
    OptionsUI->Show();
    Activate(ObjectOf(ComboUI.Get()), true);
    Activate(StatusUIParent.Get(), true);
    ElementCompatibilityUI::get_InstanceChecked()->Show();
    Activate(friendNameParent.Get(), true);
    inputController->ShowVirtualPad();
}

void UIController::Hide() {
    Activate(ObjectOf(AttackUI.Get()), false);
    OptionsUI->Hide();
    Activate(ObjectOf(ComboUI.Get()), false);
    Activate(StatusUIParent.Get(), false);
    inputController->HideVirtualPad();
    ElementCompatibilityUI::get_InstanceChecked()->Hide();
    Activate(friendNameParent.Get(), false);
    DestroyDamageUI();
}

void UIController::DestroyDamageUI() {
    MorvaEngine::Transform* parent = ObjectOf(damageUIParent.Get()->get_transform())->get_transform();
    // Nothing is destroyed: labels on the direct children turn transparent and the objects stay.
    // Children without a UILabel and anything deeper are left alone.
    for (int32_t i = 0; i < parent->get_childCount(); ++i) {
        if (auto* label = parent->GetChild(i)->get_gameObject()->GetComponent<UILabel>()) label->set_alpha(0);
    }
}

void UIController::SetUIForTutorial() { OptionsUI->SetUIForTutorial(); }

// Reports the press and does not swap by itself; while IsEnabledCharacterChange is false a press
// is dropped, not remembered.
void UIController::SubCharacter1Pressed() {
    if (IsEnabledCharacterChange && OnSwitchToSubCharacter1 != nullptr) OnSwitchToSubCharacter1->Invoke();
}

void UIController::SubCharacter2Pressed() {
    if (IsEnabledCharacterChange && OnSwitchToSubCharacter2 != nullptr) OnSwitchToSubCharacter2->Invoke();
}

// Exchanges status and cool time between two panels, which keep their slots. With A in the main
// panel and B in the second, B moves to main, A to the second, and OnTeamChanged carries B's
// Index. Both pairs are read before the first write, or one side would be lost.
void UIController::SwapWithMain(int32_t other) {
    StatusUI* main = get_MainStatus();
    StatusUI* sub = Panel(other);
    if (main == nullptr || sub == nullptr) managed::ThrowNullReference();
    CharacterStatus* subStatus = sub->get_CharacterStatus();
    if (subStatus == nullptr) managed::ThrowNullReference();
    // A dead reserve stays where it is.
    if (subStatus->get_HP() == 0) return;
    // Counted after the HP check, so a refused swap leaves neither a record nor an event.
    Menus::Quest::QuestRecords::get_Instance()->ChangePlayerChara();
    CharacterStatus* mainStatus = main->get_CharacterStatus();
    Battle::CoolTime* mainCoolTime = main->get_CoolTime();
    Battle::CoolTime* subCoolTime = sub->get_CoolTime();
    main->set_CharacterStatus(subStatus);
    main->set_CoolTime(subCoolTime);
    sub->set_CharacterStatus(mainStatus);
    sub->set_CoolTime(mainCoolTime);
    BindLowHpWarning();
    if (OnTeamChanged != nullptr) OnTeamChanged->Invoke(main->get_CharacterStatus()->Index);
}

void UIController::SwitchToSubCharacter1() { SwapWithMain(secondCharacterIndex); }
void UIController::SwitchToSubCharacter2() { SwapWithMain(thirdCharacterIndex); }

void UIController::SwitchToAvailableCharacter() {
    auto alive = [](StatusUI* panel) {
        return panel != nullptr && panel->get_CharacterStatus() != nullptr &&
               panel->get_CharacterStatus()->get_HP() > 0;
    };
    // The second slot has priority over the third; with neither alive nothing changes. Missing
    // panels and panels without a status count as not alive.
    if (alive(get_SecondaryStatus())) {
        SwitchToSubCharacter1();
    } else if (alive(get_ThirdStatus())) {
        SwitchToSubCharacter2();
    }
}

// The number passed by the event is ignored; HP is read again from whichever status the main panel
// holds now.
void UIController::ToggleLowHpWarning(int32_t) {
    CharacterStatus* status = get_MainStatus()->get_CharacterStatus();
    if (status == nullptr) managed::ThrowNullReference();
    const int32_t hp = status->get_HP();
    // Single precision, strictly below: 299 of 1000 warns, 300 does not.
    const float limit = float(status->get_HPMax()) * ::Vantor::Common::GameConstant::LowHPWarningMinValue;
    if (float(hp) < limit) {
        // Zero HP lies below the limit as well, but a character that is down gets no warning.
        if (hp <= 0) {
            lowHPWarningEffect->Hide();
        } else {
            lowHPWarningEffect->Show();
        }
    } else {
        lowHPWarningEffect->Hide();
    }
}

// ---- LoadingUI ----

void LoadingUI::SetProgress(float percent) {
    // The clamp keeps the bar between empty and full. 42.5 gives a scale of 0.425, the text 42.50%
    // and 42.5 for the animator; 130 is treated as 100.
    const float p = std::clamp(percent, 0.0f, 100.0f);
    progressBar->get_transform()->set_localScale(Vector3{p * 0.01f, 1, 1});
    progress->set_text(System::String::Concat(managed::corlib::FormatString(u"{0:0.00}", p), MORVA_LITERAL("%")));
    konAnim->SetFloat(MORVA_LITERAL("progress"), p);
}

void LoadingUI::SetText(System::String* text) { state->set_text(System::String::Concat(MORVA_LITERAL("□"), text)); }
void LoadingUI::Show() { get_gameObject()->SetActive(true); }
void LoadingUI::Hide() { get_gameObject()->SetActive(false); }

// ---- DebugUI ----

DebugUI* DebugUI::get_Instance() { return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr; }

void DebugUI::Awake() {
    s_instance = this;
    // ShowMessage uses the dialog box and this tween unchecked, so both have to be present before
    // a message is shown.
    if (TutorialDialogBoxUI) tweenPosition = TutorialDialogBoxUI->GetComponentInChildren<TweenPosition>();
}

void DebugUI::ShowMessage(System::String* text) { ShowMessage(text, -1); }

void DebugUI::ShowMessage(System::String* text, float duration) {
    TutorialDialogBoxUI->set_Text(text);
    tweenPosition->set_enabled(true);
    tweenPosition->PlayForward();
    // -1 marks a message that gets no timed hide. HideMessage is reached through its name, so a
    // rename has to change this string too.
    if (duration != -1) Invoke(MORVA_LITERAL("HideMessage"), duration);
}

void DebugUI::HideMessage() { tweenPosition->PlayReverse(); }

// ---- QuestDebugView ----

QuestDebugView::StringList* QuestDebugView::get_debugDataList() {
    if (debugDataList.Get() == nullptr) debugDataList = managed::New<StringList>();
    return debugDataList.Get();
}

void QuestDebugView::Awake() {
    Activate(ObjectOf(QuestDebugAnchorTop.Get()), false);
    DebugLabel->set_text(System::String::Empty());
}

// Two hex digits per channel, cut down rather than rounded: (1, 0.5, 0) gives 255, 127 and 0, so
// [FF7F00]. Alpha is left out. Channels belong in 0 to 1; 2.0 would make 510 and three digits,
// 1FE.
System::String* QuestDebugView::ColorToString(MorvaEngine::Color col) {
    return managed::corlib::FormatString(u"[{0:X2}{1:X2}{2:X2}]", int32_t(col.r * 255), int32_t(col.g * 255),
                                         int32_t(col.b * 255));
}

void QuestDebugView::AddDebugData(System::String* name, System::String* data, MorvaEngine::Color col) {
    get_debugDataList()->Add(managed::corlib::FormatString(u"{0}{1} {2}", ColorToString(col), name, data));
}

void QuestDebugView::AddDebugData(System::String* name, float data, MorvaEngine::Color col) {
    get_debugDataList()->Add(managed::corlib::FormatString(u"{0}{1} {2}", ColorToString(col), name, data));
}

}  // namespace Vantor::Games::QuestBattle::UI

namespace Vantor::Games::QuestBattle {

// Takes the pose at the moment of the event; another start while frozen takes it anew.
void FreezeCamera::StartFreeze(MorvaEngine::AnimationEvent*) {
    isFreezing = true;
    MorvaEngine::Transform* t = Object->get_transform();
    position = t->get_localPosition();
    eulerAngles = t->get_localEulerAngles();
}

void FreezeCamera::StopFreeze(MorvaEngine::AnimationEvent*) { isFreezing = false; }

// Writes the pose back every frame while frozen, in LateUpdate so that it comes after movement
// done in Update. The pose is local, so the object still follows its parent.
void FreezeCamera::LateUpdate() {
    if (!isFreezing) return;
    MorvaEngine::Transform* t = Object->get_transform();
    t->set_localPosition(position);
    t->set_localEulerAngles(eulerAngles);
}

}  // namespace Vantor::Games::QuestBattle

// The scale set in the layout is the base that the animation multiplies, so it has to be read
// before the first Update changes it.
void IconUITween::Start() { initScale = get_transform()->get_localScale(); }

void IconUITween::Update() {
    const float p = progress;
    const float s = startScale + (endScale - startScale) * p;
    // A dying wobble: 1 - p lets it fade and 0.4 bounds it, so w stays between 0.6 and 1.4 and is
    // 1 at both ends. At p = 0.1 it is about 1.30.
    const float w = (1 - p) * std::sin(10 * p) * 0.4f + 1;
    // Width gets 2 - w where height gets w, so the icon narrows as it stretches: at w 1.30 the
    // factors are 0.70 and 1.30, each times s.
    get_transform()->set_localScale(
        MorvaEngine::Vector3{initScale.x * (2 - w) * s, initScale.y * w * s, initScale.z * s});
    // Progress stops at 1, after which the same final scale is written each frame. duration is a
    // divisor and must not be 0.
    progress = std::clamp(progress + MorvaEngine::Time::get_deltaTime() / duration, 0.0f, 1.0f);
}

void ShakeUITween::Start() { defaultPos = get_transform()->get_localPosition(); }

void ShakeUITween::Update() {
    // Set from defaultPos each time, so the offsets do not pile up. At rest progress is 1 and the
    // object stands at defaultPos plus the curves' values there; curves that end at 0 bring it
    // home.
    get_transform()->set_localPosition(defaultPos +
                                       MorvaEngine::Vector3{moveX->Evaluate(progress), moveY->Evaluate(progress), 0});
    progress = std::clamp(progress + MorvaEngine::Time::get_deltaTime() / duration, 0.0f, 1.0f);
}

namespace qui = Vantor::Games::QuestBattle::UI;
namespace qb = Vantor::Games::QuestBattle;

MORVA_BIND(qui::AutoModeButtonUI) {
    MORVA_FIELD(autoplayButton);
    MORVA_FIELD(clickEffect);
    MORVA_FIELD(playingEffect);
    MORVA_FIELD(isAutoMode, managed::FieldAttr::Private);
    MORVA_PROPERTY(IsAutoMode);
    MORVA_METHOD(Start);
}

MORVA_BIND(qui::OptionsUI) {
    MORVA_FIELD(OnPauseButtonPressed);
    MORVA_FIELD(OnAutoplayButtonPressed);
    MORVA_FIELD(OnChatButtonPressed);
    MORVA_FIELD(AutoModeButton);
    MORVA_FIELD(pauseButton);
    MORVA_FIELD(presentBoxIcon);
    MORVA_FIELD(coinsIcon);
    MORVA_FIELD(presentBoxLabel);
    MORVA_FIELD(coinsLabel);
    MORVA_FIELD(chatButton);
    MORVA_FIELD(presentBox, managed::FieldAttr::Private);
    MORVA_FIELD(coins, managed::FieldAttr::Private);
    MORVA_PROPERTY(PresentBox);
    MORVA_PROPERTY(Coins);
    MORVA_GETTER(PresentBoxIcon);
    MORVA_GETTER(CoinsIcon);
    MORVA_METHOD(Start);
    MORVA_METHOD(PauseButtonPressed);
    MORVA_METHOD(AutoplayButtonPressed);
    MORVA_METHOD(ChatButtonPressed);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(SetUIForTutorial);
}

MORVA_BIND(qui::UIController) {
    MORVA_FIELD(OnSwitchToSubCharacter1);
    MORVA_FIELD(OnSwitchToSubCharacter2);
    MORVA_FIELD(OnTeamChanged);
    MORVA_FIELD(ComboUI);
    MORVA_FIELD(OptionsUI);
    MORVA_FIELD(AttackUI);
    MORVA_FIELD(CharacterStatusUI);
    MORVA_FIELD(TutorialUI);
    MORVA_FIELD(StatusUIParent);
    MORVA_FIELD(StatusUIs);
    MORVA_FIELD(IsEnabled);
    MORVA_FIELD(IsEnabledCharacterChange);
    MORVA_FIELD(damageUIParent);
    MORVA_FIELD(lowHPWarningEffect);
    MORVA_FIELD(uiCamera);
    MORVA_FIELD(inputController);
    MORVA_FIELD(friendNameParent);
    MORVA_FIELD(baseGaugeContainer);
    MORVA_FIELD(bossesGaugeContainer);
    MORVA_FIELD(CurrentUICamera);
    MORVA_FIELD(buffitemUI);
    MORVA_FIELD(mainCharacterIndex, managed::FieldAttr::Private);
    MORVA_FIELD(secondCharacterIndex, managed::FieldAttr::Private);
    MORVA_FIELD(thirdCharacterIndex, managed::FieldAttr::Private);
    MORVA_FIELD(defaultEventMask, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_PROPERTY(MainStatus);
    MORVA_PROPERTY(SecondaryStatus);
    MORVA_PROPERTY(ThirdStatus);
    MORVA_GETTER(BaseGaugeContainer);
    MORVA_GETTER(BossesGaugeContainer);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(SetCharacterUIStatus);
    MORVA_METHOD(SetExAttackAndSpecialAttackCoolTime);
    MORVA_METHOD(ClearCoolTimeAllCharacter);
    MORVA_METHOD(LockUiEvent);
    MORVA_METHOD(UnlockUiEvent);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(DestroyDamageUI);
    MORVA_METHOD(SetUIForTutorial);
    MORVA_METHOD(SubCharacter1Pressed);
    MORVA_METHOD(SubCharacter2Pressed);
    MORVA_METHOD(SwitchToSubCharacter1);
    MORVA_METHOD(SwitchToSubCharacter2);
    MORVA_METHOD(SwitchToAvailableCharacter);
    MORVA_METHOD(ToggleLowHpWarning);
}

MORVA_BIND(qui::LoadingUI) {
    MORVA_FIELD(state);
    MORVA_FIELD(progressBar);
    MORVA_FIELD(progress);
    MORVA_FIELD(konAnim);
    MORVA_METHOD(SetProgress);
    MORVA_METHOD(SetText);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
}

MORVA_BIND(qui::DebugUI) {
    MORVA_FIELD(TutorialDialogBoxUI);
    MORVA_FIELD(tweenPosition, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_OVERLOAD(ShowMessage, (void(System::String*)));
    MORVA_OVERLOAD(ShowMessage, (void(System::String*, float)));
    MORVA_METHOD(HideMessage);
}

MORVA_BIND(qui::QuestDebugView) {
    MORVA_FIELD(DebugLabel);
    MORVA_FIELD(QuestDebugAnchorTop);
    MORVA_GETTER(debugDataList);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnQuestDebugButton);
    MORVA_OVERLOAD(AddDebugData, (void(System::String*, System::String*, MorvaEngine::Color)));
    MORVA_OVERLOAD(AddDebugData, (void(System::String*, float, MorvaEngine::Color)));
    MORVA_METHOD(ColorToString);
}

MORVA_BIND(qb::FreezeCamera) {
    MORVA_FIELD(Object);
    MORVA_FIELD(position, managed::FieldAttr::Private);
    MORVA_FIELD(eulerAngles, managed::FieldAttr::Private);
    MORVA_FIELD(isFreezing, managed::FieldAttr::Private);
    MORVA_METHOD(StartFreeze);
    MORVA_METHOD(StopFreeze);
    MORVA_METHOD(LateUpdate);
}

MORVA_BIND(qb::SkillcutsOptionalParameters) { MORVA_FIELD(OutlineExtrusionAmount); }

MORVA_BIND(IconUITween) {
    MORVA_FIELD(progress, managed::FieldAttr::Private);
    MORVA_FIELD(duration, managed::FieldAttr::Private);
    MORVA_FIELD(startScale, managed::FieldAttr::Private);
    MORVA_FIELD(endScale, managed::FieldAttr::Private);
    MORVA_FIELD(initScale, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(Ignite);
}

MORVA_BIND(ShakeUITween) {
    MORVA_FIELD(progress, managed::FieldAttr::Private);
    MORVA_FIELD(duration, managed::FieldAttr::Private);
    MORVA_FIELD(defaultPos, managed::FieldAttr::Private);
    MORVA_FIELD(moveX);
    MORVA_FIELD(moveY);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(Ignite);
}

// ---- The goal arrow and the item notices ----

namespace Vantor::Games::QuestBattle::UI {

void NavigationArrow::Start() { icon->set_enabled(false); }

// isVisible has to match the icon for the next flip in Update to go the right way. twinkleProgress
// is not cleared, so the first flip can come sooner than a full Rate.
void NavigationArrow::set_Show(bool value) {
    show = value;
    isVisible = value;
    icon->set_enabled(value);
}

// World euler angles rather than a direction vector, so the parent's rotation is already included.
MorvaEngine::Vector3 NavigationArrow::get_Direction() { return get_transform()->get_eulerAngles(); }
void NavigationArrow::set_Direction(MorvaEngine::Vector3 value) { get_transform()->set_eulerAngles(value); }

void NavigationArrow::Update() {
    if (!show) return;
    twinkleProgress += MorvaEngine::Time::get_deltaTime();
    if (twinkleProgress >= Rate) {
        // Subtracting instead of clearing carries the excess over and keeps the rhythm steady:
        // with a Rate of 0.5, reaching 0.52 leaves 0.02.
        twinkleProgress -= Rate;
        isVisible = !isVisible;
        icon->set_enabled(isVisible);
    }
}

}  // namespace Vantor::Games::QuestBattle::UI

void GetItemInfoUI::SetInfo(System::String* resourceId, System::String* resourceNameKey) {
    iconSprite->set_spriteName(System::String::Concat(MORVA_LITERAL("icon_"), resourceId));
    auto* args = managed::New<managed::Dictionary<System::String*, System::String*>>();
    // The item's name is looked up as a message of its own, then put into the notice's text under
    // the key "name".
    args->set_Item(MORVA_LITERAL("name"), Vantor::I18n::GetMessage(resourceNameKey, nullptr));
    label->set_text(Vantor::I18n::GetMessage(MORVA_LITERAL("ui_quest_get_orb"), args));
    progress = 0;
    // The curves' offsets are added to this spot, so the notice has to be in its final place
    // before SetInfo runs; PushItemInfo clones it in place first.
    initLocalPos = get_transform()->get_localPosition();
    // Sets the look for progress 0 now, since Update does not run while the notice waits inactive.
    UpdateViews();
}

void GetItemInfoUI::Update() {
    // While another notice waits this one hurries to its fade.
    const float speed = IsNextExist && progress <= 0.9f ? 3.0f : 1.0f;
    // duration is the length of a run in seconds at normal speed. With a duration of 2 and a frame
    // of 0.02, progress grows by 0.01, or by 0.03 while hurrying.
    progress += speed * MorvaEngine::Time::get_deltaTime() / duration;
    UpdateViews();
    if (progress > 1) MorvaEngine::Object::Destroy(get_gameObject());
}

void GetItemInfoUI::UpdateViews() {
    const float a = alphaShift->Evaluate(progress);
    label->set_alpha(a);
    iconSprite->set_alpha(a);
    backSprite->set_alpha(a);
    const float size = sizeShift->Evaluate(progress);
    iconSprite->get_transform()->set_localScale(MorvaEngine::Vector3{size, size, size});
    const float v = IsNextExist ? verticalShift->Evaluate(progress) : 0.0f;
    get_transform()->set_localPosition(initLocalPos + MorvaEngine::Vector3{positionShift->Evaluate(progress), v, 0});
}

GetItemInfosContainerUI* GetItemInfosContainerUI::get_Instance() {
    return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr;
}

void GetItemInfosContainerUI::Awake() {
    s_instance = this;
    viewsQueue = managed::New<NoticeList>();
    // The template has to be inactive before it is copied: the copies then start inactive too and
    // do not age in the queue.
    baseInfoItem->SetActive(false);
}

namespace {
// A copy of a notice template beside it: same parent, local position and scale.
MorvaEngine::GameObject* CloneInPlace(MorvaEngine::GameObject* templ) {
    MorvaEngine::Transform* source = templ->get_transform();
    auto* copy = static_cast<MorvaEngine::GameObject*>(
        MorvaEngine::Object::Instantiate(templ, source->get_position(), source->get_rotation()));
    MorvaEngine::Transform* t = copy->get_transform();
    // Moving under the new parent can recompute the local values, so position and scale are copied
    // from the template afterwards. The rotation is the world rotation given to Instantiate.
    t->set_parent(source->get_parent());
    t->set_localPosition(source->get_localPosition());
    t->set_localScale(source->get_localScale());
    return copy;
}

// The queue's next notice shown once the current one has gone; the current one told whether another waits.
template <class Container>
void ShowNoticesInTurn(Container* c) {
    // First in, first out, and one current notice at a time. With A and B queued, A is shown and
    // told that another waits; once A is released, the next frame shows B, told that none does.
    if (c->viewsQueue->get_Count() > 0 && !c->currentInfo) {
        c->currentInfo = c->viewsQueue->get_Item(0);
        c->currentInfo->get_gameObject()->SetActive(true);
        c->viewsQueue->RemoveAt(0);
    }
    if (c->currentInfo) {
        // Read after the removal above, so the notice does not count itself, and refreshed each
        // frame, so one pushed later still makes the current one hurry.
        c->currentInfo->IsNextExist = c->viewsQueue->get_Count() > 0;
        // Released here rather than on its destruction: it goes on running by itself with the last
        // IsNextExist it was given, and can overlap the next one.
        if (c->currentInfo->GetIsFadeOut()) c->currentInfo = nullptr;
    }
}

}  // namespace

void GetItemInfosContainerUI::PushItemInfo(System::String* resourceId, System::String* resourceNameKey) {
    MorvaEngine::GameObject* copy = CloneInPlace(baseInfoItem.Get());
    auto* notice = copy->GetComponent<GetItemInfoUI>();
    // The template must carry a GetItemInfoUI; without one the push fails here and nothing is
    // queued.
    if (notice == nullptr) managed::ThrowNullReference();
    notice->SetInfo(resourceId, resourceNameKey);
    viewsQueue->Add(notice);
}

void GetItemInfosContainerUI::Update() { ShowNoticesInTurn(this); }

namespace {
void ShiftLeft(MorvaEngine::Component* c, float by) {
    MorvaEngine::Transform* t = c->get_transform();
    t->set_localPosition(t->get_localPosition() - MorvaEngine::Vector3{by, 0, 0});
}
}  // namespace

void EnhanceInfoUI::SetInfo(int32_t characterId, Vantor::Games::QuestBattle::EnhanceData* data) {
    if (data == nullptr) managed::ThrowNullReference();
    label->set_text(managed::corlib::FormatString(u"{0} {1}\uFF05", data->nameVal, data->sumVal));
    // Measured after the text is set. The strip starts from the label's width and grows by each
    // part that is shown.
    int32_t width = label->get_width();
    if (data->get_IsHaveLink()) {
        width += iconSprite->get_width();
    } else {
        iconSprite->set_enabled(false);
        ShiftLeft(label.Get(), float(iconSprite->get_width()));
    }
    if (data->get_IsHaveMine()) {
        width += frameSprite->get_width();
    } else {
        thumbnail->get_gameObject()->SetActive(false);
        frameSprite->set_enabled(false);
        flashFrameSprite->set_enabled(false);
        // Label and icon both close up by the frame's width. With an icon of 20 and a frame of 40,
        // a label lacking both shifts 60 in total.
        ShiftLeft(label.Get(), float(frameSprite->get_width()));
        ShiftLeft(iconSprite.Get(), float(frameSprite->get_width()));
    }
    // A tenth more than the content, plus 5: a label of 100, an icon of 20 and a frame of 40 make
    // 160, and a strip of 176 + 5 = 181.
    const int32_t strip = int32_t(float(width) * 1.1f) + 5;
    backSprite->set_width(strip);
    flashLineSprite->set_width(strip);
    progress = 0;
    initLocalPos = get_transform()->get_localPosition();
    // An id with no master record skips the picture; the notice still shows its text and strip.
    if (auto* master = Vantor::Model::Orvels::MCharacter::LoadFromPK(characterId)) {
        // A thumbnail prefab that does not load (an error line) leaves the notice without a picture, not the
        // damage or block change that pushed it half done.
        thumbnail->Initialize();
        thumbnail->get_transform()->set_localScale(MorvaEngine::Vector3{0.7f, 0.7f, 0.7f});
        if (auto* view = thumbnail->get_Thumbnail()) {
            view->Initialize(static_cast<Vantor::Model::IObtainableThings*>(master));
            view->SetThumbnailDepth(iconSprite->get_depth());
            view->VisibleFrame(false);
        }
    }
    UpdateViews();
}

void EnhanceInfoUI::Update() {
    // While another notice waits this one hurries to its fade.
    const float speed = IsNextExist && progress <= 0.9f ? 1.5f : 1.0f;
    // Past 0.9 the last tenth runs at normal pace, whether or not another notice waits.
    progress += speed * MorvaEngine::Time::get_deltaTime() / duration;
    UpdateViews();
    if (progress > 1) MorvaEngine::Object::Destroy(get_gameObject());
}

void EnhanceInfoUI::UpdateViews() {
    const float a = alphaShift->Evaluate(progress);
    // A second curve on the same progress, so the flash line and flash frame can brighten and fade
    // independently of the rest.
    const float f = flashAlpha->Evaluate(progress);
    label->set_alpha(a);
    iconSprite->set_alpha(a);
    iconSprite->get_transform()->set_localScale(MorvaEngine::Vector3{1, 1, 1});
    backSprite->set_alpha(a * 0.66f);
    if (auto* view = thumbnail->get_Thumbnail()) {
        view->SetThumbnailAlpha(a);
        view->SetBackgroundAlpha(a);
    }
    frameSprite->set_alpha(a);
    flashLineSprite->set_alpha(f);
    flashFrameSprite->set_alpha(f);
    const float v = IsNextExist ? verticalShift->Evaluate(progress) : 0.0f;
    get_transform()->set_localPosition(initLocalPos + MorvaEngine::Vector3{positionShift->Evaluate(progress), v, 0});
}

EnhanceInfosContainerUI* EnhanceInfosContainerUI::get_Instance() {
    return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr;
}

void EnhanceInfosContainerUI::Awake() {
    s_instance = this;
    viewsQueue = managed::New<NoticeList>();
    baseInfoItem->SetActive(false);
}

void EnhanceInfosContainerUI::PushEnhanceInfo(int32_t characterId, Vantor::Games::QuestBattle::EnhanceData* data) {
    MorvaEngine::GameObject* copy = CloneInPlace(baseInfoItem.Get());
    auto* notice = copy->GetComponent<EnhanceInfoUI>();
    if (notice == nullptr) managed::ThrowNullReference();
    notice->SetInfo(characterId, data);
    viewsQueue->Add(notice);
}

void EnhanceInfosContainerUI::Update() { ShowNoticesInTurn(this); }

MORVA_BIND(Vantor::Games::QuestBattle::UI::NavigationArrow) {
    MORVA_FIELD(icon);
    MORVA_FIELD(show, managed::FieldAttr::Private);
    // Seconds between flips, so a full blink lasts twice this.
    MORVA_FIELD(Rate);
    MORVA_FIELD(isVisible, managed::FieldAttr::Private);
    MORVA_FIELD(twinkleProgress, managed::FieldAttr::Private);
    MORVA_PROPERTY(Show);
    MORVA_PROPERTY(Direction);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}

MORVA_BIND(GetItemInfoUI) {
    MORVA_FIELD(label);
    MORVA_FIELD(iconSprite);
    MORVA_FIELD(backSprite);
    MORVA_FIELD(progress);
    MORVA_FIELD(duration);
    MORVA_FIELD(alphaShift);
    MORVA_FIELD(positionShift);
    MORVA_FIELD(sizeShift);
    MORVA_FIELD(verticalShift);
    MORVA_FIELD(initLocalPos);
    MORVA_FIELD(IsNextExist);
    MORVA_METHOD(SetInfo);
    MORVA_METHOD(Update);
    MORVA_METHOD(UpdateViews);
    MORVA_METHOD(GetIsFadeOut);
}

MORVA_BIND(GetItemInfosContainerUI) {
    // Copied by each push and deactivated in Awake, so it has to be assigned by then.
    MORVA_FIELD(baseInfoItem);
    MORVA_FIELD(viewsQueue, managed::FieldAttr::Private);
    MORVA_FIELD(currentInfo, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(PushItemInfo);
}

MORVA_BIND(EnhanceInfoUI) {
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(label);
    MORVA_FIELD(iconSprite);
    MORVA_FIELD(backSprite);
    MORVA_FIELD(frameSprite);
    MORVA_FIELD(flashLineSprite);
    MORVA_FIELD(flashFrameSprite);
    MORVA_FIELD(progress);
    MORVA_FIELD(duration);
    // The curves are read at progress, which starts at 0 and can pass 1 by up to one frame's step
    // before the notice goes.
    MORVA_FIELD(alphaShift);
    MORVA_FIELD(flashAlpha);
    MORVA_FIELD(positionShift);
    MORVA_FIELD(verticalShift);
    MORVA_FIELD(initLocalPos);
    MORVA_FIELD(IsNextExist);
    MORVA_METHOD(SetInfo);
    MORVA_METHOD(Update);
    MORVA_METHOD(UpdateViews);
    MORVA_METHOD(GetIsFadeOut);
}

MORVA_BIND(EnhanceInfosContainerUI) {
    MORVA_FIELD(baseInfoItem);
    MORVA_FIELD(viewsQueue, managed::FieldAttr::Private);
    MORVA_FIELD(currentInfo, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(PushEnhanceInfo);
}
