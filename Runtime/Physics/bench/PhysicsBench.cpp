// 1,000 boxes falling onto a floor for 150 fixed steps (3 s): through the physics manager (kit
// step, reports, depth-ordered write-back into the transforms) and through a bare Bullet world with
// the same bodies (one box in a compound each, as the kit builds them), stepped directly. And 1,000
// colliders joining one body, against the same colliders each on its own.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Time/TimeManager.h"
#include "testsupport/EngineSetup.h"

namespace {

constexpr int kBenchBoxes = 1000;
constexpr int kBenchSteps = 150;
constexpr float kBenchStep = 0.02f;

btVector3 BenchBoxPosition(int i) {
    // Ten layers of 10 by 10 boxes: i = 257 gives x = 7, z = 5, y = 2 and the place (3.5, 4, 0.5).
    // The spacing of 1.5 leaves gaps of 0.5 between boxes of side 1, and the lowest layer starts
    // 0.5 above the floor.
    int x = i % 10, z = (i / 10) % 10, y = i / 100;
    return btVector3(float(x) * 1.5f - 7.0f, 1.0f + float(y) * 1.5f, float(z) * 1.5f - 7.0f);
}

void RegisterPhysicsBenchClasses() {
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterPhysicsClasses();
}

// Builds the engine's side of the comparison: the two managers, a floor and the given number of
// boxes. A count of 0 leaves the floor alone, for the collider benchmarks.
struct BenchManagerWorld {
    explicit BenchManagerWorld(int boxes = kBenchBoxes) {
        // The engine is started once for the whole program; later worlds reuse it and make only
        // their own managers and objects.
        static bool started = false;
        if (!started) {
            started = true;
            testsupport::EngineSetup setup;
            setup.registerClasses = &RegisterPhysicsBenchClasses;
            setup.managerClassIDs = true;
            testsupport::StartEngine(setup);
        }
        time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        time->Reset();
        // The same step that the bare world passes to Bullet, so both sides simulate 150 * 0.02 =
        // 3 s.
        time->SetFixedDeltaTime(kBenchStep);
        SetGlobalManagerAt(kTimeManager, time);
        manager = static_cast<PhysicsManager*>(
            CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kPhysicsManager, manager);
        manager->Reset();
        manager->AwakeAfterLoad(0);
        std::string error;
        Morva::GameObject* floor = Morva::CreateGameObjectWithTransform("floor");
        // A height of 1 centred at -0.5 puts the top of the floor at y = 0, as the half extents do
        // in the bare world.
        floor->GetTransform()->SetPosition(Vector3f(0, -0.5f, 0));
        static_cast<Morva::BoxCollider*>(AddComponentByName(*floor, "BoxCollider", &error))
            ->SetSize(Vector3f(100, 1, 100));
        objects.push_back(floor);
        for (int i = 0; i < boxes; ++i) {
            Morva::GameObject* box = Morva::CreateGameObjectWithTransform("box");
            btVector3 p = BenchBoxPosition(i);
            box->GetTransform()->SetPosition(Vector3f(p.x(), p.y(), p.z()));
            // The body is added first, so the collider arrives on a game object that already has
            // one.
            AddComponentByName(*box, "Rigidbody", &error);
            AddComponentByName(*box, "BoxCollider", &error);
            objects.push_back(box);
        }
    }
    ~BenchManagerWorld() {
        // Goes backwards through creation, so the boxes are destroyed before the floor they rest
        // on.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) DestroyObjectImmediate(*it, true);
        // Runs once the objects are gone, and while the physics manager is still registered.
        PhysicsManager::RecreateSceneIfEmpty();
        // The slot is cleared before the manager is destroyed, so a lookup in between finds null
        // and not a dying object. The time manager below is handled the same way.
        SetGlobalManagerAt(kPhysicsManager, nullptr);
        DestroySingleObject(manager);
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time);
    }
    TimeManager* time = nullptr;
    PhysicsManager* manager = nullptr;
    std::vector<Morva::GameObject*> objects;
};

struct BenchBareWorld {
    BenchBareWorld()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          floorShape(btVector3(50, 0.5f, 50)),
          boxShape(btVector3(0.5f, 0.5f, 0.5f)) {
        // This is a global of Bullet and not a setting of this world, so it stays changed after
        // the world is gone.
        gDeactivationTime = 0.4f;  // the kit's value, so both worlds sleep alike
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 6;
        boxShape.setMargin(0.04f);
        floor = new btCollisionObject();
        floor->setCollisionShape(&floorShape);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(floor);
        // Computed once for the plain box, 1/6 on each axis for mass 1 and side 1, and used for
        // all bodies, since each compound holds that box at its centre.
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBenchBoxes; ++i) {
            // The argument leaves out the compound's own bounding tree, which has nothing to sort
            // with a single child.
            btCompoundShape* compound = new btCompoundShape(false);
            compound->addChildShape(btTransform::getIdentity(), &boxShape);
            compounds.push_back(compound);
            btRigidBody* body = new btRigidBody(1, nullptr, compound, inertia);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), BenchBoxPosition(i)));
            body->setSleepingThresholds(0.15f, 0.14f);
            world.addRigidBody(body);
            bodies.push_back(body);
        }
    }
    ~BenchBareWorld() {
        // Bodies leave the world before they are deleted, and the compounds go only when no body
        // uses them. The world and the shared shapes are members and are destroyed after this.
        for (btRigidBody* body : bodies) {
            world.removeRigidBody(body);
            delete body;
        }
        for (btCompoundShape* compound : compounds) delete compound;
        world.removeCollisionObject(floor);
        delete floor;
    }
    // The order of these members matters: the world is constructed from the four above it, and is
    // destroyed before them because destruction runs in reverse.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape;
    btBoxShape boxShape;
    btCollisionObject* floor = nullptr;
    std::vector<btCompoundShape*> compounds;
    std::vector<btRigidBody*> bodies;
};

