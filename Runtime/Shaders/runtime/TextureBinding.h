#pragma once
// The runtime texture stage of a fixed-function pass ("SetTexture"), as the devices' texture-combiner
// code reads it.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Tintora {

struct TextureBinding {
    int32_t textureName = -1;
    int32_t matrixName = -1;
    uint32_t colorCombiner = 0x01010000u;
    uint32_t alphaCombiner = 0x01050004u;
    VectorVal constantColor;
    bool hasConstantColor = false;
};

}  // namespace Tintora
