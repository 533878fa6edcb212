#include "ui-toolkit/interaction/UIButtonReactions.h"

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/TweenPosition.h"
#include "ui-toolkit/core/anim/TweenRotation.h"
#include "ui-toolkit/core/anim/TweenScale.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/util/LiroTools.h"

namespace {
using ReactGO = MorvaEngine::GameObject;
using ReactTrans = MorvaEngine::Transform;

// A selection reaches hover only under a controller; a deselection always does.
bool SelectionActsAsHover(bool isSelected) {
    return !isSelected || UICamera::currentScheme == UICamera::ControlScheme::Controller;
}

template <class Tw, class V>
void EaseTo(ReactTrans* target, float duration, V goal) {
    Tw* tw = Tw::Begin(target->get_gameObject(), duration, goal);
    if (tw != nullptr) tw->method = UITweener::Method::EaseInOut;
}

// The tween left on the target jumps to rest and stops, so a disabled control shows no half-way state.
template <class Tw, class V>
void SnapToRest(ReactTrans* target, V rest) {
    auto* tw = target->get_gameObject()->template GetComponent<Tw>();
    if (!managed::IsAlive(tw)) return;
    tw->set_value(rest);
    tw->set_enabled(false);
}
}  // namespace

// --- UIButtonOffset ---

void UIButtonOffset::Start() {
    if (mStarted) return;
    mStarted = true;
    if (!tweenTarget) tweenTarget = get_transform();
    mPos = tweenTarget->get_localPosition();
}

void UIButtonOffset::OnEnable() {
    if (mStarted) OnHover(UICamera::IsHighlighted(get_gameObject()));
}

void UIButtonOffset::OnDisable() {
    if (mStarted && tweenTarget) SnapToRest<TweenPosition>(tweenTarget.Get(), mPos);
}

void UIButtonOffset::OnPress(bool isPressed) {
    if (!get_enabled()) return;
    Start();
    if (isPressed)
        Tween(mPos + pressed);
    else
        Tween(UICamera::IsHighlighted(get_gameObject()) ? mPos + hover : mPos);
}

void UIButtonOffset::OnHover(bool isOver) {
    if (!get_enabled()) return;
    Start();
    Tween(isOver ? mPos + hover : mPos);
}

void UIButtonOffset::OnSelect(bool isSelected) {
    if (get_enabled() && SelectionActsAsHover(isSelected)) OnHover(isSelected);
}

void UIButtonOffset::Tween(Vector3 goal) { EaseTo<TweenPosition>(tweenTarget.Get(), duration, goal); }

// --- UIButtonRotation ---

void UIButtonRotation::Start() {
    if (mStarted) return;
    mStarted = true;
    if (!tweenTarget) tweenTarget = get_transform();
    mRot = tweenTarget->get_localRotation();
}

void UIButtonRotation::OnEnable() {
    if (mStarted) OnHover(UICamera::IsHighlighted(get_gameObject()));
}

void UIButtonRotation::OnDisable() {
    if (mStarted && tweenTarget) SnapToRest<TweenRotation>(tweenTarget.Get(), mRot);
}

void UIButtonRotation::OnPress(bool isPressed) {
    if (!get_enabled()) return;
    Start();
    if (isPressed)
        Tween(mRot * Quaternion::Euler(pressed));
    else
        Tween(UICamera::IsHighlighted(get_gameObject()) ? mRot * Quaternion::Euler(hover) : mRot);
}

void UIButtonRotation::OnHover(bool isOver) {
    if (!get_enabled()) return;
    Start();
    Tween(isOver ? mRot * Quaternion::Euler(hover) : mRot);
}

void UIButtonRotation::OnSelect(bool isSelected) {
    if (get_enabled() && SelectionActsAsHover(isSelected)) OnHover(isSelected);
}

void UIButtonRotation::Tween(Quaternion goal) { EaseTo<TweenRotation>(tweenTarget.Get(), duration, goal); }

// --- UIButtonScale ---

void UIButtonScale::Start() {
    if (mStarted) return;
    mStarted = true;
    if (!tweenTarget) tweenTarget = get_transform();
    mScale = tweenTarget->get_localScale();
}

void UIButtonScale::OnEnable() {
    if (mStarted) OnHover(UICamera::IsHighlighted(get_gameObject()));
}

void UIButtonScale::OnDisable() {
    if (mStarted && tweenTarget) SnapToRest<TweenScale>(tweenTarget.Get(), mScale);
}

void UIButtonScale::OnPress(bool isPressed) {
    if (!get_enabled()) return;
    Start();
    if (isPressed)
        Tween(Vector3::Scale(mScale, pressed));
    else
        Tween(UICamera::IsHighlighted(get_gameObject()) ? Vector3::Scale(mScale, hover) : mScale);
}

