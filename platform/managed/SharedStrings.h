// Shared strings: the one live string of a short text, for the readers whose texts long-lived data keeps
// and repeats (master records' columns, server answers' fields, motion settings' names). A text asked for again
// while its string is still referenced gets that string; the table holds its strings weakly, so a string no one
// else references is collected as any other and its entry goes with it. Strings are immutable: only their
// identity tells a shared string from a new one.
#pragma once

#include <cstddef>
#include <string_view>

namespace System {
class String;
}

namespace managed {
// The longest text that is shared, in bytes of UTF-8; longer texts, ill-formed UTF-8 and the empty text are made as
// String::New makes them.
constexpr size_t kSharedStringMaxBytes = 64;

// The live shared string of the text, or a new string of it that later calls share. Any thread.
System::String* SharedString(std::string_view utf8);

// Diagnostics and tests: the entries whose strings are still live, and the table's slots.
size_t SharedStringsLive();
size_t SharedStringsCapacity();
}  // namespace managed
