#pragma once
// Leak checks over weak handles for tests that collect and look at what is left.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/managed/GCHandle.h"
#include "platform/managed/HeapCensus.h"

// What a weak handle still names after a collection is held, if at all, only where the collector reads words without
// knowing what they are: a stale word of a thread's stack (the sanitizer's frames keep more of them), the registers
// it saved off a stopped thread, its own tables (a free-list leftover naming an object it once held), or nothing the
// census knows. A chain that starts at one of the program's own roots (a GC handle, a static, an uncollectable block,
// a native global) is a leak, and one stale word up such a chain keeps every object below it, so the test looks at
// each object's chain rather than counting the ones left.
inline void ExpectGoneOrLeftOnlyByStaleWords(uint32_t handle) {
    const void* left = managed::GetGCHandleTarget(handle);
    if (left == nullptr) return;
    const std::string chain = managed::DescribeHolderChain(left);
    const std::string root = chain.substr(0, chain.find(" -> "));
    const bool stale = root.rfind("stack of ", 0) == 0 || root.rfind("untraced", 0) == 0 ||
                       root.rfind("the collector's data ", 0) == 0 ||
                       root.find(", below its stack pointer") != std::string::npos;
    EXPECT_TRUE(stale) << chain;
}
