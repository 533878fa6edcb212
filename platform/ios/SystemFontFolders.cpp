/*
 * Holds one process-wide list of font folders, replaced as a whole by its setter, and compares the
 * running system's version with a wanted one by turning both into number lists.
 */
#include "platform/ios/SystemFontFolders.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ios/DeviceInfo.h"

namespace ios {
namespace {

// Allocated once and never freed, so references handed out stay valid until exit; a later set
// changes what they show.
std::vector<std::string>& FontFolderList() {
    static std::vector<std::string>* folders = new std::vector<std::string>();
    return *folders;
}

// The numbers of a dotted version text; reading stops at the first character that is neither.
std::vector<long> VersionNumbers(const char* text) {
    // "8.1b2" gives {8, 1}, while null or text without a leading digit gives an empty list, which
    // compares as all zeros.
    std::vector<long> numbers;
    const char* p = text;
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

const std::vector<std::string>& GetSystemFontFolders() { return FontFolderList(); }

void SetSystemFontFolders(const std::vector<std::string>& folders) { FontFolderList() = folders; }

bool IsSystemVersionAtLeast(const char* version) {
    const std::vector<long> have = VersionNumbers(SystemVersion().c_str());
    const std::vector<long> want = VersionNumbers(version);
    for (size_t i = 0; i < std::max(have.size(), want.size()); ++i) {
        const long a = i < have.size() ? have[i] : 0;
        const long b = i < want.size() ? want[i] : 0;
        if (a != b) return a > b;
    }
    return true;
}

}  // namespace ios