void BM_PhysicsManagerSimulate(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a new world, since after 150 steps the boxes have already fallen.
        // Building and deleting it happen with the clock stopped.
        BenchManagerWorld* world = new BenchManagerWorld();
        state.ResumeTiming();
        for (int i = 0; i < kBenchSteps; ++i) world->manager->Simulate();
        state.PauseTiming();
        delete world;
        state.ResumeTiming();
    }
    // An item is one step, so the reported rate is steps per second and compares directly with the
    // bare world's.
    state.SetItemsProcessed(state.iterations() * kBenchSteps);
}
// The count is fixed because paused time does not count towards the library's own choice, which
// could repeat the costly untimed setup many times.
BENCHMARK(BM_PhysicsManagerSimulate)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareBulletWorldStep(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BenchBareWorld* world = new BenchBareWorld();
        state.ResumeTiming();
        // With 0 as the substep limit Bullet takes the whole 0.02 as a single step, without
        // interpolation or left-over time.
        for (int i = 0; i < kBenchSteps; ++i) world->world.stepSimulation(kBenchStep, 0);
        state.PauseTiming();
        delete world;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBenchSteps);
}
BENCHMARK(BM_BareBulletWorldStep)->Unit(benchmark::kMillisecond)->Iterations(5);

// A root with a kinematic body (as a UI panel has) gains 1,000 box colliders on children, one by
// one, then each child moves once (a layout pass), then the hierarchy goes; against the same
// 1,000 colliders on children of a root without a body, each standing alone.
constexpr int kBenchJoiners = 1000;

// Nothing is paused in the loop: creating, joining, moving, one simulation step and destroying are
// all part of the time.
void BenchCollidersUnderOneRoot(benchmark::State& state, bool withBody) {
    // Built once with only a floor and shared by the iterations, so its cost stays out of the
    // measurement.
    BenchManagerWorld* world = new BenchManagerWorld(0);
    std::string error;
    for (auto _ : state) {
        Morva::GameObject* root = Morva::CreateGameObjectWithTransform("root");
        // The cells move down as far as 24 below the root, so at 50 they stay well above the
        // floor.
        root->GetTransform()->SetPosition(Vector3f(0, 50, 0));
        if (withBody) {
            auto* body = static_cast<Morva::Rigidbody*>(AddComponentByName(*root, "Rigidbody", &error));
            // Kinematic and without gravity, the body stays where it is during the step, as the
            // root without a body does.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        }
        std::vector<Morva::GameObject*> children;
        children.reserve(kBenchJoiners);
        for (int i = 0; i < kBenchJoiners; ++i) {
            Morva::GameObject* child = Morva::CreateGameObjectWithTransform("cell");
            // The parent is set before the collider is added, so the collider arrives already
            // below the root's body, if there is one.
            child->GetTransform()->SetParent(root->GetTransform(), false);
            child->GetTransform()->SetLocalPosition(Vector3f(float(i % 40), float(i / 40), 0));
            AddComponentByName(*child, "BoxCollider", &error);
            children.push_back(child);
        }
        // Mirrors the rows downwards: i = 85 goes from (5, 2, 0) to (5, -2, 0). The first 40 cells
        // are in row 0 and are given the place they already have.
        for (int i = 0; i < kBenchJoiners; ++i)
            children[i]->GetTransform()->SetLocalPosition(Vector3f(float(i % 40), -float(i / 40), 0));
        world->manager->Simulate();
        // The children go with the root, so the pointers in the vector are dead from here and must
        // not be used.
        DestroyObjectImmediate(root, true);
    }
    delete world;
    // An item is one collider, so the rate covers its creation, its move and its share of the step
    // and the teardown.
    state.SetItemsProcessed(state.iterations() * kBenchJoiners);
}

// Differs from the benchmark below only in the root's body, so the gap between the two is the cost
// of joining one.
void BM_CollidersJoinAKinematicBody(benchmark::State& state) { BenchCollidersUnderOneRoot(state, true); }
BENCHMARK(BM_CollidersJoinAKinematicBody)->Unit(benchmark::kMillisecond);

void BM_CollidersStandAlone(benchmark::State& state) { BenchCollidersUnderOneRoot(state, false); }
BENCHMARK(BM_CollidersStandAlone)->Unit(benchmark::kMillisecond);

}  // namespace
