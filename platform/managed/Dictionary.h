// System.Collections.Generic.Dictionary<K,V>: a hash table whose entries sit in one array in
// insertion order; while nothing is removed it iterates in insertion order (JSON objects and
// form fields rely on it). A removed slot is reused by the next insertion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/managed/Equality.h"
#include "platform/managed/List.h"

namespace managed {
[[noreturn]] void ThrowDuplicateKey();
[[noreturn]] void ThrowKeyNotFound();
[[noreturn]] void ThrowArgumentNull(const char* parameter);
Class* GetDictionaryDefinition();
}  // namespace managed

namespace System::Collections::Generic {
// A key comparer a dictionary can be made with (in place of the keys' own Equals and hash): a mixin
// that a managed class adds beside its base.
template <class T>
class IEqualityComparer {
  public:
    virtual bool Equals(const T& x, const T& y) = 0;
    virtual int32_t GetHashCode(const T& obj) = 0;

  protected:
    ~IEqualityComparer() = default;
};

template <class K, class V>
class Dictionary : public Object {
  public:
    struct Entry {
        int32_t hash;  // -1: free slot
        int32_t next;
        K key;
        V value;
    };

    Dictionary() = default;
    // Null: the keys' own equality.
    explicit Dictionary(IEqualityComparer<K>* comparer) : comparer_(comparer) {}
    // Room for `capacity` entries before the first resize.
    explicit Dictionary(int32_t capacity) {
        if (capacity < 0) managed::ThrowArgumentOutOfRange("capacity");
        if (capacity > 0) Resize(capacity);
    }
    // The bytes of the block that holds `capacity` entries and their buckets.
    static constexpr std::size_t StorageBytes(int32_t capacity) {
        return (sizeof(Entry) + sizeof(int32_t)) * static_cast<std::size_t>(capacity);
    }
    // Room for `capacity` entries in a block the caller made: StorageBytes(capacity) zeroed bytes of collector
    // memory (scanned where the entries hold references), as a parser making many objects together does.
    Dictionary(int32_t capacity, void* storage) {
        if (capacity < 0) managed::ThrowArgumentOutOfRange("capacity");
        if (capacity > 0) UseStorage(storage, capacity);
    }
    IEqualityComparer<K>* get_Comparer() const { return comparer_; }

    int32_t Count() const { return count_ - freeCount_; }
    // Moves on with every add, set, removal and clear: what an enumerator checks, and what a reader polling for a
    // change can compare.
    int32_t Version() const { return version_; }
    int32_t get_Count() const { return Count(); }
    void Add(const K& key, const V& value) { Insert(key, value, true); }
    // Add that answers false, changing nothing, when the key is already there: one hash, one search.
    bool TryAdd(const K& key, const V& value) {
        CheckKey(key);
        const int32_t hash = HashOf(key);
        if (FindHashed(key, hash) >= 0) return false;
        AddNewHashed(key, hash, value);
        return true;
    }
    void set_Item(const K& key, const V& value) { Insert(key, value, false); }
    // set_Item for a caller that already holds the key's hash (EqualityTraits<K>::Hash of the key), as
    // a parser does that hashed a key's text once for all the objects repeating it. A dictionary with a
    // comparer hashes the key itself.
    void SetItemHashed(const K& key, int32_t keyHash, const V& value) {
        CheckKey(key);
        InsertHashed(key, comparer_ != nullptr ? HashOf(key) : keyHash & 0x7FFFFFFF, value, false);
    }
    // n calls of SetItemHashed, from keys and values side by side (pairs[2i] a key, which the pointer type
    // converts to K, pairs[2i + 1] its value) and hashes[i] the key's hash, as a parser hands over an object's
    // members. A dictionary made with room for them and holding nothing yet takes them without the checks
    // each call would make again.
    template <class P>
    void SetItemsHashed(const P* pairs, const int32_t* hashes, int32_t n) {
        if (comparer_ != nullptr || count_ != 0 || freeCount_ != 0 || capacity_ < n) {
            for (int32_t i = 0; i < n; ++i) SetItemHashed(static_cast<K>(pairs[2 * i]), hashes[i], pairs[2 * i + 1]);
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            const K key = static_cast<K>(pairs[2 * i]);
            CheckKey(key);
            const int32_t hash = hashes[i] & 0x7FFFFFFF;
            const int32_t b = hash % capacity_;
            int32_t j = buckets_[b] - 1;
            while (j >= 0 && !(entries_[j].hash == hash && KeysEqual(entries_[j].key, key))) j = entries_[j].next;
            if (j >= 0) {
                entries_[j].value = pairs[2 * i + 1];
            } else {
                entries_[count_] = Entry{hash, buckets_[b] - 1, key, pairs[2 * i + 1]};
                buckets_[b] = ++count_;
            }
        }
        version_ += n;
    }
    V get_Item(const K& key) const {
        int32_t i = Find(key);
        if (i < 0) managed::ThrowKeyNotFound();
        return entries_[i].value;
    }
    // The value slot of the key (KeyNotFoundException when absent).
    V& operator[](const K& key) {
        int32_t i = Find(key);
        if (i < 0) managed::ThrowKeyNotFound();
        return entries_[i].value;
    }
    bool TryGetValue(const K& key, V* value) const {
        int32_t i = Find(key);
        if (i < 0) {
            *value = V{};
            return false;
        }
        *value = entries_[i].value;
        return true;
    }
    bool ContainsKey(const K& key) const { return Find(key) >= 0; }
    bool Remove(const K& key) {
        CheckKey(key);
        if (buckets_ == nullptr) return false;
        int32_t hash = HashOf(key);
        int32_t b = hash % capacity_;
        int32_t last = -1;
        for (int32_t i = buckets_[b] - 1; i >= 0; last = i, i = entries_[i].next) {
            if (entries_[i].hash == hash && KeysEqual(entries_[i].key, key)) {
                if (last < 0) {
                    buckets_[b] = entries_[i].next + 1;
                } else {
                    entries_[last].next = entries_[i].next;
                }
                entries_[i].hash = -1;
                entries_[i].next = freeList_;
                entries_[i].key = K{};
                entries_[i].value = V{};
                freeList_ = i;
                ++freeCount_;
                ++version_;
                return true;
            }
        }
        return false;
    }
    void Clear() {
        if (count_ > 0) {
            for (int32_t i = 0; i < capacity_; ++i) buckets_[i] = 0;
            for (int32_t i = 0; i < count_; ++i) entries_[i] = Entry{-1, -1, K{}, V{}};
            count_ = 0;
            freeList_ = -1;
            freeCount_ = 0;
        }
        ++version_;
    }

