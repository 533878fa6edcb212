// Vertex buffers of the ES 2 device: client memory against GL buffers at the size bounds, buffer
// rotation, quad expansion, dynamic chunk sizes and the quad cut, and a lost context.

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles20/VBOGLES20.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"

namespace gles20test {
namespace {

// Position-only vertex data of the given byte size (12 bytes per vertex) in stream 0.
struct PositionData {
    // Each vertex is three floats, 12 bytes, all zero.
    explicit PositionData(uint32_t vertices) : bytes(vertices * 12, 0) {
        data.channels[kShaderChannelVertex].stream = 0;
        data.channels[kShaderChannelVertex].offset = 0;
        data.channels[kShaderChannelVertex].format = kChannelFormatFloat;
        data.channels[kShaderChannelVertex].dimension = 3;
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        data.streams[0].offset = 0;
        data.streams[0].stride = 12;
        // The description points into this object's own vector, so the object has to outlive each
        // use of data, and a copy would still point at the original's bytes.
        data.buffer = bytes.data();
        data.bufferSize = uint32_t(bytes.size());
        data.vertexCount = vertices;
    }
    std::vector<uint8_t> bytes;
    VertexBufferData data;
};

// Behind the threaded client the render thread draws what the main thread wrote long before: even
// small dynamic data then goes through GL buffers.
struct ThreadingModeScope {
    explicit ThreadingModeScope(int mode) { SetGfxThreadingMode(mode); }
    // Leaving the scope sets direct mode rather than the mode found on entry, so these scopes are
    // not meant to be nested.
    ~ThreadingModeScope() { SetGfxThreadingMode(kGfxThreadingModeDirect); }
};

TEST_F(DeviceES2Test, SmallDynamicDataIsDrawnFromClientMemory) {
    struct Case {
        uint32_t bytes;  // a multiple of 16 so the buffered copy has exactly this size
        int threading;
        bool client;
    };
    // 1024 bytes is the largest size kept in client memory, and 1040, the next multiple of 16,
    // already goes to a GL buffer. Threaded mode sends even 1024 bytes to a buffer, while the
    // non-threaded mode behaves like direct.
    for (Case c : {Case{1024, kGfxThreadingModeDirect, true}, Case{1040, kGfxThreadingModeDirect, false},
                   Case{1024, kGfxThreadingModeThreaded, false}, Case{1024, kGfxThreadingModeNonThreaded, true}}) {
        // The mode holds until the end of the loop body, so the buffer is created, filled and
        // deleted under the same mode.
        ThreadingModeScope threading(c.threading);
        VBO* vbo = es2->CreateVBO();
        vbo->SetVertexStreamMode(0, kStreamModeDynamic);
        // The vertex count is rounded up so the memory covers the size under test: 1024 / 12
        // leaves a remainder, so 86 vertices give 1032 bytes.
        PositionData data(c.bytes / 12 + (c.bytes % 12 != 0));
        // The same memory is now described with a 16-byte stride: 64 vertices make exactly 1024
        // bytes and 65 make 1040.
        data.data.vertexCount = c.bytes / 16;
        data.data.streams[0].stride = 16;
        vbo->UpdateVertexData(data.data);
        EXPECT_EQ(vbo->IsVertexDataInClientMemory(), c.client) << c.bytes << " threading " << c.threading;
        es2->DeleteVBO(vbo);
    }
    // A static buffer always uses a GL buffer and drops its CPU copy.
    auto* stat = static_cast<GLES2VBO*>(es2->CreateVBO());
    // Four vertices are 48 bytes, far below the client-memory bound, so the GL buffer can only
    // come from the stream being static.
    PositionData small(4);
    stat->UpdateVertexData(small.data);
    EXPECT_FALSE(stat->IsVertexDataInClientMemory());
    EXPECT_EQ(stat->GetVertexDataCopy(), nullptr);
    es2->DeleteVBO(stat);
}

TEST_F(DeviceES2Test, DynamicIndicesUpToFiveHundredTwelveStayInClientMemory) {
    struct Case {
        uint32_t count;
        int threading;
        bool client;
    };
    // The bound is on the index count: 512 stays in client memory and 513 does not. Threaded mode
    // again overrides the small size.
    for (Case c : {Case{512, kGfxThreadingModeDirect, true}, Case{513, kGfxThreadingModeDirect, false},
                   Case{512, kGfxThreadingModeThreaded, false}}) {
        ThreadingModeScope threading(c.threading);
        const uint32_t count = c.count;
        VBO* vbo = es2->CreateVBO();
        vbo->SetIndicesDynamic(true);
        std::vector<uint16_t> indices(count, 0);
        IndexBufferData data;
        data.indices = indices.data();
        data.count = count;
        vbo->UpdateIndexData(data);
        EXPECT_EQ(vbo->IsIndexDataInClientMemory(), c.client) << count << " threading " << c.threading;
        es2->DeleteVBO(vbo);
    }
}

TEST_F(DeviceES2Test, MappingADynamicBufferRotatesThroughThree) {
    auto* vbo = static_cast<GLES2VBO*>(es2->CreateVBO());
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    // 200 vertices are 2400 bytes, above the client-memory bound, so GL buffers exist and have
    // names to check.
    PositionData data(200);
    vbo->UpdateVertexData(data.data);
    // All three buffers are made by the first upload, before any mapping.
    ASSERT_NE(vbo->GetVertexBufferName(2), 0u);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        VertexStreamData out;
        ASSERT_TRUE(vbo->MapVertexStream(out, 0));
        order.push_back(vbo->GetCurrentBufferIndex());
        vbo->UnmapVertexStream(0);
    }
    // The upload leaves buffer 0 current and each mapping moves on before handing out memory,
    // giving 1, 2 and then 0 again. A write therefore goes to a different buffer from the one used
    // last, which GL may still be reading.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
    // The dynamic stream goes away: the two extra buffers are deleted.
    vbo->SetVertexStreamMode(0, kStreamModeNoAccess);
    // The extra buffers are checked after this upload, the point by which the new stream mode must
    // have taken effect.
    vbo->UpdateVertexData(data.data);
    EXPECT_EQ(vbo->GetVertexBufferName(1), 0u);
    EXPECT_EQ(vbo->GetVertexBufferName(2), 0u);
    es2->DeleteVBO(vbo);
}

// Stream 1 (four 4-byte colours) sits after stream 0's 48 bytes: a range mapping hands out the range's
// own first byte, so what is written lands at byte 48 and stream 0 keeps its bytes.
TEST_F(DeviceES2Test, MappingAStreamAtAnOffsetWritesItsOwnRange) {
    // Both the capability and the function pointer are needed, because the test also calls
    // mapBufferRange directly to read the result.
    if (!GetGLES2DeviceCaps().hasMapBufferRange || gGlesExtensions->mapBufferRange == nullptr)
        GTEST_SKIP() << "no buffer range mapping on this context";
    auto* vbo = static_cast<GLES2VBO*>(es2->CreateVBO());
    std::vector<uint8_t> bytes(64);
    // The bytes run from 1 to 64, all distinct and all below 0xA0, so old and newly written data
    // cannot be confused.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i + 1);
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {1, 0, kChannelFormatColor, 4};
    data.streams[0].channelMask = 1u << kShaderChannelVertex;
    data.streams[0].stride = 12;
    data.streams[1].channelMask = 1u << kShaderChannelColor;
    data.streams[1].offset = 48;
    data.streams[1].stride = 4;
    data.buffer = bytes.data();
    data.bufferSize = uint32_t(bytes.size());
    data.vertexCount = 4;
    vbo->UpdateVertexData(data);
    ASSERT_TRUE(vbo->UsesVertexBuffer());

    VertexStreamData out;
    ASSERT_TRUE(vbo->MapVertexStream(out, 1));
    EXPECT_EQ(out.stride, 4u);
    EXPECT_EQ(out.vertexCount, 4u);
    // Four vertices with a stride of 4 give 16 writable bytes, and writing more would run past the
    // mapped range.
    for (int i = 0; i < 16; ++i) out.buffer[i] = uint8_t(0xA0 + i);
    // The stream has to be unmapped before the read below, since GL does not allow a buffer to be
    // mapped twice at once.
    vbo->UnmapVertexStream(1);

    // The name is looked up through the current index, because mapping can move a buffer object on
    // to another of its GL buffers.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, vbo->GetVertexBufferName(vbo->GetCurrentBufferIndex()));
    const uint8_t* stored =
        static_cast<const uint8_t*>(gGlesExtensions->mapBufferRange(GL_ARRAY_BUFFER, 0, 64, GL_MAP_READ_BIT_EXT));
    ASSERT_NE(stored, nullptr);
    // Bytes 0..47 must be the original ones and 48..63 the new 0xA0..0xAF. Had the mapping started
    // at the buffer's beginning, the new values would sit at byte 0.
    std::vector<uint8_t> expected(bytes.begin(), bytes.begin() + 48);
    for (int i = 0; i < 16; ++i) expected.push_back(uint8_t(0xA0 + i));
    EXPECT_EQ(std::vector<uint8_t>(stored, stored + 64), expected);
    gGlesExtensions->unmapBuffer(GL_ARRAY_BUFFER);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    es2->DeleteVBO(vbo);
}

// Every whole-buffer upload is counted with its bytes (a dynamic buffer uploads its three rotating
// buffers; client-memory data uploads nothing); indexed and chunk draws add their time.
TEST_F(DeviceES2Test, UploadsAreCountedWithTheirBytesAndDrawsAreTimed) {
    es2->ResetFrameStats();
    // This is a reference to the live counters, so each check below sees the totals up to that
    // point.
    const GfxDeviceStats& stats = es2->GetFrameStats();
    VBO* still = es2->CreateVBO();
    PositionData four(4);
    still->UpdateVertexData(four.data);
    VBO* dynamic = es2->CreateVBO();
    dynamic->SetVertexStreamMode(0, kStreamModeDynamic);
    PositionData hundred(100);
    dynamic->UpdateVertexData(hundred.data);
    VBO* small = es2->CreateVBO();
    small->SetVertexStreamMode(0, kStreamModeDynamic);
    small->UpdateVertexData(four.data);
    // The static buffer adds one upload of 48 bytes and the dynamic one three of 1200, which makes
    // 4 uploads and 3648 bytes. The small dynamic one stays in client memory and adds none.
    EXPECT_EQ(stats.vertexUploads, 1 + 3);
    EXPECT_EQ(stats.vertexUploadBytes, 48 + 3 * 1200);

    std::vector<uint16_t> indices(600, 0);
    IndexBufferData index;
    index.indices = indices.data();
    index.count = 600;
    still->UpdateIndexData(index);
    small->SetIndicesDynamic(true);
    index.count = 6;
    small->UpdateIndexData(index);
    // Only the static buffer's 600 indices are uploaded, at 2 bytes each. The six dynamic ones are
    // under the 512 bound and stay in client memory.
    EXPECT_EQ(stats.indexUploads, 1);
    EXPECT_EQ(stats.indexUploadBytes, 1200);

    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    still->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    // The time is copied out because stats keeps changing, and the chunk draw is compared with
    // this earlier value.
    const int64_t afterIndexed = stats.drawTime;
    EXPECT_GT(afterIndexed, 0);
    DynamicVBO& chunk = es2->GetDynamicVBO();
    void* vertices = nullptr;
    ASSERT_TRUE(chunk.GetChunk(1u << kShaderChannelVertex, 4, 0, kDrawTriangleStrip, &vertices, nullptr));
    // Four position-only vertices fill 48 bytes. They are written between GetChunk and
    // ReleaseChunk, and the draw comes only after the release has given the count used.
    std::memset(vertices, 0, 48);
    chunk.ReleaseChunk(4, 0);
    chunk.DrawChunk(channels);
    EXPECT_GT(stats.drawTime, afterIndexed);
    EXPECT_EQ(stats.draw.calls, 2);
    for (VBO* vbo : {still, dynamic, small}) es2->DeleteVBO(vbo);
}

TEST_F(DeviceES2Test, QuadsWithSevenIndicesDrawOneQuad) {
    VBO* vbo = es2->CreateVBO();
    PositionData data(8);
    vbo->UpdateVertexData(data.data);
    std::vector<uint16_t> indices = {0, 1, 2, 3, 4, 5, 6};
    IndexBufferData index;
    index.indices = indices.data();
    index.count = 7;
    vbo->UpdateIndexData(index);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    // The counter starts after the uploads, so it sees only the draw.
    GLCallCounter counter;
    vbo->DrawVBO(channels, 0, 7, kPrimitiveQuads, 0, 8);
    // Seven indices hold one whole quad and the three left over are dropped. ES 2 has no quad
    // primitive, so the quad becomes two triangles with 6 indices.
    EXPECT_EQ(GLCallCounter::drawElementsCount, 6);
    es2->DeleteVBO(vbo);
}

TEST_F(DeviceES2Test, ChunkSizesRoundToWholeKilobytes) {
    auto& dynamic = static_cast<DynamicGLES2VBO&>(es2->GetDynamicVBO());
    void* vertices = nullptr;
    void* indices = nullptr;
    uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    ASSERT_TRUE(dynamic.GetChunk(mask, 700, 0, kDrawTriangleStrip, &vertices, &indices));
    // A position of 12 bytes and a colour of 4 make 16 per vertex. 700 vertices need 11200 bytes,
    // which rounds up to 11 x 1024 = 11264.
    EXPECT_EQ(dynamic.GetClientVertexCapacity(), 11264u);
    EXPECT_EQ(indices, nullptr) << "strips ask for no index area";
    dynamic.ReleaseChunk(0, 0);
    EXPECT_EQ(dynamic.GetChunkChannelMask(), 0u) << "an empty chunk draws nothing";
    // Ten vertices need only 160 bytes, so an array sized anew for each chunk would show a smaller
    // capacity here.
    ASSERT_TRUE(dynamic.GetChunk(mask, 10, 0, kDrawTriangleStrip, &vertices, &indices));
    EXPECT_EQ(dynamic.GetClientVertexCapacity(), 11264u) << "a smaller chunk keeps the array";
    dynamic.ReleaseChunk(0, 0);
}

TEST_F(DeviceES2Test, ALostContextsBuffersReportLostUntilSuppliedAgain) {
    auto* stat = static_cast<GLES2VBO*>(es2->CreateVBO());
    PositionData data(100);
    stat->UpdateVertexData(data.data);
    // This array has to stay alive until after Recreate, which takes the indices from it again.
    std::vector<uint16_t> indices(600, 0);
    IndexBufferData index;
    index.indices = indices.data();
    index.count = 600;
    stat->UpdateIndexData(index);
    EXPECT_FALSE(stat->IsVertexBufferLost());

    auto* small = static_cast<GLES2VBO*>(es2->CreateVBO());
    small->SetVertexStreamMode(0, kStreamModeDynamic);
    PositionData tiny(4);
    small->UpdateVertexData(tiny.data);
    ASSERT_FALSE(small->UsesVertexBuffer());

    es2->ReloadResources();
    EXPECT_TRUE(stat->IsVertexBufferLost());
    // This buffer held its data in client memory and had no GL buffer to lose, yet it reports lost
    // as well.
    EXPECT_TRUE(small->IsVertexBufferLost());
    // Recreate has no CPU copy to upload from: the buffers stay lost so their owners upload again.
    small->Recreate();
    EXPECT_TRUE(small->IsVertexBufferLost());
    stat->Recreate();
    EXPECT_TRUE(stat->IsVertexBufferLost());
    EXPECT_FALSE(stat->IsIndexBufferLost()) << "indices are re-specified from the owner's array";
    // A fresh upload from the owner is what clears the lost state of the vertex data.
    stat->UpdateVertexData(data.data);
    EXPECT_FALSE(stat->IsVertexBufferLost());
    es2->DeleteVBO(stat);
    es2->DeleteVBO(small);
}

}  // namespace
}  // namespace gles20test
