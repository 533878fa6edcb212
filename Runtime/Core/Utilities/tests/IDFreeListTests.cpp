/*
 * Checks that IDs count up from 1 and that freed ones return last freed first, before counting
 * goes on.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/IDFreeList.h"

namespace {

TEST(IDFreeList, CountsUpAndReusesLastFreedFirst) {
    IDFreeList ids;
    EXPECT_EQ(ids.Allocate(), 1u);
    EXPECT_EQ(ids.Allocate(), 2u);
    EXPECT_EQ(ids.Allocate(), 3u);
    ids.Free(2);
    ids.Free(1);
    EXPECT_EQ(ids.Allocate(), 1u);
    EXPECT_EQ(ids.Allocate(), 2u);
    EXPECT_EQ(ids.Allocate(), 4u);
    for (uint32_t expected = 5; expected < 2000; ++expected) ASSERT_EQ(ids.Allocate(), expected);
}

TEST(IDFreeList, FreeingUnknownIDsIsIgnored) {
    IDFreeList ids;
    EXPECT_EQ(ids.Allocate(), 1u);
    // If 0 or the unallocated 50 entered the free list, the next Allocate would return it instead
    // of 2.
    ids.Free(0);
    ids.Free(50);
    EXPECT_EQ(ids.Allocate(), 2u);
    EXPECT_EQ(ids.Allocate(), 3u);
}

}  // namespace
