#pragma once
// The untyped collection protocols (System.Collections: IEnumerable, ICollection, IList,
// IDictionary, IDictionaryEnumerator, DictionaryEntry). A managed class has one C++ base, so the
// protocols are C++ mixins beside it: C++ callers reach them with dynamic_cast from the object, and
// the metadata lists them as interfaces. Members whose managed names clash with a class's typed
// members carry an "Object" suffix in C++ (GetItemObject for the untyped indexer, AddObject, …);
// the untyped CopyTo is CopyToArray.
// Untyped enumerators over List and Dictionary box value elements and fail, like the typed ones,
// once the collection changes.
#include <cstdint>
#include <optional>
#include <type_traits>

#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/List.h"

namespace System::Collections {

class ICollection : public IEnumerable {
    MORVA_INTERFACE("System.Collections", ICollection)
    virtual int32_t get_Count() const = 0;
    virtual bool get_IsSynchronized() = 0;
    virtual Object* get_SyncRoot() = 0;
    // ICollection.CopyTo: the elements into a one-dimensional array from `index` (see CheckUntypedCopy).
    virtual void CopyToArray(managed::ArrayBase* array, int32_t index) = 0;

  protected:
    ~ICollection() = default;
};

class IList : public ICollection {
    MORVA_INTERFACE("System.Collections", IList)
    virtual Object* GetItemObject(int32_t index) = 0;              // this[index] get
    virtual void SetItemObject(int32_t index, Object* value) = 0;  // this[index] set
    virtual int32_t AddObject(Object* value) = 0;                  // the new element's position
    virtual bool ContainsObject(Object* value) = 0;
    virtual int32_t IndexOfObject(Object* value) = 0;
    virtual void InsertObject(int32_t index, Object* value) = 0;
    virtual void RemoveObject(Object* value) = 0;
    virtual void RemoveAt(int32_t index) = 0;
    virtual void Clear() = 0;
    virtual bool get_IsReadOnly() = 0;
    virtual bool get_IsFixedSize() = 0;

  protected:
    ~IList() = default;
};

struct DictionaryEntry {
    MORVA_VALUE_TYPE("System.Collections", DictionaryEntry)
    Object* key;
    Object* value;
    Object* get_Key() const { return key; }
    Object* get_Value() const { return value; }
};

// Current is the boxed DictionaryEntry.
class IDictionaryEnumerator : public IEnumerator {
    MORVA_INTERFACE("System.Collections", IDictionaryEnumerator)
    virtual Object* get_Key() = 0;
    virtual Object* get_Value() = 0;
    virtual DictionaryEntry get_Entry() = 0;
};

class IDictionary : public ICollection {
    MORVA_INTERFACE("System.Collections", IDictionary)
    IDictionaryEnumerator* GetEnumerator() override = 0;
    virtual Object* GetItemObject(Object* key) = 0;              // this[key] get
    virtual void SetItemObject(Object* key, Object* value) = 0;  // this[key] set
    virtual void AddObject(Object* key, Object* value) = 0;
    virtual bool ContainsObject(Object* key) = 0;
    virtual void RemoveObject(Object* key) = 0;
    virtual void Clear() = 0;
    virtual ICollection* GetKeysObject() = 0;    // Keys
    virtual ICollection* GetValuesObject() = 0;  // Values
    virtual bool get_IsReadOnly() = 0;
    virtual bool get_IsFixedSize() = 0;

  protected:
    ~IDictionary() = default;
};

}  // namespace System::Collections

