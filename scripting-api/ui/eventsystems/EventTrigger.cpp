/*
 * Runs the callbacks of the entries that match an event and registers the trigger classes with the
 * managed side. The handler overrides in the header all end in Execute, which walks the delegates
 * list.
 */
#include "scripting-api/ui/eventsystems/EventTrigger.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/attributes/ScriptAttributes.h"

namespace MorvaEngine::EventSystems {

void EventTrigger::Execute(EventTriggerType id, BaseEventData* eventData) {
    if (delegates == nullptr) return;
    // The count is read again on each pass, so an entry that a callback appends is still reached
    // in the same run.
    for (int32_t i = 0; i < delegates->Count(); ++i) {
        EventTriggerEntry* entry = (*delegates)[i];
        // There is no break after a match, because several entries may share one event kind. An
        // entry whose callback was set to null is passed over.
        if (entry->eventID == id && entry->callback != nullptr) entry->callback->Invoke(eventData);
    }
}

MORVA_BIND(TriggerEvent) {
    using namespace managed;
    // Marked serializable, like the entry class below, because the callbacks are stored as data of
    // the component.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
}

MORVA_BIND(EventTriggerEntry) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(eventID);
    MORVA_FIELD(callback);
}

MORVA_BIND(EventTrigger) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("Event/Event Trigger");
    MORVA_FIELD(delegates);
    MORVA_METHOD(OnPointerEnter, kVirtual);
    MORVA_METHOD(OnPointerExit, kVirtual);
    MORVA_METHOD(OnDrag, kVirtual);
    MORVA_METHOD(OnDrop, kVirtual);
    MORVA_METHOD(OnPointerDown, kVirtual);
    MORVA_METHOD(OnPointerUp, kVirtual);
    MORVA_METHOD(OnPointerClick, kVirtual);
    MORVA_METHOD(OnSelect, kVirtual);
    MORVA_METHOD(OnDeselect, kVirtual);
    MORVA_METHOD(OnScroll, kVirtual);
    MORVA_METHOD(OnMove, kVirtual);
    MORVA_METHOD(OnUpdateSelected, kVirtual);
    MORVA_METHOD(OnInitializePotentialDrag, kVirtual);
    MORVA_METHOD(OnBeginDrag, kVirtual);
    MORVA_METHOD(OnEndDrag, kVirtual);
    MORVA_METHOD(OnSubmit, kVirtual);
    MORVA_METHOD(OnCancel, kVirtual);
}

}  // namespace MorvaEngine::EventSystems
