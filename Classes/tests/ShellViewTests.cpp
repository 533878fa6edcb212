// The game view on screen: touches and the simulated mouse, the screen manager, orientation and
// controllers, layout and surface rebuilds, the splash screen and the Game Center screens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/MorvaView.h"
#include "Classes/SplashScreen.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Input/InputEventQueue.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/GameCenter.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/TouchInput.h"
#include "platform/ios/Views.h"
#include "testsupport/ScriptingSetup.h"

// The tests make the window directly, as the display manager would.
struct MorvaAppControllerAccess {
    // Writes the member directly and takes no ownership. A test that owns the window has to store
    // null here before freeing it.
    static void SetWindow(MorvaAppController& controller, void* window) { controller.m_Window = window; }
};

namespace ShellViewSuite {

// The log callback is a plain function without a context argument, so it finds its list through
// this pointer. It is null outside a capture, and messages arriving then are dropped.
std::vector<std::string>* s_Logged = nullptr;
void CaptureShellViewLog(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t,
                         int) {
    if (s_Logged) s_Logged->push_back(message);
}

// --- Touches and the simulated mouse ---------------------------------------------------------------

class TouchInputTest : public ::testing::Test {
  protected:
    // Runs once for the whole suite, not before each test, so the scripting world is shared by the
    // tests below.
    static void SetUpTestSuite() {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        testsupport::StartScriptingWorld(setup);
    }
    void SetUp() override {
        factory_ = std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<InputManager>());
        input_ = CreateObject<InputManager>();
        SetGlobalManagerAt(kInputManager, input_);
        // The event queue is created only if no earlier test did. TearDown empties it but leaves
        // it in existence.
        if (GetInputEventQueuePtr() == nullptr) CreateInputEventQueue();
        GetInputEventQueue().Clear();
        // Has to come before the game view is made: the view's constructor reports its surface
        // size to the screen manager, and a later reset would wipe the 640 x 960 that the pixel
        // positions depend on.
        ios::GetScreenManager().Reset();
        // 320 x 480 points at scale 2: a 640 x 960 pixel screen.
        view_ = std::make_unique<MorvaView>(ios::MakeRect(0, 0, 320, 480), 2.0f);
        other_ = std::make_unique<ios::View>(ios::MakeRect(0, 0, 320, 480));
        ios::InitInputState();
    }
    // The order matters in two places. The frame is advanced while the input manager is still in
    // its slot, so that held mouse buttons are released there, and the slot is emptied before the
    // manager is destroyed.
    void TearDown() override {
        // The registration is keyed by the view's address, so it is dropped while the view still
        // exists.
        ios::DropViewTouchProcessing(other_.get());
        ios::InitInputState();
        ios::AdvanceTouchFrame();  // leaves no buttons held for the next test
        GetInputEventQueue().Clear();
        SetGlobalManagerAt(kInputManager, nullptr);
        DestroySingleObject(input_);
        factory_.reset();
        ios::GetScreenManager().Reset();
    }
    // Builds a touch that has just begun but does not send it. The previous location equals the
    // current one, so the beginning carries no movement. Without a view argument the touch belongs
    // to the game view.
    std::unique_ptr<ios::Touch> Finger(float x, float y, double time, ios::View* view = nullptr) {
        auto touch = std::make_unique<ios::Touch>();
        touch->phase = ios::kTouchBegan;
        touch->location = touch->previousLocation = ios::Point{x, y};
        touch->timestamp = time;
        touch->view = view ? view : view_.get();
        return touch;
    }
    // Changes the touch object in place, as the system does with a finger it is tracking. Nothing
    // is reported until the touch is sent.
    static void MoveTo(ios::Touch& touch, float x, float y, double time) {
        touch.phase = ios::kTouchMoved;
        touch.previousLocation = touch.location;
        touch.location = ios::Point{x, y};
        touch.timestamp = time;
    }
    // The first list holds the touches that changed, the second the touches the event says are on
    // the screen. A finger known from before but absent from the second list counts as lost, so a
    // test must list resting fingers there too.
    static void Send(const std::vector<ios::Touch*>& touches, const std::vector<ios::Touch*>& all) {
        ios::Event event;
        event.allTouches = all;
        ios::InjectTouches(touches, event);
    }
    // A bad index is noted as a failure and a default record is returned, so the test continues
    // and its other checks still run.
    static ios::TouchRecord Record(int index) {
        ios::TouchRecord record;
        EXPECT_TRUE(ios::GetTouch(index, record));
        return record;
    }
    // Empties the queue, so a second call returns just the events produced since the first.
    std::vector<InputEvent> TakeEvents() {
        std::vector<InputEvent> events;
        InputEvent event;
        while (GetInputEventQueue().PopFront(event)) events.push_back(event);
        return events;
    }

    std::unique_ptr<ScopedClassFactory> factory_;
    InputManager* input_ = nullptr;
    std::unique_ptr<MorvaView> view_;
    std::unique_ptr<ios::View> other_;
};

// Both events arrive before a frame is advanced. Reporting just the latest phase would hide the
// tap from the game, so the beginning is shown in one frame and the end is held back for the next.
// Only after that is the slot free.
TEST_F(TouchInputTest, AFingerDownAndUpBetweenFramesIsSeenAsBeganThenEndedWithOneFingerId) {
    EXPECT_EQ(ios::GetInputFrameNumber(), 1u);
    auto finger = Finger(10, 20, 1.0);
    Send({finger.get()}, {finger.get()});
    finger->phase = ios::kTouchEnded;
    Send({finger.get()}, {finger.get()});
    ios::AdvanceTouchFrame();
    EXPECT_EQ(ios::GetInputFrameNumber(), 2u);
    ASSERT_EQ(ios::GetTouchCount(), 1);
    EXPECT_EQ(Record(0).phase, ios::kTouchBegan);
    EXPECT_EQ(Record(0).fingerId, 0);
    // Nothing was sent since the last frame. The end seen here is the one held back, and the
    // finger keeps id 0.
    ios::AdvanceTouchFrame();
    ASSERT_EQ(ios::GetTouchCount(), 1);
    EXPECT_EQ(Record(0).phase, ios::kTouchEnded);
    EXPECT_EQ(Record(0).fingerId, 0);
    ios::AdvanceTouchFrame();
    EXPECT_EQ(ios::GetTouchCount(), 0);

    // The next single finger takes the freed slot: finger ids of consecutive touches are all 0.
    auto next = Finger(50, 60, 2.0);
    Send({next.get()}, {next.get()});
    ios::AdvanceTouchFrame();
    ASSERT_EQ(ios::GetTouchCount(), 1);
    EXPECT_EQ(Record(0).fingerId, 0);
}

