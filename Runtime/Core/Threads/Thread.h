#pragma once
// Engine threads: a platform thread with a cooperative quit flag, four priority steps and the
// memory-manager attachment every engine thread needs.

#include <pthread.h>

#include <atomic>
#include <cstddef>

class Thread {
  public:
    typedef void* (*EntryFunction)(void* userData);

    enum Priority { kLowPriority = 0, kBelowNormalPriority = 1, kNormalPriority = 2, kHighPriority = 4 };

    Thread();
    // Joins a thread that still runs (after asking it to quit), so it never outlives its object.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // stackSize 0 = platform default; processor -1 = any (recorded only). Returns false, with the
    // thread not running, when the platform cannot create it or a previous run was not joined.
    bool Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    // Asks the thread to quit when signalQuit is set, then joins it.
    void WaitForExit(bool signalQuit = false);
    void SignalQuit() { m_QuitRequested.store(true); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_relaxed); }
    bool IsRunning() const { return m_Running.load(); }

    // Applies only to a running thread; on a stopped one the value is not stored.
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    // Not owned; used in the self-join message. Set before Run.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    int GetProcessor() const { return m_Processor; }

    static void Sleep(double seconds);
    static pthread_t GetCurrentThreadID() { return pthread_self(); }
    static bool EqualsCurrentThreadID(pthread_t thread) { return pthread_equal(thread, pthread_self()) != 0; }

    // The main-thread identity: recorded during static initialisation and again at start-up.
    static void SetMainThreadID();
    static pthread_t GetMainThreadID();
    static bool CurrentThreadIsMainThread();

    // The platform priority chosen for a priority step, given the policy's range and the
    // priority the thread was created with.
    static int PlatformPriorityFor(int priority, int minPriority, int maxPriority, int defaultPriority);
    // Whole seconds and nanoseconds that Sleep waits for the given seconds.
    static void SplitSleepTime(double seconds, long* wholeSeconds, long* nanoseconds);

  private:
    static void* StartRoutine(void* thread);
    void ApplyPriority(int priority);

    pthread_t m_Thread;
    bool m_HasThread;
    int m_DefaultPriority;
    int m_Processor;
    EntryFunction m_Entry;
    void* m_UserData;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    int m_Priority;
    const char* m_Name;
};
