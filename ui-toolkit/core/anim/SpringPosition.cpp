/*
 * Steps transforms towards a target each frame, and pushes animated fields into widgets and
 * panels. For both springs, Begin finds or adds the component, aims it and enables it; Update then
 * moves it until it is close enough, snaps it to the exact target, disables it and notifies. While
 * listeners run, a static root holds the spring that finished, and it is null again afterwards.
 * The animated-value components look up their targets in OnEnable and write to them in every
 * LateUpdate.
 */
#include "ui-toolkit/core/anim/SpringPosition.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace {
// Set only around a finished notification, so get_current gives null at other times.
managed::StaticRoot<SpringPosition> s_currentPosition;
managed::StaticRoot<SpringPanel> s_currentPanel;
}  // namespace

// --- SpringPosition ---

SpringPosition* SpringPosition::get_current() { return s_currentPosition.Get(); }

SpringPosition* SpringPosition::Begin(MorvaEngine::GameObject* go, Vector3 pos, float strength) {
    SpringPosition* sp = LiroTools::AddMissingComponent<SpringPosition>(go);
    sp->target = pos;
    sp->strength = strength;
    // A reused spring drops its earlier callback, so callers must assign onFinished after Begin
    // returns.
    sp->onFinished = nullptr;
    if (!sp->get_enabled()) {
        // Zero makes the next Update measure a new threshold from the new distance.
        sp->mThreshold = 0.0f;
        sp->set_enabled(true);
    }
    return sp;
}

void SpringPosition::Start() {
    mTrans = get_transform();
    // The flag is read only here, so setting updateScrollView after Start has no effect.
    if (updateScrollView) mSv = LiroTools::FindInParents<UIScrollView>(get_gameObject());
}

void SpringPosition::Update() {
    if (!mTrans) mTrans = get_transform();
    float delta = ignoreTimeScale ? RealTime::get_deltaTime() : MorvaEngine::Time::get_deltaTime();
    Vector3 current = worldSpace ? mTrans->get_position() : mTrans->get_localPosition();
    // The stopping distance scales with the length of the trip and is measured once. In local
    // space a trip of 100 units gives 10000 * 0.00001 = 0.1, so the spring stops within about 0.32
    // units of the target.
    if (mThreshold == 0.0f) mThreshold = (target - current).get_sqrMagnitude() * (worldSpace ? 0.001f : 0.00001f);
    Vector3 next = LiroMath::SpringLerp(current, target, strength, delta);
    // The comparison includes equality so that a spring starting on its target, whose threshold
    // stays 0, can still finish.
    bool finished = mThreshold >= (target - next).get_sqrMagnitude();
    if (finished) next = target;
    if (worldSpace)
        mTrans->set_position(next);
    else
        mTrans->set_localPosition(next);
    if (finished) {
        NotifyListeners();
        set_enabled(false);
    }
    if (mSv) mSv->UpdateScrollbars(true);
}

