#pragma once
// The Bullet side of the physics kit, shared by the kit's own sources only.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsKit.h"

// Collision objects carry what they stand for: a body (a dynamic actor's compound of solid shapes)
// or one shape of its own (static shapes and triggers).
enum KitObjectKind : int { kKitObjectShape = 1, kKitObjectBody = 2 };

// A body's compound of solid shapes whose bounds can grow by one child: a child added or moved widens
// them at once, and a move or a removal leaves them loose (still holding every child) until the next
// step makes them tight, rather than going over every child each time.
class KitCompoundShape : public btCompoundShape {
  public:
    KitCompoundShape() : btCompoundShape(false) {}
    void takeInChild(int index) {
        btVector3 lo, hi;
        const btCompoundShapeChild& child = m_children[index];
        child.m_childShape->getAabb(child.m_transform, lo, hi);
        m_localAabbMin.setMin(lo);
        m_localAabbMax.setMax(hi);
    }
};

struct NxKitShapeBinding {
    btCollisionShape* geometry = nullptr;  // null for wheels
    btCollisionObject* object = nullptr;   // a separate object: static shapes and triggers
    bool inCompound = false;
    // The shape's place among the compound's children; checked before use, as a removal moves the
    // last child into the place it frees.
    int childIndex = -1;
    uint64_t serial = 0;
};

struct NxKitActorBinding {
    btRigidBody* body = nullptr;  // dynamic actors
    KitCompoundShape* compound = nullptr;
    NxPose staticPose;  // static actors
    uint64_t serial = 0;
    bool inWorld = false;
    // Smooth impulses and velocity changes wait for the next step.
    btVector3 pendingImpulse{0, 0, 0};
    btVector3 pendingAngularImpulse{0, 0, 0};
    bool hasPending = false;
    // A mass distribution from the shapes asked for and not yet worked out, with its arguments.
    bool massPending = false;
    float pendingDensity = 0;
    float pendingTotalMass = 0;
    float pendingMass = 0;  // the mass it gives, as the shapes stood when it was asked for
    // The shapes' summed mass at one density, kept until a shape is attached or detached (a size
    // change detaches and attaches it again): every collider moved within its body asks again.
    bool massSumKnown = false;
    float massSumDensity = 0;
    float massSum = 0;
    // The compound's bounds only grew since they were last made tight: a child moved or left.
    bool boundsLoose = false;
};

// Ordered keys keep report order deterministic.
typedef std::pair<uint64_t, uint64_t> KitPairKey;

struct KitTouchingPair {
    NxActor* actors[2];
};
struct KitTriggerPair {
    NxShape* trigger;
    NxShape* other;
};

struct NxKitSceneWorld;

struct KitPairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct NxKitSceneWorld {
    explicit NxKitSceneWorld(NxScene& owner);
    ~NxKitSceneWorld();
    NxScene* scene;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    KitPairFilter filter;
    float currentStep = 0;
    // Pairs touching after the last step (only those some report may want).
    std::map<KitPairKey, KitTouchingPair> touching;
    std::map<KitPairKey, KitTriggerPair> triggers;
    // Dynamic actors, for the per-step work (damping, wheels, trigger objects, limits).
    std::vector<NxActor*> dynamicActors;
    // Shape objects added, moved or removed since the broadphase tree was last rebuilt: a level's
    // worth of colliders placed one by one leaves a deep tree that every query walks.
    uint32_t treeChanges = 0;
};

// Conversions.
inline btVector3 ToBt(const NxVec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const NxQuat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const NxPose& p) { return btTransform(ToBt(p.q), ToBt(p.t)); }
inline NxVec3 ToNx(const btVector3& v) { return NxVec3{v.x(), v.y(), v.z()}; }
inline NxQuat ToNx(const btQuaternion& q) { return NxQuat{q.x(), q.y(), q.z(), q.w()}; }
inline NxPose ToNx(const btTransform& t) {
    NxPose pose;
    pose.q = ToNx(t.getRotation());
    pose.t = ToNx(t.getOrigin());
    return pose;
}

// The world transform of a shape (actor pose times local pose).
btTransform KitShapeWorldTransform(const NxShape& shape);
// The shape a collision object stands for at a contact's child index; null for unknown objects.
NxShape* KitShapeOfObject(const btCollisionObject* object, int childIndex);
NxActor* KitActorOfObject(const btCollisionObject* object);
// Reports a kit error through the SDK's stream.
void KitReport(NxErrorCode code, const char* message, int line);
// Allocation through the SDK's allocator (Bullet's allocations included).
void* KitAllocate(size_t size);
void KitFree(void* memory);
uint64_t KitNextSerial();
// Wheels and other per-step work; the scene calls it before each internal step.
void KitPreStep(NxKitSceneWorld& world, float dt);
void KitPostStep(NxKitSceneWorld& world, float dt);
// Convex and triangle-mesh geometry of a shape (the mesh's tree shared); the world corners of a
// triangle of a triangle-mesh shape (false for other shapes or a bad index); barycentric (u, v) of a
// point in a triangle, point = (1 - u - v) a + u b + v c.
btCollisionShape* KitMakeMeshGeometry(NxShape& shape);
// A height-field shape's geometry, and the offset of Bullet's centred field from sample (0, 0).
btCollisionShape* KitMakeHeightFieldGeometry(NxShape& shape);
btVector3 KitHeightFieldCentre(const NxShape& shape);
bool KitMeshTriangle(const NxShape& shape, uint32_t triangle, btVector3 corners[3]);
void KitBarycentric(const btVector3 corners[3], const btVector3& point, float& u, float& v);
// Rebuilds the broadphase tree when many shape objects changed since the last rebuild.
void KitOptimizeBroadphase(NxKitSceneWorld& world);
// Before a step: works out the mass distributions asked for and makes loose compound bounds tight.
void KitSettleBodies(NxKitSceneWorld& world);
// Joints: per-step work (frames, motors, springs; break limits after the step), the break reports
// after a step, and the quiet break of the joints of an actor being released.
void KitJointsPreStep(NxKitSceneWorld& world, float dt);
void KitJointsPostStep(NxKitSceneWorld& world, float dt);
void KitDeliverJointBreaks(NxScene& scene, NxUserNotify* notify);
void KitDetachJointsOf(NxScene& scene, NxActor& actor);
void KitBreakJointQuietly(NxJoint& joint);
// The kit's cooked form, shared by the mesh and cloth cookers: kind 1 triangles, 2 convex hull,
// 3 cloth. Reading checks every count, index and position against what the stream holds.
constexpr uint32_t kKitCookedCloth = 3;
// Positions a cooked mesh may hold: within +-1e6 on every axis. Far coordinates leave float precision
// useless for contacts, and Bullet's soft-body distance field indexes its voxels with 32-bit integers.
constexpr float kKitCookedMaxCoordinate = 1e6f;
bool KitCookedCoordinateInRange(float value);
void KitWriteCookedForm(NxStream& stream, uint32_t kind, const std::vector<float>& points,
                        const std::vector<uint32_t>& triangles);
bool KitReadCookedForm(const NxStream& stream, uint32_t kind, std::vector<float>& points,
                       std::vector<uint32_t>& triangles);
// Cloth: the step of a scene's cloths after its rigid step; attachments to a shape that goes away.
void KitStepCloths(NxScene& scene, float dt);
void KitDetachClothsFrom(NxScene& scene, const NxShape& shape);
