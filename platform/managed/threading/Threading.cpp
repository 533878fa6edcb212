/*
 * Puts managed-style threading on top of native cores: monitor, event and reader-writer calls
 * check their arguments, pass the work to managed::threading, and turn its status results into
 * managed exceptions. Timers, pool items and threads run delegates on native threads, so each
 * reaches its managed objects through GC handles and catches what the delegate throws, to log it.
 * Per-thread data, meaning the current thread's record and the thread-static values, sits in
 * thread_local holders whose destructors free their handles when the thread ends. A timer
 * additionally switches a strong handle to itself on and off as it is armed and stopped.
 */
#include "platform/managed/threading/Threading.h"

#include <gc/gc.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <thread>
#include <unordered_map>

#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/threading/ThreadPool.h"

namespace managed::threading {

// Life cycle of one Thread: started false and done false before Start, true and false while
// running, true and true once Run has ended. Both flags are read and changed under mutex after
// construction, and finished is signalled when done turns true.
struct ThreadState {
    std::mutex mutex;
    std::condition_variable finished;
    bool started = false;
    bool done = false;
};

}  // namespace managed::threading

namespace {

using managed::threading::LockStatus;

[[noreturn]] void ThrowNullArgument(const char* name) {
    managed::Throw(managed::New<System::ArgumentNullException>(System::String::New(name)));
}

// Accepts -1 (no limit), 0 and anything above; -2 throws. The 64-bit parameter lets the int32_t
// wait time-outs and the timers' int64_t times share one check.
void CheckTimeout(int64_t value, const char* name) {
    if (value < -1)
        managed::ThrowNew<System::ArgumentOutOfRangeException>("%s must be -1 or more: %lld", name,
                                                               static_cast<long long>(value));
}

[[noreturn]] void ThrowUnsynchronized() {
    managed::ThrowNew<System::Threading::SynchronizationLockException>(
        "Object synchronization method was called from an unsynchronized block of code.");
}

// Reports what a callback on a worker let escape; nothing else would see it.
void ReportEscaped(const char* where) {
    // Takes no exception argument, so it has to be called from inside a catch block, as the
    // callers here do. A null result, for something with no managed form, is logged as "unknown
    // exception".
    System::Exception* ex = managed::CurrentExceptionToManaged();
    std::string text = ex ? managed::ToUTF8(ex->ToString()) : std::string("unknown exception");
    managed::Log(managed::LogLevel::Error, "unhandled exception in %s: %s", where, text.c_str());
}

std::atomic<int32_t> g_nextThreadId{1};

// The managed record of the calling thread, made on first use for threads the runtime did not start.
struct CurrentThreadSlot {
    // Zero means no record yet. Filled either by Thread::Start's new thread or by
    // get_CurrentThread on first use, and released once at thread exit.
    uint32_t handle = 0;
    ~CurrentThreadSlot() {
        if (handle) managed::FreeGCHandle(handle);
    }
};
thread_local CurrentThreadSlot t_currentThread;

}  // namespace