void UIButtonScale::OnHover(bool isOver) {
    if (!get_enabled()) return;
    Start();
    Tween(isOver ? Vector3::Scale(mScale, hover) : mScale);
}

void UIButtonScale::OnSelect(bool isSelected) {
    if (get_enabled() && SelectionActsAsHover(isSelected)) OnHover(isSelected);
}

void UIButtonScale::Tween(Vector3 goal) { EaseTo<TweenScale>(tweenTarget.Get(), duration, goal); }

// --- UIButtonActivate ---

void UIButtonActivate::OnClick() {
    if (target) LiroTools::SetActive(target.Get(), state);
}

// --- UIButtonMessage ---

void UIButtonMessage::Start() { mStarted = true; }

void UIButtonMessage::OnEnable() {
    if (mStarted) OnHover(UICamera::IsHighlighted(get_gameObject()));
}

void UIButtonMessage::OnHover(bool isOver) {
    if (!get_enabled()) return;
    if ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut)) Send();
}

void UIButtonMessage::OnPress(bool isPressed) {
    if (!get_enabled()) return;
    if ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)) Send();
}

void UIButtonMessage::OnSelect(bool isSelected) {
    if (get_enabled() && SelectionActsAsHover(isSelected)) OnHover(isSelected);
}

void UIButtonMessage::OnClick() {
    if (get_enabled() && trigger == Trigger::OnClick) Send();
}

void UIButtonMessage::OnDoubleClick() {
    if (get_enabled() && trigger == Trigger::OnDoubleClick) Send();
}

void UIButtonMessage::Send() {
    if (System::String::IsNullOrEmpty(functionName)) return;
    if (!target) target = get_gameObject();
    ReactGO* sender = get_gameObject();
    constexpr auto kOptional = MorvaEngine::SendMessageOptions::DontRequireReceiver;
    if (!includeChildren) {
        target->SendMessage(functionName, sender, kOptional);
        return;
    }
    managed::Array<ReactTrans*>* transforms = target->GetComponentsInChildren<ReactTrans>();
    for (ReactTrans* t : *transforms) {
        // A receiver may destroy a later child; the message goes to the living ones.
        if (managed::IsAlive(t)) t->get_gameObject()->SendMessage(functionName, sender, kOptional);
    }
}

MORVA_BIND(UIButtonOffset) {
    using namespace managed;
    MORVA_FIELD(tweenTarget);
    MORVA_FIELD(hover);
    MORVA_FIELD(pressed);
    MORVA_FIELD(duration);
    MORVA_FIELD(mPos, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mStarted, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(OnDisable, MethodAttr::Private);
    MORVA_METHOD(OnPress, MethodAttr::Private).Params("isPressed");
    MORVA_METHOD(OnHover, MethodAttr::Private).Params("isOver");
    MORVA_METHOD(OnSelect, MethodAttr::Private).Params("isSelected");
}

MORVA_BIND(UIButtonRotation) {
    using namespace managed;
    MORVA_FIELD(tweenTarget);
    MORVA_FIELD(hover);
    MORVA_FIELD(pressed);
    MORVA_FIELD(duration);
    MORVA_FIELD(mRot, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mStarted, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(OnDisable, MethodAttr::Private);
    MORVA_METHOD(OnPress, MethodAttr::Private).Params("isPressed");
    MORVA_METHOD(OnHover, MethodAttr::Private).Params("isOver");
    MORVA_METHOD(OnSelect, MethodAttr::Private).Params("isSelected");
}

MORVA_BIND(UIButtonScale) {
    using namespace managed;
    MORVA_FIELD(tweenTarget);
    MORVA_FIELD(hover);
    MORVA_FIELD(pressed);
    MORVA_FIELD(duration);
    MORVA_FIELD(mScale, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mStarted, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(OnDisable, MethodAttr::Private);
    MORVA_METHOD(OnPress, MethodAttr::Private).Params("isPressed");
    MORVA_METHOD(OnHover, MethodAttr::Private).Params("isOver");
    MORVA_METHOD(OnSelect, MethodAttr::Private).Params("isSelected");
}

MORVA_BIND(UIButtonActivate) {
    MORVA_FIELD(target);
    MORVA_FIELD(state);
    MORVA_METHOD(OnClick);
}

MORVA_BIND(UIButtonMessage) {
    using namespace managed;
    MORVA_FIELD(target);
    MORVA_FIELD(functionName);
    MORVA_FIELD(trigger);
    MORVA_FIELD(includeChildren);
    MORVA_FIELD(mStarted, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(OnHover, MethodAttr::Private).Params("isOver");
    MORVA_METHOD(OnPress, MethodAttr::Private).Params("isPressed");
    MORVA_METHOD(OnSelect, MethodAttr::Private).Params("isSelected");
    MORVA_METHOD(OnClick, MethodAttr::Private);
    MORVA_METHOD(OnDoubleClick, MethodAttr::Private);
}
