#pragma once
// Geometry and per-draw uniforms of the Metal device live in framework buffers. The CPU never waits
// for the GPU: memory a frame in flight may still read is dropped (the framework keeps it alive for
// the command buffer) and replaced by a new buffer.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/VBO.h"

namespace mtl {
class Buffer;
class RenderCommandEncoder;
}  // namespace mtl
class GfxDeviceMetal;

// Buffer helpers (resource options 0).
mtl::Buffer* MetalNewBuffer(const void* bytes, uint64_t length);
uint8_t* MetalBufferPointer(mtl::Buffer* buffer, uint64_t offset);
// Keeps the buffer (copying bytes to its start) when it has that length and no new one is forced;
// otherwise makes a new one and releases the old.
mtl::Buffer* MetalUpdateBuffer(mtl::Buffer* buffer, bool forceNew, const void* bytes, uint64_t length,
                               uint64_t* outActualLength);

// One slice of a three-slice pool; the slice of frame F is F mod 3.
struct MetalChunkBuffer {
    mtl::Buffer* buffer = nullptr;  // strong
    uint64_t capacity = 0;          // 0 forces a new buffer at the next reservation
    uint64_t used = 0;
    int32_t frame = 0;
    // Room for length bytes (rounded up to 64) after used; a new, exact-sized buffer when it does not fit.
    void Reserve(uint64_t length);
    void Commit(uint64_t length) { used += (length + 63) & ~uint64_t(63); }
};
// Selects pool[frame mod 3]: a slice the GPU may still read (its frame after the completed one) is
// replaced at its next reservation.
MetalChunkBuffer* BeginMetalChunkFrame(MetalChunkBuffer pool[3], int frame, int completedFrame);

// The process-wide pool of 16-bit index lists made at draw time.
void BeginSharedIndexPoolFrame(int frame, int completedFrame);
// At most 64000 indices per chunk; byteLength receives the chunk's size.
uint16_t* AcquireSharedIndexChunk(uint32_t indexCount, uint32_t* outByteLength);
MetalChunkBuffer* GetSharedIndexPoolSlice();
void ReleaseSharedIndexPool();

class MetalConstantBufferRing {
  public:
    static constexpr int kBufferSize = 524288;
    void Reset();
    void BeginFrame(int frame);
    void SetCompletedFrame(int frame) { m_CompletedFrame = frame; }
    void NextBuffer();
    void CloseBlock();
    void AddStage(int shaderType, int size);
    void FinishLayout();
    void CopyBlockForward();
    void BindStage(int shaderType, mtl::RenderCommandEncoder* encoder);
    uint8_t* GetStageData(int shaderType) const { return m_Contents + m_BlockStart + m_StageOffsets[shaderType]; }
    int GetBlockStart() const { return m_BlockStart; }
    int GetBlockSize() const { return m_BlockSize; }
    int GetCurrentIndex() const { return m_Current; }
    mtl::Buffer* GetBuffer(int index) const { return m_Buffers[index]; }

  private:
    int m_BlockStart = 0;
    int m_StageOffsets[6] = {};
    int m_BlockSize = 0;
    mtl::Buffer* m_Buffers[4] = {};
    uint8_t* m_Contents = nullptr;
    int m_Current = 0;
    int m_Frame = 0;
    int m_CompletedFrame = 0;
    int m_LastUse[4] = {};
};

// Primitive count of n indices in a topology (0 triangles ... 5 points; 0 for any other).
int MetalPrimitiveCount(int topology, uint32_t indexCount);

class MetalVBO : public VBO {
  public:
    explicit MetalVBO(GfxDeviceMetal& device) : m_Device(device) {}
    ~MetalVBO() override;
    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, void* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override;
    void ReleaseDeviceBuffers() override;

    mtl::Buffer* GetStreamBuffer(int stream) const { return m_StreamBuffers[stream]; }
    mtl::Buffer* GetIndexBuffer() const { return m_IndexBuffer; }
    uint32_t GetStrideWord() const { return m_StrideWord; }

  private:
    bool BindForDraw(const ChannelAssigns& channels);

    GfxDeviceMetal& m_Device;
    mtl::Buffer* m_StreamBuffers[4] = {};
    mtl::Buffer* m_IndexBuffer = nullptr;
    ChannelInfo m_Channels[kVertexChannelCount] = {};
    uint32_t m_IndexByteLength = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_StrideWord = 0;
};

class DynamicMetalVBO : public DynamicVBO {
  public:
    static constexpr uint32_t kQuadIndexBufferQuads = 16380;
    DynamicMetalVBO(GfxDeviceMetal& device, uint32_t vertexChunkSize, uint32_t indexChunkSize);
    ~DynamicMetalVBO() override;
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int chunkMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void BeginFrame(int frame);
    // Immediate-mode geometry: 76-byte vertices copied and drawn at once.
    void DrawImmediate(int primitive, int texCoordCount, const ChannelAssigns& channels, uint32_t vertexCount,
                       const void* vertices);

    const MetalChunkBuffer& GetVertexSlice() const { return *m_CurrentVertexSlice; }
    const MetalChunkBuffer& GetIndexSlice() const { return *m_CurrentIndexSlice; }
    mtl::Buffer* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

  private:
    void BuildQuadIndexBuffer();

    GfxDeviceMetal& m_Device;
    MetalChunkBuffer m_IndexSlices[3];
    MetalChunkBuffer m_VertexSlices[3];
    MetalChunkBuffer* m_CurrentVertexSlice = nullptr;
    MetalChunkBuffer* m_CurrentIndexSlice = nullptr;
    uint32_t m_VertexOffset = 0;
    uint32_t m_IndexOffset = 0;
    mtl::Buffer* m_QuadIndexBuffer = nullptr;
};
