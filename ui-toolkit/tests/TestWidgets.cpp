#include "ui-toolkit/tests/TestWidgets.h"

#include "platform/managed/Binding.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/tests/TestScripts.h"

MorvaEngine::Texture* LiroTestQuad::get_mainTexture() {
    if (tex) return tex.Get();
    return mat ? mat->get_mainTexture() : nullptr;
}

MorvaEngine::Shader* LiroTestQuad::get_shader() {
    if (sdr) return sdr.Get();
    return mat ? mat->get_shader() : nullptr;
}

void LiroTestQuad::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    ++fills;
    lastOffset = verts->size;
    Vector4 d = get_drawingDimensions();
    Color c = mColor;
    c.a = finalAlpha;
    MorvaEngine::Color32 c32 = MorvaEngine::Color32::FromColor(c);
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

MORVA_BIND(LiroTestSprite) {}

MORVA_BIND(LiroTestQuad) {
    MORVA_FIELD(quads);
    MORVA_FIELD(fills);
}

namespace liroTest {
void RegisterToolkitTestClasses() {
    managed::ClassList<LiroTestQuad, LiroTestSprite, LiroTestScripts>::Register(managed::GetGameImage());
}
}  // namespace liroTest
