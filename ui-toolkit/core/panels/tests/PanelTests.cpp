// Panels, the UI root and springs: the registry order, clip setters and their tolerances, culling
// suspended after clip changes, SetRect's even sizes, visibility and constraining, the root's active
// height and pixel-size adjustment per scaling style, and springs that stop by themselves.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/SpringPosition.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace paneltest {
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;

// Drives panels, the UI root and springs through whole frames and reads back the state they settle
// in. Tests on the first fixture find a UI already built, while the root and spring tests build
// one only where they need it. The usual path is to change a component, advance time with
// frames.Frame() so that culling, anchors, geometry and springs run, then check the result. Values
// worked out when read, such as the panel order or the active height, are checked with no frame in
// between. Several checks build on state left by the lines before them, so the order of statements
// within a test matters.
class PanelTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        liroTest::ToolkitTest::SetUp();
        // googletest makes a new fixture object for each test, so no test sees another's ui. Its
        // panel is registered too, next to those a test adds.
        ui = MakeUI();
    }
    // The new panel starts without clipping and with a 300 by 200 region centred on 0; the
    // tolerance and anchoring tests rely on these defaults.
    UIPanel* Panel(const char* name, int32_t depth) {
        auto* p = scene.Child(ui.root, name)->AddComponent<UIPanel>();
        p->set_depth(depth);
        return p;
    }
    liroTest::TestUI ui;
};

TEST_F(PanelTest, TheRegistryOrdersByDepthThenInstanceID) {
    UIPanel* a = Panel("A", 5);
    UIPanel* b = Panel("B", -3);
    UIPanel* c = Panel("C", 5);
    frames.Frame();
    // One above the highest depth in use: 5 + 1.
    EXPECT_EQ(UIPanel::get_nextUnusedDepth(), 6);
    EXPECT_EQ((*UIPanel::get_list())[0], b);
    // A and C share depth 5, so the instance ID decides. The test derives the expected sign
    // instead of assuming that IDs grow in order of creation.
    EXPECT_EQ(UIPanel::CompareFunc(a, c), a->GetInstanceID() < c->GetInstanceID() ? -1 : 1);
    EXPECT_EQ(UIPanel::CompareFunc(a, a), 0);
    EXPECT_EQ(UIPanel::CompareFunc(a, nullptr), 0);
    c->set_depth(-10);
    // No frame runs after set_depth, so the new order has to show at once: -10 now comes before
    // B's -3.
    EXPECT_EQ((*UIPanel::get_list())[0], c);
}

TEST_F(PanelTest, ClipSettersIgnoreChangesWithinToleranceAndReportTheOthers) {
    UIPanel* p = Panel("P", 1);
    int32_t moves = 0;
    int32_t* movesPtr = &moves;
    p->onClipMove = managed::NewDelegate<UIPanel::OnClippingMoved>([movesPtr](UIPanel*) { ++*movesPtr; });
    // Off by 0.0005 in x and 0.0009 in width, both below the tolerance. The stored region keeps
    // its old values exactly, so small differences are dropped and not taken over silently.
    p->set_baseClipRegion(Vector4{0.0005f, 0, 300.0009f, 200});
    p->set_clipOffset(Vector2{0.001f, -0.001f});
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(p->get_baseClipRegion(), (Vector4{0, 0, 300, 200}));
    p->set_baseClipRegion(Vector4{0, 0, 301, 200});
    p->set_clipOffset(Vector2{0, 5});
    // One notification from the region and one from the offset.
    EXPECT_EQ(moves, 2);

    // The centre is rounded to whole units (10.4 to 10, 20.6 to 21) and odd sizes go down to the
    // even number below: 101 to 100, 3 to 2. A size of 1 would end at 0 that way, but 2 is the
    // least allowed.
    p->SetRect(10.4f, 20.6f, 101, 3);
    EXPECT_EQ(p->get_baseClipRegion(), (Vector4{10, 21, 100, 2}));
    p->SetRect(0, 0, 1, 1);
    EXPECT_EQ(p->get_baseClipRegion(), (Vector4{0, 0, 2, 2}));
}

