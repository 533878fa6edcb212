/*
 * Turns UTF-16 text into the managed integer, floating-point and Boolean values. ScanNumber reads
 * numeric text into a Number of decimal or hex digits, which NumberToMagnitude turns into 64 bits
 * or NumberToDouble into a double. ParseIntegerCore and ParseDoubleCore run those steps and report
 * bad text as a ParseStatus. The Parse functions turn that status into an exception, while the
 * TryParse functions turn it into false and a zeroed result. An invalid style raises ArgumentError
 * from both families. Nothing is shared between calls.
 */
#include "platform/managed/corlib/NumberParse.h"

#include <cmath>
#include <cstring>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/NumberInternal.h"

namespace managed::corlib {

namespace {

// Must not exceed kNumberDigitsCap, since ScanNumber stores this many digits and then a terminator
// in Number::digits. Significant digits past the limit are dropped without rounding, though those
// before the decimal point still raise the scale.
constexpr int kMaxParsedDigits = 50;

constexpr uint32_t Bits(NumberStyles s) { return static_cast<uint32_t>(s); }
// True when the two values share at least one bit, so pass a single flag; a combined value would
// match on a part of it.
bool Has(NumberStyles style, NumberStyles flag) { return (Bits(style) & Bits(flag)) != 0; }

// The parser's own white space (narrower than String.Trim's).
bool IsParseWhite(char16_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }

// Raises ArgumentError for a style that is wrong whatever the text says. Undefined bits are
// reported first, then a hex flag combined with bits outside HexNumber.
void ValidateStyle(NumberStyles style) {
    if ((Bits(style) & ~Bits(NumberStyles::Any) & ~Bits(NumberStyles::AllowHexSpecifier)) != 0) {
        throw ArgumentError("An undefined NumberStyles value is being used.", "style");
    }
    if (Has(style, NumberStyles::AllowHexSpecifier) && (Bits(style) & ~Bits(NumberStyles::HexNumber)) != 0) {
        throw ArgumentError(
            "With the AllowHexSpecifier bit set in the enum bit field, the only other valid bits that can be "
            "combined into the enum value must be a subset of those in HexNumber.",
            "style");
    }
}

[[noreturn]] void ThrowFormat() { throw FormatError("Input string was not in a correct format."); }

}  // namespace

// The return after the switch serves a kind outside the named enumerators.
const char* OverflowMessageFor(IntKind kind) {
    switch (kind) {
        case IntKind::SByte:
            return "Value was either too large or too small for a signed byte.";
        case IntKind::Byte:
            return "Value was either too large or too small for an unsigned byte.";
        case IntKind::Int16:
            return "Value was either too large or too small for an Int16.";
        case IntKind::UInt16:
            return "Value was either too large or too small for a UInt16.";
        case IntKind::Int32:
            return "Value was either too large or too small for an Int32.";
        case IntKind::UInt32:
            return "Value was either too large or too small for a UInt32.";
        case IntKind::Int64:
            return "Value was either too large or too small for an Int64.";
        case IntKind::UInt64:
            return "Value was either too large or too small for a UInt64.";
    }
    return "Arithmetic operation resulted in an overflow.";
}

namespace {

// The managed number scanner over the invariant symbols. On success `n` holds up to 50
// significant digits, the decimal scale and the sign.
bool ScanNumber(std::u16string_view s, NumberStyles style, Number& n) {
    // What has been read so far. kSign is set by a parenthesis too, so "(5)-" is refused. kDigits
    // records that a digit was seen, even a zero, while kNonZero records that the significant
    // digits have begun.
    enum : uint32_t { kSign = 1, kParens = 2, kDigits = 4, kNonZero = 8, kDecimal = 16, kCurrency = 32 };
    const bool hex = Has(style, NumberStyles::AllowHexSpecifier);
    const bool currencyAllowed = Has(style, NumberStyles::AllowCurrencySymbol);
    n = Number{};
    uint32_t state = 0;
    size_t p = 0;
    const size_t len = s.size();
    // Reads NUL past the end. NUL matches no test in the loops below, so each of them stops there
    // without a bounds check of its own.
    auto at = [&](size_t i) -> char16_t { return i < len ? s[i] : char16_t{0}; };

    // Prefix: white space, one sign or opening parenthesis, and one currency sign, the last two in
    // either order. Once both a sign and a currency sign have been read, white space is skipped
    // again.
    for (;;) {
        char16_t ch = at(p);
        // White space is skipped before a sign, never between a sign and the digits.
        if (!IsParseWhite(ch) || !Has(style, NumberStyles::AllowLeadingWhite) ||
            ((state & kSign) != 0 && (state & kCurrency) == 0)) {
            if (Has(style, NumberStyles::AllowLeadingSign) && (state & kSign) == 0 && (ch == '+' || ch == '-')) {
                state |= kSign;
                n.negative = ch == '-';
            } else if (ch == '(' && Has(style, NumberStyles::AllowParentheses) && (state & kSign) == 0) {
                state |= kSign | kParens;
                n.negative = true;
            } else if (currencyAllowed && (state & kCurrency) == 0 && ch == kCurrencySign) {
                state |= kCurrency;
            } else {
                break;
            }
        }
        ++p;
    }

    // digCount counts the stored digits and digEnd marks the end of the last non-zero one, so
    // ending the text at digEnd drops trailing zeros. "1200.50" stores 120050 and ends as "12005"
    // with scale 4.
    int digCount = 0;
    int digEnd = 0;
    // A comma needs a digit before it and no decimal point yet, but group sizes are not checked:
    // with AllowThousands, "1,2,3" reads as 123.
    for (;;) {
        char16_t ch = at(p);
        bool isDigit = (ch >= '0' && ch <= '9') || (hex && ((ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')));
        if (isDigit) {
            state |= kDigits;
            if (ch != '0' || (state & kNonZero) != 0) {
                if (digCount < kMaxParsedDigits) {
                    n.digits[digCount++] = static_cast<char>(ch);
                    if (ch != '0') digEnd = digCount;
                }
                // Digits before the point count towards the scale even when the buffer is full,
                // which keeps the magnitude of very long numbers.
                if ((state & kDecimal) == 0) ++n.scale;
                state |= kNonZero;
            } else if ((state & kDecimal) != 0) {
                // A zero after the point and before the first significant digit moves the value
                // down one place: "0.05" becomes "5" with scale -1, that is 0.5 x 10^-1.
                --n.scale;
            }
        } else if (Has(style, NumberStyles::AllowDecimalPoint) && (state & kDecimal) == 0 && ch == '.') {
            state |= kDecimal;
        } else if (Has(style, NumberStyles::AllowThousands) && (state & kDigits) != 0 && (state & kDecimal) == 0 &&
                   ch == ',') {
        } else {
            break;
        }
        ++p;
    }
    n.digits[digEnd] = 0;
    // Empty text, a lone sign or a lone point has no digit and is refused here.
    if ((state & kDigits) == 0) return false;

    // In hex mode the digit loop has already consumed any E as a digit, so it cannot start an
    // exponent.
    if ((at(p) == 'E' || at(p) == 'e') && Has(style, NumberStyles::AllowExponent)) {
        size_t save = p;
        ++p;
        bool negExp = false;
        if (at(p) == '+') {
            ++p;
        } else if (at(p) == '-') {
            ++p;
            negExp = true;
        }
        if (at(p) >= '0' && at(p) <= '9') {
            int exp = 0;
            while (at(p) >= '0' && at(p) <= '9') {
                // Exponents above 1000 are pinned to 9999, so a long run of digits cannot overflow
                // the int: "1e5000" goes 5, 50, 500, 5000 and becomes 9999. The rest of the run is
                // still consumed.
                if (exp <= 1000) exp = exp * 10 + (at(p) - '0');
                if (exp > 1000) exp = 9999;
                ++p;
            }
            n.scale += negExp ? -exp : exp;
        } else {
            // Without a digit after it the E is not an exponent. Going back to it makes the check
            // at the end refuse text such as "1e" or "1e+".
            p = save;
        }
    }

    // Suffix: a trailing sign is taken if no sign or parenthesis came before. A closing
    // parenthesis clears kParens, so a second one is refused and an unclosed one is caught below.
    for (;;) {
        char16_t ch = at(p);
        if (!IsParseWhite(ch) || !Has(style, NumberStyles::AllowTrailingWhite)) {
            if (Has(style, NumberStyles::AllowTrailingSign) && (state & kSign) == 0 && (ch == '+' || ch == '-')) {
                state |= kSign;
                n.negative = ch == '-';
            } else if (ch == ')' && (state & kParens) != 0) {
                state &= ~uint32_t{kParens};
            } else if (currencyAllowed && (state & kCurrency) == 0 && ch == kCurrencySign) {
                state |= kCurrency;
            } else {
                break;
            }
        }
        ++p;
    }
    if ((state & kParens) != 0) return false;
    // Zero has no stored digits, so a scale left by "0.00" (-2) or "0e30" (30) is cleared;
    // NumberToMagnitude would otherwise refuse both.
    if ((state & kNonZero) == 0) {
        n.scale = 0;
        if ((state & kDecimal) == 0) n.negative = false;
    }
    // Only NULs may follow, as the managed runtime allows.
    for (; p < len; ++p) {
        if (s[p] != 0) return false;
    }
    return true;
}

// Expects a valid hex digit. Setting bit 0x20 folds upper case to lower, so 'F' and 'f' both give
// 15.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Magnitude of the scanned integer; false when it has a fraction or does not fit 64 bits.
bool NumberToMagnitude(const Number& n, bool hex, uint64_t& out) {
    const int precision = static_cast<int>(std::strlen(n.digits));
    // Fewer integer places than stored digits means a fraction: "1.5" is "15" with scale 1 and
    // fails, while "1.0" is "1" with scale 1 and passes. 64 bits need at most 16 hex or 20 decimal
    // digits. The caller reports either failure as Overflow, not Format.
    if (n.scale < precision || n.scale > (hex ? 16 : 20)) return false;
    uint64_t v = 0;
    const char* d = n.digits;
    for (int i = 0; i < n.scale; ++i) {
        // Places past the stored digits are the zeros the scanner trimmed or an exponent added:
        // "120" is "12" with scale 3 and gives 1, 12, 120.
        const int digit = *d != 0 ? (hex ? HexValue(*d) : *d - '0') : 0;
        if (*d != 0) ++d;
        if (hex) {
            if (v > (UINT64_MAX >> 4)) return false;
            v = (v << 4) | static_cast<uint64_t>(digit);
        } else {
            // Both tests come before the arithmetic they guard, because unsigned overflow would
            // wrap silently. 18446744073709551616 passes this one but fails the next at its last
            // digit, 6.
            if (v > UINT64_MAX / 10) return false;
            v *= 10;
            if (v > UINT64_MAX - static_cast<uint64_t>(digit)) return false;
            v += static_cast<uint64_t>(digit);
        }
    }
    out = v;
    return true;
}

// Width in bytes and signedness, from which ParseIntegerCore derives its limits.
struct Range {
    int bytes;
    bool isSigned;
};

Range RangeOf(IntKind kind) {
    switch (kind) {
        case IntKind::SByte:
            return {1, true};
        case IntKind::Byte:
            return {1, false};
        case IntKind::Int16:
            return {2, true};
        case IntKind::UInt16:
            return {2, false};
        case IntKind::Int32:
            return {4, true};
        case IntKind::UInt32:
            return {4, false};
        case IntKind::Int64:
            return {8, true};
        case IntKind::UInt64:
            return {8, false};
    }
    return {8, true};
}

// The cast keeps the low bytes of `bits`, which ParseIntegerCore has already range-checked and,
// for negatives, stored in two's complement. ThrowFormat does not return, so the Format case does
// not run into the next.
template <class T>
T ParseOrThrow(std::u16string_view s, NumberStyles style, IntKind kind) {
    uint64_t bits = 0;
    switch (ParseIntegerCore(s, style, kind, bits)) {
        case ParseStatus::Ok:
            return static_cast<T>(bits);
        case ParseStatus::Format:
            ThrowFormat();
        case ParseStatus::Overflow:
            break;
    }
    throw OverflowError(OverflowMessageFor(kind));
}

// `result` is written on both outcomes, but an invalid style leaves by exception before it is
// touched.
template <class T>
bool TryParse(std::u16string_view s, NumberStyles style, IntKind kind, T& result) {
    uint64_t bits = 0;
    if (ParseIntegerCore(s, style, kind, bits) != ParseStatus::Ok) {
        result = 0;
        return false;
    }
    result = static_cast<T>(bits);
    return true;
}

// Case-sensitive, and trims whatever the style's white-space flags say.
bool TrimmedEquals(std::u16string_view s, std::u16string_view symbol) { return TrimWhiteSpace(s) == symbol; }

// Folds A to Z only; other characters must match exactly.
bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char16_t>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Wider than IsParseWhite: a no-break space (0xA0) is trimmed around "Infinity" but makes "5" a
// format error.
bool IsManagedWhiteSpace(char16_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0) return true;
    if (c < 0x1680) return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Returns a view into the caller's text, so it is valid only as long as that text. All-white input
// gives an empty view.
std::u16string_view TrimWhiteSpace(std::u16string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsManagedWhiteSpace(s[b])) ++b;
    while (e > b && IsManagedWhiteSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

namespace {

// The common case of the "Integer" style, [ws][sign]digits[ws], with at most 18 significant
// digits: no digit buffer needed. Returns false to hand anything else to the full scanner.
bool TryPlainInteger(std::u16string_view s, bool& negative, uint64_t& magnitude) {
    size_t p = 0;
    const size_t len = s.size();
    while (p < len && IsParseWhite(s[p])) ++p;
    negative = false;
    if (p < len && (s[p] == '-' || s[p] == '+')) negative = s[p++] == '-';
    while (p < len && s[p] == '0') ++p;
    const size_t first = p;
    uint64_t v = 0;
    while (p < len && s[p] >= '0' && s[p] <= '9') v = v * 10 + (s[p++] - '0');
    // Checked after the loop because v may have wrapped on a longer run; 18 digits always fit. The
    // second half refuses text with no digit at all, and its `first == 0` test keeps the index in
    // range.
    if (p - first > 18 || (p == first && (first == 0 || s[first - 1] != '0'))) return false;
    while (p < len && IsParseWhite(s[p])) ++p;
    if (p != len) return false;
    magnitude = v;
    if (v == 0) negative = false;
    return true;
}

}  // namespace

// `bits` is written only when the result is Ok. Signed values arrive sign-extended to 64 bits.
ParseStatus ParseIntegerCore(std::u16string_view s, NumberStyles style, IntKind kind, uint64_t& bits) {
    // Unsigned kinds skip the shortcut, since the limit computed here is a signed one.
    if (style == NumberStyles::Integer && RangeOf(kind).isSigned) {
        bool negative = false;
        uint64_t magnitude = 0;
        if (TryPlainInteger(s, negative, magnitude)) {
            const int bitCount = RangeOf(kind).bytes * 8;
            const uint64_t maxPositive = (uint64_t{1} << (bitCount - 1)) - 1;
            // The negative side reaches one further: for an SByte the limit is 127, or 128 after a
            // minus, so "-128" passes and "128" overflows.
            if (magnitude > maxPositive + (negative ? 1 : 0)) return ParseStatus::Overflow;
            bits = negative ? uint64_t{0} - magnitude : magnitude;
            return ParseStatus::Ok;
        }
    }
    ValidateStyle(style);
    Number n;
    if (!ScanNumber(s, style, n)) return ParseStatus::Format;
    const bool hex = Has(style, NumberStyles::AllowHexSpecifier);
    uint64_t magnitude = 0;
    if (!NumberToMagnitude(n, hex, magnitude)) return ParseStatus::Overflow;
    const Range r = RangeOf(kind);
    const int bitCount = r.bytes * 8;
    if (hex) {
        // Hexadecimal text is the type's bit pattern: "FFFFFFFF" is -1 for an Int32. The small
        // types read it through Int32 as the managed runtime does, so they take no wrap-around.
        if (bitCount < 32) {
            // Leading zeros add nothing to the scale, so the value decides and not the text
            // length: "00FF" fits a Byte, "100" does not.
            if (magnitude > (uint64_t{1} << bitCount) - 1) return ParseStatus::Overflow;
        } else if (bitCount == 32 && magnitude > 0xFFFFFFFFull) {
            return ParseStatus::Overflow;
        }
        // "FF" for an SByte has bit 7 set and is widened to 64 one-bits, which is -1. A 64-bit
        // kind is already full width, and shifting by 64 would be undefined.
        if (r.isSigned && bitCount < 64 && (magnitude >> (bitCount - 1)) != 0) {
            magnitude |= ~uint64_t{0} << bitCount;  // sign-extend
        }
        bits = magnitude;
        return ParseStatus::Ok;
    }
    if (r.isSigned) {
        const uint64_t maxPositive = (uint64_t{1} << (bitCount - 1)) - 1;
        if (n.negative) {
            if (magnitude > maxPositive + 1) return ParseStatus::Overflow;
            bits = uint64_t{0} - magnitude;
        } else {
            if (magnitude > maxPositive) return ParseStatus::Overflow;
            bits = magnitude;
        }
        return ParseStatus::Ok;
    }
    // "-0" scans as zero without a sign; "-0.0" keeps it, and unsigned types refuse it as the
    // managed runtime does.
    if (n.negative) return ParseStatus::Overflow;
    if (bitCount < 64 && magnitude > (uint64_t{1} << bitCount) - 1) return ParseStatus::Overflow;
    bits = magnitude;
    return ParseStatus::Ok;
}

// The symbols are tried only after the number scan fails, and they return Ok. An infinity computed
// from digits, as for "1e400", is Overflow instead, with `value` already overwritten.
ParseStatus ParseDoubleCore(std::u16string_view s, NumberStyles style, double& value) {
    ValidateStyle(style);
    if (Has(style, NumberStyles::AllowHexSpecifier)) {
        throw ArgumentError("The number style AllowHexSpecifier is not supported on floating point data types.");
    }
    Number n;
    if (!ScanNumber(s, style, n)) {
        if (TrimmedEquals(s, u"Infinity")) {
            value = HUGE_VAL;
        } else if (TrimmedEquals(s, u"-Infinity")) {
            value = -HUGE_VAL;
        } else if (TrimmedEquals(s, u"NaN")) {
            value = std::nan("");
        } else {
            return ParseStatus::Format;
        }
        return ParseStatus::Ok;
    }
    value = NumberToDouble(n);
    return std::isinf(value) ? ParseStatus::Overflow : ParseStatus::Ok;
}

int32_t ParseInt32(std::u16string_view s, NumberStyles style) {
    return ParseOrThrow<int32_t>(s, style, IntKind::Int32);
}
int64_t ParseInt64(std::u16string_view s, NumberStyles style) {
    return ParseOrThrow<int64_t>(s, style, IntKind::Int64);
}
uint32_t ParseUInt32(std::u16string_view s, NumberStyles style) {
    return ParseOrThrow<uint32_t>(s, style, IntKind::UInt32);
}
uint64_t ParseUInt64(std::u16string_view s, NumberStyles style) {
    return ParseOrThrow<uint64_t>(s, style, IntKind::UInt64);
}
int16_t ParseInt16(std::u16string_view s, NumberStyles style) {
    return ParseOrThrow<int16_t>(s, style, IntKind::Int16);
}
uint16_t ParseUInt16(std::u16string_view s, NumberStyles style) {
    return ParseOrThrow<uint16_t>(s, style, IntKind::UInt16);
}
uint8_t ParseByte(std::u16string_view s, NumberStyles style) { return ParseOrThrow<uint8_t>(s, style, IntKind::Byte); }
int8_t ParseSByte(std::u16string_view s, NumberStyles style) { return ParseOrThrow<int8_t>(s, style, IntKind::SByte); }

double ParseDouble(std::u16string_view s, NumberStyles style) {
    double v = 0;
    switch (ParseDoubleCore(s, style, v)) {
        case ParseStatus::Ok:
            return v;
        case ParseStatus::Format:
            ThrowFormat();
        case ParseStatus::Overflow:
            break;
    }
    throw OverflowError("Value was either too large or too small for a Double.");
}

// Parses as a double and then narrows, so the range is tested twice.
float ParseSingle(std::u16string_view s, NumberStyles style) {
    double v = 0;
    switch (ParseDoubleCore(s, style, v)) {
        case ParseStatus::Ok:
            break;
        case ParseStatus::Format:
            ThrowFormat();
        case ParseStatus::Overflow:
            throw OverflowError("Value was either too large or too small for a Single.");
    }
    float f = static_cast<float>(v);
    // "1e39" is finite as a double but infinite as a float, and so overflows. The text "Infinity"
    // is infinite in both and passes.
    if (std::isinf(f) && !std::isinf(v)) throw OverflowError("Value was either too large or too small for a Single.");
    return f;
}

bool TryParseInt32(std::u16string_view s, int32_t& r, NumberStyles st) { return TryParse(s, st, IntKind::Int32, r); }
bool TryParseInt64(std::u16string_view s, int64_t& r, NumberStyles st) { return TryParse(s, st, IntKind::Int64, r); }
bool TryParseUInt32(std::u16string_view s, uint32_t& r, NumberStyles st) { return TryParse(s, st, IntKind::UInt32, r); }
bool TryParseUInt64(std::u16string_view s, uint64_t& r, NumberStyles st) { return TryParse(s, st, IntKind::UInt64, r); }
bool TryParseInt16(std::u16string_view s, int16_t& r, NumberStyles st) { return TryParse(s, st, IntKind::Int16, r); }
bool TryParseUInt16(std::u16string_view s, uint16_t& r, NumberStyles st) { return TryParse(s, st, IntKind::UInt16, r); }
bool TryParseByte(std::u16string_view s, uint8_t& r, NumberStyles st) { return TryParse(s, st, IntKind::Byte, r); }
bool TryParseSByte(std::u16string_view s, int8_t& r, NumberStyles st) { return TryParse(s, st, IntKind::SByte, r); }

// Parses into a local so that the infinity left by an overflow does not reach the caller.
bool TryParseDouble(std::u16string_view s, double& result, NumberStyles style) {
    double v = 0;
    if (ParseDoubleCore(s, style, v) != ParseStatus::Ok) {
        result = 0;
        return false;
    }
    result = v;
    return true;
}

bool TryParseSingle(std::u16string_view s, float& result, NumberStyles style) {
    double v = 0;
    if (ParseDoubleCore(s, style, v) != ParseStatus::Ok || (std::isinf(static_cast<float>(v)) && !std::isinf(v))) {
        result = 0;
        return false;
    }
    result = static_cast<float>(v);
    return true;
}

// Strips NULs as well as white space from both ends. `result` is false on failure too, so only the
// return value tells "False" from unrecognized text.
bool TryParseBoolean(std::u16string_view s, bool& result) {
    size_t b = 0, e = s.size();
    while (b < e && (IsManagedWhiteSpace(s[b]) || s[b] == 0)) ++b;
    while (e > b && (IsManagedWhiteSpace(s[e - 1]) || s[e - 1] == 0)) --e;
    std::u16string_view t = s.substr(b, e - b);
    if (EqualsIgnoreAsciiCase(t, u"True")) {
        result = true;
        return true;
    }
    if (EqualsIgnoreAsciiCase(t, u"False")) {
        result = false;
        return true;
    }
    result = false;
    return false;
}

bool ParseBoolean(std::u16string_view s) {
    bool v = false;
    if (!TryParseBoolean(s, v)) throw FormatError("String was not recognized as a valid Boolean.");
    return v;
}

}  // namespace managed::corlib
