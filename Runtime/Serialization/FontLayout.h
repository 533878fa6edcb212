#pragma once
// The serialized layout of the Font asset (class 128): the fields after the NamedObject part, in
// file order, with their encodings. The text subsystem's Font holds a FontLayout and calls its
// Transfer from its own, so loading a font fills exactly these fields.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/SerializeTraits.h"

// Type names of the classes the layout refers to; the classes live in other subsystems, so the
// layout keeps their references as instance IDs only.
struct FontLayoutMaterialName {
    static constexpr const char* kClassName = "Material";
};
struct FontLayoutTextureName {
    static constexpr const char* kClassName = "Texture";
};
struct FontLayoutFontName {
    static constexpr const char* kClassName = "Font";
};

struct FontCharacterRect {
    float x = 0, y = 0, width = 0, height = 0;
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct CharacterInfo {
    uint32_t index = 0;
    FontCharacterRect uv;
    FontCharacterRect vert;
    float width = 0;
    bool flipped = false;
    // Run-time only (not serialized): the pixel size it was made for (0: the font's size), the style
    // bits as requested and the frame of its creation or latest lookup.
    int32_t size = 0;
    int32_t style = 0;
    int32_t lastUsedFrame = 0;
    MORVA_DECLARE_SERIALIZE(CharacterInfo)
};

struct FontLayout {
    // m_ConvertCase of a dynamic font: its character table is never taken from the file.
    static constexpr int32_t kDynamicFont = -2;

    int32_t m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 0;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    PPtr<FontLayoutMaterialName> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<FontLayoutTextureName> m_Texture;
    std::map<std::pair<uint16_t, uint16_t>, float> m_KerningValues;
    float m_PixelScale = 1.0f;
    std::vector<char> m_FontData;
    // A float in the file, whole points in memory (truncated on read).
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<FontLayoutFontName>> m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

    // The fields after the NamedObject part; sets the Font node's version (4). Instantiated for
    // the four transfer kinds.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
