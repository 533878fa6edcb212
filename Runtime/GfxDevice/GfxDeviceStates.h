#pragma once
// The render-state descriptions a pass resolves from its values and hands to the device, which makes
// immutable state objects of them (CreateBlendState, CreateDepthState, CreateRasterState,
// CreateStencilState).

#include <cstdint>

struct GfxBlendState {
    int32_t srcBlend = 1;
    int32_t dstBlend = 0;
    int32_t srcBlendAlpha = 1;
    int32_t dstBlendAlpha = 0;
    int32_t blendOp = 0;
    int32_t blendOpAlpha = 0;
    int32_t renderTargetWriteMask = 15;
    int32_t alphaTest = 0;  // comparison function, 0 off
    bool alphaToMask = false;
};

struct GfxDepthState {
    bool depthWrite = true;
    int32_t depthFunc = 4;
};

struct GfxRasterState {
    int32_t cullMode = 2;  // 0 off, 1 front, 2 back
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
};

struct GfxStencilState {
    bool stencilEnable = false;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
    int32_t stencilFuncFront = 8;
    int32_t stencilPassOpFront = 0;
    int32_t stencilFailOpFront = 0;
    int32_t stencilZFailOpFront = 0;
    int32_t stencilFuncBack = 8;
    int32_t stencilPassOpBack = 0;
    int32_t stencilFailOpBack = 0;
    int32_t stencilZFailOpBack = 0;
};
