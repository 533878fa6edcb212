// Draw calls: the shader name normalisation and the clipped variant chosen for the clipping panels
// above, the clip vectors written before rendering (relative to outer panels, turned with them, four
// levels at most), and the pool (fresh materials for reused draw calls, nothing left unreachable).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "testsupport/ManagedLeaks.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace drawcalltest {
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector4;

std::string Name(System::String* s) { return s != nullptr ? s->ToUTF8() : "<null>"; }

class DrawCallTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        ui = MakeUI();
    }
    // A soft-clip panel under parent with its clip region.
    UIPanel* ClipPanel(GameObject* parent, const char* name, Vector4 region, Vector2 softness = Vector2{4, 4}) {
        auto* p = scene.Child(parent, name)->AddComponent<UIPanel>();
        p->set_clipping(UIDrawCallClipping::SoftClip);
        p->set_baseClipRegion(region);
        p->set_clipSoftness(softness);
        return p;
    }
    UIDrawCall* OnlyCall(UIPanel* p) {
        EXPECT_EQ(p->drawCalls->get_Count(), 1);
        return p->drawCalls->get_Count() > 0 ? (*p->drawCalls)[0] : nullptr;
    }
    std::string ShaderOf(UIDrawCall* dc) { return Name(dc->get_dynamicMaterial()->get_shader()->get_name()); }
    Vector4 Vec(UIDrawCall* dc, const char* property) {
        MorvaEngine::Color c = dc->get_dynamicMaterial()->GetColor(System::String::New(property));
        return Vector4{c.r, c.g, c.b, c.a};
    }

    // Weak handles to a panel's one draw call and its vertex buffer, made in a frame of their own, and the draw call
    // pooled and released: by its widget's going and a release of the pool, or by the last panel's going.
    [[gnu::noinline]] void PoolAndRelease(LiroTestQuad* quad, bool lastPanel, std::vector<uint32_t>& weak) {
        frames.Frame();
        UIDrawCall* dc = (*ui.panel->drawCalls)[0];
        weak.push_back(managed::NewWeakGCHandle(dc));
        weak.push_back(managed::NewWeakGCHandle(dc->verts->buffer));
        if (lastPanel) {
            ui.panel->set_enabled(false);  // the last panel: the whole pool goes
        } else {
            quad->set_enabled(false);
            frames.Frame();
            UIDrawCall::ReleaseInactive();
        }
    }

    liroTest::TestUI ui;
};

TEST_F(DrawCallTest, ShaderNamesNormaliseToTheirBase) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Unlit/Transparent Colored 1", "Unlit/Transparent Colored"},
                 {"Hidden/Unlit/Transparent Colored (SoftClip)", "Unlit/Transparent Colored"},
                 {"Hidden/Unlit/Text 3", "Unlit/Text"},
                 {"Hidden/Unlit/Premultiplied Colored (TextureClip)", "Unlit/Premultiplied Colored"},
                 {"GUI/Text Shader", "Unlit/Text"},
                 {"Unlit/Transparent Colored 0", "Unlit/Transparent Colored 0"},  // only 1 to 9 are counts
                 {"A 1", "A"},
                 {" 1", " 1"}};
    for (const auto& c : cases)
        EXPECT_EQ(Name(UIDrawCall::NormalizeShaderName(System::String::New(c.in))), c.out) << c.in;
}

