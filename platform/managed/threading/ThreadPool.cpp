#include "platform/managed/threading/ThreadPool.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "platform/managed/Runtime.h"
#include "platform/managed/threading/LockCore.h"

namespace managed::threading {
namespace {

using Clock = std::chrono::steady_clock;

// Workers above the minimum leave after this long without work.
constexpr auto kIdleExit = std::chrono::seconds(20);
// An attached worker without work for this long detaches from the collector until its next item.
constexpr auto kDetachAfter = std::chrono::milliseconds(500);

thread_local TimerCore* t_runningTimer = nullptr;

}  // namespace

// --- pool ---

ThreadPool& ThreadPool::Default() {
    // Never destroyed: workers may still be finishing items while the process exits.
    static ThreadPool* pool = new ThreadPool(static_cast<int>(std::max(2u, std::thread::hardware_concurrency())), 128);
    return *pool;
}

ThreadPool::ThreadPool(int minThreads, int maxThreads)
    : minThreads_(std::max(1, minThreads)), maxThreads_(std::max(minThreads_, maxThreads)) {}

ThreadPool::~ThreadPool() {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    workAvailable_.notify_all();
    changed_.wait(lock, [this] { return threads_ == 0; });
}

bool ThreadPool::Queue(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(std::move(work));
    if (idle_ >= static_cast<int>(queue_.size())) {
        workAvailable_.notify_one();
    } else if (threads_ < maxThreads_) {
        StartWorkerLocked();
    } else {
        workAvailable_.notify_one();
    }
    return true;
}

void ThreadPool::StartWorkerLocked() {
    ++threads_;
    std::thread([this] { WorkerMain(); }).detach();
}

void ThreadPool::WorkerMain() {
    pthread_setname_np(pthread_self(), "Pool Worker");
    // Work items touch managed objects, so the collector must know the thread; a worker started
    // before the runtime attaches at its first item after start-up.
    std::optional<ThreadAttachScope> attach;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (queue_.empty()) {
            if (stopping_) break;
            ++idle_;
            auto wake = [this] { return !queue_.empty() || stopping_; };
            bool woke = false;
            if (attach) {
                woke = workAvailable_.wait_for(lock, kDetachAfter, wake);
                if (!woke) {
                    // Idle a while: the collector takes back the lists of free objects it keeps for this thread
                    // (a block's worth of each size the items allocated), which it counts as reachable while the
                    // thread is attached; the next item attaches again.
                    lock.unlock();
                    attach.reset();
                    lock.lock();
                    woke = workAvailable_.wait_for(lock, kIdleExit - kDetachAfter, wake);
                }
            } else {
                woke = workAvailable_.wait_for(lock, kIdleExit, wake);
            }
            --idle_;
            if (!woke && threads_ > minThreads_) break;
            continue;
        }
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        lock.unlock();
        if (!attach && IsInitialized()) attach.emplace();
        try {
            work();
        } catch (...) {
            // The managed wrappers catch and report their own failures; this is the last guard.
            Log(LogLevel::Error, "an unhandled exception left a thread-pool work item");
        }
        work = nullptr;  // release what the item holds outside the lock
        // What the item last named (its state, a closure, a response's text) would otherwise stay reachable from the
        // idle worker's stack, or from the registers its copies left, which the collector reads off the stopped
        // worker's stack, until its next item, across any number of screens.
        managed::ClearStackBelowCaller();
        managed::ClearVectorRegisters();
        lock.lock();
        --busy_;
        changed_.notify_all();
    }
    --threads_;
    changed_.notify_all();
}

int ThreadPool::ThreadCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
}

int ThreadPool::BusyCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_;
}

size_t ThreadPool::PendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

int ThreadPool::MaxThreads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return maxThreads_;
}

bool ThreadPool::SetMaxThreads(int maxThreads) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (maxThreads < minThreads_) return false;
    maxThreads_ = maxThreads;
    return true;
}

bool ThreadPool::WaitIdle(int32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto done = [this] { return queue_.empty() && busy_ == 0; };
    if (timeoutMs < 0) {
        changed_.wait(lock, done);
        return true;
    }
    return changed_.wait_until(lock, Deadline(timeoutMs), done);
}

// --- timers ---

// One thread keeps the due times and hands due timers to the pool; callbacks never run on it.
class TimerScheduler {
  public:
    static TimerScheduler& Instance() {
        static TimerScheduler* scheduler = new TimerScheduler();
        return *scheduler;
    }

