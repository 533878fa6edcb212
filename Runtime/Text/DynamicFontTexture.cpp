// The glyph texture of a dynamic font: glyphs are rasterised on demand, packed into square cells by a
// corner packer, written into the texture's pixels kept by the font and recorded as glyph records; each
// request hands the device the rectangles it wrote. A full texture is first rebuilt at its size with the
// glyphs of the current frame, then grown.

#include <algorithm>
#include <cstring>
#include <optional>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

constexpr uint32_t kGlyphTextureLimit = 4096;
constexpr int kMaxGlyphSpacing = 256;
int s_TextureRebuildNesting = 0;
int s_TextureRebuiltNotifications = 0;

// The largest power of two not above the device's maximum (and 4096): texture, packing and sizes all
// use it, so a device limit such as 3000 never lets glyphs land outside the texture.
uint32_t MaxGlyphTextureSize() {
    const int device = GetGraphicsCaps().maxTextureSize;
    uint32_t limit = std::min<uint32_t>(device > 0 ? uint32_t(device) : 1u, kGlyphTextureLimit);
    uint32_t size = 1;
    while (size * 2 <= limit) size *= 2;
    return size;
}

// The smallest power of two not below v; 0 for 0.
uint32_t GlyphCellPowerOfTwo(uint32_t v) {
    v -= 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// A temporary block from the temporary allocator, freed with its owner.
struct GlyphTempBuffer {
    uint8_t* data = nullptr;
    explicit GlyphTempBuffer(size_t size)
        : data(size != 0 ? static_cast<uint8_t*>(MORVA_MALLOC(MemoryLabel::TempAlloc, size)) : nullptr) {}
    ~GlyphTempBuffer() {
        if (data != nullptr) MORVA_FREE(MemoryLabel::TempAlloc, data);
    }
    GlyphTempBuffer(const GlyphTempBuffer&) = delete;
    GlyphTempBuffer& operator=(const GlyphTempBuffer&) = delete;
};

}  // namespace

int GetTextureRebuiltNotificationCount() { return s_TextureRebuiltNotifications; }

// A request rebuilt after an overflow: the requested characters (sizes and styles from the formats,
// -1), then the glyphs the current frame used, each with its own size and style.
struct Morva::Font::RebuildRequest {
    std::vector<uint16_t> chars;
    std::vector<int32_t> sizes;
    std::vector<int32_t> styles;
};

Morva::Texture2D* Morva::Font::GetGlyphTexture() const { return dynamic_object_cast<Morva::Texture2D>(GetTexture()); }

void Morva::Font::StoreGlyphPixels(Morva::Texture2D& texture, const uint8_t* pixels, int x, int y, int width,
                                   int height) {
    // The texture's own size bounds every write, whatever the packing state says.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture.GetDataWidth() ||
        y + height > texture.GetDataHeight()) {
        ErrorString("Glyph upload outside the font texture was skipped.");
        return;
    }
    if (m_GlyphPixelsWidth != texture.GetDataWidth() || m_GlyphPixelsHeight != texture.GetDataHeight()) {
        // Pixels the texture got elsewhere are not kept here: write straight to it.
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->UploadTextureSubData2D(texture.GetTextureID(), pixels, size_t(width) * size_t(height), 0, x, y,
                                           width, height, kTexFormatAlpha8);
        return;
    }
    for (int row = 0; row < height; ++row)
        std::memcpy(m_GlyphPixels.data() + size_t(y + row) * size_t(m_GlyphPixelsWidth) + size_t(x),
                    pixels + size_t(row) * size_t(width), size_t(width));
    // A pending whole-texture rectangle already covers every later one; past a few hundred the
    // rectangles go as their bounds.
    const bool whole = m_PendingGlyphRects.size() == 1 && m_PendingGlyphRects[0].width == m_GlyphPixelsWidth &&
                       m_PendingGlyphRects[0].height == m_GlyphPixelsHeight;
    if (whole) return;
    constexpr size_t kMaxPendingRects = 256;
    if (m_PendingGlyphRects.size() < kMaxPendingRects) {
        m_PendingGlyphRects.push_back(PackRect{x, y, width, height});
        return;
    }
    PackRect bounds{x, y, width, height};
    for (const PackRect& r : m_PendingGlyphRects) {
        const int right = std::max(bounds.x + bounds.width, r.x + r.width);
        const int bottom = std::max(bounds.y + bounds.height, r.y + r.height);
        bounds.x = std::min(bounds.x, r.x);
        bounds.y = std::min(bounds.y, r.y);
        bounds.width = right - bounds.x;
        bounds.height = bottom - bounds.y;
    }
    m_PendingGlyphRects.assign(1, bounds);
}

