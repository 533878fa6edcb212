/*
 * Implements the toolkit's geometry, colour, spring and widget-layout arithmetic as static
 * functions that keep nothing between calls. Overloads funnel into one worker: the relative bounds
 * into a recursive walk, the dampers into one template, the screen conversions into one camera
 * lookup, and a handle drag into the routine that moves widget edges. That routine rounds the edge
 * changes, shifts the pivot, applies the size limits and then updates any anchors, in that order.
 * Problems such as a dead transform or an absent layer camera end in a neutral result or an
 * unchanged position. The last block registers the functions with the managed binding.
 */
#include "ui-toolkit/core/util/LiroMath.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

using MorvaEngine::Mathf;

namespace {
// A box search starts its minimum at +kBig and its maximum at -kBig, so the first point replaces
// both.
constexpr float kBig = FLT_MAX;

using Vec2 = MorvaEngine::Vector2;
using Vec3 = MorvaEngine::Vector3;

// The buffer holds 15 characters and the terminator; the formats passed here print at most eight
// digits.
System::String* HexText(const char* format, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), format, value);
    return System::String::New(text);
}

// The box from lo to hi. Halved before subtracting, so the unset box from the largest float to its
// negative keeps a finite size and its centre at the origin.
MorvaEngine::Bounds BoxFromTo(Vec3 lo, Vec3 hi) {
    MorvaEngine::Bounds b{};
    b.m_Center = Vec3{lo.x * 0.5f + hi.x * 0.5f, lo.y * 0.5f + hi.y * 0.5f, lo.z * 0.5f + hi.z * 0.5f};
    // Extents are half the size: lo 2 and hi 10 give centre 6 and extent 4.
    b.m_Extents = Vec3{hi.x * 0.5f - lo.x * 0.5f, hi.y * 0.5f - lo.y * 0.5f, hi.z * 0.5f - lo.z * 0.5f};
    return b;
}

// Both limits are tested independently, with no else, because the first point of an unset box has
// to become its minimum and its maximum at once. A NaN component fails every comparison and leaves
// that axis as it was.
void Grow(Vec3 v, Vec3& vMin, Vec3& vMax) {
    if (v.x > vMax.x) vMax.x = v.x;
    if (v.y > vMax.y) vMax.y = v.y;
    if (v.z > vMax.z) vMax.z = v.z;
    if (v.x < vMin.x) vMin.x = v.x;
    if (v.y < vMin.y) vMin.y = v.y;
    if (v.z < vMin.z) vMin.z = v.z;
}

// Corners are converted before the box grows, so the result is aligned to the target's axes even
// when the widget is rotated against them. The array must hold at least four corners.
void GrowByCorners(managed::Array<Vec3>* corners, const MorvaEngine::Matrix4x4& toLocal, Vec3& vMin, Vec3& vMax) {
    for (int32_t j = 0; j < 4; ++j) Grow(toLocal.MultiplyPoint3x4(corners->Get()[j]), vMin, vMax);
}

// The recursive step of the relative bounds.
void RelativeBoundsStep(MorvaEngine::Transform* content, bool considerInactive, bool isRoot,
                        const MorvaEngine::Matrix4x4& toLocal, Vec3& vMin, Vec3& vMax, bool& isSet,
                        bool considerParents) {
    if (!managed::IsAlive(content)) return;
    MorvaEngine::GameObject* go = content->get_gameObject();
    // An inactive object ends the walk for its whole subtree, not just for itself.
    if (!considerInactive && !LiroTools::GetActive(go)) return;
    // The starting object skips the panel tests, so measuring a clipped panel measures its
    // contents rather than its clipping area.
    if (!isRoot) {
        UIPanel* p = go->GetComponent<UIPanel>();
        if (p != nullptr && !p->get_enabled()) return;
        // A nested clipping panel counts as its own rectangle and its children are not visited, so
        // content scrolled outside the clip does not enlarge the box.
        if (p != nullptr && p->get_clipping() != UIDrawCallClipping::None) {
            GrowByCorners(p->get_worldCorners(), toLocal, vMin, vMax);
            isSet = true;
            return;
        }
    }
    UIWidget* w = go->GetComponent<UIWidget>();
    if (w != nullptr && w->get_enabled()) {
        GrowByCorners(w->get_worldCorners(), toLocal, vMin, vMax);
        isSet = true;
        // considerParents matters only at the starting object, since the recursion below passes
        // true. When false, a widget found there is the whole answer; when true, its children are
        // added to it.
        if (!considerParents) return;
    }
    for (int32_t i = 0, n = content->get_childCount(); i < n; ++i)
        RelativeBoundsStep(content->GetChild(i), considerInactive, false, toLocal, vMin, vMax, isSet, true);
}

// Whole milliseconds of a frame, at most one second.
int32_t SpringSteps(float deltaTime) {
    // The cap bounds the loops in SpringLerp to 1000 steps after a long stall. A frame of 0.016 s
    // gives 16 steps; one of 0.0004 s rounds to 0 and moves nothing.
    if (deltaTime > 1.0f) deltaTime = 1.0f;
    return Mathf::RoundToInt(deltaTime * 1000.0f);
}

