#pragma once
// Vertex buffers of the OpenGL ES 3.0 device. GLES3VBO keeps a mesh's streams and 16-bit indices in
// pooled GL buffers with CPU copies of both (to rebuild after a lost context and to stand in for a
// mapping), rotating up to three buffers per stream when a stream is rewritten while the GPU may still
// read it; stream 0 is also where transform-feedback skinning writes. DynamicGLES3VBO hands out one
// chunk per dynamic draw: small chunks in client memory, larger ones in mapped pooled buffers. Both
// feed the shader's vertex inputs at fixed attribute locations. GL thread only.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/VBO.h"

class DataBufferGLES30;

// Chunks (and quad expansions) are cut here: quad k uses vertex 4k + 3, which must fit 16 bits.
constexpr uint32_t kGLES3MaxQuads = 16384;
// Below this many bytes a chunk's vertices or indices are drawn from client memory.
constexpr int kGLES3ClientChunkBytes = 1024;

// Attribute locations 0-10: position, colour, normal, texture coordinates 0-7.
constexpr int kGLES3VertexAttributeCount = 11;

struct VertexAttributeGLES30 {
    uint32_t buffer = 0;            // GL buffer, 0 = client memory
    const void* pointer = nullptr;  // offset into the buffer, or the client address
    uint8_t format = 0;             // channel format: 0 float, 1 half, 2 colour bytes, 3 signed bytes
    uint8_t components = 0;
    uint16_t stride = 0;
};

struct VertexAttributesGLES30 {
    uint32_t enabledMask = 0;  // bit per location
    VertexAttributeGLES30 attributes[kGLES3VertexAttributeCount];
};

class GLES3VBO : public VBO {
  public:
    struct Stream {
        uint32_t channelMask = 0;
        uint32_t stride = 0;
        int32_t current = 0;
        DataBufferGLES30* buffers[3] = {};
        uint8_t* cpuCopy = nullptr;
        // The last map handed out the CPU copy (no mapping, or the mapping failed): unmap uploads it.
        bool mappedCopy = false;
    };

    GLES3VBO();
    ~GLES3VBO() override;

    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, void* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    // After a lost context (the pool forgot its names): every buffer is made again from the copies.
    void Recreate() override;
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override;
    void ReleaseDeviceBuffers() override { ReleaseBuffers(); }
    void ReleaseBuffers();

    const Stream& GetStreamES3(unsigned stream) const { return m_StreamsES3[stream]; }
    DataBufferGLES30* GetCurrentBuffer(unsigned stream) const {
        return m_StreamsES3[stream].buffers[m_StreamsES3[stream].current];
    }
    DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }
    const std::vector<uint16_t>& GetIndexCopy() const { return m_IndexCopy; }
    int GetVertexCount() const { return m_VertexCount; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }

    // The buffer transform-feedback skinning writes into: stream 0's current buffer turned into an
    // output buffer (rotated when in flight). 0 when stream 0 holds nothing.
    uint32_t GetSkinTargetBuffer();

  private:
    void FreeStreamBuffers(Stream& stream, bool forget);
    DataBufferGLES30* AcquireStreamBuffer(unsigned stream, int size) const;

    Stream m_StreamsES3[kMaxVertexStreams];
    ChannelInfo m_Channels[kVertexChannelCount];
    int32_t m_VertexCount = 0;
    std::vector<uint16_t> m_IndexCopy;
    DataBufferGLES30* m_IndexBuffer = nullptr;
};

class DynamicGLES3VBO : public DynamicVBO {
  public:
    DynamicGLES3VBO() = default;
    ~DynamicGLES3VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void Recreate() override;

    DataBufferGLES30* GetVertexBuffer() const { return m_VertexBuffer; }
    DataBufferGLES30* GetChunkIndexBuffer() const { return m_IndexBuffer; }
    DataBufferGLES30* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }
    uint32_t GetChunkStride() const { return m_LastChunkStride; }

  private:
    void ResetChunk();
    void BindQuadIndexBuffer(uint32_t quads);

    std::vector<uint8_t> m_VertexStaging;
    std::vector<uint16_t> m_IndexStaging;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
    uint32_t m_VertexBytes = 0;  // bytes asked for in GetChunk (rounded to 64)
    uint32_t m_IndexBytes = 0;
    bool m_VertexMapped = false;
    bool m_IndexMapped = false;
};

// The indexed draw of a vertex buffer from the index buffer (a byte offset into it).
void DrawIndexedGLES30(GLES3VBO& vbo, DataBufferGLES30* indexBuffer, const ChannelAssigns& channels, int topology,
                       int indexCount, uintptr_t byteOffset, int vertexCount);
// The attribute set of a vertex buffer for the shader's inputs, texture-generation feeds included.
void BuildVertexAttributesGLES30(const GLES3VBO& vbo, VertexAttributesGLES30& attributes,
                                 const ChannelAssigns& channels);
// Sets GL's attribute arrays to the set, enabling and disabling only what changed.
void ApplyVertexAttributesGLES30(const VertexAttributesGLES30& attributes);
// Every attribute array off (the device's state reset).
void DisableAllVertexAttributesGLES30();
// Whether the next draw's geometry supplies vertex colours (the fixed-function key reads it).
void SetHasVertexColorGLES30(bool hasColor);
