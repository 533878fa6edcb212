// The physics kit over Bullet: resting and sleeping, group filtering of single shapes and compound
// children, material combining, descriptions the kit refuses, reports and queries.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/physics/PhysicsKit.h"
#include "testsupport/PhysicsKitDoubles.h"

namespace {

// Stores codes and messages in step, one of each per report. The text is copied into a string, so
// it does not depend on how long the caller's buffer lives; the message must not be null.
struct RecordingStream : NxUserOutputStream {
    void reportError(NxErrorCode code, const char* message, const char*, int) override {
        codes.push_back(code);
        messages.push_back(message);
    }
    NxAssertResponse reportAssertViolation(const char*, const char*, int) override { return NX_AR_CONTINUE; }
    void print(const char*) override {}
    std::vector<NxErrorCode> codes;
    std::vector<std::string> messages;
};

// Sends every form of allocation through the one-argument malloc, so each request is counted once
// whichever overload was called.
struct CountingAllocator : NxUserAllocator {
    void* mallocDEBUG(size_t size, const char*, int) override { return malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int, const char*, int) override { return malloc(size); }
    void* malloc(size_t size) override {
        ++allocations;
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up to 16: 20 becomes 32, and 32 stays 32. Inside this struct a plain malloc means the
        // member, hence the std:: on the library calls.
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void* malloc(size_t size, int) override { return malloc(size); }
    // Resizing is not offered: the caller gets null and the old block is left as it was.
    void* realloc(void*, size_t) override { return nullptr; }
    void free(void* memory) override {
        // Counts calls, so freeing a null pointer is counted as well.
        ++frees;
        std::free(memory);
    }
    void check() override {}
    long allocations = 0;
    long frees = 0;
};

// Provides a scene with gravity and variable timing, plus helpers for a floor, a box and stepping.
// The allocator and stream are members and so outlive the SDK released in TearDown.
class KitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &stream, NxPhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        NxSceneDesc desc;
        scene = sdk->createScene(desc);
        scene->setGravity(NxVec3{0, -9.81f, 0});
        // With variable timing and a maximum of one second, Step can take a single step of the
        // length it is given. The tests use this for steps of 0.5 s and of zero length.
        scene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    }
    void TearDown() override { sdk->release(); }

    // A slab 100 wide and 1 thick. Its centre lies at y = -0.5, so its top is exactly y = 0 and a
    // box with half size 0.5 rests with its centre at 0.5. Having no body, it is static.
    NxActor* Floor(uint16_t group = 0) {
        NxShapeDesc box(NX_SHAPE_BOX);
        box.dimensions = NxVec3{50, 0.5f, 50};
        box.group = group;
        NxActorDesc desc;
        desc.globalPose.t = NxVec3{0, -0.5f, 0};
        desc.shapes.push_back(&box);
        return scene->createActor(desc);
    }
    NxActor* Box(NxVec3 at, uint16_t group = 0, float half = 0.5f) {
        NxShapeDesc box(NX_SHAPE_BOX);
        box.dimensions = NxVec3{half, half, half};
        box.group = group;
        NxBodyDesc body;
        body.mass = 1;
        body.massSpaceInertia = NxVec3{1, 1, 1};
        NxActorDesc desc;
        desc.globalPose.t = at;
        desc.body = &body;
        desc.shapes.push_back(&box);
        NxActor* actor = scene->createActor(desc);
        // Density 0 with a total mass of 1: the mass stays 1 while the inertia is worked out from
        // the shape, replacing the provisional (1, 1, 1). The null check lets a test see a refused
        // creation for itself.
        if (actor != nullptr) actor->updateMassFromShapes(0, 1);
        return actor;
    }
    // Runs whole cycles of simulate, flush and fetch, in that order, so the results and reports of
    // a step are in before the next one starts.
    void Step(int count, float dt = 0.02f) {
        for (int i = 0; i < count; ++i) {
            scene->simulate(dt);
            scene->flushStream();
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    CountingAllocator allocator;
    RecordingStream stream;
    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
};

TEST_F(KitFixture, DroppedBoxRestsOnTheFloorThenSleeps) {
    Floor();
    NxActor* box = Box(NxVec3{0, 3, 0});
    ASSERT_NE(box, nullptr);
    // Falling 2.5 takes about 0.7 s, so three seconds leave ample time to settle. The second batch
    // lets the body stay still long enough to fall asleep.
    Step(150);
    EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.03f);
    Step(150);
    EXPECT_TRUE(box->isSleeping());
    EXPECT_GT(allocator.allocations, 0) << "Bullet's memory comes through the engine's allocator";
}

TEST_F(KitFixture, ClearedGroupPairPassesThroughForSingleShapesAndCompoundChildren) {
    Floor(3);
    scene->setGroupCollisionFlag(3, 5, false);
    // Set as (3, 5) but read as (5, 3), so the answer depends on the table treating both orders
    // alike.
    EXPECT_FALSE(scene->getGroupCollisionFlag(5, 3)) << "the table is symmetric";
    NxActor* single = Box(NxVec3{-3, 2, 0}, 5);
    // A group the floor still collides with, which shows that clearing one pair did not turn the
    // floor off altogether.
    NxActor* solid = Box(NxVec3{3, 2, 0}, 0);
    // A compound: one child of group 0 held high, one of group 5 below it; only the first collides.
    NxShapeDesc a(NX_SHAPE_BOX), b(NX_SHAPE_BOX);
    // Child b stays at the actor's origin while a is raised by 2. With the actor at y = 1 they
    // start at y = 1 and y = 3, so b reaches the floor first and has to sink through it.
    a.dimensions = b.dimensions = NxVec3{0.5f, 0.5f, 0.5f};
    b.group = 5;
    a.localPose.t = NxVec3{0, 2, 0};
    NxBodyDesc body;
    body.mass = 1;
    NxActorDesc desc;
    desc.globalPose.t = NxVec3{0, 1, 0};
    desc.body = &body;
    desc.shapes = {&a, &b};
    NxActor* compound = scene->createActor(desc);
    ASSERT_NE(compound, nullptr);
    compound->updateMassFromShapes(0, 1);
    Step(100);
    // Below the slab's underside at y = -1, so the box has passed right through and is not merely
    // stuck inside.
    EXPECT_LT(single->getGlobalPosition().y, -2.0f);
    EXPECT_NEAR(solid->getGlobalPosition().y, 0.5f, 0.05f);
    // The group-0 child rests on the floor at y 0.5, so the actor frame sits 2 below it.
    EXPECT_NEAR(compound->getGlobalPosition().y, -1.5f, 0.1f);
}

TEST_F(KitFixture, MaterialCombineModesDecideBounceAndFriction) {
    NxMaterialDesc bouncy;
    bouncy.restitution = 1.0f;
    // Taking the larger value lets the box's restitution of 1 win over the floor's default
    // material.
    bouncy.restitutionCombineMode = NX_CM_MAX;
    NxMaterial* bounce = scene->createMaterial(bouncy);
    ASSERT_NE(bounce, nullptr);
    // Index 0 is already taken by the scene's default material, so the first one created gets 1.
    EXPECT_EQ(bounce->getMaterialIndex(), 1);
    Floor();
    NxActor* ball = Box(NxVec3{0, 3, 0});
    // Shapes refer to materials by index. Only this box is changed, and the dull one beside it
    // keeps the default for comparison.
    ball->getShapes()[0]->setMaterial(bounce->getMaterialIndex());
    NxActor* dull = Box(NxVec3{3, 3, 0});
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        Step(1);
        float y = ball->getGlobalPosition().y;
        if (y < 0.6f) landed = true;
        // Heights count only after the first landing. Otherwise the starting height of 3 would
        // satisfy the check below without any bounce.
        if (landed) highest = std::max(highest, y);
    }
    EXPECT_GT(highest, 2.0f) << "the maximum of the two restitutions (1) applies";
    EXPECT_LT(dull->getGlobalPosition().y, 0.6f);

