#include "platform/ios/Screen.h"

#include <utility>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/SystemServices.h"

namespace ios {
namespace {

bool PortraitLike(int32_t o) { return o == 1 || o == 2; }
bool LandscapeLike(int32_t o) { return o == 3 || o == 4; }

struct CaptureRequest {
    bool pending = false;
    std::string path;
    int32_t superSize = 0;
};
CaptureRequest s_Capture;
int32_t s_FrameInterval = 2;

}  // namespace

float ScreenManager::GetDPI() const { return DeviceDpi(); }

void ScreenManager::TurnRequestToFit(int32_t orientation) {
    if (m_RequestedWidth <= 0 || m_RequestedHeight <= 0) return;
    if ((PortraitLike(orientation) && m_RequestedHeight < m_RequestedWidth) ||
        (LandscapeLike(orientation) && m_RequestedWidth < m_RequestedHeight))
        std::swap(m_RequestedWidth, m_RequestedHeight);
}

void ScreenManager::RequestResolution(int32_t width, int32_t height) {
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    TurnRequestToFit(m_RequestedOrientation == 5 ? m_Orientation : m_RequestedOrientation);
}

void ScreenManager::RequestOrientation(int32_t orientation) {
    m_RequestedOrientation = orientation;
    TurnRequestToFit(orientation);
}

void ScreenManager::UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation) {
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    if (LandscapeLike(orientation) && width < height)
        orientation = orientation == 3 ? 2 : 1;
    else if (PortraitLike(orientation) && height < width)
        orientation = orientation == 1 ? 3 : 4;
    m_Orientation = orientation;
    TurnRequestToFit(orientation);
    m_ScreenWidth = m_RequestedWidth > 0 ? m_RequestedWidth : width;
    m_ScreenHeight = m_RequestedHeight > 0 ? m_RequestedHeight : height;
}

void ScreenManager::Reset() { *this = ScreenManager(); }

ScreenManager& GetScreenManager() {
    static ScreenManager manager;
    return manager;
}

bool RequestScreenCapture(const std::string& fileName, int32_t superSize) {
    std::string path;
    if (!JoinBelowFolder(DocumentsFolder(), fileName, path)) {
        ErrorString("CaptureScreenshot refused: the file name must stay inside the documents folder: " + fileName);
        return false;
    }
    s_Capture.pending = true;
    s_Capture.path = path;
    s_Capture.superSize = superSize < 0 ? 0 : (superSize > 16 ? 16 : superSize);
    return true;
}

bool IsScreenCapturePending() { return s_Capture.pending; }

bool TakePendingScreenCapture(std::string& path, int32_t& superSize) {
    if (!s_Capture.pending) return false;
    path = std::move(s_Capture.path);
    superSize = s_Capture.superSize;
    s_Capture = CaptureRequest();
    return true;
}

int32_t DisplayLinkIntervalAtCreation(int32_t fps) {
    if (fps <= 0) fps = 30;
    if (fps > 60) fps = 60;
    return static_cast<int32_t>(60.0f / static_cast<float>(fps));
}

int32_t DisplayLinkIntervalForChange(int32_t fps) {
    if (fps <= 0) return 1;
    const int32_t interval = static_cast<int32_t>(60.0f / static_cast<float>(fps));
    return interval < 1 ? 1 : interval;
}

namespace {
DisplayLink* s_MainDisplayLink = nullptr;
}  // namespace

void DisplayLinkFramerateChange(int32_t fps) {
    s_FrameInterval = DisplayLinkIntervalForChange(fps);
    if (s_MainDisplayLink) s_MainDisplayLink->SetFrameInterval(s_FrameInterval);
}
void CreateDisplayLink(int32_t fps) {
    s_FrameInterval = DisplayLinkIntervalAtCreation(fps);
    if (s_MainDisplayLink) s_MainDisplayLink->SetFrameInterval(s_FrameInterval);
}
int32_t DisplayLinkFrameInterval() { return s_FrameInterval; }
void SetMainDisplayLink(DisplayLink* link) { s_MainDisplayLink = link; }
DisplayLink* GetMainDisplayLink() { return s_MainDisplayLink; }

}  // namespace ios
