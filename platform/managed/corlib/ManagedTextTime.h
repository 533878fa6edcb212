#pragma once
// The class library's time, text and parsing helpers on the runtime's managed types: managed
// strings and byte arrays in and out, and class-library failures raised as the managed
// exceptions they stand for.
#include <cstdint>

#include "platform/managed/Exception.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/DateTime.h"

namespace managed {
template <class T>
class Array;
}  // namespace managed

namespace System {
MORVA_DECLARE_EXCEPTION("System", UriFormatException, FormatException)
MORVA_DECLARE_EXCEPTION("System", TimeZoneNotFoundException, Exception)
MORVA_DECLARE_EXCEPTION("System", InvalidTimeZoneException, Exception)
}  // namespace System

namespace managed::corlib {

class Encoding;

// Registers UriFormatException, TimeZoneNotFoundException, InvalidTimeZoneException and the value
// type System.Guid (corlib::Guid, boxed text in the "D" form) in the core library (once; later calls
// do nothing).
void RegisterTextAndTimeClasses();

// The managed exception for a failure: the class ManagedExceptionName gives when registered,
// else its nearest registered base. Argument failures carry "\nParameter name: name" in the message.
System::Exception* ToManagedException(const CorlibError& error);

// Managed-type forms of the helpers. An absent (null) argument raises ArgumentNullException
// with the parameter name the managed method uses.
namespace Managed {
System::String* ToBase64String(managed::Array<uint8_t>* inArray);
managed::Array<uint8_t>* FromBase64String(System::String* s);
managed::Array<uint8_t>* GetBytes(const Encoding& encoding, System::String* s);
System::String* GetString(const Encoding& encoding, managed::Array<uint8_t>* bytes);
System::String* EscapeDataString(System::String* stringToEscape);
System::String* EscapeUriString(System::String* stringToEscape);
System::String* UnescapeDataString(System::String* stringToUnescape);
System::String* NewGuidString(System::String* format);  // null format is "D"
System::String* ToUpperInvariant(System::String* s);
System::String* ToLowerInvariant(System::String* s);
// Null sorts before every string, as the managed String.Compare does.
int32_t CompareOrdinalIgnoreCase(System::String* a, System::String* b);
bool RegexIsMatch(System::String* input, System::String* pattern);
System::String* RegexReplace(System::String* input, System::String* pattern, System::String* replacement);
System::String* ToString(const DateTime& value, System::String* format);
System::String* ToString(const DateTimeOffset& value, System::String* format);
System::String* ToString(const TimeSpan& value, System::String* format);
DateTime ParseDateTime(System::String* s);
DateTime ParseExactDateTime(System::String* s, System::String* format, uint32_t styles);
DateTimeOffset ParseDateTimeOffset(System::String* input);
TimeSpan ParseTimeSpan(System::String* s);
}  // namespace Managed

}  // namespace managed::corlib
