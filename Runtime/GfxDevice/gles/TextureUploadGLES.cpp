/*
 * Turns engine texture data into GL textures, reads render targets back into images, and feeds
 * vertex channels to indexed draws. An upload picks a format GL can take, binds the texture
 * through the device, then prepares each level (as is, converted or decompressed) and hands it
 * over; the bind must come first because GL's upload calls act on the bound texture. A draw works
 * out pointers, types and missing channels before it sets the attributes. The mask of enabled
 * attribute slots carries over between draws, so code that switches attribute arrays elsewhere has
 * to update it.
 */
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/MobileTextureDecompression.h"
#include "Runtime/Textures/TextureFormat.h"

namespace {

// Indexed directly by the engine's format number, so a row inserted or removed shifts all formats
// after it, and the size must match the bound of 36 in GetGlesTextureFormatRow. Row 5, for
// example, has no GL format and falls back to format 4; row 9 falls back to format 1.
const GlesTextureFormatRow kGlesTextureFormats[37] = {
    {0, 0, 0, 0},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0},
    {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0},
    {0, 0, 0, 4},
    {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, 4},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0},
    {0, 0, 0, 3},
    {0, 0, 0, 1},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_NV, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_NV, 0, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_NV, 0, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, 0},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 0},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 0},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 0},
    {GL_ETC1_RGB8_OES, 0, 0, 0},
    {GL_ATC_RGB_AMD, 0, 0, 0},
    {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, 0},
};
const GlesTextureFormatRow kGlesNoTextureFormat = {0, 0, 0, 0};

// Bits are numbered by vertex-input slot, not by GL location: position is bit 1 but location 0.
// The mask must mirror GL's real state, since SetupVertexAttributes skips the enable call for a
// slot whose bit is already set.
uint32_t s_GlesEnabledAttributeSlots = 0;

// Colour spaces 1 and 2 take the sRGB column, other values the linear one. A 0 in the chosen
// column, as in the PVRTC rows under sRGB, makes the callers report an unsupported format.
int GlesUploadFormatColumn(const GlesTextureFormatRow& row, int colorSpace) {
    return colorSpace == 1 || colorSpace == 2 ? row.srgbFormat : row.linearFormat;
}

GfxDevice& GlesUploadDevice() {
    return gGlesState != nullptr && gGlesState->device != nullptr ? *gGlesState->device : GetRealGfxDevice();
}

// The GL name of the texture ID, made when the ID has none yet.
GLuint GlesTextureNameFor(int textureID) {
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        // Stored in the map at once, so later lookups of this ID find the same GL texture instead
        // of making another.
        TextureIdMap::UpdateTexture(textureID, intptr_t(name));
    }
    return name;
}

// Decodes one compressed level into 32-bit RGBA pixels (w x h, rows of w). False when no decoder takes it.
bool DecompressGlesLevel(int format, int width, int height, const uint8_t* source, size_t sourceSize,
                         uint8_t* destination) {
    if (format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5) {
        const size_t blockBytes = format == kTexFormatDXT1 ? 8 : 16;
        // Partial blocks count as whole ones: a 5x5 level has (5 + 3) / 4 = 2 blocks each way, so
        // 4 blocks are decoded.
        const int blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
        uint8_t pixels[64];
        for (int by = 0; by < blocksHigh; ++by) {
            for (int bx = 0; bx < blocksWide; ++bx) {
                size_t offset = (size_t(by) * size_t(blocksWide) + size_t(bx)) * blockBytes;
                uint8_t block[16] = {};
                // A block that runs past the source keeps the zeros set above for its missing
                // bytes, so a short source does not cause a read beyond sourceSize.
                if (offset < sourceSize) std::memcpy(block, source + offset, std::min(blockBytes, sourceSize - offset));
                DecompressDXTBlock(TextureFormat(format), block, pixels);
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) {
                        int x = bx * 4 + i, y = by * 4 + j;
                        // Decoded blocks are 4x4 whatever the level's size, so pixels beyond its
                        // edge are dropped. In a level 5 wide the second block covers x = 4 to 7
                        // and only x = 4 is kept; the rest would spill into the next row or past
                        // the buffer.
                        if (x < width && y < height)
                            std::memcpy(destination + (size_t(y) * size_t(width) + size_t(x)) * 4,
                                        pixels + (i + 4 * j) * 4, 4);
                    }
            }
        }
        return true;
    }
    // ETC1 data is a subset of ETC2 RGB.
    TextureFormat decoded = format == kTexFormatETC_RGB4 ? kTexFormatETC2_RGB : TextureFormat(format);
    return DecompressMobileTextureFormat(decoded, width, height, source, sourceSize, width, height,
                                         reinterpret_cast<uint32_t*>(destination));
}

