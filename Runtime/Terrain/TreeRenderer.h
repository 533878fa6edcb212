#pragma once
// TreeRenderer: draws the trees of one terrain for one camera. A binary spatial tree over the tree
// instances (at most 500 per leaf) is culled by horizontal distance and the frustum each frame: near
// trees are drawn as meshes through renderers built once per instance and submesh, bent by the wind
// and squashed towards a billboard across the cross-fade; far trees are drawn as camera-facing
// billboards from the imposter atlas, a far leaf as one pre-sorted mesh.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Terrain/TreeDatabase.h"

class TreeImposterAtlas;
class TreeMeshIntermediateRenderer;
class MaterialPropertyBlock;
struct SceneNode;
namespace Morva {
class Camera;
class Light;
class Material;
class Mesh;
}  // namespace Morva

constexpr int kTreeMaxInstancesPerLeaf = 500;

// One frame's distances: meshes up to meshDistance (B), squashed towards billboards over the next
// crossFade (F); nothing beyond treeDistance (T).
struct TreeDistances {
    float meshDistance = 0;
    float crossFade = 0;
    float treeDistance = 0;
};
// With billboards (a usable atlas) B = min(billboard, tree distance) and F is clamped to 0..T-B; without,
// meshes reach the billboard distance and nothing is drawn beyond.
TreeDistances ResolveTreeDistances(bool billboards, float billboardDistance, float treeDistance, float crossFadeLength);
// The mesh tree's fade (1 near, smoothly to 0 at B + F) at a squared horizontal distance.
float ComputeTreeCrossFade(float sqrDistance, float meshDistance, float crossFade);

// A node of the spatial tree over instance indices. Inner nodes split their instances by a vertical
// plane; leaves keep the billboard mesh of their trees while they are drawn as one.
struct TreeBinaryTree {
    explicit TreeBinaryTree(TreeDatabase* database) : database(database) {}
    ~TreeBinaryTree();
    TreeBinaryTree(const TreeBinaryTree&) = delete;
    TreeBinaryTree& operator=(const TreeBinaryTree&) = delete;

    bool IsLeaf() const { return left == nullptr; }
    void DestroyBillboardMesh();

    TreeDatabase* database;
    std::vector<int> instances;  // empty in an inner node
    AABB bounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    std::vector<int> usedPrototypes;  // sorted, distinct
    Morva::Plane plane;               // left: the positive side
    std::unique_ptr<TreeBinaryTree> left;
    std::unique_ptr<TreeBinaryTree> right;
    // Leaf billboard data.
    int32_t mesh = 0;        // instance ID of the owned billboard mesh, 0 for none
    int meshState = 0;       // 0 none, 1 valid, -1 valid but not yet seen this frame
    int sortedSector = -1;   // the sector the mesh's indices were sorted for
    int currentSector = -1;  // this frame's sector
};

