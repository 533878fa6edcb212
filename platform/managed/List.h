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
}  // namespace detail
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
    void AddRange(List* other) {
        if (other == nullptr) managed::ThrowArgumentNull("collection");
        int32_t n = other->_size;
        if (n == 0) return;
        if (Capacity() < _size + n) Grow(_size + n);
        T* d = _items->Get();
        const T* s = other->_items->Get();  // may be this list: copy before the count moves
        for (int32_t i = 0; i < n; ++i) d[_size + i] = s[i];
        _size += n;
        ++_version;
    }
    void AddRange(managed::Array<T>* other) {
        if (other == nullptr) managed::ThrowArgumentNull("collection");
        for (int32_t i = 0, n = other->Length(); i < n; ++i) Add(other->Get()[i]);
    }
    int32_t LastIndexOf(const T& v) const {
        for (int32_t i = _size - 1; i >= 0; --i) {
            if (managed::EqualityTraits<T>::Equal(_items->Get()[i], v)) return i;
        }
        return -1;
    }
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
        for (int32_t i = kept; i < _size; ++i) d[i] = T{};
        _size = kept;
        if (removed > 0) ++_version;
        return removed;
    }
    void RemoveRange(int32_t index, int32_t count) {
        if (index < 0) managed::ThrowArgumentOutOfRange("index");
        if (count < 0) managed::ThrowArgumentOutOfRange("count");
        if (_size - index < count) managed::ThrowArgumentOutOfRange("count");
        if (count == 0) return;
        T* d = _items->Get();
        for (int32_t i = index; i + count < _size; ++i) d[i] = d[i + count];
        for (int32_t i = _size - count; i < _size; ++i) d[i] = T{};
        _size -= count;
        ++_version;
    }
    List* GetRange(int32_t index, int32_t count) const {
        if (index < 0) managed::ThrowArgumentOutOfRange("index");
        if (count < 0) managed::ThrowArgumentOutOfRange("count");
        if (_size - index < count) managed::ThrowArgumentOutOfRange("count");
        auto* r = managed::New<List>(count);
        for (int32_t i = 0; i < count; ++i) r->Add(_items->Get()[index + i]);
        return r;
    }
    void Reverse() {
        if (_size > 1) std::reverse(_items->Get(), _items->Get() + _size);
        ++_version;
    }
    // Sort with the default order, or with comparison(a, b) returning <0, 0 or >0. Not stable,
    // like the reference sort; a comparison that throws leaves the list permuted but whole.
    void Sort() {
        Sort([](const T& a, const T& b) { return managed::DefaultCompare<T>(a, b); });
    }
    template <class C>
    void Sort(C&& comparison) {
        if (_size > 1) managed::detail::SafeSort(_items->Get(), _size, comparison);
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