// Each millisecond multiplies the velocity by d, so after ms of them it is d^ms, and the distance
// covered is the integral of that decay, (d^ms - 1) / ln d. Strength 9 over 0.016 s gives d =
// 0.991, total about 0.865 and a factor near 14.9, so the returned offset is about 0.89 times the
// old velocity. The negated strength test also catches NaN.
template <class V>
V Dampen(V& velocity, float strength, float deltaTime) {
    // Strength 0 would divide by ln 1 = 0 and one above 1000 take the logarithm of a negative number;
    // the NaN would reach transforms through scroll views.
    if (!(strength > 0.0f)) return V{};
    // At exactly 1000, d is 0 and its logarithm minus infinity, so the quotient is zero: with at
    // least one step the velocity stops at once and no offset is returned.
    if (strength > 1000.0f) strength = 1000.0f;
    int32_t ms = SpringSteps(deltaTime);
    float d = 1.0f - strength * 0.001f;
    float total = std::pow(d, static_cast<float>(ms));
    // The offset has to be taken from the velocity as it was at the start of the frame, so this
    // comes before the velocity is dampened.
    V offset = velocity * ((total - 1.0f) / std::log(d));
    velocity = velocity * total;
    return offset * 0.06f;
}
}  // namespace

// Wraps an index into 0 to max - 1. Negative values are lifted first because % keeps the sign of
// its left operand: -1 with max 4 becomes 3, and 5 becomes 1. A max below 1 returns 0, which
// avoids a division by zero and a loop that could not end.
int32_t LiroMath::RepeatIndex(int32_t val, int32_t max) {
    if (max < 1) return 0;
    while (val < 0) val += max;
    return val % max;
}

// Brings an angle into -180 to 180 by whole turns. Both ends are kept as they are, so 180 and -180
// are not merged; 270 becomes -90.
float LiroMath::WrapAngle(float angle) {
    while (angle > 180.0f) angle -= 360.0f;
    while (angle < -180.0f) angle += 360.0f;
    return angle;
}

// Flooring rather than truncating keeps negative input in range: -0.25 floors to -1 and gives
// 0.75.
float LiroMath::Wrap01(float val) { return val - static_cast<float>(Mathf::FloorToInt(val)); }

// The difference is wrapped first so the turn crosses the 180 seam: from 170 to -170 with a limit
// of 5, -340 wraps to 20, is cut to 5 and gives 175. With a limit of 30 the result is 190.
float LiroMath::RotateTowards(float from, float to, float maxAngle) {
    float diff = WrapAngle(to - from);
    if (std::fabs(diff) > maxAngle) diff = maxAngle * Mathf::Sign(diff);
    return from + diff;
}

int32_t LiroMath::HexToDecimal(char16_t ch) {
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
    return 15;
}

// The inverse of HexToDecimal for 0 to 15, in upper case: 11 gives B. Larger numbers stop at F.
char16_t LiroMath::DecimalToHexChar(int32_t num) {
    if (num > 15) return u'F';
    if (num < 10) return static_cast<char16_t>(u'0' + num);
    return static_cast<char16_t>(u'A' + num - 10);
}

// Only the low byte is printed, padded to two digits: 10 gives 0A, and both 511 and -1 give FF.
System::String* LiroMath::DecimalToHex8(int32_t num) { return HexText("%02X", static_cast<uint32_t>(num) & 0xFFu); }
// The mask drops the top byte, so the text keeps six digits even for negative numbers.
System::String* LiroMath::DecimalToHex24(int32_t num) {
    return HexText("%06X", static_cast<uint32_t>(num) & 0xFFFFFFu);
}
System::String* LiroMath::DecimalToHex32(int32_t num) { return HexText("%08X", static_cast<uint32_t>(num)); }

// Red goes to the top byte and alpha to the lowest, so opaque red packs to 0xFF0000FF. Channels
// should lie in 0 to 1: a green of 2 rounds to 510, which needs nine bits and spills into red. The
// unsigned shifts let red reach the top bit without signed overflow.
int32_t LiroMath::ColorToInt(Color c) {
    uint32_t v = 0;
    v |= static_cast<uint32_t>(Mathf::RoundToInt(c.r * 255.0f)) << 24;
    v |= static_cast<uint32_t>(Mathf::RoundToInt(c.g * 255.0f)) << 16;
    v |= static_cast<uint32_t>(Mathf::RoundToInt(c.b * 255.0f)) << 8;
    v |= static_cast<uint32_t>(Mathf::RoundToInt(c.a * 255.0f));
    return static_cast<int32_t>(v);
}

MorvaEngine::Color LiroMath::IntToColor(int32_t val) {
    // This is 1/255, undoing the scale of ColorToInt: a byte of 128 comes back as about 0.502.
    const float inv = 0.003921569f;
    // Unsigned, so shifting down a value with the top bit set brings in zeros.
    uint32_t u = static_cast<uint32_t>(val);
    return Color{static_cast<float>((u >> 24) & 0xFFu) * inv, static_cast<float>((u >> 16) & 0xFFu) * inv,
                 static_cast<float>((u >> 8) & 0xFFu) * inv, static_cast<float>(u & 0xFFu) * inv};
}

MorvaEngine::Color LiroMath::HexToColor(uint32_t val) { return IntToColor(static_cast<int32_t>(val)); }

