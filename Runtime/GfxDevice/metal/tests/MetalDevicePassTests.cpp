/*
 * Exercises device creation and the life of a render pass: how clears, target changes, discard
 * marks and presents turn into encoders with particular load and store actions. The fixture gives
 * each of its tests a fresh device and a hook that records clear quads. A pass test opens a frame
 * with StartFrame, drives the device, opens the pass with EnsureMetalRenderPass as a draw would,
 * and then reads either the live encoder in the module state or the command buffer that
 * FinishFrame returns. Caps, module state and the quad hook are global, so setup and teardown
 * order matters.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/GfxDevice/metal/tests/MetalTestShell.h"

namespace {

// A global because the hook below is a free function with no context argument, so it has no way to
// reach the fixture. Flags are kept in call order.
std::vector<uint32_t> g_MetalClearQuads;
void RecordMetalClearQuad(uint32_t flags, const float*) { g_MetalClearQuads.push_back(flags); }

// The shell is a member, so it is built before SetUp and destroyed after TearDown. The quad hook
// is therefore removed while the shell still exists.
struct MetalPassFixture : ::testing::Test {
    MetalTestShell shell;
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so device() is not used there
        // without a device; TearDown still runs.
        ASSERT_NE(shell.CreateDevice(), nullptr);
        // Without this, flags recorded by an earlier test in the same process would be counted in
        // the next one.
        g_MetalClearQuads.clear();
        SetMetalClearQuadFunction(&RecordMetalClearQuad);
    }
    void TearDown() override { SetMetalClearQuadFunction(nullptr); }
    GfxDeviceMetal& device() { return shell.Device(); }
};

// Each block is a scope of its own, so one shell and its device are gone before the next setup is
// tried. The first succeeds; the others take away the device, the bundle, the bundle's enabled
// state and finally the shell services, and expect null each time.
TEST(MetalDeviceCreation, FillsTheCapsAndRefusesWithoutDeviceOrBundle) {
    {
        MetalTestShell shell;
        MetalCapturedOutput output;
        GfxDeviceMetal* device = shell.CreateDevice();
        ASSERT_NE(device, nullptr);
        const GraphicsCaps& caps = GetGraphicsCaps();
        EXPECT_EQ(caps.driverVersionString, "Metal");
        // The value is 30 after a successful creation and 20 after the refused one below; the pair
        // shows that creation fills the caps and that a refusal comes before that step.
        EXPECT_EQ(caps.shaderCaps, 30);
        EXPECT_EQ(caps.rendererString, "Stand-in GPU");
        EXPECT_EQ(caps.maxTextureSize, 4096);
        EXPECT_EQ(caps.maxMRTs, 4);
        EXPECT_TRUE(caps.supportsRenderTextureFormat[2]);   // ARGBHalf
        EXPECT_TRUE(caps.supportsRenderTextureFormat[13]);  // RGHalf
        EXPECT_FALSE(caps.supportsRenderTextureFormat[7]);
        EXPECT_FALSE(caps.supportsRenderTextureFormat[9]);
        EXPECT_TRUE(caps.supportsTextureFormat[14]);
        EXPECT_FALSE(caps.supportsTextureFormat[34]);
        EXPECT_EQ(device->GetRenderer(), kGfxRendererMetal);
        EXPECT_EQ(device->GetDeviceIntOption(), -1);
        EXPECT_EQ(output.ConsoleCount("Init: screen size 64x32"), 1u);
        EXPECT_EQ(device->GetFogConstantBuffer()->label, "FogConstantBuffer");
        EXPECT_EQ(mtl::length(device->GetFogConstantBuffer()), 32768u);
        // One float4 of ones. The vertex descriptor code points inputs the mesh lacks at this
        // buffer, so a missing colour reads as opaque white.
        const float* ones = static_cast<const float*>(mtl::contents(device->GetDefaultAttributeBuffer()));
        EXPECT_EQ(std::vector<float>(ones, ones + 4), std::vector<float>(4, 1.0f));
        EXPECT_EQ(device->GetLastFogConstants()[0], -1.0f);
        EXPECT_EQ(device->GetNativeDevicePointer(), shell.metalDevice);
    }
    {
        MetalTestShell shell(/*withDevice=*/false);
        EXPECT_EQ(shell.CreateDevice(), nullptr);
        EXPECT_EQ(GetGraphicsCaps().shaderCaps, 20);  // caps untouched
    }
    {
        MetalTestShell shell(true, /*withBundle=*/false);
        MetalCapturedOutput output;
        EXPECT_EQ(shell.CreateDevice(), nullptr);
        EXPECT_EQ(output.Count("Metal framework bundle is not loaded"), 1u);
    }
    {
        MetalTestShell shell;
        // The bundle is present here but switched off, which has to refuse the device just as a
        // missing bundle does.
        shell.bundle->enabled = false;
        EXPECT_EQ(shell.CreateDevice(), nullptr);
    }
    {
        // A shell that never chose Metal: nothing is started, printed or made.
        SetMetalShellServices(MetalShellServices());
        MetalCapturedOutput output;
        EXPECT_EQ(CreateMetalGfxDevice(), nullptr);
        EXPECT_EQ(output.ConsoleCount("Init: screen size"), 0u);
    }
}

