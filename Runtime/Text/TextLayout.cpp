/*
 * Lays text out into vertex quads and per-material index lists in one pass over the characters.
 * Prepare parses the markup, scales the tag sizes, requests the glyphs and sizes the per-character
 * arrays; Run calls it if that has not happened yet. Quad i belongs to character i, tags and white
 * space included, so ranges of characters can be moved as ranges of vertices. Run writes each quad
 * at the pen, and when a line ends its characters are shifted for alignment and baseline. The
 * pen's y grows downwards and ends as the total height.
 */
#include "Runtime/Text/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Text/Font.h"

namespace {

constexpr uint16_t kLayoutSpace = 32;
constexpr uint16_t kLayoutTab = 9;
constexpr uint16_t kLayoutLineFeed = 10;

// Sizes computed from tags and factors stay within what a glyph request accepts; NaN becomes 0.
int ClampLayoutSize(float size) {
    if (!(size > 0.0f)) return 0;
    return int(std::min(size, float(kMaxRichTextSize)));
}

UI::UIColor32 ToVertexColor(const ColorRGBA32& c) { return UI::UIColor32{c.r, c.g, c.b, c.a}; }

}  // namespace

// A null text or a count of zero or less becomes an empty range. The base size is rounded to the
// nearest whole number: 13 at a ratio of 1.5 is 19.5 and becomes 20. Material 0 writes to the
// caller's index list when one is given, and its old content is dropped.
TextLayout::TextLayout(const uint16_t* text, int count, Morva::Font& font, const TextLayoutSettings& settings,
                       std::vector<UI::UIVertex>& vertices, std::vector<uint16_t>* baseIndices)
    : m_Text(text != nullptr && count > 0 ? text : nullptr, text != nullptr && count > 0 ? text + count : nullptr),
      m_Font(font),
      m_Settings(settings),
      m_Vertices(vertices),
      m_BaseSize(ClampLayoutSize(std::floor(
          float(settings.fontSize != 0 ? settings.fontSize : font.GetFontSize()) * settings.sizeRatio + 0.5f))),
      m_Stack(settings.color, m_BaseSize, settings.style),
      m_BaseIndices(baseIndices != nullptr ? baseIndices : &m_Indices[0]) {
    m_BaseIndices->clear();
    if (!std::isfinite(m_Settings.wrapWidth)) m_Settings.wrapWidth = 0;
    // Only NaN is replaced here, because an infinite height is a usable way to say "no limit". A
    // wrap width of 0 turns wrapping off.
    if (std::isnan(m_Settings.maxHeight)) m_Settings.maxHeight = 0;
    if (!std::isfinite(m_Settings.lineSpacing)) m_Settings.lineSpacing = 1;
    if (!std::isfinite(m_Settings.scale)) m_Settings.scale = 1;
}

float TextLayout::RoundPixel(float v) const { return m_Settings.pixelCorrect ? std::floor(v + 0.5f) : v; }

// Positions outside the array are ignored; it holds one entry per laid-out character plus one for
// the final line feed.
void TextLayout::SetHeight(int p, float height) {
    if (p >= 0 && p < int(m_Heights.size())) m_Heights[size_t(p)] = height;
}

