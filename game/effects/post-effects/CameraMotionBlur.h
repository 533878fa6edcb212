#pragma once
// Motion blur from the camera's depth: each pixel's motion between the previous and the current frame
// goes into a velocity buffer, is reduced to tiles and their neighbourhood maxima, and drives one of five
// filters; one of them uses only the camera's own turn and movement, packed into one blur direction.

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Texture2D;
}  // namespace MorvaEngine

namespace Vantor {

enum class CameraMotionBlurMotionBlurFilter : int32_t {
    CameraMotion = 0,
    LocalBlur = 1,
    Reconstruction = 2,
    ReconstructionDX11 = 3,
    ReconstructionDisc = 4,
};
MORVA_ENUM_NAMED("", CameraMotionBlurMotionBlurFilter, "CameraMotionBlur/MotionBlurFilter", CameraMotion, LocalBlur,
                 Reconstruction, ReconstructionDX11, ReconstructionDisc)

class CameraMotionBlur : public PostEffectsBase {
    MORVA_CLASS("", CameraMotionBlur, PostEffectsBase)
  public:
    using MotionBlurFilter = CameraMotionBlurMotionBlurFilter;
    // The largest tile, in velocity texels, of the reconstruction filters.
    static constexpr float MAX_RADIUS = 10.0f;

    MotionBlurFilter filterType = MotionBlurFilter::Reconstruction;
    bool preview = false;
    MorvaEngine::Vector3 previewScale{1, 1, 1};
    float movementScale = 0.0f;
    float rotationScale = 1.0f;
    float maxVelocity = 8.0f;  // at least 2 (at most 10 for reconstruction), written back
    float minVelocity = 0.1f;
    float velocityScale = 0.375f;
    float softZDistance = 0.005f;
    int32_t velocityDownsample = 1;  // below 1 reads as 1
    MorvaEngine::LayerMask excludeLayers{0};
    managed::Ref<MorvaEngine::Shader> shader;
    managed::Ref<MorvaEngine::Shader> dx11MotionBlurShader;
    managed::Ref<MorvaEngine::Shader> replacementClear;
    managed::Ref<MorvaEngine::Texture2D> noiseTexture;
    float jitter = 0.05f;
    bool showVelocity = false;
    float showVelocityScale = 1.0f;

    void CalculateViewProjection();
    void Start() override;
    void OnEnable() override;
    void OnDisable();
    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    void Remember();
    MorvaEngine::Camera* GetTmpCam();
    void StartFrame();
    // (x + d - 1) / d in integers; a divider below 1 reads as 1.
    static int32_t divRoundUp(int32_t x, int32_t d);

  private:
    void SetCameraMotionDirection(MorvaEngine::RenderTexture* source);

    managed::Ref<MorvaEngine::GameObject> tmpCam;
    managed::Ref<MorvaEngine::Material> motionBlurMaterial;
    managed::Ref<MorvaEngine::Material> dx11MotionBlurMaterial;
    MorvaEngine::Matrix4x4 currentViewProjMat{};
    MorvaEngine::Matrix4x4 prevViewProjMat{};
    int32_t prevFrameCount = 0;
    bool wasActive = false;
    MorvaEngine::Vector3 prevFrameForward{0, 0, 1};
    MorvaEngine::Vector3 prevFrameRight{1, 0, 0};
    MorvaEngine::Vector3 prevFrameUp{0, 1, 0};
    MorvaEngine::Vector3 prevFramePos{0, 0, 0};
};

}  // namespace Vantor
