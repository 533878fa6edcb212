// The checked references game code holds managed objects through. Both have the size and layout
// of T*, so a field of either is an ordinary reference field for the engine and the collector.
//
// - Ref<T>, for engine objects: its null test and comparisons answer "null" once the engine object
//   behind the wrapper is destroyed, as the scripting API's equality rules say (a plain pointer
//   test would not).
// - Ptr<T>, for every other managed object: a plain reference.
//
// Dereferencing either through -> or * when it is null raises System.NullReferenceException, as
// managed code does, instead of crashing; the engine catches it where it called managed code (the
// callback is logged and the frame goes on). A destroyed engine object is still a managed object:
// its fields stay readable, and the engine calls on it raise the exception themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/managed/Metadata.h"
#include "platform/managed/Object.h"

namespace managed {
// False once the engine object behind obj is destroyed. The bridge installs it, with the
// managed base class of engine objects and where in such an object its cached native pointer
// lives (negative: nowhere); objects of other classes are always alive.
using LivenessHook = bool (*)(System::Object* obj);
void SetLivenessHook(Class* engineObjectBase, LivenessHook hook, std::ptrdiff_t cachedPointerOffset = -1);
struct EngineLiveness {
    LivenessHook hook = nullptr;
    std::ptrdiff_t cachedPointerOffset = -1;
    // What Class::engineObjectState holds for an engine-object class and for any other class under
    // the hook installed last (each installation has its own pair, so answers cached for an earlier
    // base never count).
    uint8_t engineClass = 1, plainClass = 2;
};
extern EngineLiveness g_engineLiveness;
bool IsAliveSlow(System::Object* obj);
// Null, or an engine-object wrapper whose engine object is gone, counts as dead. A wrapper whose
// cached native pointer is set is alive without asking the hook (the bridge clears it when the
// engine object is destroyed).
inline bool IsAlive(const System::Object* obj) {
    if (obj == nullptr) return false;
    if (g_engineLiveness.hook == nullptr) return true;
    const uint8_t state = obj->GetClass()->engineObjectState;
    if (state == g_engineLiveness.plainClass) return true;
    if (state == g_engineLiveness.engineClass && g_engineLiveness.cachedPointerOffset >= 0 &&
        *reinterpret_cast<void* const*>(reinterpret_cast<const char*>(obj) + g_engineLiveness.cachedPointerOffset) !=
            nullptr)
        return true;
    return IsAliveSlow(const_cast<System::Object*>(obj));
}

// System.NullReferenceException "Object reference not set to an instance of an object".
[[noreturn]] void ThrowNullReference();

// A U* converts to a T* implicitly; asked by overload resolution wherever a reference is passed,
// so spelled as a requirement rather than the library trait and its helper templates.
template <class U, class T>
concept PointerConverts = requires(U* from, void (*to)(T*)) {
    to(from);
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {}
    template <class U>
    requires PointerConverts<U, T> Ref(const Ref<U>& o) : ptr_(o.Get()) {}

    // Unchecked: the reference as it is, null included.
    T* Get() const { return ptr_; }
    T* operator->() const {
        if (ptr_ == nullptr) ThrowNullReference();
        return ptr_;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return IsAlive(ptr_); }
    bool IsNull() const { return !IsAlive(ptr_); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return Equal(a.ptr_, b.Get());
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<System::Object, U>>>
    friend bool operator==(const Ref& a, U* b) {
        return Equal(a.ptr_, b);
    }

  private:
    static bool Equal(const System::Object* a, const System::Object* b) {
        bool la = IsAlive(a), lb = IsAlive(b);
        if (!la || !lb) return la == lb;
        return a == b;
    }
    T* ptr_ = nullptr;
};

template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : ptr_(p) {}
    template <class U>
    requires PointerConverts<U, T> Ptr(const Ptr<U>& o) : ptr_(o.Get()) {}

    T* Get() const { return ptr_; }
    // Passes as a plain pointer; tests and comparisons are the pointer's.
    operator T*() const { return ptr_; }
    T* operator->() const {
        if (ptr_ == nullptr) ThrowNullReference();
        return ptr_;
    }
    T& operator*() const { return *operator->(); }

  private:
    T* ptr_ = nullptr;
};

template <class T>
struct ClassResolver<Ref<T>> {
    static Class* Get() { return ClassOf<T>(); }
};
template <class T>
struct ClassResolver<Ptr<T>> {
    static Class* Get() { return ClassOf<T>(); }
};
}  // namespace managed
