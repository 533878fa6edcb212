/*
 * Fades, places and animates the tutorial's hints. The base's Awake fills widget and tweenAlpha,
 * and Show and Hide work through both, so Awake has to run first. Each looping overlay keeps its
 * own timer, sprite or alpha as state and moves it on in Update by the frame time. The container
 * publishes itself in Awake so that others can reach the overlays, and the MORVA_BIND blocks at
 * the end list the members bound by name.
 */
#include "game/battle/hud/TutorialOverlays.h"

#include "game/common/TweenUtils.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Games::QuestBattle::UI {
namespace {
using MorvaEngine::Vector3;
using Vantor::Utils::TweenUtils;

float Dt() { return MorvaEngine::Time::get_deltaTime(); }
}  // namespace

// ---- TutorialUIBase ----

void TutorialUIBase::Awake() {
    widget = get_gameObject()->GetComponent<UIWidget>();
    tweenAlpha = get_gameObject()->AddComponent<TweenAlpha>();
    // Played forward this is the fade in, so the same tween in reverse is the fade out.
    tweenAlpha->from = 0;
    tweenAlpha->to = 1;
}

void TutorialUIBase::Show() {
    // A hide left over from an earlier Show(duration) would otherwise cut this showing short.
    CancelInvoke(MORVA_LITERAL("Hide"));
    if (!get_gameObject()->get_activeInHierarchy()) get_gameObject()->SetActive(true);
    widget->set_alpha(0);
    tweenAlpha->PlayForward();
}

void TutorialUIBase::Show(Vector3 localPosition) {
    Show();
    get_transform()->set_localPosition(localPosition);
}

void TutorialUIBase::Show(float duration) {
    Show();
    // Show has just cancelled any pending hide, so a repeated call restarts the wait. The time
    // includes the fade in: Show(3) starts fading out 3 seconds after the call.
    Invoke(MORVA_LITERAL("Hide"), duration);
}

void TutorialUIBase::Hide() {
    if (!get_gameObject()->get_activeInHierarchy()) return;
    // The fade out starts from full opacity, so a hide during the fade in first jumps to 1.
    widget->set_alpha(1);
    tweenAlpha->PlayReverse();
}

// Borrows the target as parent, because local zero under it is the target's own position. The way
// back to the old parent depends on set_parent keeping the world position.
void TutorialUIBase::SetPositionWithTransform(MorvaEngine::Transform* target) {
    MorvaEngine::Transform* t = get_transform();
    MorvaEngine::Transform* parent = t->get_parent();
    t->set_parent(target);
    t->set_localPosition(Vector3{0, 0, 0});
    t->set_parent(parent);
}

void TutorialUIBase::SetPositionWithTransform(MorvaEngine::Transform* target, Vector3 offset) {
    SetPositionWithTransform(target);
    MorvaEngine::Transform* t = get_transform();
    // The offset is added after the parent is restored, so it counts in that parent's space:
    // landing at (10, 20, 0) with an offset of (0, 30, 0) ends at (10, 50, 0).
    const Vector3 at = t->get_localPosition();
    t->set_localPosition(Vector3{at.x + offset.x, at.y + offset.y, at.z + offset.z});
}

// ---- the overlays ----

System::String* TutorialDialogBoxUI::get_Text() { return textLabel->get_text(); }
void TutorialDialogBoxUI::set_Text(System::String* value) { textLabel->set_text(value); }

// Unrotated means down; minus 90 degrees about z turns the arrow clockwise to the left. Other
// values leave the rotation as it was.
void GuideArrowUI::set_Direction(GuideArrowUIDirection value) {
    if (value == GuideArrowUIDirection::Down) get_transform()->set_localEulerAngles(Vector3{0, 0, 0});
    if (value == GuideArrowUIDirection::Left) get_transform()->set_localEulerAngles(Vector3{0, 0, -90});
}

void FingerMoveUI::Start() { fingerSprite->get_transform()->set_localPosition(FingerBasePosition); }

void FingerMoveUI::Update() {
    currentTime += Dt();
    // from and to swap together with the reset, so time 0 of the new leg is where the old one
    // ended and the hand does not jump. Time past 1.5 seconds is dropped.
    if (currentTime >= travelTime) {
        currentTime = 0;
        tweenDirection = tweenDirection == 0 ? 1 : 0;
    }
    const Vector3 from = tweenDirection == 0 ? FingerBasePosition : FingerEndPosition;
    const Vector3 to = tweenDirection == 0 ? FingerEndPosition : FingerBasePosition;
    fingerSprite->get_transform()->set_localPosition(TweenUtils::EaseInOutQuad(currentTime, from, to, travelTime));
}