namespace System {

// --- the collector ---

void GC::Collect() { managed::Collect(); }
void GC::WaitForPendingFinalizers() { managed::RunPendingFinalizers(); }

// Counts heap bytes that are not free, so garbage not yet collected is included unless
// forceFullCollection runs a collection first.
int64_t GC::GetTotalMemory(bool forceFullCollection) {
    if (forceFullCollection) managed::Collect();
    return static_cast<int64_t>(GC_get_heap_size() - GC_get_free_bytes());
}

// The empty asm takes obj as an input, so the compiler must still have the pointer at this point
// and cannot drop it after its last ordinary use. Callers place the call after the work that needs
// the object.
__attribute__((noinline)) void GC::KeepAlive(Object* obj) { asm volatile("" : : "r"(obj) : "memory"); }

namespace Threading {

Object* NewLockObject() {
    void* memory = managed::AllocObjectMemory(sizeof(Object), true);
    managed::detail::ConstructingScope scope(managed::ClassOf<Object>());
    return ::new (memory) Object();
}

// --- monitors ---

void Monitor::Enter(Object* obj) {
    if (!obj) ThrowNullArgument("obj");
    managed::threading::MonitorEnter(obj);
}

void Monitor::Enter(Object* obj, bool& lockTaken) {
    if (lockTaken)
        managed::ThrowNew<ArgumentException>("The lockTaken argument must be set to false before calling this method.");
    if (!obj) ThrowNullArgument("obj");
    managed::threading::MonitorEnter(obj);
    // Set only after MonitorEnter has returned, so if entering throws the flag stays false and the
    // caller does not exit a lock it never got.
    lockTaken = true;
}

bool Monitor::TryEnter(Object* obj, int32_t millisecondsTimeout) {
    if (!obj) ThrowNullArgument("obj");
    CheckTimeout(millisecondsTimeout, "millisecondsTimeout");
    return managed::threading::MonitorEnter(obj, millisecondsTimeout);
}

void Monitor::Exit(Object* obj) {
    if (!obj) ThrowNullArgument("obj");
    if (!managed::threading::MonitorExit(obj)) ThrowUnsynchronized();
}

bool Monitor::IsEntered(Object* obj) {
    if (!obj) ThrowNullArgument("obj");
    return managed::threading::MonitorIsEntered(obj);
}

// Three outcomes: NotOwner throws because the caller must hold the monitor, Pulsed gives true, and
// the remaining result, a time-out, gives false.
bool Monitor::Wait(Object* obj, int32_t millisecondsTimeout) {
    if (!obj) ThrowNullArgument("obj");
    CheckTimeout(millisecondsTimeout, "millisecondsTimeout");
    auto result = managed::threading::MonitorWait(obj, millisecondsTimeout);
    if (result == managed::threading::MonitorWaitResult::NotOwner) ThrowUnsynchronized();
    return result == managed::threading::MonitorWaitResult::Pulsed;
}

void Monitor::Pulse(Object* obj) {
    if (!obj) ThrowNullArgument("obj");
    // The second argument chooses how many waiters are woken: false for one here, true for all in
    // PulseAll. A false result means the caller does not hold the monitor.
    if (!managed::threading::MonitorPulse(obj, false)) ThrowUnsynchronized();
}

void Monitor::PulseAll(Object* obj) {
    if (!obj) ThrowNullArgument("obj");
    if (!managed::threading::MonitorPulse(obj, true)) ThrowUnsynchronized();
}

// --- events ---

void EventWaitHandle::CheckDisposed() const {
    if (disposed_) managed::ThrowNew<ObjectDisposedException>("Cannot access a closed Safe handle.");
}

bool EventWaitHandle::Set() {
    CheckDisposed();
    core_.Set();
    return true;
}

bool EventWaitHandle::Reset() {
    CheckDisposed();
    core_.Reset();
    return true;
}

bool EventWaitHandle::WaitOne(int32_t millisecondsTimeout) {
    CheckDisposed();
    CheckTimeout(millisecondsTimeout, "millisecondsTimeout");
    return core_.Wait(millisecondsTimeout);
}

// --- reader-writer lock ---

bool ReaderWriterLockSlim::Check(managed::threading::LockResult result) {
    switch (result.status) {
        case LockStatus::Ok:
            return true;
        case LockStatus::Timeout:
            return false;
        case LockStatus::Recursion:
            managed::ThrowNew<LockRecursionException>("%s", result.message);
        case LockStatus::NotHeld:
            managed::ThrowNew<SynchronizationLockException>("%s", result.message);
    }
    return false;
}

// Name forms the public method names and Core the matching core calls: (WriteLock, Write) yields
// EnterWriteLock, TryEnterWriteLock and ExitWriteLock over core_.EnterWrite and core_.ExitWrite.
// Enter drops Check's result because an infinite wait has no time-out to report; misuse still
// throws.
#define MORVA_RWLOCK_ENTER(Name, Core)                                                            \
    void ReaderWriterLockSlim::Enter##Name() {                                                    \
        if (disposed_) managed::ThrowNew<ObjectDisposedException>("The lock has been disposed."); \
        Check(core_.Enter##Core(managed::threading::kInfinite));                                  \
    }                                                                                             \
    bool ReaderWriterLockSlim::TryEnter##Name(int32_t millisecondsTimeout) {                      \
        if (disposed_) managed::ThrowNew<ObjectDisposedException>("The lock has been disposed."); \
        CheckTimeout(millisecondsTimeout, "millisecondsTimeout");                                 \
        return Check(core_.Enter##Core(millisecondsTimeout));                                     \
    }                                                                                             \
    void ReaderWriterLockSlim::Exit##Name() { Check(core_.Exit##Core()); }

MORVA_RWLOCK_ENTER(ReadLock, Read)
MORVA_RWLOCK_ENTER(UpgradeableReadLock, UpgradeableRead)
MORVA_RWLOCK_ENTER(WriteLock, Write)
#undef MORVA_RWLOCK_ENTER

void ReaderWriterLockSlim::Dispose() {
    // The test comes before disposed_ is set, so a refused Dispose leaves the lock usable and its
    // holder can still exit normally.
    if (core_.IsHeld()) {
        managed::ThrowNew<SynchronizationLockException>(
            "The lock is being disposed while still being used. It either is being held by a thread and/or has "
            "active waiters waiting to acquire the lock.");
    }
    disposed_ = true;
}

// --- timers ---

Timer* Timer::New(TimerCallback* callback, Object* state, int64_t dueTime, int64_t period) {
    return managed::New<Timer>(callback, state, dueTime, period);
}

Timer::Timer(TimerCallback* callback, Object* state, int64_t dueTime, int64_t period)
    : callback_(callback), state_(state) {
    if (!callback) ThrowNullArgument("callback");
    CheckTimeout(dueTime, "dueTime");
    CheckTimeout(period, "period");
    // Must exist before the core is created, since the callback captures the handle's number by
    // value.
    weakSelf_ = managed::NewWeakGCHandle(this);
    // The native timer finds this object through a weak handle: a collected timer simply does not fire.
    const uint32_t self = weakSelf_;
    core_ = managed::threading::TimerCore::Create([self] {
        if (auto* timer = static_cast<Timer*>(managed::GetGCHandleTarget(self))) timer->Fire();
    });
    // Arms the countdown and takes the strong handle through the same path as later changes, so it
    // has to come after core_ is set.
    Change(dueTime, period);
}

// The destructor does not take mutex_: a callback in Fire needs that mutex, and waiting for the
// callback while holding it would deadlock.
Timer::~Timer() {
    // Wait out a callback that is between its start check and its handle lookup, so the weak
    // handle's number cannot be reused under it.
    if (core_) core_->DisposeAndWait();
    if (strongSelf_) managed::FreeGCHandle(strongSelf_);
    if (weakSelf_) managed::FreeGCHandle(weakSelf_);
}

// Change(500, -1) arms the core and roots the timer, and Fire later drops the root; Change(-1, -1)
// disarms and drops it at once. The core is armed before the strong handle is made, but a callback
// that fires in between blocks on mutex_ in Fire until the handle is in place.
bool Timer::Change(int64_t dueTime, int64_t period) {
    CheckTimeout(dueTime, "dueTime");
    CheckTimeout(period, "period");
    std::lock_guard<std::mutex> lock(mutex_);
    if (!core_->Change(dueTime, period)) return false;
    if (dueTime != -1 && !strongSelf_) strongSelf_ = managed::NewGCHandle(this);
    if (dueTime == -1) ReleaseSelfIfIdleLocked();
    return true;
}

void Timer::Dispose() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Uses the core's non-waiting Dispose because mutex_ is held here and a callback just entering
    // Fire needs it.
    core_->Dispose();
    ReleaseSelfIfIdleLocked();
}

bool Timer::KeepsItselfAlive() {
    std::lock_guard<std::mutex> lock(mutex_);
    return strongSelf_ != 0;
}

// Caller holds mutex_. The strong handle stays while a due time is pending, so a periodic timer
// keeps its root between callbacks. Zeroing the field prevents a second free in the destructor and
// lets a later Change root the timer again.
void Timer::ReleaseSelfIfIdleLocked() {
    if (strongSelf_ && !core_->IsArmed()) {
        managed::FreeGCHandle(strongSelf_);
        strongSelf_ = 0;
    }
}

void Timer::Fire() {
    {
        // A fired one-shot timer no longer keeps itself alive; this frame keeps it through the call.
        std::lock_guard<std::mutex> lock(mutex_);
        ReleaseSelfIfIdleLocked();
    }
    // The delegate runs with mutex_ released, so it may call Change or Dispose on its own timer
    // without deadlocking.
    try {
        callback_->Invoke(state_);
    } catch (...) {
        ReportEscaped("a timer callback");
    }
    GC::KeepAlive(this);
}

// --- thread pool ---

bool ThreadPool::QueueUserWorkItem(WaitCallback* callBack, Object* state) {
    if (!callBack) ThrowNullArgument("callBack");
    // The queue lives in plain memory, so the item's objects travel behind strong handles.
    struct Item {
        managed::Handle<WaitCallback> callback;
        managed::Handle<Object> state;
    };
    // std::function needs a copyable callable, so the handles sit in a shared Item and copies of
    // the lambda share it. If Queue refuses the work, the handles go away with the last copy.
    auto item = std::make_shared<Item>(Item{managed::Handle<WaitCallback>(callBack), managed::Handle<Object>(state)});
    return managed::threading::ThreadPool::Default().Queue([item]() mutable {
        WaitCallback* callback = item->callback.Get();
        Object* itemState = item->state.Get();
        // Drops this lambda's share of the handles before the call. From here the two locals keep
        // the objects reachable, which is why KeepAlive follows the invocation for both.
        item.reset();
        try {
            callback->Invoke(itemState);
        } catch (...) {
            ReportEscaped("a thread-pool work item");
        }
        GC::KeepAlive(callback);
        GC::KeepAlive(itemState);
    });
}

void ThreadPool::GetMaxThreads(int32_t& workerThreads, int32_t& completionPortThreads) {
    workerThreads = managed::threading::ThreadPool::Default().MaxThreads();
    // The pool has a single limit, so it is reported for both kinds of thread; SetMaxThreads
    // likewise ignores its second argument.
    completionPortThreads = workerThreads;
}

bool ThreadPool::SetMaxThreads(int32_t workerThreads, int32_t) {
    return managed::threading::ThreadPool::Default().SetMaxThreads(workerThreads);
}

// --- threads ---

Thread::Thread() : id_(g_nextThreadId.fetch_add(1)), state_(std::make_shared<managed::threading::ThreadState>()) {
    // A record made by this constructor describes a thread that is already running, so Start on it
    // throws. The delegate constructors delegate here for the id and state, then set started back
    // to false.
    state_->started = true;
}

Thread::Thread(ThreadStart* start) : Thread() {
    if (!start) ThrowNullArgument("start");
    start_ = start;
    state_->started = false;
}

Thread::Thread(ParameterizedThreadStart* start) : Thread() {
    if (!start) ThrowNullArgument("start");
    parameterizedStart_ = start;
    state_->started = false;
}

Thread::~Thread() = default;

void Thread::Start() { Start(nullptr); }

void Thread::Start(Object* parameter) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->started) {
            managed::ThrowNew<ThreadStateException>("Thread is running or terminated; it cannot restart.");
        }
        // Checked and set under one lock, so of two threads calling Start at once only one goes on
        // to write parameter_ and launch; the other gets the exception.
        state_->started = true;
    }
    parameter_ = parameter;
    // The running thread holds the record (and through it the delegate and parameter) by a handle.
    uint32_t handle = managed::NewGCHandle(this);
    std::thread([handle] {
        // Attaching comes first because the lines below touch managed objects. The handle is
        // stored before Run so that get_CurrentThread inside the delegate finds this record
        // instead of making another.
        managed::ThreadAttachScope attach;
        t_currentThread.handle = handle;  // freed when the thread ends
        static_cast<Thread*>(managed::GetGCHandleTarget(handle))->Run();
    }).detach();
}

