// Event: the managed event owns a native input event (Init/Cleanup); the master event's record is made
// the GUI state's current event, and PopEvent reads the engine's input event queue.
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/gui/GUIEvent.h"

namespace MorvaEngine {
namespace {
// The common gate for the accessors below: a null event and an event without a record raise the
// same exception. The reference is to the record itself, not a copy, so writes through it change
// the event, and it must not be kept past Event_Cleanup.
InputEvent& EventRecordOf(Event* self) {
    if (self == nullptr || self->m_Ptr == 0) RaiseNullException("GetRef");
    return *reinterpret_cast<InputEvent*>(self->m_Ptr);
}

// The record is made with plain new, and Event_Cleanup releases it with plain delete; the two have
// to be changed together.
void Event_Init(Event* self) { RaiseNullExceptionIfNull(self)->m_Ptr = reinterpret_cast<intptr_t>(new InputEvent()); }
// A null event or one without a record is ignored here instead of raising, so cleaning up an event
// that never got its record is harmless.
void Event_Cleanup(Event* self) {
    if (self != nullptr && self->m_Ptr != 0) delete reinterpret_cast<InputEvent*>(self->m_Ptr);
}
// The type as stored in the record. Event_get_type instead lets the GUI state filter it, so the
// two can differ for the same event.
int32_t Event_get_rawType(Event* self) { return EventRecordOf(self).type; }
int32_t Event_get_type(Event* self) {
    const InputEvent& record = EventRecordOf(self);
    return GetGUIState().GetFilteredEventType(record);
}
// Asks about one control: the GUI state decides what the event's type is for that ID, and the
// record's own type is not returned directly.
int32_t Event_GetTypeForControl(Event* self, int32_t controlID) {
    const InputEvent& record = EventRecordOf(self);
    return GetGUIState().GetEventTypeForControl(record, controlID);
}
// The record is resolved before the result is written, so a raised exception leaves the caller's
// vector as it was. The result pointer itself is not checked and must be valid.
void Event_Internal_GetMousePosition(Event* self, Vector2* result) {
    const InputEvent& record = EventRecordOf(self);
    *result = Vector2{record.mousePosition.x, record.mousePosition.y};
}
void Event_Internal_GetMouseDelta(Event* self, Vector2* result) {
    const InputEvent& record = EventRecordOf(self);
    *result = Vector2{record.delta.x, record.delta.y};
}
int32_t Event_get_modifiers(Event* self) { return EventRecordOf(self).modifiers; }
uint16_t Event_get_character(Event* self) { return EventRecordOf(self).character; }
int32_t Event_get_keyCode(Event* self) { return EventRecordOf(self).keyCode; }
// A record without a command name gives an empty managed string, so scripts can compare the name
// without a null test.
System::String* Event_get_commandName(Event* self) {
    const char* name = EventRecordOf(self).GetCommandName();
    return System::String::New(name != nullptr ? name : "");
}
// Takes the record's address and not the managed event, so EventRecordOf is not involved: zero
// does not raise but passes a null event to the GUI state.
void Event_Internal_SetNativeEvent(intptr_t ptr) { GetGUIState().SetCurrentEvent(reinterpret_cast<InputEvent*>(ptr)); }
// Only the type is overwritten; position, modifiers and key stay readable. Event_get_rawType
// returns kUsed from here on.
void Event_Use(Event* self) { EventRecordOf(self).type = InputEvent::kUsed; }
// The caller supplies an event that already went through Event_Init, and the popped data goes into
// its record. That is checked before the queue, so a null event raises even when nothing is
// waiting.
int32_t Event_PopEvent(Event* outEvent) {
    InputEvent& record = EventRecordOf(outEvent);
    InputEventQueue* queue = GetInputEventQueuePtr();
    // A missing queue and a queue with nothing to pop both answer 0, so a script's polling loop
    // ends in either case.
    return queue != nullptr && queue->PopFront(record) ? 1 : 0;
}
}  // namespace

void RegisterEventBindings() {
    RegisterICall<ICall::Event_Init>(&Event_Init);
    RegisterICall<ICall::Event_Cleanup>(&Event_Cleanup);
    RegisterICall<ICall::Event_get_rawType>(&Event_get_rawType);
    RegisterICall<ICall::Event_get_type>(&Event_get_type);
    RegisterICall<ICall::Event_GetTypeForControl>(&Event_GetTypeForControl);
    RegisterICall<ICall::Event_Internal_GetMousePosition>(&Event_Internal_GetMousePosition);
    RegisterICall<ICall::Event_Internal_GetMouseDelta>(&Event_Internal_GetMouseDelta);
    RegisterICall<ICall::Event_get_modifiers>(&Event_get_modifiers);
    RegisterICall<ICall::Event_get_character>(&Event_get_character);
    RegisterICall<ICall::Event_get_keyCode>(&Event_get_keyCode);
    RegisterICall<ICall::Event_get_commandName>(&Event_get_commandName);
    RegisterICall<ICall::Event_Internal_SetNativeEvent>(&Event_Internal_SetNativeEvent);
    RegisterICall<ICall::Event_Use>(&Event_Use);
    RegisterICall<ICall::Event_PopEvent>(&Event_PopEvent);
}

}  // namespace MorvaEngine
