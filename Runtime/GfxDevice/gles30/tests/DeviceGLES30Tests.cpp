// The ES 3 device: its caps against what Mesa reports, the render-state call sequences and their
// mirrors, clears (also into a depth-only target), the first-use clear of BeginFrame, EndFrame's
// depth invalidation, winding, the frames a present lets the driver queue, and the stencil comparison 0
// that rejects every fragment.

#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/TextureFormat.h"
#include "platform/ios/MainGLContext.h"

namespace gles30test {
namespace {

// Drives one live ES 3 device through the fixture's `es3` pointer and checks it from three sides:
// the text of the GL calls it issues, the mirrors it keeps in GetState(), and pixels or GL values
// read back. Call sequences are compared through GLCallLog, whose `calls` list is static, so a
// test that goes on with the same log clears that list between steps. Expected caps come from
// asking the context directly, with the device's own ceilings applied. Tests that change the
// render target, the GL entry points, the player seams or the device itself put them back before
// they end, because later code relies on them.
GLint QueryInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Limits that the device caps are compared with the smaller of the GL value and the cap: a context
// with 16 vertex attributes must give 11, one with 8 colour attachments must give 4. The npot row
// packs two levels into one number, 2 * 10 + 2 = 22, so a wrong digit shows which of the two
// differs.
TEST_F(DeviceES3Test, CapsFollowTheContext) {
    const GraphicsCaps& caps = GetGraphicsCaps();
    struct Row {
        const char* what;
        long long actual, expected;
    } rows[] = {
        {"shader level", caps.shaderCaps, 30},
        {"max lights", caps.maxLights, 4},
        {"max texture size", caps.maxTextureSize, QueryInt(GL_MAX_TEXTURE_SIZE)},
        {"max cube map size", caps.maxCubeMapSize, QueryInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE)},
        {"max render texture size", caps.maxRenderTextureSize, QueryInt(GL_MAX_RENDERBUFFER_SIZE)},
        {"texture units", caps.maxTexUnits, std::min(QueryInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 32)},
        {"texture coordinates", caps.maxTexCoords, caps.maxTexUnits},
        {"render targets", caps.maxMRTs, std::min(QueryInt(GL_MAX_COLOR_ATTACHMENTS), 4)},
        {"vertex attributes", caps.gles.maxAttributes, std::min(QueryInt(GL_MAX_VERTEX_ATTRIBS), 11)},
        {"samples", caps.gles.maxSamples, QueryInt(GL_MAX_SAMPLES)},
        {"half float type", caps.gles.halfFloatType, GL_HALF_FLOAT},
        {"uniform buffers", caps.gles.hasUniformBuffers, 1},
        {"3D textures", caps.has3DTexture, 1},
        {"npot", caps.npotTextureLevel * 10 + caps.npotRenderTextureLevel, 22},
        {"ETC2 native", caps.supportsTextureFormat[45], 1},
        {"ARGB4444", caps.supportsTextureFormat[2], 0},
        {"ASTC", caps.supportsTextureFormat[48], QueryGLExtension("GL_KHR_texture_compression_astc_ldr")},
        {"render format 10", caps.supportsRenderTextureFormat[10], 0},
        {"render format R8", caps.supportsRenderTextureFormat[16], 1},
        {"render float", caps.supportsRenderTextureFormat[11], QueryGLExtension("GL_EXT_color_buffer_float")},
        {"two-sided stencil", GetGLES3DeviceCaps().hasTwoSidedStencil, 1},
        {"uniform block size", GetGLES3DeviceCaps().maxUniformBlockSize, QueryInt(GL_MAX_UNIFORM_BLOCK_SIZE)},
        {"map buffers on update", caps.gles.mapBuffersOnUpdate, 1},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports each
    // wrong cap by its `what` text.
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.what;
    EXPECT_GE(caps.gles.maxSamples, 4) << "Mesa offers 4 samples";
    EXPECT_EQ(es3->GetRenderer(), kGfxRendererGLES30);
}

// A state is skipped only while the device's mirror says GL already has it. The test sets three
// states, sets them again for no calls, then drops the mirrors and sees the full blend sequence
// return although GL itself still holds those values.
TEST_F(DeviceES3Test, RepeatedStatesIssueNoCallsAndInvalidationReapplies) {
    GfxBlendState alpha;
    alpha.srcBlend = 5;
    alpha.dstBlend = 10;
    const DeviceBlendState* blend = es3->CreateBlendState(alpha);
    // Equal descriptions give the same object, so the pointer can stand for the content when
    // states are compared.
    EXPECT_EQ(blend, es3->CreateBlendState(alpha));
    const DeviceDepthState* depth = es3->CreateDepthState(GfxDepthState());
    const DeviceRasterState* raster = es3->CreateRasterState(GfxRasterState());
    es3->SetBlendState(blend, 0.5f);
    es3->SetDepthState(depth);
    es3->SetRasterState(raster);
    {
        GLCallLog log;
        es3->SetBlendState(blend, 0.5f);
        es3->SetDepthState(depth);
        es3->SetRasterState(raster);
        EXPECT_TRUE(GLCallLog::calls.empty()) << log.All();
    }
    es3->InvalidateState();
    // Created after InvalidateState, so calls made by the invalidation itself stay out of the
    // exact text compared below.
    GLCallLog log;
    es3->SetBlendState(blend, 0.5f);
    // Factor 5 becomes GL_SRC_ALPHA and 10 becomes GL_ONE_MINUS_SRC_ALPHA, while the alpha pair
    // keeps its defaults of one and zero. The comparison covers order as well as content, so an
    // added, missing or moved call fails it.
    EXPECT_EQ(log.All(), GLText("glColorMask", {1, 1, 1, 1}) + "\n" +
                             GLText("glBlendFuncSeparate", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO}) +
                             "\n" + GLText("glBlendEquationSeparate", {GL_FUNC_ADD, GL_FUNC_ADD}) + "\n" +
                             GLText("glEnable", {GL_BLEND}) + "\n");
}

// The max state has to come first: it leaves blending enabled, which makes the later disable a
// real change. The default one-zero state then issues glDisable alone, with no blend function or
// equation, since neither matters while blending is off.
TEST_F(DeviceES3Test, OneZeroBlendDisablesAndMinMaxAreAlwaysIssued) {
    GfxBlendState max;
    max.srcBlend = 1;
    max.dstBlend = 1;
    max.blendOp = max.blendOpAlpha = 4;
    es3->SetBlendState(es3->CreateBlendState(max), 0.0f);
    GLint equation = 0;
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    EXPECT_EQ(equation, GL_MAX);
    GLCallLog log;
    es3->SetBlendState(es3->CreateBlendState(GfxBlendState()), 0.0f);
    EXPECT_EQ(log.All(), GLText("glDisable", {GL_BLEND}) + "\n");
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// Each step compares the whole call text, so the numeric codes are checked with the order: depth
// function 2 is GL_LESS, stencil function 3 is GL_EQUAL and stencil operation 2 is GL_REPLACE.
TEST_F(DeviceES3Test, DepthStencilAndRasterCallSequences) {
    GfxDepthState less;
    less.depthFunc = 2;
    less.depthWrite = true;
    GLCallLog log;
    es3->SetDepthState(es3->CreateDepthState(less));
    EXPECT_EQ(log.All(), GLText("glEnable", {GL_DEPTH_TEST}) + "\n" + GLText("glDepthFunc", {GL_LESS}) + "\n" +
                             GLText("glDepthMask", {1}) + "\n");

    // Only the front face is described. The back face is still sent with its defaults, always and
    // keep, and with the same reference 7 and read mask 255, because the separate calls set one
    // face at a time.
    GfxStencilState stencil;
    stencil.stencilEnable = true;
    stencil.stencilFuncFront = 3;
    stencil.stencilPassOpFront = 2;
    // The log object is still the one from the depth step, so its list is emptied by hand;
    // otherwise the depth calls would lead the stencil text.
    GLCallLog::calls.clear();
    es3->SetStencilState(es3->CreateStencilState(stencil), 7);
    EXPECT_EQ(log.All(), GLText("glEnable", {GL_STENCIL_TEST}) + "\n" +
                             GLText("glStencilFuncSeparate", {GL_FRONT, GL_EQUAL, 7, 255}) + "\n" +
                             GLText("glStencilOpSeparate", {GL_FRONT, GL_KEEP, GL_KEEP, GL_REPLACE}) + "\n" +
                             GLText("glStencilFuncSeparate", {GL_BACK, GL_ALWAYS, 7, 255}) + "\n" +
                             GLText("glStencilOpSeparate", {GL_BACK, GL_KEEP, GL_KEEP, GL_KEEP}) + "\n" +
                             GLText("glStencilMask", {255}) + "\n");
    // The 5 passed here must not reach the mirror: without a stencil object no reference is sent
    // to GL, and the mirror has to keep describing the 7 that GL was last given.
    es3->SetStencilState(nullptr, 5);
    EXPECT_EQ(es3->GetState().currentStencil, nullptr);
    EXPECT_EQ(es3->GetState().stencilRef, 7) << "a null object leaves the reference";

    // Sets a non-zero bias first, so that going back to 0 with the next state is a change the
    // device has to send.
    GfxRasterState biased;
    biased.cullMode = 1;
    biased.depthBias = 1;
    biased.slopeScaledDepthBias = 1.0f;
    es3->SetRasterState(es3->CreateRasterState(biased));
    GfxRasterState odd;
    odd.cullMode = 3;
    GLCallLog::calls.clear();
    es3->SetRasterState(es3->CreateRasterState(odd));
    EXPECT_EQ(log.All(),
              GLText("glPolygonOffset", {0, 0}) + "\n" + GLText("glDisable", {GL_POLYGON_OFFSET_FILL}) + "\n")
        << "cull mode 3 issues nothing; a bias back to 0 turns the fill offset off";
    // The mirror takes the new mode even though no cull call was made for it.
    EXPECT_EQ(es3->GetState().cullMode, 3);
}

// The two flips cancel out: with the user flip alone the front face is GL_CCW, with both it is
// GL_CW. The third call repeats the second, leaves the result as it was and so adds no
// glFrontFace, which is why three calls give two lines.
TEST_F(DeviceES3Test, WindingFollowsBothFlips) {
    GLCallLog log;
    es3->SetUserBackfaceMode(true);
    es3->SetNormalizationBackface(0, true);
    es3->SetNormalizationBackface(0, true);
    EXPECT_EQ(log.All(), GLText("glFrontFace", {GL_CCW}) + "\n" + GLText("glFrontFace", {GL_CW}) + "\n");
}

// Clear takes a bit set, with 7 asking for colour, depth and stencil together. On a target without
// colour the same 7 has to reach GL as depth and stencil only.
TEST_F(DeviceES3Test, ClearWritesThePixelsAndADepthOnlyTargetDropsColour) {
    const float red[4] = {1, 0, 0, 1};
    es3->Clear(7, red, 1.0f, 0);
    EXPECT_EQ(Pixel(10, 10), (std::vector<uint8_t>{255, 0, 0, 255}));
    GLCallLog log;
    es3->Clear(0, red, 1.0f, 0);
    EXPECT_EQ(log.Count(GLText("glClear", {0})), 1u) << "an empty clear still reaches GL";

    int depthID = NewTextureID();
    RenderSurfaceHandle depth = es3->CreateRenderDepthSurface(depthID, 16, 16, 1, 2, 2, 0);
    RenderSurfaceHandle none[1] = {nullptr};
    es3->SetRenderTargets(0, none, depth, 0, -1);
    GLCallLog::calls.clear();
    es3->Clear(7, red, 0.5f, 3);
    EXPECT_EQ(log.Count(GLText("glClear", {GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT})), 1u) << log.All();
    // The default blend state writes all channels, but the mask kept in the mirror is the one in
    // effect for the bound target, here 0.
    GfxBlendState writeAll;
    es3->SetBlendState(es3->CreateBlendState(writeAll), 0.0f);
    EXPECT_EQ(es3->GetState().colorMask, 0) << "no colour attachment, no colour writes";
    // The back buffer is bound again before the depth surface is destroyed, so the device is not
    // left drawing into a surface that is gone.
    RenderSurfaceHandle back[1] = {es3->GetBackBufferColorSurface()};
    es3->SetRenderTargets(1, back, es3->GetBackBufferDepthSurface(), 0, -1);
    es3->DestroyRenderSurface(depth);
}

// Green is laid down first so that an incomplete clear shows. Pixel (40, 40) lies outside both the
// 4 x 4 scissor and the viewport, which ends at 24, and the red-only mask would keep its green at
// 255. Black there means that the clear got past the scissor and the mask, and the checks after it
// show that GL's settings came back.
TEST_F(DeviceES3Test, BeginFrameClearsTheBackBufferWithoutTouchingTheMirrors) {
    const float green[4] = {0, 1, 0, 1};
    es3->Clear(1, green, 1.0f, 0);
    es3->SetScissorRect(0, 0, 4, 4);
    es3->SetViewport(8, 8, 16, 16);
    GfxBlendState redOnly;
    redOnly.renderTargetWriteMask = 8;
    // Write mask 8 is red alone: the highest of the four bits maps to mask[0] in GL's order.
    es3->SetBlendState(es3->CreateBlendState(redOnly), 0.0f);
    es3->BeginFrame();
    EXPECT_EQ(Pixel(40, 40), (std::vector<uint8_t>{0, 0, 0, 255})) << "the whole back buffer, past the scissor";
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 8);
    EXPECT_EQ(viewport[2], 16);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0]);
    EXPECT_FALSE(mask[1]) << "the colour mask GL had before the clear";
    EXPECT_EQ(es3->GetState().colorMask, 8);
    es3->EndFrame();
}

