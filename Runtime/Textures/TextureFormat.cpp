/*
 * Answers size and classification questions about texture formats from the format number and the
 * dimensions alone. The byte-size entries lead to one 64-bit formula, which picks a block, clamped
 * or per-pixel calculation by format. The 32-bit functions truncate its result and the 64-bit ones
 * pass it on, so both agree while the size fits in an int. Mip chain functions add up that formula
 * over halved dimensions. Nothing is stored between calls, so order does not matter.
 */
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>

namespace {

// Indexed directly by format number, so a new format needs its entry at the matching position.
// Zero marks numbers that have no whole byte count per pixel, such as the block formats 10-12, as
// well as unused numbers.
const uint8_t kTexFormatBytesPerPixelTable[kTexFormatCount] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2,   // 0-9
                                                               0, 0, 0, 2, 4, 0, 0,  8, 0, 0,   // 10-19
                                                               0, 0, 0, 0, 0, 0, 0,  0, 0, 0,   // 20-29
                                                               0, 0, 0, 0, 0, 0, 0,  0, 0, 0,   // 30-39
                                                               0, 0, 0, 0, 0, 0, 0,  0, 0, 0,   // 40-49
                                                               0, 0, 0, 0, 0, 0, 0,  0, 0, 0};  // 50-59

// Valid only for formats 48-59, because the index is not checked. The RGB and RGBA ranges list the
// same six edges in the same order: format 57 gives 57 - 54 = 3, an edge of 8.
int TexFormatAstcBlockEdge(TextureFormat format) {
    static const int kEdges[6] = {4, 5, 6, 8, 10, 12};
    int index = format >= kTexFormatASTC_RGBA_4x4 ? format - kTexFormatASTC_RGBA_4x4 : format - kTexFormatASTC_RGB_4x4;
    return kEdges[index];
}

// floor(log2(v)) of an unsigned value, with floor(log2(0)) = -1.
int TexFormatFloorLog2(uint32_t v) { return v == 0 ? -1 : 31 - __builtin_clz(v); }

// Sizes as unsigned 64-bit products; the 32-bit entries truncate the result exactly as 32-bit
// signed arithmetic would wrap.
uint64_t TexFormatImageSizeU64(uint64_t w, uint64_t h, TextureFormat format, bool metal) {
    // Partial 4x4 blocks count as whole ones: 5x5 texels give 2 * 2 = 4 blocks, which is 32 bytes
    // in DXT1 and 64 in DXT5.
    uint64_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (format) {
        case kTexFormatDXT1:
        case kTexFormatATC_RGB4:
            return blocks * 8;
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8:
            return blocks * 16;
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            // The 2-bit PVRTC formats never take less than a 16x8 area, so a 1x1 level still costs
            // 16 * 8 * 2 / 8 = 32 bytes. The 4-bit ones use an 8x8 minimum, which also comes to 32
            // bytes.
            return (std::max<uint64_t>(h, 8) * std::max<uint64_t>(w, 16) * 2 + 7) / 8;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return (std::max<uint64_t>(h, 8) * std::max<uint64_t>(w, 8) * 4 + 7) / 8;
        case kTexFormatETC_RGB4:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
            return (std::max<uint64_t>(h, 4) * std::max<uint64_t>(w, 4) * 4 + 7) / 8;
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGBA8:
            return (std::max<uint64_t>(h, 4) * std::max<uint64_t>(w, 4) * 8 + 7) / 8;
        case kTexFormatATF_RGB_DXT1:
        case kTexFormatATF_RGBA_JPG:
        case kTexFormatATF_RGB_JPG:
            // No size is derived from the dimensions for these formats; a caller gets 0 and must
            // not take it for a failure.
            return 0;
        default:
            break;
    }
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12) {
        uint64_t n = uint64_t(TexFormatAstcBlockEdge(format));
        // The block edge varies but each block takes 16 bytes: 10x10 texels with an edge of 8 need
        // 2 * 2 blocks, or 64 bytes.
        return ((w + n - 1) / n) * ((h + n - 1) / n) * 16;
    }
    // With the metal flag, the 24-bit formats are counted at four bytes per pixel, so 2x2 RGB24
    // takes 16 bytes instead of 12.
    if (metal && (format == kTexFormatRGB24 || format == kTexFormatBGR24)) return h * w * 4;
    return h * w * uint64_t(GetTextureFormatBytesPerPixel(format));
}

int TexFormatImageSize32(int width, int height, TextureFormat format, bool metal) {
    // Two's-complement operands: the unsigned product truncated to 32 bits is the wrapped
    // signed product of the 32-bit formula.
    return int(uint32_t(TexFormatImageSizeU64(uint64_t(uint32_t(width)), uint64_t(uint32_t(height)), format, metal)));
}

}  // namespace

