// 1,000 boxes each held to the world by a locked six-axis joint with a finite break force, stepped
// 50 times: through the physics kit (frames refreshed before each step, break test after it) and
// through a bare Bullet world with the same constraints and joint feedback, stepped directly.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <vector>

#include "platform/physics/PhysicsKit.h"
#include "testsupport/PhysicsKitDoubles.h"

namespace {

constexpr int kJointBenchBoxes = 1000;
constexpr int kJointBenchSteps = 50;
constexpr float kJointBenchStep = 0.02f;

// Rows of 40, 2 apart: i = 41 gives (2, 10, 2). Boxes with half extents of 0.5 start with a gap of
// 1, so neighbours do not touch.
btVector3 JointBenchPosition(int i) { return btVector3(float(i % 40) * 2.0f, 10.0f, float(i / 40) * 2.0f); }

// The kit routes Bullet's allocations through its allocator while its SDK lives, so one SDK serves the
// whole program: both sides allocate the same way.
NxPhysicsSDK* JointBenchSDK() {
    static KitAlignedAllocator allocator;
    static KitSilentOutput stream;
    static NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &stream, NxPhysicsSDKDesc());
    return sdk;
}

void BM_KitLockedJoints(benchmark::State& state) {
    NxPhysicsSDK* sdk = JointBenchSDK();
    for (auto _ : state) {
        // The scene is built anew for each iteration with the clock stopped, so only the 50 steps
        // count.
        state.PauseTiming();
        NxScene* scene = sdk->createScene(NxSceneDesc());
        scene->setGravity(NxVec3{0, -9.81f, 0});
        scene->setTiming(kJointBenchStep, 8, NX_TIMESTEP_FIXED);
        for (int i = 0; i < kJointBenchBoxes; ++i) {
            NxShapeDesc box(NX_SHAPE_BOX);
            box.dimensions = NxVec3{0.5f, 0.5f, 0.5f};
            NxBodyDesc body;
            body.mass = 1;
            // About 1/6, the inertia of a solid cube of mass 1 and side 1. The Bullet side is
            // given the same numbers.
            body.massSpaceInertia = NxVec3{0.17f, 0.17f, 0.17f};
            NxActorDesc desc;
            const btVector3 at = JointBenchPosition(i);
            desc.globalPose.t = NxVec3{at.x(), at.y(), at.z()};
            desc.body = &body;
            desc.shapes.push_back(&box);
            NxActor* actor = scene->createActor(desc);
            NxD6JointDesc joint;
            joint.actor[0] = actor;
            // No second actor is set, so this anchor is a point in the world. It is the box's own
            // starting place, so the joint begins without an error to correct.
            joint.localAnchor[1] = desc.globalPose.t;
            joint.xMotion = joint.yMotion = joint.zMotion = NX_D6JOINT_MOTION_LOCKED;
            joint.swing1Motion = joint.swing2Motion = joint.twistMotion = NX_D6JOINT_MOTION_LOCKED;
            // Finite limits far above the 9.81 needed to hold a mass of 1 against gravity, so the
            // joints are tested for breaking but should hold.
            joint.maxForce = 1000;
            joint.maxTorque = 1000;
            scene->createJoint(joint);
        }
        state.ResumeTiming();
        for (int step = 0; step < kJointBenchSteps; ++step) {
            scene->simulate(kJointBenchStep);
            // The second argument makes the call wait for the step to finish, so the next simulate
            // starts from completed results.
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
        state.PauseTiming();
        sdk->releaseScene(*scene);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KitLockedJoints)->Unit(benchmark::kMillisecond);

void BM_BulletLockedJoints(benchmark::State& state) {
    // Called only for its effect: Bullet's allocations go through the kit's allocator even when
    // this benchmark runs alone.
    JointBenchSDK();
    for (auto _ : state) {
        state.PauseTiming();
        auto* configuration = new btDefaultCollisionConfiguration();
        auto* dispatcher = new btCollisionDispatcher(configuration);
        auto* broadphase = new btDbvtBroadphase();
        auto* solver = new btSequentialImpulseConstraintSolver();
        auto* world = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration);
        world->setGravity(btVector3(0, -9.81f, 0));
        btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
        // Mass 0 makes a static body. It serves only as the second end of each joint and is not
        // added to the world; it must outlive the joints, which hold a reference to it.
        btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr));
        std::vector<btCompoundShape*> compounds;
        std::vector<btRigidBody*> bodies;
        std::vector<btGeneric6DofSpring2Constraint*> joints;
        // Sized before the loop because each joint keeps a pointer to its element; growing the
        // vector would leave those pointers dangling.
        std::vector<btJointFeedback> feedback(kJointBenchBoxes);
        for (int i = 0; i < kJointBenchBoxes; ++i) {
            auto* compound = new btCompoundShape();
            // All compounds share the one box shape on the stack, so deleting a compound must not
            // delete its child.
            compound->addChildShape(btTransform::getIdentity(), &shape);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound, btVector3(0.17f, 0.17f, 0.17f));
            info.m_startWorldTransform.setOrigin(JointBenchPosition(i));
            auto* body = new btRigidBody(info);
            world->addRigidBody(body);
            // The box's end of the joint is its centre and the ground's end is the box's starting
            // place, so both frames coincide at the start.
            btTransform inWorld(btQuaternion::getIdentity(), JointBenchPosition(i));
            auto* joint =
                new btGeneric6DofSpring2Constraint(*body, ground, btTransform::getIdentity(), inWorld, RO_XYZ);
            // Equal lower and upper limits lock an axis, so these four calls lock all six.
            joint->setLinearLowerLimit(btVector3(0, 0, 0));
            joint->setLinearUpperLimit(btVector3(0, 0, 0));
            joint->setAngularLowerLimit(btVector3(0, 0, 0));
            joint->setAngularUpperLimit(btVector3(0, 0, 0));
            joint->setJointFeedback(&feedback[size_t(i)]);
            joint->enableFeedback(true);
            // The second argument turns off collisions between the two bodies the joint links.
            world->addConstraint(joint, true);
            compounds.push_back(compound);
            bodies.push_back(body);
            joints.push_back(joint);
        }
        state.ResumeTiming();
        // The time passed equals the fixed step, so each call does one substep; the 8 is only an
        // upper bound.
        for (int step = 0; step < kJointBenchSteps; ++step) world->stepSimulation(kJointBenchStep, 8, kJointBenchStep);
        state.PauseTiming();
        // Bullet does not own these objects, so they go in order of use: joints before bodies,
        // bodies before their shapes, and the world before the parts it was built from.
        for (auto* joint : joints) {
            world->removeConstraint(joint);
            delete joint;
        }
        for (auto* body : bodies) {
            world->removeRigidBody(body);
            delete body;
        }
        for (auto* compound : compounds) delete compound;
        delete world;
        delete solver;
        delete broadphase;
        delete dispatcher;
        delete configuration;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulletLockedJoints)->Unit(benchmark::kMillisecond);

}  // namespace
