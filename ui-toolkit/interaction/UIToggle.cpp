/*
 * Runs check boxes and radio groups, the components that follow them, and the saving of their
 * state. A click goes through set_value to Set, which asks the validator, turns group members off,
 * updates the visuals and then runs the callbacks. Those callbacks take no arguments and read the
 * static current to find the sender, so they depend on being run from an announcement. The enabled
 * toggles share one static list, which the group logic walks. Before Start has run, a toggle only
 * records its starting state; Start then applies and announces it.
 */
#include "ui-toolkit/interaction/UIToggle.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/ActiveAnimation.h"
#include "ui-toolkit/interaction/UIPopupList.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

managed::StaticRoot<BetterList<UIToggle*>> UIToggle::list{managed::StaticImage::Game};
managed::StaticRoot<UIToggle> UIToggle::current{managed::StaticImage::Game};

namespace {
using ToggleGO = MorvaEngine::GameObject;
using ToggleBehaviour = MorvaEngine::MonoBehaviour;

// Restores a flag when the scope ends, so a throwing callback cannot leave it changed.
struct ToggleFlagScope {
    // Held by reference, so the flag must outlive the scope object.
    bool& flag;
    bool saved;
    // saved copies the old value in the initializer list, before the body overwrites the flag; the
    // other way round the old value would be lost.
    ToggleFlagScope(bool& f, bool value) : flag(f), saved(f) { flag = value; }
    ~ToggleFlagScope() { flag = saved; }
};

// The older single target moves into the list matching its flag, unless the lists are already used.
template <class T>
void UpgradeToggledTarget(managed::Ref<T>& target, bool inverse, managed::List<T*>* activate,
                          managed::List<T*>* deactivate) {
    if (!target) return;
    // One entry in either list is enough to count as used. The old target is then dropped, not
    // merged, so it cannot switch something the lists no longer mention.
    if (activate->Count() != 0 || deactivate->Count() != 0) {
        target = nullptr;
        return;
    }
    (inverse ? deactivate : activate)->Add(target.Get());
}

// Looks for the toggle on the same object as self. Without one nothing is subscribed, and self's
// Toggle is not called from here.
void ListenToToggle(ToggleBehaviour* self, EventDelegate::Callback* callback) {
    auto* toggle = self->GetComponent<UIToggle>();
    if (managed::IsAlive(toggle)) EventDelegate::Add(toggle->onChange, callback);
}
}  // namespace

// --- UIToggle ---

UIToggle::UIToggle()
    : onChange(managed::New<managed::List<EventDelegate*>>()), functionName(MORVA_LITERAL("OnActivate")) {}

// Creates the list on first use, so callers need no null check and no set-up order.
BetterList<UIToggle*>* UIToggle::GetList() {
    if (list.Get() == nullptr) list = managed::New<BetterList<UIToggle*>>();
    return list.Get();
}

UIToggle* UIToggle::GetActiveToggle(int32_t group) {
    BetterList<UIToggle*>* all = GetList();
    for (int32_t i = 0; i < all->size; ++i) {
        UIToggle* t = (*all)[i];
        // Destroyed entries are skipped before their fields are read. The result is null when no
        // listed member of the group is on.
        if (managed::IsAlive(t) && t->group == group && t->mIsActive) return t;
    }
    return nullptr;
}

// Before Start the value is only stored as the starting state. Afterwards, switching off a grouped
// toggle is ignored unless optionCanBeNone is set: with group 3 and the toggle on, a click asks
// for false and the toggle stays on. Set has no such check.
void UIToggle::set_value(bool value) {
    if (!mStarted)
        startsActive = value;
    else if (group == 0 || value || optionCanBeNone)
        Set(value);
}

void UIToggle::OnEnable() { GetList()->Add(this); }
// A disabled toggle leaves the list, so neither GetActiveToggle nor the group switching in Set
// sees it.
void UIToggle::OnDisable() { GetList()->Remove(this); }

