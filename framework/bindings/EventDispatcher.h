#pragma once
// Ordered handler lists with strong and weak registrations, once-only handlers and nested
// dispatch; every observable of the framework notifies its views through one.

#include <cstdint>

#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Equality.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/WeakReference.h"

namespace Pinwale {

// (sender, eventArgs) -> nothing; the event arguments derive from System::EventArgs. Equal when they call the same
// functions on the same targets.
template <class TEventArgs>
class EventHandler : public managed::DelegateOf<void(System::Object*, TEventArgs*)> {};

// What an observable does with a change made while its own dispatcher is dispatching.
enum class BindableRules : int32_t {
    NotAllowCallStackChanging = 0,
    AllowCallStackChanging = 1,
    ThroughCallStackChanging = 2,
};
MORVA_ENUM("Pinwale", BindableRules, NotAllowCallStackChanging, AllowCallStackChanging, ThroughCallStackChanging)

namespace detail {
enum class BindingsGeneric {
    EventHandler,
    Reference,
    HardReference,
    WeakReference,
    Dispatcher,
    PropertyChangedEventArgs,
    BindableObject,
    ListChangedEventArgs,
    BindableList,
    DictionaryChangedEventArgs,
    BindableDictionary,
    Count
};
managed::Class* BindingsDefinition(BindingsGeneric which);
// Weak target probe: false once the target is collected or, for an engine object, destroyed.
bool IsTargetAlive(System::WeakReference* targetReference);
// True for the engine's missing-reference failure (a handler touching a destroyed engine object).
bool IsMissingReference(System::Exception* ex);
void LogSkippedHandlerFailure(managed::Class* dispatcherClass, System::Exception* ex);
[[noreturn]] void ThrowDispatchingChange();
}  // namespace detail

namespace detail {
// What a registration is to every dispatcher, whatever its event arguments: the once flag, the
// liveness and the handler as a delegate. The dispatchers' work is one body over these
// (EventDispatcher.cpp); a closed dispatcher adds only the typed handler's call.
class EventHandlerReferenceCore : public System::Object {
  public:
    bool get_IsHandleOnce() const { return isHandleOnce_; }
    virtual bool get_IsAlive() = 0;
    virtual System::MulticastDelegate* GetHandlerDelegate() = 0;

  protected:
    explicit EventHandlerReferenceCore(bool isHandleOnce) : isHandleOnce_(isHandleOnce) {}

  private:
    bool isHandleOnce_ = false;
};

class EventDispatcherCore : public System::Object {
  public:
    int32_t get_HandlersCount() const { return references_->Count(); }
    bool get_IsDispatching() const { return dispatchingCount_ > 0; }
    bool get_HandlerIsEmpty() const { return get_HandlersCount() <= 0; }
    bool get_OnceHandlerIsEmpty() const;
    bool ContainsHandler(System::MulticastDelegate* handler, bool isHandleOnce);
    void RemoveHandler(System::MulticastDelegate* handler);
    void RemoveAllHandlers() { references_->Clear(); }
    void RemoveNotAlivedReferences();
    // The typed handler's call a closed dispatcher gives (its CallHandler); an observable's shared
    // body dispatches with it.
    using Invoker = void (*)(System::MulticastDelegate* handler, System::Object* sender, System::Object* eventArgs);
    void DispatchWith(System::Object* sender, System::Object* eventArgs, Invoker invoke);

  protected:
    // The registrations are held as objects: one list class for every dispatcher.
    using References = managed::List<System::Object*>;
    explicit EventDispatcherCore(References* references) : references_(references) {}
    static References* SharedList(EventDispatcherCore* that);
    void AddReference(EventHandlerReferenceCore* reference) { references_->Add(reference); }

  private:
    EventHandlerReferenceCore* At(int32_t i) const;
    // Walks a snapshot, dropping dead references; callback true ends the walk.
    template <class F>
    void Walk(F&& callback);

    References* references_ = nullptr;
    int32_t dispatchingCount_ = 0;
};
}  // namespace detail

template <class TEventArgs>
class EventHandlerReference : public detail::EventHandlerReferenceCore {
  public:
    using Handler = EventHandler<TEventArgs>;
    Handler* get_Handler() { return static_cast<Handler*>(GetHandlerDelegate()); }

  protected:
    explicit EventHandlerReference(bool isHandleOnce) : detail::EventHandlerReferenceCore(isHandleOnce) {}
    virtual void set_Handler(Handler* handler) = 0;
};

template <class TEventArgs>
class HardEventHandlerReference : public EventHandlerReference<TEventArgs> {
  public:
    using Handler = EventHandler<TEventArgs>;
    HardEventHandlerReference() : HardEventHandlerReference(nullptr, false) {}
    HardEventHandlerReference(Handler* handler, bool isHandleOnce) : EventHandlerReference<TEventArgs>(isHandleOnce) {
        set_Handler(handler);
    }
    bool get_IsAlive() override { return handler_ != nullptr; }
    System::MulticastDelegate* GetHandlerDelegate() override { return handler_; }

