/*
 * Times two engine services against plain C++ doing the same job: posting callbacks to a queue and
 * draining it, and reading one integer by string key. Data and keys are built before the timed
 * loops, so only posting, draining and lookups are measured. The managed benchmarks start the
 * runtime themselves through a one-time step, so either can run alone or in any order, while the
 * baselines need none of it.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/caching/Caches.h"
#include "framework/core/threading/ActionQueue.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"

namespace {
void Setup() {
    // The flag is a plain bool without a lock, which relies on the benchmarks running one after
    // another on one thread.
    static bool done = false;
    if (done) return;
    done = true;
    managed::Initialize();
    MorvaEngine::RegisterScriptingApiClasses();
    Pinwale::RegisterFrameworkClasses();
}

constexpr int kBatch = 64;
int g_counter = 0;

void BM_StdFunctionQueuePostAndDrain(benchmark::State& state) {
    std::mutex lock;
    std::vector<std::function<void()>> pending;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            std::lock_guard<std::mutex> guard(lock);
            pending.emplace_back([] { ++g_counter; });
        }
        std::vector<std::function<void()>> batch;
        {
            // Swapping takes all 64 callbacks under one short lock, and they run after it is
            // released, so a callback that posted again would not deadlock.
            std::lock_guard<std::mutex> guard(lock);
            batch.swap(pending);
        }
        for (auto& f : batch) f();
    }
    benchmark::DoNotOptimize(g_counter);
}

void BM_ActionQueuePostAndDrain(benchmark::State& state) {
    Setup();
    managed::Handle<Pinwale::ActionQueue> queue(managed::New<Pinwale::ActionQueue>());
    managed::Handle<System::Action> action(managed::NewDelegate<System::Action>([] { ++g_counter; }));
    for (auto _ : state) {
        // One delegate made before the loop is queued 64 times, so creating it stays out of the
        // timing.
        for (int i = 0; i < kBatch; ++i) queue.Get()->Enqueue(action.Get());
        queue.Get()->ProcessAll(nullptr);
    }
    benchmark::DoNotOptimize(g_counter);
}

void BM_SharedMutexMapRead(benchmark::State& state) {
    std::shared_mutex lock;
    std::unordered_map<std::string, int> map{{"Pinwale.Accounts.SessionKey", 5}};
    std::string key = "Pinwale.Accounts.SessionKey";
    for (auto _ : state) {
        std::shared_lock<std::shared_mutex> guard(lock);
        // The key was put in the map above, so find cannot return end() here.
        benchmark::DoNotOptimize(map.find(key)->second);
    }
}

void BM_ConcurrentMemoryRead(benchmark::State& state) {
    Setup();
    managed::Handle<Pinwale::ConcurrentMemory> memory(managed::New<Pinwale::ConcurrentMemory>());
    managed::Handle<System::String> key(System::String::New("Pinwale.Accounts.SessionKey"));
    memory.Get()->Set<int32_t>(key.Get(), 5);
    for (auto _ : state) benchmark::DoNotOptimize(memory.Get()->Get<int32_t>(key.Get()));
}

BENCHMARK(BM_StdFunctionQueuePostAndDrain);
BENCHMARK(BM_ActionQueuePostAndDrain);
BENCHMARK(BM_SharedMutexMapRead);
BENCHMARK(BM_ConcurrentMemoryRead);
}  // namespace

BENCHMARK_MAIN();