int GetTextureFormatBytesPerPixel(TextureFormat format) {
    // The enum has a signed 32-bit base, so a number read from data can be negative or too large;
    // both give 0 instead of reading outside the table.
    if (format < 0 || format >= kTexFormatCount) return 0;
    return kTexFormatBytesPerPixelTable[format];
}

int GetTextureFormatRowBytes(int width, TextureFormat format) {
    // Multiplied as unsigned so that a large width wraps instead of causing signed overflow. Block
    // formats give 0 here, as they have no bytes per pixel.
    return int(uint32_t(width) * uint32_t(GetTextureFormatBytesPerPixel(format)));
}

int GetTextureFormatMinimumSize(TextureFormat format) {
    switch (format) {
        case kTexFormatDXT1:
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatETC_RGB4:
        case kTexFormatATC_RGB4:
        case kTexFormatATC_RGBA8:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
        case kTexFormatETC2_RGBA8:
            return 4;
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            return 16;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return 8;
        default:
            return 1;
    }
}

int GetTextureFormatBlockSize(TextureFormat format) {
    switch (format) {
        case kTexFormatDXT1:
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatETC_RGB4:
        case kTexFormatATC_RGB4:
        case kTexFormatATC_RGBA8:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
        case kTexFormatETC2_RGBA8:
            return 4;
        default:
            return 1;
    }
}

bool IsValidTextureFormat(TextureFormat format) {
    // The gaps (0, 15, 16, 18-29 and 37) are numbers without an enumerator.
    return (format >= 1 && format <= 14) || format == kTexFormatRGBAHalf || (format >= 30 && format <= 36) ||
           (format >= 38 && format <= 59);
}

bool IsImageFormat(TextureFormat format) {
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32 || format == kTexFormatRGBAHalf;
}

bool IsCompressedTextureFormat(TextureFormat format) {
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) || (format >= 30 && format <= 36) ||
           (format >= 38 && format <= 59);
}

bool IsAnyDXTFormat(TextureFormat format) { return format >= kTexFormatDXT1 && format <= kTexFormatDXT5; }

bool IsDepthRenderTextureFormat(int renderTextureFormat) {
    return renderTextureFormat == 1 || renderTextureFormat == 3;
}

int CalculateImageSize(int width, int height, TextureFormat format) {
    return TexFormatImageSize32(width, height, format, false);
}

int CalculateImageSizeMetal(int width, int height, TextureFormat format) {
    return TexFormatImageSize32(width, height, format, true);
}

// The largest dimension decides, as the smaller ones stay at 1 while it is still being halved:
// 256x64x1 gives 8 + 1 = 9 levels. All zeros give -1 + 1 = 0.
int CalculateMipLevelCount(int width, int height, int depth) {
    int levels = std::max(TexFormatFloorLog2(uint32_t(width)),
                          std::max(TexFormatFloorLog2(uint32_t(height)), TexFormatFloorLog2(uint32_t(depth))));
    return levels + 1;
}

// The sum of the first levelCount levels is also the byte offset of level number levelCount. For
// 4x4 RGBA32 and levelCount 2 that is 64 + 16 = 80, where the 1x1 level starts.
int CalculateMipMapOffset(int width, int height, TextureFormat format, int levelCount) {
    if (width == 0 || height == 0 || levelCount <= 0) return 0;
    uint32_t total = 0;
    for (int i = 0; i < levelCount; ++i) {
        // Shifting an int by 32 or more is undefined, so levels that far down are taken as 1x1
        // directly.
        int w = i < 32 ? std::max(1, width >> i) : 1;
        int h = i < 32 ? std::max(1, height >> i) : 1;
        total += uint32_t(CalculateImageSize(w, h, format));
    }
    return int(total);
}

int CalculateImageMipMapSize(int width, int height, TextureFormat format) {
    return CalculateMipMapOffset(width, height, format, CalculateMipLevelCount(width, height, 1));
}

int64_t CalculateImageSize64(int64_t width, int64_t height, TextureFormat format) {
    if (width < 0 || height < 0 || width > 0xFFFFFFFFll || height > 0xFFFFFFFFll) return -1;
    return int64_t(TexFormatImageSizeU64(uint64_t(width), uint64_t(height), format, false));
}

int64_t CalculateImageMipMapSize64(int64_t width, int64_t height, TextureFormat format) {
    if (width < 0 || height < 0 || width > 0x7FFFFFFFll || height > 0x7FFFFFFFll) return -1;
    // Needed before the loop: the clamp to 1 would otherwise give an empty 0x8 image four levels
    // with a nonzero size.
    if (width == 0 || height == 0) return 0;
    int levels = CalculateMipLevelCount(int(width), int(height), 1);
    int64_t total = 0;
    for (int i = 0; i < levels; ++i)
        total += CalculateImageSize64(std::max<int64_t>(1, width >> i), std::max<int64_t>(1, height >> i), format);
    return total;
}
