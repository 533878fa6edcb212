#pragma once
// Small platform services the engine core asks for: time since start-up and the processor count.
// Both can be replaced by tests (a stepped clock, a one-processor machine).

#include <cstdint>

// Seconds since the first call, from the monotonic clock.
double GetTimeSinceStartup();
// Nanoseconds of a monotonic clock; the default reads CLOCK_MONOTONIC. Installing a clock (or
// null for the default) starts the time since start-up again from its next reading.
typedef uint64_t (*MonotonicClockFunction)();
void SetMonotonicClock(MonotonicClockFunction clock);

// The number of processors the system reports (at least 1).
int GetProcessorCount();
// 0 removes the override.
void SetProcessorCountOverride(int count);
