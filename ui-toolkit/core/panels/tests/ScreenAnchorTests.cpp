// The screen-anchoring components: UIAnchor's sides, offsets and rounding against cameras and widgets,
// UIStretch's styles on widgets and panels, the re-run after a screen-size change, UIViewport and
// UIOrthoCamera, and what the root and the pixel-perfect pass do about them.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/RenderManager.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/panels/UIOrthoCamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/panels/UIStretch.h"
#include "ui-toolkit/core/panels/UIViewport.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace screenanchortest {

using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;

// Fixture for tests that share one shape: MakeScreen builds the UI, Box or Anchor adds objects
// under its root, frames.Frame() lets the components run, and the test reads what they left. The
// static UICamera state is reset both before and after each test, so one test's screen size or
// subscriptions do not reach the next.
class ScreenAnchorTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ResetUICameraForTests();
    }
    void TearDown() override {
        // The scene goes first: an anchor stays subscribed to UICamera::onScreenResize until it is
        // destroyed, so the static state is reset once the objects are gone.
        scene.Clear();
        ResetUICameraForTests();
        ToolkitTest::TearDown();
    }
    // The test UI, its camera's pixel rectangle the whole screen.
    void MakeScreen(int32_t w, int32_t h) {
        ui = MakeUI(w, h);
        UpdateWindowRectFromScreen();
    }
    // A plain widget of w x h centred at (x, y) under the root.
    UIWidget* Box(const char* name, float x, float y, int32_t w, int32_t h) {
        GameObject* go = scene.Child(ui.root, name);
        auto* widget = go->AddComponent<UIWidget>();
        widget->set_width(w);
        widget->set_height(h);
        go->get_transform()->set_localPosition(Vector3{x, y, 0});
        return widget;
    }
    // With no container the anchor places itself against the camera. No frame runs in here, so a
    // caller can still set offsets before the first placement.
    UIAnchor* Anchor(const char* name, UIAnchor::Side side, GameObject* container = nullptr) {
        GameObject* go = scene.Child(ui.root, name);
        auto* anchor = go->AddComponent<UIAnchor>();
        anchor->side = side;
        anchor->container = container;
        return anchor;
    }
    // Only x and y are compared; z is left out of every check made through here.
    static void ExpectNear(Vector3 got, float x, float y, const char* what) {
        EXPECT_NEAR(got.x, x, 1e-3f) << what;
        EXPECT_NEAR(got.y, y, 1e-3f) << what;
    }
    // Filled by MakeScreen, which a test calls before Box, Anchor or any use of ui.root.
    liroTest::TestUI ui;
};

// The top right corner is half the screen from the centre, (568, 320), and the offset of -10 on
// both axes gives (558, 310). After one placement the anchor disables itself, so a later move can
// come only through the resize event.
TEST_F(ScreenAnchorTest, AnAnchorSticksToTheCameraCornerByPixelsAndSwitchesItselfOff) {
    MakeScreen(1136, 640);
    UIAnchor* anchor = Anchor("Star", UIAnchor::Side::TopRight);
    anchor->pixelOffset = Vector2{-10, -10};
    frames.Frame();
    // One root unit is one pixel from the screen centre (568, 320): pixel (1126, 630).
    ExpectNear(anchor->get_transform()->get_localPosition(), 558, 310, "top right less 10 pixels");
    // The test assigned no camera; the anchor filled this field in itself.
    EXPECT_EQ(anchor->uiCamera.Get(), ui.camera) << "found by the layer";
    EXPECT_FALSE(anchor->get_enabled());

    // A new screen size runs it again, disabled as it is.
    SetScreen(960, 640);
    UpdateWindowRectFromScreen();
    // Raised by hand, with the new size and window rectangle already in place. The corner is now
    // (480, 320), less 10 on each axis: (470, 310).
    UICamera::onScreenResize->Invoke();
    ExpectNear(anchor->get_transform()->get_localPosition(), 470, 310, "after the resize");
    MorvaEngine::Object::DestroyImmediate(anchor);
    // A delegate without subscribers is null, so this also shows that nothing else in the scene is
    // still subscribed.
    EXPECT_EQ(UICamera::onScreenResize.Get(), nullptr) << "the subscription ends with the component";
}

