#pragma once
// The engine's small text toolkit. Case handling is ASCII only: bytes outside 'A'-'Z' never change.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// Formats into a 10240-byte buffer: longer output is cut to 10239 characters.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringVa(const char* format, va_list args);

std::string IntToString(int value);
long StringToInt(const char* text);
// Sign, digits, optional fraction; no exponent. count (optional) receives the characters used.
float SimpleStringToFloat(const char* text, int* count = nullptr);

bool BeginsWith(const char* text, const char* prefix);
int StrCmp(const char* a, const char* b);
int StrICmp(const char* a, const char* b);
inline char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
std::string ToLower(const std::string& text);
std::string ConcatCStrings(const char* a, const char* b);
// Replacements are not searched again, so a replacement holding the search text is safe.
void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement, size_t start = 0);

// Two lower-case hex digits per byte, high nibble first.
std::string BytesToHexString(const void* bytes, size_t count);
// Writes 2 * count characters, no terminator.
void BytesToHexString(const void* bytes, size_t count, char* out);
// The text must hold 2 * count hex digits of either case.
void HexStringToBytes(const char* text, size_t count, void* out);

// A new random (version 4) UUID. Returns false, with the failure reported, when the platform
// has no randomness to give.
bool NewGUID(uint8_t guid[16]);
// The 16 bytes as four little-endian 32-bit words, each written as 8 lower-case hex digits.
std::string GUIDToString(const uint8_t guid[16]);

// Packs a version text such as "4.6.5p4" into a number whose unsigned order is release order.
uint32_t VersionStringToNumber(const char* text);
