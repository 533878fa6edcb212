// Capability probing with injected extension texts and limits, and what Mesa's ES 2 context gives.

#include <cstring>
#include <map>
#include <string>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles20/CapsGLES20.h"
#include "testsupport/GlesTestSupport.h"

namespace {

// Probe sets these before it installs the hooks, which are plain functions and can reach their
// data only at namespace scope.
std::string s_CapsES2Extensions;
// Answers by query name. A name that is absent goes to the real context, and the value -12345
// makes the query return without writing, so the caller's variable keeps what it held.
std::map<GLenum, GLint> s_CapsES2Limits;
// The entry table as it was before a test's first Probe, used to forward queries and to restore
// gGL in TearDown.
GlesEntryPoints s_CapsES2Real;
std::string s_CapsES2Refused;

const char* CapsES2ExtensionText() { return s_CapsES2Extensions.c_str(); }

void CapsES2GetIntegerv(GLenum pname, GLint* value) {
    auto it = s_CapsES2Limits.find(pname);
    if (it != s_CapsES2Limits.end()) {
        if (it->second != -12345) *value = it->second;
        return;
    }
    s_CapsES2Real.glGetIntegerv(pname, value);
}

void* CapsES2Lookup(const char* name) {
    // Names containing the refused text resolve to nothing (the entry point is missing).
    std::string text(name);
    if (!s_CapsES2Refused.empty() && text.find(s_CapsES2Refused) != std::string::npos) return nullptr;
    // The hook is taken out for the nested lookup, since LookupGLESFunction would otherwise come
    // straight back here and recurse without end. It goes back in afterwards so that the next name
    // is filtered too.
    SetGLESFunctionLookup(nullptr);
    void* result = LookupGLESFunction(name);
    SetGLESFunctionLookup(&CapsES2Lookup);
    return result;
}

class CapsES2Test : public testsupport::GlesPixelTest {
  protected:
    void TearDown() override {
        // Tests that never call Probe have nothing saved, and copying the table back would
        // overwrite gGL with stale or empty entries.
        if (injected) {
            gGL = s_CapsES2Real;
            SetGLESFunctionLookup(nullptr);
        }
        testsupport::GlesPixelTest::TearDown();
    }
    // Probes with the given extension text (and limits) in place of the context's.
    GraphicsCaps& Probe(const std::string& extensions, std::map<GLenum, GLint> limits = {},
                        const std::string& refused = "") {
        s_CapsES2Extensions = extensions;
        s_CapsES2Limits = std::move(limits);
        s_CapsES2Refused = refused;
        // Saved once per test. On a second Probe gGL already holds CapsES2GetIntegerv, and saving
        // that would make its forwarding call itself.
        if (!injected) s_CapsES2Real = gGL;
        injected = true;
        gGL.glGetIntegerv = &CapsES2GetIntegerv;
        SetGLESFunctionLookup(&CapsES2Lookup);
        SetGLExtensionTextProvider(&CapsES2ExtensionText);
        // Answers cached from the previous text and flags set by the previous probe must both go
        // before InitGLES2Caps runs, because one test often probes several times. Check a returned
        // reference before the next Probe, which fills the global caps again.
        ClearGLExtensionCache();
        ResetGraphicsCaps();
        testsupport::GlesCapturedOutput quiet;
        InitGLES2Caps(GetGraphicsCaps());
        return GetGraphicsCaps();
    }
    bool injected = false;
};

// Listing float textures makes them readable, not renderable, so formats 11, 12 and 14 must stay
// off although GL_OES_texture_float is present.
TEST_F(CapsES2Test, FloatRenderFormatsNeedTheColorBufferExtension) {
    GraphicsCaps& caps = Probe("GL_OES_texture_float GL_EXT_texture_rg");
    EXPECT_FALSE(caps.supportsRenderTextureFormat[11]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[12]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[14]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[16]);  // R8 from texture_rg
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]);   // RGB565 renders on Mesa
}

TEST_F(CapsES2Test, UnitAndDrawBufferLimitsAreClamped) {
    struct Case {
        GLint units;
        int expected;
    };
    // Units are held to 1..32: 64 drops to 32, 0 rises to 1 and 8 passes through. In the last case
    // the query writes nothing, and the result must still be 32.
    for (Case c : {Case{64, 32}, Case{0, 1}, Case{8, 8}, Case{-12345, 32}}) {
        GraphicsCaps& caps = Probe("", {{GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, c.units}});
        EXPECT_EQ(caps.maxTexUnits, c.expected) << c.units;
        EXPECT_EQ(caps.maxTexImageUnits, c.expected);
        EXPECT_EQ(caps.maxTexCoords, c.expected);
    }
    // The reported 8 draw buffers are cut to 4. With GL_NV_draw_buffers alone the flag must stay
    // off, so both extensions are needed.
    GraphicsCaps& caps = Probe("GL_NV_draw_buffers GL_NV_fbo_color_attachments", {{GL_MAX_DRAW_BUFFERS_NV, 8}});
    EXPECT_TRUE(caps.hasDrawBuffers);
    EXPECT_EQ(caps.maxMRTs, 4);
    EXPECT_FALSE(Probe("GL_NV_draw_buffers").hasDrawBuffers);
}

