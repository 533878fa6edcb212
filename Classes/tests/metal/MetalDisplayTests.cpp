// The Metal display's frames through the stand-in framework's recorded commands: the layer's
// drawable is presented by the frame's command buffer, the buffer is committed, and its completion
// reports the frame's index back to the device in order; an off-screen target is copied onto the
// drawable in a pass of its own; video frames become Metal textures through the texture cache; and the
// start-up order probe, shell services, device.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/CVTextureCache.h"
#include "Classes/DisplayManager.h"
#include "Classes/MetalHelper.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/WebCamTexture.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/MetalTextureCache.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/VideoTextureCache.h"
#include "platform/metal/Metal.h"
#include "testsupport/PlayerSetup.h"

namespace {

// The service lambdas capture nothing, so they reach the running test's device, bundle and surface
// through these pointers. SetUp fills them anew for each test.
MorvaDisplaySurfaceMTL* s_MetalDisplayTestSurface = nullptr;
mtl::Device* s_MetalDisplayTestDevice = nullptr;
mtl::Bundle* s_MetalDisplayTestBundle = nullptr;

void RegisterMetalDisplaySuiteClasses() {
    RegisterGraphicsClasses();
    RegisterTextAssetClass();
    RegisterShaderAssetClasses();
}

// Builds a Metal device over a hand-made display surface, without the display manager, so that
// tests can step through a frame and complete its command buffer when they choose.
class MetalDisplayTest : public ::testing::Test {
  protected:
    // Runs once per suite and is inherited by the blit fixture, so the classes are registered
    // before a test creates an object.
    static void SetUpTestSuite() { testsupport::StartPlayerObjectModel(&RegisterMetalDisplaySuiteClasses); }
    void SetUp() override {
        ResetGraphicsCaps();
        s_MetalDisplayTestDevice = new mtl::Device();
        s_MetalDisplayTestBundle = new mtl::Bundle();
        surface = new MorvaDisplaySurfaceMTL();
        *surface = MorvaDisplaySurfaceMTL{};
        // The surface is filled in by hand with a layer, device and command queue, which the
        // surface functions called by Build and RunFrame then work from.
        surface->layer = new MorvaMetalLayer();
        surface->device = s_MetalDisplayTestDevice;
        surface->commandQueue = mtl::newCommandQueue(s_MetalDisplayTestDevice);
        surface->api = apiMetal;
        s_MetalDisplayTestSurface = surface;
        MetalShellServices services;
        services.startAppShellRendering = [](int* w, int* h) { *w = 64, *h = 32; };
        services.getMetalFrameworkBundle = [] { return s_MetalDisplayTestBundle; };
        services.getMetalDevice = [] { return s_MetalDisplayTestDevice; };
        services.getMainDisplayCommandQueue = [] { return s_MetalDisplayTestSurface->commandQueue; };
        // The services have to be in place before the device is created, since it takes its Metal
        // device, bundle and main display's queue from the shell.
        SetMetalShellServices(services);
        device = static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice());
        ASSERT_NE(device, nullptr);
        SetGfxDevice(device), SetRealGfxDevice(device);
    }
    // Runs from the users to the used: retained buffers, the surface, the engine's device, then
    // the Metal device itself. The pool is drained once after the surface and once after the
    // engine's device, so autoreleased objects go before the Metal device is released.
    void TearDown() override {
        for (mtl::CommandBuffer* buffer : buffers) mtl::release(buffer);
        DestroyDisplaySurfaceMTL(surface);
        mtl::drainAutoreleasePool();
        // The current device is cleared only if it is still this one, so a device installed by the
        // test in its place is not dropped.
        if (GetUncheckedGfxDevice() == device) SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete device;
        mtl::drainAutoreleasePool();
        SetMetalShellServices(MetalShellServices());
        mtl::release(s_MetalDisplayTestBundle);
        mtl::release(s_MetalDisplayTestDevice);
        ResetGraphicsCaps();
    }
    // Sizes the surface as recreateSurface: does for a screen of 64 × 32.
    void Build(unsigned targetW, unsigned targetH, int samples) {
        // The screen stays at 64 × 32, so a target of any other size is off-screen and 64 × 32
        // itself draws into the drawable. The engine's surfaces are made last because they refer
        // to the colour and depth textures created before them.
        surface->systemW = 64, surface->systemH = 32;
        surface->targetW = targetW, surface->targetH = targetH;
        surface->msaaSamples = samples;
        CreateSystemRenderingSurfaceMTL(surface);
        CreateRenderingSurfaceMTL(surface);
        CreateSharedDepthbufferMTL(surface);
        CreateEngineSurfacesMTL(surface);
    }
    // One frame as the frame loop runs it: prepare, start, draw (a clear), present, teardown.
    int RunFrame() {
        // The drawable is taken first, so that the render colour already points to it when the
        // device begins its frame and clears.
        StartFrameRenderingMTL(surface);
        const int frame = MetalPrepareFrame(surface);
        device->BeginFrame();
        const float black[4] = {0, 0, 0, 1};
        device->Clear(1, black, 1.0f, 0);
        // The copy of an off-screen target is recorded before the present, and both come before
        // the commit, so they travel in the same command buffer.
        PreparePresentMTL(surface);
        PresentMTL(surface);
        // Saved here because EndFrameRenderingMTL sets the surface's drawable to null. The pointer
        // is not retained, so it may be compared but not dereferenced.
        drawableTexture = surface->drawable != nullptr ? surface->drawable->texture : nullptr;
        device->EndFrame();
        EndFrameRenderingMTL(surface);
        MetalCommitFrame();
        // The buffer the drawable was presented by, kept past the pool for the checks.
        if (surface->layer->lastPresentedBy != nullptr)
            buffers.push_back(static_cast<mtl::CommandBuffer*>(mtl::retain(surface->layer->lastPresentedBy)));
        // Draining after the retain above is what lets tests inspect the buffer: references held
        // just by the pool end here.
        mtl::drainAutoreleasePool();
        return frame;
    }
    // Owned by the fixture and destroyed in TearDown through DestroyDisplaySurfaceMTL.
    MorvaDisplaySurfaceMTL* surface = nullptr;
    GfxDeviceMetal* device = nullptr;
    std::vector<mtl::CommandBuffer*> buffers;       // one per presented frame, retained
    const mtl::Texture* drawableTexture = nullptr;  // the last frame's, compared only
};

