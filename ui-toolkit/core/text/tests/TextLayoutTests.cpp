// Measuring, wrapping, printing and character positions on the grid font (letters advance 10, a space
// 5, line height 16): word wrap rules, printed sizes, the fitting end of a line, the printed quads with
// their styles, colours and alignment, symbols, and the caret and selection geometry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/managed/String.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace textlayouttest {
using MorvaEngine::Color;
using MorvaEngine::Color32;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using Str = System::String;

// Collects what one Print call writes. The three lists run in parallel with four entries per quad,
// so quad n starts at index 4n; its corners are bottom left, top left, top right and bottom right.
// The accessors do not compare the index with the list's size, so check the size before using
// them.
struct Printed {
    BetterList<Vector3>* verts = managed::New<BetterList<Vector3>>();
    BetterList<Vector2>* uvs = managed::New<BetterList<Vector2>>();
    BetterList<Color32>* cols = managed::New<BetterList<Color32>>();
    Vector3 V(int32_t i) const { return verts->buffer->Get()[i]; }
    Vector2 U(int32_t i) const { return uvs->buffer->Get()[i]; }
    Color32 C(int32_t i) const { return cols->buffer->Get()[i]; }
};

// Every call gets fresh lists, so sizes and indices count from this text alone. The layout itself
// is controlled by LiroText's static settings at the time of the call.
Printed Print(const char* text) {
    Printed p;
    LiroText::Print(Str::New(text), p.verts, p.uvs, p.cols);
    return p;
}

// Reduces positions to their x values, so that a whole run of corners can be compared in one line;
// y is checked separately where it matters.
std::vector<float> Xs(BetterList<Vector3>* list) {
    std::vector<float> out;
    for (int32_t i = 0; i < list->size; ++i) out.push_back(list->buffer->Get()[i].x);
    return out;
}

// Copies the first size entries, not the whole buffer, which may have spare room at its end.
std::vector<int32_t> Ints(BetterList<int32_t>* list) {
    return std::vector<int32_t>(list->buffer->Get(), list->buffer->Get() + list->size);
}

