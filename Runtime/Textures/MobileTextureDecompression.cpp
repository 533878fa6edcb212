/*
 * Turns block-compressed pixels into 32-bit RGBA. DecompressMobileTextureFormat decodes a whole
 * PVRTC or ETC2 picture into packed words with red in the low byte, while DecompressDXTBlock
 * handles one 4x4 block and leaves the walk over the picture to its caller. ETC2 blocks stand
 * alone, but a PVRTC pixel mixes data of four neighbouring words, so that decoder walks the areas
 * between word centres. PVRTC and ETC2 data that ends early is read as zeros and does not fail. No
 * state outlives a call.
 */
#include "Runtime/Textures/MobileTextureDecompression.h"

#include <algorithm>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------------------------
// Source reading: bytes past the end of the source read as zeros.

inline void ReadBlockBytesZeroPadded(const uint8_t* source, size_t sourceSize, size_t offset, uint8_t* out,
                                     size_t count) {
    // The offset is compared first because sourceSize - offset is unsigned and would wrap to a
    // huge count past the end. With 12 source bytes, offset 8 and count 8, four bytes are copied
    // and four are zeroed.
    size_t available = offset < sourceSize ? std::min(count, sourceSize - offset) : 0;
    if (available) std::memcpy(out, source + offset, available);
    if (available < count) std::memset(out + available, 0, count - available);
}

// Puts the first byte into bits 56 to 63, so the shifts in the ETC2 code match the format's own
// bit numbers.
inline uint64_t ReadBigEndian64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

// The components must already lie in 0 to 255; a larger one would spill into the next channel.
inline uint32_t PackRGBA(int r, int g, int b, int a) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

inline int Etc2Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
// These widen a value to 8 bits by repeating its top bits below it, so zero stays 0 and the
// maximum becomes 255: 4-bit 9 gives 153, 5-bit 16 gives 132, 6-bit 32 gives 130.
inline int Etc2Extend4(int v) { return (v << 4) | v; }
inline int Etc2Extend5(int v) { return (v << 3) | (v >> 2); }
inline int Etc2Extend6(int v) { return (v << 2) | (v >> 4); }
inline int Etc2Extend7(int v) { return (v << 1) | (v >> 6); }

// ---------------------------------------------------------------------------------------------
// ETC2 (the colour block of the OpenGL ES 3.0 texture formats) and the EAC alpha block.

