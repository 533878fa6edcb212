/*
 * Builds text in place in a managed char16_t array that may be longer than the text; length_ marks
 * how much of it counts. Growth goes through Reserve, which may swap chars_ for a bigger array, so
 * a pointer into the buffer has to be fetched after that call. Appends end in the UTF-16 view
 * overload, apart from the repeated-character one, which fills the buffer itself. Editing methods
 * such as Append and Insert return this for chaining. Cutting or clearing moves length_ and keeps
 * the array for reuse.
 */
#include "platform/managed/corlib/StringBuilder.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"

namespace System::Text {
namespace {
[[noreturn]] void ThrowRange(const char* parameter, const char* message) {
    managed::ThrowNew<ArgumentOutOfRangeException>("%s\nParameter name: %s", message, parameter);
}
const char* const kIndexRange =
    "Index was out of range. Must be non-negative and less than the size of the collection.";
}  // namespace

// A capacity of 0 leaves chars_ null; Reserve allocates once text arrives.
StringBuilder::StringBuilder(int32_t capacity) {
    if (capacity < 0) ThrowRange("capacity", "Capacity must be positive.");
    if (capacity > 0) chars_ = managed::Array<char16_t>::New(capacity);
}

// Makes room but leaves length_ alone: the caller writes at the returned end, then raises length_
// itself. A capacity below 8 goes to 16, a larger one doubles, and the exact need wins when it is
// bigger: with 16 units full, 1 more gives 32, while 40 more gives 56. The result is null when
// there is no array and no room was asked for.
char16_t* StringBuilder::Reserve(int32_t extra) {
    // Comparing with INT32_MAX - length_ avoids the overflow that length_ + extra could hit.
    if (extra < 0 || extra > INT32_MAX - length_) managed::ThrowNew<OutOfMemoryException>("string too long");
    int32_t need = length_ + extra;
    if (need > get_Capacity()) {
        int32_t capacity =
            std::max(need, get_Capacity() < 8 ? 16 : (get_Capacity() > INT32_MAX / 2 ? INT32_MAX : get_Capacity() * 2));
        auto* grown = managed::Array<char16_t>::New(capacity);
        if (length_ > 0) std::memcpy(grown->Get(), chars_->Get(), sizeof(char16_t) * static_cast<size_t>(length_));
        chars_ = grown;
    }
    return chars_ ? chars_->Get() + length_ : nullptr;
}

// Units cut off earlier stay in the array past length_, so lengthening has to overwrite them or
// old text would reappear.
void StringBuilder::set_Length(int32_t length) {
    if (length < 0) ThrowRange("value", "Length cannot be less than zero.");
    if (length > length_) {
        char16_t* end = Reserve(length - length_);
        std::fill(end, end + (length - length_), u'\0');
    }
    length_ = length;
}

char16_t StringBuilder::get_Chars(int32_t index) const {
    // The unsigned cast turns a negative index into a huge value, so one comparison covers both
    // ends. It also refuses any index while chars_ is null, because length_ is then 0.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(length_)) ThrowRange("index", kIndexRange);
    return chars_->Get()[index];
}

void StringBuilder::set_Chars(int32_t index, char16_t c) {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(length_)) ThrowRange("index", kIndexRange);
    chars_->Get()[index] = c;
}

StringBuilder* StringBuilder::Append(std::u16string_view value) {
    // An empty request can make Reserve return null, so this return keeps that pointer away from
    // memcpy.
    if (value.empty()) return this;
    char16_t* end = Reserve(static_cast<int32_t>(value.size()));
    std::memcpy(end, value.data(), sizeof(char16_t) * value.size());
    length_ += static_cast<int32_t>(value.size());
    return this;
}

StringBuilder* StringBuilder::Append(String* value) { return value ? Append(value->View()) : this; }
StringBuilder* StringBuilder::Append(char16_t c) { return Append(std::u16string_view(&c, 1)); }

StringBuilder* StringBuilder::Append(char16_t c, int32_t repeatCount) {
    if (repeatCount < 0) ThrowRange("repeatCount", "Count cannot be less than zero.");
    char16_t* end = Reserve(repeatCount);
    std::fill(end, end + repeatCount, c);
    length_ += repeatCount;
    return this;
}

// The explicit view matters: a bare literal is a pointer, which converts to bool more readily than
// to a view, and this overload would call itself without end.
StringBuilder* StringBuilder::Append(bool value) { return Append(std::u16string_view(value ? u"True" : u"False")); }
// Numbers are boxed so that their text comes from ObjectToString, by way of the Object overload.
StringBuilder* StringBuilder::Append(int32_t value) { return Append(managed::Box(value)); }
StringBuilder* StringBuilder::Append(int64_t value) { return Append(managed::Box(value)); }
StringBuilder* StringBuilder::Append(float value) { return Append(managed::Box(value)); }
StringBuilder* StringBuilder::Append(double value) { return Append(managed::Box(value)); }
StringBuilder* StringBuilder::Append(Object* value) {
    return value ? Append(managed::corlib::ObjectToString(value, nullptr)) : this;
}

