// LiroText's operations over whole texts: measuring, wrapping, printing with alignment, and the
// character positions, caret and selection of a laid-out text.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/managed/String.h"
#include "platform/managed/corlib/StringBuilder.h"
#include "scripting-api/math/Mathf.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"

using MorvaEngine::Mathf;

namespace {
using LayoutVec2 = MorvaEngine::Vector2;
using LayoutVec3 = MorvaEngine::Vector3;
using LayoutColor = MorvaEngine::Color;
using LayoutColor32 = MorvaEngine::Color32;

// A character of the line does not fit when its end rounds (halves away from zero) past the region's width.
// For a width and end from 0 to 2^22 that is end >= width + 0.5, exact in floats and without a library call.
inline bool LayoutOverflows(float end) {
    // The comparison answers as RoundToInt would: with a width of 100, an end of 100.49 still fits
    // and one of 100.5 does not. Negative values and widths from 2^22 on go to RoundToInt itself,
    // being outside the range in which the shortcut is known to match.
    const int32_t width = LiroText::regionWidth;
    if (end >= 0.0f && width >= 0 && width < (1 << 22)) return end >= static_cast<float>(width) + 0.5f;
    return Mathf::RoundToInt(end) > width;
}

inline UIFont* LayoutBitmapFont() {
    // The static can still refer to a font whose engine object has been destroyed; such a font
    // counts as none. Print then takes its glyphs from GetGlyph and leaves their texture
    // coordinates as they come.
    UIFont* font = LiroText::bitmapFont.Get();
    return font != nullptr && managed::IsAlive(font) ? font : nullptr;
}

// The symbol matching at i when symbols are in use (the caller skips its other characters).
inline BMSymbol* LayoutSymbol(System::String* text, int32_t i, int32_t length) {
    return LiroText::useSymbols ? LiroText::GetSymbol(text, i, length) : nullptr;
}

// Characters a matched symbol covers beyond its first (never past the text).
inline int32_t LayoutSymbolRest(BMSymbol* symbol, int32_t i, int32_t length) {
    // A symbol of 3 characters at index 5 of a 10-character text gives 2, so the caller's loop
    // resumes at 8. At index 9 nothing is left and the result is 0. A length of 0 also gives 0, so
    // a loop never steps backwards.
    const int32_t rest = symbol->get_length() - 1;
    return rest < 0 ? 0 : std::min(rest, length - 1 - i);
}

inline LayoutColor32 LayoutToColor32(LayoutColor c) { return LayoutColor32::FromColor(c); }

inline void LayoutAddQuad(BetterList<LayoutVec3>* verts, float x0, float y0, float x1, float y1) {
    // With y0 the lower edge, the corners go bottom left, top left, top right, bottom right. The
    // other quads here keep this order, the colours and texture coordinates are written to match
    // it, and Align's justified case relies on the first two vertices being the left side.
    LayoutVec3* v = verts->AddSlots(4);
    v[0] = LayoutVec3{x0, y0, 0.0f};
    v[1] = LayoutVec3{x0, y1, 0.0f};
    v[2] = LayoutVec3{x1, y1, 0.0f};
    v[3] = LayoutVec3{x1, y0, 0.0f};
}

inline void LayoutAlignIfNeeded(BetterList<LayoutVec3>* verts, int32_t& indexOffset, float x) {
    // Closes one line: the vertices added since indexOffset are shifted together, then indexOffset
    // moves to the end of the list so that no later call shifts them again. It must run before the
    // next line's first vertex is added. The pen x still holds the spacing after the last glyph,
    // which is no part of the printed width.
    if (LiroText::alignment != LiroTextAlignment::Left && indexOffset < verts->size) {
        LiroText::Align(verts, indexOffset, x - LiroText::finalSpacingX);
        indexOffset = verts->size;
    }
}
}  // namespace

// --- Measuring ---

struct LiroText::SizeWalk {
    WidthSource widths;
    // x is the pen on the current line, including the spacing after its last glyph; y is the top
    // of that line, counted downwards; maxX is the width kept from lines already ended.
    float x = 0.0f, y = 0.0f, maxX = 0.0f;
    int32_t prev = 0;

    // Measures the character at i; a symbol takes the characters it covers too. Returns the next index.
    int32_t Step(String* text, int32_t i, int32_t length) {
        const int32_t ch = text->Chars()[i];
        if (ch == u'\n') {
            if (x > maxX) maxX = x;
            x = 0.0f;
            y += finalLineHeight;
            return i + 1;
        }
        // Control characters take no room and leave prev alone, so the glyphs on both sides of one
        // are still kerned as a pair.
        if (ch < u' ') return i + 1;
        BMSymbol* symbol = LayoutSymbol(text, i, length);
        float w;
        if (symbol == nullptr) {
            w = widths.Width(ch, prev);
            // A width of 0 means there is nothing to draw: no spacing is added either, and prev
            // stays at the last character that had a width.
            if (w == 0.0f) return i + 1;
            w += finalSpacingX;
            prev = ch;
        } else {
            w = finalSpacingX + static_cast<float>(symbol->get_advance()) * fontScale;
            // Moves i to the symbol's last character, and the return adds the final step: a
            // 3-character symbol at 4 makes i 6 and returns 7. Clearing prev keeps the next glyph
            // from being kerned against a character from before the symbol.
            i += LayoutSymbolRest(symbol, i, length);
            prev = 0;
        }
        // The character that does not fit opens the next line, so x restarts at its width and not
        // at 0.
        if (LayoutOverflows(x + w)) {
            if (x > maxX) maxX = x - finalSpacingX;
            x = w;
            y += finalLineHeight;
        } else {
            x += w;
        }
        return i + 1;
    }
    // y counts the lines already ended, so the current one is added: with a line height of 20, a
    // text on its second line has y 20 and height 40. A walk that measured nothing still reports
    // one line's height and width 0.
    Vector2 Size() const { return Vector2{x > maxX ? x - finalSpacingX : maxX, y + finalLineHeight}; }
};

