/*
 * Keeps two lists of tap actions and runs them on a tap, and holds the action behind the skip
 * button. A tap reaches OnTapped from outside, or from Update while OnPress has marked the area as
 * held. One-time actions are used up by the tap that runs them, while permanent ones stay until
 * Reset. Both views publish themselves as the current instance in Awake, so they can be reached
 * only after that.
 */
#include "game/menus/character-theater/views/TapDispatcherView.h"

#include "game/common/SoundManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Menus::CharacterTheater {

void TapDispatcherView::Awake() {
    instance = this;
    callbacks = managed::New<ActionList>();
    onceCallbacks = managed::New<ActionList>();
    press = false;
    pressStart = 0.0f;
}

void TapDispatcherView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void TapDispatcherView::Update() {
    const float t = MorvaEngine::Time::get_time();
    // Both intervals must have passed: with frames of 0.02 s, a press held beyond 0.5 s taps on
    // every second frame, as 0.02 is under 0.03 and 0.04 is over it.
    if (press && t - pressStart > PressRepeat && t - beforePress > TapSpan) {
        beforePress = t;
        OnTapped();
    }
}

void TapDispatcherView::RegisterCallback(System::Action* action) { callbacks->Add(action); }

void TapDispatcherView::WaitForTap(System::Action* action) {
    if (action == nullptr) return;
    onceCallbacks->Add(action);
}

// Reset during a tap does not stop that tap, since OnTapped works on a detached list and an array.
void TapDispatcherView::Reset(bool onlyOnce) {
    onceCallbacks->Clear();
    if (!onlyOnce) callbacks->Clear();
}

void TapDispatcherView::Release() {
    press = false;
    pressStart = 0.0f;
}

void TapDispatcherView::OnTapped() {
    // The once-callbacks leave before they run, so one that throws is not called again at the next tap.
    ActionList* once = onceCallbacks;
    onceCallbacks = managed::New<ActionList>();
    // Copied before the once-callbacks run, so a permanent callback that one of them registers is
    // not run by this same tap.
    managed::Array<System::Action*>* permanent = callbacks->ToArray();
    for (int32_t i = 0; i < once->get_Count(); ++i) once->get_Item(i)->Invoke();
    for (System::Action* action : *permanent)
        if (action != nullptr) action->Invoke();
}

void TapDispatcherView::OnPress(bool pressed) {
    press = pressed;
    pressStart = MorvaEngine::Time::get_time();
}

void SkipButtonView::Awake() {
    instance = this;
    Disable();
}

void SkipButtonView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void SkipButtonView::Enable() { get_gameObject()->SetActive(true); }

// Passing null shows a button whose click does nothing.
void SkipButtonView::Enable(System::Action* action) {
    get_gameObject()->SetActive(true);
    onClicked = action;
}

void SkipButtonView::Disable() { get_gameObject()->SetActive(false); }

void SkipButtonView::OnClicked() {
    if (onClicked == nullptr) return;
    Common::SoundManager::get_Instance()->PlaySe(Common::SeEvent::Skip, nullptr);
    // The action is not cleared, so another click runs it again.
    onClicked->Invoke();
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(TapDispatcherView) {
    MORVA_FIELD(callbacks);
    MORVA_FIELD(onceCallbacks);
    MORVA_FIELD(press);
    MORVA_FIELD(beforePress);
    MORVA_FIELD(pressStart);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Update);
    MORVA_METHOD(RegisterCallback);
    MORVA_METHOD(WaitForTap);
    MORVA_METHOD(Reset);
    MORVA_METHOD(Release);
    MORVA_METHOD(OnTapped);
    MORVA_METHOD(OnPress);
}

MORVA_BIND(SkipButtonView) {
    MORVA_FIELD(onClicked);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_OVERLOAD(Enable, (void()));
    MORVA_OVERLOAD(Enable, (void(System::Action*)));
    MORVA_METHOD(Disable);
    MORVA_METHOD(OnClicked);
}
