#pragma once
// MeshRenderer (class 23): draws the mesh named by the game object's MeshFilter (or handed over by a
// text mesh) with the renderer's materials, one submesh per material slot. It listens to the mesh's
// change messages, keeps a pre-scaled private copy while its transform scales non-uniformly, and
// draws runs of mesh renderers as static batches (one draw over the combined mesh's index ranges) or
// dynamic batches (vertices transformed on the CPU into one buffer).

#include <cstddef>
#include <cstdint>

#include "Runtime/Meshes/Renderer.h"

namespace Morva {
class Mesh;
}
struct BatchInstance;
struct SubMesh;

namespace Morva {
class MeshRenderer : public Renderer {
    MORVA_DECLARE_OBJECT_CLASS(MeshRenderer, 23)
  public:
    typedef Renderer Super;
    ~MeshRenderer() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void UpdateLocalAABB() override;
    void SetSubsetIndex(int index, int value) override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    int GetStaticBatchIndex() const override;
    uint32_t GetMeshSortID() const override;

    // Called by the mesh filter and by text meshes.
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMeshReference() const { return m_MeshReference; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // The mesh to draw: the cached mesh, or its pre-scaled copy under a non-uniform scale.
    Mesh* GetMeshUsedForRendering();
    bool HasScaledMesh() const { return m_ScaledMesh != nullptr; }
    void FreeScaledMesh();
    void UpdateCachedMesh();

    // Message handlers.
    void OnTransformChangedMask(int mask);
    void OnDidModifyMeshBounds();
    void OnDidModifyMeshDelete();
    void OnDidModifyMesh();

    // The batched draw of runs of mesh renderers for one pass.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);
    static bool CanDynamicBatch(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);
    // The submesh for a subset index (clamped to the last one; the first record without submeshes).
    static const SubMesh& GetSubMesh(const Mesh& mesh, int subsetIndex);

    static void InitializeClass();

  private:
    struct ScaledMeshRecord {
        Matrix4x4f scale;
        Mesh* mesh = nullptr;
    };

    ObjectListNode m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_MeshReference;
    ScaledMeshRecord* m_ScaledMesh = nullptr;
    bool m_ScaleCheckNeeded = true;
    bool m_MeshChanged = false;
};
}  // namespace Morva
