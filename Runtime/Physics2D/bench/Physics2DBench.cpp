// 1,000 2D boxes resting side by side on a floor, never sleeping: one fixed step through the 2D
// manager (world step, write-back into the transforms, contact records and their Stay dispatch)
// against b2World::Step on the same world.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Time/TimeManager.h"
#include "testsupport/EngineSetup.h"

namespace {

constexpr int kBench2DBoxes = 1000;

void RegisterPhysics2DBenchClasses() {
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterPhysics2DClasses();
}

// Builds the shared scene and takes it down in reverse: objects first, then the settings and time
// managers they relied on.
struct Bench2DWorld {
    Bench2DWorld() {
        // The engine is started once per process, even if several worlds are constructed.
        static bool started = false;
        if (!started) {
            started = true;
            testsupport::EngineSetup setup;
            setup.registerClasses = &RegisterPhysics2DBenchClasses;
            setup.managerClassIDs = true;
            testsupport::StartEngine(setup);
        }
        time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        time->Reset();
        // Matches the step passed to b2World::Step below, so both benchmarks simulate the same
        // length of time.
        time->SetFixedDeltaTime(0.02f);
        SetGlobalManagerAt(kTimeManager, time);
        settings = CreateObject<Physics2DSettings>();
        SetGlobalManagerAt(kPhysics2DSettings, settings);
        settings->AwakeAfterLoad(0);
        std::string error;
        Morva::GameObject* floor = Morva::CreateGameObjectWithTransform("floor");
        // The floor is 2000 wide and spans -1000 to 1000. The boxes run from 0 - 750 = -750 to
        // 1498.5 - 750 = 748.5, so none hangs over an edge.
        static_cast<Morva::BoxCollider2D*>(AddComponentByName(*floor, "BoxCollider2D", &error))
            ->SetSize(Vector2f(kBench2DBoxes * 2.0f, 1));
        objects.push_back(floor);
        for (int i = 0; i < kBench2DBoxes; ++i) {
            Morva::GameObject* box = Morva::CreateGameObjectWithTransform("box");
            box->GetTransform()->SetPosition(Vector3f(float(i) * 1.5f - kBench2DBoxes * 0.75f, 1.0f, 0));
            AddComponentByName(*box, "BoxCollider2D", &error);
            auto* body = static_cast<Morva::Rigidbody2D*>(AddComponentByName(*box, "Rigidbody2D", &error));
            // Mode 0 forbids sleeping. Resting boxes would otherwise drop out of the simulation
            // and the timings would shrink.
            body->SetSleepingMode(0);
            objects.push_back(box);
        }
        // Settle so every box rests on the floor with a live contact.
        for (int i = 0; i < 50; ++i) GetPhysics2DManager()->FixedUpdate();
    }
    ~Bench2DWorld() {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) DestroyObjectImmediate(*it, true);
        RecreateWorldIfEmpty();
        // The global slot is emptied before its object is destroyed, so no lookup can return a
        // dead manager.
        SetGlobalManagerAt(kPhysics2DSettings, nullptr);
        DestroySingleObject(settings);
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time);
    }
    TimeManager* time = nullptr;
    Physics2DSettings* settings = nullptr;
    std::vector<Morva::GameObject*> objects;
};

Bench2DWorld& Bench2D() {
    // Built on first use and shared by both benchmarks, which therefore step the same bodies. The
    // second to run continues from the state the first left behind.
    static Bench2DWorld* world = new Bench2DWorld();
    return *world;
}

void BM_Physics2DManagerFixedUpdate(benchmark::State& state) {
    // Called ahead of the timed loop so that building and settling the scene are not measured.
    Bench2DWorld& world = Bench2D();
    (void)world;
    for (auto _ : state) GetPhysics2DManager()->FixedUpdate();
    // Counts one item per box and step, so the reported rate is boxes per second.
    state.SetItemsProcessed(state.iterations() * kBench2DBoxes);
}
BENCHMARK(BM_Physics2DManagerFixedUpdate)->Unit(benchmark::kMicrosecond);

void BM_Box2DWorldStep(benchmark::State& state) {
    Bench2DWorld& world = Bench2D();
    (void)world;
    // Fetched only after Bench2D has set up the scene.
    b2World* b2 = GetPhysics2DWorld();
    // Steps the world directly with 8 velocity and 3 position iterations, bypassing the manager's
    // own work around the step.
    for (auto _ : state) b2->Step(0.02f, 8, 3);
    state.SetItemsProcessed(state.iterations() * kBench2DBoxes);
}
BENCHMARK(BM_Box2DWorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