void Thread::Run() {
    if (name_) {
        // Linux limits a thread name to 16 bytes with its terminator, and pthread_setname_np
        // rejects longer ones, so the name is cut to 15 bytes.
        std::string name = managed::ToUTF8(name_).substr(0, 15);
        pthread_setname_np(pthread_self(), name.c_str());
    }
    try {
        if (start_) {
            start_->Invoke();
        } else {
            // Each public constructor sets exactly one delegate. A ThreadStart ignores any
            // parameter passed to Start, and a plain Start() hands null to a parameterized one.
            parameterizedStart_->Invoke(parameter_);
        }
    } catch (...) {
        ReportEscaped("a thread");
    }
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Set under the mutex so that a Join between testing done and going to sleep cannot miss
        // the notification. It is reached even when the delegate throws, so joiners are released.
        state_->done = true;
    }
    state_->finished.notify_all();
}

bool Thread::Join(int32_t millisecondsTimeout) {
    CheckTimeout(millisecondsTimeout, "millisecondsTimeout");
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (!state_->started) managed::ThrowNew<ThreadStateException>("Thread has not been started.");
    if (this == get_CurrentThread() && !state_->done) {
        managed::ThrowNew<ThreadStateException>("A thread cannot wait on itself.");
    }
    auto done = [this] { return state_->done; };
    if (millisecondsTimeout < 0) {
        state_->finished.wait(lock, done);
        return true;
    }
    // Waits against a fixed deadline, so spurious wake-ups do not lengthen the time-out. The
    // predicate's value is returned: with 0 this simply reports whether the thread has finished.
    return state_->finished.wait_until(lock, managed::threading::Deadline(millisecondsTimeout), done);
}

