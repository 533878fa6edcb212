#pragma once
// Text helpers the master records share.
#include "platform/managed/String.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model::Orvels::texts {

// The pieces of text between every separator (empty pieces kept); an empty list for null.
System::Collections::Generic::List<System::String*>* SplitAt(System::String* text, char16_t separator);
// prefix + text (null as nothing).
System::String* Join(const char* prefix, System::String* text);
// The warning a cache-first lookup passes to the debug facade before it reads the table.
System::String* NotCachedWarning(System::String* key);

}  // namespace Vantor::Model::Orvels::texts
