#pragma once
// LiroText: the toolkit's text layout, one engine shared by the whole class. A caller (normally a label)
// fills the static settings, calls Update, then measures, wraps, prints or finds character positions,
// and lets no other layout run in between. Glyphs come from a bitmap font's table (scaled by fontScale)
// or from an engine dynamic font rasterised at finalSize and scaled back; inline codes change colours,
// alpha and styles and are hidden when encoding is on.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/util/BetterList.h"

namespace MorvaEngine {
class Font;
}
namespace System::Text {
class StringBuilder;
}
class BMFont;
class BMSymbol;
class UIFont;

// LiroText/Alignment: Automatic is left alone (the label resolves it before layout).
enum class LiroTextAlignment : int32_t { Automatic = 0, Left = 1, Center = 2, Right = 3, Justified = 4 };
MORVA_ENUM_NAMED("", LiroTextAlignment, "LiroText/Alignment", Automatic, Left, Center, Right, Justified)

// LiroText/SymbolStyle: symbols not drawn, drawn white with the text's alpha, or in the text colour.
enum class LiroTextSymbolStyle : int32_t { None = 0, Normal = 1, Colored = 2 };
MORVA_ENUM_NAMED("", LiroTextSymbolStyle, "LiroText/SymbolStyle", None, Normal, Colored)

// LiroText/GlyphInfo: one glyph's quad about the pen on the line's top (y up), its texture coordinates
// (bitmap fonts: texels of the font texture, y down; dynamic fonts: texture coordinates), its advance
// with kerning and its packed channel.
class LiroTextGlyphInfo : public System::Object {
    MORVA_CLASS_NAMED("", LiroTextGlyphInfo, "LiroText/GlyphInfo", System::Object)
  public:
    MorvaEngine::Vector2 v0{0.0f, 0.0f};
    MorvaEngine::Vector2 v1{0.0f, 0.0f};
    MorvaEngine::Vector2 u0{0.0f, 0.0f};
    MorvaEngine::Vector2 u1{0.0f, 0.0f};
    MorvaEngine::Vector2 u2{0.0f, 0.0f};
    MorvaEngine::Vector2 u3{0.0f, 0.0f};
    float advance = 0.0f;
    int32_t channel = 0;
};

class LiroText : public System::Object {
    MORVA_CLASS("", LiroText, System::Object)
  public:
    using GlyphInfo = LiroTextGlyphInfo;
    using Alignment = LiroTextAlignment;
    using SymbolStyle = LiroTextSymbolStyle;
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;
    using Color = MorvaEngine::Color;
    using Color32 = MorvaEngine::Color32;
    using String = System::String;

    // Settings.
    static managed::StaticRoot<UIFont> bitmapFont;
    static managed::StaticRoot<MorvaEngine::Font> dynamicFont;
    // The one record GetGlyph fills (made again after the game image's statics are reset).
    static managed::StaticRoot<GlyphInfo> glyph;
    static int32_t fontSize;
    static float fontScale;
    static float pixelDensity;
    static MorvaEngine::FontStyle fontStyle;
    static Alignment alignment;
    static Color tint;
    static int32_t rectWidth;
    static int32_t rectHeight;
    static int32_t regionWidth;
    static int32_t regionHeight;
    static int32_t maxLines;
    static bool gradient;
    static Color gradientBottom;
    static Color gradientTop;
    static bool encoding;
    static float spacingX;
    static float spacingY;
    static bool premultiply;
    static SymbolStyle symbolStyle;
    // Derived by Update.
    static int32_t finalSize;
    static float finalSpacingX;
    static float finalLineHeight;
    static float baseline;
    static bool useSymbols;