void UIToggle::Start() {
    // Folds the older serialized flag into startsActive and clears it, so it cannot override a
    // later choice.
    if (startsChecked) {
        startsChecked = false;
        startsActive = true;
    }
    if (MorvaEngine::Application::get_isPlaying()) {
        // Set returns early when the state is unchanged, so the opposite is stored first. With
        // startsActive true, mIsActive becomes false and Set(true) runs in full, applying the
        // visuals and announcing the starting state.
        mIsActive = !startsActive;
        // Must come before Set, which would otherwise only record the state and return.
        mStarted = true;
        // The starting state appears at once instead of fading in; the previous instantTween
        // returns when the scope ends.
        ToggleFlagScope instant(instantTween, true);
        Set(startsActive);
        return;
    }
    // Outside play mode, the older references fill the newer fields where those are empty.
    if (!activeSprite) activeSprite = checkSprite.Get();
    if (!activeAnimation) activeAnimation = checkAnimation.Get();
    // Set prefers valid onChange entries over the message receiver, so the older receiver settings
    // are cleared once such entries exist.
    if (EventDelegate::IsValid(onChange)) {
        eventReceiver = nullptr;
        functionName = nullptr;
    }
}

void UIToggle::OnClick() {
    if (get_enabled()) set_value(!get_value());
}

void UIToggle::Set(bool state) {
    // The validator is asked first, so a refusal leaves state, group and visuals untouched. Group
    // members switched off below pass through their own validators too.
    if (validator != nullptr && !validator->Invoke(state)) return;
    // Before Start there is no group handling and no callback, just the stored state and the
    // matching alpha.
    if (!mStarted) {
        mIsActive = state;
        startsActive = state;
        if (activeSprite) activeSprite->set_alpha(state ? 1.0f : 0.0f);
        return;
    }
    // Stops repeated callbacks for the same state, and makes revisiting group members that are
    // already off cheap.
    if (mIsActive == state) return;

    // Group 0 means ungrouped. The others are switched off before mIsActive changes here, so their
    // callbacks still see this toggle as off.
    if (group != 0 && state) {
        BetterList<UIToggle*>* all = GetList();
        int32_t noted = all->size;
        for (int32_t i = 0; i < all->size;) {
            UIToggle* other = (*all)[i];
            // Calls Set directly because set_value would refuse to switch off a grouped toggle
            // without optionCanBeNone.
            if (other != this && other->group == group) other->Set(false);
            // Callbacks may enable or disable toggles and so change the list during the walk. If
            // the size drops from 5 to 4 at index 2, a later entry may have moved into a visited
            // position, so the walk starts again from 0.
            if (all->size != noted) {
                noted = all->size;
                i = 0;
            } else {
                ++i;
            }
        }
    }

    mIsActive = state;
    if (activeSprite) {
        // The fade is used only when the object is active in the hierarchy and instantTween is
        // off; otherwise the final alpha is written directly.
        if (instantTween || !get_gameObject()->get_activeInHierarchy())
            activeSprite->set_alpha(state ? 1.0f : 0.0f);
        else
            TweenAlpha::Begin(activeSprite->get_gameObject(), 0.15f, state ? 1.0f : 0.0f);
    }

    // Only the outermost change is announced. If toggle A's callback switches B on, B's state and
    // visuals change, but B's callbacks do not run and current stays A for the rest of A's
    // callbacks.
    if (current.Get() == nullptr) {
        UIToggle* before = current.Get();
        current = this;
        struct Restore {
            UIToggle* before;
            // Resets current even if a callback throws; a leftover value would silence the
            // announcements of later changes.
            ~Restore() { current = before; }
        } restore{before};
        // The message to eventReceiver is a fallback, sent only when onChange has nothing valid to
        // run.
        if (EventDelegate::IsValid(onChange)) {
            EventDelegate::Execute(onChange);
        } else if (eventReceiver && !System::String::IsNullOrEmpty(functionName)) {
            // The new state travels as a boxed bool, and a receiver without a matching method is
            // not treated as an error.
            eventReceiver->SendMessage(functionName, managed::Box(mIsActive),
                                       MorvaEngine::SendMessageOptions::DontRequireReceiver);
        }
    }

    // Sits outside the check on current, so the animation also plays for a change that is not
    // announced.
    if (activeAnimation) {
        ActiveAnimation* driver = ActiveAnimation::Play(
            activeAnimation.Get(), nullptr,
            state ? AnimationOrTween::Direction::Forward : AnimationOrTween::Direction::Reverse,
            AnimationOrTween::EnableCondition::IgnoreDisabledState, AnimationOrTween::DisableCondition::DoNotDisable);
        // Play may return null. When no gradual change is wanted, or the object is inactive, the
        // animation is finished at once.
        if (driver != nullptr && (instantTween || !LiroTools::GetActive(get_gameObject()))) driver->Finish();
    }
}

// --- UIToggledComponents ---

UIToggledComponents::UIToggledComponents()
    : activate(managed::New<managed::List<ToggleBehaviour*>>()),
      deactivate(managed::New<managed::List<ToggleBehaviour*>>()) {}

