// Camera textures against a scripted capture controller: device names, capture life cycle, frames
// bound to the texture and copied to memory once per frame, and the readable-state rules.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Textures/WebCamTexture.h"

namespace {

// The scripted controller: its cameras, its frame size and what it was asked.
struct ScriptedCapture {
    std::vector<VideoCaptureDeviceInfo> cameras;
    int frameWidth = 4, frameHeight = 2;
    uint32_t framePixel = 0x11223344u;
    bool refuse = false;
    int inits = 0, starts = 0, pauses = 0, stops = 0, reads = 0, lastDevice = -1, lastFPS = -1;
    CameraCaptureRecord* record = nullptr;
};
// The service lambdas capture nothing and reach the running test's script through this pointer.
// SetUp sets it and TearDown clears it, so it is null between tests.
ScriptedCapture* s_Capture = nullptr;

void InstallScriptedCapture() {
    CameraCaptureServices& services = GetCameraCaptureServices();
    services.enumerateVideoCaptureDevices = [](std::vector<VideoCaptureDeviceInfo>& out) { out = s_Capture->cameras; };
    // Counts the attempt before looking at refuse, so inits also covers refused captures. The
    // requested size is ignored, because the frame size comes from getCameraCaptureExtents. The
    // record is kept so that a test can deliver frames through it later.
    services.initCameraCapture = [](int device, int, int, int fps, CameraCaptureRecord* record) -> void* {
        ++s_Capture->inits;
        s_Capture->lastDevice = device;
        s_Capture->lastFPS = fps;
        s_Capture->record = record;
        return s_Capture->refuse ? nullptr : s_Capture;
    };
    services.startCameraCapture = [](void*) { ++s_Capture->starts; };
    services.pauseCameraCapture = [](void*) { ++s_Capture->pauses; };
    services.stopCameraCapture = [](void*) { ++s_Capture->stops; };
    services.getCameraCaptureExtents = [](void*, int* w, int* h) {
        *w = s_Capture->frameWidth;
        *h = s_Capture->frameHeight;
    };
    // Writes a different value to each pixel, so a short copy shows. In a 4 by 2 frame the last
    // pixel, index 7, is framePixel + 7.
    services.readToMemory = [](void*, void* destination, int w, int h) {
        ++s_Capture->reads;
        uint32_t* pixels = static_cast<uint32_t*>(destination);
        for (int i = 0; i < w * h; ++i) pixels[i] = s_Capture->framePixel + uint32_t(i);
    };
    services.videoRotationDegrees = [](void*) { return 90; };
    services.isCameraFrameFlipped = [](void*) { return true; };
    services.canUseTextureCache = [] { return false; };
}

// Keeps each native texture registration as a pair of texture id and native handle, so a test can
// check which texture a delivered frame was bound to.
class NativeTextureDevice : public NullGfxDevice {
  public:
    void RegisterNativeTexture(int textureID, intptr_t nativeTexture) override {
        registered.push_back({textureID, nativeTexture});
    }
    std::vector<std::pair<int, intptr_t>> registered;
};

// Runs each test on its own script and recording device. Both are members of the fixture, so the
// globals pointing at them must be put back in TearDown, before the fixture goes away.
class WebCamTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        m_Previous = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        s_Capture = &capture;
        InstallScriptedCapture();
    }
    void TearDown() override {
        // Textures go first, while the scripted services, s_Capture and the recording device are
        // still in place for whatever calls their destruction makes.
        for (WebCamTexture* t : m_Textures) DestroySingleObject(t);
        GetCameraCaptureServices() = CameraCaptureServices();
        s_Capture = nullptr;
        SetGfxDevice(m_Previous);
    }
    // The fixture destroys what it makes here, so a test must not destroy the texture itself.
    WebCamTexture* Make() {
        WebCamTexture* t = CreateObject<WebCamTexture>(MemoryLabel::Texture);
        m_Textures.push_back(t);
        return t;
    }
    ScriptedCapture capture;
    NativeTextureDevice device;
    std::vector<WebCamTexture*> m_Textures;
    GfxDevice* m_Previous = nullptr;
};

// Names are settled in list order. The second and third "Cam" become "Cam 1" and "Cam 2", so the
// camera that really reports "Cam 1" finds its name taken and becomes "Cam 1 1".
TEST_F(WebCamTextureTest, CamerasGetUniqueNamesAndAreFoundByName) {
    capture.cameras = {{"Cam", false}, {"Cam", true}, {"Cam", false}, {"Cam 1", false}, {"Back", false}};
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    ASSERT_EQ(devices.size(), 5u);
    EXPECT_EQ(devices[0].m_Name, "Cam");
    EXPECT_EQ(devices[1].m_Name, "Cam 1");
    EXPECT_EQ(devices[1].m_Flags, 1);
    EXPECT_EQ(devices[2].m_Name, "Cam 2");
    EXPECT_EQ(devices[3].m_Name, "Cam 1 1") << "a reported name already taken gets its own number";
    EXPECT_EQ(FindWebCamDevice("Cam 2"), 2);
    EXPECT_EQ(FindWebCamDevice(""), 0);
    GraphicsCapturedLog log;
    EXPECT_EQ(FindWebCamDevice("Front"), -1);
    EXPECT_EQ(log.Count("Cannot find webcam device Front."), 1u);
    // The list is emptied after earlier lookups succeeded, so this lookup has to see the cameras
    // as they are now, not as they were first enumerated.
    capture.cameras.clear();
    EXPECT_EQ(FindWebCamDevice(""), -1);
    EXPECT_EQ(log.Count("No available webcams are found."), 1u);
}