    // Friction disabled on the floor: a pushed box keeps sliding; with friction it stops.
    NxMaterialDesc slippery;
    slippery.flags = NX_MF_DISABLE_FRICTION;
    NxMaterial* ice = scene->createMaterial(slippery);
    NxActor* slider = Box(NxVec3{10, 0.5f, 0});
    NxActor* sticker = Box(NxVec3{10, 0.5f, 5});
    // The material goes on the slider's own shape while the floor keeps its own, so one side of a
    // contact is enough to switch friction off.
    slider->getShapes()[0]->setMaterial(ice->getMaterialIndex());
    // Lets both boxes settle into contact first, so friction acts from the moment they are pushed.
    Step(5);
    slider->setLinearVelocity(NxVec3{2, 0, 0});
    sticker->setLinearVelocity(NxVec3{2, 0, 0});
    Step(50);
    EXPECT_GT(slider->getLinearVelocity().x, 1.5f);
    EXPECT_LT(sticker->getLinearVelocity().x, 0.5f);
}

TEST_F(KitFixture, InvalidDescriptionsGiveNull) {
    const float nan = std::nanf("");
    // Each edit spoils one field of an otherwise valid box, so a refusal can be put down to that
    // field.
    struct Case {
        const char* name;
        void (*edit)(NxShapeDesc&);
    } cases[] = {
        {"NaN position", [](NxShapeDesc& d) { d.localPose.t.x = std::nanf(""); }},
        {"negative size", [](NxShapeDesc& d) { d.dimensions.y = -1; }},
        {"group 32", [](NxShapeDesc& d) { d.group = 32; }},
        {"material 0xFFFF", [](NxShapeDesc& d) { d.materialIndex = 0xFFFF; }},
        {"negative skin width", [](NxShapeDesc& d) { d.skinWidth = -0.5f; }},
        {"infinite size", [](NxShapeDesc& d) { d.dimensions.x = INFINITY; }},
    };
    for (const Case& c : cases) {
        NxShapeDesc shape(NX_SHAPE_BOX);
        c.edit(shape);
        // The description must recognise the fault itself, and createActor must refuse it too.
        // Group 32 is the first one too high, since queries select groups by the bits of a 32-bit
        // mask.
        EXPECT_FALSE(shape.isValid()) << c.name;
        NxActorDesc desc;
        desc.shapes.push_back(&shape);
        EXPECT_EQ(scene->createActor(desc), nullptr) << c.name;
    }
    NxShapeDesc good(NX_SHAPE_BOX);
    NxBodyDesc body;
    // The shape is valid this time and the fault lies in the body, so this covers the other half
    // of the description.
    body.mass = nan;
    NxActorDesc desc;
    desc.body = &body;
    desc.shapes.push_back(&good);
    EXPECT_EQ(scene->createActor(desc), nullptr) << "a NaN mass";
    // None of the refused attempts may leave a partly built actor in the scene.
    EXPECT_EQ(scene->getNbActors(), 0u);
    EXPECT_FALSE(stream.codes.empty());
}

TEST_F(KitFixture, NonFiniteValuesNeverReachTheWorld) {
    Floor();
    NxActor* box = Box(NxVec3{0, 0.5f, 0});
    NxVec3 before = box->getGlobalPosition();
    // Taken after the setup, so the later count covers just the seven bad calls.
    size_t errors = stream.codes.size();
    const float nan = std::nanf("");
    box->setGlobalPosition(NxVec3{nan, 0, 0});
    box->setLinearVelocity(NxVec3{0, INFINITY, 0});
    box->addForce(NxVec3{nan, 0, 0});
    box->addTorque(NxVec3{0, 0, nan});
    box->setMass(nan);
    // The rotation comes first in the pose, so the NaN is in the quaternion here; the position is
    // covered by the first call.
    box->getShapes()[0]->setLocalPose(NxPose{{nan, 0, 0, 1}, {0, 0, 0}});
    // The cast is valid because the helper Box makes its shape as a box.
    static_cast<NxBoxShape*>(box->getShapes()[0])->setDimensions(NxVec3{nan, 1, 1});
    // Seven calls, seven reports: a bad value is refused aloud, once per call.
    EXPECT_EQ(stream.codes.size(), errors + 7);
    // Stepping gives a stored NaN the chance to spread into the pose before the checks look at it.
    Step(10);
    NxVec3 after = box->getGlobalPosition();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_EQ(box->getMass(), 1.0f);
}

// Keeps the order of the trigger events, whichever shapes were involved.
struct TriggerLog : NxUserTriggerReport {
    void onTrigger(NxShape&, NxShape&, NxTriggerFlag status) override { statuses.push_back(status); }
    std::vector<int> statuses;
};
struct ContactLog : NxUserContactReport {
    void onContactNotify(NxContactPair& pair, uint32_t events) override {
        // The parameter has the same name as the list, so this-> is needed to reach the member.
        this->events.push_back(events);
        // Overwritten by every event, so it describes the latest one. The test therefore reads it
        // before provoking the end of the touch.
        lastPoints = pair.points.size();
    }
    std::vector<uint32_t> events;
    size_t lastPoints = 0;
};

TEST_F(KitFixture, ReportsComeFromComparingTouchingPairsBetweenSteps) {
    TriggerLog triggers;
    ContactLog contacts;
    scene->setUserTriggerReport(&triggers);
    scene->setUserContactReport(&contacts);
    // Asks for the start and the end of a touch but not for its continuation, which is why a long
    // rest on the floor yields a single event.
    scene->setActorGroupPairFlags(1, 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH);
    NxActor* floor = Floor();
    (void)floor;
    NxShapeDesc zone(NX_SHAPE_BOX);
    zone.dimensions = NxVec3{1, 1, 1};
    zone.shapeFlags |= NX_TRIGGER_ENABLE;
    NxActorDesc zoneDesc;
    // The zone spans y from 4 to 6. The box starts above it at 8 and falls right through to the
    // floor.
    zoneDesc.globalPose.t = NxVec3{0, 5, 0};
    zoneDesc.shapes.push_back(&zone);
    ASSERT_NE(scene->createActor(zoneDesc), nullptr);
    NxActor* box = Box(NxVec3{0, 8, 0});
    // This is the actor's group, used for contact reports, and not the collision group of its
    // shape. It has to be set before the first contact.
    box->setGroup(1);
    Step(150);
    // At least an enter, a stay and a leave; the number of stays depends on how many steps the
    // passage takes.
    ASSERT_GE(triggers.statuses.size(), 3u);
    EXPECT_EQ(triggers.statuses.front(), NX_TRIGGER_STATUS_ENTER);
    EXPECT_EQ(triggers.statuses.back(), NX_TRIGGER_STATUS_LEAVE);
    ASSERT_FALSE(contacts.events.empty());
    EXPECT_EQ(contacts.events.front(), uint32_t(NX_NOTIFY_ON_START_TOUCH));
    EXPECT_EQ(contacts.events.size(), 1u) << "group 1 asks only for start and end";
    EXPECT_GT(contacts.lastPoints, 0u);
    // Lifts the box off the floor without a step. The end of the touch is noticed in the next
    // step, when the pairs are compared again.
    box->setGlobalPosition(NxVec3{0, 20, 0});
    Step(1);
    EXPECT_EQ(contacts.events.back(), uint32_t(NX_NOTIFY_ON_END_TOUCH));
}