TEST(MetalDeviceCreation, TheDeviceFactoryMakesTheMetalDeviceForRenderer16) {
    MetalTestShell shell;
    // Registration has to precede CreateRealGfxDevice, which is given nothing but the renderer
    // number to find a constructor by.
    RegisterGfxDeviceMetal();
    GfxDevice* device = CreateRealGfxDevice(kGfxRendererMetal);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetRenderer(), 16);
    // This device came from the factory and not from shell.CreateDevice, so the test deletes it
    // itself, while the shell is still alive.
    delete device;
    // The registration would outlive the test, so it is taken back to leave later tests without a
    // Metal constructor.
    RegisterGfxDeviceConstructor(kGfxRendererMetal, nullptr);
}

TEST_F(MetalPassFixture, ClearBeforeDrawingBecomesTheLoadActionsOfOnePass) {
    shell.StartFrame(1);
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The flags 0x7 cover all three attachments, as the load actions checked below show; 0x1 in
    // the later tests clears colour.
    device().Clear(0x7, color, 1.0f, 3);
    EnsureMetalRenderPass();  // what a draw does first
    mtl::CommandBuffer* buffer = shell.FinishFrame();
    ASSERT_EQ(buffer->encoders.size(), 1u);
    auto* encoder = static_cast<mtl::RenderCommandEncoder*>(buffer->encoders[0]);
    EXPECT_TRUE(encoder->ended);
    const mtl::RenderPassDescriptor& pass = encoder->pass;
    ASSERT_NE(pass.colorAttachments[0], nullptr);
    EXPECT_EQ(pass.colorAttachments[0]->loadAction, mtl::LoadActionClear);
    // 0.5 is exact in binary, so comparing for equality holds even if the value is widened from
    // float to double on the way.
    EXPECT_EQ(pass.colorAttachments[0]->clearColor.green, 0.5);
    EXPECT_EQ(pass.depthAttachment->loadAction, mtl::LoadActionClear);
    EXPECT_EQ(pass.stencilAttachment->loadAction, mtl::LoadActionClear);
    EXPECT_EQ(pass.stencilAttachment->clearStencil, 3u);
    // The whole command list is compared: opening the pass sets viewport and scissor to the full
    // 64 x 32 target, and the clear adds no command of its own.
    EXPECT_EQ(mtl::describe(buffer),
              (std::vector<std::string>{"-- render", "setViewport 0 0 64 32 0 1", "setScissorRect 0 0 64 32"}));
    EXPECT_TRUE(g_MetalClearQuads.empty());
}

TEST_F(MetalPassFixture, AClearAfterDrawingBeganIsDrawnAsAQuadInsideThePass) {
    shell.StartFrame(1);
    // The order is the point of this test. Load actions are fixed when an encoder is created, so a
    // clear that comes after this call can no longer become one and has to be drawn.
    EnsureMetalRenderPass();
    device().Clear(0x1, nullptr, 1.0f, 0);
    mtl::CommandBuffer* buffer = shell.FinishFrame();
    ASSERT_EQ(buffer->encoders.size(), 1u);
    auto* encoder = static_cast<mtl::RenderCommandEncoder*>(buffer->encoders[0]);
    // The frame's surfaces were marked discardable, so the first pass does not load them.
    EXPECT_EQ(encoder->pass.colorAttachments[0]->loadAction, mtl::LoadActionDontCare);
    EXPECT_EQ(encoder->pass.depthAttachment->loadAction, mtl::LoadActionDontCare);
    EXPECT_EQ(g_MetalClearQuads, std::vector<uint32_t>{0x1});
}

