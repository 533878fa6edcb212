// The 3D joints over the physics kit: what each joint writes into its kit description, connected
// anchors, break limits and their delivery, the character joint's twist order and clamps, and the
// configurable joint's swapped bodies and world-space axes.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/tests/PhysicsTestWorld.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "platform/physics/PhysicsKit.h"

using physicstest::PhysicsWorld;

namespace {

// One delivered break message, copied into plain values. The object is kept by instance ID, so a
// test can still compare it after the joint that broke has been destroyed.
struct HeardJointBreak {
    int gameObject;
    float force;
};
// Shared by the message handler, which is a plain function with no test object to write to, and
// the tests that read it. ListenJointBreaks empties it before each test.
std::vector<HeardJointBreak> s_HeardJointBreaks;

// The cast to Rigidbody is unchecked. It holds because the handler is registered for
// Rigidbody::kClassID only, and floatValue is the member to read because the registration names a
// float parameter.
void RecordJointBreak(Morva::Object* receiver, int, MessageData& data) {
    auto* body = static_cast<Morva::Rigidbody*>(receiver);
    s_HeardJointBreaks.push_back({body->GetGameObjectPtr()->GetInstanceID(), data.data.floatValue});
}

// Called from every SetUp but registers the handler once per process. The list is cleared before
// the early return; after it, the second and later tests would start with the breaks of the test
// before them.
void ListenJointBreaks() {
    static bool installed = false;
    s_HeardJointBreaks.clear();
    if (installed) return;
    installed = true;
    Morva::GameObject::RegisterMessageHandler(Morva::Rigidbody::kClassID, kOnJointBreak, &RecordJointBreak,
                                              kMessageFloatParameter);
    Morva::GameObject::InitializeMessageHandlers();
}

// The joints hold angles in degrees and the kit descriptions hold radians: 180 degrees times this
// constant is about 3.14159.
constexpr float kJointTestRadiansPerDegree = 6.28318530717958647692f / 360.0f;

class JointTest : public PhysicsWorld {
  protected:
    // The base set-up runs first, then the break list is emptied, so a test counts only breaks
    // heard after its own world is ready.
    void SetUp() override {
        PhysicsWorld::SetUp();
        ListenJointBreaks();
    }
    // Gives the object its Rigidbody before a joint is added, so a test can pass the body to
    // SetConnectedBody or ask it for its actor.
    Morva::GameObject* Body(const char* name, const Vector3f& at) {
        Morva::GameObject* gameObject = MakeObject(name, at);
        Add<Morva::Rigidbody>(gameObject);
        return gameObject;
    }
    // Reads the description back from the live kit joint, not from the component's fields, so a
    // test sees what really arrived there. A kit joint of another kind leaves the description at
    // its defaults, and the caller's own checks then have to notice.
    NxRevoluteJointDesc RevoluteOf(Morva::Joint* joint) {
        NxRevoluteJointDesc desc;
        // An ASSERT would not compile in a function that returns a value, so a null joint is
        // reported here and the next line tests it again before using it.
        EXPECT_NE(joint->GetNxJoint(), nullptr);
        if (joint->GetNxJoint() != nullptr && joint->GetNxJoint()->isRevoluteJoint() != nullptr)
            joint->GetNxJoint()->isRevoluteJoint()->saveToDesc(desc);
        return desc;
    }
    // The same reading for the joints that the kit holds as D6 joints: in these tests the fixed,
    // character and configurable ones. Hinges are read through RevoluteOf, and the spring joint is
    // a distance joint.
    NxD6JointDesc D6Of(Morva::Joint* joint) {
        NxD6JointDesc desc;
        EXPECT_NE(joint->GetNxJoint(), nullptr);
        if (joint->GetNxJoint() != nullptr && joint->GetNxJoint()->isD6Joint() != nullptr)
            joint->GetNxJoint()->isD6Joint()->saveToDesc(desc);
        return desc;
    }
};

// Compares component by component with a tolerance of 1e-4, since most of these vectors have
// passed through a transform. The label tells which vector failed.
void ExpectKitVector(const NxVec3& v, const Vector3f& expected, const char* what) {
    EXPECT_NEAR(v.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(v.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(v.z, expected.z, 1e-4f) << what;
}

TEST_F(JointTest, HingeLimitsAreClampedOrderedAndKeepTheirOwnBounce) {
    struct Case {
        float min, max;
        // One message is expected per limit out of range, not per joint: -500 and 500 together
        // give 2.
        int logs;
        float low, lowBounce, high, highBounce;  // degrees, bounce of the record that ends there
    };
    // min 400 is logged once and clamped to 360; the smaller value becomes the low limit with its own
    // bounce (maxBounce 0.2, minBounce 0.1).
    const Case cases[] = {
        {400, -10, 1, -10, 0.2f, 360, 0.1f},
        {30, 10, 0, 10, 0.2f, 30, 0.1f},
        {-500, 500, 2, -360, 0.1f, 360, 0.2f},
    };
    for (const Case& c : cases) {
        // The captured logs pile up across the loop, so they are emptied here to make the count
        // below belong to this case alone.
        physicstest::CapturedLogs().clear();
        Morva::GameObject* gameObject = Body("hinge", Vector3f(0, 5, 0));
        auto* hinge = Add<Morva::HingeJoint>(gameObject);
        hinge->m_UseLimits = true;
        hinge->m_Limits.min = c.min;
        hinge->m_Limits.max = c.max;
        hinge->m_Limits.minBounce = 0.1f;
        hinge->m_Limits.maxBounce = 0.2f;
        // The limits above are plain members, so assigning them does not touch the kit joint.
        // Create is the step that clamps, orders and writes them.
        hinge->Create();
        EXPECT_EQ(CountLogs("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 "
                            "degrees."),
                  c.logs)
            << c.min << " " << c.max;
        NxRevoluteJointDesc desc = RevoluteOf(hinge);
        // For the first case this expects -10 degrees as about -0.17453 and, for the high limit,
        // the clamped 360 as about 6.28319.
        EXPECT_NEAR(desc.limit.low.value, c.low * kJointTestRadiansPerDegree, 1e-5f);
        EXPECT_FLOAT_EQ(desc.limit.low.restitution, c.lowBounce);
        EXPECT_NEAR(desc.limit.high.value, c.high * kJointTestRadiansPerDegree, 1e-5f);
        EXPECT_FLOAT_EQ(desc.limit.high.restitution, c.highBounce);
        // Equality, not a bit test: it also proves that the motor and spring flags stay off when
        // only limits are used.
        EXPECT_EQ(desc.flags, uint32_t(NX_RJF_LIMIT_ENABLED));
    }
}

TEST_F(JointTest, HingeWritesMotorAndSpringInRadiansAndTurnsAboutItsAxis) {
    Morva::GameObject* gameObject = Body("hinge", Vector3f(0, 5, 0));
    auto* hinge = Add<Morva::HingeJoint>(gameObject);
    hinge->m_UseMotor = hinge->m_UseSpring = true;
    // Degrees per second on the component; 180 must arrive as pi radians per second.
    hinge->m_Motor.targetVelocity = 180;
    hinge->m_Motor.force = 7;
    hinge->m_Motor.freeSpin = 1;
    // The last value is the target angle in degrees: 90 arrives as about 1.5708. The spring
    // strength of 3 is not an angle and must arrive unscaled.
    hinge->m_Spring = JointSpring{3, 0.5f, 90};
    hinge->SetAxis(Vector3f(0, 0, 0));  // behaves as (1, 0, 0)
    hinge->Create();
    NxRevoluteJointDesc desc = RevoluteOf(hinge);
    EXPECT_NEAR(desc.motor.velTarget, 3.14159265f, 1e-5f);
    EXPECT_EQ(desc.motor.maxForce, 7.0f);
    EXPECT_EQ(desc.motor.freeSpin, 1u);
    EXPECT_EQ(desc.spring.spring, 3.0f);
    EXPECT_NEAR(desc.spring.targetValue, 1.5707963f, 1e-5f);
    EXPECT_EQ(desc.flags, uint32_t(NX_RJF_MOTOR_ENABLED | NX_RJF_SPRING_ENABLED));
    ExpectKitVector(desc.localAxis[0], Vector3f(1, 0, 0), "own axis");
    // Anchor (0, 0, 0) is parallel to everything: the normal still comes out perpendicular.
    const NxVec3 n = desc.localNormal[0];
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-4f);
    // The axis is (1, 0, 0), so the dot product of normal and axis is just n.x, and zero means
    // perpendicular. The unit length checked above rules out a zero vector passing this test.
    EXPECT_NEAR(n.x, 0.0f, 1e-4f);
}

TEST_F(JointTest, AutoConfiguredConnectedAnchorFollowsTheAnchorIntoTheOtherSpace) {
    // Without a connected body the connected anchor becomes the anchor's world position.
    Morva::GameObject* alone = Body("alone", Vector3f(1, 2, 3));
    auto* toWorld = Add<Morva::HingeJoint>(alone);
    toWorld->SetAnchor(Vector3f(0, 1, 0));
    toWorld->Create();
    EXPECT_TRUE(CompareApproximately(toWorld->GetConnectedAnchor(), Vector3f(1, 3, 3), 1e-4f));
    NxRevoluteJointDesc worldDesc = RevoluteOf(toWorld);
    // A null second actor stands for the world, which is why slot 1 of the frame below is compared
    // with world coordinates while slot 0 stays in the body's own space.
    EXPECT_EQ(worldDesc.actor[1], nullptr);
    ExpectKitVector(worldDesc.localAnchor[1], Vector3f(1, 3, 3), "world anchor");
    ExpectKitVector(worldDesc.localAnchor[0], Vector3f(0, 1, 0), "own anchor");

    // With one it is the anchor in the connected body's space.
    Morva::GameObject* a = Body("a", Vector3f(0, 5, 0));
    Morva::GameObject* b = Body("b", Vector3f(2, 5, 0));
    auto* joined = Add<Morva::FixedJoint>(a);
    joined->SetConnectedBody(b->QueryComponent<Morva::Rigidbody>());
    joined->SetAnchor(Vector3f(1, 0, 0));
    // Drops the present kit joint so that Create builds a new one from the anchor and connected
    // body just set.
    joined->ReleaseNxJoint();
    joined->Create();
    // The anchor lies at (0, 5, 0) + (1, 0, 0) = (1, 5, 0) in the world; seen from b at (2, 5, 0)
    // that is (-1, 0, 0).
    EXPECT_TRUE(CompareApproximately(joined->GetConnectedAnchor(), Vector3f(-1, 0, 0), 1e-4f));
    NxD6JointDesc fixedDesc = D6Of(joined);
    EXPECT_EQ(fixedDesc.actor[1], b->QueryComponent<Morva::Rigidbody>()->GetActor());
    ExpectKitVector(fixedDesc.localAnchor[1], Vector3f(-1, 0, 0), "connected anchor");

    // Switched off, the stored connected anchor is used as it is.
    joined->SetAutoConfigureConnectedAnchor(false);
    // No Create follows: the setter itself has to update the live kit joint, which the next line
    // reads.
    joined->SetConnectedAnchor(Vector3f(0, 1, 0));
    ExpectKitVector(D6Of(joined).localAnchor[1], Vector3f(0, 1, 0), "manual anchor");
}

TEST_F(JointTest, BreakLimitsReachTheKitAndInfinityIsTheLargestFloat) {
    Morva::GameObject* gameObject = Body("fixed", Vector3f(0, 5, 0));
    auto* fixed = Add<Morva::FixedJoint>(gameObject);
    NxD6JointDesc desc = D6Of(fixed);
    // A joint whose limits were not set hands the kit the largest finite float, so the description
    // never carries an infinity in these fields.
    EXPECT_EQ(desc.maxForce, 3.4028235e38f);
    EXPECT_EQ(desc.maxTorque, 3.4028235e38f);
    // The kit joint points back at its component, which lets code that holds only the kit joint
    // find the component again.
    EXPECT_EQ(desc.userData, fixed);
    EXPECT_EQ(desc.xMotion, NX_D6JOINT_MOTION_LOCKED);
    EXPECT_EQ(desc.twistMotion, NX_D6JOINT_MOTION_LOCKED);
    // Both setters must reach the joint that already exists, as nothing recreates it before the
    // description is read again.
    fixed->SetBreakForce(1000);
    fixed->SetBreakTorque(2000);
    desc = D6Of(fixed);
    EXPECT_EQ(desc.maxForce, 1000.0f);
    EXPECT_EQ(desc.maxTorque, 2000.0f);
}

TEST_F(JointTest, ABreakingJointSendsItsMessageOnceAndIsDestroyed) {
    Morva::GameObject* weak = Body("weak", Vector3f(0, 5, 0));
    auto* weakJoint = Add<Morva::FixedJoint>(weak);
    weakJoint->SetBreakForce(2);  // the body weighs about 9.81 N
    // Taken before stepping, because the break destroys the component and weakJoint must not be
    // used after that. Looking up the ID is the way to ask whether it still exists.
    const int weakID = weakJoint->GetInstanceID();
    Morva::GameObject* strong = Body("strong", Vector3f(5, 5, 0));
    auto* strongJoint = Add<Morva::FixedJoint>(strong);
    Step(20);
    // An ASSERT because the next lines index the first record. Exactly one also shows that the
    // message is not repeated on later steps and that the strong joint sent none.
    ASSERT_EQ(s_HeardJointBreaks.size(), 1u);
    EXPECT_EQ(s_HeardJointBreaks[0].gameObject, weak->GetInstanceID());
    EXPECT_GT(s_HeardJointBreaks[0].force, 2.0f);
    EXPECT_EQ(FindObjectFromInstanceID(weakID), nullptr);
    // The joint that is left is the strong one, so the broken one has gone from the scene as well
    // as from the object table.
    EXPECT_EQ(Scene().getNbJoints(), 1u);
    // Shows that the weak body really came loose. Free fall needs about 0.32 s to drop half a
    // metre, so the steps above have to cover at least that time.
    EXPECT_LT(weak->GetTransform()->GetPosition().y, 4.5f);
    EXPECT_NEAR(strong->GetTransform()->GetPosition().y, 5.0f, 0.01f);
    EXPECT_NE(strongJoint->GetNxJoint(), nullptr);
}

TEST_F(JointTest, AJointHeldOffItsCentreBreaksByTorqueWithTheTorqueAsItsValue) {
    // Held 2 to the side, the body's weight (about 9.81 N) turns the joint with about 19.6 N m.
    Morva::GameObject* gameObject = Body("lever", Vector3f(0, 5, 0));
    auto* joint = Add<Morva::FixedJoint>(gameObject);
    joint->SetAnchor(Vector3f(2, 0, 0));
    // Only the torque limit is set; the force limit keeps its default, so the weight alone cannot
    // break the joint by force.
    joint->SetBreakTorque(5);
    Step(20);
    ASSERT_EQ(s_HeardJointBreaks.size(), 1u);
    EXPECT_EQ(s_HeardJointBreaks[0].gameObject, gameObject->GetInstanceID());
    // The torque arrives through the same message and the same single float as a force does, so
    // the recorded value does not say which limit gave way.
    EXPECT_GT(s_HeardJointBreaks[0].force, 5.0f);
    EXPECT_EQ(Scene().getNbJoints(), 0u);
}

TEST_F(JointTest, EnableCollisionChangesOnlyTheFlagAndKeepsTheFrames) {
    Morva::GameObject* a = Body("a", Vector3f(0, 5, 0));
    Morva::GameObject* b = Body("b", Vector3f(0, 3, 0));
    auto* hinge = Add<Morva::HingeJoint>(a);
    hinge->SetConnectedBody(b->QueryComponent<Morva::Rigidbody>());
    // Taken before the body moves, as the reference for the frames. The anchor at a's origin, (0,
    // 5, 0), is (0, 2, 0) in b's space.
    NxRevoluteJointDesc before = RevoluteOf(hinge);
    // Moving the body afterwards must not move frames read back from the kit.
    a->GetTransform()->SetPosition(Vector3f(3, 5, 0));
    // Must change the flag on the frames the kit already holds. Working them out again from the
    // transforms would now put the anchor on b's side at (3, 2, 0), since a has moved by 3.
    hinge->SetEnableCollision(true);
    NxRevoluteJointDesc after = RevoluteOf(hinge);
    // The old flags are carried into the expected value, so a change that sets the collision flag
    // but loses another one fails here.
    EXPECT_EQ(after.jointFlags, before.jointFlags | NX_JF_COLLISION_ENABLED);
    for (int side = 0; side < 2; ++side) {
        // Exact comparison is meant: frames that are read back and passed on unchanged do not pick
        // up rounding.
        EXPECT_EQ(after.localAnchor[side].x, before.localAnchor[side].x);
        EXPECT_EQ(after.localAnchor[side].y, before.localAnchor[side].y);
        EXPECT_EQ(after.localAxis[side].x, before.localAxis[side].x);
    }
    EXPECT_TRUE(hinge->GetEnableCollision());
}

TEST_F(JointTest, AJointBringsItsBodyAndIsCutFromItself) {
    // Adding a joint adds the Rigidbody it needs; the joint holds that body to the world.
    Morva::GameObject* bare = MakeObject("bare", Vector3f(0, 1, 0));
    auto* hinge = Add<Morva::HingeJoint>(bare);
    ASSERT_NE(bare->QueryComponent<Morva::Rigidbody>(), nullptr);
    ASSERT_NE(hinge->GetNxJoint(), nullptr);
    NxRevoluteJointDesc desc = RevoluteOf(hinge);
    EXPECT_EQ(desc.actor[0], bare->QueryComponent<Morva::Rigidbody>()->GetActor());

    Morva::GameObject* body = Body("self", Vector3f(0, 5, 0));
    auto* fixed = Add<Morva::FixedJoint>(body);
    // Connects the joint to the very body it sits on. CheckConsistency is then expected to clear
    // the link, which leaves the joint without a connected body.
    fixed->SetConnectedBody(body->QueryComponent<Morva::Rigidbody>());
    fixed->CheckConsistency();
    EXPECT_EQ(fixed->GetConnectedBody(), nullptr);
}

TEST_F(JointTest, DeactivatingReleasesAndReactivatingMakesAFreshJoint) {
    Morva::GameObject* gameObject = Body("toggled", Vector3f(0, 5, 0));
    auto* fixed = Add<Morva::FixedJoint>(gameObject);
    EXPECT_NE(fixed->GetNxJoint(), nullptr);
    gameObject->SetActive(false);
    // The component stays alive while inactive, but its kit joint is gone and the pointer must be
    // cleared with it, so code using GetNxJoint has to allow for null.
    EXPECT_EQ(fixed->GetNxJoint(), nullptr);
    EXPECT_EQ(Scene().getNbJoints(), 0u);
    gameObject->SetActive(true);
    EXPECT_NE(fixed->GetNxJoint(), nullptr);
    EXPECT_EQ(Scene().getNbJoints(), 1u);
    // A body whose actor is made anew leaves the joint broken in the kit; the next creation replaces it.
    gameObject->QueryComponent<Morva::Rigidbody>()->ReleaseActor(false);
    // A non-null kit joint is therefore no proof of a working one: after the actor is released the
    // component still holds it, in the broken state.
    EXPECT_EQ(fixed->GetNxJoint()->getState(), NX_JS_BROKEN);
    fixed->Create();
    ASSERT_NE(fixed->GetNxJoint(), nullptr);
    EXPECT_EQ(fixed->GetNxJoint()->getState(), NX_JS_SIMULATING);
    // Still one joint in the scene, so Create removed the broken joint instead of adding a second
    // beside it.
    EXPECT_EQ(Scene().getNbJoints(), 1u);
}

TEST_F(JointTest, CharacterJointOrdersTwistWholeAndClampsOnLoad) {
    Morva::GameObject* gameObject = Body("limb", Vector3f(0, 5, 0));
    auto* joint = Add<Morva::CharacterJoint>(gameObject);
    // Low and high are given the wrong way round on purpose, with different values in every field,
    // so that a swap of the angles alone would show.
    joint->m_LowTwistLimit = SoftJointLimit{60, 0.1f, 1, 2};
    joint->m_HighTwistLimit = SoftJointLimit{-30, 0.3f, 3, 4};
    joint->Create();
    NxD6JointDesc desc = D6Of(joint);
    // The record with -30 becomes the low limit and brings its own bounce 0.3, spring 3 and
    // damping 4 along; the record with 60 becomes the high limit with bounce 0.1.
    EXPECT_NEAR(desc.twistLimit.low.value, -30 * kJointTestRadiansPerDegree, 1e-5f);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.restitution, 0.3f);
    EXPECT_EQ(desc.twistLimit.low.spring, 3.0f);
    EXPECT_EQ(desc.twistLimit.low.damping, 4.0f);
    EXPECT_NEAR(desc.twistLimit.high.value, 60 * kJointTestRadiansPerDegree, 1e-5f);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.restitution, 0.1f);
    EXPECT_EQ(desc.swing1Motion, NX_D6JOINT_MOTION_LIMITED);
    EXPECT_EQ(desc.xMotion, NX_D6JOINT_MOTION_LOCKED);
    EXPECT_EQ(desc.flags, uint32_t(NX_D6JOINT_SLERP_DRIVE));
    EXPECT_EQ(desc.swingDrive.spring, 50.0f);  // the Reset drive values
    EXPECT_EQ(desc.swingDrive.forceLimit, 20.0f);

