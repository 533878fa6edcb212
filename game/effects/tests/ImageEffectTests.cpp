// The first image-effect set on the recording device: support checks, materials, and per effect the blits
// (target size and format, shader, pass), the property values they find and the temporaries given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "game/common/RenderComponents.h"
#include "game/effects/image-effects/BlurAndGlow.h"
#include "game/effects/image-effects/ImageEffectBase.h"
#include "game/effects/image-effects/MotionBlurAndContrast.h"
#include "game/effects/image-effects/NoiseEffect.h"
#include "game/effects/image-effects/SSAOEffect.h"
#include "game/effects/shaders/EffectShaders.h"
#include "game/effects/tests/EffectHarness.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/RandomBindings.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/RecordingGfxDevice.h"

namespace effecttest {
namespace {

using namespace Vantor;
using MorvaEngine::RenderTexture;

// Runs image effects on a recording device and checks the calls they make instead of the pixels. A
// test makes a camera, adds effects and shaders through the helpers here, and calls Step so that
// Start runs its support checks. Render then passes a source and a destination to the enabled
// effects, and the trace keeps each blit with the material values it found. Fields must be set
// before Step when Start depends on them, and trace.Clear separates one render from the next. The
// last test uses the same scene for render queues and draws nothing.
class ImageEffectTest : public EffectScene {
  protected:
    // A test shader of that many passes, found by name like the project's.
    MorvaEngine::Shader* ShaderWithPasses(const char* name, int passes) {
        // The passes are identical and only copy the texture; what matters to the callers is how
        // many there are.
        EffectShaderBuilder builder(name);
        for (int i = 0; i < passes; ++i) builder.Pass("", "  gl_FragData[0] = texture2D(_MainTex, v_uv);\n");
        std::vector<EffectShaderText> texts;
        builder.AddTo(texts);
        return Register(texts[0].text);
    }
    // A shader the device cannot run (a blend operation it lacks).
    MorvaEngine::Shader* UnsupportedShader() {
        // Nothing here switches the capability back on, so shaders used later in the same test are
        // judged without it as well. "Fallback Off" leaves the shader no other one to take over.
        GetGraphicsCaps().hasBlendMinMax = false;
        return Register("Shader \"Test/NeedsMinMax\" { SubShader { Pass { BlendOp Max } } Fallback Off }");
    }
    // The name the mapper files the shader under comes from the text itself, so SetScriptText has
    // to run before GetName. After the Add the shader can be found by that name.
    MorvaEngine::Shader* Register(const std::string& text) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetScriptText(text);
        kept_.push_back(shader->GetInstanceID());
        GetScriptMapper().GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        return static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader));
    }
    // Null becomes 0, the same number the trace holds for a blit without a source or to the
    // screen, so ids can be compared without a special case.
    static int32_t IDOf(System::Object* wrapper) {
        return wrapper != nullptr ? GetCachedPtrFromScriptingWrapper(wrapper)->GetInstanceID() : 0;
    }
    MorvaEngine::Camera* CameraOf(Morva::GameObject* go) {
        return Wrap<MorvaEngine::Camera>(go->QueryComponent<Morva::Camera>());
    }

    template <class T>
    T* EffectOn(Morva::GameObject* cam) {
        return Script<T>(cam);
    }
    // All three shaders are set, so a test for a missing one clears a single field before Step and
    // knows that field is the cause.
    GlowEffect* Glow(Morva::GameObject* cam) {
        auto* glow = Script<GlowEffect>(cam);
        glow->compositeShader = EffectShader("Hidden/ImageEffects/GlowCompose");
        glow->blurShader = EffectShader("Hidden/ImageEffects/GlowConeTap");
        glow->downsampleShader = EffectShader("Hidden/ImageEffects/GlowDownsample");
        return glow;
    }
    ContrastStretchEffect* Contrast(Morva::GameObject* cam) {
        auto* effect = Script<ContrastStretchEffect>(cam);
        effect->shaderLum = EffectShader("Hidden/ImageEffects/ContrastStretchLuminance");
        effect->shaderReduce = EffectShader("Hidden/ImageEffects/ContrastStretchReduction");
        effect->shaderAdapt = EffectShader("Hidden/ImageEffects/ContrastStretchAdaptation");
        effect->shaderApply = EffectShader("Hidden/ImageEffects/ContrastStretchApply");
        return effect;
    }
    NoiseEffect* Noise(Morva::GameObject* cam) {
        auto* effect = Script<NoiseEffect>(cam);
        effect->shaderRGB = EffectShader("Hidden/ImageEffects/NoiseAndScratchesRGB");
        effect->shaderYUV = EffectShader("Hidden/ImageEffects/NoiseAndScratchesYUV");
        // The two sizes feed the expected noise scales: the screen width is divided by 256 for the
        // grain and by 512 for the scratches.
        effect->grainTexture = Picture(256, 256);
        effect->scratchTexture = Picture(512, 256);
        return effect;
    }
    // The random texture is left unset; a test that needs one assigns it, and the noise scale is
    // different without it.
    SSAOEffect* SSAO(Morva::GameObject* cam) {
        auto* effect = Script<SSAOEffect>(cam);
        effect->m_SSAOShader = EffectShader("Hidden/ImageEffects/SSAO");
        return effect;
    }
};

// --- Support checks ---------------------------------------------------------------------------------

TEST_F(ImageEffectTest, StartSwitchesEveryEffectOffOnADeviceWithoutImageEffects) {
    GetGraphicsCaps().npotRenderTextureLevel = 0;  // SystemInfo.supportsImageEffects reads false
    Morva::GameObject* cam = MakeCamera();
    auto* grey = Script<GrayscaleEffect>(cam);
    grey->shader = EffectShader("Hidden/ImageEffects/Grayscale");
    auto* twirl = Script<TwirlEffect>(cam);
    twirl->shader = EffectShader("Hidden/ImageEffects/Twirl");
    auto* blur = Script<BlurEffect>(cam);
    blur->blurShader = EffectShader("Hidden/ImageEffects/BlurConeTap");
    GlowEffect* glow = Glow(cam);
    ContrastStretchEffect* contrast = Contrast(cam);
    NoiseEffect* noise = Noise(cam);
    SSAOEffect* ssao = SSAO(cam);
    Step();
    for (MorvaEngine::Behaviour* effect :
         std::vector<MorvaEngine::Behaviour*>{grey, twirl, blur, glow, contrast, noise, ssao})
        EXPECT_FALSE(effect->get_enabled()) << managed::Ref<MorvaEngine::Object>(effect)->ToString()->ToUTF8();
    // Lack of support is not reported as a setup error: the messages for missing glow and noise
    // shaders contain this word, and none may appear.
    EXPECT_EQ(Logged("Disabling"), 0u);
}

