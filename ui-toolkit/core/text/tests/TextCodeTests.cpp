// The layout's shared pieces: derived sizes, the inline code grammar with its colour stack, stripping
// codes, colour encoding, and glyph records from a bitmap font (kerning, thin space, scale) and from an
// engine dynamic font (snapped to whole units before scaling).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/managed/String.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace textcodetest {
using MorvaEngine::Color;
using Str = System::String;

// Adds nothing to the grid font fixture beyond a suite name of its own. LiroText's settings are
// static fields, so the tests assign the inputs they depend on and call Update before reading
// derived values.
class TextCodeTest : public liroTest::GridTextTest {};

TEST_F(TextCodeTest, UpdateDerivesTheRasterSizeLineHeightAndSymbolUse) {
    struct Case {
        int32_t fontSize;
        float density, scale, spacingX, spacingY;
        int32_t finalSize;
        float spacing, lineHeight;
    };
    // The raster size is fontSize / density, rounded, and ignores the scale: 15 / 2 = 7.5 gives 8.
    // The line height starts from the unrounded fontSize instead, as (fontSize + spacingY) *
    // scale: the last row gives (16 + 2) * 0.5 = 9, and its horizontal spacing is 4 * 0.5 = 2.
    const Case cases[] = {
        {20, 2.0f, 1.0f, 0.0f, 0.0f, 10, 0.0f, 20.0f},
        {15, 2.0f, 1.0f, 0.0f, 0.0f, 8, 0.0f, 15.0f},  // 7.5 rounds up
        {16, 1.0f, 0.5f, 4.0f, 2.0f, 16, 2.0f, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize);
        LiroText::fontSize = c.fontSize;
        LiroText::pixelDensity = c.density;
        LiroText::fontScale = c.scale;
        LiroText::spacingX = c.spacingX;
        LiroText::spacingY = c.spacingY;
        LiroText::Update();
        EXPECT_EQ(LiroText::finalSize, c.finalSize);
        EXPECT_FLOAT_EQ(LiroText::finalSpacingX, c.spacing);
        EXPECT_FLOAT_EQ(LiroText::finalLineHeight, c.lineHeight);
    }

    // Symbols are in use only with a font that has some, encoding on and a style that draws them.
    grid.font->AddSymbol(Str::New(":)"), Str::New("smile"));
    LiroText::symbolStyle = LiroTextSymbolStyle::Colored;
    // From here one condition changes at a time, with an Update after each change, because
    // useSymbols is derived there and does not follow the settings by itself.
    LiroText::encoding = false;
    LiroText::Update();
    EXPECT_FALSE(LiroText::useSymbols);
    LiroText::encoding = true;
    LiroText::Update();
    EXPECT_TRUE(LiroText::useSymbols);
    LiroText::symbolStyle = LiroTextSymbolStyle::None;
    LiroText::Update();
    EXPECT_FALSE(LiroText::useSymbols);
}

