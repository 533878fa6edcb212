/*
 * Declares the settings, shaders and materials of two independent effects that have only their
 * base class in common. The public fields are the settings and shaders; CheckResources makes the
 * private materials from the shaders, and OnRenderImage calls it before drawing each frame. The
 * settings are read during drawing, so a change shows in the next frame. Several enum values are
 * used directly as numbers by the drawing code and must not be reordered.
 */
#pragma once
// Bloom of the second image-effect set, in two variants: the bright parts of the image, thresholded and
// blurred at a quarter of its resolution, blended back over it, optionally with lens flares made from
// them (ghosts, horizontal streaks or both).

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
// A declaration is enough, as the classes below only hold a reference to the texture.
class Texture2D;
}

namespace Vantor {

enum class BloomTweakMode : int32_t { Basic = 0, Complex = 1 };
// The enum stands outside the class but is registered under the nested name Bloom/TweakMode;
// inside Bloom an alias gives it its short name. The four enums after it work the same way.
MORVA_ENUM_NAMED("", BloomTweakMode, "Bloom/TweakMode", Basic, Complex)
enum class BloomHDRBloomMode : int32_t { Auto = 0, On = 1, Off = 2 };
// BloomWantsHdr compares the bare numbers, 0 for Auto and 1 for On, so these values must agree
// with HDRBloomMode further down.
MORVA_ENUM_NAMED("", BloomHDRBloomMode, "Bloom/HDRBloomMode", Auto, On, Off)
enum class BloomBloomScreenBlendMode : int32_t { Screen = 0, Add = 1 };
// The value is passed on as the pass number of the blend shader.
MORVA_ENUM_NAMED("", BloomBloomScreenBlendMode, "Bloom/BloomScreenBlendMode", Screen, Add)
enum class BloomBloomQuality : int32_t { Cheap = 0, High = 1 };
MORVA_ENUM_NAMED("", BloomBloomQuality, "Bloom/BloomQuality", Cheap, High)
enum class BloomLensFlareStyle : int32_t { Ghosting = 0, Anamorphic = 1, Combined = 2 };
MORVA_ENUM_NAMED("", BloomLensFlareStyle, "Bloom/LensFlareStyle", Ghosting, Anamorphic, Combined)

class Bloom : public PostEffectsBase {
    MORVA_CLASS("", Bloom, PostEffectsBase)
  public:
    using TweakMode = BloomTweakMode;
    using HDRBloomMode = BloomHDRBloomMode;
    using BloomScreenBlendMode = BloomBloomScreenBlendMode;
    using BloomQuality = BloomBloomQuality;
    using LensFlareStyle = BloomLensFlareStyle;

    TweakMode tweakMode = TweakMode::Basic;
    BloomScreenBlendMode screenBlendMode = BloomScreenBlendMode::Add;
    HDRBloomMode hdr = HDRBloomMode::Auto;
    // Reach of the first blur round in 1/512 of the image height; later rounds widen it.
    float sepBlurSpread = 2.5f;
    BloomQuality quality = BloomQuality::High;
    float bloomIntensity = 0.5f;
    float bloomThreshhold = 0.5f;
    // Multiplied by bloomThreshhold, so a darker channel here lets that channel start to bloom
    // earlier.
    MorvaEngine::Color bloomThreshholdColor{1, 1, 1, 1};
    int32_t bloomBlurIterations = 2;  // 1..10, written back every frame
    // Number of blur pairs along the streaks; 0 or less does none.
    int32_t hollywoodFlareBlurIterations = 2;
    float flareRotation = 0.0f;  // radians
    LensFlareStyle lensflareMode = LensFlareStyle::Anamorphic;
    float hollyStretchWidth = 2.5f;
    // Also the switch for the flares: at the default of 0 none are drawn, whatever lensflareMode
    // says.
    float lensflareIntensity = 0.0f;
    float lensflareThreshhold = 0.3f;
    float lensFlareSaturation = 0.75f;
    // Tints the streaks and also serves as the first of the four ghost colours.
    MorvaEngine::Color flareColorA{0.4f, 0.4f, 0.8f, 0.75f};
    MorvaEngine::Color flareColorB{0.4f, 0.8f, 0.8f, 0.75f};
    MorvaEngine::Color flareColorC{0.8f, 0.4f, 0.8f, 0.75f};
    MorvaEngine::Color flareColorD{0.8f, 0.4f, 0.0f, 0.75f};
    float blurWidth = 1.0f;
    // May stay empty; the flares are then not darkened towards any shape.
    managed::Ref<MorvaEngine::Texture2D> lensFlareVignetteMask;
    managed::Ref<MorvaEngine::Shader> lensFlareShader;
    managed::Ref<MorvaEngine::Shader> screenBlendShader;
    managed::Ref<MorvaEngine::Shader> blurAndFlaresShader;
    managed::Ref<MorvaEngine::Shader> brightPassFilterShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    void AddTo(float intensity_, MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to);
    void BlendFlares(MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to);
    void BrightFilter(float thresh, MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to);
    // Chosen for the main threshold; the overload taking a number serves the ghosts.
    void BrightFilter(MorvaEngine::Color threshColor, MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to);
    void Vignette(float amount, MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to);