const int kEtc2IntensityModifiers[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                                           {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                                           {33, 106, -33, -106}, {47, 183, -47, -183}};
// Distances between the paint colours of the T and H modes, chosen by a 3-bit index.
const int kEtc2Distances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// The row comes from the block's 4-bit table field, the column from the pixel's 3-bit index.
const int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// Pixels are numbered down the columns, and the two index bits lie 16 apart: pixel (1, 2) is
// number 6, with its high bit at 22 and its low bit at 6.
inline int Etc2PixelIndex(uint64_t bits, int x, int y) {
    const int k = x * 4 + y;
    return int(((bits >> (k + 16)) & 1) << 1 | ((bits >> k) & 1));
}

// Reads three bits as two's complement: 0 to 3 stay, 4 to 7 become -4 to -1.
inline int Etc2SignedDelta3(uint64_t bits, int shift) {
    int v = int((bits >> shift) & 7);
    return v >= 4 ? v - 8 : v;
}

// Decodes one colour block into out (index y * 4 + x). punchThrough: the differential bit is the
// "opaque" bit, and index 2 of a non-opaque block is a transparent black pixel.
void DecodeEtc2ColorBlock(uint64_t bits, bool punchThrough, uint32_t out[16]) {
    const bool diffOrOpaque = ((bits >> 33) & 1) != 0;
    const bool opaque = !punchThrough || diffOrOpaque;
    // A punch-through block has no individual mode because the bit that would select it means
    // opaque there; such blocks always take the differential path.
    const bool individual = !punchThrough && !diffOrOpaque;
    {
        int base[2][3];
        if (individual) {
            // Individual mode stores two full 4-bit colours, one for each half of the block.
            base[0][0] = Etc2Extend4(int((bits >> 60) & 15));
            base[1][0] = Etc2Extend4(int((bits >> 56) & 15));
            base[0][1] = Etc2Extend4(int((bits >> 52) & 15));
            base[1][1] = Etc2Extend4(int((bits >> 48) & 15));
            base[0][2] = Etc2Extend4(int((bits >> 44) & 15));
            base[1][2] = Etc2Extend4(int((bits >> 40) & 15));
        } else {
            const int r = int((bits >> 59) & 31), g = int((bits >> 51) & 31), b = int((bits >> 43) & 31);
            // The second colour is the first plus a signed delta. A sum outside 0 to 31 is no
            // colour but the sign of another mode: red 30 with delta 3 gives 33 and selects T. The
            // tests must stay in the order red, green, blue, since the first one out of range
            // decides and the other fields then hold different data.
            const int r2 = r + Etc2SignedDelta3(bits, 56);
            const int g2 = g + Etc2SignedDelta3(bits, 48);
            const int b2 = b + Etc2SignedDelta3(bits, 40);
            if (r2 < 0 || r2 > 31) {
                // T mode.
                int c1[3] = {Etc2Extend4(int(((bits >> 59) & 3) << 2 | ((bits >> 56) & 3))),
                             Etc2Extend4(int((bits >> 52) & 15)), Etc2Extend4(int((bits >> 48) & 15))};
                int c2[3] = {Etc2Extend4(int((bits >> 44) & 15)), Etc2Extend4(int((bits >> 40) & 15)),
                             Etc2Extend4(int((bits >> 36) & 15))};
                // Bit 33 is left out of the distance index because it is the differential or
                // opaque flag.
                int d = kEtc2Distances[((bits >> 34) & 3) << 1 | ((bits >> 32) & 1)];
                int paint[4][3];
                // The first colour is used as it is; the second gives three paints: lighter,
                // unchanged and darker.
                for (int c = 0; c < 3; ++c) {
                    paint[0][c] = c1[c];
                    paint[1][c] = Etc2Clamp255(c2[c] + d);
                    paint[2][c] = c2[c];
                    paint[3][c] = Etc2Clamp255(c2[c] - d);
                }
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) {
                        int i = Etc2PixelIndex(bits, x, y);
                        out[y * 4 + x] = (!opaque && i == 2) ? 0 : PackRGBA(paint[i][0], paint[i][1], paint[i][2], 255);
                    }
                return;
            }
            if (g2 < 0 || g2 > 31) {
                // H mode.
                int r1 = int((bits >> 59) & 15);
                // The fields are split around bits 63, 55 to 53 and 50, which are not read as
                // colour: they are there to keep red in range and push green out of it, so that
                // the block is recognised as H mode.
                int g1 = int(((bits >> 56) & 7) << 1 | ((bits >> 52) & 1));
                int b1 = int(((bits >> 51) & 1) << 3 | ((bits >> 47) & 7));
                int rr2 = int((bits >> 43) & 15), gg2 = int((bits >> 39) & 15), bb2 = int((bits >> 35) & 15);
                // The lowest bit of the distance index is not stored but follows from the order of
                // the two colours, compared as 12-bit numbers: 0x123 before 0x122 gives 1. It must
                // be taken from the 4-bit values, before they are widened.
                int order = ((r1 << 8) | (g1 << 4) | b1) >= ((rr2 << 8) | (gg2 << 4) | bb2) ? 1 : 0;
                int d = kEtc2Distances[int(((bits >> 34) & 1) << 2 | ((bits >> 32) & 1) << 1) | order];
                int c1[3] = {Etc2Extend4(r1), Etc2Extend4(g1), Etc2Extend4(b1)};
                int c2[3] = {Etc2Extend4(rr2), Etc2Extend4(gg2), Etc2Extend4(bb2)};
                int paint[4][3];
                // Both colours give a lighter and a darker paint; neither is used unchanged.
                for (int c = 0; c < 3; ++c) {
                    paint[0][c] = Etc2Clamp255(c1[c] + d);
                    paint[1][c] = Etc2Clamp255(c1[c] - d);
                    paint[2][c] = Etc2Clamp255(c2[c] + d);
                    paint[3][c] = Etc2Clamp255(c2[c] - d);
                }
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) {
                        int i = Etc2PixelIndex(bits, x, y);
                        out[y * 4 + x] = (!opaque && i == 2) ? 0 : PackRGBA(paint[i][0], paint[i][1], paint[i][2], 255);
                    }
                return;
            }
            if (b2 < 0 || b2 > 31) {
                // Planar mode (always opaque).
                int ro = Etc2Extend6(int((bits >> 57) & 0x3F));
                // Planar mode stores three colours: at the origin (o), four pixels to the right
                // (h) and four pixels along y (v). Red and blue have 6 bits, green has 7.
                int go = Etc2Extend7(int(((bits >> 56) & 1) << 6 | ((bits >> 49) & 0x3F)));
                int bo = Etc2Extend6(int(((bits >> 48) & 1) << 5 | ((bits >> 43) & 3) << 3 | ((bits >> 39) & 7)));
                int rh = Etc2Extend6(int(((bits >> 34) & 0x1F) << 1 | ((bits >> 32) & 1)));
                int gh = Etc2Extend7(int((bits >> 25) & 0x7F));
                int bh = Etc2Extend6(int((bits >> 19) & 0x3F));
                int rv = Etc2Extend6(int((bits >> 13) & 0x3F));
                int gv = Etc2Extend7(int((bits >> 6) & 0x7F));
                int bv = Etc2Extend6(int(bits & 0x3F));
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) {
                        // Each channel is a plane through the three colours, with + 2 for
                        // rounding. From 0 at the origin to 255 at h, x = 1 gives (255 + 2) >> 2 =
                        // 64. The clamp is needed because the far corner lies beyond them: with h
                        // and v both 255, pixel (3, 3) comes to 383.
                        int r8 = Etc2Clamp255((x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2);
                        int g8 = Etc2Clamp255((x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2);
                        int b8 = Etc2Clamp255((x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2);
                        out[y * 4 + x] = PackRGBA(r8, g8, b8, 255);
                    }
                return;
            }
            base[0][0] = Etc2Extend5(r);
            base[1][0] = Etc2Extend5(r2);
            base[0][1] = Etc2Extend5(g);
            base[1][1] = Etc2Extend5(g2);
            base[0][2] = Etc2Extend5(b);
            base[1][2] = Etc2Extend5(b2);
        }
        // Each half of the block has its own row of the intensity table.
        const int table[2] = {int((bits >> 37) & 7), int((bits >> 34) & 7)};
        const bool flip = ((bits >> 32) & 1) != 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // The flip bit cuts the block into two halves of two rows each; without it the
                // halves are two columns wide.
                const int sub = flip ? (y >= 2) : (x >= 2);
                const int i = Etc2PixelIndex(bits, x, y);
                if (!opaque && i == 2) {
                    out[y * 4 + x] = 0;
                    continue;
                }
                // One modifier is added to all three channels, so a pixel differs from its base in
                // brightness, apart from clamping: 250 + 17 ends at 255.
                int m = kEtc2IntensityModifiers[table[sub]][i];
                // With index 2 used for transparency, index 0 of a non-opaque block stands for the
                // unmodified base colour; indices 1 and 3 keep their modifiers.
                if (!opaque && i == 0) m = 0;
                out[y * 4 + x] = PackRGBA(Etc2Clamp255(base[sub][0] + m), Etc2Clamp255(base[sub][1] + m),
                                          Etc2Clamp255(base[sub][2] + m), 255);
            }
    }
}