TEST_F(DeviceES3Test, EndFrameInvalidatesTheBackBufferDepthOnlyWithoutARecord) {
    es3->BeginFrame();
    {
        GLCallLog log;
        es3->EndFrame();
        EXPECT_EQ(log.Count("glInvalidateFramebuffer"), 0u) << "the shell's record is current";
    }
    es3->InvalidateState();  // no record current now
    es3->BeginFrame();
    // Invalidated once more after BeginFrame, so that no framebuffer record is current when
    // EndFrame runs, whatever BeginFrame bound. The expected call then names one attachment, the
    // depth.
    es3->InvalidateState();
    GLCallLog log;
    es3->EndFrame();
    EXPECT_EQ(log.Count(GLText("glInvalidateFramebuffer", {1, GL_DEPTH_ATTACHMENT})), 1u) << log.All();
}

// Mesa's rasteriser lets the main thread queue dozens of frames and then makes one call wait for all of
// them; each present fences its frame and waits for the frame two presents back, so at most two are queued.
std::vector<GLsync> g_FencesMade;
std::vector<GLsync> g_FencesWaited;
// A copy of the real entry points. The replacements below are lambdas without captures, as plain
// function pointers require, so they reach this table and the two lists through globals.
GlesEntryPointsES3 g_RealSync;

