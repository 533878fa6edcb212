/*
 * Connects the engine's camera texture to capture sessions. InstallMorvaCameraCapture fills a
 * service table with C functions that take a controller as a void pointer. MorvaInitCameraCapture
 * builds the session and the sampling without starting them; once started, the session hands
 * frames to the controller, which samples each into a texture, records its size and passes the
 * texture on to WebCamTexture. Reading pixels and mirroring use the state left by the last frame,
 * while rotation depends on the open device and the current orientation. MorvaStopCameraCapture
 * takes everything down and deletes the controller, which ends the handle.
 */
#include "Classes/CameraCapture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Classes/MorvaAppController.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Textures/WebCamTexture.h"
#include "platform/ios/CaptureDevice.h"
#include "platform/ios/VideoTextureCache.h"

namespace {

// preset points to the platform's constant rather than holding its value, so the string is fetched
// only when the table is searched.
struct CameraPresetEntry {
    int width;
    const char* const* preset;
};

// Widths ascend, and the search changes its choice only for a strictly smaller distance, so a tie
// goes to the smaller preset: 960 is 320 away from both 640 and 1280 and gets 640 if the session
// accepts it.
const CameraPresetEntry kCameraPresetTable[] = {
    {352, &ios::kCaptureSessionPreset352x288},
    {640, &ios::kCaptureSessionPreset640x480},
    {1280, &ios::kCaptureSessionPreset1280x720},
    {1920, &ios::kCaptureSessionPreset1920x1080},
};

// The cast is unchecked, so the handle must come from MorvaInitCameraCapture. Null stays null.
CameraCaptureController* CameraControllerOf(void* capture) { return static_cast<CameraCaptureController*>(capture); }

}  // namespace

CameraCaptureController::~CameraCaptureController() { stop(); }

// Builds everything but starts nothing. After a false return the fields are null and the sampling
// is uninitialized, so the destructor's call to stop has nothing to undo.
bool CameraCaptureController::initCapture(ios::CaptureDevice* device, int width, int height, float fps) {
    if (ios::CaptureAuthorizationStatusAvailable()) {
        // Any status other than restricted or denied goes on to build the session.
        const ios::CaptureAuthorizationStatus status = ios::CaptureAuthorizationStatusForVideo();
        if (status == ios::kCaptureAuthorizationRestricted || status == ios::kCaptureAuthorizationDenied) return false;
    }

    // Stored before the frame rate is picked, because pickFrameRateRange reads the device from
    // this field and returns null without it.
    _captureDevice = device;
    _captureInput = ios::CaptureDeviceInput::Create(device);
    _captureOutput = new ios::CaptureVideoDataOutput();
    if (_captureOutput == nullptr || _captureInput == nullptr) {
        delete _captureOutput;
        _captureOutput = nullptr;
        _captureInput = nullptr;
        _captureDevice = nullptr;
        return false;
    }

    _captureOutput->alwaysDiscardsLateVideoFrames = true;
    // The frame durations of a device may be changed only while its configuration is locked. If
    // the lock is refused, the session is still built, with no frame rate set.
    if (device->LockForConfiguration()) {
        if (const ios::FrameRateRange* range = pickFrameRateRange(fps)) {
            if (device->answersActiveFrameDurations) {
                device->activeVideoMinFrameDuration = range->minFrameDuration;
                device->activeVideoMaxFrameDuration = range->maxFrameDuration;
            }
        } else {
            // The shortest time between frames, which caps the rate: 30 fps gives {1, 30}, one
            // thirtieth of a second. The cast drops a fraction, so 29.9 becomes 29.
            _captureOutput->minFrameDuration = ios::CaptureTime{1, int32_t(fps)};
        }
        device->UnlockForConfiguration();
    }

    // Frames arrive on the main queue, so texture updates fall between engine frames.
    _captureOutput->sampleBufferDelegate = [this](ios::SampleBuffer* sample) {
        // The lambda holds a bare this pointer, so the output must not outlive the controller.
        // stop deletes the output, and the destructor calls stop.
        captureOutputDidOutputSampleBuffer(sample);
    };
    // MorvaCameraCaptureReadToMemory counts four bytes a pixel and the texture path expects BGRA,
    // so both depend on this format.
    _captureOutput->pixelFormat = ios::kPixelFormat32BGRA;

    _captureSession = new ios::CaptureSession();
    _captureSession->AddInput(_captureInput);
    _captureSession->AddOutput(_captureOutput);
    // Needs the session to exist already, because pickPresetFromWidth asks it about the presets
    // and falls back to High without it.
    _captureSession->SetSessionPreset(pickPresetFromWidth(width, height));

    CMVideoSampling_Initialize(&_cmVideoSampling);
    // Tells stop whether there is a sampling to uninitialize, since a controller whose initCapture
    // failed never set one up.
    _samplingInitialized = true;
    _width = _height = 0;
    return true;
}

