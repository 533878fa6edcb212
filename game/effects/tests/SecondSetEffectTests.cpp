// The second set of camera effects on the recording device: per effect the blits of a frame with their
// passes, sizes and property values, the settings they clamp and write back, and every temporary given
// back within the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "game/effects/post-effects/Antialiasing.h"
#include "game/effects/post-effects/CameraMotionBlur.h"
#include "game/effects/post-effects/ColorCorrection.h"
#include "game/effects/post-effects/DepthEffects.h"
#include "game/effects/post-effects/DepthOfField.h"
#include "game/effects/post-effects/LensAndFilm.h"
#include "game/effects/post-effects/SunShafts.h"
#include "game/effects/post-effects/Tonemapping.h"
#include "game/effects/tests/EffectHarness.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"

namespace effecttest {
namespace {

using namespace Vantor;
using MorvaEngine::RenderTexture;

// Fixture for driving one effect script at a time on a camera. A test builds the effect with its
// shaders and pictures, changes settings, calls Step, then Frame, and compares the returned
// summary with the expected blits. The trace is the shared state behind this: Frame empties it
// before rendering, so whatever a test reads from it afterwards describes the latest frame alone.
class SecondSetTest : public EffectScene {
  protected:
    static int32_t IDOf(System::Object* wrapper) {
        return wrapper != nullptr ? GetCachedPtrFromScriptingWrapper(wrapper)->GetInstanceID() : 0;
    }
    // Goes from the game object through its native camera component to the managed wrapper,
    // because the tests read script-side properties such as the depth texture mode and the aspect.
    MorvaEngine::Camera* CameraOf(Morva::GameObject* cam) {
        return Wrap<MorvaEngine::Camera>(cam->QueryComponent<Morva::Camera>());
    }
    // One frame of the camera's effects from a fresh source of that size into a fresh destination.
    std::vector<std::string> Frame(Morva::GameObject* cam, int32_t width, int32_t height) {
        // Clearing comes before the render so that indices such as Blits()[0] count from this
        // frame's first blit even when a test renders several frames.
        trace.Clear();
        Render(cam, Texture(width, height), Texture(width, height));
        // Checked here so that a test going through Frame also proves its temporaries were
        // returned. It is an EXPECT, so the summary still reaches the caller's own comparison
        // after a failure.
        EXPECT_EQ(trace.Outstanding(), 0);
        return trace.BlitSummary();
    }
    // Sets the two shaders and nothing else; the caller adjusts the other settings before Step, so
    // anything a test does not mention runs at the script's default.
    SunShafts* MakeShafts(Morva::GameObject* cam) {
        auto* shafts = Script<SunShafts>(cam);
        shafts->sunShaftsShader = EffectShader("Hidden/PostEffects/SunShaftsComposite");
        shafts->simpleClearShader = EffectShader("Hidden/PostEffects/SimpleClear");
        return shafts;
    }
    Tonemapping* MakeTonemapping(Morva::GameObject* cam) {
        auto* tone = Script<Tonemapping>(cam);
        tone->tonemapper = EffectShader("Hidden/PostEffects/Tonemapper");
        return tone;
    }
    // A shader the device cannot run (its pass needs a blend operation the device lacks).
    MorvaEngine::Shader* UnsupportedShader() {
        // The capability goes off before the shader text is set. The text has a single pass that
        // needs BlendOp Max, and Fallback Off leaves nothing to replace it, so no part of the
        // shader can run.
        GetGraphicsCaps().hasBlendMinMax = false;
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetScriptText("Shader \"Test/NeedsMinMax\" { SubShader { Pass { BlendOp Max } } Fallback Off }");
        kept_.push_back(shader->GetInstanceID());
        return static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader));
    }
    // Leaves quality, resolution, bokeh and focus at their defaults. The bokeh texture is assigned
    // even for tests without bokeh, so switching the flag on is enough to get sprites.
    DepthOfField34* MakeDof34(Morva::GameObject* cam) {
        auto* dof = Script<DepthOfField34>(cam);
        dof->dofShader = EffectShader("Hidden/PostEffects/DepthOfField34");
        dof->dofBlurShader = EffectShader("Hidden/PostEffects/SeparableWeightedBlurDof34");
        dof->bokehShader = EffectShader("Hidden/PostEffects/Bokeh34");
        dof->bokehTexture = Picture(8, 8);
        return dof;
    }
    // Counts recorded calls of one kind in the latest frame. The shader is matched by its full
    // name, "Hidden/PostEffects/Bokeh34", whereas the blit summary shows just the last part,
    // "Bokeh34".
    size_t Count(const char* op, const char* shader) const {
        size_t n = 0;
        for (const EffectCall& c : trace.Of(op)) n += c.shader == shader ? 1 : 0;
        return n;
    }
    // The velocity limit and the filter stay at their defaults here; tests that expect 13x7 tiles
    // for a 100x50 frame rely on the default limit of 8.
    CameraMotionBlur* MakeMotionBlur(Morva::GameObject* cam) {
        auto* blur = Script<CameraMotionBlur>(cam);
        blur->shader = EffectShader("Hidden/PostEffects/CameraMotionBlur");
        blur->replacementClear = EffectShader("Hidden/PostEffects/MotionBlurClear");
        blur->noiseTexture = Picture(32, 32);
        return blur;
    }
};

// --- Sun shafts ---------------------------------------------------------------------------------------

