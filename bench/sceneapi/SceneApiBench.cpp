#include <benchmark/benchmark.h>

#include <cstdarg>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/SceneGraphRegistration.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace {

void EnsureBridge() {
    static bool done = false;
    if (done) return;
    done = true;
    Thread::SetMainThreadID();
    InitializeObjectRegistries();
    RegisterObjectModelClasses();
    RegisterSceneGraphClasses();
    RegisterMonoManagerClass();
    RegisterBehaviourClasses();
    RegisterTimeClasses();
    RegisterMonoBehaviourClass();
    InitializeClassRegistry();
    InitializeClasses();
    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    StartScriptingRuntime(registrations);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });  // the API lacks some common classes
    MonoManager* manager = CreateObject<MonoManager>();
    manager->GetAssemblyNames() = {"MorvaEngine.dll", "", "Assembly-CSharp.dll"};
    manager->AwakeAfterLoad(0);
    SetConsoleFilterCallback(nullptr);
}

// A game object with a transform and one more component, so the search passes an entry.
MorvaEngine::GameObject* MakeObject() {
    EnsureBridge();
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("Bench"));
    go->get_transform()->set_position(MorvaEngine::Vector3{1, 2, 3});
    return go;
}

constexpr int kCalls = 1000;

void BM_ManagedGetComponentTransform(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(go->GetComponent<MorvaEngine::Transform>());
    state.SetItemsProcessed(state.iterations() * kCalls);
    DestroyObjectImmediate(static_cast<::Object*>(go->m_MorvaRuntimeReferenceData.cachedPtr), true);
}
BENCHMARK(BM_ManagedGetComponentTransform);

// Baseline: the native lookup the managed call ends in, on the same game object.
void BM_NativeGetTransform(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    auto* native = static_cast<Morva::GameObject*>(go->m_MorvaRuntimeReferenceData.cachedPtr);
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) {
            benchmark::DoNotOptimize(native);
            benchmark::DoNotOptimize(native->GetTransform());
        }
    state.SetItemsProcessed(state.iterations() * kCalls);
    DestroyObjectImmediate(native, true);
}
BENCHMARK(BM_NativeGetTransform);

void BM_ManagedGetPosition(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    MorvaEngine::Transform* transform = go->get_transform();
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(transform->get_position());
    state.SetItemsProcessed(state.iterations() * kCalls);
    DestroyObjectImmediate(static_cast<::Object*>(go->m_MorvaRuntimeReferenceData.cachedPtr), true);
}
BENCHMARK(BM_ManagedGetPosition);

// Baseline: the native world position of the same (root) transform.
void BM_NativeGetPosition(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    auto* native = static_cast<::Transform*>(go->get_transform()->m_MorvaRuntimeReferenceData.cachedPtr);
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) {
            benchmark::DoNotOptimize(native);
            benchmark::DoNotOptimize(native->GetPosition());
        }
    state.SetItemsProcessed(state.iterations() * kCalls);
    DestroyObjectImmediate(native->GetGameObjectPtr(), true);
}
BENCHMARK(BM_NativeGetPosition);

}  // namespace
