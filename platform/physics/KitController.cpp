// Character controllers: an upright capsule moved by sweeps of its own in three passes (up by the
// step offset and any upward motion, sideways, down by the downward motion and the step taken), each
// pass sliding along what it meets for a few iterations.

#include <algorithm>
#include <cmath>

#include "platform/physics/KitInternal.h"

namespace {

// Each iteration is one sweep and one change of direction; motion still left after the fourth is
// dropped.
constexpr int kControllerSlideIterations = 4;
// A pass ends once the motion left is shorter than this. move() also uses it, squared, to decide
// whether there is any sideways motion.
constexpr float kControllerTinyMotion = 1e-6f;

enum ControllerPass { kControllerPassUp, kControllerPassSide, kControllerPassDown };

btVector3 ControllerVec(const NxVec3& v) { return btVector3(v.x, v.y, v.z); }

// The nearest solid, non-trigger shape a swept capsule meets, skipping the controller's own actor.
struct ControllerSweepCallback : public btCollisionWorld::ConvexResultCallback {
    ControllerSweepCallback(const NxActor* self, uint32_t g) : own(self), groups(g) {}
    // Filters before the exact shape test. This replaces Bullet's default group and mask check, so
    // only the object kinds named here are swept against. The controller's own actor sits where
    // the sweep starts and would otherwise block it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != kKitObjectShape && object->getUserIndex() != kKitObjectBody) return false;
        return KitActorOfObject(object) != own;
    }
    // Keeps the closest accepted hit. A rejected hit returns the current fraction unchanged, so
    // shapes behind a trigger or a masked-out group can still be found.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        NxShape* hit = KitShapeOfObject(result.m_hitCollisionObject, child);
        // The mask holds one bit per shape group: a shape in group 3 counts only if bit value 8 is
        // set in groups.
        if (hit == nullptr || hit->getType() == NX_SHAPE_WHEEL || hit->isTrigger() ||
            hit->getFlag(NX_SF_DISABLE_COLLISION) || (groups & (1u << hit->getGroup())) == 0)
            return m_closestHitFraction;
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        shape = hit;
        point = result.m_hitPointLocal;
        // Bullet may give the normal in the hit object's own space; the slope test in move() needs
        // it in world space, so it is rotated by the object's basis.
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    const NxActor* own;
    uint32_t groups;
    NxShape* shape = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 1, 0};
};

}  // namespace

// The finite checks come first because an infinite radius or height would pass the range tests
// below. A height of 0 is allowed and makes the capsule a sphere. Only Y is accepted as up, since
// the sweeps and the slope test are built on that axis.
bool NxCapsuleControllerDesc::isValid() const {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
    if (!NxIsFinite(slopeLimit) || !NxIsFinite(skinWidth) || !NxIsFinite(stepOffset) || !NxIsFinite(radius) ||
        !NxIsFinite(height))
        return false;
    return radius > 0 && height >= 0 && skinWidth >= 0 && stepOffset >= 0 && upDirection == NX_Y;
}

// Only copies the description; createController() attaches the actor afterwards.
NxController::NxController(NxScene& scene, const NxCapsuleControllerDesc& desc)
    : m_Scene(&scene),
      m_Position(desc.position),
      m_Radius(desc.radius),
      m_Height(desc.height),
      m_StepOffset(desc.stepOffset),
      m_SkinWidth(desc.skinWidth),
      m_SlopeLimit(desc.slopeLimit),
      m_Callback(desc.callback),
      m_UserData(desc.userData) {}

// The actor is released through the scene, so the scene must outlive the controller.
NxController::~NxController() {
    if (m_Actor != nullptr) m_Scene->releaseActor(*m_Actor);
}

// m_Position is the master copy and the actor follows it. Every change of m_Position after
// creation must be followed by this call, or other objects meet the capsule at its old place.
void NxController::syncActor() {
    if (m_Actor == nullptr) return;
    NxPose pose;
    pose.t = NxVec3{float(m_Position.x), float(m_Position.y), float(m_Position.z)};
    m_Actor->setGlobalPose(pose);
}

// Places the capsule directly, with no sweep, so nothing on the way or at the target stops it.
bool NxController::setPosition(const NxExtendedVec3& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        KitReport(NXE_INVALID_PARAMETER, "NxController::setPosition: non-finite position", __LINE__);
        return false;
    }
    m_Position = position;
    syncActor();
    return true;
}

bool NxController::setRadius(float radius) {
    if (!NxIsFinite(radius) || radius <= 0) return false;
    m_Radius = radius;
    // The cast relies on createController() giving the actor a capsule as its first shape. The new
    // size is not tested against the surroundings.
    if (m_Actor != nullptr) static_cast<NxCapsuleShape*>(m_Actor->getShapes()[0])->setRadius(radius);
    return true;
}

