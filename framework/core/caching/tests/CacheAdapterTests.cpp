/*
 * Checks the cache adapter's expiry, fallback, pooling and asynchronous lookup against a clock
 * that moves only by hand. The fixture installs that clock and makes an adapter with an id of its
 * own, then At moves time and returns once the countdowns due by then have run, so expectations
 * can follow directly. Tests that overlap a store with a firing countdown use extra threads and
 * the timer queue's firing hook. The second fixture adds recording callbacks for the asynchronous
 * lookup.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "framework/core/caching/CacheAdapter.h"
#include "framework/core/caching/ExpiryTimers.h"
#include "platform/managed/Box.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "testsupport/ManagedText.h"

namespace Pinwale {
namespace {

using managedtest::S;
using managedtest::U;
std::string Message(System::Exception* e) { return e ? U(e->get_Message()) : std::string("<none>"); }
// Matches derived exceptions as well as the exact class; null, meaning nothing was thrown, gives
// false.
template <class E>
bool Is(System::Exception* e) {
    return e && managed::GetObjectClass(e)->IsSubclassOf(managed::ClassOf<E>());
}

class CacheAdapterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ExpiryTimers::SetClock(&clock);
        // Create returns the same adapter for the same id, so a new number for each test keeps
        // entries of one test out of the next.
        static int serial = 0;
        idText = "test.adapter." + std::to_string(++serial);
        Use(CacheAdapter::Create(S(idText.c_str())));
    }
    void TearDown() override {
        CacheAdapter::Delete(S(idText.c_str()));
        ExpiryTimers::SetFiringHook(nullptr);
        // The clock is a member of this fixture, so the timer queue must let go of it before the
        // fixture is destroyed.
        ExpiryTimers::SetClock(nullptr);
    }
    // Moves the clock to `seconds` after the start of the test.
    void At(int64_t seconds) {
        // The argument is a point in time, not a step: At(20) followed by At(45) advances by 45000
        // - 20000 = 25000 ms. A test that calls clock.Advance itself must update elapsedMs before
        // using At again.
        clock.Advance(seconds * 1000 - elapsedMs);
        elapsedMs = seconds * 1000;
    }
    // Null when the key is absent, has expired, holds null or holds something other than a string.
    System::String* Held(const char* key) {
        System::String* value = nullptr;
        return cache->TryGet<System::String*>(S(key), &value) ? value : nullptr;
    }

    // The fixture lives in native memory: the handle keeps the adapter alive for `cache`.
    void Use(ICacheAdapter* adapter) {
        keep.Reset(adapter);
        cache = adapter;
    }

    ManualExpiryClock clock;
    int64_t elapsedMs = 0;
    std::string idText;
    managed::Handle<ICacheAdapter> keep;
    ICacheAdapter* cache = nullptr;
};

// The first countdown would end at 30 s. The second store at 20 s replaces it with one that ends
// at 20 + 30 = 50 s, so the entry must pass 30, be there at 49 and be gone at 50.
TEST_F(CacheAdapterTest, ReStoringRestartsTheCountdown) {
    cache->Set(S("k"), 30, S("a"));
    At(20);
    cache->Set(S("k"), 30, S("b"));
    At(45);
    EXPECT_EQ(U(Held("k")), "b");
    At(49);
    EXPECT_TRUE(cache->ContainsKey(S("k")));
    At(50);
    EXPECT_FALSE(cache->ContainsKey(S("k")));
    // Also shows that the replaced countdown left no record behind in the adapter.
    EXPECT_EQ(static_cast<CacheAdapter*>(cache)->PendingExpiryCount(), 0);
}

TEST_F(CacheAdapterTest, ExpiryValuesMinusOneZeroAndBelow) {
    cache->Set(S("forever"), 30, S("a"));
    cache->Set(S("forever"), -1, S("b"));  // ends the countdown
    cache->Set(S("kept"), 10, S("v"));
    cache->Set(S("kept"), 0, S("w"));  // stores nothing and leaves the countdown
    cache->Set(S("absent"), 0, S("x"));
    // Only -1 is accepted below zero. The rejected store must leave no entry, as checked below.
    System::Exception* error = managed::CatchManaged([this] { cache->Set(S("bad"), -2, S("y")); });
    EXPECT_TRUE(Is<System::ArgumentException>(error));
    EXPECT_EQ(Message(error),
              "Expected argument expireSeconds was greater than -1(-1 means Timeout.Infinite), but was -2");
    EXPECT_FALSE(cache->ContainsKey(S("bad")));
    EXPECT_FALSE(cache->ContainsKey(S("absent")));
    EXPECT_EQ(U(Held("kept")), "v");
    // The zero store at the start neither replaced "v" nor stopped its countdown, so the entry
    // still ends at 10 s.
    At(10);
    EXPECT_FALSE(cache->ContainsKey(S("kept")));
    // Well past the 30 s of the first store, whose countdown the store with -1 ended.
    At(60);
    EXPECT_EQ(U(Held("forever")), "b");
}

TEST_F(CacheAdapterTest, LongExpiriesDoNotWrapInMilliseconds) {
    cache->Set(S("k"), INT_MAX, S("v"));  // INT_MAX * 1000 ms is far beyond 32 bits
    // 2147483647 s is 2147483647000 ms. At works in 64 bits too, so the test can step to one
    // second before the end and then onto it.
    At(int64_t{INT_MAX} - 1);
    EXPECT_TRUE(cache->ContainsKey(S("k")));
    At(int64_t{INT_MAX});
    EXPECT_FALSE(cache->ContainsKey(S("k")));
}

// The countdown of the first store has fired and waits for the lock while the key is stored again:
// it must not remove the newer entry.
TEST_F(CacheAdapterTest, AFiredCountdownNeverRemovesANewerEntry) {
    cache->Set(S("k"), 1, S("old"));
    std::mutex m;
    std::condition_variable cv;
    bool fired = false, go = false;
    // Parks the timer thread after the old countdown has left the queue and before its callback
    // runs. The queue's mutex is not held during the hook, so this thread can still change the
    // hook and store entries.
    ExpiryTimers::SetFiringHook([&] {
        std::unique_lock<std::mutex> lock(m);
        fired = true;
        cv.notify_all();
        cv.wait(lock, [&] { return go; });
    });
    // Advance returns only after the parked callback has run, and that needs go to be set by this
    // thread; calling it here directly would block for good.
    std::thread mover([this] { clock.Advance(1000); });
    {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers a hook that fired before this wait began.
        cv.wait(lock, [&] { return fired; });
    }
    // The timer thread runs its own copy of the hook, so clearing it now is possible. It also
    // keeps later timers from using a hook that refers to this test's locals.
    ExpiryTimers::SetFiringHook(nullptr);
    cache->Set(S("k"), 30, S("new"));  // the old countdown can no longer be cancelled
    {
        std::lock_guard<std::mutex> lock(m);
        go = true;
    }
    cv.notify_all();
    // After the join the old callback has finished, so the checks below see whatever it did to the
    // key.
    mover.join();
    // The mover advanced the clock without At. Left at 0, At(30) would add 30000 ms to the 1000
    // already passed and reach 31 s, where the new entry ends.
    elapsedMs = 1000;
    EXPECT_EQ(U(Held("k")), "new");
    At(30);
    EXPECT_EQ(U(Held("k")), "new");
    // Stored at 1 s with 30 s to live, so the newer entry ends at 31 s by its own countdown.
    At(31);
    EXPECT_FALSE(cache->ContainsKey(S("k")));
}

TEST_F(CacheAdapterTest, GetFallsBackOnMissesAndWrongTypesButNotOnHits) {
    int calls = 0;
    auto* produce = managed::NewDelegate<Func<System::String*>>([&calls] {
        ++calls;
        return S("made");
    });
    // A boxed integer under the key is not readable as a string, so the first Get counts as a
    // miss.
    cache->Set(S("n"), managed::Box<int32_t>(7));
    EXPECT_EQ(U(cache->Get<System::String*>(S("n"), produce)), "made");  // replaces the integer
    EXPECT_EQ(U(cache->Get<System::String*>(S("n"), produce)), "made");
    // The second Get found the string stored by the first and did not call the fallback again.
    EXPECT_EQ(calls, 1);
    int32_t number = 0;
    // The integer is gone: the key now holds the string, which is not readable as an int32.
    EXPECT_FALSE(cache->TryGet<int32_t>(S("n"), &number));

    // With an expiry of zero the result is returned but not stored, so both calls run the fallback
    // and take the count from 1 to 3.
    cache->Get<System::String*>(S("zero"), 0, produce);
    cache->Get<System::String*>(S("zero"), 0, produce);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(cache->ContainsKey(S("zero")));

    System::Exception* error = managed::CatchManaged([&] { cache->Get<System::String*>(S("bad"), -2, produce); });
    EXPECT_TRUE(Is<System::ArgumentException>(error));
    EXPECT_EQ(calls, 4);  // the expiry is checked by the store, after the fallback
    EXPECT_FALSE(cache->ContainsKey(S("bad")));

    error = managed::CatchManaged([&] { cache->Get<System::String*>(S(""), produce); });
    EXPECT_TRUE(Is<System::ArgumentNullException>(error));
    EXPECT_NE(Message(error).find("key"), std::string::npos);
    // The message has to name the argument that was null.
    error = managed::CatchManaged([&] { cache->Get<System::String*>(S("k"), nullptr); });
    EXPECT_NE(Message(error).find("fallback"), std::string::npos);
    error = managed::CatchManaged([&] { cache->Set(nullptr, S("v")); });
    EXPECT_TRUE(Is<System::ArgumentNullException>(error));
}

// Get without an expiry gives the entry 30 s. The hit at 29 s must not extend that; if it did, the
// entry would still be there at 30.
TEST_F(CacheAdapterTest, HitsDoNotRenewTheCountdownAndFailingFallbacksStoreNothing) {
    auto* produce = managed::NewDelegate<Func<int32_t>>([] { return 5; });
    EXPECT_EQ(cache->Get<int32_t>(S("k"), produce), 5);
    At(29);
    EXPECT_EQ(cache->Get<int32_t>(S("k"), produce), 5);
    At(30);
    EXPECT_FALSE(cache->ContainsKey(S("k")));

    // The fallback's exception reaches the caller of Get unchanged, and the key stays absent.
    auto* failing = managed::NewDelegate<Func<int32_t>>(
        []() -> int32_t { managed::ThrowNew<System::InvalidOperationException>("no value"); });
    EXPECT_TRUE(
        Is<System::InvalidOperationException>(managed::CatchManaged([&] { cache->Get<int32_t>(S("k"), failing); })));
    EXPECT_FALSE(cache->ContainsKey(S("k")));
}

// The fallback runs outside the adapter's lock, so it may use the same adapter.
TEST_F(CacheAdapterTest, AFallbackMayUseItsOwnAdapter) {
    ICacheAdapter* adapter = cache;
    auto* produce = managed::NewDelegate<Func<System::String*>>([adapter] {
        // Both a store and a read go through the adapter while its Get is still in progress.
        adapter->Set(S("side"), S("effect"));
        System::String* other = nullptr;
        adapter->TryGet<System::String*>(S("side"), &other);
        return other;
    });
    // The value read back inside the fallback becomes the result and is then stored under the
    // outer key.
    EXPECT_EQ(U(cache->Get<System::String*>(S("k"), produce)), "effect");
    EXPECT_EQ(U(Held("k")), "effect");
}

// The property changes only the default of GetAsync; Set and Get without an expiry keep their 30
// s.
TEST_F(CacheAdapterTest, ExpireSecondsOnlyReachesGetAsync) {
    cache->set_ExpireSeconds(5);
    System::Exception* error = managed::CatchManaged([this] { cache->set_ExpireSeconds(-2); });
    EXPECT_EQ(Message(error), "Expected argument was greater than -1(-1 means Timeout.Infinite), but was -2");
    // The rejected value must not replace the 5 set before.
    EXPECT_EQ(cache->get_ExpireSeconds(), 5);

    cache->Set(S("set"), S("v"));
    cache->Get<System::String*>(S("get"), managed::NewDelegate<Func<System::String*>>([] { return S("v"); }));
    auto* fallback = managed::NewDelegate<AsyncFallbackDelegate<System::String*>>(
        [](Action<System::String*>* ok, Action<System::Object*>*) { ok->Invoke(S("v")); });
    // The fallback reports at once, so the entry is stored and its countdown started by the time
    // Execute returns.
    cache->GetAsync<System::String*>(S("async"), fallback)->Execute();
    At(5);
    EXPECT_FALSE(cache->ContainsKey(S("async")));
    // At 5 s only the asynchronous entry has ended; the other two last until 30.
    EXPECT_TRUE(cache->ContainsKey(S("set")));
    EXPECT_TRUE(cache->ContainsKey(S("get")));
    At(30);
    EXPECT_FALSE(cache->ContainsKey(S("set")));
    EXPECT_FALSE(cache->ContainsKey(S("get")));
}

TEST_F(CacheAdapterTest, ClearEndsEntriesAndCountdowns) {
    // The timer queue is shared by the whole process and may hold countdowns of other adapters, so
    // the test compares against a starting count and not against zero.
    const size_t before = ExpiryTimers::PendingCount();
    cache->Set(S("a"), 10, S("1"));
    cache->Set(S("b"), 20, S("2"));
    cache->Set(S("c"), -1, nullptr);
    EXPECT_TRUE(cache->ContainsKey(S("c")));  // a null entry is present
    // Three stores but two timers: an expiry of -1 starts none.
    EXPECT_EQ(ExpiryTimers::PendingCount(), before + 2);
    cache->Clear();
    EXPECT_FALSE(cache->ContainsKey(S("a")));
    EXPECT_FALSE(cache->ContainsKey(S("c")));
    EXPECT_EQ(static_cast<CacheAdapter*>(cache)->PendingExpiryCount(), 0);
    EXPECT_EQ(ExpiryTimers::PendingCount(), before);
    cache->Set(S("a"), 10, S("1"));
    cache->Remove(S("a"));
    // Removing a key that was never stored does nothing and does not throw.
    cache->Remove(S("never"));
    EXPECT_EQ(ExpiryTimers::PendingCount(), before);
}

// An id maps to the same adapter until Delete drops it, after which Create makes a new one. The
// default adapter is the exception: Delete empties it, but it stays in the pool.
TEST_F(CacheAdapterTest, PoolHandsOutOneAdapterPerIdUntilDeleted) {
    System::String* id = S(idText.c_str());
    EXPECT_EQ(CacheAdapter::Create(id), cache);
    EXPECT_EQ(U(cache->get_Id()), idText);
    cache->Set(S("k"), S("v"));
    CacheAdapter::Delete(id);
    // The handle in the fixture still keeps the deleted adapter alive, so it can be asked here and
    // used further below.
    EXPECT_FALSE(cache->ContainsKey(S("k")));
    ICacheAdapter* fresh = CacheAdapter::Create(id);
    EXPECT_NE(fresh, cache);
    cache->Set(S("k"), S("still works"));  // a dropped adapter keeps working for its holder
    // The old and the new adapter share an id but no entries.
    EXPECT_FALSE(fresh->ContainsKey(S("k")));
    CacheAdapter::Delete(S("unknown id"));

    ICacheAdapter* def = CacheAdapter::Create(S("Pinwale.CacheAdapter.Default"));
    EXPECT_EQ(def, CacheAdapter::get_Default());
    def->Set(S("k"), S("v"));
    CacheAdapter::Delete(S("Pinwale.CacheAdapter.Default"));
    // Emptied by Delete although the same object is handed out again on the next line.
    EXPECT_FALSE(def->ContainsKey(S("k")));
    EXPECT_EQ(CacheAdapter::Create(S("Pinwale.CacheAdapter.Default")), def);
}

// Stores, reads and removals race the expiry thread; afterwards every countdown has either run or
// been cancelled, and no entry outlives its countdown.
TEST_F(CacheAdapterTest, ConcurrentStoresAndExpiriesKeepTheAdapterConsistent) {
    clock.Advance(3600 * 1000);  // countdowns left by dropped adapters of earlier tests run out
    const size_t before = ExpiryTimers::PendingCount();
    std::atomic<bool> stop{false};
    std::thread writer([this, &stop] {
        // The thread is a native one and must be attached to the managed runtime before it creates
        // strings or stores entries.
        managed::ThreadAttachScope attach;
        // Eight keys in rotation, so stores keep hitting entries whose 1 s countdown is pending or
        // just firing. The mover steps by 250 ms, so four steps end a countdown.
        for (int i = 0; !stop.load(); ++i) cache->Set(S(("k" + std::to_string(i % 8)).c_str()), 1, S("v"));
    });
    std::thread mover([this, &stop] {
        while (!stop.load()) clock.Advance(250);
    });
    for (int i = 0; i < 20000; ++i) {
        System::String* v = nullptr;
        cache->TryGet<System::String*>(S(("k" + std::to_string(i % 8)).c_str()), &v);
        // An explicit removal now and then, 200 in all, competes with the writer and the timer
        // thread over the same key.
        if (i % 100 == 0) cache->Remove(S("k0"));
    }
    // Both threads must have ended before the final advance; a later store would start a countdown
    // that the checks do not expect.
    stop = true;
    writer.join();
    mover.join();
    // The last store is due at most 1000 ms after the clock's present time, so this step runs
    // every countdown still pending.
    clock.Advance(1000);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(cache->ContainsKey(S(("k" + std::to_string(i)).c_str()))) << i;
    EXPECT_EQ(static_cast<CacheAdapter*>(cache)->PendingExpiryCount(), 0);
    EXPECT_EQ(ExpiryTimers::PendingCount(), before);
}

// The asynchronous lookup.
class CacheAdapterAsyncTest : public CacheAdapterTest {
  protected:
    using Lookup = CacheAdapterAsync<System::String*>;
    using Fallback = AsyncFallbackDelegate<System::String*>;
    // Also reads the key back while the callback runs, which shows whether the value was stored
    // before success was reported.
    Lookup::SuccessCallback* RecordSuccess() {
        return managed::NewDelegate<Lookup::SuccessCallback>([this](System::String* v) {
            successes += U(v) + ";";
            seenInCache = U(Held("k"));
        });
    }
    // Keeps the class name and not the error object, with "null" for a failure reported without
    // one.
    Lookup::FailureCallback* RecordFailure() {
        return managed::NewDelegate<Lookup::FailureCallback>([this](System::Object* e) {
            ++failures;
            failure = e ? managed::GetObjectClass(e)->GetName() : "null";
        });
    }
    // Reports success before it returns, so Execute finishes the whole lookup in one call. The
    // text pointer is captured as it is and must outlive the delegate; the tests pass literals.
    Fallback* Produce(const char* value) {
        return managed::NewDelegate<Fallback>([this, value](Action<System::String*>* ok, Action<System::Object*>*) {
            ++fallbackCalls;
            ok->Invoke(S(value));
        });
    }
    // Each success adds its value and a semicolon, so two successes with "v" read "v;v;".
    std::string successes, seenInCache;
    int failures = 0, fallbackCalls = 0;
    std::string failure;  // the class name of the last error, or "null"
};

TEST_F(CacheAdapterAsyncTest, AMissStoresThenCallsSuccessAndAHitSkipsTheFallback) {
    Lookup* lookup = cache->GetAsync<System::String*>(S("k"), 30, Produce("v"))->OnSuccess(RecordSuccess());
    lookup->Execute();
    EXPECT_EQ(successes, "v;");
    EXPECT_EQ(seenInCache, "v");  // stored before the callback ran
    lookup->Execute();
    // The second Execute was a hit: success is reported again, but the fallback count stays at 1.
    EXPECT_EQ(fallbackCalls, 1);
    EXPECT_EQ(successes, "v;v;");
    At(30);
    EXPECT_FALSE(cache->ContainsKey(S("k")));

    Lookup* unstored = cache->GetAsync<System::String*>(S("k"), 0, Produce("w"))->OnSuccess(RecordSuccess());
    unstored->Execute();
    unstored->Execute();
    // An expiry of zero still reports success but stores nothing, so the two runs add two calls to
    // the earlier one.
    EXPECT_EQ(fallbackCalls, 3);
    EXPECT_FALSE(cache->ContainsKey(S("k")));
}

TEST_F(CacheAdapterAsyncTest, FailuresReachTheFailureCallbackAndEvictTheKey) {
    cache->Set(S("k"), managed::Box<int32_t>(1));  // not readable as a string: a miss
    auto* throwing = managed::NewDelegate<Fallback>([](Action<System::String*>*, Action<System::Object*>*) {
        managed::ThrowNew<System::InvalidOperationException>("producer failed");
    });
    // The exception ends up in the failure callback and does not leave Execute. The unreadable
    // integer is evicted as well.
    cache->GetAsync<System::String*>(S("k"), throwing)->OnFailure(RecordFailure())->Execute();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(failure, "InvalidOperationException");
    EXPECT_FALSE(cache->ContainsKey(S("k")));

    cache->Set(S("k"), S("old"));
    auto* reportsNull = managed::NewDelegate<Fallback>(
        [](Action<System::String*>*, Action<System::Object*>* fail) { fail->Invoke(nullptr); });
    // A key holding a string is a hit; ask for a miss by removing it first.
    cache->Remove(S("k"));
    // A failure reported with null reaches the callback as null; no error object is made up for
    // it.
    cache->GetAsync<System::String*>(S("k"), reportsNull)->OnFailure(RecordFailure())->Execute();
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(failure, "null");
}

TEST_F(CacheAdapterAsyncTest, AFailingSuccessCallbackEvictsTheKey) {
    auto* failingSuccess = managed::NewDelegate<Lookup::SuccessCallback>(
        [](System::String*) { managed::ThrowNew<System::InvalidOperationException>("consumer failed"); });
    // Hit: the failure leaves Execute and the failure callback is not called.
    cache->Set(S("k"), S("v"));
    Lookup* hit =
        cache->GetAsync<System::String*>(S("k"), Produce("x"))->OnSuccess(failingSuccess)->OnFailure(RecordFailure());
    // On a hit no fallback is involved, so the consumer's exception goes straight to the caller of
    // Execute, after the key has been evicted.
    EXPECT_TRUE(Is<System::InvalidOperationException>(managed::CatchManaged([hit] { hit->Execute(); })));
    EXPECT_FALSE(cache->ContainsKey(S("k")));
    EXPECT_EQ(failures, 0);
    // Miss with a synchronous producer that lets the failure through: stored, evicted, and reported.
    EXPECT_EQ(managed::CatchManaged([hit] { hit->Execute(); }), nullptr);
    // The first run evicted the key, so this one took the fallback and counted its failure exactly
    // once.
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(cache->ContainsKey(S("k")));
}

TEST_F(CacheAdapterAsyncTest, CopiesKeepTheIdAndTheOriginalKeepsItsCallbacks) {
    Lookup* plain = cache->GetAsync<System::String*>(S("k"), Produce("v"));
    // OnSuccess returns a new lookup with the callback added and leaves the one it was called on
    // unchanged.
    Lookup* withSuccess = plain->OnSuccess(RecordSuccess());
    EXPECT_EQ(withSuccess->get_Id(), plain->get_Id());
    EXPECT_NE(withSuccess, plain);
    plain->Execute();
    // This run stored "v" but had no callback to report to; the run of the copy below is therefore
    // a hit.
    EXPECT_EQ(successes, "");
    withSuccess->Execute();
    EXPECT_EQ(successes, "v;");

    // A bad expiry passes construction and is rejected when OnSuccess or OnFailure makes a copy,
    // even with a null callback.
    Lookup* badExpiry = cache->GetAsync<System::String*>(S("e"), -5, Produce("v"));  // constructs
    System::Exception* error = managed::CatchManaged([&] { badExpiry->OnSuccess(RecordSuccess()); });
    EXPECT_EQ(Message(error),
              "Expected argument expireSeconds was greater than -1(-1 means Timeout.Infinite), but was -5");
    EXPECT_TRUE(Is<System::ArgumentException>(managed::CatchManaged([&] { badExpiry->OnFailure(nullptr); })));

    // A null adapter is refused by the constructor, and a null fallback already by GetAsync,
    // before anything is executed.
    EXPECT_TRUE(Is<System::ArgumentNullException>(
        managed::CatchManaged([&] { managed::New<Lookup>(nullptr, S("k"), 1, Produce("v")); })));
    EXPECT_TRUE(Is<System::ArgumentNullException>(
        managed::CatchManaged([&] { cache->GetAsync<System::String*>(S("k"), 1, nullptr); })));
}

TEST_F(CacheAdapterAsyncTest, OverlappingMissesAreNotMergedAndAFailureWins) {
    // The two fallbacks only keep their callbacks, which lets the test decide when and in which
    // order the lookups finish.
    Action<System::String*>* firstOk = nullptr;
    Action<System::Object*>* secondFail = nullptr;
    auto* deferFirst = managed::NewDelegate<Fallback>(
        [&firstOk](Action<System::String*>* ok, Action<System::Object*>*) { firstOk = ok; });
    auto* deferSecond = managed::NewDelegate<Fallback>(
        [&secondFail](Action<System::String*>*, Action<System::Object*>* fail) { secondFail = fail; });
    cache->GetAsync<System::String*>(S("k"), deferFirst)->Execute();
    // The first lookup has not reported yet, so this one misses too and runs its own fallback
    // instead of joining the first.
    cache->GetAsync<System::String*>(S("k"), deferSecond)->Execute();
    ASSERT_NE(firstOk, nullptr);
    ASSERT_NE(secondFail, nullptr);
    firstOk->Invoke(S("v"));
    EXPECT_TRUE(cache->ContainsKey(S("k")));
    // The late failure evicts the key even though the value there was stored by the other lookup.
    secondFail->Invoke(nullptr);
    EXPECT_FALSE(cache->ContainsKey(S("k")));
}

}  // namespace
}  // namespace Pinwale
