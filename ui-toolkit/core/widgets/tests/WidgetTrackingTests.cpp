// Widget change tracking through the panel's update: moves re-transform without refilling (small ones
// add up), alpha changes refill the widget and its children while colour changes refill it alone,
// invisible widgets give up their vertices once, and the fill contract's offset.

#include <gtest/gtest.h>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Settings/BuildSettings.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace widgettrackingtest {
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

class WidgetTrackingTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        ui = MakeUI();
        mat = shaders.MaterialFor("Unlit/Transparent Colored");
    }
    // The widget's panel-space bottom-left vertex as the panel would write it.
    Vector3 PanelSpaceCorner(UIWidget* w) {
        auto* v = managed::New<BetterList<Vector3>>();
        auto* u = managed::New<BetterList<Vector2>>();
        auto* c = managed::New<BetterList<MorvaEngine::Color32>>();
        w->WriteToBuffers(v, u, c, nullptr, nullptr);
        return v->size > 0 ? v->buffer->Get()[0] : Vector3{-1e9f, 0, 0};
    }
    void Move(UIWidget* w, float dx) {
        MorvaEngine::Transform* t = w->get_cachedTransform();
        t->set_localPosition(t->get_localPosition() + Vector3{dx, 0, 0});
    }

    liroTest::TestUI ui;
    MorvaEngine::Material* mat = nullptr;
};

TEST_F(WidgetTrackingTest, MovesReTransformWithoutRefillingAndSmallMovesAddUp) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, mat);
    frames.Frame();
    ASSERT_EQ(q->fills, 1);
    EXPECT_FLOAT_EQ(PanelSpaceCorner(q).x, -50.0f);

    Move(q, 1.0f);
    frames.Frame();
    EXPECT_EQ(q->fills, 1);
    EXPECT_FLOAT_EQ(PanelSpaceCorner(q).x, -49.0f);

    // 0.0005 is below the movement threshold; three of them together are above it.
    for (int i = 0; i < 2; ++i) {
        Move(q, 0.0005f);
        frames.Frame();
        EXPECT_FLOAT_EQ(PanelSpaceCorner(q).x, -49.0f) << i;
    }
    Move(q, 0.0005f);
    frames.Frame();
    EXPECT_NEAR(PanelSpaceCorner(q).x, -48.9985f, 1e-4f);
    EXPECT_EQ(q->fills, 1);
}

TEST_F(WidgetTrackingTest, AlphaRefillsTheWidgetAndItsChildrenWhileColourRefillsItAlone) {
    LiroTestQuad* parent = AddQuad(ui.root, "Parent", 0, mat);
    LiroTestQuad* child = AddQuad(parent->get_gameObject(), "Child", 1, mat);
    frames.Frame();
    ASSERT_EQ(parent->fills, 1);
    ASSERT_EQ(child->fills, 1);

    parent->set_alpha(0.5f);
    frames.Frame();
    EXPECT_EQ(parent->fills, 2);
    EXPECT_EQ(child->fills, 2);
    EXPECT_FLOAT_EQ(child->finalAlpha, 0.5f);

    parent->set_color(MorvaEngine::Color{1, 0, 0, 0.5f});
    frames.Frame();
    EXPECT_EQ(parent->fills, 3);
    EXPECT_EQ(child->fills, 2);

    // A parent at alpha 0 hides the child whatever its own alpha.
    parent->set_alpha(0.0f);
    frames.Frame();
    EXPECT_FLOAT_EQ(child->finalAlpha, 0.0f);
    EXPECT_FALSE(child->get_isVisible());
    EXPECT_FALSE(child->get_hasVertices());
}

TEST_F(WidgetTrackingTest, AWidgetAtAlphaZeroGivesUpItsVerticesOnce) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, mat);
    frames.Frame();
    ASSERT_EQ(ui.panel->drawCalls->get_Count(), 1);
    q->set_alpha(0.0f);
    frames.Frame();
    EXPECT_FALSE(q->get_hasVertices());
    EXPECT_EQ(ui.panel->drawCalls->get_Count(), 0);  // told once: the draw call that held only it goes
    EXPECT_FALSE(q->UpdateGeometry(frames.FrameCount() + 1));
    EXPECT_EQ(q->fills, 1);
}

TEST_F(WidgetTrackingTest, WithoutFillGeometryTheOldFillIsOnlyMoved) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, mat);
    frames.Frame();
    q->fillGeometry = false;
    q->set_color(MorvaEngine::Color{0, 1, 0, 1});
    Move(q, 5.0f);
    frames.Frame();
    EXPECT_EQ(q->fills, 1);
    EXPECT_FLOAT_EQ(PanelSpaceCorner(q).x, -45.0f);
}

TEST_F(WidgetTrackingTest, AWidgetWithoutAShaderDrawsNothing) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0);
    frames.Frame();
    EXPECT_EQ(q->fills, 0);
    EXPECT_EQ(ui.panel->drawCalls->get_Count(), 0);
}

TEST_F(WidgetTrackingTest, PostFillReceivesTheVertexCountBeforeTheWidgetsOwnFill) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, mat);
    int32_t seen = -1;
    int32_t* seenPtr = &seen;
    q->onPostFill = managed::NewDelegate<UIWidget::OnPostFillCallback>(
        [seenPtr](UIWidget*, int32_t offset, BetterList<Vector3>* verts, BetterList<Vector2>*,
                  BetterList<MorvaEngine::Color32>*) { *seenPtr = offset * 1000 + verts->size; });
    frames.Frame();
    EXPECT_EQ(seen, 4);  // offset 0, four vertices after the fill
}

// The player's pause message carries its flag to the widgets' one-parameter handler, and resuming refills
// them (the flag once went out as an object pointer: the first widget in a level crashed the player at quit).
TEST_F(WidgetTrackingTest, ThePlayersResumeReachesTheWidgetsAndRefillsThem) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, mat);
    frames.Frame();
    ASSERT_FALSE(q->get_isChangedForRebuild());
    auto* settings = static_cast<BuildSettings*>(
        CreateObjectOfClass(BuildSettings::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    ASSERT_NE(settings, nullptr);
    SetGlobalManagerAt(kBuildSettings, settings);
    SetPlayerPause(2);
    const bool changedWhilePaused = q->get_isChangedForRebuild();
    SetPlayerPause(0);
    SetGlobalManagerAt(kBuildSettings, nullptr);
    DestroySingleObject(settings);
    EXPECT_FALSE(changedWhilePaused);
    EXPECT_TRUE(q->get_isChangedForRebuild());
    frames.Frame();
    EXPECT_EQ(q->fills, 2);
}

}  // namespace widgettrackingtest
