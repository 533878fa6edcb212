#pragma once
// The System.String operations of managed code, over managed strings: comparison, search,
// Substring, Split, Trim, Replace, padding, Join, Concat and invariant casing. Failures raise the
// reference exceptions with their texts; a null `s` (the managed `this`) raises
// NullReferenceException.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/managed/Array.h"
#include "platform/managed/String.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace managed::StringOps {
using System::String;

enum class StringComparison : int32_t {
    CurrentCulture = 0,
    CurrentCultureIgnoreCase = 1,
    InvariantCulture = 2,
    InvariantCultureIgnoreCase = 3,
    Ordinal = 4,
    OrdinalIgnoreCase = 5,
};
enum class StringSplitOptions : int32_t { None = 0, RemoveEmptyEntries = 1 };
enum class NormalizationForm : int32_t { FormC = 1, FormD = 2, FormKC = 5, FormKD = 6 };

// Null sorts before any string. Culture comparisons use the invariant order: letters compare
// without case first, then lower case before upper case; other characters by code unit.
int32_t CompareOrdinal(const String* a, const String* b);
int32_t Compare(const String* a, const String* b, StringComparison comparison = StringComparison::CurrentCulture);
bool Equals(const String* a, const String* b, StringComparison comparison = StringComparison::Ordinal);

// Search: -1 when absent. An empty value is found at the start index.
int32_t IndexOf(const String* s, char16_t c, int32_t startIndex = 0);
int32_t IndexOf(const String* s, const String* value, int32_t startIndex = 0,
                StringComparison comparison = StringComparison::Ordinal);
int32_t IndexOfAny(const String* s, std::u16string_view anyOf, int32_t startIndex = 0);
int32_t LastIndexOf(const String* s, char16_t c);
int32_t LastIndexOf(const String* s, const String* value, StringComparison comparison = StringComparison::Ordinal);
bool Contains(const String* s, const String* value);
bool StartsWith(const String* s, const String* value, StringComparison comparison = StringComparison::Ordinal);
bool EndsWith(const String* s, const String* value, StringComparison comparison = StringComparison::Ordinal);

String* Substring(const String* s, int32_t startIndex);
String* Substring(const String* s, int32_t startIndex, int32_t length);
String* Insert(const String* s, int32_t startIndex, const String* value);
String* Remove(const String* s, int32_t startIndex);
String* Remove(const String* s, int32_t startIndex, int32_t count);

// Split at any of the separator characters (white space when there are none), or at any of the
// separator strings (nulls and empty strings in the list are ignored). `count` caps the pieces:
// the last piece holds the rest of the text.
Array<String*>* Split(const String* s, std::u16string_view separators,
                      StringSplitOptions options = StringSplitOptions::None, int32_t count = INT32_MAX);
Array<String*>* Split(const String* s, Array<String*>* separators, StringSplitOptions options,
                      int32_t count = INT32_MAX);

// Trim white space (Char.IsWhiteSpace), or the given characters when there are any.
String* Trim(const String* s, std::u16string_view chars = {});
String* TrimStart(const String* s, std::u16string_view chars = {});
String* TrimEnd(const String* s, std::u16string_view chars = {});

String* Replace(const String* s, char16_t oldChar, char16_t newChar);
// A null newValue removes every oldValue; oldValue must be non-empty.
String* Replace(const String* s, const String* oldValue, const String* newValue);
String* PadLeft(const String* s, int32_t totalWidth, char16_t padding = u' ');
String* PadRight(const String* s, int32_t totalWidth, char16_t padding = u' ');

// Null elements join as empty text; a null separator as none.
String* Join(const String* separator, Array<String*>* values);
String* Join(const String* separator, System::Collections::Generic::List<String*>* values);
String* Join(const String* separator, std::initializer_list<String*> values);
// Null pieces are skipped; objects through ToString().
String* Concat(std::initializer_list<const String*> pieces);
String* ConcatObjects(std::initializer_list<System::Object*> pieces);

String* ToUpperInvariant(const String* s);
String* ToLowerInvariant(const String* s);
// The game runs with the invariant culture: same as the invariant forms.
inline String* ToUpper(const String* s) { return ToUpperInvariant(s); }
inline String* ToLower(const String* s) { return ToLowerInvariant(s); }

// Unicode normalization (the library's tables, not our own). Unpaired surrogates are invalid text
// and raise ArgumentException, as does an unknown form; null `s` raises NullReferenceException.
String* Normalize(const String* s, NormalizationForm form = NormalizationForm::FormC);
bool IsNormalized(const String* s, NormalizationForm form = NormalizationForm::FormC);

inline bool IsNullOrEmpty(const String* s) { return s == nullptr || s->Length() == 0; }
bool IsNullOrWhiteSpace(const String* s);
}  // namespace managed::StringOps
