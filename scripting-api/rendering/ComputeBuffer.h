#pragma once
// MorvaEngine.ComputeBuffer: a GPU buffer of count elements of stride bytes, owned from construction
// until Dispose, Release or finalization. A buffer collected without Dispose hands its native buffer
// to the main thread, which releases it at the end of the frame.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/ManagedClass.h"

namespace MorvaEngine {

enum class ComputeBufferType : int32_t { Default = 0, Raw = 1, Append = 2, Counter = 4, DrawIndirect = 256 };
MORVA_ENUM("MorvaEngine", ComputeBufferType, Default, Raw, Append, Counter, DrawIndirect)

class ComputeBuffer : public System::Object {
    MORVA_CLASS("MorvaEngine", ComputeBuffer, System::Object)
  public:
    // ArgumentException for a negative count or stride.
    ComputeBuffer(int32_t count, int32_t stride) : ComputeBuffer(count, stride, ComputeBufferType::Default) {}
    ComputeBuffer(int32_t count, int32_t stride, ComputeBufferType type) { Ctor(count, stride, type); }
    explicit ComputeBuffer(managed::NoConstructorTag) {}
    void Ctor(int32_t count, int32_t stride) { Ctor(count, stride, ComputeBufferType::Default); }
    void Ctor(int32_t count, int32_t stride, ComputeBufferType type);

    virtual void Dispose();
    // The virtual Dispose.
    void Release() { Dispose(); }
    void Finalize();

    // Whole elements of the array's element size, at most count × stride bytes; a null array raises
    // NullReferenceException.
    void SetData(managed::ArrayBase* data);
    // The hidden counter of an append or counter buffer, written into dst at dstOffset bytes.
    static void CopyCount(ComputeBuffer* src, ComputeBuffer* dst, int32_t dstOffset);

    static void InitBuffer(ComputeBuffer* self, int32_t count, int32_t stride, ComputeBufferType type);
    static void DestroyBuffer(ComputeBuffer* self);

    // The native buffer; 0 once released.
    intptr_t m_Ptr = 0;

  private:
    void Dispose(bool disposing);
    void InternalSetData(managed::ArrayBase* data, int32_t elemSize);
};

void RegisterComputeBufferApiClasses();

}  // namespace MorvaEngine
