/*
 * Compares taking a prefab instance from the resource manager's pool and giving it back with
 * instantiating and destroying a fresh copy. EnsureWorld builds one shared engine world and a
 * manager put together by hand, and both benchmarks call it before anything else. Both use a
 * prefab of the same shape and close each iteration with EndFrame, so deferred destruction is part
 * of the measured cost on both sides. The pool benchmark first registers its prefab in the
 * manager's database, which lets Spawn find it by path without loading anything.
 */
#include <benchmark/benchmark.h>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/CoreRegistration.h"
#include "framework/services/ServicesRegistration.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/Gatherers.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/ResourcesRegistration.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"

namespace {
// Set by EnsureWorld and used by EndFrame, which therefore cannot run before it.
DelayedCallManager* g_calls = nullptr;

void RegisterBenchGameClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
    Pellings::RegisterResourcesClasses();
}

// The engine with a clock and delayed calls (where destruction takes effect), and a manager
// assembled as its start-up builds it.
void EnsureWorld() {
    // The first benchmark to run builds the world; the second finds it ready.
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.managerClassIDs = true;
    setup.keepManagedStackTraces = true;
    setup.registerGameClasses = &RegisterBenchGameClasses;
    testsupport::StartScriptingWorld(setup);
    auto* time = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    time->Reset();
    time->AwakeAfterLoad(0);
    SetGlobalManagerAt(kTimeManager, time);
    g_calls = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, g_calls);

    using namespace Pellings;
    ResourceManager::EnsureCreation();
    ResourceManagerImpl* rmi = ResourceManagerImpl::get_Instance();
    // The lists have to exist before the AddFamilly calls below, and the scheduler before its
    // callback can be attached.
    rmi->DB = managed::New<Database>();
    rmi->Famillies = managed::New<FamilyList>();
    rmi->gatherers = managed::New<GathererList>();
    rmi->scheduler = managed::New<Scheduler>(rmi);
    // Finished scheduler jobs are reported back to the manager through this delegate.
    rmi->scheduler->onJobItemsFinished =
        managed::NewDelegate<ItemsAction>(rmi, &ResourceManagerImpl::OnSchedulerJobItemsFinished);
    rmi->AddFamilly(managed::New<FamilyPoolable>());
    rmi->AddFamilly(managed::New<FamilyUnique>());
}

// A prefab of 20 game objects: a root and 19 children.
MorvaEngine::GameObject* MakePrefab() {
    auto* prefab = managed::New<MorvaEngine::GameObject>(System::String::New("fx"));
    for (int i = 0; i < 19; ++i) {
        auto* child = managed::New<MorvaEngine::GameObject>(System::String::New("part"));
        // With false the child keeps its local position, rotation and scale instead of being
        // recomputed to hold its world placement.
        child->get_transform()->SetParent(prefab->get_transform(), false);
    }
    return prefab;
}

// The end-of-frame passes of delayed calls, where Destroy takes effect.
void EndFrame() {
    g_calls->Update(kRunDynamicFrameRate);
    g_calls->Update(kEndOfFrame);
}

void BM_PoolSpawnUnspawn(benchmark::State& state) {
    EnsureWorld();
    using namespace Pellings;
    // The handle keeps the managed object alive across collections during the timed loop.
    managed::Handle<MorvaEngine::GameObject> prefab(MakePrefab());
    ResourceManagerImpl* rmi = ResourceManagerImpl::get_Instance();
    auto* family = rmi->FindFamilly<FamilyPoolable>();
    auto* parameters = managed::New<SchedulerJobParams>();
    parameters->lifetime = LifeTimeEnum::Short;
    // Wraps the prefab as if a job had just loaded it, under the same path that Spawn is given
    // below.
    rmi->DB->Add(family->OnJobDataAcquired(prefab.Get(), System::String::New("fx/bench"), parameters));
    managed::Handle<System::String> path(System::String::New("fx/bench"));
    // The first spawn makes the instance; every later one reuses it.
    ResourceManager::Unspawn(ResourceManager::Spawn(path.Get(), nullptr, CategoryEnum::Default, true));
    for (auto _ : state) {
        MorvaEngine::GameObject* instance = ResourceManager::Spawn(path.Get(), nullptr, CategoryEnum::Default, true);
        // Returning the instance before the next Spawn keeps one instance in circulation, so the
        // pool does not grow.
        ResourceManager::Unspawn(instance);
        EndFrame();
    }
    // Release comes before the extra EndFrame so that destruction it defers is carried out while
    // the prefab still exists; the prefab itself goes last.
    rmi->DB->Release();
    EndFrame();
    DestroyObjectImmediate(prefab->m_MorvaRuntimeReferenceData.cachedPtr, true);
}
BENCHMARK(BM_PoolSpawnUnspawn);

// Baseline: a new copy of the same prefab each time, destroyed at the end of the frame.
void BM_InstantiateDestroy(benchmark::State& state) {
    EnsureWorld();
    managed::Handle<MorvaEngine::GameObject> prefab(MakePrefab());
    for (auto _ : state) {
        MorvaEngine::Object* instance = MorvaEngine::Object::Instantiate(prefab.Get());
        MorvaEngine::Object::Destroy(instance);
        // Destroy only marks the copy. Without this call the dead copies would pile up and their
        // destruction would go unmeasured.
        EndFrame();
    }
    DestroyObjectImmediate(prefab->m_MorvaRuntimeReferenceData.cachedPtr, true);
}
BENCHMARK(BM_InstantiateDestroy);
}  // namespace
