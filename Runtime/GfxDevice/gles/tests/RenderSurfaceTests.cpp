/*
 * Exercises colour and depth surfaces as render targets: creation, selection, first-use clears,
 * discards, screen grabs and destruction. SetRenderTargetsGLES selects a set and returns whether
 * it differs from the current one; the tests call ApplyRenderTargetsGLES before they examine the
 * framebuffer or draw. Tests normally select the main surfaces again before destroying their own,
 * because destroying an active surface takes a separate path with a warning. GL entry points are
 * replaced by counting or recording functions where the calls themselves matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "platform/ios/MainGLContext.h"
#include "testsupport/GlesTestSupport.h"

namespace {
using testsupport::GlesCapturedOutput;
using testsupport::GlesPixelTest;

int s_BindFramebufferCalls = 0;
// Forwards straight to GL, so bindings still happen while they are counted.
void CountingBindFramebuffer(GLenum target, GLuint framebuffer) {
    ++s_BindFramebufferCalls;
    glBindFramebuffer(target, framebuffer);
}
std::vector<std::vector<GLenum>> s_Discards;
// Copies each attachment list, since the pointer need not stay valid after the call. Nothing is
// forwarded, so no contents are really discarded.
void RecordingDiscard(GLenum, GLsizei count, const GLenum* attachments) {
    s_Discards.emplace_back(attachments, attachments + count);
}

class RenderSurfaces : public GlesPixelTest {
  protected:
    void SetUp() override {
        GlesPixelTest::SetUp();
        // Applies the main surfaces up front, so their own first-use clear and binding are over
        // before a test starts to count.
        ApplyRenderTargetsGLES();
        s_Discards.clear();
        s_BindFramebufferCalls = 0;
    }
    void TearDown() override {
        // Restores the real function here as well, for the case that a failed assertion left a
        // test before its own restore.
        gGL.glBindFramebuffer = &glBindFramebuffer;
        GlesPixelTest::TearDown();
    }
    // Colour surfaces render into a texture with a new id, whereas NewDepth passes 0 as the
    // texture and so gets a renderbuffer.
    RenderSurfaceGLES* NewColor(int width = 8, int height = 8) {
        return CreateRenderColorSurfaceGLES(device->CreateTextureID(), width, height, 2, 0, 0, 1);
    }
    RenderSurfaceGLES* NewDepth(int width = 8, int height = 8, int format = 2) {
        return CreateRenderDepthSurfaceGLES(0, width, height, 0, format, 1);
    }
    // Asks GL for the binding instead of trusting what the code under test has recorded.
    GLuint Bound() {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return GLuint(bound);
    }
};

TEST_F(RenderSurfaces, RenderingIntoATextureClearsItOnFirstUse) {
    RenderSurfaceGLES* color = NewColor();
    RenderSurfaceGLES* depth = NewDepth();
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    DiscardContentsGLES(color);
    EXPECT_TRUE(SetRenderTargetsGLES(1, &color, depth, 0, -1));
    // Cleared between selecting and applying, so the one Clear found below must come from the
    // apply.
    device->ClearCalls();
    ApplyRenderTargetsGLES();
    EXPECT_EQ(gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    std::vector<std::string> clears = device->CallTexts("Clear");
    ASSERT_EQ(clears.size(), 1u) << "the first-use clear";
    SetViewportGLES(0, 0, 8, 8);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    device->Clear(1, green, 1.0f, 0);
    std::vector<uint8_t> pixels = ReadTextureLevel(GLuint(TextureIdMap::QueryNativeTexture(color->textureID)), 8, 8);
    // 8 x 8 texels of 4 bytes make 256 bytes; index 1 is the green byte of the first texel.
    ASSERT_EQ(pixels.size(), 256u);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[0], 0);
    SetRenderTargetsGLES(1, &mainColor, mainDepth, 0, -1);
    DestroyRenderSurfaceGLES(color);
    DestroyRenderSurfaceGLES(depth);
}

TEST_F(RenderSurfaces, TheSameTargetsTwiceAreNotRebound) {
    RenderSurfaceGLES* color = NewColor();
    ASSERT_TRUE(SetRenderTargetsGLES(1, &color, nullptr, 0, -1));
    ApplyRenderTargetsGLES();
    // Installed after the first apply, so only a repeated binding would be counted.
    gGL.glBindFramebuffer = &CountingBindFramebuffer;
    EXPECT_FALSE(SetRenderTargetsGLES(1, &color, nullptr, 0, -1));
    ApplyRenderTargetsGLES();
    EXPECT_EQ(s_BindFramebufferCalls, 0);
    // Another mip level is another set.
    EXPECT_TRUE(SetRenderTargetsGLES(1, &color, nullptr, 1, -1));
    gGL.glBindFramebuffer = &glBindFramebuffer;
    SetRenderTargetsGLES(1, &mainColor, mainDepth, 0, -1);
    DestroyRenderSurfaceGLES(color);
}

TEST_F(RenderSurfaces, ADiscardedColourIsDiscardedOnceWhenTheSetIsLeft) {
    // Both the capability and the function pointer are set, so that the discard path runs even on
    // a context without the extension.
    GetGraphicsCaps().hasDiscardFramebuffer = true;
    gGlesExtensions->discardFramebuffer = &RecordingDiscard;
    RenderSurfaceGLES* color = NewColor();
    RenderSurfaceGLES* depth = NewDepth();
    SetRenderTargetsGLES(1, &color, depth, 0, -1);
    ApplyRenderTargetsGLES();
    // Only marks the colour surface. The GL discard comes when the set is left, while its
    // framebuffer is still bound, and lists the colour attachment alone because the depth surface
    // was not marked.
    DiscardContentsGLES(color);
    EXPECT_TRUE(SetRenderTargetsGLES(1, &mainColor, mainDepth, 0, -1));
    ASSERT_EQ(s_Discards.size(), 1u);
    EXPECT_EQ(s_Discards[0], std::vector<GLenum>{GL_COLOR_ATTACHMENT0});
    ApplyRenderTargetsGLES();
    EXPECT_TRUE(SetRenderTargetsGLES(1, &color, depth, 0, -1));
    EXPECT_EQ(s_Discards.size(), 1u) << "nothing pending on the main surfaces";
    gGlesExtensions->discardFramebuffer = nullptr;
    SetRenderTargetsGLES(1, &mainColor, mainDepth, 0, -1);
    DestroyRenderSurfaceGLES(color);
    DestroyRenderSurfaceGLES(depth);
}

TEST_F(RenderSurfaces, DestroyingTheBoundSurfaceFallsBackToTheMainSurfaces) {
    RenderSurfaceGLES* color = NewColor();
    SetRenderTargetsGLES(1, &color, nullptr, 0, -1);
    ApplyRenderTargetsGLES();
    EXPECT_NE(Bound(), ios::GetMainGLDisplay().framebuffer);
    GlesCapturedOutput log;
    // The surface is still bound, so this has to select and bind the main surfaces itself before
    // the texture goes away.
    DestroyRenderSurfaceGLES(color);
    EXPECT_EQ(log.Count("RenderTexture warning: Destroying active render texture. Switching to main context."), 1u);
    EXPECT_EQ(Bound(), ios::GetMainGLDisplay().framebuffer);
    EXPECT_EQ(GetActiveRenderColorSurfaceGLES(0)->isBackbuffer, 1);
    EXPECT_EQ(gGL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(RenderSurfaces, DepthFallsBackTo16BitsWithoutPackedOr24BitDepth) {
    GraphicsCaps& caps = GetGraphicsCaps();
    // With neither a packed nor a 24-bit format available, 16 bits without stencil is what
    // remains.
    caps.hasPackedDepthStencil = false;
    caps.hasDepth24 = false;
    RenderSurfaceGLES* depth = NewDepth(8, 8, 2);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->hasStencil, 0);
    ASSERT_NE(depth->renderbuffer, 0u);
    glBindRenderbuffer(GL_RENDERBUFFER, depth->renderbuffer);
    GLint bits = 0, stencil = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &bits);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_STENCIL_SIZE, &stencil);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(stencil, 0);
    // Packed depth-stencil alone is enough to get a stencil back; 24-bit depth is still switched
    // off here.
    caps.hasPackedDepthStencil = true;
    RenderSurfaceGLES* packed = NewDepth(8, 8, 2);
    EXPECT_EQ(packed->hasStencil, 1);
    DestroyRenderSurfaceGLES(depth);
    DestroyRenderSurfaceGLES(packed);
    // Without render-to-texture support both create functions return null, so callers have to
    // check the result.
    caps.hasRenderToTexture = false;
    EXPECT_EQ(NewColor(), nullptr);
    EXPECT_EQ(NewDepth(), nullptr);
}

TEST_F(RenderSurfaces, GrabCopiesTheScreenIntoTheTexture) {
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    device->Clear(1, blue, 1.0f, 0);
    RenderSurfaceGLES* target = NewColor(4, 4);
    // Copies a 4 x 4 area starting at (2, 2) of the screen. The check after it shows that the main
    // framebuffer stays bound.
    GrabIntoRenderTextureGLES(target, 2, 2, 4, 4);
    EXPECT_EQ(Bound(), ios::GetMainGLDisplay().framebuffer);
    std::vector<uint8_t> pixels = ReadTextureLevel(GLuint(TextureIdMap::QueryNativeTexture(target->textureID)), 4, 4);
    ASSERT_EQ(pixels.size(), 64u);
    EXPECT_EQ(pixels[2], 255);
    GrabIntoRenderTextureGLES(mainColor, 0, 0, 4, 4);  // ignored: the backbuffer
    DestroyRenderSurfaceGLES(target);
    EXPECT_EQ(GetCurrentColorFormatGLES(), 0);
    EXPECT_TRUE(IsActiveRenderTargetColorGLES());
    EXPECT_FALSE(IsActiveRenderTargetMultisampledGLES());
}
}  // namespace
