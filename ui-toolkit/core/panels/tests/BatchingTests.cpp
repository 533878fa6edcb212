// Batching widgets into draw calls: runs split on material, texture and shader without reordering
// widgets, incremental placement into an existing draw call, the index buffer and the vertex limit,
// whole versus trimmed arrays, rebuilds only at depth bounds, and the render queues panels hand out.

#include <gtest/gtest.h>

#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace batchingtest {
using MorvaEngine::GameObject;

class BatchingTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        ui = MakeUI();
        m = shaders.MaterialFor("Unlit/Transparent Colored");
        n = shaders.MaterialFor("Unlit/Text");
    }
    int32_t Calls(UIPanel* p = nullptr) { return (p ? p : ui.panel)->drawCalls->get_Count(); }
    UIDrawCall* Call(int32_t i, UIPanel* p = nullptr) { return (*(p ? p : ui.panel)->drawCalls)[i]; }
    MorvaEngine::Mesh* MeshOf(UIDrawCall* dc) { return dc->GetComponent<MorvaEngine::MeshFilter>()->get_sharedMesh(); }
    MorvaEngine::Texture2D* MakeTexture() {
        auto* t = managed::New<MorvaEngine::Texture2D>(2, 2, MorvaEngine::TextureFormat::RGBA32, false);
        scene.TrackObject(t);
        return t;
    }

    liroTest::TestUI ui;
    MorvaEngine::Material* m = nullptr;
    MorvaEngine::Material* n = nullptr;
};

TEST_F(BatchingTest, RunsOfOneMaterialBatchWithoutReorderingWidgets) {
    AddQuad(ui.root, "A", 1, m);
    LiroTestQuad* b = AddQuad(ui.root, "B", 2, n);
    AddQuad(ui.root, "C", 3, m);
    frames.Frame();
    EXPECT_EQ(Calls(), 3);  // M, N, M: never two

    b->set_alpha(0.0f);  // an invisible widget between two of M
    ui.panel->RebuildAllDrawCalls();
    frames.Frame();
    ASSERT_EQ(Calls(), 1);
    EXPECT_EQ(Call(0)->depthStart, 1);
    EXPECT_EQ(Call(0)->depthEnd, 3);
    EXPECT_EQ(Call(0)->widgetCount, 2);
}

TEST_F(BatchingTest, ATextureChangeSplitsAndAShaderChangeJoinsUntilTheNextRebuild) {
    MorvaEngine::Texture2D* other = MakeTexture();
    AddQuad(ui.root, "A", 1, m);
    LiroTestQuad* b = AddQuad(ui.root, "B", 2, m);
    b->tex = other;
    frames.Frame();
    EXPECT_EQ(Calls(), 2);

    b->tex = nullptr;
    b->sdr = shaders.Find("Unlit/Premultiplied Colored");
    ui.panel->RebuildAllDrawCalls();
    frames.Frame();
    EXPECT_EQ(Calls(), 2);  // a full rebuild splits on the shader

    // Placed incrementally, a widget of the same material and texture joins whatever its shader.
    LiroTestQuad* c = AddQuad(ui.root, "C", 10, m);
    frames.Frame();
    ASSERT_EQ(Calls(), 2);
    EXPECT_TRUE(c->drawCall == Call(1));
    LiroTestQuad* d = AddQuad(ui.root, "D", 5, m);
    d->sdr = shaders.Find("Unlit/Text");
    frames.Frame();
    EXPECT_EQ(Calls(), 2);
    EXPECT_TRUE(d->drawCall == Call(1));
    EXPECT_FALSE(ui.panel->get_rebuildPending());
    // Another material in that window cannot join: everything is rebuilt.
    LiroTestQuad* e = AddQuad(ui.root, "E", 6, n);
    frames.Frame();
    EXPECT_TRUE(e->drawCall);
    EXPECT_EQ(Calls(), 5);  // A, B, D's run split by shader and E, then C
}

TEST_F(BatchingTest, IndexBuffersAndTheVertexLimit) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, m);
    q->quads = 2;
    frames.Frame();
    ASSERT_EQ(Calls(), 1);
    managed::Array<int32_t>* tris = MeshOf(Call(0))->get_triangles();
    const int32_t expected[] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    ASSERT_EQ(tris->Length(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(tris->Get()[i], expected[i]) << i;

    q->quads = 16249;  // 64996 vertices: drawn
    q->MarkAsChanged();
    frames.Frame();
    EXPECT_EQ(Call(0)->get_triangles(), 32498);
    q->quads = 16250;  // 65000: nothing of this draw call is drawn
    q->MarkAsChanged();
    frames.Frame();
    ASSERT_EQ(Calls(), 1);
    EXPECT_EQ(Call(0)->get_triangles(), 0);
    EXPECT_EQ(MeshOf(Call(0))->get_vertexCount(), 0);
    q->quads = 1;  // the next fill tries again
    q->MarkAsChanged();
    frames.Frame();
    EXPECT_EQ(Call(0)->get_triangles(), 2);
}

TEST_F(BatchingTest, ArraysInStepGoToTheMeshWholeAndHalfEmptyOnesAreTrimmed) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, m);
    q->quads = 2;  // 8 of 32 slots: trimmed
    frames.Frame();
    EXPECT_EQ(MeshOf(Call(0))->get_vertexCount(), 8);
    q->quads = 5;  // 20 of 32: whole arrays, the indices reach the first 20
    q->MarkAsChanged();
    frames.Frame();
    EXPECT_EQ(MeshOf(Call(0))->get_vertexCount(), 32);
    EXPECT_EQ(MeshOf(Call(0))->get_triangles()->Length(), 30);
    EXPECT_EQ(Call(0)->get_triangles(), 10);
}