// The container is 400 x 200 around (100, 50), so it spans x from -100 to 300 and y from -50 to
// 150. Each expected position is a point on that rectangle plus the offsets.
TEST_F(ScreenAnchorTest, AnAnchorInsideAWidgetPlacesBySideAndOffsetsAndRoundsHalvesAwayFromZero) {
    MakeScreen(1280, 720);
    UIWidget* container = Box("Container", 100, 50, 400, 200);
    struct Case {
        const char* name;
        UIAnchor::Side side;
        // The relative offset is a share of the container's size: 0.25 of the height 200 lifts the
        // bottom edge from -50 to 0. The pixel offset is added as it is.
        Vector2 relative, pixels;
        float x, y;
    };
    // The last two kinds of offset land on halves: 102.5 and 52.5 become 103 and 53, 300.5 becomes
    // 301 and -52.5 becomes -53. Rounding halves to even would give 102, 52, 300 and -52, so these
    // rows tell the two rules apart.
    const Case cases[] = {
        {"bottom, a quarter up", UIAnchor::Side::Bottom, {0, 0.25f}, {0, 0}, 100, 0},
        {"left middle", UIAnchor::Side::Left, {0, 0}, {0, 0}, -100, 50},
        {"top left", UIAnchor::Side::TopLeft, {0, 0}, {0, 0}, -100, 150},
        {"centre plus 2.5", UIAnchor::Side::Center, {0, 0}, {2.5f, 2.5f}, 103, 53},
        {"bottom right, half-way values away from zero", UIAnchor::Side::BottomRight, {0, 0}, {0.5f, -2.5f}, 301, -53},
    };
    for (const Case& c : cases) {
        // Each case has an anchor of its own, so no result depends on an earlier placement.
        UIAnchor* anchor = Anchor(c.name, c.side, container->get_gameObject());
        anchor->relativeOffset = c.relative;
        anchor->pixelOffset = c.pixels;
        frames.Frame();
        ExpectNear(anchor->get_transform()->get_localPosition(), c.x, c.y, c.name);
    }
}

TEST_F(ScreenAnchorTest, AnAnchorWithoutContainerOrCameraDoesNothingAndStaysEnabled) {
    MakeScreen(1280, 720);
    GameObject* alone = scene.Make("Alone");
    // The anchor looks for its camera by layer, so the object is put on a layer apart from the
    // test UI's and outside its root.
    alone->set_layer(9);
    auto* anchor = alone->AddComponent<UIAnchor>();
    // Fractions on both axes, so that even a bare rounding of the position would show.
    alone->get_transform()->set_position(Vector3{1.25f, 2.75f, 3});
    frames.Frame();
    Vector3 p = alone->get_transform()->get_position();
    EXPECT_EQ(p, (Vector3{1.25f, 2.75f, 3}));
    // Unlike an anchor that has placed itself, this one has not finished and keeps its enabled
    // state.
    EXPECT_TRUE(anchor->get_enabled());
}

