#pragma once
// MorvaEngine.EventSystems.ExecuteEvents, its generic half: finding the enabled components of a
// game object (or of its nearest ancestor) that implement a handler interface T and calling a
// handler function on each. Handler failures are logged and the walk goes on.

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/Component.h"
#include "scripting-api/ui/EventSystemHandler.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine

namespace MorvaEngine::EventSystems {

class IPointerEnterHandler;
class IPointerExitHandler;
class IPointerDownHandler;
class IPointerUpHandler;
class IPointerClickHandler;
class IInitializePotentialDragHandler;
class IBeginDragHandler;
class IDragHandler;
class IEndDragHandler;
class IDropHandler;
class IScrollHandler;
class IUpdateSelectedHandler;
class ISelectHandler;
class IDeselectHandler;
class IMoveHandler;
class ISubmitHandler;
class ICancelHandler;

// The handler list holds the components themselves; T is reached from them with InterfaceCast.
using HandlerList = managed::List<MorvaEngine::Component*>;

namespace detail {
HandlerList* GetHandlerList();
void ReleaseHandlerList(HandlerList* list);
// Every component of go (in component order) that passes `accept`, appended to results; nothing for
// a null, destroyed or inactive game object. ArgumentException for null results.
void AppendHandlers(MorvaEngine::GameObject* go, HandlerList* results, bool (*accept)(MorvaEngine::Component*));
// Whether a component implementing the interface may receive events (behaviours: enabled).
bool MaySendToComponent(MorvaEngine::Component* component);
void ReportConversionFailure(managed::Class* expected, System::Object* handler);
void ReportHandlerException(System::Exception* exception);
[[noreturn]] void ThrowNullFunctor();
[[noreturn]] void ThrowInvalidEventData(BaseEventData* data, managed::Class* expected);
managed::List<MorvaEngine::Transform*>* InternalTransformList();
MorvaEngine::GameObject* GameObjectOf(MorvaEngine::Transform* transform);
MorvaEngine::Transform* TransformOf(MorvaEngine::GameObject* go);       // null for null or destroyed
MorvaEngine::Transform* LiveParent(MorvaEngine::Transform* transform);  // null when none or destroyed
managed::Class* EventFunctionDefinition();

template <class T>
T* AsHandler(MorvaEngine::Component* component) {
    return managed::InterfaceCast<T>(component);
}
}  // namespace detail

class ExecuteEvents : public System::Object {
    MORVA_CLASS("MorvaEngine.EventSystems", ExecuteEvents, System::Object)
  public:
    // (handler, eventData) -> nothing; one static function per handler interface in the canvas UI.
    template <class T1>
    class EventFunction : public managed::DelegateOf<void(T1*, BaseEventData*)> {};

    // The per-event functions (eventsystems/EventFunctions.cpp): each calls the handler's operation,
    // converting the event data to the kind that handler takes first.
    static EventFunction<IPointerEnterHandler>* get_pointerEnterHandler();
    static EventFunction<IPointerExitHandler>* get_pointerExitHandler();
    static EventFunction<IPointerDownHandler>* get_pointerDownHandler();
    static EventFunction<IPointerUpHandler>* get_pointerUpHandler();
    static EventFunction<IPointerClickHandler>* get_pointerClickHandler();
    static EventFunction<IInitializePotentialDragHandler>* get_initializePotentialDrag();
    static EventFunction<IBeginDragHandler>* get_beginDragHandler();
    static EventFunction<IDragHandler>* get_dragHandler();
    static EventFunction<IEndDragHandler>* get_endDragHandler();
    static EventFunction<IDropHandler>* get_dropHandler();
    static EventFunction<IScrollHandler>* get_scrollHandler();
    static EventFunction<IUpdateSelectedHandler>* get_updateSelectedHandler();
    static EventFunction<ISelectHandler>* get_selectHandler();
    static EventFunction<IDeselectHandler>* get_deselectHandler();
    static EventFunction<IMoveHandler>* get_moveHandler();
    static EventFunction<ISubmitHandler>* get_submitHandler();
    static EventFunction<ICancelHandler>* get_cancelHandler();

