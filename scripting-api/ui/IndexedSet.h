#pragma once
// MorvaEngine.UI.Collections.IndexedSet`1: a list with a dictionary from element to position, for
// constant-time membership, addition and removal. Removal moves the last element into the gap, so
// the order is not stable; callers iterate by index.

#include <cstdint>
#include <type_traits>

#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"

namespace MorvaEngine::UI::Collections {

namespace detail {
managed::Class* IndexedSetDefinition();
[[noreturn]] void ThrowRandomInsertion();
[[noreturn]] void ThrowNoEnumerator();
}  // namespace detail

template <class T>
class IndexedSet : public System::Object {
    static_assert(std::is_pointer_v<T>, "indexed sets hold references");

  public:
    void Add(T item) {
        if (!m_Dictionary->TryAdd(item, m_List->Count())) return;
        m_List->Add(item);
    }
    bool Remove(T item) {
        int32_t index = -1;
        if (!m_Dictionary->TryGetValue(item, &index)) return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int32_t index) {
        T item = (*m_List)[index];
        m_Dictionary->Remove(item);
        int32_t last = m_List->Count() - 1;
        if (index == last) {
            m_List->RemoveAt(index);
            return;
        }
        T moved = (*m_List)[last];
        (*m_List)[index] = moved;
        m_Dictionary->set_Item(moved, index);
        m_List->RemoveAt(last);
    }
    bool Contains(T item) const { return m_Dictionary->ContainsKey(item); }
    int32_t IndexOf(T item) const {
        int32_t index = -1;
        return m_Dictionary->TryGetValue(item, &index) ? index : -1;
    }
    T get_Item(int32_t index) { return (*m_List)[index]; }
    void set_Item(int32_t index, T item) {
        T previous = (*m_List)[index];
        m_Dictionary->Remove(previous);
        (*m_List)[index] = item;
        m_Dictionary->set_Item(item, index);
    }
    int32_t get_Count() const { return m_List->Count(); }
    int32_t Count() const { return m_List->Count(); }
    bool get_IsReadOnly() const { return false; }
    void Clear() {
        m_List->Clear();
        m_Dictionary->Clear();
    }
    void CopyTo(managed::Array<T>* array, int32_t arrayIndex) {
        if (array == nullptr) managed::ThrowArgumentNull("array");
        if (arrayIndex < 0) managed::ThrowArgumentOutOfRange("arrayIndex");
        if (array->Length() - arrayIndex < m_List->Count()) managed::ThrowArgumentOutOfRange("arrayIndex");
        for (int32_t i = 0; i < m_List->Count(); ++i) array->Get()[arrayIndex + i] = (*m_List)[i];
    }
    // match(T) -> bool; a removed position is tested again with the element moved into it.
    template <class P>
    void RemoveAll(P&& match) {
        int32_t i = 0;
        while (i < m_List->Count()) {
            T item = (*m_List)[i];
            if (match(item)) {
                Remove(item);
            } else {
                ++i;
            }
        }
    }
    // comparison(T, T) -> int32; then every element's recorded position is rewritten.
    template <class C>
    void Sort(C&& sortLayoutFunction) {
        m_List->Sort(sortLayoutFunction);
        for (int32_t i = 0; i < m_List->Count(); ++i) m_Dictionary->set_Item((*m_List)[i], i);
    }
    void Insert(int32_t, T) { detail::ThrowRandomInsertion(); }
    void GetEnumerator() { detail::ThrowNoEnumerator(); }

    managed::List<T>* m_List = managed::New<managed::List<T>>();
    managed::Dictionary<T, int32_t>* m_Dictionary = managed::New<managed::Dictionary<T, int32_t>>();
};

}  // namespace MorvaEngine::UI::Collections

namespace managed {
template <class T>
struct ClassResolver<MorvaEngine::UI::Collections::IndexedSet<T>> {
    using S = MorvaEngine::UI::Collections::IndexedSet<T>;
    static Class* Get() {
        Class*& slot = ClassSlot<S>::value;
        if (!slot) {
            Class* element = ClassOf<T>();
            if (!element) FatalUnregisteredClass(__PRETTY_FUNCTION__);
            slot = GetOrCreateClosedGeneric(
                MorvaEngine::UI::Collections::detail::IndexedSetDefinition(), {element}, sizeof(S),
                [](void* mem) { ::new (mem) S(); }, nullptr);
        }
        return slot;
    }
};
}  // namespace managed
