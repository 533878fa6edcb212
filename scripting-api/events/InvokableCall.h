#pragma once
// The calls an event holds: InvokableCall (no argument), InvokableCall`1..`4 and
// CachedInvokableCall`1, each wrapping one listener delegate.

#include <array>
#include <cstdint>
#include <type_traits>

#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/events/MorvaAction.h"

namespace MorvaEngine::Events {

class BaseInvokableCall : public System::Object {
    MORVA_CLASS("MorvaEngine.Events", BaseInvokableCall, System::Object)
  public:
    virtual void Invoke(managed::Array<System::Object*>* args) = 0;
    // True when the call's delegate targets targetObj and calls the method that `method` names
    // (a delegate stands for the method: C++ members have no method objects of their own).
    virtual bool Find(System::Object* targetObj, System::Delegate* method) = 0;

    // Static methods always; otherwise a non-null target (a plain reference test). Null raises.
    static bool AllowInvoke(System::Delegate* d);
    template <class T>
    static void ThrowOnInvalidArg(System::Object* arg) {
        ThrowOnInvalidArg(arg, managed::ClassOf<T>());
    }
    static void ThrowOnInvalidArg(System::Object* arg, managed::Class* expected);

  protected:
    BaseInvokableCall() = default;
    // ArgumentNullException for a null target ("target") or method ("function").
    BaseInvokableCall(System::Object* target, const managed::Method* function);
    static bool DelegateMatches(System::Delegate* d, System::Object* targetObj, System::Delegate* method);
};

namespace detail {
// Refuses (ArgumentException) a method a listener delegate over these parameter classes cannot
// call on target: the runtime's delegate creation would bind it unchecked.
void CheckBindable(System::Object* target, const managed::Method* method, managed::Class* const* params, int count);
[[noreturn]] void ThrowWrongArgumentCount(int expected);
[[noreturn]] void ThrowNullArgumentValue();

template <class D>
D* BindListener(System::Object* target, const managed::Method* method, managed::Class* const* params, int count) {
    CheckBindable(target, method, params, count);
    return managed::NewDelegateForMethod<D>(target, method);
}

template <class T>
T ArgAs(System::Object* arg) {
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(arg);  // ThrowOnInvalidArg checked the class
    } else {
        if (arg == nullptr) ThrowNullArgumentValue();
        return managed::Unbox<T>(arg);
    }
}
template <class T>
System::Object* BoxArg(const T& value) {
    if constexpr (std::is_pointer_v<T>) {
        return value;
    } else {
        return managed::Box(value);
    }
}
}  // namespace detail

// The class line names InvokableCall<> (no type arguments); closed types are made by the resolver.
template <class... T>
class InvokableCall : public BaseInvokableCall {
    MORVA_CLASS("MorvaEngine.Events", InvokableCall, BaseInvokableCall)

  public:
    static constexpr int kArity = static_cast<int>(sizeof...(T));

    MorvaAction<T...>* Delegate = nullptr;

    InvokableCall() = default;
    // A runtime listener: no null test, the action is combined into the delegate.
    explicit InvokableCall(MorvaAction<T...>* action) { Delegate = managed::Combine(Delegate, action); }
    InvokableCall(System::Object* target, const managed::Method* theFunction) : BaseInvokableCall(target, theFunction) {
        std::array<managed::Class*, sizeof...(T)> params{managed::ClassOf<T>()...};
        Delegate = detail::BindListener<MorvaAction<T...>>(target, theFunction, params.data(), kArity);
    }

    void Invoke(managed::Array<System::Object*>* args) override {
        if constexpr (sizeof...(T) == 0) {
            (void)args;
            if (AllowInvoke(Delegate)) Delegate->Invoke();
        } else {
            InvokeWith(args, std::index_sequence_for<T...>{});
        }
    }
    bool Find(System::Object* targetObj, System::Delegate* method) override {
        return DelegateMatches(Delegate, targetObj, method);
    }

  protected:
    // Binds to a method over explicit parameter classes (an Object argument closed at run time).
    InvokableCall(System::Object* target, const managed::Method* theFunction, managed::Class* const* params)
        : BaseInvokableCall(target, theFunction) {
        Delegate = detail::BindListener<MorvaAction<T...>>(target, theFunction, params, kArity);
    }

  private:
    template <size_t... I>
    void InvokeWith(managed::Array<System::Object*>* args, std::index_sequence<I...>) {
        if (args == nullptr || args->Length() != kArity) {
            if (args == nullptr) detail::ThrowNullArgumentValue();
            detail::ThrowWrongArgumentCount(kArity);
        }
        System::Object** a = args->Get();
        (ThrowOnInvalidArg<T>(a[I]), ...);  // in order, even when the call is then not allowed
        if (AllowInvoke(Delegate)) Delegate->Invoke(detail::ArgAs<T>(a[I])...);
    }
};

// A listener with a fixed argument: whatever the event passes, it receives m_Arg1[0].
template <class T>
class CachedInvokableCall : public InvokableCall<T> {
  public:
    managed::Array<System::Object*>* m_Arg1 = nullptr;

    CachedInvokableCall() = default;
    CachedInvokableCall(System::Object* target, const managed::Method* theFunction, T argument)
        : InvokableCall<T>(target, theFunction) {
        m_Arg1 = managed::Array<System::Object*>::New(1);
        m_Arg1->Get()[0] = detail::BoxArg(argument);
    }
    // An engine-object argument whose declared class is known only at run time (the method's
    // parameter class): the method is bound over that class.
    CachedInvokableCall(System::Object* target, const managed::Method* theFunction, T argument,
                        managed::Class* argumentClass) requires std::is_pointer_v<T>
        : InvokableCall<T>(target, theFunction, &argumentClass) {
        m_Arg1 = managed::Array<System::Object*>::New(1);
        m_Arg1->Get()[0] = argument;
    }

    void Invoke(managed::Array<System::Object*>*) override { InvokableCall<T>::Invoke(m_Arg1); }
};

}  // namespace MorvaEngine::Events

namespace managed {
template <class... T>
struct ClassResolver<MorvaEngine::Events::InvokableCall<T...>> {
    static Class* Get() {
        using namespace MorvaEngine::Events::detail;
        return ClosedEventsClass<MorvaEngine::Events::InvokableCall<T...>, T...>(GenericKind::InvokableCall, nullptr);
    }
};
template <class T>
struct ClassResolver<MorvaEngine::Events::CachedInvokableCall<T>> {
    static Class* Get() {
        using namespace MorvaEngine::Events::detail;
        return ClosedEventsClass<MorvaEngine::Events::CachedInvokableCall<T>, T>(
            GenericKind::CachedInvokableCall, ClassOf<MorvaEngine::Events::InvokableCall<T>>());
    }
};
}  // namespace managed