TEST_F(KitFixture, ZeroLengthStepFindsTriggersWithoutMovingBodies) {
    TriggerLog triggers;
    scene->setUserTriggerReport(&triggers);
    NxShapeDesc zone(NX_SHAPE_SPHERE);
    zone.radius = 1;
    zone.shapeFlags |= NX_TRIGGER_ENABLE;
    NxActorDesc zoneDesc;
    zoneDesc.shapes.push_back(&zone);
    scene->createActor(zoneDesc);
    NxActor* box = Box(NxVec3{10, 0, 0});
    // A first pass with the box ten units away sets the starting point: no pair overlaps, so
    // nothing is reported.
    Step(1, 0);
    EXPECT_TRUE(triggers.statuses.empty());
    // The box is put inside the zone by hand, since a step of zero length cannot carry it there.
    box->setGlobalPosition(NxVec3{0, 0, 0});
    Step(1, 0);
    ASSERT_EQ(triggers.statuses.size(), 1u);
    EXPECT_EQ(triggers.statuses[0], NX_TRIGGER_STATUS_ENTER);
    // Exactly zero is expected although gravity is on: any integration would have pulled the box
    // down.
    EXPECT_EQ(box->getGlobalPosition().y, 0.0f) << "no integration in a zero-length step";
}

TEST_F(KitFixture, PoseWritesAreSeenByQueriesAtOnce) {
    NxShapeDesc box(NX_SHAPE_BOX);
    box.dimensions = NxVec3{0.5f, 0.5f, 0.5f};
    NxActorDesc desc;
    desc.shapes.push_back(&box);
    NxActor* wall = scene->createActor(desc);
    // Points straight down at x = 20, while the wall still stands at the origin, so the first
    // query must miss.
    NxRay ray{{20, 10, 0}, {0, -1, 0}};
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), nullptr);
    // No step follows. The next query finds the wall only if the write has already reached the
    // structure that queries search.
    wall->setGlobalPosition(NxVec3{20, 0, 0});
    ASSERT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), wall->getShapes()[0]);
    // From y = 10 down to the top face at 0.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.worldNormal.y, 1.0f, 1e-3f);
    // The wall has no body and is therefore static, so a query for dynamic shapes passes it by.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_DYNAMIC_SHAPES, hit), nullptr);
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xfffffffe), nullptr) << "group 0 masked out";
    wall->getShapes()[0]->setFlag(NX_SF_DISABLE_RAYCASTING, true);
    // The flag hides the shape from rays only. The overlap check still finds it: the sphere
    // reaches down to 0.4, below the top at 0.5, while the one at y = 2 ends at 1.5.
    EXPECT_FALSE(scene->raycastAnyShape(ray, NX_ALL_SHAPES));
    EXPECT_TRUE(scene->checkOverlapSphere(NxSphere{{20, 0.9f, 0}, 0.5f}));
    EXPECT_FALSE(scene->checkOverlapSphere(NxSphere{{20, 2, 0}, 0.5f}));
}

TEST_F(KitFixture, ParametersReadBackExactlyAndForceModesMatchTheirDefinitions) {
    EXPECT_TRUE(sdk->setParameter(NX_SKIN_WIDTH, 0.0123f));
    // Compared exactly, so the value must be kept as given and not converted to another unit and
    // back.
    EXPECT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.0123f);
    EXPECT_TRUE(sdk->setParameter(NX_BOUNCE_THRESHOLD, -1.75f));
    EXPECT_EQ(sdk->getParameter(NX_BOUNCE_THRESHOLD), -1.75f);
    EXPECT_FALSE(sdk->setParameter(NX_SKIN_WIDTH, NAN));
    // The refused NaN leaves the earlier value in place.
    EXPECT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.0123f);

    scene->setGravity(NxVec3{0, 0, 0});
    struct Case {
        NxForceMode mode;
        // Force: 4 / 2 × 0.5 = 1. Impulse: 4 / 2 = 2. Acceleration: 4 × 0.5 = 2. A velocity change
        // is applied as it stands, whatever the mass: 4.
        float expected;  // velocity after one 0.5 s step for a 2 kg body pushed by 4
    } cases[] = {{NX_FORCE, 1.0f},
                 {NX_IMPULSE, 2.0f},
                 {NX_VELOCITY_CHANGE, 4.0f},
                 {NX_SMOOTH_IMPULSE, 2.0f},
                 {NX_SMOOTH_VELOCITY_CHANGE, 4.0f},
                 {NX_ACCELERATION, 2.0f}};
    for (const Case& c : cases) {
        // The mode's number spaces the bodies out along x.
        NxActor* body = Box(NxVec3{float(c.mode) * 5, 0, 0});
        // Replaces the helper's mass of 1. With mass 1, an impulse and a velocity change would
        // give the same result and the modes could not be told apart.
        body->setMass(2);
        body->addForce(NxVec3{4, 0, 0}, c.mode);
        Step(1, 0.5f);
        EXPECT_NEAR(body->getLinearVelocity().x, c.expected, 1e-3f) << "mode " << c.mode;
        scene->releaseActor(*body);
    }
}

TEST_F(KitFixture, KinematicMovesCarryVelocityAndTriggersLeaveMassAlone) {
    NxActor* body = Box(NxVec3{0, 0, 0});
    body->raiseBodyFlag(NX_BF_KINEMATIC);
    // Sets a target for the next step, unlike setGlobalPosition, which places the actor at once.
    body->moveGlobalPosition(NxVec3{1, 0, 0});
    Step(1, 0.5f);
    EXPECT_NEAR(body->getGlobalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body->getGlobalPosition().y, 0.0f, 1e-5f) << "no gravity on a kinematic body";

    NxActor* other = Box(NxVec3{0, 10, 0});
    NxShapeDesc trigger(NX_SHAPE_BOX);
    trigger.shapeFlags |= NX_TRIGGER_ENABLE;
    // Set well off to one side, so if it were counted it would pull the centre of mass visibly
    // towards x = 5.
    trigger.localPose.t = NxVec3{5, 0, 0};
    other->createShape(trigger);
    // Must come after the trigger has been added, or the check below would prove nothing.
    other->updateMassFromShapes(0, 1);
    EXPECT_NEAR(other->getCMassLocalPosition().x, 0.0f, 1e-5f) << "a trigger shape has no mass";

    NxBodyDesc saved;
    ASSERT_TRUE(other->saveBodyToDesc(saved));
    EXPECT_EQ(saved.mass, 1.0f);
}

// A mass from density follows every change to the body's shapes, asked for again after each (the summed
// mass is kept between updates with nothing changed): one resized, the same size set again, one added,
// a trigger added, one released, another density.
TEST_F(KitFixture, MassFromDensityFollowsEveryChangeOfTheShapes) {
    // Edges of 1 give a volume of 1, so at density 1 the mass equals the volume and the table can
    // be checked by hand.
    NxShapeDesc unit(NX_SHAPE_BOX);
    unit.dimensions = NxVec3{0.5f, 0.5f, 0.5f};
    NxBodyDesc body;
    body.mass = 1;
    body.massSpaceInertia = NxVec3{1, 1, 1};
    NxActorDesc desc;
    desc.body = &body;
    desc.shapes.push_back(&unit);
    NxActor* actor = scene->createActor(desc);
    ASSERT_NE(actor, nullptr);
    auto* first = static_cast<NxBoxShape*>(actor->getShapes()[0]);
    // Filled in by the "added" step and used by "released", so those two rows must keep their
    // order.
    NxShape* second = nullptr;
    // Hides the fixture's Step function within this test; no simulation is run here.
    struct Step {
        const char* change;
        float density;
        float mass;
    };
    // Doubling the edges gives 2 × 2 × 2 = 8. The added unit box makes 9, the trigger adds
    // nothing, the release returns to 8, and density 2 doubles that to 16. The repeated rows check
    // that a kept result is still right.
    const Step steps[] = {{"none", 1, 1},
                          {"none, asked again", 1, 1},
                          {"resized", 1, 8},
                          {"same size", 1, 8},
                          {"added", 1, 9},
                          {"trigger added", 1, 9},
                          {"released", 1, 8},
                          {"another density", 2, 16},
                          {"back to the first", 1, 8}};
    for (const Step& step : steps) {
        // Made a string so that == compares the text and not the addresses of the literals.
        const std::string change = step.change;
        if (change == "resized" || change == "same size") first->setDimensions(NxVec3{1, 1, 1});
        if (change == "added") second = actor->createShape(unit);
        if (change == "trigger added") {
            NxShapeDesc trigger = unit;
            trigger.shapeFlags |= NX_TRIGGER_ENABLE;
            actor->createShape(trigger);
        }
        if (change == "released") actor->releaseShape(*second);
        // The reverse of what Box does: a density is given and the total mass is 0, so the mass
        // comes from the volumes.
        EXPECT_TRUE(actor->updateMassFromShapes(step.density, 0)) << change;
        // Read before the centre of mass is asked for, and once more after it. Both reads must
        // agree, whether the distribution is still waiting or already made.
        EXPECT_FLOAT_EQ(actor->getMass(), step.mass) << change << ", waiting";
        EXPECT_FLOAT_EQ(actor->getCMassLocalPose().t.x, 0.0f) << change;
        EXPECT_FLOAT_EQ(actor->getMass(), step.mass) << change << ", made";
    }
}

