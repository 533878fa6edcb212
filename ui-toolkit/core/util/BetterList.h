#pragma once
// BetterList`1: the toolkit's growable array. Its backing array (`buffer`, a managed array whose
// length is the capacity) and its count (`size`) are public, so per-frame streams are read and written
// in place and handed to meshes without copying; the storage is kept across Clear.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Generic.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"

namespace liro::detail {
// The open definitions "BetterList`1" and "BetterList`1/CompareFunc", registered with the util classes.
managed::Class* BetterListDefinition();
managed::Class* BetterListCompareFuncDefinition();
[[noreturn]] void ThrowListIndexOutOfRange();
[[noreturn]] void ThrowListWithoutArray();

// Element equality of Contains, IndexOf and Remove: the value type's component equality (floats equal
// when equal or both NaN), reference identity or the object's own Equals.
inline bool SameFloat(float a, float b) { return a == b || (a != a && b != b); }
template <class T>
bool ElementEquals(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>) {
        if (a == b) return true;
        if (a == nullptr || b == nullptr) return false;
        return const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(a)->Equals(
            const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(b));
    } else if constexpr (std::is_floating_point_v<T>) {
        return SameFloat(a, b);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return a == b;
    } else if constexpr (std::is_same_v<T, MorvaEngine::Vector2> || std::is_same_v<T, MorvaEngine::Vector3> ||
                         std::is_same_v<T, MorvaEngine::Vector4> || std::is_same_v<T, MorvaEngine::Color> ||
                         std::is_same_v<T, MorvaEngine::Quaternion>) {
        const float* x = reinterpret_cast<const float*>(&a);
        const float* y = reinterpret_cast<const float*>(&b);
        for (size_t i = 0; i < sizeof(T) / sizeof(float); ++i)
            if (!SameFloat(x[i], y[i])) return false;
        return true;
    } else {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
}
}  // namespace liro::detail

// CompareFunc: (left, right) -> int; above 0 puts left after right. A list of functions answers with
// the last one's result.
template <class T>
class BetterListCompareFunc : public managed::DelegateOf<int32_t(T, T)> {
    MORVA_CLASS("", BetterListCompareFunc, System::MulticastDelegate)
};

template <class T>
class BetterList : public System::Object {
    MORVA_CLASS("", BetterList, System::Object)
  public:
    using CompareFunc = BetterListCompareFunc<T>;

    managed::Array<T>* buffer = nullptr;
    int32_t size = 0;

    void Add(T item) {
        if (buffer == nullptr || size == buffer->Length()) AllocateMore();
        buffer->Get()[size++] = item;
    }
    // Appends count items as that many Adds would (same capacities), copying them at once.
    void AddRange(const T* items, int32_t count) {
        if (count <= 0) return;
        while (buffer == nullptr || buffer->Length() - size < count) AllocateMore();
        std::memcpy(buffer->Get() + size, items, sizeof(T) * static_cast<size_t>(count));
        size += count;
    }
    // Grows the list by count items left for the caller to write, returning the first of them (fills write
    // their quads in place).
    T* AddSlots(int32_t count) {
        while (buffer == nullptr || buffer->Length() - size < count) AllocateMore();
        T* slots = buffer->Get() + size;
        size += count;
        return slots;
    }
    // Appends count copies of item.
    void AddRepeated(T item, int32_t count) {
        if (count <= 0) return;
        while (buffer == nullptr || buffer->Length() - size < count) AllocateMore();
        T* data = buffer->Get() + size;
        for (int32_t i = 0; i < count; ++i) data[i] = item;
        size += count;
    }
    // Before index for 0 <= index < size; any other index appends.
    void Insert(int32_t index, T item) {
        if (buffer == nullptr || size == buffer->Length()) AllocateMore();
        if (index > -1 && index < size) {
            T* data = buffer->Get();
            for (int32_t i = size; i > index; --i) data[i] = data[i - 1];
            data[index] = item;
            ++size;
        } else {
            Add(item);
        }
    }
    void RemoveAt(int32_t index) {
        if (buffer == nullptr || index < 0 || index >= size) return;
        --size;
        T* data = buffer->Get();
        for (int32_t i = index; i < size; ++i) data[i] = data[i + 1];
        data[size] = T{};
    }
    bool Remove(T item) {
        if (buffer == nullptr) return false;
        T* data = buffer->Get();
        for (int32_t i = 0; i < size; ++i) {
            if (liro::detail::ElementEquals(data[i], item)) {
                --size;
                for (int32_t b = i; b < size; ++b) data[b] = data[b + 1];
                data[size] = T{};
                return true;
            }
        }
        return false;
    }
    T Pop() {
        if (buffer == nullptr || size == 0) return T{};
        T item = buffer->Get()[--size];
        buffer->Get()[size] = T{};
        return item;
    }
    bool Contains(T item) const { return IndexOf(item) != -1; }
    int32_t IndexOf(T item) const {
        if (buffer == nullptr || size < 1) return -1;
        const T* data = buffer->Get();
        for (int32_t i = 0; i < size; ++i)
            if (liro::detail::ElementEquals(data[i], item)) return i;
        return -1;
    }
    void Clear() { size = 0; }
    void Release() {
        size = 0;
        buffer = nullptr;
    }
    // Trims the array to size and returns it (the list's own array); null for an empty list.
    managed::Array<T>* ToArray() {
        Trim();
        return buffer;
    }
    // Checked against the capacity, not the size.
    T get_Item(int32_t index) const { return const_cast<BetterList*>(this)->Slot(index); }
    void set_Item(int32_t index, T value) { Slot(index) = value; }
    T& operator[](int32_t index) { return Slot(index); }

