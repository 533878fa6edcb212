/*
 * Drives the on-screen keyboard through its bridge functions and simulated key presses, then
 * checks the delegate's views, text, state and reported area. Showing stores the text and options
 * at once, puts the views up on the next run loop turn and learns the keyboard's frame on the turn
 * after that. Tests either step through those turns one at a time or run the pending calls
 * together before looking at the layout. The delegate, run loop, screen and device description are
 * shared by the process, so the fixture resets or restores them around a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/TextInput.h"

namespace {

using ios::MakeRect;
using ios::Rect;

// A 320 x 480 main view whose keyboard rises 216 points from the bottom.
class OnScreenKeyboardTest : public ::testing::Test {
  protected:
    // Shared state left by an earlier test is cleared before the new main view is handed out. The
    // device values are saved because some tests change them.
    void SetUp() override {
        ios::GetMainRunLoop().Reset();
        ios::ResetKeyboard();
        ios::Screen::Main().Reset();
        s_MainView = new ios::View(MakeRect(0, 0, 320, 480));
        ios::SetKeyboardMainViewProvider([] { return s_MainView; });
        model_ = ios::HardwareModel();
        version_ = ios::SystemVersion();
        systemName_ = ios::SystemName();
    }
    void TearDown() override {
        ios::ResetKeyboard();
        // The provider is removed before the view is deleted, so that nothing can ask for it and
        // get a dangling pointer.
        ios::SetKeyboardMainViewProvider(nullptr);
        delete s_MainView;
        s_MainView = nullptr;
        ios::SetHardwareModel(model_);
        ios::SetSystemNameAndVersion(systemName_, version_);
        ios::GetMainRunLoop().Reset();
        // Takes out the assertion failures recorded by this test, so the next one does not find
        // them among its own.
        ios::TakeAssertionFailures();
    }
    // Dereferences without a check, so use it only once a keyboard has been shown or opened;
    // before that the delegate is null.
    static KeyboardDelegate& K() { return *KeyboardDelegate::Existing(); }
    // Autocorrection is on, while secure entry and the alert look are off; the bridge test further
    // down passes the opposite.
    static void Show(int32_t type, bool multiline, const char* text, const char* placeholder = "") {
        MorvaKeyboardShow(type, true, multiline, false, false, text, placeholder);
    }

    // Static so that the provider's lambda can return it without capturing the fixture.
    static ios::View* s_MainView;
    std::string model_, version_, systemName_;
};
ios::View* OnScreenKeyboardTest::s_MainView = nullptr;

TEST_F(OnScreenKeyboardTest, ANullTextOpensEmptyAndCancelGivesBackTheOpeningText) {
    struct Case {
        const char* text;
        bool multiline;
        const char* expected;
    };
    for (const Case& c : {Case{nullptr, false, ""}, Case{nullptr, true, ""}, Case{"héllo", false, "héllo"},
                          Case{"two\nlines", true, "two\nlines"}}) {
        SCOPED_TRACE(c.expected);
        // The text can be read as soon as this returns, without waiting for a turn of the run
        // loop.
        Show(0, c.multiline, c.text);
        EXPECT_EQ(K().initialText(), c.expected);
        EXPECT_EQ(MorvaKeyboardGetText(), c.expected);
        ASSERT_TRUE(ios::KeyboardType("typed"));
        EXPECT_EQ(MorvaKeyboardGetText(), "typed");
        ASSERT_TRUE(ios::KeyboardPressCancel());
        EXPECT_TRUE(MorvaKeyboardIsDone());
        EXPECT_TRUE(MorvaKeyboardWasCanceled());
        EXPECT_FALSE(MorvaKeyboardIsActive()) << "the keyboard went with the input's focus";
        // The typed text is dropped: after a cancel the caller reads what the keyboard was opened
        // with, and a null opening text reads as an empty string.
        EXPECT_EQ(MorvaKeyboardGetText(), c.expected);
    }
}

TEST_F(OnScreenKeyboardTest, ShowDefersTheViewsOneTurnAndTheSystemKeyboardReportsItsFrameTheTurnAfter) {
    Show(3, false, "url", "address");
    EXPECT_TRUE(MorvaKeyboardIsActive());
    EXPECT_FALSE(MorvaKeyboardIsDone());
    EXPECT_EQ(K().fieldToolbar().Superview(), nullptr) << "nothing goes up before the next turn";
    EXPECT_EQ(ios::FirstResponder(), nullptr);
    // The placeholder and traits are already set on the field, although it has not been added to
    // the main view yet.
    EXPECT_EQ(K().textField().Placeholder(), "address");
    EXPECT_EQ(K().textField().Traits().keyboardType, 3);

    ios::GetMainRunLoop().RunOnce();  // showUI
    EXPECT_EQ(K().fieldToolbar().Superview(), s_MainView);
    EXPECT_TRUE(K().fieldToolbar().IsHidden()) << "hidden until the keyboard's frame is known";
    EXPECT_EQ(ios::FirstResponder(), &K().textField());
    EXPECT_TRUE(ios::IsSystemKeyboardUp());

    // The toolbar's place depends on the keyboard's frame, which comes one turn after the field
    // takes the focus. A check made between the two turns finds the toolbar added but hidden.
    ios::GetMainRunLoop().RunOnce();  // the keyboard's DidShow
    EXPECT_FALSE(K().fieldToolbar().IsHidden());
    // The keyboard's top at 264; the toolbar sits 48 points above it, the field 154 points narrower.
    const Rect bar = K().fieldToolbar().Frame();
    EXPECT_EQ(bar.origin.y, 264 - 48);
    EXPECT_EQ(bar.size.width, 320);
    EXPECT_EQ(bar.size.height, 48);
    EXPECT_EQ(K().textField().Frame().size.width, 320 - 154);
    EXPECT_EQ(K().textField().Frame().size.height, 30);
    const Rect area = K().queryArea();  // the keyboard together with the toolbar above it
    // The area starts at 216 and is 264 high, so it reaches the bottom of the view at 480.
    EXPECT_EQ(area.origin.y, 264 - 48);
    EXPECT_EQ(area.size.height, 216 + 48);

    // Return in a single-line field closes it like Done.
    ASSERT_TRUE(ios::KeyboardPressReturn());
    EXPECT_TRUE(MorvaKeyboardIsDone());
    EXPECT_FALSE(MorvaKeyboardWasCanceled());
    EXPECT_FALSE(MorvaKeyboardIsActive());
    EXPECT_EQ(K().fieldToolbar().Superview(), nullptr);
    // Closing also clears the area, so a caller laying out around the keyboard gets its whole view
    // back.
    EXPECT_EQ(K().queryArea().size.height, 0);
}

TEST_F(OnScreenKeyboardTest, TheStatusBarPushesTheFieldToolbarUpByItsWholePoints) {
    // The fraction is cut off and not rounded: 20.75 counts as 20, which puts the toolbar at 264 -
    // 48 - 20 = 196. Rounding would give 195.
    ios::SetStatusBarHeight(20.75f);
    Show(0, false, "");
    // Runs through both turns, the one that adds the views and the one that reports the frame, so
    // the layout is final afterwards.
    ios::RunPendingMainThreadCalls();
    EXPECT_EQ(K().fieldToolbar().Frame().origin.y, 264 - 48 - 20);
}

TEST_F(OnScreenKeyboardTest, HideInputFollowsTheKeyboardType) {
    struct Case {
        int32_t type;
        bool hides;
    };
    // The keyboards with a return key hide the input; the number and phone pads keep it.
    const Case cases[] = {{0, true},  {1, true},  {2, true}, {3, true}, {4, false},
                          {5, false}, {6, false}, {7, true}, {8, true}};  // 8 shows the default keyboard
    // Asked for before any keyboard is up: the request is remembered and weighed against the
    // keyboard type at each showing, so one call serves the whole table.
    MorvaKeyboardSetInputHidden(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Show(c.type, false, "x");
        ios::RunPendingMainThreadCalls();
        EXPECT_EQ(K().inputHidden(), c.hides);
        EXPECT_EQ(K().fieldToolbar().IsHidden(), c.hides);
        // The return key turns into Done exactly when the input hides, and keeps its default for
        // the pads.
        EXPECT_EQ(K().textField().Traits().returnKeyType, c.hides ? ios::kReturnKeyDone : ios::kReturnKeyDefault);
        // A hidden input leaves only the keyboard's own rectangle as the area.
        EXPECT_EQ(K().queryArea().origin.y, c.hides ? 264 : 264 - 48);
        // Closes this row's keyboard, so the next type is shown from a closed state.
        MorvaKeyboardHide();
    }
    // Asking while a keyboard is up takes effect at once.
    Show(0, true, "multi");
    ios::RunPendingMainThreadCalls();
    EXPECT_TRUE(K().viewToolbar().IsHidden());
    // No turn is run after this call; the checks below see the input back immediately.
    MorvaKeyboardSetInputHidden(false);
    EXPECT_FALSE(K().inputHidden());
    EXPECT_FALSE(K().textView().IsHidden());
    EXPECT_FALSE(K().viewToolbar().IsHidden());
}

TEST_F(OnScreenKeyboardTest, AFrameChangeBelowTheViewHidesTheEditViewAndZeroesTheArea) {
    Show(0, false, "abc");
    ios::RunPendingMainThreadCalls();
    ASSERT_FALSE(K().fieldToolbar().IsHidden());
    // A move that stays on screen places the input again.
    ASSERT_TRUE(ios::KeyboardChangeFrame(MakeRect(0, 200, 320, 280)));
    // The toolbar follows the new top at 200 and sits at 152; the area is then 328 high and still
    // ends at 480.
    EXPECT_EQ(K().fieldToolbar().Frame().origin.y, 200 - 48);
    EXPECT_EQ(K().queryArea().size.height, 280 + 48);

    // Only the keyboard's place on screen is lost. Input has not ended, so hidden views must not
    // be taken for a finished keyboard.
    ASSERT_TRUE(ios::KeyboardMoveOffScreen());
    EXPECT_TRUE(K().fieldToolbar().IsHidden());
    // The origin is zeroed along with the size, so the result is an empty rectangle and not one
    // lying below the view.
    const Rect area = K().queryArea();
    EXPECT_EQ(area.origin.x, 0);
    EXPECT_EQ(area.origin.y, 0);
    EXPECT_EQ(area.size.width, 0);
    EXPECT_EQ(area.size.height, 0);
    EXPECT_TRUE(MorvaKeyboardIsActive()) << "the field still has the focus";
    EXPECT_FALSE(MorvaKeyboardIsDone());
}

TEST_F(OnScreenKeyboardTest, TheMultiLineViewIs75PointsHighAbove300DotsPerInchElse100) {
    struct Case {
        const char* model;
        float height;
    };
    // The first model has a 326 dots-per-inch screen, the other two 163 and 132, so just the first
    // is above the limit.
    for (const Case& c : {Case{"iPhone3,1", 75}, Case{"iPhone2,1", 100}, Case{"iPad2,1", 100}}) {
        SCOPED_TRACE(c.model);
        // Set before showing, so that the height is worked out for this row's model.
        ios::SetHardwareModel(c.model);
        Show(0, true, "notes");
        ios::RunPendingMainThreadCalls();
        const Rect frame = K().textView().Frame();
        EXPECT_EQ(frame.size.height, c.height);
        // The text view rests directly on the keyboard's top at 264: 75 points high it starts at
        // 189, 100 points high at 164.
        EXPECT_EQ(frame.origin.y, 264 - c.height);
        EXPECT_EQ(frame.size.width, 320);
        ASSERT_TRUE(ios::KeyboardPressReturn());  // a line break, not an ending
        EXPECT_EQ(MorvaKeyboardGetText(), "notes\n");
        EXPECT_FALSE(MorvaKeyboardIsDone());
        // Return adds text here, so Done is what ends a multi-line input.
        ASSERT_TRUE(ios::KeyboardPressDone());
        EXPECT_TRUE(MorvaKeyboardIsDone());
    }
}

TEST_F(OnScreenKeyboardTest, RotationTakesTheEditViewDownAndPutsItBack) {
    KeyboardDelegate::StartReorientation();  // no keyboard: nothing
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr);

    Show(0, false, "turn");
    ios::RunPendingMainThreadCalls();
    // The count keeps running across keyboards, so the test compares it with this starting value.
    const int transactions = ios::AnimationTransactionCount();
    // The view comes down and the focus goes within the call itself, with no turn of the run loop.
    KeyboardDelegate::StartReorientation();
    EXPECT_TRUE(K().rotating());
    EXPECT_EQ(K().fieldToolbar().Superview(), nullptr);
    EXPECT_EQ(ios::FirstResponder(), nullptr);
    EXPECT_FALSE(MorvaKeyboardIsDone()) << "a rotation is not an ending";

    KeyboardDelegate::FinishReorientation();
    EXPECT_FALSE(K().rotating());
    EXPECT_EQ(K().fieldToolbar().Superview(), s_MainView);
    EXPECT_EQ(ios::FirstResponder(), &K().textField());
    // One start and finish pair adds two animation transactions in total.
    EXPECT_EQ(ios::AnimationTransactionCount(), transactions + 2);
    // The views are back already, but the toolbar is checked as visible only after the pending
    // calls, which include the keyboard's new frame report.
    ios::RunPendingMainThreadCalls();
    EXPECT_TRUE(MorvaKeyboardIsActive());
    EXPECT_FALSE(K().fieldToolbar().IsHidden());
    EXPECT_EQ(MorvaKeyboardGetText(), "turn");
}

TEST_F(OnScreenKeyboardTest, TheBridgeMapsTypesAndFlagsAndCreatesTheDelegateOnlyWhenItMust) {
    // With no delegate yet, the three queries simply answer false.
    EXPECT_FALSE(MorvaKeyboardIsActive());
    EXPECT_FALSE(MorvaKeyboardIsDone());
    EXPECT_FALSE(MorvaKeyboardWasCanceled());
    MorvaKeyboardHide();
    MorvaKeyboardSetInputHidden(true);
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr) << "queries, hide and the hide-input request make none";

    MorvaKeyboardShow(8, false, false, true, true, "pin", "PIN");
    // Type 8 falls back to the default keyboard, 0, both in the field's traits and in the options
    // recorded below.
    EXPECT_EQ(K().textField().Traits().keyboardType, 0);
    // In UIKit's numbering 1 means no autocorrection, while 0 would leave the choice to the
    // system.
    EXPECT_EQ(K().textField().Traits().autocorrectionType, 1);
    EXPECT_EQ(K().textField().Traits().keyboardAppearance, 1);
    EXPECT_TRUE(K().textField().Traits().secureTextEntry);
    const ios::KeyboardOptions shown = ios::GetShownKeyboardOptions();
    EXPECT_EQ(shown.keyboardType, 0);
    EXPECT_FALSE(shown.autocorrection);
    EXPECT_TRUE(shown.alert);
    EXPECT_EQ(shown.placeholder, "PIN");

    // The misuse is recorded as an assertion failure and the test runs on; the existing delegate
    // stays in place.
    KeyboardDelegate::Initialize();
    // Constructing another delegate directly is possible, but it does not replace the first as the
    // shared instance.
    KeyboardDelegate second;  // refused as the singleton
    EXPECT_EQ(KeyboardDelegate::Existing(), KeyboardDelegate::Instance());
    EXPECT_NE(KeyboardDelegate::Existing(), &second);
    const std::vector<std::string> failures = ios::TakeAssertionFailures();
    ASSERT_EQ(failures.size(), 2u);
    // The failures come in the order of the calls: Initialize first, then the second delegate.
    EXPECT_EQ(failures[0], "Classes/UI/Keyboard: [KeyboardDelegate Initialize] called after creating keyboard");
    EXPECT_EQ(failures[1], "Classes/UI/Keyboard: You can have only one instance of KeyboardDelegate");
}

TEST_F(OnScreenKeyboardTest, ReopeningFromTheRecordShowsItsSettingsWithNoText) {
    ios::KeyboardOptions options;
    options.keyboardType = 7;
    options.multiline = true;
    options.placeholder = "mail";
    // Opens the keyboard without the bridge. The record keeps the options, which are what the
    // later reopening goes by.
    ios::NativeKeyboard* record = ios::OpenKeyboard(options, "first");
    ASSERT_TRUE(ios::KeyboardPressDone());
    EXPECT_TRUE(MorvaKeyboardIsDone());
    // Activating the record again clears the done state and brings back its type and multi-line
    // setting, but neither "first" nor any other text.
    ios::SetKeyboardActive(record, true);
    EXPECT_TRUE(MorvaKeyboardIsActive());
    EXPECT_FALSE(MorvaKeyboardIsDone());
    EXPECT_TRUE(K().multiline());
    EXPECT_EQ(K().keyboardType(), 7);
    EXPECT_EQ(MorvaKeyboardGetText(), "");
    // Deactivating ends the input, and the bridge then reports it as done.
    ios::SetKeyboardActive(record, false);
    EXPECT_TRUE(MorvaKeyboardIsDone());
    ios::ReleaseKeyboard(record);
    EXPECT_NE(KeyboardDelegate::Existing(), nullptr) << "releasing a record leaves the keyboard alone";
}

TEST_F(OnScreenKeyboardTest, SettingTheTextReplacesTheWholeDocumentFirstOnlyOnSeven) {
    struct Case {
        const char* version;
        int inserts;
    };
    // Both 7.x versions expect one insertion, and the neighbours 6.1 and 8.0 none, so the special
    // case has a limit on either side.
    for (const Case& c : {Case{"7.1", 1}, Case{"7.0", 1}, Case{"8.0", 0}, Case{"6.1", 0}}) {
        SCOPED_TRACE(c.version);
        ios::SetSystemNameAndVersion("iPhone OS", c.version);
        // Comes after the version change and drops the previous row's delegate, so the count below
        // belongs to a field made under this version.
        ios::ResetKeyboard();
        Show(0, false, "old");
        MorvaKeyboardSetText("new");
        // The insert count is the only difference between the two ways; the text reads "new" after
        // either.
        EXPECT_EQ(K().textField().InsertCount(), c.inserts);
        EXPECT_EQ(MorvaKeyboardGetText(), "new");
    }
}

}  // namespace
