#pragma once
// One worker thread that runs the cache adapters' expiry callbacks when they fall due. Due times are
// 64-bit milliseconds on an injectable clock, so long expiries never wrap and tests can move time
// by hand instead of sleeping.

#include <atomic>
#include <cstdint>
#include <functional>

namespace Pinwale {

class ExpiryClock {
  public:
    virtual ~ExpiryClock() = default;
    virtual int64_t NowMilliseconds() = 0;
    // A manual clock only moves when told; the timer thread then waits for Wake, not for time.
    virtual bool IsManual() const { return false; }
};

// Moves only through Advance (tests). Install it with ExpiryTimers::SetClock before starting timers.
class ManualExpiryClock final : public ExpiryClock {
  public:
    int64_t NowMilliseconds() override { return now_.load(std::memory_order_acquire); }
    bool IsManual() const override { return true; }
    // Moves time forward and returns once every timer due by then has run.
    void Advance(int64_t milliseconds);

  private:
    std::atomic<int64_t> now_{0};
};

namespace ExpiryTimers {
using TimerId = uint64_t;

// Runs `callback` once, with the timer's id, on the timer thread (attached to the managed runtime)
// `dueMilliseconds` from now. The callback must reach managed objects only through GC handles; what
// it throws is logged.
TimerId Start(int64_t dueMilliseconds, std::function<void(TimerId)> callback);
// True when the timer was still waiting and now never runs; false when it has run, is running or
// was unknown. A callback already running is not waited for.
bool Cancel(TimerId id);
// Null restores the monotonic clock. Timers already waiting keep their due times.
void SetClock(ExpiryClock* clock);
int64_t NowMilliseconds();
// Wakes the timer thread to look at the clock again (a manual clock moved).
void Wake();
// Blocks until no callback is running and none is due at the clock's current time.
void WaitIdle();
size_t PendingCount();
// Tests: runs on the timer thread after a timer has left the queue (it can no longer be cancelled)
// and before its callback. Null removes it.
void SetFiringHook(std::function<void()> hook);
}  // namespace ExpiryTimers

}  // namespace Pinwale
