/*
 * Implements a reader-writer lock, address-keyed monitors and wait events on standard mutexes and
 * condition variables. The reader-writer lock keeps shared counts under its mutex, while a
 * thread-local list records the modes each thread holds, so misuse is detected before any waiting.
 * Monitors are records in a fixed set of stripes; a stripe's mutex guards the map and every record
 * in it, and waiting releases that mutex. Ownership is by thread, so the thread that enters a lock
 * or monitor must also exit it, whereas events have no owner.
 */
#include "platform/managed/threading/LockCore.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace managed::threading {
namespace {

// Separate bits, because one thread may combine modes: upgradeable plus read is 3, upgradeable
// plus write is 6. Read and write are never combined, since each entry refuses the other.
constexpr uint8_t kRead = 1;
constexpr uint8_t kUpgradeable = 2;
constexpr uint8_t kWrite = 4;

std::atomic<uint64_t> g_nextLockId{1};

// Which reader-writer locks the thread holds, by lock id (ids are never reused, addresses may be).
thread_local std::vector<std::pair<uint64_t, uint8_t>> t_held;

// Numbers start at 1, which leaves 0 free to mean "no owner" in a monitor record. A thread gets
// its number on first use and keeps it.
uint64_t ThreadId() {
    static std::atomic<uint64_t> next{1};
    thread_local uint64_t id = next.fetch_add(1);
    return id;
}

// Waits on `cv` until `ready()` or the time-out; true when ready.
template <class Ready>
bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, int32_t timeoutMs, Ready ready) {
    if (timeoutMs < 0) {
        cv.wait(lock, ready);
        return true;
    }
    // The deadline is fixed once, so spurious or unrelated wake-ups do not lengthen the wait. The
    // condition is tested before sleeping and again at the deadline, so a time-out of 0 is a plain
    // try.
    return cv.wait_until(lock, Deadline(timeoutMs), ready);
}

LockResult Fail(LockStatus status, const char* message) { return LockResult{status, message}; }

}  // namespace

// --- reader-writer lock ---

ReaderWriterLockCore::ReaderWriterLockCore() : id_(g_nextLockId.fetch_add(1)) {}

// Removes the entry of the destroying thread only; the list is thread-local, so those of other
// threads are out of reach here.
ReaderWriterLockCore::~ReaderWriterLockCore() { SetHeldFlags(0); }

uint8_t ReaderWriterLockCore::HeldFlags() const {
    for (const auto& [id, flags] : t_held) {
        if (id == id_) return flags;
    }
    return 0;
}

// Replaces the whole mode set of the calling thread. An entry with no modes is erased, so the list
// stays as short as the number of locks held and the linear search stays cheap. The loop must end
// after the erase, which invalidates its iterator.
void ReaderWriterLockCore::SetHeldFlags(uint8_t flags) {
    for (auto it = t_held.begin(); it != t_held.end(); ++it) {
        if (it->first == id_) {
            if (flags) {
                it->second = flags;
            } else {
                t_held.erase(it);
            }
            return;
        }
    }
    if (flags) t_held.emplace_back(id_, flags);
}