// A body's shapes joining one at a time, each followed by a mass update (as colliders joining a
// body do), end with the distribution of all of them updated at once; the mass is right between.
TEST_F(KitFixture, ShapesJoiningOneByOneGiveTheDistributionOfAllTogether) {
    // With no gravity, the push at the end is all that moves the bodies.
    scene->setGravity(NxVec3{0, 0, 0});
    const float places[] = {0, 2, 4, 6};
    std::vector<NxShapeDesc> boxes(4, NxShapeDesc(NX_SHAPE_BOX));
    for (int i = 0; i < 4; ++i) {
        // The half heights grow from 0.5 to 1.25, so the masses differ and the centre lies off the
        // middle: (0 × 0.5 + 2 × 0.75 + 4 × 1 + 6 × 1.25) / 3.5 = 3.57, where equal boxes would
        // give 3.
        boxes[i].dimensions = NxVec3{0.5f, 0.5f + 0.25f * float(i), 0.5f};
        boxes[i].localPose.t = NxVec3{places[i], 0, 0};
    }
    NxBodyDesc body;
    body.mass = 1;
    body.massSpaceInertia = NxVec3{1, 1, 1};
    NxActorDesc one;
    one.globalPose.t = NxVec3{0, 5, 0};
    one.body = &body;
    one.shapes.push_back(&boxes[0]);
    NxActor* joined = scene->createActor(one);
    ASSERT_NE(joined, nullptr);
    for (int i = 1; i < 4; ++i) {
        ASSERT_NE(joined->createShape(boxes[i]), nullptr);
        // The total stays 4 however many shapes there are; what changes is how it is spread among
        // them.
        EXPECT_TRUE(joined->updateMassFromShapes(0, 4));
        EXPECT_EQ(joined->getMass(), 4.0f) << "after shape " << i;
    }
    NxActorDesc all = one;
    // Ten units below the first body, so that the two do not touch.
    all.globalPose.t = NxVec3{0, -5, 0};
    all.shapes = {&boxes[0], &boxes[1], &boxes[2], &boxes[3]};
    NxActor* together = scene->createActor(all);
    ASSERT_NE(together, nullptr);
    ASSERT_TRUE(together->updateMassFromShapes(0, 4));

    EXPECT_EQ(joined->getMass(), together->getMass());
    NxPose a = joined->getCMassLocalPose(), b = together->getCMassLocalPose();
    EXPECT_GT(a.t.x, 3.0f) << "the taller boxes further out weigh more";
    EXPECT_NEAR(a.t.x, b.t.x, 1e-5f);
    EXPECT_NEAR(a.t.y, b.t.y, 1e-5f);
    // Compared axis by axis, so both ways of building the body must also end with the same choice
    // of principal axes.
    NxVec3 ia = joined->getMassSpaceInertiaTensor(), ib = together->getMassSpaceInertiaTensor();
    EXPECT_NEAR(ia.x, ib.x, 1e-4f);
    EXPECT_NEAR(ia.y, ib.y, 1e-4f);
    EXPECT_NEAR(ia.z, ib.z, 1e-4f);
    // The shapes lie along x at the actor's own height, so neither the centre of mass nor the
    // actor may move in y as the distribution changes.
    EXPECT_NEAR(joined->getCMassGlobalPosition().y, 5.0f, 1e-5f);
    EXPECT_NEAR(joined->getGlobalPosition().y, 5.0f, 1e-5f) << "the actor frame stays where it was";
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(joined->getShapes()[i]->getGlobalPose().t.x, places[i], 1e-5f) << "shape " << i;
    // A release after an update asked for counts the released shape in that update.
    float centre = a.t.x;
    // The order matters here: an update is asked for, then a shape is released before anything
    // reads the result. The centre must still be that of four shapes.
    joined->updateMassFromShapes(0, 4);
    joined->releaseShape(*joined->getShapes()[3]);
    EXPECT_NEAR(joined->getCMassLocalPosition().x, centre, 1e-5f);
    joined->updateMassFromShapes(0, 4);
    // Without the last box the centre is (1.5 + 4) / 2.25 = 2.44, so the second update did take
    // the release into account.
    EXPECT_LT(joined->getCMassLocalPosition().x, 3.0f);
    // Pushed at its centre, the body moves without turning.
    joined->addForce(NxVec3{0, 0, 8}, NX_VELOCITY_CHANGE);
    Step(1, 0.25f);
    EXPECT_NEAR(joined->getLinearVelocity().z, 8.0f, 1e-4f);
    // A push along z that missed the centre in x would turn the body about y.
    EXPECT_NEAR(joined->getAngularVelocity().y, 0.0f, 1e-5f);
}

// Removing children moves the compound's last child into the place freed; moving what is left far
// out of the body's old bounds, each move must reach the right child and the queries must see it.
TEST_F(KitFixture, CompoundChildrenKeepTheirPlacesThroughRemovalsAndMoves) {
    NxShapeDesc box(NX_SHAPE_BOX);
    box.dimensions = NxVec3{0.5f, 0.5f, 0.5f};
    NxBodyDesc body;
    body.mass = 1;
    body.massSpaceInertia = NxVec3{1, 1, 1};
    // Kinematic, so the step in the loop below does not let it fall and the rays keep hitting at
    // the same height.
    body.flags |= NX_BF_KINEMATIC;
    NxActorDesc desc;
    desc.body = &body;
    // Starts with a body and no shapes; all six are added one by one, with a mass update after
    // each.
    NxActor* actor = scene->createActor(desc);
    ASSERT_NE(actor, nullptr);
    for (int i = 0; i < 6; ++i) {
        box.localPose.t = NxVec3{float(i) * 2, 0, 0};
        ASSERT_NE(actor->createShape(box), nullptr);
        actor->updateMassFromShapes(0, 1);
    }
    // The shapes start at x = 0, 2, 4, 6, 8 and 10. Both releases use index 1, which takes away
    // those at 2 and 4 and leaves 0, 6, 8 and 10.
    actor->releaseShape(*actor->getShapes()[1]);
    actor->releaseShape(*actor->getShapes()[1]);  // the shape that was third
    ASSERT_EQ(actor->getNbShapes(), 4u);
    // Copies the pointers, so each shape can be matched to its new place later without asking the
    // actor for its list again.
    std::vector<NxShape*> left(actor->getShapes().begin(), actor->getShapes().end());
    for (size_t i = 0; i < left.size(); ++i) {
        NxPose pose;
        // The new places are 3 apart at z = 20, away from the old row at z = 0, so a ray cannot
        // hit a shape left behind and pass by chance.
        pose.t = NxVec3{float(i) * 3, 0, 20};
        left[i]->setLocalPose(pose);
        actor->updateMassFromShapes(0, 1);
    }
    // The first round queries straight after the moves, with no step in between; the second
    // repeats it after a step.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < left.size(); ++i) {
            NxRaycastHit hit;
            NxRay ray{{float(i) * 3, 10, 20}, {0, -1, 0}};
            EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), left[i])
                << "shape " << i << " round " << round;
            EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
        }
        // The old places must be empty as well: a child moved under the wrong index would still be
        // found there.
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(scene->raycastAnyShape(NxRay{{float(i) * 2, 10, 0}, {0, -1, 0}}, NX_ALL_SHAPES))
                << "old place " << i << " round " << round;
        Step(1);  // the step makes the bounds tight again
    }
}

