#pragma once
// The objects the device client hands out in place of the real device's: the main thread keeps the
// description, the real device (directly or on the render worker) fills in the real counterpart.

#include <atomic>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"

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
