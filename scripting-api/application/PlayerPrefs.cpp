/*
 * Carries script calls on the preferences store and the engine clock through to the engine, and
 * describes both classes to the managed runtime. Each method is a thin wrapper that passes its
 * arguments to one internal call and keeps no state here. The three setters share a check that
 * turns a zero result into a managed exception, while the getters and the clock return what the
 * engine answers. The binding bodies list the members scripts can reach, and the registration
 * function at the end hands the classes to the engine image.
 */
#include "scripting-api/application/PlayerPrefs.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {
namespace {
// Zero means the store refused the value and raises the exception; any other number passes, so 1
// returns quietly.
void CheckStored(int32_t stored) {
    if (stored == 0) managed::ThrowNew<PlayerPrefsException>("Could not store preference value");
}
}  // namespace

// The internal call runs first, as the argument of CheckStored, so the exception reports an
// attempt already made. A caller that wants to go on after a refusal has to catch it.
void PlayerPrefs::SetInt(System::String* key, int32_t value) {
    CheckStored(ICallCell<ICall::PlayerPrefs_TrySetInt>::Invoke(key, value));
}
void PlayerPrefs::SetFloat(System::String* key, float value) {
    CheckStored(ICallCell<ICall::PlayerPrefs_TrySetFloat>::Invoke(key, value));
}
void PlayerPrefs::SetString(System::String* key, System::String* value) {
    CheckStored(ICallCell<ICall::PlayerPrefs_TrySetSetString>::Invoke(key, value));
}
// The default travels with the key into the internal call, so no HasKey test is made here.
// GetInt(key) passes 0, and a caller then can't tell a stored 0 from the default; HasKey can.
int32_t PlayerPrefs::GetInt(System::String* key, int32_t defaultValue) {
    return ICallCell<ICall::PlayerPrefs_GetInt>::Invoke(key, defaultValue);
}
float PlayerPrefs::GetFloat(System::String* key, float defaultValue) {
    return ICallCell<ICall::PlayerPrefs_GetFloat>::Invoke(key, defaultValue);
}
System::String* PlayerPrefs::GetString(System::String* key, System::String* defaultValue) {
    return ICallCell<ICall::PlayerPrefs_GetString>::Invoke(key, defaultValue);
}
System::String* PlayerPrefs::GetString(System::String* key) { return GetString(key, MORVA_LITERAL("")); }
// The internal call answers with an integer, so it is compared with 0 to give a bool.
bool PlayerPrefs::HasKey(System::String* key) { return ICallCell<ICall::PlayerPrefs_HasKey>::Invoke(key) != 0; }
void PlayerPrefs::DeleteKey(System::String* key) { ICallCell<ICall::PlayerPrefs_DeleteKey>::Invoke(key); }
void PlayerPrefs::DeleteAll() { ICallCell<ICall::PlayerPrefs_DeleteAll>::Invoke(); }
// Returns nothing and checks nothing: unlike the setters, it never goes through CheckStored.
void PlayerPrefs::Save() { ICallCell<ICall::PlayerPrefs_Save>::Invoke(); }

float Time::get_time() { return ICallCell<ICall::Time_get_time>::Invoke(); }
float Time::get_timeSinceLevelLoad() { return ICallCell<ICall::Time_get_timeSinceLevelLoad>::Invoke(); }
float Time::get_deltaTime() { return ICallCell<ICall::Time_get_deltaTime>::Invoke(); }
float Time::get_unscaledTime() { return ICallCell<ICall::Time_get_unscaledTime>::Invoke(); }
float Time::get_unscaledDeltaTime() { return ICallCell<ICall::Time_get_unscaledDeltaTime>::Invoke(); }
float Time::get_smoothDeltaTime() { return ICallCell<ICall::Time_get_smoothDeltaTime>::Invoke(); }
float Time::get_timeScale() { return ICallCell<ICall::Time_get_timeScale>::Invoke(); }
// The value is passed on unchanged, with no range test in this wrapper. A refused value gives the
// caller no result to look at; reading get_timeScale shows what is in force.
void Time::set_timeScale(float value) { ICallCell<ICall::Time_set_timeScale>::Invoke(value); }
int32_t Time::get_frameCount() { return ICallCell<ICall::Time_get_frameCount>::Invoke(); }
float Time::get_realtimeSinceStartup() { return ICallCell<ICall::Time_get_realtimeSinceStartup>::Invoke(); }

MORVA_BIND(PlayerPrefsException) {}

MORVA_BIND(PlayerPrefs) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(SetInt, kStatic);
    MORVA_METHOD(SetFloat, kStatic);
    MORVA_METHOD(SetString, kStatic);
    // GetInt, GetFloat and GetString have two forms each, so the signature is spelled out to pick
    // one; the name alone would be ambiguous.
    MORVA_OVERLOAD(GetInt, (int32_t(System::String*, int32_t)), kStatic);
    MORVA_OVERLOAD(GetInt, (int32_t(System::String*)), kStatic);
    MORVA_OVERLOAD(GetFloat, (float(System::String*, float)), kStatic);
    MORVA_OVERLOAD(GetFloat, (float(System::String*)), kStatic);
    MORVA_OVERLOAD(GetString, (System::String * (System::String*, System::String*)), kStatic);
    MORVA_OVERLOAD(GetString, (System::String * (System::String*)), kStatic);
    MORVA_METHOD(HasKey, kStatic);
    MORVA_METHOD(DeleteKey, kStatic);
    MORVA_METHOD(DeleteAll, kStatic);
    MORVA_METHOD(Save, kStatic);
}

MORVA_BIND(Time) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Accessors carry SpecialName as well, the metadata flag that sets property accessors apart
    // from ordinary methods.
    constexpr uint32_t kStaticProperty = kStatic | MethodAttr::SpecialName;
    MORVA_METHOD(get_time, kStaticProperty);
    MORVA_METHOD(get_timeSinceLevelLoad, kStaticProperty);
    MORVA_METHOD(get_deltaTime, kStaticProperty);
    MORVA_METHOD(get_unscaledTime, kStaticProperty);
    MORVA_METHOD(get_unscaledDeltaTime, kStaticProperty);
    MORVA_METHOD(get_smoothDeltaTime, kStaticProperty);
    MORVA_METHOD(get_timeScale, kStaticProperty);
    MORVA_METHOD(set_timeScale, kStaticProperty);
    MORVA_METHOD(get_frameCount, kStaticProperty);
    MORVA_METHOD(get_realtimeSinceStartup, kStaticProperty);
}

void RegisterApplicationApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    // A class added here needs both a MORVA_BIND body and an entry in this list.
    managed::ClassList<PlayerPrefsException, PlayerPrefs, Time>::Register(engine);
}

}  // namespace MorvaEngine
