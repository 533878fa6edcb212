// What the ES 3 device draws through its draw preparation and immediate mode, read back from the
// main display: fixed-function colours and fog, the batch flushes, client memory against pooled
// buffers, the quad index buffer, and a GLSL ES 3 program whose matrix lives in a uniform block.
// The batching, skinning, shape and statistics operations every device inherits, on this device. The driver's warm-up
// draws handed to a thread of their own.

#include <cstring>
#include <optional>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/gles/UniformBufferSet.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/GfxDevice/threaded/tests/SkinTestFixture.h"
#include "Runtime/Meshes/SkinMeshInfo.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Textures/TextureFormat.h"
#include "platform/ios/MainGLContext.h"

namespace gles30test {
namespace {

const float kDrawBlack[4] = {0, 0, 0, 1};

class DrawES3Test : public DeviceES3Test {
  protected:
    void SetUp() override {
        DeviceES3Test::SetUp();
        GfxBlendState blend;
        es3->SetBlendState(es3->CreateBlendState(blend), 0.0f);
        GfxDepthState depth;
        depth.depthFunc = 8;  // always
        depth.depthWrite = false;
        es3->SetDepthState(es3->CreateDepthState(depth));
        GfxRasterState raster;
        raster.cullMode = 0;
        es3->SetRasterState(es3->CreateRasterState(raster));
        float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // x, y in 0..64 -> -1..1; z passes through.
        float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        es3->SetProjectionMatrix(ortho);
        es3->SetViewMatrix(identity);
        es3->SetWorldMatrix(identity);
        es3->SetFFLighting(false, false, 0);
        es3->Clear(3, kDrawBlack, 1.0f, 0);
        es3->ResetFrameStats();
    }
    void Rect(float x0, float y0, float x1, float y1) {
        es3->ImmediateBegin(0);
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
        for (const auto& c : corners) es3->ImmediateVertex(c[0], c[1], 0);
        es3->ImmediateEnd();
    }
};

TEST_F(DrawES3Test, ImmediateColoursDrawThroughOneFixedFunctionProgram) {
    size_t before = GetFixedFunctionProgramCountGLES30();
    es3->ImmediateColor(0, 0, 1, 1);
    Rect(8, 8, 24, 24);
    std::vector<uint8_t> inside = Pixel(16, 16);
    EXPECT_EQ(inside[2], 255);
    EXPECT_EQ(inside[0], 0);
    EXPECT_EQ(Pixel(30, 30)[2], 0);
    es3->ImmediateColor(0, 1, 0, 1);
    Rect(32, 32, 40, 40);
    EXPECT_EQ(Pixel(36, 36)[1], 255);
    EXPECT_LE(GetFixedFunctionProgramCountGLES30(), before + 1) << "one key, one program";
    EXPECT_EQ(es3->GetFrameStats().draw.calls, 2);
    EXPECT_EQ(es3->GetFrameStats().draw.tris, 4);
    EXPECT_EQ(es3->GetFrameStats().draw.verts, 12);

    // Clamped and truncated bytes, red lowest.
    es3->ImmediateColor(2, -1, 0.5f, 1);
    const uint8_t* c = es3->GetState().immediate.current.color;
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[1], 0);
    EXPECT_EQ(c[2], 127);
    EXPECT_EQ(c[3], 255);
}

TEST_F(DrawES3Test, SmallBatchesComeFromClientMemoryLargerOnesFromThePool) {
    es3->ImmediateColor(1, 0, 0, 1);
    {
        GLCallLog log;
        es3->ImmediateBegin(0);
        es3->ImmediateVertex(0, 0, 0);
        es3->ImmediateVertex(16, 0, 0);
        es3->ImmediateVertex(0, 16, 0);
        es3->ImmediateEnd();
        EXPECT_EQ(log.Count("glBufferData data 34962"), 0u) << "1236 bytes: client memory";
    }
    EXPECT_GT(CountRed(), 100);
    es3->Clear(3, kDrawBlack, 1.0f, 0);
    {
        GLCallLog log;
        es3->ImmediateBegin(1);
        es3->ImmediateVertex(0, 0, 0);
        es3->ImmediateVertex(32, 0, 0);
        es3->ImmediateVertex(0, 32, 0);
        es3->ImmediateVertex(32, 32, 0);
        es3->ImmediateVertex(64, 64, 0);
        es3->ImmediateEnd();
        EXPECT_EQ(log.Count("glBufferData data 34962 2060"), 1u) << "2060 bytes: a pooled buffer\n" << log.All();
    }
    EXPECT_GE(CountRed(), 32 * 32);
    EXPECT_EQ(es3->GetFrameStats().draw.tris, 1 + 3);
    EXPECT_GE(GetDataBufferPool().GetPendingCount(), 1u) << "the vertex buffer went back, held while in flight";
}

TEST_F(DrawES3Test, QuadBatchesFlushAt2044AndCoverTheirPixels) {
    es3->ImmediateColor(1, 0, 0, 1);
    es3->ImmediateBegin(2);
    for (int q = 0; q < 1024; ++q) {
        float x = float(q % 64), y = float(q / 64);
        es3->ImmediateVertex(x, y, 0);
        es3->ImmediateVertex(x + 1, y, 0);
        es3->ImmediateVertex(x + 1, y + 1, 0);
        es3->ImmediateVertex(x, y + 1, 0);
        if (q == 510) {
            EXPECT_EQ(es3->GetFrameStats().draw.calls, 0) << "2044 vertices collected, none drawn";
        }
        if (q == 511) {
            EXPECT_EQ(es3->GetFrameStats().draw.tris, 1022) << "511 quads drawn";
        }
    }
    es3->ImmediateEnd();
    EXPECT_EQ(CountRed(), 1024);
    EXPECT_EQ(es3->GetFrameStats().draw.calls, 3);
    EXPECT_NE(es3->GetState().immediate.quadIndexBuffer, nullptr);
    // Invalidation returns the index buffer; the next quad draw builds it again.
    es3->InvalidateState();
    EXPECT_EQ(es3->GetState().immediate.quadIndexBuffer, nullptr);
}

TEST_F(DrawES3Test, TriangleBatchesFlushAtWholeTriangles) {
    es3->ImmediateColor(1, 0, 0, 1);
    es3->ImmediateBegin(0);
    for (int v = 0; v < 2046; ++v) es3->ImmediateVertex(float(v % 3), 0, 0);
    EXPECT_EQ(es3->GetFrameStats().draw.calls, 0);
    es3->ImmediateVertex(0, 0, 0);
    EXPECT_EQ(es3->GetFrameStats().draw.calls, 1);
    EXPECT_EQ(es3->GetFrameStats().draw.verts, 2046);
    EXPECT_EQ(es3->GetState().immediate.vertices.size(), 1u);
    es3->ImmediateBegin(0);
}

TEST_F(DrawES3Test, ImmediateEdgeCases) {
    {
        GLCallLog log;
        es3->ImmediateBegin(0);
        es3->ImmediateEnd();
        EXPECT_TRUE(log.calls.empty()) << "an empty batch issues no GL call: " << log.All();
    }
    testsupport::GlesCapturedOutput output;
    es3->ImmediateTexCoord(8, 1, 2, 3);
    EXPECT_EQ(output.Count("Invalid unit for texcoord"), 1u);
    EXPECT_EQ(es3->GetState().immediate.current.texCoord[8][0], 0.0f);
    es3->ImmediateTexCoordAll(4, 5, 6);
    int units = std::min(GetGraphicsCaps().maxTexImageUnits, 32);
    EXPECT_EQ(es3->GetState().immediate.current.texCoord[units - 1][1], 5.0f);
    if (units < 32) {
        EXPECT_EQ(es3->GetState().immediate.current.texCoord[units][1], 0.0f);
    }
    // A mode outside 0-3 collects but draws and counts nothing.
    es3->ImmediateBegin(7);
    es3->ImmediateVertex(0, 0, 0);
    es3->ImmediateEnd();
    EXPECT_EQ(es3->GetFrameStats().draw.calls, 0);
}

TEST_F(DrawES3Test, FogParametersAndLinearFogAtAKnownDepth) {
    const float* params = es3->GetBuiltinParamValues().GetVectorParam(117);
    GfxFogParams fog;
    fog.fogMode = 2;  // exponential
    fog.density = 0.5f;
    es3->EnableFog(fog);
    es3->ImmediateColor(1, 0, 0, 1);
    Rect(0, 0, 4, 4);
    EXPECT_FLOAT_EQ(params[0], 0.5f * 1.2011224f);
    EXPECT_FLOAT_EQ(params[1], 0.5f * 1.442695f);
    EXPECT_EQ(params[2], 0.0f);
    EXPECT_EQ(params[3], 0.0f);
    // A linear range below 0.0001 gives no slope.
    fog.fogMode = 1;
    fog.start = 1.0f;
    fog.end = 1.00005f;
    es3->EnableFog(fog);
    Rect(0, 0, 4, 4);
    EXPECT_EQ(params[2], 0.0f);
    EXPECT_EQ(params[3], 0.0f);

    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    es3->SetProjectionMatrix(identity);
    es3->Clear(3, kDrawBlack, 1.0f, 0);
    fog.start = 0.0f;
    fog.end = 1.0f;
    fog.color[2] = fog.color[3] = 1.0f;
    es3->EnableFog(fog);
    es3->ImmediateBegin(0);
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) es3->ImmediateVertex(c[0], c[1], 0.5f);
    es3->ImmediateEnd();
    std::vector<uint8_t> p = Pixel(32, 32);
    EXPECT_NEAR(p[0] + p[2], 255, 2) << "half way from start to end: half fog colour";
    EXPECT_NEAR(p[0], 128, 3);
    EXPECT_EQ(params[2], -1.0f);
    EXPECT_EQ(params[3], 1.0f);
    es3->DisableFog();
}

