/*
 * Gathers draws that arrive one after another with the same channel bindings and renderer kind,
 * and passes them as one array to the draw function installed for that kind. Add takes one object
 * at a time and starts a new run when the channels or the kind change; Flush draws what is
 * pending, so a caller must end its pass with it. The installed functions sit in one table indexed
 * by kind, shared by the BatchRenderer objects. The copy functions at the end are independent of
 * the class: they fill index and vertex memory provided by the caller for merged draws.
 */
#include "Runtime/Camera/BatchRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/VertexTransform.h"

namespace {
// One row per renderer kind. A null draw means the kind is not batched; a null canBatch means no
// renderer of a batched kind is refused.
struct BatchKindEntry {
    BatchedDrawFunction draw = nullptr;
    BatchablePredicate canBatch = nullptr;
};
constexpr int kBatchKindCount = 16;
BatchKindEntry s_BatchKinds[kBatchKindCount];
}  // namespace

// Kinds outside 1 to 15 are ignored, which keeps 0, the unknown kind, out of the table. Removing a
// draw function clears its predicate too.
void SetBatchedDrawFunction(int rendererType, BatchedDrawFunction draw, BatchablePredicate canBatch) {
    if (rendererType <= 0 || rendererType >= kBatchKindCount) return;
    s_BatchKinds[rendererType].draw = draw;
    s_BatchKinds[rendererType].canBatch = draw != nullptr ? canBatch : nullptr;
}

BatchedDrawFunction GetBatchedDrawFunction(int rendererType) {
    return rendererType > 0 && rendererType < kBatchKindCount ? s_BatchKinds[rendererType].draw : nullptr;
}

// --- BatchRenderer -------------------------------------------------------------------------------

BatchRenderer::BatchRenderer() {
    m_Capacity = 128;
    m_Instances = new BatchInstance[m_Capacity];
}

BatchRenderer::~BatchRenderer() { delete[] m_Instances; }

// Needs m_Channels set, as it is dereferenced here: Add returns before drawing when the channels
// are null, and Flush clears them after its draws.
void BatchRenderer::DrawSingle(const BatchInstance& instance) {
    SetDeviceWorldMatrixAndType(instance.xform, instance.xformType);
    instance.renderer->Render(instance.subsetIndex, *m_Channels);
}

void BatchRenderer::Add(BaseRenderer* renderer, int subsetIndex, const ChannelAssigns* channels,
                        const Matrix4x4f& xform, int xformType) {
    const int type = renderer->GetRendererType();
    // The pending run has to be drawn while m_Channels and m_RendererType still describe it, so
    // the flush comes before both are overwritten. Null channels end a run and add nothing.
    if (channels != m_Channels || type != m_RendererType) Flush();
    m_Channels = channels;
    m_RendererType = type;
    if (channels == nullptr) return;

    // Every kind with a batched draw may batch, unless its predicate refuses this renderer. The pass's
    // own batching switch and the device's fixed-function texture generation are not part of this
    // system's channel bindings and device, so they never block.
    const BatchKindEntry* kind = type > 0 && type < kBatchKindCount ? &s_BatchKinds[type] : nullptr;
    const bool batchable =
        kind != nullptr && kind->draw != nullptr && (kind->canBatch == nullptr || kind->canBatch(*renderer));
    BatchInstance instance;
    instance.xform = xform;
    instance.renderer = renderer;
    instance.subsetIndex = subsetIndex;
    instance.xformType = xformType;
    if (!batchable) {
        DrawSingle(instance);
        return;
    }
    // The pending instances move to an array of twice the size before the old one is freed: the
    // 129th instance turns 128 places into 256. The max covers a capacity of zero.
    if (m_Count == m_Capacity) {
        const size_t capacity = std::max<size_t>(1, m_Capacity * 2);
        BatchInstance* grown = new BatchInstance[capacity];
        std::copy(m_Instances, m_Instances + m_Count, grown);
        delete[] m_Instances;
        m_Instances = grown;
        m_Capacity = capacity;
    }
    m_Instances[m_Count++] = instance;
}

