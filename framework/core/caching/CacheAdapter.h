#pragma once

#include <cstddef>
// Named in-memory caches whose entries expire one by one: each store starts a one-shot countdown for
// its key on the expiry timer thread (ExpiryTimers.h). Values go in untyped and are read back typed;
// a read may fall back to a producer, at once (Get) or through an asynchronous lookup (GetAsync).
// Any thread may use an adapter. Producers and callbacks never run under the adapter's lock, so
// they may use the adapter themselves.

#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "framework/core/contexts/Context.h"
#include "framework/core/lang/Callables.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class String;
}

namespace managed {
class Image;
}

namespace Pinwale {
class Memory;
class ICacheAdapter;
template <class TValue>
class CacheAdapterAsync;

// The producer of an asynchronous lookup: it reports later, from any thread, through one of the two
// callables (a value, or an error object).
template <class TValue>
class AsyncFallbackDelegate : public managed::DelegateOf<void(Action<TValue>*, Action<System::Object*>*)> {};

namespace detail {
enum class CachingGeneric { AsyncFallbackDelegate, CacheAdapterAsync, Count };
managed::Class* CachingDefinition(CachingGeneric which);

template <class T>
using CacheStored = std::conditional_t<std::is_pointer_v<T>, std::remove_pointer_t<T>, T>;
template <class T>
System::Object* ToCacheObject(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return value;
    } else {
        return managed::Box(value);
    }
}
template <class T>
T FromCacheObject(System::Object* value) {
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(value);
    } else {
        return managed::Unbox<T>(value);
    }
}
[[noreturn]] void ThrowExpireSecondsOutOfRange(int32_t expireSeconds);
// ArgumentNullException naming "key" for a null or empty key.
void CheckKey(System::String* key);
void CheckGetArguments(System::String* key, System::Object* fallback);
}  // namespace detail

class ICacheAdapter : public System::Object {
    MORVA_INTERFACE("Pinwale", ICacheAdapter)
  public:
    virtual System::String* get_Id() = 0;
    virtual int32_t get_ExpireSeconds() = 0;
    // Below -1 fails with ArgumentException and keeps the old value. Only later GetAsync(key, fallback)
    // calls use it.
    virtual void set_ExpireSeconds(int32_t value) = 0;

    // Get-or-produce with the fixed expiry of 30 seconds (not ExpireSeconds).
    template <class TValue>
    TValue Get(System::String* key, Func<TValue>* fallback) {
        return Get<TValue>(key, 30, fallback);
    }
    // A hit returns the entry without renewing its countdown; a miss, or an entry not readable as
    // TValue, runs the fallback (outside the lock) and stores its result with Set(key, expireSeconds, …).
    template <class TValue>
    TValue Get(System::String* key, int32_t expireSeconds, Func<TValue>* fallback) {
        detail::CheckGetArguments(key, fallback);
        TValue value{};
        if (TryGet<TValue>(key, &value)) return value;
        TValue result = fallback->Invoke();
        Set(key, expireSeconds, detail::ToCacheObject<TValue>(result));
        return result;
    }
    // False with a default value for an absent key, a value of another type and a null asked as a
    // value type. A null or empty key fails with ArgumentNullException.
    template <class TValue>
    bool TryGet(System::String* key, TValue* value) {
        System::Object* stored = nullptr;
        const bool found = TryGetObject(key, managed::ClassOf<detail::CacheStored<TValue>>(), &stored);
        *value = found && stored ? detail::FromCacheObject<TValue>(stored) : TValue{};
        return found;
    }
    // An asynchronous lookup with the adapter's current ExpireSeconds; not executed yet.
    template <class TValue>
    CacheAdapterAsync<TValue>* GetAsync(System::String* key, AsyncFallbackDelegate<TValue>* fallback) {
        return GetAsync<TValue>(key, get_ExpireSeconds(), fallback);
    }
    template <class TValue>
    CacheAdapterAsync<TValue>* GetAsync(System::String* key, int32_t expireSeconds,
                                        AsyncFallbackDelegate<TValue>* fallback) {
        return managed::New<CacheAdapterAsync<TValue>>(this, key, expireSeconds, fallback);
    }

