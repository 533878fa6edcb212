// The camera image effects on the ES 3 device over Mesa: each effect renders one 960 x 640 frame from a
// render texture into another, against a plain Graphics.Blit of the same source (the baseline). Goals
// (effect time over the blit's): single-pass effects at most 1.5, the quarter-size blur and glow family at
// most 3, Bloom (High, with flares) and ambient occlusion at most 6; of the second set, colour grading,
// overlay, fisheye and antialiasing at most 2, shafts, adaptive tone mapping, edges, fog, vignetting and grain
// at most 4, the depths of field and the reconstruction motion blur at most 8. bench/README.md keeps the
// figures.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Time/TimeManager.h"
#include "game/effects/image-effects/BlurAndGlow.h"
#include "game/effects/image-effects/ImageEffectBase.h"
#include "game/effects/image-effects/MotionBlurAndContrast.h"
#include "game/effects/image-effects/NoiseEffect.h"
#include "game/effects/image-effects/SSAOEffect.h"
#include "game/effects/post-effects/Antialiasing.h"
#include "game/effects/post-effects/Bloom.h"
#include "game/effects/post-effects/BlurBloomTiltShift.h"
#include "game/effects/post-effects/CameraMotionBlur.h"
#include "game/effects/post-effects/ColorCorrection.h"
#include "game/effects/post-effects/DepthEffects.h"
#include "game/effects/post-effects/DepthOfField.h"
#include "game/effects/post-effects/LensAndFilm.h"
#include "game/effects/post-effects/SunShafts.h"
#include "game/effects/post-effects/Tonemapping.h"
#include "game/effects/shaders/EffectShaders.h"
#include "game/startup/GameRegistration.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Screen.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ScriptingSetup.h"

namespace {

using MorvaEngine::RenderTexture;
using namespace Vantor;

// The screen, the source and the destination share this size, so the plain blit copies pixel for
// pixel without scaling, and each effect is measured at the same resolution.
constexpr int kEffectBenchWidth = 960, kEffectBenchHeight = 640;

// A single pass that hands the texture's colour on unchanged. Depth test, culling, depth writes,
// lighting and fog are all off, so nothing but the copy itself adds to the baseline.
const char* const kEffectBenchBlitCopy =
    "Shader \"Hidden/BlitCopy\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } SubShader { Pass { "
    "ZTest Always Cull Off ZWrite Off Lighting Off Fog { Mode Off } SetTexture [_MainTex] { combine texture } } } "
    "Fallback Off }";

// One world shared by all the benchmarks in this file: the device, a camera to carry the effect,
// and the textures it reads and writes. A null device means the setup failed, and the benchmarks
// test it before touching any other member.
struct EffectBenchWorld {
    GfxDeviceGLES30* device = nullptr;
    Morva::GameObject* camera = nullptr;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
    MorvaEngine::Texture2D* picture = nullptr;

