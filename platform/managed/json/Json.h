#pragma once
// JSON text to the value model and back (namespace managed::json). The value model is made of managed
// objects, so game and framework code keep parsed answers like any other data:
//   object  -> JsonObject (Dictionary<String, Object>), entries in document order; a repeated key
//              replaces the earlier value at its place
//   array   -> JsonArray (List<Object>)
//   string  -> String (UTF-16; escapes and surrogate pairs decoded)
//   number  -> boxed Int64 when its token has no "." (0 when it has an exponent or does not fit 64
//              bits), boxed Double when it has one
//   true, false -> boxed Boolean; null -> a null reference
// Answers are outside input: the parser recurses only to kMaxDepth (text nested deeper is invalid),
// and text that is not valid UTF-8 and lone surrogate escapes are invalid.
#include <cstdint>
#include <string>
#include <string_view>

namespace System {
class Object;
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace Collections::Generic
}  // namespace System

namespace managed::json {

using JsonObject = System::Collections::Generic::Dictionary<System::String*, System::Object*>;
using JsonArray = System::Collections::Generic::List<System::Object*>;

// Objects and arrays inside one another deeper than this make the text invalid.
constexpr int32_t kMaxDepth = 512;

// The value of a JSON text; false for invalid text (bad syntax or UTF-8, a lone surrogate escape,
// nesting deeper than kMaxDepth, a fraction beyond the double range, anything after the value).
bool TryParse(std::string_view utf8, System::Object*& value);
// A managed text (an unpaired surrogate in it makes the text invalid).
bool TryParse(System::String* text, System::Object*& value);
// The value, or null for invalid text (and for the text "null").
System::Object* Parse(std::string_view utf8);
System::Object* Parse(System::String* text);  // null: null

// What a value is, as the readers see it. Integer covers every boxed integral type that fits 64
// bits; Other is anything the parser does not make (a boxed float, a char, an enumeration, ...).
enum class Kind : uint8_t { Null, Object, Array, String, Integer, Double, Boolean, Other };
Kind KindOf(System::Object* value);
// The value of a boxed integral (KindOf == Integer).
int64_t IntegerValue(System::Object* value);

// Compact JSON (UTF-8): objects and arrays in their order, numbers as the class library writes them
// so that what is written reads back equal (see ValueEquals): integers in decimal, doubles in the
// shortest round-trip form with a decimal point wherever the token would otherwise read back as
// another integer ("1.0E+21", "44444444444444450.0"; 2.0 stays "2"), infinities and NaN as null. Besides the value
// model it writes every boxed primitive, and any other object as the text of its ToString. ArgumentException for a
// typed list or dictionary (not JsonArray or JsonObject) and for a value nesting deeper than kMaxDepth (a cycle does).
std::string Write(System::Object* value);
void Write(System::Object* value, std::string& out);
System::String* WriteString(System::Object* value);

// Deep equality as the readers see values: numbers by value whatever their kind (the double 2.0 is
// written "2" and reads back as the integer 2), texts by content, objects by their entries in order.
bool ValueEquals(System::Object* a, System::Object* b);

// The text form of a value that the readers' getters use: integers in decimal, doubles in the general
// form with up to 15 significant digits ("2", "1.5", "1E+21"), "True" / "False", a text itself,
// objects and arrays as their JSON text, other objects their ToString; null for null.
System::String* TextForm(System::Object* value);

// The text form parsed leniently, as Int32.TryParse and friends would parse it, computed from the
// value's kind without making the text: false when it does not parse (and for null).
bool TextFormToInt32(System::Object* value, int32_t& result);
bool TextFormToInt64(System::Object* value, int64_t& result);
bool TextFormToSingle(System::Object* value, float& result);
bool TextFormToDouble(System::Object* value, double& result);
bool TextFormToBoolean(System::Object* value, bool& result);

// The general conversions (Convert.ChangeType): integers from integers (in range), from doubles
// rounded half to even, from booleans (1 / 0) and from integer texts; floats from numbers, booleans and
// number texts; booleans from numbers (not 0), booleans and "true"/"false" texts in any case; texts
// from every scalar. Objects, arrays and null fail.
bool ChangeToInt32(System::Object* value, int32_t& result);
bool ChangeToInt64(System::Object* value, int64_t& result);
bool ChangeToSingle(System::Object* value, float& result);
bool ChangeToBoolean(System::Object* value, bool& result);
bool ChangeToString(System::Object* value, System::String*& result);

}  // namespace managed::json
