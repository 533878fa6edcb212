// The native thread pool and timers: growth past blocked items, failures contained, and timer
// cancellation under stress (no callback starts after disposal).
#include <gc/gc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/threading/LockCore.h"
#include "platform/managed/threading/ThreadPool.h"

namespace managed::threading {
namespace {

using namespace std::chrono_literals;

TEST(ThreadPool, RunsEveryItemQueuedFromManyThreads) {
    ThreadPool pool(2, 8);
    std::atomic<int> ran{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) ASSERT_TRUE(pool.Queue([&ran] { ran++; }));
        });
    }
    for (auto& t : producers) t.join();
    ASSERT_TRUE(pool.WaitIdle(10000));
    EXPECT_EQ(ran.load(), 2000);
    EXPECT_LE(pool.ThreadCount(), 8);
}

TEST(ThreadPool, GrowsPastItemsThatBlock) {
    ThreadPool pool(2, 16);
    EventCore release(false, false);
    std::atomic<int> started{0};
    for (int i = 0; i < 6; ++i) {
        pool.Queue([&] {
            started++;
            release.Wait(10000);
        });
    }
    for (int i = 0; i < 5000 && started.load() < 6; ++i) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(started.load(), 6) << "blocked items must not hold back later ones";
    EXPECT_GE(pool.ThreadCount(), 6);
    release.Set();
    EXPECT_TRUE(pool.WaitIdle(10000));
}

TEST(ThreadPool, AFailingItemDoesNotStopTheWorkers) {
    ThreadPool pool(1, 1);
    std::atomic<bool> after{false};
    pool.Queue([] { throw std::runtime_error("work failed"); });
    pool.Queue([&] { after = true; });
    ASSERT_TRUE(pool.WaitIdle(10000));
    EXPECT_TRUE(after.load());
    EXPECT_EQ(pool.ThreadCount(), 1);
}

// Waits for `done`, polling; long enough for a loaded two-core machine.
template <class F>
bool WaitFor(F done, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The collector keeps, for each attached thread, lists of the free objects of each small size it handed the thread a
// block of, and counts them as reachable. A worker idle a while detaches, so those lists go back (the live bytes
// drop by about the blocks its item took), and its next item attaches it again and runs managed work as before.
TEST(ThreadPool, AnIdleWorkerGivesTheCollectorItsFreeListsBackAndAttachesAgainForItsNextItem) {
    ThreadPool pool(1, 1);
    std::atomic<bool> attachedInItem{false};
    std::atomic<size_t> held{0};
    pool.Queue([&] {
        attachedInItem = IsThreadAttached();
        // A few hundred bytes of each small size, past the first ones the collector hands out one at a time, take a
        // block's worth of that size into the thread's lists.
        for (size_t bytes = 16; bytes <= 384; bytes += 16)
            for (int i = 0; i < 64; ++i) GC_MALLOC(bytes - 8);
        held = CollectLiveBytes();
    });
    ASSERT_TRUE(pool.WaitIdle(10000));
    EXPECT_TRUE(attachedInItem.load());
    EXPECT_TRUE(WaitFor([&] { return CollectLiveBytes() + 32 * 1024 <= held.load(); }))
        << held.load() << " live bytes stayed";
    std::atomic<int32_t> length{0};
    pool.Queue([&] {
        attachedInItem = IsThreadAttached();
        System::String* text = System::String::New("after the rest");
        Collect();
        length = text->Length();
    });
    ASSERT_TRUE(pool.WaitIdle(10000));
    EXPECT_TRUE(attachedInItem.load());
    EXPECT_EQ(length.load(), 14);
}

TEST(Timer, OneShotPeriodicAndStopped) {
    std::atomic<int> fired{0};
    auto timer = TimerCore::Create([&] { fired++; });
    ASSERT_TRUE(timer->Change(10, -1));
    EXPECT_TRUE(WaitFor([&] { return fired.load() > 0; }));
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(fired.load(), 1) << "one-shot";

    ASSERT_TRUE(timer->Change(0, 5));
    EXPECT_TRUE(WaitFor([&] { return fired.load() >= 5; })) << "periodic";
    ASSERT_TRUE(timer->Change(-1, -1));
    // A callback that started before the stop may still be finishing; none starts after it.
    const uint64_t stopped = timer->FiredCount();
    EXPECT_TRUE(WaitFor([&] { return static_cast<uint64_t>(fired.load()) == stopped; }));
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(timer->FiredCount(), stopped) << "a due time of -1 stops it";
    EXPECT_EQ(static_cast<uint64_t>(fired.load()), stopped);

    EXPECT_FALSE(timer->Change(-2, 0));
    timer->Dispose();
    EXPECT_TRUE(timer->IsDisposed());
    EXPECT_FALSE(timer->Change(0, 0)) << "disposed timers stay stopped";
}

TEST(Timer, RestartPushesTheDueTimeBack) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kDue = 100ms;
    std::atomic<int> fired{0};
    std::atomic<Clock::rep> firedAt{0};
    auto timer = TimerCore::Create([&] {
        firedAt = Clock::now().time_since_epoch().count();
        fired++;
    });
    // Each restart must land before the previous due time; a stalled machine that misses one
    // proves nothing, so that attempt is repeated.
    bool restartedInTime = false;
    Clock::time_point lastStart;
    int before = 0;  // fired by attempts that were repeated
    for (int attempt = 0; attempt < 20 && !restartedInTime; ++attempt) {
        lastStart = Clock::now();
        ASSERT_TRUE(timer->Change(kDue.count(), -1));
        restartedInTime = true;
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(20ms);
            const Clock::time_point start = Clock::now();
            ASSERT_TRUE(timer->Change(kDue.count(), -1));  // each store restarts the countdown
            restartedInTime = restartedInTime && Clock::now() < lastStart + kDue;
            lastStart = start;
        }
        if (restartedInTime) {
            EXPECT_EQ(fired.load(), before);
        } else {
            ASSERT_TRUE(timer->Change(-1, -1));
            EXPECT_TRUE(WaitFor([&] { return static_cast<uint64_t>(fired.load()) == timer->FiredCount(); }));
            before = fired.load();
        }
    }
    ASSERT_TRUE(restartedInTime) << "the machine never let five restarts land in time";
    EXPECT_TRUE(WaitFor([&] { return fired.load() > before; }));
    EXPECT_EQ(fired.load(), before + 1);
    EXPECT_GE(Clock::time_point(Clock::duration(firedAt.load())), lastStart + kDue) << "fired before its due time";
    timer->Dispose();
}

