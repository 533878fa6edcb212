#pragma once
// The class library's threading for managed code: threads, monitors (the `lock` statement), wait
// events, the reader-writer lock with upgradeable reads, timers, the thread pool and the collector's
// entry points (weak references are the runtime's own, platform/managed/WeakReference.h). Misuse
// raises the managed exceptions managed code expects.
//
//   System::Threading::Lock hold(syncRoot);                       // lock (syncRoot) { ... }
//   auto* rw = managed::New<System::Threading::ReaderWriterLockSlim>();
//   rw->EnterUpgradeableReadLock(); ... rw->EnterWriteLock(); ... rw->ExitWriteLock(); rw->ExitUpgradeableReadLock();
//   System::Threading::ThreadPool::QueueUserWorkItem(managed::NewDelegate<System::Threading::WaitCallback>(
//       [](System::Object* state) { ... }), state);
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Object.h"
#include "platform/managed/WeakReference.h"
#include "platform/managed/threading/LockCore.h"

namespace managed::threading {
class TimerCore;
struct ThreadState;
}  // namespace managed::threading

namespace System {
class String;

// The collector.
struct GC {
    static void Collect();
    static void Collect(int32_t generation) { (void)generation, Collect(); }
    // Runs every finalizer that is pending and waits until they have run.
    static void WaitForPendingFinalizers();
    static int64_t GetTotalMemory(bool forceFullCollection);
    // Keeps `obj` reachable up to the call.
    static void KeepAlive(Object* obj);
    static int32_t get_MaxGeneration() { return 0; }
};

namespace Threading {

class ThreadStart : public managed::DelegateOf<void()> {
    MORVA_CLASS("System.Threading", ThreadStart, MulticastDelegate)
};
class ParameterizedThreadStart : public managed::DelegateOf<void(Object*)> {
    MORVA_CLASS("System.Threading", ParameterizedThreadStart, MulticastDelegate)
};
class WaitCallback : public managed::DelegateOf<void(Object*)> {
    MORVA_CLASS("System.Threading", WaitCallback, MulticastDelegate)
};
class TimerCallback : public managed::DelegateOf<void(Object*)> {
    MORVA_CLASS("System.Threading", TimerCallback, MulticastDelegate)
};

MORVA_DECLARE_EXCEPTION("System.Threading", SynchronizationLockException, SystemException)
MORVA_DECLARE_EXCEPTION("System.Threading", LockRecursionException, Exception)
MORVA_DECLARE_EXCEPTION("System.Threading", ThreadStateException, SystemException)

// `new object()`: a plain System.Object, as managed code makes a lock's object.
Object* NewLockObject();

constexpr int32_t Timeout_Infinite = -1;

struct Monitor {
    static void Enter(Object* obj);
    // Sets `lockTaken` once the lock is held, so a caller's finally block knows whether to exit.
    static void Enter(Object* obj, bool& lockTaken);
    static bool TryEnter(Object* obj, int32_t millisecondsTimeout = 0);
    static void Exit(Object* obj);
    static bool IsEntered(Object* obj);
    // Releases the lock until pulsed (or the time-out), then takes it back; false on time-out.
    static bool Wait(Object* obj, int32_t millisecondsTimeout = Timeout_Infinite);
    static void Pulse(Object* obj);
    static void PulseAll(Object* obj);
};

// The `lock` statement: holds the monitor of `obj` for the scope.
class Lock {
  public:
    explicit Lock(Object* obj) : obj_(obj) { Monitor::Enter(obj, taken_); }
    ~Lock() {
        if (taken_) Monitor::Exit(obj_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

  private:
    Object* obj_;
    bool taken_ = false;
};

class EventWaitHandle : public Object {
    MORVA_CLASS("System.Threading", EventWaitHandle, Object)

  public:
    bool Set();
    bool Reset();
    bool WaitOne(int32_t millisecondsTimeout = Timeout_Infinite);
    void Close() { disposed_ = true; }
    void Dispose() { disposed_ = true; }

  protected:
    EventWaitHandle(bool initialState, bool autoReset) : core_(initialState, autoReset) {}

  private:
    void CheckDisposed() const;
    managed::threading::EventCore core_;
    bool disposed_ = false;
};

class ManualResetEvent final : public EventWaitHandle {
    MORVA_CLASS("System.Threading", ManualResetEvent, EventWaitHandle)

  public:
    explicit ManualResetEvent(bool initialState = false) : EventWaitHandle(initialState, false) {}
};

class AutoResetEvent final : public EventWaitHandle {
    MORVA_CLASS("System.Threading", AutoResetEvent, EventWaitHandle)

  public:
    explicit AutoResetEvent(bool initialState = false) : EventWaitHandle(initialState, true) {}
};

// No recursion: a thread holding the lock may only take write inside upgradeable, or read inside
// upgradeable. One thread at a time holds the upgradeable mode.
class ReaderWriterLockSlim final : public Object {
    MORVA_CLASS("System.Threading", ReaderWriterLockSlim, Object)

  public:
    void EnterReadLock();
    bool TryEnterReadLock(int32_t millisecondsTimeout);
    void ExitReadLock();
    void EnterUpgradeableReadLock();
    bool TryEnterUpgradeableReadLock(int32_t millisecondsTimeout);
    void ExitUpgradeableReadLock();
    void EnterWriteLock();
    bool TryEnterWriteLock(int32_t millisecondsTimeout);
    void ExitWriteLock();

    bool get_IsReadLockHeld() const { return core_.IsReadLockHeld(); }
    bool get_IsUpgradeableReadLockHeld() const { return core_.IsUpgradeableReadLockHeld(); }
    bool get_IsWriteLockHeld() const { return core_.IsWriteLockHeld(); }
    int32_t get_CurrentReadCount() const { return core_.CurrentReadCount(); }
    int32_t get_WaitingWriteCount() const { return core_.WaitingWriteCount(); }
    // Fails while any thread holds the lock.
    void Dispose();

  private:
    bool Check(managed::threading::LockResult result);
    managed::threading::ReaderWriterLockCore core_;
    bool disposed_ = false;
};

// A timer whose callback runs on a thread-pool worker with the given state. While it is armed (a
// countdown or a period running) the timer keeps itself, its callback and its state alive; a stopped
// or fired one-shot timer is collected like any object, and a collected timer never fires.
class Timer final : public Object {
    MORVA_CLASS("System.Threading", Timer, Object)

  public:
    Timer(TimerCallback* callback, Object* state, int64_t dueTime, int64_t period);
    ~Timer();
    // False once disposed.
    bool Change(int64_t dueTime, int64_t period);
    // No callback starts after this returns.
    void Dispose();
    static Timer* New(TimerCallback* callback, Object* state, int64_t dueTime, int64_t period);
    // Whether the timer currently roots itself (armed); for diagnostics and tests.
    bool KeepsItselfAlive();

  private:
    void Fire();
    void ReleaseSelfIfIdleLocked();

    TimerCallback* callback_;
    Object* state_;
    std::shared_ptr<managed::threading::TimerCore> core_;
    std::mutex mutex_;
    uint32_t weakSelf_ = 0;
    uint32_t strongSelf_ = 0;  // held while armed
};

struct ThreadPool {
    // Runs callBack(state) on a worker; the worker is attached to the runtime. A failure of the item
    // is reported to the runtime's log.
    static bool QueueUserWorkItem(WaitCallback* callBack, Object* state = nullptr);
    static void GetMaxThreads(int32_t& workerThreads, int32_t& completionPortThreads);
    static bool SetMaxThreads(int32_t workerThreads, int32_t completionPortThreads);
};

class Thread final : public Object {
    MORVA_CLASS("System.Threading", Thread, Object)

  public:
    explicit Thread(ThreadStart* start);
    explicit Thread(ParameterizedThreadStart* start);
    ~Thread();
    void Start();
    void Start(Object* parameter);
    void Join() { Join(Timeout_Infinite); }
    bool Join(int32_t millisecondsTimeout);
    static void Sleep(int32_t millisecondsTimeout);
    static Thread* get_CurrentThread();
    int32_t get_ManagedThreadId() const { return id_; }
    String* get_Name() const { return name_; }
    // Once only, as managed code expects.
    void set_Name(String* name);
    bool get_IsBackground() const { return background_; }
    void set_IsBackground(bool value) { background_ = value; }
    bool get_IsAlive() const;

    // The record of a thread the runtime did not start (the main thread, pool workers).
    Thread();

  private:
    void Run();

    ThreadStart* start_ = nullptr;
    ParameterizedThreadStart* parameterizedStart_ = nullptr;
    Object* parameter_ = nullptr;
    String* name_ = nullptr;
    int32_t id_;
    bool background_ = false;
    std::shared_ptr<managed::threading::ThreadState> state_;
};

}  // namespace Threading
}  // namespace System

namespace managed {
// One managed reference per thread (a thread-static field): each thread sees its own value, kept
// alive for the collector until the thread ends or the value is replaced.
class ThreadStaticSlot {
  public:
    ThreadStaticSlot();
    System::Object* Get() const;
    void Set(System::Object* value);

  private:
    uint64_t id_;
};

// Registers the threading classes with the core library image; the runtime calls it at start-up.
void RegisterThreadingClasses();
}  // namespace managed
