#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <set>

#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/SystemFonts.h"
#include "Runtime/Text/tests/TextTestSupport.h"
#include "platform/ios/SystemFontFolders.h"

namespace {

// No system fonts: folders empty and the catalogue rebuilt on the next query.
struct NoSystemFonts {
    NoSystemFonts() {
        ios::SetSystemFontFolders({});
        DestroySystemFontCatalogue();
    }
    ~NoSystemFonts() { DestroySystemFontCatalogue(); }
};

}  // namespace

TEST(FontFaces, MemoryFacesNameAndStyles) {
    NoSystemFonts none;
    TestDynamicFont regular(ReadTestFile(DejaVuPath()));
    ASSERT_TRUE(IsFreeTypeInitialized());
    ASSERT_EQ(1u, regular->GetFaceCache().size());
    EXPECT_EQ("DejaVu Sans", regular->GetFaceCache().begin()->first.family);
    EXPECT_EQ(0, regular->GetFaceCache().begin()->first.style);
    ASSERT_EQ(2u, regular->GetFontNames().size());
    EXPECT_EQ("DejaVu Sans", regular->GetFontNames()[0]);

    TestDynamicFont bold(ReadTestFile(DejaVuPath("Bold")));
    FontFaceCache& cache = bold->GetFaceCache();
    ASSERT_EQ(2u, cache.size());
    FT_Face boldFace = cache[FontFaceKey{"DejaVu Sans", 1}];
    FT_Face regularFace = cache[FontFaceKey{"DejaVu Sans", 0}];
    ASSERT_NE(nullptr, boldFace);
    ASSERT_NE(nullptr, regularFace);
    EXPECT_NE(boldFace, regularFace);

    // A re-awake replaces the faces (the old ones released: ASan sees a leak or a stale read otherwise).
    bold->AwakeAfterLoad(1);
    EXPECT_EQ(2u, bold->GetFaceCache().size());
    EXPECT_EQ(2u, bold->GetFontNames().size()) << "the family is not added twice";
}

TEST(FontFaces, RasterisingSyntheticStylesSpacesAndModes) {
    NoSystemFonts none;
    TestDynamicFont font(ReadTestFile(DejaVuPath()));
    GlyphBitmapInfo plain;
    const uint8_t* pixels = font->RasterizeGlyph('H', 16, 0, plain);
    ASSERT_NE(nullptr, pixels);
    EXPECT_GT(plain.width, 0);
    EXPECT_GT(plain.rows, 0);
    EXPECT_GE(plain.pitch, plain.width);
    EXPECT_FLOAT_EQ(-float(plain.rows), plain.vert.height);
    EXPECT_GT(plain.advance, 0.0f);

    GlyphBitmapInfo bold;
    ASSERT_NE(nullptr, font->RasterizeGlyph('H', 16, kStyleBold, bold));
    EXPECT_GT(bold.width, plain.width) << "synthetic bold stretches the regular face";

    GlyphBitmapInfo space;
    EXPECT_EQ(nullptr, font->RasterizeGlyph(' ', 16, 0, space));
    EXPECT_EQ(0, space.width * space.rows);
    EXPECT_GT(space.advance, 0.0f);

    GlyphBitmapInfo missing;
    EXPECT_EQ(nullptr, font->RasterizeGlyph(0xE000, 16, 0, missing)) << "in no face, no built-in font";
    EXPECT_EQ(0, missing.width);

    font->GetLayout().m_FontRenderingMode = 2;
    GlyphBitmapInfo mono;
    const uint8_t* monoPixels = font->RasterizeGlyph('S', 24, 0, mono);
    ASSERT_NE(nullptr, monoPixels);
    std::set<int> values;
    for (int y = 0; y < mono.rows; ++y)
        for (int x = 0; x < mono.width; ++x) values.insert(monoPixels[y * mono.pitch + x]);
    EXPECT_EQ((std::set<int>{0, 255}), values);
}

// The player's frame-end step advances the glyph-use frame once; a face index beyond the file's faces
// is refused.
TEST(FontFaces, FrameCounterAndFaceIndexBeyondTheFile) {
    EnsureTextObjectModelForTests();
    const int frame = GetDynamicFontFrameCounter();
    GetPlayerSeams().frameEndCleanup();
    EXPECT_EQ(frame + 1, GetDynamicFontFrameCounter());

    std::string family, style;
    int styleFlags = 0, faceFlags = 0, count = 0;
    EXPECT_TRUE(ReadFontFaceInfo(DejaVuPath(), family, style, styleFlags, faceFlags, 0, count));
    EXPECT_EQ(1, count);
    EXPECT_TRUE(faceFlags & 1) << "scalable";
    EXPECT_FALSE(ReadFontFaceInfo(DejaVuPath(), family, style, styleFlags, faceFlags, 3, count));
    EXPECT_EQ(nullptr, OpenFontFileFace(DejaVuPath(), 1));
}

