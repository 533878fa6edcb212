// The native locks: the reader-writer lock's mode rules, upgrades under stress, time-outs and writer
// preference; monitors with re-entry, Wait and Pulse; wait events.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/managed/threading/Interlocked.h"
#include "platform/managed/threading/LockCore.h"

namespace managed::threading {
namespace {

using namespace std::chrono_literals;

// Steps of a scripted lock sequence. An X form leaves the mode that the same letter without X
// enters, as Apply maps them.
enum Op { R, XR, U, XU, W, XW };

// Runs one step on the calling thread. The enter calls pass a time-out of 0, so a step that cannot
// be granted reports its status at once instead of waiting.
LockResult Apply(ReaderWriterLockCore& lock, Op op) {
    switch (op) {
        case R:
            return lock.EnterRead(0);
        case XR:
            return lock.ExitRead();
        case U:
            return lock.EnterUpgradeableRead(0);
        case XU:
            return lock.ExitUpgradeableRead();
        case W:
            return lock.EnterWrite(0);
        case XW:
            return lock.ExitWrite();
    }
    // Reached only for a value outside the enumerators, since each case above returns.
    return {};
}

// Each row is a sequence run by one thread, with the status its last step must give. In {U, W, XU}
// the first two steps succeed and XU gives NotHeld, because the write lock taken on top is still
// held. {R, W} gives Recursion while {U, W} is Ok: only the upgradeable mode may go on to write.
TEST(ReaderWriterLock, ModeRulesWithoutRecursion) {
    struct Case {
        std::vector<Op> ops;
        LockStatus last;
    } cases[] = {
        {{R, R}, LockStatus::Recursion},
        {{W, W}, LockStatus::Recursion},
        {{U, U}, LockStatus::Recursion},
        {{R, W}, LockStatus::Recursion},
        {{R, U}, LockStatus::Recursion},
        {{W, R}, LockStatus::Recursion},
        {{W, U}, LockStatus::Recursion},
        {{XR}, LockStatus::NotHeld},
        {{XW}, LockStatus::NotHeld},
        {{XU}, LockStatus::NotHeld},
        {{R, XW}, LockStatus::NotHeld},
        {{U, W, XU}, LockStatus::NotHeld},
        {{U, W}, LockStatus::Ok},
        {{U, R}, LockStatus::Ok},
        {{U, W, XW, XU}, LockStatus::Ok},
        {{U, R, XR, W}, LockStatus::Ok},
        {{R, XR, W, XW, R}, LockStatus::Ok},
    };
    for (const auto& c : cases) {
        // Each row needs a fresh lock, because many rows end with modes still held; {U, W} leaves
        // both.
        ReaderWriterLockCore lock;
        LockResult result;
        for (size_t i = 0; i < c.ops.size(); ++i) {
            result = Apply(lock, c.ops[i]);
            // Steps before the last one only set up the state, so they must succeed. For {U, W,
            // XU} this checks steps 0 and 1, and step 2 is judged after the loop.
            if (i + 1 < c.ops.size()) {
                ASSERT_TRUE(result.Ok()) << "step " << i;
            }
        }
        EXPECT_EQ(result.status, c.last) << "sequence of " << c.ops.size() << " starting with " << c.ops[0];
        // A failure must bring a message along with its status.
        if (!result.Ok()) {
            EXPECT_NE(result.message, nullptr);
        }
    }
}

TEST(ReaderWriterLock, HeldStateIsPerThread) {
    ReaderWriterLockCore lock;
    ASSERT_TRUE(lock.EnterUpgradeableRead().Ok());
    EXPECT_TRUE(lock.IsUpgradeableReadLockHeld());
    std::thread([&] {
        EXPECT_FALSE(lock.IsUpgradeableReadLockHeld());
        EXPECT_TRUE(lock.EnterRead(1000).Ok()) << "readers run beside the upgradeable holder";
        // This thread still holds its read lock, so the request is refused as recursion. That
        // answer wins over the time-out that the main thread's upgradeable lock would otherwise
        // cause.
        EXPECT_EQ(lock.EnterUpgradeableRead(0).status, LockStatus::Recursion);
        EXPECT_TRUE(lock.ExitRead().Ok());
        // With the read lock given back, the same request breaks no recursion rule and simply
        // waits for the main thread until its 20 ms run out.
        EXPECT_EQ(lock.EnterUpgradeableRead(20).status, LockStatus::Timeout) << "one upgradeable holder at a time";
        // The lock is held, but by the main thread. The failed exit must leave that hold intact,
        // which the main thread's own exit below confirms.
        EXPECT_EQ(lock.ExitUpgradeableRead().status, LockStatus::NotHeld);
    }).join();
    EXPECT_TRUE(lock.ExitUpgradeableRead().Ok());
    EXPECT_FALSE(lock.IsHeld());
}

TEST(ReaderWriterLock, TimedOutWriterDoesNotKeepReadersOut) {
    ReaderWriterLockCore lock;
    ASSERT_TRUE(lock.EnterRead().Ok());
    std::atomic<bool> readerDone{false};
    std::thread other([&] {
        EXPECT_EQ(lock.EnterWrite(30).status, LockStatus::Timeout);
        // The writer that gave up must be taken off the waiting count. A waiter left behind would
        // keep new readers out, as the next test shows for a live one, and the EnterRead below
        // would time out.
        EXPECT_EQ(lock.WaitingWriteCount(), 0);
        EXPECT_TRUE(lock.EnterRead(1000).Ok());
        EXPECT_TRUE(lock.ExitRead().Ok());
        readerDone = true;
    });
    other.join();
    EXPECT_TRUE(readerDone);
    EXPECT_TRUE(lock.ExitRead().Ok());
}

// Two polling loops fix the order of events. Stage 1 says the upgradeable lock is taken, and a
// nonzero WaitingWriteCount says the upgrade is really queued; only then does the late reader try
// its luck.
TEST(ReaderWriterLock, WaitingUpgradeHoldsBackNewReaders) {
    ReaderWriterLockCore lock;
    std::atomic<int> stage{0};
    ASSERT_TRUE(lock.EnterRead().Ok());
    std::thread upgrader([&] {
        ASSERT_TRUE(lock.EnterUpgradeableRead().Ok());
        stage = 1;
        ASSERT_TRUE(lock.EnterWrite().Ok());  // waits for the main thread's read lock
        stage = 2;
        EXPECT_TRUE(lock.ExitWrite().Ok());
        EXPECT_TRUE(lock.ExitUpgradeableRead().Ok());
    });
    while (stage.load() < 1) std::this_thread::yield();
    while (lock.WaitingWriteCount() == 0) std::this_thread::yield();
    // Only read and upgradeable locks are held now, which would normally admit a reader. The
    // queued upgrade alone makes this one time out.
    std::thread lateReader([&] { EXPECT_EQ(lock.EnterRead(30).status, LockStatus::Timeout); });
    lateReader.join();
    // Still 1, so the upgrade has not got past the main thread's read lock. Releasing that lock
    // next is what lets it through.
    EXPECT_EQ(stage.load(), 1);
    EXPECT_TRUE(lock.ExitRead().Ok());
    upgrader.join();
    EXPECT_EQ(stage.load(), 2);
    EXPECT_FALSE(lock.IsHeld());
}

// Readers, writers and upgraders hammer one lock. The guarded pair must always read equal, nothing may
// change between an upgradeable read and its upgrade, and every increment must be kept.
TEST(ReaderWriterLock, UpgradeStress) {
    ReaderWriterLockCore lock;
    // Plain integers on purpose: the lock is their only protection, so a gap in exclusion can show
    // up as unequal values or lost increments.
    int64_t a = 0, b = 0;
    std::atomic<int> readersInside{0}, writersInside{0}, violations{0};
    std::atomic<int64_t> increments{0};
    // At least 300 ms, and on a loaded machine until enough writes went through to prove something.
    const auto until = std::chrono::steady_clock::now() + 300ms;
    const auto limit = std::chrono::steady_clock::now() + 20s;
    auto running = [&] {
        const auto now = std::chrono::steady_clock::now();
        // With 60 increments after 300 ms the threads carry on until the count passes 100 or the
        // 20 s limit is reached.
        return now < until || (increments.load() <= 100 && now < limit);
    };

    auto reader = [&] {
        while (running()) {
            ASSERT_TRUE(lock.EnterRead().Ok());
            // Raised after entering and lowered before leaving, so the counter never includes a
            // thread that is outside the lock.
            readersInside++;
            if (writersInside.load() != 0 || a != b) violations++;
            readersInside--;
            ASSERT_TRUE(lock.ExitRead().Ok());
        }
    };
    auto write = [&] {
        writersInside++;
        // The count includes the calling writer, so exactly 1 is expected.
        if (writersInside.load() != 1 || readersInside.load() != 0) violations++;
        ++a;
        // Giving up the processor between the two increments stretches the moment in which a and b
        // differ, so a reader let in by mistake is more likely to notice.
        std::this_thread::yield();
        ++b;
        increments++;
        writersInside--;
    };
    auto writer = [&] {
        while (running()) {
            ASSERT_TRUE(lock.EnterWrite().Ok());
            write();
            ASSERT_TRUE(lock.ExitWrite().Ok());
        }
    };
    auto upgrader = [&] {
        int round = 0;
        while (running()) {
            // Three upgraders compete for a mode with one holder at a time. The 50 ms bound sends
            // a loser back to running(), so it can also stop when the test ends.
            LockResult entered = lock.EnterUpgradeableRead(50);
            if (entered.status == LockStatus::Timeout) continue;
            ASSERT_TRUE(entered.Ok());
            // Remembered under the upgradeable lock, to be compared once the write lock is held.
            int64_t seen = a;
            if (a != b) violations++;
            // Even rounds upgrade and odd rounds only read, so the mode is also left without an
            // upgrade.
            if (++round % 2 == 0) {
                ASSERT_TRUE(lock.EnterWrite().Ok());
                if (a != seen) violations++;  // nobody writes while the upgradeable lock is held
                write();
                ASSERT_TRUE(lock.ExitWrite().Ok());
            }
            ASSERT_TRUE(lock.ExitUpgradeableRead().Ok());
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back(reader);
    for (int i = 0; i < 2; ++i) threads.emplace_back(writer);
    for (int i = 0; i < 3; ++i) threads.emplace_back(upgrader);
    for (auto& t : threads) t.join();

    EXPECT_EQ(violations.load(), 0);
    // The atomic counter gives the true number of writes; an increment of a or b lost to an
    // overlap would leave it below that.
    EXPECT_EQ(a, increments.load());
    EXPECT_EQ(b, increments.load());
    EXPECT_GT(increments.load(), 10);
    EXPECT_FALSE(lock.IsHeld());
}

TEST(Monitor, ReentrantAndOwnedByOneThread) {
    // The monitor is identified by an address, so a local variable serves as the object and its
    // value does not matter.
    int token = 0;
    const void* obj = &token;
    EXPECT_FALSE(MonitorExit(obj)) << "not entered";
    ASSERT_TRUE(MonitorEnter(obj));
    ASSERT_TRUE(MonitorEnter(obj));
    EXPECT_TRUE(MonitorIsEntered(obj));
    std::thread([obj] {
        EXPECT_FALSE(MonitorIsEntered(obj));
        // The refused exit must not use up one of the main thread's two levels; both of its exits
        // below still succeed.
        EXPECT_FALSE(MonitorExit(obj));
        EXPECT_FALSE(MonitorEnter(obj, 20)) << "owned elsewhere";
        EXPECT_FALSE(MonitorPulse(obj, false));
        EXPECT_EQ(MonitorWait(obj, 0), MonitorWaitResult::NotOwner);
    }).join();
    EXPECT_TRUE(MonitorExit(obj));
    // Two enters need two exits, so after the first the thread is still the owner.
    EXPECT_TRUE(MonitorIsEntered(obj));
    EXPECT_TRUE(MonitorExit(obj));
    EXPECT_FALSE(MonitorIsEntered(obj));
    std::thread([obj] {
        // A time-out of 0 succeeds only if the monitor is completely free by now.
        EXPECT_TRUE(MonitorEnter(obj, 0));
        EXPECT_TRUE(MonitorExit(obj));
    }).join();
}

TEST(Monitor, ExcludesUnderContentionAcrossManyObjects) {
    constexpr int kObjects = 700;  // more than a stripe keeps before sweeping idle records
    std::vector<int64_t> counters(kObjects, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&counters, t] {
            for (int i = 0; i < 20000; ++i) {
                int index = (i * 7 + t) % kObjects;
                // The element's address is the monitor's key. It stays valid because the vector is
                // never resized while the threads run.
                ASSERT_TRUE(MonitorEnter(&counters[index]));
                counters[index] += 1;
                ASSERT_TRUE(MonitorExit(&counters[index]));
            }
        });
    }
    for (auto& t : threads) t.join();
    int64_t total = 0;
    for (int64_t c : counters) total += c;
    EXPECT_EQ(total, 6 * 20000);
}

TEST(Monitor, WaitReleasesAllLevelsAndPulseWakesInOrder) {
    int token = 0;
    const void* obj = &token;
    std::vector<int> queue;
    std::atomic<int> waiting{0};
    std::vector<std::thread> consumers;
    // -1 marks a consumer that received no value.
    std::vector<int> got(3, -1);
    for (int i = 0; i < 3; ++i) {
        consumers.emplace_back([&, i] {
            ASSERT_TRUE(MonitorEnter(obj));
            ASSERT_TRUE(MonitorEnter(obj));  // Wait must release both levels
            // Raised while the monitor is held. Once the main thread has seen 3, its first
            // MonitorEnter can succeed only after the last consumer has released the monitor
            // inside MonitorWait, so no pulse comes before its waiter.
            waiting++;
            while (queue.empty()) ASSERT_NE(MonitorWait(obj, 5000), MonitorWaitResult::NotOwner);
            got[i] = queue.back();
            queue.pop_back();
            // Both exits must succeed, which shows that the wait gave back the two levels it had
            // released.
            EXPECT_TRUE(MonitorExit(obj));
            EXPECT_TRUE(MonitorExit(obj));
            EXPECT_FALSE(MonitorIsEntered(obj));
        });
    }
    while (waiting.load() < 3) std::this_thread::yield();
    for (int value = 10; value < 13; ++value) {
        ASSERT_TRUE(MonitorEnter(obj));
        queue.push_back(value);
        // The pulse is given while the monitor is owned, and the woken consumer can only go on
        // after the exit below, with the value already queued.
        ASSERT_TRUE(MonitorPulse(obj, false));
        ASSERT_TRUE(MonitorExit(obj));
    }
    for (auto& t : consumers) t.join();
    // Which consumer gets which value is not fixed. If 10 and 11 are both queued before the first
    // one runs, it takes 11 from the back.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{10, 11, 12}));

    ASSERT_TRUE(MonitorEnter(obj));
    // No thread is left to pulse, so the wait can only run out.
    EXPECT_EQ(MonitorWait(obj, 20), MonitorWaitResult::Timeout);
    EXPECT_TRUE(MonitorIsEntered(obj)) << "owned again after the time-out";
    EXPECT_TRUE(MonitorExit(obj));
}

TEST(Monitor, PulseAllWakesEveryWaiter) {
    int token = 0;
    const void* obj = &token;
    // Needs no atomic, because it is read and written only with the monitor held.
    bool go = false;
    std::atomic<int> waiting{0}, woken{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            MonitorEnter(obj);
            waiting++;
            while (!go) MonitorWait(obj, 5000);
            woken++;
            MonitorExit(obj);
        });
    }
    while (waiting.load() < 4) std::this_thread::yield();
    MonitorEnter(obj);
    // Set before the pulse and under the same monitor, so a woken thread finds it true when it
    // checks its loop condition again.
    go = true;
    EXPECT_TRUE(MonitorPulse(obj, true));
    MonitorExit(obj);
    for (auto& t : threads) t.join();
    EXPECT_EQ(woken.load(), 4);
}