    // Result of the HDR decision, worked out again for each drawn frame and not a setting.
    bool doHdr = false;
    managed::Ref<MorvaEngine::Material> lensFlareMaterial;
    managed::Ref<MorvaEngine::Material> screenBlend;
    managed::Ref<MorvaEngine::Material> blurAndFlaresMaterial;
    managed::Ref<MorvaEngine::Material> brightPassFilterMaterial;
};

// This effect has its own set of enums, registered under plain names without a class prefix.
enum class TweakMode34 : int32_t { Basic = 0, Complex = 1 };
MORVA_ENUM("", TweakMode34, Basic, Complex)
enum class HDRBloomMode : int32_t { Auto = 0, On = 1, Off = 2 };
MORVA_ENUM("", HDRBloomMode, Auto, On, Off)
enum class BloomScreenBlendMode : int32_t { Screen = 0, Add = 1 };
// As in Bloom, the value is the number of the blend pass, and HDR overrides it with 1.
MORVA_ENUM("", BloomScreenBlendMode, Screen, Add)
enum class LensflareStyle34 : int32_t { Ghosting = 0, Anamorphic = 1, Combined = 2 };
MORVA_ENUM("", LensflareStyle34, Ghosting, Anamorphic, Combined)

class BloomAndLensFlares : public PostEffectsBase {
    MORVA_CLASS("", BloomAndLensFlares, PostEffectsBase)
  public:
    TweakMode34 tweakMode = TweakMode34::Basic;
    BloomScreenBlendMode screenBlendMode = BloomScreenBlendMode::Add;
    HDRBloomMode hdr = HDRBloomMode::Auto;
    float sepBlurSpread = 1.5f;
    // Handed to the bright pass for the bloom itself; the ghosts use 0 instead.
    float useSrcAlphaAsMask = 0.5f;
    float bloomIntensity = 1.0f;
    float bloomThreshhold = 0.5f;
    int32_t bloomBlurIterations = 2;  // at least 1, written back
    // Here a separate switch turns the flares on; lensflareIntensity only scales them.
    bool lensflares = false;
    int32_t hollywoodFlareBlurIterations = 2;
    LensflareStyle34 lensflareMode = LensflareStyle34::Anamorphic;
    // Base width of the streaks; the three stretching passes use 1, 2 and 4 times this value, so
    // 3.5, 7 and 14.
    float hollyStretchWidth = 3.5f;
    float lensflareIntensity = 1.0f;
    float lensflareThreshhold = 0.3f;
    MorvaEngine::Color flareColorA{0.4f, 0.4f, 0.8f, 0.75f};
    MorvaEngine::Color flareColorB{0.4f, 0.8f, 0.8f, 0.75f};
    MorvaEngine::Color flareColorC{0.8f, 0.4f, 0.8f, 0.75f};
    MorvaEngine::Color flareColorD{0.8f, 0.4f, 0.0f, 0.75f};
    float blurWidth = 1.0f;
    // Optional: without it, the vignette shader darkens the flares instead.
    managed::Ref<MorvaEngine::Texture2D> lensFlareVignetteMask;
    managed::Ref<MorvaEngine::Shader> lensFlareShader;
    managed::Ref<MorvaEngine::Shader> vignetteShader;
    managed::Ref<MorvaEngine::Shader> separableBlurShader;
    managed::Ref<MorvaEngine::Shader> addBrightStuffOneOneShader;
    managed::Ref<MorvaEngine::Shader> screenBlendShader;
    managed::Ref<MorvaEngine::Shader> hollywoodFlaresShader;
    managed::Ref<MorvaEngine::Shader> brightPassFilterShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    void AddTo(float intensity_, MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to);
    void BlendFlares(MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to);
    void BrightFilter(float thresh, float useAlphaAsMask, MorvaEngine::RenderTexture* from,
                      MorvaEngine::RenderTexture* to);
    void Vignette(float amount, MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to);

    // Set at the start of drawing and read again by BrightFilter, which scales its threshold
    // differently in HDR.
    bool doHdr = false;
    managed::Ref<MorvaEngine::Material> lensFlareMaterial;
    managed::Ref<MorvaEngine::Material> vignetteMaterial;
    managed::Ref<MorvaEngine::Material> separableBlurMaterial;
    managed::Ref<MorvaEngine::Material> addBrightStuffBlendOneOneMaterial;
    managed::Ref<MorvaEngine::Material> screenBlend;
    managed::Ref<MorvaEngine::Material> hollywoodFlaresMaterial;
    managed::Ref<MorvaEngine::Material> brightPassFilterMaterial;
};

}  // namespace Vantor
