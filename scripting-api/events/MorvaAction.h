#pragma once
// MorvaEngine.Events.MorvaAction and MorvaAction`1..`4: the listener delegates of persistent
// events. Reference type arguments are written as pointers (MorvaAction<System::String*>).

#include <cstddef>

#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Generic.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"

namespace MorvaEngine::Events {

// The class line names the class without type arguments (MorvaAction<>); closed types are made by
// their resolver below from the "MorvaAction`N" definitions.
template <class... T>
class MorvaAction : public managed::DelegateOf<void(T...)> {
    MORVA_CLASS("MorvaEngine.Events", MorvaAction, System::MulticastDelegate)
    static_assert(sizeof...(T) <= 4, "MorvaAction takes at most four arguments");
};

// Marks a registered method as one that serialized event data may name:
// MORVA_METHOD(Open).Attribute<MorvaEngine::Events::EventCallable>().
// Persistent calls resolve only to methods carrying it.
class EventCallable : public System::Attribute {
    MORVA_CLASS_NAMED("MorvaEngine.Events", EventCallable, "EventCallableAttribute", System::Attribute)
};

namespace detail {
enum class GenericKind { Action, InvokableCall, CachedInvokableCall, Event };
// The open definitions ("MorvaAction`2", "InvokableCall`1", ...), registered with the event classes.
managed::Class* EventsGenericDefinition(GenericKind kind, size_t arity);
[[noreturn]] void FatalUnregisteredTypeArgument(const char* what);

template <class C, class... T>
managed::Class* ClosedEventsClass(GenericKind kind, managed::Class* parent) {
    if (managed::Class* closed = managed::ClassSlot<C>::value) return closed;
    if constexpr (sizeof...(T) == 0) {
        FatalUnregisteredTypeArgument(__PRETTY_FUNCTION__);  // the non-generic classes are registered
    } else {
        // The runtime's one helper closes the "`N" definition over T (checking every argument).
        return managed::CloseGeneric<C, T...>(EventsGenericDefinition(kind, sizeof...(T)), nullptr, parent);
    }
}
}  // namespace detail
}  // namespace MorvaEngine::Events

namespace managed {
template <class... T>
struct ClassResolver<MorvaEngine::Events::MorvaAction<T...>> {
    static Class* Get() {
        using MorvaEngine::Events::detail::GenericKind;
        return MorvaEngine::Events::detail::ClosedEventsClass<MorvaEngine::Events::MorvaAction<T...>, T...>(
            GenericKind::Action, nullptr);
    }
};
}  // namespace managed