// Follows a single frame through its two stages. After the commit the present is recorded but
// nothing has been shown; completing the buffer by hand then reports the frame's index and counts
// it as shown.
TEST_F(MetalDisplayTest, AFramePresentsTheDrawableCommitsTheBufferAndReportsItsIndex) {
    Build(64, 32, 1);
    EXPECT_EQ(surface->layer->pixelFormat, kMetalDisplayColorFormat);
    EXPECT_FALSE(surface->layer->framebufferOnly);
    EXPECT_TRUE(surface->layer->opaque);
    EXPECT_EQ(surface->targetColorRT, nullptr);  // same size: no target, no system records
    EXPECT_EQ(surface->systemColorBuffer, nullptr);

    const int frame = RunFrame();
    ASSERT_EQ(buffers.size(), 1u);
    mtl::CommandBuffer* buffer = buffers[0];
    EXPECT_EQ(buffer->status, mtl::CommandBufferStatusCommitted);
    EXPECT_EQ(surface->layer->presents, 1);
    EXPECT_EQ(surface->layer->lastPresentedSerial, 1);
    EXPECT_EQ(surface->layer->framesShown, 0);
    // The frame drew into the drawable: the pass's colour target is the drawable's texture.
    const std::vector<std::string> lines = mtl::describe(buffer);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "-- render");
    // The cast gives null when the first encoder is of another kind, so the check after it also
    // confirms that the frame opened with a render pass.
    auto* encoder = dynamic_cast<const mtl::RenderCommandEncoder*>(buffer->encoders[0]);
    ASSERT_NE(encoder, nullptr);
    ASSERT_NE(encoder->pass.colorAttachments[0], nullptr);
    EXPECT_EQ(encoder->pass.colorAttachments[0]->texture, drawableTexture);

    EXPECT_NE(MetalLastCompletedFrame(), frame);
    // Takes the place of the GPU finishing its work. The completion has run by the time the call
    // returns, so the index can be checked on the next line without waiting.
    mtl::completeCommandBuffer(buffer);
    EXPECT_EQ(MetalLastCompletedFrame(), frame);
    EXPECT_EQ(device->GetCompletedFrame(), frame);
    EXPECT_EQ(surface->layer->framesShown, 1);
}

TEST_F(MetalDisplayTest, TheCounterAdvancesPerFrameAndCompletionsArriveInOrder) {
    Build(64, 32, 1);
    std::vector<int> frames;
    // Three frames are committed before one is completed, so the frame counter moves ahead while
    // the completed index stays behind until the loop below.
    for (int i = 0; i < 3; ++i) frames.push_back(RunFrame());
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_EQ(frames[2], frames[1] + 1);
    EXPECT_EQ(MetalLastFrameIndex(), frames[2]);
    ASSERT_EQ(buffers.size(), 3u);
    EXPECT_EQ(surface->layer->presents, 3);
    // One drawable is taken per frame, and an earlier frame's is not reused while its buffer is
    // still pending.
    EXPECT_EQ(surface->layer->drawablesMade, 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buffers[i]->status, mtl::CommandBufferStatusCommitted);
        // Buffers are completed oldest first, and after each one both the module and the device
        // report exactly that frame's index, not the newest one committed.
        mtl::completeCommandBuffer(buffers[i]);
        EXPECT_EQ(MetalLastCompletedFrame(), frames[i]) << i;
        EXPECT_EQ(device->GetCompletedFrame(), frames[i]) << i;
    }
    EXPECT_EQ(surface->layer->framesShown, 3);
    EXPECT_NE(buffers[0], buffers[1]);
}