void Morva::Font::FlushGlyphPixels() {
    if (m_PendingGlyphRects.empty()) return;
    Morva::Texture2D* texture = GetGlyphTexture();
    GfxDevice* device = GetUncheckedGfxDevice();
    if (texture != nullptr && device != nullptr && texture->GetDataWidth() == m_GlyphPixelsWidth &&
        texture->GetDataHeight() == m_GlyphPixelsHeight) {
        std::vector<RectInt> regions;
        regions.reserve(m_PendingGlyphRects.size());
        for (const PackRect& r : m_PendingGlyphRects) regions.emplace_back(r.x, r.y, r.width, r.height);
        device->UpdateStreamingTexture2D(texture->GetTextureID(), m_GlyphPixels.data(), m_GlyphPixels.size(),
                                         m_GlyphPixelsWidth, m_GlyphPixelsHeight, kTexFormatAlpha8, regions.data(),
                                         int(regions.size()));
    }
    m_PendingGlyphRects.clear();
}

void Morva::Font::ResetPacking() {
    m_PackCandidates.clear();
    m_PackedRects.clear();
    m_PackCandidateCursor = m_PackCandidates.insert(PackPoint{0, 0}).first;
}

bool Morva::Font::ResetGlyphTexture() {
    const bool reset = ClearGlyphTexture();
    FlushGlyphPixels();
    return reset;
}

bool Morva::Font::ClearGlyphTexture() {
    if (!IsDynamic()) return true;
    m_Layout.m_CharacterRects.clear();
    RebuildGlyphLookup();
    const uint32_t maximum = MaxGlyphTextureSize();
    bool overflowed = false;
    if (m_TextureWidth > maximum || m_TextureHeight > maximum) {
        ErrorString(
            "Failed to generate dynamic font texture, because all the needed characters do not fit onto a single "
            "texture. Try using less text or a smaller font size.");
        m_TextureWidth = maximum;
        m_TextureHeight = maximum;
        overflowed = true;
    }
    Morva::Texture2D* texture = GetGlyphTexture();
    if (texture == nullptr) return false;
    texture->SetIsUnreloadable(true);
    if (uint32_t(texture->GetDataWidth()) != m_TextureWidth || uint32_t(texture->GetDataHeight()) != m_TextureHeight ||
        !texture->IsUploaded()) {
        if (!texture->InitTexture(int(m_TextureWidth), int(m_TextureHeight), kTexFormatAlpha8, 0, 1)) return false;
        texture->UpdateImageData();
    }
    m_GlyphPixelsWidth = texture->GetDataWidth();
    m_GlyphPixelsHeight = texture->GetDataHeight();
    m_GlyphPixels.assign(size_t(m_GlyphPixelsWidth) * size_t(m_GlyphPixelsHeight), 0);
    m_PendingGlyphRects.assign(1, PackRect{0, 0, m_GlyphPixelsWidth, m_GlyphPixelsHeight});
    ResetPacking();
    m_PackCellIndex = 0;
    const uint32_t preferred = GlyphCellPowerOfTwo(uint32_t(std::max(m_Layout.m_FontSize, 0)) * 8u);
    m_PackCellSize = std::min(m_TextureWidth, std::max(m_PackCellSize, preferred));
    // After an overflow the texture was made again at the maximum, so texture, packing and sizes agree;
    // the request that overflowed still fails.
    return !overflowed;
}

