/*
 * Finds the font file and face index that serve a family and style among the system's fonts. The
 * first lookup scans the font folders, describes the faces of each font file from a built-in table
 * or, for unlisted files, through FreeType, and keeps one location per family and style. Later
 * lookups only read that catalogue until it is destroyed, after which the next one scans again.
 * The folder list, table and fallback names are created on demand and released together, while the
 * catalogue has a lifetime of its own.
 */
#include "Runtime/Text/SystemFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <set>

#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Text/FontFaces.h"
#include "platform/ios/SystemFontFolders.h"

namespace {

// Row sets of the built-in table, by system version.
enum SystemFontRowSet { kRows7 = 1, kRows80 = 2, kRows81 = 4, kRows82 = 8, kRowsAll = 15, kRowsBefore82 = 7 };

// One face of one file. The key is the file name without folder and extension, and the sets are a
// bit mask of the system versions the row holds for. The two flag fields carry FreeType's
// style_flags and face_flags, so a row can stand in for an opened face.
struct SystemFontTableRow {
    int sets;
    const char* key;
    int face;
    const char* family;
    const char* style;
    int styleFlags;
    int faceFlags;
};

// The files whose faces are known without opening them. Only files listed with all of their faces
// are here: a listed file is never opened, so a partial entry would hide its other faces.
const SystemFontTableRow kSystemFontTableRows[] = {
    {kRowsBefore82, "_H_Helvetica", 0, "Helvetica", "Regular", 0, 0x819},
    {kRowsBefore82, "_H_Helvetica", 1, "Helvetica", "Bold", 2, 0x819},
    {kRowsBefore82, "_H_Helvetica", 2, "Helvetica", "Oblique", 1, 0x819},
    {kRowsBefore82, "_H_Helvetica", 3, "Helvetica", "Bold Oblique", 3, 0x819},
    {kRowsBefore82, "_H_Helvetica", 4, "Helvetica", "Light", 0, 0x859},
    {kRowsBefore82, "_H_Helvetica", 5, "Helvetica", "Light Oblique", 1, 0x859},
    {kRowsBefore82, "_H_Helvetica", 6, ".Helvetica Light", "Regular", 0, 0x859},
    {kRowsBefore82, "_H_Helvetica", 7, ".Helvetica Light", "Oblique", 1, 0x859},
    {kRows82, "Helvetica", 0, "Helvetica", "Regular", 0, 0x819},
    {kRows82, "Helvetica", 1, "Helvetica", "Bold", 2, 0x819},
    {kRows82, "Helvetica", 2, "Helvetica", "Oblique", 1, 0x819},
    {kRows82, "Helvetica", 3, "Helvetica", "Bold Oblique", 3, 0x819},
    {kRows82, "Helvetica", 4, "Helvetica", "Light", 0, 0x859},
    {kRows82, "Helvetica", 5, "Helvetica", "Light Oblique", 1, 0x859},
    {kRows82, "Helvetica", 6, ".Helvetica Light", "Regular", 0, 0x859},
    {kRows82, "Helvetica", 7, ".Helvetica Light", "Oblique", 1, 0x859},
    {kRowsBefore82, "_H_Menlo", 0, "Menlo", "Regular", 0, 0x81d},
    {kRowsBefore82, "_H_Menlo", 1, "Menlo", "Bold", 2, 0x81d},
    {kRowsBefore82, "_H_Menlo", 2, "Menlo", "Italic", 1, 0x81d},
    {kRowsBefore82, "_H_Menlo", 3, "Menlo", "Bold Italic", 3, 0x81d},
    {kRows82, "Menlo", 0, "Menlo", "Regular", 0, 0x81d},
    {kRows82, "Menlo", 1, "Menlo", "Bold", 2, 0x81d},
    {kRows82, "Menlo", 2, "Menlo", "Italic", 1, 0x81d},
    {kRows82, "Menlo", 3, "Menlo", "Bold Italic", 3, 0x81d},
    {kRows7, "STHeiti-Light", 0, ".HeitiUI TC", "Light", 0, 0x839},
    {kRows7, "STHeiti-Light", 1, ".HeitiUI SC", "Light", 0, 0x839},
    {kRows7, "STHeiti-Light", 2, ".HeitiUI GB18030PUA", "Light", 0, 0x839},
    {kRows7, "STHeiti-Light", 3, ".HeitiUI K", "Light", 0, 0x839},
    {kRows7, "STHeiti-Light", 4, ".HeitiUI J", "Light", 0, 0x839},
    {kRows7, "STHeiti-Light", 5, "Heiti TC", "Light", 0, 0x839},
    {kRows7, "STHeiti-Light", 6, "Heiti SC", "Light", 0, 0x839},
    {kRows7, "STHeiti-Light", 7, ".Heiti GB18030PUA", "Light", 0, 0x839},
    {kRows7, "STHeiti-Light", 8, ".Heiti K", "Light", 0, 0x839},
    {kRows7, "STHeiti-Light", 9, ".Heiti J", "Light", 0, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Light", 0, "Heiti TC", "Light", 0, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Light", 1, "Heiti SC", "Light", 0, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Light", 2, ".Heiti GB18030PUA", "Light", 0, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Light", 3, ".Heiti K", "Light", 0, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Light", 4, ".Heiti J", "Light", 0, 0x839},
    {kRows7, "STHeiti-Medium", 0, ".HeitiUI TC", "Medium", 2, 0x839},
    {kRows7, "STHeiti-Medium", 1, ".HeitiUI SC", "Medium", 2, 0x839},
    {kRows7, "STHeiti-Medium", 2, ".HeitiUI GB18030PUA", "Medium", 2, 0x839},
    {kRows7, "STHeiti-Medium", 3, ".HeitiUI K", "Medium", 2, 0x839},
    {kRows7, "STHeiti-Medium", 4, ".HeitiUI J", "Medium", 2, 0x839},
    {kRows7, "STHeiti-Medium", 5, "Heiti TC", "Medium", 2, 0x839},
    {kRows7, "STHeiti-Medium", 6, "Heiti SC", "Medium", 2, 0x839},
    {kRows7, "STHeiti-Medium", 7, ".Heiti GB18030PUA", "Medium", 2, 0x839},
    {kRows7, "STHeiti-Medium", 8, ".Heiti K", "Medium", 2, 0x839},
    {kRows7, "STHeiti-Medium", 9, ".Heiti J", "Medium", 2, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Medium", 0, "Heiti TC", "Medium", 2, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Medium", 1, "Heiti SC", "Medium", 2, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Medium", 2, ".Heiti GB18030PUA", "Medium", 2, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Medium", 3, ".Heiti K", "Medium", 2, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-Medium", 4, ".Heiti J", "Medium", 2, 0x839},
    {kRows7, "STHeiti-UltraLight", 0, ".HeitiUI TC", "Ultra Light", 0, 0x839},
    {kRows7, "STHeiti-UltraLight", 1, ".HeitiUI SC", "Ultra Light", 0, 0x839},
    {kRows7, "STHeiti-UltraLight", 2, ".HeitiUI GB18030PUA", "Ultra Light", 0, 0x839},
    {kRows7, "STHeiti-UltraLight", 3, ".HeitiUI K", "Ultra Light", 0, 0x839},
    {kRows7, "STHeiti-UltraLight", 4, ".HeitiUI J", "Ultra Light", 0, 0x839},
    {kRowsAll & ~kRows7, "STHeiti-UltraLight", 0, ".HeitiUI TC", "Ultra Light", 0, 0x83b},
    {kRowsAll & ~kRows7, "STHeiti-UltraLight", 1, ".HeitiUI SC", "Ultra Light", 0, 0x83b},
    {kRowsAll & ~kRows7, "STHeiti-UltraLight", 2, ".HeitiUI GB18030PUA", "Ultra Light", 0, 0x83b},
    {kRowsAll & ~kRows7, "STHeiti-UltraLight", 3, ".HeitiUI K", "Ultra Light", 0, 0x83b},
    {kRowsAll & ~kRows7, "STHeiti-UltraLight", 4, ".HeitiUI J", "Ultra Light", 0, 0x83b},
    {kRowsAll, "AlNile", 0, "Al Nile", "Regular", 0, 0x819},
    {kRowsAll, "AlNile", 1, "Al Nile", "Bold", 2, 0x819},
    {kRows81 | kRows82, "AlNile", 2, ".Al Nile PUA", "Regular", 0, 0x819},
    {kRows81 | kRows82, "AlNile", 3, ".Al Nile PUA", "Bold", 2, 0x819},
    {kRowsAll, "HiraginoKakuGothicW3", 0, "Hiragino Kaku Gothic ProN", "W3", 0, 0x39},
    {kRowsAll, "HiraginoKakuGothicW6", 0, "Hiragino Kaku Gothic ProN", "W6", 2, 0x39},
    // Helvetica Neue from 8.1 on ("HelveticaNeue" in 8.2): its medium italic face reports no italic
    // style flag, so it joins the family's normal faces without replacing the regular one.
    {kRows81, "_H_HelveticaNeue", 0, "Helvetica Neue", "Regular", 0, 0x859},
    {kRows81, "_H_HelveticaNeue", 1, "Helvetica Neue", "Bold", 2, 0x859},
    {kRows81, "_H_HelveticaNeue", 2, "Helvetica Neue", "Italic", 1, 0x859},
    {kRows81, "_H_HelveticaNeue", 3, "Helvetica Neue", "Bold Italic", 3, 0x859},
    {kRows81, "_H_HelveticaNeue", 4, "Helvetica Neue", "Condensed Bold", 2, 0x859},
    {kRows81, "_H_HelveticaNeue", 5, "Helvetica Neue", "Condensed Black", 2, 0x859},
    {kRows81, "_H_HelveticaNeue", 6, "Helvetica Neue", "Medium", 0, 0x859},
    {kRows81, "_H_HelveticaNeue", 7, "Helvetica Neue", "Light", 0, 0x859},
    {kRows81, "_H_HelveticaNeue", 8, "Helvetica Neue", "Light Italic", 1, 0x859},
    {kRows81, "_H_HelveticaNeue", 9, "Helvetica Neue", "Thin", 0, 0x859},
    {kRows81, "_H_HelveticaNeue", 10, "Helvetica Neue", "Medium Italic", 0, 0x859},
    {kRows82, "HelveticaNeue", 0, "Helvetica Neue", "Regular", 0, 0x859},
    {kRows82, "HelveticaNeue", 1, "Helvetica Neue", "Bold", 2, 0x859},
    {kRows82, "HelveticaNeue", 2, "Helvetica Neue", "Italic", 1, 0x859},
    {kRows82, "HelveticaNeue", 3, "Helvetica Neue", "Bold Italic", 3, 0x859},
    {kRows82, "HelveticaNeue", 4, "Helvetica Neue", "Condensed Bold", 2, 0x859},
    {kRows82, "HelveticaNeue", 5, "Helvetica Neue", "Condensed Black", 2, 0x859},
    {kRows82, "HelveticaNeue", 6, "Helvetica Neue", "Medium", 0, 0x859},
    {kRows82, "HelveticaNeue", 7, "Helvetica Neue", "Light", 0, 0x859},
    {kRows82, "HelveticaNeue", 8, "Helvetica Neue", "Light Italic", 1, 0x859},
    {kRows82, "HelveticaNeue", 9, "Helvetica Neue", "Thin", 0, 0x859},
    {kRows82, "HelveticaNeue", 10, "Helvetica Neue", "Medium Italic", 0, 0x859},
    {kRowsAll, "Zapfino", 0, "Zapfino", "Regular", 1, 0x819},
    {kRowsAll, "Arial", 0, "Arial", "Regular", 0, 0x859},
    {kRowsAll, "ArialBold", 0, "Arial", "Bold", 2, 0x859},
    {kRowsAll, "AppleGothic", 0, "AppleGothic", "Regular", 0, 0x219},
    {kRowsBefore82, "AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", 0, 0x839},
    {kRows82, "AppleColorEmoji_1x", 0, "Apple Color Emoji", "Regular", 0, 0x839},
    {kRows82, "AppleColorEmoji_2x", 0, "Apple Color Emoji", "Regular", 0, 0x839},
    {kRowsAll, "LastResort", 0, ".LastResort", "Regular", 0, 0x819},
    {kRowsAll, "Fallback", 0, ".PhoneFallback", "Regular", 0, 0x819},
};

// More faces than any real collection holds: a damaged file's count must not make the scan open it
// millions of times.
constexpr FT_Long kMaxSystemFontFaces = 256;

// Compared with a lower-cased extension, so entries must be lower case and have no dot.
const char* const kSystemFontExtensions[] = {"ttf", "ttc", "otf", "dfont"};
// Indexed by the catalogue's style number, in which bit 0 is bold and bit 1 is italic; the order
// must follow that. "Oblique" is not among the names, so such a face never displaces one already
// catalogued.
const char* const kCanonicalStyleNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};
// The order is kept in the list handed to callers.
const char* const kOSFallbackFamilies[] = {"Arial",
                                           "Arial Unicode MS",
                                           "Microsoft Sans Serif",
                                           "Microsoft YaHei",
                                           "Gulim",
                                           "MS Gothic",
                                           "Hiragino Kaku Gothic ProN",
                                           "Heiti TC",
                                           "AppleGothic",
                                           ".LastResort",
                                           "LastResort"};

// Where a face is found: the file and the index of the face inside it, which is 0 for a file with
// a single face.
struct SystemFontLocation {
    std::string path;
    int faceIndex = 0;
};
// One location per family and style. Further faces with the same key compete for the entry while
// the catalogue is built.
typedef std::map<FontFaceKey, SystemFontLocation> SystemFontCatalogue;

// The folders of the latest scan, replaced as a whole by each new one.
std::vector<std::string>* s_FontFolders = nullptr;
// Stays empty until the first face query fills it for the running system version.
SystemFontTable* s_SystemFontTable = nullptr;
std::vector<std::string>* s_OSFallbackNames = nullptr;
// Null means not built yet, which is what makes a lookup start the scan. InitializeSystemFonts
// therefore leaves it alone.
SystemFontCatalogue* s_SystemFontCatalogue = nullptr;

}  // namespace

// Can be called repeatedly: only missing containers are created and existing contents stay. The
// functions below call it before using the containers, so they also work when nothing was set up
// earlier.
void InitializeSystemFonts() {
    if (s_FontFolders == nullptr) s_FontFolders = new std::vector<std::string>();
    if (s_SystemFontTable == nullptr) s_SystemFontTable = new SystemFontTable();
    if (s_OSFallbackNames == nullptr) s_OSFallbackNames = new std::vector<std::string>();
}

// Resetting the pointers to null lets InitializeSystemFonts create fresh containers later.
// References from GetOSFallbackFontNames and the pointer from GetSystemFontTable end here. The
// catalogue is not touched.
void CleanupSystemFonts() {
    delete s_FontFolders;
    s_FontFolders = nullptr;
    delete s_SystemFontTable;
    s_SystemFontTable = nullptr;
    delete s_OSFallbackNames;
    s_OSFallbackNames = nullptr;
}

// Deleting null does nothing, so this may be called before any lookup or twice in a row.
void DestroySystemFontCatalogue() {
    delete s_SystemFontCatalogue;
    s_SystemFontCatalogue = nullptr;
}

// Null before initialisation and after cleanup, and possibly still empty in between.
const SystemFontTable* GetSystemFontTable() { return s_SystemFontTable; }
// Reports 0 when no catalogue exists; asking for the size does not start a scan.
size_t GetSystemFontCatalogueSize() { return s_SystemFontCatalogue != nullptr ? s_SystemFontCatalogue->size() : 0; }

// The returned reference stays valid until CleanupSystemFonts deletes the list.
const std::vector<std::string>& GetOSFallbackFontNames() {
    InitializeSystemFonts();
    // Filled once; without this test each call would append the names again.
    if (s_OSFallbackNames->empty())
        for (const char* name : kOSFallbackFamilies) s_OSFallbackNames->push_back(name);
    return *s_OSFallbackNames;
}

void AddSystemFontFace(SystemFontTable& table, const char* key, int faceIndex, const char* family, const char* style,
                       int styleFlags, int faceFlags) {
    // Creates the file's entry when it is the first face for that key. A second call with the same
    // key and index replaces the earlier face.
    table[key][faceIndex] = SystemFontFaceInfo{family, style, styleFlags, faceFlags};
}

void FillSystemFontTable(SystemFontTable& table) {
    // A filled table is kept, so the version is asked only once in its lifetime.
    if (!table.empty()) return;
    // Applies to systems older than 8.0, for which all the tests below fail. They go from the
    // newest version down because 8.2 also counts as at least 8.1 and 8.0, and the first match
    // must be the closest.
    int set = kRows7;
    if (ios::IsSystemVersionAtLeast("8.2"))
        set = kRows82;
    else if (ios::IsSystemVersionAtLeast("8.1"))
        set = kRows81;
    else if (ios::IsSystemVersionAtLeast("8.0"))
        set = kRows80;
    // On 8.1 the set is 4: a row for versions before 8.2 has mask 7 and passes, as 7 & 4 is 4,
    // while an 8.2 row has mask 8 and is left out.
    for (const SystemFontTableRow& row : kSystemFontTableRows)
        if (row.sets & set)
            AddSystemFontFace(table, row.key, row.face, row.family, row.style, row.styleFlags, row.faceFlags);
}

// The return value tells whether the file is listed, and found whether this face of it is. For an
// unlisted file the result is 0 and no output is written.
int GetSystemFontFaceInfo(const std::string& key, std::string& family, std::string& styleName, int& styleFlags,
                          int& faceFlags, int faceIndex, int& faceCount, bool& found) {
    InitializeSystemFonts();
    FillSystemFontTable(*s_SystemFontTable);
    auto file = s_SystemFontTable->find(key);
    if (file == s_SystemFontTable->end() || file->second.empty()) return 0;
    // The map is ordered by face index, so its last key is the highest. AlNile has faces 0 and 1
    // on 8.0, giving 2, and faces 0 to 3 from 8.1 on, giving 4. The count is set before the face
    // is looked up, so a missing index still reports it.
    faceCount = file->second.rbegin()->first + 1;
    auto face = file->second.find(faceIndex);
    if (face == file->second.end()) {
        found = false;
        return 1;
    }
    family = face->second.family;
    styleName = face->second.style;
    styleFlags = face->second.styleFlags;
    faceFlags = face->second.faceFlags;
    found = true;
    return 1;
}

// Gives true only when the face has a family name to be catalogued under. If the file cannot be
// opened, faceCount keeps the caller's value.
bool ReadFontFaceInfo(const std::string& path, std::string& family, std::string& styleName, int& styleFlags,
                      int& faceFlags, int faceIndex, int& faceCount) {
    // The table knows files by bare name, so "HelveticaNeue.ttc" in whatever folder is looked up
    // as "HelveticaNeue".
    const std::string key = StripPathExtension(GetLastPathComponent(path));
    bool found = false;
    // A listed file is answered from the table alone, even when the face is not in it. Going on to
    // FreeType would cost the opening that the table is there to spare.
    if (GetSystemFontFaceInfo(key, family, styleName, styleFlags, faceFlags, faceIndex, faceCount, found) == 1)
        return found;
    FT_Face face = OpenFontFileFace(path, faceIndex);
    if (face == nullptr) return false;
    // A collection's count decides which faces are asked next; a corrupt file cannot make it negative.
    faceCount = face->num_faces > 0 ? int(std::min<FT_Long>(face->num_faces, kMaxSystemFontFaces)) : 0;
    bool read = false;
    // A face without a family name is reported as unread, but the count set above still lets the
    // caller go on to the file's next faces.
    if (face->family_name != nullptr) {
        // The names belong to the face and are freed with it, so they are copied into the strings
        // before FT_Done_Face.
        family = face->family_name;
        styleName = face->style_name != nullptr ? face->style_name : "";
        styleFlags = int(face->style_flags);
        faceFlags = int(face->face_flags);
        read = true;
    }
    // Reached with or without a name, so each face opened here is released.
    FT_Done_Face(face);
    return read;
}

// Paths come out in folder order and sorted within a folder, as the set is ordered. That order
// matters: the first face found for a family and style takes the catalogue entry.
void ScanSystemFontFiles(std::vector<std::string>& paths) {
    paths.clear();
    InitializeSystemFonts();
    *s_FontFolders = ios::GetSystemFontFolders();
    for (const std::string& folder : *s_FontFolders) {
        std::set<std::string> contents;
        // A folder that cannot be read is passed over and the others are still scanned.
        if (!GetFolderContents(folder, &contents)) continue;
        for (const std::string& path : contents) {
            const std::string extension = ToLower(GetPathExtension(path));
            for (const char* wanted : kSystemFontExtensions)
                if (extension == wanted) {
                    paths.push_back(path);
                    break;
                }
        }
    }
}

void BuildSystemFontCatalogue() {
    // A rebuild starts from nothing, so fonts that have gone since the last scan do not linger.
    delete s_SystemFontCatalogue;
    s_SystemFontCatalogue = new SystemFontCatalogue();
    std::vector<std::string> paths;
    ScanSystemFontFiles(paths);
    for (const std::string& path : paths) {
        // One is enough to get face 0 asked. That read stores the real count through the
        // reference, and the loop condition picks it up: for a file with 11 faces it goes from 1
        // to 11 during the first round.
        int faceCount = 1;
        for (int j = 0; j < faceCount; ++j) {
            std::string family, styleName;
            int styleFlags = 0, faceFlags = 0;
            // Moves on to the next index instead of leaving the file, because a single unreadable
            // or nameless face says nothing about those after it.
            if (!ReadFontFaceInfo(path, family, styleName, styleFlags, faceFlags, j, faceCount)) continue;
            // Bit 0 is FreeType's scalable flag; faces that hold only fixed-size bitmaps are not
            // catalogued.
            if ((faceFlags & 1) == 0) continue;
            // Swaps two bits: FreeType has italic as 1 and bold as 2, the catalogue bold as 1 and
            // italic as 2. Flags 2 give style 1, flags 1 give style 2, and 0 and 3 stay as they
            // are.
            const int style = ((styleFlags >> 1) & 1) | ((styleFlags << 1) & 2);
            const FontFaceKey key{family, style};
            auto it = s_SystemFontCatalogue->find(key);
            if (it == s_SystemFontCatalogue->end()) {
                s_SystemFontCatalogue->emplace(key, SystemFontLocation{path, j});
                continue;
            }
            if (it->second.faceIndex == j && it->second.path == path) continue;
            // The first face holds the entry unless a later one carries the plain name of the
            // style. In Helvetica Neue, "Regular", "Medium", "Light" and "Thin" all have style 0,
            // and "Regular" wins wherever it stands in the file. Between two faces with the plain
            // name the later one wins.
            if (styleName == kCanonicalStyleNames[style]) it->second = SystemFontLocation{path, j};
        }
    }
}

// Matches family and style exactly and does not fall back to another style of the family. The
// outputs are reset first, so a failed lookup leaves an empty path and index 0.
bool FindSystemFontFace(const std::string& family, int style, std::string& path, int& faceIndex) {
    path.clear();
    faceIndex = 0;
    // Tests for null and not for emptiness, so a scan that found no fonts is not repeated at each
    // lookup.
    if (s_SystemFontCatalogue == nullptr) BuildSystemFontCatalogue();
    auto it = s_SystemFontCatalogue->find(FontFaceKey{family, style});
    if (it == s_SystemFontCatalogue->end()) return false;
    path = it->second.path;
    faceIndex = it->second.faceIndex;
    return true;
}
