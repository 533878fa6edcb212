/*
 * Times an engine frame over one level of 10,000 objects in two ways: by calling PlayerLoop
 * directly, and by letting the app shell's display link bring the frame about through the run loop
 * and the main queue. The gap between the two is the shell's overhead. Both share process-wide
 * state: the level, the managers and a frame clock stepped by a fixed 1/60 second. The setup goes
 * from registries and classes to managers and only then to objects, as each stage uses the one
 * before.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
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
#include "platform/ios/Application.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/EngineClassList.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SampleScripts.h"

namespace {

constexpr int kObjects = 10000;
// Remainders 0 and 5 never meet on one object, so the level has 1000 native behaviours and 1000
// scripted ones.
constexpr int kBehaviourEvery = 10;

void SetUpShellBenchLevel() {
    // Both benchmarks call this, and the library may call a benchmark function several times while
    // it settles the iteration count. The flag keeps the managers and the 10,000 objects from
    // being created again.
    static bool done = false;
    if (done) return;
    done = true;
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    registrations.registerGameClasses = &Sample::RegisterSampleScriptClasses;
    StartScriptingRuntime(registrations);
    RegisterAllEngineClasses();
    RegisterSampleBehaviourClasses();
    InitializeClassRegistry();
    RegisterAllMessageIdentifiers();
    InitializeManagerClassIDs();
    InitializeClasses();
    BuildMessageHandlers();
    SetTimeManagerClock(&ios::FrameClockSeconds, nullptr);
    const int slots[] = {kTimeManager,   kInputManager,   kDelayedCallManager,
                         kBuildSettings, kPlayerSettings, kMonoManager};
    for (int slot : slots) {
        // The slot gives a class name, the name a class ID and the ID the object. A manager enters
        // its global slot only after Reset and AwakeAfterLoad.
        Morva::Object* manager = CreateObjectOfClass(ClassIDForName(GetManagerSlotClassName(slot)), 0,
                                                     MemoryLabel::BaseObject, kCreateObjectDefault);
        manager->Reset();
        // The cast gives null for managers of other classes, which skip this step. The names are
        // set after Reset and before AwakeAfterLoad, so they are in place when the manager wakes.
        if (MonoManager* scripting = dynamic_object_cast<MonoManager>(manager))
            scripting->GetAssemblyNames() = {"MorvaEngine.dll", "Assembly-CSharp.dll"};
        manager->AwakeAfterLoad(0);
        SetGlobalManagerAt(slot, manager);
    }
    SetGfxDevice(new NullGfxDevice());
    // Needs the script manager in its slot with its assembly names, so it must follow the loop
    // above.
    ScriptingClass* spinner = GetMonoManager().FindClassInAssemblies("Sample", "Spinner");
    MonoScript* script = CreateMonoScriptForClass(spinner);
    GetMonoManager().RegisterScript(script);
    // 100 roots of 99 children each; every tenth object carries a native behaviour, every tenth
    // from the fifth on a script.
    Morva::Transform* root = nullptr;
    // Object 0 is itself a root, so root is set before the first child needs it. Objects 1 to 99
    // go under object 0, 101 to 199 under object 100 and so on. Multiples of 100 are also
    // multiples of ten, so each root carries a native behaviour.
    for (int i = 0; i < kObjects; ++i) {
        Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform(("Object" + std::to_string(i)).c_str());
        if (i % 100 == 0)
            root = gameObject->GetTransform();
        else
            gameObject->GetTransform()->SetParent(root, false);
        if (i % kBehaviourEvery == 0) AddComponentByName(*gameObject, SampleBehaviour::kClassName, nullptr);
        if (i % kBehaviourEvery == 5)
            AddComponentByClassIDWithScript(*gameObject, Morva::MonoBehaviour::kClassID, spinner, nullptr);
    }
}

// The same level for both: the frame clock moves one 1/60-second refresh per frame.
void BM_PlayerLoopDirect(benchmark::State& state) {
    SetUpShellBenchLevel();
    ios::GetFrameClock().SetStepped(1.0 / 60.0);
    for (auto _ : state) {
        // Steps the clock before the loop runs, so each frame sees a new time.
        ios::GetFrameClock().WaitForNextRefresh();
        PlayerLoop();
        benchmark::DoNotOptimize(SampleBehaviour::s_UpdateCalls);
    }
    // kIsRate divides the iteration count by the measured time, and one iteration is one frame,
    // which gives frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerLoopDirect)->Unit(benchmark::kMicrosecond);

// The shell's tick: the run loop steps the clock and fires the display link (interval 1), which
// pauses itself and queues the frame on the main queue; the next turn runs repaint, MorvaRunFrame and
// the engine frame, and resumes the link.
void BM_ShellDisplayLinkTick(benchmark::State& state) {
    SetUpShellBenchLevel();
    ios::GetFrameClock().SetStepped(1.0 / 60.0);
    ios::RunLoop& loop = ios::GetMainRunLoop();
    // Clears what an earlier run may have left in the shared loop before this run's controller
    // creates its link.
    loop.Reset();
    MorvaAppController controller;
    ios::Application::Shared().SetDelegate(&controller);
    controller.createDisplayLink();
    controller.callbackFramerateChange(60);
    ios::DisplayLink* link = controller.morvaDisplayLink();
    // The frame count is process-wide and keeps growing, so progress is measured against its
    // present value, not zero. An iteration turns the loop until the count changes, which can take
    // more than one turn: one fires the link, a later one runs the queued frame.
    uint64_t frames = MorvaRunFrameCount();
    for (auto _ : state) {
        while (MorvaRunFrameCount() == frames) loop.RunOnce();
        frames = MorvaRunFrameCount();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ticks"] = double(link->FireCount());
    // The controller is a local object, so the application has to drop its pointer before this
    // function returns.
    ios::Application::Shared().SetDelegate(nullptr);
    loop.Reset();
}
BENCHMARK(BM_ShellDisplayLinkTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