TEST_F(MetalDisplayTest, SurfaceTexturesFollowTheTargetAndSampleCount) {
    struct Case {
        unsigned w, h;
        int samples;
        bool target, aa, systemRecords;
    };
    // A target exists when the size differs from the 64 × 32 screen, the system records go with
    // the target, and a multisampled texture appears above one sample. So 32 × 16 with two samples
    // needs everything, while 64 × 32 with one needs nothing beyond the drawable.
    const Case cases[] = {
        {64, 32, 1, false, false, false},
        {32, 16, 1, true, false, true},
        {64, 32, 4, false, true, false},
        {32, 16, 2, true, true, true},
    };
    for (const Case& c : cases) {
        // Each case rebuilds the same surface, so the table also checks removal: the third case
        // expects no target although the second has just made one.
        Build(c.w, c.h, c.samples);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " samples " << c.samples);
        EXPECT_EQ(surface->targetColorRT != nullptr, c.target);
        EXPECT_EQ(surface->targetAAColorRT != nullptr, c.aa);
        if (c.aa) {
            EXPECT_EQ(surface->targetAAColorRT->label, "targetAAColorRT");
            // The depth texture has to be multisampled as well, because Metal requires the
            // attachments of a pass to agree in sample count.
            EXPECT_EQ(surface->depthTex->textureType, mtl::TextureType2DMultisample);
        }
        if (c.target) {
            EXPECT_EQ(surface->targetColorRT->label, "targetColorRT");
        }
        EXPECT_EQ(surface->systemColorBuffer != nullptr, c.systemRecords);
        EXPECT_EQ(surface->systemDepthBuffer != nullptr, c.systemRecords);
        ASSERT_NE(surface->renderColorBuffer, nullptr);
        ASSERT_NE(surface->renderDepthBuffer, nullptr);
        auto* color = static_cast<RenderSurfaceMetal*>(surface->renderColorBuffer);
        EXPECT_EQ(color->width, int(c.w));
        // A multisampled target resolves into the off-screen target.
        if (c.aa && c.target) {
            EXPECT_EQ(color->secondTexture, surface->targetColorRT);
        }
        // Without a target the drawable's texture becomes the render colour at frame start.
        StartFrameRenderingMTL(surface);
        ASSERT_NE(surface->drawable, nullptr);
        // With multisampling the engine draws into its own texture and the drawable is where it
        // resolves, so the drawable sits in secondTexture. Without it the drawable is drawn into
        // directly. When a target exists, the drawable belongs to the system record, the
        // destination of the copy.
        if (!c.target)
            EXPECT_EQ(c.aa ? color->secondTexture : color->texture, surface->drawable->texture);
        else
            EXPECT_EQ(static_cast<RenderSurfaceMetal*>(surface->systemColorBuffer)->texture,
                      surface->drawable->texture);
        EndFrameRenderingMTL(surface);
        // The drawable is held for one frame. Keeping it or its texture longer would carry an old
        // frame's drawable into the next case.
        EXPECT_EQ(surface->drawable, nullptr);
        EXPECT_EQ(surface->systemColorTex, nullptr);
    }
}

// The copy blit's material comes from the built-in copy shader, found by name.
constexpr const char* kMetalDisplayBlitCopyShader = R"(Shader "Hidden/BlitCopy" {
    Properties { _MainTex ("Texture", 2D) = "white" {} }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off Lighting Off Fog { Mode Off }
            SetTexture [_MainTex] { combine texture }
        }
    }
    Fallback Off
})";

