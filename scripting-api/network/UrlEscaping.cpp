#include "scripting-api/network/UrlEscaping.h"

#include <array>
#include <cstdint>

#include "platform/managed/String.h"

namespace MorvaEngine {
namespace {

// Printable ASCII that stays as it is: 0x21..0x7E without the 25 reserved bytes.
constexpr std::array<bool, 128> MakeKeepTable() {
    std::array<bool, 128> keep{};
    for (int c = 0x21; c <= 0x7E; ++c) keep[c] = true;
    constexpr unsigned char reserved[] = {0x40, 0x26, 0x3B, 0x3A, 0x3C, 0x3E, 0x3D, 0x3F, 0x22, 0x27, 0x2F, 0x5C, 0x21,
                                          0x23, 0x25, 0x2B, 0x24, 0x2C, 0x7B, 0x7D, 0x7C, 0x5E, 0x5B, 0x5D, 0x60};
    for (unsigned char r : reserved) keep[r] = false;
    return keep;
}
constexpr std::array<bool, 128> kKeep = MakeKeepTable();

void AppendByte(std::u16string& out, uint8_t b) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    if (b == 0x20) {
        out.push_back(u'+');
    } else if (b < 0x80 && kKeep[b]) {
        out.push_back(static_cast<char16_t>(b));
    } else {
        out.push_back(u'%');
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
}

}  // namespace

void AppendEscapedURL(std::u16string& out, std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c < 0x80) {
            AppendByte(out, static_cast<uint8_t>(c));
            continue;
        }
        // Pairs form one code point; an unpaired surrogate becomes U+FFFD, as the UTF-8 encoder writes it.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x800) {
            AppendByte(out, static_cast<uint8_t>(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            AppendByte(out, static_cast<uint8_t>(0xE0 | (c >> 12)));
            AppendByte(out, static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        } else {
            AppendByte(out, static_cast<uint8_t>(0xF0 | (c >> 18)));
            AppendByte(out, static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F)));
            AppendByte(out, static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        }
        AppendByte(out, static_cast<uint8_t>(0x80 | (c & 0x3F)));
    }
}

System::String* EscapeURL(System::String* text) {
    if (text == nullptr) return nullptr;
    if (text->Length() == 0) return System::String::Empty();
    std::u16string out;
    out.reserve(static_cast<size_t>(text->Length()) * 3 / 2);
    AppendEscapedURL(out, text->View());
    return System::String::NewUtf16(out);
}

}  // namespace MorvaEngine
