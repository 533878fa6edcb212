// The UI toolkit's per-frame path. The anchor pass of 1,000 widgets anchored on four sides to a parent
// widget against a flat loop computing the same edges from the parent's rectangle; a panel of 1,000
// one-quad widgets (two materials in runs of 50) updated with everything rebuilt, one colour changed,
// nothing changed and every widget moved, against writing the same 4,000 transformed vertices, UVs and
// colours straight into one buffer and one mesh; the fills of 1,000 simple and 1,000 sliced atlas sprites
// rebuilt, against writing their quads (4 and 36 vertices a sprite) straight into one buffer; 50 labels in
// the engine's dynamic DejaVu font (24 characters, shrunk to fit) whose texts change every frame, processed,
// filled and refilled into their draw call by the panel's update, against printing the same 50 texts with the
// text layout straight into one buffer. Rates are per widget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

// One quad over the widget's rectangle in its colour.
class LiroBenchQuad : public UIWidget {
    MORVA_CLASS("LiroBench", LiroBenchQuad, UIWidget)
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
MORVA_BIND(LiroBenchQuad) {}

namespace {
using MorvaEngine::Color;
using MorvaEngine::Color32;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

constexpr int kWidgets = 1000;
double g_benchClock = 10.0;
TimeManager* g_benchTime = nullptr;

void RegisterBenchWorldClasses() {
    Pinwale::RegisterFrameworkClasses();
    RegisterToolkitClasses();
    managed::ClassList<LiroBenchQuad>::Register(managed::GetGameImage());
}

// The scripting world with the toolkit and the engine's fonts, a stepped clock, the toolkit's shaders on the
// null device and a 1280 x 720 screen.
void EnsureWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;
    setup.textClasses = true;
    setup.delayedCalls = true;  // the widgets' delayed calls, as the player's world has them
    setup.registerGameClasses = &RegisterBenchWorldClasses;
    testsupport::StartScriptingWorld(setup);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    ios::GetScreenManager().UpdateSurfaceSize(1280, 720, 1);
    SetTimeManagerClock([](void*) { return g_benchClock; }, nullptr);
    g_benchTime = CreateObject<TimeManager>();
    g_benchTime->Reset();
    g_benchTime->AwakeAfterLoad(0);
    SetGlobalManagerAt(kTimeManager, g_benchTime);
    g_benchTime->Update();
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

// A new engine frame: the frame counter moves on.
void NextFrame() {
    g_benchClock += 1.0 / 60.0;
    g_benchTime->Update();
}

// A root with a panel, and under it a content object holding the widgets.
struct ToolkitScene {
    ToolkitScene() {
        EnsureWorld();
        root = managed::New<GameObject>(System::String::New("UI Root"));
        rootId = root->GetInstanceID();
        root->set_layer(5);
        root->AddComponent<UIRoot>()->Start();
        panel.Reset(root->AddComponent<UIPanel>());
        panel->Start();  // no behaviour pass runs here: the panel joins the registry now
        content = managed::New<GameObject>(System::String::New("Content"));
        content->get_transform()->SetParent(root->get_transform(), false);
        content->set_layer(5);
        contentHandle.Reset(content);
    }
    ~ToolkitScene() {
        if (Morva::Object* o = FindObjectFromInstanceID(rootId)) DestroyObjectImmediate(o, true);
    }
    GameObject* root = nullptr;
    GameObject* content = nullptr;
    int32_t rootId = 0;
    managed::Handle<UIPanel> panel;
    managed::Handle<GameObject> contentHandle;
};

// --- The anchor pass ---

struct AnchorScene : ToolkitScene {
    AnchorScene() {
        parentWidget = content->AddComponent<UIWidget>();
        parentWidget->SetDimensions(800, 600);
        widgets.Reset(managed::New<managed::List<UIWidget*>>());
        for (int i = 0; i < kWidgets; ++i) {
            auto* go = managed::New<GameObject>(System::String::New("W"));
            go->get_transform()->SetParent(content->get_transform(), false);
            UIWidget* w = go->AddComponent<UIWidget>();
            w->SetAnchor(parentWidget->get_gameObject(), i % 50, i % 40, -(i % 30), -(i % 20));
            widgets->Add(w);
        }
        Pass();
    }
    // One frame's refresh of every rect, as the behaviour pass calls it.
    void Pass() {
        NextFrame();
        parentWidget->Update();
        for (int32_t i = 0; i < kWidgets; ++i) (*widgets.Get())[i]->Update();
    }
    UIWidget* parentWidget = nullptr;
    managed::Handle<managed::List<UIWidget*>> widgets;
};

void BM_LiroAnchorPass1000(benchmark::State& state) {
    AnchorScene scene;
    for (auto _ : state) scene.Pass();
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_LiroAnchorPass1000);

// Baseline: the same edges, positions and sizes from the parent's rectangle in one flat loop.
void BM_FlatAnchorEdges1000(benchmark::State& state) {
    struct Anchor {
        float l, b, r, t;
    };
    std::vector<Anchor> anchors(kWidgets);
    for (int i = 0; i < kWidgets; ++i)
        anchors[size_t(i)] = Anchor{float(i % 50), float(i % 40), -float(i % 30), -float(i % 20)};
    struct Out {
        float x, y;
        int w, h;
    };
    std::vector<Out> out(kWidgets);
    float shift = 0;
    for (auto _ : state) {
        shift = shift > 10 ? 0 : shift + 0.5f;
        const float pl = -400 + shift, pr = 400 + shift, pb = -300, pt = 300;
        for (size_t i = 0; i < size_t(kWidgets); ++i) {
            const Anchor& a = anchors[i];
            float l = pl + a.l, r = pr + a.r, b = pb + a.b, t = pt + a.t;
            out[i] = Out{(l + r) * 0.5f, (b + t) * 0.5f, int(r - l + 0.5f), int(t - b + 0.5f)};
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_FlatAnchorEdges1000);

// --- The panel's update ---

struct PanelScene : ToolkitScene {
    // Each widget's depth from its number: its own by default; a list's rows repeat a few depths.
    explicit PanelScene(int32_t depths = 0) {
        auto* shader = MorvaEngine::Shader::Find(System::String::New("Unlit/Transparent Colored"));
        matA.Reset(managed::New<MorvaEngine::Material>(shader));
        matB.Reset(managed::New<MorvaEngine::Material>(shader));
        quads.Reset(managed::New<managed::List<LiroBenchQuad*>>());
        for (int i = 0; i < kWidgets; ++i) {
            auto* go = managed::New<GameObject>(System::String::New("Q"));
            go->get_transform()->SetParent(content->get_transform(), false);
            go->get_transform()->set_localPosition(Vector3{float(i % 40) * 30 - 600, float(i / 40) * 25 - 320, 0});
            auto* q = go->AddComponent<LiroBenchQuad>();
            q->mat = (i / 50) % 2 == 0 ? matA.Get() : matB.Get();
            q->SetDimensions(24, 20);
            q->set_depth(depths > 0 ? i % depths : i);
            q->Start();
            quads->Add(q);
        }
        Update();
        Update();
    }
    ~PanelScene() {
        for (MorvaEngine::Material* m : {matA.Get(), matB.Get()})
            if (Morva::Object* o = FindObjectFromInstanceID(m->GetInstanceID())) DestroySingleObject(o);
    }
    void Update() {
        NextFrame();
        panel->LateUpdate();
    }
    managed::Handle<MorvaEngine::Material> matA, matB;
    managed::Handle<managed::List<LiroBenchQuad*>> quads;
};

void BM_LiroPanelFullRebuild1000(benchmark::State& state) {
    PanelScene scene;
    for (auto _ : state) {
        scene.panel->RebuildAllDrawCalls();
        scene.Update();
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_LiroPanelFullRebuild1000);

void BM_LiroPanelOneColourChange1000(benchmark::State& state) {
    PanelScene scene;
    int i = 0;
    for (auto _ : state) {
        LiroBenchQuad* q = (*scene.quads.Get())[i % kWidgets];
        q->set_color(Color{1, float(i % 2), 1, 1});
        ++i;
        scene.Update();
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_LiroPanelOneColourChange1000);

void BM_LiroPanelNothingChanged1000(benchmark::State& state) {
    PanelScene scene;
    for (auto _ : state) scene.Update();
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_LiroPanelNothingChanged1000);

void BM_LiroPanelEveryWidgetMoved1000(benchmark::State& state) {
    PanelScene scene;
    MorvaEngine::Transform* content = scene.contentHandle->get_transform();
    float x = 0;
    for (auto _ : state) {
        x = x > 10 ? 0 : x + 1;
        content->set_localPosition(Vector3{x, 0, 0});  // moves every widget relative to the panel
        scene.Update();
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_LiroPanelEveryWidgetMoved1000);

// A hidden list's widgets leave their panel one by one, in hierarchy order, which is not the panel's depth order (here
// a fixed shuffle of it): the panel's RemoveWidget of all 1,000 (each put back outside the timing), and the same
// removals through the widget list's own Remove (which compares each passed widget with its engine-object Equals),
// against erasing the same pointers from a std::vector by find in the same order.
int32_t Shuffled(int32_t i) { return (i * 7919) % kWidgets; }

void RemoveEachWidget(benchmark::State& state, bool byList) {
    PanelScene scene;
    for (auto _ : state) {
        for (int32_t i = 0; i < kWidgets; ++i) {
            LiroBenchQuad* q = (*scene.quads.Get())[Shuffled(i)];
            if (byList)
                scene.panel->widgets->Remove(q);
            else
                scene.panel->RemoveWidget(q);
        }
        state.PauseTiming();
        for (int32_t i = 0; i < kWidgets; ++i) scene.panel->AddWidget((*scene.quads.Get())[i]);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
void BM_LiroPanelRemoveWidgets1000(benchmark::State& state) { RemoveEachWidget(state, false); }
BENCHMARK(BM_LiroPanelRemoveWidgets1000);
void BM_LiroWidgetListRemove1000(benchmark::State& state) { RemoveEachWidget(state, true); }
BENCHMARK(BM_LiroWidgetListRemove1000);

void BM_VectorEraseWidgets1000(benchmark::State& state) {
    std::vector<int> cells(kWidgets);
    std::vector<const int*> sorted;
    for (const int& c : cells) sorted.push_back(&c);
    std::vector<const int*> list;
    for (auto _ : state) {
        state.PauseTiming();
        list = sorted;
        state.ResumeTiming();
        for (int32_t i = 0; i < kWidgets; ++i)
            list.erase(std::find(list.begin(), list.end(), &cells[size_t(Shuffled(i))]));
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_VectorEraseWidgets1000);

// A list's rows join their panel one widget at a time, each row's widgets at the same five depths, in runs of
// fifty of one material (two materials), so every widget is put among many of its depth: the panel's AddWidget of
// all 1,000 (the list emptied outside the timing), against inserting each widget's depth and material ID into a
// sorted std::vector by binary search.
constexpr int32_t kRowDepths = 5;

void BM_LiroPanelJoinWidgetsOfFiveDepths1000(benchmark::State& state) {
    PanelScene scene(kRowDepths);
    for (auto _ : state) {
        state.PauseTiming();
        scene.panel->widgets->Clear();
        state.ResumeTiming();
        for (int32_t i = 0; i < kWidgets; ++i) scene.panel->AddWidget((*scene.quads.Get())[i]);
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_LiroPanelJoinWidgetsOfFiveDepths1000);

void BM_VectorSortedInsertOfFiveDepths1000(benchmark::State& state) {
    PanelScene scene(kRowDepths);
    std::vector<std::pair<int32_t, int32_t>> keys;
    for (int32_t i = 0; i < kWidgets; ++i) {
        LiroBenchQuad* q = (*scene.quads.Get())[i];
        keys.emplace_back(q->get_depth(), q->mat->GetInstanceID());
    }
    std::vector<std::pair<int32_t, int32_t>> list;
    for (auto _ : state) {
        list.clear();
        for (const auto& k : keys) list.insert(std::upper_bound(list.begin(), list.end(), k), k);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_VectorSortedInsertOfFiveDepths1000);

// Baseline: the same 4,000 vertices transformed into the panel's space, with UVs and colours, written
// straight into one buffer and handed to one mesh.
void BM_DirectQuadBuffer1000(benchmark::State& state) {
    EnsureWorld();
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    managed::Handle<MorvaEngine::Mesh> keep(mesh);
    constexpr int kVerts = kWidgets * 4;
    auto* verts = managed::Array<Vector3>::New(kVerts);
    auto* uvs = managed::Array<Vector2>::New(kVerts);
    auto* cols = managed::Array<Color32>::New(kVerts);
    auto* tris = managed::Array<int32_t>::New(kWidgets * 6);
    managed::Handle<System::Object> keepV(verts), keepU(uvs), keepC(cols), keepT(tris);
    for (int q = 0; q < kWidgets; ++q) {
        const int32_t v = q * 4;
        const int32_t idx[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
        for (int k = 0; k < 6; ++k) tris->Get()[q * 6 + k] = idx[k];
    }
    std::vector<Vector3> local(kVerts);
    for (int q = 0; q < kWidgets; ++q) {
        const float x = float(q % 40) * 30 - 600, y = float(q / 40) * 25 - 320;
        local[size_t(q * 4)] = Vector3{x - 12, y - 10, 0};
        local[size_t(q * 4 + 1)] = Vector3{x - 12, y + 10, 0};
        local[size_t(q * 4 + 2)] = Vector3{x + 12, y + 10, 0};
        local[size_t(q * 4 + 3)] = Vector3{x + 12, y - 10, 0};
    }
    MorvaEngine::Matrix4x4 m =
        MorvaEngine::Matrix4x4::TRS(Vector3{3, 4, 0}, MorvaEngine::Quaternion::get_identity(), Vector3{1, 1, 1});
    const Color32 white{255, 255, 255, 255};
    bool first = true;
    for (auto _ : state) {
        Vector3* vo = verts->Get();
        Vector2* uo = uvs->Get();
        Color32* co = cols->Get();
        for (int i = 0; i < kVerts; ++i) {
            const Vector3 v = local[size_t(i)];
            vo[i] =
                Vector3{m.m[0] * v.x + m.m[4] * v.y + m.m[12], m.m[1] * v.x + m.m[5] * v.y + m.m[13], v.z + m.m[14]};
            uo[i] = Vector2{float(i & 1), float((i >> 1) & 1)};
            co[i] = white;
        }
        mesh->set_vertices(verts);
        mesh->set_uv(uvs);
        mesh->set_colors32(cols);
        if (first) mesh->set_triangles(tris);
        first = false;
    }
    if (Morva::Object* o = FindObjectFromInstanceID(mesh->GetInstanceID())) DestroySingleObject(o);
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_DirectQuadBuffer1000);

// --- Sprite fills ---

// 1,000 sprites of one atlas (a 32 x 32 sprite with an 8-texel border in a 64 x 64 texture), each 40 x 30.
struct SpriteScene : ToolkitScene {
    explicit SpriteScene(UIBasicSprite::Type type) {
        auto* shader = MorvaEngine::Shader::Find(System::String::New("Unlit/Transparent Colored"));
        texture.Reset(managed::New<MorvaEngine::Texture2D>(64, 64));
        material.Reset(managed::New<MorvaEngine::Material>(shader));
        material->set_mainTexture(texture.Get());
        auto* atlasGo = managed::New<GameObject>(System::String::New("Atlas"));
        atlasGo->get_transform()->SetParent(root->get_transform(), false);
        UIAtlas* atlas = atlasGo->AddComponent<UIAtlas>();
        auto* sprites = managed::New<UIAtlas::SpriteList>();
        auto* sd = managed::New<UISpriteData>();
        sd->name = System::String::New("frame");
        sd->SetRect(16, 16, 32, 32);
        sd->SetBorder(8, 8, 8, 8);
        sprites->Add(sd);
        atlas->set_spriteList(sprites);
        atlas->set_spriteMaterial(material.Get());
        list.Reset(managed::New<managed::List<UISprite*>>());
        for (int i = 0; i < kWidgets; ++i) {
            auto* go = managed::New<GameObject>(System::String::New("S"));
            go->get_transform()->SetParent(content->get_transform(), false);
            auto* s = go->AddComponent<UISprite>();
            s->set_type(type);
            s->set_atlas(atlas);
            s->SetDimensions(40, 30);
            s->finalAlpha = 1.0f;
            list->Add(s);
        }
    }
    ~SpriteScene() {
        for (MorvaEngine::Object* o :
             {static_cast<MorvaEngine::Object*>(material.Get()), static_cast<MorvaEngine::Object*>(texture.Get())})
            if (Morva::Object* native = FindObjectFromInstanceID(o->GetInstanceID())) DestroySingleObject(native);
    }
    // What the panel does for every changed sprite: empty its geometry and fill it again.
    void Rebuild() {
        for (int32_t i = 0; i < kWidgets; ++i) {
            UISprite* s = (*list.Get())[i];
            UIGeometry* g = s->geometry;
            g->Clear();
            s->OnFill(g->verts, g->uvs, g->cols);
        }
    }
    managed::Handle<MorvaEngine::Texture2D> texture;
    managed::Handle<MorvaEngine::Material> material;
    managed::Handle<managed::List<UISprite*>> list;
};

void BM_LiroSimpleSpriteFill1000(benchmark::State& state) {
    SpriteScene scene(UIBasicSprite::Type::Simple);
    for (auto _ : state) scene.Rebuild();
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_LiroSimpleSpriteFill1000);

void BM_LiroSlicedSpriteFill1000(benchmark::State& state) {
    SpriteScene scene(UIBasicSprite::Type::Sliced);
    for (auto _ : state) scene.Rebuild();
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_LiroSlicedSpriteFill1000);

// Baseline: the same quads (a 4 x 4 grid of boundaries per sliced sprite, one quad per simple one) with
// their coordinates and one colour, written straight into one buffer.
void DirectSpriteQuads(benchmark::State& state, int cells) {
    const int vertsPerSprite = cells * cells * 4;
    std::vector<Vector3> verts(size_t(kWidgets * vertsPerSprite));
    std::vector<Vector2> uvs(verts.size());
    std::vector<Color32> cols(verts.size());
    const Color32 white{255, 255, 255, 255};
    float edge = 8;
    for (auto _ : state) {
        edge = edge > 9 ? 8 : edge + 0.5f;
        const float xs[4] = {-20, -20 + edge, 20 - edge, 20}, ys[4] = {-15, -15 + edge, 15 - edge, 15};
        const float us[4] = {0.25f, 0.375f, 0.625f, 0.75f};
        const int n = cells == 1 ? 1 : 3;
        size_t o = 0;
        for (int w = 0; w < kWidgets; ++w) {
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const float x0 = cells == 1 ? xs[0] : xs[i], x1 = cells == 1 ? xs[3] : xs[i + 1];
                    const float y0 = cells == 1 ? ys[0] : ys[j], y1 = cells == 1 ? ys[3] : ys[j + 1];
                    const float u0 = cells == 1 ? us[0] : us[i], u1 = cells == 1 ? us[3] : us[i + 1];
                    const float v0 = cells == 1 ? us[0] : us[j], v1 = cells == 1 ? us[3] : us[j + 1];
                    verts[o] = Vector3{x0, y0, 0};
                    verts[o + 1] = Vector3{x0, y1, 0};
                    verts[o + 2] = Vector3{x1, y1, 0};
                    verts[o + 3] = Vector3{x1, y0, 0};
                    uvs[o] = Vector2{u0, v0};
                    uvs[o + 1] = Vector2{u0, v1};
                    uvs[o + 2] = Vector2{u1, v1};
                    uvs[o + 3] = Vector2{u1, v0};
                    for (int k = 0; k < 4; ++k) cols[o + size_t(k)] = white;
                    o += 4;
                }
        }
        benchmark::DoNotOptimize(verts.data());
        benchmark::DoNotOptimize(uvs.data());
        benchmark::DoNotOptimize(cols.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}

void BM_DirectSimpleSpriteQuads1000(benchmark::State& state) { DirectSpriteQuads(state, 1); }
BENCHMARK(BM_DirectSimpleSpriteQuads1000);

void BM_DirectSlicedSpriteQuads1000(benchmark::State& state) { DirectSpriteQuads(state, 3); }
BENCHMARK(BM_DirectSlicedSpriteQuads1000);

// --- Labels ---

constexpr int kLabels = 50;

// The engine's dynamic font over DejaVu Sans, made once; null without the file.
MorvaEngine::Font* BenchDynamicFont() {
    static managed::Handle<MorvaEngine::Font> font;
    static bool made = false;
    if (made) return font.Get();
    made = true;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) return nullptr;
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    Morva::Font* native = CreateObject<Morva::Font>();
    native->Reset();
    FontLayout& layout = native->GetLayout();
    layout.m_ConvertCase = FontLayout::kDynamicFont;
    layout.m_FontData = std::move(bytes);
    layout.m_FontSize = 20;
    layout.m_FontNames = {"DejaVu Sans"};
    layout.m_Texture.SetInstanceID(texture->GetInstanceID());
    native->AwakeAfterLoad(1);
    font.Reset(static_cast<MorvaEngine::Font*>(GetScriptingWrapper(native)));
    return font.Get();
}

// The two texts of label i (24 characters each), swapped every frame.
System::String* LabelText(int i, int frame) {
    char buf[32];
    std::snprintf(buf, sizeof buf, frame % 2 == 0 ? "Score %05d of the round!" : "Player %04d joined room.", i * 37);
    return System::String::New(buf);
}

// 50 labels of 200 x 30 in the dynamic font at 20, shrinking to fit, drawn with the text shader.
struct LabelScene : ToolkitScene {
    LabelScene() {
        MorvaEngine::Font* font = BenchDynamicFont();
        if (font == nullptr) return;
        mat.Reset(managed::New<MorvaEngine::Material>(MorvaEngine::Shader::Find(System::String::New("Unlit/Text"))));
        mat->set_mainTexture(font->get_material() != nullptr ? font->get_material()->get_mainTexture() : nullptr);
        labels.Reset(managed::New<managed::List<UILabel*>>());
        for (int i = 0; i < kLabels; ++i) {
            auto* go = managed::New<GameObject>(System::String::New("L"));
            go->get_transform()->SetParent(content->get_transform(), false);
            go->get_transform()->set_localPosition(Vector3{float(i % 5) * 220 - 440, float(i / 5) * 34 - 170, 0});
            go->set_layer(5);
            auto* label = go->AddComponent<UILabel>();
            label->set_trueTypeFont(font);
            label->set_material(mat.Get());
            label->set_fontSize(20);
            label->set_overflowMethod(UILabel::Overflow::ShrinkContent);
            label->SetDimensions(200, 30);
            label->set_depth(i);
            label->set_text(LabelText(i, 0));
            label->Start();
            labels->Add(label);
        }
        Frame();
        Frame();
        ok = true;
    }
    ~LabelScene() {
        if (mat.Get() != nullptr)
            if (Morva::Object* o = FindObjectFromInstanceID(mat->GetInstanceID())) DestroySingleObject(o);
    }
    // Every label gets its other text; the panel processes, fills and refills the draw call.
    void Frame() {
        ++frame;
        for (int i = 0; i < kLabels; ++i) (*labels.Get())[i]->set_text(LabelText(i, frame));
        NextFrame();
        panel->LateUpdate();
    }
    managed::Handle<MorvaEngine::Material> mat;
    managed::Handle<managed::List<UILabel*>> labels;
    int frame = 0;
    bool ok = false;
};

void BM_LiroDynamicLabels50(benchmark::State& state) {
    LabelScene scene;
    if (!scene.ok) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    for (auto _ : state) scene.Frame();
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LiroDynamicLabels50);

// Baseline: the same 50 texts printed by the text layout in the same font and size straight into one buffer.
void BM_LayoutPrintLabels50(benchmark::State& state) {
    EnsureWorld();
    MorvaEngine::Font* font = BenchDynamicFont();
    if (font == nullptr) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    managed::Handle<managed::List<System::String*>> texts(managed::New<managed::List<System::String*>>());
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < kLabels; ++i) texts->Add(LabelText(i, f));
    auto* verts = managed::New<BetterList<Vector3>>();
    auto* uvs = managed::New<BetterList<Vector2>>();
    auto* cols = managed::New<BetterList<Color32>>();
    managed::Handle<System::Object> keepV(verts), keepU(uvs), keepC(cols);
    LiroText::bitmapFont = nullptr;
    LiroText::dynamicFont = font;
    LiroText::fontSize = 20;
    LiroText::fontScale = 1.0f;
    LiroText::rectWidth = LiroText::regionWidth = 200;
    LiroText::rectHeight = LiroText::regionHeight = 30;
    LiroText::Update();
    int frame = 0;
    for (auto _ : state) {
        verts->Clear();
        uvs->Clear();
        cols->Clear();
        const int base = (frame++ % 2) * kLabels;
        for (int i = 0; i < kLabels; ++i) LiroText::Print((*texts.Get())[base + i], verts, uvs, cols);
        benchmark::DoNotOptimize(verts->buffer);
    }
    LiroText::dynamicFont = nullptr;
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LayoutPrintLabels50);

}  // namespace
