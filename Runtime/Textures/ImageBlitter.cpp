/*
 * Copies, converts, scales and flips rectangles of pixels between surfaces whose layouts are
 * described by channel masks. BlitSurfaces is the entry point: it turns the format and size
 * differences into a small type number, then does a plain row copy, a packed blit or a float blit.
 * A packed blit runs in two steps, where SetupPixelBlitter first fills a PixelBlitter with shifts,
 * masks and a row function, and RunPackedBlit then walks the rows in 16.16 fixed point and calls
 * that function. The float path converts through temporary surfaces and may call BlitSurfaces
 * again for layouts it can't address byte by byte. Shared state is limited to constant tables
 * built on first use.
 */
#include "Runtime/Textures/ImageBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Textures/HalfFloat.h"

namespace {

const char kBlitFloatFormatsMessage[] = "Bilinear floating-point blitter is only supported for RGBA float formats";
const char kBlitFloatDifferentMessage[] =
    "Bilinear floating-point blitter is not supported for different pixel formats";

// The zero check is needed because the clz and ctz builtins are undefined for 0. An absent channel
// therefore reports position 0, the same as a real channel at bit 0, so callers must test the mask
// and not the position.
int BlitTopBit(uint32_t mask) { return mask == 0 ? 0 : 31 - __builtin_clz(mask); }
int BlitLowBit(uint32_t mask) { return mask == 0 ? 0 : __builtin_ctz(mask); }

// Must run after the masks are set, since every later shift is computed from topBit. For the mask
// 0x7E0 the top bit is 10, the low bit 5 and the count 6. Float and half formats use one-bit
// masks, so there topBit becomes the index of the channel within the pixel.
void BlitDeriveChannels(BlitPixelFormat& f) {
    for (int c = 0; c < 4; ++c) {
        uint32_t m = f.Mask(c);
        f.topBit[c] = uint8_t(BlitTopBit(m));
        f.bitCount[c] = uint8_t(m == 0 ? 0 : BlitTopBit(m) - BlitLowBit(m) + 1);
    }
}

// The luminance mask is kept in the blue slot, which is why the setup code reads bMask when it
// needs the grey of such a format.
BlitPixelFormat MakeBlitLuminanceFormat(int bitsPerPixel, uint32_t lMask, uint32_t aMask) {
    BlitPixelFormat f;
    f.flags = kBlitPackedKind | kBlitLuminanceAlphaKind | uint32_t(bitsPerPixel);
    f.bMask = lMask;
    f.aMask = aMask;
    BlitDeriveChannels(f);
    return f;
}

// ---------------------------------------------------------------------------------------------
// Shared one-time tables.

struct BlitLuminanceWeights {
    uint8_t weights[256][4];  // blue, green, red, 0
    BlitLuminanceWeights() {
        for (int i = 0; i < 256; ++i) {
            // Each product is truncated on its own, so the three weights for 255 are 29, 149 and
            // 76. Their sum is 254, which means full white gives 254 and a sum of three entries
            // can't exceed 8 bits.
            weights[i][0] = uint8_t(int(float(i) * 0.114f));
            weights[i][1] = uint8_t(int(float(i) * 0.587f));
            weights[i][2] = uint8_t(int(float(i) * 0.299f));
            weights[i][3] = 0;
        }
    }
};

// A function-local static is built once, on first call, and lives until exit, so a PixelBlitter
// can hold a bare pointer into it.
const BlitLuminanceWeights& GetBlitLuminanceWeights() {
    static const BlitLuminanceWeights table;
    return table;
}

// The values serve both as indices into BlitSpecialLayouts::formats and as template arguments of
// the specialised rows, so the array and the switches must follow any change here.
enum BlitSpecialLayout { kBlitLayout565 = 0, kBlitLayoutBGR24 = 1, kBlitLayout4444 = 2, kBlitLayoutBGRA32 = 3 };

struct BlitSpecialLayouts {
    BlitPixelFormat formats[4];
    BlitSpecialLayouts() {
        formats[kBlitLayout565] = GetBlitPixelFormat(kTexFormatRGB565);
        formats[kBlitLayoutBGR24] = GetBlitPixelFormat(kTexFormatBGR24);
        formats[kBlitLayout4444] = GetBlitPixelFormat(kTexFormatARGB4444);
        formats[kBlitLayoutBGRA32] = GetBlitPixelFormat(kTexFormatBGRA32);
    }
};

// Returns the layout index, or -1 when the format has no specialised rows and must take the
// generic ones.
int BlitSpecialLayoutOf(const BlitPixelFormat& f) {
    static const BlitSpecialLayouts layouts;
    for (int i = 0; i < 4; ++i)
        if (layouts.formats[i] == f) return i;
    return -1;
}

// The four byte layouts the float path reads and writes directly.
bool IsBlitByteLayout(const BlitPixelFormat& f) {
    // RGBA32 isn't in this list, so ConvertPackedToFloat and ConvertFloatToPacked take it through
    // a BGRA32 temporary.
    static const BlitPixelFormat kByteLayouts[4] = {
        GetBlitPixelFormat(kTexFormatBGRA32), GetBlitPixelFormat(kTexFormatARGB32), GetBlitPixelFormat(kTexFormatBGR24),
        GetBlitPixelFormat(kTexFormatRGB24)};
    for (const BlitPixelFormat& layout : kByteLayouts)
        if (layout == f) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Packed pixels.

template <int N>
inline uint32_t BlitReadPixel(const uint8_t* p) {
    // memcpy keeps the 2- and 4-byte loads valid at unaligned addresses. The 3-byte case reads
    // exactly three bytes, so the last pixel of a row never touches the byte after it.
    if constexpr (N == 1) {
        return p[0];
    } else if constexpr (N == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (N == 3) {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

// Bits above the pixel size are dropped. The 3-byte form writes byte by byte so that it leaves the
// first byte of the following pixel alone.
template <int N>
inline void BlitWritePixel(uint8_t* p, uint32_t v) {
    if constexpr (N == 1) {
        p[0] = uint8_t(v);
    } else if constexpr (N == 2) {
        uint16_t w = uint16_t(v);
        std::memcpy(p, &w, 2);
    } else if constexpr (N == 3) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    } else {
        std::memcpy(p, &v, 4);
    }
}

// At most one of the two shifts is non-zero.
inline uint32_t BlitShift(uint32_t v, uint32_t left, uint32_t right) { return (v >> right) << left; }

// What one row function call needs. xStart and xStep are 16.16 source positions, so x >> 16 is the
// column and the low 16 bits are the weight of its right neighbour. yFraction is the matching
// weight of srcNext against src, and sourceWidth lets the filters clamp at the right edge.
struct BlitRowParams {
    uint8_t* dst;
    const uint8_t* src;
    const uint8_t* srcNext;
    int width;
    int32_t xStart;
    int32_t xStep;
    uint32_t yFraction;
    int sourceWidth;
};

struct PixelBlitter;
typedef void (*BlitRowFunction)(const PixelBlitter&, const BlitRowParams&);

// The complete recipe for one packed blit, constant while the rows run. Everything starts at zero,
// and a zero mask makes a channel contribute nothing, so setup only has to fill in the channels
// that exist on both sides.
struct PixelBlitter {
    // Per channel (B or L, G, R, A), source position to destination position.
    uint32_t leftShift[4] = {0, 0, 0, 0};
    uint32_t rightShift[4] = {0, 0, 0, 0};
    uint32_t mask[4] = {0, 0, 0, 0};
    // Luminance output: each source colour channel to 8 bits, then Y to the destination.
    uint32_t to8Left[4] = {0, 0, 0, 0};
    uint32_t to8Right[4] = {0, 0, 0, 0};
    uint32_t to8Mask[4] = {0, 0, 0, 0};
    uint32_t lumLeftShift = 0, lumRightShift = 0, lumMask = 0;
    // Bilinear: each channel back from 8 bits to its position.
    uint32_t backLeft[4] = {0, 0, 0, 0};
    uint32_t backRight[4] = {0, 0, 0, 0};
    uint32_t backMask[4] = {0, 0, 0, 0};
    // Holds the destination's alpha mask when the source has no alpha, so that converted pixels
    // come out opaque; otherwise zero.
    uint32_t alphaFill = 0;
    // Union of the source channel masks, used by the 32-bit byte filter to clear bits that belong
    // to no channel.
    uint32_t presentMask = 0;
    BlitPixelFormat dst, src;
    int type = 0;
    BlitRowFunction rowFunction = nullptr;
    const uint8_t (*luminance)[4] = nullptr;
};

// Splits a signed distance into two counts of which one is zero, so BlitShift can apply both
// without a branch. Moving a top bit from 15 to 23 gives left 8 and right 0; the reverse gives
// left 0 and right 8.
void BlitSetShift(int delta, uint32_t& left, uint32_t& right) {
    left = delta > 0 ? uint32_t(delta) : 0;
    right = delta < 0 ? uint32_t(-delta) : 0;
}

// Type 1: same format, nearest scaling.
template <int N>
void BlitNearestCopyRow(const PixelBlitter&, const BlitRowParams& rp) {
    // The position is stepped as an unsigned number so that the shift by 16 yields the whole
    // source column.
    uint32_t x = uint32_t(rp.xStart);
    for (int i = 0; i < rp.width; ++i, x += uint32_t(rp.xStep)) std::memcpy(rp.dst + i * N, rp.src + (x >> 16) * N, N);
}

// Types 2 and 3: the generic rule between any two packed formats.
template <int S, int D, bool Lum, bool Scaled>
void BlitGenericConvertRow(const PixelBlitter& b, const BlitRowParams& rp) {
    // Locals, so the writes through the destination pointer cannot make the compiler reload them.
    const uint32_t l0 = b.leftShift[0], r0 = b.rightShift[0], m0 = b.mask[0];
    const uint32_t l1 = b.leftShift[1], r1 = b.rightShift[1], m1 = b.mask[1];
    const uint32_t l2 = b.leftShift[2], r2 = b.rightShift[2], m2 = b.mask[2];
    const uint32_t l3 = b.leftShift[3], r3 = b.rightShift[3], m3 = b.mask[3];
    const uint32_t fill = b.alphaFill;
    const uint8_t* const src = rp.src;
    uint8_t* const dst = rp.dst;
    const int width = rp.width;
    const uint32_t xStep = uint32_t(rp.xStep);
    uint32_t x = uint32_t(rp.xStart);
    int i = 0;
#if defined(__SSE2__)
    // Only unscaled rows qualify, because a scaled row picks source pixels that don't lie side by
    // side. Luminance output needs table lookups and stays in the scalar loop too.
    if constexpr (!Lum && !Scaled && D == 4 && (S == 4 || S == 2)) {
        // Four pixels at a time: the same shifts and masks on 32-bit lanes.
        const __m128i sl0 = _mm_cvtsi32_si128(int(l0)), sr0 = _mm_cvtsi32_si128(int(r0));
        const __m128i sl1 = _mm_cvtsi32_si128(int(l1)), sr1 = _mm_cvtsi32_si128(int(r1));
        const __m128i sl2 = _mm_cvtsi32_si128(int(l2)), sr2 = _mm_cvtsi32_si128(int(r2));
        const __m128i sl3 = _mm_cvtsi32_si128(int(l3)), sr3 = _mm_cvtsi32_si128(int(r3));
        const __m128i vm0 = _mm_set1_epi32(int(m0)), vm1 = _mm_set1_epi32(int(m1));
        const __m128i vm2 = _mm_set1_epi32(int(m2)), vm3 = _mm_set1_epi32(int(m3));
        const __m128i vfill = _mm_set1_epi32(int(fill));
        // The shift counts are known only at run time, so they sit in registers and the
        // register-count forms of the shifts are used. A channel that isn't converted has mask 0
        // and drops out here.
        auto channel = [](__m128i p, __m128i left, __m128i right, __m128i mask) {
            return _mm_and_si128(_mm_sll_epi32(_mm_srl_epi32(p, right), left), mask);
        };
        // Runs only while four whole pixels remain, so neither the load nor the store passes the
        // end of the row. For 2-byte sources, interleaving with zero widens each pixel to a 32-bit
        // lane with an empty upper half.
        for (; i + 4 <= width; i += 4) {
            __m128i p;
            if constexpr (S == 4)
                p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
            else
                p = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 2 * i)),
                                       _mm_setzero_si128());
            __m128i out = _mm_or_si128(vfill, channel(p, sl0, sr0, vm0));
            out = _mm_or_si128(out, channel(p, sl1, sr1, vm1));
            out = _mm_or_si128(out, channel(p, sl2, sr2, vm2));
            out = _mm_or_si128(out, channel(p, sl3, sr3, vm3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), out);
        }
    }
#endif
    // Continues from wherever the vector loop stopped, at most three pixels, or handles the whole
    // row when that loop doesn't apply.
    for (; i < width; ++i) {
        // Computed from the index and not carried along, which gives the same value as repeated
        // addition in 32-bit unsigned arithmetic.
        if constexpr (Scaled) x = uint32_t(rp.xStart) + uint32_t(i) * xStep;
        const uint8_t* sp = Scaled ? src + (x >> 16) * S : src + i * S;
        uint32_t p = BlitReadPixel<S>(sp);
        uint32_t out = fill;
        if constexpr (Lum) {
            // Each colour is first aligned to bit 7 so that it can index the weight table. A
            // missing channel has mask 0 and looks up entry 0, which is 0, so it adds nothing to
            // the sum.
            uint32_t b8 = BlitShift(p, b.to8Left[0], b.to8Right[0]) & b.to8Mask[0];
            uint32_t g8 = BlitShift(p, b.to8Left[1], b.to8Right[1]) & b.to8Mask[1];
            uint32_t r8 = BlitShift(p, b.to8Left[2], b.to8Right[2]) & b.to8Mask[2];
            uint32_t y = uint32_t(b.luminance[r8][2]) + b.luminance[g8][1] + b.luminance[b8][0];
            out |= BlitShift(y, b.lumLeftShift, b.lumRightShift) & b.lumMask;
        } else {
            out |= BlitShift(p, l0, r0) & m0;
            out |= BlitShift(p, l1, r1) & m1;
            out |= BlitShift(p, l2, r2) & m2;
        }
        // Alpha is a straight shift and mask for both kinds of output; it never goes through the
        // luminance sum.
        out |= BlitShift(p, l3, r3) & m3;
        BlitWritePixel<D>(dst + i * D, out);
    }
}

// constexpr because the row templates use the result as their pixel size at compile time.
constexpr int BlitLayoutBytes(int layout) {
    return layout == kBlitLayoutBGR24 ? 3 : (layout == kBlitLayoutBGRA32 ? 4 : 2);
}

// The specialised conversions between the four specialised layouts.
template <int SL, int DL>
inline uint32_t BlitSpecialConvert(uint32_t p) {
    // Widening shifts the value up and leaves the new low bits zero, so a 5-bit 31 becomes 248 and
    // not 255. Narrowing drops low bits without rounding.
    if constexpr (SL == kBlitLayout565) {
        uint32_t r5 = (p >> 11) & 0x1F, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
        if constexpr (DL == kBlitLayoutBGR24) return (b5 << 3) | ((g6 << 2) << 8) | ((r5 << 3) << 16);
        if constexpr (DL == kBlitLayout4444) return 0xF000u | ((r5 >> 1) << 8) | ((g6 >> 2) << 4) | (b5 >> 1);
        if constexpr (DL == kBlitLayoutBGRA32) return (b5 << 3) | ((g6 << 2) << 8) | ((r5 << 3) << 16) | 0xFF000000u;
    } else if constexpr (SL == kBlitLayoutBGR24 || SL == kBlitLayoutBGRA32) {
        uint32_t B = p & 0xFF, G = (p >> 8) & 0xFF, R = (p >> 16) & 0xFF, A = p >> 24;
        if constexpr (DL == kBlitLayout565) return ((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3);
        if constexpr (DL == kBlitLayout4444) {
            // A 24-bit pixel is read with its top byte zero, so A can't be used for BGR24 and the
            // alpha is set to full instead.
            uint32_t a4 = SL == kBlitLayoutBGRA32 ? (A >> 4) : 0xFu;
            return (a4 << 12) | ((R >> 4) << 8) | ((G >> 4) << 4) | (B >> 4);
        }
        // Reached at run time only from BGR24, since SetupPixelBlitter uses these rows only for
        // two different layouts; forcing alpha to 0xFF therefore never overwrites a stored one.
        if constexpr (DL == kBlitLayoutBGRA32) return (p & 0xFFFFFF) | 0xFF000000u;
        if constexpr (DL == kBlitLayoutBGR24) return p & 0xFFFFFF;
    } else {
        uint32_t a4 = (p >> 12) & 0xF, r4 = (p >> 8) & 0xF, g4 = (p >> 4) & 0xF, b4 = p & 0xF;
        if constexpr (DL == kBlitLayout565) return ((r4 << 1) << 11) | ((g4 << 2) << 5) | (b4 << 1);
        if constexpr (DL == kBlitLayoutBGR24) return (b4 << 4) | ((g4 << 4) << 8) | ((r4 << 4) << 16);
        // Alpha is widened by multiplying by 0x11, so 0xF becomes 0xFF and opaque stays opaque,
        // while a colour of 0xF becomes 0xF0.
        if constexpr (DL == kBlitLayoutBGRA32)
            return (b4 << 4) | ((g4 << 4) << 8) | ((r4 << 4) << 16) | ((a4 * 0x11) << 24);
    }
    // The pickers also instantiate pairs with the same layout on both sides. This return completes
    // those that have no conversion above, and SetupPixelBlitter never selects them.
    return 0;
}

template <int SL, int DL, bool Scaled>
void BlitSpecialConvertRow(const PixelBlitter&, const BlitRowParams& rp) {
    // The pixel sizes and the conversion are fixed at compile time, so the PixelBlitter argument
    // is ignored and setup can return without filling any shifts for these rows.
    constexpr int S = BlitLayoutBytes(SL);
    constexpr int D = BlitLayoutBytes(DL);
    uint32_t x = uint32_t(rp.xStart);
    for (int i = 0; i < rp.width; ++i) {
        const uint8_t* sp = Scaled ? rp.src + (x >> 16) * S : rp.src + i * S;
        BlitWritePixel<D>(rp.dst + i * D, BlitSpecialConvert<SL, DL>(BlitReadPixel<S>(sp)));
        if constexpr (Scaled) x += uint32_t(rp.xStep);
    }
}

// Type 5, generic: every channel brought to 8 bits, filtered with 16-bit weights.
template <int N>
void BlitGenericBilinearRow(const PixelBlitter& b, const BlitRowParams& rp) {
    // The two weights add up to exactly 0x10000, so a fraction of 0 returns the first value
    // unchanged. The largest sum, 255 * 0x10000, still fits in 32 bits.
    const uint32_t fy = rp.yFraction, ify = 0x10000 - rp.yFraction;
    uint32_t x = uint32_t(rp.xStart);
    const int last = rp.sourceWidth - 1;
    for (int i = 0; i < rp.width; ++i, x += uint32_t(rp.xStep)) {
        int x0 = int(x >> 16);
        // The last column is its own right neighbour. Enlarging 2 pixels to 5 ends exactly at x =
        // 0x10000, so x0 is 1 and without the clamp column 2 would be read.
        int x1 = x0 < last ? x0 + 1 : x0;
        uint32_t fx = x & 0xFFFF, ifx = 0x10000 - fx;
        uint32_t tl = BlitReadPixel<N>(rp.src + x0 * N), tr = BlitReadPixel<N>(rp.src + x1 * N);
        uint32_t bl = BlitReadPixel<N>(rp.srcNext + x0 * N), br = BlitReadPixel<N>(rp.srcNext + x1 * N);
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            // An absent channel is skipped and its bits stay zero in the output.
            if (b.to8Mask[c] == 0) continue;
            uint32_t a0 = BlitShift(tl, b.to8Left[c], b.to8Right[c]) & b.to8Mask[c];
            uint32_t a1 = BlitShift(tr, b.to8Left[c], b.to8Right[c]) & b.to8Mask[c];
            uint32_t a2 = BlitShift(bl, b.to8Left[c], b.to8Right[c]) & b.to8Mask[c];
            uint32_t a3 = BlitShift(br, b.to8Left[c], b.to8Right[c]) & b.to8Mask[c];
            // Truncates after the horizontal step and again after the vertical one. Values 0 and
            // 255 with fx = 0x8000 give 127.
            uint32_t top = (a0 * ifx + a1 * fx) >> 16;
            uint32_t bottom = (a2 * ifx + a3 * fx) >> 16;
            uint32_t v = (top * ify + bottom * fy) >> 16;
            // Moves the 8-bit result back to the channel's own position; the mask cuts off
            // fraction bits that the narrower channel can't hold.
            out |= BlitShift(v, b.backLeft[c], b.backRight[c]) & b.backMask[c];
        }
        BlitWritePixel<N>(rp.dst + i * N, out);
    }
}

// The generic rule for 32-bit pixels whose channels are whole bytes: two channels at a time in
// 32-bit lanes of a 64-bit word. Exact: the same truncations as the per-channel form.
inline uint64_t BlitSpreadEven(uint32_t p) { return uint64_t(p & 0xFF) | (uint64_t(p & 0xFF0000) << 16); }
// Inverse of BlitSpreadEven: the lane at bits 32 to 39 returns to bits 16 to 23 and the low byte
// stays in place.
inline uint32_t BlitPackEven(uint64_t v) { return uint32_t(v & 0xFF) | uint32_t((v >> 16) & 0xFF0000); }
// A lane never exceeds 255 * 0x10000, which is below 2^32, so the lower lane can't carry into the
// upper one. After the shift, the upper lane's fraction lands in bits 16 to 31, and the final mask
// removes it.
inline uint64_t BlitLerp16(uint64_t a, uint64_t b, uint32_t inv, uint32_t f) {
    return ((a * inv + b * f) >> 16) & 0x000000FF000000FFull;
}
// Averages four bytes at once, rounding down: the shared bits plus half of the differing ones.
// Clearing each byte's low bit before the shift keeps it from sliding into the byte below. For 5
// and 8 the shared part is 0, the difference 13 is cut to 12, and the result is 6.
inline uint32_t BlitAverageBytes(uint32_t a, uint32_t b) { return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1); }