MorvaEngine::Vector2 LiroText::CalculatePrintedSize(String* text) {
    if (String::IsNullOrEmpty(text)) return Vector2{0.0f, 0.0f};
    // Codes are removed before Prepare and the walk, because SizeWalk would measure their
    // characters like any others. A text made of codes alone thus gets width 0 and one line's
    // height, while null or empty text gets 0 for both.
    if (encoding) text = StripSymbols(text);
    Prepare(text);
    SizeWalk walk{CurrentWidthSource()};
    const int32_t length = text->Length();
    for (int32_t i = 0; i < length;) i = walk.Step(text, i, length);
    return walk.Size();
}

void LiroText::CalculatePrefixPrintedSizes(String* text, BetterList<Vector2>* sizes) {
    // The walk only ever looks forward from its own state, so its size after n characters is the
    // size of that prefix, and one pass replaces a measurement for each prefix. Each of the length
    // + 1 slots is written on every path: 0 first, then either a size or the NaN mark.
    if (sizes == nullptr) managed::ThrowNullReference();
    sizes->Clear();
    const int32_t length = text != nullptr ? text->Length() : 0;
    Vector2* out = sizes->AddSlots(length + 1);
    out[0] = Vector2{0.0f, 0.0f};
    if (length == 0) return;
    // Only x carries the mark, y is 0; since NaN compares unequal to everything, itself included,
    // a reader has to test x with isnan.
    constexpr float kCut = std::numeric_limits<float>::quiet_NaN();
    if (useSymbols) {
        // A symbol is matched over the text without its codes; this pass does not follow that.
        for (int32_t n = 1; n <= length; ++n) out[n] = Vector2{kCut, 0.0f};
        return;
    }
    // The same requests CalculatePrintedSize makes for the whole text.
    Prepare(encoding ? StripSymbols(text) : text);
    SizeWalk walk{CurrentWidthSource()};
    const char16_t* c = text->Chars();
    // Codes are skipped as StripSymbols removes them: one pass, each code where it starts.
    for (int32_t i = 0; i < length;) {
        int32_t end = i;
        // ParseSymbol moves end past the code and the walk does not advance. For an 8-character
        // code at index 1, entries 2 to 8 become NaN and entry 9 repeats the size found for entry
        // 1.
        if (encoding && c[i] == u'[' && ParseSymbol(text, end)) {
            for (int32_t k = i + 1; k < end; ++k) out[k] = Vector2{kCut, 0.0f};
        } else {
            end = walk.Step(text, i, length);
            for (int32_t k = i + 1; k < end; ++k) out[k] = Vector2{kCut, 0.0f};
        }
        out[end] = walk.Size();
        i = end;
    }
}

int32_t LiroText::CalculateOffsetToFit(String* text) {
    // The result is the index at which the part of the text that fits begins, counted back from
    // the end; 0 keeps the whole text. Widths are collected front to back, because kerning needs
    // the preceding character, and then consumed from the back.
    if (String::IsNullOrEmpty(text) || regionWidth < 1) return 0;
    Prepare(text);
    BetterList<float>* sizes = Sizes();
    sizes->Clear();
    const WidthSource widths = CurrentWidthSource();
    const int32_t length = text->Length();
    const char16_t* c = text->Chars();
    int32_t prev = 0;
    for (int32_t i = 0; i < length; ++i) {
        BMSymbol* symbol = LayoutSymbol(text, i, length);
        if (symbol == nullptr) {
            const int32_t ch = c[i];
            const float w = widths.Width(ch, prev);
            if (w != 0.0f) sizes->Add(finalSpacingX + w);
            prev = ch;
        } else {
            sizes->Add(finalSpacingX + static_cast<float>(symbol->get_advance()) * fontScale);
            const int32_t rest = LayoutSymbolRest(symbol, i, length);
            // The symbol's width sits at its first character and the others get 0, so the symbol
            // takes as many entries as it has characters.
            for (int32_t k = 0; k < rest; ++k) sizes->Add(0.0f);
            i += rest;
            prev = 0;
        }
    }
    // Takes widths off from the last entry until the room is used up. With four entries of 10 and
    // a region of 30, remaining reaches exactly 0 at n = 1 and the last three fit. With a region
    // of 25 it ends at -5, also at n = 1, so the entry that went over is given back and the result
    // is 2.
    float remaining = static_cast<float>(regionWidth);
    int32_t n = sizes->size;
    while (n > 0 && remaining > 0.0f) remaining -= sizes->buffer->Get()[--n];
    sizes->Clear();
    if (remaining < 0.0f) ++n;
    return n;
}

System::String* LiroText::GetEndOfLineThatFits(String* text) {
    if (text == nullptr) return nullptr;
    const int32_t offset = CalculateOffsetToFit(text);
    // The offset never exceeds the text's length, so substr stays in range: offset 2 in "abcd"
    // yields "cd".
    return System::String::NewUtf16(text->View().substr(static_cast<size_t>(offset)));
}

// --- Wrapping ---

void LiroText::EndLine(System::Text::StringBuilder* s) {
    // A trailing space turns into the line break, so "ab " and "ab" both end as "ab\n". The i > 0
    // test leaves a space that is the builder's only character in place and appends the break
    // after it.
    const int32_t i = s->get_Length() - 1;
    if (i > 0 && IsSpace(s->get_Chars(i)))
        s->set_Chars(i, u'\n');
    else
        s->Append(u'\n');
}

void LiroText::ReplaceSpaceWithNewline(System::Text::StringBuilder* s) {
    // Unlike EndLine this never appends, so the builder keeps its length. Where there is no space
    // to turn, no break is written, and the line ends where the printing pass finds that the next
    // character overflows.
    const int32_t i = s->get_Length() - 1;
    if (i > 0 && IsSpace(s->get_Chars(i))) s->set_Chars(i, u'\n');
}

