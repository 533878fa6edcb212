// Threading for managed code: weak references cleared by collection, pool work items allocating under
// the collector's stress mode, timers that keep themselves alive only while armed, threads, and the
// managed exceptions of lock misuse.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/threading/ThreadPool.h"
#include "platform/managed/threading/Threading.h"

namespace {

using namespace std::chrono_literals;
using namespace System::Threading;

class ManagedThreading : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(managed::Initialize()); }
};

// Waits for `done`, polling; long enough for a loaded two-core machine.
template <class F>
bool ThreadingWaitFor(F done, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

template <class E, class F>
bool ThreadingRaises(F&& fn) {
    try {
        fn();
    } catch (const managed::ManagedException& e) {
        return e.Get() && e.Get()->GetClass() == managed::ClassOf<E>();
    }
    return false;
}

// Made in a frame of its own so no stale copy of the pointer stays in the caller's frame.
__attribute__((noinline)) System::WeakReference* WeakReferenceToGarbage() {
    return managed::New<System::WeakReference>(System::String::New("short-lived"));
}

TEST_F(ManagedThreading, WeakReferenceClearsAfterCollectionAndKeepsLiveTargets) {
    System::String* kept = System::String::New("kept");
    auto* strongly = managed::New<System::WeakReference>(kept);
    System::WeakReference* weak = WeakReferenceToGarbage();
    for (int i = 0; i < 10 && weak->get_IsAlive(); ++i) {
        managed::ZeroStackBelowCaller();
        System::GC::Collect();
    }
    EXPECT_FALSE(weak->get_IsAlive());
    EXPECT_EQ(weak->get_Target(), nullptr);
    EXPECT_EQ(strongly->get_Target(), kept);
    strongly->set_Target(nullptr);
    EXPECT_FALSE(strongly->get_IsAlive());
    System::GC::KeepAlive(kept);
}

struct StressScope {
    uint32_t previous = managed::GetGCStressEvery();
    explicit StressScope(uint32_t every) {
        if (previous == 0) managed::SetGCStressEvery(every);
    }
    ~StressScope() { managed::SetGCStressEvery(previous); }
};

// Every item builds strings in an array while the collector runs every few allocations; its state is
// reachable only through the pool's handle. A pointer the collector missed shows up as wrong text.
TEST_F(ManagedThreading, PoolItemsAllocateUnderCollectorStress) {
    StressScope stress(5);
    constexpr int kItems = 64;
    std::atomic<int> done{0}, bad{0};
    auto* work = managed::NewDelegate<WaitCallback>([&done, &bad](System::Object* state) {
        auto* label = static_cast<System::String*>(state);
        auto* array = managed::Array<System::String*>::New(40);
        for (int32_t i = 0; i < array->Length(); ++i) {
            (*array)[i] = System::String::New(managed::ToUTF8(label) + "/" + std::to_string(i));
        }
        for (int32_t i = 0; i < array->Length(); ++i) {
            if (managed::ToUTF8((*array)[i]) != managed::ToUTF8(label) + "/" + std::to_string(i)) bad++;
        }
        done++;
    });
    for (int i = 0; i < kItems; ++i) {
        ASSERT_TRUE(ThreadPool::QueueUserWorkItem(work, System::String::New("item" + std::to_string(i))));
    }
    work = nullptr;
    for (int i = 0; i < 2000 && done.load() < kItems; ++i) {
        System::GC::Collect();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(done.load(), kItems);
    EXPECT_EQ(bad.load(), 0);
}

namespace {
// Leaves the state's address all over the stack below the item's frame, where a work item's calls leave theirs and
// where the idle worker's waiting frames (and the collector's signal frame, when it stops the worker) then lie
// without writing every word.
__attribute__((noinline)) int32_t SpreadOverTheStack(managed::Array<uint8_t>* bytes) {
    managed::Array<uint8_t>* volatile copies[1024];
    for (auto& copy : copies) copy = bytes;
    return copies[1023]->Length();
}

// Copies words naming the state between buffers the collector does not scan, as a parse copies its values into a
// list: the C library's wide copy leaves the last of them in vector registers, which the collector's signal frame
// writes on the stopped worker's stack and scans (on AVX-512 machines the copy uses the upper sixteen, which little
// other code touches).
__attribute__((noinline)) int32_t CopyThroughVectorRegisters(managed::Array<uint8_t>* bytes) {
    std::vector<uintptr_t> from(64, reinterpret_cast<uintptr_t>(bytes)), to(64);
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uintptr_t));
    return static_cast<int32_t>(to[63] == reinterpret_cast<uintptr_t>(bytes));
}

// Queued from a thread of its own and waited for there, so no stack but the pool worker's names the bytes (small
// ones: the collector may keep the newest large block through its own bookkeeping).
uint32_t QueueAnItemOverBytes(int32_t (*item)(managed::Array<uint8_t>*)) {
    uint32_t weakBytes = 0;
    std::thread([&weakBytes, item] {
        managed::ThreadAttachScope attach;
        std::atomic<int> done{0};
        auto* bytes = managed::Array<uint8_t>::New(2000);
        weakBytes = managed::NewWeakGCHandle(bytes);
        ThreadPool::QueueUserWorkItem(managed::NewDelegate<WaitCallback>([&done, item](System::Object* state) {
                                          item(static_cast<managed::Array<uint8_t>*>(state));
                                          done++;
                                      }),
                                      bytes);
        ThreadingWaitFor([&] { return done.load() > 0; });
    }).join();
    return weakBytes;
}

bool ThreadingTargetGone(uint32_t handle) {
    bool gone = false;
    std::thread([handle, &gone] {
        managed::ThreadAttachScope attach;
        gone = managed::GetGCHandleTarget(handle) == nullptr;
    }).join();
    return gone;
}
}  // namespace