// Turns one source level into the data handed to GL: the source itself, a conversion or a decoding
// into work (reused across levels). Null when the level cannot be prepared.
const uint8_t* PrepareGlesLevel(int format, int uploadFormat, bool decompress, int width, int height,
                                const uint8_t* source, size_t sourceSize, std::vector<uint8_t>& work, int level) {
    if (decompress) {
        // Small levels get room for a whole 4x4 block: a 1x1 level reserves 4 * 4 * 4 = 64 bytes.
        // The buffer only grows, so the smaller levels of a chain reuse the space of the larger
        // ones.
        size_t needed = size_t(std::max(width, 4)) * size_t(std::max(height, 4)) * 4;
        if (work.size() < needed) work.resize(needed);
        if (!DecompressGlesLevel(format, width, height, source, sourceSize, work.data())) {
            ReportLogFormat(kLogModeError, "Decompressing level %d failed!", level);
            return nullptr;
        }
        return work.data();
    }
    // No copy is made here: the result is the caller's own data, which has to stay valid until GL
    // has taken it.
    if (uploadFormat == format) return source;
    // The blit below works between image formats only, so a format that IsImageFormat rejects, on
    // either side, ends here with an error.
    if (!IsImageFormat(TextureFormat(format)) || !IsImageFormat(TextureFormat(uploadFormat))) {
        ReportLogFormat(kLogModeError, "Format not supported: %u!", unsigned(format));
        return nullptr;
    }
    size_t needed = size_t(CalculateImageSize(width, height, TextureFormat(uploadFormat)));
    if (work.size() < needed) work.resize(needed);
    ImageReference from(width, height, GetTextureFormatRowBytes(width, TextureFormat(format)), TextureFormat(format),
                        const_cast<uint8_t*>(source));
    ImageReference to(width, height, GetTextureFormatRowBytes(width, TextureFormat(uploadFormat)),
                      TextureFormat(uploadFormat), work.data());
    to.BlitImage(from);
    return work.data();
}

// Hands one prepared level to GL; false when the upload format has no GL format.
bool UploadGlesLevel(GLenum target, int level, int uploadFormat, bool compressed, int colorSpace, int width, int height,
                     const uint8_t* pixels) {
    // The row is that of the upload format, not the source format, because the pixels have already
    // been converted or decompressed.
    const GlesTextureFormatRow& row = GetGlesTextureFormatRow(uploadFormat);
    int glFormat = GlesUploadFormatColumn(row, colorSpace);
    if (glFormat <= 0) {
        ReportLogFormat(kLogModeError, "Format not supported: %u!", unsigned(uploadFormat));
        return false;
    }
    if (compressed) {
        gGL.glCompressedTexImage2D(target, level, GLenum(glFormat), width, height, 0,
                                   GetGlesCompressedImageSize(uploadFormat, width, height), pixels);
    } else {
        // ES 2 wants the internal format to equal the pixel format, which is why glFormat is
        // passed twice. BGRA is the exception here: it is stored as RGBA and only the pixel format
        // says BGRA.
        GLint internal = uploadFormat == kTexFormatBGRA32 ? GL_RGBA : glFormat;
        gGL.glTexImage2D(target, level, internal, width, height, 0, GLenum(glFormat), GLenum(row.type), pixels);
    }
    return true;
}

}  // namespace

