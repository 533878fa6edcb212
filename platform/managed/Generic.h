// Closed generic classes: one helper makes the class of a closed C++ type (List<T>, Pool<A, B>)
// from its registered generic definition, after checking the type arguments.
//
//   template <class T>
//   struct managed::ClassResolver<Pool<T>> {
//       static Class* Get() { return CloseGeneric<Pool<T>, T>(ClassOf<PoolDefinition>()); }
//   };
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"

namespace managed {
// Closed generic class of a definition, built once (under a lock) by build().
Class* GetOrCreateClosedGeneric(Class* definition, const std::vector<Class*>& args, uint32_t instanceSize,
                                void (*construct)(void*), void (*build)(Class*));
// The same with an explicit base class, for closed types whose base is itself a closed type.
Class* GetOrCreateClosedGeneric(Class* definition, const std::vector<Class*>& args, Class* parent,
                                uint32_t instanceSize, void (*construct)(void*), void (*build)(Class*));
// Stops start-up with a message naming the closed type when the definition is missing or not
// generic, its arity differs from the argument count, or an argument's class is not registered.
void CheckClosedGeneric(Class* definition, Class* const* args, size_t count, const char* closedType);
[[noreturn]] void ThrowAbstractGenericInstance(const char* closedType);
// CloseGeneric's work, out of line so that each closed type adds only its constants: checks the
// arguments, then fills `slot` with the closed class (`parent` null: the definition's base).
Class* CloseGenericClass(Class*& slot, Class* definition, Class* const* args, size_t count, const char* closedType,
                         Class* parent, uint32_t instanceSize, void (*construct)(void*), void (*build)(Class*));

namespace detail {
template <class C>
void ConstructClosed(void* mem) {
    if constexpr (__is_abstract(C)) {
        ThrowAbstractGenericInstance(__PRETTY_FUNCTION__);
    } else if constexpr (kConstructible<C, NoConstructor>) {
        ::new (mem) C(NoConstructor{});  // created by class: the managed constructor runs later
    } else if constexpr (kConstructible<C>) {
        ::new (mem) C();
    } else {
        ThrowAbstractGenericInstance(__PRETTY_FUNCTION__);  // no constructor without arguments
    }
}
}  // namespace detail

// The class a type argument stands for: a pointer to a class (managed or an interface mixin)
// is that class.
template <class A>
Class* TypeArgumentClass() {
    if constexpr (std::is_pointer_v<A> && std::is_class_v<std::remove_pointer_t<A>>) {
        return ClassOf<std::remove_cv_t<std::remove_pointer_t<A>>>();
    } else {
        return ClassOf<A>();
    }
}

namespace detail {
// The first use's work, kept out of the callers: every ClassOf and New of a closed type inlines
// only the slot's test, not the type arguments' own resolution.
template <class C, class... Args>
[[gnu::noinline]] Class* MakeClosedClass(Class* definition, void (*build)(Class*), Class* parent) {
    std::array<Class*, sizeof...(Args)> args{TypeArgumentClass<Args>()...};
    Class* k = CloseGenericClass(ClassSlot<C>::value, definition, args.data(), args.size(), __PRETTY_FUNCTION__, parent,
                                 static_cast<uint32_t>(sizeof(C)), &ConstructClosed<C>, build);
    DeclareTypedArrays<C*>(k);
    return k;
}
}  // namespace detail

// The class of C, the closed type of `definition` over Args, made on first use. `parent`
// replaces the definition's base (a closed base such as InvokableCall<T>); `build` adds members.
template <class C, class... Args>
Class* CloseGeneric(Class* definition, void (*build)(Class*) = nullptr, Class* parent = nullptr) {
    if (Class* slot = ClassSlot<C>::value) return slot;
    return detail::MakeClosedClass<C, Args...>(definition, build, parent);
}
}  // namespace managed
