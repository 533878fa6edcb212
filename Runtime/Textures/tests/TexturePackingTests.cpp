// Atlas packing: placement, growth, shrinking, DXT block packing and the apply step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Textures/TexturePacking.h"

namespace {

// Runs each test against a null device and fixed caps, then puts the process-wide device and caps
// back. Make records every texture it creates, and TearDown destroys them, so tests never delete
// one themselves.
class TexturePackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        m_Previous = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().npotTextureLevel = 2;
    }
    void TearDown() override {
        for (Morva::Texture2D* t : m_Textures) DestroySingleObject(t);
        GetGraphicsCaps() = m_SavedCaps;
        SetGfxDevice(m_Previous);
    }
    // With a size of 0 x 0 the texture is only reset, which gives PackTextures an empty atlas to
    // fill. Otherwise every byte gets the fill value, so each channel reads the same whatever
    // order the format stores them in.
    Morva::Texture2D* Make(int w, int h, TextureFormat format = kTexFormatRGBA32, bool mips = false, uint8_t fill = 0) {
        Morva::Texture2D* t = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
        t->Reset();
        m_Textures.push_back(t);
        if (w > 0 && h > 0) {
            EXPECT_TRUE(t->InitTexture(w, h, format, mips ? kTexInitMipmaps : 0, 1));
            std::memset(t->GetRawImageData(), fill, t->GetRawImageDataSize());
        }
        return t;
    }
    NullGfxDevice device;
    std::vector<Morva::Texture2D*> m_Textures;
    GfxDevice* m_Previous = nullptr;
    GraphicsCaps m_SavedCaps;
};

struct PixelRect {
    int x0, y0, x1, y1;
};

// Turns a normalised rectangle into pixel edges, with x1 and y1 exclusive. Adding 0.5 rounds to
// the nearest pixel: an x of 0.5 in a 128-wide atlas gives 64.5, cut to 64.
PixelRect ToPixels(const Rectf& r, int width, int height) {
    return PixelRect{int(r.x * width + 0.5f), int(r.y * height + 0.5f), int((r.x + r.width) * width + 0.5f),
                     int((r.y + r.height) * height + 0.5f)};
}

// Every rectangle lies inside the atlas and no two overlap.
void ExpectDisjointInside(const std::vector<Rectf>& rects, const Morva::Texture2D& atlas, const char* what) {
    std::vector<PixelRect> pixels;
    for (const Rectf& r : rects) {
        EXPECT_GE(r.x, 0.0f) << what;
        EXPECT_GE(r.y, 0.0f) << what;
        EXPECT_LE(r.x + r.width, 1.0001f) << what;
        EXPECT_LE(r.y + r.height, 1.0001f) << what;
        pixels.push_back(ToPixels(r, atlas.GetDataWidth(), atlas.GetDataHeight()));
    }
    for (size_t i = 0; i < pixels.size(); ++i)
        for (size_t j = i + 1; j < pixels.size(); ++j) {
            const PixelRect& a = pixels[i];
            const PixelRect& b = pixels[j];
            // Strict comparisons let areas touch: columns 0 to 64 and 64 to 128 do not overlap,
            // since 64 < 64 is false.
            const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
            EXPECT_FALSE(overlap) << what << ": " << i << " and " << j;
        }
}

TEST_F(TexturePackingTest, PlacesEverySetInsideTheAtlasWithoutOverlap) {
    // An atlasWidth of -1 means the case checks placement and format but not the exact atlas size.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sizes;
        int maximum, padding;
        int atlasWidth, atlasHeight;
    };
    // Four 64 x 64 squares hold 16384 pixels, exactly a 128 x 128 atlas, so that case allows no
    // waste. The strip is wider than the maximum and has to be reduced before it can be placed.
    const Case cases[] = {
        {"four 64 squares", {{64, 64}, {64, 64}, {64, 64}, {64, 64}}, 2048, 0, 128, 128},
        {"mixed sizes", {{100, 30}, {17, 90}, {64, 64}, {5, 5}, {128, 8}, {33, 33}}, 2048, 0, -1, -1},
        {"mixed sizes with padding", {{100, 30}, {17, 90}, {64, 64}, {5, 5}, {128, 8}, {33, 33}}, 2048, 2, -1, -1},
        {"one wide strip", {{4096, 16}}, 2048, 0, 2048, 2048},
        {"many small", std::vector<std::pair<int, int>>(37, {16, 8}), 2048, 1, -1, -1},
    };
    for (const Case& c : cases) {
        std::vector<Morva::Texture2D*> inputs;
        for (auto [w, h] : c.sizes) inputs.push_back(Make(w, h));
        Morva::Texture2D* atlas = Make(0, 0);
        std::vector<Rectf> rects(inputs.size());
        ASSERT_TRUE(Morva::Texture2D::PackTextures(atlas, c.maximum, int(inputs.size()), inputs.data(), rects.data(),
                                                   c.padding, false, false))
            << c.what;
        if (c.atlasWidth > 0) {
            EXPECT_EQ(atlas->GetDataWidth(), c.atlasWidth) << c.what;
            EXPECT_EQ(atlas->GetDataHeight(), c.atlasHeight) << c.what;
        }
        ExpectDisjointInside(rects, *atlas, c.what);
        EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32) << c.what;
    }
}

