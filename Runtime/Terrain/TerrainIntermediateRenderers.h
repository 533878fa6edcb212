#pragma once
// Terrain patches and tree meshes as intermediate renderers: QuadTreeNodeRenderer draws one quad-tree
// node straight from the node's vertex buffer, building the patch's vertices and indices at draw time
// when the node says they are stale; TreeMeshIntermediateRenderer is a mesh renderer whose memory
// belongs to its tree renderer's block pool.

#include "Runtime/Camera/IntermediateRenderer.h"

class TerrainRenderer;
struct QuadTreeNode;
namespace Morva {
class Camera;
}

class QuadTreeNodeRenderer : public MeshIntermediateRenderer {
  public:
    // From the "QuadTreeNodeRenderer" pool, added to the camera's list (the scene's without camera).
    static QuadTreeNodeRenderer* Create(const Matrix4x4f& matrix, const AABB& bounds, PPtr<Morva::Material> material,
                                        int layer, bool castShadows, bool receiveShadows, Morva::Camera* camera);
    void SetNode(TerrainRenderer* terrainRenderer, QuadTreeNode* node) {
        m_TerrainRenderer = terrainRenderer;
        m_Node = node;
    }
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    static void* operator new(size_t size);
    static void operator delete(void* block);
    static void InitializePool();
    static void CleanupPool();

  private:
    TerrainRenderer* m_TerrainRenderer = nullptr;
    QuadTreeNode* m_Node = nullptr;
};

class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer {
  public:
    // Constructed in place in the tree renderer's pool memory, released with that pool.
    static void* operator new(size_t, void* place) { return place; }
    static void operator delete(void*, void*) {}
    static void operator delete(void*) {}
    // The tree renderer re-layers its kept renderers each frame.
    void SetLayer(int layer) { m_Layer = layer < 32 && layer >= 0 ? layer : 0; }
};
