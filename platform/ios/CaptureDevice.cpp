/*
 * Simulates cameras in one process-wide state that owns the devices and inputs and lists the live
 * sessions. A client creates an input over a device, attaches it and an output to a session and
 * starts the session. A pushed frame is then copied for a matching session and queued to the main
 * run loop, where the session is looked up again before its delegate runs. The state has no lock,
 * so callers must not use it from several threads at once.
 */
#include "platform/ios/CaptureDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/ios/Application.h"
#include "platform/ios/VideoTextureCache.h"

namespace ios {

const char* const kCaptureSessionPreset352x288 = "AVCaptureSessionPreset352x288";
const char* const kCaptureSessionPreset640x480 = "AVCaptureSessionPreset640x480";
const char* const kCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";
const char* const kCaptureSessionPreset1920x1080 = "AVCaptureSessionPreset1920x1080";
const char* const kCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";

namespace {

// Devices and inputs are owned here through unique_ptr, so their addresses stay put when the
// vectors grow. Sessions are owned elsewhere; the plain pointers are entered and removed by the
// session's constructor and destructor.
struct CaptureStandInState {
    std::vector<std::unique_ptr<CaptureDevice>> devices;
    std::vector<std::unique_ptr<CaptureDeviceInput>> inputs;
    std::vector<CaptureSession*> sessions;
    uint64_t sessionSerial = 0;
    bool authorizationAvailable = true;
    CaptureAuthorizationStatus authorization = kCaptureAuthorizationAuthorized;
};

CaptureStandInState& CaptureStandIn() {
    static CaptureStandInState state;
    return state;
}

CaptureTime CaptureDurationOfRate(double rate) {
    // A rate of zero or less has no duration and gives 0/0, which also avoids a timescale of zero
    // under a nonzero value.
    if (rate <= 0.0) return CaptureTime{};
    // Whole rates are exact as 1 / rate; others keep microsecond precision.
    if (rate == std::floor(rate)) return CaptureTime{1, int32_t(rate)};
    // For example 29.97 gives 1000000 / 29970000. The timescale is 32 bits wide, so a fractional
    // rate has to stay below about 2147.
    return CaptureTime{1000000, int32_t(std::lround(rate * 1000000.0))};
}

}  // namespace

FrameRateRange MakeFrameRateRange(double minFrameRate, double maxFrameRate) {
    FrameRateRange range;
    range.minFrameRate = minFrameRate;
    range.maxFrameRate = maxFrameRate;
    // The bounds cross over: the highest rate gives the shortest duration. Rates of 15 to 30 give
    // a minimum of 1/30 and a maximum of 1/15.
    range.minFrameDuration = CaptureDurationOfRate(maxFrameRate);
    range.maxFrameDuration = CaptureDurationOfRate(minFrameRate);
    return range;
}

bool CaptureDevice::LockForConfiguration() {
    // The lock does not nest: a second call before UnlockForConfiguration fails even for the same
    // caller.
    if (!lockSucceeds || m_Locked) return false;
    m_Locked = true;
    return true;
}

void CaptureDevice::UnlockForConfiguration() { m_Locked = false; }

std::vector<CaptureDevice*> CaptureDevicesWithMediaTypeVideo() {
    std::vector<CaptureDevice*> devices;
    for (const std::unique_ptr<CaptureDevice>& device : CaptureStandIn().devices) devices.push_back(device.get());
    return devices;
}

CaptureDevice& AddCaptureDeviceForTests(const std::string& name, int32_t position) {
    CaptureStandIn().devices.push_back(std::make_unique<CaptureDevice>());
    CaptureDevice& device = *CaptureStandIn().devices.back();
    device.localizedName = name;
    device.position = position;
    device.supportedPresets = {kCaptureSessionPreset352x288, kCaptureSessionPreset640x480,
                               kCaptureSessionPreset1280x720, kCaptureSessionPreset1920x1080};
    return device;
}

// Inputs hold plain pointers to devices, so they go first. Sessions stay listed and keep their
// input pointer, so they must drop their input before this call; device pointers obtained earlier
// end here too.
void ResetCaptureDevicesForTests() {
    CaptureStandInState& state = CaptureStandIn();
    state.inputs.clear();
    state.devices.clear();
    state.authorizationAvailable = true;
    state.authorization = kCaptureAuthorizationAuthorized;
}

bool CaptureAuthorizationStatusAvailable() { return CaptureStandIn().authorizationAvailable; }
CaptureAuthorizationStatus CaptureAuthorizationStatusForVideo() { return CaptureStandIn().authorization; }
void SetCaptureAuthorizationForTests(bool available, CaptureAuthorizationStatus status) {
    CaptureStandIn().authorizationAvailable = available;
    CaptureStandIn().authorization = status;
}

CaptureDeviceInput* CaptureDeviceInput::Create(CaptureDevice* device) {
    if (device == nullptr || device->inputFails) return nullptr;
    // Inputs live as long as the device list, as the platform keeps them alive for their sessions.
    CaptureStandIn().inputs.push_back(std::unique_ptr<CaptureDeviceInput>(new CaptureDeviceInput(device)));
    return CaptureStandIn().inputs.back().get();
}

// Serials start at 1 and are not reused, which tells a new session apart from a destroyed one that
// had the same address.
CaptureSession::CaptureSession() : m_Serial(++CaptureStandIn().sessionSerial) {
    CaptureStandIn().sessions.push_back(this);
}

CaptureSession::~CaptureSession() {
    std::vector<CaptureSession*>& sessions = CaptureStandIn().sessions;
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

// Removing an input that is not the attached one changes nothing, so a late removal cannot detach
// its replacement.
void CaptureSession::RemoveInput(CaptureDeviceInput* input) {
    if (m_Input == input) m_Input = nullptr;
}

void CaptureSession::RemoveOutput(CaptureVideoDataOutput* output) {
    if (m_Output == output) m_Output = nullptr;
}

// Without an input only the "High" preset passes, so the input has to be added before a sized
// preset is asked for.
bool CaptureSession::CanSetSessionPreset(const std::string& preset) const {
    if (preset == kCaptureSessionPresetHigh) return true;
    if (m_Input == nullptr) return false;
    const std::vector<std::string>& supported = m_Input->Device()->supportedPresets;
    return std::find(supported.begin(), supported.end(), preset) != supported.end();
}

int PushCaptureFrameForTests(CaptureDevice* device, int32_t width, int32_t height, const uint8_t* bgra) {
    int taken = 0;
    for (CaptureSession* session : CaptureStandIn().sessions) {
        if (!session->IsRunning() || session->Input() == nullptr || session->Input()->Device() != device) continue;
        CaptureVideoDataOutput* output = session->Output();
        if (output == nullptr || !output->sampleBufferDelegate) continue;
        // Each session gets its own image, filled before this function returns, so the caller may
        // reuse its pixels at once.
        PixelBuffer* image = PixelBuffer::Create(width, height);
        if (image == nullptr) continue;
        image->Lock();
        // One block copy, so the image's rows must be width * 4 bytes without padding; a 2 x 2
        // frame copies 16 bytes.
        std::memcpy(image->BaseAddress(), bgra, size_t(width) * size_t(height) * 4);
        image->Unlock();
        SampleBuffer* sample = SampleBuffer::Create(image);
        image->Release();
        // A session stopped or gone before the main queue runs drops the frame.
        const uint64_t serial = session->Serial();
        GetMainRunLoop().DispatchMainAsync([session, serial, sample] {
            // The captured pointer may dangle by now, so it is only compared with the listed
            // sessions and not followed. The serial then rejects a new session at the same
            // address.
            for (CaptureSession* live : CaptureStandIn().sessions) {
                if (live != session || live->Serial() != serial || !live->IsRunning()) continue;
                // The output is read again at delivery: it may have been removed or replaced since
                // the push, and the frame goes to the one attached now.
                CaptureVideoDataOutput* target = live->Output();
                if (target != nullptr && target->sampleBufferDelegate) target->sampleBufferDelegate(sample);
                break;
            }
            // Runs for dropped frames as well, since the queued task holds the sample's reference.
            sample->Release();
        });
        // Counts frames queued, not delivered; a session stopped before the main queue runs is
        // still counted.
        ++taken;
    }
    return taken;
}

}  // namespace ios
