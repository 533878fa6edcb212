/*
 * Exercises the platform services around the app's shell: the property list reader and writer,
 * notification payloads and store, version and permission queries, bundle information, the web
 * view's error page, the frame clock and the main run loop. Much of this is state shared by the
 * whole process and reached through free functions, so a test first sets what it needs, and
 * several put another value back at the end. PlistValue links several parts: parsed documents,
 * notification payloads and the bundle dictionary are made of it. The run loop test counts
 * refreshes on the frame clock, so it first sets that clock to steps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/ios/AppEnvironment.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/NotificationStore.h"
#include "platform/ios/PlistValue.h"
#include "platform/ios/SystemServices.h"

namespace {

using ios::PlistValue;

TEST(InfoPlistReader, ReadsEveryValueKindAndRefusesDamagedDocuments) {
    const std::string text =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>UIStatusBarHidden</key><false/>"
        "<key>UIStatusBarStyle</key><string>UIStatusBarStyleBlackOpaque</string>"
        "<key>Count</key><integer>-42</integer><key>Scale</key><real>1.5</real>"
        "<key>Blob</key><data>AAEC/w==</data>"
        "<key>Orientations</key><array><string>A</string><string>B &amp; C</string></array>"
        "<key>Nested</key><dict><key>On</key><true/></dict>"
        "</dict></plist>";
    PlistValue info;
    ASSERT_TRUE(ios::ReadPlistXML(text, info));
    EXPECT_FALSE(info.Get("UIStatusBarHidden").AsBool());
    // A missing key reads as null, so the kind check shows that this false was stored and is not a
    // fallback.
    EXPECT_EQ(info.Get("UIStatusBarHidden").GetKind(), PlistValue::Kind::Boolean);
    EXPECT_EQ(info.Get("UIStatusBarStyle").AsString(), "UIStatusBarStyleBlackOpaque");
    EXPECT_EQ(info.Get("Count").AsInteger(), -42);
    EXPECT_DOUBLE_EQ(info.Get("Scale").AsReal(), 1.5);
    EXPECT_EQ(info.Get("Blob").AsData(), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(info.Get("Orientations").At(1).AsString(), "B & C");
    EXPECT_TRUE(info.Get("Nested").Get("On").AsBool());
    EXPECT_TRUE(info.Get("Missing").IsNull());
    // Our writer's output reads back to the same value.
    PlistValue again;
    ASSERT_TRUE(ios::ReadPlistXML(ios::WritePlistXML(info), again));
    EXPECT_EQ(again, info);

    // Control characters and a NaN survive the trip through our writer.
    PlistValue odd = PlistValue::MakeDictionary();
    // A raw carriage return would be turned into a newline by an XML parser, and a control
    // character such as 0x1C is not allowed in XML 1.0, so the writer has to encode such text. The
    // escape \x01c takes all its hex digits and is the one character 0x1C.
    odd.Set("line\r\nend", PlistValue::String("a\rb\x01c\td"));
    odd.Set("nan", PlistValue::Real(std::nan("")));
    ASSERT_TRUE(ios::ReadPlistXML(ios::WritePlistXML(odd), again));
    // A NaN is not equal to itself as a double, so this passes only if PlistValue's comparison
    // treats two NaN values as equal.
    EXPECT_EQ(again, odd);

    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    // Each reason is a part of the expected error text, so a document refused for another cause
    // fails the test. The long one is well formed; 1048576 spaces plus the tags put it past 1 MiB.
    const struct {
        std::string text;
        const char* reason;
    } hostile[] = {
        {"", "no XML"},
        {"<plist><dict><key>A</key></dict></plist>", "no value"},
        {"<plist><dict><string>x</string></dict></plist>", "no key"},
        {"<plist><dict><key>A</key><script>1</script></dict></plist>", "unknown"},
        {"<plist><data>@@@</data></plist>", "base64"},
        {"<plist>" + deep + "</plist>", "nests too deeply"},
        {"<plist><dict><key>A</key><string>x</string>" + std::string(1 << 20, ' ') + "</dict></plist>", "1 MiB"},
        {"<plist><dict><key>A</key><string>unterminated", "no XML"},
    };
    for (const auto& c : hostile) {
        // Starts as a number so that the null check below shows that a failed read clears its
        // output.
        PlistValue out = PlistValue::Integer(1);
        std::string error;
        EXPECT_FALSE(ios::ReadPlistXML(c.text, out, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(out.IsNull());
    }
}

TEST(InfoPlistReader, RealsOutsideTheIntegerRangeSaturateAsIntegers) {
    // Fractions are cut towards zero, so -2.9 gives -2 and not -3. Casting a NaN or a double
    // beyond int64_t is undefined in C++, so those cases need an answer of their own: 0 for NaN,
    // the nearest limit for the rest.
    const struct {
        double real;
        int64_t integer;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {std::nan(""), 0},
        {1e300, INT64_MAX},
        {-1e300, INT64_MIN},
        {HUGE_VAL, INT64_MAX},
        {-HUGE_VAL, INT64_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(PlistValue::Real(c.real).AsInteger(), c.integer) << c.real;
}

TEST(InfoPlistReader, CopiesOfAValueDoNotShareChanges) {
    PlistValue a = PlistValue::MakeDictionary();
    a.Set("k", PlistValue::String("one"));
    PlistValue b = a;
    b.Set("k", PlistValue::String("two"));
    EXPECT_EQ(a.Get("k").AsString(), "one");
    EXPECT_EQ(b.Get("k").AsString(), "two");
}

TEST(RemoteNotificationPayload, FieldsAreReadOnlyWhenOfTheExpectedKind) {
    // Builds a payload around an aps dictionary; a null argument, written {}, leaves its key out,
    // which lets the cases cover absent fields as well as fields of the wrong kind.
    auto aps = [](PlistValue alert, PlistValue badge, PlistValue sound) {
        PlistValue payload = PlistValue::MakeDictionary();
        PlistValue inner = PlistValue::MakeDictionary();
        if (!alert.IsNull()) inner.Set("alert", alert);
        if (!badge.IsNull()) inner.Set("badge", badge);
        if (!sound.IsNull()) inner.Set("sound", sound);
        payload.Set("aps", inner);
        return payload;
    };
    PlistValue alertDictionary = PlistValue::MakeDictionary();
    alertDictionary.Set("body", PlistValue::String("Gift!"));
    alertDictionary.Set("show-view", PlistValue::Boolean(false));
    PlistValue badBody = PlistValue::MakeDictionary();
    badBody.Set("body", PlistValue::Integer(5));
    badBody.Set("show-view", PlistValue::String("no"));
    // The badge 2.5 is expected to give 0, although AsInteger would cut it to 2: the kind is
    // tested before the value is used.
    const struct {
        PlistValue payload;
        std::string body;
        bool showView;
        int32_t badge;
        std::string sound;
    } cases[] = {
        {aps(PlistValue::String("Hello"), {}, {}), "Hello", true, 0, ""},
        {aps(alertDictionary, PlistValue::Integer(3), PlistValue::String("chime.caf")), "Gift!", false, 3, "chime.caf"},
        // Values of another kind (a network peer's mistake or malice) are ignored.
        {aps(PlistValue::Integer(9), PlistValue::String("3"), PlistValue::Integer(1)), "", true, 0, ""},
        {aps(badBody, PlistValue::Real(2.5), PlistValue::MakeArray()), "", true, 0, ""},
        {PlistValue::String("not a dictionary"), "", true, 0, ""},
    };
    for (const auto& c : cases) {
        ios::RemoteNotificationRecord record = ios::ParseRemoteNotification(c.payload);
        EXPECT_EQ(record.alertBody, c.body);
        EXPECT_EQ(record.showView, c.showView);
        EXPECT_EQ(record.badge, c.badge);
        EXPECT_EQ(record.sound, c.sound);
        EXPECT_TRUE(record.userInfo.IsNull());
    }
    PlistValue withKeys = aps(PlistValue::String("x"), PlistValue::Integer(3), {});
    withKeys.Set("gift_id", PlistValue::Integer(12));
    withKeys.Set("kind", PlistValue::String("daily"));
    ios::RemoteNotificationRecord record = ios::ParseRemoteNotification(withKeys);
    EXPECT_EQ(record.badge, 3);
    // aps itself is taken out, and the two remaining keys are handed on.
    EXPECT_EQ(record.userInfo.Count(), 2u);
    EXPECT_FALSE(record.userInfo.Has("aps"));
    EXPECT_EQ(record.userInfo.Get("gift_id").AsInteger(), 12);
}

TEST(NotificationStore, KeepsWhatTheDelegateReceived) {
    ios::ResetNotificationStore();
    ios::AddLocalNotification(PlistValue::String("alarm"));
    ios::AddRemoteNotification(PlistValue::MakeDictionary());
    ios::SetDeviceToken({1, 2});
    // The second token replaces the first; their bytes are not joined.
    ios::SetDeviceToken({3});
    ios::SetRemoteNotificationError(ios::ErrorRecord{"NSCocoaErrorDomain", 3010, ""});
    EXPECT_EQ(ios::GetLocalNotifications().size(), 1u);
    EXPECT_EQ(ios::GetRemoteNotifications().size(), 1u);
    EXPECT_EQ(ios::GetDeviceToken(), std::vector<uint8_t>{3});
    EXPECT_EQ(ios::GetRemoteNotificationError(), "unknown error");
    ios::SetRemoteNotificationError(ios::ErrorRecord{"d", 1, "no network"});
    EXPECT_EQ(ios::GetRemoteNotificationError(), "no network");
    ios::ResetNotificationStore();

    EXPECT_EQ(ios::CalendarIdentifierForNumber(0), "NSGregorianCalendar");
    EXPECT_EQ(ios::CalendarIdentifierForNumber(10), "NSISO8601Calendar");
    EXPECT_EQ(ios::CalendarNumberForIdentifier("NSJapaneseCalendar"), 6);
    EXPECT_EQ(ios::CalendarIdentifierForNumber(11), "");
    EXPECT_EQ(ios::CalendarNumberForIdentifier("NSMarsCalendar"), -1);
    EXPECT_EQ(ios::FormatUncaughtException("std::runtime_error", "bad", "0 main"),
              "Uncaught exception: std::runtime_error: bad\n0 main");
}

TEST(SystemServices, VersionRangesCompareNumbersNotText) {
    ios::SetSystemNameAndVersion("iPhone OS", "8.1.3");
    // The range leaves out its upper end: 8.1.3 lies in 8.0 to 8.2, but 8.2 itself does not. With
    // 8.10 the second number is 10, greater than 2, though as text "8.10" sorts before "8.2".
    EXPECT_TRUE(ios::IsIOSVersionInRange("8.0", "8.2"));
    ios::SetSystemNameAndVersion("iPhone OS", "8.2");
    EXPECT_FALSE(ios::IsIOSVersionInRange("8.0", "8.2"));
    ios::SetSystemNameAndVersion("iPhone OS", "8.10");
    EXPECT_FALSE(ios::IsIOSVersionInRange("8.0", "8.2"));
    EXPECT_TRUE(ios::IsIOSVersionInRange("8.2", "9"));
    EXPECT_EQ(ios::CompareVersionTexts("7", "7.0.0"), 0);
    EXPECT_EQ(ios::CompareVersionTexts("6.1", "10.0"), -1);
    ios::SetSystemNameAndVersion("iPhone OS", "8.2");
}

TEST(SystemServices, CapturePermissionMapsThePlatformStatus) {
    const struct {
        int32_t platformStatus;
        int32_t answer;
    } statuses[] = {{0, 0}, {3, 1}, {1, 2}, {2, 2}};
    for (const auto& s : statuses) {
        ios::SetCaptureAuthorizationStatus(1, s.platformStatus);
        EXPECT_EQ(ios::CaptureAuthorization(1), s.answer) << s.platformStatus;
    }
    EXPECT_EQ(ios::CaptureAuthorization(3), 2);
    EXPECT_EQ(ios::CaptureAuthorization(0), 2);
    // The last status set in the loop is 2, which would answer 2. The answer 1 therefore shows
    // that without the query the stored status is not consulted; type 3 still answers 2.
    ios::SetCaptureAuthorizationQueryAvailable(false);
    EXPECT_EQ(ios::CaptureAuthorization(1), 1);
    EXPECT_EQ(ios::CaptureAuthorization(3), 2);
    ios::SetCaptureAuthorizationQueryAvailable(true);
    ios::SetCaptureAuthorizationStatus(1, 3);
}

TEST(SystemServices, SmallServices) {
    uint8_t digest[16];
    EXPECT_TRUE(ios::ComputeMD5("abc", 3, digest));
    const uint8_t expected[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                  0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    EXPECT_EQ(std::vector<uint8_t>(digest, digest + 16), std::vector<uint8_t>(expected, expected + 16));

    PlistValue headers = ios::StringMapToDictionary({{"Accept", "*/*"}, {"X-Id", "7"}});
    EXPECT_EQ(headers.Count(), 2u);
    EXPECT_EQ(headers.Get("X-Id").AsString(), "7");

    ios::SetMainBundleInfoDictionary(PlistValue::MakeDictionary());
    // The storyboard name is cached on its first read, and a missing name is cached too, so a new
    // dictionary has an effect only after this reset.
    ios::ResetLaunchStoryboardNameForTests();
    EXPECT_EQ(ios::LaunchStoryboardName(), nullptr);
    PlistValue info = PlistValue::MakeDictionary();
    info.Set("UILaunchStoryboardName", PlistValue::String("Launch"));
    ios::SetMainBundleInfoDictionary(info);
    EXPECT_EQ(ios::LaunchStoryboardName(), nullptr);  // read once and kept
    ios::ResetLaunchStoryboardNameForTests();
    EXPECT_STREQ(ios::LaunchStoryboardName(), "Launch");
    ios::ResetLaunchStoryboardNameForTests();
    ios::ReloadMainBundleInfoDictionary();

    ios::SetLibraryFolder("/tmp/lib/");
    EXPECT_EQ(ios::LibraryFolder(), "/tmp/lib");
    ios::SetLibraryFolder("");
    double perTick = 0;
    ios::TimeSinceStartup(&perTick);
    EXPECT_DOUBLE_EQ(perTick, 1e-9);
}

