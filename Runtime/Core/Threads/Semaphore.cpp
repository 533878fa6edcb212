/*
 * Counts signals with a process-private POSIX semaphore starting at zero, so a signal sent before
 * the wait is kept. Interrupted waits are retried, and other unexpected failures are logged.
 * m_Created keeps Destroy from tearing down one semaphore twice.
 */
#include "Runtime/Core/Threads/Semaphore.h"

#include <errno.h>
#include <time.h>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"

namespace {

void ReportSemaphoreFailure(const char* verb, int error) {
    ErrorString(FormatString("Failed to %s a semaphore (errno:%d)\n", verb, error));
}

}  // namespace

void Semaphore::Create() {
    if (m_Created) Destroy();
    if (sem_init(&m_Semaphore, 0, 0) != 0) {
        ReportSemaphoreFailure("open", errno);
        return;
    }
    m_Created = true;
}

void Semaphore::Destroy() {
    if (!m_Created) return;
    if (sem_destroy(&m_Semaphore) != 0) ReportSemaphoreFailure("close", errno);
    m_Created = false;
}

void Semaphore::Signal() {
    if (sem_post(&m_Semaphore) != 0) ReportSemaphoreFailure("post to", errno);
}

void Semaphore::WaitForSignal() {
    while (sem_wait(&m_Semaphore) != 0) {
        if (errno == EINTR) continue;
        ReportSemaphoreFailure("wait on", errno);
        return;
    }
}

bool Semaphore::TryWait() {
    while (sem_trywait(&m_Semaphore) != 0) {
        if (errno == EINTR) continue;
        // EAGAIN just means the count is zero, so it goes unreported.
        if (errno != EAGAIN) ReportSemaphoreFailure("wait on", errno);
        return false;
    }
    return true;
}

bool Semaphore::WaitForSignal(double timeoutSeconds) {
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    if (timeoutSeconds < 0.0) timeoutSeconds = 0.0;
    // Adding the current nanoseconds first lets them carry into tv_sec: a 1.5 s timeout at 0.7 s
    // past gives 2200000000, so 2 s more and tv_nsec 200000000.
    const long long nanoseconds = static_cast<long long>(timeoutSeconds * 1e9) + deadline.tv_nsec;
    deadline.tv_sec += static_cast<time_t>(nanoseconds / 1000000000LL);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000LL);
    // The deadline is absolute, so retrying after an interruption does not lengthen the wait.
    while (sem_clockwait(&m_Semaphore, CLOCK_MONOTONIC, &deadline) != 0) {
        if (errno == EINTR) continue;
        if (errno != ETIMEDOUT) ReportSemaphoreFailure("wait on", errno);
        return false;
    }
    return true;
}
