// The dispatchers' shared body: registrations and handlers seen as their common bases, the typed
// handler's call passed in by the closed dispatcher.
#include "framework/bindings/EventDispatcher.h"

namespace Pinwale::detail {

EventHandlerReferenceCore* EventDispatcherCore::At(int32_t i) const {
    return static_cast<EventHandlerReferenceCore*>((*references_)[i]);
}

template <class F>
void EventDispatcherCore::Walk(F&& callback) {
    int32_t n = references_->Count();
    if (n == 0) return;
    auto* snapshot = managed::New<References>(n);
    snapshot->AddRange(references_);
    for (int32_t i = 0; i < n; ++i) {
        auto* r = static_cast<EventHandlerReferenceCore*>((*snapshot)[i]);
        if (!r->get_IsAlive()) {
            references_->Remove(r);
            continue;
        }
        if (callback(r)) return;
    }
}

bool EventDispatcherCore::get_OnceHandlerIsEmpty() const {
    for (int32_t i = 0; i < references_->Count(); ++i) {
        if (At(i)->get_IsHandleOnce()) return false;
    }
    return true;
}

bool EventDispatcherCore::ContainsHandler(System::MulticastDelegate* handler, bool isHandleOnce) {
    if (handler == nullptr) return false;
    bool result = false;
    Walk([&](EventHandlerReferenceCore* r) {
        if (!managed::ObjectEquals(r->GetHandlerDelegate(), handler)) return false;
        if (isHandleOnce && !r->get_IsHandleOnce()) return false;
        result = true;
        return true;
    });
    return result;
}

void EventDispatcherCore::RemoveHandler(System::MulticastDelegate* handler) {
    Walk([&](EventHandlerReferenceCore* r) {
        if (!managed::ObjectEquals(r->GetHandlerDelegate(), handler)) return false;
        references_->Remove(r);
        return true;
    });
}

void EventDispatcherCore::RemoveNotAlivedReferences() {
    Walk([](EventHandlerReferenceCore*) { return false; });
}

EventDispatcherCore::References* EventDispatcherCore::SharedList(EventDispatcherCore* that) {
    if (that == nullptr) managed::ThrowNew<System::NullReferenceException>("that");
    return that->references_;
}

void EventDispatcherCore::DispatchWith(System::Object* sender, System::Object* eventArgs, Invoker invoke) {
    // The handlers to call, taken before any runs (a handler may change the registrations): dead references
    // leave and handle-once ones leave as they are taken. No handler runs during this pass, so it reads the
    // registrations in place; one handler, the usual case, needs no list.
    System::MulticastDelegate* first = nullptr;
    managed::List<System::MulticastDelegate*>* more = nullptr;
    int32_t count = 0;
    for (int32_t i = 0; i < references_->Count();) {
        EventHandlerReferenceCore* r = At(i);
        if (!r->get_IsAlive()) {
            references_->RemoveAt(i);
            continue;
        }
        System::MulticastDelegate* handler = r->GetHandlerDelegate();
        if (count == 0) {
            first = handler;
        } else {
            if (more == nullptr) {
                more = managed::New<managed::List<System::MulticastDelegate*>>(references_->Count());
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
            System::MulticastDelegate* handler = more != nullptr ? (*more)[i] : first;
            try {
                invoke(handler, sender, eventArgs);
            } catch (const managed::ManagedException& e) {
                if (!IsMissingReference(e.Get())) throw;
                LogSkippedHandlerFailure(GetClass(), e.Get());
            }
        }
    } catch (...) {
        // A failed dispatch, nested or not, leaves the dispatcher at rest so later changes pass the rule.
        dispatchingCount_ = 0;
        throw;
    }
    --dispatchingCount_;
}
}  // namespace Pinwale::detail
