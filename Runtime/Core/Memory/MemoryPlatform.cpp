/*
 * Passes memory reports on to the engine's console and log services. A report goes first to the
 * optional hook, then to the log reporter; the service calls run inside try blocks that fall back
 * to stdio, so an exception thrown there does not reach the heap that made the report.
 */
#include "Runtime/Core/Memory/MemoryPlatform.h"

#include <atomic>
#include <cstdio>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace MemoryPlatform {

namespace {
std::atomic<ReportHook> g_ReportHook{nullptr};

// The reporter builds texts on the heap; when even that fails, the console line must do.
void Emit(const char* message, int line, uint32_t mode) {
    try {
        EmitLogMessage(message, 0, "", line, mode, 0, 0);
    } catch (...) {
        std::fputs(message, stderr);
        std::fputc('\n', stderr);
    }
}
}  // namespace

void SetReportHook(ReportHook hook) { g_ReportHook.store(hook); }

void ReportError(const char* message, int line) {
    // Loading the hook once into a local means that a SetReportHook(nullptr) from another thread
    // cannot clear it between the test and the call.
    if (ReportHook hook = g_ReportHook.load()) hook(message, line, kLogModeError);
    Emit(message, line, kLogModeError);
}

void ReportFatal(const char* message, int line) {
    constexpr uint32_t kMode = kLogModeError | kLogModeFatal | kLogModeSevere;
    if (ReportHook hook = g_ReportHook.load()) hook(message, line, static_cast<int>(kMode));
    try {
        ::PrintToConsole("%s", message);
    } catch (...) {
        std::fputs(message, stdout);
    }
    Emit(message, line, kMode);
}

void PrintToConsole(const char* message) {
    try {
        ::PrintToConsole("%s\n", message);
    } catch (...) {
        std::fputs(message, stdout);
    }
}

bool IsMainThread() { return Thread::CurrentThreadIsMainThread(); }

}  // namespace MemoryPlatform
