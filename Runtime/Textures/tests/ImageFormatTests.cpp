/*
 * Checks the byte-size arithmetic for texture formats and the pixel operations that depend on it:
 * mip chains, views, owned images, block copies and edge padding. The expectations are exact
 * constants worked out by hand, so a change in rounding, clamping or truncation shows up as a
 * mismatch. Where a test must show that bytes were overwritten or left alone, it fills the buffer
 * with a marker value first. The tests share no state: each builds its own memory, and an
 * ImageReference only points into that memory, which therefore has to outlive the view.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureFormat.h"

namespace {

// Width and height are in pixels and expected is in bytes; 0 is the answer for a format whose size
// cannot be computed from its dimensions.
struct ImageSizeCase {
    int width, height;
    TextureFormat format;
    int expected;
};

TEST(TextureFormatSizes, ImageSizeFollowsEachFormatsRule) {
    // Block formats round up to whole blocks: 5x5 DXT5 needs 2x2 blocks of 16 bytes, 64 in all,
    // and 13x13 in 5x5 ASTC needs 3x3. PVRTC raises small sides to its minimum instead: a 1x1
    // image at 2 bits per pixel counts as 16x8, which is 32 bytes. The value 16 names no valid
    // format and yields 0.
    const ImageSizeCase cases[] = {
        {1, 1, kTexFormatDXT1, 8},
        {5, 5, kTexFormatDXT5, 64},
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {1, 1, kTexFormatPVRTC_RGBA4, 32},
        {6, 6, kTexFormatETC_RGB4, 18},  // bits per pixel, not whole blocks
        {3, 3, kTexFormatETC2_RGBA8, 16},
        {13, 13, kTexFormatASTC_RGB_12x12, 64},
        {13, 13, kTexFormatASTC_RGBA_5x5, 3 * 3 * 16},
        {64, 64, kTexFormatATF_RGB_JPG, 0},
        {10, 10, kTexFormatRGB24, 300},
        {10, 10, kTexFormatARGBFloat, 1600},
        {4, 4, kTexFormatRGBAHalf, 128},
        {4, 4, TextureFormat(16), 0},
        {4, 4, kTexFormatR16, 32},
        {8, 8, kTexFormatEAC_RG, 64},
        {8, 8, kTexFormatATC_RGBA8, 64},
    };
    for (const ImageSizeCase& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.expected)
            << c.width << "x" << c.height << " format " << c.format;
    // The Metal variant counts three-byte pixels as four, giving 10 * 10 * 4 = 400 where the
    // general function gives 300. Compressed formats keep their usual size.
    EXPECT_EQ(CalculateImageSizeMetal(10, 10, kTexFormatBGR24), 400);
    EXPECT_EQ(CalculateImageSizeMetal(10, 10, kTexFormatRGB24), 400);
    EXPECT_EQ(CalculateImageSizeMetal(5, 5, kTexFormatDXT5), 64);
}

TEST(TextureFormatSizes, MipCountsOffsetsAndChainSizes) {
    // The largest side sets the count, halving with truncation until it reaches 1. For 300x200 the
    // widths run 300, 150, 75, 37, 18, 9, 4, 2, 1, which is nine levels. Depth takes part as well,
    // so 4x4x64 has seven, and an image with no extent has none.
    EXPECT_EQ(CalculateMipLevelCount(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipLevelCount(1024, 1, 1), 11);
    EXPECT_EQ(CalculateMipLevelCount(300, 200, 1), 9);
    EXPECT_EQ(CalculateMipLevelCount(256, 64, 1), 9);
    EXPECT_EQ(CalculateMipLevelCount(0, 0, 0), 0);
    EXPECT_EQ(CalculateMipLevelCount(4, 4, 64), 7);
    EXPECT_EQ(CalculateMipMapOffset(8, 8, kTexFormatRGBA32, 0), 0);
    // The offset of level 2 is the sum of the levels before it: 8 * 8 * 4 = 256 plus 4 * 4 * 4 =
    // 64. The last two levels add 16 and 4, making the full chain 340.
    EXPECT_EQ(CalculateMipMapOffset(8, 8, kTexFormatRGBA32, 2), 320);
    EXPECT_EQ(CalculateImageMipMapSize(8, 8, kTexFormatRGBA32), 340);
    // A zero side makes the chain size and the offsets 0, even when the other side is not empty.
    EXPECT_EQ(CalculateImageMipMapSize(0, 8, kTexFormatRGBA32), 0);
    EXPECT_EQ(CalculateMipMapOffset(8, 0, kTexFormatRGBA32, 3), 0);
    // Compressed levels keep their own minima: 8x8 DXT1 is 32 + 8 + 8 + 8.
    EXPECT_EQ(CalculateImageMipMapSize(8, 8, kTexFormatDXT1), 56);
    // The 64-bit forms agree where 32 bits suffice and keep going where they do not.
    EXPECT_EQ(CalculateImageMipMapSize64(8, 8, kTexFormatRGBA32), 340);
    // The result is 25,600,000,000 bytes, beyond 32 bits. The ll suffix on the first factor makes
    // the whole expected product 64-bit; without it the multiplication by 16 would overflow int.
    EXPECT_EQ(CalculateImageSize64(40000, 40000, kTexFormatARGBFloat), 40000ll * 40000 * 16);
    // A negative side is reported as -1, which callers can tell apart from the 0 given for unknown
    // formats.
    EXPECT_EQ(CalculateImageSize64(-1, 4, kTexFormatRGBA32), -1);
}

TEST(TextureFormatProperties, ValidityBlocksMinimaAndBytes) {
    // The range runs past both ends of the enum so that gaps and outliers are covered: 0, 15, 16,
    // 18 to 29, 37, and 60 upwards must be invalid. Bytes per pixel is checked only outside 0 to
    // 59, where the lookup has to give 0 for an index that is out of range.
    for (int f = -2; f < 64; ++f) {
        bool expected = (f >= 1 && f <= 14) || f == 17 || (f >= 30 && f <= 36) || (f >= 38 && f <= 59);
        EXPECT_EQ(IsValidTextureFormat(TextureFormat(f)), expected) << f;
        if (f < 0 || f >= 60) {
            EXPECT_EQ(GetTextureFormatBytesPerPixel(TextureFormat(f)), 0);
        }
    }
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatDXT1), 4);
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatETC2_RGBA8), 4);
    // PVRTC and ASTC report a block size of 1 although they are compressed, so a block size of 1
    // does not mean that pixels can be addressed one by one.
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatPVRTC_RGB4), 1);
    EXPECT_EQ(GetTextureFormatBlockSize(kTexFormatASTC_RGB_4x4), 1);
    EXPECT_EQ(GetTextureFormatMinimumSize(kTexFormatPVRTC_RGB2), 16);
    EXPECT_EQ(GetTextureFormatMinimumSize(kTexFormatPVRTC_RGBA4), 8);
    EXPECT_EQ(GetTextureFormatMinimumSize(kTexFormatEAC_R), 4);
    EXPECT_EQ(GetTextureFormatMinimumSize(kTexFormatRGB565), 1);
    EXPECT_EQ(GetTextureFormatRowBytes(10, kTexFormatRGBAHalf), 80);
    EXPECT_TRUE(IsDepthRenderTextureFormat(1));
    EXPECT_TRUE(IsDepthRenderTextureFormat(3));
    EXPECT_FALSE(IsDepthRenderTextureFormat(2));
}

TEST(ImageViews, ViewsOfNonImageFormatsOrEmptySizesHaveNoPixels) {
    uint8_t memory[64] = {};
    // A view needs a format with directly accessible pixels, a non-empty size and a non-null
    // pointer. R16 fails the first condition even though CalculateImageSize knows its size.
    EXPECT_FALSE(ImageReference(4, 4, 8, kTexFormatDXT1, memory).IsValidImage());
    EXPECT_FALSE(ImageReference(4, 4, 8, kTexFormatR16, memory).IsValidImage());
    EXPECT_FALSE(ImageReference(0, 5, 0, kTexFormatRGBA32, memory).IsValidImage());
    EXPECT_FALSE(ImageReference(4, 4, 16, kTexFormatRGBA32, nullptr).IsValidImage());
    EXPECT_TRUE(ImageReference(4, 4, 16, kTexFormatRGBA32, memory).IsValidImage());
    // A blit with an empty side leaves the other untouched.
    uint8_t target[64];
    std::memset(target, 0x5A, sizeof(target));
    ImageReference(4, 4, 16, kTexFormatRGBA32, target).BlitImage(ImageReference(4, 4, 8, kTexFormatDXT1, memory));
    for (uint8_t b : target) EXPECT_EQ(b, 0x5A);
}

TEST(ImageViews, SubImagesAreClippedFromTheClampedCorner) {
    std::vector<uint8_t> memory(8 * 8 * 4);
    ImageReference image(8, 8, 32, kTexFormatRGBA32, memory.data());
    // The negative x is clamped to 0 without shortening the requested width: 10 is then cut to the
    // 8 columns available, not to 7. Vertically, 8 - 2 = 6 rows remain. The view starts two rows
    // in and keeps the parent's 32-byte stride, since it shares the parent's memory.
    ImageReference sub = image.GetSubImage(-3, 2, 10, 10);
    EXPECT_EQ(sub.GetWidth(), 8);
    EXPECT_EQ(sub.GetHeight(), 6);
    EXPECT_EQ(sub.GetImageData(), memory.data() + 2 * 32);
    EXPECT_EQ(sub.GetRowBytes(), 32);
    // A corner beyond the right edge gives an empty view rather than a pointer outside the block.
    ImageReference outside = image.GetSubImage(9, 0, 4, 4);
    EXPECT_FALSE(outside.IsValidImage());
    EXPECT_EQ(outside.GetWidth(), 0);
    ImageReference empty(0, 0, 0, kTexFormatRGBA32, nullptr);
    EXPECT_EQ(empty.GetSubImage(0, 0, 2, 2).GetWidth(), 0);
}

TEST(ImageViews, SetDimensionsKeepsOrReplacesTheBlock) {
    Morva::Image image(16, 16, kTexFormatRGBA32);
    uint8_t* block = image.GetImageData();
    // With false as the last argument a smaller image reuses the larger block, so the pointer
    // stays the same while the stride shrinks to 8 * 4 = 32.
    image.SetDimensions(8, 8, kTexFormatRGBA32, false);
    EXPECT_EQ(image.GetImageData(), block);
    EXPECT_EQ(image.GetRowBytes(), 32);
    Morva::Image exact(16, 16, kTexFormatRGBA32);
    uint8_t* exactBlock = exact.GetImageData();
    exact.SetDimensions(8, 8, kTexFormatRGBA32, true);
    EXPECT_NE(exact.GetImageData(), nullptr);
    (void)exactBlock;  // a new block; the allocator may hand back the same address
    // An owned image in a compressed format has no usable pixels, but the object can still be
    // given a supported format later.
    Morva::Image none(4, 4, kTexFormatDXT5);
    EXPECT_FALSE(none.IsValidImage());
    none.SetDimensions(4, 4, kTexFormatRGB24);
    EXPECT_TRUE(none.IsValidImage());
}

TEST(ImageViews, ReformatScalesItsOwnPixelsBeforeFreeingThem) {
    Morva::Image image(2, 1, kTexFormatRGBA32);
    const uint8_t pixels[8] = {0, 10, 20, 255, 255, 30, 40, 255};
    std::memcpy(image.GetImageData(), pixels, 8);
    uint8_t* before = image.GetImageData();
    // Asking for the current size and format changes nothing, so pointers to the pixels remain
    // good. A real change may replace the block, after which the old pointer must not be used.
    image.ReformatImage(2, 1, kTexFormatRGBA32, kBlitBilinear);
    EXPECT_EQ(image.GetImageData(), before);
    image.ReformatImage(4, 1, kTexFormatRGBA32, kBlitBilinear);
    ASSERT_TRUE(image.IsValidImage());
    const uint8_t* out = image.GetImageData();
    // Four samples spread from end to end over red 0 and 255 would ideally be 0, 85, 170 and 255.
    // The expected values fall one short after the first, and the test pins them exactly.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4], 84);
    EXPECT_EQ(out[8], 169);
    EXPECT_EQ(out[12], 254);
    image.ReformatImage(4, 1, kTexFormatRGB24, kBlitCopy);
    // With three bytes per pixel, the red of pixel 1 moves from byte 4 to byte 3.
    EXPECT_EQ(image.GetImageData()[3], 84);
}

TEST(ImageMipMaps, ChainsOf2DAndVolumeImages) {
    // 4x1x1: levels 2x1 and 1x1 follow level 0 with no gap.
    std::vector<uint8_t> chain(CalculateImageMipMapSize(4, 1, kTexFormatAlpha8) + 1, 0);
    const uint8_t row[4] = {0, 100, 200, 255};
    std::memcpy(chain.data(), row, 4);
    CreateMipMap(chain.data(), 4, 1, 1, kTexFormatAlpha8);
    // Averages truncate at each level: (0 + 100) / 2 = 50, (200 + 255) / 2 = 227, and then (50 +
    // 227) / 2 = 138 from the level just made, not from level 0.
    EXPECT_EQ(chain[4], 50);
    EXPECT_EQ(chain[5], 227);
    EXPECT_EQ(chain[6], 138);

    // 2x2x3: slices 0 and 1 average into the 1x1x1 level; slice 2 does not contribute.
    std::vector<uint8_t> volume(2 * 2 * 3 + 1 + 1, 0);
    for (int i = 0; i < 4; ++i) volume[i] = 100;
    for (int i = 4; i < 8; ++i) volume[i] = 50;
    for (int i = 8; i < 12; ++i) volume[i] = 250;
    CreateMipMap(volume.data(), 2, 2, 3, kTexFormatAlpha8);
    // Eight pixels contribute: (4 * 100 + 4 * 50) / 8 = 75. Including slice 2 would have given
    // 133.
    EXPECT_EQ(volume[12], 75);
}

TEST(ImageCompressedCopies, BlockRowsAreCopiedAndTheRestZeroed) {
    uint8_t source[8];
    for (int i = 0; i < 8; ++i) source[i] = uint8_t(i + 1);
    uint8_t destination[32];
    // The 0xEE fill proves that the three blocks without a source are actively zeroed, not merely
    // left as they were.
    std::memset(destination, 0xEE, sizeof(destination));
    CopyCompressedImage(kTexFormatDXT1, source, sizeof(source), 4, 4, destination, 8, 8, true);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(destination[i], i + 1);
    for (int i = 8; i < 32; ++i) EXPECT_EQ(destination[i], 0);
}

TEST(ImageCompressedCopies, SourcesThatAreNotWholeBlocksReadZerosPastTheirEnd) {
    // A 6x6 ETC image is 18 bytes, but its block grid is 2x2 blocks of 8 bytes.
    std::vector<uint8_t> source(18, 0xAB);
    std::vector<uint8_t> destination(32, 0xEE);
    CopyCompressedImage(kTexFormatETC2_RGB, source.data(), source.size(), 6, 6, destination.data(), 8, 8, true);
    // The 18 bytes fill blocks 0 and 1 and the first two bytes of block 2; the remaining 14 bytes
    // of the 32-byte grid must come out as zeros.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(destination[i], 0xAB) << i;
    for (int i = 18; i < 32; ++i) EXPECT_EQ(destination[i], 0) << i;
}

TEST(ImageCompressedCopies, DXT1BlocksGainAnOpaqueAlphaBlock) {
    uint8_t source[16];
    for (int i = 0; i < 16; ++i) source[i] = uint8_t(i);
    uint8_t destination[64] = {};
    // An 8x4 picture is two blocks, each growing from 8 to 16 bytes: alpha first, then the colour
    // bytes unchanged. Eight 0xFF bytes set both alpha endpoints to 255 and each index to 7, which
    // decodes as 255. The second colour block therefore lands at 16 + 8 = 24, and nothing is
    // written from byte 32 on.
    ConvertDXT1BlocksToDXT5(source, 8, 4, destination, 16);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(destination[i], 0xFF);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(destination[8 + i], i);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(destination[24 + i], 8 + i);
    EXPECT_EQ(destination[32], 0);
}

TEST(ImagePadding, EdgesReplicateTheFilledRegion) {
    uint8_t pixels[4 * 4];
    std::memset(pixels, 0, sizeof(pixels));
    pixels[0] = 7;
    pixels[1] = 9;
    // Only the first two pixels of row 0 count as filled. The 9 spreads right to give 7 9 9 9, and
    // that completed row is repeated downwards, corners included.
    PadImageEdges(ImageReference(4, 4, 4, kTexFormatAlpha8, pixels), 2, 1);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(pixels[y * 4 + 0], 7);
        EXPECT_EQ(pixels[y * 4 + 1], 9);
        EXPECT_EQ(pixels[y * 4 + 2], 9);
        EXPECT_EQ(pixels[y * 4 + 3], 9);
    }
}

}  // namespace
