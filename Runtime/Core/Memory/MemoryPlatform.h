#pragma once
// The few platform services the heaps need, kept behind one seam: the heaps exist before any
// other engine service (static construction time) and must not allocate through themselves.

#include <pthread.h>

#include <cstdint>

namespace MemoryPlatform {

// Recursive mutex that never allocates (safe inside the heaps).
class RecursiveLock {
public:
    RecursiveLock();
    ~RecursiveLock();
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;
    void Lock() { pthread_mutex_lock(&m_Mutex); }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }

private:
    pthread_mutex_t m_Mutex;
};

class ScopedLock {
public:
    explicit ScopedLock(RecursiveLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~ScopedLock() { m_Lock.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    RecursiveLock& m_Lock;
};

// Error report through the log reporter (mode 1, the given source line, empty file name).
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
