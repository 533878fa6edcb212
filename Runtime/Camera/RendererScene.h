#pragma once
// The renderer scene: every renderer that can be seen is a compact node here, with its world bounds in
// a parallel array, so culling runs over contiguous boxes and never walks game objects. A camera's cull
// tests five renderer lists against its planes, applies the per-node tests (layer mask, per-layer cull
// distance, level-of-detail mask) and writes the survivors into CullResults. The scene also keeps a
// two-frame visibility history per node and raises the renderers' became-visible/invisible calls.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

typedef int SceneHandle;
constexpr SceneHandle kInvalidSceneHandle = -1;

struct SceneNode {
    BaseRenderer* renderer = nullptr;  // null for a cleared slot
    int layer = 0;
    int occlusionIndex = -1;
    int lodGroupIndex = 0;
    int lodMask = 0;  // only the low 8 bits are used
    uint8_t willRender = 0;
    uint8_t dirtyBounds = 0;
    uint8_t pendingRemoval = 0;
};

// The renderer lists a cull walks, in this order.
enum CullingListIndex {
    kStaticRenderers = 0,
    kDynamicRenderers = 1,
    kSceneIntermediate = 2,
    kCameraIntermediate = 3,
    kTreeRenderers = 4,
    kVisibleListCount = 5,
};

struct RendererCullList {
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    int count = 0;
};

enum LayerCullMode { kLayerCullNone = 0, kLayerCullPlanar = 1, kLayerCullSpherical = 2 };

struct CullResults;
struct OcclusionData;
struct ShadowCullData;
struct OcclusionQuery;

struct SceneCullingParameters {
    // Level-of-detail inputs.
    Vector3f lodPosition;
    float lodFieldOfView = 60.0f;
    float lodOrthoSize = 0.0f;
    int lodPixelHeight = 0;
    // The first six are the frustum: left, right, bottom, top, near, far; extra planes follow.
    Morva::Plane cullingPlanes[10];
    int cullingPlaneCount = 6;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float layerCullDistances[32] = {};
    int layerCull = kLayerCullNone;
    bool isOrthographic = false;
    Matrix4x4f worldToClipMatrix;
    Vector3f position;
    RendererCullList renderers[kVisibleListCount];
    const uint8_t* lodMasks = nullptr;
    int lodGroupCount = 0;
    bool useOcclusionCulling = false;
    bool useShadowCasterCulling = false;
    bool useLightOcclusionCulling = false;
    bool cullLights = false;
    bool needsPerObjectLights = false;
    bool cullLightsAndShadows = false;
    int renderPath = 1;
    CullResults* cullResults = nullptr;
    // What the light cull needs of the camera (position, view direction, clip planes, shadow distance).
    LightCullContext lightContext;
};

struct IndexList {
    std::vector<int> indices;
    int size = 0;
    int capacity = 0;
};

// One per visible renderer: the render loop reads only these.
struct RenderNode {
    TransformInfo transformInfo;
    BaseRenderer* renderer = nullptr;
    uint32_t renderLoopWord = 0;  // owned by the render loop
};

struct CullResults {
    IndexList visible[kVisibleListCount];
    std::vector<RenderNode> nodes;
    // The visible lights, and per render node its range [offsets[i], offsets[i + 1]) of lightIndices
    // (both empty when the cull made no per-object lists).
    ActiveLights activeLights;
    std::vector<int> lightIndices;
    std::vector<int> lightIndexOffsets;
    SceneCullingParameters parameters;
    std::vector<uint8_t> lodMasks;
    std::vector<float> lodFades;
    // The terrains' tree renderers and their bounds (list 4 of the parameters points here).
    std::vector<AABB> treeBounds;
    std::vector<SceneNode> treeNodes;
    // The camera-wide or per-render replacement shader the cull chose (null: none) and its tag.
    Morva::Shader* replacementShader = nullptr;
    int replacementTagID = 0;
    bool replacementTagSet = false;
    bool isFinished = false;
    // The cull's shadow record when it culled for shadows (Shadows.h).
    std::shared_ptr<ShadowCullData> shadowCullData;
};

class RendererScene {
  public:
    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // -1 while additions are refused (during a cull and its callbacks).
    SceneHandle AddRenderer(BaseRenderer* renderer);
    // Returns the renderer that was stored (null for an invalid or queued handle).
    BaseRenderer* RemoveRenderer(SceneHandle handle);

