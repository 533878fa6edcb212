#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/corlib/NumberParse.h"

using namespace managed::corlib;

namespace {

// Format and Overflow are kept apart because TryParse returns false for both; only the exception
// type from the throwing form tells them apart.
enum class Expect { Ok, Format, Overflow };

struct Int32Case {
    const char16_t* text;
    Expect expect;
    int32_t value;
    // The style belongs to the row because the same text can change outcome with it: "1,000" is a
    // format error under Integer but 1000 under Number, and "5-" goes from an error to -5.
    NumberStyles style;
};

// The rows sit on both sides of each limit: 2147483647 parses and 2147483648 overflows.
// Hexadecimal text is read as a bit pattern instead, so "ffffffff" gives -1 and overflow starts
// only with the ninth significant digit.
TEST(NumberParse, Int32Table) {
    const Int32Case cases[] = {
        {u"0", Expect::Ok, 0, NumberStyles::Integer},
        {u"  42 ", Expect::Ok, 42, NumberStyles::Integer},
        {u"\t-17\n", Expect::Ok, -17, NumberStyles::Integer},
        {u"+5", Expect::Ok, 5, NumberStyles::Integer},
        {u"-0", Expect::Ok, 0, NumberStyles::Integer},
        {u"000123", Expect::Ok, 123, NumberStyles::Integer},
        {u"2147483647", Expect::Ok, 2147483647, NumberStyles::Integer},
        {u"-2147483648", Expect::Ok, std::numeric_limits<int32_t>::min(), NumberStyles::Integer},
        {u"2147483648", Expect::Overflow, 0, NumberStyles::Integer},
        {u"-2147483649", Expect::Overflow, 0, NumberStyles::Integer},
        {u"99999999999999999999999", Expect::Overflow, 0, NumberStyles::Integer},
        {u"", Expect::Format, 0, NumberStyles::Integer},
        {u"   ", Expect::Format, 0, NumberStyles::Integer},
        {u"-", Expect::Format, 0, NumberStyles::Integer},
        {u"- 5", Expect::Format, 0, NumberStyles::Integer},
        {u"1.0", Expect::Format, 0, NumberStyles::Integer},
        {u"1,000", Expect::Format, 0, NumberStyles::Integer},
        {u"12a", Expect::Format, 0, NumberStyles::Integer},
        {u"0x10", Expect::Format, 0, NumberStyles::Integer},
        {u"5-", Expect::Format, 0, NumberStyles::Integer},
        {u"\u0661", Expect::Format, 0, NumberStyles::Integer},  // only ASCII digits count
        {u"1,000", Expect::Ok, 1000, NumberStyles::Number},
        {u"1.0", Expect::Ok, 1, NumberStyles::Number},
        {u"1.5", Expect::Overflow, 0, NumberStyles::Number},  // a fraction is an overflow there
        {u"5-", Expect::Ok, -5, NumberStyles::Number},
        {u"(5)", Expect::Ok, -5, NumberStyles::Any},
        {u"1e3", Expect::Ok, 1000, NumberStyles::Float},
        {u"FF", Expect::Ok, 255, NumberStyles::HexNumber},
        {u"ffffffff", Expect::Ok, -1, NumberStyles::HexNumber},
        {u"100000000", Expect::Overflow, 0, NumberStyles::HexNumber},
        {u"-FF", Expect::Format, 0, NumberStyles::HexNumber},
    };
    for (const auto& c : cases) {
        // Building the view from a pointer stops at the first NUL, so a row here cannot carry
        // embedded NULs; those cases need an explicit length, as in WideAndNarrowIntegers.
        std::u16string_view text = c.text;
        // Each UTF-16 unit is narrowed to one char for the failure trace only, so the U+0661 row
        // is shown by its low byte 0x61, an "a".
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        // No row expects -99, so a TryParse call that leaves its output untouched is noticed. A
        // format failure must overwrite it with 0.
        int32_t v = -99;
        switch (c.expect) {
            case Expect::Ok:
                EXPECT_EQ(ParseInt32(text, c.style), c.value);
                EXPECT_TRUE(TryParseInt32(text, v, c.style));
                EXPECT_EQ(v, c.value);
                break;
            case Expect::Format:
                EXPECT_THROW(ParseInt32(text, c.style), FormatError);
                EXPECT_FALSE(TryParseInt32(text, v, c.style));
                EXPECT_EQ(v, 0);
                break;
            case Expect::Overflow:
                EXPECT_THROW(ParseInt32(text, c.style), OverflowError);
                EXPECT_FALSE(TryParseInt32(text, v, c.style));
                break;
        }
    }
}

TEST(NumberParse, ErrorTextsAreTheManagedOnes) {
    try {
        ParseInt32(u"abc");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "Input string was not in a correct format.");
    }
    // Returning a marker text when nothing is thrown turns a missing overflow into a visible
    // string mismatch. An exception of another type is not caught here and fails the test.
    auto overflowText = [](auto fn) {
        try {
            fn();
        } catch (const OverflowError& e) {
            return std::string(e.what());
        }
        return std::string("no overflow");
    };
    EXPECT_EQ(overflowText([] { ParseInt32(u"3000000000"); }), "Value was either too large or too small for an Int32.");
    EXPECT_EQ(overflowText([] { ParseInt64(u"9223372036854775808"); }),
              "Value was either too large or too small for an Int64.");
    // A minus sign is valid syntax even for an unsigned target, so "-1" is reported as out of
    // range and not as badly formatted.
    EXPECT_EQ(overflowText([] { ParseUInt32(u"-1"); }), "Value was either too large or too small for a UInt32.");
    EXPECT_EQ(overflowText([] { ParseByte(u"256"); }), "Value was either too large or too small for an unsigned byte.");
    EXPECT_EQ(overflowText([] { ParseSByte(u"-129"); }), "Value was either too large or too small for a signed byte.");
    EXPECT_EQ(overflowText([] { ParseInt16(u"40000"); }), "Value was either too large or too small for an Int16.");
    // The exponents lie just outside each type: a double ends near 1.8e308 and a float near
    // 3.4e38.
    EXPECT_EQ(overflowText([] { ParseDouble(u"1e400"); }), "Value was either too large or too small for a Double.");
    EXPECT_EQ(overflowText([] { ParseSingle(u"1e39"); }), "Value was either too large or too small for a Single.");
    // The text "1" is well formed, so the style argument alone causes these two failures.
    // Hexadecimal cannot be combined with a decimal point.
    EXPECT_THROW(ParseInt32(u"1", static_cast<NumberStyles>(0x10000)), ArgumentError);
    EXPECT_THROW(ParseInt32(u"1", NumberStyles::HexNumber | NumberStyles::AllowDecimalPoint), ArgumentError);
}