// A worker that has finished its item and waits for the next names nothing of it, neither in the stack its item
// used nor in the registers its item's copies left: what only the item held goes with the next collection.
TEST_F(ManagedThreading, AnIdleWorkerKeepsNothingOfItsLastItem) {
    const struct {
        const char* what;
        int32_t (*item)(managed::Array<uint8_t>*);
    } cases[] = {
        {"spread over the stack", &SpreadOverTheStack},
        {"copied through vector registers", &CopyThroughVectorRegisters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t weakBytes = QueueAnItemOverBytes(c.item);
        ASSERT_TRUE(managed::threading::ThreadPool::Default().WaitIdle(10000));
        bool gone = false;
        for (int i = 0; i < 5 && !gone; ++i) {
            System::GC::Collect();
            gone = ThreadingTargetGone(weakBytes);
        }
        EXPECT_TRUE(gone);
        managed::FreeGCHandle(weakBytes);
    }
}

TEST_F(ManagedThreading, PoolItemFailureIsContained) {
    std::atomic<int> after{0};
    ThreadPool::QueueUserWorkItem(managed::NewDelegate<WaitCallback>(
        [](System::Object*) { managed::ThrowNew<System::InvalidOperationException>("work item failed"); }));
    ThreadPool::QueueUserWorkItem(managed::NewDelegate<WaitCallback>([&after](System::Object*) { after++; }));
    EXPECT_TRUE(ThreadingWaitFor([&] { return after.load() > 0; }));
    EXPECT_EQ(after.load(), 1);
    EXPECT_TRUE(ThreadingRaises<System::ArgumentNullException>([] { ThreadPool::QueueUserWorkItem(nullptr); }));
}

__attribute__((noinline)) System::WeakReference* StartOneShot(std::atomic<int>& fired, bool& rooted) {
    auto* timer = Timer::New(managed::NewDelegate<TimerCallback>([&fired](System::Object* state) {
                                 if (managed::ToUTF8(static_cast<System::String*>(state)) == "tick") fired++;
                             }),
                             System::String::New("tick"), 20, -1);
    rooted = timer->KeepsItselfAlive();
    return managed::New<System::WeakReference>(timer);
}

// Nothing references the timer but its own countdown: it fires, then it is garbage like any object.
TEST_F(ManagedThreading, ArmedTimerKeepsItselfAliveUntilItFires) {
    std::atomic<int> fired{0};
    bool rooted = false;
    System::WeakReference* weak = StartOneShot(fired, rooted);
    EXPECT_TRUE(rooted);
    for (int i = 0; i < 3; ++i) {
        managed::ZeroStackBelowCaller();
        System::GC::Collect();
    }
    EXPECT_TRUE(ThreadingWaitFor([&] { return fired.load() > 0; }));
    EXPECT_EQ(fired.load(), 1);
    if (auto* timer = static_cast<Timer*>(weak->get_Target())) {
        EXPECT_FALSE(timer->KeepsItselfAlive()) << "a fired one-shot timer must not root itself";
    }
#if !defined(MORVA_ADDRESS_SANITIZER)
    // The sanitizer's fake stacks keep stale pointers the conservative scan then finds.
    for (int i = 0; i < 20 && weak->get_IsAlive(); ++i) {
        std::this_thread::sleep_for(5ms);
        managed::ZeroStackBelowCaller();
        System::GC::Collect();
    }
    EXPECT_FALSE(weak->get_IsAlive()) << "a fired one-shot timer must be collectable";
#endif
}

TEST_F(ManagedThreading, TimerChangeAndDispose) {
    std::atomic<int> fired{0};
    auto* timer =
        Timer::New(managed::NewDelegate<TimerCallback>([&fired](System::Object*) { fired++; }), nullptr, -1, -1);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(fired.load(), 0) << "created stopped";
    EXPECT_TRUE(timer->Change(0, 3));
    EXPECT_TRUE(ThreadingWaitFor([&] { return fired.load() >= 3; }));
    EXPECT_GE(fired.load(), 3);
    timer->Dispose();
    // Callbacks that started before the dispose run on the pool; once it is idle none is left.
    EXPECT_TRUE(managed::threading::ThreadPool::Default().WaitIdle(10000));
    int settled = fired.load();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(fired.load(), settled);
    EXPECT_FALSE(timer->Change(0, 0));
    EXPECT_TRUE(ThreadingRaises<System::ArgumentOutOfRangeException>([&] { timer->Change(-2, 0); }));
    EXPECT_TRUE(ThreadingRaises<System::ArgumentNullException>([] { Timer::New(nullptr, nullptr, 0, 0); }));
}

TEST_F(ManagedThreading, ReaderWriterLockMisuseRaisesManagedExceptions) {
    auto* rw = managed::New<ReaderWriterLockSlim>();
    rw->EnterReadLock();
    EXPECT_TRUE(ThreadingRaises<LockRecursionException>([&] { rw->EnterReadLock(); }));
    EXPECT_TRUE(ThreadingRaises<LockRecursionException>([&] { rw->EnterWriteLock(); }));
    EXPECT_TRUE(ThreadingRaises<SynchronizationLockException>([&] { rw->Dispose(); }));
    rw->ExitReadLock();
    EXPECT_TRUE(ThreadingRaises<SynchronizationLockException>([&] { rw->ExitReadLock(); }));
    rw->EnterUpgradeableReadLock();
    rw->EnterWriteLock();
    EXPECT_TRUE(rw->get_IsWriteLockHeld());
    rw->ExitWriteLock();
    rw->ExitUpgradeableReadLock();
    EXPECT_FALSE(rw->TryEnterWriteLock(-1) == false);
    rw->ExitWriteLock();
    rw->Dispose();
    EXPECT_TRUE(ThreadingRaises<System::ObjectDisposedException>([&] { rw->EnterReadLock(); }));
}

TEST_F(ManagedThreading, ThreadsAndTheLockStatement) {
    System::Object* gate = System::String::New("gate");
    EXPECT_TRUE(ThreadingRaises<SynchronizationLockException>([&] { Monitor::Exit(gate); }));
    EXPECT_TRUE(ThreadingRaises<System::ArgumentNullException>([] { Monitor::Enter(nullptr); }));

    int64_t counter = 0;
    std::atomic<int32_t> ids{0};
    auto* body = managed::NewDelegate<ThreadStart>([gate, &counter, &ids] {
        ids += Thread::get_CurrentThread()->get_ManagedThreadId() > 0 ? 1 : 0;
        for (int i = 0; i < 20000; ++i) {
            Lock hold(gate);
            ++counter;
        }
    });
    Thread* threads[4];
    for (auto*& t : threads) {
        t = managed::New<Thread>(body);
        t->set_Name(System::String::New("counter"));
        t->Start();
    }
    for (auto* t : threads) {
        EXPECT_TRUE(t->Join(10000));
        EXPECT_FALSE(t->get_IsAlive());
    }
    EXPECT_EQ(counter, 4 * 20000);
    EXPECT_EQ(ids.load(), 4);
    EXPECT_TRUE(ThreadingRaises<ThreadStateException>([&] { threads[0]->Start(); }));
    EXPECT_TRUE(ThreadingRaises<System::InvalidOperationException>(
        [&] { threads[0]->set_Name(System::String::New("again")); }));
    EXPECT_NE(threads[0]->get_ManagedThreadId(), threads[1]->get_ManagedThreadId());
    EXPECT_EQ(Thread::get_CurrentThread(), Thread::get_CurrentThread());
}

TEST_F(ManagedThreading, EventsAndThreadStaticSlots) {
    auto* ready = managed::New<ManualResetEvent>(false);
    auto* once = managed::New<AutoResetEvent>(false);
    static managed::ThreadStaticSlot slot;
    slot.Set(System::String::New("main"));
    std::atomic<bool> sawOwn{false};
    std::thread other([&] {
        managed::ThreadAttachScope attach;
        EXPECT_EQ(slot.Get(), nullptr) << "each thread has its own value";
        slot.Set(System::String::New("worker"));
        System::GC::Collect();
        sawOwn = managed::ToUTF8(static_cast<System::String*>(slot.Get())) == "worker";
        ready->Set();
        EXPECT_TRUE(once->WaitOne(5000));
        EXPECT_FALSE(once->WaitOne(0)) << "auto-reset consumed the signal";
    });
    EXPECT_TRUE(ready->WaitOne(5000));
    once->Set();
    other.join();
    EXPECT_TRUE(sawOwn.load());
    System::GC::Collect();
    EXPECT_EQ(managed::ToUTF8(static_cast<System::String*>(slot.Get())), "main");
    ready->Close();
    EXPECT_TRUE(ThreadingRaises<System::ObjectDisposedException>([&] { ready->Set(); }));
}

}  // namespace