    // Renderer-side updates through the handle (each does nothing for -1).
    void SetRendererLayer(SceneHandle handle, int layer);
    void SetRendererLOD(SceneHandle handle, int groupIndex, int mask);
    void SetRendererWillRender(SceneHandle handle, bool willRender);
    void SetDirtyAABB(SceneHandle handle);
    void SetRendererAABB(SceneHandle handle, const AABB& bounds);
    void ClearRendererDirty(SceneHandle handle);

    void UpdateDirtyBounds();
    void SetPreventAddRemove(bool prevent);
    bool IsPreventAddRemove() const { return m_PreventAddRemove > 0; }
    void BeginCameraRendering();
    void ApplyPendingRemovals();
    void NotifyInvisibleRenderers();
    void NotifyVisible(const CullResults& results);
    void ClearIntermediateRenderers();

    int GetNodeCount() const { return int(m_Nodes.size()); }
    int GetStaticObjectCount() const { return m_StaticObjectCount; }
    int GetDynamicObjectCount() const { return GetNodeCount() - m_StaticObjectCount; }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    const SceneNode* GetDynamicNodes() const { return m_Nodes.data() + m_StaticObjectCount; }
    const AABB* GetDynamicBounds() const { return m_Bounds.data() + m_StaticObjectCount; }
    const SceneNode& GetNode(SceneHandle handle) const { return m_Nodes[size_t(handle)]; }
    uint8_t GetVisibility(SceneHandle handle) const { return m_Visibility[size_t(handle)]; }
    const std::vector<SceneHandle>& GetPendingRemovals() const { return m_PendingRemoval; }
    const std::vector<SceneHandle>& GetDirtyList() const { return m_DirtyRenderers; }
    // Fills lists 0 and 1 of the culling parameters with the scene's nodes, list 2 with the scene's
    // intermediate renderers.
    void FillCullLists(SceneCullingParameters& parameters) const;

    // Occlusion (OcclusionCulling.cpp): the level's data puts the static renderers first, in the order of
    // the data's objects; the query object answers for them.
    void SetOcclusionDirty();
    void CleanupOcclusion();
    void InitializeOcclusion();
    bool IsOcclusionReloadPending() const { return m_OcclusionReload; }
    OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    OcclusionQuery* GetOcclusionQuery() const { return m_OcclusionQuery; }
    const std::vector<uint8_t>& GetGateStates() const { return m_GateStates; }

  private:
    void RemoveNodeNow(SceneHandle handle);
    void SwapNodes(SceneHandle a, SceneHandle b);

    std::vector<SceneHandle> m_PendingRemoval;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<uint8_t> m_Visibility;
    std::vector<SceneHandle> m_DirtyRenderers;
    int m_StaticObjectCount = 0;  // static occlusion slots (none without occlusion data)
    int m_PreventAddRemove = 0;
    bool m_OcclusionReload = false;
    OcclusionData* m_OcclusionData = nullptr;
    OcclusionQuery* m_OcclusionQuery = nullptr;
    std::vector<uint8_t> m_OcclusionQueryBlock;
    std::vector<uint8_t> m_GateStates;
};

RendererScene& GetRendererScene();

// --- Culling ---
void InitCullResults(CullResults& results, const SceneCullingParameters& parameters);
// Writes the indices of the boxes no plane rejects (ascending); returns their number.
int CullBoundsByPlanes(const AABB* bounds, int count, const Morva::Plane* planes, int planeCount, int* outIndices);
void FrustumCullRendererLists(const SceneCullingParameters& parameters, CullResults& results);
void FilterVisibleNodes(IndexList& visible, const SceneNode* nodes, const AABB* bounds,
                        const SceneCullingParameters& parameters);
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters);
// Static renderers from the occlusion kit's portal query, the other lists against the depth buffer it
// leaves; a query that cannot run clears parameters.useOcclusionCulling and culls by the frustum.
void OcclusionCullRendererLists(SceneCullingParameters& parameters, CullResults& results);
// The camera's cull sequence over the scene: occlusion culling when the parameters ask for it and the
// scene has a query, else frustum culling.
void CullScene(SceneCullingParameters& parameters, CullResults& results);
void SendWillRenderObject(const std::vector<BaseRenderer*>& renderers);

// The scene's per-frame steps, entered into the player loop's seams.
void InstallRendererSceneSeams();
