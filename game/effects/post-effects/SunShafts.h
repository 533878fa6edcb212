#pragma once
// Light shafts from the sun: a reduced mask of the sky (from the depth texture or a skybox-only image),
// blurred radially towards the sun's place on the screen in a few rounds, tinted and blended over the image.

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Transform;
}

namespace Vantor {

enum class SunShaftsResolution : int32_t { Low = 0, Normal = 1, High = 2 };
MORVA_ENUM("", SunShaftsResolution, Low, Normal, High)
enum class ShaftsScreenBlendMode : int32_t { Screen = 0, Add = 1 };
MORVA_ENUM("", ShaftsScreenBlendMode, Screen, Add)

class SunShafts : public PostEffectsBase {
    MORVA_CLASS("", SunShafts, PostEffectsBase)
  public:
    SunShaftsResolution resolution = SunShaftsResolution::Normal;  // work size divider: 4, 2, 1
    ShaftsScreenBlendMode screenBlendMode = ShaftsScreenBlendMode::Screen;
    managed::Ref<MorvaEngine::Transform> sunTransform;  // none: the screen's centre
    int32_t radialBlurIterations = 2;                   // 1..4, written back every frame
    MorvaEngine::Color sunColor{1, 1, 1, 1};
    float sunShaftBlurRadius = 2.5f;
    float sunShaftIntensity = 1.15f;
    float useSkyBoxAlpha = 0.75f;
    float maxRadius = 0.75f;
    bool useDepthTexture = true;
    managed::Ref<MorvaEngine::Shader> sunShaftsShader;
    managed::Ref<MorvaEngine::Shader> simpleClearShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> sunShaftsMaterial;
    managed::Ref<MorvaEngine::Material> simpleClearMaterial;
};

}  // namespace Vantor
