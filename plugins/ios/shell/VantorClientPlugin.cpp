/*
 * Carries a game's calls into push registration, local notifications and Twitter sharing through
 * plain C functions. Those functions turn null texts into empty ones, cast the opaque handle back
 * to the plug-in object and forward to its methods. Local notifications are tied together by a
 * number stored in their user info: both scheduling methods first cancel what is pending under
 * that number. Push state lives in one shared installation record, changed in memory and then
 * saved in the background by the C functions, the plug-in and the application controller. The
 * controller's overrides add their push work and, except for the background fetch variant, pass
 * the event on to the base controller.
 */
#include "plugins/ios/shell/VantorClientPlugin.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/ios/AppEnvironment.h"
#include "platform/ios/LocalNotifications.h"
#include "platform/ios/PushBackend.h"
#include "platform/ios/SharingServices.h"
#include "platform/ios/WWW.h"
#include "plugins/ios/QMPBilling.h"
#include "plugins/ios/QMPCore.h"

namespace morva::plugins {

// Written when a notification is scheduled and read back when one is cancelled. Notifications
// already scheduled under another key text would no longer be matched by their number.
const char* const kNotificationIdKey = "NOTIFICATION_ID";
// The switches that registration turns on when the installation does not have them yet; the order
// has no meaning.
const char* const kParseColumns[6] = {"isPushNotificationEnabled", "isPushApRefreshEnabled",
                                      "isPushNewsEnabled",         "isPushEventStartEnabled",
                                      "isPushEventEndEnabled",     "isPushMaintenanceEnabled"};

namespace {
// Read at the start of each image fetch, so a change applies from the next share on.
double s_ShareImageWaitSeconds = 10.0;
// A picture larger than this is no share image.
constexpr size_t kMaxShareImageBytes = 16 << 20;

// Lets the C functions accept null: std::string may not be built from a null pointer.
std::string ClientArg(const char* text) { return text != nullptr ? text : ""; }

void ClientLog(const std::string& line) { _QMPCore_Log(line.c_str()); }

// The copy comes from malloc and belongs to the receiver, who must release it with free, not
// delete. The extra byte carries the terminating zero; null comes back when the allocation fails.
char* ClientCopyOut(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Seconds since 1970 as a fraction, the same scale as a notification's fireDate. It follows the
// system clock, unlike the steady clock used for the image wait.
double WallClockNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string DeviceZone() { return ios::CurrentAppEnvironment().TimeZoneName(); }

// The number is stored as decimal text, so key 12 becomes "12"; cancelLocalNotification parses
// that text back before comparing.
ios::PlistValue NotificationUserInfo(int key) {
    ios::PlistValue info = ios::PlistValue::MakeDictionary();
    info.Set(kNotificationIdKey, ios::PlistValue::String(std::to_string(key)));
    return info;
}

// The picture at the URL, fetched while the caller waits, within the wait; empty when it did not come.
std::vector<uint8_t> FetchShareImage(const std::string& url) {
    std::vector<uint8_t> bytes;
    if (url.empty()) return bytes;
    // From here every path must reach the Release at the end, which is why a timeout or a failed
    // request does not return early.
    WWW* request = WWW::Create(url.c_str(), nullptr, 0, WWWHeaders());
    // A steady clock keeps the wait the same length when the device's time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(s_ShareImageWaitSeconds);
    // Polls every 5 ms and blocks the calling thread, by default for up to about 10 seconds.
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked again after the loop, because the loop also ends at the deadline; a request that
    // finished just then is still used.
    if (!request->IsDone()) {
        ClientLog("shareViaTwitter: the image did not arrive in time");
        request->Cancel();
    } else if (request->GetError() == nullptr && request->GetData() != nullptr && request->GetSize() > 0 &&
               request->GetSize() <= kMaxShareImageBytes) {
        // The bytes are copied out before the request that holds them is released.
        bytes.assign(request->GetData(), request->GetData() + request->GetSize());
    }
    request->Release();
    return bytes;
}
}  // namespace

// With zero or less there is no waiting: a request that is not done at the first look is cancelled
// and the share goes on without a picture.
void SetShareImageWaitSeconds(double seconds) { s_ShareImageWaitSeconds = seconds; }

// Reads a fixed-width local date and converts it to UTC seconds in the given zone. "2015/06/01
// 09:30" yields the fields 2015, 6, 1, 9 and 30. On false, utcSeconds is left as it was. The
// length is tested first, which keeps every later index inside the text.
bool ParseLocalNotificationTarget(const std::string& target, const std::string& zone, double& utcSeconds) {
    // yyyy/MM/dd HH:mm
    if (target.size() != 16 || target[4] != '/' || target[7] != '/' || target[10] != ' ' || target[13] != ':')
        return false;
    int fields[5] = {};
    const size_t starts[5] = {0, 5, 8, 11, 14};
    const size_t lengths[5] = {4, 2, 2, 2, 2};
    for (int f = 0; f < 5; ++f) {
        // Digits only, so signs and blanks are refused and no field can be negative; the range
        // test below therefore needs no lower bound for hour and minute. The year builds up as 2,
        // 20, 201, 2015.
        for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (target[i] < '0' || target[i] > '9') return false;
            fields[f] = fields[f] * 10 + (target[i] - '0');
        }
    }
    const int year = fields[0], month = fields[1], day = fields[2], hour = fields[3], minute = fields[4];
    // February stands at 29 here and is lowered to 28 below for common years.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be checked before the day, since it indexes the table. 2100/02/29 is refused:
    // 2100 divides by 100 but not by 400, so February ends at 28.
    if (month < 1 || month > 12 || day < 1 || day > (month == 2 && !leap ? 28 : kDays[month - 1]) || hour > 23 ||
        minute > 59)
        return false;
    utcSeconds = ios::UtcSecondsFromLocalTime(year, month, day, hour, minute, 0, zone);
    return true;
}

// Copies a fixed choice of fields into a JSON text. Fields that are absent or null are left out
// instead of being written as null, and a failure to write gives an empty object, so the caller
// gets an object either way.
std::string VantorClientPlugin::getParseInstallationData() const {
    ClientLog("getParseInstallationData");
    const ios::push::Installation& installation = ios::push::Installation::Current();
    ios::PlistValue data = ios::PlistValue::MakeDictionary();
    for (const char* key : {"objectId", "deviceType", "installationId", "deviceToken", "timeZone"})
        if (installation.Has(key) && !installation.Get(key).IsNull()) data.Set(key, installation.Get(key));
    std::string json;
    if (!WritePrettyJson(data, json)) return "{}";
    return json;
}

// The column name is used as given, without a check against kParseColumns. Set changes the shared
// record and the save follows it, so the new value is part of what is saved.
void VantorClientPlugin::updateParseColumn(const std::string& column, bool enabled) const {
    ClientLog("updateParseColumn");
    ios::push::Installation& installation = ios::push::Installation::Current();
    installation.Set(column, ios::PlistValue::Boolean(enabled));
    installation.SaveInBackground();
}

// Schedules one notification `interval` seconds from now. The unnamed text is the title from the C
// function, which is not used.
void VantorClientPlugin::setLocalNotificationInterval(int key, const std::string&, const std::string& message,
                                                      int interval) const {
    char line[96];
    std::snprintf(line, sizeof line, "setLocalNotificationInterval:%d %d", key, interval);
    ClientLog(line);
    // Comes before scheduling so that the key has one pending notification; after it, the new one
    // would be cancelled too.
    cancelLocalNotification(key);
    ios::LocalNotification notification;
    notification.fireDate = WallClockNow() + interval;
    notification.timeZone = DeviceZone();
    notification.alertBody = message;
    notification.badgeNumber = 1;
    notification.userInfo = NotificationUserInfo(key);
    ios::ScheduleLocalNotification(notification);
}

// Schedules a weekly notification starting at the target: "2015/06/01 09:30", a Monday, repeats on
// Mondays at 09:30 device time. The title is not used here either.
void VantorClientPlugin::setLocalNotificationRepeatable(int key, const std::string&, const std::string& message,
                                                        const std::string& target) const {
    ClientLog("setLocalNotificationRepeatable:" + std::to_string(key) + " " + target);
    // Runs before the target is parsed, so a refused target still removes what was scheduled under
    // the key.
    cancelLocalNotification(key);
    ios::LocalNotification notification;
    // A notification without a date would show at once: a target that is not a date schedules nothing.
    if (!ParseLocalNotificationTarget(target, DeviceZone(), notification.fireDate)) {
        ClientLog("setLocalNotificationRepeatable: the target is not a date in the form yyyy/MM/dd HH:mm");
        return;
    }
    notification.repeatCalendar = "NSGregorianCalendar";
    notification.repeatInterval = ios::kCalendarUnitWeek;
    notification.timeZone = DeviceZone();
    notification.alertBody = message;
    notification.userInfo = NotificationUserInfo(key);
    ios::ScheduleLocalNotification(notification);
}

// Goes through all scheduled notifications without stopping at the first match, so duplicates
// under one key are all cancelled.
void VantorClientPlugin::cancelLocalNotification(int key) const {
    char line[64];
    std::snprintf(line, sizeof line, "cancelLocalNotification:%d", key);
    ClientLog(line);
    for (const ios::LocalNotification& notification : ios::ScheduledLocalNotifications()) {
        const ios::PlistValue& id = notification.userInfo.Get(kNotificationIdKey);
        // integerValue of the text: its leading number, 0 for none.
        const int value = int(std::strtol(id.AsString().c_str(), nullptr, 10));
        std::snprintf(line, sizeof line, "notification %d", value);
        ClientLog(line);
        if (value == key) {
            ClientLog("cancelLocalNotification!!");
            ios::CancelLocalNotification(notification);
        }
    }
    // Reached with or without a match, and therefore also each time a notification is scheduled,
    // as both scheduling methods call this one.
    ios::SetApplicationIconBadgeNumber(-1);
}

// Waits for the picture before the sheet is built, so the caller is held for that long. A missing
// picture does not stop the share; the sheet then carries the text alone. The result is true on
// every path and does not tell whether a sheet appeared.
bool VantorClientPlugin::shareViaTwitter(const std::string& text, const std::string& imageUrl) const {
    const std::vector<uint8_t> image = FetchShareImage(imageUrl);
    ios::ComposeViewController* sheet = ios::ComposeViewController::ForServiceType(ios::kServiceTypeTwitter);
    // There may be no sheet for the service, in which case nothing is shown.
    if (sheet == nullptr) return true;
    sheet->SetInitialText(text);
    if (!image.empty()) sheet->AddImage(image);
    if (auto* root = static_cast<ios::ViewController*>(GetRootViewController()))
        root->PresentViewController(sheet, true);
    return true;
}

}  // namespace morva::plugins

