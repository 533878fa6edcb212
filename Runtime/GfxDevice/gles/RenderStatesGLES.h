#pragma once
// The render-state objects of both OpenGL ES devices: each is the descriptor followed by the GL
// enums translated once when the object is made. Devices intern them in ordered maps keyed by the
// whole descriptor (compared as bytes, padding zeroed), so equal descriptors give the same object
// and a state change is a pointer comparison.

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/GfxDeviceStates.h"

struct DeviceBlendState {
    GfxBlendState desc;
};
struct DeviceDepthState {
    GfxDepthState desc;
    uint32_t glFunc;
};
struct DeviceStencilState {
    GfxStencilState desc;
    uint32_t glEnums[8];  // front func, fail, depth-fail, pass; then the back ones
};
struct DeviceRasterState {
    GfxRasterState desc;
};

// Byte-wise ordering of fully initialised descriptors.
template <typename T>
struct GlesDescLess {
    bool operator()(const T& a, const T& b) const;
};

// The interned objects of one device; the device frees them with FreeRenderStatesGLES.
struct RenderStateMapsGLES {
    std::map<GfxBlendState, DeviceBlendState*, GlesDescLess<GfxBlendState>> blend;
    std::map<GfxDepthState, DeviceDepthState*, GlesDescLess<GfxDepthState>> depth;
    std::map<GfxStencilState, DeviceStencilState*, GlesDescLess<GfxStencilState>> stencil;
    std::map<GfxRasterState, DeviceRasterState*, GlesDescLess<GfxRasterState>> raster;
};

// The translation tables of a device level: comparison functions 0-8 (index 0 differs between the
// levels), stencil operations 0-7, blend factors 0-10, blend operations 0-4. Indices outside a table
// take its entry 0.
struct RenderStateTablesGLES {
    uint32_t compare[9];
    uint32_t stencilOps[8];
    uint32_t blendFactors[11];
    uint32_t blendOps[5];
};
uint32_t LookupRenderStateEnumGLES(const uint32_t* table, int count, int index);
inline uint32_t CompareEnumGLES(const RenderStateTablesGLES& t, int i) {
    return LookupRenderStateEnumGLES(t.compare, 9, i);
}
inline uint32_t BlendFactorEnumGLES(const RenderStateTablesGLES& t, int i) {
    return LookupRenderStateEnumGLES(t.blendFactors, 11, i);
}
inline uint32_t BlendOpEnumGLES(const RenderStateTablesGLES& t, int i) {
    return LookupRenderStateEnumGLES(t.blendOps, 5, i);
}

DeviceBlendState* InternBlendStateGLES(RenderStateMapsGLES& maps, const GfxBlendState& state);
DeviceDepthState* InternDepthStateGLES(RenderStateMapsGLES& maps, const RenderStateTablesGLES& tables,
                                       const GfxDepthState& state);
DeviceStencilState* InternStencilStateGLES(RenderStateMapsGLES& maps, const RenderStateTablesGLES& tables,
                                           const GfxStencilState& state);
DeviceRasterState* InternRasterStateGLES(RenderStateMapsGLES& maps, const GfxRasterState& state);
void FreeRenderStatesGLES(RenderStateMapsGLES& maps);

class GfxDevice;
// What both devices mirror of the GL render state, and the interned state objects they last set.
struct GlesRenderStateMirror {
    int32_t blendEnabled = -1;
    uint32_t blendFuncs[4];
    uint32_t blendEquations[2];
    int32_t cullMode = -1;
    uint8_t flipBackface = 0;
    uint8_t userBackface = 0;
    int32_t scissorEnabled = -1;
    float slopeDepthBias = -1000.0f, depthBias = -1000.0f;
    int32_t colorMask = -1;
    int32_t activeTextureUnit = -1;
    int32_t viewport[4] = {};
    int32_t scissorRect[4] = {};
    RenderStateMapsGLES renderStates;
    const DeviceBlendState* currentBlend = nullptr;
    const DeviceDepthState* currentDepth = nullptr;
    const DeviceStencilState* currentStencil = nullptr;
    const DeviceRasterState* currentRaster = nullptr;
    int32_t stencilRef = -1;
};
// Clears the buffers of the flags (bit 0 colour, 1 depth, 2 stencil) of the bound target, opening the
// writes each needs and then putting the colour mask, depth and stencil states set before it back.
void ClearBuffersGLES(GfxDevice& device, GlesRenderStateMirror& mirror, uint32_t clearFlags, const float* color,
                      float depth, int stencil);
// Cull mode and depth bias of the raster state, issuing only what differs from the mirror.
void ApplyRasterStateGLES(GlesRenderStateMirror& mirror, const DeviceRasterState* state);