const GlesTextureFormatRow& GetGlesTextureFormatRow(int format) {
    return format >= 0 && format <= 36 ? kGlesTextureFormats[format] : kGlesNoTextureFormat;
}

// Formats 38 to 59 count as compressed although the table has no rows for them, so
// ChooseUploadFormat sends them to decompression into RGBA32.
bool IsGlesCompressedTextureFormat(int format) {
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

int GetGlesCompressedImageSize(int format, int width, int height) {
    // Each side is rounded up to whole 4x4 blocks: 10x6 gives 3 * 2 = 6 blocks, which is 48 bytes
    // for DXT1 and 96 for DXT3.
    int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (format) {
        case kTexFormatDXT1:
        case kTexFormatATC_RGB4:
        case kTexFormatETC_RGB4:
            return blocks * 8;
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8:
            return blocks * 16;
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            // PVRTC has a minimum data size, so small levels count as at least 16x8 pixels at 2
            // bits, or 8x8 at 4 bits. A 4x4 level comes to (8 * 16 * 2 + 7) / 8 = 32 bytes here.
            return (std::max(height, 8) * std::max(width, 16) * 2 + 7) / 8;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return (std::max(height, 8) * std::max(width, 8) * 4 + 7) / 8;
        default:
            return 0;
    }
}

// Either output pointer may be null. The compressed flag describes the data that goes to GL, not
// the source: an ETC1 texture on a GPU without ETC1 gives RGBA32 with compressed false and
// decompress true.
int ChooseUploadFormat(int format, bool* compressed, bool* decompress) {
    const GraphicsCaps& caps = GetGLESCaps();
    bool isCompressed = IsGlesCompressedTextureFormat(format);
    if (compressed != nullptr) *compressed = isCompressed;
    if (decompress != nullptr) *decompress = false;
    const GlesTextureFormatRow& row = GetGlesTextureFormatRow(format);
    // The range test comes before the read of the support table. A format passes only with both a
    // GL format in its row and the GPU's support.
    if (row.linearFormat > 0 && format >= 0 && format < 60 && caps.supportsTextureFormat[format]) return format;
    if (isCompressed) {
        if (compressed != nullptr) *compressed = false;
        if (decompress != nullptr) *decompress = true;
        if (format >= 30 && format <= 33)
            PrintToConsole("WARNING: PVRTC texture format is not supported, decompressing texture\n");
        else if (format >= 10 && format <= 12)
            PrintToConsole("WARNING: DXT texture format is not supported, decompressing texture\n");
        else if (format == 34)
            PrintToConsole("WARNING: ETC texture format is not supported, decompressing texture\n");
        else if (format == 35 || format == 36)
            PrintToConsole("WARNING: ATC texture format is not supported, decompressing texture\n");
    }
    // Uncompressed formats land here too, with decompress still false, and are then converted by
    // the blit in PrepareGlesLevel. Format 8, for example, becomes format 3.
    return row.fallback > 0 ? row.fallback : kTexFormatRGBA32;
}

void UploadTexture2DGLES(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                         int format, int mipCount, int skipLevels, int colorSpace) {
    if (dimension != 2) {
        ReportLogFormat(kLogModeError, "Incorrect texture dimension! (dimension = %d)", dimension);
        return;
    }
    const GraphicsCaps& caps = GetGLESCaps();
    bool compressed = false, decompress = false;
    int uploadFormat = ChooseUploadFormat(format, &compressed, &decompress);
    // The old size record is dropped here and a new one made at the end under the same key, so a
    // texture uploaded again is not counted twice.
    UnregisterExternalAllocation(uintptr_t(textureID), "", __LINE__);
    GlesTextureNameFor(textureID);
    // The ID needs its GL name before the device can bind it, and the bind makes this texture the
    // target of the GL calls below.
    GlesUploadDevice().SetTexture(kShaderFragment, 0, 0, textureID, 2, INFINITY);
    // The rows are read as tightly packed, while GL assumes 4-byte alignment by default: a 3-pixel
    // RGB24 row is 9 bytes, and GL would step 12.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without this limit GL expects a chain down to 1x1, and a texture with fewer levels would be
    // incomplete under a mipmapping filter.
    if (caps.hasTextureMaxLevel && mipCount >= 1)
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    uint64_t total = 0;
    if (mipCount >= 1) {
        std::vector<uint8_t> work;
        int w = width, h = height, skipped = 0;
        size_t offset = 0;
        // The cap keeps the last level out of reach of skipLevels: with 3 levels and skipLevels 5,
        // levels 0 and 1 are skipped and level 2 is still uploaded if it fits the GPU's size
        // limit.
        const int skipBelow = std::min(mipCount - 1, skipLevels);
        for (int i = 0; i < mipCount; ++i) {
            // Measured in the source format, because the offsets step through the source. The test
            // below compares offset with dataSize before subtracting, since the unsigned
            // difference would wrap if offset were larger. With null data the sizes are still
            // added up, but nothing is uploaded.
            int levelSize = CalculateImageSize(w, h, TextureFormat(format));
            // Levels are read only inside the data the caller says it has.
            if (levelSize <= 0 || (data != nullptr && (offset > dataSize || size_t(levelSize) > dataSize - offset))) {
                if (data != nullptr)
                    ReportLogFormat(kLogModeError, "Texture data holds %zu bytes, too few for mip level %d", dataSize,
                                    i);
                break;
            }
            total += uint64_t(levelSize);
            const uint8_t* source = data != nullptr ? data + offset : nullptr;
            // Sizes only shrink along the chain, so the skipped levels are all at its start, and
            // subtracting their number makes the first level kept GL level 0. With a limit of
            // 2048, a 4096x4096 texture skips level 0 and uploads its 2048x2048 level as GL level
            // 0.
            if (i < skipBelow || w > caps.maxTextureSize || h > caps.maxTextureSize) {
                ++skipped;
            } else if (source != nullptr) {
                const uint8_t* pixels =
                    PrepareGlesLevel(format, uploadFormat, decompress, w, h, source, size_t(levelSize), work, i);
                if (pixels == nullptr ||
                    !UploadGlesLevel(GL_TEXTURE_2D, i - skipped, uploadFormat, compressed, colorSpace, w, h, pixels))
                    break;
            }
            // The offset moves on for skipped levels as well, because the data holds the whole
            // chain.
            offset += size_t(levelSize);
            // Each side stops at 1 on its own, so 8x2 goes to 4x1, 2x1 and 1x1.
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
        }
    }
    // Also reached when the loop ends early, so the texture has a size record again whatever
    // happened to its levels.
    RegisterExternalAllocation(uintptr_t(textureID), total, uintptr_t(MemoryLabel::Texture), "", __LINE__);
}

void UploadTextureSubData2DGLES(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) {
    int uploadFormat = ChooseUploadFormat(format, nullptr, nullptr);
    // An ID without a GL name has no storage to update, so this returns instead of making a name
    // as the full uploads do.
    if (TextureIdMap::QueryNativeTexture(textureID) == 0 || data == nullptr || width <= 0 || height <= 0) return;
    int needed = CalculateImageSize(width, height, TextureFormat(format));
    if (needed <= 0 || size_t(needed) > dataSize) {
        ReportLogFormat(kLogModeError, "Texture data holds %zu bytes, too few for a %dx%d rectangle", dataSize, width,
                        height);
        return;
    }
    const GlesTextureFormatRow& row = GetGlesTextureFormatRow(uploadFormat);
    int glFormat = GlesUploadFormatColumn(row, colorSpace);
    // glTexSubImage2D takes only uncompressed pixels, so a format that the GPU takes in compressed
    // form is refused here.
    if (glFormat <= 0 || IsGlesCompressedTextureFormat(uploadFormat)) {
        ReportLogFormat(kLogModeError, "Format not supported: %u!", unsigned(uploadFormat));
        return;
    }
    GlesUploadDevice().SetTexture(kShaderFragment, 0, 0, textureID, 2, INFINITY);
    // glTexSubImage2D writes to the texture on the active unit, so unit 0 is selected explicitly
    // rather than relying on what SetTexture leaves active.
    gGL.glActiveTexture(GL_TEXTURE0);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> work;
    // Decompression is off here: a format the GPU lacks can only go through the blit, and one the
    // blit cannot take comes back as null.
    const uint8_t* pixels =
        PrepareGlesLevel(format, uploadFormat, false, width, height, data, dataSize, work, mipLevel);
    if (pixels == nullptr) return;
    gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(glFormat), GLenum(row.type), pixels);
}