// A waiting writer blocks new readers just as an active one does. The thread's own modes are
// checked first, without the mutex, because a second read behind a waiting writer would deadlock:
// the writer waits for the first read to end.
LockResult ReaderWriterLockCore::EnterRead(int32_t timeoutMs) {
    const uint8_t held = HeldFlags();
    if (held & kRead) return Fail(LockStatus::Recursion, "Recursive read lock acquisitions not allowed in this mode.");
    if (held & kWrite) {
        return Fail(LockStatus::Recursion, "A read lock may not be acquired with the write lock held in this mode.");
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Inside upgradeable mode no writer can hold or take the lock, so reading needs no wait.
    if (!(held & kUpgradeable) && !Await(lock, timeoutMs, [this] { return !writer_ && writersWaiting_ == 0; })) {
        return Fail(LockStatus::Timeout, nullptr);
    }
    ++readers_;
    SetHeldFlags(held | kRead);
    return {};
}

LockResult ReaderWriterLockCore::ExitRead() {
    const uint8_t held = HeldFlags();
    if (!(held & kRead)) return Fail(LockStatus::NotHeld, "The read lock is being released without being held.");
    std::unique_lock<std::mutex> lock(mutex_);
    --readers_;
    NotifyLocked(lock);
    // Needs no mutex, which NotifyLocked has already released, because the flags belong to this
    // thread alone.
    SetHeldFlags(held & ~kRead);
    return {};
}

LockResult ReaderWriterLockCore::EnterUpgradeableRead(int32_t timeoutMs) {
    const uint8_t held = HeldFlags();
    if (held & kUpgradeable) {
        return Fail(LockStatus::Recursion, "Recursive upgradeable lock acquisitions not allowed in this mode.");
    }
    if (held & kRead) return Fail(LockStatus::Recursion, "Upgradeable lock may not be acquired with read lock held.");
    if (held & kWrite) {
        return Fail(LockStatus::Recursion, "Upgradeable lock may not be acquired with write lock held in this mode.");
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Existing readers are no obstacle, since this mode shares with them. Another upgradeable
    // holder is: two of them upgrading would each wait for the other to leave.
    if (!Await(lock, timeoutMs, [this] { return !writer_ && !upgrader_ && writersWaiting_ == 0; })) {
        return Fail(LockStatus::Timeout, nullptr);
    }
    upgrader_ = true;
    SetHeldFlags(held | kUpgradeable);
    return {};
}

LockResult ReaderWriterLockCore::ExitUpgradeableRead() {
    const uint8_t held = HeldFlags();
    if (!(held & kUpgradeable)) {
        return Fail(LockStatus::NotHeld, "The upgradeable lock is being released without being held.");
    }
    // Upgradeable mode must outlast the write taken inside it, so the exits run in reverse order
    // of the entries.
    if (held & kWrite) {
        return Fail(LockStatus::NotHeld, "The write lock taken through the upgradeable lock must be released first.");
    }
    std::unique_lock<std::mutex> lock(mutex_);
    upgrader_ = false;
    NotifyLocked(lock);
    SetHeldFlags(held & ~kUpgradeable);
    return {};
}

LockResult ReaderWriterLockCore::EnterWrite(int32_t timeoutMs) {
    const uint8_t held = HeldFlags();
    if (held & kWrite)
        return Fail(LockStatus::Recursion, "Recursive write lock acquisitions not allowed in this mode.");
    if (held & kRead) {
        return Fail(LockStatus::Recursion,
                    "Write lock may not be acquired with read lock held. This pattern is prone to deadlocks. Please "
                    "ensure that read locks are released before taking a write lock. If an upgrade is necessary, use "
                    "an upgrade lock in place of the read lock.");
    }
    // An upgrading thread is itself the upgradeable holder, so waiting for upgrader_ to clear
    // would never end. Other writers do wait for it. Both must wait until the readers are gone.
    const bool upgrading = (held & kUpgradeable) != 0;
    std::unique_lock<std::mutex> lock(mutex_);
    // Counted before waiting so that new readers are held back at once and readers_ can drain to
    // zero.
    ++writersWaiting_;
    bool ok =
        Await(lock, timeoutMs, [this, upgrading] { return readers_ == 0 && !writer_ && (upgrading || !upgrader_); });
    // Lowered on success and on time-out, and before anyone is woken, because blocked readers test
    // this count for zero.
    --writersWaiting_;
    if (!ok) {
        NotifyLocked(lock);  // readers held back by this writer may go on
        return Fail(LockStatus::Timeout, nullptr);
    }
    writer_ = true;
    SetHeldFlags(held | kWrite);
    return {};
}

LockResult ReaderWriterLockCore::ExitWrite() {
    const uint8_t held = HeldFlags();
    if (!(held & kWrite)) return Fail(LockStatus::NotHeld, "The write lock is being released without being held.");
    std::unique_lock<std::mutex> lock(mutex_);
    writer_ = false;
    NotifyLocked(lock);
    SetHeldFlags(held & ~kWrite);
    return {};
}

// Call with the mutex held; it returns with the mutex released, so callers must not touch shared
// state afterwards. The waiter count is read before unlocking. All waiters are woken because
// readers, upgraders and writers share one condition variable with different conditions, and a
// single wake-up could go to one that cannot proceed.
void ReaderWriterLockCore::NotifyLocked(std::unique_lock<std::mutex>& lock) {
    // Waking nobody is the common case; skip the system call then.
    const bool anyone = waiting_ > 0;
    lock.unlock();
    if (anyone) changed_.notify_all();
}

bool ReaderWriterLockCore::IsReadLockHeld() const { return (HeldFlags() & kRead) != 0; }
bool ReaderWriterLockCore::IsUpgradeableReadLockHeld() const { return (HeldFlags() & kUpgradeable) != 0; }
bool ReaderWriterLockCore::IsWriteLockHeld() const { return (HeldFlags() & kWrite) != 0; }

int32_t ReaderWriterLockCore::CurrentReadCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return readers_;
}

int32_t ReaderWriterLockCore::WaitingWriteCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writersWaiting_;
}

