/*
 * Times material setters and a 1024 x 1024 texture read twice, once through the managed scripting
 * API and once on the native object behind it, so the difference is the cost of the managed layer.
 * A plain memcpy of the same number of bytes stands beside the texture reads as a yardstick. Each
 * benchmark first calls EnsureWorld, which builds the shared material and texture on its first
 * call and returns at once afterwards. Property IDs and native references are resolved before the
 * timed loops, so only the calls themselves are measured.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// One iteration is a batch of 1000 setter calls, which makes the loop's own cost small;
// SetItemsProcessed multiplies by the same constant, so the rate is per call.
constexpr int kCalls = 1000;

// Filled by EnsureWorld; reading either root before that call finds no object.
managed::StaticRoot<MorvaEngine::Material> s_Material;
managed::StaticRoot<MorvaEngine::Texture2D> s_Texture;

// The bridge with the scripting API, a material over a shader with a float and a colour, and a
// readable 1024 x 1024 RGBA32 texture.
void EnsureWorld() {
    // The flag goes up before the work, so the set-up runs at most once per process, whichever
    // benchmark is run first or filtered out.
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.graphicsClasses = true;
    setup.messageHandlers = false;
    testsupport::StartScriptingWorld(setup);
    // A device that is already installed is kept. One has to be in place before the shader,
    // material and texture below are made.
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    Tintora::StaticInitialize();
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    // The property names _Color and _Gloss declared here are the ones the benchmarks look up;
    // rename them in both places.
    shader->SetScriptText(
        "Shader \"Bench/Colored\" { Properties { _Color (\"Main\", Color) = (1, 1, 1, 1) _Gloss (\"Gloss\", Float) = "
        "0.5 } SubShader { Pass { Color [_Color] } } }");
    s_Material = managed::New<MorvaEngine::Material>(static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader)));
    // At 4 bytes a pixel this is 1024 * 1024 * 4 = 4,194,304 bytes, the figure written out in the
    // texture benchmarks. A new size or format here means changing them too.
    s_Texture = managed::New<MorvaEngine::Texture2D>(1024, 1024, MorvaEngine::TextureFormat::RGBA32, false);
}

void BM_ManagedMaterialSetFloatByID(benchmark::State& state) {
    EnsureWorld();
    MorvaEngine::Material* material = s_Material;
    const int32_t id = MorvaEngine::Shader::PropertyToID(System::String::New("_Gloss"));
    float value = 0.0f;
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) material->SetFloat(id, value += 1.0f);
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ManagedMaterialSetFloatByID);

void BM_NativeMaterialSetFloat(benchmark::State& state) {
    EnsureWorld();
    // The same material as in the managed benchmark, unwrapped once outside the loop, so the timed
    // calls go straight to the native setter.
    Morva::Material& material = ScriptingObjectToMaterialOrThrow(s_Material.Get());
    const int32_t id = MorvaEngine::Shader::PropertyToID(System::String::New("_Gloss"));
    float value = 0.0f;
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) material.SetFloat(id, value += 1.0f);
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_NativeMaterialSetFloat);

void BM_ManagedMaterialSetColorByID(benchmark::State& state) {
    EnsureWorld();
    MorvaEngine::Material* material = s_Material;
    const int32_t id = MorvaEngine::Shader::PropertyToID(System::String::New("_Color"));
    MorvaEngine::Color color{0.0f, 0.25f, 0.5f, 1.0f};
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) {
            color.r += 1.0f;
            material->SetColor(id, color);
        }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ManagedMaterialSetColorByID);

void BM_NativeMaterialSetColor(benchmark::State& state) {
    EnsureWorld();
    Morva::Material& material = ScriptingObjectToMaterialOrThrow(s_Material.Get());
    const int32_t id = MorvaEngine::Shader::PropertyToID(System::String::New("_Color"));
    // Starts from the same four components as the managed colour, so both variants write the same
    // sequence.
    ColorRGBAf color(0.0f, 0.25f, 0.5f, 1.0f);
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) {
            color.r += 1.0f;
            material.SetColor(id, color);
        }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_NativeMaterialSetColor);

void BM_ManagedGetPixels32_1024(benchmark::State& state) {
    EnsureWorld();
    MorvaEngine::Texture2D* texture = s_Texture;
    // The returned array is a new managed object on each pass, so its allocation, and any
    // collection it brings on, is part of the time.
    for (auto _ : state) benchmark::DoNotOptimize(texture->GetPixels32());
    state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
}
BENCHMARK(BM_ManagedGetPixels32_1024);

// The texture's own read into a buffer made once: the part of the managed call that is not the
// managed array's allocation.
void BM_NativeGetPixels32_1024(benchmark::State& state) {
    EnsureWorld();
    const Morva::Texture2D& texture = ScriptingObjectToTexture2DOrThrow(s_Texture.Get());
    std::vector<ColorRGBA32> destination(1024 * 1024);
    for (auto _ : state) {
        texture.GetPixels32(0, destination.data());
        benchmark::DoNotOptimize(destination.data());
        // Tells the compiler that memory may be read here, so the writes into the buffer cannot be
        // dropped; the line before only keeps the pointer alive.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
}
BENCHMARK(BM_NativeGetPixels32_1024);

void BM_MemcpyTextureBytes_1024(benchmark::State& state) {
    EnsureWorld();
    const Morva::Texture2D& texture = ScriptingObjectToTexture2DOrThrow(s_Texture.Get());
    // The vector is zero-filled on construction, so its pages are already touched before the first
    // timed copy.
    std::vector<uint8_t> destination(1024 * 1024 * 4);
    for (auto _ : state) {
        // The length comes from the destination, so the texture's raw data must hold at least
        // 4,194,304 bytes.
        std::memcpy(destination.data(), texture.GetRawImageData(), destination.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 1024 * 1024 * 4);
}
BENCHMARK(BM_MemcpyTextureBytes_1024);

}  // namespace