TEST_F(SecondSetTest, SunShaftsClampTheirIterationsAndBlurRadiallyWithGrowingSteps) {
    // One value below the range, one inside it and one above it: the accepted range is 1 to 4.
    const struct { int32_t iterations, clamped; } cases[] = {{0, 1}, {2, 2}, {9, 4}};
    for (const auto& c : cases) {
        // A new camera per case keeps the clamped value written back by one case from becoming the
        // input of the next.
        Morva::GameObject* cam = MakeCamera();
        auto* shafts = MakeShafts(cam);
        shafts->radialBlurIterations = c.iterations;
        Step();
        const std::vector<std::string> summary = Frame(cam, 64, 32);
        // The clamp is stored in the public setting itself, not just applied to the loop, so a
        // script reading it after a frame sees the value in use.
        EXPECT_EQ(shafts->radialBlurIterations, c.clamped);
        // The depth mask at half size, two radial passes per iteration, the screen blend.
        std::vector<std::string> expected = {"SunShaftsComposite 2 32x16"};
        // For 9 iterations clamped to 4 this adds eight radial blits, ten in all with the mask and
        // the blend.
        for (int32_t i = 0; i < 2 * c.clamped; ++i) expected.push_back("SunShaftsComposite 1 32x16");
        expected.push_back("SunShaftsComposite 0 64x32");
        EXPECT_EQ(summary, expected) << c.iterations;
        // The radial steps: r / 768 first, then r x 6 (2i + 1) / 768 and r x 6 (2i + 2) / 768.
        const std::vector<EffectCall> blits = trace.Blits();
        const float r = shafts->sunShaftBlurRadius;
        // Blit 0 is the mask, so radial blits start at index 1, and iteration i owns indices 1 +
        // 2i and 2 + 2i. The very first step is r / 768, with 1 / 768 = 0.00130208.
        EXPECT_NEAR(blits[1].Vector("_BlurRadius4", 0), r * 0.0013020834f, 1e-7f);
        for (int32_t i = 0; i < c.clamped; ++i) {
            // The second blit of iteration i. For i = 0 the step is 6r / 768, for i = 1 it is 18r
            // / 768.
            EXPECT_NEAR(blits[size_t(2 + 2 * i)].Vector("_BlurRadius4", 1), r * float((2 * i + 1) * 6) / 768.0f, 1e-6f);
            // The step set at the end of an iteration is seen by the first blit of the next one.
            // After the last iteration index 3 + 2i is the screen blend, which has no radius to
            // check: with one iteration that is blit 3 of 0 to 3.
            if (i + 1 < c.clamped) {
                EXPECT_NEAR(blits[size_t(3 + 2 * i)].Vector("_BlurRadius4", 0), r * float((2 * i + 2) * 6) / 768.0f,
                            1e-6f);
            }
        }
        // Without a sun the shafts come from the centre, in front of the camera: the colour stays.
        EXPECT_FLOAT_EQ(blits.front().Vector("_SunPosition", 0), 0.5f);
        EXPECT_FLOAT_EQ(blits.front().Vector("_SunPosition", 3), 0.75f);
        EXPECT_FLOAT_EQ(blits.back().Vector("_SunColor", 0), 1.15f);
        // The blend must read what the last radial blit wrote; comparing the texture with that
        // blit's destination catches a chain that ends on the wrong one of its buffers.
        EXPECT_EQ(blits.back().Texture("_ColorBuffer"), blits[blits.size() - 2].dest);
    }
}

// Takes the other branch of each choice in the previous test: without the depth texture the mask
// is pass 3 instead of 2, and Add blends with pass 4 instead of 0.
TEST_F(SecondSetTest, SunShaftsBehindTheCameraHaveNoColourAndTheSkyboxMaskIsAFullSizeTemporary) {
    Morva::GameObject* cam = MakeCamera();
    auto* shafts = MakeShafts(cam);
    Morva::GameObject* sun = Make("Sun");
    sun->GetTransform()->SetPosition(Vector3f(0, 0, -50));  // the camera looks down +z
    shafts->sunTransform = Wrap<MorvaEngine::Transform>(sun->GetTransform());
    shafts->useDepthTexture = false;
    shafts->resolution = SunShaftsResolution::High;
    shafts->screenBlendMode = ShaftsScreenBlendMode::Add;
    Step();
    const std::vector<std::string> summary = Frame(cam, 64, 32);
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary.front(), "SunShaftsComposite 3 64x32");  // High works at full size
    EXPECT_EQ(summary.back(), "SunShaftsComposite 4 64x32");
    const std::vector<EffectCall> blits = trace.Blits();
    // A texture ID of 0 means that nothing was bound, so this shows that the mask pass really
    // received a skybox picture.
    EXPECT_NE(blits.front().Texture("_Skybox"), 0);
    // A sun behind the camera does not skip the effect: the blend still runs as the last blit,
    // with a colour of zero.
    EXPECT_EQ(blits.back().Vector("_SunColor", 0), 0.0f);
    EXPECT_EQ(blits.back().Vector("_SunColor", 3), 0.0f);
    // The skybox picture, the mask and the blur pairs, all given back.
    EXPECT_EQ(trace.Of("Get").front().width, 64);
    EXPECT_EQ(trace.Of("Get").size(), trace.Of("Release").size());
}

// --- Tone mapping and contrast ------------------------------------------------------------------------

TEST_F(SecondSetTest, TonemappingFixedOperatorsUseTheirPassAndRaiseTheExposure) {
    // The exposure factor is the ratio between the stored setting and the value the shader gets.
    // It is 1 except for OptimizedHejiDawson, whose shader value is halved: 0.001 stored gives
    // 0.0005 in the property.
    const struct {
        Tonemapping::TonemapperType type;
        int32_t pass;
        float exposureFactor;
    } cases[] = {{Tonemapping::TonemapperType::SimpleReinhard, 6, 1.0f},
                 {Tonemapping::TonemapperType::Hable, 5, 1.0f},
                 {Tonemapping::TonemapperType::Photographic, 8, 1.0f},
                 {Tonemapping::TonemapperType::OptimizedHejiDawson, 7, 0.5f}};
    for (const auto& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* tone = MakeTonemapping(cam);
        tone->type = c.type;
        // Zero lies below the least exposure, so the frame has to raise it to 0.001 and write that
        // back.
        tone->exposureAdjustment = 0.0f;
        Step();
        const std::vector<std::string> summary = Frame(cam, 32, 16);
        // The fixed operators need no measured luminance, so the whole effect is one blit from
        // source to destination.
        EXPECT_EQ(summary, std::vector<std::string>{"Tonemapper " + std::to_string(c.pass) + " 32x16"});
        EXPECT_FLOAT_EQ(tone->exposureAdjustment, 0.001f);
        EXPECT_FLOAT_EQ(trace.Blits()[0].Vector("_ExposureAdjustment", 0), 0.001f * c.exposureFactor);
    }
}

// Covers a curve object that exists but holds no keys, which a null check alone would let through.
// The frame fills the same object, so its length reads 2 afterwards.
TEST_F(SecondSetTest, TonemappingsUserCurveOfNoKeysBecomesTheTwoKeyCurve) {
    Morva::GameObject* cam = MakeCamera();
    auto* tone = MakeTonemapping(cam);
    tone->type = Tonemapping::TonemapperType::UserCurve;
    tone->remapCurve = managed::New<MorvaEngine::AnimationCurve>();
    Step();
    EXPECT_EQ(Frame(cam, 32, 16), std::vector<std::string>{"Tonemapper 4 32x16"});
    EXPECT_EQ(tone->remapCurve->get_length(), 2);
    EXPECT_FLOAT_EQ(trace.Blits()[0].Vector("_RangeScale", 0), 0.5f);
    EXPECT_NE(trace.Blits()[0].Texture("_Curve"), 0);
}