    // Three values out of range. Swing limits are held to 0 and above, so 200 becomes 180 and -5
    // becomes 0; a twist limit may be negative, so -300 stops at -180.
    joint->m_Swing1Limit.limit = 200;
    joint->m_Swing2Limit.limit = -5;
    joint->m_LowTwistLimit.limit = -300;
    joint->CheckConsistency();
    EXPECT_EQ(joint->m_Swing1Limit.limit, 180.0f);
    EXPECT_EQ(joint->m_Swing2Limit.limit, 0.0f);
    EXPECT_EQ(joint->m_LowTwistLimit.limit, -180.0f);
}

TEST_F(JointTest, ConfigurableJointSwapsBodiesWithTheirFramesAndMayKeepWorldAxes) {
    Morva::GameObject* gameObject = Body("rig", Vector3f(0, 5, 0));
    // A quarter turn about z, so that the body's space and the world differ. It takes (1, 0, 0) to
    // (0, 1, 0) and (0, 1, 0) to (-1, 0, 0), which the checks below rely on.
    gameObject->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.5707963f));
    auto* joint = Add<Morva::ConfigurableJoint>(gameObject);
    joint->ReleaseNxJoint();
    joint->m_SwapBodies = true;
    joint->m_ProjectionAngle = 5;
    joint->m_ProjectionDistance = 0.25f;
    joint->m_SlerpDrive = JointDrive{1, 10, 2, 30};
    joint->SetAnchor(Vector3f(0, 1, 0));
    joint->Create();
    NxD6JointDesc swapped = D6Of(joint);
    EXPECT_EQ(swapped.actor[0], nullptr);
    // With the bodies swapped the joint's own body sits in slot 1 and the world in slot 0. The
    // anchors have to change places with them, or each would be read in the wrong space.
    EXPECT_EQ(swapped.actor[1], gameObject->QueryComponent<Morva::Rigidbody>()->GetActor());
    ExpectKitVector(swapped.localAnchor[1], Vector3f(0, 1, 0), "own anchor in slot 1");
    // The anchor (0, 1, 0) turned by the quarter turn is (-1, 0, 0); added to the body's position
    // (0, 5, 0) it gives (-1, 5, 0).
    ExpectKitVector(swapped.localAnchor[0], Vector3f(-1, 5, 0), "world anchor in slot 0");
    // The projection angle is converted, 5 degrees to about 0.08727 radians, while the distance
    // goes through unchanged.
    EXPECT_NEAR(swapped.projectionAngle, 0.0872665f, 1e-6f);
    EXPECT_EQ(swapped.projectionDistance, 0.25f);
    // Rotation drive mode 0: the slerp drive's values travel but its flag does not.
    EXPECT_EQ(swapped.flags, 0u);
    EXPECT_EQ(swapped.slerpDrive.spring, 10.0f);
    // Motion along x is free on a configurable joint left at its defaults, where the fixed and
    // character joints lock it.
    EXPECT_EQ(swapped.xMotion, NX_D6JOINT_MOTION_FREE);

    // The axis turns with the transform unless configured in world space.
    auto axisOf = [&](bool worldSpace) {
        joint->ReleaseNxJoint();
        // Swapping is turned off again, which puts the world in slot 1; the axis read below
        // depends on that.
        joint->m_SwapBodies = false;
        joint->m_ConfiguredInWorldSpace = worldSpace;
        joint->Create();
        return D6Of(joint).localAxis[1];  // the world side's frame is in world space
    };
    // The joint's axis (1, 0, 0) follows the quarter turn to (0, 1, 0). Configured in world space,
    // the same axis is taken as it stands.
    ExpectKitVector(axisOf(false), Vector3f(0, 1, 0), "turned axis");
    ExpectKitVector(axisOf(true), Vector3f(1, 0, 0), "world axis");
}

