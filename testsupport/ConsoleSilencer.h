#pragma once
// A console filter that drops every line, for tests whose expected errors would only be noise.

#include <cstdarg>

inline int SwallowConsole(int, const char*, va_list) { return 0; }