// Two moves, 10 to 15 and 15 to 25, fall into one frame. The record joins them: the delta covers
// the whole way and the time delta runs from 1.0 to 1.5, not just from the last move.
TEST_F(TouchInputTest, MovesSumWithinAFrameAndAStillFingerIsStationaryKeepingItsTimeDelta) {
    auto finger = Finger(10, 20, 1.0);
    Send({finger.get()}, {finger.get()});
    ios::AdvanceTouchFrame();
    MoveTo(*finger, 15, 20, 1.25);
    Send({finger.get()}, {finger.get()});
    MoveTo(*finger, 25, 20, 1.5);
    Send({finger.get()}, {finger.get()});
    ios::AdvanceTouchFrame();
    ios::TouchRecord moved = Record(0);
    EXPECT_EQ(moved.phase, ios::kTouchMoved);
    EXPECT_FLOAT_EQ(moved.positionDelta[0], 30.0f);  // (25 - 10) points at scale 2
    EXPECT_FLOAT_EQ(moved.positionDelta[1], 0.0f);
    EXPECT_FLOAT_EQ(moved.position[0], 50.0f);
    // The raw position stays in points, while the position beside it is in pixels, 25 x 2 = 50.
    EXPECT_FLOAT_EQ(moved.rawPosition[0], 25.0f);
    EXPECT_FLOAT_EQ(moved.timeDelta, 0.5f);

    // A frame without any event for the finger. The movement drops to zero, but the time delta
    // keeps its last value, which spares a script that divides by it from a zero.
    ios::AdvanceTouchFrame();
    ios::TouchRecord still = Record(0);
    EXPECT_EQ(still.phase, ios::kTouchStationary);
    EXPECT_FLOAT_EQ(still.positionDelta[0], 0.0f);
    EXPECT_FLOAT_EQ(still.timeDelta, 0.5f);
}

// Touch points have their origin at the top left and the engine has it at the bottom left, so the
// pixel row is (480 - y) x 2: 0 gives 960, 480 gives 0 and 120 gives 720.
TEST_F(TouchInputTest, YGrowsUpwardsAcrossTheScreen) {
    const struct {
        float pointY;
        float pixelY;
    } cases[] = {{0, 960}, {480, 0}, {120, 720}};
    for (const auto& c : cases) {
        // Starts each row from a clean touch state, so that index 0 is the finger of this row.
        ios::InitInputState();
        auto finger = Finger(160, c.pointY, 1.0);
        Send({finger.get()}, {finger.get()});
        ios::AdvanceTouchFrame();
        EXPECT_FLOAT_EQ(Record(0).position[1], c.pixelY) << c.pointY;
        EXPECT_FLOAT_EQ(Record(0).position[0], 320.0f);
        finger->phase = ios::kTouchEnded;
        Send({finger.get()}, {finger.get()});
        ios::AdvanceTouchFrame();
    }
}

TEST_F(TouchInputTest, AViewRegisteredAsIgnoredProducesNoTouchAndMainViewTouchesUseTheGameViewsBounds) {
    // The processing mode 0 means the view's touches are thrown away. Mode 1, used further down,
    // measures them in the main touch view, and mode 2 in the view itself.
    ios::SetViewTouchProcessing(other_.get(), 0);
    auto ignored = Finger(10, 10, 1.0, other_.get());
    Send({ignored.get()}, {ignored.get()});
    ios::AdvanceTouchFrame();
    EXPECT_EQ(ios::GetTouchCount(), 0);

    // A half-size view measured in the game view's coordinates: its own bounds no longer scale.
    ios::View small(ios::MakeRect(0, 0, 160, 240));
    view_->AddSubview(&small);
    ios::SetMainTouchView(view_.get());
    ios::SetViewTouchProcessing(&small, 1);
    // In the game view's coordinates (80, 120) becomes 80 x 2 = 160 and (480 - 120) x 2 = 720.
    // Scaled by the small view's own bounds, the point is at their centre and would land in the
    // middle of the screen.
    auto inMain = Finger(80, 120, 2.0, &small);
    Send({inMain.get()}, {inMain.get()});
    ios::AdvanceTouchFrame();
    ASSERT_EQ(ios::GetTouchCount(), 1);
    EXPECT_FLOAT_EQ(Record(0).position[0], 160.0f);
    EXPECT_FLOAT_EQ(Record(0).position[1], 720.0f);
    ios::SetViewTouchProcessing(&small, 2);  // its own coordinates again
    ios::SetMainTouchView(nullptr);
    // The small view is a local while the game view belongs to the fixture, so it must leave the
    // hierarchy before the test ends.
    small.RemoveFromSuperview();
}

TEST_F(TouchInputTest, TwoFingersHoldMouse0And1AtTheirMidpointAndTheLastLiftSendsTwoMouseUps) {
    auto first = Finger(10, 10, 1.0);
    auto second = Finger(30, 50, 1.0);
    Send({first.get(), second.get()}, {first.get(), second.get()});
    ios::AdvanceTouchFrame();
    // Two fingers hold buttons 0 and 1 together, and the third button stays up. The pointer sits
    // at the midpoint in engine pixels: the fingers are at (20, 940) and (60, 860).
    EXPECT_TRUE(input_->GetKey(kMouseButton0KeyCode));
    EXPECT_TRUE(input_->GetKey(kMouseButton0KeyCode + 1));
    EXPECT_FALSE(input_->GetKey(kMouseButton0KeyCode + 2));
    EXPECT_FLOAT_EQ(input_->GetMousePosition()[0], 40.0f);   // (20 + 60) / 2
    EXPECT_FLOAT_EQ(input_->GetMousePosition()[1], 900.0f);  // (940 + 860) / 2
    std::vector<InputEvent> events = TakeEvents();
    // One move to the new position comes first, then a press per button, so the GUI knows where
    // the pointer is before it sees a button go down.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::kMouseMove);
    EXPECT_EQ(events[1].type, InputEvent::kMouseDown);
    EXPECT_EQ(events[1].button, 0);
    EXPECT_EQ(events[2].type, InputEvent::kMouseDown);
    EXPECT_EQ(events[2].button, 1);
    EXPECT_FLOAT_EQ(events[1].mousePosition.y, 60.0f);  // top-left origin for the GUI
    EXPECT_FLOAT_EQ(events[1].pressure, 1.0f);
    EXPECT_EQ(events[1].clickCount, 1);

    // Both move: a drag of button 1, which wins over button 0.
    MoveTo(*first, 20, 10, 1.1);
    MoveTo(*second, 40, 50, 1.1);
    Send({first.get(), second.get()}, {first.get(), second.get()});
    ios::AdvanceTouchFrame();
    events = TakeEvents();
    // Although two buttons are held, a frame sends a single drag event. Both fingers moved 10
    // points, so the midpoint moved 20 pixels, from 40 to 60.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::kMouseDrag);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_FLOAT_EQ(events[0].delta.x, 20.0f);

    // Both lift in one frame (the loop clears the frame's key edges between frames).
    input_->ClearFrameInput();
    // Both touches have to end in the same event here. The mouse buttons follow the number of
    // fingers, so lifting them one after the other would give a different sequence.
    first->phase = second->phase = ios::kTouchEnded;
    Send({first.get(), second.get()}, {first.get(), second.get()});
    ios::AdvanceTouchFrame();
    EXPECT_FALSE(input_->GetKey(kMouseButton0KeyCode));
    EXPECT_FALSE(input_->GetKey(kMouseButton0KeyCode + 1));
    events = TakeEvents();
    // Each of the two buttons sends a pair: a mouse-up at the last position, x = 60 after the
    // drag, and then a second one at FLT_MAX with no clicks and no pressure. The far position puts
    // the pointer outside every control, so nothing stays highlighted after the fingers are gone.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEvent::kMouseUp);
    EXPECT_EQ(events[0].button, 0);
    EXPECT_FLOAT_EQ(events[0].mousePosition.x, 60.0f);
    EXPECT_EQ(events[1].type, InputEvent::kMouseUp);
    EXPECT_EQ(events[1].mousePosition.x, FLT_MAX);
    EXPECT_EQ(events[1].mousePosition.y, FLT_MAX);
    EXPECT_EQ(events[1].clickCount, 0);
    EXPECT_EQ(events[1].pressure, 0.0f);
    EXPECT_EQ(events[2].type, InputEvent::kMouseUp);
    EXPECT_EQ(events[2].button, 1);
    EXPECT_EQ(events[3].mousePosition.x, FLT_MAX);
}

