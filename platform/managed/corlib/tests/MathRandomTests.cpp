/*
 * Checks rounding, checked numeric conversion and the seeded random generator against fixed
 * values. The rounding and conversion tests run tables that cluster around midpoints and type
 * limits, where a slightly different method would give another answer. The generator tests compare
 * known sequences, then the bounded forms derived from the same samples, and one test replaces the
 * global clock for a moment to control the default seed. Error cases check the exception type and,
 * in places, its message and parameter name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/MathEx.h"
#include "platform/managed/corlib/Random.h"

using namespace managed::corlib;

namespace {

TEST(MathRound, HalfToEvenAndAwayFromZero) {
    struct Case {
        double value;
        double toEven;
        double awayFromZero;
    };
    // Holds values that break simple methods. 0.49999999999999994 is the double just below 0.5,
    // and adding 0.5 before taking the floor would give 1. 4503599627370497 is 2^52 + 1, where
    // doubles have no fraction left, and adding 0.5 would move it to the next even number.
    const Case cases[] = {
        {0.5, 0, 1},
        {1.5, 2, 2},
        {2.5, 2, 3},
        {-0.5, -0.0, -1},
        {-2.5, -2, -3},
        {-3.5, -4, -4},
        {2.4999999999999996, 2, 2},
        {0.49999999999999994, 0, 0},
        {4503599627370497.0, 4503599627370497.0, 4503599627370497.0},
        {1e300, 1e300, 1e300},
    };
    for (const auto& c : cases) {
        // The overload without a mode must agree with ToEven.
        EXPECT_EQ(Math::Round(c.value), c.toEven) << c.value;
        EXPECT_EQ(Math::Round(c.value, MidpointRounding::ToEven), c.toEven) << c.value;
        EXPECT_EQ(Math::Round(c.value, MidpointRounding::AwayFromZero), c.awayFromZero) << c.value;
    }
    // -0.0 compares equal to 0.0, so the table cannot see the sign; signbit shows that a negative
    // value rounded to zero keeps it.
    EXPECT_TRUE(std::signbit(Math::Round(-0.4)));
    EXPECT_TRUE(std::isnan(Math::Round(std::nan(""))));
    EXPECT_EQ(Math::Round(INFINITY), INFINITY);
}

TEST(MathRound, DigitsScaleAsTheManagedRuntimeDoes) {
    struct Case {
        double value;
        int digits;
        double toEven;
        double awayFromZero;
    };
    // The expected values follow from multiplying by a power of ten, rounding, and dividing back.
    // 1.25 becomes 12.5, a true midpoint, so the modes differ: 1.2 and 1.3. 1.005 becomes a little
    // less than 100.5, so both modes give 1.0.
    const Case cases[] =
        {
            {1.25, 1, 1.2, 1.3},           {1.35, 1, 1.4, 1.4},
            {2.675, 2, 2.68, 2.68},  // scaling by 100 lands exactly on 267.5
            {1.015, 2, 1.01, 1.01},  // 101.49999999999999 after scaling
            {1.005, 2, 1.0, 1.0},          {-1.25, 1, -1.2, -1.3},
            {3.14159, 3, 3.142, 3.142},    {0.125, 2, 0.12, 0.13},
            {12345.6789, 0, 12346, 12346}, {1e17 + 0.0, 2, 1e17, 1e17},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(Math::Round(c.value, c.digits), c.toEven) << c.value << " " << c.digits;
        EXPECT_EQ(Math::Round(c.value, c.digits, MidpointRounding::AwayFromZero), c.awayFromZero) << c.value;
    }
    // 16 and -1 lie just outside the accepted 0 to 15 digits.
    EXPECT_THROW(Math::Round(1.0, 16), ArgumentOutOfRangeError);
    EXPECT_THROW(Math::Round(1.0, -1), ArgumentOutOfRangeError);
    try {
        // The cast forces a value that no enumerator has, to reach the check on the mode itself.
        Math::Round(1.0, 1, static_cast<MidpointRounding>(5));
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "The value '5' is not valid for this usage of the type MidpointRounding.");
        EXPECT_EQ(e.paramName(), "mode");
    }
}

TEST(MathRound, FloorCeilingTruncateSignAbs) {
    EXPECT_EQ(Math::Floor(-1.5), -2);
    EXPECT_EQ(Math::Ceiling(-1.5), -1);
    EXPECT_EQ(Math::Truncate(-1.5), -1);
    EXPECT_EQ(Math::Sign(-0.0), 0);
    EXPECT_EQ(Math::Sign(-3.0), -1);
    EXPECT_THROW(Math::Sign(std::nan("")), ArithmeticError);
    EXPECT_EQ(Math::Abs(int32_t{-5}), 5);
    // The lowest two's complement value has no positive counterpart in its type, so Abs has to
    // raise and not wrap.
    EXPECT_THROW(Math::Abs(std::numeric_limits<int32_t>::min()), OverflowError);
    EXPECT_THROW(Math::Abs(std::numeric_limits<int64_t>::min()), OverflowError);
}

TEST(Convert, DoubleToIntegerRoundsToEvenAndChecks) {
    struct Case {
        double value;
        int32_t expected;
    };
    // Range is judged after rounding: 2147483647.4 rounds down to the maximum, and -2147483648.5
    // is a tie that goes to the even -2147483648, so both still fit.
    const Case cases[] = {{0.5, 0},
                          {1.5, 2},
                          {2.5, 2},
                          {-2.5, -2},
                          {-3.5, -4},
                          {2.6, 3},
                          {-2.6, -3},
                          {2147483647.4, 2147483647},
                          {-2147483648.5, -2147483648},
                          {1e-300, 0}};
    for (const auto& c : cases) EXPECT_EQ(Convert::ToInt32(c.value), c.expected) << c.value;
    // The near misses of the table above: 2147483647.5 ties to the even 2147483648 and
    // -2147483648.6 rounds to -2147483649, each one past the limit.
    const double overflow[] = {2147483647.5, -2147483648.6, std::nan(""), INFINITY, -INFINITY};
    for (double d : overflow) {
        try {
            Convert::ToInt32(d);
            // Records the failure without leaving the test, so the remaining values are still
            // tried.
            ADD_FAILURE() << d;
        } catch (const OverflowError& e) {
            EXPECT_STREQ(e.what(), "Value was either too large or too small for an Int32.");
        }
    }
    EXPECT_EQ(Convert::ToInt32(2.5f), 2);
    EXPECT_EQ(Convert::ToInt64(-2.5), -2);
    EXPECT_EQ(Convert::ToInt64(3.5), 4);
    EXPECT_THROW(Convert::ToInt64(9.3e18), OverflowError);
    // -0.5 ties to zero and fits an unsigned type; -0.6 rounds to -1 and does not.
    EXPECT_EQ(Convert::ToUInt32(-0.5), 0u);
    EXPECT_THROW(Convert::ToUInt32(-0.6), OverflowError);
    EXPECT_EQ(Convert::ToByte(254.5), 254);
    EXPECT_THROW(Convert::ToByte(255.6), OverflowError);
    EXPECT_THROW(Convert::ToInt32(int64_t{1} << 31), OverflowError);
    EXPECT_EQ(Convert::ToInt32(std::u16string_view(u" 12 ")), 12);
    EXPECT_THROW(Convert::ToInt32(std::u16string_view(u"x")), FormatError);
    EXPECT_TRUE(Convert::ToBoolean(u"true"));
    // CheckedToInt32 cuts the fraction off where Convert rounds, so -2147483648.9 and 2147483647.9
    // are in range here, though Convert::ToInt32 would overflow on both.
    EXPECT_EQ(CheckedToInt32(-2147483648.9), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(CheckedToInt32(2147483647.9), 2147483647);
    EXPECT_EQ(CheckedToInt32(-1.9), -1);
    EXPECT_THROW(CheckedToInt32(2147483648.0), OverflowError);
    EXPECT_THROW(CheckedToInt32(std::nan("")), OverflowError);
    EXPECT_THROW(CheckedToInt64(9.3e18), OverflowError);
}

// The values below follow from the managed generator's documented algorithm (Knuth's
// subtractive generator, seeded with 161803398 minus the seed's magnitude).
TEST(Random, SeededSequencesMatchTheManagedGenerator) {
    Random a(42);
    const int32_t next42[] = {1434747710, 302596119, 269548474, 1122627734, 361709742};
    for (int32_t v : next42) EXPECT_EQ(a.Next(), v);

    // A fresh generator with the same seed repeats the samples above, now scaled: 1434747710 /
    // 2147483647 is about 0.668, which times 100 and truncated gives 66.
    Random b(42);
    const int32_t below100[] = {66, 14, 12, 52, 16, 26, 72, 51, 17, 76};
    for (int32_t v : below100) EXPECT_EQ(b.Next(100), v);

    EXPECT_EQ(Random(0).Next(), 1559595546);
    // The minimum seed takes the maximum's magnitude, so both start alike.
    EXPECT_EQ(Random(std::numeric_limits<int32_t>::min()).Next(), Random(std::numeric_limits<int32_t>::max()).Next());
    EXPECT_EQ(Random(-42).Next(), Random(42).Next());
    EXPECT_DOUBLE_EQ(Random(42).NextDouble(), 1434747710 / 2147483647.0);
}

TEST(Random, TheParameterlessGeneratorRepeatsOnASetClock) {
    // Time stands still until Advance is called, so first and second take the same seed from the
    // clock, while later is created one millisecond on.
    ManualClock clock(DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc));
    Clock::SetClock(&clock);
    Random first;
    Random second;
    clock.Advance(TimeSpan::FromMilliseconds(1));
    Random later;
    // The global clock points at a local object, so it has to be reset before the test returns;
    // the generators took their seeds at construction and can be drawn from afterwards.
    Clock::SetClock(nullptr);
    const int32_t a = first.Next();
    EXPECT_EQ(a, second.Next());
    EXPECT_NE(a, later.Next());
}

TEST(Random, RangesAndArgumentErrors) {
    Random r(7);
    for (int i = 0; i < 1000; ++i) {
        // The lower bound is included and the upper one is not, so the results run from -3 to 3.
        int32_t v = r.Next(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        double d = r.NextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        // A range wider than Int32 uses the two-sample form and still stays inside.
        int32_t w = r.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        EXPECT_LT(w, std::numeric_limits<int32_t>::max());
    }
    // An empty range is allowed and returns its lower bound; only a reversed one, as in Next(2,
    // 1), is an error.
    EXPECT_EQ(r.Next(5, 5), 5);
    EXPECT_EQ(r.Next(0), 0);
    try {
        r.Next(-1);
        FAIL();
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "'maxValue' must be greater than zero.");
        EXPECT_EQ(e.paramName(), "maxValue");
    }
    try {
        r.Next(2, 1);
        FAIL();
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "'minValue' cannot be greater than maxValue.");
    }
    std::vector<uint8_t> bytes(64);
    Random(42).NextBytes(bytes.data(), bytes.size());
    // Each byte is the low eight bits of one sample: 1434747710 % 256 is 62 and 302596119 % 256 is
    // 23.
    EXPECT_EQ(bytes[0], 1434747710 % 256);
    EXPECT_EQ(bytes[1], 302596119 % 256);
}

// A subclass that replaces Sample changes Next(max) as in managed code.
TEST(Random, OverriddenSampleDrivesBoundedNext) {
    // The constant sample makes the seed irrelevant and exposes the scaling: 0.5 * 10 gives 5, and
    // 10 + 0.5 * (20 - 10) gives 15.
    struct Fixed : Random {
        Fixed() : Random(1) {}
        double Sample() override { return 0.5; }
    };
    Fixed f;
    EXPECT_EQ(f.Next(10), 5);
    EXPECT_EQ(f.Next(10, 20), 15);
    EXPECT_EQ(f.NextDouble(), 0.5);
}

}  // namespace
