#pragma once
// Numbers, enumerations and the composite formatter over managed objects: String.Format with
// boxed arguments, Parse/TryParse of managed strings, Enum members of registered managed enum
// classes, and the boundary that raises class-library failures as managed exceptions.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/managed/corlib/CompositeFormat.h"
#include "platform/managed/corlib/CorlibErrors.h"

namespace System {
class Object;
class String;
}  // namespace System

namespace managed {
class Class;
}

namespace managed::corlib {

class EnumInfo;

// The module's registration (one call from RegisterClassLibrary): boxed numbers print through
// the class library's formatter, so a boxed 2.0 reads "2" and 1e21 "1E+21". Idempotent.
void RegisterNumberFormatting();

// Raises `e` as its managed exception (ThrowManaged in CorlibErrors.h).
[[noreturn]] inline void RaiseManaged(const CorlibError& e) { ThrowManaged(e); }

// Formatting for boxed value types the number formatter does not know (DateTime, TimeSpan, …),
// registered per class by their module; `value` points at the unboxed value.
using BoxedFormatFn = void (*)(const void* value, std::u16string& out, std::u16string_view format);
void RegisterBoxedFormatter(Class* valueClass, BoxedFormatFn fn);

// A managed object's text for `format`: boxed numbers, booleans and chars through the number
// formatter, enumerations by member name, strings as they are, registered boxed types through
// their formatter, objects that also implement IFormattable through it, others through ToString().
// Nothing for null. Raises class-library failures as CorlibError (the caller's boundary decides).
void AppendObject(std::u16string& out, System::Object* obj, std::u16string_view format);

// String.Format(format, args...): ArgumentNullException for a null format, FormatException for
// a malformed one, each as a managed exception.
System::String* StringFormat(System::String* format, std::span<System::Object* const> args);
// The usual form from C++: FormatString(u"{0:#,0}", gold) builds the managed string.
System::String* FormatStringComposite(std::u16string_view format, std::span<const FormatArg> args);
template <class... Args>
System::String* FormatString(std::u16string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatStringComposite(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatStringComposite(format, list);
    }
}

// ToString(format) of a boxed value or any object, as a managed string.
System::String* ObjectToString(System::Object* obj, System::String* format);

// Int32.Parse and friends over managed strings, raising managed exceptions; a null string is
// ArgumentNullException (parameter "String" for integers, "value" for Double and Single, as the
// managed runtime names them). TryParse answers false for null.
int32_t ParseInt32(System::String* s);
int64_t ParseInt64(System::String* s);
double ParseDouble(System::String* s);
float ParseSingle(System::String* s);
bool ParseBoolean(System::String* s);
bool TryParseInt32(System::String* s, int32_t& result);
bool TryParseInt64(System::String* s, int64_t& result);
bool TryParseDouble(System::String* s, double& result);
bool TryParseSingle(System::String* s, float& result);

// The enumeration table of a managed enum class: an entry registered under its full name in
// EnumRegistry when there is one, else one built from the class's constants on first use
// (flags when it carries "System.FlagsAttribute"). A class that is no enumeration raises
// ArgumentException "Type provided must be an Enum." as a managed exception.
const EnumInfo& EnumInfoOf(Class* enumClass);
// Enum.Parse / TryParse returning the boxed enumeration value.
System::Object* EnumParse(Class* enumClass, System::String* value, bool ignoreCase = false);
bool EnumTryParse(Class* enumClass, System::String* value, bool ignoreCase, System::Object*& result);
// The underlying value of a boxed enumeration (or of a boxed integer).
int64_t EnumValueOf(System::Object* boxed);

}  // namespace managed::corlib
