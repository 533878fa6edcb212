// The notification store's scheduled notifications (cancelling by equality, weekly firings kept at their
// wall-clock time across daylight-saving changes, the badge, registration answers on the next turn), the
// push backend's installation across relaunches, the sharing sheets and pasteboard, and which URLs the
// system opens or has an application for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/LocalNotifications.h"
#include "platform/ios/PushBackend.h"
#include "platform/ios/SharingServices.h"
#include "platform/ios/SystemServices.h"

namespace {

// Two calls with the same arguments build notifications that compare equal, which is what
// cancelling goes by. The id is in both the body and the user info, so a survivor can be told by
// its id.
ios::LocalNotification ScheduledNote(double fireDate, const std::string& id) {
    ios::LocalNotification n;
    n.fireDate = fireDate;
    n.timeZone = "Asia/Tokyo";
    n.alertBody = "body " + id;
    n.userInfo.Set("NOTIFICATION_ID", ios::PlistValue::String(id));
    return n;
}

TEST(LocalNotificationStoreTest, CancellingRemovesEqualNotificationsOnly) {
    ios::ResetLocalNotificationsForTests();
    ios::ScheduleLocalNotification(ScheduledNote(100, "1"));
    ios::ScheduleLocalNotification(ScheduledNote(200, "2"));
    ios::ScheduleLocalNotification(ScheduledNote(100, "1"));
    // The argument is a newly built object, so the match is by content. One call takes out both
    // copies scheduled for 100, the duplicate included, and leaves "2".
    ios::CancelLocalNotification(ScheduledNote(100, "1"));
    const std::vector<ios::LocalNotification> left = ios::ScheduledLocalNotifications();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].userInfo.Get("NOTIFICATION_ID").AsString(), "2");
    ios::CancelLocalNotification(ScheduledNote(300, "2"));  // another date: not the same notification
    EXPECT_EQ(ios::ScheduledLocalNotifications().size(), 1u);

    ios::SetApplicationIconBadgeNumber(1);
    EXPECT_TRUE(ios::IsApplicationBadgeShown());
    // A negative number takes the badge away just as a positive one shows it.
    ios::SetApplicationIconBadgeNumber(-1);
    EXPECT_FALSE(ios::IsApplicationBadgeShown());
    ios::ResetLocalNotificationsForTests();
    EXPECT_TRUE(ios::ScheduledLocalNotifications().empty());
}

TEST(LocalNotificationStoreTest, WeeklyNotificationsKeepTheirWeekdayAndWallClockTime) {
    // Monday 1 June 2015, 21:00 in Tokyo (no daylight time) and Monday 23 March 2015, 21:00 in Berlin,
    // the week before the clocks go forward.
    const double tokyo = ios::UtcSecondsFromLocalTime(2015, 6, 1, 21, 0, 0, "Asia/Tokyo");
    // Tokyo is nine hours ahead of UTC, so 21:00 there is 12:00 UTC on the same day.
    EXPECT_EQ(tokyo, 1433160000.0);
    EXPECT_EQ(ios::FormatLocalTime(tokyo, "Asia/Tokyo"), "2015-06-01 21:00");
    // Weekdays count from Sunday as 1.
    EXPECT_EQ(ios::LocalWeekday(tokyo, "Asia/Tokyo"), 2);  // Monday

    ios::LocalNotification weekly =
        ScheduledNote(ios::UtcSecondsFromLocalTime(2015, 3, 23, 21, 0, 0, "Europe/Berlin"), "3");
    weekly.timeZone = "Europe/Berlin";
    weekly.repeatInterval = ios::kCalendarUnitWeek;
    // The search starts one second after the notification's own date, so the first result is the
    // following week's firing and not the original one.
    const std::vector<double> firings = ios::NextFireDates(weekly, weekly.fireDate + 1, 3);
    ASSERT_EQ(firings.size(), 3u);
    EXPECT_EQ(ios::FormatLocalTime(firings[0], "Europe/Berlin"), "2015-03-30 21:00");
    // A plain week is 604800 seconds; this one is 601200. Adding a fixed week to the fire date
    // would give 22:00 in Berlin, so the repeat has to be worked out in local time.
    EXPECT_EQ(firings[0] - weekly.fireDate, 7 * 86400 - 3600);  // an hour less: summer time began
    EXPECT_EQ(ios::FormatLocalTime(firings[2], "Europe/Berlin"), "2015-04-13 21:00");
    EXPECT_EQ(ios::LocalWeekday(firings[2], "Europe/Berlin"), 2);

    ios::LocalNotification once = ScheduledNote(500, "4");
    // Without a repeat interval there is at most one date, however many are asked for, and none
    // once the start has passed it: 501 is after 500.
    EXPECT_EQ(ios::NextFireDates(once, 0, 5), std::vector<double>{500});
    EXPECT_TRUE(ios::NextFireDates(once, 501, 5).empty());
    // A daylight-saving gap moves forward; an unknown zone is UTC.
    EXPECT_EQ(
        ios::FormatLocalTime(ios::UtcSecondsFromLocalTime(2015, 3, 29, 2, 30, 0, "Europe/Berlin"), "Europe/Berlin"),
        "2015-03-29 03:30");
    // Midnight on 2 January 1970 is exactly one day after the epoch in UTC, so a zone offset of
    // any size would change the number.
    EXPECT_EQ(ios::UtcSecondsFromLocalTime(1970, 1, 2, 0, 0, 0, "No/Such_Zone"), 86400.0);
}