// --- The application controller ---------------------------------------------------------------------

void VantorAppController::DidRegisterForRemoteNotificationsWithDeviceToken(ios::Application& application,
                                                                           const std::vector<uint8_t>& token) {
    // The token is put into the installation and saved before the base controller hears of it.
    ios::push::Installation& installation = ios::push::Installation::Current();
    installation.SetDeviceTokenFromData(token);
    installation.SaveInBackground();
    // The shell still keeps the token and tells its listeners.
    MorvaAppController::DidRegisterForRemoteNotificationsWithDeviceToken(application, token);
}

void VantorAppController::DidFailToRegisterForRemoteNotificationsWithError(ios::Application& application,
                                                                           const ios::ErrorRecord& error) {
    morva::plugins::ClientLog("Failed to get token");
    MorvaAppController::DidFailToRegisterForRemoteNotificationsWithError(application, error);
}

void VantorAppController::DidReceiveRemoteNotification(ios::Application& application, const ios::PlistValue& payload) {
    morva::plugins::ClientLog("didReceiveRemoteNotification");
    ios::push::HandlePush(payload);
    // Inactive: the user opened the application from the notification.
    if (application.GetState() == ios::Application::State::Inactive)
        ios::push::TrackAppOpenedWithRemoteNotification(payload);
    MorvaAppController::DidReceiveRemoteNotification(application, payload);
}