// Adds what the scaled copy needs on top of the plain fixture: a render manager, the copy shader
// registered by name, and the display manager's services, which supply the blit texture.
class MetalDisplayBlitTest : public MetalDisplayTest {
  protected:
    void SetUp() override {
        MetalDisplayTest::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(kWindowBefore);
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        copy = CreateObject<Morva::Shader>();
        ASSERT_TRUE(copy->SetScriptText(kMetalDisplayBlitCopyShader));
        mapper->GetShaders().Add(copy->GetInstanceID(), "Hidden/BlitCopy");
        mapper->GetShaders().RebuildNameToObject();
        InstallMorvaDisplayManager();  // the display's blit texture among its services
    }
    // The added parts go first, since the base TearDown deletes the device. The mapper's slot is
    // emptied before the mapper is destroyed.
    void TearDown() override {
        ios::ReleaseScreenManager();  // the blit texture goes while the device is alive
        SetGlobalManagerAt(kScriptMapper, nullptr);
        if (mapper != nullptr) DestroySingleObject(mapper);
        if (copy != nullptr) DestroySingleObject(copy);
        MetalDisplayTest::TearDown();
    }
    // Keeps the render encoders in recorded order and skips other kinds, such as blit passes, so
    // an index counts render passes alone.
    static std::vector<const mtl::RenderCommandEncoder*> RenderPasses(const mtl::CommandBuffer* buffer) {
        std::vector<const mtl::RenderCommandEncoder*> passes;
        for (const mtl::CommandEncoder* encoder : buffer->encoders)
            if (auto* render = dynamic_cast<const mtl::RenderCommandEncoder*>(encoder)) passes.push_back(render);
        return passes;
    }
    // Returns the first command whose text begins with the prefix, or null. The pointer leads into
    // the encoder's own list, so it is good for as long as the buffer, which the fixture retains
    // until TearDown.
    static const mtl::Command* FindCommand(const mtl::CommandEncoder* encoder, const std::string& prefix) {
        for (const mtl::Command& command : encoder->commands)
            if (command.text.compare(0, prefix.size(), prefix) == 0) return &command;
        return nullptr;
    }
    // Chosen to differ from both the 64 × 32 screen and the 32 × 16 target, so a window left at
    // the copy's size cannot pass for a restored one.
    static inline const Rectf kWindowBefore{0, 0, 10, 20};
    ScriptMapper* mapper = nullptr;
    Morva::Shader* copy = nullptr;
};

TEST_F(MetalDisplayBlitTest, AnOffscreenTargetIsCopiedScaledOntoTheDrawableInAPassOfItsOwn) {
    // Half the screen in each direction, so the picture has to be enlarged by two and a plain copy
    // would not do.
    Build(32, 16, 1);
    ASSERT_NE(surface->targetColorRT, nullptr);
    RunFrame();
    ASSERT_EQ(buffers.size(), 1u);
    const std::vector<const mtl::RenderCommandEncoder*> passes = RenderPasses(buffers[0]);
    // The engine's pass into the target, then the copy into the drawable.
    ASSERT_EQ(passes.size(), 2u);
    ASSERT_NE(passes[0]->pass.colorAttachments[0], nullptr);
    EXPECT_EQ(passes[0]->pass.colorAttachments[0]->texture, surface->targetColorRT);
    const mtl::RenderCommandEncoder* copyPass = passes[1];
    EXPECT_TRUE(copyPass->ended);
    ASSERT_NE(copyPass->pass.colorAttachments[0], nullptr);
    // The copy's destination is the same texture the frame's drawable had, which ties the second
    // pass to what was presented.
    EXPECT_EQ(copyPass->pass.colorAttachments[0]->texture, drawableTexture);
    EXPECT_EQ(copyPass->pass.colorAttachments[0]->loadAction, mtl::LoadActionClear);
    // Over the whole screen, reading the target bilinear and clamped, with one draw.
    EXPECT_NE(FindCommand(copyPass, "setViewport 0 0 64 32 "), nullptr);
    const mtl::Command* bound = FindCommand(copyPass, "setFragmentTexture 0");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->object, surface->targetColorRT);
    const mtl::Command* sampled = FindCommand(copyPass, "setFragmentSamplerState 0");
    ASSERT_NE(sampled, nullptr);
    auto* sampler = dynamic_cast<const mtl::SamplerState*>(sampled->object);
    ASSERT_NE(sampler, nullptr);
    // These settings are read from the sampler actually bound in the copy's pass, so they hold for
    // this draw whatever the target texture was created with.
    EXPECT_EQ(sampler->descriptor.minFilter, mtl::SamplerMinMagFilterLinear);
    EXPECT_EQ(sampler->descriptor.magFilter, mtl::SamplerMinMagFilterLinear);
    EXPECT_EQ(sampler->descriptor.sAddressMode, mtl::SamplerAddressModeClampToEdge);
    EXPECT_EQ(sampler->descriptor.tAddressMode, mtl::SamplerAddressModeClampToEdge);
    EXPECT_NE(FindCommand(copyPass, "draw"), nullptr);
    // The blit texture stands for the target: its size, its rows read top down, no mipmaps.
    auto* blit = static_cast<Morva::Texture*>(ios::GetBlitTexture());
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit->GetDataWidth(), 32);
    EXPECT_EQ(blit->GetDataHeight(), 16);
    EXPECT_FLOAT_EQ(blit->GetTexelSizeX(), 1.0f / 32);
    // The negative height marks the top-down rows: with 16 rows the vertical step is -1/16, while
    // the horizontal one stays at 1/32.
    EXPECT_FLOAT_EQ(blit->GetTexelSizeY(), -1.0f / 16);
    const MetalTextureRecord* record = device->FindTexture(blit->GetTextureID());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->samplerFlags & 1, 0);
    // The window the engine had comes back, and the copy reached the presented drawable.
    EXPECT_EQ(GetRenderManager().GetWindowRect(), kWindowBefore);
    EXPECT_EQ(surface->layer->presents, 1);
}

