#pragma once
// The reference-counted base of programs, property sheets and display lists: the count starts at 1,
// releases are atomic, and the last release destroys the object.

#include <atomic>

class ThreadSharedObject {
  public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

  protected:
    virtual ~ThreadSharedObject() = default;

  private:
    std::atomic<int> m_RefCount{1};
};