// Only the width is reduced, from 4096 to 2048; the rectangle must still be 16 pixels high.
TEST_F(TexturePackingTest, WideTextureIsHalvedToTheMaximumAndCopied) {
    Morva::Texture2D* wide = Make(4096, 16, kTexFormatRGBA32, false, 200);
    Morva::Texture2D* atlas = Make(0, 0);
    Rectf rect;
    ASSERT_TRUE(Morva::Texture2D::PackTextures(atlas, 2048, 1, &wide, &rect, 0, false, false));
    EXPECT_FLOAT_EQ(rect.width, 1.0f);
    EXPECT_FLOAT_EQ(rect.height, 16.0f / float(atlas->GetDataHeight()));
    ColorRGBAf c;
    // Reads the far corner of the area, column 2047 of row 15, so a copy that stopped short would
    // show.
    ASSERT_TRUE(atlas->GetPixels(int(rect.x * atlas->GetDataWidth()) + 2047, int(rect.y * atlas->GetDataHeight()) + 15,
                                 1, 1, 0, &c));
    EXPECT_NEAR(c.r, 200.0f / 255.0f, 0.01f);
}

TEST_F(TexturePackingTest, DuplicatesShareAnAreaAndNullsGetEmptyRectangles) {
    Morva::Texture2D* a = Make(32, 32, kTexFormatRGBA32, false, 10);
    Morva::Texture2D* b = Make(16, 16, kTexFormatRGBA32, false, 90);
    Morva::Texture2D* inputs[] = {a, nullptr, b, a};
    // The 9s cannot come from packing, so a rectangle that was never written stands out from one
    // set to zero.
    Rectf rects[4] = {Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9)};
    Morva::Texture2D* atlas = Make(0, 0);
    ASSERT_TRUE(Morva::Texture2D::PackTextures(atlas, 2048, 4, inputs, rects, 0, false, false));
    EXPECT_EQ(rects[1], Rectf(0, 0, 0, 0));
    EXPECT_EQ(rects[0], rects[3]);
    ExpectDisjointInside({rects[0], rects[2]}, *atlas, "two distinct");
    // The pixels went where the rectangles say.
    ColorRGBAf c;
    // Pixel (3, 3) inside b must read 90; the other input is filled with 10, so swapped areas fail
    // by far more than the 0.01 tolerance.
    ASSERT_TRUE(atlas->GetPixels(int(rects[2].x * atlas->GetDataWidth()) + 3,
                                 int(rects[2].y * atlas->GetDataHeight()) + 3, 1, 1, 0, &c));
    EXPECT_NEAR(c.g, 90.0f / 255.0f, 0.01f);

    // A list of nulls only leaves the atlas alone and succeeds.
    Morva::Texture2D* nulls[] = {nullptr, nullptr};
    Morva::Texture2D* untouched = Make(4, 4);
    EXPECT_TRUE(Morva::Texture2D::PackTextures(untouched, 2048, 2, nulls, rects, 0, false, false));
    EXPECT_EQ(untouched->GetDataWidth(), 4);
}

