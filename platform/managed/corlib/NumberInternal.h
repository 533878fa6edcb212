#pragma once
// Internal: the decimal digit buffer that formatting and parsing share.
#include <cstdint>

namespace managed::corlib {

// Enough for the 50 significant digits that parsing keeps.
constexpr int kNumberDigitsCap = 64;

// The generic currency sign that number patterns use as the currency placeholder.
constexpr char16_t kCurrencySign = 0x00A4;

// value = 0.d1d2d3... x 10^scale; `digits` is NUL-terminated with no trailing zeros, and empty
// for zero.
struct Number {
    char digits[kNumberDigitsCap + 1] = {};
    int scale = 0;
    bool negative = false;
};

// Keeps `pos` digits, rounding half away from zero on the decimal digits; a result of zero
// loses its sign.
void RoundNumber(Number& n, int pos);
// `precision` correctly rounded significant digits of a finite double.
void DoubleToNumber(double value, int precision, Number& n);
void IntegerToNumber(uint64_t magnitude, bool negative, Number& n);
// Correctly rounded; out-of-range magnitudes give infinity or zero.
double NumberToDouble(const Number& n);

}  // namespace managed::corlib
