// A bullet of the sample scripts (a mesh renderer, a capsule collider and the bullet script, whose
// OnEnable runs on every hand-out) spawned and returned: through the spawner's pool, against
// instantiating and destroying the prefab (the delayed destruction runs as the frame's end would, once
// every 64 shots).
#include <benchmark/benchmark.h>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Time/TimeManager.h"
#include "game/effects/samples/Signals.h"
#include "game/effects/samples/Weapons.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// Set by EnsureSpawnBenchWorld and kept here because the benchmarks have no frame loop: they run
// and empty the delayed call queue by hand through this pointer.
DelayedCallManager* g_SpawnBenchCalls = nullptr;

// Both benchmarks call this first, so either can run alone under a filter. The static flag makes
// later calls return at once, which matters because the library may enter a benchmark function
// several times while it settles on an iteration count.
void EnsureSpawnBenchWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.physicsClasses = true;
    setup.graphicsClasses = true;
    setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
    testsupport::StartScriptingWorld(setup);
    // The clock is pinned at 10 seconds, so readings from it do not depend on how long a run
    // takes.
    SetTimeManagerClock([](void*) { return 10.0; }, nullptr);
    auto* time = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    time->Reset();
    time->AwakeAfterLoad(0);
    SetGlobalManagerAt(kTimeManager, time);
    g_SpawnBenchCalls = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, g_SpawnBenchCalls);
}

// Adds T as a MonoBehaviour and returns the managed script instance rather than the native
// component, so callers can set the script's fields directly.
template <class T>
T* AddBenchScript(Morva::GameObject& go) {
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(
        AddComponentByClassID(go, Morva::MonoBehaviour::kClassID, managed::ClassOf<T>(), nullptr, nullptr));
    return static_cast<T*>(behaviour->GetInstance());
}

MorvaEngine::GameObject* MakeBulletPrefab() {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Bullet");
    AddComponentByName(*go, "MeshFilter", nullptr);
    AddComponentByName(*go, "MeshRenderer", nullptr);
    AddBenchScript<Vantor::SimpleBullet>(*go);
    // The prefab is left inactive; a caller that wants copies to wake on instantiation has to
    // activate it first.
    go->Deactivate(Morva::kNormalDeactivate);
    return static_cast<MorvaEngine::GameObject*>(GetScriptingWrapper(go));
}

void BM_SpawnerSpawnAndDestroyPooledBullet(benchmark::State& state) {
    EnsureSpawnBenchWorld();
    MorvaEngine::GameObject* prefab = MakeBulletPrefab();
    Morva::GameObject* host = Morva::CreateGameObjectWithTransform("Spawner");
    // The host stays inactive until its cache list is filled in, so the spawner is first activated
    // with a complete configuration.
    host->Deactivate(Morva::kNormalDeactivate);
    Vantor::Spawner* spawner = AddBenchScript<Vantor::Spawner>(*host);
    spawner->caches = managed::Array<Vantor::ObjectCache*>::New(1);
    auto* cache = managed::New<Vantor::ObjectCache>();
    cache->prefab = prefab;
    // Each bullet goes back before the next is requested, so the loop has only one out at a time,
    // well within 16.
    cache->cacheSize = 16;
    (*spawner->caches)[0] = cache;
    host->Activate();
    const MorvaEngine::Quaternion rotation = MorvaEngine::Quaternion::get_identity();
    float x = 0;
    for (auto _ : state) {
        MorvaEngine::GameObject* bullet = Vantor::Spawner::Spawn(prefab, MorvaEngine::Vector3{x, 0, 0}, rotation);
        Vantor::Spawner::Destroy(bullet);
        x += 0.001f;
    }
    // Pending calls are dropped before the objects they may refer to are destroyed, and none carry
    // over into the next run.
    g_SpawnBenchCalls->ClearAll();
    DestroyObjectImmediate(host, true);
    // The pooled copies are destroyed one by one, apart from the host, so repeated runs do not
    // pile up objects.
    for (MorvaEngine::GameObject* copy : *cache->objects) MorvaEngine::Object::DestroyImmediate(copy);
    MorvaEngine::Object::DestroyImmediate(prefab);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpawnerSpawnAndDestroyPooledBullet);

void BM_InstantiateAndDestroyBullet(benchmark::State& state) {
    EnsureSpawnBenchWorld();
    MorvaEngine::GameObject* prefab = MakeBulletPrefab();
    prefab->SetActive(true);  // an active prefab, so the copies wake as spawned bullets do
    const MorvaEngine::Quaternion rotation = MorvaEngine::Quaternion::get_identity();
    float x = 0;
    int shots = 0;
    for (auto _ : state) {
        MorvaEngine::Object* bullet = MorvaEngine::Object::Instantiate(prefab, MorvaEngine::Vector3{x, 0, 0}, rotation);
        MorvaEngine::Object::Destroy(bullet);
        x += 0.001f;
        // Destroy only queues the bullet, so this flush is part of the measured cost. With 130
        // shots it runs after shots 64 and 128, leaving two queued when the loop ends.
        if (++shots % 64 == 0) g_SpawnBenchCalls->Update(kEndOfFrame | kRunDynamicFrameRate);
    }
    // Destroys the remainder outside the timed loop. It has to come before ClearAll, which would
    // otherwise discard those requests and leave the copies alive.
    g_SpawnBenchCalls->Update(kEndOfFrame | kRunDynamicFrameRate);
    g_SpawnBenchCalls->ClearAll();
    MorvaEngine::Object::DestroyImmediate(prefab);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateAndDestroyBullet);

}  // namespace
