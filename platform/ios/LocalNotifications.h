#pragma once
// The notification store's outgoing side: local notifications the application schedules and cancels,
// the application icon's badge number, and the requests to register for remote notifications. Headless
// nothing is shown and nothing fires by itself: scheduled notifications are kept (and logged, one line
// each) for tests and runs to read, and a notification's firing times are computed on request in its
// time zone. Registering for remote notifications answers only when a test scripts the system's answer.
// Local dates and time zones go through ICU. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ios/PlistValue.h"

namespace ios {

struct ErrorRecord;

// Calendar units of repeat intervals (the platform's numbers).
enum : int64_t {
    kCalendarUnitYear = 4,
    kCalendarUnitMonth = 8,
    kCalendarUnitDay = 16,
    kCalendarUnitHour = 32,
    kCalendarUnitMinute = 64,
    kCalendarUnitWeek = 256,
    kCalendarUnitWeekOfYear = 8192,
};

struct LocalNotification {
    double fireDate = 0;         // seconds since 1970, UTC
    std::string timeZone;        // a zone name: the fire date keeps its wall-clock time there; empty: none
    std::string alertBody;       // empty: no alert
    int64_t badgeNumber = 0;     // 0: the badge is left alone
    int64_t repeatInterval = 0;  // a calendar unit above; 0: fires once
    std::string repeatCalendar;  // the calendar's identifier ("NSGregorianCalendar"); empty: the current one
    PlistValue userInfo;         // null: none

    bool operator==(const LocalNotification& other) const;
};

// scheduleLocalNotification: keeps a copy and logs it.
void ScheduleLocalNotification(const LocalNotification& notification);
// scheduledLocalNotifications, in the order scheduled.
std::vector<LocalNotification> ScheduledLocalNotifications();
// cancelLocalNotification: removes the scheduled notifications equal to this one; cancelAll removes every one.
void CancelLocalNotification(const LocalNotification& notification);
void CancelAllLocalNotifications();
// applicationIconBadgeNumber: the number last set (0 at start). A number below 1 shows no badge.
int64_t ApplicationIconBadgeNumber();
void SetApplicationIconBadgeNumber(int64_t number);
bool IsApplicationBadgeShown();

// The first `count` times (UTC seconds) the notification fires at or after `after`: the fire date, then
// every repeat interval counted in the notification's zone (UTC without one), so a weekly notification
// keeps its weekday and wall-clock time across daylight-saving changes.
std::vector<double> NextFireDates(const LocalNotification& notification, double after, size_t count);

// A wall-clock time in a zone (ICU's database; an unknown name counts as UTC) as UTC seconds, and back as
// "yyyy-MM-dd HH:mm" in that zone. A time that does not exist there (a daylight-saving gap) moves forward.
double UtcSecondsFromLocalTime(int year, int month, int day, int hour, int minute, int second, const std::string& zone);
std::string FormatLocalTime(double utcSeconds, const std::string& zone);
// The weekday (1 Sunday .. 7 Saturday) of a UTC moment in a zone.
int32_t LocalWeekday(double utcSeconds, const std::string& zone);

// Remote-notification registration requests: registerUserNotificationSettings (the alert, badge and sound
// types, system 8.0 and later), registerForRemoteNotifications (8.0 and later) and
// registerForRemoteNotificationTypes (before 8.0).
void RegisterUserNotificationSettings(int32_t types);
void RegisterForRemoteNotifications();
void RegisterForRemoteNotificationTypes(int32_t types);
struct RemoteNotificationRequests {
    int32_t settingsTypes = -1;  // -1: never registered
    int32_t remoteTypes = -1;    // the types of the pre-8.0 request; -1: none
    int registrations = 0;       // requests of either form
};
RemoteNotificationRequests GetRemoteNotificationRequests();
// The system's answer to a registration request, delivered to the application delegate on the next turn
// of the main run loop: a device token, or a failure. Without one (the default) nothing answers, as on a
// device without the push service.
void SetRemoteNotificationTokenAnswer(const std::vector<uint8_t>& token);
void SetRemoteNotificationFailureAnswer(const ErrorRecord& error);

void ResetLocalNotificationsForTests();

}  // namespace ios
