/*
 * Stores received notifications, the device token and the registration error for later reading,
 * and adds calendar numbering, the bundle path and a logger for uncaught exceptions. Remote
 * payloads are parsed on arrival, local ones are kept as they come. The store takes no lock, and
 * its getters return references into live data, so a reset empties what a caller still holds.
 */
#include "platform/ios/NotificationStore.h"

#include <cxxabi.h>

#include <exception>
#include <typeinfo>

#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/SystemServices.h"

namespace ios {

namespace {
struct NotificationStoreState {
    std::vector<PlistValue> local;
    std::vector<RemoteNotificationRecord> remote;
    std::vector<uint8_t> token;
    std::string error;
    std::string bundlePath;
};
NotificationStoreState& Store() {
    // Allocated on first use and never freed, so it stays usable while other static objects are
    // destroyed at exit.
    static NotificationStoreState* s_Store = new NotificationStoreState();
    return *s_Store;
}
}  // namespace

// Splits a payload into the known "aps" fields and the rest. {"aps": {"alert": "Hi", "badge": 3},
// "level": 7} gives alertBody "Hi", badge 3 and userInfo {"level": 7}. A field that is absent or
// of the wrong type leaves the record's default.
RemoteNotificationRecord ParseRemoteNotification(const PlistValue& payload) {
    RemoteNotificationRecord record;
    for (const auto& entry : payload.Entries()) {
        if (entry.first != "aps") {
            record.userInfo.Set(entry.first, entry.second);
            continue;
        }
        const PlistValue& aps = entry.second;
        const PlistValue& alert = aps.Get("alert");
        // The alert may be a dictionary with a body or just the text itself; only the dictionary
        // form can set showView.
        if (alert.IsDictionary()) {
            if (alert.Get("body").IsString()) record.alertBody = alert.Get("body").AsString();
            const PlistValue& showView = alert.Get("show-view");
            if (showView.IsNumber()) record.showView = showView.AsBool();
        } else if (alert.IsString()) {
            record.alertBody = alert.AsString();
        }
        const PlistValue& badge = aps.Get("badge");
        if (badge.GetKind() == PlistValue::Kind::Integer) record.badge = int32_t(badge.AsInteger());
        if (aps.Get("sound").IsString()) record.sound = aps.Get("sound").AsString();
    }
    return record;
}

void AddLocalNotification(const PlistValue& notification) { Store().local.push_back(notification); }
void AddRemoteNotification(const PlistValue& payload) { Store().remote.push_back(ParseRemoteNotification(payload)); }
void SetDeviceToken(const std::vector<uint8_t>& token) { Store().token = token; }
void SetRemoteNotificationError(const ErrorRecord& error) {
    // Never stored empty, so an empty error text means that no failure was recorded.
    Store().error = error.localizedDescription.empty() ? "unknown error" : error.localizedDescription;
}

const std::vector<PlistValue>& GetLocalNotifications() { return Store().local; }
const std::vector<RemoteNotificationRecord>& GetRemoteNotifications() { return Store().remote; }
const std::vector<uint8_t>& GetDeviceToken() { return Store().token; }
const std::string& GetRemoteNotificationError() { return Store().error; }
void ResetNotificationStore() {
    // The cached bundle path is left alone, as it is not notification data.
    NotificationStoreState& s = Store();
    s.local.clear();
    s.remote.clear();
    s.token.clear();
    s.error.clear();
}

namespace {
// The index is the calendar number, so reordering entries would change the meaning of numbers
// already handed out.
const char* const kCalendarIdentifiers[] = {
    "NSGregorianCalendar", "NSBuddhistCalendar",     "NSChineseCalendar",  "NSHebrewCalendar",
    "NSIslamicCalendar",   "NSIslamicCivilCalendar", "NSJapaneseCalendar", "NSRepublicOfChinaCalendar",
    "NSPersianCalendar",   "NSIndianCalendar",       "NSISO8601Calendar",
};
// Versions before 4.0 get only the first seven, up to NSJapaneseCalendar.
int32_t CalendarCount() { return CompareVersionTexts(SystemVersion().c_str(), "4.0") >= 0 ? 11 : 7; }
}  // namespace

const std::vector<int32_t>& GetCalendarNumbers() {
    static std::vector<int32_t>* s_Numbers = nullptr;
    // Built once and kept for the life of the process; the system version is not consulted again
    // after the list is filled.
    if (s_Numbers == nullptr) {
        s_Numbers = new std::vector<int32_t>();
        for (int32_t i = 0; i < CalendarCount(); ++i) s_Numbers->push_back(i);
    }
    return *s_Numbers;
}

std::string CalendarIdentifierForNumber(int32_t number) {
    const auto& numbers = GetCalendarNumbers();
    // Bounded by the available numbers, not by the table: with seven calendars, 7 gives an empty
    // string although the table has an entry there.
    return number >= 0 && size_t(number) < numbers.size() ? kCalendarIdentifiers[number] : "";
}

int32_t CalendarNumberForIdentifier(const std::string& identifier) {
    for (int32_t number : GetCalendarNumbers())
        if (identifier == kCalendarIdentifiers[number]) return number;
    // Also the answer for an identifier that is in the table but not available on this system
    // version.
    return -1;
}

const std::string& GetApplicationBundlePath() {
    std::string& path = Store().bundlePath;
    if (path.empty()) path = BundleFolder();
    return path;
}

void PlatformLevelLoadHook(int) {}
void PlatformResumeHook(int) {}

std::string FormatUncaughtException(const std::string& name, const std::string& reason, const std::string& stack) {
    return "Uncaught exception: " + name + ": " + reason + "\n" + stack;
}

namespace {
std::terminate_handler s_PreviousTerminateHandler = nullptr;

// Runs as the terminate handler. The exception in flight is rethrown locally just to learn its
// type and message; anything not derived from std::exception is logged as "unknown" with no
// reason. With no exception in flight nothing is logged.
void LogUncaughtException() {
    if (std::exception_ptr current = std::current_exception()) {
        std::string name = "unknown", reason;
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            int status = 0;
            // The demangled name is allocated with malloc and has to be freed here; on failure the
            // raw type name is used.
            char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
            name = status == 0 && demangled ? demangled : typeid(e).name();
            std::free(demangled);
            reason = e.what();
        } catch (...) {
        }
        NSLogText(FormatUncaughtException(name, reason, "").c_str());
    }
    if (s_PreviousTerminateHandler) s_PreviousTerminateHandler();
    // Reached when there is no earlier handler or it returns, since a terminate handler must not
    // return.
    std::abort();
}
}  // namespace

void InstallUncaughtExceptionLogger() {
    std::terminate_handler previous = std::set_terminate(&LogUncaughtException);
    // On a repeated install the previous handler is this logger itself; storing it would make the
    // logger call itself without end.
    if (previous != &LogUncaughtException) s_PreviousTerminateHandler = previous;
}

}  // namespace ios