// The target is moved before subscribing, so the lists are complete when the first callback
// arrives. Subscribing in Awake comes ahead of the toggle's Start, which announces the starting
// state.
void UIToggledComponents::Awake() {
    UpgradeToggledTarget(target, inverse, activate, deactivate);
    ListenToToggle(this, managed::NewDelegate<EventDelegate::Callback>(this, &UIToggledComponents::Toggle));
}

// Meant to run as an onChange callback: it reads the state from UIToggle::current, which is set
// only during an announcement.
void UIToggledComponents::Toggle() {
    if (!get_enabled()) return;
    bool on = UIToggle::current->get_value();
    for (int32_t i = 0; i < activate->Count(); ++i) (*activate)[i]->set_enabled(on);
    // Entries here get the opposite state, so the two lists swap with each change.
    for (int32_t i = 0; i < deactivate->Count(); ++i) (*deactivate)[i]->set_enabled(!on);
}

// --- UIToggledObjects ---

UIToggledObjects::UIToggledObjects()
    : activate(managed::New<managed::List<ToggleGO*>>()), deactivate(managed::New<managed::List<ToggleGO*>>()) {}

// Follows the same order as UIToggledComponents::Awake: fill the lists, then listen.
void UIToggledObjects::Awake() {
    UpgradeToggledTarget(target, inverse, activate, deactivate);
    ListenToToggle(this, managed::NewDelegate<EventDelegate::Callback>(this, &UIToggledObjects::Toggle));
}

// Needs UIToggle::current to be set, so it too belongs inside an announcement. While this
// component is disabled the lists are left as they are.
void UIToggledObjects::Toggle() {
    bool on = UIToggle::current->get_value();
    if (!get_enabled()) return;
    for (int32_t i = 0; i < activate->Count(); ++i) Set((*activate)[i], on);
    for (int32_t i = 0; i < deactivate->Count(); ++i) Set((*deactivate)[i], !on);
}

void UIToggledObjects::Set(ToggleGO* go, bool state) {
    // Destroyed or empty entries are skipped, so one lost object does not stop the rest of the
    // list.
    if (managed::IsAlive(go)) LiroTools::SetActive(go, state);
}

// --- UISavedOption ---

System::String* UISavedOption::get_key() {
    // An explicit keyName wins. Otherwise an object named Music uses the key "Liro State: Music",
    // and objects with equal names share one entry.
    if (!System::String::IsNullOrEmpty(keyName)) return keyName;
    return System::String::Concat(MORVA_LITERAL("Liro State: "), get_name());
}

// Fills the references that decide between the branches of OnEnable and OnDisable. If all three
// are empty, the component works on its child toggles.
void UISavedOption::Awake() {
    mList = GetComponent<UIPopupList>();
    mCheck = GetComponent<UIToggle>();
    mSlider = GetComponent<UIProgressBar>();
}

// Subscribes to the control's change event, then restores the stored value. Child toggles get no
// subscription; their choice is written in OnDisable.
void UISavedOption::OnEnable() {
    if (mList) {
        EventDelegate::Add(mList->onChange,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UISavedOption::SaveSelection));
        System::String* stored = MorvaEngine::PlayerPrefs::GetString(get_key());
        // An empty result counts as nothing saved and leaves the list's own selection in place.
        if (!System::String::IsNullOrEmpty(stored)) mList->set_value(stored);
    } else if (mCheck) {
        EventDelegate::Add(mCheck->onChange,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UISavedOption::SaveState));
        // With no saved entry the toggle keeps its configured start. If the toggle has not started
        // yet, set_value stores the restored state in startsActive and Start applies it later.
        int32_t fallback = mCheck->startsActive ? 1 : 0;
        mCheck->set_value(MorvaEngine::PlayerPrefs::GetInt(get_key(), fallback) != 0);
    } else if (mSlider) {
        EventDelegate::Add(mSlider->onChange,
                           managed::NewDelegate<EventDelegate::Callback>(this, &UISavedOption::SaveProgress));
        // The bar's current value is the fallback, so it does not move when nothing is stored.
        mSlider->set_value(MorvaEngine::PlayerPrefs::GetFloat(get_key(), mSlider->get_value()));
    } else {
        System::String* stored = MorvaEngine::PlayerPrefs::GetString(get_key());
        // Passing true includes toggles on inactive objects.
        auto* toggles = GetComponentsInChildren<UIToggle>(true);
        for (int32_t i = 0; i < toggles->Length(); ++i) {
            UIToggle* t = toggles->Get()[i];
            // The stored string is the name of the chosen toggle's object, so renaming that object
            // breaks the link to an earlier saved choice.
            t->set_value(System::String::Equals(t->get_gameObject()->get_name(), stored));
        }
    }
}

