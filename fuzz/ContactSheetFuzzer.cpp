// The contact sheet over a picture file from outside: the file is read as a PNG (its size bounded before anything
// is allocated for it), shrunk into a thumbnail of the first picture's cell, labelled with text from outside and
// the sheet written. Input: a byte n, n bytes of label (any UTF-8 or not), then the picture file's bytes.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/ContactSheet.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/fuzz-contact-sheet-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        return std::string(made);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t labelSize = std::min<size_t>(data[0], size - 1);
    const std::string label(reinterpret_cast<const char*>(data + 1), labelSize);
    const std::string picture = Folder() + "/picture.png", sheet = Folder() + "/sheet.png";
    if (FILE* file = std::fopen(picture.c_str(), "wb")) {
        std::fwrite(data + 1 + labelSize, 1, size - 1 - labelSize, file);
        std::fclose(file);
    } else {
        std::abort();
    }
    std::string error;
    // Two cells of it: the second fitted into the shape the first one set.
    const bool written = WriteContactSheet({{picture, label}, {picture, label}}, kFont, sheet, error);
    if (!written && error.empty()) std::abort();
    std::remove(sheet.c_str());
    return 0;
}
