#pragma once
// The device-side record of one skinned mesh deformed on the GPU: how many vertices, which channels,
// the source stride, the vertex buffer receiving the skinned vertices and the bones per vertex. A
// device that can skin on the GPU makes one per skinned mesh (CreateGPUSkinningInfo); the record
// keeps what it needs to run the skin (source data, bone matrices, programs) itself.

#include <cstdint>

class Matrix4x4f;
class VBO;

class GPUSkinningInfo {
  public:
    GPUSkinningInfo() = default;
    virtual ~GPUSkinningInfo() {}
    GPUSkinningInfo(const GPUSkinningInfo&) = delete;
    GPUSkinningInfo& operator=(const GPUSkinningInfo&) = delete;

    virtual int GetVertexCount() const { return m_VertexCount; }
    virtual uint32_t GetChannelMap() const { return m_ChannelMap; }
    virtual int GetStride() const { return m_Stride; }
    virtual VBO* GetDestVBO() const { return m_DestVBO; }
    virtual int GetBonesPerVertex() const { return m_BonesPerVertex; }
    virtual void SetVertexCount(int count) { m_VertexCount = count; }
    // Bit 0 position, bit 1 normal, bit 5 tangent.
    virtual void SetChannelMap(uint32_t channels) { m_ChannelMap = channels; }
    virtual void SetStride(int stride) { m_Stride = stride; }
    virtual void SetDestVBO(VBO* vbo) { m_DestVBO = vbo; }
    virtual void SetBonesPerVertex(int bones) { m_BonesPerVertex = bones; }

    // The mesh's vertices (GetStride bytes each) and its bone influences: per vertex an int32 index
    // (1 bone), two float weights and two int32 indices (2 bones) or four of each (4 bones). Uploaded
    // when the source storage had to change or dirty is set.
    virtual void UpdateSourceData(const void* vertices, const void* influences, bool dirty) = 0;
    virtual void UpdateSourceBones(int boneCount, const Matrix4x4f* matrices) = 0;
    // Queues the skin; flush runs every queued skin (the last skin of a batch passes true).
    virtual void SkinOnGPU(bool flush) = 0;

  protected:
    int32_t m_VertexCount = 0;
    uint32_t m_ChannelMap = 0;
    int32_t m_Stride = 0;
    VBO* m_DestVBO = nullptr;
    int32_t m_BonesPerVertex = 4;
};