    // Settings, glyphs, symbols and codes.
    static void Update() { Update(true); }
    // With request, a dynamic font's baseline is measured from ")" (or "A").
    static void Update(bool request);
    // Asks a dynamic font to rasterise the text's characters at finalSize.
    static void Prepare(String* text);
    static BMSymbol* GetSymbol(String* text, int32_t index, int32_t textLength);
    static float GetGlyphWidth(int32_t ch, int32_t prev);
    // The shared record, overwritten by the next call; null for a character without a glyph.
    static GlyphInfo* GetGlyph(int32_t ch, int32_t prev);
    static float ParseAlpha(String* text, int32_t index);
    static Color ParseColor(String* text, int32_t offset) { return ParseColor24(text, offset); }
    static Color ParseColor24(String* text, int32_t offset);
    static Color ParseColor32(String* text, int32_t offset);
    static String* EncodeColor(Color c) { return EncodeColor24(c); }
    static String* EncodeColor24(Color c);
    static String* EncodeColor32(Color c);
    static String* EncodeAlpha(float a);
    // Whether a code starts at index; moves index past it.
    static bool ParseSymbol(String* text, int32_t& index);
    // The same, applying the code to the colour stack (may be null) and the style state.
    static bool ParseSymbol(String* text, int32_t& index, BetterList<Color>* colors, bool premultiply, int32_t& sub,
                            bool& bold, bool& italic, bool& underline, bool& strike, bool& ignoreColor);
    static bool IsHex(char16_t ch);
    // The text without its codes; null stays null.
    static String* StripSymbols(String* text);

    // Measuring and wrapping.
    static Vector2 CalculatePrintedSize(String* text);
    // CalculatePrintedSize of each prefix of a text, from one pass: sizes[n] for its first n characters
    // (Length() + 1 entries); NaN where n falls inside a code, whose prefix reads differently. Symbols are
    // not followed: for fonts with symbols in use the caller measures each prefix itself.
    static void CalculatePrefixPrintedSizes(String* text, BetterList<Vector2>* sizes);
    static int32_t CalculateOffsetToFit(String* text);
    static String* GetEndOfLineThatFits(String* text);
    static bool WrapText(String* text, String*& finalText) { return WrapText(text, finalText, false); }
    // Breaks only at the four spaces (anywhere once a character from U+3000 on was met); false when a word
    // had to be broken or text was cut at the last line.
    static bool WrapText(String* text, String*& finalText, bool keepCharCount);
    static void EndLine(System::Text::StringBuilder* s);

    // Printing.
    static void Align(BetterList<Vector3>* verts, int32_t indexOffset, float printedWidth);
    static void Print(String* text, BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols);

    // Character positions, caret and selection.
    static void PrintApproximateCharacterPositions(String* text, BetterList<Vector3>* verts,
                                                   BetterList<int32_t>* indices);
    static void PrintExactCharacterPositions(String* text, BetterList<Vector3>* verts, BetterList<int32_t>* indices);
    static int32_t GetApproximateCharacterIndex(BetterList<Vector3>* verts, BetterList<int32_t>* indices, Vector2 pos);
    static int32_t GetExactCharacterIndex(BetterList<Vector3>* verts, BetterList<int32_t>* indices, Vector2 pos);
    static void PrintCaretAndSelection(String* text, int32_t start, int32_t end, BetterList<Vector3>* caret,
                                       BetterList<Vector3>* highlight);

    // Space, U+2009, U+200A or U+200B.
    static bool IsSpace(int32_t ch) { return ch == 32 || ch == 0x2009 || ch == 0x200A || ch == 0x200B; }

  private:
    // The fonts a whole-text pass measures with, resolved once for the pass (the font stays the same
    // throughout it): GetGlyphWidth asks for them again at every character.
    struct WidthSource {
        bool bitmap;
        BMFont* table;
        float Width(int32_t ch, int32_t prev) const {
            return bitmap ? BitmapGlyphWidth(table, ch, prev) : GetGlyphWidth(ch, prev);
        }
    };
    static WidthSource CurrentWidthSource();
    // The measuring walk of CalculatePrintedSize, one character at a time.
    struct SizeWalk;
    // GetGlyphWidth for a bitmap font's table (0 without one).
    static float BitmapGlyphWidth(BMFont* table, int32_t ch, int32_t prev);
    // GetGlyph's two halves: from a bitmap font's table (null without one), from the dynamic font.
    static GlyphInfo* BitmapGlyph(BMFont* table, int32_t ch, int32_t prev);
    static GlyphInfo* DynamicGlyph(int32_t ch);
    static void ReplaceSpaceWithNewline(System::Text::StringBuilder* s);
    static GlyphInfo* Glyph();
    static BetterList<Color>* Colors();
    static BetterList<float>* Sizes();

    static Color mInvisible;
    static managed::StaticRoot<BetterList<Color>> mColors;
    static float mAlpha;
    static managed::StaticRoot<BetterList<float>> mSizes;
    static Color32 s_c0;
    static Color32 s_c1;
    static float mBoldOffset[8];
};