// Follows the luminance chain for a 16 texel start: a copy at 16x16, pass 1 down to 8x8, then pass
// 9 for 4x4, 2x2 and 1x1. The single texel feeds an adaptation state that outlives the frame, and
// pass 10 draws the picture with it.
TEST_F(SecondSetTest, TheAdaptiveChainHalvesToOneTexelAndStartsItsStateWithPassThree) {
    Morva::GameObject* cam = MakeCamera();
    auto* tone = MakeTonemapping(cam);
    tone->type = Tonemapping::TonemapperType::AdaptiveReinhardAutoWhite;
    tone->adaptiveTextureSize = Tonemapping::AdaptiveTexSize::Square16;
    Step();
    const std::vector<std::string> first = {"copy 16x16",         "Tonemapper 1 8x8", "Tonemapper 9 4x4",
                                            "Tonemapper 9 2x2",   "Tonemapper 9 1x1", "Tonemapper 3 1x1",
                                            "Tonemapper 10 64x32"};
    EXPECT_EQ(Frame(cam, 64, 32), first);
    std::vector<std::string> second = first;
    // Entry 5 is the state's blit. The first frame has no earlier state and starts it with pass 3;
    // from then on pass 2 updates it, and the rest of the chain is unchanged.
    second[5] = "Tonemapper 2 1x1";
    EXPECT_EQ(Frame(cam, 64, 32), second);
    // The final pass must read the adapted state of blit 5. The end of the chain, blit 4, is also
    // 1x1, so the sizes in the summary could not tell the two apart.
    EXPECT_EQ(trace.Blits().back().Texture("_SmallTex"), trace.Blits()[5].dest);

    // A size outside the enumeration reads as 256, with one warning; a type outside it copies, with an error.
    tone->adaptiveTextureSize = static_cast<Tonemapping::AdaptiveTexSize>(0);
    // Both settings are made invalid together: the size still has to yield a working chain, while
    // the type leaves no final operator to choose.
    tone->type = static_cast<Tonemapping::TonemapperType>(9);
    std::vector<std::string> summary = Frame(cam, 64, 32);
    // Rendered for the log alone; the second frame shows which of the two reports repeats.
    Frame(cam, 64, 32);
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary.front(), "copy 256x256");
    EXPECT_EQ(summary.back(), "copy 64x32");
    // Over the two frames the bad size is reported once and the bad type once per frame, hence 1
    // and 2.
    EXPECT_EQ(Logged("is not one of the sizes"), 1u);
    EXPECT_EQ(Logged("No valid adaptive tonemapper type found!"), 2u);
}

// Two halvings take 1024x768 to 512x384 and then 256x192. Both blur blits stay at that size, and
// the composite returns to full size with the blurred copy as its second texture.
TEST_F(SecondSetTest, ContrastEnhanceBlursAQuarterSizeCopy) {
    Morva::GameObject* cam = MakeCamera();
    auto* contrast = Script<ContrastEnhance>(cam);
    contrast->separableBlurShader = EffectShader("Hidden/PostEffects/SeparableBlur");
    contrast->contrastCompositeShader = EffectShader("Hidden/PostEffects/ContrastComposite");
    Step();
    EXPECT_EQ(Frame(cam, 1024, 768),
              (std::vector<std::string>{"copy 512x384", "copy 256x192", "SeparableBlur -1 256x192",
                                        "SeparableBlur -1 256x192", "ContrastComposite -1 1024x768"}));
    const std::vector<EffectCall> blits = trace.Blits();
    // The blur is split by direction, vertical first. Each offset is one texel of the small copy:
    // 1/192 of its height here, 1/256 of its width in the next blit.
    EXPECT_FLOAT_EQ(blits[2].Vector("offsets", 1), 1.0f / 192.0f);
    EXPECT_FLOAT_EQ(blits[3].Vector("offsets", 0), 1.0f / 256.0f);
    EXPECT_EQ(blits[4].Texture("_MainTexBlurred"), blits[3].dest);
}

// --- Colour grading -----------------------------------------------------------------------------------

TEST_F(SecondSetTest, TheLookupStartsAsTheIdentityAndTakesOnlyStripsOfASquareOfItsHeight) {
    // No lookup is converted before the first frame, so the effect has to supply its own, which
    // the scale and offset show to be 16 texels a side.
    Morva::GameObject* cam = MakeCamera();
    auto* lut = Script<ColorCorrectionLut>(cam);
    lut->shader = EffectShader("Hidden/PostEffects/ColorCorrection3DLut");
    Step();
    EXPECT_EQ(Frame(cam, 32, 16), std::vector<std::string>{"ColorCorrection3DLut 0 32x16"});
    // For a lookup of n texels the scale is (n - 1) / n and the offset 1 / (2n), which maps 0 to 1
    // onto the centres of the first and last texels. With n = 16 that gives 15/16 and 1/32.
    EXPECT_FLOAT_EQ(trace.Blits()[0].Vector("_Scale", 0), 15.0f / 16.0f);
    EXPECT_FLOAT_EQ(trace.Blits()[0].Vector("_Offset", 0), 1.0f / 32.0f);

    // A strip holds n slices of n x n side by side, so its width must be the square of its height:
    // 16 x 16 = 256 and 32 x 32 = 1024 pass, while 15 x 15 = 225 is not 256 and a 16x16 picture is
    // one slice.
    const struct {
        int32_t width, height;
        bool valid;
    } strips[] = {{256, 16, true}, {256, 15, false}, {1024, 32, true}, {16, 16, false}};
    for (const auto& s : strips) EXPECT_EQ(lut->ValidDimensions(Picture(s.width, s.height)), s.valid) << s.height;

    lut->Convert(Picture(1024, 32), MORVA_LITERAL("grade"));
    Frame(cam, 32, 16);
    // The converted strip has replaced the first lookup: with n = 32 the scale is 31/32 = 0.96875
    // and the offset 1/64 = 0.015625.
    EXPECT_FLOAT_EQ(trace.Blits()[0].Vector("_Scale", 0), 0.96875f);
    EXPECT_FLOAT_EQ(trace.Blits()[0].Vector("_Offset", 0), 0.015625f);

    lut->Convert(Picture(256, 15), MORVA_LITERAL("odd"));
    EXPECT_EQ(Logged("cannot be used as a 3D LUT."), 1u);
    // A strip of the wrong shape is reported and refused, but the effect stays on; a null texture,
    // tried next, switches it off.
    EXPECT_TRUE(lut->get_enabled());
    lut->Convert(nullptr, MORVA_LITERAL("none"));
    EXPECT_EQ(Logged("Couldn't color correct with 3D LUT texture. Image Effect will be disabled."), 1u);
    EXPECT_FALSE(lut->get_enabled());
}

// --- Camera motion blur -------------------------------------------------------------------------------

