#include "platform/managed/corlib/MathEx.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/NumberParse.h"

namespace managed::corlib {

namespace {

constexpr double kRoundLimit = 1e16;  // above this a double has no fraction worth rounding
constexpr double kPower10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

[[noreturn]] void Overflow(const char* message) { throw OverflowError(message); }

constexpr const char* kCheckedOverflow = "Arithmetic operation resulted in an overflow.";

void CheckMode(MidpointRounding mode) {
    if (mode != MidpointRounding::ToEven && mode != MidpointRounding::AwayFromZero) {
        throw ArgumentError("The value '" + std::to_string(static_cast<int32_t>(mode)) +
                                "' is not valid for this usage of the type MidpointRounding.",
                            "mode");
    }
}

double RoundScaled(double value, int32_t digits, MidpointRounding mode) {
    if (digits < 0 || digits > 15) {
        throw ArgumentOutOfRangeError("Rounding digits must be between 0 and 15, inclusive.", "digits");
    }
    CheckMode(mode);
    if (std::fabs(value) < kRoundLimit) {
        const double power10 = kPower10[digits];
        value *= power10;
        if (mode == MidpointRounding::AwayFromZero) {
            double whole = 0;
            const double fraction = std::modf(value, &whole);
            if (std::fabs(fraction) >= 0.5) whole += fraction > 0 ? 1.0 : -1.0;
            value = whole;
        } else {
            value = Math::Round(value);
        }
        value /= power10;
    }
    return value;
}

}  // namespace

namespace Math {

double Round(double value) {
    // Exact for every double: floor and the difference below 2^52 are exact, and larger values
    // have no fraction.
    if (!(std::fabs(value) < 4503599627370496.0)) return value;
    double r = std::floor(value);
    const double diff = value - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0)) r += 1.0;
    return std::copysign(r, value);
}

double Round(double value, MidpointRounding mode) { return RoundScaled(value, 0, mode); }
double Round(double value, int32_t digits) { return RoundScaled(value, digits, MidpointRounding::ToEven); }
double Round(double value, int32_t digits, MidpointRounding mode) { return RoundScaled(value, digits, mode); }
double Floor(double value) { return std::floor(value); }
double Ceiling(double value) { return std::ceil(value); }
double Truncate(double value) { return std::trunc(value); }

int32_t Sign(double value) {
    if (std::isnan(value)) throw ArithmeticError("Function does not accept floating point Not-a-Number values.");
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}
int32_t Sign(int64_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

int32_t Abs(int32_t value) {
    if (value == std::numeric_limits<int32_t>::min()) {
        Overflow("Negating the minimum value of a twos complement number is invalid.");
    }
    return value < 0 ? -value : value;
}
int64_t Abs(int64_t value) {
    if (value == std::numeric_limits<int64_t>::min()) {
        Overflow("Negating the minimum value of a twos complement number is invalid.");
    }
    return value < 0 ? -value : value;
}
double Abs(double value) { return std::fabs(value); }

}  // namespace Math

namespace Convert {

int32_t ToInt32(double value) {
    // The ranges are written so that NaN fails both tests.
    if (value >= 0) {
        if (value < 2147483647.5) {
            auto result = static_cast<int32_t>(value);
            const double dif = value - result;
            if (dif > 0.5 || (dif == 0.5 && (result & 1) != 0)) ++result;
            return result;
        }
    } else if (value >= -2147483648.5) {
        auto result = static_cast<int32_t>(value);
        const double dif = value - result;
        if (dif < -0.5 || (dif == -0.5 && (result & 1) != 0)) --result;
        return result;
    }
    Overflow(OverflowMessageFor(IntKind::Int32));
}

int32_t ToInt32(float value) { return ToInt32(static_cast<double>(value)); }

int64_t ToInt64(double value) {
    const double r = Math::Round(value);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) Overflow(kCheckedOverflow);
    return static_cast<int64_t>(r);
}

uint32_t ToUInt32(double value) {
    if (value >= -0.5 && value < 4294967295.5) {
        auto result = static_cast<uint32_t>(value);
        const double dif = value - result;
        if (dif > 0.5 || (dif == 0.5 && (result & 1) != 0)) ++result;
        return result;
    }
    Overflow(OverflowMessageFor(IntKind::UInt32));
}

uint8_t ToByte(double value) {
    const int32_t v = ToInt32(value);
    if (v < 0 || v > 255) Overflow(OverflowMessageFor(IntKind::Byte));
    return static_cast<uint8_t>(v);
}

int16_t ToInt16(double value) {
    const int32_t v = ToInt32(value);
    if (v < -32768 || v > 32767) Overflow(OverflowMessageFor(IntKind::Int16));
    return static_cast<int16_t>(v);
}

int32_t ToInt32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        Overflow(OverflowMessageFor(IntKind::Int32));
    }
    return static_cast<int32_t>(value);
}

uint8_t ToByte(int64_t value) {
    if (value < 0 || value > 255) Overflow(OverflowMessageFor(IntKind::Byte));
    return static_cast<uint8_t>(value);
}

int32_t ToInt32(std::u16string_view value) { return ParseInt32(value); }
int64_t ToInt64(std::u16string_view value) { return ParseInt64(value); }
double ToDouble(std::u16string_view value) { return ParseDouble(value); }
bool ToBoolean(std::u16string_view value) { return ParseBoolean(value); }

}  // namespace Convert

int32_t CheckedToInt32(double value) {
    // Truncation keeps values above -2147483649 and below 2147483648.
    if (!(value > -2147483649.0 && value < 2147483648.0)) Overflow(kCheckedOverflow);
    return static_cast<int32_t>(value);
}

int64_t CheckedToInt64(double value) {
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) Overflow(kCheckedOverflow);
    return static_cast<int64_t>(value);
}

}  // namespace managed::corlib
