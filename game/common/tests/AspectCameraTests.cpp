// Screen-shape adaptation: the fixed-aspect camera's full, pillarboxed and letterboxed viewports with their
// virtual widths and point conversions, its tolerance to small aspect changes, the stage camera's share of
// the screen, the scroll-view camera and the scale controller below 3:2, and the animator bridge.
#include <gtest/gtest.h>

#include "game/common/AspectCameras.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "testsupport/GameWorld.h"

namespace aspecttest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;

// The screen size lives in a process-wide manager, so a size set here through Screen would carry
// over into later tests if TearDown did not put it back.
class AspectCameraTest : public gametest::GameWorldTest {
  protected:
    // The surface goes back to 640x960 before the base tear-down runs, so whatever follows starts
    // from one known size.
    void TearDown() override {
        ios::GetScreenManager().UpdateSurfaceSize(640, 960, 1);
        GameWorldTest::TearDown();
    }
    static void Screen(int w, int h) { ios::GetScreenManager().UpdateSurfaceSize(w, h, 1); }
    template <class T>
    T* OnCamera(GameObject** go = nullptr) {
        // The Camera goes on before T, so it is already on the object when T is added. RectOf
        // depends on the two sharing one object.
        auto* object = managed::New<GameObject>(S("Camera"));
        object->AddComponent<MorvaEngine::Camera>();
        if (go != nullptr) *go = object;
        return object->AddComponent<T>();
    }
    // Reads the result from the Camera beside the component. The rect is in fractions of the
    // screen, so 0.125 on a 1000 pixel side means 125 pixels.
    static MorvaEngine::Rect RectOf(MorvaEngine::MonoBehaviour* c) {
        return c->GetComponent<MorvaEngine::Camera>()->get_rect();
    }
};

// Where the height is filled, the factor is 640 divided by the pixel height: at 2048x1536 it is
// 0.41667, and 2048 * 0.41667 gives the virtual width 853.33. At 2436x1125 each side bar takes
// 0.08941 of the width, about 218 pixels, and the virtual width stops at 1136. A square screen is
// narrower than 4:3, so the picture keeps 0.75 of the height and the factor comes from the width
// instead, 960 / 1.
TEST_F(AspectCameraTest, FixedAspectViewportsAndVirtualWidths) {
    const struct {
        int w, h;
        float x, y, width, height, virtualWidth, factor;
    } cases[] = {
        {2048, 1536, 0.0f, 0.0f, 1.0f, 1.0f, 853.3334f, 640.0f / 1536.0f},
        {1136, 640, 0.0f, 0.0f, 1.0f, 1.0f, 1136.0f, 1.0f},
        {2436, 1125, 0.08941f, 0.0f, 1.0f - 2 * 0.08941f, 1.0f, 1136.0f, 640.0f / 1125.0f},
        {1, 1, 0.0f, 0.125f, 1.0f, 0.75f, 960.0f, 960.0f},
    };
    // The size is set before Start, which works out the viewport from it, and each case gets a new
    // camera so nothing is left from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen(c.w, c.h);
        auto* cam = OnCamera<FixedAspectCamera>();
        cam->Start();
        const MorvaEngine::Rect r = RectOf(cam);
        EXPECT_NEAR(r.get_x(), c.x, 1e-4f);
        EXPECT_NEAR(r.get_y(), c.y, 1e-4f);
        EXPECT_NEAR(r.get_width(), c.width, 1e-4f);
        EXPECT_NEAR(r.get_height(), c.height, 1e-4f);
        EXPECT_NEAR(cam->get_VirtualScreenWidth(), c.virtualWidth, 1e-2f);
        EXPECT_FLOAT_EQ(cam->get_Factor(), c.factor);
    }
}

// At 1136x640 the factor is 1, so pixels and virtual units agree. The point (568, 320) is the
// centre and normalizes to zero; rebasing to (0.5, 0.5) then subtracts half of each side, 568 and
// 320.
TEST_F(AspectCameraTest, PointsAreNormalizedFromTheCentreAndRebased) {
    Screen(1136, 640);
    auto* cam = OnCamera<FixedAspectCamera>();
    cam->Start();
    const Vector2 centre = cam->NormalizeScreenPoint(Vector2{568.0f, 320.0f});
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
    const Vector2 rebased = cam->NormalizeAndRebase(Vector2{568.0f, 320.0f}, Vector2{0.5f, 0.5f});
    EXPECT_FLOAT_EQ(rebased.x, -568.0f);
    EXPECT_FLOAT_EQ(rebased.y, -320.0f);
}