TEST_F(SecondSetTest, MotionBlurFiltersClampTheirVelocityAndDrawTheirPasses) {
    using Filter = CameraMotionBlur::MotionBlurFilter;
    // Each case gives the limit put in, the limit stored after the frame and the passes drawn.
    // Pass 0 writes velocity, 2 and 3 the tile and neighbourhood maxima, and the last one the
    // picture. The tile textures are the frame divided by the clamped limit: 100x50 by 10 is 10x5,
    // by 2 is 50x25.
    const struct {
        Filter filter;
        float maxVelocity, clamped;
        std::vector<std::string> summary;
    } cases[] = {
        {Filter::Reconstruction,
         25,
         10,
         {"CameraMotionBlur 0 100x50", "CameraMotionBlur 2 10x5", "CameraMotionBlur 3 10x5",
          "CameraMotionBlur 4 100x50"}},
        {Filter::ReconstructionDisc,
         1,
         2,
         {"CameraMotionBlur 0 100x50", "CameraMotionBlur 2 50x25", "CameraMotionBlur 3 50x25",
          "CameraMotionBlur 7 100x50"}},
        {Filter::LocalBlur, 25, 25, {"CameraMotionBlur 0 100x50", "CameraMotionBlur 5 100x50"}},
        {Filter::CameraMotion, 8, 8, {"CameraMotionBlur 6 100x50"}},
    };
    for (const auto& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* blur = MakeMotionBlur(cam);
        blur->filterType = c.filter;
        blur->maxVelocity = c.maxVelocity;
        Step();
        EXPECT_EQ(Frame(cam, 100, 50), c.summary) << int(c.filter);
        // The upper limit of 10 belongs to the reconstruction filters; LocalBlur keeps its 25. The
        // lower limit shows in the disc case, where 1 becomes 2.
        EXPECT_FLOAT_EQ(blur->maxVelocity, c.clamped);
        // Velocity buffer, tile maximum and neighbourhood maximum, all given back.
        EXPECT_EQ(trace.Of("Get").size(), 3u);
    }
}

TEST_F(SecondSetTest, MotionBlurTilesAndTheirSizeFollowTheVelocityBuffer) {
    Morva::GameObject* cam = MakeCamera();
    auto* blur = MakeMotionBlur(cam);
    blur->velocityDownsample = 0;  // read as 1
    Step();
    Frame(cam, 100, 50);
    const std::vector<EffectCall> gets = trace.Of("Get");
    ASSERT_EQ(gets.size(), 3u);
    EXPECT_EQ(gets[0].width, 100);
    // The division rounds up so that the texels left over get a tile too: 100 / 8 = 12.5 gives 13
    // and 50 / 8 = 6.25 gives 7.
    EXPECT_EQ(gets[1].width, 13);  // 100 texels in tiles of 8
    EXPECT_EQ(gets[1].height, 7);
    // The radius comes from the rounded tile count, not from the limit of 8: 100 / 13 is 7.69, cut
    // to 7 by whole-number division.
    EXPECT_FLOAT_EQ(trace.Blits().back().Vector("_MaxRadiusOrKInPaper", 0), 7.0f);  // 100 / 13
    // A velocity limit that is not a number reads as the least; an endless one makes one tile of the buffer.
    const struct {
        // Not-a-number is replaced by 2, giving 100 / 2 = 50 tiles across. Infinity is kept as the
        // setting, so only the tile count is brought into range, to 1.
        float maxVelocity, stored;
        int32_t tiles;
    } limits[] = {{std::nanf(""), 2.0f, 50}, {INFINITY, INFINITY, 1}};
    for (const auto& l : limits) {
        // LocalBlur is chosen because it has no upper limit of 10; a reconstruction filter would
        // cut the infinite value before the tile size was worked out.
        blur->filterType = CameraMotionBlur::MotionBlurFilter::LocalBlur;
        blur->maxVelocity = l.maxVelocity;
        Frame(cam, 100, 50);
        EXPECT_EQ(blur->maxVelocity, l.stored);
        EXPECT_EQ(trace.Of("Get").at(1).width, l.tiles);
    }
    EXPECT_EQ(CameraMotionBlur::divRoundUp(100, 8), 13);
    // A divisor of zero gives 1 instead of a division by zero, which integer arithmetic does not
    // define.
    EXPECT_EQ(CameraMotionBlur::divRoundUp(1, 0), 1);
}

// --- Depth-based effects ------------------------------------------------------------------------------

TEST_F(SecondSetTest, ObscuranceWithoutBlurOrDownsampleIsTwoPasses) {
    Morva::GameObject* cam = MakeCamera();
    auto* ao = Script<AmbientObscurance>(cam);
    ao->aoShader = EffectShader("Hidden/PostEffects/AmbientObscurance");
    ao->rand = Picture(64, 64);
    // With both settings at zero just the obscurance pass (0) and the composite (2) remain, both
    // at the size of the frame.
    ao->blurIterations = 0;
    ao->downsample = 0;
    Step();
    EXPECT_EQ(Frame(cam, 64, 32), (std::vector<std::string>{"AmbientObscurance 0 64x32", "AmbientObscurance 2 64x32"}));
    ao->blurIterations = 1;
    ao->downsample = 1;
    // Downsampling by 1 halves pass 0 to 32x16, and pass 4 brings the result back to 64x32 before
    // the blur. One blur iteration is two blits of pass 1, so a second would add two more.
    EXPECT_EQ(Frame(cam, 64, 32), (std::vector<std::string>{"AmbientObscurance 0 32x16", "AmbientObscurance 4 64x32",
                                                            "AmbientObscurance 1 64x32", "AmbientObscurance 1 64x32",
                                                            "AmbientObscurance 2 64x32"}));
}

TEST_F(SecondSetTest, EdgeDetectionDrawsThePassOfItsModeAndAsksForWhatTheModeReads) {
    Morva::GameObject* cam = MakeCamera();
    auto* edges = Script<EdgeDetectEffectNormals>(cam);
    edges->edgeDetectShader = EffectShader("Hidden/PostEffects/EdgeDetectNormals");
    edges->mode = EdgeDetectEffectNormals::EdgeDetectMode::SobelDepth;
    Step();
    EXPECT_EQ(Frame(cam, 32, 16), std::vector<std::string>{"EdgeDetectNormals 2 32x16"});
    // The mode is a set of flags, so a single bit is tested and others may be set as well. Sobel
    // depth needs bit 1, the depth texture; the triangle filter below needs bit 2, depth with
    // normals.
    EXPECT_EQ(int32_t(CameraOf(cam)->get_depthTextureMode()) & 1, 1);
    // There is no Step after this change, so the new mode has to take effect, with its request to
    // the camera, by the next render.
    edges->mode = EdgeDetectEffectNormals::EdgeDetectMode::TriangleDepthNormals;
    EXPECT_EQ(Frame(cam, 32, 16), std::vector<std::string>{"EdgeDetectNormals 0 32x16"});
    EXPECT_EQ(int32_t(CameraOf(cam)->get_depthTextureMode()) & 2, 2);
}

