// Rect anchoring: targets are refreshed before their followers once per frame, the three update modes,
// the anchor point's rounding and nearest-side choice, and the in-front test through two cameras.

#include <gtest/gtest.h>

#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace rectanchortest {
using MorvaEngine::Vector3;

class RectAnchorTest : public liroTest::ToolkitTest {
  protected:
    // A widget that fills target with the given offsets (left, bottom, right, top).
    UIWidget* Follower(MorvaEngine::GameObject* parent, const char* name, MorvaEngine::GameObject* target, int l, int b,
                       int r, int t) {
        UIWidget* w = scene.Child(parent, name)->AddComponent<UIWidget>();
        w->SetAnchor(target, l, b, r, t);
        return w;
    }
};

TEST_F(RectAnchorTest, AFollowerUpdatedFirstSeesItsTargetRefreshedInTheSameFrame) {
    liroTest::TestUI ui = MakeUI();
    MorvaEngine::GameObject* box = scene.Child(ui.root, "Box");
    // The follower's component exists first, so the engine updates it before its target.
    UIWidget* follower = scene.Child(ui.root, "Follower")->AddComponent<UIWidget>();
    UIWidget* target = Follower(ui.root, "Target", box, -50, -20, 50, 20);
    follower->SetAnchor(target->get_gameObject(), 0, 0, 0, 0);
    frames.Frame();
    EXPECT_EQ(target->get_width(), 100);
    EXPECT_EQ(follower->get_width(), 100);

    target->leftAnchor->absolute = -150;
    target->rightAnchor->absolute = 150;
    frames.Frame();
    EXPECT_EQ(target->get_width(), 300);
    EXPECT_EQ(follower->get_width(), 300);  // not a frame late
    EXPECT_EQ(follower->get_updateFrame(), frames.FrameCount());
    EXPECT_EQ(target->get_updateFrame(), frames.FrameCount());
}

TEST_F(RectAnchorTest, RectsAnchoredToEachOtherRefreshOncePerFrame) {
    liroTest::TestUI ui = MakeUI();
    UIWidget* a = scene.Child(ui.root, "A")->AddComponent<UIWidget>();
    UIWidget* b = scene.Child(ui.root, "B")->AddComponent<UIWidget>();
    a->SetAnchor(b->get_gameObject(), 0, 0, 0, 0);
    b->SetAnchor(a->get_gameObject(), 0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        frames.Frame();
        EXPECT_EQ(a->get_updateFrame(), frames.FrameCount());
        EXPECT_EQ(b->get_updateFrame(), frames.FrameCount());
    }
    EXPECT_EQ(a->get_width(), b->get_width());
}

TEST_F(RectAnchorTest, UpdateModesOnStartAndOnEnable) {
    liroTest::TestUI ui = MakeUI();
    MorvaEngine::GameObject* box = scene.Child(ui.root, "Box");
    UIWidget* w = Follower(ui.root, "W", box, -10, -10, 10, 10);
    w->updateAnchors = UIRect::AnchorUpdate::OnStart;
    frames.Frame();
    EXPECT_EQ(w->get_width(), 20);

    w->rightAnchor->absolute = 30;
    w->UpdateAnchors();  // nothing in this mode
    frames.Frame();      // nor in a later frame
    EXPECT_EQ(w->get_width(), 20);
    w->ResetAndUpdateAnchors();
    EXPECT_EQ(w->get_width(), 20);
    frames.Frame();  // the reset schedules one refresh
    EXPECT_EQ(w->get_width(), 40);

    w->updateAnchors = UIRect::AnchorUpdate::OnEnable;
    w->rightAnchor->absolute = 50;
    frames.Frame();
    EXPECT_EQ(w->get_width(), 40);
    w->set_enabled(false);
    w->set_enabled(true);
    frames.Frame();
    EXPECT_EQ(w->get_width(), 60);
}

TEST_F(RectAnchorTest, AnchorPointsRoundHalvesUpAndPreferTheLastCandidateOnTies) {
    auto* ap = managed::New<UIRect::AnchorPoint>();
    struct Case {
        float a0, a1, a2;
        float relative;
        int32_t absolute;
    };
    const Case cases[] = {{4, -4, 10, 1.0f, 10}, {1, 2, 3, 0.0f, 1}, {5, -1, 3, 0.5f, -1}, {2, 2, 2, 1.0f, 2}};
    for (const Case& c : cases) {
        ap->SetToNearest(c.a0, c.a1, c.a2);
        EXPECT_EQ(ap->relative, c.relative) << c.a0 << " " << c.a1 << " " << c.a2;
        EXPECT_EQ(ap->absolute, c.absolute) << c.a0 << " " << c.a1 << " " << c.a2;
    }
    ap->Set(0.5f, 2.5f);
    EXPECT_EQ(ap->absolute, 3);
    ap->Set(0.5f, -2.5f);
    EXPECT_EQ(ap->absolute, -2);
    EXPECT_EQ(managed::New<UIRect::AnchorPoint>(1.0f)->relative, 1.0f);
}

TEST_F(RectAnchorTest, ATargetBehindItsCameraHidesAWidgetOnlyWhenAskedTo) {
    liroTest::TestUI ui = MakeUI();
    MorvaEngine::GameObject* worldCamGo = scene.Make("World Camera");
    auto* worldCam = worldCamGo->AddComponent<MorvaEngine::Camera>();
    worldCam->set_cullingMask(1);  // layer 0
    MorvaEngine::GameObject* target = scene.Make("Target");
    target->get_transform()->set_position(Vector3{0, 0, -10});  // behind the world camera

    for (bool hide : {true, false}) {
        UIWidget* w = scene.Child(ui.root, hide ? "Hidden" : "Shown")->AddComponent<UIWidget>();
        w->hideIfOffScreen = hide;
        w->SetAnchor(target, 0, 0, 0, 0);
        frames.Frame();
        EXPECT_EQ(w->get_isInFront(), !hide) << "hideIfOffScreen " << hide;
    }
    target->get_transform()->set_position(Vector3{0, 0, 10});
    frames.Frame();
    for (UIWidget* w : *ui.root->GetComponentsInChildren<UIWidget>()) EXPECT_TRUE(w->get_isInFront());
}

}  // namespace rectanchortest
