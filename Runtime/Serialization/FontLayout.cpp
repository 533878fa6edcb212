#include "Runtime/Serialization/FontLayout.h"

#include <cstdint>

#include "Runtime/Serialization/TransferFunctions.h"

// A stored glyph record takes 44 bytes: a count is checked against that, not against one byte each.
template <>
struct SerializeTraits<CharacterInfo> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumEncodedSize = 44;
    static const char* GetTypeString() { return CharacterInfo::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(CharacterInfo& data, TransferFunction& transfer) {
        data.Transfer(transfer);
    }
};

namespace {
// Truncates toward zero; a stored value outside the int range (or not a number) saturates instead of
// being converted with undefined results.
int32_t FontSizeFromStored(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

// Fields the type tree records with meta flag 1.
constexpr uint32_t kFontMetaFlag = kHideInEditorMask;
}  // namespace

template <class TransferFunction>
void FontCharacterRect::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(2);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(width, "width");
    transfer.Transfer(height, "height");
}

template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
}

template <class TransferFunction>
void FontLayout::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    if (m_ConvertCase == kDynamicFont) {
        // A dynamic font writes no characters and drops those it reads.
        std::vector<CharacterInfo> unused;
        transfer.Transfer(unused, "m_CharacterRects");
    } else {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }
    transfer.Transfer(m_Texture, "m_Texture", kFontMetaFlag);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kFontMetaFlag);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kFontMetaFlag);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kFontMetaFlag);
    transfer.Align();
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kFontMetaFlag);
    if (TransferFunction::kIsReading) m_FontSize = FontSizeFromStored(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", kFontMetaFlag);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kFontMetaFlag);
    transfer.Transfer(m_FontNames, "m_FontNames", kFontMetaFlag);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kFontMetaFlag);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

template void FontLayout::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void FontLayout::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void FontLayout::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
template void FontLayout::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
