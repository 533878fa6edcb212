#pragma once
// Check boxes and radio groups. UIToggle keeps an on/off state shown by an active-state widget's alpha
// (and optionally a legacy animation), switches the other members of its group off, and announces each
// change once, with itself as current, unless another toggle's change is being announced.
// UIToggledComponents and UIToggledObjects switch components or objects with the toggle on their object.
// UISavedOption keeps a popup list's, a toggle's, a bar's or a set of child toggles' state in the player
// preferences.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace MorvaEngine {
class Animation;
class GameObject;
}  // namespace MorvaEngine
template <class T>
class BetterList;
class EventDelegate;
class UIPopupList;
class UIProgressBar;
class UISprite;
class UIWidget;

// UIToggle/Validate: true lets the requested state through.
class UIToggleValidate : public managed::DelegateOf<bool(bool)> {
    MORVA_CLASS_NAMED("", UIToggleValidate, "UIToggle/Validate", System::MulticastDelegate)
};

class UIToggle : public UIWidgetContainer {
    MORVA_CLASS("", UIToggle, UIWidgetContainer)
  public:
    using Validate = UIToggleValidate;

    // Every enabled toggle, in the order they were enabled.
    static managed::StaticRoot<BetterList<UIToggle*>> list;
    // The toggle whose change is being announced.
    static managed::StaticRoot<UIToggle> current;
    static BetterList<UIToggle*>* GetList();
    // The first live, enabled toggle of the group that is on.
    static UIToggle* GetActiveToggle(int32_t group);

    UIToggle();

    bool get_value() const { return mStarted ? mIsActive : startsActive; }
    void set_value(bool value);
    bool get_isChecked() const { return get_value(); }
    void set_isChecked(bool value) { set_value(value); }

    void OnEnable();
    void OnDisable();
    void Start();
    void OnClick();
    void Set(bool state);

    int32_t group = 0;
    managed::Ref<UIWidget> activeSprite;
    managed::Ref<MorvaEngine::Animation> activeAnimation;
    bool startsActive = false;
    bool instantTween = false;
    bool optionCanBeNone = false;
    managed::List<EventDelegate*>* onChange = nullptr;
    Validate* validator = nullptr;

  private:
    managed::Ref<UISprite> checkSprite;
    managed::Ref<MorvaEngine::Animation> checkAnimation;
    managed::Ref<MorvaEngine::GameObject> eventReceiver;
    System::String* functionName = nullptr;
    bool startsChecked = false;
    bool mIsActive = true;
    bool mStarted = false;
};

class UIToggledComponents : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIToggledComponents, MorvaEngine::MonoBehaviour)
  public:
    UIToggledComponents();
    void Awake();
    void Toggle();

    managed::List<MorvaEngine::MonoBehaviour*>* activate = nullptr;
    managed::List<MorvaEngine::MonoBehaviour*>* deactivate = nullptr;

  private:
    managed::Ref<MorvaEngine::MonoBehaviour> target;
    bool inverse = false;
};

class UIToggledObjects : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIToggledObjects, MorvaEngine::MonoBehaviour)
  public:
    UIToggledObjects();
    void Awake();
    void Toggle();
    static void Set(MorvaEngine::GameObject* go, bool state);

    managed::List<MorvaEngine::GameObject*>* activate = nullptr;
    managed::List<MorvaEngine::GameObject*>* deactivate = nullptr;

  private:
    managed::Ref<MorvaEngine::GameObject> target;
    bool inverse = false;
};

class UISavedOption : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UISavedOption, MorvaEngine::MonoBehaviour)
  public:
    System::String* get_key();
    void Awake();
    void OnEnable();
    void OnDisable();
    void SaveSelection();
    void SaveState();
    void SaveProgress();

    System::String* keyName = nullptr;

  private:
    managed::Ref<UIPopupList> mList;
    managed::Ref<UIToggle> mCheck;
    managed::Ref<UIProgressBar> mSlider;
};