TEST_F(ImageEffectTest, AMissingOrUnsupportedShaderSwitchesTheEffectOffAtStart) {
    Morva::GameObject* cam = MakeCamera();
    auto* missing = Script<SepiaToneEffect>(cam);
    auto* unsupported = Script<SepiaToneEffect>(cam);
    // This call also takes the blend capability away from the device. The sepia made next must
    // stay enabled all the same, because its shader does not need it.
    unsupported->shader = UnsupportedShader();
    auto* fine = Script<SepiaToneEffect>(cam);
    fine->shader = EffectShader("Hidden/ImageEffects/Sepiatone");
    // Absent shaders of the effects with several count as unsupported (they switch off, nothing fails).
    ContrastStretchEffect* contrast = Contrast(cam);
    contrast->shaderReduce = nullptr;
    GlowEffect* glow = Glow(cam);
    glow->blurShader = nullptr;
    GlowEffect* glowWithoutDownsample = Glow(cam);
    glowWithoutDownsample->downsampleShader = nullptr;
    NoiseEffect* noise = Noise(cam);
    noise->shaderYUV = nullptr;
    SSAOEffect* ssao = SSAO(cam);
    ssao->m_SSAOShader = nullptr;
    // Start runs here for all the effects at once, after every field has been cleared or set.
    Step();
    EXPECT_FALSE(missing->get_enabled());
    EXPECT_FALSE(unsupported->get_enabled());
    EXPECT_TRUE(fine->get_enabled());
    EXPECT_FALSE(contrast->get_enabled());
    EXPECT_FALSE(glow->get_enabled());
    EXPECT_FALSE(glowWithoutDownsample->get_enabled());
    EXPECT_FALSE(noise->get_enabled());
    EXPECT_FALSE(ssao->get_enabled());
    // One message from two broken glows: only the one without a down-sample shader logs it, while
    // the one without a blur shader switches off without this text.
    EXPECT_EQ(Logged("No downsample shader assigned! Disabling glow."), 1u);
    EXPECT_EQ(Logged("Noise shaders are not set up! Disabling noise effect."), 1u);
    // The engine does not call a switched-off effect: nothing is drawn.
    Render(cam, Texture(64, 64), nullptr);
    EXPECT_EQ(trace.Blits().size(), 1u);  // the one enabled sepia
}

TEST_F(ImageEffectTest, TheMaterialIsHiddenAndMadeAgainAfterTheEffectWasDisabled) {
    Morva::GameObject* cam = MakeCamera();
    auto* sepia = Script<SepiaToneEffect>(cam);
    sepia->shader = EffectShader("Hidden/ImageEffects/Sepiatone");
    Step();
    // The first request makes the material and later ones return the same object, which the next
    // line checks.
    MorvaEngine::Material* first = sepia->get_material();
    EXPECT_EQ(first, sepia->get_material());
    EXPECT_EQ(first->get_hideFlags(), MorvaEngine::HideFlags::HideAndDontSave);
    // The id is noted now because the object is about to be destroyed, and the wrapper can't be
    // asked for it afterwards.
    const int32_t firstID = IDOf(first);
    sepia->set_enabled(false);
    EXPECT_EQ(FindObjectFromInstanceID(firstID), nullptr);  // destroyed at once
    sepia->set_enabled(true);
    // Rendering after the effect is enabled again needs a material, so a new one is made from the
    // same shader field; its id differs from the destroyed one's.
    Render(cam, Texture(16, 16), nullptr);
    MorvaEngine::Material* second = sepia->get_material();
    EXPECT_NE(IDOf(second), firstID);
    EXPECT_EQ(trace.Blits().at(0).shader, "Hidden/ImageEffects/Sepiatone");
}

// --- Single-pass effects ----------------------------------------------------------------------------

TEST_F(ImageEffectTest, SinglePassEffectsSetTheirPropertiesAndBlitOnceWithEveryPass) {
    Morva::GameObject* cam = MakeCamera();
    MorvaEngine::Texture2D* ramp = Picture(256, 1);
    auto* correction = Script<ColorCorrectionEffect>(cam);
    correction->shader = EffectShader("Hidden/ImageEffects/ColorCorrectionRamp");
    correction->textureRamp = ramp;
    auto* grey = Script<GrayscaleEffect>(cam);
    grey->shader = EffectShader("Hidden/ImageEffects/Grayscale");
    grey->textureRamp = ramp;
    grey->rampOffset = -0.125f;
    auto* sepia = Script<SepiaToneEffect>(cam);
    sepia->shader = EffectShader("Hidden/ImageEffects/Sepiatone");
    Step();
    RenderTexture* source = Texture(40, 30);
    RenderTexture* destination = Texture(40, 30);
    // The harness hands the same two textures to each effect instead of feeding one's output to
    // the next, so all three blits name the same source and destination. They come in the order
    // the scripts were added: correction, grey, sepia.
    Render(cam, source, destination);
    const std::vector<EffectCall> blits = trace.Blits();
    ASSERT_EQ(blits.size(), 3u);
    for (const EffectCall& blit : blits) {
        // Pass -1 stands for drawing all passes of the material, not a chosen one.
        EXPECT_EQ(blit.pass, -1);
        EXPECT_EQ(blit.source, IDOf(source));
        EXPECT_EQ(blit.dest, IDOf(destination));
    }
    EXPECT_EQ(blits[0].Texture("_RampTex"), IDOf(ramp));
    EXPECT_EQ(blits[1].Texture("_RampTex"), IDOf(ramp));
    // A negative offset arrives unchanged; this setting isn't clamped.
    EXPECT_FLOAT_EQ(blits[1].Vector("_RampOffset", 0), -0.125f);
    EXPECT_EQ(blits[2].shader, "Hidden/ImageEffects/Sepiatone");
}

