/*
 * Decides, with a current context, whether linked programs may be cached on disk and in which
 * folder. Initialisation first turns the capability off and empties the folder name, and sets both
 * only after its checks have passed, so an early return leaves the cache off.
 */
#include "Runtime/GfxDevice/gles/ProgramBinaryCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "platform/ios/SystemServices.h"

namespace {
std::string s_ProgramBinaryCacheFolder;

// Makes every missing folder of the path, private to the user.
bool MakeProgramCacheFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        // Stops at each slash and at the end: "/a/b" makes "/a", then "/a/b".
        if (at != folder.size() && folder[at] != '/') continue;
        std::string part = folder.substr(0, at);
        if (part.empty() || part == "/") continue;
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what a plain file of that name gives, so the result is confirmed to be a
    // folder.
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool InitProgramBinaryCache(GraphicsCaps& caps) {
    caps.gles.hasProgramBinary = false;
    s_ProgramBinaryCacheFolder.clear();
    if (caps.rendererString.find("Immersion") != std::string::npos ||
        caps.rendererString.find("GC1000") != std::string::npos)
        return false;
    if (gGlesExtensions == nullptr || gGlesExtensions->getProgramBinary == nullptr ||
        gGlesExtensions->programBinary == nullptr)
        return false;
    GLint formats = 0;
    gGL.glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    if (formats <= 0) return false;
    std::string folder = ios::CachesFolder() + "/MorvaShaderCache/";
    // Without its trailing slash the path names the last folder once, not twice.
    if (!MakeProgramCacheFolders(folder.substr(0, folder.size() - 1))) return false;
    ::chmod(folder.c_str(), 0700);
    s_ProgramBinaryCacheFolder = folder;
    caps.gles.hasProgramBinary = true;
    return true;
}

const std::string& GetProgramBinaryCacheFolder() { return s_ProgramBinaryCacheFolder; }