bool Morva::Font::RectFitsInCell(int x, int y, int w, int h) const {
    const int64_t cell = m_PackCellSize;
    if (x < 0 || y < 0 || int64_t(x) + w > cell || int64_t(y) + h > cell) return false;
    for (const PackRect& r : m_PackedRects)
        if (r.x + r.width > x && r.y + r.height > y && r.x < x + w && r.y < y + h) return false;
    return true;
}

void Morva::Font::EnlargeGlyphTexture(int largestSize) {
    if (m_TextureWidth < m_TextureHeight)
        m_TextureWidth *= 2;
    else
        m_TextureHeight *= 2;
    const uint32_t preferred = GlyphCellPowerOfTwo(uint32_t(std::max(largestSize, 0)) * 4u);
    m_PackCellSize = std::min(m_TextureWidth, std::max(m_PackCellSize, preferred));
}

bool Morva::Font::InsertGlyph(uint32_t code, int size, int style) {
    GlyphBitmapInfo info;
    const uint8_t* source = RasterizeGlyph(code, size, style | int(m_Layout.m_DefaultStyle), info);
    if (source == nullptr && info.width * info.rows != 0) {
        info.width = 0;
        info.rows = 0;
        info.advance = 0;
    }
    int width = std::max(info.width, 0);
    int rows = std::max(info.rows, 0);
    int pitch = std::max(info.pitch, width);
    bool flipped = false;
    GlyphTempBuffer reshaped(source != nullptr && (width > rows || pitch > width) ? size_t(width) * size_t(rows) : 0);
    const uint8_t* pixels = source;
    if (source != nullptr && width > rows) {
        // Stored rotated: source column i, row j goes to column rows-1-j, row width-1-i.
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < width; ++i)
                reshaped.data[size_t(width - 1 - i) * size_t(rows) + size_t(rows - 1 - j)] =
                    source[size_t(j) * size_t(pitch) + size_t(i)];
        std::swap(width, rows);
        pitch = width;
        flipped = true;
        pixels = reshaped.data;
    } else if (source != nullptr && pitch > width) {
        for (int j = 0; j < rows; ++j)
            std::memcpy(reshaped.data + size_t(j) * size_t(width), source + size_t(j) * size_t(pitch), size_t(width));
        pitch = width;
        pixels = reshaped.data;
    }
    // Stored values: held to what a glyph texture can use, so the rectangle arithmetic cannot overflow.
    const int padding = std::clamp(m_Layout.m_CharacterPadding, 0, kMaxGlyphSpacing);
    const int spacing = std::clamp(m_Layout.m_CharacterSpacing, 0, kMaxGlyphSpacing);
    FontCharacterRect vert = info.vert;
    vert.x -= float(padding);
    vert.y += float(padding);
    vert.width += float(2 * padding);
    vert.height -= float(2 * padding);

    const int w = width + spacing + 2 * padding;
    const int h = rows + spacing + 2 * padding;
    // A rectangle larger than a cell fits in none: the walk below would reset and search every cell of
    // the texture first (millions of them when a stored font size of 0 leaves the cells one texel wide).
    if (int64_t(w) > int64_t(m_PackCellSize) || int64_t(h) > int64_t(m_PackCellSize)) return false;
    std::set<PackPoint>::iterator chosen = m_PackCandidates.end();
    for (;;) {
        const bool fromStart = m_PackCandidateCursor == m_PackCandidates.begin();
        for (auto it = m_PackCandidateCursor; it != m_PackCandidates.end(); ++it)
            if (RectFitsInCell(it->x, it->y, w, h)) {
                chosen = it;
                break;
            }
        if (chosen != m_PackCandidates.end()) break;
        if (!fromStart) {
            m_PackCandidateCursor = m_PackCandidates.begin();
            continue;
        }
        const uint32_t cells = (m_TextureWidth / m_PackCellSize) * (m_TextureHeight / m_PackCellSize);
        const uint32_t next = m_PackCellIndex + 1;
        if (next >= cells) return false;
        m_PackCellIndex = next;
        ResetPacking();
    }
    // Compaction: left one texel at a time while it fits and x stays at least 1, then up likewise. The
    // place it fits at does not overlap anything, so the first stop is the nearest edge of a rectangle
    // beside it (or 1): found in one pass instead of one pass per texel.
    int x = chosen->x;
    int y = chosen->y;
    // Only rectangles of some width and height (every one this font packs) stop exactly there.
    const bool solid = spacing + 2 * padding >= 1;
    if (!solid) {
        while (x - 1 >= 1 && RectFitsInCell(x - 1, y, w, h)) --x;
        while (y - 1 >= 1 && RectFitsInCell(x, y - 1, w, h)) --y;
    }
    if (solid && x > 1) {
        int stop = 1;
        for (const PackRect& r : m_PackedRects)
            if (r.y < y + h && r.y + r.height > y && r.x + r.width <= x) stop = std::max(stop, r.x + r.width);
        x = stop;
    }
    if (solid && y > 1) {
        int stop = 1;
        for (const PackRect& r : m_PackedRects)
            if (r.x < x + w && r.x + r.width > x && r.y + r.height <= y) stop = std::max(stop, r.y + r.height);
        y = stop;
    }
    m_PackedRects.push_back(PackRect{x, y, w, h});
    m_PackCandidateCursor = m_PackCandidates.erase(chosen);
    m_PackCandidates.insert(PackPoint{x + w, y});
    m_PackCandidates.insert(PackPoint{x, y + h});

    const uint32_t k = m_PackCellIndex * m_PackCellSize;
    const uint32_t tx = k % m_TextureWidth + uint32_t(x);
    const uint32_t ty = m_PackCellSize * (k / m_TextureWidth) + uint32_t(y);
    if (pixels != nullptr && width * rows != 0) {
        if (Morva::Texture2D* texture = GetGlyphTexture())
            StoreGlyphPixels(*texture, pixels, int(tx) + padding, int(ty) + padding, pitch, rows);
    }
    const float W = float(m_TextureWidth);
    const float H = float(m_TextureHeight);
    const FontCharacterRect uv{float(tx) / W, float(ty + uint32_t(rows + 2 * padding)) / H,
                               float(width + 2 * padding) / W, -float(rows + 2 * padding) / H};
    RecordGlyph(code, uv, vert, info.advance, flipped, size, style);
    return true;
}

