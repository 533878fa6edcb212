#include "platform/managed/corlib/CharInfo.h"

#include <algorithm>
#include <array>

#include "platform/managed/corlib/CharInfoTables.h"

namespace managed::corlib::CharInfo {
namespace {

using namespace CharTables;

UnicodeCategory LookupCategory(char32_t c) {
    if (c > 0x10FFFF) return UnicodeCategory::OtherNotAssigned;
    const uint32_t key = (static_cast<uint32_t>(c) << 5) | 31u;
    const uint32_t* end = kCategoryRuns + kCategoryRunCount;
    const uint32_t* it = std::upper_bound(kCategoryRuns, end, key);
    return static_cast<UnicodeCategory>(it[-1] & 31u);
}

// Most text is ASCII; keep it off the binary search.
const std::array<UnicodeCategory, 128>& AsciiCategories() {
    static const std::array<UnicodeCategory, 128> table = [] {
        std::array<UnicodeCategory, 128> t{};
        for (char32_t c = 0; c < 128; ++c) t[c] = LookupCategory(c);
        return t;
    }();
    return table;
}

char32_t MapCase(char32_t c, const CaseRange* ranges, size_t count) {
    const CaseRange* end = ranges + count;
    const CaseRange* it = std::upper_bound(ranges, end, static_cast<uint32_t>(c),
                                           [](uint32_t v, const CaseRange& r) { return v < r.first; });
    if (it == ranges) return c;
    const CaseRange& r = it[-1];
    if (c > r.last || (c - r.first) % r.step != 0) return c;
    return static_cast<char32_t>(static_cast<int32_t>(c) + r.delta);
}

template <char32_t (*Map)(char32_t)>
std::u16string MapString(std::u16string_view s) {
    std::u16string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        char16_t u = out[i];
        if (u < 0x80) {
            out[i] = static_cast<char16_t>(Map(u));
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) {
            char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (out[i + 1] - 0xDC00);
            char32_t m = Map(cp);
            if (m >= 0x10000) {
                out[i] = static_cast<char16_t>(0xD800 + ((m - 0x10000) >> 10));
                out[i + 1] = static_cast<char16_t>(0xDC00 + ((m - 0x10000) & 0x3FF));
            }
            ++i;
        } else {
            char32_t m = Map(u);
            if (m < 0x10000) out[i] = static_cast<char16_t>(m);
        }
    }
    return out;
}

}  // namespace

UnicodeCategory GetUnicodeCategory(char32_t c) {
    if (c < 128) return AsciiCategories()[c];
    return LookupCategory(c);
}

bool IsLetter(char32_t c) {
    if (c < 128) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return GetUnicodeCategory(c) <= UnicodeCategory::OtherLetter;
}

bool IsDigit(char32_t c) {
    if (c < 128) return c >= '0' && c <= '9';
    return GetUnicodeCategory(c) == UnicodeCategory::DecimalDigitNumber;
}

bool IsLetterOrDigit(char32_t c) { return IsLetter(c) || IsDigit(c); }
bool IsUpper(char32_t c) { return GetUnicodeCategory(c) == UnicodeCategory::UppercaseLetter; }
bool IsLower(char32_t c) { return GetUnicodeCategory(c) == UnicodeCategory::LowercaseLetter; }

bool IsWhiteSpace(char32_t c) {
    if (c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0) return true;
    if (c < 0x100) return false;
    UnicodeCategory k = GetUnicodeCategory(c);
    return k == UnicodeCategory::SpaceSeparator || k == UnicodeCategory::LineSeparator ||
           k == UnicodeCategory::ParagraphSeparator;
}

bool IsWordChar(char32_t c) {
    if (c < 128) return c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    UnicodeCategory k = GetUnicodeCategory(c);
    return k <= UnicodeCategory::OtherLetter || k == UnicodeCategory::NonSpacingMark ||
           k == UnicodeCategory::DecimalDigitNumber || k == UnicodeCategory::ConnectorPunctuation;
}

char32_t ToUpperInvariant(char32_t c) {
    if (c < 128) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    return MapCase(c, kUpperRanges, kUpperRangeCount);
}

char32_t ToLowerInvariant(char32_t c) {
    if (c < 128) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return MapCase(c, kLowerRanges, kLowerRangeCount);
}

std::u16string ToUpperInvariant(std::u16string_view s) {
    return MapString<static_cast<char32_t (*)(char32_t)>(ToUpperInvariant)>(s);
}
std::u16string ToLowerInvariant(std::u16string_view s) {
    return MapString<static_cast<char32_t (*)(char32_t)>(ToLowerInvariant)>(s);
}

int CompareOrdinalIgnoreCase(std::u16string_view a, std::u16string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        if (x == y) continue;
        // Surrogates stay as they are: a pair is only equal to itself here.
        char32_t ux = (x >= 0xD800 && x <= 0xDFFF) ? x : ToUpperInvariant(static_cast<char32_t>(x));
        char32_t uy = (y >= 0xD800 && y <= 0xDFFF) ? y : ToUpperInvariant(static_cast<char32_t>(y));
        if (ux >= 0x10000) ux = x;
        if (uy >= 0x10000) uy = y;
        if (ux != uy) return static_cast<int>(ux) - static_cast<int>(uy);
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool EqualsOrdinalIgnoreCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && CompareOrdinalIgnoreCase(a, b) == 0;
}

int CompareOrdinal(std::u16string_view a, std::u16string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

}  // namespace managed::corlib::CharInfo
