/*
 * Measures managed events, pooled lists and an indexed set against plain counterparts doing the
 * same work, so the figures are meant to be read in groups. Benchmarks that touch managed types
 * first call EnsureRuntime; those built on the standard library need no set-up. Objects that live
 * across iterations are created before the timed loop, and results go through g_sink or
 * DoNotOptimize so the compiler cannot drop the work.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/ui/IndexedSet.h"
#include "scripting-api/ui/ObjectPool.h"
#include "scripting-api/ui/UiGenerics.h"

namespace {
using namespace MorvaEngine;

// Several benchmarks call this and may run in any combination, so the flag limits initialisation
// and class registration to once per process.
void EnsureRuntime() {
    static bool done = false;
    if (done) return;
    done = true;
    managed::Initialize();
    Events::RegisterEventClasses();
    UI::RegisterUiGenericClasses();
}

// Being at namespace scope, it can be changed by the listeners without a capture, which keeps the
// lambdas stateless.
int32_t g_sink = 0;
constexpr int kListeners = 4;

void BM_EventInvokeFourListeners(benchmark::State& state) {
    EnsureRuntime();
    auto* ev = managed::New<Events::MorvaEvent<int32_t>>();
    for (int i = 0; i < kListeners; ++i) {
        ev->AddListener(managed::NewDelegate<Events::MorvaAction<int32_t>>([](int32_t v) { g_sink += v; }));
    }
    int32_t n = 0;
    // With four listeners each adding the argument, the call with n = 3 adds 12 to g_sink.
    for (auto _ : state) ev->Invoke(++n);
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_EventInvokeFourListeners);

void BM_StdFunctionVectorFourListeners(benchmark::State& state) {
    std::vector<std::function<void(int32_t)>> listeners;
    for (int i = 0; i < kListeners; ++i) listeners.emplace_back([](int32_t v) { g_sink += v; });
    int32_t n = 0;
    for (auto _ : state) {
        ++n;
        for (auto& f : listeners) f(n);
    }
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_StdFunctionVectorFourListeners);

using IntList = managed::List<int32_t>;

void BM_PoolGetRelease(benchmark::State& state) {
    EnsureRuntime();
    // The delegate empties a list. Without it, a list reused from the pool would still carry the
    // elements of earlier iterations.
    auto* pool = managed::New<UI::ObjectPool<IntList*>>(
        nullptr, managed::NewDelegate<Events::MorvaAction<IntList*>>([](IntList* l) { l->Clear(); }));
    for (auto _ : state) {
        IntList* a = pool->Get();
        IntList* b = pool->Get();  // a nested dispatch holds two
        a->Add(1);
        b->Add(2);
        pool->Release(b);
        pool->Release(a);
    }
}
BENCHMARK(BM_PoolGetRelease);

void BM_FreshManagedLists(benchmark::State& state) {
    EnsureRuntime();
    for (auto _ : state) {
        auto* a = managed::New<IntList>();
        auto* b = managed::New<IntList>();
        a->Add(1);
        b->Add(2);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_FreshManagedLists);

void BM_MallocVectors(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int32_t> a, b;
        a.push_back(1);
        b.push_back(2);
        // Passing the data pointer out keeps the heap allocation made by push_back from being
        // optimised away.
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_MallocVectors);

constexpr int kItems = 256;

void BM_IndexedSetAddContainsRemove(benchmark::State& state) {
    EnsureRuntime();
    auto* items = managed::Array<System::Object*>::New(kItems);
    for (int i = 0; i < kItems; ++i) items->Get()[i] = managed::New<IntList>();
    auto* set = managed::New<UI::Collections::IndexedSet<System::Object*>>();
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) set->Add(items->Get()[i]);
        for (int i = 0; i < kItems; ++i) benchmark::DoNotOptimize(set->Contains(items->Get()[i]));
        // Only even positions are removed, 128 of 256, so Clear still has the other half to drop
        // and the next iteration starts from an empty set.
        for (int i = 0; i < kItems; i += 2) set->Remove(items->Get()[i]);
        set->Clear();
    }
}
BENCHMARK(BM_IndexedSetAddContainsRemove);

// The same operations on an unordered map from pointer to position beside a vector.
void BM_UnorderedMapVectorAddContainsRemove(benchmark::State& state) {
    std::vector<int> storage(kItems);
    std::vector<void*> list;
    std::unordered_map<void*, int> index;
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            void* p = &storage[static_cast<size_t>(i)];
            // The current list size is the slot the pointer will take. A pointer already present
            // makes emplace return false and is not pushed twice.
            if (index.emplace(p, static_cast<int>(list.size())).second) list.push_back(p);
        }
        for (int i = 0; i < kItems; ++i) benchmark::DoNotOptimize(index.count(&storage[static_cast<size_t>(i)]));
        for (int i = 0; i < kItems; i += 2) {
            auto it = index.find(&storage[static_cast<size_t>(i)]);
            // Copied before the erase, which invalidates the iterator.
            int at = it->second;
            index.erase(it);
            void* last = list.back();
            // The last pointer fills the gap: removing item 0 moves item 255 to slot 0 and records
            // that. At i = 170, 171 entries remain and item 170 is itself the last; without this
            // check, index[last] would insert the key just erased.
            if (at != static_cast<int>(list.size()) - 1) {
                list[static_cast<size_t>(at)] = last;
                index[last] = at;
            }
            list.pop_back();
        }
        list.clear();
        index.clear();
    }
}
BENCHMARK(BM_UnorderedMapVectorAddContainsRemove);

}  // namespace