// The fog draws its quad vertex by vertex, so this test reads the SetPass and Vertex calls instead
// of a blit summary.
TEST_F(SecondSetTest, FogStartsAtItsDistanceAndDrawsRowNumbersAsDepth) {
    Morva::GameObject* cam = MakeCamera();
    auto* fog = Script<GlobalFog>(cam);
    fog->fogShader = EffectShader("Hidden/PostEffects/GlobalFog");
    fog->startDistance = 200.0f;
    Step();
    trace.Clear();
    Render(cam, Texture(64, 32), Texture(64, 32));
    const std::vector<EffectCall> passes = trace.Of("SetPass");
    ASSERT_EQ(passes.size(), 1u);
    // The fog mode's numeric value is the pass index, so the enumeration and the shader's passes
    // must keep the same order.
    EXPECT_EQ(passes[0].pass, int32_t(fog->fogMode));
    // The first component is the reciprocal of the start distance: 1 / 200 = 0.005.
    EXPECT_FLOAT_EQ(passes[0].Vector("_StartDistance", 0), 0.005f);
    // The far corner's distance (the frustum's corner ray scaled to the far plane) less the start.
    const float t = std::tan(30.0f * 0.017453292f);
    // Length of the ray to a corner of the frustum for a depth of 1, with t the tangent of half
    // the field of view. For an aspect of 2, t squared is 1/3, so the length is the root of 1 +
    // 5/3, about 1.633; at a far plane of 1000 the expected distance is about 1633 - 200 = 1433.
    const float corner = std::sqrt(1.0f + t * t * (1.0f + CameraOf(cam)->get_aspect() * CameraOf(cam)->get_aspect()));
    EXPECT_NEAR(passes[0].Vector("_StartDistance", 1), corner * 1000.0f - 200.0f, 0.05f);
    std::vector<float> depths;
    for (const EffectCall& v : trace.Of("Vertex")) depths.push_back(v.values.at(2));
    // The z of each vertex is a row number from 0 to 3, not a position. The order is compared too,
    // since a swapped pair would hand two corners each other's row.
    EXPECT_EQ(depths, (std::vector<float>{3, 2, 1, 0}));
}

// --- Lens and film ------------------------------------------------------------------------------------

TEST_F(SecondSetTest, FisheyeScalesItsStrengthByTheAspect) {
    Morva::GameObject* cam = MakeCamera();
    auto* fisheye = Script<Fisheye>(cam);
    fisheye->fishEyeShader = EffectShader("Hidden/PostEffects/Fisheye");
    Step();
    Frame(cam, 1136, 640);
    // The horizontal strength is the vertical one times the aspect: 1136 / 640 = 1.775, and
    // 0.0078125 x 1.775 = 0.013867. The expected value is rounded, hence the tolerance.
    EXPECT_NEAR(trace.Blits()[0].Vector("intensity", 0), 0.01387f, 1e-5f);
    EXPECT_FLOAT_EQ(trace.Blits()[0].Vector("intensity", 1), 0.0078125f);
}

TEST_F(SecondSetTest, VignettingSkipsItsPrepassWhenNeitherBlurNorIntensityIsAsked) {
    // The last blit always belongs to the aberration shader, with pass 1 for Simple and 2 for
    // Advanced. An intensity adds the vignette blit before it. A blur also puts a half-size copy
    // and four separable blits, two rounds of two directions, in front of that.
    const struct {
        float intensity, blur;
        Vignetting::AberrationMode mode;
        std::vector<std::string> summary;
    } cases[] = {
        {0, 0, Vignetting::AberrationMode::Simple, {"ChromaticAberration 1 64x32"}},
        {0.5f, 0, Vignetting::AberrationMode::Advanced, {"VignettingShader 0 64x32", "ChromaticAberration 2 64x32"}},
        {0.5f,
         1,
         Vignetting::AberrationMode::Simple,
         {"ChromaticAberration 0 32x16", "SeparableBlur -1 32x16", "SeparableBlur -1 32x16", "SeparableBlur -1 32x16",
          "SeparableBlur -1 32x16", "VignettingShader 0 64x32", "ChromaticAberration 1 64x32"}},
    };
    for (const auto& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* vignette = Script<Vignetting>(cam);
        vignette->vignetteShader = EffectShader("Hidden/PostEffects/VignettingShader");
        vignette->separableBlurShader = EffectShader("Hidden/PostEffects/SeparableBlur");
        vignette->chromAberrationShader = EffectShader("Hidden/PostEffects/ChromaticAberration");
        vignette->intensity = c.intensity;
        vignette->blur = c.blur;
        vignette->mode = c.mode;
        Step();
        EXPECT_EQ(Frame(cam, 64, 32), c.summary);
    }
}

TEST_F(SecondSetTest, GrainClampsItsSoftnessAndTilesTheScreen) {
    Morva::GameObject* cam = MakeCamera();
    auto* grain = Script<NoiseAndGrain>(cam);
    grain->noiseShader = EffectShader("Hidden/PostEffects/NoiseAndGrain");
    grain->noiseTexture = Picture(64, 64);
    Step();
    trace.Clear();
    Render(cam, Texture(1024, 768), Texture(1024, 768));
    EXPECT_EQ(trace.Of("SetPass").at(0).pass, 0);
    // Tiles of 64 texels give 16 columns over 1024. The expected rows are 13, one more than 768 /
    // 64, and with four vertices a tile that makes 832.
    EXPECT_EQ(trace.Of("Vertex").size(), size_t(16 * 13 * 4));

    grain->softness = 1.0f;
    trace.Clear();
    Render(cam, Texture(1024, 768), Texture(1024, 768));
    // Softness stops short of 1 because the grain's temporary shrinks with it: at exactly 1 its
    // width, 1024 x (1 - softness), would be zero.
    EXPECT_FLOAT_EQ(grain->softness, 0.99f);
    const std::vector<EffectCall> gets = trace.Of("Get");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].width, 10);  // 1024 x 0.01, truncated
    // Unsoftened grain is drawn over the picture with pass 0. Softened grain goes into the small
    // temporary with pass 2, and one blit of pass 1 then blends it at full size.
    EXPECT_EQ(trace.Of("SetPass").at(0).pass, 2);
    EXPECT_EQ(trace.BlitSummary(), std::vector<std::string>{"NoiseAndGrain 1 1024x768"});
    EXPECT_EQ(trace.Outstanding(), 0);

    // Without a noise texture the picture passes through with a warning.
    grain->noiseTexture = nullptr;
    EXPECT_EQ(Frame(cam, 64, 32), std::vector<std::string>{"copy 64x32"});
    EXPECT_EQ(Logged("Noise & Grain effect failing as noise texture is not assigned. please assign."), 1u);
}