void FingerDashUI::SetFingerPosition(Vector3 startPosition, Vector3 endPosition) {
    FingerBasePosition = startPosition;
    FingerEndPosition = endPosition;
}

void FingerDashUI::SetSprite(const char* name) { fingerSprite->set_spriteName(System::String::New(name)); }
void FingerDashUI::SetHand(Vector3 position) { fingerSprite->get_transform()->set_localPosition(position); }

void FingerDashUI::Update() {
    currentTime += Dt();
    using State = UI::FingerDashUIStates;
    if (FingerDashUIStates == State::Wait) {
        if (currentTime >= WaitTime) {
            currentTime = 0;
            SetSprite(FingerOnSpriteName);
            FingerDashUIStates = State::ReadyToDash;
        }
        return;
    }
    if (FingerDashUIStates == State::ReadyToDash) {
        if (currentTime < ReadyToDashTime) return;
        currentTime = 0;
        FingerDashUIStates = State::Dash;
    }
    if (FingerDashUIStates == State::Dash) {
        SetHand(TweenUtils::EaseOutCubic(currentTime, FingerBasePosition, FingerEndPosition, TravelTimeDash));
        if (currentTime < TravelTimeDash) return;
        currentTime = 0;
        SetSprite(FingerOnSpriteName);
        FingerDashUIStates = State::DashFinish;
    }
    if (FingerDashUIStates == State::DashFinish) {
        if (currentTime < DashFinishTime) return;
        currentTime = 0;
        SetHand(FingerBasePosition);
        FingerDashUIStates = State::BackToOriginalPosition;
        SetSprite(FingerOffSpriteName);
    }
    if (FingerDashUIStates == State::BackToOriginalPosition) {
        const float half = HiddenTime / 2;
        const Vector3 way = TweenUtils::EaseInOutQuad(currentTime, FingerEndPosition, FingerBasePosition, HiddenTime);
        // A hop laid over the return: up 15 in the first 0.45 seconds, down again in the second.
        // At 0.45 the second tween begins at its full 15, so with both default ends at y -89 the
        // hand is at -74.
        const Vector3 hop =
            currentTime < half ? TweenUtils::LinearTween(currentTime, Vector3{0, 0, 0}, Vector3{0, 15, 0}, half)
                               : TweenUtils::LinearTween(currentTime - half, Vector3{0, 15, 0}, Vector3{0, 0, 0}, half);
        SetHand(Vector3{way.x + hop.x, way.y + hop.y, way.z + hop.z});
        if (currentTime >= HiddenTime) {
            currentTime = 0;
            FingerDashUIStates = State::Wait;
            SetSprite(FingerOffSpriteName);
        }
    }
}

// Timer and sprite are reset before the object is switched, so the loop starts with the off sprite
// for a full 0.8 seconds. There is no fade as in Show and Hide.
void FingerTapUI::set_IsEnabled(bool value) {
    isEnabled = value;
    twinkleProgress = 0;
    fingerSprite->set_spriteName(System::String::New(FingerOffSpriteName));
    get_gameObject()->SetActive(value);
}

void FingerTapUI::Update() {
    twinkleProgress += Dt();
    if (twinkleProgress < TwinkleTime) return;
    // The sprite's name is the state, and pressed is what the hand is about to become: hand_1
    // turns to hand_2 with the tap effect on, and 0.8 seconds later back with it off.
    const bool pressed = fingerSprite->get_spriteName()->ToUTF8() != FingerOnSpriteName;
    fingerSprite->set_spriteName(System::String::New(pressed ? FingerOnSpriteName : FingerOffSpriteName));
    tapEffectSprite->get_gameObject()->SetActive(pressed);
    twinkleProgress = 0;
}

void FingerTapPointUI::Start() {
    pointer1Sprite->SetDimensions(PointerOriginalSize, PointerOriginalSize);
    pointer1Sprite->set_alpha(PointerOriginalAlpha);
    pointer2Sprite->set_alpha(0.5f);
    FingerTapPointUIState = UI::FingerTapPointUIState::Glow;
}