// The height is the distance between the centres of the two end spheres: radius 0.5 and height 1
// stand 2 units tall. That is why 0 is accepted here but not for the radius.
bool NxController::setHeight(float height) {
    if (!NxIsFinite(height) || height < 0) return false;
    m_Height = height;
    if (m_Actor != nullptr) static_cast<NxCapsuleShape*>(m_Actor->getShapes()[0])->setHeight(height);
    return true;
}

// Returns false when nothing is met and then leaves the output arguments untouched. On a hit,
// fraction is the share of motion covered before contact. The capsule is built from the current
// radius and height on each call, without the skin width.
bool NxController::sweep(const NxVec3& from, const NxVec3& motion, uint32_t groups, NxShape*& shape, float& fraction,
                         NxVec3& point, NxVec3& normal) const {
    btCapsuleShape capsule(m_Radius, m_Height);
    const btVector3 start = ControllerVec(from), end = start + ControllerVec(motion);
    ControllerSweepCallback callback(m_Actor, groups);
    m_Scene->world().world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), start),
                                           btTransform(btQuaternion::getIdentity(), end), callback, 0);
    if (callback.shape == nullptr) return false;
    shape = callback.shape;
    fraction = float(callback.m_closestHitFraction);
    point = ToNx(callback.point);
    // A zero normal cannot be normalised, so straight up stands in for it.
    normal = ToNx(callback.normal.length2() > 0 ? callback.normal.normalized() : btVector3(0, 1, 0));
    return true;
}

void NxController::move(const NxVec3& disp, uint32_t activeGroups, float minDistance, uint32_t& collisionFlags, float,
                        const void*) {
    collisionFlags = 0;
    if (!NxIsFinite(disp)) {
        KitReport(NXE_INVALID_PARAMETER, "NxController::move: non-finite displacement", __LINE__);
        return;
    }
    const btVector3 motion = ControllerVec(disp);
    // Too short a move leaves the position as it was and the flags at 0.
    if (motion.length() < minDistance) return;
    btVector3 position(float(m_Position.x), float(m_Position.y), float(m_Position.z));
    if (!m_Collision) {
        position += motion;
        m_Position = NxExtendedVec3{position.x(), position.y(), position.z()};
        syncActor();
        return;
    }
    bool landedSteep = false;
    std::vector<NxControllerShapeHit> touched;
    // One pass: slide along what the capsule meets, keeping the skin width from it.
    auto slide = [&](btVector3 remaining, ControllerPass pass) -> float {
        float travelled = 0;
        for (int iteration = 0; iteration < kControllerSlideIterations; ++iteration) {
            const float length = float(remaining.length());
            if (length < kControllerTinyMotion) break;
            const btVector3 dir = remaining / length;
            NxShape* shape = nullptr;
            float fraction = 1;
            NxVec3 point, normal;
            // The sweep reaches one skin width past the motion, so a surface just beyond the end
            // is noticed and the gap to it kept.
            if (!sweep(ToNx(position), ToNx(dir * (length + m_SkinWidth)), activeGroups, shape, fraction, point,
                       normal)) {
                position += remaining;
                travelled += length;
                break;
            }
            // With length 1, skin 0.1 and a hit at fraction 0.5, contact is at 0.55 and the
            // capsule moves 0.45. If it is already closer than the skin, the result would be
            // negative; it is held at 0 so the capsule never backs away.
            const float reach = std::max(0.0f, fraction * (length + m_SkinWidth) - m_SkinWidth);
            const float moved = std::min(reach, length);
            position += dir * moved;
            travelled += moved;
            btVector3 n = ControllerVec(normal);
            // The slope limit is compared with the normal's Y, so it is the cosine of the steepest
            // walkable angle: about 0.707 allows 45 degrees.
            const bool walkable = n.y() >= m_SlopeLimit;
            if (pass == kControllerPassUp) collisionFlags |= NXCC_COLLISION_UP;
            if (pass == kControllerPassSide) collisionFlags |= NXCC_COLLISION_SIDES;
            if (pass == kControllerPassDown) collisionFlags |= walkable ? NXCC_COLLISION_DOWN : NXCC_COLLISION_SIDES;
            // Each hit of the down pass overwrites this, so the last one decides.
            if (pass == kControllerPassDown) landedSteep = !walkable;
            {
                NxControllerShapeHit hit;
                hit.controller = this;
                hit.shape = shape;
                hit.worldPos = NxExtendedVec3{point.x, point.y, point.z};
                hit.worldNormal = normal;
                hit.dir = ToNx(dir);
                hit.length = length;
                touched.push_back(hit);
            }
            // Rising ends at the first thing met. Landing on walkable ground ends the pass too;
            // sliding on from there would make a standing capsule creep downhill.
            if (pass == kControllerPassUp || (pass == kControllerPassDown && walkable)) break;
            remaining = dir * (length - moved);
            // A slope too steep to walk is a wall: sliding along it never lifts the capsule.
            if (!walkable) {
                n.setY(0);
                // A normal with no horizontal part, such as that of a flat ceiling, leaves no
                // direction to slide in.
                if (n.length2() < 1e-12f) break;
                n.normalize();
            }
            // Removes the part of the motion that runs into the surface: (1, 0, 0) against normal
            // (-0.6, 0, 0.8) becomes (0.64, 0, 0.48). On a walkable slope the normal keeps its Y,
            // so sideways motion turns uphill.
            remaining -= n * remaining.dot(n);
            // Motion already turned uphill by a walkable slope would otherwise carry the capsule
            // up the wall it meets next.
            if (pass == kControllerPassSide && !walkable && remaining.y() > 0) remaining.setY(0);
        }
        return travelled;
    };
    const btVector3 horizontal(motion.x(), 0, motion.z());
    const bool sideways = horizontal.length2() > kControllerTinyMotion * kControllerTinyMotion;
    const btVector3 start = position;
    auto passes = [&](float step) {
        const float up = std::max(motion.y(), 0.0f) + step;
        float climbed = 0;
        if (up > 0) {
            const uint32_t before = collisionFlags;
            climbed = slide(btVector3(0, up, 0), kControllerPassUp);
            // Bumping the head while only stepping is not a hit from above.
            if (motion.y() <= 0) collisionFlags = before;
        }
        if (sideways) slide(horizontal, kControllerPassSide);
        // Only the step is taken back, and no more than was really climbed: if a ceiling stops a
        // 0.3 step after 0.2, the capsule goes down 0.2. Upward motion that was asked for is kept.
        const float down = std::max(-motion.y(), 0.0f) + std::min(climbed, step);
        if (down > 0) slide(btVector3(0, -down, 0), kControllerPassDown);
    };
    landedSteep = false;
    // Without sideways motion there is nothing to step onto, so a plain jump or fall uses no step.
    passes(sideways ? m_StepOffset : 0.0f);
    // A step that ends on a slope too steep to walk was no step: the move is made again without one.
    if (sideways && m_StepOffset > 0 && landedSteep) {
        // The position, flags and hits of the first try must all be undone, or the second would
        // start from the wrong place and report contacts twice.
        position = start;
        collisionFlags = 0;
        touched.clear();
        passes(0.0f);
    }
    // Reported once the move is settled, so a step taken back reports nothing.
    if (m_Callback != nullptr)
        for (const NxControllerShapeHit& hit : touched) m_Callback->onShapeHit(hit);
    m_Position = NxExtendedVec3{position.x(), position.y(), position.z()};
    syncActor();
}

