#pragma once
// The shell's screen: the screen manager's iOS state (sizes, orientation, pixel density, idle timer),
// the pending screen-capture request and the display link's frame interval. Main thread only.

#include <cstdint>
#include <string>

namespace ios {

// Engine orientations: 0 unknown, 1 portrait, 2 portrait upside down, 3 landscape left,
// 4 landscape right, 5 auto-rotation (requests only).
class ScreenManager {
  public:
    int32_t GetWidth() const { return m_ScreenWidth; }
    int32_t GetHeight() const { return m_ScreenHeight; }
    float GetDPI() const;
    int32_t GetScreenOrientation() const { return m_Orientation; }
    bool GetShowCursor() const { return true; }
    void SetShowCursor(bool) {}  // no cursor on this platform
    // -1 disables the system idle timer; any other value enables it again.
    void SetSleepTimeout(int32_t timeout) { m_IdleTimerDisabled = timeout == -1; }
    int32_t GetSleepTimeout() const { return m_IdleTimerDisabled ? -1 : 15; }
    bool IsIdleTimerDisabled() const { return m_IdleTimerDisabled; }

    // A request whose sides do not fit the orientation that counts is stored turned; 0 or less clears.
    void RequestResolution(int32_t width, int32_t height);
    void RequestOrientation(int32_t orientation);
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }
    int32_t GetRequestedWidth() const { return m_RequestedWidth; }
    int32_t GetRequestedHeight() const { return m_RequestedHeight; }
    // The game view reports its size in pixels and its content orientation.
    void UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation);
    // Auto-rotation bits: 1 portrait, 2 portrait upside down, 4 landscape left, 8 landscape right.
    void SetAutorotationMask(int32_t mask) { m_AutorotationMask = mask; }
    int32_t GetAutorotationMask() const { return m_AutorotationMask; }
    void Reset();

  private:
    void TurnRequestToFit(int32_t orientation);
    int32_t m_SurfaceWidth = 0;
    int32_t m_SurfaceHeight = 0;
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    int32_t m_RequestedWidth = 0;
    int32_t m_RequestedHeight = 0;
    int32_t m_Orientation = 1;
    int32_t m_RequestedOrientation = 0;
    bool m_IdleTimerDisabled = false;
    int32_t m_AutorotationMask = 0;
};
ScreenManager& GetScreenManager();

// The next presented frame is saved to the file name below the documents folder, super-sampled by
// superSize clamped to 0..16. A later request replaces a pending one. A name that would leave the
// documents folder (absolute, or with a ".." component) is refused with a logged error and false.
bool RequestScreenCapture(const std::string& fileName, int32_t superSize);
bool IsScreenCapturePending();
// The pending path and super size, cleared; false when nothing is pending.
bool TakePendingScreenCapture(std::string& path, int32_t& superSize);

// Display-link frame interval (display refreshes of 60 Hz per player frame). At creation the rate is
// taken as 30 when 0 or less and as 60 above 60; on a change 0 or less gives 1, else 60 / rate, at least 1.
int32_t DisplayLinkIntervalAtCreation(int32_t framesPerSecond);
int32_t DisplayLinkIntervalForChange(int32_t framesPerSecond);
// The engine's target frame rate changed: the display link takes the new interval.
void DisplayLinkFramerateChange(int32_t framesPerSecond);
void CreateDisplayLink(int32_t framesPerSecond);
int32_t DisplayLinkFrameInterval();
// The shell's display link on the main run loop: the two calls above set its interval too.
class DisplayLink;
void SetMainDisplayLink(DisplayLink* link);
DisplayLink* GetMainDisplayLink();

}  // namespace ios
