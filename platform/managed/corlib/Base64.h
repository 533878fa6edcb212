#pragma once
// Base64 text of the class library (the standard alphabet with "=" padding).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace managed::corlib::Base64 {

// `insertLineBreaks` puts CR LF after every 76 characters, as the managed option does.
std::u16string ToBase64String(const uint8_t* data, size_t size, bool insertLineBreaks = false);
inline std::u16string ToBase64String(const std::vector<uint8_t>& bytes, bool insertLineBreaks = false) {
    return ToBase64String(bytes.data(), bytes.size(), insertLineBreaks);
}
// The same text as 8-bit characters.
std::string ToBase64Ascii(const uint8_t* data, size_t size);

// Space, tab, CR and LF are skipped anywhere. Raises FormatError for any other character outside
// the alphabet, a length that is not a multiple of four, or misplaced or excess padding.
std::vector<uint8_t> FromBase64String(std::u16string_view text);
std::vector<uint8_t> FromBase64Ascii(std::string_view text);
// The same without raising.
bool TryFromBase64String(std::u16string_view text, std::vector<uint8_t>& out);

}  // namespace managed::corlib::Base64
