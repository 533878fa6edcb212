// The benchmarks' main: Google Benchmark's, plus a watch on the engine's log. A benchmark whose world
// logs an error, an assertion or an exception measured something other than what a player runs, so
// its figures are marked as failed and the program exits non-zero. Programs that do not link the
// engine see no log (the counter is a weak reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class LogType : int;
uint64_t GetLogMessageCount(LogType type) __attribute__((weak));
typedef void (*LogReceivedCallback)(const std::string& message, const std::string& stackTrace, LogType type);
void SetLogReceivedCallback(LogReceivedCallback callback, bool anyThread) __attribute__((weak));

namespace {

// The first fault's text since the last report, for the failure's message (benchmarks silence the console).
std::string s_FirstFault;
void KeepFirstFault(const std::string& message, const std::string&, LogType type) {
    const int kind = int(type);
    if (s_FirstFault.empty() && (kind == 0 || kind == 1 || kind == 4)) s_FirstFault = message.substr(0, 200);
}

uint64_t Faults() {
    if (&GetLogMessageCount == nullptr) return 0;
    // Error, assertion and exception (the managed log type's numbering).
    return GetLogMessageCount(LogType(0)) + GetLogMessageCount(LogType(1)) + GetLogMessageCount(LogType(4));
}

// Checks the log after each benchmark's runs; the faults are the ones logged since the last report,
// which covers the world's set-up inside the benchmark's first run.
class WatchingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        const uint64_t faults = Faults();
        if (faults == reported_) {
            ConsoleReporter::ReportRuns(runs);
            return;
        }
        std::vector<Run> marked = runs;
        for (Run& run : marked) {
            run.error_occurred = true;
            run.error_message = "its world logged " + std::to_string(faults - reported_) +
                                " error(s) or exception(s), the first: " + s_FirstFault;
        }
        s_FirstFault.clear();
        reported_ = faults;
        failed_ = true;
        ConsoleReporter::ReportRuns(marked);
    }
    bool Failed() const { return failed_; }
    void Start() {
        if (&SetLogReceivedCallback != nullptr) SetLogReceivedCallback(&KeepFirstFault, false);
        reported_ = Faults();
    }

  private:
    uint64_t reported_ = 0;
    bool failed_ = false;
};

}  // namespace

// Weak: a program with a main of its own (a custom set-up) keeps it.
__attribute__((weak)) int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    WatchingReporter reporter;
    reporter.Start();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Failed()) {
        std::fprintf(stderr, "benchmark: a world logged errors or exceptions; its figures do not count\n");
        return 1;
    }
    return 0;
}
