// The plug-ins' text helpers: a query text read into a dictionary, written back and read again (the same
// dictionary), and the text as a URI component (its escapes decoded back to it when it is UTF-8) and as
// Base64.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/ios/StringCategories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morva::plugins;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ios::PlistValue dictionary = QueryString::dictionaryWithQueryString(text);
    const std::string written = QueryString::queryString(dictionary);
    if (!(QueryString::dictionaryWithQueryString(written) == dictionary)) __builtin_trap();
    if (!dictionary.Entries().empty() && QueryString::queryStringWithPrefix(dictionary, true)[0] != '?')
        __builtin_trap();

    const std::string encoded = URIEncoding::stringByEncodingURIComponent(text, "[]");
    const std::optional<std::string> decoded = URIEncoding::stringByDecodingURIComponent(encoded);
    if (decoded.has_value() != IsWellFormedUtf8(text) || (decoded && *decoded != text)) __builtin_trap();
    URIEncoding::stringByDecodingURIComponent(text);
    if (Base64Encode::stringEncodedWithBase64(text).size() != (size + 2) / 3 * 4) __builtin_trap();
    return 0;
}
