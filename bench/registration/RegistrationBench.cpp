// Registration of every module at start-up (one pass: classes register once per process) beside
// the same number of inserts into a std::unordered_map keyed by the members' names, the least a
// by-name registry can do. Records: classes, fields, methods and properties.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/bindings/BindingsRegistration.h"
#include "framework/core/CoreRegistration.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "scripting-api/ScriptingApi.h"

namespace {
std::vector<std::string> g_registryKeys;

void CollectRegistryKeys() {
    g_registryKeys.clear();
    for (managed::Image* image : {managed::GetEngineImage(), managed::GetGameImage()}) {
        for (managed::Class* k : image->GetClasses()) {
            std::string name = k->GetFullName();
            g_registryKeys.push_back(name);
            for (managed::Field* f : k->GetFields()) g_registryKeys.push_back(name + "::" + f->GetName());
            for (managed::Method* m : k->GetMethods()) {
                g_registryKeys.push_back(name + "::" + m->GetName() + "/" + std::to_string(m->GetParamCount()));
            }
            for (const managed::PropertyInfo& p : k->GetProperties()) g_registryKeys.push_back(name + "::" + p.name);
        }
    }
}

void BM_RegisterAllModules(benchmark::State& state) {
    managed::Initialize();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        MorvaEngine::RegisterScriptingApiClasses();
        Pinwale::RegisterFrameworkClasses();
        Pinwale::RegisterBindingsClasses();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    CollectRegistryKeys();
    state.counters["records"] = static_cast<double>(g_registryKeys.size());
    state.counters["ns_per_record"] = benchmark::Counter(static_cast<double>(g_registryKeys.size()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Classes register once per process: one timed pass.
BENCHMARK(BM_RegisterAllModules)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HashMapInsertsBaseline(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::unordered_map<std::string, const void*> map;
        for (const std::string& key : g_registryKeys) map.emplace(key, &key);
        benchmark::DoNotOptimize(map);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["records"] = static_cast<double>(g_registryKeys.size());
}
// The first pass is as cold as the registration's; the repeated one shows the warm cost.
BENCHMARK(BM_HashMapInsertsBaseline)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HashMapInsertsBaseline)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
