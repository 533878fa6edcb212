// System.Collections.Generic.List<T>: a managed backing array, a count and a version. The
// engine's serializer reads and writes the three fields directly (_items, _size, _version).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/managed/Array.h"
#include "platform/managed/Equality.h"
#include "platform/managed/Generic.h"
#include "platform/managed/Metadata.h"

namespace managed {
[[noreturn]] void ThrowArgumentOutOfRange(const char* parameter);
[[noreturn]] void ThrowInvalidOperation(const char* message);
[[noreturn]] void ThrowCollectionModified();
[[noreturn]] void ThrowArgumentNull(const char* parameter);
// Default ordering of list elements (Comparer<T>.Default): numbers by value, strings ordinally,
// other objects by identity-free equality only (they must be sorted with a comparison).
int32_t CompareStringsOrdinal(System::String* a, System::String* b);
template <class T>
int32_t DefaultCompare(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, System::String*>) {
        return CompareStringsOrdinal(a, b);
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "sort objects with a comparison");
        return a < b ? -1 : (b < a ? 1 : 0);
    }
}
Class* GetListDefinition();
namespace detail {
// Introsort that stays inside the range whatever the comparison answers (a comparison that is
// not a consistent order must not make the sort read or write past the list). Elements stay in
// the list's array or in locals, where the collector sees them.
template <class T, class C>
void SafeHeapSort(T* a, int32_t n, C& cmp) {
    auto sift = [&](int32_t root, int32_t end) {
        while (2 * root + 1 < end) {
            int32_t child = 2 * root + 1;
            if (child + 1 < end && cmp(a[child], a[child + 1]) < 0) ++child;
            if (cmp(a[root], a[child]) >= 0) return;
            std::swap(a[root], a[child]);
            root = child;
        }
    };
    for (int32_t i = n / 2 - 1; i >= 0; --i) sift(i, n);
    for (int32_t end = n - 1; end > 0; --end) {
        std::swap(a[0], a[end]);
        sift(0, end);
    }
}
template <class T, class C>
void SafeSortRange(T* a, int32_t lo, int32_t hi, C& cmp, int32_t depth) {
    while (hi - lo > 16) {
        if (depth-- <= 0) {
            SafeHeapSort(a + lo, hi - lo, cmp);
            return;
        }
        int32_t mid = lo + (hi - lo) / 2;
        if (cmp(a[mid], a[lo]) < 0) std::swap(a[mid], a[lo]);
        if (cmp(a[hi - 1], a[lo]) < 0) std::swap(a[hi - 1], a[lo]);
        if (cmp(a[hi - 1], a[mid]) < 0) std::swap(a[hi - 1], a[mid]);
        T pivot = a[mid];
        int32_t i = lo, j = hi - 1;
        while (i <= j) {
            while (i < hi && cmp(a[i], pivot) < 0) ++i;
            while (j >= lo && cmp(pivot, a[j]) < 0) --j;
            if (i <= j) std::swap(a[i++], a[j--]);
        }
        // Recurse into the smaller part; the depth bound ends even a degenerate partition.
        if (j + 1 - lo < hi - i) {
            SafeSortRange(a, lo, j + 1, cmp, depth);
            lo = i;
        } else {
            SafeSortRange(a, i, hi, cmp, depth);
            hi = j + 1;
        }
    }
    for (int32_t i = lo + 1; i < hi; ++i) {
        T v = a[i];
        int32_t j = i - 1;
        for (; j >= lo && cmp(v, a[j]) < 0; --j) a[j + 1] = a[j];
        a[j + 1] = v;
    }
}
template <class T, class C>
void SafeSort(T* a, int32_t n, C& cmp) {
    int32_t depth = 0;
    for (int32_t m = n; m > 1; m >>= 1) depth += 2;
    SafeSortRange(a, 0, n, cmp, depth);
}

// The body every List<T> shares, whatever its element type: the elements are moved as bytes (an
// array's elements are trivially copyable), so each closed list adds only its thin typed front,
// not a copy of these loops per element type and unit. The items array is passed in and, where
// it may be replaced, handed back; the front keeps the typed fields.
struct ListShape {
    ClassGetter arrayClass;  // the items array's class (ClassOf<Array<T>>)
    uint32_t elementSize;
};
// How IndexOf compares elements: their bytes (numbers, enumerations, plain values, pointers to
// interface mixins), or the objects' Equals (pointers to managed objects, which start with their
// System.Object).
enum class ListMatch : uint8_t { Bytes, ObjectEquals };
// The items array with room for `min` elements (the first `size` kept): `items` itself when it
// has the room, else a new array of twice the capacity or more.
ArrayBase* ListReserve(ArrayBase* items, int32_t size, int64_t min, ListShape shape);
// Checks index (0..size), makes room and opens the gap at index; returns the items array.
ArrayBase* ListOpenGap(ArrayBase* items, int32_t size, int32_t index, ListShape shape);
// Checks index (0..size-1) and closes the gap; the freed last slot is zeroed.
void ListRemoveAt(ArrayBase* items, int32_t size, int32_t index, uint32_t elementSize);
// Checks index and count against size (the order and parameter names of the managed checks).
void ListCheckRange(int32_t size, int32_t index, int32_t count);
// Removes [index, index + count) of a checked range; the freed slots are zeroed.
void ListRemoveRange(ArrayBase* items, int32_t size, int32_t index, int32_t count, uint32_t elementSize);
// Zeroes [from, from + count).
void ListZero(ArrayBase* items, int32_t from, int32_t count, uint32_t elementSize);
// Appends `count` elements from `source` (which may be the list's own items) after `size`;
// returns the items array.
ArrayBase* ListAppend(ArrayBase* items, int32_t size, const void* source, int32_t count, ListShape shape);
// A new array of the first `size` elements.
ArrayBase* ListToArray(ArrayBase* items, int32_t size, ListShape shape);
void ListReverse(ArrayBase* items, int32_t size, uint32_t elementSize);
// The first (or, with `last`, the final) position whose element matches *value, or -1.
int32_t ListIndexOf(ArrayBase* items, int32_t size, const void* value, uint32_t elementSize, ListMatch match,
                    bool last);
// The sort of pointer elements, one for every list of pointers and every comparison: compare(context, a, b).
using PointerCompare = int32_t (*)(void* context, void* a, void* b);
void ListSortPointers(ArrayBase* items, int32_t size, PointerCompare compare, void* context);

template <class T>
inline constexpr bool kPointerElement = false;
template <class T>
inline constexpr bool kPointerElement<T*> = true;
template <class T>
inline constexpr bool kObjectPointerElement = false;
template <class T>
inline constexpr bool kObjectPointerElement<T*> = __is_class(T) && __is_base_of(System::Object, T);
// A zeroed slot is the element's default (T{}): true for numbers, enumerations, pointers and plain
// structs; a class with member initializers or a constructor writes its T{} itself.
template <class T>
inline constexpr bool kZeroIsDefault = __is_trivially_constructible(T);
}  // namespace detail
}  // namespace managed

