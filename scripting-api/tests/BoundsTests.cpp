/*
 * Checks containment, distance, ray hits, growth and overlap of a bounding box against values
 * worked out by hand for a cube around the origin.
 */
#include <gtest/gtest.h>

#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Bounds.h"

namespace BoundsSuite {
using namespace MorvaEngine;

TEST(BoundsTest, ContainsDistanceAndRayTable) {
    RegisterAllInternalCalls();
    // Centre and size, so the box runs from -1 to 1 on each axis.
    Bounds box = Bounds::Make(Vector3{0, 0, 0}, Vector3{2, 2, 2});
    EXPECT_TRUE(box.Contains(Vector3{1, 1, 1}));  // faces inclusive
    EXPECT_FALSE(box.Contains(Vector3{1.001f, 0, 0}));
    EXPECT_EQ(box.SqrDistance(Vector3{0.5f, 0, 0}), 0.0f);
    // Two units past the face on x and two on z: 4 + 4 = 8.
    EXPECT_EQ(box.SqrDistance(Vector3{3, 0, 3}), 8.0f);

    // The distance counts only for hits; from x = -5 to the face at -1 it is 4.
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    } cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, true, 4.0f},  {{0, 0, 0}, {1, 0, 0}, true, -1.0f},  // inside: negative entry
        {{5, 0, 0}, {1, 0, 0}, false, 0.0f},                                        // box behind the origin
        {{-5, 3, 0}, {1, 0, 0}, false, 0.0f},                                       // parallel, outside the slab
        {{-5, 1, 0}, {1, 0, 0}, true, 4.0f},                                        // grazing a face
        {{0, 0, 0}, {0, 0, 0}, true, 0.0f},  // zero direction inside: hits where it stands
    };
    for (const Case& c : cases) {
        float distance = 0.0f;
        EXPECT_EQ(box.IntersectRay(Ray::Make(c.origin, c.direction), distance), c.hit) << c.origin.x << c.origin.y;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
    }
    Bounds grown = box;
    grown.Encapsulate(Vector3{0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(grown == box);
    // Only the upper x face moves, out to 3; the lower one stays at -1.
    grown.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(grown.get_max().x, 3.0f);
    EXPECT_EQ(grown.get_min().x, -1.0f);
    // The other box covers x from 1 to 3, so they share just the face at 1.
    EXPECT_TRUE(box.Intersects(Bounds::Make(Vector3{2, 0, 0}, Vector3{2, 2, 2})));  // touching
}

}  // namespace BoundsSuite
