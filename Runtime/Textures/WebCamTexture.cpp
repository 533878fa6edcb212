/*
 * Plays a device camera into a texture through the callbacks in CameraCaptureServices. Play looks
 * the device up and creates the capture record, which the controller then passes to
 * SetCameraFrameTexture with each frame; UpdateFrame takes the frame's size on the next update,
 * and GetImageBuffer copies pixels only on request. The record's two flags keep these consumers
 * apart: newFrame belongs to UpdateFrame, frameCopied to GetImageBuffer. Callbacks may be null, so
 * they are tested before use. The controller holds a pointer to the record, so it has to be
 * stopped before the record is deleted.
 */
#include "Runtime/Textures/WebCamTexture.h"

#include <climits>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace {

bool WebCamNameListed(const std::vector<WebCamDevice>& devices, const std::string& name) {
    for (const WebCamDevice& device : devices)
        if (device.m_Name == name) return true;
    return false;
}

// Tests candidates against the devices already listed, so the first holder of a name keeps it
// unchanged. With "Cam", "Cam 1" and "Cam" reported in that order, the last one finds both names
// taken and becomes "Cam 2".
std::string MakeUniqueWebCamDeviceName(const std::vector<WebCamDevice>& devices, const std::string& reported) {
    std::string name = reported;
    for (int n = 1; WebCamNameListed(devices, name); ++n) name = reported + " " + std::to_string(n);
    return name;
}

}  // namespace

// One instance for the process, created on the first call with every callback null. It is returned
// by reference, so callbacks filled in later are seen by the next caller.
CameraCaptureServices& GetCameraCaptureServices() {
    static CameraCaptureServices services;
    return services;
}

std::vector<WebCamDevice> GetWebCamDevices() {
    std::vector<WebCamDevice> devices;
    CameraCaptureServices& services = GetCameraCaptureServices();
    if (services.enumerateVideoCaptureDevices == nullptr) {
        ReportPendingHook(PendingHook::ShellCameraCapture);
        return devices;
    }
    std::vector<VideoCaptureDeviceInfo> reported;
    services.enumerateVideoCaptureDevices(reported);
    // Each reported device gives exactly one entry, in the same order, so an index into the result
    // is also the index that initCameraCapture expects.
    for (const VideoCaptureDeviceInfo& info : reported) {
        WebCamDevice device;
        device.m_Name = MakeUniqueWebCamDeviceName(devices, info.name);
        device.m_Flags = info.facesUser ? 1 : 0;
        devices.push_back(device);
    }
    return devices;
}

// Lists the devices afresh on every call, so an index is good only for the list of that moment and
// is not kept. Names are compared in their unique form, with any number added.
int FindWebCamDevice(const std::string& name) {
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    if (!name.empty()) {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].m_Name == name) return int(i);
        ErrorString("Cannot find webcam device " + name + ".");
        return -1;
    }
    if (devices.empty()) {
        ErrorString(
            "No available webcams are found. Either there is no webcam connected, or they are all in use by other "
            "applications (like Skype).");
        return -1;
    }
    return 0;
}

MORVA_IMPLEMENT_OBJECT_CLASS(WebCamTexture)

