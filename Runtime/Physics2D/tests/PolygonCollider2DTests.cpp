/*
 * Checks how point paths become Box2D fixtures, how paths are edited and stored, and how new
 * colliders take their first shape. The fixture class installs the 2D settings around each test,
 * and MakePolygon builds a collider from paths and cuts its fixtures at once. Results are mostly
 * judged by total area, since the exact cut into convex pieces is left open. The last test adds
 * colliders to an object with a mesh and to a bare one, comparing fitted shapes with default ones.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace {

class PolygonCollider2DTest : public physicstest::PhysicsWorld {
  protected:
    void SetUp() override {
        PhysicsWorld::SetUp();
        m_Settings = CreateObject<Physics2DSettings>();
        SetGlobalManagerAt(kPhysics2DSettings, m_Settings);
        m_Settings->AwakeAfterLoad(0);
    }
    void TearDown() override {
        // The base teardown runs while the settings are still in their slot; the slot is then
        // emptied before the object it points to is destroyed.
        PhysicsWorld::TearDown();
        SetGlobalManagerAt(kPhysics2DSettings, nullptr);
        DestroySingleObject(m_Settings);
    }
    // A collider whose first path is the given points, and more paths after it.
    PolygonCollider2D* MakePolygon(const std::vector<std::vector<Vector2f>>& paths) {
        PolygonCollider2D* collider = Add<PolygonCollider2D>(MakeObject("Polygon"));
        // The path count is set first because SetPath refuses an index past the end. Edits made
        // through GetPoly are followed by an explicit RecreateFixtures, so the fixtures match the
        // new paths.
        collider->GetPoly().SetPathCount(int(paths.size()));
        for (size_t i = 0; i < paths.size(); ++i) collider->GetPoly().SetPath(int(i), paths[i].data(), paths[i].size());
        collider->RecreateFixtures(false, nullptr);
        return collider;
    }
    // With a density of 1 a shape's mass equals its area. Overlapping pieces would be counted
    // twice, so a matching sum also speaks against overlaps.
    static float FixtureArea(const PolygonCollider2D& collider) {
        float area = 0;
        for (b2Fixture* fixture : collider.GetFixtures()) {
            b2MassData mass;
            fixture->GetShape()->ComputeMass(&mass, 1.0f);
            area += mass.mass;
        }
        return area;
    }
    Physics2DSettings* m_Settings = nullptr;
};

TEST_F(PolygonCollider2DTest, PathsBecomeConvexPiecesWithHoles) {
    // The areas used below are 4 x 4 = 16 for the square, 2 x 2 = 4 for the inner one, and 2 + 1 =
    // 3 for the L, whose corner at (1, 1) points inwards.
    const std::vector<Vector2f> square = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};
    const std::vector<Vector2f> inner = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const std::vector<Vector2f> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<Vector2f> tiny = {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.002f}};
    const std::vector<Vector2f> twoPoints = {{0, 0}, {1, 0}};

    PolygonCollider2D* one = MakePolygon({square});
    ASSERT_EQ(one->GetFixtures().size(), 1u);
    EXPECT_EQ(static_cast<b2PolygonShape*>(one->GetFixtures()[0]->GetShape())->m_count, 4);
    EXPECT_NEAR(FixtureArea(*one), 16.0f, 1e-4f);

    PolygonCollider2D* l = MakePolygon({lShape});
    // Box2D polygons are convex and hold at most 8 vertices by default, so the L needs two or more
    // pieces. Their number is not fixed here, only the limit per piece and the total of 3.
    EXPECT_GE(l->GetFixtures().size(), 2u) << "a concave path is cut";
    for (b2Fixture* fixture : l->GetFixtures())
        EXPECT_LE(static_cast<b2PolygonShape*>(fixture->GetShape())->m_count, 8);
    EXPECT_NEAR(FixtureArea(*l), 3.0f, 1e-4f);

    // A path inside another is a hole: the frame is covered, its middle is not.
    PolygonCollider2D* frame = MakePolygon({square, inner});
    // 16 - 4 = 12; a filled hole would give 16. The point (0, 0) lies in the hole, and (1.5, 0)
    // lies in the frame between x = 1 and x = 2.
    EXPECT_NEAR(FixtureArea(*frame), 12.0f, 1e-4f);
    EXPECT_FALSE(frame->OverlapPoint(Vector2f(0, 0)));
    EXPECT_TRUE(frame->OverlapPoint(Vector2f(1.5f, 0)));

    EXPECT_TRUE(MakePolygon({tiny})->GetFixtures().empty()) << "points within 0.005 of each other";
    // A first path with too few points leaves the whole collider without fixtures, even though the
    // square after it is valid. A bad later path, as below, costs only itself.
    EXPECT_TRUE(MakePolygon({twoPoints, square})->GetFixtures().empty()) << "a first path of two points";
    // A far-away path contributes nothing; the collider keeps the rest.
    const std::vector<Vector2f> far = {{2e6f, 0}, {2e6f, 1}, {2e6f + 1, 1}};
    // The far triangle has an area of 0.5, so including it would give 16.5 and miss the tolerance.
    PolygonCollider2D* mixed = MakePolygon({square, far});
    EXPECT_NEAR(FixtureArea(*mixed), 16.0f, 1e-4f);
}

TEST_F(PolygonCollider2DTest, PathEditsPrimitivesAndStoredForm) {
    Polygon2D poly;
    ASSERT_EQ(poly.GetPathCount(), 1) << "a new polygon holds the square";
    EXPECT_EQ(poly.GetPath(0).size(), 4u);
    EXPECT_EQ(poly.GetPath(0)[1].y, 1.0f);
    // With no paths left, SetPath may create index 0. Index 1 is then one past the end: the call
    // logs an error and leaves the count at 1.
    poly.SetPathCount(0);
    const Vector2f triangle[] = {{0, 0}, {1, 0}, {0, 1}};
    poly.SetPath(0, triangle, 3);
    EXPECT_EQ(poly.GetPathCount(), 1) << "index 0 makes the first path";
    poly.SetPath(1, triangle, 3);
    EXPECT_EQ(poly.GetPathCount(), 1);
    EXPECT_EQ(CountLogs("Failed setting path. Index is out of bounds."), 1);

    PolygonCollider2D* collider = Add<PolygonCollider2D>(MakeObject("Primitive"));
    // Reset makes a pentagon of radius 1 around the origin with its first point at the top. The
    // second lies 72 degrees clockwise, at x = sin 72, about 0.95.
    collider->Reset();
    const DynamicArray<Vector2f>& pentagon = collider->GetPoly().GetPath(0);
    ASSERT_EQ(pentagon.size(), 5u);
    EXPECT_NEAR(pentagon[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(pentagon[0].y, 1.0f, 1e-6f);
    EXPECT_GT(pentagon[1].x, 0.0f) << "clockwise from the top";
    // Four points with radii (2, 3) around (10, 20): the first is the top, and the second is a
    // quarter turn clockwise at (10 + 2, 20).
    collider->CreatePrimitive(4, Vector2f(2, 3), Vector2f(10, 20));
    EXPECT_NEAR(collider->GetPoly().GetPath(0)[1].x, 12.0f, 1e-5f);
    EXPECT_NEAR(collider->GetPoly().GetPath(0)[1].y, 20.0f, 1e-5f);

    // Paths survive the stored form.
    const Vector2f second[] = {{5, 5}, {6, 5}, {6, 6}, {5, 6}};
    // The count must grow to 2 before index 1 can be set.
    collider->GetPoly().SetPathCount(2);
    collider->GetPoly().SetPath(1, second, 4);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*collider, bytes, 0));
    // A new collider on an object without bounds starts with a single pentagon, so two paths in
    // the copy can only have come from the bytes.
    PolygonCollider2D* copy = Add<PolygonCollider2D>(MakeObject("Copy"));
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    ASSERT_EQ(copy->GetPoly().GetPathCount(), 2);
    EXPECT_EQ(copy->GetPoly().GetPath(1).size(), 4u);
    EXPECT_EQ(copy->GetPoly().GetPath(1)[2].x, 6.0f);
}

TEST_F(PolygonCollider2DTest, ConvexTestWeldsAndRejectsDegeneratePieces) {
    // These points all lie on y = 0 and enclose no area.
    const Vector2f collinear[] = {{0, 0}, {1, 0}, {2, 0}};
    const Vector2f close[] = {{0, 0}, {0.04f, 0}, {0, 1}};  // two corners welded: two points left
    const Vector2f thin[] = {{0, 0}, {1, 0}, {0, 0.06f}};
    EXPECT_FALSE(IsValidPolygon2D(collinear, 3));
    EXPECT_FALSE(IsValidPolygon2D(close, 3));
    // The third corner is 0.06 from the first, so it is not welded like the one at 0.04, and the
    // sliver counts as valid although its area is just 0.03.
    EXPECT_TRUE(IsValidPolygon2D(thin, 3));
}

// Added beside something with bounds, each shape fits the object's local bounds; without, it keeps its
// reset shape.
TEST_F(PolygonCollider2DTest, NewCollidersFitTheObjectsLocalBounds) {
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    // The bounds run from (-2, 1) to (4, 2), which is a size of 6 by 1 around (1, 1.5); the
    // expected values below follow from these numbers.
    const Vector3f positions[3] = {{-2, 1, 0}, {4, 1, 0}, {4, 2, 0}};
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetVertices(positions, 3);
    mesh->SetTriangles(triangle, 3, 0);
    Morva::GameObject* go = MakeObject("Fitted");
    // The mesh filter must be there before the colliders, because a collider is fitted at the
    // moment it is added.
    Add<Morva::MeshFilter>(go)->SetMesh(mesh);

    Morva::BoxCollider2D* box = Add<Morva::BoxCollider2D>(go);
    EXPECT_NEAR(box->GetSize().x, 6.0f, 1e-5f);
    EXPECT_NEAR(box->GetSize().y, 1.0f, 1e-5f);
    EXPECT_NEAR(box->GetCenter().x, 1.0f, 1e-5f);
    EXPECT_NEAR(box->GetCenter().y, 1.5f, 1e-5f);
    CircleCollider2D* circle = Add<CircleCollider2D>(go);
    // The radius is half the longer side, 6 / 2 = 3, so the circle reaches well beyond the bounds
    // in height.
    EXPECT_NEAR(circle->GetRadius(), 3.0f, 1e-5f);
    EXPECT_NEAR(circle->GetCenter().y, 1.5f, 1e-5f);
    EdgeCollider2D* edge = Add<EdgeCollider2D>(go);
    // The edge is a horizontal line through the centre at y = 1.5, spanning the full width from -2
    // to 4.
    ASSERT_EQ(edge->GetPoints().size(), 2u);
    EXPECT_NEAR(edge->GetPoints()[0].x, -2.0f, 1e-5f);
    EXPECT_NEAR(edge->GetPoints()[1].x, 4.0f, 1e-5f);
    EXPECT_NEAR(edge->GetPoints()[1].y, 1.5f, 1e-5f);
    PolygonCollider2D* polygon = Add<PolygonCollider2D>(go);
    const DynamicArray<Vector2f>& pentagon = polygon->GetPoly().GetPath(0);
    ASSERT_EQ(pentagon.size(), 5u);
    EXPECT_NEAR(pentagon[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(pentagon[0].y, 4.5f, 1e-5f) << "radius 3 above the centre";

    Morva::GameObject* bare = MakeObject("Bare");
    EXPECT_EQ(Add<Morva::BoxCollider2D>(bare)->GetSize().x, 1.0f);
    EXPECT_EQ(Add<CircleCollider2D>(bare)->GetRadius(), 0.5f);
    EXPECT_NEAR(Add<PolygonCollider2D>(bare)->GetPoly().GetPath(0)[0].y, 1.0f, 1e-6f);
    DestroySingleObject(mesh);
}

}  // namespace
