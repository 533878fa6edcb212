// Vertex buffers of the ES 2 device: client memory against GL buffers at the size bounds, buffer
// rotation, quad expansion, dynamic chunk sizes and the quad cut, and a lost context.

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/gles20/VBOGLES20.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"

namespace gles20test {
namespace {

// Position-only vertex data of the given byte size (12 bytes per vertex) in stream 0.
struct PositionData {
    explicit PositionData(uint32_t vertices) : bytes(vertices * 12, 0) {
        data.channels[kShaderChannelVertex].stream = 0;
        data.channels[kShaderChannelVertex].offset = 0;
        data.channels[kShaderChannelVertex].format = kChannelFormatFloat;
        data.channels[kShaderChannelVertex].dimension = 3;
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        data.streams[0].offset = 0;
        data.streams[0].stride = 12;
        data.buffer = bytes.data();
        data.bufferSize = uint32_t(bytes.size());
        data.vertexCount = vertices;
    }
    std::vector<uint8_t> bytes;
    VertexBufferData data;
};

TEST_F(DeviceES2Test, SmallDynamicDataIsDrawnFromClientMemory) {
    struct Case {
        uint32_t bytes;  // a multiple of 16 so the buffered copy has exactly this size
        bool client;
    };
    for (Case c : {Case{1024, true}, Case{1040, false}}) {
        VBO* vbo = es2->CreateVBO();
        vbo->SetVertexStreamMode(0, kStreamModeDynamic);
        PositionData data(c.bytes / 12 + (c.bytes % 12 != 0));
        data.data.vertexCount = c.bytes / 16;
        data.data.streams[0].stride = 16;
        vbo->UpdateVertexData(data.data);
        EXPECT_EQ(vbo->IsVertexDataInClientMemory(), c.client) << c.bytes;
        es2->DeleteVBO(vbo);
    }
    // A static buffer always uses a GL buffer and drops its CPU copy.
    auto* stat = static_cast<GLES2VBO*>(es2->CreateVBO());
    PositionData small(4);
    stat->UpdateVertexData(small.data);
    EXPECT_FALSE(stat->IsVertexDataInClientMemory());
    EXPECT_EQ(stat->GetVertexDataCopy(), nullptr);
    es2->DeleteVBO(stat);
}

TEST_F(DeviceES2Test, DynamicIndicesUpToFiveHundredTwelveStayInClientMemory) {
    for (uint32_t count : {512u, 513u}) {
        VBO* vbo = es2->CreateVBO();
        vbo->SetIndicesDynamic(true);
        std::vector<uint16_t> indices(count, 0);
        IndexBufferData data;
        data.indices = indices.data();
        data.count = count;
        vbo->UpdateIndexData(data);
        EXPECT_EQ(vbo->IsIndexDataInClientMemory(), count == 512u) << count;
        es2->DeleteVBO(vbo);
    }
}

TEST_F(DeviceES2Test, MappingADynamicBufferRotatesThroughThree) {
    auto* vbo = static_cast<GLES2VBO*>(es2->CreateVBO());
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    PositionData data(200);
    vbo->UpdateVertexData(data.data);
    ASSERT_NE(vbo->GetVertexBufferName(2), 0u);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        VertexStreamData out;
        ASSERT_TRUE(vbo->MapVertexStream(out, 0));
        order.push_back(vbo->GetCurrentBufferIndex());
        vbo->UnmapVertexStream(0);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
    // The dynamic stream goes away: the two extra buffers are deleted.
    vbo->SetVertexStreamMode(0, kStreamModeNoAccess);
    vbo->UpdateVertexData(data.data);
    EXPECT_EQ(vbo->GetVertexBufferName(1), 0u);
    EXPECT_EQ(vbo->GetVertexBufferName(2), 0u);
    es2->DeleteVBO(vbo);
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
    GLCallCounter counter;
    vbo->DrawVBO(channels, 0, 7, kPrimitiveQuads, 0, 8);
    EXPECT_EQ(GLCallCounter::drawElementsCount, 6);
    es2->DeleteVBO(vbo);
}

TEST_F(DeviceES2Test, ChunkSizesRoundToWholeKilobytes) {
    auto& dynamic = static_cast<DynamicGLES2VBO&>(es2->GetDynamicVBO());
    void* vertices = nullptr;
    void* indices = nullptr;
    uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    ASSERT_TRUE(dynamic.GetChunk(mask, 700, 0, kDrawTriangleStrip, &vertices, &indices));
    EXPECT_EQ(dynamic.GetClientVertexCapacity(), 11264u);
    EXPECT_EQ(indices, nullptr) << "strips ask for no index area";
    dynamic.ReleaseChunk(0, 0);
    EXPECT_EQ(dynamic.GetChunkChannelMask(), 0u) << "an empty chunk draws nothing";
    ASSERT_TRUE(dynamic.GetChunk(mask, 10, 0, kDrawTriangleStrip, &vertices, &indices));
    EXPECT_EQ(dynamic.GetClientVertexCapacity(), 11264u) << "a smaller chunk keeps the array";
    dynamic.ReleaseChunk(0, 0);
}

TEST_F(DeviceES2Test, ALostContextsBuffersReportLostUntilSuppliedAgain) {
    auto* stat = static_cast<GLES2VBO*>(es2->CreateVBO());
    PositionData data(100);
    stat->UpdateVertexData(data.data);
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
    EXPECT_TRUE(small->IsVertexBufferLost());
    // Recreate has no CPU copy to upload from: the buffers stay lost so their owners upload again.
    small->Recreate();
    EXPECT_TRUE(small->IsVertexBufferLost());
    stat->Recreate();
    EXPECT_TRUE(stat->IsVertexBufferLost());
    EXPECT_FALSE(stat->IsIndexBufferLost()) << "indices are re-specified from the owner's array";
    stat->UpdateVertexData(data.data);
    EXPECT_FALSE(stat->IsVertexBufferLost());
    es2->DeleteVBO(stat);
    es2->DeleteVBO(small);
}

}  // namespace
}  // namespace gles20test
