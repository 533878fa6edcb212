#include "platform/managed/json/JsonNode.h"

#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"

namespace managed::json {
namespace {

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Object:
            return "an object";
        case Kind::Array:
            return "an array";
        case Kind::String:
            return "a text";
        case Kind::Integer:
        case Kind::Double:
            return "a number";
        case Kind::Boolean:
            return "a boolean";
        default:
            return "another value";
    }
}

}  // namespace

Node Node::Parse(std::string_view utf8) {
    System::Object* value = nullptr;
    if (!TryParse(utf8, value)) ThrowNew<System::FormatException>("The text is not valid JSON.");
    return Node(value);
}

Node Node::Parse(System::String* text) {
    System::Object* value = nullptr;
    if (!TryParse(text, value)) ThrowNew<System::FormatException>("The text is not valid JSON.");
    return Node(value);
}

JsonObject* Node::Object(const char* step) const {
    const Kind kind = GetKind();
    if (kind == Kind::Null) return nullptr;
    if (kind != Kind::Object)
        ThrowNew<System::FormatException>("Expected an object for %s, found %s.", step, KindName(kind));
    return static_cast<JsonObject*>(value_);
}

JsonArray* Node::Array(const char* step) const {
    const Kind kind = GetKind();
    if (kind == Kind::Null) return nullptr;
    if (kind != Kind::Array)
        ThrowNew<System::FormatException>("Expected an array for %s, found %s.", step, KindName(kind));
    return static_cast<JsonArray*>(value_);
}

Node Node::operator[](System::String* key) const {
    JsonObject* object = Object("a member");
    System::Object* member = nullptr;
    if (!object || !key || !object->TryGetValue(key, &member)) return Node();
    return Node(member);
}

Node Node::operator[](std::string_view key) const {
    JsonObject* object = Object("a member");
    if (!object) return Node();
    return (*this)[System::String::New(key)];
}

Node Node::operator[](int32_t index) const {
    JsonArray* array = Array("an element");
    if (!array || index < 0 || index >= array->Count()) return Node();
    return Node((*array)[index]);
}

int32_t Node::Count() const {
    JsonArray* array = Array("the elements");
    return array ? array->Count() : 0;
}

System::String* Node::AsString() const {
    switch (GetKind()) {
        case Kind::String:
        case Kind::Integer:
        case Kind::Double:
        case Kind::Boolean:
            return TextForm(value_);
        default:
            return nullptr;
    }
}

int32_t Node::AsInt() const {
    const Kind kind = GetKind();
    int32_t result = 0;
    if (kind == Kind::Integer) {
        const int64_t v = IntegerValue(value_);
        return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
    }
    if (kind == Kind::String && corlib::TryParseInt32(static_cast<System::String*>(value_)->View(), result)) {
        return result;
    }
    return 0;
}

}  // namespace managed::json