    EffectBenchWorld() {
        // Returning here leaves device null, which is the sign the benchmarks check.
        if (!ios::StartMainGLContext(3, 64, 64) || !LoadGles3EntryPoints()) return;
        // The context's own extensions (half-float targets among them), as the player reads them.
        SetGLExtensionTextProvider([]() -> const char* {
            // Covers both a missing entry point and a null result, so the reader gets an empty
            // string instead of a null pointer. The lambda captures nothing and can therefore be
            // passed as a plain function.
            const GLubyte* text = gGL.glGetString != nullptr ? gGL.glGetString(GL_EXTENSIONS) : nullptr;
            return text != nullptr ? reinterpret_cast<const char*>(text) : "";
        });
        testsupport::ScriptingSetup setup;
        setup.graphicsClasses = true;
        setup.messageHandlers = false;
        setup.delayedCalls = true;  // the effects' delayed calls, as the player's world has them
        // The effect classes must be registered when the scripting world starts, because Add later
        // asks for each one's managed class.
        setup.registerGameClasses = &RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        // After the scripting world, whose start sets the capabilities of a headless device.
        InitGLES3Caps(GetGraphicsCaps());
        device = new GfxDeviceGLES30();
        SetGfxDevice(device);
        SetRealGfxDevice(device);
        WrapHeadlessMainDisplayGLES30(*device);
        Tintora::StaticInitialize();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        ios::GetScreenManager().UpdateSurfaceSize(kEffectBenchWidth, kEffectBenchHeight, 1);
        ScriptMapper* mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        AddShader(*mapper, kEffectBenchBlitCopy);
        // The effects' shaders go into the same mapper as the copy shader, and the benchmarks look
        // them up by name afterwards. An effect whose shader is not among these texts has nothing
        // to find.
        for (const EffectShaderText& text : MakeEffectShaderTexts()) AddShader(*mapper, text.text);
        TimeManager* time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // The time manager is reset and awakened before it is installed, so other code first sees
        // it in a ready state.
        time->Reset();
        time->AwakeAfterLoad(0);
        SetGlobalManagerAt(kTimeManager, time);
        // The closing nullptr ends the list of component names. The camera is the object that
        // every effect is added to.
        camera = CreateGameObject("Bench Camera", "Transform", "Camera", nullptr);
        source = managed::New<RenderTexture>(kEffectBenchWidth, kEffectBenchHeight, 0);
        destination = managed::New<RenderTexture>(kEffectBenchWidth, kEffectBenchHeight, 0);
        // A picture with edges and light and dark parts, copied into the source once.
        picture = managed::New<MorvaEngine::Texture2D>(64, 64, MorvaEngine::TextureFormat::RGBA32, false);
        // Squares of 8 x 8 texels alternate by the parity of x / 8 + y / 8, with green rising from
        // left to right. At (0, 0) the sum is 0, so v is 0.9 and the colour is (0.9, 0, 0.5); at
        // (8, 0) it is 1, so v is 0.2 and green is 0.2 * 8 / 64 = 0.025.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float v = ((x / 8 + y / 8) % 2 == 0) ? 0.9f : 0.2f;
                picture->SetPixel(x, y, MorvaEngine::Color{v, v * float(x) / 64.0f, 0.5f, 1.0f});
            }
        // The pixels are set on the CPU side, so they have to be applied before the blit below
        // samples the texture.
        picture->Apply();
        // The blit needs a frame open on the device, as in the timed loops. Stretching 64 x 64 to
        // 960 x 640 makes each texel 15 x 10 pixels, so a square of the pattern covers 120 x 80.
        device->BeginFrame();
        MorvaEngine::Graphics::Blit(picture, source);
        device->EndFrame();
    }
    // The text is set before the name is read, because the shader is registered under the name its
    // own text declares. That name has to match the string later given to Find.
    static void AddShader(ScriptMapper& mapper, const std::string& text) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetScriptText(text);
        mapper.GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    }
    // Adds a scripted component of the managed class T to the camera and returns its managed
    // object, not the native component. The cast is unchecked, so T must be a behaviour class that
    // the scripting world has registered.
    template <class T>
    T* Add() {
        auto* behaviour = static_cast<Morva::MonoBehaviour*>(
            AddComponentByClassID(*camera, Morva::MonoBehaviour::kClassID, managed::ClassOf<T>(), nullptr, nullptr));
        return static_cast<T*>(behaviour->GetInstance());
    }
    // Wraps the engine's lookup by name so that the benchmarks can pass plain C strings.
    static MorvaEngine::Shader* Find(const char* name) { return MorvaEngine::Shader::Find(System::String::New(name)); }
};

// Built by whichever benchmark runs first, even when a filter picks only a few. The callers fetch
// it before their loops, so its cost never enters a timing.
EffectBenchWorld& EffectBench() {
    static EffectBenchWorld world;
    return world;
}

