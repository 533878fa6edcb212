#pragma once
// Tone mapping of a high-dynamic-range image with one of seven operators, two of which adapt to the
// scene's brightness over time through a chain of halved luminance images and a one-texel state; and
// contrast enhancement, an unsharp mask against a blurred quarter-size copy.

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"
#include "scripting-api/application/Application.h"

namespace MorvaEngine {
class AnimationCurve;
class Texture2D;
}  // namespace MorvaEngine

namespace Vantor {

enum class TonemappingTonemapperType : int32_t {
    SimpleReinhard = 0,
    UserCurve = 1,
    Hable = 2,
    Photographic = 3,
    OptimizedHejiDawson = 4,
    AdaptiveReinhard = 5,
    AdaptiveReinhardAutoWhite = 6,
};
MORVA_ENUM_NAMED("", TonemappingTonemapperType, "Tonemapping/TonemapperType", SimpleReinhard, UserCurve, Hable,
                 Photographic, OptimizedHejiDawson, AdaptiveReinhard, AdaptiveReinhardAutoWhite)
enum class TonemappingAdaptiveTexSize : int32_t {
    Square16 = 16,
    Square32 = 32,
    Square64 = 64,
    Square128 = 128,
    Square256 = 256,
    Square512 = 512,
    Square1024 = 1024,
};
MORVA_ENUM_NAMED("", TonemappingAdaptiveTexSize, "Tonemapping/AdaptiveTexSize", Square16, Square32, Square64, Square128,
                 Square256, Square512, Square1024)

class Tonemapping : public PostEffectsBase {
    MORVA_CLASS("", Tonemapping, PostEffectsBase)
  public:
    using TonemapperType = TonemappingTonemapperType;
    using AdaptiveTexSize = TonemappingAdaptiveTexSize;

    TonemapperType type = TonemapperType::Photographic;
    AdaptiveTexSize adaptiveTextureSize = AdaptiveTexSize::Square256;  // outside the sizes: 256, warned once
    managed::Ref<MorvaEngine::AnimationCurve> remapCurve;
    float exposureAdjustment = 1.5f;  // at least 0.001, written back
    float middleGrey = 0.4f;          // at least 0.001, written back
    float white = 2.0f;
    float adaptionSpeed = 1.5f;  // at least 0.001, written back
    managed::Ref<MorvaEngine::Shader> tonemapper;
    bool validRenderTextureFormat = true;  // kept with the scene, not read while running

    bool CheckResources() override;
    // Fills the curve texture from the user curve; the scale from the curve's range to 0..1.
    float UpdateCurve();
    void OnDisable();
    bool CreateInternalRenderTexture();
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    void AdaptiveFrame(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    int32_t AdaptiveSize();

    managed::Ref<MorvaEngine::Texture2D> curveTex;
    managed::Ref<MorvaEngine::Material> tonemapMaterial;
    managed::Ref<MorvaEngine::RenderTexture> rt;
    MorvaEngine::RenderTextureFormat rtFormat = MorvaEngine::RenderTextureFormat::ARGBHalf;
    bool warnedAboutSize = false;
};

class ContrastEnhance : public PostEffectsBase {
    MORVA_CLASS("", ContrastEnhance, PostEffectsBase)
  public:
    float intensity = 0.5f;
    float threshhold = 0.0f;
    float blurSpread = 1.0f;  // in texels of the quarter-size image
    managed::Ref<MorvaEngine::Shader> separableBlurShader;
    managed::Ref<MorvaEngine::Shader> contrastCompositeShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> separableBlurMaterial;
    managed::Ref<MorvaEngine::Material> contrastCompositeMaterial;
};

}  // namespace Vantor
