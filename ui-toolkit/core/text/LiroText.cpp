/*
 * Supplies glyph metrics for text in a bitmap or dynamic font, and reads the bracketed style and
 * colour codes inside such text. Settings and results are static: a caller sets the inputs, runs
 * Update to derive finalSize, spacing, baseline and useSymbols, then asks for widths and glyphs.
 * In those lookups a live bitmap font takes precedence over the dynamic one. GetGlyph fills one
 * shared record, so its result has to be used before the next call overwrites it. ParseSymbol is
 * the core of the code handling; StripSymbols runs it over a whole string and drops what it
 * recognises.
 */
#include "ui-toolkit/core/text/LiroText.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringBuilder.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/util/LiroMath.h"

using MorvaEngine::Mathf;

// --- Settings and state ---

managed::StaticRoot<UIFont> LiroText::bitmapFont{managed::StaticImage::Game};
managed::StaticRoot<MorvaEngine::Font> LiroText::dynamicFont{managed::StaticImage::Game};
managed::StaticRoot<LiroTextGlyphInfo> LiroText::glyph{managed::StaticImage::Game};
int32_t LiroText::fontSize = 16;
float LiroText::fontScale = 1.0f;
float LiroText::pixelDensity = 1.0f;
MorvaEngine::FontStyle LiroText::fontStyle = MorvaEngine::FontStyle::Normal;
LiroTextAlignment LiroText::alignment = LiroTextAlignment::Left;
MorvaEngine::Color LiroText::tint{1.0f, 1.0f, 1.0f, 1.0f};
int32_t LiroText::rectWidth = 1000000;
int32_t LiroText::rectHeight = 1000000;
int32_t LiroText::regionWidth = 1000000;
int32_t LiroText::regionHeight = 1000000;
int32_t LiroText::maxLines = 0;
bool LiroText::gradient = false;
MorvaEngine::Color LiroText::gradientBottom{1.0f, 1.0f, 1.0f, 1.0f};
MorvaEngine::Color LiroText::gradientTop{1.0f, 1.0f, 1.0f, 1.0f};
bool LiroText::encoding = false;
float LiroText::spacingX = 0.0f;
float LiroText::spacingY = 0.0f;
bool LiroText::premultiply = false;
LiroTextSymbolStyle LiroText::symbolStyle = LiroTextSymbolStyle::None;
// This and the next two values are overwritten by Update; change fontSize, pixelDensity, fontScale
// or the spacing fields instead.
int32_t LiroText::finalSize = 0;
float LiroText::finalSpacingX = 0.0f;
float LiroText::finalLineHeight = 0.0f;
float LiroText::baseline = 0.0f;
bool LiroText::useSymbols = false;
// The zero end of the premultiply Lerp in ParseSymbol; it has to stay all zero for that Lerp to be
// a plain scaling by alpha.
MorvaEngine::Color LiroText::mInvisible{0.0f, 0.0f, 0.0f, 0.0f};
managed::StaticRoot<BetterList<MorvaEngine::Color>> LiroText::mColors{managed::StaticImage::Game};
// Last opacity read from a two-digit code such as [80]. It outlives the ParseSymbol call that set
// it.
float LiroText::mAlpha = 1.0f;
managed::StaticRoot<BetterList<float>> LiroText::mSizes{managed::StaticImage::Game};
MorvaEngine::Color32 LiroText::s_c0{0, 0, 0, 0};
MorvaEngine::Color32 LiroText::s_c1{0, 0, 0, 0};
float LiroText::mBoldOffset[8] = {-0.25f, 0.0f, 0.25f, 0.0f, 0.0f, -0.25f, 0.0f, 0.25f};