namespace System::Collections::Generic {
template <class T>
class List : public Object {
    static managed::detail::ListShape Shape() {
        return {&managed::ClassOf<managed::Array<T>>, static_cast<uint32_t>(sizeof(T))};
    }
    static constexpr uint32_t kElementSize = sizeof(T);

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
        if (_items == nullptr || _size == _items->Length()) Reserve(int64_t{_size} + 1);
        _items->Get()[_size++] = v;
        ++_version;
    }
    void Insert(int32_t index, const T& v) {
        T value = v;  // v may be an element the gap moves
        _items = static_cast<managed::Array<T>*>(managed::detail::ListOpenGap(_items, _size, index, Shape()));
        _items->Get()[index] = value;
        ++_size;
        ++_version;
    }
    void RemoveAt(int32_t index) {
        managed::detail::ListRemoveAt(_items, _size, index, kElementSize);
        --_size;
        if constexpr (!managed::detail::kZeroIsDefault<T>) _items->Get()[_size] = T{};
        ++_version;
    }
    bool Remove(const T& v) {
        int32_t i = IndexOf(v);
        if (i < 0) return false;
        RemoveAt(i);
        return true;
    }
    int32_t IndexOf(const T& v) const { return Search(v, false); }
    bool Contains(const T& v) const { return IndexOf(v) >= 0; }
    void Clear() {
        ResetSlots(0, _size);
        _size = 0;
        ++_version;
    }
    managed::Array<T>* ToArray() const {
        return static_cast<managed::Array<T>*>(managed::detail::ListToArray(_items, _size, Shape()));
    }
    void AddRange(List* other) {
        if (other == nullptr) managed::ThrowArgumentNull("collection");
        Append(other->_items, other->_size);  // may be this list: the count is read before it moves
    }
    void AddRange(managed::Array<T>* other) {
        if (other == nullptr) managed::ThrowArgumentNull("collection");
        Append(other, other->Length());
    }
    int32_t LastIndexOf(const T& v) const { return Search(v, true); }
    // Predicates and comparisons are C++ callables (lambdas, delegate invokers).
    template <class P>
    int32_t FindIndex(P&& match) const {
        for (int32_t i = 0; i < _size; ++i) {
            if (match(_items->Get()[i])) return i;
        }
        return -1;
    }
    template <class P>
    T Find(P&& match) const {
        int32_t i = FindIndex(match);
        return i < 0 ? T{} : _items->Get()[i];
    }
    template <class P>
    bool Exists(P&& match) const {
        return FindIndex(match) >= 0;
    }
    template <class P>
    List* FindAll(P&& match) const {
        auto* r = managed::New<List>();
        for (int32_t i = 0; i < _size; ++i) {
            if (match(_items->Get()[i])) r->Add(_items->Get()[i]);
        }
        return r;
    }
    // Removes every element the predicate accepts, keeping the others in order; returns how many went.
    template <class P>
    int32_t RemoveAll(P&& match) {
        T* d = _size > 0 ? _items->Get() : nullptr;
        int32_t kept = 0;
        for (int32_t i = 0; i < _size; ++i) {
            if (!match(d[i])) d[kept++] = d[i];
        }
        int32_t removed = _size - kept;
        ResetSlots(kept, removed);
        _size = kept;
        if (removed > 0) ++_version;
        return removed;
    }
    void RemoveRange(int32_t index, int32_t count) {
        managed::detail::ListCheckRange(_size, index, count);
        if (count == 0) return;
        managed::detail::ListRemoveRange(_items, _size, index, count, kElementSize);
        _size -= count;
        if constexpr (!managed::detail::kZeroIsDefault<T>) ResetSlots(_size, count);
        ++_version;
    }
    List* GetRange(int32_t index, int32_t count) const {
        managed::detail::ListCheckRange(_size, index, count);
        auto* r = managed::New<List>(count);
        r->Append(_items ? _items->Get() + index : nullptr, count);
        return r;
    }
    void Reverse() {
        managed::detail::ListReverse(_items, _size, kElementSize);
        ++_version;
    }
    // Sort with the default order, or with comparison(a, b) returning <0, 0 or >0. Not stable,
    // like the reference sort; a comparison that throws leaves the list permuted but whole.
    void Sort() {
        Sort([](const T& a, const T& b) { return managed::DefaultCompare<T>(a, b); });
    }
    template <class C>
    void Sort(C&& comparison) {
        if constexpr (managed::detail::kPointerElement<T>) {
            // One sort for every list of pointers: only the comparison's call is per type.
            auto call = [&comparison](const T& a, const T& b) -> int32_t { return comparison(a, b); };
            using F = decltype(call);
            auto compare = [](void* context, void* a, void* b) -> int32_t {
                return (*static_cast<F*>(context))(static_cast<T>(a), static_cast<T>(b));
            };
            managed::detail::ListSortPointers(_items, _size, compare, &call);
        } else if (_size > 1) {
            managed::detail::SafeSort(_items->Get(), _size, comparison);
        }
        ++_version;
    }

