#pragma once
// 2D colliders: each turns its shape and its game object's transform into Box2D fixtures on the body
// of the nearest active Rigidbody2D, or on the world's static ground body. Fixture sets are never
// edited in place: every change rebuilds them, keeping running contacts as suspended records.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/PPtr.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class PhysicsMaterial2D;
namespace Morva {
class Rigidbody2D;
}

namespace Morva {
class Collider2D : public Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(Collider2D, 53)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Behaviour Super;
    ~Collider2D() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int deactivateMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    uint32_t GetSupportedMessages() override;
    static void InitializeClass();

    virtual void CreateShapes(Rigidbody2D* excluded) { (void)excluded; }

    void RecreateFixtures(bool keepContacts, Rigidbody2D* excluded);
    void DestroyFixtures(bool keepContacts);
    b2Body* GetBodyAndShapeMatrix(Rigidbody2D* excluded, Matrix4x4f& matrix);
    // One fixture per shape on the given body, completing the definition (material, density, sensor).
    void CreateFixtures(b2FixtureDef& def, b2Body* body, b2Shape* const* shapes, int count);
    const std::vector<b2Fixture*>& GetFixtures() const { return m_Fixtures; }

    void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetMaterial(PhysicsMaterial2D* material);
    PhysicsMaterial2D* GetMaterial() const;
    Rigidbody2D* GetAttachedRigidbody() const;
    bool OverlapPoint(const Vector2f& point);

    void TransformChanged(uint32_t mask);
    void LayersChanged();
    bool IsActiveInHierarchy();

  protected:
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger;
    std::vector<b2Fixture*> m_Fixtures;
};
}  // namespace Morva

namespace Morva {
class BoxCollider2D : public Collider2D {
    MORVA_DECLARE_OBJECT_CLASS(BoxCollider2D, 61)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Collider2D Super;
    ~BoxCollider2D() override;
    void Reset() override;
    void ResetInContext() override;
    void CheckConsistency() override;
    void CreateShapes(Rigidbody2D* excluded) override;
    // Non-finite components are refused.
    void SetSize(const Vector2f& size);
    const Vector2f& GetSize() const { return m_Size; }
    void SetCenter(const Vector2f& center);
    const Vector2f& GetCenter() const { return m_Center; }

  private:
    Vector2f m_Size;
    Vector2f m_Center;
};
}  // namespace Morva

class CircleCollider2D : public Morva::Collider2D {
    MORVA_DECLARE_OBJECT_CLASS(CircleCollider2D, 58)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Collider2D Super;
    ~CircleCollider2D() override;
    void Reset() override;
    void ResetInContext() override;
    void CheckConsistency() override;
    void CreateShapes(Morva::Rigidbody2D* excluded) override;
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector2f& center);
    const Vector2f& GetCenter() const { return m_Center; }

  private:
    float m_Radius;
    Vector2f m_Center;
};

class EdgeCollider2D : public Morva::Collider2D {
    MORVA_DECLARE_OBJECT_CLASS(EdgeCollider2D, 68)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Collider2D Super;
    ~EdgeCollider2D() override;
    void Reset() override;
    void ResetInContext() override;
    void CheckConsistency() override;
    void CreateShapes(Morva::Rigidbody2D* excluded) override;
    // False with fewer than 2 points, or with a non-finite point.
    bool SetPoints(const Vector2f* points, size_t count);
    const std::vector<Vector2f>& GetPoints() const { return m_Points; }

  private:
    std::vector<Vector2f> m_Points;
};

// Box2D's convex-polygon test for up to 8 points (what b2PolygonShape::Set asserts): finite points,
// at least 3 distinct after welding, a hull of at least 3 points with no vanishing edge and a positive
// finite area.
bool IsValidPolygon2D(const Vector2f* points, int count);

void RegisterCollider2DClasses();
