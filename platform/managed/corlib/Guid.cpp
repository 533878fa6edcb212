/*
 * Creates, formats and parses GUIDs kept as 16 bytes in memory order. Formatting and parsing both
 * go through kOrder, which gives the byte behind each pair of digits, so one undoes the other.
 * ToString narrows its format and relies on ToAscii for the text and for rejecting unknown
 * formats; Parse wraps TryParse and turns its false into FormatError.
 */
#include "platform/managed/corlib/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/managed/corlib/CorlibErrors.h"

namespace managed::corlib {
namespace {

// Display order of the 16 bytes: the first three fields are little-endian in memory.
constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop advances
// by what arrived and retries after EINTR.
void FillRandom(uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t got = getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw InvalidOperationError("The system random source failed.");
        }
        p += got;
        n -= static_cast<size_t>(got);
    }
}

int HexValue(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::NewGuid() {
    Guid g;
    FillRandom(g.bytes.data(), 16);
    // Byte 7 is the high byte of the little-endian third field, so the 4 appears as the first
    // digit of the third group: 0xA7 becomes 0x47.
    g.bytes[7] = static_cast<uint8_t>((g.bytes[7] & 0x0F) | 0x40);  // version 4
    // Keeps six random bits under the top bits 10, so the fourth group starts with 8, 9, a or b.
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return g;
}

int32_t Guid::GetHashCode() const {
    // The fields are put together by shifts, so the hash does not depend on the byte order of the
    // host.
    const uint32_t a =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    const uint32_t b = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8;
    const uint32_t c = uint32_t(bytes[6]) | uint32_t(bytes[7]) << 8;
    return static_cast<int32_t>(a ^ ((b << 16) | c) ^ ((uint32_t(bytes[10]) << 24) | bytes[15]));
}

Guid Guid::FromBytes(const uint8_t (&b)[16]) {
    Guid g;
    std::memcpy(g.bytes.data(), b, 16);
    return g;
}

std::string Guid::ToAscii(char format) const {
    static const char kHex[] = "0123456789abcdef";
    std::string digits;
    // With kOrder the first group reads bytes 3, 2, 1, 0: memory 78 56 34 12 prints as "12345678".
    for (int i = 0; i < 16; ++i) {
        digits.push_back(kHex[bytes[kOrder[i]] >> 4]);
        digits.push_back(kHex[bytes[kOrder[i]] & 15]);
    }
    if (format == 'N' || format == 'n') return digits;
    std::string d = digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" +
                    digits.substr(16, 4) + "-" + digits.substr(20);
    switch (format) {
        case 'D':
        case 'd':
            return d;
        case 'B':
        case 'b':
            return "{" + d + "}";
        case 'P':
        case 'p':
            return "(" + d + ")";
        default:
            break;
    }
    throw FormatError(
        "Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\", \"b\", \"X\" or \"x\".");
}

std::u16string Guid::ToString(std::u16string_view format) const {
    char f = 'D';
    if (format.size() > 1)
        f = '?';
    else if (format.size() == 1)
        f = format[0] < 0x80 ? static_cast<char>(format[0]) : '?';
    std::string a = ToAscii(f);
    return std::u16string(a.begin(), a.end());
}

bool Guid::TryParse(std::u16string_view s, Guid& out) {
    while (!s.empty() && (s.front() == ' ' || (s.front() >= 9 && s.front() <= 13))) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || (s.back() >= 9 && s.back() <= 13))) s.remove_suffix(1);
    // The brackets must be a matching pair around exactly 36 characters, so 32 plain digits in
    // braces are refused by the length checks.
    if (s.size() == 38 && ((s.front() == '{' && s.back() == '}') || (s.front() == '(' && s.back() == ')'))) {
        s = s.substr(1, 36);
    }
    std::u16string digits;
    if (s.size() == 36) {
        for (size_t i = 0; i < 36; ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                if (s[i] != '-') return false;
            } else {
                digits.push_back(s[i]);
            }
        }
    } else if (s.size() == 32) {
        digits = s;
    } else {
        return false;
    }
    // Filled locally and copied out only at the end, so a bad digit halfway leaves the caller's
    // GUID untouched.
    Guid g;
    for (int i = 0; i < 16; ++i) {
        int hi = HexValue(digits[2 * i]), lo = HexValue(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        g.bytes[kOrder[i]] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = g;
    return true;
}

Guid Guid::Parse(std::u16string_view text) {
    Guid g;
    if (!TryParse(text, g)) throw FormatError("Unrecognized Guid format.");
    return g;
}

}  // namespace managed::corlib