bool LiroText::WrapText(String* text, String*& finalText, bool keepCharCount) {
    // A region without room, or a line height below 1, gives empty text and false before any
    // division by the line height.
    if (regionWidth < 1 || regionHeight < 1 || finalLineHeight < 1.0f) {
        finalText = String::Empty();
        return false;
    }
    // A maxLines of 0 or less sets no limit, so only the region's height counts; otherwise the
    // lower of the two heights does.
    const float height = maxLines > 0 ? std::min(static_cast<float>(regionHeight), finalLineHeight * maxLines)
                                      : static_cast<float>(regionHeight);
    const float allowed = maxLines > 0 ? static_cast<float>(maxLines) : 1000000.0f;
    // The 0.01 keeps a quotient that falls just short of a whole number through float rounding
    // from losing a line. With a line height of 20, a height of 60 gives 3.01 and 3 lines, while
    // 59 gives 2.96 and 2 lines.
    const int32_t maxLineCount = Mathf::FloorToInt(std::min(allowed, height / finalLineHeight) + 0.01f);
    if (maxLineCount == 0) {
        finalText = String::Empty();
        return false;
    }
    // Empty text is wrapped as one space, so the loop below has a character to work on.
    if (String::IsNullOrEmpty(text)) text = MORVA_LITERAL(" ");
    Prepare(text);
    const WidthSource widths = CurrentWidthSource();

    auto* sb = managed::New<System::Text::StringBuilder>();
    const int32_t length = text->Length();
    const char16_t* c = text->Chars();
    const std::u16string_view view = text->View();
    auto append = [&](int32_t from, int32_t count) {
        if (count > 0) sb->Append(view.substr(static_cast<size_t>(from), static_cast<size_t>(count)));
    };
    float remaining = static_cast<float>(regionWidth);
    // Everything before start is already in the builder; start up to offset is the pending word,
    // copied only once it is known which line it belongs to. lineIsEmpty says that no finished
    // word stands on the current line yet, and lineCount includes the current line.
    int32_t start = 0, offset = 0, lineCount = 1, prev = 0;
    bool lineIsEmpty = true, fits = true, eastern = false;

    for (; offset < length; ++offset) {
        const int32_t ch = c[offset];
        // Stays set for the rest of the text. From then on spaces no longer close a word, so the
        // pending run keeps growing and is cut wherever the line is full, without clearing fits.
        if (ch > 0x2FFF) eastern = true;

        if (ch == u'\n') {
            // On the last allowed line a newline ends the wrap. The pending word is then copied by
            // the append after the loop, without the newline.
            if (lineCount == maxLineCount) break;
            remaining = static_cast<float>(regionWidth);
            if (start < offset)
                append(start, offset - start + 1);
            else
                sb->Append(u'\n');
            lineIsEmpty = true;
            ++lineCount;
            start = offset + 1;
            prev = 0;
            continue;
        }

        // A code stays in the pending word and takes no width.
        if (encoding && ch == u'[' && ParseSymbol(text, offset)) {
            // ParseSymbol left offset just past the code, and the loop's own increment would skip
            // the character there.
            --offset;
            continue;
        }

        BMSymbol* symbol = LayoutSymbol(text, offset, length);
        float glyphWidth;
        if (symbol == nullptr) {
            const float w = widths.Width(ch, prev);
            // A character without a width stays in the pending word and is copied with it, at no
            // cost in room.
            if (w == 0.0f) continue;
            glyphWidth = finalSpacingX + w;
        } else {
            glyphWidth = finalSpacingX + static_cast<float>(symbol->get_advance()) * fontScale;
        }
        remaining -= glyphWidth;

        // The end of a word: the word goes to the result with its space (without it when the last line is full).
        if (IsSpace(ch) && !eastern && start < offset) {
            // For "ab cd" with start 0 the space at offset 2 gives a count of 3, so "ab " is
            // copied and the next word starts at 3. If the space itself then overflows, the branch
            // below steps back to start - 1, which is this same space, and the loop goes on with
            // the character after it.
            int32_t count = offset - start + 1;
            if (lineCount == maxLineCount && remaining <= 0.0f) --count;
            append(start, count);
            lineIsEmpty = false;
            start = offset + 1;
            prev = ch;
        }

        // Rounding gives half a unit of tolerance, in step with LayoutOverflows: -0.4 still fits,
        // -0.5 does not.
        if (Mathf::RoundToInt(remaining) < 0) {
            if (lineIsEmpty || lineCount == maxLineCount) {
                // The word is alone on its line, or the line is the last: cut it before this character.
                append(start, offset - start);
                const bool space = IsSpace(ch);
                if (!space && !eastern) fits = false;
                // The count is raised even when the loop stops here, so it ends one above
                // maxLineCount and the return value becomes false. Setting start to offset leaves
                // the append after the loop nothing to copy.
                if (lineCount++ == maxLineCount) {
                    start = offset;
                    break;
                }
                if (keepCharCount)
                    ReplaceSpaceWithNewline(sb);
                else
                    EndLine(sb);
                lineIsEmpty = true;
                // A space at the cut is dropped, as the line break takes its place. Any other
                // character opens the new line, and its width is charged at once because the loop
                // does not visit it again.
                if (space) {
                    start = offset + 1;
                    remaining = static_cast<float>(regionWidth);
                } else {
                    start = offset;
                    remaining = static_cast<float>(regionWidth) - glyphWidth;
                }
                prev = 0;
            } else {
                // The word moves to the next line and is measured again there.
                lineIsEmpty = true;
                remaining = static_cast<float>(regionWidth);
                // Going back to start - 1 lets the increment land on the word's first character.
                // With a region of 50 and characters 10 wide, "abc def" copies "abc " and
                // overflows at "e"; offset returns to 3, the trailing space becomes the break, and
                // "def" is measured from 50 again, giving "abc\ndef". As lineIsEmpty is now true,
                // a second overflow cuts the word and cannot move it again, so the loop ends.
                offset = start - 1;
                prev = 0;
                ++lineCount;
                if (keepCharCount)
                    ReplaceSpaceWithNewline(sb);
                else
                    EndLine(sb);
                continue;
            }
        } else {
            prev = ch;
        }

        if (symbol != nullptr) {
            // The characters the symbol covers are stepped over without being measured, but they
            // remain in the pending word and are copied with it.
            offset += LayoutSymbolRest(symbol, offset, length);
            prev = 0;
        }
    }

    if (start < offset) append(start, std::min(offset, length) - start);
    finalText = sb->ToString();
    // Reaching the end is enough unless a word was broken. After an early stop lineCount has to be
    // within both limits; with maxLines at 0 the smaller limit is 0, so an early stop then returns
    // false.
    return fits && (offset == length || lineCount <= std::min(maxLines, maxLineCount));
}