TEST_F(DeviceES3Test, EachPresentWaitsForTheFrameTwoPresentsBackSoAtMostTwoAreQueued) {
    g_RealSync = gGL3;
    g_FencesMade.clear();
    g_FencesWaited.clear();
    gGL3.glFenceSync = [](GLenum condition, GLbitfield flags) {
        GLsync fence = g_RealSync.glFenceSync(condition, flags);
        g_FencesMade.push_back(fence);
        return fence;
    };
    gGL3.glClientWaitSync = [](GLsync fence, GLbitfield flags, GLuint64 timeout) {
        g_FencesWaited.push_back(fence);
        return g_RealSync.glClientWaitSync(fence, flags, timeout);
    };
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    for (int frame = 0; frame < 6; ++frame) {
        es3->BeginFrame();
        es3->Clear(7, grey, 1.0f, 0);
        es3->EndFrame();
        es3->PresentToScreen();
        SCOPED_TRACE(frame);
        ASSERT_EQ(g_FencesMade.size(), size_t(frame + 1));
        // With a limit of two, frames 0 and 1 wait for nothing. Frame 2 has made three fences and
        // waited once, for g_FencesMade[0]; frame 5 has made six and waited four times, the last
        // for g_FencesMade[3]. The comparison comes before the subtraction because 1 - 2 in size_t
        // would wrap to a huge count.
        const size_t waits = frame + 1 > int(kMaxQueuedFramesGLES30) ? size_t(frame + 1) - kMaxQueuedFramesGLES30 : 0;
        ASSERT_EQ(g_FencesWaited.size(), waits);
        if (waits > 0) {
            EXPECT_EQ(g_FencesWaited.back(), g_FencesMade[waits - 1]) << "the oldest queued frame";
        }
    }
    gGL3 = g_RealSync;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The same white draw is made twice with only the comparison changed, 0 and then 8. The second one
// turning the pixel white shows that the draw itself works, so the black after the first comes
// from the stencil test.
TEST_F(DeviceES3Test, StencilComparisonZeroRejectsEveryFragment) {
    const float black[4] = {0, 0, 0, 1};
    es3->Clear(7, black, 1.0f, 0);
    es3->SetBlendState(es3->CreateBlendState(GfxBlendState()), 0.0f);
    GfxStencilState never;
    never.stencilEnable = true;
    never.stencilFuncFront = never.stencilFuncBack = 0;
    es3->SetStencilState(es3->CreateStencilState(never), 0);
    DrawSolid(1, 1, 1, 1);
    EXPECT_EQ(Pixel(32, 32), (std::vector<uint8_t>{0, 0, 0, 255}));
    GfxStencilState always = never;
    always.stencilFuncFront = always.stencilFuncBack = 8;
    es3->SetStencilState(es3->CreateStencilState(always), 0);
    DrawSolid(1, 1, 1, 1);
    EXPECT_EQ(Pixel(32, 32), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST_F(DeviceES3Test, TexturesBindOncePerUnitAndDeleteForgetsTheUnit) {
    int id = NewTextureID();
    std::vector<uint8_t> pixels(16, 255);
    es3->UploadTexture2D(id, 2, pixels.data(), pixels.size(), 2, 2, 4, 1, 1, 0, 0, 0);
    es3->SetTexture(kShaderFragment, 3, 3, id, 2, INFINITY);
    GLCallLog log;
    es3->SetTexture(kShaderFragment, 3, 3, id, 2, INFINITY);
    EXPECT_TRUE(GLCallLog::calls.empty());
    // The GL name is read before the delete, since afterwards the ID maps to 0 and the name could
    // not be matched in the log.
    GLuint name = es3->GetNativeTextureID(id);
    es3->DeleteTexture(id);
    EXPECT_EQ(log.Count(GLText("glDeleteTextures", {name})), 1u);
    // GL may hand a freed name out again. A unit that still recorded the old texture could then
    // skip a bind that is needed, so the record goes back to -1.
    EXPECT_EQ(es3->GetState().textures[3].boundTexture, -1);
    EXPECT_EQ(es3->GetNativeTextureID(id), 0u);
}

// Combiners share the attributes with three fixed ones. Seven give 7 + 3 = 10 and are accepted;
// eight give 8 + 3 = 11 and are refused with a null handle, so the sum has to stay below the limit
// of 11 asserted first.
TEST_F(DeviceES3Test, CombinersMustFitTheAttributesBesidePositionNormalAndColour) {
    ASSERT_EQ(GetGraphicsCaps().gles.maxAttributes, 11);
    TextureCombinersHandle* seven = es3->CreateTextureCombiners(7, nullptr, nullptr);
    EXPECT_NE(seven, nullptr);
    EXPECT_EQ(es3->CreateTextureCombiners(8, nullptr, nullptr), nullptr);
    // Takes the handle by reference and nulls it, as the next check shows.
    es3->DeleteTextureCombiners(seven);
    EXPECT_EQ(seven, nullptr);
}

// The bound colour target and the released 64-byte buffer give the framebuffer cache and the
// buffer pool something to forget. Names from a lost context must not be deleted, since in the new
// context the same numbers may belong to other objects. The context here is in fact alive, so only
// the call log can show that no delete was issued.
TEST_F(DeviceES3Test, ALostContextIsForgottenWithoutGLCallsAndTheShellsDisplayComesBack) {
    RenderSurfaceHandle color = es3->CreateRenderColorSurface(0, 16, 16, 1, 2, 0, 0);
    RenderSurfaceHandle colors[1] = {color};
    es3->SetRenderTargets(1, colors, nullptr, 0, -1);
    DataBufferGLES30* buffer = GetDataBufferPool().Acquire(64, 1);
    buffer->EnsureStorage(64);
    buffer->Release();
    {
        GLCallLog log;
        es3->ReloadResources();
        EXPECT_EQ(log.Count("glDeleteFramebuffers"), 0u) << log.All();
        EXPECT_EQ(log.Count("glDeleteRenderbuffers"), 0u);
        EXPECT_EQ(log.Count("glDeleteBuffers"), 0u);
    }
    GlesDeviceStateES3& s = es3->GetState();
    EXPECT_TRUE(s.framebufferCache->framebuffers.empty());
    EXPECT_EQ(s.currentFramebuffer, nullptr);
    EXPECT_EQ(s.backBufferFramebuffer, nullptr);
    // A released buffer may wait as pending or already be free, so the two counts are added to
    // cover both places.
    EXPECT_EQ(GetDataBufferPool().GetPendingCount() + GetDataBufferPool().GetFreeCount(1), 0u);
    // The shell wraps its display again, as it does after the context comes back.
    const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
    // The reload dropped the back buffer's framebuffer, so the shell's surfaces are first
    // registered with the display's framebuffer and then made the main ones. BeginFrame and the
    // white clear after that prove that the device can draw again.
    RegisterFramebufferGLES30(s.shellColor, s.shellDepth, display.framebuffer);
    SetMainSurfacesAndBindGLES30(s.shellColor, s.shellDepth);
    es3->BeginFrame();
    const float white[4] = {1, 1, 1, 1};
    es3->Clear(1, white, 1.0f, 0);
    EXPECT_EQ(Pixel(3, 3), (std::vector<uint8_t>{255, 255, 255, 255}));
    es3->EndFrame();
    es3->DestroyRenderSurface(color);
}

bool s_ES3ShellCanRender = true;
bool s_ES3ShellWantsReload = false;
// Stands in for the shell: the return value tells the device whether it may render, and `reload`
// whether its GL resources have to be rebuilt.
bool ES3TestInvalidStateQuery(bool* reload) {
    *reload = s_ES3ShellWantsReload;
    return s_ES3ShellCanRender;
}

TEST_F(DeviceES3Test, InvalidStateAsksTheShellAndThreadOwnershipMovesTheContext) {
    PlayerSeams& seams = GetPlayerSeams();
    PlayerSeams saved = seams;
    seams.queryGraphicsInvalidState = &ES3TestInvalidStateQuery;
    s_ES3ShellCanRender = false;
    EXPECT_FALSE(es3->HandleInvalidState());
    s_ES3ShellCanRender = true;
    s_ES3ShellWantsReload = true;
    // Binding this target puts a framebuffer into the cache, so the cache being empty after
    // HandleInvalidState shows that the reload took place.
    RenderSurfaceHandle color = es3->CreateRenderColorSurface(0, 16, 16, 1, 2, 0, 0);
    RenderSurfaceHandle colors[1] = {color};
    es3->SetRenderTargets(1, colors, nullptr, 0, -1);
    EXPECT_TRUE(es3->HandleInvalidState());
    EXPECT_TRUE(es3->GetState().framebufferCache->framebuffers.empty()) << "a reload forgets the framebuffers";
    s_ES3ShellWantsReload = false;
    seams = saved;
    const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
    GlesDeviceStateES3& s = es3->GetState();
    RegisterFramebufferGLES30(s.shellColor, s.shellDepth, display.framebuffer);
    SetMainSurfacesAndBindGLES30(s.shellColor, s.shellDepth);
    es3->DestroyRenderSurface(color);

    // Installs the main context's own seams over the ones just restored, so that giving up and
    // taking thread ownership acts on the real context. That is why `saved` is written back a
    // second time at the end.
    ios::InstallMainGLContextSeams();
    es3->ReleaseThreadOwnership();
    EXPECT_FALSE(ios::IsMainGLContextCurrent());
    es3->AcquireThreadOwnership();
    EXPECT_TRUE(ios::IsMainGLContextCurrent());
    seams = saved;
}

TEST_F(DeviceES3Test, TheFactoryMakesTheDeviceForRenderer11) {
    // The fixture's device goes first: only one GLES device is active at a time.
    SetRealGfxDevice(nullptr);
    SetGfxDevice(device);
    delete es3;
    // Nulled so that nothing later can reach the deleted device through the fixture's pointer.
    es3 = nullptr;
    GfxDevice* made = nullptr;
    {
        testsupport::GlesCapturedOutput output;
        ios::InstallMainGLContextSeams();
        SetGLExtensionTextProvider(nullptr);  // as in the player: the device reads its own context's text
        made = CreateRealGfxDevice(kGfxRendererGLES30);
        EXPECT_EQ(output.Count("Creating OpenGL ES 3.0 graphics device"), 1u) << output.All();
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRenderer(), kGfxRendererGLES30);
    auto* made3 = static_cast<GfxDeviceGLES30*>(made);
    EXPECT_NE(made3->GetState().backBufferFramebuffer, nullptr) << "the main display is wrapped";
    EXPECT_TRUE(GetGraphicsCaps().supportsTextureFormat[kTexFormatBGRA32]) << "extensions come from the context";
    EXPECT_TRUE(GetGLES3DeviceCaps().hasAnisoFilter);
    const float blue[4] = {0, 0, 1, 1};
    made->BeginFrame();
    made->Clear(1, blue, 1.0f, 0);
    EXPECT_EQ(Pixel(5, 5), (std::vector<uint8_t>{0, 0, 255, 255}));
    made->EndFrame();
    delete made;
    // The fixture's state becomes the current one again after the made device is deleted, so GL
    // code working through gGlesState has a live state to use.
    gGlesState = &state;
}

}  // namespace
}  // namespace gles30test
