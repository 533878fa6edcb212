#include "game/battle/common/CollisionShapes.h"

#include <cmath>

#include "game/battle/common/Character.h"
#include "game/masterdata/records/AttackCollision.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "scripting-api/bindings/TransformNativeReads.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/QuaternionRotation.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/object/TransformWorldReads.h"

namespace Vantor::Games::Common::Character::Attack {
namespace {
constexpr float kRadToDeg = 57.29578f;

float SquaredDistance(Vector3 a, Vector3 b) { return (a - b).get_sqrMagnitude(); }

using MorvaEngine::WorldPositionOf;

// The target's offset from the attacker in the attacker's axes, direction only (its scale does not count). The
// engine reads come first and the arithmetic after, so no partial result is kept on the stack across a read; the
// shapes read through the members' inline forms into their own variables (a member's call of its own, and the
// copies of its result, cost as much as a root's read).
[[gnu::always_inline]] inline Vector3 LocalOffset(Transform* my, Vector3 targetPos) {
    MorvaEngine::Quaternion rotation;
    Vector3 position;
    MorvaEngine::ReadWorldRotation(my, &rotation);
    MorvaEngine::ReadWorldPosition(my, &position);
    return MorvaEngine::RotateByQuaternion(MorvaEngine::InverseOfUnitRotation(rotation), targetPos - position);
}

// Strictly inside the rectangle ahead (CheckBeltHitRect), inlined into the belt's test. The three comparisons
// are taken together, not one after another: targets fall either side of each edge as often as not, so branches
// on them were mispredicted about one test in three.
[[gnu::always_inline]] inline bool InBeltRectOf(Vector3 position, MorvaEngine::Quaternion rotation, Vector3 targetPos,
                                                float width, float length) {
    const Vector3 d =
        MorvaEngine::RotateByQuaternion(MorvaEngine::InverseOfUnitRotation(rotation), targetPos - position);
    return (0 < d.z) & (d.z < length) & (std::fabs(d.x) < width * 0.5f);
}

[[gnu::always_inline]] inline bool InBeltRect(Transform* my, Vector3 targetPos, float width, float length) {
    MorvaEngine::Quaternion rotation;
    Vector3 position;
    MorvaEngine::ReadWorldRotation(my, &rotation);
    MorvaEngine::ReadWorldPosition(my, &position);
    return InBeltRectOf(position, rotation, targetPos, width, length);
}

float AngleToPoint(Transform* my, Vector3 targetPos) {
    const Vector3 local = my->InverseTransformPoint(targetPos);
    return std::atan2(local.x, local.z) * kRadToDeg;
}
}  // namespace

bool CollisionShape::CheckHit(Transform*, Transform*) { return false; }

void CollisionShapeFan::Setup(FightingAttackCollision* fightingCollision) {
    angle = float(fightingCollision->get_Angle());
    radius = fightingCollision->get_Radius();
}

// Both positions in one engine call (the target's first, as the test has always read them), for both tests.
bool CollisionShapeFan::CheckHit(Transform* my, Transform* target) {
    MorvaEngine::RootPoses poses;
    MorvaEngine::TransformReadPositions(target, my, &poses);
    const Vector3 targetPos = poses.firstPosition, position = poses.secondPosition;
    if (!CollisionUtility::CheckHitShapeCircle(position, targetPos, radius)) return false;
    return std::fabs(AngleToPoint(my, targetPos)) < angle * 0.5f;
}

void CollisionShapeBelt::Setup(FightingAttackCollision* fightingCollision) {
    width = fightingCollision->get_Width();
    length = fightingCollision->get_Length();
}

// The three reads in one engine call (the target's position first, as the test has always read them), then the
// arithmetic.
bool CollisionShapeBelt::CheckHit(Transform* my, Transform* target) {
    MorvaEngine::RootPoses poses;
    MorvaEngine::TransformReadPoses(my, target, &poses, true);
    return InBeltRectOf(poses.firstPosition, poses.firstRotation, poses.secondPosition, width, length);
}

void CollisionShapeCircle::Setup(FightingAttackCollision* fightingCollision) {
    distance = fightingCollision->get_Distance();
    radius = fightingCollision->get_Radius();
}

// The three reads in one engine call (the attacker's position and rotation, then the target's position), then the
// arithmetic.
bool CollisionShapeCircle::CheckHit(Transform* my, Transform* target) {
    MorvaEngine::RootPoses poses;
    MorvaEngine::TransformReadPoses(my, target, &poses, false);
    const Vector3 forward = MorvaEngine::RotateByQuaternion(poses.firstRotation, Vector3{0.0f, 0.0f, 1.0f});
    return CollisionUtility::CheckHitShapeCircle(poses.firstPosition + forward * distance, poses.secondPosition,
                                                 radius);
}

void CollisionShapeTail::Setup(FightingAttackCollision* fightingCollision) {
    width = fightingCollision->get_Width();
    maxLength = fightingCollision->get_Length();
    collisionLength = fightingCollision->get_Length();
}

void CollisionShapeTail::Setup(Vantor::Games::Common::Character::Character* character) {
    Transform* t = character->get_transform();
    const Vector3 end = character->CalculateRayHitPoint(t->get_forward(), maxLength);
    collisionLength = (end - t->get_position()).get_magnitude();
}

// The attacker stands at the end of its path still facing along it, so the path lies behind it.
bool CollisionShapeTail::CheckHit(Transform* my, Transform* target) {
    const Vector3 d = LocalOffset(my, WorldPositionOf(target));
    return -collisionLength < d.z && d.z < 0 && std::fabs(d.x) < width * 0.5f;
}

namespace {
template <class Shape>
CollisionShape* MakeShape(FightingAttackCollision* fightingCollision) {
    auto* shape = managed::New<Shape>();
    shape->Setup(fightingCollision);
    return shape;
}
}  // namespace

CollisionShape* CollisionShapeFanFactory::Create(FightingAttackCollision* f) { return MakeShape<CollisionShapeFan>(f); }
CollisionShape* CollisionShapeBeltFactory::Create(FightingAttackCollision* f) {
    return MakeShape<CollisionShapeBelt>(f);
}
CollisionShape* CollisionShapeCircleFactory::Create(FightingAttackCollision* f) {
    return MakeShape<CollisionShapeCircle>(f);
}
CollisionShape* CollisionShapeTailFactory::Create(FightingAttackCollision* f) {
    return MakeShape<CollisionShapeTail>(f);
}

bool CollisionUtility::CheckHitShapeCircle(Vector3 a, Vector3 b, float radius) {
    return SquaredDistance(a, b) < radius * radius;
}

float CollisionUtility::GetAngleFromTarget(Transform* my, Transform* target) {
    return AngleToPoint(my, target->get_position());
}

bool CollisionUtility::CheckHitShapeFan(Transform* my, Transform* target, float angle) {
    return std::fabs(GetAngleFromTarget(my, target)) < angle * 0.5f;
}

bool CollisionUtility::CheckBeltHitRect(Transform* my, Vector3 targetPos, float width, float length) {
    return InBeltRect(my, targetPos, width, length);
}

float CollisionUtility::DistanceToLine(MorvaEngine::Ray ray, Vector3 point) {
    return Vector3::Cross(ray.m_Direction, point - ray.m_Origin).get_magnitude();
}

bool CollisionUtility::CheckHitShapeBelt(Transform* my, Transform* target, float width) {
    const MorvaEngine::Ray ray = MorvaEngine::Ray::Make(my->get_position(), my->get_forward());
    return DistanceToLine(ray, target->get_position()) < width * 0.5f;
}

bool CollisionUtility::CheckHitShapeTail(Vector3 startPoint, Vector3 endPoint, Transform* target, float width) {
    const MorvaEngine::Ray ray = MorvaEngine::Ray::Make(startPoint, endPoint - startPoint);
    return DistanceToLine(ray, target->get_position()) < width * 0.5f;
}

}  // namespace Vantor::Games::Common::Character::Attack

