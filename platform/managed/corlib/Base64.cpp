/*
 * Turns bytes into Base64 text and back, for UTF-16 and for ASCII text alike through two
 * templates. The encoders size their result with EncodedLength and let Encode fill it, so the two
 * must agree to the character. Decode does all the checking; its callers differ only in whether
 * bad text gives false or throws a FormatError.
 */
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
        v[static_cast<uint8_t>('=')] = 64;
        for (char c : {' ', '\t', '\r', '\n'}) v[static_cast<uint8_t>(c)] = 65;
    }
};
constexpr DecodeTable kDecode;

// Writes the text through `out`, which has room for it; returns the end.
template <typename Char>
Char* Encode(const uint8_t* p, size_t n, Char* out, bool lineBreaks) {
    size_t i = 0;
    size_t col = 0;
    for (; i + 3 <= n; i += 3) {
        // The break goes before the next quantum, not after a full line, so the text never ends in
        // one.
        if (lineBreaks && col == 76) {
            *out++ = '\r';
            *out++ = '\n';
            col = 0;
        }
        const uint32_t w = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        out[0] = static_cast<Char>(kAlphabet[w >> 18]);
        out[1] = static_cast<Char>(kAlphabet[(w >> 12) & 63]);
        out[2] = static_cast<Char>(kAlphabet[(w >> 6) & 63]);
        out[3] = static_cast<Char>(kAlphabet[w & 63]);
        out += 4;
        col += 4;
    }
    // One or two bytes are left: 4D alone gives indexes 19 and 16, "TQ==", and 4D 61 gives 19, 22
    // and 4, "TWE=".
    if (n - i > 0) {
        if (lineBreaks && col == 76) {
            *out++ = '\r';
            *out++ = '\n';
        }
        const uint32_t w = (uint32_t(p[i]) << 16) | (n - i == 2 ? uint32_t(p[i + 1]) << 8 : 0);
        out[0] = static_cast<Char>(kAlphabet[w >> 18]);
        out[1] = static_cast<Char>(kAlphabet[(w >> 12) & 63]);
        out[2] = static_cast<Char>(n - i == 2 ? kAlphabet[(w >> 6) & 63] : '=');
        out[3] = '=';
        out += 4;
    }
    return out;
}

size_t EncodedLength(size_t n, bool lineBreaks) {
    const size_t chars = (n + 2) / 3 * 4;
    // 57 bytes make 76 characters and no break; 58 make 80 characters and one break, 82 in all.
    // The test for chars > 0 keeps chars - 1 from wrapping round.
    return chars + (lineBreaks && chars > 0 ? (chars - 1) / 76 * 2 : 0);
}

template <typename Char>
bool Decode(const Char* s, size_t n, std::vector<uint8_t>& out) {
    // An upper bound, since four characters give at most three bytes; cut to the bytes written at
    // the end.
    out.resize(n / 4 * 3 + 3);
    uint8_t* w = out.data();
    uint32_t acc = 0;
    int count = 0;  // sextets in the current quantum
    int padding = 0;
    auto lookup = [](Char ch) -> uint32_t {
        const uint32_t c = static_cast<uint32_t>(ch);
        return c < 256 ? kDecode.v[c] : 255u;
    };
    for (size_t i = 0; i < n; ++i) {
        // Whole quanta of alphabet characters take the short way.
        while (count == 0 && padding == 0 && i + 4 <= n) {
            const uint32_t a = lookup(s[i]), b = lookup(s[i + 1]), c2 = lookup(s[i + 2]), d = lookup(s[i + 3]);
            // Alphabet values fit in six bits, so the OR reaches 64 only if some character is
            // padding, white space or invalid. The slow path below then takes the characters one
            // by one until a quantum is complete.
            if ((a | b | c2 | d) >= 64) break;
            const uint32_t q = (a << 18) | (b << 12) | (c2 << 6) | d;
            w[0] = static_cast<uint8_t>(q >> 16);
            w[1] = static_cast<uint8_t>(q >> 8);
            w[2] = static_cast<uint8_t>(q);
            w += 3;
            i += 4;
        }
        if (i >= n) break;
        const uint32_t c = static_cast<uint32_t>(s[i]);
        const uint8_t v = c < 256 ? kDecode.v[c] : 255;
        if (v == 65) continue;
        if (v == 255) return false;
        if (v == 64) {
            // Padding only completes a quantum of two or three characters.
            if (padding == 0 && count < 2) return false;
            ++padding;
            // Padding counts towards the four but adds nothing to acc. "TQ==" leaves acc = 19 * 64
            // + 16 = 1232, and 1232 >> 4 is the byte 4D; the low bits shifted out are not checked.
            ++count;
            if (padding > 2) return false;
            if (count == 4) {
                if (padding == 2) {
                    *w++ = static_cast<uint8_t>(acc >> 4);
                } else {
                    *w++ = static_cast<uint8_t>(acc >> 10);
                    *w++ = static_cast<uint8_t>(acc >> 2);
                }
                count = 0;
            }
            continue;
        }
        if (padding) return false;  // data after padding
        acc = (acc << 6) | v;
        if (++count == 4) {
            w[0] = static_cast<uint8_t>(acc >> 16);
            w[1] = static_cast<uint8_t>(acc >> 8);
            w[2] = static_cast<uint8_t>(acc);
            w += 3;
            acc = 0;
            count = 0;
        }
    }
    out.resize(static_cast<size_t>(w - out.data()));
    // Text that stops inside a quantum, such as "TWF", is refused.
    return count == 0;
}

}  // namespace

std::u16string ToBase64String(const uint8_t* data, size_t size, bool insertLineBreaks) {
    std::u16string out(EncodedLength(size, insertLineBreaks), u'\0');
    Encode(data, size, out.data(), insertLineBreaks);
    return out;
}

std::string ToBase64Ascii(const uint8_t* data, size_t size) {
    std::string out(EncodedLength(size, false), '\0');
    Encode(data, size, out.data(), false);
    return out;
}

// On false, `out` has still been resized and may hold part of the decoded bytes.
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
    // As unsigned char, bytes from 0x80 up become 128 to 255, which the table marks as invalid.
    if (!Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out)) throw FormatError(kBadBase64);
    return out;
}

}  // namespace managed::corlib::Base64
