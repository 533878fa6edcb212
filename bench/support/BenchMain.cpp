// The benchmarks' main: Google Benchmark's, plus a watch on the engine's log and on the framework's
// loggers. A benchmark whose world logs an error, an assertion or an exception, through either,
// measured something other than what a player runs, so its figures are marked as failed and the
// program exits non-zero. Programs that link neither see no log (both hooks are weak references).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/logging/LoggedFaults.h"

enum class LogType : int;
uint64_t GetLogMessageCount(LogType type) __attribute__((weak));
typedef void (*LogReceivedCallback)(const std::string& message, const std::string& stackTrace, LogType type);
void SetLogReceivedCallback(LogReceivedCallback callback, bool anyThread) __attribute__((weak));

namespace Pinwale {
void SetLoggedFaultObserver(LoggedFaultObserver observer) __attribute__((weak));
}  // namespace Pinwale

namespace {

// The first fault's text since the last report, for the failure's message (benchmarks silence the console).
// The framework's loggers are told on whichever thread logged.
std::mutex s_FirstFaultMutex;
std::string s_FirstFault;
void KeepFirstFaultText(std::string_view text) {
    std::lock_guard<std::mutex> lock(s_FirstFaultMutex);
    if (s_FirstFault.empty()) s_FirstFault = std::string(text.substr(0, 200));
}
void KeepFirstFault(const std::string& message, const std::string&, LogType type) {
    const int kind = int(type);
    if (kind == 0 || kind == 1 || kind == 4) KeepFirstFaultText(message);
}

std::atomic<uint64_t> s_LoggerFaults{0};
void CountLoggerFault(Pinwale::LogLevel, std::string_view callerName, std::string_view message) {
    s_LoggerFaults.fetch_add(1);
    KeepFirstFaultText(std::string(callerName) + ": " + std::string(message));
}

std::string FirstFault() {
    std::lock_guard<std::mutex> lock(s_FirstFaultMutex);
    return s_FirstFault;
}

uint64_t Faults() {
    uint64_t faults = s_LoggerFaults.load();
    // Error, assertion and exception (the managed log type's numbering).
    if (&GetLogMessageCount != nullptr)
        faults += GetLogMessageCount(LogType(0)) + GetLogMessageCount(LogType(1)) + GetLogMessageCount(LogType(4));
    return faults;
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
                                " error(s) or exception(s), the first: " + FirstFault();
        }
        {
            std::lock_guard<std::mutex> lock(s_FirstFaultMutex);
            s_FirstFault.clear();
        }
        reported_ = faults;
        failed_ = true;
        ConsoleReporter::ReportRuns(marked);
    }
    bool Failed() const { return failed_; }
    void Start() {
        if (&SetLogReceivedCallback != nullptr) SetLogReceivedCallback(&KeepFirstFault, false);
        if (&Pinwale::SetLoggedFaultObserver != nullptr) Pinwale::SetLoggedFaultObserver(&CountLoggerFault);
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