TEST_F(JointTest, SpringJointBandOrderFollowsTheJointsPresentMinimum) {
    Morva::GameObject* gameObject = Body("spring", Vector3f(0, 5, 0));
    auto* spring = Add<Morva::SpringJoint>(gameObject);
    ASSERT_NE(spring->GetNxJoint(), nullptr);
    ASSERT_NE(spring->GetNxJoint()->isDistanceJoint(), nullptr);
    NxDistanceJointDesc desc;
    spring->GetNxJoint()->isDistanceJoint()->saveToDesc(desc);
    EXPECT_EQ(desc.minDistance, 0.0f);  // the Reset values
    EXPECT_EQ(desc.maxDistance, 0.5f);
    EXPECT_EQ(desc.spring.spring, 2.0f);
    EXPECT_FLOAT_EQ(desc.spring.damper, 0.2f);
    EXPECT_EQ(desc.flags, 7u);
    EXPECT_EQ(desc.maxForce, 3.4028235e38f);

    struct Case {
        float min, max;
        // True drops the kit joint first, so Create compares with 0; false leaves the joint of the
        // case before, so the order of the cases matters.
        bool fresh;
        float kitMin, kitMax;
    };
    // A new joint compares with minimum 0: 0 < 1 keeps 3 and 1 as they are; 0 < 0 fails, so they swap.
    // A live joint compares with its present minimum.
    const Case cases[] = {
        {3, 1, true, 3, 1},
        {2, 0, true, 0, 2},
        {1, 4, false, 1, 4},
    };
    for (const Case& c : cases) {
        if (c.fresh) spring->ReleaseNxJoint();
        spring->m_MinDistance = c.min;
        spring->m_MaxDistance = c.max;
        spring->Create();
        spring->GetNxJoint()->isDistanceJoint()->saveToDesc(desc);
        EXPECT_EQ(desc.minDistance, c.kitMin) << c.min << " " << c.max;
        EXPECT_EQ(desc.maxDistance, c.kitMax) << c.min << " " << c.max;
    }

    // Moving the anchor of a live joint keeps the band and spring the kit joint has.
    spring->m_Spring = 99;
    // Only the anchor may change here. The 99 just assigned waits for a later Create, so the kit
    // still shows spring 2 and the maximum of 4 from the last case.
    spring->SetAnchor(Vector3f(0, 1, 0));
    spring->GetNxJoint()->isDistanceJoint()->saveToDesc(desc);
    EXPECT_EQ(desc.spring.spring, 2.0f);
    EXPECT_EQ(desc.maxDistance, 4.0f);
    ExpectKitVector(desc.localAnchor[0], Vector3f(0, 1, 0), "moved anchor");

    // An inactive object has no kit joint after loading.
    gameObject->SetActive(false);
    // Loading must look at whether the object is active; building a joint here regardless would
    // leave an inactive object holding one in the kit.
    spring->AwakeAfterLoad(0);
    EXPECT_EQ(spring->GetNxJoint(), nullptr);
}

