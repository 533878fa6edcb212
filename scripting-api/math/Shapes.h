#pragma once
// MorvaEngine.Rect, MorvaEngine.Plane and MorvaEngine.Color32, with the vector helpers they use.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

struct Rect {
    MORVA_VALUE_TYPE("MorvaEngine", Rect)
  public:
    float m_XMin, m_YMin, m_Width, m_Height;

    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return Rect{xmin, ymin, xmax - xmin, ymax - ymin};
    }
    float get_x() const { return m_XMin; }
    void set_x(float value) { m_XMin = value; }
    float get_y() const { return m_YMin; }
    void set_y(float value) { m_YMin = value; }
    float get_width() const { return m_Width; }
    void set_width(float value) { m_Width = value; }
    float get_height() const { return m_Height; }
    void set_height(float value) { m_Height = value; }
    float get_xMin() const { return m_XMin; }
    float get_yMin() const { return m_YMin; }
    void set_xMax(float value) { m_Width = value - m_XMin; }
    void set_yMax(float value) { m_Height = value - m_YMin; }
    Vector2 get_position() const { return Vector2{m_XMin, m_YMin}; }
    Vector2 get_size() const { return Vector2{m_Width, m_Height}; }
    Vector2 get_center() const { return Vector2{m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f}; }
    float get_xMax() const { return m_XMin + m_Width; }
    float get_yMax() const { return m_YMin + m_Height; }
    void set_xMin(float value);  // the right edge stays
    void set_yMin(float value);
    // Left and top edges inside, right and bottom outside; negative sizes contain nothing.
    bool Contains(Vector2 point) const;
    bool Contains(Vector3 point) const { return Contains(Vector2{point.x, point.y}); }

    // x, y, width, height exact (NaN equal to NaN).
    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    // "(x:0.00, y:0.00, width:0.00, height:0.00)"
    System::String* ToString() const;
};
// Exact per field (NaN never equal).
bool operator==(const Rect& a, const Rect& b);
bool operator!=(const Rect& a, const Rect& b);

struct Plane {
    MORVA_VALUE_TYPE("MorvaEngine", Plane)
  public:
    Vector3 m_Normal;
    float m_Distance;

    // The distance uses the normal as passed, so the point lies on the plane only for a unit normal.
    static Plane FromNormalAndPoint(Vector3 inNormal, Vector3 inPoint);
    static Plane FromNormalAndDistance(Vector3 inNormal, float d);
    static Plane FromPoints(Vector3 a, Vector3 b, Vector3 c);
    // Stored as given, without normalising.
    Vector3 get_normal() const { return m_Normal; }
    void set_normal(Vector3 value) { m_Normal = value; }
    float get_distance() const { return m_Distance; }
    void set_distance(float value) { m_Distance = value; }
    // False with enter 0 for a parallel ray; false with a negative enter for a plane behind.
    bool Raycast(Ray ray, float& enter) const;
};

struct Color32 {
    MORVA_VALUE_TYPE("MorvaEngine", Color32)
  public:
    uint8_t r, g, b, a;

    // Per channel: below 0 gives 0, above 1 gives 255, else the integer part of c * 255 (NaN gives 0).
    static Color32 FromColor(Color c);
    Color ToColor() const;
    // "RGBA(r, g, b, a)" with the byte values.
    System::String* ToString() const;
};

void RegisterShapeClasses();

}  // namespace MorvaEngine
