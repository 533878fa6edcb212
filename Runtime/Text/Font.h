#pragma once
// Font (class 128): the asset every text path draws its glyphs from. A static font carries its glyph
// records; a dynamic font (m_ConvertCase -2) carries its font file and rasterises glyphs on demand
// with FreeType into its glyph texture. The serialized part is the FontLayout; the run-time part is
// the glyph lookup (a direct table for the common case, a sorted table for the rest), the FreeType
// faces and the packing state of the glyph texture. Main thread only.

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Serialization/FontLayout.h"
#include "Runtime/Text/TextModule.h"

struct FT_FaceRec_;
namespace Morva {
class Texture2D;
}
struct TextFormatChange;

enum FontStyle { kStyleNormal = 0, kStyleBold = 1, kStyleItalic = 2, kStyleBoldAndItalic = 3 };
enum ConvertCaseMode { kDynamicFont = -2, kUpperCase = 1, kLowerCase = 2 };

// A face of a family in a style (FontStyle bits); ordered by the name's bytes, then the style.
extern int g_DynamicFontFrameCounter;
inline int GetDynamicFontFrameCounter() { return g_DynamicFontFrameCounter; }

struct FontFaceKey {
    std::string family;
    int style = 0;
    bool operator<(const FontFaceKey& other) const {
        int c = family.compare(other.family);
        return c != 0 ? c < 0 : style < other.style;
    }
};
typedef std::map<FontFaceKey, FT_FaceRec_*> FontFaceCache;

// The key of a glyph record beyond the direct table, kept in an array of its own beside the records so
// the binary search reads 12 bytes per step.
struct GlyphLookupKey {
    uint32_t index;
    int32_t size;
    int32_t style;
    bool operator<(const GlyphLookupKey& o) const {
        if (index != o.index) return index < o.index;
        if (size != o.size) return size < o.size;
        return style < o.style;
    }
    bool operator==(const GlyphLookupKey& o) const { return index == o.index && size == o.size && style == o.style; }
};

// What rasterising one glyph gives: placement relative to the pen (y from the ascent line) and advance.
struct GlyphBitmapInfo {
    int width = 0;
    int rows = 0;
    int pitch = 0;
    FontCharacterRect vert;
    float advance = 0;
};

namespace Morva {
class Font : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(Font, 128)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~Font() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;

    // Class start-up and shut-down: the FreeType library and the system-font state.
    static void StartUpFontSystem();
    static void ShutDownFontSystem();
    static void InitializeClass() { StartUpFontSystem(); }
    static void CleanupClass() { ShutDownFontSystem(); }

    // The serialized fields (tests and tools fill them before AwakeAfterLoad).
    FontLayout& GetLayout() { return m_Layout; }
    const FontLayout& GetLayout() const { return m_Layout; }

    // Lookup index of a character code (case folding, start offset).
    uint32_t ToCharacterIndex(uint32_t code) const;
    // True when a record exists at (code, size, style); stamps it as used in the current frame.
    bool HasGlyphRecord(uint32_t code, int size, int style);
    // Rectangles of the record, zero and false when there is none.
    void GetGlyphRects(uint32_t code, int size, int style, FontCharacterRect& vert, FontCharacterRect& uv,
                       bool& flipped);
    float GetGlyphAdvance(uint32_t code, int size, int style);
    bool HasCharacter(uint32_t code);
    float LineSpacingForSize(int size) const;
    float FontSizeForLineHeight(float height) const;
    bool IsDynamic() const { return m_Layout.m_ConvertCase == kDynamicFont; }
    Morva::Object* GetMaterial() const;
    Morva::Object* GetTexture() const;

    float GetKerning() const { return m_Layout.m_Kerning; }
    float GetLineSpacing() const { return m_Layout.m_LineSpacing; }
    int GetCharacterSpacing() const { return m_Layout.m_CharacterSpacing; }
    int GetCharacterPadding() const { return m_Layout.m_CharacterPadding; }
    int GetAsciiStartOffset() const { return m_Layout.m_AsciiStartOffset; }
    int GetFontSize() const { return m_Layout.m_FontSize; }
    float GetAscent() const { return m_Layout.m_Ascent; }
    uint32_t GetDefaultStyle() const { return m_Layout.m_DefaultStyle; }
    int GetFontRenderingMode() const { return m_Layout.m_FontRenderingMode; }
    float GetPixelScale() const { return m_Layout.m_PixelScale; }
    const std::vector<std::string>& GetFontNames() const { return m_Layout.m_FontNames; }

