/*
 * Checks WeldVertices, which merges equal positions in place, through both its raw-pointer form
 * and its DynamicArray form. The tests build small position and index lists, weld them, then
 * compare the new count, the remap table (old position to new position) and the rewritten indices.
 * The cases cover ordinary duplicates, no duplicates, empty input, a large set and an index past
 * the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Utilities/VertexWeld.h"

namespace {

TEST(VertexWeld, RemovesDuplicatesAndRewritesIndices) {
    const Vector3f A(1, 2, 3), B(4, 5, 6);
    std::vector<Vector3f> positions = {A, B, A};
    std::vector<uint16_t> indices = {0, 1, 2};
    std::vector<int> remap(positions.size());
    size_t count = positions.size();
    ASSERT_TRUE(WeldVertices(positions.data(), count, indices.data(), indices.size(), remap.data()));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(positions[0], A);
    EXPECT_EQ(positions[1], B);
    EXPECT_EQ(remap, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 0}));
}

TEST(VertexWeld, EngineArraysShrinkToKeptPositions) {
    DynamicArray<Vector3f> positions;
    DynamicArray<uint16_t> indices;
    DynamicArray<int> remap;
    // Positions 0 and 2 are equal, as are 1 and 3, so the remap is 0, 1, 0, 1. The reversed index
    // list 3, 2, 1, 0 then starts with 1, 0.
    for (const Vector3f& p : {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(1, 0, 0)})
        positions.push_back(p);
    for (uint16_t i : {3, 2, 1, 0}) indices.push_back(i);
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), 2u);
    ASSERT_EQ(remap.size(), 4u);
    EXPECT_EQ(remap[3], 1);
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 0);
}

TEST(VertexWeld, NothingToWeldChangesNothing) {
    std::vector<Vector3f> positions = {Vector3f(1, 2, 3), Vector3f(4, 5, 6)};
    std::vector<uint16_t> indices = {1, 0, 1};
    std::vector<int> remap(2);
    size_t count = 2;
    EXPECT_FALSE(WeldVertices(positions.data(), count, indices.data(), indices.size(), remap.data()));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{1, 0, 1}));
    // With a count of zero the null pointers are accepted, and the result is false because nothing
    // was merged.
    count = 0;
    EXPECT_FALSE(WeldVertices(nullptr, count, nullptr, 0, nullptr));
}

TEST(VertexWeld, ManyDuplicatesCompactInOrder) {
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    for (int i = 0; i < 3000; ++i) {
        // The x value repeats after 700 entries, so 3000 positions hold 700 distinct ones: entry
        // 701 equals entry 1 and must map to 1.
        positions.push_back(Vector3f(float(i % 700), float((i % 700) / 10), -0.5f));
        indices.push_back(uint16_t(i));
    }
    // Welding overwrites the positions, so the comparison needs a copy taken before the call.
    std::vector<Vector3f> original = positions;
    std::vector<int> remap(positions.size());
    size_t count = positions.size();
    ASSERT_TRUE(WeldVertices(positions.data(), count, indices.data(), indices.size(), remap.data()));
    EXPECT_EQ(count, 700u);
    for (size_t i = 0; i < original.size(); ++i) {
        ASSERT_EQ(remap[i], int(i % 700));
        ASSERT_EQ(positions[indices[i]], original[i]);
    }
}

TEST(VertexWeld, OutOfRangeIndexIsRejected) {
    // The positions are equal on purpose: the false result then comes from index 2, not from a
    // lack of duplicates.
    std::vector<Vector3f> positions = {Vector3f(1, 1, 1), Vector3f(1, 1, 1)};
    std::vector<uint16_t> indices = {0, 1, 2};
    std::vector<int> remap(2, -7);
    size_t count = 2;
    EXPECT_FALSE(WeldVertices(positions.data(), count, indices.data(), indices.size(), remap.data()));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2}));
}

}  // namespace
