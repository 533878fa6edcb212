// Rect anchoring: targets are refreshed before their followers once per frame, the three update modes,
// the anchor point's rounding and nearest-side choice, and the in-front test through two cameras.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/RenderManager.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Shapes.h"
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

// A widget anchored to a panel seen through a perspective camera (the theater's off-screen slide) is placed
// again from the camera's view every frame: after each change of the camera, the screen, the panel or the
// anchor's own offsets its edges are where the view's sides taken one point at a time put them, never where
// they stood before the change.
TEST_F(RectAnchorTest, EdgesOnAPerspectiveCamerasViewFollowEveryChangeOfTheirInputs) {
    liroTest::TestUI ui = MakeUI(1136, 640);
    UpdateWindowRectFromScreen();
    MorvaEngine::Camera* cam = ui.camera;
    cam->set_orthographic(false);
    cam->set_nearClipPlane(0.3f);
    cam->set_farClipPlane(1000.0f);
    cam->set_fieldOfView(60.0f);
    MorvaEngine::Transform* ct = cam->get_transform();
    ct->set_localPosition(Vector3{0, 0, -700});
    MorvaEngine::GameObject* panelGo = scene.Child(ui.root, "Panel");
    panelGo->AddComponent<UIPanel>();
    MorvaEngine::Transform* pt = panelGo->get_transform();
    // The slide (both edges on the view's right side, a screen and an edge's width apart) and a sheet over the
    // whole view.
    auto anchored = [&](const char* name, float leftRelative, int32_t left, float rightRelative, int32_t right) {
        UIWidget* w = scene.Child(panelGo, name)->AddComponent<UIWidget>();
        w->set_width(10);
        w->set_height(640);
        w->leftAnchor->Set(pt, leftRelative, static_cast<float>(left));
        w->rightAnchor->Set(pt, rightRelative, static_cast<float>(right));
        w->ResetAndUpdateAnchors();
        return w;
    };
    UIWidget* slide = anchored("Slide", 1, -1196, 1, 0);
    UIWidget* sheet = anchored("Sheet", 0, 0, 1, 0);
    // A strip on the view's bottom and top alone, a band on its sides and top (its bottom free).
    UIWidget* strip = scene.Child(panelGo, "Strip")->AddComponent<UIWidget>();
    strip->bottomAnchor->Set(pt, 0, 20);
    strip->topAnchor->Set(pt, 1, -20);
    strip->ResetAndUpdateAnchors();
    UIWidget* band = anchored("Band", 0, 10, 1, -10);
    band->topAnchor->Set(pt, 1, -5);
    band->ResetAndUpdateAnchors();
    // The view's left and right sides in the panel's space at the panel's distance along the view, as the rect
    // works them out, one conversion a point.
    auto expect = [&](const std::string& what) {
        SCOPED_TRACE(what);
        for (int i = 0; i < 2; ++i) frames.Frame();  // the root's scale for a new screen lands in the first
        const MorvaEngine::Plane plane =
            MorvaEngine::Plane::FromNormalAndPoint(pt->get_rotation() * Vector3{0, 0, -1}, pt->get_position());
        const MorvaEngine::Ray ray = MorvaEngine::Ray::Make(ct->get_position(), ct->get_rotation() * Vector3{0, 0, 1});
        float distance = 0.0f;
        ASSERT_TRUE(plane.Raycast(ray, distance));
        const Vector3 left = pt->InverseTransformPoint(cam->ViewportToWorldPoint(Vector3{0, 0.5f, distance}));
        const Vector3 right = pt->InverseTransformPoint(cam->ViewportToWorldPoint(Vector3{1, 0.5f, distance}));
        const Vector3 bottom = pt->InverseTransformPoint(cam->ViewportToWorldPoint(Vector3{0.5f, 0, distance}));
        const Vector3 top = pt->InverseTransformPoint(cam->ViewportToWorldPoint(Vector3{0.5f, 1, distance}));
        const float b = bottom.y + static_cast<float>(strip->bottomAnchor->absolute);
        const float t = top.y + static_cast<float>(strip->topAnchor->absolute);
        EXPECT_EQ(strip->get_height(), MorvaEngine::Mathf::FloorToInt(t - b + 0.5f)) << "strip";
        EXPECT_NEAR(strip->get_cachedTransform()->get_localPosition().y, (b + t) * 0.5f, 0.05f) << "strip";
        const float bandTop = top.y + static_cast<float>(band->topAnchor->absolute);
        EXPECT_NEAR(band->get_cachedTransform()->get_localPosition().y + 0.5f * static_cast<float>(band->get_height()),
                    bandTop, 0.55f)
            << "band";
        for (UIWidget* w : {slide, sheet, band}) {
            const float l = MorvaEngine::Mathf::Lerp(left.x, right.x, w->leftAnchor->relative) +
                            static_cast<float>(w->leftAnchor->absolute);
            const float r = MorvaEngine::Mathf::Lerp(left.x, right.x, w->rightAnchor->relative) +
                            static_cast<float>(w->rightAnchor->absolute);
            EXPECT_EQ(w->get_width(), MorvaEngine::Mathf::FloorToInt(r - l + 0.5f)) << (w == slide   ? "slide"
                                                                                        : w == sheet ? "sheet"
                                                                                                     : "band");
            EXPECT_NEAR(w->get_cachedTransform()->get_localPosition().x, (l + r) * 0.5f, 0.05f)
                << (w == slide   ? "slide"
                    : w == sheet ? "sheet"
                                 : "band");
        }
    };
    expect("as built");
    const float firstX = slide->get_cachedTransform()->get_localPosition().x;
    const int32_t firstWidth = sheet->get_width();
    ct->set_localPosition(Vector3{150, -40, -700});
    expect("the camera moved");
    ct->set_localPosition(Vector3{0, 0, -400});
    expect("the camera came closer");
    ct->set_localRotation(MorvaEngine::Quaternion::Euler(0, 8, 0));
    expect("the camera turned");
    ct->set_localRotation(MorvaEngine::Quaternion::Euler(0, 0, 0));
    cam->set_fieldOfView(40.0f);
    expect("the field of view narrowed");
    cam->set_rect(MorvaEngine::Rect{0.25f, 0, 0.5f, 1});
    expect("the camera draws to half the window");
    cam->set_rect(MorvaEngine::Rect{0, 0, 1, 1});
    SetScreen(960, 640);
    UpdateWindowRectFromScreen();
    expect("the screen narrowed");
    pt->set_localPosition(Vector3{-64, 12, 30});
    expect("the panel moved");
    pt->set_localScale(Vector3{2, 2, 1});
    expect("the panel grew");
    slide->leftAnchor->absolute = -598;
    slide->rightAnchor->absolute = 598;
    expect("the slide half way");
    ui.root->get_transform()->set_localPosition(Vector3{0, 0.5f, 0});
    expect("the root moved with the camera and the panel");
    // Everything back as built: the first place again.
    SetScreen(1136, 640);
    UpdateWindowRectFromScreen();
    ui.root->get_transform()->set_localPosition(Vector3{0, 0, 0});
    pt->set_localScale(Vector3{1, 1, 1});
    pt->set_localPosition(Vector3{0, 0, 0});
    cam->set_fieldOfView(60.0f);
    ct->set_localPosition(Vector3{0, 0, -700});
    slide->leftAnchor->absolute = -1196;
    slide->rightAnchor->absolute = 0;
    expect("back as built");
    EXPECT_EQ(sheet->get_width(), firstWidth);
    EXPECT_NEAR(slide->get_cachedTransform()->get_localPosition().x, firstX, 0.05f);
}

}  // namespace rectanchortest
