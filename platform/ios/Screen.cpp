/*
 * Tracks screen size, orientation, cursor state, screen captures and the display-link interval for
 * the player. Resolution and full-screen requests are stored in fields and applied later by
 * Update, which the player reaches through a seam. On iOS a requested size is also turned to match
 * the orientation, and the resulting screen size is copied into the player seams. The manager is
 * created on first use and lives until ReleaseScreenManager. A capture request waits in a single
 * slot until TakePendingScreenCapture collects it.
 */
#include "platform/ios/Screen.h"

#include <cstdio>
#include <utility>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/Views.h"

namespace ios {
namespace {

// Orientations 1 and 2 count as portrait, 3 and 4 as landscape. Other values match neither test,
// so they never cause a swap.
bool PortraitLike(int32_t o) { return o == 1 || o == 2; }
bool LandscapeLike(int32_t o) { return o == 3 || o == 4; }

// The player's copy of the screen size (the pointer-inside-screen test reads it).
void PublishScreenSize(int32_t width, int32_t height) {
    PlayerSeams& seams = GetPlayerSeams();
    seams.screenWidth = width;
    seams.screenHeight = height;
}

// One slot only: a second request made before the first is taken replaces it.
struct CaptureRequest {
    bool pending = false;
    std::string path;
    int32_t superSize = 0;
};
CaptureRequest s_Capture;
int32_t s_FrameInterval = 2;

}  // namespace

// --- Base -----------------------------------------------------------------------------------------

void ScreenManager::RequestResolution(int32_t width, int32_t height, int32_t fullScreen, int32_t refreshRate) {
    m_RequestWidth = width;
    m_RequestHeight = height;
    m_RequestFullScreen = fullScreen;
    m_RequestRefreshRate = refreshRate;
}

// Applies what was requested since the last call and returns whether there was a request. A field
// of -1 means that nothing is requested.
bool ScreenManager::Update() {
    bool applied = false;
    if (m_RequestWidth != -1 && m_RequestHeight != -1) {
        SetResolutionImmediate(m_RequestWidth, m_RequestHeight, m_RequestFullScreen == 1, m_RequestRefreshRate);
        // Clearing the full-screen field as well keeps the next step from handling the same
        // request again.
        m_RequestWidth = m_RequestHeight = m_RequestFullScreen = m_RequestRefreshRate = -1;
        applied = true;
    }
    // A full-screen request without a size keeps the current width and height. It counts as
    // applied even when the mode already matches.
    if (m_RequestFullScreen != -1) {
        const bool fullScreen = m_RequestFullScreen == 1;
        if (fullScreen != GetIsFullscreen()) SetResolutionImmediate(GetWidth(), GetHeight(), fullScreen, 0);
        m_RequestFullScreen = -1;
        applied = true;
    }
    return applied;
}

void ScreenManager::SetCursorInsideWindow(bool inside) {
    m_CursorInsideWindow = inside;
    SetShowCursor(GetShowCursor());
}

// Rounds to the nearest pixel for sizes of zero or more: 319.5 becomes 320 and 319.4 becomes 319.
void ScreenManager::SetWidthAndHeight(float width, float height) {
    m_Width = int32_t(width + 0.5f);
    m_Height = int32_t(height + 0.5f);
}

// The first argument is a mask value, not a bit index. The rotation attempt comes after the mask
// is updated.
void ScreenManager::SetAllowedAutorotation(int32_t bit, bool allowed) {
    if (allowed)
        m_AutorotationMask |= bit;
    else
        m_AutorotationMask &= ~bit;
    ViewController::AttemptRotationToDeviceOrientation();
}

// Withdrawing the permission also ends a lock in force; granting it does not lock the cursor.
void ScreenManager::SetAllowCursorLock(bool allow) {
    m_AllowCursorLock = allow;
    if (!allow) SetLockCursor(false);
}

// --- iOS -------------------------------------------------------------------------------------------

float ScreenManagerIPhone::GetDPI() const { return DeviceDpi(); }

// Swaps the requested sides when their shape contradicts the orientation: 960x640 under
// orientation 1 becomes 640x960. Square sizes and requests with a side of zero or less stay as
// they are.
void ScreenManagerIPhone::TurnRequestToFit(int32_t orientation) {
    if (m_RequestedWidth <= 0 || m_RequestedHeight <= 0) return;
    if ((PortraitLike(orientation) && m_RequestedHeight < m_RequestedWidth) ||
        (LandscapeLike(orientation) && m_RequestedWidth < m_RequestedHeight))
        std::swap(m_RequestedWidth, m_RequestedHeight);
}

void ScreenManagerIPhone::RequestResolution(int32_t width, int32_t height, int32_t fullScreen, int32_t refreshRate) {
    ScreenManager::RequestResolution(width, height, fullScreen, refreshRate);
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    // With 5 as the requested orientation, the size is fitted to the surface's current orientation
    // instead.
    TurnRequestToFit(m_RequestedOrientation == 5 ? m_Orientation : m_RequestedOrientation);
}

void ScreenManagerIPhone::RequestOrientation(int32_t orientation) {
    ScreenManager::RequestOrientation(orientation);
    m_RequestedOrientation = orientation;
    TurnRequestToFit(orientation);
}

void ScreenManagerIPhone::SetScreenOrientation(int32_t) {
    std::fputs("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n", stdout);
}

// The surface's shape decides over the reported orientation: 3 with a 320x480 surface is stored as
// 2, and 1 with 480x320 as 3. A positive requested size then takes precedence over the surface
// size for the screen.
void ScreenManagerIPhone::UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation) {
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    if (LandscapeLike(orientation) && width < height)
        orientation = orientation == 3 ? 2 : 1;
    else if (PortraitLike(orientation) && height < width)
        orientation = orientation == 1 ? 3 : 4;
    m_Orientation = orientation;
    // Must run before the screen size is chosen, or a request made for the other orientation would
    // be published with its sides exchanged.
    TurnRequestToFit(orientation);
    m_ScreenWidth = m_RequestedWidth > 0 ? m_RequestedWidth : width;
    m_ScreenHeight = m_RequestedHeight > 0 ? m_RequestedHeight : height;
    PublishScreenSize(m_ScreenWidth, m_ScreenHeight);
}