    template <class T>
    static bool Execute(MorvaEngine::GameObject* target, BaseEventData* eventData, EventFunction<T>* functor) {
        HandlerList* internalHandlers = detail::GetHandlerList();
        GetEventList<T>(target, internalHandlers);
        for (int32_t i = 0; i < internalHandlers->Count(); ++i) {
            MorvaEngine::Component* entry = (*internalHandlers)[i];
            T* arg = detail::AsHandler<T>(entry);
            if (arg == nullptr) {
                detail::ReportConversionFailure(managed::ClassOf<T>(), entry);
                continue;
            }
            if (System::Exception* e = managed::CatchManaged([&] { Call(functor, arg, eventData); })) {
                detail::ReportHandlerException(e);
            }
        }
        int32_t handlerCount = internalHandlers->Count();
        detail::ReleaseHandlerList(internalHandlers);
        return handlerCount > 0;
    }

    // The first game object from root upward for which Execute found a handler, or null.
    template <class T>
    static MorvaEngine::GameObject* ExecuteHierarchy(MorvaEngine::GameObject* root, BaseEventData* eventData,
                                                     EventFunction<T>* callbackFunction) {
        // The one shared list: a nested walk can start only inside a handler, after which this
        // walk returns without reading the list again.
        managed::List<MorvaEngine::Transform*>* chain = detail::InternalTransformList();
        GetEventChain(root, chain);
        MorvaEngine::GameObject* handled = nullptr;
        for (int32_t i = 0; i < chain->Count(); ++i) {
            MorvaEngine::GameObject* transformGo = detail::GameObjectOf((*chain)[i]);
            if (Execute<T>(transformGo, eventData, callbackFunction)) {
                handled = transformGo;
                break;
            }
        }
        return handled;
    }

    template <class T>
    static MorvaEngine::GameObject* GetEventHandler(MorvaEngine::GameObject* root) {
        for (MorvaEngine::Transform* t = detail::TransformOf(root); t != nullptr; t = detail::LiveParent(t)) {
            MorvaEngine::GameObject* go = detail::GameObjectOf(t);
            if (CanHandleEvent<T>(go)) return go;
        }
        return nullptr;
    }

    template <class T>
    static bool CanHandleEvent(MorvaEngine::GameObject* go) {
        HandlerList* internalHandlers = detail::GetHandlerList();
        GetEventList<T>(go, internalHandlers);
        int32_t handlerCount = internalHandlers->Count();
        detail::ReleaseHandlerList(internalHandlers);
        return handlerCount != 0;
    }

    template <class T>
    static void GetEventList(MorvaEngine::GameObject* go, HandlerList* results) {
        detail::AppendHandlers(go, results, &ShouldSendToComponent<T>);
    }

    template <class T>
    static bool ShouldSendToComponent(MorvaEngine::Component* component) {
        return detail::AsHandler<T>(component) != nullptr && detail::MaySendToComponent(component);
    }

    template <class T>
    static T* ValidateEventData(BaseEventData* data) {
        T* result = managed::As<T*>(data);
        if (result == nullptr) detail::ThrowInvalidEventData(data, managed::ClassOf<T>());
        return result;
    }

    // Clears eventChain, then appends root's transform and each parent up to the top; nothing for a
    // null or destroyed root.
    static void GetEventChain(MorvaEngine::GameObject* root, managed::List<MorvaEngine::Transform*>* eventChain);

  private:
    template <class T>
    static void Call(EventFunction<T>* functor, T* handler, BaseEventData* eventData) {
        if (functor == nullptr) detail::ThrowNullFunctor();
        functor->Invoke(handler, eventData);
    }
};

}  // namespace MorvaEngine::EventSystems

namespace managed {
template <class T1>
struct ClassResolver<MorvaEngine::EventSystems::ExecuteEvents::EventFunction<T1>> {
    using D = MorvaEngine::EventSystems::ExecuteEvents::EventFunction<T1>;
    static Class* Get() {
        Class*& slot = ClassSlot<D>::value;
        if (!slot) {
            Class* handler = ClassOf<T1>();
            if (!handler) FatalUnregisteredClass(__PRETTY_FUNCTION__);
            slot = GetOrCreateClosedGeneric(
                MorvaEngine::EventSystems::detail::EventFunctionDefinition(), {handler}, sizeof(D),
                [](void* mem) { ::new (mem) D(); }, nullptr);
        }
        return slot;
    }
};
}  // namespace managed
