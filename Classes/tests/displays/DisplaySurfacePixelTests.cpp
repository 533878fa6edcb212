// The display manager's OpenGL ES surfaces drawn through the real devices on Mesa, in the ES 2 and the
// ES 3 process: the engine's clear reaches the screen's buffer, an off-screen target is scaled onto
// the screen, multisampling resolves on ES 3 and is absent on ES 2, the rebuild decisions, and the
// system views' pairings drawn off-screen.

#include <string>
#include <vector>

#include "Classes/DisplayManager.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/MorvaView.h"
#include "Classes/SystemViews.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"
#include "platform/ios/Application.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/Screen.h"
#include "platform/ios/Views.h"
#include "testsupport/GlesTestSupport.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#endif

namespace displaysurfacetests {
namespace {

#if MORVA_GLES_TEST_LEVEL == 2
using DisplayDeviceBase = gles20test::DeviceES2Test;
#else
using DisplayDeviceBase = gles30test::DeviceES3Test;
#endif

// The screen is set up at scale 1, so points and pixels are the same number here. Tests use this
// side both as a size to request and as the size expected when a request leaves the target at the
// screen's own.
constexpr int kScreenSide = 64;

struct Rgba {
    int r, g, b, a;
};

// Brings up the display manager on the real device the base fixture makes. The rendering API, the
// screen's size, the render manager and the copy shader are ready before
// DisplayManager::Initialize, and createView comes last because it needs the main connection.
class DisplaySurfaceTest : public DisplayDeviceBase {
  protected:
    void SetUp() override {
        DisplayDeviceBase::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        MorvaSetSelectedRenderingAPI(apiNone);
        MorvaSetSelectedRenderingAPI(level == 2 ? apiOpenGLES2 : apiOpenGLES3);
        ios::Screen::Main().Set(kScreenSide, kScreenSide, 1, 1);
        ios::GetScreenManager().UpdateSurfaceSize(kScreenSide, kScreenSide, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kScreenSide, kScreenSide));
        // The scaled copy draws with the built-in copy shader, found by name.
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        {
            // The capture lives just for this block, so what the shader's parsing prints is
            // swallowed while output from the rest of the set-up still shows.
            testsupport::GlesCapturedOutput quiet;
            copy = CreateObject<Morva::Shader>();
            ASSERT_TRUE(copy->SetScriptText(testsupport::BuiltinShaderSource("Internal-BlitCopy.shader")));
        }
        // The shader is entered under its instance ID and name, and the name index is then rebuilt
        // so that a search for "Hidden/BlitCopy" finds this entry.
        mapper->GetShaders().Add(copy->GetInstanceID(), "Hidden/BlitCopy");
        mapper->GetShaders().RebuildNameToObject();
        ios::ResetEAGLPresentsForTests();
        // Snapshots have to be on before the first present: Presented reads its pixels from them,
        // and with an empty snapshot it returns -1 in each channel.
        ios::SetEAGLPresentSnapshots(true);
        InitRenderingGLES();
        InstallMorvaDisplayManager();
        DisplayManager::Initialize();
        // Borrowed from the display manager, which TearDown destroys. The fixture must not delete
        // it or use it after DisplayManager::Destroy.
        main = DisplayManager::Instance().mainDisplay();
        ASSERT_NE(main, nullptr);
        main->createView(true, false);
    }

    // Undoes SetUp with the display manager first, while the device its GL objects belong to still
    // exists, and the base fixture last. The mapper's manager slot is emptied before the mapper
    // dies, so the slot is not left pointing at a destroyed object. GoogleTest runs this even
    // after a failed SetUp, hence the null checks.
    void TearDown() override {
        DisplayManager::Destroy();
        ios::ResetScreensForTests();
        ios::ReleaseScreenManager();
        ios::ResetEAGLPresentsForTests();
        SetGlobalManagerAt(kScriptMapper, nullptr);
        if (mapper != nullptr) DestroySingleObject(mapper);
        if (copy != nullptr) DestroySingleObject(copy);
        ios::Screen::Main().Reset();
        MorvaSetSelectedRenderingAPI(apiNone);
        Tintora::StaticCleanup();
        DisplayDeviceBase::TearDown();
    }

