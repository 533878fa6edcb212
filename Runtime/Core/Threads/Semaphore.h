#pragma once
// A counting semaphore (initial count 0). Kernel failures are reported and otherwise ignored.

#include <semaphore.h>

class Semaphore {
  public:
    Semaphore() { Create(); }
    ~Semaphore() { Destroy(); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Create and Destroy may be called again to reset the semaphore to a count of 0.
    void Create();
    void Destroy();
    void Signal();
    // Blocks until the count can be decremented; interrupted waits are resumed.
    void WaitForSignal();
    // Decrements the count when it is positive; never blocks.
    bool TryWait();
    // Waits at most the given seconds; true when the count was decremented.
    bool WaitForSignal(double timeoutSeconds);

  private:
    sem_t m_Semaphore;
    bool m_Created = false;
};
