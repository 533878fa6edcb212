/*
 * Checks the scripting API's rectangles, planes, colours and vectors against results worked out by
 * hand, mainly at the borders where rounding, clamping, NaN or a zero length decides the outcome.
 * The tests share nothing but a NaN constant and start no scripting world, so their order does not
 * matter. Results are compared exactly except where rounding may leave a small difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scripting-api/math/Shapes.h"

namespace ShapeSuite {
using namespace MorvaEngine;
// The engine's own Plane and Ray may share a unity batch with this file.
using MorvaEngine::Plane;
using MorvaEngine::Ray;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ShapeTest, RectContainsLeftAndTopEdgesOnly) {
    Rect r{0, 0, 10, 10};
    // A point is inside when min <= p < max on both axes, so 0 counts and 10 does not. Comparisons
    // with NaN are false, which puts such a point outside.
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {
        {{0, 0}, true},           {{10, 5}, false},      {{5, 10}, false},
        {{9.999f, 9.999f}, true}, {{-0.001f, 5}, false}, {{kNaN, 5}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE((Rect{0, 0, -10, 10}).Contains(Vector2{-5, 5}));  // negative sizes contain nothing
    Rect m = r;
    // Moving the left edge keeps the right one in place, so the width becomes 10 - 4 = 6.
    m.set_xMin(4);
    EXPECT_EQ(m.m_Width, 6.0f);
    EXPECT_EQ(m.get_xMax(), 10.0f);
    EXPECT_TRUE(r == (Rect::MinMaxRect(0, 0, 10, 10)));
    EXPECT_FALSE((Rect{kNaN, 0, 1, 1}) == (Rect{kNaN, 0, 1, 1}));
}

TEST(ShapeTest, PlaneConstructionAndRaycast) {
    // The stored normal is scaled to length 1, but the distance is -(2 * 3) = -6; the unit normal
    // would give -3.
    Plane p = Plane::FromNormalAndPoint(Vector3{0, 2, 0}, Vector3{0, 3, 0});
    EXPECT_EQ(p.m_Normal.y, 1.0f);
    EXPECT_EQ(p.m_Distance, -6.0f);  // from the normal as passed
    Plane ground = Plane::FromNormalAndDistance(Vector3{0, 1, 0}, 0.0f);
    float enter = -1.0f;
    EXPECT_FALSE(ground.Raycast(Ray::Make(Vector3{0, 1, 0}, Vector3{1, 0, 0}), enter));  // parallel
    EXPECT_EQ(enter, 0.0f);
    EXPECT_TRUE(ground.Raycast(Ray::Make(Vector3{0, 5, 0}, Vector3{0, -1, 0}), enter));
    EXPECT_EQ(enter, 5.0f);
    EXPECT_FALSE(ground.Raycast(Ray::Make(Vector3{0, 5, 0}, Vector3{0, 1, 0}), enter));  // behind
    // A plane behind the origin still writes its negative distance, while the parallel case above
    // writes 0.
    EXPECT_LT(enter, 0.0f);
    Plane degenerate = Plane::FromNormalAndDistance(Vector3{0, 0, 0}, 1.0f);
    EXPECT_FALSE(degenerate.Raycast(Ray::Make(Vector3{0, 0, 0}, Vector3{0, 1, 0}), enter));
    EXPECT_EQ(enter, 0.0f);
    Plane fromPoints = Plane::FromPoints(Vector3{0, 1, 0}, Vector3{0, 1, 1}, Vector3{1, 1, 0});
    EXPECT_NEAR(std::fabs(fromPoints.m_Normal.y), 1.0f, 1e-6f);
}

TEST(ShapeTest, ColourConversionsAndVectorHelpers) {
    Color32 c = Color32::FromColor(Color{1.5f, -0.2f, 0.5f, 1.0f});
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    // 0.5 * 255 = 127.5 is cut off, not rounded. In the same way 0.999 gives 254.745 and so 254.
    EXPECT_EQ(c.b, 127);
    EXPECT_EQ(c.a, 255);
    EXPECT_EQ(Color32::FromColor(Color{0.999f, kNaN, 0, 0}).r, 254);
    EXPECT_EQ(Color32::FromColor(Color{0.999f, kNaN, 0, 0}).g, 0);
    Color back = (Color32{255, 0, 128, 255}).ToColor();
    EXPECT_EQ(back.b, 128.0f / 255.0f);
    Vector3 zero = Vector3::Normalize(Vector3{1e-6f, 0, 0});
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(Vector3::Angle(Vector3{0, 0, 0}, Vector3{0, 1, 0}), 90.0f);

    Vector3 clamped = Vector3::ClampMagnitude(Vector3{3, 4, 0}, 1.0f);
    EXPECT_NEAR(clamped.x, 0.6f, 1e-6f);
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0.1f, 0, 0}, 1.0f).x, 0.1f);
    EXPECT_TRUE((Vector3::MoveTowards(Vector3{0, 0, 0}, Vector3{1, 0, 0}, 5.0f) == Vector3{1, 0, 0}));
    EXPECT_TRUE((Vector3::MoveTowards(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 2.0f) == Vector3{2, 0, 0}));
    EXPECT_TRUE((Vector3::Project(Vector3{1, 1, 0}, Vector3{0, 0, 0}) == Vector3{0, 0, 0}));
    EXPECT_TRUE((Vector3::Project(Vector3{1, 1, 0}, Vector3{2, 0, 0}) == Vector3{1, 0, 0}));
    Vector3 velocity{0, 0, 0}, position{0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        // The velocity is carried from call to call by reference. 300 steps of 0.02 make 6
        // seconds, thirty times the smoothing time.
        position = Vector3::SmoothDamp(position, Vector3{1, 0, 0}, velocity, 0.2f,
                                       std::numeric_limits<float>::infinity(), 0.02f);
        EXPECT_LE(position.x, 1.0f);
    }
    EXPECT_NEAR(position.x, 1.0f, 1e-3f);
    EXPECT_EQ((Vector3{1, 0, 0}).GetHashCode(), 0x3F800000);
    // Zero components add no bits, so this isolates the shift applied to z; 0x3F800000 is the bit
    // pattern of 1.0f.
    EXPECT_EQ((Vector3{0, 0, 1}).GetHashCode(), 0x3F800000 >> 2);
}

}  // namespace ShapeSuite
