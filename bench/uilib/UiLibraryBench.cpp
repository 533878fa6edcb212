/*
 * Measures two jobs of the UI library over 500 graphics, each against plain code doing the same
 * core work: finding what lies under a moving pointer, and refilling the geometry of graphics
 * marked dirty. The scene builds scripting objects on top of native ones and runs one whole frame,
 * so timing starts from placed and batched graphics. The two pointer loops follow the same path
 * over the same grid, and the two geometry loops do not prepare the canvas. Each scene takes its
 * canvas down again, because a frame visits every canvas the manager lists.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIVertex.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/Graphic.h"
#include "scripting-api/ui/core/GraphicRaycaster.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using namespace MorvaEngine;
namespace mui = MorvaEngine::UI;

constexpr int kGraphics = 500;

// Adds nothing to its base class, so the geometry cost measured is the base's own. It has to be
// registered, through the setup's callback, before a scene adds it as a component.
class BenchGraphic : public mui::Graphic {
    MORVA_MEMBERLESS_CLASS("Bench", BenchGraphic, mui::Graphic)
};

void RegisterBenchClasses() { managed::ClassList<BenchGraphic>::Register(managed::GetGameImage()); }

void EnsureWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.uiClasses = true;
    setup.delayedCalls = true;
    setup.registerGameClasses = &RegisterBenchClasses;
    testsupport::StartScriptingWorld(setup);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    ios::GetScreenManager().UpdateSurfaceSize(800, 600, 3);
}

// An overlay canvas with a raycaster and 500 graphics of 40 x 40 on a 25 x 20 grid (32 pixels
// apart, so neighbours overlap), placed and batched.
struct CanvasScene {
    CanvasScene() {
        EnsureWorld();
        Morva::GameObject* canvasNative = CreateGameObject("canvas", "RectTransform", nullptr);
        canvasId = canvasNative->GetInstanceID();
        auto* canvasGo = static_cast<GameObject*>(GetScriptingWrapper(canvasNative));
        auto* canvas = canvasGo->AddComponent<Canvas>();
        // The scripting canvas and the native one are separate objects that share an instance ID;
        // the render mode is set on the native one.
        static_cast<::UI::Canvas*>(FindObjectFromInstanceID(canvas->GetInstanceID()))->SetRenderMode(0);
        raycaster.Reset(canvasGo->AddComponent<mui::GraphicRaycaster>());
        ::UI::UpdateCanvasRectTransforms();
        graphics.Reset(managed::New<managed::List<mui::Graphic*>>());
        for (int i = 0; i < kGraphics; ++i) {
            Morva::GameObject* native = CreateGameObject("g", "RectTransform", nullptr);
            auto* go = static_cast<GameObject*>(GetScriptingWrapper(native));
            go->get_transform()->SetParent(canvasGo->get_transform(), false);
            go->AddComponent<CanvasRenderer>();
            auto* rt = static_cast<RectTransform*>(go->get_transform());
            rt->set_sizeDelta(Vector2{40, 40});
            // Offsets are from the canvas centre, (400, 300) on the 800 x 600 surface. Graphic 0
            // at (-384, -284) is centred on pixel (16, 16), and graphic 26, in column 1 of row 1,
            // on (48, 48).
            rt->set_anchoredPosition(Vector2{float(i % 25) * 32 - 384, float(i / 25) * 32 - 284});
            graphics->Add(go->AddComponent<BenchGraphic>());
        }
        Frame();
    }
    ~CanvasScene() {
        if (Morva::Object* o = FindObjectFromInstanceID(canvasId)) DestroyObjectImmediate(o, true);
    }
    // The order matters: scripts write layout and vertices first, then the canvas rectangles are
    // updated, and Prepare builds batches from the result.
    static void Frame() {
        Canvas::SendWillRenderCanvases();
        ::UI::UpdateCanvasRectTransforms();
        for (::UI::Canvas* c : ::UI::GetCanvasManager().GetCanvases()) c->Prepare();
    }
    int32_t canvasId = 0;
    managed::Handle<mui::GraphicRaycaster> raycaster;
    managed::Handle<managed::List<mui::Graphic*>> graphics;
};

void BM_GraphicRaycaster500(benchmark::State& state) {
    CanvasScene scene;
    auto* data = managed::New<EventSystems::PointerEventData>(static_cast<EventSystems::EventSystem*>(nullptr));
    // Roots the object for the garbage collector while the loop uses the plain pointer.
    managed::Handle<EventSystems::PointerEventData> keep(data);
    auto* results = managed::New<managed::List<EventSystems::RaycastResult>>();
    managed::Handle<managed::List<EventSystems::RaycastResult>> keepResults(results);
    int64_t hits = 0;
    float x = 0;
    for (auto _ : state) {
        data->position = Vector2{100.0f + x, 300.0f};
        // The offset runs 0, 7, 14 up to 504 and then starts over, so the pointer visits 73
        // positions from 100 to 604.
        x = x > 500 ? 0 : x + 7;
        results->Clear();
        scene.raycaster->Raycast(data, results);
        hits += results->Count();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GraphicRaycaster500);

// Baseline: the same rectangle tests over a plain array, the hits sorted by depth.
void BM_PlainRectLoop500(benchmark::State& state) {
    struct Box {
        float x0, y0, x1, y1;
        int depth;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < kGraphics; ++i) {
        float cx = float(i % 25) * 32 + 16, cy = float(i / 25) * 32 + 16;
        boxes.push_back({cx - 20, cy - 20, cx + 20, cy + 20, i});
    }
    std::vector<const Box*> hits;
    int64_t total = 0;
    float x = 0;
    for (auto _ : state) {
        float px = 100.0f + x, py = 300.0f;
        x = x > 500 ? 0 : x + 7;
        hits.clear();
        for (const Box& b : boxes) {
            // Edges count as inside. At (100, 300) the box centred at x = 80 ends exactly at 100
            // and is hit together with the next one, so boxes 227 and 228 are found and the sort
            // puts 228 first.
            if (px >= b.x0 && px <= b.x1 && py >= b.y0 && py <= b.y1) hits.push_back(&b);
        }
        std::sort(hits.begin(), hits.end(), [](const Box* a, const Box* b) { return a->depth > b->depth; });
        total += int64_t(hits.size());
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainRectLoop500);

void BM_RegistryFrame500DirtyGraphics(benchmark::State& state) {
    CanvasScene scene;
    for (auto _ : state) {
        // Every graphic is marked in each iteration, because the event uses the marks up and the
        // next one would find nothing to refill.
        for (int32_t i = 0; i < scene.graphics->Count(); ++i) (*scene.graphics.Get())[i]->SetVerticesDirty();
        Canvas::SendWillRenderCanvases();
    }
    state.SetItemsProcessed(state.iterations() * kGraphics);
}
BENCHMARK(BM_RegistryFrame500DirtyGraphics);

// Baseline: the same quads written straight into the 500 renderers.
void BM_DirectVertexFill500(benchmark::State& state) {
    CanvasScene scene;
    std::vector<::UI::CanvasRenderer*> renderers;
    for (int32_t i = 0; i < scene.graphics->Count(); ++i) {
        CanvasRenderer* r = (*scene.graphics.Get())[i]->get_canvasRenderer();
        // The native renderers are looked up before the loop, so only the filling is timed.
        renderers.push_back(static_cast<::UI::CanvasRenderer*>(FindObjectFromInstanceID(r->GetInstanceID())));
    }
    std::vector<::UI::UIVertex> quad(4);
    for (auto _ : state) {
        for (::UI::CanvasRenderer* r : renderers) {
            // Corners lie 20 either side of the centre, the same 40 x 40 as the scene's graphics.
            const float corners[4][2] = {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}};
            for (int c = 0; c < 4; ++c) {
                quad[size_t(c)] = ::UI::UIVertex{};
                quad[size_t(c)].position[0] = corners[c][0];
                quad[size_t(c)].position[1] = corners[c][1];
                quad[size_t(c)].color = {255, 255, 255, 255};
            }
            r->SetVertices(quad.data(), 4);
        }
    }
    state.SetItemsProcessed(state.iterations() * kGraphics);
}
BENCHMARK(BM_DirectVertexFill500);

}  // namespace
