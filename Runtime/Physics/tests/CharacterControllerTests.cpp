// The character controller component: moves against the kit's capsule controller, SimpleMove's
// gravity and remembered speed, teleports, velocity of blocked moves and the settings it refuses.
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/physics/PhysicsKit.h"

namespace physicstest {
namespace {

class CharacterControllerTest : public PhysicsWorld {
  protected:
    void SetUp() override {
        PhysicsWorld::SetUp();
        Morva::GameObject* floor = MakeObject("Floor", Vector3f(0, -0.5f, 0));
        Add<Morva::BoxCollider>(floor)->SetSize(Vector3f(40, 1, 40));
    }
    Morva::CharacterController* Walker(Vector3f at) {
        Morva::GameObject* go = MakeObject("Walker", at);
        return Add<Morva::CharacterController>(go);
    }
    float Y(Morva::CharacterController* c) { return c->GetGameObjectPtr()->GetTransform()->GetPosition().y; }
    float X(Morva::CharacterController* c) { return c->GetGameObjectPtr()->GetTransform()->GetPosition().x; }
};

TEST_F(CharacterControllerTest, MoveLandsOnTheFloorAndReportsBelow) {
    Morva::CharacterController* walker = Walker(Vector3f(0, 3, 0));
    ASSERT_NE(walker->GetController(), nullptr);
    ASSERT_NE(walker->GetShape(), nullptr);
    EXPECT_EQ(walker->GetShape()->userData, walker);
    EXPECT_EQ(walker->Move(Vector3f(0, -5, 0)), 4);
    EXPECT_NEAR(Y(walker), 1.0f + 0.08f, 0.02f);
    EXPECT_TRUE(walker->IsGrounded());
    // Its own move does not send it back through its transform handler: a second move starts there.
    EXPECT_EQ(walker->Move(Vector3f(1, -0.1f, 0)), 4);
    EXPECT_NEAR(X(walker), 1.0f, 1e-3f);
}

// A new controller encloses the mesh measured from the pivot (an off-centre mesh makes it wider and
// taller than the mesh's own extents); its centre is not moved. Without a mesh: 0.5 and 2.
TEST_F(CharacterControllerTest, NewControllerIsSizedFromTheObjectsLocalBounds) {
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    mesh->SetBounds(AABB(Vector3f(0.1f, 1.5f, -0.2f), Vector3f(0.3f, 1.0f, 0.45f)));
    Morva::GameObject* go = MakeObject("Shaped", Vector3f(10, 5, 0));
    Add<Morva::MeshFilter>(go)->SetMesh(mesh);
    Morva::CharacterController* shaped = Add<Morva::CharacterController>(go);
    EXPECT_FLOAT_EQ(shaped->GetRadius(), 0.4f);  // x: 0.1 + 0.3 beats z: -0.2 + 0.45
    EXPECT_FLOAT_EQ(shaped->GetHeight(), 5.0f);  // 2 x (1.5 + 1)
    EXPECT_EQ(shaped->GetCenter(), Vector3f(0, 0, 0));

    Morva::CharacterController* bare = Walker(Vector3f(-10, 5, 0));
    EXPECT_FLOAT_EQ(bare->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(bare->GetHeight(), 2.0f);
    DestroyObjectImmediate(mesh);
}

TEST_F(CharacterControllerTest, BlockedMoveVelocityIsTheDistanceActuallyMoved) {
    Morva::GameObject* wall = MakeObject("Wall", Vector3f(3, 1, 0));
    Add<Morva::BoxCollider>(wall)->SetSize(Vector3f(1, 2, 10));
    Morva::CharacterController* walker = Walker(Vector3f(0, 1.09f, 0));
    AdvanceFrame(0.1);
    const int flags = walker->Move(Vector3f(5, -0.01f, 0));
    EXPECT_NE(flags & 1, 0);
    const float moved = X(walker);
    EXPECT_NEAR(moved, 2.5f - 0.5f - 0.08f, 0.03f);  // radius 0.5 from ResetInContext
    EXPECT_NEAR(walker->GetVelocity().x, moved / m_Time->GetDeltaTime(), 0.5f);
    EXPECT_LT(walker->GetVelocity().x, 5.0f / m_Time->GetDeltaTime());
}

TEST_F(CharacterControllerTest, SimpleMoveFallsWithGravityAndKeepsTheLastGroundedSpeed) {
    Morva::CharacterController* walker = Walker(Vector3f(0, 1.09f, 0));
    AdvanceFrame(0.02);
    walker->Move(Vector3f(0, -0.1f, 0));
    ASSERT_TRUE(walker->IsGrounded());
    EXPECT_TRUE(walker->SimpleMove(Vector3f(2, 0, 0)));
    // Walk off a ledge: teleport above a hole-free floor far below and keep calling with no speed.
    walker->GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(0, 6, 0));
    walker->Move(Vector3f(0, 0.01f, 0));  // in the air: no longer grounded
    ASSERT_FALSE(walker->IsGrounded());
    const float startX = X(walker);
    for (int i = 0; i < 10; ++i) {
        AdvanceFrame(0.02);
        walker->SimpleMove(Vector3f(0, 0, 0));
    }
    EXPECT_GT(X(walker), startX + 0.3f);  // the grounded speed of 2 kept while falling
    EXPECT_LT(Y(walker), 6.0f);
    for (int i = 0; i < 200 && !walker->IsGrounded(); ++i) {
        AdvanceFrame(0.02);
        walker->SimpleMove(Vector3f(0, 0, 0));
    }
    EXPECT_TRUE(walker->IsGrounded());
    EXPECT_NEAR(Y(walker), 1.08f, 0.03f);
}

TEST_F(CharacterControllerTest, SettingsAndRefusals) {
    Morva::CharacterController* walker = Walker(Vector3f(0, 1.09f, 0));
    walker->SetIsTrigger(true);
    EXPECT_FALSE(walker->GetIsTrigger());
    EXPECT_EQ(CountLogs("A Character Controller cannot be a trigger."), 1);
    // A slope limit above 90 degrees walks nothing: its cosine is clamped to 0.
    walker->SetSlopeLimit(120);
    walker->Create(nullptr);
    ASSERT_NE(walker->GetController(), nullptr);
    // Bounds: the capsule around the centre.
    AABB bounds = walker->GetBounds();
    EXPECT_NEAR(bounds.m_Extent.y, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extent.x, 0.5f, 1e-4f);
    // Without a controller a move does nothing.
    walker->GetGameObjectPtr()->SetActive(false);
    EXPECT_EQ(walker->GetController(), nullptr);
    EXPECT_EQ(walker->Move(Vector3f(1, 0, 0)), 0);
    walker->GetGameObjectPtr()->SetActive(true);
    EXPECT_NE(walker->GetController(), nullptr);
}

}  // namespace
}  // namespace physicstest
