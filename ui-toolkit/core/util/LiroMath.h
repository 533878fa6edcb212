#pragma once
// LiroMath: the toolkit's stateless math: numbers and indices, hexadecimal and colour packing, texture
// and pixel rectangles, pivots, bounds of widget hierarchies, frame-rate independent springs, hit-test
// distances, screen/world/UI conversions, and moving and resizing widgets in whole pixels.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/widgets/WidgetEnums.h"

namespace System {
class String;
}
namespace MorvaEngine {
class Camera;
class Transform;
}  // namespace MorvaEngine
class UIRect;
class UIWidget;

class LiroMath : public System::Object {
    MORVA_CLASS("", LiroMath, System::Object)
  public:
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;
    using Color = MorvaEngine::Color;
    using Rect = MorvaEngine::Rect;
    using Bounds = MorvaEngine::Bounds;
    using Quaternion = MorvaEngine::Quaternion;
    using Transform = MorvaEngine::Transform;
    using Camera = MorvaEngine::Camera;

    // Unclamped.
    static float Lerp(float from, float to, float factor) { return from * (1.0f - factor) + to * factor; }
    static int32_t ClampIndex(int32_t val, int32_t max) { return val < 0 ? 0 : (val < max ? val : max - 1); }
    static int32_t RepeatIndex(int32_t val, int32_t max);
    static float WrapAngle(float angle);
    static float Wrap01(float val);
    // Not wrapped: the short way from `from`.
    static float RotateTowards(float from, float to, float maxAngle);

    // Any other character than a hexadecimal digit gives 15.
    static int32_t HexToDecimal(char16_t ch);
    static char16_t DecimalToHexChar(int32_t num);
    static System::String* DecimalToHex8(int32_t num);
    static System::String* DecimalToHex24(int32_t num);
    static System::String* DecimalToHex32(int32_t num);
    // 0xRRGGBBAA, channels not clamped.
    static int32_t ColorToInt(Color c);
    static Color IntToColor(int32_t val);
    static Color HexToColor(uint32_t val);
    static System::String* IntToBinary(int32_t val, int32_t bits);

    // Pixels (y down from the top row) to texture coordinates (y up); inline, as every sprite fill takes two.
    static Rect ConvertToTexCoords(Rect rect, int32_t width, int32_t height) {
        if (width == 0 || height == 0) return rect;
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        return Rect::MinMaxRect(rect.get_xMin() / w, 1.0f - rect.get_yMax() / h, rect.get_xMax() / w,
                                1.0f - rect.get_yMin() / h);
    }
    static Rect ConvertToPixels(Rect rect, int32_t width, int32_t height, bool round);
    static Rect MakePixelPerfect(Rect rect);
    static Rect MakePixelPerfect(Rect rect, int32_t width, int32_t height);
    // How far the content must move to lie inside the area.
    static Vector2 ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea);

    static Vector2 GetPivotOffset(UIWidgetPivot pv);
    static UIWidgetPivot GetPivot(Vector2 offset);

    static Bounds CalculateAbsoluteWidgetBounds(Transform* trans);
    static Bounds CalculateRelativeWidgetBounds(Transform* trans);
    static Bounds CalculateRelativeWidgetBounds(Transform* trans, bool considerInactive);
    static Bounds CalculateRelativeWidgetBounds(Transform* relativeTo, Transform* content);
    static Bounds CalculateRelativeWidgetBounds(Transform* relativeTo, Transform* content, bool considerInactive,
                                                bool considerParents);

    // Springs step whole milliseconds of at most one second.
    static float SpringLerp(float strength, float deltaTime);
    static float SpringLerp(float from, float to, float strength, float deltaTime);
    static Vector2 SpringLerp(Vector2 from, Vector2 to, float strength, float deltaTime);
    static Vector3 SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime);
    static Quaternion SpringLerp(Quaternion from, Quaternion to, float strength, float deltaTime);
    // The offset to apply this frame; the velocity is dampened in place. A strength at or below 0
    // returns zero and keeps the velocity; above 1000 it acts as 1000.
    static Vector3 SpringDampen(Vector3& velocity, float strength, float deltaTime);
    static Vector2 SpringDampen(Vector2& velocity, float strength, float deltaTime);

    static float DistancePointToLineSegment(Vector2 point, Vector2 a, Vector2 b);
    // 0 inside the quadrilateral, else the distance to its nearest edge.
    static float DistanceToRectangle(managed::Array<Vector2>* screenPoints, Vector2 mousePos);
    static float DistanceToRectangle(managed::Array<Vector3>* worldPoints, Vector2 mousePos, Camera* cam);

    static int32_t AdjustByDPI(float height);
    static Vector2 ScreenToPixels(Vector2 pos, Transform* relativeTo);
    static Vector2 ScreenToParentPixels(Vector2 pos, Transform* relativeTo);
    static Vector3 WorldToLocalPoint(Vector3 worldPos, Camera* worldCam, Camera* uiCam, Transform* relativeTo);
    static void OverlayPosition(Transform* trans, Vector3 worldPos, Camera* worldCam, Camera* myCam);
    static void OverlayPosition(Transform* trans, Vector3 worldPos, Camera* worldCam);
    static void OverlayPosition(Transform* trans, Transform* target);

    // Moves by whole pixels (halves up) and shifts the anchors' offsets with it.
    static void MoveRect(UIRect* rect, float x, float y);
    static void MoveWidget(UIRect* w, float x, float y) { MoveRect(w, x, y); }
    // Moves each edge along the widget's own axes within the size limits.
    static void AdjustWidget(UIWidget* w, float left, float bottom, float right, float top, int32_t minWidth,
                             int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
    static void AdjustWidget(UIWidget* w, float left, float bottom, float right, float top, int32_t minWidth,
                             int32_t minHeight) {
        AdjustWidget(w, left, bottom, right, top, minWidth, minHeight, 100000, 100000);
    }
    static void AdjustWidget(UIWidget* w, float left, float bottom, float right, float top) {
        AdjustWidget(w, left, bottom, right, top, 2, 2, 100000, 100000);
    }
    // The drag of one of the nine handles (for Center, x and y are the wanted size).
    static void ResizeWidget(UIWidget* w, UIWidgetPivot pivot, float x, float y, int32_t minWidth, int32_t minHeight,
                             int32_t maxWidth, int32_t maxHeight);
    static void ResizeWidget(UIWidget* w, UIWidgetPivot pivot, float x, float y, int32_t minWidth, int32_t minHeight) {
        ResizeWidget(w, pivot, x, y, minWidth, minHeight, 100000, 100000);
    }
};