TEST_F(TouchInputTest, The129thFingerIsDropped) {
    std::vector<std::unique_ptr<ios::Touch>> fingers;
    std::vector<ios::Touch*> all;
    // One finger more than there are slots. The remainder keeps x within the 320-point width. The
    // raw pointers collected beside the owners stay valid while the vector grows, since the
    // touches themselves live on the heap.
    for (int i = 0; i < ios::kMaxTouches + 1; ++i) {
        fingers.push_back(Finger(float(i % 300), 10, 1.0));
        all.push_back(fingers.back().get());
    }
    Send(all, all);
    ios::AdvanceTouchFrame();
    EXPECT_EQ(ios::GetTouchCount(), ios::kMaxTouches);
    // Finger ids are slot numbers, so with every slot taken the last one is one below the limit.
    // An index at the limit or below zero is refused.
    EXPECT_EQ(Record(ios::kMaxTouches - 1).fingerId, ios::kMaxTouches - 1);
    ios::TouchRecord none;
    EXPECT_FALSE(ios::GetTouch(ios::kMaxTouches, none));
    EXPECT_FALSE(ios::GetTouch(-1, none));
}

// The system can lose a finger without reporting its end. The input layer notices when an event's
// list no longer contains a finger it is tracking, and then cancels it, so that the slot is not
// held for good.
TEST_F(TouchInputTest, AStaleTouchIsCancelledAndLoggedOnce) {
    std::vector<std::string> logged;
    s_Logged = &logged;
    SetLogMessageCallback(&CaptureShellViewLog);
    auto lost = Finger(10, 10, 1.0);
    Send({lost.get()}, {lost.get()});
    ios::AdvanceTouchFrame();
    auto next = Finger(100, 100, 2.0);
    Send({next.get()}, {next.get()});  // the first finger is no longer among the event's touches
    // A second event without the lost finger, still inside the same frame. The finger is already
    // cancelled, so this must not log again.
    next->phase = ios::kTouchMoved;
    Send({next.get()}, {next.get()});
    ios::AdvanceTouchFrame();
    // The callback is removed and the pointer cleared before the local list goes out of scope, so
    // a later message cannot reach it.
    SetLogMessageCallback(nullptr);
    s_Logged = nullptr;
    int stale = 0;
    // The comparison adds 1 for a message containing the text and 0 for any other, so other log
    // output does not disturb the count.
    for (const std::string& message : logged) stale += message.find("Stale touch detected!") != std::string::npos;
    EXPECT_EQ(stale, 1);
    // The cancelled finger was not updated in that frame, so only the new finger is reported.
    ASSERT_EQ(ios::GetTouchCount(), 1);
    EXPECT_EQ(ios::GetActiveTouchCount(), 1);
    // The new finger both began and moved within the frame, and the beginning is what gets shown.
    // Its id is 1 because the cancelled finger still occupied slot 0 when it arrived.
    EXPECT_EQ(Record(0).phase, ios::kTouchBegan);
    EXPECT_EQ(Record(0).fingerId, 1);
    // Its slot is freed by the next callback and taken by the next new finger.
    auto third = Finger(5, 5, 3.0);
    next->phase = ios::kTouchStationary;
    Send({third.get()}, {next.get(), third.get()});
    ios::AdvanceTouchFrame();
    // Records come in slot order, not in order of arrival. The third finger took the freed slot 0,
    // so it is record 0, ahead of the finger that has been down longer.
    ASSERT_EQ(ios::GetTouchCount(), 2);
    EXPECT_EQ(Record(0).fingerId, 0);
    EXPECT_EQ(Record(0).phase, ios::kTouchBegan);
}

// --- Screen manager --------------------------------------------------------------------------------

// The base's behaviour, with SetResolutionImmediate recorded.
class RecordingScreenManager : public ios::ScreenManager {
  public:
    // Records the request and reports success without changing any state, so the manager's own
    // size and full-screen state stay as they were. The flag is stored as 1 or 0 to fit a row of
    // integers.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override {
        calls.push_back({width, height, fullScreen ? 1 : 0, refreshRate});
        return true;
    }
    std::vector<std::vector<int32_t>> calls;
};

TEST(ScreenManagerTest, RequestsTurnToFitTheOrientationAndTheScreenReportsTheRequest) {
    ios::ScreenManagerIPhone screen;
    // The order of the two requests must not matter. Here the orientation is known first and turns
    // 1024 x 768 into the tall 768 x 1024. Below, a later change to landscape turns the stored
    // request back.
    screen.RequestOrientation(1);
    screen.RequestResolution(1024, 768);
    EXPECT_EQ(screen.GetRequestedWidth(), 768);
    EXPECT_EQ(screen.GetRequestedHeight(), 1024);
    screen.RequestOrientation(4);
    EXPECT_EQ(screen.GetRequestedWidth(), 1024);
    EXPECT_EQ(screen.GetRequestedHeight(), 768);
    screen.RequestOrientation(5);  // auto-rotation swaps nothing
    EXPECT_EQ(screen.GetRequestedWidth(), 1024);

    ios::ScreenManagerIPhone requested;
    // A request that fits the orientation is kept as given, and the reported size then follows the
    // request, not the larger surface of 1536 x 2048. Clearing the request brings back the
    // surface's width.
    requested.RequestOrientation(1);
    requested.RequestResolution(640, 960);
    requested.UpdateSurfaceSize(1536, 2048, 1);
    EXPECT_EQ(requested.GetWidth(), 640);
    EXPECT_EQ(requested.GetHeight(), 960);
    EXPECT_EQ(requested.GetCurrentResolution().refreshRate, 60);
    requested.RequestResolution(-1, -1);  // clears
    requested.UpdateSurfaceSize(1536, 2048, 1);
    EXPECT_EQ(requested.GetWidth(), 1536);

    const struct {
        // The shape of the surface wins over an orientation that does not fit it. On a tall
        // surface 3 becomes 2 and 4 becomes 1. On a wide one 1 becomes 3 and 2 becomes 4. The last
        // row fits and is kept.
        int32_t w, h, orientation, recorded;
    } corrections[] = {{768, 1024, 3, 2}, {768, 1024, 4, 1}, {1024, 768, 1, 3}, {1024, 768, 2, 4}, {1024, 768, 3, 3}};
    for (const auto& c : corrections) {
        ios::ScreenManagerIPhone s;
        s.UpdateSurfaceSize(c.w, c.h, c.orientation);
        EXPECT_EQ(s.GetScreenOrientation(), c.recorded) << c.orientation;
    }
}