void VantorAppController::DidReceiveRemoteNotificationWithFetchCompletion(
    ios::Application&, const ios::PlistValue&, const std::function<void(int32_t)>& completion) {
    // Does not forward to the base controller or handle the payload. The completion is called
    // before returning, as iOS expects an answer to every background fetch.
    morva::plugins::ClientLog("didReceiveRemoteNotification-running");
    completion(1);  // no new data
}

// --- C entry points --------------------------------------------------------------------------------

using morva::plugins::VantorClientPlugin;

namespace {
// The handle must come from _VantorClientPlugin_Init and not have been destroyed; a void pointer
// carries no type to check.
const VantorClientPlugin* ClientOf(void* handle) { return static_cast<VantorClientPlugin*>(handle); }
}  // namespace

extern "C" void* _VantorClientPlugin_Init(const char* gameObjectName) {
    return new VantorClientPlugin(morva::plugins::ClientArg(gameObjectName));
}

// Casting back to the created type lets delete run the right destructor. A null handle does
// nothing.
extern "C" void _VantorClientPlugin_Destroy(void* handle) { delete static_cast<VantorClientPlugin*>(handle); }

// The caller owns the returned text and frees it, see ClientCopyOut.
extern "C" char* _VantorClientPlugin_GetParseInstallationData(void* handle) {
    return morva::plugins::ClientCopyOut(ClientOf(handle)->getParseInstallationData());
}

