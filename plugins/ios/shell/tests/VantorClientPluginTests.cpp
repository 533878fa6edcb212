// The game client plug-in's native half: push registration with its six switches (made once, never turned
// back on, keys never logged), the installation's JSON, local notifications by key (replaced, cancelled,
// weekly from a local date, nothing for a date that does not read), the badge, the game's application
// controller taking the system's push callbacks, and the Twitter sheet with a picture that comes in time
// or not.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Classes/MorvaAppController.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/Application.h"
#include "platform/ios/LocalNotifications.h"
#include "platform/ios/NotificationStore.h"
#include "platform/ios/PushBackend.h"
#include "platform/ios/SharingServices.h"
#include "plugins/ios/shell/VantorClientPlugin.h"
#include "plugins/ios/shell/tests/ShellPluginsStage.h"
#include "testsupport/LoopbackHttpServer.h"

namespace {

const char kAppKey[] = "AppKey0123456789AppKey0123456789AppKey01";
const char kClientKey[] = "ClientKey0123456789ClientKey0123456789Cl";

// The stage is a member, so it is built before SetUp and destroyed after TearDown: the plug-in is
// made and destroyed while the application controller is the delegate.
class VantorClientPluginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the plug-in is made. The tests count on this zone, both for the "timeZone"
        // field and for turning a local date into a fire date.
        environment_.SetTimeZoneName("Asia/Tokyo");
        ios::SetAppEnvironment(&environment_);
        plugin_ = _VantorClientPlugin_Init("Game");
    }
    void TearDown() override {
        _VantorClientPlugin_Destroy(plugin_);
        ios::SetAppEnvironment(nullptr);
        // The wait and the flag below are process-wide and changed by single tests, so they go
        // back to fixed values here, even after a failed assertion.
        morva::plugins::SetShareImageWaitSeconds(10.0);
        _ios80orNewer = false;
    }
    // The plug-in hands over a malloc'd string that the caller frees. A null becomes "<null>",
    // which is no JSON object, so a test fails on its check instead of crashing.
    std::string Installation() {
        char* json = _VantorClientPlugin_GetParseInstallationData(plugin_);
        std::string text = json != nullptr ? json : "<null>";
        std::free(json);
        return text;
    }
    std::vector<ios::LocalNotification> Scheduled() { return ios::ScheduledLocalNotifications(); }

    shellpluginstest::ShellPluginsStage stage_;
    ios::RecordingAppEnvironment environment_;
    void* plugin_ = nullptr;
};

