/*
 * Gives the memory tests an attached main thread and a way to collect heap reports. A living
 * ReportRecorder installs a hook that appends to one shared list under a mutex, so only one
 * recorder may exist at a time.
 */
#include "Runtime/Core/Memory/tests/MemoryTestSupport.h"

#include <mutex>

#include "Runtime/Core/Memory/MemoryPlatform.h"

namespace {
std::vector<RecordedReport>* g_Reports = nullptr;
std::mutex g_ReportsMutex;

void RecordMemoryReport(const char* message, int line, int mode) {
    std::lock_guard<std::mutex> lock(g_ReportsMutex);
    if (g_Reports != nullptr) g_Reports->push_back(RecordedReport{message, line, mode});
}
}  // namespace

void EnsureMainThreadAttached() {
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsActive()) manager.AttachThread(0);
}

ReportRecorder::ReportRecorder() {
    std::lock_guard<std::mutex> lock(g_ReportsMutex);
    g_Reports = new std::vector<RecordedReport>();
    MemoryPlatform::SetReportHook(RecordMemoryReport);
}

ReportRecorder::~ReportRecorder() {
    // Unhooking comes first; a report already under way then finds, under the lock, either the
    // list or null.
    MemoryPlatform::SetReportHook(nullptr);
    std::lock_guard<std::mutex> lock(g_ReportsMutex);
    delete g_Reports;
    g_Reports = nullptr;
}

const std::vector<RecordedReport>& ReportRecorder::Reports() const { return *g_Reports; }

int ReportRecorder::Count(int mode) const {
    std::lock_guard<std::mutex> lock(g_ReportsMutex);
    int count = 0;
    for (const RecordedReport& r : *g_Reports) count += r.mode == mode ? 1 : 0;
    return count;
}
