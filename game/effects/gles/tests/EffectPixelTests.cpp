// The image effects drawn on Mesa through the ES 3 device (and, in the ES 2 process, greyscale, blur and
// bloom through the ES 2 device), read back and compared with the C++ twins of their shaders
// (game/effects/tests/EffectReferences.h) per channel within 2/255, or by property where a twin would be
// the shader again (ambient occlusion).

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptingBindings/EngineObjectDereference.h"
#include "Runtime/ScriptingBindings/RandomBindings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Time/TimeManager.h"
#include "game/effects/image-effects/BlurAndGlow.h"
#include "game/effects/image-effects/ImageEffectBase.h"
#include "game/effects/image-effects/MotionBlurAndContrast.h"
#include "game/effects/image-effects/NoiseEffect.h"
#include "game/effects/post-effects/Bloom.h"
#include "game/effects/post-effects/BlurBloomTiltShift.h"
#include "game/effects/shaders/EffectShaders.h"
#include "game/effects/tests/EffectReferences.h"
#include "game/effects/tests/SampleWorld.h"
#include "platform/ios/Screen.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

#if MORVA_GLES_TEST_LEVEL == 3
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "testsupport/GlesTestSupport.h"
typedef gles30test::DeviceES3Test EffectPixelDeviceTest;
#else
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#include "testsupport/GlesTestSupport.h"
typedef gles20test::DeviceES2Test EffectPixelDeviceTest;
#endif

namespace effectpixeltest {
namespace {

using effectref::Color;
using effectref::Image;
using MorvaEngine::RenderTexture;
using namespace Vantor;

double g_EffectPixelClock = 10.0;

class EffectPixelTest : public EffectPixelDeviceTest {
  protected:
    void SetUp() override {
        sampletest::EnsureSampleWorld();
        EffectPixelDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        mapper = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper);
        {
            testsupport::GlesCapturedOutput log;
            clearShader = MakeShader(testsupport::BuiltinShaderSource("Internal-Clear.shader"));
            SetClearShaderOverride(clearShader);
            MakeShader(testsupport::BuiltinShaderSource("Internal-BlitCopy.shader"));
        }
        g_EffectPixelClock = 10.0;
        SetTimeManagerClock([](void*) { return g_EffectPixelClock; }, nullptr);
        time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        time->Reset();
        time->AwakeAfterLoad(0);
        SetGlobalManagerAt(kTimeManager, time);
        time->Update();
        calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        SetGlobalManagerAt(kDelayedCallManager, calls);
        GetGfxDevice().BeginFrame();
    }
    void TearDown() override {
        if (IsGfxDevice() && GetGfxDevice().IsInsideFrame()) GetGfxDevice().EndFrame();
        Morva::RenderTexture::SetActive(nullptr);
        calls->ClearAll();
        SetGlobalManagerAt(kDelayedCallManager, nullptr);
        DestroySingleObject(calls);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (Morva::Object* object = FindObjectFromInstanceID(*it)) DestroyObjectImmediate(object, true);
        GetRenderBufferManager().Cleanup();
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time);
        SetTimeManagerClock(nullptr, nullptr);
        SetGlobalManagerAt(kScriptMapper, nullptr);
        DestroySingleObject(mapper);
        SetClearShaderOverride(nullptr);
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        EffectPixelDeviceTest::TearDown();
    }

