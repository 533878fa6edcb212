/*
 * Ties the lifetime of a native GPU buffer to a managed object and passes data to it through
 * internal calls. Ctor has the engine create the buffer, m_Ptr holds it, and Dispose, Release and
 * Finalize all end in the private Dispose(bool), which destroys it and sets m_Ptr to 0.
 */
#include "scripting-api/rendering/ComputeBuffer.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

void ComputeBuffer::Ctor(int32_t count, int32_t stride, ComputeBufferType type) {
    // Cleared before InitBuffer, so that if the creation raises an exception, a later Dispose or
    // finalizer finds 0.
    m_Ptr = 0;
    InitBuffer(this, count, stride, type);
}

void ComputeBuffer::InitBuffer(ComputeBuffer* self, int32_t count, int32_t stride, ComputeBufferType type) {
    ICallCell<ICall::ComputeBuffer_InitBuffer>::Invoke(self, count, stride, static_cast<int32_t>(type));
}
void ComputeBuffer::DestroyBuffer(ComputeBuffer* self) { ICallCell<ICall::ComputeBuffer_DestroyBuffer>::Invoke(self); }

// The runtime has no way to withdraw a finalizer: after Dispose the finalizer finds m_Ptr 0 and
// releases nothing.
void ComputeBuffer::Dispose() { Dispose(true); }
void ComputeBuffer::Finalize() { Dispose(false); }
// The flag is unnamed because both callers need the same work. DestroyBuffer must come first: it
// receives only the object, so clearing m_Ptr earlier would lose the native buffer.
void ComputeBuffer::Dispose(bool /*disposing*/) {
    DestroyBuffer(this);
    m_Ptr = 0;
}

void ComputeBuffer::SetData(managed::ArrayBase* data) {
    // Tested here because the next line already reads the element size from the array.
    if (data == nullptr) managed::ThrowNew<System::NullReferenceException>("%s", "");
    // The element size comes from the array itself: an array of 16-byte structs passes 16.
    InternalSetData(data, static_cast<int32_t>(data->GetElementSize()));
}
void ComputeBuffer::InternalSetData(managed::ArrayBase* data, int32_t elemSize) {
    ICallCell<ICall::ComputeBuffer_InternalSetData>::Invoke(this, data, elemSize);
}
void ComputeBuffer::CopyCount(ComputeBuffer* src, ComputeBuffer* dst, int32_t dstOffset) {
    ICallCell<ICall::ComputeBuffer_CopyCount>::Invoke(src, dst, dstOffset);
}

MORVA_BIND(ComputeBuffer) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.Interface<System::IDisposable>();
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    // Both overloads become .ctor, so the signature is what tells them apart.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(int32_t, int32_t)), kCtor);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(int32_t, int32_t, ComputeBufferType)), kCtor);
    MORVA_OVERLOAD(Dispose, (void()), MethodAttr::Public | MethodAttr::Virtual);
    MORVA_OVERLOAD(Dispose, (void(bool)), MethodAttr::Private);
    MORVA_METHOD(Release);
    MORVA_METHOD(SetData);
    MORVA_METHOD(CopyCount, kStatic);
    MORVA_METHOD(InitBuffer, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(DestroyBuffer, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(InternalSetData, MethodAttr::Private);
}

void RegisterComputeBufferApiClasses() {
    managed::ClassList<ComputeBufferType, ComputeBuffer>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
