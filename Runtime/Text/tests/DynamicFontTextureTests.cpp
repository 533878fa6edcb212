/*
 * Checks how a dynamic font packs, uploads, rebuilds and looks up its glyphs, with a fake
 * rasteriser in place of FreeType and a device that records texture uploads. A test lists glyph
 * sizes in s_FakeGlyphs, requests text, then compares the font's packed rectangles and records
 * with the recorded uploads. The fake's tables, the upload record, the texture size limit, the
 * frame counter and the clean-up hook are shared by the whole process, so the fixture resets or
 * restores those that would leak into another test, and counters are compared as differences. The
 * last test runs without the fixture and compares an upload with the real rasteriser's pixels.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/Text/tests/TextTestSupport.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// A rasteriser of rectangles: each code has a size (8 x 12 unless listed); pixel (x, y) holds
// x + 16 * y so placement and rotation can be checked; the style is remembered.
struct FakeGlyph {
    int width, rows;
    // Passed on unchanged as vert.x and vert.y, which lets the padding test see how the font
    // shifts them.
    float left, top;
};
// Keyed by code alone, so one letter requested at sizes 41, 42 and 43 gives three separate glyphs
// of identical dimensions. The overflow tests fill textures this way.
std::map<uint32_t, FakeGlyph> s_FakeGlyphs;
// Refilled by each FakeRasterize call, so a returned pointer holds its glyph until the next call.
std::vector<uint8_t> s_FakePixels;
std::vector<std::pair<int, int>> s_FakeRequests;  // (size, style) per call

const uint8_t* FakeRasterize(Morva::Font&, uint32_t code, int size, int style, GlyphBitmapInfo& info) {
    s_FakeRequests.emplace_back(size, style);
    FakeGlyph glyph{8, 12, 0, 0};
    auto it = s_FakeGlyphs.find(code);
    if (it != s_FakeGlyphs.end()) glyph = it->second;
    info.width = glyph.width;
    info.rows = glyph.rows;
    info.pitch = glyph.width + 3;  // rows are padded: the packer copies them tight
    // The height is negative because the quad runs down from its top edge.
    info.vert = FontCharacterRect{glyph.left, glyph.top, float(glyph.width), -float(glyph.rows)};
    info.advance = float(glyph.width + 1);
    s_FakePixels.assign(size_t(info.pitch) * size_t(glyph.rows), 0);
    // Values wrap at 256, which large glyphs reach. The glyphs whose pixels are checked stay
    // below: the 20 x 10 one ends at 19 + 16 * 9 = 163.
    for (int y = 0; y < glyph.rows; ++y)
        for (int x = 0; x < glyph.width; ++x) s_FakePixels[size_t(y * info.pitch + x)] = uint8_t(x + 16 * y);
    return s_FakePixels.data();
}

// Widens char by char without decoding, so the text has to be ASCII.
std::vector<uint16_t> GlyphUtf16(const std::string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }

}  // namespace

// Named outside the anonymous namespace: the test classes derive from it.
class GlyphTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureTextObjectModelForTests();
        s_FakeGlyphs.clear();
        s_FakeRequests.clear();
        SetGlyphRasterizerForTests(&FakeRasterize);
        TextTestDevice().ClearSubUploads();
        m_SavedMaximum = GetGraphicsCaps().maxTextureSize;
        // NestedRebuildsNotifyOnce replaces this hook, so the installed one is kept for TearDown.
        m_SavedClear = GetPlayerSeams().cleanupFrameCaches.Get(CleanupFrameCachesStep::kClearTextMeshGeneratorCache);
    }
    // Runs after a failed ASSERT too, which is why limits and hooks are put back here and not at
    // the end of the tests that change them.
    void TearDown() override {
        SetGlyphRasterizerForTests(nullptr);
        GetGraphicsCaps().maxTextureSize = m_SavedMaximum;
        GetPlayerSeams().cleanupFrameCaches.Install(CleanupFrameCachesStep::kClearTextMeshGeneratorCache, m_SavedClear);
    }
    // A size of 0 is recorded as 0, not as the font's own size, so lookups after such a request
    // pass 0 as well.
    static bool Request(Morva::Font* font, const std::string& text, int size = 0, int style = 0) {
        std::vector<uint16_t> units = GlyphUtf16(text);
        return font->RequestCharactersInTexture(units.data(), int(units.size()), size, style);
    }
    // Holds uploads for all textures in order, including the clear made when a font is set up.
    // Tests that index it from 0 call ClearSubUploads after creating their font.
    static const std::vector<NullGfxDevice::TextureSubUpload>& Uploads() { return TextTestDevice().GetSubUploads(); }
    int m_SavedMaximum = 0;
    void (*m_SavedClear)() = nullptr;
};

TEST_F(GlyphTextureTest, ResetMakesAnAlphaTextureClearsItAndSizesCells) {
    TestDynamicFont small(std::vector<char>(), 16);
    EXPECT_EQ(128u, small->GetPackCellSize()) << "8 x 16 in a 256 x 256 texture: four cells";
    EXPECT_EQ(kTexFormatAlpha8, small.texture->GetTextureFormat());
    EXPECT_EQ(256, small.texture->GetDataWidth());
    EXPECT_TRUE(small.texture->IsUnreloadable());
    ASSERT_FALSE(Uploads().empty());
    // The last upload is the clear, one zero byte per texel over the full 256 x 256.
    const NullGfxDevice::TextureSubUpload& clear = Uploads().back();
    EXPECT_EQ(256, clear.width);
    EXPECT_EQ(256u * 256u, clear.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(256 * 256, 0), clear.bytes);

    TestDynamicFont large(std::vector<char>(), 40);
    EXPECT_EQ(256u, large->GetPackCellSize()) << "40 px: one cell";
}

TEST_F(GlyphTextureTest, FirstGlyphsTakeTheCornerAndTheirCandidates) {
    TestDynamicFont font(std::vector<char>(), 16);
    TextTestDevice().ClearSubUploads();
    s_FakeGlyphs['T'] = FakeGlyph{6, 10, 0, 0};  // taller than wide
    ASSERT_TRUE(Request(font.font, "T"));
    ASSERT_EQ(1u, font->GetPackedRects().size());
    const Morva::Font::PackRect first = font->GetPackedRects()[0];
    EXPECT_EQ(0, first.x);
    EXPECT_EQ(0, first.y);
    // The rectangle is one texel larger than the 6 x 10 glyph each way, which keeps neighbours
    // apart.
    EXPECT_EQ(7, first.width);
    EXPECT_EQ(11, first.height);
    std::vector<std::pair<int, int>> candidates;
    for (const Morva::Font::PackPoint& p : font->GetPackCandidates()) candidates.emplace_back(p.x, p.y);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{7, 0}, {0, 11}}), candidates);
    // Of the two candidates (7, 0) has the smaller x + y, 7 against 11, so this glyph goes to the
    // right of the first.
    ASSERT_TRUE(Request(font.font, "a"));
    EXPECT_EQ(7, font->GetPackedRects()[1].x);
    EXPECT_EQ(0, font->GetPackedRects()[1].y);

    // Pixels go up tight, at the rectangle's corner.
    ASSERT_EQ(2u, Uploads().size());
    const NullGfxDevice::TextureSubUpload& upload = Uploads()[0];
    EXPECT_EQ(0, upload.x);
    EXPECT_EQ(6, upload.width);
    EXPECT_EQ(10, upload.height);
    EXPECT_EQ(kTexFormatAlpha8, upload.format);
    // The last pixel, x = 5 and y = 9, is 149 and sits at byte 59 of 60. Had the padded pitch of 9
    // been kept, it would be at byte 86.
    EXPECT_EQ(uint8_t(5 + 16 * 9), upload.bytes[size_t(9 * 6 + 5)]);

    FontCharacterRect vert, uv;
    bool flipped = true;
    font->GetGlyphRects('T', 0, 0, vert, uv, flipped);
    EXPECT_FALSE(flipped);
    EXPECT_FLOAT_EQ(0.0f, uv.x);
    // The v range starts at the far edge of the ten rows and runs back to row 0 through the
    // negative height, matching the sign of vert.height.
    EXPECT_FLOAT_EQ(10.0f / 256.0f, uv.y);
    EXPECT_FLOAT_EQ(6.0f / 256.0f, uv.width);
    EXPECT_FLOAT_EQ(-10.0f / 256.0f, uv.height);
    EXPECT_FLOAT_EQ(7.0f, font->GetGlyphAdvance('T', 0, 0));

    // After a square first glyph the tie on x + y goes to the smaller x.
    TestDynamicFont square(std::vector<char>(), 16);
    // The first 9 x 9 glyph takes 10 x 10 with spacing and leaves (10, 0) and (0, 10), both with
    // the sum 10; x = 0 wins.
    s_FakeGlyphs['Q'] = FakeGlyph{9, 9, 0, 0};
    ASSERT_TRUE(Request(square.font, "QQa"));
    EXPECT_EQ(0, square->GetPackedRects()[1].x);
    EXPECT_EQ(10, square->GetPackedRects()[1].y);
}

TEST_F(GlyphTextureTest, WideGlyphsAreStoredRotated) {
    TestDynamicFont font(std::vector<char>(), 16);
    TextTestDevice().ClearSubUploads();
    s_FakeGlyphs['W'] = FakeGlyph{20, 10, 0, 0};
    s_FakeGlyphs['H'] = FakeGlyph{10, 20, 0, 0};
    ASSERT_TRUE(Request(font.font, "WH"));
    ASSERT_EQ(2u, Uploads().size());
    // A 20 x 10 glyph is uploaded as 10 x 20. Source pixel (0, 0) lands at column 9, row 19, which
    // is byte 199, and source pixel (19, 9), value 163, becomes byte 0.
    const NullGfxDevice::TextureSubUpload& wide = Uploads()[0];
    EXPECT_EQ(10, wide.width);
    EXPECT_EQ(20, wide.height);
    // Source column i, row j lands at column rows-1-j, row width-1-i.
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(uint8_t(i + 16 * j), wide.bytes[size_t((20 - 1 - i) * 10 + (10 - 1 - j))]);
    FontCharacterRect vert, uv;
    bool flipped = false;
    font->GetGlyphRects('W', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);
    EXPECT_FLOAT_EQ(20.0f, vert.width) << "vert keeps the upright size";
    // The uv rectangle describes the stored, turned shape, so its width is the glyph's 10 rows. A
    // caller needs the flipped flag to map it onto the upright vert.
    EXPECT_FLOAT_EQ(10.0f / 256.0f, uv.width);
    EXPECT_EQ(10, Uploads()[1].width);
    font->GetGlyphRects('H', 0, 0, vert, uv, flipped);
    EXPECT_FALSE(flipped);
}

TEST_F(GlyphTextureTest, PaddingMovesPixelsAndWidensTheQuad) {
    // Passing false leaves AwakeAfterLoad to the test, so the layout can be changed before the
    // font sets itself up from it.
    TestDynamicFont font(std::vector<char>(), 16, false);
    font->GetLayout().m_CharacterPadding = 2;
    font->AwakeAfterLoad(1);
    TextTestDevice().ClearSubUploads();
    s_FakeGlyphs['P'] = FakeGlyph{8, 12, 3, 9};
    ASSERT_TRUE(Request(font.font, "P"));
    FontCharacterRect vert, uv;
    bool flipped = false;
    font->GetGlyphRects('P', 0, 0, vert, uv, flipped);
    // Padding 2 grows the quad on each side: x = 3 - 2, y = 9 + 2, width = 8 + 4, height = -(12 +
    // 4).
    EXPECT_FLOAT_EQ(1.0f, vert.x);
    EXPECT_FLOAT_EQ(11.0f, vert.y);
    EXPECT_FLOAT_EQ(12.0f, vert.width);
    EXPECT_FLOAT_EQ(-16.0f, vert.height);
    ASSERT_EQ(1u, Uploads().size());
    // The pixels start inside the padding, so the border around them keeps the zeros of the clear.
    EXPECT_EQ(2, Uploads()[0].x);
    EXPECT_EQ(2, Uploads()[0].y);
    EXPECT_EQ(13, font->GetPackedRects()[0].width) << "8 + spacing 1 + 2 x padding 2";
}

// Overflow: rebuild at the same size with the current frame's glyphs, then grow; past the maximum an
// error, false, and a texture remade at the maximum so later glyphs stay inside it.
TEST_F(GlyphTextureTest, RebuildThenGrowThenRefuse) {
    TestDynamicFont font(std::vector<char>(), 40);  // one 256 cell
    // With spacing each glyph takes 101 x 101. Two fit across 256 texels (202) and a third would
    // need 303, so a cell holds four.
    s_FakeGlyphs['M'] = FakeGlyph{100, 100, 0, 0};
    const int notified = GetTextureRebuiltNotificationCount();
    ASSERT_TRUE(Request(font.font, "M"));
    // Leaves the glyph of size 0 in an older frame, while sizes 41 to 44 belong to the new one. A
    // rebuild may drop the first but has to keep the others.
    AdvanceDynamicFontFrameCounter();
    ASSERT_TRUE(Request(font.font, "M", 41));
    ASSERT_TRUE(Request(font.font, "M", 42));
    ASSERT_TRUE(Request(font.font, "M", 43));
    EXPECT_EQ(256u, font->GetTextureHeight()) << "four glyphs fill the cell";
    EXPECT_EQ(notified, GetTextureRebuiltNotificationCount());
    ASSERT_TRUE(Request(font.font, "M", 44)) << "the old frame's glyphs are dropped by the rebuild";
    EXPECT_EQ(256u, font->GetTextureHeight());
    EXPECT_EQ(notified + 1, GetTextureRebuiltNotificationCount());
    // Dropping this one leaves sizes 41 to 44, which again fill the cell exactly.
    EXPECT_FALSE(font->HasGlyphRecord('M', 0, 0));
    EXPECT_TRUE(font->HasGlyphRecord('M', 44, 0));

    // In one frame five glyphs do not fit: the rebuild keeps the frame's glyphs and the texture grows.
    ASSERT_TRUE(Request(font.font, "M", 45));
    ASSERT_TRUE(Request(font.font, "M", 46));
    ASSERT_TRUE(Request(font.font, "M", 47));
    ASSERT_TRUE(Request(font.font, "M", 48));
    EXPECT_EQ(256u, font->GetTextureWidth());
    // Sizes 41 to 48 are eight glyphs of one frame, so none can be dropped. Two cells of four hold
    // them, and doubling the height once is enough.
    EXPECT_EQ(512u, font->GetTextureHeight());
    EXPECT_EQ(512, font.texture->GetDataHeight());
    for (int size : {44, 45, 46, 47, 48}) EXPECT_TRUE(font->HasGlyphRecord('M', size, 0)) << size;

    // Lowered before the second font is created, so that font starts at its largest size and
    // cannot grow.
    GetGraphicsCaps().maxTextureSize = 256;
    TextCapturedLog log;
    TestDynamicFont capped(std::vector<char>(), 40);
    AdvanceDynamicFontFrameCounter();
    bool all = true;
    // Sizes 41 to 44 fit and the fifth glyph does not. The loop ends at the first refusal, which
    // is why one error is expected below.
    for (int size = 41; size < 50 && all; ++size) all = Request(capped.font, "M", size);
    EXPECT_FALSE(all);
    EXPECT_EQ(1u, log.Count("Failed to generate dynamic font texture"));
    EXPECT_EQ(256u, capped->GetTextureWidth());
    EXPECT_EQ(256u, capped->GetTextureHeight());
}

// A device limit that is not a power of two: texture, packing and uploads use the power of two below.
TEST_F(GlyphTextureTest, NonPowerOfTwoMaximumStaysInBounds) {
    GetGraphicsCaps().maxTextureSize = 3000;
    TestDynamicFont font(std::vector<char>(), 200);
    s_FakeGlyphs['M'] = FakeGlyph{700, 700, 0, 0};
    TextCapturedLog log;
    // Results are ignored because later requests are meant to fail: at 701 texels a side, at most
    // four of these 39 glyphs fit in 2048 x 2048.
    for (int size = 201; size < 240; ++size) Request(font.font, "M", size);
    EXPECT_LE(font->GetTextureWidth(), 2048u);
    EXPECT_LE(font->GetTextureHeight(), 2048u);
    const int width = font.texture->GetDataWidth();
    const int height = font.texture->GetDataHeight();
    // The font's own idea of its size must agree with the texture's data, since packing uses the
    // one and uploads land in the other.
    EXPECT_EQ(int(font->GetTextureWidth()), width);
    EXPECT_EQ(int(font->GetTextureHeight()), height);
    for (const NullGfxDevice::TextureSubUpload& upload : Uploads()) {
        // The record covers other textures too, whose bounds are different.
        if (upload.textureID != font.texture->GetTextureID()) continue;
        ASSERT_LE(upload.x + upload.width, width);
        ASSERT_LE(upload.y + upload.height, height);
    }
    EXPECT_EQ(0u, log.Count("outside the font texture"));
    EXPECT_GE(log.Count("Failed to generate dynamic font texture"), 1u) << "the maximum was reached";
}

// One managed notification per outermost rebuild, even when the regeneration rebuilds again.
TEST_F(GlyphTextureTest, NestedRebuildsNotifyOnce) {
    // The hook is a plain function pointer, so its lambda cannot capture; a static is how it
    // reaches the other font.
    static TestDynamicFont* s_Other = nullptr;
    TestDynamicFont font(std::vector<char>(), 40);
    TestDynamicFont other(std::vector<char>(), 40);
    s_Other = &other;
    s_FakeGlyphs['M'] = FakeGlyph{100, 100, 0, 0};
    // Fills the other font's single cell, so that one more glyph overflows it.
    for (int size = 41; size <= 44; ++size) ASSERT_TRUE(Request(other.font, "M", size));
    GetPlayerSeams().cleanupFrameCaches.Install(CleanupFrameCachesStep::kClearTextMeshGeneratorCache, [] {
        // Ages the other font's four glyphs, so its rebuild can drop them and make room for size
        // 45.
        AdvanceDynamicFontFrameCounter();
        Request(s_Other->font, "M", 45);  // overflows the other font: a nested rebuild
    });
    for (int size = 41; size <= 44; ++size) ASSERT_TRUE(Request(font.font, "M", size));
    AdvanceDynamicFontFrameCounter();
    const int before = GetTextureRebuiltNotificationCount();
    // The fifth glyph starts this font's rebuild, the hook runs within it and starts the other's.
    // Both finish, yet the count rises by one.
    ASSERT_TRUE(Request(font.font, "M", 45));
    EXPECT_EQ(before + 1, GetTextureRebuiltNotificationCount());
    EXPECT_TRUE(other->HasGlyphRecord('M', 45, 0));
    // The static would otherwise outlive the font it points to.
    s_Other = nullptr;
}

// Tag characters are skipped; tags set the size and style; control characters are never recorded;
// huge sizes are held at 1000.
TEST_F(GlyphTextureTest, RichTextRequestsUseTheTagsFormats) {
    TestDynamicFont font(std::vector<char>(), 16);
    std::vector<uint16_t> text = GlyphUtf16("a<b>c</b><size=0>d</size><size=99999999999>e</size>\n");
    std::vector<TextFormatChange> changes;
    ParseRichTextTags(text.data(), int(text.size()), changes);
    ASSERT_FALSE(changes.empty());
    ASSERT_TRUE(font->RequestCharactersInTexture(text.data(), int(text.size()), 0, 0, &changes));
    EXPECT_TRUE(font->HasGlyphRecord('a', 0, 0));
    // The bold tag changes the style part of the key to 1 and leaves the size at the requested 0.
    EXPECT_TRUE(font->HasGlyphRecord('c', 0, 1));
    EXPECT_FALSE(font->HasGlyphRecord('c', 0, 0));
    EXPECT_TRUE(font->HasGlyphRecord('d', 16, 0)) << "a size tag of 0 falls back to the font size";
    // The tag's number does not fit in 32 bits, so parsing has to survive that before the size is
    // limited.
    EXPECT_TRUE(font->HasGlyphRecord('e', 1000, 0));
    EXPECT_FALSE(font->HasGlyphRecord('<', 0, 0));
    EXPECT_FALSE(font->HasGlyphRecord('\n', 0, 0));
    // One record each for a, c, d and e; neither the tags' letters nor the newline add any.
    EXPECT_EQ(4u, font->GetCharacterRects().size());
    EXPECT_EQ(4u, s_FakeRequests.size());
    EXPECT_EQ(1, s_FakeRequests[1].second);
}

TEST_F(GlyphTextureTest, DefaultStyleIsAddedToTheRasteriserOnly) {
    TestDynamicFont font(std::vector<char>(), 16, false);
    font->GetLayout().m_DefaultStyle = 2;
    font->AwakeAfterLoad(1);
    ASSERT_TRUE(Request(font.font, "x", 0, 1));
    ASSERT_EQ(1u, s_FakeRequests.size());
    // Requested style 1 and default style 2 reach the rasteriser combined as 3. The record keeps
    // 1, so callers look glyphs up by the style they asked for.
    EXPECT_EQ(3, s_FakeRequests[0].second);
    EXPECT_EQ(1, font->GetCharacterRects()[0].style);
}

// Stored spacing and padding are outside input: absurd values are held, the glyph still lands inside.
TEST_F(GlyphTextureTest, AbsurdStoredSpacingIsHeld) {
    TestDynamicFont font(std::vector<char>(), 16, false);
    // Twice this padding is 2^31, one more than a signed 32-bit integer holds, so it must be
    // limited before any sum uses it.
    font->GetLayout().m_CharacterPadding = 0x40000000;
    // Taken as it is, -7 would shrink the 8 texel wide glyph's rectangle to 1 and let the next
    // glyph overlap it.
    font->GetLayout().m_CharacterSpacing = -7;
    font->AwakeAfterLoad(1);
    TextCapturedLog log;
    Request(font.font, "a");
    EXPECT_EQ(0u, log.Count("outside the font texture"));
}

// A stored font size of 0 leaves the cells one texel wide: a glyph fits in none, and finding that out
// once walked (and reset) every cell of the texture, millions at the largest size, for every glyph.
TEST_F(GlyphTextureTest, AGlyphLargerThanEveryCellIsRefusedWithoutWalkingTheCells) {
    GetGraphicsCaps().maxTextureSize = 64;
    TestDynamicFont font(std::vector<char>(), 0);
    ASSERT_EQ(1u, font->GetPackCellSize());
    // Calls the packing step directly, without the rebuild and growth that a request adds when it
    // fails.
    EXPECT_FALSE(font->InsertGlyph('a', 0, 0));
    EXPECT_EQ(0u, font->GetPackCellIndex()) << "no cell was tried";
    TextCapturedLog log;
    // The whole path this time: rebuilding and growing cannot help a glyph wider than a cell, so
    // the request ends in one error with the cell index still at 0.
    EXPECT_FALSE(Request(font.font, "a"));
    EXPECT_EQ(1u, log.Count("Failed to generate dynamic font texture"));
    EXPECT_EQ(0u, font->GetPackCellIndex());
}

TEST_F(GlyphTextureTest, WithoutATextureRequestsFail) {
    TestDynamicFont font(std::vector<char>(), 16, false);
    // Instance ID 0 refers to no object, so the font has nowhere to put its glyphs.
    font->GetLayout().m_Texture.SetInstanceID(0);
    font->AwakeAfterLoad(1);
    EXPECT_FALSE(Request(font.font, "abc"));
}

// The real rasteriser: the uploaded pixels of 'H' are FreeType's bitmap.
TEST(GlyphTextureFreeType, UploadsEqualFreeTypesBitmap) {
    // The fixture is not used here, so no fake is installed and the real rasteriser runs.
    EnsureTextObjectModelForTests();
    TestDynamicFont font(ReadTestFile(DejaVuPath()), 16);
    TextTestDevice().ClearSubUploads();
    GlyphBitmapInfo info;
    const uint8_t* pixels = font->RasterizeGlyph('H', 16, 0, info);
    ASSERT_NE(nullptr, pixels);
    std::vector<uint8_t> expected;
    // Copies the rows without their pitch, the tight form uploads have, before the request below
    // rasterises again.
    for (int y = 0; y < info.rows; ++y)
        expected.insert(expected.end(), pixels + y * info.pitch, pixels + y * info.pitch + info.width);
    std::vector<uint16_t> text = GlyphUtf16("Hi");
    ASSERT_TRUE(font->RequestCharactersInTexture(text.data(), 2, 16, 0));
    ASSERT_EQ(2u, TextTestDevice().GetSubUploads().size());
    // Glyphs are uploaded in text order, so the first is 'H'. It is taller than wide and therefore
    // stored upright, which allows a direct byte comparison.
    const NullGfxDevice::TextureSubUpload& h = TextTestDevice().GetSubUploads()[0];
    EXPECT_EQ(info.width, h.width);
    EXPECT_EQ(info.rows, h.height);
    EXPECT_EQ(expected, h.bytes);
}
