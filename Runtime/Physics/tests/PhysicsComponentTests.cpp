// Colliders, rigid bodies, materials and constant forces on game objects.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/physics/PhysicsKit.h"

using physicstest::PhysicsWorld;

// Runs each collider type through scales and sizes, including negative and zero ones, and compares
// the kit shape's numbers with values worked out by hand.
TEST_F(PhysicsWorld, ScaledSizesFollowTheLossyScale) {
    // The kit takes half sizes, |scale x size| / 2 per axis. In the first row that is 2 x 1 / 2,
    // |-1 x 2| / 2 and 0.5 x 4 / 2, all 1; signs in either factor vanish.
    struct BoxCase {
        Vector3f scale, size, expected;
    } boxes[] = {
        {{2, -1, 0.5f}, {1, 2, 4}, {1, 1, 1}},
        {{1, 1, 1}, {-2, 1, 1}, {1, 0.5f, 0.5f}},
    };
    for (const BoxCase& c : boxes) {
        Morva::GameObject* go = MakeObject("box");
        go->GetTransform()->SetLocalScale(c.scale);
        Morva::BoxCollider* box = Add<Morva::BoxCollider>(go);
        box->SetSize(c.size);
        NxVec3 d = static_cast<NxBoxShape*>(box->GetShape())->getDimensions();
        EXPECT_NEAR(d.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(d.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(d.z, c.expected.z, 1e-6f);
    }
    // The kit height leaves out the round ends: scaled height minus two scaled radii, held at
    // 0.00001 or above. Row one gives 0.6 - 1.0, which is clamped; row two 4 - 2 x 1.5 = 1; row
    // three 2 x 2 - 2 x 0.25 = 3.5.
    struct CapsuleCase {
        Vector3f scale;
        float radius, height;
        int direction;
        float kitRadius, kitHeight;
    } capsules[] = {
        {{1, 1, 1}, 0.5f, 0.6f, 1, 0.5f, 0.00001f},  // shorter than two radii: a sphere-like capsule
        {{3, 1, 1}, 0.5f, 4.0f, 0, 1.5f, 1.0f},      // the axes are used whatever the direction
        {{1, 2, 1}, 0.25f, 2.0f, 1, 0.25f, 3.5f},
    };
    for (const CapsuleCase& c : capsules) {
        Morva::GameObject* go = MakeObject("capsule");
        go->GetTransform()->SetLocalScale(c.scale);
        Morva::CapsuleCollider* capsule = Add<Morva::CapsuleCollider>(go);
        capsule->SetDirection(c.direction);
        capsule->SetRadius(c.radius);
        capsule->SetHeight(c.height);
        NxCapsuleShape* shape = static_cast<NxCapsuleShape*>(capsule->GetShape());
        EXPECT_NEAR(shape->getRadius(), c.kitRadius, 1e-6f);
        EXPECT_NEAR(shape->getHeight(), c.kitHeight, 1e-5f);
    }
    // The axis with the largest absolute scale sets the radius: 0.5 x 3 = 1.5 and 0.5 x |-4| = 2.
    // A zero radius becomes 0.00001 so the shape stays valid.
    struct SphereCase {
        Vector3f scale;
        float radius, expected;
    } spheres[] = {{{1, 3, 2}, 0.5f, 1.5f}, {{-4, 1, 1}, 0.5f, 2.0f}, {{1, 1, 1}, 0.0f, 0.00001f}};
    for (const SphereCase& c : spheres) {
        Morva::GameObject* go = MakeObject("sphere");
        go->GetTransform()->SetLocalScale(c.scale);
        Morva::SphereCollider* sphere = Add<Morva::SphereCollider>(go);
        sphere->SetRadius(c.radius);
        EXPECT_NEAR(static_cast<NxSphereShape*>(sphere->GetShape())->getRadius(), c.expected, 1e-6f);
        AABB bounds = sphere->GetBounds();
        // The bounds use the scaled radius on y as well, even where the y scale is 1 and x is -4.
        EXPECT_NEAR(bounds.GetExtent().y, c.expected, 1e-6f);
    }
    // The wheel takes only the y scale; a zero mass gives the largest inverse wheel mass.
    Morva::GameObject* car = MakeObject("car");
    // The wheel gets no shape without a body above it, so the car's body is added first.
    Add<Morva::Rigidbody>(car);
    Morva::GameObject* wheelObject = MakeObject("wheel", Vector3f(0, 0, 0), car);
    wheelObject->GetTransform()->SetLocalScale(Vector3f(2, 3, 4));
    WheelCollider* wheel = Add<WheelCollider>(wheelObject);
    wheel->SetRadius(0.5f);
    wheel->SetMass(0);
    NxWheelShape* kitWheel = static_cast<NxWheelShape*>(wheel->GetShape());
    ASSERT_NE(kitWheel, nullptr);
    // 0.5 x 3 = 1.5; the x and z scales of 2 and 4 play no part.
    EXPECT_NEAR(kitWheel->getRadius(), 1.5f, 1e-6f);
    // The mass is clamped when set, so the getter returns 0.00001 and not 0. Its inverse, 1 /
    // 0.00001 = 100000, stays finite; the wide tolerance covers float rounding.
    EXPECT_EQ(wheel->GetMass(), 0.00001f);
    EXPECT_NEAR(kitWheel->getInverseWheelMass(), 100000.0f, 1.0f);
    // Not index 0, which is the scene's default material.
    EXPECT_EQ(kitWheel->getMaterial(), 2);
    // Ray colliders: a trigger is thicker; the length takes |y scale| and never reaches zero.
    Morva::GameObject* rayObject = MakeObject("ray");
    rayObject->GetTransform()->SetLocalScale(Vector3f(1, -2, 1));
    RaycastCollider* ray = Add<RaycastCollider>(rayObject);
    ray->SetLength(1.5f);
    // 1.5 x |-2| = 3. The ray is a capsule of almost no thickness.
    EXPECT_NEAR(static_cast<NxCapsuleShape*>(ray->GetShape())->getHeight(), 3.0f, 1e-6f);
    EXPECT_NEAR(static_cast<NxCapsuleShape*>(ray->GetShape())->getRadius(), 0.00001f, 1e-9f);
    ray->SetLength(0);
    EXPECT_NEAR(static_cast<NxCapsuleShape*>(ray->GetShape())->getHeight(), 0.00001f, 1e-9f);
    ray->SetIsTrigger(true);
    // The shape is created anew before the radius is checked. The shape is fetched again for every
    // check, because a pointer kept from before may belong to a replaced shape.
    ray->Create(nullptr);
    EXPECT_NEAR(static_cast<NxCapsuleShape*>(ray->GetShape())->getRadius(), 0.05f, 1e-7f);
}

TEST_F(PhysicsWorld, WheelWithoutABodyReportsAndHasNoShape) {
    Morva::GameObject* go = MakeObject("loose wheel");
    WheelCollider* wheel = Add<WheelCollider>(go);
    EXPECT_EQ(wheel->GetShape(), nullptr);
    // Adding the wheel has already tried to build a shape, so its messages are dropped and the
    // count below covers the explicit Create alone.
    physicstest::CapturedLogs().clear();
    wheel->Create(nullptr);
    EXPECT_EQ(wheel->GetShape(), nullptr);
    EXPECT_EQ(CountLogs("WheelCollider requires an attached Rigidbody to function."), 1) << "once per Create";
    // Even clearing the material is reported, since the wheel refuses the property as such and not
    // a particular value.
    wheel->SetMaterial(PPtr<Morva::PhysicMaterial>());
    EXPECT_EQ(CountLogs("Setting the Material property is not supported for Colliders of type WheelCollider."), 1);
}

TEST_F(PhysicsWorld, ColliderJoinsAnAncestorsBodyAndMovesOnWhenItGoes) {
    Morva::GameObject* grand = MakeObject("grand", Vector3f(0, 0, 0));
    Morva::Rigidbody* outer = Add<Morva::Rigidbody>(grand);
    Morva::GameObject* parent = MakeObject("parent", Vector3f(0, 0, 0), grand);
    Morva::Rigidbody* inner = Add<Morva::Rigidbody>(parent);
    Morva::GameObject* child = MakeObject("child", Vector3f(1, 0, 0), parent);
    Morva::BoxCollider* box = Add<Morva::BoxCollider>(child);
    // Both ancestors have a body; the nearest one wins.
    EXPECT_EQ(box->GetRigidbody(), inner);
    // The shape sits in the inner body's actor itself, so the pointer and the kit agree.
    EXPECT_EQ(inner->GetActor()->getNbShapes(), 1u);
    DestroyObjectImmediate(inner, true);
    EXPECT_EQ(box->GetRigidbody(), outer) << "the next ancestor's body takes the collider";
    DestroyObjectImmediate(outer, true);
    // The shape must outlive the last body: the collider makes one again under an actor of its
    // own.
    ASSERT_NE(box->GetShape(), nullptr);
    EXPECT_EQ(box->GetRigidbody(), nullptr) << "no body left: a static actor of its own";
    EXPECT_FALSE(box->GetShape()->getActor().isDynamic());
}

// No Step runs between the move and the second ray, so the new pose must reach the kit from the
// transform change itself.
TEST_F(PhysicsWorld, StaticBoxMovedByItsTransformIsHitInTheSameFrame) {
    Morva::GameObject* go = MakeObject("target");
    Add<Morva::BoxCollider>(go);
    NxRay ray{{30, 10, 0}, {0, -1, 0}};
    NxRaycastHit hit;
    // The box is still at the origin, 30 units away from the ray, so this cast has to miss.
    EXPECT_EQ(Scene().raycastClosestShape(ray, NX_ALL_SHAPES, hit), nullptr);
    go->GetTransform()->SetPosition(Vector3f(30, 0, 0));
    ASSERT_NE(Scene().raycastClosestShape(ray, NX_ALL_SHAPES, hit), nullptr);
    // The ray starts at y = 10 and the box's top is at 0.5, which leaves 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsWorld, LayerChangesReachTheShape) {
    Morva::GameObject* go = MakeObject("layered");
    Morva::BoxCollider* box = Add<Morva::BoxCollider>(go);
    // The layer number is used as the kit's shape group, and it changes on the existing shape.
    go->SetLayer(9);
    EXPECT_EQ(box->GetShape()->getGroup(), 9);
}

TEST_F(PhysicsWorld, TriggersAndRayCollidersLeaveTheMassAlone) {
    Morva::GameObject* go = MakeObject("body");
    Morva::Rigidbody* body = Add<Morva::Rigidbody>(go);
    // The body has no shapes yet, so this mass is set explicitly and must survive the shapes that
    // come and go below.
    body->SetMass(3);
    Morva::GameObject* side = MakeObject("side", Vector3f(4, 0, 0), go);
    Morva::BoxCollider* trigger = Add<Morva::BoxCollider>(side);
    // The box is solid when added and turned into a trigger afterwards. The centre of mass must
    // therefore return to 0 and the inertia to 1, not merely stay there.
    trigger->SetIsTrigger(true);
    NxActor* actor = body->GetActor();
    EXPECT_EQ(actor->getMass(), 3.0f);
    EXPECT_EQ(actor->getCMassLocalPosition().x, 0.0f);
    EXPECT_EQ(actor->getMassSpaceInertiaTensor().x, 1.0f);
    // Now the box is the body's one solid shape, so the centre of mass moves to its place at x =
    // 4. Shapes decide how the mass is spread, not how much there is: it remains 3.
    trigger->SetIsTrigger(false);
    EXPECT_NEAR(actor->getCMassLocalPosition().x, 4.0f, 1e-4f) << "a solid shape moves the centre of mass";
    EXPECT_NEAR(actor->getMass(), 3.0f, 1e-5f);
}

TEST_F(PhysicsWorld, KinematicBodyMovedByItsTransformIsNotWrittenBack) {
    Morva::GameObject* go = MakeObject("platform");
    Morva::Rigidbody* body = Add<Morva::Rigidbody>(go);
    body->SetIsKinematic(true);
    go->GetTransform()->SetPosition(Vector3f(2, 0, 0));
    // Set by the transform change; it tells the next step that the transform is already ahead of
    // the kit.
    EXPECT_TRUE(body->GetMovedByTransform());
    Step(1);
    EXPECT_NEAR(body->GetPosition().x, 2.0f, 1e-5f);
    // Compared exactly: a pose written back from the kit could bring in rounding.
    EXPECT_EQ(go->GetTransform()->GetPosition().x, 2.0f);
    body->MovePosition(Vector3f(3, 0, 0));
    // A scripted move goes the other way. The kit now leads, so the flag is cleared and the step
    // copies the result to the transform.
    EXPECT_FALSE(body->GetMovedByTransform());
    Step(1);
    EXPECT_NEAR(go->GetTransform()->GetPosition().x, 3.0f, 1e-5f) << "written back after a scripted move";
}

TEST_F(PhysicsWorld, DeactivationKeepsVelocity) {
    m_Manager->SetGravity(Vector3f(0, 0, 0));
    Morva::GameObject* go = MakeObject("mover");
    Morva::Rigidbody* body = Add<Morva::Rigidbody>(go);
    body->SetVelocity(Vector3f(0, 0, 7));
    go->SetActive(false);
    EXPECT_FALSE(body->IsInMainScene());
    // Deactivating moves the actor to a separate scene for inactive bodies.
    EXPECT_EQ(&body->GetActor()->getScene(), GetInactivePhysicsScene());
    go->SetActive(true);
    EXPECT_TRUE(body->IsInMainScene());
    // The velocity set before deactivation is still there once the body is back in the main scene.
    EXPECT_NEAR(body->GetVelocity().z, 7.0f, 1e-5f);
}

TEST_F(PhysicsWorld, ExplosionWithRadiusZeroPushesStraightUpWithFullForce) {
    m_Manager->SetGravity(Vector3f(0, 0, 0));
    Morva::GameObject* go = MakeObject("crate");
    Morva::Rigidbody* body = Add<Morva::Rigidbody>(go);
    Add<Morva::BoxCollider>(go);
    // The blast is at the body's own position, so there is no direction from one to the other, and
    // up is used. Radius 0 also means no falloff by distance.
    body->AddExplosionForce(10, Vector3f(0, 0, 0), 0, 0, 1);
    Vector3f v = body->GetVelocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    // No step has run: with 1 as the last argument the velocity changes at once, by 10 / mass 1 =
    // 10.
    EXPECT_NEAR(v.y, 10.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
}

TEST_F(PhysicsWorld, RootMotionMovesBodiesAndCancelsGravityWithAForce) {
    for (float mass : {1.0f, 2.0f}) {
        // Masses 1 and 2 put the walkers at x = 10 and x = 20, so they do not meet.
        Morva::GameObject* go = MakeObject("walker", Vector3f(mass * 10, 0, 0));
        Morva::Rigidbody* body = Add<Morva::Rigidbody>(go);
        body->SetMass(mass);
        // A frame must have passed, because the root motion is divided by the frame's delta time.
        m_Time->Update();
        AnimatorMoveRecord record{Vector3f(0.1f, 0, 0), Quaternionf::identity(), 0.0f, false};
        body->AnimatorMove(record);
        EXPECT_TRUE(record.handled);
        // Moving 0.1 within one frame means a velocity of 0.1 / delta time.
        float expectedX = 0.1f * m_Time->GetInverseDeltaTime();
        EXPECT_NEAR(body->GetVelocity().x, expectedX, 1e-3f);
        // Read after the root motion, so the difference below holds just what the step adds.
        float before = body->GetVelocity().y;
        m_Manager->Simulate();
        // Gravity weight 0: a force of -g cancels gravity only for a mass of 1 (force mode 0).
        float expectedFall = -9.81f * 0.02f * (1.0f - 1.0f / mass);
        EXPECT_NEAR(body->GetVelocity().y - before, expectedFall, 2e-3f) << "mass " << mass;
    }
}

TEST_F(PhysicsWorld, CallsBeforeAwakeAndNonFiniteValuesDoNothing) {
    // Created without a game object and not awakened, so it has no kit actor. Setters must return
    // quietly and getters give zero or false instead of reaching through a null actor.
    Morva::Rigidbody* loose = CreateObject<Morva::Rigidbody>();
    loose->SetVelocity(Vector3f(1, 1, 1));
    loose->AddForce(Vector3f(1, 0, 0), 0);
    loose->SetPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(loose->GetMass(), 0.0f);
    EXPECT_EQ(loose->GetVelocity().x, 0.0f);
    EXPECT_FALSE(loose->IsSleeping());
    DestroySingleObject(loose);

    Morva::GameObject* go = MakeObject("body");
    Morva::Rigidbody* body = Add<Morva::Rigidbody>(go);
    body->SetVelocity(Vector3f(1, 0, 0));
    physicstest::CapturedLogs().clear();
    // Three refused calls, one message each, which makes the 3 counted below. The values from
    // before, velocity 1 and the default mass 1, stay in place.
    body->SetVelocity(Vector3f(NAN, 0, 0));
    body->AddForce(Vector3f(0, INFINITY, 0), 0);
    body->SetMass(NAN);
    EXPECT_EQ(body->GetVelocity().x, 1.0f);
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_EQ(CountLogs("not finite"), 3);
}

TEST_F(PhysicsWorld, MaterialsClampBounceSetAnisotropyAndRewriteTheDefault) {
    Morva::PhysicMaterial* material = CreateObject<Morva::PhysicMaterial>();
    material->bounciness = 1.5f;
    material->frictionDirection2 = Vector3f(0, 2, 0);
    // The fields are plain data; this call is what carries them to the kit material.
    material->AwakeAfterLoad(0);
    NxMaterial* kit = material->GetKitMaterial();
    ASSERT_NE(kit, nullptr);
    // 1.5 is clamped to 1, and the direction (0, 2, 0) is scaled to length 1 before it switches
    // anisotropy on.
    EXPECT_EQ(kit->getRestitution(), 1.0f);
    EXPECT_EQ(kit->getDirOfAnisotropy().y, 1.0f);
    EXPECT_NE(kit->getFlags() & NX_MF_ANISOTROPIC, 0u);
    material->bounciness = -0.2f;
    // A direction this short counts as none, so the anisotropic flag goes off again.
    material->frictionDirection2 = Vector3f(0.05f, 0, 0);
    material->dynamicFriction = 0.9f;
    material->AwakeAfterLoad(0);
    // Read through the pointer fetched before, so the kit material must be updated in place and
    // not replaced.
    EXPECT_EQ(kit->getRestitution(), 0.0f);
    EXPECT_EQ(kit->getFlags() & NX_MF_ANISOTROPIC, 0u);
    m_Manager->SetDefaultMaterial(PPtr<Morva::PhysicMaterial>(material));
    // Index 0 is the scene's default material. The asset's values are copied into it, so a later
    // change to the asset has to be copied again, as checked next.
    EXPECT_EQ(Scene().getMaterialFromIndex(0)->getDynamicFriction(), 0.9f);
    material->dynamicFriction = 0.1f;
    material->AwakeAfterLoad(0);
    EXPECT_EQ(Scene().getMaterialFromIndex(0)->getDynamicFriction(), 0.1f) << "the default follows its material";
    Morva::GameObject* go = MakeObject("slippery");
    Morva::BoxCollider* box = Add<Morva::BoxCollider>(go);
    box->SetMaterial(PPtr<Morva::PhysicMaterial>(material));
    // A collider with its own material uses that material's index, not the default's.
    EXPECT_EQ(box->GetShape()->getMaterial(), material->GetMaterialIndex());
    m_Manager->SetDefaultMaterial(PPtr<Morva::PhysicMaterial>());
    // Without an asset the built-in default returns, with a dynamic friction of 0.6.
    EXPECT_EQ(Scene().getMaterialFromIndex(0)->getDynamicFriction(), 0.6f);
    DestroySingleObject(material);
}

TEST_F(PhysicsWorld, ConstantForcePushesEveryStepAndComplainsWithoutABody) {
    m_Manager->SetGravity(Vector3f(0, 0, 0));
    Morva::GameObject* go = MakeObject("rocket");
    Morva::Rigidbody* body = Add<Morva::Rigidbody>(go);
    ConstantForce* force = Add<ConstantForce>(go);
    force->m_Force = Vector3f(0, 0, 5);
    // FixedUpdate is called by hand and hands the force to the body; the step that follows turns
    // it into velocity: 5 x 0.02 / mass 1 = 0.1.
    force->FixedUpdate();
    Step(1);
    EXPECT_NEAR(body->GetVelocity().z, 5.0f * 0.02f, 1e-4f);
    body->SetIsKinematic(true);
    force->FixedUpdate();
    // A kinematic body is still a body, so there is nothing to complain about.
    EXPECT_EQ(CountLogs("ConstantForce requires"), 0);
    Morva::GameObject* lonely = MakeObject("lonely");
    ConstantForce* orphan = Add<ConstantForce>(lonely);
    // Adding the force brought its required body; removing that body leaves the force alone.
    if (Morva::Object* required = lonely->FindComponentOfClass(Morva::Rigidbody::kClassID))
        DestroyObjectImmediate(required, true);
    ASSERT_EQ(lonely->FindComponentOfClass(Morva::Rigidbody::kClassID), nullptr);
    // Called twice to show that the message comes with each update and not just the first time.
    orphan->FixedUpdate();
    orphan->FixedUpdate();
    EXPECT_EQ(CountLogs("ConstantForce requires a Rigidbody component, but non is present."), 2);
}

TEST_F(PhysicsWorld, DroppedBoxRestsOnAFloorThroughTheFixedStep) {
    // Centre at -0.5 and a height of 1 put the floor's top at y = 0, so the crate of half height
    // 0.5 comes to rest at 0.5.
    Morva::GameObject* floor = MakeObject("floor", Vector3f(0, -0.5f, 0));
    Morva::BoxCollider* ground = Add<Morva::BoxCollider>(floor);
    ground->SetSize(Vector3f(50, 1, 50));
    Morva::GameObject* crate = MakeObject("crate", Vector3f(0, 3, 0));
    Morva::Rigidbody* body = Add<Morva::Rigidbody>(crate);
    Add<Morva::BoxCollider>(crate);
    // 150 steps of 0.02 are 3 seconds. The fall of 2.5 units takes about 0.7 of them; the rest is
    // for settling.
    Step(150);
    EXPECT_NEAR(crate->GetTransform()->GetPosition().y, 0.5f, 0.03f);
    // A body at rest sleeps after staying still for a while, so sleep is checked later than the
    // position.
    Step(100);
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(PhysicsWorld, UnusedAssetCollectionKeepsTheMaterialOfASceneBoxCollider) {
    Morva::PhysicMaterial* kept = CreateObject<Morva::PhysicMaterial>();
    kept->AwakeAfterLoad(0);
    Morva::PhysicMaterial* loose = CreateObject<Morva::PhysicMaterial>();
    loose->AwakeAfterLoad(0);
    // The ids are taken before the collection, since the pointer to a collected material must not
    // be used afterwards.
    int32_t keptID = kept->GetInstanceID(), looseID = loose->GetInstanceID();
    Morva::GameObject* go = MakeObject("holder");
    Morva::BoxCollider* box = Add<Morva::BoxCollider>(go);
    box->SetMaterial(PPtr<Morva::PhysicMaterial>(kept));
    UnloadUnusedAssets(false);
    EXPECT_NE(FindObjectFromInstanceID(keptID), nullptr) << "reached through the box collider";
    EXPECT_EQ(FindObjectFromInstanceID(looseID), nullptr);
    // The collider's reference was all that kept the material, so the next collection takes it.
    box->SetMaterial(PPtr<Morva::PhysicMaterial>());
    UnloadUnusedAssets(false);
    EXPECT_EQ(FindObjectFromInstanceID(keptID), nullptr);
}

TEST_F(PhysicsWorld, ScriptsHandlingCollisionMessagesChooseTheContactGroup) {
    Morva::GameObject* go = MakeObject("listener");
    Morva::Rigidbody* body = Add<Morva::Rigidbody>(go);
    // Stay messages need group 2, enter and exit group 1, none group 0. With both kinds of handler
    // the last row expects 2: stay wins.
    struct Case {
        uint32_t mask;
        uint16_t group;
    } cases[] = {{Morva::kSupportsCollisionStay, 2},
                 {Morva::kSupportsCollisionEnterExit, 1},
                 {0, 0},
                 {Morva::kSupportsCollisionStay | Morva::kSupportsCollisionEnterExit, 2}};
    for (const Case& c : cases) {
        body->SupportedMessagesDidChange(c.mask);
        EXPECT_EQ(body->GetActor()->getGroup(), c.group) << c.mask;
    }
    Morva::GameObject* wall = MakeObject("wall");
    Morva::BoxCollider* box = Add<Morva::BoxCollider>(wall);
    box->SupportedMessagesDidChange(Morva::kSupportsCollisionEnterExit);
    // With no body above it the collider owns its actor, so the group goes there.
    EXPECT_EQ(box->GetShape()->getActor().getGroup(), 1) << "a static collider's own actor";
    // Group 1 against group 0 reports the start and end of touching and nothing else, hence the
    // exact comparison.
    EXPECT_EQ(Scene().getActorGroupPairFlags(1, 0), uint32_t(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH));
    // Masked, so this checks that continued touching is reported for group 2 and leaves the other
    // flags open.
    EXPECT_EQ(Scene().getActorGroupPairFlags(2, 0) & NX_NOTIFY_ON_TOUCH, uint32_t(NX_NOTIFY_ON_TOUCH));
}