// Each face is a mip chain of its own that starts at face * faceStride. No levels are skipped as
// in the 2D upload, so source level i is GL level i. Null data or a negative stride uploads
// nothing and registers 0 bytes.
void UploadTextureCubeGLES(int textureID, const uint8_t* data, size_t dataSize, int faceStride, int size, int format,
                           int mipCount, int colorSpace) {
    bool compressed = false, decompress = false;
    int uploadFormat = ChooseUploadFormat(format, &compressed, &decompress);
    UnregisterExternalAllocation(uintptr_t(textureID), "", __LINE__);
    GlesTextureNameFor(textureID);
    GlesUploadDevice().SetTexture(kShaderFragment, 0, 0, textureID, 4, INFINITY);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uint64_t total = 0;
    std::vector<uint8_t> work;
    bool stop = faceStride < 0 || data == nullptr;
    for (int face = 0; face < 6 && !stop; ++face) {
        size_t faceOffset = size_t(face) * size_t(faceStride);
        int edge = size;
        size_t offset = 0;
        for (int i = 0; i < mipCount; ++i) {
            int levelSize = CalculateImageSize(edge, edge, TextureFormat(format));
            // A level must fit both in its face's stride and in the data left after the face's
            // start. With a stride of 100 and 250 bytes of data, face 2 starts at 200 and has 50
            // bytes left, so a 64-byte level (4x4 RGBA32) is refused.
            if (levelSize <= 0 || offset + size_t(levelSize) > size_t(faceStride) || faceOffset > dataSize ||
                offset + size_t(levelSize) > dataSize - faceOffset) {
                ReportLogFormat(kLogModeError, "Cube map data holds %zu bytes, too few for face %d level %d", dataSize,
                                face, i);
                // The break leaves only the mip loop; this flag ends the face loop too.
                stop = true;
                break;
            }
            total += uint64_t(levelSize);
            const uint8_t* pixels = PrepareGlesLevel(format, uploadFormat, decompress, edge, edge,
                                                     data + faceOffset + offset, size_t(levelSize), work, i);
            // GL numbers the six face targets consecutively from POSITIVE_X, so adding the face
            // index picks the target.
            if (pixels == nullptr || !UploadGlesLevel(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), i, uploadFormat,
                                                      compressed, colorSpace, edge, edge, pixels)) {
                stop = true;
                break;
            }
            offset += size_t(levelSize);
            edge = std::max(edge / 2, 1);
        }
    }
    RegisterExternalAllocation(uintptr_t(textureID), total, uintptr_t(MemoryLabel::Texture), "", __LINE__);
}