// --- Printing ---

void LiroText::Align(BetterList<Vector3>* verts, int32_t indexOffset, float printedWidth) {
    if (verts == nullptr) managed::ThrowNullReference();
    if (indexOffset < 0) indexOffset = 0;
    // The list may have no buffer yet; its size is then 0 and none of the loops below reads v.
    Vector3* v = verts->buffer != nullptr ? verts->buffer->Get() : nullptr;
    switch (alignment) {
        case Alignment::Right: {
            const float padding = static_cast<float>(rectWidth) - printedWidth;
            // A line wider than the rectangle stays at its left edge, as a negative shift would
            // push its start out.
            if (padding < 0.0f) return;
            for (int32_t i = indexOffset; i < verts->size; ++i) v[i].x += padding;
            break;
        }
        case Alignment::Center: {
            float padding = (static_cast<float>(rectWidth) - printedWidth) * 0.5f;
            if (padding < 0.0f) return;
            // Keeps glyphs on whole pixels when exactly one of the two widths is odd.
            const int32_t diff = Mathf::RoundToInt(static_cast<float>(rectWidth) - printedWidth);
            const int32_t width = Mathf::RoundToInt(static_cast<float>(rectWidth));
            // With rectWidth 100, printedWidth 61 and fontScale 1 the padding is 19.5; diff 39 is
            // odd and width 100 even, so the extra 0.5 makes it 20.
            if (((diff & 1) == 1) != ((width & 1) == 1)) padding += 0.5f * fontScale;
            for (int32_t i = indexOffset; i < verts->size; ++i) v[i].x += padding;
            break;
        }
        case Alignment::Justified: {
            // Short lines, such as the last of a paragraph, are not stretched: in a rectangle of
            // 200 anything below 130 stays as it is. The next test also leaves lines alone that
            // have less than 2 units to spare or are too wide.
            if (printedWidth < static_cast<float>(rectWidth) * 0.65f) return;
            if ((static_cast<float>(rectWidth) - printedWidth) * 0.5f < 1.0f) return;
            const int32_t quads = (verts->size - indexOffset) / 4;
            if (quads < 1) return;
            // For a single quad the division gives infinity, but the loop starts at the second
            // quad and so never uses it.
            const float step = 1.0f / static_cast<float>(quads - 1);
            const float scale = static_cast<float>(rectWidth) / printedWidth;
            for (int32_t i = indexOffset + 4, k = 1; i + 3 < verts->size; i += 4, ++k) {
                // Each quad keeps its width and slides between two stretched places, one anchored
                // at its left edge and one at its right, with t growing to 1 at the last quad.
                // With a rectangle of 100 and a printed width of 80, scale is 1.25; a last glyph
                // from 70 to 80 has w 10 and lands at 90 to 100, flush with the right edge. The
                // first quad is not moved.
                const float x0 = v[i].x, x1 = v[i + 2].x, w = x1 - x0;
                const float t = static_cast<float>(k) * step;
                const float left = std::round(Mathf::Lerp(x0 * scale, x1 * scale - w, t));
                const float right = std::round(Mathf::Lerp(x0 * scale + w, x1 * scale, t));
                v[i].x = left;
                v[i + 1].x = left;
                v[i + 2].x = right;
                v[i + 3].x = right;
            }
            break;
        }
        default:
            break;
    }
}