class TreeRenderer {
  public:
    TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    void ReloadTrees(int maxPerLeaf = kTreeMaxInstancesPerLeaf);
    // Takes in the database's last instance after a single addition.
    void InjectTree();
    // After the database removed trees (normalized x, z in position): everything is rebuilt.
    void RemoveTrees(const Vector3f& position, float radius, int prototypeIndex);
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }

    // maxFullLODCount is carried for the terrain settings' sake; mesh trees are bounded by distance.
    void Render(Morva::Camera& camera, const std::vector<Morva::Light*>& directionalLights, int maxFullLODCount,
                int layer, float billboardDistance, float treeDistance, float crossFadeLength);
    // The renderers of this frame's mesh trees, with their world bounds, for the camera's cull.
    void CollectTreeRenderers(std::vector<SceneNode>& renderers, std::vector<AABB>& bounds) const;

    // The distance and frustum culling of one frame on its own (Render runs it): fills the mesh-tree and
    // loose-billboard lists and brings far leaves' billboard meshes up to date.
    void CullTrees(const Vector3f& cameraPosition, const Morva::Plane frustum[6], const TreeDistances& distances);

    bool IsInert() const { return m_Database == nullptr; }
    const TreeBinaryTree* GetSpatialTree() const { return m_Root.get(); }
    const std::vector<int>& GetMeshTrees() const { return m_MeshTrees; }
    const std::vector<int>& GetLooseBillboards() const { return m_LooseBillboards; }
    const std::vector<TreeBinaryTree*>& GetDrawnBillboardLeaves() const { return m_DrawnLeaves; }
    size_t GetRendererCount() const { return m_Entries.size(); }
    TreeMeshIntermediateRenderer* GetRenderer(size_t entry) const { return m_Entries[entry].renderer; }
    // {first entry, entry count} of an instance; {-1, 0} without renderers.
    std::pair<int, int> GetInstanceRenderers(int instance) const {
        return {m_InstanceRecords[size_t(instance)].first, m_InstanceRecords[size_t(instance)].count};
    }
    Morva::Material* GetBillboardMaterial() const;
    const MaterialPropertyBlock& GetBillboardProperties() const { return *m_BillboardProperties; }
    Morva::Mesh* GetLooseBillboardMesh() const;
    TreeImposterAtlas* GetAtlas() const { return m_Atlas.get(); }
    bool HasUsableAtlas() const;
    // The atlas area of a prototype (the whole texture without an atlas).
    Rectf GetBillboardArea(int prototype) const;
    // Test seam: areas used instead of the atlas's.
    void SetBillboardAreasForTests(const std::vector<Rectf>& areas) { m_TestAreas = areas; }

    TreeDatabase* GetDatabase() const { return m_Database; }
    const Vector3f& GetTerrainSize() const { return m_TerrainSize; }
    const Vector3f& GetPosition() const { return m_Position; }

  private:
    struct Entry {
        TreeMeshIntermediateRenderer* renderer;
        int layer;
    };
    struct InstanceRecord {
        int first;
        int count;
    };

    void BuildSpatialTree(int maxPerLeaf);
    void SplitNode(TreeBinaryTree& node, int maxPerLeaf);
    void ComputeNodeData(TreeBinaryTree& node) const;
    Vector3f WorldPivot(int instance) const;
    void IncludeInstance(AABB& bounds, int instance) const;
    const TreeDatabase::Prototype* PrototypeOf(int instance) const;
    void CreateRenderers(int instance);
    void DestroyRenderers();
    void* AllocateFromPool(size_t size);
    void CullNode(TreeBinaryTree& node);
    void UpdateLeafBillboard(TreeBinaryTree& leaf);
    void PrepareMeshTree(int instance, int layer);
    void SetTreeLights(const std::vector<Morva::Light*>& lights, int layer);
    void ClearDrawnLeaves(bool destroyMeshes);
    void DestroyLooseBillboardMesh();
    void CreateAtlas();
    void DrawBillboards(Morva::Camera& camera, int layer);
    void DrawBillboardMesh(Morva::Camera& camera, Morva::Mesh& mesh, int layer);

    TreeDatabase* m_Database = nullptr;
    Vector3f m_TerrainSize{0, 0, 0};
    Vector3f m_Position{0, 0, 0};
    int m_LightmapIndex = -1;
    int m_ColorSpace = 0;

    int32_t m_BillboardMaterial = 0;
    std::unique_ptr<MaterialPropertyBlock> m_BillboardProperties;
    std::unique_ptr<TreeImposterAtlas> m_Atlas;
    int32_t m_LooseBillboardMesh = 0;
    std::vector<TreeBinaryTree*> m_DrawnLeaves;
    std::vector<Rectf> m_TestAreas;

    std::unique_ptr<TreeBinaryTree> m_Root;

    // This frame's distances and camera.
    float m_SqrTreeDistance = 0;
    float m_MeshDistance = 0;
    float m_CrossFadeLength = 0;
    float m_SqrMeshDistance = 0;  // (billboard distance + cross-fade)^2
    Vector3f m_CameraPosition{0, 0, 0};
    Vector3f m_SquashDirection{0, 0, 1};
    Morva::Plane m_Frustum[6];
    std::vector<int> m_MeshTrees;
    std::vector<int> m_LooseBillboards;

    std::vector<std::unique_ptr<uint8_t[]>> m_PoolBlocks;
    size_t m_PoolBlockSize = 0;
    size_t m_PoolBlockUsed = 0;
    std::vector<Entry> m_Entries;
    std::vector<AABB> m_EntryBounds;
    std::vector<InstanceRecord> m_InstanceRecords;
    std::unique_ptr<MaterialPropertyBlock> m_ScratchProperties;
    // Each renderer's own copy of its custom properties (the renderers only point at them).
    std::vector<std::unique_ptr<MaterialPropertyBlock>> m_EntryProperties;
};
