#pragma once
// The hardware statistics report: once per installation, during graphics start-up, a form POST that
// describes the device and its graphics capabilities. Fire-and-forget: the request lives until player
// shutdown and its answer is never read.
//
// The endpoint is a setting with no default: until one is given (SetHardwareStatsEndpoint, or the
// environment variable MORVA_HWSTATS_URL) nothing is sent and the "StatsDone" marker is not written,
// so nothing leaves the machine. The 28-character hash prefix is a setting too
// (SetHardwareStatsHashPrefix, or MORVA_HWSTATS_HASH_PREFIX).

#include <cstdint>
#include <string>

// The report's values before escaping, in form order.
struct HardwareStatsReport {
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion;  // with the driver text already removed
    std::string gfxDriver;
    int32_t cpuCount = 0;
    int32_t ramMB = 0;
    int32_t vramMB = 0;
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    int32_t platform = 0;
    uint32_t flags = 0;
    std::string hash;
    std::string appId;
    std::string uuid;
    std::string model;
    std::string engineVersion;
    std::string build;
};

// Form escaping byte by byte: a blank becomes "+"; control bytes, bytes above 0x7E and the reserved
// characters @ & ; : < > = ? " ' / \ ! # % + become "%" and two lower-case hex digits.
std::string EscapeFormValue(const std::string& text);
// The version text without the driver text: removed with the one character before it when found at
// index 2 or later; otherwise the version text as it is.
std::string RemoveDriverFromVersionText(const std::string& version, const std::string& driver);
// The report's flag bits; bits 30 and 31 are always set.
uint32_t HardwareStatsFlags(bool hasBuildSettings, bool nativeDepthTextures, bool nativeShadowMaps);
// 32 lower-case hex digits: MD5 of prefix, uuid, os, cpu, gfxname, gfxvendor and gfxversion joined.
std::string HardwareStatsHash(const std::string& prefix, const HardwareStatsReport& report);
// The form body in field order, hash included (the report's hash field).
std::string BuildHardwareStatsBody(const HardwareStatsReport& report);
// Every value from the device, the capability record and the settings, with flags and hash.
HardwareStatsReport CollectHardwareStats();

// The local processor architecture's name; "UNKNOWN" when the system gives none.
std::string GetProcessorTypeText();

// Base URL of the statistics service (scheme, host, port); the form goes to its "/HWStats.cgi".
// Empty (the default) sends nothing.
void SetHardwareStatsEndpoint(const std::string& baseUrl);
std::string GetHardwareStatsEndpoint();
// False, keeping the current prefix, unless the text is exactly 28 printable ASCII characters.
bool SetHardwareStatsHashPrefix(const std::string& prefix);
std::string GetHardwareStatsHashPrefix();

// Sends the report when the run is interactive, the player setting enableHWStatistics is on, an
// endpoint is set and "StatsDone" is not yet stored; the new request goes into the slot.
void SendHardwareStats(void** requestSlot);
// Releases the request in the slot, if any, and clears the slot.
void ReleaseHardwareStatsRequest(void** requestSlot);
// Installs both as the player's seams.
void InstallHardwareStatsSeams();
