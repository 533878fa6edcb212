#pragma once
// Collects consecutive draws that share a shader pass and a renderer kind and hands them to that
// kind's multi-object draw; plus the copy functions that fill the device's shared batch buffers
// (16-bit indices with strip stitching and rebasing, vertices and sprite vertices transformed by an
// object's matrix).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"

class BaseRenderer;
class ChannelAssigns;
namespace Morva {
class Mesh;
}
class VBO;
struct VertexBufferData;

struct BatchInstance {
    Matrix4x4f xform;
    BaseRenderer* renderer = nullptr;
    int subsetIndex = 0;
    int xformType = 0;
};

// A renderer kind's batched draw: at least two entries of that kind for one pass.
typedef void (*BatchedDrawFunction)(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);
// Whether one renderer of a batched kind may join a batch (particle systems drawing meshes may not).
typedef bool (*BatchablePredicate)(BaseRenderer& renderer);
// Installed by each batched renderer kind (1 mesh, 4 sprite, 8 particle system); null removes it. A
// kind without a batched draw draws every object through its own render slot.
void SetBatchedDrawFunction(int rendererType, BatchedDrawFunction draw, BatchablePredicate canBatch = nullptr);
BatchedDrawFunction GetBatchedDrawFunction(int rendererType);

class BatchRenderer {
  public:
    BatchRenderer();
    ~BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    void Add(BaseRenderer* renderer, int subsetIndex, const ChannelAssigns* channels, const Matrix4x4f& xform,
             int xformType);
    void Flush();

    size_t GetInstanceCount() const { return m_Count; }
    size_t GetCapacity() const { return m_Capacity; }

  private:
    void DrawSingle(const BatchInstance& instance);

    BatchInstance* m_Instances = nullptr;
    size_t m_Count = 0;
    size_t m_Capacity = 0;
    const ChannelAssigns* m_Channels = nullptr;
    int m_RendererType = 0;
};

// Sets the device's world matrix with the normalisation and winding its transform type asks for.
void SetDeviceWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
// Draws one submesh (the index clamped to the last one) from the given vertex buffer.
void DrawVBOSubMesh(VBO& vbo, Morva::Mesh& mesh, const ChannelAssigns& channels, int subsetIndex);
// The mesh's vertex buffer for the pass's channels, then DrawVBOSubMesh; nothing without a buffer.
void DrawMeshSubMesh(const ChannelAssigns& channels, Morva::Mesh& mesh, int subsetIndex);

// --- Copy functions ---
// Static batching: appends indices to a buffer holding currentCount; strips are joined by two
// degenerate indices and odd strips padded to keep their winding.
void CopyStripIndicesStitched(uint16_t* destination, uint32_t& currentCount, const uint16_t* source, uint32_t count,
                              bool isStrip);
// Dynamic batching: copies indices rebased from the source's first vertex to the destination base.
// Returns the number of indices written.
uint32_t CopyIndicesRebased(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t sourceFirstVertex,
                            uint32_t destinationBaseVertex, bool isStrip, bool destinationNotEmpty);
// Transforms the selected channels of vertices [firstVertex, firstVertex + count) into packed output.
uint32_t TransformVerticesForBatch(uint8_t* destination, const VertexBufferData& source, uint32_t firstVertex,
                                   uint32_t vertexCount, uint32_t channelMask, const Matrix4x4f& matrix);
// Sprite vertices (20 bytes: position, uv) transformed, and their indices rebased by the base vertex.
void CopySpriteVerticesAndIndices(uint8_t* destinationVertices, uint16_t* destinationIndices, uint32_t channelMask,
                                  const Matrix4x4f& matrix, const uint8_t* sourceVertices, uint32_t vertexCount,
                                  const uint16_t* sourceIndices, uint32_t indexCount, uint32_t color,
                                  uint32_t baseVertex);