TEST(SystemAppEnvironment, BundleInformationComesFromTheInfoPlistUnlessTheShellSetsIt) {
    PlistValue info = PlistValue::MakeDictionary();
    info.Set("MorvaTestBundleKey", PlistValue::String("com.example.from-plist"));
    info.Set("MorvaTestNumberKey", PlistValue::Integer(3));
    ios::SetMainBundleInfoDictionary(info);
    ios::AppEnvironment& system = ios::CurrentAppEnvironment();
    EXPECT_EQ(system.MainBundleInfo("MorvaTestBundleKey"), "com.example.from-plist");
    EXPECT_EQ(system.MainBundleInfo("MorvaTestNumberKey"), "");  // texts only
    EXPECT_EQ(system.MainBundleInfo("MorvaTestMissingKey"), "");
    // An integer is present under this key, yet the answer is the same as for a missing key, so a
    // caller cannot tell the two apart here.
    EXPECT_FALSE(system.MainBundleValue("MorvaTestNumberKey").has_value());
    EXPECT_FALSE(system.MainBundleValue("MorvaTestMissingKey").has_value());
    ios::SetMainBundleInfo("MorvaTestBundleKey", "com.example.set");
    EXPECT_EQ(system.MainBundleInfo("MorvaTestBundleKey"), "com.example.set");
    ios::ReloadMainBundleInfoDictionary();
}

