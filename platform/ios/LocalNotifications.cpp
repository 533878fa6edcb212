/*
 * Keeps the scheduled notifications, the badge number and the registration requests in one
 * process-wide state, and works out firing times with ICU calendars. Scheduling and cancelling
 * change a plain list, while NextFireDates computes from the notification it is given and never
 * looks at that list. A registration request is counted at once; a scripted answer reaches the
 * application a run loop turn later, if no reset came between. The state has no lock, so its
 * callers have to stay on one thread.
 */
#include "platform/ios/LocalNotifications.h"

#include <unicode/ucal.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/ios/Application.h"

namespace ios {

namespace {
// At most one of tokenAnswer and failureAnswer holds a value, because setting either clears the
// other. Both empty means that a request is counted but not answered.
struct LocalNotificationState {
    std::vector<LocalNotification> scheduled;
    int64_t badge = 0;
    RemoteNotificationRequests requests;
    std::optional<std::vector<uint8_t>> tokenAnswer;
    std::optional<ErrorRecord> failureAnswer;
    uint64_t generation = 0;  // answers queued before a reset are dropped
};
// Allocated on first use and never freed, so the state remains usable while static objects are
// destroyed at exit.
LocalNotificationState& Notifications() {
    static LocalNotificationState* s_State = new LocalNotificationState();
    return *s_State;
}

struct CalendarCloser {
    void operator()(UCalendar* calendar) const { ucal_close(calendar); }
};
using CalendarHandle = std::unique_ptr<UCalendar, CalendarCloser>;

// A Gregorian calendar in the zone; ICU answers an unknown name with its unknown zone, which is UTC.
CalendarHandle OpenCalendar(const std::string& zone) {
    // An empty zone is replaced here because ICU would otherwise be given a name without
    // characters.
    const std::string name = zone.empty() ? std::string("UTC") : zone;
    std::u16string id;
    // Each byte becomes one UTF-16 unit, which is exact for ASCII names such as "Europe/Paris".
    // The cast to unsigned char keeps bytes above 127 from being sign-extended.
    for (char c : name) id += char16_t(static_cast<unsigned char>(c));
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* calendar = ucal_open(reinterpret_cast<const UChar*>(id.c_str()), int32_t(id.size()), "en_US_POSIX",
                                    UCAL_GREGORIAN, &status);
    // A second attempt in UTC covers a failed open. It can fail too, so the handle may be null and
    // callers test it before use.
    if (U_FAILURE(status) || calendar == nullptr) {
        status = U_ZERO_ERROR;
        calendar = ucal_open(u"UTC", 3, "en_US_POSIX", UCAL_GREGORIAN, &status);
    }
    return CalendarHandle(calendar);
}

// The default stands for both week units. NextFireDates calls this after IsRepeatUnit has accepted
// the unit, so no unknown number arrives here as a week.
UCalendarDateFields FieldOfUnit(int64_t unit) {
    switch (unit) {
        case kCalendarUnitYear:
            return UCAL_YEAR;
        case kCalendarUnitMonth:
            return UCAL_MONTH;
        case kCalendarUnitDay:
            return UCAL_DATE;
        case kCalendarUnitHour:
            return UCAL_HOUR_OF_DAY;
        case kCalendarUnitMinute:
            return UCAL_MINUTE;
        default:
            return UCAL_WEEK_OF_YEAR;
    }
}

// Zero and numbers outside this list count as "fires once", both for the firing times and for the
// log line.
bool IsRepeatUnit(int64_t unit) {
    switch (unit) {
        case kCalendarUnitYear:
        case kCalendarUnitMonth:
        case kCalendarUnitDay:
        case kCalendarUnitHour:
        case kCalendarUnitMinute:
        case kCalendarUnitWeek:
        case kCalendarUnitWeekOfYear:
            return true;
        default:
            return false;
    }
}

const char* RepeatName(int64_t unit) {
    switch (unit) {
        case kCalendarUnitYear:
            return "yearly";
        case kCalendarUnitMonth:
            return "monthly";
        case kCalendarUnitDay:
            return "daily";
        case kCalendarUnitHour:
            return "hourly";
        case kCalendarUnitMinute:
            return "every minute";
        case kCalendarUnitWeek:
        case kCalendarUnitWeekOfYear:
            return "weekly";
        default:
            return "once";
    }
}

// Builds one line such as "Local notification scheduled: fires <local time> (UTC), daily, badge
// 2". The badge is left out at 0, and the id unless the user info holds it as a string.
std::string NotificationLogLine(const char* verb, const LocalNotification& n) {
    std::string line = std::string("Local notification ") + verb + ": fires " + FormatLocalTime(n.fireDate, n.timeZone);
    line += " (" + (n.timeZone.empty() ? std::string("UTC") : n.timeZone) + "), ";
    line += IsRepeatUnit(n.repeatInterval) ? RepeatName(n.repeatInterval) : "once";
    if (n.badgeNumber != 0) line += ", badge " + std::to_string(n.badgeNumber);
    const PlistValue& id = n.userInfo.Get("NOTIFICATION_ID");
    if (id.IsString()) line += ", id " + id.AsString();
    return line;
}
}  // namespace

// Compares each field, the fire date as an exact double. A notification built anew to cancel an
// earlier one must therefore repeat all its values, including the user info.
bool LocalNotification::operator==(const LocalNotification& other) const {
    return fireDate == other.fireDate && timeZone == other.timeZone && alertBody == other.alertBody &&
           badgeNumber == other.badgeNumber && repeatInterval == other.repeatInterval &&
           repeatCalendar == other.repeatCalendar && userInfo == other.userInfo;
}

// Equal notifications are not merged: scheduling the same one twice keeps two entries, and one
// cancel removes both.
void ScheduleLocalNotification(const LocalNotification& notification) {
    Notifications().scheduled.push_back(notification);
    NSLogText(NotificationLogLine("scheduled", notification).c_str());
}

std::vector<LocalNotification> ScheduledLocalNotifications() { return Notifications().scheduled; }

void CancelLocalNotification(const LocalNotification& notification) {
    std::vector<LocalNotification>& scheduled = Notifications().scheduled;
    // The index moves on only past a kept entry. After an erase the next entry has slid into
    // position i, and stepping would skip it, which matters when equal ones are adjacent.
    for (size_t i = 0; i < scheduled.size();) {
        if (scheduled[i] == notification) {
            NSLogText(NotificationLogLine("cancelled", scheduled[i]).c_str());
            scheduled.erase(scheduled.begin() + long(i));
        } else {
            ++i;
        }
    }
}

// Writes no log line for the entries it drops, unlike CancelLocalNotification.
void CancelAllLocalNotifications() { Notifications().scheduled.clear(); }

int64_t ApplicationIconBadgeNumber() { return Notifications().badge; }
void SetApplicationIconBadgeNumber(int64_t number) { Notifications().badge = number; }
bool IsApplicationBadgeShown() { return Notifications().badge > 0; }

// The result is in ascending order and may hold fewer than `count` times: a notification that
// fires once gives at most one, and an ICU error ends the list with what was found so far.
std::vector<double> NextFireDates(const LocalNotification& notification, double after, size_t count) {
    std::vector<double> dates;
    if (count == 0) return dates;
    if (!IsRepeatUnit(notification.repeatInterval)) {
        if (notification.fireDate >= after) dates.push_back(notification.fireDate);
        return dates;
    }
    CalendarHandle calendar = OpenCalendar(notification.timeZone);
    if (!calendar) return dates;
    const UCalendarDateFields field = FieldOfUnit(notification.repeatInterval);
    // Each firing counted from the first, so a day clipped by a short month does not drift the next ones.
    for (int32_t step = 0; dates.size() < count && step < 1000000; ++step) {
        UErrorCode status = U_ZERO_ERROR;
        ucal_setMillis(calendar.get(), notification.fireDate * 1000.0, &status);
        // With a monthly repeat from 31 January, step 1 gives the last day of February and step 2
        // gives 31 March. Adding one month to the February result instead would stay on the 28th
        // or 29th.
        ucal_add(calendar.get(), field, step, &status);
        const double at = ucal_getMillis(calendar.get(), &status) / 1000.0;
        if (U_FAILURE(status)) break;
        // Firings before `after` use up steps without being kept. The step limit bounds this
        // search: at one step a minute, a million steps reach about 694 days past the fire date.
        if (at >= after) dates.push_back(at);
    }
    return dates;
}

// Returns 0 on failure, the same value as the epoch itself.
double UtcSecondsFromLocalTime(int year, int month, int day, int hour, int minute, int second,
                               const std::string& zone) {
    CalendarHandle calendar = OpenCalendar(zone);
    if (!calendar) return 0;
    UErrorCode status = U_ZERO_ERROR;
    // A new calendar holds the current moment. Clearing it removes the milliseconds, which setting
    // the date and time would leave in the result.
    ucal_clear(calendar.get());
    // ICU counts months from 0, so January is passed as 0.
    ucal_setDateTime(calendar.get(), year, month - 1, day, hour, minute, second, &status);
    const double millis = ucal_getMillis(calendar.get(), &status);
    return U_FAILURE(status) ? 0 : millis / 1000.0;
}

std::string FormatLocalTime(double utcSeconds, const std::string& zone) {
    CalendarHandle calendar = OpenCalendar(zone);
    if (!calendar) return std::string();
    UErrorCode status = U_ZERO_ERROR;
    // Rounds down rather than towards zero: -0.5 becomes -1, which reads as 23:59 of the day
    // before the epoch in UTC.
    ucal_setMillis(calendar.get(), std::floor(utcSeconds) * 1000.0, &status);
    // The extended year runs on through zero and below, where the plain year field would need the
    // era as well.
    const int32_t year = ucal_get(calendar.get(), UCAL_EXTENDED_YEAR, &status);
    const int32_t month = ucal_get(calendar.get(), UCAL_MONTH, &status) + 1;
    const int32_t day = ucal_get(calendar.get(), UCAL_DATE, &status);
    const int32_t hour = ucal_get(calendar.get(), UCAL_HOUR_OF_DAY, &status);
    const int32_t minute = ucal_get(calendar.get(), UCAL_MINUTE, &status);
    if (U_FAILURE(status)) return std::string();
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", int(year), int(month), int(day), int(hour),
                  int(minute));
    return text;
}

