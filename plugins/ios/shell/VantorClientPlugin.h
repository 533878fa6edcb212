#pragma once
// The game's own client plug-in: push registration through the push backend's installation record (with
// six per-category switches as its columns), local notifications identified by small integer keys, the
// installation's identifying fields as JSON, and the Twitter share sheet; and VantorAppController, the
// game's application controller, which hands the system's remote-notification callbacks to the backend.
// Written over the push backend, notification and sharing stand-ins (platform/ios/). Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/MorvaAppController.h"

// Texts are zero-terminated UTF-8, null taken as empty; a returned text is a malloc'd copy the caller frees.
extern "C" {
void* _VantorClientPlugin_Init(const char* gameObjectName);
void _VantorClientPlugin_Destroy(void* handle);
char* _VantorClientPlugin_GetParseInstallationData(void* handle);
void _VantorClientPlugin_UpdateParseColumn(void* handle, const char* columnName, bool enabled);
void _VantorClientPlugin_SetLocalNotificationInterval(void* handle, int key, const char* title, const char* message,
                                                      int interval);
// target: a local date and time "yyyy/MM/dd HH:mm" in the device's time zone; it fires weekly from then.
void _VantorClientPlugin_SetLocalNotificationRepeatable(void* handle, int key, const char* title, const char* message,
                                                        const char* target);
void _VantorClientPlugin_CancelLocalNotification(void* handle, int key);
bool _VantorClientPlugin_ShareViaTwitter(void* handle, const char* text, const char* imageUrl);
// Hands the keys to the push backend (they are never logged), creates the six switches that are missing
// as on, and registers for remote notifications.
void _startRemoteNotificationDeviceToken(const char* applicationKey, const char* clientKey);
}

namespace morva::plugins {

// The user-info key of the game's local notifications; its value is the key's decimal text.
extern const char* const kNotificationIdKey;  // "NOTIFICATION_ID"
// The installation's switch columns, in the managed enumeration's order.
extern const char* const kParseColumns[6];

class VantorClientPlugin {
  public:
    explicit VantorClientPlugin(std::string gameObjectName) : gameObjectName(std::move(gameObjectName)) {}

    std::string getParseInstallationData() const;
    void updateParseColumn(const std::string& column, bool enabled) const;
    void setLocalNotificationInterval(int key, const std::string& title, const std::string& message,
                                      int interval) const;
    void setLocalNotificationRepeatable(int key, const std::string& title, const std::string& message,
                                        const std::string& target) const;
    void cancelLocalNotification(int key) const;
    bool shareViaTwitter(const std::string& text, const std::string& imageUrl) const;

    std::string gameObjectName;  // kept; the plug-in sends no messages
};

// "yyyy/MM/dd HH:mm" read as a wall-clock time in the zone; none for another text or a date that does
// not exist.
bool ParseLocalNotificationTarget(const std::string& target, const std::string& zone, double& utcSeconds);

// The share image is fetched while the caller waits, at most this long (10 s); then the sheet opens
// without it. Tests shorten the wait.
void SetShareImageWaitSeconds(double seconds);

}  // namespace morva::plugins

// The game's application controller: the shell's, with the remote-notification callbacks handed to the
// push backend first.
class VantorAppController : public MorvaAppController {
  public:
    void DidRegisterForRemoteNotificationsWithDeviceToken(ios::Application& application,
                                                          const std::vector<uint8_t>& token) override;
    void DidFailToRegisterForRemoteNotificationsWithError(ios::Application& application,
                                                          const ios::ErrorRecord& error) override;
    void DidReceiveRemoteNotification(ios::Application& application, const ios::PlistValue& payload) override;
    void DidReceiveRemoteNotificationWithFetchCompletion(ios::Application& application, const ios::PlistValue& payload,
                                                         const std::function<void(int32_t)>& completion) override;
};
