/*
 * Measures what the layout system costs for a row of 20 columns holding 500 elements, and what a
 * sliced image costs in vertices, each against a baseline that does the bare work directly. Each
 * benchmark builds its scene outside the timed loop; the constructor starts the scripting world if
 * no earlier scene did, and the destructor removes the scene's objects. A rebuild is timed as a
 * pair of steps, marking the root and then sending the will-render event. Two further benchmarks
 * compare a width query after a component change with one answered from kept results.
 */
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/ComponentListVersion.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/ios/Screen.h"
#include "platform/managed/GCHandle.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/Image.h"
#include "scripting-api/ui/layout/LayoutGroups.h"
#include "scripting-api/ui/layout/LayoutRebuilder.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using namespace MorvaEngine;
namespace mui = MorvaEngine::UI;

constexpr int kColumns = 20;
constexpr int kRows = 25;  // 20 columns of 25 = 500 elements

// The world is started once per process and stays up for later scenes. The flag is set before the
// start, so a nested call would return at once.
void EnsureLayoutWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.uiClasses = true;
    setup.delayedCalls = true;
    setup.graphicsClasses = true;  // sprites
    testsupport::StartScriptingWorld(setup);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    ios::GetScreenManager().UpdateSurfaceSize(800, 600, 3);
}

