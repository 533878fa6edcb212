#pragma once
// Antialiasing after the image is drawn, by one of seven filters, each its own shader; the super-sampling
// filter's shader decides whether the device can run the effect at all.

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"

namespace Vantor {

enum class AAMode : int32_t {
    FXAA2 = 0,
    FXAA3Console = 1,
    FXAA1PresetA = 2,
    FXAA1PresetB = 3,
    NFAA = 4,
    SSAA = 5,
    DLAA = 6,
};
MORVA_ENUM("", AAMode, FXAA2, FXAA3Console, FXAA1PresetA, FXAA1PresetB, NFAA, SSAA, DLAA)

class AntialiasingAsPostEffect : public PostEffectsBase {
    MORVA_CLASS("", AntialiasingAsPostEffect, PostEffectsBase)
  public:
    AAMode mode = AAMode::FXAA3Console;
    bool showGeneratedNormals = false;
    float offsetScale = 0.2f;
    float blurRadius = 18.0f;
    float edgeThresholdMin = 0.05f;
    float edgeThreshold = 0.2f;
    float edgeSharpness = 4.0f;
    bool dlaaSharp = false;
    managed::Ref<MorvaEngine::Shader> ssaaShader;
    managed::Ref<MorvaEngine::Shader> dlaaShader;
    managed::Ref<MorvaEngine::Shader> nfaaShader;
    managed::Ref<MorvaEngine::Shader> shaderFXAAPreset2;
    managed::Ref<MorvaEngine::Shader> shaderFXAAPreset3;
    managed::Ref<MorvaEngine::Shader> shaderFXAAII;
    managed::Ref<MorvaEngine::Shader> shaderFXAAIII;

    // The material of the current mode; none for a value outside the modes.
    MorvaEngine::Material* CurrentAAMaterial();
    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> ssaa;
    managed::Ref<MorvaEngine::Material> dlaa;
    managed::Ref<MorvaEngine::Material> nfaa;
    managed::Ref<MorvaEngine::Material> materialFXAAPreset2;
    managed::Ref<MorvaEngine::Material> materialFXAAPreset3;
    managed::Ref<MorvaEngine::Material> materialFXAAII;
    managed::Ref<MorvaEngine::Material> materialFXAAIII;
};

}  // namespace Vantor
