// The interaction components' per-frame paths. A frame of dragging a scroll view (the content moved by
// the drag step, the panel updated) whose wrap-around strip recycles 12 children over 1,000 items, against
// the same frame with wrapping switched off; a table laying out 200 measured children, against measuring
// their widget bounds alone. Rates are per frame and per child.

#include <benchmark/benchmark.h>

#include <cstdarg>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIWrapContent.h"

// One quad over the widget's rectangle in its colour.
class LiroInteractionBenchQuad : public UIWidget {
    MORVA_CLASS("LiroBench", LiroInteractionBenchQuad, UIWidget)
  public:
    MorvaEngine::Material* get_material() override { return mat.Get(); }
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override {
        Vector4 d = get_drawingDimensions();
        verts->Add(Vector3{d.x, d.y, 0});
        verts->Add(Vector3{d.x, d.w, 0});
        verts->Add(Vector3{d.z, d.w, 0});
        verts->Add(Vector3{d.z, d.y, 0});
        uvs->Add(Vector2{0, 0});
        uvs->Add(Vector2{0, 1});
        uvs->Add(Vector2{1, 1});
        uvs->Add(Vector2{1, 0});
        Color32 c = Color32::FromColor(Color{mColor.r, mColor.g, mColor.b, finalAlpha});
        for (int i = 0; i < 4; ++i) cols->Add(c);
    }
    managed::Ref<MorvaEngine::Material> mat;
};
MORVA_BIND(LiroInteractionBenchQuad) {}

namespace {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;

double g_interactionClock = 10.0;
TimeManager* g_interactionTime = nullptr;

void RegisterInteractionBenchClasses() {
    Pinwale::RegisterFrameworkClasses();
    RegisterToolkitClasses();
    managed::ClassList<LiroInteractionBenchQuad>::Register(managed::GetGameImage());
}

// The scripting world with the toolkit, a stepped clock, the toolkit's shaders on the null device and a
// 1280 x 720 screen.
void EnsureInteractionWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;
    setup.delayedCalls = true;  // the widgets' delayed calls, as the player's world has them
    setup.registerGameClasses = &RegisterInteractionBenchClasses;
    testsupport::StartScriptingWorld(setup);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    ios::GetScreenManager().UpdateSurfaceSize(1280, 720, 1);
    SetTimeManagerClock([](void*) { return g_interactionClock; }, nullptr);
    g_interactionTime = CreateObject<TimeManager>();
    g_interactionTime->Reset();
    g_interactionTime->AwakeAfterLoad(0);
    SetGlobalManagerAt(kTimeManager, g_interactionTime);
    g_interactionTime->Update();
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    Tintora::StaticInitialize();
    if (!IsRenderManagerCreated()) InitializeRenderManager();
    ScriptMapper* mapper = CreateObject<ScriptMapper>();
    SetGlobalManagerAt(kScriptMapper, mapper);
    for (const LiroShaderText& s : MakeLiroShaderTexts()) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetScriptText(s.text);
        mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    }
}

void NextInteractionFrame() {
    g_interactionClock += 1.0 / 60.0;
    g_interactionTime->Update();
}