TEST_F(DrawCallTest, TheVariantFollowsTheClippingPanelsAboveAndFallsBack) {
    MorvaEngine::Material* text = shaders.MaterialFor("Unlit/Text");
    UIPanel* outer = ClipPanel(ui.root, "Outer", Vector4{0, 0, 400, 400});
    UIPanel* inner = ClipPanel(outer->get_gameObject(), "Inner", Vector4{0, 0, 200, 200});
    AddQuad(ui.root, "Plain", 0);
    AddQuad(outer->get_gameObject(), "One", 0);
    AddQuad(inner->get_gameObject(), "Two", 0, text);
    frames.Frame();
    // A widget without material or shader draws nothing; the quads have the default shader.
    EXPECT_EQ(ui.panel->drawCalls->get_Count(), 0);
    for (LiroTestQuad* q : *ui.root->GetComponentsInChildren<LiroTestQuad>()) {
        if (!q->mat) q->sdr = shaders.Find("Unlit/Transparent Colored");
        q->MarkAsChanged();
    }
    frames.Frame();
    EXPECT_EQ(ShaderOf(OnlyCall(ui.panel)), "Unlit/Transparent Colored");
    EXPECT_EQ(ShaderOf(OnlyCall(outer)), "Hidden/Unlit/Transparent Colored 1");
    EXPECT_EQ(ShaderOf(OnlyCall(inner)), "Hidden/Unlit/Text 2");
    EXPECT_TRUE(OnlyCall(inner)->get_isClipped());
    EXPECT_EQ(Name(OnlyCall(inner)->get_dynamicMaterial()->get_name()), "[Liro] Test Unlit/Text");

    inner->set_clipping(UIDrawCallClipping::TextureMask);
    OnlyCall(inner)->OnWillRenderObject();  // the clip count or mask changed: rebuilt before rendering
    EXPECT_EQ(ShaderOf(OnlyCall(inner)), "Hidden/Unlit/Text (TextureClip)");

    // A shader without clipped versions falls back to the default one (in a draw call of its own once
    // everything is rebuilt: placed incrementally it would join by material and texture alone).
    MorvaEngine::Shader* plain = shaders.Add("Shader \"Test/Plain\" { SubShader { Pass { } } }");
    LiroTestQuad* odd = AddQuad(outer->get_gameObject(), "Odd", 5);
    odd->sdr = plain;
    frames.Frame();
    EXPECT_EQ(outer->drawCalls->get_Count(), 1);
    outer->RebuildAllDrawCalls();
    frames.Frame();
    ASSERT_EQ(outer->drawCalls->get_Count(), 2);
    EXPECT_EQ(ShaderOf((*outer->drawCalls)[1]), "Unlit/Transparent Colored");
    EXPECT_EQ(Name((*outer->drawCalls)[1]->get_dynamicMaterial()->get_name()), "[Liro] Unlit/Transparent Colored");
}

TEST_F(DrawCallTest, ClipVectorsAreRelativeToTheDrawCallsPanelAndTurnWithOuterPanels) {
    UIPanel* outer = ClipPanel(ui.root, "Outer", Vector4{10, 20, 300, 200}, Vector2{4, 4});
    UIPanel* inner = ClipPanel(outer->get_gameObject(), "Inner", Vector4{0, 0, 100, 100}, Vector2{0, 0});
    inner->get_cachedTransform()->set_localPosition(MorvaEngine::Vector3{30, 0, 0});
    LiroTestQuad* q = AddQuad(inner->get_gameObject(), "Q", 0);
    q->sdr = shaders.Find("Unlit/Transparent Colored");
    frames.Frame();
    EXPECT_EQ(outer->drawCallClipRange, (Vector4{10, 20, 150, 100}));
    UIDrawCall* dc = OnlyCall(inner);
    dc->OnWillRenderObject();
    // Level 0 is the draw call's own panel: softness 0 gives sharpness 1000.
    EXPECT_EQ(Vec(dc, "_ClipRange0"), (Vector4{0, 0, 1.0f / 50, 1.0f / 50}));
    EXPECT_EQ(Vec(dc, "_ClipArgs0"), (Vector4{1000, 1000, 0, 1}));
    // Level 1: the outer panel, its centre seen from the inner panel; softness 4 at half (150, 100).
    Vector4 r1 = Vec(dc, "_ClipRange1");
    EXPECT_FLOAT_EQ(r1.x, 20.0f / 150.0f);
    EXPECT_FLOAT_EQ(r1.y, -20.0f / 100.0f);
    Vector4 a1 = Vec(dc, "_ClipArgs1");
    EXPECT_FLOAT_EQ(a1.x, 37.5f);
    EXPECT_FLOAT_EQ(a1.y, 25.0f);

    // The outer panel turned 90 degrees more than the inner one about z: sine -1, cosine 0.
    inner->get_cachedTransform()->set_localRotation(MorvaEngine::Quaternion::Euler(0, 0, -90));
    dc->OnWillRenderObject();
    a1 = Vec(dc, "_ClipArgs1");
    EXPECT_NEAR(a1.z, -1.0f, 1e-5f);
    EXPECT_NEAR(a1.w, 0.0f, 1e-5f);
}