TEST_F(AspectCameraTest, SmallAspectChangesAreIgnored) {
    // Square, letterboxed; one and two pixels wider are aspect changes of 0.001 and 0.002.
    Screen(1000, 1000);
    auto* cam = OnCamera<FixedAspectCamera>();
    cam->Start();
    const float letterbox = RectOf(cam).get_y();
    // The later checks need bars to compare: with a letterbox of zero, no smaller value could
    // follow.
    ASSERT_GT(letterbox, 0.0f);
    Screen(1001, 1000);  // +0.001
    cam->Update();
    EXPECT_EQ(RectOf(cam).get_y(), letterbox);
    Screen(1002, 1000);  // +0.002
    // The step from 1001 to 1002 is again just 0.001, yet it takes effect, so the change is
    // measured from the aspect last applied (1.0) and not from the last one seen. Slow resizing
    // therefore still adds up. The bar shrinks from 0.125 to about 0.124.
    cam->Update();
    EXPECT_LT(RectOf(cam).get_y(), letterbox);
}

// The share grows roughly linearly with the aspect from 0.5 at 4:3 to 0.6 near 16:9, and is held
// at both ends. At 1500x1000 the aspect is 1.5, three eighths of the way from 1.333 to 1.778,
// which gives about 0.5375. The viewport stays at the left edge even on the widest screen.
TEST_F(AspectCameraTest, StageCameraTakesHalfToSixTenthsOfTheWidth) {
    const struct {
        int w, h;
        float width;
    } cases[] = {{1500, 1000, 0.53747f}, {1024, 768, 0.5f}, {1136, 640, 0.59930f}, {2436, 1125, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen(c.w, c.h);
        auto* cam = OnCamera<StageAspectCamera>();
        cam->Start();
        EXPECT_NEAR(RectOf(cam).get_width(), c.width, 1e-4f);
        EXPECT_EQ(RectOf(cam).get_x(), 0.0f);
    }
}

TEST_F(AspectCameraTest, ScrollViewCameraAndScaleShrinkBelowThreeToTwo) {
    const struct {
        int w, h;
        float y, height, scale;
    } cases[] = {{1024, 768, 0.5f - 0.4f * 0.88f, 0.8f * 0.88f, 0.88f}, {1136, 640, 0.1f, 0.8f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen(c.w, c.h);
        GameObject* go = nullptr;
        auto* scroll = OnCamera<FixedAspectScrollViewCamera>(&go);
        // Both fields are inputs to Start, so they must be set before it is called.
        scroll->y = 0.1f;
        scroll->h = 0.8f;
        scroll->Start();
        EXPECT_NEAR(RectOf(scroll).get_y(), c.y, 1e-5f);
        EXPECT_NEAR(RectOf(scroll).get_height(), c.height, 1e-5f);
        // The object's scale is 1.25 in both cases: it comes from the configured h and not from
        // the shrunken height, which would give 1 / 0.704 = 1.42.
        EXPECT_FLOAT_EQ(go->get_transform()->get_localScale().x, 1.0f / 0.8f);

        // This object has no camera; the scale controller gets its factor from the screen size
        // alone.
        auto* scaled = managed::New<GameObject>(S("Scaled"))->AddComponent<AspectScaleController>();
        scaled->Start();
        EXPECT_FLOAT_EQ(scaled->get_transform()->get_localScale().y, c.scale);
    }
}

TEST_F(AspectCameraTest, AnimatorBridgeReportsThenDestroysItsObject) {
    for (bool withCallable : {true, false}) {
        SCOPED_TRACE(withCallable ? "with a callable" : "without one");
        auto* go = managed::New<GameObject>(S("Cutin"));
        auto* bridge = go->AddComponent<Vantor::Common::AnimatorFinishedEventBridge>();
        int calls = 0;
        // In the second pass Initialize is not called at all, so Finished has to cope with a
        // missing callable and still destroy the object.
        if (withCallable) bridge->Initialize(managed::NewDelegate<System::Action>([&] { ++calls; }));
        bridge->Finished();
        EXPECT_EQ(calls, withCallable ? 1 : 0);
        // The count is checked before this frame because the report is made inside Finished; the
        // destruction is checked after it.
        Frame();
        EXPECT_FALSE(managed::IsAlive(go));
    }
}

}  // namespace
}  // namespace aspecttest