namespace {
// The dynamic font's scratch record.
MorvaEngine::CharacterInfo s_TextTempChar{};

// The alive bitmap font, or null.
inline UIFont* TextBitmapFont() {
    UIFont* font = LiroText::bitmapFont.Get();
    return font != nullptr && managed::IsAlive(font) ? font : nullptr;
}
// The dynamic counterpart: the root may still hold a reference to a font that is no longer alive,
// so a null test alone is not enough.
inline MorvaEngine::Font* TextDynamicFont() {
    MorvaEngine::Font* font = LiroText::dynamicFont.Get();
    return font != nullptr && managed::IsAlive(font) ? font : nullptr;
}
// The glyph table of the alive bitmap font, or null.
inline BMFont* TextGlyphTable() {
    UIFont* font = TextBitmapFont();
    return font != nullptr ? font->get_bmFont() : nullptr;
}

// The character at i, or a managed range failure (codes read past the index they are given).
inline char16_t TextCharAt(const System::String* text, int32_t i) {
    if (text == nullptr) managed::ThrowNullReference();
    if (i < 0 || i >= text->Length())
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    return text->Chars()[i];
}

inline int32_t HexPair(const System::String* text, int32_t i) {
    // High digit first: "1F" gives (1 << 4) | 15 = 31. Both reads are range-checked, so a string
    // that ends after one digit throws.
    return (LiroMath::HexToDecimal(TextCharAt(text, i)) << 4) | LiroMath::HexToDecimal(TextCharAt(text, i + 1));
}

System::String* HexString(const char* format, uint32_t value) {
    // The widest format used is eight hex digits, which fits with its terminator.
    char text[16];
    std::snprintf(text, sizeof(text), format, value);
    return System::String::New(text);
}

// Whether the n characters from i are hex digits (the colour codes' test: any other character would not
// re-encode to itself).
bool AllHex(const char16_t* chars, int32_t i, int32_t n) {
    // No bounds check here or in SameChars: the caller must already know that i + n stays within
    // the text.
    for (int32_t k = 0; k < n; ++k)
        if (!LiroText::IsHex(chars[i + k])) return false;
    return true;
}

bool SameChars(const char16_t* chars, int32_t i, const char16_t* form, int32_t n) {
    for (int32_t k = 0; k < n; ++k)
        if (chars[i + k] != form[k]) return false;
    return true;
}
}  // namespace

LiroTextGlyphInfo* LiroText::Glyph() {
    // Created on first use and then reused, so two glyphs cannot be held side by side without
    // copying one.
    if (glyph.Get() == nullptr) glyph = managed::New<GlyphInfo>();
    return glyph.Get();
}

BetterList<MorvaEngine::Color>* LiroText::Colors() {
    if (mColors.Get() == nullptr) mColors = managed::New<BetterList<Color>>();
    return mColors.Get();
}

BetterList<float>* LiroText::Sizes() {
    if (mSizes.Get() == nullptr) mSizes = managed::New<BetterList<float>>();
    return mSizes.Get();
}

// --- Update and preparation ---

void LiroText::Update(bool request) {
    // Dynamic glyphs are requested at this size and scaled back by pixelDensity later: size 16 at
    // density 0.5 asks for 32, and 32 * 0.5 is 16 again.
    finalSize = Mathf::RoundToInt(static_cast<float>(fontSize) / pixelDensity);
    finalSpacingX = spacingX * fontScale;
    // Line spacing is added before scaling: size 16, spacingY 2 and scale 1.5 give 27.
    finalLineHeight = (static_cast<float>(fontSize) + spacingY) * fontScale;
    UIFont* font = TextBitmapFont();
    useSymbols = font != nullptr && font->get_hasSymbols() && encoding && symbolStyle != SymbolStyle::None;
    MorvaEngine::Font* dyn = TextDynamicFont();
    // Without a dynamic font, or with request false, baseline keeps the value of an earlier call.
    if (dyn == nullptr || !request) return;
    // Characters must be requested at this size and style before GetCharacterInfo can be relied on
    // to find them.
    dyn->RequestCharactersInTexture(MORVA_LITERAL(")_-"), finalSize, fontStyle);
    // The parenthesis is the measure for the baseline. If it is absent or has no height, A takes
    // its place, and if that fails too the baseline is 0.
    if (!dyn->GetCharacterInfo(u')', &s_TextTempChar, finalSize, fontStyle) ||
        s_TextTempChar.vert.get_height() == 0.0f) {
        dyn->RequestCharactersInTexture(MORVA_LITERAL("A"), finalSize, fontStyle);
        if (!dyn->GetCharacterInfo(u'A', &s_TextTempChar, finalSize, fontStyle)) {
            baseline = 0.0f;
            return;
        }
    }
    const float y0 = s_TextTempChar.vert.get_yMax();
    const float y1 = s_TextTempChar.vert.get_yMin();
    // Works out as the middle of the measured box plus half the size. With size 16, yMax 10 and
    // yMin -2 it is 10 + (16 - 10 - 2) * 0.5 = 12.
    baseline = static_cast<float>(Mathf::RoundToInt(y0 + (static_cast<float>(finalSize) - y0 + y1) * 0.5f));
}

