/*
 * Drives the app controller through application events, a hand-turned run loop and a stepped frame
 * clock, with the engine's entry points swapped for recorders that append a word to a log. The
 * base fixture resets the process-wide shell and platform state, installs the recorders and makes
 * its own controller the application's delegate. Tests then send events and compare the log, the
 * posted notifications or the recorded assertion failures. Start() brings a test to the running
 * state with an empty log, and RunOneTick() carries it through one display link firing and its
 * frame. A derived fixture adds player settings, so that the rendering API choice can be run over
 * a table of versions, frameworks and devices.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/tests/ShellWorld.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/NotificationStore.h"
#include "platform/ios/Screen.h"

namespace ShellControllerSuite {

// What the controller asked of the engine, in order.
struct EngineCallLog {
    // Tests compare the whole vector, so a surplus call or a changed order fails just as a missing
    // call does.
    std::vector<std::string> calls;
    // Written by the setPause recorder and read back by isPaused, so the controller sees the pause
    // state it last asked for.
    bool paused = false;
    int exitStatus = -1;
};
// The recorders capture nothing and reach the current fixture's log through this pointer. It is
// set first in SetUp and cleared last in TearDown, so it is valid for as long as the recorders are
// installed.
EngineCallLog* s_Log = nullptr;
// Dereferences s_Log without a test, so it may run only between SetUp and TearDown.
void Note(const std::string& call) { s_Log->calls.push_back(call); }

// Starts from the default table, so an entry that is not replaced below keeps its default
// behaviour. Both boot recorders return true, which lets the controller carry on as after a
// successful start.
MorvaEngineEntryPoints RecordingEntryPoints() {
    MorvaEngineEntryPoints entry = MorvaDefaultEngineEntryPoints();
    entry.bootEngineNoGfx = [](const std::string&) {
        Note("bootNoGfx");
        return true;
    };
    entry.bootEngineGfx = [] {
        Note("bootGfx");
        return true;
    };
    entry.loadFirstLevel = [] { Note("loadFirstLevel"); };
    entry.shutdown = [] { Note("shutdown"); };
    entry.setFocus = [](bool focused) { Note(focused ? "focus" : "unfocus"); };
    // Besides logging, this keeps the state that isPaused reports.
    entry.setPause = [](bool paused) {
        Note(paused ? "pause" : "resume");
        s_Log->paused = paused;
    };
    entry.isPaused = [] { return s_Log->paused; };
    // The two frame entries log different words, so a test can tell the frame forced by a resign
    // ("step") from one run by a display link tick ("advance").
    entry.stepPlayerLoop = [] { Note("step"); };
    entry.advancePlayerLoop = [] { Note("advance"); };
    // Reports success without a note, so device creation does not appear in the expected
    // sequences.
    entry.initializeGfxDevice = [](int) { return true; };
    entry.onLocalNotification = [](const ios::PlistValue&) { Note("localNotification"); };
    entry.onRemoteNotification = [](const ios::PlistValue&) { Note("remoteNotification"); };
    entry.onRemoteNotificationToken = [](const std::vector<uint8_t>&) { Note("token"); };
    entry.onRemoteNotificationError = [](const ios::ErrorRecord&) { Note("registrationError"); };
    return entry;
}

class ShellControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_Log = &log_;
        ResetMorvaShellStateForTests();
        MorvaSetSelectedRenderingAPI(0);
        ios::Application::Shared().ResetForTests();
        ios::GetMainRunLoop().Reset();
        ios::NotificationCenter::Default().Reset();
        ios::SetMainDisplayLink(nullptr);
        // Time moves in steps of 1/60 s instead of following the wall clock, so frame spacing can
        // be compared to within 1e-9.
        ios::GetFrameClock().SetStepped(1.0 / 60.0);
        ios::SetGLESProbeMode(ios::GLESProbeMode::Switch);
        // The result is dropped: failures recorded before this test must not show up in its own
        // exact comparisons.
        ios::TakeAssertionFailures();
        ios::SetSystemNameAndVersion("iPhone OS", "8.2");
        // The version flags are computed from the version string, so this call has to follow each
        // change of it.
        SetSystemVersionFlags();
        // Saved before the next line overwrites the table; the other way round, TearDown would put
        // the recorders back.
        saved_ = GetMorvaEngineEntryPoints();
        GetMorvaEngineEntryPoints() = RecordingEntryPoints();
        // Comes after the recorders are in place, so no event can reach the controller while the
        // default entry points are still installed.
        ios::Application::Shared().SetDelegate(&controller_);
    }
    void TearDown() override {
        // The recorders leave the table before s_Log becomes null below, as Note would otherwise
        // write through a null pointer.
        GetMorvaEngineEntryPoints() = saved_;
        ios::Application::Shared().ResetForTests();
        ios::GetMainRunLoop().Reset();
        ios::SetMainDisplayLink(nullptr);
        MorvaSetSelectedRenderingAPI(0);
        s_Log = nullptr;
    }
    // Launch, activation and the scheduled start on the next turn.
    void Start() {
        ios::Application& app = ios::Application::Shared();
        app.Launch();
        app.BecomeActive();
        // Activation only schedules the graphics start-up; this turn of the loop performs it.
        ios::GetMainRunLoop().RunOnce();
        // A fatal assertion returns from this helper only, not from the test that called it, so
        // after a failure here the test goes on with an uncleared log.
        ASSERT_TRUE(IsMorvaEngineStarted());
        // Drops the launch and activation calls, so tests compare just what follows the start.
        log_.calls.clear();
    }
    // Turns of the run loop until the display link has fired once more and its frame ran.
    void RunOneTick() {
        ios::DisplayLink* link = controller_.morvaDisplayLink();
        ASSERT_NE(link, nullptr);
        const uint64_t fires = link->FireCount();
        // The limit of 20 turns makes a link that never fires fail the assertion below instead of
        // looping for ever.
        for (int i = 0; i < 20 && link->FireCount() == fires; ++i) ios::GetMainRunLoop().RunOnce();
        // Asks for exactly one more firing, so a link that fired twice in one turn is caught as
        // well.
        ASSERT_EQ(link->FireCount(), fires + 1);
        ASSERT_TRUE(link->IsPaused());  // the frame is queued
        // Firing pauses the link and queues the frame. This extra turn runs the queued work, after
        // which the callers expect the link to be running again.
        ios::GetMainRunLoop().RunOnce();
    }

    EngineCallLog log_;
    MorvaEngineEntryPoints saved_{};
    MorvaAppController controller_;
};

TEST_F(ShellControllerTest, LaunchBootsWithoutGraphicsAndTheFirstActivationStartsOnTheNextTurn) {
    ios::Application& app = ios::Application::Shared();
    app.Launch();
    EXPECT_EQ(log_.calls, std::vector<std::string>{"bootNoGfx"});
    EXPECT_EQ(controller_.renderingAPI(), apiOpenGLES3);  // no Metal framework here
    app.BecomeActive();
    EXPECT_TRUE(IsMorvaStartScheduled());
    EXPECT_EQ(log_.calls.size(), 1u);  // the graphics start-up waits for the next turn
    ios::GetMainRunLoop().RunOnce();
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"bootNoGfx", "bootGfx", "loadFirstLevel", "focus"}));
    EXPECT_TRUE(IsMorvaEngineStarted());
    // SetUp cleared the main display link, so without this check the comparison below would also
    // hold for two null pointers.
    ASSERT_NE(controller_.morvaDisplayLink(), nullptr);
    EXPECT_EQ(ios::GetMainDisplayLink(), controller_.morvaDisplayLink());
    EXPECT_TRUE(ios::TakeAssertionFailures().empty());
}

TEST_F(ShellControllerTest, ResignBeforeTheFirstActivationWasProcessedMakesNoEngineCall) {
    ios::Application& app = ios::Application::Shared();
    app.Launch();
    app.BecomeActive();
    app.ResignActive();
    // The resign came while the start was still pending, so neither "unfocus" nor "pause" is sent,
    // unlike a resign after Start().
    EXPECT_EQ(log_.calls, std::vector<std::string>{"bootNoGfx"});
    // The shell still remembers that it is inactive; the next activation depends on this.
    EXPECT_TRUE(IsMorvaShellInactive());
    ios::GetMainRunLoop().RunOnce();  // the scheduled start still runs
    log_.calls.clear();
    app.BecomeActive();
    // "resume" is sent although no "pause" was logged before it: the remembered inactive state
    // brings it about, not an earlier pause call.
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"resume", "focus"}));
    EXPECT_FALSE(IsMorvaShellInactive());
}

TEST_F(ShellControllerTest, ASecondActivationBeforeTheStartSchedulesNoSecondStart) {
    ios::Application& app = ios::Application::Shared();
    app.Launch();
    // The delegate method is called directly, which delivers two activations with no resign
    // between them.
    controller_.DidBecomeActive(app);
    controller_.DidBecomeActive(app);
    ios::GetMainRunLoop().RunOnce();
    // A second start, had one been queued, would get its chance to run in this extra turn.
    ios::GetMainRunLoop().RunOnce();
    size_t boots = 0;
    // The comparison yields a bool, so each "bootGfx" in the log adds one.
    for (const std::string& call : log_.calls) boots += call == "bootGfx";
    EXPECT_EQ(boots, 1u);
    EXPECT_TRUE(ios::TakeAssertionFailures().empty());
    // Calling the start itself again is a misuse the assertion handler records.
    controller_.startMorva(app);
    EXPECT_EQ(
        ios::TakeAssertionFailures(),
        std::vector<std::string>{
            "Classes/MorvaAppController: [MorvaAppController startMorva:] called after Morva has been initialized"});
}

TEST_F(ShellControllerTest, ResignPausesUnfocusesAndRunsOneForcedFrame) {
    Start();
    ios::Application::Shared().ResignActive();
    // Focus goes first, then the pause, then a single frame. The frame is logged as "step", so it
    // does not come from the display link's path.
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"unfocus", "pause", "step"}));
    EXPECT_TRUE(IsMorvaShellInactive());
    // Back without a resign in between: only the focus.
    log_.calls.clear();
    ios::Application::Shared().BecomeActive();
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"resume", "focus"}));
    log_.calls.clear();
    controller_.DidBecomeActive(ios::Application::Shared());
    EXPECT_EQ(log_.calls, std::vector<std::string>{"focus"});
}

TEST_F(ShellControllerTest, TicksRunFramesOnlyWhileActiveAndRunningAndAlwaysResumeTheLink) {
    Start();
    RunOneTick();
    EXPECT_EQ(log_.calls, std::vector<std::string>{"advance"});
    EXPECT_FALSE(controller_.morvaDisplayLink()->IsPaused());

    // Inactive: the tick runs no frame but resumes the link.
    log_.calls.clear();
    ios::Application::Shared().ResignActive();
    // Removes the calls made by the resign itself, so the emptiness check below speaks for the
    // tick alone.
    log_.calls.clear();
    RunOneTick();
    EXPECT_TRUE(log_.calls.empty());
    EXPECT_FALSE(controller_.morvaDisplayLink()->IsPaused());

    // Active but paused by the system (a plug-in set paused): orientation and surface checks, no frame.
    ios::Application::Shared().BecomeActive();
    int checks = 0;
    // The hook lambda captures nothing, so it reaches the local counter through this static
    // pointer. The pointer is set again on the next line because a static's initializer runs only
    // once, even if the test is repeated.
    static int* s_Checks = nullptr;
    s_Checks = &checks;
    GetMorvaShellHooks().checkOrientationRequest = [](MorvaAppController&) { ++*s_Checks; };
    controller_.setPaused(true);
    EXPECT_TRUE(controller_.paused());
    log_.calls.clear();
    RunOneTick();
    // The hook has to go before the local counter does, or a later tick would write through a
    // dangling pointer.
    GetMorvaShellHooks().checkOrientationRequest = nullptr;
    EXPECT_TRUE(log_.calls.empty());
    EXPECT_EQ(checks, 1);
}

TEST_F(ShellControllerTest, FramesFollowTheDisplayLinkIntervalOnTheSteppedClock) {
    Start();
    // No target frame rate: interval 2, so a frame every second refresh of 1/60 s.
    EXPECT_EQ(controller_.morvaDisplayLink()->GetFrameInterval(), 2);
    RunOneTick();
    // Both later measurements are taken from this moment, the end of the first frame.
    const double first = ios::GetFrameClock().Now();
    RunOneTick();
    EXPECT_NEAR(ios::GetFrameClock().Now() - first, 2.0 / 60.0, 1e-9);
    controller_.callbackFramerateChange(60);
    EXPECT_EQ(controller_.morvaDisplayLink()->GetFrameInterval(), 1);
    RunOneTick();
    // One refresh at interval 1 comes on top of the two already counted: 2/60 + 1/60 = 3/60 s
    // since the first frame.
    EXPECT_NEAR(ios::GetFrameClock().Now() - first, 3.0 / 60.0, 1e-9);
}

TEST_F(ShellControllerTest, DisplayLinkIntervalsAtCreationAndOnChange) {
    struct Case {
        int fps;
        int atCreation;
        int onChange;
    };
    // Positive rates follow 60 / fps in whole numbers, held to at least 1: 7 gives 8, 45 gives 1,
    // and 120 would give 0 but expects 1. The columns differ just for zero and negative rates,
    // which give 2 at creation and 1 on a change.
    const Case cases[] = {{60, 1, 1}, {30, 2, 2},  {45, 1, 1},  {20, 3, 3}, {0, 2, 1},
                          {-1, 2, 1}, {120, 1, 1}, {1, 60, 60}, {7, 8, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(MorvaDisplayLinkIntervalAtCreation(c.fps), c.atCreation) << c.fps;
        EXPECT_EQ(MorvaDisplayLinkIntervalForChange(c.fps), c.onChange) << c.fps;
    }
    // The engine's target frame rate reaches the link through the player's seam.
    Start();
    // Installing the shell's seams changes a process-wide table, so the old one is kept and put
    // back at the end.
    const PlayerSeams savedSeams = GetPlayerSeams();
    InstallMorvaShellSeams();
    SetTargetFrameRate(20);
    EXPECT_EQ(controller_.morvaDisplayLink()->GetFrameInterval(), 3);
    SetTargetFrameRate(-1);
    // A change to -1 follows the second column and gives 1, not the 2 that the link had when
    // Start() created it.
    EXPECT_EQ(controller_.morvaDisplayLink()->GetFrameInterval(), 1);
    GetPlayerSeams() = savedSeams;
}

TEST_F(ShellControllerTest, TerminateResignsBackgroundsThenShutsDownAndStopsTheRunLoop) {
    Start();
    // The event is scripted rather than called, so that it arrives while Run() is turning the
    // loop. Run() returns because termination stops the loop.
    ios::Application::Shared().ScriptEvent(&ios::Application::Terminate);
    ios::GetMainRunLoop().Run();
    // The first three calls are those of an ordinary resign; the shutdown comes only after them.
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"unfocus", "pause", "step", "shutdown"}));
    EXPECT_TRUE(ios::GetMainRunLoop().IsStopped());
}

TEST_F(ShellControllerTest, LaunchThroughANotificationHandsItOverOnceWithoutPosting) {
    ios::PlistValue options = ios::PlistValue::MakeDictionary();
    options.Set(ios::kLaunchOptionsLocalNotificationKey, ios::PlistValue::String("alarm"));
    ios::Application::Shared().SetLaunchOptions(options);
    ios::Application::Shared().Launch();
    // The engine is handed the notification before its boot without graphics, so the receiving
    // entry point must cope with an engine that has not booted yet.
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"localNotification", "bootNoGfx"}));
    // The launch path differs here from a notification received later, which is also posted to the
    // notification center.
    EXPECT_TRUE(ios::NotificationCenter::Default().TakePosted().empty());
}

TEST_F(ShellControllerTest, NotificationsArePostedWithTheDelegateThenHandedToTheEngine) {
    ios::Application& app = ios::Application::Shared();
    ios::PlistValue payload;
    payload.Set("aps", ios::PlistValue::MakeDictionary());
    // Launch() is not called in this test, which is why the log below holds no "bootNoGfx".
    app.ReceiveRemoteNotification(payload);
    app.RegisterForRemoteNotifications({1, 2, 3});
    app.FailToRegisterForRemoteNotifications(ios::ErrorRecord{"NSCocoaErrorDomain", 3010, ""});
    app.ReceiveLocalNotification(ios::PlistValue::String("note"));
    EXPECT_EQ(log_.calls,
              (std::vector<std::string>{"remoteNotification", "token", "registrationError", "localNotification"}));
    std::vector<ios::NotificationRecord> posted = ios::NotificationCenter::Default().TakePosted();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].name, "kMorvaDidReceiveRemoteNotification");
    EXPECT_EQ(posted[0].userInfo, payload);
    EXPECT_EQ(posted[1].name, "kMorvaDidRegisterForRemoteNotificationsWithDeviceToken");
    EXPECT_EQ(posted[2].name, "kMorvaDidFailToRegisterForRemoteNotificationsWithError");
    EXPECT_EQ(posted[3].name, "kMorvaDidReceiveLocalNotification");
    // The sender is the controller itself, so an observer can filter on it.
    for (const auto& record : posted) EXPECT_EQ(record.object, &controller_);
}

TEST_F(ShellControllerTest, OpenURLPostsTheDictionaryWithoutMissingPartsAndTellsNoEngine) {
    ios::PlistValue annotation = ios::PlistValue::Integer(7);
    // A null source application is left out of the dictionary, which leaves two entries: the url
    // and the annotation.
    EXPECT_TRUE(ios::Application::Shared().OpenURL("morva://gift", nullptr, annotation));
    std::string source = "com.example.mail";
    // The reverse case: a source is given, and the default-constructed annotation is the part left
    // out.
    EXPECT_TRUE(ios::Application::Shared().OpenURL("morva://gift", &source, ios::PlistValue()));
    std::vector<ios::NotificationRecord> posted = ios::NotificationCenter::Default().TakePosted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].name, "kMorvaOnOpenURL");
    EXPECT_EQ(posted[0].userInfo.Count(), 2u);
    EXPECT_EQ(posted[0].userInfo.Get("url").AsString(), "morva://gift");
    EXPECT_EQ(posted[0].userInfo.Get("annotation").AsInteger(), 7);
    EXPECT_FALSE(posted[0].userInfo.Has("sourceApplication"));
    EXPECT_EQ(posted[1].userInfo.Get("sourceApplication").AsString(), source);
    EXPECT_FALSE(posted[1].userInfo.Has("annotation"));
    EXPECT_TRUE(log_.calls.empty());
}

TEST_F(ShellControllerTest, RenderingAPIBeforeTheChoiceAndASecondChoiceAreRecordedMisuse) {
    // SetUp stored 0 as the selected API, so the getter returns 0 and records the first failure.
    EXPECT_EQ(controller_.renderingAPI(), 0);
    // The first choice is legitimate and records nothing; the second one adds the other failure,
    // so three calls leave two records.
    controller_.selectRenderingAPI();
    controller_.selectRenderingAPI();
    std::vector<std::string> failures = ios::TakeAssertionFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0],
              "Classes/MorvaAppController+Rendering: [MorvaAppController renderingAPI] called before "
              "[MorvaAppController selectRenderingApi]");
    EXPECT_EQ(failures[1],
              "Classes/MorvaAppController+Rendering: [MorvaAppController selectRenderingApi] called twice");
}

TEST_F(ShellControllerTest, PresentIsSkippedWhileInactiveOrSuppressed) {
    static int s_Presents = 0;
    // The static keeps its value when the test is repeated in one process, so it is zeroed by
    // hand.
    s_Presents = 0;
    GetMorvaShellHooks().presentDisplays = [] { ++s_Presents; };
    Start();
    PresentFrameViaAppController();
    EXPECT_EQ(s_Presents, 1);
    SetMorvaPresentSuppressed(true);
    PresentFrameViaAppController();
    // Suppression is lifted before the resign, so the third present is held back by inactivity
    // alone.
    SetMorvaPresentSuppressed(false);
    ios::Application::Shared().ResignActive();
    PresentFrameViaAppController();
    EXPECT_EQ(s_Presents, 1);
    GetMorvaShellHooks().presentDisplays = nullptr;
}

// A render plug-in that implements only "mainDisplayInited:" and "onFrameResolved".
class RecordingRenderPlugin final : public RenderPluginDelegate {
  public:
    bool RespondsToSelector(const char* selector) const override {
        return std::string(selector) == "mainDisplayInited:" || std::string(selector) == "onFrameResolved";
    }
    void* PerformSelector(const char* selector, void* argument) override {
        performed.push_back(selector);
        arguments.push_back(argument);
        // Returning the plug-in itself gives callers a non-null result, which shows that the value
        // is passed back through CallRenderPlugin.
        return this;
    }
    std::vector<std::string> performed;
    std::vector<void*> arguments;
};

TEST_F(ShellControllerTest, TheRenderDelegateHearsOnlyTheSelectorsItImplements) {
    static int s_Surface = 0;
    RecordingRenderPlugin plugin;
    EXPECT_EQ(CallRenderPlugin("onFrameResolved"), nullptr);  // no delegate yet
    controller_.setRenderDelegate(&plugin);
    // Only the address matters: it marks the surface that has to arrive as the argument of
    // "mainDisplayInited:".
    GetMorvaShellHooks().mainDisplaySurface = [] { return static_cast<void*>(&s_Surface); };
    controller_.callbackGfxInited();
    GetMorvaShellHooks().mainDisplaySurface = nullptr;
    EXPECT_TRUE(controller_.IsRenderingInitialized());
    EXPECT_EQ(CallRenderPlugin("onFrameResolved"), &plugin);
    // A selector the delegate does not answer to yields null and must not be performed; the list
    // compared below confirms both this one and "onUnknown:".
    EXPECT_EQ(CallRenderPlugin("onBeforeMainDisplaySurfaceRecreate:"), nullptr);
    CallRenderPluginWithArgument("onUnknown:", nullptr);
    EXPECT_EQ(plugin.performed, (std::vector<std::string>{"mainDisplayInited:", "onFrameResolved"}));
    EXPECT_EQ(plugin.arguments[0], &s_Surface);
    // The plug-in is a local object, so the controller has to let go of it before the test
    // returns.
    controller_.setRenderDelegate(nullptr);
}

// --- Rendering-API choice ---------------------------------------------------------------------------

class RenderingAPIChoiceTest : public ShellControllerTest {
  protected:
    // googletest runs this once, before the first SetUp of the suite, so the world is up when
    // SetUp creates the settings object.
    static void SetUpTestSuite() { testsupport::StartShellWorld(); }
    void SetUp() override {
        ShellControllerTest::SetUp();
        previous_ = GlobalManagerAt(kPlayerSettings);
        settings_ = CreateObject<PlayerSettings>();
        SetGlobalManagerAt(kPlayerSettings, settings_);
    }
    void TearDown() override {
        // The former manager goes back into the slot before the settings object is destroyed, so
        // the slot never points to a dead object.
        SetGlobalManagerAt(kPlayerSettings, previous_);
        DestroySingleObject(settings_);
        // Returns the platform to what the base fixture's tests count on, since its SetUp does not
        // reset these switches: the launch test expects ES 3 because there is no Metal framework.
        ios::SetFrameworkAvailable(ios::Framework::Metal, false);
        ios::SetFrameworkAvailable(ios::Framework::OpenGLES3, true);
        ios::SetMetalDeviceAvailable(true);
        ios::SetSystemNameAndVersion("iPhone OS", "8.2");
        SetSystemVersionFlags();
        ShellControllerTest::TearDown();
    }
    PlayerSettings* settings_ = nullptr;
    Morva::Object* previous_ = nullptr;
};

TEST_F(RenderingAPIChoiceTest, TheFirstAllowedCandidateWhoseVersionAndProbeHoldIsChosen) {
    struct Case {
        int targetIOSGraphics;
        const char* version;
        bool metalFramework;
        bool metalDevice;
        bool gles3;
        int expected;
    };
    // Candidates are tried in the order Metal, ES 3, ES 2, and -1 allows all three. In the 7.1 row
    // Metal fails on the version and ES 3 is taken; in the 6.1 row both fail and ES 2 is left. The
    // 8.0 row shows that the lower version bound for Metal is inclusive.
    const Case cases[] = {
        {-1, "8.2", true, true, true, apiMetal},
        {-1, "8.2", false, true, true, apiOpenGLES3},   // no Metal framework
        {-1, "8.2", true, false, true, apiOpenGLES3},   // a framework but no device: unloaded, ES 3 next
        {-1, "8.2", true, true, false, apiMetal},       // Metal needs no ES 3
        {-1, "8.2", false, true, false, apiOpenGLES2},  // the ES 3 context fails: ES 2
        {-1, "7.1", true, true, true, apiOpenGLES3},    // Metal needs iOS 8
        {-1, "6.1", true, true, true, apiOpenGLES2},    // ES 3 needs iOS 7
        {3, "8.2", true, true, true, apiOpenGLES3},     // 3 allows ES 3 and 2, not Metal
        {2, "8.2", true, true, true, apiOpenGLES2},     // an iOS 8 device with Metal still takes ES 2
        {4, "8.0", true, true, true, apiMetal},
        {1, "8.2", true, true, true, 0},  // nothing allowed: none selected
    };
    for (const Case& c : cases) {
        // Choosing twice is recorded as misuse, so the selection is cleared for each row;
        // otherwise the final check for no failures would not hold.
        MorvaSetSelectedRenderingAPI(0);
        settings_->targetIOSGraphics = c.targetIOSGraphics;
        ios::SetSystemNameAndVersion("iPhone OS", c.version);
        SetSystemVersionFlags();
        ios::SetFrameworkAvailable(ios::Framework::Metal, c.metalFramework);
        ios::SetMetalDeviceAvailable(c.metalDevice);
        ios::SetFrameworkAvailable(ios::Framework::OpenGLES3, c.gles3);
        controller_.selectRenderingAPI();
        EXPECT_EQ(controller_.renderingAPI(), c.expected)
            << c.targetIOSGraphics << " " << c.version << " " << c.metalFramework << c.metalDevice << c.gles3;
        EXPECT_EQ(MorvaSelectedRenderingAPI(), c.expected);
        // The probes' globals: the device only after a Metal success, the bundle unloaded after a failure.
        EXPECT_EQ(GetMetalDevice() != nullptr, c.expected == apiMetal);
        EXPECT_EQ(MorvaGetMetalBundle() != nullptr, c.expected == apiMetal);
        EXPECT_EQ(MorvaGetEAGLContext() != nullptr, c.expected == apiOpenGLES2 || c.expected == apiOpenGLES3);
    }
    EXPECT_TRUE(ios::TakeAssertionFailures().empty());
}

TEST_F(RenderingAPIChoiceTest, VersionFlagsCompareNumerically) {
    ios::SetSystemNameAndVersion("iPhone OS", "8.1.3");
    SetSystemVersionFlags();
    // 8.1.3 lies between 8.1 and 8.2, so the third component does not lift it to the next flag.
    EXPECT_TRUE(_ios70orNewer && _ios80orNewer && _ios81orNewer);
    EXPECT_FALSE(_ios82orNewer);
    ios::SetSystemNameAndVersion("iPhone OS", "10.0");
    SetSystemVersionFlags();
    EXPECT_TRUE(_ios82orNewer);  // numeric, not textual: 10 is above 8
    // Going down from 10.0 to 6.0 shows that the flags are computed afresh, and not only ever
    // switched on.
    ios::SetSystemNameAndVersion("iPhone OS", "6.0");
    SetSystemVersionFlags();
    EXPECT_TRUE(_ios60orNewer && _ios30orNewer);
    EXPECT_FALSE(_ios70orNewer);
}

}  // namespace ShellControllerSuite
