/*
 * Holds the crash-report data in one global record that the setters change and the readers look
 * into without copying.
 */
#include "platform/ios/CrashReports.h"

namespace ios::crashreports {
namespace {
CrashReportRecords g_records;
}  // namespace

void SetExtraData(const std::string& key, const std::string& value) {
    for (auto& entry : g_records.extraData) {
        if (entry.first != key) continue;
        entry.second = value;
        return;
    }
    g_records.extraData.emplace_back(key, value);
}

void SetUserIdentifier(const std::string& identifier) { g_records.userIdentifier = identifier; }

const CrashReportRecords& GetCrashReportRecords() { return g_records; }

// The pointer refers into the vector, so adding a new key or resetting the records can invalidate
// it.
const std::string* FindExtraData(const std::string& key) {
    for (const auto& entry : g_records.extraData)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

void ResetCrashReportsForTests() { g_records = CrashReportRecords(); }

}  // namespace ios::crashreports
