// The ES 3 device on Mesa: (1) a frame's worth of GPU buffers of mixed sizes acquired from the pool,
// given storage, marked used and released, then the frame step, against glGenBuffers, glBufferData and
// glDeleteBuffers for the same sizes (goal: at least 10x faster); (2) re-setting the current blend,
// depth, raster and stencil states through the mirrors against the GL calls they stand for.
#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "platform/ios/MainGLContext.h"

namespace {

// Four timed cases share one device and four state objects, built the first time a case asks for
// them. The buffer cases need only the live GL context: one drives a pool of its own, the other
// plain GL names. The device state case sets again the very values the constructor has already
// set, so its loop starts with nothing left to change. A case that finds the device pointer null
// reports an error and skips.
struct ES3BenchSetup {
    GfxDeviceGLES30* device = nullptr;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;
    const DeviceStencilState* stencil = nullptr;

    ES3BenchSetup() {
        // The order matters: || short-circuits, so the entry points are loaded only once a context
        // has started. Either failure leaves device null, which each benchmark tests before it
        // touches GL.
        if (!ios::StartMainGLContext(3, 16, 16) || !LoadGles3EntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES3Caps(GetGraphicsCaps());
        device = new GfxDeviceGLES30();
        SetGfxDevice(device);
        GfxBlendState alpha;
        // These factors pair with the glBlendFuncSeparate arguments in the raw benchmark; change
        // one side alone and the two cases no longer set the same state.
        alpha.srcBlend = 5;
        alpha.dstBlend = 10;
        blend = device->CreateBlendState(alpha);
        depth = device->CreateDepthState(GfxDepthState());
        raster = device->CreateRasterState(GfxRasterState());
        GfxStencilState s;
        s.stencilEnable = true;
        stencil = device->CreateStencilState(s);
        device->SetBlendState(blend, 0.5f);
        device->SetDepthState(depth);
        device->SetRasterState(raster);
        device->SetStencilState(stencil, 1);
    }
};

// The static is built once, on the first call. A failed setup is kept too, so later cases skip
// instead of trying again.
ES3BenchSetup& BenchSetupES3() {
    static ES3BenchSetup setup;
    return setup;
}

// A frame's buffers: dynamic vertices and indices of mixed sizes, as immediate mode and dynamic
// batches ask for them.
constexpr int kPoolBenchSizes[] = {256, 1024, 4096, 700, 16384, 2048, 65536, 512, 3000, 8192, 300, 12000};
// Four passes over the 12 sizes, 4 * 114048 = 456192 bytes a frame. As 12 is even, a size meets
// the same parity of i on each pass: 256 is always requested with 1, and 1024 always with 4.
constexpr int kPoolBenchBuffersPerFrame = 48;

void BM_PoolAcquireReleasePerFrame(benchmark::State& state) {
    ES3BenchSetup& s = BenchSetupES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    DataBufferPoolGLES30 pool;
    DataBufferGLES30* held[kPoolBenchBuffersPerFrame];
    for (auto _ : state) {
        for (int i = 0; i < kPoolBenchBuffersPerFrame; ++i) {
            const int size = kPoolBenchSizes[i % 12];
            DataBufferGLES30* buffer = pool.Acquire(size, i % 2 == 0 ? 1 : 4);
            buffer->EnsureStorage(size);
            buffer->MarkUsed();
            held[i] = buffer;
        }
        // Nothing is released until all 48 are held, so no buffer can serve twice within a frame.
        for (DataBufferGLES30* buffer : held) buffer->Release();
        pool.AdvanceFrame();
    }
    // This runs after the timed loop, so the teardown is not charged to the frames.
    pool.DeleteAll();
    state.SetItemsProcessed(state.iterations() * kPoolBenchBuffersPerFrame);
}
BENCHMARK(BM_PoolAcquireReleasePerFrame);

void BM_GLGenDataDeletePerFrame(benchmark::State& state) {
    ES3BenchSetup& s = BenchSetupES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    GLuint names[kPoolBenchBuffersPerFrame];
    for (auto _ : state) {
        for (int i = 0; i < kPoolBenchBuffersPerFrame; ++i) {
            const GLenum target = i % 2 == 0 ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
            glGenBuffers(1, &names[i]);
            glBindBuffer(target, names[i]);
            // The null pointer asks for storage without contents, so this baseline copies no
            // vertex data.
            glBufferData(target, kPoolBenchSizes[i % 12], nullptr, GL_DYNAMIC_DRAW);
            glBindBuffer(target, 0);
        }
        glDeleteBuffers(kPoolBenchBuffersPerFrame, names);
    }
    state.SetItemsProcessed(state.iterations() * kPoolBenchBuffersPerFrame);
}
BENCHMARK(BM_GLGenDataDeletePerFrame);

void BM_DeviceResetsUnchangedStatesES3(benchmark::State& state) {
    ES3BenchSetup& s = BenchSetupES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        s.device->SetBlendState(s.blend, 0.5f);
        s.device->SetDepthState(s.depth);
        s.device->SetRasterState(s.raster);
        s.device->SetStencilState(s.stencil, 1);
    }
}
BENCHMARK(BM_DeviceResetsUnchangedStatesES3);

// Seventeen GL calls stand against four device calls. Neither case sets an item count, so compare
// the time per iteration.
void BM_RawGLCallsForTheSameStatesES3(benchmark::State& state) {
    ES3BenchSetup& s = BenchSetupES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        glEnable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glPolygonOffset(0.0f, 0.0f);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_STENCIL_TEST);
        glStencilFuncSeparate(GL_FRONT, GL_ALWAYS, 1, 255);
        glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFuncSeparate(GL_BACK, GL_ALWAYS, 1, 255);
        glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(255);
    }
}
BENCHMARK(BM_RawGLCallsForTheSameStatesES3);

}  // namespace
