/*
 * Checks how numbers become text: the default and round-trip forms, the standard one-letter
 * specifiers, and custom patterns. Most cases are rows of value, format and expected text; a loop
 * formats each row, narrows the UTF-16 result and prints value and format if it fails. Results
 * with a currency or per-mille sign are compared directly as UTF-16, since narrowing would lose
 * the sign. The last test covers formats that must be rejected for the type they are used with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/NumberFormat.h"

using namespace managed::corlib;

namespace {

// Replaces each UTF-16 unit outside ASCII with '?', which keeps failure output printable but makes
// such characters indistinguishable from one another.
std::string NumberNarrow(const std::u16string& s) {
    std::string r;
    for (char16_t c : s) r += c < 128 ? static_cast<char>(c) : '?';
    return r;
}

struct DoubleCase {
    double value;
    const char16_t* format;
    const char* expected;
};

TEST(NumberFormat, DoubleDefaultAndRoundTripForms) {
    // The default form keeps 15 significant digits: 1e14 is written out, while 1e15 needs 16 and
    // takes an exponent. R uses 15 digits if they read back to the same double and 17 otherwise,
    // so 0.1 stays short but 0.1 + 0.2, which is 0.3 at 15 digits, needs 0.30000000000000004. NaN
    // and the infinities ignore the format.
    const DoubleCase cases[] = {
        {2.0, u"", "2"},
        {0.1, u"", "0.1"},
        {1e21, u"", "1E+21"},
        {1e15, u"", "1E+15"},
        {1e14, u"", "100000000000000"},
        {123456789012345.0, u"", "123456789012345"},
        {0.0001, u"", "0.0001"},
        {0.00001, u"", "1E-05"},
        {-0.0, u"", "0"},
        {-0.0, u"R", "0"},
        {-1.5, u"", "-1.5"},
        {0.1 + 0.2, u"", "0.3"},
        {0.1 + 0.2, u"R", "0.30000000000000004"},
        {1.0 / 3.0, u"R", "0.33333333333333331"},
        {3.141592653589793, u"R", "3.1415926535897931"},
        {0.1, u"R", "0.1"},
        {1e21, u"R", "1E+21"},
        {1e16, u"R", "1E+16"},
        {123456789012345678.0, u"R", "1.2345678901234568E+17"},
        {12345678901234567.0, u"R", "12345678901234568"},
        {5e-324, u"R", "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), u"R", "1.7976931348623157E+308"},
        {std::numeric_limits<double>::max(), u"", "1.79769313486232E+308"},
        {std::nan(""), u"F2", "NaN"},
        {INFINITY, u"#,0", "Infinity"},
        {-INFINITY, u"", "-Infinity"},
        {1234.5678, u"G", "1234.5678"},
        {1234.5678, u"G3", "1.23E+03"},
        {1234.5678, u"g3", "1.23e+03"},
        {0.1 + 0.2, u"G17", "0.30000000000000004"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberNarrow(ToString(c.value, c.format)), c.expected) << c.value << " " << NumberNarrow(c.format);
    }
}

TEST(NumberFormat, DoubleStandardSpecifiers) {
    // Rounding works on decimal digits and goes half away from zero, so 0.125 with F2 gives 0.13
    // where Math::Round to even would give 0.12. A negative value that rounds to zero loses its
    // sign. P multiplies by 100 first: -0.1234 becomes -12.34 and then -12.3 %.
    const DoubleCase cases[] = {
        {1234.5678, u"F", "1234.57"},
        {1234.5678, u"F1", "1234.6"},
        {1.005, u"F2", "1.01"},  // rounds the 15-digit decimal form, not the binary value
        {2.675, u"F2", "2.68"},
        {0.125, u"F2", "0.13"},  // half away from zero
        {0.5, u"F0", "1"},
        {-0.0001, u"F2", "0.00"},  // never "-0.00"
        {0.1, u"F20", "0.10000000000000000000"},
        {1e20, u"F0", "100000000000000000000"},
        {1234567.891, u"N", "1,234,567.89"},
        {-1234567.891, u"N0", "-1,234,568"},
        {0.5, u"N1", "0.5"},
        {1234.5, u"C", "\xC2\xA4"},  // checked separately below
        {0.5, u"P", "50.00 %"},
        {-0.1234, u"P1", "-12.3 %"},
        {1234.5678, u"E", "1.234568E+003"},
        {1234.5678, u"e2", "1.23e+003"},
        {0.0, u"E", "0.000000E+000"},
        {1234.5678, u"E0", "1E+003"},
        {-1.5e-10, u"E3", "-1.500E-010"},
        {12.0, u"x", ""},
    };
    for (const auto& c : cases) {
        // The currency sign would be narrowed to '?', so the C format is compared as UTF-16 after
        // the loop. Wrapping the literal in a string view compares the text; two bare pointers
        // would compare addresses.
        if (c.format == std::u16string_view(u"C") || c.format == std::u16string_view(u"x")) continue;
        EXPECT_EQ(NumberNarrow(ToString(c.value, c.format)), c.expected) << c.value << " " << NumberNarrow(c.format);
    }
    EXPECT_EQ(ToString(1234.5, u"C"), u"\u00A41,234.50");
    // Negative currency is shown in parentheses without a minus sign, and 1234.5 with no decimals
    // rounds away from zero to 1,235.
    EXPECT_EQ(ToString(-1234.5, u"C0"), u"(\u00A41,235)");
}

TEST(NumberFormat, SingleUsesSevenDigitsAndNineForRoundTrip) {
    EXPECT_EQ(NumberNarrow(ToString(0.1f)), "0.1");
    EXPECT_EQ(NumberNarrow(ToString(1.1f)), "1.1");
    // 16777216 has eight digits, one more than the default seven, so it is rounded and takes an
    // exponent.
    EXPECT_EQ(NumberNarrow(ToString(16777216.0f)), "1.677722E+07");
    EXPECT_EQ(NumberNarrow(ToString(3.14159274f, u"R")), "3.14159274");
    EXPECT_EQ(NumberNarrow(ToString(3.14159274f)), "3.141593");
    EXPECT_EQ(NumberNarrow(ToString(0.1f, u"F10")), "0.1000000000");
    // A float cannot hold 2^24 + 1, so the literal is already 16777216 before formatting starts.
    EXPECT_EQ(NumberNarrow(ToString(16777217.0f, u"R")), "16777216");
    // Seven digits would not read back to the same float, so R falls back to nine.
    EXPECT_EQ(NumberNarrow(ToString(1.0f / 3.0f, u"R")), "0.333333343");
    EXPECT_EQ(NumberNarrow(ToString(-0.0f)), "0");
    EXPECT_EQ(NumberNarrow(ToString(2.5f, u"F1")), "2.5");
}

// The value is stored as 64 bits for convenience; the loop below casts it to int32_t before
// formatting.
struct IntCase {
    int64_t value;
    const char16_t* format;
    const char* expected;
};

TEST(NumberFormat, IntegerStandardSpecifiers) {
    const IntCase cases[] = {
        {0, u"", "0"},
        {-2147483648LL, u"", "-2147483648"},
        {42, u"D4", "0042"},
        {-5, u"D3", "-005"},
        {7, u"D", "7"},
        {255, u"X", "FF"},
        {255, u"x4", "00ff"},
        {-1, u"X8", "FFFFFFFF"},
        {-1, u"X", "FFFFFFFF"},
        {1234567, u"N0", "1,234,567"},
        {1234, u"N", "1,234.00"},
        {5, u"F", "5.00"},
        {5, u"F1", "5.0"},
        {12345, u"G3", "1.23E+04"},
        {12345, u"E2", "1.23E+004"},
        {1, u"P0", "100 %"},
        {2147483647, u"G", "2147483647"},
    };
    for (const auto& c : cases) {
        // The cast decides the width of negative hex values: -1 prints as eight F digits, not
        // sixteen.
        EXPECT_EQ(NumberNarrow(ToString(static_cast<int32_t>(c.value), c.format)), c.expected)
            << c.value << " " << NumberNarrow(c.format);
    }
    // Hex shows the two's complement bits at the width of the argument's own type, so -1 as int8_t
    // is FF and as int64_t sixteen F digits.
    EXPECT_EQ(NumberNarrow(ToString(static_cast<int8_t>(-1), u"X")), "FF");
    EXPECT_EQ(NumberNarrow(ToString(static_cast<int16_t>(-2), u"X")), "FFFE");
    EXPECT_EQ(NumberNarrow(ToString(int64_t{-1}, u"X")), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(NumberNarrow(ToString(std::numeric_limits<uint64_t>::max())), "18446744073709551615");
    EXPECT_EQ(NumberNarrow(ToString(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(NumberNarrow(ToString(uint8_t{200}, u"D5")), "00200");
}

TEST(NumberFormat, CustomPatterns) {
    // A comma after the last digit placeholder divides by 1000: "#,0," turns 1234567 into 1234.567
    // and prints 1,235. Sections apply to positive, negative and zero values, but -0.001 rounds to
    // zero first, so it uses the third section, or the first if there are only two. Literals
    // between placeholders stay in place while digits fill from the right, so 125 with "0:00"
    // gives 1:25. A pattern with no placeholder prints its text and still keeps the minus sign.
    const DoubleCase cases[] = {
        {1234567.0, u"#,0", "1,234,567"},
        {0.0, u"#,0", "0"},
        {-1234.0, u"#,0", "-1,234"},
        {1234567.0, u"#,##0", "1,234,567"},
        {1.5, u"0.00", "1.50"},
        {1.005, u"0.00", "1.01"},
        {0.456, u"0.0", "0.5"},
        {1.5, u"#.##", "1.5"},
        {0.0, u"#.##", ""},
        {0.25, u"0%", "25%"},
        {0.256, u"0.0%", "25.6%"},
        {12345678.0, u"00\\ 000\\ 000", "12 345 678"},
        {5.0, u"00\\ 000\\ 000", "00 000 005"},
        {3.0, u"0x", "3x"},
        {-3.0, u"0;(0)", "(3)"},
        {0.0, u"0;(0);'zero'", "zero"},
        {-0.001, u"0.0;(0.0)", "0.0"},
        {-0.001, u"0.0;(0.0);nil", "nil"},
        {1234567.0, u"#,0,", "1,235"},
        {1234567.0, u"0,,", "1"},
        {12345.0, u"0.00E+00", "1.23E+04"},
        {0.00012345, u"0.0e0", "1.2e-4"},
        {12.0, u"'#'0", "#12"},
        {12.0, u"\"n=\"0", "n=12"},
        {65.0, u"[0]", "[65]"},
        {5.0, u"#0:00", "0:05"},
        {125.0, u"0:00", "1:25"},
        {-5.0, u"abc", "-abc"},
        {1e20, u"#,0", "100,000,000,000,000,000,000"},
        {0.5, u"0", "1"},
        {1.5, u"0", "2"},
        {2.5, u"0", "3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberNarrow(ToString(c.value, c.format)), c.expected) << c.value << " " << NumberNarrow(c.format);
    }
    EXPECT_EQ(NumberNarrow(ToString(int32_t{1234567}, u"#,0")), "1,234,567");
    EXPECT_EQ(NumberNarrow(ToString(int32_t{7}, u"00")), "07");
    EXPECT_EQ(NumberNarrow(ToString(int32_t{100}, u"#.##")), "100");
    EXPECT_EQ(NumberNarrow(ToString(int32_t{-12}, u"000")), "-012");
    // The per-mille sign multiplies by 1000, so 0.5 gives 500; the comparison stays in UTF-16 to
    // keep the sign.
    EXPECT_EQ(ToString(0.5, u"0\u2030"), u"500\u2030");
}

TEST(NumberFormat, BadSpecifiersRaiseFormatError) {
    // R is listed because it is valid only for floating-point values; for an integer it is as
    // invalid as an unknown letter.
    const char16_t* bad[] = {u"Z", u"K2", u"R"};
    for (const char16_t* f : bad) {
        EXPECT_THROW(ToString(int32_t{1}, f), FormatError) << NumberNarrow(f);
    }
    // The reverse case: D and X exist for integers only.
    EXPECT_THROW(ToString(1.5, u"D"), FormatError);
    EXPECT_THROW(ToString(1.5, u"X4"), FormatError);
    try {
        ToString(1.5, u"Q");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "Format specifier was invalid.");
    }
    // A letter with three digits is a custom pattern, not a specifier.
    EXPECT_EQ(NumberNarrow(ToString(int32_t{5}, u"F100")), "F105");
}

}  // namespace
