/*
 * Keeps master records in caches that remember insertion order, one per record class, and reads
 * records from the database one row at a time. The caches live in a shared memory store under the
 * class name; filling one merges into the stored cache and then drops the oldest entries above a
 * limit. That limit is itself a constant read through MConstant's cache. One process-wide
 * recursive lock guards the caches. The enumerator opens its query on the first MoveNext and
 * closes it at the end, on failure or on Dispose.
 */
#include "game/masterdata/store/MasterRecord.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "framework/core/caching/Memory.h"
#include "framework/core/logging/Logger.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/managed/Binding.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"

namespace Vantor::Model::Orvels {
namespace {
using System::String;
template <class T>
using List = System::Collections::Generic::List<T>;

managed::StaticRoot<Pinwale::Memory> s_memory{managed::StaticImage::Game};
std::mutex s_memoryMutex;
// Set once the missing or unreadable cache limit was reported; a new database may mend it.
std::atomic<bool> s_cacheLimitReported{false};

// Checked once without the lock for the common case and again under it, so two threads arriving
// together don't each create a store and lose what one of them put in.
Pinwale::Memory* Store() {
    Pinwale::Memory* memory = s_memory.Get();
    if (memory != nullptr) return memory;
    std::lock_guard<std::mutex> lock(s_memoryMutex);
    if (s_memory.Get() == nullptr) s_memory = managed::New<Pinwale::Memory>();
    return s_memory.Get();
}

// Null when nothing is stored under the name; the callers below rely on that to create the cache.
RecordCache* StoredCache(String* className) {
    return static_cast<RecordCache*>(Store()->GetObject(className, managed::ClassOf<RecordCache>()));
}

// A limit of zero or less means no limit. With limit 2 and entries a, b, c added in that order, a
// is dropped.
void ApplyLimit(RecordCache* cache, int32_t limit) {
    if (limit <= 0) return;
    while (cache->get_Count() > limit) cache->RemoveOldest();
}
}  // namespace

// --- RecordCache ----------------------------------------------------------------------------------

namespace {
// Recursive because guarded methods call one another: Put holds the lock while Remove and Add take
// it again. With a plain mutex that would deadlock.
std::recursive_mutex& CachesLock() {
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace

RecordCache::Guard::Guard() { CachesLock().lock(); }
RecordCache::Guard::~Guard() { CachesLock().unlock(); }

// Entries live in numbered slots: index_ maps a key to its slot, and keys_, values_, prev_ and
// next_ are parallel arrays over the slots. prev_ and next_ chain the used slots from oldest
// (head_) to newest (tail_), with -1 for no neighbour.
RecordCache::RecordCache()
    : index_(managed::New<System::Collections::Generic::Dictionary<String*, int32_t>>()),
      keys_(managed::New<List<String*>>()),
      values_(managed::New<List<BaseMasterData*>>()) {}

String* RecordCache::KeyAt(int32_t slot) { return keys_->get_Item(slot); }
BaseMasterData* RecordCache::ValueAt(int32_t slot) { return values_->get_Item(slot); }

int32_t RecordCache::get_Count() {
    Guard guard;
    return count_;
}

bool RecordCache::ContainsKey(String* key) {
    Guard guard;
    return index_->ContainsKey(key);
}

BaseMasterData* RecordCache::Find(String* key) {
    if (key == nullptr) return nullptr;  // a NULL name column holds no record
    Guard guard;
    int32_t slot = -1;
    return index_->TryGetValue(key, &slot) ? values_->get_Item(slot) : nullptr;
}

bool RecordCache::TryGetValue(String* key, BaseMasterData** value) {
    Guard guard;
    int32_t slot = -1;
    if (!index_->TryGetValue(key, &slot)) {
        *value = nullptr;
        return false;
    }
    *value = values_->get_Item(slot);
    return true;
}

// Refuses a repeated key before changing anything. Example: a, b, c take slots 0, 1, 2; removing b
// frees slot 1; adding d reuses slot 1 but joins the chain at the tail, so the order is a, c, d
// although the slots read 0, 2, 1.
void RecordCache::Add(String* key, BaseMasterData* value) {
    Guard guard;
    if (index_->ContainsKey(key)) managed::ThrowDuplicateKey();
    int32_t slot;
    if (free_ >= 0) {
        slot = free_;
        // For a free slot next_ holds the next free one, so it must be read before the slot is
        // linked in as the newest.
        free_ = next_[size_t(slot)];
        keys_->set_Item(slot, key);
        values_->set_Item(slot, value);
    } else {
        slot = keys_->Count();
        keys_->Add(key);
        values_->Add(value);
        prev_.push_back(-1);
        next_.push_back(-1);
    }
    prev_[size_t(slot)] = tail_;
    next_[size_t(slot)] = -1;
    if (tail_ >= 0) {
        next_[size_t(tail_)] = slot;
    } else {
        head_ = slot;
    }
    tail_ = slot;
    index_->Add(key, slot);
    ++count_;
}

// Removing first avoids the duplicate refusal in Add and moves a replaced key to the newest end,
// so it is dropped last.
void RecordCache::Put(String* key, BaseMasterData* value) {
    Guard guard;
    Remove(key);
    Add(key, value);
}

// Takes no lock itself; Remove and RemoveOldest hold it. The slot must be in use, since its
// neighbours and its key are read here.
void RecordCache::Unlink(int32_t slot) {
    const int32_t before = prev_[size_t(slot)];
    const int32_t after = next_[size_t(slot)];
    if (before >= 0) {
        next_[size_t(before)] = after;
    } else {
        head_ = after;
    }
    if (after >= 0) {
        prev_[size_t(after)] = before;
    } else {
        tail_ = before;
    }
    // Must come before the key is cleared, because the key is looked up from the slot.
    index_->Remove(keys_->get_Item(slot));
    keys_->set_Item(slot, nullptr);
    values_->set_Item(slot, nullptr);
    // The freed slot goes to the front of the free list and is the first to be reused; the arrays
    // don't shrink.
    next_[size_t(slot)] = free_;
    free_ = slot;
    --count_;
}

bool RecordCache::Remove(String* key) {
    Guard guard;
    int32_t slot = -1;
    if (key == nullptr || !index_->TryGetValue(key, &slot)) return false;
    Unlink(slot);
    return true;
}

bool RecordCache::RemoveOldest() {
    Guard guard;
    if (head_ < 0) return false;
    Unlink(head_);
    return true;
}

// The free list is reset too, since its slot numbers would point past the emptied arrays.
void RecordCache::Clear() {
    Guard guard;
    index_->Clear();
    keys_->Clear();
    values_->Clear();
    prev_.clear();
    next_.clear();
    head_ = tail_ = free_ = -1;
    count_ = 0;
}

// Returns a new list, so the caller can walk it after the lock is released while the cache
// changes.
List<String*>* RecordCache::get_Keys() {
    Guard guard;
    auto* keys = managed::New<List<String*>>(count_);
    ForEach([keys](String* key, BaseMasterData*) { keys->Add(key); });
    return keys;
}

List<BaseMasterData*>* RecordCache::get_Values() {
    Guard guard;
    auto* values = managed::New<List<BaseMasterData*>>(count_);
    ForEach([values](String*, BaseMasterData* value) { values->Add(value); });
    return values;
}

// --- BaseMasterData -------------------------------------------------------------------------------

String* BaseMasterData::CacheKeyOf(managed::Class* klass) { return String::Intern(klass->GetFullName()); }

// With nothing stored, the result is a new empty cache that is not put in the store: entries added
// to it directly would be lost to later callers.
RecordCache* BaseMasterData::GetCacheByKey(String* className) {
    RecordCache* cache = StoredCache(className);
    return cache != nullptr ? cache : managed::New<RecordCache>();
}

RecordCache* BaseMasterData::SetCacheByKey(String* className, RecordCache* data, int32_t limit) {
    RecordCache::Guard guard;
    if (data == nullptr) managed::ThrowArgumentNull("data");
    RecordCache* cache = StoredCache(className);
    if (cache == nullptr) {
        cache = managed::New<RecordCache>();
        Store()->SetObject(className, cache);
    }
    // The stored dictionary itself is merged into: entries of data replace theirs and become the newest.
    if (cache != data) data->ForEach([cache](String* key, BaseMasterData* value) { cache->Put(key, value); });
    // Applied after the merge, so the limit counts old and new entries together and the oldest go
    // first.
    ApplyLimit(cache, limit);
    return cache;
}

// A null record returns null without creating a cache.
RecordCache* BaseMasterData::PutByKey(String* className, String* key, BaseMasterData* record, int32_t limit) {
    RecordCache::Guard guard;
    if (record == nullptr) return nullptr;
    RecordCache* cache = StoredCache(className);
    if (cache == nullptr) {
        cache = managed::New<RecordCache>();
        Store()->SetObject(className, cache);
    }
    cache->Put(key, record);
    ApplyLimit(cache, limit);
    return cache;
}

void BaseMasterData::ClearCache() {
    RecordCache::Guard guard;
    Store()->RemoveAll();
    s_cacheLimitReported.store(false);
}

// Returns 0 when the constant is missing or no integer, which ApplyLimit takes as no limit.
int32_t BaseMasterData::get_MaxCacheNum() {
    MConstant* constant = MConstant::LoadById(MORVA_LITERAL("db.common_cache_number"));
    String* value = constant != nullptr ? constant->get_Value() : nullptr;
    int32_t limit = 0;
    if (value != nullptr && managed::corlib::TryParseInt32(value->View(), limit)) return limit;
    // The exchange lets one caller report, even when several threads get here at once.
    if (!s_cacheLimitReported.exchange(true)) {
        Pinwale::Logger::Get<BaseMasterData>()->Error(
            MORVA_LITERAL("db.common_cache_number is missing or not an integer: the record caches keep every "
                          "record"));
    }
    return 0;
}

// Cuts the table and the key column out of the statement. For "SELECT id, value, description FROM
// m_constant" and row 3 the place reads "m_constant row 3, column id". Position 7 is just past
// "SELECT ", so the key must be the first selected column; a table name ending the statement is
// taken to its end.
void ReportBrokenKey(const char* selectStatement, int32_t row, System::String* key) {
    const std::string_view query(selectStatement);
    const size_t from = query.find(" FROM ");
    const size_t tableEnd = query.find(' ', from + 6);
    const size_t columnEnd = query.find_first_of(", ", 7);
    const std::string place = std::string(query.substr(from + 6, tableEnd - (from + 6))) + " row " +
                              std::to_string(row) + ", column " + std::string(query.substr(7, columnEnd - 7));
    Common::StoredValues::ReportUnreadable(key == nullptr ? "key (NULL)" : "key (repeated)", key, place.c_str(),
                                           "the table is not cached");
}

// Compares exact classes, so other exceptions derived from ArgumentException are not mistaken for
// a NULL or repeated key.
bool IsBrokenKeyRefusal(System::Exception* error) {
    managed::Class* k = managed::GetObjectClass(error);
    return k == managed::ClassOf<System::ArgumentException>() || k == managed::ClassOf<System::ArgumentNullException>();
}

// --- MasterRecordSequence -------------------------------------------------------------------------

bool MasterRecordEnumerator::MoveNext() {
    if (finished_) return false;
    // The query is opened here and not when the enumerator is made, so its errors surface at the
    // first MoveNext.
    if (client_ == nullptr) {
        finished_ = true;  // a query that cannot be prepared ends the enumeration
        client_ = managed::New<Database::MasterSqliteClient>(sequence_->Query(), parameters_);
        finished_ = false;
    }
    auto* client = static_cast<Database::MasterSqliteClient*>(client_);
    System::Object* record = nullptr;
    try {
        // Without a current row the record stays null, which ends the enumeration below.
        if (client->get_IsStatementInRow()) record = read_(client);
    } catch (...) {
        finished_ = true;
        current_ = nullptr;
        // Disposed quietly so that the exception already under way is the one the caller sees.
        client->DisposeQuietly();
        throw;
    }
    current_ = record;
    if (record != nullptr) return true;
    finished_ = true;
    client->Dispose();
    return false;
}

void MasterRecordEnumerator::Reset() {
    managed::ThrowNew<System::NotSupportedException>("Specified method is not supported.");
}

// May come before the first MoveNext, when there is no client yet; a later MoveNext then returns
// false and opens no query.
void MasterRecordEnumerator::Dispose() {
    finished_ = true;
    current_ = nullptr;
    if (client_ != nullptr) client_->Dispose();
}

// Each call makes a new enumerator with its own query, so a sequence can be walked again although
// an enumerator can't be reset.
System::Collections::IEnumerator* MasterRecordSequence::GetEnumerator() {
    return managed::New<MasterRecordEnumerator>(this, parameters_, read_);
}

MORVA_BIND(RecordCache) {
    MORVA_GETTER(Count);
    MORVA_METHOD(ContainsKey).Params("key");
    MORVA_METHOD(Clear);
}
MORVA_BIND(BaseMasterData) {
    MORVA_METHOD(ClearCache);
    MORVA_GETTER(MaxCacheNum);
}
MORVA_BIND(MasterRecordSequence) {
    b.ClassFlags(managed::kSealedClass);
    b.Interface<System::Collections::IEnumerable>();
    MORVA_METHOD(GetEnumerator, managed::kVirtualMethod);
}
// Declaring IDisposable lets a managed foreach that is left early still close the query.
MORVA_BIND(MasterRecordEnumerator) {
    b.ClassFlags(managed::kSealedClass);
    b.Interface<System::Collections::IEnumerator>();
    b.Interface<System::IDisposable>();
    MORVA_METHOD(Dispose, managed::kVirtualMethod);
}

}  // namespace Vantor::Model::Orvels
