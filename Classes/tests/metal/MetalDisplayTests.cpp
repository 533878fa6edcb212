// The Metal display's frames through the stand-in framework's recorded commands: the layer's
// drawable is presented by the frame's command buffer, the buffer is committed, and its completion
// reports the frame's index back to the device in order.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/MetalHelper.h"
#include "Classes/MorvaAppController.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "platform/metal/Metal.h"

namespace {

MorvaDisplaySurfaceMTL* s_MetalDisplayTestSurface = nullptr;
mtl::Device* s_MetalDisplayTestDevice = nullptr;
mtl::Bundle* s_MetalDisplayTestBundle = nullptr;

class MetalDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGraphicsCaps();
        s_MetalDisplayTestDevice = new mtl::Device();
        s_MetalDisplayTestBundle = new mtl::Bundle();
        surface = new MorvaDisplaySurfaceMTL();
        *surface = MorvaDisplaySurfaceMTL{};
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
        SetMetalShellServices(services);
        device = static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice());
        ASSERT_NE(device, nullptr);
        SetGfxDevice(device), SetRealGfxDevice(device);
    }
    void TearDown() override {
        for (mtl::CommandBuffer* buffer : buffers) mtl::release(buffer);
        DestroyDisplaySurfaceMTL(surface);
        mtl::drainAutoreleasePool();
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
        StartFrameRenderingMTL(surface);
        const int frame = MetalPrepareFrame(surface);
        device->BeginFrame();
        const float black[4] = {0, 0, 0, 1};
        device->Clear(1, black, 1.0f, 0);
        PreparePresentMTL(surface);
        PresentMTL(surface);
        drawableTexture = surface->drawable != nullptr ? surface->drawable->texture : nullptr;
        device->EndFrame();
        EndFrameRenderingMTL(surface);
        MetalCommitFrame();
        // The buffer the drawable was presented by, kept past the pool for the checks.
        if (surface->layer->lastPresentedBy != nullptr)
            buffers.push_back(static_cast<mtl::CommandBuffer*>(mtl::retain(surface->layer->lastPresentedBy)));
        mtl::drainAutoreleasePool();
        return frame;
    }
    MorvaDisplaySurfaceMTL* surface = nullptr;
    GfxDeviceMetal* device = nullptr;
    std::vector<mtl::CommandBuffer*> buffers;       // one per presented frame, retained
    const mtl::Texture* drawableTexture = nullptr;  // the last frame's, compared only
};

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
    auto* encoder = dynamic_cast<const mtl::RenderCommandEncoder*>(buffer->encoders[0]);
    ASSERT_NE(encoder, nullptr);
    ASSERT_NE(encoder->pass.colorAttachments[0], nullptr);
    EXPECT_EQ(encoder->pass.colorAttachments[0]->texture, drawableTexture);

    EXPECT_NE(MetalLastCompletedFrame(), frame);
    mtl::completeCommandBuffer(buffer);
    EXPECT_EQ(MetalLastCompletedFrame(), frame);
    EXPECT_EQ(device->GetCompletedFrame(), frame);
    EXPECT_EQ(surface->layer->framesShown, 1);
}

TEST_F(MetalDisplayTest, TheCounterAdvancesPerFrameAndCompletionsArriveInOrder) {
    Build(64, 32, 1);
    std::vector<int> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(RunFrame());
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_EQ(frames[2], frames[1] + 1);
    EXPECT_EQ(MetalLastFrameIndex(), frames[2]);
    ASSERT_EQ(buffers.size(), 3u);
    EXPECT_EQ(surface->layer->presents, 3);
    EXPECT_EQ(surface->layer->drawablesMade, 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buffers[i]->status, mtl::CommandBufferStatusCommitted);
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
    const Case cases[] = {
        {64, 32, 1, false, false, false},
        {32, 16, 1, true, false, true},
        {64, 32, 4, false, true, false},
        {32, 16, 2, true, true, true},
    };
    for (const Case& c : cases) {
        Build(c.w, c.h, c.samples);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " samples " << c.samples);
        EXPECT_EQ(surface->targetColorRT != nullptr, c.target);
        EXPECT_EQ(surface->targetAAColorRT != nullptr, c.aa);
        if (c.aa) {
            EXPECT_EQ(surface->targetAAColorRT->label, "targetAAColorRT");
            EXPECT_EQ(surface->depthTex->textureType, mtl::TextureType2DMultisample);
        }
        if (c.target) EXPECT_EQ(surface->targetColorRT->label, "targetColorRT");
        EXPECT_EQ(surface->systemColorBuffer != nullptr, c.systemRecords);
        EXPECT_EQ(surface->systemDepthBuffer != nullptr, c.systemRecords);
        ASSERT_NE(surface->renderColorBuffer, nullptr);
        ASSERT_NE(surface->renderDepthBuffer, nullptr);
        auto* color = static_cast<RenderSurfaceMetal*>(surface->renderColorBuffer);
        EXPECT_EQ(color->width, int(c.w));
        // A multisampled target resolves into the off-screen target.
        if (c.aa && c.target) EXPECT_EQ(color->secondTexture, surface->targetColorRT);
        // Without a target the drawable's texture becomes the render colour at frame start.
        StartFrameRenderingMTL(surface);
        ASSERT_NE(surface->drawable, nullptr);
        if (!c.target)
            EXPECT_EQ(c.aa ? color->secondTexture : color->texture, surface->drawable->texture);
        else
            EXPECT_EQ(static_cast<RenderSurfaceMetal*>(surface->systemColorBuffer)->texture,
                      surface->drawable->texture);
        EndFrameRenderingMTL(surface);
        EXPECT_EQ(surface->drawable, nullptr);
        EXPECT_EQ(surface->systemColorTex, nullptr);
    }
}

}  // namespace
