#pragma once
// The vertex buffers a device client hands out: main-thread stand-ins whose real buffers live on the
// render worker's device and are reached through the command stream (or, without a worker, called
// directly).

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/threaded/ClientObjects.h"

class CommandStreamBuffer;
class GfxDeviceClient;

class ThreadedVBO : public BufferedVBO {
  public:
    explicit ThreadedVBO(GfxDeviceClient& client);
    ~ThreadedVBO() override;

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
    void SetNoCPUCopy(bool noCopy) override { m_NoCPUCopy = noCopy; }
    void SetVertexStreamMode(unsigned stream, int mode) override;
    void SetIndicesDynamic(bool dynamic) override;
    int GetRuntimeMemorySize() const override;
    void MarkBuffersLost() override { m_VertexBufferLost = m_IndexBufferLost = true; }
    void UseForGPUSkinning() override;
    void ReleaseDeviceBuffers() override;

    // The real buffer: the direct one, or the one the worker made (null until it has).
    ThreadedVBOCell* GetCell() const { return m_Cell; }
    VBO* GetRealVBO() const { return m_Cell != nullptr ? m_Cell->realVBO.load() : nullptr; }
    bool HasDirectBuffer() const { return m_DirectBuffer != nullptr; }

  private:
    // Where this buffer's commands go, or null when it calls its real buffer directly. A buffer made
    // by the worker is called directly only while the main thread holds the device.
    CommandStreamBuffer* CommandStream() const;

    GfxDeviceClient& m_Client;
    ThreadedVBOCell* m_Cell = nullptr;
    VBO* m_DirectBuffer = nullptr;
    int32_t m_VertexDataSize = 0;
    int32_t m_IndexDataSize = 0;
    bool m_NoCPUCopy = false;
    bool m_VertexBufferLost = false;
    bool m_IndexBufferLost = false;
};

class ThreadedDynamicVBO : public DynamicVBO {
  public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client) : m_Client(client) {}

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;

  private:
    GfxDeviceClient& m_Client;
    std::vector<uint8_t> m_VertexBytes;
    std::vector<uint16_t> m_Indices;
    uint32_t m_MaxVertices = 0;
    uint32_t m_MaxIndices = 0;
    bool m_HasChunk = false;
};
