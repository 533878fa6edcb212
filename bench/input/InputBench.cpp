/*
 * Measures key and axis queries made through the script-facing Input class. The key query is set
 * against the same call on the InputManager itself, the axis query against a find in a standard
 * hash map. The first three benchmarks share one manager, set up on first use with Space held
 * down; the map benchmark needs no engine.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Input/InputManager.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/input/Input.h"
#include "testsupport/EngineSetup.h"

namespace {

InputManager* EnsureInput() {
    static InputManager* input = nullptr;
    if (input != nullptr) return input;
    managed::Initialize();
    testsupport::EngineSetup setup;
    setup.sceneGraph = false;
    setup.messageHandlers = false;
    testsupport::StartEngine(setup);
    // The class must already be in the table, which StartEngine sees to. The factory and size are
    // filled in before CreateObject needs them to make the manager.
    RTTI* record = FindClassRecord(InputManager::kClassID);
    record->factory = &ProduceObject<InputManager>;
    record->size = int(sizeof(InputManager));
    MorvaEngine::RegisterAllInternalCalls();
    MorvaEngine::RegisterScriptingApiClasses();
    input = CreateObject<InputManager>();
    // The script-facing calls are handed no manager, so it has to be in the global slot before
    // they run.
    SetGlobalManagerAt(kInputManager, input);
    // With the key down, each query adds 1 to hits.
    input->SetKeyState(int(MorvaEngine::KeyCode::Space), true);
    return input;
}

void BM_GetKeyThroughCell(benchmark::State& state) {
    EnsureInput();
    int hits = 0;
    for (auto _ : state) hits += MorvaEngine::Input::GetKey(MorvaEngine::KeyCode::Space);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_GetKeyThroughCell);

void BM_GetKeyDirect(benchmark::State& state) {
    InputManager* input = EnsureInput();
    int hits = 0;
    for (auto _ : state) {
        // Keeps the compiler from assuming the manager is unchanged and lifting the query out of
        // the loop.
        benchmark::DoNotOptimize(input);
        hits += input->GetKey(int(MorvaEngine::KeyCode::Space));
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_GetKeyDirect);

// The name is a managed string made once, as a script keeps its literal.
void BM_GetAxisThroughCell(benchmark::State& state) {
    EnsureInput();
    System::String* name = MORVA_LITERAL("Vertical");
    float sum = 0;
    for (auto _ : state) sum += MorvaEngine::Input::GetAxis(name);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetAxisThroughCell);

void BM_AxisFromUnorderedMap(benchmark::State& state) {
    std::unordered_map<std::string, float> axes;
    for (const char* name : {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y",
                             "Mouse ScrollWheel", "Submit", "Cancel"}) {
        axes[name] = 0.0f;
    }
    const std::string name = "Vertical";
    float sum = 0;
    for (auto _ : state) {
        // Makes the name's characters opaque to the compiler, so the hash is worked out on each
        // turn.
        benchmark::DoNotOptimize(name.data());
        // The result is used without a check against end(), so the name must be one of the eleven
        // inserted above.
        sum += axes.find(name)->second;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_AxisFromUnorderedMap);

}  // namespace

BENCHMARK_MAIN();
