#pragma once
// The generic collections beyond List and Dictionary: Queue<T>, Stack<T>, HashSet<T>, the
// untyped Hashtable, KeyValuePair<K,V> and Nullable<T>. Storage lives on the collector's heap,
// so managed elements stay visible; enumeration is versioned like List's.
#include <cstdint>

#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"

namespace managed {
Class* GetQueueDefinition();
Class* GetStackDefinition();
Class* GetHashSetDefinition();
[[noreturn]] void ThrowEmptyCollection(const char* message);  // InvalidOperationException
[[noreturn]] void ThrowNullableWithoutValue();
}  // namespace managed

namespace System::Collections::Generic {

template <class K, class V>
struct KeyValuePair {
    K key;
    V value;
    K get_Key() const { return key; }
    V get_Value() const { return value; }
};

// First in, first out over a ring of slots.
template <class T>
class Queue : public Object {
  public:
    // Makes the `count` elements of a queue handed out before they exist, oldest first, from its context and the
    // place in it that the queue was given (see Deferred).
    using MakeElements = managed::Array<T>* (*)(System::Object* context, int32_t from, int32_t count);

    Queue() = default;
    explicit Queue(int32_t capacity) {
        if (capacity < 0) managed::ThrowArgumentOutOfRange("capacity");
        if (capacity > 0) _array = managed::Array<T>::New(capacity);
    }
    // A queue of `count` elements that `make` makes from `context` (at `from` in it) the first time anything reads
    // or changes the queue; until then only its count is known. Each element is made once, so the queue reads as if
    // it had been filled at once. For queues of many elements of which most are never read, or read much later.
    static Queue* Deferred(int32_t count, MakeElements make, System::Object* context, int32_t from = 0) {
        if (count < 0) managed::ThrowArgumentOutOfRange("count");
        auto* queue = managed::New<Queue>();
        if (count == 0) return queue;
        queue->_size = count;
        queue->_make = make;
        queue->_makeContext = context;
        queue->_makeFrom = from;
        return queue;
    }
    int32_t get_Count() const { return _size; }
    int32_t Count() const { return _size; }
    void Enqueue(const T& v) {
        Made();
        if (_array == nullptr || _size == _array->Length()) SetCapacity(_size < 4 ? 4 : _size * 2);
        _array->Get()[_tail] = v;
        _tail = (_tail + 1) % _array->Length();
        ++_size;
        ++_version;
    }
    T Dequeue() {
        if (_size == 0) managed::ThrowEmptyCollection("Queue empty.");
        Made();
        T v = _array->Get()[_head];
        _array->Get()[_head] = T{};
        _head = (_head + 1) % _array->Length();
        --_size;
        ++_version;
        return v;
    }
    T Peek() const {
        if (_size == 0) managed::ThrowEmptyCollection("Queue empty.");
        Made();
        return _array->Get()[_head];
    }
    bool Contains(const T& v) const {
        Made();
        for (int32_t i = 0; i < _size; ++i) {
            if (managed::EqualityTraits<T>::Equal(At(i), v)) return true;
        }
        return false;
    }
    void Clear() {
        if (_make != nullptr) {
            _make = nullptr;  // nothing was made: nothing to make now
            _makeContext = nullptr;
        } else {
            for (int32_t i = 0; i < _size; ++i) At(i) = T{};
        }
        _head = _tail = _size = 0;
        ++_version;
    }
    managed::Array<T>* ToArray() const {
        Made();
        auto* a = managed::Array<T>::New(_size);
        for (int32_t i = 0; i < _size; ++i) a->Get()[i] = At(i);
        return a;
    }
    // Oldest first.
    class Enumerator {
      public:
        Enumerator(Queue* q, int32_t i) : q_(q), i_(i), version_(q->_version) {}
        T& operator*() const { return q_->At(i_); }
        Enumerator& operator++() {
            if (q_->_version != version_) managed::ThrowCollectionModified();
            ++i_;
            return *this;
        }
        bool operator!=(const Enumerator& o) const {
            if (q_->_version != version_) managed::ThrowCollectionModified();
            return i_ != o.i_;
        }

      private:
        Queue* q_;
        int32_t i_, version_;
    };
    Enumerator begin() {
        Made();
        return Enumerator(this, 0);
    }
    Enumerator end() { return Enumerator(this, _size); }

