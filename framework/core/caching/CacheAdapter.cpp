/*
 * Implements the named caches over two parallel records: a Memory holding the values and a map
 * from key text to the id of the countdown waiting on it. Each store, removal and expiry changes
 * both under the exclusive side of expireSlim_, while lookups share the lock. A countdown comes
 * back through a weak handle into Expire, which acts only if its id is still the mapped one.
 * Adapters other than the default live in a pool kept inside the application cache, and Create and
 * Delete reach it under one static lock.
 */
#include "framework/core/caching/CacheAdapter.h"

#include <mutex>

#include "framework/core/caching/Caches.h"
#include "framework/core/caching/ExpiryTimers.h"
#include "framework/core/caching/Memory.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

using CacheAdapterPool = managed::Dictionary<System::String*, ICacheAdapter*>;

// Indexed by CachingGeneric and null until CachingDefinitions::Register fills it, so that must run
// before a closed form of either generic is resolved.
managed::Class* g_definitions[static_cast<int>(detail::CachingGeneric::Count)] = {};

std::mutex s_cacheLifecycleLock;  // Create and Delete
std::mutex s_defaultLock;
managed::StaticRoot<CacheAdapter> s_default{managed::StaticImage::Game};

// Callers hold s_cacheLifecycleLock; without it two threads could both miss the key, and the
// second pool would replace the first along with its adapters.
CacheAdapterPool* GetCacheAdapterPool(ApplicationCache* cache) {
    System::String* key = MORVA_LITERAL(CacheAdapter::CacheAdapterPoolKey);
    if (!cache->Contains(key)) cache->Set<CacheAdapterPool*>(key, managed::New<CacheAdapterPool>());
    return cache->Get<CacheAdapterPool*>(key);
}

// Compares text, not references, so an equal id built at run time also matches. The literal has to
// stay equal to DefaultCacheAdapterId, or Create would pool a second adapter under the default id.
// A null id is not the default.
bool IsDefaultId(System::String* id) { return id && id->EqualsText(u"Pinwale.CacheAdapter.Default"); }

void CheckExpireSeconds(int32_t expireSeconds) {
    if (expireSeconds < -1) detail::ThrowExpireSecondsOutOfRange(expireSeconds);
}

}  // namespace

namespace detail {
// The class resolvers in the header close these definitions over a concrete TValue.
managed::Class* CachingDefinition(CachingGeneric which) { return g_definitions[static_cast<int>(which)]; }

void ThrowExpireSecondsOutOfRange(int32_t expireSeconds) {
    managed::ThrowNew<System::ArgumentException>(
        "Expected argument expireSeconds was greater than -1(-1 means Timeout.Infinite), but was %d", expireSeconds);
}

void CheckKey(System::String* key) {
    if (System::String::IsNullOrEmpty(key)) managed::ThrowArgumentNull("key");
}

void CheckGetArguments(System::String* key, System::Object* fallback) {
    CheckKey(key);
    if (!fallback) managed::ThrowArgumentNull("fallback");
}
}  // namespace detail

// self_ holds only a weak handle to the new adapter; countdown callbacks share that handle rather
// than the adapter itself.
CacheAdapter::CacheAdapter(System::String* id, int32_t expireSeconds)
    : memory_(managed::New<Memory>()), id_(id), self_(std::make_shared<managed::WeakHandle<CacheAdapter>>(this)) {
    // Going through the setter makes construction reject an expiry below -1 as well.
    set_ExpireSeconds(expireSeconds);
}

ICacheAdapter* CacheAdapter::get_Default() {
    // The check and the creation share one lock, so simultaneous first callers get the same
    // adapter.
    std::lock_guard<std::mutex> lock(s_defaultLock);
    if (!s_default.Get()) {
        s_default =
            managed::New<CacheAdapter>(MORVA_LITERAL(CacheAdapter::DefaultCacheAdapterId), DefaultExpireSeconds);
    }
    return s_default.Get();
}