    // Stores for 30 seconds (not ExpireSeconds).
    virtual void Set(System::String* key, System::Object* value) = 0;
    // -1: no expiry (ends an earlier countdown); 0: nothing is stored and the entry stays as it was;
    // n > 0: removed n seconds after this store. Below -1 fails with ArgumentException.
    virtual void Set(System::String* key, int32_t expireSeconds, System::Object* value) = 0;
    virtual bool ContainsKey(System::String* key) = 0;  // null entries included
    virtual void Remove(System::String* key) = 0;
    virtual void Clear() = 0;
    // The untyped half of TryGet.
    virtual bool TryGetObject(System::String* key, managed::Class* type, System::Object** value) = 0;
};

class CacheAdapter final : public ICacheAdapter {
    MORVA_CLASS("Pinwale", CacheAdapter, System::Object)
  public:
    static constexpr const char* CacheAdapterPoolKey = "Pinwale.CacheAdapterPool";
    static constexpr const char* DefaultCacheAdapterId = "Pinwale.CacheAdapter.Default";
    static constexpr int32_t DefaultExpireSeconds = 30;

    // The run-long adapter of DefaultCacheAdapterId; never in the pool.
    static ICacheAdapter* get_Default();
    // The pooled adapter of `id`, made on first request (the default id gives Default).
    static ICacheAdapter* Create(System::String* id);
    // Clears the adapter of `id` and drops it from the pool; the default one is only cleared.
    static void Delete(System::String* id);

    System::String* get_Id() override { return id_; }
    int32_t get_ExpireSeconds() override;
    void set_ExpireSeconds(int32_t value) override;
    using ICacheAdapter::Set;
    void Set(System::String* key, System::Object* value) override;
    void Set(System::String* key, int32_t expireSeconds, System::Object* value) override;
    bool ContainsKey(System::String* key) override;
    void Remove(System::String* key) override;
    void Clear() override;
    bool TryGetObject(System::String* key, managed::Class* type, System::Object** value) override;

    // Countdowns still waiting (tests and diagnostics).
    int32_t PendingExpiryCount();

  private:
    template <class T, class... A>
    friend T* managed::New(A&&... args);
    CacheAdapter(System::String* id, int32_t expireSeconds);

    void RemoveExpireTimerInternal(const std::u16string& key);
    // The countdown of `key` ran out; only the countdown started by the latest store removes it.
    void Expire(const std::u16string& key, uint64_t timer);

    std::shared_mutex expireSlim_;
    std::unordered_map<std::u16string, uint64_t> expireTimers_;  // key -> its one waiting countdown
    Memory* memory_ = nullptr;
    int32_t expireSeconds_ = DefaultExpireSeconds;
    System::String* id_ = nullptr;
    // Shared with the countdowns, which must not keep a dropped adapter alive.
    std::shared_ptr<managed::WeakHandle<CacheAdapter>> self_;
};

// One asynchronous lookup of one key (an execution context): a hit hands the cached value to the
// success callback; a miss runs the fallback, stores what it produces and then calls the success
// callback, or hands its error to the failure callback and evicts the key. Immutable: OnSuccess and
// OnFailure return copies with the same context id. Takes no lock and switches no thread: callbacks
// run where the value or error is reported.
template <class TValue>
class CacheAdapterAsync final : public Context {
  public:
    using SuccessCallback = Action<TValue>;
    using FailureCallback = Action<System::Object*>;

    explicit CacheAdapterAsync(managed::NoConstructorTag) : Context(0) {}
    // Fails with ArgumentNullException for a null cache, key (also empty) or fallback. The expiry is
    // not checked here: an expiry below -1 fails later, when a produced value is stored.
    CacheAdapterAsync(ICacheAdapter* cache, System::String* key, int32_t expireSeconds,
                      AsyncFallbackDelegate<TValue>* fallback)
        : Context() {
        Init(cache, key, expireSeconds, fallback, nullptr, nullptr, false);
    }

    // Copies with the callback replaced (null clears it); these check the expiry too.
    CacheAdapterAsync* OnSuccess(SuccessCallback* successCallback) {
        return managed::New<CacheAdapterAsync>(KeepId{get_Id()}, cache_, key_, expireSeconds_, fallback_,
                                               successCallback, failureCallback_);
    }
    CacheAdapterAsync* OnFailure(FailureCallback* failureCallback) {
        return managed::New<CacheAdapterAsync>(KeepId{get_Id()}, cache_, key_, expireSeconds_, fallback_,
                                               successCallback_, failureCallback);
    }