void BatchRenderer::Flush() {
    // One pending object skips the batched draw, which expects at least two entries. The function
    // is looked up again at this point, so a run whose draw was removed since Add is drawn object
    // by object.
    if (m_Count == 1) {
        DrawSingle(m_Instances[0]);
    } else if (m_Count > 1) {
        if (BatchedDrawFunction draw = GetBatchedDrawFunction(m_RendererType))
            draw(m_Instances, m_Count, *m_Channels);
        else
            for (size_t i = 0; i < m_Count; ++i) DrawSingle(m_Instances[i]);
    }
    m_Count = 0;
    m_Channels = nullptr;
    m_RendererType = 0;
}

// --- Drawing helpers -----------------------------------------------------------------------------

void SetDeviceWorldMatrixAndType(const Matrix4x4f& matrix, int transformType) {
    GetGfxDevice().SetWorldMatrixAndType(matrix.GetPtr(), transformType);
}

void DrawVBOSubMesh(VBO& vbo, Morva::Mesh& mesh, const ChannelAssigns& channels, int subsetIndex) {
    const uint32_t subMeshCount = mesh.GetSubMeshCount();
    if (subMeshCount == 0) return;
    // With 3 submeshes, index -1 draws submesh 0 and index 7 draws submesh 2. An empty mesh must
    // be turned away first, because subMeshCount - 1 would wrap around.
    const uint32_t index = std::min<uint32_t>(uint32_t(std::max(subsetIndex, 0)), subMeshCount - 1);
    const SubMesh& sub = mesh.GetSubMesh(index);
    if (sub.indexCount == 0) return;
    vbo.DrawVBO(channels, sub.firstByte, sub.indexCount, GfxPrimitiveType(sub.topology), sub.firstVertex,
                sub.vertexCount);
}

void DrawMeshSubMesh(const ChannelAssigns& channels, Morva::Mesh& mesh, int subsetIndex) {
    VBO* vbo = mesh.GetOrCreateVBO(channels.GetSourceMap());
    if (vbo == nullptr) return;
    DrawVBOSubMesh(*vbo, mesh, channels, subsetIndex);
}

// --- Copy functions ------------------------------------------------------------------------------

namespace {
// Copies indices adding the offset with 16-bit wrap: eight at a time through SSE2 where present, then
// two at a time through 32-bit words, an odd last index alone.
void BatchCopyIndicesWithOffset(uint16_t* dst, const uint16_t* src, uint32_t count, uint16_t offset) {
    if (offset == 0) {
        std::memcpy(dst, src, size_t(count) * 2);
        return;
    }
    // The index carries over from loop to loop: 13 indices take one SSE2 step of eight, two pairs
    // and one last index.
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i add = _mm_set1_epi16(int16_t(offset));
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi16(v, add));
    }
#endif
    // The offset sits in both halves of the word. With offset 2 a low half of 0xFFFF becomes
    // 0x0001, and the mask below drops the carry that would otherwise reach the neighbouring
    // index.
    const uint32_t pairOffset = uint32_t(offset) | (uint32_t(offset) << 16);
    for (; i + 2 <= count; i += 2) {
        uint32_t pair;
        std::memcpy(&pair, src + i, 4);
        // Each half wraps on its own, as a 16-bit add would.
        const uint32_t low = (pair + pairOffset) & 0xFFFFu;
        const uint32_t high = (pair & 0xFFFF0000u) + (pairOffset & 0xFFFF0000u);
        pair = high | low;
        std::memcpy(dst + i, &pair, 4);
    }
    if (i < count) dst[i] = uint16_t(src[i] + offset);
}
}  // namespace

