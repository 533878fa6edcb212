#pragma once
// Real-time shadows: the per-camera shadow culling record, the caster cull and collection of one light,
// the cascade layout of a directional light, the shadow-map render into a temporary depth render
// texture, the receivers' parameters and the global shadow keywords.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class Camera;
class Light;
class Material;
class Shader;
class RenderTexture;
}  // namespace Morva
struct ActiveLight;
struct RenderLoop;
struct RenderObjectEntry;
template <class T>
class DynamicArray;
typedef DynamicArray<RenderObjectEntry> RenderObjectList;

// What one camera's cull knows about shadows; every shadow decision of its render reads it.
struct ShadowCullData {
    Morva::Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f cullMatrix;  // culls and depth-sorts casters
    Matrix4x4f worldToClip;
    Vector3f cameraPosition;
    Vector3f viewDirection;
    float viewWidth = 0.0f, viewHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    float farPlaneBase = 0.0f;
    Morva::Plane cameraCullPlanes[6];
    Morva::Plane shadowCullPlanes[6];
    Vector3f shadowCullCenter;
    float shadowCullRadius = 1e15f;
    float shadowCullSphereRadiusSq = 1e30f;
    bool useSphereCulling = false;
    float shadowRange = 0.0f;
    float projectionNear = 0.0f, projectionFar = 0.0f;
    float shadowRangeFraction = 0.0f;
    CullResults* cullResults = nullptr;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    Morva::Shader* replacementShader = nullptr;
    int replacementTag = 0;
    bool replacementMatchByTag = false;
    // Filled by the shadow-map render for directional lights.
    int cascadeCount = 1;
    float splitDistances[5] = {};
    float splitFractions[5] = {};
    float splitSpheres[4][4] = {};  // centre and squared radius
    int resolutionShift = 0;
};

struct ShadowCasterPart {
    int subsetIndex = 0;
    int subShaderIndex = 0;
    Morva::Shader* shader = nullptr;
    Morva::Material* material = nullptr;
};

struct ShadowCaster {
    const SceneNode* node = nullptr;
    const AABB* bounds = nullptr;
    int firstPart = 0, endPart = 0;
    uint32_t visibleMask = 1;
};

// A light that gets a shadow map in the forward path, with its texture once rendered.
struct ShadowedLight {
    const ActiveLight* light = nullptr;
    Morva::RenderTexture* texture = nullptr;
    Matrix4x4f shadowMatrix;
    MinMaxAABB receiverBounds;
};

// The working record of one cascade of a directional light.
struct ShadowCascadeInfo {
    bool enabled = false;
    Matrix4x4f lightCamera;
    Matrix4x4f worldToLightView;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f shadowMatrix;
    Vector3f sphereCenter;
    float sphereRadius = -1e9f;
    float splitNear = 0.0f, splitFar = 0.0f;
    float lightNear = 0.0f, lightFar = 0.0f;
};

// The device answers shadows depend on. Taken from the active device; tests pass their own.
struct ShadowDeviceCaps {
    bool nativeShadowMaps = false;
    bool screenSpaceCollector = false;
    bool softShadowsForbidden = false;
    bool nativeSpotShadowsForbidden = false;
    bool nativeFilteringForbidden = false;
};
ShadowDeviceCaps GetShadowDeviceCaps();

// --- Culling (per camera, per light) ---
void SetupShadowCullData(Morva::Camera& camera, const Vector3f& cameraPosition, Morva::Shader* replacementShader,
                         int replacementTag, bool replacementMatchByTag, const SceneCullingParameters& parameters,
                         ShadowCullData& out);
bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& box);
bool CalculateShadowCullSphere(const Morva::Camera& camera, Vector3f& outCenter, float& outRadius);
float GetShadowSphereOffset(const Morva::Camera& camera);
// Shadow data: (1 - strength, far / range, fade scale, fade offset); fade: (centre, 1 with the sphere fit).
bool CalculateShadowFadeParams(const Morva::Camera& camera, float outShadowData[4], float outFadeCenterAndType[4],
                               float strength);
// The same over explicit camera values (the quality level's projection and distance read by the caller).
bool CalculateShadowFadeParamsFor(const Vector3f& position, const Vector3f& forward, float fieldOfView, float farClip,
                                  float shadowDistance, int shadowProjection, float outShadowData[4],
                                  float outFadeCenterAndType[4], float strength);
void CalculateCascadeSplitDistances(int count, float outDistances[5], float outFractions[5], float nearDistance,
                                    float farDistance);
