#pragma once
// The OpenGL ES 3.0 texture tables and uploads: engine texture formats to GL formats (with sRGB forms
// where the format has one), 2D mip chains, sub-rectangles, cube maps and 3D textures, converting the
// formats GL cannot take and decompressing on the CPU the compressed formats the GPU lacks; the
// render-texture and depth tables, the internal-format to (format, type) table for render-texture
// storage, the back-buffer format probe, and the ES 3 entry table and base capabilities the device's
// probe runs first. Every upload takes the size of its data: levels are read only inside it.

#include <cstddef>
#include <cstdint>

struct GraphicsCaps;

struct TextureFormatRowGLES30 {
    int32_t kind;  // 0 none, 1 upload as is, 2 convert first, 3 compressed
    uint32_t internalFormat;
    uint32_t srgbInternalFormat;  // 0: none
    uint32_t format;
    uint32_t type;
    int32_t convertTo;  // the texture format a kind-2 row converts to
};
const TextureFormatRowGLES30& GetTextureFormatRowGLES30(int format);
// Formats 10-12, 30-36 and 41-59 (the number taken modulo 64).
bool IsCompressedFormatGLES30(int format);
// Formats 3, 4, 10, 11 and 12.
bool IsSRGBCapableFormatGLES30(int format);
// The row's internal format, or its sRGB form when the format has one and colorSpace is 1 or 2.
uint32_t ChooseInternalFormatGLES30(int format, int colorSpace);
// "PVRTC", "DXT", "ETC1", "ATC", "ETC2", "EAC" or "UNKNOWN".
const char* GetCompressedFamilyName(int format);

uint32_t GetRenderTextureFormatGLES30(int renderTextureFormat);
uint32_t GetDepthFormatGLES30(int depthFormat);
uint32_t GetShadowDepthFormatGLES30(int depthFormat);
// Format 0 and type 0 for internal formats the table does not cover.
void GetFormatAndTypeGLES30(uint32_t internalFormat, uint32_t* format, uint32_t* type);
// The internal format of the bound framebuffer's colour buffer from its channel bits; 0 when none fits.
uint32_t GetBackBufferFormatGLES30();

void UploadTexture2DGLES30(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                           int format, int mipCount, int skipLevels, int colorSpace);
void UploadTextureSubData2DGLES30(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                  int width, int height, int format);
void UploadTextureCubeGLES30(int textureID, const uint8_t* data, size_t dataSize, int faceStride, int size, int format,
                             int mipCount, int colorSpace);
void UploadTexture3DGLES30(int textureID, const uint8_t* data, size_t dataSize, int width, int height, int depth,
                           int format, int mipCount);

// Fills the ES 3 table of optional entries with the ES 3 core functions and makes it the active one.
void SetupGLES3ExtensionFunctions();
// The entry table, then the shared probe and the ES 3 base limits; true when the program-binary cache
// is usable.
bool InitGLES3BaseCaps(GraphicsCaps& caps);