TEST_F(MetalPassFixture, LoadAndStoreActionsFollowClearDiscardDontStoreAndSamples) {
    struct Case {
        bool clear;
        uint8_t discard, dontStore;
        int samples;
        mtl::LoadAction load;
        mtl::StoreAction store;
    };
    // The first two rows show that a clear wins over a discard mark of 2, which alone gives
    // DontCare. Without either, the old contents are loaded. For storing, dontStore gives DontCare
    // with one sample, but with 4 samples the resolve happens all the same, since the resolved
    // texture is what gets read later.
    const Case cases[] = {
        {true, 2, 0, 1, mtl::LoadActionClear, mtl::StoreActionStore},
        {false, 2, 0, 1, mtl::LoadActionDontCare, mtl::StoreActionStore},
        {false, 0, 0, 1, mtl::LoadActionLoad, mtl::StoreActionStore},
        {false, 0, 1, 1, mtl::LoadActionLoad, mtl::StoreActionDontCare},
        {false, 0, 1, 4, mtl::LoadActionLoad, mtl::StoreActionMultisampleResolve},
        {false, 0, 0, 2, mtl::LoadActionLoad, mtl::StoreActionMultisampleResolve},
    };
    shell.StartFrame(1);
    RenderSurfaceMetal* depth = shell.MakeDepthSurface(16, 16);
    for (const Case& c : cases) {
        // A new colour surface on each turn makes the targets differ from the previous ones;
        // repeated targets would be skipped and the old encoder would be examined again.
        RenderSurfaceMetal* color = shell.MakeColorSurface(16, 16, c.samples);
        color->discard = c.discard;
        color->dontStore = c.dontStore;
        RenderSurfaceHandle colors[1] = {color};
        device().SetRenderTargets(1, colors, depth, 0, 0);
        // No EnsureMetalRenderPass follows in this branch, yet an encoder is expected right after
        // it, so Clear has to open the pass by itself.
        if (c.clear)
            device().Clear(0x1, nullptr, 1.0f, 0);
        else
            EnsureMetalRenderPass();
        auto* encoder = GetMetalModuleState().encoder;
        ASSERT_NE(encoder, nullptr);
        const mtl::RenderPassAttachmentDescriptor* attachment = encoder->pass.colorAttachments[0];
        EXPECT_EQ(attachment->loadAction, c.load) << c.samples << " " << int(c.discard) << int(c.dontStore);
        EXPECT_EQ(attachment->storeAction, c.store) << c.samples << " " << int(c.discard) << int(c.dontStore);
        EXPECT_EQ(attachment->resolveTexture, c.samples > 1 ? color->secondTexture : nullptr);
        // The marks count for one pass. If they stayed set, the next pass on this surface would
        // drop contents that nobody asked to discard.
        EXPECT_EQ(color->discard, 0);
        EXPECT_EQ(color->dontStore, 0);
    }
    shell.FinishFrame();
}

TEST_F(MetalPassFixture, SameTargetsChangeNothingUntilPresentForgetsThem) {
    shell.StartFrame(1);
    // Taken after StartFrame, because the back buffer is already the current target by then; the
    // checks compare against this base and not against a fixed number.
    int changes = device().GetFrameStats().renderTargetChanges;
    RenderSurfaceHandle colors[1] = {&GetMetalModuleState().backBufferColor};
    device().SetRenderTargets(1, colors, &GetMetalModuleState().backBufferDepth, 0, 0);
    EXPECT_EQ(device().GetFrameStats().renderTargetChanges, changes);
    EnsureMetalRenderPass();
    device().PresentToScreen();
    EXPECT_EQ(shell.presents, 1);
    EXPECT_EQ(GetMetalModuleState().passState, kMetalPassEnded);
    // These are the same handles as before, but the present has dropped the remembered targets, so
    // this call counts as a change.
    device().SetRenderTargets(1, colors, &GetMetalModuleState().backBufferDepth, 0, 0);
    EXPECT_EQ(device().GetFrameStats().renderTargetChanges, changes + 1);
    shell.FinishFrame();
}