// EAC alpha of ETC2 RGBA8: replaces the alpha byte of each pixel.
void DecodeEacAlphaBlock(uint64_t bits, uint32_t out[16]) {
    // Must run after DecodeEtc2ColorBlock, which overwrites whole pixels and sets their alpha to
    // 255.
    const int base = int(bits >> 56);
    const int multiplier = int((bits >> 52) & 15);
    const int* modifiers = kEacModifiers[(bits >> 48) & 15];
    for (int k = 0; k < 16; ++k) {
        // The sixteen 3-bit indices fill the low 48 bits from the top: pixel 0 is in bits 45 to
        // 47, pixel 15 in bits 0 to 2, counted down the columns as in the colour block.
        const int index = int((bits >> (45 - 3 * k)) & 7);
        // With base 128, multiplier 2 and the first table row, index 7 gives 128 + 14 * 2 = 156. A
        // multiplier of 0 makes the whole block equal to the base.
        const int alpha = Etc2Clamp255(base + modifiers[index] * multiplier);
        const int x = k / 4, y = k % 4;
        out[y * 4 + x] = (out[y * 4 + x] & 0x00FFFFFFu) | (uint32_t(alpha) << 24);
    }
}

// width and height describe the source and fix its block grid; the destination sizes clip the
// output and dstWidth is the row pitch. Destination pixels beyond the block grid are left as they
// were.
void DecompressEtc2(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize, int dstWidth,
                    int dstHeight, uint32_t* destination) {
    // Rounded up, since a partly covered block is still stored whole: width 5 takes 2 blocks.
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    const size_t blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
    uint32_t pixels[16];
    uint8_t block[16];
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            const size_t offset = (size_t(by) * size_t(blocksX) + size_t(bx)) * blockBytes;
            ReadBlockBytesZeroPadded(source, sourceSize, offset, block, blockBytes);
            if (format == kTexFormatETC2_RGBA8) {
                // The alpha block comes first in memory and the colour block 8 bytes later, but
                // colour is decoded first so that its alpha of 255 does not replace the real one.
                DecodeEtc2ColorBlock(ReadBigEndian64(block + 8), false, pixels);
                DecodeEacAlphaBlock(ReadBigEndian64(block), pixels);
            } else {
                DecodeEtc2ColorBlock(ReadBigEndian64(block), format == kTexFormatETC2_RGBA1, pixels);
            }
            for (int y = 0; y < 4; ++y) {
                const int py = by * 4 + y;
                // Rows and columns of an edge block that fall outside the destination are dropped.
                if (py >= dstHeight) break;
                for (int x = 0; x < 4; ++x) {
                    const int px = bx * 4 + x;
                    if (px >= dstWidth) break;
                    destination[size_t(py) * size_t(dstWidth) + size_t(px)] = pixels[y * 4 + x];
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// PVRTC, after the format's published reference decompressor.

struct PvrtcWord {
    // Blend weights of the word's pixels, stored as one or two bits per value;
    // PvrtcUnpackModulation gives their meaning.
    uint32_t modulation;
    // Colour A in the low half and colour B in the high half; bit 0 is the modulation mode and not
    // part of colour A.
    uint32_t color;
};

struct PvrtcColor {
    int r, g, b, a;  // 5-bit colour channels, 4-bit alpha
};

// Bit 15 marks an opaque colour with 5, 5 and 4 bits; otherwise the fields are 4, 4 and 3 bits
// with 3 bits of alpha. Blue is one bit shorter than in colour B because bit 0 is the mode. Short
// fields are widened to 5 bits by repeating top bits, but the 3-bit alpha is just doubled, so 7
// becomes 14 and never reaches the opaque 15.
PvrtcColor PvrtcUnpackColorA(uint32_t c) {
    if (c & 0x8000)
        return PvrtcColor{int((c & 0x7C00) >> 10), int((c & 0x3E0) >> 5), int((c & 0x1E) | ((c & 0x1E) >> 4)), 0xF};
    return PvrtcColor{int(((c & 0xF00) >> 7) | ((c & 0xF00) >> 11)), int(((c & 0xF0) >> 3) | ((c & 0xF0) >> 7)),
                      int(((c & 0xE) << 1) | ((c & 0xE) >> 2)), int((c & 0x7000) >> 11)};
}

// Same layout as colour A, taken from the high half, with bit 31 as the opaque mark and one more
// bit of blue.
PvrtcColor PvrtcUnpackColorB(uint32_t c) {
    if (c & 0x80000000u)
        return PvrtcColor{int((c & 0x7C000000) >> 26), int((c & 0x3E00000) >> 21), int((c & 0x1F0000) >> 16), 0xF};
    return PvrtcColor{int(((c & 0xF000000) >> 23) | ((c & 0xF000000) >> 27)),
                      int(((c & 0xF00000) >> 19) | ((c & 0xF00000) >> 23)),
                      int(((c & 0xF0000) >> 15) | ((c & 0xF0000) >> 19)), int((c & 0x70000000) >> 27)};
}

// Colours of the word area between four block centres, bilinearly interpolated and widened to
// 8 bits: out[y * wordWidth + x], components r, g, b, a.
void PvrtcInterpolateColors(const PvrtcColor& p, const PvrtcColor& q, const PvrtcColor& r, const PvrtcColor& s,
                            int wordWidth, int out[32][4]) {
    const int w = wordWidth, h = 4;
    const int pc[4] = {p.r, p.g, p.b, p.a}, qc[4] = {q.r, q.g, q.b, q.a};
    const int rc[4] = {r.r, r.g, r.b, r.a}, sc[4] = {s.r, s.g, s.b, s.a};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // The four weights add up to w * h, so sum is the channel value times 32 for wide
                // words and times 16 for narrow ones. The scaling is left in to keep the fraction
                // for the widening below.
                int sum = pc[c] * (w - x) * (h - y) + qc[c] * x * (h - y) + rc[c] * (w - x) * y + sc[c] * x * y;
                int v;
                // The shifts remove the scale and widen to 8 bits in one step. For a wide word, 31
                // gives sum 992 and 7 + 248 = 255, and alpha 15 gives 480 and 15 + 240 = 255; the
                // narrow word reaches the same results from half the sum.
                if (w == 8)
                    v = c < 3 ? (sum >> 7) + (sum >> 2) : (sum >> 5) + (sum >> 1);
                else
                    v = c < 3 ? (sum >> 6) + (sum >> 1) : (sum >> 4) + sum;
                out[y * w + x][c] = v;
            }
}

struct PvrtcModulation {
    // For 4 bits per pixel these are final weights out of 8, with 10 added for punch-through; for
    // 2 bits per pixel they are indices 0 to 3 that PvrtcModulationAt turns into weights.
    int values[8][16];  // [y][x] over the four words' area
    int modes[8][16];
};

// Writes one word's values at the given offset; the caller places four words side by side and
// above each other in m, so that averaging can reach across word borders.
void PvrtcUnpackModulation(const PvrtcWord& word, int offsetX, int offsetY, bool twoBpp, PvrtcModulation& m) {
    int mode = int(word.color & 1);
    uint32_t bits = word.modulation;
    if (twoBpp) {
        if (mode) {
            // The first stored value's low bit selects horizontal-only or vertical-only averaging
            // (by the centre value's low bit); both then read as if they had two bits.
            if (bits & 1) {
                // Value 10 of the sixteen, pixel (4, 2), is the centre one and sits in bits 20 and
                // 21. Its low bit is used up as the direction flag, so the high bit is copied over
                // it and the value reads as 0 or 3.
                mode = (bits & (1u << 20)) ? 3 : 2;
                if (bits & (1u << 21))
                    bits |= (1u << 20);
                else
                    bits &= ~(1u << 20);
            }
            // The low bit of the first value was a flag as well and is replaced by its high bit in
            // the same way. This must follow the test of bit 0 above.
            if (bits & 2)
                bits |= 1;
            else
                bits &= ~1u;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x) {
                    m.modes[y + offsetY][x + offsetX] = mode;
                    // Sixteen 2-bit values serve 32 pixels, so just the pixels with even x + y get
                    // one. The entries between them keep old contents and must be read by
                    // averaging, which the mode stored for every pixel ensures.
                    if (((x ^ y) & 1) == 0) {
                        m.values[y + offsetY][x + offsetX] = int(bits & 3);
                        bits >>= 2;
                    }
                }
        } else {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x) {
                    m.modes[y + offsetY][x + offsetX] = 0;
                    // One bit per pixel: the indices 0 and 3 stand for weights 0 and 8, pure A or
                    // pure B.
                    m.values[y + offsetY][x + offsetX] = (bits & 1) ? 3 : 0;
                    bits >>= 1;
                }
        }
        return;
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            int v = int(bits & 3);
            bits >>= 2;
            if (mode) {
                // Punch-through: 0, 4, 4 with transparent alpha (marked +10), 8.
                static const int kPunch[4] = {0, 4, 14, 8};
                v = kPunch[v];
            } else {
                static const int kLinear[4] = {0, 3, 5, 8};
                v = kLinear[v];
            }
            m.values[y + offsetY][x + offsetX] = v;
            m.modes[y + offsetY][x + offsetX] = 0;
        }
}