TEST_F(SecondSetTest, OverlayDrawsThePassOfItsBlendMode) {
    Morva::GameObject* cam = MakeCamera();
    auto* overlay = Script<ScreenOverlay>(cam);
    overlay->overlayShader = EffectShader("Hidden/PostEffects/BlendModesOverlay");
    overlay->texture = Picture(8, 8);
    Step();
    // The blend mode's number is used as the pass, so all five values are walked; reordering
    // either the enumeration or the shader's passes would fail here.
    for (int32_t mode = 0; mode < 5; ++mode) {
        overlay->blendMode = static_cast<ScreenOverlay::OverlayBlendMode>(mode);
        EXPECT_EQ(Frame(cam, 32, 16), std::vector<std::string>{"BlendModesOverlay " + std::to_string(mode) + " 32x16"});
    }
}

// --- Antialiasing -------------------------------------------------------------------------------------

TEST_F(SecondSetTest, AntialiasingModesUseTheirShaderAndPasses) {
    using Mode = AAMode;
    // The shader name in the summary shows which program a mode picked. The option matters to two
    // modes: NFAA moves from pass 0 to 1, and DLAA keeps its first blit but ends with pass 2
    // instead of 1.
    const struct {
        Mode mode;
        bool option;
        std::vector<std::string> summary;
    } cases[] = {
        {Mode::FXAA2, false, {"FXAAII -1 32x16"}},
        {Mode::FXAA3Console, false, {"FXAAIII -1 32x16"}},
        {Mode::FXAA1PresetA, false, {"FXAAPreset2 -1 32x16"}},
        {Mode::FXAA1PresetB, false, {"FXAAPreset3 -1 32x16"}},
        {Mode::NFAA, false, {"NFAA 0 32x16"}},
        {Mode::NFAA, true, {"NFAA 1 32x16"}},
        {Mode::SSAA, false, {"SSAA -1 32x16"}},
        {Mode::DLAA, false, {"DLAA 0 32x16", "DLAA 1 32x16"}},
        {Mode::DLAA, true, {"DLAA 0 32x16", "DLAA 2 32x16"}},
    };
    for (const auto& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* aa = Script<AntialiasingAsPostEffect>(cam);
        // All seven shaders are assigned in every case, so the mode alone decides which one
        // appears in the summary.
        aa->ssaaShader = EffectShader("Hidden/PostEffects/SSAA");
        aa->dlaaShader = EffectShader("Hidden/PostEffects/DLAA");
        aa->nfaaShader = EffectShader("Hidden/PostEffects/NFAA");
        aa->shaderFXAAPreset2 = EffectShader("Hidden/PostEffects/FXAAPreset2");
        aa->shaderFXAAPreset3 = EffectShader("Hidden/PostEffects/FXAAPreset3");
        aa->shaderFXAAII = EffectShader("Hidden/PostEffects/FXAAII");
        aa->shaderFXAAIII = EffectShader("Hidden/PostEffects/FXAAIII");
        aa->mode = c.mode;
        // One flag drives both settings: the generated normals are looked at by NFAA and the sharp
        // variant by DLAA, so each case still changes a single thing.
        aa->showGeneratedNormals = c.option;
        aa->dlaaSharp = c.option;
        Step();
        EXPECT_EQ(Frame(cam, 32, 16), c.summary) << int(c.mode);
    }
}

// --- Depth of field -----------------------------------------------------------------------------------

TEST_F(SecondSetTest, ScatterClampsItsSettingsAndShowsTheFocusWithPass16) {
    Morva::GameObject* cam = MakeCamera();
    auto* dof = Script<DepthOfFieldScatter>(cam);
    dof->dofHdrShader = EffectShader("Hidden/PostEffects/DepthOfFieldScatter");
    // Three settings outside their ranges, to be written back by the frame: the focal size comes
    // down from 5 to 2, the aperture goes up from -1 to 0 and the blur size from 0 to 0.1.
    dof->focalSize = 5.0f;
    dof->aperture = -1.0f;
    dof->maxBlurSize = 0.0f;
    dof->visualizeFocus = true;
    Step();
    const std::vector<std::string> summary = Frame(cam, 64, 32);
    EXPECT_FLOAT_EQ(dof->focalSize, 2.0f);
    EXPECT_FLOAT_EQ(dof->aperture, 0.0f);
    EXPECT_FLOAT_EQ(dof->maxBlurSize, 0.1f);
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary.back(), "DepthOfFieldScatter 16 64x32");
    // High resolution blurs in one blit, with the disc of the sample count.
    dof->visualizeFocus = false;
    dof->highResolution = true;
    const struct {
        // At full size Low has a pass of its own, 11, while Medium and High share 17.
        DepthOfFieldScatter::BlurSampleCount count;
        const char* last;
    } discs[] = {{DepthOfFieldScatter::BlurSampleCount::Low, "DepthOfFieldScatter 11 64x32"},
                 {DepthOfFieldScatter::BlurSampleCount::Medium, "DepthOfFieldScatter 17 64x32"},
                 {DepthOfFieldScatter::BlurSampleCount::High, "DepthOfFieldScatter 17 64x32"}};
    for (const auto& d : discs) {
        dof->blurSampleCount = d.count;
        const std::vector<std::string> high = Frame(cam, 64, 32);
        ASSERT_FALSE(high.empty());
        EXPECT_EQ(high.back(), d.last);
    }
    // At half size: the disc on the reduced image, then the combine pass of the sample count.
    dof->highResolution = false;
    dof->blurSampleCount = DepthOfFieldScatter::BlurSampleCount::High;
    const std::vector<std::string> half = Frame(cam, 64, 32);
    // Guards the indices counted back from the end: size() is unsigned, so subtracting 3 from a
    // shorter list would wrap to a huge index.
    ASSERT_GE(half.size(), 3u);
    EXPECT_EQ(half[half.size() - 3], "DepthOfFieldScatter 6 32x16");
    EXPECT_EQ(half[half.size() - 2], "DepthOfFieldScatter 17 32x16");
    EXPECT_EQ(half.back(), "DepthOfFieldScatter 18 64x32");
}

