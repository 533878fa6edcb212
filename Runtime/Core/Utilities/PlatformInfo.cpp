/*
 * Serves elapsed time and the processor count from process-wide atomics, each with a replaceable
 * source. The start time is taken lazily by the first reading, and installing a clock clears it.
 */
#include "Runtime/Core/Utilities/PlatformInfo.h"

#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

uint64_t SystemMonotonicClock() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<uint64_t>(now.tv_nsec);
}

std::atomic<MonotonicClockFunction> gClock{SystemMonotonicClock};
// The first reading; UINT64_MAX until the first call after a clock was installed.
constexpr uint64_t kNoStart = ~0ULL;
std::atomic<uint64_t> gStart{kNoStart};
std::atomic<int> gProcessorCountOverride{0};

}  // namespace

double GetTimeSinceStartup() {
    const uint64_t now = gClock.load()();
    uint64_t start = gStart.load();
    if (start == kNoStart) {
        // One thread's exchange wins; a loser gets the winner's value in start. Since now was read
        // before the exchange, it can lie slightly below start, and the result is then 0.0 instead
        // of a wrapped difference.
        if (gStart.compare_exchange_strong(start, now)) start = now;
    }
    return now >= start ? static_cast<double>(now - start) * 1e-9 : 0.0;
}

void SetMonotonicClock(MonotonicClockFunction clock) {
    gClock.store(clock ? clock : SystemMonotonicClock);
    gStart.store(kNoStart);
}

int GetProcessorCount() {
    const int forced = gProcessorCountOverride.load();
    if (forced > 0) return forced;
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

void SetProcessorCountOverride(int count) { gProcessorCountOverride.store(count > 0 ? count : 0); }
