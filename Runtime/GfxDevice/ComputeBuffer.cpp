/*
 * Ties a device compute buffer to the lifetime of a C++ object and links each object into a
 * process-wide list. The constructor takes a handle if a device exists; without one the handle
 * stays 0, and uploads and counter copies do nothing.
 */
#include "Runtime/GfxDevice/ComputeBuffer.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace {
ComputeBuffer* s_FirstLiveComputeBuffer = nullptr;
size_t s_LiveComputeBufferCount = 0;
}  // namespace

ComputeBuffer::ComputeBuffer(size_t count, size_t stride, uint32_t type)
    : m_Count(count),
      m_Stride(stride),
      m_Type(type),
      m_Handle(0),
      m_Previous(nullptr),
      m_Next(s_FirstLiveComputeBuffer) {
    // The new buffer goes in at the head, so the old head must point back to it.
    if (m_Next != nullptr) m_Next->m_Previous = this;
    s_FirstLiveComputeBuffer = this;
    ++s_LiveComputeBufferCount;
    if (IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        m_Handle = device.CreateComputeBufferID();
        device.CreateComputeBuffer(m_Handle, count, stride, type);
    }
}

ComputeBuffer::~ComputeBuffer() {
    // The device may be gone by now, in which case only the list is updated. The buffer is
    // destroyed before its ID is given back for reuse.
    if (m_Handle != 0 && IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        device.DestroyComputeBuffer(m_Handle);
        device.FreeComputeBufferID(m_Handle);
    }
    m_Handle = 0;
    if (m_Previous != nullptr) m_Previous->m_Next = m_Next;
    if (m_Next != nullptr) m_Next->m_Previous = m_Previous;
    if (s_FirstLiveComputeBuffer == this) s_FirstLiveComputeBuffer = m_Next;
    --s_LiveComputeBufferCount;
}

void ComputeBuffer::SetData(const void* data, size_t size) {
    if (data == nullptr || size == 0 || m_Handle == 0 || !IsGfxDevice()) return;
    // With 10 elements of 16 bytes and size 100, min(160, 100) / 16 = 6 elements, so 96 bytes go
    // up. A zero stride gives 0 instead of a division by zero.
    size_t bytes = m_Stride != 0 ? m_Stride * (std::min(m_Count * m_Stride, size) / m_Stride) : 0;
    GetGfxDevice().SetComputeBufferData(m_Handle, data, bytes);
}

void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset) {
    if (source == nullptr || destination == nullptr || source->m_Handle == 0 || destination->m_Handle == 0) return;
    if ((source->m_Type & (kAppend | kCounter)) == 0 || !IsGfxDevice()) return;
    GetGfxDevice().CopyComputeBufferCount(source->m_Handle, destination->m_Handle, destinationOffset);
}

size_t ComputeBuffer::GetLiveBufferCount() { return s_LiveComputeBufferCount; }