  private:
    // Makes a deferred queue's elements, once; a maker giving another number of them leaves the queue empty.
    void Made() const {
        if (_make != nullptr) [[unlikely]]
            const_cast<Queue*>(this)->MakeNow();
    }
    void MakeNow() {
        managed::Array<T>* made = _make(_makeContext, _makeFrom, _size);  // a maker that throws leaves it deferred
        _make = nullptr;
        _makeContext = nullptr;
        if (made == nullptr || made->Length() != _size) {
            _size = 0;
            managed::ThrowEmptyCollection("Queue elements were not made.");
        }
        _array = made;
        _head = 0;
        _tail = 0;  // full: the next element goes round to the start, after a growth
    }
    T& At(int32_t i) const { return _array->Get()[(_head + i) % _array->Length()]; }
    void SetCapacity(int32_t capacity) {
        auto* a = managed::Array<T>::New(capacity);
        for (int32_t i = 0; i < _size; ++i) a->Get()[i] = At(i);
        _array = a;
        _head = 0;
        _tail = _size == capacity ? 0 : _size;
    }
    managed::Array<T>* _array = nullptr;
    int32_t _head = 0, _tail = 0, _size = 0, _version = 0;
    int32_t _makeFrom = 0;
    MakeElements _make = nullptr;
    System::Object* _makeContext = nullptr;
};

// Last in, first out; enumerates from the top.
template <class T>
class Stack : public Object {
  public:
    int32_t get_Count() const { return list_->Count(); }
    int32_t Count() const { return list_->Count(); }
    void Push(const T& v) { list_->Add(v); }
    T Pop() {
        if (list_->Count() == 0) managed::ThrowEmptyCollection("Stack empty.");
        T v = (*list_)[list_->Count() - 1];
        list_->RemoveAt(list_->Count() - 1);
        return v;
    }
    T Peek() const {
        if (list_->Count() == 0) managed::ThrowEmptyCollection("Stack empty.");
        return (*list_)[list_->Count() - 1];
    }
    bool Contains(const T& v) const { return list_->Contains(v); }
    void Clear() { list_->Clear(); }
    managed::Array<T>* ToArray() const {
        int32_t n = list_->Count();
        auto* a = managed::Array<T>::New(n);
        for (int32_t i = 0; i < n; ++i) a->Get()[i] = (*list_)[n - 1 - i];
        return a;
    }
    class Enumerator {
      public:
        Enumerator(List<T>* l, int32_t i) : l_(l), i_(i), version_(l->_version) {}
        T& operator*() const { return (*l_)[i_]; }
        Enumerator& operator++() {
            if (l_->_version != version_) managed::ThrowCollectionModified();
            --i_;
            return *this;
        }
        bool operator!=(const Enumerator& o) const {
            if (l_->_version != version_) managed::ThrowCollectionModified();
            return i_ != o.i_;
        }

      private:
        List<T>* l_;
        int32_t i_, version_;
    };
    Enumerator begin() { return Enumerator(list_, list_->Count() - 1); }
    Enumerator end() { return Enumerator(list_, -1); }

  private:
    List<T>* list_ = managed::New<List<T>>();
};

// A set over a dictionary of its elements (enumerates in insertion order while nothing was removed).
template <class T>
class HashSet : public Object {
  public:
    int32_t get_Count() const { return Count(); }
    int32_t Count() const { return map_->Count() + (hasNull_ ? 1 : 0); }
    bool Add(const T& v) {
        if (Contains(v)) return false;
        if (NullKey(v)) {
            hasNull_ = true;
        } else {
            map_->Add(v, true);
        }
        return true;
    }
    bool Remove(const T& v) { return NullKey(v) ? TakeNull() : map_->Remove(v); }
    bool Contains(const T& v) const { return NullKey(v) ? hasNull_ : map_->ContainsKey(v); }
    void Clear() {
        map_->Clear();
        hasNull_ = false;
    }
    void UnionWith(HashSet* other) {
        if (other == nullptr) managed::ThrowArgumentNull("other");
        for (auto& e : *other->map_) Add(e.key);
        if (other->hasNull_) hasNull_ = true;
    }
    void UnionWith(List<T>* other) {
        if (other == nullptr) managed::ThrowArgumentNull("other");
        for (const T& v : *other) Add(v);
    }
    class Enumerator {
      public:
        explicit Enumerator(typename Dictionary<T, bool>::Iterator it) : it_(it) {}
        const T& operator*() const { return it_->key; }
        Enumerator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const Enumerator& o) const { return it_ != o.it_; }

      private:
        typename Dictionary<T, bool>::Iterator it_;
    };
    Enumerator begin() { return Enumerator(map_->begin()); }
    Enumerator end() { return Enumerator(map_->end()); }