    // Record maintenance.
    void RebuildGlyphLookup();
    void RecordGlyph(uint32_t code, const FontCharacterRect& uv, const FontCharacterRect& vert, float advance,
                     bool flipped, int size, int style);
    void IndexGlyphRecord(const CharacterInfo& record);
    const std::vector<CharacterInfo>& GetCharacterRects() const { return m_Layout.m_CharacterRects; }

    // Faces (FontFaces.cpp).
    void CreateMemoryFaces();
    void DestroyFaceCache();
    FontFaceCache& GetFaceCache() { return m_FaceCache; }
    // Coverage bitmap of one glyph (rows top to bottom) or null (failure, or a blank glyph such as a
    // space: then info is still set). Valid until the next glyph is rasterised.
    const uint8_t* RasterizeGlyph(uint32_t code, int size, int style, GlyphBitmapInfo& info);

    // The glyph texture (DynamicFontTexture.cpp).
    bool RequestCharactersInTexture(const uint16_t* chars, int count, int size, int style,
                                    const std::vector<TextFormatChange>* changes = nullptr);
    // Empties the glyph texture (made again at the current size when it differs) and hands the device
    // the cleared pixels.
    bool ResetGlyphTexture();
    // Hands the device the glyph pixels written since the last call (see StoreGlyphPixels).
    void FlushGlyphPixels();
    // After a lost context every dynamic font's glyph texture starts empty again and its users ask for their
    // characters anew, as after the texture grew.
    static void ResetDynamicFontsAfterContextLoss();
    bool InsertGlyph(uint32_t code, int size, int style);
    void ResetPacking();
    bool RectFitsInCell(int x, int y, int w, int h) const;
    void EnlargeGlyphTexture(int largestSize);
    void NotifyTextureRebuilt();
    uint32_t GetTextureWidth() const { return m_TextureWidth; }
    uint32_t GetTextureHeight() const { return m_TextureHeight; }
    uint32_t GetPackCellSize() const { return m_PackCellSize; }
    uint32_t GetPackCellIndex() const { return m_PackCellIndex; }

    struct PackPoint {
        int32_t x, y;
        bool operator<(const PackPoint& o) const { return x + y != o.x + o.y ? x + y < o.x + o.y : x < o.x; }
    };
    struct PackRect {
        int32_t x, y, width, height;
    };
    const std::set<PackPoint>& GetPackCandidates() const { return m_PackCandidates; }
    const std::vector<PackRect>& GetPackedRects() const { return m_PackedRects; }

  private:
    struct RebuildRequest;
    const CharacterInfo* FindGlyphRecord(uint32_t index, int size, int style) const;
    CharacterInfo* FindGlyphRecord(uint32_t index, int size, int style);
    void NormalizeSizeAndStyle(int& size, int& style) const;
    void ReportStaticOverride(int& size, int& style) const;
    Texture2D* GetGlyphTexture() const;
    bool ClearGlyphTexture();
    // Glyphs are written into the texture's pixels kept here and reach the device once per request, as
    // a streaming update: the device never writes texture storage a queued frame still reads.
    void StoreGlyphPixels(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int height);
    bool RunCharacterRequest(const uint16_t* chars, int count, int size, int style,
                             const std::vector<TextFormatChange>* changes, RebuildRequest* rebuild, int& largest,
                             bool& failedOnce, bool& rebuilt);

    FontLayout m_Layout;
    std::vector<CharacterInfo> m_DirectGlyphTable;
    std::vector<CharacterInfo> m_GlyphLookup;
    std::vector<GlyphLookupKey> m_GlyphLookupKeys;
    FontFaceCache m_FaceCache;
    uint32_t m_TextureWidth = 256;
    uint32_t m_TextureHeight = 256;
    uint32_t m_PackCellSize = 1;
    uint32_t m_PackCellIndex = 0;
    std::set<PackPoint> m_PackCandidates;
    std::set<PackPoint>::iterator m_PackCandidateCursor;
    std::vector<PackRect> m_PackedRects;
    // The glyph texture's pixels (Alpha8, m_GlyphPixelsWidth wide) and the rectangles not yet handed on.
    std::vector<uint8_t> m_GlyphPixels;
    int m_GlyphPixelsWidth = 0;
    int m_GlyphPixelsHeight = 0;
    std::vector<PackRect> m_PendingGlyphRects;
};
}  // namespace Morva

// The per-glyph queries run for every character of every text: inline.
inline uint32_t Morva::Font::ToCharacterIndex(uint32_t code) const {
    int32_t value = int32_t(code);
    const int32_t mode = m_Layout.m_ConvertCase;
    if (mode == kLowerCase || mode == kUpperCase) {
        uint8_t byte = uint8_t(code & 0xFF);
        if (mode == kLowerCase && byte >= 'A' && byte <= 'Z') byte |= 0x20;
        if (mode == kUpperCase && byte >= 'a' && byte <= 'z') byte &= uint8_t(~0x20);
        value = int8_t(byte);
    }
    return uint32_t(value) - uint32_t(m_Layout.m_AsciiStartOffset);
}

inline void Morva::Font::NormalizeSizeAndStyle(int& size, int& style) const {
    if (size == m_Layout.m_FontSize) size = 0;
    if ((size != 0 || style != 0) && !IsDynamic()) ReportStaticOverride(size, style);
}

inline const CharacterInfo* Morva::Font::FindGlyphRecord(uint32_t index, int size, int style) const {
    if (index <= 255 && size == 0 && style == 0) {
        const CharacterInfo& slot = m_DirectGlyphTable[index];
        return slot.width != 0 ? &slot : nullptr;
    }
    const GlyphLookupKey key{index, size, style};
    auto it = std::lower_bound(m_GlyphLookupKeys.begin(), m_GlyphLookupKeys.end(), key);
    if (it == m_GlyphLookupKeys.end() || !(*it == key)) return nullptr;
    return &m_GlyphLookup[size_t(it - m_GlyphLookupKeys.begin())];
}

inline CharacterInfo* Morva::Font::FindGlyphRecord(uint32_t index, int size, int style) {
    return const_cast<CharacterInfo*>(static_cast<const Morva::Font*>(this)->FindGlyphRecord(index, size, style));
}

inline bool Morva::Font::HasGlyphRecord(uint32_t code, int size, int style) {
    NormalizeSizeAndStyle(size, style);
    CharacterInfo* record = FindGlyphRecord(ToCharacterIndex(code), size, style);
    if (record == nullptr) return false;
    record->lastUsedFrame = GetDynamicFontFrameCounter();
    return true;
}

inline float Morva::Font::GetGlyphAdvance(uint32_t code, int size, int style) {
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* record = FindGlyphRecord(ToCharacterIndex(code), size, style);
    return record != nullptr ? record->width * m_Layout.m_Kerning : 0.0f;
}

// Regenerates every text mesh (class 102), whatever font it uses (TextMesh.cpp).
void RefreshAllTextMeshes();

// The glyph-use frame number; the player advances it once per frame.
void AdvanceDynamicFontFrameCounter();

// Tests and benchmarks: replace the rasteriser of InsertGlyph (null restores FreeType's). The function
// gives the pixels (pitch bytes per row) or null, and fills info.
typedef const uint8_t* (*GlyphRasterizerFunction)(Morva::Font& font, uint32_t code, int size, int style,
                                                  GlyphBitmapInfo& info);
void SetGlyphRasterizerForTests(GlyphRasterizerFunction function);
// Every face opened from a file since start-up, failed opens included.
int GetFontFileOpenCount();
// The number of managed texture-rebuilt notifications sent (the managed call is made when the runtime
// has the Font class).
int GetTextureRebuiltNotificationCount();
