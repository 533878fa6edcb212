#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/DesktopInput.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/Screen.h"
#include "platform/ios/TextInput.h"
#include "platform/ios/TouchInput.h"
#include "platform/ios/WebView.h"

namespace {

using ios::DesktopFingers;
using ios::Point;

// A 960 x 640 game view that hands its touches to the touch layer, as the shell's game view does.
class TouchedView : public ios::View {
  public:
    TouchedView() : ios::View(ios::MakeRect(0, 0, 960, 640)) {}
    void TouchesBegan(const std::vector<ios::Touch*>& t, const ios::Event& e) override {
        ios::UpdateTouches(t, e.allTouches);
    }
    void TouchesMoved(const std::vector<ios::Touch*>& t, const ios::Event& e) override {
        ios::UpdateTouches(t, e.allTouches);
    }
    void TouchesEnded(const std::vector<ios::Touch*>& t, const ios::Event& e) override {
        ios::UpdateTouches(t, e.allTouches);
    }
    void TouchesCancelled(const std::vector<ios::Touch*>& t, const ios::Event& e) override {
        ios::UpdateTouches(t, e.allTouches);
    }
};

class DesktopFingersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ios::GetScreenManager().UpdateSurfaceSize(960, 640, 1);
        ios::InitInputState();
        ios::SetMainTouchView(&view_);
        fingers_.SetView(&view_);
    }
    void TearDown() override {
        ios::ResetTouches();
        ios::SetMainTouchView(nullptr);
    }
    // Closes the frame and returns its touches; then the next refresh's step (the window's, before its events).
    std::vector<ios::TouchRecord> Frame() {
        ios::AdvanceTouchFrame();
        std::vector<ios::TouchRecord> touches(static_cast<size_t>(ios::GetTouchCount()));
        for (size_t i = 0; i < touches.size(); ++i) ios::GetTouch(int(i), touches[i]);
        fingers_.Frame(time_ += 1.0 / 60);
        return touches;
    }

    TouchedView view_;
    DesktopFingers fingers_;
    double time_ = 0;
};

TEST_F(DesktopFingersTest, AClickShorterThanAFrameStillBeginsAndEndsItsTouch) {
    fingers_.Down(DesktopFingers::kMouseFinger, Point{100, 200}, 0.001, 2);
    fingers_.Up(DesktopFingers::kMouseFinger, 0.002);
    std::vector<ios::TouchRecord> first = Frame();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].phase, ios::kTouchBegan);
    EXPECT_EQ(first[0].tapCount, 2);
    // Engine pixels from the bottom left.
    EXPECT_FLOAT_EQ(first[0].position[0], 100);
    EXPECT_FLOAT_EQ(first[0].position[1], 440);
    std::vector<ios::TouchRecord> second = Frame();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].phase, ios::kTouchEnded);
    EXPECT_TRUE(Frame().empty());
    // Two clicks in one frame are two taps, each begun and ended.
    fingers_.Down(DesktopFingers::kMouseFinger, Point{10, 10}, 1.0, 1);
    fingers_.Up(DesktopFingers::kMouseFinger, 1.001);
    fingers_.Down(DesktopFingers::kMouseFinger, Point{20, 10}, 1.002, 2);
    fingers_.Up(DesktopFingers::kMouseFinger, 1.003);
    std::vector<ios::TouchRecord> both = Frame();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].phase, ios::kTouchBegan);
    EXPECT_EQ(both[1].phase, ios::kTouchBegan);
    std::vector<ios::TouchRecord> ends = Frame();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].phase, ios::kTouchEnded);
    EXPECT_EQ(ends[1].phase, ios::kTouchEnded);
}

