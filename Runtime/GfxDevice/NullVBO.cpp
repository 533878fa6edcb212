/*
 * Keeps uploads and dynamic chunks in CPU memory and counts the work instead of rendering. Static
 * uploads go through BufferedVBO's copy, while a dynamic chunk is lent by GetChunk, filled by the
 * caller, trimmed by ReleaseChunk and only then counted by DrawChunk.
 */
#include "Runtime/GfxDevice/NullVBO.h"

#include <algorithm>
#include <cstring>

void NullVBO::UpdateVertexData(const VertexBufferData& buffer) {
    // GetStream and HasStreamWithMode read m_Streams, which BufferAllVertexData does not fill.
    std::copy(std::begin(buffer.streams), std::end(buffer.streams), m_Streams);
    BufferAllVertexData(buffer);
    // Rebuilt from zero so that channels missing from this upload drop out. Stream masks 0x3 and
    // 0x8 give 0xB.
    m_UploadedMask = 0;
    for (const StreamInfo& s : buffer.streams) m_UploadedMask |= s.channelMask;
    m_Lost = false;
    ++m_VertexUploads;
}

void NullVBO::UpdateIndexData(const IndexBufferData& buffer) {
    const uint16_t* indices = static_cast<const uint16_t*>(buffer.indices);
    // Null indices empty the copy whatever count says, and the call still counts as an upload.
    if (indices != nullptr)
        m_Indices.assign(indices, indices + buffer.count);
    else
        m_Indices.clear();
    m_Topologies = buffer.hasTopologies;
    ++m_IndexUploads;
}

namespace {
// Chunks larger than this are refused, as a device's fixed dynamic buffer would.
constexpr uint64_t kNullDynamicChunkBytes = 8u << 20;
}  // namespace

bool NullDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode,
                              void** outVertices, void** outIndices) {
    if (m_LendedChunk) return false;
    const uint32_t stride = GetDefaultVertexStride(channelMask);
    // The products are 64-bit so that a huge count cannot wrap and slip under the limit. Exactly 8
    // MiB passes: 4194304 indices fit, one more is refused.
    if (uint64_t(stride) * maxVertices > kNullDynamicChunkBytes || uint64_t(maxIndices) * 2 > kNullDynamicChunkBytes)
        return false;
    m_Vertices.assign(size_t(stride) * maxVertices, 0);
    m_Indices.assign(maxIndices, 0);
    m_LastChunkShaderChannelMask = channelMask;
    m_LastChunkStride = stride;
    m_LastChunkVertices = maxVertices;
    m_LastChunkIndices = maxIndices;
    m_LastRenderMode = chunkMode;
    m_LendedChunk = true;
    // A request for zero vertices or indices succeeds but yields a null pointer.
    if (outVertices != nullptr) *outVertices = m_Vertices.empty() ? nullptr : m_Vertices.data();
    if (outIndices != nullptr) *outIndices = m_Indices.empty() ? nullptr : m_Indices.data();
    return true;
}

void NullDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) {
    if (!m_LendedChunk) return;
    m_LendedChunk = false;
    // Clamped to the size asked for, so the resizes below only shrink and keep what was written:
    // 100 requested and 250 reported leaves 100.
    m_LastChunkVertices = std::min(actualVertices, m_LastChunkVertices);
    m_LastChunkIndices = std::min(actualIndices, m_LastChunkIndices);
    m_Vertices.resize(size_t(m_LastChunkVertices) * m_LastChunkStride);
    m_Indices.resize(m_LastChunkIndices);
}

void NullDynamicVBO::DrawChunk(const ChannelAssigns&) {
    if (m_LendedChunk || m_LastChunkVertices == 0) return;
    ++m_DrawCount;
}