GameObject* LayoutBenchGo(const char* name, GameObject* parent) {
    Morva::GameObject* native = CreateGameObject(name, "RectTransform", nullptr);
    auto* go = static_cast<GameObject*>(GetScriptingWrapper(native));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// A horizontal row of 20 vertical columns with 25 elements each (min 10, preferred 20).
struct NestedGroups {
    NestedGroups() {
        EnsureLayoutWorld();
        GameObject* rootGo = LayoutBenchGo("row", nullptr);
        // The ID is kept instead of a pointer, so the destructor can look the object up and do
        // nothing if it has already gone.
        rootId = rootGo->GetInstanceID();
        root.Reset(static_cast<RectTransform*>(rootGo->get_transform()));
        root->set_sizeDelta(Vector2{800, 600});
        rootGo->AddComponent<mui::HorizontalLayoutGroup>();
        elements.Reset(managed::New<managed::List<RectTransform*>>());
        for (int c = 0; c < kColumns; ++c) {
            GameObject* column = LayoutBenchGo("column", rootGo);
            column->AddComponent<mui::VerticalLayoutGroup>();
            for (int r = 0; r < kRows; ++r) {
                GameObject* element = LayoutBenchGo("element", column);
                auto* e = element->AddComponent<mui::LayoutElement>();
                e->set_minWidth(10);
                e->set_preferredWidth(20);
                e->set_minHeight(10);
                e->set_preferredHeight(20);
                // Added column by column, so index i is row i % 25 of column i / 25; the direct
                // baseline works out its positions from that.
                elements->Add(static_cast<RectTransform*>(element->get_transform()));
            }
        }
        // Lays the scene out once here, so the first layout of new objects stays out of the
        // timings.
        Canvas::SendWillRenderCanvases();
    }
    ~NestedGroups() {
        // Columns and elements sit below the root and go with it.
        if (Morva::Object* o = FindObjectFromInstanceID(rootId)) DestroyObjectImmediate(o, true);
    }
    int32_t rootId = 0;
    managed::Handle<RectTransform> root;
    managed::Handle<managed::List<RectTransform*>> elements;
};

void BM_LayoutRebuild500(benchmark::State& state) {
    NestedGroups scene;
    for (auto _ : state) {
        // Marked again in each iteration, since an event sent with nothing marked would leave no
        // layout to do.
        mui::LayoutRebuilder::MarkLayoutForRebuild(scene.root.Get());
        Canvas::SendWillRenderCanvases();
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_LayoutRebuild500);

// Baseline: the same 500 rectangles placed directly (anchors, position and size per element).
void BM_DirectRects500(benchmark::State& state) {
    NestedGroups scene;
    for (auto _ : state) {
        for (int32_t i = 0; i < scene.elements->Count(); ++i) {
            RectTransform* rt = (*scene.elements.Get())[i];
            // The sizes divide the 800 x 600 root evenly: 800 / 20 = 40 wide and 600 / 25 = 24
            // high. Element 27 is row 2 of the second column, so its y is 48; its left inset is 0
            // because insets are measured from its own column.
            const float y = float(i % kRows) * 24;
            rt->SetInsetAndSizeFromParentEdge(RectTransformEdge::Left, 0, 40);
            rt->SetInsetAndSizeFromParentEdge(RectTransformEdge::Top, y, 24);
        }
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_DirectRects500);

// One element's preferred width right after some component list changed elsewhere (a component
// added or removed, a wrapper made: what building a screen does between its queries), so the kept
// component answers are dropped and the element is asked again; against the same query answered
// from the kept answer, with nothing changed.
void BM_QueryAfterComponentChange(benchmark::State& state) {
    NestedGroups scene;
    RectTransform* element = (*scene.elements.Get())[0];
    for (int32_t i = 0; i < scene.elements->Count(); ++i)  // every element's answer kept, as after a rebuild
        benchmark::DoNotOptimize(mui::LayoutUtility::GetPreferredWidth((*scene.elements.Get())[i]));
    for (auto _ : state) {
        // Has to be inside the loop: the query after it keeps its answer again, and the next one
        // would find it.
        NoteComponentListChange();
        benchmark::DoNotOptimize(mui::LayoutUtility::GetPreferredWidth(element));
    }
}
BENCHMARK(BM_QueryAfterComponentChange);
void BM_QueryUnchanged(benchmark::State& state) {
    NestedGroups scene;
    RectTransform* element = (*scene.elements.Get())[0];
    // Only the first pass may have to work the answer out; nothing changes afterwards.
    for (auto _ : state) benchmark::DoNotOptimize(mui::LayoutUtility::GetPreferredWidth(element));
}
BENCHMARK(BM_QueryUnchanged);

// The 16-unit border cuts the 64 x 64 sprite into three columns and three rows. Nine patches of
// four vertices give the 36 that the baseline appends.
struct SlicedImage {
    SlicedImage() {
        EnsureLayoutWorld();
        Morva::Sprite* sprite = CreateObject<Morva::Sprite>();
        spriteId = sprite->GetInstanceID();
        sprite->SetRect(Rectf(0, 0, 64, 64));
        sprite->SetBorder(Vector4f(16, 16, 16, 16));
        sprite->SetPixelsToUnits(100);
        sprite->GetRenderData().textureRect = Rectf(0, 0, 64, 64);
        GameObject* go = LayoutBenchGo("image", nullptr);
        goId = go->GetInstanceID();
        static_cast<RectTransform*>(go->get_transform())->set_sizeDelta(Vector2{200, 120});
        image.Reset(go->AddComponent<mui::Image>());
        image->set_sprite(static_cast<MorvaEngine::Sprite*>(GetScriptingWrapper(sprite)));
        image->set_type(mui::ImageType::Sliced);
        vbo.Reset(managed::New<mui::VertexList>());
    }
    ~SlicedImage() {
        if (Morva::Object* o = FindObjectFromInstanceID(goId)) DestroyObjectImmediate(o, true);
        // The sprite is not part of the image's object, so it is destroyed separately, after the
        // image that refers to it.
        if (Morva::Object* o = FindObjectFromInstanceID(spriteId)) DestroySingleObject(o);
    }
    int32_t goId = 0, spriteId = 0;
    managed::Handle<mui::Image> image;
    managed::Handle<mui::VertexList> vbo;
};

void BM_SlicedImageVertices(benchmark::State& state) {
    SlicedImage scene;
    for (auto _ : state) {
        // The list is reused; without clearing, it would grow by 36 vertices per iteration.
        scene.vbo->Clear();
        scene.image->GenerateSlicedSprite(scene.vbo.Get());
        benchmark::DoNotOptimize(scene.vbo->Count());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SlicedImageVertices);

// Baseline: the same 36 vertices, precomputed, appended to the list.
void BM_Append36Vertices(benchmark::State& state) {
    SlicedImage scene;
    scene.image->GenerateSlicedSprite(scene.vbo.Get());
    std::vector<UIVertex> precomputed;
    // Copied out before timing, so the loop measures only the clearing and the appends.
    for (int32_t i = 0; i < scene.vbo->Count(); ++i) precomputed.push_back((*scene.vbo.Get())[i]);
    for (auto _ : state) {
        scene.vbo->Clear();
        for (const UIVertex& v : precomputed) scene.vbo->Add(v);
        benchmark::DoNotOptimize(scene.vbo->Count());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Append36Vertices);

}  // namespace
