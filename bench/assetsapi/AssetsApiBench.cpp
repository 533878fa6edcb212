/*
 * Times loading one text asset by path in three ways: through the managed scripting API, through
 * the native call by class ID, and as a bare multimap search. The two engine cases share a world
 * that the first of them builds and the other reuses, holding a thousand named assets under
 * lower-case paths. The multimap case builds its own table from the same paths and needs no
 * engine. Each case repeats the same lookup a thousand times per iteration and reports single
 * lookups as items.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Resources/ResourceManager.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "testsupport/ScriptingSetup.h"

namespace {

constexpr int kResources = 1000;
constexpr int kCalls = 1000;

// Keys are lower case while the benchmarks ask for "UI/Panels/Panel500"; once lower-cased, that
// equals PathOf(500).
std::string PathOf(int i) { return "ui/panels/panel" + std::to_string(i); }

// The bridge with the scripting API and a resource manager of kResources text assets.
void EnsureWorld() {
    // The library may call a benchmark function several times while it settles the iteration
    // count, so the world must be built on the first call only.
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.messageHandlers = false;
    setup.keepManagedStackTraces = true;
    testsupport::StartScriptingWorld(setup);
    ResourceManager* resources = CreateObject<ResourceManager>();
    SetGlobalManagerAt(kResourceManager, resources);
    for (int i = 0; i < kResources; ++i) {
        Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
        asset->SetName(("panel" + std::to_string(i)).c_str());
        resources->AddResource(PathOf(i), asset->GetInstanceID());
    }
}

void BM_ManagedResourcesLoad(benchmark::State& state) {
    EnsureWorld();
    // The managed string and the type are made before the loop, so the timing covers the loads
    // alone.
    System::String* path = System::String::New("UI/Panels/Panel500");
    System::Type* type = managed::TypeOf<MorvaEngine::TextAsset>();
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(MorvaEngine::Resources::Load(path, type));
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ManagedResourcesLoad);

// The native load by class ID the engine offers, with the UTF-8 path already made.
void BM_NativeLoadResource(benchmark::State& state) {
    EnsureWorld();
    const std::string path = "UI/Panels/Panel500";
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(LoadResource(path, Morva::TextAsset::kClassID));
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_NativeLoadResource);

// Baseline: lower-casing the key and finding it in a std::multimap of the same paths.
void BM_MultimapLookup(benchmark::State& state) {
    std::multimap<std::string, int> table;
    for (int i = 0; i < kResources; ++i) table.emplace(PathOf(i), i);
    const std::string path = "UI/Panels/Panel500";
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(table.find(ToLower(path)));
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_MultimapLookup);

}  // namespace
