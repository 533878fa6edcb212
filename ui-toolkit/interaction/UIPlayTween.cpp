/*
 * Plays one group of tweens on a target when UI events reach this object. The handlers test the
 * trigger and call Play, which collects the tweens into mTweens, starts those in the group and
 * counts them in mActive. OnFinished counts down and announces when the last one ends. Separately,
 * Update watches mTweens and may deactivate the target once they have stopped. mActivated marks a
 * plain hover or press that a drag out still has to undo.
 */
#include "ui-toolkit/interaction/UIPlayTween.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/UITweener.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/interaction/UIToggle.h"

managed::StaticRoot<UIPlayTween> UIPlayTween::current{managed::StaticImage::Game};

namespace {
using PlayTweenGO = MorvaEngine::GameObject;

// Null or destroyed never matches, even against another null.
bool SameTweenObject(PlayTweenGO* a, PlayTweenGO* b) { return managed::IsAlive(a) && a == b; }
}  // namespace

UIPlayTween::UIPlayTween() : onFinished(managed::New<managed::List<EventDelegate*>>()) {}

void UIPlayTween::Awake() {
    // With a valid callback in onFinished the receiver is dropped, so a finish is not announced
    // twice.
    if (eventReceiver && EventDelegate::IsValid(onFinished)) {
        eventReceiver = nullptr;
        callWhenFinished = nullptr;
    }
}

void UIPlayTween::Start() {
    mStarted = true;
    // Play has the same fallback to its own object for calls that arrive before Start.
    if (!tweenTarget) tweenTarget = get_gameObject();
}

void UIPlayTween::OnEnable() {
    // Skipped on the first enable, which comes before Start. Later enables replay the hover state
    // through the normal path.
    if (mStarted) OnHover(UICamera::IsHighlighted(get_gameObject()));
    // Takes mActivated from the touch in progress, so OnDragOut knows whether there is a state to
    // undo.
    if (UICamera::MouseOrTouch* touch = UICamera::currentTouch.Get()) {
        if (trigger == Trigger::OnPress || trigger == Trigger::OnPressTrue)
            mActivated = SameTweenObject(touch->pressed.Get(), get_gameObject());
        if (trigger == Trigger::OnHover || trigger == Trigger::OnHoverTrue)
            mActivated = SameTweenObject(touch->current.Get(), get_gameObject());
    }
    auto* toggle = GetComponent<UIToggle>();
    if (managed::IsAlive(toggle))
        EventDelegate::Add(toggle->onChange,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UIPlayTween::OnToggle));
}

void UIPlayTween::OnDisable() {
    auto* toggle = GetComponent<UIToggle>();
    if (managed::IsAlive(toggle))
        EventDelegate::Remove(toggle->onChange,
                              managed::NewDelegate<EventDelegate::Callback>(this, &UIPlayTween::OnToggle));
}

// Under OnHover, entering sets mActivated and plays forward, and leaving clears it and plays
// backward. Under OnHoverTrue mActivated stays false, so a later drag out does nothing. Repeats
// are not filtered here: the same state twice plays twice.
void UIPlayTween::TwoState(bool state, Trigger plain, Trigger whenTrue, Trigger whenFalse) {
    if (trigger == plain || (trigger == whenTrue && state) || (trigger == whenFalse && !state)) {
        mActivated = state && trigger == plain;
        Play(state);
    }
}

void UIPlayTween::OnDragOver() {
    if (trigger == Trigger::OnHover) OnHover(true);
}

void UIPlayTween::OnHover(bool isOver) {
    if (get_enabled()) TwoState(isOver, Trigger::OnHover, Trigger::OnHoverTrue, Trigger::OnHoverFalse);
}

// Clearing mActivated first means a second drag out does not play backward again.
void UIPlayTween::OnDragOut() {
    if (get_enabled() && mActivated) {
        mActivated = false;
        Play(false);
    }
}

void UIPlayTween::OnPress(bool isPressed) {
    if (get_enabled()) TwoState(isPressed, Trigger::OnPress, Trigger::OnPressTrue, Trigger::OnPressFalse);
}

void UIPlayTween::OnClick() {
    if (get_enabled() && trigger == Trigger::OnClick) Play(true);
}

void UIPlayTween::OnDoubleClick() {
    if (get_enabled() && trigger == Trigger::OnDoubleClick) Play(true);
}

void UIPlayTween::OnSelect(bool isSelected) {
    if (get_enabled()) TwoState(isSelected, Trigger::OnSelect, Trigger::OnSelectTrue, Trigger::OnSelectFalse);
}

void UIPlayTween::OnToggle() {
    // The value belongs to the toggle announcing at this moment; without one the call is ignored.
    if (!get_enabled() || UIToggle::current.Get() == nullptr) return;
    bool value = UIToggle::current->get_value();
    if (trigger == Trigger::OnActivate || (trigger == Trigger::OnActivateTrue && value) ||
        (trigger == Trigger::OnActivateFalse && !value))
        Play(value);
}

