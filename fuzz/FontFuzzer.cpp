// Fonts from outside: a Font's binary serialized form as a bundle's or level's file holds it (selector
// bit 0 clear), or the bytes of a font file as a dynamic font carries them (bit 0 set). The font
// awakes (memory faces through FreeType, the glyph texture on the headless device), then a rich-text
// request rasterises, packs and uploads its characters and the glyph queries run. Then the text layout
// runs over a fixed rich text and over the input bytes read as player text (UTF-16, markup on), with
// wrap width, height limit, alignment, pixel correction and vertex room taken from the input. Input: a
// selector byte, then the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Textures/Texture2D.h"
#include "fuzz/FuzzSupport.h"

namespace {

void StartFontFuzzEngine() {
    // Initialising the classes starts the font system: FreeType and the system-font state.
    fuzzsupport::StartEngineOnce({RegisterTextureClasses, RegisterTextClasses}, 0, [] {
        InstallNullGfxDevice();
        GetGraphicsCaps().maxTextureSize = 4096;
    });
}

// Lays a text out the way the front ends do, with settings picked by the input's bytes.
void RunFontFuzzLayout(Morva::Font& font, const std::vector<uint16_t>& text, const uint8_t* data, size_t size) {
    const uint8_t a = size > 1 ? data[1] : 0, b = size > 2 ? data[2] : 0;
    TextLayoutSettings settings;
    settings.richText = true;
    settings.fontSize = a & 1 ? 0 : 8 + a % 64;
    settings.wrapWidth = (b & 3) == 0 ? 0.0f : float(b);
    settings.maxHeight = (a & 2) ? float(a) : 1e30f;
    settings.alignment = (b >> 2) % 4;
    settings.pixelCorrect = (b & 0x10) != 0;
    settings.generateOutOfBounds = (b & 0x20) != 0;
    settings.tabSize = (a >> 4) % 6;
    settings.scale = (b & 0x40) ? 3.5f : 1.0f;
    settings.sizeRatio = (b & 0x80) ? 0.5f : 1.0f;
    // Sometimes less room than the text needs, to reach the character limit.
    std::vector<UI::UIVertex> vertices((a & 4) ? size_t(a) : 4 * (text.size() + 1));
    TextLayout layout(text.data(), int(text.size()), font, settings, vertices);
    layout.Prepare();
    layout.Run();
    layout.GetBounds();
}

const char16_t kFontFuzzText[] = u"Hi <b>bold</b> <size=40>big</size> <i>\u00e9\u4e2d</i> W";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFontFuzzEngine();
    if (size < 1) return 0;
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
    texture->Reset();
    Morva::Font* font = CreateObject<Morva::Font>(MemoryLabel::Font);
    font->Reset();
    FontLayout& layout = font->GetLayout();
    if (data[0] & 1) {
        layout.m_ConvertCase = kDynamicFont;
        layout.m_FontData.assign(reinterpret_cast<const char*>(data + 1), reinterpret_cast<const char*>(data + size));
        layout.m_FontSize = 16 + (data[0] >> 1) % 32;
        layout.m_FontRenderingMode = (data[0] >> 6) & 3;
        layout.m_FontNames = {"Fuzz"};
    } else {
        std::vector<uint8_t> bytes(data + 1, data + size);
        ReadObjectFromVector(*font, bytes, 0);
    }
    // The stored reference names no object here: the font draws into a texture of its own.
    layout.m_Texture.SetInstanceID(texture->GetInstanceID());
    font->AwakeAfterLoad(1);

    std::vector<uint16_t> text(kFontFuzzText, kFontFuzzText + sizeof(kFontFuzzText) / 2 - 1);
    std::vector<TextFormatChange> changes;
    ParseRichTextTags(text.data(), int(text.size()), changes);
    font->RequestCharactersInTexture(text.data(), int(text.size()), 0, 0, &changes);
    for (uint16_t code : text) {
        FontCharacterRect vert, uv;
        bool flipped = false;
        font->HasGlyphRecord(code, 0, 0);
        font->GetGlyphRects(code, 0, 1, vert, uv, flipped);
        font->GetGlyphAdvance(code, 40, 0);
    }
    font->LineSpacingForSize(20);
    RunFontFuzzLayout(*font, text, data, size);
    std::vector<uint16_t> playerText;
    for (size_t i = 1; i + 1 < size && playerText.size() < 512; i += 2)
        playerText.push_back(uint16_t(data[i] | (data[i + 1] << 8)));
    RunFontFuzzLayout(*font, playerText, data, size);
    // A second awake replaces the memory faces and the glyph texture; the request runs again on them.
    if (data[0] & 2) {
        font->AwakeAfterLoad(1);
        font->RequestCharactersInTexture(text.data(), int(text.size()), 0, 0, &changes);
    }
    DestroySingleObject(font);
    DestroySingleObject(texture);
    return 0;
}