// On an upside-down source the centre's height becomes 1 - y and the angle changes sign. With a
// centre of (0.25, 0.75) the shader gets (0.25, 0.25), and 50 degrees, 0.8727 in radians, becomes
// -0.8727.
TEST_F(ImageEffectTest, TwirlAndVortexTurnTheOtherWayOnAnUpsideDownSource) {
    struct Case {
        bool upsideDown;
        float center[2];
        float expectedCenterY;
        float expectedAngle;
    } cases[] = {
        {false, {0.5f, 0.5f}, 0.5f, 0.87266463f},
        {true, {0.5f, 0.5f}, 0.5f, -0.87266463f},  // 1 - 0.5 = 0.5: the centre stays
        {true, {0.25f, 0.75f}, 0.25f, -0.87266463f},
    };
    auto& device = static_cast<testsupport::RecordingGfxDevice&>(GetGfxDevice());
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* twirl = Script<TwirlEffect>(cam);
        twirl->shader = EffectShader("Hidden/ImageEffects/Twirl");
        twirl->center = MorvaEngine::Vector2{c.center[0], c.center[1]};
        auto* vortex = Script<VortexEffect>(cam);
        vortex->shader = EffectShader("Hidden/ImageEffects/Vortex");
        vortex->center = twirl->center;
        Step();
        // The device's convention is switched only while the source is made and its texel size
        // corrected, then put back before rendering. That leaves the sign of the texel height as
        // the sole sign of a flipped source.
        device.SetUsesOpenGLTextureCoords(!c.upsideDown);
        RenderTexture* source = Texture(32, 32);
        RenderTextureFromScriptingWrapper(source)->CorrectVerticalTexelSize(!c.upsideDown);
        device.SetUsesOpenGLTextureCoords(true);
        // Checks the setup itself: without the negative texel height the flipped cases would test
        // the ordinary path.
        ASSERT_EQ(source->get_texelSize().y < 0, c.upsideDown);
        trace.Clear();
        Render(cam, source, nullptr);
        const std::vector<EffectCall> blits = trace.Blits();
        ASSERT_EQ(blits.size(), 2u);
        const EffectCall& t = blits[0];
        EXPECT_EQ(t.shader, "Hidden/ImageEffects/Twirl");
        EXPECT_FLOAT_EQ(t.Vector("_Angle", 0), c.expectedAngle);
        EXPECT_FLOAT_EQ(t.Vector("_CenterRadius", 0), c.center[0]);
        EXPECT_FLOAT_EQ(t.Vector("_CenterRadius", 1), c.expectedCenterY);
        EXPECT_FLOAT_EQ(t.Vector("_CenterRadius", 2), 0.3f);
        EXPECT_FLOAT_EQ(t.Vector("_CenterRadius", 3), 0.3f);
        // A rotation about z by the angle, in degrees 50 or -50.
        const std::vector<float>& m = t.matrices.at("_RotationMatrix");
        ASSERT_EQ(m.size(), 16u);
        // The matrix is stored by columns, so the sine is at index 1 and its negative at index 4.
        // For 50 degrees that is 0.6428 at 0, 0.7660 at 1 and -0.7660 at 4; for -50 the two sines
        // swap signs.
        EXPECT_NEAR(m[0], std::cos(c.expectedAngle), 1e-6);
        EXPECT_NEAR(m[1], std::sin(c.expectedAngle), 1e-6);
        EXPECT_NEAR(m[4], -std::sin(c.expectedAngle), 1e-6);
        EXPECT_NEAR(m[10], 1.0f, 1e-6);
        // The vortex has a default radius of 0.4 where the twirl has 0.3, so the value also shows
        // that the second blit carries its own settings.
        EXPECT_FLOAT_EQ(blits[1].Vector("_CenterRadius", 2), 0.4f);
        EXPECT_FLOAT_EQ(blits[1].Vector("_Angle", 0), c.expectedAngle);
    }
}

// --- Blur and glow ----------------------------------------------------------------------------------

TEST_F(ImageEffectTest, BlurReducesToAQuarterAndConesOutWithWideningSpread) {
    struct Case {
        int32_t width, height, iterations;
        int32_t w4, h4;
    } cases[] = {{1136, 640, 3, 284, 160}, {1135, 639, 1, 283, 159}, {1136, 640, 0, 284, 160}, {3, 2, 2, 1, 1}};
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* blur = Script<BlurEffect>(cam);
        blur->blurShader = EffectShader("Hidden/ImageEffects/BlurConeTap");
        blur->iterations = c.iterations;
        blur->blurSpread = 0.6f;
        Step();
        ASSERT_TRUE(blur->get_enabled());
        RenderTexture* source = Texture(c.width, c.height);
        trace.Clear();
        Render(cam, source, nullptr);
        std::vector<EffectCall> blits = trace.Blits();
        // One reduction, one blit per iteration and one copy out. With no iterations the two outer
        // blits remain, so the picture is still reduced.
        ASSERT_EQ(blits.size(), size_t(c.iterations) + 2);
        EXPECT_EQ(blits[0].op, "MultiTap");
        // The values are x and y pairs for four taps, one texel out in each diagonal direction.
        EXPECT_EQ(blits[0].values, (std::vector<float>{-1, -1, -1, 1, 1, 1, 1, -1}));
        for (int32_t i = 0; i < c.iterations; ++i) {
            // The spread grows with the iteration: 0.5, 1.1 and 1.7 for three of them at a
            // blurSpread of 0.6.
            const float o = 0.5f + float(i) * 0.6f;
            const EffectCall& cone = blits[size_t(i) + 1];
            EXPECT_EQ(cone.op, "MultiTap");
            EXPECT_EQ(cone.values, (std::vector<float>{-o, -o, -o, o, o, o, o, -o})) << i;
            // Each cone must read what the blit before it wrote; reading the first reduction again
            // would lose the earlier iterations.
            EXPECT_EQ(cone.source, blits[size_t(i)].dest);
        }
        // The last blit is excluded because it goes to the screen and uses no effect shader.
        for (size_t i = 0; i + 1 < blits.size(); ++i) {
            EXPECT_EQ(blits[i].width, c.w4);
            EXPECT_EQ(blits[i].height, c.h4);
            EXPECT_EQ(blits[i].shader, "Hidden/ImageEffects/BlurConeTap");
        }
        EXPECT_EQ(blits.back().shader, "");  // the result copied out
        EXPECT_EQ(blits.back().dest, 0);
        // Each temporary texture taken during the render has been given back, whatever the number
        // of iterations.
        EXPECT_EQ(trace.Outstanding(), 0);
        for (const EffectCall& get : trace.Of("Get")) EXPECT_EQ(get.values, std::vector<float>{0});  // no depth
    }
}

TEST_F(ImageEffectTest, BlurEffectsShareOneMaterialThatDisablingAnyOfThemDestroys) {
    Morva::GameObject* cam = MakeCamera();
    auto* a = Script<BlurEffect>(cam);
    a->blurShader = EffectShader("Hidden/ImageEffects/BlurConeTap");
    auto* b = Script<BlurEffect>(cam);
    b->blurShader = EffectShader("Hidden/ImageEffects/Sepiatone");  // the first one's shader wins
    Step();
    // The material belongs to the class and not to one component, so the second effect's sepia
    // shader is never put to use here.
    MorvaEngine::Material* shared = a->get_material();
    EXPECT_EQ(b->get_material(), shared);
    // This one is only kept from being saved, while the sepia effect's own material is hidden too.
    EXPECT_EQ(shared->get_hideFlags(), MorvaEngine::HideFlags::DontSave);
    EXPECT_EQ(std::string(managed::Ref<MorvaEngine::Shader>(shared->get_shader())->get_name()->ToUTF8()),
              "Hidden/ImageEffects/BlurConeTap");
    const int32_t id = IDOf(shared);
    b->set_enabled(false);
    EXPECT_EQ(FindObjectFromInstanceID(id), nullptr);
    // The remaining effect recovers because it asks for the material through get_material, which
    // makes a new one when the shared one is gone. A pointer kept from before would be dead.
    EXPECT_NE(IDOf(a->get_material()), id);  // made again on the next use
    // Disabling the second effect destroys the material just made, so the shared one does not
    // outlive this test.
    a->set_enabled(false);
}