// Frames of the one effect the camera carries (switched on, started), each finished on the GPU.
void RunEffectFrames(benchmark::State& state, MorvaEngine::Behaviour* effect) {
    EffectBenchWorld& w = EffectBench();
    // The effect is a managed object; the native component behind it is what can be sent a message
    // by name.
    auto* behaviour = static_cast<Morva::MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(effect));
    // Start is called by hand, since no player loop runs here to do it. The shaders and other
    // fields must already be assigned at this point.
    behaviour->CallMethodByName("Start");
    // An effect can disable itself while starting. Timing it then would give a figure for work
    // that is not done, so the benchmark reports an error instead.
    if (!effect->get_enabled()) return state.SkipWithError("the effect switched itself off");
    ImageFilters& filters = w.camera->QueryComponent<Morva::Camera>()->GetImageFilters();
    // The filter callback takes native objects, so both textures are resolved once here, outside
    // the timed loop.
    Morva::Object* src = GetCachedPtrFromScriptingWrapper(w.source);
    Morva::Object* dst = GetCachedPtrFromScriptingWrapper(w.destination);
    // Each round has the same frame bracket and the same glFinish as BM_PlainBlit, so the ratio of
    // the two times reflects the effect and not the surroundings. The loop itself neither moves
    // the camera nor steps the time manager.
    for (auto _ : state) {
        w.device->BeginFrame();
        // Each filter gets the same source and destination, and the index and count are ignored.
        // This suits a camera with one effect; with several, each would overwrite the one before
        // instead of building on it.
        filters.RunPhase(
            false, [&](const ImageFilter& filter, size_t, size_t) { filter.callback(filter.behaviour, src, dst); });
        w.device->EndFrame();
        glFinish();
    }
    // The library may call a benchmark repeatedly while it settles on an iteration count, and each
    // call adds a new component. Removing it at once keeps this effect's filter from also running
    // in the next call or the next benchmark.
    MorvaEngine::Object::DestroyImmediate(effect);
}

// The yardstick for all the goals above: an effect's time is divided by this one. If the blit took
// 200 microseconds, a limit of 1.5 would allow an effect 300. Both sides read the same source and
// write the same destination.
void BM_PlainBlit(benchmark::State& state) {
    EffectBenchWorld& w = EffectBench();
    if (w.device == nullptr) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        w.device->BeginFrame();
        MorvaEngine::Graphics::Blit(w.source, w.destination);
        w.device->EndFrame();
        glFinish();
    }
}
BENCHMARK(BM_PlainBlit)->Unit(benchmark::kMicrosecond);

