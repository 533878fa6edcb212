#pragma once
// Device cameras for the engine's camera texture: a capture controller per camera (a capture
// session with one device input and one video-data output whose frames become textures through
// CMVideoSampling), reached by the engine only through the C functions below with the controller
// as an opaque handle.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/CVTextureCache.h"

namespace ios {
class CaptureDevice;
class CaptureDeviceInput;
class CaptureSession;
class CaptureVideoDataOutput;
struct FrameRateRange;
}  // namespace ios

class CameraCaptureController {
  public:
    CameraCaptureController() = default;
    ~CameraCaptureController();
    CameraCaptureController(const CameraCaptureController&) = delete;
    CameraCaptureController& operator=(const CameraCaptureController&) = delete;

    bool initCapture(ios::CaptureDevice* device, int width, int height, float fps);
    void captureOutputDidOutputSampleBuffer(ios::SampleBuffer* sampleBuffer);
    void start();
    void pause();
    void stop();
    // The session preset nearest the width among those the session can set; High when none.
    std::string pickPresetFromWidth(int width, int height);
    // The active format's range nearest the rate (first on a tie); null without an active format.
    const ios::FrameRateRange* pickFrameRateRange(float fps);

    ios::CaptureDevice* captureDevice() const { return _captureDevice; }
    ios::CaptureSession* captureSession() const { return _captureSession; }
    ios::CaptureDeviceInput* captureInput() const { return _captureInput; }
    ios::CaptureVideoDataOutput* captureOutput() const { return _captureOutput; }

    ios::CaptureDevice* _captureDevice = nullptr;
    ios::CaptureSession* _captureSession = nullptr;
    ios::CaptureDeviceInput* _captureInput = nullptr;
    ios::CaptureVideoDataOutput* _captureOutput = nullptr;
    CMVideoSampling _cmVideoSampling{};
    void* _userData = nullptr;
    uint64_t _width = 0;
    uint64_t _height = 0;

  private:
    bool _samplingInitialized = false;
};

extern "C" {
// callback(context, the device's name in UTF-8, whether it faces the user) for each video device.
void MorvaEnumVideoCaptureDevices(void* context, void (*callback)(void* context, const char* name, int frontFacing));
// A started-up controller for the device at the index, or null (index out of range, no permission,
// no input or output).
void* MorvaInitCameraCapture(int device, int width, int height, int fps, void* userData);
void MorvaStartCameraCapture(void* capture);
void MorvaPauseCameraCapture(void* capture);
void MorvaStopCameraCapture(void* capture);
void MorvaCameraCaptureFrameSize(void* capture, int* width, int* height);
// The last frame as 32-bit pixels, bottom row first. Nothing is copied unless width, height and
// the frame's row length match the destination.
void MorvaCameraCaptureReadToMemory(void* capture, void* destination, int width, int height);
int MorvaCameraCaptureVideoRotationDeg(void* capture);
bool MorvaCameraCaptureVerticallyMirrored(void* capture);
}

// Fills the engine's camera capture services with the functions above.
void InstallMorvaCameraCapture();