// The first half checks the chain at default settings, the second the limits of the fields. Six
// blits are expected at three iterations, so the total is the iterations plus three.
TEST_F(ImageEffectTest, GlowClampsItsFieldsAndComposesTheBlurOverTheFrame) {
    Morva::GameObject* cam = MakeCamera();
    GlowEffect* glow = Glow(cam);
    glow->glowTint = MorvaEngine::Color{0.5f, 0.25f, 1.0f, 0.8f};
    Step();
    ASSERT_TRUE(glow->get_enabled());
    RenderTexture* source = Texture(1136, 640);
    RenderTexture* destination = Texture(1136, 640);
    Render(cam, source, destination);
    std::vector<EffectCall> blits = trace.Blits();
    // Down-sample, three cones, the frame, the glow.
    ASSERT_EQ(blits.size(), 6u);
    EXPECT_EQ(blits[0].shader, "Hidden/ImageEffects/GlowDownsample");
    EXPECT_EQ(blits[0].width, 284);
    EXPECT_EQ(blits[0].height, 160);
    EXPECT_FLOAT_EQ(blits[0].Vector("_Color", 0), 0.5f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_Color", 1), 0.25f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_Color", 3), 0.2f);  // the tint's alpha x 0.25
    // The cones start at 0.5 and widen by 0.7 each time, the default blurSpread.
    const float spreads[3] = {0.5f, 1.2f, 1.9f};
    for (int i = 0; i < 3; ++i) {
        const EffectCall& cone = blits[size_t(i) + 1];
        const float o = spreads[i];
        EXPECT_EQ(cone.shader, "Hidden/ImageEffects/GlowConeTap");
        EXPECT_NEAR(cone.values[0], o, 1e-6) << i;
        // The four taps sit on the same diagonals as in the plain blur but in another order:
        // (+,+), (-,+), (+,-), (-,-).
        EXPECT_EQ(cone.values, (std::vector<float>{cone.values[0], cone.values[0], -cone.values[0], cone.values[0],
                                                   cone.values[0], -cone.values[0], -cone.values[0], -cone.values[0]}));
        EXPECT_FLOAT_EQ(cone.Vector("_Color", 3), 0.375f);  // 0.25 + (1.5 - 1) x 0.25
    }
    // The frame has to reach the destination before the glow, which is drawn over it by the next
    // blit. In the other order the copy would cover the glow.
    EXPECT_EQ(blits[4].shader, "");
    EXPECT_EQ(blits[4].source, IDOf(source));
    EXPECT_EQ(blits[4].dest, IDOf(destination));
    EXPECT_EQ(blits[5].shader, "Hidden/ImageEffects/GlowCompose");
    // The compose step reads the output of the last cone, not the down-sampled picture.
    EXPECT_EQ(blits[5].source, blits[3].dest);
    EXPECT_EQ(blits[5].dest, IDOf(destination));
    EXPECT_FLOAT_EQ(blits[5].Vector("_Color", 3), 1.0f);
    EXPECT_EQ(trace.Outstanding(), 0);

    // Fields outside their ranges are written back clamped.
    glow->glowIntensity = 12;
    glow->blurSpread = 0.2f;
    // Set beyond the limit of 30. The render then needs 1 + 30 + 1 + 1 = 33 blits.
    glow->blurIterations = 40;
    trace.Clear();
    Render(cam, source, destination);
    EXPECT_FLOAT_EQ(glow->glowIntensity, 10.0f);
    EXPECT_FLOAT_EQ(glow->blurSpread, 0.5f);
    EXPECT_EQ(glow->blurIterations, 30);
    EXPECT_EQ(trace.Blits().size(), 33u);
    EXPECT_FLOAT_EQ(trace.Blits()[1].Vector("_Color", 3), 0.25f + 1.0f);  // (10 - 1) x 0.25 clamped to 1
    EXPECT_EQ(trace.Outstanding(), 0);
}

// --- Motion blur and contrast stretch ---------------------------------------------------------------

TEST_F(ImageEffectTest, MotionBlurClampsItsAmountAndBlendsTheFrameIntoItsHistory) {
    struct Case {
        float amount, stored, accumOrig;
    } cases[] = {{1.0f, 0.92f, 0.07999998f}, {-0.5f, 0.0f, 1.0f}, {0.8f, 0.8f, 0.19999999f}};
    for (const Case& c : cases) {
        Morva::GameObject* cam = MakeCamera();
        auto* blur = Script<MotionBlur>(cam);
        blur->shader = EffectShader("Hidden/ImageEffects/MotionBlur");
        blur->blurAmount = c.amount;
        Step();
        RenderTexture* source = Texture(64, 48);
        trace.Clear();
        Render(cam, source, nullptr);
        EXPECT_FLOAT_EQ(blur->blurAmount, c.stored);
        const std::vector<EffectCall> blits = trace.Blits();
        // The three blits are the copy that starts the history, the blend into it and the copy to
        // the screen.
        ASSERT_EQ(blits.size(), 3u);
        // The history starts as a copy of the first frame, then takes the frame with weight 1 - amount.
        EXPECT_EQ(blits[0].shader, "");
        EXPECT_EQ(blits[0].width, 64);
        EXPECT_EQ(blits[1].shader, "Hidden/ImageEffects/MotionBlur");
        // The blend draws into the very texture the first frame was copied to, and the last blit
        // shows that texture. The history is therefore also the result.
        EXPECT_EQ(blits[1].dest, blits[0].dest);
        EXPECT_FLOAT_EQ(blits[1].Vector("_AccumOrig", 0), c.accumOrig);
        EXPECT_EQ(blits[2].source, blits[0].dest);
        // A plain frame records one Restore; the extra blur tested further down adds a second.
        EXPECT_EQ(trace.Of("Restore").size(), 1u);
    }
}

