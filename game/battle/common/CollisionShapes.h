#pragma once
// The ground-plane hit shapes of melee attacks (fan, belt, circle, tail), made from an attack's hit-area
// record, answering whether a target's position lies inside given the attacker's transform; the
// geometry behind them; and a small circle collider on the ground plane (x and z).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
class Transform;
struct Ray;
}  // namespace MorvaEngine
namespace Vantor::Model::Orvels {
class FightingAttackCollision;
}
namespace Vantor::Games::Common::Character {
class Character;
}

namespace Vantor::Games::Common::Character::Attack {

using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using Vantor::Model::Orvels::FightingAttackCollision;

class CollisionShape : public System::Object {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common.Character.Attack", CollisionShape, System::Object)
  public:
    // Vantor.Model.Orvels.ShapeType as its number; 0 for the base.
    virtual int32_t get_ShapeType() { return 0; }
    virtual float get_CollisionRange() { return 0; }
    virtual void Setup(FightingAttackCollision*) {}
    virtual void Setup(Vantor::Games::Common::Character::Character*) {}
    // Out of line: with its body in sight, a caller through a shape tested for the base's before each call.
    virtual bool CheckHit(Transform*, Transform*);
};

class CollisionShapeFan : public CollisionShape {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common.Character.Attack", CollisionShapeFan, CollisionShape)
  public:
    int32_t get_ShapeType() override { return 1; }
    float get_CollisionRange() override { return radius; }
    void Setup(FightingAttackCollision* fightingCollision) override;
    // Within the radius in three dimensions and within half the opening of straight ahead.
    bool CheckHit(Transform* my, Transform* target) override;
    float get_Angle() const { return angle; }
    float get_Radius() const { return radius; }

    float angle = 0;  // full opening, degrees
    float radius = 0;
};

class CollisionShapeBelt : public CollisionShape {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common.Character.Attack", CollisionShapeBelt, CollisionShape)
  public:
    int32_t get_ShapeType() override { return 2; }
    float get_CollisionRange() override { return length; }
    void Setup(FightingAttackCollision* fightingCollision) override;
    bool CheckHit(Transform* my, Transform* target) override;
    float get_Width() const { return width; }
    float get_Length() const { return length; }

    float width = 0;
    float length = 0;
};

class CollisionShapeCircle : public CollisionShape {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common.Character.Attack", CollisionShapeCircle, CollisionShape)
  public:
    int32_t get_ShapeType() override { return 3; }
    float get_CollisionRange() override { return radius; }
    void Setup(FightingAttackCollision* fightingCollision) override;
    bool CheckHit(Transform* my, Transform* target) override;
    float get_Distance() const { return distance; }
    float get_Radius() const { return radius; }

    float distance = 0;
    float radius = 0;
};

// The stretch an attacker has just crossed: it hits from where the attacker stands at the end point
// back along its path, so targets behind it within half the width count.
class CollisionShapeTail : public CollisionShape {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common.Character.Attack", CollisionShapeTail, CollisionShape)
  public:
    int32_t get_ShapeType() override { return 4; }
    float get_CollisionRange() override { return maxLength; }
    void Setup(FightingAttackCollision* fightingCollision) override;
    // Re-measures the stretch to where the character's way ahead is blocked, or maxLength ahead.
    void Setup(Vantor::Games::Common::Character::Character* character) override;
    bool CheckHit(Transform* my, Transform* target) override;
    float get_Width() const { return width; }
    float get_MaxLength() const { return maxLength; }
    float get_CollisionLength() const { return collisionLength; }

