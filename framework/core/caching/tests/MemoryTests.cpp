/*
 * Tests the in-memory key/value stores and the application and scene caches. The typed suite puts
 * Memory and ConcurrentMemory through one contract by way of IMemory, and a separate test has four
 * threads write to one ConcurrentMemory. The CacheTest cases run inside engine frames and destroy
 * both caches and the dispatcher around each test, because that state belongs to the classes and
 * would carry over to the next test. Where workers ask for a cache, the main thread has to keep
 * running frames until they finish.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "framework/core/caching/Caches.h"
#include "framework/core/tests/FrameworkWorld.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace Pinwale {
namespace {

// Builds the key anew at each use, so no test relies on holding the key object it stored under.
System::String* Key(const char* text) { return System::String::New(text); }

template <class M>
class MemoryContractTest : public ::testing::Test {
  protected:
    // Held as the interface, so each test body makes the same calls whichever store is under test.
    void SetUp() override { memory = managed::New<M>(); }
    IMemory* memory = nullptr;
};
using StoreKinds = ::testing::Types<Memory, ConcurrentMemory>;
TYPED_TEST_SUITE(MemoryContractTest, StoreKinds);

TYPED_TEST(MemoryContractTest, NullIsPresentButNotContainedAndReadsAsAbsent) {
    IMemory* m = this->memory;
    // Stores an entry whose value is null, which the two presence checks answer differently:
    // ContainsKey looks for the key, Contains for a value.
    m->Set<System::Object*>(Key("k"), nullptr);
    EXPECT_FALSE(m->Contains(Key("k")));
    EXPECT_TRUE(m->ContainsKey(Key("k")));
    EXPECT_EQ(m->Get<int32_t>(Key("k"), 4), 4);
    // Starts non-null so that the null read back shows TryGet wrote it. A reference type can hold
    // the stored null, so the read succeeds.
    System::String* s = Key("x");
    EXPECT_TRUE(m->TryGet<System::String*>(Key("k"), &s));
    EXPECT_EQ(s, nullptr);
    // An int32 cannot hold null, so this read fails and the 3 is overwritten with 0.
    int32_t n = 3;
    EXPECT_FALSE(m->TryGet<int32_t>(Key("k"), &n));
    EXPECT_EQ(n, 0);
    m->Set<int32_t>(Key("k"), 1);  // replaces the null
    EXPECT_EQ(m->Get<int32_t>(Key("k")), 1);
    m->Remove(Key("k"));
    EXPECT_FALSE(m->ContainsKey(Key("k")));
}

TYPED_TEST(MemoryContractTest, ValueTypesReadOnlyAsTheirExactTypeAndObjectsByClass) {
    IMemory* m = this->memory;
    m->Set<int32_t>(Key("five"), 5);
    EXPECT_EQ(m->Get<int32_t>(Key("five")), 5);
    // There is no widening: the boxed int32 5 would fit an int64, yet the read throws. The
    // fallback 7 is not used because the key is present.
    System::Exception* error = managed::CatchManaged([m] { m->Get<int64_t>(Key("five"), 7); });
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(managed::GetObjectClass(error)->IsSubclassOf(managed::ClassOf<System::InvalidCastException>()));
    // The same mismatch through TryGet reports false instead of throwing, and resets 9 to 0.
    int64_t wide = 9;
    EXPECT_FALSE(m->TryGet<int64_t>(Key("five"), &wide));
    EXPECT_EQ(wide, 0);
    EXPECT_TRUE(m->ContainsKey(Key("five")));  // a failed read leaves the entry (and the lock) alone
    m->Set<int32_t>(Key("five"), 6);

    System::String* text = Key("hello");
    m->Set<System::String*>(Key("s"), text);
    EXPECT_EQ(m->Get<System::String*>(Key("s")), text);
    EXPECT_EQ(m->Get<System::Object*>(Key("s")), text);  // a base class reads it too
    EXPECT_EQ(m->Get<System::String*>(Key("absent")), nullptr);
    EXPECT_EQ(m->Get<int32_t>(Key("absent"), 9), 9);
    // A present value of the wrong type throws, unlike a stored null, which gives the fallback.
    EXPECT_NE(managed::CatchManaged([m] { m->Get<int32_t>(Key("s")); }), nullptr);

    m->Set<int32_t>(Key(""), 2);  // the empty key is ordinary
    EXPECT_EQ(m->Get<int32_t>(Key("")), 2);
    // Removing an absent key does nothing, and neither does the second RemoveAll below on a store
    // already emptied.
    m->Remove(Key("never"));
    m->RemoveAll();
    EXPECT_FALSE(m->ContainsKey(Key("")));
    m->RemoveAll();
}

TEST(ConcurrentMemoryTest, AdoptsTheCallersMapAndStaysConsistentUnderConcurrentWriters) {
    auto* map = managed::New<MemoryMap>();
    map->Add(Key("before"), managed::Box<int32_t>(1));
    ConcurrentMemory* memory = managed::New<ConcurrentMemory>(map);
    // Added through the map pointer after construction; finding it through the memory shows the
    // map is shared, not copied. These direct writes bypass ConcurrentMemory, so they come before
    // the threads start.
    map->Add(Key("after"), managed::Box<int32_t>(2));
    EXPECT_EQ(memory->Get<int32_t>(Key("before")), 1);
    EXPECT_EQ(memory->Get<int32_t>(Key("after")), 2);

    std::vector<std::thread> threads;
    std::atomic<int> missing{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([memory, t, &missing] {
            // The thread must be attached to the managed runtime before it creates strings or
            // boxes values.
            managed::ThreadAttachScope attach;
            for (int i = 0; i < 300; ++i) {
                // All four threads overwrite this one key and none removes it, so the check that
                // follows must find it at every moment.
                memory->Set<int32_t>(Key("shared"), i);
                if (!memory->ContainsKey(Key("shared"))) ++missing;  // Set never leaves a gap
                // With i below 300 the threads write 0-299, 1000-1299, 2000-2299 and 3000-3299.
                // The ranges do not overlap, so each key has one writer and a known final value.
                memory->Set<int32_t>(System::String::New(std::to_string(t * 1000 + i).c_str()), i);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(missing.load(), 0);
    // Written by thread 1 in its last round: 1 * 1000 + 299, value 299.
    EXPECT_EQ(memory->Get<int32_t>(Key("1299")), 299);
    EXPECT_EQ(memory->Get<int32_t>(Key("3000")), 0);
}

frameworktest::EngineFrames g_memoryFrames;

class CacheTest : public ::testing::Test {
  protected:
    // Clears whatever an earlier test left, so each test starts with no cache and no dispatcher.
    void SetUp() override {
        g_memoryFrames.Start();
        ApplicationCache::DestroyInstance();
        SceneCache::DestroyInstance();
        MainThreadDispatcher::Destroy();
    }
    // The objects are destroyed while the frames are still running; Stop comes last.
    void TearDown() override {
        ApplicationCache::DestroyInstance();
        SceneCache::DestroyInstance();
        MainThreadDispatcher::Destroy();
        g_memoryFrames.Stop();
    }
    static void RunFrame() { g_memoryFrames.Frame(0.016); }
};

TEST_F(CacheTest, MadeOnceOnFirstAccessAndFreshAfterDestruction) {
    // Asking whether the cache is alive must not create it; get_Instance does that.
    EXPECT_FALSE(ApplicationCache::get_IsAlive());
    ApplicationCache* cache = ApplicationCache::get_Instance();
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(ApplicationCache::get_IsAlive());
    EXPECT_EQ(ApplicationCache::get_Instance(), cache);
    cache->Set<int32_t>(Key("kept"), 1);
    SceneCache::get_Instance()->Set<int32_t>(Key("scene"), 2);

    MorvaEngine::GameObject* sceneObject = static_cast<SceneCache*>(SceneCache::get_Instance())->get_gameObject();
    MorvaEngine::GameObject* applicationObject = cache->get_gameObject();
    EXPECT_EQ(applicationObject->get_name()->ToUTF8(), "ApplicationCache");
    EXPECT_EQ(sceneObject->get_name()->ToUTF8(), "SceneCache");
    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);  // a level loaded in place of the current one
    // Loading a level destroys the scene cache's object, while the application cache's object
    // survives.
    GetLevelState().LoadLevel(-1, "", queue);
    GetLevelState().Reset(-1);
    // The pointer itself stays non-null after the engine object is destroyed, so the test needs
    // the engine's own conversion to bool.
    EXPECT_FALSE(MorvaEngine::Object::op_Implicit(sceneObject));
    EXPECT_TRUE(MorvaEngine::Object::op_Implicit(applicationObject));
    // Checked before the next get_Instance, which makes a new and empty scene cache.
    EXPECT_FALSE(SceneCache::get_IsAlive());
    EXPECT_FALSE(SceneCache::get_Instance()->ContainsKey(Key("scene")));
    EXPECT_EQ(ApplicationCache::get_Instance()->Get<int32_t>(Key("kept")), 1);

    MorvaEngine::Object::DestroyImmediate(applicationObject);  // OnDestroy resets the class state
    EXPECT_FALSE(ApplicationCache::get_IsAlive());
    // The old cache is still referenced here, so its address cannot have been reused and a
    // different pointer means a different instance.
    EXPECT_NE(ApplicationCache::get_Instance(), cache);
    EXPECT_FALSE(ApplicationCache::get_Instance()->ContainsKey(Key("kept")));
    EXPECT_TRUE(cache->Contains(Key("kept")));  // an old reference keeps working
}

TEST_F(CacheTest, AFirstAccessFromAWorkerBeforeTheDispatcherExistsMakesNothingAndFails) {
    std::string message;
    std::thread worker([&message] {
        managed::ThreadAttachScope attach;
        System::Exception* e = managed::CatchManaged([] { ApplicationCache::get_Instance(); });
        // Copied out as UTF-8 because the exception belongs to the managed runtime, which this
        // thread leaves when the scope ends. An empty message would mean nothing was thrown.
        message = e ? e->get_Message()->ToUTF8() : "";
    });
    worker.join();
    EXPECT_EQ(message, MainThreadDispatcher::RequireMainThreadMessage);
    // The failed access must leave no half-made state: neither the cache nor the dispatcher exists
    // afterwards.
    EXPECT_FALSE(ApplicationCache::get_IsAlive());
    EXPECT_FALSE(MainThreadDispatcher::IsInitialized());
}

TEST_F(CacheTest, WorkersRacingForTheFirstInstanceGetOneAndTheMainThreadIsNeverLockedOut) {
    // Must come before the workers start, since a first access from a worker fails when there is
    // no dispatcher.
    MainThreadDispatcher::Initialize();
    constexpr int kWorkers = 4;
    std::atomic<int> done{0};
    std::vector<uintptr_t> seen(kWorkers, 0);  // addresses only; the cache keeps itself alive
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([w, &seen, &done] {
            managed::ThreadAttachScope attach;
            ApplicationCache* cache = ApplicationCache::get_Instance();
            cache->Set<int32_t>(System::String::New(("w" + std::to_string(w)).c_str()), w);
            // Each worker writes only its own slot of a vector sized beforehand, so the slots need
            // no lock.
            seen[w] = reinterpret_cast<uintptr_t>(cache);
            ++done;
        });
    }
    // The main thread may itself ask while workers wait for it: no lock is held across the wait.
    bool mainAsked = false;
    // Frames must run before the join: workers wait for the main thread to make the instance, and
    // joining first would leave both sides waiting.
    while (done < kWorkers) {
        RunFrame();
        // Asks once, and only when the instance exists, so this call is not the one that creates
        // it.
        if (!mainAsked && ApplicationCache::get_IsAlive()) {
            ApplicationCache::get_Instance();
            mainAsked = true;
        }
        std::this_thread::yield();
    }
    for (auto& t : workers) t.join();
    ApplicationCache* cache = ApplicationCache::get_Instance();
    for (int w = 0; w < kWorkers; ++w) {
        EXPECT_EQ(seen[w], reinterpret_cast<uintptr_t>(cache));
        // The fallback -1 differs from every stored value, 0 to 3, so a lost write shows even for
        // worker 0.
        EXPECT_EQ(cache->Get<int32_t>(System::String::New(("w" + std::to_string(w)).c_str()), -1), w);
    }
}

}  // namespace
}  // namespace Pinwale