TEST_F(DrawCallTest, AFifthNestedClippingPanelSetsNothing) {
    GameObject* parent = ui.root;
    UIPanel* panels[5];
    for (int i = 0; i < 5; ++i) {
        panels[i] = ClipPanel(parent, "Clip", Vector4{0, 0, 400.0f - 50.0f * static_cast<float>(i), 300});
        parent = panels[i]->get_gameObject();
    }
    LiroTestQuad* q = AddQuad(parent, "Q", 0);
    q->sdr = shaders.Find("Unlit/Transparent Colored");
    frames.Frame();
    EXPECT_EQ(panels[4]->get_clipCount(), 5);
    UIDrawCall* dc = OnlyCall(panels[4]);
    dc->OnWillRenderObject();
    // Levels 0 to 3 are the four nearest panels; the fourth range is named "_ClipRange4".
    EXPECT_FLOAT_EQ(Vec(dc, "_ClipRange0").z, 2.0f / 200.0f);
    EXPECT_FLOAT_EQ(Vec(dc, "_ClipRange4").z, 2.0f / 350.0f);
    EXPECT_EQ(Vec(dc, "_ClipRange3"), (Vector4{0, 0, 0, 0}));
}

TEST_F(DrawCallTest, APooledDrawCallComesBackWithAFreshMaterial) {
    MorvaEngine::Material* m = shaders.MaterialFor("Unlit/Transparent Colored");
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, m);
    frames.Frame();
    UIDrawCall* dc = OnlyCall(ui.panel);
    MorvaEngine::Material* first = dc->get_dynamicMaterial();
    q->set_enabled(false);
    frames.Frame();
    EXPECT_EQ(ui.panel->drawCalls->get_Count(), 0);
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 1);
    EXPECT_FALSE(dc->get_gameObject()->get_activeSelf());
    q->set_enabled(true);
    frames.Frame();
    EXPECT_EQ(OnlyCall(ui.panel), dc);
    EXPECT_NE(dc->get_dynamicMaterial(), first);
    EXPECT_EQ(UIDrawCall::Count(ui.panel), 1);
}

TEST_F(DrawCallTest, ClearAllPoolsWhatItDeactivatesSoReleaseAllReachesIt) {
    MorvaEngine::Material* m = shaders.MaterialFor("Unlit/Transparent Colored");
    AddQuad(ui.root, "Q", 0, m);
    frames.Frame();
    UIDrawCall* dc = OnlyCall(ui.panel);
    UIDrawCall::ClearAll();
    EXPECT_EQ(UIDrawCall::get_activeList()->size, 0);
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 1);
    EXPECT_FALSE(dc->get_gameObject()->get_activeSelf());
    UIDrawCall::ReleaseAll();
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 0);
    EXPECT_FALSE(managed::IsAlive(dc));
}

namespace {
// A weak handle to the draw call's vertex array, made in a frame of its own.
[[gnu::noinline]] uint32_t WeakVertices(UIDrawCall* dc) { return managed::NewWeakGCHandle(dc->verts->buffer); }
}  // namespace

// A pooled draw call keeps none of the geometry it was filled with: the arrays of a screen's 200 quads go while it
// waits in the pool, and the screen that takes it next fills arrays of its own size and draws its one quad.
TEST_F(DrawCallTest, APooledDrawCallKeepsNoneOfItsGeometry) {
    MorvaEngine::Material* m = shaders.MaterialFor("Unlit/Transparent Colored");
    std::vector<LiroTestQuad*> quads;
    for (int i = 0; i < 200; ++i) quads.push_back(AddQuad(ui.root, ("Q" + std::to_string(i)).c_str(), 0, m));
    frames.Frame();
    UIDrawCall* dc = OnlyCall(ui.panel);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->get_triangles(), 400);
    const int32_t filled = dc->verts->buffer->Length();
    ASSERT_GE(filled, 800);
    const uint32_t vertices = WeakVertices(dc);
    for (LiroTestQuad* q : quads) q->set_enabled(false);
    frames.Frame();
    ASSERT_EQ(UIDrawCall::get_inactiveList()->size, 1);
    managed::ClearStackBelowCaller();
    managed::Collect();
    ExpectGoneOrLeftOnlyByStaleWords(vertices);
    managed::FreeGCHandle(vertices);
    AddQuad(ui.root, "One", 0, m);
    frames.Frame();
    EXPECT_EQ(OnlyCall(ui.panel), dc);
    EXPECT_EQ(dc->get_triangles(), 2);
    EXPECT_LT(dc->verts->buffer->Length(), filled / 4);
}