// Defines and registers one benchmark per effect class. Name serves both as the type to add and as
// part of the function's name, so it must be a bare identifier. Setup is a single expression that
// can use e and w; its assignments are joined by commas, and the outer parentheses keep the
// preprocessor from splitting them into further arguments. It runs before RunEffectFrames because
// that calls Start. The use's own semicolon closes the registration.
#define MORVA_EFFECT_BENCH(Name, Setup)                                       \
    void BM_##Name(benchmark::State& state) {                                 \
        EffectBenchWorld& w = EffectBench();                                  \
        if (w.device == nullptr) return state.SkipWithError("no GL context"); \
        auto* e = w.Add<Name>();                                              \
        Setup;                                                                \
        RunEffectFrames(state, e);                                            \
    }                                                                         \
    BENCHMARK(BM_##Name)->Unit(benchmark::kMicrosecond)

// Single-pass effects.
MORVA_EFFECT_BENCH(GrayscaleEffect, (e->shader = w.Find("Hidden/ImageEffects/Grayscale"), e->textureRamp = w.picture));
// The 64 x 64 picture also serves as the ramp, so no separate texture asset has to be loaded.
MORVA_EFFECT_BENCH(ColorCorrectionEffect,
                   (e->shader = w.Find("Hidden/ImageEffects/ColorCorrectionRamp"), e->textureRamp = w.picture));
MORVA_EFFECT_BENCH(SepiaToneEffect, (e->shader = w.Find("Hidden/ImageEffects/Sepiatone")));
MORVA_EFFECT_BENCH(TwirlEffect, (e->shader = w.Find("Hidden/ImageEffects/Twirl")));
MORVA_EFFECT_BENCH(VortexEffect, (e->shader = w.Find("Hidden/ImageEffects/Vortex")));
MORVA_EFFECT_BENCH(MotionBlur, (e->shader = w.Find("Hidden/ImageEffects/MotionBlur")));
// Both colour variants of the shader are supplied, and one picture fills both texture slots.
MORVA_EFFECT_BENCH(NoiseEffect, (e->shaderRGB = w.Find("Hidden/ImageEffects/NoiseAndScratchesRGB"),
                                 e->shaderYUV = w.Find("Hidden/ImageEffects/NoiseAndScratchesYUV"),
                                 e->grainTexture = w.picture, e->scratchTexture = w.picture));
// Quarter-size blurs and glows, the contrast stretch's reduction chain.
MORVA_EFFECT_BENCH(BlurEffect, (e->blurShader = w.Find("Hidden/ImageEffects/BlurConeTap")));
// An opaque white tint is set explicitly, so the result does not hang on the class's default.
MORVA_EFFECT_BENCH(GlowEffect, (e->compositeShader = w.Find("Hidden/ImageEffects/GlowCompose"),
                                e->blurShader = w.Find("Hidden/ImageEffects/GlowConeTap"),
                                e->downsampleShader = w.Find("Hidden/ImageEffects/GlowDownsample"),
                                e->glowTint = MorvaEngine::Color{1, 1, 1, 1}));
// Where only shaders are assigned, as here, the effect is measured with the class's own default
// settings. Changing those defaults therefore changes the figure.
MORVA_EFFECT_BENCH(Blur, (e->blurShader = w.Find("Hidden/PostEffects/FastBlur")));
MORVA_EFFECT_BENCH(FastBloom, (e->fastBloomShader = w.Find("Hidden/PostEffects/FastBloom")));
MORVA_EFFECT_BENCH(TiltShiftHdr, (e->tiltShiftShader = w.Find("Hidden/PostEffects/TiltShiftHdrLensBlur")));
MORVA_EFFECT_BENCH(ContrastStretchEffect, (e->shaderLum = w.Find("Hidden/ImageEffects/ContrastStretchLuminance"),
                                           e->shaderReduce = w.Find("Hidden/ImageEffects/ContrastStretchReduction"),
                                           e->shaderAdapt = w.Find("Hidden/ImageEffects/ContrastStretchAdaptation"),
                                           e->shaderApply = w.Find("Hidden/ImageEffects/ContrastStretchApply")));
// Bloom at High quality with anamorphic flares, the earlier bloom with flares, ambient occlusion.
MORVA_EFFECT_BENCH(Bloom, (e->lensFlareShader = w.Find("Hidden/PostEffects/LensFlareCreate"),
                           e->screenBlendShader = w.Find("Hidden/PostEffects/BlendForBloom"),
                           e->blurAndFlaresShader = w.Find("Hidden/PostEffects/BlurAndFlares"),
                           e->brightPassFilterShader = w.Find("Hidden/PostEffects/BrightPassFilter2"),
                           e->lensflareIntensity = 1.0f));
// The flares are switched on by hand because their passes are meant to be part of this cost.
MORVA_EFFECT_BENCH(BloomAndLensFlares,
                   (e->lensFlareShader = w.Find("Hidden/PostEffects/LensFlareCreate"),
                    e->vignetteShader = w.Find("Hidden/PostEffects/VignetteShader"),
                    e->separableBlurShader = w.Find("Hidden/PostEffects/SeparableBlur"),
                    e->addBrightStuffOneOneShader = w.Find("Hidden/PostEffects/BlendOneOne"),
                    e->screenBlendShader = w.Find("Hidden/PostEffects/BlendForBloom"),
                    e->hollywoodFlaresShader = w.Find("Hidden/PostEffects/MultipassHollywoodFlares"),
                    e->brightPassFilterShader = w.Find("Hidden/PostEffects/BrightPassFilterForBloom"),
                    e->lensflares = true));
// The picture fills the random texture slot too, so the sampling pattern is fixed from run to run.
MORVA_EFFECT_BENCH(SSAOEffect, (e->m_SSAOShader = w.Find("Hidden/ImageEffects/SSAO"), e->m_RandomTexture = w.picture));

// The second set. Colour grading, overlay, fisheye, antialiasing.
MorvaEngine::AnimationCurve* BenchLinearCurve() {
    // Two keys at (0, 0) and (1, 1), both with tangents of 1, form a straight line, so an input of
    // 0.25 comes out as 0.25. The grading then has real curves to work with while the channels
    // keep their values.
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(2);
    (*keys)[0] = MorvaEngine::Keyframe{0.0f, 0.0f, 1.0f, 1.0f};
    (*keys)[1] = MorvaEngine::Keyframe{1.0f, 1.0f, 1.0f, 1.0f};
    return managed::New<MorvaEngine::AnimationCurve>(keys);
}
// Each channel gets a curve object of its own, so the three share no keys.
MORVA_EFFECT_BENCH(ColorCorrectionCurves,
                   (e->simpleColorCorrectionCurvesShader = w.Find("Hidden/PostEffects/ColorCorrectionCurvesSimple"),
                    e->colorCorrectionCurvesShader = w.Find("Hidden/PostEffects/ColorCorrectionCurves"),
                    e->colorCorrectionSelectiveShader = w.Find("Hidden/PostEffects/ColorCorrectionSelective"),
                    e->redChannel = BenchLinearCurve(), e->greenChannel = BenchLinearCurve(),
                    e->blueChannel = BenchLinearCurve()));
MORVA_EFFECT_BENCH(ColorCorrectionLut, (e->shader = w.Find("Hidden/PostEffects/ColorCorrection3DLut")));
MORVA_EFFECT_BENCH(ScreenOverlay,
                   (e->overlayShader = w.Find("Hidden/PostEffects/BlendModesOverlay"), e->texture = w.picture));
MORVA_EFFECT_BENCH(Fisheye, (e->fishEyeShader = w.Find("Hidden/PostEffects/Fisheye")));
// Shaders for all the listed methods are assigned, but the mode is not, so the time belongs to the
// method the class selects by default.
MORVA_EFFECT_BENCH(AntialiasingAsPostEffect, (e->ssaaShader = w.Find("Hidden/PostEffects/SSAA"),
                                              e->dlaaShader = w.Find("Hidden/PostEffects/DLAA"),
                                              e->nfaaShader = w.Find("Hidden/PostEffects/NFAA"),
                                              e->shaderFXAAPreset2 = w.Find("Hidden/PostEffects/FXAAPreset2"),
                                              e->shaderFXAAPreset3 = w.Find("Hidden/PostEffects/FXAAPreset3"),
                                              e->shaderFXAAII = w.Find("Hidden/PostEffects/FXAAII"),
                                              e->shaderFXAAIII = w.Find("Hidden/PostEffects/FXAAIII")));
// Shafts, adaptive tone mapping, edges, fog, vignetting, grain.
MORVA_EFFECT_BENCH(SunShafts, (e->sunShaftsShader = w.Find("Hidden/PostEffects/SunShaftsComposite"),
                               e->simpleClearShader = w.Find("Hidden/PostEffects/SimpleClear")));
// The type is chosen explicitly because the goal in the header is stated for adaptive tone
// mapping.
MORVA_EFFECT_BENCH(Tonemapping, (e->tonemapper = w.Find("Hidden/PostEffects/Tonemapper"),
                                 e->type = Tonemapping::TonemapperType::AdaptiveReinhard));
// The detection mode is pinned here, so a change of the class's default would not alter what is
// measured.
MORVA_EFFECT_BENCH(EdgeDetectEffectNormals, (e->edgeDetectShader = w.Find("Hidden/PostEffects/EdgeDetectNormals"),
                                             e->mode = EdgeDetectEffectNormals::EdgeDetectMode::SobelDepth));
MORVA_EFFECT_BENCH(GlobalFog, (e->fogShader = w.Find("Hidden/PostEffects/GlobalFog")));
// Besides the three shaders a blur strength of 0.5 is fixed, so the measured amount does not
// depend on the default.
MORVA_EFFECT_BENCH(Vignetting,
                   (e->vignetteShader = w.Find("Hidden/PostEffects/VignettingShader"),
                    e->separableBlurShader = w.Find("Hidden/PostEffects/SeparableBlur"),
                    e->chromAberrationShader = w.Find("Hidden/PostEffects/ChromaticAberration"), e->blur = 0.5f));
MORVA_EFFECT_BENCH(NoiseAndGrain,
                   (e->noiseShader = w.Find("Hidden/PostEffects/NoiseAndGrain"), e->noiseTexture = w.picture));
// Depths of field and the reconstruction motion blur.
MORVA_EFFECT_BENCH(DepthOfField34, (e->dofShader = w.Find("Hidden/PostEffects/DepthOfField34"),
                                    e->dofBlurShader = w.Find("Hidden/PostEffects/SeparableWeightedBlurDof34"),
                                    e->bokehShader = w.Find("Hidden/PostEffects/Bokeh34")));
MORVA_EFFECT_BENCH(DepthOfFieldScatter, (e->dofHdrShader = w.Find("Hidden/PostEffects/DepthOfFieldScatter")));
// The frame loop does not move the camera, so this times the effect for a view at rest. The noise
// slot again takes the shared picture.
MORVA_EFFECT_BENCH(CameraMotionBlur,
                   (e->shader = w.Find("Hidden/PostEffects/CameraMotionBlur"),
                    e->replacementClear = w.Find("Hidden/PostEffects/MotionBlurClear"), e->noiseTexture = w.picture));

}  // namespace
