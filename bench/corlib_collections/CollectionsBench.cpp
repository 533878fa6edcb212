// Dictionary<string,int> insert and lookup against std::unordered_map<std::string,int>.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/managed/Dictionary.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"

namespace {
// Every benchmark here handles this many keys per iteration and multiplies by it in
// SetItemsProcessed, so the four rates compare key for key.
constexpr int kKeys = 10000;

// The static's initialiser runs on the first call only, so the runtime starts once although the
// benchmark library enters a function several times. Both managed benchmarks call it before their
// first allocation.
void Start() {
    static bool started = [] {
        managed::Initialize();
        return true;
    }();
    (void)started;
}
// Distinct i give distinct texts. The largest product is 9999 * 7919 = 79182081, well inside int,
// so keys are 13 to 20 characters long with a common prefix of 12.
std::string KeyText(int i) { return "quest_stage_" + std::to_string(i * 7919); }

// The managed keys live in a managed array held by the caller's frame (seen by the collector).
managed::Array<System::String*>* ManagedKeys() {
    auto* keys = managed::Array<System::String*>::New(kKeys);
    for (int i = 0; i < kKeys; ++i) keys->Get()[i] = System::String::New(KeyText(i));
    return keys;
}
std::vector<std::string> StdKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back(KeyText(i));
    return keys;
}

void BM_DictionaryInsert(benchmark::State& state) {
    Start();
    auto* keys = ManagedKeys();
    for (auto _ : state) {
        // A new map per iteration with no capacity passed, so allocation and any growth are part
        // of the time.
        auto* map = managed::New<managed::Dictionary<System::String*, int32_t>>();
        for (int i = 0; i < kKeys; ++i) map->Add(keys->Get()[i], i);
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_DictionaryInsert);

void BM_UnorderedMapInsert(benchmark::State& state) {
    auto keys = StdKeys();
    for (auto _ : state) {
        // The destructor runs at the end of each iteration, so freeing the nodes is timed too.
        std::unordered_map<std::string, int> map;
        for (int i = 0; i < kKeys; ++i) map.emplace(keys[static_cast<size_t>(i)], i);
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_UnorderedMapInsert);

void BM_DictionaryLookup(benchmark::State& state) {
    Start();
    auto* keys = ManagedKeys();
    // Equal keys that are other objects, as lookups from parsed text are.
    auto* probes = ManagedKeys();
    auto* map = managed::New<managed::Dictionary<System::String*, int32_t>>();
    for (int i = 0; i < kKeys; ++i) map->Add(keys->Get()[i], i);
    for (auto _ : state) {
        int64_t sum = 0;
        int32_t v = 0;
        // Each probe has an equal key in the map, so a pass sums 0 to 9999 and gives 49995000.
        for (int i = 0; i < kKeys; ++i) sum += map->TryGetValue(probes->Get()[i], &v) ? v : 0;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_DictionaryLookup);

void BM_UnorderedMapLookup(benchmark::State& state) {
    auto keys = StdKeys();
    // A second set of strings, so a match has to compare characters held in different buffers.
    auto probes = StdKeys();
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kKeys; ++i) map.emplace(keys[static_cast<size_t>(i)], i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kKeys; ++i) {
            auto it = map.find(probes[static_cast<size_t>(i)]);
            sum += it != map.end() ? it->second : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_UnorderedMapLookup);
}  // namespace
