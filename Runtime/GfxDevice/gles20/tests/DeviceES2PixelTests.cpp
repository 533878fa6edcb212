// What the ES 2 device draws, read back from the main display: clears with masks, scissor and
// viewport; immediate-mode triangles and quads through the generated fixed-function programs,
// including the batch flush; chunks of quads; depth, culling, alpha test and linear fog.

#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/gles20/VBOGLES20.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"

namespace gles20test {
namespace {

const float kBlack[4] = {0, 0, 0, 1};

void ExpectPixel(const std::vector<uint8_t>& p, int r, int g, int b, int tolerance = 1) {
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(p[0], r, tolerance);
    EXPECT_NEAR(p[1], g, tolerance);
    EXPECT_NEAR(p[2], b, tolerance);
}

// A quad in pixel space at depth z, as two triangles (counter-clockwise seen from the viewer).
void ImmediateRect(GfxDevice& d, float x0, float y0, float x1, float y1, float z = 0.0f) {
    d.ImmediateBegin(0);
    d.ImmediateVertex(x0, y0, z);
    d.ImmediateVertex(x1, y0, z);
    d.ImmediateVertex(x1, y1, z);
    d.ImmediateVertex(x0, y0, z);
    d.ImmediateVertex(x1, y1, z);
    d.ImmediateVertex(x0, y1, z);
    d.ImmediateEnd();
}

TEST_F(DeviceES2Test, ClearColorMaskScissorAndViewport) {
    const float red[4] = {1, 0, 0, 1};
    es2->Clear(7, red, 1.0f, 0);
    ExpectPixel(Pixel(10, 10), 255, 0, 0, 0);

    es2->SetScissorRect(0, 0, 16, 16);
    const float green[4] = {0, 1, 0, 1};
    es2->Clear(1, green, 1.0f, 0);
    EXPECT_TRUE(es2->IsScissorEnabled());
    es2->DisableScissor();
    ExpectPixel(Pixel(5, 5), 0, 255, 0, 0);
    ExpectPixel(Pixel(40, 40), 255, 0, 0, 0);

    // A blend state writing only green keeps the red of the earlier clear.
    GfxBlendState greenOnly;
    greenOnly.renderTargetWriteMask = 4;
    es2->SetBlendState(es2->CreateBlendState(greenOnly), 0.0f);
    SetPixelSpaceMatrices();
    es2->SetColor(green);
    es2->SetFFLighting(false, false, 0);
    es2->ImmediateColor(1, 1, 1, 1);
    ImmediateRect(*es2, 32, 32, 64, 64);
    ExpectPixel(Pixel(48, 48), 255, 255, 0, 0);

    // The viewport maps the whole pixel space into its rectangle.
    ApplyOpaqueStates();
    es2->Clear(1, kBlack, 1.0f, 0);
    es2->SetViewport(0, 0, 32, 32);
    ImmediateRect(*es2, 0, 0, 64, 64);
    int viewport[4];
    es2->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(CountRedPixels(), 32 * 32);
}

TEST_F(DeviceES2Test, ImmediateVertexColoursThroughTheFixedFunctionProgram) {
    ApplyOpaqueStates();
    SetPixelSpaceMatrices();
    es2->Clear(3, kBlack, 1.0f, 0);
    es2->ImmediateColor(0, 0, 1, 1);
    ImmediateRect(*es2, 8, 8, 24, 24);
    ExpectPixel(Pixel(16, 16), 0, 0, 255);
    ExpectPixel(Pixel(30, 30), 0, 0, 0, 0);
    EXPECT_EQ(GetFixedFunctionProgramCountGLES2(), 1u);
    EXPECT_EQ(es2->GetFrameStats().draw.calls, 1);
    EXPECT_EQ(es2->GetFrameStats().draw.tris, 2);
    // ImmediateColor clamps and truncates.
    es2->ImmediateColor(2, -1, 0.5f, 1);
    ImmediateRect(*es2, 0, 0, 4, 4);
    ExpectPixel(Pixel(1, 1), 255, 0, 127, 0);
}

TEST_F(DeviceES2Test, ImmediateTrianglesFlushAtWholeTrianglesPast2044) {
    ApplyOpaqueStates();
    SetPixelSpaceMatrices();
    es2->Clear(3, kBlack, 1.0f, 0);
    es2->ImmediateColor(1, 0, 0, 1);
    // 683 one-pixel-row triangles covering column pairs; 2049 vertices in all.
    es2->ImmediateBegin(0);
    for (int t = 0; t < 683; ++t) {
        float x = float(t % 64);
        float y = float(t / 64);
        es2->ImmediateVertex(x, y, 0);
        es2->ImmediateVertex(x + 1, y, 0);
        es2->ImmediateVertex(x + 1, y + 1, 0);
        es2->ImmediateVertex(x, y, 0);  // degenerate closing pad for the count
        es2->ImmediateVertex(x, y, 0);
        es2->ImmediateVertex(x, y, 0);
    }
    EXPECT_EQ(es2->GetFrameStats().draw.calls, 2) << "batches of 2046 vertices were drawn";
    es2->ImmediateEnd();
    EXPECT_EQ(es2->GetFrameStats().draw.verts, 683 * 6);
}

TEST_F(DeviceES2Test, ImmediateAndChunkQuadsCoverTheirPixels) {
    ApplyOpaqueStates();
    SetPixelSpaceMatrices();
    es2->Clear(3, kBlack, 1.0f, 0);
    es2->ImmediateColor(1, 0, 0, 1);
    // 1024 one-pixel quads: a batch ends at 2044 vertices (511 quads), the rest follow.
    es2->ImmediateBegin(2);
    for (int q = 0; q < 1024; ++q) {
        float x = float(q % 64), y = float(q / 64);
        es2->ImmediateVertex(x, y, 0);
        es2->ImmediateVertex(x + 1, y, 0);
        es2->ImmediateVertex(x + 1, y + 1, 0);
        es2->ImmediateVertex(x, y + 1, 0);
    }
    es2->ImmediateEnd();
    EXPECT_EQ(CountRedPixels(), 1024);
    EXPECT_EQ(es2->GetFrameStats().draw.calls, 3);

    es2->Clear(3, kBlack, 1.0f, 0);
    auto& chunk = static_cast<DynamicGLES2VBO&>(es2->GetDynamicVBO());
    uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    void* vertices = nullptr;
    void* indices = nullptr;
    const int quads = 2048;
    ASSERT_TRUE(chunk.GetChunk(mask, quads * 4, 0, kDrawQuads, &vertices, &indices));
    struct V {
        float x, y, z;
        uint8_t rgba[4];
    };
    V* v = static_cast<V*>(vertices);
    for (int q = 0; q < quads; ++q) {
        float x = float(q % 64), y = float(q / 64);
        const float corners[4][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
        for (int c = 0; c < 4; ++c) v[q * 4 + c] = V{corners[c][0], corners[c][1], 0, {255, 0, 0, 255}};
    }
    chunk.ReleaseChunk(quads * 4, 0);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    chunk.DrawChunk(channels);
    EXPECT_EQ(CountRedPixels(), 2048);
    EXPECT_NE(chunk.GetQuadIndexBuffer(), 0u);
}

TEST_F(DeviceES2Test, DepthCullingAndAlphaTestDecidePixels) {
    SetPixelSpaceMatrices();
    ApplyOpaqueStates();
    es2->Clear(3, kBlack, 1.0f, 0);
    GfxDepthState lequal;  // LEqual with writes
    es2->SetDepthState(es2->CreateDepthState(lequal));
    es2->ImmediateColor(1, 0, 0, 1);
    ImmediateRect(*es2, 0, 0, 32, 32, 0.0f);
    es2->ImmediateColor(0, 1, 0, 1);
    ImmediateRect(*es2, 0, 0, 32, 32, 0.5f);  // behind: hidden
    ExpectPixel(Pixel(16, 16), 255, 0, 0, 0);
    GfxDepthState noWrite;
    noWrite.depthWrite = false;
    noWrite.depthFunc = 0;
    es2->SetDepthState(es2->CreateDepthState(noWrite));
    ImmediateRect(*es2, 0, 0, 32, 32, 0.5f);
    ExpectPixel(Pixel(16, 16), 0, 255, 0, 0);

    // The pixel-space quad winds counter-clockwise; the device's front face is clockwise, so back
    // culling removes it until the user flips the winding.
    es2->Clear(3, kBlack, 1.0f, 0);
    es2->SetDepthState(es2->CreateDepthState(noWrite));
    ApplyOpaqueStates(2);
    es2->ImmediateColor(1, 0, 0, 1);
    ImmediateRect(*es2, 0, 0, 64, 64);
    int culled = CountRedPixels();
    es2->SetUserBackfaceMode(true);
    ImmediateRect(*es2, 0, 0, 64, 64);
    int drawn = CountRedPixels();
    EXPECT_EQ(culled + drawn, 64 * 64) << "exactly one winding is culled";
    es2->SetUserBackfaceMode(false);
    ApplyOpaqueStates(0);

    // Alpha test in the generated shader: Greater at 0.5 keeps alpha 0.75, drops 0.25.
    es2->Clear(3, kBlack, 1.0f, 0);
    GfxBlendState greater;
    greater.alphaTest = 5;
    es2->SetBlendState(es2->CreateBlendState(greater), 0.5f);
    es2->ImmediateColor(1, 0, 0, 0.75f);
    ImmediateRect(*es2, 0, 0, 32, 64);
    es2->ImmediateColor(1, 0, 0, 0.25f);
    ImmediateRect(*es2, 32, 0, 64, 64);
    EXPECT_EQ(CountRedPixels(), 32 * 64);
}

TEST_F(DeviceES2Test, LinearFogAtAKnownDepth) {
    ApplyOpaqueStates();
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    es2->SetProjectionMatrix(identity);
    es2->SetViewMatrix(identity);
    es2->Clear(3, kBlack, 1.0f, 0);
    GfxFogParams fog;
    fog.fogMode = 1;
    fog.start = 0.0f;
    fog.end = 1.0f;
    fog.color[2] = 1.0f;
    fog.color[3] = 1.0f;
    es2->EnableFog(fog);
    es2->ImmediateColor(1, 0, 0, 1);
    // Depth 0.5 under the identity projection (the generated shader fogs by the clip-space z):
    // half way from start to end, so half fog colour.
    es2->ImmediateBegin(0);
    es2->ImmediateVertex(-1, -1, 0.5f);
    es2->ImmediateVertex(1, -1, 0.5f);
    es2->ImmediateVertex(1, 1, 0.5f);
    es2->ImmediateVertex(-1, -1, 0.5f);
    es2->ImmediateVertex(1, 1, 0.5f);
    es2->ImmediateVertex(-1, 1, 0.5f);
    es2->ImmediateEnd();
    std::vector<uint8_t> p = Pixel(32, 32);
    EXPECT_NEAR(p[0] + p[2], 255, 2);
    EXPECT_NEAR(p[0], 128, 3);
    const float* params = es2->GetBuiltinParamValues().GetVectorParam(117);
    EXPECT_EQ(params[2], -1.0f);
    EXPECT_EQ(params[3], 1.0f);
    es2->DisableFog();
}

}  // namespace
}  // namespace gles20test
