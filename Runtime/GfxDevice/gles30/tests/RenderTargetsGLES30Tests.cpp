// The ES 3 device's render targets on Mesa: switching, surface creation by flags and samples,
// discards, destroying the current target, screenshots (refused formats, multisampled back buffers
// resolved first), image read-back with its clipping, grabs by one or two blits, and resolves.

#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Textures/Image.h"
#include "platform/ios/MainGLContext.h"

namespace gles30test {
namespace {

// Drives the device through es3 and checks each result from the outside: by the GL calls logged,
// the text captured, the pixels read back, or GL's own state set against the device's record. The
// helpers bind a target and paint a known picture, blue with a red square, so a pixel's colour
// tells which part of the source was copied. Tests that leave a surface of their own bound rebind
// the back buffer before destroying it, except where destroying a bound surface is itself part of
// the test.
class TargetsES3Test : public DeviceES3Test {
  protected:
    void BindBack() {
        RenderSurfaceHandle back[1] = {es3->GetBackBufferColorSurface()};
        es3->SetRenderTargets(1, back, es3->GetBackBufferDepthSurface(), 0, -1);
    }
    void Bind(RenderSurfaceHandle color, RenderSurfaceHandle depth = nullptr) {
        RenderSurfaceHandle colors[1] = {color};
        es3->SetRenderTargets(1, colors, depth, 0, -1);
    }
    // The count keeps running, so a test takes a reading first and compares the difference.
    int Switches() { return es3->GetFrameStats().renderTargetChanges; }
    // Clears the bound target to one colour and a 4 x 4 square at (12, 22) to another.
    void PaintMarker() {
        const float blue[4] = {0, 0, 1, 1};
        es3->Clear(1, blue, 1.0f, 0);
        // The scissor confines the second clear to x 12 to 15 and y 22 to 25. It has to be off
        // again afterwards, because in GL it limits blits as well as clears.
        es3->SetScissorRect(12, 22, 4, 4);
        const float red[4] = {1, 0, 0, 1};
        es3->Clear(1, red, 1.0f, 0);
        es3->DisableScissor();
    }
};

TEST_F(TargetsES3Test, TheBackBufferSetTwiceBindsOnceAndCountsOneSwitch) {
    RenderSurfaceHandle color = es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 1, 2, 0, 0);
    // Another target is bound first so that the first BindBack is a real change. The count is read
    // after this bind, which keeps this switch out of the expected difference of one.
    Bind(color);
    int before = Switches();
    GLCallLog log;
    BindBack();
    BindBack();
    EXPECT_EQ(log.Count("glBindFramebuffer"), 1u) << log.All();
    EXPECT_EQ(Switches(), before + 1);
    EXPECT_EQ(es3->GetState().currentFramebuffer, es3->GetState().backBufferFramebuffer);
    es3->DestroyRenderSurface(color);
}

TEST_F(TargetsES3Test, SurfacesFollowFlagsSamplesAndDimension) {
    auto kind = [](RenderSurfaceHandle h) { return static_cast<RenderSurfaceGLES30*>(h)->kind; };
    // The surfaces differ from one another by few arguments: 0x40 yields a placeholder, 0 a plain
    // texture, and 0x4 the same texture with an sRGB format.
    RenderSurfaceHandle placeholder = es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 1, 2, 0, 0x40);
    EXPECT_EQ(kind(placeholder), kSurfaceDummyGLES30);
    RenderSurfaceHandle texture = es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 1, 2, 0, 0);
    EXPECT_EQ(kind(texture), kSurfaceTexture2DGLES30);
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(texture)->internalFormat, uint32_t(GL_RGBA8));
    RenderSurfaceHandle srgb = es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 1, 2, 0, 0x4);
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(srgb)->internalFormat, uint32_t(GL_SRGB8_ALPHA8));
    GetGraphicsCaps().gles.maxSamples = 4;
    // Eight samples are asked for with the limit just set to 4, so the surface is cut down to 4
    // and becomes a renderbuffer instead of a texture.
    RenderSurfaceHandle msaa = es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 8, 2, 0, 0);
    EXPECT_EQ(kind(msaa), kSurfaceRenderBufferGLES30);
    EXPECT_EQ(msaa->samples, 4);
    GLint samples = 0;
    // GL is asked as well, since the surface's record could say 4 while the storage was made with
    // another count.
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<RenderBufferGLES30*>(msaa)->renderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
    // Dimension 3 gives null, so there is nothing to destroy. Depth format 0 below gives a
    // placeholder object instead, which must be destroyed like the others.
    EXPECT_EQ(es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 1, 3, 0, 0), nullptr) << "no 3D targets";
    RenderSurfaceHandle noDepth = es3->CreateRenderDepthSurface(NewTextureID(), 16, 16, 1, 2, 0, 0);
    EXPECT_EQ(kind(noDepth), kSurfaceDummyGLES30);
    GLCallLog log;
    // With 0x8 the depth texture is set up for comparison: sampling it yields the result of a
    // less-or-equal test against a reference, not the stored depth.
    RenderSurfaceHandle shadow = es3->CreateRenderDepthSurface(NewTextureID(), 16, 16, 1, 2, 1, 0x8);
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(shadow)->internalFormat, uint32_t(GL_DEPTH_COMPONENT16));
    EXPECT_EQ(log.Count(GLText("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE})),
              1u);
    EXPECT_EQ(log.Count(GLText("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL})), 1u);
    for (RenderSurfaceHandle h : {placeholder, texture, srgb, msaa, noDepth, shadow}) es3->DestroyRenderSurface(h);
}

TEST_F(TargetsES3Test, DiscardIsImmediateWhenAttachedAndDeferredOtherwise) {
    RenderSurfaceHandle color = es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 1, 2, 0, 0);
    RenderSurfaceHandle depth = es3->CreateRenderDepthSurface(0, 16, 16, 1, 2, 2, 0);
    RenderSurfaceHandle loose = es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 1, 2, 0, 0);
    Bind(color, depth);
    GLCallLog log;
    es3->DiscardContents(depth);
    // The whole log is compared, not a count, so one extra GL call during the discard fails the
    // test.
    EXPECT_EQ(log.All(), GLText("glInvalidateFramebuffer", {1, GL_DEPTH_STENCIL_ATTACHMENT}) + "\n");
    // The call list is static and still holds the invalidate, so it is emptied before the check
    // that the second discard makes no GL call.
    GLCallLog::calls.clear();
    es3->DiscardContents(loose);
    EXPECT_TRUE(GLCallLog::calls.empty());
    // The surface is not attached, so there is nothing to invalidate yet; the discard is only
    // noted in its load flags.
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(loose)->loadFlags, 1u);
    for (RenderSurfaceHandle h : {color, depth, loose}) es3->DestroyRenderSurface(h);
}

TEST_F(TargetsES3Test, DestroyingTheCurrentTargetsSurfaceMakesTheBackBufferCurrent) {
    RenderSurfaceHandle color = es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 1, 2, 0, 0);
    Bind(color);
    // The surface is destroyed while still bound. Both the device's record and GL's actual binding
    // are then checked, as either could be left pointing at the old framebuffer.
    es3->DestroyRenderSurface(color);
    EXPECT_EQ(es3->GetState().currentFramebuffer, es3->GetState().backBufferFramebuffer);
    EXPECT_EQ(GLuint(QueryFramebuffer()), ios::GetMainGLDisplay().framebuffer);
}