  protected:
    void set_Handler(Handler* handler) override { handler_ = handler; }

  private:
    Handler* handler_ = nullptr;
};

template <class TEventArgs>
class WeakEventHandlerReference : public EventHandlerReference<TEventArgs> {
  public:
    using Handler = EventHandler<TEventArgs>;
    WeakEventHandlerReference() : WeakEventHandlerReference(nullptr, nullptr, false) {}
    WeakEventHandlerReference(System::Object* target, Handler* handler, bool isHandleOnce)
        : EventHandlerReference<TEventArgs>(isHandleOnce) {
        targetReference_ = managed::New<System::WeakReference>(target);
        set_Handler(handler);
    }
    bool get_IsAlive() override {
        return detail::IsTargetAlive(targetReference_) && handlerReference_->get_Target() != nullptr;
    }
    System::MulticastDelegate* GetHandlerDelegate() override {
        return static_cast<Handler*>(handlerReference_->get_Target());
    }

  protected:
    void set_Handler(Handler* handler) override { handlerReference_ = managed::New<System::WeakReference>(handler); }

  private:
    System::WeakReference* handlerReference_ = nullptr;
    System::WeakReference* targetReference_ = nullptr;
};

template <class TEventArgs>
class EventDispatcher : public detail::EventDispatcherCore {
  public:
    using Handler = EventHandler<TEventArgs>;
    using Reference = EventHandlerReference<TEventArgs>;

    EventDispatcher() : detail::EventDispatcherCore(managed::New<References>()) {}
    // Shares that's registrations (the very list); each keeps its own dispatching count.
    explicit EventDispatcher(EventDispatcher* that) : detail::EventDispatcherCore(SharedList(that)) {}

    void AddHandler(Handler* handler, bool isHandleOnce) { AddHandler(nullptr, handler, isHandleOnce); }
    void AddHandler(System::Object* target, Handler* handler, bool isHandleOnce) {
        RemoveHandler(handler);
        if (target != nullptr) {
            AddReference(managed::New<WeakEventHandlerReference<TEventArgs>>(target, handler, isHandleOnce));
        } else {
            AddReference(managed::New<HardEventHandlerReference<TEventArgs>>(handler, isHandleOnce));
        }
    }

    void Dispatch(TEventArgs* eventArgs) { Dispatch(this, eventArgs); }
    void Dispatch(System::Object* sender, TEventArgs* eventArgs) { DispatchWith(sender, eventArgs, &CallHandler); }

    static void CallHandler(System::MulticastDelegate* handler, System::Object* sender, System::Object* eventArgs) {
        static_cast<Handler*>(handler)->Invoke(sender, static_cast<TEventArgs*>(eventArgs));
    }
};

// The rule checks every observable runs (see BindableRules).
inline void ValidateCallStackChanging(BindableRules rule, detail::EventDispatcherCore* dispatcher) {
    if (rule == BindableRules::NotAllowCallStackChanging && dispatcher->get_IsDispatching()) {
        detail::ThrowDispatchingChange();
    }
}
inline bool IsDispatchableUnder(BindableRules rule, detail::EventDispatcherCore* dispatcher) {
    return !dispatcher->get_IsDispatching() || rule == BindableRules::AllowCallStackChanging;
}

}  // namespace Pinwale

#define PINWALE_BINDINGS_CLOSED_GENERIC(Template, Which)                                       \
    namespace managed {                                                                        \
    template <class... T>                                                                      \
    struct ClassResolver<Pinwale::Template<T...>> {                                            \
        static Class* Get() {                                                                  \
            return CloseGeneric<Pinwale::Template<T...>, T...>(                                \
                Pinwale::detail::BindingsDefinition(Pinwale::detail::BindingsGeneric::Which)); \
        }                                                                                      \
    };                                                                                         \
    }

PINWALE_BINDINGS_CLOSED_GENERIC(EventHandler, EventHandler)
PINWALE_BINDINGS_CLOSED_GENERIC(EventHandlerReference, Reference)
PINWALE_BINDINGS_CLOSED_GENERIC(HardEventHandlerReference, HardReference)
PINWALE_BINDINGS_CLOSED_GENERIC(WeakEventHandlerReference, WeakReference)
PINWALE_BINDINGS_CLOSED_GENERIC(EventDispatcher, Dispatcher)
