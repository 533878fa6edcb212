/*
 * Wraps a pthread so that it can be started, asked to quit, joined and started again. Run fills
 * the members the new thread reads and creates it on StartRoutine, which calls the entry function
 * between attaching to and detaching from the memory manager. Two states are kept apart: m_Running
 * says the entry function has not returned yet, m_HasThread says a handle still needs joining.
 * WaitForExit clears both, and Run refuses to start while a handle is left.
 */
#include "Runtime/Core/Threads/Thread.h"

#include <errno.h>
#include <sched.h>
#include <time.h>

#include <cmath>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {

pthread_t gMainThreadID = pthread_self();

// Every engine thread gets its temporary stack (the default size) from the memory manager
// while it runs.
void AttachCurrentThreadToMemoryManager() { GetMemoryManager().AttachThread(0); }

void DetachCurrentThreadFromMemoryManager() { GetMemoryManager().DetachThread(); }

}  // namespace

Thread::Thread()
    : m_Thread(),
      m_HasThread(false),
      m_DefaultPriority(0),
      m_Processor(-1),
      m_Entry(nullptr),
      m_UserData(nullptr),
      m_Running(false),
      m_QuitRequested(false),
      m_Priority(kNormalPriority),
      m_Name(nullptr) {}

Thread::~Thread() {
    // m_HasThread is tested rather than m_Running because a thread whose entry function has
    // returned still holds a handle that must be joined.
    if (m_HasThread) WaitForExit(true);
}

void Thread::SetMainThreadID() { gMainThreadID = pthread_self(); }

pthread_t Thread::GetMainThreadID() { return gMainThreadID; }

bool Thread::CurrentThreadIsMainThread() { return pthread_equal(gMainThreadID, pthread_self()) != 0; }

bool Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processor) {
    if (m_HasThread) {
        ErrorString(FormatString("Thread '%s' is started again before it was joined", m_Name ? m_Name : ""));
        return false;
    }
    // A quit request left from an earlier run, or made before Run, is dropped here so it cannot
    // stop the new thread at once.
    m_QuitRequested.store(false);
    m_Entry = entry;
    m_UserData = userData;
    // Set before pthread_create because a short entry function may finish first; setting it
    // afterwards would mark a finished thread as running.
    m_Running.store(true);
    m_DefaultPriority = 0;
    m_Processor = processor;

    pthread_attr_t attributes;
    pthread_attr_t* attributesToUse = nullptr;
    if (stackSize != 0) {
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        attributesToUse = &attributes;
    }
    const int result = pthread_create(&m_Thread, attributesToUse, StartRoutine, this);
    if (attributesToUse) pthread_attr_destroy(attributesToUse);
    if (result != 0) {
        // The platform refused: report it and leave the thread not running, so no later join
        // waits on a handle that does not exist.
        m_Running.store(false);
        ErrorString(FormatString("Failed to create thread '%s' (error %d)", m_Name ? m_Name : "", result));
        return false;
    }
    m_HasThread = true;

    int policy;
    sched_param param;
    if (pthread_getschedparam(m_Thread, &policy, &param) == 0) m_DefaultPriority = param.sched_priority;
    // The step outlives a join, so a thread lowered in one run starts its next run at the same
    // step.
    if (m_Priority != kNormalPriority) ApplyPriority(m_Priority);
    return true;
}

void* Thread::StartRoutine(void* argument) {
    Thread* thread = static_cast<Thread*>(argument);
    AttachCurrentThreadToMemoryManager();
    void* result = thread->m_Entry(thread->m_UserData);
    // Cleared before the detach, so IsRunning can be false while the thread is still finishing;
    // only the join in WaitForExit proves it has ended.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    DetachCurrentThreadFromMemoryManager();
    return result;
}

void Thread::WaitForExit(bool signalQuit) {
    if (m_Running.load() && signalQuit) m_QuitRequested.store(true);
    if (m_HasThread && EqualsCurrentThreadID(m_Thread))
        ErrorString(FormatString("***Thread '%s' tried to join itself!***", m_Name ? m_Name : ""));
    if (m_HasThread) {
        const int result = pthread_join(m_Thread, nullptr);
        if (result != 0) ErrorString(FormatString("Error joining threads: %d", result));
        m_HasThread = false;
        m_Thread = pthread_t();
    }
    m_Running.store(false);
}

int Thread::PlatformPriorityFor(int priority, int minPriority, int maxPriority, int defaultPriority) {
    switch (priority) {
        case kHighPriority:
            return maxPriority;
        case kNormalPriority:
            return defaultPriority;
        case kBelowNormalPriority:
            // With a range of 15 to 47 and a default of 31 this gives 15 + 16 / 2 = 23.
            return minPriority + (defaultPriority - minPriority) / 2;
        default:
            return minPriority;
    }
}

void Thread::SetPriority(int priority) {
    if (!m_Running.load() || !m_HasThread || priority == m_Priority) return;
    m_Priority = priority;
    ApplyPriority(priority);
}

void Thread::ApplyPriority(int priority) {
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(m_Thread, &policy, &param) != 0)
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
    const int minPriority = sched_get_priority_min(policy);
    const int maxPriority = sched_get_priority_max(policy);
    const int target = PlatformPriorityFor(priority, minPriority, maxPriority, m_DefaultPriority);
    // Where the policy has a single priority, as SCHED_OTHER has on Linux (0 to 0), a step change
    // ends here and only m_Priority differs.
    if (target == param.sched_priority) return;
    param.sched_priority = target;
    if (pthread_setschedparam(m_Thread, policy, &param) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

void Thread::SplitSleepTime(double seconds, long* wholeSeconds, long* nanoseconds) {
    float value = static_cast<float>(seconds);
    // The cast below truncates toward zero, so negatives are shifted down first: -0.5 becomes
    // about -1.5, whole is -1, and the remainder is 0.5 s, or 500000000 ns.
    if (value < 0.0f) value += -0.99999994f;
    const long whole = static_cast<long>(value);
    const long microseconds = static_cast<long>((seconds - static_cast<double>(whole)) * 1000000.0);
    *wholeSeconds = whole;
    *nanoseconds = microseconds * 1000;
}

void Thread::Sleep(double seconds) {
    long whole, nanoseconds;
    SplitSleepTime(seconds, &whole, &nanoseconds);
    // Negative times split into a negative whole part, so they return at once.
    if (whole < 0 || nanoseconds < 0 || nanoseconds >= 1000000000L) return;
    timespec request{static_cast<time_t>(whole), nanoseconds};
    timespec remaining{};
    // A signal must not cut the sleep short.
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}