TEST_F(TargetsES3Test, AHalfFloatTargetIsRefusedForScreenshots) {
    RenderSurfaceHandle half = es3->CreateRenderColorSurface(NewTextureID(), 16, 16, 1, 2, 2, 0);
    Bind(half);
    std::vector<uint8_t> rgba(16 * 16 * 4);
    testsupport::GlesCapturedOutput output;
    EXPECT_FALSE(es3->CaptureScreenshot(0, 0, 16, 16, rgba.data()));
    EXPECT_EQ(output.Count("Active FBO is not compatible with screenshots"), 1u);
    Morva::Image image(4, 4, kTexFormatRGBA32);
    // The image has an ordinary format, so the refusal comes from the half-float source.
    EXPECT_FALSE(es3->ReadbackImage(image, 0, 0, 4, 4, 0, 0));
    BindBack();
    es3->DestroyRenderSurface(half);
}

TEST_F(TargetsES3Test, AMultisampledBackBufferIsResolvedBeforeItIsRead) {
    // A 4-sample 128 x 128 display of the test's own, installed as the shell's main surfaces.
    GLuint buffers[2] = {}, framebuffer = 0;
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, 128, 128);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, 128, 128);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    // GL calls a framebuffer complete only if its attachments agree in sample count, here 4 and 4.
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    RenderSurfaceBase* color = WrapMainColorSurfaceGLES30(nullptr, 0, buffers[0], 128, 128, true, 4, true);
    RenderSurfaceBase* depth = WrapMainDepthSurfaceGLES30(nullptr, 0, buffers[1], 128, 128, true, 4, true);
    RegisterFramebufferGLES30(color, depth, framebuffer);
    SetMainSurfacesAndBindGLES30(color, depth);
    es3->MakeBackBufferCurrent();
    es3->SetViewport(0, 0, 128, 128);
    PaintMarker();
    std::vector<uint8_t> rgba(100 * 50 * 4);
    {
        GLCallLog log;
        ASSERT_TRUE(es3->CaptureScreenshot(10, 20, 100, 50, rgba.data()));
        // ES 3 resolves a multisampled source only between identical rectangles. The blit
        // therefore runs from the origin to 10 + 100 = 110 and 20 + 50 = 70, and the pixels keep
        // their coordinates for the read at (10, 20).
        EXPECT_EQ(log.Count(GLText("glBlitFramebuffer", {0, 0, 110, 70, 0, 0, 110, 70, GL_COLOR_BUFFER_BIT})), 1u)
            << log.All();
        EXPECT_EQ(log.Count(GLText("glReadPixels", {10, 20, 100, 50})), 1u);
    }
    // Coordinates are relative to the captured rectangle: display pixel (12, 22) is (2, 2) here,
    // at byte (2 * 100 + 2) * 4 = 808.
    auto at = [&rgba](int x, int y) {
        return std::vector<uint8_t>(&rgba[(y * 100 + x) * 4], &rgba[(y * 100 + x) * 4 + 4]);
    };
    EXPECT_EQ(at(2, 2), (std::vector<uint8_t>{255, 0, 0, 255})) << "the marker at (12, 22)";
    EXPECT_EQ(at(10, 10), (std::vector<uint8_t>{0, 0, 255, 255}));
    // With no record current the bound framebuffer's own sample count decides.
    es3->GetState().currentFramebuffer = nullptr;
    // Zeroed so that the red found below must come from the second capture.
    std::fill(rgba.begin(), rgba.end(), 0);
    GLCallLog log;
    ASSERT_TRUE(es3->CaptureScreenshot(10, 20, 100, 50, rgba.data()));
    EXPECT_EQ(log.Count(GLText("glBlitFramebuffer", {0, 0, 110, 70, 0, 0, 110, 70, GL_COLOR_BUFFER_BIT})), 1u);
    EXPECT_EQ(at(2, 2), (std::vector<uint8_t>{255, 0, 0, 255}));
    // Back to the stand-in's display.
    GlesDeviceStateES3& s = es3->GetState();
    // The shell's surfaces go back in before the test's own are destroyed, so the main surfaces do
    // not refer to destroyed records. The GL names are deleted last.
    SetMainSurfacesAndBindGLES30(s.shellColor, s.shellDepth);
    DestroyMainSurfaceGLES30(color);
    DestroyMainSurfaceGLES30(depth);
    es3->MakeBackBufferCurrent();
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(TargetsES3Test, ReadbackImageReadsDirectlyOrThroughACopyAndClips) {
    PaintMarker();
    Morva::Image direct(4, 4, kTexFormatRGBA32);
    {
        GLCallLog log;
        ASSERT_TRUE(es3->ReadbackImage(direct, 12, 22, 4, 4, 0, 0));
        EXPECT_EQ(log.Count(GLText("glReadPixels", {12, 22, 4, 4})), 1u);
    }
    EXPECT_EQ(direct.GetImageData()[0], 255);
    Morva::Image offset(12, 4, kTexFormatRGBA32);
    // The filler 7 occurs in neither painted colour, so it marks pixels the read-back left alone.
    std::memset(offset.GetImageData(), 7, 12 * 4 * 4);
    ASSERT_TRUE(es3->ReadbackImage(offset, 12, 22, 4, 4, 5, 0));
    EXPECT_EQ(offset.GetRowPtr(0)[5 * 4], 255) << "copied at x 5";
    EXPECT_EQ(offset.GetRowPtr(0)[4 * 4], 7) << "left of it untouched";
    // A destination running past the image is clipped to it.
    Morva::Image small(4, 4, kTexFormatRGBA32);
    std::memset(small.GetImageData(), 7, 64);
    GLCallLog log;
    ASSERT_TRUE(es3->ReadbackImage(small, 0, 0, 16, 16, 2, 2));
    // From (2, 2) a 4 x 4 image has room for 4 - 2 = 2 pixels each way, so only 2 x 2 of the
    // requested 16 x 16 are read.
    EXPECT_EQ(log.Count(GLText("glReadPixels", {0, 0, 2, 2})), 1u) << log.All();
    EXPECT_EQ(small.GetRowPtr(1)[1 * 4], 7);
    EXPECT_FALSE(es3->ReadbackImage(small, 0, 0, 4, 4, 9, 0)) << "nothing of the rectangle lands in the image";
}

