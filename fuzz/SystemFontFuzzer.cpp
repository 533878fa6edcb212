// The system-font scan over a font file from outside: the file lies in the system font folder under a
// name and extension the selector byte picks (a name of the built-in table's or another), the scan
// catalogues its faces (FreeType reads the family, style and face count of each), and a face is then
// chosen for characters by family and style the way dynamic fonts fall back to system fonts. Input: a
// selector byte, then the file's bytes.
#include <ft2build.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include FT_FREETYPE_H

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/SystemFonts.h"
#include "Runtime/Textures/Texture2D.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ios/SystemFontFolders.h"

namespace {

std::string s_SystemFontFolder;

void StartSystemFontEngine() {
    // Initialising the classes starts the font system: FreeType and the system-font state.
    fuzzsupport::StartEngineOnce({RegisterTextureClasses, RegisterTextClasses}, 0, [] {
        char folder[] = "/tmp/morva-fuzz-fonts-XXXXXX";
        if (mkdtemp(folder) == nullptr) std::abort();
        s_SystemFontFolder = folder;
        ios::SetSystemFontFolders({s_SystemFontFolder});
        // The folder goes when the run ends.
        std::atexit([] {
            std::vector<std::string> paths;
            ScanSystemFontFiles(paths);
            for (const std::string& path : paths) std::remove(path.c_str());
            rmdir(s_SystemFontFolder.c_str());
        });
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartSystemFontEngine();
    if (size < 1) return 0;
    // File names the built-in table knows (it then answers without opening the file) and ones it does not.
    const char* const names[] = {"Fuzz", "Arial", "_H_Helvetica", "STHeiti-Light", "Deja Vu"};
    const char* const extensions[] = {"ttf", "ttc", "otf", "dfont"};
    const std::string path = s_SystemFontFolder + "/" + names[(data[0] >> 2) % 5] + "." + extensions[data[0] & 3];
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
    }
    DestroySystemFontCatalogue();
    BuildSystemFontCatalogue();
    // Every face the file says it holds, then a face for characters by what the first one is called.
    int faceCount = 1;
    std::string family, style;
    for (int face = 0; face < faceCount && face < 8; ++face) {
        int styleFlags = 0, faceFlags = 0;
        std::string name, styleName;
        if (ReadFontFaceInfo(path, name, styleName, styleFlags, faceFlags, face, faceCount) && family.empty())
            family = name;
    }
    std::string found;
    int faceIndex = 0;
    for (int s = 0; s < 4; ++s) FindSystemFontFace(family, s, found, faceIndex);
    FontFaceCache cache;
    SelectFaceForCharacter(cache, {family, "Fuzz"}, FontFallbackList(), (data[0] >> 5) & 3, 'A' + (data[0] >> 7));
    for (auto& entry : cache)
        if (entry.second != nullptr) FT_Done_Face(entry.second);
    std::remove(path.c_str());
    return 0;
}