// Writes the lowest bits from high to low, with a space before each remaining group of eight, so
// 32 bits print as four groups. Bits must not exceed 32, the width of the shifted value; 0 or less
// gives an empty text.
System::String* LiroMath::IntToBinary(int32_t val, int32_t bits) {
    std::string text;
    for (int32_t i = bits; i > 0; --i) {
        if (i == 8 || i == 16 || i == 24) text += ' ';
        text += ((static_cast<uint32_t>(val) >> (i - 1)) & 1u) != 0 ? '1' : '0';
    }
    return System::String::New(text);
}

MorvaEngine::Rect LiroMath::ConvertToPixels(Rect rect, int32_t width, int32_t height, bool round) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    float xMin = rect.get_xMin() * w, xMax = rect.get_xMax() * w;
    // Texture y runs up and pixel y runs down, so the edges swap roles: y from 0.75 to 1 in a
    // texture 100 high becomes rows 0 to 25.
    float yMin = (1.0f - rect.get_yMax()) * h, yMax = (1.0f - rect.get_yMin()) * h;
    // Edges are rounded rather than the size, so two rectangles sharing an edge still share it
    // afterwards.
    if (round) {
        xMin = static_cast<float>(Mathf::RoundToInt(xMin));
        yMin = static_cast<float>(Mathf::RoundToInt(yMin));
        xMax = static_cast<float>(Mathf::RoundToInt(xMax));
        yMax = static_cast<float>(Mathf::RoundToInt(yMax));
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// Snaps each edge by itself, so the size can change: x from 0.4 to 10.6 becomes 0 to 11, a width
// of 11 instead of 10.2.
MorvaEngine::Rect LiroMath::MakePixelPerfect(Rect rect) {
    return Rect::MinMaxRect(
        static_cast<float>(Mathf::RoundToInt(rect.get_xMin())), static_cast<float>(Mathf::RoundToInt(rect.get_yMin())),
        static_cast<float>(Mathf::RoundToInt(rect.get_xMax())), static_cast<float>(Mathf::RoundToInt(rect.get_yMax())));
}

// Snapping happens in pixel space, where whole numbers mean texel borders; the result returns to
// texture coordinates. Both conversions need the same width and height to cancel out.
MorvaEngine::Rect LiroMath::MakePixelPerfect(Rect rect, int32_t width, int32_t height) {
    rect = MakePixelPerfect(ConvertToPixels(rect, width, height, true));
    return ConvertToTexCoords(rect, width, height);
}

MorvaEngine::Vector2 LiroMath::ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea) {
    Vector2 offset{0.0f, 0.0f};
    float contentX = maxRect.x - minRect.x, contentY = maxRect.y - minRect.y;
    float areaX = maxArea.x - minArea.x, areaY = maxArea.y - minArea.y;
    // Content larger than the area cannot fit, so the area is widened on both sides until the rule
    // becomes that the content must cover it. Content 2 to 12 in area 0 to 6 has diff 4, giving
    // limits -4 to 10 and an offset of -2: the content lands on 0 to 10.
    if (contentX > areaX) {
        float diff = contentX - areaX;
        minArea.x -= diff;
        maxArea.x += diff;
    }
    if (contentY > areaY) {
        float diff = contentY - areaY;
        minArea.y -= diff;
        maxArea.y += diff;
    }
    // The limits are by now at least as wide as the content, so at most one of the two corrections
    // applies on each axis.
    if (minRect.x < minArea.x) offset.x += minArea.x - minRect.x;
    if (maxRect.x > maxArea.x) offset.x -= maxRect.x - maxArea.x;
    if (minRect.y < minArea.y) offset.y += minArea.y - minRect.y;
    if (maxRect.y > maxArea.y) offset.y -= maxRect.y - maxArea.y;
    return offset;
}

// Gives the pivot as a fraction of the widget, x from the left and y from the bottom, so TopRight
// is (1, 1). The results are exactly 0, 0.5 or 1, which AdjustWidget relies on when it compares
// them with ==.
MorvaEngine::Vector2 LiroMath::GetPivotOffset(UIWidgetPivot pv) {
    Vector2 v{0.0f, 0.0f};
    if (pv == UIWidgetPivot::Top || pv == UIWidgetPivot::Center || pv == UIWidgetPivot::Bottom) {
        v.x = 0.5f;
    } else if (pv == UIWidgetPivot::TopRight || pv == UIWidgetPivot::Right || pv == UIWidgetPivot::BottomRight) {
        v.x = 1.0f;
    }
    if (pv == UIWidgetPivot::Left || pv == UIWidgetPivot::Center || pv == UIWidgetPivot::Right) {
        v.y = 0.5f;
    } else if (pv == UIWidgetPivot::TopLeft || pv == UIWidgetPivot::Top || pv == UIWidgetPivot::TopRight) {
        v.y = 1.0f;
    }
    return v;
}

// Relies on UIWidgetPivot being numbered row by row from the top left, three to a row: (1, 0.5) is
// column 2 of row 1, value 5. Anything other than exactly 0 or 1 counts as the middle.
UIWidgetPivot LiroMath::GetPivot(Vector2 offset) {
    int column = offset.x == 0.0f ? 0 : (offset.x == 1.0f ? 2 : 1);
    int row = offset.y == 1.0f ? 0 : (offset.y == 0.0f ? 2 : 1);
    return static_cast<UIWidgetPivot>(row * 3 + column);
}