TEST_F(TargetsES3Test, AGrabBlitsOnceOrTwice) {
    PaintMarker();
    int id = NewTextureID();
    RenderSurfaceHandle target = es3->CreateRenderColorSurface(id, 32, 32, 1, 2, 0, 0);
    {
        GLCallLog log;
        es3->GrabIntoRenderTexture(target, nullptr, 0, 0, 32, 32);
        EXPECT_EQ(log.Count("glBlitFramebuffer"), 1u) << log.All();
    }
    {
        GLCallLog log;
        // This rectangle starts away from the origin and takes two blits, one of which moves it to
        // (0, 0). The marker then lands at 12 - 4 = 8 and 22 - 14 = 8, where the first grab had
        // left blue.
        es3->GrabIntoRenderTexture(target, nullptr, 4, 14, 16, 16);
        EXPECT_EQ(log.Count("glBlitFramebuffer"), 2u) << log.All();
        EXPECT_EQ(log.Count(GLText("glBlitFramebuffer", {4, 14, 20, 30, 0, 0, 16, 16, GL_COLOR_BUFFER_BIT})), 1u);
    }
    std::vector<uint8_t> pixels = ReadTextureLevel(es3->GetNativeTextureID(id), 32, 32);
    ASSERT_EQ(pixels.size(), 32u * 32u * 4u);
    EXPECT_EQ(pixels[(8 * 32 + 8) * 4], 255) << "the marker lands at (8, 8)";
    EXPECT_EQ(pixels[(8 * 32 + 8) * 4 + 2], 0);
    EXPECT_EQ(GLuint(QueryFramebuffer()), ios::GetMainGLDisplay().framebuffer) << "the target is bound again";
    GetGraphicsCaps().gles.maxSamples = 4;
    RenderSurfaceHandle msaa = es3->CreateRenderColorSurface(0, 16, 16, 4, 2, 0, 0);
    testsupport::GlesCapturedOutput output;
    es3->GrabIntoRenderTexture(msaa, nullptr, 0, 0, 16, 16);
    EXPECT_EQ(output.Count("Grabbing to MSAA RenderSurfaces is not supported"), 1u);
    es3->DestroyRenderSurface(msaa);
    es3->DestroyRenderSurface(target);
}

