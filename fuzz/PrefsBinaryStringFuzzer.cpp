// A stored preference text read as a binary string: Base64, then exactly one string record of the
// binary object format. Whatever is stored, the read gives its text or "" (with one error line) and
// nothing else; a text that reads is written in the formatter's form and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/BinaryFormat.h"
#include "platform/managed/corlib/CorlibErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace corlib = managed::corlib;
    // The input as the stored text (Base64 with its padding, spaces and junk) and as the decoded bytes.
    const std::string stored(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> bytes(data, data + size);
    if (size > 0 && (data[0] & 1) != 0) {
        try {
            bytes = corlib::Base64::FromBase64Ascii(std::string_view(stored).substr(1));
        } catch (const corlib::CorlibError&) {
            return 0;  // refused as GetBinaryString refuses it
        }
    }
    std::u16string text;
    std::string error;
    if (!corlib::BinaryFormat::DeserializeString(bytes.data(), bytes.size(), text, error)) {
        if (error.empty() || !text.empty()) std::abort();
        return 0;
    }
    // Read: the formatter's own form, byte for byte.
    const std::vector<uint8_t> written = corlib::BinaryFormat::SerializeString(text);
    std::u16string again;
    if (!corlib::BinaryFormat::DeserializeString(written.data(), written.size(), again, error) || again != text) {
        std::fprintf(stderr, "fuzz_prefs_binary_string: a read text did not read back\n");
        std::abort();
    }
    return 0;
}
