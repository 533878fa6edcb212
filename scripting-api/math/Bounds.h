#pragma once
// MorvaEngine.Bounds (an axis-aligned box by centre and extents) and MorvaEngine.Ray.

#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

struct Ray {
    Vector3 m_Origin;
    Vector3 m_Direction;

    // The direction is stored normalised (zero when shorter than 1e-5).
    static Ray Make(Vector3 origin, Vector3 direction);
    Vector3 GetPoint(float distance) const;
};

struct Bounds {
    Vector3 m_Center;
    Vector3 m_Extents;

    static Bounds Make(Vector3 center, Vector3 size);
    Vector3 get_min() const;
    Vector3 get_max() const;
    void SetMinMax(Vector3 min, Vector3 max);
    void Encapsulate(Vector3 point);
    bool Intersects(const Bounds& other) const;

    // Faces inclusive.
    bool Contains(Vector3 point) const;
    // Squared distance by which the point lies outside the box (0 inside).
    float SqrDistance(Vector3 point) const;
    // Slab test; distance is the entry parameter (negative when the origin is inside).
    bool IntersectRay(Ray ray, float& distance) const;
    bool IntersectRay(Ray ray) const;
};

bool operator==(const Bounds& a, const Bounds& b);
bool operator!=(const Bounds& a, const Bounds& b);

void RegisterBoundsClasses();

}  // namespace MorvaEngine