TEST_F(TargetsES3Test, AResolveCopiesTheAttachedSourceAndRefusesOtherSources) {
    GetGraphicsCaps().gles.maxSamples = 4;
    RenderSurfaceHandle msaa = es3->CreateRenderColorSurface(0, 32, 32, 4, 2, 0, 0);
    int id = NewTextureID();
    RenderSurfaceHandle resolved = es3->CreateRenderColorSurface(id, 32, 32, 1, 2, 0, 0);
    Bind(msaa);
    es3->SetViewport(0, 0, 32, 32);
    PaintMarker();
    {
        testsupport::GlesCapturedOutput output;
        GLCallLog log;
        // The single-sampled surface is given as the source while the multisampled one is bound,
        // so the call reports it and copies nothing.
        es3->ResolveColorSurface(resolved, msaa);
        EXPECT_EQ(log.Count("glBlitFramebuffer"), 0u);
        EXPECT_EQ(output.Count("not attached to the current render target"), 1u);
    }
    es3->ResolveColorSurface(msaa, resolved);
    std::vector<uint8_t> pixels = ReadTextureLevel(es3->GetNativeTextureID(id), 32, 32);
    ASSERT_FALSE(pixels.empty());
    // Pixel (13, 23) lies inside the marker and is checked for red; (2, 2) lies outside it and is
    // checked for blue.
    EXPECT_EQ(pixels[(23 * 32 + 13) * 4], 255);
    EXPECT_EQ(pixels[(2 * 32 + 2) * 4 + 2], 255);
    BindBack();
    es3->DestroyRenderSurface(msaa);
    es3->DestroyRenderSurface(resolved);
}

}  // namespace
}  // namespace gles30test
