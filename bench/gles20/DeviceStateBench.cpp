// Re-setting the current blend, depth, raster and stencil states on the ES 2 device (the mirrors
// filter every call), against issuing the GL calls those states stand for. Goal: at least 5x faster.
#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles20/CapsGLES20.h"
#include "Runtime/GfxDevice/gles20/GfxDeviceGLES20.h"
#include "platform/ios/MainGLContext.h"

namespace {

// The setup creates an ES 2 device, builds one blend, depth, raster and stencil state, and sets
// all four once so that they are current before any timing. One benchmark sets the same four
// objects again through the device; the other calls GL directly with a fixed list of state calls.
// BenchSetup builds the shared setup on first use, and a null device makes both benchmarks skip.
struct ES2BenchSetup {
    GfxDeviceGLES20* device = nullptr;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;
    const DeviceStencilState* stencil = nullptr;

    ES2BenchSetup() {
        // Returning here leaves device null, the sign of failure that the benchmarks check.
        if (!ios::StartMainGLContext(2, 16, 16) || !LoadGlesEntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES2Caps(GetGraphicsCaps());
        device = new GfxDeviceGLES20();
        SetGfxDevice(device);
        GfxBlendState alpha;
        alpha.srcBlend = 5;
        alpha.dstBlend = 10;
        blend = device->CreateBlendState(alpha);
        depth = device->CreateDepthState(GfxDepthState());
        raster = device->CreateRasterState(GfxRasterState());
        GfxStencilState s;
        s.stencilEnable = true;
        stencil = device->CreateStencilState(s);
        // The 0.5f and the stencil reference 1 must match the arguments in the timed loop; a
        // different value there would be a real change of state, not a repeated one.
        device->SetBlendState(blend, 0.5f);
        device->SetDepthState(depth);
        device->SetRasterState(raster);
        device->SetStencilState(stencil, 1);
    }
};

ES2BenchSetup& BenchSetup() {
    static ES2BenchSetup setup;
    return setup;
}

void BM_DeviceResetsUnchangedStates(benchmark::State& state) {
    ES2BenchSetup& s = BenchSetup();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    // Nothing is drawn, so the loop measures only the CPU cost of the four calls.
    for (auto _ : state) {
        s.device->SetBlendState(s.blend, 0.5f);
        s.device->SetDepthState(s.depth);
        s.device->SetRasterState(s.raster);
        s.device->SetStencilState(s.stencil, 1);
    }
}
BENCHMARK(BM_DeviceResetsUnchangedStates);

void BM_RawGLCallsForTheSameStates(benchmark::State& state) {
    ES2BenchSetup& s = BenchSetup();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        // These calls go straight to GL, so no mirror can filter them. The list is written by
        // hand: a change to the states built in ES2BenchSetup needs the matching change here, or
        // the two benchmarks stop comparing the same work.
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
        // The reference 1 is the one given to SetStencilState. With GL_ALWAYS and three GL_KEEP
        // operations the stencil test is on but rejects nothing and changes nothing.
        glStencilFunc(GL_ALWAYS, 1, 255);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(255);
    }
}
BENCHMARK(BM_RawGLCallsForTheSameStates);

}  // namespace