// Both refusals come before the first GL call, so a false result leaves the GL state as it was.
bool ReadbackImageGLES(ImageReference& image, int x, int y, int width, int height, int destX, int destY) {
    int bytesPerPixel = 0;
    switch (image.GetFormat()) {
        case kTexFormatAlpha8:
            bytesPerPixel = 1;
            break;
        case kTexFormatRGB24:
            bytesPerPixel = 3;
            break;
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
            bytesPerPixel = 4;
            break;
        case kTexFormatRGB565:
            bytesPerPixel = 2;
            break;
        default:
            return false;
    }
    // The rectangle is clipped to the destination image instead of written past it.
    if (destX < 0) {
        // The source start moves by as much as the destination, so the pixels kept land where they
        // would have without clipping: destX = -3, x = 10, width = 8 becomes destX = 0, x = 13,
        // width = 5.
        x -= destX;
        width += destX;
        destX = 0;
    }
    if (destY < 0) {
        y -= destY;
        height += destY;
        destY = 0;
    }
    width = std::min(width, image.GetWidth() - destX);
    height = std::min(height, image.GetHeight() - destY);
    if (width <= 0 || height <= 0 || !image.IsValidImage()) return false;
    ApplyRenderTargetsGLES();
    GLint bound = 0;
    // Saved after the render targets are applied and before the resolve begins, so the binding
    // restored below is that of the current targets, whatever the resolve step binds.
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    RenderSurfaceGLES* resolved = BeginReadbackResolveGLES();
    // GL would otherwise pad each row it writes to 4 bytes, leaving gaps after Alpha8 or RGB24
    // rows whose length is not a multiple of 4.
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const GlesTextureFormatRow& row = GetGlesTextureFormatRow(image.GetFormat());
    GLint readFormat = 0, readType = 0;
    gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    uint8_t* destination = image.GetRowPtr(destY) + size_t(destX) * size_t(bytesPerPixel);
    // GL writes straight into the image only when the implementation's own read format matches and
    // the rows are contiguous, as ES 2 has no row-stride setting. A 64-pixel-wide RGBA32 image
    // needs rows of exactly 256 bytes; padding or a narrower rectangle sends the read through a
    // temporary copy.
    if (row.linearFormat > 0 && readFormat == row.linearFormat && readType == row.type && image.GetWidth() == width &&
        image.GetRowBytes() == width * bytesPerPixel) {
        gGL.glReadPixels(x, y, width, height, GLenum(readFormat), GLenum(readType), destination);
    } else {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        // RGBA with unsigned bytes is a pair that ES 2 accepts whatever the implementation's
        // preferred format is; the blit then converts the pixels and places the rectangle.
        gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        ImageReference source(width, height, width * 4, kTexFormatRGBA32, rgba.data());
        BlitImageAtPosition(image, destX, destY, source);
    }
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    EndReadbackResolveGLES(resolved);
    return true;
}

