/*
 * Times the framework's logger and tuples, with a locked snprintf and a std::pair as plain
 * yardsticks. Setup prepares the runtime and installs one handler, and the managed benchmarks call
 * it themselves, so each can run alone. The log level is shared state, so each logger benchmark
 * sets the one it needs before its loop.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <utility>

#include "framework/core/CoreRegistration.h"
#include "framework/core/lang/Tuple.h"
#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"

namespace {
// Keeps no count: it only hands the report pointer to DoNotOptimize, so the handled benchmark
// measures the logger and not any output.
class CountingHandler : public Pinwale::ILoggerHandler {
    MORVA_CLASS("Bench", CountingHandler, System::Object)

  public:
    void HandleLog(Pinwale::LoggerReport* report) override { benchmark::DoNotOptimize(report); }
};
MORVA_BIND(CountingHandler) { b.Interface<Pinwale::ILoggerHandler>(); }

// Runs its body once per process. A second pass would add another handler, and handled messages
// would then cost more.
void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    managed::Initialize();
    MorvaEngine::RegisterScriptingApiClasses();
    Pinwale::RegisterFrameworkClasses();
    // The handler's class is registered before the first instance is created below.
    managed::ClassList<CountingHandler>::Register(managed::GetGameImage());
    Pinwale::SetDebugBuildForTests(0);
    Pinwale::Logger::AddHandler(managed::New<CountingHandler>());
}

void BM_LockedSnprintfLine(benchmark::State& state) {
    std::mutex m;
    char buffer[256];
    for (auto _ : state) {
        std::lock_guard<std::mutex> lock(m);
        // The line comes to 54 characters, well inside the buffer. The lock is never contended, as
        // the mutex is local.
        int n = std::snprintf(buffer, sizeof(buffer), "[%s][%s][%s]%s", "2026-12-16 23:00:00", "Info", "Pinwale.Bench",
                              "message text");
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer);
    }
}

void BM_LoggerInfoHandled(benchmark::State& state) {
    Setup();
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::All);
    Pinwale::ILogger* log = Pinwale::Logger::Get("Pinwale.Bench");
    // Built before the loop, so creating the string is not part of the timing.
    managed::Handle<System::String> message(System::String::New("message text"));
    for (auto _ : state) log->Info(message.Get());
}

void BM_LoggerInfoMasked(benchmark::State& state) {
    Setup();
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Fatal);
    Pinwale::ILogger* log = Pinwale::Logger::Get("Pinwale.Bench");
    managed::Handle<System::String> message(System::String::New("message text"));
    for (auto _ : state) log->Info(message.Get());
    // Puts the level back, since it would outlast this benchmark.
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::All);
}

void BM_StdPairHashEquals(benchmark::State& state) {
    std::pair<int, int> a{1, 2}, b{1, 2};
    for (auto _ : state) {
        // Makes the compiler assume the pair may have changed, so neither the hash nor the
        // comparison can be computed in advance.
        benchmark::DoNotOptimize(a);
        // Multiplication binds tighter than ^, so where std::hash<int> returns its argument, {1,
        // 2} gives 33 ^ 2 = 35.
        size_t h = std::hash<int>()(a.first) * 33 ^ std::hash<int>()(a.second);
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(a == b);
    }
}

void BM_TupleHashEquals(benchmark::State& state) {
    Setup();
    // Two tuples with equal contents are created separately, so Equals is not simply given the
    // same variable twice.
    managed::Handle<Pinwale::Tuple<int32_t, int32_t>> a(Pinwale::TupleFactory::Create(1, 2));
    managed::Handle<Pinwale::Tuple<int32_t, int32_t>> b(Pinwale::TupleFactory::Create(1, 2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.Get()->GetHashCode());
        benchmark::DoNotOptimize(a.Get()->Equals(b.Get()));
    }
}
}  // namespace

BENCHMARK(BM_LockedSnprintfLine);
BENCHMARK(BM_LoggerInfoHandled);
BENCHMARK(BM_LoggerInfoMasked);
BENCHMARK(BM_StdPairHashEquals);
BENCHMARK(BM_TupleHashEquals);