// Uses finalSize, so Update has to run first; call this before looking up dynamic glyphs of the
// text. Without a live dynamic font it does nothing.
void LiroText::Prepare(String* text) {
    MorvaEngine::Font* dyn = TextDynamicFont();
    if (dyn != nullptr && text != nullptr) dyn->RequestCharactersInTexture(text, finalSize, fontStyle);
}

BMSymbol* LiroText::GetSymbol(String* text, int32_t index, int32_t textLength) {
    UIFont* font = TextBitmapFont();
    return font != nullptr ? font->MatchSymbol(text, index, textLength) : nullptr;
}

// --- Glyphs ---

float LiroText::GetGlyphWidth(int32_t ch, int32_t prev) {
    // A live bitmap font settles the matter: if it has no table or lacks the character the width
    // is 0, with no fallback to the dynamic font.
    if (TextBitmapFont() != nullptr) return BitmapGlyphWidth(TextGlyphTable(), ch, prev);
    if (MorvaEngine::Font* dyn = TextDynamicFont()) {
        if (dyn->GetCharacterInfo(static_cast<char16_t>(ch), &s_TextTempChar, finalSize, fontStyle))
            return s_TextTempChar.width * fontScale * pixelDensity;
    }
    return 0.0f;
}

float LiroText::BitmapGlyphWidth(BMFont* table, int32_t ch, int32_t prev) {
    if (table == nullptr) return 0.0f;
    // A thin space (U+2009) borrows the glyph of the ordinary space and takes half its advance.
    const bool thinSpace = ch == 0x2009;
    BMGlyph* g = table->GetGlyph(thinSpace ? 32 : ch);
    if (g == nullptr) return 0.0f;
    int64_t advance = g->advance;
    if (thinSpace) advance >>= 1;
    // Kerning is added after the halving, so it counts in full: advance 9 becomes 4, kerning -1
    // makes 3, and scale 2 gives 6. A prev of 0 means no preceding character.
    if (prev != 0) advance += g->GetKerning(prev);
    return fontScale * static_cast<float>(advance);
}

// Keeps the font's presence apart from its table, so a live bitmap font without a table is not
// mistaken for having no bitmap font.
LiroText::WidthSource LiroText::CurrentWidthSource() {
    UIFont* font = TextBitmapFont();
    return WidthSource{font != nullptr, font != nullptr ? font->get_bmFont() : nullptr};
}

LiroTextGlyphInfo* LiroText::GetGlyph(int32_t ch, int32_t prev) {
    if (TextBitmapFont() != nullptr) return BitmapGlyph(TextGlyphTable(), ch, prev);
    // The dynamic path has no kerning, so prev is dropped here.
    return DynamicGlyph(ch);
}

LiroTextGlyphInfo* LiroText::BitmapGlyph(BMFont* table, int32_t ch, int32_t prev) {
    // The failure returns come before the shared record is touched, so a null result leaves the
    // previous glyph's data in place.
    if (table == nullptr) return nullptr;
    const bool thinSpace = ch == 0x2009;
    BMGlyph* g = table->GetGlyph(thinSpace ? 32 : ch);
    if (g == nullptr) return nullptr;
    GlyphInfo* gi = Glyph();
    const float kern = prev != 0 ? static_cast<float>(g->GetKerning(prev)) : 0.0f;
    // Kerning moves the quad as well as the advance, so the glyph itself shifts towards or away
    // from prev.
    gi->v0.x = static_cast<float>(g->offsetX) + kern;
    // Y grows upwards while the font's offset counts down: offsetY 2 and height 10 put v1.y at -2
    // and v0.y at -12.
    gi->v1.y = -static_cast<float>(g->offsetY);
    gi->v1.x = gi->v0.x + static_cast<float>(g->width);
    gi->v0.y = gi->v1.y - static_cast<float>(g->height);
    const float x = static_cast<float>(g->x), y = static_cast<float>(g->y);
    const float right = x + static_cast<float>(g->width), bottom = y + static_cast<float>(g->height);
    // Corners stay in the glyph table's own units; nothing here divides by a texture size. u0 and
    // u3 take the y + height edge, u1 and u2 the y edge.
    gi->u0 = Vector2{x, bottom};
    gi->u1 = Vector2{x, y};
    gi->u2 = Vector2{right, y};
    gi->u3 = Vector2{right, bottom};
    int32_t advance = g->advance;
    if (thinSpace) advance >>= 1;
    gi->advance = kern + static_cast<float>(advance);
    gi->channel = g->channel;
    // Kerning is already part of v0, v1 and advance, so it is scaled with them; the texture
    // corners are not.
    if (fontScale != 1.0f) {
        gi->v0 = gi->v0 * fontScale;
        gi->v1 = gi->v1 * fontScale;
        gi->advance *= fontScale;
    }
    return gi;
}