// ICU numbers weekdays from 1, so the 0 returned on failure cannot be mistaken for a day.
int32_t LocalWeekday(double utcSeconds, const std::string& zone) {
    CalendarHandle calendar = OpenCalendar(zone);
    if (!calendar) return 0;
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(calendar.get(), utcSeconds * 1000.0, &status);
    const int32_t weekday = ucal_get(calendar.get(), UCAL_DAY_OF_WEEK, &status);
    return U_FAILURE(status) ? 0 : weekday;
}

namespace {
// Counts the request even when no answer is scripted. The answer is delivered through the run
// loop, so the caller's request returns before the application hears of it.
void QueueRegistrationAnswer() {
    LocalNotificationState& state = Notifications();
    ++state.requests.registrations;
    if (!state.tokenAnswer && !state.failureAnswer) return;
    const uint64_t generation = state.generation;
    GetMainRunLoop().PerformNextTurn([generation] {
        LocalNotificationState& now = Notifications();
        // A reset since the request has raised the generation, so this answer belongs to an
        // earlier test and is dropped.
        if (generation != now.generation) return;
        // The answer is read at delivery, not captured with the request, so one replaced in the
        // meantime arrives in its newer form.
        if (now.tokenAnswer)
            Application::Shared().RegisterForRemoteNotifications(*now.tokenAnswer);
        else if (now.failureAnswer)
            Application::Shared().FailToRegisterForRemoteNotifications(*now.failureAnswer);
    });
}
}  // namespace

void RegisterUserNotificationSettings(int32_t types) { Notifications().requests.settingsTypes = types; }

void RegisterForRemoteNotifications() { QueueRegistrationAnswer(); }

void RegisterForRemoteNotificationTypes(int32_t types) {
    Notifications().requests.remoteTypes = types;
    QueueRegistrationAnswer();
}

RemoteNotificationRequests GetRemoteNotificationRequests() { return Notifications().requests; }

void SetRemoteNotificationTokenAnswer(const std::vector<uint8_t>& token) {
    Notifications().tokenAnswer = token;
    Notifications().failureAnswer.reset();
}

void SetRemoteNotificationFailureAnswer(const ErrorRecord& error) {
    Notifications().failureAnswer = error;
    Notifications().tokenAnswer.reset();
}

// The generation survives the reset, raised by one. A request queued at 0 then finds 1 and is
// dropped; with a plain new state the number would fall back to 0 and the old answer would match.
void ResetLocalNotificationsForTests() {
    LocalNotificationState& state = Notifications();
    const uint64_t generation = state.generation + 1;
    state = LocalNotificationState();
    state.generation = generation;
}

}  // namespace ios