TEST_F(PanelTest, CullingPausesForAFifteenthOfASecondAfterEachLaterClipChange) {
    frames.Frame();  // real time past 0.001
    UIPanel* p = Panel("Clip", 1);
    p->set_clipping(UIDrawCallClipping::SoftClip);
    p->cullWhileDragging = false;
    LiroTestQuad* outside = AddQuad(p->get_gameObject(), "Outside", 0, shaders.MaterialFor("Unlit/Text"));
    outside->get_cachedTransform()->set_localPosition(Vector3{1000, 0, 0});
    p->set_baseClipRegion(Vector4{0, 0, 200, 200});  // the first change suspends nothing
    frames.Frame();
    EXPECT_FALSE(outside->get_isVisibleByPanel());

    // A width change of 2 is well past the tolerance, so this second change starts the pause. A
    // fifteenth of a second is about 0.067 s: the frame of 0.05 s still falls inside it, and the
    // 0.2 s that follow end it.
    p->set_baseClipRegion(Vector4{0, 0, 202, 200});
    frames.Frame(0.05);
    EXPECT_TRUE(outside->get_isVisibleByPanel());  // everything counts as visible while dragging
    frames.Frame(0.2);
    frames.Frame(0.05);
    EXPECT_FALSE(outside->get_isVisibleByPanel());
}

TEST_F(PanelTest, VisibilityAlphaAndAnchoring) {
    UIPanel* p = Panel("P", 1);
    frames.Frame();
    EXPECT_TRUE(p->IsVisible(Vector3{5000, 0, 0}));  // no clipping: every point
    // Alpha hides a panel's points even where there is no clipping to exclude them.
    p->set_alpha(0.0005f);
    EXPECT_FALSE(p->IsVisible(Vector3{0, 0, 0}));
    p->set_alpha(2.0f);
    EXPECT_EQ(p->get_alpha(), 1.0f);

    // A panel that does not clip keeps its region whatever its anchors say.
    p->SetAnchor(ui.root, 10, 10, -10, -10);
    frames.Frame();
    EXPECT_EQ(p->get_baseClipRegion(), (Vector4{0, 0, 300, 200}));
    // With clipping on, the anchors set the region. The insets of 10 on each side take 20 from the
    // root's 1280 by 720, which gives 1260 by 700 around the same centre.
    p->set_clipping(UIDrawCallClipping::SoftClip);
    p->ResetAndUpdateAnchors();
    frames.Frame();
    EXPECT_EQ(p->get_baseClipRegion(), (Vector4{0, 0, 1260, 700}));
}

TEST_F(PanelTest, ConstrainingMovesOnlyContentOutsideThePaddedArea) {
    UIPanel* p = Panel("P", 1);
    p->set_clipping(UIDrawCallClipping::SoftClip);
    p->set_baseClipRegion(Vector4{0, 0, 200, 200});
    p->set_clipSoftness(Vector2{10, 10});
    UIWidget* content = scene.Child(p->get_gameObject(), "Content")->AddComponent<UIWidget>();
    content->SetDimensions(50, 50);
    // The region reaches from -100 to 100 and the softness takes 10 from each side, leaving -90 to
    // 90. Content 50 wide at 0 spans -25 to 25, so nothing moves and the call returns false.
    EXPECT_FALSE(p->ConstrainTargetToBounds(content->get_cachedTransform(), true));
    content->get_cachedTransform()->set_localPosition(Vector3{80, 0, 0});  // right edge at 105, area to 90
    EXPECT_TRUE(p->ConstrainTargetToBounds(content->get_cachedTransform(), true));
    // Moved back by just the 15 units that stuck out: 80 - 15 = 65.
    EXPECT_EQ(content->get_cachedTransform()->get_localPosition(), (Vector3{65, 0, 0}));

    content->get_cachedTransform()->set_localPosition(Vector3{-80, 0, 0});
    // Passing false hands the move to a spring on the content instead of placing it at once. The
    // left edge is at -105, so the spring's target is -80 + 15 = -65.
    EXPECT_TRUE(p->ConstrainTargetToBounds(content->get_cachedTransform(), false));
    auto* spring = content->GetComponent<SpringPosition>();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->target, (Vector3{-65, 0, 0}));
    EXPECT_TRUE(spring->ignoreTimeScale);
}

TEST_F(PanelTest, DisablingTheLastPanelReleasesTheDrawCallPool) {
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, shaders.MaterialFor("Unlit/Text"));
    frames.Frame();
    ASSERT_EQ(UIDrawCall::get_activeList()->size, 1);
    // Taken before the panel is disabled, since the check below needs the pointer after the lists
    // are emptied.
    UIDrawCall* dc = (*ui.panel->drawCalls)[0];
    ui.panel->set_enabled(false);
    EXPECT_EQ(UIPanel::get_list()->get_Count(), 0);
    EXPECT_EQ(UIDrawCall::get_activeList()->size, 0);
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 0);
    EXPECT_FALSE(managed::IsAlive(dc));
    // The next panel to update runs the class-wide update in this same frame.
    ui.panel->set_enabled(true);
    q->set_color(MorvaEngine::Color{1, 0, 0, 1});
    // Called directly because frames.Frame() would start a new frame. The pool is empty by now, so
    // the draw call counted next must be a new one.
    ui.panel->LateUpdate();
    EXPECT_EQ(ui.panel->drawCalls->get_Count(), 1);
}