// Returns whether the first line fits the height.
bool TextLayout::Prepare() {
    m_Changes.clear();
    if (m_Settings.richText) ParseRichTextTags(m_Text.data(), int(m_Text.size()), m_Changes);

    m_MaterialCount = 1;
    int smallestTagSize = INT_MAX;
    for (TextFormatChange& change : m_Changes) {
        if (change.flags & kFormatSize) {
            // Sizes are rewritten inside the records, so the glyph request and the format stack
            // later see the same numbers. Size 0 means the base size, which already contains
            // sizeRatio and is therefore multiplied by scale alone.
            if (change.format.size != 0)
                change.format.size =
                    ClampLayoutSize(float(change.format.size) * m_Settings.scale * m_Settings.sizeRatio);
            else
                change.format.size = ClampLayoutSize(float(m_BaseSize) * m_Settings.scale);
            smallestTagSize = std::min(smallestTagSize, change.format.size);
        }
        if (change.flags & (kFormatMaterial | kFormatQuad)) {
            if (change.format.material >= kMaxTextMaterials || change.format.material < 0) {
                ReportLogMessage(FormatString("Only %d materials are allowed per TextMesh.", kMaxTextMaterials),
                                 __LINE__, kLogModeWarning);
                change.format.material = 0;
            }
            // One more than the highest material in use, so materials 0 and 3 give 4. AddIndices
            // uses it as its bound.
            m_MaterialCount = std::max(m_MaterialCount, change.format.material + 1);
        }
    }
    // The default line height is a lower bound that taller characters raise, so it comes from the
    // smallest size in use. With base 20 and a tag of 10, a line made up of size 10 alone can stay
    // low.
    const int heightSize = std::min(m_BaseSize, smallestTagSize);

    // Both requests come before any glyph rectangle is read, so a rebuild of the glyph texture they
    // cause is seen by the whole run.
    const uint16_t space = kLayoutSpace;
    // Requested on its own because the tab width needs the advance of a space even when the text
    // contains none.
    m_Font.RequestCharactersInTexture(&space, 1, m_BaseSize, m_Settings.style);
    m_Font.RequestCharactersInTexture(m_Text.data(), int(m_Text.size()), m_BaseSize, m_Settings.style, &m_Changes);

    float spaceAdvance = m_Font.GetGlyphAdvance(kLayoutSpace, m_BaseSize, m_Settings.style);
    if (spaceAdvance == 0) spaceAdvance = 4;
    // A tab size of 0 (or less) would make every tab stop divide by zero: the stops are then 1 pixel.
    const double tabWidth = std::trunc(double(spaceAdvance) * double(m_Settings.tabSize));
    // The bounds are checked in double before the conversion to int; NaN fails both comparisons
    // and gives 1.
    m_TabWidth = tabWidth >= 1 && tabWidth < 1e7 ? int(tabWidth) : (tabWidth >= 1e7 ? 10000000 : 1);

    m_DefaultLineHeight = RoundPixel(m_Font.LineSpacingForSize(heightSize) * m_Settings.lineSpacing);
    m_LineHeight = m_DefaultLineHeight;

    m_PenX = m_PenY = 0;
    // Fewer than four vertex records leave no room even for the final line feed: nothing is laid out.
    const int64_t byVertices = m_Vertices.size() >= 4 ? (int64_t(m_Vertices.size()) - 4) / 4 : -1;
    // Four vertices are kept back for the final line feed: 40 vertices leave room for 9
    // characters.
    int64_t limit = std::min<int64_t>(byVertices, int64_t(m_Text.size()));
    // Indices are 16 bits wide. The largest limit that passes is 16382, which needs 65532
    // vertices.
    if (4 * limit + 4 >= 65536) limit = kMaxLaidOutCharacters;
    m_Limit = int(limit);  // negative: not even room for the final line feed
    const size_t entries = m_Limit >= 0 ? size_t(m_Limit) + 1 : 0;
    m_Heights.assign(entries, 0.0f);
    m_CursorPositions.assign(entries, Vector2f());
    m_CharacterWidths.assign(entries, 0.0f);
    m_QuadCount = 0;
    m_Prepared = true;

    m_Fits = m_DefaultLineHeight <= m_Settings.maxHeight;
    return m_Fits;
}

// Collapses the four corners onto the pen, and no indices are added, so nothing is drawn. It keeps
// the numbering intact for tags, spaces, tabs and line feeds.
void TextLayout::WriteEmptyQuad(int p) {
    UI::UIVertex* quad = &m_Vertices[size_t(p) * 4];
    for (int k = 0; k < 4; ++k) {
        quad[k].position[0] = m_PenX;
        quad[k].position[1] = m_PenY;
        quad[k].position[2] = 0;
    }
    m_QuadCount = std::max(m_QuadCount, p + 1);
}

// For a glyph b is the quad's first vertex; for an image it is the one after its last. Both give
// the same winding: with b = 20 a glyph uses 21, 22, 20, 22, 23, 20 for quad 5, and an image 17,
// 18, 16, 18, 19, 16 for quad 4.
void TextLayout::AddIndices(int material, int b, bool image) {
    if (material < 0 || material >= m_MaterialCount) material = 0;
    std::vector<uint16_t>& list = material == 0 ? *m_BaseIndices : m_Indices[material];
    const size_t at = list.size();
    list.resize(at + 6);
    uint16_t* v = list.data() + at;
    if (image) {
        v[0] = uint16_t(b - 3), v[1] = uint16_t(b - 2), v[2] = uint16_t(b - 4);
        v[3] = uint16_t(b - 2), v[4] = uint16_t(b - 1), v[5] = uint16_t(b - 4);
    } else {
        v[0] = uint16_t(b + 1), v[1] = uint16_t(b + 2), v[2] = uint16_t(b);
        v[3] = uint16_t(b + 2), v[4] = uint16_t(b + 3), v[5] = uint16_t(b);
    }
}

