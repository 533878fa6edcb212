#pragma once
// The desktop window: the live back end of the shell's device surfaces beside the headless ones, linked
// only into the player. An SDL2 window whose OpenGL ES context (through EGL) becomes the main display's
// context; each present copies the presented frame onto the window's surface and swaps with vertical
// sync. At each refresh of the frame clock the window's events become the device's: the pointer, a
// touchscreen and the wheel are fingers on the game view, typing feeds the on-screen keyboard while it is
// up, game controllers connect and disconnect, and closing, minimising and the device keys are the
// application's life-cycle events. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ios {
class View;
}

namespace desktop {

// The smallest window the game's layouts are made for, in points: the smallest phone screen, landscape. A smaller
// size is refused, and a window made smaller still gives the game this size, its picture scaled down to fit.
constexpr int kSmallestWindowWidth = 480;
constexpr int kSmallestWindowHeight = 320;

struct WindowOptions {
    std::string title;
    int width = 960;  // points
    int height = 640;
    int glesLevel = 3;  // 2 or 3
};

// What the window asks of the shell.
struct WindowShell {
    // The view the fingers touch (the game view), null until it exists.
    std::function<ios::View*()> gameView;
    // The window's new size in points and its pixels per point: the device's screen changed size.
    std::function<void(float width, float height, float scale)> resized;
    // The screenshot key was pressed (before the frame it pictures).
    std::function<void()> screenshotKey;
    // The window's picture as the player sees it, read back from its surface after a present (RGBA rows, top
    // row first, in pixels), as RequestWindowPicture asked.
    std::function<void(const std::vector<uint8_t>& rgba, int width, int height)> windowPicture;
    // The context was lost and a new one on the window is current: every GPU object is to be made again.
    std::function<void()> contextRebuilt;
};

// Why no window can be opened here ("no display ..."), empty when a display is named.
std::string MissingDisplayReason();

// Opens the window and installs its back end: the main display's context factory, the present, the run
// loop's refresh hook (events) and the pixels per point of the main screen. False with the reason when
// the window or its context cannot be made.
bool OpenWindow(const WindowOptions& options, WindowShell shell, std::string* error);
bool IsWindowOpen();
// The window's size in points and pixels per point, once open.
void WindowSize(float& width, float& height, float& scale);
// The window's picture at its next present, handed to the shell's windowPicture.
void RequestWindowPicture();
// What the display shows of the window after its next present, read from the window system (the X server's
// pixels where the window is, not the player's read-back of its surface), handed to `done` (RGBA rows, top row
// first, in pixels). False, and nothing handed over, where the window system gives no such picture (Wayland).
bool RequestDisplayedPicture(std::function<void(const std::vector<uint8_t>& rgba, int width, int height)> done);
// How the window's frames and input went, for the run's summary: the frames shown, the share shown within their
// display-link interval (one and a half intervals after the one before), the longest gap, and how long the input
// read at a refresh had waited at most ("window: 3600 frames shown, 98.2% on time, the longest gap 41 ms; input
// read at most 17 ms after it arrived"). Empty before the first frame.
std::string WindowPacingSummary();
// Where the late frames' time went, added up over them and for the longest gap: waiting for the refresh since the
// last swap, reading the events, the frame's own work up to its present, the copy onto the window and the swap
// ("window: 12 late frames: 40 ms waiting for the refresh, 1 ms reading events, 610 ms of the frames' work, 3 ms
// copying, 90 ms swapping; the longest gap: 2, 0, 380, 0, 6 ms"). Empty before the second frame.
std::string WindowLateFramesSummary();
// How the frames reached the window: "window: 3590 frames through shared memory (3588 of them read and shown on the
// presenting thread), 10 copied and swapped". Empty before the first frame.
std::string WindowPresentSummary();
// Closes the window at the end of the run.
void CloseWindow();

// The keys for what a player does with the device itself, as the help and the docs name them.
extern const char* const kBackgroundKeyName;  // sends the application to the background and back
extern const char* const kScreenshotKeyName;  // a picture into the capture folder

}  // namespace desktop