TEST_F(MetalDisplayBlitTest, WithoutATargetTheFrameDrawsStraightIntoTheDrawable) {
    Build(64, 32, 1);
    RunFrame();
    ASSERT_EQ(buffers.size(), 1u);
    const std::vector<const mtl::RenderCommandEncoder*> passes = RenderPasses(buffers[0]);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0]->pass.colorAttachments[0]->texture, drawableTexture);
    // Clearing is not recorded as a draw command, so finding no draw shows that no copy was added
    // to the frame's one pass.
    EXPECT_EQ(FindCommand(passes[0], "draw"), nullptr);
}

TEST_F(MetalDisplayTest, ARenderTargetSwitchEndsThePassMakingTheOldTargetsMipmapsAndClearsTheNewOnLoad) {
    Build(64, 32, 1);
    // The frame is stepped by hand instead of through RunFrame, because the buffer has to be
    // inspected while its last pass is still open.
    StartFrameRenderingMTL(surface);
    MetalPrepareFrame(surface);
    device->BeginFrame();
    RenderSurfaceMetal* mipmapped =
        static_cast<RenderSurfaceMetal*>(device->CreateRenderColorSurface(7001, 16, 16, 1, kTexDim2D, 0, 0));
    ASSERT_NE(mipmapped, nullptr);
    // The surface is made without these flags and gets them here, before it becomes the target,
    // because the mipmaps are generated when its pass ends.
    mipmapped->flags |= kMetalSurfaceFlagMipmapped | kMetalSurfaceFlagAutoMipmaps;
    // The first switch opens a pass on the mipmapped surface and the second ends it. Nothing is
    // drawn between them, and still the pass is recorded and its mipmaps are made.
    SetMetalRenderTarget(mipmapped, static_cast<RenderSurfaceMetal*>(surface->renderDepthBuffer));
    SetMetalRenderTarget(static_cast<RenderSurfaceMetal*>(surface->renderColorBuffer),
                         static_cast<RenderSurfaceMetal*>(surface->renderDepthBuffer));
    mtl::CommandBuffer* buffer = GetCurrentMetalCommandBuffer();
    ASSERT_NE(buffer, nullptr);
    const std::vector<std::string> lines = mtl::describe(buffer);
    // render (the mipmapped target), blit (its mipmaps), render (the new pair, open).
    std::vector<std::string> kinds;
    // Encoder headings start with "-- " in the description; filtering on that leaves the order of
    // the passes without their commands.
    for (const std::string& line : lines)
        if (line.compare(0, 3, "-- ") == 0) kinds.push_back(line);
    EXPECT_EQ(kinds, (std::vector<std::string>{"-- render", "-- blit", "-- render"}));
    EXPECT_EQ(mipmapped->texture->mipmapsGenerated, 1);
    auto* open = dynamic_cast<const mtl::RenderCommandEncoder*>(buffer->encoders.back());
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->ended);
    EXPECT_EQ(open->pass.colorAttachments[0]->loadAction, mtl::LoadActionClear);
    EXPECT_EQ(open->pass.depthAttachment->loadAction, mtl::LoadActionClear);
    EXPECT_EQ(GetMetalModuleState().passState, kMetalEncoderOpen);
    // The open pass must end before the surfaces go and before the buffer is released, since an
    // encoder has to be ended before its buffer is let go.
    EndMetalRenderPass();
    device->DestroyRenderSurface(mipmapped);
    EndFrameRenderingMTL(surface);
    // Taking the buffer passes its ownership to the test, which releases it without a commit, so
    // this frame completes nothing.
    mtl::CommandBuffer* taken = TakeMetalCommandBuffer();
    mtl::release(taken);
    mtl::drainAutoreleasePool();
}

// --- Launch: the shell's probe, its Metal services, the device -----------------------------------------

class MetalShellLaunchTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testsupport::StartPlayerObjectModel(&RegisterMetalDisplaySuiteClasses); }
    void SetUp() override {
        // Discards assertion failures recorded by earlier tests, so that the check for none at the
        // end of a launch speaks for that launch alone.
        ios::TakeAssertionFailures();
        ResetGraphicsCaps();
        SetMetalShellServices(MetalShellServices());
        MorvaSetSelectedRenderingAPI(apiNone);
        ios::SetSystemNameAndVersion("iPhone OS", "8.2");
        // Follows the name and version set just above, so the flags reflect 8.2 and not what an
        // earlier test had set.
        SetSystemVersionFlags();
        // Both the framework and a device are made available, so the probe finds what it needs to
        // choose Metal.
        ios::SetFrameworkAvailable(ios::Framework::Metal, true);
        ios::SetMetalDeviceAvailable(true);
        ios::Screen::Main().Set(64, 32, 1, 1);
        SetCanUseCVTextureCache(true);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
    }
    void TearDown() override {
        // The device goes first, then the displays it was started on, and the services are cleared
        // last. Availability is switched off again so that later suites do not find Metal by
        // accident.
        DestroyGfxDevice();
        DisplayManager::Destroy();
        ios::ReleaseScreenManager();
        ios::Screen::Main().Reset();
        SetMetalShellServices(MetalShellServices());
        MorvaSetSelectedRenderingAPI(apiNone);
        ios::SetFrameworkAvailable(ios::Framework::Metal, false);
        SetCanUseCVTextureCache(false);
        mtl::drainAutoreleasePool();
        ResetGraphicsCaps();
    }
    // The launch's rendering-API choice, which installs the Metal services when Metal wins.
    void ChooseRenderingAPI() {
        // The controller is a local that ends with this call. The selected API and the installed
        // services are kept elsewhere, so the tests can use them afterwards.
        MorvaAppController controller;
        controller.selectRenderingAPI();
    }
    // Makes a 2 × 2 image of four bytes per pixel holding seed, seed + 1 and so on, 16 bytes in
    // all: seed 3 gives 3 to 18. The memory is touched only between Lock and Unlock, and the same
    // bytes are copied out for comparison. The caller releases the image.
    static ios::PixelBuffer* Frame(uint8_t seed, std::vector<uint8_t>* bytes) {
        ios::PixelBuffer* image = ios::PixelBuffer::Create(2, 2);
        image->Lock();
        for (int i = 0; i < 16; ++i) image->BaseAddress()[i] = uint8_t(seed + i);
        bytes->assign(image->BaseAddress(), image->BaseAddress() + 16);
        image->Unlock();
        return image;
    }
    // Reads the whole of mipmap level 0 with tightly packed rows. A 2 × 2 texture gives 2 * 2 * 4
    // = 16 bytes, the same layout that Frame writes.
    static std::vector<uint8_t> Read(mtl::Texture* texture) {
        std::vector<uint8_t> bytes(size_t(texture->width * texture->height * 4));
        mtl::getBytes(texture, bytes.data(), texture->width * 4,
                      mtl::Region{{0, 0, 0}, {texture->width, texture->height, 1}}, 0);
        return bytes;
    }
};

