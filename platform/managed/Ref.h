// Ref<T>: how managed code holds engine-object wrappers. Its null test and comparisons answer
// "null" once the engine object behind the wrapper is destroyed, as the scripting API's
// equality rules say; a plain pointer test would not. Same size and layout as T*, so a Ref
// field is an ordinary reference field for the engine.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/managed/Object.h"

namespace managed {
// False once the engine object behind obj is destroyed. The bridge installs it, with the
// managed base class of engine objects; objects of other classes are always alive.
using LivenessHook = bool (*)(System::Object* obj);
void SetLivenessHook(Class* engineObjectBase, LivenessHook hook);
extern LivenessHook g_livenessHook;
bool IsAliveSlow(System::Object* obj);
// Null, or an engine-object wrapper whose engine object is gone, counts as dead.
inline bool IsAlive(const System::Object* obj) {
    return obj != nullptr && (g_livenessHook == nullptr || IsAliveSlow(const_cast<System::Object*>(obj)));
}

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.Get()) {}

    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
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
struct ClassResolver<Ref<T>> {
    static Class* Get() { return ClassOf<T>(); }
};
}  // namespace managed