NxController* NxControllerManager::createController(NxScene* scene, const NxCapsuleControllerDesc& desc) {
    if (scene == nullptr || !desc.isValid()) {
        KitReport(NXE_INVALID_PARAMETER, "NxControllerManager::createController: invalid description", __LINE__);
        return nullptr;
    }
    NxController* controller = new NxController(*scene, desc);
    NxShapeDesc capsule(NX_SHAPE_CAPSULE);
    capsule.radius = desc.radius;
    capsule.height = desc.height;
    NxBodyDesc body;
    body.mass = 1;
    body.massSpaceInertia = NxVec3{1, 1, 1};
    // Kinematic, so the body goes where syncActor() puts it and is not pushed by forces or
    // contacts.
    body.flags |= NX_BF_KINEMATIC;
    NxActorDesc actor;
    actor.body = &body;
    actor.globalPose.t = NxVec3{float(desc.position.x), float(desc.position.y), float(desc.position.z)};
    actor.shapes.push_back(&capsule);
    controller->m_Actor = scene->createActor(actor);
    if (controller->m_Actor == nullptr) {
        // The actor is null here, so the destructor has nothing to release.
        delete controller;
        return nullptr;
    }
    m_Controllers.push_back(controller);
    return controller;
}

// A controller this manager does not hold is ignored. It leaves the list before it is deleted, so
// the manager's destructor cannot delete it again; the caller's reference is dead afterwards.
void NxControllerManager::releaseController(NxController& controller) {
    auto it = std::find(m_Controllers.begin(), m_Controllers.end(), &controller);
    if (it == m_Controllers.end()) return;
    m_Controllers.erase(it);
    delete &controller;
}

NxControllerManager* NxCreateControllerManager(NxUserAllocator*) { return new NxControllerManager(); }

void NxReleaseControllerManager(NxControllerManager* manager) { delete manager; }

// Controllers their owners left behind go with the manager.
NxControllerManager::~NxControllerManager() {
    // Each delete also releases an actor through its scene, so the manager has to be released
    // while those scenes still exist.
    for (NxController* controller : m_Controllers) delete controller;
    m_Controllers.clear();
}
