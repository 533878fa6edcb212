/*
 * Collects a description of the device, graphics driver and application, and posts it as a web
 * form to a configured endpoint, at most once while its stored marker remains. SendHardwareStats
 * drives the path: it checks the conditions, sets the marker, has the report collected and hashed,
 * turns it into a form body and leaves the running request in the caller's slot. The endpoint and
 * hash prefix are shared by the whole process behind one mutex and are loaded from the environment
 * on first use. InstallHardwareStatsSeams has to run before the player can reach the send and
 * release functions.
 */
#include "Classes/HardwareStats.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Classes/DeviceIdentity.h"
#include "MorvaBuildInfo.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/PlayerPrefs.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/WWW.h"

namespace {

constexpr size_t kHardwareStatsPrefixLength = 28;
constexpr const char* kHardwareStatsMarker = "StatsDone";
constexpr const char* kHardwareStatsPath = "/HWStats.cgi";
constexpr const char* kHardwareStatsDefaultPrefix = "morva-hardware-report-v1.0.0";
// The default never passes through IsValidHardwareStatsPrefix, so its length is checked at compile
// time. The warning text further down also spells out 28 and must follow if the length changes.
static_assert(std::char_traits<char>::length(kHardwareStatsDefaultPrefix) == kHardwareStatsPrefixLength);

// The mutex guards the other three fields. An empty endpoint means that reporting is switched off.
struct HardwareStatsSettings {
    std::mutex mutex;
    bool loaded = false;
    std::string endpoint;
    std::string prefix = kHardwareStatsDefaultPrefix;
};

HardwareStatsSettings& GetHardwareStatsSettings() {
    static HardwareStatsSettings s_Settings;
    return s_Settings;
}

bool IsValidHardwareStatsPrefix(const std::string& prefix) {
    if (prefix.size() != kHardwareStatsPrefixLength) return false;
    for (unsigned char c : prefix)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The report path begins with a slash, so trailing ones are removed to avoid doubling it. Text
// made only of slashes becomes empty and so counts as no endpoint.
std::string TrimHardwareStatsEndpoint(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// The environment gives the first values; a setter call afterwards wins.
void LoadHardwareStatsSettingsLocked(HardwareStatsSettings& settings) {
    // The caller must hold the settings mutex. The environment is read once; later changes to the
    // variables have no effect.
    if (settings.loaded) return;
    settings.loaded = true;
    if (const char* url = std::getenv("MORVA_HWSTATS_URL"); url != nullptr)
        settings.endpoint = TrimHardwareStatsEndpoint(url);
    // An empty variable counts as unset and gives no warning, while a non-empty one of the wrong
    // form does.
    if (const char* prefix = std::getenv("MORVA_HWSTATS_HASH_PREFIX"); prefix != nullptr && prefix[0] != '\0') {
        if (IsValidHardwareStatsPrefix(prefix))
            settings.prefix = prefix;
        else
            WarningString("MORVA_HWSTATS_HASH_PREFIX is not 28 printable characters; the default prefix is kept");
    }
}

// strchr also matches the string's terminator, so a zero byte would count as reserved;
// EscapeFormValue has already caught it with its range test.
bool IsReservedFormByte(unsigned char c) { return std::strchr("@&;:<>=?\"'/\\!#%+", c) != nullptr; }

std::string FormatHardwareStatsDecimal(long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    return buffer;
}

}  // namespace

// A space becomes a plus sign, and reserved, control and non-ASCII bytes become a percent sign
// with two lowercase hex digits: "A/B 1" gives "A%2fB+1". A real plus is written %2b, so it cannot
// be mistaken for a space.
std::string EscapeFormValue(const std::string& text) {
    static const char kHexDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: with a signed char, a byte such as 0xC3 would give a negative
    // index into kHexDigits.
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7E || IsReservedFormByte(c)) {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Removes the first occurrence of the driver text and the one character before it. With driver
// "V@1", "OpenGL ES 3.0 V@1" matches at index 14, so 4 characters go from index 13 and "OpenGL ES
// 3.0" remains.
std::string RemoveDriverFromVersionText(const std::string& version, const std::string& driver) {
    if (driver.empty()) return version;
    size_t index = version.find(driver);
    // At index 0 there is no preceding character, and index - 1 would wrap round. A match at index
    // 1 is left alone too.
    if (index == std::string::npos || index < 2) return version;
    std::string out = version;
    out.erase(index - 1, driver.size() + 1);
    return out;
}

// Bits 6, 7, 11, 30 and 31 are set in every report; the arguments add bits 1, 24 and 25. With
// build settings and neither native feature the result is 0xC00008C2.
uint32_t HardwareStatsFlags(bool hasBuildSettings, bool nativeDepthTextures, bool nativeShadowMaps) {
    uint32_t flags = hasBuildSettings ? 2u : 0u;
    flags |= (1u << 6) | (1u << 7) | (1u << 11);
    if (nativeDepthTextures) flags |= 1u << 24;
    if (nativeShadowMaps) flags |= 1u << 25;
    flags |= (1u << 30) | (1u << 31);
    return flags;
}

// Hashes the raw values, before form escaping, joined without separators after the prefix.
// Changing the order or the set of fields changes every hash.
std::string HardwareStatsHash(const std::string& prefix, const HardwareStatsReport& report) {
    std::string text = prefix;
    for (const std::string* part :
         {&report.uuid, &report.os, &report.cpu, &report.gfxName, &report.gfxVendor, &report.gfxVersion})
        text += *part;
    uint8_t digest[16] = {};
    ios::ComputeMD5(text.data(), text.size(), digest);
    static const char kHexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    // Two digits per byte keep leading zeros (0x0a gives "0a"), so the result always has 32
    // characters.
    for (uint8_t byte : digest) {
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 0xF];
    }
    return hex;
}

// Only formats: the hash must already be in the report. Values passed through EscapeFormValue
// cannot break the field structure, as & and = are escaped in them.
std::string BuildHardwareStatsBody(const HardwareStatsReport& report) {
    char screen[48];
    // Two 10-digit numbers, the separator and the terminator need 24 bytes, well within the
    // buffer. 1024 by 768 is sent as "1024+x+768".
    std::snprintf(screen, sizeof screen, "%u x %u", report.screenWidth, report.screenHeight);
    std::string body;
    body += "os=" + EscapeFormValue(report.os);
    body += "&cpu=" + EscapeFormValue(report.cpu);
    body += "&gfxname=" + EscapeFormValue(report.gfxName);
    body += "&gfxvendor=" + EscapeFormValue(report.gfxVendor);
    body += "&gfxversion=" + EscapeFormValue(report.gfxVersion);
    body += "&gfxdriver=" + EscapeFormValue(report.gfxDriver);
    body += "&cpucount=" + FormatHardwareStatsDecimal(report.cpuCount);
    body += "&ram=" + FormatHardwareStatsDecimal(report.ramMB);
    body += "&vram=" + FormatHardwareStatsDecimal(report.vramMB);
    body += "&screen=" + EscapeFormValue(screen);
    body += "&platform=" + FormatHardwareStatsDecimal(report.platform);
    // Written signed: bits 30 and 31 make it negative.
    body += "&flags=" + FormatHardwareStatsDecimal(static_cast<int32_t>(report.flags));
    body += "&hash=" + report.hash;
    body += "&appId=" + EscapeFormValue(report.appId);
    body += "&uuid=" + report.uuid;
    body += "&model=" + report.model;
    body += "&morva=" + report.engineVersion;
    body += "&build=" + report.build;
    return body;
}

std::string GetProcessorTypeText() {
    struct utsname name;
    if (uname(&name) != 0 || name.machine[0] == '\0') return "UNKNOWN";
    return name.machine;
}

HardwareStatsReport CollectHardwareStats() {
    HardwareStatsReport report;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const BuildSettings* build = GetBuildSettingsPtr();
    const PlayerSettings* player = GetPlayerSettingsPtr();
    report.os = std::string(MorvaSystemName()) + " " + MorvaSystemVersion();
    report.cpu = GetProcessorTypeText();
    report.gfxName = caps.rendererString;
    report.gfxVendor = caps.vendorString;
    report.gfxDriver = caps.driverVersionString;
    // The driver text is already sent as gfxDriver, so it is cut from the version here. The
    // shortened version is also what gets hashed.
    report.gfxVersion = RemoveDriverFromVersionText(caps.versionString, caps.driverVersionString);
    report.cpuCount = GetProcessorCount();
    report.ramMB = ios::PhysicalMemoryMB();
    report.vramMB = static_cast<int32_t>(caps.videoMemoryMB);
    // Without a screen manager the width and height keep the report's initial values.
    if (ios::HasScreenManager()) {
        const ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
        report.screenWidth = static_cast<uint32_t>(screen.GetWidth());
        report.screenHeight = static_cast<uint32_t>(screen.GetHeight());
    }
    report.platform = GetRuntimePlatform();
    report.flags = HardwareStatsFlags(build != nullptr, caps.hasNativeDepthTexture, caps.hasNativeShadowMap);
    report.appId = player != nullptr ? player->iPhoneBundleIdentifier : std::string();
    report.uuid = MorvaDeviceIdText();
    report.model = MorvaHardwareModel();
    report.engineVersion = MORVA_ENGINE_VERSION;
    report.build = build != nullptr ? build->m_Version : std::string("0.0.0");
    // Must follow the assignments of uuid, os, cpu and the graphics fields, since the hash reads
    // them from the report. The prefix getter locks the settings mutex, so CollectHardwareStats
    // must not be called with it held.
    report.hash = HardwareStatsHash(GetHardwareStatsHashPrefix(), report);
    return report;
}

void SetHardwareStatsEndpoint(const std::string& baseUrl) {
    HardwareStatsSettings& settings = GetHardwareStatsSettings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    // Loading first sets the loaded flag; otherwise the next getter would load the environment
    // over the value stored here.
    LoadHardwareStatsSettingsLocked(settings);
    settings.endpoint = TrimHardwareStatsEndpoint(baseUrl);
}

std::string GetHardwareStatsEndpoint() {
    HardwareStatsSettings& settings = GetHardwareStatsSettings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    LoadHardwareStatsSettingsLocked(settings);
    // Returned by value, so the caller's copy stays valid after the lock is released and another
    // thread changes the setting.
    return settings.endpoint;
}

bool SetHardwareStatsHashPrefix(const std::string& prefix) {
    // A rejected prefix leaves the current one in place, and the caller learns of it from the
    // false result.
    if (!IsValidHardwareStatsPrefix(prefix)) return false;
    HardwareStatsSettings& settings = GetHardwareStatsSettings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    LoadHardwareStatsSettingsLocked(settings);
    settings.prefix = prefix;
    return true;
}

std::string GetHardwareStatsHashPrefix() {
    HardwareStatsSettings& settings = GetHardwareStatsSettings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    LoadHardwareStatsSettingsLocked(settings);
    return settings.prefix;
}

void SendHardwareStats(void** requestSlot) {
    // The slot receives the request, so there must be one. These early exits all come before the
    // marker is written, so a start-up stopped here can still report later.
    if (requestSlot == nullptr || !IsInteractiveMode()) return;
    const PlayerSettings* player = GetPlayerSettingsPtr();
    if (player == nullptr || !player->enableHWStatistics) return;
    if (ReadBoolPreference(kHardwareStatsMarker, false)) return;
    // No service configured: nothing leaves the machine, and a later start-up with one still reports.
    const std::string endpoint = GetHardwareStatsEndpoint();
    if (endpoint.empty()) return;
    // Marked before sending, so a failed report is never repeated.
    WriteBoolPreference(kHardwareStatsMarker, true);

    const std::string body = BuildHardwareStatsBody(CollectHardwareStats());
    WWWHeaders headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    const std::string url = endpoint + kHardwareStatsPath;
    // A request still held in the slot is released before the pointer is overwritten, or its
    // reference would be lost.
    ReleaseHardwareStatsRequest(requestSlot);
    *requestSlot = WWW::Create(url.c_str(), body.data(), static_cast<int>(body.size()), headers, false, 0, 0);
}

// Safe to call repeatedly: the slot is nulled after the release, so a second call returns at the
// first test. The slot must hold null or a WWW pointer, because the cast is unchecked.
void ReleaseHardwareStatsRequest(void** requestSlot) {
    if (requestSlot == nullptr || *requestSlot == nullptr) return;
    static_cast<WWW*>(*requestSlot)->Release();
    *requestSlot = nullptr;
}

// The player calls through these two pointers, which keeps it from depending on this code
// directly.
void InstallHardwareStatsSeams() {
    PlayerSeams& seams = GetPlayerSeams();
    seams.sendHardwareStats = &SendHardwareStats;
    seams.releaseHardwareStatsRequest = &ReleaseHardwareStatsRequest;
}