TEST_F(KitFixture, WheelSuspensionHoldsABodyAboveTheGround) {
    Floor();
    NxShapeDesc chassis(NX_SHAPE_BOX);
    chassis.dimensions = NxVec3{1, 0.2f, 2};
    NxBodyDesc body;
    body.mass = 100;
    NxActorDesc desc;
    // The wheel mounts then sit at y = 0.7, which is the travel of 0.3 plus the radius of 0.4, so
    // the wheels just reach the ground at the start.
    desc.globalPose.t = NxVec3{0, 0.9f, 0};
    desc.body = &body;
    desc.shapes.push_back(&chassis);
    NxActor* car = scene->createActor(desc);
    ASSERT_NE(car, nullptr);
    // Called before the wheels are added, so the mass is spread over the chassis alone and its
    // centre stays in the middle.
    car->updateMassFromShapes(0, 100);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.5f, 1.5f}) {
            NxShapeDesc wheel(NX_SHAPE_WHEEL);
            wheel.radius = 0.4f;
            wheel.suspensionTravel = 0.3f;
            // The weight of 981 N is shared by four wheels, about 245 N on each; a stiffness of
            // 5000 takes that with roughly 0.05 of travel.
            wheel.suspension = NxSpringDesc{5000, 300, 0};
            wheel.materialIndex = 0;
            wheel.localPose.t = NxVec3{x, -0.2f, z};
            wheel.longitudalTireForceFunction = NxTireFunctionDesc{1, 20000, 2, 10000, 1};
            wheel.lateralTireForceFunction = NxTireFunctionDesc{1, 20000, 2, 10000, 1};
            ASSERT_NE(car->createShape(wheel), nullptr);
        }
    Step(200);
    float y = car->getGlobalPosition().y;
    // With no support from the wheels the chassis would come to rest at 0.2.
    EXPECT_GT(y, 0.45f) << "the chassis (bottom 0.2 below its centre) stays off the ground";
    EXPECT_LT(y, 1.0f);
    // The chassis came with the description and is shape 0, so index 1 is the first wheel added.
    EXPECT_TRUE(static_cast<NxWheelShape*>(car->getShapes()[1])->hasContact());
}

TEST_F(KitFixture, CapsuleSweepFindsTheNearestShapeOfTheChosenKinds) {
    Floor();
    NxActor* body = Box(NxVec3{4, 0.5f, 0});
    ASSERT_NE(body, nullptr);
    // Both end points are the same, so the capsule is in effect a sphere. At y = 0.5 with radius
    // 0.25 it clears the floor by 0.25 all the way.
    NxCapsule capsule{NxVec3{0, 0.5f, 0}, NxVec3{0, 0.5f, 0}, 0.25f};
    NxSweepQueryHit hit;
    // Along +x the body is 3.25 away (its face at 3.5, minus the radius).
    ASSERT_EQ(scene->linearCapsuleSweep(capsule, NxVec3{10, 0, 0}, NX_SF_DYNAMICS, nullptr, 1, &hit, nullptr), 1u);
    EXPECT_EQ(hit.hitShape, body->getShapes()[0]);
    // The hit gives a fraction of the motion, so it is multiplied by the length of 10: about 0.325
    // becomes 3.25.
    EXPECT_NEAR(hit.t * 10, 3.25f, 0.02f);
    // The normal points back against the sweep, out of the face that was hit.
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // Statics only: the body is not seen (the sweep starts clear of the floor).
    EXPECT_EQ(scene->linearCapsuleSweep(capsule, NxVec3{10, 0, 0}, NX_SF_STATICS, nullptr, 1, &hit, nullptr), 0u);
    // Groups filter; non-finite motion and no room for a hit answer nothing.
    EXPECT_EQ(scene->linearCapsuleSweep(capsule, NxVec3{10, 0, 0}, NX_SF_DYNAMICS, nullptr, 1, &hit, nullptr, 2u), 0u);
    // The result is a number of hits, so a motion with a NaN in it simply gives 0.
    EXPECT_EQ(scene->linearCapsuleSweep(capsule, NxVec3{NAN, 0, 0}, NX_SF_DYNAMICS, nullptr, 1, &hit, nullptr), 0u);
    EXPECT_EQ(scene->linearCapsuleSweep(capsule, NxVec3{10, 0, 0}, NX_SF_DYNAMICS, nullptr, 0, &hit, nullptr), 0u);
}

TEST_F(KitFixture, BoundsOnlyOverlapListsCandidatesTheExactTestRefuses) {
    // A box turned 45 degrees: the sphere sits in its bounds' corner, clear of its faces.
    NxShapeDesc box(NX_SHAPE_BOX);
    box.dimensions = NxVec3{1, 1, 1};
    NxActorDesc desc;
    // A turn about y by 45 degrees: the sine and cosine of 22.5 degrees are 0.3827 and 0.9239.
    desc.globalPose.q = NxQuat{0, 0.38268343f, 0, 0.92387953f};
    desc.shapes.push_back(&box);
    NxActor* turned = scene->createActor(desc);
    ASSERT_NE(turned, nullptr);
    // The turned box's bounds reach 1.414 along x and z, so a centre at 1.3 lies within them.
    // Along the diagonal it is 1.3 × 1.414 = 1.84 from the middle, while the face there is at 1,
    // leaving 0.84 of clearance for a radius of 0.1.
    NxSphere sphere{NxVec3{1.3f, 0, 1.3f}, 0.1f};
    NxShape* found[4] = {};
    // The final false asks for the test against bounds alone; the call further down leaves it out
    // and gets the exact test.
    EXPECT_EQ(scene->overlapSphereShapes(sphere, NX_ALL_SHAPES, 4, found, nullptr, 0xffffffffu, false), 1u);
    EXPECT_EQ(found[0], turned->getShapes()[0]);
    EXPECT_FALSE(found[0]->checkOverlapSphere(sphere));
    EXPECT_EQ(scene->overlapSphereShapes(sphere, NX_ALL_SHAPES, 4, found, nullptr), 0u);
}

