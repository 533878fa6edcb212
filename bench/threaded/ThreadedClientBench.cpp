/*
 * Compares the cost of the same batch of device calls made straight on a device and made through a
 * GfxDeviceClient wrapped round one. Both issue functions take a plain GfxDevice reference, so the
 * direct and client runs make identical calls. On the headless device the client is timed twice:
 * for the issuing thread alone, and up to the return of FinishRendering. The ES 3 pair shares one
 * device, made on first use, and keeps FinishRendering out of the time on both sides.
 */
#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "platform/ios/MainGLContext.h"

namespace {

// Calls in one iteration and also the item count the runs report, so rates read as commands per
// second. Ten calls a round give 10,000 rounds.
constexpr int kThreadedBenchCommands = 100000;

// Ten commands per round: matrices, colour, states, a viewport and a small draw.
void IssueTypicalCommands(GfxDevice& device, VBO& vbo, DeviceBlendState* blend, DeviceDepthState* depth) {
    static const float kMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static const float kColor[4] = {1, 0.5f, 0.25f, 1};
    ChannelAssigns channels;
    for (int i = 0; i < kThreadedBenchCommands / 10; ++i) {
        device.SetWorldMatrix(kMatrix);
        device.SetViewMatrix(kMatrix);
        device.SetColor(kColor);
        device.SetBlendState(blend, 0.0f);
        device.SetDepthState(depth);
        // The width runs from 64 to 71 and starts over, so no round sets the same viewport as the
        // one before it.
        device.SetViewport(0, 0, 64 + (i & 7), 64);
        device.SetScissorRect(0, 0, 32, 32);
        device.DisableScissor();
        device.SetWireframe(false);
        vbo.DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    }
}

void BM_DirectCallsOnTheHeadlessDevice(benchmark::State& state) {
    NullGfxDevice device;
    VBO* vbo = device.CreateVBO();
    DeviceBlendState* blend = device.CreateBlendState(GfxBlendState());
    DeviceDepthState* depth = device.CreateDepthState(GfxDepthState());
    for (auto _ : state) IssueTypicalCommands(device, *vbo, blend, depth);
    state.SetItemsProcessed(state.iterations() * kThreadedBenchCommands);
    device.DeleteVBO(vbo);
}
BENCHMARK(BM_DirectCallsOnTheHeadlessDevice)->Unit(benchmark::kMicrosecond);

void BM_ThreadedClientMainThreadTime(benchmark::State& state) {
    NullGfxDevice device;
    // Declared after the device it wraps, so it is destroyed first and never outlives it.
    GfxDeviceClient client(&device, false, true, 0);
    VBO* vbo = client.CreateVBO();
    DeviceBlendState* blend = client.CreateBlendState(GfxBlendState());
    DeviceDepthState* depth = client.CreateDepthState(GfxDepthState());
    for (auto _ : state) {
        IssueTypicalCommands(client, *vbo, blend, depth);
        // The render thread catches up outside the measured time.
        state.PauseTiming();
        // Draining here also lets each iteration start without commands left over from the last
        // one.
        client.FinishRendering();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kThreadedBenchCommands);
    client.DeleteVBO(vbo);
}
// Wall-clock time, because the library otherwise goes by the main thread's CPU time, which leaves
// out time spent blocked on another thread.
BENCHMARK(BM_ThreadedClientMainThreadTime)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ThreadedClientUntilReplayed(benchmark::State& state) {
    NullGfxDevice device;
    GfxDeviceClient client(&device, false, true, 0);
    VBO* vbo = client.CreateVBO();
    DeviceBlendState* blend = client.CreateBlendState(GfxBlendState());
    DeviceDepthState* depth = client.CreateDepthState(GfxDepthState());
    for (auto _ : state) {
        IssueTypicalCommands(client, *vbo, blend, depth);
        client.FinishRendering();
    }
    state.SetItemsProcessed(state.iterations() * kThreadedBenchCommands);
    client.DeleteVBO(vbo);
}
BENCHMARK(BM_ThreadedClientUntilReplayed)->Unit(benchmark::kMicrosecond)->UseRealTime();

// On the ES 3 device: twelve commands per round, state sets and a small immediate quad.
void IssueTypicalES3Commands(GfxDevice& device, DeviceBlendState* blend, DeviceDepthState* depth) {
    static const float kMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static const float kColor[4] = {1, 0.5f, 0.25f, 1};
    // 100,000 / 12 rounds down to 8,333 rounds, or 99,996 calls, which is within 0.004 percent of
    // the reported item count.
    for (int i = 0; i < kThreadedBenchCommands / 12; ++i) {
        device.SetWorldMatrix(kMatrix);
        device.SetColor(kColor);
        device.SetBlendState(blend, 0.0f);
        device.SetDepthState(depth);
        device.SetViewport(0, 0, 64, 64);
        // Each vertex counts as a command of its own, which is how one quad brings the round to
        // twelve.
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateVertex(0, 0, 0);
        device.ImmediateVertex(8, 0, 0);
        device.ImmediateVertex(8, 8, 0);
        device.ImmediateVertex(0, 8, 0);
        device.ImmediateEnd();
        device.DisableScissor();
    }
}

GfxDeviceGLES30* ThreadedBenchES3Device() {
    // The initialiser runs once per process and its result is kept even when null, so after a
    // failed start both ES 3 benchmarks skip instead of trying again. The device is never deleted,
    // as later runs use it too.
    static GfxDeviceGLES30* device = [] {
        GfxDeviceGLES30* made = nullptr;
        // The order matters: entry points are loaded only if the context started, and the caps are
        // filled before the device is constructed.
        if (!ios::StartMainGLContext(3, 64, 64) || !LoadGles3EntryPoints()) return made;
        SetGLExtensionTextProvider(nullptr);
        InitGLES3Caps(GetGraphicsCaps());
        made = new GfxDeviceGLES30();
        SetGfxDevice(made);
        // Acquire and release move the context between threads, as the shell's seams do.
        ios::InstallMainGLContextSeams();
        // Column-major, with the translation in the last four numbers: 0 to 64 maps to -1 to 1 on
        // x and y. The quad's corner at 8 lands at 8 * 2 / 64 - 1 = -0.75.
        float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        made->SetProjectionMatrix(ortho);
        return made;
    }();
    return device;
}

void BM_ES3DirectOnTheMainThread(benchmark::State& state) {
    GfxDeviceGLES30* device = ThreadedBenchES3Device();
    if (device == nullptr) return state.SkipWithError("no ES 3 context");
    DeviceBlendState* blend = device->CreateBlendState(GfxBlendState());
    DeviceDepthState* depth = device->CreateDepthState(GfxDepthState());
    for (auto _ : state) {
        IssueTypicalES3Commands(*device, blend, depth);
        state.PauseTiming();
        device->FinishRendering();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kThreadedBenchCommands);
}
BENCHMARK(BM_ES3DirectOnTheMainThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ES3ThroughTheRenderThreadMainThreadTime(benchmark::State& state) {
    GfxDeviceGLES30* device = ThreadedBenchES3Device();
    if (device == nullptr) return state.SkipWithError("no ES 3 context");
    // Lives for this call only, while the device is shared: it is gone before another run uses the
    // device directly.
    GfxDeviceClient client(device, false, true, 0);
    DeviceBlendState* blend = client.CreateBlendState(GfxBlendState());
    DeviceDepthState* depth = client.CreateDepthState(GfxDepthState());
    for (auto _ : state) {
        IssueTypicalES3Commands(client, blend, depth);
        state.PauseTiming();
        client.FinishRendering();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kThreadedBenchCommands);
}
BENCHMARK(BM_ES3ThroughTheRenderThreadMainThreadTime)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