    // Replaces the timer's entry. Called with the timer's lock held (timer lock, then this one).
    void Schedule(const std::shared_ptr<TimerCore>& timer, Clock::time_point due, uint64_t generation) {
        std::lock_guard<std::mutex> lock(mutex_);
        EraseLocked(timer.get());
        Key key{due.time_since_epoch().count(), ++sequence_};
        bool first = queue_.empty() || key < queue_.begin()->first;
        queue_.emplace(key, Entry{timer, generation});
        timer->slotTime_ = key.first;
        timer->slotSequence_ = key.second;
        timer->scheduled_ = true;
        if (!started_) {
            started_ = true;
            std::thread([this] { Main(); }).detach();
        }
        if (first) wake_.notify_one();
    }

    bool IsScheduled(const TimerCore* timer) {
        std::lock_guard<std::mutex> lock(mutex_);
        return timer->scheduled_;
    }

    void Unschedule(TimerCore* timer) {
        std::lock_guard<std::mutex> lock(mutex_);
        EraseLocked(timer);
    }

  private:
    using Key = std::pair<int64_t, uint64_t>;
    struct Entry {
        std::shared_ptr<TimerCore> timer;
        uint64_t generation;
    };

    void EraseLocked(TimerCore* timer) {
        if (!timer->scheduled_) return;
        queue_.erase(Key{timer->slotTime_, timer->slotSequence_});
        timer->scheduled_ = false;
    }

    void Main() {
        pthread_setname_np(pthread_self(), "Timer Scheduler");
        std::vector<Entry> due;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (queue_.empty()) {
                wake_.wait(lock);
                continue;
            }
            Clock::time_point next{Clock::duration(queue_.begin()->first.first)};
            if (Clock::now() < next) {
                wake_.wait_until(lock, next);
                continue;
            }
            const int64_t now = Clock::now().time_since_epoch().count();
            while (!queue_.empty() && queue_.begin()->first.first <= now) {
                Entry entry = std::move(queue_.begin()->second);
                entry.timer->scheduled_ = false;
                queue_.erase(queue_.begin());
                due.push_back(std::move(entry));
            }
            lock.unlock();
            for (Entry& entry : due) entry.timer->Due(entry.generation);
            due.clear();  // drops the references outside the lock
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, Entry> queue_;
    uint64_t sequence_ = 0;
    bool started_ = false;
};

std::shared_ptr<TimerCore> TimerCore::Create(std::function<void()> callback, ThreadPool* pool) {
    return std::shared_ptr<TimerCore>(new TimerCore(std::move(callback), pool ? pool : &ThreadPool::Default()));
}

TimerCore::~TimerCore() = default;

bool TimerCore::Change(int64_t dueMs, int64_t periodMs) {
    if (dueMs < -1 || periodMs < -1) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (disposed_) return false;
    ++generation_;
    periodMs_ = periodMs;
    if (dueMs == -1) {
        TimerScheduler::Instance().Unschedule(this);
    } else {
        TimerScheduler::Instance().Schedule(shared_from_this(), Clock::now() + std::chrono::milliseconds(dueMs),
                                            generation_);
    }
    return true;
}

void TimerCore::Dispose() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (disposed_) return;
    disposed_ = true;
    ++generation_;
    TimerScheduler::Instance().Unschedule(this);
}

void TimerCore::DisposeAndWait() {
    Dispose();
    std::unique_lock<std::mutex> lock(mutex_);
    const int self = t_runningTimer == this ? 1 : 0;
    idle_.wait(lock, [this, self] { return running_ <= self; });
}

bool TimerCore::IsDisposed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return disposed_;
}

bool TimerCore::IsArmed() const { return TimerScheduler::Instance().IsScheduled(this); }

uint64_t TimerCore::FiredCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
}

void TimerCore::Due(uint64_t generation) {
    std::shared_ptr<TimerCore> self = shared_from_this();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (disposed_ || generation != generation_) return;
        if (periodMs_ > 0) {
            TimerScheduler::Instance().Schedule(self, Clock::now() + std::chrono::milliseconds(periodMs_), generation);
        }
    }
    pool_->Queue([self, generation] { self->Fire(generation); });
}

void TimerCore::Fire(uint64_t generation) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (disposed_ || generation != generation_) return;
        ++running_;
        ++fired_;
    }
    TimerCore* outer = t_runningTimer;
    t_runningTimer = this;
    try {
        callback_();
    } catch (...) {
        Log(LogLevel::Error, "an unhandled exception left a timer callback");
    }
    t_runningTimer = outer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
    }
    idle_.notify_all();
}

}  // namespace managed::threading