TEST_F(SecondSetTest, DepthOfField34FocusesInPlaceAndGivesItsTexturesBack) {
    Morva::GameObject* cam = MakeCamera();
    auto* dof = Script<DepthOfField34>(cam);
    dof->dofShader = EffectShader("Hidden/PostEffects/DepthOfField34");
    dof->dofBlurShader = EffectShader("Hidden/PostEffects/SeparableWeightedBlurDof34");
    dof->bokehShader = EffectShader("Hidden/PostEffects/Bokeh34");
    Step();
    const std::vector<std::string> summary = Frame(cam, 64, 32);
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary.front(), "DepthOfField34 3 64x32");
    const std::vector<EffectCall> blits = trace.Blits();
    // The first blit has the same texture as source and destination, so the focus pass changes the
    // picture in place and takes no temporary of its own.
    EXPECT_EQ(blits.front().source, blits.front().dest);
}

TEST_F(SecondSetTest, DepthOfField34WorksAtTheSizesOfItsResolution) {
    // Two divisors are at work on the 64x32 frame, one for the medium blur and one for the low: 1
    // and 2 for High, 2 and 2 for Medium, 2 and 4 for Low, which ends at 16x8.
    const struct {
        DofResolution resolution;
        const char* medium;
        const char* low;
    } cases[] = {{DofResolution::High, "DepthOfField34 6 64x32", "SeparableWeightedBlurDof34 0 32x16"},
                 {DofResolution::Medium, "DepthOfField34 6 32x16", "SeparableWeightedBlurDof34 0 32x16"},
                 {DofResolution::Low, "DepthOfField34 6 32x16", "SeparableWeightedBlurDof34 0 16x8"}};
    for (const auto& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* dof = MakeDof34(cam);
        dof->resolution = c.resolution;
        dof->smoothness = 0.05f;
        Step();
        const std::vector<std::string> summary = Frame(cam, 64, 32);
        // The smoothness of 0.05 is below its least value and comes back as 0.1.
        EXPECT_FLOAT_EQ(dof->smoothness, 0.1f);
        // The blit is searched for instead of indexed, since its place in the chain is not what
        // this test fixes.
        EXPECT_NE(std::find(summary.begin(), summary.end(), c.medium), summary.end()) << c.medium;
        EXPECT_NE(std::find(summary.begin(), summary.end(), c.low), summary.end()) << c.low;
        EXPECT_EQ(summary.back(), "DepthOfField34 0 64x32");  // the background only
    }
}

TEST_F(SecondSetTest, DepthOfField34DrawsBokehSpritesForEachDestinationAndDropsAnUnsupportedBokeh) {
    Morva::GameObject* cam = MakeCamera();
    auto* dof = MakeDof34(cam);
    dof->quality = Dof34QualitySetting::BackgroundAndForeground;
    dof->bokeh = true;
    dof->bokehDestination = BokehDestination::BackgroundAndForeground;
    dof->focalPoint = 5.0f;  // beyond the near plane: the foreground blurs too
    Step();
    const std::vector<std::string> summary = Frame(cam, 64, 32);
    // One SetPass for the background's sprites and one for the foreground's.
    EXPECT_EQ(Count("SetPass", "Hidden/PostEffects/Bokeh34"), 2u);
    EXPECT_EQ(summary.back(), "DepthOfField34 8 64x32");  // the foreground's bokeh added last
    EXPECT_TRUE(Quads::HasMeshes());
    // Switched off, the sprite grids go; the next frame builds them again.
    dof->set_enabled(false);
    // The sprite grids are held by Quads, outside the component, so disabling the effect has to
    // free them explicitly.
    EXPECT_FALSE(Quads::HasMeshes());
    dof->set_enabled(true);
    Frame(cam, 64, 32);
    EXPECT_TRUE(Quads::HasMeshes());

    // At the near plane there is no foreground to blur.
    dof->focalPoint = 0.3f;
    const std::vector<std::string> near = Frame(cam, 64, 32);
    EXPECT_EQ(std::count(near.begin(), near.end(), "DepthOfField34 5 64x32"), 0);
    EXPECT_EQ(Count("SetPass", "Hidden/PostEffects/Bokeh34"), 1u);

    // A bokeh shader the device cannot run clears the bokeh.
    dof->bokehShader = UnsupportedShader();
    Frame(cam, 64, 32);
    // The setting itself is cleared, so the effect carries on without sprites instead of failing
    // on each frame.
    EXPECT_FALSE(dof->bokeh);
    EXPECT_EQ(Count("SetPass", "Hidden/PostEffects/Bokeh34"), 0u);
    // The last frame may leave the shared grids in place, so they are dropped here before another
    // test looks at them.
    Quads::Cleanup();
}

TEST_F(SecondSetTest, ScatterWithComputeDrawsItsSpritesThroughTheAppendBuffer) {
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are raised before the component exists, so its first support check already
    // sees a device with compute. They are global, which is why the end of the test puts them
    // back.
    caps.hasComputeShaders = true;
    caps.shaderCaps = 50;
    Morva::GameObject* cam = MakeCamera();
    auto* dof = Script<DepthOfFieldScatter>(cam);
    dof->dofHdrShader = EffectShader("Hidden/PostEffects/DepthOfFieldScatter");
    dof->dx11BokehShader = EffectShader("Hidden/PostEffects/SimpleClear");  // stands in for the sprite program
    dof->dx11BokehTexture = Picture(8, 8);
    dof->blurType = DepthOfFieldScatter::BlurType::DX11;
    Step();
    // The two sizes end differently: at full size a plain copy delivers the finished picture, at
    // half size pass 9 combines the reduced result with the frame.
    for (bool high : {false, true}) {
        dof->highResolution = high;
        const std::vector<std::string> summary = Frame(cam, 64, 32);
        ASSERT_FALSE(summary.empty());
        // The sprites' points are appended while the image is copied with the sprite program.
        const std::string spawn = high ? "SimpleClear 0 64x32" : "SimpleClear 0 32x16";
        EXPECT_NE(std::find(summary.begin(), summary.end(), spawn), summary.end()) << high;
        EXPECT_EQ(summary.back(), high ? "copy 64x32" : "DepthOfFieldScatter 9 64x32");
        // The sprites of a frame are drawn by a single SetPass; the spawning blit is recorded as a
        // blit and does not add to this count.
        EXPECT_EQ(Count("SetPass", "Hidden/PostEffects/SimpleClear"), 1u) << high;
    }
    // Disabled, the buffers go; enabled again, they are made anew and the sprites drawn.
    dof->set_enabled(false);
    dof->set_enabled(true);
    // High resolution is still on from the loop's last turn, so this frame goes through the
    // full-size path with new buffers.
    Frame(cam, 64, 32);
    EXPECT_EQ(Count("SetPass", "Hidden/PostEffects/SimpleClear"), 1u);
    caps.hasComputeShaders = false;
    caps.shaderCaps = 30;
}

