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

namespace MorvaEngine::EventSystems {

class IEventSystemHandler {
    MORVA_INTERFACE("MorvaEngine.EventSystems", IEventSystemHandler)
  protected:
    ~IEventSystemHandler() = default;
};

// The base of all event data passed to handlers. The canvas UI's event system adds the members
// that reach the event system (selection, input module).
class BaseEventData : public System::Object {
    MORVA_CLASS("MorvaEngine.EventSystems", BaseEventData, System::Object)
  public:
    void Reset() { m_Used = false; }
    void Use() { m_Used = true; }
    bool get_used() const { return m_Used; }

    bool m_Used = false;
};

void RegisterEventSystemHandlerClasses();

}  // namespace MorvaEngine::EventSystems
