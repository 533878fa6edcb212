#pragma once
// MorvaEngine.EventSystems.IEventSystemHandler and BaseEventData: what the event dispatcher's
// generic half needs of the canvas UI's event types.
//
// Handler interfaces are C++ mixins deriving from IEventSystemHandler (a component class derives
// from its behaviour base and from each handler interface it implements, and names the interfaces
// at registration with .Interface<IPointerClickHandler>()); the dispatcher converts components
// to them with dynamic_cast.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace MorvaEngine {
class GameObject;
}

namespace MorvaEngine::EventSystems {

class EventSystem;
class BaseInputModule;

class IEventSystemHandler {
    MORVA_INTERFACE("MorvaEngine.EventSystems", IEventSystemHandler)
  protected:
    ~IEventSystemHandler() = default;
};

// The base of all event data passed to handlers: the used mark, and the event system it belongs to
// (its selection and current input module).
class BaseEventData : public System::Object {
    MORVA_CLASS("MorvaEngine.EventSystems", BaseEventData, System::Object)
  public:
    BaseEventData() = default;
    explicit BaseEventData(EventSystem* eventSystem) : m_EventSystem(eventSystem) {}
    void Reset() { m_Used = false; }
    void Use() { m_Used = true; }
    bool get_used() const { return m_Used; }
    // Defined with the event system (eventsystems/EventSystem.cpp).
    BaseInputModule* get_currentInputModule();
    MorvaEngine::GameObject* get_selectedObject();
    void set_selectedObject(MorvaEngine::GameObject* value);

    // Not a registered field: the event system's class is registered after this one.
    EventSystem* m_EventSystem = nullptr;
    bool m_Used = false;
};

void RegisterEventSystemHandlerClasses();

}  // namespace MorvaEngine::EventSystems
