/*
 * Keeps a font's glyph records findable and answers metric and rectangle queries from them. A
 * query first normalises size and style, then turns the character code into a lookup index, and
 * finally reads either the direct table or the sorted one. Both tables hold copies of the layout's
 * records, so AwakeAfterLoad rebuilds them after any rescaling and before text meshes are
 * refreshed. A dynamic font also gets its faces and an emptied glyph texture there, and grows its
 * records through RecordGlyph.
 */
#include "Runtime/Text/Font.h"

#include <algorithm>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GUIElements/GUIElementsModule.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture.h"

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Font)

namespace {

CharacterInfo DefaultGlyphRecord() {
    // The index marks a record that has no number yet; RebuildGlyphLookup replaces it with the
    // record's position. The direct table does not test it: a slot there counts as filled when its
    // width is not zero.
    CharacterInfo record;
    record.index = 0xFFFFFFFFu;
    return record;
}

}  // namespace

int g_DynamicFontFrameCounter = 0;
// StartUpFontSystem installs this as a frame-end step. Records stamped with the current value are
// the ones used in this frame.
void AdvanceDynamicFontFrameCounter() { ++g_DynamicFontFrameCounter; }

Morva::Font::Font(MemoryLabel label, int creationMode) : NamedObject(label, creationMode) {
    m_Layout.m_CharacterSpacing = 1;
    m_Layout.m_CharacterPadding = 0;
    m_Layout.m_FontSize = 0;
    m_Layout.m_Ascent = 0;
    m_Layout.m_DefaultStyle = 0;
    m_Layout.m_FontRenderingMode = 0;
    m_Layout.m_PixelScale = 0.1f;
    m_DirectGlyphTable.assign(256, DefaultGlyphRecord());
    ResetPacking();
}

Morva::Font::~Font() { DestroyFaceCache(); }

void Morva::Font::Reset() {
    Super::Reset();
    m_Layout.m_Kerning = 1.0f;
    m_Layout.m_LineSpacing = 0.1f;
    m_Layout.m_AsciiStartOffset = 0;
    m_Layout.m_ConvertCase = 0;
}

template <class TransferFunction>
void Morva::Font::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // Memory faces read m_FontData in place: they go before the bytes are replaced.
    if constexpr (TransferFunction::kIsReading) DestroyFaceCache();
    // Reading fills only the layout. The glyph tables and the faces stay out of step with it until
    // AwakeAfterLoad runs.
    m_Layout.Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Font)

void Morva::Font::ReportStaticOverride(int& size, int& style) const {
    ErrorString("Font size and style overrides are only supported for dynamic fonts.");
    // Zero for both selects the font's own size and normal style, so a static font asked for size
    // 24 bold still finds its ordinary record.
    size = 0;
    style = 0;
}

void Morva::Font::GetGlyphRects(uint32_t code, int size, int style, FontCharacterRect& vert, FontCharacterRect& uv,
                                bool& flipped) {
    NormalizeSizeAndStyle(size, style);
    // Unlike HasGlyphRecord, this lookup does not stamp the record as used in the current frame.
    if (const CharacterInfo* record = FindGlyphRecord(ToCharacterIndex(code), size, style)) {
        vert = record->vert;
        uv = record->uv;
        flipped = record->flipped;
        return;
    }
    vert = FontCharacterRect();
    uv = FontCharacterRect();
    flipped = false;
}

bool Morva::Font::HasCharacter(uint32_t code) {
    // A dynamic font answers without looking at its faces, so true means only that the code is not
    // one of the control codes 0 to 31. The glyph may still fail to rasterise.
    if (IsDynamic()) return code > 31;
    return HasGlyphRecord(code, 0, 0);
}

float Morva::Font::LineSpacingForSize(int size) const {
    // The stored spacing belongs to the font's own size and scales linearly: font size 16 with
    // spacing 20 gives 40 at size 32. A zero on either side means no scaling.
    if (size != 0 && m_Layout.m_FontSize != 0) return float(size) * m_Layout.m_LineSpacing / float(m_Layout.m_FontSize);
    return m_Layout.m_LineSpacing;
}

float Morva::Font::FontSizeForLineHeight(float height) const {
    // Inverse of LineSpacingForSize: with font size 16 and spacing 20, a height of 40 gives 32.
    return float(m_Layout.m_FontSize) * height / m_Layout.m_LineSpacing;
}

Morva::Object* Morva::Font::GetMaterial() const {
    return ResolveObjectReference(m_Layout.m_DefaultMaterial.GetInstanceID());
}

Morva::Object* Morva::Font::GetTexture() const { return ResolveObjectReference(m_Layout.m_Texture.GetInstanceID()); }

