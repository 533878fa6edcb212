// The base of every managed object and the one way to create one (New<T>).
//
// A managed object lives on the collector's heap. Its header is the C++ vtable pointer and the
// class pointer (16 bytes); fields follow. The collector scans objects conservatively, so a
// managed pointer is safe in another managed object, in a local, in a registered static root
// or behind a GC handle, and nowhere else (never in malloc'd memory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/managed/ManagedClass.h"

namespace managed {
class Class;
template <class T, class... A>
T* New(A&&... args);

// Constructor tag: a class whose default constructor has side effects gives a constructor
// taking NoConstructorTag, used when the engine creates an instance without running the
// managed constructor (Class::CreateInstance).
struct NoConstructorTag {};
using NoConstructor = NoConstructorTag;

// Size of the object header (vtable pointer + class pointer); field offsets count from the object's start.
inline constexpr std::size_t kObjectHeaderSize = 16;

// Zeroed memory on the collector's heap. Pointer-free memory is not scanned. Every managed
// allocation goes through here (it drives the stress mode).
void* AllocObjectMemory(std::size_t bytes, bool pointerFree);
// Runs fn(obj) on the finalizer thread once obj is unreachable.
void RegisterObjectFinalizer(void* obj, void (*fn)(void* obj));
[[noreturn]] void FatalUnregisteredClass(const char* what);

namespace detail {
extern thread_local constinit Class* t_constructingClass;
struct ConstructingScope {
    Class* previous;
    explicit ConstructingScope(Class* k) : previous(t_constructingClass) { t_constructingClass = k; }
    ~ConstructingScope() { t_constructingClass = previous; }
};
template <class T>
constexpr bool IsPointerFree() {
    if constexpr (requires { T::kPointerFree; }) {
        return T::kPointerFree;
    } else {
        return false;
    }
}
// The compiler's own answers to what every managed class and closure is asked: the library's
// traits instantiate a dozen helper templates per type (about a tenth of a game unit's compile).
template <class T>
inline constexpr bool kTriviallyDestructible =
#if __has_builtin(__is_trivially_destructible)
    __is_trivially_destructible(T);
#else
    __has_trivial_destructor(T);
#endif
template <class T, class... A>
inline constexpr bool kConstructible = __is_constructible(T, A...);
template <class T>
concept HasFinalize = requires(T& t) {
    t.Finalize();
};
template <class T>
constexpr bool NeedsFinalizer = HasFinalize<T> || !kTriviallyDestructible<T>;
void ReportFinalizerException();
template <class T>
void FinalizeThunk(void* p) {
    T* obj = static_cast<T*>(p);
    if constexpr (HasFinalize<T>) {
        try {
            obj->Finalize();
        } catch (...) {
            ReportFinalizerException();
        }
    }
    // The thunk is registered by New<T> for an object of exactly T, so the call need not be virtual.
    if constexpr (!kTriviallyDestructible<T>) obj->T::~T();
}
}  // namespace detail

// The registered class of a C++ type. Plain classes are set by their registration; closed
// generic types and arrays specialise ClassResolver and build their class on first use.
template <class T>
struct ClassSlot {
    static inline Class* value = nullptr;
};
template <class T, class = void>
struct ClassResolver {
    static Class* Get() { return ClassSlot<T>::value; }
};
template <class T>
Class* ClassOf() {
    return ClassResolver<std::remove_cv_t<T>>::Get();
}
}  // namespace managed

namespace System {
class String;

class Object {
    MORVA_CLASS("System", Object, Object)

  public:
    Object() : klass_(managed::detail::t_constructingClass) {}
    Object& operator=(const Object&) = delete;

    managed::Class* GetClass() const { return klass_; }

    virtual String* ToString();
    virtual bool Equals(Object* other);
    virtual int32_t GetHashCode();

  protected:
    // Copies keep the class: MemberwiseClone goes through the class's registered copy.
    Object(const Object& other) : klass_(other.klass_) {}
    // Managed objects are never deleted; the collector reclaims them (finalizers run destructors).
    ~Object() = default;

  private:
    friend class managed::Class;
    managed::Class* klass_;
};
}  // namespace System

namespace managed {
// Creates a managed object of a registered class on the collector's heap, running T's
// constructor. Objects with a Finalize() member or a non-trivial destructor get a finalizer.
template <class T, class... A>
T* New(A&&... args) {
    static_assert(std::is_base_of_v<System::Object, T>, "New<T> needs a managed class");
    Class* k = ClassOf<T>();
    if (!k) FatalUnregisteredClass(__PRETTY_FUNCTION__);
    void* mem = AllocObjectMemory(sizeof(T), detail::IsPointerFree<T>());
    T* obj;
    {
        detail::ConstructingScope scope(k);
        obj = ::new (mem) T(std::forward<A>(args)...);
    }
    if constexpr (detail::NeedsFinalizer<T>) RegisterObjectFinalizer(obj, &detail::FinalizeThunk<T>);
    return obj;
}

// A pointer type's class is its pointee's; plain and closed generic types resolve through ClassResolver.
template <class T>
struct ClassResolver<T*, std::enable_if_t<std::is_base_of_v<System::Object, T>>> {
    static Class* Get() { return ClassOf<T>(); }
};
}  // namespace managed
