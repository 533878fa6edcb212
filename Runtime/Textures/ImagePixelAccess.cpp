/*
 * Converts between stored pixel bytes and colours for a single pixel, a rectangle or a bilinear
 * sample. Reads pass through PixelReadUncompressed or PixelReadDXT and writes through PixelWrite,
 * so the byte layout of a format is known in those helpers alone. Single pixels outside the
 * picture are clamped or wrapped by PixelAddress, while rectangles that reach outside are refused.
 * The functions that take a raw pointer expect tightly packed rows; SetImagePixel asks the image
 * for its row instead. Nothing is kept between calls.
 */
#include "Runtime/Textures/ImagePixelAccess.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/MobileTextureDecompression.h"

namespace {

const char kPixelSetUnsupported[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
const char kPixelGetUnsupported[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";

// Not a number stores as 0 (its conversion to an integer would be undefined).
inline uint8_t PixelFloatToByte(float v) {
    // The negated test is true for not a number as well as for negative values; a plain v < 0.0f
    // would let not a number reach the cast.
    if (!(v >= 0.0f)) return 0;
    if (v > 1.0f) return 255;
    // Adding one half turns the truncating cast into rounding to nearest: 0.5 gives 127.5 + 0.5 =
    // 128.
    return uint8_t(int(v * 255.0f + 0.5f));
}

// Same limits and rounding as PixelFloatToByte for a narrower field; with maxValue 31, 0.5 gives
// 15.5 + 0.5 = 16.
inline int PixelFloatToBits(float v, int maxValue) {
    if (!(v >= 0.0f)) return 0;
    if (v > 1.0f) return maxValue;
    return int(v * float(maxValue) + 0.5f);
}

inline ColorRGBAf PixelByteColorToFloat(const ColorRGBA32& c) {
    return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// Brings a coordinate into 0 to size - 1. With size 4, -1 becomes 0 when clamped and 3 when
// wrapped, and 5 becomes 3 or 1. An empty size gives 0, which also avoids a remainder by zero.
int PixelAddress(int v, int size, bool clamp) {
    if (clamp) {
        if (size < 1) return 0;
        return v < 0 ? 0 : (v >= size ? size - 1 : v);
    }
    if (size == 0) return 0;
    // The remainder takes the sign of v in C++ (-1 % 4 is -1), so a negative result is moved up by
    // one size.
    int r = v % size;
    return r < 0 ? r + size : r;
}

// Reads the pixel at p (uncompressed formats of the reading table).
ColorRGBA32 PixelReadUncompressed(const uint8_t* p, TextureFormat format) {
    switch (format) {
        case kTexFormatAlpha8:
            return ColorRGBA32(255, 255, 255, p[0]);
        case kTexFormatARGB4444:
            return ColorRGBA32(uint8_t((p[1] & 0x0F) * 17), uint8_t(p[0] & 0xF0), uint8_t((p[0] & 0x0F) * 17),
                               uint8_t(p[1] & 0xF0));
        case kTexFormatRGB24:
            return ColorRGBA32(p[0], p[1], p[2], 255);
        case kTexFormatRGBA32:
            return ColorRGBA32(p[0], p[1], p[2], p[3]);
        case kTexFormatARGB32:
            return ColorRGBA32(p[1], p[2], p[3], p[0]);
        case kTexFormatRGB565: {
            // The word is put together from bytes, low byte first, so the result does not depend
            // on the processor's byte order.
            const int w = p[0] | (p[1] << 8);
            const int r5 = (w >> 11) & 31, g6 = (w >> 5) & 63, b5 = w & 31;
            // The top bits are repeated in the empty low bits so that the full range is reached:
            // 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
            return ColorRGBA32(uint8_t((r5 << 3) | (r5 >> 2)), uint8_t((g6 << 2) | (g6 >> 4)),
                               uint8_t((b5 << 3) | (b5 >> 2)), 255);
        }
        case kTexFormatRGBA4444:
            return ColorRGBA32(uint8_t(p[1] & 0xF0), uint8_t((p[1] & 0x0F) * 17), uint8_t(p[0] & 0xF0),
                               uint8_t((p[0] & 0x0F) * 17));
        case kTexFormatBGRA32:
            return ColorRGBA32(p[2], p[1], p[0], p[3]);
        default:
            return ColorRGBA32(255, 255, 255, 255);
    }
}

// DXT data: 4x4 blocks, (width + 3) / 4 per row, rows of blocks bottom first.
ColorRGBA32 PixelReadDXT(const uint8_t* pixels, int width, TextureFormat format, int x, int y) {
    const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    const int blocksPerRow = (width + 3) / 4;
    // With width 10 there are 3 blocks per row, so pixel (9, 5) lies in block 1 * 3 + 2 = 5, which
    // starts at byte 40 for DXT1. The size_t cast keeps the product from overflowing int on large
    // pictures.
    const uint8_t* block = pixels + (size_t(y / 4) * blocksPerRow + size_t(x / 4)) * blockBytes;
    uint8_t decoded[64];
    DecompressDXTBlock(format, block, decoded);
    // The decoded block is 16 RGBA pixels row by row; the low two bits of x and y give the place
    // inside it.
    const uint8_t* p = decoded + 4 * ((x & 3) + 4 * (y & 3));
    return ColorRGBA32(p[0], p[1], p[2], p[3]);
}

// Stores the channels the format has and drops the others. An unlisted format writes nothing and
// reports nothing, so callers test PixelIsWritable first.
void PixelWrite(uint8_t* p, TextureFormat format, const ColorRGBAf& c) {
    switch (format) {
        case kTexFormatAlpha8:
            p[0] = PixelFloatToByte(c.a);
            break;
        case kTexFormatRGB24:
            p[0] = PixelFloatToByte(c.r);
            p[1] = PixelFloatToByte(c.g);
            p[2] = PixelFloatToByte(c.b);
            break;
        case kTexFormatRGBA32:
            p[0] = PixelFloatToByte(c.r);
            p[1] = PixelFloatToByte(c.g);
            p[2] = PixelFloatToByte(c.b);
            p[3] = PixelFloatToByte(c.a);
            break;
        case kTexFormatARGB32:
            p[0] = PixelFloatToByte(c.a);
            p[1] = PixelFloatToByte(c.r);
            p[2] = PixelFloatToByte(c.g);
            p[3] = PixelFloatToByte(c.b);
            break;
        case kTexFormatRGB565: {
            // Full red without green and blue gives 31 << 11 = 0xF800, stored as the bytes 00 F8.
            const int w =
                (PixelFloatToBits(c.r, 31) << 11) | (PixelFloatToBits(c.g, 63) << 5) | PixelFloatToBits(c.b, 31);
            p[0] = uint8_t(w);
            p[1] = uint8_t(w >> 8);
            break;
        }
        default:
            break;
    }
}

// Must name the same formats as the cases of PixelWrite; one listed here without a case there
// would be accepted and then lost silently.
bool PixelIsWritable(TextureFormat f) {
    return f == kTexFormatAlpha8 || f == kTexFormatRGB24 || f == kTexFormatRGBA32 || f == kTexFormatARGB32 ||
           f == kTexFormatRGB565;
}

// Must match the cases of PixelReadUncompressed plus the DXT formats; a format missing there would
// read as opaque white without an error.
bool PixelIsReadable(TextureFormat f) {
    return f == kTexFormatAlpha8 || f == kTexFormatARGB4444 || f == kTexFormatRGB24 || f == kTexFormatRGBA32 ||
           f == kTexFormatARGB32 || f == kTexFormatRGB565 || f == kTexFormatRGBA4444 || f == kTexFormatBGRA32 ||
           IsAnyDXTFormat(f);
}

// The rectangle test of the block routines; logs the last failing test's text.
bool PixelRectangleInside(int x, int y, int bw, int bh, int width, int height, bool detailed) {
    std::string message;
    if (x < 0) message = FormatString("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0) message = FormatString("Texture rectangle is out of bounds (%d < 0)", y);
    // The sum is made in 64 bits because x + bw can exceed the int range and would then seem to
    // fit.
    if (int64_t(x) + bw > width)
        message = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", x, bw, width);
    if (int64_t(y) + bh > height)
        message = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", y, bh, height);
    if (message.empty()) return true;
    ErrorString(detailed ? message.c_str() : "Texture rectangle is out of bounds");
    return false;
}

}  // namespace

void SetImagePixel(const ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color) {
    const TextureFormat format = image.GetFormat();
    // The format is tested before the image, so an unsupported format is logged even for an
    // invalid image, while an invalid image of a supported format is ignored silently.
    if (!PixelIsWritable(format)) {
        ErrorString(kPixelSetUnsupported);
        return;
    }
    if (!image.IsValidImage()) return;
    const int width = image.GetWidth(), height = image.GetHeight();
    if (x < 0 || x >= width) x = PixelAddress(x, width, clamp);
    if (y < 0 || y >= height) y = PixelAddress(y, height, clamp);
    PixelWrite(image.GetRowPtr(y) + size_t(x) * GetTextureFormatBytesPerPixel(format), format, color);
}

ColorRGBA32 GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format, bool clamp, int x,
                          int y) {
    if (!PixelIsReadable(format) || pixels == nullptr || width <= 0 || height <= 0) {
        // Only an unsupported format is logged; missing pixels or an empty size give white without
        // a message.
        if (!PixelIsReadable(format)) ErrorString(kPixelGetUnsupported);
        return ColorRGBA32(255, 255, 255, 255);
    }
    x = PixelAddress(x, width, clamp);
    y = PixelAddress(y, height, clamp);
    // DXT leaves before the byte arithmetic below, since its pixels have no address of their own
    // inside a block.
    if (IsAnyDXTFormat(format)) return PixelReadDXT(pixels, width, format, x, y);
    const int b = GetTextureFormatBytesPerPixel(format);
    return PixelReadUncompressed(pixels + (size_t(y) * width + x) * b, format);
}

bool GetImagePixels(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, ColorRGBAf* out) {
    // out must hold blockWidth * blockHeight colours and is filled row by row, lowest row first.
    // All refusals come before the first write, so out is unchanged when the result is false.
    if (blockWidth <= 0 || blockHeight <= 0) {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (!PixelRectangleInside(x, y, blockWidth, blockHeight, width, height, true)) return false;
    const bool dxt = IsAnyDXTFormat(format);
    // The two 4444 formats are refused here and in the bilinear sample, although GetImagePixel
    // reads them.
    if (!dxt && (format == kTexFormatARGB4444 || format == kTexFormatRGBA4444 || !PixelIsReadable(format))) {
        ErrorString(kPixelGetUnsupported);
        return false;
    }
    if (!dxt) {
        const int b = GetTextureFormatBytesPerPixel(format);
        for (int r = 0; r < blockHeight; ++r) {
            const uint8_t* row = pixels + (size_t(y + r) * width + x) * b;
            for (int c = 0; c < blockWidth; ++c)
                out[size_t(r) * blockWidth + c] =
                    PixelByteColorToFloat(PixelReadUncompressed(row + size_t(c) * b, format));
        }
        return true;
    }
    // Decode the block rows the rectangle touches, then copy the rectangle out of them.
    const int x0 = x & ~3, y0 = y & ~3;
    // The strip covers whole blocks: x = 5 with blockWidth 6 gives x0 = 4 and (11 - 4 + 3) & ~3 =
    // 8, so columns 4 to 11 are decoded for the wanted 5 to 10.
    const int stripWidth = (x + blockWidth - x0 + 3) & ~3, stripHeight = (y + blockHeight - y0 + 3) & ~3;
    const size_t bytes = size_t(stripWidth) * stripHeight * 4;
    uint8_t stackStrip[1999];
    // A decoded block takes 64 bytes, so strips of up to 31 blocks (1984 + 15 = 1999 bytes) stay
    // on the stack and larger ones are allocated.
    uint8_t* strip = bytes + 15 <= sizeof(stackStrip)
                         ? stackStrip
                         : static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::TempAlloc, bytes, 16));
    const int blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    const int blocksPerRow = (width + 3) / 4;
    uint8_t decoded[64];
    for (int by = 0; by < stripHeight / 4; ++by)
        for (int bx = 0; bx < stripWidth / 4; ++bx) {
            const uint8_t* block = pixels + (size_t(y0 / 4 + by) * blocksPerRow + size_t(x0 / 4 + bx)) * blockBytes;
            DecompressDXTBlock(format, block, decoded);
            for (int j = 0; j < 4; ++j)
                std::memcpy(strip + (size_t(by * 4 + j) * stripWidth + size_t(bx) * 4) * 4, decoded + 16 * j, 16);
        }
    for (int r = 0; r < blockHeight; ++r)
        for (int c = 0; c < blockWidth; ++c) {
            const uint8_t* p = strip + (size_t(y - y0 + r) * stripWidth + size_t(x - x0 + c)) * 4;
            out[size_t(r) * blockWidth + c] = PixelByteColorToFloat(ColorRGBA32(p[0], p[1], p[2], p[3]));
        }
    // The pointer itself tells whether the strip was allocated; the stack array must not reach the
    // free call.
    if (strip != stackStrip) MORVA_FREE(MemoryLabel::TempAlloc, strip);
    return true;
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format, bool clamp,
                                 float u, float v) {
    const bool dxt = IsAnyDXTFormat(format);
    const bool supported = dxt || format == kTexFormatAlpha8 || format == kTexFormatRGB24 ||
                           format == kTexFormatRGBA32 || format == kTexFormatARGB32 || format == kTexFormatBGRA32;
    if (!supported) {
        ErrorString(kPixelGetUnsupported);
        return ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // No half-pixel shift is applied, so u = i / width hits pixel i exactly. With width 4, u =
    // 0.375 gives 1.5, an equal mix of pixels 1 and 2.
    const float px = float(width) * u, py = float(height) * v;
    // Floor keeps the fractions in range left of zero: -0.25 gives pixel -1 and fraction 0.75,
    // where truncation would give pixel 0 and -0.25.
    const float fxFloor = std::floor(px), fyFloor = std::floor(py);
    const int ix = int(fxFloor), iy = int(fyFloor);
    const float fx = px - fxFloor, fy = py - fyFloor;
    ColorRGBAf s[4];
    // Inside the picture the four pixels are fetched as one rectangle, so a block they share is
    // decoded once. At the edges a neighbour may have to be clamped or wrapped, which
    // GetImagePixels refuses to do.
    if (dxt && ix >= 0 && iy >= 0 && ix + 1 < width && iy + 1 < height) {
        GetImagePixels(pixels, width, height, format, ix, iy, 2, 2, s);
    } else {
        const int xs[2] = {ix, ix + 1}, ys[2] = {iy, iy + 1};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                s[j * 2 + i] = PixelByteColorToFloat(GetImagePixel(pixels, width, height, format, clamp, xs[i], ys[j]));
    }
    // s holds the lower pair first, left before right; x is mixed within the pairs and then y
    // between them.
    return (s[0] * (1.0f - fx) + s[1] * fx) * (1.0f - fy) + (s[2] * (1.0f - fx) + s[3] * fx) * fy;
}

bool SetImagePixels(uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, int count, const ColorRGBAf* colors) {
    if (IsCompressedTextureFormat(format)) {
        ErrorString(kPixelSetUnsupported);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0) {
        ErrorString("Width and height must be positive");
        return false;
    }
    // count is the length of colors. The 64-bit product matters: 65536 * 65536 would overflow int
    // and could pass the test.
    if (int64_t(count) < int64_t(blockWidth) * blockHeight) {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (!PixelRectangleInside(x, y, blockWidth, blockHeight, width, height, false)) return false;
    // Catches uncompressed formats that PixelWrite has no case for, such as BGRA32.
    if (!PixelIsWritable(format)) {
        ErrorString(kPixelSetUnsupported);
        return false;
    }
    const int b = GetTextureFormatBytesPerPixel(format);
    for (int r = 0; r < blockHeight; ++r) {
        uint8_t* row = pixels + (size_t(y + r) * width + x) * b;
        for (int c = 0; c < blockWidth; ++c)
            PixelWrite(row + size_t(c) * b, format, colors[size_t(r) * blockWidth + c]);
    }
    return true;
}
