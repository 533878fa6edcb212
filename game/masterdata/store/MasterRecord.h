#pragma once
// The master record family: BaseMasterData (the class-wide record cache, one dictionary per record
// class in a store keyed by the class's full name), the cache's insertion-ordered dictionary and the
// lazy sequence that LoadAll hands out. Each record class of game/masterdata lists its columns once and
// gets LoadFromPK, LoadAll, CacheAll and ToString from MasterRecordImpl.h (included by record .cpp
// files only).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/Collections.h"

class Sqlite;
namespace System {
class Exception;
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace Collections::Generic
}  // namespace System
namespace managed {
class Class;
}

namespace Vantor::Model::Orvels {

class BaseMasterData;

// A record class's cache: key text to record, oldest first. Adding, removing and moving one entry to
// the end are O(1), so a cache-first lookup can re-cache its hit at every call. The caches are shared by
// the main thread and the title's worker that fills them (a lookup re-caches, so reading writes too):
// every operation holds one re-entrant lock common to all caches.
class RecordCache : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", RecordCache, System::Object)

  public:
    // Holds the caches' lock for its lifetime.
    class Guard {
      public:
        Guard();
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };

    RecordCache();

    int32_t get_Count();
    bool ContainsKey(System::String* key);
    // Null when absent or for a null key.
    BaseMasterData* Find(System::String* key);
    template <class T>
    T* Find(System::String* key) {
        return static_cast<T*>(Find(key));
    }
    bool TryGetValue(System::String* key, BaseMasterData** value);
    // ArgumentException when the key is present (the table's keys are unique).
    void Add(System::String* key, BaseMasterData* value);
    // Removes the key if present and adds the entry as the newest.
    void Put(System::String* key, BaseMasterData* value);
    bool Remove(System::String* key);
    void Clear();
    // Drops the oldest entry; false when empty.
    bool RemoveOldest();

    // Oldest first, as new lists.
    System::Collections::Generic::List<System::String*>* get_Keys();
    System::Collections::Generic::List<BaseMasterData*>* get_Values();
    // Oldest first; the body may not change the cache.
    template <class F>
    void ForEach(F&& body) {
        Guard guard;
        for (int32_t slot = head_; slot >= 0; slot = next_[size_t(slot)]) body(KeyAt(slot), ValueAt(slot));
    }

  private:
    System::String* KeyAt(int32_t slot);
    BaseMasterData* ValueAt(int32_t slot);
    void Unlink(int32_t slot);

    System::Collections::Generic::Dictionary<System::String*, int32_t>* index_;
    System::Collections::Generic::List<System::String*>* keys_;
    System::Collections::Generic::List<BaseMasterData*>* values_;
    std::vector<int32_t> prev_;
    std::vector<int32_t> next_;
    int32_t head_ = -1;
    int32_t tail_ = -1;
    int32_t free_ = -1;
    int32_t count_ = 0;
};

class BaseMasterData : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", BaseMasterData, System::Object)

  public:
    // The stored dictionary of T, or a new empty one that is not stored.
    template <class T>
    static RecordCache* GetCache() {
        return GetCacheByKey(CacheKey<T>());
    }
    // Merges data into T's cache (an entry of data replaces and becomes newer than the rest), drops the
    // oldest entries above limit (0 or less: no limit), stores and returns the cache.
    template <class T>
    static RecordCache* SetCache(RecordCache* data, int32_t limit) {
        return SetCacheByKey(CacheKey<T>(), data, limit);
    }
    // The same for one record, without a dictionary; nothing for null.
    template <class T>
    static RecordCache* SetCache(System::String* key, T* record, int32_t limit) {
        return PutByKey(CacheKey<T>(), key, record, limit);
    }
    // Every record class's cache goes.
    static void ClearCache();
    // The constant "db.common_cache_number", read at every use; a missing or unreadable value means no
    // limit (logged once).
    static int32_t get_MaxCacheNum();

    // The store's key of T: its full class name.
    template <class T>
    static System::String* CacheKey() {
        static System::String* key = CacheKeyOf(managed::ClassOf<T>());
        return key;
    }
    static System::String* CacheKeyOf(managed::Class* klass);
    static RecordCache* GetCacheByKey(System::String* className);
    static RecordCache* SetCacheByKey(System::String* className, RecordCache* data, int32_t limit);
    static RecordCache* PutByKey(System::String* className, System::String* key, BaseMasterData* record, int32_t limit);
};

// "unreadable key in TABLE row N, column C" (the table and the key column read from the record's query),
// once per place: a cached table's row whose key is NULL or repeats an earlier row's.
void ReportBrokenKey(const char* selectStatement, int32_t row, System::String* key);
// True for the record cache's refusal of such a key (a null or repeated key), which stores nothing.
bool IsBrokenKeyRefusal(System::Exception* error);

// The lazy result of LoadAll: nothing runs until the first step of an enumeration; each enumeration
// runs the query anew on its own client, which it closes at the end, when disposed (a break out of
// ForEach) and when a step fails.
class MasterRecordSequence final : public System::Object, public System::Collections::IEnumerable {
    MORVA_CLASS("Vantor.Model.Orvels", MasterRecordSequence, System::Object)

  public:
    // Records of the cached family derive from BaseMasterData, the battle records from the root object.
    using RowReader = System::Object* (*)(Sqlite* row);
    MasterRecordSequence(std::string query, System::Collections::Generic::List<System::String*>* parameters,
                         RowReader read)
        : query_(std::move(query)), parameters_(parameters), read_(read) {}
    System::Collections::IEnumerator* GetEnumerator() override;
    const std::string& Query() const { return query_; }

  private:
    std::string query_;
    System::Collections::Generic::List<System::String*>* parameters_;
    RowReader read_;
};

// One enumeration of a MasterRecordSequence; its client is made at the first step.
class MasterRecordEnumerator final : public System::Collections::IEnumerator {
    MORVA_CLASS("Vantor.Model.Orvels", MasterRecordEnumerator, System::Object)

  public:
    MasterRecordEnumerator(MasterRecordSequence* sequence,
                           System::Collections::Generic::List<System::String*>* parameters,
                           MasterRecordSequence::RowReader read)
        : sequence_(sequence), parameters_(parameters), read_(read) {}

    // The next row as a record; at the end (or when a step fails) the client is disposed first.
    bool MoveNext() override;
    System::Object* get_Current() override { return current_; }
    // NotSupportedException.
    void Reset() override;
    // Closes the client of an enumeration left before its end.
    void Dispose();

  private:
    MasterRecordSequence* sequence_;
    System::Collections::Generic::List<System::String*>* parameters_;
    MasterRecordSequence::RowReader read_;
    Sqlite* client_ = nullptr;
    System::Object* current_ = nullptr;
    bool finished_ = false;
};

}  // namespace Vantor::Model::Orvels