StringBuilder* StringBuilder::AppendLine() { return Append(u'\n'); }
// A null value still adds the newline.
StringBuilder* StringBuilder::AppendLine(String* value) { return Append(value)->Append(u'\n'); }

StringBuilder* StringBuilder::AppendFormat(String* format, std::initializer_list<Object*> args) {
    if (format == nullptr) managed::ThrowArgumentNull("format");
    // Formatting finishes before the buffer is touched, so a format error leaves the builder as it
    // was.
    return Append(managed::corlib::StringFormat(format, std::span<Object* const>(args.begin(), args.size())));
}

StringBuilder* StringBuilder::Insert(int32_t index, String* value) {
    if (index < 0 || index > length_) ThrowRange("index", kIndexRange);
    if (value == nullptr || value->Length() == 0) return this;
    int32_t n = value->Length();
    Reserve(n);
    char16_t* d = chars_->Get();
    // The two ranges can overlap, hence memmove. Inserting "cd" at 2 into "abef" first shifts "ef"
    // to 4, then fills units 2 and 3.
    std::memmove(d + index + n, d + index, sizeof(char16_t) * static_cast<size_t>(length_ - index));
    std::memcpy(d + index, value->Chars(), sizeof(char16_t) * static_cast<size_t>(n));
    length_ += n;
    return this;
}

StringBuilder* StringBuilder::Remove(int32_t startIndex, int32_t length) {
    if (length < 0) ThrowRange("length", "Length cannot be less than zero.");
    if (startIndex < 0) ThrowRange("startIndex", "StartIndex cannot be less than zero.");
    // Both values are non-negative by now, so the subtraction can't overflow. A start past the end
    // makes the right side negative and is refused even for length 0.
    if (length > length_ - startIndex) ThrowRange("index", kIndexRange);
    // A builder without an array can get this far, so the return has to precede the use of chars_.
    if (length == 0) return this;
    char16_t* d = chars_->Get();
    std::memmove(d + startIndex, d + startIndex + length,
                 sizeof(char16_t) * static_cast<size_t>(length_ - startIndex - length));
    length_ -= length;
    return this;
}

StringBuilder* StringBuilder::Replace(String* oldValue, String* newValue) {
    if (oldValue == nullptr) managed::ThrowArgumentNull("oldValue");
    if (oldValue->Length() == 0) {
        managed::ThrowNew<ArgumentException>("The old value cannot be zero length.\nParameter name: oldValue");
    }
    std::u16string text(View());
    String* replaced = managed::StringOps::Replace(String::NewUtf16(text), oldValue, newValue);
    // The result is a string of its own, so the buffer can be rewritten from the start. A null
    // newValue has deleted the matches.
    length_ = 0;
    return Append(replaced);
}

StringBuilder* StringBuilder::Replace(char16_t oldChar, char16_t newChar) {
    for (int32_t i = 0; i < length_; ++i) {
        if (chars_->Get()[i] == oldChar) chars_->Get()[i] = newChar;
    }
    return this;
}

StringBuilder* StringBuilder::Clear() {
    length_ = 0;
    return this;
}

String* StringBuilder::ToString() { return String::NewUtf16(View()); }

String* StringBuilder::ToString(int32_t startIndex, int32_t length) {
    if (startIndex < 0) ThrowRange("startIndex", "StartIndex cannot be less than zero.");
    if (length < 0) ThrowRange("length", "Length cannot be less than zero.");
    // With 5 units held, start 3 and length 2 pass, while start 3 and length 3 fail because 3 > 2.
    if (startIndex > length_ - length)
        ThrowRange("startIndex", "startIndex and length must refer to a location within the string.");
    return String::NewUtf16(View().substr(static_cast<size_t>(startIndex), static_cast<size_t>(length)));
}
}  // namespace System::Text

namespace System::Text {
// Overloaded names are bound by full signature to pick one of several; ToString is marked virtual
// because it overrides the base method.
MORVA_BIND(StringBuilder) {
    b.ClassFlags(managed::kSealedClass);
    MORVA_PROPERTY(Length);
    MORVA_OVERLOAD(Append, (StringBuilder * (String*)));
    MORVA_OVERLOAD(AppendLine, (StringBuilder * (String*)));
    MORVA_OVERLOAD(Clear, (StringBuilder * ()));
    MORVA_OVERLOAD(ToString, (String * ()), managed::kVirtualMethod);
}
}  // namespace System::Text

namespace managed::corlib {
void RegisterStringBuilder() { ClassList<System::Text::StringBuilder>::Register(GetCorlibImage()); }
}  // namespace managed::corlib