void UISavedOption::OnDisable() {
    if (mCheck) {
        // Builds a new delegate for the same object and method as in OnEnable; removal relies on
        // the two comparing equal.
        EventDelegate::Remove(mCheck->onChange,
                              managed::NewDelegate<EventDelegate::Callback>(this, &UISavedOption::SaveState));
    } else if (mList) {
        EventDelegate::Remove(mList->onChange,
                              managed::NewDelegate<EventDelegate::Callback>(this, &UISavedOption::SaveSelection));
    } else if (mSlider) {
        EventDelegate::Remove(mSlider->onChange,
                              managed::NewDelegate<EventDelegate::Callback>(this, &UISavedOption::SaveProgress));
    } else {
        auto* toggles = GetComponentsInChildren<UIToggle>(true);
        for (int32_t i = 0; i < toggles->Length(); ++i) {
            UIToggle* t = toggles->Get()[i];
            // Saves the first child toggle that is on and stops. If none is on, nothing is written
            // and the earlier entry remains.
            if (t->get_value()) {
                MorvaEngine::PlayerPrefs::SetString(get_key(), t->get_gameObject()->get_name());
                return;
            }
        }
    }
}

// Like the other two save methods, reads the sender's static current, so it has to be called from
// that control's change callback.
void UISavedOption::SaveSelection() {
    MorvaEngine::PlayerPrefs::SetString(get_key(), UIPopupList::current->get_value());
}

// Stored as 1 or 0, which OnEnable turns back into a bool by comparing with 0.
void UISavedOption::SaveState() { MorvaEngine::PlayerPrefs::SetInt(get_key(), UIToggle::current->get_value() ? 1 : 0); }

void UISavedOption::SaveProgress() {
    MorvaEngine::PlayerPrefs::SetFloat(get_key(), UIProgressBar::current->get_value());
}

// Left empty because the delegate type has no members of its own to register.
MORVA_BIND(UIToggleValidate) {}

MORVA_BIND(UIToggle) {
    using namespace managed;
    // Combined flags for runtime state: private and kept out of serialization, so mIsActive and
    // mStarted begin from their defaults.
    constexpr uint32_t kHidden = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(list);
    MORVA_STATIC_FIELD(current);
    MORVA_FIELD(group);
    MORVA_FIELD(activeSprite);
    MORVA_FIELD(activeAnimation);
    MORVA_FIELD(startsActive);
    MORVA_FIELD(instantTween);
    MORVA_FIELD(optionCanBeNone);
    MORVA_FIELD(onChange);
    MORVA_FIELD(validator);
    // These private fields stay serialized so that older data still loads; Start then carries the
    // values over or clears them.
    MORVA_FIELD(checkSprite, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(checkAnimation, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(eventReceiver, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(functionName, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(startsChecked, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mIsActive, kHidden);
    MORVA_FIELD(mStarted, kHidden);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(isChecked);
    MORVA_METHOD(GetActiveToggle).Params("group");
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(OnDisable, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnClick, MethodAttr::Private);
    MORVA_METHOD(Set).Params("state");
}

MORVA_BIND(UIToggledComponents) {
    using namespace managed;
    MORVA_FIELD(activate);
    MORVA_FIELD(deactivate);
    // The single target and its inverse flag are kept serialized for Awake to move into the lists.
    MORVA_FIELD(target, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(inverse, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Toggle);
}

MORVA_BIND(UIToggledObjects) {
    using namespace managed;
    MORVA_FIELD(activate);
    MORVA_FIELD(deactivate);
    MORVA_FIELD(target, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(inverse, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Toggle);
    MORVA_METHOD(Set).Params("go, state");
}

MORVA_BIND(UISavedOption) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_FIELD(keyName);
    MORVA_FIELD(mList, kHidden);
    MORVA_FIELD(mCheck, kHidden);
    MORVA_FIELD(mSlider, kHidden);
    // Registered as a getter alone, since the key is computed from keyName or the object name.
    MORVA_GETTER(key);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(OnDisable, MethodAttr::Private);
    MORVA_METHOD(SaveSelection);
    MORVA_METHOD(SaveState);
    MORVA_METHOD(SaveProgress);
}