TEST(WebViewController, TheErrorPageShowsTheDescriptionAsText) {
    ios::WebViewController controller;
    controller.Load("https://example.com/help");
    EXPECT_TRUE(controller.IsShown());
    EXPECT_TRUE(controller.IsStatusBarShown());
    // The text holds <, >, &, ' and ". If & were replaced after the others, the &lt; made from <
    // would become &amp;lt;, so comparing the exact page also checks the order of replacement.
    controller.DidFailLoadWithError("<script>alert('x')</script> & \"more\"");
    EXPECT_EQ(controller.LoadedHTML(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>&lt;script&gt;alert(&#39;x&#39;)&lt;/"
              "script&gt; &amp; &quot;more&quot;</font></center></html>");
    controller.Action();
    EXPECT_FALSE(controller.IsShown());
    EXPECT_FALSE(controller.IsStatusBarShown());
}

// A stepped clock's wait is offered what is left of a real refresh period since the last step, and only that: never
// before the first step, never after a step that came a period or more after the one before. The steps themselves
// stay one period of the clock's time each, however long the wait held them.
TEST(FrameClock, ASteppedClockOffersItsWaitTheRestOfARealRefreshPeriod) {
    // Static, so that the lambda below can fill it without capturing anything. A static outlives a
    // repeated run of the test, hence the clear.
    static std::vector<double> offered;
    offered.clear();
    ios::FrameClock& clock = ios::GetFrameClock();
    clock.SetStepped(0.05);
    clock.SetStepWait([](double seconds) { offered.push_back(seconds); });
    clock.WaitForNextRefresh();
    EXPECT_TRUE(offered.empty());
    clock.WaitForNextRefresh();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_GT(offered[0], 0.0);
    EXPECT_LE(offered[0], 0.05);
    // 60 ms is longer than the 50 ms period, so nothing is left to wait for and the callback is
    // not called.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    clock.WaitForNextRefresh();
    EXPECT_EQ(offered.size(), 1u);
    EXPECT_EQ(clock.Refreshes(), 3u);
    // Three steps of 0.05 s make 0.15 s, although a real sleep of 60 ms lies among them: stepped
    // time does not follow real time.
    EXPECT_DOUBLE_EQ(clock.Now(), 0.15);
    // A new stepped run starts without a last step to measure from.
    clock.SetStepped(0.05);
    clock.WaitForNextRefresh();
    EXPECT_EQ(offered.size(), 1u);
    clock.SetStepWait(nullptr);
}

// A present that says it waited for the refresh starts the next frame at once. Presents that say so faster than the
// refreshes come (a swap slowed by its copy, without vertical sync) run the count at most a refresh or two ahead of
// the real clock, so the next wait that sleeps sleeps for a refresh or two, not for every present that said so (60
// of them here: a second).
TEST(FrameClock, PresentsThatWaitedDoNotRunTheRealClockAheadOfItsRefreshes) {
    ios::FrameClock& clock = ios::GetFrameClock();
    clock.SetReal();
    uint64_t last = 0;
    for (int i = 0; i < 60; ++i) {
        clock.NoteRefreshWaitedByPresent();
        last = clock.WaitForNextRefresh();
    }
    EXPECT_LE(last, clock.Refreshes() + 3);
    const auto start = std::chrono::steady_clock::now();
    const uint64_t next = clock.WaitForNextRefresh();
    const double slept = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(next, last);
    // Half a second lies between the refresh or two that is expected and the full second that
    // sixty counted presents would cost, which leaves room for a slow machine.
    EXPECT_LT(slept, 0.5);
    clock.SetStepped(1.0 / 60.0);
}

TEST(MainRunLoop, RunsNextTurnCallsBlocksAndTimersBeforeTheNextRefresh) {
    ios::RunLoop& loop = ios::GetMainRunLoop();
    loop.Reset();
    // Steps of 0.01 s put the timer's 0.025 s between refreshes 2 and 3, so it is due at 0.03 s.
    // The link with interval 2 runs at refreshes 2 and 4, with the timer between them.
    ios::GetFrameClock().SetStepped(0.01);
    std::vector<std::string> order;
    loop.AddTimer(0.025, false, [&] { order.push_back("timer"); });
    ios::DisplayLink* link =
        loop.AddDisplayLink([&] { order.push_back("link@" + std::to_string(ios::GetFrameClock().Refreshes())); });
    link->SetFrameInterval(2);
    // A call added while a turn runs waits for the next one, so "later turn" comes after "block",
    // and a call that keeps adding itself cannot hold the loop in one turn.
    loop.PerformNextTurn([&] {
        order.push_back("turn");
        loop.PerformNextTurn([&] { order.push_back("later turn"); });
    });
    // The join makes sure that the block is queued before the loop first runs, so its place in the
    // order does not depend on thread timing.
    std::thread([&] { loop.DispatchMainAsync([&] { order.push_back("block"); }); }).join();
    for (int i = 0; i < 8; ++i) loop.RunOnce();
    // The list ends at link@4, so the eight calls bring fewer than six refreshes: a call of
    // RunOnce does not always reach a refresh.
    EXPECT_EQ(order, (std::vector<std::string>{"turn", "block", "later turn", "link@2", "timer", "link@4"}));
    // The callbacks hold order by reference, so they have to be dropped before it goes out of
    // scope.
    loop.Reset();
}

}  // namespace