void LiroText::Print(String* text, BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    if (String::IsNullOrEmpty(text)) return;
    if (verts == nullptr) managed::ThrowNullReference();
    // The lists may already hold other geometry; starting at the current size keeps Align away
    // from it.
    int32_t indexOffset = verts->size;
    Prepare(text);
    BetterList<Color>* colors = Colors();
    colors->Clear();
    // White at the bottom of the stack leaves the tint unchanged when the two are multiplied.
    colors->Add(Color{1.0f, 1.0f, 1.0f, 1.0f});
    mAlpha = 1.0f;
    // The colour stack starts afresh at the next call however this one ends.
    struct ColorStackReset {
        BetterList<Color>* list;
        ~ColorStackReset() { list->Clear(); }
    } resetColors{colors};

    Color gb = tint * gradientBottom;
    Color gt = tint * gradientTop;
    Color32 uc = LayoutToColor32(tint);
    const float size = static_cast<float>(finalSize) * pixelDensity;
    UIFont* font = LayoutBitmapFont();
    // The font's glyph table, looked up once for the text.
    BMFont* table = font != nullptr ? font->get_bmFont() : nullptr;
    MorvaEngine::Rect uvRect{0.0f, 0.0f, 0.0f, 0.0f};
    float invX = 0.0f, invY = 0.0f;
    if (font != nullptr) {
        uvRect = font->get_uvRect();
        invX = uvRect.get_width() / static_cast<float>(font->get_texWidth());
        invY = uvRect.get_height() / static_cast<float>(font->get_texHeight());
    }
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
    float x = 0.0f, y = 0.0f;
    int32_t prev = 0;
    const int32_t length = text->Length();
    const char16_t* c = text->Chars();

    auto toTexture = [&](Vector2& u0, Vector2& u2) {
        // Texels become texture coordinates inside the font's part of the texture. With xMin 0.25,
        // width 0.5 and a 256-texel font, texel 64 maps to 0.25 + 64 / 512 = 0.375. y is taken
        // from yMax because texels count downwards.
        u0.x = uvRect.get_xMin() + invX * u0.x;
        u2.x = uvRect.get_xMin() + invX * u2.x;
        u0.y = uvRect.get_yMax() - invY * u0.y;
        u2.y = uvRect.get_yMax() - invY * u2.y;
    };
    auto addGradient = [&](float lowY, float highY, int32_t quads) {
        // The heights are measured from the line's top, so every line runs through the whole
        // gradient. With size 20 and fontScale 1, a height of 0 gives 1 and the top colour, -5
        // gives 0.75, and -20 gives 0 and the bottom colour. Corners 0 and 3 are the lower ones.
        s_c0 = LayoutToColor32(Color::Lerp(gb, gt, (size + lowY / fontScale) / size));
        s_c1 = LayoutToColor32(Color::Lerp(gb, gt, (size + highY / fontScale) / size));
        for (int32_t q = 0; q < quads; ++q) {
            Color32* k = cols->AddSlots(4);
            k[0] = s_c0;
            k[1] = s_c1;
            k[2] = s_c1;
            k[3] = s_c0;
        }
    };

    for (int32_t i = 0; i < length; ++i) {
        int32_t ch = c[i];
        if (ch == u'\n') {
            if (alignment != Alignment::Left) {
                Align(verts, indexOffset, x - finalSpacingX);
                indexOffset = verts->size;
            }
            x = 0.0f;
            y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < u' ') {
            prev = ch;
            continue;
        }
        if (encoding && ch == u'[' &&
            ParseSymbol(text, i, colors, premultiply, sub, bold, italic, underline, strike, ignoreColor)) {
            const Color top = colors->buffer->Get()[colors->size - 1];
            Color fc;
            // With ignoreColor the code's own colour is used and only the tint's alpha still
            // applies; otherwise the tint multiplies all of it.
            if (ignoreColor) {
                fc = top;
                fc.a *= mAlpha * tint.a;
            } else {
                fc = tint * top;
                fc.a *= mAlpha;
            }
            uc = LayoutToColor32(fc);
            for (int32_t k = 0, n = colors->size - 2; k < n; ++k) fc.a *= colors->buffer->Get()[k].a;
            // Built anew from the two settings after each code, so the colours of successive codes
            // do not pile up in the gradient.
            if (gradient) {
                gb = gradientBottom * fc;
                gt = gradientTop * fc;
            }
            --i;
            continue;
        }

        if (BMSymbol* symbol = LayoutSymbol(text, i, length)) {
            float v0x = x + static_cast<float>(symbol->get_offsetX()) * fontScale;
            float v1x = v0x + static_cast<float>(symbol->get_width()) * fontScale;
            // y counts down while vertices count up, hence the minus sign. With y 20, an offset of
            // 3, a height of 10 and fontScale 1, the top is at -23 and the bottom at -33.
            float v1y = -(y + static_cast<float>(symbol->get_offsetY()) * fontScale);
            float v0y = v1y - static_cast<float>(symbol->get_height()) * fontScale;
            const float advance = static_cast<float>(symbol->get_advance()) * fontScale;
            if (LayoutOverflows(x + advance)) {
                // At the start of a line a further wrap would gain no room, so printing stops; the
                // lines before were aligned when they ended.
                if (x == 0.0f) return;
                // The finished line is aligned before this quad joins the list, or the quad would
                // be shifted with it. The corners computed for the old line are then moved back by
                // x and down one line.
                LayoutAlignIfNeeded(verts, indexOffset, x);
                v0x -= x;
                v1x -= x;
                v0y -= finalLineHeight;
                v1y -= finalLineHeight;
                x = 0.0f;
                y += finalLineHeight;
            }
            LayoutAddQuad(verts, v0x, v0y, v1x, v1y);
            x += finalSpacingX + advance;
            i += LayoutSymbolRest(symbol, i, length);
            prev = 0;
            if (uvs != nullptr) {
                const MorvaEngine::Rect r = symbol->get_uvRect();
                Vector2* t = uvs->AddSlots(4);
                t[0] = Vector2{r.get_xMin(), r.get_yMin()};
                t[1] = Vector2{r.get_xMin(), r.get_yMax()};
                t[2] = Vector2{r.get_xMax(), r.get_yMax()};
                t[3] = Vector2{r.get_xMax(), r.get_yMin()};
            }
            if (cols != nullptr) {
                Color32 col = uc;
                if (symbolStyle != SymbolStyle::Colored) col = Color32{255, 255, 255, uc.a};
                cols->AddRepeated(col, 4);
            }
            continue;
        }

        GlyphInfo* g = table != nullptr ? BitmapGlyph(table, ch, prev) : GetGlyph(ch, prev);
        if (g == nullptr) continue;
        prev = ch;
        if (sub != 0) {
            // Glyphs with sub set are drawn at three quarters. With fontSize 20 and fontScale 1, a
            // sub of 1 lowers them by 8 and any other value raises them by 1. Changing the shared
            // record is harmless, as the next glyph request fills it again.
            g->v0 = g->v0 * 0.75f;
            g->v1 = g->v1 * 0.75f;
            const float shift = sub == 1 ? -fontScale * static_cast<float>(fontSize) * 0.4f
                                         : fontScale * static_cast<float>(fontSize) * 0.05f;
            g->v0.y += shift;
            g->v1.y += shift;
        }
        float v0x = x + g->v0.x, v1x = x + g->v1.x;
        float v0y = g->v0.y - y, v1y = g->v1.y - y;
        float a = g->advance;
        // Positive spacing after a glyph need not fit in the region, but negative spacing pulls
        // the end in. With the pen at 90, an advance of 10 and a spacing of -2, the end tested is
        // 98.
        if (finalSpacingX < 0.0f) a += finalSpacingX;
        if (LayoutOverflows(x + a)) {
            if (x == 0.0f) return;
            LayoutAlignIfNeeded(verts, indexOffset, x);
            v0x -= x;
            v1x -= x;
            v0y -= finalLineHeight;
            v1y -= finalLineHeight;
            x = 0.0f;
            y += finalLineHeight;
        }
        // Changing ch lets an underlined or struck space pass the IsSpace test below, so the line
        // runs on between words. g is still the space's own glyph, and prev already holds the
        // space.
        if (IsSpace(ch)) {
            if (underline)
                ch = u'_';
            else if (strike)
                ch = u'-';
        }
        // start and end are the pen positions around the glyph, and the underline or strike is
        // stretched between them. The pen moves before spaces are skipped, so they still take
        // their room.
        const float start = x;
        const float end = x + (sub != 0 ? (finalSpacingX + g->advance) * 0.75f : finalSpacingX + g->advance);
        x = end;
        if (IsSpace(ch)) continue;

        // Bold is made by drawing the glyph four times at the x and y pairs in mBoldOffset.
        // Vertices, texture coordinates and colours all have to grow by quads * 4, or the lists
        // fall out of step.
        const int32_t quads = bold ? 4 : 1;
        if (uvs != nullptr) {
            // A bitmap glyph is upright, so its other two corners follow from u0 and u2. A dynamic
            // font's four corners are used as given.
            if (font != nullptr) {
                toTexture(g->u0, g->u2);
                g->u1 = Vector2{g->u0.x, g->u2.y};
                g->u3 = Vector2{g->u2.x, g->u0.y};
            }
            for (int32_t q = 0; q < quads; ++q) {
                Vector2* t = uvs->AddSlots(4);
                t[0] = g->u0;
                t[1] = g->u1;
                t[2] = g->u2;
                t[3] = g->u3;
            }
        }
        if (cols != nullptr) {
            if (g->channel == 0 || g->channel == 15) {
                if (gradient)
                    addGradient(g->v0.y, g->v1.y, quads);
                else
                    cols->AddRepeated(uc, quads * 4);
            } else {
                // Packed fonts: the glyph's coverage is in one channel, which the packed shader picks.
                Color col = uc.ToColor() * 0.49f;
                // Scaling by 0.49 keeps every channel below one half, and adding 0.51 lifts the
                // chosen one above it, so the two can be told apart. White with channel 1 gives
                // blue 1.0 and 0.49 in the others.
                switch (g->channel) {
                    case 1:
                        col.b += 0.51f;
                        break;
                    case 2:
                        col.g += 0.51f;
                        break;
                    case 4:
                        col.r += 0.51f;
                        break;
                    case 8:
                        col.a += 0.51f;
                        break;
                    default:
                        break;
                }
                cols->AddRepeated(LayoutToColor32(col), quads * 4);
            }
        }
        // The top edge moves right and the bottom edge left by a tenth of the glyph's height: 2
        // units each way for a glyph 20 high.
        const float slant =
            italic ? ((v1y - v0y) / static_cast<float>(fontSize)) * static_cast<float>(fontSize) * 0.1f : 0.0f;
        for (int32_t q = 0; q < quads; ++q) {
            const float dx = bold ? mBoldOffset[q * 2] : 0.0f, dy = bold ? mBoldOffset[q * 2 + 1] : 0.0f;
            Vector3* v = verts->AddSlots(4);
            v[0] = Vector3{v0x + dx - slant, v0y + dy, 0.0f};
            v[1] = Vector3{v0x + dx + slant, v1y + dy, 0.0f};
            v[2] = Vector3{v1x + dx + slant, v1y + dy, 0.0f};
            v[3] = Vector3{v1x + dx - slant, v0y + dy, 0.0f};
        }

        if (underline || strike) {
            // This request refills the shared record, so g's values are gone from here on; what is
            // still needed was copied to start, end and y. Strike wins when both styles are on.
            GlyphInfo* dash = table != nullptr ? BitmapGlyph(table, strike ? u'-' : u'_', prev)
                                               : GetGlyph(strike ? u'-' : u'_', prev);
            if (dash == nullptr) continue;
            if (uvs != nullptr) {
                if (font != nullptr) toTexture(dash->u0, dash->u2);
                // All four corners sample the middle column of the dash, so its soft ends are not
                // stretched and the pieces under neighbouring characters join into one line.
                const float cx = (dash->u0.x + dash->u2.x) * 0.5f;
                for (int32_t q = 0; q < quads; ++q) {
                    Vector2* t = uvs->AddSlots(4);
                    t[0] = Vector2{cx, dash->u0.y};
                    t[1] = Vector2{cx, dash->u2.y};
                    t[2] = Vector2{cx, dash->u2.y};
                    t[3] = Vector2{cx, dash->u0.y};
                }
            }
            const float bottom = dash->v0.y - y, top = dash->v1.y - y;
            for (int32_t q = 0; q < quads; ++q) {
                const float dx = bold ? mBoldOffset[q * 2] : 0.0f, dy = bold ? mBoldOffset[q * 2 + 1] : 0.0f;
                LayoutAddQuad(verts, start + dx, bottom + dy, end + dx, top + dy);
            }
            if (cols != nullptr) {
                if (gradient)
                    addGradient(dash->v0.y, dash->v1.y, quads);
                else
                    cols->AddRepeated(uc, quads * 4);
            }
        }
    }
    // The last line has no newline or overflow to close it, so it is aligned here.
    LayoutAlignIfNeeded(verts, indexOffset, x);
}

