// Managed arrays (System.Array): a 32-bit length and the elements back to back from offset 32,
// in their native layout and stride. Arrays whose elements hold no managed references are
// allocated pointer-free (not scanned); the others are scanned.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/managed/Object.h"

namespace managed {
class ArrayBase : public System::Object {
    MORVA_CLASS_NAMED("System", ArrayBase, "Array", System::Object)

  public:
    static constexpr std::size_t kDataOffset = 32;

    int32_t Length() const { return length_; }
    int32_t GetRank() const { return rank_; }
    int32_t GetLength(int dimension) const { return rank_ == 1 ? length_ : lengths_[dimension]; }
    // Element class (from the array class).
    Class* GetElementClass() const;
    uint32_t GetElementSize() const;
    void* Data() { return reinterpret_cast<char*>(this) + kDataOffset; }
    const void* Data() const { return reinterpret_cast<const char*>(this) + kDataOffset; }
    // Address of element i; the index is not checked (callers compute it from the length).
    void* ElementAddress(int32_t i, uint32_t elementSize) {
        return static_cast<char*>(Data()) + static_cast<std::size_t>(i) * elementSize;
    }
    // Throws IndexOutOfRangeException when i is outside [0, length). Inline: every element read passes here, and
    // a call for one compare cost more than the read.
    void CheckIndex(int32_t i) const {
        if (__builtin_expect(static_cast<uint32_t>(i) >= static_cast<uint32_t>(length_), 0)) ThrowOutOfRange();
    }

  protected:
    [[noreturn, gnu::cold]] static void ThrowOutOfRange();
    friend ArrayBase* AllocateArray(Class*, int64_t);
    friend ArrayBase* NewArrayOfClass(Class*, int32_t);
    friend ArrayBase* NewArrayOfClassAt(void*, Class*, int32_t);
    friend ArrayBase* NewArray2DOfClass(Class*, int32_t, int32_t);
    ArrayBase() = default;
    int32_t length_ = 0;
    int32_t rank_ = 1;
    int32_t lengths_[2] = {0, 0};
};
static_assert(sizeof(ArrayBase) == ArrayBase::kDataOffset);

ArrayBase* AllocateArray(Class* arrayClass, int64_t count);
// An array of an array class (from GetArrayClass or ClassOf<Array<T>>).
ArrayBase* NewArrayOfClass(Class* arrayClass, int32_t length);
ArrayBase* NewArray2DOfClass(Class* arrayClass, int32_t length0, int32_t length1);
// A one-dimensional array of an array class constructed in memory the caller made: ArrayBytes(arrayClass, length)
// zeroed bytes of collector memory, scanned unless the class is pointer-free (as many objects made together are).
// The length is checked as NewArrayOfClass checks it.
std::size_t ArrayBytes(Class* arrayClass, int32_t length);
ArrayBase* NewArrayOfClassAt(void* memory, Class* arrayClass, int32_t length);
// The typed C++ object an array class's arrays are constructed as (the first one set stays): from its
// element class's registration (SetElementArrayConstructs) or, for element classes that do not declare
// theirs (interfaces, arrays), when typed code first names the array type.
void SetArrayConstruct(Class* arrayClass, void (*construct)(void*));
// What an element class's one- and two-dimensional arrays are constructed as, declared when the
// element class is registered, before any array of it exists (the first declaration stays).
void SetElementArrayConstructs(Class* element, void (*rank1)(void*), void (*rank2)(void*));
// One-dimensional array of an element class, elements zeroed. A negative length raises
// System.OverflowException, as managed code does.
ArrayBase* NewArray(Class* elementClass, int32_t length);
// Two-dimensional array [length0, length1], row-major.
ArrayBase* NewArray2D(Class* elementClass, int32_t length0, int32_t length1);

template <class T>
class Array : public ArrayBase {
  public:
    static_assert(__is_trivially_copyable(T), "array elements are values or managed pointers");
    static Array* New(int32_t length) { return static_cast<Array*>(NewArrayOfClass(ClassOf<Array>(), length)); }
    T* begin() { return static_cast<T*>(Data()); }
    T* end() { return begin() + length_; }
    const T* begin() const { return static_cast<const T*>(Data()); }
    const T* end() const { return begin() + length_; }
    T& operator[](int32_t i) {
        CheckIndex(i);
        return begin()[i];
    }
    const T& operator[](int32_t i) const {
        CheckIndex(i);
        return begin()[i];
    }
    T* Get() { return begin(); }
};

template <class T>
class Array2D : public ArrayBase {
  public:
    static Array2D* New(int32_t length0, int32_t length1) {
        return static_cast<Array2D*>(NewArray2DOfClass(ClassOf<Array2D>(), length0, length1));
    }
    T& At(int32_t i0, int32_t i1);
    T* Get() { return static_cast<T*>(Data()); }
};
[[noreturn]] void ThrowIndexOutOfRange();
template <class T>
T& Array2D<T>::At(int32_t i0, int32_t i1) {
    if (i0 < 0 || i1 < 0 || i0 >= lengths_[0] || i1 >= lengths_[1]) ThrowIndexOutOfRange();
    return Get()[static_cast<std::size_t>(i0) * static_cast<std::size_t>(lengths_[1]) + static_cast<std::size_t>(i1)];
}

namespace detail {
template <class A>
void ConstructArrayAs(void* mem) {
    ::new (mem) A();
}
}  // namespace detail
// An array made by class, whatever makes it (the engine, reflection, a list filled by the engine), is
// then an object of the typed class that code views it through, so the view is the object's own type.
template <class E>
void DeclareTypedArrays(Class* element) {
    SetElementArrayConstructs(element, &detail::ConstructArrayAs<Array<E>>, &detail::ConstructArrayAs<Array2D<E>>);
}

template <class T>
struct ClassResolver<Array<T>> {
    static Class* Get();
    // The first use's work, out of the callers.
    [[gnu::noinline]] static Class* Make();
};
template <class T>
struct ClassResolver<Array2D<T>> {
    static Class* Get();
    [[gnu::noinline]] static Class* Make();
};
Class* GetArrayClass(Class* element, int rank);
template <class T>
Class* ClassResolver<Array<T>>::Get() {
    if (Class* k = ClassSlot<Array<T>>::value) return k;
    return Make();
}
template <class T>
Class* ClassResolver<Array<T>>::Make() {
    Class* k = GetArrayClass(ClassOf<T>(), 1);
    if (!k) FatalUnregisteredClass(__PRETTY_FUNCTION__);
    SetArrayConstruct(k, &detail::ConstructArrayAs<Array<T>>);
    return ClassSlot<Array<T>>::value = k;
}
template <class T>
Class* ClassResolver<Array2D<T>>::Get() {
    if (Class* k = ClassSlot<Array2D<T>>::value) return k;
    return Make();
}
template <class T>
Class* ClassResolver<Array2D<T>>::Make() {
    Class* k = GetArrayClass(ClassOf<T>(), 2);
    if (!k) FatalUnregisteredClass(__PRETTY_FUNCTION__);
    SetArrayConstruct(k, &detail::ConstructArrayAs<Array2D<T>>);
    return ClassSlot<Array2D<T>>::value = k;
}
}  // namespace managed
