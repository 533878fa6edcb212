#pragma once
// Lookups in the table of interned strings (String::Intern, MORVA_LITERAL) that add nothing.
#include <string_view>

namespace System {
class String;
}

namespace managed {
// The interned string of that text, or null when there is none (String.IsInterned).
System::String* FindInterned(std::string_view utf8);
}  // namespace managed