TEST_F(KitFixture, SphereOverlapOfPrimitivesCountsTouchingAndFollowsThePose) {
    NxShapeDesc sphere(NX_SHAPE_SPHERE), capsule(NX_SHAPE_CAPSULE);
    sphere.radius = 1;
    capsule.radius = 0.5f;
    // The height is measured between the cap centres, so the whole capsule is 2 + 2 × 0.5 = 3
    // long.
    capsule.height = 2;  // cap centres at y = -1 and 1 before the actor's turn
    NxActorDesc a, b;
    a.globalPose.t = NxVec3{0, 0, 0};
    a.shapes.push_back(&sphere);
    b.globalPose.t = NxVec3{10, 0, 0};
    b.globalPose.q = NxQuat{0, 0, 0.70710677f, 0.70710677f};  // lying along x
    b.shapes.push_back(&capsule);
    NxShape* s = scene->createActor(a)->getShapes()[0];
    NxShape* c = scene->createActor(b)->getShapes()[0];
    struct Case {
        NxShape* shape;
        NxVec3 centre;
        float radius;
        bool overlaps;
    };
    // The sphere's limit is 1 + 0.5 = 1.5, and touching counts. Lying along x, the capsule has cap
    // centres at 9 and 11, so its limit is 12 at the end and 1 beside the middle; the cases sit
    // 0.1 to either side.
    const Case cases[] = {
        {s, {1.5f, 0, 0}, 0.5f, true},  // touching
        {s, {1.6f, 0, 0}, 0.5f, false},
        {c, {11.9f, 0, 0}, 0.5f, true},  // past the cap centre at x = 11, within both radii
        {c, {12.1f, 0, 0}, 0.5f, false},
        {c, {10, 0.9f, 0}, 0.5f, true},  // beside the middle
        {c, {10, 1.1f, 0}, 0.5f, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.shape->checkOverlapSphere(NxSphere{k.centre, k.radius}), k.overlaps)
            << k.centre.x << "," << k.centre.y;
}

// A growable byte stream for the cooking tests; reads stop at the written end.
// A 10 x 10 floor of two triangles at y = 0, facing up.
const float kKitFloorPoints[] = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
// With this order (p2 - p0) × (p1 - p0) points along +y, which makes the upper side the front.
const uint16_t kKitFloorTriangles[] = {0, 2, 1, 0, 3, 2};

// The points and indices are constants at namespace scope, so the pointers in the returned
// description stay valid.
NxTriangleMeshDesc KitFloorDesc() {
    NxTriangleMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    // Three 16-bit indices of 2 bytes each. The flag below has to agree with this, or the indices
    // would be read at the wrong width.
    desc.triangleStrideBytes = 6;
    desc.points = kKitFloorPoints;
    desc.triangles = kKitFloorTriangles;
    desc.flags = NX_MF_16_BIT_INDICES;
    return desc;
}

TEST_F(KitFixture, CookedTriangleMeshIsReadBackAndHitWithItsTriangleAndPlace) {
    // Hides the fixture's error stream of the same name, which is why that one is reached through
    // this-> further down.
    KitMemoryBytes stream;
    ASSERT_TRUE(NxCookTriangleMesh(KitFloorDesc(), stream));
    NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNbVertices(), 4u);
    EXPECT_EQ(mesh->getNbTriangles(), 2u);
    NxShapeDesc shape(NX_SHAPE_MESH);
    shape.meshData = mesh;
    NxActorDesc desc;
    desc.shapes.push_back(&shape);
    NxActor* floor = scene->createActor(desc);
    ASSERT_NE(floor, nullptr);
    // One use for the one shape that refers to the mesh. As long as it lasts, the release further
    // down is refused.
    EXPECT_EQ(mesh->getReferenceCount(), 1u);
    NxRaycastHit hit;
    ASSERT_NE(scene->raycastClosestShape(NxRay{{4, 5, 1}, {0, -1, 0}}, NX_ALL_SHAPES, hit), nullptr);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_EQ(hit.faceID, 0u);  // (4, 1) lies in the triangle 0, 2, 1
    EXPECT_NEAR(hit.worldImpact.x, 4.0f, 1e-4f);
    // point = (1 - u - v) p0 + u p2 + v p1 = (-5, -5) + u (10, 10) + v (10, 0)
    EXPECT_NEAR(hit.u, 0.6f, 1e-4f);
    // From z, -5 + 10u = 1 gives u = 0.6; then from x, -5 + 6 + 10v = 4 gives v = 0.3.
    EXPECT_NEAR(hit.v, 0.3f, 1e-4f);
    // A box dropped on it comes to rest on the surface.
    NxActor* box = Box(NxVec3{0, 2, 0});
    Step(150);
    EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.05f);
    // Released only once no shape uses it.
    sdk->releaseTriangleMesh(*mesh);
    // The mesh is still there and the refusal was reported. Once the actor is gone, the same call
    // succeeds.
    EXPECT_EQ(sdk->getNbTriangleMeshes(), 1u);
    EXPECT_FALSE(this->stream.codes.empty());
    scene->releaseActor(*floor);
    sdk->releaseTriangleMesh(*mesh);
    EXPECT_EQ(sdk->getNbTriangleMeshes(), 0u);
}

TEST_F(KitFixture, FlippedCookTurnsTheWindingAndOutOfRangeIndicesRefuseToCook) {
    NxTriangleMeshDesc desc = KitFloorDesc();
    desc.flags |= NX_MF_FLIPNORMALS;
    KitMemoryBytes stream;
    ASSERT_TRUE(NxCookTriangleMesh(desc, stream));
    NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    // Each triangle has its second and third index exchanged: 0, 2, 1 becomes 0, 1, 2. The result
    // is read as 32-bit indices although 16-bit ones were cooked.
    EXPECT_EQ(std::vector<uint32_t>(mesh->getTriangles(), mesh->getTriangles() + 6),
              (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    sdk->releaseTriangleMesh(*mesh);
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range.
    const uint16_t bad[] = {0, 1, 4};
    desc.numTriangles = 1;
    desc.triangles = bad;
    KitMemoryBytes refused;
    EXPECT_FALSE(NxCookTriangleMesh(desc, refused));
    const float nan[] = {0, 0, 0, NAN, 0, 0, 0, 0, 1, 1, 1, 1};
    // Starts again from the valid floor, so the NaN among the points is the only reason left to
    // refuse.
    desc = KitFloorDesc();
    desc.points = nan;
    EXPECT_FALSE(NxCookTriangleMesh(desc, refused));
}

TEST_F(KitFixture, ConvexCookKeepsTheHullOfItsPoints) {
    // A unit cube's corners, each given three times (as a mesh with split normals has them), plus its
    // centre, which the hull drops.
    std::vector<float> points;
    for (int copy = 0; copy < 3; ++copy)
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i choose the side in x, y and z: i = 5 gives (0.5, -0.5, 0.5).
            points.push_back(float(i & 1) - 0.5f);
            points.push_back(float((i >> 1) & 1) - 0.5f);
            points.push_back(float((i >> 2) & 1) - 0.5f);
        }
    points.insert(points.end(), {0, 0, 0});
    NxConvexMeshDesc desc;
    // 3 × 8 corners plus the centre make 25 points, from which 8 hull vertices must remain.
    desc.numVertices = uint32_t(points.size() / 3);
    desc.points = points.data();
    desc.flags = NX_CF_COMPUTE_CONVEX;
    KitMemoryBytes stream;
    ASSERT_TRUE(NxCookConvexMesh(desc, stream));
    NxConvexMesh* hull = sdk->createConvexMesh(stream);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getNbVertices(), 8u);
    EXPECT_NEAR(hull->getVolume(), 1.0f, 1e-4f);
    // Density 1 gives the hull's volume as mass.
    NxShapeDesc shape(NX_SHAPE_CONVEX);
    shape.meshData = hull;
    NxBodyDesc body;
    NxActorDesc actor;
    actor.body = &body;
    // The body gives no mass of its own, so the mass has to come from the density and the hull's
    // volume of 1.
    actor.density = 1;
    actor.globalPose.t = NxVec3{0, 3, 0};
    actor.shapes.push_back(&shape);
    Floor();
    NxActor* dropped = scene->createActor(actor);
    ASSERT_NE(dropped, nullptr);
    EXPECT_NEAR(dropped->getMass(), 1.0f, 1e-3f);
    Step(150);
    EXPECT_NEAR(dropped->getGlobalPosition().y, 0.5f, 0.05f);
    // The actor goes first, so that no shape refers to the hull when it is released.
    scene->releaseActor(*dropped);
    sdk->releaseConvexMesh(*hull);
    // A flat point set has no hull.
    const float flat[] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1};
    // All four points have y = 0, so they span no volume. The compute flag is still set from the
    // first cook.
    desc.numVertices = 4;
    desc.points = flat;
    KitMemoryBytes none;
    EXPECT_FALSE(NxCookConvexMesh(desc, none));
}