MorvaEngine::Bounds LiroMath::CalculateAbsoluteWidgetBounds(Transform* trans) {
    if (!managed::IsAlive(trans)) return Bounds::Make(Vec3{0, 0, 0}, Vec3{0, 0, 0});
    managed::Array<UIWidget*>* widgets = trans->GetComponentsInChildren<UIWidget>();
    // Without widgets the box has no size but sits at the transform, so callers still get a usable
    // position.
    if (widgets == nullptr || widgets->Length() == 0) return Bounds::Make(trans->get_position(), Vec3{0, 0, 0});
    Vec3 vMin{kBig, kBig, kBig};
    Vec3 vMax{-kBig, -kBig, -kBig};
    for (UIWidget* w : *widgets) {
        // Disabled widgets are returned by the search too and must not enlarge the box.
        if (!w->get_enabled()) continue;
        managed::Array<Vec3>* corners = w->get_worldCorners();
        for (int32_t j = 0; j < 4; ++j) Grow(corners->Get()[j], vMin, vMax);
    }
    return BoxFromTo(vMin, vMax);
}

// Measures the hierarchy in its own local space, leaving out inactive objects; the other short
// forms differ only in the space used or in that flag.
MorvaEngine::Bounds LiroMath::CalculateRelativeWidgetBounds(Transform* trans) {
    return CalculateRelativeWidgetBounds(trans, trans, false, true);
}
MorvaEngine::Bounds LiroMath::CalculateRelativeWidgetBounds(Transform* trans, bool considerInactive) {
    return CalculateRelativeWidgetBounds(trans, trans, considerInactive, true);
}
MorvaEngine::Bounds LiroMath::CalculateRelativeWidgetBounds(Transform* relativeTo, Transform* content) {
    return CalculateRelativeWidgetBounds(relativeTo, content, false, true);
}

MorvaEngine::Bounds LiroMath::CalculateRelativeWidgetBounds(Transform* relativeTo, Transform* content,
                                                            bool considerInactive, bool considerParents) {
    if (!managed::IsAlive(relativeTo) || !managed::IsAlive(content)) return Bounds::Make(Vec3{0, 0, 0}, Vec3{0, 0, 0});
    // Fetched once and passed down, so every corner in the walk is converted by the same matrix.
    MorvaEngine::Matrix4x4 toLocal = relativeTo->get_worldToLocalMatrix();
    Vec3 vMin{kBig, kBig, kBig};
    Vec3 vMax{-kBig, -kBig, -kBig};
    bool isSet = false;
    RelativeBoundsStep(content, considerInactive, true, toLocal, vMin, vMax, isSet, considerParents);
    // The flag tells an empty hierarchy from a measured one, as the untouched start values are no
    // real box.
    if (!isSet) return Bounds::Make(Vec3{0, 0, 0}, Vec3{0, 0, 0});
    return BoxFromTo(vMin, vMax);
}

// The fraction of the way to a target covered in this frame. Each millisecond closes strength /
// 1000 of the remaining gap, so strength 10 over 0.02 s takes 20 steps of 0.01 and gives 1 -
// 0.99^20, about 0.18. Two frames of 10 ms close the same share as one of 20 ms.
float LiroMath::SpringLerp(float strength, float deltaTime) {
    int32_t ms = SpringSteps(deltaTime);
    float step = strength * 0.001f;
    float factor = 0.0f;
    for (int32_t i = 0; i < ms; ++i) factor = Mathf::Lerp(factor, 1.0f, step);
    return factor;
}

float LiroMath::SpringLerp(float from, float to, float strength, float deltaTime) {
    int32_t ms = SpringSteps(deltaTime);
    float step = strength * 0.001f;
    for (int32_t i = 0; i < ms; ++i) from = Mathf::Lerp(from, to, step);
    return from;
}

// The target is fixed during the frame, so one blend by the accumulated factor replaces stepping
// each component through the milliseconds.
MorvaEngine::Vector2 LiroMath::SpringLerp(Vector2 from, Vector2 to, float strength, float deltaTime) {
    return Vector2::Lerp(from, to, SpringLerp(strength, deltaTime));
}
MorvaEngine::Vector3 LiroMath::SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime) {
    return Vector3::Lerp(from, to, SpringLerp(strength, deltaTime));
}
// Slerp keeps the result a rotation, turning along the arc.
MorvaEngine::Quaternion LiroMath::SpringLerp(Quaternion from, Quaternion to, float strength, float deltaTime) {
    return Quaternion::Slerp(from, to, SpringLerp(strength, deltaTime));
}

MorvaEngine::Vector3 LiroMath::SpringDampen(Vector3& velocity, float strength, float deltaTime) {
    return Dampen(velocity, strength, deltaTime);
}
MorvaEngine::Vector2 LiroMath::SpringDampen(Vector2& velocity, float strength, float deltaTime) {
    return Dampen(velocity, strength, deltaTime);
}

float LiroMath::DistancePointToLineSegment(Vector2 point, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float l2 = ab.get_sqrMagnitude();
    // Equal end points make the segment a single point; leaving here avoids dividing by zero
    // below.
    if (l2 == 0.0f) return (point - a).get_magnitude();
    // t is where the point projects onto the line, 0 at a and 1 at b; outside that range the
    // nearer end counts. For a (0,0), b (10,0) and point (13,4), t is 1.3 and the distance is that
    // to b, 5.
    float t = Vector2::Dot(point - a, ab) / l2;
    if (t < 0.0f) return (point - a).get_magnitude();
    if (t > 1.0f) return (point - b).get_magnitude();
    return (point - (a + ab * t)).get_magnitude();
}

