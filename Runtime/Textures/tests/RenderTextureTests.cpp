#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {

// A headless device whose render surfaces are plain records, with every surface call kept.
class SurfaceRecordingDevice : public NullGfxDevice {
  public:
    struct Created {
        bool color;
        int textureID, width, height, samples, dimension, format;
        uint32_t flags;
    };
    SurfaceRecordingDevice() {
        backColor.isColor = 1;
        backColor.isBackbuffer = 1;
        backDepth.isBackbuffer = 1;
        SetBackBufferColorSurface(&backColor);
        SetBackBufferDepthSurface(&backDepth);
        activeColor = &backColor;
        activeDepth = &backDepth;
    }
    ~SurfaceRecordingDevice() override {
        for (RenderSurfaceBase* s : live) delete s;
    }
    RenderSurfaceHandle Make(bool color, int textureID, int width, int height, int samples, int dimension, int format,
                             uint32_t flags) {
        created.push_back(Created{color, textureID, width, height, samples, dimension, format, flags});
        if (failCreation) return nullptr;
        RenderSurfaceBase* s = new RenderSurfaceBase();
        s->textureID = textureID;
        s->width = width;
        s->height = height;
        s->samples = samples;
        s->flags = int(flags);
        s->format = int16_t(format);
        s->isColor = color ? 1 : 0;
        live.push_back(s);
        return s;
    }
    RenderSurfaceHandle CreateRenderColorSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int format, uint32_t flags) override {
        return Make(true, textureID, width, height, samples, dimension, format, flags);
    }
    RenderSurfaceHandle CreateRenderDepthSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t flags) override {
        return Make(false, textureID, width, height, samples, dimension, depthFormat, flags);
    }
    void DestroyRenderSurface(RenderSurfaceHandle surface) override {
        ++destroyed;
        std::erase(live, surface);
        delete surface;
    }
    void SetRenderTargets(int, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int) override {
        activeColor = colors[0];
        activeDepth = depth;
        lastMip = mipLevel;
        ++targetCalls;
    }
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override { return index == 0 ? activeColor : nullptr; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return activeDepth; }
    void ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) override { ++resolves; }
    void DiscardContents(RenderSurfaceHandle) override { ++discards; }
    void GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int x, int y, int width, int height) override {
        grabs.push_back({x, y, width, height});
    }
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t flags, uint32_t keep) override {
        surfaceFlags.push_back({flags, keep});
    }

    RenderSurfaceBase backColor, backDepth;
    RenderSurfaceHandle activeColor = nullptr, activeDepth = nullptr;
    std::vector<RenderSurfaceBase*> live;
    std::vector<Created> created;
    std::vector<std::vector<int>> grabs;
    std::vector<std::pair<uint32_t, uint32_t>> surfaceFlags;
    int destroyed = 0, targetCalls = 0, resolves = 0, discards = 0, lastMip = 0;
    bool failCreation = false;
};

class RenderTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        m_Previous = GetUncheckedGfxDevice();
        device = std::make_unique<SurfaceRecordingDevice>();
        SetGfxDevice(device.get());
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.maxRenderTextureSize = 2048;
        caps.npotRenderTextureLevel = 2;
        caps.hasMultisample = true;
        caps.gles.maxSamples = 4;
        caps.hasNativeDepthTexture = true;
        for (bool& format : caps.supportsRenderTextureFormat) format = true;
        GetRenderTextureDeviceState() = RenderTextureDeviceState();
        InstallRenderTextureReloadHook();
    }
    void TearDown() override {
        GetRenderTextureDeviceState() = RenderTextureDeviceState();
        RenderBufferManager::Destroy();
        for (Morva::RenderTexture* t : m_Textures) DestroySingleObject(t);
        GetRenderTextureRenderManagerHooks() = RenderTextureRenderManagerHooks();
        GetGraphicsCaps() = m_SavedCaps;
        SetGfxDevice(m_Previous);
    }
    Morva::RenderTexture* Make(int width, int height, int format = kRTFormatARGB32, int depth = kDepthFormat24) {
        Morva::RenderTexture* t = CreateObject<Morva::RenderTexture>();
        t->Reset();
        t->SetWidth(width);
        t->SetHeight(height);
        t->SetColorFormat(format);
        t->SetDepthFormat(depth);
        t->AwakeAfterLoad(4);
        m_Textures.push_back(t);
        return t;
    }
    std::unique_ptr<SurfaceRecordingDevice> device;
    std::vector<Morva::RenderTexture*> m_Textures;
    GfxDevice* m_Previous = nullptr;
    GraphicsCaps m_SavedCaps;
};

