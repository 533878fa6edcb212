// Registration of the threading classes with the core library image.
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/threading/Threading.h"

namespace managed {

void RegisterThreadingClasses() {
    using namespace System;
    using namespace System::Threading;
    Image* corlib = GetCorlibImage();
    const uint32_t sealed = TypeAttr::Public | TypeAttr::Sealed;

    ClassBuilder<ThreadStart, MulticastDelegate>(corlib, "System.Threading", "ThreadStart", sealed)
        .Method<&ThreadStart::Invoke>("Invoke");
    ClassBuilder<ParameterizedThreadStart, MulticastDelegate>(corlib, "System.Threading", "ParameterizedThreadStart",
                                                              sealed)
        .Method<&ParameterizedThreadStart::Invoke>("Invoke");
    ClassBuilder<WaitCallback, MulticastDelegate>(corlib, "System.Threading", "WaitCallback", sealed)
        .Method<&WaitCallback::Invoke>("Invoke");
    ClassBuilder<TimerCallback, MulticastDelegate>(corlib, "System.Threading", "TimerCallback", sealed)
        .Method<&TimerCallback::Invoke>("Invoke");

    ClassBuilder<SynchronizationLockException, SystemException>(corlib, "System.Threading",
                                                                "SynchronizationLockException");
    ClassBuilder<LockRecursionException, Exception>(corlib, "System.Threading", "LockRecursionException");
    ClassBuilder<ThreadStateException, SystemException>(corlib, "System.Threading", "ThreadStateException");

    ClassBuilder<EventWaitHandle>(corlib, "System.Threading", "EventWaitHandle")
        .Method<&EventWaitHandle::Set>("Set")
        .Method<&EventWaitHandle::Reset>("Reset")
        .Method<&EventWaitHandle::WaitOne>("WaitOne", Defaults(Timeout_Infinite))
        .Method<&EventWaitHandle::Close>("Close");
    ClassBuilder<ManualResetEvent, EventWaitHandle>(corlib, "System.Threading", "ManualResetEvent", sealed);
    ClassBuilder<AutoResetEvent, EventWaitHandle>(corlib, "System.Threading", "AutoResetEvent", sealed);

    ClassBuilder<ReaderWriterLockSlim>(corlib, "System.Threading", "ReaderWriterLockSlim", sealed)
        .Method<&ReaderWriterLockSlim::EnterReadLock>("EnterReadLock")
        .Method<&ReaderWriterLockSlim::TryEnterReadLock>("TryEnterReadLock")
        .Method<&ReaderWriterLockSlim::ExitReadLock>("ExitReadLock")
        .Method<&ReaderWriterLockSlim::EnterUpgradeableReadLock>("EnterUpgradeableReadLock")
        .Method<&ReaderWriterLockSlim::TryEnterUpgradeableReadLock>("TryEnterUpgradeableReadLock")
        .Method<&ReaderWriterLockSlim::ExitUpgradeableReadLock>("ExitUpgradeableReadLock")
        .Method<&ReaderWriterLockSlim::EnterWriteLock>("EnterWriteLock")
        .Method<&ReaderWriterLockSlim::TryEnterWriteLock>("TryEnterWriteLock")
        .Method<&ReaderWriterLockSlim::ExitWriteLock>("ExitWriteLock")
        .Method<&ReaderWriterLockSlim::Dispose>("Dispose")
        .Property<&ReaderWriterLockSlim::get_IsReadLockHeld>("IsReadLockHeld")
        .Property<&ReaderWriterLockSlim::get_IsUpgradeableReadLockHeld>("IsUpgradeableReadLockHeld")
        .Property<&ReaderWriterLockSlim::get_IsWriteLockHeld>("IsWriteLockHeld")
        .Property<&ReaderWriterLockSlim::get_CurrentReadCount>("CurrentReadCount")
        .Property<&ReaderWriterLockSlim::get_WaitingWriteCount>("WaitingWriteCount");

    ClassBuilder<Timer>(corlib, "System.Threading", "Timer", sealed)
        .Method<&Timer::Change>("Change")
        .Method<&Timer::Dispose>("Dispose");

    ClassBuilder<Thread>(corlib, "System.Threading", "Thread", sealed)
        .Method<static_cast<void (Thread::*)(Object*)>(&Thread::Start)>("Start")
        .Method<static_cast<bool (Thread::*)(int32_t)>(&Thread::Join)>("Join")
        .Method<&Thread::Sleep>("Sleep")
        .Property<&Thread::get_CurrentThread>("CurrentThread")
        .Property<&Thread::get_ManagedThreadId>("ManagedThreadId")
        .Property<&Thread::get_Name, &Thread::set_Name>("Name")
        .Property<&Thread::get_IsBackground, &Thread::set_IsBackground>("IsBackground")
        .Property<&Thread::get_IsAlive>("IsAlive");
}

}  // namespace managed