TEST(WaitEvents, ManualReleasesAllAutoReleasesOnePerSet) {
    EventCore manual(false, false);
    EXPECT_FALSE(manual.Wait(10));
    std::atomic<int> passed{0};
    std::vector<std::thread> threads;
    // A thread may reach Wait before or after the Set below. Either way it passes, because the
    // manual event stays set until Reset.
    for (int i = 0; i < 3; ++i) threads.emplace_back([&] { passed += manual.Wait(5000) ? 1 : 0; });
    manual.Set();
    for (auto& t : threads) t.join();
    threads.clear();
    EXPECT_EQ(passed.load(), 3);
    EXPECT_TRUE(manual.IsSet());
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));

    EventCore automatic(false, true);
    passed = 0;
    // Long enough for the second Set to reach a waiter on a loaded machine; the third one times out.
    for (int i = 0; i < 3; ++i) threads.emplace_back([&] { passed += automatic.Wait(1000) ? 1 : 0; });
    automatic.Set();
    for (int i = 0; i < 900 && passed.load() == 0; ++i) std::this_thread::sleep_for(1ms);
    // Gives a second waiter time to slip through, so that the count of 1 below means something.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(passed.load(), 1);
    // Comes only after the first signal was used up, so the two passes belong to two separate
    // signals.
    automatic.Set();
    for (auto& t : threads) t.join();
    EXPECT_EQ(passed.load(), 2) << "the third waiter times out";
    EXPECT_FALSE(automatic.IsSet());
    automatic.Set();
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(0)) << "the signal was consumed";
}