TEST_F(RenderTextureTest, SizesTheDeviceRefusesShrinkOrFailByTheTable) {
    struct Case {
        int maxSize, width, height;
        bool created;
        int width2, height2;
        const char* message;
    };
    const Case cases[] = {
        {2048, 4096, 4096, true, 2048, 2048, nullptr},
        {2048, 3000, 3000, false, 3000, 3000, "RenderTexture.Create failed: requested size is too large."},
        {2048, 4096, 16, true, 2048, 8, nullptr},
        {4, 8, 2, true, 4, 4, nullptr},
        {3, 8, 8, false, 8, 8, "RenderTexture.Create failed: maxRenderTextureSize is too small"},
        {2048, 2048, 1000, true, 2048, 1000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxSize) + ": " + std::to_string(c.width) + "x" + std::to_string(c.height));
        GetGraphicsCaps().maxRenderTextureSize = c.maxSize;
        Morva::RenderTexture* t = Make(c.width, c.height);
        GraphicsCapturedLog log;
        EXPECT_EQ(t->Create(), c.created);
        EXPECT_EQ(t->IsCreated(), c.created);
        EXPECT_EQ(t->GetWidth(), c.width2);
        EXPECT_EQ(t->GetHeight(), c.height2);
        if (c.message != nullptr) {
            EXPECT_EQ(log.Count(c.message), 1u);
        }
        if (c.created) {
            EXPECT_EQ(device->created.back().width, c.width2);
            EXPECT_FLOAT_EQ(t->GetTexelSizeX(), 1.0f / float(c.width2));
        }
    }
}

TEST_F(RenderTextureTest, AntiAliasingAcceptsPowersOfTwoUpToEightAndOnlyBeforeCreation) {
    Morva::RenderTexture* t = Make(64, 64);
    struct Case {
        int value;
        int expected;
        size_t invalidMessages;
    };
    const Case before[] = {{3, 1, 1}, {0, 1, 1}, {16, 1, 1}, {2, 2, 0}, {8, 8, 0}, {4, 4, 0}};
    for (const Case& c : before) {
        GraphicsCapturedLog log;
        t->SetAntiAliasing(c.value);
        EXPECT_EQ(t->GetAntiAliasing(), c.expected) << c.value;
        EXPECT_EQ(log.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), c.invalidMessages) << c.value;
    }
    ASSERT_TRUE(t->Create());
    // Four samples on a device that can render them: a multisampled colour surface and a resolve surface on the
    // texture's own ID.
    EXPECT_EQ(device->created[0].samples, 4);
    EXPECT_EQ(device->created[0].textureID, 0);
    EXPECT_EQ(device->created[1].textureID, t->GetTextureID());
    EXPECT_NE(t->GetResolveSurface(), nullptr);
    EXPECT_EQ(t->GetMemorySizeBytes(), 4 * (64 * 64 * 4 + 64 * 64 * 4));

    GraphicsCapturedLog log;
    t->SetAntiAliasing(4);  // unchanged: nothing said
    EXPECT_TRUE(log.messages.empty());
    t->SetAntiAliasing(3);  // the value test comes before the created test
    EXPECT_EQ(log.Count("Invalid antiAliasing value"), 1u);
    t->SetAntiAliasing(2);
    EXPECT_EQ(log.Count("Setting anti-aliasing of already created render texture is not supported!"), 1u);
    EXPECT_EQ(t->GetAntiAliasing(), 4);
}

