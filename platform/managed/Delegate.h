// Delegates: managed objects with identity (target, method) and, when combined, an invocation
// list. The callable lives in collector memory, so what a lambda captures stays visible.
//
//   class ClickHandler : public managed::DelegateOf<void(int32_t)> {};       // registered like any class
//   auto* d = managed::NewDelegate<ClickHandler>(button, &Button::OnClick);  // (target, method)
//   auto* e = managed::NewDelegate<ClickHandler>([this](int32_t n) { count_ += n; });
//   d = managed::Combine(d, e); d->Invoke(3);
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Object.h"

namespace managed {
class Method;
}

namespace System {
class Delegate : public Object {
    MORVA_CLASS("System", Delegate, Object)

  public:
    Object* get_Target() const { return target_; }
    // The registered method, when the delegate was made from method metadata.
    const managed::Method* GetMethod() const { return method_; }
    bool IsMulticast() const { return invocationList_ != nullptr; }
    // The single delegates in invocation order (a new array).
    managed::Array<Delegate*>* GetInvocationList();
    // Same class, same target and same method.
    bool Equals(Object* other) override;
    int32_t GetHashCode() override;
    bool SameTargetAndMethod(const Delegate* other) const;

    // Combining with null gives the other; the result is a new delegate of a's class.
    static Delegate* Combine(Delegate* a, Delegate* b);
    // Removes the last occurrence of value's invocation list from source's; null when nothing is left.
    static Delegate* Remove(Delegate* source, Delegate* value);
    static Delegate* RemoveAll(Delegate* source, Delegate* value);

    // Internal representation, filled by managed::NewDelegate.
    Object* target_ = nullptr;
    const managed::Method* method_ = nullptr;
    void* closure_ = nullptr;   // collector memory: the lambda, or the stored member pointer
    void (*call_)() = nullptr;  // the typed trampoline of DelegateOf
    uintptr_t identity_[2] = {0, 0};
    // A combined delegate's entries are the first invocationCount_ slots of invocationList_; the
    // array may be longer, its later slots taken by delegates combined from this one since.
    managed::Array<Delegate*>* invocationList_ = nullptr;
    int32_t invocationCount_ = 0;

  protected:
    void CopyFrom(const Delegate* d);
};

class MulticastDelegate : public Delegate {
    MORVA_CLASS("System", MulticastDelegate, Delegate)
};
}  // namespace System

namespace managed {
[[noreturn]] void ThrowDelegateTypeMismatch();
System::Object* InvokeMethodForDelegate(const Method* m, System::Object* target, void** args);

template <class Sig>
class DelegateOf;

template <class R, class... A>
class DelegateOf<R(A...)> : public System::MulticastDelegate {
  public:
    using Trampoline = R (*)(System::Delegate* self, A... args);

    // Calls every delegate of the invocation list (a snapshot: delegates are immutable); the
    // result is the last one's.
    R Invoke(A... args) {
        if (invocationList_ != nullptr) {
            System::Delegate* const* list = invocationList_->Get();
            const int32_t n = invocationCount_;
            for (int32_t i = 0; i + 1 < n; ++i) CallSingle(list[i], args...);
            return CallSingle(list[n - 1], args...);
        }
        return CallSingle(this, args...);
    }
    R operator()(A... args) { return Invoke(args...); }