extern "C" void _VantorClientPlugin_UpdateParseColumn(void* handle, const char* columnName, bool enabled) {
    ClientOf(handle)->updateParseColumn(morva::plugins::ClientArg(columnName), enabled);
}

extern "C" void _VantorClientPlugin_SetLocalNotificationInterval(void* handle, int key, const char* title,
                                                                 const char* message, int interval) {
    ClientOf(handle)->setLocalNotificationInterval(key, morva::plugins::ClientArg(title),
                                                   morva::plugins::ClientArg(message), interval);
}

extern "C" void _VantorClientPlugin_SetLocalNotificationRepeatable(void* handle, int key, const char* title,
                                                                   const char* message, const char* target) {
    ClientOf(handle)->setLocalNotificationRepeatable(
        key, morva::plugins::ClientArg(title), morva::plugins::ClientArg(message), morva::plugins::ClientArg(target));
}

extern "C" void _VantorClientPlugin_CancelLocalNotification(void* handle, int key) {
    ClientOf(handle)->cancelLocalNotification(key);
}

extern "C" bool _VantorClientPlugin_ShareViaTwitter(void* handle, const char* text, const char* imageUrl) {
    return ClientOf(handle)->shareViaTwitter(morva::plugins::ClientArg(text), morva::plugins::ClientArg(imageUrl));
}

// Sets the keys before touching the installation, fills in missing switches, then asks the system
// for a device token, which arrives later in the application controller.
extern "C" void _startRemoteNotificationDeviceToken(const char* applicationKey, const char* clientKey) {
    morva::plugins::ClientLog("Parse Register Device");
    ios::push::SetApplicationKeys(morva::plugins::ClientArg(applicationKey), morva::plugins::ClientArg(clientKey));
    ios::push::Installation& installation = ios::push::Installation::Current();
    bool added = false;
    for (const char* column : morva::plugins::kParseColumns) {
        // Keeps the player's choice: a column that updateParseColumn set to false is present and
        // stays false, while a missing one starts as true.
        if (installation.Has(column)) continue;
        installation.Set(column, ios::PlistValue::Boolean(true));
        added = true;
    }
    // Saves once for all added columns, and not at all when every column was there.
    if (added) installation.SaveInBackground();
    // iOS 8 split the older single call into two, one for how notifications may appear and one for
    // the remote registration itself.
    if (_ios80orNewer) {
        ios::RegisterUserNotificationSettings(7);
        ios::RegisterForRemoteNotifications();
    } else {
        ios::RegisterForRemoteNotificationTypes(7);
    }
}
