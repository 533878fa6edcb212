/*
 * Plays a clip on UI events and ties a slider to the global sound volume. Each handler in
 * UIPlaySound compares its event with the trigger and ends in Play, with mIsOver filtering
 * repeated hover or press states. UISoundVolume copies the volume to the slider once, then follows
 * the slider's changes.
 */
#include "ui-toolkit/interaction/UIPlaySound.h"

#include "platform/managed/Binding.h"
#include "scripting-api/audio/Audio.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

// --- UIPlaySound ---

bool UIPlaySound::get_canPlay() {
    // An object without a button may play; one with a button must have it enabled.
    if (!get_enabled()) return false;
    auto* btn = GetComponent<UIButton>();
    return !managed::IsAlive(btn) || btn->get_isEnabled();
}

void UIPlaySound::OnEnable() {
    if (trigger == Trigger::OnEnable) Play();
}

void UIPlaySound::OnDisable() {
    // Skips get_canPlay, whose enabled check could refuse the sound of the component being
    // disabled.
    if (trigger == Trigger::OnDisable) Play();
}

void UIPlaySound::OnHover(bool isOver) {
    if (trigger == Trigger::OnMouseOver) {
        // The state is stored before get_canPlay is asked, so changes made while the button is
        // disabled are still tracked.
        if (mIsOver == isOver) return;
        mIsOver = isOver;
    }
    if (get_canPlay() && ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut)))
        Play();
}

void UIPlaySound::OnPress(bool isPressed) {
    if (trigger == Trigger::OnPress) {
        // Shares mIsOver with hover; one trigger is active at a time, so the two uses do not mix.
        if (mIsOver == isPressed) return;
        mIsOver = isPressed;
    }
    if (get_canPlay() && ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)))
        Play();
}

void UIPlaySound::OnClick() {
    if (get_canPlay() && trigger == Trigger::OnClick) Play();
}

// Selection is treated as hover: gaining it counts only with a controller, losing it counts under
// every control scheme.
void UIPlaySound::OnSelect(bool isSelected) {
    if (get_canPlay() && (!isSelected || UICamera::currentScheme == UICamera::ControlScheme::Controller))
        OnHover(isSelected);
}

void UIPlaySound::Play() { LiroTools::PlaySound(audioClip.Get(), volume, pitch); }

// --- UISoundVolume ---

void UISoundVolume::Awake() {
    auto* slider = GetComponent<UISlider>();
    // A slider is required on the object; without one this is the null reference it always was.
    if (!managed::IsAlive(slider)) managed::ThrowNullReference();
    // Set before subscribing, so this first copy does not come back through OnChange.
    slider->set_value(LiroTools::get_soundVolume());
    EventDelegate::Add(slider->onChange, managed::NewDelegate<EventDelegate::Callback>(this, &UISoundVolume::OnChange));
}

// Reads the bar that is announcing, so it is only meant to run as a change callback.
void UISoundVolume::OnChange() { LiroTools::set_soundVolume(UIProgressBar::current->get_value()); }

MORVA_BIND(UIPlaySound) {
    using namespace managed;
    MORVA_FIELD(audioClip);
    MORVA_FIELD(trigger);
    MORVA_FIELD(volume);
    MORVA_FIELD(pitch);
    MORVA_FIELD(mIsOver, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_GETTER(canPlay, MethodAttr::Private);
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(OnDisable, MethodAttr::Private);
    MORVA_METHOD(OnHover, MethodAttr::Private).Params("isOver");
    MORVA_METHOD(OnPress, MethodAttr::Private).Params("isPressed");
    MORVA_METHOD(OnClick, MethodAttr::Private);
    MORVA_METHOD(OnSelect, MethodAttr::Private).Params("isSelected");
    MORVA_METHOD(Play);
}

MORVA_BIND(UISoundVolume) {
    using namespace managed;
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(OnChange, MethodAttr::Private);
}
