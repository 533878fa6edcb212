/*
 * Compares the framework's cache adapter with an unordered map behind a shared mutex, once for
 * reading a present key and once for overwriting one. The adapter benchmarks need the scripting
 * world, so they call Setup first; the map versions run without it. Both sides use the same key
 * text and 32-bit integer values.
 */
#include <benchmark/benchmark.h>

#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "framework/core/CoreRegistration.h"
#include "framework/core/caching/CacheAdapter.h"
#include "platform/managed/Box.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// The engine world the framework runs in: the cache's application-cache object is a game object, made
// through the engine's internal calls.
void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.registerGameClasses = &Pinwale::RegisterFrameworkClasses;
    testsupport::StartScriptingWorld(setup);
}

// The mutex guards the map: lookups take it shared and stores take it exclusively.
struct LockedMap {
    std::shared_mutex mutex;
    std::unordered_map<std::u16string, int32_t> map;
};

void BM_SharedMutexMapFindHit(benchmark::State& state) {
    LockedMap m;
    const std::u16string key = u"player.profile";
    m.map[key] = 7;
    for (auto _ : state) {
        std::shared_lock<std::shared_mutex> lock(m.mutex);
        auto it = m.map.find(key);
        // The iterator is used without an end check because the key was stored before the loop and
        // nothing removes it.
        benchmark::DoNotOptimize(it->second);
    }
}

void BM_CacheAdapterTryGetHit(benchmark::State& state) {
    Setup();
    Pinwale::ICacheAdapter* cache = Pinwale::CacheAdapter::Create(System::String::New("bench.read"));
    managed::Handle<System::String> key(System::String::New("player.profile"));
    cache->Set(key.Get(), -1, managed::Box<int32_t>(7));
    for (auto _ : state) {
        int32_t value = 0;
        // The type asked for matches the int32_t boxed by Set above, which this lookup relies on
        // to be a hit.
        benchmark::DoNotOptimize(cache->TryGet<int32_t>(key.Get(), &value));
        benchmark::DoNotOptimize(value);
    }
}

void BM_SharedMutexMapStore(benchmark::State& state) {
    LockedMap m;
    const std::u16string key = u"player.profile";
    int32_t n = 0;
    for (auto _ : state) {
        std::unique_lock<std::shared_mutex> lock(m.mutex);
        // Only the first pass inserts; later ones assign to the existing entry, so the map stays
        // at one element.
        m.map.insert_or_assign(key, ++n);
    }
}

void BM_CacheAdapterStoreWithExpiry(benchmark::State& state) {
    Setup();
    Pinwale::ICacheAdapter* cache = Pinwale::CacheAdapter::Create(System::String::New("bench.write"));
    managed::Handle<System::String> key(System::String::New("player.profile"));
    // Boxed once outside the loop, so the timed part is the store and not the creation of the
    // value.
    managed::Handle<System::Object> value(managed::Box<int32_t>(7));
    for (auto _ : state) cache->Set(key.Get(), 30, value.Get());
    cache->Clear();
}

}  // namespace

BENCHMARK(BM_SharedMutexMapFindHit);
BENCHMARK(BM_CacheAdapterTryGetHit);
BENCHMARK(BM_SharedMutexMapStore);
BENCHMARK(BM_CacheAdapterStoreWithExpiry);
// Expands to main, which runs the benchmarks registered anywhere in the program.
BENCHMARK_MAIN();