// A released pool lets go of what it destroyed: the lists it emptied no longer name the draw calls, so their
// buffers go with them.
TEST_F(DrawCallTest, AReleasedPoolKeepsNothingOfItsDrawCalls) {
    for (bool lastPanel : {false, true}) {
        MorvaEngine::Material* m = shaders.MaterialFor("Unlit/Transparent Colored");
        LiroTestQuad* q = AddQuad(ui.root, lastPanel ? "LastPanel" : "Pooled", 0, m);
        std::vector<uint32_t> weak;
        PoolAndRelease(q, lastPanel, weak);
        EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 0);
        EXPECT_EQ(UIDrawCall::get_activeList()->size, 0);
        MorvaEngine::Object::DestroyImmediate(q->get_gameObject());
        managed::ClearStackBelowCaller();
        managed::Collect();
        SCOPED_TRACE(lastPanel ? "the last panel disabled" : "the pool released");
        for (uint32_t handle : weak) ExpectGoneOrLeftOnlyByStaleWords(handle);
        for (uint32_t handle : weak) managed::FreeGCHandle(handle);
    }
}

// A draw call is put where its panel stands each frame: set again when the panel moved, scaled or turned, or when
// something else moved the draw call, and left unmarked while the panel stays where it was (a turned panel's draw
// calls are set every frame).
TEST_F(DrawCallTest, DrawCallsArePlacedAgainOnlyWhenTheirPlaceWouldChange) {
    using MorvaEngine::Transform;
    using MorvaEngine::Vector3;
    // A panel of its own under the root (the root's scale is the UI root's to keep).
    UIPanel* own = scene.Child(ui.root, "Panel")->AddComponent<UIPanel>();
    AddQuad(own->get_gameObject(), "Q", 0, shaders.MaterialFor("Unlit/Transparent Colored"));
    frames.Frame();
    Transform* t = OnlyCall(own)->get_cachedTransform();
    Transform* panel = own->get_cachedTransform();
    auto placedInAFrame = [&] {
        t->set_hasChanged(false);
        frames.Frame();
        return t->get_hasChanged();
    };
    auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    EXPECT_FALSE(placedInAFrame()) << "an unmoved panel";
    const struct {
        const char* what;
        void (*act)(Transform* panel, Transform* drawCall);
        bool moves;                 // the draw call's position changes
        bool placedAgainNextFrame;  // with nothing changed
    } cases[] = {
        {"the panel moved",
         [](Transform* p, Transform*) {
             p->set_localPosition({5, 7, 0});
         },
         true, false},
        {"the panel scaled",
         [](Transform* p, Transform*) {
             p->set_localScale({2, 2, 1});
         },
         false, false},
        {"the draw call moved by something else",
         [](Transform*, Transform* dc) {
             dc->set_position({100, 100, 100});
         },
         false, false},
        {"the panel turned",
         [](Transform* p, Transform*) { p->set_localRotation(MorvaEngine::Quaternion::Euler(0, 0, 30)); }, false, true},
        {"the panel turned back",
         [](Transform* p, Transform*) {
             p->set_localRotation(MorvaEngine::Quaternion{0, 0, 0, 1});
         },
         false, false},
    };
    for (const auto& c : cases) {
        const Vector3 before = t->get_position();
        c.act(panel, t);
        EXPECT_TRUE(placedInAFrame()) << c.what;
        const Vector3 placed = t->get_position();
        EXPECT_NE(same(placed, before), c.moves) << c.what;
        EXPECT_TRUE(same(t->get_lossyScale(), panel->get_lossyScale())) << c.what;
        EXPECT_EQ(placedInAFrame(), c.placedAgainNextFrame) << c.what << ", the frame after";
        EXPECT_TRUE(same(t->get_position(), placed)) << c.what << ", the frame after";
    }
}

}  // namespace drawcalltest