TEST(NumberParse, WideAndNarrowIntegers) {
    EXPECT_EQ(ParseInt64(u"-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ParseUInt64(u"18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_THROW(ParseUInt64(u"18446744073709551616"), OverflowError);
    // Negative zero fits an unsigned type when written as an integer, yet the same value with a
    // fraction digit is expected to overflow under Number.
    EXPECT_EQ(ParseUInt32(u"-0"), 0u);
    EXPECT_THROW(ParseUInt32(u"-0.0", NumberStyles::Number), OverflowError);
    EXPECT_EQ(ParseByte(u"255"), 255);
    int8_t sb = 0;
    EXPECT_TRUE(TryParseSByte(u"-128", sb));
    EXPECT_EQ(sb, -128);
    EXPECT_FALSE(TryParseSByte(u"128", sb));
    uint16_t us = 0;
    EXPECT_TRUE(TryParseUInt16(u"65535", us));
    EXPECT_FALSE(TryParseUInt16(u"65536", us));
    // Hexadecimal digits fill the target's bits: FF is all eight bits set, hence -1 as a signed
    // byte, while 1FF needs nine bits and overflows.
    EXPECT_EQ(ParseSByte(u"FF", NumberStyles::HexNumber), -1);
    EXPECT_THROW(ParseByte(u"1FF", NumberStyles::HexNumber), OverflowError);
    EXPECT_EQ(ParseInt64(u"FFFFFFFFFFFFFFFF", NumberStyles::HexNumber), -1);
    // The length of 4 keeps both NULs inside the view. In the next line an "x" follows the NUL,
    // which makes the text malformed.
    EXPECT_EQ(ParseInt32(std::u16string_view(u"12\0\0", 4)), 12);  // trailing NULs are allowed
    EXPECT_THROW(ParseInt32(std::u16string_view(u"12\0x", 4)), FormatError);
}

TEST(NumberParse, DoubleTable) {
    struct Case {
        const char16_t* text;
        double value;
    };
    // Too small a number is no error: 1e-400 becomes 0, whereas 1e309 further down is refused.
    // "1,234.5" shows that the default style takes group separators.
    const Case ok[] = {
        {u"0", 0.0},
        {u"1.5", 1.5},
        {u" -2.25 ", -2.25},
        {u".5", 0.5},
        {u"5.", 5.0},
        {u"1e3", 1000.0},
        {u"1E-3", 0.001},
        {u"1,234.5", 1234.5},
        {u"0.1", 0.1},
        {u"0.30000000000000004", 0.30000000000000004},
        {u"1.7976931348623157E+308", std::numeric_limits<double>::max()},
        {u"4.94065645841247E-324", 5e-324},
        {u"1e-400", 0.0},
        {u"Infinity", HUGE_VAL},
        {u"  -Infinity ", -HUGE_VAL},
        {u"123456789012345678901234567890", 123456789012345678901234567890.0},
    };
    for (const auto& c : ok) {
        std::u16string_view text = c.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        // The comparison is exact, without a tolerance, so the parser must round to the same
        // double as the compiler does for the literal.
        EXPECT_EQ(ParseDouble(text), c.value);
        double v = 0;
        EXPECT_TRUE(TryParseDouble(text, v));
        EXPECT_EQ(v, c.value);
    }
    // NaN never equals itself and -0.0 equals 0.0, so neither can be checked by the table. The
    // sign of zero survives in "-0.0" but not in the integer spelling "-0".
    EXPECT_TRUE(std::isnan(ParseDouble(u"NaN")));
    EXPECT_TRUE(std::signbit(ParseDouble(u"-0.0")));
    EXPECT_FALSE(std::signbit(ParseDouble(u"-0")));
    // The special names are case-sensitive: "Infinity" and "NaN" parse, "infinity" and "nan" do
    // not. The hexadecimal float form known from C is refused as well.
    const char16_t* bad[] = {u"", u"abc", u"1.2.3", u"1e", u"e5", u"infinity", u"nan", u"--1", u"1 2", u"0x1p3"};
    for (const char16_t* b : bad) {
        std::u16string_view text = b;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_THROW(ParseDouble(text), FormatError);
        double v = 1;
        EXPECT_FALSE(TryParseDouble(text, v));
    }
    double v = 1;
    EXPECT_FALSE(TryParseDouble(u"1e309", v));
    EXPECT_EQ(ParseDouble(u"1e5", NumberStyles::Float), 1e5);
    EXPECT_THROW(ParseDouble(u"1,5", NumberStyles::Float), FormatError);
    EXPECT_EQ(ParseSingle(u"3.14159274"), 3.14159274f);
    float f = 1;
    EXPECT_FALSE(TryParseSingle(u"1e39", f));
}

TEST(NumberParse, FormattedTextReadsBack) {
    // "R" text of doubles and floats reads back to the same value.
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              2.0 / 3.0,
                              1e-300,
                              123456.789e200,
                              5e-324,
                              -7.0e-10,
                              std::numeric_limits<double>::max(),
                              0.1 + 0.2,
                              9007199254740993.0};
    // Both text forms must give back the identical double. The literal 9007199254740993.0 is 2^53
    // + 1, which no double can hold, so d is already 9007199254740992 before it is formatted.
    for (double d : doubles) {
        EXPECT_EQ(ParseDouble(ToString(d, u"R")), d) << d;
        std::u16string s;
        AppendDoubleShortest(s, d);
        EXPECT_EQ(ParseDouble(s), d) << d;
    }
    const float floats[] = {0.1f, 1.0f / 3.0f, 3.14159274f, 16777217.0f, 1e-40f, 3.4028235e38f};
    for (float f : floats) EXPECT_EQ(ParseSingle(ToString(f, u"R")), f) << f;
}

TEST(NumberParse, ShortestTextIsNeverLongerThanRoundTrip) {
    // AppendDoubleShortest adds to the end of the string, so s has to be cleared between the
    // checks.
    std::u16string s;
    AppendDoubleShortest(s, 1.0 / 3.0);
    EXPECT_EQ(s, u"0.3333333333333333");
    s.clear();
    AppendDoubleShortest(s, 0.1);
    EXPECT_EQ(s, u"0.1");
    s.clear();
    AppendDoubleShortest(s, 1e21);
    EXPECT_EQ(s, u"1E+21");
}

TEST(NumberParse, Booleans) {
    EXPECT_TRUE(ParseBoolean(u"True"));
    EXPECT_TRUE(ParseBoolean(u" true "));
    EXPECT_FALSE(ParseBoolean(u"FALSE"));
    // The explicit length of 5 puts the trailing NUL into the parsed text, where it is tolerated
    // as it is for numbers.
    EXPECT_TRUE(ParseBoolean(std::u16string_view(u"true\0", 5)));
    try {
        ParseBoolean(u"yes");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "String was not recognized as a valid Boolean.");
    }
    bool b = true;
    EXPECT_FALSE(TryParseBoolean(u"1", b));
    EXPECT_EQ(ToString(true), u"True");
}

}  // namespace

