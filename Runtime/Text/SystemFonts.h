#pragma once
// The system's font files: the folders are scanned once, each face's family and style is learnt from
// a built-in table of known files (by file name, for the running system version) or else from the
// file through FreeType, and a catalogue maps (family, style) to (file, face index). Also the ordered
// list of fallback families. Main thread only.

#include <map>
#include <string>
#include <vector>

struct SystemFontFaceInfo {
    const char* family;
    const char* style;
    int styleFlags;  // FreeType's: bit 0 italic, bit 1 bold
    int faceFlags;   // FreeType's: bit 0 scalable, ...
};
typedef std::map<std::string, std::map<int, SystemFontFaceInfo>> SystemFontTable;

void InitializeSystemFonts();
void CleanupSystemFonts();
void DestroySystemFontCatalogue();

const std::vector<std::string>& GetOSFallbackFontNames();
// The file and face index catalogued for exactly (family, style); false (empty path, 0) when none.
// Builds the catalogue on the first call.
bool FindSystemFontFace(const std::string& family, int style, std::string& path, int& faceIndex);
void BuildSystemFontCatalogue();
// The catalogue's entries (tests); empty before it is built.
size_t GetSystemFontCatalogueSize();

void ScanSystemFontFiles(std::vector<std::string>& paths);
bool ReadFontFaceInfo(const std::string& path, std::string& family, std::string& styleName, int& styleFlags,
                      int& faceFlags, int faceIndex, int& faceCount);
// 1 when the table knows the file key (found tells whether it has the face), 0 when it does not.
int GetSystemFontFaceInfo(const std::string& key, std::string& family, std::string& styleName, int& styleFlags,
                          int& faceFlags, int faceIndex, int& faceCount, bool& found);
void FillSystemFontTable(SystemFontTable& table);
void AddSystemFontFace(SystemFontTable& table, const char* key, int faceIndex, const char* family, const char* style,
                       int styleFlags, int faceFlags);
// The global table (tests read it after a query filled it).
const SystemFontTable* GetSystemFontTable();
