#pragma once
// Depth of field in two variants. The earlier one writes a focus term from the depth texture into the
// image, blurs reduced copies of the background (and optionally the foreground) and blends them back by
// that term, with bright spots drawn as bokeh sprites over a grid of quads. The scatter variant writes a
// circle of confusion and blurs with a disc kernel at one or two resolutions; with compute support it can
// instead append sprites for bright spots to a buffer and draw them with one indirect draw.

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"

namespace MorvaEngine {
class ComputeBuffer;
class Texture2D;
class Transform;
}  // namespace MorvaEngine

namespace Vantor {

enum class Dof34QualitySetting : int32_t { OnlyBackground = 1, BackgroundAndForeground = 2 };
MORVA_ENUM("", Dof34QualitySetting, OnlyBackground, BackgroundAndForeground)
enum class DofResolution : int32_t { High = 2, Medium = 3, Low = 4 };
MORVA_ENUM("", DofResolution, High, Medium, Low)
enum class DofBlurriness : int32_t { Low = 1, High = 2, VeryHigh = 4 };
MORVA_ENUM("", DofBlurriness, Low, High, VeryHigh)
// Bit flags.
enum class BokehDestination : int32_t { Background = 1, Foreground = 2, BackgroundAndForeground = 3 };
MORVA_ENUM("", BokehDestination, Background, Foreground, BackgroundAndForeground)

class DepthOfField34 : public PostEffectsBase {
    MORVA_CLASS("", DepthOfField34, PostEffectsBase)
  public:
    static constexpr int32_t SMOOTH_DOWNSAMPLE_PASS = 6;
    static constexpr float BOKEH_EXTRA_BLUR = 2.0f;

    Dof34QualitySetting quality = Dof34QualitySetting::OnlyBackground;
    DofResolution resolution = DofResolution::Low;
    bool simpleTweakMode = true;
    float focalPoint = 1.0f;
    float smoothness = 0.5f;  // at least 0.1, written back
    float focalZDistance = 0.0f;
    float focalZStartCurve = 1.0f;
    float focalZEndCurve = 1.0f;
    managed::Ref<MorvaEngine::Transform> objectFocus;
    float focalSize = 0.0f;
    DofBlurriness bluriness = DofBlurriness::High;
    float maxBlurSpread = 1.75f;
    float foregroundBlurExtrude = 1.15f;
    managed::Ref<MorvaEngine::Shader> dofBlurShader;
    managed::Ref<MorvaEngine::Shader> dofShader;
    bool visualize = false;
    BokehDestination bokehDestination = BokehDestination::Background;
    bool bokeh = false;  // cleared by a frame whose bokeh shader is unsupported
    bool bokehSupport = true;
    managed::Ref<MorvaEngine::Shader> bokehShader;
    managed::Ref<MorvaEngine::Texture2D> bokehTexture;
    float bokehScale = 2.4f;
    float bokehIntensity = 0.15f;
    float bokehThreshholdContrast = 0.1f;
    float bokehThreshholdLuminance = 0.55f;
    int32_t bokehDownsample = 1;  // below 1 reads as 1

    bool CheckResources() override;
    void CreateMaterials();
    void OnEnable() override;
    void OnDisable();
    float FocalDistance01(float worldDist);
    int32_t GetDividerBasedOnQuality();
    int32_t GetLowResolutionDividerBasedOnQuality(int32_t baseDivider);
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    void Blur(MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to, DofBlurriness iterations,
              int32_t blurPass, float spread);
    void BlurFg(MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to, DofBlurriness iterations,
                int32_t blurPass, float spread);
    void BlurHex(MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to, int32_t blurPass, float spread,
                 MorvaEngine::RenderTexture* tmp);
    void Downsample(MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to);
    void AddBokeh(MorvaEngine::RenderTexture* bokehInfo, MorvaEngine::RenderTexture* tempTex,
                  MorvaEngine::RenderTexture* finalTarget);
    void ReleaseTextures();
    void AllocateTextures(bool blurForeground, MorvaEngine::RenderTexture* source, int32_t divider,
                          int32_t lowTexDivider);

