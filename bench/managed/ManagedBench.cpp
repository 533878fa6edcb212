/*
 * Compares the managed runtime's basic operations with their plain C++ counterparts: allocation of
 * objects, strings and arrays, method calls and element access, plus full collections and liveness
 * walks over a linked heap. Benchmarks that touch the runtime call Setup first, which starts it
 * once for the process and registers the one class used as test object. Garbage made by one
 * benchmark stays in the shared heap until a collection, so the managed allocation figures include
 * the collector's work.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/List.h"
#include "platform/managed/Liveness.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"

namespace {
// The test object: Tick is the target of the call benchmarks, next links objects into the chains
// that the collection and liveness benchmarks walk, and pad only adds size. BM_MallocFree48 uses
// sizeof(Probe), so it follows any change to the fields, but the 48 in the benchmark names does
// not.
class Probe : public System::Object {
    MORVA_CLASS("Bench", Probe, System::Object)

  public:
    virtual void Tick() { ++ticks; }
    int32_t ticks = 0;
    Probe* next = nullptr;
    int32_t pad[4] = {};
};

// Makes Tick known to the runtime by name, which the two Invoke benchmarks depend on.
MORVA_BIND(Probe) { MORVA_METHOD(Tick, managed::kVirtualMethod); }

// Initialises on the first call only and returns Probe's class each time. The class must be
// registered with an image before ClassOf is asked for it.
managed::Class* Setup() {
    static managed::Class* k = nullptr;
    if (!k) {
        managed::Initialize();
        managed::Image* image = managed::CreateImage("Bench.dll");
        managed::ClassList<Probe>::Register(image);
        k = managed::ClassOf<Probe>();
    }
    return k;
}

void BM_MallocFree48(benchmark::State& state) {
    for (auto _ : state) {
        void* p = std::malloc(sizeof(Probe));
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_MallocFree48);

// Allocation rate, collections included (the collector reclaims what the loop drops).
void BM_NewObject48(benchmark::State& state) {
    Setup();
    for (auto _ : state) benchmark::DoNotOptimize(managed::New<Probe>());
}
BENCHMARK(BM_NewObject48);

void BM_StdString16(benchmark::State& state) {
    for (auto _ : state) {
        // Sixteen characters are one more than libstdc++ stores inside the string object, so with
        // that library each iteration also allocates and frees memory.
        std::string s("sixteen chars ok");
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_StdString16);

void BM_NewString16(benchmark::State& state) {
    Setup();
    for (auto _ : state) benchmark::DoNotOptimize(System::String::New("sixteen chars ok"));
}
BENCHMARK(BM_NewString16);

// A full collection with a live heap of N linked objects held by a handle.
void BM_FullCollection(benchmark::State& state) {
    Setup();
    Probe* head = nullptr;
    for (int64_t i = 0; i < state.range(0); ++i) {
        Probe* p = managed::New<Probe>();
        // Each new object points at the one before, so the last one made reaches all N. A single
        // handle on it keeps the whole chain alive.
        p->next = head;
        head = p;
    }
    managed::Handle<Probe> keep(head);
    // Drops the local pointer, leaving the handle to hold the chain during the collections.
    head = nullptr;
    for (auto _ : state) managed::Collect();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullCollection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The unused-asset sweep's walk over the same heap, reporting nothing (as the sweep's filter, the engine
// objects' wrappers, reports few of the blocks it reaches), against the collection above.
void BM_LivenessWalk(benchmark::State& state) {
    Setup();
    Probe* head = nullptr;
    for (int64_t i = 0; i < state.range(0); ++i) {
        Probe* p = managed::New<Probe>();
        p->next = head;
        head = p;
    }
    managed::Handle<Probe> keep(head);
    // The filter is the string class and the chain holds only Probe objects, so the walk visits
    // them all and the callback has nothing to count. A total other than zero marks the run as
    // failed.
    managed::Class* unreported = managed::ClassOf<System::String>();
    int64_t reported = 0;
    auto count = [](System::Object**, int n, void* user) { *static_cast<int64_t*>(user) += n; };
    for (auto _ : state) {
        managed::LivenessState* walk = managed::BeginLiveness(unreported, 64, count, &reported);
        managed::LivenessFromRoot(keep.Get(), walk);
        managed::EndLiveness(walk);
    }
    if (reported != 0) state.SkipWithError("the walk reported objects outside its filter");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LivenessWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DirectVirtualCall(benchmark::State& state) {
    Setup();
    Probe* p = managed::New<Probe>();
    // The volatile pointer is read again on each iteration, so the compiler cannot assume which
    // object it points to and replace the virtual call with a direct or inlined one.
    Probe* volatile target = p;
    for (auto _ : state) {
        target->Tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectVirtualCall);

void BM_StdFunctionCall(benchmark::State& state) {
    Setup();
    Probe* p = managed::New<Probe>();
    // The lambda holds just one pointer and is built before the loop, so the timing covers the
    // call through std::function and then Tick, not the construction.
    std::function<void()> f = [p] { p->Tick(); };
    for (auto _ : state) {
        f();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StdFunctionCall);

void BM_InvokeByMethodHandle(benchmark::State& state) {
    managed::Class* k = Setup();
    // The lookup by name and parameter count happens once, outside the loop. BM_InvokeByName
    // passes the name on each iteration, so the difference between the two shows what going by
    // name costs.
    const managed::Method* m = managed::FindMethod(k, "Tick", 0);
    Probe* p = managed::New<Probe>();
    System::Exception* ex = nullptr;
    for (auto _ : state) benchmark::DoNotOptimize(managed::Invoke(m, p, nullptr, &ex));
}
BENCHMARK(BM_InvokeByMethodHandle);

void BM_InvokeByName(benchmark::State& state) {
    Setup();
    Probe* p = managed::New<Probe>();
    System::Exception* ex = nullptr;
    for (auto _ : state) {
        // Built inside the loop, so an empty argument list is part of the cost of each call by
        // name.
        managed::ArgumentList args;
        benchmark::DoNotOptimize(managed::InvokeByName(p, "Tick", args, &ex));
    }
}
BENCHMARK(BM_InvokeByName);

// Arrays: a typed array made by its C++ type and one made by class (as the engine and reflection make them),
// against a std::vector of the same elements; then a pass reading every element through the typed view.
void BM_StdVectorInt16(benchmark::State& state) {
    for (auto _ : state) {
        // The sixteen elements are set to zero, so this times an allocation, a 64-byte clear and a
        // free.
        std::vector<int32_t> v(16);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_StdVectorInt16);

void BM_NewArrayInt16(benchmark::State& state) {
    Setup();
    for (auto _ : state) benchmark::DoNotOptimize(managed::Array<int32_t>::New(16));
}
BENCHMARK(BM_NewArrayInt16);

void BM_NewArrayByClass16(benchmark::State& state) {
    managed::Class* k = Setup();
    for (auto _ : state) benchmark::DoNotOptimize(managed::NewArray(k, 16));
}
BENCHMARK(BM_NewArrayByClass16);

void BM_StdVectorSum(benchmark::State& state) {
    std::vector<int32_t> v(static_cast<size_t>(state.range(0)), 3);
    for (auto _ : state) {
        // A 64-bit sum in both this and the managed version, so the additions are the same. With
        // 4,096 elements of 3, each pass gives 12,288.
        int64_t sum = 0;
        for (size_t i = 0; i < v.size(); ++i) sum += v[i];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StdVectorSum)->Arg(4096);

void BM_ArrayIndexSum(benchmark::State& state) {
    Setup();
    auto* a = managed::Array<int32_t>::New(static_cast<int32_t>(state.range(0)));
    for (int32_t& e : *a) e = 3;
    for (auto _ : state) {
        int64_t sum = 0;
        // Asks the array for its length on each step and reads through its own index operator, so
        // any cost these add over the vector loop shows in the result.
        for (int32_t i = 0; i < a->Length(); ++i) sum += (*a)[i];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ArrayIndexSum)->Arg(4096);
}  // namespace
