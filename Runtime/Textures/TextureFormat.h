#pragma once
// Texture format numbers and every per-format property: bytes per pixel, minimum mip size, block
// size, the byte size of an image and of a mip chain. Everything here is a pure function.

#include <cstdint>

enum TextureFormat : int32_t {
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRGBAHalf = 17,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatATF_RGB_DXT1 = 38,
    kTexFormatATF_RGBA_JPG = 39,
    kTexFormatATF_RGB_JPG = 40,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatCount = 60
};

int GetTextureFormatBytesPerPixel(TextureFormat format);
int GetTextureFormatRowBytes(int width, TextureFormat format);
int GetTextureFormatMinimumSize(TextureFormat format);
int GetTextureFormatBlockSize(TextureFormat format);
bool IsValidTextureFormat(TextureFormat format);
// Formats the image views and the blitter accept: 1-8, 13, 14, 17.
bool IsImageFormat(TextureFormat format);
// The block, PVRTC, ATF, ETC/EAC and ASTC families (10-12, 30-36, 38-59).
bool IsCompressedTextureFormat(TextureFormat format);
bool IsAnyDXTFormat(TextureFormat format);
bool IsDepthRenderTextureFormat(int renderTextureFormat);

// Byte sizes in 32-bit signed arithmetic, as every caller stores them (wrap-around, not undefined).
int CalculateImageSize(int width, int height, TextureFormat format);
int CalculateImageSizeMetal(int width, int height, TextureFormat format);
int CalculateMipLevelCount(int width, int height, int depth);
int CalculateMipMapOffset(int width, int height, TextureFormat format, int levelCount);
int CalculateImageMipMapSize(int width, int height, TextureFormat format);

// The same sizes in 64-bit arithmetic, for checking sizes that come from outside (files, scripts)
// before anything is allocated; -1 for negative dimensions.
int64_t CalculateImageSize64(int64_t width, int64_t height, TextureFormat format);
int64_t CalculateImageMipMapSize64(int64_t width, int64_t height, TextureFormat format);