  private:
    // The dictionary refuses null keys; sets of references keep null beside it. (Null is not enumerated.)
    static bool NullKey(const T& v) {
        if constexpr (std::is_pointer_v<T>) {
            return v == nullptr;
        } else {
            (void)v;
            return false;
        }
    }
    bool TakeNull() {
        bool had = hasNull_;
        hasNull_ = false;
        return had;
    }
    Dictionary<T, bool>* map_ = managed::New<Dictionary<T, bool>>();
    bool hasNull_ = false;
};

// Nullable<T>: a value or nothing. Boxing gives null or the boxed value.
template <class T>
struct Nullable {
    T value{};
    bool hasValue = false;
    Nullable() = default;
    Nullable(const T& v) : value(v), hasValue(true) {}  // NOLINT: implicit, as the managed conversion
    bool get_HasValue() const { return hasValue; }
    T get_Value() const {
        if (!hasValue) managed::ThrowNullableWithoutValue();
        return value;
    }
    T GetValueOrDefault() const { return hasValue ? value : T{}; }
    T GetValueOrDefault(const T& fallback) const { return hasValue ? value : fallback; }
    bool operator==(const Nullable& o) const { return hasValue == o.hasValue && (!hasValue || value == o.value); }
};
}  // namespace System::Collections::Generic

namespace System::Collections {
// The untyped table of objects: a missing key reads as null, null keys are refused.
class Hashtable : public Object {
    MORVA_CLASS("System.Collections", Hashtable, Object)

  public:
    int32_t get_Count() const { return map_->Count(); }
    Object* get_Item(Object* key) {
        Object* v = nullptr;
        map_->TryGetValue(key, &v);  // ArgumentNullException for a null key
        return v;
    }
    void set_Item(Object* key, Object* value) { map_->set_Item(key, value); }
    void Add(Object* key, Object* value) { map_->Add(key, value); }
    bool ContainsKey(Object* key) const { return map_->ContainsKey(key); }
    bool Contains(Object* key) const { return map_->ContainsKey(key); }
    void Remove(Object* key) { map_->Remove(key); }
    void Clear() { map_->Clear(); }
    Generic::List<Object*>* get_Keys() { return map_->get_Keys(); }
    Generic::List<Object*>* get_Values() { return map_->get_Values(); }
    Generic::Dictionary<Object*, Object*>::Iterator begin() { return map_->begin(); }
    Generic::Dictionary<Object*, Object*>::Iterator end() { return map_->end(); }

  private:
    Generic::Dictionary<Object*, Object*>* map_ = managed::New<Generic::Dictionary<Object*, Object*>>();
};
}  // namespace System::Collections

namespace managed {
template <class T>
using Queue = System::Collections::Generic::Queue<T>;
template <class T>
using Stack = System::Collections::Generic::Stack<T>;
template <class T>
using HashSet = System::Collections::Generic::HashSet<T>;
template <class T>
using Nullable = System::Collections::Generic::Nullable<T>;
template <class K, class V>
using KeyValuePair = System::Collections::Generic::KeyValuePair<K, V>;

// A nullable boxes to null or to its value's box; unboxing null gives an empty nullable.
template <class T>
System::Object* BoxNullable(const Nullable<T>& v) {
    return v.hasValue ? Box(v.value) : nullptr;
}
template <class T>
Nullable<T> UnboxNullable(System::Object* obj) {
    return obj == nullptr ? Nullable<T>() : Nullable<T>(Unbox<T>(obj));
}

namespace detail {
template <class C, class T>
Class* ClosedCollectionClass(Class* definition) {
    Class*& slot = ClassSlot<C>::value;
    if (!slot) {
        Class* element = ClassOf<T>();
        if (!element) FatalUnregisteredClass(__PRETTY_FUNCTION__);
        slot = GetOrCreateClosedGeneric(
            definition, {element}, sizeof(C), [](void* mem) { ::new (mem) C(); }, nullptr);
    }
    return slot;
}
}  // namespace detail
template <class T>
struct ClassResolver<System::Collections::Generic::Queue<T>> {
    static Class* Get() { return detail::ClosedCollectionClass<Queue<T>, T>(GetQueueDefinition()); }
};
template <class T>
struct ClassResolver<System::Collections::Generic::Stack<T>> {
    static Class* Get() { return detail::ClosedCollectionClass<Stack<T>, T>(GetStackDefinition()); }
};
template <class T>
struct ClassResolver<System::Collections::Generic::HashSet<T>> {
    static Class* Get() { return detail::ClosedCollectionClass<HashSet<T>, T>(GetHashSetDefinition()); }
};
}  // namespace managed
