#include "platform/managed/corlib/Base64.h"

#include "platform/managed/corlib/CorlibErrors.h"

namespace managed::corlib::Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr const char* kBadBase64 =
    "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
    "characters, or an illegal character among the padding characters.";

// 0..63 for alphabet characters, 64 for "=", 65 for skipped white space, 255 otherwise.
struct DecodeTable {
    uint8_t v[256];
    constexpr DecodeTable() : v() {
        for (int i = 0; i < 256; ++i) v[i] = 255;
        for (int i = 0; i < 64; ++i) v[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
        v['='] = 64;
        v[' '] = v['\t'] = v['\r'] = v['\n'] = 65;
    }
};
constexpr DecodeTable kDecode;

template <typename Out>
void Encode(const uint8_t* p, size_t n, Out& out, bool lineBreaks) {
    size_t col = 0;
    auto put = [&](char c) {
        if (lineBreaks && col == 76) {
            out.push_back('\r');
            out.push_back('\n');
            col = 0;
        }
        out.push_back(static_cast<typename Out::value_type>(c));
        ++col;
    };
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t w = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        put(kAlphabet[w >> 18]);
        put(kAlphabet[(w >> 12) & 63]);
        put(kAlphabet[(w >> 6) & 63]);
        put(kAlphabet[w & 63]);
    }
    if (n - i == 1) {
        uint32_t w = uint32_t(p[i]) << 16;
        put(kAlphabet[w >> 18]);
        put(kAlphabet[(w >> 12) & 63]);
        put('=');
        put('=');
    } else if (n - i == 2) {
        uint32_t w = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        put(kAlphabet[w >> 18]);
        put(kAlphabet[(w >> 12) & 63]);
        put(kAlphabet[(w >> 6) & 63]);
        put('=');
    }
}

template <typename Char>
bool Decode(const Char* s, size_t n, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(n / 4 * 3);
    uint32_t acc = 0;
    int count = 0;   // sextets in the current quantum
    int padding = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = static_cast<uint32_t>(s[i]);
        const uint8_t v = c < 256 ? kDecode.v[c] : 255;
        if (v == 65) continue;
        if (v == 255) return false;
        if (v == 64) {
            // Padding only completes a quantum of two or three characters.
            if (padding == 0 && count < 2) return false;
            ++padding;
            ++count;
            if (padding > 2) return false;
            if (count == 4) {
                if (padding == 2) {
                    out.push_back(static_cast<uint8_t>(acc >> 4));
                } else {
                    out.push_back(static_cast<uint8_t>(acc >> 10));
                    out.push_back(static_cast<uint8_t>(acc >> 2));
                }
                count = 0;
            }
            continue;
        }
        if (padding) return false;  // data after padding
        acc = (acc << 6) | v;
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(acc >> 16));
            out.push_back(static_cast<uint8_t>(acc >> 8));
            out.push_back(static_cast<uint8_t>(acc));
            acc = 0;
            count = 0;
        }
    }
    return count == 0;
}

}  // namespace

std::u16string ToBase64String(const uint8_t* data, size_t size, bool insertLineBreaks) {
    std::u16string out;
    out.reserve((size + 2) / 3 * 4 + (insertLineBreaks ? size / 57 * 2 : 0));
    Encode(data, size, out, insertLineBreaks);
    return out;
}

std::string ToBase64Ascii(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    Encode(data, size, out, false);
    return out;
}

bool TryFromBase64String(std::u16string_view text, std::vector<uint8_t>& out) {
    return Decode(text.data(), text.size(), out);
}

std::vector<uint8_t> FromBase64String(std::u16string_view text) {
    std::vector<uint8_t> out;
    if (!Decode(text.data(), text.size(), out)) throw FormatError(kBadBase64);
    return out;
}

std::vector<uint8_t> FromBase64Ascii(std::string_view text) {
    std::vector<uint8_t> out;
    if (!Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out)) throw FormatError(kBadBase64);
    return out;
}

}  // namespace managed::corlib::Base64