bool ReaderWriterLockCore::IsHeld() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return readers_ > 0 || writer_ || upgrader_;
}

// --- monitors ---

namespace {

// Lives on the stack of the thread inside MonitorWait. It must leave the queue before that
// function returns: a pulse removes it, or the waiter removes itself after a time-out.
struct Waiter {
    bool pulsed = false;
};

struct MonitorRecord {
    uint64_t owner = 0;
    uint32_t recursion = 0;
    uint32_t entering = 0;  // threads waiting to own it
    uint32_t inWait = 0;    // threads inside Wait, from release until they own it again
    std::condition_variable enterCv;
    std::condition_variable waitCv;
    std::vector<Waiter*> waiters;  // Wait queue, first in first out
    // Tells whether the record may be freed. Threads in a wait own nothing and are not entering,
    // so inWait is what protects their record.
    bool Idle() const { return owner == 0 && entering == 0 && inWait == 0; }
};

// Records live in stripes chosen by address; idle records are swept when a stripe grows, so a record
// is never freed while a thread waits on it (every access holds the stripe's mutex).
struct Stripe {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::unique_ptr<MonitorRecord>> records;
};

constexpr size_t kStripes = 64;
constexpr size_t kSweepAbove = 512;

Stripe& StripeOf(const void* object) {
    // Never destroyed: a thread may still wait on a monitor while the process exits, and destroying a
    // condition variable with a waiter blocks for ever.
    static Stripe* const stripes = new Stripe[kStripes];
    auto key = reinterpret_cast<uintptr_t>(object);
    // The low four bits are dropped, as aligned addresses rarely differ there, and higher bits are
    // mixed in. Address 0x1000 gives 0x100 ^ 0x4 = 0x104, and the mask of 63 leaves stripe 4. The
    // mask needs kStripes to be a power of two.
    return stripes[((key >> 4) ^ (key >> 10)) & (kStripes - 1)];
}

MonitorRecord& RecordOf(Stripe& stripe, const void* object) {
    auto key = reinterpret_cast<uintptr_t>(object);
    auto it = stripe.records.find(key);
    if (it != stripe.records.end()) return *it->second;
    // Sweeps only when a new record is needed and the stripe already holds more than 512, so the
    // cost stays off the common path. Busy records survive, so a stripe can still grow past the
    // limit. References to survivors remain valid because the map owns records through pointers.
    if (stripe.records.size() > kSweepAbove) {
        for (auto sweep = stripe.records.begin(); sweep != stripe.records.end();) {
            sweep = sweep->second->Idle() ? stripe.records.erase(sweep) : std::next(sweep);
        }
    }
    return *stripe.records.emplace(key, std::make_unique<MonitorRecord>()).first->second;
}

// Looks up without creating, so exit, wait and pulse on an object never entered report "not owner"
// and leave no record behind.
MonitorRecord* FindRecord(Stripe& stripe, const void* object) {
    auto it = stripe.records.find(reinterpret_cast<uintptr_t>(object));
    return it == stripe.records.end() ? nullptr : it->second.get();
}

// Takes ownership, waiting as long as the time-out allows.
bool Acquire(MonitorRecord& record, std::unique_lock<std::mutex>& lock, uint64_t me, int32_t timeoutMs,
             uint32_t recursion) {
    // A thread that already owns the monitor skips the wait and only deepens its recursion. The
    // entering count keeps the record from being swept and tells Release that someone needs
    // waking. After a wake-up the owner is tested again, since another thread may have taken the
    // monitor first.
    if (record.owner != 0 && record.owner != me) {
        ++record.entering;
        bool ok = WaitFor(record.enterCv, lock, timeoutMs, [&record] { return record.owner == 0; });
        --record.entering;
        if (!ok) return false;
    }
    record.owner = me;
    record.recursion += recursion;
    return true;
}

// Gives up all levels at once. One wake-up is enough, because only one thread can become the owner
// and its own release wakes the next.
void Release(MonitorRecord& record) {
    record.owner = 0;
    record.recursion = 0;
    if (record.entering > 0) record.enterCv.notify_one();
}

}  // namespace

