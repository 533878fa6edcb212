// System.String: an immutable run of UTF-16 code units with a 32-bit length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/managed/Object.h"

namespace System {
class String final : public Object {
    MORVA_CLASS("System", String, Object)

  public:
    static constexpr bool kPointerFree = true;
    // Offset of the first code unit from the object's start (the length sits just before it).
    static constexpr std::size_t kCharsOffset = 20;

    // From UTF-8; ill-formed bytes become U+FFFD (lenient). Null text gives the empty string.
    static String* New(const char* utf8);
    static String* New(std::string_view utf8);
    static String* NewUtf16(const char16_t* chars, int32_t length);
    static String* NewUtf16(std::u16string_view chars) {
        return NewUtf16(chars.data(), static_cast<int32_t>(chars.size()));
    }
    // An uninitialised string of that many code units (filled by the caller before it escapes).
    static String* Allocate(int32_t length);
    static String* Empty();
    // The one string of that text, kept for the process (String.Intern); literals use MORVA_LITERAL.
    static String* Intern(std::string_view utf8);

    int32_t Length() const { return length_; }
    const char16_t* Chars() const {
        return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(this) + kCharsOffset);
    }
    char16_t* MutableChars() { return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(this) + kCharsOffset); }
    std::u16string_view View() const { return {Chars(), static_cast<size_t>(length_)}; }
    char16_t operator[](int32_t i) const;  // IndexOutOfRangeException outside the string
    // UTF-8; an unpaired surrogate is encoded directly as three bytes.
    std::string ToUTF8() const;

    bool Equals(Object* other) override;
    int32_t GetHashCode() override;
    String* ToString() override { return this; }
    bool EqualsText(std::u16string_view text) const { return View() == text; }
    bool EqualsUtf8(std::string_view text) const;
    static bool Equals(const String* a, const String* b);
    static String* Concat(String* a, String* b);
    static bool IsNullOrEmpty(const String* s) { return s == nullptr || s->length_ == 0; }

  private:
    friend class managed::Class;
    String() = default;
    int32_t length_ = 0;
};
static_assert(sizeof(Object) == 16);
}  // namespace System

// A string literal made once and interned: MORVA_LITERAL("Update").
#define MORVA_LITERAL(text)                                                  \
    ([]() -> ::System::String* {                                             \
        static ::System::String* s_literal = ::System::String::Intern(text); \
        return s_literal;                                                    \
    }())

namespace managed {
// UTF-8 of a managed string; empty for null.
std::string ToUTF8(const System::String* s);
// Lenient conversions used by the runtime and the class library.
void AppendUtf16AsUtf8(std::string& out, const char16_t* chars, size_t length);
std::u16string Utf8ToUtf16(std::string_view utf8);
}  // namespace managed
