// The shape raycast service behind GetIRaycast: the batch with its candidate boxes, triggers and
// static-only searches, and the single ray with its body instance ID.
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"
#include "Runtime/Player/PlayerModules.h"

namespace physicstest {
namespace {

// The first field has the same value in each segment, so results can be matched to their segments
// only through segmentIndex, the position in the array.
RaycastSegment ServiceSegment(Vector3f start, Vector3f end) {
    return RaycastSegment{77, {start.x, start.y, start.z}, {end.x, end.y, end.z}};
}

class RaycastServiceTest : public PhysicsWorld {
  protected:
    // The rigidbody is added before the collider, so the collider finds a body to attach to when
    // it is created. It is kinematic, so gravity would not move it.
    Morva::BoxCollider* Wall(const char* name, Vector3f at, bool trigger = false, bool body = false) {
        Morva::GameObject* go = MakeObject(name, at);
        if (body) Add<Morva::Rigidbody>(go)->SetIsKinematic(true);
        auto* box = Add<Morva::BoxCollider>(go);
        box->SetIsTrigger(trigger);
        return box;
    }
};

TEST_F(RaycastServiceTest, BatchReportsTheNearestSolidHitOfEachSegment) {
    IRaycast* service = GetIRaycast();
    ASSERT_NE(service, nullptr);
    Morva::BoxCollider* near = Wall("Near", Vector3f(3, 0, 0));
    Wall("Far", Vector3f(6, 0, 0));
    // The trigger stands at x = 1.5, in front of the solid box at x = 4 on the same line, so a
    // search that counted triggers would report the wrong collider.
    Wall("Fog", Vector3f(1.5f, 0, 5), true);
    Morva::BoxCollider* solid = Wall("Solid", Vector3f(4, 0, 5));
    Morva::BoxCollider* moving = Wall("Moving", Vector3f(3, 0, -5), false, true);
    RaycastBatchHit out[4] = {};
    // With a count of zero the null segment array is not read, and no hits are returned.
    EXPECT_EQ(service->BatchIntersect(nullptr, 0, out, 0xffffffffu, false), 0u);

    const RaycastSegment segments[] = {
        ServiceSegment(Vector3f(0, 0, 0), Vector3f(10, 0, 0)),    // two walls: the nearer one
        ServiceSegment(Vector3f(1, 0, 1), Vector3f(1, 0, 1)),     // start equals end: skipped
        ServiceSegment(Vector3f(0, 0, 5), Vector3f(10, 0, 5)),    // through a trigger to a solid
        ServiceSegment(Vector3f(0, 0, -5), Vector3f(10, 0, -5)),  // a rigidbody's collider
    };
    // Hits are packed without gaps. The skipped second segment leaves no entry, so out[1] belongs
    // to segment 2 and out[2] to segment 3.
    ASSERT_EQ(service->BatchIntersect(segments, 4, out, 0xffffffffu, false), 3u);
    EXPECT_EQ(out[0].segmentIndex, 0);
    EXPECT_EQ(out[0].hit.colliderInstanceID, near->GetInstanceID());
    // The box is one unit wide and centred at 3, so its near face is at 2.5, with the normal
    // pointing back along the ray.
    EXPECT_NEAR(out[0].hit.point[0], 2.5f, 1e-3f);
    EXPECT_NEAR(out[0].hit.normal[0], -1.0f, 1e-3f);
    EXPECT_EQ(out[1].segmentIndex, 2);
    EXPECT_EQ(out[1].hit.colliderInstanceID, solid->GetInstanceID());
    // A collider without a rigidbody reports its own ID as the body; the moving box below reports
    // its rigidbody's ID instead.
    EXPECT_EQ(out[1].hit.bodyInstanceID, solid->GetInstanceID());
    EXPECT_EQ(out[2].segmentIndex, 3);
    EXPECT_EQ(out[2].hit.colliderInstanceID, moving->GetInstanceID());
    EXPECT_EQ(out[2].hit.bodyInstanceID, moving->GetRigidbody()->GetInstanceID());

    // Static only: the rigidbody's collider is not a candidate.
    EXPECT_EQ(service->BatchIntersect(&segments[3], 1, out, 0xffffffffu, true), 0u);
    // The layer mask filters the candidates.
    EXPECT_EQ(service->BatchIntersect(segments, 1, out, 0u, false), 0u);
}

TEST_F(RaycastServiceTest, SingleRayNamesTheColliderAsItsOwnBody) {
    Morva::BoxCollider* wall = Wall("Wall", Vector3f(0, 0, 4));
    RaycastServiceHit hit{};
    ASSERT_TRUE(GetIRaycast()->Intersect(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 0xffffffffu, hit, 100.0f));
    EXPECT_EQ(hit.colliderInstanceID, wall->GetInstanceID());
    EXPECT_EQ(hit.bodyInstanceID, wall->GetInstanceID());
    EXPECT_NEAR(hit.point[2], 3.5f, 1e-3f);
    // The near face is 3.5 away, so a ray of length 3 ends before it, while the one of length 100
    // above reaches it.
    EXPECT_FALSE(GetIRaycast()->Intersect(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 0xffffffffu, hit, 3.0f));
}

}  // namespace
}  // namespace physicstest
