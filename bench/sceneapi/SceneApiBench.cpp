#include <benchmark/benchmark.h>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"

namespace {

void EnsureBridge() {
    testsupport::ScriptingSetup setup;
    setup.messageHandlers = false;
    setup.keepManagedStackTraces = true;
    testsupport::StartScriptingWorld(setup);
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
    DestroyObjectImmediate(static_cast<Morva::Object*>(go->m_MorvaRuntimeReferenceData.cachedPtr), true);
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
    DestroyObjectImmediate(static_cast<Morva::Object*>(go->m_MorvaRuntimeReferenceData.cachedPtr), true);
}
BENCHMARK(BM_ManagedGetPosition);

// Baseline: the native world position of the same (root) transform.
void BM_NativeGetPosition(benchmark::State& state) {
    MorvaEngine::GameObject* go = MakeObject();
    auto* native = static_cast<Morva::Transform*>(go->get_transform()->m_MorvaRuntimeReferenceData.cachedPtr);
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