void DisableAllVertexAttributes() {
    int count = GetGLESCaps().gles.maxAttributes;
    // Covers each location the GPU has, not just those in the mask, so GL and the mask agree
    // afterwards even if the mask was out of date.
    for (int location = 0; location < count; ++location) gGL.glDisableVertexAttribArray(GLuint(location));
    s_GlesEnabledAttributeSlots = 0;
}

uint32_t GetEnabledVertexAttributeSlots() { return s_GlesEnabledAttributeSlots; }

void SetEnabledVertexAttributeSlots(uint32_t slots) { s_GlesEnabledAttributeSlots = slots; }

void SetupVertexAttributes(const ChannelAssigns& channels, const void* const* pointers, const int* strides,
                           const int* componentCounts, const uint32_t* types, uint32_t missingChannels) {
    // Pairs each channel with a slot: normal (channel 1) with slot 3, colour (channel 2) with slot
    // 2. Missing channels lose their slot's bit here, so the loop below treats those slots as not
    // targeted.
    static const int kChannelSlots[kShaderChannelCount] = {1, 3, 2, 5, 6, 7};
    uint32_t mask = channels.GetTargetMap();
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (missingChannels & (1u << channel)) mask &= ~(1u << kChannelSlots[channel]);
    // GL ties each pointer to the buffer bound to GL_ARRAY_BUFFER at the time of the call, so the
    // caller must have bound the right one, or none for CPU addresses.
    auto feed = [&](int location, int channel, bool normalized) {
        gGL.glVertexAttribPointer(GLuint(location), componentCounts[channel], GLenum(types[channel]),
                                  normalized ? GL_TRUE : GL_FALSE, strides[channel], pointers[channel]);
    };
    for (int slot = 1; slot <= 12; ++slot) {
        if (slot == 4) continue;
        // Slot 4 has no location, so the slots after it move down by one more: slots 1 to 3 use
        // locations 0 to 2, and slots 5 to 12 use 3 to 10.
        int location = slot <= 3 ? slot - 1 : slot - 2;
        uint32_t bit = 1u << slot;
        if (mask & bit) {
            int channel = channels.GetSourceForTarget(slot);
            if (channel < 0 || channel >= kShaderChannelCount) {
                // With its bit cleared the slot is not recorded as enabled, and control falls
                // through to the disable call below.
                mask &= ~bit;
            } else {
                if (!(s_GlesEnabledAttributeSlots & bit)) gGL.glEnableVertexAttribArray(GLuint(location));
                // Positions keep their values and integer colours are always scaled, so a byte of
                // 255 reads as 1.0. Other attributes are scaled only as signed bytes, where 127
                // reads as 1.0.
                bool normalized = location == 0 ? false : location == 1 ? true : types[channel] == GL_BYTE;
                feed(location, channel, normalized);
                continue;
            }
        }
        if (s_GlesEnabledAttributeSlots & bit) gGL.glDisableVertexAttribArray(GLuint(location));
    }
    // Stored before the texture units are handled, because the loop below tests and extends this
    // mask.
    s_GlesEnabledAttributeSlots = mask;
    // Fixed-function texture generation reads the position or normal through the unit's coordinates.
    if (gGlesState == nullptr) return;
    const GraphicsCaps& caps = GetGLESCaps();
    uint32_t sources = channels.GetSourceMap();
    for (int unit = 0; unit < 8 && unit < caps.maxTexUnits; ++unit) {
        const TextureUnitRecordGLES& record = gGlesState->textures[unit];
        int channel = -1;
        if (record.usesPosition && (sources & (1u << kShaderChannelVertex)))
            channel = kShaderChannelVertex;
        else if (record.usesNormal && (sources & (1u << kShaderChannelNormal)))
            channel = kShaderChannelNormal;
        if (channel < 0) continue;
        // Unit 0 is slot 5 at location 3, and unit 7 is slot 12 at location 10. The feed replaces
        // any coordinates set for that slot above, and recording the bit lets a later call disable
        // the array once the slot is no longer targeted.
        uint32_t bit = 1u << (unit + 5);
        if (!(s_GlesEnabledAttributeSlots & bit)) gGL.glEnableVertexAttribArray(GLuint(unit + 3));
        feed(unit + 3, channel, false);
        s_GlesEnabledAttributeSlots |= bit;
    }
}

