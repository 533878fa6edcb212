#pragma once
// The runtime's thread pool and one-shot/periodic timers, native side. Work items are plain callables:
// a callable must not hold managed pointers (the collector does not scan it); the managed classes pass
// GC handles instead. Every worker is attached to the runtime while it runs.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace managed::threading {

class ThreadPool {
  public:
    // The process-wide pool: at least as many workers as cores, growing while items wait and no worker
    // is free (work items may block for long, a chat connection's read loop for one), up to the maximum.
    static ThreadPool& Default();

    ThreadPool(int minThreads, int maxThreads);
    // Finishes the queued items, then stops the workers.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // False only when the pool is shutting down.
    bool Queue(std::function<void()> work);

    int ThreadCount() const;
    int BusyCount() const;
    size_t PendingCount() const;
    int MaxThreads() const;
    bool SetMaxThreads(int maxThreads);
    // Waits until nothing is queued or running; false on time-out.
    bool WaitIdle(int32_t timeoutMs);

  private:
    void StartWorkerLocked();
    void WorkerMain();

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    int minThreads_;
    int maxThreads_;
    int threads_ = 0;
    int idle_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
};

// A timer whose callback runs on a pool worker. Due and period are in milliseconds; a due time of -1
// stops it, a period of -1 or 0 makes it one-shot.
class TimerCore : public std::enable_shared_from_this<TimerCore> {
  public:
    static std::shared_ptr<TimerCore> Create(std::function<void()> callback, ThreadPool* pool = nullptr);
    ~TimerCore();

    // Restarts the countdown; callbacks already due under the old setting do not start any more.
    // False once disposed, or for a due time or period below -1.
    bool Change(int64_t dueMs, int64_t periodMs);
    // After this returns no callback starts; one already running may still be finishing.
    void Dispose();
    // Dispose, then wait for running callbacks to end (a callback disposing its own timer does not
    // wait for itself).
    void DisposeAndWait();
    bool IsDisposed() const;
    // True while a due time is pending.
    bool IsArmed() const;
    // Callbacks started so far.
    uint64_t FiredCount() const;

  private:
    friend class TimerScheduler;
    TimerCore(std::function<void()> callback, ThreadPool* pool) : callback_(std::move(callback)), pool_(pool) {}
    void Due(uint64_t generation);
    void Fire(uint64_t generation);

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::function<void()> callback_;
    ThreadPool* pool_;
    uint64_t generation_ = 0;
    int64_t periodMs_ = -1;
    int running_ = 0;
    uint64_t fired_ = 0;
    bool disposed_ = false;
    // The scheduler's entry (due time in clock ticks and sequence), guarded by the scheduler's lock.
    int64_t slotTime_ = 0;
    uint64_t slotSequence_ = 0;
    bool scheduled_ = false;
};

}  // namespace managed::threading
