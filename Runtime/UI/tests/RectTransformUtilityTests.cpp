// The rectangle utilities: screen-point tests with and without a camera, and pixel snapping under
// overlay and world-space canvases.

#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/tests/UITestWorld.h"

namespace {

// Adds to the common world the removal of the camera services, which are global and would
// otherwise carry over from one test to the next.
class RectTransformUtilityTest : public uitest::UIWorld {
  protected:
    void TearDown() override {
        UI::SetCanvasCameraServices(nullptr);
        uitest::UIWorld::TearDown();
    }
};

// Runs each point twice, once directly and once through a camera ray, and expects the same answer
// from both. The edge counts as inside.
TEST_F(RectTransformUtilityTest, ScreenPointsInsideOnTheEdgeAndOutside) {
    // A null rectangle sets no limit, so even a far-off point is contained.
    EXPECT_TRUE(UI::RectangleContainsScreenPoint(nullptr, Vector2f(1e6f, 1e6f), nullptr));
    Morva::GameObject* object = MakeUI("button");
    UI::RectTransform* rect = RectOf(object);
    // With the default size of 100 x 100 and a centred pivot this covers 0 to 100 on both axes, so
    // 100, 50 and 0, 0 are on the edge and 101 is just past it.
    rect->SetLocalPosition(Vector3f(50, 50, 0));
    // A camera looking down +z from z = -10 through the screen point.
    static UI::CanvasCameraServices services;
    // The ray runs parallel to z and meets the rectangle's plane z = 0 at the same x and y as the
    // screen point, which is why one expected value serves both calls. The camera argument is
    // ignored.
    services.screenPointToRay = [](Morva::Object*, const Vector2f& p) {
        return UI::CanvasRay{Vector3f(p.x, p.y, -10), Vector3f(0, 0, 1)};
    };
    struct Case {
        Vector2f point;
        bool inside;
    } cases[] = {{{50, 50}, true}, {{100, 50}, true}, {{0, 0}, true}, {{101, 50}, false}, {{50, -0.5f}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(UI::RectangleContainsScreenPoint(rect, c.point, nullptr), c.inside) << c.point.x << "," << c.point.y;
        UI::SetCanvasCameraServices(&services);
        // The last argument only has to be non-null to select the camera path, so the button's own
        // transform stands in for a camera.
        EXPECT_EQ(UI::RectangleContainsScreenPoint(rect, c.point, object->GetTransform()), c.inside) << "camera";
        // Removed again so that the next point's call without a camera runs with no services set.
        UI::SetCanvasCameraServices(nullptr);
    }
}

// A turned and unevenly scaled rectangle: each world corner is on its edge (inside), the middle is
// inside, and corners of its bounding box, which the quad does not reach, are outside.
TEST_F(RectTransformUtilityTest, ScreenPointsOfATurnedAndScaledRectangle) {
    Morva::GameObject* object = MakeUI("turned");
    UI::RectTransform* rect = RectOf(object);
    rect->SetSizeDelta(Vector2f(60, 20));
    rect->SetPivot(Vector2f(0.25f, 0.75f));
    rect->SetLocalPosition(Vector3f(200, 100, 0));
    rect->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5f));
    rect->SetLocalScale(Vector3f(2, 0.5f, 1));
    // GetRect is in local space and knows nothing of rotation or scale: here -0.25 * 60 = -15 and
    // -0.75 * 20 = -15, with a size of 60 x 20. Only the matrix turns it into the quad on screen.
    const Rectf r = rect->GetRect();
    const Matrix4x4f toWorld = rect->GetLocalToWorldMatrix();
    // The corners are computed through the matrix rather than written as numbers. They lie on the
    // quad's boundary, so a test that counted the edge as outside would fail on them.
    const Vector3f corners[4] = {toWorld.MultiplyPoint3(Vector3f(r.x, r.y, 0)),
                                 toWorld.MultiplyPoint3(Vector3f(r.x, r.y + r.height, 0)),
                                 toWorld.MultiplyPoint3(Vector3f(r.x + r.width, r.y + r.height, 0)),
                                 toWorld.MultiplyPoint3(Vector3f(r.x + r.width, r.y, 0))};
    // The box separates a true quad test from one that only compares against the bounds: its low
    // and high corners pass the latter but are outside the turned quad.
    float minX = corners[0].x, minY = corners[0].y, maxX = minX, maxY = minY;
    for (const Vector3f& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const Vector3f middle = toWorld.MultiplyPoint3(Vector3f(r.x + r.width / 2, r.y + r.height / 2, 0));
    struct Case {
        Vector2f point;
        bool inside;
        const char* what;
    } cases[] = {
        {{corners[0].x, corners[0].y}, true, "corner 0"},
        {{corners[1].x, corners[1].y}, true, "corner 1"},
        {{corners[2].x, corners[2].y}, true, "corner 2"},
        {{corners[3].x, corners[3].y}, true, "corner 3"},
        {{middle.x, middle.y}, true, "middle"},
        {{minX, minY}, false, "box corner low"},
        {{maxX, maxY}, false, "box corner high"},
        {{maxX + 1, middle.y}, false, "right of the box"},
        {{middle.x, minY - 0.01f}, false, "below the box"},
    };
    for (const Case& c : cases) EXPECT_EQ(UI::RectangleContainsScreenPoint(rect, c.point, nullptr), c.inside) << c.what;
}

// Edges are snapped in canvas pixels and then expressed relative to the pivot again, which is
// itself 0.3, 0.7 off the grid. On x the edges are at 0.3 - 5.2 = -4.9 and 0.3 + 5.2 = 5.5; they
// move to -5 and 6, giving x = -5 - 0.3 = -5.3 and a width of 11.
TEST_F(RectTransformUtilityTest, SnappingPutsEdgesOnWholePixelsOfScreenCanvasesOnly) {
    Morva::GameObject* canvasObject = nullptr;
    UI::Canvas* canvas = MakeOverlayCanvas("canvas", &canvasObject);
    Morva::GameObject* child = MakeUI("child", canvasObject);
    UI::RectTransform* rect = RectOf(child);
    rect->SetSizeDelta(Vector2f(10.4f, 10));
    rect->SetAnchoredPosition(Vector2f(0.3f, 0.7f));
    Rectf snapped = UI::PixelAdjustRect(rect, canvas);
    EXPECT_NEAR(snapped.x, -5.3f, 1e-4f);
    EXPECT_NEAR(snapped.y, -4.7f, 1e-4f);
    EXPECT_NEAR(snapped.width, 11.0f, 1e-4f);
    EXPECT_NEAR(snapped.height, 10.0f, 1e-4f);
    // The same applies to a point: 1.2 + 0.3 = 1.5 moves to 2, which is 1.7 from the pivot, and
    // 1.2 + 0.7 = 1.9 moves to 2, which is 1.3.
    Vector2f point = UI::PixelAdjustPoint(Vector2f(1.2f, 1.2f), child->GetTransform(), canvas);
    EXPECT_NEAR(point.x, 1.7f, 1e-4f);
    EXPECT_NEAR(point.y, 1.3f, 1e-4f);
    // Nothing to snap: no canvas, a world-space canvas, no rect transform.
    canvas->SetRenderMode(UI::kWorldSpace);
    EXPECT_EQ(UI::PixelAdjustPoint(Vector2f(1.2f, 1.2f), child->GetTransform(), canvas), Vector2f(1.2f, 1.2f));
    EXPECT_EQ(UI::PixelAdjustPoint(Vector2f(1.2f, 1.2f), child->GetTransform(), nullptr), Vector2f(1.2f, 1.2f));
    EXPECT_EQ(UI::PixelAdjustRect(rect, canvas), rect->GetRect());
    EXPECT_EQ(UI::PixelAdjustRect(nullptr, canvas), Rectf());
}

}  // namespace
