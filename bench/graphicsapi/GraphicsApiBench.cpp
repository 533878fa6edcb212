/*
 * Measures how fast 1000 textured quads go through the script-facing GL class and directly through
 * the device's immediate-mode calls. Both benchmarks send the same corners in the same order, so
 * the gap between their rates is the cost of the GL layer. Both first run the same one-time setup,
 * so either can run alone.
 */
#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "scripting-api/rendering/Graphics.h"
#include "testsupport/ScriptingSetup.h"

namespace {

constexpr int kQuads = 1000;

void EnsureGraphicsApiWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.graphicsClasses = true;
    setup.messageHandlers = false;
    testsupport::StartScriptingWorld(setup);
    // A device that is already installed stays in use; the null device only fills an empty slot.
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
}

// One textured quad: four corners, each with a coordinate for every texture unit.
void BM_ManagedGLQuads(benchmark::State& state) {
    EnsureGraphicsApiWorld();
    using MorvaEngine::GL;
    for (auto _ : state) {
        GL::Begin(7);
        for (int i = 0; i < kQuads; ++i) {
            // Wraps x to 0..63, so quad 65 starts at x = 1 and the coordinates stay small whatever
            // the count.
            const float x = float(i & 63);
            GL::TexCoord2(0, 0);
            GL::Vertex3(x, 0, 0);
            GL::TexCoord2(0, 1);
            GL::Vertex3(x, 1, 0);
            GL::TexCoord2(1, 1);
            GL::Vertex3(x + 1, 1, 0);
            GL::TexCoord2(1, 0);
            GL::Vertex3(x + 1, 0, 0);
        }
        GL::End();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_ManagedGLQuads);

void BM_DeviceImmediateQuads(benchmark::State& state) {
    EnsureGraphicsApiWorld();
    for (auto _ : state) {
        GfxDevice& device = GetGfxDevice();
        device.ImmediateBegin(kPrimitiveQuads);
        for (int i = 0; i < kQuads; ++i) {
            const float x = float(i & 63);
            // The device is fetched again for each call, so the accessor's cost is part of the
            // measured time.
            GetGfxDevice().ImmediateTexCoordAll(0, 0, 0);
            GetGfxDevice().ImmediateVertex(x, 0, 0);
            GetGfxDevice().ImmediateTexCoordAll(0, 1, 0);
            GetGfxDevice().ImmediateVertex(x, 1, 0);
            GetGfxDevice().ImmediateTexCoordAll(1, 1, 0);
            GetGfxDevice().ImmediateVertex(x + 1, 1, 0);
            GetGfxDevice().ImmediateTexCoordAll(1, 0, 0);
            GetGfxDevice().ImmediateVertex(x + 1, 0, 0);
        }
        device.ImmediateEnd();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_DeviceImmediateQuads);

}  // namespace
