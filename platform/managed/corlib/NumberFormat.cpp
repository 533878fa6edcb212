/*
 * Turns integers and floating-point values into text under one-letter standard formats or custom
 * patterns, appending to the caller's string. Most values pass through a Number: zero-terminated
 * decimal digits read as a fraction, a scale that is the power of ten applied to it, and a sign,
 * so 125 is "125" with scale 3. A value is first converted to digits, then rounded by RoundNumber
 * to the places the format asks for, and last written by one of the Format functions. Plain
 * decimal and hexadecimal integers skip the Number and are written straight from their bits.
 */
#include "platform/managed/corlib/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/NumberInternal.h"

namespace managed::corlib {

namespace {

constexpr char16_t kPerMille = 0x2030;
constexpr int kDoublePrecision = 15;
constexpr int kSinglePrecision = 7;

[[noreturn]] void BadSpecifier() { throw FormatError("Format specifier was invalid."); }

bool IsAsciiDigit(char16_t c) { return c >= '0' && c <= '9'; }

// The letter of a standard format ("F2", "N0", "X8"), or 0 when `format` is a custom pattern.
// As the managed runtime reads it: one letter and at most two digits.
char16_t ParseStandard(std::u16string_view f, int& precision) {
    // -1 means that no precision was given, which differs from an explicit 0: "F" shows two
    // decimals, "F0" none.
    precision = -1;
    if (f.empty()) return 'G';
    char16_t ch = f[0];
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return 0;
    size_t i = 1;
    int n = -1;
    if (i < f.size() && IsAsciiDigit(f[i])) {
        n = f[i++] - '0';
        while (i < f.size() && IsAsciiDigit(f[i])) {
            n = n * 10 + (f[i++] - '0');
            // Stops once two significant digits are read, so "F123" leaves a character over and
            // becomes a custom pattern. Leading zeros do not count: "F0012" reads as 12.
            if (n >= 10) break;
        }
    }
    // Leftover characters make the whole text a custom pattern, and precision stays -1.
    if (i != f.size()) return 0;
    precision = n;
    return ch;
}

// Cuts trailing zeros without touching the scale, since the digits are a fraction: "1200" with
// scale 4 becomes "12" with scale 4. `count` must be the number of digits present. Zero gets one
// form, with no digits, scale 0 and no sign, and the writers recognize it by the empty digits.
void StripTrailingZeros(Number& n, int count) {
    while (count > 0 && n.digits[count - 1] == '0') --count;
    n.digits[count] = 0;
    if (count == 0) {
        n.scale = 0;
        n.negative = false;
    }
}

// Reads to_chars' scientific text ("d.ddde+XX") into a digit buffer.
void DigitsFromScientific(const char* p, const char* end, Number& n) {
    int count = 0;
    for (; p < end && *p != 'e'; ++p) {
        // Keeping only digits drops the decimal point; digits past the cap are discarded.
        if (*p >= '0' && *p <= '9' && count < kNumberDigitsCap) n.digits[count++] = *p;
    }
    int exp = 0;
    // from_chars accepts a minus but not a plus, so the plus is stepped over.
    if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exp);
    // The text has one digit before its point and a Number has none, hence the extra one:
    // "1.25e+02" becomes "125" with scale 3.
    n.scale = exp + 1;
    StripTrailingZeros(n, count);
}

// Writes the exponent letter, the sign and at least minDigits digits: 5 with three digits and
// positiveSign gives "E+005". Digits are produced lowest first into buf and then copied out in
// reverse.
void FormatExponent(std::u16string& out, int value, char16_t expChar, int minDigits, bool positiveSign) {
    out += expChar;
    if (value < 0) {
        out += u'-';
        value = -value;
    } else if (positiveSign) {
        out += u'+';
    }
    char16_t buf[12];
    int len = 0;
    do {
        buf[len++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = len; i < minDigits; ++i) out += u'0';
    while (len > 0) out += buf[--len];
}

// Decimal digits of a 64-bit magnitude into `buf` (filled from its end); returns the start.
char16_t* WriteDecimal(char16_t* end, uint64_t v) {
    char16_t* p = end;
    // Testing after the first digit makes zero come out as "0". The caller must leave room for 20
    // digits before `end`.
    do {
        *--p = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    return p;
}

void FormatGeneral(std::u16string& out, const Number& n, int maxDigits, char16_t expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // maxDigits only decides the notation here; the digits must already be rounded. 0.0001 has
    // scale -3 and stays plain, while 0.00001 has scale -4 and becomes "1E-05".
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    const char* dig = n.digits;
    if (digPos > 0) {
        do {
            out += *dig != 0 ? static_cast<char16_t>(*dig++) : u'0';
        } while (--digPos > 0);
    } else {
        out += u'0';
    }
    if (*dig != 0 || digPos < 0) {
        out += u'.';
        while (digPos < 0) {
            out += u'0';
            ++digPos;
        }
        while (*dig != 0) out += static_cast<char16_t>(*dig++);
    }
    if (scientific) FormatExponent(out, n.scale - 1, expChar, 2, true);
}

void FormatFixed(std::u16string& out, const Number& n, int precision, bool group) {
    int digPos = n.scale;
    const char* dig = n.digits;
    if (digPos > 0) {
        for (int k = digPos; k > 0; --k) {
            out += *dig != 0 ? static_cast<char16_t>(*dig++) : u'0';
            // k - 1 integer digits are still to come, so 1234 gets its comma right after the 1,
            // where k is 4.
            if (group && k > 1 && (k - 1) % 3 == 0) out += u',';
        }
    } else {
        out += u'0';
    }
    if (precision > 0) {
        out += u'.';
        // A negative scale stands for zeros between the point and the first digit. 0.00123 with
        // four decimals arrives as "12" with scale -2 and gives "0.0012".
        if (digPos < 0) {
            int zeros = std::min(-digPos, precision);
            out.append(static_cast<size_t>(zeros), u'0');
            precision -= zeros;
        }
        for (; precision > 0; --precision) out += *dig != 0 ? static_cast<char16_t>(*dig++) : u'0';
    }
}

// maxDigits includes the digit before the point, so 12300 with 3 gives "1.23E+004". Missing digits
// are filled with zeros.
void FormatScientific(std::u16string& out, const Number& n, int maxDigits, char16_t expChar) {
    const char* dig = n.digits;
    out += *dig != 0 ? static_cast<char16_t>(*dig++) : u'0';
    if (maxDigits != 1) out += u'.';
    while (--maxDigits > 0) out += *dig != 0 ? static_cast<char16_t>(*dig++) : u'0';
    // Zero has scale 0, which would otherwise show as an exponent of -1.
    FormatExponent(out, n.digits[0] == 0 ? 0 : n.scale - 1, expChar, 3, true);
}

// The standard formats shared by every numeric type; `defaultG` is the type's "G" precision.
void FormatStandard(std::u16string& out, Number& n, char16_t fmt, int precision, int defaultG) {
    switch (fmt) {
        case 'C':
        case 'c':
            if (precision < 0) precision = 2;
            // RoundNumber counts from the first digit, and `scale` digits stand before the point:
            // 1234.565 with two decimals keeps 4 + 2 = 6 digits.
            RoundNumber(n, n.scale + precision);
            if (n.negative) out += u'(';
            out += kCurrencySign;
            FormatFixed(out, n, precision, true);
            if (n.negative) out += u')';
            return;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            if (precision < 0) precision = 2;
            RoundNumber(n, n.scale + precision);
            // The sign is read after rounding because rounding to nothing clears it: -0.001 as
            // "F2" prints "0.00".
            if (n.negative) out += u'-';
            FormatFixed(out, n, precision, fmt == 'N' || fmt == 'n');
            return;
        case 'E':
        case 'e':
            if (precision < 0) precision = 6;
            // The precision counts digits after the point; the one before it is added here.
            ++precision;
            RoundNumber(n, precision);
            if (n.negative) out += u'-';
            FormatScientific(out, n, precision, fmt == 'e' ? u'e' : u'E');
            return;
        case 'G':
        case 'g':
            // For this format a precision of 0 means the same as none.
            if (precision < 1) precision = defaultG;
            RoundNumber(n, precision);
            if (n.negative) out += u'-';
            FormatGeneral(out, n, precision, fmt == 'g' ? u'e' : u'E');
            return;
        case 'P':
        case 'p':
            if (precision < 0) precision = 2;
            // Raising the scale by two multiplies by 100 without touching the digits, so 0.1234
            // becomes "12.34 %". It must precede the rounding, which depends on the scale.
            n.scale += 2;
            RoundNumber(n, n.scale + precision);
            if (n.negative) out += u'-';
            FormatFixed(out, n, precision, true);
            out += u" %";
            return;
        default:
            BadSpecifier();
    }
}

// Returns the position where the wanted section starts. A section that is absent or empty yields
// 0, meaning the first one is used instead, as for section 2 of "0;(0);". Semicolons inside quotes
// or after a backslash do not separate sections.
size_t FindSection(std::u16string_view f, int section) {
    if (section == 0) return 0;
    size_t src = 0;
    for (;;) {
        if (src >= f.size()) return 0;
        char16_t ch = f[src++];
        switch (ch) {
            case '\'':
            case '"':
                // The condition itself consumes the closing quote, so the scan resumes after it.
                while (src < f.size() && f[src] != 0 && f[src++] != ch) {
                }
                break;
            case '\\':
                if (src < f.size() && f[src] != 0) ++src;
                break;
            case ';':
                if (--section != 0) break;
                if (src < f.size() && f[src] != 0 && f[src] != ';') return src;
                return 0;
            case 0:
                return 0;
            default:
                break;
        }
    }
}

void FormatCustom(std::u16string& out, Number& n, std::u16string_view f) {
    const size_t size = f.size();
    // Zero asks for the third section, a negative value for the second, anything else for the
    // first.
    size_t section = FindSection(f, n.digits[0] == 0 ? 2 : n.negative ? 1 : 0);
    int digitCount, decimalPos, firstDigit, lastDigit, thousandPos, thousandCount, scaleAdjust;
    bool thousandSeps, scientific;
    // Scans the chosen section to learn its layout before writing anything. A second pass happens
    // only when rounding leaves zero and another section applies; by then there are no digits
    // left, so that pass ends the loop.
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        thousandPos = -1;
        thousandCount = 0;
        thousandSeps = false;
        scientific = false;
        scaleAdjust = 0;
        size_t src = section;
        while (src < size) {
            char16_t ch = f[src++];
            if (ch == 0 || ch == ';') break;
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // Commas count only after a digit place and before the point. Adjacent commas
                    // add up in thousandCount, while an earlier comma at another place means
                    // grouping. In "#,##0,," the first comma groups and the last two divide by a
                    // million, so 1234567890 prints as "1,235".
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case kPerMille:
                    scaleAdjust += 3;
                    break;
                case '\'':
                case '"':
                    while (src < size && f[src] != 0 && f[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < size && f[src] != 0) ++src;
                    break;
                case 'E':
                case 'e':
                    // The letter starts an exponent only when a 0 follows, directly or after a
                    // sign; otherwise it is literal text.
                    if ((src < size && f[src] == '0') ||
                        (src + 1 < size && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
                        while (++src < size && f[src] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;  // "0," divides by a thousand
            } else {
                thousandSeps = true;
            }
        }
        if (n.digits[0] != 0) {
            n.scale += scaleAdjust;
            // An exponent pattern keeps as many significant digits as it has places. Otherwise the
            // integer digits are all kept, plus one for each place after the point: "0.00" has 3
            // places, 1 of them before the point, so 2 decimals remain.
            RoundNumber(n, scientific ? digitCount : n.scale + digitCount - decimalPos);
            // A value that rounds away is shown as zero: 0.001 under "0.0;-0.0;zero" prints
            // "zero". Without a third section, a negative value falls back from the second section
            // to the first.
            if (n.digits[0] == 0) {
                size_t zeroSection = FindSection(f, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // Re-expresses both bounds relative to the point, where places above 0 are integer places.
    // "#00.0#" gives firstDigit 2 and lastDigit -1, so two integer digits and one decimal are
    // shown even when the number has none there.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos, adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // adjust is the gap between the number's integer digits and the pattern's places. 12345
        // under "0.0" gives 4, digits that must go out before the first place; 7 under "000" gives
        // -2, two places that lie before the first digit.
        digPos = n.scale > decimalPos ? n.scale : decimalPos;
        adjust = n.scale - decimalPos;
    }
    // Group separators go after the digits whose remaining integer-digit count is 3, 6, 9, ...
    // below the widest integer part this number shows.
    const int groupedDigits = std::max(firstDigit, digPos + (adjust < 0 ? adjust : 0));
    auto separatorAfter = [&](int pos) {
        return thousandSeps && pos > 1 && (pos - 1) % 3 == 0 && pos - 1 < groupedDigits;
    };

    // A separate negative section supplies its own marking, so -5 under "0;(0)" prints "(5)"
    // without a minus.
    if (n.negative && section == 0) out += u'-';
    bool decimalWritten = false;
    const char* cur = n.digits;
    size_t src = section;
    while (src < size) {
        char16_t ch = f[src++];
        if (ch == 0 || ch == ';') break;
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // The number has more integer digits than the pattern has places: all go first.
            while (adjust > 0) {
                out += *cur != 0 ? static_cast<char16_t>(*cur++) : u'0';
                if (separatorAfter(digPos)) out += u',';
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char16_t c;
                // While adjust is negative the place lies ahead of the number's digits and prints
                // 0 only from the pattern's first '0' onward. After that the digits are used up,
                // followed by zeros as far as the last '0'. A c of 0 prints nothing.
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? u'0' : 0;
                } else {
                    c = *cur != 0 ? static_cast<char16_t>(*cur++) : digPos > lastDigit ? u'0' : 0;
                }
                if (c != 0) {
                    out += c;
                    if (separatorAfter(digPos)) out += u',';
                }
                --digPos;
                break;
            }
            case '.':
                // The point appears once, and only if a decimal '0' or a remaining digit needs it:
                // under "0.##", 5 prints "5" and 5.1 prints "5.1".
                if (digPos != 0 || decimalWritten) break;
                if (lastDigit < 0 || (decimalPos < digitCount && *cur != 0)) {
                    out += u'.';
                    decimalWritten = true;
                }
                break;
            case kPerMille:
                out += kPerMille;
                break;
            case '%':
                out += u'%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < size && f[src] != 0 && f[src] != ch) out += f[src++];
                if (src < size && f[src] != 0) ++src;
                break;
            case '\\':
                if (src < size && f[src] != 0) out += f[src++];
                break;
            case 'E':
            case 'e': {
                if (!scientific) {
                    out += ch;
                    if (src < size && (f[src] == '+' || f[src] == '-')) out += f[src++];
                    while (src < size && f[src] == '0') out += f[src++];
                    break;
                }
                // "E+0" shows a sign for both directions, while "E-0" and "E0" show only a minus.
                bool positiveSign = false;
                int minDigits = 0;
                if (src < size && f[src] == '0') {
                    ++minDigits;
                } else if (src + 1 < size && f[src] == '+' && f[src + 1] == '0') {
                    positiveSign = true;
                } else if (!(src + 1 < size && f[src] == '-' && f[src + 1] == '0')) {
                    out += ch;
                    break;
                }
                while (++src < size && f[src] == '0') ++minDigits;
                minDigits = std::min(minDigits, 10);
                // decimalPos digits stand before the point, so they are taken off the scale: 12345
                // under "0.00E+00" has scale 5 and prints "1.23E+04".
                FormatExponent(out, n.digits[0] == 0 ? 0 : n.scale - decimalPos, ch, minDigits, positiveSign);
                // Only the first exponent is computed; a later E in the section is copied as text.
                scientific = false;
                break;
            }
            default:
                out += ch;
                break;
        }
    }
}

bool AppendSpecial(std::u16string& out, double value) {
    if (std::isnan(value)) {
        out += u"NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value > 0 ? u"Infinity" : u"-Infinity";
        return true;
    }
    return false;
}

// Subnormals have fewer significant bits than fifteen digits need, so the shortcut through the
// shortest form does not hold for them.
bool IsNormal(double value) { return std::fabs(value) >= std::numeric_limits<double>::min(); }

// Shortest round-trip digits; returns their count.
int ShortestDigits(double value, Number& n) {
    // Negative zero loses its sign here, so it prints as "0".
    n.negative = std::signbit(value);
    if (value == 0) {
        n.digits[0] = 0;
        n.scale = 0;
        n.negative = false;
        return 0;
    }
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    DigitsFromScientific(buf, r.ptr, n);
    return static_cast<int>(std::char_traits<char>::length(n.digits));
}

void AppendDoubleImpl(std::u16string& out, double value, std::u16string_view format, bool single) {
    // NaN and the infinities ignore the format, so even an invalid letter raises no error for
    // them.
    if (AppendSpecial(out, value)) return;
    int precision;
    char16_t fmt = ParseStandard(format, precision);
    const int typePrecision = single ? kSinglePrecision : kDoublePrecision;
    const int widePrecision = single ? 9 : 17;
    Number n;
    if (fmt == 'R' || fmt == 'r') {
        // The type's precision when that reads back exactly, else two more digits.
        if (single) {
            DoubleToNumber(value, typePrecision, n);
            // Compared as float because the digits only have to identify a float: 0.1f passes with
            // "0.1", while 16777216f reads back as 16777220 from seven digits and needs nine.
            if (static_cast<float>(NumberToDouble(n)) == static_cast<float>(value)) {
                if (n.negative) out += u'-';
                FormatGeneral(out, n, typePrecision, u'E');
                return;
            }
        } else if (IsNormal(value) && ShortestDigits(value, n) <= typePrecision) {
            // Fifteen correctly rounded digits of a normal double read back exactly only when
            // the shortest form has at most fifteen, and then they are that form.
            if (n.negative) out += u'-';
            FormatGeneral(out, n, typePrecision, u'E');
            return;
        }
        // Zero also takes this path, as it is below the smallest normal value, and prints "0".
        if (!single && !IsNormal(value)) {
            DoubleToNumber(value, typePrecision, n);
            if (NumberToDouble(n) == value) {
                if (n.negative) out += u'-';
                FormatGeneral(out, n, typePrecision, u'E');
                return;
            }
        }
        // Seventeen digits identify any double and nine any float: 0.1 + 0.2 gives
        // "0.30000000000000004".
        DoubleToNumber(value, widePrecision, n);
        if (n.negative) out += u'-';
        FormatGeneral(out, n, widePrecision, u'E');
        return;
    }
    int digits = typePrecision;
    // "E" counts decimals after a leading digit, so "E14" still fits in 15 digits and "E15" does
    // not. "F" and "N" never widen: a third with twenty decimals shows fifteen 3s and then zeros.
    if ((fmt == 'E' || fmt == 'e') && precision > typePrecision - 1) digits = widePrecision;
    if ((fmt == 'G' || fmt == 'g') && precision > typePrecision) digits = widePrecision;
    if (fmt == 'D' || fmt == 'd' || fmt == 'X' || fmt == 'x') BadSpecifier();
    if (!single && fmt == 'G' && precision < 1 && IsNormal(value) && ShortestDigits(value, n) <= kDoublePrecision) {
        // The common ToString(): the shortest form already is the 15-digit one.
        if (n.negative) out += u'-';
        FormatGeneral(out, n, kDoublePrecision, u'E');
        return;
    }
    // The value is cut to 15 or 7 digits first (17 or 9 when widened) and the format rounds that
    // decimal result again. So 2.675, stored slightly below that value, becomes exactly "2675" and
    // prints as "2.68" under "F2".
    DoubleToNumber(value, digits, n);
    if (fmt != 0) {
        FormatStandard(out, n, fmt, precision, typePrecision);
    } else {
        FormatCustom(out, n, format);
    }
}

struct IntTraits {
    int bytes;
    bool isSigned;
    int gPrecision;
};

IntTraits TraitsOf(IntKind kind) {
    switch (kind) {
        case IntKind::SByte:
            return {1, true, 3};
        case IntKind::Byte:
            return {1, false, 3};
        case IntKind::Int16:
            return {2, true, 5};
        case IntKind::UInt16:
            return {2, false, 5};
        case IntKind::Int32:
            return {4, true, 10};
        case IntKind::UInt32:
            return {4, false, 10};
        case IntKind::Int64:
            return {8, true, 19};
        case IntKind::UInt64:
            return {8, false, 20};
    }
    // Reached only for a value outside the listed kinds, which is then treated as Int64.
    return {8, true, 19};
}

// Takes the value twice: `magnitude` with `negative` for decimal output, and `bits`, the two's
// complement pattern, for hexadecimal.
void AppendIntegerImpl(std::u16string& out, uint64_t magnitude, bool negative, uint64_t bits, IntKind kind,
                       std::u16string_view format) {
    int precision;
    char16_t fmt = ParseStandard(format, precision);
    char16_t buf[72];
    char16_t* const end = buf + 72;
    if (((fmt == 'G' || fmt == 'g') && precision < 1) || fmt == 'D' || fmt == 'd') {
        char16_t* p = WriteDecimal(end, magnitude);
        if (negative) out += u'-';
        // Padding counts digits and not the sign, so -5 as "D3" gives "-005". A precision of -1
        // adds nothing.
        if (precision > end - p) out.append(static_cast<size_t>(precision - (end - p)), u'0');
        out.append(p, end);
        return;
    }
    if (fmt == 'X' || fmt == 'x') {
        const int bytes = TraitsOf(kind).bytes;
        // Sign extension is cut to the type's width, so an SByte of -1 prints "FF" and not sixteen
        // digits. Eight-byte kinds must skip this because shifting by 64 is undefined.
        if (bytes < 8) bits &= (uint64_t{1} << (bytes * 8)) - 1;
        const char* hex = fmt == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        char16_t* p = end;
        do {
            *--p = static_cast<char16_t>(hex[bits & 15]);
            bits >>= 4;
        } while (bits != 0);
        if (precision > end - p) out.append(static_cast<size_t>(precision - (end - p)), u'0');
        out.append(p, end);
        return;
    }
    Number n;
    IntegerToNumber(magnitude, negative, n);
    if (fmt != 0) {
        FormatStandard(out, n, fmt, precision, TraitsOf(kind).gPrecision);
    } else {
        FormatCustom(out, n, format);
    }
}

}  // namespace

// Keeps the first `pos` digits and rounds on the next one, with 5 going away from zero. If `pos`
// lies past the digits, nothing is rounded; if it is negative, the result is zero.
void RoundNumber(Number& n, int pos) {
    char* dig = n.digits;
    int i = 0;
    while (i < pos && dig[i] != 0) ++i;
    // A carry drops the nines it passes instead of writing zeros: "1299" cut to 3 becomes "13".
    // When every kept digit is a nine, or none is kept, the result is "1" with the scale raised,
    // as for 999 becoming 1000 or 0.7 becoming 1.
    if (i == pos && dig[i] >= '5') {
        while (i > 0 && dig[i - 1] == '9') --i;
        if (i > 0) {
            ++dig[i - 1];
        } else {
            ++n.scale;
            dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && dig[i - 1] == '0') --i;
    }
    // Restores the single form of zero, which is what removes the minus from values that round
    // away.
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
    dig[i] = 0;
}

void DoubleToNumber(double value, int precision, Number& n) {
    n.negative = std::signbit(value);
    if (value == 0) {
        n.digits[0] = 0;
        n.scale = 0;
        n.negative = false;
        return;
    }
    char buf[64];
    // One digit stands before the point, so precision - 1 decimals make `precision` significant
    // digits. `value` must be finite, since the text is parsed as digits.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1);
    DigitsFromScientific(buf, r.ptr, n);
}

void IntegerToNumber(uint64_t magnitude, bool negative, Number& n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    int count = static_cast<int>(r.ptr - buf);
    std::copy(buf, r.ptr, n.digits);
    // The scale is the full digit count, taken before the zeros are stripped: 1200 ends as "12"
    // with scale 4.
    n.scale = count;
    n.negative = negative;
    StripTrailingZeros(n, count);
}

// Rebuilds the text "0.<digits>e<scale>" and lets from_chars round it correctly, independent of
// locale. This is the read-back test behind the "R" format.
double NumberToDouble(const Number& n) {
    if (n.digits[0] == 0) return n.negative ? -0.0 : 0.0;
    char buf[kNumberDigitsCap + 32];
    char* p = buf;
    *p++ = '0';
    *p++ = '.';
    for (const char* d = n.digits; *d != 0; ++d) *p++ = *d;
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, n.scale).ptr;
    double v = 0;
    auto r = std::from_chars(buf, p, v);
    // from_chars leaves v unchanged when the result is out of range, so the sign of the scale
    // decides between infinity and zero.
    if (r.ec == std::errc::result_out_of_range) {
        v = n.scale > 0 ? HUGE_VAL : 0.0;
    }
    return n.negative ? -v : v;
}

void AppendInteger(std::u16string& out, int64_t value, IntKind kind, std::u16string_view format) {
    // For an unsigned kind the 64 bits are reread as unsigned, so -1 as UInt64 prints
    // 18446744073709551615.
    if (!TraitsOf(kind).isSigned) {
        AppendUnsigned(out, static_cast<uint64_t>(value), kind, format);
        return;
    }
    // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude has no
    // signed form.
    uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    AppendIntegerImpl(out, magnitude, value < 0, static_cast<uint64_t>(value), kind, format);
}

void AppendUnsigned(std::u16string& out, uint64_t value, IntKind kind, std::u16string_view format) {
    AppendIntegerImpl(out, value, false, value, kind, format);
}

void AppendDouble(std::u16string& out, double value, std::u16string_view format) {
    AppendDoubleImpl(out, value, format, false);
}

void AppendSingle(std::u16string& out, float value, std::u16string_view format) {
    // Widening to double is exact; the flag keeps the precision at float level, so 0.1f prints
    // "0.1" and not the extra digits of its double form.
    AppendDoubleImpl(out, static_cast<double>(value), format, true);
}

void AppendInt64(std::u16string& out, int64_t value) {
    char16_t buf[24];
    char16_t* const end = buf + 24;
    uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char16_t* p = WriteDecimal(end, magnitude);
    // The longest result, 19 digits and a minus, fits the 24 characters.
    if (value < 0) *--p = u'-';
    out.append(p, end);
}

void AppendInt32(std::u16string& out, int32_t value) { AppendInt64(out, value); }

void AppendDoubleShortest(std::u16string& out, double value) {
    if (AppendSpecial(out, value)) return;
    Number n;
    int count = ShortestDigits(value, n);
    if (n.negative) out += u'-';
    // The limit sets where exponent notation begins, not how many digits are shown: 1E+15 has
    // scale 16 and takes an exponent, while 1234567890123456 has 16 digits, gets the limit 17 and
    // stays plain.
    FormatGeneral(out, n, count <= kDoublePrecision ? kDoublePrecision : 17, u'E');
}

namespace {
template <class Fn>
std::u16string Build(Fn&& fn) {
    std::u16string s;
    fn(s);
    return s;
}
}  // namespace

// The value is widened to 64 bits on the way, so the kind must name the original type or
// hexadecimal output would have the wrong width.
std::u16string ToString(int8_t v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendInteger(s, v, IntKind::SByte, f); });
}
std::u16string ToString(uint8_t v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendUnsigned(s, v, IntKind::Byte, f); });
}
std::u16string ToString(int16_t v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendInteger(s, v, IntKind::Int16, f); });
}
std::u16string ToString(uint16_t v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendUnsigned(s, v, IntKind::UInt16, f); });
}
std::u16string ToString(int32_t v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendInteger(s, v, IntKind::Int32, f); });
}
std::u16string ToString(uint32_t v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendUnsigned(s, v, IntKind::UInt32, f); });
}
std::u16string ToString(int64_t v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendInteger(s, v, IntKind::Int64, f); });
}
std::u16string ToString(uint64_t v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendUnsigned(s, v, IntKind::UInt64, f); });
}
std::u16string ToString(double v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendDouble(s, v, f); });
}
std::u16string ToString(float v, std::u16string_view f) {
    return Build([&](std::u16string& s) { AppendSingle(s, v, f); });
}
std::u16string ToString(bool value) { return value ? u"True" : u"False"; }

}  // namespace managed::corlib