TEST_F(JointTest, StoredFormsHoldEachJointsFieldsInOrder) {
    Morva::GameObject* gameObject = Body("stored", Vector3f(0, 5, 0));
    auto* fixed = Add<Morva::FixedJoint>(gameObject);
    auto* hinge = Add<Morva::HingeJoint>(gameObject);
    auto* spring = Add<Morva::SpringJoint>(gameObject);
    auto* character = Add<Morva::CharacterJoint>(gameObject);
    auto* configurable = Add<Morva::ConfigurableJoint>(gameObject);
    // Measures a stored form by its length. Subtracting the fixed joint's length below leaves just
    // what each other joint adds, so a field added to or dropped from one of them changes its
    // number.
    auto sizeOf = [](Morva::Object& object) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(WriteObjectToVector(object, bytes, 0));
        return int(bytes.size());
    };
    // Beyond the fixed joint's (connected body and break fields): the frame part is 40 bytes.
    const int base = sizeOf(*fixed);
    EXPECT_EQ(sizeOf(*hinge) - base, 40 + 52);
    // The frame part without its axis is 40 - 12 = 28 bytes, an axis being three floats of 4
    // bytes.
    EXPECT_EQ(sizeOf(*spring) - base, 28 + 16);  // no axis
    EXPECT_EQ(sizeOf(*character) - base, 40 + 12 + 64);
    EXPECT_EQ(sizeOf(*configurable) - base, 40 + 284);

    // Values are changed in several groups of fields, so a field read in the wrong order would
    // most likely land in another and fail a check below.
    hinge->m_Limits.min = -15;
    hinge->m_Limits.maxBounce = 0.5f;
    hinge->m_Motor.freeSpin = 1;
    hinge->m_UseMotor = true;
    hinge->SetBreakForce(12);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*hinge, bytes, 0));
    Morva::GameObject* other = Body("copy", Vector3f(0, 8, 0));
    auto* copy = Add<Morva::HingeJoint>(other);
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->m_Limits.min, -15.0f);
    EXPECT_EQ(copy->m_Limits.maxBounce, 0.5f);
    EXPECT_EQ(copy->m_Motor.freeSpin, 1);
    EXPECT_TRUE(copy->m_UseMotor);
    EXPECT_EQ(copy->GetBreakForce(), 12.0f);
    EXPECT_EQ(copy->m_Limits.minHardness, 0.0f);

    // A fixed joint's anchor is not stored: one read from bytes keeps the anchor it had.
    fixed->SetAnchor(Vector3f(0, 3, 0));
    ASSERT_TRUE(WriteObjectToVector(*fixed, bytes, 0));
    auto* fixedCopy = Add<Morva::FixedJoint>(other);
    ASSERT_TRUE(ReadObjectFromVector(*fixedCopy, bytes, 0));
    // The writer's anchor was (0, 3, 0); the copy still has the (0, 0, 0) it was created with.
    EXPECT_TRUE(CompareApproximately(fixedCopy->GetAnchor(), Vector3f(0, 0, 0)));
}

TEST_F(JointTest, BreakOfAJointOnAnInactiveObjectIsSilentButStillDestroysIt) {
    Morva::GameObject* gameObject = Body("quiet", Vector3f(0, 5, 0));
    auto* fixed = Add<Morva::FixedJoint>(gameObject);
    const int id = fixed->GetInstanceID();
    gameObject->SetActive(false);
    // Deactivating has already released the kit joint, so no simulation step can report this
    // break. The record, a force of 50 and the joint's ID, is queued by hand as if the break had
    // been noted earlier.
    m_Manager->GetBrokenJointQueue().push_back(BrokenJointRecord{50, id});
    m_Manager->ProcessReports();
    EXPECT_TRUE(s_HeardJointBreaks.empty());
    // Only the message depends on the object being active; the joint is destroyed either way.
    EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
}

}  // namespace
