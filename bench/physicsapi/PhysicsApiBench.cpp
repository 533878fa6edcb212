// Physics.Raycast through the managed API against the physics manager's Raycast, both on one world
// of 2,000 static unit boxes, with the same 256 rays from above the grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "scripting-api/physics/Physics.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// Fills the grid exactly: i % 40 gives the column and i / 40 the row, 0 to 49.
constexpr int kApiBenchBoxes = 2000;
constexpr int kApiBenchRays = 256;

struct ApiBenchRay {
    MorvaEngine::Vector3 origin, direction;
};

// Rays from above a 40 x 50 grid of boxes 2 units apart, slightly tilted; every fourth one falls
// between the boxes and misses.
ApiBenchRay ApiBenchRayAt(int i) {
    // The x tilt cycles through -0.02, 0 and 0.02. Since y is always -1 the length is at least 1,
    // so the divisions below never meet zero.
    MorvaEngine::Vector3 d{0.02f * float((i % 3) - 1), -1.0f, 0.01f};
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Shifting by one unit lands midway between boxes whose centres are 2 apart. Ray 3 starts at x
    // = 3 * 2 + 0.2 + 1 = 7.2 and drifts to about 6.99 on its way down, between the faces at 6.5
    // and 7.5.
    float gap = (i % 4) == 3 ? 1.0f : 0.0f;
    return {{float(i % 40) * 2.0f + 0.2f + gap, 10.0f, float((i * 7) % 50) * 2.0f + 0.1f + gap},
            {d.x / length, d.y / length, d.z / length}};
}

// Builds the scripting world first, then the physics manager, then the boxes, so the manager is
// already in its global slot when the colliders are added.
struct ApiBenchWorld {
    ApiBenchWorld() {
        testsupport::ScriptingSetup setup;
        setup.physicsClasses = true;
        setup.keepManagedStackTraces = true;
        testsupport::StartScriptingWorld(setup);
        manager = static_cast<PhysicsManager*>(
            CreateObjectOfClass(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kPhysicsManager, manager);
        manager->Reset();
        manager->AwakeAfterLoad(0);
        std::string error;
        for (int i = 0; i < kApiBenchBoxes; ++i) {
            Morva::GameObject* box = Morva::CreateGameObjectWithTransform("box");
            // The position is set before the collider is added, so the collider starts out in its
            // final place. Box 41, for example, sits at x = 2, z = 2.
            box->GetTransform()->SetPosition(Vector3f(float(i % 40) * 2.0f, 0.0f, float(i / 40) * 2.0f));
            AddComponentByName(*box, "BoxCollider", &error);
        }
        for (int i = 0; i < 50; ++i) manager->SimulateZeroTime();
        // The rays are computed once here, which keeps the square roots and divisions out of both
        // timed loops.
        for (int i = 0; i < kApiBenchRays; ++i) rays.push_back(ApiBenchRayAt(i));
    }
    PhysicsManager* manager = nullptr;
    std::vector<ApiBenchRay> rays;
};

// Built on the first call and shared by both benchmarks, so they query the same scene. Each calls
// it before its timed loop, which leaves the set-up unmeasured.
ApiBenchWorld& World() {
    static ApiBenchWorld world;
    return world;
}

void BM_ManagedPhysicsRaycast(benchmark::State& state) {
    ApiBenchWorld& world = World();
    int hits = 0;
    for (auto _ : state) {
        for (const ApiBenchRay& r : world.rays) {
            MorvaEngine::RaycastHit hit;
            hits += MorvaEngine::Physics::Raycast(r.origin, r.direction, &hit) ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
    }
    state.SetItemsProcessed(state.iterations() * kApiBenchRays);
    // Reported per pass over the rays, not as a total, so the figure does not depend on the
    // iteration count. A quarter of the 256 rays fall in gaps, which leaves 192 hits; a different
    // number, or one that differs between the two benchmarks, means they no longer do the same
    // work.
    state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_ManagedPhysicsRaycast);

// Baseline: the manager's query the internal call ends in, with the same rays, mask and distance.
void BM_PhysicsManagerRaycast(benchmark::State& state) {
    ApiBenchWorld& world = World();
    int hits = 0;
    for (auto _ : state) {
        for (const ApiBenchRay& r : world.rays) {
            PhysicsRay ray;
            // The rays are stored in the scripting API's vector type, so this conversion is part
            // of the baseline's measured time.
            ray.origin = Vector3f(r.origin.x, r.origin.y, r.origin.z);
            ray.direction = Vector3f(r.direction.x, r.direction.y, r.direction.z);
            Morva::RaycastHit hit;
            // As a bit mask, -5 has every bit set except bit 2, so objects on layer 2 are left
            // out.
            hits += world.manager->Raycast(ray, hit, -5, std::numeric_limits<float>::infinity()) ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
    }
    state.SetItemsProcessed(state.iterations() * kApiBenchRays);
    state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_PhysicsManagerRaycast);

}  // namespace
