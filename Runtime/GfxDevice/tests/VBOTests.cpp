/*
 * Exercises vertex buffers, their per-device list and the dynamic buffer on the null device, which
 * needs no graphics hardware. The buffer tests feed one small two-stream mesh through the copying,
 * mapping and lookup calls and compare sizes, pointers and bytes. The last two tests follow
 * lifetimes: a buffer that outlives its device, and a chunk that must be released before it is
 * drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/GfxDevice/VBO.h"

namespace {

// Two streams of 3 vertices: positions (stride 12) and colours (stride 4), as mesh vertex data.
struct TwoStreamData {
    // The record points into this vector, so a copied TwoStreamData would still refer to the bytes
    // of the one it was copied from.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(64);
    VertexBufferData record;
    TwoStreamData() {
        // Each byte holds its own index, so data copied from a wrong offset shows up in the
        // comparisons.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
        record.channels[kVertexChannelPosition] = {0, 0, kChannelFormatFloat, 3};
        record.channels[kVertexChannelColor] = {1, 0, kChannelFormatColor, 1};
        record.streams[0].channelMask = kVertexChannelMaskPosition;
        record.streams[0].stride = 12;
        record.streams[1].channelMask = kVertexChannelMaskColor;
        // Positions take 3 * 12 = 36 bytes, and the next multiple of 16 is 48.
        record.streams[1].offset = 48;
        record.streams[1].stride = 4;
        record.buffer = bytes.data();
        // Ends with the last colour, 48 + 3 * 4, without padding behind it.
        record.bufferSize = 60;
        record.vertexCount = 3;
    }
};

TEST(BufferedVBO, StreamsArePaddedTo16AndCopiedByMode) {
    TwoStreamData data;
    NullVBO vbo;
    vbo.BufferAllVertexData(data.record);
    // Each stream is rounded up separately: 36 becomes 48 and 12 becomes 16, 64 together.
    EXPECT_EQ(vbo.GetVertexDataSize(), 64u);
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 80);
    EXPECT_EQ(vbo.GetStreamDataPointer(1) - vbo.GetStreamDataPointer(0), 48);
    EXPECT_EQ(0, std::memcmp(vbo.GetStreamDataPointer(1), data.bytes.data() + 48, 12));
    uint8_t* const first = vbo.GetVertexDataCopy();
    vbo.BufferAllVertexData(data.record);
    EXPECT_EQ(vbo.GetVertexDataCopy(), first) << "the same layout keeps its allocation";

    // Mode 0 streams are neither copied by the accessible form nor mappable.
    NullVBO accessible;
    // The mode is set before buffering because it decides which streams are copied; stream 0 keeps
    // mode 0, so only the colours count, 12 bytes padded to 16.
    accessible.SetVertexStreamMode(1, kStreamModeWritePersist);
    accessible.BufferAccessibleVertexData(data.record);
    EXPECT_EQ(accessible.GetVertexDataSize(), 16u);
    EXPECT_EQ(0, std::memcmp(accessible.GetStreamDataPointer(1), data.bytes.data() + 48, 12));
    VertexStreamData mapped;
    EXPECT_FALSE(accessible.MapVertexStream(mapped, 0));
    // An assertion that stops the test, since the checks below read what a successful call filled
    // in.
    ASSERT_TRUE(accessible.MapVertexStream(mapped, 1));
    EXPECT_TRUE(accessible.IsVertexStreamMapped(1));
    EXPECT_EQ(mapped.stride, 4u);
    EXPECT_EQ(mapped.vertexCount, 3u);
    EXPECT_EQ(mapped.channelMask, uint32_t(kVertexChannelMaskColor));
    accessible.UnmapVertexStream(1);
    EXPECT_FALSE(accessible.IsVertexStreamMapped(1));

    // Starts at a value no lookup here returns, so the check shows that a missing channel writes
    // 0.
    uint32_t stride = 7;
    EXPECT_EQ(vbo.GetChannelDataPointer(kVertexChannelNormal, stride), nullptr);
    EXPECT_EQ(stride, 0u);
    EXPECT_EQ(vbo.GetChannelDataPointer(kVertexChannelColor, stride), vbo.GetStreamDataPointer(1));
    EXPECT_EQ(stride, 4u);
}

TEST(VBOBase, StreamModesFlagsAndQuadIndices) {
    NullVBO vbo;
    vbo.SetVertexStreamMode(2, kStreamModeDynamic);
    EXPECT_FALSE(vbo.HasStreamWithMode(kStreamModeDynamic)) << "mode 2 on a stream without channels";
    TwoStreamData data;
    vbo.SetVertexStreamMode(1, kStreamModeDynamic);
    // The record gives stream 1 its colour channel, and from then on its mode counts.
    vbo.UpdateVertexData(data.record);
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeDynamic));
    EXPECT_FALSE(vbo.GetFlag());
    vbo.SetIndicesDynamic(true);
    EXPECT_TRUE(vbo.AreIndicesDynamic());

    const uint16_t quads[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    uint16_t out[18] = {};
    // The second argument is a size in bytes: one quad needs 6 indices of 2 bytes, so 20 bytes
    // hold one quad and the other two are left out. Corners 0 1 2 3 become the triangles 0 1 2 and
    // 0 2 3.
    uint16_t* end = FillIndexBufferForQuads(out, 20, quads, 3);
    EXPECT_EQ(end - out, 6);
    const uint16_t expected[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(0, std::memcmp(out, expected, sizeof(expected)));
    // All 36 bytes hold three quads, 18 indices.
    EXPECT_EQ(FillIndexBufferForQuads(out, sizeof(out), quads, 3) - out, 18);

    EXPECT_EQ(GetDefaultChannelByteSize(kVertexChannelTangent), 16);
    EXPECT_EQ(GetDefaultChannelFormat(kVertexChannelColor), int(kChannelFormatColor));
    EXPECT_EQ(GetDefaultChannelDimension(kVertexChannelUV), 2);
    EXPECT_EQ(GetDefaultVertexStride(kVertexChannelMaskAll), 60u);
}

TEST(VBOBase, DeviceListsItsBuffersAndForgetsThemWhenGone) {
    GfxDevice::VBOListNode* head = nullptr;
    NullVBO* kept = nullptr;
    {
        NullGfxDevice device;
        // The list is a ring through this head node, with new buffers joining at its end. The head
        // comes from the device and must not be read after this scope.
        head = device.GetVBOList();
        VBO* a = device.CreateVBO();
        VBO* b = device.CreateVBO();
        EXPECT_EQ(head->next, a);
        EXPECT_EQ(a->next, b);
        EXPECT_EQ(b->next, head);
        device.DeleteVBO(a);
        EXPECT_EQ(head->next, b);
        EXPECT_EQ(device.GetLiveVBOCount(), 1);
        kept = static_cast<NullVBO*>(b);
    }
    // The device went first: the buffer's links were cleared, so deleting it touches nothing freed.
    EXPECT_EQ(kept->next, nullptr);
    delete kept;
}

TEST(NullDynamicVBO, HandsOutOneChunkAtATime) {
    NullGfxDevice device;
    DynamicVBO& dynamic = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(kVertexChannelMaskPosition, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    EXPECT_NE(vertices, nullptr);
    // Refused because the first chunk has not been released yet.
    EXPECT_FALSE(dynamic.GetChunk(kVertexChannelMaskPosition, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    // Releasing states how much was really filled: 3 of the 4 requested vertices, hence 3 * 12 =
    // 36 bytes below.
    dynamic.ReleaseChunk(3, 3);
    ChannelAssigns channels;
    dynamic.DrawChunk(channels);
    const NullDynamicVBO& null = static_cast<const NullDynamicVBO&>(dynamic);
    EXPECT_EQ(null.GetDrawCount(), 1);
    EXPECT_EQ(null.GetLastVertexCount(), 3u);
    EXPECT_EQ(null.GetVertexBytes().size(), 36u);
    // At the default stride of 60 this is 60 * 2^30 bytes, whose low 32 bits are all zero; a
    // 32-bit product would look like an empty chunk.
    EXPECT_FALSE(dynamic.GetChunk(kVertexChannelMaskAll, 1u << 30, 0, kDrawIndexedTriangles, &vertices, &indices));
}

}  // namespace
