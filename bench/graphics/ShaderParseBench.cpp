// Parsing and building a generated shader text of 200 passes (properties, categories, render state,
// texture stages, program blocks with variants for several platforms, grab passes) on the headless
// device, in bytes per second, against splitting the same text into whitespace-separated
// std::string_view tokens. Goal: at least 20 MB/s.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderBuild.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "testsupport/ShaderTextSamples.h"

namespace {

const std::string& ShaderBenchText() {
    static const std::string text = [] {
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
        if (Tintora::GetGlobalProperties() == nullptr) Tintora::StaticInitialize();
        // Render textures on, so the grab passes count as supported.
        Tintora::GrabPassServices services;
        services.renderTexturesEnabled = [] { return true; };
        Tintora::SetGrabPassServices(services);
        return testsupport::MakeShaderText(200);
    }();
    return text;
}

void BM_ShaderParseAndBuild(benchmark::State& state) {
    const std::string& text = ShaderBenchText();
    size_t passes = 0;
    for (auto _ : state) {
        ShaderErrors errors;
        std::vector<int> dependencies;
        std::unique_ptr<Tintora::ParserShader> tree;
        auto shader = Tintora::ParseAndBuildShader(text.data(), text.size(), dependencies, false, tree, errors,
                                                   kGfxRendererGLES20, nullptr);
        if (shader != nullptr) passes += shader->subShaders.size();
        benchmark::DoNotOptimize(shader.get());
    }
    if (passes == 0) state.SkipWithError("the generated text did not build");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ShaderParseAndBuild)->Unit(benchmark::kMillisecond);

void BM_ShaderParseOnly(benchmark::State& state) {
    const std::string& text = ShaderBenchText();
    for (auto _ : state) {
        ShaderErrors errors;
        auto tree = Tintora::ParseShader(text.data(), text.size(), kGfxRendererGLES20, errors);
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ShaderParseOnly)->Unit(benchmark::kMillisecond);

// Baseline: whitespace tokens of the same text as string views.
void BM_ShaderTextWhitespaceTokens(benchmark::State& state) {
    const std::string& text = ShaderBenchText();
    std::vector<std::string_view> tokens;
    for (auto _ : state) {
        tokens.clear();
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
            size_t start = i;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') ++i;
            if (i > start) tokens.emplace_back(text.data() + start, i - start);
        }
        benchmark::DoNotOptimize(tokens.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ShaderTextWhitespaceTokens)->Unit(benchmark::kMillisecond);

}  // namespace