// The points must follow the outline in order, since neighbours are joined as edges and the last
// joins the first.
float LiroMath::DistanceToRectangle(managed::Array<Vector2>* screenPoints, Vector2 mousePos) {
    const Vector2* p = screenPoints->Get();
    bool inside = false;
    // Counts the edges crossed by a ray towards larger x; an odd number means inside. The first
    // pass pairs point 0 with itself and crosses nothing, and the next four take the real edges.
    // The division is reached only if the ends lie on different sides of the mouse's y, so their y
    // values differ.
    for (int32_t i = 0, j = 4; i < 5; j = i++) {
        Vector2 v0 = p[RepeatIndex(i, 4)];
        Vector2 v1 = p[RepeatIndex(j, 4)];
        if ((v0.y > mousePos.y) != (v1.y > mousePos.y) &&
            mousePos.x < (v1.x - v0.x) * (mousePos.y - v0.y) / (v1.y - v0.y) + v0.x)
            inside = !inside;
    }
    if (inside) return 0.0f;
    // Distances are never negative, so -1 marks that none has been measured yet.
    float closest = -1.0f;
    for (int32_t i = 0; i < 4; ++i) {
        float dist = DistancePointToLineSegment(mousePos, p[i], p[RepeatIndex(i + 1, 4)]);
        if (dist < closest || closest < 0.0f) closest = dist;
    }
    return closest;
}

// Projects four corners to the screen and drops their depth, so the distance is in the same pixels
// as mousePos.
float LiroMath::DistanceToRectangle(managed::Array<Vector3>* worldPoints, Vector2 mousePos, Camera* cam) {
    auto* screen = managed::Array<Vector2>::New(4);
    for (int32_t i = 0; i < 4; ++i) {
        Vector3 s = cam->WorldToScreenPoint(worldPoints->Get()[i]);
        screen->Get()[i] = Vector2{s.x, s.y};
    }
    return DistanceToRectangle(screen, mousePos);
}

int32_t LiroMath::AdjustByDPI(float height) {
    float dpi = MorvaEngine::Screen::get_dpi();
    // The shell reports -1 for a device whose density it does not know: not reported either.
    if (!(dpi > 0.0f)) {
        MorvaEngine::RuntimePlatform platform = MorvaEngine::Application::get_platform();
        dpi = (platform == MorvaEngine::RuntimePlatform::IPhonePlayer ||
               platform == MorvaEngine::RuntimePlatform::Android)
                  ? 160.0f
                  : 96.0f;
    }
    // Scales to 96 dots per inch and rounds odd results up to even: a height of 30 at 192 dpi
    // becomes 15 and then 16, while at 160 dpi it is 18.
    int32_t h = Mathf::RoundToInt(height * (96.0f / dpi));
    if ((h & 1) == 1) ++h;
    return h;
}

namespace {
// The layer and the target space come from separate transforms so that a position can be expressed
// in the parent's space while the camera is still chosen by the child's layer.
MorvaEngine::Vector2 ScreenToSpace(MorvaEngine::Vector2 pos, MorvaEngine::Transform* layerOwner,
                                   MorvaEngine::Transform* space) {
    int32_t layer = layerOwner->get_gameObject()->get_layer();
    MorvaEngine::Camera* cam = LiroTools::FindCameraForLayer(layer);
    if (cam == nullptr) {
        Debug::LogWarning(System::String::New("No camera found for layer " + std::to_string(layer)));
        // The fallback is the untouched screen position, not a local one; the warning is the only
        // sign of it.
        return pos;
    }
    Vec3 wp = cam->ScreenToWorldPoint(Vec3{pos.x, pos.y, 0.0f});
    Vec3 local = space->InverseTransformPoint(wp);
    return Vec2{local.x, local.y};
}
}  // namespace

MorvaEngine::Vector2 LiroMath::ScreenToPixels(Vector2 pos, Transform* relativeTo) {
    return ScreenToSpace(pos, relativeTo, relativeTo);
}

// The result suits the transform's localPosition, which is measured in its parent's space. A root
// has no parent, so its own space is used.
MorvaEngine::Vector2 LiroMath::ScreenToParentPixels(Vector2 pos, Transform* relativeTo) {
    Transform* parent = relativeTo->get_parent();
    return ScreenToSpace(pos, relativeTo, managed::IsAlive(parent) ? parent : relativeTo);
}

MorvaEngine::Vector3 LiroMath::WorldToLocalPoint(Vector3 worldPos, Camera* worldCam, Camera* uiCam,
                                                 Transform* relativeTo) {
    // Both cameras share viewport coordinates, so the point keeps its place in the view when
    // passing from the world camera to the UI camera.
    Vector3 p = uiCam->ViewportToWorldPoint(worldCam->WorldToViewportPoint(worldPos));
    // Without a live transform or parent there is no local space to convert to, and the world
    // position is returned.
    if (!managed::IsAlive(relativeTo)) return p;
    Transform* parent = relativeTo->get_parent();
    if (!managed::IsAlive(parent)) return p;
    return parent->InverseTransformPoint(p);
}