TEST_F(DesktopFingersTest, TheRightButtonIsASecondFingerWhileTheFirstStaysWhereItWas) {
    fingers_.Down(DesktopFingers::kMouseFinger, Point{100, 500}, 0.01, 1);
    Frame();
    fingers_.PointerMoved(Point{120, 500}, 0.02);
    fingers_.Down(DesktopFingers::kSecondFinger, Point{800, 500}, 0.03, 1);
    fingers_.PointerMoved(Point{810, 490}, 0.04);
    std::vector<ios::TouchRecord> held = Frame();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].phase, ios::kTouchMoved);
    EXPECT_FLOAT_EQ(held[0].position[0], 120);
    EXPECT_EQ(held[1].phase, ios::kTouchBegan);
    EXPECT_FLOAT_EQ(held[1].position[0], 810);
    EXPECT_FLOAT_EQ(held[1].position[1], 150);
    // The pad stays held while the attack is lifted; then the pointer moves the first finger again.
    fingers_.Up(DesktopFingers::kSecondFinger, 0.05);
    std::vector<ios::TouchRecord> lifted = Frame();
    ASSERT_EQ(lifted.size(), 2u);
    EXPECT_EQ(lifted[0].phase, ios::kTouchStationary);
    EXPECT_EQ(lifted[1].phase, ios::kTouchEnded);
    fingers_.PointerMoved(Point{140, 500}, 0.06);
    std::vector<ios::TouchRecord> moved = Frame();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, ios::kTouchMoved);
    EXPECT_FLOAT_EQ(moved[0].position[0], 140);
    EXPECT_EQ(ios::GetActiveTouchCount(), 1);
}

// One pointer: on its way from the pad to the attack button it passes every point between, and each of those moves
// would drag the pad's finger along (the character turned towards the attack button). Travelling alone, it leaves
// the thumb where it was; the attack goes down and up at the button, and the pad is still held where it was.
TEST_F(DesktopFingersTest, APointerTravellingAloneLeavesTheHeldFingerOnThePad) {
    fingers_.Down(DesktopFingers::kMouseFinger, Point{180, 570}, 0.01, 1);
    fingers_.PointerMoved(Point{180, 500}, 0.02);
    Frame();
    fingers_.SetPointerTravelsAlone(true);
    for (float x = 200; x <= 900; x += 100) fingers_.PointerMoved(Point{x, 540}, 0.03);
    fingers_.Down(DesktopFingers::kSecondFinger, Point{900, 540}, 0.04, 1);
    fingers_.PointerMoved(Point{905, 540}, 0.05);
    std::vector<ios::TouchRecord> held = Frame();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].phase, ios::kTouchStationary);
    EXPECT_FLOAT_EQ(held[0].position[0], 180);
    EXPECT_FLOAT_EQ(held[0].position[1], 140);
    EXPECT_EQ(held[1].phase, ios::kTouchBegan);
    EXPECT_FLOAT_EQ(held[1].position[0], 900);
    fingers_.Up(DesktopFingers::kSecondFinger, 0.06);
    for (float x = 800; x >= 200; x -= 100) fingers_.PointerMoved(Point{x, 520}, 0.07);
    std::vector<ios::TouchRecord> lifted = Frame();
    ASSERT_EQ(lifted.size(), 2u);
    EXPECT_EQ(lifted[0].phase, ios::kTouchStationary);
    EXPECT_FLOAT_EQ(lifted[0].position[0], 180);
    EXPECT_EQ(lifted[1].phase, ios::kTouchEnded);
    // Back on the pad, the pointer leads the thumb again.
    fingers_.SetPointerTravelsAlone(false);
    fingers_.PointerMoved(Point{190, 480}, 0.08);
    std::vector<ios::TouchRecord> moved = Frame();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, ios::kTouchMoved);
    EXPECT_FLOAT_EQ(moved[0].position[0], 190);
    EXPECT_FLOAT_EQ(moved[0].position[1], 160);
}

TEST_F(DesktopFingersTest, TheWheelDragsTheFingerUnderThePointerAndLiftsIt) {
    // A notch towards the player: the content moves up, so the finger drags upwards (view points grow down). The
    // turn's first notch leads by the drag's start, which a list does not follow.
    fingers_.Wheel(Point{480, 320}, 0, -1, 0.01);
    std::vector<int32_t> phases;
    float y = 0;
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<ios::TouchRecord> touches = Frame();
        if (touches.empty()) break;
        if (phases.empty() || phases.back() != touches[0].phase) phases.push_back(touches[0].phase);
        y = touches[0].position[1];
    }
    const std::vector<int32_t> expected = {ios::kTouchBegan, ios::kTouchMoved, ios::kTouchStationary, ios::kTouchEnded};
    EXPECT_EQ(phases, expected);
    EXPECT_FLOAT_EQ(y, 320 + DesktopFingers::kWheelNotchPoints + DesktopFingers::kWheelLeadPoints);
    EXPECT_FALSE(fingers_.IsDown(DesktopFingers::kWheelFinger));
}

