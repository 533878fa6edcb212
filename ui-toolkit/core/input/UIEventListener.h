#pragma once
// UIEventListener: hands the UI events that reach its game object by name to installed callbacks, so a
// screen reacts to a click or drag on any widget without a component of its own there. Every callback
// gets the listener's game object first.

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
}

class UIEventListenerVoidDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*)> {
    MORVA_CLASS_NAMED("", UIEventListenerVoidDelegate, "UIEventListener/VoidDelegate", System::MulticastDelegate)
};
class UIEventListenerBoolDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*, bool)> {
    MORVA_CLASS_NAMED("", UIEventListenerBoolDelegate, "UIEventListener/BoolDelegate", System::MulticastDelegate)
};
class UIEventListenerFloatDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*, float)> {
    MORVA_CLASS_NAMED("", UIEventListenerFloatDelegate, "UIEventListener/FloatDelegate", System::MulticastDelegate)
};
class UIEventListenerVectorDelegate : public managed::DelegateOf<void(MorvaEngine::GameObject*, MorvaEngine::Vector2)> {
    MORVA_CLASS_NAMED("", UIEventListenerVectorDelegate, "UIEventListener/VectorDelegate", System::MulticastDelegate)
};
class UIEventListenerObjectDelegate
    : public managed::DelegateOf<void(MorvaEngine::GameObject*, MorvaEngine::GameObject*)> {
    MORVA_CLASS_NAMED("", UIEventListenerObjectDelegate, "UIEventListener/ObjectDelegate", System::MulticastDelegate)
};
class UIEventListenerKeyCodeDelegate
    : public managed::DelegateOf<void(MorvaEngine::GameObject*, MorvaEngine::KeyCode)> {
    MORVA_CLASS_NAMED("", UIEventListenerKeyCodeDelegate, "UIEventListener/KeyCodeDelegate", System::MulticastDelegate)
};

class UIEventListener : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIEventListener, MorvaEngine::MonoBehaviour)
  public:
    using VoidDelegate = UIEventListenerVoidDelegate;
    using BoolDelegate = UIEventListenerBoolDelegate;
    using FloatDelegate = UIEventListenerFloatDelegate;
    using VectorDelegate = UIEventListenerVectorDelegate;
    using ObjectDelegate = UIEventListenerObjectDelegate;
    using KeyCodeDelegate = UIEventListenerKeyCodeDelegate;

    // The object's listener, added when it has none.
    static UIEventListener* Get(MorvaEngine::GameObject* go);

    // Handlers of the named events ("OnClick", ...): each calls its callback when one is installed.
    void OnSubmit();
    void OnClick();
    void OnDoubleClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool selected);
    void OnScroll(float delta);
    void OnDragStart();
    void OnDrag(MorvaEngine::Vector2 delta);
    void OnDragOver();
    void OnDragOut();
    void OnDragEnd();
    void OnDrop(MorvaEngine::GameObject* go);
    void OnKey(MorvaEngine::KeyCode key);
    void OnTooltip(bool show);

    // Free for whoever installs the callbacks; the listener never reads it.
    System::Object* parameter = nullptr;
    VoidDelegate* onSubmit = nullptr;
    VoidDelegate* onClick = nullptr;
    VoidDelegate* onDoubleClick = nullptr;
    BoolDelegate* onHover = nullptr;
    BoolDelegate* onPress = nullptr;
    BoolDelegate* onSelect = nullptr;
    FloatDelegate* onScroll = nullptr;
    VoidDelegate* onDragStart = nullptr;
    VectorDelegate* onDrag = nullptr;
    VoidDelegate* onDragOver = nullptr;
    VoidDelegate* onDragOut = nullptr;
    VoidDelegate* onDragEnd = nullptr;
    ObjectDelegate* onDrop = nullptr;
    KeyCodeDelegate* onKey = nullptr;
    BoolDelegate* onTooltip = nullptr;
};
