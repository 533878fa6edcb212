/*
 * Implements the fills and the material, texture and shader lookups of the test widgets, and
 * registers them together with the test scripts. A fill appends to buffers that may already hold
 * vertices, so each one notes the starting size before it adds its own. The text widget works
 * through LiroText's static settings and leaves them changed, so later layout code must set its
 * own.
 */
#include "ui-toolkit/tests/TestWidgets.h"

#include "platform/managed/Binding.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/tests/TestScripts.h"

MorvaEngine::Texture* LiroTestQuad::get_mainTexture() {
    // A texture set on the widget wins over the material's; with neither, the result is null.
    if (tex) return tex.Get();
    return mat ? mat->get_mainTexture() : nullptr;
}

MorvaEngine::Shader* LiroTestQuad::get_shader() {
    if (sdr) return sdr.Get();
    return mat ? mat->get_shader() : nullptr;
}

void LiroTestQuad::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    ++fills;
    // Taken before anything is added: with 4 vertices already present and quads at 2, the offset
    // is 4 and the buffer ends at 12. The post-fill callback gets this offset to find the widget's
    // own vertices.
    lastOffset = verts->size;
    Vector4 d = get_drawingDimensions();
    Color c = mColor;
    c.a = finalAlpha;
    MorvaEngine::Color32 c32 = MorvaEngine::Color32::FromColor(c);
    // Every quad covers the same rectangle, so raising the count adds vertices without changing
    // the area. Corners go (x, y), (x, w), (z, w), (z, y), and the UVs follow the same order.
    for (int32_t q = 0; q < quads; ++q) {
        verts->Add(Vector3{d.x, d.y, 0.0f});
        verts->Add(Vector3{d.x, d.w, 0.0f});
        verts->Add(Vector3{d.z, d.w, 0.0f});
        verts->Add(Vector3{d.z, d.y, 0.0f});
        uvs->Add(Vector2{0.0f, 0.0f});
        uvs->Add(Vector2{0.0f, 1.0f});
        uvs->Add(Vector2{1.0f, 1.0f});
        uvs->Add(Vector2{1.0f, 0.0f});
        for (int i = 0; i < 4; ++i) cols->Add(c32);
    }
    if (onPostFill != nullptr) onPostFill->Invoke(this, lastOffset, verts, uvs, cols);
}

MorvaEngine::Texture* LiroTestSprite::get_mainTexture() {
    if (tex) return tex.Get();
    return mat ? mat->get_mainTexture() : nullptr;
}

MorvaEngine::Shader* LiroTestSprite::get_shader() { return mat ? mat->get_shader() : nullptr; }

MorvaEngine::Material* LiroTestText::get_material() {
    if (dynamicMaterial) return dynamicMaterial.Get();
    return font ? font->get_material() : nullptr;
}

void LiroTestText::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    const int32_t offset = verts->size;
    // A bitmap UIFont comes first, then the engine font inside a dynamic UIFont; the widget's own
    // dynamicFont counts only when no UIFont is set.
    LiroText::bitmapFont = font && !font->get_isDynamic() ? font.Get() : nullptr;
    LiroText::dynamicFont = LiroText::bitmapFont.Get() != nullptr ? nullptr
                            : font                                ? font->get_dynamicFont()
                                                                  : dynamicFont.Get();
    LiroText::fontSize = fontSize > 0 ? fontSize : font ? font->get_size() : 16;
    // A UIFont of size 16 shown at 24 gets scale 1.5. With fontSize 0 or no UIFont the scale stays
    // 1.
    LiroText::fontScale = font && fontSize > 0 ? float(fontSize) / float(font->get_size()) : 1.0f;
    LiroText::tint = mColor;
    LiroText::encoding = true;
    LiroText::symbolStyle = LiroTextSymbolStyle::Normal;
    // Must follow the settings above and precede Print, which lays out with the updated values.
    LiroText::Update();
    LiroText::Print(text, verts, uvs, cols);
    const Vector4 d = get_drawingDimensions();
    // Shifts only the vertices Print has just added, by the rectangle's left edge and its w edge;
    // starting from 0 would move geometry that was in the buffer before.
    for (int32_t i = offset; i < verts->size; ++i) {
        verts->buffer->Get()[i].x += d.x;
        verts->buffer->Get()[i].y += d.w;
    }
}

MORVA_BIND(LiroTestSprite) {}
MORVA_BIND(LiroTestText) {
    MORVA_FIELD(font);
    MORVA_FIELD(dynamicFont);
    MORVA_FIELD(dynamicMaterial);
    MORVA_FIELD(text);
    MORVA_FIELD(fontSize);
}

MORVA_BIND(LiroTestQuad) {
    MORVA_FIELD(quads);
    MORVA_FIELD(fills);
}

namespace liroTest {
void RegisterToolkitTestClasses() {
    // LiroTestScripts is a family with its own Register, so its three classes join the list
    // through one entry.
    managed::ClassList<LiroTestQuad, LiroTestSprite, LiroTestText, LiroTestScripts>::Register(managed::GetGameImage());
}
}  // namespace liroTest
