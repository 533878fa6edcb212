/*
 * Checks device facts, system services and screen state, mostly with tables of inputs and expected
 * results. Much of what is tested is process-wide: the hardware model, the standard preferences
 * path, the cached language and identifier, the network state, the documents folder and the screen
 * manager. Tests therefore set the state they need before asking, and several put it back for
 * whatever runs next. Where an answer is cached, a reset call between two questions plays the part
 * of a new launch. For the network cache, the clock and the interface reader are replaced by
 * functions over plain variables, so time passes without waiting.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/UserDefaults.h"

namespace {

TEST(DeviceInfoTest, GenerationAndDensityFollowTheModelText) {
    struct Case {
        const char* model;
        int32_t generation;
        float dpi;
    };
    // Three results lie above 10000, one for each of the phone, pod and pad prefixes. iPad5,1 and
    // iPad5,2 share 10002, while iPad5,3 has 24 of its own. Text of no known family, the empty
    // text included, gives generation 0, and generation 0 gives density -1.
    const Case cases[] = {
        {"iPhone2,1", 3, 163},     {"iPhone3,3", 8, 326},
        {"iPhone5,2", 13, 326},    {"iPhone5,3", 17, 326},
        {"iPhone7,2", 21, 326},    {"iPhone7,1", 22, 401},
        {"iPhone1,2", 10001, 326}, {"iPod4,1", 9, 326},
        {"iPod5,1", 14, 326},      {"iPod7,1", 10003, 326},
        {"iPad1,1", 7, 132},       {"iPad2,4", 10, 132},
        {"iPad2,5", 15, 163},      {"iPad3,4", 16, 264},
        {"iPad4,1", 19, 264},      {"iPad4,4", 20, 326},
        {"iPad4,7", 23, 326},      {"iPad5,1", 10002, 264},
        {"iPad5,2", 10002, 264},   {"iPad5,3", 24, 264},
        {"x86_64", 0, -1},         {"", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(ios::DeviceGenerationFromModel(c.model), c.generation);
        // The density is asked for the expected generation, not for the one just computed, so a
        // mistake in the model table does not also show up as a density failure.
        EXPECT_EQ(ios::DeviceDpiForGeneration(c.generation), c.dpi);
    }
    // The functions without arguments answer from the stored model, so it has to be set before
    // they are asked.
    ios::SetHardwareModel("iPad4,4");
    EXPECT_EQ(ios::HardwareModel(), "iPad4,4");
    EXPECT_EQ(ios::DeviceGeneration(), 20);
    EXPECT_EQ(ios::DeviceDpi(), 326.0f);
    // Processor count and memory come from the machine running the test, so only lower bounds can
    // be checked.
    EXPECT_GE(ios::ProcessorCount(), 1);
    EXPECT_GT(ios::PhysicalMemoryMB(), 0);
    ios::SetSystemNameAndVersion("iPhone OS", "8.1.3");
    EXPECT_EQ(ios::OperatingSystemText(), "iPhone OS 8.1.3");
}

TEST(DeviceInfoTest, LanguageComesFromTheFirstPreferredLanguageOnce) {
    struct Case {
        const char* code;
        int32_t language;
    };
    // A region or script suffix is allowed after the code. An unknown code, a single letter and
    // the empty text all end at 40.
    const Case cases[] = {{"zh-Hans", 6}, {"pt-BR", 28}, {"iw", 17}, {"hr", 31}, {"nb", 26},
                          {"ja", 22},     {"xx", 40},    {"e", 40},  {"", 40}};
    for (const Case& c : cases) EXPECT_EQ(ios::SystemLanguageFromCode(c.code), c.language) << c.code;

    char pattern[] = "/tmp/morva-lang-XXXXXX";
    // mkdtemp writes the final name into its argument, which is why the pattern is a writable
    // array and not a pointer to a literal.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    ios::SetStandardUserDefaultsPath(std::string(pattern) + "/UserDefaults.prefs");
    // The global domain is process-wide: the test puts its languages back.
    const std::optional<ios::DefaultsValue> saved = ios::UserDefaults::Standard().ValueForKey("AppleLanguages");
    ios::DefaultsValue list;
    list.kind = ios::DefaultsKind::StringArray;
    list.texts = {"ja-JP", "en"};
    ios::UserDefaults::Standard().SetGlobalValue("AppleLanguages", list);
    // The reset has to come after the list is stored: the first SystemLanguage call after a reset
    // fixes the answer, as the unchanged 22 below shows once the list has become "fr".
    ios::ResetSystemLanguageForTests();
    EXPECT_EQ(ios::SystemLanguage(), 22);
    list.texts = {"fr"};
    ios::UserDefaults::Standard().SetGlobalValue("AppleLanguages", list);
    EXPECT_EQ(ios::SystemLanguage(), 22);  // computed once
    list.texts.clear();
    ios::UserDefaults::Standard().SetGlobalValue("AppleLanguages", list);
    ios::ResetSystemLanguageForTests();
    // An empty list gives the same 40 as an unknown code.
    EXPECT_EQ(ios::SystemLanguage(), 40);
    if (saved) ios::UserDefaults::Standard().SetGlobalValue("AppleLanguages", *saved);
    // Drops the 40 cached from the empty list, so the next caller computes the language again.
    ios::ResetSystemLanguageForTests();
    ::rmdir(pattern);
}

// Quiets and counts the log reporter's errors.
// One installation keeps one identifier across launches, whatever happens to the preferences; another
// installation (another sandbox) gets another.
TEST(DeviceInfoTest, TheDeviceIdentifierIsStableAcrossRelaunches) {
    // Both arrays start with the same text. mkdtemp fills in a different ending for each, and the
    // two folders then stand for two installations.
    char first[] = "/tmp/morva-identity-XXXXXX";
    char second[] = "/tmp/morva-identity-XXXXXX";
    ASSERT_NE(::mkdtemp(first), nullptr);
    ASSERT_NE(::mkdtemp(second), nullptr);
    ios::SetStandardUserDefaultsPath(std::string(first) + "/UserDefaults.prefs");
    // Forgetting clears only the identifier held in memory. The next call has to go back to what
    // is stored beside the current preferences path, as it would after a relaunch.
    ios::ForgetDeviceIdentifierForTests();
    const std::string identifier = ios::DeviceIdentifier();
    ASSERT_TRUE(ios::IsDeviceIdentifierText(identifier)) << identifier;
    // In the 8-4-4-4-12 form, index 14 is the first digit of the third group (8 + 1 + 4 + 1),
    // where a UUID carries its version.
    EXPECT_EQ(identifier[14], '4') << "a random UUID";

    // Every preference removed, as the managed DeleteAll does, then a relaunch.
    ios::UserDefaults& standard = ios::UserDefaults::Standard();
    for (const std::string& key : standard.DictionaryRepresentationKeys()) standard.Remove(key);
    standard.Synchronize();
    ios::ForgetDeviceIdentifierForTests();
    EXPECT_EQ(ios::DeviceIdentifier(), identifier);

    // A damaged stored value is replaced by a new identifier, which is then kept.
    {
        // The identifier lives in its own file in the same folder as the preferences, so removing
        // every preference leaves it alone. A separate store overwrites it here, and Synchronize
        // must succeed before the identifier is forgotten, or the old value would still be on
        // disk.
        ios::UserDefaults store;
        store.Open(std::string(first) + "/DeviceIdentity.prefs");
        store.SetString("MorvaDeviceIdentifier", "not-an-identifier");
        ASSERT_TRUE(store.Synchronize());
    }
    ios::ForgetDeviceIdentifierForTests();
    const std::string replaced = ios::DeviceIdentifier();
    EXPECT_TRUE(ios::IsDeviceIdentifierText(replaced)) << replaced;
    // Forgetting once more shows that the replacement was written to disk and not merely held in
    // memory.
    ios::ForgetDeviceIdentifierForTests();
    EXPECT_EQ(ios::DeviceIdentifier(), replaced);

    ios::SetStandardUserDefaultsPath(std::string(second) + "/UserDefaults.prefs");
    ios::ForgetDeviceIdentifierForTests();
    EXPECT_NE(ios::DeviceIdentifier(), replaced);
    // Leaves no identifier in memory that belongs to a folder about to be removed.
    ios::ForgetDeviceIdentifierForTests();

    for (const char* form : {"0123ABCD-0123-4567-89AB-CDEF01234567"}) EXPECT_TRUE(ios::IsDeviceIdentifierText(form));
    // One defect each: lower-case digits, a digit where the first dash belongs, a last group of
    // eleven digits, and a G among the hexadecimal digits.
    for (const char* form : {"0123abcd-0123-4567-89ab-cdef01234567", "0123ABCD00123-4567-89AB-CDEF01234567",
                             "0123ABCD-0123-4567-89AB-CDEF0123456", "0123ABCG-0123-4567-89AB-CDEF01234567"})
        EXPECT_FALSE(ios::IsDeviceIdentifierText(form)) << form;
    for (char* folder : {first, second}) {
        const std::string command = std::string("rm -rf '") + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

TEST(DeviceInfoTest, RenderingResolutionFollowsTargetResolution) {
    struct Case {
        int32_t target, generation;
        double screenWidth, screenHeight;
        int32_t width, height;
    };
    // Generation numbers as DeviceGenerationFromModel returns them for iPhone3,3, iPad1,1 and
    // iPhone7,2.
    const int32_t kIPhone4 = 8, kIPad1Gen = 7, kIPhone6 = 21;
    // Targets 3 and 4 scale the screen by a factor that depends on the generation, and the result
    // is cut, not rounded: 750 x 1334 at 0.75 is 562.5 x 1000.5 and becomes 562 x 1000. Targets 5,
    // 6 and 7 give a fixed size whatever the screen. Targets 0 and 2 keep the screen size, also
    // cut, so 1079.7 becomes 1079.
    const Case cases[] = {
        {3, kIPhone4, 640, 960, 384, 576},         {3, kIPad1Gen, 768, 1024, 384, 512},
        {3, kIPhone6, 750, 1334, 562, 1000},       {4, kIPhone4, 640, 960, 512, 768},
        {4, kIPad1Gen, 768, 1024, 576, 768},       {4, kIPhone6, 750, 1334, 750, 1334},
        {5, kIPhone6, 750, 1334, 320, 480},        {6, kIPhone6, 750, 1334, 640, 960},
        {6, kIPad1Gen, 768, 1024, 640, 960},       {7, kIPhone4, 640, 960, 768, 1024},
        {0, kIPhone6, 1079.7, 1919.5, 1079, 1919}, {2, kIPhone4, 640, 960, 640, 960},
    };
    for (const Case& c : cases) {
        int32_t width = -1, height = -1;
        ios::RenderingResolutionFor(c.target, c.generation, c.screenWidth, c.screenHeight, width, height);
        EXPECT_EQ(width, c.width) << c.target << " on " << c.generation;
        EXPECT_EQ(height, c.height) << c.target << " on " << c.generation;
    }
    // The factors are single-precision values.
    EXPECT_EQ(ios::RenderingResolutionFactor(3, kIPhone4), 0.6000000238418579);
    EXPECT_EQ(ios::RenderingResolutionFactor(4, kIPhone4), 0.800000011920929);
    // 0.6 held as a float and widened to double is 0.6000000238418579, so a factor computed in
    // double precision would fail these exact comparisons.
    EXPECT_NE(ios::RenderingResolutionFactor(3, kIPhone4), 0.6);
}

// The filter stays installed for the life of the object and answers 0 for every message. Removing
// it in the destructor also covers the early return of a failed ASSERT.
struct QuietErrors {
    QuietErrors() {
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    ~QuietErrors() { SetConsoleFilterCallback(nullptr); }
};

TEST(SystemServicesTest, OpenURLAcceptsOnlyPlainHttpAndHttps) {
    QuietErrors quiet;
    // Empties the list of opened URLs, so the count below covers this test alone.
    ios::TakeOpenedURLs();
    struct Case {
        const char* url;
        bool accepted;
    };
    // Schemes are compared without regard to case and as a whole: "lines" and "itms-appsx" are
    // refused although they begin with an accepted scheme. A raw space or line break refuses the
    // URL, while an escaped %20 passes. For http and https, something must follow the two slashes.
    const Case cases[] = {
        {"http://example.com/a?b=c", true},
        {"HTTPS://example.com/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.com?subject=Help", true},
        {"mailto:a@example.com?subject=a b", false},
        {"http:/example.com", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; rm -rf /", false},
        {"$(reboot)", false},
        {"", false},
        {" http://example.com", false},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"line://msg/text/a%20b", true},
        {"line://msg/text/a b", false},
        {"lines://x", false},
        {"itms-appsx://x", false},
        {"itms-services://?action=download", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ios::OpenURLWithSystem(c.url), c.accepted) << c.url;
    const std::vector<std::string> opened = ios::TakeOpenedURLs();
    // Only the accepted URLs are recorded, in call order and with their spelling unchanged, so
    // "HTTPS" stays in capitals.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0], "http://example.com/a?b=c");
    EXPECT_EQ(opened[1], "HTTPS://example.com/");
    EXPECT_EQ(opened[2], "mailto:a@example.com?subject=Help");
    EXPECT_EQ(opened[4], "line://msg/text/a%20b");
}

TEST(SystemServicesTest, FileNamesJoinedToAFolderNeverLeaveIt) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;  // null: refused
    };
    // ".." is refused only as a whole path component, so "..png" and "a..b/c" pass. "a/.." is
    // refused even though it would lead back to the folder itself. Trailing slashes of the folder
    // collapse into one.
    const Case cases[] = {
        {"/docs", "shot.png", "/docs/shot.png"},
        {"/docs/", "a/b.png", "/docs/a/b.png"},
        {"/docs//", "..png", "/docs/..png"},
        {"/docs", "a..b/c", "/docs/a..b/c"},
        {"/docs", "../etc/passwd", nullptr},
        {"/docs", "a/../../x", nullptr},
        {"/docs", "a/..", nullptr},
        {"/docs", "/etc/passwd", nullptr},
        {"/docs", "", nullptr},
    };
    for (const Case& c : cases) {
        // Starting from "stale" shows that a refusal also clears the output, leaving no old path
        // for a caller to use by mistake.
        std::string out = "stale";
        const bool ok = ios::JoinBelowFolder(c.folder, c.name, out);
        EXPECT_EQ(ok, c.joined != nullptr) << c.name;
        EXPECT_EQ(out, c.joined != nullptr ? c.joined : "") << c.name;
    }
}

TEST(SystemServicesTest, ReachabilityCanBeSetAndReturnsToTheInterfaceCheck) {
    ios::SetNetworkReachState(1);
    EXPECT_EQ(ios::NetworkReachState(), 1);
    ios::SetNetworkReachState(0);
    EXPECT_EQ(ios::NetworkReachState(), 0);
    // -1 hands the answer back to the interface check. Its result depends on the host, so either 0
    // or 2 is accepted.
    ios::SetNetworkReachState(-1);
    const int32_t state = ios::NetworkReachState();
    EXPECT_TRUE(state == 0 || state == 2);
}

namespace reach {
uint64_t g_Nanoseconds = 0;
uint64_t SteppedClock() { return g_Nanoseconds; }
int g_Reads = 0;
int32_t g_Interfaces = 2;
// Counts its calls, which lets a test tell a cached answer from a fresh reading that happens to
// return the same value.
int32_t CountedInterfaces() {
    ++g_Reads;
    return g_Interfaces;
}
}  // namespace reach

// The chat asks every frame; the interfaces are read when the last reading is a second old, so a change shows
// within a second and a frame's question costs no system call.
TEST(SystemServicesTest, TheInterfacesAreReadAgainOnceTheirAnswerIsASecondOld) {
    using namespace reach;
    g_Nanoseconds = 0;
    g_Reads = 0;
    g_Interfaces = 2;
    SetMonotonicClock(&SteppedClock);
    ios::SetNetworkInterfaceReader(&CountedInterfaces);
    // Also drops a reading left by an earlier test, so the first question at time 0 has to read.
    ios::SetNetworkReachState(-1);
    const uint64_t ms = 1000000;
    struct Step {
        uint64_t atMs;
        int32_t interfaces;  // what the machine's interfaces say from then on
        int32_t answer;
        int reads;  // readings so far
    } steps[] = {
        {0, 2, 2, 1},    {16, 2, 2, 1},   {500, 0, 2, 1},  {990, 0, 2, 1},
        {1010, 0, 0, 2}, {1026, 2, 0, 2}, {2020, 2, 2, 3}, {2100, 2, 2, 3},
    };
    // The age runs from the last reading, not from the last change. The interfaces change at 500
    // ms, but the reading of 0 ms still answers at 990; at 1010 it is too old and is replaced.
    // That second reading then holds until 2020. Ten questions per step add one reading at most.
    for (const Step& step : steps) {
        g_Nanoseconds = step.atMs * ms;
        g_Interfaces = step.interfaces;
        for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(ios::NetworkReachState(), step.answer) << step.atMs;
        EXPECT_EQ(g_Reads, step.reads) << step.atMs;
    }
    // A set state answers without a reading; going back to the interfaces reads them afresh.
    ios::SetNetworkReachState(1);
    EXPECT_EQ(ios::NetworkReachState(), 1);
    EXPECT_EQ(g_Reads, 3);
    g_Interfaces = 0;
    // The last reading is only 80 ms old here (2020 to 2100), so it is the return to -1, not age,
    // that forces the new one.
    ios::SetNetworkReachState(-1);
    EXPECT_EQ(ios::NetworkReachState(), 0);
    EXPECT_EQ(g_Reads, 4);
    // A clock installed since starts its time again: a reading stamped later than its time is read again.
    SetMonotonicClock(&SteppedClock);
    g_Interfaces = 2;
    EXPECT_EQ(ios::NetworkReachState(), 2);
    EXPECT_EQ(g_Reads, 5);
    SetMonotonicClock(nullptr);
    ios::SetNetworkInterfaceReader(nullptr);
    // Drops the reading stamped by the stepped clock, which would mean nothing against another
    // clock.
    ios::SetNetworkReachState(-1);
}

TEST(ScreenTest, CaptureRequestsClampTheSuperSizeAndRefuseEscapingNames) {
    QuietErrors quiet;
    ios::SetDocumentsFolder("/home/player/Documents/");
    std::string path;
    int32_t superSize = -1;
    // The super size is held between 0 and 16: 40 becomes 16 here, and -3 becomes 0 further down.
    EXPECT_TRUE(ios::RequestScreenCapture("first.png", 40));
    EXPECT_TRUE(ios::RequestScreenCapture("second.png", 40));  // replaces the first
    ASSERT_TRUE(ios::TakePendingScreenCapture(path, superSize));
    EXPECT_EQ(path, "/home/player/Documents/second.png");
    EXPECT_EQ(superSize, 16);
    // Taking a request empties the single pending slot.
    EXPECT_FALSE(ios::IsScreenCapturePending());
    EXPECT_TRUE(ios::RequestScreenCapture("third.png", -3));
    ASSERT_TRUE(ios::TakePendingScreenCapture(path, superSize));
    EXPECT_EQ(superSize, 0);
    // A refused name must leave nothing pending, which the check after these two calls confirms.
    EXPECT_FALSE(ios::RequestScreenCapture("../../.profile", 1));
    EXPECT_FALSE(ios::RequestScreenCapture("/tmp/x.png", 1));
    EXPECT_FALSE(ios::IsScreenCapturePending());
    ios::SetDocumentsFolder("");
}

TEST(ScreenTest, DisplayLinkIntervals) {
    struct Case {
        int32_t fps;
        int32_t atCreation;
        int32_t onChange;
    };
    // The interval is 60 / fps in whole numbers and at least 1: 45 gives 1, 20 gives 3, and 120 is
    // raised from 0 to 1. Only for 0 and -1 do the two functions differ: 2 at creation, 1 on a
    // change.
    const Case cases[] = {{60, 1, 1}, {30, 2, 2}, {45, 1, 1}, {20, 3, 3}, {0, 2, 1}, {-1, 2, 1}, {120, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ios::DisplayLinkIntervalAtCreation(c.fps), c.atCreation) << c.fps;
        EXPECT_EQ(ios::DisplayLinkIntervalForChange(c.fps), c.onChange) << c.fps;
    }
    ios::CreateDisplayLink(-1);
    EXPECT_EQ(ios::DisplayLinkFrameInterval(), 2);
    ios::DisplayLinkFramerateChange(20);
    EXPECT_EQ(ios::DisplayLinkFrameInterval(), 3);
}

TEST(ScreenTest, RequestedResolutionFollowsTheOrientation) {
    ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    // The screen manager is shared by the whole process, so the test resets it both before and
    // after.
    screen.Reset();
    screen.RequestOrientation(1);
    // The request is turned to fit the orientation: 1024 x 768 reads as 768 x 1024 under
    // orientation 1, and its width is 1024 again under orientation 3.
    screen.RequestResolution(1024, 768);
    EXPECT_EQ(screen.GetRequestedWidth(), 768);
    EXPECT_EQ(screen.GetRequestedHeight(), 1024);
    screen.RequestOrientation(3);
    EXPECT_EQ(screen.GetRequestedWidth(), 1024);
    // A request of 0 x 0 withdraws the earlier one, so the width follows the surface. With 640 x
    // 960 requested later, that size is reported although the surface is 1536 x 2048.
    screen.RequestResolution(0, 0);
    screen.UpdateSurfaceSize(768, 1024, 3);
    EXPECT_EQ(screen.GetScreenOrientation(), 2);
    EXPECT_EQ(screen.GetWidth(), 768);
    screen.RequestOrientation(1);
    screen.RequestResolution(640, 960);
    screen.UpdateSurfaceSize(1536, 2048, 1);
    EXPECT_EQ(screen.GetWidth(), 640);
    EXPECT_EQ(screen.GetHeight(), 960);
    // -1 disables the idle timer. -2 enables it again and reads back as 15, not as the value
    // passed in.
    screen.SetSleepTimeout(-1);
    EXPECT_TRUE(screen.IsIdleTimerDisabled());
    screen.SetSleepTimeout(-2);
    EXPECT_FALSE(screen.IsIdleTimerDisabled());
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
    screen.Reset();
}

}  // namespace
