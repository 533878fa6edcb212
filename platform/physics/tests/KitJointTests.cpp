// The kit's joints over Bullet: hinge and six-axis joints hold their frames, limits and locks; break
// limits break a joint once and report it after the step; refused descriptions and released actors.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/physics/PhysicsKit.h"
#include "testsupport/PhysicsKitDoubles.h"

namespace {

// Keeps just the error codes, since the joint tests count reports and do not read their text. An
// assertion report is answered with "continue", so it does not end the run by itself.
struct JointKitStream : NxUserOutputStream {
    void reportError(NxErrorCode code, const char*, const char*, int) override { codes.push_back(code); }
    NxAssertResponse reportAssertViolation(const char*, const char*, int) override { return NX_AR_CONTINUE; }
    void print(const char*) override {}
    std::vector<NxErrorCode> codes;
};

// Stands in for the engine's owner of the joints: it logs each break and answers with the preset
// release value, which decides whether the broken joint is given up or kept.
struct JointBreakLog : NxUserNotify {
    bool onJointBreak(float value, NxJoint& joint) override {
        values.push_back(value);
        joints.push_back(&joint);
        return release;
    }
    void onWake(NxActor**, uint32_t) override {}
    void onSleep(NxActor**, uint32_t) override {}
    // Filled together with joints, so the same index in both lists belongs to the same break.
    std::vector<float> values;
    // Addresses for comparison. With release set to true the joint may be gone by the time a test
    // looks, so the entries must not be dereferenced then.
    std::vector<NxJoint*> joints;
    // Read while the scene steps, so a test that wants to keep a broken joint must clear it before
    // calling Step.
    bool release = true;
};

// Compares a hinge's arm with its starting length whatever angle it has swung to.
float JointKitDistance(const NxVec3& a, const NxVec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Gives each test a fresh SDK and a scene with gravity along -y. The callback objects are members,
// so they are still alive when TearDown releases the SDK.
class JointKitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &stream, NxPhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        scene = sdk->createScene(NxSceneDesc());
        scene->setGravity(NxVec3{0, -9.81f, 0});
        // Step passes the same 0.02 s to simulate, so counts translate directly into time:
        // Step(50) is one second.
        scene->setTiming(0.02f, 8, NX_TIMESTEP_FIXED);
        scene->setUserNotify(&breaks);
    }
    void TearDown() override { sdk->release(); }

