// The class library's regular expressions: a pattern (with options) and an input it is matched,
// searched and split against. Input: options byte, then pattern and text separated by a NUL.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Regex.h"

using namespace managed::corlib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint32_t options = data[0] & (RegexIgnoreCase | RegexMultiline | RegexExplicitCapture | RegexSingleline);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.find('\0');
    const std::u16string pattern = fuzzsupport::ToUtf16(rest.substr(0, split));
    const std::u16string input =
        split == std::string_view::npos ? std::u16string() : fuzzsupport::ToUtf16(rest.substr(split + 1));
    try {
        Regex regex(pattern, options);
        regex.Matches(input);
        regex.Replace(input, u"<$1|${name}|$&>");
        regex.Split(input);
    } catch (const CorlibError&) {
        // Malformed patterns and matches past the step budget fail with the class library's errors.
    }
    return 0;
}
