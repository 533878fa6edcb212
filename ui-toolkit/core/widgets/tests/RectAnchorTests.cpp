// Rect anchoring: targets are refreshed before their followers once per frame, the three update modes,
// the anchor point's rounding and nearest-side choice, and the in-front test through two cameras.

#include <gtest/gtest.h>

#include <string>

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

// The widget's sides seen from itself, from its parent and from its grandparent, against the sides in the world
// taken into each by its world-to-local matrix: the same points under moves, turns, scales and pivots, exactly the
// same where the hierarchy only moves by whole pixels; a parent scaled to nought gives what the round trip gives.
TEST_F(RectAnchorTest, SidesSeenFromTheWidgetOrItsParentAreTheRoundTripThroughTheWorld) {
    struct Place {
        Vector3 position, euler, scale;
    };
    const struct {
        const char* what;
        Place parent, widget;
        UIWidget::Pivot pivot;
        bool exact;
    } cases[] = {
        {"moved by pixels",
         {{12, -40, 0}, {0, 0, 0}, {1, 1, 1}},
         {{100, 7, 0}, {0, 0, 0}, {1, 1, 1}},
         UIWidget::Pivot::Center,
         true},
        {"a corner pivot",
         {{-3, 5, 0}, {0, 0, 0}, {1, 1, 1}},
         {{8, 9, 0}, {0, 0, 0}, {1, 1, 1}},
         UIWidget::Pivot::BottomLeft,
         true},
        {"the widget turned",
         {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
         {{10, 20, 0}, {0, 0, 30}, {1, 1, 1}},
         UIWidget::Pivot::Center,
         false},
        {"the widget scaled unevenly",
         {{5, 5, 0}, {0, 0, 0}, {1, 1, 1}},
         {{10, 20, 0}, {0, 0, 0}, {2, 0.5f, 1}},
         UIWidget::Pivot::TopRight,
         false},
        {"the parent turned and scaled",
         {{30, -7, 0}, {0, 0, -45}, {1.5f, 1.5f, 1}},
         {{10, 20, 0}, {0, 0, 10}, {1, 3, 1}},
         UIWidget::Pivot::Left,
         false},
        {"the widget scaled to nought",
         {{30, 0, 0}, {0, 0, 0}, {1, 1, 1}},
         {{10, 20, 0}, {0, 0, 0}, {0, 0, 1}},
         UIWidget::Pivot::Center,
         false},
        {"the parent scaled to nought",
         {{30, 0, 0}, {0, 0, 0}, {0, 1, 1}},
         {{10, 20, 0}, {0, 0, 0}, {1, 1, 1}},
         UIWidget::Pivot::Center,
         false},
    };
    for (const float rootScale : {1.0f, 2.0f / 720.0f})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (rootScale != 1.0f ? ", under a root scaled as the screen's" : ""));
            liroTest::TestUI ui = MakeUI();
            ui.root->get_transform()->set_localScale(Vector3{rootScale, rootScale, rootScale});
            MorvaEngine::GameObject* parent = scene.Child(ui.root, "Parent");
            UIWidget* widget = scene.Child(parent, "Widget")->AddComponent<UIWidget>();
            widget->set_width(120);
            widget->set_height(60);
            widget->set_pivot(c.pivot);
            MorvaEngine::Transform* t = widget->get_cachedTransform();
            MorvaEngine::Transform* pt = parent->get_transform();
            pt->set_localPosition(c.parent.position);
            pt->set_localEulerAngles(c.parent.euler);
            pt->set_localScale(c.parent.scale);
            t->set_localPosition(c.widget.position);
            t->set_localEulerAngles(c.widget.euler);
            t->set_localScale(c.widget.scale);
            Vector3 world[4];
            for (int i = 0; i < 4; ++i) world[i] = widget->GetSides(nullptr)->Get()[i];
            for (MorvaEngine::Transform* from : {t, pt, ui.root->get_transform()}) {
                const MorvaEngine::Matrix4x4 toLocal = from->get_worldToLocalMatrix();
                const float* m = toLocal.m;
                managed::Array<Vector3>* sides = widget->GetSides(from);
                for (int i = 0; i < 4; ++i) {
                    const Vector3 w = world[i];
                    const Vector3 expected{m[0] * w.x + m[4] * w.y + m[8] * w.z + m[12],
                                           m[1] * w.x + m[5] * w.y + m[9] * w.z + m[13],
                                           m[2] * w.x + m[6] * w.y + m[10] * w.z + m[14]};
                    const Vector3 got = sides->Get()[i];
                    if (c.exact && rootScale == 1.0f) {
                        EXPECT_EQ(got.x, expected.x) << i;
                        EXPECT_EQ(got.y, expected.y) << i;
                        EXPECT_EQ(got.z, expected.z) << i;
                    } else {
                        EXPECT_NEAR(got.x, expected.x, 2e-3f) << i;
                        EXPECT_NEAR(got.y, expected.y, 2e-3f) << i;
                        EXPECT_NEAR(got.z, expected.z, 2e-3f) << i;
                    }
                }
            }
            MorvaEngine::Object::DestroyImmediate(ui.root);
        }
}

// Edges anchored to targets of their own, some shared: each edge lands on its own target's side, however the
// targets are shared between the edges (the sides of a target shared by two edges are taken once).
TEST_F(RectAnchorTest, EdgesOnSharedAndSeparateTargetsLandOnTheirOwnTargetsSides) {
    liroTest::TestUI ui = MakeUI();
    UIWidget* a = scene.Child(ui.root, "A")->AddComponent<UIWidget>();  // x -50..50, y -25..25
    a->set_width(100);
    a->set_height(50);
    UIWidget* b = scene.Child(ui.root, "B")->AddComponent<UIWidget>();  // x 180..220, y 90..110
    b->set_width(40);
    b->set_height(20);
    b->get_cachedTransform()->set_localPosition(Vector3{200, 100, 0});
    MorvaEngine::Transform* at = a->get_cachedTransform();
    MorvaEngine::Transform* bt = b->get_cachedTransform();
    const struct {
        const char* what;
        MorvaEngine::Transform *left, *right, *bottom, *top;
        float leftRel, rightRel;
        int width, height;
    } cases[] = {
        {"left and right on one target, the others free", at, at, nullptr, nullptr, 0, 1, 100, 10},
        {"left and right on two targets", at, bt, nullptr, nullptr, 0, 1, 270, 10},
        {"inner sides of two targets", at, bt, nullptr, nullptr, 1, 0, 130, 10},
        {"sides on one, top and bottom on the other", at, at, bt, bt, 0, 1, 100, 20},
        {"one target for all but the top", at, at, at, bt, 0, 1, 100, 135},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIWidget* w = scene.Child(ui.root, "W")->AddComponent<UIWidget>();
        w->set_width(10);
        w->set_height(10);
        w->leftAnchor->Set(c.left, c.leftRel, 0);
        w->rightAnchor->Set(c.right, c.rightRel, 0);
        if (c.bottom != nullptr) w->bottomAnchor->Set(c.bottom, 0, 0);
        if (c.top != nullptr) w->topAnchor->Set(c.top, 1, 0);
        w->ResetAndUpdateAnchors();
        EXPECT_EQ(w->get_width(), c.width);
        EXPECT_EQ(w->get_height(), c.height);
        MorvaEngine::Object::DestroyImmediate(w->get_gameObject());
    }
}

}  // namespace rectanchortest