namespace {

// Random bit patterns across the whole double range: "R" always reads back, and the default
// form carries the same 15 significant digits the C library rounds to.
TEST(NumberParse, RandomDoublesRoundTripAndMatchFifteenDigits) {
    // A fixed seed makes every run test the same values, so a failure can be repeated. The state
    // must not be zero, because the shifts and XORs below would then return zero forever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = next();
        double d;
        // Copying the bits reaches all exponents, including subnormals, which a random number
        // drawn from a value range would rarely hit.
        std::memcpy(&d, &bits, sizeof d);
        // Infinities and NaNs have no digits to compare, and the scan for "e" below depends on
        // finite text.
        if (!std::isfinite(d)) continue;
        const std::u16string r = ToString(d, u"R");
        ASSERT_EQ(ParseDouble(r), d) << std::string(r.begin(), r.end());
        // Many doubles do not fit a float and turn into infinity here; only those that stay finite
        // take part in the float check.
        float f = static_cast<float>(d);
        if (std::isfinite(f)) {
            ASSERT_EQ(ParseSingle(ToString(f, u"R")), f);
        }

        char expected[40];
        // One digit before the point and 14 after it make 15 significant digits. The longest
        // result, such as 1.23456789012345e-300, fits the buffer easily.
        std::snprintf(expected, sizeof expected, "%.14e", std::fabs(d));
        std::string digits;
        for (const char* p = expected; *p != 'e'; ++p) {
            if (*p != '.') digits += *p;
        }
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        std::string got;
        // Only the digits up to the exponent letter are collected, so differences in how the two
        // sides write the exponent do not matter.
        const std::u16string g = ToString(std::fabs(d), u"E14");
        for (char16_t c : g) {
            if (c == 'E') break;
            if (c != '.') got += static_cast<char>(c);
        }
        while (got.size() > 1 && got.back() == '0') got.pop_back();
        ASSERT_EQ(got, digits) << expected;
    }
}

}  // namespace