    // Entries (key, value) in slot order: insertion order while nothing was removed. A change of
    // the dictionary while enumerating raises InvalidOperationException at the next step.
    class Iterator {
      public:
        Iterator(Dictionary* d, int32_t i) : d_(d), i_(i), version_(d->version_) { Skip(); }
        Entry& operator*() const { return d_->entries_[i_]; }
        Entry* operator->() const { return &d_->entries_[i_]; }
        Iterator& operator++() {
            if (d_->version_ != version_) managed::ThrowCollectionModified();
            ++i_;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const {
            if (d_->version_ != version_) managed::ThrowCollectionModified();
            return i_ != o.i_;
        }

      private:
        void Skip() {
            while (i_ < d_->count_ && d_->entries_[i_].hash < 0) ++i_;
        }
        Dictionary* d_;
        int32_t i_;
        int32_t version_;
    };
    // The entries' slots, SlotCount() of them in slot order (insertion order while nothing was removed), a free
    // one with a negative hash: for a reader that looks an entry up by its place. Any change may move them.
    const Entry* Slots() const { return entries_; }
    int32_t SlotCount() const { return count_; }

    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, count_); }

    // Keys and values in enumeration order, as new lists (the C++ side has no live views).
    System::Collections::Generic::List<K>* get_Keys() {
        auto* r = managed::New<System::Collections::Generic::List<K>>(Count());
        for (int32_t i = 0; i < count_; ++i) {
            if (entries_[i].hash >= 0) r->Add(entries_[i].key);
        }
        return r;
    }
    System::Collections::Generic::List<V>* get_Values() {
        auto* r = managed::New<System::Collections::Generic::List<V>>(Count());
        for (int32_t i = 0; i < count_; ++i) {
            if (entries_[i].hash >= 0) r->Add(entries_[i].value);
        }
        return r;
    }
    bool ContainsValue(const V& value) const {
        for (int32_t i = 0; i < count_; ++i) {
            if (entries_[i].hash >= 0 && managed::EqualityTraits<V>::Equal(entries_[i].value, value)) return true;
        }
        return false;
    }

