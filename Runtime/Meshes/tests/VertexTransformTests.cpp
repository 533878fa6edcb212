/*
 * Runs small hand-made inputs through the vertex transforms and the triangle strip conversions and
 * compares the results with exact values. The transform tests read the output back at fixed float
 * offsets, so they pin the packed order of the channels as well as the arithmetic. The strip test
 * feeds one table through counting, converting and appending, then builds a strip from a triangle
 * list and counts its triangles. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Meshes/TriangleStripUtility.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Meshes/VertexTransform.h"

namespace {

// Two vertices in the float single-stream layout with every channel.
struct FloatVertices {
    VertexData data;
    FloatVertices() {
        data.Resize(2, kVertexChannelMaskAll, VertexData::SingleStreamLayout, VertexData::FloatChannelLayout);
        float* f = reinterpret_cast<float*>(data.GetDataPtr());
        for (int v = 0; v < 2; ++v) {
            // A vertex is 15 floats, 60 bytes: position at 0, normal at 3, colour at 6, uv at 7,
            // uv2 at 9 and tangent at 11. Only position x differs between the two, 1 and 2.
            float* p = f + v * 15;
            const float values[15] = {1.0f + v, 2, 3, 0, 1, 0, 0, 0.25f, 0.5f, 0.75f, 1.0f, 1, 0, 0, 1};
            std::memcpy(p, values, sizeof(values));
            // The colour is four packed bytes in one float's place, so its bits are copied in over
            // the 0 above; as a float this pattern would be a NaN.
            const uint32_t white = 0xFFFFFFFFu;
            std::memcpy(p + 6, &white, 4);
        }
    }
    // The channel points into this object's buffer, so the FloatVertices must outlive it.
    TransformChannel Channel(int c) const {
        TransformChannel t;
        t.data = data.GetChannelPointer(c);
        t.stride = data.GetChannelStride(c);
        return t;
    }
};

TEST(VertexTransform, KernelChoiceAndOutputs) {
    FloatVertices v;
    // A default channel stands for one the caller leaves out.
    const TransformChannel none;
    const TransformChannel pos = v.Channel(kVertexChannelPosition), nrm = v.Channel(kVertexChannelNormal),
                           col = v.Channel(kVertexChannelColor), uv = v.Channel(kVertexChannelUV),
                           uv2 = v.Channel(kVertexChannelUV2), tan = v.Channel(kVertexChannelTangent);
    EXPECT_TRUE(CanUseFastVertexTransform(pos, nrm, none, none, uv2, none, false));
    EXPECT_FALSE(CanUseFastVertexTransform(pos, nrm, col, none, uv2, none, false)) << "colour and uv2 without uv";
    EXPECT_FALSE(CanUseFastVertexTransform(pos, none, none, none, none, tan, false)) << "tangent without normal";
    EXPECT_FALSE(CanUseFastVertexTransform(pos, nrm, none, none, none, none, true));

    Matrix4x4f scale2;
    scale2.SetIdentity();
    for (int i = 0; i < 3; ++i) scale2.Get(i, i) = 2.0f;
    scale2.SetPosition(Vector3f(10, 0, 0));
    std::vector<uint8_t> fast(2 * 60), generic(2 * 60);
    // Position, normal and uv2 pack to 12 + 12 + 8 = 32 bytes a vertex, so the second vertex
    // starts at byte 32.
    EXPECT_EQ(TransformVertexChannels(pos, nrm, none, none, uv2, none, fast.data(), scale2, 2, false), 32u);
    EXPECT_EQ(TransformVertexChannelsGeneric(pos, nrm, none, none, uv2, none, generic.data(), scale2, 2), 32u);
    float f[8], g[8];
    std::memcpy(f, fast.data() + 32, 32);
    std::memcpy(g, generic.data() + 32, 32);
    // The second vertex's x of 2 is doubled and moved by 10: 2 * 2 + 10 = 14.
    EXPECT_EQ(f[0], 14.0f);
    EXPECT_EQ(g[0], 14.0f);
    EXPECT_EQ(f[4], 2.0f) << "the fixed kernel doubles the normal";
    EXPECT_EQ(g[4], 1.0f) << "the general loop keeps unit normals unit";
    EXPECT_EQ(f[6], 0.75f);
    EXPECT_EQ(g[7], 1.0f);

    // Everything selected: the fixed kernel and the general loop agree under a rotation-free unit matrix.
    Matrix4x4f move;
    move.SetIdentity();
    move.SetPosition(Vector3f(0, 5, 0));
    std::vector<uint8_t> a(2 * 60), b(2 * 60);
    EXPECT_EQ(TransformVertexChannels(pos, nrm, col, uv, uv2, tan, a.data(), move, 2, false), 60u);
    TransformVertexChannelsGeneric(pos, nrm, col, uv, uv2, tan, b.data(), move, 2);
    // All channels make 60 bytes a vertex, so both buffers are filled and compared whole. With no
    // scale, the kernels' different handling of normals cannot show.
    EXPECT_EQ(a, b);
}

TEST(VertexTransform, SpriteVertices) {
    const float sprite[5] = {1, 2, 3, 0.5f, 0.25f};
    Matrix4x4f m;
    m.SetIdentity();
    uint8_t out[52];
    // Without normals the output is position 12, colour 4 and uv 8 bytes, 24 in all, with the
    // colour at byte 12.
    EXPECT_EQ(TransformVertexPositionsAndNormals(out, reinterpret_cast<const uint8_t*>(sprite), 20, m, 0x11223344u,
                                                 false, true),
              24u)
        << "tangents only come with normals";
    uint32_t color;
    std::memcpy(&color, out + 12, 4);
    EXPECT_EQ(color, 0x11223344u);
    // A normal adds 12 bytes and a tangent 16, so 24 grows to 52, which fills the buffer exactly.
    // The input has neither, so the values checked below come from the function.
    EXPECT_EQ(TransformVertexPositionsAndNormals(out, reinterpret_cast<const uint8_t*>(sprite), 20, m, 0, true, true),
              52u);
    float normal[3], tangent[4];
    std::memcpy(normal, out + 12, 12);
    std::memcpy(tangent, out + 36, 16);
    EXPECT_EQ(normal[2], -1.0f);
    EXPECT_EQ(tangent[0], 1.0f);
    EXPECT_EQ(tangent[3], -1.0f);
}

TEST(TriangleStrips, ExpansionTable) {
    struct Case {
        std::vector<uint16_t> strip;
        std::vector<uint16_t> triangles;
    };
    // Every second window of three swaps its first two indices to keep the winding: 1, 2, 3 gives
    // 2, 1, 3. Windows with a repeated index give no triangle but still count for the parity, so
    // in the third strip 2, 3, 4 starts at place 3 and comes out as 3, 2, 4.
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 1, 2, 3}, {1, 2, 3}},
        {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {{0, 1}, {}},
    };
    for (const Case& c : cases) {
        const int n = CountStripTriangles(c.strip.data(), int(c.strip.size()));
        // Stops here on a wrong count, as the buffer below is sized from the expected triangles.
        ASSERT_EQ(size_t(n) * 3, c.triangles.size());
        std::vector<uint16_t> out(c.triangles.size() + 1, 0xEEEE);
        ConvertStripToTriangles(c.strip.data(), int(c.strip.size()), out.data());
        EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.end() - 1), c.triangles);
        EXPECT_EQ(out.back(), 0xEEEE) << "nothing written past the triangles";
        DynamicArray<uint32_t> appended;
        // An element already there shows that appending keeps what the array holds.
        appended.push_back(99);
        AppendStripAsTriangles(c.strip.data(), int(c.strip.size()), appended);
        EXPECT_EQ(appended.size(), 1 + c.triangles.size());
    }
    const uint32_t quad[6] = {0, 1, 2, 2, 1, 3};
    DynamicArray<uint32_t> strip(MemoryLabel::Default);
    EXPECT_TRUE(Stripify(quad, 6, strip));
    EXPECT_EQ(strip.capacity(), strip.size());
    // Stripify may pick another starting corner, so the test counts the triangles and does not
    // compare indices.
    std::vector<uint16_t> s16(strip.begin(), strip.end());
    EXPECT_EQ(CountStripTriangles(s16.data(), int(s16.size())), 2);
    // No indices is a failure that also empties the strip left from the call before.
    EXPECT_FALSE(Stripify(quad, 0, strip));
    EXPECT_TRUE(strip.empty());
}

}  // namespace
