#pragma once
// The script side of the native canvas that the canvas UI library builds on: MorvaEngine.Canvas
// (with the will-render event the engine raises before canvases draw), CanvasGroup, CanvasRenderer,
// RectTransform, RectTransformUtility, UIVertex and ICanvasRaycastFilter. Members forward to the
// native canvas through internal calls (scripting-api/bindings/CanvasBindings.cpp).

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Transform.h"

namespace MorvaEngine {

class Camera;
class Material;
class Texture;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
MORVA_ENUM("MorvaEngine", RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

// The 60-byte vertex the native canvas copies (layout shared with UI::UIVertex).
struct UIVertex {
    MORVA_VALUE_TYPE("MorvaEngine", UIVertex)
  public:
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    // Normal (0, 0, -1), white, tangent (1, 0, 0, -1); everything else zero.
    static UIVertex get_simpleVert();
};
static_assert(sizeof(UIVertex) == 60, "the native canvas copies 60-byte vertices");

// Components that accept or refuse a raycast at a screen point (canvas groups, masks, images).
class ICanvasRaycastFilter {
    MORVA_INTERFACE("MorvaEngine", ICanvasRaycastFilter)
  public:
    virtual bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) = 0;

  protected:
    ~ICanvasRaycastFilter() = default;
};

class WillRenderCanvases : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("MorvaEngine", WillRenderCanvases, "Canvas/WillRenderCanvases", System::MulticastDelegate)
};

class Canvas : public Behaviour {
    MORVA_CLASS("MorvaEngine", Canvas, Behaviour)
  public:
    RenderMode get_renderMode();
    bool get_isRootCanvas();
    // The root canvas's camera, or null.
    Camera* get_worldCamera();
    bool get_pixelPerfect();
    // The root canvas's values; setting them on a nested canvas changes nothing that is drawn.
    float get_scaleFactor();
    void set_scaleFactor(float value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    int32_t get_renderOrder();
    int32_t get_sortingOrder();
    int32_t get_cachedSortingLayerValue();
    static Material* GetDefaultCanvasMaterial();
    static Material* GetDefaultCanvasTextMaterial();

    static void add_willRenderCanvases(WillRenderCanvases* value);
    static void remove_willRenderCanvases(WillRenderCanvases* value);
    // Called by the engine by name once per frame before canvases draw (and before an on-demand
    // camera render).
    static void SendWillRenderCanvases();
    // Runs the will-render event now (layout and graphic rebuilds of every canvas).
    static void ForceUpdateCanvases();
};

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
    MORVA_CLASS("MorvaEngine", CanvasGroup, Behaviour)
  public:
    bool get_interactable();
    bool get_blocksRaycasts();
    bool get_ignoreParentGroups();
    // The blocks-raycasts flag; both arguments are ignored.
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) override;
};

class CanvasRenderer : public Component {
    MORVA_CLASS("MorvaEngine", CanvasRenderer, Component)
  public:
    static constexpr int32_t kMaxVertices = 65535;

    void SetColor(Color color);
    Color GetColor();
    void set_isMask(bool value);
    void SetMaterial(Material* material, Texture* texture);
    // More than 65535 vertices: warned, and the element is submitted empty (the list is cleared).
    void SetVertices(managed::List<UIVertex>* vertices);
    // The first `size` vertices of the array (never more than it holds; a negative size submits none).
    void SetVertices(managed::Array<UIVertex>* vertices, int32_t size);
    void Clear();
    int32_t get_absoluteDepth();

  private:
    void INTERNAL_CALL_SetColor(Color* color);
    void SetVerticesInternal(System::Object* vertices);
    void SetVerticesInternalArray(managed::Array<UIVertex>* vertices, int32_t size);
};

class RectTransform;

enum class RectTransformEdge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
MORVA_ENUM_NAMED("MorvaEngine", RectTransformEdge, "RectTransform/Edge", Left, Right, Top, Bottom)
enum class RectTransformAxis : int32_t { Horizontal = 0, Vertical = 1 };
MORVA_ENUM_NAMED("MorvaEngine", RectTransformAxis, "RectTransform/Axis", Horizontal, Vertical)

