// Setting a warm material pass against the device calls it issues, made directly.
#include <benchmark/benchmark.h>

#include <cstdarg>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"

namespace {

// The material takes its colour from the default of _Color, (1, 0.5, 0.25, 1), the same four
// numbers BM_DirectDeviceCalls passes to SetColor.
const char* const kBenchShader =
    "Shader \"Bench/Opaque\" { Properties { _Color (\"Main\", Color) = (1, 0.5, 0.25, 1) } "
    "SubShader { Pass { Lighting Off Cull Back ZWrite On ZTest LEqual Blend SrcAlpha OneMinusSrcAlpha "
    "Color [_Color] } } }";

// Sets up the runtime and builds the material on the first call; later calls return the same
// pointer, so the registration below runs once however many benchmarks are selected. The material
// is kept until the process ends.
Morva::Material* BenchMaterial() {
    static Morva::Material* material = nullptr;
    if (material != nullptr) return material;
    Thread::SetMainThreadID();
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    // The order matters: registries first, then the class registrations, then the initialization
    // that works on the registered classes. The device follows, and the shader and material are
    // created only after all of that.
    InitializeObjectRegistries();
    RegisterObjectModelClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
    InitializeClassRegistry();
    InitializeClasses();
    InstallNullGfxDevice();
    Tintora::StaticInitialize();
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    shader->SetScriptText(kBenchShader);
    material = Morva::Material::CreateMaterialWithShader(shader, 0);
    material->SetPass(0, 0);  // warms state objects and the program variant
    return material;
}

// Measures the full SetPass path, with first-use costs already paid inside BenchMaterial.
void BM_MaterialSetPassWarm(benchmark::State& state) {
    Morva::Material* material = BenchMaterial();
    for (auto _ : state) benchmark::DoNotOptimize(material->SetPass(0, 0));
}
BENCHMARK(BM_MaterialSetPassWarm);

// The runtime pass alone, without the material's keyword scope, shader resolve and index checks.
void BM_RuntimePassApplyWarm(benchmark::State& state) {
    Morva::Material* material = BenchMaterial();
    Morva::Shader* shader = material->GetShader();
    for (auto _ : state)
        benchmark::DoNotOptimize(shader->ApplyPass(0, 0, int32_t(material->GetStateKey()), material->GetProperties()));
}
BENCHMARK(BM_RuntimePassApplyWarm);

// Baseline: the fog, lighting, colour and three state-object calls a fixed-function pass makes.
void BM_DirectDeviceCalls(benchmark::State& state) {
    // Called only for its setup: it installs the device that GetGfxDevice returns on the next
    // line. The material itself is not used.
    BenchMaterial();
    GfxDevice& device = GetGfxDevice();
    GfxBlendState blend;
    GfxDepthState depth;
    GfxRasterState raster;
    // The state objects are created before the loop from default descriptions, so only setting
    // them is timed.
    DeviceBlendState* blendState = device.CreateBlendState(blend);
    DeviceDepthState* depthState = device.CreateDepthState(depth);
    DeviceRasterState* rasterState = device.CreateRasterState(raster);
    const float color[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    for (auto _ : state) {
        device.DisableFog();
        device.SetFFLighting(false, false, 0);
        device.SetColor(color);
        device.SetBlendState(blendState, 0.0f);
        device.SetDepthState(depthState);
        device.SetRasterState(rasterState);
        // Makes the compiler treat memory as read and changed here, so it cannot drop or merge
        // stores across iterations.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectDeviceCalls);

}  // namespace
