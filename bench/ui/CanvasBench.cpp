// Preparing a canvas of 1,000 one-quad elements in two materials, some overlapping: the full
// preparation (element list rebuilt, every renderer synced, overlap sort, batches, mesh fill), the
// preparation after one colour change (sync, sort, batches, mesh fill), and the sort and batches
// alone; against memcpy of the same 4,000 vertices (240,000 bytes).

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIModule.h"
#include "platform/ios/Screen.h"
#include "testsupport/EngineSetup.h"

namespace {

// Other sizes follow from this one: 40 columns make 25 full rows, four vertices each make the
// 4,000 that the baseline copies, and half of it picks the element that changes colour.
constexpr int kElements = 1000;

void RegisterCanvasBenchClasses() {
    RegisterBehaviourClasses();
    RegisterUIClasses();
}

// The component pointers are borrowed: the scene destroys nothing itself. The vertex list repeats
// what the renderers were given, in element order, for the byte counts and the memcpy baseline.
struct CanvasScene {
    UI::Canvas* canvas = nullptr;
    std::vector<UI::CanvasRenderer*> renderers;
    std::vector<UI::UIVertex> vertices;

    CanvasScene() {
        CreateAllowNameConversionTable();
        testsupport::EngineSetup setup;
        setup.registerClasses = &RegisterCanvasBenchClasses;
        testsupport::StartEngine(setup);
        ios::GetScreenManager().UpdateSurfaceSize(1024, 768, 3);
        Morva::GameObject* root = CreateGameObject("canvas", "RectTransform", nullptr);
        canvas = static_cast<UI::Canvas*>(AddComponentByName(*root, "Canvas", nullptr));
        canvas->SetRenderMode(UI::kScreenSpaceOverlay);
        for (int i = 0; i < kElements; ++i) {
            Morva::GameObject* go = CreateGameObject("quad", "RectTransform", "CanvasRenderer", nullptr);
            go->GetTransform()->SetParent(root->GetTransform(), false);
            auto* renderer = static_cast<UI::CanvasRenderer*>(go->FindComponentOfExactClass(222));
            // A grid of 40 columns; every third quad is wider and overlaps its right neighbour.
            float x = float(i % 40) * 25.0f - 500.0f, y = float(i / 40) * 25.0f - 300.0f;
            // Columns and rows are 25 apart: a width of 40 reaches 15 units into the next column,
            // 20 leaves a gap of 5, and the height of 20 keeps rows apart. Quad 43 is in column 3
            // of row 1, at x -425 and y -275, and is narrow because 43 % 3 is 1.
            float w = i % 3 == 0 ? 40.0f : 20.0f;
            UI::UIVertex quad[4] = {};
            const float xs[4] = {x, x, x + w, x + w}, ys[4] = {y, y + 20, y + 20, y};
            for (int c = 0; c < 4; ++c) {
                quad[c].position[0] = xs[c];
                quad[c].position[1] = ys[c];
                quad[c].color = UI::UIColor32{255, 255, 255, 255};
                vertices.push_back(quad[c]);
            }
            renderer->SetVertices(quad, 4);
            // Every fifth quad, 200 in all, takes the other material, so overlaps can cross
            // materials: quad 9 is wide and overlaps quad 10, which has the other one.
            renderer->SetMaterial(i % 5 == 0 ? 900002 : 900001, 0);
            renderers.push_back(renderer);
        }
        // Done once here so the draw list has its elements; the sort benchmark reads them without
        // calling Prepare itself.
        canvas->Prepare();
    }
};

// Built on the first call and shared, so the engine starts once whichever benchmark runs first.
CanvasScene& Scene() {
    static CanvasScene scene;
    return scene;
}

void BM_PrepareCanvasRebuildingEverything(benchmark::State& state) {
    CanvasScene& scene = Scene();
    for (auto _ : state) {
        // Raised before each Prepare, so no iteration can reuse the element list of the last one.
        scene.canvas->GetDrawList().rebuildElementList = 1;
        benchmark::DoNotOptimize(scene.canvas->Prepare());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scene.vertices.size() * sizeof(UI::UIVertex)));
}
BENCHMARK(BM_PrepareCanvasRebuildingEverything);

void BM_PrepareCanvasAfterOneColourChange(benchmark::State& state) {
    CanvasScene& scene = Scene();
    float color[4] = {1, 1, 1, 1};
    for (auto _ : state) {
        // The colour alternates 0.5, 1, 0.5 within a run, so each call differs from the one
        // before. Both values are exact in binary, which makes the equality test reliable.
        color[0] = color[0] == 1.0f ? 0.5f : 1.0f;
        scene.renderers[kElements / 2]->SetColor(color);
        benchmark::DoNotOptimize(scene.canvas->Prepare());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scene.vertices.size() * sizeof(UI::UIVertex)));
}
BENCHMARK(BM_PrepareCanvasAfterOneColourChange);

void BM_SortAndBatchElements(benchmark::State& state) {
    CanvasScene& scene = Scene();
    const auto& elements = scene.canvas->GetDrawList().elements;
    // As long as the input, since the sort may keep every element. The canvas's own list is only
    // read, so each iteration sorts the same input.
    std::vector<UI::CanvasDrawElement> sorted(elements.size());
    DynamicArray<UI::CanvasBatch> batches;
    for (auto _ : state) {
        int32_t kept = UI::SortElements(elements.data(), int32_t(elements.size()), sorted.data());
        UI::BuildBatches(sorted.data(), kept, batches);
        benchmark::DoNotOptimize(batches.size());
    }
}
BENCHMARK(BM_SortAndBatchElements);

void BM_MemcpyVertexBytes(benchmark::State& state) {
    CanvasScene& scene = Scene();
    std::vector<UI::UIVertex> out(scene.vertices.size());
    for (auto _ : state) {
        std::memcpy(out.data(), scene.vertices.data(), scene.vertices.size() * sizeof(UI::UIVertex));
        // Makes the compiler assume the copied bytes are read, so it cannot drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scene.vertices.size() * sizeof(UI::UIVertex)));
}
BENCHMARK(BM_MemcpyVertexBytes);

}  // namespace
