/*
 * Answers what device, system and language the game runs on, from environment variables, uname,
 * sysconf and the user defaults. The answers that are kept sit in one process-wide record, which
 * getters fill on first use and setters overwrite. The model text decides the generation code, and
 * that code decides the pixel density, so replacing the model must also drop the kept code. A
 * getter that returns a reference points into the record, so a held reference shows later changes.
 * The record has no lock: first reads and setters must not overlap across threads.
 */
#include "platform/ios/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/StringUtilities.h"
#include "platform/ios/UserDefaults.h"

namespace ios {
namespace {

// Model, system and language have flags of their own, while generation, memoryMB and identifier
// use 0 or empty for "not known yet", so a failed lookup of those three is tried again on the next
// call.
struct DeviceValues {
    bool modelRead = false;
    std::string model;
    bool systemRead = false;
    std::string systemName;
    std::string systemVersion;
    int32_t generation = 0;
    int32_t memoryMB = 0;
    bool languageRead = false;
    int32_t language = 40;
    std::string identifier;
};

// Built on the first call, so it can be used during static initialization too.
DeviceValues& Values() {
    static DeviceValues values;
    return values;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The decimal number after a prefix, read like atoi (0 when none).
int NumberAfter(const std::string& text, size_t prefixLength) { return std::atoi(text.c_str() + prefixLength); }

void ReadSystem() {
    DeviceValues& v = Values();
    if (v.systemRead) return;
    struct utsname name {};
    if (::uname(&name) == 0) {
        v.systemName = name.sysname;
        v.systemRead = true;
    }
    // The phone system the shell stands in for; its version flags and workarounds follow this text.
    const char* version = std::getenv("MORVA_SYSTEM_VERSION");
    v.systemVersion = version != nullptr && version[0] != '\0' ? version : "8.2";
    // Set even when uname failed: the name then stays empty and is not asked for again, unlike the
    // model.
    v.systemRead = true;
}

struct LanguageCode {
    const char* code;
    int32_t language;
};
// Codes must be exactly two letters, because SystemLanguageFromCode compares two letters with the
// whole entry. Several codes may share a value: "he" and its older form "iw" both give 17.
constexpr LanguageCode kLanguages[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};
constexpr int32_t kUnknownLanguage = 40;

}  // namespace

const std::string& HardwareModel() {
    DeviceValues& v = Values();
    if (!v.modelRead) {
        if (const char* model = std::getenv("MORVA_DEVICE_MODEL"); model != nullptr && model[0] != '\0') {
            v.model = model;
            v.modelRead = true;
        } else {
            struct utsname name {};
            // On failure modelRead stays false, so the empty text is returned now and the next
            // call asks again.
            if (::uname(&name) == 0) {
                v.model = name.machine;
                v.modelRead = true;
            }
        }
    }
    return v.model;
}

void SetHardwareModel(const std::string& model) {
    DeviceValues& v = Values();
    v.model = model;
    v.modelRead = true;
    // 0 makes DeviceGeneration derive the code anew; otherwise the former model's code would go on
    // deciding the density.
    v.generation = 0;
}

const std::string& SystemName() {
    ReadSystem();
    return Values().systemName;
}

const std::string& SystemVersion() {
    ReadSystem();
    return Values().systemVersion;
}

void SetSystemNameAndVersion(const std::string& name, const std::string& version) {
    DeviceValues& v = Values();
    v.systemName = name;
    v.systemVersion = version;
    v.systemRead = true;
}

std::string OperatingSystemText() { return SystemName() + " " + SystemVersion(); }

// The comma in a prefix keeps "iPhone3," from matching "iPhone30,1". The bare family names must
// stay last, since they match every model of the family: "iPhone8,1" reaches 10001 only because
// nothing above took it.
int32_t DeviceGenerationFromModel(const std::string& m) {
    if (m == "iPhone2,1") return 3;
    if (StartsWith(m, "iPhone3,")) return 8;
    if (StartsWith(m, "iPhone4,")) return 11;
    // The number after the comma splits the family: "iPhone5,2" gives 13, "iPhone5,3" gives 17.
    if (StartsWith(m, "iPhone5,")) return NumberAfter(m, 8) < 3 ? 13 : 17;
    if (StartsWith(m, "iPhone6,")) return 18;
    if (StartsWith(m, "iPhone7,2")) return 21;
    if (StartsWith(m, "iPhone7,1")) return 22;
    if (m == "iPod1,1") return 4;
    if (m == "iPod2,1") return 5;
    if (m == "iPod3,1") return 6;
    if (m == "iPod4,1") return 9;
    if (StartsWith(m, "iPod5,")) return 14;
    if (m == "iPad1,1") return 7;
    if (StartsWith(m, "iPad2,")) return NumberAfter(m, 6) < 5 ? 10 : 15;
    if (StartsWith(m, "iPad3,")) return NumberAfter(m, 6) < 4 ? 12 : 16;
    if (StartsWith(m, "iPad4,")) {
        const int n = NumberAfter(m, 6);
        return n < 4 ? 19 : (n <= 6 ? 20 : 23);
    }
    // "iPad5,1" and "iPad5,2" fail this test and fall through to 10002.
    if (StartsWith(m, "iPad5,") && NumberAfter(m, 6) >= 3) return 24;
    if (StartsWith(m, "iPhone")) return 10001;
    if (StartsWith(m, "iPad")) return 10002;
    if (StartsWith(m, "iPod")) return 10003;
    return 0;
}

int32_t DeviceGeneration() {
    DeviceValues& v = Values();
    // 0 also means an unknown model, so such a model is looked up again on each call.
    if (v.generation == 0) v.generation = DeviceGenerationFromModel(HardwareModel());
    return v.generation;
}

// Family fallback codes have a density as well, so an unlisted iPad still gets 264; only codes
// missing from the switch, such as 0, give -1.
float DeviceDpiForGeneration(int32_t g) {
    switch (g) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 15:
            return 163.0f;
        case 7:
        case 10:
            return 132.0f;
        case 8:
        case 9:
        case 11:
        case 13:
        case 14:
        case 17:
        case 18:
        case 20:
        case 21:
        case 23:
        case 10001:
        case 10003:
            return 326.0f;
        case 12:
        case 16:
        case 19:
        case 24:
        case 10002:
            return 264.0f;
        case 22:
            return 401.0f;
        default:
            return -1.0f;
    }
}

float DeviceDpi() { return DeviceDpiForGeneration(DeviceGeneration()); }

namespace {
// Stored identifiers are found by this key; changing it would give existing installations a new
// identifier.
const char* const kDeviceIdentifierKey = "MorvaDeviceIdentifier";

// Swaps the file name and keeps the directory: "/a/b/x.prefs" gives "/a/b/DeviceIdentity.prefs",
// and a path without a slash gives "./DeviceIdentity.prefs".
std::string DeviceIdentityStorePath() {
    const std::string& standard = UserDefaults::Standard().GetPath();
    const size_t slash = standard.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : standard.substr(0, slash)) + "/DeviceIdentity.prefs";
}

// A fresh identifier, or empty when the random source failed.
std::string MakeDeviceIdentifier() {
    uint8_t bytes[16];
    if (!NewGUID(bytes)) return std::string();
    // 32 digits, 4 hyphens and the terminator. The digits must be upper case, or
    // IsDeviceIdentifierText would reject the stored text and DeviceIdentifier would replace it
    // after a relaunch.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return std::string(text, 36);
}
}  // namespace

