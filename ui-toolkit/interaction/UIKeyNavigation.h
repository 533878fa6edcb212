#pragma once
// Keyboard and controller support. UIKeyNavigation moves the UI selection with the arrow keys and Tab,
// along explicit links or to the nearest enabled navigation component in the pressed direction;
// UIButtonKeys is its older form whose links name other UIButtonKeys and are upgraded on enable.
// UIKeyBinding makes a key press and click its object, or select it, optionally under a modifier.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
}
template <class T>
class BetterList;

// UIKeyNavigation/Constraint.
enum class UIKeyNavigationConstraint : int32_t { None = 0, Vertical = 1, Horizontal = 2, Explicit = 3 };
MORVA_ENUM_NAMED("", UIKeyNavigationConstraint, "UIKeyNavigation/Constraint", None, Vertical, Horizontal, Explicit)

class UIKeyNavigation : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIKeyNavigation, MorvaEngine::MonoBehaviour)
  public:
    using Constraint = UIKeyNavigationConstraint;
    using GameObject = MorvaEngine::GameObject;
    using Vector3 = MorvaEngine::Vector3;

    // Every enabled navigation component, in the order they were enabled.
    static managed::StaticRoot<BetterList<UIKeyNavigation*>> list;
    static BetterList<UIKeyNavigation*>* GetList();

    virtual void OnEnable();
    virtual void OnDisable();
    virtual void OnKey(MorvaEngine::KeyCode key);
    virtual void OnClick();

    Constraint constraint = Constraint::None;
    managed::Ref<GameObject> onUp;
    managed::Ref<GameObject> onDown;
    managed::Ref<GameObject> onLeft;
    managed::Ref<GameObject> onRight;
    managed::Ref<GameObject> onClick;
    bool startsSelected = false;

  protected:
    GameObject* GetLeft();
    GameObject* GetUp();
    GameObject* GetDown();
    GameObject* Get(Vector3 myDir, bool horizontal);
    static Vector3 GetCenter(GameObject* go);

  private:
    GameObject* GetRight();
};

class UIButtonKeys : public UIKeyNavigation {
    MORVA_CLASS("", UIButtonKeys, UIKeyNavigation)
  public:
    void OnEnable() override;
    void Upgrade();

    managed::Ref<UIButtonKeys> selectOnClick;
    managed::Ref<UIButtonKeys> selectOnUp;
    managed::Ref<UIButtonKeys> selectOnDown;
    managed::Ref<UIButtonKeys> selectOnLeft;
    managed::Ref<UIButtonKeys> selectOnRight;
};

// UIKeyBinding/Action.
enum class UIKeyBindingAction : int32_t { PressAndClick = 0, Select = 1, All = 2 };
MORVA_ENUM_NAMED("", UIKeyBindingAction, "UIKeyBinding/Action", PressAndClick, Select, All)
// UIKeyBinding/Modifier.
enum class UIKeyBindingModifier : int32_t { None = 0, Shift = 1, Control = 2, Alt = 3 };
MORVA_ENUM_NAMED("", UIKeyBindingModifier, "UIKeyBinding/Modifier", None, Shift, Control, Alt)

class UIKeyBinding : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIKeyBinding, MorvaEngine::MonoBehaviour)
  public:
    using Action = UIKeyBindingAction;
    using Modifier = UIKeyBindingModifier;

    virtual void Start();
    virtual void OnSubmit();
    virtual bool IsModifierActive();
    virtual void Update();
    virtual void OnBindingPress(bool pressed);
    virtual void OnBindingClick();

    MorvaEngine::KeyCode keyCode = MorvaEngine::KeyCode::None;
    Modifier modifier = Modifier::None;
    Action action = Action::PressAndClick;

  private:
    bool mIgnoreUp = false;
    bool mIsInput = false;
    bool mPress = false;
};
