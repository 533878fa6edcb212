/*
 * Plays a legacy animation or an animator clip when UI events reach the object. The event handlers
 * check the enabled flag and the trigger, then go through Play, which starts an ActiveAnimation
 * and hooks OnFinished to its end. For the plain press and hover triggers, mActivated holds the
 * last state played, so repeats are dropped, and OnEnable resets it from the current touch. Start
 * must have run before OnEnable replays the hover state, because Start is what looks up a missing
 * target.
 */
#include "ui-toolkit/interaction/UIPlayAnimation.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIToggle.h"

managed::StaticRoot<UIPlayAnimation> UIPlayAnimation::current{managed::StaticImage::Game};

namespace {
using PlayAnimGO = MorvaEngine::GameObject;

// A null or destroyed first object matches nothing, so "nothing pressed" never counts as this
// object.
bool SameAnimObject(PlayAnimGO* a, PlayAnimGO* b) { return managed::IsAlive(a) && a == b; }
// Right and middle mouse buttons do not play.
bool OtherMouseButton() { return UICamera::currentTouchID < -1; }
// Null when no touch is being processed, which SameAnimObject then treats as no match.
PlayAnimGO* DraggedNow() {
    UICamera::MouseOrTouch* touch = UICamera::currentTouch.Get();
    return touch != nullptr ? touch->dragged.Get() : nullptr;
}
}  // namespace

UIPlayAnimation::UIPlayAnimation() : onFinished(managed::New<managed::List<EventDelegate*>>()) {}

// The button's dragHighlight is copied once here, so later changes on the button are not seen. The
// receiver and its message name are dropped when onFinished holds a valid callback, so one finish
// is not announced both ways.
void UIPlayAnimation::Awake() {
    auto* btn = GetComponent<UIButton>();
    if (managed::IsAlive(btn)) dragHighlight = btn->dragHighlight;
    if (eventReceiver && EventDelegate::IsValid(onFinished)) {
        eventReceiver = nullptr;
        callWhenFinished = nullptr;
    }
}

void UIPlayAnimation::Start() {
    mStarted = true;
    // The animator is searched for only when neither field is set. If one is found, the search for
    // a legacy animation is skipped.
    if (!target && !animator) animator = GetComponentInChildren<MorvaEngine::Animator>();
    if (animator) {
        // Disabled so that it does not run by itself before an event asks for a play.
        if (animator->get_enabled()) animator->set_enabled(false);
        return;
    }
    if (!target) target = GetComponentInChildren<MorvaEngine::Animation>();
    if (target && target->get_enabled()) target->set_enabled(false);
}

void UIPlayAnimation::OnEnable() {
    // The first enable comes before Start, so the hover replay is skipped then. On later enables
    // the current highlight state goes through the normal hover path.
    if (mStarted) OnHover(UICamera::IsHighlighted(get_gameObject()));
    // Brings mActivated in line with the touch in progress. If this object is already held down
    // under OnPress, mActivated becomes true and another press state does not restart the
    // animation.
    if (UICamera::MouseOrTouch* touch = UICamera::currentTouch.Get()) {
        if (trigger == Trigger::OnPress || trigger == Trigger::OnPressTrue)
            mActivated = SameAnimObject(touch->pressed.Get(), get_gameObject());
        if (trigger == Trigger::OnHover || trigger == Trigger::OnHoverTrue)
            mActivated = SameAnimObject(touch->current.Get(), get_gameObject());
    }
    auto* toggle = GetComponent<UIToggle>();
    if (managed::IsAlive(toggle))
        EventDelegate::Add(toggle->onChange,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UIPlayAnimation::OnToggle));
}

// Undoes the subscription made in OnEnable, so enable and disable cycles do not leave the toggle
// calling a disabled player.
void UIPlayAnimation::OnDisable() {
    auto* toggle = GetComponent<UIToggle>();
    if (managed::IsAlive(toggle))
        EventDelegate::Remove(toggle->onChange,
                              managed::NewDelegate<EventDelegate::Callback>(this, &UIPlayAnimation::OnToggle));
}

// With OnPress, a press plays forward and the release backward. With OnPressTrue only the press
// plays, and with OnPressFalse only the release does, backward. The dual-state flag is true just
// for the plain press and hover triggers, so the other forms replay on each event.
void UIPlayAnimation::TwoState(bool state, Trigger plain, Trigger whenTrue, Trigger whenFalse) {
    if (trigger == plain || (trigger == whenTrue && state) || (trigger == whenFalse && !state))
        Play(state, get_dualState());
}

void UIPlayAnimation::OnHover(bool isOver) {
    if (get_enabled()) TwoState(isOver, Trigger::OnHover, Trigger::OnHoverTrue, Trigger::OnHoverFalse);
}

void UIPlayAnimation::OnPress(bool isPressed) {
    if (!get_enabled() || OtherMouseButton()) return;
    TwoState(isPressed, Trigger::OnPress, Trigger::OnPressTrue, Trigger::OnPressFalse);
}

void UIPlayAnimation::OnClick() {
    if (!get_enabled() || OtherMouseButton()) return;
    // A click has no opposite event, so it replays forward each time, whatever mActivated says.
    if (trigger == Trigger::OnClick) Play(true, false);
}

void UIPlayAnimation::OnDoubleClick() {
    if (!get_enabled() || OtherMouseButton()) return;
    if (trigger == Trigger::OnDoubleClick) Play(true, get_dualState());
}

void UIPlayAnimation::OnSelect(bool isSelected) {
    if (get_enabled()) TwoState(isSelected, Trigger::OnSelect, Trigger::OnSelectTrue, Trigger::OnSelectFalse);
}