ICacheAdapter* CacheAdapter::Create(System::String* id) {
    if (IsDefaultId(id)) return get_Default();
    // Made first, without our lock: a worker's first access waits for the main thread, which may
    // itself be about to take the lock.
    ApplicationCache* cache = ApplicationCache::get_Instance();
    std::lock_guard<std::mutex> lock(s_cacheLifecycleLock);
    CacheAdapterPool* pool = GetCacheAdapterPool(cache);
    ICacheAdapter* adapter = nullptr;
    // A pooled null counts as a miss and is overwritten below.
    if (pool->TryGetValue(id, &adapter) && adapter) return adapter;
    pool->set_Item(id, managed::New<CacheAdapter>(id, DefaultExpireSeconds));
    return pool->get_Item(id);
}

void CacheAdapter::Delete(System::String* id) {
    if (IsDefaultId(id)) {
        get_Default()->Clear();
        return;
    }
    ApplicationCache* cache = ApplicationCache::get_Instance();
    std::lock_guard<std::mutex> lock(s_cacheLifecycleLock);
    CacheAdapterPool* pool = GetCacheAdapterPool(cache);
    ICacheAdapter* adapter = nullptr;
    if (!pool->TryGetValue(id, &adapter)) return;
    if (adapter) adapter->Clear();
    // Code that still holds the adapter keeps a working but emptied one, while the next Create
    // with this id makes a different adapter.
    pool->Remove(id);
}

int32_t CacheAdapter::get_ExpireSeconds() {
    std::shared_lock<std::shared_mutex> lock(expireSlim_);
    return expireSeconds_;
}

void CacheAdapter::set_ExpireSeconds(int32_t value) {
    if (value < -1) {
        managed::ThrowNew<System::ArgumentException>(
            "Expected argument was greater than -1(-1 means Timeout.Infinite), but was %d", value);
    }
    std::unique_lock<std::shared_mutex> lock(expireSlim_);
    expireSeconds_ = value;
}

void CacheAdapter::Set(System::String* key, System::Object* value) { Set(key, DefaultExpireSeconds, value); }

void CacheAdapter::Set(System::String* key, int32_t expireSeconds, System::Object* value) {
    detail::CheckKey(key);
    CheckExpireSeconds(expireSeconds);
    // Comes after both checks, so a bad key or expiry fails even when nothing would be stored.
    if (expireSeconds == 0) return;
    // A native copy of the text, usable as the map key and by the callback without holding on to
    // the managed string.
    std::u16string name(key->View());
    std::unique_lock<std::shared_mutex> lock(expireSlim_);
    memory_->SetObject(key, value);
    // The earlier countdown has to go even when the new expiry is -1; otherwise it would still
    // match in the map and remove the value just stored.
    RemoveExpireTimerInternal(name);
    if (expireSeconds > 0) {
        // Widened before multiplying: 3,000,000 seconds gives 3,000,000,000 ms, which does not fit
        // in 32 bits.
        const int64_t due = int64_t{expireSeconds} * 1000;
        std::shared_ptr<managed::WeakHandle<CacheAdapter>> self = self_;
        // The lock is held until the new id is in the map, so a countdown that fires at once waits
        // in Expire and then finds its own id.
        expireTimers_[name] = ExpiryTimers::Start(due, [self, name](ExpiryTimers::TimerId timer) {
            if (CacheAdapter* adapter = self->Get()) adapter->Expire(name, timer);
        });
    }
}

bool CacheAdapter::ContainsKey(System::String* key) {
    std::shared_lock<std::shared_mutex> lock(expireSlim_);
    return memory_->ContainsKey(key);
}

void CacheAdapter::Remove(System::String* key) {
    std::unique_lock<std::shared_mutex> lock(expireSlim_);
    memory_->Remove(key);
    // A null key has no text to look up, so only the timer step is skipped.
    if (key) RemoveExpireTimerInternal(std::u16string(key->View()));
}

