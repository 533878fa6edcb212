#pragma once
// Three small effects of the second set, one material each: an iterated two-direction blur at a reduced
// resolution, a fast bloom (the same blur over a thresholded copy, added back), and the tilt-shift lens
// blur whose strength follows a band or an iris across the picture.

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"

namespace Vantor {

enum class BlurBlurType : int32_t { StandardGauss = 0, SgxGauss = 1 };
MORVA_ENUM_NAMED("", BlurBlurType, "Blur/BlurType", StandardGauss, SgxGauss)

class Blur : public PostEffectsBase {
    MORVA_CLASS("", Blur, PostEffectsBase)
  public:
    using BlurType = BlurBlurType;

    int32_t downsample = 1;  // work size = source size shifted right by this (0..15)
    float blurSize = 3.0f;
    int32_t blurIterations = 2;
    BlurType blurType = BlurType::StandardGauss;
    managed::Ref<MorvaEngine::Shader> blurShader;

    bool CheckResources() override;
    void OnDisable();
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> blurMaterial;
};

enum class FastBloomResolution : int32_t { Low = 0, High = 1 };
MORVA_ENUM_NAMED("", FastBloomResolution, "FastBloom/Resolution", Low, High)
enum class FastBloomBlurType : int32_t { Standard = 0, Sgx = 1 };
MORVA_ENUM_NAMED("", FastBloomBlurType, "FastBloom/BlurType", Standard, Sgx)

class FastBloom : public PostEffectsBase {
    MORVA_CLASS("", FastBloom, PostEffectsBase)
  public:
    using Resolution = FastBloomResolution;
    using BlurType = FastBloomBlurType;

    float threshhold = 0.25f;
    float intensity = 0.75f;
    float blurSize = 1.0f;
    Resolution resolution = Resolution::Low;
    int32_t blurIterations = 1;
    BlurType blurType = BlurType::Standard;
    managed::Ref<MorvaEngine::Shader> fastBloomShader;

    bool CheckResources() override;
    void OnDisable();
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> fastBloomMaterial;
};

enum class TiltShiftHdrTiltShiftMode : int32_t { TiltShiftMode = 0, IrisMode = 1 };
MORVA_ENUM_NAMED("", TiltShiftHdrTiltShiftMode, "TiltShiftHdr/TiltShiftMode", TiltShiftMode, IrisMode)
enum class TiltShiftHdrTiltShiftQuality : int32_t { Preview = 0, Normal = 1, High = 2 };
MORVA_ENUM_NAMED("", TiltShiftHdrTiltShiftQuality, "TiltShiftHdr/TiltShiftQuality", Preview, Normal, High)

class TiltShiftHdr : public PostEffectsBase {
    MORVA_CLASS("", TiltShiftHdr, PostEffectsBase)
  public:
    using TiltShiftMode = TiltShiftHdrTiltShiftMode;
    using TiltShiftQuality = TiltShiftHdrTiltShiftQuality;

    TiltShiftMode mode = TiltShiftMode::TiltShiftMode;
    TiltShiftQuality quality = TiltShiftQuality::Normal;
    float blurArea = 1.0f;
    float maxBlurSize = 5.0f;
    int32_t downsample = 0;  // 0: full resolution; else the source size shifted right by this (up to 15)
    managed::Ref<MorvaEngine::Shader> tiltShiftShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> tiltShiftMaterial;
};

}  // namespace Vantor