// --- Character positions ---

void LiroText::PrintApproximateCharacterPositions(String* text, BetterList<Vector3>* verts,
                                                  BetterList<int32_t>* indices) {
    if (String::IsNullOrEmpty(text)) text = MORVA_LITERAL(" ");
    Prepare(text);
    const WidthSource widths = CurrentWidthSource();
    // Positions lie halfway down the glyph height, so the nearest row by vertical distance is the
    // row the point is on or closest to.
    const float half = static_cast<float>(fontSize) * fontScale * 0.5f;
    int32_t indexOffset = verts->size;
    float x = 0.0f, y = 0.0f;
    int32_t prev = 0;
    const int32_t length = text->Length();
    const char16_t* c = text->Chars();
    for (int32_t i = 0; i < length; ++i) {
        const int32_t ch = c[i];
        // Each visited character gives its position before it and, if it has a width, one after it
        // with the next index. For "ab" at 10 units each without spacing, the x values are 0, 10,
        // 10, 20 and the indices 0, 1, 1, 2. Each vertex has one index, which
        // GetApproximateCharacterIndex depends on.
        verts->Add(Vector3{x, -y - half, 0.0f});
        indices->Add(i);
        if (ch == u'\n') {
            LayoutAlignIfNeeded(verts, indexOffset, x);
            x = 0.0f;
            y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < u' ') {
            prev = 0;
            continue;
        }
        if (encoding && ch == u'[' && ParseSymbol(text, i)) {
            --i;
            continue;
        }
        BMSymbol* symbol = LayoutSymbol(text, i, length);
        float w;
        if (symbol == nullptr) {
            w = widths.Width(ch, prev);
            if (w == 0.0f) continue;
            w += finalSpacingX;
        } else {
            w = static_cast<float>(symbol->get_advance()) * fontScale + finalSpacingX;
        }
        if (LayoutOverflows(x + w)) {
            if (x == 0.0f) return;
            // The position before this character was already added and stays at the end of the old
            // line; the one after it goes on the new line.
            LayoutAlignIfNeeded(verts, indexOffset, x);
            x = w;
            y += finalLineHeight;
        } else {
            x += w;
        }
        verts->Add(Vector3{x, -y - half, 0.0f});
        indices->Add(i + 1);
        if (symbol != nullptr) {
            i += LayoutSymbolRest(symbol, i, length);
            prev = 0;
        } else {
            prev = ch;
        }
    }
    LayoutAlignIfNeeded(verts, indexOffset, x);
}