// Leaves the surface size and the request alone, so the next UpdateSurfaceSize computes the screen
// size afresh.
void ScreenManagerIPhone::SetBackBufferSize(int32_t width, int32_t height) {
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    PublishScreenSize(width, height);
}

// Restores the defaults in place, so references from GetScreenManager stay valid. The size held by
// the player seams is not published again.
void ScreenManagerIPhone::Reset() { *this = ScreenManagerIPhone(); }

namespace {
ScreenManagerIPhone* s_ScreenManager = nullptr;

// The seams look the manager up on each call and hold no pointer to it, so they still work after a
// release by creating a new one.
bool ApplyPendingResolutionSeam() { return GetScreenManager().Update(); }
void SetCursorInsideWindowSeam(bool inside) { GetScreenManager().SetCursorInsideWindow(inside); }
void SetAllowCursorLockSeam(bool allow) { GetScreenManager().SetAllowCursorLock(allow); }
}  // namespace

ScreenManagerIPhone& GetScreenManager() {
    if (s_ScreenManager == nullptr) s_ScreenManager = new ScreenManagerIPhone();
    return *s_ScreenManager;
}

void CreateScreenManager() { GetScreenManager(); }

namespace {
BlitTextureFactory s_BlitTextureFactory;
void* s_BlitTexture = nullptr;
}  // namespace

void SetBlitTextureFactory(const BlitTextureFactory& factory) { s_BlitTextureFactory = factory; }

// The texture is made once and kept. If the factory returns null, the next call tries again.
void* GetBlitTexture() {
    if (s_BlitTexture == nullptr && s_BlitTextureFactory.create != nullptr)
        s_BlitTexture = s_BlitTextureFactory.create();
    return s_BlitTexture;
}