bool IsDeviceIdentifierText(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

const std::string& DeviceIdentifier() {
    DeviceValues& v = Values();
    if (!v.identifier.empty()) return v.identifier;
    UserDefaults store;
    store.Open(DeviceIdentityStorePath());
    std::optional<DefaultsValue> stored = store.ValueForKey(kDeviceIdentifierKey);
    if (stored && stored->kind == DefaultsKind::String && IsDeviceIdentifierText(stored->text)) {
        v.identifier = stored->text;
        return v.identifier;
    }
    // Another text under the key (edited or damaged) is replaced, so the value keeps its form.
    std::string identifier = MakeDeviceIdentifier();
    // Nothing has been stored or kept at this point, so the empty result does not stick.
    if (identifier.empty()) return v.identifier;
    store.SetString(kDeviceIdentifierKey, identifier);
    store.Synchronize();
    v.identifier = std::move(identifier);
    return v.identifier;
}

void ForgetDeviceIdentifierForTests() { Values().identifier.clear(); }

double RenderingResolutionFactor(int32_t targetResolution, int32_t generation) {
    // The codes DeviceGenerationFromModel gives for "iPhone3," and "iPad1,1".
    const int32_t kIPhone4 = 8, kIPad1Gen = 7;
    switch (targetResolution) {
        case 3:
            return generation == kIPhone4 ? double(0.6f) : (generation == kIPad1Gen ? double(0.5f) : double(0.75f));
        case 4:
            return generation == kIPhone4 ? double(0.8f) : (generation == kIPad1Gen ? double(0.75f) : 1.0);
        case 5:
        case 6:
        case 7:
            // Not a scale but a mark for the fixed sizes; RenderingResolutionFor handles these
            // settings before it asks for a factor.
            return 0.0;
        default:
            return 1.0;
    }
}

void RenderingResolutionFor(int32_t targetResolution, int32_t generation, double screenWidth, double screenHeight,
                            int32_t& width, int32_t& height) {
    switch (targetResolution) {
        case 5:
            width = 320, height = 480;
            return;
        case 6:
            width = 640, height = 960;
            return;
        case 7:
            width = 768, height = 1024;
            return;
        default: {
            // For setting 3 on generation 7, a 768 x 1024 screen times 0.5 gives 384 x 512.
            const double factor = RenderingResolutionFactor(targetResolution, generation);
            width = int32_t(screenWidth * factor);
            height = int32_t(screenHeight * factor);
        }
    }
}

int32_t ProcessorCount() {
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; the result is at least 1.
    return count > 0 ? static_cast<int32_t>(count) : 1;
}

int32_t PhysicalMemoryMB() {
    DeviceValues& v = Values();
    if (v.memoryMB == 0) {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        // Multiplied in 64 bits, as a 32-bit long would overflow from 2 GB: 524288 pages of 4096
        // bytes are 2^31 bytes, and the shift by 20 makes that 2048.
        if (pages > 0 && pageSize > 0)
            v.memoryMB = static_cast<int32_t>((static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)) >> 20);
    }
    return v.memoryMB;
}

