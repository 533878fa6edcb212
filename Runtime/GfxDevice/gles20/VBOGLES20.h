#pragma once
// Vertex buffers of the OpenGL ES 2.0 device. GLES2VBO keeps a mesh in GL buffers (three in rotation
// when a stream is rewritten often) or, for small dynamic data, draws from its CPU copy. The device's
// one DynamicGLES2VBO hands out CPU chunks for geometry built every frame; quads share one static
// index buffer. GL thread only.

#include <cstdint>

#include "Runtime/GfxDevice/VBO.h"

// Small dynamic data is drawn from client memory up to these sizes.
constexpr uint32_t kGLES2ClientVertexBytes = 1024;
constexpr uint32_t kGLES2ClientIndexCount = 512;
// Quads the shared quad index buffer holds (16-bit indices); longer quad draws are cut here.
constexpr uint32_t kGLES2MaxQuads = 16380;

class GLES2VBO : public BufferedVBO {
  public:
    GLES2VBO();
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, void* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    void Recreate() override;
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override;
    bool IsIndexBufferLost() const override;
    bool IsVertexDataInClientMemory() const override { return m_VertexBuffers[0] == 0; }
    bool IsIndexDataInClientMemory() const override { return m_IndexBuffer == 0; }
    int GetRuntimeMemorySize() const override { return 0; }
    void MarkBuffersLost() override;
    void ReleaseDeviceBuffers() override;

    uint32_t GetVertexBufferName(int index) const { return m_VertexBuffers[index]; }
    uint32_t GetIndexBufferName() const { return m_IndexBuffer; }
    int GetCurrentBufferIndex() const { return m_CurrentBuffer; }
    bool UsesVertexBuffer() const { return m_UseVertexBuffer; }
    bool UsesIndexBuffer() const { return m_UseIndexBuffer; }

  private:
    void UploadVertexBuffers(bool reallocate);
    void UploadIndexBuffer();

    const void* m_IndexData = nullptr;
    uint32_t m_IndexCount = 0;
    uint32_t m_VertexBuffers[3] = {};
    int m_CurrentBuffer = 0;
    uint32_t m_IndexBuffer = 0;
    int m_IndexBufferSize = 0;
    const uint16_t* m_SourceIndices = nullptr;
    uint32_t m_VertexUsage;
    uint32_t m_IndexUsage;
    bool m_UseVertexBuffer = true;
    bool m_UseIndexBuffer = true;
    bool m_MappedWholeBuffer = false;
};

class DynamicGLES2VBO : public DynamicVBO {
  public:
    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    // After a lost context: the quad index buffer is made again from the kept indices.
    void Recreate() override { m_QuadIndexBuffer = 0; }

    // The scratch area of immediate mode: the client arrays grown to size (contents not kept).
    void* GrowClientVertices(uint32_t size);
    void* GrowClientIndices(uint32_t size);
    uint32_t GetClientVertexCapacity() const { return m_ClientVertexCapacity; }
    uint32_t GetClientIndexCapacity() const { return m_ClientIndexCapacity; }
    uint32_t GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }
    uint32_t GetChunkChannelMask() const { return m_LastChunkShaderChannelMask; }

  private:
    uint8_t* m_ChannelPointers[6] = {};
    uint8_t* m_ClientVertices = nullptr;
    uint8_t* m_ClientIndices = nullptr;
    uint32_t m_ClientVertexCapacity = 0;
    uint32_t m_ClientIndexCapacity = 0;
    uint16_t* m_QuadIndexData = nullptr;
    uint32_t m_QuadIndexBuffer = 0;
};

// The real device's dynamic buffer's client vertex array (GL_ARRAY_BUFFER) or index array
// (GL_ELEMENT_ARRAY_BUFFER) grown to size; null for any other target.
void* BeginScratchBufferGLES2(uint32_t target, uint32_t size);
// Whether the geometry of the next draw supplies vertex colours (the fixed-function key reads it).
void SetHasVertexColorGLES2(bool hasColor);
