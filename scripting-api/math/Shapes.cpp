#include "scripting-api/math/Shapes.h"

#include <cmath>
#include <cstring>

#include "platform/managed/Registration.h"
#include "scripting-api/math/Mathf.h"

namespace MorvaEngine {

Vector3 Normalize(Vector3 v) {
    float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (m > 1e-5f) return Vector3{v.x / m, v.y / m, v.z / m};
    return Vector3{0.0f, 0.0f, 0.0f};
}
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Angle(Vector3 from, Vector3 to) {
    float d = Dot(Normalize(from), Normalize(to));
    d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
    return std::acos(d) * 57.29578f;
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    if (Dot(v, v) > maxLength * maxLength) {
        Vector3 n = Normalize(v);
        return Vector3{n.x * maxLength, n.y * maxLength, n.z * maxLength};
    }
    return v;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d{target.x - current.x, target.y - current.y, target.z - current.z};
    float m = std::sqrt(Dot(d, d));
    if (m <= maxDistanceDelta || m == 0.0f) return target;
    return Vector3{d.x / m * maxDistanceDelta + current.x, d.y / m * maxDistanceDelta + current.y,
                   d.z / m * maxDistanceDelta + current.z};
}

Vector3 Project(Vector3 vector, Vector3 onNormal) {
    float n = Dot(onNormal, onNormal);
    if (n < 1.1754944e-38f) return Vector3{0.0f, 0.0f, 0.0f};
    float d = Dot(vector, onNormal);
    return Vector3{d * onNormal.x / n, d * onNormal.y / n, d * onNormal.z / n};
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    if (smoothTime < 0.0001f) smoothTime = 0.0001f;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (x + 1.0f + x * (x * 0.48f) + x * (x * (x * 0.235f)));
    Vector3 change = ClampMagnitude(Vector3{current.x - target.x, current.y - target.y, current.z - target.z},
                                    maxSpeed * smoothTime);
    Vector3 goal{current.x - change.x, current.y - change.y, current.z - change.z};
    Vector3 temp{(currentVelocity.x + omega * change.x) * deltaTime, (currentVelocity.y + omega * change.y) * deltaTime,
                 (currentVelocity.z + omega * change.z) * deltaTime};
    currentVelocity = Vector3{(currentVelocity.x - omega * temp.x) * k, (currentVelocity.y - omega * temp.y) * k,
                              (currentVelocity.z - omega * temp.z) * k};
    Vector3 output{goal.x + (change.x + temp.x) * k, goal.y + (change.y + temp.y) * k,
                   goal.z + (change.z + temp.z) * k};
    Vector3 toTarget{target.x - current.x, target.y - current.y, target.z - current.z};
    Vector3 past{output.x - target.x, output.y - target.y, output.z - target.z};
    if (Dot(toTarget, past) > 0.0f) {
        output = target;
        currentVelocity = Vector3{(target.x - target.x) / deltaTime, (target.y - target.y) / deltaTime,
                                  (target.z - target.z) / deltaTime};
    }
    return output;
}

int32_t GetHashCode(Vector3 v) {
    auto h = [](float f) {
        int32_t bits;
        std::memcpy(&bits, &f, sizeof(bits));
        return bits;
    };
    return h(v.x) ^ static_cast<int32_t>(static_cast<uint32_t>(h(v.y)) << 2) ^ (h(v.z) >> 2);
}

void Rect::set_xMin(float value) {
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
    return Plane{Normalize(inNormal), -(inNormal.x * inPoint.x + inNormal.y * inPoint.y + inNormal.z * inPoint.z)};
}
Plane Plane::FromNormalAndDistance(Vector3 inNormal, float d) { return Plane{Normalize(inNormal), d}; }
Plane Plane::FromPoints(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = Normalize(Cross(Vector3{b.x - a.x, b.y - a.y, b.z - a.z}, Vector3{c.x - a.x, c.y - a.y, c.z - a.z}));
    return Plane{n, -Dot(n, a)};
}
bool Plane::Raycast(Ray ray, float& enter) const {
    float v = Dot(ray.m_Direction, m_Normal);
    if (Mathf::Approximately(v, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = (-Dot(ray.m_Origin, m_Normal) - m_Distance) / v;
    return enter > 0.0f;
}

Color32 Color32::FromColor(Color c) {
    auto channel = [](float v) -> uint8_t {
        if (v < 0.0f) return 0;
        if (v > 1.0f) return 255;
        if (v != v) return 0;
        return static_cast<uint8_t>(v * 255.0f);  // truncated toward zero
    };
    return Color32{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
Color Color32::ToColor() const { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

void RegisterShapeClasses() {
    using namespace managed;
    Image* engine = GetEngineImage();
    ValueTypeBuilder<Rect>(engine, "MorvaEngine", "Rect")
        .Field<&Rect::m_XMin>("m_XMin", FieldAttr::Private)
        .Field<&Rect::m_YMin>("m_YMin", FieldAttr::Private)
        .Field<&Rect::m_Width>("m_Width", FieldAttr::Private)
        .Field<&Rect::m_Height>("m_Height", FieldAttr::Private);
    ValueTypeBuilder<Plane>(engine, "MorvaEngine", "Plane")
        .Field<&Plane::m_Normal>("m_Normal", FieldAttr::Private)
        .Field<&Plane::m_Distance>("m_Distance", FieldAttr::Private);
    ValueTypeBuilder<Color32>(engine, "MorvaEngine", "Color32")
        .Field<&Color32::r>("r")
        .Field<&Color32::g>("g")
        .Field<&Color32::b>("b")
        .Field<&Color32::a>("a");
}

}  // namespace MorvaEngine
