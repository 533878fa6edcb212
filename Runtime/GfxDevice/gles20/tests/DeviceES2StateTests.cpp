// The ES 2 device's state cache: repeated states cost no GL call, invalidation re-applies, and the
// render-state rules (blend off for One/Zero, min/max only with the extension, alpha-test bounds).

#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "Runtime/Shaders/runtime/TextureBinding.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureFormat.h"

namespace gles20test {
namespace {

// These tests set state through the fixture's device and check the outcome in one of three places:
// the GL calls counted while a GLCallCounter is in scope, values queried from GL, or the device's
// own GetState. Counted blocks depend on what was set before them, so the order of the calls
// inside a test matters. The graphics caps are shared by the whole process, and a test that
// changes them puts them back.
TEST_F(DeviceES2Test, RepeatedStatesIssueNoCallsAndInvalidationReapplies) {
    GfxBlendState alpha;
    alpha.srcBlend = 5;
    alpha.dstBlend = 10;
    const DeviceBlendState* blend = es2->CreateBlendState(alpha);
    EXPECT_EQ(blend, es2->CreateBlendState(alpha)) << "equal descriptors share one object";
    GfxDepthState lequal;
    const DeviceDepthState* depth = es2->CreateDepthState(lequal);
    GfxRasterState back;
    const DeviceRasterState* raster = es2->CreateRasterState(back);
    // This first round fills the cache. The counted block below then passes the same objects and
    // the same alpha reference, so nothing differs.
    es2->SetBlendState(blend, 0.5f);
    es2->SetDepthState(depth);
    es2->SetRasterState(raster);
    {
        GLCallCounter counter;
        es2->SetBlendState(blend, 0.5f);
        es2->SetDepthState(depth);
        es2->SetRasterState(raster);
        EXPECT_EQ(GLCallCounter::total, 0);
    }
    es2->InvalidateState();
    {
        GLCallCounter counter;
        es2->SetBlendState(blend, 0.5f);
        EXPECT_EQ(GLCallCounter::enableBlend, 1);
        EXPECT_GE(GLCallCounter::total, 4) << "colour mask, functions, equations and enable again";
    }
}

TEST_F(DeviceES2Test, OneZeroBlendTurnsBlendingOffAndMinMaxNeedsTheExtension) {
    GfxBlendState alpha;
    alpha.srcBlend = 5;
    alpha.dstBlend = 10;
    // Blending has to be on at this point, otherwise switching to the opaque state would have no
    // glDisable to count.
    es2->SetBlendState(es2->CreateBlendState(alpha), 0.0f);
    GfxBlendState opaque;  // One, Zero, One, Zero
    {
        GLCallCounter counter;
        es2->SetBlendState(es2->CreateBlendState(opaque), 0.0f);
        EXPECT_EQ(GLCallCounter::disableBlend, 1);
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // The real capability is kept and restored at the end, because later tests read the same caps.
    bool hadMinMax = GetGraphicsCaps().hasBlendMinMax;
    GetGraphicsCaps().hasBlendMinMax = false;
    GfxBlendState sub = alpha;
    // Reverse subtract is applied first so that GL holds a recognisable equation. If max is
    // skipped, the query still returns this one and not the default add.
    sub.blendOp = sub.blendOpAlpha = 2;  // reverse subtract
    es2->SetBlendState(es2->CreateBlendState(sub), 0.0f);
    GfxBlendState max = alpha;
    max.blendOp = max.blendOpAlpha = 4;
    es2->SetBlendState(es2->CreateBlendState(max), 0.0f);
    GLint equation = 0;
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    EXPECT_EQ(equation, GL_FUNC_REVERSE_SUBTRACT) << "max is skipped without the extension";
    GetGraphicsCaps().hasBlendMinMax = true;
    // Equal descriptors share one object, so this max state is the one set just before. Without
    // the invalidation the cache could take it as already applied and leave the equation alone.
    es2->InvalidateState();
    es2->SetBlendState(es2->CreateBlendState(max), 0.0f);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    EXPECT_EQ(equation, GL_MAX_EXT);
    GetGraphicsCaps().hasBlendMinMax = hadMinMax;
}

TEST_F(DeviceES2Test, AlphaTestGreaterBelowOneHundredthIsOff) {
    struct Case {
        int func;
        float ref;
        int applied;
    };
    // Function 5 becomes 0 at reference 0.005 but stays 5 at 0.5. Function 7 keeps the same small
    // reference, so the cut-off depends on the function and not on the reference alone.
    for (Case c : {Case{5, 0.005f, 0}, Case{5, 0.5f, 5}, Case{7, 0.005f, 7}}) {
        GfxBlendState desc;
        desc.alphaTest = c.func;
        es2->SetBlendState(es2->CreateBlendState(desc), c.ref);
        EXPECT_EQ(es2->GetState().alphaFunc, c.applied) << c.func << " at " << c.ref;
        // The built-in vector is read after draw preparation. It has to hold the reference even in
        // the first case, where the test itself was switched off.
        es2->BeforeDrawCall(false);
        const float* ref = es2->GetBuiltinParamValues().GetVectorParam(115);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ref[i], c.ref) << "the reference fills all four components";
    }
    // The name table has to agree with the numeric indices: 115 is the slot read by number in the
    // loop above.
    EXPECT_STREQ(GetBuiltinVectorName(115), "_glesAlphaTestReference");
    EXPECT_STREQ(GetBuiltinVectorName(110), "_glesFrontMaterial.emission");
    EXPECT_STREQ(GetBuiltinVectorName(117), "_glesFogParams");
}

TEST_F(DeviceES2Test, MaterialLightsAndCombinerLimits) {
    float a[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    es2->SetMaterial(a, a, a, a, 2.0f);
    // The stored shininess stays within 0 to 128: an input of 2.0 ends at the upper bound and -1.0
    // below ends at 0.
    EXPECT_EQ(es2->GetState().materialShininess, 128.0f);
    // Ambient alpha is forced to 1 although 0.4 was passed, while diffuse keeps its 0.4.
    EXPECT_EQ(es2->GetState().materialAmbient[3], 1.0f);
    EXPECT_EQ(es2->GetState().materialDiffuse[3], 0.4f);
    es2->SetMaterial(a, a, a, a, -1.0f);
    EXPECT_EQ(es2->GetState().materialShininess, 0.0f);

    // The active light count is capped at four, so asking for six still reports 4.
    es2->DisableLights(6);
    EXPECT_EQ(es2->GetState().activeLightCount, 4);
    // Disabling from light 0 also resets the last light, index 3, whose position then has z = 1.
    es2->DisableLights(0);
    EXPECT_EQ(es2->GetBuiltinParamValues().GetVectorParam(kShaderVecLightPosition0 + 3)[2], 1.0f);

    int maxAttributes = GetGraphicsCaps().gles.maxAttributes;
    Tintora::TextureBinding stages[32];
    // Four vertex attributes stay reserved. With 16 attributes, for example, 13 stages are refused
    // and 12 are accepted.
    EXPECT_EQ(es2->CreateTextureCombiners(maxAttributes - 3, stages, nullptr), nullptr);
    TextureCombinersHandle* combiners = es2->CreateTextureCombiners(maxAttributes - 4, stages, nullptr);
    ASSERT_NE(combiners, nullptr);
    // The handle is cleared by the call itself, which keeps the caller from using a deleted
    // object.
    es2->DeleteTextureCombiners(combiners);
    EXPECT_EQ(combiners, nullptr);
}

TEST_F(DeviceES2Test, TextureTransformProjectionAndTrilinearWithoutMips) {
    // The last element is 2 instead of 1, so the matrix changes the fourth coordinate and the unit
    // counts as projected. The second call passes the same matrix with the flag set to true, and
    // the unit no longer does.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
    es2->SetTextureTransform(0, 2, 0, false, m);
    EXPECT_TRUE(es2->GetState().textures[0].projected);
    es2->SetTextureTransform(0, 2, 0, true, m);
    EXPECT_FALSE(es2->GetState().textures[0].projected);

    // Setting parameters is enough to give id 77 a GL texture name. The texture has no mips, and a
    // mipmapping minification filter would leave it incomplete in GL, so trilinear has to end up
    // as GL_LINEAR.
    es2->SetTextureParams(77, 2, 2, 1, 1, false, false);
    GLuint name = GLuint(es2->GetNativeTextureID(77));
    ASSERT_NE(name, 0u);
    glBindTexture(GL_TEXTURE_2D, name);
    GLint minFilter = 0, magFilter = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    es2->DeleteTexture(77);
    EXPECT_EQ(es2->GetNativeTextureID(77), 0u);
}

}  // namespace
}  // namespace gles20test

namespace gles20test {

// The device's two spare framebuffers: none until an operation needs them, one for targets, both for
// read-back, resolves and grabs; a lost context takes them along.
TEST_F(DeviceES2Test, SpareFramebuffersAreMadeOnFirstNeedAndForgottenWithTheContext) {
    EXPECT_EQ(es2->GetAuxFramebuffer(0), 0u);
    EXPECT_EQ(es2->GetAuxFramebuffer(1), 0u);
    RenderSurfaceHandle colors[1] = {mainColor};
    es2->SetRenderTargets(1, colors, mainDepth, 0, 0);
    EXPECT_NE(es2->GetAuxFramebuffer(0), 0u);
    EXPECT_EQ(es2->GetAuxFramebuffer(1), 0u);
    std::vector<uint8_t> rgba(4 * 4 * 4);
    ImageReference image(4, 4, 16, kTexFormatRGBA32, rgba.data());
    EXPECT_TRUE(es2->ReadbackImage(image, 0, 0, 4, 4, 0, 0));
    // The first name is kept so the next checks can show that the second framebuffer is a separate
    // object.
    const GLuint first = es2->GetAuxFramebuffer(0);
    EXPECT_NE(es2->GetAuxFramebuffer(1), 0u);
    EXPECT_NE(es2->GetAuxFramebuffer(1), first);
    es2->ReloadResources();
    // The old names must not survive the reload: in a new context they may mean nothing or belong
    // to another object.
    EXPECT_EQ(es2->GetAuxFramebuffer(0), 0u);
    EXPECT_EQ(es2->GetAuxFramebuffer(1), 0u);
}

}  // namespace gles20test