void BlitByteBilinearRow32(const PixelBlitter& b, const BlitRowParams& rp) {
    // The pointers are typed only to count in whole pixels; the loads go through memcpy or
    // unaligned intrinsics, so the rows need no particular alignment.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(rp.src);
    const uint32_t* next = reinterpret_cast<const uint32_t*>(rp.srcNext);
    uint8_t* dst = rp.dst;
    // Halving 8 pixels to 4 gives exactly this step and start from BlitAxisBilinear. Output pixel
    // i then averages source pixels 2i and 2i + 1, so no clamp at the right edge is needed. The
    // result equals that of the general loop below, as (a * 0x8000 + b * 0x8000) >> 16 is (a + b)
    // >> 1.
    if (rp.xStep == 0x20000 && rp.xStart == 0x8000 && rp.yFraction == 0x8000) {
        // Exact 2:1 reduction: every weight is one half, so each step is a truncating average.
        int i = 0;
#if defined(__SSE2__)
        const __m128i one = _mm_set1_epi8(1);
        const __m128i present = _mm_set1_epi32(int(b.presentMask));
        // The rounding-up byte average, less one where the sum was odd: the truncating average.
        auto average = [one](__m128i a, __m128i c) {
            return _mm_sub_epi8(_mm_avg_epu8(a, c), _mm_and_si128(_mm_xor_si128(a, c), one));
        };
        // Each round consumes eight source pixels from both rows and stores four.
        for (; i + 4 <= rp.width; i += 4) {
            const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
            const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i + 4));
            const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next + 2 * i));
            const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next + 2 * i + 4));
            const __m128 t0f = _mm_castsi128_ps(t0), t1f = _mm_castsi128_ps(t1);
            const __m128 b0f = _mm_castsi128_ps(b0), b1f = _mm_castsi128_ps(b1);
            // The float shuffles only move 32-bit lanes and the casts convert nothing. Even pixels
            // gather in tl and bl, odd ones in tr and br, so each lane holds the four neighbours
            // of one output pixel.
            const __m128i tl = _mm_castps_si128(_mm_shuffle_ps(t0f, t1f, _MM_SHUFFLE(2, 0, 2, 0)));
            const __m128i tr = _mm_castps_si128(_mm_shuffle_ps(t0f, t1f, _MM_SHUFFLE(3, 1, 3, 1)));
            const __m128i bl = _mm_castps_si128(_mm_shuffle_ps(b0f, b1f, _MM_SHUFFLE(2, 0, 2, 0)));
            const __m128i br = _mm_castps_si128(_mm_shuffle_ps(b0f, b1f, _MM_SHUFFLE(3, 1, 3, 1)));
            const __m128i v = _mm_and_si128(average(average(tl, tr), average(bl, br)), present);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), v);
        }