constexpr int kMaxShadowCasterPlanes = 10;
// The caster culling volume of a light: up to 10 planes. lightVector is the light's forward direction
// for a directional light, else its position.
int CalculateShadowCasterPlanes(const Morva::Plane frustum[6], const Matrix4x4f& clipToWorld,
                                const Vector3f& cameraPosition, int lightType, const Vector3f& lightVector,
                                Morva::Plane outPlanes[kMaxShadowCasterPlanes], const bool skip[6], float nearScale,
                                float farScale);

// One visible index list per renderer list.
struct ShadowCasterVisibleLists {
    std::vector<int> indices[kVisibleListCount];
};
void CullShadowCasters(const Morva::Light& light, const ShadowCullData& data, bool excludeLightmapped,
                       ShadowCasterVisibleLists& out);
void CollectShadowCasters(const Morva::Light& light, const ShadowCullData& data,
                          const ShadowCasterVisibleLists& visible, MinMaxAABB& casterBounds,
                          std::vector<ShadowCaster>& casters, std::vector<ShadowCasterPart>& parts);
void CullCastersPerCascade(std::vector<ShadowCaster>& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                           const Matrix4x4f& lightRotation, const Vector3f& lightDirection, const ShadowCullData& data);

// --- Shadow maps ---
// Map size of one light before the memory budget (the Parts' size table).
int CalculateShadowMapSize(int lightType, const ShadowCullData& data, const ActiveLight* light, int resolutionShift,
                           float videoMemoryMB, int maxRenderSize, int maxCubeSize);
// Halves width and height until the estimate (KB) is below the budget; false when 4 or less remains.
bool FitShadowMapToMemory(int& width, int& height, int budgetKB, int (*estimateKB)(int width, int height, void*),
                          void* user);
Morva::RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& light, const MinMaxAABB& receiverBounds,
                                      Matrix4x4f outMatrices[4]);
void DrawShadowCasters(int index, const std::vector<ShadowCaster>& casters, const std::vector<ShadowCasterPart>& parts,
                       const ShadowCullData& data);
void SetupShadowReceiverParams(const Morva::Camera& camera, const Morva::Light& light,
                               const Morva::RenderTexture* texture, const Matrix4x4f& matrix, bool dualLightmaps);
void SetCascadeReceiverParams(const Matrix4x4f matrices[4], const float splitDistances[5],
                              const float splitSpheres[4][4]);
// What the screen-space collector draws: the forward list being drawn and its loop.
struct ScreenShadowReceivers {
    RenderLoop* loop = nullptr;
    const RenderObjectList* list = nullptr;
};
// The forward path's step per shadowed light: keywords, then the map into `shadowed`. On a device with
// the screen-space collector a directional light's map becomes the collected screen texture (the
// receivers are needed for that).
void RenderForwardLightShadowMap(ShadowedLight& shadowed, ShadowCullData& data, bool softEnabled, bool dualLightmaps,
                                 const ScreenShadowReceivers* receivers = nullptr);

// --- Screen-space shadows (devices with the collector) ---
// The receivers' collector passes into a camera-sized texture; the map is released; soft shadows come
// back blurred.
Morva::RenderTexture* CollectScreenShadows(const ScreenShadowReceivers& receivers, Morva::RenderTexture* shadowMap,
                                           const Morva::Light& light, const Matrix4x4f matrices[4],
                                           const float splitDistances[5], const float splitSpheres[4][4],
                                           bool softEnabled, bool dualLightmaps, bool keepDepth);
// Blurs into a new temporary texture and releases the input.
Morva::RenderTexture* BlurScreenShadows(Morva::RenderTexture* texture, const Morva::Camera& camera, float farClip,
                                        float softness, float softnessFade);
// The blur's eight offsets: the kernel scaled by the softness (0.8 of it for the rotated blur), the
// window's size factor (640 x 480 is 1, clamped to [1, 2]) and the texel size.
void CalculateShadowBlurOffsets(float softness, bool rotated, float windowWidth, float windowHeight, float texelWidth,
                                float texelHeight, float outOffsets[8][4]);

// --- Keywords ---
void SetNoShadowsKeywords();
void SetShadowsKeywords(int lightType, int shadowType, bool screen, bool softEnabled);
void SetShadowsKeywordsFor(int lightType, int shadowType, bool screen, bool softEnabled, int shadowProjection,
                           const ShadowDeviceCaps& caps);
bool AreSoftShadowsEnabled();
bool DeviceSupportsShadows();

// The cull's shadow record (null when the cull made none).
const ShadowCullData* GetCullShadowCullData(const CullResults* results);
