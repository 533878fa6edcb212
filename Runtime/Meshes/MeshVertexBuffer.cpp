// When a mesh's vertex buffer is created, refilled and deleted, and what is handed to it.
#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"

// Refills only when a requested channel has not been uploaded yet, the mesh data changed, or a
// dynamic buffer lost its contents; otherwise the existing buffer is returned as it is. The result
// can be null, for instance before a device exists, so callers must check it.
VBO* Morva::Mesh::GetOrCreateVBO(uint32_t wantedChannels) {
    const uint32_t channels = wantedChannels != 0 ? wantedChannels : uint32_t(kVertexChannelMaskPosition);
    // Its CPU copy may be gone: such a buffer is never refilled.
    if (!m_IsReadable && !m_KeepVertices && m_VBO != nullptr) return m_VBO;
    if (m_IsDynamic && m_VBO != nullptr && m_VBO->IsVertexBufferLost()) m_VerticesDirty = true;
    if ((channels & ~m_VBOChannels) != 0 || m_VerticesDirty || m_IndicesDirty) UpdateVBO(channels);
    return m_VBO;
}

void Morva::Mesh::UpdateVBO(uint32_t channels) {
    if (m_IndexBuffer.empty()) {
        if (m_VBO != nullptr) {
            if (IsGfxDevice()) GetGfxDevice().DeleteVBO(m_VBO);
            m_VBO = nullptr;
        }
        return;
    }
    if (m_VBO == nullptr) {
        // The dirty flags are left as they were on this return and the next, so a later call can
        // still upload.
        if (!IsGfxDevice()) return;
        m_VBO = GetGfxDevice().CreateVBO();
        if (m_VBO == nullptr) return;
        m_VBO->SetFlag(m_VBOFlag);
    }
    // Channels only accumulate. A buffer holding positions that is asked for UVs is refilled with
    // both, so users that alternate between the two requests do not cause a refill each time.
    const uint32_t all = m_VBOChannels | channels;
    if (m_VerticesDirty || all != m_VBOChannels) {
        if (m_IsDynamic) m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        VertexBufferData record;
        GetVertexBufferData(record, all);
        m_VBO->UpdateVertexData(record);
    }
    if (m_IndicesDirty) {
        if (m_IsDynamic) m_VBO->SetIndicesDynamic(true);
        IndexBufferData record;
        GetIndexBufferData(record);
        m_VBO->UpdateIndexData(record);
    }
    m_VerticesDirty = m_IndicesDirty = false;
    m_VBOChannels = all;
}

// Uploads into a buffer supplied by the caller and leaves m_VBO, its channel mask and the dirty
// flags alone. Without indices nothing is uploaded.
bool Morva::Mesh::FillVBO(uint32_t channels, VBO& vbo) {
    if (m_IndexBuffer.empty()) return false;
    VertexBufferData vertices;
    GetVertexBufferData(vertices, channels);
    vbo.UpdateVertexData(vertices);
    IndexBufferData indices;
    GetIndexBufferData(indices);
    vbo.UpdateIndexData(indices);
    return true;
}

// Changes the mesh's own vertex data, not just the upload: the layout gains a color channel, which
// is then filled with default values.
void Morva::Mesh::EnsureColorChannel(uint32_t channels) {
    if (m_VertexData.GetDataPtr() == nullptr || (channels & kVertexChannelMaskColor) == 0 ||
        m_VertexData.HasChannel(kVertexChannelColor))
        return;
    ResizeVerticesWithLayout(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask() | kVertexChannelMaskColor);
    FillDefaultChannelValues(0, m_VertexData.GetVertexCount(), kVertexChannelMaskColor);
}

void Morva::Mesh::GetVertexBufferData(VertexBufferData& record, uint32_t channels) {
    // Must come first, because adding the channel changes the layout, data pointer and size that
    // are read below.
    EnsureColorChannel(channels);
    std::copy(m_VertexData.GetChannels(), m_VertexData.GetChannels() + kVertexChannelCount, record.channels);
    std::copy(m_VertexData.GetStreams(), m_VertexData.GetStreams() + kMaxVertexStreams, record.streams);
    // Shaders reading the second texture coordinate get the first (never the other way round).
    if (!m_VertexData.HasChannel(kVertexChannelUV2) && m_VertexData.HasChannel(kVertexChannelUV)) {
        record.channels[kVertexChannelUV2] = record.channels[kVertexChannelUV];
        // Only the record is altered. Both channels read the same bytes, so the stream's mask has
        // to name both.
        record.streams[record.channels[kVertexChannelUV].stream].channelMask |= kVertexChannelMaskUV2;
    }
    record.buffer = m_VertexData.GetDataPtr();
    record.bufferSize = m_VertexData.GetDataSize();
    record.vertexCount = m_VertexData.GetVertexCount();
}

void Morva::Mesh::GetIndexBufferData(IndexBufferData& record) const {
    record.indices = m_IndexBuffer.empty() ? nullptr : const_cast<uint8_t*>(m_IndexBuffer.data());
    // The buffer is counted in bytes and an index takes two: 12 bytes give 6 indices.
    record.count = uint32_t(m_IndexBuffer.size() / 2);
    record.hasTopologies = 0;
    // One bit for each topology in use: submeshes with topologies 0 and 2 give 1 | 4 = 5. The
    // range test matters because shifting a 32-bit value by 32 or more is undefined.
    for (const SubMesh& s : m_SubMeshes)
        if (s.topology >= 0 && s.topology < 32) record.hasTopologies |= 1u << s.topology;
}
