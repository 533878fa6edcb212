#pragma once
// The managed System.Math and System.Convert members whose results differ from the C++ library:
// rounding half to even by default, Math.Round with digits done by scaling as the managed runtime
// does (so Round(2.675, 2) is 2.67), and conversions that round or check and raise OverflowError.
#include <cstdint>
#include <string_view>

namespace managed::corlib {

enum class MidpointRounding : int32_t { ToEven = 0, AwayFromZero = 1 };

namespace Math {

// Half to even: Round(2.5) is 2, Round(-3.5) is -4.
double Round(double value);
double Round(double value, MidpointRounding mode);
// `digits` 0..15, else ArgumentOutOfRangeError "Rounding digits must be between 0 and 15,
// inclusive."; an undefined `mode` raises ArgumentError.
double Round(double value, int32_t digits);
double Round(double value, int32_t digits, MidpointRounding mode);
double Floor(double value);
double Ceiling(double value);
double Truncate(double value);
// Raises ArithmeticError for NaN.
int32_t Sign(double value);
int32_t Sign(int64_t value);
// Raises OverflowError for the type's minimum value.
int32_t Abs(int32_t value);
int64_t Abs(int64_t value);
double Abs(double value);

}  // namespace Math

namespace Convert {

// Rounds half to even; NaN or out of range raises OverflowError "Value was either too large or
// too small for an Int32." (and the like).
int32_t ToInt32(double value);
int32_t ToInt32(float value);
// Rounds half to even; out of range raises OverflowError "Arithmetic operation resulted in an overflow.".
int64_t ToInt64(double value);
uint32_t ToUInt32(double value);
uint8_t ToByte(double value);
int16_t ToInt16(double value);
// Checked narrowing of integers.
int32_t ToInt32(int64_t value);
uint8_t ToByte(int64_t value);
// Strings parse as the type's Parse does (FormatError, OverflowError).
int32_t ToInt32(std::u16string_view value);
int64_t ToInt64(std::u16string_view value);
double ToDouble(std::u16string_view value);
bool ToBoolean(std::u16string_view value);

}  // namespace Convert

// The C# checked cast of a double to an integer: truncates toward zero; NaN or out of range
// raises OverflowError "Arithmetic operation resulted in an overflow.".
int32_t CheckedToInt32(double value);
int64_t CheckedToInt64(double value);

}  // namespace managed::corlib
