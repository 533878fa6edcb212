#pragma once
// UIBasicSprite: the common base of the image widgets. It adds the drawing mode, the fill settings of
// gauge-like sprites, mirroring and the per-region modes of the advanced mode, and turns the widget's
// drawing rectangle, an outer and an inner UV rectangle, a border and a colour into quads. Subclasses
// supply the texture, the rectangles, the border, the pixel size and the premultiplied-alpha flag, and
// call Fill from their OnFill.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/Shapes.h"
#include "ui-toolkit/core/widgets/SpriteEnums.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

class UIBasicSprite : public UIWidget {
    MORVA_CLASS("", UIBasicSprite, UIWidget)
  public:
    using Type = UIBasicSpriteType;
    using FillDirection = UIBasicSpriteFillDirection;
    using AdvancedType = UIBasicSpriteAdvancedType;
    using Flip = UIBasicSpriteFlip;
    using Rect = MorvaEngine::Rect;

    // A fill stops appending once the widget's list holds this many vertices: no draw call draws more.
    static constexpr int32_t kMaxFillVertices = 65000;

    virtual Type get_type() { return mType; }
    virtual void set_type(Type value);
    Flip get_flip() const { return mFlip; }
    void set_flip(Flip value);
    // These three only raise mChanged: the shape changes at the panel's next update.
    FillDirection get_fillDirection() const { return mFillDirection; }
    void set_fillDirection(FillDirection value);
    float get_fillAmount() const { return mFillAmount; }
    void set_fillAmount(float value);
    bool get_invert() const { return mInvert; }
    void set_invert(bool value);

    // Sliced and advanced sprites never get narrower than their borders (made even, at least 2).
    int32_t get_minWidth() override;
    int32_t get_minHeight() override;
    bool get_hasBorder();
    virtual bool get_premultipliedAlpha() { return false; }
    virtual float get_pixelSize() { return 1.0f; }

    AdvancedType centerType = AdvancedType::Sliced;
    AdvancedType leftType = AdvancedType::Sliced;
    AdvancedType rightType = AdvancedType::Sliced;
    AdvancedType bottomType = AdvancedType::Sliced;
    AdvancedType topType = AdvancedType::Sliced;

  protected:
    // Both rectangles in normalised texture coordinates; appends the quads of the current type.
    void Fill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols, Rect outer, Rect inner);

    Type mType = Type::Simple;
    FillDirection mFillDirection = FillDirection::Radial360;
    float mFillAmount = 1.0f;
    bool mInvert = false;
    Flip mFlip = Flip::Nothing;

  private:
    Vector4 get_drawingUVs() const;
    Color32 get_drawingColor();
    void SimpleFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols);
    void SlicedFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols);
    void TiledFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols);
    void FilledFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols);
    void AdvancedFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols);
    // The column and row boundaries of the sliced and advanced fills, flipping included.
    void SliceBoundaries(Vector4 v, Vector4 b);
    // Cuts one quad to a pie slice about one corner; false when nothing of it is drawn.
    static bool RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner);
    static void RadialCut(Vector2* xy, float cos, float sin, bool invert, int32_t corner);
    // One quad through a float colour, as the advanced fill writes its cells.
    static void Fill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols, float v0x,
                     float v1x, float v0y, float v1y, float u0x, float u1x, float u0y, float u1y, Color col);

    Rect mInnerUV{0.0f, 0.0f, 0.0f, 0.0f};
    Rect mOuterUV{0.0f, 0.0f, 0.0f, 0.0f};
};
