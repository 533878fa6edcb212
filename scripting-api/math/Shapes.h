#pragma once
// MorvaEngine.Rect, MorvaEngine.Plane and MorvaEngine.Color32, with the vector helpers they use.

#include <cstdint>

#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

// Vector3 helpers: the normalisation threshold is 1e-5 (shorter vectors become zero, NaN too).
Vector3 Normalize(Vector3 v);
float Dot(Vector3 a, Vector3 b);
Vector3 Cross(Vector3 a, Vector3 b);
// Degrees; a zero or very short input gives 90.
float Angle(Vector3 from, Vector3 to);
Vector3 ClampMagnitude(Vector3 vector, float maxLength);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
// Zero when onNormal is (nearly) zero.
Vector3 Project(Vector3 vector, Vector3 onNormal);
// Never passes the target handed in; the velocity is written once.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime);
// h(x) ^ (h(y) << 2) ^ (h(z) >> 2) over the bit patterns.
int32_t GetHashCode(Vector3 v);

struct Rect {
    float m_XMin, m_YMin, m_Width, m_Height;

    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return Rect{xmin, ymin, xmax - xmin, ymax - ymin};
    }
    float get_xMax() const { return m_XMin + m_Width; }
    float get_yMax() const { return m_YMin + m_Height; }
    void set_xMin(float value);  // the right edge stays
    void set_yMin(float value);
    // Left and top edges inside, right and bottom outside; negative sizes contain nothing.
    bool Contains(Vector2 point) const;
    bool Contains(Vector3 point) const { return Contains(Vector2{point.x, point.y}); }
};
// Exact per field (NaN never equal).
bool operator==(const Rect& a, const Rect& b);
bool operator!=(const Rect& a, const Rect& b);

struct Plane {
    Vector3 m_Normal;
    float m_Distance;

    // The distance uses the normal as passed, so the point lies on the plane only for a unit normal.
    static Plane FromNormalAndPoint(Vector3 inNormal, Vector3 inPoint);
    static Plane FromNormalAndDistance(Vector3 inNormal, float d);
    static Plane FromPoints(Vector3 a, Vector3 b, Vector3 c);
    // False with enter 0 for a parallel ray; false with a negative enter for a plane behind.
    bool Raycast(Ray ray, float& enter) const;
};

struct Color32 {
    uint8_t r, g, b, a;

    // Per channel: below 0 gives 0, above 1 gives 255, else the integer part of c * 255 (NaN gives 0).
    static Color32 FromColor(Color c);
    Color ToColor() const;
};

void RegisterShapeClasses();

}  // namespace MorvaEngine