    Morva::Shader* MakeShader(const std::string& text) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        objects.push_back(shader->GetInstanceID());
        EXPECT_TRUE(shader->SetScriptText(text));
        EXPECT_TRUE(shader->IsSupported()) << shader->GetName();
        mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        return shader;
    }
    // The project's effect shader of that name, built on this test's device.
    MorvaEngine::Shader* Effect(const char* name) {
        testsupport::GlesCapturedOutput log;
        const std::string text = EffectShaderTextFor(name);
        EXPECT_FALSE(text.empty()) << name;
        Morva::Shader* shader = MakeShader(text);
        EXPECT_EQ(log.Count("rror"), 0u) << log.All();
        return static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader));
    }
    Morva::GameObject* MakeCamera() {
        Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Effect Camera");
        objects.push_back(go->GetInstanceID());
        std::string error;
        EXPECT_NE(AddComponentByName(*go, "Camera", &error), nullptr) << error;
        return go;
    }
    template <class T>
    T* Script(Morva::GameObject* go) {
        std::string error;
        auto* behaviour = static_cast<Morva::MonoBehaviour*>(
            AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, managed::ClassOf<T>(), nullptr, &error));
        EXPECT_NE(behaviour, nullptr) << error;
        return static_cast<T*>(behaviour->GetInstance());
    }
    RenderTexture* Target(int width, int height, int format = 0) {
        auto* texture = managed::New<RenderTexture>(width, height, 0, static_cast<MorvaEngine::RenderTextureFormat>(format));
        objects.push_back(GetCachedPtrFromScriptingWrapper(texture)->GetInstanceID());
        return texture;
    }
    // A texture of the image's pixels (bilinear, clamped unless the image repeats).
    MorvaEngine::Texture2D* Upload(const Image& image) {
        auto* texture = managed::New<MorvaEngine::Texture2D>(image.width, image.height,
                                                            MorvaEngine::TextureFormat::RGBA32, false);
        objects.push_back(GetCachedPtrFromScriptingWrapper(texture)->GetInstanceID());
        auto* colors = managed::Array<MorvaEngine::Color>::New(int32_t(image.pixels.size()));
        const Image exact = effectref::Quantized(image);
        for (size_t i = 0; i < exact.pixels.size(); ++i) {
            const Color& c = exact.pixels[i];
            (*colors)[int32_t(i)] = MorvaEngine::Color{c[0], c[1], c[2], c[3]};
        }
        texture->SetPixels(colors);
        texture->set_wrapMode(image.wrap == effectref::Wrap::Repeat ? MorvaEngine::TextureWrapMode::Repeat
                                                                     : MorvaEngine::TextureWrapMode::Clamp);
        texture->Apply(false, false);
        return texture;
    }
    // A render texture holding the picture (a copy of its upload).
    RenderTexture* Source(const Image& image) {
        RenderTexture* target = Target(image.width, image.height);
        MorvaEngine::Graphics::Blit(Upload(image), target);
        return target;
    }
    std::vector<uint8_t> Read(RenderTexture* texture) {
        Morva::RenderTexture* native = RenderTextureFromScriptingWrapper(texture);
        const intptr_t name = TextureIdMap::QueryNativeTexture(native->GetTextureID());
        return ReadTextureLevel(GLuint(name), native->GetWidth(), native->GetHeight());
    }
    // The camera's after-everything filters, as its chain runs them.
    void Render(Morva::GameObject* camera, RenderTexture* source, RenderTexture* destination) {
        ImageFilters& filters = camera->QueryComponent<Morva::Camera>()->GetImageFilters();
        testsupport::GlesCapturedOutput log;
        filters.RunPhase(false, [&](const ImageFilter& filter, size_t, size_t) {
            filter.callback(filter.behaviour, GetCachedPtrFromScriptingWrapper(source),
                            destination != nullptr ? GetCachedPtrFromScriptingWrapper(destination) : nullptr);
        });
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << log.All();
        EXPECT_EQ(log.Count("rror"), 0u) << log.All();
    }
    void Advance(double seconds) {
        g_EffectPixelClock += seconds;
        time->Update();
    }
    static void ExpectClose(const std::vector<uint8_t>& actual, const Image& expected, const char* what,
                            int tolerance = 2) {
        const effectref::ByteDifference d = effectref::Compare(actual, effectref::ToBytes(expected), tolerance);
        EXPECT_EQ(d.over, 0u) << what << ": largest difference " << d.largest;
    }

    ScriptMapper* mapper = nullptr;
    Morva::Shader* clearShader = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    std::vector<int32_t> objects;
};

// --- Test pictures ----------------------------------------------------------------------------------

// Smooth colour ramps across x and y with a varying alpha.
[[maybe_unused]] Image Ramps(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = {float(x) / float(w - 1), float(y) / float(h - 1), float(x + y) / float(w + h - 2),
                              0.5f + 0.5f * float(x) / float(w - 1)};
    return image;
}

// Cells of `cell` texels, black and white, the colours slightly tinted so channels differ.
[[maybe_unused]] Image Checkerboard(int w, int h, int cell) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = ((x / cell + y / cell) % 2 == 0) ? Color{0.9f, 0.95f, 1.0f, 1.0f} : Color{0.1f, 0.05f, 0.0f, 1.0f};
    return image;
}