  private:
    // The two-direction step of the blurs: vertical, then horizontal.
    void BlurStep(MorvaEngine::RenderTexture* from, MorvaEngine::RenderTexture* to, int32_t blurPass, float spread);

    float focalStartCurve = 2.0f;
    float focalEndCurve = 2.0f;
    float focalDistance01 = 0.1f;
    float widthOverHeight = 1.25f;
    float oneOverBaseSize = 1.0f / 512.0f;
    managed::Ref<MorvaEngine::Material> dofBlurMaterial;
    managed::Ref<MorvaEngine::Material> dofMaterial;
    managed::Ref<MorvaEngine::Material> bokehMaterial;
    managed::Ref<MorvaEngine::RenderTexture> foregroundTexture;
    managed::Ref<MorvaEngine::RenderTexture> mediumRezWorkTexture;
    managed::Ref<MorvaEngine::RenderTexture> finalDefocus;
    managed::Ref<MorvaEngine::RenderTexture> lowRezWorkTexture;
    managed::Ref<MorvaEngine::RenderTexture> bokehSource;
    managed::Ref<MorvaEngine::RenderTexture> bokehSource2;
};

enum class DepthOfFieldScatterBlurType : int32_t { DiscBlur = 0, DX11 = 1 };
MORVA_ENUM_NAMED("", DepthOfFieldScatterBlurType, "DepthOfFieldScatter/BlurType", DiscBlur, DX11)
enum class DepthOfFieldScatterBlurSampleCount : int32_t { Low = 0, Medium = 1, High = 2 };
MORVA_ENUM_NAMED("", DepthOfFieldScatterBlurSampleCount, "DepthOfFieldScatter/BlurSampleCount", Low, Medium, High)

class DepthOfFieldScatter : public PostEffectsBase {
    MORVA_CLASS("", DepthOfFieldScatter, PostEffectsBase)
  public:
    using BlurType = DepthOfFieldScatterBlurType;
    using BlurSampleCount = DepthOfFieldScatterBlurSampleCount;
    // One sprite record of the append buffer (read and written by the shaders only).
    static constexpr int32_t kPointStride = 28;
    static constexpr int32_t kMaxPoints = 90000;

    bool visualizeFocus = false;
    float focalLength = 10.0f;
    float focalSize = 0.05f;  // 0..2, written back
    float aperture = 11.5f;   // at least 0, written back
    managed::Ref<MorvaEngine::Transform> focalTransform;
    float maxBlurSize = 2.0f;  // at least 0.1, written back
    bool highResolution = false;
    BlurType blurType = BlurType::DiscBlur;
    BlurSampleCount blurSampleCount = BlurSampleCount::High;
    bool nearBlur = false;
    float foregroundOverlap = 1.0f;
    managed::Ref<MorvaEngine::Shader> dofHdrShader;
    managed::Ref<MorvaEngine::Shader> dx11BokehShader;
    float dx11BokehThreshhold = 0.5f;
    float dx11SpawnHeuristic = 0.0875f;
    managed::Ref<MorvaEngine::Texture2D> dx11BokehTexture;
    float dx11BokehScale = 1.2f;
    float dx11BokehIntensity = 2.5f;

    bool CheckResources() override;
    void OnEnable() override;
    void OnDisable();
    void ReleaseComputeResources();
    void CreateComputeResources();
    float FocalDistance01(float worldDist);
    void WriteCoc(MorvaEngine::RenderTexture* fromTo, bool fgDilate);
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    void SpriteFrameFullSize(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    void SpriteFrameHalfSize(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    void DiscFrame(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    void SetSpriteParameters(MorvaEngine::RenderTexture* blurredColor, MorvaEngine::RenderTexture* fgCocMask);
    void DrawSprites(MorvaEngine::RenderTexture* target, int32_t pass, float texelWidth, float texelHeight);

    float focalDistance01 = 10.0f;
    managed::Ref<MorvaEngine::ComputeBuffer> cbDrawArgs;
    managed::Ref<MorvaEngine::ComputeBuffer> cbPoints;
    float internalBlurWidth = 1.0f;
    managed::Ref<MorvaEngine::Material> dofHdrMaterial;
    managed::Ref<MorvaEngine::Material> dx11bokehMaterial;
};

}  // namespace Vantor