    void Execute() override {
        TValue value{};
        if (cache_->template TryGet<TValue>(key_, &value)) {
            InvokeSuccessCallback(value);
            return;
        }
        InvokeFallback();
    }

  private:
    struct KeepId {
        int32_t id;
    };
    template <class T, class... A>
    friend T* managed::New(A&&... args);

    CacheAdapterAsync(KeepId id, ICacheAdapter* cache, System::String* key, int32_t expireSeconds,
                      AsyncFallbackDelegate<TValue>* fallback, SuccessCallback* successCallback,
                      FailureCallback* failureCallback)
        : Context(id.id) {
        Init(cache, key, expireSeconds, fallback, successCallback, failureCallback, true);
    }

    void Init(ICacheAdapter* cache, System::String* key, int32_t expireSeconds, AsyncFallbackDelegate<TValue>* fallback,
              SuccessCallback* successCallback, FailureCallback* failureCallback, bool checkExpiry) {
        if (!cache) managed::ThrowArgumentNull("cache");
        detail::CheckKey(key);
        if (checkExpiry && expireSeconds < -1) detail::ThrowExpireSecondsOutOfRange(expireSeconds);
        if (!fallback) managed::ThrowArgumentNull("fallback");
        cache_ = cache;
        key_ = key;
        expireSeconds_ = expireSeconds;
        fallback_ = fallback;
        successCallback_ = successCallback;
        failureCallback_ = failureCallback;
    }

    void InvokeFallback() {
        CacheAdapterAsync* self = this;
        System::Exception* error = managed::CatchManaged([self] {
            auto* onSuccess = managed::NewDelegate<SuccessCallback>([self](TValue cacheValue) {
                self->cache_->Set(self->key_, self->expireSeconds_, detail::ToCacheObject<TValue>(cacheValue));
                self->InvokeSuccessCallback(cacheValue);
            });
            auto* onFailure = managed::NewDelegate<FailureCallback>(
                [self](System::Object* failure) { self->InvokeFailureCallback(failure); });
            self->fallback_->Invoke(onSuccess, onFailure);
        });
        if (error) InvokeFailureCallback(error);
    }

    void InvokeSuccessCallback(TValue result) {
        if (!successCallback_) return;
        SuccessCallback* callback = successCallback_;
        System::Exception* error = managed::CatchManaged([callback, &result] { callback->Invoke(result); });
        if (error) {
            cache_->Remove(key_);
            managed::Throw(error);
        }
    }

    void InvokeFailureCallback(System::Object* failure) {
        System::Exception* error = nullptr;
        if (failureCallback_) {
            FailureCallback* callback = failureCallback_;
            error = managed::CatchManaged([callback, failure] { callback->Invoke(failure); });
        }
        cache_->Remove(key_);
        if (error) managed::Throw(error);
    }

    ICacheAdapter* cache_ = nullptr;
    System::String* key_ = nullptr;
    int32_t expireSeconds_ = 0;
    AsyncFallbackDelegate<TValue>* fallback_ = nullptr;
    SuccessCallback* successCallback_ = nullptr;
    FailureCallback* failureCallback_ = nullptr;
};

// The generic definitions "AsyncFallbackDelegate`1" and "CacheAdapterAsync`1".
struct CachingDefinitions {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale

namespace managed {
template <class TValue>
struct ClassResolver<Pinwale::AsyncFallbackDelegate<TValue>> {
    static Class* Get() {
        return CloseGeneric<Pinwale::AsyncFallbackDelegate<TValue>, TValue>(
            Pinwale::detail::CachingDefinition(Pinwale::detail::CachingGeneric::AsyncFallbackDelegate));
    }
};
template <class TValue>
struct ClassResolver<Pinwale::CacheAdapterAsync<TValue>> {
    static Class* Get() {
        return CloseGeneric<Pinwale::CacheAdapterAsync<TValue>, TValue>(
            Pinwale::detail::CachingDefinition(Pinwale::detail::CachingGeneric::CacheAdapterAsync));
    }
};
}  // namespace managed