void Thread::Sleep(int32_t millisecondsTimeout) {
    CheckTimeout(millisecondsTimeout, "millisecondsTimeout");
    if (millisecondsTimeout == 0) {
        std::this_thread::yield();
    } else if (millisecondsTimeout < 0) {
        // An infinite sleep never returns; the loop repeats day-long sleeps.
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(millisecondsTimeout));
    }
}

// Repeated calls on one thread return the same record, since the strong handle in the slot keeps
// it from being collected until the thread ends.
Thread* Thread::get_CurrentThread() {
    if (t_currentThread.handle) return static_cast<Thread*>(managed::GetGCHandleTarget(t_currentThread.handle));
    Thread* current = managed::New<Thread>();
    t_currentThread.handle = managed::NewGCHandle(current);
    return current;
}

void Thread::set_Name(String* name) {
    if (name_) {
        managed::ThrowNew<InvalidOperationException>("This property has already been set and cannot be modified.");
    }
    name_ = name;
}

bool Thread::get_IsAlive() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->started && !state_->done;
}

}  // namespace Threading
}  // namespace System

namespace managed {

namespace {
// Ids count up and are not reused, so a new slot cannot pick up a value that a destroyed slot left
// in some thread's map.
std::atomic<uint64_t> g_nextSlot{1};

// One thread's values, keyed by slot id, each behind a strong handle. No lock is needed because
// each thread reaches only its own map.
struct ThreadStatics {
    std::unordered_map<uint64_t, uint32_t> handles;
    ~ThreadStatics() {
        for (auto& [id, handle] : handles) FreeGCHandle(handle);
    }
};
thread_local ThreadStatics t_statics;
}  // namespace

ThreadStaticSlot::ThreadStaticSlot() : id_(g_nextSlot.fetch_add(1)) {}

System::Object* ThreadStaticSlot::Get() const {
    auto it = t_statics.handles.find(id_);
    return it == t_statics.handles.end() ? nullptr : GetGCHandleTarget(it->second);
}

// The old handle is freed and its entry erased first, because emplace would not overwrite an
// existing key. Setting null therefore just removes the entry, and Get then returns null as for a
// slot never set on this thread.
void ThreadStaticSlot::Set(System::Object* value) {
    auto it = t_statics.handles.find(id_);
    if (it != t_statics.handles.end()) {
        FreeGCHandle(it->second);
        t_statics.handles.erase(it);
    }
    if (value) t_statics.handles.emplace(id_, NewGCHandle(value));
}

}  // namespace managed
