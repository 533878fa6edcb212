/*
 * Blits small pictures with known bytes into each other and compares the results with values
 * worked out by hand. BlitTestPicture owns the bytes and lends them to the blitter through View();
 * destinations are often prefilled with a marker byte, so that a skipped write, or an unwanted
 * one, shows up. The cases run from format descriptors through packed conversions, filtering and
 * float formats to the half-float helpers, then flips, positioned blits and rectangle clipping.
 * Many expectations pin exact truncation or rounding, so a change in a path's arithmetic fails
 * here even if the picture would look the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Textures/HalfFloat.h"
#include "Runtime/Textures/Image.h"

namespace {

// A small owned picture with explicit bytes, for blits between formats.
struct BlitTestPicture {
    // The 16 spare bytes after the last pixel carry the fill value too, so loops over the whole of
    // bytes also notice a write past the end.
    BlitTestPicture(int w, int h, TextureFormat f, uint8_t fill = 0)
        : width(w), height(h), format(f), bytes(size_t(w) * h * GetTextureFormatBytesPerPixel(f) + 16, fill) {}
    // The view borrows the bytes with tightly packed rows, so the picture must outlive it.
    ImageReference View() { return ImageReference(width, height, width * Bpp(), format, bytes.data()); }
    int Bpp() const { return GetTextureFormatBytesPerPixel(format); }
    uint8_t* At(int x, int y) { return bytes.data() + (y * width + x) * Bpp(); }
    // Reads the first 16 bits of the pixel, whatever its size; memcpy avoids an unaligned or
    // wrongly typed access to the byte buffer.
    uint16_t Word(int x, int y) {
        uint16_t v;
        std::memcpy(&v, At(x, y), 2);
        return v;
    }
    void SetWord(int x, int y, uint16_t v) { std::memcpy(At(x, y), &v, 2); }
    // The element counts 4-byte floats in storage order, so for ARGBFloat element 0 is alpha and
    // element 3 is blue.
    float Float(int x, int y, int element) {
        float v;
        std::memcpy(&v, At(x, y) + 4 * element, 4);
        return v;
    }
    int width, height;
    TextureFormat format;
    std::vector<uint8_t> bytes;
};

void ExpectBytes(const uint8_t* actual, std::initializer_list<int> expected, const char* what) {
    int i = 0;
    for (int e : expected) {
        EXPECT_EQ(int(actual[i]), e) << what << " byte " << i;
        ++i;
    }
}

TEST(BlitPixelFormats, DescriptorsOfTheImageFormats) {
    EXPECT_EQ(GetBlitPixelFormat(kTexFormatAlpha8).flags, 0x88000008u);
    EXPECT_EQ(GetBlitPixelFormat(kTexFormatRGBA32).flags, 0x90000020u);
    EXPECT_EQ(GetBlitPixelFormat(kTexFormatRGB565).flags, 0x90000010u);
    EXPECT_EQ(GetBlitPixelFormat(kTexFormatARGBFloat).flags, 0x30000080u);
    EXPECT_EQ(GetBlitPixelFormat(kTexFormatRGBAHalf).flags, 0x50000040u);
    EXPECT_EQ(GetBlitPixelFormat(kTexFormatDXT1).flags, 0u);
    BlitPixelFormat f = GetBlitPixelFormat(kTexFormatRGB565);
    EXPECT_EQ(f.bitCount[kBlitChannelR], 5);
    EXPECT_EQ(f.topBit[kBlitChannelR], 15);
    EXPECT_EQ(f.bitCount[kBlitChannelG], 6);
    // RGB565 has no alpha, and the absent channel reads as 0.
    EXPECT_EQ(f.topBit[kBlitChannelA], 0);
    // For a float format topBit holds the channel's place in the pixel rather than a bit number:
    // in A, R, G, B order blue is 3.
    EXPECT_EQ(GetBlitPixelFormat(kTexFormatARGBFloat).topBit[kBlitChannelB], 3);
    EXPECT_EQ(f.BytesPerPixel(), 2);
}

// Both byte lists are in memory order, so 16-bit pixels appear low byte first. The length of
// expected decides how many destination bytes are compared.
struct ConvertCase {
    TextureFormat from;
    std::vector<uint8_t> source;
    TextureFormat to;
    std::vector<uint8_t> expected;
    const char* name;
};

// One pixel through the unscaled and the nearest-scaled paths: both must give the same result.
TEST(Blitter, ConversionTableOfSpecialisedAndGenericPaths) {
    // Colour fields widen by appending zero bits: 565 white gives 31 << 3 = 0xF8 and 63 << 2 =
    // 0xFC. ARGB4444 alpha is replicated instead, so 8 becomes 0x88, while the RGBA4444 row
    // expects plain widening, 4 to 0x40. As a packed example, bytes 0x21, 0x43 are the word 0x4321
    // with R 3, G 2, B 1; in 565 these become 6, 8 and 2, the word 0x3102, stored as 0x02, 0x31.
    const ConvertCase cases[] = {
        {kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatARGB32, {4, 1, 2, 3}, "RGBA32 to ARGB32"},
        {kTexFormatRGB24, {9, 8, 7}, kTexFormatRGBA32, {9, 8, 7, 0xFF}, "RGB24 to RGBA32 fills alpha"},
        {kTexFormatRGB565, {0xFF, 0xFF}, kTexFormatRGBA32, {0xF8, 0xFC, 0xF8, 0xFF}, "565 widened by zeros"},
        {kTexFormatRGB565, {0xFF, 0xFF}, kTexFormatBGR24, {0xF8, 0xFC, 0xF8}, "565 to BGR24 specialised"},
        {kTexFormatARGB4444, {0xC4, 0xF8}, kTexFormatBGRA32, {0x40, 0xC0, 0x80, 0xFF}, "4444 alpha replicated"},
        {kTexFormatARGB4444, {0xC4, 0x88}, kTexFormatBGRA32, {0x40, 0xC0, 0x80, 0x88}, "4444 alpha 8 becomes 88"},
        {kTexFormatBGRA32, {0x12, 0x34, 0x56, 0x78}, kTexFormatARGB4444, {0x31, 0x75}, "BGRA32 to 4444"},
        {kTexFormatRGBA32, {10, 20, 30, 40}, kTexFormatAlpha8, {40}, "alpha kept"},
        {kTexFormatRGB24, {10, 20, 30}, kTexFormatAlpha8, {0xFF}, "missing alpha reads opaque"},
        {kTexFormatAlpha8, {77}, kTexFormatRGBA32, {0, 0, 0, 77}, "alpha only"},
        {kTexFormatAlpha8, {77}, kTexFormatRGB565, {0, 0}, "alpha into no alpha"},
        {kTexFormatARGB4444, {0x21, 0x43}, kTexFormatRGB565, {0x02, 0x31}, "4444 to 565 specialised"},
        {kTexFormatRGB565, {0x00, 0xF8}, kTexFormatARGB4444, {0x00, 0xFF}, "565 red to 4444"},
        {kTexFormatBGR24, {1, 2, 3}, kTexFormatBGRA32, {1, 2, 3, 0xFF}, "BGR24 to BGRA32"},
        {kTexFormatBGRA32, {1, 2, 3, 4}, kTexFormatBGR24, {1, 2, 3}, "BGRA32 to BGR24"},
        {kTexFormatRGBA4444, {0x34, 0x12}, kTexFormatRGBA32, {0x10, 0x20, 0x30, 0x40}, "RGBA4444 generic"},
    };
    for (const ConvertCase& c : cases) {
        for (int scaled = 0; scaled < 2; ++scaled) {
            BlitTestPicture src(1, 1, c.from);
            std::memcpy(src.bytes.data(), c.source.data(), c.source.size());
            const int size = scaled ? 2 : 1;
            // No expected byte in the table is 0xEE, so a byte the blit leaves alone cannot pass
            // by chance. In the scaled round the 2x2 target has its first pixel checked.
            BlitTestPicture dst(size, size, c.to, 0xEE);
            dst.View().BlitImage(src.View(), scaled ? kBlitNearest : kBlitCopy);
            for (size_t i = 0; i < c.expected.size(); ++i)
                EXPECT_EQ(int(dst.bytes[i]), int(c.expected[i])) << c.name << (scaled ? " scaled" : "") << " " << i;
        }
    }
}

TEST(Blitter, EqualFormatsWithCopyModeTakeTheTopLeftOverlap) {
    BlitTestPicture src(4, 4, kTexFormatAlpha8);
    for (int i = 0; i < 16; ++i) src.bytes[i] = uint8_t(i);
    // Each source byte equals its index, so the expected rows start at 0, 4 and 8: the copy must
    // step by the source's own row length, not by the destination's.
    BlitTestPicture dst(2, 3, kTexFormatAlpha8, 0xEE);
    dst.View().BlitImage(src.View(), kBlitCopy);
    ExpectBytes(dst.bytes.data(), {0, 1, 4, 5, 8, 9}, "overlap");
}

TEST(Blitter, BilinearHalvingTruncatesAtEachStep) {
    for (TextureFormat format : {kTexFormatRGBA32, kTexFormatBGRA32, kTexFormatARGB32}) {
        BlitTestPicture src(8, 8, format);
        for (size_t i = 0; i < src.bytes.size(); ++i) src.bytes[i] = uint8_t((i * 37 + 11) & 0xFF);
        BlitTestPicture dst(4, 4, format, 0xEE);
        dst.View().BlitImage(src.View(), kBlitBilinear);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                for (int c = 0; c < 4; ++c) {
                    int a = src.At(2 * x, 2 * y)[c], b = src.At(2 * x + 1, 2 * y)[c];
                    int d = src.At(2 * x, 2 * y + 1)[c], e = src.At(2 * x + 1, 2 * y + 1)[c];
                    // Each row pair is halved before the two rows are, and each halving drops its
                    // fraction. For 0, 1 over 1, 2 this gives (0 + 1) >> 1 = 0, whereas summing
                    // all four and dividing once would give 1.
                    int expected = (((a + b) >> 1) + ((d + e) >> 1)) >> 1;
                    ASSERT_EQ(dst.At(x, y)[c], expected) << format << " at " << x << "," << y << " channel " << c;
                }
    }
}

TEST(Blitter, BilinearBetweenDifferentFormatsSamplesNearest) {
    BlitTestPicture src(4, 4, kTexFormatARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = src.At(x, y);
            p[0] = 255;
            // The value is different for each pixel, so it tells which one was sampled: the
            // nearest sample for the first target pixel is 11, while an average of its four pixels
            // would be about 5.
            p[1] = uint8_t(x * 10 + y);
            p[2] = uint8_t(100 + x);
            p[3] = uint8_t(200 + y);
        }
    BlitTestPicture dst(2, 2, kTexFormatRGBA32);
    dst.View().BlitImage(src.View(), kBlitBilinear);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // At a 2:1 reduction the sample falls on the odd row and column of each 2x2 block, so
            // target column 1 reads source column 3.
            const uint8_t* s = src.At(2 * x + 1, 2 * y + 1);
            ExpectBytes(dst.At(x, y), {s[1], s[2], s[3], s[0]}, "nearest sample");
        }
}

TEST(Blitter, BilinearEnlargementEndsShortOfTheLastPixel) {
    for (TextureFormat format : {kTexFormatRGBA32, kTexFormatBGRA32}) {
        BlitTestPicture src(2, 1, format);
        const int red = format == kTexFormatRGBA32 ? 0 : 2;
        src.At(0, 0)[red] = 0;
        src.At(1, 0)[red] = 255;
        BlitTestPicture dst(4, 1, format);
        dst.View().BlitImage(src.View(), kBlitBilinear);
        EXPECT_EQ(dst.At(0, 0)[red], 0);
        // Exact thirds of 255 would be 85, 170 and 255. The fixed-point weights end just short of
        // one, so each of these comes out one lower and the last pixel never reaches the source's
        // 255.
        EXPECT_EQ(dst.At(1, 0)[red], 84);
        EXPECT_EQ(dst.At(2, 0)[red], 169);
        EXPECT_EQ(dst.At(3, 0)[red], 254);
    }
    // The 16-bit specialised layouts filter their stored fields with 5- and 4-bit weights.
    BlitTestPicture src565(2, 1, kTexFormatRGB565);
    src565.SetWord(0, 0, 0x0000);
    src565.SetWord(1, 0, 0xF800);
    BlitTestPicture dst565(4, 1, kTexFormatRGB565);
    dst565.View().BlitImage(src565.View(), kBlitBilinear);
    // Weights 0, 10, 21, 31 of 32 on red 31: 0, 9, 20, 30.
    EXPECT_EQ(dst565.Word(1, 0) >> 11, 9);
    // 21 * 31 / 32 is 20.3, cut to 20; the shift by 11 isolates the red field of the 565 word.
    EXPECT_EQ(dst565.Word(2, 0) >> 11, 20);
    EXPECT_EQ(dst565.Word(3, 0) >> 11, 30);
}

TEST(Blitter, FloatConversionsByteFactorAndClamping) {
    BlitTestPicture src(1, 1, kTexFormatRGBA32);
    ExpectBytes(src.bytes.data(), {0, 0, 0, 0}, "fresh");
    src.bytes[0] = 255;
    src.bytes[1] = 0;
    src.bytes[2] = 128;
    src.bytes[3] = 255;
    BlitTestPicture f(1, 1, kTexFormatARGBFloat);
    f.View().BlitImage(src.View());
    // The byte-to-float factor, the float nearest 1/255, is given by its bits so that the products
    // below can be compared exactly instead of within a tolerance.
    const uint32_t kBits = 0x3B808081u;
    float k;
    std::memcpy(&k, &kBits, 4);
    EXPECT_EQ(f.Float(0, 0, 0), 255.0f * k);
    EXPECT_EQ(f.Float(0, 0, 1), 255.0f * k);
    EXPECT_EQ(f.Float(0, 0, 2), 0.0f);
    EXPECT_EQ(f.Float(0, 0, 3), 128.0f * k);

    const float values[4] = {2.0f, -1.0f, 0.5f, 0.998f};  // A, R, G, B
    std::memcpy(f.bytes.data(), values, 16);
    BlitTestPicture back(1, 1, kTexFormatRGBA32);
    back.View().BlitImage(f.View());
    // Channels are matched by name, clamped to 0..1 and rounded to the nearest byte: red -1 gives
    // 0, green 0.5 is 127.5 and gives 128, blue 0.998 is 254.49 and gives 254, alpha 2 gives 255.
    ExpectBytes(back.bytes.data(), {0, 128, 254, 255}, "float to RGBA32");
    const float nan[4] = {std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 1.0f};
    std::memcpy(f.bytes.data(), nan, 16);
    BlitTestPicture argb(1, 1, kTexFormatARGB32);
    argb.View().BlitImage(f.View());
    // The first ARGB32 byte is alpha, which received the NaN; it must come out as 0 rather than as
    // an arbitrary conversion result.
    EXPECT_EQ(argb.bytes[0], 0);

    // 32-bit float to half, channel by name.
    BlitTestPicture half(1, 1, kTexFormatRGBAHalf);
    const float quarter[4] = {1.0f, 0.25f, 0.5f, 0.75f};
    std::memcpy(f.bytes.data(), quarter, 16);
    half.View().BlitImage(f.View());
    EXPECT_EQ(half.Word(0, 0), FloatToHalf(0.25f));
    uint16_t alpha;
    // Word() reaches just the first half of a pixel, so alpha, the fourth, is fetched from byte 6.
    std::memcpy(&alpha, half.bytes.data() + 6, 2);
    EXPECT_EQ(alpha, 0x3C00);
}

TEST(Blitter, FloatScalingRefusalsLeaveTheDestinationUntouched) {
    GraphicsCapturedLog log;
    BlitTestPicture half4(4, 4, kTexFormatRGBAHalf, 0x11);
    BlitTestPicture half8(8, 8, kTexFormatRGBAHalf, 0x22);
    // Nearest mode is refused with the bilinear message as well, which is why two are counted
    // after the loop.
    for (BlitMode mode : {kBlitNearest, kBlitBilinear}) {
        half8.View().BlitImage(half4.View(), mode);
        for (uint8_t b : half8.bytes) ASSERT_EQ(b, 0x22);
    }
    EXPECT_EQ(log.Count("Bilinear floating-point blitter is only supported for RGBA float formats"), 2u);
    BlitTestPicture float8(8, 8, kTexFormatARGBFloat, 0x33);
    float8.View().BlitImage(half4.View(), kBlitBilinear);
    for (uint8_t b : float8.bytes) ASSERT_EQ(b, 0x33);
    EXPECT_EQ(log.Count("Bilinear floating-point blitter is not supported for different pixel formats"), 1u);
    // Packed into a half of another size converts first, then fails to scale the half.
    BlitTestPicture rgba(4, 4, kTexFormatRGBA32, 0x44);
    half8.View().BlitImage(rgba.View(), kBlitBilinear);
    for (uint8_t b : half8.bytes) ASSERT_EQ(b, 0x22);
    BlitTestPicture rgbaBig(8, 8, kTexFormatRGBA32, 0x55);
    rgbaBig.View().BlitImage(half4.View(), kBlitBilinear);
    for (uint8_t b : rgbaBig.bytes) ASSERT_EQ(b, 0x55);
    // Count matches part of a message. The four are two from the loop, one for RGBA32 into the
    // larger half picture and one for the half picture into the larger RGBA32; the
    // different-formats message lacks this phrase.
    EXPECT_EQ(log.Count("only supported for RGBA float formats"), 4u);
}

TEST(Blitter, FloatNearestIsServedBilinearly) {
    BlitTestPicture src(2, 2, kTexFormatARGBFloat);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // Red carries the column and green the row, so each result shows its own interpolation
            // weight.
            float v[4] = {1.0f, float(x), float(y), 0.0f};
            std::memcpy(src.At(x, y), v, 16);
        }
    BlitTestPicture dst(4, 4, kTexFormatARGBFloat);
    dst.View().BlitImage(src.View(), kBlitNearest);
    EXPECT_FLOAT_EQ(dst.Float(0, 0, 1), 0.0f);
    // True nearest sampling would give 0 or 1 here; a third proves that the bilinear path ran.
    EXPECT_NEAR(dst.Float(1, 0, 1), 1.0f / 3.0f, 1e-4);
    EXPECT_NEAR(dst.Float(2, 0, 1), 2.0f / 3.0f, 1e-4);
    EXPECT_NEAR(dst.Float(0, 3, 2), 1.0f, 1e-4);
}

TEST(HalfFloats, RoundingSubnormalsAndSpecials) {
    struct Case {
        float value;
        uint16_t half;
    };
    // Ties round upwards in magnitude: 1 + 2^-11 lies halfway between 0x3C00 and 0x3C01 and takes
    // the latter, where ties-to-even would keep 0x3C00. In the same way 65520, halfway from 65504
    // to 65536, becomes infinity, and 2^-25 becomes the smallest subnormal. Negative zero loses
    // its sign.
    const Case cases[] = {
        {1.0f, 0x3C00},
        {1.0f + std::ldexp(1.0f, -11), 0x3C01},
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7C00},
        {-0.0f, 0x0000},
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -25), 0x0001},
        {std::ldexp(1.0f, -26), 0x0000},
        {-2.0f, 0xC000},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {1e10f, 0x7C00},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(HalfToFloat(0xFC00), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    // Every finite half survives the round trip.
    for (uint32_t h = 0; h < 0x10000; ++h) {
        // All exponent bits set means infinity or NaN. NaN payloads are not expected to survive,
        // so these patterns are left out.
        if ((h & 0x7C00) == 0x7C00) continue;
        if (h == 0x8000) continue;  // negative zero comes back as zero
        ASSERT_EQ(FloatToHalf(HalfToFloat(uint16_t(h))), h) << std::hex << h;
    }
}

TEST(BlitterPlacement, FlipsAndPositionedBlits) {
    BlitTestPicture rows(2, 3, kTexFormatRGB565);
    for (int i = 0; i < 6; ++i) rows.SetWord(i % 2, i / 2, uint16_t(i));
    // The rows are reversed in place: with values 0 to 5 the last row (4, 5) comes first, the
    // middle row stays put and the first row (0, 1) ends last.
    ConvertReadbackImage(rows.View());
    EXPECT_EQ(rows.Word(0, 0), 4);
    EXPECT_EQ(rows.Word(1, 1), 3);
    EXPECT_EQ(rows.Word(1, 2), 1);

    BlitTestPicture src(4, 4, kTexFormatAlpha8);
    // Values start at 1, so 0 in the destination can only mean an untouched pixel.
    for (int i = 0; i < 16; ++i) src.bytes[i] = uint8_t(i + 1);
    BlitTestPicture dst(4, 4, kTexFormatAlpha8);
    // The negative x cuts off the two left source columns and y = 1 pushes the last source row
    // out. Destination (0, 1) therefore receives source (2, 0), which is 3.
    BlitImageAtPosition(dst.View(), -2, 1, src.View());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            int expected = (y >= 1 && x <= 1) ? *src.At(x + 2, y - 1) : 0;
            EXPECT_EQ(*dst.At(x, y), expected) << x << "," << y;
        }
    BlitRect r;
    // The second rectangle starts at x = 4, exactly where the first one ends; touching edges share
    // no pixel and count as no intersection.
    EXPECT_FALSE(IntersectRects({0, 0, 4, 4}, {4, 0, 2, 2}, r));
    EXPECT_TRUE(IntersectRects({0, 0, 4, 4}, {3, 3, 2, 2}, r));
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.height, 1);
}

}  // namespace