void CacheAdapter::Clear() {
    std::unique_lock<std::shared_mutex> lock(expireSlim_);
    memory_->RemoveAll();
    // A countdown that has already fired and is waiting for the lock finds the map empty in Expire
    // and does nothing.
    for (const auto& [key, timer] : expireTimers_) ExpiryTimers::Cancel(timer);
    expireTimers_.clear();
}

bool CacheAdapter::TryGetObject(System::String* key, managed::Class* type, System::Object** value) {
    detail::CheckKey(key);
    // A shared lock is enough because a hit leaves the countdown untouched.
    std::shared_lock<std::shared_mutex> lock(expireSlim_);
    return memory_->TryGetObject(key, type, value);
}

int32_t CacheAdapter::PendingExpiryCount() {
    std::shared_lock<std::shared_mutex> lock(expireSlim_);
    return static_cast<int32_t>(expireTimers_.size());
}

// Expects the caller to hold expireSlim_ exclusively; it takes no lock itself, as locking again on
// the same thread would be undefined behaviour. A key without a countdown is fine.
void CacheAdapter::RemoveExpireTimerInternal(const std::u16string& key) {
    auto it = expireTimers_.find(key);
    if (it == expireTimers_.end()) return;
    ExpiryTimers::Cancel(it->second);
    expireTimers_.erase(it);
}

void CacheAdapter::Expire(const std::u16string& key, uint64_t timer) {
    // Suppose countdown 7 for "a" fires while Set holds the lock and maps "a" to 8. Expire then
    // sees 8 instead of 7 and leaves the new value alone.
    std::unique_lock<std::shared_mutex> lock(expireSlim_);
    auto it = expireTimers_.find(key);
    // A newer store (or a Remove, Clear or store without expiry) replaced this countdown after it had
    // already fired: the entry it would remove is not the one it was started for.
    if (it == expireTimers_.end() || it->second != timer) return;
    // Only erased, not cancelled, since this countdown has already fired.
    expireTimers_.erase(it);
    memory_->Remove(System::String::NewUtf16(key));
}

MORVA_BIND(ICacheAdapter) {
    MORVA_METHOD(get_Id);
    MORVA_METHOD(get_ExpireSeconds);
    MORVA_METHOD(set_ExpireSeconds);
    MORVA_METHOD(ContainsKey);
    MORVA_METHOD(Remove);
    MORVA_METHOD(Clear);
}

MORVA_BIND(CacheAdapter) {
    using namespace managed;
    b.Interface<ICacheAdapter>();
    MORVA_METHOD(get_Default);
    MORVA_METHOD(Create);
    MORVA_METHOD(Delete);
    // The six Virtual entries from here on match the methods bound on ICacheAdapter, so a change
    // to one list needs the same change in the other.
    MORVA_METHOD(get_Id, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(get_ExpireSeconds, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(set_ExpireSeconds, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(ContainsKey, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(Remove, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(Clear, MethodAttr::Public | MethodAttr::Virtual);
}

void CachingDefinitions::Register(managed::Image* image) {
    using namespace managed;

    auto* fallback = new Class(image, "Pinwale", "AsyncFallbackDelegate`1", ClassKind::Reference,
                               ClassOf<System::MulticastDelegate>());
    fallback->SetGenericDefinition(true);
    fallback->SetTypeCode(TypeCode::Class);
    AddClassToImage(image, fallback);
    // Derives from Context, which therefore has to be registered earlier; the framework's class
    // list places it before CachingDefinitions.
    auto* lookup = new Class(image, "Pinwale", "CacheAdapterAsync`1", ClassKind::Reference, ClassOf<Context>());
    lookup->SetGenericDefinition(true);
    lookup->SetTypeCode(TypeCode::Class);
    AddClassToImage(image, lookup);
    g_definitions[static_cast<int>(detail::CachingGeneric::AsyncFallbackDelegate)] = fallback;
    g_definitions[static_cast<int>(detail::CachingGeneric::CacheAdapterAsync)] = lookup;
}

}  // namespace Pinwale
