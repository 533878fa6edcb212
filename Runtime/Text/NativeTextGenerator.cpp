/*
 * Lays out one text and places it in its box. Populate scales sizes and extents, runs one layout
 * pass, or several while searching for a size that fits, and moves the last pass's result around
 * the pivot. The passes share one vertex array, sized from the text length and finally trimmed to
 * the written count. The populated flag drops first and rises last, so the counts read zero after
 * a call without a font.
 */
#include "Runtime/Text/NativeTextGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace {

// Whole-pixel sizes from the canvas scale, capped; NaN and negatives become 0.
int ScaledGeneratorSize(float size, float scale) {
    const float v = std::floor(size * scale);
    // The negated test also catches NaN, which fails every ordered comparison. The cap comes
    // before the cast because a float beyond int's range has no defined conversion.
    if (!(v > 0)) return 0;
    return int(std::min(v, float(kMaxTextGeneratorFontSize)));
}

UI::UIVertex DefaultGeneratorVertex() {
    UI::UIVertex v{};
    v.normal[2] = -1;
    v.color = UI::UIColor32{255, 255, 255, 255};
    v.tangent[0] = 1;
    v.tangent[3] = -1;
    return v;
}

}  // namespace

void NativeTextGenerator::SizeVertexArray(size_t records) {
    // More records than the layout can address would only cost memory: 16382 characters and the
    // final line feed.
    records = std::min(records, size_t(4) * (kMaxLaidOutCharacters + 1));
    // Records already present keep their contents; only added ones get the default vertex.
    m_Vertices.resize(records, DefaultGeneratorVertex());
}

bool NativeTextGenerator::Populate(const char* text, const TextGenerationParameters& parameters) {
    m_Populated = false;
    Morva::Font* font = parameters.font;
    if (font == nullptr) return false;
    const int anchor = parameters.textAnchor;
    // The remainder by 3 is the column and the quotient the row, so anchor 5 is the right column
    // of the middle row.
    const int alignment = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;

    float scale = parameters.scaleFactor;
    if (!std::isfinite(scale)) scale = 1;
    const float ex = parameters.extents.x * scale + 0.0001f;
    const float ey = parameters.extents.y * scale + 0.0001f;
    TextLayoutSettings settings;
    settings.color = parameters.color;
    settings.wrapWidth = parameters.horizontalOverflow == 1 ? FLT_MAX : ex;
    settings.maxHeight = parameters.verticalOverflow == 1 ? FLT_MAX : ey;
    settings.richText = parameters.richText;
    settings.style = parameters.fontStyle;
    settings.scale = scale;
    settings.lineSpacing = parameters.lineSpacing;
    settings.alignment = alignment;
    settings.tabSize = 4;
    settings.pixelCorrect = true;
    settings.generateOutOfBounds = parameters.generateOutOfBounds;

    const bool bestFit = parameters.resizeTextForBestFit;
    const int fs = ScaledGeneratorSize(float(parameters.fontSize), scale);
    const int cappedMin = ScaledGeneratorSize(float(parameters.resizeTextMinSize), scale);
    int lo = cappedMin;
    int hi = ScaledGeneratorSize(float(std::max(parameters.resizeTextMinSize, parameters.resizeTextMaxSize)), scale);
    int s0 = fs;
    if (bestFit) {
        if (s0 > hi) s0 = hi;
        if (s0 < lo) s0 = lo;
    }
    settings.fontSize = s0;
    int best = s0;

    const size_t utf8Bytes = text != nullptr ? std::strlen(text) : 0;
    // UTF-8 never has fewer bytes than UTF-16 has units, so four records per byte cover four per
    // unit.
    SizeVertexArray(4 * utf8Bytes + 4);
    const UTF16String units(text);

    m_TrialSizes.clear();
    int t = s0;
    bool done = false;
    std::unique_ptr<TextLayout> layout;
    for (;;) {
        // The base size stays s0 in each pass; only this ratio carries the trial size.
        settings.sizeRatio = s0 > 0 ? float(t) / float(s0) : 1.0f;
        m_TrialSizes.push_back(t);
        layout = std::make_unique<TextLayout>(units.GetBuffer(), units.GetCount(), *font, settings, m_Vertices);
        const bool ok = layout->Prepare() && layout->Run();
        if (!bestFit || done) break;
        if (ok) {
            best = t;
            lo = t;
        } else {
            hi = t - 1;
        }
        // Only a first trial that fails at the minimum gets here, since later trials lie above lo.
        if (hi < lo) lo = hi = cappedMin;
        // Rounding up keeps the next trial above lo, so the range shrinks whether it fits or not.
        // With limits 10 and 40, a start of 14 and 20 as the largest fitting size, the passes are
        // 14, 27, 20, 23, 21 and a final 20.
        const int m = (hi - lo + 1) / 2;  // the middle rounded up
        SizeVertexArray(4 * utf8Bytes + 4);
        if (hi == lo) {
            done = true;
            t = best;
        } else {
            t = lo + m;
        }
    }

    m_FontSizeUsedForBestFit = t;
    int placement = anchor;
    // Not even one line fits: middle and lower anchors place the text like upper ones.
    if (layout->GetCurrentLineHeight() > settings.maxHeight && placement >= 3 && placement <= 8) placement %= 3;
    const Rectf b = layout->GetBounds();
    m_ExtentsWidth = parameters.horizontalOverflow == 1 && parameters.updateBounds ? b.width : ex;
    m_ExtentsHeight = parameters.verticalOverflow == 1 && parameters.updateBounds ? b.height : ey;
    const float W = m_ExtentsWidth, H = m_ExtentsHeight;
    float column = 0, row = 0;
    if (placement >= 0 && placement <= 8) {
        if (placement % 3 == 1) column = std::floor(W / 2 + 0.5f);
        if (placement % 3 == 2) column = std::floor(W + 0.5f);
        if (placement / 3 == 1) row = std::floor((H - b.height) / 2 + 0.5f);
        if (placement / 3 == 2) row = std::floor(H - b.height + 0.5f);
    }
    const float dx = column - parameters.pivot.x * W;
    // Layout y points down and is negated below. With a height of 50, a centred pivot and text 20
    // high in the middle row, row is 15 and dy is -10, so the text spans 10 to -10.
    const float dy = row - (1 - parameters.pivot.y) * H;
    for (UI::UIVertex& v : m_Vertices) {
        v.position[0] += dx;
        v.position[1] = -(v.position[1] + dy);
    }

    const std::vector<Vector2f>& cursors = layout->GetCursorPositions();
    const std::vector<float>& widths = layout->GetCharacterWidths();
    m_Characters.resize(cursors.size());
    for (size_t i = 0; i < cursors.size(); ++i) {
        m_Characters[i].cursorPos = Vector2f(cursors[i].x + dx, -(cursors[i].y + dy));
        m_Characters[i].charWidth = i < widths.size() ? widths[i] : 0.0f;
    }
    const std::vector<int>& starts = layout->GetLineStarts();
    const std::vector<float>& heights = layout->GetLineHeights();
    m_Lines.resize(starts.size());
    for (size_t j = 0; j < starts.size(); ++j) {
        m_Lines[j].startCharIdx = starts[j];
        const float h = heights[j];
        // The limits keep the cast within int32_t; 18.7 becomes 18.
        m_Lines[j].height = std::isfinite(h) ? int32_t(std::clamp(std::trunc(h), -2e9f, 2e9f)) : 0;
    }
    m_VertexCount = layout->GetWrittenVertexCount();
    m_Vertices.resize(size_t(m_VertexCount), DefaultGeneratorVertex());
    m_Populated = true;
    return true;
}