// Plays three starts against the same keys: an empty installation, one with all six switches, and
// one with five. The save counter tells whether a start wrote anything.
TEST_F(VantorClientPluginTest, RegistrationMakesTheSixSwitchesOnceAndNeverTurnsOneBackOn) {
    _ios80orNewer = true;
    _startRemoteNotificationDeviceToken(kAppKey, kClientKey);
    const ios::PlistValue saved = ios::push::SavedInstallation();
    for (const char* column : morva::plugins::kParseColumns) EXPECT_TRUE(saved.Get(column).AsBool()) << column;
    EXPECT_EQ(saved.Get("isPushNotificationEnabled").GetKind(), ios::PlistValue::Kind::Boolean);
    // The six switches go out together in one save, not one save each.
    EXPECT_EQ(ios::push::GetPushRecords().saves, 1);
    EXPECT_TRUE(ios::push::ApplicationKeysEqual(kAppKey, kClientKey));
    const ios::RemoteNotificationRequests requests = ios::GetRemoteNotificationRequests();
    EXPECT_EQ(requests.settingsTypes, 7);
    EXPECT_EQ(requests.registrations, 1);

    // Changing a switch saves at once, which takes the counter from 1 to 2.
    _VantorClientPlugin_UpdateParseColumn(plugin_, "isPushNewsEnabled", false);
    EXPECT_EQ(ios::push::GetPushRecords().saves, 2);

    // A later start: every switch is there, nothing is saved, the one turned off stays off.
    ios::push::RelaunchPushBackendForTests();
    _ios80orNewer = false;
    _startRemoteNotificationDeviceToken(kAppKey, kClientKey);
    // The counter starts again with the relaunch: it stood at 2 and reads 0 here, so this start
    // saved nothing.
    EXPECT_EQ(ios::push::GetPushRecords().saves, 0);
    EXPECT_FALSE(ios::push::Installation::Current().Get("isPushNewsEnabled").AsBool());
    EXPECT_EQ(ios::GetRemoteNotificationRequests().remoteTypes, 7);  // before 8.0

    // A record missing one switch gets that one, as on, and is saved.
    ios::push::Installation::Current().Set("isPushMaintenanceEnabled", ios::PlistValue());
    // Taken before the reset, which empties the backend, and put back below without the missing
    // switch. The next start then finds five switches, with news still off.
    ios::PlistValue values = ios::push::Installation::Current().Values();
    ios::push::ResetPushBackendForTests();
    for (const auto& [key, value] : values.Entries())
        if (key != "isPushMaintenanceEnabled") ios::push::Installation::Current().Set(key, value);
    _startRemoteNotificationDeviceToken(kAppKey, kClientKey);
    // Setting values does not save by itself; the one save is the start's, for the switch it
    // added.
    EXPECT_EQ(ios::push::GetPushRecords().saves, 1);
    EXPECT_TRUE(ios::push::SavedInstallation().Get("isPushMaintenanceEnabled").AsBool());
    EXPECT_FALSE(ios::push::SavedInstallation().Get("isPushNewsEnabled").AsBool());

    // The keys reach the backend only.
    for (const std::string& line : stage_.TakeLog()) {
        // The log was not taken before in this test, so these lines cover all three starts.
        EXPECT_EQ(line.find(kAppKey), std::string::npos) << line;
        EXPECT_EQ(line.find(kClientKey), std::string::npos) << line;
    }
}

// Reads the same JSON before and after the system delivers a token, so that the token is the
// difference between the two.
TEST_F(VantorClientPluginTest, TheInstallationIsJsonWithItsTokenOnlyOnceOneCame) {
    _startRemoteNotificationDeviceToken(kAppKey, kClientKey);
    rapidjson::Document before;
    before.Parse(Installation().c_str());
    ASSERT_TRUE(before.IsObject());
    // Without a token the member is left out altogether, not written as null or as an empty text.
    EXPECT_FALSE(before.HasMember("deviceToken"));
    EXPECT_STREQ(before["deviceType"].GetString(), "ios");
    EXPECT_STREQ(before["timeZone"].GetString(), "Asia/Tokyo");
    EXPECT_TRUE(before.HasMember("installationId"));
    EXPECT_TRUE(before.HasMember("objectId"));
    EXPECT_FALSE(before.HasMember("isPushNewsEnabled"));  // the switches are not identifying fields

    // The system's token through the game's controller, which also keeps the shell's record of it.
    ios::Application::Shared().RegisterForRemoteNotifications({0xde, 0xad, 0x01});
    rapidjson::Document after;
    after.Parse(Installation().c_str());
    // The bytes are written as lowercase hex with two digits each: 0x01 gives "01", so the leading
    // zero is kept.
    EXPECT_STREQ(after["deviceToken"].GetString(), "dead01");
    EXPECT_EQ(ios::push::SavedInstallation().Get("deviceToken").AsString(), "dead01");
    EXPECT_EQ(ios::GetDeviceToken(), (std::vector<uint8_t>{0xde, 0xad, 0x01}));
    // The first indented member must start right after the opening brace. If neither were found
    // the check would still fail, since npos + 1 is 0 and not npos.
    EXPECT_EQ(Installation().find("\n  \""), Installation().find('{') + 1);  // pretty-printed
}

