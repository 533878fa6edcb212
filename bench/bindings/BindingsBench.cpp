/*
 * Compares the managed event types with plain C++ counterparts: dispatching to 1000 handlers
 * against a loop over std::function, and 10000 adds to an observed list against a vector with a
 * callback. The managed benchmarks call Setup before creating any object, while the plain ones
 * need no runtime. Handlers add into a local sum that is passed to DoNotOptimize, so their work
 * stays observable.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindingsRegistration.h"
#include "framework/bindings/EventDispatcher.h"
#include "framework/core/CoreRegistration.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "scripting-api/ScriptingApi.h"

namespace {
class BenchArgs : public System::EventArgs {
    MORVA_MEMBERLESS_CLASS("Bench", BenchArgs, System::EventArgs)

  public:
    // Nothing here assigns this, so a handler adds just its own index: one call to each of the
    // 1000 handlers adds 0 + 1 + ... + 999 = 499500.
    int32_t value = 0;
};
using Dispatcher = Pinwale::EventDispatcher<BenchArgs>;
using Handler = Pinwale::EventHandler<BenchArgs>;
using IntList = Pinwale::BindableList<int32_t>;
using IntArgs = Pinwale::ListChangedEventArgs<int32_t>;

// Runs its body once per process. The runtime is initialised before any class is registered, and
// BenchArgs comes after the framework classes.
void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    managed::Initialize();
    MorvaEngine::RegisterScriptingApiClasses();
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterBindingsClasses();
    managed::ClassList<BenchArgs>::Register(managed::GetGameImage());
}

constexpr int kHandlers = 1000;
constexpr int kAdds = 10000;

void BM_DispatchTo1kHandlers(benchmark::State& state) {
    Setup();
    managed::Handle<Dispatcher> d(managed::New<Dispatcher>());
    int64_t sum = 0;
    // The delegate captures this pointer by value, so the handlers must not be dispatched after
    // the function returns and sum is gone.
    int64_t* s = &sum;
    for (int i = 0; i < kHandlers; ++i) {
        d->AddHandler(managed::NewDelegate<Handler>([s, i](System::Object*, BenchArgs* e) { *s += e->value + i; }),
                      false);
    }
    managed::Handle<BenchArgs> args(managed::New<BenchArgs>());
    for (auto _ : state) {
        d->Dispatch(args.Get());
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DispatchTo1kHandlers);

void BM_StdFunctionLoop1k(benchmark::State& state) {
    int64_t sum = 0;
    std::vector<std::function<void(int)>> handlers;
    for (int i = 0; i < kHandlers; ++i) handlers.emplace_back([&sum, i](int v) { sum += v + i; });
    for (auto _ : state) {
        for (auto& h : handlers) h(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StdFunctionLoop1k);

void BM_BindableList10kAdds(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        // A new list per pass makes every pass grow from empty; creating and binding it is
        // therefore part of the measured time.
        auto* list = managed::New<IntList>();
        int64_t seen = 0;
        int64_t* s = &seen;
        list->Bind(managed::NewDelegate<Pinwale::EventHandler<IntArgs>>(
            [s](System::Object*, IntArgs* e) { *s += e->get_Index(); }));
        for (int i = 0; i < kAdds; ++i) list->Add(i);
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_BindableList10kAdds);

void BM_VectorWithObserver10kAdds(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int32_t> v;
        int64_t seen = 0;
        std::function<void(int)> observer = [&seen](int index) { seen += index; };
        for (int i = 0; i < kAdds; ++i) {
            v.push_back(i);
            // Called after push_back, so size minus one is the index just filled. A pass sums 0 to
            // 9999, which is 49995000.
            observer(static_cast<int>(v.size()) - 1);
        }
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_VectorWithObserver10kAdds);
}  // namespace
