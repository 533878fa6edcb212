#include "game/battle/common/CollisionShapes.h"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The circle's and the belt's arithmetic four lanes at a time: each lane takes exactly the steps the scalar forms
// take for its component (RotateByQuaternion's products and sums in their order, then the offsets and squares), so
// every component has the scalar form's bits and every answer is the same; a quarter of the instructions, where the
// scalar products were most of a test. Lane 3 carries nothing any answer reads.
struct RotationColumns {
    __m128 a, b, c;  // a vector v turns to (a * v.x + b * v.y) + c * v.z, lane by lane
};

[[gnu::always_inline]] inline RotationColumns ColumnsOf(__m128 q) {
    const __m128 q2 = _mm_mul_ps(q, _mm_set1_ps(2.0f));  // x2, y2, z2
    const __m128 squares = _mm_mul_ps(q, q2);            // xx, yy, zz
    const __m128 diagonal =                              // 1 - (yy + zz), 1 - (xx + zz), 1 - (xx + yy)
        _mm_sub_ps(_mm_set1_ps(1.0f), _mm_add_ps(_mm_shuffle_ps(squares, squares, _MM_SHUFFLE(3, 0, 0, 1)),
                                                 _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(3, 1, 2, 2))));
    const __m128 cross = _mm_mul_ps(_mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 1, 0, 0)),  // xy, xz, yz
                                    _mm_shuffle_ps(q2, q2, _MM_SHUFFLE(3, 2, 2, 1)));
    const __m128 turn = _mm_mul_ps(_mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 3, 3, 3)),  // wz, wy, wx
                                   _mm_shuffle_ps(q2, q2, _MM_SHUFFLE(3, 0, 1, 2)));
    const __m128 plus = _mm_add_ps(cross, turn);   // xy + wz, xz + wy, yz + wx
    const __m128 minus = _mm_sub_ps(cross, turn);  // xy - wz, xz - wy, yz - wx
    const __m128 a = _mm_shuffle_ps(_mm_shuffle_ps(diagonal, plus, _MM_SHUFFLE(0, 0, 0, 0)), minus,
                                    _MM_SHUFFLE(1, 1, 2, 0));  // 1 - (yy + zz), xy + wz, xz - wy
    const __m128 b = _mm_shuffle_ps(_mm_shuffle_ps(minus, diagonal, _MM_SHUFFLE(1, 1, 0, 0)), plus,
                                    _MM_SHUFFLE(2, 2, 2, 0));  // xy - wz, 1 - (xx + zz), yz + wx
    const __m128 c = _mm_shuffle_ps(_mm_shuffle_ps(plus, minus, _MM_SHUFFLE(2, 2, 1, 1)), diagonal,
                                    _MM_SHUFFLE(2, 2, 2, 0));  // xz + wy, yz - wx, 1 - (xx + yy)
    return {a, b, c};
}

// A position of the poses with its pad, one 16-byte load answered by the read's 16-byte store of a bound root (its
// pad lane is in no answer).
[[gnu::always_inline]] inline __m128 LoadVector(const Vector3& v) { return _mm_load_ps(&v.x); }

// (x + y) + z of the first three lanes, as get_sqrMagnitude sums them.
[[gnu::always_inline]] inline float SumOfThree(__m128 v) {
    const __m128 xy = _mm_add_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(v, v)));
}

// CheckHitShapeCircle(position + RotateByQuaternion(rotation, (0, 0, 1)) * distance, target, radius): the turned
// (0, 0, 1) keeps its zero products (a * 0 + b * 0) + c, as the scalar form must for signed zeros and NaN.
[[gnu::always_inline]] inline bool CircleHit(const Vector3& position, const MorvaEngine::Quaternion& rotation,
                                             const Vector3& target, float distance, float radius) {
    const RotationColumns m = ColumnsOf(_mm_loadu_ps(&rotation.x));
    const __m128 zero = _mm_setzero_ps();
    const __m128 forward = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m.a, zero), _mm_mul_ps(m.b, zero)), m.c);
    const __m128 centre = _mm_add_ps(LoadVector(position), _mm_mul_ps(forward, _mm_set1_ps(distance)));
    const __m128 d = _mm_sub_ps(centre, LoadVector(target));
    return SumOfThree(_mm_mul_ps(d, d)) < radius * radius;
}

// CheckHitShapeCircle(a, b, radius) of two positions of the poses: each lane's difference and square as the
// scalar form takes them, summed in its order.
[[gnu::always_inline]] inline bool WithinRadius(const Vector3& a, const Vector3& b, float radius) {
    const __m128 d = _mm_sub_ps(LoadVector(a), LoadVector(b));
    return SumOfThree(_mm_mul_ps(d, d)) < radius * radius;
}