// A sample without an image gives texture 0 and size 0 x 0, and both are passed on like those of
// any other frame. The stored size is what MorvaCameraCaptureReadToMemory later compares against.
void CameraCaptureController::captureOutputDidOutputSampleBuffer(ios::SampleBuffer* sampleBuffer) {
    int32_t width = 0, height = 0;
    const uintptr_t texture = CMVideoSampling_SampleBuffer(&_cmVideoSampling, sampleBuffer, &width, &height);
    _width = uint64_t(width);
    _height = uint64_t(height);
    // _userData is an untyped pointer, so whoever opened the camera must have passed a
    // CameraCaptureRecord.
    WebCamTexture::SetCameraFrameTexture(intptr_t(texture), static_cast<CameraCaptureRecord*>(_userData));
}

void CameraCaptureController::start() {
    if (_captureSession != nullptr) _captureSession->StartRunning();
}

// Keeps the session, the sampling and the last frame, so start can resume and the frame can still
// be read.
void CameraCaptureController::pause() {
    if (_captureSession != nullptr) _captureSession->StopRunning();
}

// Runs twice when called through MorvaStopCameraCapture, once directly and once from the
// destructor. The second run does nothing, because the pointers are null and the flag is cleared.
// The session is stopped before its input and output are removed, and the sampling goes last,
// after the output that feeds it.
void CameraCaptureController::stop() {
    if (_captureSession != nullptr) {
        _captureSession->StopRunning();
        _captureSession->RemoveInput(_captureInput);
        _captureSession->RemoveOutput(_captureOutput);
    }
    delete _captureSession;
    delete _captureOutput;
    _captureDevice = nullptr;
    _captureInput = nullptr;
    _captureOutput = nullptr;
    _captureSession = nullptr;
    if (_samplingInitialized) CMVideoSampling_Uninitialize(&_cmVideoSampling);
    _samplingInitialized = false;
}

std::string CameraCaptureController::pickPresetFromWidth(int width, int /*height*/) {
    // Starts far outside the table so that the first usable entry wins. For a width of 800 the
    // distance starts at 10800, falls to 448 with 352 and to 160 with 640, and 1280 at 480 no
    // longer improves it.
    int chosenWidth = -10000;
    const char* chosen = nullptr;
    for (const CameraPresetEntry& entry : kCameraPresetTable) {
        if (std::abs(entry.width - width) < std::abs(chosenWidth - width) && _captureSession != nullptr &&
            _captureSession->CanSetSessionPreset(*entry.preset)) {
            chosenWidth = entry.width;
            chosen = *entry.preset;
        }
    }
    // Reached when there is no session or when it refuses every entry in the table.
    if (chosen == nullptr) {
        AssertString("Cannot pick capture preset");
        return ios::kCaptureSessionPresetHigh;
    }
    return chosen;
}