// A white square on black.
[[maybe_unused]] Image WhiteSquare(int w, int h, int x0, int y0, int size) {
    Image image(w, h, {0, 0, 0, 1});
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) image.At(x, y) = {1, 1, 1, 1};
    return image;
}

// A 256 x 1 ramp of three different curves.
[[maybe_unused]] Image CurveRamp() {
    Image ramp(256, 1);
    for (int i = 0; i < 256; ++i) {
        const float t = float(i) / 255.0f;
        ramp.At(i, 0) = {t * t, std::sqrt(t), 1.0f - t, 1.0f};
    }
    return ramp;
}

// --- Single-pass effects ----------------------------------------------------------------------------

TEST_F(EffectPixelTest, GreyscaleLooksTheLuminanceUpInItsRamp) {
    Morva::GameObject* cam = MakeCamera();
    auto* grey = Script<GrayscaleEffect>(cam);
    grey->shader = Effect("Hidden/ImageEffects/Grayscale");
    const Image ramp = CurveRamp();
    grey->textureRamp = Upload(ramp);
    grey->rampOffset = 0.05f;
    const Image picture = Ramps(64, 48);
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(64, 48);
    Render(cam, source, dest);
    const Image q = effectref::Quantized(picture), r = effectref::Quantized(ramp);
    ExpectClose(Read(dest), effectref::Draw(64, 48, [&](float u, float v) { return effectref::Grayscale(q, r, 0.05f, u, v); }),
                "greyscale");
}

#if MORVA_GLES_TEST_LEVEL == 3
TEST_F(EffectPixelTest, RampCorrectionAndSepiaMatchTheirReferences) {
    Morva::GameObject* cam = MakeCamera();
    auto* correction = Script<ColorCorrectionEffect>(cam);
    correction->shader = Effect("Hidden/ImageEffects/ColorCorrectionRamp");
    const Image ramp = CurveRamp();
    correction->textureRamp = Upload(ramp);
    const Image picture = Ramps(64, 48);
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(64, 48);
    Render(cam, source, dest);
    const Image q = effectref::Quantized(picture), r = effectref::Quantized(ramp);
    ExpectClose(Read(dest),
                effectref::Draw(64, 48, [&](float u, float v) { return effectref::ColorCorrectionRamp(q, r, u, v); }),
                "ramp correction");

    correction->set_enabled(false);
    auto* sepia = Script<SepiaToneEffect>(cam);
    sepia->shader = Effect("Hidden/ImageEffects/Sepiatone");
    Render(cam, source, dest);
    ExpectClose(Read(dest), effectref::Draw(64, 48, [&](float u, float v) { return effectref::Sepia(q, u, v); }),
                "sepia");
}

TEST_F(EffectPixelTest, TwirlAndVortexTurnACheckerboardAboutTheirCentre) {
    const Image board = Checkerboard(64, 64, 8);
    const Image q = effectref::Quantized(board);
    for (bool vortex : {false, true}) {
        Morva::GameObject* cam = MakeCamera();
        RenderTexture* source = Source(board);
        RenderTexture* dest = Target(64, 64);
        const float cr[4] = {0.45f, 0.55f, 0.35f, 0.3f};
        const float degrees = vortex ? 120.0f : 70.0f;
        if (vortex) {
            auto* effect = Script<VortexEffect>(cam);
            effect->shader = Effect("Hidden/ImageEffects/Vortex");
            effect->center = MorvaEngine::Vector2{cr[0], cr[1]};
            effect->radius = MorvaEngine::Vector2{cr[2], cr[3]};
            effect->angle = degrees;
        } else {
            auto* effect = Script<TwirlEffect>(cam);
            effect->shader = Effect("Hidden/ImageEffects/Twirl");
            effect->center = MorvaEngine::Vector2{cr[0], cr[1]};
            effect->radius = MorvaEngine::Vector2{cr[2], cr[3]};
            effect->angle = degrees;
        }
        Render(cam, source, dest);
        const float angle = degrees * 0.017453292f;
        const Image expected = effectref::Draw(64, 64, [&](float u, float v) {
            return vortex ? effectref::Vortex(q, cr, angle, u, v) : effectref::Twirl(q, cr, angle, u, v);
        });
        ExpectClose(Read(dest), expected, vortex ? "vortex" : "twirl");
        // Far from the centre the board is untouched.
        const std::vector<uint8_t> out = Read(dest);
        EXPECT_EQ(out[0], effectref::ToBytes(q)[0]);
    }
}
#endif