// Synthetic styles only where the face lacks them: a bold face is not stretched again; the default
// italic style shears a regular face.
TEST(FontFaces, SyntheticStylesOnlyWhenMissing) {
    NoSystemFonts none;
    TestDynamicFont bold(ReadTestFile(DejaVuPath("Bold")));
    GlyphBitmapInfo regularRequest, boldRequest;
    ASSERT_NE(nullptr, bold->RasterizeGlyph('H', 16, 0, regularRequest));
    ASSERT_NE(nullptr, bold->RasterizeGlyph('H', 16, kStyleBold, boldRequest));
    EXPECT_EQ(regularRequest.width, boldRequest.width);

    TestDynamicFont regular(ReadTestFile(DejaVuPath()));
    GlyphBitmapInfo upright, sheared;
    ASSERT_NE(nullptr, regular->RasterizeGlyph('l', 16, 0, upright));
    ASSERT_NE(nullptr, regular->RasterizeGlyph('l', 16, kStyleItalic, sheared));
    EXPECT_GT(sheared.width, upright.width + 1);
}

TEST(FontFaces, LoadFlagsAndPrintableCodes) {
    EnsureTextObjectModelForTests();
    EXPECT_EQ(2, LoadFlagsForRenderingMode(0));
    EXPECT_EQ(0, LoadFlagsForRenderingMode(1));
    EXPECT_EQ(0x20000, LoadFlagsForRenderingMode(2));
    EXPECT_EQ(2, LoadFlagsForRenderingMode(3));
    TextCapturedLog log;
    EXPECT_EQ(2, LoadFlagsForRenderingMode(9));
    EXPECT_EQ(1u, log.Count("Unknown font rendering mode."));
    EXPECT_FALSE(IsPrintableCharacter(31));
    EXPECT_TRUE(IsPrintableCharacter(32));
    EXPECT_TRUE(IsPrintableCharacter(127));
}

// Face choice: the font's names, a " Bold" suffix turned into the style, the system catalogue; each
// system file is opened once per key, a failed open is remembered.
TEST(FontFaces, SelectionThroughNamesSuffixAndSystemFonts) {
    TextTempFolder folder;
    folder.Write("SomeSans-Bold.ttf", ReadTestFile(DejaVuPath("Bold")));
    const std::string plainPath = folder.Write("SomeSans.ttf", ReadTestFile(DejaVuPath()));
    ios::SetSystemFontFolders({folder.path});
    DestroySystemFontCatalogue();

    TestDynamicFont font(std::vector<char>(), 16, false);
    font->GetLayout().m_FontNames = {"DejaVu Sans Bold"};
    font->AwakeAfterLoad(1);
    const int before = GetFontFileOpenCount();
    FontFaceCache& cache = font->GetFaceCache();
    FT_Face face = SelectFaceForCharacter(cache, font->GetFontNames(), {}, 0, 'A');
    ASSERT_NE(nullptr, face);
    EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD) << "\" Bold\" in the name asks for the bold style";
    const int afterFirst = GetFontFileOpenCount();
    EXPECT_GT(afterFirst, before);
    EXPECT_EQ(face, SelectFaceForCharacter(cache, font->GetFontNames(), {}, 0, 'B'));
    EXPECT_EQ(afterFirst, GetFontFileOpenCount()) << "a cached face is not opened again";

    // The regular file disappears after the scan: its open fails once and is not retried.
    std::remove(plainPath.c_str());
    EXPECT_EQ(nullptr, LookupFace(cache, FontFaceKey{"DejaVu Sans", 0}, {}));
    const int afterFailure = GetFontFileOpenCount();
    EXPECT_EQ(afterFirst + 1, afterFailure);
    EXPECT_EQ(nullptr, LookupFace(cache, FontFaceKey{"DejaVu Sans", 0}, {}));
    EXPECT_EQ(afterFailure, GetFontFileOpenCount());

    // A regular request falls back to the regular-style retry only for styled keys.
    EXPECT_EQ(nullptr, LookupFaceContaining(cache, FontFaceKey{"Nobody", 0}, {}, 'A'));

    ios::SetSystemFontFolders({});
    DestroySystemFontCatalogue();
}

// A face of a fallback font is used through its cache.
TEST(FontFaces, FallbackFontsLendTheirFaces) {
    NoSystemFonts none;
    TestDynamicFont lender(ReadTestFile(DejaVuPath()));
    TestDynamicFont borrower(std::vector<char>(), 16, false);
    borrower->GetLayout().m_FontNames = {"DejaVu Sans"};
    borrower->GetLayout().m_FallbackFonts.resize(1);
    borrower->GetLayout().m_FallbackFonts[0].SetInstanceID(lender->GetInstanceID());
    borrower->AwakeAfterLoad(1);
    GlyphBitmapInfo info;
    EXPECT_NE(nullptr, borrower->RasterizeGlyph('A', 20, 0, info));
    EXPECT_TRUE(borrower->GetFaceCache().empty()) << "the lender's face is used, not copied";
}
