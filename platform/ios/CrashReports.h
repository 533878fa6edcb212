#pragma once
// The crash-reporting SDK as a recording layer: the extra data attached to every report (key and text, a
// later value of a key replacing the earlier one) and the user identifier. Nothing leaves the machine and
// nothing is logged (the values name the device and the player); tests read what the game handed over.
// Main thread only.

#include <string>
#include <utility>
#include <vector>

namespace ios::crashreports {

struct CrashReportRecords {
    // In the order first set.
    std::vector<std::pair<std::string, std::string>> extraData;
    std::string userIdentifier;
};

void SetExtraData(const std::string& key, const std::string& value);
void SetUserIdentifier(const std::string& identifier);

const CrashReportRecords& GetCrashReportRecords();
// The value of a key, or null when none was set.
const std::string* FindExtraData(const std::string& key);
void ResetCrashReportsForTests();

}  // namespace ios::crashreports