void LiroMath::OverlayPosition(Transform* trans, Vector3 worldPos, Camera* worldCam, Camera* myCam) {
    Vector3 p = myCam->ViewportToWorldPoint(worldCam->WorldToViewportPoint(worldPos));
    Transform* parent = trans->get_parent();
    // A root's local position is its world position, so the point can be stored unconverted.
    trans->set_localPosition(managed::IsAlive(parent) ? parent->InverseTransformPoint(p) : p);
}

void LiroMath::OverlayPosition(Transform* trans, Vector3 worldPos, Camera* worldCam) {
    Camera* myCam = LiroTools::FindCameraForLayer(trans->get_gameObject()->get_layer());
    // With no camera for the layer, the transform stays where it is.
    if (myCam != nullptr) OverlayPosition(trans, worldPos, worldCam, myCam);
}

// The cameras are looked up by layer for both objects, and nothing moves unless both are found.
void LiroMath::OverlayPosition(Transform* trans, Transform* target) {
    Camera* myCam = LiroTools::FindCameraForLayer(trans->get_gameObject()->get_layer());
    Camera* worldCam = LiroTools::FindCameraForLayer(target->get_gameObject()->get_layer());
    if (myCam != nullptr && worldCam != nullptr) OverlayPosition(trans, target->get_position(), worldCam, myCam);
}

void LiroMath::MoveRect(UIRect* rect, float x, float y) {
    // Flooring after adding a half sends ties upwards on both sides of zero: 2.5 becomes 3 and
    // -2.5 becomes -2.
    int32_t ix = Mathf::FloorToInt(x + 0.5f);
    int32_t iy = Mathf::FloorToInt(y + 0.5f);
    Transform* t = rect->get_cachedTransform();
    t->set_localPosition(t->get_localPosition() + Vector3{static_cast<float>(ix), static_cast<float>(iy), 0.0f});
    int32_t anchorCount = 0;
    // Anchored edges get the same whole-pixel change as the position, so both describe the same
    // place when the anchors are evaluated. Edges without a target are skipped.
    if (rect->leftAnchor->target) {
        ++anchorCount;
        rect->leftAnchor->absolute += ix;
    }
    if (rect->rightAnchor->target) {
        ++anchorCount;
        rect->rightAnchor->absolute += ix;
    }
    if (rect->bottomAnchor->target) {
        ++anchorCount;
        rect->bottomAnchor->absolute += iy;
    }
    if (rect->topAnchor->target) {
        ++anchorCount;
        rect->topAnchor->absolute += iy;
    }
    // Runs once, after all four offsets have changed, so the rectangle is not updated from a
    // half-moved set.
    if (anchorCount != 0) rect->UpdateAnchors();
}