namespace managed {

// A value as an untyped object: value types boxed, references as they are.
template <class T>
System::Object* ToObject(const T& value) {
    if constexpr (std::is_pointer_v<T>) {
        return value;
    } else {
        return Box(value);
    }
}

// The checks of an untyped CopyTo of `count` elements of class `elementClass` into `array` from
// `index`: ArgumentNullException for no array, ArgumentOutOfRangeException for a negative index,
// ArgumentException for an array of another rank, too little room, or an element type that is not
// assignable to or from `elementClass`.
void CheckUntypedCopy(ArrayBase* array, int32_t index, int32_t count, Class* elementClass);
// Stores `value` at position i of a one-dimensional array, unboxed for an array of values;
// InvalidCastException when it does not fit the element type.
void SetArrayElement(ArrayBase* array, int32_t i, System::Object* value);

template <class T>
void CopyToUntypedArray(List<T>* items, ArrayBase* array, int32_t index) {
    CheckUntypedCopy(array, index, items->Count(), ClassOf<std::remove_pointer_t<T>>());
    for (int32_t i = 0; i < items->Count(); ++i) SetArrayElement(array, index + i, ToObject((*items)[i]));
}

namespace detail {
[[noreturn]] void ThrowEnumerationNotStarted();
[[noreturn]] void ThrowEnumerationFinished();
Class* ListObjectEnumeratorDefinition();
Class* DictionaryObjectEnumeratorDefinition();
}  // namespace detail

// IEnumerator over a List<T>.
template <class T>
class ListObjectEnumerator final : public System::Collections::IEnumerator {
  public:
    ListObjectEnumerator() = default;
    explicit ListObjectEnumerator(List<T>* list) : list_(list) {}
    bool MoveNext() override {
        if (!started_) {
            started_ = true;
            at_ = list_->begin();
            end_ = list_->end();
        } else if (at_ != end_) {
            ++at_;
        }
        return at_ != end_;
    }
    System::Object* get_Current() override {
        if (!started_) detail::ThrowEnumerationNotStarted();
        if (!(at_ != end_)) detail::ThrowEnumerationFinished();
        return ToObject(*at_);
    }
    void Reset() override { started_ = false; }

  private:
    List<T>* list_ = nullptr;
    typename List<T>::Enumerator at_, end_;
    bool started_ = false;
};

// IDictionaryEnumerator over a Dictionary<K, V>, in its enumeration order.
template <class K, class V>
class DictionaryObjectEnumerator final : public System::Collections::IDictionaryEnumerator {
  public:
    DictionaryObjectEnumerator() = default;
    explicit DictionaryObjectEnumerator(Dictionary<K, V>* map) : map_(map) {}
    bool MoveNext() override {
        if (!at_) {
            at_.emplace(map_->begin());
            end_.emplace(map_->end());
        } else if (*at_ != *end_) {
            ++*at_;
        }
        return *at_ != *end_;
    }
    System::Object* get_Current() override { return Box(get_Entry()); }
    System::Object* get_Key() override { return ToObject(Current().key); }
    System::Object* get_Value() override { return ToObject(Current().value); }
    System::Collections::DictionaryEntry get_Entry() override { return {get_Key(), get_Value()}; }
    void Reset() override {
        at_.reset();
        end_.reset();
    }

  private:
    typename Dictionary<K, V>::Entry& Current() {
        if (!at_) detail::ThrowEnumerationNotStarted();
        if (!(*at_ != *end_)) detail::ThrowEnumerationFinished();
        return **at_;
    }
    Dictionary<K, V>* map_ = nullptr;
    std::optional<typename Dictionary<K, V>::Iterator> at_, end_;
};

// An untyped read-only collection over a list of objects (the untyped Keys and Values of a map:
// a snapshot, like the typed ones).
class ObjectCollection final : public System::Object, public System::Collections::ICollection {
    MORVA_CLASS("System.Collections", ObjectCollection, System::Object)

  public:
    ObjectCollection() : items_(New<List<System::Object*>>()) {}
    explicit ObjectCollection(List<System::Object*>* items) : items_(items) {}
    int32_t get_Count() const override { return items_->Count(); }
    bool get_IsSynchronized() override { return false; }
    System::Object* get_SyncRoot() override { return this; }
    void CopyToArray(ArrayBase* array, int32_t index) override { CopyToUntypedArray(items_, array, index); }
    System::Collections::IEnumerator* GetEnumerator() override {
        return New<ListObjectEnumerator<System::Object*>>(items_);
    }

  private:
    List<System::Object*>* items_ = nullptr;
};

template <class T>
struct ClassResolver<ListObjectEnumerator<T>> {
    using C = ListObjectEnumerator<T>;
    static Class* Get() {
        Class*& slot = ClassSlot<C>::value;
        if (!slot) {
            slot = GetOrCreateClosedGeneric(
                detail::ListObjectEnumeratorDefinition(), {ClassOf<T>()}, sizeof(C), [](void* mem) { ::new (mem) C(); },
                nullptr);
        }
        return slot;
    }
};
template <class K, class V>
struct ClassResolver<DictionaryObjectEnumerator<K, V>> {
    using C = DictionaryObjectEnumerator<K, V>;
    static Class* Get() {
        Class*& slot = ClassSlot<C>::value;
        if (!slot) {
            slot = GetOrCreateClosedGeneric(
                detail::DictionaryObjectEnumeratorDefinition(), {ClassOf<K>(), ClassOf<V>()}, sizeof(C),
                [](void* mem) { ::new (mem) C(); }, nullptr);
        }
        return slot;
    }
};

}  // namespace managed