TEST_F(MetalShellLaunchTest, TheProbeInstallsTheShellServicesAndTheEngineGetsARealMetalDevice) {
    DisplayManager::Initialize();
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    ASSERT_NE(main, nullptr);
    // Before the choice: no API, no device, and a Metal device asked for directly is not made.
    EXPECT_FALSE(InitializeGfxDevice(MorvaSelectedRenderingAPI()));
    EXPECT_FALSE(IsGfxDevice());
    // Without shell services there is no Metal device to take, so the creation gives null instead
    // of a device that cannot draw.
    EXPECT_EQ(CreateRealGfxDevice(kGfxRendererMetal), nullptr);
    EXPECT_EQ(main->surface(), nullptr);

    ChooseRenderingAPI();
    ASSERT_EQ(MorvaSelectedRenderingAPI(), apiMetal);
    EXPECT_NE(GetMetalShellServices().getMetalDevice, nullptr);
    ASSERT_NE(MorvaShellMetalDevice(), nullptr);

    ASSERT_TRUE(InitializeGfxDevice(MorvaSelectedRenderingAPI()));
    GfxDevice& device = GetGfxDevice();
    EXPECT_EQ(device.GetRenderer(), kGfxRendererMetal);
    EXPECT_EQ(device.GetNativeDevicePointer(), MorvaShellMetalDevice());
    // The device started the main display: a Metal surface whose queue the frames take buffers from.
    ASSERT_NE(main->surface(), nullptr);
    ASSERT_EQ(main->surface()->api, apiMetal);
    // The cast is sound only because the surface's api was checked to be Metal just before; a
    // surface of another API has another type.
    auto* metal = static_cast<MorvaDisplaySurfaceMTL*>(main->surface());
    EXPECT_EQ(metal->device, MorvaShellMetalDevice());
    EXPECT_EQ(MorvaGetMetalCommandQueue(), metal->commandQueue);
    device.BeginFrame();
    EXPECT_EQ(GetMetalModuleState().commandQueue, metal->commandQueue);
    EXPECT_NE(GetMetalModuleState().commandBuffer, nullptr);
    device.EndFrame();
    // The frame was begun and ended just to look at its command buffer. Taking the buffer and
    // releasing it drops the frame without a commit.
    mtl::release(TakeMetalCommandBuffer());
    // A camera frame sampled through the cache is the texture the engine's camera texture binds.
    CMVideoSampling sampling;
    CMVideoSampling_Initialize(&sampling);
    std::vector<uint8_t> bytes;
    ios::PixelBuffer* image = Frame(3, &bytes);
    ios::SampleBuffer* sample = ios::SampleBuffer::Create(image);
    int32_t width = 0, height = 0;
    // The result is the texture's address as an integer, with 0 for a failure, which is why it is
    // tested against 0 before being passed on.
    const uintptr_t frame = CMVideoSampling_SampleBuffer(&sampling, sample, &width, &height);
    ASSERT_NE(frame, 0u);
    CameraCaptureRecord record;
    record.textureID = 9100;
    WebCamTexture::SetCameraFrameTexture(intptr_t(frame), &record);
    const MetalTextureRecord* bound = static_cast<GfxDeviceMetal&>(device).FindTexture(record.textureID);
    ASSERT_NE(bound, nullptr);
    // The same pointer shows that the engine binds the cache's texture itself and not a copy; the
    // bytes below then match those written into the camera's image.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bound->texture), frame);
    EXPECT_EQ(Read(bound->texture), bytes);
    // The engine's binding is removed while the cache's texture still exists, before the sampling
    // that holds it is shut down.
    device.DeleteTexture(record.textureID);
    sample->Release();
    image->Release();
    CMVideoSampling_Uninitialize(&sampling);
    // Destroyed here, ahead of TearDown, so that the check below covers the display's destruction
    // as well as its start.
    DisplayManager::Destroy();
    // No step of the Metal start took the display for an OpenGL ES one.
    EXPECT_TRUE(ios::TakeAssertionFailures().empty());
}

// Feeds several frames through one sampling, then a failure and some refused requests, and checks
// after each what the sampling still holds.
TEST_F(MetalShellLaunchTest, VideoFramesBecomeMetalTexturesThroughTheCache) {
    ChooseRenderingAPI();
    ASSERT_EQ(MorvaSelectedRenderingAPI(), apiMetal);
    CMVideoSampling sampling;
    CMVideoSampling_Initialize(&sampling);
    ASSERT_NE(sampling.cvTextureCache, nullptr);
    // Checked before the cast below, which is right only for a cache of the Metal kind.
    ASSERT_EQ(sampling.cvTextureCache->kind(), ios::VideoCacheObject::Kind::MetalCache);
    EXPECT_EQ(sampling.glTex[0], 0u);
    const auto* cache = static_cast<const ios::MetalTextureCache*>(sampling.cvTextureCache);
    EXPECT_EQ(cache->Device(), MorvaShellMetalDevice());
    // Three different seeds give three different pictures, so a texture left over from the
    // previous frame would fail the byte comparison.
    for (uint8_t seed : {uint8_t(1), uint8_t(40), uint8_t(90)}) {
        std::vector<uint8_t> expected;
        ios::PixelBuffer* image = Frame(seed, &expected);
        ios::SampleBuffer* sample = ios::SampleBuffer::Create(image);
        int32_t width = 0, height = 0;
        const uintptr_t result = CMVideoSampling_SampleBuffer(&sampling, sample, &width, &height);
        auto* texture = reinterpret_cast<mtl::Texture*>(result);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(texture->pixelFormat, mtl::PixelFormatBGRA8Unorm);
        EXPECT_EQ(Read(texture), expected) << int(seed);
        EXPECT_EQ(CMVideoSampling_LastSampledTexture(&sampling), result);
        // One live texture: the previous one went back and the cache was flushed.
        EXPECT_EQ(cache->LiveTextureCount(), 1);
        EXPECT_EQ(cache->PendingReleaseCount(), 0u);
        // The sampling refers to the newest image, which stays its current one until the next
        // sample or the shutdown.
        EXPECT_EQ(sampling.cvImageBuffer, image);
        sample->Release();
        image->Release();
    }
    // A failed texture: 0, printed, and the image buffer is still kept.
    std::vector<uint8_t> bytes;
    ios::PixelBuffer* image = Frame(7, &bytes);
    ios::SampleBuffer* sample = ios::SampleBuffer::Create(image);
    // Applies to the next creation alone, and is set after the image and sample exist so that the
    // sampling call below is the one that meets it.
    ios::MetalTextureCache::FailNextTextureCreationForTests(ios::kVideoTextureCacheAllocationFailed);
    int32_t width = 0, height = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(CMVideoSampling_SampleBuffer(&sampling, sample, &width, &height), 0u);
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6663"),
        std::string::npos);
    EXPECT_EQ(sampling.cvImageBuffer, image);
    // After a failure the last texture is 0 and not the previous frame's, so a caller cannot
    // mistake an old picture for the new one.
    EXPECT_EQ(CMVideoSampling_LastSampledTexture(&sampling), 0u);
    // Refusals: a size other than the image's, a missing image or cache.
    testing::internal::CaptureStdout();
    // The image is 2 × 2, so asking for 4 × 2 is refused. Output is captured around this call to
    // keep its message out of the test's log.
    EXPECT_EQ(CreateTextureFromCVTextureCache(sampling.cvTextureCache, image, 4, 2), nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(CreateTextureFromCVTextureCache(sampling.cvTextureCache, nullptr, 2, 2), nullptr);
    EXPECT_EQ(CreateTextureFromCVTextureCache(nullptr, image, 2, 2), nullptr);
    sample->Release();
    image->Release();
    // Clears the cache, its texture and the image buffer, so that the three pointers checked below
    // are null and nothing stale can be reached through the struct.
    CMVideoSampling_Uninitialize(&sampling);
    EXPECT_EQ(sampling.cvTextureCache, nullptr);
    EXPECT_EQ(sampling.cvTextureCacheTexture, nullptr);
    EXPECT_EQ(sampling.cvImageBuffer, nullptr);
}

