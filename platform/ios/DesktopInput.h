#pragma once
// What a desktop window's pointer, touchscreen, wheel and typing do to the game: fingers through the
// same touch objects the system hands the views (InjectTouches), at the game view's points under a
// scaled or letter-boxed picture, and text for the on-screen keyboard. Free of any window library, so it
// runs headless in tests; the window's back end (platform/desktop/) translates its events into these
// calls. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ios/Views.h"

namespace ios {

// Where a surface of surfaceW x surfaceH pixels shows in a drawable of drawableW x drawableH pixels:
// scaled to fit with its aspect kept, centred, the rest bars. Empty when either size is empty.
struct ShownRect {
    float x = 0, y = 0, width = 0, height = 0;
};
ShownRect FitSurfaceInDrawable(int surfaceW, int surfaceH, int drawableW, int drawableH);

// The window as pointer events measure it (points) and as it is drawn (pixels of its drawable), and the
// size of the game's surface in pixels.
struct WindowGeometry {
    float windowW = 0, windowH = 0;
    int drawableW = 0, drawableH = 0;
    int surfaceW = 0, surfaceH = 0;
};
// A window point as a point of a view spanning the game's surface (its bounds, origin top left), clamped to
// the picture; false when the point lies on a bar outside it (or the geometry is empty).
bool WindowPointToView(const WindowGeometry& geometry, const View& view, float x, float y, Point& out);

// The fingers of a pointer, a touchscreen and a wheel on one view. A finger's touch object lives until
// the touch layer is done with it, so an end delivered in the frame of its Began is still seen.
class DesktopFingers {
  public:
    // Left button, right button (the second finger), the wheel's drag; touchscreen fingers from the base.
    static constexpr int64_t kMouseFinger = 0;
    static constexpr int64_t kSecondFinger = 1;
    static constexpr int64_t kWheelFinger = 2;
    static constexpr int64_t kTouchscreenFingerBase = 16;
    // Points a wheel notch drags, and the most of it one frame moves.
    static constexpr float kWheelNotchPoints = 48;
    static constexpr float kWheelStepPoints = 16;
    // A list follows a finger only once it has travelled a little (the UI's touch drag threshold, 40 pixels), from
    // where it then is: the first notch of a turn drags this much further, so that a notch alone moves the list.
    static constexpr float kWheelLeadPoints = 48;
    // Frames the wheel's finger stays down once its notches are used up: the notches of one turn of the wheel,
    // however spaced, are one drag, which passes the threshold once.
    static constexpr int kWheelQuietFrames = 15;

    DesktopFingers();
    ~DesktopFingers();
    DesktopFingers(const DesktopFingers&) = delete;
    DesktopFingers& operator=(const DesktopFingers&) = delete;

    void SetView(View* view) { m_View = view; }
    View* GetView() const { return m_View; }

    // A finger goes down (Began) with the system's tap count; a finger already down only moves there.
    void Down(int64_t finger, const Point& at, double time, int taps);
    void Move(int64_t finger, const Point& at, double time);
    // Lifts the finger where it is (Ended).
    void Up(int64_t finger, double time);
    // Every finger ends Canceled (the window lost its view, the application went away).
    void CancelAll(double time);
    // The pointer moved: the newest of the pointer's fingers held follows it, so with both buttons down the
    // first finger stays where it was while the second moves.
    void PointerMoved(const Point& at, double time);
    // While the pointer travels alone (a key held down), it moves none of the fingers held: they stay where they
    // are, so one pointer can leave a thumb on the battle's pad and go to the attack button, where a button pressed
    // puts a new finger down. Once it no longer does, the newest finger held follows the pointer again.
    void SetPointerTravelsAlone(bool alone) { m_PointerAlone = alone; }
    bool PointerTravelsAlone() const { return m_PointerAlone; }
    // Wheel notches under the pointer (y > 0 away from the player): a finger drags the content under it,
    // spread over the next frames, and lifts once the notches are used up and the wheel has rested a moment.
    void Wheel(const Point& at, float notchesX, float notchesY, double time);
    // Once a frame, before the frame's events: the wheel's next step and the touch objects let go.
    void Frame(double time);

    // IsDown and DownCount count the game's fingers; a finger that went down on a link of a shown page is the
    // page's (the game never sees it), and lifting it on the same link follows the link.
    bool IsDown(int64_t finger) const;
    int DownCount() const;
    bool IsOnPage(int64_t finger) const { return m_PageFingers.count(finger) != 0; }
    // Down for the game or on a page: the window's events of the finger go on reaching it.
    bool Holds(int64_t finger) const { return IsDown(finger) || IsOnPage(finger); }
    bool HasLocation(int64_t finger, Point& out) const;

  private:
    struct Finger {
        std::unique_ptr<Touch> touch;
        uint64_t order = 0;
    };
    void Deliver(Touch* touch, int32_t phase, const Point& at, double time);

    View* m_View = nullptr;
    std::map<int64_t, Finger> m_Down;
    struct PageFinger {
        Point down, now;
    };
    std::map<int64_t, PageFinger> m_PageFingers;
    std::vector<std::pair<std::unique_ptr<Touch>, int>> m_Retired;  // with the frames left to keep it
    uint64_t m_Order = 0;
    bool m_PointerAlone = false;
    float m_WheelLeft[2] = {0, 0};
    int m_WheelIdleFrames = 0;
};

// Typing into the on-screen keyboard while it is up: text committed by the window's text input, the text
// being composed (an input method's marked text, shown after the committed text until it is committed or
// dropped), Backspace, Enter (Done) and Escape (Cancel), through the keyboard's own verbs.
class DesktopTextEntry {
  public:
    void Commit(const std::string& text);
    void Compose(const std::string& text);
    void Backspace();
    void Done();
    void Cancel();
    bool Composing() const { return m_Composing; }

  private:
    std::string m_Committed;  // the field's text under the composition
    bool m_Composing = false;
};

// The text without its last character (a whole UTF-8 sequence).
std::string WithoutLastCharacter(const std::string& text);

}  // namespace ios
