#pragma once
// The blitter: copies a rectangle of pixels from one surface into another, converting between
// pixel formats and, when the sizes differ, scaling by nearest-neighbour or bilinear sampling.
// Packed formats run through one row function per blit (specialised or generic); float and
// half-float formats through a channel-wise path. It knows nothing of textures: surfaces carry a
// small descriptor of bit masks and kind bits.

#include <cstdint>

#include "Runtime/Textures/TextureFormat.h"

enum BlitMode { kBlitCopy = 0, kBlitNearest = 1, kBlitBilinear = 2 };

enum BlitPixelFormatFlags : uint32_t {
    kBlitBitsPerPixelMask = 0xFFFF,
    kBlitLuminanceAlphaKind = 1u << 27,
    kBlitRGBAKind = 1u << 28,
    kBlitFloatKind = 1u << 29,
    kBlitHalfKind = 1u << 30,
    kBlitPackedKind = 1u << 31,
};

// Channel slots of the derived per-channel values, in descriptor order.
enum BlitChannel { kBlitChannelB = 0, kBlitChannelL = 0, kBlitChannelG = 1, kBlitChannelR = 2, kBlitChannelA = 3 };

struct BlitPixelFormat {
    uint32_t flags = 0;
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    // Per channel B (or L), G, R, A: bits from the lowest to the highest set bit, and the index
    // of the highest set bit (the element index for the float kinds).
    uint8_t bitCount[4] = {0, 0, 0, 0};
    uint8_t topBit[4] = {0, 0, 0, 0};

    int BitsPerPixel() const { return int(flags & kBlitBitsPerPixelMask); }
    int BytesPerPixel() const { return int((flags >> 3) & 0x1FFF); }
    bool IsPacked() const { return (flags & kBlitPackedKind) != 0; }
    bool IsLuminanceAlpha() const { return (flags & kBlitLuminanceAlphaKind) != 0; }
    bool IsFloat() const { return (flags & kBlitFloatKind) != 0; }
    bool IsHalf() const { return (flags & kBlitHalfKind) != 0; }
    uint32_t Mask(int channel) const {
        switch (channel) {
            case kBlitChannelB:
                return bMask;
            case kBlitChannelG:
                return gMask;
            case kBlitChannelR:
                return rMask;
            default:
                return aMask;
        }
    }
    bool operator==(const BlitPixelFormat& o) const {
        return flags == o.flags && rMask == o.rMask && gMask == o.gMask && bMask == o.bMask && aMask == o.aMask;
    }
    bool operator!=(const BlitPixelFormat& o) const { return !(*this == o); }
};

// A descriptor of the RGBA kind (the kind bit is always added) with the given extra kind bits.
BlitPixelFormat MakeBlitPixelFormat(int bitsPerPixel, uint32_t rMask, uint32_t gMask, uint32_t bMask, uint32_t aMask,
                                    uint32_t kindBits);
// The descriptor of an image format; all zero for every other number.
BlitPixelFormat GetBlitPixelFormat(TextureFormat format);

struct BlitSurface {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    BlitPixelFormat format;
    uint8_t* pixels = nullptr;

    BlitSurface() = default;
    // A view over memory owned elsewhere.
    BlitSurface(int w, int h, int rb, const BlitPixelFormat& f, void* p)
        : width(w), height(h), rowBytes(rb), format(f), pixels(static_cast<uint8_t*>(p)) {}
    // An owned temporary (contents not initialised), released with the surface.
    BlitSurface(int w, int h, const BlitPixelFormat& f);
    ~BlitSurface();
    BlitSurface(const BlitSurface&) = delete;
    BlitSurface& operator=(const BlitSurface&) = delete;
    bool IsEmpty() const { return width <= 0 || height <= 0 || pixels == nullptr; }

  private:
    bool m_Owned = false;
};

struct BlitRect {
    int x, y, width, height;
};

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, BlitMode mode);
void BlitSurfaceAtPosition(const BlitSurface& destination, int x, int y, const BlitSurface& source);
void FlipSurfaceVertically(const BlitSurface& surface);
bool IntersectRects(const BlitRect& a, const BlitRect& b, BlitRect& out);