// Notches a person turns one after another, a few frames apart, are one drag: the finger stays down between them
// and each later notch adds its own points, with no second lead; it lifts once the wheel has rested.
TEST_F(DesktopFingersTest, SpacedNotchesOfOneTurnAreOneDrag) {
    fingers_.Wheel(Point{480, 320}, 0, -1, 0.01);
    int began = 0, ended = 0;
    float y = 0;
    for (int frame = 0; frame < 80; ++frame) {
        // The second and third notches come 12 frames apart, after the first one's points are used up.
        if (frame == 12 || frame == 24) fingers_.Wheel(Point{0, 0}, 0, -1, 0.01 + frame / 60.0);
        for (const ios::TouchRecord& touch : Frame()) {
            began += touch.phase == ios::kTouchBegan;
            ended += touch.phase == ios::kTouchEnded;
            y = touch.position[1];
        }
    }
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(y, 320 + 3 * DesktopFingers::kWheelNotchPoints + DesktopFingers::kWheelLeadPoints);
    EXPECT_FALSE(fingers_.IsDown(DesktopFingers::kWheelFinger));
}

TEST(DesktopWindowGeometry, WindowPointsMapToTheGameViewUnderScalingAndBars) {
    ios::View view(ios::MakeRect(0, 0, 960, 640));
    struct Case {
        const char* what;
        ios::WindowGeometry geometry;
        float x, y;
        bool inside;
        float viewX, viewY;
    };
    const Case cases[] = {
        {"same size", {960, 640, 960, 640, 960, 640}, 100, 200, true, 100, 200},
        {"high density", {960, 640, 1920, 1280, 1920, 1280}, 100, 200, true, 100, 200},
        {"wider window: bars at the sides", {1136, 640, 1136, 640, 960, 640}, 88, 0, true, 0, 0},
        {"wider window: its middle", {1136, 640, 1136, 640, 960, 640}, 568, 320, true, 480, 320},
        {"wider window: on a bar", {1136, 640, 1136, 640, 960, 640}, 40, 100, false, 0, 100},
        {"taller window: bars above and below", {960, 800, 960, 800, 960, 640}, 480, 80, true, 480, 0},
        {"smaller window: scaled down", {480, 320, 480, 320, 960, 640}, 240, 160, true, 480, 320},
        {"no window", {0, 0, 0, 0, 960, 640}, 1, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Point at{-1, -1};
        EXPECT_EQ(ios::WindowPointToView(c.geometry, view, c.x, c.y, at), c.inside);
        if (c.geometry.windowW == 0) continue;
        EXPECT_NEAR(at.x, c.viewX, 1e-3);
        EXPECT_NEAR(at.y, c.viewY, 1e-3);
    }
    const ios::ShownRect shown = ios::FitSurfaceInDrawable(960, 640, 1136, 640);
    EXPECT_FLOAT_EQ(shown.x, 88);
    EXPECT_FLOAT_EQ(shown.width, 960);
}

TEST_F(DesktopFingersTest, AFingerOnTheKeyboardsStripIsTheKeyboardsAndItsButtonsEndTheEdit) {
    ios::GetMainRunLoop().Reset();
    static ios::View* s_Main = nullptr;
    s_Main = &view_;
    ios::SetKeyboardMainViewProvider([] { return s_Main; });
    struct Case {
        Point at;
        bool taken, done, canceled;
    };
    // The single-line strip: 48 points over the keyboard's top edge at 424, Done and Cancel in its right 154.
    const Case cases[] = {
        {Point{400, 400}, true, false, false},   // the field: the keyboard's, the edit goes on
        {Point{820, 400}, true, true, false},    // Done
        {Point{950, 380}, true, true, true},     // Cancel
        {Point{400, 370}, false, false, false},  // just above the strip: the game's
        {Point{400, 500}, false, false, false},  // the keyboard's own area is no part of the strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        ios::ResetKeyboard();
        ios::SetSystemKeyboardFrame(ios::MakeRect(0, 424, 960, 216));
        MorvaKeyboardShow(0, true, false, false, false, "typed", "");
        ios::RunPendingMainThreadCalls();
        ios::RunPendingMainThreadCalls();
        ASSERT_TRUE(MorvaKeyboardIsActive());
        fingers_.Down(DesktopFingers::kMouseFinger, c.at, time_, 1);
        fingers_.Up(DesktopFingers::kMouseFinger, time_ + 0.01);
        EXPECT_EQ(Frame().empty(), c.taken) << "the game sees a finger only off the strip";
        EXPECT_EQ(MorvaKeyboardIsDone(), c.done);
        EXPECT_EQ(MorvaKeyboardWasCanceled(), c.canceled);
        Frame();
    }
    // A hidden keyboard takes nothing.
    ios::KeyboardPressDone();
    fingers_.Down(DesktopFingers::kMouseFinger, Point{400, 400}, time_, 1);
    fingers_.Up(DesktopFingers::kMouseFinger, time_ + 0.01);
    EXPECT_FALSE(Frame().empty());
    Frame();
    ios::ResetKeyboard();
    ios::SetKeyboardMainViewProvider(nullptr);
    ios::GetMainRunLoop().Reset();
}

TEST_F(DesktopFingersTest, TheWheelOverAPageScrollsThePageAndNoFingerReachesTheGame) {
    ios::SetWebViewLoading(ios::WebViewLoading::Driven);
    ios::WebView web(ios::MakeRect(100, 50, 400, 300));
    view_.AddSubview(&web);
    ios::URLRequest request;
    request.url = "https://127.0.0.1/page/terms";
    web.LoadRequest(request);
    web.FinishLoad("<p>a long page</p>", ios::Size{400, 2000});
    fingers_.Wheel(Point{300, 200}, 0, -1, time_);
    EXPECT_TRUE(Frame().empty());
    EXPECT_FLOAT_EQ(web.GetScrollView()->ContentOffset().y, ios::kWebViewWheelNotchPoints);
    EXPECT_FALSE(fingers_.IsDown(DesktopFingers::kWheelFinger));
    // Beside the page the wheel drags the game's list as before.
    fingers_.Wheel(Point{50, 200}, 0, -1, time_);
    EXPECT_FALSE(Frame().empty());
    for (int i = 0; i < 40; ++i) Frame();
    web.RemoveFromSuperview();
    ios::SetWebViewLoading(ios::WebViewLoading::Fetch);
}

// A click on a page's link is the page's: lifted on the link, the link is followed as the page would follow it (a
// page function its onclick calls, or its href), and the game under the page never sees the finger.
TEST_F(DesktopFingersTest, AClickOnAPagesLinkFollowsItAndNoFingerReachesTheGame) {
    ios::SetWebViewLoading(ios::WebViewLoading::Driven);
    ios::WebView web(ios::MakeRect(100, 50, 400, 300));
    view_.AddSubview(&web);
    ios::URLRequest request;
    request.url = "https://127.0.0.1/page/terms";
    web.LoadRequest(request);
    web.FinishLoad("<p><a onclick=\"send('close')\">x</a> <a href=\"help/1\">y</a></p>", ios::Size{400, 2000});
    std::vector<std::string> sent;
    web.SetPageFunction("send", [&sent](ios::WebView&, const std::string& text) { sent.push_back(text); });
    // As the page's painter lays them out, in the view's points from the page's top.
    web.SetLinkAreas({{16, 16, 40, 20, "#", "send('close');return false;"}, {16, 216, 40, 20, "help/1", ""}});
    web.GetScrollView()->SetContentOffset(Point{0, 200});  // the second link shows at y 16 of the view

    struct Case {
        Point down, up;  // root points; the view's origin is (100, 50)
        bool followed;
        bool gameSeesIt;
    };
    const Case cases[] = {
        {{130, 75}, {130, 75}, true, false},    // the second link, scrolled into view
        {{130, 75}, {135, 80}, true, false},    // moved a little, still on it
        {{130, 75}, {300, 300}, false, false},  // dragged off: nothing follows
        {{300, 300}, {130, 75}, false, true},   // down beside the links: the game's finger
        {{50, 75}, {50, 75}, false, true},      // outside the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.down.x) + "," + std::to_string(c.down.y));
        const size_t navigations = web.Navigations().size();
        fingers_.Down(DesktopFingers::kMouseFinger, c.down, time_, 1);
        EXPECT_TRUE(fingers_.Holds(DesktopFingers::kMouseFinger)) << "the window goes on telling the finger";
        fingers_.PointerMoved(c.up, time_);
        fingers_.Up(DesktopFingers::kMouseFinger, time_);
        EXPECT_EQ(!Frame().empty(), c.gameSeesIt);
        EXPECT_FALSE(fingers_.IsOnPage(DesktopFingers::kMouseFinger));
        ASSERT_EQ(web.Navigations().size(), navigations + (c.followed ? 1 : 0));
        if (c.followed) {
            EXPECT_EQ(web.Navigations().back().request.url, "https://127.0.0.1/page/help/1");
            EXPECT_EQ(web.Navigations().back().type, ios::kNavigationLinkClicked);
        }
        for (int i = 0; i < 4; ++i) Frame();
    }
    EXPECT_TRUE(sent.empty());
    // Scrolled back: the first link's onclick calls the page's function and its "return false" keeps the page.
    web.GetScrollView()->SetContentOffset(Point{0, 0});
    const size_t navigations = web.Navigations().size();
    fingers_.Down(DesktopFingers::kMouseFinger, Point{120, 70}, time_, 1);
    fingers_.Up(DesktopFingers::kMouseFinger, time_);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(sent, (std::vector<std::string>{"close"}));
    EXPECT_EQ(web.Navigations().size(), navigations);
    web.RemoveFromSuperview();
    ios::SetWebViewLoading(ios::WebViewLoading::Fetch);
}

TEST(DesktopTextEntry, TypingComposingAndBackspaceReachTheKeyboardsField) {
    ios::GetMainRunLoop().Reset();
    ios::ResetKeyboard();
    ios::View main(ios::MakeRect(0, 0, 960, 640));
    static ios::View* s_Main = nullptr;
    s_Main = &main;
    ios::SetKeyboardMainViewProvider([] { return s_Main; });
    MorvaKeyboardShow(0, true, false, false, false, "", "");
    ios::DesktopTextEntry entry;
    entry.Commit("Ha");
    entry.Commit("na");
    EXPECT_EQ(MorvaKeyboardGetText(), "Hana");
    // An input method's marked text shows after the committed text, then is committed in its place.
    entry.Compose("k");
    EXPECT_EQ(MorvaKeyboardGetText(), "Hanak");
    entry.Compose("か");
    EXPECT_EQ(MorvaKeyboardGetText(), "Hanaか");
    // The field knows which part is being composed, so it can be shown as such.
    EXPECT_EQ(KeyboardDelegate::Instance()->textField().MarkedBytes(), std::string("か").size());
    entry.Backspace();  // the input method's own
    EXPECT_EQ(MorvaKeyboardGetText(), "Hanaか");
    entry.Commit("花");
    EXPECT_EQ(MorvaKeyboardGetText(), "Hana花");
    EXPECT_EQ(KeyboardDelegate::Instance()->textField().MarkedBytes(), 0u);
    entry.Backspace();
    EXPECT_EQ(MorvaKeyboardGetText(), "Hana");
    entry.Done();
    EXPECT_TRUE(MorvaKeyboardIsDone());
    EXPECT_FALSE(MorvaKeyboardWasCanceled());
    ios::ResetKeyboard();
    ios::SetKeyboardMainViewProvider(nullptr);
    ios::GetMainRunLoop().Reset();

    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"a", ""}, {"ab", "a"}, {"aé", "a"}, {"あい", "あ"}, {"x😀", "x"}})
        EXPECT_EQ(ios::WithoutLastCharacter(text), expected) << text;
}

}  // namespace
