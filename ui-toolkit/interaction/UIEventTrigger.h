#pragma once
// UIEventTrigger runs a callback list per UI camera event, so a screen wires behaviour in data; one list
// runs at a time across all triggers. UIForwardEvents re-sends chosen events, unchanged, to another object.
// Both act while disabled: they only relay what the camera delivers.

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
}
class EventDelegate;

class UIEventTrigger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIEventTrigger, MorvaEngine::MonoBehaviour)
  public:
    using DelegateList = managed::List<EventDelegate*>;

    // The trigger whose callbacks are running.
    static managed::StaticRoot<UIEventTrigger> current;

    UIEventTrigger();

    void OnHover(bool isOver);
    void OnPress(bool pressed);
    void OnSelect(bool selected);
    void OnClick();
    void OnDoubleClick();
    void OnDragStart();
    void OnDragEnd();
    void OnDragOver(MorvaEngine::GameObject* go);
    void OnDragOut(MorvaEngine::GameObject* go);
    void OnDrag(MorvaEngine::Vector2 delta);

    DelegateList* onHoverOver = nullptr;
    DelegateList* onHoverOut = nullptr;
    DelegateList* onPress = nullptr;
    DelegateList* onRelease = nullptr;
    DelegateList* onSelect = nullptr;
    DelegateList* onDeselect = nullptr;
    DelegateList* onClick = nullptr;
    DelegateList* onDoubleClick = nullptr;
    DelegateList* onDragStart = nullptr;
    DelegateList* onDragEnd = nullptr;
    DelegateList* onDragOver = nullptr;
    DelegateList* onDragOut = nullptr;
    DelegateList* onDrag = nullptr;

  private:
    void Run(DelegateList* list);
};

class UIForwardEvents : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIForwardEvents, MorvaEngine::MonoBehaviour)
  public:
    void OnHover(bool isOver);
    void OnPress(bool pressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool selected);
    void OnDrag(MorvaEngine::Vector2 delta);
    void OnDrop(MorvaEngine::GameObject* go);
    void OnSubmit();
    void OnScroll(float delta);

    managed::Ref<MorvaEngine::GameObject> target;
    bool onHover = false;
    bool onPress = false;
    bool onClick = false;
    bool onDoubleClick = false;
    bool onSelect = false;
    bool onDrag = false;
    bool onDrop = false;
    bool onSubmit = false;
    bool onScroll = false;

  private:
    void Forward(bool wanted, System::String* message, System::Object* arg);
};