LiroTextGlyphInfo* LiroText::DynamicGlyph(int32_t ch) {
    MorvaEngine::Font* dyn = TextDynamicFont();
    if (dyn == nullptr || !dyn->GetCharacterInfo(static_cast<char16_t>(ch), &s_TextTempChar, finalSize, fontStyle))
        return nullptr;
    GlyphInfo* gi = Glyph();
    const MorvaEngine::Rect& vert = s_TextTempChar.vert;
    const MorvaEngine::Rect& uv = s_TextTempChar.uv;
    gi->v0.x = vert.get_xMin();
    gi->v1.x = gi->v0.x + vert.get_width();
    // Vertical positions are relative to the baseline from Update: v0.y comes from yMax, and
    // subtracting the height leaves v1.y at yMin - baseline.
    gi->v0.y = vert.get_yMax() - baseline;
    gi->v1.y = gi->v0.y - vert.get_height();
    gi->u0 = Vector2{uv.get_xMin(), uv.get_yMin()};
    gi->u2 = Vector2{uv.get_xMax(), uv.get_yMax()};
    // A flipped glyph is stored turned in the texture, so u1 and u3 trade places while u0 and u2
    // hold.
    if (s_TextTempChar.flipped) {
        gi->u1 = Vector2{gi->u2.x, gi->u0.y};
        gi->u3 = Vector2{gi->u0.x, gi->u2.y};
    } else {
        gi->u1 = Vector2{gi->u0.x, gi->u2.y};
        gi->u3 = Vector2{gi->u2.x, gi->u0.y};
    }
    gi->advance = s_TextTempChar.width;
    gi->channel = 0;
    // Whole units first, so the glyph stays on pixels whatever the scale.
    gi->v0 = Vector2{std::round(gi->v0.x), std::round(gi->v0.y)};
    gi->v1 = Vector2{std::round(gi->v1.x), std::round(gi->v1.y)};
    // pixelDensity undoes the division by which Update enlarged or shrank the requested size. The
    // advance is scaled too, but was not rounded first.
    const float scale = fontScale * pixelDensity;
    if (scale != 1.0f) {
        gi->v0 = gi->v0 * scale;
        gi->v1 = gi->v1 * scale;
        gi->advance *= scale;
    }
    return gi;
}

// --- Colours ---

float LiroText::ParseAlpha(String* text, int32_t index) {
    // index is the position of the opening bracket, so the digits are read from index + 1; the
    // ParseColor methods take the position of the first digit instead.
    return Mathf::Clamp01(static_cast<float>(HexPair(text, index + 1)) / 255.0f);
}

// The factor is 1/255, so "FF8000" gives about 1, 0.502 and 0, with alpha fixed at 1. The digits
// are not validated here; ParseSymbol checks them with AllHex first.
MorvaEngine::Color LiroText::ParseColor24(String* text, int32_t offset) {
    const float r = static_cast<float>(HexPair(text, offset)) * 0.003921569f;
    const float g = static_cast<float>(HexPair(text, offset + 2)) * 0.003921569f;
    const float b = static_cast<float>(HexPair(text, offset + 4)) * 0.003921569f;
    return Color{r, g, b, 1.0f};
}

MorvaEngine::Color LiroText::ParseColor32(String* text, int32_t offset) {
    const float r = static_cast<float>(HexPair(text, offset)) * 0.003921569f;
    const float g = static_cast<float>(HexPair(text, offset + 2)) * 0.003921569f;
    const float b = static_cast<float>(HexPair(text, offset + 4)) * 0.003921569f;
    const float a = static_cast<float>(HexPair(text, offset + 6)) * 0.003921569f;
    return Color{r, g, b, a};
}