TEST_F(RenderTextureTest, CubeAndVolumeTargetsRenderWithOneSample) {
    Morva::RenderTexture* cube = Make(32, 32);
    cube->SetDimension(kTexDimCube);
    cube->SetAntiAliasing(4);
    ASSERT_TRUE(cube->Create());
    EXPECT_EQ(device->created[0].samples, 1);
    EXPECT_EQ(cube->GetResolveSurface(), nullptr);
    EXPECT_EQ(cube->GetMemorySizeBytes(), 4 * (32 * 32 * 4 * 6 + 32 * 32 * 4));

    Morva::RenderTexture* badCube = Make(32, 16);
    badCube->SetDimension(kTexDimCube);
    badCube->SetHeight(16);  // awake made it square; a later setter can still break it
    GraphicsCapturedLog log;
    EXPECT_FALSE(badCube->Create());
    EXPECT_EQ(log.Count("cube maps must be power of two and width must match height"), 1u);

    Morva::RenderTexture* volume = Make(16, 16);
    volume->SetDimension(kTexDim3D);
    EXPECT_FALSE(volume->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: volume texture not supported."), 1u);
}

TEST_F(RenderTextureTest, SettersRefuseOnceCreatedAndKeepTheOldValue) {
    Morva::RenderTexture* t = Make(64, 32);
    ASSERT_TRUE(t->Create());
    GraphicsCapturedLog log;
    t->SetWidth(128);
    t->SetHeight(128);
    t->SetDepthFormat(kDepthFormatNone);
    t->SetColorFormat(kRTFormatRGB565);
    t->SetDimension(kTexDimCube);
    t->SetDimension(kTexDim2D);  // equal: nothing said
    t->SetMipMap(true);
    t->SetSRGBReadWrite(true);
    EXPECT_EQ(log.Count("Resizing of render texture that is loaded not supported!"), 2u);
    EXPECT_EQ(log.Count("Setting depth of render texture that is loaded not supported!"), 1u);
    EXPECT_EQ(log.Count("Changing format of render texture that is loaded not supported!"), 1u);
    EXPECT_EQ(log.Count("Setting dimension of already created render texture is not supported!"), 1u);
    EXPECT_EQ(log.Count("Setting mipmap mode of render texture that is loaded not supported!"), 1u);
    EXPECT_EQ(log.Count("Changing srgb mode of render texture that is loaded not supported!"), 1u);
    EXPECT_EQ(t->GetWidth(), 64);
    EXPECT_EQ(t->GetHeight(), 32);
    EXPECT_EQ(t->GetDepthFormat(), kDepthFormat24);
    EXPECT_EQ(t->GetColorFormat(), kRTFormatARGB32);

    // Released, the settings may change again and the next use makes new surfaces of the new size.
    t->Release();
    EXPECT_FALSE(t->IsCreated());
    t->SetWidth(128);
    EXPECT_EQ(Morva::RenderTexture::EnsureCreated(t), t);
    EXPECT_EQ(device->created.back().width, 128);
}

TEST_F(RenderTextureTest, DefaultFormatResolvesThroughTheDeviceButDefaultHDRIsStoredAsGiven) {
    Morva::RenderTexture* t = Make(8, 8);
    t->SetColorFormat(kRTFormatDefault);
    EXPECT_EQ(t->GetColorFormat(), device->GetDefaultRenderTextureFormat());
    t->SetColorFormat(kRTFormatDefaultHDR);
    EXPECT_EQ(t->GetColorFormat(), kRTFormatDefaultHDR);
}

TEST_F(RenderTextureTest, DepthTextureWithoutDepthBufferGetsSixteenBitsAndSamplesDepth) {
    Morva::RenderTexture* t = Make(16, 16, kRTFormatDepth, kDepthFormatNone);
    GraphicsCapturedLog log;
    ASSERT_TRUE(t->Create());
    EXPECT_EQ(log.Count("Depth|ShadowMap RenderTexture requested without a depth buffer"), 1u);
    EXPECT_EQ(t->GetDepthFormat(), kDepthFormat16);
    // The colour surface is a placeholder; the depth surface lives on the texture's own ID.
    EXPECT_EQ(device->created[0].flags & kSurfaceCreateNeverUsed, uint32_t(kSurfaceCreateNeverUsed));
    EXPECT_EQ(device->created[0].textureID, 0);
    EXPECT_EQ(device->created[1].textureID, t->GetTextureID());
    // A depth colour format holds no colour bytes on a device with depth textures.
    EXPECT_EQ(t->GetMemorySizeBytes(), 16 * 16 * 2);
}

TEST_F(RenderTextureTest, SetActiveTwiceOnTheSameTextureReturnsFalseAndLeavesTheViewport) {
    Morva::RenderTexture* t = Make(64, 32);
    EXPECT_TRUE(Morva::RenderTexture::SetActive(t));
    EXPECT_TRUE(t->IsCreated());
    EXPECT_EQ(Morva::RenderTexture::GetActive(), t);
    int viewport[4] = {};
    device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 32);
    device->SetViewport(1, 2, 3, 4);
    EXPECT_FALSE(Morva::RenderTexture::SetActive(t));
    device->GetViewport(viewport);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[3], 4);

    // The back buffer takes the render manager's window rectangle.
    GetRenderTextureRenderManagerHooks().getBackBufferViewport = [](RectInt& out) {
        out = RectInt(0, 0, 320, 240);
        return true;
    };
    EXPECT_TRUE(Morva::RenderTexture::SetActive(nullptr));
    EXPECT_EQ(Morva::RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(device->activeColor, &device->backColor);
    device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 320);
}