// Runs the delegate first, then the message to eventReceiver, with this spring passed as the
// argument. A null or empty method name sends nothing.
void SpringPosition::NotifyListeners() {
    s_currentPosition = this;
    if (onFinished != nullptr) onFinished->Invoke();
    if (eventReceiver && callWhenFinished != nullptr && callWhenFinished->Length() > 0)
        eventReceiver->SendMessage(callWhenFinished, this, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    s_currentPosition = nullptr;
}

// --- SpringPanel ---

SpringPanel* SpringPanel::get_current() { return s_currentPanel.Get(); }

SpringPanel* SpringPanel::Begin(MorvaEngine::GameObject* go, Vector3 pos, float strength) {
    SpringPanel* sp = LiroTools::AddMissingComponent<SpringPanel>(go);
    sp->target = pos;
    sp->strength = strength;
    sp->onFinished = nullptr;
    sp->set_enabled(true);
    return sp;
}

void SpringPanel::Start() {
    mPanel = GetComponent<UIPanel>();
    mDrag = GetComponent<UIScrollView>();
    mTrans = get_transform();
}

void SpringPanel::Update() { AdvanceTowardsPosition(); }

// Calls onFinished without a null test, so the caller must check it first.
void SpringPanel::NotifyFinished() {
    s_currentPanel = this;
    onFinished->Invoke();
    s_currentPanel = nullptr;
}

void SpringPanel::AdvanceTowardsPosition() {
    if (!mTrans) mTrans = get_transform();
    if (!mPanel) mPanel = GetComponent<UIPanel>();
    // Unscaled time keeps the panel moving while the game's time scale is 0.
    float delta = MorvaEngine::Time::get_unscaledDeltaTime();
    bool trigger = false;
    Vector3 before = mTrans->get_localPosition();
    Vector3 after = Vector3::Lerp(before, target, LiroMath::SpringLerp(strength, delta));
    // The limit is a squared distance, so the spring snaps once it is closer than 0.1 units.
    if ((after - target).get_sqrMagnitude() < 0.01f) {
        after = target;
        set_enabled(false);
        trigger = true;
    }
    mTrans->set_localPosition(after);
    // Taken after the snap so that it includes the final jump; otherwise the clip window would
    // drift from the content. A move of +10 in x lowers the clip offset's x by 10.
    Vector3 offset = after - before;
    if (mPanel) {
        MorvaEngine::Vector2 co = mPanel->get_clipOffset();
        co.x -= offset.x;
        co.y -= offset.y;
        mPanel->set_clipOffset(co);
    }
    if (mDrag) mDrag->UpdateScrollbars(false);
    // Comes last, after the spring was disabled, so a listener that calls Begin restarts it and it
    // stays enabled.
    if (trigger && onFinished != nullptr) NotifyFinished();
}

// --- Animated values ---

void AnimatedAlpha::OnEnable() {
    mWidget = GetComponent<UIWidget>();
    mPanel = GetComponent<UIPanel>();
    LateUpdate();
}

void AnimatedAlpha::LateUpdate() {
    // An object carrying both a widget and a panel gets the alpha on both.
    if (mWidget) mWidget->set_alpha(alpha);
    if (mPanel) mPanel->set_alpha(alpha);
}

void AnimatedColor::OnEnable() {
    mWidget = GetComponent<UIWidget>();
    LateUpdate();
}

void AnimatedColor::LateUpdate() {
    if (mWidget) mWidget->set_color(color);
}

void AnimatedWidget::OnEnable() {
    mWidget = GetComponent<UIWidget>();
    LateUpdate();
}

void AnimatedWidget::LateUpdate() {
    if (!mWidget) return;
    // The animated sizes are floats and are rounded to whole units: 99.6 becomes 100.
    mWidget->set_width(MorvaEngine::Mathf::RoundToInt(width));
    mWidget->set_height(MorvaEngine::Mathf::RoundToInt(height));
}

MORVA_BIND(SpringPositionOnFinished) {}
MORVA_BIND(SpringPanelOnFinished) {}

MORVA_BIND(SpringPosition) {
    using namespace managed;
    MORVA_FIELD(target);
    MORVA_FIELD(strength);
    MORVA_FIELD(worldSpace);
    MORVA_FIELD(ignoreTimeScale);
    MORVA_FIELD(updateScrollView);
    // Callbacks and receivers are marked NotSerialized: they are set at run time and not saved
    // with the component.
    MORVA_FIELD(onFinished, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(eventReceiver, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(callWhenFinished, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_GETTER(current);
    MORVA_METHOD(Begin);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}

MORVA_BIND(SpringPanel) {
    using namespace managed;
    MORVA_FIELD(target);
    MORVA_FIELD(strength);
    MORVA_FIELD(onFinished, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_GETTER(current);
    MORVA_METHOD(Begin);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    // Registered as virtual because subclasses may override the movement step that Update calls.
    MORVA_METHOD(AdvanceTowardsPosition, kVirtualMethod);
}

MORVA_BIND(AnimatedAlpha) {
    MORVA_FIELD(alpha);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(LateUpdate);
}

MORVA_BIND(AnimatedColor) {
    MORVA_FIELD(color);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(LateUpdate);
}

MORVA_BIND(AnimatedWidget) {
    MORVA_FIELD(width);
    MORVA_FIELD(height);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(LateUpdate);
}