// The result points into the active format's own list, so it has to be used before that format or
// its ranges change.
const ios::FrameRateRange* CameraCaptureController::pickFrameRateRange(float fps) {
    if (_captureDevice == nullptr || !_captureDevice->answersActiveFormat || !_captureDevice->activeFormat)
        return nullptr;
    const std::vector<ios::FrameRateRange>& ranges = _captureDevice->activeFormat->videoSupportedFrameRateRanges;
    const ios::FrameRateRange* best = nullptr;
    double bestDistance = 0.0;
    for (const ios::FrameRateRange& range : ranges) {
        // The distance is how far the rate must move to enter the range, and 0 when it is already
        // inside. For 45 fps, a range of 2 to 30 gives 15 and one of 48 to 60 gives 3, so the
        // second is nearer.
        const double clamped = std::fmin(std::fmax(double(fps), range.minFrameRate), range.maxFrameRate);
        const double distance = std::fabs(double(fps) - clamped);
        // The null test lets the first range in: bestDistance still holds its starting 0.0, and no
        // distance is below that.
        if (best == nullptr || distance < bestDistance) {
            best = &range;
            bestDistance = distance;
        }
    }
    if (best == nullptr) {
        // A format without ranges has nothing to pick: the frame rate is then set on the output.
        AssertString("Cannot pick frame rate range");
        return nullptr;
    }
    return best;
}

// Devices are reported in the order of the list that MorvaInitCameraCapture indexes, so a device's
// place in the sequence, counted from 0, is the number to pass there.
extern "C" void MorvaEnumVideoCaptureDevices(void* context,
                                             void (*callback)(void* context, const char* name, int frontFacing)) {
    if (callback == nullptr) return;
    for (ios::CaptureDevice* device : ios::CaptureDevicesWithMediaTypeVideo())
        callback(context, device->localizedName.c_str(), device->position == ios::kCaptureDevicePositionFront);
}

extern "C" void* MorvaInitCameraCapture(int device, int width, int height, int fps, void* userData) {
    const std::vector<ios::CaptureDevice*> devices = ios::CaptureDevicesWithMediaTypeVideo();
    if (device < 0 || size_t(device) >= devices.size()) return nullptr;
    CameraCaptureController* controller = new CameraCaptureController();
    if (!controller->initCapture(devices[size_t(device)], width, height, float(fps))) {
        delete controller;
        return nullptr;
    }
    // Early enough although initCapture has already set the delegate: the session is not running
    // yet, and the caller can start it only with the handle returned below.
    controller->_userData = userData;
    return controller;
}

extern "C" void MorvaStartCameraCapture(void* capture) {
    if (capture != nullptr) CameraControllerOf(capture)->start();
}

extern "C" void MorvaPauseCameraCapture(void* capture) {
    if (capture != nullptr) CameraControllerOf(capture)->pause();
}

extern "C" void MorvaStopCameraCapture(void* capture) {
    if (capture == nullptr) return;
    CameraCaptureController* controller = CameraControllerOf(capture);
    controller->stop();
    delete controller;
}

extern "C" void MorvaCameraCaptureFrameSize(void* capture, int* width, int* height) {
    CameraCaptureController* controller = CameraControllerOf(capture);
    *width = controller != nullptr ? int(controller->_width) : 0;
    *height = controller != nullptr ? int(controller->_height) : 0;
}

// destination must hold width * height * 4 bytes, its rows packed without padding.
extern "C" void MorvaCameraCaptureReadToMemory(void* capture, void* destination, int width, int height) {
    CameraCaptureController* controller = CameraControllerOf(capture);
    if (controller == nullptr || destination == nullptr) return;
    ios::PixelBuffer* image = controller->_cmVideoSampling.cvImageBuffer;
    // A size that does not match the frame would write past the destination or read past the frame.
    if (image == nullptr || width <= 0 || height <= 0 || uint64_t(width) != controller->_width ||
        uint64_t(height) != controller->_height || image->Width() != width || image->Height() != height ||
        image->BytesPerRow() < size_t(width) * 4) {
        AssertString("w == controller->_width && h == controller->_height");
        return;
    }
    // Rows of the frame may be padded while those of the destination are not: at width 640
    // rowBytes is 2560, but bytesPerRow can be larger. Each stride therefore goes with its own
    // side of the copy.
    const size_t bytesPerRow = image->BytesPerRow();
    const size_t rowBytes = size_t(width) * 4;
    image->Lock();
    // The frame is copied in one piece, padding included, so the buffer is already unlocked when
    // the rows are reordered.
    std::vector<uint8_t> copy(image->BaseAddress(), image->BaseAddress() + bytesPerRow * size_t(height));
    image->Unlock();
    uint8_t* out = static_cast<uint8_t*>(destination);
    // Reverses the row order: at height 480, output row 0 takes source row 479 and output row 479
    // takes source row 0.
    for (int row = 0; row < height; ++row)
        std::memcpy(out + size_t(row) * rowBytes, copy.data() + size_t(height - 1 - row) * bytesPerRow, rowBytes);
}