TEST(ScreenManagerTest, UpdateAppliesTheRequestOnceAndDropsTheFullScreenRequestWithIt) {
    RecordingScreenManager screen;
    screen.RequestResolution(800, 600, 1, 50);
    EXPECT_TRUE(screen.Update());
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0], (std::vector<int32_t>{800, 600, 1, 50}));
    // Here -1 stands for no request. The applied request is used up, so the second Update returns
    // false and records no further call.
    EXPECT_EQ(screen.GetRequestedFullScreen(), -1);
    EXPECT_FALSE(screen.Update());
    EXPECT_EQ(screen.calls.size(), 1u);

    // A full-screen request alone applies only when it differs.
    screen.RequestResolution(-1, -1, 0, -1);
    EXPECT_TRUE(screen.Update());
    EXPECT_EQ(screen.calls.size(), 1u);
    screen.RequestResolution(-1, -1, 1, -1);
    EXPECT_TRUE(screen.Update());
    EXPECT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[1][2], 1);

    // Sizes are rounded to the nearest whole pixel, not cut: 99.5 gives 100 and 100.4 also gives
    // 100.
    screen.SetWidthAndHeight(99.5f, 100.4f);
    EXPECT_EQ(screen.GetWidth(), 100);
    EXPECT_EQ(screen.GetHeight(), 100);
}

TEST(ScreenManagerTest, SleepTimeoutMisuseAndAutorotationBits) {
    ios::ScreenManagerIPhone screen;
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
    // Two negative values have a meaning of their own: -1 disables the idle timer, and -2 goes
    // back to the default, which reads as 15.
    screen.SetSleepTimeout(-1);
    EXPECT_TRUE(screen.IsIdleTimerDisabled());
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    screen.SetSleepTimeout(-2);
    EXPECT_FALSE(screen.IsIdleTimerDisabled());
    EXPECT_EQ(screen.GetSleepTimeout(), 15);

    screen.UpdateSurfaceSize(640, 960, 1);
    // Setting a landscape orientation directly on a tall surface leaves the recorded one at 1.
    // This differs from UpdateSurfaceSize, which replaces an unsuitable orientation with a
    // matching one.
    screen.SetScreenOrientation(3);
    EXPECT_EQ(screen.GetScreenOrientation(), 1);

    // The counter belongs to the process, so the test compares against its value from before, not
    // against a fixed number.
    const int before = ios::ViewController::AttemptRotationCount();
    // The argument is a mask bit and not an orientation number. The value 4 is the bit of
    // orientation 3.
    screen.SetAllowedAutorotation(4, true);
    screen.SetAllowedAutorotation(4, true);  // already set: still re-evaluated
    EXPECT_EQ(ios::ViewController::AttemptRotationCount(), before + 2);
    EXPECT_EQ(screen.GetAutorotationMask(), 4);
    screen.SetAllowedAutorotation(4, false);
    EXPECT_EQ(screen.GetAutorotationMask(), 0);

    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
}

TEST(ScreenManagerTest, ThePlayerSeamsReachTheScreenManager) {
    // Starts without a screen manager, so that the creation step and the installation of the seams
    // are exercised in the order in which a player would run them.
    ios::ReleaseScreenManager();
    EXPECT_FALSE(ios::HasScreenManager());
    ios::CreateScreenManager();
    ios::InstallScreenManagerSeams();
    PlayerSeams& seams = GetPlayerSeams();
    ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    screen.UpdateSurfaceSize(750, 1334, 1);
    // Width and height are plain values in the seams table that the manager writes whenever the
    // surface size is reported. The other members used below are functions that call into it.
    EXPECT_EQ(seams.screenWidth, 750);
    EXPECT_EQ(seams.screenHeight, 1334);
    screen.RequestResolution(320, 480);
    ASSERT_NE(seams.applyPendingResolution, nullptr);
    // The first call finds the pending 320 x 480 and applies it. The second finds nothing left.
    EXPECT_TRUE(seams.applyPendingResolution());
    EXPECT_FALSE(seams.applyPendingResolution());
    seams.setCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    seams.setPausedFlagAndResume(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    // The seams table is shared by the process. The functions installed here are removed so that
    // later tests do not reach the screen manager through them.
    seams.applyPendingResolution = nullptr;
    seams.setCursorInsideWindow = nullptr;
    seams.setPausedFlagAndResume = nullptr;
    screen.Reset();
}

// --- Views, controllers and orientation ------------------------------------------------------------

MorvaEngineEntryPoints QuietEntryPoints() {
    // Begins with the default entry points and replaces those that would boot, pause, step or shut
    // down an engine. The boot and device functions report success, so the shell's launch code
    // runs on to the end without an engine behind it.
    MorvaEngineEntryPoints entry = MorvaDefaultEngineEntryPoints();
    entry.bootEngineNoGfx = [](const std::string&) { return true; };
    entry.bootEngineGfx = [] { return true; };
    entry.loadFirstLevel = [] {};
    entry.shutdown = [] {};
    entry.setFocus = [](bool) {};
    entry.setPause = [](bool) {};
    entry.isPaused = [] { return false; };
    entry.stepPlayerLoop = [] {};
    entry.advancePlayerLoop = [] {};
    entry.initializeGfxDevice = [](int) { return true; };
    return entry;
}

// Puts an app controller in front of a simulated device with quiet engine entry points. Tests
// either call Build, which makes the window and view by hand, or go through the application's
// launch, in which case the fixture's own window and view stay empty.
class ViewHandlingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetMorvaShellStateForTests();
        ios::Application::Shared().ResetForTests();
        ios::NotificationCenter::Default().Reset();
        ios::ResetViewsForTests();
        ios::GetScreenManager().Reset();
        // Collects and discards failures recorded earlier. Tests here expect an empty list or
        // exactly one entry, so leftovers would count against them.
        ios::TakeAssertionFailures();
        ios::SetSystemNameAndVersion("iPhone OS", "8.2");
        // The shell answers version questions from flags, so the flags must be computed again
        // after each change of the simulated system version.
        SetSystemVersionFlags();
        saved_ = GetMorvaEngineEntryPoints();
        GetMorvaEngineEntryPoints() = QuietEntryPoints();
        // Saved before the view handling installs its functions, so that TearDown restores a table
        // without them.
        savedHooks_ = GetMorvaShellHooks();
        InstallMorvaViewHandling();
        ios::Application::Shared().SetDelegate(&controller_);
        // An empty dictionary keeps the settings of the real bundle out of the tests. TearDown
        // loads the real one again.
        ios::SetMainBundleInfoDictionary(ios::PlistValue::MakeDictionary());
    }
    void TearDown() override {
        ResetMorvaViewHandlingForTests();
        // The controller holds plain pointers to the views, the root controller and the window.
        // They are cleared before the window is freed, so that the controller has nothing stale to
        // follow when it is destroyed later.
        controller_.setMorvaView(nullptr);
        controller_.setRootView(nullptr);
        controller_.setRootViewController(nullptr);
        MorvaAppControllerAccess::SetWindow(controller_, nullptr);
        window_.reset();
        GetMorvaShellHooks() = savedHooks_;
        GetMorvaEngineEntryPoints() = saved_;
        ios::Application::Shared().ResetForTests();
        ios::ResetViewsForTests();
        ios::GetScreenManager().Reset();
        ios::ReloadMainBundleInfoDictionary();
        ResetMorvaShellStateForTests();
        ios::SetSystemNameAndVersion("iPhone OS", "8.2");
        SetSystemVersionFlags();
    }
    // The window and the game view made directly, then the hierarchy as launch builds it.
    void Build(int32_t requestedOrientation) {
        // The request comes first because createViewHierarchy picks the class of the root
        // controller from it.
        ios::GetScreenManager().RequestOrientation(requestedOrientation);
        window_ = std::make_unique<ios::Window>(ios::Screen::Main().Bounds());
        MorvaAppControllerAccess::SetWindow(controller_, window_.get());
        // Takes ownership of the returned view. The controller refers to the same object without
        // owning it.
        view_.reset(initMorvaView(controller_));
        createViewHierarchy(controller_);
    }
    MorvaView* View() { return view_.get(); }
    ios::ViewController* Root() { return static_cast<ios::ViewController*>(controller_.rootViewController()); }
    static std::vector<std::string> PostedNames() {
        std::vector<std::string> names;
        // Takes the posted records out of the notification centre, so a second call returns only
        // later notifications. Tests also call TakePosted directly to discard what the setup
        // posted.
        for (const ios::NotificationRecord& record : ios::NotificationCenter::Default().TakePosted())
            names.push_back(record.name);
        return names;
    }

    MorvaEngineEntryPoints saved_{};
    MorvaShellHooks savedHooks_;
    // Declared before the window and the view, so it is destroyed after both.
    MorvaAppController controller_;
    std::unique_ptr<ios::Window> window_;
    std::unique_ptr<MorvaView> view_;
};