bool Morva::Font::RunCharacterRequest(const uint16_t* chars, int count, int size, int style,
                                      const std::vector<TextFormatChange>* changes, RebuildRequest* rebuild,
                                      int& largest, bool& failedOnce, bool& rebuilt) {
    for (;;) {
        const uint16_t* text = rebuild != nullptr && failedOnce ? rebuild->chars.data() : chars;
        const int length = rebuild != nullptr && failedOnce ? int(rebuild->chars.size()) : count;
        // Plain text (the common case) needs no format stack.
        const bool tagged = changes != nullptr && !changes->empty();
        std::optional<FormatStack> stack;
        if (tagged) stack.emplace(ColorRGBA32(255, 255, 255, 255), size, style);
        size_t j = 0;
        int i = 0;
        bool restart = false;
        for (;;) {
            while (tagged && j < changes->size() && (*changes)[j].start <= i) {
                stack->Apply((*changes)[j]);
                i += (*changes)[j].length;
                ++j;
            }
            if (i >= length) break;
            int s = tagged ? stack->Top().size : size;
            int t = tagged ? stack->Top().style : style;
            if (failedOnce && rebuild->sizes[size_t(i)] != -1) {
                s = rebuild->sizes[size_t(i)];
                t = rebuild->styles[size_t(i)];
            }
            // Sizes come from player text: held to what the text generator allows.
            s = std::clamp(s, 0, kMaxRichTextSize);
            if (s == 0) s = m_Layout.m_FontSize;
            largest = std::max(largest, s);
            const uint32_t code = text[i];
            if (IsPrintableCharacter(code) && !HasGlyphRecord(code, s, t) && !InsertGlyph(code, s, t)) {
                if (!failedOnce) {
                    rebuild->chars.assign(chars, chars + count);
                    rebuild->sizes.assign(size_t(count), -1);
                    rebuild->styles.assign(size_t(count), -1);
                    const int frame = GetDynamicFontFrameCounter();
                    for (const CharacterInfo& record : m_Layout.m_CharacterRects) {
                        if (record.lastUsedFrame != frame) continue;
                        // The record's index is the code less the start offset: the code goes back.
                        rebuild->chars.push_back(uint16_t(record.index + uint32_t(m_Layout.m_AsciiStartOffset)));
                        rebuild->sizes.push_back(record.size);
                        rebuild->styles.push_back(record.style);
                    }
                    failedOnce = true;
                } else {
                    EnlargeGlyphTexture(largest);
                }
                rebuilt = true;
                if (!ClearGlyphTexture()) return false;
                restart = true;
                break;
            }
            ++i;
        }
        if (!restart) return true;
    }
}

