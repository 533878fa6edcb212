/*
 * Checks the thread wrapper and the locks and semaphore used beside it. Thread tests start small
 * entry functions, end them through the quit flag or by returning, and look at the state left
 * after the join. Lock and semaphore tests bring in std::thread helpers, because ownership and
 * blocking only show from a second thread. State shared with a thread is atomic, guarded by the
 * lock under test, or read after the join.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "Runtime/Core/Threads/FastLock.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {

std::atomic<int> gErrorCount{0};
// Counts level 0 messages only, so other console output does not disturb the expected number.
int CountErrors(int level, const char*, va_list) {
    if (level == 0) gErrorCount.fetch_add(1);
    return 0;
}

// Takes its own Thread as data and returns only after a quit request, so a test must join it with
// signalQuit set.
void* SpinUntilQuit(void* data) {
    Thread* self = static_cast<Thread*>(data);
    while (!self->IsQuitSignaled()) Thread::Sleep(0.001);
    return nullptr;
}

void* Increment(void* data) {
    static_cast<std::atomic<int>*>(data)->fetch_add(1);
    return nullptr;
}

TEST(Thread, RunsJoinsAndRunsAgain) {
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);
    std::atomic<int> counter{0};
    ASSERT_TRUE(thread.Run(Increment, &counter));
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(counter.load(), 1);
    thread.WaitForExit(true);  // a second wait does nothing
    // A nonzero stack size takes the path through explicit thread attributes; the second run also
    // proves that the first join made the object reusable.
    ASSERT_TRUE(thread.Run(Increment, &counter, 256 * 1024));
    thread.WaitForExit(true);
    EXPECT_EQ(counter.load(), 2);
}

TEST(Thread, QuitFlagStopsACooperativeThread) {
    Thread thread;
    thread.SetName("Spinner");
    ASSERT_TRUE(thread.Run(SpinUntilQuit, &thread));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
}

struct SlowExit {
    Thread* thread;
    std::atomic<bool> finished{false};
};

void* SpinThenMark(void* data) {
    SlowExit* state = static_cast<SlowExit*>(data);
    while (!state->thread->IsQuitSignaled()) Thread::Sleep(0.001);
    // The pause after the quit request gives a destructor that did not join time to return first,
    // leaving finished false.
    Thread::Sleep(0.01);
    state->finished.store(true);
    return nullptr;
}

TEST(Thread, DestroyingARunningThreadJoinsIt) {
    // Declared outside the inner scope so that it outlives the thread that writes to it.
    SlowExit state;
    {
        Thread thread;
        state.thread = &thread;
        ASSERT_TRUE(thread.Run(SpinThenMark, &state));
    }
    EXPECT_TRUE(state.finished.load());
}

TEST(Thread, FailedCreationIsReportedAndLeavesTheThreadStopped) {
    gErrorCount = 0;
    SetConsoleFilterCallback(CountErrors);
    Thread thread;
    std::atomic<int> counter{0};
    // No system can map a stack this size.
    EXPECT_FALSE(thread.Run(Increment, &counter, size_t(1) << 60));
    SetConsoleFilterCallback(nullptr);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(gErrorCount.load(), 1);
    // No handle exists after the failed start, so this returns without joining, and the object can
    // be run normally afterwards.
    thread.WaitForExit(true);
    ASSERT_TRUE(thread.Run(Increment, &counter));
    thread.WaitForExit();
    EXPECT_EQ(counter.load(), 1);
}

TEST(Thread, PriorityIsOnlyStoredForRunningThreads) {
    Thread thread;
    // Ignored because nothing runs yet, so the step stays normal.
    thread.SetPriority(Thread::kBelowNormalPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);
    ASSERT_TRUE(thread.Run(SpinUntilQuit, &thread));
    thread.SetPriority(Thread::kLowPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kLowPriority);
    thread.WaitForExit(true);
}

TEST(Thread, PriorityStepsMapOntoThePolicyRange) {
    struct Case {
        int step, expected;
    };
    // Step 1 lies halfway between 15 and 31, at 23. Steps 3 and -1 have no enumerator and fall to
    // the minimum.
    const Case cases[] = {{1, 23}, {0, 15}, {4, 47}, {3, 15}, {2, 31}, {-1, 15}};
    for (const Case& c : cases) EXPECT_EQ(Thread::PlatformPriorityFor(c.step, 15, 47, 31), c.expected) << c.step;
}

TEST(Thread, SleepSplitsSecondsAndNanoseconds) {
    struct Case {
        double seconds;
        long whole, nanoseconds;
    };
    // 0.0015 s is 1500 microseconds, or 1500000 ns. The negative case rounds down to -1 and keeps
    // a positive remainder.
    const Case cases[] = {{0.0015, 0, 1500000}, {2.75, 2, 750000000}, {0.0, 0, 0}, {-0.5, -1, 500000000}};
    for (const Case& c : cases) {
        long whole, nanoseconds;
        Thread::SplitSleepTime(c.seconds, &whole, &nanoseconds);
        EXPECT_EQ(whole, c.whole) << c.seconds;
        EXPECT_EQ(nanoseconds, c.nanoseconds) << c.seconds;
    }
}

TEST(Thread, MainThreadIdentity) {
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    bool workerIsMain = true;
    std::thread worker([&] { workerIsMain = Thread::CurrentThreadIsMainThread(); });
    worker.join();
    EXPECT_FALSE(workerIsMain);
}

TEST(Mutex, IsRecursiveAndIsLockedAnswersForOtherHolders) {
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    // The holder gets false even with two locks taken, since it could lock again; IsLocked only
    // reports a lock that would block the caller.
    EXPECT_FALSE(mutex.IsLocked());
    bool lockedSeenByOther = false;
    bool tryLockByOther = true;
    std::thread other([&] {
        lockedSeenByOther = mutex.IsLocked();
        tryLockByOther = mutex.TryLock();
    });
    other.join();
    EXPECT_TRUE(lockedSeenByOther);
    EXPECT_FALSE(tryLockByOther);
    // Each Lock needs its own Unlock; after just one the mutex would still be held and the next
    // thread refused.
    mutex.Unlock();
    mutex.Unlock();
    std::thread after([&] {
        tryLockByOther = mutex.TryLock();
        // Released on the thread that took it, as ownership belongs to that thread.
        if (tryLockByOther) mutex.Unlock();
    });
    after.join();
    EXPECT_TRUE(tryLockByOther);
}

void IgnoreSignal(int) {}

TEST(Semaphore, WaitsResumeAfterInterruptingSignals) {
    struct sigaction action = {};
    action.sa_handler = IgnoreSignal;  // no SA_RESTART: the wait sees EINTR
    struct sigaction previous;
    // The handler applies to the whole process. Without one, SIGUSR1 would end the test program,
    // so the old action is saved here and put back at the end.
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

    Semaphore semaphore;
    std::atomic<bool> waiting{false}, returned{false};
    std::thread waiter([&] {
        waiting = true;
        semaphore.WaitForSignal();
        returned = true;
    });
    while (!waiting) Thread::Sleep(0.001);
    // waiting is set just before the wait starts, so the first signal may arrive too early; five
    // of them, 5 ms apart, give the others time to hit the blocked wait.
    for (int i = 0; i < 5; ++i) {
        pthread_kill(waiter.native_handle(), SIGUSR1);
        Thread::Sleep(0.005);
    }
    EXPECT_FALSE(returned.load());
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(returned.load());
    sigaction(SIGUSR1, &previous, nullptr);
}

TEST(Semaphore, CountsSignalsAndTimesOut) {
    Semaphore semaphore;
    EXPECT_FALSE(semaphore.TryWait());
    semaphore.Signal();
    semaphore.Signal();
    EXPECT_TRUE(semaphore.TryWait());
    // Two signals were counted: TryWait takes the first and this wait the second without blocking,
    // so the next one runs into its 10 ms limit.
    EXPECT_TRUE(semaphore.WaitForSignal(0.5));
    EXPECT_FALSE(semaphore.WaitForSignal(0.01));
}

TEST(FastLock, GuardsASharedCounter) {
    FastLock lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                FastLock::AutoLock guard(lock);
                // A plain long, so without the guard simultaneous increments could be lost and the
                // total would fall short of 4 x 20000 = 80000.
                ++counter;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(counter, 80000);
}

}  // namespace