TEST_F(ViewHandlingTest, TheHierarchyShowsTheSplashUntilShowGameUIPutsTheRootControllerInTheWindow) {
    Build(1);
    ASSERT_NE(Root(), nullptr);
    // Requested orientation 1 selects the portrait-only class on system 8.
    EXPECT_STREQ(dynamic_cast<MorvaViewControllerBase*>(Root())->ClassName(), "MorvaPortraitOnlyViewController");
    EXPECT_EQ(ios::Window::KeyWindow(), window_.get());
    // The root controller exists already, but the window still shows the splash controller.
    // showGameUI performs the exchange, and it also turns on view animations again, which are off
    // until then.
    EXPECT_EQ(window_->RootViewController(), SplashScreenController::Instance());
    EXPECT_FALSE(ios::View::AreAnimationsEnabled());
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);  // no "Morva_LoadingActivityIndicatorStyle"

    showGameUI(controller_);
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(window_->RootViewController(), Root());
    EXPECT_EQ(View()->Superview(), window_.get());
    EXPECT_TRUE(IsMorvaEngineStarted());
    EXPECT_TRUE(ios::View::AreAnimationsEnabled());
    EXPECT_FALSE(IsMorvaPresentSuppressed());
    EXPECT_TRUE(ios::TakeAssertionFailures().empty());
}

TEST_F(ViewHandlingTest, ARequestForTheShownOrientationChangesNothingAndAutorotationInstallsOnce) {
    Build(1);
    showGameUI(controller_);
    ios::ViewController* shown = Root();
    // The simulated status bar is set to portrait so that it agrees with the request made in
    // Build. The check then finds nothing to change and must keep the same controller object.
    ios::SetStatusBarOrientation(1);
    checkOrientationRequest(controller_);
    EXPECT_EQ(Root(), shown);

    ios::GetScreenManager().RequestOrientation(5);
    // Checked again after two calls. Only the first one installs the autorotating controller and
    // asks for a rotation attempt. The second finds the mode in place, so the count rises by one.
    const int attempts = ios::ViewController::AttemptRotationCount();
    checkOrientationRequest(controller_);
    ios::ViewController* autorotating = Root();
    EXPECT_NE(autorotating, shown);
    EXPECT_STREQ(dynamic_cast<MorvaViewControllerBase*>(autorotating)->ClassName(), "MorvaDefaultViewController");
    checkOrientationRequest(controller_);
    EXPECT_EQ(Root(), autorotating);
    EXPECT_EQ(ios::ViewController::AttemptRotationCount(), attempts + 1);

    // A fixed request in between resets the mode.
    ios::GetScreenManager().RequestOrientation(3);
    checkOrientationRequest(controller_);
    EXPECT_EQ(View()->contentOrientation(), 3);
    EXPECT_EQ(ios::StatusBarOrientation(), 3);
    EXPECT_EQ(window_->Bounds().size.width, 480.0f);  // the interface turned with the fixed controller
    // The 320 x 480 screen is now 480 wide, and the new size has travelled from the window through
    // the game view to the screen manager.
    EXPECT_EQ(ios::GetScreenManager().GetWidth(), 480);
    EXPECT_EQ(ios::GetScreenManager().GetScreenOrientation(), 3);
    ios::GetScreenManager().RequestOrientation(5);
    // The same request for 5 as before the fixed one. It installs a controller again, because the
    // fixed request ended the autorotation mode.
    ios::ViewController* before = Root();
    checkOrientationRequest(controller_);
    EXPECT_NE(Root(), before);
}

TEST_F(ViewHandlingTest, DeviceRotationInAutorotationModeReachesTheGameViewAndTheScreenManager) {
    Build(5);
    showGameUI(controller_);
    // The mask has a bit for each engine orientation: 1 for orientation 1 and 8 for orientation 4.
    // Orientation 2 would need bit 2, so the first turn of the device below is refused and the
    // view stays at 1.
    ios::GetScreenManager().SetAutorotationMask(1 | 8);  // portrait and landscape right
    // Drops the notifications from building the hierarchy and showing the game, so the names found
    // below come from the rotation.
    ios::NotificationCenter::Default().TakePosted();
    ios::RotateDevice(2);  // not allowed
    EXPECT_EQ(View()->contentOrientation(), 1);
    ios::RotateDevice(4);
    EXPECT_EQ(View()->contentOrientation(), 4);
    EXPECT_EQ(ios::GetScreenManager().GetWidth(), 480);
    EXPECT_EQ(ios::GetScreenManager().GetHeight(), 320);
    EXPECT_EQ(ios::GetScreenManager().GetScreenOrientation(), 4);
    const std::vector<std::string> posted = PostedNames();
    EXPECT_NE(std::find(posted.begin(), posted.end(), "kMorvaViewWillRotate"), posted.end());
    EXPECT_NE(std::find(posted.begin(), posted.end(), "kMorvaViewDidRotate"), posted.end());
    EXPECT_FALSE(View()->NeedsRecreate());  // the rotation rebuilt the surface when it rotated
}

TEST_F(ViewHandlingTest, OnVersion7AFixedRequestUsesTheDefaultControllerAnsweringThatOrientation) {
    // Replaces the 8.2 from SetUp, and must come before Build, which chooses the controller class
    // by version.
    ios::SetSystemNameAndVersion("iPhone OS", "7.1");
    SetSystemVersionFlags();
    Build(3);
    EXPECT_STREQ(dynamic_cast<MorvaViewControllerBase*>(Root())->ClassName(), "MorvaDefaultViewController");
    // The supported mask is 1 shifted by the interface orientation, here 1 << 3 = 8. The default
    // class answers with this one orientation instead of offering several.
    EXPECT_EQ(Root()->SupportedInterfaceOrientations(), 8);
}