#endif
        // Finishes what is left of the row with the same truncating averages, so a pixel's value
        // doesn't depend on which loop produced it.
        for (; i < rp.width; ++i) {
            uint32_t tl, tr, bl, br;
            std::memcpy(&tl, src + 2 * i, 4);
            std::memcpy(&tr, src + 2 * i + 1, 4);
            std::memcpy(&bl, next + 2 * i, 4);
            std::memcpy(&br, next + 2 * i + 1, 4);
            uint32_t v = BlitAverageBytes(BlitAverageBytes(tl, tr), BlitAverageBytes(bl, br)) & b.presentMask;
            std::memcpy(dst + 4 * i, &v, 4);
        }
        return;
    }
    const uint32_t fy = rp.yFraction, ify = 0x10000 - rp.yFraction;
    uint32_t x = uint32_t(rp.xStart);
    const int last = rp.sourceWidth - 1;
    for (int i = 0; i < rp.width; ++i, x += uint32_t(rp.xStep)) {
        int x0 = int(x >> 16);
        int x1 = x0 < last ? x0 + 1 : x0;
        uint32_t fx = x & 0xFFFF, ifx = 0x10000 - fx;
        uint32_t tl, tr, bl, br;
        std::memcpy(&tl, src + x0, 4);
        std::memcpy(&tr, src + x1, 4);
        std::memcpy(&bl, next + x0, 4);
        std::memcpy(&br, next + x1, 4);
        // te and be carry bytes 0 and 2 of the pixel, to and bo carry bytes 1 and 3, which are
        // shifted down by 8 first so that the same helpers fit and shifted back up when packed.
        uint64_t te = BlitLerp16(BlitSpreadEven(tl), BlitSpreadEven(tr), ifx, fx);
        uint64_t be = BlitLerp16(BlitSpreadEven(bl), BlitSpreadEven(br), ifx, fx);
        uint64_t to = BlitLerp16(BlitSpreadEven(tl >> 8), BlitSpreadEven(tr >> 8), ifx, fx);
        uint64_t bo = BlitLerp16(BlitSpreadEven(bl >> 8), BlitSpreadEven(br >> 8), ifx, fx);
        uint32_t v = BlitPackEven(BlitLerp16(te, be, ify, fy)) | (BlitPackEven(BlitLerp16(to, bo, ify, fy)) << 8);
        // Clears a byte that no channel claims, as GenericBilinearRow does by skipping the
        // channel.
        v &= b.presentMask;
        std::memcpy(dst + 4 * i, &v, 4);
    }
}

