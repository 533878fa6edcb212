#pragma once
// The shell's screen: the screen manager's iOS state (sizes, orientation, pixel density, idle timer),
// the pending screen-capture request and the display link's frame interval. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace ios {

// Engine orientations: 0 none, 1 portrait, 2 portrait upside down, 3 landscape left,
// 4 landscape right, 5 auto-rotation (requests only).
//
// The screen manager: the object behind the managed Screen API and every native question about the
// screen. The base keeps the platform-neutral state; ScreenManagerIPhone answers from the game view's
// reported size and orientation. The virtual operations are in the order of the engine's table.
class ScreenManager {
  public:
    struct Resolution {
        int32_t width = 0, height = 0, refreshRate = 0;
    };

    virtual ~ScreenManager() = default;
    // A request is applied by the next Update; -1 each means nothing requested.
    virtual void RequestResolution(int32_t width, int32_t height, int32_t fullScreen = -1, int32_t refreshRate = -1);
    // Applies the pending requests; true when anything was applied.
    virtual bool Update();
    virtual bool SetResolutionImmediate(int32_t, int32_t, bool, int32_t) { return false; }
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const { return Resolution{GetWidth(), GetHeight(), 0}; }
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual bool GetCursorQuery() const { return true; }
    virtual void SetCursorQuery(bool) {}
    virtual int32_t GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int32_t) {}
    virtual bool GetSecondCursorQuery() const { return true; }
    virtual void SetSecondCursorQuery(bool) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int32_t GetWidth() const { return m_Width; }
    virtual int32_t GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0; }
    virtual bool GetIsFullscreen() const { return m_FullScreen; }
    virtual bool GetFurtherQuery() const { return false; }
    virtual bool GetAnotherQuery() const { return false; }
    virtual void RequestOrientation(int32_t orientation) { m_RequestedOrientationBase = orientation; }
    virtual int32_t GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int32_t orientation) { m_ScreenOrientation = orientation; }
    // Rounded to the nearest integer.
    virtual void SetWidthAndHeight(float width, float height);
    // Sets or clears one auto-rotation bit (1 portrait, 2 upside down, 4 landscape left, 8 landscape
    // right) and asks the interface to re-evaluate its orientation, even when nothing changed.
    virtual void SetAllowedAutorotation(int32_t bit, bool allowed);

    // The engine calls it when the system pauses the player and when it quits; false also unlocks.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    int32_t GetAutorotationMask() const { return m_AutorotationMask; }
    void SetAutorotationMask(int32_t mask) { m_AutorotationMask = mask; }
    // The requests as stored (-1 none).
    int32_t GetRequestedWidthField() const { return m_RequestWidth; }
    int32_t GetRequestedHeightField() const { return m_RequestHeight; }
    int32_t GetRequestedFullScreen() const { return m_RequestFullScreen; }

  protected:
    int32_t m_RequestWidth = -1, m_RequestHeight = -1, m_RequestFullScreen = -1, m_RequestRefreshRate = -1;
    bool m_FirstFlag = true;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_FullScreen = false;
    int32_t m_Width = 0, m_Height = 0;
    int32_t m_AutorotationMask = 0;
    int32_t m_ScreenOrientation = 1;
    int32_t m_RequestedOrientationBase = 0;
};

class ScreenManagerIPhone : public ScreenManager {
  public:
    void RequestResolution(int32_t width, int32_t height, int32_t fullScreen = -1, int32_t refreshRate = -1) override;
    bool SetResolutionImmediate(int32_t, int32_t, bool, int32_t) override { return true; }
    Resolution GetCurrentResolution() const override { return Resolution{m_ScreenWidth, m_ScreenHeight, 60}; }
    // -1 keeps the device awake; any other value lets it sleep again.
    int32_t GetSleepTimeout() const override { return m_IdleTimerDisabled ? -1 : 15; }
    void SetSleepTimeout(int32_t timeout) override { m_IdleTimerDisabled = timeout == -1; }
    int32_t GetWidth() const override { return m_ScreenWidth; }
    int32_t GetHeight() const override { return m_ScreenHeight; }
    float GetDPI() const override;
    void RequestOrientation(int32_t orientation) override;
    int32_t GetScreenOrientation() const override { return m_Orientation; }
    // A misuse here: the orientation changes only by requesting it.
    void SetScreenOrientation(int32_t orientation) override;

    bool IsIdleTimerDisabled() const { return m_IdleTimerDisabled; }
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }
    int32_t GetRequestedWidth() const { return m_RequestedWidth; }
    int32_t GetRequestedHeight() const { return m_RequestedHeight; }
    int32_t GetSurfaceWidth() const { return m_SurfaceWidth; }
    int32_t GetSurfaceHeight() const { return m_SurfaceHeight; }
    // The game view reports its size in pixels and its content orientation (MorvaUpdateSurfaceSize).
    void UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation);
    // The main surface was rebuilt: the screen takes the colour buffer's size.
    void SetBackBufferSize(int32_t width, int32_t height);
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
};
// The singleton: made when the engine registers its classes (or on first use), released at shutdown.
ScreenManagerIPhone& GetScreenManager();
void CreateScreenManager();
void ReleaseScreenManager();
bool HasScreenManager();
// The player's screen seams: pending resolution, cursor inside the window, the paused flag, the size.
void InstallScreenManagerSeams();

// The blit texture: the engine texture that stands for the shell's lower-resolution target when it is
// copied to the screen. The screen manager sits below the graphics module, so the shell installs how
// the texture is made and freed; it is made on first use, kept, and freed when the manager is
// released. Null while no factory is installed.
struct BlitTextureFactory {
    void* (*create)() = nullptr;
    void (*destroy)(void* texture) = nullptr;
};
void SetBlitTextureFactory(const BlitTextureFactory& factory);
void* GetBlitTexture();

// The next presented frame is saved to the file name below the documents folder, super-sampled by
// superSize clamped to 0..16. A later request replaces a pending one. A name that would leave the
// documents folder (absolute, or with a ".." component) is refused with a logged error and false.
bool RequestScreenCapture(const std::string& fileName, int32_t superSize);
// The shell's own request (the player's frame captures): the path is used as given, never a script's.
void RequestScreenCaptureToPath(const std::string& path, int32_t superSize);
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
