#pragma once
// Screen effects that read the camera's depth (or depth and normals): ambient obscurance with a separable
// blur, crease shading from full against blurred half-size depth, outlines from depth, normals or
// luminance, and distance and height fog reconstructed from the camera's frustum corners.

#include <cstdint>

#include "game/effects/post-effects/PostEffectsBase.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class Texture;
class Texture2D;
}  // namespace MorvaEngine

namespace Vantor {

class AmbientObscurance : public PostEffectsBase {
    MORVA_CLASS("", AmbientObscurance, PostEffectsBase)
  public:
    float intensity = 0.5f;
    float radius = 0.2f;
    int32_t blurIterations = 1;
    float blurFilterDistance = 1.25f;
    int32_t downsample = 0;  // the obscurance at the size shifted right by this (0..15)
    managed::Ref<MorvaEngine::Texture2D> rand;
    managed::Ref<MorvaEngine::Shader> aoShader;

    bool CheckResources() override;
    void OnDisable();
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> aoMaterial;
};

class Crease : public PostEffectsBase {
    MORVA_CLASS("", Crease, PostEffectsBase)
  public:
    float intensity = 0.5f;
    int32_t softness = 1;  // blur rounds
    float spread = 1.0f;
    managed::Ref<MorvaEngine::Shader> blurShader;
    managed::Ref<MorvaEngine::Shader> depthFetchShader;
    managed::Ref<MorvaEngine::Shader> creaseApplyShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> blurMaterial;
    managed::Ref<MorvaEngine::Material> depthFetchMaterial;
    managed::Ref<MorvaEngine::Material> creaseApplyMaterial;
};

// The mode is also the shader pass.
enum class EdgeDetectEffectNormalsEdgeDetectMode : int32_t {
    TriangleDepthNormals = 0,
    RobertsCrossDepthNormals = 1,
    SobelDepth = 2,
    SobelDepthThin = 3,
    TriangleLuminance = 4,
};
MORVA_ENUM_NAMED("", EdgeDetectEffectNormalsEdgeDetectMode, "EdgeDetectEffectNormals/EdgeDetectMode",
                 TriangleDepthNormals, RobertsCrossDepthNormals, SobelDepth, SobelDepthThin, TriangleLuminance)

class EdgeDetectEffectNormals : public PostEffectsBase {
    MORVA_CLASS("", EdgeDetectEffectNormals, PostEffectsBase)
  public:
    using EdgeDetectMode = EdgeDetectEffectNormalsEdgeDetectMode;

    EdgeDetectMode mode = EdgeDetectMode::SobelDepthThin;
    float sensitivityDepth = 1.0f;
    float sensitivityNormals = 1.0f;
    float lumThreshhold = 0.2f;
    float edgeExp = 1.0f;
    float sampleDist = 1.0f;
    float edgesOnly = 0.0f;  // fade of the image towards the background colour
    MorvaEngine::Color edgesOnlyBgColor{1, 1, 1, 1};
    managed::Ref<MorvaEngine::Shader> edgeDetectShader;

    bool CheckResources() override;
    // No resource check at start: only the mode is remembered.
    void Start() override;
    // Asks the camera for what the mode reads; the support flag stays as it is.
    void OnEnable() override;
    void SetCameraFlag();
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);

  private:
    managed::Ref<MorvaEngine::Material> edgeDetectMaterial;
    EdgeDetectMode oldMode = EdgeDetectMode::SobelDepthThin;
};

// The mode is also the shader pass.
enum class GlobalFogFogMode : int32_t {
    AbsoluteYAndDistance = 0,
    AbsoluteY = 1,
    Distance = 2,
    RelativeYAndDistance = 3,
};
MORVA_ENUM_NAMED("", GlobalFogFogMode, "GlobalFog/FogMode", AbsoluteYAndDistance, AbsoluteY, Distance,
                 RelativeYAndDistance)

class GlobalFog : public PostEffectsBase {
    MORVA_CLASS("", GlobalFog, PostEffectsBase)
  public:
    using FogMode = GlobalFogFogMode;

    FogMode fogMode = FogMode::AbsoluteYAndDistance;
    float startDistance = 200.0f;
    float globalDensity = 1.0f;  // the shader gets a hundredth of it
    float heightScale = 100.0f;
    float height = 0.0f;
    MorvaEngine::Color globalFogColor{0.5f, 0.5f, 0.5f, 1.0f};
    managed::Ref<MorvaEngine::Shader> fogShader;

    bool CheckResources() override;
    void OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    // A full-screen quad whose corners carry, as z, the row of "_FrustumCornersWS" for that screen corner.
    static void CustomGraphicsBlit(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* dest,
                                   MorvaEngine::Material* fxMaterial, int32_t passNr);

  private:
    float CAMERA_NEAR = 0.5f;
    float CAMERA_FAR = 50.0f;
    float CAMERA_FOV = 60.0f;
    float CAMERA_ASPECT_RATIO = 1.333333f;
    managed::Ref<MorvaEngine::Material> fogMaterial;
};

}  // namespace Vantor