TEST_F(DrawES3Test, ShininessIsKeptOnTheZeroTo128Scale) {
    const float one[4] = {1, 1, 1, 1};
    es3->SetMaterial(one, one, one, one, 2.0f);
    EXPECT_EQ(es3->GetState().materialShininess, 128.0f);
    es3->SetMaterial(one, one, one, one, 0.25f);
    EXPECT_EQ(es3->GetState().materialShininess, 32.0f);
}

const char* const kDrawES3BlockProgram =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 _glesVertex;\n"
    "layout(std140) uniform DrawBlock { mat4 padding; mat4 glstate_matrix_mvp; };\n"
    "uniform vec4 _Color;\n"
    "out vec4 v;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex + padding[0] * 0.0; v = _Color; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "in lowp vec4 v;\n"
    "out lowp vec4 color;\n"
    "void main() { color = v; }\n"
    "#endif\n";

TEST_F(DrawES3Test, AMatrixInAUniformBlockIsWrittenAtItsOffsetAndLeftCleanWhenRepeated) {
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(kDrawES3BlockProgram, output);
    ASSERT_TRUE(program.IsSupported());
    ASSERT_NE(output.parameters, nullptr);
    output.parameters->MakeReady();
    const BuiltinShaderParamIndices& table = output.parameters->GetBuiltinParams();
    ASSERT_NE(table.mat[0].cbID, -1) << "the product lives in the block";
    EXPECT_EQ(table.mat[0].gpuIndex, 64) << "at byte offset 64";

    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    uint8_t buffer[64] = {};
    std::memcpy(buffer, green, sizeof(green));
    GpuProgram* programs[kShaderTypeCount] = {&program};
    const GpuProgramParameters* params[kShaderTypeCount] = {output.parameters};
    const uint8_t* buffers[kShaderTypeCount] = {buffer};
    es3->SetShadersThreadable(nullptr, programs, params, buffers);
    EXPECT_TRUE(es3->IsShaderActive(kShaderFragment));

    es3->ImmediateBegin(0);
    es3->ImmediateVertex(0, 0, 0);
    es3->ImmediateVertex(32, 0, 0);
    es3->ImmediateVertex(32, 32, 0);
    es3->ImmediateEnd();
    std::vector<uint8_t> inside = Pixel(24, 8);
    EXPECT_EQ(inside[1], 255);
    EXPECT_EQ(inside[0], 0);
    EXPECT_EQ(Pixel(8, 24)[1], 0);

    UniformBufferSet& set = es3->GetState().uniformBuffers;
    int row = FindUniformBuffer(set, table.mat[0].cbID, -1, 128);
    ASSERT_GE(row, 0);
    const float* mvp = reinterpret_cast<const float*>(set.entries[size_t(row)].data + 64);
    EXPECT_FLOAT_EQ(mvp[0], 2.0f / 64);
    EXPECT_FLOAT_EQ(mvp[12], -1.0f);
    EXPECT_EQ(set.entries[size_t(row)].dirty, 0) << "committed";
    {
        GLCallLog log;
        es3->BeforeDrawCall(false);
        EXPECT_EQ(set.entries[size_t(row)].dirty, 0);
        EXPECT_EQ(log.Count("glBufferData"), 0u) << "the same product leaves the block clean";
        EXPECT_EQ(log.Count("glBufferSubData"), 0u);
    }
    es3->SetShadersThreadable(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(es3->IsShaderActive(kShaderFragment));
}

TEST_F(DrawES3Test, QueuedMaterialValuesReachOnlyAGlslProgramAndOnlyOneDraw) {
    const float blue[4] = {0, 0, 1, 1};
    MaterialPropertyBlock block;
    block.AddPropertyVector(FastPropertyName("_Color").index, blue);
    es3->SetMaterialProperties(block);
    es3->ImmediateColor(1, 0, 0, 1);
    Rect(0, 0, 8, 8);
    EXPECT_EQ(es3->GetPendingMaterialProperties().size(), 0u) << "dropped by the fixed-function draw";
    EXPECT_EQ(Pixel(4, 4)[0], 255);

    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(kDrawES3BlockProgram, output);
    ASSERT_TRUE(program.IsSupported());
    output.parameters->MakeReady();
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    uint8_t buffer[64] = {};
    std::memcpy(buffer, green, sizeof(green));
    GpuProgram* programs[kShaderTypeCount] = {&program};
    const GpuProgramParameters* params[kShaderTypeCount] = {output.parameters};
    const uint8_t* buffers[kShaderTypeCount] = {buffer};
    es3->SetShadersThreadable(nullptr, programs, params, buffers);
    es3->SetMaterialProperties(block);
    Rect(16, 16, 24, 24);
    EXPECT_EQ(Pixel(20, 20)[2], 255) << "the queued colour overrides the program's value";
    EXPECT_EQ(Pixel(20, 20)[1], 0);
    EXPECT_EQ(es3->GetPendingMaterialProperties().size(), 0u);
    es3->SetShadersThreadable(nullptr, programs, params, buffers);
    Rect(32, 32, 40, 40);
    EXPECT_EQ(Pixel(36, 36)[1], 255) << "one draw only";
    es3->SetShadersThreadable(nullptr, nullptr, nullptr, nullptr);
}

// --- Batching, skinning, shapes, statistics ---------------------------------------------------------

TEST(BatchingStats, PrimitiveCountsAndScreenParams) {
    struct Row {
        int topology;
        uint32_t indices;
        int primitives;
    } rows[] = {{0, 7, 2}, {1, 2, 0}, {1, 5, 3}, {2, 8, 4}, {3, 5, 2}, {4, 4, 3}, {5, 9, 9}, {6, 9, 0}, {1, 0, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(GetBatchPrimitiveCount(row.topology, row.indices), row.primitives)
            << "topology " << row.topology << ", " << row.indices << " indices";

    GfxDeviceStats stats;
    EXPECT_EQ(stats.screenBytes, 49152);
    stats.SetScreenParams(100, 50, -1, -1, -1, -1);
    EXPECT_EQ(stats.screenBytes, 100 * 50 * 12) << "negative values keep what was there";
    stats.SetScreenParams(10, 10, 2, 3, 1, 4);
    EXPECT_EQ(stats.screenBytesPerPixel[0], 3);
    EXPECT_EQ(stats.screenBytesPerPixel[1], 2);
    EXPECT_EQ(stats.screenBytes, 10 * 10 * (3 + 4 * (2 + 1)));
    EXPECT_EQ(GfxDevice::GetMaxStaticBatchIndices(), 49152);
}

// Records the range a static batch draws with instead of drawing.
class RangeRecordingVBO : public GLES3VBO {
  public:
    void DrawCustomIndexed(const ChannelAssigns&, void* indices, uint32_t indexCount, GfxPrimitiveType, uint32_t begin,
                           uint32_t end, uint32_t drawn) override {
        const uint16_t* in = static_cast<const uint16_t*>(indices);
        recorded.assign(in, in + indexCount);
        rangeBegin = begin;
        rangeEnd = end;
        vertexCount = drawn;
    }
    bool MapVertexStream(VertexStreamData&, unsigned) override { return false; }
    std::vector<uint16_t> recorded;
    uint32_t rangeBegin = 0, rangeEnd = 0, vertexCount = 0;
};

TEST_F(DrawES3Test, StaticBatchesDrawTheirJoinedIndicesOverTheCoveredRange) {
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    const uint16_t indices[] = {0, 1, 2, 10, 11, 12, 12, 13, 14};
    RangeRecordingVBO vbo;
    es3->BeginStaticBatching(channels, 0);
    es3->StaticBatchMesh(10, 5, indices, 6, 6);  // from byte 6: 10 11 12 12 13 14
    es3->StaticBatchMesh(0, 3, indices, 0, 3);
    Matrix4x4f identity;
    es3->EndStaticBatching(vbo, identity, 0, 1);
    EXPECT_EQ(vbo.rangeBegin, 0u);
    EXPECT_EQ(vbo.rangeEnd, 15u);
    EXPECT_EQ(vbo.vertexCount, 8u);
    EXPECT_EQ(vbo.recorded, (std::vector<uint16_t>{10, 11, 12, 12, 13, 14, 0, 1, 2}));
    const GfxDeviceStats::BatchGroup& batch = es3->GetFrameStats().batch;
    EXPECT_EQ(batch.batches, 1);
    EXPECT_EQ(batch.batchedCalls, 2);
    EXPECT_EQ(batch.batchedTris, 3);
    EXPECT_EQ(batch.batchedVerts, 8);
    EXPECT_GE(es3->GetFrameStats().drawTime, 0);

    // A buffer whose stream cannot be mapped is not skinned.
    SkinMeshInfo skin;
    es3->BeginSkinning(1);
    EXPECT_FALSE(es3->SkinMesh(skin, &vbo));
    es3->EndSkinning();
}

TEST_F(DrawES3Test, SkinningJobsWriteStraightIntoTheMappedStream) {
    bool ownScheduler = GetJobScheduler() == nullptr;
    if (ownScheduler) CreateJobScheduler();
    skintest::SkinFixture fixture;
    VBO* vbo = fixture.MakeBuffer(*es3, kStreamModeDynamic);
    SkinMeshInfo skin = fixture.MakeSkin(10, 20);
    ASSERT_NE(skin.poseMatrices, nullptr);
    es3->BeginSkinning(1);
    ASSERT_TRUE(es3->SkinMesh(skin, vbo));
    es3->EndSkinning();

    // The skinned vertices are in the GL buffer the stream mapped.
    auto* gles = static_cast<GLES3VBO*>(vbo);
    EXPECT_EQ(ReadStreamFloats(gles, 9), (std::vector<float>{10, 0, 0, 1, 20, 0, 10, 1, 0}));
    es3->DeleteVBO(vbo);
    if (ownScheduler) DestroyJobScheduler();
}

TEST_F(DrawES3Test, ADynamicBatchOfAHundredQuadsCoversItsPixelsInOneDraw) {
    // One quad mesh of four positions; each instance moves it by its matrix.
    const float positions[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    VertexBufferData vertices;
    vertices.channels[kShaderChannelVertex].dimension = 3;
    vertices.streams[0].channelMask = 1;
    vertices.streams[0].stride = 12;
    vertices.buffer = reinterpret_cast<uint8_t*>(const_cast<float(*)[3]>(positions));
    vertices.bufferSize = sizeof(positions);
    vertices.vertexCount = 4;
    const uint16_t quad[8] = {0, 1, 2, 3, 0, 1, 2, 3};
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    const float red[4] = {1, 0, 0, 1};
    es3->SetColor(red);

    es3->BeginDynamicBatching(channels, 1, 12, 400, 400, 2);
    for (int i = 0; i < 100; ++i) {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(float(i % 10) * 4.0f, float(i / 10) * 4.0f, 0.0f));
        es3->DynamicBatchMesh(m, &vertices, 0, 4, quad, 0, 4);
    }
    es3->EndDynamicBatching(0);
    EXPECT_EQ(CountRed(), 100 * 4);
    EXPECT_EQ(Pixel(1, 1)[0], 255);
    EXPECT_EQ(Pixel(3, 3)[0], 0);
    EXPECT_EQ(es3->GetFrameStats().draw.calls, 1);
    EXPECT_EQ(es3->GetFrameStats().batch.batchedTris, 200);
    EXPECT_EQ(es3->GetFrameStats().batch.batchedCalls, 100);

    // Eight quad indices become twelve triangle indices.
    es3->ResetFrameStats();
    es3->BeginDynamicBatching(channels, 1, 12, 8, 8, 2);
    Matrix4x4f identity;
    es3->DynamicBatchMesh(identity, &vertices, 0, 4, quad, 0, 8);
    es3->EndDynamicBatching(0);
    EXPECT_EQ(es3->GetFrameStats().batch.batchedTris, 4) << "12 triangle indices";
}

TEST_F(DrawES3Test, ImmediateShapesDrawACubeAndASphereAndRefuseOtherKinds) {
    const float red[4] = {1, 0, 0, 1};
    es3->SetColor(red);
    // Pixel space with depth -64..64 inside the clip volume.
    float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1.0f / 64, 0, -1, -1, 0, 1};
    es3->SetProjectionMatrix(ortho);
    es3->ImmediateShape(0, 32, 32, 0.0f, 8);
    EXPECT_EQ(es3->GetFrameStats().draw.verts, 24);
    EXPECT_EQ(es3->GetFrameStats().draw.tris, 12);
    EXPECT_EQ(CountRed(), 16 * 16) << "the cube's front face";
    es3->ImmediateShape(1, 10, 10, 0.0f, 4);
    EXPECT_EQ(es3->GetFrameStats().draw.verts, 24 + 108);
    testsupport::GlesCapturedOutput output;
    es3->ImmediateShape(2, 0, 0, 0, 1);
    EXPECT_EQ(output.Count("Unknown ImmediateShape"), 1u);
    EXPECT_EQ(es3->GetFrameStats().draw.calls, 2);
}

TEST_F(DrawES3Test, FrameTimingAddsUpBetweenBeginAndEnd) {
    es3->BeginFrameStats();
    EXPECT_TRUE(es3->GetFrameStats().insideFrame);
    es3->EndFrameStats();
    EXPECT_FALSE(es3->GetFrameStats().insideFrame);
    EXPECT_GE(es3->GetFrameStats().clientFrameTime, 0.0f);
    es3->SaveStats();
    es3->ImmediateColor(1, 0, 0, 1);
    Rect(0, 0, 2, 2);
    es3->RestoreStats();
    EXPECT_EQ(es3->GetFrameStats().draw.calls, 0) << "restored to the saved record";
}

// Inside a driver warm-up scope a draw from buffers is handed to the warm-up thread, which makes it in a context of its
// own without a GL error while the main display keeps its pixels; a draw from client memory, which the thread cannot
// copy, is made at once; after the scope draws are made as before.
// A linked program of the two sources with the vec2 attribute 0 named "p"; 0 when it does not link.
GLuint LinkTestProgram(const char* vertex, const char* fragment) {
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vs, 1, &vertex, nullptr);
    glShaderSource(fs, 1, &fragment, nullptr);
    glCompileShader(vs);
    glCompileShader(fs);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 1) return program;
    glDeleteProgram(program);
    return 0;
}

