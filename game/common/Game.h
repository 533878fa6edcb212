#pragma once
// What lives for the whole run outside any screen: the Game object (the maintenance window's and the
// achievement service's holder, the quest-resume clean-up and the weekly team-battle league notifications), the
// platform names, and the component that removes the decrypted master database when the application quits. Main thread
// only.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
}
namespace Pinwale {
class ILogger;
}
namespace Vantor::Common::Plugin {
class VantorClientObject;
}
namespace Vantor::Model {
class MaintenanceInfo;
}

namespace Vantor::Common {
class AchievementService;

class Game : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", Game, MorvaEngine::MonoBehaviour)
  public:
    // Local notification ids of the league notifications.
    static constexpr int32_t LeagueStartNotificationId = 2;
    static constexpr int32_t LeagueEndNotificationId = 3;

    // The instance; made on a new game object "Game" when there is none.
    static Game* get_Instance();
    // The native client plug-in's bridge, added to the Game object on first use.
    static Plugin::VantorClientObject* get_VantorClientObject();
    // The achievement component, added to the Game object on first use.
    static Common::AchievementService* get_AchievementService();
    // The maintenance window the server last announced, made empty on first use.
    static Model::MaintenanceInfo* get_MaintenanceInfo();

    void Awake();

    // Deletes the quest-resume preferences (with `all` also the records snapshot and the playable
    // characters) and saves the store.
    static void RemoveQuestResumeData(bool all);

    // The weekly league notifications, when "option_push_all" and their own switch are on.
    void SetEventStartNotification();
    void SetEventEndNotification();
    // A repeating local notification at `hour`:00 of the next `dayOfWeek` (Sunday 0), a week later
    // when that time has passed today; the texts are the keys' messages. Set through the plug-in's bridge.
    void Notify(int32_t id, int32_t dayOfWeek, int32_t hour, System::String* titleKey, System::String* messageKey);
    // Today's date (device clock and zone, midnight) or the first day after with that weekday.
    static managed::corlib::DateTime GetNotifyDay(int32_t dayOfWeek);
    // The time Notify sets, as the plug-in takes it: "yyyy/MM/dd HH:mm" local time.
    static System::String* NotifyTimeText(int32_t dayOfWeek, int32_t hour);

  private:
    void SetLeagueNotification(int32_t id, const char* ownSwitch, const char* titleKey, const char* messageKey,
                               bool end);

    Pinwale::ILogger* logger = nullptr;
};

class Platform : public System::Object {
    MORVA_CLASS("Vantor.Common", Platform, System::Object)
  public:
    static constexpr const char* iOS = "ios";
    static constexpr const char* Android = "android";
    static constexpr const char* Other = "other";
    static constexpr const char* Server_iOS = "APPLE";
    static constexpr const char* Server_Android = "GOOGLE";
    static constexpr const char* Server_Other = "OTHER";

    // The platform folder of asset-bundle URLs, and the platform value sent to the server.
    static System::String* get_Current();
    static System::String* get_ServerCurrent();
};

class RemoveDecryptedSqliteManager : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", RemoveDecryptedSqliteManager, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    // Leaves only the encrypted master database on the device.
    void OnApplicationQuit();
};

}  // namespace Vantor::Common