// The backend is handed pushes whether or not the application runs; an opening is tracked only for
// the one that comes while it is launched but inactive.
TEST_F(VantorClientPluginTest, TheControllerHandsPushesToTheBackendAndTracksOpeningsFromThem) {
    ios::Application& app = ios::Application::Shared();
    ios::PlistValue payload = ios::PlistValue::MakeDictionary();
    payload.Set("news", ios::PlistValue::String("1"));
    app.ReceiveRemoteNotification(payload);  // not launched: no opening
    EXPECT_EQ(ios::push::GetPushRecords().handledPushes.size(), 1u);
    EXPECT_TRUE(ios::push::GetPushRecords().openedFromPushes.empty());
    // Launched (the engine's start left out), inactive until it becomes active: the user opened it from a
    // notification.
    app.SetDelegate(nullptr);
    app.Launch();
    // The controller must be the delegate again before the next push, as it is the one that passes
    // pushes on.
    app.SetDelegate(&stage_.Controller());
    ASSERT_EQ(app.GetState(), ios::Application::State::Inactive);
    app.ReceiveRemoteNotification(payload);
    EXPECT_EQ(ios::push::GetPushRecords().openedFromPushes.size(), 1u);
    EXPECT_EQ(app.ReceiveRemoteNotificationWithFetch(payload), 1);  // no new data
    // Three deliveries were made by now, and two of them count as handled.
    EXPECT_EQ(ios::push::GetPushRecords().handledPushes.size(), 2u);
    app.FailToRegisterForRemoteNotifications(ios::ErrorRecord{"NSCocoaErrorDomain", 3010, "no"});
    const std::vector<std::string> log = stage_.TakeLog();
    // One line for each of the four calls, in order. The failure's line carries neither the domain
    // nor the code of the error.
    EXPECT_EQ(log, (std::vector<std::string>{"didReceiveRemoteNotification", "didReceiveRemoteNotification",
                                             "didReceiveRemoteNotification-running", "Failed to get token"}));
}

// The key travels in the notification's user info as text, and that is how a later call finds the
// one to replace or cancel.
TEST_F(VantorClientPluginTest, SchedulingAKeyAgainReplacesItAndCancellingClearsTheBadge) {
    _VantorClientPlugin_SetLocalNotificationInterval(plugin_, 1, "Title", "Stamina is full", 3600);
    _VantorClientPlugin_SetLocalNotificationInterval(plugin_, 2, "Title", "Battle", 60);
    _VantorClientPlugin_SetLocalNotificationInterval(plugin_, 1, "Title", "Stamina is full again", 7200);
    std::vector<ios::LocalNotification> scheduled = Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    // Key 1 was scheduled first but now stands last: replacing removes the old notification and
    // adds the new one at the end, behind key 2.
    EXPECT_EQ(scheduled[1].alertBody, "Stamina is full again");
    EXPECT_EQ(scheduled[1].badgeNumber, 1);
    EXPECT_EQ(scheduled[1].timeZone, "Asia/Tokyo");
    EXPECT_EQ(scheduled[1].userInfo.Get("NOTIFICATION_ID").AsString(), "1");
    EXPECT_EQ(scheduled[1].userInfo.Count(), 1u);
    // Each fire date counts from the moment of its own call, so the difference is 7140 seconds
    // give or take the time between the calls.
    EXPECT_NEAR(scheduled[1].fireDate - scheduled[0].fireDate, 7200 - 60, 5);

    // Gives the cancelling below a badge to clear. The log is emptied so that it holds the
    // cancelling's lines alone.
    ios::SetApplicationIconBadgeNumber(1);
    stage_.TakeLog();
    // The search walks all scheduled notifications and logs each key it passes, 2 and then 1. The
    // badge goes although nothing matched.
    _VantorClientPlugin_CancelLocalNotification(plugin_, 9);  // nothing of that key
    EXPECT_EQ(Scheduled().size(), 2u);
    EXPECT_FALSE(ios::IsApplicationBadgeShown());
    EXPECT_EQ(stage_.TakeLog(),
              (std::vector<std::string>{"cancelLocalNotification:9", "notification 2", "notification 1"}));
    _VantorClientPlugin_CancelLocalNotification(plugin_, 2);
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].userInfo.Get("NOTIFICATION_ID").AsString(), "1");
}

