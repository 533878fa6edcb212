/*
 * Replaces the clock and the processor count with test values, checks what the getters return,
 * then restores the system sources.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "Runtime/Core/Utilities/PlatformInfo.h"

namespace {

uint64_t gNow = 0;
uint64_t SteppedClock() { return gNow; }

TEST(PlatformInfo, TimeSinceStartupCountsFromTheFirstReadingOfTheClock) {
    // The clock starts away from zero to show that time is relative: 5000000000 reads as 0.0, and
    // 1500000000 nanoseconds later as 1.5 seconds.
    gNow = 5000000000ULL;
    SetMonotonicClock(SteppedClock);
    EXPECT_DOUBLE_EQ(GetTimeSinceStartup(), 0.0);
    gNow += 1500000000ULL;
    EXPECT_DOUBLE_EQ(GetTimeSinceStartup(), 1.5);
    gNow += 250000000ULL;
    EXPECT_DOUBLE_EQ(GetTimeSinceStartup(), 1.75);

    SetMonotonicClock(nullptr);  // the system clock, counted afresh
    const double first = GetTimeSinceStartup();
    EXPECT_LT(first, 0.1);
    usleep(2000);
    EXPECT_GT(GetTimeSinceStartup(), first);
}

TEST(PlatformInfo, ProcessorCountCanBeOverridden) {
    const int system = GetProcessorCount();
    EXPECT_GE(system, 1);
    EXPECT_EQ(system, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    SetProcessorCountOverride(1);
    EXPECT_EQ(GetProcessorCount(), 1);
    // Zero removes the override rather than reporting zero processors.
    SetProcessorCountOverride(0);
    EXPECT_EQ(GetProcessorCount(), system);
}

}  // namespace
