/*
 * Times the clean-up of a raw managed stack trace against a plain line-by-line copy of the same
 * text. Both benchmarks build their input with the same helper before timing starts and report
 * bytes of input per second, so the gap between them is the cost of the processing beyond
 * splitting and copying.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "scripting-api/logging/StackTraceUtility.h"

namespace {

std::string RawTrace() {
    std::string raw;
    for (int i = 0; i < 4; ++i) {
        raw += "  at Vantor.Battle.Unit" + std::to_string(i) + ".Attack (System.Int32 target) [0x0001" +
               std::to_string(i) + "] in /Project/Assets/Battle/Unit.cs:" + std::to_string(40 + i) + "\n";
        raw += "  at MorvaEngine.MonoBehaviour.Invoke (System.String) [0x00000] in <filename unknown>:0\n";
        raw += "  at MorvaEngine.SetupCoroutine.InvokeMember (System.Object) [0x00000] in <filename unknown>:0\n";
    }
    return raw;
}

void BM_PostprocessStacktrace(benchmark::State& state) {
    const std::string raw = RawTrace();
    for (auto _ : state) {
        std::string text = MorvaEngine::StackTraceUtility::PostprocessStacktraceText(raw, true);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}
BENCHMARK(BM_PostprocessStacktrace);

// Baseline: the same text split at line breaks and copied line by line.
void BM_SplitAndCopyLines(benchmark::State& state) {
    const std::string raw = RawTrace();
    for (auto _ : state) {
        std::string text;
        text.reserve(raw.size());
        std::string_view rest(raw);
        // Each line in the input ends with a newline, so stopping when none is found leaves
        // nothing uncopied.
        for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
            std::string line(rest.substr(0, end));
            text += line;
            text += '\n';
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}
BENCHMARK(BM_SplitAndCopyLines);

}  // namespace
