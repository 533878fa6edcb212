/*
 * Runs expiry callbacks in due order on one detached thread that is started by the first timer.
 * Start puts a callback into a map sorted by due time, and Run sleeps until the earliest entry,
 * takes it out and calls it with the lock released. One mutex guards the queue, the clock pointer
 * and the hook. Two condition variables split the signalling: wake tells the thread to look again,
 * idle tells WaitIdle that nothing due is left.
 */
#include "framework/core/caching/ExpiryTimers.h"

#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "framework/core/logging/Logger.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"

namespace Pinwale {
namespace {

class SteadyClock final : public ExpiryClock {
  public:
    int64_t NowMilliseconds() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

using QueueKey = std::pair<int64_t, ExpiryTimers::TimerId>;  // due time, then start order

// The two maps hold the same timers: waiting is ordered for firing, dueById finds the due time
// that Cancel needs to build the key. Entries must be added to and erased from both under the
// mutex. With equal due times the smaller id fires first, so timers 3 and 4, both due at 1000, run
// in that order.
struct TimerQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::map<QueueKey, std::function<void(ExpiryTimers::TimerId)>> waiting;
    std::unordered_map<ExpiryTimers::TimerId, int64_t> dueById;
    ExpiryTimers::TimerId lastId = 0;
    ExpiryClock* clock = nullptr;
    SteadyClock steady;
    std::function<void()> firingHook;
    // The due time the thread sleeps until (max: until woken); a timer due later needs no wake-up.
    int64_t sleepingUntil = std::numeric_limits<int64_t>::min();
    bool running = false;
    bool threadStarted = false;

    ExpiryClock* Clock() { return clock ? clock : &steady; }

    // Needs the mutex. A running callback counts as busy even though its timer has already left
    // the queue.
    bool IdleLocked() {
        return !running && (waiting.empty() || waiting.begin()->first.first > Clock()->NowMilliseconds());
    }

    void Run() {
        managed::ThreadAttachScope attach;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (waiting.empty()) {
                idle.notify_all();
                sleepingUntil = std::numeric_limits<int64_t>::max();
                wake.wait(lock);
                sleepingUntil = std::numeric_limits<int64_t>::min();
                continue;
            }
            // The iterator is good only while the lock is held. Both waits below release it, so
            // they are followed by a fresh look at the queue, which also covers spurious wake-ups.
            auto first = waiting.begin();
            const int64_t now = Clock()->NowMilliseconds();
            if (first->first.first > now) {
                idle.notify_all();
                sleepingUntil = first->first.first;
                if (Clock()->IsManual()) {
                    wake.wait(lock);
                } else {
                    wake.wait_for(lock, std::chrono::milliseconds(first->first.first - now));
                }
                // The minimum means awake: no due time is below it, so Start skips the
                // notification, and the loop sees the new timer before it sleeps again.
                sleepingUntil = std::numeric_limits<int64_t>::min();
                continue;
            }
            std::function<void(ExpiryTimers::TimerId)> callback = std::move(first->second);
            const ExpiryTimers::TimerId id = first->first.second;
            dueById.erase(first->first.second);
            waiting.erase(first);
            // Set before unlocking, or WaitIdle could see an empty queue and return while the
            // callback is still to run.
            running = true;
            // Copied under the lock, so SetFiringHook may replace the hook while this copy is
            // running.
            std::function<void()> hook = firingHook;
            lock.unlock();
            if (hook) hook();
            System::Exception* error = managed::CatchManaged([&callback, id] { callback(id); });
            if (error) Logger::Get("Pinwale.ExpiryTimers")->Error(error, nullptr);
            callback = nullptr;  // its captures go before the next wait
            lock.lock();
            running = false;
            idle.notify_all();
        }
    }
};

// Lives for the whole process: its thread never ends, so it is never destroyed.
TimerQueue& Queue() {
    static TimerQueue* queue = new TimerQueue();
    return *queue;
}

}  // namespace

// Must not be called from a timer callback: WaitIdle would wait for that same callback to end.
void ManualExpiryClock::Advance(int64_t milliseconds) {
    now_.fetch_add(milliseconds, std::memory_order_acq_rel);
    ExpiryTimers::Wake();
    ExpiryTimers::WaitIdle();
}

namespace ExpiryTimers {

TimerId Start(int64_t dueMilliseconds, std::function<void(TimerId)> callback) {
    TimerQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    if (!q.threadStarted) {
        std::thread([&q] { q.Run(); }).detach();
        q.threadStarted = true;
    }
    const TimerId id = ++q.lastId;
    // A negative delay counts as zero, so the timer is due at once.
    const int64_t due = q.Clock()->NowMilliseconds() + (dueMilliseconds > 0 ? dueMilliseconds : 0);
    q.waiting.emplace(QueueKey{due, id}, std::move(callback));
    q.dueById.emplace(id, due);
    // A thread sleeping until 5000 is woken for a timer due at 3000 but not for one due at 7000,
    // which it finds by itself later.
    if (due < q.sleepingUntil) q.wake.notify_one();
    return id;
}

bool Cancel(TimerId id) {
    TimerQueue& q = Queue();
    std::function<void(TimerId)> dropped;  // destroyed outside the lock
    std::lock_guard<std::mutex> lock(q.mutex);
    auto it = q.dueById.find(id);
    // Run erases the id before it calls the callback, so a missing id means the timer was taken,
    // cancelled before or never existed.
    if (it == q.dueById.end()) return false;
    auto node = q.waiting.find(QueueKey{it->second, id});
    if (node != q.waiting.end()) {
        dropped = std::move(node->second);
        q.waiting.erase(node);
    }
    q.dueById.erase(it);
    return true;
}

void SetClock(ExpiryClock* clock) {
    TimerQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    // The clock is borrowed: it must outlive its use here. The thread is woken because its current
    // sleep was chosen by the old clock.
    q.clock = clock;
    q.wake.notify_one();
}

int64_t NowMilliseconds() {
    TimerQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.Clock()->NowMilliseconds();
}

void Wake() {
    TimerQueue& q = Queue();
    // Run holds the mutex from reading the clock until it waits. Taking it here means the thread
    // either has yet to read the new time or is already waiting, so the wake-up cannot be lost.
    std::lock_guard<std::mutex> lock(q.mutex);
    q.wake.notify_one();
}

void WaitIdle() {
    TimerQueue& q = Queue();
    std::unique_lock<std::mutex> lock(q.mutex);
    q.idle.wait(lock, [&q] { return q.IdleLocked(); });
}

size_t PendingCount() {
    TimerQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.waiting.size();
}

void SetFiringHook(std::function<void()> hook) {
    TimerQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.firingHook = std::move(hook);
}

}  // namespace ExpiryTimers
}  // namespace Pinwale
