/*
 * Lets UI events be wired to callbacks as data instead of code. Each handler override adds the
 * EventTriggerType of its event and passes the data to Execute, which invokes the callback of
 * every entry with that ID. The component implements all the handler interfaces, so its object is
 * a candidate for each event kind whether or not an entry listens for it.
 */
#pragma once
// MorvaEngine.EventSystems.EventTrigger: a component that turns every UI event kind into the
// persistent callbacks of its entries.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

namespace MorvaEngine::EventSystems {

// The ID is a field of a serializable entry, so keep the existing numbers and add new kinds after
// 16; otherwise stored entries could come to mean another event.
enum class EventTriggerType : int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16
};
// A new event kind needs its name here, an enumerator above, the handler interface among the bases
// of EventTrigger and an override that calls Execute.
MORVA_ENUM("MorvaEngine.EventSystems", EventTriggerType, PointerEnter, PointerExit, PointerDown, PointerUp,
           PointerClick, Drag, Drop, Scroll, UpdateSelected, Select, Deselect, Move, InitializePotentialDrag, BeginDrag,
           EndDrag, Submit, Cancel)

class TriggerEvent : public MorvaEngine::Events::MorvaEvent<BaseEventData*> {
    // Registered as a type nested in EventTrigger, which the slash denotes, although the C++ class
    // stands at namespace scope. The same holds for the entry class.
    MORVA_CLASS_NAMED("MorvaEngine.EventSystems", TriggerEvent, "EventTrigger/TriggerEvent",
                      MorvaEngine::Events::MorvaEvent<BaseEventData*>)
};

// Ties one event kind to one callback object; a list may hold several entries for the same kind.
class EventTriggerEntry : public System::Object {
    MORVA_CLASS_NAMED("MorvaEngine.EventSystems", EventTriggerEntry, "EventTrigger/Entry", System::Object)
  public:
    EventTriggerType eventID = EventTriggerType::PointerClick;
    // Created with the entry so that listeners can be added at once. The field is public and can
    // be set to null, which Execute allows for.
    TriggerEvent* callback = managed::New<TriggerEvent>();
};

// Derives from MonoBehaviour and not from UIBehaviour, so it has none of the canvas hooks such as
// OnCanvasGroupChanged.
class EventTrigger : public MorvaEngine::MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IDragHandler,
                     public IDropHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IScrollHandler,
                     public IMoveHandler,
                     public IUpdateSelectedHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IEndDragHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
    MORVA_CLASS("MorvaEngine.EventSystems", EventTrigger, MorvaEngine::MonoBehaviour)
  public:
    // The data reaches the callback as a BaseEventData pointer. A callback that needs more must
    // cast it back to the type of its event: AxisEventData for Move, PointerEventData for pointer,
    // drag, drop and scroll events.
    void OnPointerEnter(PointerEventData* d) override { Execute(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData* d) override { Execute(EventTriggerType::PointerExit, d); }
    void OnDrag(PointerEventData* d) override { Execute(EventTriggerType::Drag, d); }
    void OnDrop(PointerEventData* d) override { Execute(EventTriggerType::Drop, d); }
    void OnPointerDown(PointerEventData* d) override { Execute(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData* d) override { Execute(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData* d) override { Execute(EventTriggerType::PointerClick, d); }
    void OnSelect(BaseEventData* d) override { Execute(EventTriggerType::Select, d); }
    void OnDeselect(BaseEventData* d) override { Execute(EventTriggerType::Deselect, d); }
    void OnScroll(PointerEventData* d) override { Execute(EventTriggerType::Scroll, d); }
    void OnMove(AxisEventData* d) override { Execute(EventTriggerType::Move, d); }
    void OnUpdateSelected(BaseEventData* d) override { Execute(EventTriggerType::UpdateSelected, d); }
    void OnInitializePotentialDrag(PointerEventData* d) override {
        Execute(EventTriggerType::InitializePotentialDrag, d);
    }
    void OnBeginDrag(PointerEventData* d) override { Execute(EventTriggerType::BeginDrag, d); }
    void OnEndDrag(PointerEventData* d) override { Execute(EventTriggerType::EndDrag, d); }
    void OnSubmit(BaseEventData* d) override { Execute(EventTriggerType::Submit, d); }
    void OnCancel(BaseEventData* d) override { Execute(EventTriggerType::Cancel, d); }

    // Every entry of the ID, in list order; nothing without a list.
    void Execute(EventTriggerType id, BaseEventData* eventData);

    // Starts as null, in which case Execute returns at once. Code that adds entries has to create
    // the list first.
    managed::List<EventTriggerEntry*>* delegates = nullptr;
};

}  // namespace MorvaEngine::EventSystems
