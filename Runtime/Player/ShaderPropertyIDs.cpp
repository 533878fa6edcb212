/*
 * Interns a property name through a temporary FastPropertyName and hands back its index.
 */
#include "Runtime/Player/ShaderPropertyIDs.h"

#include "Runtime/GfxDevice/FastPropertyName.h"

int32_t ScriptingStringToFastPropertyName(const char* utf8NameOrNull) {
    if (utf8NameOrNull == nullptr) return -1;
    FastPropertyName name;
    name.Init(utf8NameOrNull);
    return name.index;
}