    // Makes a dynamic cube, 0.5 on a side, with mass 1 and therefore a weight of 9.81 N, the
    // number the break tests are built around. The inertia is given outright and not worked out
    // from the shape.
    NxActor* Box(NxVec3 at) {
        NxShapeDesc box(NX_SHAPE_BOX);
        box.dimensions = NxVec3{0.25f, 0.25f, 0.25f};
        NxBodyDesc body;
        body.mass = 1;
        body.massSpaceInertia = NxVec3{0.05f, 0.05f, 0.05f};
        NxActorDesc desc;
        desc.globalPose.t = at;
        // The description holds addresses of the locals body and box, so createActor has to be
        // called before this function returns.
        desc.body = &body;
        desc.shapes.push_back(&box);
        return scene->createActor(desc);
    }
    // Asks for the results after every simulate call, so positions and break reports are up to
    // date when it returns.
    void Step(int count) {
        for (int i = 0; i < count; ++i) {
            scene->simulate(0.02f);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }
    // A joint holding the box at its own origin to the world point (0, 2, 0).
    template <class Desc>
    Desc ToWorld(NxActor* box, NxVec3 ownAnchor = {0, 0, 0}) {
        Desc desc;
        desc.actor[0] = box;
        // Moves the held point away from the box's origin. A box at (1, 2, 0) with ownAnchor (-1,
        // 0, 0) is held at (0, 2, 0), so both anchors coincide at the start.
        desc.localAnchor[0] = ownAnchor;
        // The second actor is left unset, which makes index 1 the world's side: these are world
        // coordinates. A test that places its box elsewhere must overwrite them, or the joint
        // starts stretched.
        desc.localAnchor[1] = NxVec3{0, 2, 0};
        // Both sides get the same axis and normal, so an unrotated box starts with its joint
        // frames aligned. The normal is perpendicular to the axis.
        desc.localAxis[0] = desc.localAxis[1] = NxVec3{0, 0, 1};
        desc.localNormal[0] = desc.localNormal[1] = NxVec3{1, 0, 0};
        return desc;
    }
    // Fixes all three translations and all three rotations. Tests start from this valid
    // description and then free, limit or spoil single parts of it.
    NxD6JointDesc Locked(NxActor* box, NxVec3 ownAnchor = {0, 0, 0}) {
        NxD6JointDesc desc = ToWorld<NxD6JointDesc>(box, ownAnchor);
        desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
        return desc;
    }

    KitAlignedAllocator allocator;
    JointKitStream stream;
    JointBreakLog breaks;
    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
};

TEST_F(JointKitFixture, LockedJointHoldsABodyAgainstGravity) {
    NxActor* box = Box(NxVec3{0, 2, 0});
    NxD6JointDesc desc = Locked(box);
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
    EXPECT_EQ(scene->getNbJoints(), 1u);
    // Two seconds. An unheld box would drop about 0.5 × 9.81 × 2² = 19.6, so the 0.01 tolerance
    // below leaves no doubt that the joint carried it.
    Step(100);
    EXPECT_NEAR(box->getGlobalPosition().y, 2.0f, 0.01f);
    EXPECT_TRUE(breaks.values.empty());
}

TEST_F(JointKitFixture, HingePendulumKeepsItsLengthAndStopsAtItsLimits) {
    // Box one unit right of the anchor; it swings down about z.
    NxActor* box = Box(NxVec3{1, 2, 0});
    NxRevoluteJointDesc desc = ToWorld<NxRevoluteJointDesc>(box, NxVec3{-1, 0, 0});
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    // In 0.6 s the arm must have swung far enough to drop the box by more than 0.4, yet its length
    // may differ from 1 by 0.02 at most.
    Step(30);
    EXPECT_NEAR(JointKitDistance(box->getGlobalPosition(), NxVec3{0, 2, 0}), 1.0f, 0.02f);
    EXPECT_LT(box->getGlobalPosition().y, 1.6f);

    // With a limit of ±10 degrees about the start, the box hardly falls.
    NxActor* limited = Box(NxVec3{1, 2, 5});
    NxRevoluteJointDesc limitedDesc = ToWorld<NxRevoluteJointDesc>(limited, NxVec3{-1, 0, 0});
    // Follows the box to z = 5, which keeps this pair well away from the first pendulum.
    limitedDesc.localAnchor[1] = NxVec3{0, 2, 5};
    limitedDesc.flags = NX_RJF_LIMIT_ENABLED;
    // Limiting both directions by the same angle keeps the test independent of which sign of
    // rotation lowers the box.
    limitedDesc.limit.low.value = -0.1745f;
    limitedDesc.limit.high.value = 0.1745f;
    ASSERT_NE(scene->createJoint(limitedDesc), nullptr);
    Step(60);
    // An arm of length 1 at 10 degrees drops sin(0.1745) = 0.174; with 0.05 of slack the box must
    // stay above about 1.78.
    EXPECT_GT(limited->getGlobalPosition().y, 2.0f - std::sin(0.1745f) - 0.05f);
    EXPECT_NEAR(JointKitDistance(limited->getGlobalPosition(), NxVec3{0, 2, 5}), 1.0f, 0.02f);
}

TEST_F(JointKitFixture, ExceededBreakForceBreaksOnceAndTheReportReleasesTheJoint) {
    NxActor* weak = Box(NxVec3{0, 2, 0});
    NxD6JointDesc weakDesc = Locked(weak);
    weakDesc.maxForce = 5;  // the box weighs 9.81 N
    // Just an address to recognise: the test compares the pointer and does not read the number
    // through it.
    int owner = 7;
    weakDesc.userData = &owner;
    NxJoint* weakJoint = scene->createJoint(weakDesc);
    ASSERT_NE(weakJoint, nullptr);
    EXPECT_EQ(weakJoint->userData, &owner);

    NxActor* strong = Box(NxVec3{3, 2, 0});
    NxD6JointDesc strongDesc = Locked(strong);
    strongDesc.localAnchor[1] = NxVec3{3, 2, 0};
    // The control: same load, but limits no load here can reach, so a break reported for this
    // joint would show up as a second entry.
    strongDesc.maxForce = NX_MAX_REAL;
    strongDesc.maxTorque = NX_MAX_REAL;
    ASSERT_NE(scene->createJoint(strongDesc), nullptr);

    Step(50);
    // Fatal on failure because the next lines index the lists. One entry after 50 steps also shows
    // that the break is not reported again in later steps.
    ASSERT_EQ(breaks.values.size(), 1u);
    // An address comparison only; by now the joint has been released.
    EXPECT_EQ(breaks.joints[0], weakJoint);
    // The value reported lies above the limit of 5, so it is the load that broke the joint and not
    // a copy of the limit.
    EXPECT_GT(breaks.values[0], 5.0f);
    EXPECT_EQ(scene->getNbJoints(), 1u);  // the report asked for the release
    EXPECT_LT(weak->getGlobalPosition().y, 0.0f);
    EXPECT_NEAR(strong->getGlobalPosition().y, 2.0f, 0.01f);
}

TEST_F(JointKitFixture, BreakTorqueIsMeasuredAboutTheAnchor) {
    // Held at its own centre, a box feels no torque; held half a unit to the side, 9.81 N × 0.5 m.
    NxActor* centred = Box(NxVec3{0, 2, 0});
    NxD6JointDesc centredDesc = Locked(centred);
    centredDesc.maxTorque = 2;
    ASSERT_NE(scene->createJoint(centredDesc), nullptr);
    // The box sits at x = 3.5 and is held at its own x = -0.5, which is the world point x = 3 set
    // below. The lever gives about 4.9 Nm, more than the limit of 2.
    NxActor* offset = Box(NxVec3{3.5f, 2, 0});
    NxD6JointDesc offsetDesc = Locked(offset, NxVec3{-0.5f, 0, 0});
    offsetDesc.localAnchor[1] = NxVec3{3, 2, 0};
    offsetDesc.maxTorque = 2;
    // Set before stepping, because the log hands this answer back at the moment of the break.
    breaks.release = false;
    NxJoint* offsetJoint = scene->createJoint(offsetDesc);
    ASSERT_NE(offsetJoint, nullptr);
    Step(30);
    ASSERT_EQ(breaks.joints.size(), 1u);
    EXPECT_EQ(breaks.joints[0], offsetJoint);
    // Not released: it stays, broken, until its owner releases it.
    EXPECT_EQ(offsetJoint->getState(), NX_JS_BROKEN);
    // A broken joint still counts until it is released.
    EXPECT_EQ(scene->getNbJoints(), 2u);
    scene->releaseJoint(*offsetJoint);
    EXPECT_EQ(scene->getNbJoints(), 1u);
}

TEST_F(JointKitFixture, RefusedDescriptionsGiveNullAndLoadsKeepTheJoint) {
    NxActor* box = Box(NxVec3{0, 2, 0});
    // The text names the case in a failure message; the function changes a valid description. The
    // lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(NxD6JointDesc&);
    };
    const Case cases[] = {
        {"no actor", [](NxD6JointDesc& d) { d.actor[0] = nullptr; }},
        {"zero axis",
         [](NxD6JointDesc& d) {
             d.localAxis[0] = NxVec3{0, 0, 0};
         }},
        {"NaN anchor", [](NxD6JointDesc& d) { d.localAnchor[1].x = std::nanf(""); }},
        {"NaN break force", [](NxD6JointDesc& d) { d.maxForce = std::nanf(""); }},
        {"swing above pi",
         [](NxD6JointDesc& d) {
             // The motion is switched to limited as well, so that the limit is in use when the
             // description is checked. The value 3.5 lies just above pi, about 3.14.
             d.swing1Motion = NX_D6JOINT_MOTION_LIMITED;
             d.swing1Limit.value = 3.5f;
         }},
        {"twist low above high",
         [](NxD6JointDesc& d) {
             d.twistMotion = NX_D6JOINT_MOTION_LIMITED;
             d.twistLimit.low.value = 0.5f;
             d.twistLimit.high.value = 0.1f;
         }},
        {"slerp with a locked rotation", [](NxD6JointDesc& d) { d.flags = NX_D6JOINT_SLERP_DRIVE; }},
        {"negative drive spring", [](NxD6JointDesc& d) { d.xDrive.spring = -1; }},
    };
    for (const Case& c : cases) {
        // Built anew for every case, so one spoiled field cannot carry over and a refusal points
        // to that case alone.
        NxD6JointDesc desc = Locked(box);
        c.spoil(desc);
        EXPECT_EQ(scene->createJoint(desc), nullptr) << c.what;
    }
    EXPECT_EQ(scene->getNbJoints(), 0u);

