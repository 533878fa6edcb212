#pragma once
// A recursive mutex (each heap and the object lock use one).

#include <pthread.h>

class Mutex {
  public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    bool TryLock();
    // True only when another thread holds it: a holder asking about itself gets false.
    bool IsLocked();

    class AutoLock {
      public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

      private:
        Mutex& m_Mutex;
    };

  private:
    pthread_mutex_t m_Mutex;
};