// Both fields start empty, so an empty field means that no such answer has arrived.
struct RemoteTokenRecorder : ios::ApplicationDelegate {
    void DidRegisterForRemoteNotificationsWithDeviceToken(ios::Application&, const std::vector<uint8_t>& t) override {
        token = t;
    }
    void DidFailToRegisterForRemoteNotificationsWithError(ios::Application&, const ios::ErrorRecord& e) override {
        error = e.localizedDescription;
    }
    std::vector<uint8_t> token;
    std::string error;
};

TEST(RemoteRegistrationTest, RequestsAreRecordedAndAScriptedAnswerComesOnTheNextTurn) {
    ios::ResetLocalNotificationsForTests();
    // The run loop is shared by the whole process; work left queued in it would otherwise run in
    // this test's turns.
    ios::GetMainRunLoop().Reset();
    RemoteTokenRecorder delegate;
    ios::Application::Shared().SetDelegate(&delegate);
    ios::RegisterUserNotificationSettings(7);
    ios::RegisterForRemoteNotifications();
    ios::GetMainRunLoop().RunOnce();
    EXPECT_TRUE(delegate.token.empty());  // no push service answers by default

    ios::SetRemoteNotificationTokenAnswer({0xab, 0x01});
    ios::RegisterForRemoteNotificationTypes(7);
    // Registering only queues the answer. The delegate hears nothing until the run loop takes a
    // turn, so callers can't count on a token when the call returns.
    EXPECT_TRUE(delegate.token.empty());
    ios::GetMainRunLoop().RunOnce();
    EXPECT_EQ(delegate.token, (std::vector<uint8_t>{0xab, 0x01}));
    const ios::RemoteNotificationRequests requests = ios::GetRemoteNotificationRequests();
    EXPECT_EQ(requests.settingsTypes, 7);
    EXPECT_EQ(requests.remoteTypes, 7);
    // Both ways of registering add to the same count: one call without types and one with them.
    EXPECT_EQ(requests.registrations, 2);

    ios::SetRemoteNotificationFailureAnswer(ios::ErrorRecord{"NSCocoaErrorDomain", 3010, "no push here"});
    ios::RegisterForRemoteNotifications();
    ios::ResetLocalNotificationsForTests();  // a reset drops an answer still queued
    ios::GetMainRunLoop().RunOnce();
    // The turn above ran after the reset, so a failure still in the queue would have been recorded
    // here.
    EXPECT_EQ(delegate.error, "");
    // The delegate is a local handed over by address, while the application is shared and outlives
    // it, so the shared state is reset before the test returns.
    ios::Application::Shared().ResetForTests();
    ios::GetMainRunLoop().Reset();
}

