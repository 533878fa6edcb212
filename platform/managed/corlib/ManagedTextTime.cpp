#include "platform/managed/corlib/ManagedTextTime.h"

#include <climits>
#include <mutex>
#include <new>
#include <string>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/CharInfo.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/Guid.h"
#include "platform/managed/corlib/Regex.h"
#include "platform/managed/corlib/Uri.h"

namespace managed::corlib {
namespace {

// Where a failure's own class is not registered, the managed base it derives from.
const char* FallbackName(CorlibErrorKind kind) {
    switch (kind) {
        case CorlibErrorKind::UriFormat:
            return "FormatException";
        case CorlibErrorKind::Arithmetic:
            return "SystemException";
        default:
            return "Exception";
    }
}

bool IsArgumentKind(CorlibErrorKind k) {
    return k == CorlibErrorKind::Argument || k == CorlibErrorKind::ArgumentNull ||
           k == CorlibErrorKind::ArgumentOutOfRange;
}

System::String* Text(std::u16string_view s) {
    // A managed string holds at most 2^31 - 1 units; longer results are out of memory, as managed code sees it.
    if (s.size() > static_cast<size_t>(INT32_MAX)) throw std::bad_alloc();
    return System::String::NewUtf16(s);
}

void RequireArgument(const void* p, const char* name) {
    if (p == nullptr) ThrowManaged(ArgumentNullError("Value cannot be null.", name));
}

managed::Array<uint8_t>* ByteArray(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw std::bad_alloc();
    auto* a = managed::Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), a->begin());
    return a;
}

}  // namespace

namespace {
System::String* GuidBoxToString(const void* value) { return Text(static_cast<const Guid*>(value)->ToString(u"D")); }
System::String* DateTimeBoxToString(const void* value) { return Text(static_cast<const DateTime*>(value)->ToString()); }
}  // namespace

void RegisterTextAndTimeClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        ClassList<System::UriFormatException, System::TimeZoneNotFoundException,
                  System::InvalidTimeZoneException>::Register(GetCorlibImage());
        ValueTypeBuilder<Guid> guid(GetCorlibImage(), "System", "Guid");
        guid.GetClass()->SetBoxToString(&GuidBoxToString);
        // A value of its own, so a managed caller can pass a time (the web view's cookie expiry).
        ValueTypeBuilder<DateTime> dateTime(GetCorlibImage(), "System", "DateTime");
        dateTime.GetClass()->SetBoxToString(&DateTimeBoxToString);
    });
}

System::Exception* ToManagedException(const CorlibError& error) {
    std::string message = error.what();
    if (IsArgumentKind(error.kind()) && !error.paramName().empty()) message += "\nParameter name: " + error.paramName();
    System::Exception* ex = CreateException("System", ManagedExceptionName(error.kind()), message.c_str());
    if (ex == nullptr) ex = CreateException("System", FallbackName(error.kind()), message.c_str());
    if (ex == nullptr) ex = New<System::Exception>(System::String::New(message));
    return ex;
}

void ThrowManaged(const CorlibError& error) { Throw(ToManagedException(error)); }

namespace Managed {

System::String* ToBase64String(managed::Array<uint8_t>* inArray) {
    RequireArgument(inArray, "inArray");
    return Text(Base64::ToBase64String(inArray->begin(), static_cast<size_t>(inArray->Length())));
}

managed::Array<uint8_t>* FromBase64String(System::String* s) {
    RequireArgument(s, "s");
    return ByteArray(CallManaged([&] { return Base64::FromBase64String(s->View()); }));
}

managed::Array<uint8_t>* GetBytes(const Encoding& encoding, System::String* s) {
    RequireArgument(s, "s");
    return ByteArray(encoding.GetBytes(s->View()));
}

System::String* GetString(const Encoding& encoding, managed::Array<uint8_t>* bytes) {
    RequireArgument(bytes, "bytes");
    return Text(encoding.GetString(bytes->begin(), static_cast<size_t>(bytes->Length())));
}

System::String* EscapeDataString(System::String* s) {
    RequireArgument(s, "stringToEscape");
    return Text(CallManaged([&] { return UriEscape::EscapeDataString(s->View()); }));
}

System::String* EscapeUriString(System::String* s) {
    RequireArgument(s, "stringToEscape");
    return Text(CallManaged([&] { return UriEscape::EscapeUriString(s->View()); }));
}

System::String* UnescapeDataString(System::String* s) {
    RequireArgument(s, "stringToUnescape");
    return Text(UriEscape::UnescapeDataString(s->View()));
}

System::String* NewGuidString(System::String* format) {
    return Text(CallManaged([&] { return Guid::NewGuid().ToString(format ? format->View() : u"D"); }));
}

System::String* ToUpperInvariant(System::String* s) {
    RequireArgument(s, "s");
    return Text(CharInfo::ToUpperInvariant(s->View()));
}

System::String* ToLowerInvariant(System::String* s) {
    RequireArgument(s, "s");
    return Text(CharInfo::ToLowerInvariant(s->View()));
}

int32_t CompareOrdinalIgnoreCase(System::String* a, System::String* b) {
    if (a == b) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    return CharInfo::CompareOrdinalIgnoreCase(a->View(), b->View());
}

bool RegexIsMatch(System::String* input, System::String* pattern) {
    RequireArgument(input, "input");
    RequireArgument(pattern, "pattern");
    return CallManaged([&] { return Regex(pattern->View()).IsMatch(input->View()); });
}

System::String* RegexReplace(System::String* input, System::String* pattern, System::String* replacement) {
    RequireArgument(input, "input");
    RequireArgument(pattern, "pattern");
    RequireArgument(replacement, "replacement");
    return Text(CallManaged([&] { return Regex(pattern->View()).Replace(input->View(), replacement->View()); }));
}

System::String* ToString(const DateTime& value, System::String* format) {
    return Text(CallManaged([&] { return value.ToString(format ? format->View() : std::u16string_view()); }));
}

System::String* ToString(const DateTimeOffset& value, System::String* format) {
    return Text(CallManaged([&] { return value.ToString(format ? format->View() : std::u16string_view()); }));
}

System::String* ToString(const TimeSpan& value, System::String* format) {
    return Text(CallManaged([&] { return value.ToString(format ? format->View() : std::u16string_view()); }));
}

DateTime ParseDateTime(System::String* s) {
    RequireArgument(s, "s");
    return CallManaged([&] { return DateTime::Parse(s->View()); });
}

DateTime ParseExactDateTime(System::String* s, System::String* format, uint32_t styles) {
    RequireArgument(s, "s");
    RequireArgument(format, "format");
    return CallManaged([&] { return DateTime::ParseExact(s->View(), format->View(), styles); });
}

DateTimeOffset ParseDateTimeOffset(System::String* input) {
    RequireArgument(input, "input");
    return CallManaged([&] { return DateTimeOffset::Parse(input->View()); });
}

TimeSpan ParseTimeSpan(System::String* s) {
    RequireArgument(s, "s");
    return CallManaged([&] { return TimeSpan::Parse(s->View()); });
}

}  // namespace Managed
}  // namespace managed::corlib