TEST_F(CapsES2Test, MultisampleGroupsClaimOnlyWithTheirFunctions) {
    GraphicsCaps& apple = Probe("GL_APPLE_framebuffer_multisample");
    EXPECT_TRUE(GetGLES2DeviceCaps().hasAppleMSAA);
    EXPECT_EQ(apple.gles.maxSamplesQuery, 0x8D57u);
    EXPECT_FALSE(apple.hasMultisampleRenderToTexture);
    EXPECT_TRUE(apple.hasMultisample);
    // Kept to compare with the next probe: when the IMG extension is listed as well, the same
    // table slot must hold a different function.
    void* appleStorage = reinterpret_cast<void*>(gGlesExtensionsES2.renderbufferStorageMultisample);
    EXPECT_NE(appleStorage, nullptr);

    GraphicsCaps& both = Probe("GL_APPLE_framebuffer_multisample GL_IMG_multisampled_render_to_texture");
    EXPECT_TRUE(both.hasMultisampleRenderToTexture);
    // The query name has to belong to the extension whose storage function is in use, so it
    // changes together with the entry.
    EXPECT_EQ(both.gles.maxSamplesQuery, 0x9135u);
    EXPECT_NE(reinterpret_cast<void*>(gGlesExtensionsES2.framebufferTexture2DMultisample), nullptr);
    EXPECT_NE(reinterpret_cast<void*>(gGlesExtensionsES2.renderbufferStorageMultisample), appleStorage);

    // The IMG functions are missing: the APPLE claim keeps its storage entry instead of a null one.
    GraphicsCaps& imgMissing =
        Probe("GL_APPLE_framebuffer_multisample GL_IMG_multisampled_render_to_texture", {}, "IMG");
    EXPECT_TRUE(GetGLES2DeviceCaps().hasAppleMSAA);
    EXPECT_FALSE(imgMissing.hasMultisampleRenderToTexture);
    EXPECT_NE(reinterpret_cast<void*>(gGlesExtensionsES2.renderbufferStorageMultisample), nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(gGlesExtensionsES2.framebufferTexture2DMultisample), nullptr);
    EXPECT_EQ(imgMissing.gles.maxSamplesQuery, 0x8D57u);

    // A listed extension whose functions do not resolve claims nothing.
    GraphicsCaps& none = Probe("GL_APPLE_framebuffer_multisample", {}, "APPLE");
    EXPECT_FALSE(none.hasMultisample);
    // Earlier probes in this test filled this slot, so null here also shows that a new probe does
    // not leave old entries behind.
    EXPECT_EQ(reinterpret_cast<void*>(gGlesExtensionsES2.renderbufferStorageMultisample), nullptr);
}

TEST_F(CapsES2Test, ExtensionFlagsNeedEveryExtensionAndEntry) {
    EXPECT_FALSE(Probe("GL_EXT_sRGB").hasSRGBReadWrite);
    EXPECT_TRUE(Probe("GL_EXT_sRGB GL_NV_sRGB_formats").hasSRGBReadWrite);
    // The refused text matches any part of a name, so this one blocks glDiscardFramebufferEXT
    // while the extension itself stays listed.
    EXPECT_FALSE(Probe("GL_EXT_discard_framebuffer", {}, "DiscardFramebuffer").hasDiscardFramebuffer);
    EXPECT_TRUE(Probe("GL_EXT_discard_framebuffer").hasDiscardFramebuffer);
    // The match is case-sensitive: glMapBufferOES is refused, but glUnmapBufferOES would still
    // resolve. One missing entry must be enough to clear the flag.
    EXPECT_FALSE(Probe("GL_OES_mapbuffer", {}, "MapBuffer").gles.hasMapBuffer);
    GraphicsCaps& caps = Probe("GL_OES_texture_npot GL_EXT_blend_minmax GL_OES_packed_depth_stencil");
    EXPECT_EQ(caps.npotTextureLevel, 2);
    EXPECT_TRUE(caps.hasBlendMinMax);
    EXPECT_TRUE(GetGLES2DeviceCaps().hasTwoSidedStencil);
    EXPECT_EQ(caps.shaderCaps, 30);
    EXPECT_EQ(caps.maxLights, 4);
    EXPECT_EQ(Probe("").npotTextureLevel, 1);
}

TEST(CapsES2Versions, ColorMaskWorkaroundOnlyOnTheSecondIPadBefore5) {
    struct Case {
        int generation;
        const char* version;
        bool buggy;
    };
    // The range runs from 4.3 inclusive to 5.0 exclusive and its parts compare as numbers: 4.10
    // counts as later than 4.3, although it sorts before it as text. Generation 9 is unaffected
    // even at a version inside the range.
    for (Case c : {Case{10, "4.3.5", true}, Case{10, "4.3", true}, Case{10, "5.0", false}, Case{10, "4.2", false},
                   Case{10, "4.10", true}, Case{9, "4.3.5", false}})
        EXPECT_EQ(IsColorMaskBuggyWithMSAA(c.generation, c.version), c.buggy) << c.generation << " " << c.version;
}

TEST_F(CapsES2Test, MesaAtLevelTwoHasNoFloatRenderingAndNoMultisample) {
    // No Probe here, so the answers come from the real context and hold only when the process runs
    // at level 2.
    if (level != 2) GTEST_SKIP() << "the ES 2 process checks Mesa's ES 2 answers";
    GraphicsCaps& caps = GetGraphicsCaps();
    {
        testsupport::GlesCapturedOutput quiet;
        InitGLES2Caps(caps);
    }
    EXPECT_FALSE(QueryGLExtension("GL_EXT_color_buffer_float"));
    EXPECT_FALSE(caps.supportsRenderTextureFormat[11]);
    EXPECT_FALSE(caps.hasMultisample);
    EXPECT_EQ(gGlesExtensions, &gGlesExtensionsES2);
    // ES 2.0 guarantees at least 8 vertex attributes, so a lower value would mean the limit was
    // not read.
    EXPECT_GE(caps.gles.maxAttributes, 8);
}

}  // namespace