class UIRootTest : public liroTest::ToolkitTest {};

TEST_F(UIRootTest, ActiveHeightAndPixelSizeAdjustmentPerScalingStyle) {
    using S = UIRoot::Scaling;
    struct Case {
        S style;
        bool fitWidth, fitHeight, shrink;
        int32_t w, h;
        // Flexible takes the screen height, held between 320 and 1536: 270 becomes 320 and 2000
        // becomes 1536. Shrinking a portrait screen multiplies by height over width after that
        // limit, so 1136 * 1136 / 640 gives 2016, above the maximum.
        int32_t activeHeight;
    };
    // The design is 1280 by 720. Fitting both ways on a narrower screen keeps the width: 2048 by
    // 1536 gives 1280 * 1536 / 2048 = 960, and 1136 by 640 gives 721.1, rounded to 721. Fitting
    // the height alone stays at 720.
    const Case cases[] = {
        {S::Constrained, true, true, false, 2048, 1536, 960},
        {S::Constrained, true, true, false, 1136, 640, 721},
        {S::Constrained, true, true, false, 1920, 1080, 720},
        {S::Constrained, false, true, false, 2048, 1536, 720},
        {S::ConstrainedOnMobiles, true, true, false, 2048, 1536, 960},
        {S::Constrained, false, false, false, 2560, 1080, 540},  // Fill on a screen wider than the design
        {S::Flexible, false, true, false, 640, 1136, 1136},
        {S::Flexible, false, true, true, 640, 1136, 2016},
        {S::Flexible, false, true, false, 480, 270, 320},
        {S::Flexible, false, true, false, 3000, 2000, 1536},
    };
    GameObject* go = scene.Make("Root");
    auto* root = go->AddComponent<UIRoot>();
    // One root serves all rows, so each pass sets every field a row names; nothing carries over
    // from the row before.
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        root->scalingStyle = c.style;
        root->fitWidth = c.fitWidth;
        root->fitHeight = c.fitHeight;
        root->shrinkPortraitUI = c.shrink;
        EXPECT_EQ(root->get_activeHeight(), c.activeHeight)
            << c.w << "x" << c.h << " style " << static_cast<int>(c.style);
    }
    // Relies on the last row of the table having left the style at Flexible.
    EXPECT_EQ(root->get_activeScaling(), S::Flexible);
    root->scalingStyle = S::ConstrainedOnMobiles;
    EXPECT_EQ(root->get_activeScaling(), S::Constrained);

    root->scalingStyle = S::Flexible;
    root->shrinkPortraitUI = false;
    EXPECT_FLOAT_EQ(root->GetPixelSizeAdjustment(270), 320.0f / 270.0f);
    EXPECT_FLOAT_EQ(root->GetPixelSizeAdjustment(1), 320.0f / 2.0f);  // below 2 counts as 2
    root->scalingStyle = S::Constrained;
    root->fitWidth = false;
    root->fitHeight = true;
    root->manualHeight = 720;
    SetScreen(2048, 1536);
    // 720 / 1536. With fitWidth still on, this narrower screen would have an active height of 960
    // instead.
    EXPECT_FLOAT_EQ(root->get_pixelSizeAdjustment(), 0.46875f);
    frames.Frame();
    // The root's scale is written during the frame, so that the active height of 720 units spans 2
    // world units.
    EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 2.0f / 720.0f);
    EXPECT_FLOAT_EQ(UIRoot::GetPixelSizeAdjustment(scene.Child(go, "Below")), 0.46875f);
    EXPECT_FLOAT_EQ(UIRoot::GetPixelSizeAdjustment(scene.Make("Elsewhere")), 1.0f);
}

TEST_F(UIRootTest, BroadcastReachesEveryObjectUnderEveryRootButNotWithANullArgument) {
    liroTest::TestUI ui = MakeUI();
    LiroTestQuad* q = AddQuad(ui.root, "Q", 0, shaders.MaterialFor("Unlit/Text"));
    frames.Frame();
    // Read after the first frame, so the initial fill is already counted and only later ones show
    // as a difference.
    int32_t fills = q->fills;
    UIRoot::Broadcast(System::String::New("MarkAsChanged"));
    frames.Frame();
    EXPECT_EQ(q->fills, fills + 1);
    UIRoot::Broadcast(System::String::New("OnApplicationPause"), nullptr);
    frames.Frame();
    EXPECT_EQ(q->fills, fills + 1);
}

class SpringTest : public liroTest::ToolkitTest {};

