#pragma once
// Managed strings as internal-call bodies receive them. A null string converts to the empty
// string; a body that must tell null from empty asks IsNull first.

#include <string>

#include "platform/managed/String.h"

namespace ICallString {
inline bool IsNull(const System::String* s) { return s == nullptr; }
inline std::string ToUTF8(const System::String* s) { return managed::ToUTF8(s); }
// The same conversion under its second name.
inline std::string AsStdString(const System::String* s) { return managed::ToUTF8(s); }
}  // namespace ICallString
