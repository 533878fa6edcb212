#pragma once
// MorvaEngine.Bounds (an axis-aligned box by centre and extents) and MorvaEngine.Ray.

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

struct Ray {
    MORVA_VALUE_TYPE("MorvaEngine", Ray)
  public:
    Vector3 m_Origin;
    Vector3 m_Direction;

    // The direction is stored normalised (zero when shorter than 1e-5).
    static Ray Make(Vector3 origin, Vector3 direction);
    Vector3 GetPoint(float distance) const;
    Vector3 get_origin() const { return m_Origin; }
    Vector3 get_direction() const { return m_Direction; }
    // "Origin: (x, y, z), Dir: (x, y, z)"
    System::String* ToString() const;
};

struct Bounds {
    MORVA_VALUE_TYPE("MorvaEngine", Bounds)
  public:
    Vector3 m_Center;
    Vector3 m_Extents;

    static Bounds Make(Vector3 center, Vector3 size);
    Vector3 get_center() const { return m_Center; }
    void set_center(Vector3 value) { m_Center = value; }
    Vector3 get_extents() const { return m_Extents; }
    void set_extents(Vector3 value) { m_Extents = value; }
    Vector3 get_size() const { return m_Extents * 2.0f; }
    void set_size(Vector3 value) { m_Extents = value * 0.5f; }
    void set_min(Vector3 value) { SetMinMax(value, get_max()); }
    void set_max(Vector3 value) { SetMinMax(get_min(), value); }
    Vector3 get_min() const;
    Vector3 get_max() const;
    void SetMinMax(Vector3 min, Vector3 max);
    void Encapsulate(Vector3 point);
    void Encapsulate(Bounds bounds);
    void Expand(float amount);
    void Expand(Vector3 amount);
    bool Intersects(const Bounds& other) const;

    // Faces inclusive.
    bool Contains(Vector3 point) const;
    // Squared distance by which the point lies outside the box (0 inside).
    float SqrDistance(Vector3 point) const;
    // Slab test; distance is the entry parameter (negative when the origin is inside).
    bool IntersectRay(Ray ray, float& distance) const;
    bool IntersectRay(Ray ray) const;

    // Centre and extents exact (NaN equal to NaN).
    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    // "Center: {0}, Extents: {1}" with the vectors' own texts.
    System::String* ToString() const;
    System::String* ToString(System::String* format) const;
};

bool operator==(const Bounds& a, const Bounds& b);
bool operator!=(const Bounds& a, const Bounds& b);

void RegisterBoundsClasses();

}  // namespace MorvaEngine