TEST_F(TextCodeTest, TheCodeGrammar) {
    // An alpha of 0.5 makes it visible where a code's alpha comes from: a six-digit colour keeps
    // the 0.5 of the colour below it, an eight-digit one brings its own.
    const Color base{1.0f, 1.0f, 1.0f, 0.5f};
    // One step of an 8-bit channel, so the hex pair 80 is 128 * k, about 0.502.
    constexpr float k = 1.0f / 255.0f;
    struct Case {
        const char* text;
        int32_t end;  // where the walk goes on; 0: no code
        int32_t stackSize;
        Color top;
        const char* styles;  // b i u s c and the sub value after the code
        bool premultiply = false;
    };
    // One call consumes at most one code, which is why "[i][u]" ends at 3 with underline still
    // off. Hex digits may be in either case, but style letters must be lower case. Two hex digits
    // are tried as an alpha before "[bb]" could mean anything else, and an alpha code leaves the
    // stack size alone. With premultiply all four channels are scaled by the code's alpha: red
    // goes from 1 to 128 * k, and alpha from 128 * k to its square.
    const Case cases[] = {
        {"[ff8000]x", 8, 3, {1.0f, 128 * k, 0.0f, 0.5f}, "-----0"},
        {"[FF8000]x", 8, 3, {1.0f, 128 * k, 0.0f, 0.5f}, "-----0"},
        {"[ff80zz]x", 0, 2, base, "-----0"},
        {"[FF8000", 0, 2, base, "-----0"},
        {"[FF000080]", 10, 3, {1.0f, 0.0f, 0.0f, 128 * k}, "-----0"},
        {"[FF000080]", 10, 3, {128 * k, 0.0f, 0.0f, 128 * k * 128 * k}, "-----0", true},
        {"[80]", 4, 2, base, "-----0"},
        {"[bb]", 4, 2, base, "-----0"},  // an alpha code, not bold
        {"[B]", 0, 2, base, "-----0"},
        {"[b]", 3, 2, base, "b----0"},
        {"[i][u]", 3, 2, base, "-i---0"},
        {"[s]", 3, 2, base, "---s-0"},
        {"[c]", 3, 2, base, "----c0"},
        {"[sub]", 5, 2, base, "-----1"},
        {"[sup]", 5, 2, base, "-----2"},
        {"[/sup]", 6, 2, base, "-----0"},
        {"[-]", 3, 1, Color{1.0f, 1.0f, 1.0f, 1.0f}, "-----0"},
        {"[url=shop]x", 10, 2, base, "-----0"},
        {"[url=shop", 9, 2, base, "-----0"},  // unterminated: the rest of the text
        {"[url=", 0, 2, base, "-----0"},      // too short to be one
        {"[/url]", 6, 2, base, "-----0"},
        {"[x]", 0, 2, base, "-----0"},
        {"x[b]", 0, 2, base, "-----0"},
        {"[", 0, 2, base, "-----0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* colors = managed::New<BetterList<Color>>();
        // Two entries, white below and base on top, make both directions visible: a colour code
        // grows the stack to 3, and "[-]" shrinks it to 1 and uncovers white.
        colors->Add(Color{1.0f, 1.0f, 1.0f, 1.0f});
        colors->Add(base);
        int32_t sub = 0;
        bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
        int32_t index = 0;
        const bool code = LiroText::ParseSymbol(Str::New(c.text), index, colors, c.premultiply, sub, bold, italic,
                                                underline, strike, ignoreColor);
        // The expected end doubles as the expected result. Parsing starts at index 0 and a
        // recognised code moves the index forward, so an end of 0 can only mean that nothing was
        // recognised and the index was left alone.
        EXPECT_EQ(code, c.end != 0);
        EXPECT_EQ(index, c.end);
        // Fatal on a mismatch, since the next line uses the size to find the top of the stack; the
        // buffer itself may be longer than the entries in use.
        ASSERT_EQ(colors->size, c.stackSize);
        const Color top = colors->buffer->Get()[colors->size - 1];
        EXPECT_NEAR(top.r, c.top.r, 1e-5f);
        EXPECT_NEAR(top.g, c.top.g, 1e-5f);
        EXPECT_NEAR(top.b, c.top.b, 1e-5f);
        EXPECT_NEAR(top.a, c.top.a, 1e-5f);
        // Packing the flags and the sub value into one string lets one comparison cover them all,
        // and a failure shows the whole state at once.
        const std::string styles = std::string(bold ? "b" : "-") + (italic ? "i" : "-") + (underline ? "u" : "-") +
                                   (strike ? "s" : "-") + (ignoreColor ? "c" : "-") + std::to_string(sub);
        EXPECT_EQ(styles, c.styles);
        // The short form agrees on what is a code.
        int32_t shortIndex = 0;
        // The overload without style state has to consume the same characters; otherwise code that
        // merely skips codes would disagree with code that applies them about where the text goes
        // on.
        EXPECT_EQ(LiroText::ParseSymbol(Str::New(c.text), shortIndex), code);
        EXPECT_EQ(shortIndex, c.end);
    }

    // [-] never takes the base colour off.
    auto* only = managed::New<BetterList<Color>>();
    only->Add(Color{1.0f, 1.0f, 1.0f, 1.0f});
    int32_t sub = 0, index = 0;
    bool b = false, i = false, u = false, s = false, ic = false;
    // With one colour left the code is still recognised and its three characters consumed, but the
    // stack keeps its entry, so a later code finds a colour to start from.
    EXPECT_TRUE(LiroText::ParseSymbol(Str::New("[-]"), index, only, false, sub, b, i, u, s, ic));
    EXPECT_EQ(only->size, 1);
    EXPECT_EQ(index, 3);
}

TEST_F(TextCodeTest, StrippingRemovesRecognisedCodesOnly) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    // Stripping is a single pass. In "a[[b]b]" the first bracket starts no code and stays, the
    // inner "[b]" goes, and the "[b]" formed by what remains is not examined again. The unclosed
    // url takes the rest of the text with it, as it does in ParseSymbol.
    const Case cases[] = {
        {"[b]Hi[-][/b]", "Hi"},
        {"[x]", "[x]"},
        {"a[[b]b]", "a[b]"},
        {"[ff0000]red[-] [80]half [url=shop]buy[/url]", "red half buy"},
        {"[url=never closed", ""},
        {"[ff80zz]", "[ff80zz]"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LiroText::StripSymbols(Str::New(c.text))->ToUTF8(), c.stripped) << c.text;
    EXPECT_EQ(LiroText::StripSymbols(nullptr), nullptr);
    Str* plain = Str::New("plain");
    // Compares pointers: a text without codes comes back as the same string object, not as a copy.
    EXPECT_EQ(LiroText::StripSymbols(plain), plain);
    // The toolkit's helpers are the same functions.
    EXPECT_EQ(LiroTools::StripSymbols(Str::New("[b]x"))->ToUTF8(), "x");
    // The offset of 1 steps over the bracket; ParseColor expects the first hex digit there.
    const Color parsed = LiroTools::ParseColor(Str::New("[ff8000]"), 1);
    EXPECT_NEAR(parsed.g, 128.0f / 255.0f, 1e-6f);
}

TEST_F(TextCodeTest, ColoursAndAlphaEncodeToTheCodesThatParseBack) {
    // Each channel is a whole number of 255ths, so encoding loses nothing and the parsed colour
    // can be compared with the original.
    const Color orange{1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f};
    EXPECT_EQ(LiroText::EncodeColor(orange)->ToUTF8(), "FF8000");
    EXPECT_EQ(LiroText::EncodeColor32(orange)->ToUTF8(), "FF800040");
    // 0.5 * 255 = 127.5 rounds up to 128, hex 80. Values outside 0 to 1 are clamped, so the code
    // is two digits whatever the input.
    EXPECT_EQ(LiroText::EncodeAlpha(0.5f)->ToUTF8(), "80");
    EXPECT_EQ(LiroText::EncodeAlpha(7.0f)->ToUTF8(), "FF");
    EXPECT_EQ(LiroText::EncodeAlpha(-1.0f)->ToUTF8(), "00");
    const Color back = LiroText::ParseColor32(Str::New("FF800040"), 0);
    EXPECT_NEAR(back.g, orange.g, 1e-6f);
    EXPECT_NEAR(back.a, orange.a, 1e-6f);
    // ParseAlpha is given the position of the bracket, unlike ParseColor, which is given the first
    // digit.
    EXPECT_NEAR(LiroText::ParseAlpha(Str::New("[80]"), 0), 128.0f / 255.0f, 1e-6f);
}

TEST_F(TextCodeTest, BitmapGlyphsCarryKerningThinSpacesAndTheScale) {
    BMGlyph* v = grid.font->get_bmFont()->GetGlyph('V');
    // Kerning is stored on the later glyph under the character before it, so this pulls a 'V' that
    // follows an 'A' 3 units to the left.
    v->SetKerning('A', -3);
    BMGlyph* space = grid.font->get_bmFont()->GetGlyph(' ');
    space->SetKerning('A', 1);

    EXPECT_FLOAT_EQ(LiroText::GetGlyphWidth('V', 0), 10.0f);
    // The second argument is the preceding character, 0 for none: 10 - 3 = 7.
    EXPECT_FLOAT_EQ(LiroText::GetGlyphWidth('V', 'A'), 7.0f);
    EXPECT_FLOAT_EQ(LiroText::GetGlyphWidth(0x2009, 0), 2.0f);  // half of 5, shifted
    // The thin space borrows the ordinary space's glyph, its kerning included: 2 + 1 = 3.
    EXPECT_FLOAT_EQ(LiroText::GetGlyphWidth(0x2009, 'A'), 3.0f);
    EXPECT_FLOAT_EQ(LiroText::GetGlyphWidth(0x4E00, 0), 0.0f);  // no glyph
    EXPECT_EQ(LiroText::GetGlyph(0x4E00, 0), nullptr);

    LiroTextGlyphInfo* g = LiroText::GetGlyph('V', 'A');
    // GetGlyph can return null, as for the character above, so the pointer is checked before it is
    // used.
    ASSERT_NE(g, nullptr);
    // Kerning moves the quad as well as the advance. The cell's offset of 1 and width of 8 give 1
    // to 9, which become -2 to 6.
    EXPECT_FLOAT_EQ(g->v0.x, 1.0f - 3.0f);
    EXPECT_FLOAT_EQ(g->v1.x, 9.0f - 3.0f);
    EXPECT_FLOAT_EQ(g->v1.y, -2.0f);
    EXPECT_FLOAT_EQ(g->v0.y, -14.0f);
    EXPECT_FLOAT_EQ(g->advance, 7.0f);
    // Texels of the glyph's cell, y down: 'V' is cell 53 of the 16-wide grid.
    EXPECT_FLOAT_EQ(g->u1.x, float((('V' - '!') % 16) * 16));
    // 'V' - '!' = 53, so with 16-unit cells the column is 53 % 16 = 5, at x 80, and the row is 53
    // / 16 = 3, at y 48. With y down, the bottom edge is 12 further, at 60.
    EXPECT_FLOAT_EQ(g->u1.y, float((('V' - '!') / 16) * 16));
    EXPECT_FLOAT_EQ(g->u0.y, g->u1.y + 12.0f);

    // The scale applies to positions and the advance, never to texels.
    LiroText::fontScale = 0.5f;
    LiroText::Update();
    g = LiroText::GetGlyph('V', 0);
    // Half of the unscaled values: offset 1 gives 0.5, bottom -14 gives -7, advance 10 gives 5.
    // The texel width stays 8.
    EXPECT_FLOAT_EQ(g->v0.x, 0.5f);
    EXPECT_FLOAT_EQ(g->v0.y, -7.0f);
    EXPECT_FLOAT_EQ(g->advance, 5.0f);
    EXPECT_FLOAT_EQ(g->u2.x - g->u1.x, 8.0f);
    EXPECT_FLOAT_EQ(LiroText::GetGlyphWidth(0x2009, 0), 1.0f);
}

TEST_F(TextCodeTest, DynamicGlyphsAreSnappedToWholeUnitsThenScaled) {
    MorvaEngine::Font* dejavu = liroTest::MakeDejaVuFont(scene, shaders);
    ASSERT_NE(dejavu, nullptr);
    // The fixture works with a bitmap font; it is cleared so that the dynamic font is the one in
    // use.
    LiroText::bitmapFont = nullptr;
    LiroText::dynamicFont = dejavu;
    LiroText::fontSize = 24;
    LiroText::pixelDensity = 2.0f;
    LiroText::fontScale = 0.75f;
    LiroText::Update();
    // 24 / 2 = 12. The queries to the font below ask for size 12, so a different result would make
    // the rest of the test meaningless.
    ASSERT_EQ(LiroText::finalSize, 12);
    EXPECT_GT(LiroText::baseline, 0.0f);
    EXPECT_LE(LiroText::baseline, 12.0f);

    // Glyphs are rasterised at 12 and shown at 24 * 0.75 = 18, which is 12 * 1.5.
    const float scale = 0.75f * 2.0f;
    // Announces the characters before any is read; the loop then expects the font to have
    // information on each of them at this size.
    LiroText::Prepare(Str::New("Ag,"));
    for (char16_t ch : {u'A', u'g', u','}) {
        SCOPED_TRACE(static_cast<int>(ch));
        MorvaEngine::CharacterInfo info{};
        // Size and style belong to the query. They match the settings LiroText was given, so both
        // sides describe the same rasterised glyph.
        ASSERT_TRUE(dejavu->GetCharacterInfo(ch, &info, 12, MorvaEngine::FontStyle::Normal));
        LiroTextGlyphInfo* g = LiroText::GetGlyph(ch, 0);
        ASSERT_NE(g, nullptr);
        for (float v : {g->v0.x, g->v0.y, g->v1.x, g->v1.y}) {
            // Dividing the scale out again recovers the font's own units. A position of 4.5 is
            // right, being 3 whole units, while 4 would show that the snapping came after the
            // scaling.
            const float units = v / scale;
            EXPECT_NEAR(units, std::round(units), 1e-4f) << v;
        }
        EXPECT_FLOAT_EQ(g->v0.x, std::round(info.vert.get_xMin()) * scale);
        // The baseline is subtracted before rounding, not after, so it is the finished position
        // that falls on a whole unit. The bottom of the quad comes from the rectangle's yMax.
        EXPECT_FLOAT_EQ(g->v0.y, std::round(info.vert.get_yMax() - LiroText::baseline) * scale);
        // The advance is scaled but not rounded, unlike the corners.
        EXPECT_FLOAT_EQ(g->advance, info.width * scale);
        EXPECT_FLOAT_EQ(LiroText::GetGlyphWidth(ch, 0), info.width * scale);
        // Texture coordinates are the engine's, corners in drawing order.
        EXPECT_FLOAT_EQ(g->u0.x, info.uv.get_xMin());
        EXPECT_FLOAT_EQ(g->u2.y, info.uv.get_yMax());
    }
    // The capital stands on the baseline, the descender reaches below it (v0 is the bottom).
    const float capitalBottom = LiroText::GetGlyph(u'A', 0)->v0.y;
    const float descenderBottom = LiroText::GetGlyph(u'g', 0)->v0.y;
    // The 'A' has its bottom edge exactly on the baseline, so its offset from the line's top is
    // the baseline itself times the scale.
    EXPECT_FLOAT_EQ(capitalBottom, -LiroText::baseline * scale);
    EXPECT_LT(descenderBottom, capitalBottom);
}

}  // namespace textcodetest