// Type 5, specialised: stored channel values with k-bit weights.
template <int Layout>
void BlitSpecialBilinearRow(const PixelBlitter&, const BlitRowParams& rp) {
    constexpr int N = BlitLayoutBytes(Layout);
    // The weight precision follows the layout: 5 bits for 565, 4 for 4444 and 8 for the byte
    // layouts. BGRA32 is thus filtered with coarser weights than RGBA32, which takes the 16-bit
    // row, and the two can differ slightly for the same colours.
    constexpr int K = Layout == kBlitLayout565 ? 5 : (Layout == kBlitLayout4444 ? 4 : 8);
    constexpr uint32_t One = 1u << K;
    // Keeps the top K bits of the fraction. For 565 a fraction of 0x8000 becomes 16 out of 32, so
    // both rows weigh the same.
    const uint32_t fy = rp.yFraction >> (16 - K), ify = One - fy;
    uint32_t x = uint32_t(rp.xStart);
    const int last = rp.sourceWidth - 1;
    for (int i = 0; i < rp.width; ++i, x += uint32_t(rp.xStep)) {
        int x0 = int(x >> 16);
        int x1 = x0 < last ? x0 + 1 : x0;
        uint32_t fx = (x >> (16 - K)) & (One - 1), ifx = One - fx;
        uint32_t tl = BlitReadPixel<N>(rp.src + x0 * N), tr = BlitReadPixel<N>(rp.src + x1 * N);
        uint32_t bl = BlitReadPixel<N>(rp.srcNext + x0 * N), br = BlitReadPixel<N>(rp.srcNext + x1 * N);
        uint32_t out;
        if constexpr (K == 8) {
            // Two channels per 32-bit multiply: 8-bit values times 9-bit weights stay in 16 bits.
            auto lerp = [](uint32_t a, uint32_t b, uint32_t ia, uint32_t fb) {
                return ((a * ia + b * fb) >> 8) & 0x00FF00FFu;
            };
            uint32_t te = lerp(tl & 0x00FF00FF, tr & 0x00FF00FF, ifx, fx);
            uint32_t be = lerp(bl & 0x00FF00FF, br & 0x00FF00FF, ifx, fx);
            uint32_t to = lerp((tl >> 8) & 0x00FF00FF, (tr >> 8) & 0x00FF00FF, ifx, fx);
            uint32_t bo = lerp((bl >> 8) & 0x00FF00FF, (br >> 8) & 0x00FF00FF, ifx, fx);
            // The even and odd byte pairs were filtered separately, and the odd pair returns to
            // its place here. BGR24 uses this branch as well; its fourth byte is read as zero and
            // not written.
            out = lerp(te, be, ify, fy) | (lerp(to, bo, ify, fy) << 8);
        } else {
            constexpr int kFields = K == 5 ? 3 : 4;
            // Field positions for 565 are 11, 5 and 0, and for 4444 they are 12, 8, 0 and 4. The
            // order doesn't matter, since each field is handled alone, but kShift and kMask must
            // stay aligned. With 565 the fourth entry is unused.
            constexpr int kShift[4] = {K == 5 ? 11 : 12, K == 5 ? 5 : 8, 0, 4};
            constexpr uint32_t kMask[4] = {K == 5 ? 0x1Fu : 0xFu, K == 5 ? 0x3Fu : 0xFu, K == 5 ? 0x1Fu : 0xFu, 0xFu};
            out = 0;
            for (int c = 0; c < kFields; ++c) {
                uint32_t a0 = (tl >> kShift[c]) & kMask[c], a1 = (tr >> kShift[c]) & kMask[c];
                uint32_t a2 = (bl >> kShift[c]) & kMask[c], a3 = (br >> kShift[c]) & kMask[c];
                uint32_t top = (a0 * ifx + a1 * fx) >> K;
                uint32_t bottom = (a2 * ifx + a3 * fx) >> K;
                out |= (((top * ify + bottom * fy) >> K) & kMask[c]) << kShift[c];
            }
        }
        BlitWritePixel<N>(rp.dst + i * N, out);
    }
}