TEST_F(ImageEffectTest, MotionBlurRestartsItsHistoryOnANewSizeAndBlursItWhenAsked) {
    Morva::GameObject* cam = MakeCamera();
    auto* blur = Script<MotionBlur>(cam);
    blur->shader = EffectShader("Hidden/ImageEffects/MotionBlur");
    Step();
    Render(cam, Texture(64, 48), nullptr);
    // On a first render the opening blit is the copy into the history, so its target gives the
    // history's id.
    const int32_t history = trace.Blits()[0].dest;
    trace.Clear();
    Render(cam, Texture(64, 48), nullptr);
    EXPECT_EQ(trace.Blits().size(), 2u);  // no new copy
    EXPECT_EQ(trace.Blits()[0].dest, history);
    trace.Clear();
    // A change of width alone is enough to start over: the old history is destroyed and a new one
    // is filled from the frame, which brings the third blit back.
    Render(cam, Texture(32, 48), nullptr);
    ASSERT_EQ(trace.Blits().size(), 3u);
    EXPECT_EQ(FindObjectFromInstanceID(history), nullptr);  // the old one destroyed at once
    EXPECT_EQ(trace.Blits()[0].width, 32);

    blur->extraBlur = true;
    trace.Clear();
    Render(cam, Texture(32, 48), nullptr);
    const std::vector<std::string> summary = trace.BlitSummary();
    // The extra blur shrinks the history to a quarter, 32 x 48 to 8 x 12, and stretches it back
    // over itself before the new frame is blended in. The size 0x0 stands for the screen.
    EXPECT_EQ(summary, (std::vector<std::string>{"copy 8x12", "copy 32x48", "MotionBlur -1 32x48", "copy 0x0"}));
    EXPECT_EQ(trace.Of("Restore").size(), 2u);
    EXPECT_EQ(trace.Outstanding(), 0);
    // With the extra blur on, the second blit is the one that writes the history. Its id is taken
    // to see that disabling the effect destroys it.
    const int32_t current = trace.Blits()[1].dest;
    blur->set_enabled(false);
    EXPECT_EQ(FindObjectFromInstanceID(current), nullptr);
}

TEST_F(ImageEffectTest, ContrastStretchHalvesToOneTexelAndAdaptsAtItsRate) {
    Morva::GameObject* cam = MakeCamera();
    ContrastStretchEffect* contrast = Contrast(cam);
    Step();
    Frame(1.0 / 30.0);  // the first frame after start carries no time of its own
    ASSERT_TRUE(contrast->get_enabled());
    RenderTexture* source = Texture(1136, 640);
    Render(cam, source, nullptr);
    const std::vector<std::string> summary = trace.BlitSummary();
    // Each side is halved in whole numbers and stops at one: 35 x 20 goes to 17 x 10, then 8 x 5,
    // 4 x 2, 2 x 1 and 1 x 1. That puts the reductions at indices 1 to 10, the adaptation at 11
    // and the apply at 12, as used below.
    const std::vector<std::string> expected = {
        "ContrastStretchLuminance -1 1136x640", "ContrastStretchReduction -1 568x320",
        "ContrastStretchReduction -1 284x160",  "ContrastStretchReduction -1 142x80",
        "ContrastStretchReduction -1 71x40",    "ContrastStretchReduction -1 35x20",
        "ContrastStretchReduction -1 17x10",    "ContrastStretchReduction -1 8x5",
        "ContrastStretchReduction -1 4x2",      "ContrastStretchReduction -1 2x1",
        "ContrastStretchReduction -1 1x1",      "ContrastStretchAdaptation -1 1x1",
        "ContrastStretchApply -1 0x0"};
    EXPECT_EQ(summary, expected);
    EXPECT_EQ(trace.Outstanding(), 0);
    const std::vector<EffectCall> blits = trace.Blits();
    EXPECT_NEAR(blits[11].Vector("_AdaptParams", 0), 0.02f, 1e-6);  // 1 - 0.98^1 at 30 frames a second
    EXPECT_FLOAT_EQ(blits[11].Vector("_AdaptParams", 1), 0.2f);
    EXPECT_FLOAT_EQ(blits[11].Vector("_AdaptParams", 2), 0.6f);
    // The adaptation takes the single texel at the end of the reductions as the current picture's
    // measure, and its blit source is the slot from the frame before.
    EXPECT_EQ(blits[11].Texture("_CurTex"), blits[10].dest);
    // The apply reads the slot just written; the slots alternate, written from each other.
    EXPECT_EQ(blits[12].Texture("_AdaptTex"), blits[11].dest);
    // Both new slots start black: the one read and the one written are cleared before the first blit.
    const std::vector<EffectCall> clears = trace.Of("Clear");
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].values, (std::vector<float>{0, 1, 0, 0, 0, 1}));
    const std::vector<EffectCall> targets = trace.Of("SetRT");
    ASSERT_EQ(targets.size(), 2u);
    // The order is fixed: first the slot to be read, then the slot to be written. An uncleared
    // read slot would bring undefined contents into the first adaptation.
    EXPECT_EQ(targets[0].dest, blits[11].source);
    EXPECT_EQ(targets[1].dest, blits[11].dest);

    // The rate is 1 - 0.98^(dt x 30) with a floor of 0.01. At 1/60 of a second that is 1 -
    // 0.98^0.5 = 0.01005; at no time at all it would be 0, so the floor applies and the adaptation
    // keeps moving.
    struct AdaptStep {
        double dt;
        float rate;
    } steps[] = {{1.0 / 60.0, 0.0100505f}, {0.0, 0.01f}, {1.0 / 30.0, 0.02f}};
    int32_t previousSlot = blits[11].dest;
    for (const auto& s : steps) {
        Frame(s.dt);
        trace.Clear();
        Render(cam, source, nullptr);
        const std::vector<EffectCall> now = trace.Blits();
        EXPECT_NEAR(now[11].Vector("_AdaptParams", 0), s.rate, 1e-6) << s.dt;
        // The slot written in one frame is the source of the next, and the target must be the
        // other one, because a texture can't be read and written in the same draw.
        EXPECT_EQ(now[11].source, previousSlot);
        EXPECT_NE(now[11].dest, previousSlot);
        EXPECT_EQ(trace.Of("Clear").size(), 1u);  // only the slot written
        previousSlot = now[11].dest;
    }
    // Disabling gives up the adaptation slots; the one written last is checked by its id.
    contrast->set_enabled(false);
    EXPECT_EQ(FindObjectFromInstanceID(previousSlot), nullptr);
}

// --- Noise ------------------------------------------------------------------------------------------