void UIPlayAnimation::OnToggle() {
    // The value is read from the toggle that is announcing right now. Outside such an announcement
    // there is none, and the call is ignored.
    if (!get_enabled() || UIToggle::current.Get() == nullptr) return;
    bool value = UIToggle::current->get_value();
    if (trigger == Trigger::OnActivate || (trigger == Trigger::OnActivateTrue && value) ||
        (trigger == Trigger::OnActivateFalse && !value))
        Play(value, get_dualState());
}

// Dragging this object back over itself restores the forward state. Another dragged object does so
// only with dragHighlight and the OnPress trigger.
void UIPlayAnimation::OnDragOver() {
    if (!get_enabled() || !get_dualState()) return;
    if (SameAnimObject(DraggedNow(), get_gameObject()) || (dragHighlight && trigger == Trigger::OnPress))
        Play(true, true);
}

void UIPlayAnimation::OnDragOut() {
    if (!get_enabled() || !get_dualState()) return;
    // While the pointer still hovers this object the state is kept. Otherwise it plays backward,
    // and a repeat is stopped by mActivated.
    if (!SameAnimObject(UICamera::hoveredObject.Get(), get_gameObject())) Play(false, true);
}

// Ends the highlight that OnDragOver gave for a foreign object. If this object was never
// activated, Play returns early because the state is already false.
void UIPlayAnimation::OnDrop(PlayAnimGO*) {
    if (!get_enabled() || trigger != Trigger::OnPress) return;
    if (!SameAnimObject(DraggedNow(), get_gameObject())) Play(false, true);
}

void UIPlayAnimation::Play(bool forward, bool onlyIfDifferent) {
    if (!target && !animator) return;
    if (onlyIfDifferent) {
        // mActivated changes only on this path, so plays that ignore the last state leave it as it
        // was.
        if (mActivated == forward) return;
        mActivated = forward;
    }
    if (clearSelection && SameAnimObject(UICamera::get_selectedObject(), get_gameObject()))
        UICamera::set_selectedObject(nullptr);
    // Backward play negates the configured direction's number, which relies on opposite directions
    // having opposite signs. A direction numbered zero stays the same either way.
    const auto dir =
        static_cast<Direction>(forward ? static_cast<int32_t>(playDirection) : -static_cast<int32_t>(playDirection));
    // When both are set, the legacy animation wins over the animator.
    ActiveAnimation* anim =
        target ? ActiveAnimation::Play(target.Get(), clipName, dir, ifDisabledOnPlay, disableWhenFinished)
               : ActiveAnimation::Play(animator.Get(), clipName, dir, ifDisabledOnPlay, disableWhenFinished);
    if (anim == nullptr) return;
    if (resetOnPlay) anim->Reset();
    for (int32_t i = 0; i < onFinished->Count(); ++i)
        EventDelegate::Add(anim->onFinished,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UIPlayAnimation::OnFinished), true);
}

void UIPlayAnimation::OnFinished() {
    // Doubles as a re-entry guard: a player finishing while another's callbacks run returns
    // without announcing. Since current was null on entry, Restore can simply set it back to null,
    // also when a callback throws.
    if (current.Get() != nullptr) return;
    current = this;
    struct Restore {
        ~Restore() { current = nullptr; }
    } restore;
    EventDelegate::Execute(onFinished);
    if (eventReceiver && !System::String::IsNullOrEmpty(callWhenFinished))
        eventReceiver->SendMessage(callWhenFinished, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    // Cleared after the first announcement, so the named message is sent at most once.
    eventReceiver = nullptr;
}

MORVA_BIND(UIPlayAnimation) {
    using namespace managed;
    // For run-time state that Awake, OnEnable and Play rebuild, so it is kept out of saved data.
    constexpr uint32_t kHidden = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(current);
    MORVA_FIELD(target);
    MORVA_FIELD(animator);
    MORVA_FIELD(clipName);
    MORVA_FIELD(trigger);
    MORVA_FIELD(playDirection);
    MORVA_FIELD(resetOnPlay);
    MORVA_FIELD(clearSelection);
    MORVA_FIELD(ifDisabledOnPlay);
    MORVA_FIELD(disableWhenFinished);
    MORVA_FIELD(onFinished);
    // Private but still saved, because Awake and OnFinished read values set up beforehand.
    MORVA_FIELD(eventReceiver, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(callWhenFinished, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mStarted, kHidden);
    MORVA_FIELD(mActivated, kHidden);
    MORVA_FIELD(dragHighlight, kHidden);
    MORVA_GETTER(dualState, MethodAttr::Private);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(OnDisable, MethodAttr::Private);
    MORVA_METHOD(OnHover, MethodAttr::Private).Params("isOver");
    MORVA_METHOD(OnPress, MethodAttr::Private).Params("isPressed");
    MORVA_METHOD(OnClick, MethodAttr::Private);
    MORVA_METHOD(OnDoubleClick, MethodAttr::Private);
    MORVA_METHOD(OnSelect, MethodAttr::Private).Params("isSelected");
    MORVA_METHOD(OnToggle, MethodAttr::Private);
    MORVA_METHOD(OnDragOver, MethodAttr::Private);
    MORVA_METHOD(OnDragOut, MethodAttr::Private);
    MORVA_METHOD(OnDrop, MethodAttr::Private).Params("go");
    MORVA_OVERLOAD(Play, (void(bool, bool))).Params("forward, onlyIfDifferent");
    MORVA_OVERLOAD(Play, (void(bool))).Params("forward");
    MORVA_METHOD(OnFinished, MethodAttr::Private);
}