template <int S, int D>
BlitRowFunction BlitPickGenericConvert(bool lum, bool scaled) {
    // Maps the two run-time flags to template arguments, so the row loops carry no tests for them.
    if (lum) return scaled ? &BlitGenericConvertRow<S, D, true, true> : &BlitGenericConvertRow<S, D, true, false>;
    return scaled ? &BlitGenericConvertRow<S, D, false, true> : &BlitGenericConvertRow<S, D, false, false>;
}

template <int S>
BlitRowFunction BlitPickGenericConvertBySource(int d, bool lum, bool scaled) {
    switch (d) {
        case 1:
            return BlitPickGenericConvert<S, 1>(lum, scaled);
        case 2:
            return BlitPickGenericConvert<S, 2>(lum, scaled);
        case 3:
            return BlitPickGenericConvert<S, 3>(lum, scaled);
        default:
            return BlitPickGenericConvert<S, 4>(lum, scaled);
    }
}

// The switches here and in the helper turn the run-time pixel sizes into template arguments. Any
// size other than 1, 2 or 3 is taken as 4, so wider formats must not get here.
BlitRowFunction BlitPickGenericConvertRow(int s, int d, bool lum, bool scaled) {
    switch (s) {
        case 1:
            return BlitPickGenericConvertBySource<1>(d, lum, scaled);
        case 2:
            return BlitPickGenericConvertBySource<2>(d, lum, scaled);
        case 3:
            return BlitPickGenericConvertBySource<3>(d, lum, scaled);
        default:
            return BlitPickGenericConvertBySource<4>(d, lum, scaled);
    }
}

template <int SL, int DL>
BlitRowFunction BlitPickSpecialPair(bool scaled) {
    return scaled ? &BlitSpecialConvertRow<SL, DL, true> : &BlitSpecialConvertRow<SL, DL, false>;
}

template <int SL>
BlitRowFunction BlitPickSpecialBySource(int dl, bool scaled) {
    switch (dl) {
        case kBlitLayout565:
            return BlitPickSpecialPair<SL, kBlitLayout565>(scaled);
        case kBlitLayoutBGR24:
            return BlitPickSpecialPair<SL, kBlitLayoutBGR24>(scaled);
        case kBlitLayout4444:
            return BlitPickSpecialPair<SL, kBlitLayout4444>(scaled);
        default:
            return BlitPickSpecialPair<SL, kBlitLayoutBGRA32>(scaled);
    }
}

// Both arguments must be valid layout indices. A value of -1 would fall into the default and be
// treated as BGRA32, so the caller checks for it first.
BlitRowFunction BlitPickSpecialRow(int sl, int dl, bool scaled) {
    switch (sl) {
        case kBlitLayout565:
            return BlitPickSpecialBySource<kBlitLayout565>(dl, scaled);
        case kBlitLayoutBGR24:
            return BlitPickSpecialBySource<kBlitLayoutBGR24>(dl, scaled);
        case kBlitLayout4444:
            return BlitPickSpecialBySource<kBlitLayout4444>(dl, scaled);
        default:
            return BlitPickSpecialBySource<kBlitLayoutBGRA32>(dl, scaled);
    }
}

// Accepts an absent channel or one that fills a whole byte, the condition under which the 32-bit
// filter can work on bytes without shifts.
bool BlitIsByteMask(uint32_t m) { return m == 0 || m == 0xFF || m == 0xFF00 || m == 0xFF0000 || m == 0xFF000000u; }

// Chooses the row function and the channel arithmetic of one packed blit.
void SetupPixelBlitter(PixelBlitter& b, const BlitPixelFormat& d, const BlitPixelFormat& s, int type) {
    // Expects a freshly constructed PixelBlitter: the masks below are partly accumulated with |=
    // and absent channels are skipped, so leftovers from an earlier setup would survive.
    b.dst = d;
    b.src = s;
    b.type = type;
    b.luminance = GetBlitLuminanceWeights().weights;
    const int sb = s.BytesPerPixel(), db = d.BytesPerPixel();
    // With equal formats nothing needs converting, so the pixel size alone picks the row and the
    // shift fields stay zero.
    if (type == 1) {
        switch (sb) {
            case 1:
                b.rowFunction = &BlitNearestCopyRow<1>;
                break;
            case 2:
                b.rowFunction = &BlitNearestCopyRow<2>;
                break;
            case 3:
                b.rowFunction = &BlitNearestCopyRow<3>;
                break;
            default:
                b.rowFunction = &BlitNearestCopyRow<4>;
                break;
        }
        return;
    }
    if (type == 5) {
        // The specialised filters have their shifts built in, so these cases return before any
        // channel arithmetic is set up.
        const int layout = BlitSpecialLayoutOf(s);
        switch (layout) {
            case kBlitLayout565:
                b.rowFunction = &BlitSpecialBilinearRow<kBlitLayout565>;
                return;
            case kBlitLayoutBGR24:
                b.rowFunction = &BlitSpecialBilinearRow<kBlitLayoutBGR24>;
                return;
            case kBlitLayout4444:
                b.rowFunction = &BlitSpecialBilinearRow<kBlitLayout4444>;
                return;
            case kBlitLayoutBGRA32:
                b.rowFunction = &BlitSpecialBilinearRow<kBlitLayoutBGRA32>;
                return;
            default:
                break;
        }
        bool bytes = sb == 4 && !s.IsLuminanceAlpha();
        for (int c = 0; c < 4; ++c) {
            uint32_t m = s.Mask(c);
            // The grey lives in the blue slot only. Zeroing green and red here means it is
            // filtered once.
            if (s.IsLuminanceAlpha() && (c == kBlitChannelG || c == kBlitChannelR)) m = 0;
            bytes = bytes && BlitIsByteMask(m);
            b.presentMask |= m;
            if (m == 0) continue;
            // Aligns the channel's top bit with bit 7. Red of RGBA4444, mask 0xF000, has top bit
            // 15, so delta is -8, the value is shifted right by 8 and to8Mask becomes 0xF0. The
            // opposite shift with backMask 0xF000 puts it back.
            int delta = 7 - s.topBit[c];
            BlitSetShift(delta, b.to8Left[c], b.to8Right[c]);
            b.to8Mask[c] = BlitShift(m, b.to8Left[c], b.to8Right[c]) & 0xFF;
            BlitSetShift(-delta, b.backLeft[c], b.backRight[c]);
            b.backMask[c] = m;
        }
        if (bytes) {
            b.rowFunction = &BlitByteBilinearRow32;
            return;
        }
        switch (sb) {
            case 1:
                b.rowFunction = &BlitGenericBilinearRow<1>;
                break;
            case 2:
                b.rowFunction = &BlitGenericBilinearRow<2>;
                break;
            case 3:
                b.rowFunction = &BlitGenericBilinearRow<3>;
                break;
            default:
                b.rowFunction = &BlitGenericBilinearRow<4>;
                break;
        }
        return;
    }
    // Types 2 and 3.
    const bool scaled = (type & 1) != 0;
    const int sl = BlitSpecialLayoutOf(s), dl = BlitSpecialLayoutOf(d);
    if (sl >= 0 && dl >= 0 && sl != dl) {
        b.rowFunction = BlitPickSpecialRow(sl, dl, scaled);
        return;
    }
    // A luminance-alpha source replicates its grey into the colour channels.
    uint32_t sMask[4] = {s.bMask, s.gMask, s.rMask, s.aMask};
    uint8_t sTop[4] = {s.topBit[0], s.topBit[1], s.topBit[2], s.topBit[3]};
    if (s.IsLuminanceAlpha()) {
        sMask[1] = sMask[2] = s.bMask;
        sTop[1] = sTop[2] = s.topBit[0];
    }
    const bool lum = d.IsLuminanceAlpha();
    for (int c = 0; c < 3; ++c) {
        if (lum) {
            // Skipping leaves to8Mask at zero, so a colour the source lacks counts as 0 in the
            // luminance.
            if (sMask[c] == 0) continue;
            int delta = 7 - sTop[c];
            BlitSetShift(delta, b.to8Left[c], b.to8Right[c]);
            b.to8Mask[c] = BlitShift(sMask[c], b.to8Left[c], b.to8Right[c]) & 0xFF;
        } else {
            uint32_t dm = d.Mask(c);
            if (sMask[c] == 0 || dm == 0) continue;
            // Aligning top bits keeps the most significant bits whichever side is wider. Green
            // from 565 to RGBA32 goes from bit 10 to bit 15, a left shift of 5 with mask 0xFC00,
            // so 63 becomes 252. Red from RGBA32 to 565 shifts left by 8, and the intersection
            // 0xF800 drops its three lowest bits, which would otherwise land in green.
            BlitSetShift(int(d.topBit[c]) - int(sTop[c]), b.leftShift[c], b.rightShift[c]);
            b.mask[c] = dm & BlitShift(sMask[c], b.leftShift[c], b.rightShift[c]);
        }
    }
    // Places the 8-bit sum in the luminance field. Alpha8 has a luminance mask of 0, so lumMask
    // stays zero and only alpha is written.
    if (lum && d.bMask != 0) {
        BlitSetShift(int(d.topBit[0]) - 7, b.lumLeftShift, b.lumRightShift);
        b.lumMask = d.bMask;
    }
    if (sMask[3] != 0 && d.aMask != 0) {
        BlitSetShift(int(d.topBit[3]) - int(sTop[3]), b.leftShift[3], b.rightShift[3]);
        b.mask[3] = d.aMask & BlitShift(sMask[3], b.leftShift[3], b.rightShift[3]);
    }
    // Set only when the source has no alpha. Converting RGB24 to Alpha8 therefore gives 0xFF
    // everywhere, and the fill is 0 for a destination without alpha.
    b.alphaFill = sMask[3] == 0 ? d.aMask : 0;
    b.rowFunction = BlitPickGenericConvertRow(sb, db, lum, scaled);
}

