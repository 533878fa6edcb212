#pragma once
// TerrainRenderer: draws one terrain's height map for one camera. A quad-tree node per patch of every
// level; each frame the levels are chosen by a screen-space error test, neighbouring nodes (also
// across the seams to neighbouring terrains) are kept within one level, and every drawn node is
// submitted as one intermediate renderer per material, with a vertex buffer from a small pool.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Terrain/Heightmap.h"

class TerrainData;
class SplatMaterialSet;
class VBO;
namespace Morva {
class Camera;
class Material;
}  // namespace Morva

enum QuadTreeNodeState { kNodeHidden = 0, kNodeSplit = 1, kNodeDrawn = 2 };
enum QuadTreeNodeFlags { kNodeNear = 1, kNodeRebuildVertices = 2, kNodeRebuildIndices = 4 };

struct QuadTreeNode {
    VBO* vbo = nullptr;
    TerrainPatchDrawInfo drawInfo;
    int edgeMask = -1;
    float maxHeightError = 0;
    int state = kNodeHidden;
    int previousState = kNodeHidden;
    int x = 0, y = 0, level = 0;
    AABB bounds;  // world bounds
    uint8_t flags = 0;
};

class TerrainRenderer {
  public:
    TerrainRenderer(TerrainData* terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    // viewportHeight: the camera's viewport height in pixels; fieldOfView in degrees.
    void SelectLODs(const Vector3f& cameraPosition, float fieldOfView, float nearClip, float viewportHeight, int maxLOD,
                    float pixelError, float basemapDistance);
    void SelectLODs(Morva::Camera& camera, int maxLOD, float pixelError, float basemapDistance);
    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);
    void BalanceNeighbors();
    void Render(Morva::Camera* camera, int layer, bool castShadows, Morva::Material* materialTemplate);

    VBO* GetVertexBuffer();
    void ReleaseNodeBuffer(QuadTreeNode& node);
    void ReloadPrecomputedError();
    void ReloadBounds();
    void ReloadAll();
    void UnloadFromGfxDevice();

    TerrainData* GetTerrainData() const;
    const TerrainRenderer* GetLeftNeighbor() const { return m_LeftNeighbor; }
    const TerrainRenderer* GetRightNeighbor() const { return m_RightNeighbor; }
    const TerrainRenderer* GetTopNeighbor() const { return m_TopNeighbor; }
    const TerrainRenderer* GetBottomNeighbor() const { return m_BottomNeighbor; }
    int GetLevels() const { return m_Levels; }
    std::vector<QuadTreeNode>& GetNodes() { return m_Nodes; }
    QuadTreeNode* GetNode(int x, int y, int level);
    // The edge mask a drawn node is given this frame (bit set: full resolution).
    int ComputeEdgeMask(const QuadTreeNode& node);
    SplatMaterialSet& GetSplatMaterialSet() { return *m_SplatMaterials; }
    size_t GetPooledBufferCount() const { return m_FreeBuffers.size(); }
    const Vector3f& GetPosition() const { return m_Position; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

  private:
    void BuildNodes();
    void SelectNode(QuadTreeNode& node);
    void HideChildren(const QuadTreeNode& node);
    void SetDrawn(QuadTreeNode& node);
    void BalanceNode(QuadTreeNode& node);
    void ForceSplit(TerrainRenderer& owner, QuadTreeNode& node);
    // The same-level node at (x, y), continuing into neighbour renderers across seams; null when none.
    QuadTreeNode* FindNeighborNode(int x, int y, int level, TerrainRenderer** owner);
    void RenderNode(QuadTreeNode& node);
    void ReleaseSubtree(QuadTreeNode& node);
    void SubmitNode(QuadTreeNode& node);
    QuadTreeNode* GetChild(const QuadTreeNode& node, int child);
    float NodeDistanceSquared(const QuadTreeNode& node) const;

    TerrainRenderer* m_LeftNeighbor = nullptr;
    TerrainRenderer* m_RightNeighbor = nullptr;
    TerrainRenderer* m_TopNeighbor = nullptr;
    TerrainRenderer* m_BottomNeighbor = nullptr;
    Vector3f m_Scale{1, 1, 1};
    int m_Levels = 0;
    std::vector<QuadTreeNode> m_Nodes;
    SplatMaterialSet* m_SplatMaterials = nullptr;
    Vector3f m_Position;
    int m_LightmapIndex = -1;
    int32_t m_TerrainDataID = 0;

    Vector3f m_CameraPosition;
    int m_LevelLimit = 0;
    float m_LODScale = 1;
    float m_BasemapDistanceSquared = 0;

    int m_Layer = 0;
    Morva::Camera* m_Camera = nullptr;
    bool m_CastShadows = false;
    Morva::Material* m_BaseMapMaterial = nullptr;
    int m_SplatMaterialCount = 0;
    Morva::Material** m_SplatMaterialArray = nullptr;
    std::vector<VBO*> m_FreeBuffers;
};
