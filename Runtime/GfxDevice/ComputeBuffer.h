#pragma once
// The native side of compute buffers: element count, stride and type, a device handle, and the
// process-wide list of live buffers.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ComputeBuffer {
  public:
    // The managed ComputeBufferType values.
    enum Type : uint32_t { kDefault = 0, kRaw = 1, kAppend = 2, kCounter = 4, kDrawIndirect = 256 };

    ComputeBuffer(size_t count, size_t stride, uint32_t type);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    // Uploads whole elements only, never more than the buffer holds.
    void SetData(const void* data, size_t size);
    // The hidden counter of an append or counter buffer into another buffer.
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset);

    size_t GetCount() const { return m_Count; }
    size_t GetStride() const { return m_Stride; }
    uint32_t GetType() const { return m_Type; }
    ComputeBufferID GetBufferHandle() const { return m_Handle; }
    static size_t GetLiveBufferCount();

  private:
    size_t m_Count;
    size_t m_Stride;
    uint32_t m_Type;
    ComputeBufferID m_Handle;
    ComputeBuffer* m_Previous;
    ComputeBuffer* m_Next;
};
