/*
 * Converts between text and numbers, raw bytes, GUIDs and version codes, and compares and edits
 * strings. Nothing is kept between calls. The functions returning std::string give the caller its
 * own copy, while the raw buffer forms rely on the caller for enough room. C strings must not be
 * null, except for StringToInt and VersionStringToNumber, which return 0 for null.
 */
#include "Runtime/Core/Utilities/StringUtilities.h"

#include <errno.h>
#include <sys/random.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"

std::string FormatStringVa(const char* format, va_list args) {
    char buffer[10240];
    va_list copy;
    // vsnprintf uses up the list it reads, so it gets a copy and the caller's args stays usable.
    va_copy(copy, args);
    const int written = vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (written < 0) return std::string();
    return std::string(buffer);
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = FormatStringVa(format, args);
    va_end(args);
    return result;
}

std::string IntToString(int value) {
    char buffer[255];
    snprintf(buffer, sizeof(buffer), "%i", value);
    return std::string(buffer);
}

long StringToInt(const char* text) { return text ? atol(text) : 0; }

// Reads "-1.5x" as -1.5 with count 4. Only a digit or the point moves end, so a lone sign gives
// count 0, while a lone point gives 0 with count 1.
float SimpleStringToFloat(const char* text, int* count) {
    const char* p = text;
    double sign = 1.0;
    if (*p == '+' || *p == '-') {
        if (*p == '-') sign = -1.0;
        ++p;
    }
    double value = 0.0;
    const char* end = text;  // one past the last character used
    while (*p >= '0' && *p <= '9') {
        value = value * 10.0 + (*p - '0');
        ++p;
        end = p;
    }
    if (*p == '.') {
        ++p;
        end = p;
        double weight = 0.1;
        while (*p >= '0' && *p <= '9') {
            value += (*p - '0') * weight;
            weight *= 0.1;
            ++p;
            end = p;
        }
    }
    if (count) *count = static_cast<int>(end - text);
    return static_cast<float>(sign * value);
}

bool BeginsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

int StrCmp(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // Bytes compare as signed, so those from 0x80 up sort before ASCII: 0xC3 counts as -61.
    return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

// Orders by the lower-case values, so 'A' (97 once folded) comes after '_' (95).
int StrICmp(const char* a, const char* b) {
    while (*a && ToLower(*a) == ToLower(*b)) {
        ++a;
        ++b;
    }
    return static_cast<signed char>(ToLower(*a)) - static_cast<signed char>(ToLower(*b));
}

std::string ToLower(const std::string& text) {
    std::string result(text);
    for (char& c : result) c = ToLower(c);
    return result;
}

std::string ConcatCStrings(const char* a, const char* b) {
    const size_t lengthA = strlen(a);
    const size_t lengthB = strlen(b);
    std::string result;
    result.reserve(lengthA + lengthB);
    result.append(a, lengthA);
    result.append(b, lengthB);
    return result;
}

void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement, size_t start) {
    // An empty search text would match at every position, and the loop would never end.
    if (search.empty()) return;
    size_t position = text.find(search, start);
    while (position != std::string::npos) {
        text.replace(position, search.size(), replacement);
        position = text.find(search, position + replacement.size());
    }
}

void BytesToHexString(const void* bytes, size_t count, char* out) {
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 0xF];
    }
}

std::string BytesToHexString(const void* bytes, size_t count) {
    std::string result(count * 2, '\0');
    BytesToHexString(bytes, count, result.data());
    return result;
}

namespace {

// Subtracting 55 or 87 brings 'A' (65) and 'a' (97) to 10.
inline int HexNibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c <= 'Z') return c - 55;
    return c - 87;
}

}  // namespace

void HexStringToBytes(const char* text, size_t count, void* out) {
    uint8_t* bytes = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((HexNibble(text[2 * i]) << 4) | HexNibble(text[2 * i + 1]));
}

bool NewGUID(uint8_t guid[16]) {
    size_t filled = 0;
    while (filled < 16) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // asks for the rest until all 16 are there.
        const ssize_t got = getrandom(guid + filled, 16 - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            ErrorString(FormatString("Failed to make a new GUID (errno:%d)", errno));
            memset(guid, 0, 16);
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    // The high nibble of byte 6 becomes the version, 4, and the top two bits of byte 8 the
    // variant, binary 10: 0xAB turns into 0x4B, and 0xFF into 0xBF. The other 122 bits stay
    // random.
    guid[6] = static_cast<uint8_t>((guid[6] & 0x0F) | 0x40);
    guid[8] = static_cast<uint8_t>((guid[8] & 0x3F) | 0x80);
    return true;
}

// Bytes 01 02 03 04 come out as "04030201", where BytesToHexString gives "01020304". Each word's
// terminator is overwritten by the next word; the last one needs the 33rd character.
std::string GUIDToString(const uint8_t guid[16]) {
    char text[33];
    for (int word = 0; word < 4; ++word) {
        const uint32_t value =
            static_cast<uint32_t>(guid[word * 4]) | (static_cast<uint32_t>(guid[word * 4 + 1]) << 8) |
            (static_cast<uint32_t>(guid[word * 4 + 2]) << 16) | (static_cast<uint32_t>(guid[word * 4 + 3]) << 24);
        snprintf(text + word * 8, 9, "%08x", value);
    }
    return std::string(text, 32);
}

namespace {

// Ranks the release letters d < a < b < f = r < p; an unknown letter ranks lowest.
uint32_t ReleaseLetterCode(char letter) {
    switch (ToLower(letter)) {
        case 'd':
            return 0x2;
        case 'a':
            return 0x4;
        case 'b':
            return 0x6;
        case 'f':
        case 'r':
            return 0x8;
        case 'p':
            return 0xA;
        default:
            return 0x0;
    }
}

}  // namespace

// "4.6.5p4" packs to 0x0465A004: two nibbles for major, one each for minor, patch and the letter
// code, then three for the build. Without a letter the code is that of 'r', so "4.6" gives
// 0x04608000.
uint32_t VersionStringToNumber(const char* text) {
    if (!text || !*text) return 0;
    const char* p = text;
    int major = *p++ - '0';
    if (*p >= '0' && *p <= '8') major = major * 10 + (*p++ - '0');

    int minor = 0, patch = 0, build = 0;
    char letter = 'r';
    bool ended = false;
    for (int* field : {&minor, &patch}) {
        if (*p == '.') {
            // A dot at the very end has no digit after it; without this test p += 2 would step
            // past the terminator.
            if (p[1] == '\0') {
                ended = true;
                break;
            }
            *field = p[1] - '0';
            p += 2;
        }
    }
    if (!ended && *p) {
        letter = *p++;
        int digits[3];
        int n = 0;
        while (n < 3 && p[n]) {
            digits[n] = p[n] - '0';
            ++n;
        }
        if (n == 1) build = digits[0];
        if (n == 2) build = 10 * digits[0] + digits[1];
        if (n == 3) build = 100 * digits[0] + 10 * digits[1] + digits[2];
    }
    auto nibble = [](int value) { return static_cast<uint32_t>(value) & 0xF; };
    return (nibble(major / 10) << 28) | (nibble(major % 10) << 24) | (nibble(minor % 10) << 20) |
           (nibble(patch % 10) << 16) | (ReleaseLetterCode(letter) << 12) | (nibble(build / 100) << 8) |
           (nibble((build / 10) % 10) << 4) | nibble(build % 10);
}