void Morva::Font::IndexGlyphRecord(const CharacterInfo& record) {
    // Plain records with a small index go straight into their slot, where a later record replaces
    // an earlier one. FindGlyphRecord makes the same three tests, so both must change together.
    if (record.index <= 255 && record.size == 0 && record.style == 0) {
        m_DirectGlyphTable[record.index] = record;
        return;
    }
    const GlyphLookupKey key{record.index, record.size, record.style};
    auto it = std::lower_bound(m_GlyphLookupKeys.begin(), m_GlyphLookupKeys.end(), key);
    if (it != m_GlyphLookupKeys.end() && *it == key) return;  // the first record of a key stays
    // The position is taken before the insert, which may invalidate the iterator. Keys and records
    // share positions, so both arrays must get the new element at the same place.
    const size_t at = size_t(it - m_GlyphLookupKeys.begin());
    m_GlyphLookupKeys.insert(it, key);
    m_GlyphLookup.insert(m_GlyphLookup.begin() + std::ptrdiff_t(at), record);
}

void Morva::Font::RebuildGlyphLookup() {
    m_DirectGlyphTable.assign(256, DefaultGlyphRecord());
    m_GlyphLookup.clear();
    m_GlyphLookupKeys.clear();
    std::vector<CharacterInfo>& records = m_Layout.m_CharacterRects;
    for (size_t i = 0; i < records.size(); ++i) {
        // The number is written into the layout's record itself, so the third unnumbered record
        // keeps index 2 in later rebuilds.
        if (records[i].index == 0xFFFFFFFFu) records[i].index = uint32_t(i);
        IndexGlyphRecord(records[i]);
    }
}

void Morva::Font::RecordGlyph(uint32_t code, const FontCharacterRect& uv, const FontCharacterRect& vert, float advance,
                              bool flipped, int size, int style) {
    CharacterInfo record;
    // The start offset is removed as in ToCharacterIndex: offset 32 puts code 65 at index 33. No
    // case folding happens here.
    record.index = code - uint32_t(m_Layout.m_AsciiStartOffset);
    record.uv = uv;
    record.vert = vert;
    record.width = advance;
    // The font's own size is stored as 0 because NormalizeSizeAndStyle asks for it that way;
    // stored under its real number the record would not be found.
    record.size = size == m_Layout.m_FontSize ? 0 : size;
    record.style = style;
    record.lastUsedFrame = g_DynamicFontFrameCounter;
    record.flipped = flipped;
    m_Layout.m_CharacterRects.push_back(record);
    IndexGlyphRecord(record);
}

void Morva::Font::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // A negative scale is still to be divided by the texture width: -512 with a 256 wide texture
    // gives 2. Rectangles then become 0.5 by -0.5, and advances and line spacing are halved. The
    // result is positive, so another awake does not rescale.
    if (m_Layout.m_PixelScale < 0) {
        Morva::Texture* texture = dynamic_object_cast<Morva::Texture>(GetTexture());
        // Without its own texture, the one its material holds under "_MainTex" sets the scale.
        if (texture == nullptr) {
            if (auto* material = dynamic_object_cast<Morva::Material>(GetMaterial())) {
                static FastPropertyName s_FontMainTexName("_MainTex");
                texture = material->GetTexture(s_FontMainTexName.index);
            }
        }
        float scale = 1.0f;
        if (texture != nullptr && texture->GetDataWidth() > 0)
            scale = -m_Layout.m_PixelScale / float(texture->GetDataWidth());
        m_Layout.m_PixelScale = scale;
        for (CharacterInfo& record : m_Layout.m_CharacterRects) {
            record.vert = FontCharacterRect{0, 0, 1.0f / scale, -1.0f / scale};
            record.width = record.width / scale;
        }
        m_Layout.m_LineSpacing = m_Layout.m_LineSpacing / scale;
    }
    // Runs after the rescaling because the tables copy the records.
    RebuildGlyphLookup();
    if (IsDynamic()) {
        // Comes before CreateMemoryFaces, which puts the family of the font's own file in front,
        // leaving this name as a later choice.
        if (m_Layout.m_FontNames.empty()) {
            ErrorString("Font does not contain font names!");
            m_Layout.m_FontNames.push_back("Arial");
        }
        CreateMemoryFaces();
        ResetGlyphTexture();
    }
    // Bit 0 of the mode suppresses the refresh. It comes last so that the meshes are built from
    // finished tables.
    if ((awakeMode & 1) == 0) RefreshAllTextMeshes();
}

void RegisterTextClasses() {
    // The loop's per-frame expiry and the clears at unload and shutdown reach the generator cache.
    InstallTextMeshGeneratorSeams();
    AddClassLifecycleCallbacks(Morva::Font::kClassID, &Morva::Font::RegisterClass, &Morva::Font::InitializeClass,
                               nullptr, &Morva::Font::CleanupClass);
    AddClassLifecycleCallbacks(TextMesh::kClassID, &TextMesh::RegisterClass, &TextMesh::InitializeClass, nullptr,
                               nullptr);
    RegisterGUIElementClasses();
}
