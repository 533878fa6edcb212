#pragma once
// What the application delegate receives about local and remote notifications, kept as received:
// local notifications, parsed remote payloads, the last device token and the text of a registration
// error. Also the calendar-identifier tables, the bundle path, the player's empty platform hooks and
// the uncaught-exception logger. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ios/PlistValue.h"

namespace ios {

struct ErrorRecord;

struct RemoteNotificationRecord {
    std::string alertBody;
    bool showView = true;
    int32_t badge = 0;
    std::string sound;
    PlistValue userInfo;  // the payload's keys other than "aps"; null when there are none
};

// Payloads come from the network: "alert" is read only as a text or a dictionary ("body" a text,
// "show-view" a boolean or number), "badge" only as an integer, "sound" only as a text; a value of
// another kind is ignored.
RemoteNotificationRecord ParseRemoteNotification(const PlistValue& payload);

void AddLocalNotification(const PlistValue& notification);
void AddRemoteNotification(const PlistValue& payload);
void SetDeviceToken(const std::vector<uint8_t>& token);
// The error's description, or "unknown error" when it has none.
void SetRemoteNotificationError(const ErrorRecord& error);

const std::vector<PlistValue>& GetLocalNotifications();
const std::vector<RemoteNotificationRecord>& GetRemoteNotifications();
const std::vector<uint8_t>& GetDeviceToken();
const std::string& GetRemoteNotificationError();
void ResetNotificationStore();

// Calendar numbers 0-10 and their identifiers ("NSGregorianCalendar" ...); the last four exist only
// on system version 4.0 or newer. Unknown: "" and -1.
const std::vector<int32_t>& GetCalendarNumbers();
std::string CalendarIdentifierForNumber(int32_t number);
int32_t CalendarNumberForIdentifier(const std::string& identifier);

// The main bundle's path, read once.
const std::string& GetApplicationBundlePath();

// Nothing to do on this platform.
void PlatformLevelLoadHook(int argument);
void PlatformResumeHook(int argument);

// Logs "Uncaught exception: <name>: <reason>\n<call stack>" for an exception nothing caught, then
// calls the handler that was installed before.
void InstallUncaughtExceptionLogger();
// The line the logger writes for an exception's name, reason and call stack.
std::string FormatUncaughtException(const std::string& name, const std::string& reason, const std::string& stack);

}  // namespace ios
