#pragma once
// The few engine services the heaps need, kept behind one seam: the heaps exist before any other
// engine service (static construction time) and must never fail because of one.

#include <sched.h>

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Threads/Mutex.h"

namespace MemoryPlatform {

// The engine's recursive mutex (it never allocates, so heaps may hold one).
using RecursiveLock = Mutex;
using ScopedLock = Mutex::AutoLock;
// For heaps whose short locked sections never re-enter a heap: one atomic exchange to take it and
// a plain store to give it back, so an uncontended allocate/free costs two atomic operations.
class HeapLock {
  public:
    void Lock() {
        int spins = 0;
        while (m_Taken.exchange(true, std::memory_order_acquire)) {
            while (m_Taken.load(std::memory_order_relaxed)) {
                if (++spins > 64) sched_yield();
            }
        }
    }
    void Unlock() { m_Taken.store(false, std::memory_order_release); }

  private:
    std::atomic<bool> m_Taken{false};
};

// For heaps whose locked sections may re-enter them (a report made while holding the lock
// allocates): the holder takes it again by a plain check of the owner, and an uncontended take and
// give back cost one compare-and-swap and one store, where the mutex's recursive kind costs several
// times that on every allocation and free.
class HeapRecursiveLock {
  public:
    void Lock() {
        const uintptr_t self = CurrentThreadToken();
        if (m_Owner.load(std::memory_order_relaxed) == self) {
            ++m_Depth;
            return;
        }
        uintptr_t expected = 0;
        int spins = 0;
        while (!m_Owner.compare_exchange_weak(expected, self, std::memory_order_acquire, std::memory_order_relaxed)) {
            expected = 0;
            if (++spins > 64) sched_yield();
        }
        m_Depth = 1;
    }
    void Unlock() {
        if (--m_Depth == 0) m_Owner.store(0, std::memory_order_release);
    }

    class Scoped {
      public:
        explicit Scoped(HeapRecursiveLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~Scoped() { m_Lock.Unlock(); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

      private:
        HeapRecursiveLock& m_Lock;
    };

  private:
    // Distinct for every live thread and never 0.
    static uintptr_t CurrentThreadToken() {
        static thread_local char token;
        return reinterpret_cast<uintptr_t>(&token);
    }

    std::atomic<uintptr_t> m_Owner{0};
    int m_Depth = 0;  // touched by the holder alone
};

class HeapScopedLock {
  public:
    explicit HeapScopedLock(HeapLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~HeapScopedLock() { m_Lock.Unlock(); }
    HeapScopedLock(const HeapScopedLock&) = delete;
    HeapScopedLock& operator=(const HeapScopedLock&) = delete;

  private:
    HeapLock& m_Lock;
};

// Error through the log reporter (mode 1, the given source line, empty file name).
void ReportError(const char* message, int line);
// The most severe failures (out of memory): console text, then the log reporter with mode 0x8011.
void ReportFatal(const char* message, int line);
// Plain console text.
void PrintToConsole(const char* message);
bool IsMainThread();

// Tests watch reports through this hook (mode 1 errors, 0x8011 out of memory); null restores none.
using ReportHook = void (*)(const char* message, int line, int mode);
void SetReportHook(ReportHook hook);

}  // namespace MemoryPlatform
