#pragma once
// The light manager: the list of enabled lights in registration order; the per-camera light cull into
// ActiveLights (main directional light first, then on-screen and off-screen spot and point lights);
// the per-object light lists; the importance sort that splits an object's lights into a main light,
// pixel lights, up to four vertex lights and spherical harmonics; and the device set-up before each
// lit pass (built-in light parameters, the light keywords, fixed-function lights).

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class Light;
}
class GfxDevice;
struct ListNode;
struct SceneCullingParameters;
struct RenderNode;
struct CullResults;

class LightManager {
  public:
    LightManager();
    // Unlinks every light still listed.
    ~LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Appends at the end (a listed light moves to the end).
    void AddLight(Morva::Light* light);
    void RemoveLight(Morva::Light* light);
    // Every listed light of that type whose culling mask has the layer's bit, in list order.
    std::vector<Morva::Light*> GetLightsOfTypeInLayer(int type, int layer) const;
    // The listed lights in list order.
    std::vector<Morva::Light*> GetAllLights() const;
    int GetLightCount() const;

    // Iteration: first listed light (null when none) and the one after a listed light.
    Morva::Light* GetFirstLight() const;
    Morva::Light* GetNextLight(Morva::Light* light) const;

  private:
    ListNode* m_Head;  // sentinel of the circular list of the lights' own nodes
};

// Null outside the render settings' class lifetime.
LightManager* GetLightManagerPtr();
LightManager& GetLightManager();
void CreateLightManager();
void DestroyLightManager();

// One visible light of one camera cull.
struct ActiveLight {
    Morva::Light* light = nullptr;
    int* shadowSlot = nullptr;  // the shadow-map slot the shadow cull assigns, or null
    bool shadowsOn = false;
    bool screenLit = false;
    int lightmapping = 0;  // effective lightmapping (Light::GetLightmappingForRender)
    uint32_t cullingMask = 0;
    bool intersectsNear = false;
    bool intersectsFar = false;
    AABB bounds;
    float screenRect[4] = {0, 0, 0, 0};  // viewport space x, y, width, height
    bool hasCookie = false;
    int renderMode = 0;
    int type = 0;
    bool offScreen = false;
    float fade = 1.0f;
};

// The cull's visible lights: directional (main first when there is one), on-screen spot, on-screen
// point, off-screen spot, off-screen point.
struct ActiveLights {
    std::vector<ActiveLight> lights;
    int numDirLights = 0;
    int numSpotLights = 0;
    int numPointLights = 0;
    int numOffScreenSpotLights = 0;
    int numOffScreenPointLights = 0;
    bool hasMainLight = false;

    void Clear() { *this = ActiveLights(); }
    int GetOnScreenCount() const { return numDirLights + numSpotLights + numPointLights; }
};

// What the light cull needs of the camera besides the scene parameters.
struct LightCullContext {
    Vector3f cameraPosition;
    Vector3f viewDirection;  // unit forward
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 0.0f;
    // The shadow culling sphere (xyz centre, w radius) when the shadow cull made one.
    bool hasShadowCullSphere = false;
    float shadowCullSphere[4] = {0, 0, 0, 0};
    // The shadow cull's caster visibility test of a light's bounds (null: every light passes).
    bool (*shadowCasterVisible)(const AABB& bounds, void* userData) = nullptr;
    void* shadowCasterUserData = nullptr;
};

// Fills ActiveLights for one camera from the manager's list.
void CullLights(const LightCullContext& context, const SceneCullingParameters& parameters, ActiveLights& out);
// Computes the viewport rectangle of a spot or point light's volume; false when the projection is
// empty (the light lies wholly behind the near plane).
bool CalculateLightScreenBounds(const Morva::Light& light, const Matrix4x4f& worldToClip, const Vector3f& viewDirection,
                                float nearDistanceTerm, float outRect[4]);