TEST_F(ImageEffectTest, NoiseDrawsItsRandomValuesInOrderAndScalesTheGrainByTheScreen) {
    // The scales are taken from the screen, so its size is fixed before the effect renders.
    ios::GetScreenManager().SetBackBufferSize(1136, 640);
    Morva::GameObject* cam = MakeCamera();
    NoiseEffect* noise = Noise(cam);
    Step();
    MorvaEngine::SetRandomState(MorvaEngine::MakeRandomState(1234));
    Render(cam, Texture(1136, 640), nullptr);
    MorvaEngine::SetRandomState(MorvaEngine::MakeRandomState(1234));
    // The first draw sets how long the scratches stay. Its value isn't compared, but it has to be
    // drawn or the next ones would be off by one. Declarators are evaluated left to right, which
    // keeps the order.
    const float stay = MorvaEngine::RandomValue(), sx = MorvaEngine::RandomValue(), sy = MorvaEngine::RandomValue();
    const float r1 = MorvaEngine::RandomValue(), r2 = MorvaEngine::RandomValue();
    const float r3 = MorvaEngine::RandomValue(), r4 = MorvaEngine::RandomValue();
    // The two intensities come last, drawn from the default ranges for grain and scratches, grain
    // first.
    const float grain = MorvaEngine::RandomRange(0.1f, 0.2f), scratch = MorvaEngine::RandomRange(0.05f, 0.25f);
    const std::vector<EffectCall> blits = trace.Blits();
    ASSERT_EQ(blits.size(), 1u);
    const EffectCall& b = blits[0];
    EXPECT_EQ(b.shader, "Hidden/ImageEffects/NoiseAndScratchesRGB");  // monochrome
    EXPECT_FLOAT_EQ(b.Vector("_GrainOffsetScale", 0), r1);
    EXPECT_FLOAT_EQ(b.Vector("_GrainOffsetScale", 1), r2);
    EXPECT_FLOAT_EQ(b.Vector("_GrainOffsetScale", 2), 2.21875f);  // 1136 / 256 / 2
    // The height gives 640 / 256 / 2 = 1.25. The last division is by the default grain size, so
    // coarser grain repeats less often.
    EXPECT_FLOAT_EQ(b.Vector("_GrainOffsetScale", 3), 1.25f);
    // The offset is the scratch position plus a small jitter, a fresh random value times 0.01.
    EXPECT_FLOAT_EQ(b.Vector("_ScratchOffsetScale", 0), sx + r3 * 0.01f);
    EXPECT_FLOAT_EQ(b.Vector("_ScratchOffsetScale", 1), sy + r4 * 0.01f);
    EXPECT_FLOAT_EQ(b.Vector("_ScratchOffsetScale", 2), 1136.0f / 512.0f);
    EXPECT_FLOAT_EQ(b.Vector("_ScratchOffsetScale", 3), 2.5f);
    EXPECT_FLOAT_EQ(b.Vector("_Intensity", 0), grain);
    EXPECT_FLOAT_EQ(b.Vector("_Intensity", 1), scratch);
    EXPECT_NE(b.Texture("_GrainTex"), 0);
    (void)stay;

    // Coloured grain with the YUV shader; settings outside their ranges stored clamped.
    noise->monochrome = false;
    noise->grainSize = 0;
    noise->scratchFPS = 100;
    // The lower limit is 0 here, while the grain size may not go below 0.1, since the scale
    // divides by it.
    noise->scratchIntensityMax = -1;
    trace.Clear();
    Render(cam, Texture(1136, 640), nullptr);
    EXPECT_EQ(trace.Blits().at(0).shader, "Hidden/ImageEffects/NoiseAndScratchesYUV");
    EXPECT_FLOAT_EQ(noise->grainSize, 0.1f);
    EXPECT_FLOAT_EQ(noise->scratchFPS, 30.0f);
    EXPECT_FLOAT_EQ(noise->scratchIntensityMax, 0.0f);
}

// Steps five seconds at 60 frames a second and measures how long the scratch offset stays the
// same. At the default rate of ten a second a stay lasts between 0 and 2 / 10 = 0.2 seconds.
TEST_F(ImageEffectTest, NoiseScratchesStayPutForARandomTimeOfAtMostTwoFramesOfTheirRate) {
    Morva::GameObject* cam = MakeCamera();
    NoiseEffect* noise = Noise(cam);
    // Without this the jitter would change the offset in each frame, and every frame would look
    // like a move.
    noise->scratchJitter = 0;
    Step();
    RenderTexture* source = Texture(64, 64);
    int moves = 0;
    // Random positions start at 0, so -1 matches none of them and the first frame counts as a
    // move.
    float lastX = -1;
    double sinceMove = 0, longestStay = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Frame(1.0 / 60.0);
        trace.Clear();
        Render(cam, source, nullptr);
        const float x = trace.Blits().at(0).Vector("_ScratchOffsetScale", 0);
        if (x != lastX) {
            ++moves;
            // A stay is measured when the next move ends it, so the one still running after the
            // last frame isn't counted.
            longestStay = std::max(longestStay, sinceMove);
            sinceMove = 0;
            lastX = x;
        }
        // Added after the check, so the frame in which the scratches moved counts towards the new
        // stay.
        sinceMove += 1.0 / 60.0;
    }
    // About 50 moves would be the average, 5 seconds at 0.1 each; the low bound leaves wide room
    // for chance.
    EXPECT_GT(moves, 20);                      // ten a second on average over five seconds
    // The extra frame is needed because the end of a stay shows only at the next render.
    EXPECT_LE(longestStay, 0.2 + 1.0 / 60.0);  // 2 / scratchFPS
}

// An unsupported YUV shader is treated differently from an absent one: with null the effect
// switches off, but here it stays on and uses the RGB shader even for coloured grain.
TEST_F(ImageEffectTest, NoiseFallsBackToTheRGBShaderWhenTheDeviceLacksTheYUVOne) {
    Morva::GameObject* cam = MakeCamera();
    NoiseEffect* noise = Noise(cam);
    noise->shaderYUV = UnsupportedShader();
    noise->monochrome = false;
    Step();
    EXPECT_TRUE(noise->get_enabled());
    Render(cam, Texture(32, 32), nullptr);
    EXPECT_EQ(trace.Blits().at(0).shader, "Hidden/ImageEffects/NoiseAndScratchesRGB");
}

// --- Ambient occlusion ------------------------------------------------------------------------------

