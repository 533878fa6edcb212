// The collector with threads: what the stack points at survives a collection, what nothing
// reaches is reclaimed (seen through a finalizer), and a worker thread registers itself.
#include <gc/gc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<int> g_finalized{0};

void CountFinalized(void*, void*) { g_finalized.fetch_add(1); }

struct GCSetup {
    GCSetup() {
        GC_INIT();
        GC_allow_register_threads();
    }
};
GCSetup& EnsureGC() {
    static GCSetup setup;
    return setup;
}

// Allocates in its own frame so no stale pointer stays in this test's frame.
__attribute__((noinline)) void AllocateUnreachable(int count) {
    for (int i = 0; i < count; ++i) {
        void* p = GC_MALLOC(64);
        GC_REGISTER_FINALIZER(p, CountFinalized, nullptr, nullptr, nullptr);
    }
}

TEST(GarbageCollector, KeepsReachableAndCollectsUnreachable) {
    EnsureGC();
    int* volatile kept = static_cast<int*>(GC_MALLOC(sizeof(int) * 4));
    kept[0] = 1234;
    // The flag outlives the test: the finalizer may run during a later test's collection.
    static std::atomic<bool> keptFinalized{false};
    GC_REGISTER_FINALIZER(
        kept, [](void*, void*) { keptFinalized = true; }, nullptr, nullptr, nullptr);

    g_finalized = 0;
    AllocateUnreachable(1000);
    for (int i = 0; i < 4 && g_finalized.load() == 0; ++i) {
        GC_gcollect();
        GC_invoke_finalizers();
    }
    EXPECT_GT(g_finalized.load(), 0) << "nothing unreachable was collected";
    EXPECT_FALSE(keptFinalized.load());
    EXPECT_EQ(kept[0], 1234);
    GC_REGISTER_FINALIZER(kept, nullptr, nullptr, nullptr, nullptr);
}

TEST(GarbageCollector, RegisteredWorkerThreadAllocates) {
    EnsureGC();
    std::atomic<bool> ok{false};
    std::thread worker([&] {
        GC_stack_base sb;
        ASSERT_EQ(GC_get_stack_base(&sb), GC_SUCCESS);
        ASSERT_EQ(GC_register_my_thread(&sb), GC_SUCCESS);
        int* volatile p = static_cast<int*>(GC_MALLOC(sizeof(int)));
        *p = 7;
        GC_gcollect();
        ok = (*p == 7);
        GC_unregister_my_thread();
    });
    worker.join();
    EXPECT_TRUE(ok.load());
}

}  // namespace
