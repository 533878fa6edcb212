/*
 * Checks the shell functions that boot, step, pause and quit the engine, and the player seams that
 * read preferences and request a resolution. Process exit, the frame step and the shutdown are
 * replaced by recorders that write to vectors shared by the suite, so a quit or a failed start can
 * be observed while the test process lives on. The fixture also captures console output, and
 * restores the entry point and seam tables after each test. Tests then compare recorded calls,
 * exit statuses, printed lines, files on disk or the state of a settings object.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/MorvaEngineEntry.h"
#include "Classes/tests/ShellWorld.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/QualitySettings.h"
#include "platform/ios/Application.h"
#include "platform/ios/PlayerPrefs.h"
#include "platform/ios/Screen.h"
#include "platform/ios/UserDefaults.h"

namespace ShellEngineEntrySuite {

std::vector<std::string> s_Calls;
std::vector<int> s_ExitStatuses;
// Points at the current fixture's console_ and is null between tests, which the callback below
// checks for.
std::vector<std::string>* s_Console = nullptr;

int CaptureShellConsole(int, const char* format, va_list args) {
    char buffer[512];
    // Text beyond 511 characters is cut off, so a longer message could not be matched in full by
    // Printed().
    std::vsnprintf(buffer, sizeof buffer, format, args);
    if (s_Console) s_Console->push_back(buffer);
    return 0;
}

class ShellEngineEntryTest : public testsupport::ShellWorldTest {
  protected:
    void SetUp() override {
        s_Calls.clear();
        s_ExitStatuses.clear();
        s_Console = &console_;
        SetConsoleFilterCallback(&CaptureShellConsole);
        // The hook records the status and returns, so the code that asked for the exit keeps
        // running and the test can look at the result.
        ios::SetExitHook([](int status) { s_ExitStatuses.push_back(status); });
        savedEntry_ = GetMorvaEngineEntryPoints();
        savedSeams_ = GetPlayerSeams();
        MorvaEngineEntryPoints& entry = GetMorvaEngineEntryPoints();
        entry.stepPlayerLoop = [] { s_Calls.push_back("step"); };
        entry.shutdown = [] { s_Calls.push_back("shutdown"); };
    }
    void TearDown() override {
        GetMorvaEngineEntryPoints() = savedEntry_;
        GetPlayerSeams() = savedSeams_;
        ios::SetExitHook(nullptr);
        SetConsoleFilterCallback(nullptr);
        s_Console = nullptr;
    }
    // Compares the complete message, including leading spaces and the newline.
    bool Printed(const std::string& text) const {
        for (const std::string& line : console_)
            if (line == text) return true;
        return false;
    }
    std::vector<std::string> console_;
    MorvaEngineEntryPoints savedEntry_{};
    PlayerSeams savedSeams_;
};

TEST_F(ShellEngineEntryTest, ApplicationQuitEndsTheProcessWithStatusZeroAfterTheFrame) {
    Morva::Object* previous = GlobalManagerAt(kInputManager);
    ScopedClassFactory factory = ScopedClassFactory::For<InputManager>();
    InputManager* input = CreateObject<InputManager>();
    ASSERT_NE(input, nullptr);
    SetGlobalManagerAt(kInputManager, input);
    ASSERT_EQ(GetPlayerPause(), 0);
    MorvaAdvancePlayerLoop();
    EXPECT_EQ(s_Calls, std::vector<std::string>{"step"});
    EXPECT_TRUE(s_ExitStatuses.empty());
    input->RequestQuit();  // what Application.Quit does
    MorvaAdvancePlayerLoop();
    // A quit request does not skip the frame: the second advance steps first, then shuts down and
    // exits with status 0.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"step", "step", "shutdown"}));
    EXPECT_EQ(s_ExitStatuses, std::vector<int>{0});
    // The slot is given back before the object is destroyed, so it never holds a dead input
    // manager.
    SetGlobalManagerAt(kInputManager, previous);
    DestroySingleObject(input);
}

TEST_F(ShellEngineEntryTest, StartUpFailuresPrintTheirTextAndExitWithStatusOne) {
    // A bundle without a data folder: the engine cannot start.
    EXPECT_FALSE(MorvaBootEngineNoGfx("/nonexistent/bundle"));
    EXPECT_TRUE(Printed("   engine intialization failed\n"));
    EXPECT_EQ(s_ExitStatuses, std::vector<int>{1});

    // Changes the live table; TearDown puts the saved one back.
    GetMorvaEngineEntryPoints().initializeGfxDevice = [](int) { return false; };
    EXPECT_FALSE(MorvaBootEngineGfx());
    EXPECT_TRUE(Printed("   gfx device intialization failed\n"));
    // The statuses add up: the first 1 comes from the boot without graphics, the second from this
    // one.
    EXPECT_EQ(s_ExitStatuses, (std::vector<int>{1, 1}));
}

TEST_F(ShellEngineEntryTest, PauseAndResumeWriteThePreferencesThrough) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/morva-shell-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string store = std::string(folder) + "/UserDefaults.prefs";
    ios::SetStandardUserDefaultsPath(store);
    PlayerPrefs::SetInt("level", 3);
    EXPECT_NE(access(store.c_str(), F_OK), 0);  // nothing written before the pause
    MorvaSetPause(true);
    EXPECT_EQ(access(store.c_str(), F_OK), 0);
    // With the file gone, the next check can succeed only if the resume writes it again.
    unlink(store.c_str());
    PlayerPrefs::SetInt("level", 4);
    MorvaSetPause(false);
    EXPECT_EQ(access(store.c_str(), F_OK), 0);
    // Shutdown syncs through the player's seam.
    InstallMorvaShellSeams();
    unlink(store.c_str());
    PlayerPrefs::SetInt("level", 5);
    GetPlayerSeams().playerPrefsSync();
    EXPECT_EQ(access(store.c_str(), F_OK), 0);
    unlink(store.c_str());
    // rmdir removes only an empty folder, so the store is unlinked first.
    rmdir(folder);
}

TEST_F(ShellEngineEntryTest, TheQualityLevelComesFromThePreferencesClampedToTheLevels) {
    InstallMorvaShellSeams();
    ScopedClassFactory factory = ScopedClassFactory::For<Morva::QualitySettings>();
    Morva::QualitySettings* quality = CreateObject<Morva::QualitySettings>();
    ASSERT_NE(quality, nullptr);
    quality->GetLevels().clear();
    for (int i = 0; i < 4; ++i) quality->GetLevels().push_back(Morva::QualitySettings::DefaultLevel(i));
    // With four levels the valid range is 0 to 3, so 9 becomes 3 and -4 becomes 0. When the key is
    // absent, the current index stays at 1.
    const struct {
        int stored;
        bool present;
        int expected;
    } cases[] = {{2, true, 2}, {9, true, 3}, {-4, true, 0}, {0, false, 1}};
    for (const auto& c : cases) {
        if (c.present)
            PlayerPrefs::SetInt("MorvaGraphicsQuality", c.stored);
        else
            PlayerPrefs::DeleteKey("MorvaGraphicsQuality");
        // Index 1 differs from the results expected of the stored values (2, 3 and 0), so those
        // rows pass only if the preference was really read.
        quality->SetCurrentIndexUnchecked(1);
        quality->AwakeAfterLoad(0);
        EXPECT_EQ(quality->GetCurrentIndex(), c.expected) << c.stored;
    }
    PlayerPrefs::DeleteKey("MorvaGraphicsQuality");
    DestroySingleObject(quality);
}

// A script's new anti-aliasing level asks the screen manager again for the size it already has, so the
// back buffer is made again with the new sample count; an unchanged level asks nothing.
TEST_F(ShellEngineEntryTest, AChangedAntiAliasingLevelRequestsTheCurrentResolutionAgain) {
    InstallMorvaShellSeams();
    ScopedClassFactory factory = ScopedClassFactory::For<Morva::QualitySettings>();
    Morva::QualitySettings* quality = CreateObject<Morva::QualitySettings>();
    ASSERT_NE(quality, nullptr);
    quality->GetLevels().assign(1, Morva::QualitySettings::DefaultLevel(0));
    quality->SetCurrentIndexUnchecked(0);
    ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    screen.UpdateSurfaceSize(320, 480, 1);
    quality->SetCurrentAntiAliasing(0);
    // -1 means that no request is pending.
    EXPECT_EQ(screen.GetRequestedWidthField(), -1) << "an unchanged level asks nothing";
    quality->SetCurrentAntiAliasing(4);
    EXPECT_EQ(screen.GetRequestedWidthField(), 320);
    EXPECT_EQ(screen.GetRequestedHeightField(), 480);
    EXPECT_EQ(screen.GetRequestedFullScreen(), screen.GetIsFullscreen() ? 1 : 0);
    // The request takes effect here, and the size comes out as it was.
    screen.Update();
    EXPECT_EQ(screen.GetWidth(), 320);
    EXPECT_EQ(screen.GetHeight(), 480);
    DestroySingleObject(quality);
    // The screen manager is shared by the whole process, so the size set here must not reach later
    // tests.
    screen.Reset();
}

}  // namespace ShellEngineEntrySuite