WebCamTexture::WebCamTexture(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

WebCamTexture::~WebCamTexture() {
    // The controller keeps the record: a running capture is stopped before the record goes.
    DestroyCapture();
    ReleaseVideoMemory();
}

void WebCamTexture::DestroyCapture() {
    if (m_Capture == nullptr) return;
    CameraCaptureServices& services = GetCameraCaptureServices();
    // The controller is null when the capture could not be created; there is then only the record
    // to delete.
    if (m_Capture->controller != nullptr && services.stopCameraCapture != nullptr)
        services.stopCameraCapture(m_Capture->controller);
    delete m_Capture;
    // Clearing the pointer makes a second call do nothing, as when the destructor runs after Stop,
    // and lets the next Play create a new capture.
    m_Capture = nullptr;
    m_CaptureStarted = false;
}

// Runs when Play finds no record. The device name and the requested size and rate are read here,
// so changing them has no effect on an existing capture until Stop has dropped it. The rate is cut
// to a whole number: 29.97 asks for 29.
void WebCamTexture::CreateCapture() {
    m_ReadableBuffer = false;
    const int device = FindWebCamDevice(GetDeviceName());
    // Without a device no record is made, so a later Play searches again.
    if (device == -1) return;
    CameraCaptureServices& services = GetCameraCaptureServices();
    m_Capture = new CameraCaptureRecord();
    void* controller = nullptr;
    if (services.initCameraCapture != nullptr)
        controller =
            services.initCameraCapture(device, m_RequestedWidth, m_RequestedHeight, int(m_RequestedFPS), m_Capture);
    else
        ReportPendingHook(PendingHook::ShellCameraCapture);
    m_Capture->controller = controller;
    m_Capture->textureID = m_TexID;
    m_CaptureStarted = controller != nullptr;
    if (controller == nullptr) BaseVideoTexture::Stop();
}

void WebCamTexture::Play() {
    if (m_Capture == nullptr) CreateCapture();
    CameraCaptureServices& services = GetCameraCaptureServices();
    if (m_Capture != nullptr && m_Capture->controller != nullptr && services.startCameraCapture != nullptr)
        services.startCameraCapture(m_Capture->controller);
    m_IsPlaying = true;
}

// Keeps the record and its controller, so the next Play resumes without a new device lookup.
// m_CaptureStarted is true only while a record with a controller exists, which is why m_Capture
// needs no test of its own.
void WebCamTexture::Pause() {
    CameraCaptureServices& services = GetCameraCaptureServices();
    if (m_CaptureStarted && services.pauseCameraCapture != nullptr) services.pauseCameraCapture(m_Capture->controller);
    m_IsPlaying = false;
}

void WebCamTexture::Stop() {
    if (m_Capture != nullptr) {
        DestroyCapture();
        ReleaseVideoMemory();
    }
    m_IsPlaying = false;
}

void WebCamTexture::SetCameraFrameTexture(intptr_t nativeTexture, CameraCaptureRecord* record) {
    if (record == nullptr) return;
    record->nativeTexture = nativeTexture;
    record->newFrame = true;
    // The copy in memory now belongs to an older frame; clearing the flag makes the next
    // GetImageBuffer read again.
    record->frameCopied = false;
    if (IsGfxDevice()) GetRealGfxDevice().RegisterNativeTexture(record->textureID, nativeTexture);
}

void WebCamTexture::UpdateFrame() {
    // Frames that arrive between two updates count as one: the flag only tells that something new
    // came, and the record holds the latest texture.
    if (m_Capture == nullptr || !m_Capture->newFrame) return;
    CameraCaptureServices& services = GetCameraCaptureServices();
    int width = 0, height = 0;
    if (services.getCameraCaptureExtents != nullptr)
        services.getCameraCaptureExtents(m_Capture->controller, &width, &height);
    m_VideoWidth = width;
    m_VideoHeight = height;
    // The padded size starts at zero, so the first frame sets it. Camera frames carry no extra row
    // or column, hence padded, texture and frame size are equal.
    if (m_PaddedWidth == 0 || m_PaddedHeight == 0) {
        m_PaddedWidth = m_TextureWidth = width;
        m_PaddedHeight = m_TextureHeight = height;
    }
    if (IsGfxDevice())
        GetRealGfxDevice().SetTextureParams(m_TexID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, false);
    m_DidUpdateThisFrame = true;
    m_Capture->newFrame = false;
}

uint32_t* WebCamTexture::GetImageBuffer() {
    // A frame is read at most once; further calls return the same buffer until a new frame clears
    // frameCopied.
    if (m_Capture == nullptr || m_Capture->controller == nullptr || m_Capture->frameCopied) return m_ImageBuffer;
    CameraCaptureServices& services = GetCameraCaptureServices();
    if (services.getCameraCaptureExtents == nullptr || services.readToMemory == nullptr) return m_ImageBuffer;
    int width = 0, height = 0;
    services.getCameraCaptureExtents(m_Capture->controller, &width, &height);
    // Sizes come from the controller: a frame that cannot be held is not copied.
    if (width <= 0 || height <= 0 || int64_t(width) * int64_t(height) > INT_MAX / 4) return m_ImageBuffer;
    // The buffer is reused while the frame size stays the same. The limit above keeps the byte
    // count, four per pixel, within an int: 1920 x 1080 is 2,073,600 pixels against 536,870,911
    // allowed.
    if (m_ImageBuffer == nullptr || m_TextureWidth != width || m_TextureHeight != height) {
        m_PaddedWidth = m_TextureWidth = width;
        m_PaddedHeight = m_TextureHeight = height;
        ReleaseVideoMemory();
        // The camera's buffer has no spare row: block and buffer are the same.
        m_ImageBlock = static_cast<uint32_t*>(MORVA_MALLOC_ALIGNED(GetMemoryLabel(), size_t(width) * height * 4, 16));
        m_ImageBuffer = m_ImageBlock;
        // frameCopied stays false here, so the next call tries the allocation again.
        if (m_ImageBuffer == nullptr) return nullptr;
    }
    services.readToMemory(m_Capture->controller, m_ImageBuffer, width, height);
    m_Capture->frameCopied = true;
    return m_ImageBuffer;
}

int WebCamTexture::GetVideoRotationAngle() const {
    CameraCaptureServices& services = GetCameraCaptureServices();
    if (m_Capture == nullptr || m_Capture->controller == nullptr || services.videoRotationDegrees == nullptr) return 0;
    return services.videoRotationDegrees(m_Capture->controller);
}

bool WebCamTexture::IsVideoVerticallyMirrored() const {
    CameraCaptureServices& services = GetCameraCaptureServices();
    if (m_Capture == nullptr || m_Capture->controller == nullptr || services.isCameraFrameFlipped == nullptr)
        return false;
    return services.isCameraFrameFlipped(m_Capture->controller);
}

bool WebCamTexture::CanSetReadable(bool readable) {
    if (IsPlaying()) {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    CameraCaptureServices& services = GetCameraCaptureServices();
    // Only turning readability off depends on the texture cache; turning it on is accepted
    // whenever the texture is not playing.
    if (readable || (services.canUseTextureCache != nullptr && services.canUseTextureCache())) return true;
    WarningString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}
