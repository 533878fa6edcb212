/*
 * Measures a full player frame over 10,000 game objects against a bare loop of virtual calls. The
 * player is built once, in a fixed order: registries and class registration, then the managers,
 * then the scene. After that each iteration steps a shared clock by 1/60 s, which the time manager
 * reads through a callback, and runs PlayerLoop. The behaviours' static counters show how many
 * updates the last frame made, which tells whether the plain loop still stands for the same amount
 * of work.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/EngineClassList.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SampleScripts.h"

namespace {

constexpr int kObjects = 10000;
// Gives 10,000 / 10 = 1,000 native behaviours and as many scripts; the plain loop takes its size
// from the same two constants.
constexpr int kBehaviourEvery = 10;
double g_Clock = 0;

// The benchmark library may call a benchmark function several times while it looks for an
// iteration count. The flag makes later calls return at once, so the classes are not registered
// twice and the scene does not grow.
void SetUpPlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    // Swallows console messages, so that printing does not become part of the frame time.
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    registrations.registerGameClasses = &Sample::RegisterSampleScriptClasses;
    StartScriptingRuntime(registrations);
    // Engine and sample classes both have to be registered before the class registry is
    // initialised, since the steps after it work on the complete set.
    RegisterAllEngineClasses();
    RegisterSampleBehaviourClasses();
    InitializeClassRegistry();
    RegisterAllMessageIdentifiers();
    InitializeManagerClassIDs();
    InitializeClasses();
    BuildMessageHandlers();
    SetTimeManagerClock([](void*) { return g_Clock; }, nullptr);
    const int slots[] = {kTimeManager,   kInputManager,   kDelayedCallManager,
                         kBuildSettings, kPlayerSettings, kMonoManager};
    // Each manager is created from the class name of its slot, reset, woken, and only then
    // published in the slot.
    for (int slot : slots) {
        Morva::Object* manager = CreateObjectOfClass(ClassIDForName(GetManagerSlotClassName(slot)), 0,
                                                     MemoryLabel::BaseObject, kCreateObjectDefault);
        manager->Reset();
        // The cast succeeds for the scripting manager alone. Its assembly names are set before it
        // wakes, and the lookup of Spinner below depends on them.
        if (MonoManager* scripting = dynamic_object_cast<MonoManager>(manager))
            scripting->GetAssemblyNames() = {"MorvaEngine.dll", "Assembly-CSharp.dll"};
        manager->AwakeAfterLoad(0);
        SetGlobalManagerAt(slot, manager);
    }
    // A null device keeps the cost of real drawing out of the frame.
    SetGfxDevice(new NullGfxDevice());
    ScriptingClass* spinner = GetMonoManager().FindClassInAssemblies("Sample", "Spinner");
    MonoScript* script = CreateMonoScriptForClass(spinner);
    GetMonoManager().RegisterScript(script);
    // 100 roots of 99 children each; every tenth object carries a native behaviour, every tenth
    // from the fifth on a script.
    Morva::Transform* root = nullptr;
    // Object 0 passes the i % 100 test, so a root exists before the first child needs one. Objects
    // 1 to 99 go under it, and object 100 starts the next tree.
    for (int i = 0; i < kObjects; ++i) {
        Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform(("Object" + std::to_string(i)).c_str());
        if (i % 100 == 0)
            root = gameObject->GetTransform();
        else
            gameObject->GetTransform()->SetParent(root, false);
        if (i % kBehaviourEvery == 0) AddComponentByName(*gameObject, SampleBehaviour::kClassName, nullptr);
        // Picks 5, 15, 25 and so on, so no object carries both a native behaviour and a script.
        if (i % kBehaviourEvery == 5)
            AddComponentByClassIDWithScript(*gameObject, Morva::MonoBehaviour::kClassID, spinner, nullptr);
    }
}

void BM_PlayerLoopFrame(benchmark::State& state) {
    SetUpPlayer();
    for (auto _ : state) {
        // Game time advances by a fixed step whatever a frame really takes, so a slow machine
        // simulates the same frames as a fast one.
        g_Clock += 1.0 / 60.0;
        // Cleared every frame, so after the loop the counters hold the last frame's calls and not
        // a running total.
        SampleBehaviour::s_UpdateCalls = 0;
        Sample::Spinner::s_UpdateCalls = 0;
        PlayerLoop();
        benchmark::DoNotOptimize(SampleBehaviour::s_UpdateCalls);
    }
    // A rate counter is divided by the elapsed time, which turns iterations into frames per
    // second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["updates/frame"] = double(SampleBehaviour::s_UpdateCalls);
    state.counters["script updates/frame"] = double(Sample::Spinner::s_UpdateCalls);
}
BENCHMARK(BM_PlayerLoopFrame)->Unit(benchmark::kMicrosecond);

// Baseline: the same number of virtual calls over a plain vector: an Update and a FixedUpdate for each
// native behaviour, an Update for each script.
struct PlainBehaviour {
    // Each call writes to its own object, so the loop pays for touching 1,000 separate allocations
    // as well as for the virtual dispatch.
    virtual ~PlainBehaviour() = default;
    virtual void Update() { ++calls; }
    virtual void FixedUpdate() { ++calls; }
    int64_t calls = 0;
};

void BM_PlainUpdateLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBehaviour>> behaviours;
    for (int i = 0; i < kObjects / kBehaviourEvery; ++i) behaviours.push_back(std::make_unique<PlainBehaviour>());
    for (auto _ : state) {
        // Three passes over the 1,000 objects make 3,000 calls: one FixedUpdate and one Update for
        // the native behaviours, and a second Update pass in place of the scripts.
        for (auto& b : behaviours) b->FixedUpdate();
        for (auto& b : behaviours) b->Update();
        for (auto& b : behaviours) b->Update();
        // Makes the compiler treat the counters as read, so it cannot merge or drop the increments
        // across iterations.
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainUpdateLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
