/*
 * Tests the triangle striper together with the radix sorter and block array that share its header.
 * Small meshes are compared with exact strips, while grids are turned back into triangles and
 * compared with the input as a multiset. That comparison accepts any order of triangles but not a
 * lost, repeated or flipped one. The sorter test reuses one sorter across calls on purpose, since
 * its ranks carry over from one call to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Utilities/TriangleStrip.h"

namespace {

std::vector<uint32_t> StripOf(const std::vector<uint32_t>& indices, bool use16 = false) {
    Striper striper;
    std::vector<uint16_t> indices16(indices.begin(), indices.end());
    // Exactly one of the two index arrays is passed and the other is null, so both input widths
    // run through the same checks.
    EXPECT_TRUE(striper.Init(uint32_t(indices.size() / 3), use16 ? nullptr : indices.data(),
                             use16 ? indices16.data() : nullptr));
    StripResult result;
    EXPECT_TRUE(striper.Compute(result));
    EXPECT_EQ(result.stripCount, 1u);
    return std::vector<uint32_t>(result.stripIndices, result.stripIndices + result.stripLengths[0]);
}

// A triangle as its rotation that starts with the smallest index, so winding is kept.
std::array<uint32_t, 3> Canonical(uint32_t a, uint32_t b, uint32_t c) {
    // For example (2, 0, 1) and (1, 2, 0) both become (0, 1, 2), while the reversed (0, 2, 1)
    // stays distinct.
    if (b < a && b < c) return {b, c, a};
    if (c < a && c < b) return {c, a, b};
    return {a, b, c};
}

std::map<std::array<uint32_t, 3>, int> TrianglesOfList(const std::vector<uint32_t>& indices) {
    std::map<std::array<uint32_t, 3>, int> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) ++out[Canonical(indices[i], indices[i + 1], indices[i + 2])];
    return out;
}

std::map<std::array<uint32_t, 3>, int> TrianglesOfStrip(const std::vector<uint32_t>& strip) {
    std::map<std::array<uint32_t, 3>, int> out;
    for (size_t k = 0; k + 2 < strip.size(); ++k) {
        uint32_t a = strip[k], b = strip[k + 1], c = strip[k + 2];
        // Windows with a repeated index only join parts of the strip and draw nothing, but they
        // still advance k and so count towards the parity below.
        if (a == b || b == c || a == c) continue;
        // Winding alternates along a strip, so odd windows are swapped back. In 3, 2, 1, 0 the
        // second window (2, 1, 0) becomes (1, 2, 0), which is triangle 0, 1, 2.
        if (k & 1) std::swap(a, b);
        ++out[Canonical(a, b, c)];
    }
    return out;
}

TEST(TriangleStrip, DocumentedExamples) {
    EXPECT_EQ(StripOf({0, 1, 2, 2, 1, 3}), (std::vector<uint32_t>{3, 2, 1, 0}));
    // The third 5 puts the second triangle at window 6. At an odd window its winding would be
    // flipped.
    EXPECT_EQ(StripOf({0, 1, 2, 3, 4, 5}), (std::vector<uint32_t>{2, 0, 1, 1, 5, 5, 5, 3, 4}));
    EXPECT_EQ(StripOf({0, 1, 2, 3, 4, 5}, true), (std::vector<uint32_t>{2, 0, 1, 1, 5, 5, 5, 3, 4}));
}

TEST(TriangleStrip, EdgeSharedByThreeTrianglesFails) {
    // All three triangles use the edge between 0 and 1. Init refuses this, and a Compute after the
    // failed Init reports no strips.
    const uint32_t indices[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    Striper striper;
    EXPECT_FALSE(striper.Init(3, indices, nullptr));
    StripResult result;
    EXPECT_FALSE(striper.Compute(result));
    EXPECT_EQ(result.stripCount, 0u);
    EXPECT_FALSE(striper.Init(1, nullptr, nullptr));
}

TEST(TriangleStrip, GridsKeepEveryTriangleAndItsWinding) {
    for (uint32_t w : {1u, 2u, 5u, 17u}) {
        for (uint32_t h : {1u, 3u, 8u}) {
            std::vector<uint32_t> indices;
            for (uint32_t y = 0; y < h; ++y) {
                for (uint32_t x = 0; x < w; ++x) {
                    // A row has w + 1 vertices, so i2 lies one row beyond i0. With w = 2 and x = y
                    // = 1 the corners are 4, 5, 7 and 8. The largest grid has 162 vertices, well
                    // below the loose triangle's 1000.
                    uint32_t i0 = y * (w + 1) + x, i1 = i0 + 1, i2 = i0 + w + 1, i3 = i2 + 1;
                    // Alternate the diagonal so strips have to turn.
                    if ((x + y) & 1)
                        indices.insert(indices.end(), {i0, i2, i1, i1, i2, i3});
                    else
                        indices.insert(indices.end(), {i0, i2, i3, i0, i3, i1});
                }
            }
            // Plus a loose triangle far away.
            indices.insert(indices.end(), {1000, 1001, 1002});
            std::vector<uint32_t> strip = StripOf(indices, true);
            EXPECT_EQ(TrianglesOfStrip(strip), TrianglesOfList(indices)) << w << "x" << h;
        }
    }
}

TEST(TriangleStrip, RadixSorterRanksAndReuse) {
    RadixSorter sorter;
    const uint32_t keys[] = {3u, uint32_t(-1), 2u};
    ASSERT_TRUE(sorter.Sort(keys, 3, true));
    // Ranks list key positions in sorted order: -1 at 1, then 2 at 2, then 3 at 0.
    EXPECT_EQ(std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + 3), (std::vector<uint32_t>{1, 2, 0}));
    // Unsigned, the large key goes last.
    RadixSorter unsignedSorter;
    ASSERT_TRUE(unsignedSorter.Sort(keys, 3, false));
    EXPECT_EQ(std::vector<uint32_t>(unsignedSorter.GetRanks(), unsignedSorter.GetRanks() + 3),
              (std::vector<uint32_t>{2, 0, 1}));
    // Keys already in order under the current ranks leave them untouched.
    const uint32_t ordered[] = {10, 0, 5};  // ordered when read as ranks 1, 2, 0
    ASSERT_TRUE(sorter.Sort(ordered, 3, false));
    EXPECT_EQ(std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + 3), (std::vector<uint32_t>{1, 2, 0}));
    // A different count starts again from the identity order.
    const uint32_t two[] = {7, 6};
    // The old ranks include position 2, which does not exist among two keys, so they cannot be
    // kept.
    ASSERT_TRUE(sorter.Sort(two, 2, false));
    EXPECT_EQ(std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + 2), (std::vector<uint32_t>{1, 0}));
    // Stability across multi-byte keys.
    std::vector<uint32_t> many;
    // The keys repeat every 300 entries, so key 0 sits at 0, 300, 600 and 900. These duplicates
    // must keep their order. Bytes 0, 2 and 3 vary while byte 1 stays zero.
    for (uint32_t i = 0; i < 1000; ++i) many.push_back((i * 7919u) % 300u * 65536u + (i % 3u));
    RadixSorter big;
    ASSERT_TRUE(big.Sort(many.data(), uint32_t(many.size()), false));
    for (size_t i = 1; i < many.size(); ++i) {
        uint32_t a = big.GetRanks()[i - 1], b = big.GetRanks()[i];
        ASSERT_TRUE(many[a] < many[b] || (many[a] == many[b] && a < b));
    }
}

TEST(TriangleStrip, BlockArrayCollapsesAcrossBlocks) {
    BlockArray array;
    EXPECT_EQ(array.Collapse(nullptr), nullptr);
    for (uint32_t i = 0; i < 5000; ++i) ASSERT_TRUE(array.Store(i));
    // The size is in bytes, four for each stored value.
    ASSERT_EQ(array.GetSize(), 5000u * 4u);
    const uint32_t* owned = static_cast<const uint32_t*>(array.Collapse(nullptr));
    std::vector<uint32_t> mine(5000);
    // Collapsing again into the caller's buffer must leave the earlier result readable, as the
    // loop checks both.
    array.Collapse(mine.data());
    for (uint32_t i = 0; i < 5000; ++i) {
        ASSERT_EQ(owned[i], i);
        ASSERT_EQ(mine[i], i);
    }
}

}  // namespace
