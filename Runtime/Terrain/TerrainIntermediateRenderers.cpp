/*
 * Draws terrain patches from vertex buffers kept in the quad-tree nodes, with the renderer objects
 * taken from a shared memory pool. Create makes a renderer and adds it to a camera's or the
 * scene's list, SetNode then ties it to a patch, and Render fills the buffer when the node's flags
 * ask for it. The buffer and the flags live in the node, so a patch built once can be drawn again
 * by later renderers without a rebuild.
 */
#include "Runtime/Terrain/TerrainIntermediateRenderers.h"

#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace {
MemoryPool* s_QuadTreeNodeRendererPool = nullptr;

// Makes the pool on first use, so InitializePool is just an early call of this function, and a use
// after CleanupPool starts a new pool.
MemoryPool& QuadTreeNodeRendererPool() {
    if (s_QuadTreeNodeRendererPool == nullptr)
        s_QuadTreeNodeRendererPool = new MemoryPool(false, "QuadTreeNodeRenderer", int(sizeof(QuadTreeNodeRenderer)),
                                                    65536, MemoryLabel::PoolAlloc);
    return *s_QuadTreeNodeRendererPool;
}
}  // namespace

void* QuadTreeNodeRenderer::operator new(size_t size) {
    void* block = QuadTreeNodeRendererPool().Allocate(size);
    // An operator new that can throw must not return null, because the constructor would then run
    // on a null address.
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void QuadTreeNodeRenderer::operator delete(void* block) {
    if (block != nullptr) QuadTreeNodeRendererPool().Deallocate(block);
}

void QuadTreeNodeRenderer::InitializePool() { QuadTreeNodeRendererPool(); }

void QuadTreeNodeRenderer::CleanupPool() {
    // The renderers' memory belongs to the pool, so none of them may still be in use here.
    delete s_QuadTreeNodeRendererPool;
    s_QuadTreeNodeRendererPool = nullptr;
}

QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(const Matrix4x4f& matrix, const AABB& bounds,
                                                   PPtr<Morva::Material> material, int layer, bool castShadows,
                                                   bool receiveShadows, Morva::Camera* camera) {
    QuadTreeNodeRenderer* renderer = new QuadTreeNodeRenderer();
    // The mesh is null because the geometry comes from the node. Until SetNode is called, Render
    // returns without drawing.
    renderer->Initialize(matrix, nullptr, bounds, material, layer, castShadows, receiveShadows, 0);
    IntermediateRenderers& list =
        camera != nullptr ? GetCameraIntermediateRenderers(*camera) : GetSceneIntermediateRenderers();
    list.Add(renderer, renderer->GetLayer());
    return renderer;
}

void QuadTreeNodeRenderer::Render(int, const ChannelAssigns& channels) {
    // The node and the terrain renderer are borrowed pointers and must still exist when the camera
    // draws, which is later than Create.
    if (m_TerrainRenderer == nullptr || m_Node == nullptr) return;
    QuadTreeNode& node = *m_Node;
    if (node.vbo == nullptr) node.vbo = m_TerrainRenderer->GetVertexBuffer();
    if (node.vbo == nullptr) return;
    TerrainData* data = m_TerrainRenderer->GetTerrainData();
    if (data == nullptr) return;
    const Heightmap& heightmap = data->GetHeightmap();
    // The vertices are rebuilt before the indices, and both steps update the drawInfo that the
    // draw call reads. Each clears its own flag, so a change of edge mask alone can rebuild the
    // indices and keep the vertices.
    if (node.flags & kNodeRebuildVertices) {
        heightmap.UpdatePatchMesh(*node.vbo, node.drawInfo, node.x, node.y, node.level, m_TerrainRenderer);
        node.flags &= uint8_t(~kNodeRebuildVertices);
    }
    if (node.flags & kNodeRebuildIndices) {
        heightmap.UpdatePatchIndices(*node.vbo, node.drawInfo, node.edgeMask);
        node.flags &= uint8_t(~kNodeRebuildIndices);
    }
    if (m_CustomProperties != nullptr && IsGfxDevice()) GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    const TerrainPatchDrawInfo& info = node.drawInfo;
    node.vbo->DrawVBO(channels, info.firstIndex * 2, info.indexCount, GfxPrimitiveType(info.primitive),
                      info.firstVertex, info.vertexCount);
}