void FingerTapPointUI::Update() {
    const float dt = Dt();
    if (FingerTapPointUIState == UI::FingerTapPointUIState::Glow) {
        // Integer steps toward 184, the glow's limit.
        const int32_t w = pointer1Sprite->get_width(), h = pointer1Sprite->get_height();
        // Each step covers dt * 5 of the remaining gap, cut to whole units. At dt 0.02 a width of
        // 50 gains int(13.4) = 13 and becomes 63, then gains 12 and becomes 75. Near 184 the steps
        // are cut to 0, so the phase ends by alpha and not by size.
        pointer1Sprite->SetDimensions(w + int32_t(dt * float(184 - w) * 5), h + int32_t(dt * float(184 - h) * 5));
        const float alpha = pointer1Sprite->get_alpha();
        pointer1Sprite->set_alpha(alpha + (1 - alpha) * dt * 5);
        // Alpha closes a share of its gap to 1 each frame, so 0.9 serves as the end: at dt 0.02
        // the 22nd frame passes it.
        if (pointer1Sprite->get_alpha() >= 0.9f) {
            pointer1Sprite->SetDimensions(PointerTargetSize, PointerTargetSize);
            FingerTapPointUIState = UI::FingerTapPointUIState::FadeGlow;
            pointer2Sprite->set_alpha(PointerTargetAlpha);
        }
        return;
    }
    // From 0.9 the first pointer takes 0.45 seconds to vanish, in which the second falls from 1 to
    // about 0.55, close to the 0.5 it is reset to.
    pointer1Sprite->set_alpha(pointer1Sprite->get_alpha() - 2 * dt);
    pointer2Sprite->set_alpha(pointer2Sprite->get_alpha() - dt);
    if (pointer1Sprite->get_alpha() <= 0) {
        pointer1Sprite->SetDimensions(PointerOriginalSize, PointerOriginalSize);
        pointer1Sprite->set_alpha(PointerOriginalAlpha);
        pointer2Sprite->set_alpha(0.5f);
        FingerTapPointUIState = UI::FingerTapPointUIState::Glow;
    }
}

// Nothing here clears s_instance when the container is destroyed; the liveness check turns such a
// reference into null.
TutorialUI* TutorialUI::get_Instance() { return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr; }

void TutorialUI::Awake() { s_instance = this; }

// Show and SetPositionWithTransform are overloaded, so their entries spell out the signature; the
// name alone would not tell them apart.
MORVA_BIND(TutorialUIBase) {
    MORVA_FIELD(widget);
    MORVA_FIELD(tweenAlpha);
    MORVA_METHOD(Awake);
    MORVA_OVERLOAD(Show, (void()));
    MORVA_OVERLOAD(Show, (void(Vector3))).Params("localPosition");
    MORVA_OVERLOAD(Show, (void(float))).Params("duration");
    // The Show overloads schedule and cancel this through the string "Hide", so a rename has to
    // cover those strings too.
    MORVA_METHOD(Hide);
    MORVA_OVERLOAD(SetPositionWithTransform, (void(MorvaEngine::Transform*))).Params("target");
    MORVA_OVERLOAD(SetPositionWithTransform, (void(MorvaEngine::Transform*, Vector3))).Params("target, offset");
}

MORVA_BIND(TutorialDialogBoxUI) {
    MORVA_FIELD(textLabel);
    MORVA_PROPERTY(Text);
}

MORVA_BIND(GuideArrowUI) { MORVA_METHOD(set_Direction); }

MORVA_BIND(FingerMoveUI) {
    MORVA_FIELD(fingerSprite);
    MORVA_FIELD(currentTime);
    MORVA_FIELD(tweenDirection);
    MORVA_FIELD(FingerBasePosition);
    MORVA_FIELD(FingerEndPosition);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}

MORVA_BIND(FingerDashUI) {
    MORVA_FIELD(fingerSprite);
    MORVA_FIELD(FingerDashUIStates);
    MORVA_FIELD(currentTime);
    MORVA_FIELD(FingerBasePosition);
    MORVA_FIELD(FingerEndPosition);
    MORVA_METHOD(SetFingerPosition).Params("startPosition, endPosition");
    MORVA_METHOD(Update);
}

MORVA_BIND(FingerTapUI) {
    MORVA_FIELD(fingerSprite);
    MORVA_FIELD(tapEffectSprite);
    MORVA_FIELD(twinkleProgress);
    MORVA_FIELD(isEnabled);
    MORVA_PROPERTY(IsEnabled);
    MORVA_METHOD(Update);
}

MORVA_BIND(FingerTapPointUI) {
    MORVA_FIELD(pointer1Sprite);
    MORVA_FIELD(pointer2Sprite);
    MORVA_FIELD(FingerTapPointUIState);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}

MORVA_BIND(TutorialUI) {
    MORVA_FIELD(FingerMoveUI);
    MORVA_FIELD(FingerDashUI);
    MORVA_FIELD(FingerTapUI);
    MORVA_FIELD(FingerTapPointUI);
    MORVA_FIELD(GuideArrowUI);
    MORVA_FIELD(TutorialDialogBoxUI);
    MORVA_FIELD(FadeForCharaChange);
    MORVA_METHOD(Awake);
    MORVA_GETTER(Instance);
}

}  // namespace Vantor::Games::QuestBattle::UI
