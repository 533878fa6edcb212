#pragma once
// MorvaEngine.PlayerPrefs: small persistent settings in the platform's preferences store, and
// MorvaEngine.Time: the engine clock as scripts read it.

#include <cstdint>

#include "platform/managed/Exception.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace MorvaEngine {

class PlayerPrefsException : public System::Exception {
    MORVA_CLASS("MorvaEngine", PlayerPrefsException, System::Exception)
  public:
    using System::Exception::Exception;
};

class PlayerPrefs : public System::Object {
    MORVA_CLASS("MorvaEngine", PlayerPrefs, System::Object)
  public:
    // A refused store raises PlayerPrefsException "Could not store preference value".
    static void SetInt(System::String* key, int32_t value);
    static void SetFloat(System::String* key, float value);
    static void SetString(System::String* key, System::String* value);
    static int32_t GetInt(System::String* key, int32_t defaultValue);
    static int32_t GetInt(System::String* key) { return GetInt(key, 0); }
    static float GetFloat(System::String* key, float defaultValue);
    static float GetFloat(System::String* key) { return GetFloat(key, 0.0f); }
    static System::String* GetString(System::String* key, System::String* defaultValue);
    static System::String* GetString(System::String* key);  // default ""
    static bool HasKey(System::String* key);
    static void DeleteKey(System::String* key);
    static void DeleteAll();
    static void Save();
};

class Time : public System::Object {
    MORVA_CLASS("MorvaEngine", Time, System::Object)
  public:
    static float get_time();
    static float get_timeSinceLevelLoad();
    static float get_deltaTime();
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    static float get_smoothDeltaTime();
    static float get_timeScale();
    // 0 to 100; other values (NaN too) are refused with a logged error.
    static void set_timeScale(float value);
    static int32_t get_frameCount();
    static float get_realtimeSinceStartup();
};

// Registers the application area's managed classes in "MorvaEngine.dll".
void RegisterApplicationApiClasses();

}  // namespace MorvaEngine