const char* const kRedFragment =
    "#version 300 es\nprecision highp float; out vec4 c;\nvoid main() { c = vec4(1.0, 0.0, 0.0, 1.0); }\n";

// A linked program drawing red from the vec2 attribute 0; 0 when it does not link.
GLuint MakeRedProgram() {
    return LinkTestProgram("#version 300 es\nin vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n",
                           kRedFragment);
}

// One triangle over the whole screen, and a vertex buffer of it left bound to the array target.
constexpr float kScreenTriangle[6] = {-1, -1, 3, -1, -1, 3};
GLuint BoundScreenTriangle() {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kScreenTriangle), kScreenTriangle, GL_STATIC_DRAW);
    return buffer;
}

TEST_F(DrawES3Test, WarmUpDrawsFromBuffersGoToTheirThreadAndTheOthersAreMadeAtOnce) {
    const GLuint program = MakeRedProgram();
    ASSERT_NE(program, 0u);
    const GLuint buffer = BoundScreenTriangle();
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    struct Case {
        const char* what;
        bool fromBuffer;
        bool inScope;
        bool handedOver;
    };
    const Case cases[] = {
        {"from a buffer, in the scope", true, true, true},
        {"from client memory, in the scope", false, true, false},
        {"from a buffer, after the scope", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        es3->Clear(3, kDrawBlack, 1.0f, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(program);
        glBindBuffer(GL_ARRAY_BUFFER, c.fromBuffer ? buffer : 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, c.fromBuffer ? nullptr : kScreenTriangle);
        glEnableVertexAttribArray(0);
        const DriverWarmUpCounts before = GetDriverWarmUpCounts();
        {
            std::optional<DriverWarmUpScope> scope;
            if (c.inScope) {
                scope.emplace();
                EXPECT_TRUE(scope->InBackground());
            }
            gGL.glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        const int64_t drawn = WaitForDriverWarmUpDraws();
        const DriverWarmUpCounts after = GetDriverWarmUpCounts();
        glDisableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glUseProgram(0);
        EXPECT_EQ(after.handedOver - before.handedOver, c.handedOver ? 1 : 0);
        EXPECT_EQ(drawn, after.handedOver);
        EXPECT_EQ(after.failed, before.failed);
        EXPECT_EQ(CountRed(), c.handedOver ? 0 : 64 * 64);
    }
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
    es3->InvalidateState();
}

// Keeps the warm-up thread from taking draws while it lives.
struct HeldWarmUpThread {
    HeldWarmUpThread() { HoldDriverWarmUpThreadForTests(true); }
    ~HeldWarmUpThread() { HoldDriverWarmUpThreadForTests(false); }
    HeldWarmUpThread(const HeldWarmUpThread&) = delete;
    HeldWarmUpThread& operator=(const HeldWarmUpThread&) = delete;
};

bool OnASoftwareRasteriser() {
    const std::string& name = GetGraphicsCaps().rendererString;
    for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

// While it lives with `on`, the warm-up's draws are queued for the main context, as the player has them on a software
// rasteriser (no shared context); the suites' default, the thread, comes back after.
struct WarmUpOnMainContext {
    explicit WarmUpOnMainContext(bool on) : on(on) {
        if (!on) return;
        ios::AllowSharedGLContextsOnSoftwareRenderer(false);
        StopDriverWarmUpThread();
    }
    ~WarmUpOnMainContext() {
        if (!on) return;
        ios::AllowSharedGLContextsOnSoftwareRenderer(true);
        StopDriverWarmUpThread();
    }
    WarmUpOnMainContext(const WarmUpOnMainContext&) = delete;
    WarmUpOnMainContext& operator=(const WarmUpOnMainContext&) = delete;
    const bool on;
};

// What the main thread does to a queued warm-up draw's program or texture before the thread takes the draw: a name
// deleted (and, as drivers hand freed names out again, often made again at once) or a texture given a new image or new
// sampling leaves the draw out, so the thread never binds a freed name, an object made since under it or one being
// written; a draw nothing touched is made. None is a GL error on either thread. The same holds where the draws wait
// for the main context.
TEST_F(DrawES3Test, AQueuedWarmUpDrawLeavesOutWhatTheMainThreadDeletesOrRespecifiesFirst) {
    const GLuint buffer = BoundScreenTriangle();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const std::vector<uint8_t> texels(4 * 4 * 4, 255);

    struct Case {
        const char* what;
        // Acts on the draw's program and texture (`spare` is a texture ID not used yet); may replace the program name
        // it leaves to be deleted after.
        void (*act)(GfxDeviceGLES30& device, GLuint* program, int texture, int spare,
                    const std::vector<uint8_t>& texels);
        bool leftOut;
    };
    const Case cases[] = {
        {"nothing touched", [](GfxDeviceGLES30&, GLuint*, int, int, const std::vector<uint8_t>&) {}, false},
        {"the program deleted and one made again",
         [](GfxDeviceGLES30&, GLuint* program, int, int, const std::vector<uint8_t>&) {
             DriverWarmUpWillDelete(DriverWarmUpObject::kProgram, *program);
             glDeleteProgram(*program);
             *program = glCreateProgram();  // not linked: binding it on the thread is an error
         },
         true},
        {"the texture deleted and one made again",
         [](GfxDeviceGLES30& device, GLuint*, int texture, int spare, const std::vector<uint8_t>& texels) {
             device.DeleteTexture(texture);
             device.UploadTexture2D(spare, 2, texels.data(), texels.size(), 4, 4, kTexFormatRGBA32, 1, 1u, 0, 0, 0);
         },
         true},
        {"a new image for the texture",
         [](GfxDeviceGLES30& device, GLuint*, int texture, int, const std::vector<uint8_t>& texels) {
             device.UploadTexture2D(texture, 2, texels.data(), texels.size(), 4, 4, kTexFormatRGBA32, 1, 0u, 0, 0, 0);
         },
         true},
        {"new sampling for the texture",
         [](GfxDeviceGLES30& device, GLuint*, int texture, int, const std::vector<uint8_t>&) {
             device.SetTextureParams(texture, 2, 0, 0, 1, false, false);
         },
         true},
    };
    for (const bool onMain : {false, true}) {
        SCOPED_TRACE(onMain ? "on the main context" : "on the thread");
        if (onMain && !OnASoftwareRasteriser()) continue;  // a shared context is made on any other driver
        WarmUpOnMainContext mode(onMain);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            GLuint program = MakeRedProgram();
            ASSERT_NE(program, 0u);
            const int texture = NewTextureID();
            es3->UploadTexture2D(texture, 2, texels.data(), texels.size(), 4, 4, kTexFormatRGBA32, 1, 1u, 0, 0, 0);
            es3->SetTextureParams(texture, 2, 1, 1, 1, false, false);
            es3->SetTexture(kShaderFragment, 0, 0, texture, 2, INFINITY);
            glUseProgram(program);
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
            glEnableVertexAttribArray(0);
            const DriverWarmUpCounts before = GetDriverWarmUpCounts();
            {
                HeldWarmUpThread held;
                {
                    DriverWarmUpScope scope;
                    ASSERT_TRUE(scope.InBackground());
                    gGL.glDrawArrays(GL_TRIANGLES, 0, 3);
                }
                glDisableVertexAttribArray(0);
                glBindBuffer(GL_ARRAY_BUFFER, 0);
                glUseProgram(0);
                EXPECT_EQ(GetDriverWarmUpCounts().handedOver - before.handedOver, 1);
                c.act(*es3, &program, texture, NewTextureID(), texels);
            }
            const int64_t drawn = WaitForDriverWarmUpDraws();
            const DriverWarmUpCounts after = GetDriverWarmUpCounts();
            EXPECT_EQ(drawn, after.handedOver);
            EXPECT_EQ(after.failed, before.failed);
            EXPECT_EQ(after.leftOut - before.leftOut, c.leftOut ? 1 : 0);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            glDeleteProgram(program);
            es3->InvalidateState();
        }
    }
    glDeleteBuffers(1, &buffer);
}

// A program drawing red from the vec2 attribute 0 moved by its uniform matrix `m`, and the uniform's location.
GLuint MakeMatrixProgram(GLint* matrix) {
    const GLuint program = LinkTestProgram(
        "#version 300 es\nuniform mat4 m; in vec2 p;\nvoid main() { gl_Position = m * vec4(p, 0.0, 1.0); }\n",
        kRedFragment);
    *matrix = program != 0 ? glGetUniformLocation(program, "m") : -1;
    if (program != 0 && *matrix >= 0) return program;
    if (program != 0) glDeleteProgram(program);
    return 0;
}

// The main thread goes on writing the uniforms of the program its handed-over draws bind, as a frame does after a
// warm-up: the driver keeps a program's uniforms in the program, shared by both contexts, so the thread makes no draw
// of a program while the main thread has made it current to write it (the sanitized build reports the two threads
// meeting in that storage otherwise). Each draw is made all the same once the main thread hands the next over, uses
// another program or waits for the thread.
TEST_F(DrawES3Test, WarmUpDrawsOfAProgramAreNotMadeWhileTheMainThreadWritesItsUniforms) {
    GLint matrix = -1;
    const GLuint program = MakeMatrixProgram(&matrix);
    ASSERT_NE(program, 0u);
    const GLuint other = MakeRedProgram();
    ASSERT_NE(other, 0u);
    const GLuint buffer = BoundScreenTriangle();
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    const DriverWarmUpCounts before = GetDriverWarmUpCounts();
    constexpr int kRounds = 12;
    float values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < kRounds; ++i) {
        {
            DriverWarmUpScope scope;
            ASSERT_TRUE(scope.InBackground());
            ActivateProgramGLES(*gGlesState, program);
            glUniformMatrix4fv(matrix, 1, GL_FALSE, values);
            gGL.glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // The frame goes on with the program and another while the thread makes the draw.
        for (int k = 0; k < 100000 && GetDriverWarmUpCounts().drawn < before.drawn + i + 1; ++k) {
            values[12] = float(k % 8) / 8.0f;
            ActivateProgramGLES(*gGlesState, program);
            glUniformMatrix4fv(matrix, 1, GL_FALSE, values);
            ActivateProgramGLES(*gGlesState, other);
        }
    }
    const int64_t drawn = WaitForDriverWarmUpDraws();
    const DriverWarmUpCounts after = GetDriverWarmUpCounts();
    EXPECT_EQ(after.handedOver - before.handedOver, kRounds);
    EXPECT_EQ(drawn, after.handedOver);
    EXPECT_EQ(after.failed, before.failed);
    EXPECT_EQ(after.leftOut, before.leftOut);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(CountRed(), 0) << "the main display is left alone";
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ActivateProgramGLES(*gGlesState, 0);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
    glDeleteProgram(other);
    es3->InvalidateState();
}

// What a warm-up draw made on the main context could leave changed there: the device keeps records of these and sets
// only what differs from them.
std::vector<GLint> MainContextBindingsAndStates() {
    std::vector<GLint> values;
    const GLenum names[] = {GL_DRAW_FRAMEBUFFER_BINDING,
                            GL_READ_FRAMEBUFFER_BINDING,
                            GL_RENDERBUFFER_BINDING,
                            GL_CURRENT_PROGRAM,
                            GL_ARRAY_BUFFER_BINDING,
                            GL_ELEMENT_ARRAY_BUFFER_BINDING,
                            GL_VERTEX_ARRAY_BINDING,
                            GL_ACTIVE_TEXTURE,
                            GL_BLEND_SRC_RGB,
                            GL_BLEND_DST_ALPHA,
                            GL_BLEND_EQUATION_RGB,
                            GL_DEPTH_FUNC,
                            GL_DEPTH_WRITEMASK,
                            GL_CULL_FACE_MODE,
                            GL_FRONT_FACE,
                            GL_STENCIL_FUNC,
                            GL_STENCIL_BACK_PASS_DEPTH_PASS,
                            GL_STENCIL_WRITEMASK};
    for (GLenum name : names) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        values.push_back(value);
    }
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    values.insert(values.end(), box, box + 4);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    values.insert(values.end(), mask, mask + 4);
    for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL})
        values.push_back(glIsEnabled(cap));
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (int unit = 0; unit < 8; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        GLint texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        values.push_back(texture);
    }
    glActiveTexture(GLenum(active));
    return values;
}