// A region or script after the code is ignored, so "zh-Hans" gives 6. Case counts: "EN" gives 40.
int32_t SystemLanguageFromCode(const std::string& code) {
    if (code.size() < 2) return kUnknownLanguage;
    for (const LanguageCode& entry : kLanguages)
        if (code.compare(0, 2, entry.code) == 0) return entry.language;
    return kUnknownLanguage;
}

int32_t SystemLanguage() {
    DeviceValues& v = Values();
    if (!v.languageRead) {
        // Set before the lookup, so a missing, empty or differently typed entry settles on 40
        // until the flag is reset.
        v.languageRead = true;
        v.language = kUnknownLanguage;
        std::optional<DefaultsValue> languages = UserDefaults::Standard().ValueForKey("AppleLanguages");
        if (languages && languages->kind == DefaultsKind::StringArray && !languages->texts.empty())
            v.language = SystemLanguageFromCode(languages->texts.front());
    }
    return v.language;
}

void ResetSystemLanguageForTests() { Values().languageRead = false; }

namespace {
// Reads up to the first thing that is not a number followed by a dot: "8.2b3" gives 8 and 2, while
// null or "beta" gives an empty list.
std::vector<long> VersionTextNumbers(const char* text) {
    std::vector<long> numbers;
    const char* p = text;
    // The digit test keeps out the signs and spaces strtol would accept, and ensures that it moves
    // p forward.
    while (p != nullptr && *p >= '0' && *p <= '9') {
        char* end = nullptr;
        numbers.push_back(std::strtol(p, &end, 10));
        p = end;
        if (*p != '.') break;
        ++p;
    }
    return numbers;
}
}  // namespace

int CompareVersionTexts(const char* a, const char* b) {
    const std::vector<long> x = VersionTextNumbers(a);
    const std::vector<long> y = VersionTextNumbers(b);
    // Runs over the longer list, so "8" equals "8.0" but is below "8.0.1"; a text without numbers
    // equals "0".
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        const long p = i < x.size() ? x[i] : 0;
        const long q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

}  // namespace ios