// Exact comparison is possible because the channels are bytes; tests that expect rounding compare
// a single channel with a tolerance instead.
bool SameColor(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class TextLayoutTest : public liroTest::GridTextTest {
  protected:
    // The base set-up comes first because the grid font is extended here. Passing true makes
    // GetGlyph create the missing glyph, and its advance of 10 equals a letter's, so widths in the
    // wrap cases can be counted in characters.
    void SetUp() override {
        GridTextTest::SetUp();
        // One ideograph for the wrap rules of East Asian text.
        grid.font->get_bmFont()->GetGlyph(0x3042, true)->advance = 10;
    }
};

TEST_F(TextLayoutTest, WordWrapRules) {
    struct Case {
        const char* name;
        const char* text;
        const char* wrapped;
        bool fits;
        int32_t width = 100;
        int32_t maxLines = 0;
        int32_t height = 1000000;
        bool keepCharCount = false;
        bool encoding = false;
    };
    // Widths can be added up by hand. "aaaa bbbb" is 40 + 5 + 40 = 85 and fits in 100; a further
    // space and word would make 130, so "cccc" moves down. Breaking inside a word reports false,
    // but a break next to the ideograph does not. Text dropped because of maxLines still counts as
    // fitting, while text dropped for lack of height does not: 32 holds two lines of 16. Without
    // encoding "[b]aaaa" is seven letters, 70 wide, and 70 + 5 + 40 = 115 forces the break.
    const Case cases[] = {
        {"the third word moves", "aaaa bbbb cccc", "aaaa bbbb\ncccc", true},
        {"a long word is broken", "aaaaaaaaaaaa", "aaaaaaaaaa\naa", false},
        {"a word moves, then breaks", "aa bbbbbbbbbbbb", "aa\nbbbbbbbbbb\nbb", false},
        {"East Asian text breaks anywhere", "aaaa\u3042aaaaaaaa", "aaaa\u3042aaaaa\naaa", true},
        {"two lines allowed", "ab\ncd\nef", "ab\ncd", true, 100, 2},
        {"no line limit, height for two", "ab\ncd\nef", "ab\ncd", false, 100, 0, 32},
        {"the last line drops its trailing space", "aaaa ", "aaaa", true, 45, 1},
        {"the last line cuts", "aaaa bbbb", "aaaa", false, 45, 1},
        {"kept count: a space becomes the break", "aaaa bbbb cccc", "aaaa bbbb\ncccc", true, 100, 0, 1000000, true},
        {"kept count: nothing inserted in a word", "aaaaaaaaaaaa", "aaaaaaaaaaaa", false, 100, 0, 1000000, true},
        {"codes take no width", "[ff0000]aaaa[-] bbbb cccc", "[ff0000]aaaa[-] bbbb\ncccc", true, 100, 0, 1000000, false,
         true},
        {"codes are letters without encoding", "[b]aaaa bbbb", "[b]aaaa\nbbbb", true},
        {"no width", "abc", "", false, 0},
        {"no room for a line", "abc", "", false, 100, 0, 15},
        {"nothing to wrap", "", " ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiroText::regionWidth = c.width;
        LiroText::maxLines = c.maxLines;
        LiroText::regionHeight = c.height;
        LiroText::encoding = c.encoding;
        Settle();
        // Starts as null for each case, so a call that fails to set the result is caught by the
        // check below instead of passing on an earlier string.
        Str* out = nullptr;
        const bool fits = LiroText::WrapText(Str::New(c.text), out, c.keepCharCount);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->ToUTF8(), c.wrapped);
        EXPECT_EQ(fits, c.fits);
    }
    Str* out = nullptr;
    LiroText::regionWidth = 100;
    LiroText::maxLines = 0;
    LiroText::regionHeight = 1000000;
    // Null is handled like an empty text: it fits, and the result is a single space and not an
    // empty string.
    EXPECT_TRUE(LiroText::WrapText(nullptr, out));
    EXPECT_EQ(out->ToUTF8(), " ");
}

TEST_F(TextLayoutTest, PrintedSizeAndTheEndThatFits) {
    struct Case {
        const char* text;
        float spacing;
        int32_t width;
        Vector2 size;
    };
    // Each letter takes its advance plus the spacing, 12 here. For "ab\nabc" the last line is 3 *
    // 12 - 2 = 34. For "abc\nab" the first line keeps its trailing spacing, 3 * 12 = 36, and beats
    // the last line's 22. Twelve letters in a width of 100 wrap to ten and two, so the size is
    // that of two lines. An empty text has no height either.
    const Case cases[] = {
        {"ab\nabc", 2.0f, 1000000, {34.0f, 32.0f}},  // the last line is the wider: no spacing after it
        {"abc\nab", 2.0f, 1000000, {36.0f, 32.0f}},  // the first is: its spacing counts
        {"aaaaaaaaaaaa", 0.0f, 100, {100.0f, 32.0f}},
        {"a b", 0.0f, 1000000, {25.0f, 16.0f}},
        {"", 0.0f, 1000000, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LiroText::spacingX = c.spacing;
        LiroText::regionWidth = c.width;
        Settle();
        const Vector2 size = LiroText::CalculatePrintedSize(Str::New(c.text));
        EXPECT_FLOAT_EQ(size.x, c.size.x);
        EXPECT_FLOAT_EQ(size.y, c.size.y);
    }
    LiroText::spacingX = 0.0f;
    LiroText::regionWidth = 1000000;
    LiroText::encoding = true;
    Settle();
    // Only the two letters count; with encoding on, the codes add nothing to the width.
    EXPECT_FLOAT_EQ(LiroText::CalculatePrintedSize(Str::New("[ff0000]ab[-]")).x, 20.0f);

    LiroText::encoding = false;
    LiroText::regionWidth = 35;
    Settle();
    // Counts from the end of the text: three letters take 30 of the 35 and a fourth would need 40,
    // so the part that fits starts at 10 - 3 = 7.
    EXPECT_EQ(LiroText::CalculateOffsetToFit(Str::New("aaaaaaaaaa")), 7);
    EXPECT_EQ(LiroText::GetEndOfLineThatFits(Str::New("abcdefghij"))->ToUTF8(), "hij");
    // 30 is within 35, so nothing has to be skipped. Zero is also the answer for an empty text
    // and, below, for a region without width, so it does not prove that the text fits.
    EXPECT_EQ(LiroText::CalculateOffsetToFit(Str::New("aaa")), 0);
    EXPECT_EQ(LiroText::CalculateOffsetToFit(Str::New("")), 0);
    LiroText::regionWidth = 0;
    Settle();
    EXPECT_EQ(LiroText::CalculateOffsetToFit(Str::New("aaa")), 0);
}

TEST_F(TextLayoutTest, PrintWritesAQuadPerVisibleGlyph) {
    Printed ab = Print("ab");
    // Fatal, because the corners of the second quad are read below.
    ASSERT_EQ(ab.verts->size, 8);
    EXPECT_EQ(ab.uvs->size, 8);
    EXPECT_EQ(ab.cols->size, 8);
    // 'a': 8 x 12 at offset (1, 2) below the line's top; 'b' one advance further.
    EXPECT_EQ(ab.V(0), (Vector3{1.0f, -14.0f, 0.0f}));
    // Index 2 is the top right corner; together with index 0 it fixes the whole rectangle.
    EXPECT_EQ(ab.V(2), (Vector3{9.0f, -2.0f, 0.0f}));
    EXPECT_EQ(ab.V(4), (Vector3{11.0f, -14.0f, 0.0f}));
    // Texture coordinates of 'a''s cell (column 0, row 4), y up.
    EXPECT_FLOAT_EQ(ab.U(0).x, 0.0f);
    // Row 4 begins 64 texels down and the glyph is 12 high, so its bottom is at 76 of 256. The
    // subtraction from 1 turns the font's downward y into the texture's upward one.
    EXPECT_FLOAT_EQ(ab.U(0).y, 1.0f - 76.0f / 256.0f);
    EXPECT_FLOAT_EQ(ab.U(2).x, 8.0f / 256.0f);
    EXPECT_FLOAT_EQ(ab.U(2).y, 1.0f - 64.0f / 256.0f);

    LiroText::encoding = true;
    Settle();
    Printed bold = Print("[b]ab");
    // Bold draws each letter four times with small offsets: 2 letters * 4 copies * 4 corners = 32.
    // The first copy sits 0.25 to the left, at 1 - 0.25 = 0.75.
    EXPECT_EQ(bold.verts->size, 32);
    EXPECT_EQ(bold.uvs->size, 32);
    EXPECT_EQ(bold.cols->size, 32);
    EXPECT_FLOAT_EQ(bold.V(0).x, 0.75f);

    // A space moves the pen only; underlined it keeps its own (empty) quad and gets a line under it.
    Printed spaced = Print("a b");
    ASSERT_EQ(spaced.verts->size, 8);
    // 10 for the 'a', 5 for the space and 1 for the offset of the 'b'.
    EXPECT_FLOAT_EQ(spaced.V(4).x, 16.0f);
    Printed underlined = Print("[u] [/u]");
    ASSERT_EQ(underlined.verts->size, 8);
    EXPECT_FLOAT_EQ(underlined.V(4).x, 0.0f);
    // The line is the second quad and spans the advance of the space, from 0 to 5.
    EXPECT_FLOAT_EQ(underlined.V(6).x, 5.0f);
    Printed struck = Print("[s]a");
    // One quad for the letter and one for the stroke through it.
    EXPECT_EQ(struck.verts->size, 8);

    // Subscript: three quarters size, 0.4 of the font size lower, three quarters of the advance.
    Printed sub = Print("[sub]x[/sub]y");
    ASSERT_EQ(sub.verts->size, 8);
    EXPECT_FLOAT_EQ(sub.V(0).x, 0.75f);
    // The bottom is -14 * 0.75 = -10.5, lowered by 0.4 * 16 = 6.4. The 'y' after the closing code
    // starts at 10 * 0.75 = 7.5 and has its full offset of 1 again.
    EXPECT_FLOAT_EQ(sub.V(0).y, -10.5f - 6.4f);
    EXPECT_FLOAT_EQ(sub.V(2).y, -1.5f - 6.4f);
    EXPECT_FLOAT_EQ(sub.V(4).x, 7.5f + 1.0f);

    // Italic slants the top to the right.
    Printed italic = Print("[i]a");
    // Compares the top left corner with the bottom left one, which share the same x in an upright
    // glyph.
    EXPECT_GT(italic.V(1).x, italic.V(0).x);

    // Nothing fits at a line's start: printing stops.
    LiroText::regionWidth = 5;
    Settle();
    // A letter needs 10 and the region offers 5, so moving to a new line would not help either.
    // The result is an empty list and not an endless series of breaks.
    EXPECT_EQ(Print("ab").verts->size, 0);
}

TEST_F(TextLayoutTest, PrintColoursFollowCodesGradientAndChannels) {
    LiroText::encoding = true;
    // A white tint leaves the colours of the codes unchanged, so they can be compared directly.
    LiroText::tint = Color{1.0f, 1.0f, 1.0f, 1.0f};
    Settle();
    Printed coded = Print("[ff0000]a[-]b[80]c");
    ASSERT_EQ(coded.cols->size, 12);
    // Indices 0, 4 and 8 are the first corners of the three letters. "[-]" returns to the tint,
    // and "[80]" changes the alpha alone, compared with a tolerance of one step.
    EXPECT_TRUE(SameColor(coded.C(0), Color32{255, 0, 0, 255}));
    EXPECT_TRUE(SameColor(coded.C(4), Color32{255, 255, 255, 255}));
    EXPECT_NEAR(coded.C(8).a, 128, 1);

    // An early stop leaves no colour behind for the next text.
    LiroText::regionWidth = 5;
    Settle();
    // Pushes two colours and then stops at the letter, which does not fit, so neither is popped by
    // the text. The output is of no interest here.
    Print("[ff0000][00ff00]a");
    LiroText::regionWidth = 1000000;
    Settle();
    // The leading "[-]" pops right away. If entries from the stopped text were still on the stack,
    // it would uncover one of them and the letter would not be white.
    Printed after = Print("[-]b");
    ASSERT_EQ(after.cols->size, 4);
    EXPECT_TRUE(SameColor(after.C(0), Color32{255, 255, 255, 255}));

    // Gradient over the line: a full-height glyph spans it, a raised one is clamped at the top.
    BMGlyph* bar = grid.font->get_bmFont()->GetGlyph('|');
    // Offset 0 and height 16 make the bar cover the line from top to bottom, so its corners get
    // the pure end colours. The raised glyph reaches from 4 above the line's top to 4 below it.
    bar->offsetY = 0;
    bar->height = 16;
    BMGlyph* raised = grid.font->get_bmFont()->GetGlyph('^');
    raised->offsetY = -4;
    raised->height = 8;
    LiroText::gradient = true;
    LiroText::gradientBottom = Color{1.0f, 0.0f, 0.0f, 1.0f};
    LiroText::gradientTop = Color{0.0f, 0.0f, 1.0f, 1.0f};
    Settle();
    Printed graded = Print("|^");
    ASSERT_EQ(graded.cols->size, 8);
    EXPECT_TRUE(SameColor(graded.C(0), Color32{255, 0, 0, 255}));
    EXPECT_TRUE(SameColor(graded.C(1), Color32{0, 0, 255, 255}));
    EXPECT_TRUE(SameColor(graded.C(3), Color32{255, 0, 0, 255}));
    EXPECT_TRUE(SameColor(graded.C(5), Color32{0, 0, 255, 255}));
    // The bottom of the raised glyph is 4 below the top of a 16-high line, so 12 / 16 = 0.75 of
    // the way from the bottom colour to the top one.
    EXPECT_TRUE(SameColor(graded.C(4),
                          Color32::FromColor(Color::Lerp(LiroText::gradientBottom, LiroText::gradientTop, 0.75f))));
    // Turned off again, since the packed colours below are compared against a plain white tint.
    LiroText::gradient = false;

    // A packed font's glyph names its channel through the colour.
    grid.font->get_bmFont()->GetGlyph('c')->channel = 4;
    grid.font->get_bmFont()->GetGlyph('d')->channel = 15;
    Settle();
    Printed packed = Print("cd");
    // For channel 4, red stays at 1 and the other three components drop to 0.49. Channel 15 leaves
    // the colour as it is.
    EXPECT_TRUE(SameColor(packed.C(0), Color32::FromColor(Color{1.0f, 0.49f, 0.49f, 0.49f})));
    EXPECT_TRUE(SameColor(packed.C(4), Color32{255, 255, 255, 255}));
}

TEST_F(TextLayoutTest, AlignmentMovesEachLine) {
    // Builds one quad in the corner order that Print uses, so that Align can be tested without a
    // font's offsets in the numbers.
    auto quad = [](float x0, float x1) {
        auto* v = managed::New<BetterList<Vector3>>();
        v->Add(Vector3{x0, 0, 0});
        v->Add(Vector3{x0, 1, 0});
        v->Add(Vector3{x1, 1, 0});
        v->Add(Vector3{x1, 0, 0});
        return v;
    };
    struct Case {
        LiroTextAlignment alignment;
        float scale, printed, shift;
    };
    // The free space is rectWidth minus the printed width: 200 - 99 = 101. Right alignment shifts
    // by all of it and centring by half, 50.5, plus half a unit times the font scale when one
    // number is odd and the other even: 51 at scale 1, 51.5 at scale 2. A line wider than the
    // rectangle is not shifted, so it does not start left of 0.
    const Case cases[] = {
        {LiroTextAlignment::Center, 1.0f, 99.0f, 51.0f},  // 101 odd, 200 even: half a unit more
        {LiroTextAlignment::Center, 2.0f, 99.0f, 51.5f}, {LiroTextAlignment::Center, 1.0f, 100.0f, 50.0f},
        {LiroTextAlignment::Center, 1.0f, 250.0f, 0.0f}, {LiroTextAlignment::Right, 1.0f, 99.0f, 101.0f},
        {LiroTextAlignment::Right, 1.0f, 250.0f, 0.0f},  {LiroTextAlignment::Left, 1.0f, 99.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        LiroText::alignment = c.alignment;
        LiroText::fontScale = c.scale;
        LiroText::rectWidth = 200;
        BetterList<Vector3>* v = quad(0.0f, c.printed);
        LiroText::Align(v, 0, c.printed);
        EXPECT_FLOAT_EQ(v->buffer->Get()[0].x, c.shift);
    }

    // Justified: a long line is spread to the width, a short one is left alone.
    LiroText::fontScale = 1.0f;
    LiroText::alignment = LiroTextAlignment::Justified;
    LiroText::rectWidth = 50;
    Settle();
    // Four letters take 40 of the 50, close enough to be spread. The first glyph stays where it
    // was, and the right edge of the last, index 14, moves from 39 to about 50.
    Printed wide = Print("aaaa");
    ASSERT_EQ(wide.verts->size, 16);
    EXPECT_FLOAT_EQ(wide.V(0).x, 1.0f);
    EXPECT_NEAR(wide.V(14).x, 50.0f, 1.5f);
    // Two letters take 20 of the 50, so the second keeps its normal place at 10 + 1.
    Printed narrow = Print("aa");
    EXPECT_FLOAT_EQ(narrow.V(4).x, 11.0f);

    // Centred lines each on their own.
    LiroText::alignment = LiroTextAlignment::Center;
    LiroText::rectWidth = 100;
    Settle();
    Printed lines = Print("ab\nabc");
    ASSERT_EQ(lines.verts->size, 20);
    // 20 of 100 leaves 40 on each side, and the second line's 30 leaves 35. The first line has two
    // quads, so the second starts at vertex 8. The 1 is the glyph's own offset.
    EXPECT_FLOAT_EQ(lines.V(0).x, 40.0f + 1.0f);
    EXPECT_FLOAT_EQ(lines.V(8).x, 35.0f + 1.0f);
}

TEST_F(TextLayoutTest, CharacterPositionsAndTheirLookups) {
    LiroText::encoding = true;
    Settle();
    auto* verts = managed::New<BetterList<Vector3>>();
    auto* indices = managed::New<BetterList<int32_t>>();
    // Writes a position before and after each character and one for the code: 'a' gives indices 0
    // and 1, "[b]" gives 1, the last letter gives 4 and 5. Vertices and indices run in parallel,
    // which the lookup relies on.
    LiroText::PrintApproximateCharacterPositions(Str::New("a[b]b"), verts, indices);
    // The code has one position, at its first character.
    EXPECT_EQ(Ints(indices), (std::vector<int32_t>{0, 1, 1, 4, 5}));
    EXPECT_EQ(Xs(verts), (std::vector<float>{0, 10, 10, 10, 20}));
    // The middle of the 16-high line, so that a point is compared with the line's centre.
    EXPECT_FLOAT_EQ(verts->buffer->Get()[0].y, -8.0f);
    // Halfway between two positions: the earlier.
    EXPECT_EQ(LiroText::GetApproximateCharacterIndex(verts, indices, Vector2{5.0f, -8.0f}), 0);
    // The nearest position wins even for a point well outside the text, so this lookup gives an
    // index whatever the point is.
    EXPECT_EQ(LiroText::GetApproximateCharacterIndex(verts, indices, Vector2{18.0f, -30.0f}), 5);

    // The lists are used again, so they are emptied for the comparisons to see the next call's
    // output alone.
    verts->Clear();
    indices->Clear();
    LiroText::PrintExactCharacterPositions(Str::New("a[b]b"), verts, indices);
    // The exact form writes one index but two vertices per character, opposite corners of its box:
    // the box of index i is at 2i and 2i + 1. The code gets no box at all.
    EXPECT_EQ(Ints(indices), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(Xs(verts), (std::vector<float>{0, 10, 10, 20}));
    EXPECT_EQ(LiroText::GetExactCharacterIndex(verts, indices, Vector2{15.0f, -8.0f}), 4);
    // A miss returns 0, the same value as a hit on the first character, so the result alone does
    // not tell the two apart.
    EXPECT_EQ(LiroText::GetExactCharacterIndex(verts, indices, Vector2{25.0f, -8.0f}), 0);

    // Two lines with a gap between them: a point in the gap hits no box.
    LiroText::spacingY = 4.0f;
    Settle();
    verts->Clear();
    indices->Clear();
    LiroText::PrintExactCharacterPositions(Str::New("a\nb"), verts, indices);
    EXPECT_EQ(LiroText::GetExactCharacterIndex(verts, indices, Vector2{5.0f, -18.0f}), 0);
    EXPECT_EQ(LiroText::GetExactCharacterIndex(verts, indices, Vector2{5.0f, -25.0f}), 2);

    // A character too wide for the region at a line's start ends the walk.
    LiroText::regionWidth = 5;
    Settle();
    verts->Clear();
    indices->Clear();
    LiroText::PrintExactCharacterPositions(Str::New("ab"), verts, indices);
    // The letter needs 10 and the region has 5, so no box is written, in agreement with Print.
    EXPECT_EQ(indices->size, 0);
}

TEST_F(TextLayoutTest, CaretAndSelection) {
    auto* caret = managed::New<BetterList<Vector3>>();
    auto* highlight = managed::New<BetterList<Vector3>>();
    // Equal indices mean a caret without a selection. It stands after two letters, at x 20, and is
    // drawn as a quad reaching 1 to either side.
    LiroText::PrintCaretAndSelection(Str::New("abcdefg"), 2, 2, caret, highlight);
    EXPECT_EQ(Xs(caret), (std::vector<float>{19, 19, 21, 21}));
    EXPECT_EQ(highlight->size, 0);

    caret->Clear();
    // The caret follows the second index, here the smaller one, while the highlight covers the
    // range in either order: letters 2 to 4, from 20 to 50. The highlight list needed no clearing
    // because the first call left it empty.
    LiroText::PrintCaretAndSelection(Str::New("abcdefg"), 5, 2, caret, highlight);
    EXPECT_EQ(Xs(caret), (std::vector<float>{19, 19, 21, 21}));
    EXPECT_EQ(Xs(highlight), (std::vector<float>{20, 20, 50, 50}));

    // A selection over a line break: one run per line.
    caret->Clear();
    highlight->Clear();
    LiroText::PrintCaretAndSelection(Str::New("ab\ncd"), 1, 4, caret, highlight);
    // Index 1 is the 'b', at 10 to 20 on the first line; index 3 is the 'c', at 0 to 10 on the
    // second. Index 4 is where the selection ends, so the 'd' is left out.
    EXPECT_EQ(Xs(highlight), (std::vector<float>{10, 10, 20, 20, 0, 0, 10, 10}));
    // Vertex 4 is the first corner of the second run, a bottom corner: two lines of 16 below the
    // top. The caret is on that line too.
    EXPECT_FLOAT_EQ(highlight->buffer->Get()[4].y, -32.0f);
    EXPECT_FLOAT_EQ(caret->buffer->Get()[0].y, -32.0f);

    // Selected to the end: the run closes after the last character; the caret goes after it. A selection
    // ending at the end after a line break gets a narrow box at the pen instead.
    caret->Clear();
    highlight->Clear();
    LiroText::PrintCaretAndSelection(Str::New("ab"), 0, 2, caret, highlight);
    EXPECT_EQ(Xs(caret), (std::vector<float>{19, 19, 21, 21}));
    EXPECT_EQ(Xs(highlight), (std::vector<float>{0, 0, 20, 20}));
    highlight->Clear();
    // The caret list may be null when just the highlight is wanted; the symbol test leaves out the
    // highlight instead.
    LiroText::PrintCaretAndSelection(Str::New("ab\n"), 0, 3, nullptr, highlight);
    EXPECT_EQ(Xs(highlight), (std::vector<float>{0, 0, 20, 20, 0, 0, 2, 2}));
    EXPECT_FLOAT_EQ(highlight->buffer->Get()[4].y, -32.0f);
}

TEST_F(TextLayoutTest, SymbolsPrintAndMoveTheCaretByTheirAdvance) {
    auto* texture = managed::New<MorvaEngine::Texture2D>(64, 64, MorvaEngine::TextureFormat::RGBA32, false);
    scene.TrackObject(texture);
    auto* atlas = scene.Make("Symbols")->AddComponent<UIAtlas>();
    auto* list = managed::New<UIAtlas::SpriteList>();
    auto* smile = managed::New<UISpriteData>();
    smile->name = Str::New("smile");
    // The rectangle is in texture pixels, 20 by 10 at x 32. With the paddings the symbol advances
    // 1 + 20 + 3 = 24, more than its drawn width.
    smile->SetRect(32, 0, 20, 10);
    smile->paddingLeft = 1;
    smile->paddingRight = 3;
    smile->paddingTop = 2;
    list->Add(smile);
    atlas->set_spriteList(list);
    atlas->set_spriteMaterial(shaders.MaterialFor("Unlit/Transparent Colored", texture));
    grid.font->set_atlas(atlas);
    // The symbol finds its picture by sprite name, so "smile" has to match the name given to the
    // sprite data above.
    grid.font->AddSymbol(Str::New(":)"), Str::New("smile"));
    LiroText::encoding = true;
    LiroText::symbolStyle = LiroTextSymbolStyle::Normal;
    LiroText::spacingX = 2.0f;
    LiroText::tint = Color{1.0f, 0.0f, 0.0f, 0.5f};
    Settle();
    // Fatal, because otherwise ":)" would be printed as two letters and every index below would
    // point into the wrong quad.
    ASSERT_TRUE(LiroText::useSymbols);

    Printed p = Print("a:)b");
    ASSERT_EQ(p.verts->size, 12);
    // The 'a' takes 10 + 2 = 12, and the left padding of 1 gives 13. The top padding puts the
    // upper edge at -2, and the height of 10 puts the lower one at -12.
    EXPECT_EQ(p.V(4), (Vector3{13.0f, -12.0f, 0.0f}));
    EXPECT_EQ(p.V(6), (Vector3{33.0f, -2.0f, 0.0f}));
    // The pen after the 'a', then the symbol's 24 and the spacing of 2, then the offset of 1 of
    // the 'b'.
    EXPECT_FLOAT_EQ(p.V(8).x, 12.0f + 24.0f + 2.0f + 1.0f);
    // The sprite starts at pixel 32 of a texture 64 wide.
    EXPECT_FLOAT_EQ(p.U(4).x, 0.5f);
    // Drawn white with the text's alpha unless coloured.
    const uint8_t alpha = Color32::FromColor(LiroText::tint).a;
    EXPECT_TRUE(SameColor(p.C(4), Color32{255, 255, 255, alpha}));
    EXPECT_TRUE(SameColor(p.C(0), Color32{255, 0, 0, alpha}));

    auto* caret = managed::New<BetterList<Vector3>>();
    // Index 3 is just after the symbol, which counts as two characters of the text: the pen is at
    // 12 + 26 = 38, and the caret's left edge is 1 before it.
    LiroText::PrintCaretAndSelection(Str::New("a:)b"), 3, 3, caret, nullptr);
    EXPECT_FLOAT_EQ(caret->buffer->Get()[0].x, 38.0f - 1.0f);
    // Spacing is counted after the 'a' and the symbol but not after the last letter, which gives
    // 48.
    EXPECT_FLOAT_EQ(LiroText::CalculatePrintedSize(Str::New("a:)b")).x, 12.0f + 26.0f + 10.0f);

    // Without symbols in use the sequence is two letters.
    LiroText::symbolStyle = LiroTextSymbolStyle::None;
    Settle();
    // Four letters with four corners each.
    EXPECT_EQ(Print("a:)b").verts->size, 16);
}

}  // namespace textlayouttest