TEST_F(RenderTextureTest, LeavingAnAntiAliasedTargetResolvesIt) {
    Morva::RenderTexture* msaa = Make(32, 32);
    msaa->SetAntiAliasing(2);
    Morva::RenderTexture* plain = Make(32, 32);
    ASSERT_TRUE(Morva::RenderTexture::SetActive(msaa));
    EXPECT_EQ(device->resolves, 0);
    ASSERT_TRUE(Morva::RenderTexture::SetActive(plain));
    EXPECT_EQ(device->resolves, 1);
    ASSERT_TRUE(Morva::RenderTexture::SetActive(nullptr));
    EXPECT_EQ(device->resolves, 1);
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureWarnsAndClearsTheActiveList) {
    Morva::RenderTexture* t = Make(16, 16);
    ASSERT_TRUE(Morva::RenderTexture::SetActive(t));
    GraphicsCapturedLog log;
    t->Release();
    EXPECT_EQ(log.Count("Releasing render texture that is set to be RenderTexture.active!"), 1u);
    EXPECT_EQ(Morva::RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(GetRenderTextureDeviceState().renderTextureBytes, 0);
    EXPECT_EQ(device->destroyed, 2);
}

TEST_F(RenderTextureTest, ReleasingASecondaryTargetLeavesNoStaleEntryInTheActiveList) {
    Morva::RenderTexture* a = Make(16, 16);
    Morva::RenderTexture* b = Make(16, 16);
    ASSERT_TRUE(a->Create());
    ASSERT_TRUE(b->Create());
    RenderSurfaceHandle colors[2] = {a->GetColorSurface(), b->GetColorSurface()};
    Morva::RenderTexture* textures[2] = {a, b};
    ASSERT_TRUE(Morva::RenderTexture::SetActiveTargets(2, colors, a->GetDepthSurface(), textures, 0, -1, 0));
    EXPECT_EQ(GetRenderTextureDeviceState().activeCount, 2);
    GraphicsCapturedLog log;
    b->Release();
    EXPECT_TRUE(log.messages.empty());  // only the first target warns
    EXPECT_EQ(GetRenderTextureDeviceState().active[0], a);
    EXPECT_EQ(GetRenderTextureDeviceState().active[1], nullptr);
    // Gone for good: the next switch must not reach it.
    m_Textures.erase(std::find(m_Textures.begin(), m_Textures.end(), b));
    DestroySingleObject(b);
    EXPECT_TRUE(Morva::RenderTexture::SetActive(nullptr));
}

TEST_F(RenderTextureTest, DeviceReloadReleasesEveryRenderTexture) {
    Morva::RenderTexture* a = Make(16, 16);
    Morva::RenderTexture* b = Make(8, 8);
    ASSERT_TRUE(a->Create());
    ASSERT_TRUE(Morva::RenderTexture::SetActive(b));
    EXPECT_EQ(GetRenderTextureDeviceState().renderTextureBytes, a->GetRegisteredSize() + b->GetRegisteredSize());
    ReloadGraphicsResources(kReloadRenderTextures);
    EXPECT_FALSE(a->IsCreated());
    EXPECT_FALSE(b->IsCreated());
    EXPECT_EQ(Morva::RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(GetRenderTextureDeviceState().renderTextureBytes, 0);
}

TEST_F(RenderTextureTest, GrabClipsNegativeCornersAndCountsGrabs) {
    Morva::RenderTexture* t = Make(32, 16);
    t->GrabPixels(-4, 2, 100, 100);
    ASSERT_EQ(device->grabs.size(), 1u);
    EXPECT_EQ(device->grabs[0], (std::vector<int>{0, 2, 32, 16}));
    EXPECT_EQ(GetRenderTextureDeviceState().grabCount, 1);
}

TEST_F(RenderTextureTest, FailedSurfaceCreationLeavesNoSurfaces) {
    Morva::RenderTexture* t = Make(16, 16);
    device->failCreation = true;
    GraphicsCapturedLog log;
    EXPECT_FALSE(t->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed"), 1u);
    EXPECT_EQ(Morva::RenderTexture::EnsureCreated(t), nullptr);
    // SetActive falls back to the back buffer.
    Morva::RenderTexture::SetActive(t);
    EXPECT_EQ(device->activeColor, &device->backColor);
}

TEST_F(RenderTextureTest, ScriptTexturesMarkTheirSurfaces) {
    Morva::RenderTexture* t = Make(16, 16);
    t->SetCreatedFromScript(true);
    ASSERT_TRUE(t->Create());
    ASSERT_EQ(device->surfaceFlags.size(), 2u);
    EXPECT_EQ(device->surfaceFlags[0].first, 2u);
    EXPECT_EQ(device->surfaceFlags[0].second, ~3u);
}

TEST_F(RenderTextureTest, SerializedFormRoundTripsAndAwakeClampsOutOfRangeValues) {
    Morva::RenderTexture* t = Make(96, 40, kRTFormatARGBHalf, kDepthFormat16);
    t->SetAntiAliasing(2);
    t->SetGenerateMips(false);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*t, bytes, 0));
    Morva::RenderTexture* copy = CreateObject<Morva::RenderTexture>();
    m_Textures.push_back(copy);
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetWidth(), 96);
    EXPECT_EQ(copy->GetHeight(), 40);
    EXPECT_EQ(copy->GetAntiAliasing(), 2);
    EXPECT_EQ(copy->GetDepthFormat(), kDepthFormat16);
    EXPECT_EQ(copy->GetColorFormat(), kRTFormatARGBHalf);
    EXPECT_FALSE(copy->GetGenerateMips());
    EXPECT_EQ(copy->GetWrapMode(), kTexWrapClamp);

    copy->SetWidth(-5);
    copy->SetAntiAliasing(8);
    copy->AwakeAfterLoad(2);
    EXPECT_EQ(copy->GetWidth(), 1);
    EXPECT_EQ(Morva::RenderTexture::GetLiveCount(), int(m_Textures.size()));
}

