/*
 * Runs two separate flows for a button. Press, drag-out and release drive a pair of scale tweens
 * joined by the flags isReleased and isAnimationInComplete, so the settle-back starts once the
 * swell has ended and the finger is gone, in whichever order these happen. A click goes through
 * ClickAction, which takes a static lock before it messages the target; Update, OnDisable and
 * OnDestroy give it back through ResetCheck. Awake has to run first, as it turns the button on.
 */
#include "game/common/ButtonController.h"

#include "game/common/SoundManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"

namespace Vantor::Common {

// One lock and one clock serve all buttons. Sharing the clock works because ClickAction refuses
// while the lock is held, so a single button at a time is counting.
bool ButtonController::destructionFlg = false;
float ButtonController::timeCounter = 0.0f;
float ButtonController::lastTime = 0.0f;

void ButtonController::set_CheckEnable(bool value) {
    checkEnable = value;
    if (checkMark) checkMark->SetActive(value);
}

void ButtonController::Awake() {
    // A rate above 1 becomes 1.1, a smaller one such as 1.05 included; a rate of 1 or less is
    // kept, and exactly 1 turns the swell off in AnimationIn.
    if (animScaleRate > 1.0f) animScaleRate = AnimScaleRateDefault;
    sprite = get_gameObject()->GetComponent<UISprite>();
    children = get_gameObject()->GetComponentsInChildren<UIWidget>();
    if (MorvaEngine::Transform* check = get_transform()->Find(MORVA_LITERAL("Check")))
        checkMark = check->get_gameObject();
    if (clickAction == nullptr) clickAction = System::String::Empty();
    enable = true;
    set_CheckEnable(false);
    set_isLockFlg(false);
}

void ScaleButtonController::Awake() {
    // The base Awake overwrites rates above 1, so the value is saved first and put back after: a
    // configured 1.3 would otherwise come out as 1.1.
    const float configured = animScaleRate;
    ButtonController::Awake();
    animScaleRate = configured;
}

void ButtonController::OnPress(bool isPress) {
    if (isPress) {
        isReleased = false;
        // Cleared before the tween starts, so a release during the swell finds it false and leaves
        // the settle-back to OnAnimationInComplete. When AnimationIn declines to start, the flag
        // stays false and the release starts no settle-back.
        isAnimationInComplete = false;
        AnimationIn();
    } else {
        isReleased = true;
        if (isAnimationInComplete) AnimationOut();
    }
}

void ButtonController::AnimationIn() {
    if (animScaleRate == 1.0f || !enable) return;
    // The completion callback is given by name, so OnAnimationInComplete must keep this spelling
    // and its entry in the binding below.
    TweenKit::Tween::ScaleTo(
        get_gameObject(),
        TweenKit::MakeHash("x", animScaleRate, "y", animScaleRate, "z", animScaleRate, "time", animInTime, "islocal",
                           true, "easetype", TweenKit::EaseType::easeOutCubic, "onComplete", "OnAnimationInComplete",
                           "onCompleteTarget", get_gameObject(), "ignoreTimeScale", true));
}

void ButtonController::OnAnimationInComplete() {
    isAnimationInComplete = true;
    if (isReleased) AnimationOut();
}

void ButtonController::AnimationOut() {
    // Whatever goes wrong while starting the settle-back is dropped: the button keeps working.
    managed::CatchManaged([this] {
        TweenKit::Tween::ScaleTo(
            get_gameObject(), TweenKit::MakeHash("x", 1.0f, "y", 1.0f, "z", 1.0f, "time", animOutTime, "islocal", true,
                                                 "easetype", TweenKit::EaseType::easeInCubic, "ignoreTimeScale", true));
    });
}

void ButtonController::OnDragOutButton() {
    isReleased = true;
    timeDragOut = MorvaEngine::Time::get_time();
    if (isAnimationInComplete) AnimationOut();
}

void ButtonController::OnClick() {
    timeDragOut = MorvaEngine::Time::get_time();
    ClickAction();
}

void ButtonController::ClickAction() {
    if (!enable || !target || System::String::IsNullOrEmpty(clickAction) || destructionFlg) return;
    // Lock and clock are set before the message goes out, so a second click raised by the handler
    // is already ignored. A handler that disables this button frees the lock at once through
    // OnDisable.
    timeCounter = 0.0f;
    lastTime = MorvaEngine::Time::get_realtimeSinceStartup();
    destructionFlg = true;
    set_isLockFlg(true);
    target->SendMessage(clickAction, get_gameObject());
    if (isPlaySE) SoundManager::get_Instance()->PlaySe(seEvent, nullptr);
}

void ButtonController::Update() {
    if (!destructionFlg || !get_isLockFlg()) return;
    // Real time lets the lock run out even while game time stands still. At 120 frames a second
    // the first frame adds about 0.0083 s and the lock holds; the second brings 0.0167 s, past
    // 0.01, and frees it.
    const float now = MorvaEngine::Time::get_realtimeSinceStartup();
    timeCounter += now - lastTime;
    lastTime = now;
    if (timeCounter > DestructionDisableTimeCount) ResetCheck();
}

void ButtonController::ResetCheck() {
    // Only the button that took the lock may free it. Without this test, disabling or destroying
    // another button would reopen clicks for the whole game.
    if (!_isLockFlg) return;
    destructionFlg = false;
    _isLockFlg = false;
    _isLockFlgPrev = false;
    timeCounter = 0.0f;
}

void ButtonController::OnDisable() {
    // The tween is stopped first, or it could go on scaling after the size is put back.
    TweenKit::Tween::Stop(get_gameObject());
    if (sprite) sprite->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
    ResetCheck();
}

void ButtonController::OnDestroy() { ResetCheck(); }

MORVA_BIND(ButtonController) {
    MORVA_STATIC_FIELD(destructionFlg, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(timeCounter, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(lastTime, managed::FieldAttr::Private);
    MORVA_FIELD(_isLockFlgPrev, managed::FieldAttr::Private);
    MORVA_FIELD(_isLockFlg, managed::FieldAttr::Private);
    MORVA_FIELD(enable, managed::FieldAttr::Private);
    MORVA_FIELD(checkEnable, managed::FieldAttr::Private);
    MORVA_FIELD(seEvent);
    MORVA_FIELD(target);
    MORVA_FIELD(clickAction);
    MORVA_FIELD(animInTime);
    MORVA_FIELD(animOutTime);
    MORVA_FIELD(animScaleRate, managed::FieldAttr::Family);
    MORVA_FIELD(isPlaySE);
    MORVA_FIELD(eventTrigger);
    MORVA_FIELD(sprite, managed::FieldAttr::Private);
    MORVA_FIELD(children, managed::FieldAttr::Private);
    MORVA_FIELD(checkMark, managed::FieldAttr::Private);
    MORVA_FIELD(timeOffset, managed::FieldAttr::Private);
    MORVA_FIELD(isReleased, managed::FieldAttr::Private);
    MORVA_FIELD(isAnimationInComplete, managed::FieldAttr::Private);
    MORVA_FIELD(timeDragOut, managed::FieldAttr::Private);
    MORVA_PROPERTY(Enable);
    MORVA_PROPERTY(CheckEnable);
    MORVA_PROPERTY(PlaySe);
    MORVA_GETTER(EnableColor);
    MORVA_METHOD(SetAction);
    MORVA_METHOD(SetTarget);
    MORVA_METHOD(SetColor);
    MORVA_METHOD(OnPress);
    MORVA_METHOD(OnClick);
    MORVA_METHOD(OnAnimationInComplete);
    MORVA_METHOD(OnDragOutButton);
    MORVA_METHOD(Awake, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(OnDestroy);
}

MORVA_BIND(ScaleButtonController) { MORVA_METHOD(Awake, managed::MethodAttr::Public | managed::MethodAttr::Virtual); }

}  // namespace Vantor::Common
