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

template <class TEventArgs>
class EventHandlerReference : public System::Object {
  public:
    using Handler = EventHandler<TEventArgs>;
    bool get_IsHandleOnce() const { return isHandleOnce_; }
    virtual bool get_IsAlive() = 0;
    virtual Handler* get_Handler() = 0;

  protected:
    explicit EventHandlerReference(bool isHandleOnce) : isHandleOnce_(isHandleOnce) {}
    virtual void set_Handler(Handler* handler) = 0;

  private:
    bool isHandleOnce_ = false;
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
    Handler* get_Handler() override { return handler_; }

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
    Handler* get_Handler() override { return static_cast<Handler*>(handlerReference_->get_Target()); }

  protected:
    void set_Handler(Handler* handler) override { handlerReference_ = managed::New<System::WeakReference>(handler); }

  private:
    System::WeakReference* handlerReference_ = nullptr;
    System::WeakReference* targetReference_ = nullptr;
};

template <class TEventArgs>
class EventDispatcher : public System::Object {
  public:
    using Handler = EventHandler<TEventArgs>;
    using Reference = EventHandlerReference<TEventArgs>;
    using References = managed::List<Reference*>;

    EventDispatcher() : EventDispatcher(managed::New<References>()) {}
    // Shares that's registrations (the very list); each keeps its own dispatching count.
    explicit EventDispatcher(EventDispatcher* that) : EventDispatcher(SharedList(that)) {}

    int32_t get_HandlersCount() const { return references_->Count(); }
    bool get_IsDispatching() const { return dispatchingCount_ > 0; }
    bool get_HandlerIsEmpty() const { return get_HandlersCount() <= 0; }
    bool get_OnceHandlerIsEmpty() const {
        for (int32_t i = 0; i < references_->Count(); ++i) {
            if ((*references_)[i]->get_IsHandleOnce()) return false;
        }
        return true;
    }

    void AddHandler(Handler* handler, bool isHandleOnce) { AddHandler(nullptr, handler, isHandleOnce); }
    void AddHandler(System::Object* target, Handler* handler, bool isHandleOnce) {
        RemoveHandler(handler);
        Reference* reference;
        if (target != nullptr) {
            reference = managed::New<WeakEventHandlerReference<TEventArgs>>(target, handler, isHandleOnce);
        } else {
            reference = managed::New<HardEventHandlerReference<TEventArgs>>(handler, isHandleOnce);
        }
        references_->Add(reference);
    }
    bool ContainsHandler(Handler* handler, bool isHandleOnce) {
        if (handler == nullptr) return false;
        bool result = false;
        Walk([&](Reference* r) {
            if (!managed::ObjectEquals(r->get_Handler(), handler)) return false;
            if (isHandleOnce && !r->get_IsHandleOnce()) return false;
            result = true;
            return true;
        });
        return result;
    }
    void RemoveHandler(Handler* handler) {
        Walk([&](Reference* r) {
            if (!managed::ObjectEquals(r->get_Handler(), handler)) return false;
            references_->Remove(r);
            return true;
        });
    }
    void RemoveAllHandlers() { references_->Clear(); }
    void RemoveNotAlivedReferences() {
        Walk([](Reference*) { return false; });
    }

    void Dispatch(TEventArgs* eventArgs) { Dispatch(this, eventArgs); }
    void Dispatch(System::Object* sender, TEventArgs* eventArgs) {
        // The handlers to call, taken before any runs (a handler may change the registrations): dead references
        // leave and handle-once ones leave as they are taken. No handler runs during this pass, so it reads the
        // registrations in place; one handler, the usual case, needs no list.
        Handler* first = nullptr;
        managed::List<Handler*>* more = nullptr;
        int32_t count = 0;
        for (int32_t i = 0; i < references_->Count();) {
            Reference* r = (*references_)[i];
            if (!r->get_IsAlive()) {
                references_->RemoveAt(i);
                continue;
            }
            Handler* handler = r->get_Handler();
            if (count == 0) {
                first = handler;
            } else {
                if (more == nullptr) {
                    more = managed::New<managed::List<Handler*>>(references_->Count());
                    more->Add(first);
                }
                more->Add(handler);
            }
            ++count;
            if (r->get_IsHandleOnce())
                references_->RemoveAt(i);
            else
                ++i;
        }
        ++dispatchingCount_;
        try {
            for (int32_t i = 0; i < count; ++i) {
                Handler* handler = more != nullptr ? (*more)[i] : first;
                try {
                    handler->Invoke(sender, eventArgs);
                } catch (const managed::ManagedException& e) {
                    if (!detail::IsMissingReference(e.Get())) throw;
                    detail::LogSkippedHandlerFailure(this->GetClass(), e.Get());
                }
            }
        } catch (...) {
            // A failed dispatch, nested or not, leaves the dispatcher at rest so later changes pass the rule.
            dispatchingCount_ = 0;
            throw;
        }
        --dispatchingCount_;
    }

  private:
    explicit EventDispatcher(References* references) : references_(references) {}
    static References* SharedList(EventDispatcher* that) {
        if (that == nullptr) managed::ThrowNew<System::NullReferenceException>("that");
        return that->references_;
    }
    // Walks a snapshot, dropping dead references; callback true ends the walk.
    template <class F>
    void Walk(F&& callback) {
        int32_t n = references_->Count();
        if (n == 0) return;
        auto* snapshot = managed::New<References>(n);
        snapshot->AddRange(references_);
        for (int32_t i = 0; i < n; ++i) {
            Reference* r = (*snapshot)[i];
            if (!r->get_IsAlive()) {
                references_->Remove(r);
                continue;
            }
            if (callback(r)) return;
        }
    }

    References* references_ = nullptr;
    int32_t dispatchingCount_ = 0;
};

// The rule checks every observable runs (see BindableRules).
template <class TEventArgs>
void ValidateCallStackChanging(BindableRules rule, EventDispatcher<TEventArgs>* dispatcher) {
    if (rule == BindableRules::NotAllowCallStackChanging && dispatcher->get_IsDispatching()) {
        detail::ThrowDispatchingChange();
    }
}
template <class TEventArgs>
bool IsDispatchableUnder(BindableRules rule, EventDispatcher<TEventArgs>* dispatcher) {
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
