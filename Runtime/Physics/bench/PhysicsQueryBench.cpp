// Scene queries on 2,000 static boxes: PhysicsManager::Raycast against Bullet's rayTest with a
// closest-hit callback, and PhysicsManager::OverlapSphere against Bullet's contactTest collecting the
// touched objects, both on a bare Bullet world holding the same boxes.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Time/TimeManager.h"
#include "testsupport/EngineSetup.h"

namespace {

// The count fills the 40 x 50 grid exactly: index 1999 is column 39, row 49, at (78, 0, 98).
constexpr int kQueryBenchBoxes = 2000;
constexpr int kQueryBenchQueries = 256;
constexpr int kQueryBenchWarmSteps = 50;

// A 40 x 50 grid of unit boxes on the ground, 2 units apart.
btVector3 QueryBenchBoxPosition(int i) { return btVector3(float(i % 40) * 2.0f, 0.0f, float(i / 40) * 2.0f); }

// Rays from above the grid pointing down and across, and sphere centres over it.
btVector3 QueryBenchOrigin(int i) { return btVector3(float(i % 16) * 5.0f + 0.3f, 10.0f, float(i / 16) * 6.0f + 0.7f); }
// Must stay unit length: BM_BulletRayTest scales it by 100 to place the end of its segment, which
// matches the 100.0f given to PhysicsManager::Raycast.
btVector3 QueryBenchDirection(int i) { return btVector3(0.3f * float((i % 3) - 1), -1.0f, 0.2f).normalized(); }
btVector3 QueryBenchCentre(int i) { return btVector3(float(i % 16) * 5.0f + 1.0f, 0.5f, float(i / 16) * 6.0f + 1.0f); }

void RegisterQueryBenchClasses() {
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterPhysicsClasses();
}

struct QueryBenchManagerWorld {
    QueryBenchManagerWorld() {
        // Google Benchmark may call a benchmark function several times to settle its iteration
        // count, and each call builds a new world. The engine is started only for the first one in
        // the process.
        static bool started = false;
        if (!started) {
            started = true;
            testsupport::EngineSetup setup;
            setup.registerClasses = &RegisterQueryBenchClasses;
            setup.managerClassIDs = true;
            testsupport::StartEngine(setup);
        }
        manager = static_cast<PhysicsManager*>(
            CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // Installed before the reset, the awake call and the first collider, so a lookup through
        // the global slot finds this manager from here on.
        SetGlobalManagerAt(kPhysicsManager, manager);
        manager->Reset();
        manager->AwakeAfterLoad(0);
        std::string error;
        for (int i = 0; i < kQueryBenchBoxes; ++i) {
            Morva::GameObject* box = Morva::CreateGameObjectWithTransform("box");
            btVector3 p = QueryBenchBoxPosition(i);
            box->GetTransform()->SetPosition(Vector3f(p.x(), p.y(), p.z()));
            AddComponentByName(*box, "BoxCollider", &error);
            objects.push_back(box);
        }
        // As after a level load: the broadphase has seen some steps before the first query.
        for (int i = 0; i < kQueryBenchWarmSteps; ++i) manager->SimulateZeroTime();
    }
    ~QueryBenchManagerWorld() {
        // Teardown order matters: the boxes go while the manager is still in its global slot, and
        // the slot is cleared before the manager is destroyed, so it never points at a deleted
        // object.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) DestroyObjectImmediate(*it, true);
        PhysicsManager::RecreateSceneIfEmpty();
        SetGlobalManagerAt(kPhysicsManager, nullptr);
        DestroySingleObject(manager);
    }
    PhysicsManager* manager = nullptr;
    std::vector<Morva::GameObject*> objects;
};

struct QueryBenchBareWorld {
    QueryBenchBareWorld()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          boxShape(btVector3(0.5f, 0.5f, 0.5f)) {
        for (int i = 0; i < kQueryBenchBoxes; ++i) {
            auto* object = new btCollisionObject();
            object->setCollisionShape(&boxShape);
            // Set before the object is added, because Bullet computes the broadphase bounds from
            // the transform at that moment.
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), QueryBenchBoxPosition(i)));
            // By default btDiscreteDynamicsWorld puts a plain collision object in the static
            // filter group, which does not pair with itself. The warm-up steps therefore make no
            // box-to-box pairs, while queries with the default filter still reach the boxes.
            world.addCollisionObject(object);
            objects.push_back(object);
        }
        for (int i = 0; i < kQueryBenchWarmSteps; ++i) world.performDiscreteCollisionDetection();
    }
    ~QueryBenchBareWorld() {
        for (btCollisionObject* object : objects) {
            // The world keeps raw pointers, so each object leaves it before being deleted. This
            // body runs before any member is destroyed, so the world and the shared shape are
            // still alive.
            world.removeCollisionObject(object);
            delete object;
        }
    }
    // Declaration order is construction order: the world keeps pointers to the four members above
    // it, so it must be built after them and destroyed before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape boxShape;
    std::vector<btCollisionObject*> objects;
};

