// Paths master rows name for files of the download cache: the title's download takes a path only when it is
// relative and stays inside the cache. The check must agree with a walk of the path's parts: no part ".."
// reaching above the start, nothing absolute, no backslash or NUL.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/menus/title/Download.h"

namespace {
// The reference: every "/"-separated part, with ".." refused anywhere (a cache path never climbs).
bool Inside(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    const bool inside = Vantor::Menus::Title::IsCacheRelativePath(path);
    if (inside != Inside(path)) {
        std::fprintf(stderr, "fuzz_download_paths: %s for a path of %zu bytes\n", inside ? "taken" : "refused", size);
        std::abort();
    }
    return 0;
}