// Yields the 16.16 start and step for one axis. Shrinking aligns pixel centres: 8 to 4 gives step
// 0x20000 and start 0x8000, halfway between pixels 0 and 1. Otherwise the end pixels are aligned:
// 2 to 5 gives step 0x4000 and positions 0, 0.25, 0.5, 0.75 and 1. An axis of unchanged length
// above 1 gets step 0x10000 and is copied as is. The check on destination - 1 avoids dividing by
// zero for a single pixel.
void BlitAxisBilinear(int source, int destination, int32_t& start, int32_t& step) {
    if (destination < source) {
        step = int32_t((int64_t(source) << 16) / destination);
        start = (step >> 1) - 0x8000;
    } else {
        start = 0;
        step = int32_t(((int64_t(source) << 16) - 0x10000) / (destination > 1 ? destination - 1 : 1));
    }
}

void RunPackedBlit(const PixelBlitter& b, const BlitSurface& dst, const BlitSurface& src) {
    BlitRowParams rp;
    rp.sourceWidth = src.width;
    // Conversion without scaling covers only the area both surfaces share, so destination pixels
    // beyond the source's size keep their content.
    if (b.type == 2) {
        rp.xStart = 0;
        rp.xStep = 0x10000;
        rp.yFraction = 0;
        rp.width = std::min(dst.width, src.width);
        const int rows = std::min(dst.height, src.height);
        for (int y = 0; y < rows; ++y) {
            rp.dst = dst.pixels + int64_t(dst.rowBytes) * y;
            rp.src = src.pixels + int64_t(src.rowBytes) * y;
            rp.srcNext = rp.src;
            b.rowFunction(b, rp);
        }
        return;
    }
    int32_t yStart, yStep;
    if (b.type == 5) {
        BlitAxisBilinear(src.width, dst.width, rp.xStart, rp.xStep);
        BlitAxisBilinear(src.height, dst.height, yStart, yStep);
    } else {
        // Nearest sampling starts half a step in, at the centre of each destination pixel.
        // Reducing 8 to 4 reads columns 1, 3, 5 and 7; enlarging 2 to 4 reads 0, 0, 1 and 1.
        rp.xStep = int32_t((int64_t(src.width) << 16) / dst.width);
        rp.xStart = rp.xStep >> 1;
        yStep = int32_t((int64_t(src.height) << 16) / dst.height);
        yStart = yStep >> 1;
    }
    rp.width = dst.width;
    const uint8_t* lastRow = src.pixels + int64_t(src.rowBytes) * (src.height - 1);
    uint32_t y = uint32_t(yStart);
    for (int row = 0; row < dst.height; ++row, y += uint32_t(yStep)) {
        rp.src = src.pixels + int64_t(src.rowBytes) * (y >> 16);
        rp.srcNext = rp.src + src.rowBytes;
        // Makes the last row its own lower neighbour, so the filters never read below the source.
        // The pointer comparison relies on rows being laid out at increasing addresses.
        if (rp.srcNext > lastRow) rp.srcNext = rp.src;
        rp.yFraction = y & 0xFFFF;
        rp.dst = dst.pixels + int64_t(dst.rowBytes) * row;
        b.rowFunction(b, rp);
    }
}

// ---------------------------------------------------------------------------------------------
// The float path.

inline float BlitByteToFloatFactor() {
    // memcpy turns the bit pattern into a float without breaking the aliasing rules, and it fixes
    // the factor to the exact bit.
    const uint32_t bits = 0x3B808081u;
    float k;
    std::memcpy(&k, &bits, 4);
    return k;
}

// Here topBit is the channel's index, not a bit position. In ARGBFloat alpha has index 0 and red
// index 1, so red is read at byte 4; in RGBAHalf alpha has index 3 and is read at byte 6. Callers
// must check the mask first, because an absent channel also has index 0.
inline float BlitReadFloatChannel(const uint8_t* pixel, const BlitPixelFormat& f, int c) {
    if (f.IsHalf()) {
        uint16_t h;
        std::memcpy(&h, pixel + 2 * f.topBit[c], 2);
        return HalfToFloat(h);
    }
    float v;
    std::memcpy(&v, pixel + 4 * f.topBit[c], 4);
    return v;
}

inline void BlitWriteFloatChannel(uint8_t* pixel, const BlitPixelFormat& f, int c, float v) {
    if (f.IsHalf()) {
        uint16_t h = FloatToHalf(v);
        std::memcpy(pixel + 2 * f.topBit[c], &h, 2);
    } else {
        std::memcpy(pixel + 4 * f.topBit[c], &v, 4);
    }
}

inline uint8_t BlitFloatToByte(float v) {
    // Written as a negated comparison because every comparison with NaN is false. It has to come
    // before the cast, since converting NaN to int is undefined.
    if (!(v >= 0.0f)) return 0;  // negative or NaN
    if (v > 1.0f) return 255;
    // Rounds to nearest, so 0.5 becomes 128.
    return uint8_t(int(v * 255.0f + 0.5f));
}

void ConvertPackedToFloat(const BlitSurface& dst, const BlitSurface& src) {
    const BlitSurface* reader = &src;
    std::optional<BlitSurface> temp;
    // Other layouts are first converted to BGRA32 at the same size. That inner call has packed
    // formats on both sides, so it can't come back to the float path. The optional keeps the
    // temporary alive while reader points at it.
    if (!IsBlitByteLayout(src.format)) {
        temp.emplace(src.width, src.height, GetBlitPixelFormat(kTexFormatBGRA32));
        BlitSurfaces(*temp, src, kBlitCopy);
        reader = &*temp;
    }
    const BlitPixelFormat& sf = reader->format;
    const BlitPixelFormat& df = dst.format;
    const int sb = sf.BytesPerPixel(), db = df.BytesPerPixel();
    const float k = BlitByteToFloatFactor();
    const int w = std::min(dst.width, src.width), h = std::min(dst.height, src.height);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = reader->pixels + int64_t(reader->rowBytes) * y;
        uint8_t* d = dst.pixels + int64_t(dst.rowBytes) * y;
        for (int x = 0; x < w; ++x, s += sb, d += db) {
            for (int c = 0; c < 4; ++c) {
                if (df.Mask(c) == 0) continue;
                // In a byte layout topBit / 8 is the byte offset: red of BGRA32 has top bit 23 and
                // sits at byte 2. A channel the source lacks is taken as 255.
                uint8_t byte = sf.Mask(c) != 0 ? s[sf.topBit[c] / 8] : 255;
                BlitWriteFloatChannel(d, df, c, float(byte) * k);
            }
        }
    }
}

