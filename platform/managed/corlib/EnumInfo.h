#pragma once
// Enumeration metadata of the class library: names <-> values, ToString with the "G", "F", "D"
// and "X" formats ("A, B" for flags), Parse and TryParse (numbers, names, comma-separated flag
// names, optionally case-insensitive) with the managed exceptions and texts. Each image
// registers its enumerations once at start-up into the process-wide table.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/managed/corlib/NumberFormat.h"

namespace managed::corlib {

struct EnumMember {
    std::u16string_view name;
    int64_t value;
};

class EnumInfo {
  public:
    // `fullName` is the managed namespace-qualified name ("Vantor.Common.SeEvent"). Values are
    // given as the underlying integer (a UInt64 value as its bit pattern).
    EnumInfo(std::u16string fullName, IntKind underlying, bool isFlags, std::span<const EnumMember> members);
    EnumInfo(std::u16string fullName, IntKind underlying, bool isFlags, std::initializer_list<EnumMember> members)
        : EnumInfo(std::move(fullName), underlying, isFlags,
                   std::span<const EnumMember>(members.begin(), members.size())) {}

    const std::u16string& FullName() const { return fullName_; }
    std::u16string_view Name() const;
    IntKind Underlying() const { return underlying_; }
    bool IsFlags() const { return isFlags_; }

    // Members in the managed GetValues/GetNames order: by value read as unsigned, so negative
    // values come last; members of equal value keep their declaration order.
    size_t Count() const { return names_.size(); }
    const std::u16string& NameAt(size_t i) const { return names_[i]; }
    int64_t ValueAt(size_t i) const { return values_[i]; }

    // The first member with that value, or nullptr.
    const std::u16string* GetName(int64_t value) const;
    bool IsDefined(int64_t value) const { return GetName(value) != nullptr; }
    bool IsDefined(std::u16string_view name) const;

    // Enum.ToString(format): empty or "G" the name, the flag names or the number; "F" flag names
    // even without the flags attribute; "D" the number; "X" hexadecimal of the underlying width.
    // Other formats raise FormatError.
    void AppendFormatted(std::u16string& out, int64_t value, std::u16string_view format = {}) const;
    std::u16string ToString(int64_t value, std::u16string_view format = {}) const;

    // Enum.Parse: ArgumentError "Must specify valid information for parsing in the string." for
    // empty text, ArgumentError "Requested value '…' was not found." for an unknown name,
    // OverflowError for a number outside the underlying type.
    int64_t Parse(std::u16string_view text, bool ignoreCase = false) const;
    bool TryParse(std::u16string_view text, int64_t& value, bool ignoreCase = false) const;

    // The value cut to the underlying width (sign- or zero-extended back to 64 bits).
    int64_t Normalize(int64_t value) const;

  private:
    enum class ParseResult { Ok, Empty, NotFound, Overflow };
    ParseResult ParseCore(std::u16string_view text, bool ignoreCase, int64_t& value) const;
    void AppendNumber(std::u16string& out, int64_t value) const;
    void AppendFlags(std::u16string& out, int64_t value) const;

    std::u16string fullName_;
    IntKind underlying_;
    bool isFlags_;
    std::vector<std::u16string> names_;
    std::vector<int64_t> values_;
};

// The process-wide table. Registration returns a reference that stays valid for the process;
// registering a name again with the same members returns the first entry, with other members
// it raises ArgumentError.
namespace EnumRegistry {
const EnumInfo& Register(std::u16string_view fullName, IntKind underlying, bool isFlags,
                         std::initializer_list<EnumMember> members);
// Enum types by their full name; nullptr when not registered.
const EnumInfo* Find(std::u16string_view fullName);
// Like Find, but raises ArgumentError "Type provided must be an Enum." (parameter "enumType").
const EnumInfo& Get(std::u16string_view fullName);
size_t Count();
}  // namespace EnumRegistry

}  // namespace managed::corlib