System::String* LiroText::EncodeColor24(Color c) {
    // The shift drops the lowest byte, so 0xFF800040 is written as FF8000. Casting to unsigned
    // first keeps a set top bit from spreading downwards.
    return HexString("%06X", 0xFFFFFFu & (static_cast<uint32_t>(LiroMath::ColorToInt(c)) >> 8));
}

System::String* LiroText::EncodeColor32(Color c) {
    return HexString("%08X", static_cast<uint32_t>(LiroMath::ColorToInt(c)));
}

System::String* LiroText::EncodeAlpha(float a) {
    // The clamp holds the output to two digits: 0.5 gives 80, and 1.2 would be 306 but gives FF.
    return HexString("%02X", static_cast<uint32_t>(Mathf::Clamp(Mathf::RoundToInt(a * 255.0f), 0, 255)));
}

bool LiroText::IsHex(char16_t ch) {
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

// --- Codes ---

bool LiroText::ParseSymbol(String* text, int32_t& index) {
    int32_t sub = 1;
    bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
    return ParseSymbol(text, index, nullptr, false, sub, bold, italic, underline, strike, ignoreColor);
}

// Tries codes from shortest to longest, checking the remaining length before looking for the
// closing bracket at each distance. On success index stands just past the code; on false it is
// unchanged and the bracket is ordinary text. The style flags and sub are changed only by a
// matching code, so the caller carries them from one call to the next. With null colors, colour
// codes are still recognised and skipped.
bool LiroText::ParseSymbol(String* text, int32_t& index, BetterList<Color>* colors, bool premultiply, int32_t& sub,
                           bool& bold, bool& italic, bool& underline, bool& strike, bool& ignoreColor) {
    if (text == nullptr) managed::ThrowNullReference();
    const int32_t length = text->Length();
    const char16_t* c = text->Chars();
    if (index < 0 || index + 3 > length || c[index] != u'[') return false;

    if (c[index + 2] == u']') {
        if (c[index + 1] == u'-') {
            // [-] returns to the previous colour but never pops the last entry, so the base colour
            // stays at the bottom. The code is consumed even when nothing is popped.
            if (colors != nullptr && colors->size > 1) colors->RemoveAt(colors->size - 1);
            index += 3;
            return true;
        }
        bool* flag = nullptr;
        switch (c[index + 1]) {
            case u'b':
                flag = &bold;
                break;
            case u'i':
                flag = &italic;
                break;
            case u'u':
                flag = &underline;
                break;
            case u's':
                flag = &strike;
                break;
            case u'c':
                flag = &ignoreColor;
                break;
            default:
                break;
        }
        // An unknown letter leaves flag null and falls through to the longer forms.
        if (flag != nullptr) {
            *flag = true;
            index += 3;
            return true;
        }
    }

    if (index + 4 > length) return false;
    if (c[index + 3] == u']') {
        if (c[index + 1] == u'/') {
            bool* flag = nullptr;
            switch (c[index + 2]) {
                case u'b':
                    flag = &bold;
                    break;
                case u'i':
                    flag = &italic;
                    break;
                case u'u':
                    flag = &underline;
                    break;
                case u's':
                    flag = &strike;
                    break;
                case u'c':
                    flag = &ignoreColor;
                    break;
                default:
                    break;
            }
            if (flag != nullptr) {
                *flag = false;
                index += 4;
                return true;
            }
        }
        // Two hex digits set opacity alone. A slash is not a hex digit, so a closing code such as
        // [/b] cannot be read as one.
        if (IsHex(c[index + 1]) && IsHex(c[index + 2])) {
            const int32_t a = (LiroMath::HexToDecimal(c[index + 1]) << 4) | LiroMath::HexToDecimal(c[index + 2]);
            mAlpha = static_cast<float>(a) / 255.0f;
            index += 4;
            return true;
        }
    }

    if (index + 5 > length) return false;
    if (c[index + 4] == u']') {
        // sub holds 0 for normal text, 1 for subscript and 2 for superscript, so a later opening
        // code replaces an earlier one rather than nesting.
        if (SameChars(c, index, u"[sub]", 5)) {
            sub = 1;
            index += 5;
            return true;
        }
        if (SameChars(c, index, u"[sup]", 5)) {
            sub = 2;
            index += 5;
            return true;
        }
    }

    if (index + 6 > length) return false;
    if (c[index + 5] == u']') {
        // Either closing code resets sub, whichever of the two was open.
        if (SameChars(c, index, u"[/sub]", 6) || SameChars(c, index, u"[/sup]", 6)) {
            sub = 0;
            index += 6;
            return true;
        }
        // Consumed without touching any style; the link text between the codes remains.
        if (SameChars(c, index, u"[/url]", 6)) {
            index += 6;
            return true;
        }
    }

    if (SameChars(c, index, u"[url=", 5)) {
        // Through the next ']' after the '=', or to the end of the text.
        int32_t close = -1;
        for (int32_t k = index + 4; k < length; ++k) {
            if (c[k] == u']') {
                close = k;
                break;
            }
        }
        // For "[url=a]b" the bracket is found at 6 and index becomes 7, at b. With no closing
        // bracket the rest of the text counts as part of the code.
        index = close != -1 ? close + 1 : length;
        return true;
    }

    if (index + 8 > length) return false;
    if (c[index + 7] == u']') {
        // Giving up here loses no longer match: an eight-digit colour would need a hex digit where
        // this bracket stands.
        if (!AllHex(c, index + 1, 6)) return false;
        if (colors != nullptr) {
            Color col = ParseColor24(text, index + 1);
            // Six digits carry no alpha, so it comes from the colour on top of the stack, or is 1
            // when the stack is empty. Without premultiply, [00FF00] after [FF000080] is green at
            // the same 128/255 opacity.
            col.a = colors->size > 0 ? colors->buffer->Get()[colors->size - 1].a : 1.0f;
            if (premultiply && col.a != 1.0f) col = Color::Lerp(mInvisible, col, col.a);
            colors->Add(col);
        }
        index += 8;
        return true;
    }

    if (index + 10 > length) return false;
    if (c[index + 9] == u']') {
        if (!AllHex(c, index + 1, 8)) return false;
        if (colors != nullptr) {
            // Eight digits bring their own alpha, so the stack is not consulted before the push.
            Color col = ParseColor32(text, index + 1);
            if (premultiply && col.a != 1.0f) col = Color::Lerp(mInvisible, col, col.a);
            colors->Add(col);
        }
        index += 10;
        return true;
    }
    return false;
}

System::String* LiroText::StripSymbols(String* text) {
    if (text == nullptr) return nullptr;
    // Codes come out in one pass: what follows a removed code is what the same position holds after it.
    std::u16string out;
    const int32_t length = text->Length();
    const char16_t* c = text->Chars();
    bool changed = false;
    for (int32_t i = 0; i < length;) {
        if (c[i] == u'[') {
            // ParseSymbol advances a copy of the position, and i takes it over once a code is
            // recognised.
            int32_t sub = 0, end = i;
            bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
            if (ParseSymbol(text, end, nullptr, false, sub, bold, italic, underline, strike, ignoreColor)) {
                // The text before the first code is copied at this point: for "ab[b]c" out starts
                // as "ab", i moves to 5, and c is appended next.
                if (!changed) out.assign(c, static_cast<size_t>(i));
                changed = true;
                i = end;
                continue;
            }
        }
        if (changed) out.push_back(c[i]);
        ++i;
    }
    // Text without codes comes back as the same string object, with nothing allocated for a
    // result.
    return changed ? System::String::NewUtf16(out) : text;
}

MORVA_BIND(LiroTextGlyphInfo) {
    MORVA_FIELD(v0);
    MORVA_FIELD(v1);
    MORVA_FIELD(u0);
    MORVA_FIELD(u1);
    MORVA_FIELD(u2);
    MORVA_FIELD(u3);
    MORVA_FIELD(advance);
    MORVA_FIELD(channel);
}

MORVA_BIND(LiroText) {
    using namespace managed;
    constexpr uint32_t kPrivate = FieldAttr::Private;
    // Abstract and sealed together are how .NET metadata marks a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_STATIC_FIELD(bitmapFont);
    MORVA_STATIC_FIELD(dynamicFont);
    MORVA_STATIC_FIELD(glyph);
    MORVA_STATIC_FIELD(fontSize);
    MORVA_STATIC_FIELD(fontScale);
    MORVA_STATIC_FIELD(pixelDensity);
    MORVA_STATIC_FIELD(fontStyle);
    MORVA_STATIC_FIELD(alignment);
    MORVA_STATIC_FIELD(tint);
    MORVA_STATIC_FIELD(rectWidth);
    MORVA_STATIC_FIELD(rectHeight);
    MORVA_STATIC_FIELD(regionWidth);
    MORVA_STATIC_FIELD(regionHeight);
    MORVA_STATIC_FIELD(maxLines);
    MORVA_STATIC_FIELD(gradient);
    MORVA_STATIC_FIELD(gradientBottom);
    MORVA_STATIC_FIELD(gradientTop);
    MORVA_STATIC_FIELD(encoding);
    MORVA_STATIC_FIELD(spacingX);
    MORVA_STATIC_FIELD(spacingY);
    MORVA_STATIC_FIELD(premultiply);
    MORVA_STATIC_FIELD(symbolStyle);
    MORVA_STATIC_FIELD(finalSize);
    MORVA_STATIC_FIELD(finalSpacingX);
    MORVA_STATIC_FIELD(finalLineHeight);
    MORVA_STATIC_FIELD(baseline);
    MORVA_STATIC_FIELD(useSymbols);
    MORVA_STATIC_FIELD(mInvisible, kPrivate);
    MORVA_STATIC_FIELD(mColors, kPrivate);
    MORVA_STATIC_FIELD(mAlpha, kPrivate);
    MORVA_STATIC_FIELD(mSizes, kPrivate);
    MORVA_STATIC_FIELD(s_c0, kPrivate);
    MORVA_STATIC_FIELD(s_c1, kPrivate);
    MORVA_OVERLOAD(Update, (void()));
    MORVA_OVERLOAD(Update, (void(bool))).Params("request");
    MORVA_METHOD(Prepare).Params("text");
    MORVA_METHOD(GetSymbol).Params("text, index, textLength");
    MORVA_METHOD(GetGlyphWidth).Params("ch, prev");
    MORVA_METHOD(GetGlyph).Params("ch, prev");
    MORVA_METHOD(ParseAlpha).Params("text, index");
    MORVA_METHOD(ParseColor).Params("text, offset");
    MORVA_METHOD(ParseColor24).Params("text, offset");
    MORVA_METHOD(ParseColor32).Params("text, offset");
    MORVA_METHOD(EncodeColor).Params("c");
    MORVA_METHOD(EncodeColor24).Params("c");
    MORVA_METHOD(EncodeColor32).Params("c");
    MORVA_METHOD(EncodeAlpha).Params("a");
    MORVA_OVERLOAD(ParseSymbol, (bool(String*, int32_t&))).Params("text, index");
    // The by-reference parameters are part of the signature that picks this overload, so it must
    // match the declaration exactly.
    MORVA_OVERLOAD(ParseSymbol,
                   (bool(String*, int32_t&, BetterList<Color>*, bool, int32_t&, bool&, bool&, bool&, bool&, bool&)))
        .Params("text, index, colors, premultiply, sub, bold, italic, underline, strike, ignoreColor");
    MORVA_METHOD(IsHex).Params("ch");
    MORVA_METHOD(StripSymbols).Params("text");
    MORVA_METHOD(CalculatePrintedSize).Params("text");
    MORVA_METHOD(CalculateOffsetToFit).Params("text");
    MORVA_METHOD(GetEndOfLineThatFits).Params("text");
    MORVA_OVERLOAD(WrapText, (bool(String*, String*&))).Params("text, finalText");
    MORVA_OVERLOAD(WrapText, (bool(String*, String*&, bool))).Params("text, finalText, keepCharCount");
    MORVA_METHOD(EndLine).Params("s");
    MORVA_METHOD(Align).Params("verts, indexOffset, printedWidth");
    MORVA_METHOD(Print).Params("text, verts, uvs, cols");
    MORVA_METHOD(PrintApproximateCharacterPositions).Params("text, verts, indices");
    MORVA_METHOD(PrintExactCharacterPositions).Params("text, verts, indices");
    MORVA_METHOD(GetApproximateCharacterIndex).Params("verts, indices, pos");
    MORVA_METHOD(GetExactCharacterIndex).Params("verts, indices, pos");
    MORVA_METHOD(PrintCaretAndSelection).Params("text, start, end, caret, highlight");
}
