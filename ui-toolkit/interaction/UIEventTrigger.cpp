/*
 * Relays UI camera events in two ways. UIEventTrigger's handlers pick a callback list and pass it
 * to Run, which executes it while the static current names the trigger; UIForwardEvents' handlers
 * pass a flag, a message name and an argument to Forward, which sends them on to target. All
 * triggers share current, which is both information for callbacks and the guard against nested
 * runs. The bindings at the end register the fields and handlers by name.
 */
#include "ui-toolkit/interaction/UIEventTrigger.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/anim/EventDelegate.h"

// Null whenever no list is running; Run sets and clears it.
managed::StaticRoot<UIEventTrigger> UIEventTrigger::current{managed::StaticImage::Game};

namespace {
UIEventTrigger::DelegateList* NewTriggerList() { return managed::New<UIEventTrigger::DelegateList>(); }
}  // namespace

// Every event gets its own empty list up front, so a trigger with nothing wired still hands Run a
// real list.
UIEventTrigger::UIEventTrigger()
    : onHoverOver(NewTriggerList()),
      onHoverOut(NewTriggerList()),
      onPress(NewTriggerList()),
      onRelease(NewTriggerList()),
      onSelect(NewTriggerList()),
      onDeselect(NewTriggerList()),
      onClick(NewTriggerList()),
      onDoubleClick(NewTriggerList()),
      onDragStart(NewTriggerList()),
      onDragEnd(NewTriggerList()),
      onDragOver(NewTriggerList()),
      onDragOut(NewTriggerList()),
      onDrag(NewTriggerList()) {}

// An event raised from inside a running list (by this trigger or another) is dropped, so callbacks
// cannot recurse through the triggers they poke.
void UIEventTrigger::Run(DelegateList* list) {
    // The nested event is lost, not queued: if an onPress callback sends a click to another
    // trigger, that trigger's onClick list does not run.
    if (current.Get() != nullptr) return;
    // Set before Execute so callbacks can read which trigger fired, and cleared after it, because
    // a leftover value would make every later event on all triggers return early.
    current = this;
    EventDelegate::Execute(list);
    current = nullptr;
}

void UIEventTrigger::OnHover(bool isOver) { Run(isOver ? onHoverOver : onHoverOut); }
void UIEventTrigger::OnPress(bool pressed) { Run(pressed ? onPress : onRelease); }
void UIEventTrigger::OnSelect(bool selected) { Run(selected ? onSelect : onDeselect); }
void UIEventTrigger::OnClick() { Run(onClick); }
void UIEventTrigger::OnDoubleClick() { Run(onDoubleClick); }
void UIEventTrigger::OnDragStart() { Run(onDragStart); }
void UIEventTrigger::OnDragEnd() { Run(onDragEnd); }
// The other object is not passed on, nor is the delta in OnDrag; the lists run without event data.
void UIEventTrigger::OnDragOver(MorvaEngine::GameObject*) { Run(onDragOver); }
void UIEventTrigger::OnDragOut(MorvaEngine::GameObject*) { Run(onDragOut); }
void UIEventTrigger::OnDrag(MorvaEngine::Vector2) { Run(onDrag); }

void UIForwardEvents::Forward(bool wanted, System::String* message, System::Object* arg) {
    // The handler's flag is tested here, after its caller has already boxed the argument, so a
    // switched-off event still does that work.
    if (!wanted || !target) return;
    // With DontRequireReceiver, a target that has no method of this name is not an error.
    target->SendMessage(message, arg, MorvaEngine::SendMessageOptions::DontRequireReceiver);
}

