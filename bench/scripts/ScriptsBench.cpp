/*
 * Measures what it costs the behaviour manager to run a nearly empty script Update on 10000
 * components, against plain virtual calls on 10000 native objects. EnsureBridge starts the
 * scripting world once, registering the Spinner class on the way and adding a delayed call
 * manager. The script benchmark then attaches a Spinner to each game object and drives them
 * through GetBehaviourManager.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Object.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "testsupport/ScriptingSetup.h"

namespace {

using Morva::GameObject;

class Spinner : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Bench", Spinner, MorvaEngine::MonoBehaviour)

  public:
    // Does next to nothing, so the measured time is mostly the dispatch to it.
    void Update() { ++frames; }
    int32_t frames = 0;
};
// Exposes Update to the managed class, so that the engine can find it by name.
MORVA_BIND(Spinner) { MORVA_METHOD(Update); }

void RegisterGameClasses() { managed::ClassList<Spinner>::Register(managed::GetGameImage()); }

void EnsureBridge() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.keepManagedStackTraces = true;
    // Passed as a callback because the class has to be registered while the world starts, and not
    // before.
    setup.registerGameClasses = &RegisterGameClasses;
    testsupport::StartScriptingWorld(setup);
    // Created by hand and installed as a global manager once the world is running. The factory
    // returns a base pointer, hence the cast.
    auto* calls = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    SetGlobalManagerAt(kDelayedCallManager, calls);
}

constexpr int kCount = 10000;

void BM_ScriptUpdatePass10k(benchmark::State& state) {
    EnsureBridge();
    ScriptingClass* spinner = FindScriptingClass("", "Bench", "Spinner");
    std::vector<GameObject*> objects;
    for (int i = 0; i < kCount; ++i) {
        GameObject* go = Morva::CreateGameObjectWithTransform("Spinner");
        // The component is a native MonoBehaviour, and the class passed with it decides which
        // script it runs.
        AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, spinner, nullptr, nullptr);
        objects.push_back(go);
    }
    GetBehaviourManager().Update();  // joins the pending behaviours and runs Start once
    for (auto _ : state) GetBehaviourManager().Update();
    // Each object is a root of its own, so they are destroyed one by one.
    for (GameObject* go : objects) DestroyObjectImmediate(go, true);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ScriptUpdatePass10k);

// Baseline: native objects in a vector, one virtual Update each.
struct NativeUpdatable {
    virtual ~NativeUpdatable() = default;
    virtual void Update() { ++frames; }
    int32_t frames = 0;
};

void BM_DirectVirtualUpdate10k(benchmark::State& state) {
    std::vector<std::unique_ptr<NativeUpdatable>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<NativeUpdatable>());
    for (auto _ : state) {
        for (auto& object : objects) object->Update();
        // Makes the compiler treat the counters as observed, so it can't merge or drop the
        // increments of successive passes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DirectVirtualUpdate10k);

}  // namespace
