#pragma once
// Lens and film imitations: a fisheye bend, vignetting with corner blur and chromatic aberration, film
// grain drawn as a grid of randomly offset noise tiles, and a texture blended over the image in one of
// five modes.

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor {

class Fisheye : public PostEffectsBase {
    MORVA_CLASS("", Fisheye, PostEffectsBase)
  public:
    float strengthX = 0.05f;
    float strengthY = 0.05f;
    managed::Ref<MorvaEngine::Shader> fishEyeShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> fisheyeMaterial;
};

enum class VignettingAberrationMode : int32_t { Simple = 0, Advanced = 1 };
MORVA_ENUM_NAMED("", VignettingAberrationMode, "Vignetting/AberrationMode", Simple, Advanced)

class Vignetting : public PostEffectsBase {
    MORVA_CLASS("", Vignetting, PostEffectsBase)
  public:
    using AberrationMode = VignettingAberrationMode;

    AberrationMode mode = AberrationMode::Simple;
    float intensity = 0.375f;
    float chromaticAberration = 0.2f;
    float axialAberration = 0.5f;
    float blur = 0.0f;
    float blurSpread = 0.75f;
    float luminanceDependency = 0.25f;
    float blurDistance = 2.5f;
    managed::Ref<MorvaEngine::Shader> vignetteShader;
    managed::Ref<MorvaEngine::Shader> separableBlurShader;
    managed::Ref<MorvaEngine::Shader> chromAberrationShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> vignetteMaterial;
    managed::Ref<MorvaEngine::Material> separableBlurMaterial;
    managed::Ref<MorvaEngine::Material> chromAberrationMaterial;
};

class NoiseAndGrain : public PostEffectsBase {
    MORVA_CLASS("", NoiseAndGrain, PostEffectsBase)
  public:
    float intensityMultiplier = 0.25f;
    float generalIntensity = 0.5f;
    float blackIntensity = 1.0f;
    float whiteIntensity = 1.0f;
    float midGrey = 0.2f;
    bool dx11Grain = false;
    float softness = 0.0f;  // 0..0.99, written back
    bool monochrome = false;
    MorvaEngine::Vector3 intensities{1, 1, 1};
    MorvaEngine::Vector3 tiling{64, 64, 64};
    float monochromeTiling = 64.0f;
    MorvaEngine::FilterMode filterMode = MorvaEngine::FilterMode::Bilinear;
    managed::Ref<MorvaEngine::Texture2D> noiseTexture;
    managed::Ref<MorvaEngine::Shader> noiseShader;
    managed::Ref<MorvaEngine::Shader> dx11NoiseShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    // One quad per TILE_AMOUNT source pixels, each over a random whole-texel place in the noise texture.
    static void DrawNoiseQuadGrid(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* dest,
                                  MorvaEngine::Material* fxMaterial, MorvaEngine::Texture2D* noise, int32_t passNr);

    static float TILE_AMOUNT;

  private:
    // The grain's material settings shared by both paths.
    void SetGrainParameters(MorvaEngine::Material* mat);
    // The grain drawn at the reduced size and blended in, or straight over the image.
    void DrawGrain(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination,
                   MorvaEngine::Material* mat, int32_t gridPass, int32_t softGridPass, int32_t softBlendPass);

    managed::Ref<MorvaEngine::Material> noiseMaterial;
    managed::Ref<MorvaEngine::Material> dx11NoiseMaterial;
};

// The mode is also the shader pass.
enum class ScreenOverlayOverlayBlendMode : int32_t {
    Additive = 0,
    ScreenBlend = 1,
    Multiply = 2,
    Overlay = 3,
    AlphaBlend = 4,
};
MORVA_ENUM_NAMED("", ScreenOverlayOverlayBlendMode, "ScreenOverlay/OverlayBlendMode", Additive, ScreenBlend, Multiply,
                 Overlay, AlphaBlend)

class ScreenOverlay : public PostEffectsBase {
    MORVA_CLASS("", ScreenOverlay, PostEffectsBase)
  public:
    using OverlayBlendMode = ScreenOverlayOverlayBlendMode;

    OverlayBlendMode blendMode = OverlayBlendMode::Overlay;
    float intensity = 1.0f;
    managed::Ref<MorvaEngine::Texture2D> texture;
    managed::Ref<MorvaEngine::Shader> overlayShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> overlayMaterial;
};

}  // namespace Vantor
