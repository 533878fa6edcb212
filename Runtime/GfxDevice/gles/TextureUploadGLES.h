#pragma once
// The ES 2 texture formats and uploads: engine texture formats to GL formats, 2D textures with their
// mip chains, cube maps and sub-rectangles, with conversion or software decompression when the GPU
// lacks a format; read-back of the current render target; and the fixed attribute set-up of
// vertex channels. Every upload takes the size of its data: levels are read only inside it.

#include <cstddef>
#include <cstdint>

class ImageReference;
class ChannelAssigns;
class BufferedVBO;

struct GlesTextureFormatRow {
    int32_t linearFormat;  // <= 0: no GL format
    int32_t srgbFormat;
    int32_t type;      // 0 for compressed formats
    int32_t fallback;  // 0: RGBA32
};
// The row of a texture format; formats above 36 have none (all zero).
const GlesTextureFormatRow& GetGlesTextureFormatRow(int format);
bool IsGlesCompressedTextureFormat(int format);
// Bytes of one compressed level as glCompressedTexImage2D takes them; 0 for other formats.
int GetGlesCompressedImageSize(int format, int width, int height);

// The format the data is uploaded in: the format itself when the GPU takes it, else its fallback
// (compressed formats are decompressed, with one warning per call).
int ChooseUploadFormat(int format, bool* compressed, bool* decompress);

void UploadTexture2DGLES(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                         int format, int mipCount, int skipLevels, int colorSpace);
void UploadTextureSubData2DGLES(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace);
void UploadTextureCubeGLES(int textureID, const uint8_t* data, size_t dataSize, int faceStride, int size, int format,
                           int mipCount, int colorSpace);
// Reads a rectangle of the current render target into the image at (destX, destY); the rectangle is
// clipped to the image. False for image formats it does not read and for empty rectangles.
bool ReadbackImageGLES(ImageReference& image, int x, int y, int width, int height, int destX, int destY);

// Vertex attributes: which slots are enabled (bit per vertex-input slot), switched only on change.
void DisableAllVertexAttributes();
uint32_t GetEnabledVertexAttributeSlots();
// Records which slots the caller left enabled after setting GL's attribute arrays itself.
void SetEnabledVertexAttributeSlots(uint32_t slots);
// Per channel (vertex, normal, colour, texcoord0, texcoord1, tangent): data pointer or buffer offset,
// stride, component count and GL type. Slots the channel map targets are enabled and fed; slots of
// missing channels and slots no longer targeted are disabled.
void SetupVertexAttributes(const ChannelAssigns& channels, const void* const* pointers, const int* strides,
                           const int* componentCounts, const uint32_t* types, uint32_t missingChannels);

// The indexed draw of a vertex buffer: binds the buffers (GL buffers when given, else the buffer's CPU
// copy), feeds the channels to their fixed attribute locations, draws 16-bit indices (an offset into
// the index buffer, or a pointer without one) and adds the draw to the device's statistics.
void DrawVBOGLES(const BufferedVBO& vbo, uint32_t vertexBuffer, uint32_t indexBuffer, const ChannelAssigns& channels,
                 const void* indices, int indexCount, int topology, int vertexCount);