    // A width and height of 0 or -1 ask for no particular size and give a target of the screen's
    // size, so Params(4, 0, 0) is a 64 × 64 surface with four samples. Fields without an argument
    // here start from zero.
    static RenderingSurfaceParams Params(int samples, int width, int height, bool depth24 = true) {
        RenderingSurfaceParams params{};
        params.msaaSampleCount = samples;
        params.renderW = width;
        params.renderH = height;
        params.use32bitColor = true;
        params.use24bitDepth = depth24;
        return params;
    }

    // The frame as the loop runs it: the render pair becomes the back buffer, the engine clears it.
    void EngineClear(float r, float g, float b) {
        // This has to come before the clear, which goes to whatever back buffer the device holds
        // at that moment.
        DisplayManager::Instance().prepareFrameRendering();
        GfxDevice& device = GetGfxDevice();
        const MorvaDisplaySurfaceGLES* surface = main->surfaceGLES();
        // The viewport follows the target rather than the screen, because the two differ once a
        // rendering resolution has been requested: a 16 × 8 target gets a 16 × 8 viewport.
        device.SetViewport(0, 0, int(surface->targetW), int(surface->targetH));
        const float color[4] = {r, g, b, 1};
        device.Clear(7, color, 1.0f, 0);
    }

    // Reads one pixel of the last present, four bytes each, with row 0 at the bottom of the
    // picture. At width 64, pixel (5, 7) starts at byte (7 * 64 + 5) * 4 = 1812. An offset past
    // the snapshot's end gives -1 in each channel, which no expected colour can equal, so a
    // missing snapshot fails the check instead of reading out of bounds.
    static Rgba Presented(int x, int y) {
        const std::vector<uint8_t>& pixels = ios::GetLastEAGLPresentSnapshot();
        const size_t at = (size_t(y) * size_t(ios::GetLastEAGLPresentWidth()) + size_t(x)) * 4;
        if (at + 3 >= pixels.size()) return Rgba{-1, -1, -1, -1};
        return Rgba{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    ScriptMapper* mapper = nullptr;
    Morva::Shader* copy = nullptr;
    DisplayConnection* main = nullptr;
};

// Copies the pixel once, so the argument is evaluated a single time, and compares red, green and
// blue exactly. Alpha is left out. The do/while wrapper makes the macro one statement that takes a
// semicolon.
#define EXPECT_RGBA(pixel, R, G, B) \
    do {                            \
        const Rgba p = (pixel);     \
        EXPECT_EQ(p.r, R);          \
        EXPECT_EQ(p.g, G);          \
        EXPECT_EQ(p.b, B);          \
    } while (0)

// Covers the direct path: a request equal to the screen's size creates neither a target nor
// separate system records, so present has nothing to copy.
TEST_F(DisplaySurfaceTest, EngineClearAtScreenSizeReachesTheScreenBufferWithoutTarget) {
    main->recreateSurface(Params(0, kScreenSide, kScreenSide));
    const MorvaDisplaySurfaceGLES* surface = main->surfaceGLES();
    ASSERT_NE(surface, nullptr);
    // Same size, no cache: the engine draws straight into the screen's framebuffer.
    EXPECT_EQ(surface->targetFB, 0u);
    EXPECT_EQ(surface->targetColorTex, 0u);
    EXPECT_EQ(surface->systemColorBuffer, nullptr);
    EXPECT_EQ(surface->systemDepthBuffer, nullptr);
    EXPECT_NE(surface->renderColorBuffer, nullptr);
    EXPECT_EQ(surface->systemW, unsigned(kScreenSide));

    EngineClear(1, 0, 0);
    // Read after the clear, so the one present expected below can come from main->present() alone.
    const uint64_t before = ios::GetEAGLPresentCount();
    main->present();
    EXPECT_EQ(ios::GetEAGLPresentCount(), before + 1);
    ASSERT_EQ(ios::GetLastEAGLPresentWidth(), kScreenSide);
    EXPECT_RGBA(Presented(5, 7), 255, 0, 0);
    EXPECT_RGBA(Presented(40, 33), 255, 0, 0);
}

TEST_F(DisplaySurfaceTest, OffscreenTwoByTwoTargetIsScaledOntoTheScreen) {
    main->recreateSurface(Params(0, 2, 2));
    const MorvaDisplaySurfaceGLES* surface = main->surfaceGLES();
    // Fatal on failure because the raw clears below bind this framebuffer. With name 0 they would
    // go to the default framebuffer instead of the target.
    ASSERT_NE(surface->targetFB, 0u);
    ASSERT_NE(surface->systemColorBuffer, nullptr);
    ASSERT_NE(surface->systemDepthBuffer, nullptr);
    EXPECT_EQ(surface->targetW, 2u);

    // Four colours, one per texel of the target: bottom-left red, bottom-right green, top-left blue,
    // top-right white.
    struct Quadrant {
        int x, y;
        float r, g, b;
    };
    const Quadrant quadrants[] = {{0, 0, 1, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 1, 1, 1}};
    glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB);
    glEnable(GL_SCISSOR_TEST);
    for (const Quadrant& q : quadrants) {
        // glClear honours the scissor box, so each pass of the loop writes exactly one texel and
        // leaves the other three as they were.
        glScissor(q.x, q.y, 1, 1);
        glClearColor(q.r, q.g, q.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Left enabled, the scissor would confine the copy in present to the last box, the single
    // pixel at (1, 1).
    glDisable(GL_SCISSOR_TEST);
    // The calls above changed the framebuffer binding, the scissor and the clear colour without
    // going through the device. Its record of GL state is dropped here so that the copy does not
    // rely on values that no longer hold.
    GetGfxDevice().InvalidateState();
    main->present();
    ASSERT_EQ(ios::GetLastEAGLPresentWidth(), kScreenSide);
    // Bilinear with clamped edges gives each texel's own colour on the outer half of its quadrant.
    const int lo = kScreenSide / 8, hi = kScreenSide - 1 - kScreenSide / 8;
    // Each texel covers 32 screen pixels, and blending starts at its centre. With lo = 8 the
    // sample falls at 8.5 / 32 = 0.27 texels, below the first centre at 0.5; with hi = 55 it falls
    // at 1.73, beyond the second at 1.5. Both get an unmixed colour, which allows exact
    // comparison.
    EXPECT_RGBA(Presented(lo, lo), 255, 0, 0);
    EXPECT_RGBA(Presented(hi, lo), 0, 255, 0);
    EXPECT_RGBA(Presented(lo, hi), 0, 0, 255);
    EXPECT_RGBA(Presented(hi, hi), 255, 255, 255);
}

TEST_F(DisplaySurfaceTest, FourSamplesResolveOnES3AndAreAbsentOnES2) {
    main->recreateSurface(Params(4, 0, 0));
    const MorvaDisplaySurfaceGLES* surface = main->surfaceGLES();
    if (level == 2) {
        // Mesa's ES 2 offers none of the multisample extensions looked for.
        EXPECT_FALSE(MorvaGLESMultisampleSupported());
        EXPECT_EQ(surface->msaaSamples, 0);
        EXPECT_EQ(surface->msaaFB, 0u);
        EXPECT_EQ(surface->msaaColorRB, 0u);
        EXPECT_TRUE(MorvaGLESDiscardSupported());
        EXPECT_TRUE(MorvaGLESPackedDepthStencilSupported());
    } else {
        EXPECT_EQ(surface->msaaSamples, 4);
        ASSERT_NE(surface->msaaFB, 0u);
        EXPECT_EQ(static_cast<const RenderSurfaceBase*>(surface->renderColorBuffer)->samples, 4);
    }
    // On ES 3 this clear lands in the multisampled framebuffer, so the green read back below also
    // proves that present resolved it. On ES 2 the same steps run without a resolve.
    EngineClear(0, 1, 0);
    main->present();
    EXPECT_RGBA(Presented(10, 50), 0, 255, 0);
    EXPECT_RGBA(Presented(63, 0), 0, 255, 0);
}

// The cases share one surface, and each is judged against the state the case before it left.
// Reordering the table changes the expected results.
TEST_F(DisplaySurfaceTest, RebuildDecisions) {
    main->recreateSurface(Params(0, 0, 0, true));
    EXPECT_TRUE(main->lastRebuild().system);
    const unsigned colorBefore = main->surfaceGLES()->systemColorRB;
    const unsigned depthBefore = main->surfaceGLES()->depthRB;

    struct Case {
        const char* name;
        RenderingSurfaceParams params;
        SurfaceRebuildRecord expected;
    };
    // The depth flag alone remakes just the depth buffer. A new size remakes colour, depth and the
    // engine's records but keeps the system buffer: 64 × 64 to 32 × 16 rebuilds, 32 × 16 again
    // does nothing, and -1 returns to 64 × 64 with another rebuild.
    const Case cases[] = {
        {"nothing changed", Params(0, 0, 0, true), {false, false, false, false}},
        {"only the depth flag", Params(0, 0, 0, false), {false, false, true, false}},
        {"a target size", Params(0, 32, 16, false), {false, true, true, true}},
        {"the same target size", Params(0, 32, 16, false), {false, false, false, false}},
        {"back to the screen size", Params(0, -1, -1, false), {false, true, true, true}},
    };
    for (const Case& c : cases) {
        main->recreateSurface(c.params);
        const SurfaceRebuildRecord& got = main->lastRebuild();
        EXPECT_EQ(got.system, c.expected.system) << c.name;
        EXPECT_EQ(got.color, c.expected.color) << c.name;
        EXPECT_EQ(got.depth, c.expected.depth) << c.name;
        EXPECT_EQ(got.engine, c.expected.engine) << c.name;
    }
    // The screen's buffer survived every rebuild; the depth buffer was remade.
    EXPECT_EQ(main->surfaceGLES()->systemColorRB, colorBefore);
    // GL may hand out a deleted name again, so a remade depth buffer can carry its old number. For
    // that reason the name is checked for existence and not for being different.
    EXPECT_NE(main->surfaceGLES()->depthRB, 0u);
    (void)depthBefore;
    // The last case asked for no 24-bit depth, which selects the 16-bit format.
    EXPECT_EQ(main->surfaceGLES()->depthFormat, unsigned(GL_DEPTH_COMPONENT16));
}

TEST_F(DisplaySurfaceTest, ResolutionRequestAppliesAtTheEndOfPresent) {
    main->recreateSurface(Params(0, 0, 0));
    // The request is just recorded here. The surface keeps its 64-pixel width until present has
    // shown the frame already drawn, so a frame does not change size halfway.
    main->requestRenderingResolution(ios::Size{16, 8});
    EXPECT_EQ(main->surfaceGLES()->targetW, unsigned(kScreenSide));
    EngineClear(0, 0, 1);
    main->present();
    EXPECT_EQ(main->surfaceGLES()->targetW, 16u);
    EXPECT_EQ(main->surfaceGLES()->targetH, 8u);
    EXPECT_NE(main->surfaceGLES()->targetFB, 0u);
    // The requested size stays readable after it has been applied, although it no longer triggers
    // a rebuild.
    EXPECT_EQ(main->requestedRenderingSize().width, 16);
    // The request was taken: the next present keeps the target.
    const unsigned target = main->surfaceGLES()->targetFB;
    main->present();
    EXPECT_EQ(main->surfaceGLES()->targetFB, target);
    EXPECT_EQ(main->surfaceGLES()->targetW, 16u);
}

TEST_F(DisplaySurfaceTest, ExternalScreenGetsASurfaceOnFirstEngineQueryAndLeavesTheList) {
    ios::Screen external;
    // 40 × 30 points at scale 2 make the 80 × 60 pixels expected from the resolution query. The
    // screen lives on the stack, so it has to be disconnected before the test returns.
    external.Set(40, 30, 2, 2);
    ios::ConnectScreen(&external);
    DisplayManager& manager = DisplayManager::Instance();
    ASSERT_TRUE(manager.displayAvailable(&external));
    EXPECT_EQ(MorvaDisplayCount(), 2);
    DisplayConnection* connection = manager.display(&external);
    EXPECT_EQ(connection->surface(), nullptr);
    EXPECT_EQ(connection->view(), nullptr);

    int32_t w = 0, h = 0;
    // This query is what creates the surface: the connection had none just before, and the size is
    // reported in pixels.
    MorvaDisplaySystemResolution(&external, &w, &h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 60);
    ASSERT_NE(connection->surface(), nullptr);
    void* color = nullptr;
    void* depth = nullptr;
    MorvaDisplayRenderingBuffers(&external, &color, &depth);
    EXPECT_NE(color, nullptr);
    EXPECT_NE(depth, nullptr);

    // A camera drawing into that display goes back to the default target when it disconnects.
    Morva::GameObject* go = CreateGameObject("DisplayCamera", "Transform", "Camera", nullptr);
    Morva::Camera* camera = go->QueryComponent<Morva::Camera>();
    GetRenderManager().AddCamera(camera);
    RenderSurfaceHandle colors[1] = {static_cast<RenderSurfaceHandle>(color)};
    camera->SetTargetBuffers(0, 1, colors, static_cast<RenderSurfaceHandle>(depth), nullptr);
    ASSERT_EQ(camera->GetTargetColorBuffer(0), color);
    ios::DisconnectScreen(&external);
    EXPECT_FALSE(manager.displayAvailable(&external));
    EXPECT_EQ(MorvaDisplayCount(), 1);
    // After the disconnect, color and depth are compared as addresses and not dereferenced, since
    // the surface they came from has gone with its screen.
    EXPECT_NE(camera->GetTargetColorBuffer(0), color);
    EXPECT_NE(camera->GetTargetDepthBuffer(), depth);
    // The render manager has to forget the camera before the game object that owns it is
    // destroyed.
    GetRenderManager().RemoveCamera(camera);
    DestroyObjectImmediate(go);
}

TEST_F(DisplaySurfaceTest, MainSurfaceRebuildHandsTheRenderPairToTheDeviceAndTheScreen) {
    MorvaSurfaceParams params;
    params.renderW = 32;
    params.renderH = 48;
    params.use32bitColor = true;
    // Goes through the shell hook instead of calling the connection directly, because the hook's
    // path also updates the device, the screen manager and the render manager's window.
    GetMorvaShellHooks().recreateMainDisplaySurface(params);
    const MorvaDisplaySurfaceGLES* surface = main->surfaceGLES();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->targetW, 32u);
    // The device's back buffer is the render pair; the screen and the window take its size.
    EXPECT_EQ(GetGfxDevice().GetBackBufferColorSurface()->width, 32);
    EXPECT_EQ(ios::GetScreenManager().GetWidth(), 32);
    EXPECT_EQ(ios::GetScreenManager().GetHeight(), 48);
    EXPECT_EQ(GetRenderManager().GetWindowRect().width, 32);

    // A resolution asked of the main display goes to the screen manager as the main screen's request.
    testsupport::GlesCapturedOutput log;
    MorvaDisplaySetRenderingResolution(&ios::Screen::Main(), 24, 16);
    EXPECT_EQ(ios::GetScreenManager().GetRequestedWidth(), 24);
    EXPECT_EQ(log.Count("Requesting Resolution: 24x16"), 1u) << log.All();
    // For the main display the request is held by the screen manager, so the connection's own
    // requested size stays at its unset value of -1.
    EXPECT_EQ(main->requestedRenderingSize().width, -1);
}

TEST_F(DisplaySurfaceTest, SettingQueries) {
    // Without quality settings the argument is the count, clamped to 0..4.
    struct Case {
        int argument, expected;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{8, 4}, Case{-3, 0}})
        EXPECT_EQ(MorvaGetAntiAliasingSamples(c.argument), c.expected) << c.argument;
    // With quality settings their current level's count wins over the argument.
    ASSERT_EQ(GetQualitySettingsPtr(), nullptr);
    Morva::QualitySettings* quality = CreateObject<Morva::QualitySettings>();
    quality->Reset();
    SetGlobalManagerAt(kQualitySettings, quality);
    // Clamping applies to the setting as well: 8 becomes 4 although the argument is 0, and the -3
    // below becomes 0 although the argument is 2.
    quality->GetLevels()[size_t(quality->GetCurrentIndex())].antiAliasing = 8;
    EXPECT_EQ(MorvaGetAntiAliasingSamples(0), 4);
    quality->GetLevels()[size_t(quality->GetCurrentIndex())].antiAliasing = -3;
    EXPECT_EQ(MorvaGetAntiAliasingSamples(2), 0);
    // The slot is emptied before the object is destroyed, and a later run of this test depends on
    // finding it empty.
    SetGlobalManagerAt(kQualitySettings, nullptr);
    DestroySingleObject(quality);
    // A requested width without a height: the requested width and the screen's height.
    ios::ScreenManagerIPhone& screen = ios::GetScreenManager();
    screen.RequestResolution(32, -1);
    int32_t w = 0, h = 0;
    MorvaGetRenderingSize(w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, kScreenSide);
}

// Each draw's framebuffer and texture, while a test counts them.
struct DrawnWith {
    GLint framebuffer = 0;
    GLint texture = 0;
};
// Shared by the test and the replaced entry points, which take no user data through which a list
// could be passed. A test clears it before counting.
std::vector<DrawnWith>& Draws() {
    static std::vector<DrawnWith> draws;
    return draws;
}
// These hold the real entry points and must be filled before the table is redirected, because the
// counting versions forward through them.
decltype(gGL.glDrawElements) s_DrawElements = nullptr;
decltype(gGL.glDrawArrays) s_DrawArrays = nullptr;
// Called ahead of the real draw, so it sees the bindings that draw will use. The texture is the
// one bound on the active unit at that moment.
void RecordDraw() {
    DrawnWith drawn;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn.framebuffer);
    gGL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &drawn.texture);
    Draws().push_back(drawn);
}
void GL_APIENTRY CountedDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    RecordDraw();
    s_DrawElements(mode, count, type, indices);
}
void GL_APIENTRY CountedDrawArrays(GLenum mode, GLint first, GLsizei count) {
    RecordDraw();
    s_DrawArrays(mode, first, count);
}