// Gives each drawn character one index and two vertices, its lower left and upper right corners,
// the layout GetExactCharacterIndex reads. Newlines, control characters, codes and characters
// without a width get no box.
void LiroText::PrintExactCharacterPositions(String* text, BetterList<Vector3>* verts, BetterList<int32_t>* indices) {
    if (String::IsNullOrEmpty(text)) text = MORVA_LITERAL(" ");
    Prepare(text);
    const WidthSource widths = CurrentWidthSource();
    const float full = static_cast<float>(fontSize) * fontScale;
    int32_t indexOffset = verts->size;
    float x = 0.0f, y = 0.0f;
    int32_t prev = 0;
    const int32_t length = text->Length();
    const char16_t* c = text->Chars();
    for (int32_t i = 0; i < length; ++i) {
        const int32_t ch = c[i];
        if (ch == u'\n') {
            LayoutAlignIfNeeded(verts, indexOffset, x);
            x = 0.0f;
            y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < u' ') {
            prev = 0;
            continue;
        }
        if (encoding && ch == u'[' && ParseSymbol(text, i)) {
            --i;
            continue;
        }
        BMSymbol* symbol = LayoutSymbol(text, i, length);
        float w;
        if (symbol == nullptr) {
            w = widths.Width(ch, prev);
            if (w == 0.0f) continue;
            w += finalSpacingX;
        } else {
            w = static_cast<float>(symbol->get_advance()) * fontScale + finalSpacingX;
        }
        if (LayoutOverflows(x + w)) {
            if (x == 0.0f) return;
            // The same character again at the start of the next line.
            LayoutAlignIfNeeded(verts, indexOffset, x);
            x = 0.0f;
            y += finalLineHeight;
            prev = 0;
            // Stepping back makes the loop visit the character again with x at 0. If it still
            // overflows there, the test above returns, so this cannot repeat forever.
            --i;
            continue;
        }
        indices->Add(i);
        verts->Add(Vector3{x, -y - full, 0.0f});
        // The box takes in the spacing after the glyph, so neighbouring boxes on a line touch
        // without a gap.
        verts->Add(Vector3{x + w, -y, 0.0f});
        x += w;
        if (symbol != nullptr) {
            i += LayoutSymbolRest(symbol, i, length);
            prev = 0;
        } else {
            prev = ch;
        }
    }
    LayoutAlignIfNeeded(verts, indexOffset, x);
}

int32_t LiroText::GetApproximateCharacterIndex(BetterList<Vector3>* verts, BetterList<int32_t>* indices, Vector2 pos) {
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    int32_t best = -1;
    const int32_t n = std::min(verts->size, indices->size);
    for (int32_t i = 0; i < n; ++i) {
        const Vector3 v = verts->buffer->Get()[i];
        const float dy = std::fabs(pos.y - v.y);
        // The row is chosen first and the column second: a vertically closer row always wins and
        // resets minX, and horizontal distance decides only among equal rows. This works because
        // all positions of a line share the same y. On a tie the earlier entry stays: for x values
        // 0, 10, 10, 20 and a point at 14, the second entry is taken.
        if (dy > minY) continue;
        const float dx = std::fabs(pos.x - v.x);
        if (dy < minY) {
            minY = dy;
            minX = dx;
            best = i;
        } else if (dx < minX) {
            minX = dx;
            best = i;
        }
    }
    return best < 0 ? 0 : indices->buffer->Get()[best];
}

