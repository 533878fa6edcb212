// Device cameras through the capture controller on the ES 3 device on Mesa: enumeration, the preset
// and frame-rate choices, permission, frames pushed on the main queue becoming textures, the copy to
// memory bottom row first, the rotation table, and the engine's camera texture fed through its services.

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/CVTextureCache.h"
#include "Classes/CameraCapture.h"
#include "Classes/DisplayManager.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/MorvaView.h"
#include "Classes/tests/videotexture/VideoDisplayFixture.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Textures/WebCamTexture.h"
#include "platform/ios/Application.h"
#include "platform/ios/CaptureDevice.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/Screen.h"
#include "platform/ios/VideoTextureCache.h"
#include "testsupport/GlesTestSupport.h"

namespace cameracapturetests {
namespace {

// Holds the messages logged since the last clear. It is reached through a function because the log
// callback installed in SetUp captures nothing and so can only use static storage. The list
// outlives each test, which is why SetUp and several loops clear it.
std::vector<std::string>& CameraLogLines() {
    static std::vector<std::string> lines;
    return lines;
}

// The value the replaced contentOrientation hook returns, read anew at each call. SetUp does not
// reset it, so a test that changes it must put 1 back, or later rotation checks would see the
// wrong orientation.
int s_CameraOrientation = 1;

// Gives each test an empty device list, an empty log and a controllable orientation on top of the
// display fixture. The devices, the log callback, the hooks and the camera services are
// process-wide, so whatever a test changes there has to be undone in TearDown.
class CameraCaptureTest : public videotexturetests::VideoDisplayFixture {
  protected:
    void SetUp() override {
        VideoDisplayFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the setup would carry on with no usable display.
        if (HasFatalFailure()) return;
        ios::ResetCaptureDevicesForTests();
        CameraLogLines().clear();
        SetLogReceivedCallback(
            [](const std::string& message, const std::string&, LogType) { CameraLogLines().push_back(message); },
            false);
        // The old hook is saved before it is replaced; the other way round TearDown would restore
        // the test's own lambda.
        m_PreviousOrientation = GetMorvaShellHooks().contentOrientation;
        GetMorvaShellHooks().contentOrientation = [](void*) { return s_CameraOrientation; };
    }
    // Undoes SetUp and then hands over to the base class last, so the display is still there while
    // the camera state is being cleared.
    void TearDown() override {
        GetMorvaShellHooks().contentOrientation = m_PreviousOrientation;
        SetLogReceivedCallback(nullptr, false);
        // A default-constructed value replaces whatever InstallMorvaCameraCapture put in, so the
        // services installed by one test do not reach the next.
        GetCameraCaptureServices() = CameraCaptureServices();
        ios::ResetCaptureDevicesForTests();
        VideoDisplayFixture::TearDown();
    }

