#pragma once
// The tree-style reader: a walk over a parsed value by member names and indices that never stops at
// a missing step. A missing member or element is an empty node, which reads as an absent text, as
// the integer 0 and as having no elements; so does a JSON null. A present value of the wrong shape
// where the walk needs an object or an array raises FormatException (the answer is unreadable).
// The text is parsed by the JSON layer within its nesting limit.
//
// A Node holds a managed pointer: keep it in locals only (never in malloc'd memory).
#include <cstdint>
#include <string_view>

#include "platform/managed/json/Json.h"

namespace managed::json {

class Node {
  public:
    Node() = default;  // empty
    explicit Node(System::Object* value) : value_(value), present_(true) {}

    // The tree of a JSON text; FormatException for invalid text.
    static Node Parse(std::string_view utf8);
    static Node Parse(System::String* text);

    // False for an empty node (a missing member or element).
    bool IsPresent() const { return present_; }
    // Null for an empty node and for a JSON null.
    System::Object* Value() const { return value_; }
    Kind GetKind() const { return KindOf(value_); }

    // The member of an object; empty when this node is empty or null or has no such member.
    Node operator[](std::string_view key) const;
    Node operator[](System::String* key) const;
    // The element of an array; empty when this node is empty or null or the index is outside it.
    Node operator[](int32_t index) const;
    // The elements of an array (0 for an empty or null node).
    int32_t Count() const;

    // A text as it is, a number or boolean as its text form; null (absent) for anything else.
    System::String* AsString() const;
    // An integral number in the 32-bit range, or a text holding a 32-bit integer; 0 for anything
    // else (a fraction, a boolean, an absent value).
    int32_t AsInt() const;

  private:
    JsonObject* Object(const char* step) const;  // null when empty or null
    JsonArray* Array(const char* step) const;

    System::Object* value_ = nullptr;
    bool present_ = false;
};

}  // namespace managed::json