// Gives the weight of one pixel out of 8. The caller stays half a word away from the border of the
// array, so the neighbours at distance 1 exist. They have even x + y and hold a stored value
// whatever the mode of their word.
int PvrtcModulationAt(const PvrtcModulation& m, int x, int y, bool twoBpp) {
    if (!twoBpp) return m.values[y][x];
    static const int kRep[4] = {0, 3, 5, 8};
    const int mode = m.modes[y][x];
    if (mode == 0 || ((x ^ y) & 1) == 0) return kRep[m.values[y][x]];
    if (mode == 1)
        return (kRep[m.values[y - 1][x]] + kRep[m.values[y + 1][x]] + kRep[m.values[y][x - 1]] +
                kRep[m.values[y][x + 1]] + 2) /
               4;
    if (mode == 2) return (kRep[m.values[y][x - 1]] + kRep[m.values[y][x + 1]] + 1) / 2;
    return (kRep[m.values[y - 1][x]] + kRep[m.values[y + 1][x]] + 1) / 2;
}

// Both sizes must be powers of two. For 8 by 4 words, position (5, 2) interleaves its low two bits
// to 9, and the remaining x bit adds 1 << 4, which gives word 25.
uint32_t PvrtcTwiddleIndex(uint32_t xSize, uint32_t ySize, uint32_t xPos, uint32_t yPos) {
    // Morton order: x in the even bits, y in the odd bits, over the smaller dimension; the rest of
    // the longer dimension's position above them.
    uint32_t minimum = std::min(xSize, ySize);
    uint32_t twiddled = 0, bit = 1, dst = 1;
    int shift = 0;
    while (bit < minimum) {
        if (xPos & bit) twiddled |= dst;
        if (yPos & bit) twiddled |= dst << 1;
        bit <<= 1;
        dst <<= 2;
        ++shift;
    }
    // For equal sizes the loop has consumed all the position bits, so rest is 0.
    uint32_t rest = (ySize > xSize ? yPos : xPos) >> shift;
    return twiddled | (rest << (2 * shift));
}