    // The adjacent-swap sort with a moving start: stable, quadratic, for short lists.
    template <class F>
    void Sort(F&& comparer) {
        if (buffer == nullptr) return;
        int32_t start = 0;
        int32_t last = size - 1;
        bool changed = true;
        while (changed) {
            changed = false;
            T* data = buffer->Get();
            for (int32_t i = start; i < last; ++i) {
                if (comparer(data[i], data[i + 1]) > 0) {
                    T temp = data[i];
                    data[i] = data[i + 1];
                    data[i + 1] = temp;
                    changed = true;
                } else if (!changed) {
                    start = (i == 0) ? 0 : i - 1;
                }
            }
        }
    }
    void Sort(CompareFunc* comparer) {
        Sort([comparer](T a, T b) { return comparer->Invoke(a, b); });
    }

    // A fresh enumerator that reads size anew at every step.
    managed::Enumerator GetEnumerator() { return Enumerate(this); }

  private:
    T& Slot(int32_t index) {
        if (buffer == nullptr) liro::detail::ThrowListWithoutArray();
        if (index < 0 || index >= buffer->Length()) liro::detail::ThrowListIndexOutOfRange();
        return buffer->Get()[index];
    }
    void AllocateMore() {
        int32_t capacity = buffer == nullptr ? 32 : (buffer->Length() * 2 > 32 ? buffer->Length() * 2 : 32);
        auto* grown = managed::Array<T>::New(capacity);
        if (buffer != nullptr && size > 0) std::memcpy(grown->Get(), buffer->Get(), sizeof(T) * buffer->Length());
        buffer = grown;
    }
    void Trim() {
        if (size > 0) {
            if (size < buffer->Length()) {
                auto* exact = managed::Array<T>::New(size);
                std::memcpy(exact->Get(), buffer->Get(), sizeof(T) * size);
                buffer = exact;
            }
        } else {
            buffer = nullptr;
        }
    }
    static managed::Enumerator Enumerate(BetterList* list) {
        if (list->buffer == nullptr) co_return;
        for (int32_t i = 0; i < list->size; ++i) {
            T item = list->buffer->Get()[i];
            if constexpr (std::is_pointer_v<T>) {
                co_yield static_cast<System::Object*>(item);
            } else {
                co_yield managed::Box(item);
            }
        }
    }
};

namespace managed {
template <class T>
struct ClassResolver<BetterList<T>> {
    static Class* Get() { return CloseGeneric<BetterList<T>, T>(liro::detail::BetterListDefinition()); }
};
template <class T>
struct ClassResolver<BetterListCompareFunc<T>> {
    static Class* Get() {
        return CloseGeneric<BetterListCompareFunc<T>, T>(liro::detail::BetterListCompareFuncDefinition());
    }
};
}  // namespace managed