bool MonitorEnter(const void* object, int32_t timeoutMs) {
    Stripe& stripe = StripeOf(object);
    std::unique_lock<std::mutex> lock(stripe.mutex);
    return Acquire(RecordOf(stripe, object), lock, ThreadId(), timeoutMs, 1);
}

bool MonitorExit(const void* object) {
    Stripe& stripe = StripeOf(object);
    std::lock_guard<std::mutex> lock(stripe.mutex);
    MonitorRecord* record = FindRecord(stripe, object);
    if (!record || record->owner != ThreadId()) return false;
    // Nested entries must be matched: after three enters, the third exit frees the monitor.
    if (--record->recursion == 0) Release(*record);
    return true;
}

bool MonitorIsEntered(const void* object) {
    Stripe& stripe = StripeOf(object);
    std::lock_guard<std::mutex> lock(stripe.mutex);
    MonitorRecord* record = FindRecord(stripe, object);
    return record && record->owner == ThreadId();
}

// The record pointer stays valid throughout, because inWait is raised before ownership is given up
// and lowered only once it is regained. Queueing and releasing happen under one hold of the
// stripe's mutex, so no pulse can slip in between.
MonitorWaitResult MonitorWait(const void* object, int32_t timeoutMs) {
    Stripe& stripe = StripeOf(object);
    std::unique_lock<std::mutex> lock(stripe.mutex);
    MonitorRecord* record = FindRecord(stripe, object);
    const uint64_t me = ThreadId();
    if (!record || record->owner != me) return MonitorWaitResult::NotOwner;
    // Release clears the depth, so it is saved here and restored on return: a thread three levels
    // deep drops to 0 and comes back at 3.
    const uint32_t recursion = record->recursion;
    Waiter waiter;
    record->waiters.push_back(&waiter);
    ++record->inWait;
    Release(*record);
    bool pulsed = WaitFor(record->waitCv, lock, timeoutMs, [&waiter] { return waiter.pulsed; });
    if (!pulsed) {
        auto& queue = record->waiters;
        queue.erase(std::remove(queue.begin(), queue.end(), &waiter), queue.end());
    }
    // Ownership is regained without limit even after a time-out, because the caller still has its
    // exits to run. The call can therefore last longer than timeoutMs.
    Acquire(*record, lock, me, kInfinite, recursion);
    --record->inWait;
    return pulsed ? MonitorWaitResult::Pulsed : MonitorWaitResult::Timeout;
}

bool MonitorPulse(const void* object, bool all) {
    Stripe& stripe = StripeOf(object);
    std::lock_guard<std::mutex> lock(stripe.mutex);
    MonitorRecord* record = FindRecord(stripe, object);
    if (!record || record->owner != ThreadId()) return false;
    // Pulses are not stored: with nobody waiting the call succeeds and has no later effect.
    if (record->waiters.empty()) return true;
    if (all) {
        for (Waiter* w : record->waiters) w->pulsed = true;
        record->waiters.clear();
    } else {
        record->waiters.front()->pulsed = true;
        record->waiters.erase(record->waiters.begin());
    }
    // Wakes every waiter because they share one condition variable; those not marked pulsed go
    // back to sleep. A pulsed thread still has to wait until the caller exits the monitor.
    record->waitCv.notify_all();
    return true;
}

// --- events ---

void EventCore::Set() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signaled_ = true;
    }
    // One wake-up suffices for auto-reset, since the first waiter through clears the signal.
    // Without auto-reset the signal stays, so all waiters may pass.
    if (autoReset_) {
        cv_.notify_one();
    } else {
        cv_.notify_all();
    }
}

void EventCore::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    signaled_ = false;
}

bool EventCore::Wait(int32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!WaitFor(cv_, lock, timeoutMs, [this] { return signaled_; })) return false;
    // Cleared under the same lock that saw it set, so one signal releases one waiter. Two Set
    // calls before any wait leave a single signal.
    if (autoReset_) signaled_ = false;
    return true;
}

// Only looks at the signal; unlike Wait, it does not consume an auto-reset one.
bool EventCore::IsSet() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return signaled_;
}

}  // namespace managed::threading
