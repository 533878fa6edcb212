#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/NativeTextGenerator.h"
#include "Runtime/Text/tests/TextTestSupport.h"

namespace {

// The parameters hold a plain pointer, so the font must outlive them. Size 20 gives the line
// height of 20 that the expected values build on.
TextGenerationParameters StaticParameters(Morva::Font* font, float w, float h) {
    TextGenerationParameters p;
    p.font = font;
    p.fontSize = 20;
    p.extents = Vector2f(w, h);
    return p;
}

}  // namespace

TEST(NativeTextGeneratorPopulate, PlacementByAnchorAndPivot) {
    TestStaticFont font;
    NativeTextGenerator generator;
    TextGenerationParameters centred = StaticParameters(font.font, 100, 50);
    // Anchor 4 centres the text in the box, and the pivot puts the origin at the box centre. "ab"
    // is 20 wide and 20 high, so it starts at x = -10 with its top at y = 10.
    centred.textAnchor = 4;
    centred.pivot = Vector2f(0.5f, 0.5f);
    ASSERT_TRUE(generator.Populate("ab", centred));
    // Two letters give three records: the last one marks the end of the text, at x = 10. Each
    // record has four vertices, hence 12 below.
    ASSERT_EQ(3, generator.GetCharacterCount());
    EXPECT_NEAR(-10, generator.GetCharacters()[0].cursorPos.x, 1e-3);
    EXPECT_NEAR(10, generator.GetCharacters()[0].cursorPos.y, 1e-3) << "y points up";
    EXPECT_NEAR(10, generator.GetCharacters()[2].cursorPos.x, 1e-3);
    EXPECT_EQ(12, generator.GetVertexCount());
    ASSERT_EQ(1, generator.GetLineCount());
    EXPECT_EQ(20, generator.GetLines()[0].height);
    EXPECT_EQ(10, generator.GetCharacters()[0].charWidth);

    TextGenerationParameters topLeft = StaticParameters(font.font, 100, 50);
    // Pivot (0, 1) moves the origin to the top-left corner of the box, so text that starts there
    // begins at (0, 0) and y falls below zero.
    topLeft.pivot = Vector2f(0, 1);
    ASSERT_TRUE(generator.Populate("ab", topLeft));
    EXPECT_NEAR(0, generator.GetCharacters()[0].cursorPos.x, 1e-3);
    EXPECT_NEAR(0, generator.GetCharacters()[0].cursorPos.y, 1e-3);
    EXPECT_LT(generator.GetVertices()[2].position[1], 0) << "the text hangs below its top-left corner";
    // Records the layout does not fill keep the default vertex.
    EXPECT_EQ(-1, generator.GetVertices()[0].normal[2]);
    EXPECT_EQ(-1, generator.GetVertices()[0].tangent[3]);

    // Not even one line fits: anchor 7 places the text like anchor 1.
    TextGenerationParameters low = StaticParameters(font.font, 100, 5);
    low.textAnchor = 7;
    low.pivot = Vector2f(0, 1);
    generator.Populate("ab", low);
    // Copied now because the next Populate on this generator replaces the characters.
    const float lowY = generator.GetCharacters()[0].cursorPos.y;
    low.textAnchor = 1;
    generator.Populate("ab", low);
    EXPECT_EQ(lowY, generator.GetCharacters()[0].cursorPos.y);
}

TEST(NativeTextGeneratorPopulate, OverflowModesAndBounds) {
    TestStaticFont font;
    NativeTextGenerator generator;
    TextGenerationParameters wide = StaticParameters(font.font, 10, 100);
    wide.horizontalOverflow = 1;
    wide.updateBounds = true;
    generator.Populate("abc abc", wide);
    EXPECT_EQ(1, generator.GetLineCount());
    EXPECT_EQ(70, generator.GetRectExtents().width);

    // Extents 0 wrap at 0.0001 pixels: every glyph starts a line.
    TextGenerationParameters zero = StaticParameters(font.font, 0, 1000);
    generator.Populate("abc", zero);
    EXPECT_EQ(4, generator.GetLineCount());

    // Vertical truncation stops at the last line that fits.
    TextGenerationParameters truncated = StaticParameters(font.font, 100, 45);
    generator.Populate("a\nb\nc\nd", truncated);
    EXPECT_EQ(2, generator.GetLineCount());

    // A fresh generator, so the zero counts cannot be confused with results of an earlier call.
    NativeTextGenerator empty;
    TextGenerationParameters noFont;
    EXPECT_FALSE(empty.Populate("abc", noFont));
    EXPECT_EQ(0, empty.GetVertexCount());
    EXPECT_EQ(0, empty.GetCharacterCount());
}

TEST(NativeTextGeneratorPopulate, BestFitSearchAndCaps) {
    TestDynamicFont font(ReadTestFile(DejaVuPath()), 16);
    font->GetLayout().m_LineSpacing = 19;  // DejaVu's line height at 16 pixels
    NativeTextGenerator generator;
    TextGenerationParameters p;
    p.font = font.font;
    p.fontSize = 40;
    p.resizeTextForBestFit = true;
    p.resizeTextMinSize = 10;
    p.resizeTextMaxSize = 40;
    p.extents = Vector2f(200, 60);
    const char* text = "The quick brown fox jumps over the lazy dog";
    ASSERT_TRUE(generator.Populate(text, p));
    const std::vector<int>& trials = generator.GetTrialSizes();
    ASSERT_GE(trials.size(), 3u);
    EXPECT_EQ(40, trials[0]);
    // The maximum is tried first, then the search halves the range: (10 + 40) / 2 = 25.
    EXPECT_EQ(25, trials[1]);
    const int chosen = generator.GetFontSizeUsedForBestFit();
    EXPECT_EQ(chosen, trials.back()) << "the last layout is at the chosen size";
    EXPECT_GT(chosen, 10);
    EXPECT_LT(chosen, 40);
    // The chosen size fits; one pixel more does not.
    TextGenerationParameters fixed = p;
    fixed.resizeTextForBestFit = false;
    fixed.fontSize = chosen + 1;
    NativeTextGenerator check;
    check.Populate(text, fixed);
    // The full text has 43 characters, so an uncut layout has 4 * 44 = 176 vertices; fewer means
    // that some text was dropped.
    EXPECT_LT(check.GetVertexCount(), 4 * (int(std::strlen(text)) + 1)) << "one pixel larger is cut short";

    // Nothing fits: the final layout is at the requested size.
    p.extents = Vector2f(200, 1);
    generator.Populate(text, p);
    EXPECT_EQ(40, generator.GetFontSizeUsedForBestFit());
    EXPECT_EQ(40, generator.GetTrialSizes().back());

    // Sizes are capped at 1000.
    TextGenerationParameters huge;
    huge.font = font.font;
    huge.fontSize = 2000;
    huge.extents = Vector2f(100, 100);
    generator.Populate("a", huge);
    EXPECT_EQ(1000, generator.GetFontSizeUsedForBestFit());
}
