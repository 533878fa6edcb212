#pragma once
// Intermediate renderers: one-frame draws of a mesh without a component (terrain patches, canvas
// batches). Each holds one material, one sub-mesh, a matrix and bounds, and sits either in one camera's
// list (drawn only by it) or in the renderer scene's list (drawn by every camera). The lists are emptied
// once per frame (the scene's) or after the camera rendered (the camera's); the renderers go back to
// fixed-size block pools.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Meshes/MeshUsers.h"

namespace Morva {
class Camera;
}
namespace Morva {
class Mesh;
}
class MemoryPool;

class IntermediateRenderer : public BaseRenderer, public MeshListener {
  public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // Material, layer (32 or more stores 0), shadow switches, matrix with its scale, local and world bounds;
    // then visible, and both dirty bytes cleared.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Morva::Material> material, int layer,
                    bool castShadows, bool receiveShadows);

    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Morva::Material> GetMaterial(int) const override { return PPtr<Morva::Material>(m_MaterialID); }
    uint32_t GetLayerMask() const { return 1u << (m_Layer & 31); }
    void SetCustomProperties(MaterialPropertyBlock* properties) { m_CustomProperties = properties; }

    void OnListenedObjectDestroyed() override {}
    void OnListenedBoundsChanged() override {}

  protected:
    int32_t m_MaterialID = 0;
    int m_Layer = 0;
};

class MeshIntermediateRenderer : public IntermediateRenderer {
  public:
    // Joins the mesh's listeners (leaving any previous mesh's); a sub-mesh index outside the mesh's
    // sub-meshes becomes 0.
    void Initialize(const Matrix4x4f& matrix, Morva::Mesh* mesh, const AABB& localBounds,
                    PPtr<Morva::Material> material, int layer, bool castShadows, bool receiveShadows, int subMeshIndex);

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }
    void OnListenedObjectDestroyed() override { m_Mesh = nullptr; }
    Morva::Mesh* GetMesh() const { return m_Mesh; }

    // Blocks of the "MeshIntermediateRenderer" pool.
    static void* operator new(size_t size);
    static void operator delete(void* block);

  protected:
    Morva::Mesh* m_Mesh = nullptr;
    int m_SubMeshIndex = 0;
};

class MeshIntermediateRendererWithDistanceSortingOrder : public MeshIntermediateRenderer {
  public:
    MeshIntermediateRendererWithDistanceSortingOrder();
    ~MeshIntermediateRendererWithDistanceSortingOrder() override;
    void SetSortingOrder(uint16_t order) { m_SortingOrder = order; }
    int GetSortingOrder16() const override { return m_SortingOrder; }
    // Sorting order in the high 16 bits, sorting-layer value in the low 16.
    void SetSortKey(uint32_t key) { m_SortKey = key; }
    // Copies the block's properties and values into the renderer's own block, which the renderer then
    // draws with: the source may change or go before the frame is drawn.
    void CopyPropertyBlock(const MaterialPropertyBlock& block);

    // Blocks of the "MeshIntermediateRendererWithDistanceSortingOrder" pool.
    static void* operator new(size_t size);
    static void operator delete(void* block);

  private:
    uint16_t m_SortingOrder = 0;
    MaterialPropertyBlock* m_OwnProperties = nullptr;
};

// One list of intermediate renderers: scene nodes with their world bounds in a parallel array.
class IntermediateRenderers {
  public:
    IntermediateRenderers() = default;
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    void Add(IntermediateRenderer* renderer, int layer);
    // Destroys the renderers from index `from` on and shrinks the list to `from` entries.
    void Clear(size_t from = 0);

    const SceneNode* GetSceneNodes() const { return m_Nodes.data(); }
    const AABB* GetBoundingBoxes() const { return m_Bounds.data(); }
    size_t GetRendererCount() const { return m_Nodes.size(); }
    // Fills one renderer list of a cull with this list.
    void FillCullList(RendererCullList& list) const;

  private:
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
};

// Each appends to the camera's list, or to the renderer scene's list without a camera. The camera is
// given as its list (cameras own one each).
IntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& matrix, Morva::Mesh* mesh,
                                                     const AABB& localBounds, PPtr<Morva::Material> material, int layer,
                                                     bool castShadows, bool receiveShadows, int subMeshIndex,
                                                     IntermediateRenderers* cameraList = nullptr);
IntermediateRenderer* CreateMeshIntermediateRendererForMesh(const Matrix4x4f& matrix, Morva::Mesh* mesh,
                                                            PPtr<Morva::Material> material, int layer, bool castShadows,
                                                            bool receiveShadows, int subMeshIndex,
                                                            IntermediateRenderers* cameraList = nullptr);
IntermediateRenderer* CreateMeshIntermediateRendererWithSortingOrder(const Matrix4x4f& matrix, Morva::Mesh* mesh,
                                                                     uint16_t sortingOrder, const AABB& localBounds,
                                                                     PPtr<Morva::Material> material, int layer,
                                                                     bool castShadows, bool receiveShadows,
                                                                     int subMeshIndex,
                                                                     IntermediateRenderers* cameraList = nullptr);

// The scene's list (drawn by every camera), emptied once per frame.
IntermediateRenderers& GetSceneIntermediateRenderers();
// A camera's own list (drawn only by it), emptied after the camera rendered. Lists of cameras that no
// longer exist are emptied with the scene's list at frame end.
IntermediateRenderers& GetCameraIntermediateRenderers(const Morva::Camera& camera);
void ClearCameraIntermediateRenderers(const Morva::Camera& camera);
void ClearIntermediateRenderersOfDestroyedCameras();

// The renderer pools ("MeshIntermediateRenderer", "MeshIntermediateRendererWithDistanceSortingOrder",
// "SpriteIntermediateRenderer"), made at start-up and destroyed at shutdown.
void InitializeIntermediateRendererPools();
void CleanupIntermediateRendererPools();
MemoryPool* GetIntermediateRendererPool(int index);