TEST_F(ViewHandlingTest, ARequestOutsideOneToFiveFallsBackToTheAutorotatingController) {
    Build(0);
    ASSERT_NE(Root(), nullptr);
    EXPECT_STREQ(dynamic_cast<MorvaViewControllerBase*>(Root())->ClassName(), "MorvaDefaultViewController");
    const std::vector<std::string> failures = ios::TakeAssertionFailures();
    // A bad request is reported once and the game still gets a usable root controller, so a wrong
    // setting does not end in an empty window.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("bad ScreenOrientation provided"), std::string::npos);
    EXPECT_NE(failures[0].find("Classes/UI/MorvaAppController+ViewHandling"), std::string::npos);
}

TEST_F(ViewHandlingTest, ControllersPostTheirAppearanceNotificationsWithTheRootControllerAsObject) {
    Build(1);
    ios::NotificationCenter::Default().TakePosted();
    // The exchange from the splash controller to the root controller is what produces the two
    // notifications, in the order compared at the end.
    showGameUI(controller_);
    std::vector<ios::NotificationRecord> posted = ios::NotificationCenter::Default().TakePosted();
    std::vector<std::string> names;
    for (const ios::NotificationRecord& record : posted)
        if (record.name.rfind("kMorvaMainView", 0) == 0) {
            names.push_back(record.name);
            // The sender must be the root controller, since listeners tell it apart from other
            // controllers by this object.
            EXPECT_EQ(record.object, controller_.rootViewController());
        }
    EXPECT_EQ(names, (std::vector<std::string>{"kMorvaMainViewWillAppear", "kMorvaMainViewDidAppear"}));
}

// A global counter, because the two keyboard hooks below are lambdas that capture nothing.
int s_KeyboardReorientations = 0;

TEST_F(ViewHandlingTest, ControllerClassesOrientationNumbersAndTheRotationCallbacks) {
    // The supported value is 1 << requested, so 1 gives 2 and 4 gives 16. These are interface
    // masks, numbered differently from the engine's bits in the second table.
    const struct {
        int32_t requested;
        const char* className;
        int32_t supported;
    } cases[] = {{1, "MorvaPortraitOnlyViewController", 2},
                 {2, "MorvaPortraitUpsideDownOnlyViewController", 4},
                 {3, "MorvaLandscapeLeftOnlyViewController", 8},
                 {4, "MorvaLandscapeRightOnlyViewController", 16}};
    for (const auto& c : cases) {
        ios::GetScreenManager().RequestOrientation(c.requested);
        ios::ViewController* created = createRootViewController(controller_);  // the reset frees it
        auto* base = dynamic_cast<MorvaViewControllerBase*>(created);
        ASSERT_NE(base, nullptr);
        EXPECT_STREQ(base->ClassName(), c.className);
        EXPECT_EQ(created->SupportedInterfaceOrientations(), c.supported);
    }
    // The engine's bit is 1 << (orientation - 1), so 3 gives 4 and 4 gives 8. Numbers outside 1 to
    // 4, here 0 and 7, fall back to orientation 1 and its bit in both directions.
    const struct {
        int32_t in, engine, bit;
    } numbers[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 4}, {4, 4, 8}, {0, 1, 1}, {7, 1, 1}};
    for (const auto& n : numbers) {
        // Starts at 0, which is no valid bit, so a conversion that failed to write its result
        // would be noticed.
        int32_t bit = 0;
        EXPECT_EQ(EngineOrientationFromInterface(n.in, &bit), n.engine);
        EXPECT_EQ(bit, n.bit);
        EXPECT_EQ(InterfaceOrientationFromEngine(n.in), n.engine);
    }

    // A rotation through a controller: the game view hears the engine orientation, the keyboard
    // follows, animations come back on afterwards.
    Build(5);
    GetMorvaShellHooks().keyboardStartReorientation = [] { ++s_KeyboardReorientations; };
    GetMorvaShellHooks().keyboardFinishReorientation = [] { ++s_KeyboardReorientations; };
    s_KeyboardReorientations = 0;
    // The callbacks are called directly, in the order the system uses. The first passes the target
    // orientation, the second the one that was left.
    Root()->WillRotateToInterfaceOrientation(4, 0.3);
    EXPECT_EQ(View()->contentOrientation(), 4);
    EXPECT_FALSE(ios::View::AreAnimationsEnabled());  // no player settings: no system animation
    Root()->DidRotateFromInterfaceOrientation(1);
    EXPECT_TRUE(ios::View::AreAnimationsEnabled());
    // One call from the start of the rotation and one from its end, each adding 1 to the same
    // counter.
    EXPECT_EQ(s_KeyboardReorientations, 2);
}

TEST_F(ViewHandlingTest, LaunchMakesTheWindowAndGameViewThroughTheMainDisplayHookAndStartShowsTheGame) {
    ios::SetGLESProbeMode(ios::GLESProbeMode::Switch);
    MorvaSetSelectedRenderingAPI(0);
    ios::GetMainRunLoop().Reset();
    ios::GetScreenManager().RequestOrientation(1);  // what the player settings ask for at boot
    ios::Application& app = ios::Application::Shared();
    // Launch goes through the real sequence, so the window and the view are made by the main
    // display hook and not by Build. At this point the splash is up and the engine has not
    // started.
    app.Launch();
    ASSERT_NE(controller_.window(), nullptr);
    ASSERT_NE(controller_.morvaView(), nullptr);
    EXPECT_EQ(MorvaRenderingView::LayerClass(), "CAEAGLLayer");
    EXPECT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(ios::GetScreenManager().GetSurfaceWidth(), 320);  // the main screen at scale 1
    // Becoming active schedules the start and does not perform it. The game appears when the run
    // loop has made one pass.
    app.BecomeActive();
    ios::GetMainRunLoop().RunOnce();
    EXPECT_TRUE(IsMorvaEngineStarted());
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(static_cast<ios::Window*>(controller_.window())->RootViewController(), Root());
    EXPECT_EQ(MorvaCurrentOrientation(), 1);
    EXPECT_TRUE(ios::TakeAssertionFailures().empty());
    // The run loop, the display link and the chosen rendering API belong to the process and are
    // put back for the tests that follow.
    ios::GetMainRunLoop().Reset();
    ios::SetMainDisplayLink(nullptr);
    MorvaSetSelectedRenderingAPI(0);
}

TEST_F(ViewHandlingTest, ShutdownDropsTheTouchesAndStopsOrientationNotifications) {
    auto touch = std::make_unique<ios::Touch>();
    MorvaView view(ios::MakeRect(0, 0, 320, 480));
    touch->view = &view;
    // Initialising the input state also switches on the device's orientation notifications. The
    // shutdown further down must undo both effects, the tracked touch and the notifications.
    ios::InitInputState();
    ios::UpdateTouches({touch.get()}, {touch.get()});
    ios::AdvanceTouchFrame();
    EXPECT_EQ(ios::GetTouchCount(), 1);
    EXPECT_TRUE(ios::GeneratesDeviceOrientationNotifications());
    ios::ShutdownInputState();
    EXPECT_EQ(ios::GetTouchCount(), 0);
    EXPECT_FALSE(ios::GeneratesDeviceOrientationNotifications());
}

// --- Layout and surface size -----------------------------------------------------------------------