    float width = 0;
    float maxLength = 0;
    float collisionLength = 0;
};

class ICollisionShapeFactory {
    MORVA_INTERFACE("Vantor.Games.Common.Character.Attack", ICollisionShapeFactory)
  public:
    virtual CollisionShape* Create(FightingAttackCollision* fightingCollision) = 0;
    virtual ~ICollisionShapeFactory() = default;
};

class CollisionShapeFanFactory : public System::Object, public ICollisionShapeFactory {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", CollisionShapeFanFactory, System::Object)
  public:
    CollisionShape* Create(FightingAttackCollision* fightingCollision) override;
};
class CollisionShapeBeltFactory : public System::Object, public ICollisionShapeFactory {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", CollisionShapeBeltFactory, System::Object)
  public:
    CollisionShape* Create(FightingAttackCollision* fightingCollision) override;
};
class CollisionShapeCircleFactory : public System::Object, public ICollisionShapeFactory {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", CollisionShapeCircleFactory, System::Object)
  public:
    CollisionShape* Create(FightingAttackCollision* fightingCollision) override;
};
class CollisionShapeTailFactory : public System::Object, public ICollisionShapeFactory {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", CollisionShapeTailFactory, System::Object)
  public:
    CollisionShape* Create(FightingAttackCollision* fightingCollision) override;
};

class CollisionUtility : public System::Object {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common.Character.Attack", CollisionUtility, System::Object)
  public:
    static bool CheckHitShapeCircle(Vector3 a, Vector3 b, float radius);
    // Degrees from straight ahead in the attacker's frame (its full inverse transform): 0 ahead, ±180 behind.
    static float GetAngleFromTarget(Transform* my, Transform* target);
    static bool CheckHitShapeFan(Transform* my, Transform* target, float angle);
    // Strictly inside the rectangle ahead of the attacker, on the ground plane (rotation only, no scale).
    static bool CheckBeltHitRect(Transform* my, Vector3 targetPos, float width, float length);
    static float DistanceToLine(MorvaEngine::Ray ray, Vector3 point);
    static bool CheckHitShapeBelt(Transform* my, Transform* target, float width);
    static bool CheckHitShapeTail(Vector3 startPoint, Vector3 endPoint, Transform* target, float width);
};

}  // namespace Vantor::Games::Common::Character::Attack

namespace Vantor::Games::Common {

class ICollision {
    MORVA_INTERFACE("Vantor.Games.Common", ICollision)
  public:
    virtual bool IsInner(ICollision* target) = 0;
    virtual bool IsOuter(ICollision* target) = 0;
    virtual ~ICollision() = default;
};

// A collider on the ground plane: x is the owner's world x, y its world z.
class Collision2dXZ : public System::Object, public ICollision {
    MORVA_CLASS("Vantor.Games.Common", Collision2dXZ, System::Object)
  public:
    explicit Collision2dXZ(MorvaEngine::GameObject* owner) : owner(owner) {}

    float get_PositionX();
    float get_PositionY();

    // The base collider contains nothing and excludes nothing.
    bool IsInner(ICollision*) override { return false; }
    virtual bool IsInner(MorvaEngine::Vector2) { return false; }
    virtual bool IsInner(float, float) { return false; }
    bool IsOuter(ICollision*) override { return false; }
    virtual bool IsOuter(MorvaEngine::Vector2) { return false; }
    virtual bool IsOuter(float, float) { return false; }

    managed::Ref<MorvaEngine::GameObject> owner;
};

class CollisionCircle2dXZ : public Collision2dXZ {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.Common", CollisionCircle2dXZ, Collision2dXZ)
  public:
    CollisionCircle2dXZ(MorvaEngine::GameObject* owner, float radius) : Collision2dXZ(owner), Radius(radius) {}

    // The target's centre only: its own size does not count.
    bool IsInner(ICollision* target) override;
    bool IsInner(MorvaEngine::Vector2 point) override { return IsInner(point.x, point.y); }
    // Inclusive: a point on the circle is inner.
    bool IsInner(float x, float y) override;
    bool IsOuter(ICollision* target) override { return !IsInner(target); }
    bool IsOuter(MorvaEngine::Vector2 point) override { return !IsInner(point); }
    bool IsOuter(float x, float y) override { return !IsInner(x, y); }

    float Radius = 0;
};

}  // namespace Vantor::Games::Common