int32_t LiroText::GetExactCharacterIndex(BetterList<Vector3>* verts, BetterList<int32_t>* indices, Vector2 pos) {
    for (int32_t i = 0; i < indices->size; ++i) {
        // Entry i owns vertices 2i and 2i + 1. Edges count as inside, so a point on the border of
        // two boxes belongs to the earlier one. The result 0 means either that no box was hit or
        // that the hit box has index 0.
        const int32_t lower = i * 2, upper = lower + 1;
        if (upper >= verts->size) break;
        const Vector3 a = verts->buffer->Get()[lower], b = verts->buffer->Get()[upper];
        if (pos.x < a.x || pos.x > b.x || pos.y < a.y || pos.y > b.y) continue;
        return indices->buffer->Get()[i];
    }
    return 0;
}

void LiroText::PrintCaretAndSelection(String* text, int32_t start, int32_t end, BetterList<Vector3>* caret,
                                      BetterList<Vector3>* highlight) {
    if (String::IsNullOrEmpty(text)) text = MORVA_LITERAL(" ");
    Prepare(text);
    // The caret belongs at the end as passed in, so it is saved before the swap. A selection made
    // backwards, from 7 to 3, thus keeps its caret at 3 while the range runs from 3 to 7.
    const int32_t caretPos = end;
    if (start > end) std::swap(start, end);
    const float h = static_cast<float>(fontSize) * fontScale;
    int32_t caretOffset = caret != nullptr ? caret->size : 0;
    int32_t highlightOffset = highlight != nullptr ? highlight->size : 0;
    const int32_t length = text->Length();
    const char16_t* c = text->Chars();
    float x = 0.0f, y = 0.0f;
    int32_t prev = 0, index = 0;
    bool highlighting = false, caretSet = false;
    Vector3 last0{0.0f, 0.0f, 0.0f}, last1{0.0f, 0.0f, 0.0f};
    auto box = [](BetterList<Vector3>* list, float x0, float bottom, float x1, float top) {
        LayoutAddQuad(list, x0, bottom, x1, top);
    };
    // Ends the line for both lists: the caret's is aligned and closed, the selection's run closed (or a
    // newline inside the selection marked) and aligned.
    auto endLine = [&](int32_t at) {
        if (caret != nullptr && caretSet) {
            if (alignment != Alignment::Left) Align(caret, caretOffset, x - finalSpacingX);
            // Dropping the pointer marks the caret as finished, so the following lines neither
            // draw it again nor align it a second time.
            caret = nullptr;
        }
        if (highlight != nullptr) {
            if (highlighting) {
                highlighting = false;
                // A run is opened with its two left corners and closed with the right corners of
                // the last measured character, top before bottom, which completes one quad in
                // LayoutAddQuad's order.
                highlight->Add(last1);
                highlight->Add(last0);
            } else if (start <= at && end > at) {
                box(highlight, x, -y - h, x + 2.0f, -y);
            }
            LayoutAlignIfNeeded(highlight, highlightOffset, x);
        }
    };

    for (; index < length; ++index) {
        // The test is not for equality, because the loop jumps over codes and symbols. A caret at
        // 5 inside a code that covers 3 to 8 is drawn when the loop arrives at 9.
        if (caret != nullptr && !caretSet && caretPos <= index) {
            caretSet = true;
            box(caret, x - 1.0f, -y - h, x + 1.0f, -y);
        }
        const int32_t ch = c[index];
        if (ch == u'\n') {
            endLine(index);
            x = 0.0f;
            y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < u' ') {
            prev = 0;
            continue;
        }
        if (encoding && ch == u'[' && ParseSymbol(text, index)) {
            --index;
            continue;
        }
        BMSymbol* symbol = LayoutSymbol(text, index, length);
        // The width leaves out the spacing here, so highlight corners end at the glyph; the
        // overflow test and the pen add it themselves.
        const float w =
            symbol != nullptr ? static_cast<float>(symbol->get_advance()) * fontScale : GetGlyphWidth(ch, prev);
        if (w != 0.0f) {
            float v0x = x, v1x = x + w, v0y = -y - h, v1y = -y;
            if (LayoutOverflows(v1x + finalSpacingX)) {
                if (x == 0.0f) return;
                // Runs before last0 and last1 are updated, so an open run is closed at the
                // previous character, still on the old line. The character itself then opens a new
                // run on the next line if it is selected.
                endLine(index);
                v0x -= x;
                v1x -= x;
                v0y -= finalLineHeight;
                v1y -= finalLineHeight;
                x = 0.0f;
                y += finalLineHeight;
            }
            x = v0x + w + finalSpacingX;
            if (highlight != nullptr) {
                // start is included and end is not, so a selection from 2 to 4 covers characters 2
                // and 3.
                if (start > index || end <= index) {
                    if (highlighting) {
                        highlighting = false;
                        highlight->Add(last1);
                        highlight->Add(last0);
                    }
                } else if (!highlighting) {
                    highlighting = true;
                    highlight->Add(Vector3{v0x, v0y, 0.0f});
                    highlight->Add(Vector3{v0x, v1y, 0.0f});
                }
            }
            last0 = Vector3{v1x, v0y, 0.0f};
            last1 = Vector3{v1x, v1y, 0.0f};
            prev = ch;
        }
        if (symbol != nullptr) {
            index += LayoutSymbolRest(symbol, index, length);
            prev = 0;
        }
    }

    if (caret != nullptr) {
        // A caret position at or beyond the end of the text was never reached in the loop, so the
        // caret goes behind the last character.
        if (!caretSet) box(caret, x - 1.0f, -y - h, x + 1.0f, -y);
        if (alignment != Alignment::Left) Align(caret, caretOffset, x - finalSpacingX);
    }
    if (highlight != nullptr) {
        if (highlighting) {
            highlight->Add(last1);
            // Marks a selection that reaches the end of the text with no run open. Selecting all
            // of "ab\n" closes the first line's run at the newline, and the empty second line gets
            // a box 2 units wide.
            highlight->Add(last0);
        } else if (start < index && end == index) {
            box(highlight, x, -y - h, x + 2.0f, -y);
        }
        LayoutAlignIfNeeded(highlight, highlightOffset, x);
    }
}