void CopyStripIndicesStitched(uint16_t* destination, uint32_t& currentCount, const uint16_t* source, uint32_t count,
                              bool isStrip) {
    if (count == 0) return;
    // Appending 4 5 6 to 0 1 2 3 gives 0 1 2 3 3 4 4 5 6 6. The two joining indices and the
    // padding of odd strips keep an even count even, so the next strip starts at an even position
    // and keeps its facing. The destination needs room for count + 3 indices.
    if (isStrip && currentCount > 0) {
        destination[currentCount] = destination[currentCount - 1];
        destination[currentCount + 1] = source[0];
        currentCount += 2;
    }
    std::memcpy(destination + currentCount, source, size_t(count) * 2);
    currentCount += count;
    if (isStrip && (count & 1) != 0) {
        destination[currentCount] = destination[currentCount - 1];
        ++currentCount;
    }
}

uint32_t CopyIndicesRebased(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t sourceFirstVertex,
                            uint32_t destinationBaseVertex, bool isStrip, bool destinationNotEmpty) {
    if (count == 0) return 0;
    // The arithmetic is modulo 65536, so rebasing downwards works too: first vertex 100 and base
    // 40 give offset 65476, and index 105 becomes 45.
    const uint16_t offset = uint16_t(destinationBaseVertex - sourceFirstVertex);
    uint32_t written = 0;
    if (isStrip && destinationNotEmpty) {
        // The destination is the next free place inside a larger buffer, so destination[-1] is the
        // preceding strip's last index. The caller must pass destinationNotEmpty as false when
        // nothing precedes it.
        destination[0] = destination[-1];
        destination[1] = uint16_t(source[0] + offset);
        written = 2;
    }
    BatchCopyIndicesWithOffset(destination + written, source, count, offset);
    written += count;
    if (isStrip && (count & 1) != 0) {
        destination[written] = destination[written - 1];
        ++written;
    }
    return written;
}

uint32_t TransformVerticesForBatch(uint8_t* destination, const VertexBufferData& source, uint32_t firstVertex,
                                   uint32_t vertexCount, uint32_t channelMask, const Matrix4x4f& matrix) {
    TransformChannel channels[kVertexChannelCount];
    bool outsideStream0 = false;
    for (int c = 0; c < kVertexChannelCount; ++c) {
        // Channels that are not selected, or that the mesh lacks, keep the default
        // TransformChannel.
        if ((channelMask & (1u << c)) == 0) continue;
        const ChannelInfo& info = source.channels[c];
        if (!info.IsValid()) continue;
        const StreamInfo& stream = source.streams[info.stream];
        // Points at the channel of firstVertex itself: the stream's start, the channel's place
        // within a vertex, then firstVertex strides.
        channels[c].data = source.buffer + stream.offset + info.offset + size_t(firstVertex) * stream.stride;
        channels[c].stride = stream.stride;
        if (info.stream != 0) outsideStream0 = true;
    }
    // Channel order: position, normal, colour, uv, uv2, tangent.
    TransformVertexChannels(channels[0], channels[1], channels[2], channels[3], channels[4], channels[5], destination,
                            matrix, vertexCount, outsideStream0);
    return vertexCount;
}

void CopySpriteVerticesAndIndices(uint8_t* destinationVertices, uint16_t* destinationIndices, uint32_t channelMask,
                                  const Matrix4x4f& matrix, const uint8_t* sourceVertices, uint32_t vertexCount,
                                  const uint16_t* sourceIndices, uint32_t indexCount, uint32_t color,
                                  uint32_t baseVertex) {
    // The source length is given in bytes. Mask bits 0x02 and 0x20 are the normal and the tangent
    // in the channel order above.
    TransformVertexPositionsAndNormals(destinationVertices, sourceVertices, size_t(vertexCount) * 20, matrix, color,
                                       (channelMask & 0x02u) != 0, (channelMask & 0x20u) != 0);
    BatchCopyIndicesWithOffset(destinationIndices, sourceIndices, indexCount, uint16_t(baseVertex));
}
