// System.Collections.Generic.List<T>: a managed backing array, a count and a version. The
// engine's serializer reads and writes the three fields directly (_items, _size, _version).
#pragma once

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Equality.h"
#include "platform/managed/Metadata.h"

namespace managed {
[[noreturn]] void ThrowArgumentOutOfRange(const char* parameter);
[[noreturn]] void ThrowInvalidOperation(const char* message);
Class* GetListDefinition();
// Closed generic class of a definition, built once (under a lock) by build().
Class* GetOrCreateClosedGeneric(Class* definition, const std::vector<Class*>& args, uint32_t instanceSize,
                                void (*construct)(void*), void (*build)(Class*));
}  // namespace managed

namespace System::Collections::Generic {
template <class T>
class List : public Object {
public:
    List() = default;
    explicit List(int32_t capacity) {
        if (capacity < 0) managed::ThrowArgumentOutOfRange("capacity");
        if (capacity > 0) _items = managed::Array<T>::New(capacity);
    }

    int32_t Count() const { return _size; }
    int32_t get_Count() const { return _size; }
    int32_t Capacity() const { return _items ? _items->Length() : 0; }
    T& operator[](int32_t i) {
        if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(_size)) managed::ThrowArgumentOutOfRange("index");
        return _items->Get()[i];
    }
    T get_Item(int32_t i) { return (*this)[i]; }
    void set_Item(int32_t i, const T& v) {
        (*this)[i] = v;
        ++_version;
    }
    void Add(const T& v) {
        if (_items == nullptr || _size == _items->Length()) Grow(_size + 1);
        _items->Get()[_size++] = v;
        ++_version;
    }
    void Insert(int32_t index, const T& v) {
        if (static_cast<uint32_t>(index) > static_cast<uint32_t>(_size)) managed::ThrowArgumentOutOfRange("index");
        if (_items == nullptr || _size == _items->Length()) Grow(_size + 1);
        T* d = _items->Get();
        for (int32_t i = _size; i > index; --i) d[i] = d[i - 1];
        d[index] = v;
        ++_size;
        ++_version;
    }
    void RemoveAt(int32_t index) {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size)) managed::ThrowArgumentOutOfRange("index");
        T* d = _items->Get();
        for (int32_t i = index; i + 1 < _size; ++i) d[i] = d[i + 1];
        --_size;
        d[_size] = T{};
        ++_version;
    }
    bool Remove(const T& v) {
        int32_t i = IndexOf(v);
        if (i < 0) return false;
        RemoveAt(i);
        return true;
    }
    int32_t IndexOf(const T& v) const {
        for (int32_t i = 0; i < _size; ++i) {
            if (managed::EqualityTraits<T>::Equal(_items->Get()[i], v)) return i;
        }
        return -1;
    }
    bool Contains(const T& v) const { return IndexOf(v) >= 0; }
    void Clear() {
        if (_size > 0) {
            T* d = _items->Get();
            for (int32_t i = 0; i < _size; ++i) d[i] = T{};
        }
        _size = 0;
        ++_version;
    }
    managed::Array<T>* ToArray() const {
        auto* a = managed::Array<T>::New(_size);
        for (int32_t i = 0; i < _size; ++i) a->Get()[i] = _items->Get()[i];
        return a;
    }
    T* begin() { return _items ? _items->Get() : nullptr; }
    T* end() { return _items ? _items->Get() + _size : nullptr; }

    // The engine writes these directly (the serializer fills lists in place).
    managed::Array<T>* _items = nullptr;
    int32_t _size = 0;
    int32_t _version = 0;

private:
    void Grow(int32_t min) {
        int32_t cap = Capacity() == 0 ? 4 : Capacity() * 2;
        if (cap < min) cap = min;
        auto* a = managed::Array<T>::New(cap);
        for (int32_t i = 0; i < _size; ++i) a->Get()[i] = _items->Get()[i];
        _items = a;
    }
};
}  // namespace System::Collections::Generic

namespace managed {
template <class T>
using List = System::Collections::Generic::List<T>;

namespace detail {
void AddListFields(Class* k, ClassGetter itemsType, int32_t itemsOffset, int32_t sizeOffset, int32_t versionOffset);
}
template <class T>
struct ClassResolver<System::Collections::Generic::List<T>> {
    using L = System::Collections::Generic::List<T>;
    static Class* Get() {
        Class*& slot = ClassSlot<L>::value;
        if (!slot) {
            Class* element = ClassOf<T>();
            if (!element) FatalUnregisteredClass(__PRETTY_FUNCTION__);
            slot = GetOrCreateClosedGeneric(
                GetListDefinition(), {element}, sizeof(L), [](void* mem) { ::new (mem) L(); },
                [](Class* k) {
                    detail::AddListFields(k, &ClassOf<Array<T>>, MemberOffset(&L::_items),
                                          MemberOffset(&L::_size),
                                          MemberOffset(&L::_version));
                });
        }
        return slot;
    }
};
}  // namespace managed