// Appends the node's light indices (into ActiveLights) to `indices`.
void SetupObjectLightIndices(const ActiveLights& lights, const AABB& worldBox, const AABB& localBox,
                             const Matrix4x4f& localToWorld, int rendererType, uint32_t layerMask, bool lightmapped,
                             bool dualLightmaps, float invScale, std::vector<int>& indices);

// The camera cull's light step: ActiveLights of the cull results (nothing when the parameters do not
// cull lights), then the per-object lists of every render node when per-object lists are needed.
void CullLightsForCamera(const LightCullContext& context, CullResults& results);
void BuildObjectLightLists(CullResults& results);

struct LightImportance {
    int index;  // into ActiveLights
    float importance;
};
float CalculateLightImportance(const ActiveLight& light, const Vector3f& objectCenter);
void SortLightsByImportance(LightImportance* pairs, const int* indices, int count, const ActiveLights& lights,
                            const Vector3f& objectCenter);

// The lighting of one object for the forward path, followed in its buffer by pixelLightCount pixel
// light references and then vertexLightCount vertex light references.
struct ForwardLightsBlock {
    float sh[9][3];  // spherical harmonics, coefficient-major (r, g, b)
    const ActiveLight* mainLight;
    int pixelLightCount;
    int vertexLightCount;
    float lastPixelLightFade;
    float lastVertexLightFade;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    const ActiveLight* const* GetPixelLights() const { return GetLights(); }
    const ActiveLight* const* GetVertexLights() const { return GetLights() + pixelLightCount; }
};
static_assert(sizeof(ForwardLightsBlock) % alignof(void*) == 0, "light references follow the block");

// The vertex-lit path's object list: count, then that many references.
struct VertexLitObjectLights {
    int count;
    int padding;
    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
};

// Light selection of one object for the forward path: appends a ForwardLightsBlock at an 8-byte aligned
// offset of `buffer` and returns that offset (the buffer may move as it grows).
size_t SetupObjectLights(std::vector<uint8_t>& buffer, const int* indices, int count, const ActiveLights& lights,
                         const RenderNode& node, bool lightmapped, bool dualLightmaps, bool vertexLitOnly,
                         int pixelLightCount, bool noPixelLightPasses, const ColorRGBAf& ambient);
// The vertex-lit path's object list at an aligned offset of `buffer`; returns the offset.
size_t SetupVertexLitObjectLights(std::vector<uint8_t>& buffer, const int* indices, int count,
                                  const ActiveLights& lights, const RenderNode& node);
inline const ForwardLightsBlock& GetForwardLightsBlock(const std::vector<uint8_t>& buffer, size_t offset) {
    return *reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
}
inline const VertexLitObjectLights& GetVertexLitObjectLights(const std::vector<uint8_t>& buffer, size_t offset) {
    return *reinterpret_cast<const VertexLitObjectLights*>(buffer.data() + offset);
}

// Device set-up of a forward base pass: harmonics, vertex lights and "VERTEXLIGHT_ON", main light.
void SetupForwardBaseLights(const ForwardLightsBlock& block);
// Device set-up of one additive pixel light.
void SetupForwardAddLight(Morva::Light* light, float fade);
// Fixed-function lights of a vertex-lit pass (the rest of the device's lights switched off).
void SetupVertexLights(int count, const ActiveLight* const* lights);

// Spherical harmonics.
void AddLightToSH(const RenderNode& node, const Morva::Light& light, float sh[9][3], float weight);
// The same with the object's box, local extents and inverse scale given directly.
void AddLightToSH(const AABB& worldBox, const AABB& localBox, float invScale, const Morva::Light& light, float sh[9][3],
                  float weight);
void SetSHShaderConstants(const float sh[9][3]);
// The seven vectors SetSHShaderConstants writes: SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC.
void CalculateSHConstants(const float sh[9][3], float out[7][4]);

// Light scissor around an additive pass of a spot or point light.
void SetLightScissorRect(const float screenRect[4], const float viewport[4], bool relativeToViewport,
                         GfxDevice& device);
void RestoreScissorRect(bool previouslyEnabled, const int previousRect[4], GfxDevice& device);