// The system views' two pairings (the screen's picture, whose sides are not powers of two, and the caret's texture)
// are drawn once into a target of their own, away from the screen, which shows what it did; the target the frame had
// stays active; a second call draws nothing until the drawing is released (a new device).
TEST_F(DisplaySurfaceTest, TheSystemViewsAreDrawnOffScreenOnceLeavingTheScreenAsItWas) {
    main->recreateSurface(Params(0, kScreenSide, kScreenSide));
    Morva::Shader* gui = nullptr;
    {
        testsupport::GlesCapturedOutput quiet;
        gui = CreateObject<Morva::Shader>();
        ASSERT_TRUE(gui->SetScriptText(testsupport::BuiltinShaderSource("Internal-GUITexture.shader")));
    }
    SetGUIBuiltinShaderOverride("Internal-GUITexture.shader", gui);
    // Forgets any drawing done earlier in the process, without which the first call below could
    // find its work already done and return false.
    shellviews::ReleaseSystemViewDrawing();
    EngineClear(0, 1, 0);
    GLint screen = 0;
    // After the clear the bound framebuffer is the one the screen is drawn through, and its name
    // is kept to show that the views' draws went elsewhere.
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    Morva::RenderTexture* const active = Morva::RenderTexture::GetActive();
    s_DrawElements = gGL.glDrawElements;
    s_DrawArrays = gGL.glDrawArrays;
    gGL.glDrawElements = &CountedDrawElements;
    gGL.glDrawArrays = &CountedDrawArrays;
    Draws().clear();
    const bool first = shellviews::DrawSystemViewsOffScreen();
    // A copy, because the list goes on growing. The second call's draws are then the difference
    // between the two sizes.
    const std::vector<DrawnWith> drawn = Draws();
    const bool again = shellviews::DrawSystemViewsOffScreen();
    const size_t drawsAgain = Draws().size() - drawn.size();
    shellviews::ReleaseSystemViewDrawing();
    const bool released = shellviews::DrawSystemViewsOffScreen();
    // The table is restored before the checks: a failing ASSERT leaves the test at once and would
    // otherwise leave the counters installed for later tests.
    gGL.glDrawElements = s_DrawElements;
    gGL.glDrawArrays = s_DrawArrays;

    EXPECT_TRUE(first);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NE(drawn[0].framebuffer, screen);
    EXPECT_EQ(drawn[1].framebuffer, drawn[0].framebuffer);
    EXPECT_NE(drawn[0].texture, drawn[1].texture);
    EXPECT_FALSE(again);
    EXPECT_EQ(drawsAgain, 0u);
    EXPECT_TRUE(released);
    EXPECT_EQ(Morva::RenderTexture::GetActive(), active);
    main->present();
    EXPECT_RGBA(Presented(1, 1), 0, 255, 0);
    EXPECT_RGBA(Presented(40, 33), 0, 255, 0);

    shellviews::ReleaseSystemViewDrawing();
    // The material goes before the shader override is lifted and the shader destroyed, so it does
    // not outlive the shader it may use.
    if (Morva::Material* material = GetGUITextureMaterial()) DestroySingleObject(material);
    SetGUIBuiltinShaderOverride("Internal-GUITexture.shader", nullptr);
    DestroySingleObject(gui);
}

}  // namespace
}  // namespace displaysurfacetests
