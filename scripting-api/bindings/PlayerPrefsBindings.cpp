// PlayerPrefs: keys and string values cross as UTF-8 (null becomes the empty string) into the
// shell layer's preferences store.
#include "platform/ios/PlayerPrefs.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/ICallString.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"

namespace MorvaEngine {
namespace {
// The other bindings pass their managed strings through here, keys and values alike, so a null key
// and an empty key address the same entry.
std::string PrefsUtf8(System::String* s) { return ICallString::ToUTF8(s); }

// The store's own result goes back to the caller unchanged, here and in the two setters below.
int32_t PlayerPrefs_TrySetInt(System::String* key, int32_t value) { return PlayerPrefs::SetInt(PrefsUtf8(key), value); }
int32_t PlayerPrefs_TrySetFloat(System::String* key, float value) {
    return PlayerPrefs::SetFloat(PrefsUtf8(key), value);
}
int32_t PlayerPrefs_TrySetSetString(System::String* key, System::String* value) {
    return PlayerPrefs::SetString(PrefsUtf8(key), PrefsUtf8(value));
}
int32_t PlayerPrefs_GetInt(System::String* key, int32_t defaultValue) {
    // The default goes down with the key, so the store and not this binding decides when it
    // applies.
    return PlayerPrefs::GetInt(PrefsUtf8(key), defaultValue);
}
float PlayerPrefs_GetFloat(System::String* key, float defaultValue) {
    return PlayerPrefs::GetFloat(PrefsUtf8(key), defaultValue);
}
System::String* PlayerPrefs_GetString(System::String* key, System::String* defaultValue) {
    // The default is converted before the lookup, even if the key exists, and a null default
    // reaches the store as an empty string. The string_view owns no characters, and temporaries
    // made in this expression end with the statement.
    return System::String::New(std::string_view(PlayerPrefs::GetString(PrefsUtf8(key), PrefsUtf8(defaultValue))));
}
// The result crosses as an int32_t that is exactly 0 or 1.
int32_t PlayerPrefs_HasKey(System::String* key) { return PlayerPrefs::HasKey(PrefsUtf8(key)) ? 1 : 0; }
void PlayerPrefs_DeleteKey(System::String* key) { PlayerPrefs::DeleteKey(PrefsUtf8(key)); }
void PlayerPrefs_DeleteAll() { PlayerPrefs::DeleteAll(); }
void PlayerPrefs_Save() { PlayerPrefs::Sync(); }
}  // namespace

void RegisterPlayerPrefsBindings() {
    // Each id is paired with the function of the same name; a binding left out of this list isn't
    // registered here.
    RegisterICall<ICall::PlayerPrefs_TrySetInt>(&PlayerPrefs_TrySetInt);
    RegisterICall<ICall::PlayerPrefs_TrySetFloat>(&PlayerPrefs_TrySetFloat);
    RegisterICall<ICall::PlayerPrefs_TrySetSetString>(&PlayerPrefs_TrySetSetString);
    RegisterICall<ICall::PlayerPrefs_GetInt>(&PlayerPrefs_GetInt);
    RegisterICall<ICall::PlayerPrefs_GetFloat>(&PlayerPrefs_GetFloat);
    RegisterICall<ICall::PlayerPrefs_GetString>(&PlayerPrefs_GetString);
    RegisterICall<ICall::PlayerPrefs_HasKey>(&PlayerPrefs_HasKey);
    RegisterICall<ICall::PlayerPrefs_DeleteKey>(&PlayerPrefs_DeleteKey);
    RegisterICall<ICall::PlayerPrefs_DeleteAll>(&PlayerPrefs_DeleteAll);
    RegisterICall<ICall::PlayerPrefs_Save>(&PlayerPrefs_Save);
}

}  // namespace MorvaEngine
