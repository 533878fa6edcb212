/*
 * Maps engine texture format numbers to OpenGL ES 3 formats and uploads texture pixels with them.
 * One table, built on first use, says for each format whether its bytes go up as they are, need
 * converting, or are compressed. The 2D and cube uploads pick a path from it, bind the texture and
 * pass each image to a shared level writer, while sub-rectangle and 3D uploads choose their own
 * branches. The full uploads end by setting the highest usable mip level and registering the
 * texture's memory again. The remaining code holds the render-target tables and the ES 3 start-up,
 * which must fill its entry table before probing capabilities.
 */
#include "Runtime/GfxDevice/gles30/TextureFormatsGLES30.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/ProgramBinaryCache.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/MobileTextureDecompression.h"
#include "Runtime/Textures/TextureFormat.h"
#include "platform/ios/MainGLContext.h"

namespace {

// Stands for "no such format": kind 0 and no GL values. Table rows without an entry are copies of
// it, and out-of-range lookups return it, so callers always get a valid reference.
const TextureFormatRowGLES30 kNoFormatRowGLES30 = {0, 0, 0, 0, 0, 0};

// Indexed directly by engine format number, so the numbers passed in the constructor must match
// the engine's format values. Numbers with no entry, such as 15 to 29, keep kind 0.
struct TextureFormatTableGLES30 {
    TextureFormatRowGLES30 rows[kTexFormatCount];
    TextureFormatTableGLES30() {
        for (TextureFormatRowGLES30& row : rows) row = kNoFormatRowGLES30;
        auto plain = [this](int f, uint32_t internal, uint32_t srgb, uint32_t format, uint32_t type) {
            rows[f] = {1, internal, srgb, format, type, 0};
        };
        // Format and type stay 0 because glCompressedTexImage2D takes only an internal format and
        // a byte count.
        auto compressed = [this](int f, uint32_t internal, uint32_t srgb) { rows[f] = {3, internal, srgb, 0, 0, 0}; };
        // ES 3 has no sized form of GL_ALPHA, so the internal format repeats the pixel format. The
        // GL_LUMINANCE_ALPHA row does the same.
        plain(1, GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE);
        plain(2, GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        plain(3, GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE);
        plain(4, GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE);
        // A kind-2 row holds no GL values of its own. The upload takes them from the row named by
        // convertTo, so that row must be one GL accepts directly, as RGBA32 is here.
        rows[5] = {2, 0, 0, 0, 0, kTexFormatRGBA32};
        plain(6, GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT);
        plain(7, GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        rows[8] = {2, 0, 0, 0, 0, kTexFormatRGB24};
        plain(9, GL_LUMINANCE_ALPHA, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE);
        compressed(10, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT);
        compressed(11, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT);
        compressed(12, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT);
        plain(13, GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        // 32-bit BGRA is the same bytes as the unnamed BGRA row: GL takes both through the BGRA
        // extension (a row of zeros would hand GL no format at all).
        plain(14, GL_BGRA_EXT, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE);
        compressed(30, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0);
        compressed(31, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0);
        compressed(32, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0);
        compressed(33, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0);
        // The family name for 34 is ETC1, yet it shares the ETC2 RGB8 token with 45. ETC2 decoders
        // also read ETC1 blocks, so the ES 3 core format serves both.
        compressed(34, GL_COMPRESSED_RGB8_ETC2, 0);
        compressed(35, GL_ATC_RGB_AMD, 0);
        compressed(36, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0);
        plain(37, GL_BGRA_EXT, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE);
        compressed(41, GL_COMPRESSED_R11_EAC, 0);
        compressed(42, GL_COMPRESSED_SIGNED_R11_EAC, 0);
        compressed(43, GL_COMPRESSED_RG11_EAC, 0);
        compressed(44, GL_COMPRESSED_SIGNED_RG11_EAC, 0);
        compressed(45, GL_COMPRESSED_RGB8_ETC2, 0);
        compressed(46, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0);
        compressed(47, GL_COMPRESSED_RGBA8_ETC2_EAC, 0);
        const uint32_t astc[6] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR,   GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                                  GL_COMPRESSED_RGBA_ASTC_6x6_KHR,   GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                                  GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
        // Two runs of six formats share the same block sizes: i = 2 fills both 50 and 56 with the
        // 6x6 format.
        for (int i = 0; i < 6; ++i) {
            compressed(48 + i, astc[i], 0);
            compressed(54 + i, astc[i], 0);
        }
    }
};

// The function-local static is built on the first call, once even if threads race for it, and is
// never changed afterwards. References to its rows therefore stay valid for the life of the
// program.
const TextureFormatTableGLES30& FormatTableGLES30() {
    static const TextureFormatTableGLES30 table;
    return table;
}

// Rounds up to whole 4-pixel blocks: 5 gives (5 + 3) & ~3 = 8, while 4 stays 4.
int RoundUp4GLES30(int value) { return (value + 3) & ~3; }
// Halves once per level and never drops below 1, as GL requires of a mip chain: size 20 at level 3
// gives 2, and size 5 at level 3 gives 1 instead of 0.
int LevelSizeGLES30(int size, int level) { return std::max(size >> level, 1); }

// Prefers the device attached to the current GLES state and falls back to the real device when
// there is no state or it has no device yet.
GfxDevice& UploadDeviceGLES30() {
    return gGlesState != nullptr && gGlesState->device != nullptr ? *gGlesState->device : GetRealGfxDevice();
}

// The GL name of the texture ID (made when absent), bound on unit 0 through the device, with tightly
// packed rows.
void PrepareTextureGLES30(int textureID, int dimension) {
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        // The new name must be in the map before SetTexture, which is handed only the engine ID
        // and not the GL name.
        TextureIdMap::UpdateTexture(textureID, intptr_t(name));
    }
    UploadDeviceGLES30().SetTexture(kShaderFragment, 0, 0, textureID, dimension, INFINITY);
    // The glTexImage and glTexParameter calls that follow act on the active unit, so unit 0, where
    // the texture was just bound, has to be the selected one.
    SelectTextureUnitGLES30(0);
    // GL's default alignment of 4 would expect padded rows: a 5-pixel row of 3-byte pixels is 15
    // bytes, but GL would step 16 and skew the image.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// The texture ID is the key, so the old entry is removed before the new size is recorded.
// Uploading the same texture again thus replaces its figure instead of adding a second one.
void ReregisterTextureMemoryGLES30(int textureID, uint64_t bytes) {
    UnregisterExternalAllocation(uintptr_t(textureID), "", __LINE__);
    RegisterExternalAllocation(uintptr_t(textureID), bytes, uintptr_t(MemoryLabel::Texture), "", __LINE__);
}

// Picked once per upload and then kept for every level and cube face, so one texture never mixes
// storage formats between levels.
enum UploadPathGLES30 { kUploadPlain, kUploadCompressed, kUploadConverted, kUploadDecompressed };

// Decides the path and prints its warning once per upload, not once per level. The capability
// table matters only for compressed formats; other formats go by their number alone, whatever the
// table says.
UploadPathGLES30 ChooseUploadPathGLES30(int format) {
    const GraphicsCaps& caps = GetGLESCaps();
    bool compressed = IsCompressedFormatGLES30(format);
    // The range test must come before the array access. IsCompressedFormatGLES30 wraps its
    // argument, so a number such as -30 counts as compressed (it wraps to 34) and still must not
    // index the table.
    bool supported = format >= 0 && format < kTexFormatCount && caps.supportsTextureFormat[format];
    if (compressed && !supported) {
        PrintToConsole("WARNING: %s compressed texture format not supported, decompressing!\n",
                       GetCompressedFamilyName(format));
        return kUploadDecompressed;
    }
    if (format == kTexFormatARGB32 || format == kTexFormatBGR24) {
        PrintToConsole("WARNING: no native support for texture format %d, converting to %d!\n", format,
                       GetTextureFormatRowGLES30(format).convertTo);
        return kUploadConverted;
    }
    return compressed ? kUploadCompressed : kUploadPlain;
}

// Writes `levels` levels of one 2D image (or cube face) by the chosen path. Levels are read only
// inside the data; a level that would run past it ends the chain with an error. Returns the bytes
// written and the number of levels uploaded.
uint64_t WriteLevelsGLES30(UploadPathGLES30 path, GLenum target, int format, bool srgb, int width, int height,
                           int levels, const uint8_t* data, size_t dataSize, int* levelsWritten) {
    const TextureFormatRowGLES30& row = GetTextureFormatRowGLES30(format);
    const int colorSpace = srgb ? 1 : 0;
    uint64_t bytes = 0;
    size_t offset = 0;
    // Scratch pixels for the two CPU paths, sized once for level 0. Later levels are never larger,
    // so they reuse the front of the buffer. It stays empty on the plain and compressed paths.
    std::vector<uint8_t> work;
    if (path == kUploadDecompressed)
        work.assign(size_t(RoundUp4GLES30(width)) * size_t(RoundUp4GLES30(height)) * 4, 0);
    else if (path == kUploadConverted)
        work.assign(size_t(std::max(CalculateImageSize(width, height, TextureFormat(row.convertTo)), 0)), 0);
    int written = 0;
    for (int i = 0; i < levels; ++i) {
        const int w = LevelSizeGLES30(width, i), h = LevelSizeGLES30(height, i);
        const int levelSize = CalculateImageSize(w, h, TextureFormat(format));
        // The order of these tests matters. A negative size would become huge once cast to size_t,
        // and an offset beyond the data would make the subtraction wrap around.
        if (levelSize <= 0 || offset > dataSize || size_t(levelSize) > dataSize - offset) {
            ReportLogFormat(kLogModeError, "Texture data holds %zu bytes, too few for mip level %d", dataSize, i);
            break;
        }
        const uint8_t* levelData = data + offset;
        switch (path) {
            case kUploadPlain:
                gGL.glTexImage2D(target, i, GLint(ChooseInternalFormatGLES30(format, colorSpace)), w, h, 0, row.format,
                                 row.type, levelData);
                bytes += uint64_t(levelSize);
                break;
            case kUploadCompressed:
                gGL.glCompressedTexImage2D(target, i, ChooseInternalFormatGLES30(format, colorSpace), w, h, 0,
                                           levelSize, levelData);
                bytes += uint64_t(levelSize);
                break;
            case kUploadConverted: {
                TextureFormat to = TextureFormat(row.convertTo);
                const TextureFormatRowGLES30& toRow = GetTextureFormatRowGLES30(to);
                ImageReference source(w, h, GetTextureFormatRowBytes(w, TextureFormat(format)), TextureFormat(format),
                                      const_cast<uint8_t*>(levelData));
                // The destination is described with the target format's row size, packed from the
                // start of the scratch buffer, which matches the tight rows GL has been told to
                // expect.
                ImageReference destination(w, h, GetTextureFormatRowBytes(w, to), to, work.data());
                ImageReference::BlitImage(destination, source, kBlitCopy);
                // Internal format, format and type all come from the target row, since the scratch
                // buffer now holds that format and the source row has no GL values.
                gGL.glTexImage2D(target, i, GLint(ChooseInternalFormatGLES30(to, colorSpace)), w, h, 0, toRow.format,
                                 toRow.type, work.data());
                bytes += uint64_t(CalculateImageSize(w, h, to));
                break;
            }
            case kUploadDecompressed: {
                const int rw = RoundUp4GLES30(w), rh = RoundUp4GLES30(h);
                // Clears just the part this level uses, so pixels the decoder leaves unwritten
                // come out as transparent black and not as remains of the larger level before it.
                std::fill(work.begin(), work.begin() + size_t(rw) * size_t(rh) * 4, 0);
                // The decoder writes whole 4x4 blocks, so it gets the rounded size: a 5 x 5 level
                // decodes into 8 x 8 pixels, of which GL then reads 5 from each of the first 5
                // rows.
                if (!DecompressMobileTextureFormat(TextureFormat(format), w, h, levelData, size_t(levelSize), rw, rh,
                                                   reinterpret_cast<uint32_t*>(work.data())))
                    ReportLogFormat(kLogModeError, "Decompressing level %d failed!", i);
                // Decoded rows are R(w) pixels apart; GL reads w of each.
                gGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, rw);
                // The decoded pixels are ordinary RGBA, so the sRGB choice is made here directly
                // and also works for formats whose row has no sRGB form.
                gGL.glTexImage2D(target, i, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                 work.data());
                // Row length is global GL state. Left at rw, it would make later uploads with
                // tight rows read from the wrong places.
                gGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                bytes += uint64_t(CalculateImageSize(rw, rh, kTexFormatRGBA32));
                break;
            }
        }
        // Advances by the size of the source level, not by the bytes handed to GL, because the
        // next level follows directly in the source data even when conversion or decoding changed
        // the size.
        offset += size_t(levelSize);
        ++written;
    }
    *levelsWritten = written;
    return bytes;
}

}  // namespace

// Unlike the compressed and sRGB tests, this lookup does not wrap the number: anything outside 0
// to kTexFormatCount - 1 gives the empty row.
const TextureFormatRowGLES30& GetTextureFormatRowGLES30(int format) {
    return format >= 0 && format < kTexFormatCount ? FormatTableGLES30().rows[format] : kNoFormatRowGLES30;
}

bool IsCompressedFormatGLES30(int format) {
    // In C++ the remainder keeps the sign of the dividend, so 64 is added to bring negatives into
    // 0 to 63: -30 gives -30, then 34, and 98 also gives 34.
    int f = ((format % 64) + 64) % 64;
    return (f >= 10 && f <= 12) || (f >= 30 && f <= 36) || (f >= 41 && f <= 59);
}

bool IsSRGBCapableFormatGLES30(int format) {
    int f = ((format % 64) + 64) % 64;
    return f == 3 || f == 4 || f == 10 || f == 11 || f == 12;
}

// Both the capability test and a non-zero sRGB entry are required, otherwise the linear format is
// returned. With colorSpace 1, format 4 gives GL_SRGB8_ALPHA8, but format 34 still gives
// GL_COMPRESSED_RGB8_ETC2. The result is 0 for a format whose row holds no GL format.
uint32_t ChooseInternalFormatGLES30(int format, int colorSpace) {
    const TextureFormatRowGLES30& row = GetTextureFormatRowGLES30(format);
    bool srgb = colorSpace == 1 || colorSpace == 2;
    return srgb && IsSRGBCapableFormatGLES30(format) && row.srgbInternalFormat != 0 ? row.srgbInternalFormat
                                                                                    : row.internalFormat;
}

// Takes the number as it is, without wrapping, and returns string literals that the caller must
// not free. Numbers 48 to 59 have no name here and give "UNKNOWN".
const char* GetCompressedFamilyName(int format) {
    if (format >= 30 && format <= 33) return "PVRTC";
    if (format >= 10 && format <= 12) return "DXT";
    if (format == 34) return "ETC1";
    if (format == 35 || format == 36) return "ATC";
    if (format >= 45 && format <= 47) return "ETC2";
    if (format >= 41 && format <= 44) return "EAC";
    return "UNKNOWN";
}

// Indices 1 and 3 yield 0, meaning no colour format, so callers must be ready for it. A number
// outside 0 to 19 instead falls back to GL_RGBA8.
uint32_t GetRenderTextureFormatGLES30(int renderTextureFormat) {
    static const uint32_t kTable[20] = {GL_RGBA8, 0,          GL_RGBA16F, 0,           GL_RGB565,
                                        GL_RGBA4, GL_RGB5_A1, GL_RGBA8,   GL_RGB10_A2, GL_R11F_G11F_B10F,
                                        GL_RGBA8, GL_RGBA32F, GL_RG32F,   GL_RG16F,    GL_R32F,
                                        GL_R16F,  GL_R8,      GL_RGBA32I, GL_RG32I,    GL_R32I};
    return renderTextureFormat >= 0 && renderTextureFormat < 20 ? kTable[renderTextureFormat] : GL_RGBA8;
}

// Format 0 is stencil only, and 1 and 2 both give the packed 24-bit depth with stencil. Here a
// result of 0 means the number was out of range.
uint32_t GetDepthFormatGLES30(int depthFormat) {
    static const uint32_t kTable[3] = {GL_STENCIL_INDEX8, GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8};
    return depthFormat >= 0 && depthFormat < 3 ? kTable[depthFormat] : 0;
}

// The same numbers mean something else here than in GetDepthFormatGLES30: shadow maps get depth
// without stencil, so 1 gives GL_DEPTH_COMPONENT16 instead of GL_DEPTH24_STENCIL8, and 0 gives no
// format.
uint32_t GetShadowDepthFormatGLES30(int depthFormat) {
    static const uint32_t kTable[3] = {0, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24};
    return depthFormat >= 0 && depthFormat < 3 ? kTable[depthFormat] : 0;
}

// Both outputs are written on every call, so neither pointer may be null. GL_RGBA16F, for example,
// gives GL_RGBA with GL_HALF_FLOAT.
void GetFormatAndTypeGLES30(uint32_t internalFormat, uint32_t* format, uint32_t* type) {
    struct Entry {
        uint32_t internal, format, type;
    };
    // ES 3 accepts only certain combinations of the three values. Integer formats in particular
    // need the _INTEGER pixel formats, so a new entry must follow the specification's table and
    // not just match the channel count.
    static const Entry kEntries[] = {
        {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
        {GL_RG8, GL_RG, GL_UNSIGNED_BYTE},
        {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
        {GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE},
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_R8_SNORM, GL_RED, GL_BYTE},
        {GL_RG8_SNORM, GL_RG, GL_BYTE},
        {GL_RGB8_SNORM, GL_RGB, GL_BYTE},
        {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE},
        {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
        {GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV},
        {GL_R16F, GL_RED, GL_HALF_FLOAT},
        {GL_RG16F, GL_RG, GL_HALF_FLOAT},
        {GL_RGB16F, GL_RGB, GL_HALF_FLOAT},
        {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
        {GL_R32F, GL_RED, GL_FLOAT},
        {GL_RG32F, GL_RG, GL_FLOAT},
        {GL_RGB32F, GL_RGB, GL_FLOAT},
        {GL_RGBA32F, GL_RGBA, GL_FLOAT},
        {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
        {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV},
        {GL_R8I, GL_RED_INTEGER, GL_BYTE},
        {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE},
        {GL_R16I, GL_RED_INTEGER, GL_SHORT},
        {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT},
        {GL_R32I, GL_RED_INTEGER, GL_INT},
        {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT},
        {GL_RG8I, GL_RG_INTEGER, GL_BYTE},
        {GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE},
        {GL_RG16I, GL_RG_INTEGER, GL_SHORT},
        {GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT},
        {GL_RG32I, GL_RG_INTEGER, GL_INT},
        {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT},
        {GL_RGB8I, GL_RGB_INTEGER, GL_BYTE},
        {GL_RGB8UI, GL_RGB_INTEGER, GL_UNSIGNED_BYTE},
        {GL_RGB16I, GL_RGB_INTEGER, GL_SHORT},
        {GL_RGB16UI, GL_RGB_INTEGER, GL_UNSIGNED_SHORT},
        {GL_RGB32I, GL_RGB_INTEGER, GL_INT},
        {GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT},
        {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE},
        {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE},
        {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT},
        {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT},
        {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT},
        {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT},
        {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
        {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT},
        {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
        {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV},
    };
    for (const Entry& entry : kEntries) {
        if (entry.internal == internalFormat) {
            *format = entry.format;
            *type = entry.type;
            return;
        }
    }
    *format = 0;
    *type = 0;
}

// All four channel sizes must match exactly: 8, 8, 8 with 0 alpha bits gives GL_RGB8, with 8 alpha
// bits GL_RGBA8, and a 10, 10, 10, 2 buffer gives 0. The answer depends on the framebuffer bound
// at the time of the call.
uint32_t GetBackBufferFormatGLES30() {
    GLint r = 0, g = 0, b = 0, a = 0;
    gGL.glGetIntegerv(GL_RED_BITS, &r);
    gGL.glGetIntegerv(GL_GREEN_BITS, &g);
    gGL.glGetIntegerv(GL_BLUE_BITS, &b);
    gGL.glGetIntegerv(GL_ALPHA_BITS, &a);
    if (r == 4 && g == 4 && b == 4 && a == 4) return GL_RGBA4;
    if (r == 5 && g == 5 && b == 5 && a == 1) return GL_RGB5_A1;
    if (r == 5 && g == 6 && b == 5 && a == 0) return GL_RGB565;
    if (r == 8 && g == 8 && b == 8 && a == 0) return GL_RGB8;
    if (r == 8 && g == 8 && b == 8 && a == 8) return GL_RGBA8;
    return 0;
}

// --- Uploads -----------------------------------------------------------------------------------------

namespace {
// Pixels from client memory are read at once: beyond what the driver's thread queues, the upload waits for that thread,
// which is first handed the calls still held (see DataBufferGLES30::Map).
void BeforePixelsGLES30(const uint8_t* data, size_t bytes) {
    // Null data has no pixels to read, so it never causes a wait, whatever size is passed with it.
    if (data != nullptr && bytes > size_t(ios::kDriverThreadQueuedDataBytes)) ios::HandHeldGLCallsToDriverThread();
}
}  // namespace

// Skipped levels are stepped over in the data and GL numbering starts at the first one kept. A 64
// x 64 texture at 4 bytes a pixel with 7 levels and 2 skipped starts at byte 16384 + 4096 = 20480,
// and its 16 x 16 level becomes GL level 0 of 5. With null data no level is written and 0 bytes
// are registered.
void UploadTexture2DGLES30(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                           int format, int mipCount, int skipLevels, int colorSpace) {
    UploadPathGLES30 path = ChooseUploadPathGLES30(format);
    BeforePixelsGLES30(data, dataSize);
    PrepareTextureGLES30(textureID, dimension);
    // At least one level stays whatever the skip asks.
    mipCount = std::max(mipCount, 1);
    // With 5 levels and a skip of 7, the skip becomes 4 and the smallest level is still uploaded.
    // A negative skip counts as 0.
    skipLevels = std::max(0, std::min(skipLevels, mipCount - 1));
    size_t offset = 0;
    for (int i = 0; i < skipLevels; ++i) {
        int size = CalculateImageSize(LevelSizeGLES30(width, i), LevelSizeGLES30(height, i), TextureFormat(format));
        offset += size_t(std::max(size, 0));
    }
    const int levels = mipCount - skipLevels;
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    uint64_t bytes = 0;
    int written = 0;
    // The offset test keeps dataSize - offset from wrapping when the skipped levels alone are
    // longer than the data.
    if (data != nullptr && offset <= dataSize) {
        bytes =
            WriteLevelsGLES30(path, GL_TEXTURE_2D, format, srgb, LevelSizeGLES30(width, skipLevels),
                              LevelSizeGLES30(height, skipLevels), levels, data + offset, dataSize - offset, &written);
    } else if (data != nullptr) {
        ReportLogFormat(kLogModeError, "Texture data holds %zu bytes, too few for mip level %d", dataSize, 0);
    }
    // A chain cut short by its data ends at its last whole level.
    int maxLevel = data != nullptr && written < levels ? std::max(written - 1, 0) : levels - 1;
    // GL treats a mipmapped texture as incomplete if a level up to this limit is missing, and
    // samples it as black. If 3 of 5 levels were written, the limit is 2; if none were, it is 0.
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    ReregisterTextureMemoryGLES30(textureID, bytes);
}

// The data holds six faces, each a full mip chain starting faceStride bytes after the one before.
// Faces follow GL's order of +X, -X, +Y, -Y, +Z, -Z, because the target is the +X constant plus
// the face index.
void UploadTextureCubeGLES30(int textureID, const uint8_t* data, size_t dataSize, int faceStride, int size, int format,
                             int mipCount, int colorSpace) {
    UploadPathGLES30 path = ChooseUploadPathGLES30(format);
    BeforePixelsGLES30(data, dataSize);
    PrepareTextureGLES30(textureID, 4);
    mipCount = std::max(mipCount, 1);
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    uint64_t bytes = 0;
    // The level limit applies to the whole cube, so the face with the shortest chain decides it:
    // if one face stops after 3 of 5 levels, the limit is 2 for all six.
    int fewest = mipCount;
    for (int face = 0; face < 6 && data != nullptr; ++face) {
        size_t start = size_t(std::max(faceStride, 0)) * size_t(face);
        // With a stride of 1000 and 3500 bytes, face 3 starts at 3000 and gets the last 500 bytes,
        // while face 4 would start at 4000 and ends the loop.
        if (start > dataSize) {
            ReportLogFormat(kLogModeError, "Texture data holds %zu bytes, too few for cube face %d", dataSize, face);
            fewest = 0;
            break;
        }
        int written = 0;
        bytes = WriteLevelsGLES30(path, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), format, srgb, size, size,
                                  mipCount, data + start, dataSize - start, &written);
        fewest = std::min(fewest, written);
    }
    int maxLevel = data != nullptr && fewest < mipCount ? std::max(fewest - 1, 0) : mipCount - 1;
    gGL.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, maxLevel);
    ReregisterTextureMemoryGLES30(textureID, bytes);
}

// Replaces part of a level that an earlier upload has already defined; the level limit and the
// registered memory stay as they are. mipLevel goes straight to GL, so it counts from the first
// level kept by UploadTexture2DGLES30, not from any skipped one.
void UploadTextureSubData2DGLES30(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                  int width, int height, int format) {
    PrepareTextureGLES30(textureID, 2);
    if (data == nullptr || width <= 0 || height <= 0) return;
    const TextureFormatRowGLES30& row = GetTextureFormatRowGLES30(format);
    const int sourceSize = CalculateImageSize(width, height, TextureFormat(format));
    // The size must be known positive before the cast, and the data must cover the whole
    // rectangle, because GL reads from the pointer without knowing where the data ends.
    if (sourceSize <= 0 || size_t(sourceSize) > dataSize) {
        ReportLogFormat(kLogModeError, "Texture data holds %zu bytes, too few for a %d x %d rectangle", dataSize, width,
                        height);
        return;
    }
    BeforePixelsGLES30(data, size_t(sourceSize));
    const bool supported = format >= 0 && format < kTexFormatCount && GetGLESCaps().supportsTextureFormat[format];
    // GL wants compressed rectangles aligned to the format's blocks, except where they reach the
    // level's edge, so x, y, width and height must respect that here.
    if (row.kind == 3 && supported) {
        gGL3.glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.internalFormat, sourceSize,
                                       data);
    } else if (row.kind == 3) {
        PrintToConsole("WARNING: %s compressed texture format not supported, decompressing!\n",
                       GetCompressedFamilyName(format));
        const int rw = RoundUp4GLES30(width), rh = RoundUp4GLES30(height);
        std::vector<uint8_t> work(size_t(rw) * size_t(rh) * 4, 0);
        if (!DecompressMobileTextureFormat(TextureFormat(format), width, height, data, size_t(sourceSize), rw, rh,
                                           reinterpret_cast<uint32_t*>(work.data())))
            ErrorString("Decompressing texture data failed!");
        gGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, rw);
        // Sends RGBA bytes because a full upload of an unsupported compressed format stores its
        // levels as 8-bit RGBA. The rectangle has to match that storage, not the original
        // compressed format.
        gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, work.data());
        gGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else if (row.kind == 2) {
        TextureFormat to = TextureFormat(row.convertTo);
        PrintToConsole("WARNING: no native support for texture format %d, converting to %d!\n", format, int(to));
        const TextureFormatRowGLES30& toRow = GetTextureFormatRowGLES30(to);
        std::vector<uint8_t> work(size_t(std::max(CalculateImageSize(width, height, to), 0)), 0);
        ImageReference source(width, height, GetTextureFormatRowBytes(width, TextureFormat(format)),
                              TextureFormat(format), const_cast<uint8_t*>(data));
        ImageReference destination(width, height, GetTextureFormatRowBytes(width, to), to, work.data());
        ImageReference::BlitImage(destination, source, kBlitCopy);
        gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, toRow.format, toRow.type, work.data());
    } else {
        gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.format, row.type, data);
    }
}

// Depth halves along with width and height at each level: 8 x 8 x 4 at 4 bytes a pixel takes 1024
// bytes, and the next level, 4 x 4 x 2, takes 128. Formats are sent in linear form, as there is no
// colour space argument.
void UploadTexture3DGLES30(int textureID, const uint8_t* data, size_t dataSize, int width, int height, int depth,
                           int format, int mipCount) {
    const bool convert = format == kTexFormatARGB32 || format == kTexFormatBGR24;
    const TextureFormatRowGLES30& row = GetTextureFormatRowGLES30(format);
    if (convert)
        PrintToConsole("WARNING: no native support for texture format %d, converting to %d!\n", format, row.convertTo);
    BeforePixelsGLES30(data, dataSize);
    PrepareTextureGLES30(textureID, 3);
    mipCount = std::max(mipCount, 1);
    uint64_t bytes = 0;
    // There is no CPU decoding for 3D data, so a compressed format reports an error and uploads
    // nothing.
    if (IsCompressedFormatGLES30(format)) {
        ErrorString("Compressed 3D textures are not supported!");
    } else if (data != nullptr) {
        const TextureFormat to = convert ? TextureFormat(row.convertTo) : TextureFormat(format);
        const TextureFormatRowGLES30& upload = GetTextureFormatRowGLES30(to);
        std::vector<uint8_t> work;
        if (convert)
            work.assign(size_t(std::max(depth, 1)) * size_t(std::max(height, 1)) *
                            size_t(std::max(GetTextureFormatRowBytes(width, to), 0)),
                        0);
        size_t offset = 0;
        for (int i = 0; i < mipCount; ++i) {
            const int w = LevelSizeGLES30(width, i), h = LevelSizeGLES30(height, i), d = LevelSizeGLES30(depth, i);
            const size_t sourceRow = size_t(std::max(GetTextureFormatRowBytes(w, TextureFormat(format)), 0));
            const size_t levelBytes = size_t(d) * size_t(h) * sourceRow;
            if (offset > dataSize || levelBytes > dataSize - offset) {
                ReportLogFormat(kLogModeError, "Texture data holds %zu bytes, too few for mip level %d", dataSize, i);
                break;
            }
            const uint8_t* levelData = data + offset;
            if (convert) {
                const size_t targetRow = size_t(GetTextureFormatRowBytes(w, to));
                // ImageReference describes a flat image, so each slice is converted separately.
                // Slice j starts j * h rows in, using the source row size on one side and the
                // target row size on the other, which leaves the converted slices adjacent as GL
                // reads them.
                for (int j = 0; j < d; ++j) {
                    ImageReference source(w, h, int(sourceRow), TextureFormat(format),
                                          const_cast<uint8_t*>(levelData + size_t(j) * size_t(h) * sourceRow));
                    ImageReference destination(w, h, int(targetRow), to,
                                               work.data() + size_t(j) * size_t(h) * targetRow);
                    ImageReference::BlitImage(destination, source, kBlitCopy);
                }
                gGL3.glTexImage3D(GL_TEXTURE_3D, i, GLint(upload.internalFormat), w, h, d, 0, upload.format,
                                  upload.type, work.data());
                bytes += uint64_t(d) * uint64_t(h) * uint64_t(targetRow);
            } else {
                gGL3.glTexImage3D(GL_TEXTURE_3D, i, GLint(row.internalFormat), w, h, d, 0, row.format, row.type,
                                  levelData);
                bytes += uint64_t(levelBytes);
            }
            offset += levelBytes;
        }
    }
    gGL.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    ReregisterTextureMemoryGLES30(textureID, bytes);
}

// --- Entry table and base caps -------------------------------------------------------------------------

void SetupGLES3ExtensionFunctions() {
    GlesExtensionFunctions& table = gGlesExtensionsES3;
    // Resets the table first so that entries from an earlier context do not linger, then lets the
    // common set-up fill it before the ES 3 entries are written on top.
    table = GlesExtensionFunctions();
    InitCommonGLESExtensions(table);
    auto resolve = [](auto& entry, const char* name) {
        // The target type is deduced from the field itself, so every entry gets its own function
        // pointer type. The reference has to be stripped because entry is declared as one.
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(LookupGLESFunction(name));
    };
    resolve(table.genQueries, "glGenQueries");
    resolve(table.deleteQueries, "glDeleteQueries");
    resolve(table.beginQuery, "glBeginQuery");
    resolve(table.endQuery, "glEndQuery");
    resolve(table.getQueryObjectuiv, "glGetQueryObjectuiv");
    resolve(table.getProgramBinary, "glGetProgramBinary");
    resolve(table.programBinary, "glProgramBinary");
    resolve(table.getActiveUniformBlockiv, "glGetActiveUniformBlockiv");
    resolve(table.getActiveUniformBlockName, "glGetActiveUniformBlockName");
    resolve(table.uniformBlockBinding, "glUniformBlockBinding");
    resolve(table.getActiveUniformsiv, "glGetActiveUniformsiv");
    resolve(table.bindBufferBase, "glBindBufferBase");
    resolve(table.mapBufferRange, "glMapBufferRange");
    resolve(table.flushMappedBufferRange, "glFlushMappedBufferRange");
    resolve(table.unmapBuffer, "glUnmapBuffer");
    resolve(table.renderbufferStorageMultisample, "glRenderbufferStorageMultisample");
    // The active pointer is switched only once the table is filled. It points to a global, so it
    // stays valid after this function returns.
    gGlesExtensions = &table;
}

// The entry table comes first because the later steps may call through it, and the program-binary
// cache relies on its binary entries. The return value reports only on that cache; the other
// capabilities are set either way.
bool InitGLES3BaseCaps(GraphicsCaps& caps) {
    SetupGLES3ExtensionFunctions();
    caps.hasMultisample = true;
    InitGLESCapsFromContext(caps);
    // A ceiling, not a fixed value: a driver reporting 16 attributes is held to 11, while one
    // reporting 8 keeps 8.
    if (caps.gles.maxAttributes > 11) caps.gles.maxAttributes = 11;
    // Set after the shared probe so that the ES 3 core value stands. The ES 2 half-float extension
    // uses a different number for the same type, which core ES 3 uploads do not accept.
    caps.gles.halfFloatType = GL_HALF_FLOAT;
    caps.gles.hasProgramBinary = InitProgramBinaryCache(caps);
    caps.gles.hasUniformBuffers = true;
    caps.gles.highpDefaultPrecision = true;
    return caps.gles.hasProgramBinary;
}