// The texture is destroyed with the factory set at this moment, so that factory must match the one
// that created it. Without a destroy function the pointer is just forgotten.
void ReleaseScreenManager() {
    if (s_BlitTexture != nullptr && s_BlitTextureFactory.destroy != nullptr)
        s_BlitTextureFactory.destroy(s_BlitTexture);
    s_BlitTexture = nullptr;
    ScreenManager* manager = s_ScreenManager;
    s_ScreenManager = nullptr;
    delete manager;
}

bool HasScreenManager() { return s_ScreenManager != nullptr; }

void InstallScreenManagerSeams() {
    PlayerSeams& seams = GetPlayerSeams();
    seams.applyPendingResolution = &ApplyPendingResolutionSeam;
    seams.setCursorInsideWindow = &SetCursorInsideWindowSeam;
    seams.setPausedFlagAndResume = &SetAllowCursorLockSeam;
    // Gives the player a size straight away, before any surface update; this creates the manager
    // if there is none.
    const ScreenManagerIPhone& screen = GetScreenManager();
    PublishScreenSize(screen.GetWidth(), screen.GetHeight());
}

// A refused name returns false and leaves an earlier pending request in place.
bool RequestScreenCapture(const std::string& fileName, int32_t superSize) {
    std::string path;
    if (!JoinBelowFolder(DocumentsFolder(), fileName, path)) {
        ErrorString("CaptureScreenshot refused: the file name must stay inside the documents folder: " + fileName);
        return false;
    }
    RequestScreenCaptureToPath(path, superSize);
    return true;
}

void RequestScreenCaptureToPath(const std::string& path, int32_t superSize) {
    s_Capture.pending = true;
    s_Capture.path = path;
    // Limits the factor to 0 through 16: -1 becomes 0 and 20 becomes 16.
    s_Capture.superSize = superSize < 0 ? 0 : (superSize > 16 ? 16 : superSize);
}

bool IsScreenCapturePending() { return s_Capture.pending; }

// Hands a request out once and empties the slot. When nothing is pending, the caller's variables
// are not touched.
bool TakePendingScreenCapture(std::string& path, int32_t& superSize) {
    if (!s_Capture.pending) return false;
    path = std::move(s_Capture.path);
    superSize = s_Capture.superSize;
    s_Capture = CaptureRequest();
    return true;
}

// Frames of a 60 Hz display per callback, rounded down: 30 gives 2, 25 gives 2 and 45 gives 1.
// Limiting the rate to 60 keeps the result at 1 or more.
int32_t DisplayLinkIntervalAtCreation(int32_t fps) {
    if (fps <= 0) fps = 30;
    if (fps > 60) fps = 60;
    return static_cast<int32_t>(60.0f / static_cast<float>(fps));
}

// Unlike at creation, a rate of zero or less gives 1, not 2. Rates above 60 would truncate to 0
// and are raised to 1.
int32_t DisplayLinkIntervalForChange(int32_t fps) {
    if (fps <= 0) return 1;
    const int32_t interval = static_cast<int32_t>(60.0f / static_cast<float>(fps));
    return interval < 1 ? 1 : interval;
}

namespace {
DisplayLink* s_MainDisplayLink = nullptr;
}  // namespace

// The interval is remembered even without a link, so DisplayLinkFrameInterval reports it in either
// case.
void DisplayLinkFramerateChange(int32_t fps) {
    s_FrameInterval = DisplayLinkIntervalForChange(fps);
    if (s_MainDisplayLink) s_MainDisplayLink->SetFrameInterval(s_FrameInterval);
}
void CreateDisplayLink(int32_t fps) {
    s_FrameInterval = DisplayLinkIntervalAtCreation(fps);
    if (s_MainDisplayLink) s_MainDisplayLink->SetFrameInterval(s_FrameInterval);
}
int32_t DisplayLinkFrameInterval() { return s_FrameInterval; }
// Stores the pointer only: it neither takes ownership nor passes the remembered interval to the
// link. Set null before the link is destroyed, because later rate changes call through this
// pointer.
void SetMainDisplayLink(DisplayLink* link) { s_MainDisplayLink = link; }
DisplayLink* GetMainDisplayLink() { return s_MainDisplayLink; }

}  // namespace ios