TEST(PushBackendTest, SavedInstallationsComeBackAfterARelaunchAndKeysStayInside) {
    ios::push::ResetPushBackendForTests();
    ios::push::SetApplicationKeys("A", "B");
    EXPECT_TRUE(ios::push::ApplicationKeysEqual("A", "B"));
    ios::push::Installation& first = ios::push::Installation::Current();
    EXPECT_EQ(first.Get("deviceType").AsString(), "ios");
    // Kept as a copy, to compare with the id found after the relaunch and after the full reset.
    const std::string installationId = first.Get("installationId").AsString();
    EXPECT_EQ(installationId.size(), 36u);
    // The object id comes with the first save; before that the installation has only its local
    // values.
    EXPECT_FALSE(first.Has("objectId"));
    first.Set("isPushNewsEnabled", ios::PlistValue::Boolean(false));
    // Token bytes become lowercase hex with two digits for each, so 0x0f keeps its leading zero
    // and the pair reads "0fa0".
    first.SetDeviceTokenFromData({0x0f, 0xa0});
    // Despite the name, the results are checked straight away, with no run loop turn in between.
    first.SaveInBackground();
    EXPECT_EQ(first.Get("deviceToken").AsString(), "0fa0");
    EXPECT_TRUE(first.Has("objectId"));
    // Set after the save on purpose: the relaunch must lose this value and keep the saved ones.
    first.Set("unsaved", ios::PlistValue::Boolean(true));

    ios::push::RelaunchPushBackendForTests();
    // The keys do not survive a relaunch, unlike the saved installation, so they have to be set
    // again at each start.
    EXPECT_FALSE(ios::push::HasApplicationKeys());
    ios::push::Installation& again = ios::push::Installation::Current();
    EXPECT_EQ(again.Get("installationId").AsString(), installationId);
    EXPECT_FALSE(again.Get("isPushNewsEnabled").AsBool());
    EXPECT_FALSE(again.Has("unsaved"));
    // The record of saves starts again at zero, although what was saved before the relaunch is
    // still there.
    EXPECT_EQ(ios::push::GetPushRecords().saves, 0);

    ios::push::ResetPushBackendForTests();
    // A reset goes further than a relaunch: the stored installation is gone and a new id is made.
    EXPECT_NE(ios::push::Installation::Current().Get("installationId").AsString(), installationId);
    ios::push::ResetPushBackendForTests();
}

TEST(SharingStandInTest, SheetsComposersAndThePasteboardKeepWhatWouldBeShared) {
    ios::ResetSharingForTests();
    // An unknown service gives null and not an empty sheet, so callers have to check the pointer
    // before use.
    EXPECT_EQ(ios::ComposeViewController::ForServiceType("com.example.unknown"), nullptr);
    ios::ComposeViewController* sheet = ios::ComposeViewController::ForServiceType(ios::kServiceTypeTwitter);
    ASSERT_NE(sheet, nullptr);
    // Starts at a value other than the expected 1, so the check below proves that the handler ran.
    int result = -1;
    sheet->SetInitialText("hi");
    // Empty image data is refused and reported by the return value; the sheet stays usable for the
    // next image.
    EXPECT_FALSE(sheet->AddImage({}));
    EXPECT_TRUE(sheet->AddImage({1, 2}));
    sheet->SetCompletionHandler([&result](int32_t r) { result = r; });
    sheet->UserFinishes(ios::ComposeViewController::kDone);
    EXPECT_EQ(result, 1);
    // A finished sheet stays in the list until the reset, so a test can still look at what was
    // shared.
    EXPECT_EQ(ios::ComposeSheets().size(), 1u);

    // Creation depends on the mail setting at the time of the call: null now, a composer once
    // sending is allowed.
    EXPECT_EQ(ios::MailComposeViewController::Create(), nullptr);  // no mail account
    ios::MailComposeViewController::SetCanSendMail(true);
    ios::MailComposeViewController* mail = ios::MailComposeViewController::Create();
    ASSERT_NE(mail, nullptr);
    mail->SetMessageBody("body", false);
    mail->AddAttachmentData({7}, "image/png", "image");
    EXPECT_EQ(mail->Attachments().size(), 1u);

    ios::Pasteboard::General().SetValue("code", "public.text");
    EXPECT_EQ(ios::Pasteboard::General().Value(), "code");
    ios::ResetSharingForTests();
    EXPECT_TRUE(ios::ComposeSheets().empty());
    // The reset also puts the pasteboard's change count back to zero and turns mail sending off
    // again.
    EXPECT_EQ(ios::Pasteboard::General().ChangeCount(), 0);
    EXPECT_FALSE(ios::MailComposeViewController::CanSendMail());
}

TEST(InstalledSchemesTest, OnlyTheBrowserAndInstalledApplicationsOpenURLs) {
    ios::SetInstalledURLSchemes({});
    struct Case {
        const char* url;
        bool before;  // nothing installed
        bool after;   // "LINE" installed
    };
    const Case cases[] = {
        {"https://a.example/", true, true}, {"HTTP://a.example/", true, true},
        {"line://msg/text/x", false, true}, {"Line://", false, true},
        {"lines://", false, false},         {"itms-apps://x", false, false},
        {"://nothing", false, false},       {"", false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ios::CanOpenURL(c.url), c.before) << c.url;
    ios::SetInstalledURLSchemes({"LINE"});
    for (const Case& c : cases) EXPECT_EQ(ios::CanOpenURL(c.url), c.after) << c.url;
    // The installed schemes are shared by the process, so the list is emptied for the tests that
    // follow.
    ios::SetInstalledURLSchemes({});
}

}  // namespace
