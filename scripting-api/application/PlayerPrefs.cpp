#include "scripting-api/application/PlayerPrefs.h"

#include "Runtime/ScriptingBindings/InternalCallFrame.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace MorvaEngine {
namespace {
void CheckStored(int32_t stored) {
    if (stored == 0) managed::ThrowNew<PlayerPrefsException>("Could not store preference value");
}
}  // namespace

void PlayerPrefs::SetInt(System::String* key, int32_t value) {
    CheckStored(ICallCell<ICall::PlayerPrefs_TrySetInt>::Invoke(key, value));
}
void PlayerPrefs::SetFloat(System::String* key, float value) {
    CheckStored(ICallCell<ICall::PlayerPrefs_TrySetFloat>::Invoke(key, value));
}
void PlayerPrefs::SetString(System::String* key, System::String* value) {
    CheckStored(ICallCell<ICall::PlayerPrefs_TrySetSetString>::Invoke(key, value));
}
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
bool PlayerPrefs::HasKey(System::String* key) { return ICallCell<ICall::PlayerPrefs_HasKey>::Invoke(key) != 0; }
void PlayerPrefs::DeleteKey(System::String* key) { ICallCell<ICall::PlayerPrefs_DeleteKey>::Invoke(key); }
void PlayerPrefs::DeleteAll() { ICallCell<ICall::PlayerPrefs_DeleteAll>::Invoke(); }
void PlayerPrefs::Save() { ICallCell<ICall::PlayerPrefs_Save>::Invoke(); }

float Time::get_time() { return ICallCell<ICall::Time_get_time>::Invoke(); }
float Time::get_timeSinceLevelLoad() { return ICallCell<ICall::Time_get_timeSinceLevelLoad>::Invoke(); }
float Time::get_deltaTime() { return ICallCell<ICall::Time_get_deltaTime>::Invoke(); }
float Time::get_unscaledTime() { return ICallCell<ICall::Time_get_unscaledTime>::Invoke(); }
float Time::get_unscaledDeltaTime() { return ICallCell<ICall::Time_get_unscaledDeltaTime>::Invoke(); }
float Time::get_smoothDeltaTime() { return ICallCell<ICall::Time_get_smoothDeltaTime>::Invoke(); }
float Time::get_timeScale() { return ICallCell<ICall::Time_get_timeScale>::Invoke(); }
void Time::set_timeScale(float value) { ICallCell<ICall::Time_set_timeScale>::Invoke(value); }
int32_t Time::get_frameCount() { return ICallCell<ICall::Time_get_frameCount>::Invoke(); }
float Time::get_realtimeSinceStartup() { return ICallCell<ICall::Time_get_realtimeSinceStartup>::Invoke(); }

void RegisterApplicationApiClasses() {
    using namespace managed;
    Image* engine = GetEngineImage();
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kStaticProperty = kStatic | MethodAttr::SpecialName;
    ClassBuilder<PlayerPrefsException, System::Exception>(engine, "MorvaEngine", "PlayerPrefsException");
    ClassBuilder<PlayerPrefs>(engine, "MorvaEngine", "PlayerPrefs")
        .Method<&PlayerPrefs::SetInt>("SetInt", kStatic)
        .Method<&PlayerPrefs::SetFloat>("SetFloat", kStatic)
        .Method<&PlayerPrefs::SetString>("SetString", kStatic)
        .Method<static_cast<int32_t (*)(System::String*, int32_t)>(&PlayerPrefs::GetInt)>("GetInt", kStatic)
        .Method<static_cast<int32_t (*)(System::String*)>(&PlayerPrefs::GetInt)>("GetInt", kStatic)
        .Method<static_cast<float (*)(System::String*, float)>(&PlayerPrefs::GetFloat)>("GetFloat", kStatic)
        .Method<static_cast<float (*)(System::String*)>(&PlayerPrefs::GetFloat)>("GetFloat", kStatic)
        .Method<static_cast<System::String* (*)(System::String*, System::String*)>(&PlayerPrefs::GetString)>(
            "GetString", kStatic)
        .Method<static_cast<System::String* (*)(System::String*)>(&PlayerPrefs::GetString)>("GetString", kStatic)
        .Method<&PlayerPrefs::HasKey>("HasKey", kStatic)
        .Method<&PlayerPrefs::DeleteKey>("DeleteKey", kStatic)
        .Method<&PlayerPrefs::DeleteAll>("DeleteAll", kStatic)
        .Method<&PlayerPrefs::Save>("Save", kStatic);
    ClassBuilder<Time>(engine, "MorvaEngine", "Time")
        .Method<&Time::get_time>("get_time", kStaticProperty)
        .Method<&Time::get_timeSinceLevelLoad>("get_timeSinceLevelLoad", kStaticProperty)
        .Method<&Time::get_deltaTime>("get_deltaTime", kStaticProperty)
        .Method<&Time::get_unscaledTime>("get_unscaledTime", kStaticProperty)
        .Method<&Time::get_unscaledDeltaTime>("get_unscaledDeltaTime", kStaticProperty)
        .Method<&Time::get_smoothDeltaTime>("get_smoothDeltaTime", kStaticProperty)
        .Method<&Time::get_timeScale>("get_timeScale", kStaticProperty)
        .Method<&Time::set_timeScale>("set_timeScale", kStaticProperty)
        .Method<&Time::get_frameCount>("get_frameCount", kStaticProperty)
        .Method<&Time::get_realtimeSinceStartup>("get_realtimeSinceStartup", kStaticProperty);
}

}  // namespace MorvaEngine