  private:
    static constexpr bool kEntriesPointerFree =
        (std::is_arithmetic_v<K> || std::is_enum_v<K>)&&(std::is_arithmetic_v<V> || std::is_enum_v<V>);
    int32_t HashOf(const K& key) const {
        return (comparer_ != nullptr ? comparer_->GetHashCode(key) : managed::EqualityTraits<K>::Hash(key)) &
               0x7FFFFFFF;
    }
    bool KeysEqual(const K& a, const K& b) const {
        return comparer_ != nullptr ? comparer_->Equals(a, b) : managed::EqualityTraits<K>::Equal(a, b);
    }
    static void CheckKey(const K& key) {
        if constexpr (std::is_pointer_v<K>) {
            if (key == nullptr) managed::ThrowArgumentNull("key");
        }
    }
    int32_t Find(const K& key) const {
        CheckKey(key);
        if (buckets_ == nullptr) return -1;
        return FindHashed(key, HashOf(key));
    }
    int32_t FindHashed(const K& key, int32_t hash) const {
        if (buckets_ == nullptr) return -1;
        for (int32_t i = buckets_[hash % capacity_] - 1; i >= 0; i = entries_[i].next) {
            if (entries_[i].hash == hash && KeysEqual(entries_[i].key, key)) return i;
        }
        return -1;
    }
    void Insert(const K& key, const V& value, bool add) {
        CheckKey(key);
        InsertHashed(key, HashOf(key), value, add);
    }
    void InsertHashed(const K& key, int32_t hash, const V& value, bool add) {
        int32_t found = FindHashed(key, hash);
        if (found >= 0) {
            if (add) managed::ThrowDuplicateKey();
            entries_[found].value = value;
            ++version_;
            return;
        }
        AddNewHashed(key, hash, value);
    }
    // A key known to be absent.
    void AddNewHashed(const K& key, int32_t hash, const V& value) {
        if (buckets_ == nullptr) Resize(3);
        int32_t index;
        if (freeCount_ > 0) {
            index = freeList_;
            freeList_ = entries_[index].next;
            --freeCount_;
        } else {
            if (count_ == capacity_) Resize(capacity_ * 2 + 1);
            index = count_++;
        }
        int32_t b = hash % capacity_;
        entries_[index] = Entry{hash, buckets_[b] - 1, key, value};
        buckets_[b] = index + 1;
        ++version_;
    }
    void Resize(int32_t capacity) {
        UseStorage(managed::AllocObjectMemory(StorageBytes(capacity), kEntriesPointerFree), capacity);
    }
    // The entries move into a zeroed block of StorageBytes(capacity).
    void UseStorage(void* block, int32_t capacity) {
        // Entries and buckets share one block (the entries first, for their alignment).
        const size_t entryBytes = sizeof(Entry) * static_cast<size_t>(capacity);
        auto* entries = static_cast<Entry*>(block);
        auto* buckets = reinterpret_cast<int32_t*>(static_cast<char*>(block) + entryBytes);
        for (int32_t i = 0; i < count_; ++i) entries[i] = entries_[i];
        for (int32_t i = count_; i < capacity; ++i) entries[i] = Entry{-1, -1, K{}, V{}};
        for (int32_t i = 0; i < count_; ++i) {
            if (entries[i].hash >= 0) {
                int32_t b = entries[i].hash % capacity;
                entries[i].next = buckets[b] - 1;
                buckets[b] = i + 1;
            }
        }
        buckets_ = buckets;
        entries_ = entries;
        capacity_ = capacity;
    }

    int32_t* buckets_ = nullptr;  // 1-based entry index per bucket, 0 = empty; inside the entries' block
    Entry* entries_ = nullptr;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
    int32_t freeList_ = -1;
    int32_t freeCount_ = 0;
    int32_t version_ = 0;
    IEqualityComparer<K>* comparer_ = nullptr;  // inside a managed object: seen by the collector
};
}  // namespace System::Collections::Generic

namespace managed {
template <class K, class V>
using Dictionary = System::Collections::Generic::Dictionary<K, V>;

template <class K, class V>
struct ClassResolver<System::Collections::Generic::Dictionary<K, V>> {
    using D = System::Collections::Generic::Dictionary<K, V>;
    static Class* Get() {
        if (Class* k = ClassSlot<D>::value) return k;
        return Make();
    }
    // The first use's work, out of the callers.
    [[gnu::noinline]] static Class* Make() {
        Class* key = ClassOf<K>();
        Class* value = ClassOf<V>();
        if (!key || !value) FatalUnregisteredClass(__PRETTY_FUNCTION__);
        Class* k = GetOrCreateClosedGeneric(
            GetDictionaryDefinition(), {key, value}, sizeof(D), [](void* mem) { ::new (mem) D(); }, nullptr);
        DeclareTypedArrays<D*>(k);
        return ClassSlot<D>::value = k;
    }
};
}  // namespace managed