// The four values are changes, not positions: positive is right or up, and 0 marks an edge that
// stays. Moving the right edge by 10 on a centred widget shifts the pivot by 5 and widens it by
// 10, which leaves the left edge in place.
void LiroMath::AdjustWidget(UIWidget* w, float left, float bottom, float right, float top, int32_t minWidth,
                            int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
    Vector2 piv = GetPivotOffset(w->get_pivot());
    Transform* t = w->get_cachedTransform();
    Quaternion rot = t->get_localRotation();

    int32_t l = Mathf::FloorToInt(left + 0.5f);
    int32_t b = Mathf::FloorToInt(bottom + 0.5f);
    int32_t r = Mathf::FloorToInt(right + 0.5f);
    int32_t tp = Mathf::FloorToInt(top + 0.5f);
    // Centred pivots move in even steps, so both sides change alike.
    if (piv.x == 0.5f && (l == 0 || r == 0)) {
        // Shifting down and up clears the lowest bit, so 7 becomes 6 and -7 becomes -8. The pivot
        // moves by half of this, which must stay whole.
        l = (l >> 1) << 1;
        r = (r >> 1) << 1;
    }
    if (piv.y == 0.5f && (b == 0 || tp == 0)) {
        b = (b >> 1) << 1;
        tp = (tp >> 1) << 1;
    }

    // Edge changes are in the widget's own axes but localPosition is in its parent's, so they are
    // turned by the local rotation.
    auto turned = [&rot](int32_t a, int32_t c) {
        return rot * Vector3{static_cast<float>(a), static_cast<float>(c), 0.0f};
    };
    Vector3 vTL = turned(l, tp), vTR = turned(r, tp), vBL = turned(l, b), vBR = turned(r, b);
    Vector3 vL = turned(l, 0), vR = turned(r, 0), vT = turned(0, tp), vB = turned(0, b);
    Vector3 shift{0.0f, 0.0f, 0.0f};
    // The pivot moves with the part of the widget it sits on: a corner pivot follows its corner,
    // and a pivot centred on an axis moves by the average of the two edges there. With a left
    // pivot, raising only the top by 10 raises the pivot by 5.
    if (piv.x == 0.0f && piv.y == 1.0f) {
        shift = vTL;
    } else if (piv.x == 1.0f && piv.y == 1.0f) {
        shift = vTR;
    } else if (piv.x == 0.0f && piv.y == 0.0f) {
        shift = vBL;
    } else if (piv.x == 1.0f && piv.y == 0.0f) {
        shift = vBR;
    } else if (piv.x == 0.0f && piv.y == 0.5f) {
        shift = vL + (vT + vB) * 0.5f;
    } else if (piv.x == 1.0f && piv.y == 0.5f) {
        shift = vR + (vT + vB) * 0.5f;
    } else if (piv.x == 0.5f && piv.y == 1.0f) {
        shift = vT + (vL + vR) * 0.5f;
    } else if (piv.x == 0.5f && piv.y == 0.0f) {
        shift = vB + (vL + vR) * 0.5f;
    } else if (piv.x == 0.5f && piv.y == 0.5f) {
        shift = (vL + vR + vT + vB) * 0.5f;
    }
    // Keeps a tilted widget's shift from changing its depth.
    shift.z = 0.0f;

    // The widget's own minimum wins over a smaller one asked for by the caller.
    if (w->get_minWidth() > minWidth) minWidth = w->get_minWidth();
    if (w->get_minHeight() > minHeight) minHeight = w->get_minHeight();
    int32_t width = w->get_width() + r - l;
    int32_t height = w->get_height() + tp - b;
    // The minimum is tested first, so it also wins if the limits contradict each other.
    int32_t finalWidth = width < minWidth ? minWidth : (width < maxWidth ? width : maxWidth);
    int32_t finalHeight = height < minHeight ? minHeight : (height < maxHeight ? height : maxHeight);

    // The edge that was moved gives way to the limits; the opposite edge stays.
    Vector3 move{0.0f, 0.0f, 0.0f};
    // The shift above assumed the full drag, so the part refused by the limits is taken back
    // according to the pivot. For a left pivot and width 100, dragging the left edge by 95 gives
    // width 5; a minimum of 20 makes d 15 and move.x -15, so the pivot ends 80 to the right and
    // the right edge stays.
    if (finalWidth != width) {
        float d = static_cast<float>(finalWidth - width);
        if (l != 0)
            move.x -= Mathf::Lerp(d, 0.0f, piv.x);
        else
            move.x += Mathf::Lerp(0.0f, d, piv.x);
    }
    if (finalHeight != height) {
        float d = static_cast<float>(finalHeight - height);
        if (b != 0)
            move.y -= Mathf::Lerp(d, 0.0f, piv.y);
        else
            move.y += Mathf::Lerp(0.0f, d, piv.y);
    }
    Vector3 pos = t->get_localPosition() + shift + rot * move;
    t->set_localPosition(pos);

    // A centred pivot needs an even size so that each half is a whole number of pixels: 101
    // becomes 100.
    if (piv.x == 0.5f) finalWidth = (finalWidth >> 1) << 1;
    if (piv.y == 0.5f) finalHeight = (finalHeight >> 1) << 1;
    w->SetDimensions(finalWidth, finalHeight);

    // Anchor offsets are rebuilt from the final position and size, so this has to follow the
    // rounding above. The pivot is first taken back to the lower left corner: position 50, pivot
    // 0.5 and width 40 give 30 for the left anchor and 70 for the right.
    if (w->get_isAnchored()) {
        Transform* parent = t->get_parent();
        float x = pos.x - piv.x * static_cast<float>(finalWidth);
        float y = pos.y - piv.y * static_cast<float>(finalHeight);
        if (w->leftAnchor->target) w->leftAnchor->SetHorizontal(parent, x);
        if (w->rightAnchor->target) w->rightAnchor->SetHorizontal(parent, x + static_cast<float>(finalWidth));
        if (w->bottomAnchor->target) w->bottomAnchor->SetVertical(parent, y);
        if (w->topAnchor->target) w->topAnchor->SetVertical(parent, y + static_cast<float>(finalHeight));
    }
}

void LiroMath::ResizeWidget(UIWidget* w, UIWidgetPivot pivot, float x, float y, int32_t minWidth, int32_t minHeight,
                            int32_t maxWidth, int32_t maxHeight) {
    if (pivot == UIWidgetPivot::Center) {
        // The wanted size becomes a change shared by two opposite edges: from 100 to 104, dx is 4
        // and each side moves by 2. A growth of 1 halves to 0, and if both axes do so nothing is
        // changed.
        int32_t dx = Mathf::RoundToInt(x - static_cast<float>(w->get_width()));
        int32_t dy = Mathf::RoundToInt(y - static_cast<float>(w->get_height()));
        int32_t hx = dx >> 1;
        int32_t hy = dy >> 1;
        if (hx == 0 && hy == 0) return;
        AdjustWidget(w, static_cast<float>(-hx), static_cast<float>(-hy), static_cast<float>(hx),
                     static_cast<float>(hy), minWidth, minHeight);
        return;
    }
    // Turns the drag from the parent's axes into the widget's own, so a handle on a rotated widget
    // follows the pointer.
    Vector3 o = Quaternion::Inverse(w->get_cachedTransform()->get_localRotation()) * Vector3{x, y, 0.0f};
    // Each handle passes only the edges it touches and 0 for the rest, which is how AdjustWidget
    // knows the edge to hold. A TopLeft drag of (-10, 5) on an unrotated widget adds 10 to the
    // width and 5 to the height.
    switch (pivot) {
        case UIWidgetPivot::TopLeft:
            AdjustWidget(w, o.x, 0, 0, o.y, minWidth, minHeight, maxWidth, maxHeight);
            break;
        case UIWidgetPivot::Top:
            AdjustWidget(w, 0, 0, 0, o.y, minWidth, minHeight, maxWidth, maxHeight);
            break;
        case UIWidgetPivot::TopRight:
            AdjustWidget(w, 0, 0, o.x, o.y, minWidth, minHeight, maxWidth, maxHeight);
            break;
        case UIWidgetPivot::Left:
            AdjustWidget(w, o.x, 0, 0, 0, minWidth, minHeight, maxWidth, maxHeight);
            break;
        case UIWidgetPivot::Right:
            AdjustWidget(w, 0, 0, o.x, 0, minWidth, minHeight, maxWidth, maxHeight);
            break;
        case UIWidgetPivot::BottomLeft:
            AdjustWidget(w, o.x, o.y, 0, 0, minWidth, minHeight, maxWidth, maxHeight);
            break;
        case UIWidgetPivot::Bottom:
            AdjustWidget(w, 0, o.y, 0, 0, minWidth, minHeight, maxWidth, maxHeight);
            break;
        case UIWidgetPivot::BottomRight:
            AdjustWidget(w, 0, o.y, o.x, 0, minWidth, minHeight, maxWidth, maxHeight);
            break;
        default:
            break;
    }
}