// InBeltRect's offset: RotateByQuaternion(InverseOfUnitRotation(rotation), target - position).
[[gnu::always_inline]] inline __m128 BeltOffset(const Vector3& position, const MorvaEngine::Quaternion& rotation,
                                                const Vector3& target) {
    const __m128 conjugate = _mm_xor_ps(_mm_loadu_ps(&rotation.x), _mm_set_ps(0.0f, -0.0f, -0.0f, -0.0f));
    const RotationColumns m = ColumnsOf(conjugate);
    const __m128 d = _mm_sub_ps(LoadVector(target), LoadVector(position));
    const __m128 x = _mm_shuffle_ps(d, d, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(m.a, x), _mm_mul_ps(m.b, y)), _mm_mul_ps(m.c, z));
}

[[gnu::always_inline]] inline bool BeltHit(const Vector3& position, const MorvaEngine::Quaternion& rotation,
                                           const Vector3& target, float width, float length) {
    const __m128 d = BeltOffset(position, rotation, target);
    const float x = _mm_cvtss_f32(d);
    const float z = _mm_cvtss_f32(_mm_movehl_ps(d, d));
    return (0 < z) & (z < length) & (std::fabs(x) < width * 0.5f);
}
#else
[[gnu::always_inline]] inline bool WithinRadius(const Vector3& a, const Vector3& b, float radius) {
    return CollisionUtility::CheckHitShapeCircle(a, b, radius);
}
[[gnu::always_inline]] inline bool CircleHit(const Vector3& position, const MorvaEngine::Quaternion& rotation,
                                             const Vector3& target, float distance, float radius) {
    const Vector3 forward = MorvaEngine::RotateByQuaternion(rotation, Vector3{0.0f, 0.0f, 1.0f});
    return CollisionUtility::CheckHitShapeCircle(position + forward * distance, target, radius);
}
[[gnu::always_inline]] inline bool BeltHit(const Vector3& position, const MorvaEngine::Quaternion& rotation,
                                           const Vector3& target, float width, float length) {
    return InBeltRectOf(position, rotation, target, width, length);
}
#endif

// The belt's and the circle's whole tests (the pose read and the arithmetic) are built twice, for AVX beside the
// baseline, and the loader binds each to the processor's form at start-up: the same operations in the
// three-operand forms, without the register copies the two-operand forms make before each shuffle and product (a
// sixth of a test's instructions).
#if defined(__x86_64__) && defined(__SSE2__) && !defined(__AVX__) && defined(__GNUC__) && !defined(__clang__)
#define MORVA_SHAPE_FORMS [[gnu::target_clones("avx", "default"), gnu::noinline]]
#else
#define MORVA_SHAPE_FORMS [[gnu::noinline]]
#endif

// Each takes the shape with the member's own arguments, so the member is a jump. The target's position first, as
// the test has always read them.
MORVA_SHAPE_FORMS bool BeltTest(const CollisionShapeBelt* shape, Transform* my, Transform* target) {
    MorvaEngine::RootPoses poses;
    MorvaEngine::TransformReadPoses(my, target, &poses, true);
    return BeltHit(poses.firstPosition, poses.firstRotation, poses.secondPosition, shape->width, shape->length);
}

// The attacker's position and rotation, then the target's position.
MORVA_SHAPE_FORMS bool CircleTest(const CollisionShapeCircle* shape, Transform* my, Transform* target) {
    MorvaEngine::RootPoses poses;
    MorvaEngine::TransformReadPoses(my, target, &poses, false);
    return CircleHit(poses.firstPosition, poses.firstRotation, poses.secondPosition, shape->distance, shape->radius);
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
    if (!WithinRadius(poses.secondPosition, poses.firstPosition, radius)) return false;
    return std::fabs(AngleToPoint(my, poses.firstPosition)) < angle * 0.5f;
}

void CollisionShapeBelt::Setup(FightingAttackCollision* fightingCollision) {
    width = fightingCollision->get_Width();
    length = fightingCollision->get_Length();
}

// The three reads in one engine call, then the arithmetic.
bool CollisionShapeBelt::CheckHit(Transform* my, Transform* target) { return BeltTest(this, my, target); }

void CollisionShapeCircle::Setup(FightingAttackCollision* fightingCollision) {
    distance = fightingCollision->get_Distance();
    radius = fightingCollision->get_Radius();
}

// The three reads in one engine call, then the arithmetic.
bool CollisionShapeCircle::CheckHit(Transform* my, Transform* target) { return CircleTest(this, my, target); }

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