TEST(Interlocked, CountsWithoutLosingUpdates) {
    int32_t counter = 0;
    int64_t wide = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i) {
                System::Threading::Interlocked::Increment(counter);
                System::Threading::Interlocked::Add(wide, int64_t{3});
            }
        });
    }
    for (auto& t : threads) t.join();
    // 4 threads times 50000 rounds give 200000, and adding 3 each round gives 600000 in the wide
    // counter.
    EXPECT_EQ(counter, 200000);
    EXPECT_EQ(wide, 600000);
    // The last argument is the expected value and the result is the old one. 200000 matches, so 5
    // is stored.
    EXPECT_EQ(System::Threading::Interlocked::CompareExchange(counter, 5, 200000), 200000);
    EXPECT_EQ(counter, 5);
    // The expected 1 does not match 5, so nothing is stored; the Exchange below still finds 5.
    EXPECT_EQ(System::Threading::Interlocked::CompareExchange(counter, 9, 1), 5);
    EXPECT_EQ(System::Threading::Interlocked::Exchange(counter, 7), 5);
    // Returns the new value, 7 - 1 = 6, whereas the exchanges above return the old one.
    EXPECT_EQ(System::Threading::Interlocked::Decrement(counter), 6);
}

}  // namespace
}  // namespace managed::threading