    // Matches any part of a line, so callers pass just a distinctive piece of the message. It sees
    // everything logged since the last clear, so clear first when an earlier step may have logged
    // the same text.
    static bool Logged(const std::string& text) {
        for (const std::string& line : CameraLogLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Drains the main queue so pushed frames reach their delegates.
    static void RunMainQueue() {
        for (int i = 0; i < 4; ++i) ios::GetMainRunLoop().RunOnce();
    }

    // A width x height BGRA frame whose pixel (x, y) is distinct: B = x, G = y, R = 7, A = 255.
    static std::vector<uint8_t> CameraFrame(int width, int height) {
        // The size_t conversion comes before the multiplication, so the byte count is worked out
        // in size_t rather than int.
        std::vector<uint8_t> bgra(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows are tightly packed, top row first. In a 2 x 2 frame pixel (1, 1) starts at
                // byte (1 * 2 + 1) * 4 = 12 and holds 1, 1, 7, 255. Coordinates are cut to one
                // byte, so pixels stay distinct only up to 256 per side.
                uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
                p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7, p[3] = 255;
            }
        return bgra;
    }

    int (*m_PreviousOrientation)(void*) = nullptr;
};

// Enumeration callback. The context must be the address of exactly this vector type, as the cast
// is unchecked. The name is copied into a std::string, so the pointer need not outlive the call.
void CollectCameraName(void* context, const char* name, int frontFacing) {
    static_cast<std::vector<std::pair<std::string, int>>*>(context)->emplace_back(name, frontFacing);
}

TEST_F(CameraCaptureTest, DevicesAreListedInOrderAndAnIndexOutOfRangeGivesNoController) {
    ios::AddCaptureDeviceForTests("Back Camera", ios::kCaptureDevicePositionBack);
    ios::AddCaptureDeviceForTests("Front Camera", ios::kCaptureDevicePositionFront);
    // A camera with no stated position is reported with 0, the same as a back camera; only the
    // front position gives 1.
    ios::AddCaptureDeviceForTests("Dock Camera", ios::kCaptureDevicePositionUnspecified);
    std::vector<std::pair<std::string, int>> seen;
    MorvaEnumVideoCaptureDevices(&seen, &CollectCameraName);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Back Camera", 0}, {"Front Camera", 1}, {"Dock Camera", 0}};
    EXPECT_EQ(seen, expected);

    int record = 0;
    // With three devices, 3 is the first index past the end and -1 lies below the range, so both
    // edges are covered; index 2 below is the last valid one.
    EXPECT_EQ(MorvaInitCameraCapture(3, 640, 480, 30, &record), nullptr);
    EXPECT_EQ(MorvaInitCameraCapture(-1, 640, 480, 30, &record), nullptr);
    void* capture = MorvaInitCameraCapture(2, 640, 480, 30, &record);
    ASSERT_NE(capture, nullptr);
    // The opaque handle is the controller itself, and the caller's pointer comes back unchanged in
    // _userData.
    EXPECT_EQ(static_cast<CameraCaptureController*>(capture)->_userData, &record);
    MorvaStopCameraCapture(capture);
}

TEST_F(CameraCaptureTest, PresetIsTheNearestSettableWidthWithTiesKeepingTheSmaller) {
    // One row of the table: the presets the device takes, the requested width, the preset
    // expected, and whether the failure message must be logged.
    struct PresetCase {
        std::vector<std::string> supported;
        int width;
        const char* expected;
        bool asserts;
    };
    const std::vector<std::string> all = {ios::kCaptureSessionPreset352x288, ios::kCaptureSessionPreset640x480,
                                          ios::kCaptureSessionPreset1280x720, ios::kCaptureSessionPreset1920x1080};
    // Distances decide. For 1000, 1280 is 280 away and 640 is 360 away, so 1280 wins. For 960 both
    // are 320 away and the smaller is kept. 0 and 5000 fall outside the list and take its ends.
    // For 1200 without 1280, 640 is 560 away and 1920 is 720 away. An empty list falls back to the
    // high preset and logs.
    const PresetCase cases[] = {
        {all, 1000, ios::kCaptureSessionPreset1280x720, false},
        {all, 960, ios::kCaptureSessionPreset640x480, false},
        {all, 0, ios::kCaptureSessionPreset352x288, false},
        {all, 5000, ios::kCaptureSessionPreset1920x1080, false},
        // 1280 cannot be set: 640 is the nearest the session takes.
        {{ios::kCaptureSessionPreset640x480, ios::kCaptureSessionPreset1920x1080},
         1200,
         ios::kCaptureSessionPreset640x480,
         false},
        {{}, 640, ios::kCaptureSessionPresetHigh, true},
    };
    for (const PresetCase& c : cases) {
        // Without this the devices of earlier cases would stay listed and index 0 would still mean
        // the first one.
        ios::ResetCaptureDevicesForTests();
        CameraLogLines().clear();
        ios::CaptureDevice& device = ios::AddCaptureDeviceForTests("Cam", ios::kCaptureDevicePositionBack);
        device.supportedPresets = c.supported;
        // The height stays at 100 in every case while the expected preset changes, so the width
        // alone drives the choice.
        void* capture = MorvaInitCameraCapture(0, c.width, 100, 30, nullptr);
        ASSERT_NE(capture, nullptr);
        auto* controller = static_cast<CameraCaptureController*>(capture);
        EXPECT_EQ(controller->captureSession()->SessionPreset(), c.expected) << c.width;
        EXPECT_EQ(Logged("Cannot pick capture preset"), c.asserts) << c.width;
        MorvaStopCameraCapture(capture);
    }
}

TEST_F(CameraCaptureTest, FrameRateRangeIsTheNearestAndSetsTheDeviceDurations) {
    ios::CaptureDevice& device = ios::AddCaptureDeviceForTests("Cam", ios::kCaptureDevicePositionBack);
    device.supportedPresets = {ios::kCaptureSessionPreset640x480};
    // The two ranges overlap from 3 to 30, so a rate inside both, such as 20 below, has to be
    // settled by the choice rule and not by coverage alone.
    device.activeFormat = ios::CaptureDeviceFormat{{ios::MakeFrameRateRange(2, 30), ios::MakeFrameRateRange(3, 60)}};
    void* capture = MorvaInitCameraCapture(0, 640, 480, 60, nullptr);
    ASSERT_NE(capture, nullptr);
    // Durations are the inverse of rates, so the ends swap: the range 3 to 60 gives a shortest
    // frame of 1/60 and a longest of 1/3. The extra parentheses keep the comma in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(device.activeVideoMinFrameDuration, (ios::CaptureTime{1, 60}));
    EXPECT_EQ(device.activeVideoMaxFrameDuration, (ios::CaptureTime{1, 3}));
    // Setting the durations must leave the device unlocked again.
    EXPECT_FALSE(device.IsLocked());
    auto* controller = static_cast<CameraCaptureController*>(capture);
    EXPECT_TRUE(controller->captureOutput()->alwaysDiscardsLateVideoFrames);
    EXPECT_EQ(controller->captureOutput()->pixelFormat, ios::kPixelFormat32BGRA);
    // The result points into the device's own list of ranges, so it is good only until
    // activeFormat is replaced. Here 20 lies in both ranges and the first, 2 to 30, is expected.
    EXPECT_EQ(controller->pickFrameRateRange(20), &device.activeFormat->videoSupportedFrameRateRanges[0]);

    // A single range that cannot reach the rate is still the choice.
    device.activeFormat = ios::CaptureDeviceFormat{{ios::MakeFrameRateRange(2, 30)}};
    EXPECT_EQ(controller->pickFrameRateRange(60), &device.activeFormat->videoSupportedFrameRateRanges[0]);
    MorvaStopCameraCapture(capture);

    // Without an active format, or with one that lists no ranges (asserted), the output's minimum
    // frame duration carries the rate and the device's durations are left alone.
    for (bool emptyFormat : {false, true}) {
        CameraLogLines().clear();
        if (emptyFormat)
            device.activeFormat = ios::CaptureDeviceFormat{};
        else
            device.activeFormat.reset();
        // The earlier capture left 1/60 and 1/3 here. Zeroing them lets the check below show that
        // this capture wrote nothing.
        device.activeVideoMinFrameDuration = device.activeVideoMaxFrameDuration = ios::CaptureTime{};
        capture = MorvaInitCameraCapture(0, 640, 480, 24, nullptr);
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(static_cast<CameraCaptureController*>(capture)->captureOutput()->minFrameDuration,
                  (ios::CaptureTime{1, 24}));
        EXPECT_EQ(device.activeVideoMinFrameDuration, ios::CaptureTime{});
        // A missing format is an accepted case and stays silent; only a format with an empty list
        // logs the message.
        EXPECT_EQ(Logged("Cannot pick frame rate range"), emptyFormat);
        MorvaStopCameraCapture(capture);
    }
}

TEST_F(CameraCaptureTest, PermissionDecidesWhetherACaptureStarts) {
    // One row of the table: whether the authorization query is available, the status it would
    // give, and whether a capture is expected to start.
    struct PermissionCase {
        bool available;
        ios::CaptureAuthorizationStatus status;
        bool starts;
    };
    // Denied and restricted refuse, while not determined still starts. In the last row the query
    // is unavailable, so the denied status does not count and the capture starts.
    const PermissionCase cases[] = {
        {true, ios::kCaptureAuthorizationDenied, false},       {true, ios::kCaptureAuthorizationRestricted, false},
        {true, ios::kCaptureAuthorizationNotDetermined, true}, {true, ios::kCaptureAuthorizationAuthorized, true},
        {false, ios::kCaptureAuthorizationDenied, true},
    };
    for (const PermissionCase& c : cases) {
        ios::ResetCaptureDevicesForTests();
        ios::AddCaptureDeviceForTests("Cam", ios::kCaptureDevicePositionBack);
        ios::SetCaptureAuthorizationForTests(c.available, c.status);
        void* capture = MorvaInitCameraCapture(0, 640, 480, 30, nullptr);
        EXPECT_EQ(capture != nullptr, c.starts) << int(c.status) << c.available;
        // Refused cases reach this call with null, so stopping has to accept a null handle.
        MorvaStopCameraCapture(capture);
    }
    ios::ResetCaptureDevicesForTests();
    // A device whose input fails must also end in null.
    ios::AddCaptureDeviceForTests("Cam", ios::kCaptureDevicePositionBack).inputFails = true;
    EXPECT_EQ(MorvaInitCameraCapture(0, 640, 480, 30, nullptr), nullptr);
}

TEST_F(CameraCaptureTest, FramesArriveOnlyWhileRunningAndReadToMemoryBottomRowFirst) {
    ios::CaptureDevice& device = ios::AddCaptureDeviceForTests("Cam", ios::kCaptureDevicePositionBack);
    void* capture = MorvaInitCameraCapture(0, 640, 480, 30, nullptr);
    ASSERT_NE(capture, nullptr);
    // Starting from -1 shows that the call really writes 0 before the first frame, instead of
    // leaving the arguments untouched.
    int width = -1, height = -1;
    MorvaCameraCaptureFrameSize(capture, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    const std::vector<uint8_t> frame = CameraFrame(3, 2);
    // The push returns 0 when no running capture takes the frame and 1 when it is queued, so it
    // tells acceptance apart from delivery.
    EXPECT_EQ(ios::PushCaptureFrameForTests(&device, 3, 2, frame.data()), 0);  // not started
    MorvaStartCameraCapture(capture);
    EXPECT_EQ(ios::PushCaptureFrameForTests(&device, 3, 2, frame.data()), 1);
    MorvaCameraCaptureFrameSize(capture, &width, &height);
    EXPECT_EQ(width, 0);  // delivered on the main queue, not at once
    RunMainQueue();
    MorvaCameraCaptureFrameSize(capture, &width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // The texture is not reported as mirrored, yet the copy to memory below still comes out with
    // its rows reversed.
    EXPECT_FALSE(MorvaCameraCaptureVerticallyMirrored(capture));

    std::vector<uint8_t> memory(3 * 2 * 4, 0xEE);
    MorvaCameraCaptureReadToMemory(capture, memory.data(), 3, 2);
    // A row is 3 * 4 = 12 bytes, so bytes 12 to 23 are the bottom row. They are expected first,
    // followed by the top row, bytes 0 to 11.
    std::vector<uint8_t> expected(frame.begin() + 12, frame.end());
    expected.insert(expected.end(), frame.begin(), frame.begin() + 12);
    EXPECT_EQ(memory, expected);

    // A destination of another size is left alone.
    for (const auto& [w, h] : {std::pair{2, 3}, std::pair{3, 1}, std::pair{0, 0}, std::pair{6, 1}}) {
        CameraLogLines().clear();
        // 64 bytes is more than any of these sizes needs, and the 0xEE filling makes a single
        // written byte visible.
        std::vector<uint8_t> other(64, 0xEE);
        MorvaCameraCaptureReadToMemory(capture, other.data(), w, h);
        EXPECT_EQ(other, std::vector<uint8_t>(64, 0xEE)) << w << "x" << h;
        EXPECT_TRUE(Logged("w == controller->_width && h == controller->_height"));
    }

    // Paused: frames are dropped, even ones already queued.
    EXPECT_EQ(ios::PushCaptureFrameForTests(&device, 3, 2, frame.data()), 1);
    MorvaPauseCameraCapture(capture);
    // A different size from the delivered frame, so that the width read back tells whether one of
    // these got through: it would be 4 instead of 3.
    const std::vector<uint8_t> bigger = CameraFrame(4, 4);
    EXPECT_EQ(ios::PushCaptureFrameForTests(&device, 4, 4, bigger.data()), 0);
    RunMainQueue();
    MorvaCameraCaptureFrameSize(capture, &width, &height);
    EXPECT_EQ(width, 3);
    // Stopped with a frame queued: the frame is dropped, nothing reaches the freed controller.
    MorvaStartCameraCapture(capture);
    EXPECT_EQ(ios::PushCaptureFrameForTests(&device, 4, 4, bigger.data()), 1);
    // Stopping comes before the queue runs, so the queued delivery is still pending when the
    // controller goes away.
    MorvaStopCameraCapture(capture);
    RunMainQueue();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(CameraCaptureTest, RotationFollowsTheContentOrientationPerCamera) {
    ios::AddCaptureDeviceForTests("Back", ios::kCaptureDevicePositionBack);
    ios::AddCaptureDeviceForTests("Front", ios::kCaptureDevicePositionFront);
    // Both controllers are alive together and read the same orientation, so any difference between
    // their angles comes from the camera's position.
    void* back = MorvaInitCameraCapture(0, 640, 480, 30, nullptr);
    void* front = MorvaInitCameraCapture(1, 640, 480, 30, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    // One row of the table: the orientation the hook returns and the angle expected from each
    // camera.
    struct RotationCase {
        int orientation, back, front;
    };
    // Orientations 1 and 2 give both cameras the same angle. For 3 and 4 the two differ by half a
    // turn: 0 against 180, then 180 against 0.
    for (const RotationCase& c :
         {RotationCase{1, 90, 90}, RotationCase{2, 270, 270}, RotationCase{3, 0, 180}, RotationCase{4, 180, 0}}) {
        s_CameraOrientation = c.orientation;
        EXPECT_EQ(MorvaCameraCaptureVideoRotationDeg(back), c.back) << c.orientation;
        EXPECT_EQ(MorvaCameraCaptureVideoRotationDeg(front), c.front) << c.orientation;
    }
    CameraLogLines().clear();
    // 0 is outside the handled values 1 to 4. Just the logged message is checked, not the angle
    // returned.
    s_CameraOrientation = 0;
    MorvaCameraCaptureVideoRotationDeg(back);
    EXPECT_TRUE(Logged("bad orientation returned from MorvaCurrentOrientation()"));
    s_CameraOrientation = 1;
    MorvaStopCameraCapture(back);
    MorvaStopCameraCapture(front);
}

TEST_F(CameraCaptureTest, CameraTextureGetsFramesThroughTheInstalledServices) {
    // Has to come before the device list and the texture are used, since the engine side reaches
    // the cameras through the services installed here.
    InstallMorvaCameraCapture();
    ios::CaptureDevice& device = ios::AddCaptureDeviceForTests("Rear", ios::kCaptureDevicePositionBack);
    // Two devices share a name on purpose: the second is listed as "Rear 1", so names stay
    // distinct, and its flag is 1 because it faces front.
    ios::AddCaptureDeviceForTests("Rear", ios::kCaptureDevicePositionFront);
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1].m_Name, "Rear 1");
    EXPECT_EQ(devices[1].m_Flags, 1);

    WebCamTexture* texture = CreateObject<WebCamTexture>(MemoryLabel::Texture);
    // No device is chosen, and the frame pushed to the first camera below is accepted, so that
    // camera is the one used by default.
    texture->Play();
    ASSERT_TRUE(texture->IsCaptureStarted());
    const CameraCaptureRecord* record = texture->GetCaptureRecord();
    ASSERT_NE(record, nullptr);
    // The capture has started but no frame has been delivered, so there is no texture name yet.
    EXPECT_EQ(record->nativeTexture, 0);

    const std::vector<uint8_t> frame = CameraFrame(2, 2);
    EXPECT_EQ(ios::PushCaptureFrameForTests(&device, 2, 2, frame.data()), 1);
    RunMainQueue();
    // The record is filled when the main queue runs. The same pointer is read again here without
    // fetching it anew, and UpdateFrame comes afterwards so that it has a frame to take in.
    EXPECT_TRUE(record->newFrame);
    EXPECT_NE(record->nativeTexture, 0);
    texture->UpdateFrame();
    EXPECT_EQ(texture->GetVideoWidth(), 2);
    // The 2 x 2 image is 16 bytes and is compared byte by byte, still in B, G, R, A order. Pixel
    // (0, 1) comes first as 0, 1, 7, 255.
    uint32_t* pixels = texture->GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    // Bottom row (y = 1) first.
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(pixels), reinterpret_cast<uint8_t*>(pixels) + 16),
              std::vector<uint8_t>({0, 1, 7, 255, 1, 1, 7, 255, 0, 0, 7, 255, 1, 0, 7, 255}));
    EXPECT_EQ(texture->GetVideoRotationAngle(), 90);
    // The texture is destroyed while the services and the device still exist; TearDown clears
    // both.
    DestroySingleObject(texture);
}

}  // namespace
}  // namespace cameracapturetests