bool TextLayout::Run() {
    if (!m_Prepared) Prepare();
    if (m_Limit < 0) return false;
    const int c = m_Limit;
    // Runs up to and including c, where an imaginary line feed closes the last line.
    for (int p = 0;; ++p) {
        // May move p past one or more tags, so the character is read afterwards.
        ApplyFormatChanges(p);
        const uint16_t ch = p < c ? m_Text[size_t(p)] : kLayoutLineFeed;
        m_CursorPositions[size_t(p)] = Vector2f(m_PenX, m_PenY);
        if (ch == kLayoutTab) {
            if (!AddTab(p)) return false;
        } else if (ch == kLayoutSpace) {
            AddSpace(p);
        } else if (ch == kLayoutLineFeed) {
            if (!AddLineBreak(p)) {
                // At the final line feed nothing follows, so a lack of room for another line does
                // not count as overflow there.
                m_Fits = m_Fits && p == c;
                if (!m_Settings.generateOutOfBounds) return m_Fits;
            }
        } else if (!AddGlyph(ch, p)) {
            return false;
        }
        if (p >= c) return m_Fits;
    }
}

// Applies every record due at p and leaves p on the first character that is not part of a tag.
// Adjacent tags are taken in one call. The implied closing of a quad starts before the advanced p,
// which is why the test is "at or before", and its length of 0 leaves p alone.
void TextLayout::ApplyFormatChanges(int& p) {
    const int c = m_Limit;
    while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].start <= p) {
        const TextFormatChange& change = m_Changes[m_NextChange];
        const int64_t end = int64_t(p) + std::max(0, change.length);
        // A tag running past the laid-out text is clipped there and never applied; its characters
        // below the limit still get their empty quads so quad i stays character i.
        const int last = int(std::min<int64_t>(end, c));
        for (int i = p; i < last; ++i) {
            WriteEmptyQuad(i);
            SetHeight(i, m_LineHeight);
        }
        if (end > c) {
            p = c;
            SetHeight(c, m_LineHeight);
            m_NextChange = m_Changes.size();
            return;
        }
        p = int(end);
        m_Stack.Apply(change);
        // Runs after Apply, so the image sees the size, colour and material set in its own tag.
        if ((change.flags & kFormatQuad) && !(change.flags & kFormatClosing) && change.length > 0)
            AddInlineImage(change, p);
        ++m_NextChange;
    }
    // The height only changes with the top size: most characters reuse the last one.
    const int size = m_Stack.Top().size;
    if (size != m_HeightCacheSize) {
        m_HeightCacheSize = size;
        m_HeightCacheValue = RoundPixel(m_Font.LineSpacingForSize(size) * m_Settings.lineSpacing);
    }
    SetHeight(p, m_HeightCacheValue);
}

void TextLayout::AddInlineImage(const TextFormatChange& change, int p) {
    const TextFormat& top = m_Stack.Top();
    const float ascent = m_Font.GetAscent();
    // A dynamic font without its own size scales the image by the base size instead of dividing by 0.
    float reference = float(m_Font.GetFontSize());
    if (reference == 0 && m_Font.IsDynamic()) reference = float(m_BaseSize);
    // The ascent is scaled by the current size relative to the reference: 32 over 16 with an
    // ascent of 14 gives a height of 28.
    float h = ascent;
    if (reference != 0) h = (float(top.size != 0 ? top.size : reference) / reference) * ascent;
    const TextFormat& q = change.format;
    // The width follows the proportions of the texture rectangle: a height of 28 with a 2 by 1
    // rectangle gives 56. A rectangle without height gives 0.
    float w = q.quadHeight != 0 ? h * (q.quadWidth / q.quadHeight) : 0.0f;
    if (!std::isfinite(w)) w = 0;

    const float x = m_PenX, y = m_PenY;
    // p is already behind the tag, so the image goes into the quad of the tag's last character;
    // the quads before it stay empty.
    UI::UIVertex* quad = &m_Vertices[size_t(p - 1) * 4];
    const float positions[4][2] = {{x, y + ascent - h}, {x + w, y + ascent - h}, {x + w, y + ascent}, {x, y + ascent}};
    const float uvs[4][2] = {{q.quadX, q.quadY + q.quadHeight},
                             {q.quadX + q.quadWidth, q.quadY + q.quadHeight},
                             {q.quadX + q.quadWidth, q.quadY},
                             {q.quadX, q.quadY}};
    for (int k = 0; k < 4; ++k) {
        quad[k].position[0] = positions[k][0];
        quad[k].position[1] = positions[k][1];
        quad[k].position[2] = 0;
        quad[k].uv0[0] = uvs[k][0];
        quad[k].uv0[1] = uvs[k][1];
        quad[k].color = ToVertexColor(top.color);
    }
    m_PenX += RoundPixel(w);
    m_LineWidth = m_PenX;
    m_LineHeight = std::max(m_LineHeight, w);
    AddIndices(top.material, 4 * p, true);
}

