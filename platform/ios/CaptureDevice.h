#pragma once
// Cameras as the shell's capture code sees them, headless: capture devices (name, position, active
// format with its frame-rate ranges, the presets a session over them can take), the camera
// authorisation status, device inputs, video-data outputs and capture sessions. Tests add devices
// and push BGRA frames; a running session hands each frame to its output's delegate on the main
// queue, as the platform does when the delegate queue is the main one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ios {

class SampleBuffer;

enum CaptureDevicePosition : int32_t {
    kCaptureDevicePositionUnspecified = 0,
    kCaptureDevicePositionBack = 1,
    kCaptureDevicePositionFront = 2,
};

enum CaptureAuthorizationStatus : int32_t {
    kCaptureAuthorizationNotDetermined = 0,
    kCaptureAuthorizationRestricted = 1,
    kCaptureAuthorizationDenied = 2,
    kCaptureAuthorizationAuthorized = 3,
};

struct CaptureTime {
    int64_t value = 0;
    int32_t timescale = 0;
    bool operator==(const CaptureTime&) const = default;
};

struct FrameRateRange {
    double minFrameRate = 0.0;
    double maxFrameRate = 0.0;
    CaptureTime minFrameDuration;  // 1 / maxFrameRate
    CaptureTime maxFrameDuration;  // 1 / minFrameRate
};

struct CaptureDeviceFormat {
    std::vector<FrameRateRange> videoSupportedFrameRateRanges;
};

// A range with its durations filled from the rates (whole rates give exact durations).
FrameRateRange MakeFrameRateRange(double minFrameRate, double maxFrameRate);

class CaptureDevice {
  public:
    std::string localizedName;
    int32_t position = kCaptureDevicePositionBack;
    // Devices without the active-format or active-frame-duration methods (older systems).
    bool answersActiveFormat = true;
    bool answersActiveFrameDurations = true;
    std::optional<CaptureDeviceFormat> activeFormat;
    CaptureTime activeVideoMinFrameDuration;
    CaptureTime activeVideoMaxFrameDuration;
    // Session presets (e.g. "AVCaptureSessionPreset640x480") a session with this device can set.
    std::vector<std::string> supportedPresets;
    bool lockSucceeds = true;
    bool inputFails = false;  // deviceInputWithDevice:error: gives no input

    bool LockForConfiguration();
    void UnlockForConfiguration();
    bool IsLocked() const { return m_Locked; }

  private:
    bool m_Locked = false;
};

// The video devices in the system's order.
std::vector<CaptureDevice*> CaptureDevicesWithMediaTypeVideo();
// Tests: a new video device (owned by the list; it supports the four sized presets) and the list
// cleared.
CaptureDevice& AddCaptureDeviceForTests(const std::string& name, int32_t position);
void ResetCaptureDevicesForTests();

// authorizationStatusForMediaType: for video; whether the class answers it at all.
bool CaptureAuthorizationStatusAvailable();
CaptureAuthorizationStatus CaptureAuthorizationStatusForVideo();
void SetCaptureAuthorizationForTests(bool available, CaptureAuthorizationStatus status);

class CaptureDeviceInput {
  public:
    // Null when the device gives no input.
    static CaptureDeviceInput* Create(CaptureDevice* device);
    CaptureDevice* Device() const { return m_Device; }

  private:
    explicit CaptureDeviceInput(CaptureDevice* device) : m_Device(device) {}
    CaptureDevice* m_Device;
};

class CaptureVideoDataOutput {
  public:
    bool alwaysDiscardsLateVideoFrames = false;
    CaptureTime minFrameDuration;
    uint32_t pixelFormat = 0;  // 'BGRA' when set
    // captureOutput:didOutputSampleBuffer:fromConnection:, called on the main queue.
    std::function<void(SampleBuffer*)> sampleBufferDelegate;
};

constexpr uint32_t kPixelFormat32BGRA = 0x42475241u;  // 'BGRA'
extern const char* const kCaptureSessionPreset352x288;
extern const char* const kCaptureSessionPreset640x480;
extern const char* const kCaptureSessionPreset1280x720;
extern const char* const kCaptureSessionPreset1920x1080;
extern const char* const kCaptureSessionPresetHigh;

class CaptureSession {
  public:
    CaptureSession();
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    void AddInput(CaptureDeviceInput* input) { m_Input = input; }
    void AddOutput(CaptureVideoDataOutput* output) { m_Output = output; }
    void RemoveInput(CaptureDeviceInput* input);
    void RemoveOutput(CaptureVideoDataOutput* output);
    // "High" always; others when the input's device supports them.
    bool CanSetSessionPreset(const std::string& preset) const;
    void SetSessionPreset(const std::string& preset) { m_Preset = preset; }
    const std::string& SessionPreset() const { return m_Preset; }
    void StartRunning() { m_Running = true; }
    void StopRunning() { m_Running = false; }
    bool IsRunning() const { return m_Running; }
    CaptureDeviceInput* Input() const { return m_Input; }
    CaptureVideoDataOutput* Output() const { return m_Output; }
    uint64_t Serial() const { return m_Serial; }

  private:
    uint64_t m_Serial;
    CaptureDeviceInput* m_Input = nullptr;
    CaptureVideoDataOutput* m_Output = nullptr;
    std::string m_Preset;
    bool m_Running = false;
};

// Tests: a BGRA frame (rows of width * 4 bytes, top row first) from the device. Every running
// session over it queues the frame for its output's delegate on the main queue; the number of
// sessions that took it.
int PushCaptureFrameForTests(CaptureDevice* device, int32_t width, int32_t height, const uint8_t* bgra);

}  // namespace ios