TEST_F(SpringTest, SpringPositionStopsCloseToItsTargetAndSnaps) {
    for (bool world : {false, true}) {
        GameObject* go = scene.Make("Moving");
        int32_t finished = 0;
        int32_t* finishedPtr = &finished;
        SpringPosition* sp = SpringPosition::Begin(go, Vector3{100, 0, 0}, 8.0f);
        // Set before the first frame, so every step runs in the chosen space.
        sp->worldSpace = world;
        sp->onFinished = managed::NewDelegate<SpringPosition::OnFinished>([finishedPtr] { ++*finishedPtr; });
        float lastGap = 100.0f;
        int32_t steps = 0;
        // The limit of 1000 steps turns a spring that never stops into a failed assertion below
        // instead of an endless loop.
        while (sp->get_enabled() && steps < 1000) {
            frames.Frame(0.02);
            ++steps;
            float gap = 100.0f - go->get_transform()->get_position().x;
            // The frame that snaps also disables the spring and leaves a gap of 0; skipping it
            // keeps the last gap before the snap.
            if (sp->get_enabled()) lastGap = gap;
        }
        ASSERT_FALSE(sp->get_enabled());
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(go->get_transform()->get_position(), (Vector3{100, 0, 0}));  // snapped exactly
        // Stopped within about 0.32 units in local space, 3.2 in world space (of the 100 it started
        // from): the last step before the snap was just outside that, a step of 0.02 s away.
        const float stop = world ? std::sqrt(10.0f) : std::sqrt(0.1f);
        EXPECT_GT(lastGap, stop) << world;
        // At strength 8 a step of 0.02 s leaves about 0.85 of the gap. The last gap outside the
        // limit is therefore below 0.316 / 0.85 = 0.372 in local space and 3.72 in world space.
        EXPECT_LT(lastGap, stop / 0.85f) << world;
    }
    // At its target: the first step snaps and notifies.
    GameObject* still = scene.Make("Still");
    SpringPosition* sp = SpringPosition::Begin(still, Vector3{0, 0, 0}, 8.0f);
    frames.Frame();
    EXPECT_FALSE(sp->get_enabled());
    EXPECT_EQ(SpringPosition::Begin(still, Vector3{1, 0, 0}, 8.0f), sp);  // the same component, on again
    EXPECT_TRUE(sp->get_enabled());
}

TEST_F(SpringTest, SpringPanelScrollsTheContentAndKeepsTheWindow) {
    liroTest::TestUI ui = MakeUI();
    auto* p = scene.Child(ui.root, "Scroll")->AddComponent<UIPanel>();
    p->set_clipping(UIDrawCallClipping::SoftClip);
    frames.Frame();
    MorvaEngine::Time::set_timeScale(0.0f);  // the panel spring runs on unscaled time
    SpringPanel* sp = SpringPanel::Begin(p->get_gameObject(), Vector3{0, 10, 0}, 13.0f);
    for (int i = 0; i < 300 && sp->get_enabled(); ++i) frames.Frame(0.02);
    // The time scale is global, so it is restored before the checks.
    MorvaEngine::Time::set_timeScale(1.0f);
    EXPECT_FALSE(sp->get_enabled());
    EXPECT_EQ(p->get_cachedTransform()->get_localPosition(), (Vector3{0, 10, 0}));
    // The clip offset runs against the panel's movement: the panel goes up 10, the offset down 10,
    // and their sum leaves the window where it was.
    EXPECT_NEAR(p->get_clipOffset().y, -10.0f, 1e-4f);
    EXPECT_NEAR(p->get_finalClipRegion().y + p->get_cachedTransform()->get_localPosition().y, 0.0f, 1e-4f);
}

TEST_F(SpringTest, AnimatedValuesReachTheirWidgets) {
    liroTest::TestUI ui = MakeUI();
    GameObject* go = scene.Child(ui.root, "W");
    UIWidget* w = go->AddComponent<UIWidget>();
    auto* size = go->AddComponent<AnimatedWidget>();
    auto* alpha = go->AddComponent<AnimatedAlpha>();
    size->width = 10.5f;
    size->height = 20.0f;
    alpha->alpha = 0.25f;
    frames.Frame();
    // The width is rounded to a whole number with halves going up, so 10.5 becomes 11.
    EXPECT_EQ(w->get_width(), 11);
    EXPECT_EQ(w->get_height(), 20);
    EXPECT_FLOAT_EQ(w->get_alpha(), 0.25f);
    auto* color = ui.root->AddComponent<AnimatedColor>();  // no widget there: nothing to write
    color->color = MorvaEngine::Color{1, 0, 0, 1};
    frames.Frame();
    EXPECT_FLOAT_EQ(ui.panel->get_alpha(), 1.0f);
}

}  // namespace paneltest
