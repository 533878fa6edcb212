// Text helpers the managed-code test suites share: defined once here, so test files batched into
// one translation unit do not each bring their own copy.
#pragma once

#include <string>

#include "platform/managed/String.h"

namespace managedtest {
// A managed string from UTF-8 text.
inline System::String* S(const char* text) { return System::String::New(text); }
// A managed string's UTF-8 text; "<null>" for null.
inline std::string U(System::String* s) { return s ? s->ToUTF8() : std::string("<null>"); }
}  // namespace managedtest