// On Mesa's software rasterisers a second context drawing on its own thread meets the main one's queued draws in the
// driver (a freed read in either), so the player makes none there: the scope's draws wait for the presents, each of
// which makes those that fit in its slice of time, and at least one, on the main context itself, into a target of
// their own with the states each was described with, and leaves the context's states and bindings as the device had
// them. These suites allow the thread, whose draws they wait for.
TEST_F(DrawES3Test, WithoutASharedContextTheWarmUpDrawsAreMadeOnTheMainContextAfterThePresents) {
    if (!OnASoftwareRasteriser()) GTEST_SKIP() << "a shared context is made on this driver";
    WarmUpOnMainContext mode(true);
    const GLuint program = MakeRedProgram();
    ASSERT_NE(program, 0u);
    // The device's own vertex array and buffers, textures on two units and states unlike the draws' targets'.
    GLuint vertexArray = 0, indices = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    const GLuint buffer = BoundScreenTriangle();
    const GLushort triangle[3] = {0, 1, 2};
    glGenBuffers(1, &indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    const std::vector<uint8_t> texels(4 * 4 * 4, 255);
    for (int i = 0; i < 2; ++i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + 3 * i));
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    glActiveTexture(GL_TEXTURE3);
    es3->Clear(3, kDrawBlack, 1.0f, 0);
    glUseProgram(program);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    glViewport(3, 5, 40, 50);
    const std::vector<GLint> device = MainContextBindingsAndStates();

    const DriverWarmUpCounts before = GetDriverWarmUpCounts();
    constexpr int kDraws = 4;
    {
        DriverWarmUpScope scope;
        ASSERT_TRUE(scope.InBackground());
        for (int i = 0; i < kDraws; ++i) {
            if (i % 2 == 0)
                gGL.glDrawArrays(GL_TRIANGLES, 0, 3);
            else
                gGL.glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
        }
    }
    EXPECT_EQ(GetDriverWarmUpCounts().handedOver - before.handedOver, kDraws);
    EXPECT_EQ(GetDriverWarmUpCounts().drawn, before.drawn) << "nothing is made before a present";
    EXPECT_EQ(MakeQueuedDriverWarmUpDraws(0.0), 1) << "a slice makes one at least";
    EXPECT_EQ(GetDriverWarmUpCounts().drawn, before.drawn + 1);
    es3->PresentToScreen();
    EXPECT_GT(GetDriverWarmUpCounts().drawn, before.drawn + 1) << "the device's present makes them";
    const int64_t drawn = WaitForDriverWarmUpDraws();
    const DriverWarmUpCounts after = GetDriverWarmUpCounts();
    EXPECT_EQ(drawn, after.handedOver);
    EXPECT_EQ(after.failed, before.failed);
    EXPECT_EQ(after.leftOut, before.leftOut);
    EXPECT_EQ(MakeQueuedDriverWarmUpDraws(1000.0), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(MainContextBindingsAndStates(), device);
    glViewport(0, 0, 64, 64);
    glDisable(GL_BLEND);
    EXPECT_EQ(CountRed(), 0) << "drawn into their own target";

    glDisableVertexAttribArray(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDeleteTextures(2, textures);
    glDeleteBuffers(1, &indices);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    glActiveTexture(GL_TEXTURE0);
    es3->InvalidateState();
}

// Stopping the thread (the device goes, the main context is replaced) with draws queued drops them without making
// them and without waiting for them; the next scope starts the thread again and its draws are made there.
TEST_F(DrawES3Test, StoppingTheWarmUpThreadWithDrawsQueuedDropsThemAndTheNextScopeStartsItAgain) {
    const GLuint program = MakeRedProgram();
    ASSERT_NE(program, 0u);
    const GLuint buffer = BoundScreenTriangle();
    glUseProgram(program);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    const DriverWarmUpCounts before = GetDriverWarmUpCounts();
    {
        HeldWarmUpThread held;
        DriverWarmUpScope scope;
        ASSERT_TRUE(scope.InBackground());
        for (int i = 0; i < 3; ++i) gGL.glDrawArrays(GL_TRIANGLES, 0, 3);
        StopDriverWarmUpThread();
    }
    DriverWarmUpCounts after = GetDriverWarmUpCounts();
    EXPECT_EQ(after.handedOver - before.handedOver, 3);
    EXPECT_EQ(after.drawn, after.handedOver) << "dropped: nothing waits for them";
    {
        DriverWarmUpScope scope;
        EXPECT_TRUE(scope.InBackground());
        gGL.glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    EXPECT_EQ(WaitForDriverWarmUpDraws(), after.handedOver + 1);
    after = GetDriverWarmUpCounts();
    EXPECT_EQ(after.failed, before.failed);
    EXPECT_EQ(CountRed(), 0);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
    es3->InvalidateState();
}

}  // namespace
}  // namespace gles30test