// A null mTweens means nothing is being watched. Only Play fills it, and the watch ends once every
// live tween of the group is disabled.
void UIPlayTween::Update() {
    if (disableWhenFinished == DisableCondition::DoNotDisable || mTweens == nullptr) return;
    bool isFinished = true;
    bool properDirection = true;
    for (int32_t i = 0; i < mTweens->Length(); ++i) {
        UITweener* tw = mTweens->Get()[i];
        if (!managed::IsAlive(tw) || tw->tweenGroup != tweenGroup) continue;
        if (tw->get_enabled()) {
            isFinished = false;
            break;
        }
        // Compares the numbers of two different enums, so direction and disable condition must
        // keep matching values. One tween that ended the other way is enough to leave the target
        // active.
        if (static_cast<int32_t>(tw->get_direction()) != static_cast<int32_t>(disableWhenFinished)) {
            properDirection = false;
        }
    }
    if (!isFinished) return;
    if (properDirection) LiroTools::SetActive(tweenTarget.Get(), false);
    // Ends the watch even when the target stays active, so the decision is made once per play.
    mTweens = nullptr;
}

void UIPlayTween::Play(bool forward) {
    // Restarts the count of finishes this play waits for.
    mActive = 0;
    PlayTweenGO* go = tweenTarget ? tweenTarget.Get() : get_gameObject();
    if (!LiroTools::GetActive(go)) {
        // An inactive target is played only under EnableThenPlay; otherwise the call ends before
        // any tween is collected.
        if (ifDisabledOnPlay != EnableCondition::EnableThenPlay) return;
        LiroTools::SetActive(go, true);
    }
    // The true argument also collects tweens on inactive children.
    mTweens = includeChildren ? go->GetComponentsInChildren<UITweener>(true) : go->GetComponents<UITweener>();
    if (mTweens->Length() == 0) {
        // With no tweens there is no finish to wait for, so the target is deactivated at once and
        // onFinished is not run.
        if (disableWhenFinished != DisableCondition::DoNotDisable) LiroTools::SetActive(tweenTarget.Get(), false);
        return;
    }
    bool activated = false;
    // Reverse swaps the meaning of the argument: Play(true) runs the tweens backward. Toggle
    // ignores the argument.
    if (playDirection == Direction::Reverse) forward = !forward;
    for (int32_t i = 0; i < mTweens->Length(); ++i) {
        UITweener* tw = mTweens->Get()[i];
        if (tw->tweenGroup != tweenGroup) continue;
        // Tries activation once more, at most once per play, if the target is still inactive.
        if (!activated && !LiroTools::GetActive(go)) {
            activated = true;
            LiroTools::SetActive(go, true);
        }
        // Counts only tweens of the group. With three tweens of which two match, mActive is 2 and
        // the second finish announces.
        ++mActive;
        auto* done = managed::NewDelegate<EventDelegate::Callback>(this, &UIPlayTween::OnFinished);
        if (playDirection == Direction::Toggle) {
            EventDelegate::Add(tw->onFinished, done, true);
            tw->Toggle();
        } else {
            // The reset follows a first Play, so it runs with this play's direction already set.
            // With resetIfDisabled alone, a running tween is not reset.
            if (resetOnPlay || (resetIfDisabled && !tw->get_enabled())) {
                tw->Play(forward);
                tw->ResetToBeginning();
            }
            EventDelegate::Add(tw->onFinished, done, true);
            tw->Play(forward);
        }
    }
}

void UIPlayTween::OnFinished() {
    // The count drops even while another player is announcing, but that finish is then not
    // announced. Otherwise only the step to exactly zero goes on.
    if (--mActive != 0 || current.Get() != nullptr) return;
    current = this;
    // Puts current back to null on every way out, including an exception from a callback.
    struct Restore {
        ~Restore() { current = nullptr; }
    } restore;
    EventDelegate::Execute(onFinished);
    if (eventReceiver && !System::String::IsNullOrEmpty(callWhenFinished))
        eventReceiver->SendMessage(callWhenFinished, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    // The named message goes out at most once; onFinished runs after each completed play.
    eventReceiver = nullptr;
}

MORVA_BIND(UIPlayTween) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(current);
    MORVA_FIELD(tweenTarget);
    MORVA_FIELD(tweenGroup);
    MORVA_FIELD(trigger);
    MORVA_FIELD(playDirection);
    MORVA_FIELD(resetOnPlay);
    MORVA_FIELD(resetIfDisabled);
    MORVA_FIELD(ifDisabledOnPlay);
    MORVA_FIELD(disableWhenFinished);
    MORVA_FIELD(includeChildren);
    MORVA_FIELD(onFinished);
    MORVA_FIELD(eventReceiver, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(callWhenFinished, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    // The watched tweens and the counters below describe a play in progress, so they are not
    // saved.
    MORVA_FIELD(mTweens, kHidden);
    MORVA_FIELD(mStarted, kHidden);
    MORVA_FIELD(mActive, kHidden);
    MORVA_FIELD(mActivated, kHidden);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(OnDisable, MethodAttr::Private);
    MORVA_METHOD(OnDragOver, MethodAttr::Private);
    MORVA_METHOD(OnHover, MethodAttr::Private).Params("isOver");
    MORVA_METHOD(OnDragOut, MethodAttr::Private);
    MORVA_METHOD(OnPress, MethodAttr::Private).Params("isPressed");
    MORVA_METHOD(OnClick, MethodAttr::Private);
    MORVA_METHOD(OnDoubleClick, MethodAttr::Private);
    MORVA_METHOD(OnSelect, MethodAttr::Private).Params("isSelected");
    MORVA_METHOD(OnToggle, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
    MORVA_METHOD(Play).Params("forward");
    MORVA_METHOD(OnFinished, MethodAttr::Private);
}