TEST_F(TexturePackingTest, ShrinksByThreeQuartersAtTheMaximumAndGivesUpAfterAHundredAttempts) {
    // Two 16 x 16 images at most 16 wide: 12, then 9, then 6 fit side by side.
    Morva::Texture2D* inputs[] = {Make(16, 16), Make(16, 16)};
    Morva::Texture2D* atlas = Make(0, 0);
    Rectf rects[2];
    // At 12 the pair needs 24 columns and at 9 it needs 18; 9 times 0.75 is 6.75, cut to 6, and 12
    // columns fit in 16.
    ASSERT_TRUE(Morva::Texture2D::PackTextures(atlas, 16, 2, inputs, rects, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 16);
    EXPECT_FLOAT_EQ(rects[0].width, 6.0f / 16.0f);
    ExpectDisjointInside({rects[0], rects[1]}, *atlas, "shrunk pair");

    // Images of 4 pixels are never shrunk: five of them never fit an 8 x 8 atlas.
    std::vector<Morva::Texture2D*> tiny;
    for (int i = 0; i < 5; ++i) tiny.push_back(Make(4, 4));
    // An 8 x 8 atlas has room for four 4 x 4 images; five need 80 pixels where there are 64. The 2
    // x 2 size and the rectangles of 7s are there to show that failure writes to neither.
    Morva::Texture2D* unchanged = Make(2, 2);
    std::vector<Rectf> out(5, Rectf(7, 7, 7, 7));
    EXPECT_FALSE(Morva::Texture2D::PackTextures(unchanged, 8, 5, tiny.data(), out.data(), 0, false, false));
    EXPECT_EQ(unchanged->GetDataWidth(), 2) << "the atlas stays as it was";
    EXPECT_EQ(out[0], Rectf(7, 7, 7, 7)) << "rectangles of real inputs are not written";

    // A maximum that is not a power of two still stops growth at the maximum.
    Morva::Texture2D* odd[] = {Make(600, 100), Make(600, 100)};
    // Side by side the pair needs 1200 columns, so it has to be stacked or shrunk. Doubling from
    // 512 would reach 1024, which is past the maximum of 1000.
    Morva::Texture2D* oddAtlas = Make(0, 0);
    ASSERT_TRUE(Morva::Texture2D::PackTextures(oddAtlas, 1000, 2, odd, rects, 0, false, false));
    EXPECT_LE(oddAtlas->GetDataWidth(), 1000);
    EXPECT_LE(oddAtlas->GetDataHeight(), 1000);
}

TEST_F(TexturePackingTest, DXTInputsPackAsBlocksOnlyWhenAllAllowIt) {
    struct Case {
        const char* what;
        TextureFormat a, b;
        bool mipsA, mipsB;
        TextureFormat expected;
    };
    // A block atlas needs every input in DXT, and all of them with mips or all without. One DXT5
    // input makes the whole atlas DXT5; the mixes in the last two cases fall back to ARGB32.
    const Case cases[] = {
        {"two DXT1", kTexFormatDXT1, kTexFormatDXT1, false, false, kTexFormatDXT1},
        {"DXT5 and DXT1", kTexFormatDXT5, kTexFormatDXT1, false, false, kTexFormatDXT5},
        {"both with mips", kTexFormatDXT5, kTexFormatDXT5, true, true, kTexFormatDXT5},
        {"DXT1 with and without mips", kTexFormatDXT1, kTexFormatDXT1, true, false, kTexFormatARGB32},
        {"DXT1 and RGBA32", kTexFormatDXT1, kTexFormatRGBA32, false, false, kTexFormatARGB32},
    };
    for (const Case& c : cases) {
        Morva::Texture2D* inputs[] = {Make(16, 16, c.a, c.mipsA, 0x5A), Make(8, 8, c.b, c.mipsB, 0x5A)};
        Morva::Texture2D* atlas = Make(0, 0);
        Rectf rects[2];
        ASSERT_TRUE(Morva::Texture2D::PackTextures(atlas, 2048, 2, inputs, rects, 0, false, false)) << c.what;
        EXPECT_EQ(atlas->GetTextureFormat(), c.expected) << c.what;
        ExpectDisjointInside({rects[0], rects[1]}, *atlas, c.what);
        if (c.expected == kTexFormatDXT1 || c.expected == kTexFormatDXT5) {
            // Blocks land whole at block-aligned positions; DXT1 blocks in a DXT5 atlas get opaque alpha.
            const size_t block = c.expected == kTexFormatDXT1 ? 8 : 16;
            const int bx = int(rects[1].x * atlas->GetDataWidth()) / 4,
                      by = int(rects[1].y * atlas->GetDataHeight()) / 4;
            EXPECT_EQ(int(rects[1].x * atlas->GetDataWidth()) % 4, 0) << c.what;
            // Rows of blocks follow one another in memory. In a 32-wide atlas a row has 8 blocks,
            // so a DXT5 block at column 4, row 0 starts at byte 16 * 4 = 64.
            const uint8_t* at = atlas->GetRawImageData() + block * size_t(by * (atlas->GetDataWidth() / 4) + bx);
            // A DXT5 block is 8 alpha bytes followed by 8 colour bytes, and a DXT1 block is colour
            // only, so the last byte must keep the fill value in both formats.
            EXPECT_EQ(at[block - 1], 0x5A) << c.what;
            if (c.b == kTexFormatDXT1 && c.expected == kTexFormatDXT5) {
                EXPECT_EQ(at[0], 0xFF) << c.what;
            }
        }
        // One input with mips is enough to give the atlas mips, also in the mixed case that falls
        // back to ARGB32.
        EXPECT_EQ(atlas->HasMipMap(), c.mipsA || c.mipsB) << c.what;
    }
}

TEST_F(TexturePackingTest, SixteenBitInputsKeepSixteenBitsWhereTheDeviceSamplesThem) {
    // Both inputs are 16-bit, and the atlas must take the layout marked as supported rather than
    // widen to ARGB32. TearDown restores these flags with the rest of the caps.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatARGB4444] = false;
    GetGraphicsCaps().supportsTextureFormat[kTexFormatRGBA4444] = true;
    Morva::Texture2D* inputs[] = {Make(8, 8, kTexFormatARGB4444), Make(8, 8, kTexFormatRGBA4444)};
    Morva::Texture2D* atlas = Make(0, 0);
    Rectf rects[2];
    ASSERT_TRUE(Morva::Texture2D::PackTextures(atlas, 2048, 2, inputs, rects, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatRGBA4444);
}

TEST_F(TexturePackingTest, ApplyBuildsMipsAndUploadsAndTheAtlasMayNotPackItself) {
    Morva::Texture2D* inputs[] = {Make(8, 8, kTexFormatRGBA32, true, 255), Make(8, 8, kTexFormatRGBA32, true, 255)};
    Morva::Texture2D* atlas = Make(0, 0);
    Rectf rects[2];
    // Both trailing flags are set here, unlike in the tests above: mips get built, the atlas is
    // uploaded and its CPU copy is released.
    ASSERT_TRUE(Morva::Texture2D::PackTextures(atlas, 2048, 2, inputs, rects, 0, true, true));
    EXPECT_TRUE(atlas->HasMipMap());
    EXPECT_TRUE(atlas->IsUploaded());
    EXPECT_FALSE(atlas->IsReadable());
    EXPECT_EQ(atlas->GetRawImageData(), nullptr) << "no longer readable: the CPU copy went with the upload";

    GraphicsCapturedLog log;
    Morva::Texture2D* self = Make(8, 8);
    Morva::Texture2D* withSelf[] = {self, inputs[0]};
    // The atlas is also the first input, so packing would overwrite its own source; the call must
    // fail and leave the 8 x 8 size alone.
    EXPECT_FALSE(Morva::Texture2D::PackTextures(self, 2048, 2, withSelf, rects, 0, true, false));
    EXPECT_EQ(self->GetDataWidth(), 8);
}

TEST(AtlasNodeTest, SplitsAlongTheLongerSpareSideAndAlignsBlocks) {
    // Placing 30 x 10 in 64 x 64 leaves 34 spare columns and 54 spare rows. Rows are the longer
    // side, so the first cut runs across the full width at y 10.
    AtlasNode root{nullptr, nullptr, 0, 0, 64, 64, false};
    AtlasNode* a = root.Insert(false, 30, 10, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 30.0f);
    EXPECT_EQ(a->height, 10.0f);
    // The area past the cut is exactly 64 x 54 and is used up whole. What remains is the 34 x 10
    // strip beside the first area, too narrow for a width of 40.
    AtlasNode* b = root.Insert(false, 64, 54, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->y, 10.0f);
    EXPECT_EQ(root.Insert(false, 40, 10, 0), nullptr);

    AtlasNode aligned{nullptr, nullptr, 0, 0, 64, 64, false};
    // With alignment on, a width of 6 takes up 8, the next multiple of 4; otherwise the next area
    // would start at x 6, in the middle of a block.
    ASSERT_NE(aligned.Insert(true, 6, 64, 0), nullptr);
    AtlasNode* next = aligned.Insert(true, 8, 8, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->x, 8.0f) << "the second area starts on a multiple of 4";
}

}  // namespace