// The facing matters only for orientations 3 and 4, where the front camera's angle is half a turn
// away from that of other cameras. A null handle counts as not front-facing.
extern "C" int MorvaCameraCaptureVideoRotationDeg(void* capture) {
    CameraCaptureController* controller = CameraControllerOf(capture);
    const bool front = controller != nullptr && controller->_captureDevice != nullptr &&
                       controller->_captureDevice->position == ios::kCaptureDevicePositionFront;
    switch (MorvaCurrentOrientation()) {
        case 1:
            return 90;
        case 2:
            return 270;
        case 3:
            return front ? 180 : 0;
        case 4:
            return front ? 0 : 180;
        default:
            AssertString("false && \"bad orientation returned from MorvaCurrentOrientation()\"");
            return 0;
    }
}

// False as long as there is no cache texture, which is the case before the first frame and
// whenever frames are uploaded without the cache.
extern "C" bool MorvaCameraCaptureVerticallyMirrored(void* capture) {
    CameraCaptureController* controller = CameraControllerOf(capture);
    return controller != nullptr && IsCVTextureFlipped(controller->_cmVideoSampling.cvTextureCacheTexture);
}

namespace {

// A lambda that captures nothing converts to the plain function pointer the C function takes, so
// the vector travels through context. Entries are appended to whatever out already holds.
void CameraServicesEnumerate(std::vector<VideoCaptureDeviceInfo>& out) {
    MorvaEnumVideoCaptureDevices(&out, [](void* context, const char* name, int frontFacing) {
        static_cast<std::vector<VideoCaptureDeviceInfo>*>(context)->push_back(
            VideoCaptureDeviceInfo{name, frontFacing != 0});
    });
}

// The record's type is lost here, as it travels through void*, and is restored in
// captureOutputDidOutputSampleBuffer.
void* CameraServicesInit(int device, int width, int height, int fps, CameraCaptureRecord* record) {
    return MorvaInitCameraCapture(device, width, height, fps, record);
}

void CameraServicesReadToMemory(void* capture, void* destination, int width, int height) {
    MorvaCameraCaptureReadToMemory(capture, destination, width, height);
}

}  // namespace

void InstallMorvaCameraCapture() {
    CameraCaptureServices& services = GetCameraCaptureServices();
    services.enumerateVideoCaptureDevices = &CameraServicesEnumerate;
    services.initCameraCapture = &CameraServicesInit;
    services.startCameraCapture = &MorvaStartCameraCapture;
    services.pauseCameraCapture = &MorvaPauseCameraCapture;
    services.stopCameraCapture = &MorvaStopCameraCapture;
    services.getCameraCaptureExtents = &MorvaCameraCaptureFrameSize;
    services.readToMemory = &CameraServicesReadToMemory;
    services.videoRotationDegrees = &MorvaCameraCaptureVideoRotationDeg;
    services.isCameraFrameFlipped = &MorvaCameraCaptureVerticallyMirrored;
    services.canUseTextureCache = &CanUseCVTextureCache;
    // Comes last, when the entries above have all been set.
    FillPendingHook(PendingHook::ShellCameraCapture);
}
