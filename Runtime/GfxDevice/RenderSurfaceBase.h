#pragma once
// The fields every device's render surface record begins with (the threaded client's record too).

#include <cstdint>

struct RenderSurfaceBase {
    int32_t textureID = 0;  // 0 for surfaces without a texture
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    int32_t flags = 0;   // 0x02 mipmapped, 0x04 sRGB, 0x08 compare sampling, 0x80 generate mipmaps
    int16_t format = 0;  // colour: render-texture format; depth: 0 none, 1 16-bit, 2 24-bit with stencil
    uint8_t isColor = 0;
    uint8_t isBackbuffer = 0;
};