// The modulation half comes first in memory, and both halves are read low byte first. A word past
// the end of the source comes back as zeros.
PvrtcWord PvrtcReadWord(const uint8_t* source, size_t sourceSize, uint32_t index) {
    uint8_t bytes[8];
    ReadBlockBytesZeroPadded(source, sourceSize, size_t(index) * 8, bytes, 8);
    PvrtcWord w;
    w.modulation = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    w.color = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    return w;
}

// v & (v - 1) clears the lowest set bit, so 8 leaves 0 and 12 leaves 8. Zero would pass that test
// and is excluded by v > 0.
bool PvrtcIsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

void DecompressPvrtc(bool twoBpp, int width, int height, const uint8_t* source, size_t sourceSize, int dstWidth,
                     uint32_t* destination) {
    const int wordWidth = twoBpp ? 8 : 4, wordHeight = 4;
    // The format has at least two words in each direction. A 4 by 4 picture at 4 bits per pixel is
    // therefore decoded as 8 by 8, and the loops below drop the surplus.
    const int wordsX = std::max(width / wordWidth, 2), wordsY = std::max(height / wordHeight, 2);
    const int fullWidth = wordsX * wordWidth, fullHeight = wordsY * wordHeight;
    PvrtcModulation modulation;
    int colorsA[32][4], colorsB[32][4];
    // Each step fills the area between the centres of four words, which begins half a word inside
    // the first. Starting at -1 covers the strip along the edges, where the first and last words
    // are neighbours.
    for (int wy = -1; wy < wordsY - 1; ++wy) {
        for (int wx = -1; wx < wordsX - 1; ++wx) {
            const int x0 = (wx + wordsX) % wordsX, x1 = (wx + 1) % wordsX;
            const int y0 = (wy + wordsY) % wordsY, y1 = (wy + 1) % wordsY;
            const PvrtcWord p = PvrtcReadWord(source, sourceSize, PvrtcTwiddleIndex(wordsX, wordsY, x0, y0));
            const PvrtcWord q = PvrtcReadWord(source, sourceSize, PvrtcTwiddleIndex(wordsX, wordsY, x1, y0));
            const PvrtcWord r = PvrtcReadWord(source, sourceSize, PvrtcTwiddleIndex(wordsX, wordsY, x0, y1));
            const PvrtcWord s = PvrtcReadWord(source, sourceSize, PvrtcTwiddleIndex(wordsX, wordsY, x1, y1));
            // All four words must be unpacked before PvrtcModulationAt runs, since a pixel near a
            // border averages values of the next word.
            PvrtcUnpackModulation(p, 0, 0, twoBpp, modulation);
            PvrtcUnpackModulation(q, wordWidth, 0, twoBpp, modulation);
            PvrtcUnpackModulation(r, 0, wordHeight, twoBpp, modulation);
            PvrtcUnpackModulation(s, wordWidth, wordHeight, twoBpp, modulation);
            PvrtcInterpolateColors(PvrtcUnpackColorA(p.color), PvrtcUnpackColorA(q.color), PvrtcUnpackColorA(r.color),
                                   PvrtcUnpackColorA(s.color), wordWidth, colorsA);
            PvrtcInterpolateColors(PvrtcUnpackColorB(p.color), PvrtcUnpackColorB(q.color), PvrtcUnpackColorB(r.color),
                                   PvrtcUnpackColorB(s.color), wordWidth, colorsB);
            for (int y = 0; y < wordHeight; ++y) {
                // Adding the full height keeps the remainder positive. With 8 rows, wy = -1 fills
                // rows 6, 7, 0 and 1.
                const int py = (wy * wordHeight + wordHeight / 2 + y + fullHeight) % fullHeight;
                if (py >= height) continue;
                for (int x = 0; x < wordWidth; ++x) {
                    const int px = (wx * wordWidth + wordWidth / 2 + x + fullWidth) % fullWidth;
                    if (px >= width) continue;
                    // The output area starts at the centre of word p, hence the half-word offset
                    // into the modulation array. The colour arrays already start at that centre.
                    int mod = PvrtcModulationAt(modulation, x + wordWidth / 2, y + wordHeight / 2, twoBpp);
                    // Real weights end at 8, so a value above 10 can only be the marked 14. It
                    // blends the colours with weight 4 and forces alpha to 0.
                    const bool punch = mod > 10;
                    if (punch) mod -= 10;
                    const int* a = colorsA[y * wordWidth + x];
                    const int* b = colorsB[y * wordWidth + x];
                    // Weight 0 gives colour A and 8 gives colour B: 80 and 160 with weight 3 give
                    // (400 + 480) / 8 = 110.
                    const int red = (a[0] * (8 - mod) + b[0] * mod) / 8;
                    const int green = (a[1] * (8 - mod) + b[1] * mod) / 8;
                    const int blue = (a[2] * (8 - mod) + b[2] * mod) / 8;
                    const int alpha = punch ? 0 : (a[3] * (8 - mod) + b[3] * mod) / 8;
                    destination[size_t(py) * size_t(dstWidth) + size_t(px)] = PackRGBA(red, green, blue, alpha);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// S3TC.

void DxtColorBlock(const uint8_t* block, bool allowTransparent, uint8_t out[64]) {
    const uint16_t c0 = uint16_t(block[0] | (block[1] << 8)), c1 = uint16_t(block[2] | (block[3] << 8));
    int colors[4][4];
    auto expand = [](uint16_t c, int* rgb) {
        rgb[0] = Etc2Extend5((c >> 11) & 31);
        rgb[1] = Etc2Extend6((c >> 5) & 63);
        rgb[2] = Etc2Extend5(c & 31);
        rgb[3] = 255;
    };
    expand(c0, colors[0]);
    expand(c1, colors[1]);
    // For DXT1 the order of the two raw 16-bit colours selects the block type. DXT3 and DXT5 carry
    // their own alpha and pass false, so the order has no effect there.
    const bool fourColors = !allowTransparent || c0 > c1;
    for (int c = 0; c < 3; ++c) {
        if (fourColors) {
            // Two steps at thirds between the end colours: 255 and 0 give 170 and 85.
            colors[2][c] = (2 * colors[0][c] + colors[1][c]) / 3;
            colors[3][c] = (colors[0][c] + 2 * colors[1][c]) / 3;
        } else {
            colors[2][c] = (colors[0][c] + colors[1][c]) / 2;
            colors[3][c] = 0;
        }
    }
    colors[2][3] = 255;
    // In a three-colour block index 3 is transparent black.
    colors[3][3] = fourColors ? 255 : 0;
    const uint32_t indices =
        uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    // Two bits per pixel from the lowest up, row by row, unlike the column order of ETC2.
    for (int k = 0; k < 16; ++k) {
        const int* c = colors[(indices >> (2 * k)) & 3];
        for (int i = 0; i < 4; ++i) out[k * 4 + i] = uint8_t(c[i]);
    }
}

}  // namespace

bool DecompressMobileTextureFormat(TextureFormat format, int width, int height, const uint8_t* source,
                                   size_t sourceSize, int destinationWidth, int destinationHeight,
                                   uint32_t* destination) {
    // An empty size or a null destination is refused here. The source is not tested, as a short
    // one is completed with zeros.
    if (destination == nullptr || width <= 0 || height <= 0) return false;
    switch (format) {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            // The blocks wrap around the picture's edges, which only works for powers of two.
            if (!PvrtcIsPowerOfTwo(width) || !PvrtcIsPowerOfTwo(height)) return false;
            // The PVRTC decoder writes the full width by height area with destinationWidth as the
            // row pitch, so a narrower row would run into the next one. The caller must provide
            // room for height rows.
            if (destinationWidth < width) return false;
            // The comparison relies on the two 2-bit formats coming before the 4-bit ones in
            // TextureFormat.
            DecompressPvrtc(format <= kTexFormatPVRTC_RGBA2, width, height, source, sourceSize, destinationWidth,
                            destination);
            return true;
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
        case kTexFormatETC2_RGBA8:
            // A smaller destination is allowed here because this decoder clips to it.
            DecompressEtc2(format, width, height, source, sourceSize, destinationWidth, destinationHeight, destination);
            return true;
        default:
            return false;
    }
}

bool DecompressMobileTextureFormatEntry(TextureFormat format, int width, int height, const uint8_t* source,
                                        size_t sourceSize, int destinationWidth, int destinationHeight,
                                        uint32_t* destination, int ignored) {
    (void)ignored;
    // Plain forwarding; the last parameter has no effect on the result.
    return DecompressMobileTextureFormat(format, width, height, source, sourceSize, destinationWidth, destinationHeight,
                                         destination);
}

// Writes 16 RGBA pixels of 4 bytes, row by row. An unsupported format returns false and leaves out
// untouched. block must hold 8 bytes for DXT1 and 16 for the others.
bool DecompressDXTBlock(TextureFormat format, const uint8_t* block, uint8_t out[64]) {
    switch (format) {
        case kTexFormatDXT1:
            DxtColorBlock(block, true, out);
            return true;
        case kTexFormatDXT3: {
            // Alpha fills the first 8 bytes and colour the last 8. The colours go first because
            // they set every alpha to 255, which the loop then replaces.
            DxtColorBlock(block + 8, false, out);
            for (int k = 0; k < 16; ++k) {
                // Two pixels share a byte, the first in the low half; multiplying by 17 maps 0 to
                // 15 onto 0 to 255, so 10 gives 170.
                const int nibble = (block[k / 2] >> ((k & 1) * 4)) & 0xF;
                out[k * 4 + 3] = uint8_t(nibble * 17);
            }
            return true;
        }
        case kTexFormatDXT5: {
            DxtColorBlock(block + 8, false, out);
            const int a0 = block[0], a1 = block[1];
            int alphas[8] = {a0, a1, 0, 0, 0, 0, 0, 0};
            // The order of the end values selects the table. 210 and 0 give six steps between
            // them, 180 down to 30. In the other order there are four steps (0 and 100 give 20,
            // 40, 60 and 80), and the last two entries are fixed at 0 and 255.
            if (a0 > a1) {
                for (int i = 2; i < 8; ++i) alphas[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
            } else {
                for (int i = 2; i < 6; ++i) alphas[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
                alphas[6] = 0;
                alphas[7] = 255;
            }
            uint64_t bits = 0;
            // Sixteen 3-bit indices take 48 bits, low byte first. They need a 64-bit word because
            // some indices cross byte borders.
            for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
            for (int k = 0; k < 16; ++k) out[k * 4 + 3] = uint8_t(alphas[(bits >> (3 * k)) & 7]);
            return true;
        }
        default:
            return false;
    }
}
