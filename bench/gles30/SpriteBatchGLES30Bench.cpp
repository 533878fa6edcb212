// A frame of 2000 sprites on the ES 3 device (Mesa): the sprite renderer's way, dynamic batches of at
// most 2048 indices (341 quads each, six draws), against one draw per sprite through the same device
// batching calls. Goal: the batched frame at least 4 times the frames per second of the one-by-one
// frame. Sprites are quads with position, uv and colour (the sprite renderer's vertex layout).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "platform/ios/MainGLContext.h"

namespace {

constexpr int kSpriteBenchCount = 2000;
constexpr uint32_t kSpriteBenchBatchIndices = 2048;

struct SpriteBatchBenchES3 {
    GfxDeviceGLES30* device = nullptr;
    ChannelAssigns channels;
    uint32_t channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    SpriteRenderData sprite;
    std::vector<Matrix4x4f> placements;

    SpriteBatchBenchES3() {
        if (!ios::StartMainGLContext(3, 64, 64) || !LoadGles3EntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES3Caps(GetGraphicsCaps());
        device = new GfxDeviceGLES30();
        SetGfxDevice(device);
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
        GfxDepthState depth;
        depth.depthFunc = 8;
        depth.depthWrite = false;
        device->SetDepthState(device->CreateDepthState(depth));
        device->SetRasterState(device->CreateRasterState(GfxRasterState()));
        float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        device->SetProjectionMatrix(ortho);
        device->SetViewMatrix(identity);
        device->SetViewport(0, 0, 64, 64);
        const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (const Vector3f& c : corners) sprite.vertices.push_back(SpriteVertex{c, Vector2f(c.x, c.y)});
        sprite.indices = {0, 1, 2, 0, 2, 3};
        placements.resize(kSpriteBenchCount);
        for (int i = 0; i < kSpriteBenchCount; ++i)
            placements[size_t(i)].SetTranslate(Vector3f(float(i % 60), float((i / 60) % 60), 0.0f));
    }

    // Sprites [first, first + count) in one dynamic batch (one draw).
    void DrawBatch(int first, int count) {
        device->BeginDynamicBatching(channels, channelMask, 24, size_t(count) * 4, size_t(count) * 6,
                                     kPrimitiveTriangles);
        for (int i = first; i < first + count; ++i)
            device->DynamicBatchSprite(&placements[size_t(i)], &sprite, 4, sprite.indices.data(), 6, 0xFF0000FFu);
        device->EndDynamicBatching(0);
    }
};

SpriteBatchBenchES3& BenchSpritesES3() {
    static SpriteBatchBenchES3 setup;
    return setup;
}

void BM_ES3FrameOf2000SpritesBatched(benchmark::State& state) {
    SpriteBatchBenchES3& s = BenchSpritesES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    const int perBatch = int(kSpriteBenchBatchIndices / 6);
    for (auto _ : state) {
        for (int first = 0; first < kSpriteBenchCount; first += perBatch)
            s.DrawBatch(first, std::min(perBatch, kSpriteBenchCount - first));
        glFinish();
        // The frame's end lets the pool hand this frame's buffers out again two frames on.
        s.device->EndFrame();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ES3FrameOf2000SpritesBatched)->Unit(benchmark::kMillisecond);

void BM_ES3FrameOf2000SpritesOneByOne(benchmark::State& state) {
    SpriteBatchBenchES3& s = BenchSpritesES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        for (int i = 0; i < kSpriteBenchCount; ++i) s.DrawBatch(i, 1);
        glFinish();
        s.device->EndFrame();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ES3FrameOf2000SpritesOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace
