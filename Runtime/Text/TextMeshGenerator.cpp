/*
 * Lays a text out once per distinct set of settings and keeps the result as a mesh in a shared
 * cache. GetTextMeshGenerator normalises its arguments, searches the cache and, on a miss, runs
 * Generate, which drives TextLayout through Prepare and Run and copies its quads, indices and
 * cursor positions. Callers then ask for the text offset or a cursor position, or draw with
 * RenderRaw. Cache hits and raw draws stamp the current frame; ExpireTextMeshGenerators deletes
 * generators left idle and ClearTextMeshGeneratorCache deletes them all, so a returned pointer
 * must not be kept across either call.
 */
#include "Runtime/Text/TextMeshGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/String.h"

namespace {

// Position, colour and texture coordinate 0: what text draws with.
constexpr uint32_t kTextMeshChannelMask = 13;
// Compared with the frames since the last stamp: a generator last used in frame 10 survives an
// expiry in frame 15 and is deleted in frame 16.
constexpr int kTextGeneratorIdleFrames = 6;

struct TextMeshVertex {
    float position[3];
    ColorRGBA32 color;
    float uv[2];
};
// RenderRaw writes this struct straight into the dynamic vertex chunk, so its 12 + 4 + 8 bytes
// must stay without padding and in the order position, colour, texture coordinate.
static_assert(sizeof(TextMeshVertex) == 24, "the text mesh's interleaved vertex");

// Holds owning raw pointers: code that removes an entry must also delete it.
std::vector<TextMeshGenerator*>& TextGeneratorCache() {
    static std::vector<TextMeshGenerator*> cache;
    return cache;
}

Morva::Font* s_DefaultTextFont = nullptr;
// Set before the result is known, so a failed lookup is remembered as well and not repeated on
// later calls.
bool s_DefaultTextFontLooked = false;

Morva::Font* DefaultTextFont() {
    if (!s_DefaultTextFontLooked) {
        s_DefaultTextFontLooked = true;
        s_DefaultTextFont = dynamic_object_cast<Morva::Font>(
            GetBuiltinResourceManager().GetResource(Morva::Font::kClassID, "Arial.ttf"));
    }
    return s_DefaultTextFont;
}

int (*s_TextFrameSource)() = nullptr;

int CurrentTextFrame() {
    if (s_TextFrameSource != nullptr) return s_TextFrameSource();
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

bool SameColor(ColorRGBA32 a, ColorRGBA32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Strict UTF-8 to UTF-16: false on any illegal sequence (overlong, surrogate, beyond U+10FFFF, cut).
bool DecodeUtf8ToUtf16(const unsigned char* s, size_t n, uint16_t* out, int& count) {
    count = 0;
    for (size_t i = 0; i < n;) {
        uint32_t c = s[i];
        int extra = 0;
        // Smallest code point that needs this sequence length: C0 80 decodes to 0, which is below
        // 0x80, and is refused as overlong.
        uint32_t minimum = 0;
        if (c < 0x80) {
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, c &= 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, c &= 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, c &= 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        if (extra > 0 && i + size_t(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const uint32_t b = s[i + size_t(k)];
            if ((b & 0xC0) != 0x80) return false;
            c = (c << 6) | (b & 0x3F);
        }
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
            // 0x200, give 0xDE00.
            c -= 0x10000;
            out[count++] = uint16_t(0xD800 + (c >> 10));
            out[count++] = uint16_t(0xDC00 + (c & 0x3FF));
        } else {
            out[count++] = uint16_t(c);
        }
        i += size_t(extra) + 1;
    }
    return true;
}

}  // namespace

// --- UTF16String ---

UTF16String::UTF16String(const char* utf8) {
    const size_t n = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (n == 0) return;
    // n code units always suffice: every UTF-8 byte yields at most one, a 4-byte sequence two.
    m_Buffer = new uint16_t[n];
    m_Owns = true;
    // One illegal sequence empties the whole text, since the decoder may have counted units before
    // it; the buffer stays owned and Free releases it.
    if (!DecodeUtf8ToUtf16(reinterpret_cast<const unsigned char*>(utf8), n, m_Buffer, m_Count)) m_Count = 0;
}

UTF16String::UTF16String(const uint16_t* units, int count) { CopyFrom(units, count); }

// Copies even a borrowed text into its own buffer, which lets a generator keep its text after the
// managed string is gone.
UTF16String::UTF16String(const UTF16String& other) { CopyFrom(other.m_Buffer, other.m_Count); }

UTF16String& UTF16String::operator=(const UTF16String& other) {
    if (this != &other) {
        Free();
        CopyFrom(other.m_Buffer, other.m_Count);
    }
    return *this;
}

UTF16String::~UTF16String() { Free(); }

void UTF16String::Free() {
    if (m_Owns) delete[] m_Buffer;
    m_Buffer = nullptr;
    m_Count = 0;
    m_Owns = false;
}

// Overwrites m_Buffer without releasing it, so an object that already holds a text must call Free
// first, as the assignment does.
void UTF16String::CopyFrom(const uint16_t* units, int count) {
    if (units == nullptr || count <= 0) return;
    m_Buffer = new uint16_t[size_t(count)];
    std::memcpy(m_Buffer, units, size_t(count) * sizeof(uint16_t));
    m_Count = count;
    m_Owns = true;
}

// No copy is made: the string's characters must stay in place while this object is used. The
// const_cast only fits the pointer to the member, and m_Owns = false keeps Free from deleting it.
void UTF16String::BorrowManagedString(const System::String* string) {
    Free();
    if (string == nullptr || string->Length() <= 0) return;
    m_Buffer = const_cast<uint16_t*>(reinterpret_cast<const uint16_t*>(string->Chars()));
    m_Count = string->Length();
    m_Owns = false;
}

bool UTF16String::operator==(const UTF16String& other) const {
    if (m_Count != other.m_Count) return false;
    if (other.m_Buffer == nullptr || m_Count == 0) return true;
    if (m_Buffer == nullptr) return false;
    return std::memcmp(m_Buffer, other.m_Buffer, size_t(m_Count) * sizeof(uint16_t)) == 0;
}

// --- TextMeshGenerator ---

TextMeshGenerator::TextMeshGenerator(const UTF16String& text, Morva::Font* font, int anchor, int alignment,
                                     bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth,
                                     float tabSize, float lineSpacing, int fontStyle)
    : m_WrapWidth(wrapWidth),
      m_Anchor(anchor == 9 ? 0 : anchor),
      m_Alignment(alignment),
      m_LineSpacing(lineSpacing),
      m_TabSize(tabSize),
      m_RichText(richText),
      m_Font(font != nullptr ? font->GetInstanceID() : 0),
      m_FontSize(fontSize),
      m_FontStyle(fontStyle),
      m_Color(color),
      m_PixelCorrect(pixelCorrect),
      m_Text(text) {}

TextMeshGenerator::~TextMeshGenerator() {
    if (m_Mesh != nullptr) DestroySingleObject(m_Mesh);
}

void TextMeshGenerator::Stamp() { m_LastUsedFrame = CurrentTextFrame(); }

// Anchor 9 accepts any anchor and alignment, so a caller passing it must not rely on either.
// Floats are compared exactly; a NaN in one never matches and leads to a new generator.
bool TextMeshGenerator::Matches(const UTF16String& text, int fontID, int anchor, int alignment, bool richText,
                                bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize,
                                float lineSpacing, int fontStyle) const {
    // Cheap fields first, the text by count before its code units.
    return m_Font == fontID && (anchor == 9 || (m_Anchor == anchor && m_Alignment == alignment)) &&
           m_WrapWidth == wrapWidth && m_TabSize == tabSize && m_LineSpacing == lineSpacing && m_FontSize == fontSize &&
           m_FontStyle == fontStyle && m_RichText == richText && m_PixelCorrect == pixelCorrect &&
           SameColor(m_Color, color) && m_Text == text;
}

void TextMeshGenerator::Generate() {
    // A font that no longer resolves leaves an empty generator.
    Morva::Font* font = dynamic_object_cast<Morva::Font>(ResolveObjectReference(m_Font));
    if (font == nullptr) {
        m_Rect = Rectf();
        m_CursorPositions.assign(1, Vector2f());
        return;
    }
    // Four vertices per code unit plus four for the final line feed: "abc" gets 16. The layout
    // takes its character limit from this size.
    std::vector<UI::UIVertex> vertices(4 * size_t(m_Text.GetCount()) + 4);
    TextLayoutSettings settings;
    settings.color = m_Color;
    settings.fontSize = m_FontSize;
    settings.wrapWidth = m_WrapWidth;
    settings.maxHeight = FLT_MAX;
    settings.richText = m_RichText;
    settings.style = m_FontStyle;
    settings.lineSpacing = m_LineSpacing;
    settings.alignment = m_Alignment;
    // Converting a NaN or an out-of-range float to int is undefined, so the value is tested and
    // clamped first.
    settings.tabSize = std::isfinite(m_TabSize) ? int(std::clamp(m_TabSize, -1e6f, 1e6f)) : 0;
    settings.pixelCorrect = m_PixelCorrect;
    std::vector<uint16_t> baseIndices;
    TextLayout layout(m_Text.GetBuffer(), m_Text.GetCount(), *font, settings, vertices, &baseIndices);
    layout.Prepare();
    if (layout.GetCharacterLimit() > 0) baseIndices.reserve(6 * size_t(layout.GetCharacterLimit()));
    layout.Run();
    m_Rect = layout.GetBounds();
    BuildMesh(layout, vertices.data(), vertices.size());
}

void TextMeshGenerator::BuildMesh(const TextLayout& layout, const void* vertexRecords, size_t vertexCount) {
    if (m_Mesh == nullptr) {
        m_Mesh = CreateObject<Morva::Mesh>(MemoryLabel::BaseObject);
        m_Mesh->Reset();
        m_Mesh->AwakeAfterLoad(4);
        m_Mesh->SetHideFlags(kHideAndDontSave);
        m_Mesh->SetVBOFlag(true);
    } else {
        m_Mesh->Clear(true);
    }
    m_Mesh->ResizeVerticesWithLayout(uint32_t(vertexCount), kTextMeshChannelMask);
    m_Mesh->UpdateColorOrder();
    const UI::UIVertex* records = static_cast<const UI::UIVertex*>(vertexRecords);
    VertexData& data = m_Mesh->GetVertexData();
    StrideIterator<Vector3f> position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<ColorRGBA32> color = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    for (size_t i = 0; i < vertexCount; ++i, ++position, ++color, ++uv) {
        const UI::UIVertex& v = records[i];
        *position = Vector3f(v.position[0], v.position[1], v.position[2]);
        *color = ColorRGBA32(v.color.r, v.color.g, v.color.b, v.color.a);
        *uv = Vector2f(v.uv0[0], v.uv0[1]);
    }
    // Submesh m stands for material m: a material without indices still keeps its submesh, so
    // later ones do not shift.
    m_Mesh->SetSubMeshCount(uint32_t(layout.GetMaterialCount()));
    for (int m = 0; m < layout.GetMaterialCount(); ++m) {
        const std::vector<uint16_t>& indices = layout.GetIndices(m);
        if (!indices.empty())
            m_Mesh->SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(m), kPrimitiveTriangles,
                               kMeshIndices16Bit);
    }
    // AABB takes centre and extents: x = -50, width 100, y = 0 and height 20 give centre (0, 10)
    // and extents (50, 10). fabs keeps the extents from going negative with a rectangle of
    // negative size.
    m_Mesh->SetBounds(AABB(Vector3f(m_Rect.x + m_Rect.width / 2, m_Rect.y + m_Rect.height / 2, 0),
                           Vector3f(std::fabs(m_Rect.width) / 2, std::fabs(m_Rect.height) / 2, 0)));
    // The loop wrote through iterators and not through mesh setters, so the change has to be
    // announced here.
    m_Mesh->SetChannelsDirty(m_Mesh->GetAvailableChannels(), true);
    // Copied, because the layout is a local of Generate and ends with it.
    m_CursorPositions = layout.GetCursorPositions();
}

// Anchors 0 to 8 count row by row: anchor % 3 picks the left, middle or right of rect and anchor /
// 3 the top, middle or bottom. Only y takes the text's size into account, because lines are
// already aligned around x = 0. For rect (10, 20, 200, 100), text height 40 and anchor 4, x = 10 +
// 100 = 110 and y = (20 + 120 - 40) / 2 = 50.
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& rect) const {
    const float h = m_Rect.height;
    float x, y;
    switch (m_Anchor) {
        case 0:
            x = rect.x, y = rect.y;
            break;
        case 1:
            x = rect.x + rect.width / 2, y = rect.y;
            break;
        case 2:
            x = rect.x + rect.width, y = rect.y;
            break;
        case 3:
            x = rect.x, y = (rect.y + (rect.y + rect.height) - h) / 2;
            break;
        case 4:
            x = rect.x + rect.width / 2, y = (rect.y + (rect.y + rect.height) - h) / 2;
            break;
        case 5:
            x = rect.x + rect.width, y = (rect.y + (rect.y + rect.height) - h) / 2;
            break;
        case 6:
            x = rect.x, y = rect.y + rect.height - h;
            break;
        case 7:
            x = (rect.x + (rect.x + rect.width)) / 2, y = rect.y + rect.height - h;
            break;
        case 8:
            x = rect.x + rect.width, y = rect.y + rect.height - h;
            break;
        default:
            return Vector2f(0, 0);
    }
    if (m_PixelCorrect) {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int index) const {
    int i = 0;
    if (index >= 0) {
        i = std::min(index, m_Text.GetCount());
        // Vertex indices are 16-bit: i = 16383 would bring the vertex count to 65536, so the index
        // falls back to the layout's limit. The 64-bit product cannot overflow.
        if (4 * int64_t(i) + 4 >= 65536) i = kMaxLaidOutCharacters;
    }
    // Past the laid-out characters (a layout cut short) maps to the last laid-out position.
    if (m_CursorPositions.empty()) return GetTextOffset(rect);
    i = std::min(i, int(m_CursorPositions.size()) - 1);
    const Vector2f offset = GetTextOffset(rect);
    return Vector2f(offset.x + m_CursorPositions[size_t(i)].x, offset.y + m_CursorPositions[size_t(i)].y);
}

// Copies the cached mesh into the device's dynamic buffer on each call and draws it at once; if no
// chunk is granted, nothing is drawn. Stamping first keeps a generator alive that is held and
// drawn without a new lookup.
void TextMeshGenerator::RenderRaw(const ChannelAssigns& channels) {
    Stamp();
    if (m_Mesh == nullptr) return;
    const uint32_t vertexCount = m_Mesh->GetVertexCount();
    const uint32_t indexCount = m_Mesh->GetTotalIndexCount();
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexDestination = nullptr;
    void* indexDestination = nullptr;
    if (!vbo.GetChunk(kTextMeshChannelMask, vertexCount, indexCount, kDrawIndexedTriangles, &vertexDestination,
                      &indexDestination))
        return;
    const VertexData& data = m_Mesh->GetVertexData();
    TextMeshVertex* out = static_cast<TextMeshVertex*>(vertexDestination);
    StrideIterator<Vector3f> position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<ColorRGBA32> color = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    for (uint32_t i = 0; i < vertexCount; ++i, ++position, ++color, ++uv) {
        const Vector3f& p = *position;
        out[i].position[0] = p.x, out[i].position[1] = p.y, out[i].position[2] = p.z;
        out[i].color = *color;
        out[i].uv[0] = (*uv).x, out[i].uv[1] = (*uv).y;
    }
    uint16_t* indices = static_cast<uint16_t*>(indexDestination);
    // Submeshes are joined into one index list, so the quads of all materials go out in a single
    // draw. Indices need no offset because the submeshes share the one vertex array copied above.
    for (uint32_t s = 0; s < m_Mesh->GetSubMeshCount(); ++s) {
        const uint16_t* source = m_Mesh->GetSubMeshBuffer16(s);
        const uint32_t count = m_Mesh->GetSubMesh(s).indexCount;
        if (source != nullptr && count != 0) std::memcpy(indices, source, count * sizeof(uint16_t));
        indices += count;
    }
    vbo.ReleaseChunk(vertexCount, indexCount);
    vbo.DrawChunk(channels);
}

// --- The cache ---

TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Morva::Font* font, int anchor, int alignment,
                                        bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize,
                                        float wrapWidth, float tabSize, float lineSpacing, int fontStyle) {
    if (font == nullptr) font = DefaultTextFont();
    bool overrideWarning = false;
    // Overrides are dropped before the search, so with a non-dynamic font requests for size 12 and
    // size 20 share one generator.
    if (font == nullptr || !font->IsDynamic()) {
        overrideWarning = fontSize != 0 || fontStyle != 0;
        fontSize = 0;
        fontStyle = 0;
    }
    // Alignment 3 follows the anchor's column: anchor 5 gives 5 % 3 = 2, right. It is resolved
    // before the search, so that it shares an entry with the explicit value.
    if (alignment == 3) alignment = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
    const int fontID = font != nullptr ? font->GetInstanceID() : 0;
    for (TextMeshGenerator* generator : TextGeneratorCache()) {
        if (generator->Matches(text, fontID, anchor, alignment, richText, pixelCorrect, color, fontSize, wrapWidth,
                               tabSize, lineSpacing, fontStyle)) {
            generator->Stamp();
            return generator;
        }
    }
    // Reached on a miss only, so a text requested every frame does not log every frame while its
    // generator is cached.
    if (overrideWarning)
        ReportLogMessage("Font size and style overrides are only supported for dynamic fonts.", __LINE__,
                         kLogModeWarning);
    TextMeshGenerator* generator = new TextMeshGenerator(text, font, anchor, alignment, richText, pixelCorrect, color,
                                                         fontSize, wrapWidth, tabSize, lineSpacing, fontStyle);
    // The layout's character request may rebuild the glyph texture, which clears the cache: the new
    // generator joins only afterwards.
    generator->Generate();
    TextGeneratorCache().push_back(generator);
    return generator;
}

void ExpireTextMeshGenerators() {
    std::vector<TextMeshGenerator*>& cache = TextGeneratorCache();
    const int frame = CurrentTextFrame();
    // Walking backwards keeps the unvisited indices valid, since erase shifts only the entries
    // behind i.
    for (size_t i = cache.size(); i-- > 0;) {
        if (frame - cache[i]->GetLastUsedFrame() >= kTextGeneratorIdleFrames) {
            delete cache[i];
            cache.erase(cache.begin() + std::ptrdiff_t(i));
        }
    }
}

void ClearTextMeshGeneratorCache() {
    std::vector<TextMeshGenerator*>& cache = TextGeneratorCache();
    while (!cache.empty()) {
        TextMeshGenerator* last = cache.back();
        // Taken off the list before deletion, so the cache holds no pointer to it while its
        // destructor runs.
        cache.pop_back();
        delete last;
    }
}

size_t GetTextMeshGeneratorCount() { return TextGeneratorCache().size(); }

void SetDefaultTextFontForTests(Morva::Font* font) {
    s_DefaultTextFont = font;
    // A null font clears the flag too, so the next request runs the real lookup.
    s_DefaultTextFontLooked = font != nullptr;
}

void SetTextGeneratorFrameSourceForTests(int (*frameCount)()) { s_TextFrameSource = frameCount; }

void InstallTextMeshGeneratorSeams() {
    PlayerSeams& seams = GetPlayerSeams();
    // This hook only drops idle generators; the other three empty the whole cache.
    seams.releaseUnusedFrameResources.Install(ReleaseUnusedStep::kReleaseUnusedTextMeshGenerators,
                                              &ExpireTextMeshGenerators);
    seams.cleanupFrameCaches.Install(CleanupFrameCachesStep::kClearTextMeshGeneratorCache,
                                     &ClearTextMeshGeneratorCache);
    GetLevelLoadingHooks().afterLevelLoadedCaches.Install(AfterLevelLoadedStep::kClearTextMeshGeneratorCache,
                                                          &ClearTextMeshGeneratorCache);
    // A level unload drops the layouts made for the level's texts (once, however often this runs).
    CallbackArray& afterUnload = GetGlobalCallbacks()[kAfterLevelUnloaded];
    afterUnload.Unregister(&ClearTextMeshGeneratorCache);
    afterUnload.Register(&ClearTextMeshGeneratorCache);
}