TEST_F(BatchingTest, RemovingAWidgetAtADepthBoundRebuildsWhileTheMiddleRefills) {
    LiroTestQuad* a = AddQuad(ui.root, "A", 1, m);
    LiroTestQuad* b = AddQuad(ui.root, "B", 2, m);
    AddQuad(ui.root, "C", 3, m);
    frames.Frame();
    ASSERT_EQ(Calls(), 1);
    UIDrawCall* dc = Call(0);
    int32_t pooled = UIDrawCall::get_inactiveList()->size;

    b->set_enabled(false);  // in the middle: that draw call is refilled
    EXPECT_FALSE(ui.panel->get_rebuildPending());
    EXPECT_TRUE(dc->isDirty);
    frames.Frame();
    EXPECT_EQ(Call(0), dc);
    EXPECT_EQ(dc->widgetCount, 2);
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, pooled);

    a->set_enabled(false);  // the lowest depth: the range may shrink, so everything is rebuilt
    EXPECT_TRUE(ui.panel->get_rebuildPending());
    frames.Frame();
    EXPECT_EQ(Calls(), 1);
    EXPECT_EQ(Call(0)->depthStart, 3);
    EXPECT_EQ(UIDrawCall::get_activeList()->size, 1);  // the old one went back to the pool and out again
}

TEST_F(BatchingTest, RenderQueuesRiseFrom3000InRegistryOrder) {
    struct PanelSpec {
        int32_t calls;
        UIPanel::RenderQueue mode;
        int32_t start;
    };
    auto build = [&](std::initializer_list<PanelSpec> specs) {
        std::vector<UIPanel*> panels;
        int depth = 1;
        for (const PanelSpec& s : specs) {
            GameObject* go = scene.Child(ui.root, "Panel");
            auto* p = go->AddComponent<UIPanel>();
            p->set_depth(depth++);
            p->renderQueue = s.mode;
            p->startingRenderQueue = s.start;
            for (int i = 0; i < s.calls; ++i) AddQuad(go, "Q", i, i % 2 == 0 ? m : n);
            panels.push_back(p);
        }
        frames.Frame();
        return panels;
    };
    using RQ = UIPanel::RenderQueue;
    std::vector<UIPanel*> p = build({{2, RQ::Automatic, 0}, {0, RQ::Automatic, 0}, {3, RQ::Automatic, 0}});
    EXPECT_EQ(Call(0, p[0])->get_renderQueue(), 3000);
    EXPECT_EQ(Call(1, p[0])->get_renderQueue(), 3001);
    EXPECT_EQ(Calls(p[1]), 0);
    EXPECT_EQ(Call(0, p[2])->get_renderQueue(), 3002);
    EXPECT_EQ(Call(2, p[2])->get_renderQueue(), 3004);
    EXPECT_EQ(Call(0, p[2])->get_finalRenderQueue(), 3002);
    scene.Clear();

    ui = MakeUI();
    p = build({{1, RQ::Automatic, 0}, {2, RQ::StartAt, 4000}, {1, RQ::Automatic, 0}});
    EXPECT_EQ(Call(0, p[0])->get_renderQueue(), 3000);
    EXPECT_EQ(Call(0, p[1])->get_renderQueue(), 4000);
    EXPECT_EQ(Call(1, p[1])->get_renderQueue(), 4001);
    EXPECT_EQ(Call(0, p[2])->get_renderQueue(), 4002);  // pushed above the StartAt panel
    scene.Clear();

    ui = MakeUI();
    p = build({{2, RQ::Explicit, 3500}, {1, RQ::Automatic, 0}});
    EXPECT_EQ(Call(0, p[0])->get_renderQueue(), 3500);
    EXPECT_EQ(Call(1, p[0])->get_renderQueue(), 3500);
    EXPECT_EQ(Call(0, p[1])->get_renderQueue(), 3501);
}

TEST_F(BatchingTest, RefreshUpdatesEveryPanelAgainInTheSameFrame) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, m);
    frames.Frame();
    ASSERT_EQ(q->fills, 1);
    q->set_color(MorvaEngine::Color{0, 0, 1, 1});
    ui.panel->Refresh();
    EXPECT_EQ(q->fills, 2);
    AddQuad(ui.root, "R", 1, n);
    frames.Frame();
    EXPECT_EQ(Calls(), 2);
}

}  // namespace batchingtest
