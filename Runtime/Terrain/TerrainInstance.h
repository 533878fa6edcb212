#pragma once
// TerrainInstance: the native side of a terrain component. It keeps the display settings and the
// terrain asset, and for every camera that looks at the terrain one set of renderers (height map,
// trees, details) that is dropped after 100 frames without use. Change notifications become pending
// flags applied once per frame before culling.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/STLAllocator.h"

class TerrainData;
class TerrainRenderer;
class TreeRenderer;
class DetailRenderer;
struct TreeInstance;
namespace Morva {
class Camera;
class GameObject;
class Material;
}  // namespace Morva

// MorvaEngine.TerrainRenderFlags
enum TerrainRenderFlags { kRenderHeightmap = 1, kRenderTrees = 2, kRenderDetails = 4, kRenderAll = 7 };

// Entries not used for more than this many frames are dropped.
inline constexpr uint32_t kTerrainRendererExpiryFrames = 100;

class TerrainInstance {
  public:
    struct Renderers {
        int32_t cameraID = 0;
        TerrainRenderer* terrain = nullptr;
        TreeRenderer* trees = nullptr;
        DetailRenderer* details = nullptr;
        int lastUsedFrame = 0;
    };
    typedef std::vector<Renderers, StlAllocator<Renderers, MemoryLabel::DynamicArray>> RendererList;

    explicit TerrainInstance(Morva::GameObject* gameObject);
    // Clears every neighbour link that points here, so no terrain keeps a dangling neighbour.
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    // Allocated under the "Terrain" label (the component's Construct and Cleanup).
    static TerrainInstance* Create(Morva::GameObject* gameObject);
    static void Destroy(TerrainInstance* instance);
    // Whether the pointer is a live instance (for handles held by managed code).
    static bool IsLive(const TerrainInstance* instance);

    void OnEnable();
    void OnDisable();
    void Flush();
    void OnTerrainChanged(int flags);
    Vector3f GetPosition() const;
    void SetLightmapIndex(int index);
    int GetLightmapIndex() const { return m_LightmapIndex; }
    // The engine ignores the size it is given; the getter keeps answering 1024.
    void SetLightmapSize(int) {}
    int GetLightmapSize() const { return m_LightmapSize; }
    void SetDetailObjectDensity(float density);
    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    void SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right, TerrainInstance* bottom);
    TerrainInstance* GetLeftNeighbor() const { return m_LeftNeighbor; }
    TerrainInstance* GetTopNeighbor() const { return m_TopNeighbor; }
    TerrainInstance* GetRightNeighbor() const { return m_RightNeighbor; }
    TerrainInstance* GetBottomNeighbor() const { return m_BottomNeighbor; }
    // Height at the world position relative to the terrain's own height.
    float SampleHeight(const Vector3f& position) const;
    void ApplyDelayedHeightmapModification();
    void AddTreeInstance(const TreeInstance& tree);
    // position: normalized (x, z); prototype index -1 matches every prototype.
    void RemoveTrees(float x, float z, float radius, int prototypeIndex);

    // Terrain manager side. Null when the current camera does not see the layer or there is no data.
    Renderers* GetRenderersForCurrentCamera();
    TerrainRenderer* GetExistingTerrainRendererForCurrentCamera();
    void ExpireRenderers();
    void ApplyDelayedChanges();

    TerrainData* GetTerrainData() const;
    void SetTerrainData(TerrainData* data);
    int32_t GetTerrainDataID() const { return m_TerrainDataID; }
    Morva::GameObject* GetGameObject() const;
    int GetLayer() const;
    Morva::Material* GetMaterialTemplate() const;
    void SetMaterialTemplate(Morva::Material* material);
    int32_t GetMaterialTemplateID() const { return m_MaterialTemplateID; }
    const Vector3f& GetCachedPosition() const { return m_CachedPosition; }
    void SetCachedPosition(const Vector3f& position) { m_CachedPosition = position; }
    int GetPendingChangeFlags() const { return m_PendingChanges; }
    const RendererList& GetRendererEntries() const { return m_Renderers; }

    float heightmapPixelError = 5;
    int heightmapMaximumLOD = 0;
    float basemapDistance = 1000;
    float treeDistance = 5000;
    float treeBillboardDistance = 50;
    float treeCrossFadeLength = 5;
    int treeMaximumFullLODCount = 50;
    float detailObjectDistance = 80;
    bool castShadows = true;
    bool drawTreesAndFoliage = true;
    bool collectDetailPatches = true;
    int editorRenderFlags = kRenderAll;

  private:
    void DestroyRenderers(Renderers& entry);

    int32_t m_TerrainDataID = 0;
    int32_t m_MaterialTemplateID = 0;
    int32_t m_GameObjectID = 0;
    Vector3f m_CachedPosition{0, 0, 0};
    int m_LightmapIndex = -1;
    int m_LightmapSize = 1024;
    float m_DetailObjectDensity = 1;
    TerrainInstance* m_LeftNeighbor = nullptr;
    TerrainInstance* m_RightNeighbor = nullptr;
    TerrainInstance* m_BottomNeighbor = nullptr;
    TerrainInstance* m_TopNeighbor = nullptr;
    int m_PendingChanges = 0;
    RendererList m_Renderers;
};

// Deletes the renderers dropped while cameras were rendering (the culling pass and the manager's
// clean-up call it); the count is for tests.
void ReleaseRetiredTerrainRenderers();
size_t CountRetiredTerrainRenderers();

// The frame number renderer entries are stamped with (the time manager's frame count; 0 without one).
int GetTerrainFrameCount();
// The camera being culled or rendered (the render manager's current camera), or null.
Morva::Camera* GetTerrainCurrentCamera();