void BM_PhysicsManagerRaycast(benchmark::State& state) {
    // Built outside the state loop, so setup and warm-up are not timed.
    QueryBenchManagerWorld world;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kQueryBenchQueries; ++i) {
            btVector3 o = QueryBenchOrigin(i), d = QueryBenchDirection(i);
            PhysicsRay ray{Vector3f(o.x(), o.y(), o.z()), Vector3f(d.x(), d.y(), d.z())};
            Morva::RaycastHit hit;
            hits += world.manager->Raycast(ray, hit, -1, 100.0f) ? 1 : 0;
        }
    }
    // Keeps the total observable, so the compiler cannot discard the counting as unused work.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kQueryBenchQueries);
}
BENCHMARK(BM_PhysicsManagerRaycast);

void BM_BulletRayTest(benchmark::State& state) {
    QueryBenchBareWorld world;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kQueryBenchQueries; ++i) {
            btVector3 from = QueryBenchOrigin(i), to = from + QueryBenchDirection(i) * 100.0f;
            // A new callback for each ray: it stores the closest hit fraction so far, and a reused
            // one would reject farther hits on later rays.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            world.world.rayTest(from, to, callback);
            hits += callback.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kQueryBenchQueries);
}
BENCHMARK(BM_BulletRayTest);

void BM_PhysicsManagerOverlapSphere(benchmark::State& state) {
    QueryBenchManagerWorld world;
    size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < kQueryBenchQueries; ++i) {
            btVector3 c = QueryBenchCentre(i);
            found += world.manager->OverlapSphere(Vector3f(c.x(), c.y(), c.z()), -1, 1.2f).size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kQueryBenchQueries);
}
BENCHMARK(BM_PhysicsManagerOverlapSphere);

struct QueryBenchContacts : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can also report points across a small gap, with a positive distance. Only
        // touching or overlapping pairs count.
        if (point.getDistance() > 0) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        // contactTest handles one object at a time, so repeated points for an object arrive
        // together and comparing with the last entry is enough: A, A, B is stored as A, B.
        if (found.empty() || found.back() != other) found.push_back(other);
        return 0;
    }
    // Must be set before contactTest, since it tells which side of a reported pair is the box.
    const btCollisionObject* probe = nullptr;
    std::vector<const btCollisionObject*> found;
};

void BM_BulletContactTest(benchmark::State& state) {
    QueryBenchBareWorld world;
    btSphereShape sphere(1.2f);
    // Never added to the world: contactTest accepts an outside object and takes its bounds from
    // the current transform.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    QueryBenchContacts contacts;
    contacts.probe = &probe;
    size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < kQueryBenchQueries; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), QueryBenchCentre(i)));
            // Drops the previous query's objects, which would otherwise be counted again, but
            // keeps the vector's capacity.
            contacts.found.clear();
            world.world.contactTest(&probe, contacts);
            found += contacts.found.size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kQueryBenchQueries);
}
BENCHMARK(BM_BulletContactTest);

}  // namespace
