#pragma once
// MorvaEngine.UI.Image and RawImage: the canvas graphics that draw a sprite (stretched, nine-sliced,
// tiled or partly revealed by a fill) and any texture with a UV rectangle. Image reports its sprite's
// size to the layout and can refuse pointer hits on transparent pixels.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/serialization/SerializationCallbackReceiver.h"
#include "scripting-api/ui/core/Masking.h"
#include "scripting-api/ui/layout/LayoutInterfaces.h"

namespace MorvaEngine::UI {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
MORVA_ENUM_NAMED("MorvaEngine.UI", ImageType, "Image/Type", Simple, Sliced, Tiled, Filled)
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
MORVA_ENUM_NAMED("MorvaEngine.UI", FillMethod, "Image/FillMethod", Horizontal, Vertical, Radial90, Radial180, Radial360)
enum class OriginHorizontal : int32_t { Left = 0, Right = 1 };
MORVA_ENUM_NAMED("MorvaEngine.UI", OriginHorizontal, "Image/OriginHorizontal", Left, Right)
enum class OriginVertical : int32_t { Bottom = 0, Top = 1 };
MORVA_ENUM_NAMED("MorvaEngine.UI", OriginVertical, "Image/OriginVertical", Bottom, Top)
enum class Origin90 : int32_t { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
MORVA_ENUM_NAMED("MorvaEngine.UI", Origin90, "Image/Origin90", BottomLeft, TopLeft, TopRight, BottomRight)
enum class Origin180 : int32_t { Bottom = 0, Left = 1, Top = 2, Right = 3 };
MORVA_ENUM_NAMED("MorvaEngine.UI", Origin180, "Image/Origin180", Bottom, Left, Top, Right)
enum class Origin360 : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };
MORVA_ENUM_NAMED("MorvaEngine.UI", Origin360, "Image/Origin360", Bottom, Right, Top, Left)

class Image : public MaskableGraphic,
              public MorvaEngine::ISerializationCallbackReceiver,
              public ILayoutElement,
              public MorvaEngine::ICanvasRaycastFilter {
    MORVA_CLASS("MorvaEngine.UI", Image, MaskableGraphic)
  public:
    using Type = ImageType;

    MorvaEngine::Sprite* get_sprite() const { return m_Sprite; }
    void set_sprite(MorvaEngine::Sprite* value);
    // The override when set (and alive), else the sprite: what is drawn, sized and hit-tested.
    MorvaEngine::Sprite* get_overrideSprite();
    void set_overrideSprite(MorvaEngine::Sprite* value);
    Type get_type() const { return m_Type; }
    void set_type(Type value);
    bool get_preserveAspect() const { return m_PreserveAspect; }
    void set_preserveAspect(bool value);
    bool get_fillCenter() const { return m_FillCenter; }
    void set_fillCenter(bool value);
    FillMethod get_fillMethod() const { return m_FillMethod; }
    // A new method also resets the origin to 0.
    void set_fillMethod(FillMethod value);
    float get_fillAmount() const { return m_FillAmount; }
    void set_fillAmount(float value);
    bool get_fillClockwise() const { return m_FillClockwise; }
    void set_fillClockwise(bool value);
    int32_t get_fillOrigin() const { return m_FillOrigin; }
    // Stored unchecked; generation reads it modulo the corner count.
    void set_fillOrigin(int32_t value);
    float get_eventAlphaThreshold() const { return m_EventAlphaThreshold; }
    void set_eventAlphaThreshold(float value) { m_EventAlphaThreshold = value; }
    MorvaEngine::Texture* get_mainTexture() override;
    bool get_hasBorder();
    // The base sprite's pixels per unit over the canvas's reference pixels per unit.
    float get_pixelsPerUnit();
    // The same ratio for `canvas`, what get_canvas gives.
    float PixelsPerUnitIn(MorvaEngine::Canvas* canvas);

    void OnBeforeSerialize() {}
    // Repairs origins outside the method's range and clamps the fill amount.
    void OnAfterDeserialize();
    void SetNativeSize() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float get_minWidth() override { return 0; }
    float get_preferredWidth() override;
    float get_flexibleWidth() override { return -1; }
    float get_minHeight() override { return 0; }
    float get_preferredHeight() override;
    float get_flexibleHeight() override { return -1; }
    int32_t get_layoutPriority() override { return 0; }

    bool IsRaycastLocationValid(Vector2 screenPoint, MorvaEngine::Camera* eventCamera) override;

    MorvaEngine::Sprite* m_Sprite = nullptr;
    Type m_Type = Type::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1;
    bool m_FillClockwise = true;
    int32_t m_FillOrigin = 0;
    MorvaEngine::Sprite* m_OverrideSprite = nullptr;
    float m_EventAlphaThreshold = 1;

    // The generators, public for the benchmark and the tests.
    void GenerateSimpleSprite(VertexList* vbo, bool preserveAspect);
    void GenerateSlicedSprite(VertexList* vbo);
    void GenerateTiledSprite(VertexList* vbo);
    void GenerateFilledSprite(VertexList* vbo, bool preserveAspect);
    // Cuts the quad to `fill` of a quarter turn about `corner`; false when nothing is left.
    static bool RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner);
    static void RadialCut(Vector2* xy, float cos, float sin, bool invert, int32_t corner);
    void OnFillVBO(VertexList* vbo) override;

  private:
    Vector4 GetDrawingDimensions(bool shouldPreserveAspect);
    Vector4 GetAdjustedBorders(Vector4 border, Rect rect);
    Vector2 MapCoordinate(Vector2 local, Rect rect);
};

class RawImage : public MaskableGraphic {
    MORVA_CLASS("MorvaEngine.UI", RawImage, MaskableGraphic)
  public:
    MorvaEngine::Texture* get_texture() const { return m_Texture; }
    void set_texture(MorvaEngine::Texture* value);
    Rect get_uvRect() const { return m_UVRect; }
    void set_uvRect(Rect value);
    MorvaEngine::Texture* get_mainTexture() override;
    void SetNativeSize() override;

    MorvaEngine::Texture* m_Texture = nullptr;
    Rect m_UVRect{0, 0, 1, 1};

    void OnFillVBO(VertexList* vbo) override;
};

}  // namespace MorvaEngine::UI