TEST_F(SecondSetTest, MotionBlurRemembersOnePosePerFrameAndMakesAHelperCameraOnlyForExcludedLayers) {
    Morva::GameObject* cam = MakeCamera();
    auto* blur = MakeMotionBlur(cam);
    Step();
    Frame(cam, 64, 32);
    // The reference for the rest of the test: the matrix of the pose before the move.
    const std::vector<float> first = trace.Blits().front().matrices.at("_PrevViewProj");
    // The camera moves; a second render in the same frame still blurs against the same earlier pose.
    cam->GetTransform()->SetPosition(Vector3f(1, 0, 0));
    // No Step since the last render, so this counts as the same frame. If each render stored its
    // pose, the next frame would compare with the moved camera and see no motion.
    Frame(cam, 64, 32);
    EXPECT_EQ(trace.Blits().front().matrices.at("_PrevViewProj"), first);
    // The pose is remembered at the frame's first render: the next frame still compares with the pose before
    // the move, the one after with the moved one.
    Step();
    Frame(cam, 64, 32);
    EXPECT_EQ(trace.Blits().front().matrices.at("_PrevViewProj"), first);
    Step();
    Frame(cam, 64, 32);
    // In order: the move, a render in the same frame and a render in the next frame all use the
    // old pose; the frame after that is the first to use the pose with x = 1.
    EXPECT_NE(trace.Blits().front().matrices.at("_PrevViewProj"), first);
    EXPECT_EQ(MorvaEngine::GameObject::Find(MORVA_LITERAL("_Effect Camera_MotionBlurTmpCam")), nullptr);

    // The mask has one bit per layer, so this excludes layer 8 alone. The helper camera is looked
    // for after a single render, with no Step in between.
    blur->excludeLayers.set_value(1 << 8);
    Frame(cam, 64, 32);
    EXPECT_NE(MorvaEngine::GameObject::Find(MORVA_LITERAL("_Effect Camera_MotionBlurTmpCam")), nullptr);
}

TEST_F(SecondSetTest, CreaseWithoutSoftnessSkipsItsBlur) {
    Morva::GameObject* cam = MakeCamera();
    auto* crease = Script<Crease>(cam);
    crease->blurShader = EffectShader("Hidden/PostEffects/SeparableBlur");
    crease->depthFetchShader = EffectShader("Hidden/PostEffects/ConvertDepth");
    crease->creaseApplyShader = EffectShader("Hidden/PostEffects/CreaseApply");
    // Zero softness means no blur rounds: the half-size copy goes straight into the apply pass,
    // which is why _LrDepthTex must be the destination of blit 1.
    crease->softness = 0;
    Step();
    EXPECT_EQ(Frame(cam, 64, 32),
              (std::vector<std::string>{"ConvertDepth -1 64x32", "copy 32x16", "CreaseApply -1 64x32"}));
    EXPECT_EQ(trace.Blits().back().Texture("_LrDepthTex"), trace.Blits()[1].dest);
}

TEST_F(SecondSetTest, ComputePathsOfTheMotionBlurAndTheGrainRunOnADeviceWithCompute) {
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasComputeShaders = true;
    caps.shaderCaps = 50;
    // The motion blur's compute reconstruction: tiles and neighbours on its own material, then the frame.
    Morva::GameObject* cam = MakeCamera();
    auto* blur = MakeMotionBlur(cam);
    blur->dx11MotionBlurShader = EffectShader("Hidden/PostEffects/SimpleClear");  // stands in for the program
    blur->filterType = CameraMotionBlur::MotionBlurFilter::ReconstructionDX11;
    // Zero is raised to 0.00025 on its way to the shader.
    blur->softZDistance = 0.0f;
    Step();
    // The velocity still comes from the ordinary shader's pass 0. The tiles, the neighbours and
    // the final picture then use passes 0, 1 and 2 of the compute material, with the usual 13x7
    // tiles for a limit of 8.
    EXPECT_EQ(Frame(cam, 100, 50), (std::vector<std::string>{"CameraMotionBlur 0 100x50", "SimpleClear 0 13x7",
                                                             "SimpleClear 1 13x7", "SimpleClear 2 100x50"}));
    EXPECT_FLOAT_EQ(trace.Blits().back().Vector("_SoftZDistance", 0), 0.00025f);
    EXPECT_FLOAT_EQ(trace.Blits().back().Vector("_MaxRadiusOrKInPaper", 0), 7.0f);

    // The compute grain: the tile grid drawn with its passes (monochrome 1, colour 0), softened through 3 or
    // 2 and blended with 4, the frame number as the noise's time.
    const struct {
        // An empty blit list means that the grid went directly to the destination. Only the
        // softened case adds a blit, the blend of its temporary.
        bool monochrome;
        float softness;
        int32_t gridPass;
        std::vector<std::string> blits;
    } grains[] = {{false, 0.0f, 0, {}}, {true, 0.0f, 1, {}}, {true, 0.5f, 3, {"SimpleClear 4 64x32"}}};
    for (const auto& g : grains) {
        Morva::GameObject* grainCam = MakeCamera();
        auto* grain = Script<NoiseAndGrain>(grainCam);
        grain->noiseShader = EffectShader("Hidden/PostEffects/NoiseAndGrain");
        grain->dx11NoiseShader = EffectShader("Hidden/PostEffects/SimpleClear");
        grain->noiseTexture = Picture(64, 64);
        grain->dx11Grain = true;
        grain->monochrome = g.monochrome;
        grain->softness = g.softness;
        Step();
        EXPECT_EQ(Frame(grainCam, 64, 32), g.blits);
        ASSERT_EQ(trace.Of("SetPass").size(), 1u);
        // Both grain shaders are assigned, so this proves that the compute one was chosen.
        EXPECT_EQ(trace.Of("SetPass")[0].shader, "Hidden/PostEffects/SimpleClear");
        EXPECT_EQ(trace.Of("SetPass")[0].pass, g.gridPass);
    }
    // Lowered before the next camera is built, so the new motion blur is set up on a device
    // without compute although its filter still asks for it.
    caps.hasComputeShaders = false;
    caps.shaderCaps = 30;
    // On a device without compute the compute filter falls back to the reconstruction of the shader's passes.
    Morva::GameObject* other = MakeCamera();
    auto* fallback = MakeMotionBlur(other);
    fallback->filterType = CameraMotionBlur::MotionBlurFilter::ReconstructionDX11;
    fallback->maxVelocity = 25.0f;
    Step();
    const std::vector<std::string> summary = Frame(other, 100, 50);
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary.back(), "CameraMotionBlur 4 100x50");
    // The fallback also brings the reconstruction's limit with it: 25 is cut to 10, as if that
    // filter had been selected directly.
    EXPECT_FLOAT_EQ(fallback->maxVelocity, 10.0f);
}

}  // namespace
}  // namespace effecttest
