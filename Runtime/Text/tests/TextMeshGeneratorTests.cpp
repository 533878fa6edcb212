/*
 * Checks the cache of text mesh generators and the UTF-16 string used in its lookups.
 * GetTextMeshGenerator returns a cached generator that matches the text, font and settings, or
 * lays out the text and adds a new one. The cache belongs to the process and not to a test, so the
 * fixture empties it before and after each of its tests. The fixture also replaces the frame
 * source, which lets a test choose the frame that lookups and expiry see. Further tests cover text
 * offsets, a missing font and a glyph texture rebuilt during a lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/tests/TextTestSupport.h"

namespace {

// Set directly by the tests and read through the function below, which the cache calls in place of
// the real frame source.
int g_GeneratorTestFrame = 0;
int GeneratorTestFrame() { return g_GeneratorTestFrame; }

// Every glyph 100 x 100: four fill a 256 x 256 glyph texture.
std::vector<uint8_t> g_GeneratorGlyphPixels(100 * 100, 200);
// Ignores character and size, so each request looks the same but takes a place of its own. Two
// glyphs fit side by side in 256 pixels and a third would need 300, which gives the limit of four.
// The pixels are global, so the returned pointer outlives the call.
const uint8_t* GeneratorBigGlyph(Morva::Font&, uint32_t, int, int, GlyphBitmapInfo& info) {
    info.width = info.rows = info.pitch = 100;
    info.vert = FontCharacterRect{0, 0, 100, -100};
    info.advance = 101;
    return g_GeneratorGlyphPixels.data();
}

class TextMeshGeneratorCache : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearTextMeshGeneratorCache();
        g_GeneratorTestFrame = 0;
        SetTextGeneratorFrameSourceForTests(&GeneratorTestFrame);
    }
    // Runs before the fixture's members are destroyed, so no cached generator outlives the font it
    // was made with. The null pointer takes the test's frame source out again.
    void TearDown() override {
        ClearTextMeshGeneratorCache();
        SetTextGeneratorFrameSourceForTests(nullptr);
    }
    // Arguments that are not parameters here are the same in each call, so two lookups differ just
    // in what the test passes. The string is a temporary and ends with the call, so a cached
    // generator cannot lean on it.
    TextMeshGenerator* Lookup(const char* text, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255), int anchor = 0,
                              int alignment = 0, int fontSize = 0, bool pixelCorrect = false) {
        return GetTextMeshGenerator(UTF16String(text), font.font, anchor, alignment, false, pixelCorrect, color,
                                    fontSize, 0, 4, 1, 0);
    }
    TestStaticFont font;
};

TEST(TextUTF16String, ConversionCopiesAndEquality) {
    // The four characters take one, two, three and four bytes. The last one lies above U+FFFF and
    // becomes a surrogate pair, which makes five units.
    UTF16String mixed("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, e-acute, euro, an emoji
    ASSERT_EQ(5, mixed.GetCount());
    EXPECT_EQ(0xE9, mixed.GetBuffer()[1]);
    EXPECT_EQ(0x20AC, mixed.GetBuffer()[2]);
    EXPECT_EQ(0xD83D, mixed.GetBuffer()[3]);
    EXPECT_EQ(0xDE00, mixed.GetBuffer()[4]);
    // An overlong form, a cut-off sequence, an encoded surrogate, a byte that UTF-8 does not use
    // and a value above U+10FFFF. One bad sequence empties the whole string: even "ab" in front of
    // the second one is dropped.
    for (const char* illegal : {"\xC0\xAF", "ab\xE2\x82", "\xED\xA0\x80", "\xFF", "\xF4\x90\x80\x80"})
        EXPECT_EQ(0, UTF16String(illegal).GetCount()) << illegal;
    EXPECT_EQ(nullptr, UTF16String("").GetBuffer());

    UTF16String copy(mixed);
    EXPECT_TRUE(copy.OwnsBuffer());
    EXPECT_NE(mixed.GetBuffer(), copy.GetBuffer());
    EXPECT_TRUE(copy == mixed);
    UTF16String assigned("xyz");
    assigned = mixed;
    EXPECT_TRUE(assigned == mixed);
    // Has the same count of five units, so the comparison has to look at the contents.
    EXPECT_FALSE(UTF16String("abcde") == mixed);
    EXPECT_TRUE(UTF16String() == UTF16String(""));
    UTF16String empty;
    empty.BorrowManagedString(nullptr);
    EXPECT_EQ(0, empty.GetCount());
}

TEST_F(TextMeshGeneratorCache, LookupKeysAndMesh) {
    TextMeshGenerator* first = Lookup("ab");
    EXPECT_EQ(first, Lookup("ab"));
    EXPECT_NE(first, Lookup("ab", ColorRGBA32(255, 255, 255, 254))) << "alpha is part of the key";
    EXPECT_EQ(2u, GetTextMeshGeneratorCount());
    first = Lookup("ab");
    ASSERT_NE(nullptr, first->GetMesh());
    // Two letters and the final line feed make three quads, or 12 vertices, and the two letters
    // have 6 indices each. There are three cursor positions for the same reason.
    EXPECT_EQ(12u, first->GetMesh()->GetVertexCount());
    EXPECT_EQ(1u, first->GetMesh()->GetSubMeshCount());
    EXPECT_EQ(12u, first->GetMesh()->GetTotalIndexCount());
    EXPECT_EQ(kHideAndDontSave, first->GetMesh()->GetHideFlags());
    EXPECT_EQ(20, first->GetRect().width);
    EXPECT_EQ(20, first->GetRect().height);
    EXPECT_EQ(3u, first->GetCursorPositions().size());

    // Alignment 3 takes the anchor's column; anchor 9 matches any anchor.
    TextMeshGenerator* right = Lookup("cd", ColorRGBA32(255, 255, 255, 255), 5, 2);
    EXPECT_EQ(right, Lookup("cd", ColorRGBA32(255, 255, 255, 255), 5, 3));
    EXPECT_EQ(right, Lookup("cd", ColorRGBA32(255, 255, 255, 255), 9, 0));

    // A static font drops size overrides from the key, with one warning per created generator.
    TextCapturedLog log;
    // Sizes 30 and 40 are both dropped, so the three lookups share one generator. It is created
    // once, which is why one warning is logged and not two.
    TextMeshGenerator* sized = Lookup("ef", ColorRGBA32(255, 255, 255, 255), 0, 0, 30);
    EXPECT_EQ(sized, Lookup("ef", ColorRGBA32(255, 255, 255, 255), 0, 0, 40));
    EXPECT_EQ(sized, Lookup("ef"));
    EXPECT_EQ(1u, log.Count("Font size and style overrides are only supported for dynamic fonts."));
}

TEST_F(TextMeshGeneratorCache, ExpiryAndClears) {
    // Creating a generator does not record the frame; finding it again does. That is why the other
    // text is looked up twice below.
    Lookup("new");  // never stamped: last used frame 0
    g_GeneratorTestFrame = 100;
    TextMeshGenerator* used = Lookup("used");
    Lookup("used");  // stamped at 100
    (void)used;
    // At frame 101 the unstamped generator is long out of date and goes. The one stamped at 100
    // survives up to an age of 5, at frame 105, and is dropped at 106.
    for (int frame = 101; frame <= 105; ++frame) {
        g_GeneratorTestFrame = frame;
        ExpireTextMeshGenerators();
        EXPECT_EQ(1u, GetTextMeshGeneratorCount()) << frame;
    }
    g_GeneratorTestFrame = 106;
    ExpireTextMeshGenerators();
    EXPECT_EQ(0u, GetTextMeshGeneratorCount());

    // The loop reaches the cache through its release and clean-up lists.
    PlayerSeams& seams = GetPlayerSeams();
    EXPECT_EQ(&ExpireTextMeshGenerators,
              seams.releaseUnusedFrameResources.Get(ReleaseUnusedStep::kReleaseUnusedTextMeshGenerators));
    auto clear = seams.cleanupFrameCaches.Get(CleanupFrameCachesStep::kClearTextMeshGeneratorCache);
    // Has to stop the test on a mismatch, because the pointer is called a few lines later.
    ASSERT_EQ(&ClearTextMeshGeneratorCache, clear);
    Lookup("x");
    Lookup("y");
    clear();
    EXPECT_EQ(0u, GetTextMeshGeneratorCount());
    // A finished level load empties it through its cache list.
    EXPECT_EQ(&ClearTextMeshGeneratorCache,
              GetLevelLoadingHooks().afterLevelLoadedCaches.Get(AfterLevelLoadedStep::kClearTextMeshGeneratorCache));
    // A level unload empties the cache through the after-unload list, where it sits once.
    InstallTextMeshGeneratorSeams();
    Lookup("z");
    // Counted after the first install, so that the second one must leave the number unchanged.
    const int registered = GetGlobalCallbacks()[kAfterLevelUnloaded].GetRegisteredCount();
    InstallTextMeshGeneratorSeams();
    EXPECT_EQ(GetGlobalCallbacks()[kAfterLevelUnloaded].GetRegisteredCount(), registered);
    // The generator for "z" is in the cache at this point, so the count of 0 shows that the
    // callback did the clearing.
    GetGlobalCallbacks()[kAfterLevelUnloaded].Invoke();
    EXPECT_EQ(0u, GetTextMeshGeneratorCount());
}

TEST_F(TextMeshGeneratorCache, OffsetsAndCursorPositions) {
    TextMeshGenerator* pixel = Lookup("ab", ColorRGBA32(255, 255, 255, 255), 4, 1, 0, true);
    // The middle of a width of 101 is 50.5, which pixel correction rounds to 51. The text is 20
    // high, so it starts at (50 - 20) / 2 = 15.
    Vector2f centre = pixel->GetTextOffset(Rectf(0, 0, 101, 50));
    EXPECT_EQ(51, centre.x);
    EXPECT_EQ(15, centre.y);

    // Columns give the left edge, middle and right edge of the rectangle: 10, 60 and 110. The
    // text's width is not subtracted, since the layout has already aligned the lines around 0.
    // Rows do subtract the height of 20: the middle one is 20 + (190 - 20) / 2 = 105 and the
    // bottom one 20 + 170 = 190.
    const float expected[9][2] = {{10, 20},   {60, 20},  {110, 20}, {10, 105}, {60, 105},
                                  {110, 105}, {10, 190}, {60, 190}, {110, 190}};
    for (int anchor = 0; anchor < 9; ++anchor) {
        TextMeshGenerator* g = Lookup("ab", ColorRGBA32(255, 255, 255, 255), anchor, 3);
        Vector2f offset = g->GetTextOffset(Rectf(10, 20, 100, 190));
        EXPECT_EQ(expected[anchor][0], offset.x) << anchor;
        EXPECT_EQ(expected[anchor][1], offset.y) << anchor;
    }

    TextMeshGenerator* g = Lookup("abc");
    // An index outside the text is clamped: -1 gives the start, and 99 gives the end, three
    // advances of 10 along. The rectangle's left edge is added to the result.
    EXPECT_EQ(5, g->GetCursorPosition(Rectf(5, 7, 100, 100), -1).x);
    EXPECT_EQ(5 + 30, g->GetCursorPosition(Rectf(5, 7, 100, 100), 99).x);
    EXPECT_EQ(5 + 10, g->GetCursorPosition(Rectf(5, 7, 100, 100), 1).x);
}

TEST_F(TextMeshGeneratorCache, MissingFontGivesAnEmptyGenerator) {
    SetDefaultTextFontForTests(nullptr);
    // With neither a font nor a default font the lookup still returns a generator, so callers get
    // an empty rectangle and a cursor at the rectangle's origin instead of a null pointer.
    TextMeshGenerator* g = GetTextMeshGenerator(UTF16String("abc"), nullptr, 0, 0, false, false,
                                                ColorRGBA32(255, 255, 255, 255), 0, 0, 4, 1, 0);
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(0, g->GetRect().width);
    EXPECT_EQ(0, g->GetCursorPosition(Rectf(0, 0, 10, 10), 2).x);
    SetDefaultTextFontForTests(font.font);
    // The arguments are the same as before, but the default font now exists. The lookup must not
    // hand out the empty generator from above.
    TextMeshGenerator* fallback = GetTextMeshGenerator(UTF16String("abc"), nullptr, 0, 0, false, false,
                                                       ColorRGBA32(255, 255, 255, 255), 0, 0, 4, 1, 0);
    EXPECT_EQ(30, fallback->GetRect().width);
    // The default must not keep pointing at the fixture's font, which is destroyed when the test
    // ends.
    SetDefaultTextFontForTests(nullptr);
}

// A lookup whose character request rebuilds the glyph texture empties the cache, and the generator
// it makes is added afterwards, laid out against the rebuilt texture.
TEST_F(TextMeshGeneratorCache, GlyphRebuildDuringLookupKeepsTheNewGenerator) {
    const int savedMaximum = GetGraphicsCaps().maxTextureSize;
    GetGraphicsCaps().maxTextureSize = 256;
    SetGlyphRasterizerForTests(&GeneratorBigGlyph);
    {
        // The inner block ends the font's life while the test rasterizer and the texture limit are
        // still in place; both are restored after it.
        TestDynamicFont dynamic(std::vector<char>(), 40);
        // Each size needs a glyph of its own, so these four lookups fill the texture.
        for (int size = 41; size <= 44; ++size)
            GetTextMeshGenerator(UTF16String("M"), dynamic.font, 0, 0, false, false, ColorRGBA32(255, 255, 255, 255),
                                 size, 0, 4, 1, 0);
        ASSERT_EQ(4u, GetTextMeshGeneratorCount());
        AdvanceDynamicFontFrameCounter();
        TextMeshGenerator* rebuilt = GetTextMeshGenerator(UTF16String("M"), dynamic.font, 0, 0, false, false,
                                                          ColorRGBA32(255, 255, 255, 255), 45, 0, 4, 1, 0);
        // The rebuild removed the four older generators. A count of 0 would mean that the new one
        // was added too early and was cleared with them.
        EXPECT_EQ(1u, GetTextMeshGeneratorCount());
        EXPECT_EQ(101, rebuilt->GetRect().width);
        EXPECT_TRUE(dynamic->HasGlyphRecord('M', 45, 0));
        // The generators were made with the local font, so they are removed before it is destroyed
        // at the end of the block.
        ClearTextMeshGeneratorCache();
    }
    SetGlyphRasterizerForTests(nullptr);
    GetGraphicsCaps().maxTextureSize = savedMaximum;
}

}  // namespace
