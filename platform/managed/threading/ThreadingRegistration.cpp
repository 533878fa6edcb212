// Registration of the threading classes with the core library image.
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/threading/Threading.h"

namespace System::Threading {
using managed::kSealedClass;

MORVA_BIND(ThreadStart) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(Invoke);
}
MORVA_BIND(ParameterizedThreadStart) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(Invoke);
}
MORVA_BIND(WaitCallback) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(Invoke);
}
MORVA_BIND(TimerCallback) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(Invoke);
}

// Leaves out kSealedClass, unlike the other bindings in this file. ManualResetEvent and
// AutoResetEvent below set only their class flag, so Set, Reset, WaitOne and Close are bound here
// alone.
MORVA_BIND(EventWaitHandle) {
    MORVA_METHOD(Set);
    MORVA_METHOD(Reset);
    // The default lets a caller leave out the time-out, and the wait is then unlimited.
    MORVA_METHOD(WaitOne, managed::Defaults(Timeout_Infinite));
    MORVA_METHOD(Close);
}
MORVA_BIND(ManualResetEvent) { b.ClassFlags(kSealedClass); }
MORVA_BIND(AutoResetEvent) { b.ClassFlags(kSealedClass); }

MORVA_BIND(ReaderWriterLockSlim) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(EnterReadLock);
    MORVA_METHOD(TryEnterReadLock);
    MORVA_METHOD(ExitReadLock);
    MORVA_METHOD(EnterUpgradeableReadLock);
    MORVA_METHOD(TryEnterUpgradeableReadLock);
    MORVA_METHOD(ExitUpgradeableReadLock);
    MORVA_METHOD(EnterWriteLock);
    MORVA_METHOD(TryEnterWriteLock);
    MORVA_METHOD(ExitWriteLock);
    MORVA_METHOD(Dispose);
    MORVA_GETTER(IsReadLockHeld);
    MORVA_GETTER(IsUpgradeableReadLockHeld);
    MORVA_GETTER(IsWriteLockHeld);
    MORVA_GETTER(CurrentReadCount);
    MORVA_GETTER(WaitingWriteCount);
}

MORVA_BIND(Timer) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(Change);
    MORVA_METHOD(Dispose);
}

MORVA_BIND(Thread) {
    b.ClassFlags(kSealedClass);
    // The signature selects which overload is bound: the Start that takes a state object here, and
    // on the next line the Join that takes a time-out and returns bool.
    MORVA_OVERLOAD(Start, (void(Object*)));
    MORVA_OVERLOAD(Join, (bool(int32_t)));
    MORVA_METHOD(Sleep);
    MORVA_GETTER(CurrentThread);
    MORVA_GETTER(ManagedThreadId);
    // Name and IsBackground are bound as properties, while the other values of the thread are
    // bound as getters only.
    MORVA_PROPERTY(Name);
    MORVA_PROPERTY(IsBackground);
    MORVA_GETTER(IsAlive);
}

namespace {
using ThreadingClasses =
    managed::ClassList<ThreadStart, ParameterizedThreadStart, WaitCallback, TimerCallback, SynchronizationLockException,
                       LockRecursionException, ThreadStateException, EventWaitHandle, ManualResetEvent, AutoResetEvent,
                       ReaderWriterLockSlim, Timer, Thread>;
}  // namespace
}  // namespace System::Threading

namespace managed {
// Works from the ThreadingClasses list, which also names three exception types that have no
// binding block above. A class added to this file has to be entered in that list too.
void RegisterThreadingClasses() { System::Threading::ThreadingClasses::Register(GetCorlibImage()); }
}  // namespace managed
