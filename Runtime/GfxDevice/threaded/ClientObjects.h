#pragma once
// The objects the device client hands out in place of the real device's: the main thread keeps the
// description, the real device (directly or on the render worker) fills in the real counterpart.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Shaders/runtime/TextureBinding.h"

struct ClientBlendState {
    GfxBlendState desc;
    DeviceBlendState* realState = nullptr;
};
struct ClientDepthState {
    GfxDepthState desc;
    DeviceDepthState* realState = nullptr;
};
struct ClientStencilState {
    GfxStencilState desc;
    DeviceStencilState* realState = nullptr;
};
struct ClientRasterState {
    GfxRasterState desc;
    DeviceRasterState* realState = nullptr;
};

// Texture combiners: the client keeps the bindings (the worker makes the real combiners from this copy,
// and the count sizes every set command); the real device's object arrives later when threaded.
struct ClientTextureCombiners {
    TextureCombinersHandle* realCombiners = nullptr;
    std::vector<Tintora::TextureBinding> bindings;
    int32_t count = 0;
};

// A compute program: the handle the client hands out is this object's address; the real device's handle
// arrives later when threaded.
struct ClientComputeProgram {
    ComputeProgramHandle realProgram = 0;
};

// A compute constant buffer: the handle the client hands out is this record's address. The worker reads
// the device's handle at byte 0 and the size at byte 8.
struct ClientConstantBuffer {
    ConstantBufferHandle realBuffer = 0;
    uint32_t size = 0;
};
static_assert(offsetof(ClientConstantBuffer, realBuffer) == 0 && offsetof(ClientConstantBuffer, size) == 8,
              "the worker finds the handle and the size where the command stream says");

// Surface states the client tracks for restore decisions.
enum ClientSurfaceState {
    kClientSurfaceNothingToKeep = 0,
    kClientSurfaceCleared = 1,
    kClientSurfaceDrawn = 2,
    kClientSurfaceLeftWithContents = 3
};

struct ClientRenderSurface : RenderSurfaceBase {
    RenderSurfaceHandle realSurface = nullptr;
    int32_t depthFormat = 0;
    int32_t state = kClientSurfaceNothingToKeep;
};

// Identity of a threaded vertex buffer in every command: the worker stores the real buffer here. The main
// thread reads it only for the buffer's memory size, without a lock.
struct ThreadedVBOCell {
    std::atomic<VBO*> realVBO{nullptr};
};

inline ClientRenderSurface* AsClientSurface(RenderSurfaceHandle handle) {
    return static_cast<ClientRenderSurface*>(handle);
}

// What the client hands out for a device's skinning record: the shape queries and setters go to the
// real record (made on the calling thread), the destination buffer stays the caller's (a threaded
// buffer, whose real buffer the skin command resolves), and the work goes through the device's own
// skinning operations.
class ClientGPUSkinningInfo : public GPUSkinningInfo {
  public:
    explicit ClientGPUSkinningInfo(GPUSkinningInfo* real) : m_RealInfo(real) {}
    GPUSkinningInfo* GetRealInfo() const { return m_RealInfo; }

    int GetVertexCount() const override { return m_RealInfo->GetVertexCount(); }
    uint32_t GetChannelMap() const override { return m_RealInfo->GetChannelMap(); }
    int GetStride() const override { return m_RealInfo->GetStride(); }
    VBO* GetDestVBO() const override { return m_DestVBO; }
    int GetBonesPerVertex() const override { return m_RealInfo->GetBonesPerVertex(); }
    void SetVertexCount(int count) override { m_RealInfo->SetVertexCount(count); }
    void SetChannelMap(uint32_t channels) override { m_RealInfo->SetChannelMap(channels); }
    void SetStride(int stride) override { m_RealInfo->SetStride(stride); }
    void SetDestVBO(VBO* vbo) override { m_DestVBO = vbo; }
    void SetBonesPerVertex(int bones) override { m_RealInfo->SetBonesPerVertex(bones); }
    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateSourceBones(int, const Matrix4x4f*) override {}
    void SkinOnGPU(bool) override {}

  private:
    GPUSkinningInfo* m_RealInfo;
};