MORVA_BIND(LiroMath) {
    using namespace managed;
    using V2 = MorvaEngine::Vector2;
    using V3 = MorvaEngine::Vector3;
    using Q = MorvaEngine::Quaternion;
    using T = MorvaEngine::Transform;
    // Abstract and sealed together is how managed metadata describes a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(Lerp);
    MORVA_METHOD(ClampIndex);
    MORVA_METHOD(RepeatIndex);
    MORVA_METHOD(WrapAngle);
    MORVA_METHOD(Wrap01);
    MORVA_METHOD(HexToDecimal);
    MORVA_METHOD(DecimalToHexChar);
    MORVA_METHOD(DecimalToHex8);
    MORVA_METHOD(DecimalToHex24);
    MORVA_METHOD(DecimalToHex32);
    MORVA_METHOD(ColorToInt);
    MORVA_METHOD(IntToColor);
    MORVA_METHOD(HexToColor);
    MORVA_METHOD(IntToBinary);
    MORVA_METHOD(ConvertToTexCoords);
    MORVA_METHOD(ConvertToPixels);
    // A name with several signatures is registered once per signature, because the name alone
    // would not select a function; these lists must match the declarations.
    MORVA_OVERLOAD(MakePixelPerfect, (Rect(Rect)));
    MORVA_OVERLOAD(MakePixelPerfect, (Rect(Rect, int32_t, int32_t)));
    MORVA_METHOD(ConstrainRect);
    MORVA_METHOD(GetPivotOffset);
    MORVA_METHOD(GetPivot);
    MORVA_METHOD(RotateTowards);
    MORVA_METHOD(CalculateAbsoluteWidgetBounds);
    MORVA_OVERLOAD(CalculateRelativeWidgetBounds, (Bounds(T*)));
    MORVA_OVERLOAD(CalculateRelativeWidgetBounds, (Bounds(T*, bool)));
    MORVA_OVERLOAD(CalculateRelativeWidgetBounds, (Bounds(T*, T*)));
    MORVA_OVERLOAD(CalculateRelativeWidgetBounds, (Bounds(T*, T*, bool, bool)));
    MORVA_OVERLOAD(SpringLerp, (float(float, float)));
    MORVA_OVERLOAD(SpringLerp, (float(float, float, float, float)));
    MORVA_OVERLOAD(SpringLerp, (V2(V2, V2, float, float)));
    MORVA_OVERLOAD(SpringLerp, (V3(V3, V3, float, float)));
    MORVA_OVERLOAD(SpringLerp, (Q(Q, Q, float, float)));
    // The velocity stays a reference here, as the dampened value is handed back through it.
    MORVA_OVERLOAD(SpringDampen, (V3(V3&, float, float)));
    MORVA_OVERLOAD(SpringDampen, (V2(V2&, float, float)));
    MORVA_METHOD(DistancePointToLineSegment);
    MORVA_OVERLOAD(DistanceToRectangle, (float(managed::Array<V2>*, V2)));
    MORVA_OVERLOAD(DistanceToRectangle, (float(managed::Array<V3>*, V2, Camera*)));
    MORVA_METHOD(AdjustByDPI);
    MORVA_METHOD(ScreenToPixels);
    MORVA_METHOD(ScreenToParentPixels);
    MORVA_METHOD(WorldToLocalPoint);
    MORVA_OVERLOAD(OverlayPosition, (void(T*, V3, Camera*, Camera*)));
    MORVA_OVERLOAD(OverlayPosition, (void(T*, V3, Camera*)));
    MORVA_OVERLOAD(OverlayPosition, (void(T*, T*)));
    MORVA_METHOD(MoveRect);
    MORVA_METHOD(MoveWidget);
    MORVA_OVERLOAD(AdjustWidget, (void(UIWidget*, float, float, float, float, int32_t, int32_t, int32_t, int32_t)));
    MORVA_OVERLOAD(AdjustWidget, (void(UIWidget*, float, float, float, float, int32_t, int32_t)));
    MORVA_OVERLOAD(AdjustWidget, (void(UIWidget*, float, float, float, float)));
    MORVA_OVERLOAD(ResizeWidget, (void(UIWidget*, UIWidgetPivot, float, float, int32_t, int32_t, int32_t, int32_t)));
    MORVA_OVERLOAD(ResizeWidget, (void(UIWidget*, UIWidgetPivot, float, float, int32_t, int32_t)));
}