// The destination must be one of the byte layouts, as channels are stored by byte offset, and w
// and h must fit inside both surfaces.
void ConvertFloatToPackedDirect(const BlitSurface& dst, const BlitSurface& src, int w, int h) {
    const BlitPixelFormat& sf = src.format;
    const BlitPixelFormat& df = dst.format;
    const int sb = sf.BytesPerPixel(), db = df.BytesPerPixel();
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.pixels + int64_t(src.rowBytes) * y;
        uint8_t* d = dst.pixels + int64_t(dst.rowBytes) * y;
        for (int x = 0; x < w; ++x, s += sb, d += db) {
            for (int c = 0; c < 4; ++c) {
                if (df.Mask(c) == 0) continue;
                d[df.topBit[c] / 8] = sf.Mask(c) != 0 ? BlitFloatToByte(BlitReadFloatChannel(s, sf, c)) : 255;
            }
        }
    }
}

void ConvertFloatToPacked(const BlitSurface& dst, const BlitSurface& src) {
    const int w = std::min(dst.width, src.width), h = std::min(dst.height, src.height);
    if (IsBlitByteLayout(dst.format)) {
        ConvertFloatToPackedDirect(dst, src, w, h);
        return;
    }
    // Only the overlapping rectangle is converted, so the temporary covers exactly that and no
    // uninitialised pixel reaches the destination.
    BlitSurface temp(w, h, GetBlitPixelFormat(kTexFormatBGRA32));
    ConvertFloatToPackedDirect(temp, src, w, h);
    // The temporary is BGRA32 and the destination here is not, so this is a packed conversion at
    // the original scale.
    BlitSurfaces(dst, temp, kBlitCopy);
}

// Converts between float and half, or reorders channels, without clamping, so values outside 0 to
// 1 are kept as far as the target type holds them. A channel the source lacks becomes 1.
void ConvertFloatToFloat(const BlitSurface& dst, const BlitSurface& src) {
    const BlitPixelFormat& sf = src.format;
    const BlitPixelFormat& df = dst.format;
    const int sb = sf.BytesPerPixel(), db = df.BytesPerPixel();
    const int w = std::min(dst.width, src.width), h = std::min(dst.height, src.height);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.pixels + int64_t(src.rowBytes) * y;
        uint8_t* d = dst.pixels + int64_t(dst.rowBytes) * y;
        for (int x = 0; x < w; ++x, s += sb, d += db) {
            for (int c = 0; c < 4; ++c) {
                if (df.Mask(c) == 0) continue;
                BlitWriteFloatChannel(d, df, c, sf.Mask(c) != 0 ? BlitReadFloatChannel(s, sf, c) : 1.0f);
            }
        }
    }
}

// Returns false after logging, with the destination untouched, when the formats differ or a pixel
// isn't 128 bits. The 64-bit RGBAHalf is turned away by the second test.
bool BilinearBlitFloat(const BlitSurface& dst, const BlitSurface& src) {
    if (dst.format != src.format) {
        ErrorString(kBlitFloatDifferentMessage);
        return false;
    }
    if (src.format.BitsPerPixel() != 128) {
        ErrorString(kBlitFloatFormatsMessage);
        return false;
    }
    int32_t xStart, xStep, yStart, yStep;
    BlitAxisBilinear(src.width, dst.width, xStart, xStep);
    BlitAxisBilinear(src.height, dst.height, yStart, yStep);
    const int last = src.width - 1;
    uint32_t y = uint32_t(yStart);
    for (int row = 0; row < dst.height; ++row, y += uint32_t(yStep)) {
        int y0 = int(y >> 16);
        // The last row and, below, the last column act as their own neighbours, so no sample lies
        // outside the source.
        int y1 = y0 + 1 < src.height ? y0 + 1 : y0;
        const float* top = reinterpret_cast<const float*>(src.pixels + int64_t(src.rowBytes) * y0);
        const float* bottom = reinterpret_cast<const float*>(src.pixels + int64_t(src.rowBytes) * y1);
        float* out = reinterpret_cast<float*>(dst.pixels + int64_t(dst.rowBytes) * row);
        const float fy = float(y & 0xFFFF) * (1.0f / 65536.0f);
        uint32_t x = uint32_t(xStart);
        for (int i = 0; i < dst.width; ++i, x += uint32_t(xStep)) {
            int x0 = int(x >> 16);
            int x1 = x0 < last ? x0 + 1 : x0;
            const float fx = float(x & 0xFFFF) * (1.0f / 65536.0f);
            // All four floats are filtered alike, whatever channel they hold, which works because
            // both surfaces have the same format.
            for (int c = 0; c < 4; ++c) {
                float tl = top[x0 * 4 + c], tr = top[x1 * 4 + c];
                float bl = bottom[x0 * 4 + c], br = bottom[x1 * 4 + c];
                out[i * 4 + c] = (1.0f - fy) * ((1.0f - fx) * tl + fx * tr) + fy * ((1.0f - fx) * bl + fx * br);
            }
        }
    }
    return true;
}

void BlitFloatPath(const BlitSurface& dst, const BlitSurface& src, BlitMode mode, bool sizesDiffer) {
    // Nearest and bilinear both end up in the bilinear filter here, since this path has no nearest
    // variant. kBlitCopy with different sizes converts only the common area.
    const bool scaled = sizesDiffer && (mode == kBlitNearest || mode == kBlitBilinear);
    const bool srcFloat = src.format.IsFloat() || src.format.IsHalf();
    const bool dstFloat = dst.format.IsFloat() || dst.format.IsHalf();
    if (!srcFloat) {
        if (!scaled) {
            ConvertPackedToFloat(dst, src);
            return;
        }
        // The source is brought to the destination's format first, at its own size, because the
        // filter demands equal formats.
        BlitSurface temp(src.width, src.height, dst.format);
        ConvertPackedToFloat(temp, src);
        BilinearBlitFloat(dst, temp);
        return;
    }
    if (!dstFloat) {
        if (!scaled) {
            ConvertFloatToPacked(dst, src);
            return;
        }
        BlitSurface temp(dst.width, dst.height, src.format);
        // Scaling comes first so that filtering works on full-precision values, and rounding to
        // bytes happens once at the end. If the filter refuses, the temporary was never written,
        // so it must not be converted.
        if (BilinearBlitFloat(temp, src)) ConvertFloatToPacked(dst, temp);
        return;
    }
    if (scaled)
        BilinearBlitFloat(dst, src);
    else
        ConvertFloatToFloat(dst, src);
}

}  // namespace

// The pixel size and the kind bits share the flags word, so bitsPerPixel must not reach into the
// kind bits.
BlitPixelFormat MakeBlitPixelFormat(int bitsPerPixel, uint32_t rMask, uint32_t gMask, uint32_t bMask, uint32_t aMask,
                                    uint32_t kindBits) {
    BlitPixelFormat f;
    f.flags = uint32_t(bitsPerPixel) | kindBits | kBlitRGBAKind;
    f.rMask = rMask;
    f.gMask = gMask;
    f.bMask = bMask;
    f.aMask = aMask;
    BlitDeriveChannels(f);
    return f;
}