TEST_F(KitFixture, DamagedCookedStreamsGiveNoMesh) {
    KitMemoryBytes good;
    ASSERT_TRUE(NxCookTriangleMesh(KitFloorDesc(), good));
    struct Case {
        const char* name;
        size_t offset;  // byte to change, or the size to cut to
        uint32_t value;
        bool cut;
    };
    // The offsets follow the cooked layout: a header of 24 bytes, then four vertices of 12 bytes
    // (48 in all), then the 16-bit indices. So 24 is the first coordinate and 24 + 48 the first
    // index.
    const Case cases[] = {
        {"empty", 0, 0, true},
        {"header only", 24, 0, true},
        {"last index missing", good.bytes.size() - 1, 0, true},
        {"bad magic", 0, 0x12345678u, false},
        {"other version", 4, 2, false},
        {"convex kind", 8, 2, false},
        {"huge vertex count", 12, 0xFFFFFFFFu, false},
        {"more vertices than bytes", 12, 1000000, false},
        {"huge triangle count", 16, 0x7FFFFFFFu, false},
        {"odd index size", 20, 3, false},
        {"index past the vertices", 24 + 48, 9, false},
        {"NaN position", 24, 0x7FC00000u, false},
    };
    for (const Case& c : cases) {
        KitMemoryBytes damaged;
        // Every case damages a new copy of the good stream, so the faults do not add up.
        damaged.bytes = good.bytes;
        if (c.cut) {
            damaged.bytes.resize(c.offset);
        } else if (c.offset == 24 + 48) {
            // An index has two bytes. Writing four here would also overwrite the one after it.
            uint16_t index = uint16_t(c.value);
            std::memcpy(damaged.bytes.data() + c.offset, &index, 2);
        } else {
            std::memcpy(damaged.bytes.data() + c.offset, &c.value, 4);
        }
        EXPECT_EQ(sdk->createTriangleMesh(damaged), nullptr) << c.name;
        // Rewinds the stream, because the first attempt may already have read part of it.
        damaged.at = 0;
        // The convex loader gets the same bytes and must refuse them as well, including those
        // marked as convex but holding a triangle mesh.
        EXPECT_EQ(sdk->createConvexMesh(damaged), nullptr) << c.name;
    }
    EXPECT_EQ(sdk->getNbTriangleMeshes(), 0u);
}

// Lists the shapes a controller ran into, in order. Meetings between two controllers are answered
// but not recorded.
struct KitHitRecorder : NxUserControllerHitReport {
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override {
        shapes.push_back(hit.shape);
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
    std::vector<NxShape*> shapes;
};

// Adds a controller manager and a hit recorder to the basic fixture. Controllers made here belong
// to its scene and report to its recorder.
class KitControllerFixture : public KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        manager = NxCreateControllerManager(&allocator);
    }
    void TearDown() override {
        // Before the base class releases the SDK, since the controllers work with a scene that
        // belongs to it.
        NxReleaseControllerManager(manager);
        KitFixture::TearDown();
    }
    NxController* Make(double x, double y, double z, float slopeLimitCos = 0.707f) {
        NxCapsuleControllerDesc desc;
        desc.position = NxExtendedVec3{x, y, z};
        desc.radius = 0.3f;
        // 1.4 between the cap centres plus 2 × 0.3 for the caps. The centre thus stands 1.0 above
        // the feet, and the skin adds 0.08 when it is on the ground.
        desc.height = 1.4f;  // 2 m tall with the caps
        desc.stepOffset = 0.3f;
        desc.skinWidth = 0.08f;
        // Given as a cosine: 0.707 is about 45 degrees, and a steeper slope has a smaller cosine.
        desc.slopeLimit = slopeLimitCos;
        desc.callback = &hits;
        return manager->createController(scene, desc);
    }
    // Makes an obstacle without a body, so it stays where it is put. The sizes are half extents,
    // and the default rotation is none.
    NxActor* StaticBox(NxVec3 centre, NxVec3 half, NxQuat rotation = NxQuat{0, 0, 0, 1}) {
        NxShapeDesc box(NX_SHAPE_BOX);
        box.dimensions = half;
        NxActorDesc desc;
        desc.globalPose.t = centre;
        desc.globalPose.q = rotation;
        desc.shapes.push_back(&box);
        return scene->createActor(desc);
    }
    NxControllerManager* manager = nullptr;
    KitHitRecorder hits;
};

TEST_F(KitControllerFixture, FallsOntoTheFloorAndStandsOnItsSkin) {
    NxActor* floor = Floor();
    NxController* controller = Make(0, 3, 0);
    ASSERT_NE(controller, nullptr);
    uint32_t flags = 0;
    // The mask lets every group through and the minimum distance is 0. The flags come back through
    // the last argument.
    controller->move(NxVec3{0, -5, 0}, 0xffffffffu, 0, flags);
    EXPECT_EQ(flags, uint32_t(NXCC_COLLISION_DOWN));
    EXPECT_NEAR(controller->getPosition().y, 1.0 + 0.08, 0.02);
    ASSERT_FALSE(hits.shapes.empty());
    EXPECT_EQ(hits.shapes.back(), floor->getShapes()[0]);
    // Its own actor is what queries see.
    NxRaycastHit hit;
    ASSERT_NE(scene->raycastClosestShape(NxRay{{0, 10, 0}, {0, -1, 0}}, NX_ALL_SHAPES, hit), nullptr);
    // The ray comes from above and meets the controller's capsule before the floor, so the shape
    // it finds belongs to the controller's own actor.
    EXPECT_EQ(&hit.shape->getActor(), controller->getActor());
    // The floor's group left out of the mask: it falls through.
    controller->move(NxVec3{0, -5, 0}, 0xfffffffeu, 0, flags);
    EXPECT_EQ(flags, 0u);
    // From 1.08 the full 5 down leads to -3.92, so the floor took nothing off the motion.
    EXPECT_LT(controller->getPosition().y, -3.0);
}

TEST_F(KitControllerFixture, ClimbsAStepBelowItsOffsetAndStopsAtAWallAbove) {
    Floor();
    StaticBox(NxVec3{2, 0.1f, 0}, NxVec3{0.5f, 0.1f, 2});  // 0.2 high: climbed
    StaticBox(NxVec3{6, 0.5f, 0}, NxVec3{0.5f, 0.5f, 2});  // 1.0 high: a wall
    NxController* controller = Make(0, 1.1, 0);
    uint32_t flags = 0;
    // 30 moves of 0.1 make 3.0, enough to pass the far edge of the step at 2.5. The downward part
    // of each move keeps the capsule on the ground.
    for (int i = 0; i < 30; ++i) controller->move(NxVec3{0.1f, -0.2f, 0}, 0xffffffffu, 0, flags);
    EXPECT_GT(controller->getPosition().x, 2.5);  // over the step
    // A further 4.0 would lead to x = 7, well into the second box, whose near face is at 5.5.
    for (int i = 0; i < 40; ++i) controller->move(NxVec3{0.1f, -0.2f, 0}, 0xffffffffu, 0, flags);
    EXPECT_NEAR(controller->getPosition().x, 5.5 - 0.3 - 0.08, 0.03);  // stopped by the wall
    // The flags are those of the last move, which both runs into the wall and presses on the
    // floor.
    EXPECT_NE(flags & NXCC_COLLISION_SIDES, 0u);
    EXPECT_NE(flags & NXCC_COLLISION_DOWN, 0u);
}

