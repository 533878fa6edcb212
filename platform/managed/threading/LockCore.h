#pragma once
// The native halves of the class library's locks: a reader-writer lock with an upgradeable mode and
// no recursion, monitors on object addresses, and wait events. They report misuse and time-outs as a
// status; the managed classes turn the status into the managed exceptions.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace managed::threading {

// Milliseconds; -1 waits without limit.
constexpr int32_t kInfinite = -1;

// Deadline for a wait of `timeoutMs` (kInfinite: none).
inline std::chrono::steady_clock::time_point Deadline(int32_t timeoutMs) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
}

enum class LockStatus : uint8_t {
    Ok,
    Timeout,
    Recursion,  // the calling thread already holds the lock in a mode that forbids this
    NotHeld,    // released without being held
};

struct LockResult {
    LockStatus status = LockStatus::Ok;
    const char* message = nullptr;  // for Recursion and NotHeld
    bool Ok() const { return status == LockStatus::Ok; }
};

// Shared (read), upgradeable and exclusive (write) modes; no recursion: a thread holding the lock may
// only go from upgradeable to write (and back), or take read inside upgradeable. Waiting writers hold
// back new readers, so a steady stream of readers cannot starve an upgrade.
class ReaderWriterLockCore {
  public:
    ReaderWriterLockCore();
    ~ReaderWriterLockCore();
    ReaderWriterLockCore(const ReaderWriterLockCore&) = delete;
    ReaderWriterLockCore& operator=(const ReaderWriterLockCore&) = delete;

    LockResult EnterRead(int32_t timeoutMs = kInfinite);
    LockResult ExitRead();
    LockResult EnterUpgradeableRead(int32_t timeoutMs = kInfinite);
    LockResult ExitUpgradeableRead();
    LockResult EnterWrite(int32_t timeoutMs = kInfinite);
    LockResult ExitWrite();

    // What the calling thread holds.
    bool IsReadLockHeld() const;
    bool IsUpgradeableReadLockHeld() const;
    bool IsWriteLockHeld() const;
    // Threads holding read mode (an upgradeable holder's own read counts once).
    int32_t CurrentReadCount() const;
    int32_t WaitingWriteCount() const;
    // True while any thread holds the lock in any mode.
    bool IsHeld() const;

  private:
    uint8_t HeldFlags() const;
    void SetHeldFlags(uint8_t flags);
    template <class Ready>
    bool Await(std::unique_lock<std::mutex>& lock, int32_t timeoutMs, Ready ready) {
        if (ready()) return true;
        ++waiting_;
        bool ok =
            timeoutMs < 0 ? (changed_.wait(lock, ready), true) : changed_.wait_until(lock, Deadline(timeoutMs), ready);
        --waiting_;
        return ok;
    }
    // Releases the lock and wakes waiters, if any.
    void NotifyLocked(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t id_;
    int32_t readers_ = 0;
    int32_t writersWaiting_ = 0;
    int32_t waiting_ = 0;
    bool writer_ = false;
    bool upgrader_ = false;
};

// Monitors keyed by an object's address (the collector never moves objects). Re-entrant; Wait
// releases every level and takes them back.
bool MonitorEnter(const void* object, int32_t timeoutMs = kInfinite);  // false on time-out
bool MonitorExit(const void* object);                                  // false when not the owner
bool MonitorIsEntered(const void* object);
enum class MonitorWaitResult : uint8_t { Pulsed, Timeout, NotOwner };
MonitorWaitResult MonitorWait(const void* object, int32_t timeoutMs = kInfinite);
bool MonitorPulse(const void* object, bool all);  // false when not the owner

// A manual- or auto-reset event. Auto-reset: Set releases one waiter (or the next to come) and resets.
class EventCore {
  public:
    EventCore(bool initialState, bool autoReset) : signaled_(initialState), autoReset_(autoReset) {}
    void Set();
    void Reset();
    // True when signalled within the time.
    bool Wait(int32_t timeoutMs = kInfinite);
    bool IsSet() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signaled_;
    bool autoReset_;
};

}  // namespace managed::threading