namespace Vantor::Games::Common {

float Collision2dXZ::get_PositionX() { return owner->get_transform()->get_position().x; }
float Collision2dXZ::get_PositionY() { return owner->get_transform()->get_position().z; }

bool CollisionCircle2dXZ::IsInner(ICollision* target) {
    auto* other = dynamic_cast<Collision2dXZ*>(target);
    if (other == nullptr) return false;
    return IsInner(other->get_PositionX(), other->get_PositionY());
}

bool CollisionCircle2dXZ::IsInner(float x, float y) {
    const float dx = get_PositionX() - x;
    const float dy = get_PositionY() - y;
    return dx * dx + dy * dy <= Radius * Radius;
}

MORVA_BIND(ICollision) {
    MORVA_METHOD(IsInner);
    MORVA_METHOD(IsOuter);
}
MORVA_BIND(Collision2dXZ) { b.Interface<ICollision>(); }

}  // namespace Vantor::Games::Common

namespace Vantor::Games::Common::Character::Attack {
MORVA_BIND(ICollisionShapeFactory) { MORVA_METHOD(Create); }
MORVA_BIND(CollisionShapeFanFactory) { b.Interface<ICollisionShapeFactory>(); }
MORVA_BIND(CollisionShapeBeltFactory) { b.Interface<ICollisionShapeFactory>(); }
MORVA_BIND(CollisionShapeCircleFactory) { b.Interface<ICollisionShapeFactory>(); }
MORVA_BIND(CollisionShapeTailFactory) { b.Interface<ICollisionShapeFactory>(); }
}  // namespace Vantor::Games::Common::Character::Attack