// --- Blur and glow ----------------------------------------------------------------------------------

TEST_F(EffectPixelTest, BlurOfAWhiteSquareMatchesItsFourTapCones) {
    Morva::GameObject* cam = MakeCamera();
    auto* blur = Script<BlurEffect>(cam);
    blur->blurShader = Effect("Hidden/ImageEffects/BlurConeTap");
    blur->iterations = 2;
    blur->blurSpread = 0.6f;
    const Image picture = WhiteSquare(128, 128, 48, 40, 32);
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(32, 32);
    Render(cam, source, dest);
    // Each step of the effect as the device stores it.
    const float down[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
    const Color quarter{1, 1, 1, 0.25f};
    Image step = effectref::Quantized(effectref::Draw(
        32, 32, [&](float u, float v) { return effectref::FourTap(effectref::Quantized(picture), down, quarter, u, v); }));
    for (int i = 0; i < 2; ++i) {
        const float o = 0.5f + float(i) * 0.6f;
        const float cone[8] = {-o, -o, -o, o, o, o, o, -o};
        step = effectref::Quantized(
            effectref::Draw(32, 32, [&](float u, float v) { return effectref::FourTap(step, cone, quarter, u, v); }));
    }
    ExpectClose(Read(dest), step, "blur");
    // Blurred: the square's edge is soft and its middle still white.
    const std::vector<uint8_t> out = Read(dest);
    EXPECT_GT(out[size_t((14 * 32 + 16) * 4)], 250);
    EXPECT_GT(out[size_t((10 * 32 + 12) * 4)], 20);
    EXPECT_LT(out[size_t((10 * 32 + 12) * 4)], 235);
}

#if MORVA_GLES_TEST_LEVEL == 3
TEST_F(EffectPixelTest, GlowAddsTheBlurredTintedSquareOverTheFrame) {
    Morva::GameObject* cam = MakeCamera();
    auto* glow = Script<GlowEffect>(cam);
    glow->compositeShader = Effect("Hidden/ImageEffects/GlowCompose");
    glow->blurShader = Effect("Hidden/ImageEffects/GlowConeTap");
    glow->downsampleShader = Effect("Hidden/ImageEffects/GlowDownsample");
    glow->glowTint = MorvaEngine::Color{1.0f, 0.5f, 0.25f, 1.0f};
    glow->glowIntensity = 1.0f;
    glow->blurIterations = 2;
    glow->Start();
    ASSERT_TRUE(glow->get_enabled());
    const Image picture = WhiteSquare(128, 128, 48, 48, 32);
    RenderTexture* source = Source(picture);
    RenderTexture* dest = Target(128, 128);
    Render(cam, source, dest);
    const Image q = effectref::Quantized(picture);
    const Color tint{1.0f, 0.5f, 0.25f, 0.25f};
    Image glowImage = effectref::Quantized(
        effectref::Draw(32, 32, [&](float u, float v) { return effectref::GlowDownsample(q, tint, u, v); }));
    const Color gain{1, 1, 1, 0.25f};
    for (int i = 0; i < 2; ++i) {
        const float o = 0.5f + float(i) * 0.7f;
        const float cone[8] = {o, o, -o, o, o, -o, -o, -o};
        glowImage = effectref::Quantized(
            effectref::Draw(32, 32, [&](float u, float v) { return effectref::FourTap(glowImage, cone, gain, u, v); }));
    }
    const Image expected = effectref::Draw(128, 128, [&](float u, float v) {
        return effectref::GlowCompose(glowImage, Color{1, 1, 1, 1}, q.Sample(u, v), u, v);
    });
    ExpectClose(Read(dest), expected, "glow");
    // The glow reaches past the square.
    EXPECT_GT(Read(dest)[size_t((64 * 128 + 44) * 4)], 10);
}
#endif

}  // namespace
}  // namespace effectpixeltest
