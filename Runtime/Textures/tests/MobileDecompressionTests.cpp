/*
 * Checks the software decoders for ETC2, PVRTC and DXT blocks. ETC2 is compared pixel by pixel
 * with what a GL driver makes of the same random data, while PVRTC and DXT use small hand-built
 * blocks whose colours can be worked out on paper. Further tests cover data that ends early,
 * output of a different width than the picture, and formats or sizes that must be refused without
 * touching the output. Decoded pixels are 32-bit words with red in the low byte and alpha in the
 * high byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Textures/MobileTextureDecompression.h"
#include "Runtime/Textures/tests/TextureGLOracle.h"

namespace {

constexpr uint32_t kGLCompressedRGB8ETC2 = 0x9274;
constexpr uint32_t kGLCompressedRGB8PunchthroughAlpha1ETC2 = 0x9276;
constexpr uint32_t kGLCompressedRGBA8ETC2EAC = 0x9278;

// Which colour mode a block decodes in, to show the random blocks cover them all.
int ClassifyEtc2Block(uint64_t bits, bool punchThrough) {
    // Bit 33 selects between individual and differential coding. In the punch-through format the
    // same bit marks an opaque block, so individual mode does not exist there and the sums below
    // decide alone.
    if (!punchThrough && ((bits >> 33) & 1) == 0) return 0;  // individual
    // The deltas are three-bit two's complement numbers: 3 stays 3, 4 becomes -4 and 7 becomes -1.
    auto delta = [&](int shift) {
        int v = int((bits >> shift) & 7);
        return v >= 4 ? v - 8 : v;
    };
    int r = int((bits >> 59) & 31) + delta(56), g = int((bits >> 51) & 31) + delta(48);
    int b = int((bits >> 43) & 31) + delta(40);
    // A sum outside 0 to 31 selects one of the extra modes, and the order of the tests matters. A
    // red base of 30 with delta 3 gives 33, so the block is T whatever green and blue do.
    if (r < 0 || r > 31) return 2;  // T
    if (g < 0 || g > 31) return 3;  // H
    if (b < 0 || b > 31) return 4;  // planar
    return 1;                       // differential
}

// Both format fields must name the same encoding. A blockBytes of 16 means that an 8-byte alpha
// block precedes the colour block.
struct Etc2OracleCase {
    TextureFormat format;
    uint32_t glFormat;
    int blockBytes;
};

TEST(Etc2Decoding, RandomBlocksOfEveryModeMatchTheDriver) {
    TextureGLOracle& oracle = TextureGLOracle::Get();
    // The comparison needs a working driver, so without a context the test is skipped rather than
    // failed.
    if (!oracle.IsAvailable()) GTEST_SKIP() << "no GL ES 3 context";
    const Etc2OracleCase cases[] = {{kTexFormatETC2_RGB, kGLCompressedRGB8ETC2, 8},
                                    {kTexFormatETC2_RGBA1, kGLCompressedRGB8PunchthroughAlpha1ETC2, 8},
                                    {kTexFormatETC2_RGBA8, kGLCompressedRGBA8ETC2EAC, 16}};
    // A fixed seed makes the blocks, and so any failure, repeatable.
    std::mt19937_64 random(20261217);
    const int size = 64;
    for (const Etc2OracleCase& c : cases) {
        std::vector<uint8_t> data(size_t(size / 4) * (size / 4) * c.blockBytes);
        for (uint8_t& b : data) b = uint8_t(random());
        int modes[5] = {0, 0, 0, 0, 0};
        for (size_t block = 0; block < data.size(); block += c.blockBytes) {
            // Only the colour half carries the mode, so the 8 alpha bytes of the larger blocks are
            // stepped over.
            const uint8_t* colour = data.data() + block + (c.blockBytes == 16 ? 8 : 0);
            uint64_t bits = 0;
            // ETC2 blocks are big-endian: the first byte ends up in bits 56 to 63, where the
            // classifier looks for red.
            for (int i = 0; i < 8; ++i) bits = (bits << 8) | colour[i];
            ++modes[ClassifyEtc2Block(bits, c.format == kTexFormatETC2_RGBA1)];
        }
        // Punch-through blocks start at mode 1 because mode 0 cannot occur. The check keeps the
        // comparison from passing with a mode that was never exercised.
        for (int m = c.format == kTexFormatETC2_RGBA1 ? 1 : 0; m < 5; ++m) EXPECT_GT(modes[m], 0) << "mode " << m;

        std::vector<uint8_t> expected = oracle.DecodeCompressed(c.glFormat, size, size, data.data(), int(data.size()));
        ASSERT_EQ(expected.size(), size_t(size) * size * 4);
        std::vector<uint32_t> decoded(size_t(size) * size, 0xDEADBEEF);
        ASSERT_TRUE(
            DecompressMobileTextureFormat(c.format, size, size, data.data(), data.size(), size, size, decoded.data()));
        // Reporting stops after five mismatches per format, so one broken mode does not flood the
        // log with up to 4096 failures.
        int mismatches = 0;
        for (int i = 0; i < size * size && mismatches < 5; ++i) {
            uint32_t want;
            std::memcpy(&want, expected.data() + 4 * i, 4);
            if (decoded[i] != want) {
                ++mismatches;
                ADD_FAILURE() << "format " << c.format << " pixel " << (i % size) << "," << (i / size) << " got "
                              << std::hex << decoded[i] << " want " << want;
            }
        }
    }
}

TEST(Etc2Decoding, PartialBlocksAndAlphaRules) {
    std::mt19937 random(7);
    // A 6x6 image is 18 bytes but reads 2x2 blocks: the rest reads as zeros, within bounds.
    std::vector<uint8_t> data(18);
    for (uint8_t& b : data) b = uint8_t(random());
    // The output is wider than the picture. All 64 pixels must still get alpha 255, which shows
    // that whole blocks are written when there is room for them.
    std::vector<uint32_t> big(64, 0x12345678);
    ASSERT_TRUE(DecompressMobileTextureFormat(kTexFormatETC2_RGB, 6, 6, data.data(), data.size(), 8, 8, big.data()));
    for (uint32_t p : big) EXPECT_EQ(p >> 24, 255u);
    // The extra word at the end is a guard: with an output of exactly 6x6, the partial blocks must
    // be cropped and not spill over.
    std::vector<uint32_t> exact(36 + 1, 0x12345678);
    ASSERT_TRUE(DecompressMobileTextureFormat(kTexFormatETC2_RGB, 6, 6, data.data(), data.size(), 6, 6, exact.data()));
    EXPECT_EQ(exact[36], 0x12345678u);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(exact[y * 6 + x], big[y * 8 + x]);
    // Blocks past the data decode from zero bytes: the same as decoding explicit zeros.
    std::vector<uint8_t> padded(32, 0);
    std::memcpy(padded.data(), data.data(), data.size());
    std::vector<uint32_t> fromPadded(64);
    DecompressMobileTextureFormat(kTexFormatETC2_RGB, 6, 6, padded.data(), padded.size(), 8, 8, fromPadded.data());
    EXPECT_EQ(fromPadded, big);

    std::vector<uint8_t> punch(64 * 8);
    for (uint8_t& b : punch) b = uint8_t(random());
    std::vector<uint32_t> pixels(32 * 32);
    DecompressMobileTextureFormat(kTexFormatETC2_RGBA1, 32, 32, punch.data(), punch.size(), 32, 32, pixels.data());
    int transparent = 0;
    for (uint32_t p : pixels) {
        EXPECT_TRUE((p >> 24) == 0 || (p >> 24) == 255);
        if ((p >> 24) == 0) {
            // A transparent pixel has its colour cleared too, so the whole word is zero.
            EXPECT_EQ(p, 0u);
            ++transparent;
        }
    }
    // Without at least one transparent pixel, the rule above would pass untested.
    EXPECT_GT(transparent, 0);
}

TEST(MobileDecoding, UnsupportedFormatsAndSizesWriteNothing) {
    uint8_t data[64] = {};
    for (TextureFormat format : {kTexFormatETC_RGB4, kTexFormatDXT1, kTexFormatDXT5, kTexFormatEAC_R,
                                 kTexFormatASTC_RGB_4x4, kTexFormatRGBA32}) {
        // The marker value shows that a refused format returns false before any pixel is written.
        std::vector<uint32_t> out(16, 0xABCDABCD);
        EXPECT_FALSE(DecompressMobileTextureFormat(format, 4, 4, data, sizeof(data), 4, 4, out.data())) << format;
        for (uint32_t p : out) EXPECT_EQ(p, 0xABCDABCDu);
    }
    // PVRTC blocks wrap around a power-of-two picture; other sizes are refused.
    std::vector<uint32_t> out(12 * 8, 0xABCDABCD);
    EXPECT_FALSE(DecompressMobileTextureFormat(kTexFormatPVRTC_RGB4, 12, 8, data, sizeof(data), 12, 8, out.data()));
    for (uint32_t p : out) EXPECT_EQ(p, 0xABCDABCDu);
}

// A PVRTC word with the given modulation and colours.
void PutPvrtcWord(std::vector<uint8_t>& data, int index, uint32_t modulation, uint32_t color) {
    // Each 8-byte word stores the modulation bits first and the colours second, both
    // little-endian.
    for (int i = 0; i < 4; ++i) data[index * 8 + i] = uint8_t(modulation >> (8 * i));
    for (int i = 0; i < 4; ++i) data[index * 8 + 4 + i] = uint8_t(color >> (8 * i));
}

TEST(PvrtcDecoding, UniformWordsDecodeToTheirColours) {
    // Colour A opaque white-ish (R 31, G 31, B 15 -> 31), colour B opaque black.
    const uint32_t colorA = 0x8000 | (31 << 10) | (31 << 5) | (15 << 1);
    const uint32_t colorB = 0x80000000u;
    // Colour A fills the low half of the word and colour B the high half.
    const uint32_t color = colorA | (colorB & 0xFFFF0000u);
    for (bool twoBpp : {false, true}) {
        const int width = twoBpp ? 16 : 8, height = 8;
        // Both layouts come to 2x2 words, or 32 bytes: 16 / 8 = 2 across at 2 bits per pixel and 8
        // / 4 = 2 at 4 bits.
        std::vector<uint8_t> data(size_t(std::max(width / (twoBpp ? 8 : 4), 2)) * 2 * 8);
        const int words = int(data.size() / 8);
        // Modulation all zero: pure colour A everywhere.
        for (int i = 0; i < words; ++i) PutPvrtcWord(data, i, 0, color);
        std::vector<uint32_t> out(size_t(width) * height, 0);
        TextureFormat format = twoBpp ? kTexFormatPVRTC_RGBA2 : kTexFormatPVRTC_RGBA4;
        ASSERT_TRUE(
            DecompressMobileTextureFormat(format, width, height, data.data(), data.size(), width, height, out.data()));
        for (uint32_t p : out) EXPECT_EQ(p, 0xFFFFFFFFu) << std::hex << p;
        // Modulation all ones: pure colour B (black, opaque).
        for (int i = 0; i < words; ++i) PutPvrtcWord(data, i, 0xFFFFFFFFu, color);
        DecompressMobileTextureFormat(format, width, height, data.data(), data.size(), width, height, out.data());
        for (uint32_t p : out) EXPECT_EQ(p, 0xFF000000u) << std::hex << p;
    }
}

TEST(PvrtcDecoding, PunchThroughAndSmallPictures) {
    // 4 bpp punch-through: modulation value 2 gives half of A and B with alpha 0.
    const uint32_t colorA = 0x8000 | (31 << 10) | (31 << 5) | (15 << 1);
    const uint32_t color = colorA | 0x80000000u | 1;  // mode bit set
    std::vector<uint8_t> data(32);
    // 0xA is binary 1010, so each two-bit modulation value in the word is 2.
    for (int i = 0; i < 4; ++i) PutPvrtcWord(data, i, 0xAAAAAAAAu, color);
    // A 4x4 picture still reads 2x2 words (32 bytes); with fewer bytes the rest reads as zeros.
    std::vector<uint32_t> out(16, 0);
    ASSERT_TRUE(DecompressMobileTextureFormat(kTexFormatPVRTC_RGBA4, 4, 4, data.data(), data.size(), 4, 4, out.data()));
    for (uint32_t p : out) {
        EXPECT_EQ(p >> 24, 0u);
        EXPECT_EQ(p & 0xFF, 127u);  // (255 * 4 + 0 * 4) / 8
    }
    std::vector<uint32_t> shortOut(16, 0);
    // Twelve bytes hold one full word and half of the next. Decoding must still succeed; the
    // colours are not checked.
    ASSERT_TRUE(DecompressMobileTextureFormat(kTexFormatPVRTC_RGBA4, 4, 4, data.data(), 12, 4, 4, shortOut.data()));
}

TEST(DxtDecoding, PublishedBlockRules) {
    // DXT1 with c0 <= c1: index 3 is transparent black.
    const uint8_t dxt1[8] = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00};
    uint8_t out[64];
    ASSERT_TRUE(DecompressDXTBlock(kTexFormatDXT1, dxt1, out));
    EXPECT_EQ(out[3], 0);          // pixel 0, index 3
    EXPECT_EQ(out[4 * 4 + 0], 0);  // pixel 4, index 0: black, opaque
    EXPECT_EQ(out[4 * 4 + 3], 255);
    // DXT5 alpha: a0 > a1 interpolates eight steps.
    uint8_t dxt5[16] = {255, 0, 0x02, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    ASSERT_TRUE(DecompressDXTBlock(kTexFormatDXT5, dxt5, out));
    EXPECT_EQ(out[3], 218);  // index 2: (6 * 255 + 1 * 0) / 7, truncated
    EXPECT_EQ(out[4 + 3], 255);
    EXPECT_EQ(out[0], 255);
    EXPECT_FALSE(DecompressDXTBlock(kTexFormatETC2_RGB, dxt5, out));
}

}  // namespace
