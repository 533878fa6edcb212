/*
 * Checks where the text layout puts glyphs, cursors, lines and triangles. LayoutStaticFont
 * supplies round metrics, so most expected positions can be worked out by hand. LayoutRun holds
 * the text and the vertex array, lets TextLayout prepare and run on them, and keeps both results
 * for the tests. Each character takes four vertices, even when it draws nothing, and a complete
 * layout adds one more quad for a final line feed. Y grows downwards, and positions are relative
 * to the layout's own origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/tests/TextTestSupport.h"

namespace {

// A static font of size 20 (line height 20): space advances spaceAdvance, every other printable
// character glyphAdvance, each glyph one pixel right of the pen and 12 pixels tall.
struct LayoutStaticFont {
    Morva::Font* font;
    // The glyph rectangle starts 1 to the right of the pen and has height -12, which is why the
    // tests expect glyph edges at the cursor's x plus 1 and bottoms 12 below the line's top.
    explicit LayoutStaticFont(float glyphAdvance = 10, float spaceAdvance = 5) {
        EnsureTextObjectModelForTests();
        font = CreateObject<Morva::Font>();
        font->Reset();
        FontLayout& layout = font->GetLayout();
        layout.m_ConvertCase = 0;
        layout.m_FontSize = 20;
        layout.m_LineSpacing = 20;
        layout.m_Ascent = 16;
        for (uint32_t c = 32; c < 127; ++c) {
            CharacterInfo info;
            info.index = c;
            info.uv = {0.25f, 0.5f, 0.125f, -0.0625f};
            info.vert = {1, 0, 8, -12};
            info.width = c == 32 ? spaceAdvance : glyphAdvance;
            layout.m_CharacterRects.push_back(info);
        }
        font->AwakeAfterLoad(1);
    }
    // The struct owns its font, so it must not be copied, or the font would be destroyed twice.
    // Tests declare their runs after the font, and so the runs end first.
    ~LayoutStaticFont() { DestroySingleObject(font); }
};

// Copies each char as one unit, which is right for the ASCII texts used here.
std::vector<uint16_t> U16(const std::string& s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// One layout run with room for the whole text.
struct LayoutRun {
    // The order of these members matters, because members are initialized in the order of
    // declaration. The layout is given the text's pointer and the vertex array, so both must exist
    // before it, and Prepare must finish before Run starts. Run is called even when Prepare has
    // returned false.
    std::vector<uint16_t> text;
    std::vector<UI::UIVertex> vertices;
    TextLayout layout;
    bool prepared, ran;
    // A vertexCount of 0 stands for the full room: four vertices for each character and four for
    // the final line feed. A caller that wants a short array has to pass at least 1.
    LayoutRun(Morva::Font& font, const std::vector<uint16_t>& t, const TextLayoutSettings& settings,
              size_t vertexCount = 0)
        : text(t),
          vertices(vertexCount != 0 ? vertexCount : 4 * (t.size() + 1)),
          layout(text.data(), int(text.size()), font, settings, vertices),
          prepared(layout.Prepare()),
          ran(layout.Run()) {}
    // Corner 0 is the upper left one, corner 1 lies to its right, and corners 2 and 3 are at the
    // bottom.
    float X(int character, int corner = 0) const { return vertices[size_t(4 * character + corner)].position[0]; }
    float Y(int character, int corner = 0) const { return vertices[size_t(4 * character + corner)].position[1]; }
};

}  // namespace

TEST(TextLayoutEngine, EmptyTextAndLineFeeds) {
    LayoutStaticFont font;
    // Even without characters there is one line of normal height, one cursor position and the quad
    // of the final line feed, but no triangle.
    LayoutRun empty(*font.font, {}, TextLayoutSettings());
    EXPECT_TRUE(empty.ran);
    EXPECT_EQ(4, empty.layout.GetWrittenVertexCount());
    ASSERT_EQ(1u, empty.layout.GetCursorPositions().size());
    EXPECT_EQ(0, empty.layout.GetCursorPositions()[0].x);
    EXPECT_EQ(std::vector<int>{0}, empty.layout.GetLineStarts());
    EXPECT_EQ(std::vector<float>{20}, empty.layout.GetLineHeights());
    Rectf bounds = empty.layout.GetBounds();
    EXPECT_EQ(0, bounds.width);
    EXPECT_EQ(20, bounds.height);
    EXPECT_TRUE(empty.layout.GetIndices(0).empty());

    // Three characters and the final line feed make 4 quads, or 16 vertices. The two letters alone
    // have triangles, 6 indices each. Cursor 3 stands behind the second letter, one advance along
    // on the second line.
    LayoutRun two(*font.font, U16("a\na"), TextLayoutSettings());
    EXPECT_EQ(16, two.layout.GetWrittenVertexCount());
    EXPECT_EQ((std::vector<int>{0, 2}), two.layout.GetLineStarts());
    ASSERT_EQ(4u, two.layout.GetCursorPositions().size());
    EXPECT_EQ(10, two.layout.GetCursorPositions()[3].x);
    EXPECT_EQ(20, two.layout.GetCursorPositions()[3].y);
    EXPECT_EQ(1, two.X(2));
    EXPECT_EQ(20, two.Y(2));
    EXPECT_EQ(32, two.Y(2, 2)) << "a glyph extends downwards from its line's top";
    EXPECT_EQ(12u, two.layout.GetIndices(0).size());
    EXPECT_EQ(40, two.layout.GetBounds().height);
}

TEST(TextLayoutEngine, WrappingAndAlignment) {
    LayoutStaticFont font;
    TextLayoutSettings settings;
    settings.wrapWidth = 50;
    settings.alignment = 2;
    // "abc " ends at 35; the second word's 'b' would end at 55.
    LayoutRun words(*font.font, U16("abc abc"), settings);
    EXPECT_TRUE(words.ran);
    // The break goes back to the start of the word: 'a' of the second word would still fit, ending
    // at 45, but it moves down together with its 'b'.
    EXPECT_EQ((std::vector<int>{0, 4}), words.layout.GetLineStarts());
    EXPECT_EQ(-30 + 1, words.X(0)) << "the first line is aligned by its word, without the space";
    EXPECT_EQ(0, words.layout.GetCursorPositions()[4].x + 30) << "the second line is right-aligned by 30";
    EXPECT_EQ(20, words.Y(4));
    Rectf bounds = words.layout.GetBounds();
    EXPECT_EQ(-35, bounds.x) << "the widest line takes the x where the second word began";
    EXPECT_EQ(35, bounds.width);
    EXPECT_EQ(40, bounds.height);

    // A word longer than the line is broken between letters. Three letters end at 30 and a fourth
    // would end at 40, past 35, so each line takes three.
    settings.wrapWidth = 35;
    settings.alignment = 0;
    LayoutRun longWord(*font.font, U16("abcdefgh"), settings);
    EXPECT_EQ((std::vector<int>{0, 3, 6}), longWord.layout.GetLineStarts());
    EXPECT_EQ(1, longWord.X(3));
    EXPECT_EQ(20, longWord.Y(3));

    // Centred lines are centred on 0; an unknown alignment gives a rectangle of width 0.
    TextLayoutSettings centred;
    centred.alignment = 1;
    LayoutRun centre(*font.font, U16("abcd"), centred);
    // Four letters are 40 wide, so a centred line starts at -20 and its first glyph 1 further
    // right.
    EXPECT_EQ(-20 + 1, centre.X(0));
    EXPECT_EQ(-20, centre.layout.GetBounds().x);
    centred.alignment = 7;
    EXPECT_EQ(0, LayoutRun(*font.font, U16("abcd"), centred).layout.GetBounds().width);
}

TEST(TextLayoutEngine, TabStops) {
    LayoutStaticFont font;
    TextLayoutSettings settings;
    settings.tabSize = 4;  // 4 spaces of 5 pixels: stops at 20, 40, 60
    struct Row {
        const char* text;
        int probe;
        float x;
    };
    // The probe is the index of the letter after the last tab. A tab moves to the next stop beyond
    // the pen, even if the pen is already on one: "aa" ends at 20, which is a stop, and the tab
    // goes on to 40.
    const Row rows[] = {{"\ta", 1, 20}, {"a\ta", 2, 20}, {"aa\ta", 3, 40}, {"aaaaa\ta", 6, 60}, {"\t\ta", 2, 40}};
    for (const Row& row : rows) {
        LayoutRun run(*font.font, U16(row.text), settings);
        EXPECT_EQ(row.x, run.layout.GetCursorPositions()[size_t(row.probe)].x) << row.text;
    }
    // A tab past the wrap width ends the line.
    settings.wrapWidth = 30;
    // The three letters end exactly at 30 and still fit. The tab would go to 40, so the letter
    // after it, index 4, starts the next line at 0.
    LayoutRun wrapped(*font.font, U16("aaa\ta"), settings);
    EXPECT_EQ((std::vector<int>{0, 4}), wrapped.layout.GetLineStarts());
    EXPECT_EQ(0, wrapped.layout.GetCursorPositions()[4].x);
    // Tab size 0 would divide by zero: the stops are one pixel apart instead.
    settings.wrapWidth = 0;
    settings.tabSize = 0;
    LayoutRun zero(*font.font, U16("\ta"), settings);
    EXPECT_EQ(1, zero.layout.GetCursorPositions()[1].x);
}

TEST(TextLayoutEngine, CharacterLimits) {
    LayoutStaticFont font;
    // Triangle indices are 16 bits wide, so the text has to be cut. With 16382 characters and the
    // line feed there are 16383 quads, or 65532 vertices, and the highest index, 65531, still
    // fits.
    std::vector<uint16_t> text(20000, 'a');
    LayoutRun run(*font.font, text, TextLayoutSettings());
    EXPECT_EQ(16382, run.layout.GetCharacterLimit());
    EXPECT_EQ(4 * 16383, run.layout.GetWrittenVertexCount());
    EXPECT_EQ(16383u, run.layout.GetCursorPositions().size());
    EXPECT_EQ(6u * 16382, run.layout.GetIndices(0).size());
    EXPECT_EQ(16382 * 10, run.layout.GetCursorPositions()[16382].x) << "the final line feed takes position 16382";

    // The vertex array limits the characters: room for 2 and the line feed.
    LayoutRun small(*font.font, U16("abcdef"), TextLayoutSettings(), 12);
    EXPECT_EQ(2, small.layout.GetCharacterLimit());
    EXPECT_EQ(12, small.layout.GetWrittenVertexCount());
    // Less than one quad of room: nothing is laid out.
    LayoutRun none(*font.font, U16("abc"), TextLayoutSettings(), 3);
    EXPECT_FALSE(none.ran);
    EXPECT_EQ(0, none.layout.GetWrittenVertexCount());
}

TEST(TextLayoutEngine, HeightLimit) {
    LayoutStaticFont font;
    TextLayoutSettings settings;
    // One less than the height of a single line, so it is already Prepare that refuses.
    settings.maxHeight = 19;
    LayoutRun below(*font.font, U16("a"), settings);
    EXPECT_FALSE(below.prepared);

    // Two lines take 40 and fit; a third would need 60. The run reports failure but keeps the two
    // lines it has laid out.
    settings.maxHeight = 45;
    LayoutRun lines(*font.font, U16("a\nb\nc\nd"), settings);
    EXPECT_FALSE(lines.ran);
    EXPECT_EQ(2u, lines.layout.GetLineStarts().size());

    // The height is still exceeded and the result is still false, but the layout goes on to the
    // end: 7 characters and the line feed give 8 quads, or 32 vertices.
    settings.generateOutOfBounds = true;
    LayoutRun all(*font.font, U16("a\nb\nc\nd"), settings);
    EXPECT_FALSE(all.ran);
    EXPECT_EQ(4u, all.layout.GetLineStarts().size());
    EXPECT_EQ(32, all.layout.GetWrittenVertexCount());

    // A wrap that does not fit stops and takes the glyph back.
    TextLayoutSettings wrap;
    wrap.wrapWidth = 35;
    wrap.maxHeight = 30;
    // The fourth letter needs a second line, which would reach 40 and pass the limit of 30. Three
    // quads remain, and an aborted run adds no line feed quad.
    LayoutRun cut(*font.font, U16("abcdefgh"), wrap);
    EXPECT_FALSE(cut.ran);
    EXPECT_EQ(12, cut.layout.GetWrittenVertexCount());
    EXPECT_EQ(18u, cut.layout.GetIndices(0).size()) << "and its triangles with it";
}

TEST(TextLayoutEngine, RichTextMarkupAndMaterials) {
    LayoutStaticFont font;
    TextCapturedLog log;  // bold on a static font is reported and ignored
    TextLayoutSettings settings;
    settings.richText = true;
    // Accepted markup: tag characters get empty quads and no triangles.
    LayoutRun bold(*font.font, U16("<b>x</b>"), settings);
    EXPECT_EQ(6u, bold.layout.GetIndices(0).size());
    EXPECT_EQ(0, bold.layout.GetCursorPositions()[3].x);
    // Rejected markup is laid out as visible glyphs.
    LayoutRun rejected(*font.font, U16("<b>x"), settings);
    EXPECT_EQ(24u, rejected.layout.GetIndices(0).size());

    // Materials 8 and above are reported and drawn with material 0.
    LayoutRun materials(*font.font, U16("a<material=2>b</material><material=9>c</material>"), settings);
    EXPECT_EQ(1u, log.Count("Only 8 materials are allowed per TextMesh."));
    EXPECT_EQ(3, materials.layout.GetMaterialCount());
    EXPECT_EQ(12u, materials.layout.GetIndices(0).size());
    ASSERT_EQ(6u, materials.layout.GetIndices(2).size());
    EXPECT_EQ(4 * 13 + 1, materials.layout.GetIndices(2)[0]);
    EXPECT_TRUE(materials.layout.GetIndices(1).empty());

    // An inline image stands on the baseline (ascent 16), is as tall as the ascent and advances by its
    // width; the width (32) becomes the line height, so the line moves down by 32 - 20.
    LayoutRun image(*font.font, U16("<quad width=0.5 height=0.25>a"), settings);
    const int last = 27;  // the tag's last character carries the image
    EXPECT_EQ(0, image.X(last));
    EXPECT_EQ(16 + 12, image.Y(last, 3));
    EXPECT_EQ(0 + 12, image.Y(last, 0));
    EXPECT_EQ(std::vector<float>{32}, image.layout.GetLineHeights());
    EXPECT_EQ(32, image.X(last, 1)) << "16 tall, twice as wide";
    EXPECT_EQ(32, image.layout.GetCursorPositions()[28].x);
    ASSERT_EQ(12u, image.layout.GetIndices(0).size());
    // Equals 4 * 27 + 1, corner 1 of the image's quad; the other tag characters in front have no
    // triangles.
    EXPECT_EQ(4 * 28 - 3, image.layout.GetIndices(0)[0]);
}

TEST(TextLayoutEngine, PixelCorrection) {
    LayoutStaticFont font(10.4f, 5.5f);
    TextLayoutSettings settings;
    settings.pixelCorrect = true;
    // With correction each glyph advance of 10.4 is rounded to 10 before it is added, so two
    // letters end at 20 and not at 20.8. The space then adds its full 5.5.
    LayoutRun run(*font.font, U16("aa a"), settings);
    EXPECT_EQ(10, run.layout.GetCharacterWidths()[0]);
    EXPECT_EQ(20, run.layout.GetCursorPositions()[2].x);
    EXPECT_EQ(25.5f, run.layout.GetCursorPositions()[3].x) << "space advances are not rounded";
    settings.pixelCorrect = false;
    LayoutRun raw(*font.font, U16("aa a"), settings);
    // Without correction the sum of two 10.4 advances need not be exact in float, so the
    // comparison allows for rounding.
    EXPECT_FLOAT_EQ(20.8f, raw.layout.GetCursorPositions()[2].x);
}

TEST(TextLayoutEngine, LargerSizeTagInDynamicFont) {
    TestDynamicFont font(ReadTestFile(DejaVuPath()), 20);
    TextLayoutSettings settings;
    settings.richText = true;
    settings.fontSize = 20;
    LayoutRun plain(*font.font, U16("a\nc"), settings);
    // In the tagged text 'b' is character 10, behind 'a' and a tag of 9 characters, and 'c' is
    // character 19, behind the closing tag and the line feed.
    LayoutRun sized(*font.font, U16("a<size=40>b</size>\nc"), settings);
    const float tall = font->LineSpacingForSize(40);
    ASSERT_GE(sized.layout.GetLineHeights().size(), 1u);
    EXPECT_FLOAT_EQ(tall, sized.layout.GetLineHeights()[0]);
    // Size 40 is twice the base size of 20, so the line needs one more base ascent above its
    // baseline. The plain 'a' in front of the tag shares that baseline and moves too.
    EXPECT_NEAR(font->GetAscent(), sized.Y(0) - plain.Y(0), 1e-3) << "the whole line moves down by the ascent";
    EXPECT_FLOAT_EQ(tall, sized.layout.GetCursorPositions()[19].y) << "the next line starts below the taller line";
    EXPECT_GT(sized.X(10, 1) - sized.X(10, 0), plain.X(0, 1) - plain.X(0, 0)) << "the 40-pixel glyph is wider";

    // Bold inside bold text stays bold: the same advance as the plain bold run.
    settings.style = kStyleBold;
    LayoutRun boldBase(*font.font, U16("m"), settings);
    // The letter is character 3 here, behind the opening tag, and character 0 in the run without
    // tags.
    LayoutRun boldTag(*font.font, U16("<b>m</b>"), settings);
    EXPECT_EQ(boldBase.layout.GetCharacterWidths()[0], boldTag.layout.GetCharacterWidths()[3]);
}

TEST(TextLayoutEngine, InlineImageInDynamicFontWithoutSizeStaysFinite) {
    // The font's own size is 0 while the settings ask for 16, so scaling by the ratio of the two
    // would give infinite values. The image sits on character 5, the last one of the tag.
    TestDynamicFont font(ReadTestFile(DejaVuPath()), 0);
    TextLayoutSettings settings;
    settings.richText = true;
    settings.fontSize = 16;
    LayoutRun image(*font.font, U16("<quad>a"), settings);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(image.X(5, k)) && std::isfinite(image.Y(5, k)));
    EXPECT_TRUE(std::isfinite(image.layout.GetCursorPositions()[6].x));
}

// Player text with any markup and any settings: every index names a written vertex, every position is
// finite and nothing is written past the vertex array.
TEST(TextLayoutEngine, ArbitraryPlayerTextKeepsItsInvariants) {
    LayoutStaticFont font;
    TextCapturedLog log;
    // Some pieces are halves of tags, such as "<size=" and "<quad", so that joining them at random
    // yields valid, crossed and broken markup alike.
    const char* pieces[] = {"<b>",   "</b>",      "<i>",        "</i>",        "<size=",       ">",        "</size>",
                            "<quad", " width=0>", "<material=", "</material>", "<color=#f00>", "</color>", "\t",
                            "\n",    " ",         "word",       "x",           "-7",           "999999999"};
    // The fixed seed makes each run of the test produce the same texts and settings, so a failure
    // can be repeated. The unsigned arithmetic wraps around by definition.
    uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int count = int(next() % 40);
        for (int i = 0; i < count; ++i) text += pieces[next() % (sizeof(pieces) / sizeof(pieces[0]))];
        TextLayoutSettings settings;
        settings.richText = true;
        settings.wrapWidth = float(next() % 4 == 0 ? 0 : next() % 80);
        settings.maxHeight = next() % 3 == 0 ? float(next() % 100) : 1e30f;
        // Draws from -1 to 3, so values outside the known alignments occur; the tab size below
        // likewise runs from -1 to 4.
        settings.alignment = int(next() % 5) - 1;
        settings.pixelCorrect = next() % 2 == 0;
        settings.generateOutOfBounds = next() % 2 == 0;
        settings.tabSize = int(next() % 6) - 1;
        settings.scale = next() % 2 ? 1.0f : 1e9f;
        // In about a third of the rounds the array has 0 to 63 vertices, whatever the length of
        // the text. A draw of 0 becomes 1 below, because LayoutRun reads 0 as full room.
        const size_t room = next() % 3 == 0 ? size_t(next() % 64) : 4 * (text.size() + 1);
        LayoutRun run(*font.font, U16(text), settings, room == 0 ? 1 : room);
        const int written = run.layout.GetWrittenVertexCount();
        // Comes before the loops, since they use the written count to read the vertices.
        ASSERT_LE(size_t(written), run.vertices.size()) << text;
        for (int m = 0; m < run.layout.GetMaterialCount(); ++m)
            for (uint16_t index : run.layout.GetIndices(m)) ASSERT_LT(int(index), written) << text;
        for (int v = 0; v < written; ++v)
            ASSERT_TRUE(std::isfinite(run.vertices[size_t(v)].position[0]) &&
                        std::isfinite(run.vertices[size_t(v)].position[1]))
                << text;
        const Rectf bounds = run.layout.GetBounds();
        ASSERT_TRUE(std::isfinite(bounds.width) && std::isfinite(bounds.height)) << text;
    }
}
