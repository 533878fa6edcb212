#pragma once
// Character properties and invariant casing over UTF-16 text, from a compact table of our own.
#include <cstdint>
#include <string>
#include <string_view>

namespace managed::corlib {

// The managed `UnicodeCategory` values, in their numeric order.
enum class UnicodeCategory : uint8_t {
    UppercaseLetter,
    LowercaseLetter,
    TitlecaseLetter,
    ModifierLetter,
    OtherLetter,
    NonSpacingMark,
    SpacingCombiningMark,
    EnclosingMark,
    DecimalDigitNumber,
    LetterNumber,
    OtherNumber,
    SpaceSeparator,
    LineSeparator,
    ParagraphSeparator,
    Control,
    Format,
    Surrogate,
    PrivateUse,
    ConnectorPunctuation,
    DashPunctuation,
    OpenPunctuation,
    ClosePunctuation,
    InitialQuotePunctuation,
    FinalQuotePunctuation,
    OtherPunctuation,
    MathSymbol,
    CurrencySymbol,
    ModifierSymbol,
    OtherSymbol,
    OtherNotAssigned,
};

namespace CharInfo {

// Category of a code point; a lone surrogate code unit is `Surrogate`.
UnicodeCategory GetUnicodeCategory(char32_t c);
bool IsLetter(char32_t c);
bool IsDigit(char32_t c);  // decimal digits of any script
bool IsLetterOrDigit(char32_t c);
bool IsUpper(char32_t c);
bool IsLower(char32_t c);
bool IsWhiteSpace(char32_t c);
// The regular-expression word class: letters, non-spacing marks, decimal digits, connector punctuation.
bool IsWordChar(char32_t c);

// Simple (one-to-one) invariant case mappings.
char32_t ToUpperInvariant(char32_t c);
char32_t ToLowerInvariant(char32_t c);
std::u16string ToUpperInvariant(std::u16string_view s);
std::u16string ToLowerInvariant(std::u16string_view s);

// Ordinal comparison after invariant upper-casing, as the managed OrdinalIgnoreCase does:
// negative, zero or positive.
int CompareOrdinalIgnoreCase(std::u16string_view a, std::u16string_view b);
bool EqualsOrdinalIgnoreCase(std::u16string_view a, std::u16string_view b);
// Plain ordinal comparison of UTF-16 code units.
int CompareOrdinal(std::u16string_view a, std::u16string_view b);

}  // namespace CharInfo
}  // namespace managed::corlib