// The container is 300 x 300 and each target starts at 55 x 77, so an axis that a style leaves
// alone is easy to recognise in the expected size. The second half puts a stretch on a clipped
// panel, where the clip region takes the size.
TEST_F(ScreenAnchorTest, StretchStylesSizeWidgetsAndKeepAPanelsClipCentre) {
    MakeScreen(1280, 720);
    UIWidget* container = Box("Container", 0, 0, 300, 300);
    struct Case {
        const char* name;
        UIStretch::Style style;
        Vector2 relative, padding;
        int32_t width, height;
    };
    // The padding is subtracted after the relative size is applied: half of 300 less 10 is 140.
    // With the 2:1 initial size, filling takes the full height and 600 across, while fitting takes
    // the full width and 150 down. Based on height, the width is 2 times the height of 300.
    const Case cases[] = {
        {"fill keeping the ratio covers", UIStretch::Style::FillKeepingRatio, {1, 1}, {0, 0}, 600, 300},
        {"fit keeping the ratio fits inside", UIStretch::Style::FitInternalKeepingRatio, {1, 1}, {0, 0}, 300, 150},
        {"horizontal keeps the height", UIStretch::Style::Horizontal, {0.5f, 1}, {10, 10}, 140, 77},
        {"vertical keeps the width", UIStretch::Style::Vertical, {1, 0.5f}, {10, 10}, 55, 140},
        {"both less padding", UIStretch::Style::Both, {1, 1}, {4, 6}, 296, 294},
        {"based on height", UIStretch::Style::BasedOnHeight, {2, 1}, {0, 0}, 600, 300},
        {"none leaves it", UIStretch::Style::None, {1, 1}, {0, 0}, 55, 77},
    };
    for (const Case& c : cases) {
        UIWidget* target = Box(c.name, 0, 0, 55, 77);
        // A scale other than 1 shows that the stretch puts the size in the widget and sets the
        // scale back to 1; the None style leaves it at 2.
        target->get_transform()->set_localScale(Vector3{2, 2, 1});
        auto* stretch = target->get_gameObject()->AddComponent<UIStretch>();
        stretch->container = container->get_gameObject();
        stretch->style = c.style;
        stretch->relativeSize = c.relative;
        stretch->borderPadding = c.padding;
        // The ratio-keeping styles take their 2:1 shape from here, not from the widget's own 55 x
        // 77.
        stretch->initialSize = Vector2{100, 50};
        frames.Frame();
        EXPECT_EQ(target->get_width(), c.width) << c.name;
        EXPECT_EQ(target->get_height(), c.height) << c.name;
        Vector3 scale = target->get_transform()->get_localScale();
        EXPECT_EQ(scale, (c.style == UIStretch::Style::None ? Vector3{2, 2, 1} : Vector3{1, 1, 1})) << c.name;
    }

    GameObject* clipped = scene.Child(ui.root, "Clipped");
    auto* panel = clipped->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    // Centre x and y, then width and height. The horizontal style may change only the third value:
    // 300 less 20 is 280.
    panel->set_baseClipRegion(MorvaEngine::Vector4{10, 20, 100, 100});
    auto* stretch = clipped->AddComponent<UIStretch>();
    stretch->container = container->get_gameObject();
    stretch->style = UIStretch::Style::Horizontal;
    stretch->borderPadding = Vector2{20, 20};
    frames.Frame();
    MorvaEngine::Vector4 clip = panel->get_baseClipRegion();
    EXPECT_EQ(clip, (MorvaEngine::Vector4{10, 20, 280, 100}));
}

// A sprite's padding is counted in atlas pixels: 10 of them at a pixel size of 2 take 20 units
// from 300 and leave 280. Counted in plain units it would be 290.
TEST_F(ScreenAnchorTest, AHorizontalStretchOfASpriteKeepsItsHeightAndPadsInAtlasPixels) {
    MakeScreen(1280, 720);
    liroTest::SampleAtlas sample;
    liroTest::BuildSampleAtlas(scene, shaders, sample);
    // Stops the test here, since the next line dereferences the atlas.
    ASSERT_NE(sample.atlas, nullptr);
    sample.atlas->set_pixelSize(2.0f);
    UIWidget* container = Box("Container", 0, 0, 300, 300);
    GameObject* go = scene.Child(ui.root, "Bar");
    auto* sprite = go->AddComponent<UISprite>();
    sprite->set_atlas(sample.atlas);
    sprite->set_spriteName(MORVA_LITERAL("bar"));
    sprite->set_width(64);
    sprite->set_height(22);
    go->get_transform()->set_localScale(Vector3{3, 3, 1});
    auto* stretch = go->AddComponent<UIStretch>();
    stretch->container = container->get_gameObject();
    stretch->style = UIStretch::Style::Horizontal;
    stretch->borderPadding = Vector2{10, 10};
    frames.Frame();
    EXPECT_EQ(sprite->get_width(), 280) << "300 less 10 atlas pixels of 2 units";
    EXPECT_EQ(sprite->get_height(), 22);
    EXPECT_EQ(go->get_transform()->get_localScale(), (Vector3{1, 1, 1}));
}

// The object has neither widget nor panel, so the stretch writes the size to the local scale. The
// camera's 1280 x 720 pixels at two pixels a unit make 640 x 360.
TEST_F(ScreenAnchorTest, ACameraStretchOfAPlainTransformCountsInTheRootsUnits) {
    MakeScreen(1280, 720);
    ui.uiRoot->manualHeight = 360;  // two pixels a unit
    // The root takes up its new height in this frame, before the stretch exists to measure against
    // it.
    frames.Frame();
    GameObject* back = scene.Child(ui.root, "Back");
    auto* stretch = back->AddComponent<UIStretch>();
    stretch->style = UIStretch::Style::Both;
    frames.Frame();
    Vector3 scale = back->get_transform()->get_localScale();
    EXPECT_EQ(scale, (Vector3{640, 360, 1}));
}

