#pragma once
// Shader property IDs from the names the scripting API passes.

#include <cstdint>

// Null gives -1; otherwise the interned ID of the UTF-8 name (the same name always gives the same ID).
// The managed-string overload joins with the managed bridge, which converts to UTF-8 and calls this.
int32_t ScriptingStringToFastPropertyName(const char* utf8NameOrNull);
