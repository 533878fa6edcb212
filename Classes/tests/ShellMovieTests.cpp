/*
 * Checks full-screen movie playback from the start call to the moment the engine runs again,
 * including its overlap with the application resigning and returning. Starting a movie pauses the
 * player at once but leaves the controller to the next main-thread turn, so the tests run the
 * pending calls before they look for it. The tests then end the movie by the player, a touch, a
 * stop or a finish call, and check the pause state, the presented controller and the window. A
 * second fixture adds the application's life cycle and routes the engine's pause entry to the same
 * player state the movies use, so that the two reasons for pausing meet in one value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaMovies.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/ViewControllerMethods.h"
#include "Classes/tests/ShellWorld.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Settings/BuildSettings.h"
#include "platform/ios/Application.h"
#include "platform/ios/MoviePlayer.h"
#include "platform/ios/PlistValue.h"
#include "platform/ios/TextInput.h"
#include "platform/ios/Views.h"

namespace ShellMovieSuite {

// The modes passed to Start. They decide the player's control style, 2, 1, 0 and 0 in this order,
// and kCancelOnInput also puts a view over the movie that ends it on a tap.
enum { kFull = 0, kMinimal = 1, kCancelOnInput = 2, kHidden = 3 };

// A key window whose root controller the movies are presented from, and build settings so the
// player's pause state can change.
class ShellMovieTest : public testsupport::ShellWorldTest {
  protected:
    void SetUp() override {
        // The shared iOS state is reset before the hooks are installed and the window is built, so
        // nothing left by an earlier test is mixed with them.
        ios::Application::Shared().ResetForTests();
        ios::GetMainRunLoop().Reset();
        ios::ResetMoviePlayer();
        ios::ResetViewsForTests();
        ios::ResetApplicationStatusBar();
        ios::NotificationCenter::Default().Reset();
        InstallMorvaMovieHooks();
        window_ = new ios::Window(ios::MakeRect(0, 0, 320, 480));
        rootView_ = new ios::View();
        root_.SetView(rootView_);
        window_->SetRootViewController(&root_);
        window_->MakeKeyAndVisible();
        // The current settings object is remembered because the global slot is shared with other
        // tests; TearDown puts it back.
        previousSettings_ = GlobalManagerAt(kBuildSettings);
        settings_ = CreateObject<BuildSettings>();
        SetGlobalManagerAt(kBuildSettings, settings_);
        SetPlayerPause(0);
        ASSERT_NE(settings_, nullptr);
        // Proves that the pause state really moves to 2 and stays there. Without this check, a
        // player unable to pause would satisfy every later expectation of 0.
        SetPlayerPause(2);
        ASSERT_EQ(GetPlayerPause(), 2) << "the player's pause state follows";
        SetPlayerPause(0);
        SetBundlePath("/app/Game.app");
    }
    void TearDown() override {
        // The movie goes first, while the window and root view it is attached to still exist.
        ios::ResetMoviePlayer();
        SetPlayerPause(0);
        // The slot is given back before the settings object is destroyed, so the global never
        // points at a dead object.
        SetGlobalManagerAt(kBuildSettings, previousSettings_);
        DestroySingleObject(settings_);
        ios::GetMainRunLoop().Reset();
        delete window_;
        delete rootView_;
        ios::ResetViewsForTests();
        ios::SetMainBundleInfoDictionary(ios::PlistValue());
        SetBundlePath("");
    }
    // Static so that the captureless step lambda of the life-cycle fixture can call it too. The
    // colour is given in bytes and read back as fractions: 255 becomes 1.0 and 51 becomes 51 / 255
    // = 0.2.
    static bool Start(const std::string& path, int32_t mode, int32_t scaling = 1) {
        const uint8_t color[4] = {255, 0, 51, 255};
        return ios::MorvaStartFullScreenMovie(path, color, mode, scaling);
    }
    // Null both when nothing is presented and when the presented controller is of another kind, so
    // a test can use it to ask whether a movie is up.
    ios::MorvaVideoViewController* Presented() const {
        return dynamic_cast<ios::MorvaVideoViewController*>(root_.PresentedViewController());
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans both
    // the creation and the destruction of the settings object.
    ScopedClassFactory factory_ = ScopedClassFactory::For<BuildSettings>();
    ios::Window* window_ = nullptr;
    ios::View* rootView_ = nullptr;
    ios::ViewController root_;
    Morva::Object* previousSettings_ = nullptr;
    BuildSettings* settings_ = nullptr;
};

TEST_F(ShellMovieTest, PathsBecomeBundleFilesAndUrlsStayAsTheyAre) {
    struct Case {
        const char* path;
        const char* played;
        bool isFile;
    } const cases[] = {
        {"intro.mp4", "/app/Game.app/Data/Raw/intro.mp4", true},
        {"clips/intro.mp4", "/app/Game.app/Data/Raw/clips/intro.mp4", true},
        {"/movies/a.mp4", "/app/Game.app/movies/a.mp4", true},  // inside the bundle, not the disk's root
        {"http://cdn.example/a.mp4", "http://cdn.example/a.mp4", false},
        {"file:///var/mobile/Documents/b.mp4", "file:///var/mobile/Documents/b.mp4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(Start(c.path, kFull));
        ios::RunPendingMainThreadCalls();
        ASSERT_NE(Presented(), nullptr);
        const ios::MovieURL& url = Presented()->MoviePlayer()->ContentURL();
        EXPECT_EQ(url.text, c.played);
        EXPECT_EQ(url.isFile, c.isFile);
        EXPECT_EQ(ios::GetLastMovieRequest().isURL, !c.isFile);
        // Each movie has to end before the next case, because a start during playback leaves the
        // current movie in place.
        ios::FinishMovie();
        EXPECT_FALSE(ios::IsMoviePlaying());
    }
    EXPECT_TRUE(Start("", kFull)) << "an empty path answers true";
    EXPECT_FALSE(ios::IsMoviePlaying()) << "and plays nothing";
}

TEST_F(ShellMovieTest, TheEngineIsPausedWhileTheControllerIsUpAndRunsOnceItDisappears) {
    EXPECT_TRUE(Start("intro.mp4", kFull, 3));
    EXPECT_TRUE(ios::IsMoviePlaying());
    EXPECT_EQ(GetPlayerPause(), 2) << "paused by the system at once";
    EXPECT_EQ(Presented(), nullptr) << "the controller comes on the next turn";
    ios::RunPendingMainThreadCalls();
    ios::MorvaVideoViewController* controller = Presented();
    ASSERT_NE(controller, nullptr);
    ios::MoviePlayerController* player = controller->MoviePlayer();
    EXPECT_EQ(player->State(), ios::MoviePlayerController::PlaybackState::Playing);
    EXPECT_EQ(player->ControlStyle(), 2);
    EXPECT_EQ(player->ScalingMode(), 3);
    EXPECT_FLOAT_EQ(player->BackgroundColor()[0], 1.0f);
    EXPECT_FLOAT_EQ(player->BackgroundColor()[2], 0.2f);
    EXPECT_EQ(controller->GetView()->Superview(), window_) << "the movie covers the window";

    // One movie at a time.
    EXPECT_TRUE(Start("other.mp4", kFull));
    ios::RunPendingMainThreadCalls();
    EXPECT_EQ(Presented(), controller);
    EXPECT_EQ(ios::GetLastMovieRequest().path, "/app/Game.app/Data/Raw/intro.mp4");
    EXPECT_EQ(GetPlayerPause(), 2);

    // Set before playback ends, because the end of the movie puts the status bar into the state
    // this dictionary asks for, without animation.
    ios::PlistValue info;
    info.Set("UIStatusBarHidden", ios::PlistValue::Boolean(true));
    ios::SetMainBundleInfoDictionary(info);
    player->ScriptEndOfPlayback();
    EXPECT_FALSE(ios::IsMoviePlaying());
    EXPECT_EQ(root_.PresentedViewController(), nullptr);
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_TRUE(ios::IsApplicationStatusBarHidden());
    EXPECT_FALSE(ios::LastStatusBarChangeAnimated());
    EXPECT_EQ(ios::MoviePlayerContext::currentPlayingContext(), nullptr);
}

TEST_F(ShellMovieTest, EveryWayOutEndsTheMovieAndResumesTheEngine) {
    // The modes differ between the cases on purpose, so each way out is also tried with a
    // different kind of control. The lambdas capture nothing and therefore convert to the plain
    // function pointer.
    struct Case {
        const char* name;
        int32_t mode;
        void (*end)(ios::MoviePlayerController& player);
    } const cases[] = {
        {"end of playback", kHidden, [](ios::MoviePlayerController& p) { p.ScriptEndOfPlayback(); }},
        {"leaving full screen", kFull, [](ios::MoviePlayerController& p) { p.ScriptExitFullScreen(); }},
        {"a tap in cancel-on-input mode", kCancelOnInput, [](ios::MoviePlayerController&) { ios::TouchDuringMovie(); }},
        {"the application resigning", kMinimal,
         [](ios::MoviePlayerController&) { GetMorvaShellHooks().stopPlayingMovie(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("intro.mp4", c.mode);
        ios::RunPendingMainThreadCalls();
        ASSERT_NE(Presented(), nullptr);
        // Taken before the movie ends, when the controller can still be asked for it. After that
        // the pointer serves just as the sender in the last notification.
        ios::MoviePlayerController* player = Presented()->MoviePlayer();
        c.end(*player);
        EXPECT_FALSE(ios::IsMoviePlaying());
        EXPECT_EQ(root_.PresentedViewController(), nullptr);
        EXPECT_EQ(GetPlayerPause(), 0);
        // The movie's view and, in cancel-on-input mode, the view over it must both be gone, or
        // they would go on covering the game and taking its touches.
        EXPECT_TRUE(window_->Subviews().size() == 1u) << "only the root view is left in the window";
        // A later notification of the old player reaches no one.
        ios::NotificationCenter::Default().Post(ios::kMoviePlayerPlaybackDidFinishNotification, player);
    }
}

TEST_F(ShellMovieTest, OnlyCancelOnInputPutsUpACancelViewThatTapsEnd) {
    struct Case {
        int32_t mode;
        int32_t controlStyle;
        bool cancels;
    } const cases[] = {{kFull, 2, false}, {kMinimal, 1, false}, {kCancelOnInput, 0, true}, {kHidden, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Start("intro.mp4", c.mode);
        ios::RunPendingMainThreadCalls();
        ios::MoviePlayerContext* context = ios::MoviePlayerContext::currentPlayingContext();
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->moviePlayer()->ControlStyle(), c.controlStyle);
        EXPECT_EQ(context->auxView() != nullptr, c.cancels);
        if (c.cancels) {
            EXPECT_EQ(context->auxView()->Superview(), window_);
            // The last subview is drawn on top and is the first to be offered touches, so the
            // cancel view has to come after the movie's view.
            EXPECT_EQ(window_->Subviews().back(), context->auxView()) << "over the movie";
        }
        // The tap is sent in every mode: it ends the movie in cancel-on-input mode, and the other
        // three keep playing.
        ios::TouchDuringMovie();
        EXPECT_EQ(ios::IsMoviePlaying(), !c.cancels);
        // Ends the movies that ignored the tap. In the cancel-on-input case nothing is playing any
        // more, so this also shows that a spare stop leaves the engine running.
        ios::MorvaStopFullScreenMovie();
        EXPECT_FALSE(ios::IsMoviePlaying());
        EXPECT_EQ(GetPlayerPause(), 0);
    }
}

TEST_F(ShellMovieTest, AMovieStoppedBeforeItCameUpNeverAppears) {
    Start("intro.mp4", kFull);
    ios::MorvaStopFullScreenMovie();  // resigning before the next turn
    EXPECT_FALSE(ios::IsMoviePlaying());
    Start("second.mp4", kFull);
    // Both starts came before this turn, so whatever the first one left in the queue runs here too
    // and must not present its stopped movie.
    ios::RunPendingMainThreadCalls();
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->MoviePlayer()->ContentURL().text, "/app/Game.app/Data/Raw/second.mp4")
        << "only the second start's controller comes up";
    EXPECT_EQ(Presented()->MoviePlayer()->PlayCount(), 1);
}

TEST_F(ShellMovieTest, AnAudioRouteChangeResumesThePlayerAndRotationsReachTheShell) {
    Start("intro.mp4", kFull);
    ios::RunPendingMainThreadCalls();
    ios::MoviePlayerController* player = Presented()->MoviePlayer();
    // Paused by hand to imitate playback halted by a change of audio output, such as unplugged
    // headphones; the notification alone must bring it back to playing.
    player->Pause();
    ios::NotificationCenter::Default().Post(ios::kAudioSessionRouteChangeNotification, nullptr);
    EXPECT_EQ(player->State(), ios::MoviePlayerController::PlaybackState::Playing);
    // The controller answers with the shell's orientation methods, installed once.
    EXPECT_FALSE(MorvaVideoViewControllerClass().typeEncodings.empty());
    EXPECT_NE(ios::GetMovieShellServices().supportedInterfaceOrientations, nullptr);
}

// The application leaves and comes back while a movie comes and goes, in the orders a return from the browser can
// land in: the engine stays paused while the application is away or a movie is up, and runs again once both are
// over, with the focus back. The resign's last frame steps the player loop, and a screen that comes up in it can
// start a movie while the engine is already paused for the resign.
class ShellMovieLifeCycleTest : public ShellMovieTest {
  protected:
    // The controller without the engine's boot: the life cycle after the start is what is tested.
    struct Controller : MorvaAppController {
        bool DidFinishLaunchingWithOptions(ios::Application&, const ios::PlistValue&) override { return true; }
    };
    // Read by the step lambda, which captures nothing and so cannot reach the fixture's members.
    // SetUp clears it because it outlives each test.
    static inline bool s_MovieInLastFrame = false;
    // Points at the running fixture's focus_ list, for the same reason, and is valid between SetUp
    // and TearDown.
    static inline std::vector<std::string>* s_Focus = nullptr;

    void SetUp() override {
        ShellMovieTest::SetUp();
        saved_ = GetMorvaEngineEntryPoints();
        MorvaEngineEntryPoints& entry = GetMorvaEngineEntryPoints();
        entry.setFocus = [](bool focused) { s_Focus->push_back(focused ? "focus" : "unfocus"); };
        // Uses the same values as the movies, 2 for paused and 0 for running, so a resume from
        // either side shows up in GetPlayerPause even when the other side still needs the pause.
        entry.setPause = [](bool paused) { SetPlayerPause(paused ? 2 : 0); };
        entry.stepPlayerLoop = [] {
            if (s_MovieInLastFrame) Start("opening.mp4", kHidden);
        };
        s_Focus = &focus_;
        s_MovieInLastFrame = false;
        // The shell's state is cleared before the launch, the engine is marked as started after
        // it, and the first activation comes last. Each case can then begin from an active
        // application with a running engine.
        ResetMorvaShellStateForTests();
        ios::Application& app = ios::Application::Shared();
        app.SetDelegate(&controller_);
        app.Launch();
        SetMorvaEngineStarted();
        app.BecomeActive();
        // Drops whatever the first activation recorded, so the list holds just the changes the
        // test causes.
        focus_.clear();
    }
    void TearDown() override {
        ios::Application::Shared().ResetForTests();
        ResetMorvaShellStateForTests();
        // The saved entry points come back before s_Focus is cleared, so no lambda that writes
        // through the pointer is still installed when it becomes null.
        GetMorvaEngineEntryPoints() = saved_;
        s_Focus = nullptr;
        ShellMovieTest::TearDown();
    }

    Controller controller_;
    MorvaEngineEntryPoints saved_{};
    std::vector<std::string> focus_;
};

TEST_F(ShellMovieLifeCycleTest, TheEngineRunsAgainOnlyWithTheApplicationBackAndNoMovieUp) {
    ios::Application& app = ios::Application::Shared();
    // The third row is the delicate one: the movie is started but not yet presented when the
    // application returns, so the return must leave the pause at 2. In the fourth row the movie is
    // over by then and the return itself brings 0. In the second the resign has already stopped
    // the movie, so nothing holds the engine.
    struct Case {
        const char* name;
        bool movieBefore;       // a movie is up when the application resigns
        bool movieInLastFrame;  // the resign's last frame starts one
        bool endsWhileAway;     // and it comes up and ends before the application is back
        int pausedAfterReturn;  // the pause state once the application is back
    } const cases[] = {
        {"no movie", false, false, false, 0},
        {"a movie up at the resign", true, false, false, 0},
        {"a movie started by the resign's last frame", false, true, false, 2},
        {"a movie started by the resign's last frame, over before the return", false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focus_.clear();
        if (c.movieBefore) {
            Start("intro.mp4", kHidden);
            ios::RunPendingMainThreadCalls();
            ASSERT_NE(Presented(), nullptr);
        }
        // On for the resign alone, so that a later step of the player loop does not start another
        // movie.
        s_MovieInLastFrame = c.movieInLastFrame;
        app.ResignActive();
        s_MovieInLastFrame = false;
        EXPECT_EQ(GetPlayerPause(), 2) << "paused while the application is away";
        // Both directions are covered: a movie that was up is stopped, and one started by the last
        // frame survives the resign that was under way.
        EXPECT_EQ(ios::IsMoviePlaying(), c.movieInLastFrame) << "the resign stops a movie that was up";
        if (c.endsWhileAway) {
            ios::RunPendingMainThreadCalls();
            ASSERT_NE(Presented(), nullptr);
            ios::FinishMovie();
            EXPECT_EQ(GetPlayerPause(), 2) << "a movie's end runs no engine while the application is away";
        }
        // Without a wait in between, as the return from the browser comes at once.
        app.BecomeActive();
        // Checked before the main-thread queue runs, which shows that a movie still waiting to
        // come up already holds the pause.
        EXPECT_EQ(GetPlayerPause(), c.pausedAfterReturn);
        // A movie still to come up does so on the next turn and holds the engine until it ends.
        ios::RunPendingMainThreadCalls();
        if (ios::IsMoviePlaying()) {
            ASSERT_NE(Presented(), nullptr);
            EXPECT_EQ(GetPlayerPause(), 2) << "held while the movie plays";
            // With the application back, the movie's end is now the last reason for the pause to
            // go, and it must resume the engine by itself.
            ios::FinishMovie();
        }
        EXPECT_EQ(GetPlayerPause(), 0);
        // One loss and one return of focus in each case, so neither a movie's start nor its end
        // adds a focus change of its own.
        EXPECT_EQ(focus_, (std::vector<std::string>{"unfocus", "focus"}));
    }
}

}  // namespace ShellMovieSuite