// An orthographic size is half the visible height, so 320 shows 640 units on 640 pixels. The
// second half checks that a root takes this control away.
TEST_F(ScreenAnchorTest, AnOrthoCameraShowsOnePixelPerUnitUnlessARootOwnsIt) {
    MakeScreen(1136, 640);
    GameObject* free = scene.Make("Free Camera");
    free->AddComponent<MorvaEngine::Camera>();
    free->AddComponent<UIOrthoCamera>();
    frames.Frame();
    auto* cam = free->GetComponent<MorvaEngine::Camera>();
    EXPECT_TRUE(cam->get_orthographic());
    EXPECT_FLOAT_EQ(cam->get_orthographicSize(), 320.0f);

    // Below a root: the root switches it off and takes the camera back to size 1.
    GameObject* root = scene.Make("Second Root");
    GameObject* owned = scene.Child(root, "Owned Camera");
    auto* ownedCam = owned->AddComponent<MorvaEngine::Camera>();
    auto* ortho = owned->AddComponent<UIOrthoCamera>();
    // Added last, with the camera and its UIOrthoCamera already below it.
    root->AddComponent<UIRoot>();
    frames.Frame();
    EXPECT_FALSE(ortho->get_enabled());
    EXPECT_FLOAT_EQ(ownedCam->get_orthographicSize(), 1.0f);
}

// The markers stand at pixels (100, 600) and (500, 240), and the view's rectangle is the span
// between them as shares of the screen.
TEST_F(ScreenAnchorTest, AViewportFollowsItsMarkersThroughTheSourceCamera) {
    MakeScreen(1280, 720);
    GameObject* viewGo = scene.Make("View");
    auto* view = viewGo->AddComponent<MorvaEngine::Camera>();
    // An empty mask keeps this camera from drawing any layer; only its rectangle and size matter
    // here.
    view->set_cullingMask(0);
    view->set_orthographic(true);
    auto* viewport = viewGo->AddComponent<UIViewport>();
    viewport->sourceCamera = ui.camera;
    viewport->fullSize = 2;
    frames.Frame();
    MorvaEngine::Rect before = view->get_rect();
    EXPECT_EQ(before, (MorvaEngine::Rect{0, 0, 1, 1})) << "without markers nothing changes";

    GameObject* topLeft = scene.Child(ui.root, "TL");
    // Pixels count from the bottom left corner and root units from the centre, so half the screen
    // is subtracted: (-540, 240).
    topLeft->get_transform()->set_localPosition(Vector3{100 - 640, 600 - 360, 0});
    GameObject* bottomRight = scene.Child(ui.root, "BR");
    bottomRight->get_transform()->set_localPosition(Vector3{500 - 640, 240 - 360, 0});
    viewport->topLeft = topLeft->get_transform();
    viewport->bottomRight = bottomRight->get_transform();
    frames.Frame();
    MorvaEngine::Rect rect = view->get_rect();
    EXPECT_NEAR(rect.get_x(), 100.0f / 1280, 1e-4f);
    // The rectangle starts at its bottom edge, so y comes from the bottom right marker and the
    // height is 600 less 240.
    EXPECT_NEAR(rect.get_y(), 240.0f / 720, 1e-4f);
    EXPECT_NEAR(rect.get_width(), 400.0f / 1280, 1e-4f);
    EXPECT_NEAR(rect.get_height(), 360.0f / 720, 1e-4f);
    // The full size of 2 is scaled by the rectangle's height share: 2 times 0.5.
    EXPECT_NEAR(view->get_orthographicSize(), 1.0f, 1e-4f);
}

TEST_F(ScreenAnchorTest, MakePixelPerfectLeavesAnchoredObjectsWhereTheirAnchorPutThem) {
    MakeScreen(1280, 720);
    GameObject* anchored = scene.Child(ui.root, "Anchored");
    // Disabled, as an anchor leaves itself after placing. Having the component is enough to exempt
    // the object from rounding.
    anchored->AddComponent<UIAnchor>()->set_enabled(false);
    anchored->get_transform()->set_localPosition(Vector3{1.4f, 2.6f, 0});
    GameObject* plain = scene.Child(ui.root, "Plain");
    plain->get_transform()->set_localPosition(Vector3{1.4f, 2.6f, 0});
    LiroTools::MakePixelPerfect(ui.root->get_transform());
    EXPECT_EQ(anchored->get_transform()->get_localPosition(), (Vector3{1.4f, 2.6f, 0}));
    // The same start without an anchor is rounded to whole units: 1.4 to 1 and 2.6 to 3.
    EXPECT_EQ(plain->get_transform()->get_localPosition(), (Vector3{1, 3, 0}));
}

}  // namespace screenanchortest