// Packed masks apply to the pixel loaded as a little-endian number, so the 0xFF of red in RGB24
// means the first byte in memory. For ARGBFloat and RGBAHalf the masks are one bit each and give
// the channel's index.
BlitPixelFormat GetBlitPixelFormat(TextureFormat format) {
    switch (format) {
        case kTexFormatAlpha8:
            return MakeBlitLuminanceFormat(8, 0, 0xFF);
        case kTexFormatARGB4444:
            return MakeBlitPixelFormat(16, 0xF00, 0xF0, 0xF, 0xF000, kBlitPackedKind);
        case kTexFormatRGB24:
            return MakeBlitPixelFormat(24, 0xFF, 0xFF00, 0xFF0000, 0, kBlitPackedKind);
        case kTexFormatRGBA32:
            return MakeBlitPixelFormat(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, kBlitPackedKind);
        case kTexFormatARGB32:
            return MakeBlitPixelFormat(32, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF, kBlitPackedKind);
        case kTexFormatARGBFloat:
            return MakeBlitPixelFormat(128, 1u << 1, 1u << 2, 1u << 3, 1u << 0, kBlitFloatKind);
        case kTexFormatRGB565:
            return MakeBlitPixelFormat(16, 0xF800, 0x7E0, 0x1F, 0, kBlitPackedKind);
        case kTexFormatBGR24:
            return MakeBlitPixelFormat(24, 0xFF0000, 0xFF00, 0xFF, 0, kBlitPackedKind);
        case kTexFormatRGBA4444:
            return MakeBlitPixelFormat(16, 0xF000, 0xF00, 0xF0, 0xF, kBlitPackedKind);
        case kTexFormatBGRA32:
            return MakeBlitPixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, kBlitPackedKind);
        case kTexFormatRGBAHalf:
            return MakeBlitPixelFormat(64, 1u << 0, 1u << 1, 1u << 2, 1u << 3, kBlitHalfKind);
        default:
            // Formats without an entry get a default-constructed description.
            return BlitPixelFormat();
    }
}

// Allocates tightly packed rows with one extra pixel at the end, aligned to 16 bytes. The memory
// isn't cleared, so a caller must write each pixel it later reads. A size that isn't positive
// allocates nothing.
BlitSurface::BlitSurface(int w, int h, const BlitPixelFormat& f) : width(w), height(h), format(f) {
    const int bpp = f.BytesPerPixel();
    rowBytes = w * bpp;
    if (w > 0 && h > 0 && bpp > 0) {
        pixels = static_cast<uint8_t*>(
            MORVA_MALLOC_ALIGNED(MemoryLabel::NewDelete, size_t(bpp) + size_t(rowBytes) * size_t(h), 16));
        m_Owned = true;
    }
}

BlitSurface::~BlitSurface() {
    // A surface that only views someone else's pixels doesn't own them and frees nothing.
    if (m_Owned) MORVA_FREE(MemoryLabel::NewDelete, pixels);
}

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, BlitMode mode) {
    (void)GetBlitLuminanceWeights();
    if (destination.IsEmpty() || source.IsEmpty()) return;
    const bool sizesDiffer = destination.width != source.width || destination.height != source.height;
    const bool formatsDiffer = destination.format != source.format;
    // Bit 1 stands for a conversion, bit 0 for scaling and bit 2 for filtering. Scaling within one
    // format gives 1 for nearest and 5 for bilinear; conversion alone gives 2, with nearest 3,
    // with bilinear 7. Equal sizes never set the scaling bits, whatever the mode.
    int type = (formatsDiffer ? 2 : 0) | (mode == kBlitNearest && sizesDiffer ? 1 : 0) |
               (mode == kBlitBilinear && sizesDiffer ? 5 : 0);
    // Same format and no scaling: rows of the shared area are copied as raw bytes, so this also
    // serves float formats. With kBlitCopy and different sizes the result is cropped, not
    // stretched.
    if (type == 0) {
        const int rows = std::min(destination.height, source.height);
        const size_t bytes = size_t(source.format.BytesPerPixel()) * size_t(std::min(destination.width, source.width));
        for (int y = 0; y < rows; ++y)
            std::memmove(destination.pixels + int64_t(destination.rowBytes) * y,
                         source.pixels + int64_t(source.rowBytes) * y, bytes);
        return;
    }
    if (destination.format.IsPacked() && source.format.IsPacked()) {
        // A conversion never filters: bilinear between different formats samples the nearest pixel.
        if (formatsDiffer) type &= ~4;
        // Clearing bit 2 above turns type 7 into 3, so only types 1, 2, 3 and 5 reach the setup.
        PixelBlitter blitter;
        SetupPixelBlitter(blitter, destination.format, source.format, type);
        RunPackedBlit(blitter, destination, source);
        return;
    }
    BlitFloatPath(destination, source, mode, sizesDiffer);
}

bool IntersectRects(const BlitRect& a, const BlitRect& b, BlitRect& out) {
    // The output is cleared before the inputs are read, so out must not refer to the same object
    // as a or b. On failure it stays an empty rectangle.
    out = BlitRect{0, 0, 0, 0};
    // Rectangles that merely touch don't intersect: one from 0 with width 4 and one starting at 4
    // fail, because 4 > 4 is false.
    if (!(a.x + a.width > b.x && a.y + a.height > b.y && a.x <= b.x + b.width - 1 && a.y <= b.y + b.height - 1))
        return false;
    int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    int right = std::min(a.x + a.width, b.x + b.width) - 1;
    int bottom = std::min(a.y + a.height, b.y + b.height) - 1;
    // Catches empty inputs that pass the first test. A rectangle at x = 5 with width 0 inside one
    // from 0 to 10 gives right = 4, which is less than x.
    if (right < x || bottom < y) return false;
    out = BlitRect{x, y, right - x + 1, bottom - y + 1};
    return true;
}

void BlitSurfaceAtPosition(const BlitSurface& destination, int x, int y, const BlitSurface& source) {
    if (destination.IsEmpty() || source.IsEmpty()) return;
    BlitRect r;
    if (!IntersectRects(BlitRect{0, 0, destination.width, destination.height},
                        BlitRect{x, y, source.width, source.height}, r))
        return;
    const int db = destination.format.BytesPerPixel(), sb = source.format.BytesPerPixel();
    // Both views keep the row stride of their parent surface, so stepping by rowBytes stays
    // correct inside the clipped rectangle.
    BlitSurface d(r.width, r.height, destination.rowBytes, destination.format,
                  destination.pixels + int64_t(destination.rowBytes) * r.y + int64_t(r.x) * db);
    // r.x - x and r.y - y are the parts clipped off at the left and top. With x = -2 the rectangle
    // starts at 0, so the first two source columns are skipped. Both views have the same size, so
    // nothing is scaled.
    BlitSurface s(r.width, r.height, source.rowBytes, source.format,
                  source.pixels + int64_t(source.rowBytes) * (r.y - y) + int64_t(r.x - x) * sb);
    BlitSurfaces(d, s, kBlitCopy);
}

void FlipSurfaceVertically(const BlitSurface& surface) {
    if (surface.IsEmpty() || surface.height < 2) return;
    const BlitPixelFormat& f = surface.format;
    const int bpp = f.BytesPerPixel();
    const bool packed = f.IsPacked() && bpp >= 1 && bpp <= 4;
    // Any other kind of format is left unchanged, with no error.
    if (!packed && !f.IsHalf() && !f.IsFloat()) return;
    // Swapping the bytes of whole rows equals swapping them as 16- or 32-bit units.
    const size_t bytes = size_t(surface.width) * size_t(bpp);
    // Rows are exchanged in pieces through this fixed buffer, so any width works without a heap
    // allocation.
    uint8_t buffer[1024];
    // Swaps from the outside in. With an odd height the middle row stays: for 5 rows, 0 trades
    // with 4 and 1 with 3. Only the pixel bytes move, so padding at the end of a row keeps its
    // content.
    for (int i = 0, j = surface.height - 1; i < j; ++i, --j) {
        uint8_t* a = surface.pixels + int64_t(surface.rowBytes) * i;
        uint8_t* b = surface.pixels + int64_t(surface.rowBytes) * j;
        for (size_t done = 0; done < bytes; done += sizeof(buffer)) {
            size_t n = std::min(sizeof(buffer), bytes - done);
            std::memcpy(buffer, a + done, n);
            std::memcpy(a + done, b + done, n);
            std::memcpy(b + done, buffer, n);
        }
    }
}
