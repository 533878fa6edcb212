// ComputeBuffer and Material.SetBuffer: the native compute buffer behind a managed buffer's m_Ptr.
// Buffers released by their finalizer are handed to the main thread: the device and the list of live
// buffers belong to it, and no context is current on the finalizer thread.
#include <cstdint>
#include <string>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/ShaderPropertyIDs.h"
#include "Runtime/Shaders/assets/Material.h"
#include "platform/managed/Array.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/ICallString.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/rendering/ComputeBuffer.h"
#include "scripting-api/rendering/Material.h"

namespace MorvaEngine {
namespace {

::ComputeBuffer* ComputeBufferNative(MorvaEngine::ComputeBuffer* buffer) {
    return buffer != nullptr ? reinterpret_cast<::ComputeBuffer*>(buffer->m_Ptr) : nullptr;
}

void DeleteComputeBufferOnMainThread(void* buffer) {
    MORVA_DELETE(static_cast<::ComputeBuffer*>(buffer), MemoryLabel::GfxDevice);
}

void ComputeBuffer_InitBuffer(MorvaEngine::ComputeBuffer* self, int32_t count, int32_t stride, int32_t type) {
    if (self == nullptr) RaiseNullException("GetRef");
    // The native sizes are unsigned: a negative value would become a huge buffer.
    if (count < 0 || stride < 0)
        RaiseArgumentException("ComputeBuffer count (%d) and stride (%d) must not be negative", count, stride);
    self->m_Ptr = reinterpret_cast<intptr_t>(MORVA_NEW(::ComputeBuffer, MemoryLabel::GfxDevice)(
        static_cast<size_t>(count), static_cast<size_t>(stride), static_cast<uint32_t>(type)));
}

void ComputeBuffer_DestroyBuffer(MorvaEngine::ComputeBuffer* self) {
    ::ComputeBuffer* buffer = ComputeBufferNative(self);
    if (buffer == nullptr) return;
    if (Thread::CurrentThreadIsMainThread())
        DeleteComputeBufferOnMainThread(buffer);
    else
        managed::PostToMainThread(&DeleteComputeBufferOnMainThread, buffer);
}

void ComputeBuffer_InternalSetData(MorvaEngine::ComputeBuffer* self, managed::ArrayBase* data, int32_t elemSize) {
    ::ComputeBuffer* buffer = ComputeBufferNative(self);
    if (buffer == nullptr) RaiseNullException("GetRef");
    if (data == nullptr || elemSize <= 0) return;
    // Both factors are 32-bit; their product is taken in 64 bits and clipped by the native side.
    const uint64_t bytes = static_cast<uint64_t>(elemSize) * static_cast<uint64_t>(data->Length());
    buffer->SetData(data->Data(), static_cast<size_t>(bytes));
}

void ComputeBuffer_CopyCount(MorvaEngine::ComputeBuffer* src, MorvaEngine::ComputeBuffer* dst, int32_t dstOffset) {
    ::ComputeBuffer::CopyCount(ComputeBufferNative(src), ComputeBufferNative(dst), static_cast<uint32_t>(dstOffset));
}

void Material_SetBuffer(MorvaEngine::Material* self, System::String* name, MorvaEngine::ComputeBuffer* buffer) {
    Morva::Material& material = ScriptingObjectToMaterialOrThrow(self);
    const std::string utf8 = ICallString::ToUTF8(name);
    const int32_t nameID = ScriptingStringToFastPropertyName(ICallString::IsNull(name) ? nullptr : utf8.c_str());
    const ::ComputeBuffer* native = ComputeBufferNative(buffer);
    material.SetBuffer(nameID, native != nullptr ? native->GetBufferHandle() : 0);
}

// Work the finalizer thread handed over (released compute buffers and web requests), once a frame.
void RunFinalizerHandoffs() { managed::RunMainThreadQueue(); }

}  // namespace

void RegisterComputeBufferBindings() {
    RegisterICall<ICall::ComputeBuffer_InitBuffer>(&ComputeBuffer_InitBuffer);
    RegisterICall<ICall::ComputeBuffer_DestroyBuffer>(&ComputeBuffer_DestroyBuffer);
    RegisterICall<ICall::ComputeBuffer_InternalSetData>(&ComputeBuffer_InternalSetData);
    RegisterICall<ICall::ComputeBuffer_CopyCount>(&ComputeBuffer_CopyCount);
    RegisterICall<ICall::Material_SetBuffer>(&Material_SetBuffer);
    GetPlayerSeams().frameEndCleanup.Install(FrameEndCleanupStep::kRunFinalizerHandoffs, &RunFinalizerHandoffs);
}

}  // namespace MorvaEngine