bool Morva::Font::RequestCharactersInTexture(const uint16_t* chars, int count, int size, int style,
                                             const std::vector<TextFormatChange>* changes) {
    if (!IsDynamic()) return true;
    if (GetGlyphTexture() == nullptr && !ResetGlyphTexture()) return false;
    if (chars == nullptr || count <= 0) return true;
    RebuildRequest rebuild;
    int largest = 0;
    bool failedOnce = false;
    bool rebuilt = false;
    const bool complete =
        RunCharacterRequest(chars, count, size, style, changes, &rebuild, largest, failedOnce, rebuilt);
    FlushGlyphPixels();
    if (!complete) return false;
    if (rebuilt) {
        ++s_TextureRebuildNesting;
        if (auto clear = GetPlayerSeams().cleanupFrameCaches.Get(CleanupFrameCachesStep::kClearTextMeshGeneratorCache))
            clear();
        else
            ClearTextMeshGeneratorCache();  // the loop's list is not set up (tools, tests)
        RefreshAllTextMeshes();
        --s_TextureRebuildNesting;
        if (s_TextureRebuildNesting == 0) NotifyTextureRebuilt();
    }
    return true;
}

void Morva::Font::ResetDynamicFontsAfterContextLoss() {
    std::vector<int32_t> ids;
    FindInstanceIDsOfClass(kClassID, &ids, true);
    std::vector<Morva::Font*> reset;
    for (int32_t id : ids) {
        auto* font = dynamic_object_cast<Morva::Font>(FindObjectFromInstanceID(id));
        if (font == nullptr || !font->IsDynamic() || font->GetGlyphTexture() == nullptr) continue;
        font->ResetGlyphTexture();
        reset.push_back(font);
    }
    if (reset.empty()) return;
    ++s_TextureRebuildNesting;
    if (auto clear = GetPlayerSeams().cleanupFrameCaches.Get(CleanupFrameCachesStep::kClearTextMeshGeneratorCache))
        clear();
    else
        ClearTextMeshGeneratorCache();
    RefreshAllTextMeshes();
    --s_TextureRebuildNesting;
    if (s_TextureRebuildNesting == 0)
        for (Morva::Font* font : reset) font->NotifyTextureRebuilt();
}

void Morva::Font::NotifyTextureRebuilt() {
    ++s_TextureRebuiltNotifications;
    // Skipped while the managed runtime has no Font class to tell.
    const ScriptingMethod* method = FindCommonScriptingMethod("Font.InvokeTextureRebuilt_Internal");
    if (method == nullptr) return;
    ScriptingObject* wrapper = GetScriptingWrapper(this);
    if (wrapper == nullptr) return;
    ScriptingInvocation invocation(method);
    invocation.object = wrapper;
    invocation.Invoke();
}