TEST_F(ImageEffectTest, SSAOWithTheDefaultsOccludesAtHalfSizeAndBlursAtFullSize) {
    Morva::GameObject* cam = MakeCamera();
    MorvaEngine::Camera* camera = CameraOf(cam);
    // The camera already asks for depth, value 1. The 3 expected below means that the effect added
    // its own bit, 2, instead of overwriting the mode, and did so before Step.
    camera->set_depthTextureMode(MorvaEngine::DepthTextureMode::Depth);
    SSAOEffect* ssao = SSAO(cam);
    MorvaEngine::Texture2D* random = Picture(64, 64);
    ssao->m_RandomTexture = random;
    // The flag is added to what the camera asked already.
    EXPECT_EQ(int32_t(camera->get_depthTextureMode()), 3);
    Step();
    ASSERT_TRUE(ssao->get_enabled());
    RenderTexture* source = Texture(1136, 640);
    Render(cam, source, nullptr);
    const std::vector<EffectCall> blits = trace.Blits();
    ASSERT_EQ(blits.size(), 4u);
    // Pass 1 calculates the occlusion at half size, pass 3 blurs twice and pass 4 puts the result
    // on the frame.
    EXPECT_EQ(trace.BlitSummary(),
              (std::vector<std::string>{"SSAO 1 568x320", "SSAO 3 1136x640", "SSAO 3 1136x640", "SSAO 4 0x0"}));
    EXPECT_EQ(blits[0].source, 0);  // blurred: the occlusion pass has no source
    // The corner of the far plane at distance 1000: half the height is 1000 x tan 30 = 577.35, and
    // times the aspect of 1136 / 640 = 1.775 that is 1024.8.
    EXPECT_NEAR(blits[0].Vector("_FarCorner", 0), 1024.8f, 0.01f);
    EXPECT_NEAR(blits[0].Vector("_FarCorner", 1), 577.35f, 0.01f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_FarCorner", 2), 1000.0f);
    // The random texture repeats across the occlusion target, not the full frame: 568 / 64 = 8.875
    // across and 320 / 64 = 5 down.
    EXPECT_FLOAT_EQ(blits[0].Vector("_NoiseScale", 0), 568.0f / 64.0f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_NoiseScale", 1), 5.0f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_Params", 0), 0.4f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_Params", 1), 0.01f);
    // The third value is one divided by the attenuation. At the default of 1 this can't be seen;
    // the next test has an attenuation of 2 and gets 0.5.
    EXPECT_FLOAT_EQ(blits[0].Vector("_Params", 2), 1.0f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_Params", 3), 1.5f);
    EXPECT_EQ(blits[0].Texture("_RandomTexture"), IDOf(random));
    EXPECT_EQ(blits[1].source, 0);
    // The first blur goes sideways and the second, two blits on, goes downwards, each with a step
    // of two texels of the full size.
    EXPECT_FLOAT_EQ(blits[1].Vector("_TexelOffsetScale", 0), 2.0f / 1136.0f);
    EXPECT_EQ(blits[1].Texture("_SSAO"), blits[0].dest);
    EXPECT_EQ(blits[2].source, IDOf(source));
    EXPECT_FLOAT_EQ(blits[2].Vector("_TexelOffsetScale", 1), 2.0f / 640.0f);
    // The textures form a chain: occlusion, sideways blur, downward blur, compose. Each step must
    // read the one before it, or a blur would be lost.
    EXPECT_EQ(blits[2].Texture("_SSAO"), blits[1].dest);
    EXPECT_EQ(blits[3].Texture("_SSAO"), blits[2].dest);
    EXPECT_EQ(trace.Outstanding(), 0);
}

// First the settings are pushed past their limits with the blur off, then down-sampling and blur
// are pushed past the opposite ends. The clamped values are written back to the fields during the
// render.
TEST_F(ImageEffectTest, SSAOClampsItsSettingsAndSkipsTheBlurAtZero) {
    Morva::GameObject* cam = MakeCamera();
    SSAOEffect* ssao = SSAO(cam);
    ssao->m_Blur = 0;
    ssao->m_Downsampling = 10;
    ssao->m_SampleCount = SSAOEffect::SSAOSamples::High;
    ssao->m_Radius = 3;
    ssao->m_MinZ = 0;
    ssao->m_OcclusionIntensity = 0;
    ssao->m_OcclusionAttenuation = 9;
    Step();
    RenderTexture* source = Texture(600, 300);
    Render(cam, source, nullptr);
    // Down-sampling stops at 6, so the target is 600 / 6 by 300 / 6, the 100x50 in the summary.
    // The High sample count selects pass 2.
    EXPECT_EQ(ssao->m_Downsampling, 6);
    EXPECT_FLOAT_EQ(ssao->m_Radius, 1.0f);
    EXPECT_FLOAT_EQ(ssao->m_MinZ, 0.00001f);
    EXPECT_FLOAT_EQ(ssao->m_OcclusionIntensity, 0.5f);
    EXPECT_FLOAT_EQ(ssao->m_OcclusionAttenuation, 2.0f);
    EXPECT_EQ(trace.BlitSummary(), (std::vector<std::string>{"SSAO 2 100x50", "SSAO 4 0x0"}));
    const std::vector<EffectCall> blits = trace.Blits();
    // Without a blur the occlusion pass is given the frame as its source, where the blurred path
    // gives it none.
    EXPECT_EQ(blits[0].source, IDOf(source));
    EXPECT_EQ(blits[1].Texture("_SSAO"), blits[0].dest);
    // Without a random texture the noise scale is the occlusion texture's size.
    EXPECT_FLOAT_EQ(blits[0].Vector("_NoiseScale", 0), 100.0f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_NoiseScale", 1), 50.0f);
    // The attenuation was held to 2, and its inverse goes to the shader: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(blits[0].Vector("_Params", 2), 0.5f);

    // Zero is raised to 1, which also keeps the size division valid, so the target has the full
    // width of 600.
    ssao->m_Downsampling = 0;
    ssao->m_Blur = 9;
    trace.Clear();
    Render(cam, source, nullptr);
    EXPECT_EQ(ssao->m_Downsampling, 1);
    EXPECT_EQ(ssao->m_Blur, 4);
    EXPECT_EQ(trace.Blits().at(0).width, 600);
    EXPECT_EQ(trace.Outstanding(), 0);
}

// Passes 0 to 4 are addressed by number, so a shader with four lacks the last one. Six are refused
// as well: the count must match exactly, even on a shader the device can run.
TEST_F(ImageEffectTest, SSAONeedsExactlyFivePasses) {
    for (int passes : {4, 5, 6}) {
        Morva::GameObject* cam = MakeCamera();
        SSAOEffect* ssao = SSAO(cam);
        // The pass count is part of the name, which keeps the three shaders apart in the lookup by
        // name.
        ssao->m_SSAOShader = ShaderWithPasses(("Test/SSAO" + std::to_string(passes)).c_str(), passes);
        Step();
        EXPECT_EQ(ssao->get_enabled(), passes == 5) << passes;
    }
}

// --- The game's fast glow ----------------------------------------------------------------------------

TEST_F(ImageEffectTest, FastGlowBlursAQuarterFrameThenAddsTheGlowOverTheFrame) {
    Morva::GameObject* cam = MakeCamera();
    auto* glow = Script<FastGlow>(cam);
    glow->blurColor = MorvaEngine::Color{1.0f, 0.5f, 0.25f, 1.0f};
    glow->sampleDistance = 3;
    Step();  // Start finds "Custom/FastGlow" by name
    // The lines below need the material that Start makes from the shader it found.
    ASSERT_TRUE(glow->material);
    RenderTexture* source = Texture(1136, 640);
    RenderTexture* destination = Texture(1136, 640);
    Render(cam, source, destination);
    std::vector<EffectCall> blits = trace.Blits();
    ASSERT_EQ(blits.size(), 4u);
    EXPECT_EQ(blits[0].shader, "Custom/FastGlow");
    EXPECT_EQ(blits[0].pass, 1);
    EXPECT_EQ(blits[0].source, IDOf(source));
    // The first blur works on a quarter of each side, 1136 / 4 = 284 and 640 / 4 = 160, with the
    // sample distance set in the field.
    EXPECT_EQ(blits[0].width, 284);
    EXPECT_EQ(blits[0].height, 160);
    EXPECT_FLOAT_EQ(blits[0].Vector("_SampleDistance", 0), 3.0f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_SampleRate", 0), 0.4f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_GlowPower", 0), 0.1f);
    EXPECT_FLOAT_EQ(blits[0].Vector("_BlurColor", 1), 0.5f);
    EXPECT_EQ(blits[1].pass, 1);  // the further pass at full size, one sample apart
    EXPECT_EQ(blits[1].source, blits[0].dest);
    EXPECT_EQ(blits[1].width, 1136);
    EXPECT_EQ(blits[1].height, 640);
    EXPECT_FLOAT_EQ(blits[1].Vector("_SampleDistance", 0), 1.0f);
    // As in the other glow, the frame is copied first and the glow is added on top, so these two
    // blits can't change places.
    EXPECT_EQ(blits[2].shader, "");  // the frame itself
    EXPECT_EQ(blits[2].source, IDOf(source));
    EXPECT_EQ(blits[2].dest, IDOf(destination));
    EXPECT_EQ(blits[3].pass, 0);  // the glow added over it
    EXPECT_EQ(blits[3].source, blits[1].dest);
    EXPECT_EQ(blits[3].dest, IDOf(destination));
    EXPECT_EQ(trace.Outstanding(), 0);
}

// One effect runs through the modes by changing its fields between renders. Then two more effects,
// one without a shader and one with a shader that can't run, must still deliver the frame.
TEST_F(ImageEffectTest, FastGlowModesAndItsFallbackToACopy) {
    Morva::GameObject* cam = MakeCamera();
    auto* glow = Script<FastGlow>(cam);
    Step();
    RenderTexture* source = Texture(1136, 640);
    RenderTexture* destination = Texture(1136, 640);
    struct Case {
        FastGlow::Mode mode;
        int32_t blurCount;
        std::vector<std::pair<std::string, int32_t>> blits;  // shader and pass, in order
    };
    // Blur leaves out the copy of the frame and draws only the blurred picture. Default with a
    // count of 0 does without the further pass but still copies and adds. None is a single copy.
    const Case cases[] = {
        {FastGlow::Mode::Blur, 1, {{"Custom/FastGlow", 1}, {"Custom/FastGlow", 1}, {"Custom/FastGlow", 0}}},
        {FastGlow::Mode::Default, 0, {{"Custom/FastGlow", 1}, {"", -1}, {"Custom/FastGlow", 0}}},
        {FastGlow::Mode::None, 1, {{"", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode) * 10 + c.blurCount);
        glow->renderMode = c.mode;
        glow->blurCount = c.blurCount;
        trace.Clear();
        Render(cam, source, destination);
        std::vector<std::pair<std::string, int32_t>> seen;
        // A plain copy has no shader, so its pass is set to -1 to match the table whatever the
        // trace holds.
        for (const EffectCall& b : trace.Blits()) seen.emplace_back(b.shader, b.shader.empty() ? -1 : b.pass);
        EXPECT_EQ(seen, c.blits);
        // In each mode the last blit must reach the destination, or the next effect or the screen
        // would get nothing new.
        EXPECT_EQ(trace.Blits().back().dest, IDOf(destination));
        EXPECT_EQ(trace.Outstanding(), 0);
    }

    // No shader of that name, or one the device cannot run: the frame is copied unchanged.
    Morva::GameObject* cams[2] = {MakeCamera(), MakeCamera()};
    auto* missing = Script<FastGlow>(cams[0]);
    // The name has to be changed before Step, because Start does the lookup.
    missing->shaderFilepath = System::String::New("Custom/NoSuchGlow");
    auto* unsupported = Script<FastGlow>(cams[1]);
    // This effect is given a material directly, so the case is a material that exists but whose
    // shader the device refuses.
    unsupported->material = managed::New<MorvaEngine::Material>(UnsupportedShader());
    Step();
    // A failed lookup leaves the material empty, and the render has to cope with that instead of
    // using it.
    EXPECT_FALSE(missing->material);
    for (Morva::GameObject* c : cams) {
        trace.Clear();
        Render(c, source, destination);
        ASSERT_EQ(trace.Blits().size(), 1u);
        EXPECT_EQ(trace.Blits()[0].shader, "");
        EXPECT_EQ(trace.Blits()[0].dest, IDOf(destination));
    }
}

// --- Drawing in front of the interface ---------------------------------------------------------------

TEST_F(ImageEffectTest, RenderFrontThanLiroLiftsTheSharedMaterialOfEveryRendererBelow) {
    Morva::GameObject* root = Make("Front");
    // An inactive child is included on purpose: its material must be lifted too, so that it is in
    // front when the object is shown later.
    Morva::GameObject* hidden = Make("Hidden", Vector3f(0, 0, 0), root, /*active=*/false);
    Morva::GameObject* bare = Make("Bare", Vector3f(0, 0, 0), root);
    MorvaEngine::Material* own = AddRenderer(root);
    MorvaEngine::Material* inactive = AddRenderer(hidden);
    AddNative(bare, "MeshRenderer");  // no material: skipped
    // A material shared with an object outside changes for it too.
    Morva::GameObject* outside = Make("Outside");
    auto* outsideRenderer = AddNativeAs<MorvaEngine::Renderer>(outside, "MeshRenderer");
    auto* shared = managed::Array<MorvaEngine::Material*>::New(1);
    (*shared)[0] = own;
    outsideRenderer->set_sharedMaterials(shared);
    MorvaEngine::Material* apart = AddRenderer(Make("Apart"));
    // The untouched material's queue is read before Step, so the later comparison does not rest on
    // an assumed default.
    const int32_t before = apart->get_renderQueue();

    auto* front = Script<RenderFrontThanLiro>(root);
    // Set before Step, because the queue is applied there.
    front->rQueue = 3500;
    Step();
    EXPECT_EQ(own->get_renderQueue(), 3500);
    EXPECT_EQ(inactive->get_renderQueue(), 3500);
    EXPECT_EQ(outsideRenderer->get_sharedMaterial()->get_renderQueue(), 3500);
    EXPECT_EQ(apart->get_renderQueue(), before);
    // The default is read from a fresh component that has not been stepped.
    EXPECT_EQ(Script<RenderFrontThanLiro>(Make("Default"))->rQueue, 4000);
}

}  // namespace
}  // namespace effecttest