    // The same description unspoiled must be accepted, which shows that the refusals came from the
    // changes.
    NxD6JointDesc good = Locked(box);
    NxD6Joint* joint = scene->createJoint(good)->isD6Joint();
    ASSERT_NE(joint, nullptr);
    NxD6JointDesc bad = good;
    bad.swing2Motion = NX_D6JOINT_MOTION_LIMITED;
    bad.swing2Limit.value = -1;
    // Drops whatever the refused creations reported, so the count below belongs to loadFromDesc
    // alone.
    stream.codes.clear();
    joint->loadFromDesc(bad);
    EXPECT_EQ(stream.codes.size(), 1u);
    NxD6JointDesc back;
    joint->saveToDesc(back);
    // A refused load changes nothing: the saved description still has the locked swing, and the
    // joint goes on simulating.
    EXPECT_EQ(back.swing2Motion, NX_D6JOINT_MOTION_LOCKED);
    EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
}

TEST_F(JointKitFixture, DescriptionReadsBackAndCollisionFlagChangesOnlyThatBit) {
    NxActor* a = Box(NxVec3{0, 2, 0});
    NxActor* b = Box(NxVec3{0, 1, 0});
    NxRevoluteJointDesc desc;
    desc.actor[0] = a;
    desc.actor[1] = b;
    // The anchors meet halfway between the boxes: 2 - 0.5 and 1 + 0.5 both give y = 1.5.
    desc.localAnchor[0] = NxVec3{0, -0.5f, 0};
    desc.localAnchor[1] = NxVec3{0, 0.5f, 0};
    desc.flags = NX_RJF_SPRING_ENABLED;
    desc.spring.spring = 3;
    NxRevoluteJoint* joint = scene->createJoint(desc)->isRevoluteJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->isD6Joint(), nullptr);
    NxRevoluteJointDesc back;
    joint->saveToDesc(back);
    EXPECT_EQ(back.actor[1], b);
    EXPECT_EQ(back.jointFlags, uint32_t(NX_JF_VISUALIZATION));
    // Edits a description just saved from the joint, so loading it should alter this one bit. The
    // anchor and spring are read back afterwards to prove it.
    back.jointFlags |= NX_JF_COLLISION_ENABLED;
    joint->loadFromDesc(back);
    NxRevoluteJointDesc again;
    joint->saveToDesc(again);
    EXPECT_EQ(again.jointFlags, uint32_t(NX_JF_VISUALIZATION | NX_JF_COLLISION_ENABLED));
    // Exact comparison is intended: the number must come back as it was given, not recomputed from
    // the solver's frames.
    EXPECT_EQ(again.localAnchor[0].y, -0.5f);
    EXPECT_EQ(again.spring.spring, 3.0f);
}

