// Web response header lines as the transfer delivers them, merged into the header dictionary.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ios/WWWResponseHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    WWWResponseHeaderBlock block;
    while (!text.empty()) {
        size_t end = text.find('\n');
        end = end == std::string_view::npos ? text.size() : end + 1;
        if (!block.AddLine(text.substr(0, end))) break;
        text.remove_prefix(end);
    }
    block.Text();
    return 0;
}
