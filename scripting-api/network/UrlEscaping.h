#pragma once
// The engine's URL escaping of web requests' query and form texts: UTF-8 bytes, a space as "+",
// unreserved printable ASCII as itself, every other byte as "%" and two lower-case hex digits.

#include <string>
#include <string_view>

namespace System {
class String;
}

namespace MorvaEngine {

// Absent for absent, the empty text for the empty text.
System::String* EscapeURL(System::String* text);
// The same over UTF-16 text, appended to `out` (ASCII only).
void AppendEscapedURL(std::u16string& out, std::u16string_view text);

}  // namespace MorvaEngine
