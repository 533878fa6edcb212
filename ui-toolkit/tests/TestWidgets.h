#pragma once
// Test widgets: LiroTestQuad fills solid quads over its drawing rectangle in its colour (alpha times
// the final alpha) with a material, texture and shader a test sets, and counts its fills. LiroTestSprite
// runs the image widgets' fills with the border, pixel size, premultiplied flag, UV rectangles and
// (optionally) drawing rectangle a test sets. LiroTestText prints its text through the text layout in a
// bitmap or dynamic font from its drawing rectangle's top-left corner, as a label would.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "ui-toolkit/core/widgets/UIBasicSprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

class LiroTestQuad : public UIWidget {
    MORVA_CLASS("LiroTests", LiroTestQuad, UIWidget)
  public:
    MorvaEngine::Material* get_material() override { return mat.Get(); }
    MorvaEngine::Texture* get_mainTexture() override;
    MorvaEngine::Shader* get_shader() override;
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override;
    // The colour stored as an animation clip bound to the field stores it: nothing is told.
    void SetColorField(Color c) { mColor = c; }

    managed::Ref<MorvaEngine::Material> mat;
    managed::Ref<MorvaEngine::Texture> tex;
    managed::Ref<MorvaEngine::Shader> sdr;
    int32_t quads = 1;
    int32_t fills = 0;
    int32_t lastOffset = -1;
};

class LiroTestSprite : public UIBasicSprite {
    MORVA_CLASS("LiroTests", LiroTestSprite, UIBasicSprite)
  public:
    MorvaEngine::Material* get_material() override { return mat.Get(); }
    MorvaEngine::Texture* get_mainTexture() override;
    MorvaEngine::Shader* get_shader() override;
    Vector4 get_border() override { return border; }
    float get_pixelSize() override { return pixelSize; }
    bool get_premultipliedAlpha() override { return pma; }
    Vector4 get_drawingDimensions() override { return useDims ? dims : UIBasicSprite::get_drawingDimensions(); }
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override {
        Fill(verts, uvs, cols, outer, inner);
    }
    void ClearChanged() { mChanged = false; }

    managed::Ref<MorvaEngine::Material> mat;
    managed::Ref<MorvaEngine::Texture> tex;
    Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};
    float pixelSize = 1.0f;
    bool pma = false;
    MorvaEngine::Rect outer{0.0f, 0.0f, 1.0f, 1.0f};
    MorvaEngine::Rect inner{0.0f, 0.0f, 1.0f, 1.0f};
    bool useDims = false;
    Vector4 dims{0.0f, 0.0f, 0.0f, 0.0f};
};

class UIFont;
namespace MorvaEngine {
class Font;
}

class LiroTestText : public UIWidget {
    MORVA_CLASS("LiroTests", LiroTestText, UIWidget)
  public:
    MorvaEngine::Material* get_material() override;
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override;

    managed::Ref<UIFont> font;                    // a bitmap font (or a wrapper of a dynamic one)
    managed::Ref<MorvaEngine::Font> dynamicFont;  // used when font is null
    managed::Ref<MorvaEngine::Material> dynamicMaterial;
    System::String* text = nullptr;
    int32_t fontSize = 0;  // 0: the font's own size
};

namespace liroTest {
// The test classes of the game image (registered with the toolkit's).
void RegisterToolkitTestClasses();
}  // namespace liroTest
