/*
 * Tests a cache whose key is built from the grid cell of a position and the dominant axis of a
 * direction. The first test fixes the key rules, the second stores and finds entries through them,
 * and the third covers the entry whose key inputs are all zero. Store and Find must agree on cell
 * size, so the lookup helper defaults to the same 1.0f that the Store calls pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Core/Utilities/PositionKeyedCache.h"

namespace {

// Receives what Find writes out: a record of four words, compared below as 16 bytes, and two
// integers.
struct Stored {
    uint32_t record[4];
    int v1, v2;
};

bool FindIn(const PositionCache& cache, const Vector3f& p, const Vector3f& d, Stored& out, float cell = 1.0f) {
    return cache.Find(p, d, out.record, out.v1, out.v2, cell);
}

TEST(PositionKeyedCache, KeysFollowCellsAndDominantAxis) {
    const Vector3f p(0.5f, 0.5f, 0.5f);
    EXPECT_NE(PositionCache::ComputeKey(p, Vector3f(0, 1, 0), 1.0f),
              PositionCache::ComputeKey(p, Vector3f(0, -1, 0), 1.0f));
    // The vertical cell is four cells tall.
    EXPECT_EQ(PositionCache::ComputeKey(Vector3f(0.2f, 3.9f, 0.2f), Vector3f(1, 0, 0), 1.0f),
              PositionCache::ComputeKey(Vector3f(0.7f, 0.0f, 0.9f), Vector3f(1, 0, 0), 1.0f));
    // With cell size 1, heights 0.0 and 3.9 share vertical cell 0, while 4.1 / 4 falls in cell 1.
    EXPECT_NE(PositionCache::ComputeKey(Vector3f(0.2f, 4.1f, 0.2f), Vector3f(1, 0, 0), 1.0f),
              PositionCache::ComputeKey(Vector3f(0.2f, 3.9f, 0.2f), Vector3f(1, 0, 0), 1.0f));
    // Codes run +x, -x, +y, -y, +z, -z from 0 to 5. Ties go to the earlier axis: (0, -3, 3) gives
    // 3, not 4. The zero vector and a NaN component must still give a fixed code.
    const struct {
        Vector3f d;
        int code;
    } directions[] = {{Vector3f(1, 1, 1), 0},  {Vector3f(-2, 1, 1), 1}, {Vector3f(0, 3, 1), 2},
                      {Vector3f(0, -3, 3), 3}, {Vector3f(1, 0, 2), 4},  {Vector3f(0, 0, -1), 5},
                      {Vector3f(0, 0, 0), 1},  {Vector3f(NAN, 0, 0), 3}};
    for (const auto& c : directions) EXPECT_EQ(PositionCache::DirectionCode(c.d), c.code);
    const int32_t zeros[3] = {0, 0, 0};
    EXPECT_EQ(PositionCache::DeletedKey(), MurmurHash64A(zeros, 12, 0xdeadbeef186726feULL));
}

TEST(PositionKeyedCache, StoreOverwriteAndFind) {
    PositionCache cache;
    Stored out;
    EXPECT_FALSE(FindIn(cache, Vector3f(5, 5, 5), Vector3f(0, 1, 0), out));
    const uint32_t a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
    ASSERT_TRUE(cache.Store(Vector3f(5.1f, 5, 5), Vector3f(0, 1, 0), a, 10, 11, 1.0f));
    ASSERT_TRUE(cache.Store(Vector3f(5.1f, 5, 5), Vector3f(0, -1, 0), b, 20, 21, 1.0f));
    // A different point in the same cell finds the entry: x 5.9 and 5.1 share cell 5, and heights
    // 6 and 5 both fall in vertical cell 1.
    ASSERT_TRUE(FindIn(cache, Vector3f(5.9f, 6.0f, 5.5f), Vector3f(0, 1, 0), out));
    EXPECT_EQ(std::memcmp(out.record, a, 16), 0);
    EXPECT_EQ(out.v1, 10);
    ASSERT_TRUE(cache.Store(Vector3f(5, 5, 5), Vector3f(0, 1, 0), b, 30, 31, 1.0f));
    ASSERT_TRUE(FindIn(cache, Vector3f(5, 5, 5), Vector3f(0, 1, 0), out));
    EXPECT_EQ(std::memcmp(out.record, b, 16), 0);
    EXPECT_EQ(out.v2, 31);
    // Three stores leave two entries, because the third reused the key of the first and replaced
    // its values.
    EXPECT_EQ(cache.GetCount(), 2u);
}

TEST(PositionKeyedCache, OriginCellTowardsPlusXIsNotTheDeletedMarker) {
    PositionCache cache;
    const Vector3f origin(0.25f, 0.25f, 0.25f);
    // This position lies in cell 0 on every axis and +x has code 0, so the inputs are all zero,
    // like the bytes hashed for the deleted key. The keys must still differ, or a live entry would
    // look deleted.
    const uint64_t key = PositionCache::ComputeKey(origin, Vector3f(1, 0, 0), 1.0f);
    EXPECT_NE(key, PositionCache::DeletedKey());
    EXPECT_NE(key, PositionCache::EmptyKey());
    for (const Vector3f& d :
         {Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)})
        EXPECT_NE(key, PositionCache::ComputeKey(origin, d, 1.0f));
    const uint32_t r[4] = {9, 8, 7, 6};
    ASSERT_TRUE(cache.Store(origin, Vector3f(1, 0, 0), r, 1, 2, 1.0f));
    Stored out;
    ASSERT_TRUE(FindIn(cache, origin, Vector3f(1, 0, 0), out));
    EXPECT_EQ(std::memcmp(out.record, r, 16), 0);
    EXPECT_EQ(out.v1, 1);
    EXPECT_FALSE(FindIn(cache, origin, Vector3f(0, 1, 0), out));
    // Other entries keep working beside it.
    ASSERT_TRUE(cache.Store(Vector3f(3, 0, 0), Vector3f(1, 0, 0), r, 5, 6, 1.0f));
    ASSERT_TRUE(FindIn(cache, Vector3f(3, 0, 0), Vector3f(1, 0, 0), out));
    EXPECT_EQ(out.v1, 5);
    EXPECT_EQ(cache.GetCount(), 2u);
    cache.Clear();
    EXPECT_FALSE(FindIn(cache, origin, Vector3f(1, 0, 0), out));
    EXPECT_EQ(cache.GetCount(), 0u);
}

}  // namespace
