#pragma once
// Culture-invariant parsing of the managed numeric types with the managed rules: the number
// styles ("Integer" by default for integers: white space around, a leading sign; "Float" plus
// thousands for doubles), "Infinity", "-Infinity" and "NaN" for doubles, hexadecimal with
// "AllowHexSpecifier". Parse raises FormatError "Input string was not in a correct format." or
// OverflowError "Value was either too large or too small for an Int32." (and the like); TryParse
// returns false for both. A null managed string is the caller's check (ArgumentNullError).
#include <cstdint>
#include <string_view>

#include "platform/managed/corlib/NumberFormat.h"

namespace managed::corlib {

// The managed `NumberStyles` flags.
enum class NumberStyles : uint32_t {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    AllowHexSpecifier = 512,
    Integer = 7,
    HexNumber = 515,
    Number = 111,
    Float = 167,
    Currency = 383,
    Any = 511,
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr NumberStyles kDoubleStyles = NumberStyles::Float | NumberStyles::AllowThousands;

enum class ParseStatus : uint8_t { Ok, Format, Overflow };

// The core: parses `s` as an integer of `kind`; `bits` receives the value (sign-extended for
// signed kinds). Raises ArgumentError only for an invalid `style`.
ParseStatus ParseIntegerCore(std::u16string_view s, NumberStyles style, IntKind kind, uint64_t& bits);
ParseStatus ParseDoubleCore(std::u16string_view s, NumberStyles style, double& value);

// "Value was either too large or too small for an Int32." and the like.
const char* OverflowMessageFor(IntKind kind);

int32_t ParseInt32(std::u16string_view s, NumberStyles style = NumberStyles::Integer);
int64_t ParseInt64(std::u16string_view s, NumberStyles style = NumberStyles::Integer);
uint32_t ParseUInt32(std::u16string_view s, NumberStyles style = NumberStyles::Integer);
uint64_t ParseUInt64(std::u16string_view s, NumberStyles style = NumberStyles::Integer);
int16_t ParseInt16(std::u16string_view s, NumberStyles style = NumberStyles::Integer);
uint16_t ParseUInt16(std::u16string_view s, NumberStyles style = NumberStyles::Integer);
uint8_t ParseByte(std::u16string_view s, NumberStyles style = NumberStyles::Integer);
int8_t ParseSByte(std::u16string_view s, NumberStyles style = NumberStyles::Integer);
double ParseDouble(std::u16string_view s, NumberStyles style = kDoubleStyles);
float ParseSingle(std::u16string_view s, NumberStyles style = kDoubleStyles);
// "True" / "False" in any case, with white space and trailing NULs around;
// FormatError "String was not recognized as a valid Boolean." otherwise.
bool ParseBoolean(std::u16string_view s);

bool TryParseInt32(std::u16string_view s, int32_t& result, NumberStyles style = NumberStyles::Integer);
bool TryParseInt64(std::u16string_view s, int64_t& result, NumberStyles style = NumberStyles::Integer);
bool TryParseUInt32(std::u16string_view s, uint32_t& result, NumberStyles style = NumberStyles::Integer);
bool TryParseUInt64(std::u16string_view s, uint64_t& result, NumberStyles style = NumberStyles::Integer);
bool TryParseInt16(std::u16string_view s, int16_t& result, NumberStyles style = NumberStyles::Integer);
bool TryParseUInt16(std::u16string_view s, uint16_t& result, NumberStyles style = NumberStyles::Integer);
bool TryParseByte(std::u16string_view s, uint8_t& result, NumberStyles style = NumberStyles::Integer);
bool TryParseSByte(std::u16string_view s, int8_t& result, NumberStyles style = NumberStyles::Integer);
bool TryParseDouble(std::u16string_view s, double& result, NumberStyles style = kDoubleStyles);
bool TryParseSingle(std::u16string_view s, float& result, NumberStyles style = kDoubleStyles);
bool TryParseBoolean(std::u16string_view s, bool& result);

// The managed Char.IsWhiteSpace set, which String.Trim removes.
bool IsManagedWhiteSpace(char16_t c);
std::u16string_view TrimWhiteSpace(std::u16string_view s);

}  // namespace managed::corlib
