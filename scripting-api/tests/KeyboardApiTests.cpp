/*
 * Drives the script-facing touch keyboard and full-screen movie calls while iOS-side helpers play
 * the part of the person typing, cancelling or touching the screen. All TouchScreenKeyboard
 * objects share one device keyboard, so destroying or finalizing an object must not close what
 * another one shows. Some effects arrive only on the next main-thread turn, which the tests
 * trigger with RunPendingMainThreadCalls before looking at the result. Keyboard and movie state
 * outlive a single test and are therefore reset around each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "platform/ios/MoviePlayer.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/input/TouchScreenKeyboard.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "testsupport/ManagedText.h"

namespace KeyboardApiSuite {
using namespace MorvaEngine;

using managedtest::S;

// Holds no state of its own. The reset before a test guards against leftovers from other suites,
// the one after it keeps this suite from leaving any.
class KeyboardApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        ios::ResetKeyboard();
        ios::ResetMoviePlayer();
    }
    void TearDown() override {
        ios::ResetKeyboard();
        ios::ResetMoviePlayer();
    }
};

// The two-argument Open turns autocorrection on, leaves the other flags off and uses an empty
// placeholder.
TEST_F(KeyboardApiTest, ShortOpenShowsTheDefaultOptionsAndTheText) {
    auto* keyboard = TouchScreenKeyboard::Open(S("héllo"), TouchScreenKeyboardType::EmailAddress);
    ios::KeyboardOptions shown = ios::GetShownKeyboardOptions();
    EXPECT_EQ(shown.keyboardType, int32_t(TouchScreenKeyboardType::EmailAddress));
    EXPECT_TRUE(shown.autocorrection);
    EXPECT_FALSE(shown.multiline);
    EXPECT_FALSE(shown.secure);
    EXPECT_FALSE(shown.alert);
    EXPECT_EQ(shown.placeholder, "");
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "héllo");
    EXPECT_TRUE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    EXPECT_TRUE(TouchScreenKeyboard::get_isSupported());
    keyboard->Destroy();

    // Every flag is the reverse of its default, so an argument lost on the way to the device would
    // show.
    keyboard = TouchScreenKeyboard::Open(S(""), TouchScreenKeyboardType::NumberPad, false, true, true, true, S("PIN"));
    // shown is a local copy and has to be fetched again after the second Open.
    shown = ios::GetShownKeyboardOptions();
    EXPECT_FALSE(shown.autocorrection);
    EXPECT_TRUE(shown.multiline);
    EXPECT_TRUE(shown.secure);
    EXPECT_TRUE(shown.alert);
    EXPECT_EQ(shown.placeholder, "PIN");
    keyboard->Destroy();
}

// One object goes through Done, cancel and hiding from script. All three end with active false and
// done true, and only cancelling sets wasCanceled.
TEST_F(KeyboardApiTest, ThePlayerTypesThenClosesOrCancelsAndReopeningStartsWithNoText) {
    auto* keyboard =
        TouchScreenKeyboard::Open(S("a"), TouchScreenKeyboardType::Default, true, false, false, false, S("name"));
    ios::PlayerTypesOnKeyboard("Alice");
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "Alice");
    ios::PlayerPressesKeyboardDone();
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_TRUE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());

    keyboard->set_active(true);  // shown again with the stored options and no text
    EXPECT_TRUE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "");
    EXPECT_EQ(ios::GetShownKeyboardOptions().placeholder, "name");

    // The keyboard was last opened by set_active with no text, so cancelling falls back to an
    // empty string and not to the \"a\" given to Open or the \"Alice\" typed before.
    ios::PlayerTypesOnKeyboard("Carol");
    ios::PlayerCancelsKeyboard();
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_TRUE(keyboard->get_done());
    EXPECT_TRUE(keyboard->get_wasCanceled());
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "") << "a cancelled keyboard gives back the text it opened with";

    keyboard->set_active(true);
    ios::RunPendingMainThreadCalls();  // the keyboard's views are up on the next turn
    keyboard->set_text(S("Bob"));
    // Read from the device side, which shows that set_text reached the keyboard itself and not
    // just the object.
    EXPECT_EQ(ios::GetKeyboardText(), "Bob");
    keyboard->set_active(false);  // hiding from script also closes it
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_TRUE(keyboard->get_done());

    TouchScreenKeyboard::set_hideInput(true);
    EXPECT_TRUE(ios::IsKeyboardInputHidden());
    keyboard->Destroy();
}

// A null text is treated as an empty one, and that is also what cancelling returns to after
// something was typed.
TEST_F(KeyboardApiTest, ANullTextOpensEmptyAndSetActiveAfterDestroyDoesNothing) {
    auto* keyboard = TouchScreenKeyboard::Open(nullptr, TouchScreenKeyboardType::Default);
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "");
    ios::PlayerTypesOnKeyboard("typed");
    ios::PlayerCancelsKeyboard();
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "");
    keyboard->Destroy();
    keyboard->set_active(true);
    EXPECT_FALSE(ios::IsKeyboardActive()) << "a destroyed keyboard cannot reopen";
    // The cancel above left the delegate done. Reopening would have cleared that, so it still
    // being set confirms nothing was shown.
    EXPECT_TRUE(KeyboardDelegate::Existing()->done());
}

// A destroyed object has m_Ptr set to 0. From then on its queries give an empty string or false,
// and its setters have no effect.
TEST_F(KeyboardApiTest, AfterDestroyQueriesAnswerEmptyAndFalseAndSettersDoNothing) {
    auto* keyboard = TouchScreenKeyboard::Open(S("kept"), TouchScreenKeyboardType::URL);
    // Opened second, so this is the object whose text the device keyboard shows.
    auto* other = TouchScreenKeyboard::Open(S("second"), TouchScreenKeyboardType::URL);
    keyboard->Destroy();
    EXPECT_EQ(keyboard->m_Ptr, 0);
    EXPECT_EQ(keyboard->get_text()->ToUTF8(), "");
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    // These calls must not leak through to the shared device keyboard: the text has to stay
    // \"second\" and the keyboard has to stay up for the other object.
    keyboard->set_text(S("ignored"));
    keyboard->set_active(false);
    keyboard->Destroy();  // twice is harmless
    // The device keyboard is not hidden by Destroy and still answers the other object.
    EXPECT_TRUE(ios::IsKeyboardActive());
    EXPECT_EQ(other->get_text()->ToUTF8(), "second");
    EXPECT_TRUE(other->get_active());
    other->Destroy();
}

TEST_F(KeyboardApiTest, TheFinalizerReleasesTheRecordWithoutHidingTheKeyboard) {
    // Nothing keeps the returned objects, which leaves their cleanup to the finalizers instead of
    // Destroy.
    for (int i = 0; i < 20; ++i) TouchScreenKeyboard::Open(S("dropped"), TouchScreenKeyboardType::Default);
    managed::RunPendingFinalizers();
    // The keyboard stays up with its text although the script objects that opened it were dropped.
    EXPECT_TRUE(ios::IsKeyboardActive());
    EXPECT_EQ(ios::GetKeyboardText(), "dropped");
}

// PlayFullScreenMovie answers true whether the movie starts, is ignored because another one plays,
// or has no path at all. The real outcome has to be read from the movie player.
TEST_F(KeyboardApiTest, MoviesStreamUrlsPlayBundleFilesAndAlwaysAnswerTrue) {
    // Bundle files are resolved against this path. It is a global setting that the fixture does
    // not reset, hence the reset at the end of the test.
    SetBundlePath("/app/Game.app");
    auto* keyboard = TouchScreenKeyboard::Open(S(""), TouchScreenKeyboardType::Default);
    ios::RunPendingMainThreadCalls();  // the keyboard is up
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The colour covers the edge cases of the conversion to bytes: 1.5 is limited to 255, -1
    // becomes 0, and NaN becomes 0 too.
    EXPECT_TRUE(Handheld::PlayFullScreenMovie(S("https://cdn.example/intro.mp4"), Color{1.5f, 0.5f, -1.0f, nan},
                                              FullScreenMovieControlMode::CancelOnInput,
                                              FullScreenMovieScalingMode::AspectFill));
    ios::RunPendingMainThreadCalls();  // the movie comes up on the next turn
    ios::MovieRequest request = ios::GetLastMovieRequest();
    EXPECT_TRUE(request.isURL);
    EXPECT_EQ(request.path, "https://cdn.example/intro.mp4");
    EXPECT_EQ(request.color[0], 255);
    EXPECT_EQ(request.color[1], 128);  // 0.5 * 255 + 0.5, truncated
    EXPECT_EQ(request.color[2], 0);
    EXPECT_EQ(request.color[3], 0);
    EXPECT_EQ(request.controlMode, int32_t(FullScreenMovieControlMode::CancelOnInput));
    EXPECT_EQ(request.scalingMode, int32_t(FullScreenMovieScalingMode::AspectFill));
    EXPECT_FALSE(keyboard->get_active()) << "a starting movie hides the keyboard";

    // One movie at a time: the second request is ignored but still answers true.
    EXPECT_TRUE(Handheld::PlayFullScreenMovie(S("other.mp4"), Color{0, 0, 0, 1}, FullScreenMovieControlMode::Full,
                                              FullScreenMovieScalingMode::None));
    // The request that came second left no trace, the recorded one is still the first movie.
    EXPECT_EQ(ios::GetLastMovieRequest().path, "https://cdn.example/intro.mp4");
    // The playing movie was started with CancelOnInput, so a touch ends it and frees the player
    // for the next request.
    ios::TouchDuringMovie();
    EXPECT_FALSE(ios::IsMoviePlaying());

    EXPECT_TRUE(Handheld::PlayFullScreenMovie(S("opening.mp4"), Color{0, 0, 0, 1}, FullScreenMovieControlMode::Full,
                                              FullScreenMovieScalingMode::AspectFit));
    ios::RunPendingMainThreadCalls();
    EXPECT_FALSE(ios::GetLastMovieRequest().isURL);
    // A name that is not a URL is looked up under Data/Raw in the bundle.
    EXPECT_EQ(ios::GetLastMovieRequest().path, "/app/Game.app/Data/Raw/opening.mp4");
    ios::TouchDuringMovie();  // Full mode: a touch does not end it
    EXPECT_TRUE(ios::IsMoviePlaying());
    // The running movie has to end first, otherwise the null path below would be ignored merely
    // because a movie is already playing.
    ios::FinishMovie();
    EXPECT_TRUE(Handheld::PlayFullScreenMovie(nullptr, Color{0, 0, 0, 1}, FullScreenMovieControlMode::Full,
                                              FullScreenMovieScalingMode::AspectFit));
    EXPECT_FALSE(ios::IsMoviePlaying()) << "an empty path plays nothing";
    keyboard->Destroy();
    SetBundlePath("");
}

}  // namespace KeyboardApiSuite
