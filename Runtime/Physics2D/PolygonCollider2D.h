#pragma once
// Polygon colliders: one or more closed paths of 2D points, possibly concave and with holes (a path
// inside another one), cut into convex pieces of at most 8 vertices that each become a fixture.

#include <cstddef>
#include <vector>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Serialization/SerializeTraits.h"

namespace Morva {
class Sprite;
}
class b2PolygonShape;

// The paths of a polygon collider. A new one holds the square (-1, -1) .. (1, 1).
struct Polygon2D {
    Polygon2D();
    void SetPathCount(int count);
    // Copies the points into path index; index 0 of a polygon without paths makes the first path. Any
    // other index outside the paths logs "Failed setting path. Index is out of bounds." and changes nothing.
    void SetPath(int index, const Vector2f* points, size_t count);
    int GetPathCount() const { return int(m_Paths.size()); }
    const DynamicArray<Vector2f>& GetPath(int index) const { return m_Paths[size_t(index)]; }
    // The sprite's traced outline, each point moved by offset.
    void GenerateFromSprite(Morva::Sprite& sprite, const Vector2f& offset, int alphaTolerance, bool holeDetection,
                            float detail);

    std::vector<DynamicArray<Vector2f>> m_Paths;
    MORVA_DECLARE_SERIALIZE(Polygon2D)
};

class PolygonColliderBase2D : public Morva::Collider2D {
    MORVA_DECLARE_OBJECT_CLASS(PolygonColliderBase2D, 69)
  public:
    typedef Morva::Collider2D Super;
    ~PolygonColliderBase2D() override;
    void CreateShapes(Morva::Rigidbody2D* excluded) override;
    virtual const Polygon2D& GetPoly() const = 0;

    // The paths mapped by matrix (its first two rows) and cut into valid convex pieces, in order.
    static std::vector<b2PolygonShape> TessellatePaths(const Polygon2D& poly, const Matrix4x4f& matrix);
};

class PolygonCollider2D : public PolygonColliderBase2D {
    MORVA_DECLARE_OBJECT_CLASS(PolygonCollider2D, 60)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef PolygonColliderBase2D Super;
    ~PolygonCollider2D() override;
    void Reset() override;
    void ResetInContext() override;
    const Polygon2D& GetPoly() const override { return m_Poly; }
    Polygon2D& GetPoly() { return m_Poly; }
    // One regular polygon: the first point straight above center, the rest clockwise.
    void CreatePrimitive(int sides, const Vector2f& radius, const Vector2f& center);

  private:
    Polygon2D m_Poly;
};

void RegisterPolygonCollider2DClasses();
