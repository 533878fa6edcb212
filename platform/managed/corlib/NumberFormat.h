#pragma once
// Culture-invariant text of the managed numeric types: the standard formats (C, D, E, F, G, N, P,
// R, X with an optional precision of up to two digits) and custom patterns ("#,0", "0.00", "0%",
// sections split by ";", quotes and escapes). A double is first cut to 15 significant digits
// (a float to 7) and every later rounding works on those decimal digits, half away from zero, so
// 1.005 with "F2" gives "1.01" as the managed runtime writes it. A value that rounds to zero never
// carries a sign. Unknown specifiers raise FormatError "Format specifier was invalid.".
#include <cstdint>
#include <string>
#include <string_view>

namespace managed::corlib {

// The integral managed types; the width decides the digits of "X" for negative values.
enum class IntKind : uint8_t { SByte, Byte, Int16, UInt16, Int32, UInt32, Int64, UInt64 };

// Appends `value` formatted by `format` (empty means "G"). Signed kinds read `value` as signed.
void AppendInteger(std::u16string& out, int64_t value, IntKind kind, std::u16string_view format = {});
void AppendUnsigned(std::u16string& out, uint64_t value, IntKind kind, std::u16string_view format = {});
void AppendDouble(std::u16string& out, double value, std::u16string_view format = {});
void AppendSingle(std::u16string& out, float value, std::u16string_view format = {});

// Fast paths for the default form.
void AppendInt32(std::u16string& out, int32_t value);
void AppendInt64(std::u16string& out, int64_t value);

// The shortest decimal text that reads back as the same double (used for data files and JSON,
// where "R"'s 17-digit fallback would be longer than needed). Same exponent rules as "R".
void AppendDoubleShortest(std::u16string& out, double value);

// The managed ToString overloads.
std::u16string ToString(int8_t value, std::u16string_view format = {});
std::u16string ToString(uint8_t value, std::u16string_view format = {});
std::u16string ToString(int16_t value, std::u16string_view format = {});
std::u16string ToString(uint16_t value, std::u16string_view format = {});
std::u16string ToString(int32_t value, std::u16string_view format = {});
std::u16string ToString(uint32_t value, std::u16string_view format = {});
std::u16string ToString(int64_t value, std::u16string_view format = {});
std::u16string ToString(uint64_t value, std::u16string_view format = {});
std::u16string ToString(double value, std::u16string_view format = {});
std::u16string ToString(float value, std::u16string_view format = {});
// Boolean.ToString: "True" / "False".
std::u16string ToString(bool value);

}  // namespace managed::corlib