class ReapplyDrivenProperties : public managed::DelegateOf<void(RectTransform*)> {
    MORVA_CLASS_NAMED("MorvaEngine", ReapplyDrivenProperties, "RectTransform/ReapplyDrivenProperties",
                      System::MulticastDelegate)
};

class RectTransform : public Transform {
    MORVA_CLASS("MorvaEngine", RectTransform, Transform)
  public:
    using Edge = RectTransformEdge;
    using Axis = RectTransformAxis;

    Rect get_rect();
    // Bottom left, top left, top right, bottom right into the first four elements; an array that is
    // null or shorter than four is left alone with a logged error.
    void GetLocalCorners(managed::Array<Vector3>* fourCornersArray);
    void GetWorldCorners(managed::Array<Vector3>* fourCornersArray);
    Vector2 get_anchorMin();
    void set_anchorMin(Vector2 value);
    Vector2 get_anchorMax();
    void set_anchorMax(Vector2 value);
    Vector2 get_anchoredPosition();
    void set_anchoredPosition(Vector2 value);
    Vector2 get_sizeDelta();
    void set_sizeDelta(Vector2 value);
    Vector2 get_pivot();
    void set_pivot(Vector2 value);
    // Anchors both ends of the axis to the edge; the rectangle lies `inset` inside it with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Keeps the anchors: the size delta makes the rectangle `size` long on the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    static void add_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    static void remove_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    // Called by the engine by name when a rect transform's driven values must be applied again.
    static void SendReapplyDrivenProperties(RectTransform* driven);
};

// Which rect transform values a component drives (flags).
enum class DrivenTransformProperties : int32_t {
    None = 0,
    All = -1,
    Target = 1,
    AnchoredPositionX = 2,
    AnchoredPositionY = 4,
    AnchoredPosition3DZ = 8,
    Rotation = 16,
    ScaleX = 32,
    ScaleY = 64,
    ScaleZ = 128,
    AnchorMinX = 256,
    AnchorMinY = 512,
    AnchorMaxX = 1024,
    AnchorMaxY = 2048,
    SizeDeltaX = 4096,
    SizeDeltaY = 8192,
    PivotX = 16384,
    PivotY = 32768,
    AnchoredPosition = 6,
    AnchoredPosition3D = 14,
    Scale = 224,
    AnchorMin = 768,
    AnchorMax = 3072,
    Anchors = 3840,
    SizeDelta = 12288,
    Pivot = 49152
};
MORVA_ENUM("MorvaEngine", DrivenTransformProperties, None, All, Target, AnchoredPositionX, AnchoredPositionY,
           AnchoredPosition3DZ, Rotation, ScaleX, ScaleY, ScaleZ, AnchorMinX, AnchorMinY, AnchorMaxX, AnchorMaxY,
           SizeDeltaX, SizeDeltaY, PivotX, PivotY, AnchoredPosition, AnchoredPosition3D, Scale, AnchorMin, AnchorMax,
           Anchors, SizeDelta, Pivot)
constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
    return static_cast<DrivenTransformProperties>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// Records the rect transform values a component drives, for editing tools; a player keeps nothing.
struct DrivenRectTransformTracker {
    MORVA_VALUE_TYPE("MorvaEngine", DrivenRectTransformTracker)
  public:
    void Add(Object* /*driver*/, RectTransform* /*rectTransform*/, DrivenTransformProperties /*drivenProperties*/) {}
    void Clear() {}
    uint8_t m_Unused = 0;
};

class RectTransformUtility : public System::Object {
    MORVA_CLASS("MorvaEngine", RectTransformUtility, System::Object)
  public:
    // A missing rectangle contains every point.
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam);
    static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
    static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);
    // Through the camera; without one, straight into the screen from z = -100.
    static Ray ScreenPointToRay(Camera* cam, Vector2 screenPos);
    // Where the screen point's ray meets the rectangle's plane; false (and zero) when it does not.
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector2& localPoint);
    // Mirrors the layout along an axis (0 or 1), or swaps the axes; children follow with their
    // positions mirrored too.
    static void FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive);
    static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);
};

void RegisterCanvasApiClasses();

}  // namespace MorvaEngine