// --- The temporary pool ------------------------------------------------------------------------

TEST_F(RenderTextureTest, PoolNumbersNewTexturesAndReusesReleasedOnes) {
    RenderBufferManager& pool = GetRenderBufferManager();
    Morva::RenderTexture* first = pool.GetTempBuffer(64, 64, kDepthFormat24, kRTFormatARGB32, 0);
    Morva::RenderTexture* second = pool.GetTempBuffer(64, 64, kDepthFormat24, kRTFormatARGB32, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetName(), std::string("TempBuffer 1"));
    EXPECT_EQ(second->GetName(), std::string("TempBuffer 2"));
    EXPECT_EQ(first->GetHideFlags(), int(kDontSave));
    ASSERT_TRUE(Morva::RenderTexture::SetActive(first));
    Morva::RenderTexture::SetActive(nullptr);
    const RenderSurfaceHandle surface = first->GetColorSurface();
    pool.ReleaseTempBuffer(first);
    // A different request does not take it; the matching one does, surfaces and all.
    EXPECT_NE(pool.GetTempBuffer(64, 32, kDepthFormat24, kRTFormatARGB32, 0), first);
    Morva::RenderTexture* again = pool.GetTempBuffer(64, 64, kDepthFormat24, kRTFormatARGB32, kRBCreatedFromScript);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetColorSurface(), surface);
    EXPECT_TRUE(again->GetCreatedFromScript());
    EXPECT_EQ(device->discards, 2);  // colour and depth of the script's reused texture
    EXPECT_EQ(pool.GetCreatedCount(), 3);
}

TEST_F(RenderTextureTest, PoolSizesCameraRequestsFromTheCurrentCamera) {
    RenderBufferManager& pool = GetRenderBufferManager();
    EXPECT_EQ(pool.GetTempBuffer(-2, -2, 0, 0, 0), nullptr);  // no camera
    GetRenderTextureRenderManagerHooks().getCurrentCameraPixelRect = [](Rectf& out) {
        out = Rectf(0, 0, 1024, 768);
        return true;
    };
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {{-2, -2, 512, 384}, {0, 0, 1024, 768}, {300, 0, 1024, 768}, {-1, -4, 1024, 192}};
    for (const Case& c : cases) {
        Morva::RenderTexture* t = pool.GetTempBuffer(c.width, c.height, 0, 0, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(t->GetHeight(), c.expectedHeight) << c.height;
    }
    EXPECT_EQ(pool.GetTempBuffer(-1, -1, 0, 0, kRBCubemap), nullptr);
}

TEST_F(RenderTextureTest, PoolRefusesInvalidCubesAndAntiAliasing) {
    RenderBufferManager& pool = GetRenderBufferManager();
    EXPECT_EQ(pool.GetTempBuffer(256, 128, 0, 0, kRBCubemap), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(96, 96, 0, 0, kRBCubemap), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(64, 64, 0, 0, 0, 0, 3), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(64, 64, 0, 0, 0, 0, 16), nullptr);
    Morva::RenderTexture* cube = pool.GetTempBuffer(128, 128, 0, 0, kRBCubemap);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), kTexDimCube);
    EXPECT_EQ(pool.GetCreatedCount(), 1);
}

