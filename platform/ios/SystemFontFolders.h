#pragma once
// The system font folders the dynamic fonts search, in search order, and the system-version test that
// picks the built-in font table's rows. Headless the folder list is empty unless the shell or a test
// sets it (tests point it at temporary folders of font files).

#include <string>
#include <vector>

namespace ios {

const std::vector<std::string>& GetSystemFontFolders();
void SetSystemFontFolders(const std::vector<std::string>& folders);

// True when SystemVersion() is at least the given dotted version, compared number by number
// ("8.10" is above "8.2"); a missing number counts as 0.
bool IsSystemVersionAtLeast(const char* version);

}  // namespace ios