// Writes the glyph's quad at the pen first and tests the width afterwards, because Wrap may have
// to move this quad together with its word. Returns false when the glyph would need a line that
// does not fit and must not be generated.
bool TextLayout::AddGlyph(uint16_t ch, int p) {
    const TextFormat& top = m_Stack.Top();
    FontCharacterRect vert, uv;
    bool flipped = false;
    m_Font.GetGlyphRects(ch, top.size, top.style, vert, uv, flipped);
    const float a = RoundPixel(m_Font.GetGlyphAdvance(ch, top.size, top.style));
    m_CharacterWidths[size_t(p)] = a;
    const float vx = RoundPixel(vert.x), vy = RoundPixel(vert.y);
    const float vw = RoundPixel(vert.width), vh = RoundPixel(vert.height);

    const auto& kerning = m_Font.GetLayout().m_KerningValues;
    // A negative previous glyph means there is none yet. The kerning moves the pen before the
    // position is read, so it shifts this glyph: a stored 2 at font size 16 becomes 4 at base size
    // 32.
    if (!kerning.empty() && m_PreviousGlyph >= 0) {
        auto it = kerning.find(std::make_pair(uint16_t(m_PreviousGlyph), ch));
        if (it != kerning.end()) {
            float k = it->second;
            // Kerning is stored at the font's own size; a font without one keeps the stored value.
            if (m_BaseSize != 0 && m_Font.GetFontSize() != 0)
                k = RoundPixel(k * float(m_BaseSize) / float(m_Font.GetFontSize()));
            if (std::isfinite(k)) m_PenX += k;
        }
    }

    const float x = m_PenX, y = m_PenY;
    UI::UIVertex* quad = &m_Vertices[size_t(p) * 4];
    const float positions[4][2] = {
        {x + vx, y - vy}, {x + vx + vw, y - vy}, {x + vx + vw, y - (vy + vh)}, {x + vx, y - (vy + vh)}};
    float uvs[4][2] = {
        {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
    // Exchanging two opposite corners transposes the texture rectangle, for glyphs stored with
    // their axes swapped.
    if (flipped) std::swap(uvs[0], uvs[2]);
    const UI::UIColor32 color = ToVertexColor(top.color);
    for (int k = 0; k < 4; ++k) {
        quad[k].position[0] = positions[k][0];
        quad[k].position[1] = positions[k][1];
        quad[k].position[2] = 0;
        quad[k].uv0[0] = uvs[k][0];
        quad[k].uv0[1] = uvs[k][1];
        quad[k].color = color;
    }
    m_QuadCount = std::max(m_QuadCount, p + 1);
    AddIndices(top.material, 4 * p, false);

    m_LineHeight = std::max(m_LineHeight, HeightAt(p));
    // With a width of 100, a pen at 95 and an advance of 8, 103 is too wide and the line breaks.
    if (m_Settings.wrapWidth > 0 && m_PenX + a > m_Settings.wrapWidth) {
        if (!Wrap(p)) {
            // The glyph that did not fit is taken back with its triangles, so no index names a vertex
            // beyond the written ones.
            const int material = top.material >= 0 && top.material < m_MaterialCount ? top.material : 0;
            std::vector<uint16_t>& list = material == 0 ? *m_BaseIndices : m_Indices[material];
            list.resize(list.size() >= 6 ? list.size() - 6 : 0);
            return false;
        }
    }
    m_WordWidth += a;
    m_PenX += a;
    // Pending spaces join the line width only once a glyph follows them, so trailing spaces do not
    // shift an aligned line.
    m_LineWidth += a + m_PendingSpaceWidth;
    m_PendingSpaceWidth = 0;
    m_PendingSpaceCount = 0;
    m_PreviousGlyph = ch;
    return true;
}

// Closes the current line before the last word and carries that word, including the glyph at p, to
// the next line. Returns false when the next line does not fit and must not be generated; the word
// then stays on this line without the glyph at p.
bool TextLayout::Wrap(int p) {
    if (m_WordStart == m_LineStart) {
        // No space or tab since the line began: break inside the word, before this glyph.
        m_WordStart = p;
        m_WordWidth = 0;
        m_WordStartX = m_PenX;
        m_LineWidthAtBreak = m_PenX;
    }
    // Measured again from the characters, because m_LineHeight may already include the word that
    // is about to leave.
    float closedHeight = HeightAt(m_LineStart);
    for (int i = m_LineStart; i < m_WordStart; ++i) closedHeight = std::max(closedHeight, HeightAt(i));
    float nextHeight = m_DefaultLineHeight;
    for (int i = m_WordStart; i <= p; ++i) nextHeight = std::max(nextHeight, HeightAt(i));
    m_LineHeight = nextHeight;

    bool stop = false;
    // Both heights must fit: at y 40, with two lines of 20 and a limit of 70, 80 is too much.
    if (m_PenY + closedHeight + nextHeight > m_Settings.maxHeight) {
        m_Fits = false;
        if (!m_Settings.generateOutOfBounds) {
            stop = true;
            // The word stays after all, so its characters count towards this line's height again.
            for (int i = m_WordStart; i < p; ++i) closedHeight = std::max(closedHeight, HeightAt(i));
        }
    }
    const float d = BaselineOffset(closedHeight);
    if (d != 0) MoveCharacters(m_LineStart, stop ? p : m_WordStart, 0, d);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(closedHeight);

    if (stop) {
        m_QuadCount = p;  // the glyph that did not fit is taken back
        // Trailing spaces are left out of both the moved range and the width.
        AlignLine(m_LineStart, std::max(m_LineStart, p - m_PendingSpaceCount), m_PenX - m_PendingSpaceWidth);
        m_WidestLine = std::max(m_WidestLine, m_PenX);
        m_PenY += closedHeight;
        return false;
    }
    // Aligned by the width before the spaces at the break. The carried word is not aligned yet;
    // that happens when its own line closes.
    AlignLine(m_LineStart, m_WordStart, m_LineWidthAtBreak);
    m_WidestLine = std::max(m_WidestLine, m_WordStartX);
    m_PenY += closedHeight;
    // The word was placed on the old line, so it moves left by its start and down by the closed
    // height. A word starting at 60 with the pen at 95 leaves the pen at 35 on the new line.
    MoveCharacters(m_WordStart, p + 1, -m_WordStartX, closedHeight);
    m_PenX -= m_WordStartX;
    m_LineWidth = m_WordWidth;
    m_LineStart = m_WordStart;
    m_WordStartX = 0;
    return true;
}

// Does not wrap by itself, however wide the line gets; the next glyph does that. It marks the
// character after it as the start of a new word.
void TextLayout::AddSpace(int p) {
    WriteEmptyQuad(p);
    const TextFormat& top = m_Stack.Top();
    const float a = m_Font.GetGlyphAdvance(kLayoutSpace, top.size, top.style);  // never rounded
    m_CharacterWidths[size_t(p)] = a;
    // Taken at the first space of a run, so it holds the width without any of them.
    if (m_PendingSpaceWidth == 0) m_LineWidthAtBreak = m_PenX;
    m_PendingSpaceWidth += a;
    m_PendingSpaceCount += 1;
    m_WordStart = p + 1;
    m_WordWidth = 0;
    m_WordStartX = m_PenX + a;
    m_PenX += a;
}

bool TextLayout::AddTab(int p) {
    if (m_PendingSpaceWidth == 0) m_LineWidthAtBreak = m_PenX;
    m_PendingSpaceWidth = 0;
    m_PendingSpaceCount = 0;
    // Goes to the next stop strictly to the right: with stops every 16, a pen at 10 moves to 16
    // and a pen at 16 moves to 32.
    const double stop = double(m_TabWidth) * (std::floor(double(m_PenX) / double(m_TabWidth)) + 1.0);
    const float t = float(stop);
    if (m_Settings.wrapWidth > 0 && t > m_Settings.wrapWidth) {
        // The tab ends the line like a line feed; its advance is not carried to the next line.
        WriteEmptyQuad(p);
        m_CharacterWidths[size_t(p)] = 0;
        CloseLine(p);
        if (m_PenY + HeightAt(p) > m_Settings.maxHeight) {
            m_Fits = false;
            if (!m_Settings.generateOutOfBounds) return false;
        }
        ResetLine(p);
        return true;
    }
    // The pen moves before the quad is written, so the empty quad lies at the stop.
    m_PenX = t;
    m_LineWidth = t;
    WriteEmptyQuad(p);
    m_WordStart = p + 1;
    m_WordWidth = 0;
    m_WordStartX = t;
    return true;
}

// Finishes the line with the break character at p included. The y position advances last, after
// the line has been aligned, shifted and recorded.
void TextLayout::CloseLine(int p) {
    AlignLine(m_LineStart, p + 1, m_LineWidth);
    const float d = BaselineOffset(m_LineHeight);
    if (d != 0) MoveCharacters(m_LineStart, p + 1, 0, d);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(m_LineHeight);
    m_WidestLine = std::max(m_WidestLine, m_LineWidth);
    m_PenY += m_LineHeight;
}

void TextLayout::ResetLine(int p) {
    m_LineHeight = m_DefaultLineHeight;
    m_PenX = 0;
    m_LineWidth = 0;
    m_PendingSpaceWidth = 0;
    m_PendingSpaceCount = 0;
    // Equal word and line starts tell Wrap that the line has no break point yet; Wrap then sets
    // the remaining word values itself.
    m_WordStart = m_LineStart = p + 1;
}

// Returns whether another line as high as the one at p would fit. When it would not and nothing
// may be generated beyond the limit, the line state is left as it was.
bool TextLayout::AddLineBreak(int p) {
    WriteEmptyQuad(p);
    m_CharacterWidths[size_t(p)] = 0;
    CloseLine(p);
    const bool nextFits = !(m_PenY + HeightAt(p) > m_Settings.maxHeight);
    if (!nextFits && !m_Settings.generateOutOfBounds) return false;
    ResetLine(p);
    return nextFits;
}

// How far a line's characters move down to make room for its tallest size. For a dynamic font with
// ascent 12 and size 16, a line height that corresponds to size 32 gives 12 * (2 - 1) = 12. The
// height is divided by the line spacing first because it was stored multiplied by it.
float TextLayout::BaselineOffset(float lineHeight) const {
    if (m_Font.IsDynamic()) {
        const float fontSize = float(m_Font.GetFontSize());
        if (fontSize == 0) return 0;
        const float height = m_Settings.lineSpacing > 0 ? lineHeight / m_Settings.lineSpacing : lineHeight;
        const float d = RoundPixel(m_Font.GetAscent() * (m_Font.FontSizeForLineHeight(height) / fontSize - 1.0f));
        return std::isfinite(d) ? d : 0.0f;
    }
    return lineHeight - m_DefaultLineHeight;
}

// Moves the half-open range of quads together with their cursor positions, which must stay in
// step. The clamp keeps the range within the arrays and still lets the final line feed move.
void TextLayout::MoveCharacters(int begin, int end, float dx, float dy) {
    begin = std::max(begin, 0);
    end = std::min(end, m_Limit + 1);
    for (int i = begin; i < end; ++i) {
        UI::UIVertex* quad = &m_Vertices[size_t(i) * 4];
        for (int k = 0; k < 4; ++k) {
            quad[k].position[0] += dx;
            quad[k].position[1] += dy;
        }
        m_CursorPositions[size_t(i)].x += dx;
        m_CursorPositions[size_t(i)].y += dy;
    }
}

// Lines are laid out from x = 0, which then becomes the anchor: a width of 50 moves by -25 when
// centred and by -50 when right-aligned.
void TextLayout::AlignLine(int begin, int end, float width) {
    if (m_Settings.alignment == 1)
        MoveCharacters(begin, end, -RoundPixel(width / 2), 0);
    else if (m_Settings.alignment == 2)
        MoveCharacters(begin, end, -width, 0);
}

// Useful after Run, when the widest line and the final y are known. The left edge mirrors the
// shifts made by AlignLine.
Rectf TextLayout::GetBounds() const {
    const float w = RoundPixel(m_WidestLine);
    switch (m_Settings.alignment) {
        case 0:
            return Rectf(0, 0, w, m_PenY);
        case 1:
            return Rectf(-RoundPixel(m_WidestLine / 2), 0, w, m_PenY);
        case 2:
            return Rectf(-w, 0, w, m_PenY);
        default:
            return Rectf(0, 0, 0, m_PenY);
    }
}
