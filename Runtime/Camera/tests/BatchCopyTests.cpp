/*
 * Checks the copy helpers that merge meshes and sprites into one batch, then the property hash and
 * cached bounds of the base renderer. The copy tests write small hand-made inputs into local
 * buffers and compare the results with exact values, so they need no device. The renderer tests go
 * through a minimal subclass that supplies the overrides and counts transform updates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

namespace {

TEST(BatchCopy, StripsAreStitchedWithDegenerateJoinsAndPadded) {
    std::vector<uint16_t> buffer(16, 0xEEEE);
    uint32_t count = 0;
    const uint16_t first[3] = {0, 1, 2};
    const uint16_t second[3] = {3, 4, 5};
    CopyStripIndicesStitched(buffer.data(), count, first, 3, true);
    // The count is both input and output: this call appends at position 4, where the first one
    // stopped. The join repeats the last index written, 2, and the first new one, 3, so the second
    // strip starts at position 6. An even start keeps its triangle winding.
    CopyStripIndicesStitched(buffer.data(), count, second, 3, true);
    // 3 + 1 padding + 2 join + 3 + 1 padding.
    buffer.resize(count);
    EXPECT_EQ(buffer, (std::vector<uint16_t>{0, 1, 2, 2, 2, 3, 3, 4, 5, 5}));
    // Triangle lists are appended as they are.
    std::vector<uint16_t> list(8);
    count = 0;
    CopyStripIndicesStitched(list.data(), count, first, 3, false);
    CopyStripIndicesStitched(list.data(), count, second, 3, false);
    // Separate triangles need neither join nor padding, so 3 + 3 indices stay 6 and the second
    // list starts at slot 3.
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(list[3], 3);
}

TEST(BatchCopy, RebasedIndicesTable) {
    const uint16_t source[5] = {10, 11, 12, 13, 14};
    struct Case {
        uint32_t sourceFirst, base;
        bool strip, notEmpty;
        std::vector<uint16_t> expected;
    } cases[] = {
        {10, 10, false, false, {10, 11, 12, 13, 14}},            // same base: unchanged
        {10, 0, false, true, {0, 1, 2, 3, 4}},                   // rebased to 0
        {10, 100, true, false, {100, 101, 102, 103, 104, 104}},  // odd strip padded
        {10, 0, true, true, {7, 0, 0, 1, 2, 3, 4, 4}},           // joined to the previous index 7
        {0, 65530, false, false, {65540 - 65536, 65541 - 65536, 65542 - 65536, 65543 - 65536, 65544 - 65536}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> out(12, 0);
        // The output starts one slot in, so a strip join can read the index before it. In the
        // fourth case that gives 7, 0 as the join, then the five indices and one pad, 8 in all.
        out[0] = 7;
        const uint32_t written =
            CopyIndicesRebased(out.data() + 1, source, 5, c.sourceFirst, c.base, c.strip, c.notEmpty);
        std::vector<uint16_t> got(out.begin() + 1, out.begin() + 1 + written);
        EXPECT_EQ(got, c.expected) << c.sourceFirst << " -> " << c.base;
    }
}

TEST(BatchCopy, VerticesAreTransformedFromTheirStreams) {
    // Two vertices, position and colour interleaved in stream 0 (16 bytes each).
    struct V {
        float x, y, z;
        uint32_t color;
    } vertices[3] = {{1, 2, 3, 0x11223344u}, {4, 5, 6, 0x55667788u}, {7, 8, 9, 0x99AABBCCu}};
    VertexBufferData data;
    data.buffer = reinterpret_cast<uint8_t*>(vertices);
    data.vertexCount = 3;
    data.channels[0].stream = 0;
    data.channels[0].offset = 0;
    data.channels[0].format = 0;
    data.channels[0].dimension = 3;
    data.channels[2].stream = 0;
    data.channels[2].offset = 12;
    data.channels[2].format = 2;
    data.channels[2].dimension = 1;
    // Mask 0x5 has bits 0 and 2 set, matching the two channels filled in above.
    data.streams[0].channelMask = 0x5;
    data.streams[0].stride = 16;
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10, 0, 0));
    uint8_t out[32];
    // Starting at vertex 1 skips the first source vertex. Each output vertex takes 12 bytes of
    // position and 4 of colour, so two fill the buffer exactly.
    EXPECT_EQ(TransformVerticesForBatch(out, data, 1, 2, 0x5, m), 2u);
    float p[3];
    uint32_t color;
    std::memcpy(p, out, 12);
    std::memcpy(&color, out + 12, 4);
    // The translation adds 10 to x only: 4 becomes 14, while z stays 6 and the colour is copied
    // unchanged.
    EXPECT_EQ(p[0], 14.0f);
    EXPECT_EQ(p[2], 6.0f);
    EXPECT_EQ(color, 0x55667788u);
    std::memcpy(p, out + 16, 12);
    EXPECT_EQ(p[0], 17.0f);
}

TEST(BatchCopy, SpriteIndicesGetTheBaseVertex) {
    float sprite[2][5] = {{0, 0, 0, 0, 0}, {1, 1, 0, 1, 1}};
    const uint16_t indices[3] = {0, 1, 0};
    uint8_t vertices[2 * 24];
    uint16_t out[3];
    Matrix4x4f m;
    CopySpriteVerticesAndIndices(vertices, out, 0x1, m, reinterpret_cast<const uint8_t*>(sprite), 2, indices, 3,
                                 0xFFFFFFFFu, 40);
    // Each index is offset by the base vertex 40, so 0, 1, 0 becomes 40, 41, 40.
    EXPECT_EQ(out[0], 40);
    EXPECT_EQ(out[1], 41);
    EXPECT_EQ(out[2], 40);
}

class HashRenderer : public BaseRenderer {
  public:
    HashRenderer() : BaseRenderer(kRendererIntermediate) {}
    void Render(int, const ChannelAssigns&) override {}
    // Only counts the call, which lets a test see how often the base class asks for an update.
    void UpdateTransformInfo() override { ++updates; }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Morva::Material> GetMaterial(int) const override { return PPtr<Morva::Material>(); }
    void SetBlock(MaterialPropertyBlock* block) {
        m_CustomProperties = block;
        ComputePropertyBlockHash();
    }
    int updates = 0;
};

TEST(BaseRendererCore, PropertyBlockHashesFollowTheValues) {
    HashRenderer a, b;
    EXPECT_EQ(a.GetPropertyBlockHash(), 0u);
    MaterialPropertyBlock blockA, blockB;
    blockA.AddPropertyFloat(1, 0.5f);
    blockA.AddPropertyFloat(2, 2.0f);
    blockB.AddPropertyFloat(1, 0.5f);
    blockB.AddPropertyFloat(2, 2.0f);
    a.SetBlock(&blockA);
    b.SetBlock(&blockB);
    EXPECT_NE(a.GetPropertyBlockHash(), 0u);
    EXPECT_EQ(a.GetPropertyBlockHash(), b.GetPropertyBlockHash());
    blockB.ReplacePropertyFloat(2, 3.0f);
    // Changing a block does not refresh the hash held by the renderer, so it has to be computed
    // again after the edit.
    b.ComputePropertyBlockHash();
    EXPECT_NE(a.GetPropertyBlockHash(), b.GetPropertyBlockHash());
    a.SetBlock(nullptr);
    EXPECT_EQ(a.GetPropertyBlockHash(), 0u);
}

TEST(BaseRendererCore, WorldBoundsOfAFreshRendererRunTheUpdateOnce) {
    HashRenderer r;
    EXPECT_TRUE(r.IsTransformDirty());
    r.GetWorldAABB();
    // The first call clears the dirty state, so this one uses the cached bounds and the counter
    // stays at 1.
    r.GetWorldAABB();
    EXPECT_EQ(r.updates, 1);
    EXPECT_FALSE(r.IsBoundsDirty());
    EXPECT_EQ(r.GetLightmapIndexInt(), -1);
    EXPECT_EQ(r.GetLightmapTilingOffset().x, 1.0f);
}

}  // namespace