    // for-each over the list: a change of the list while enumerating raises
    // InvalidOperationException at the next step, as the managed enumerator does.
    class Enumerator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;
        Enumerator() = default;
        Enumerator(List* list, int32_t index) : list_(list), index_(index), version_(list->_version) {}
        T& operator*() const { return list_->_items->Get()[index_]; }
        T* operator->() const { return &list_->_items->Get()[index_]; }
        Enumerator& operator++() {
            if (list_->_version != version_) managed::ThrowCollectionModified();
            ++index_;
            return *this;
        }
        Enumerator operator++(int) {
            Enumerator e = *this;
            ++*this;
            return e;
        }
        bool operator==(const Enumerator& o) const {
            if (list_ != nullptr && list_->_version != version_) managed::ThrowCollectionModified();
            return index_ == o.index_;
        }
        bool operator!=(const Enumerator& o) const { return !(*this == o); }

      private:
        List* list_ = nullptr;
        int32_t index_ = 0;
        int32_t version_ = 0;
    };
    Enumerator begin() { return Enumerator(this, 0); }
    Enumerator end() { return Enumerator(this, _size); }

    // The engine writes these directly (the serializer fills lists in place).
    managed::Array<T>* _items = nullptr;
    int32_t _size = 0;
    int32_t _version = 0;

  private:
    void Reserve(int64_t min) {
        _items = static_cast<managed::Array<T>*>(managed::detail::ListReserve(_items, _size, min, Shape()));
    }
    void Append(managed::Array<T>* source, int32_t count) { Append(source ? source->Get() : nullptr, count); }
    void Append(const T* source, int32_t count) {
        if (count == 0) return;
        _items = static_cast<managed::Array<T>*>(managed::detail::ListAppend(_items, _size, source, count, Shape()));
        _size += count;
        ++_version;
    }
    // The slots [from, from + count) back to T{} (zeroed, or written where T{} is not zero).
    void ResetSlots(int32_t from, int32_t count) {
        if (count <= 0) return;
        if constexpr (managed::detail::kZeroIsDefault<T>) {
            managed::detail::ListZero(_items, from, count, kElementSize);
        } else {
            for (int32_t i = from; i < from + count; ++i) _items->Get()[i] = T{};
        }
    }
    int32_t Search(const T& v, bool last) const {
        if constexpr (std::is_floating_point_v<T>) {
            // NaN and -0 compare by value, not by bytes.
            for (int32_t k = 0; k < _size; ++k) {
                int32_t i = last ? _size - 1 - k : k;
                if (managed::EqualityTraits<T>::Equal(_items->Get()[i], v)) return i;
            }
            return -1;
        } else {
            constexpr auto match = managed::detail::kObjectPointerElement<T> ? managed::detail::ListMatch::ObjectEquals
                                                                             : managed::detail::ListMatch::Bytes;
            return managed::detail::ListIndexOf(_items, _size, &v, kElementSize, match, last);
        }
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
        if (Class* k = ClassSlot<L>::value) return k;
        return Make();
    }
    [[gnu::noinline]] static Class* Make() {
        Class* k = CloseGeneric<L, T>(GetListDefinition(), &AddFields);
        // The item array's class gets its typed constructor now, so an items array the engine makes
        // by class (filling a list it was handed) is an Array<T> like the ones the list makes itself.
        ClassOf<Array<T>>();
        return k;
    }
    static void AddFields(Class* k) {
        detail::AddListFields(k, &ClassOf<Array<T>>, MemberOffset(&L::_items), MemberOffset(&L::_size),
                              MemberOffset(&L::_version));
    }
};
}  // namespace managed