TEST_F(MetalShellLaunchTest, AReadableTargetComesFromTheCacheAndGoesWithIt) {
    ChooseRenderingAPI();
    ASSERT_EQ(MorvaSelectedRenderingAPI(), apiMetal);
    MorvaDisplaySurfaceMTL* surface = CreateDisplaySurfaceMTL(nullptr);
    surface->systemW = 64, surface->systemH = 32;
    CreateSystemRenderingSurfaceMTL(surface);
    // Counted after the system surface is made, so the number covers what stays throughout, and
    // any growth later comes from the target's own objects.
    const size_t liveBefore = mtl::liveObjectCount();
    struct Case {
        unsigned w, h;
    };
    // The first size differs from the 64 × 32 screen and the second equals it, which separates a
    // target made for its size from one made for the cache.
    for (const Case& c : {Case{32, 16}, Case{64, 32}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        surface->targetW = c.w, surface->targetH = c.h;
        surface->useCVTextureCache = 1;
        CreateRenderingSurfaceMTL(surface);
        // Even at the screen's size a cache request makes a target: the cache's texture over a pixel buffer.
        ASSERT_NE(surface->cvTextureCache, nullptr);
        ASSERT_NE(surface->cvTextureCacheTexture, nullptr);
        auto* buffer = static_cast<ios::PixelBuffer*>(surface->cvPixelBuffer);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->Width(), int32_t(c.w));
        EXPECT_EQ(buffer->Height(), int32_t(c.h));
        ASSERT_NE(surface->targetColorRT, nullptr);
        // The target is the texture inside the cache's object, not one created beside it, so what
        // is drawn ends up in the pixel buffer.
        EXPECT_EQ(surface->targetColorRT, GetMetalTextureFromCVTextureCache(
                                              static_cast<ios::VideoCacheObject*>(surface->cvTextureCacheTexture)));
        EXPECT_EQ(surface->targetColorRT->label, "targetColorRT");
        EXPECT_EQ(surface->targetColorRT->width, c.w);
        // Without the cache the target is a texture of its own and every cache object goes.
        surface->useCVTextureCache = 0;
        // The same call both drops the cache's objects and decides again on a target, with no
        // destroy call needed in between.
        CreateRenderingSurfaceMTL(surface);
        EXPECT_EQ(surface->cvTextureCache, nullptr);
        EXPECT_EQ(surface->cvPixelBuffer, nullptr);
        EXPECT_EQ(surface->cvTextureCacheTexture, nullptr);
        // Without the cache the usual rule returns: 32 × 16 still needs a target, while 64 × 32
        // matches the screen and has none.
        EXPECT_EQ(surface->targetColorRT != nullptr, c.w != 64);
        DestroyRenderingSurfaceMTL(surface);
        // Back to the count taken before the loop, so neither the cached target nor the plain one
        // leaves an object behind, and the next size starts from the same state.
        EXPECT_EQ(mtl::liveObjectCount(), liveBefore);
    }
    DestroyDisplaySurfaceMTL(surface);
}

}  // namespace