void DrawVBOGLES(const BufferedVBO& vbo, uint32_t vertexBuffer, uint32_t indexBuffer, const ChannelAssigns& channels,
                 const void* indices, int indexCount, int topology, int vertexCount) {
    uint32_t present = 0;
    for (unsigned stream = 0; stream < unsigned(kMaxVertexStreams); ++stream)
        present |= vbo.GetStream(stream).channelMask;
    // Channels that the map reads but no stream of this buffer holds.
    uint32_t missing = channels.GetSourceMap() & ~present;
    if (gGlesState != nullptr)
        gGlesState->vertexColorPresent =
            channels.GetSourceForTarget(2) == kShaderChannelColor && !(missing & (1u << kShaderChannelColor));
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Must come before the attributes are set. A vertexBuffer of 0 unbinds any earlier buffer, so
    // that GL takes the pointers as CPU addresses instead of offsets.
    gGL.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const void* pointers[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
    if (vertexBuffer != 0) {
        uint32_t offsets[kVertexChannelCount], channelStrides[kVertexChannelCount];
        vbo.GetChannelOffsetsAndStrides(offsets, channelStrides);
        for (int c = 0; c < kShaderChannelCount; ++c) {
            pointers[c] = reinterpret_cast<const void*>(uintptr_t(offsets[c]));
            strides[c] = int(channelStrides[c]);
        }
    } else {
        uint8_t* data[kVertexChannelCount];
        uint32_t channelStrides[kVertexChannelCount];
        vbo.GetChannelDataPointers(data, channelStrides);
        for (int c = 0; c < kShaderChannelCount; ++c) {
            pointers[c] = data[c];
            strides[c] = int(channelStrides[c]);
        }
    }
    int counts[kShaderChannelCount] = {};
    uint32_t types[kShaderChannelCount] = {};
    for (int c = 0; c < kShaderChannelCount; ++c) {
        const ChannelInfo& info = vbo.GetBufferedChannel(c);
        counts[c] = info.dimension;
        switch (info.format) {
            case kChannelFormatFloat:
                types[c] = GL_FLOAT;
                break;
            case kChannelFormatHalf:
                // The half-float enum of the ES 2 extension differs from that of ES 3, so it is
                // taken from the caps.
                types[c] = GetGLESCaps().gles.halfFloatType;
                break;
            case kChannelFormatColor:
                types[c] = GL_UNSIGNED_BYTE;
                // A colour is four bytes, so the count is 4 whatever dimension the channel states.
                counts[c] = 4;
                break;
            case kChannelFormatByte:
                types[c] = GL_BYTE;
                break;
            default:
                // A channel of dimension 0 passes without an error.
                if (info.dimension != 0) ErrorString("Vertex channel has invalid type for GLES");
                types[c] = GL_FLOAT;
                break;
        }
    }
    SetupVertexAttributes(channels, pointers, strides, counts, types, missing);
    if (gGlesState != nullptr) SetFFPrimitiveTypeGLES(*gGlesState, topology);
    GfxDevice& device = GlesUploadDevice();
    device.BeforeDrawCall(false);
    static const GLenum kModes[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINES, GL_LINE_STRIP, GL_POINTS};
    // A topology outside the table is drawn as triangles but adds 0 primitives to the statistics.
    GLenum mode = topology >= 0 && topology < 6 ? kModes[topology] : GL_TRIANGLES;
    // The ticks cover the CPU time spent inside glDrawElements; the GPU may run the draw later.
    const int64_t start = GetGfxStatsTicks();
    gGL.glDrawElements(mode, indexCount, GL_UNSIGNED_SHORT, indices);
    const int64_t elapsed = GetGfxStatsTicks() - start;
    // Six indices count as 2 triangles in a list, 4 in a strip, 3 lines or 5 segments of a line
    // strip.
    int primitives = 0;
    switch (topology) {
        case kPrimitiveTriangles:
            primitives = indexCount / 3;
            break;
        case kPrimitiveTriangleStripDeprecated:
            primitives = indexCount - 2;
            break;
        case kPrimitiveQuads:
            primitives = indexCount / 4 * 2;
            break;
        case kPrimitiveLines:
            primitives = indexCount / 2;
            break;
        case kPrimitiveLineStrip:
            primitives = indexCount - 1;
            break;
        case kPrimitivePoints:
            primitives = indexCount;
            break;
        default:
            break;
    }
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.drawTime += elapsed;
    stats.draw.calls += 1;
    // Lines and points are added to tris as well, since primitives holds the count for whichever
    // topology was drawn.
    stats.draw.tris += primitives;
    stats.draw.trisSent += primitives;
    stats.draw.verts += vertexCount;
}
