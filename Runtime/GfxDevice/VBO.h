#pragma once
// Vertex buffers: VBO, a mesh's vertex and index storage with up to four vertex streams, which every
// device creates and lists; BufferedVBO, the VBO that keeps a CPU copy of the vertex data (the base of
// buffers that upload late or must survive a lost context); DynamicVBO, the per-device buffer that
// hands out one chunk of vertex and index space per dynamic draw.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/VertexData.h"

// Stream modes: 0 static (no CPU copy, cannot be mapped), 1 accessible, 2 accessible and dynamic.
enum VertexStreamMode { kStreamModeNoAccess = 0, kStreamModeWritePersist = 1, kStreamModeDynamic = 2 };

// What a vertex buffer uploads: the layout and the bytes of a mesh's vertex data.
struct VertexBufferData {
    ChannelInfo channels[kVertexChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
    uint32_t vertexCount = 0;
};

// What an index upload takes: 16-bit indices and the topologies of the submeshes that use them.
struct IndexBufferData {
    void* indices = nullptr;
    uint32_t count = 0;
    uint32_t hasTopologies = 0;  // bit t set when some submesh has topology t
};

// A mapped vertex stream.
struct VertexStreamData {
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
};

class VBO : public GfxDevice::VBOListNode {
  public:
    VBO();
    virtual ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UpdateVertexData(const VertexBufferData& buffer) = 0;
    virtual void UpdateIndexData(const IndexBufferData& buffer) = 0;
    virtual void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                         GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) = 0;
    virtual void DrawCustomIndexed(const ChannelAssigns& channels, void* indices, uint32_t indexCount,
                                   GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                   uint32_t drawVertexCount) = 0;
    virtual void Recreate() {}
    virtual bool MapVertexStream(VertexStreamData& outData, unsigned stream) = 0;
    virtual void UnmapVertexStream(unsigned stream) = 0;
    virtual bool IsVertexStreamMapped(unsigned stream) const { return m_IsStreamMapped[stream]; }
    // The device lost the buffer's contents (a lost context) while the data still exists.
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsIndexBufferLost() const { return false; }
    virtual bool IsVertexDataInClientMemory() const { return false; }
    virtual bool IsIndexDataInClientMemory() const { return false; }
    // Drops the buffer's CPU copy of the vertices.
    virtual void UnloadSourceVertices() {}
    virtual void SetNoCPUCopy(bool) {}
    virtual void SetVertexStreamMode(unsigned stream, int mode) { m_StreamModes[stream] = uint8_t(mode); }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetRuntimeMemorySize() const = 0;
    virtual void MarkBuffersLost() {}
    virtual void UseForGPUSkinning() {}
    virtual void ReleaseDeviceBuffers() = 0;

    int GetVertexStreamMode(unsigned stream) const { return m_StreamModes[stream]; }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }
    // True when some stream has that mode and holds channels.
    bool HasStreamWithMode(int mode) const;
    const StreamInfo& GetStream(unsigned stream) const { return m_Streams[stream]; }
    bool GetFlag() const { return m_Flag; }
    void SetFlag(bool flag) { m_Flag = flag; }

    // Device list membership (the device keeps every live buffer on its list).
    void LinkToList(GfxDevice::VBOListNode* head);
    void UnlinkFromList();

  protected:
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams];
    bool m_IsStreamMapped[kMaxVertexStreams];
    bool m_Flag;
    bool m_IndicesDynamic;
};

class BufferedVBO : public VBO {
  public:
    BufferedVBO();
    ~BufferedVBO() override;

    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    void UnloadSourceVertices() override { FreeVertexData(); }
    int GetRuntimeMemorySize() const override { return int(m_AllocatedSize); }

    // Copies every used stream whatever its mode.
    void BufferAllVertexData(const VertexBufferData& buffer);
    // Copies only the streams whose mode is 1 or 2.
    void BufferAccessibleVertexData(const VertexBufferData& buffer);
    void FreeVertexData();

    uint8_t* GetStreamDataPointer(unsigned stream) const;
    // Address of the channel in the first vertex, or null (stride 0) when the channel is absent.
    uint8_t* GetChannelDataPointer(int channel, uint32_t& outStride) const;
    void GetChannelDataPointers(uint8_t* outPointers[kVertexChannelCount],
                                uint32_t outStrides[kVertexChannelCount]) const;
    void GetChannelOffsetsAndStrides(uint32_t outOffsets[kVertexChannelCount],
                                     uint32_t outStrides[kVertexChannelCount]) const;

    uint8_t* GetVertexDataCopy() const { return m_VertexData; }
    uint32_t GetVertexDataSize() const { return m_VertexDataSize; }
    uint32_t GetBufferedVertexCount() const { return m_VertexCount; }
    const ChannelInfo& GetBufferedChannel(int channel) const { return m_Channels[channel]; }

  protected:
    struct BufferedStream {
        uint32_t channelMask = 0;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };
    // copyByMode[mode]: whether a stream of that mode is copied.
    void BufferVertexData(const VertexBufferData& buffer, const bool copyByMode[3]);

    ChannelInfo m_Channels[kVertexChannelCount];
    BufferedStream m_BufferedStreams[kMaxVertexStreams];
    uint8_t* m_VertexData = nullptr;
    uint32_t m_VertexDataSize = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_AllocatedSize = 0;
};

// Chunk modes of a dynamic buffer; a back end treats a mode it does not know as indexed triangles.
enum DynamicVBOChunkMode {
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,
    kDrawQuads = 2,
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
    kDrawIndexedQuads = 6
};

class DynamicVBO {
  public:
    DynamicVBO() = default;
    virtual ~DynamicVBO() {}
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // False when refused (too large, or a chunk is already out).
    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    virtual void Recreate() {}

  protected:
    uint32_t m_LastChunkShaderChannelMask = 0;
    uint32_t m_LastChunkStride = 0;
    uint32_t m_LastChunkVertices = 0;
    uint32_t m_LastChunkIndices = 0;
    int m_LastRenderMode = 0;
    bool m_LendedChunk = false;
};

// The interleaved layout the engine builds itself (dynamic batching, dynamic chunks).
int GetDefaultChannelByteSize(int channel);
int GetDefaultChannelFormat(int channel);
int GetDefaultChannelDimension(int channel);
// Bytes per vertex of the default layout for the channels in the mask.
uint32_t GetDefaultVertexStride(uint32_t channelMask);

// Expands quads (a, b, c, d) into triangles (a, b, c), (a, c, d); writes as many quads as fit in
// the destination. Returns the position after the last written index.
uint16_t* FillIndexBufferForQuads(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                  uint32_t quadCount);
// Copies vertexCount x stride bytes of one stream out of the vertex data.
void CopyStreamData(const VertexBufferData& buffer, void* destination, unsigned stream);
