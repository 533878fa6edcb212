#include "Runtime/Core/Memory/MemoryPlatform.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace MemoryPlatform {

RecursiveLock::RecursiveLock() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_Mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

RecursiveLock::~RecursiveLock() { pthread_mutex_destroy(&m_Mutex); }

namespace {
std::atomic<ReportHook> g_ReportHook{nullptr};
}

void SetReportHook(ReportHook hook) { g_ReportHook.store(hook); }

// The log reporter is built above the heaps; until it can be reached from here, reports go to the
// standard error stream in its console form.
void ReportError(const char* message, int line) {
    if (ReportHook hook = g_ReportHook.load()) hook(message, line, 1);
    std::fprintf(stderr, "%s\n(line %d)\n", message, line);
}

void ReportFatal(const char* message, int line) {
    if (ReportHook hook = g_ReportHook.load()) hook(message, line, 0x8011);
    std::fprintf(stdout, "%s", message);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n(line %d)\n", message, line);
}

void PrintToConsole(const char* message) {
    std::fputs(message, stdout);
    std::fputc('\n', stdout);
}

// On Linux the main thread's kernel thread ID equals the process ID.
bool IsMainThread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

}  // namespace MemoryPlatform