TEST(MorvaViewLayoutTest, PixelSizesAreCutTowardZeroAndAnUnchangedLayoutSetsNoRebuild) {
    ios::GetScreenManager().Reset();
    // The width is 320.4 x 2 = 640.8 and becomes 640. Cutting instead of rounding keeps the
    // surface from being larger than the view. The constructor alone already reports the size.
    MorvaView view(ios::MakeRect(0, 0, 320.4f, 480), 2.0f);
    EXPECT_EQ(ios::GetScreenManager().GetSurfaceWidth(), 640);
    EXPECT_EQ(ios::GetScreenManager().GetSurfaceHeight(), 960);
    EXPECT_TRUE(view.MultipleTouchEnabled());
    EXPECT_TRUE(view.ExclusiveTouch());
    EXPECT_EQ(view.AccessibilityTraits(), ios::kAccessibilityTraitAllowsDirectInteraction);

    // Emptying the screen manager separates two effects of a layout: the size is reported again
    // even when unchanged, while the rebuild flag is set only for a new size.
    ios::GetScreenManager().Reset();
    view.LayoutSubviews();
    EXPECT_FALSE(view.NeedsRecreate());
    EXPECT_EQ(ios::GetScreenManager().GetSurfaceWidth(), 640);  // still reported

    // Exchanging width and height gives 480 x 2 = 960 pixels across, a real change, so the surface
    // is marked for a rebuild.
    view.SetFrame(ios::MakeRect(0, 0, 480, 320));
    EXPECT_TRUE(view.NeedsRecreate());
    EXPECT_EQ(ios::GetScreenManager().GetWidth(), 960);
    view.recreateGLESSurface();  // rendering is not up: only the flag clears
    EXPECT_FALSE(view.NeedsRecreate());
    ios::GetScreenManager().Reset();
}

TEST(MorvaViewLayoutTest, TheLayerClassFollowsTheAPI) {
    const struct {
        int api;
        const char* layer;
    } cases[] = {{apiOpenGLES2, "CAEAGLLayer"}, {apiOpenGLES3, "CAEAGLLayer"}, {apiNone, ""}};
    for (const auto& c : cases) {
        // The choice is stored for the class, not for one view, so it has to be made before a view
        // creates its layer.
        MorvaRenderingView::InitializeForAPI(c.api);
        EXPECT_EQ(MorvaRenderingView::LayerClass(), c.layer);
    }
    EXPECT_EQ(MorvaRenderingView::LayerClassTypeEncoding(), "#8@0:4");
}

// --- Splash screen ---------------------------------------------------------------------------------

TEST(SplashScreenTest, LaunchImageNames) {
    const struct {
        float w, h, scale;
        int32_t idiom;
        const char* version;
        // The landscape flag fills only the setting for landscape left, which is enough for
        // landscape to count as supported.
        bool rotates, portrait, landscape;
        int32_t orientation;
        const char* name;
    } cases[] = {
        {320, 568, 2, 0, "8.0", false, true, false, 1, "LaunchImage-700-568h@2x"},
        {414, 736, 3, 0, "8.0", true, true, true, 3, "LaunchImage-800-Landscape-736h@3x"},
        {768, 1024, 2, 1, "8.0", true, true, true, 1, "LaunchImage-700-Portrait@2x~ipad"},
        {375, 667, 3, 0, "8.0", false, true, false, 1, "LaunchImage-800-667h@2x"},
        {375, 667, 2, 0, "8.0", false, true, false, 1, "LaunchImage-800-667h@2x"},
        {320, 480, 1, 0, "6.1", false, true, false, 1, "LaunchImage"},
        {768, 1024, 1, 1, "8.0", true, false, true, 1, "LaunchImage-700-Landscape~ipad"},
    };
    // The rows show what goes into a name: the system version, an orientation word where the
    // screen rotates, the height for taller phones, the scale and the iPad suffix. A phone 667
    // points high gets @2x at scale 3 as well as at scale 2. The last iPad row asks for portrait
    // but supports only landscape, so it gets the landscape image.
    for (const auto& c : cases) {
        ios::Screen::Main().Set(c.w, c.h, c.scale, c.scale);
        ios::SetUserInterfaceIdiom(c.idiom);
        ios::SetSystemNameAndVersion("iPhone OS", c.version);
        SetSystemVersionFlags();
        SplashScreenSettings settings;
        settings.rotatesWithDevice = c.rotates;
        settings.supportsPortrait = c.portrait;
        settings.supportsLandscapeLeft = c.landscape;
        EXPECT_EQ(LaunchImageName(settings, c.orientation), c.name) << c.w << "x" << c.h << "@" << c.scale;
    }
    // The rows changed the screen, the idiom and the version for the whole process. These calls
    // put them back.
    ios::ResetViewsForTests();
    ios::SetSystemNameAndVersion("iPhone OS", "8.2");
    SetSystemVersionFlags();
}

// Splash tests start from a portrait phone on system 8.2, whatever ran before.
void PrepareSplashTest() {
    ios::ResetViewsForTests();
    ios::SetSystemNameAndVersion("iPhone OS", "8.2");
    SetSystemVersionFlags();
    ios::ResetLaunchStoryboardNameForTests();
}

// Builds an Info dictionary with the supported orientations and nothing else. No storyboard is
// named, so the launch image path is taken unless a test adds one.
ios::PlistValue OrientationsPlist(std::initializer_list<const char*> names) {
    ios::PlistValue info = ios::PlistValue::MakeDictionary();
    ios::PlistValue list = ios::PlistValue::MakeArray();
    for (const char* name : names) list.Append(ios::PlistValue::String(name));
    info.Set("UISupportedInterfaceOrientations", list);
    return info;
}

TEST(SplashScreenTest, APhoneWithoutStoryboardShowsThePortraitImageAndOffersPortraitOnly) {
    PrepareSplashTest();
    // Landscape is listed too, yet a phone that uses launch images does not rotate its splash: the
    // controller offers 2, which is 1 << 1, portrait alone.
    ios::SetMainBundleInfoDictionary(
        OrientationsPlist({"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft",
                           "UIInterfaceOrientationLandscapeRight"}));
    ios::Window window(ios::Screen::Main().Bounds());
    window.MakeKeyAndVisible();
    ShowSplashScreen(&window);
    ASSERT_NE(SplashScreenController::Instance(), nullptr);
    EXPECT_FALSE(GetSplashScreenSettings().rotatesWithDevice);
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 2);
    EXPECT_EQ(window.RootViewController(), SplashScreenController::Instance());
    ASSERT_NE(SplashScreen::Instance()->LaunchImageView(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->LaunchImageView()->GetImage(), nullptr);  // the bundle has none
    EXPECT_TRUE(SplashScreen::Instance()->Transform().IsIdentity());

    // A style of -1 means no indicator and must create nothing.
    ShowActivityIndicator(SplashScreen::Instance(), -1);
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    ShowActivityIndicator(SplashScreen::Instance(), 2);
    ActivityIndicator* indicator = ActivityIndicator::Instance();
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->IsAnimating());
    EXPECT_EQ(indicator->Style(), 2);
    // The middle of the indicator is at 160, half of the 320-point width.
    EXPECT_FLOAT_EQ(indicator->Frame().origin.x + indicator->Frame().size.width / 2, 160.0f);
    // While an indicator is shown, another request is ignored, even though it asks for a different
    // style. The instance must stay the same object.
    ShowActivityIndicator(SplashScreen::Instance(), 0);  // one already shown
    EXPECT_EQ(ActivityIndicator::Instance(), indicator);
    HideActivityIndicator();
    HideSplashScreen();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_TRUE(window.Subviews().empty());
    ios::ReloadMainBundleInfoDictionary();
    ios::ResetViewsForTests();
}