// Many short timers are changed and disposed from several threads while they fire. After
// DisposeAndWait returns, the timer's callback must never run again.
TEST(Timer, CancellationUnderStress) {
    constexpr int kTimers = 200;
    struct Slot {
        std::shared_ptr<TimerCore> timer;
        std::atomic<bool> gone{false};
    };
    std::vector<Slot> slots(kTimers);
    std::atomic<int> violations{0}, calls{0};
    for (int i = 0; i < kTimers; ++i) {
        Slot* slot = &slots[i];
        slot->timer = TimerCore::Create([slot, &violations, &calls] {
            calls++;
            if (slot->gone.load()) violations++;
        });
        slot->timer->Change(i % 3, 1 + i % 4);
    }
    std::vector<std::thread> threads;
    const auto until = std::chrono::steady_clock::now() + 150ms;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 rng(static_cast<unsigned>(t));
            while (std::chrono::steady_clock::now() < until) {
                Slot& slot = slots[rng() % kTimers];
                slot.timer->Change(rng() % 3, rng() % 2 ? -1 : 1 + rng() % 3);
                std::this_thread::yield();
            }
            // Let them fire undisturbed for a while: at least 20 ms, and until one has fired (a loaded
            // machine can starve the timer thread for longer than the stress phase).
            std::this_thread::sleep_for(20ms);
            const auto patience = std::chrono::steady_clock::now() + 5s;
            while (calls.load() == 0 && std::chrono::steady_clock::now() < patience) std::this_thread::sleep_for(1ms);
            for (int i = t; i < kTimers; i += 4) {
                slots[i].timer->DisposeAndWait();
                slots[i].gone = true;
            }
        });
    }
    for (auto& t : threads) t.join();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(violations.load(), 0);
    EXPECT_GT(calls.load(), 0);
    int settled = calls.load();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(calls.load(), settled);
}

TEST(Timer, DisposeStopsPeriodicCallbacksAndMayRunInsideOwnCallback) {
    std::atomic<int> fired{0};
    std::shared_ptr<TimerCore> timer;
    EventCore done(false, false);
    timer = TimerCore::Create([&] {
        if (++fired == 3) {
            timer->DisposeAndWait();  // must not wait for itself
            done.Set();
        }
    });
    ASSERT_TRUE(timer->Change(0, 2));
    ASSERT_TRUE(done.Wait(10000));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(fired.load(), 3);
    timer.reset();
}

}  // namespace
}  // namespace managed::threading
