#pragma once
// Software decoding of the mobile compressed formats (PVRTC 2/4 bpp, ETC2 RGB, RGBA1, RGBA8) into
// 32-bit R, G, B, A pixels, for devices that cannot sample them and for CPU pixel reads. Also the
// S3TC (DXT1/3/5) block decoder used by pixel reads of DXT textures.

#include <cstddef>
#include <cstdint>

#include "Runtime/Textures/TextureFormat.h"

// Decodes width x height of source into destination rows of destinationWidth pixels.
// sourceSize is the length of the source; bytes past it read as zeros (images that are not whole
// blocks, truncated data). False, with nothing written, for formats it does not decode and for
// PVRTC sizes that are not powers of two.
// PVRTC writes exactly width x height pixels; ETC2 decodes ceil(width/4) x ceil(height/4) blocks
// and writes the pixels that fall inside destinationWidth x destinationHeight.
bool DecompressMobileTextureFormat(TextureFormat format, int width, int height, const uint8_t* source,
                                   size_t sourceSize, int destinationWidth, int destinationHeight,
                                   uint32_t* destination);
// The same with one more argument, ignored (the texture callers pass it).
bool DecompressMobileTextureFormatEntry(TextureFormat format, int width, int height, const uint8_t* source,
                                        size_t sourceSize, int destinationWidth, int destinationHeight,
                                        uint32_t* destination, int ignored);

// One DXT1, DXT3 or DXT5 block (8 or 16 bytes) into 16 pixels of R, G, B, A bytes, pixel (i, j)
// at index i + 4 * j. False for other formats.
bool DecompressDXTBlock(TextureFormat format, const uint8_t* block, uint8_t out[64]);
