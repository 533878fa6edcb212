/*
 * Replaces device buffers with CPU storage whose state can be read back. NullVBO builds on
 * BufferedVBO for vertices and adds its own index copy, while NullDynamicVBO fills in the chunk
 * protocol of DynamicVBO. Draw calls change counters only, and the getters expose the results of
 * uploads, chunks and draws.
 */
#pragma once
// The headless device's vertex buffers: they keep what was uploaded (the device's "memory"), count the
// uploads and draws, and can be told their contents were lost, so mesh code runs and is observable
// without a GPU.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/VBO.h"

// Loss and client memory are flags set from outside, not conditions found by the class. A vertex
// upload clears the loss flag; an index upload leaves it alone.
class NullVBO : public BufferedVBO {
  public:
    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    // Only indexCount is used. Ranges and topology are not checked against the stored data.
    void DrawVBO(const ChannelAssigns&, uint32_t, uint32_t indexCount, GfxPrimitiveType, uint32_t, uint32_t) override {
        ++m_DrawCount;
        m_DrawnIndices += indexCount;
    }
    void DrawCustomIndexed(const ChannelAssigns&, void*, uint32_t indexCount, GfxPrimitiveType, uint32_t, uint32_t,
                           uint32_t) override {
        ++m_DrawCount;
        m_DrawnIndices += indexCount;
    }
    bool IsVertexBufferLost() const override { return m_Lost; }
    bool IsVertexDataInClientMemory() const override { return m_ClientMemory; }
    bool IsIndexDataInClientMemory() const override { return m_ClientMemory; }
    // The copy is the device's storage here: it stays; only the request is counted.
    void UnloadSourceVertices() override { ++m_UnloadRequests; }
    // Nothing to do, as the index vector and the base class's vertex copy are released with the
    // object.
    void ReleaseDeviceBuffers() override {}

    // Changes only what IsVertexBufferLost reports; the stored bytes stay readable.
    void SetLost(bool lost) { m_Lost = lost; }
    // One switch drives the answers for both vertices and indices.
    void SetClientMemory(bool client) { m_ClientMemory = client; }
    int GetVertexUploads() const { return m_VertexUploads; }
    int GetIndexUploads() const { return m_IndexUploads; }
    int GetUnloadRequests() const { return m_UnloadRequests; }
    int GetDrawCount() const { return m_DrawCount; }
    uint32_t GetUploadedChannelMask() const { return m_UploadedMask; }
    const std::vector<uint16_t>& GetIndices() const { return m_Indices; }
    uint32_t GetIndexTopologies() const { return m_Topologies; }

  private:
    std::vector<uint16_t> m_Indices;
    uint32_t m_Topologies = 0;
    uint32_t m_UploadedMask = 0;
    uint32_t m_DrawnIndices = 0;
    int m_VertexUploads = 0;
    int m_IndexUploads = 0;
    int m_UnloadRequests = 0;
    int m_DrawCount = 0;
    bool m_Lost = false;
    bool m_ClientMemory = false;
};

// Holds a single chunk in two vectors. The vectors outlive the draw, so the last chunk can be
// inspected until the next successful GetChunk replaces it.
class NullDynamicVBO : public DynamicVBO {
  public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;

    int GetDrawCount() const { return m_DrawCount; }
    // While a chunk is lent this is the maximum requested; after ReleaseChunk it is the clamped
    // count actually used.
    uint32_t GetLastVertexCount() const { return m_LastChunkVertices; }
    uint32_t GetLastIndexCount() const { return m_LastChunkIndices; }
    const std::vector<uint8_t>& GetVertexBytes() const { return m_Vertices; }
    const std::vector<uint16_t>& GetIndexValues() const { return m_Indices; }

  private:
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    int m_DrawCount = 0;
};