TEST(SplashScreenTest, ALandscapeOnlyPhoneTakesTheImageAsPortraitTurnedIntoTheInterface) {
    PrepareSplashTest();
    ios::SetMainBundleInfoDictionary(
        OrientationsPlist({"UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight"}));
    ios::Window window(ios::Screen::Main().Bounds());
    window.MakeKeyAndVisible();
    ShowSplashScreen(&window);
    // The controller offers landscape only, so the interface turned to landscape right (the first).
    EXPECT_EQ(ios::StatusBarOrientation(), 3);
    // The name has no landscape part although the interface is at 3, as phones below the largest
    // size have just the portrait image. That is why the view has to be turned.
    EXPECT_EQ(LaunchImageName(GetSplashScreenSettings(), 3), "LaunchImage-700");
    // The portrait image is turned from the landscape interface back to portrait: a quarter turn.
    const ios::AffineTransform t = SplashScreen::Instance()->Transform();
    // In the transform a is the cosine and b the sine of the angle. A zero cosine with a sine of
    // size 1 is a quarter turn, and the check leaves its direction open.
    EXPECT_NEAR(t.a, 0.0, 1e-9);
    EXPECT_NEAR(std::abs(t.b), 1.0, 1e-9);
    HideSplashScreen();
    ios::ReloadMainBundleInfoDictionary();
    ios::ResetViewsForTests();
}

TEST(SplashScreenTest, ALandscapeOnlyStoryboardLaunchLoadsTheStoryboardAndTurnsAsLandscape) {
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char folder[] = "/tmp/morva-splash-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string storyboard = std::string(folder) + "/LaunchScreen.storyboardc";
    // An empty file under the storyboard's name is enough here, as the splash code looks for its
    // presence in the bundle folder.
    FILE* file = std::fopen(storyboard.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The bundle folder is redirected for the whole process, so the old one is kept and restored
    // at the end.
    const std::string savedBundle = ios::BundleFolder();
    ios::SetBundleFolder(folder);
    PrepareSplashTest();
    ios::PlistValue info =
        OrientationsPlist({"UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight"});
    info.Set("UILaunchStoryboardName", ios::PlistValue::String("LaunchScreen"));
    ios::SetMainBundleInfoDictionary(info);
    // PrepareSplashTest ran before the dictionary named a storyboard, so the name has to be looked
    // up anew after the dictionary is set.
    ios::ResetLaunchStoryboardNameForTests();
    ios::Window window(ios::Screen::Main().Bounds());
    window.MakeKeyAndVisible();
    ShowSplashScreen(&window);
    const SplashScreenSettings& settings = GetSplashScreenSettings();
    EXPECT_TRUE(settings.usesLaunchStoryboard);
    EXPECT_TRUE(settings.landscapeOnlyStoryboard);
    EXPECT_FALSE(settings.supportsLandscapeLeft);  // landscape right is supported: left is dropped
    EXPECT_EQ(ios::StatusBarOrientation(), 3);     // the only orientation the controller offers
    ASSERT_NE(SplashScreen::Instance()->StoryboardView(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->LaunchImageView(), nullptr);
    // The fixed transform takes orientation 3, the interface's own: no turn (1 would be a quarter turn).
    EXPECT_NEAR(SplashScreen::Instance()->Transform().a, 1.0, 1e-9);
    HideSplashScreen();
    ios::SetBundleFolder(savedBundle);
    // The file has to go first, since rmdir removes only an empty folder.
    std::remove(storyboard.c_str());
    ::rmdir(folder);
    ios::ReloadMainBundleInfoDictionary();
    ios::ResetLaunchStoryboardNameForTests();
    ios::ResetViewsForTests();
}

TEST(SplashScreenTest, RelativeRotationsCompose) {
    // Turning from an orientation to itself gives the identity, with a cosine of 1 and a sine of
    // 0.
    const ios::AffineTransform same = RelativeOrientationRotation(3, 3);
    EXPECT_NEAR(same.a, 1.0, 1e-9);
    EXPECT_NEAR(same.b, 0.0, 1e-9);
    // The two landscape orientations are opposite each other, so going from 3 to 4 is half a turn,
    // with a and d both -1.
    const ios::AffineTransform half = RelativeOrientationRotation(3, 4);
    EXPECT_NEAR(half.a, -1.0, 1e-9);
    EXPECT_NEAR(half.d, -1.0, 1e-9);
    // An orientation number outside the known range gives no rotation at all.
    EXPECT_TRUE(OrientationRotation(7).IsIdentity());
}

// --- Game Center screens ---------------------------------------------------------------------------

TEST(GameCenterScreensTest, AScreenIsPresentedFromTheRootControllerAndDismissedWhenThePlayerClosesIt) {
    ios::ResetViewsForTests();
    ios::ResetGameCenter();
    ios::Window window(ios::Screen::Main().Bounds());
    window.MakeKeyAndVisible();
    // Static, so that the presenter's lambda can use it without capturing anything. It outlives
    // the root controller it points to, which is why the presenter is removed before the test
    // ends.
    static ios::ViewController* s_Root = nullptr;
    ios::ViewController root;
    ios::View rootView(window.Bounds());
    root.SetView(&rootView);
    window.SetRootViewController(&root);
    s_Root = &root;
    ios::SetGameCenterScreenPresenter([] { return s_Root; });

    ios::GameCenterShowAchievementsUI();
    ASSERT_NE(root.PresentedViewController(), nullptr);
    EXPECT_EQ(root.PresentedViewController(), ios::GetPresentedGameCenterScreen());
    EXPECT_EQ(ios::GetPresentedGameCenterScreenKind(), "achievements");
    EXPECT_TRUE(root.LastTransitionAnimated());
    EXPECT_EQ(window.Subviews().size(), 2u);  // the screen covers the window

    // Closing returns true when a screen was up and takes its view off the window again. With no
    // screen left, a second close returns false and changes nothing.
    EXPECT_TRUE(ios::PlayerClosesGameCenterScreen());
    EXPECT_EQ(root.PresentedViewController(), nullptr);
    EXPECT_EQ(window.Subviews().size(), 1u);
    EXPECT_FALSE(ios::PlayerClosesGameCenterScreen());

    const std::string category = "high";
    ios::GameCenterShowLeaderboardUI(&category, 1);
    EXPECT_EQ(ios::GetPresentedGameCenterScreenKind(), "leaderboard");
    EXPECT_TRUE(ios::PlayerClosesGameCenterScreen());
    // The record of shown screens is a history. It still holds the achievements and the
    // leaderboard after both were closed.
    EXPECT_EQ(ios::GetGameCenterScreens().size(), 2u);

    ios::SetGameCenterScreenPresenter(nullptr);
    ios::GameCenterShowAchievementsUI();  // recorded, nothing presented
    EXPECT_EQ(ios::GetPresentedGameCenterScreen(), nullptr);
    // The root controller was declared after the window and is therefore destroyed first. Clearing
    // the window's pointer keeps it from referring to a controller that is gone.
    window.SetRootViewController(nullptr);
    ios::ResetGameCenter();
    ios::ResetViewsForTests();
}

}  // namespace ShellViewSuite