void UIForwardEvents::OnHover(bool isOver) { Forward(onHover, MORVA_LITERAL("OnHover"), managed::Box(isOver)); }
void UIForwardEvents::OnPress(bool pressed) { Forward(onPress, MORVA_LITERAL("OnPress"), managed::Box(pressed)); }
// Events without data send a null argument.
void UIForwardEvents::OnClick() { Forward(onClick, MORVA_LITERAL("OnClick"), nullptr); }
void UIForwardEvents::OnDoubleClick() { Forward(onDoubleClick, MORVA_LITERAL("OnDoubleClick"), nullptr); }
void UIForwardEvents::OnSelect(bool selected) { Forward(onSelect, MORVA_LITERAL("OnSelect"), managed::Box(selected)); }
void UIForwardEvents::OnDrag(MorvaEngine::Vector2 delta) {
    Forward(onDrag, MORVA_LITERAL("OnDrag"), managed::Box(delta));
}
// A GameObject is already a managed object, so it goes through without boxing.
void UIForwardEvents::OnDrop(MorvaEngine::GameObject* go) { Forward(onDrop, MORVA_LITERAL("OnDrop"), go); }
void UIForwardEvents::OnSubmit() { Forward(onSubmit, MORVA_LITERAL("OnSubmit"), nullptr); }
void UIForwardEvents::OnScroll(float delta) { Forward(onScroll, MORVA_LITERAL("OnScroll"), managed::Box(delta)); }

MORVA_BIND(UIEventTrigger) {
    using namespace managed;
    // The handlers are public in C++ but registered as private.
    constexpr uint32_t kHandler = MethodAttr::Private;
    MORVA_STATIC_FIELD(current);
    MORVA_FIELD(onHoverOver);
    MORVA_FIELD(onHoverOut);
    MORVA_FIELD(onPress);
    MORVA_FIELD(onRelease);
    MORVA_FIELD(onSelect);
    MORVA_FIELD(onDeselect);
    MORVA_FIELD(onClick);
    MORVA_FIELD(onDoubleClick);
    MORVA_FIELD(onDragStart);
    MORVA_FIELD(onDragEnd);
    MORVA_FIELD(onDragOver);
    MORVA_FIELD(onDragOut);
    MORVA_FIELD(onDrag);
    MORVA_METHOD(OnHover, kHandler).Params("isOver");
    MORVA_METHOD(OnPress, kHandler).Params("pressed");
    MORVA_METHOD(OnSelect, kHandler).Params("selected");
    MORVA_METHOD(OnClick, kHandler);
    MORVA_METHOD(OnDoubleClick, kHandler);
    MORVA_METHOD(OnDragStart, kHandler);
    MORVA_METHOD(OnDragEnd, kHandler);
    MORVA_METHOD(OnDragOver, kHandler).Params("go");
    MORVA_METHOD(OnDragOut, kHandler).Params("go");
    MORVA_METHOD(OnDrag, kHandler).Params("delta");
}

MORVA_BIND(UIForwardEvents) {
    using namespace managed;
    constexpr uint32_t kHandler = MethodAttr::Private;
    // The flags and the handlers differ only in the case of the first letter: onPress is the
    // switch, OnPress the method.
    MORVA_FIELD(target);
    MORVA_FIELD(onHover);
    MORVA_FIELD(onPress);
    MORVA_FIELD(onClick);
    MORVA_FIELD(onDoubleClick);
    MORVA_FIELD(onSelect);
    MORVA_FIELD(onDrag);
    MORVA_FIELD(onDrop);
    MORVA_FIELD(onSubmit);
    MORVA_FIELD(onScroll);
    MORVA_METHOD(OnHover, kHandler).Params("isOver");
    MORVA_METHOD(OnPress, kHandler).Params("pressed");
    MORVA_METHOD(OnClick, kHandler);
    MORVA_METHOD(OnDoubleClick, kHandler);
    MORVA_METHOD(OnSelect, kHandler).Params("selected");
    MORVA_METHOD(OnDrag, kHandler).Params("delta");
    MORVA_METHOD(OnDrop, kHandler).Params("go");
    MORVA_METHOD(OnSubmit, kHandler);
    MORVA_METHOD(OnScroll, kHandler).Params("delta");
}
