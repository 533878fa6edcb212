/*
 * Does the edge arithmetic of rectangles, builds planes and intersects them with rays, and
 * converts colours between floats and bytes. A rectangle keeps its minimum corner and size, so its
 * far edges are derived on demand. A plane keeps a normal n and a distance d, with points p on it
 * satisfying dot(n, p) + d = 0. The bind blocks then list the managed members, and
 * RegisterShapeClasses has to run before the box hooks of Rect and Color32 are set.
 */
#include "scripting-api/math/Shapes.h"

#include <cmath>
#include <cstring>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Mathf.h"

namespace MorvaEngine {

void Rect::set_xMin(float value) {
    // The size must be worked out before m_XMin is overwritten, as it needs the old right edge.
    // With xMin 2 and width 10, moving xMin to 5 gives 12 - 5 = 7. A value past the right edge
    // leaves a negative width.
    m_Width = (m_Width + m_XMin) - value;
    m_XMin = value;
}
void Rect::set_yMin(float value) {
    m_Height = (m_Height + m_YMin) - value;
    m_YMin = value;
}
bool Rect::Contains(Vector2 p) const {
    return p.x >= m_XMin && p.x < m_XMin + m_Width && p.y >= m_YMin && p.y < m_YMin + m_Height;
}
bool operator==(const Rect& a, const Rect& b) {
    return a.m_XMin == b.m_XMin && a.m_YMin == b.m_YMin && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
}
bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

Plane Plane::FromNormalAndPoint(Vector3 inNormal, Vector3 inPoint) {
    return Plane{Vector3::Normalize(inNormal),
                 -(inNormal.x * inPoint.x + inNormal.y * inPoint.y + inNormal.z * inPoint.z)};
}
Plane Plane::FromNormalAndDistance(Vector3 inNormal, float d) { return Plane{Vector3::Normalize(inNormal), d}; }
Plane Plane::FromPoints(Vector3 a, Vector3 b, Vector3 c) {
    // The order of the points decides which way the normal faces: (0,0,0), (1,0,0), (0,1,0) give
    // (0,0,1), and swapping the last two flips it. Points on one line give a zero normal.
    Vector3 n = Vector3::Normalize(
        Vector3::Cross(Vector3{b.x - a.x, b.y - a.y, b.z - a.z}, Vector3{c.x - a.x, c.y - a.y, c.z - a.z}));
    return Plane{n, -Vector3::Dot(n, a)};
}
bool Plane::Raycast(Ray ray, float& enter) const {
    float v = Vector3::Dot(ray.m_Direction, m_Normal);
    if (Mathf::Approximately(v, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // Solves dot(origin + enter * direction, n) + d = 0 for enter. From height 5 straight down
    // onto the plane y = 0, v is -1 and enter is -5 / -1 = 5. An origin on the plane gives 0,
    // which counts as no hit.
    enter = (-Vector3::Dot(ray.m_Origin, m_Normal) - m_Distance) / v;
    return enter > 0.0f;
}

Color32 Color32::FromColor(Color c) {
    auto channel = [](float v) -> uint8_t {
        if (v < 0.0f) return 0;
        if (v > 1.0f) return 255;
        // NaN fails both comparisons above and has to be caught before the cast, because
        // converting it to an integer is undefined.
        if (v != v) return 0;
        return static_cast<uint8_t>(v * 255.0f);  // truncated toward zero
    };
    return Color32{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
Color Color::Lerp(Color a, Color b, float t) {
    // A NaN t passes through this clamp and makes every channel NaN.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return Color{(b.r - a.r) * t + a.r, (b.g - a.g) * t + a.g, (b.b - a.b) * t + a.b, (b.a - a.a) * t + a.a};
}

Color Color32::ToColor() const { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

MORVA_BIND(Rect) {
    using namespace managed;
    MORVA_FIELD(m_XMin, FieldAttr::Private);
    MORVA_FIELD(m_YMin, FieldAttr::Private);
    MORVA_FIELD(m_Width, FieldAttr::Private);
    MORVA_FIELD(m_Height, FieldAttr::Private);
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
    MORVA_METHOD(Equals, managed::kVirtualMethod);
    MORVA_METHOD(GetHashCode, managed::kVirtualMethod);
    MORVA_PROPERTY(x);
    MORVA_PROPERTY(y);
    MORVA_PROPERTY(width);
    MORVA_PROPERTY(height);
    // Setting x moves the whole rectangle, while setting xMin moves just that edge and changes the
    // width.
    MORVA_PROPERTY(xMin);
    MORVA_PROPERTY(yMin);
    MORVA_PROPERTY(xMax);
    MORVA_PROPERTY(yMax);
    MORVA_GETTER(position);
    MORVA_GETTER(size);
    MORVA_GETTER(center);
}

MORVA_BIND(Plane) {
    using namespace managed;
    MORVA_FIELD(m_Normal, FieldAttr::Private);
    MORVA_FIELD(m_Distance, FieldAttr::Private);
    MORVA_PROPERTY(normal);
    MORVA_PROPERTY(distance);
}

MORVA_BIND(Color32) {
    MORVA_FIELD(r);
    MORVA_FIELD(g);
    MORVA_FIELD(b);
    MORVA_FIELD(a);
    // Only the text conversion is listed, in line with the hook installation, which leaves out
    // equality for this type.
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
}

void RegisterShapeClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    managed::ClassList<Rect, Plane, Color32>::Register(engine);
}

}  // namespace MorvaEngine