GameObject* ChildOf(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(System::String::New(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    go->set_layer(5);
    return go;
}

// A root with its panel; destroyed with everything under it.
struct InteractionScene {
    InteractionScene() {
        EnsureInteractionWorld();
        root = managed::New<GameObject>(System::String::New("UI Root"));
        rootId = root->GetInstanceID();
        root->set_layer(5);
        root->AddComponent<UIRoot>()->Start();
        panel.Reset(root->AddComponent<UIPanel>());
        panel->Start();
        auto* shader = MorvaEngine::Shader::Find(System::String::New("Unlit/Transparent Colored"));
        mat.Reset(managed::New<MorvaEngine::Material>(shader));
    }
    ~InteractionScene() {
        if (Morva::Object* o = FindObjectFromInstanceID(rootId)) DestroyObjectImmediate(o, true);
        if (Morva::Object* o = FindObjectFromInstanceID(mat->GetInstanceID())) DestroySingleObject(o);
    }
    LiroInteractionBenchQuad* Quad(GameObject* parent, int32_t w, int32_t h) {
        auto* q = ChildOf(parent, "Item")->AddComponent<LiroInteractionBenchQuad>();
        q->mat = mat.Get();
        q->SetDimensions(w, h);
        q->Start();
        return q;
    }
    GameObject* root = nullptr;
    int32_t rootId = 0;
    managed::Handle<UIPanel> panel;
    managed::Handle<MorvaEngine::Material> mat;
};

// --- Dragging a wrapped list ---

constexpr int kWrapChildren = 12;
constexpr int kWrapItems = 1000;
constexpr float kDragStep = 7.0f;
constexpr int kDragFramesEachWay = 170;  // about 1,200 units: a whole strip's length

// A view 600 units wide over a strip of 12 children 100 apart. With wrapping the strip stands around item
// 500 of 0..999 and recycles its children in both directions; without it the children keep their first
// layout and the drag goes back and forth over them, so both frames show about as many children.
struct DragScene : InteractionScene {
    explicit DragScene(bool wrapping) {
        GameObject* view = ChildOf(root, "View");
        auto* clip = view->AddComponent<UIPanel>();
        clip->set_depth(1);
        clip->set_clipping(UIDrawCallClipping::SoftClip);
        clip->set_baseClipRegion(Vector4{0, 0, 600, 100});
        clip->Start();
        auto* sv = view->AddComponent<UIScrollView>();
        sv->Start();
        scroll.Reset(sv);
        GameObject* strip = ChildOf(view, "Strip");
        for (int i = 0; i < kWrapChildren; ++i) Quad(strip, 90, 80);
        auto* wrap = strip->AddComponent<UIWrapContent>();
        wrap->minIndex = 0;
        wrap->maxIndex = kWrapItems - 1;
        // What a list does for each recycled child: tint it by its item.
        wrap->onInitializeItem =
            managed::NewDelegate<UIWrapContent::OnInitializeItem>([](GameObject* go, int32_t, int32_t realIndex) {
                go->GetComponent<UIWidget>()->set_color(Color{1, float(realIndex % 7) / 7.0f, 1, 1});
            });
        if (wrapping) {
            wrap->Start();
            sv->MoveRelative(Vector3{-100.0f * float(kWrapItems / 2), 0, 0});
        } else {
            wrap->SortBasedOnScrollMovement();  // the first layout; no clip moves reach the strip
            wrap->set_enabled(false);
        }
        for (int i = 0; i < 2 * kDragFramesEachWay; ++i) Frame();
    }
    // One frame of a drag: the content follows the finger, the panels update.
    void Frame() {
        if (++step > kDragFramesEachWay) {
            step = 1;
            direction = -direction;
        }
        scroll->MoveRelative(Vector3{direction * kDragStep, 0, 0});
        NextInteractionFrame();
        panel->LateUpdate();
    }
    managed::Handle<UIScrollView> scroll;
    float direction = -1.0f;
    int step = 0;
};

void BM_LiroDragWrappedList12Of1000(benchmark::State& state) {
    DragScene scene(true);
    for (auto _ : state) scene.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LiroDragWrappedList12Of1000);

// Baseline: the same frame with the strip's wrapping switched off.
void BM_LiroDragUnwrappedList12(benchmark::State& state) {
    DragScene scene(false);
    for (auto _ : state) scene.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LiroDragUnwrappedList12);

// --- Table layout ---

constexpr int kTableChildren = 200;

struct TableScene : InteractionScene {
    TableScene() {
        GameObject* go = ChildOf(root, "Table");
        table.Reset(go->AddComponent<UITable>());
        table->columns = 4;
        table->padding = MorvaEngine::Vector2{2, 2};
        children.Reset(managed::New<managed::List<MorvaEngine::Transform*>>());
        for (int i = 0; i < kTableChildren; ++i)
            children->Add(Quad(go, 40 + (i * 37) % 90, 20 + (i * 53) % 60)->get_transform());
    }
    managed::Handle<UITable> table;
    managed::Handle<managed::List<MorvaEngine::Transform*>> children;
};

void BM_LiroTableReposition200(benchmark::State& state) {
    TableScene scene;
    for (auto _ : state) scene.table->Reposition();
    state.SetItemsProcessed(state.iterations() * kTableChildren);
}
BENCHMARK(BM_LiroTableReposition200);

// Baseline: the widget bounds of the same children, measured and nothing placed.
void BM_LiroMeasureTableChildren200(benchmark::State& state) {
    TableScene scene;
    for (auto _ : state) {
        for (int32_t i = 0; i < kTableChildren; ++i) {
            MorvaEngine::Bounds b = LiroMath::CalculateRelativeWidgetBounds((*scene.children.Get())[i], false);
            benchmark::DoNotOptimize(b);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTableChildren);
}
BENCHMARK(BM_LiroMeasureTableChildren200);

}  // namespace