TEST_F(KitControllerFixture, SteepSlopesAreWallsAndGentleOnesAreWalkedUp) {
    Floor();
    // Ramps rising along +x: 20 degrees and 60 degrees (turned about z).
    const float gentle = 20.0f * 3.14159265f / 180.0f, steep = 60.0f * 3.14159265f / 180.0f;
    // A quaternion takes half the angle. The cosine of 20 degrees is 0.94, above the limit of
    // 0.707, so this ramp can be walked; at 60 degrees it is 0.5, so the next one acts as a wall.
    StaticBox(NxVec3{4, 0, 0}, NxVec3{3, 0.05f, 2}, NxQuat{0, 0, std::sin(gentle / 2), std::cos(gentle / 2)});
    StaticBox(NxVec3{4, 0, 10}, NxVec3{3, 0.05f, 2}, NxQuat{0, 0, std::sin(steep / 2), std::cos(steep / 2)});
    NxController* walker = Make(0, 1.2, 0);
    // Its own lane at z = 10, so the two ramps and controllers do not get in each other's way.
    NxController* blocked = Make(0, 1.2, 10);
    uint32_t flags = 0;
    for (int i = 0; i < 60; ++i) {
        walker->move(NxVec3{0.1f, -0.3f, 0}, 0xffffffffu, 0, flags);
        blocked->move(NxVec3{0.1f, -0.3f, 0}, 0xffffffffu, 0, flags);
    }
    EXPECT_GT(walker->getPosition().y, 1.5);    // walked up the gentle ramp
    // Standing on the floor puts the centre at 1.08, so 1.35 leaves room for a slight lift at the
    // foot of the ramp but not for a climb.
    EXPECT_LT(blocked->getPosition().y, 1.35);  // never climbs the steep one
    EXPECT_LT(blocked->getPosition().x, 4.0);
}

TEST_F(KitFixture, HeightFieldPutsSampleZeroAtItsOriginAndHoldsBodies) {
    // 5 x 5 samples, 2 apart, rising along the rows: height = row x 0.5.
    std::vector<uint32_t> samples;
    // Samples are stored row by row. The height is in the low bits, and bit 23 sets how the cell
    // is split, as the next test shows.
    for (uint32_t row = 0; row < 5; ++row)
        for (uint32_t column = 0; column < 5; ++column) samples.push_back((row * 100u) | (1u << 23));
    NxHeightFieldDesc desc;
    desc.nbRows = 5;
    desc.nbColumns = 5;
    desc.samples = samples.data();
    NxHeightField* field = sdk->createHeightField(desc);
    ASSERT_NE(field, nullptr);
    // The raw sample for row 3, without the scale and without the flag bit.
    EXPECT_EQ(field->getHeight(3, 1), 300);
    NxShapeDesc shape(NX_SHAPE_HEIGHTFIELD);
    shape.heightField = field;
    // One row adds 100 × 0.005 = 0.5 in height over a distance of 2 along x.
    shape.heightScale = 0.005f;
    shape.rowScale = 2;
    shape.columnScale = 2;
    NxActorDesc actor;
    // The field starts at the actor's position and extends towards +x with the rows and +z with
    // the columns. It is not centred, so the ray at x = 9 must miss.
    actor.globalPose.t = NxVec3{10, 0, 0};
    actor.shapes.push_back(&shape);
    NxActor* terrain = scene->createActor(actor);
    ASSERT_NE(terrain, nullptr);
    NxRaycastHit hit;
    // At x = 10 + 3 (row 1.5), z = 4: height 0.75.
    ASSERT_NE(scene->raycastClosestShape(NxRay{{13, 10, 4}, {0, -1, 0}}, NX_ALL_SHAPES, hit), nullptr);
    EXPECT_EQ(hit.shape, terrain->getShapes()[0]);
    EXPECT_NEAR(hit.worldImpact.y, 0.75f, 1e-3f);
    EXPECT_EQ(scene->raycastClosestShape(NxRay{{9, 10, 4}, {0, -1, 0}}, NX_ALL_SHAPES, hit), nullptr);
    // Contacts see the same surface: a sphere touching it at row 1.5 overlaps, one above it not.
    EXPECT_TRUE(terrain->getShapes()[0]->checkOverlapSphere(NxSphere{{13, 0.95f, 4}, 0.25f}));
    // The surface here is at 0.75 and rises gently. The first sphere's centre is about 0.19 from
    // it, within the radius of 0.25; this one's is about 0.53 away.
    EXPECT_FALSE(terrain->getShapes()[0]->checkOverlapSphere(NxSphere{{13, 1.3f, 4}, 0.25f}));
    // In use: release refused, size kept; a body cannot carry a field.
    sdk->releaseHeightField(*field);
    EXPECT_EQ(sdk->getNbHeightFields(), 1u);
    desc.nbRows = 4;
    // The size may not change while a shape uses the field, so a description with four rows is
    // turned down.
    EXPECT_FALSE(field->loadFromDesc(desc));
    NxBodyDesc body;
    body.mass = 1;
    NxActorDesc moving;
    moving.body = &body;
    moving.shapes.push_back(&shape);
    NxActor* refused = scene->createActor(moving);
    // Unlike an invalid description, this one does yield an actor; just the height field shape is
    // left out.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->getNbShapes(), 0u);
    scene->releaseActor(*refused);
    // The shape's hold on the field ends with its actor, and only then does releasing the field
    // succeed.
    scene->releaseActor(*terrain);
    sdk->releaseHeightField(*field);
    EXPECT_EQ(sdk->getNbHeightFields(), 0u);
    NxHeightFieldDesc tiny;
    // A single row encloses no cells, so there is no surface to build.
    tiny.nbRows = 1;
    tiny.nbColumns = 5;
    tiny.samples = samples.data();
    EXPECT_EQ(sdk->createHeightField(tiny), nullptr);
}

TEST_F(KitFixture, HeightFieldCellsSplitAlongTheDiagonalTheTessellationFlagNames) {
    // 2 x 2 samples, only (row 1, column 0) raised to 1: the split decides which triangle holds the point at
    // row 0.75, column 0.5.
    struct Case {
        uint32_t flag;
        float height;  // at x = 0.75, z = 0.5
    } cases[] = {
        {1u << 23, 0.25f},  // diagonal (0, 0)-(1, 1): triangle (0,0) (1,0) (1,1): 0.75 - 0.5
        {0, 0.5f},          // diagonal (0, 1)-(1, 0): triangle (1,0) (0,1) (1,1): 1 - 0.5
    };
    // Both splits agree at the four samples and differ inside the cell. Blending all four corners
    // would give 0.375, which matches neither case, so the point tells the triangles apart.
    for (const Case& c : cases) {
        const uint32_t samples[4] = {c.flag, c.flag, 1000u | c.flag, c.flag};  // row-major: (0,0) (0,1) (1,0) (1,1)
        NxHeightFieldDesc desc;
        desc.nbRows = 2;
        desc.nbColumns = 2;
        desc.samples = samples;
        NxHeightField* field = sdk->createHeightField(desc);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->splitsFromFirstSample(), c.flag != 0);
        NxShapeDesc shape(NX_SHAPE_HEIGHTFIELD);
        shape.heightField = field;
        // The raised sample of 1000 becomes a height of exactly 1.
        shape.heightScale = 0.001f;
        NxActorDesc actor;
        actor.shapes.push_back(&shape);
        NxActor* terrain = scene->createActor(actor);
        ASSERT_NE(terrain, nullptr);
        NxRaycastHit hit;
        ASSERT_NE(scene->raycastClosestShape(NxRay{{0.75f, 10, 0.5f}, {0, -1, 0}}, NX_ALL_SHAPES, hit), nullptr);
        EXPECT_NEAR(hit.worldImpact.y, c.height, 1e-4f) << "flag " << c.flag;
        // The actor goes before its field, so the release is not refused and the second case
        // starts with an empty scene.
        scene->releaseActor(*terrain);
        sdk->releaseHeightField(*field);
    }
}

}  // namespace