TEST_F(MetalPassFixture, FacesAreClampedAndTheViewportFollowsTheMipLevel) {
    shell.StartFrame(1);
    RenderSurfaceMetal* color = shell.MakeColorSurface(256, 128);
    RenderSurfaceMetal* depth = shell.MakeDepthSurface(256, 128);
    RenderSurfaceHandle colors[1] = {color};
    // Mip level 2 shifts 256 x 128 down to the 64 x 32 viewport expected below. Face 7 is out of
    // range and becomes 5, the last of the six cube faces; -1 further down becomes 0.
    device().SetRenderTargets(1, colors, depth, 2, 7);
    EXPECT_EQ(GetMetalModuleState().targets.face, 5);
    int viewport[4], scissor[4];
    device().GetViewport(viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{0, 0, 64, 32}));
    device().DisableScissor();
    device().GetScissorRect(scissor);
    EXPECT_EQ(std::vector<int>(scissor, scissor + 4), (std::vector<int>{0, 0, 256, 128}));
    EXPECT_FALSE(device().IsScissorEnabled());
    device().SetRenderTargets(1, colors, depth, 0, -1);
    EXPECT_EQ(GetMetalModuleState().targets.face, 0);
    shell.FinishFrame();
}

TEST_F(MetalPassFixture, AutomaticMipmapsAreGeneratedWhenThePassEnds) {
    shell.StartFrame(1);
    RenderSurfaceMetal* color =
        shell.MakeColorSurface(256, 128, 1, kMetalSurfaceFlagMipmapped | kMetalSurfaceFlagAutoMipmaps);
    // The larger side sets the count: 256 halves eight times to reach 1, which makes 9 levels.
    EXPECT_EQ(color->texture->mipmapLevelCount, 9u);
    RenderSurfaceMetal* depth = shell.MakeDepthSurface(256, 128);
    RenderSurfaceHandle colors[1] = {color};
    device().SetRenderTargets(1, colors, depth, 0, 0);
    EnsureMetalRenderPass();
    EXPECT_EQ(color->texture->mipmapsGenerated, 0);
    // Mipmaps need a blit encoder, and a command buffer can have one encoder open at a time, so
    // generation has to wait until the render encoder has ended.
    EndMetalRenderPass();
    EXPECT_EQ(color->texture->mipmapsGenerated, 1);
    mtl::CommandBuffer* buffer = shell.FinishFrame();
    EXPECT_EQ(MetalCommandsStartingWith(buffer, "-- "), (std::vector<std::string>{"-- render", "-- blit"}));
}

TEST_F(MetalPassFixture, StartNotificationOncePerFrameAndTheCommandBufferGoesToTheShell) {
    shell.StartFrame(1);
    device().BeginFrame();
    device().EndFrame();
    device().BeginFrame();
    // The extra BeginFrame calls inside the same frame must not notify again; the count reaches 2
    // only after the next StartFrame.
    EXPECT_EQ(shell.startNotifications, 1);
    mtl::CommandBuffer* first = shell.FinishFrame();
    shell.StartFrame(2);
    EXPECT_EQ(shell.startNotifications, 2);
    mtl::CommandBuffer* second = shell.FinishFrame();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->status, mtl::CommandBufferStatusCommitted);
}

TEST_F(MetalPassFixture, APassWithoutColourOrDepthIsSkippedWithAnError) {
    shell.StartFrame(1);
    RenderSurfaceMetal* color = shell.MakeColorSurface(16, 16);
    RenderSurfaceHandle colors[1] = {color};
    MetalCapturedOutput output;
    // The null depth surface is accepted here; the error comes when the pass is opened. No encoder
    // is made then, and the frame still finishes with an empty command buffer.
    device().SetRenderTargets(1, colors, nullptr, 0, 0);
    EnsureMetalRenderPass();
    EXPECT_EQ(GetMetalModuleState().encoder, nullptr);
    EXPECT_EQ(output.Count("needs colour target 0 and a depth surface"), 1u);
    mtl::CommandBuffer* buffer = shell.FinishFrame();
    EXPECT_TRUE(buffer->encoders.empty());
}

}  // namespace
