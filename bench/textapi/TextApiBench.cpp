/*
 * Measures the scripting-side text and canvas calls: handing vertices to a canvas renderer as a
 * list or as an array, and filling a text generator with and without invalidating it first.
 * EnsureTextWorld creates the shared objects once and keeps them in static roots, so it has to run
 * before a benchmark reads a root or asks for BenchSettings. A plain memcpy of the same number of
 * bytes gives the vertex uploads a baseline.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialization/FontLayout.h"
#include "Runtime/Text/Font.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/text/TextGeneration.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "testsupport/ScriptingSetup.h"

namespace {

constexpr int32_t kTextBenchVertices = 4096;

managed::StaticRoot<MorvaEngine::CanvasRenderer> s_BenchRenderer;
managed::StaticRoot<managed::List<MorvaEngine::UIVertex>> s_BenchVertexList;
managed::StaticRoot<managed::Array<MorvaEngine::UIVertex>> s_BenchVertexArray;
managed::StaticRoot<MorvaEngine::TextGenerator> s_BenchGenerator;
managed::StaticRoot<System::String> s_BenchText;
managed::StaticRoot<MorvaEngine::Font> s_BenchFont;

// The flag is shared by the benchmarks that call this, so whichever runs first pays for the setup,
// outside its timed loop. Later callers reuse the same renderer, font and generator, including any
// state an earlier benchmark left in them.
void EnsureTextWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.uiClasses = true;
    setup.textClasses = true;
    setup.messageHandlers = false;
    testsupport::StartScriptingWorld(setup);

    // The component names form a variable-length argument list, and the nullptr ends it.
    Morva::GameObject* go = CreateGameObject("element", "RectTransform", "CanvasRenderer", nullptr);
    s_BenchRenderer = static_cast<MorvaEngine::CanvasRenderer*>(
        GetScriptingWrapper(go->FindComponentOfClass(UI::CanvasRenderer::kClassID)));
    s_BenchVertexArray = managed::Array<MorvaEngine::UIVertex>::New(kTextBenchVertices);
    s_BenchVertexList = managed::New<managed::List<MorvaEngine::UIVertex>>(kTextBenchVertices);
    // List and array receive identical vertices, so the two upload benchmarks differ just in the
    // container. Vertex 8, for example, sits at (8, 1, 0).
    for (int32_t i = 0; i < kTextBenchVertices; ++i) {
        MorvaEngine::UIVertex v = MorvaEngine::UIVertex::get_simpleVert();
        v.position = MorvaEngine::Vector3{float(i), float(i % 7), 0};
        (*s_BenchVertexArray.Get())[i] = v;
        s_BenchVertexList.Get()->Add(v);
    }

    // A bitmap font with a glyph for every printable ASCII character.
    Morva::Font* font = CreateObject<Morva::Font>();
    font->Reset();
    FontLayout& layout = font->GetLayout();
    layout.m_ConvertCase = 0;
    layout.m_FontSize = 16;
    layout.m_LineSpacing = 18;
    // Codes 32 to 126 give 95 glyphs, each 8 wide. They must be in the layout before
    // AwakeAfterLoad is called.
    for (uint32_t c = 32; c < 127; ++c) {
        CharacterInfo info;
        info.index = c;
        info.vert = {0, 0, 8, -12};
        info.width = 8;
        layout.m_CharacterRects.push_back(info);
    }
    font->AwakeAfterLoad(1);
    s_BenchFont = static_cast<MorvaEngine::Font*>(GetScriptingWrapper(font));
    // The sentence is 45 characters with its trailing space, so five copies make 225 and the
    // resize keeps 200: four whole sentences and "The quick brown fox ".
    std::string text;
    while (text.size() < 200) text += "The quick brown fox jumps over the lazy dog. ";
    text.resize(200);
    s_BenchText = System::String::New(text.c_str());
    s_BenchGenerator = managed::New<MorvaEngine::TextGenerator>();
}

// Reads s_BenchFont, so calling it before EnsureTextWorld would put an unset font in the settings.
// Fields not assigned here keep the value that the empty braces give them.
MorvaEngine::TextGenerationSettings BenchSettings() {
    MorvaEngine::TextGenerationSettings s{};
    s.font = s_BenchFont.Get();
    s.color = MorvaEngine::Color{1, 1, 1, 1};
    s.lineSpacing = 1;
    s.scaleFactor = 1;
    s.richText = true;
    s.generationExtents = MorvaEngine::Vector2{400, 400};
    s.pivot = MorvaEngine::Vector2{0.5f, 0.5f};
    return s;
}

void BM_CanvasRendererSetVerticesList(benchmark::State& state) {
    EnsureTextWorld();
    MorvaEngine::CanvasRenderer* renderer = s_BenchRenderer.Get();
    managed::List<MorvaEngine::UIVertex>* vertices = s_BenchVertexList.Get();
    for (auto _ : state) {
        renderer->SetVertices(vertices);
        // Makes the compiler treat memory as observed, so stores made by the call cannot be
        // dropped as unused.
        benchmark::ClobberMemory();
    }
    // Counts 60 bytes per vertex, 245,760 per iteration, the same amount the memcpy baseline
    // moves.
    state.SetBytesProcessed(state.iterations() * int64_t(kTextBenchVertices) * 60);
}
BENCHMARK(BM_CanvasRendererSetVerticesList);

void BM_CanvasRendererSetVerticesArray(benchmark::State& state) {
    EnsureTextWorld();
    MorvaEngine::CanvasRenderer* renderer = s_BenchRenderer.Get();
    managed::Array<MorvaEngine::UIVertex>* vertices = s_BenchVertexArray.Get();
    for (auto _ : state) {
        // Unlike the list version, this overload takes the vertex count separately; it must not
        // exceed the array's length, and here it equals it.
        renderer->SetVertices(vertices, kTextBenchVertices);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kTextBenchVertices) * 60);
}
BENCHMARK(BM_CanvasRendererSetVerticesArray);

void BM_MemcpyUIVertexBytes(benchmark::State& state) {
    // Both buffers are filled on construction, so their memory is already written before timing
    // starts. The order matters too: the size of the second is taken from the first.
    std::vector<char> from(size_t(kTextBenchVertices) * 60, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}
BENCHMARK(BM_MemcpyUIVertexBytes);

void BM_TextGeneratorPopulateCacheHit(benchmark::State& state) {
    EnsureTextWorld();
    MorvaEngine::TextGenerator* generator = s_BenchGenerator.Get();
    const MorvaEngine::TextGenerationSettings settings = BenchSettings();
    // Primes the generator before timing, so each timed call repeats the text and settings of the
    // call before it. Without this, the first timed call would depend on which benchmark last used
    // the shared generator.
    generator->Populate(s_BenchText.Get(), settings);
    for (auto _ : state) benchmark::DoNotOptimize(generator->Populate(s_BenchText.Get(), settings));
}
BENCHMARK(BM_TextGeneratorPopulateCacheHit);

void BM_TextGeneratorPopulateGenerates(benchmark::State& state) {
    EnsureTextWorld();
    MorvaEngine::TextGenerator* generator = s_BenchGenerator.Get();
    const MorvaEngine::TextGenerationSettings settings = BenchSettings();
    for (auto _ : state) {
        // Discards the earlier result so that the Populate below cannot reuse it. The cost of
        // Invalidate is part of the measured time.
        generator->Invalidate();
        benchmark::DoNotOptimize(generator->Populate(s_BenchText.Get(), settings));
    }
}
BENCHMARK(BM_TextGeneratorPopulateGenerates);

}  // namespace
