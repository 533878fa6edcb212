#pragma once
// A lock for rarely contended sections: an atomic counter, with a semaphore carrying the
// hand-over when there is contention. Not recursive.

#include <atomic>

#include "Runtime/Core/Threads/Semaphore.h"

class FastLock {
  public:
    FastLock() = default;
    FastLock(const FastLock&) = delete;
    FastLock& operator=(const FastLock&) = delete;

    void Lock() {
        if (m_Counter.fetch_add(1) + 1 != 1) m_Semaphore.WaitForSignal();
    }
    void Unlock() {
        if (m_Counter.fetch_sub(1) - 1 != 0) m_Semaphore.Signal();
    }

    class AutoLock {
      public:
        explicit AutoLock(FastLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

      private:
        FastLock& m_Lock;
    };

  private:
    std::atomic<int> m_Counter{0};
    Semaphore m_Semaphore;
};