TEST_F(VantorClientPluginTest, WeeklyNotificationsFireOnTheTargetsWeekdayAndTime) {
    _VantorClientPlugin_SetLocalNotificationRepeatable(plugin_, 3, "League", "The league starts", "2015/06/01 21:00");
    ASSERT_EQ(Scheduled().size(), 1u);
    const ios::LocalNotification weekly = Scheduled()[0];
    // The target is read in the application's time zone: 21:00 in Tokyo is 12:00 UTC on 1 June
    // 2015, a Monday.
    EXPECT_EQ(weekly.fireDate, 1433160000.0);  // 21:00 in Tokyo
    EXPECT_EQ(weekly.repeatInterval, ios::kCalendarUnitWeek);
    EXPECT_EQ(weekly.repeatCalendar, "NSGregorianCalendar");
    EXPECT_EQ(weekly.badgeNumber, 0);
    const std::vector<double> firings = ios::NextFireDates(weekly, weekly.fireDate, 3);
    ASSERT_EQ(firings.size(), 3u);
    for (double at : firings) {
        // Weekdays count from Sunday as 1, so Monday is 2.
        EXPECT_EQ(ios::LocalWeekday(at, "Asia/Tokyo"), 2);  // Monday
        // The date and the space after it take 11 characters, as in "2015/06/01 21:00"; what is
        // left is the time.
        EXPECT_EQ(ios::FormatLocalTime(at, "Asia/Tokyo").substr(11), "21:00");
    }
    // A target that is not such a date would fire at once: nothing is scheduled, and the earlier one of
    // the key is gone.
    for (const char* target : {"2015-06-01 21:00", "2015/02/30 21:00", "2015/06/01 24:00", "2015/06/01 21:0", ""}) {
        // In turn: wrong separators, a day that February does not have, hour 24, a minute of one
        // digit, and no text. The first round also removes the valid notification scheduled above
        // under key 3.
        _VantorClientPlugin_SetLocalNotificationRepeatable(plugin_, 3, "League", "x", target);
        EXPECT_TRUE(Scheduled().empty()) << target;
    }
}

TEST_F(VantorClientPluginTest, TheTwitterSheetOpensWithThePictureThatCameInTime) {
    testsupport::LoopbackHttpServer server;
    testsupport::LoopbackReply picture;
    // Only the first 8 bytes are PNG, its signature; "pixels" is filler. The sheet must end up
    // with all 14 bytes.
    picture.body = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
    picture.contentType = "image/png";
    server.Script("/share.png", picture);
    testsupport::LoopbackReply late = picture;
    late.stallMilliseconds = 2000;
    server.Script("/late.png", late);

    EXPECT_TRUE(_VantorClientPlugin_ShareViaTwitter(plugin_, "Join me", server.Url("/share.png").c_str()));
    // The sheet is already there when the call returns, so the newest one can be looked at without
    // turning the run loop.
    ios::ComposeViewController* sheet = ios::ComposeSheets().back();
    EXPECT_EQ(sheet->ServiceType(), ios::kServiceTypeTwitter);
    EXPECT_EQ(sheet->InitialText(), "Join me");
    ASSERT_EQ(sheet->Images().size(), 1u);
    EXPECT_EQ(sheet->Images()[0].size(), picture.body.size());
    EXPECT_EQ(stage_.Root().PresentedViewController(), sheet);
    // Clears the root controller, so that the next sheet can be presented on it.
    stage_.Root().DismissViewController(false);

    // The late picture stalls for 2000 milliseconds, ten times this wait, so the outcome does not
    // hang on the machine's speed.
    morva::plugins::SetShareImageWaitSeconds(0.2);
    EXPECT_TRUE(_VantorClientPlugin_ShareViaTwitter(plugin_, "Join me", server.Url("/late.png").c_str()));
    // Running out of time costs only the picture: the call still returns true and the sheet is
    // presented.
    EXPECT_TRUE(ios::ComposeSheets().back()->Images().empty());
    EXPECT_EQ(stage_.Root().PresentedViewController(), ios::ComposeSheets().back());
    EXPECT_TRUE(_VantorClientPlugin_ShareViaTwitter(plugin_, "No picture", ""));
}

}  // namespace