TEST_F(JointKitFixture, ReleasingAnActorBreaksItsJointsWithoutAReport) {
    NxActor* box = Box(NxVec3{0, 2, 0});
    NxD6JointDesc desc = Locked(box);
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    scene->releaseActor(*box);
    EXPECT_EQ(joint->getState(), NX_JS_BROKEN);
    // A non-null marker that is not dereferenced. Starting from null, the checks below would pass
    // even if getActors wrote nothing.
    NxActor* a = reinterpret_cast<NxActor*>(1);
    NxActor* b = reinterpret_cast<NxActor*>(1);
    joint->getActors(&a, &b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    // Gives a delayed break report the chance to arrive before the log is checked. The joint
    // object itself remains and is still counted.
    Step(3);
    EXPECT_TRUE(breaks.values.empty());
    EXPECT_EQ(scene->getNbJoints(), 1u);
}

TEST_F(JointKitFixture, MovingTheCentreOfMassLeavesTheJointWhereItWas) {
    NxActor* box = Box(NxVec3{0, 2, 0});
    NxD6JointDesc desc = Locked(box);
    ASSERT_NE(scene->createJoint(desc), nullptr);
    // Done after the joint exists. A joint frame tied to the centre of mass would shift the box by
    // 0.2, twenty times the tolerance below.
    box->setCMassOffsetLocalPosition(NxVec3{0.2f, 0, 0});
    Step(40);
    // The actor's frame (not its centre of mass) stays at the anchor.
    EXPECT_NEAR(box->getGlobalPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(box->getGlobalPosition().y, 2.0f, 0.01f);
}

TEST_F(JointKitFixture, SixAxisDriveSpringPullsTowardsItsTarget) {
    // Without gravity the drive is the only thing that moves the box.
    scene->setGravity(NxVec3{0, 0, 0});
    NxActor* box = Box(NxVec3{0, 2, 0});
    NxD6JointDesc desc = Locked(box);
    desc.xMotion = NX_D6JOINT_MOTION_FREE;
    desc.xDrive.driveType = NX_D6JOINT_DRIVE_POSITION;
    desc.xDrive.spring = 50;
    desc.xDrive.damping = 10;
    NxD6Joint* joint = scene->createJoint(desc)->isD6Joint();
    ASSERT_NE(joint, nullptr);
    joint->setDrivePosition(NxVec3{1, 0, 0});
    // Four seconds. With mass 1, spring 50 and damping 10 the motion is somewhat underdamped and
    // decays at about 5 per second, so it has settled long before the end.
    Step(200);
    // The six-axis joint's x is its primary axis, here the world's z: the frames settle one unit apart
    // along it.
    EXPECT_NEAR(std::fabs(box->getGlobalPosition().z), 1.0f, 0.05f);
    EXPECT_NEAR(box->getGlobalPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(box->getGlobalPosition().y, 2.0f, 0.01f);
}

}  // namespace

namespace {

TEST_F(JointKitFixture, DistanceBandHoldsHardOrBySpringAndLeavesTheInsideFree) {
    struct Case {
        uint32_t flags;
        float spring;
        float lowest, highest;  // where the box's y settles
    };
    // Anchored at (0, 2, 0) with a band of [0.5, 1]: hard, the box hangs at y = 1; with spring 100
    // and a 9.81 N weight it hangs about 0.1 further down; without the maximum it falls away.
    const Case cases[] = {
        {NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED, 0, 0.95f, 1.02f},
        {NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED, 100, 0.8f, 0.95f},
        {NX_DJF_MIN_DISTANCE_ENABLED, 0, -100, 0},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Starts 0.5 below its anchor, right at the inner edge of the band. The boxes are 3 apart
        // in x so that they do not touch.
        NxActor* box = Box(NxVec3{x, 1.5f, 0});
        NxDistanceJointDesc desc;
        desc.actor[0] = box;
        desc.localAnchor[1] = NxVec3{x, 2, 0};
        desc.minDistance = 0.5f;
        desc.maxDistance = 1;
        desc.flags = c.flags;
        desc.spring.spring = c.spring;
        desc.spring.damper = 5;
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        ASSERT_NE(joint->isDistanceJoint(), nullptr);
        x += 3;
    }
    // Three seconds. The box without a maximum falls about 44 in that time, well inside its range
    // of -100 to 0.
    Step(150);
    const std::vector<NxActor*>& actors = scene->getActors();
    ASSERT_EQ(actors.size(), 3u);
    // Relies on getActors listing the boxes in the order they were created, which is the order of
    // the cases. For the spring case, 9.81 / 100 = 0.098 of stretch gives y of about 0.90.
    for (size_t i = 0; i < 3; ++i) {
        const float y = actors[i]->getGlobalPosition().y;
        EXPECT_GE(y, cases[i].lowest) << i;
        EXPECT_LE(y, cases[i].highest) << i;
    }
    EXPECT_TRUE(breaks.values.empty());

    // A negative minimum makes the description invalid, so no joint is made.
    NxDistanceJointDesc bad;
    bad.actor[0] = actors[0];
    bad.minDistance = -1;
    EXPECT_EQ(scene->createJoint(bad), nullptr);
}

}  // namespace
