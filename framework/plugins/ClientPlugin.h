#pragma once
// The game client plug-in's managed bridge: the behaviour on the game's root object that registers for
// push notifications with the six per-category switches, schedules and cancels local notifications by
// key, reads the push installation's identifying fields and opens the Twitter share sheet, all through the
// native plug-in's entry points. Every call is skipped while the native object does not exist.

#include <cstddef>
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace managed {
class Image;
}

namespace Vantor::Common::Plugin {

// The switches; a member's name is its column in the installation record.
enum class ParseColumn : int32_t {
    isPushNotificationEnabled = 0,
    isPushApRefreshEnabled = 1,
    isPushNewsEnabled = 2,
    isPushEventStartEnabled = 3,
    isPushEventEndEnabled = 4,
    isPushMaintenanceEnabled = 5,
};
MORVA_ENUM("Vantor.Common.Plugin", ParseColumn, isPushNotificationEnabled, isPushApRefreshEnabled, isPushNewsEnabled,
           isPushEventStartEnabled, isPushEventEndEnabled, isPushMaintenanceEnabled)

class ParseColumnText : public System::Object {
    MORVA_CLASS("Vantor.Common.Plugin", ParseColumnText, System::Object)
  public:
    static System::String* ColumnName(ParseColumn column);
};

class VantorClientObject : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.Plugin", VantorClientObject, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t KeyLocalNotificationApRest = 1;
    static constexpr int32_t KeyLocalNotificationBattleStart = 2;
    static constexpr int32_t KeyLocalNotificationBattleEnd = 3;
    // The deployment settings holding the push backend's application and client keys.
    static constexpr const char* ApplicationKeySetting = "pushApplicationKey";
    static constexpr const char* ClientKeySetting = "pushClientKey";

    void Awake();
    // The keys from the configuration, the native object, the push registration.
    void Initialize();
    // The installation's fields as JSON; "" without the native object.
    System::String* GetParseInstallationData();
    void UpdateParseColumn(ParseColumn column, bool enabled);
    void SetLocalNotificationInterval(int32_t key, System::String* title, System::String* message, int32_t interval);
    // target: "yyyy/MM/dd HH:mm", local time; it fires weekly from then.
    void SetLocalNotificationRepeatable(int32_t key, System::String* title, System::String* message,
                                        System::String* target);
    // For platforms without the plug-in: logs the day and hour only.
    void SetLocalNotificationRepeatable(int32_t key, System::String* title, System::String* message, int32_t day,
                                        int32_t hour);
    void CancelLocalNotification(int32_t key);
    bool ShareViaTwitter(System::String* text, System::String* imageUrl);
    void OnDestroy();

    bool get_IsInitialized() const { return IsInitialized; }
    intptr_t get_NativeHandle() const { return vantorClient; }

  private:
    intptr_t vantorClient = 0;
    System::String* appId = System::String::Empty();
    System::String* clientKey = System::String::Empty();
    bool IsInitialized = false;
};

struct ClientPluginClasses {
    static constexpr size_t kClassCount = 3;
    static void Register(managed::Image* image);
};

}  // namespace Vantor::Common::Plugin
