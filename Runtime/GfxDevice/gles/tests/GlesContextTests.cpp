/*
 * Tests the shared main GL context, the capability record filled from it and the small helpers
 * around both. The fixture tests need the live context; the plain TEST cases check pure functions.
 * Several tests swap an entry of the gGL table, the function lookup or the extension table for a
 * fake. They put these pointers back before finishing, since they outlive the test, and then fill
 * the global capabilities again where needed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/MainGLContext.h"
#include "testsupport/GlesTestSupport.h"

namespace {
using testsupport::GlesPixelTest;

class GlesContext : public GlesPixelTest {};

TEST_F(GlesContext, MainDisplayIsACompleteFramebufferOfTheProcessLevel) {
    const ios::MainGLDisplayInfo& display = ios::GetMainGLDisplay();
    EXPECT_NE(display.framebuffer, 0u);
    // The depth and stencil sizes below are read from the bound framebuffer, so the bind has to
    // come first.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
    EXPECT_EQ(gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    std::string version = reinterpret_cast<const char*>(gGL.glGetString(GL_VERSION));
    // Checks the prefix only: any ES 3 minor version will do, while level 2 must report 2.0.
    EXPECT_EQ(version.rfind(level >= 3 ? "OpenGL ES 3" : "OpenGL ES 2.0", 0), 0u) << version;
    GLint depth = 0, stencil = 0;
    gGL.glGetIntegerv(GL_DEPTH_BITS, &depth);
    gGL.glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
}
}  // namespace

namespace {
using testsupport::GlesCapturedOutput;

TEST_F(GlesContext, OwnershipMovesBetweenThreadsOnlyWhenReleased) {
    // Starts as true so that the check passes only if the other thread really was refused. The
    // join makes reading the result free of a race.
    bool acquiredElsewhere = true;
    std::thread([&] { acquiredElsewhere = ios::AcquireMainGLContext(); }).join();
    EXPECT_FALSE(acquiredElsewhere) << "the owner thread still holds it";
    ios::ReleaseMainGLContext();
    EXPECT_FALSE(ios::IsMainGLContextCurrent());
    bool current = false;
    std::thread([&] {
        ios::AcquireMainGLContext();
        current = ios::IsMainGLContextCurrent();
        // Has to happen before the thread ends, or this thread could not take the context back
        // below.
        ios::ReleaseMainGLContext();
    }).join();
    EXPECT_TRUE(current);
    ASSERT_TRUE(ios::AcquireMainGLContext());
    EXPECT_TRUE(ios::IsMainGLContextCurrent());
}

TEST_F(GlesContext, PresentsAreCountedWithAnOptionalSnapshot) {
    ios::InstallMainGLContextSeams();
    PlayerSeams& seams = GetPlayerSeams();
    ASSERT_NE(seams.presentFrame, nullptr);
    EXPECT_EQ(ios::GetMainGLPresentCount(), 0u);
    seams.presentFrame();
    EXPECT_EQ(ios::GetMainGLPresentCount(), 1u);
    // Snapshots are off by default, so the first present is counted but keeps no pixels.
    EXPECT_TRUE(ios::GetLastMainGLPresentSnapshot().empty());
    ios::SetMainGLPresentSnapshots(true);
    gGL.glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    seams.presentFrame();
    ios::SetMainGLPresentSnapshots(false);
    EXPECT_EQ(ios::GetMainGLPresentCount(), 2u);
    const std::vector<uint8_t>& snapshot = ios::GetLastMainGLPresentSnapshot();
    // Four bytes for each pixel of the 64 by 64 display, 16384 in all, beginning with the red just
    // cleared to.
    ASSERT_EQ(snapshot.size(), size_t(64 * 64 * 4));
    EXPECT_EQ(snapshot[0], 255);
    EXPECT_EQ(snapshot[1], 0);
    // Starts as true so that the false below shows that the call wrote it.
    bool reload = true;
    EXPECT_TRUE(seams.queryGraphicsInvalidState(&reload));
    EXPECT_FALSE(reload);
    // Start-up again keeps the process's one context and its level.
    EXPECT_TRUE(seams.startGraphics(2));
    EXPECT_EQ(ios::GetMainGLDisplay().level, level);
}

TEST(GlesDriverVersion, ReadsTheTokenAfterTheVersionNumber) {
    // Everything after the version number and one space is the driver, inner spaces included. The
    // prefix must match exactly and the version must start with a digit; with nothing left after
    // it, or a null string, the answer is n/a.
    struct Case {
        const char* version;
        const char* driver;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES 2.0 build-42", "build-42"},
        {"OpenGL ES 2.0", "n/a"},
        {"OpenGL ES 2.0 ", "n/a"},
        {"OpenGLES 2.0 x", "n/a"},
        {"WebGL ES 2.0 x", "n/a"},
        {"OpenGL EZ 2.0 x", "n/a"},
        {"OpenGL ES x.0 driver", "n/a"},
        {"", "n/a"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseGLESDriverVersion(c.version), c.driver) << c.version;
    EXPECT_EQ(ParseGLESDriverVersion(nullptr), "n/a");
}

TEST(GlesVideoMemory, IsAQuarterOfPhysicalMemoryRoundedUpToAPowerOfTwo) {
    EXPECT_EQ(EstimateGLESVideoMemoryMB(1000), 256.0f);
    EXPECT_EQ(EstimateGLESVideoMemoryMB(1024), 256.0f);
    // 1025 / 4 is 256.25, which rounds up to 512. Whole-number division would lose the quarter and
    // give 256.
    EXPECT_EQ(EstimateGLESVideoMemoryMB(1025), 512.0f);
    EXPECT_EQ(EstimateGLESVideoMemoryMB(0), 0.0f);
}

const char* s_FakeRenderer = nullptr;
// Replaces the renderer alone and passes other names to the real driver, so the version and limits
// stay genuine. A null s_FakeRenderer imitates a query that returns nothing.
const GLubyte* FakeRendererGetString(GLenum name) {
    if (name == GL_RENDERER) return reinterpret_cast<const GLubyte*>(s_FakeRenderer);
    return glGetString(name);
}

TEST_F(GlesContext, CapsCarryTheContextStringsLimitsAndVendorFlags) {
    GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_NE(caps.rendererString, "<unknown>");
    EXPECT_EQ(caps.fixedVersionString, caps.versionString);
    EXPECT_GE(caps.gles.maxAttributes, 8);
    EXPECT_GE(caps.gles.maxVaryings, 8);
    EXPECT_EQ(caps.gles.maxSamplesQuery, 0x8D57u);
    EXPECT_TRUE(caps.clearRenderTargetsOnFirstUse);
    EXPECT_EQ(&GetGLESCaps(), &caps);

    s_FakeRenderer = "Adreno (TM) 330";
    gGL.glGetString = &FakeRendererGetString;
    GraphicsCaps adreno;
    {
        GlesCapturedOutput output;
        InitGLESCapsFromContext(adreno);
        EXPECT_EQ(output.Count("Renderer: Adreno (TM) 330"), 1u);
        EXPECT_EQ(output.Count("Version:  OpenGL ES"), 1u);
    }
    EXPECT_TRUE(adreno.isAdreno);
    // The vendor flags are not exclusive: this renderer sets isPowerVR along with isAdreno.
    EXPECT_TRUE(adreno.isPowerVR);
    EXPECT_FALSE(adreno.isMali);
    s_FakeRenderer = nullptr;
    GraphicsCaps unknown;
    {
        GlesCapturedOutput output;
        InitGLESCapsFromContext(unknown);
    }
    EXPECT_EQ(unknown.rendererString, "<unknown>");
    // The real function must be back before the global record is filled again.
    gGL.glGetString = &glGetString;
    GlesCapturedOutput quiet;
    InitGLESCapsFromContext(caps);
}

void* LookupOnlyDebugControl(const char* name) {
    // Any non-null address serves, as the test looks only at whether the entry exists. It must not
    // be called, since glGetError has another signature.
    if (std::string(name) == "glDebugMessageControlKHR") return reinterpret_cast<void*>(&glGetError);
    return nullptr;
}
const char* KhrDebugOnlyExtensions() { return "GL_OES_foo GL_KHR_debug GL_EXT_bar"; }

TEST_F(GlesContext, DebugOutputNeedsTheExtensionAndBothEntries) {
    SetGLESFunctionLookup(&LookupOnlyDebugControl);
    SetGLExtensionTextProvider(&KhrDebugOnlyExtensions);
    // Extension answers are cached, so the cache must be dropped for the new text to count.
    ClearGLExtensionCache();
    GlesExtensionFunctions table;
    InitCommonGLESExtensions(table);
    EXPECT_NE(table.debugMessageControl, nullptr);
    EXPECT_EQ(table.debugMessageCallback, nullptr);
    EXPECT_EQ(table.pushGroupMarker, nullptr);
    GlesExtensionFunctions* previous = gGlesExtensions;
    gGlesExtensions = &table;
    GraphicsCaps caps;
    {
        GlesCapturedOutput quiet;
        InitGLESCapsFromContext(caps);
    }
    // The extension is in the text and one entry was found, so the missing callback alone keeps
    // debug output off.
    EXPECT_FALSE(caps.hasDebugOutput);
    EXPECT_FALSE(caps.hasDebugMarkers);
    // The table is a local variable, so the global pointer must leave it before the test ends.
    gGlesExtensions = previous;
    SetGLESFunctionLookup(nullptr);
    // Mesa's eglGetProcAddress answers for any name: the extension string decides.
    EXPECT_NE(LookupGLESFunction("glNoSuchFunctionMORVA"), nullptr);
    EXPECT_FALSE(QueryGLExtension("GL_QCOM_alpha_test"));
    GlesCapturedOutput quiet;
    InitGLESCapsFromContext(GetGraphicsCaps());
}

int s_UseProgramCalls = 0;
// Counts and still forwards, so GL's current program stays in step with the state record.
void CountingUseProgram(GLuint program) {
    ++s_UseProgramCalls;
    glUseProgram(program);
}

TEST_F(GlesContext, ActivatingTheCurrentProgramIssuesNoCall) {
    s_UseProgramCalls = 0;
    gGL.glUseProgram = &CountingUseProgram;
    GLuint program = gGL.glCreateProgram();
    ActivateProgramGLES(state, program);
    ActivateProgramGLES(state, program);
    EXPECT_EQ(s_UseProgramCalls, 1);
    // Program 0 is a change like any other and issues a call. It also releases the program, which
    // GL would otherwise keep alive after the delete below.
    ActivateProgramGLES(state, 0);
    EXPECT_EQ(s_UseProgramCalls, 2);
    gGL.glUseProgram = &glUseProgram;
    gGL.glDeleteProgram(program);
}

TEST(GlesTextureUnits, ResetAndTexGenFlags) {
    TextureUnitRecordGLES unit;
    ResetTextureUnitRecordGLES(unit);
    EXPECT_EQ(unit.matrix[0], 1.0f);
    EXPECT_EQ(unit.matrix[1], 0.0f);
    EXPECT_EQ(unit.matrix[15], 1.0f);
    EXPECT_EQ(unit.envColor[2], -1.0f);
    EXPECT_EQ(unit.lodBias, 1000000.0f);
    EXPECT_EQ(unit.boundTexture, -1);
    EXPECT_EQ(unit.colorCombiner, 0xFFFFFFFFu);
    EXPECT_EQ(unit.texGen, -1);
    // The flag has to agree with the matrix: the shader key leaves out the texture matrix of a
    // unit marked as identity.
    EXPECT_EQ(unit.identityMatrix, 1);
    struct Case {
        int mode, position, normal;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 0}, {4, 0, 1}, {5, 0, 1}};
    for (const Case& c : cases) {
        // The same unit goes through all modes, so each call must also clear the flags of the mode
        // before: mode 2 after mode 1 has to drop usesNormal.
        SetTextureUnitTexGenGLES(unit, c.mode);
        EXPECT_EQ(unit.usesPosition, c.position) << c.mode;
        EXPECT_EQ(unit.usesNormal, c.normal) << c.mode;
    }
}
}  // namespace