  private:
    static R CallSingle(System::Delegate* d, A... args) { return reinterpret_cast<Trampoline>(d->call_)(d, args...); }
};

namespace detail {
template <class D>
struct DelegateSig;
template <class R, class... A>
struct DelegateSig<DelegateOf<R(A...)>> {
    using Ret = R;
    template <class T, class PM>
    static R Member(System::Delegate* d, A... a) {
        PM pm;
        std::memcpy(&pm, d->closure_, sizeof(PM));
        return (static_cast<T*>(d->target_)->*pm)(a...);
    }
    template <class F>
    static R Lambda(System::Delegate* d, A... a) {
        return (*static_cast<F*>(d->closure_))(a...);
    }
    static R Static(System::Delegate* d, A... a) { return reinterpret_cast<R (*)(A...)>(d->identity_[0])(a...); }
    template <class X>
    static void* Slot(X& x) {
        if constexpr (std::is_pointer_v<X> && std::is_base_of_v<System::Object, std::remove_pointer_t<X>>) {
            return static_cast<System::Object*>(x);
        } else {
            return &x;
        }
    }
    static R FromMethod(System::Delegate* d, A... a) {
        void* args[sizeof...(A) + 1] = {Slot(a)...};
        System::Object* r = InvokeMethodForDelegate(d->method_, d->target_, args);
        if constexpr (std::is_void_v<R>) {
            (void)r;
        } else if constexpr (std::is_pointer_v<R>) {
            return static_cast<R>(r);
        } else {
            return Unbox<R>(r);
        }
    }
};
template <class R, class... A>
DelegateOf<R(A...)>* SigBase(DelegateOf<R(A...)>*);
template <class D>
using SigOf = DelegateSig<std::remove_pointer_t<decltype(SigBase(static_cast<D*>(nullptr)))>>;
void RegisterClosureFinalizer(void* closure, void (*fn)(void*));
void* AllocClosure(std::size_t size, bool pointerFree);
}  // namespace detail

// A delegate of class D calling target->*method.
template <class D, class T, class PM>
D* NewDelegate(T* target, PM method) {
    static_assert(std::is_member_function_pointer_v<PM>);
    D* d = New<D>();
    d->target_ = target;
    d->closure_ = detail::AllocClosure(sizeof(PM), true);
    std::memcpy(d->closure_, &method, sizeof(PM));
    static_assert(sizeof(PM) <= sizeof(d->identity_));
    std::memcpy(d->identity_, &method, sizeof(PM));
    d->call_ = reinterpret_cast<void (*)()>(&detail::SigOf<D>::template Member<T, PM>);
    return d;
}
// A delegate of class D calling a lambda (copied into collector memory with its captures).
template <class D, class F>
D* NewDelegate(F&& fn) {
    using L = std::decay_t<F>;
    D* d = New<D>();
    if constexpr (std::is_pointer_v<L> && std::is_function_v<std::remove_pointer_t<L>>) {
        d->identity_[0] = reinterpret_cast<uintptr_t>(fn);
        d->call_ = reinterpret_cast<void (*)()>(&detail::SigOf<D>::Static);
    } else {
        void* mem = detail::AllocClosure(sizeof(L), false);
        ::new (mem) L(std::forward<F>(fn));
        if constexpr (!detail::kTriviallyDestructible<L>) {
            detail::RegisterClosureFinalizer(mem, [](void* p) { static_cast<L*>(p)->~L(); });
        }
        d->closure_ = mem;
        d->identity_[0] = reinterpret_cast<uintptr_t>(mem);
        d->call_ = reinterpret_cast<void (*)()>(&detail::SigOf<D>::template Lambda<L>);
    }
    return d;
}
// A delegate of class D calling a registered method (reflection: delegate creation by method).
template <class D>
D* NewDelegateForMethod(System::Object* target, const Method* method) {
    D* d = New<D>();
    d->target_ = target;
    d->method_ = method;
    d->identity_[0] = reinterpret_cast<uintptr_t>(method);
    d->call_ = reinterpret_cast<void (*)()>(&detail::SigOf<D>::FromMethod);
    return d;
}

template <class D>
D* Combine(D* a, D* b) {
    return static_cast<D*>(System::Delegate::Combine(a, b));
}
template <class D>
D* Remove(D* source, D* value) {
    return static_cast<D*>(System::Delegate::Remove(source, value));
}
}  // namespace managed

namespace System {
// System.Action: the parameterless delegate.
class Action : public managed::DelegateOf<void()> {
    MORVA_CLASS("System", Action, MulticastDelegate)
};
}  // namespace System
