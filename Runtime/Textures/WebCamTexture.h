#pragma once
// WebCamTexture (class 158): a video texture fed by a device camera through the shell's capture
// controller. Frames arrive as native device textures bound straight to the texture's ID; the
// pixels are copied into memory only when someone asks for the image buffer. The controller is
// reached through CameraCaptureServices, which the shell fills (tests script it).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Textures/VideoTexture.h"

// Shared with the capture controller: the controller, the latest frame's native texture, the texture
// ID it is bound to, and whether a new frame arrived and whether it was copied to memory.
struct CameraCaptureRecord {
    void* controller = nullptr;
    intptr_t nativeTexture = 0;
    int textureID = 0;
    bool newFrame = false;
    bool frameCopied = false;
};

// One capture device as the shell reports it.
struct VideoCaptureDeviceInfo {
    std::string name;
    bool facesUser = false;
};

// One camera as scripts see it (the managed WebCamDevice): its unique name, flag 1 when it faces the user.
struct WebCamDevice {
    std::string m_Name;
    int32_t m_Flags = 0;
};

struct CameraCaptureServices {
    void (*enumerateVideoCaptureDevices)(std::vector<VideoCaptureDeviceInfo>& out) = nullptr;
    // The controller for the device index, or null; it calls WebCamTexture::SetCameraFrameTexture
    // with the record for every frame.
    void* (*initCameraCapture)(int device, int width, int height, int fps, CameraCaptureRecord* record) = nullptr;
    void (*startCameraCapture)(void* controller) = nullptr;
    void (*pauseCameraCapture)(void* controller) = nullptr;
    void (*stopCameraCapture)(void* controller) = nullptr;
    void (*getCameraCaptureExtents)(void* controller, int* width, int* height) = nullptr;
    // Copies the current frame (width x height BGRA pixels) into memory.
    void (*readToMemory)(void* controller, void* destination, int width, int height) = nullptr;
    int (*videoRotationDegrees)(void* controller) = nullptr;
    bool (*isCameraFrameFlipped)(void* controller) = nullptr;
    bool (*canUseTextureCache)() = nullptr;
};
CameraCaptureServices& GetCameraCaptureServices();

class WebCamTexture : public BaseWebCamTexture {
    MORVA_DECLARE_OBJECT_CLASS(WebCamTexture, 158)
  public:
    typedef BaseWebCamTexture Super;
    ~WebCamTexture() override;

    uint32_t* GetImageBuffer() override;
    void UpdateFrame() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
    bool CanSetReadable(bool readable) override;
    bool IsCaptureStarted() const override { return m_CaptureStarted; }

    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    const CameraCaptureRecord* GetCaptureRecord() const { return m_Capture; }

    // The controller's frame callback: the native texture becomes the record's texture.
    static void SetCameraFrameTexture(intptr_t nativeTexture, CameraCaptureRecord* record);

  private:
    void CreateCapture();
    void DestroyCapture();

    int32_t m_RequestedWidth = 0;
    int32_t m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    bool m_CaptureStarted = false;
    CameraCaptureRecord* m_Capture = nullptr;
};

// The cameras with unique names: a repeated name gets " 1", " 2", ... (the first number free).
std::vector<WebCamDevice> GetWebCamDevices();
// The index of the named camera (empty: the first one), or -1 with an error.
int FindWebCamDevice(const std::string& name);