TEST_F(RenderTextureTest, PoolDestroysAReleasedTextureSixteenFramesLater) {
    RenderBufferManager& pool = GetRenderBufferManager();
    Morva::RenderTexture* t = pool.GetTempBuffer(32, 32, 0, 0, 0);
    const int32_t id = t->GetInstanceID();
    pool.ReleaseUnused(15);
    pool.ReleaseUnused(15);
    const int released = pool.GetFrameCount();
    pool.ReleaseTempBuffer(t);
    // Through the player loop's step, as each frame calls it.
    ReleaseUnusedStep step = ReleaseUnusedStep::kReleaseUnusedRenderTextures;
    auto perFrame = GetPlayerSeams().releaseUnusedFrameResources.Get(step);
    ASSERT_NE(perFrame, nullptr);
    while (pool.GetFrameCount() < released + 15) perFrame();
    EXPECT_NE(FindObjectFromInstanceID(id), nullptr);
    perFrame();
    EXPECT_EQ(pool.GetFrameCount(), released + 16);
    EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
    EXPECT_EQ(pool.GetFreeCount(), 0);
}

TEST_F(RenderTextureTest, PoolReleaseUnusedZeroAndCleanupDestroyTheirTextures) {
    RenderBufferManager& pool = GetRenderBufferManager();
    Morva::RenderTexture* kept = pool.GetTempBuffer(32, 32, 0, 0, 0);
    Morva::RenderTexture* freed = pool.GetTempBuffer(32, 32, 0, 0, 0);
    const int32_t keptID = kept->GetInstanceID(), freedID = freed->GetInstanceID();
    pool.ReleaseTempBuffer(freed);
    // A level was loaded: the loader's cache hook releases every free texture.
    auto released =
        GetLevelLoadingHooks().afterLevelLoadedCaches.Get(AfterLevelLoadedStep::kReleaseUnusedRenderTextures);
    ASSERT_NE(released, nullptr);
    released();
    EXPECT_EQ(FindObjectFromInstanceID(freedID), nullptr);
    EXPECT_NE(FindObjectFromInstanceID(keptID), nullptr);
    pool.Cleanup();
    EXPECT_EQ(FindObjectFromInstanceID(keptID), nullptr);
    EXPECT_EQ(pool.GetHandedOutCount(), 0u);
}

TEST_F(RenderTextureTest, PoolRefusesTexturesItDidNotHandOut) {
    RenderBufferManager& pool = GetRenderBufferManager();
    Morva::RenderTexture* own = Make(16, 16);
    Morva::RenderTexture* pooled = pool.GetTempBuffer(16, 16, 0, 0, 0);
    GraphicsCapturedLog log;
    pool.ReleaseTempBuffer(own);
    pool.ReleaseTempBuffer(pooled);
    pool.ReleaseTempBuffer(pooled);
    pool.ReleaseTempBuffer(nullptr);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 2u);
    EXPECT_EQ(pool.GetFreeCount(), 1);
}

TEST_F(RenderTextureTest, PoolInGammaSpaceWantsNoSRGBAndReusesTheTexture) {
    RenderBufferManager& pool = GetRenderBufferManager();
    Morva::RenderTexture* t = pool.GetTempBuffer(16, 16, 0, 0, 0, kRTReadWriteSRGB);
    EXPECT_FALSE(t->GetSRGBReadWrite());
    pool.ReleaseTempBuffer(t);
    EXPECT_EQ(pool.GetTempBuffer(16, 16, 0, 0, 0, kRTReadWriteSRGB), t);
}

TEST_F(RenderTextureTest, DepthBitsConvertToDepthFormats) {
    const int bits[] = {-8, 0, 1, 16, 17, 24, 32};
    const int expected[] = {0, 0, 1, 1, 2, 2, 2};
    for (size_t i = 0; i < std::size(bits); ++i) EXPECT_EQ(DepthBitsToDepthFormat(bits[i]), expected[i]) << bits[i];
}

}  // namespace