TEST_F(WebCamTextureTest, FramesAreBoundAndCopiedToMemoryOncePerFrame) {
    capture.cameras = {{"Back", false}, {"Front", true}};
    WebCamTexture* t = Make();
    t->SetDeviceName("Front");
    // The fraction is cut off, not rounded: 29.9 reaches the controller as 29.
    t->SetRequestedFPS(29.9f);
    t->Play();
    ASSERT_TRUE(t->IsCaptureStarted());
    EXPECT_EQ(capture.lastDevice, 1);
    EXPECT_EQ(capture.lastFPS, 29);
    EXPECT_EQ(capture.starts, 1);
    EXPECT_FALSE(t->IsReadableBuffer()) << "frames are bound, not copied, unless asked";
    ASSERT_NE(capture.record, nullptr);
    EXPECT_EQ(capture.record->textureID, t->GetTextureID());

    // Plays the part of the platform handing over a frame. The record carries the texture id,
    // which lets the static call register handle 77 for the right texture.
    WebCamTexture::SetCameraFrameTexture(intptr_t(77), capture.record);
    ASSERT_EQ(device.registered.size(), 1u);
    EXPECT_EQ(device.registered[0], std::make_pair(t->GetTextureID(), intptr_t(77)));
    // The update takes the 4 by 2 size from the controller and clears newFrame on the record,
    // while DidUpdateThisFrame still reports the frame.
    UpdateAllVideoTextures();
    EXPECT_EQ(t->GetVideoWidth(), 4);
    EXPECT_EQ(t->GetTextureHeight(), 2);
    EXPECT_TRUE(t->DidUpdateThisFrame());
    EXPECT_FALSE(capture.record->newFrame);

    uint32_t* pixels = t->GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0x11223344u);
    EXPECT_EQ(pixels[7], 0x11223344u + 7);
    // The second request returns the same buffer without another read, so reads stays at 1 until a
    // new frame arrives.
    EXPECT_EQ(t->GetImageBuffer(), pixels);
    EXPECT_EQ(capture.reads, 1) << "one copy per frame";
    // A larger frame reallocates the buffer.
    capture.frameWidth = 8;
    WebCamTexture::SetCameraFrameTexture(intptr_t(78), capture.record);
    // No UpdateAllVideoTextures runs in between: asking for the buffer is enough to fetch the new
    // frame and take over its width of 8.
    t->GetImageBuffer();
    EXPECT_EQ(capture.reads, 2);
    EXPECT_EQ(t->GetTextureWidth(), 8);
    EXPECT_EQ(t->GetVideoRotationAngle(), 90);
    EXPECT_TRUE(t->IsVideoVerticallyMirrored());
    EXPECT_EQ(t->GetBufferTextureFormat(), kTexFormatBGRA32);

    t->Pause();
    EXPECT_EQ(capture.pauses, 1);
    t->Stop();
    EXPECT_EQ(capture.stops, 1);
    EXPECT_FALSE(t->IsCaptureStarted());
    EXPECT_EQ(t->GetImageBuffer(), nullptr);
    t->Play();
    EXPECT_EQ(capture.inits, 2) << "a later play makes a new capture";
}

// Covers two ways to end up without a capture: a name that matches no camera, where the controller
// is never asked, and a controller that returns null for a camera that exists.
TEST_F(WebCamTextureTest, MissingCamerasAndRefusedCapturesStopTheTexture) {
    GraphicsCapturedLog log;
    capture.cameras = {{"Back", false}};
    WebCamTexture* unknown = Make();
    unknown->SetDeviceName("Side");
    unknown->Play();
    EXPECT_EQ(capture.inits, 0);
    EXPECT_TRUE(unknown->IsPlaying()) << "play stays set although nothing is captured";
    EXPECT_FALSE(unknown->IsCaptureStarted());

    capture.refuse = true;
    WebCamTexture* refused = Make();
    refused->Play();
    EXPECT_FALSE(refused->IsCaptureStarted());
    EXPECT_EQ(refused->GetImageBuffer(), nullptr);
}

// The script reports no texture cache, so only the readable state can be chosen, and once the
// texture plays even that choice is refused.
TEST_F(WebCamTextureTest, ReadableStateChangesOnlyWhileStopped) {
    capture.cameras = {{"Back", false}};
    WebCamTexture* t = Make();
    GraphicsCapturedLog log;
    EXPECT_TRUE(t->CanSetReadable(true));
    EXPECT_FALSE(t->CanSetReadable(false)) << "the shell here has no texture cache";
    EXPECT_EQ(log.Count("Can't change readable state because CVOpenGLESTextureCache is not supported."), 1u);
    t->Play();
    EXPECT_FALSE(t->CanSetReadable(true));
    EXPECT_EQ(log.Count("Can't change readable state while already playing."), 1u);
}

}  // namespace
