// Actors and shapes: a dynamic actor is a Bullet rigid body over a compound of its solid shapes (the
// body's frame is the centre of mass); static shapes and triggers are collision objects of their own.

#include <algorithm>

#include "platform/physics/KitInternal.h"

namespace {

// The Bullet world is reached through the actor's scene, so the actor must still belong to a live
// scene when its shapes are attached, moved or released.
btDiscreteDynamicsWorld& KitWorldOf(const NxActor& actor) { return actor.getScene().world().world; }

// Box dimensions are half extents, hence the factor 8: (0.5, 1, 2) gives 8 * 0.5 * 1 * 2 = 8. A
// capsule is a cylinder between the cap centres plus one full sphere. Types without a case, such
// as wheels and triangle meshes, have volume 0 and so add mass only through a mass override.
float KitShapeVolume(const NxShape& shape) {
    constexpr float kPi = 3.14159265f;
    switch (shape.getType()) {
        case NX_SHAPE_BOX: {
            NxVec3 d = static_cast<const NxBoxShape&>(shape).getDimensions();
            return 8.0f * d.x * d.y * d.z;
        }
        case NX_SHAPE_SPHERE: {
            float r = static_cast<const NxSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case NX_SHAPE_CAPSULE: {
            const NxCapsuleShape& capsule = static_cast<const NxCapsuleShape&>(shape);
            float r = capsule.getRadius();
            return kPi * r * r * capsule.getHeight() + 4.0f / 3.0f * kPi * r * r * r;
        }
        case NX_SHAPE_CONVEX:
            return static_cast<const NxConvexShape&>(shape).getConvexMesh().getVolume();
        default:
            return 0;
    }
}

// Makes a new Bullet shape that the NxShape's binding then owns. A wheel has no geometry and
// yields null, which callers must check for. The user pointer set at the end leads back from the
// geometry to its NxShape; KitDetach relies on it to find the shape behind a child that has
// changed place.
btCollisionShape* KitMakeGeometry(NxShape& shape) {
    btCollisionShape* geometry = nullptr;
    switch (shape.getType()) {
        case NX_SHAPE_BOX: {
            NxVec3 d = static_cast<NxBoxShape&>(shape).getDimensions();
            btBoxShape* box = new btBoxShape(btVector3(d.x, d.y, d.z));
            // Bullet keeps its margin inside the box; small boxes need a smaller one.
            float smallest = std::min(d.x, std::min(d.y, d.z));
            // With a smallest half extent of 0.1 the margin is 0.02; from 0.2 upwards it stays at
            // 0.04.
            box->setMargin(std::min(0.04f, 0.2f * smallest));
            geometry = box;
            break;
        }
        case NX_SHAPE_SPHERE:
            // A radius of zero is accepted by the setters, so the geometry gets a tiny positive
            // radius instead of a degenerate one. The NxShape itself still reports the zero.
            geometry = new btSphereShape(std::max(static_cast<NxSphereShape&>(shape).getRadius(), 1e-6f));
            break;
        case NX_SHAPE_CAPSULE: {
            NxCapsuleShape& capsule = static_cast<NxCapsuleShape&>(shape);
            geometry = new btCapsuleShape(std::max(capsule.getRadius(), 1e-6f), capsule.getHeight());
            break;
        }
        case NX_SHAPE_WHEEL:
            return nullptr;
        case NX_SHAPE_CONVEX:
        case NX_SHAPE_MESH:
            geometry = KitMakeMeshGeometry(shape);
            break;
        case NX_SHAPE_HEIGHTFIELD:
            geometry = KitMakeHeightFieldGeometry(shape);
            break;
    }
    geometry->setUserPointer(&shape);
    return geometry;
}

// The shape's child index in its body's compound: the kept one when it still holds the shape, else
// found again and kept.
int KitChildIndex(const btCompoundShape& compound, NxKitShapeBinding& s) {
    const int count = compound.getNumChildShapes();
    // The kept index is a hint that is checked against the geometry pointer, because removing a
    // child can reorder the compound. When the check holds, no search is needed.
    if (s.childIndex >= 0 && s.childIndex < count && compound.getChildShape(s.childIndex) == s.geometry)
        return s.childIndex;
    for (int i = 0; i < count; ++i)
        if (compound.getChildShape(i) == s.geometry) return s.childIndex = i;
    // The geometry is not in the compound. Callers skip their work on -1.
    return -1;
}

// A shape's mass among its actor's solid shapes: its override, else its density (or the one given)
// times its volume.
float KitShapeMass(const NxShape& shape, float density) {
    // An override of 5 gives 5 whatever the size. Without one, a given density of 2 and a volume
    // of 8 give 16, and a given density of 0 falls back to the shape's own density.
    return shape.getMassOverride() > 0 ? shape.getMassOverride()
                                       : (density > 0 ? density : shape.getDensity()) * KitShapeVolume(shape);
}

// Bullet picks a body's collision filter when the body is added, by whether it is static or
// kinematic at that moment. After such a change the body has to leave the world and enter again,
// or it would keep colliding under its old filter.
void KitReAddBody(NxActor& actor) {
    NxKitActorBinding& b = actor.binding();
    if (!b.inWorld) return;
    btDiscreteDynamicsWorld& world = KitWorldOf(actor);
    world.removeRigidBody(b.body);
    world.addRigidBody(b.body);
}

// Attaches a shape's geometry where it belongs: the body's compound (placed in the body frame the
// compound's children have now, bodyFrame), or an object of its own.
void KitAttach(NxShape& shape, const NxPose& bodyFrame) {
    NxKitShapeBinding& s = shape.binding();
    NxActor& actor = shape.getActor();
    // The cached mass sum covers the shapes now in the compound, so attaching or detaching one
    // makes it stale.
    actor.binding().massSumKnown = false;
    if (s.geometry == nullptr) return;
    btDiscreteDynamicsWorld& world = KitWorldOf(actor);
    if (actor.isDynamic() && !shape.isTrigger()) {
        NxKitActorBinding& b = actor.binding();
        // Shape poses are relative to the actor frame while compound children are relative to the
        // body frame, so the centre of mass pose is taken out. With the centre of mass at x = 2, a
        // shape at x = 3 becomes a child at x = 1.
        btTransform local = ToBt(bodyFrame).inverse() * ToBt(shape.getLocalPose());
        b.compound->addChildShape(local, s.geometry);
        s.childIndex = b.compound->getNumChildShapes() - 1;
        s.inCompound = true;
        // The body's broadphase box is refreshed now, so that queries made before the next step
        // already find the new child.
        if (b.inWorld) world.updateSingleAabb(b.body);
        return;
    }
    btCollisionObject* object = new btCollisionObject();
    object->setCollisionShape(s.geometry);
    object->setUserPointer(&shape);
    object->setUserIndex(kKitObjectShape);
    // The callback flag makes Bullet ask for the material per contact. A trigger also gets the
    // no-response flag, so it reports overlaps without pushing anything.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (shape.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (actor.isDynamic()) {
        // A trigger riding on a body: moved with it before every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // KitPreStep writes this object's transform directly, so it must not fall asleep in
        // between.
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    object->setCollisionFlags(flags);
    // The transform is set before the object enters the world, so that its first broadphase box is
    // computed at the right place.
    object->setWorldTransform(KitShapeWorldTransform(shape));
    world.addCollisionObject(object);
    s.object = object;
    ++actor.getScene().world().treeChanges;
}

// Undoes KitAttach by looking at what the binding records, not at the shape's flags. This lets
// setFlag change the flags first and detach afterwards. The geometry itself stays alive for its
// owner to delete or attach again, and detaching a shape that is not attached leaves the world as
// it was.
void KitDetach(NxShape& shape) {
    NxKitShapeBinding& s = shape.binding();
    NxActor& actor = shape.getActor();
    actor.binding().massSumKnown = false;
    btDiscreteDynamicsWorld& world = KitWorldOf(actor);
    if (s.inCompound) {
        NxKitActorBinding& b = actor.binding();
        int index = KitChildIndex(*b.compound, s);
        if (index >= 0) {
            // The last child moves into the freed place; its shape keeps its new index.
            b.compound->removeChildShapeByIndex(index);
            // With four children, removing child 1 puts the former child 3 there, and its kept
            // index is set to 1. Removing child 3, the last one, moves nothing, and index 3 is
            // then out of range.
            if (index < b.compound->getNumChildShapes())
                if (auto* moved = static_cast<NxShape*>(b.compound->getChildShape(index)->getUserPointer()))
                    moved->binding().childIndex = index;
            // The compound's bounds may still cover the removed child. Shrinking them is left to
            // KitSettleBodies, so a run of removals pays for one recalculation.
            b.boundsLoose = true;
        }
        s.inCompound = false;
        s.childIndex = -1;
        if (b.inWorld) world.updateSingleAabb(b.body);
    }
    if (s.object != nullptr) {
        // The object has to leave the world before it is deleted, since the world keeps a pointer
        // to it.
        world.removeCollisionObject(s.object);
        delete s.object;
        s.object = nullptr;
    }
}

// Places the shape's own object (if any) at its world pose and refreshes its bounds at once, so
// queries see the move.
void KitSyncObject(NxShape& shape) {
    NxKitShapeBinding& s = shape.binding();
    if (s.object == nullptr) return;
    s.object->setWorldTransform(KitShapeWorldTransform(shape));
    KitWorldOf(shape.getActor()).updateSingleAabb(s.object);
    ++shape.getActor().getScene().world().treeChanges;
}

// To be called after the actor's pose or centre of mass has changed. Shapes with an object of
// their own are placed one by one, while the compound's children follow the body, whose single
// broadphase box is refreshed here.
void KitSyncAll(NxActor& actor) {
    for (NxShape* shape : actor.getShapes()) KitSyncObject(*shape);
    NxKitActorBinding& b = actor.binding();
    if (b.body != nullptr && b.inWorld) KitWorldOf(actor).updateSingleAabb(b.body);
}

// Turns the diagonal inertia of the body frame into world axes as R * diag(I) * R transposed.
// Multiplying an angular acceleration by the result gives the torque that causes it.
btMatrix3x3 KitWorldInertia(const btRigidBody& body, const NxVec3& inertia) {
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    return r.scaled(ToBt(inertia)) * r.transpose();
}

// Returns from the function that uses it, so it fits only functions returning void. It belongs
// before the first change of state, so that a rejected value leaves the object as it was.
#define KIT_CHECK_FINITE(value, what)                                                     \
    do {                                                                                  \
        if (!NxIsFinite(value)) {                                                         \
            KitReport(NXE_INVALID_PARAMETER, what ": the value is not finite", __LINE__); \
            return;                                                                       \
        }                                                                                 \
    } while (0)

}  // namespace

// Composes the actor's pose with the shape's local pose. A height field gets a further shift to
// its centre, because Bullet places a height field by the middle of its bounds and not by its
// corner.
btTransform KitShapeWorldTransform(const NxShape& shape) {
    btTransform pose = ToBt(shape.getActor().getGlobalPose()) * ToBt(shape.getLocalPose());
    if (shape.getType() == NX_SHAPE_HEIGHTFIELD)
        pose = pose * btTransform(btQuaternion::getIdentity(), KitHeightFieldCentre(shape));
    return pose;
}

// --- Shapes ------------------------------------------------------------------------------------

NxShape::NxShape(NxActor& actor, const NxShapeDesc& desc)
    : userData(desc.userData),
      m_Type(desc.type),
      m_Actor(&actor),
      m_Flags(desc.shapeFlags),
      m_Group(desc.group),
      m_Material(desc.materialIndex),
      m_Density(desc.density),
      m_Mass(desc.mass),
      m_LocalPose(desc.localPose),
      m_CCDSkeleton(desc.ccdSkeleton),
      m_Binding(new (KitAllocate(sizeof(NxKitShapeBinding))) NxKitShapeBinding()) {
    // The constructor builds no geometry, because the dimensions belong to the derived classes and
    // are not set yet. NxActor::createShape makes and attaches it once the whole object exists.
    m_Binding->serial = KitNextSerial();
}

// The shape must already be detached, as releaseShape sees to: the compound or the collision
// object would otherwise keep a pointer to the deleted geometry. The binding was built by
// placement new in memory from KitAllocate, so it is destroyed by hand and given back with
// KitFree.
NxShape::~NxShape() {
    delete m_Binding->geometry;
    m_Binding->~NxKitShapeBinding();
    KitFree(m_Binding);
}

// Must run before the new size is stored. A mass distribution that was asked for earlier but not
// yet made has to be computed from the old size, which is what the caller saw when asking.
void NxShape::sizeChanging() { m_Actor->settleMass(); }

// Second half of a size change, run after the new size is stored. The old geometry is detached
// before it is deleted so that Bullet holds no dangling pointer, and the replacement goes back in
// at the shape's current local pose. Mass and inertia are not recomputed here.
void NxShape::geometryChanged() {
    KitDetach(*this);
    delete m_Binding->geometry;
    m_Binding->geometry = KitMakeGeometry(*this);
    KitAttach(*this, m_Actor->m_CMassLocal);
}

void NxShape::setFlag(uint32_t flag, bool value) {
    bool wasTrigger = isTrigger();
    bool wasDisabled = getFlag(NX_SF_DISABLE_COLLISION);
    m_Flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
    // Becoming or ceasing to be a trigger moves the geometry between the body and an object of its own.
    if (wasTrigger != isTrigger() || wasDisabled != getFlag(NX_SF_DISABLE_COLLISION)) {
        // Settling comes before the detach, while the shape still stands where it did when the
        // distribution was asked for; massFromShapes counts by inCompound and not by the trigger
        // flag.
        m_Actor->settleMass();
        KitDetach(*this);
        KitAttach(*this, m_Actor->m_CMassLocal);
    }
}

void NxShape::setGroup(uint16_t group) {
    // Valid groups are 0 to 31. A larger one is reported and the old group stays.
    if (group >= 32) return KitReport(NXE_INVALID_PARAMETER, "NxShape::setGroup: group beyond 31", __LINE__);
    m_Group = group;
}

void NxShape::setMaterial(uint16_t index) {
    if (index == 0xFFFF) return KitReport(NXE_INVALID_PARAMETER, "NxShape::setMaterial: invalid index", __LINE__);
    m_Material = index;
}

void NxShape::getWorldBounds(NxBounds3& bounds) const {
    btTransform pose = KitShapeWorldTransform(*this);
    btVector3 lo, hi;
    // Wheels are the shapes without geometry, so the other branch may cast to a wheel.
    if (m_Binding->geometry != nullptr) {
        m_Binding->geometry->getAabb(pose, lo, hi);
    } else {
        const NxWheelShape& wheel = static_cast<const NxWheelShape&>(*this);
        // The box encloses the wheel at both ends of its travel. An upright wheel at y = 1 with
        // travel 0.3 and radius 0.4 reaches from 1 - 0.3 - 0.4 = 0.3 up to 1 + 0.4 = 1.4. Taking
        // minimum and maximum of the two ends keeps this right when the wheel is tilted or upside
        // down.
        btVector3 down = -pose.getBasis().getColumn(1) * wheel.getSuspensionTravel();
        float r = wheel.getRadius();
        btVector3 a = pose.getOrigin(), b = pose.getOrigin() + down;
        lo = a;
        lo.setMin(b);
        hi = a;
        hi.setMax(b);
        lo -= btVector3(r, r, r);
        hi += btVector3(r, r, r);
    }
    bounds.min = ToNx(lo);
    bounds.max = ToNx(hi);
}

void NxShape::setLocalPose(const NxPose& pose) {
    KIT_CHECK_FINITE(pose, "NxShape::setLocalPose");
    m_LocalPose = pose;
    // A compound child is moved in place, expressed in the body frame. The false argument puts off
    // the recalculation of the compound's bounds; boundsLoose records that they still need
    // tightening. The mass distribution is not touched by a move.
    if (m_Binding->inCompound) {
        NxKitActorBinding& b = m_Actor->binding();
        int index = KitChildIndex(*b.compound, *m_Binding);
        if (index >= 0) {
            b.compound->updateChildTransform(index, ToBt(m_Actor->m_CMassLocal).inverse() * ToBt(pose), false);
            b.compound->takeInChild(index);
            b.boundsLoose = true;
        }
        if (b.inWorld) KitWorldOf(*m_Actor).updateSingleAabb(b.body);
    }
    // Does nothing for a shape in the compound, which has no object of its own.
    KitSyncObject(*this);
}

NxPose NxShape::getGlobalPose() const { return ToNx(KitShapeWorldTransform(*this)); }

void NxShape::setGlobalPose(const NxPose& pose) {
    KIT_CHECK_FINITE(pose, "NxShape::setGlobalPose");
    // The world pose is turned into one relative to the actor, so the shape goes on following the
    // actor afterwards.
    setLocalPose(ToNx(ToBt(m_Actor->getGlobalPose()).inverse() * ToBt(pose)));
}

// Tests this shape alone, without the world and its filters. A wheel gives no hit, having no
// geometry. The hit distance is measured in multiples of the ray's direction, so it is a true
// length when the direction has unit length.
bool NxShape::raycast(const NxRay& ray, float maxDist, NxRaycastHit& hit) const {
    // Written as a negated comparison so that a maxDist that is not a number is refused too.
    if (m_Binding->geometry == nullptr || !NxIsFinite(ray.orig) || !NxIsFinite(ray.dir) || !(maxDist >= 0))
        return false;
    // An endless ray is cut to a finite length, since Bullet needs an end point and infinity would
    // spoil the arithmetic.
    float length = std::min(maxDist, 1.0e7f);
    btVector3 from = ToBt(ray.orig), to = from + ToBt(ray.dir) * length;
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    btCollisionObject probe;
    probe.setCollisionShape(m_Binding->geometry);
    btTransform pose = KitShapeWorldTransform(*this);
    probe.setWorldTransform(pose);
    // The temporary object serves only to carry the geometry and pose into Bullet's single-object
    // test; it never enters a world, and the geometry still belongs to the shape.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &probe, m_Binding->geometry, pose,
                                    callback);
    if (!callback.hasHit()) return false;
    hit.shape = const_cast<NxShape*>(this);
    // The fraction runs from 0 to 1 along the segment that was cast: 0.25 of a length of 20 is a
    // distance of 5.
    hit.distance = float(callback.m_closestHitFraction) * length;
    hit.worldImpact = ToNx(callback.m_hitPointWorld);
    hit.worldNormal = ToNx(callback.m_hitNormalWorld);
    return true;
}

bool NxShape::checkOverlapSphere(const NxSphere& sphere) const {
    if (m_Binding->geometry == nullptr || !NxIsFinite(sphere.center) || !NxIsFinite(sphere.radius)) return false;
    // The primitives answer in closed form (touching counts); other geometry goes through Bullet.
    if (m_Type == NX_SHAPE_BOX || m_Type == NX_SHAPE_SPHERE || m_Type == NX_SHAPE_CAPSULE) {
        const btTransform pose = KitShapeWorldTransform(*this);
        // The sphere's centre is brought into the shape's own axes, where the closest point is a
        // matter of clamping each coordinate.
        const btVector3 local = pose.invXform(ToBt(sphere.center));
        const float r = std::max(sphere.radius, 0.0f);
        if (m_Type == NX_SHAPE_BOX) {
            const NxVec3 e = static_cast<const NxBoxShape*>(this)->getDimensions();
            const btVector3 closest(std::clamp(local.x(), -e.x, e.x), std::clamp(local.y(), -e.y, e.y),
                                    std::clamp(local.z(), -e.z, e.z));
            // For half extents of 1 and a centre at (3, 0, 0) the closest point is (1, 0, 0), so a
            // sphere of radius 2 touches and one of 1.9 does not. A centre inside the box clamps
            // to itself, which gives distance 0 and an overlap even at radius 0.
            return (local - closest).length2() <= r * r;
        }
        if (m_Type == NX_SHAPE_SPHERE) {
            const float reach = r + static_cast<const NxSphereShape*>(this)->getRadius();
            return local.length2() <= reach * reach;
        }
        // The kit's capsule lies along its local y, the height between the cap centres.
        const NxCapsuleShape* capsule = static_cast<const NxCapsuleShape*>(this);
        const float half = capsule->getHeight() * 0.5f;
        const btVector3 closest(0, std::clamp(local.y(), -half, half), 0);
        // A capsule is the set of points within its radius of the segment between the cap centres,
        // so the test is one of distance to that segment against both radii together.
        const float reach = r + capsule->getRadius();
        return (local - closest).length2() <= reach * reach;
    }
    btSphereShape probeShape(std::max(sphere.radius, 1e-6f));
    btCollisionObject probe, self;
    probe.setCollisionShape(&probeShape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(sphere.center)));
    self.setCollisionShape(m_Binding->geometry);
    self.setWorldTransform(KitShapeWorldTransform(*this));
    struct Result : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Bullet can also report points that are near but still apart, with a positive
            // distance, so only touching or penetrating points count.
            if (point.getDistance() <= 0) touching = true;
            return 0;
        }
    } result;
    KitWorldOf(*m_Actor).contactPairTest(&probe, &self, result);
    return result.touching;
}

// The setters for box, sphere and capsule keep one order: check, leave early if nothing changes,
// settle the pending mass with the old size, store the new size, rebuild the geometry. A rejected
// value is reported and the old size stays.
void NxBoxShape::setDimensions(const NxVec3& halfExtents) {
    KIT_CHECK_FINITE(halfExtents, "NxBoxShape::setDimensions");
    if (halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0)
        return KitReport(NXE_INVALID_PARAMETER, "NxBoxShape::setDimensions: negative size", __LINE__);
    // The same size again (a collider's awake sets the size it was made with) changes nothing.
    if (halfExtents.x == m_Dimensions.x && halfExtents.y == m_Dimensions.y && halfExtents.z == m_Dimensions.z) return;
    sizeChanging();
    m_Dimensions = halfExtents;
    geometryChanged();
}

void NxSphereShape::setRadius(float radius) {
    KIT_CHECK_FINITE(radius, "NxSphereShape::setRadius");
    if (radius < 0) return KitReport(NXE_INVALID_PARAMETER, "NxSphereShape::setRadius: negative", __LINE__);
    if (radius == m_Radius) return;
    sizeChanging();
    m_Radius = radius;
    geometryChanged();
}

// Both single-value setters go through setDimensions with the other value unchanged, so the checks
// and the rebuild are in one place.
void NxCapsuleShape::setRadius(float radius) { setDimensions(radius, m_Height); }
void NxCapsuleShape::setHeight(float height) { setDimensions(m_Radius, height); }
void NxCapsuleShape::setDimensions(float radius, float height) {
    KIT_CHECK_FINITE(radius, "NxCapsuleShape::setDimensions");
    KIT_CHECK_FINITE(height, "NxCapsuleShape::setDimensions");
    if (radius < 0 || height < 0)
        return KitReport(NXE_INVALID_PARAMETER, "NxCapsuleShape::setDimensions: negative", __LINE__);
    if (radius == m_Radius && height == m_Height) return;
    sizeChanging();
    m_Radius = radius;
    m_Height = height;
    geometryChanged();
}

NxWheelShape::NxWheelShape(NxActor& actor, const NxShapeDesc& desc)
    : NxShape(actor, desc),
      m_Radius(desc.radius),
      m_SuspensionTravel(desc.suspensionTravel),
      m_Suspension(desc.suspension),
      m_Longitudal(desc.longitudalTireForceFunction),
      m_Lateral(desc.lateralTireForceFunction),
      m_InverseWheelMass(desc.inverseWheelMass),
      m_WheelFlags(desc.wheelFlags),
      m_MotorTorque(desc.motorTorque),
      m_BrakeTorque(desc.brakeTorque),
      m_SteerAngle(desc.steerAngle) {}

// A wheel has no Bullet geometry to rebuild, so its setters just store the value; applySuspension
// reads it at the next step.
void NxWheelShape::setRadius(float radius) {
    KIT_CHECK_FINITE(radius, "NxWheelShape::setRadius");
    if (radius < 0) return KitReport(NXE_INVALID_PARAMETER, "NxWheelShape::setRadius: negative", __LINE__);
    m_Radius = radius;
}
void NxWheelShape::setSuspensionTravel(float travel) {
    KIT_CHECK_FINITE(travel, "NxWheelShape::setSuspensionTravel");
    if (travel < 0) return KitReport(NXE_INVALID_PARAMETER, "NxWheelShape::setSuspensionTravel: negative", __LINE__);
    m_SuspensionTravel = travel;
}
void NxWheelShape::setSuspension(const NxSpringDesc& spring) {
    if (!NxIsFinite(spring.spring) || !NxIsFinite(spring.damper) || !NxIsFinite(spring.targetValue) ||
        spring.spring < 0 || spring.damper < 0)
        return KitReport(NXE_INVALID_PARAMETER, "NxWheelShape::setSuspension: invalid spring", __LINE__);
    m_Suspension = spring;
}
void NxWheelShape::setLongitudalTireForceFunction(const NxTireFunctionDesc& curve) {
    if (!curve.isValid()) return KitReport(NXE_INVALID_PARAMETER, "invalid tire function", __LINE__);
    m_Longitudal = curve;
}
void NxWheelShape::setLateralTireForceFunction(const NxTireFunctionDesc& curve) {
    if (!curve.isValid()) return KitReport(NXE_INVALID_PARAMETER, "invalid tire function", __LINE__);
    m_Lateral = curve;
}
void NxWheelShape::setInverseWheelMass(float inverseMass) {
    KIT_CHECK_FINITE(inverseMass, "NxWheelShape::setInverseWheelMass");
    // Zero is refused too, as it would stand for an infinitely heavy wheel.
    if (inverseMass <= 0) return KitReport(NXE_INVALID_PARAMETER, "inverse wheel mass not positive", __LINE__);
    m_InverseWheelMass = inverseMass;
}

// Models the wheel as a ray cast down from its mount, called by KitPreStep before the world steps.
// The hit gives the spring's compression, from which come a load along the wheel's up axis and
// tyre forces in the contact plane, applied to the body at the contact point. Without a positive
// time step, or on a kinematic body, it returns and the contact data of the last call remains.
void NxWheelShape::applySuspension(float dt) {
    NxActor& actor = getActor();
    NxKitActorBinding& b = actor.binding();
    if (dt <= 0 || b.body == nullptr || actor.readBodyFlag(NX_BF_KINEMATIC)) return;
    btTransform pose = KitShapeWorldTransform(*this);
    btVector3 up = pose.getBasis().getColumn(1);
    btVector3 top = pose.getOrigin();
    // The ray goes as far as the tyre's lowest point at full extension. With travel 0.3 and radius
    // 0.4 it is 0.7 long.
    float reach = m_SuspensionTravel + m_Radius;
    btVector3 bottom = top - up * reach;
    struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
        WheelRay(const btVector3& a, const btVector3& c, NxActor* self, const NxShape* wheel)
            : ClosestRayResultCallback(a, c), owner(self), shape(wheel) {}
        // The wheel's own actor is left out, since the ray starts at the mount, usually within the
        // chassis, and would otherwise hit that first.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            NxActor* actor = KitActorOfObject(object);
            return actor != nullptr && actor != owner;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            // For a compound, Bullet passes the child's index in the triangle index field, which
            // lets KitShapeOfObject tell the body's shapes apart.
            int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
            NxShape* other = KitShapeOfObject(result.m_collisionObject, child);
            // Returning the closest fraction so far ignores this hit and lets the ray go on to
            // whatever lies beyond. That is how a wheel passes through triggers and through groups
            // that do not collide with its own.
            if (other == nullptr || other->isTrigger() ||
                !owner->getScene().getGroupCollisionFlag(shape->getGroup(), other->getGroup()))
                return m_closestHitFraction;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        NxActor* owner;
        const NxShape* shape;
    } ray(top, bottom, &actor, this);
    KitWorldOf(actor).rayTest(top, bottom, ray);
    // Kept before the new value is worked out, as the damper needs the change over this step.
    m_LastCompression = m_Compression;
    if (!ray.hasHit()) {
        m_Contact = false;
        // Resetting the compression in the air means that on landing the damper sees the whole
        // compression as made within one step.
        m_Compression = 0;
        return;
    }
    m_Contact = true;
    float distance = float(ray.m_closestHitFraction) * reach;
    // With reach 0.7 and a hit at 0.5 the spring is compressed by 0.2. Ground nearer than the
    // radius would ask for more than the travel and is held at the travel.
    m_Compression = std::clamp(reach - distance, 0.0f, m_SuspensionTravel);
    btRigidBody& body = *b.body;
    btVector3 contact = ray.m_hitPointWorld;
    btVector3 rel = contact - body.getCenterOfMassPosition();
    float compressionSpeed = (m_Compression - m_LastCompression) / dt;
    // The rest position is targetValue as a share of the travel. A spring of 1000 compressed by
    // 0.2 with target 0.5 and travel 0.3 gives 1000 * (0.2 - 0.15) = 50 before damping. A
    // rebounding damper can make the sum negative; it is cut to 0 because the ground cannot pull
    // the wheel down.
    float load = std::max(0.0f, m_Suspension.spring * (m_Compression - m_Suspension.targetValue * m_SuspensionTravel) +
                                    m_Suspension.damper * compressionSpeed);
    body.applyForce(up * load, rel);

    // Tire forces from the slip velocities at the contact, limited to what stops the slip in one step.
    btVector3 forward = pose.getBasis().getColumn(2).rotate(up, m_SteerAngle);
    // The two cross products make side and forward perpendicular to up and to each other, with
    // forward keeping the steered direction.
    btVector3 side = up.cross(forward).normalized();
    forward = side.cross(up).normalized();
    btVector3 velocity = body.getVelocityInLocalPoint(rel);
    float vLong = float(velocity.dot(forward));
    float vLat = float(velocity.dot(side));
    // The axle is taken to roll with the ground, plus the speed the motor adds in this step. The
    // small floor on the radius avoids a division by zero.
    m_AxleSpeed = vLong / std::max(m_Radius, 1e-5f) + m_MotorTorque * m_InverseWheelMass * dt;
    float slipLong = m_AxleSpeed * m_Radius - vLong;
    // Any braking counts as a locked wheel: its surface stands still, so the slip is the full
    // ground speed against the motion.
    if (m_BrakeTorque > 0) slipLong = -vLong;
    int wheels = 0;
    for (NxShape* s : actor.getShapes()) wheels += s->getType() == NX_SHAPE_WHEEL ? 1 : 0;
    // This is the force per unit of slip speed that would stop this wheel's part of the mass in
    // one step. A mass of 1200 on 4 wheels at dt = 0.02 gives 300 / 0.02 = 15000, so a slip of 0.1
    // is limited to 1500. Without the limit a stiff tyre curve could reverse the slip at each step
    // and make the car shake.
    float share = actor.getMass() / float(std::max(wheels, 1)) / dt;
    float longForce =
        std::clamp(m_Longitudal.hermiteEval(slipLong), -share * std::fabs(slipLong) - std::fabs(m_MotorTorque),
                   share * std::fabs(slipLong) + std::fabs(m_MotorTorque));
    float latForce = std::clamp(m_Lateral.hermiteEval(-vLat), -share * std::fabs(vLat), share * std::fabs(vLat));
    body.applyForce(forward * longForce + side * latForce, rel);
}

// --- Actors ------------------------------------------------------------------------------------

NxActor::NxActor(NxScene& scene, const NxActorDesc& desc)
    : userData(desc.userData),
      m_Scene(&scene),
      m_Dynamic(desc.body != nullptr),
      m_Group(desc.group),
      m_BodyFlags(0),
      m_Mass(0),
      m_Inertia{0, 0, 0},
      m_LinearDamping(0),
      m_AngularDamping(0),
      m_MaxAngularVelocity(-1),
      m_SleepLinear(-1),
      m_SleepAngular(-1),
      m_SolverIterations(4),
      m_Binding(new (KitAllocate(sizeof(NxKitActorBinding))) NxKitActorBinding()) {
    NxKitActorBinding& b = *m_Binding;
    b.serial = KitNextSerial();
    // A static actor has no body; its pose lives in the binding, and the fields for mass and
    // motion keep their neutral values. Elsewhere a null body therefore means a static actor.
    if (!m_Dynamic) {
        b.staticPose = desc.globalPose;
        return;
    }
    const NxBodyDesc& body = *desc.body;
    m_BodyFlags = body.flags;
    m_Mass = body.mass;
    m_Inertia = body.massSpaceInertia;
    m_CMassLocal = body.massLocalPose;
    m_LinearDamping = body.linearDamping;
    m_AngularDamping = body.angularDamping;
    m_MaxAngularVelocity = body.maxAngularVelocity;
    m_SleepLinear = body.sleepLinearVelocity;
    m_SleepAngular = body.sleepAngularVelocity;
    m_SolverIterations = body.solverIterationCount;
    b.compound = new KitCompoundShape();
    btRigidBody::btRigidBodyConstructionInfo info(m_Mass, nullptr, b.compound, ToBt(m_Inertia));
    info.m_linearDamping = 0;  // the kit damps velocities itself (Bullet caps damping at 1)
    info.m_angularDamping = 0;
    info.m_friction = 0.5f;
    b.body = new btRigidBody(info);
    b.body->setUserPointer(this);
    b.body->setUserIndex(kKitObjectBody);
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // The body sits at the centre of mass, so its world transform is the actor's pose times the
    // centre of mass pose. The interpolation transform is set alike, so the first step sees no
    // jump.
    btTransform world = ToBt(desc.globalPose) * ToBt(m_CMassLocal);
    b.body->setWorldTransform(world);
    b.body->setInterpolationWorldTransform(world);
    b.body->setLinearVelocity(ToBt(body.linearVelocity));
    b.body->setAngularVelocity(ToBt(body.angularVelocity));
    uint32_t flags = m_BodyFlags;
    // The flags are emptied and raised again through raiseBodyFlag, because that acts on the bits
    // that change. Left in place they would look already raised, and Bullet would not be told of a
    // kinematic or weightless body.
    m_BodyFlags = 0;
    KitWorldOf(*this).addRigidBody(b.body);
    b.inWorld = true;
    raiseBodyFlag(flags);
    applyMassProperties();
}

NxActor::~NxActor() {
    m_Binding->massPending = false;  // nothing reads it any more
    while (!m_Shapes.empty()) releaseShape(*m_Shapes.back());
    NxKitActorBinding& b = *m_Binding;
    if (b.body != nullptr) {
        // The body leaves the world before it is deleted, and it goes before the compound it
        // refers to.
        if (b.inWorld) KitWorldOf(*this).removeRigidBody(b.body);
        delete b.body;
        delete b.compound;
    }
    b.~NxKitActorBinding();
    KitFree(m_Binding);
}

// Guard for operations that need a body: reports under the operation's name and tells the caller
// to stop.
bool NxActor::checkDynamic(const char* operation) const {
    if (m_Dynamic) return true;
    std::string text = std::string(operation) + ": the actor is not dynamic";
    KitReport(NXE_INVALID_OPERATION, text.c_str(), __LINE__);
    return false;
}

// Adds a shape to the actor, which owns it from then on until releaseShape or the actor's end.
// Returns null after a report for an invalid description, a height field on a dynamic actor or a
// wheel on a static one.
NxShape* NxActor::createShape(const NxShapeDesc& desc) {
    if (!desc.isValid()) {
        KitReport(NXE_INVALID_PARAMETER, "NxActor::createShape: invalid shape description", __LINE__);
        return nullptr;
    }
    if (desc.type == NX_SHAPE_HEIGHTFIELD && m_Dynamic) {
        KitReport(NXE_INVALID_OPERATION, "NxActor::createShape: a height field needs a static actor", __LINE__);
        return nullptr;
    }
    if (desc.type == NX_SHAPE_WHEEL && !m_Dynamic) {
        KitReport(NXE_INVALID_OPERATION, "NxActor::createShape: a wheel needs a dynamic actor", __LINE__);
        return nullptr;
    }
    NxShape* shape = nullptr;
    switch (desc.type) {
        case NX_SHAPE_BOX:
            shape = new NxBoxShape(*this, desc);
            break;
        case NX_SHAPE_SPHERE:
            shape = new NxSphereShape(*this, desc);
            break;
        case NX_SHAPE_CAPSULE:
            shape = new NxCapsuleShape(*this, desc);
            break;
        case NX_SHAPE_WHEEL:
            shape = new NxWheelShape(*this, desc);
            break;
        case NX_SHAPE_CONVEX:
            shape = new NxConvexShape(*this, desc);
            break;
        case NX_SHAPE_MESH:
            shape = new NxTriangleMeshShape(*this, desc);
            break;
        case NX_SHAPE_HEIGHTFIELD:
            shape = new NxHeightFieldShape(*this, desc);
            break;
    }
    m_Shapes.push_back(shape);
    // Must follow the construction of the full derived shape, whose dimensions are read here.
    // Attaching comes last, as KitAttach puts the geometry into the world.
    shape->binding().geometry = KitMakeGeometry(*shape);
    KitAttach(*shape, m_CMassLocal);
    return shape;
}

void NxActor::releaseShape(NxShape& shape) {
    auto it = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    // A shape that belongs to another actor, or was released before, is ignored.
    if (it == m_Shapes.end()) return;
    // A distribution asked for before the release counts the shape.
    settleMass();
    m_Shapes.erase(it);
    KitDetachClothsFrom(*m_Scene, shape);
    NxKitSceneWorld& world = m_Scene->world();
    // Trigger pairs hold pointers to both of their shapes, so pairs naming this one on either side
    // are dropped before it is deleted. Erasing yields the next valid iterator, which is why the
    // loop header has no step.
    for (auto pair = world.triggers.begin(); pair != world.triggers.end();)
        pair = (pair->second.trigger == &shape || pair->second.other == &shape) ? world.triggers.erase(pair)
                                                                                : std::next(pair);
    KitDetach(shape);
    delete &shape;
}

NxPose NxActor::getGlobalPose() const {
    const NxKitActorBinding& b = *m_Binding;
    if (b.body == nullptr) return b.staticPose;
    // Inverse of the constructor's formula: the actor frame is the body frame with the centre of
    // mass pose taken off. A pending mass distribution need not be settled first, because making
    // one keeps the actor frame in place.
    return ToNx(b.body->getWorldTransform() * ToBt(m_CMassLocal).inverse());
}

void NxActor::setGlobalPose(const NxPose& pose) {
    KIT_CHECK_FINITE(pose, "NxActor::setGlobalPose");
    NxKitActorBinding& b = *m_Binding;
    if (b.body == nullptr) {
        b.staticPose = pose;
    } else {
        btTransform world = ToBt(pose) * ToBt(m_CMassLocal);
        b.body->setWorldTransform(world);
        // Bullet derives a kinematic body's velocity from the difference between these two
        // transforms. Setting both makes this a jump without velocity, unlike moveGlobalPose.
        b.body->setInterpolationWorldTransform(world);
        if (!readBodyFlag(NX_BF_KINEMATIC)) b.body->activate(true);
    }
    KitSyncAll(*this);
}

void NxActor::setGlobalPosition(const NxVec3& position) {
    KIT_CHECK_FINITE(position, "NxActor::setGlobalPosition");
    NxPose pose = getGlobalPose();
    pose.t = position;
    setGlobalPose(pose);
}

void NxActor::setGlobalOrientationQuat(const NxQuat& orientation) {
    KIT_CHECK_FINITE(orientation, "NxActor::setGlobalOrientationQuat");
    NxPose pose = getGlobalPose();
    pose.q = orientation;
    setGlobalPose(pose);
}

void NxActor::moveGlobalPose(const NxPose& pose) {
    settleMass();
    KIT_CHECK_FINITE(pose, "NxActor::moveGlobalPose");
    if (!checkDynamic("NxActor::moveGlobalPose")) return;
    if (!readBodyFlag(NX_BF_KINEMATIC)) {
        KitReport(NXE_INVALID_OPERATION, "NxActor::moveGlobalPose: the actor is not kinematic", __LINE__);
        return;
    }
    // The interpolation transform keeps the start, so the step derives the kinematic velocity.
    m_Binding->body->setWorldTransform(ToBt(pose) * ToBt(m_CMassLocal));
    KitSyncAll(*this);
}

// The rotation is read from the current pose, so the actor keeps it while it moves; moveGlobalPose
// does the checks.
void NxActor::moveGlobalPosition(const NxVec3& position) {
    NxPose pose = getGlobalPose();
    pose.t = position;
    moveGlobalPose(pose);
}

void NxActor::moveGlobalOrientationQuat(const NxQuat& orientation) {
    NxPose pose = getGlobalPose();
    pose.q = orientation;
    moveGlobalPose(pose);
}

bool NxActor::isSleeping() const {
    if (m_Binding->body == nullptr) return false;
    return m_Binding->body->getActivationState() == ISLAND_SLEEPING;
}

void NxActor::wakeUp(float wakeCounter) {
    // The counter is merely checked for being finite; when the body may sleep again is left to
    // Bullet's own timer.
    if (!checkDynamic("NxActor::wakeUp") || !NxIsFinite(wakeCounter)) return;
    if (readBodyFlag(NX_BF_KINEMATIC)) return;
    m_Binding->body->activate(true);
}

void NxActor::putToSleep() {
    if (!checkDynamic("NxActor::putToSleep") || readBodyFlag(NX_BF_KINEMATIC)) return;
    btRigidBody& body = *m_Binding->body;
    // The velocities are cleared first, so that the body does not resume its old motion when
    // something wakes it.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
}

// Adds the flag's bits and passes on to Bullet those that really changed, found by comparing old
// and new flags. Raising a flag twice is therefore harmless: a kinematic body is not taken out of
// the world and added again.
void NxActor::raiseBodyFlag(uint32_t flag) {
    settleMass();
    if (!checkDynamic("NxActor::raiseBodyFlag")) return;
    uint32_t old = m_BodyFlags;
    m_BodyFlags |= flag;
    btRigidBody& body = *m_Binding->body;
    if ((old ^ m_BodyFlags) & NX_BF_KINEMATIC) {
        // The order matters. The collision flag and mass must be those of a kinematic body before
        // KitReAddBody lets Bullet choose the filter anew, and m_BodyFlags is already updated
        // because applyMassProperties reads it. Sleeping is disabled so that moves of the body are
        // taken up at each step.
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        applyMassProperties();
        KitReAddBody(*this);
    }
    if ((old ^ m_BodyFlags) & NX_BF_DISABLE_GRAVITY) {
        // The Bullet flag stops the world from giving the body its gravity when it is added again;
        // the gravity it already has must be cleared separately.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if ((old ^ m_BodyFlags) & NX_BF_FROZEN) applyMassProperties();
}

void NxActor::clearBodyFlag(uint32_t flag) {
    settleMass();
    if (!checkDynamic("NxActor::clearBodyFlag")) return;
    uint32_t old = m_BodyFlags;
    m_BodyFlags &= ~flag;
    btRigidBody& body = *m_Binding->body;
    if ((old ^ m_BodyFlags) & NX_BF_KINEMATIC) {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, because Bullet's ordinary setActivationState leaves a body alone while its
        // deactivation is disabled, as it was for the kinematic state.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        applyMassProperties();
        KitReAddBody(*this);
    }
    if ((old ^ m_BodyFlags) & NX_BF_DISABLE_GRAVITY) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // The body's own gravity was set to zero when the flag was raised, so the world's value
        // has to be given back.
        body.setGravity(KitWorldOf(*this).getGravity());
    }
    if ((old ^ m_BodyFlags) & NX_BF_FROZEN) applyMassProperties();
}

// Brings the Bullet body in line with m_Mass, m_Inertia and the flags; run it after changing any
// of these. It needs a dynamic actor, as it uses the body unchecked. A kinematic body gets mass 0,
// which Bullet treats as immovable, while m_Mass keeps the real value for the time the flag is
// cleared.
void NxActor::applyMassProperties() {
    btRigidBody& body = *m_Binding->body;
    bool kinematic = readBodyFlag(NX_BF_KINEMATIC);
    btVector3 inertia = ToBt(m_Inertia);
    const bool wasStatic = body.isStaticObject();
    body.setMassProps(kinematic ? 0 : m_Mass, kinematic ? btVector3(0, 0, 0) : inertia);
    // A body made without a mass entered the world as a static object (filtered and asleep as one);
    // once it has a mass it enters again as a moving body.
    if (wasStatic && !kinematic && !body.isStaticObject()) {
        KitReAddBody(*this);
        body.activate(true);
    }
    // A factor of 0 removes motion along that world axis, 1 leaves it free. With only the Y
    // position frozen the linear factor is (1, 0, 1).
    btVector3 linear(readBodyFlag(NX_BF_FROZEN_POS_X) ? 0 : 1, readBodyFlag(NX_BF_FROZEN_POS_Y) ? 0 : 1,
                     readBodyFlag(NX_BF_FROZEN_POS_Z) ? 0 : 1);
    btVector3 angular(readBodyFlag(NX_BF_FROZEN_ROT_X) ? 0 : 1, readBodyFlag(NX_BF_FROZEN_ROT_Y) ? 0 : 1,
                      readBodyFlag(NX_BF_FROZEN_ROT_Z) ? 0 : 1);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    body.updateInertiaTensor();
    // Bullet stores gravity as a force computed from the mass, so it is set again after the mass
    // has changed.
    if (!kinematic && !(body.getFlags() & BT_DISABLE_WORLD_GRAVITY)) body.setGravity(KitWorldOf(*this).getGravity());
}

void NxActor::setMass(float mass) {
    // Settled first, so that a distribution asked for earlier cannot overwrite this mass later.
    // The setters for inertia and centre of mass do the same.
    settleMass();
    if (!checkDynamic("NxActor::setMass")) return;
    KIT_CHECK_FINITE(mass, "NxActor::setMass");
    if (mass <= 0) return KitReport(NXE_INVALID_PARAMETER, "NxActor::setMass: the mass must be positive", __LINE__);
    m_Mass = mass;
    applyMassProperties();
}

void NxActor::setMassSpaceInertiaTensor(const NxVec3& inertia) {
    settleMass();
    if (!checkDynamic("NxActor::setMassSpaceInertiaTensor")) return;
    KIT_CHECK_FINITE(inertia, "NxActor::setMassSpaceInertiaTensor");
    // Zero is allowed: Bullet turns a zero component into an inverse of zero, so the body does not
    // spin up about that axis.
    if (inertia.x < 0 || inertia.y < 0 || inertia.z < 0)
        return KitReport(NXE_INVALID_PARAMETER, "NxActor::setMassSpaceInertiaTensor: negative", __LINE__);
    m_Inertia = inertia;
    applyMassProperties();
}

// Moves the body frame to the new centre of mass, keeping the actor frame and the shapes where they are.
static void KitSetCMass(NxActor& actor, NxPose& cmass, const NxPose& next) {
    // The pose must be read before cmass changes: cmass refers to the actor's own centre of mass
    // pose, which getGlobalPose uses. For example, an actor at x = 10 whose centre moves from 0 to
    // 0.5 gets its body at 10.5, and a shape at local 0 becomes a child at -0.5, still at 10 in
    // the world.
    NxPose pose = actor.getGlobalPose();
    cmass = next;
    NxKitActorBinding& b = actor.binding();
    btTransform inverse = ToBt(next).inverse();
    for (NxShape* shape : actor.getShapes()) {
        if (!shape->binding().inCompound) continue;
        int index = KitChildIndex(*b.compound, shape->binding());
        if (index >= 0) b.compound->updateChildTransform(index, inverse * ToBt(shape->getLocalPose()), false);
    }
    // One recalculation after the loop replaces one per child, and it leaves the bounds tight.
    b.compound->recalculateLocalAabb();
    b.boundsLoose = false;
    btTransform world = ToBt(pose) * ToBt(next);
    b.body->setWorldTransform(world);
    b.body->setInterpolationWorldTransform(world);
    b.body->updateInertiaTensor();
    KitSyncAll(actor);
}

void NxActor::setCMassOffsetLocalPosition(const NxVec3& position) {
    settleMass();
    if (!checkDynamic("NxActor::setCMassOffsetLocalPosition")) return;
    KIT_CHECK_FINITE(position, "NxActor::setCMassOffsetLocalPosition");
    NxPose next = m_CMassLocal;
    // Changes the position alone; the orientation of the principal axes stays.
    next.t = position;
    KitSetCMass(*this, m_CMassLocal, next);
}

NxVec3 NxActor::getCMassGlobalPosition() const {
    // A pending distribution may move the centre of mass, so it is made before the body is asked.
    settleMass();
    if (m_Binding->body == nullptr) return getGlobalPose().t;
    return ToNx(m_Binding->body->getCenterOfMassPosition());
}

// Records a request for mass, centre and inertia from the solid shapes and reports whether it can
// be met. The sum is cached per density until a shape is attached or detached, and the costly part
// waits for settleMass, so several requests in a row end in one distribution, the last. It returns
// false when the shapes give no positive, finite mass, and an earlier request then stays pending.
bool NxActor::updateMassFromShapes(float density, float totalMass) {
    if (!checkDynamic("NxActor::updateMassFromShapes")) return false;
    if (!NxIsFinite(density) || !NxIsFinite(totalMass) || density < 0 || totalMass < 0) {
        KitReport(NXE_INVALID_PARAMETER, "NxActor::updateMassFromShapes: invalid values", __LINE__);
        return false;
    }
    // Whether there is a distribution to make is answered now; making it waits (settleMass).
    NxKitActorBinding& b = *m_Binding;
    if (!b.massSumKnown || b.massSumDensity != density) {
        float sum = 0;
        for (NxShape* shape : m_Shapes) {
            if (!shape->binding().inCompound) continue;
            float mass = KitShapeMass(*shape, density);
            if (mass > 0) sum += mass;
        }
        b.massSum = sum;
        b.massSumDensity = density;
        b.massSumKnown = true;
    }
    const float sum = b.massSum;
    if (!(sum > 0) || !std::isfinite(sum)) return false;
    b.massPending = true;
    b.pendingDensity = density;
    b.pendingTotalMass = totalMass;
    // The mass getMass answers with until the distribution is made. For a sum of 20 a totalMass of
    // 5 gives 20 * (5 / 20) = 5, and a totalMass of 0 keeps 20. massFromShapes uses the same
    // arithmetic so that both agree.
    b.pendingMass = sum * (totalMass > 0 ? totalMass / sum : 1.0f);
    return true;
}

// Makes the pending distribution, if there is one. Code that reads or sets mass, inertia or centre
// of mass, or that changes the shapes' sizes, calls it first. The flag is cleared before the work,
// so a request is carried out once.
void NxActor::settleMass() const {
    NxKitActorBinding& b = *m_Binding;
    if (!b.massPending) return;
    b.massPending = false;
    // The distribution is part of the actor's state; a reader through a const actor still sees it made.
    const_cast<NxActor*>(this)->massFromShapes(b.pendingDensity, b.pendingTotalMass);
}

// Finishes the postponed work of the dynamic actors: pending mass distributions and compound
// bounds left too large by removed or moved shapes. The mass comes first because KitSetCMass
// already tightens the bounds, and the second part is then skipped.
void KitSettleBodies(NxKitSceneWorld& world) {
    for (NxActor* actor : world.dynamicActors) {
        actor->settleMass();
        NxKitActorBinding& b = actor->binding();
        if (!b.boundsLoose) continue;
        b.compound->recalculateLocalAabb();
        b.boundsLoose = false;
        if (b.inWorld) world.world.updateSingleAabb(b.body);
    }
}

float NxActor::getMass() const {
    // The mass itself is known when it is asked for; a collider joining reads it for the next call.
    return m_Binding->massPending ? m_Binding->pendingMass : m_Mass;
}

NxPose NxActor::getCMassLocalPose() const {
    settleMass();
    return m_CMassLocal;
}

NxVec3 NxActor::getMassSpaceInertiaTensor() const {
    settleMass();
    return m_Inertia;
}

// Sums the solid shapes into one rigid body. It finds the mass-weighted centre, adds up the
// shapes' inertia tensors about that centre, and diagonalises the result. The eigenvalues become
// m_Inertia and the axes become the orientation of the body frame, since Bullet stores inertia as
// a diagonal.
void NxActor::massFromShapes(float density, float totalMass) {
    struct Part {
        NxShape* shape;
        float mass;
    };
    std::vector<Part> parts;
    float sum = 0;
    for (NxShape* shape : m_Shapes) {
        if (!shape->binding().inCompound) continue;
        float mass = KitShapeMass(*shape, density);
        // Shapes without mass are left out; the negated test drops values that are not numbers as
        // well.
        if (!(mass > 0)) continue;
        parts.push_back({shape, mass});
        sum += mass;
    }
    if (!(sum > 0) || !std::isfinite(sum)) return;
    float scale = totalMass > 0 ? totalMass / sum : 1.0f;
    float total = sum * scale;
    btVector3 centre(0, 0, 0);
    for (Part& part : parts) {
        // Scaling each part by the same factor keeps their proportions while the total meets
        // totalMass.
        part.mass *= scale;
        centre += ToBt(part.shape->getLocalPose().t) * part.mass;
    }
    // Masses 1 at x = 0 and 3 at x = 4 give (0 + 12) / 4 = 3.
    centre /= total;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& part : parts) {
        btVector3 local;
        part.shape->binding().geometry->calculateLocalInertia(part.mass, local);
        btMatrix3x3 r(ToBt(part.shape->getLocalPose().q));
        // The shape's inertia is diagonal in its own axes; this turns it into the actor's axes,
        // where tensors can be added.
        btMatrix3x3 own = r.scaled(local) * r.transpose();
        btVector3 d = ToBt(part.shape->getLocalPose().t) - centre;
        // Parallel axis theorem: a mass at offset d from the centre adds mass * (|d|² * identity -
        // d * d transposed). In the example above the offsets are -3 and 1, so 1 * 9 + 3 * 1 = 12
        // is added about y and z and nothing about x.
        btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                          d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                          d.dot(d) - d.z() * d.z());
        for (int i = 0; i < 3; ++i) tensor[i] += own[i] + shift[i] * part.mass;
    }
    btMatrix3x3 rotation;
    rotation.setIdentity();
    // Afterwards tensor holds the principal moments on its diagonal, and rotation leads from the
    // principal axes to the actor's axes. That makes it the orientation of the new body frame.
    tensor.diagonalize(rotation, btScalar(1e-6), 32);
    btQuaternion orientation;
    rotation.getRotation(orientation);
    NxPose next;
    next.q = ToNx(orientation.normalized());
    next.t = ToNx(centre);
    m_Mass = total;
    // Rounding can leave a tiny negative moment, which is raised to 0.
    m_Inertia = NxVec3{std::max(0.0f, float(tensor[0][0])), std::max(0.0f, float(tensor[1][1])),
                       std::max(0.0f, float(tensor[2][2]))};
    // The frame is moved first, so that applyMassProperties rebuilds the world inertia with the
    // new orientation.
    KitSetCMass(*this, m_CMassLocal, next);
    applyMassProperties();
}

void NxActor::setLinearDamping(float damping) {
    if (!checkDynamic("NxActor::setLinearDamping")) return;
    KIT_CHECK_FINITE(damping, "NxActor::setLinearDamping");
    if (damping < 0) return KitReport(NXE_INVALID_PARAMETER, "negative damping", __LINE__);
    // Kept here and not given to Bullet; KitPreStep applies it to the velocity.
    m_LinearDamping = damping;
}

void NxActor::setAngularDamping(float damping) {
    if (!checkDynamic("NxActor::setAngularDamping")) return;
    KIT_CHECK_FINITE(damping, "NxActor::setAngularDamping");
    if (damping < 0) return KitReport(NXE_INVALID_PARAMETER, "negative damping", __LINE__);
    m_AngularDamping = damping;
}

void NxActor::setLinearVelocity(const NxVec3& velocity) {
    if (!checkDynamic("NxActor::setLinearVelocity")) return;
    KIT_CHECK_FINITE(velocity, "NxActor::setLinearVelocity");
    if (readBodyFlag(NX_BF_KINEMATIC))
        return KitReport(NXE_INVALID_OPERATION, "NxActor::setLinearVelocity: the actor is kinematic", __LINE__);
    m_Binding->body->setLinearVelocity(ToBt(velocity));
    // A zero velocity does not wake a sleeping body.
    if (ToBt(velocity).length2() > 0) m_Binding->body->activate(true);
}

NxVec3 NxActor::getLinearVelocity() const {
    if (m_Binding->body == nullptr) return NxVec3{0, 0, 0};
    // The velocity of the actor frame's origin, which the body frame may not share.
    btVector3 origin = ToBt(getGlobalPose().t);
    return ToNx(m_Binding->body->getVelocityInLocalPoint(origin - m_Binding->body->getCenterOfMassPosition()));
}

void NxActor::setAngularVelocity(const NxVec3& velocity) {
    if (!checkDynamic("NxActor::setAngularVelocity")) return;
    KIT_CHECK_FINITE(velocity, "NxActor::setAngularVelocity");
    if (readBodyFlag(NX_BF_KINEMATIC))
        return KitReport(NXE_INVALID_OPERATION, "NxActor::setAngularVelocity: the actor is kinematic", __LINE__);
    m_Binding->body->setAngularVelocity(ToBt(velocity));
    if (ToBt(velocity).length2() > 0) m_Binding->body->activate(true);
}

NxVec3 NxActor::getAngularVelocity() const {
    if (m_Binding->body == nullptr) return NxVec3{0, 0, 0};
    return ToNx(m_Binding->body->getAngularVelocity());
}

void NxActor::setMaxAngularVelocity(float value) {
    if (!checkDynamic("NxActor::setMaxAngularVelocity")) return;
    KIT_CHECK_FINITE(value, "NxActor::setMaxAngularVelocity");
    m_MaxAngularVelocity = value;
}

// A negative stored value, which is also the initial one, means that the SDK-wide parameter
// applies.
float NxActor::getMaxAngularVelocity() const {
    return m_MaxAngularVelocity >= 0 ? m_MaxAngularVelocity
                                     : m_Scene->getPhysicsSDK().getParameter(NX_MAX_ANGULAR_VELOCITY);
}

void NxActor::setSleepLinearVelocity(float value) {
    // Negative values are accepted and make KitPreStep use the SDK's default threshold.
    KIT_CHECK_FINITE(value, "NxActor::setSleepLinearVelocity");
    m_SleepLinear = value;
}
void NxActor::setSleepAngularVelocity(float value) {
    KIT_CHECK_FINITE(value, "NxActor::setSleepAngularVelocity");
    m_SleepAngular = value;
}
void NxActor::setSolverIterationCount(uint32_t count) {
    if (count == 0) return KitReport(NXE_INVALID_PARAMETER, "solver iteration count 0", __LINE__);
    m_SolverIterations = count;
}

namespace {
// Shared gate of the force functions. It refuses static actors, values that are not finite and
// kinematic bodies, reporting with the caller's text, which is worded to cover each of these
// cases.
bool KitForceAllowed(NxActor& actor, const NxVec3& value, const char* what) {
    if (!actor.isDynamic()) {
        KitReport(NXE_INVALID_OPERATION, what, __LINE__);
        return false;
    }
    if (!NxIsFinite(value)) {
        KitReport(NXE_INVALID_PARAMETER, what, __LINE__);
        return false;
    }
    if (actor.readBodyFlag(NX_BF_KINEMATIC)) {
        KitReport(NXE_INVALID_OPERATION, what, __LINE__);
        return false;
    }
    return true;
}
}  // namespace

// The modes differ in whether mass matters and when they act. Force and acceleration act over the
// coming step, impulse and velocity change at once, and the smooth modes collect in the binding
// until KitPreStep applies them. Mass is settled first because several modes scale by it.
void NxActor::addForce(const NxVec3& force, NxForceMode mode, bool wakeup) {
    settleMass();
    if (!KitForceAllowed(*this, force, "NxActor::addForce: not a simulated body, or a value not finite")) return;
    NxKitActorBinding& b = *m_Binding;
    btRigidBody& body = *b.body;
    btVector3 f = ToBt(force);
    switch (mode) {
        case NX_FORCE:
            body.applyCentralForce(f);
            break;
        case NX_IMPULSE:
            body.applyCentralImpulse(f);
            break;
        case NX_VELOCITY_CHANGE:
            // Setting the velocity directly bypasses Bullet's linear factor, so it is applied by
            // hand; otherwise a frozen axis would start to move.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
        case NX_SMOOTH_IMPULSE:
            b.pendingImpulse += f;
            b.hasPending = true;
            break;
        case NX_SMOOTH_VELOCITY_CHANGE:
            // Stored as an impulse so that both smooth modes share one sum. A change of 3 on a
            // mass of 2 is kept as 6 and divided by the mass again when applied.
            b.pendingImpulse += f * m_Mass;
            b.hasPending = true;
            break;
        case NX_ACCELERATION:
            body.applyCentralForce(f * m_Mass);
            break;
        default:
            // Returns before the wake-up, so an unknown mode leaves the body untouched.
            return KitReport(NXE_INVALID_PARAMETER, "NxActor::addForce: unknown force mode", __LINE__);
    }
    if (wakeup) body.activate(true);
}

void NxActor::addLocalForce(const NxVec3& force, NxForceMode mode, bool wakeup) {
    if (!NxIsFinite(force)) return KitReport(NXE_INVALID_PARAMETER, "NxActor::addLocalForce: not finite", __LINE__);
    // Uses the actor's orientation and not the body's, whose axes may be turned to the principal
    // axes of inertia.
    addForce(ToNx(quatRotate(ToBt(getGlobalPose().q), ToBt(force))), mode, wakeup);
}

void NxActor::addTorque(const NxVec3& torque, NxForceMode mode, bool wakeup) {
    settleMass();
    if (!KitForceAllowed(*this, torque, "NxActor::addTorque: not a simulated body, or a value not finite")) return;
    NxKitActorBinding& b = *m_Binding;
    btRigidBody& body = *b.body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case NX_FORCE:
            body.applyTorque(t);
            break;
        case NX_IMPULSE:
            body.applyTorqueImpulse(t);
            break;
        case NX_VELOCITY_CHANGE:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
        case NX_SMOOTH_IMPULSE:
            b.pendingAngularImpulse += t;
            b.hasPending = true;
            break;
        case NX_SMOOTH_VELOCITY_CHANGE:
            // The angular counterpart of scaling by mass: the wanted change of spin is multiplied
            // by the world inertia. It uses m_Inertia as it is, without the rotation freezes,
            // which Bullet applies later through the angular factor.
            b.pendingAngularImpulse += KitWorldInertia(body, m_Inertia) * t;
            b.hasPending = true;
            break;
        case NX_ACCELERATION:
            body.applyTorque(KitWorldInertia(body, m_Inertia) * t);
            break;
        default:
            return KitReport(NXE_INVALID_PARAMETER, "NxActor::addTorque: unknown force mode", __LINE__);
    }
    if (wakeup) body.activate(true);
}

void NxActor::addLocalTorque(const NxVec3& torque, NxForceMode mode, bool wakeup) {
    if (!NxIsFinite(torque)) return KitReport(NXE_INVALID_PARAMETER, "NxActor::addLocalTorque: not finite", __LINE__);
    addTorque(ToNx(quatRotate(ToBt(getGlobalPose().q), ToBt(torque))), mode, wakeup);
}

// Besides the push on the centre, a force off the centre of mass adds a torque of rel cross force.
// The pending mass must be settled before rel is taken, since the distribution can move the centre
// of mass.
void NxActor::addForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode, bool wakeup) {
    settleMass();
    if (!KitForceAllowed(*this, force, "NxActor::addForceAtPos: not a simulated body, or a value not finite")) return;
    if (!NxIsFinite(position))
        return KitReport(NXE_INVALID_PARAMETER, "NxActor::addForceAtPos: position not finite", __LINE__);
    NxKitActorBinding& b = *m_Binding;
    btRigidBody& body = *b.body;
    btVector3 f = ToBt(force);
    btVector3 rel = ToBt(position) - body.getCenterOfMassPosition();
    switch (mode) {
        case NX_FORCE:
            body.applyForce(f, rel);
            break;
        case NX_IMPULSE:
            body.applyImpulse(f, rel);
            break;
        case NX_VELOCITY_CHANGE:
            // Scaled by mass, f is the velocity change of the centre; the spin it causes depends
            // on rel and the inertia.
            body.applyImpulse(f * m_Mass, rel);
            break;
        case NX_SMOOTH_IMPULSE:
            b.pendingImpulse += f;
            // The lever arm is that of the moment of the call; the body has not moved on when
            // KitPreStep applies the sum unless its pose is set in between.
            b.pendingAngularImpulse += rel.cross(f);
            b.hasPending = true;
            break;
        case NX_SMOOTH_VELOCITY_CHANGE:
            b.pendingImpulse += f * m_Mass;
            b.pendingAngularImpulse += rel.cross(f * m_Mass);
            b.hasPending = true;
            break;
        case NX_ACCELERATION:
            body.applyForce(f * m_Mass, rel);
            break;
        default:
            return KitReport(NXE_INVALID_PARAMETER, "NxActor::addForceAtPos: unknown force mode", __LINE__);
    }
    if (wakeup) body.activate(true);
}

// Writes the body's present state in the form the constructor reads, with the velocity taken at
// the centre of mass. A static actor returns false and leaves desc as it was.
bool NxActor::saveBodyToDesc(NxBodyDesc& desc) const {
    settleMass();
    if (!m_Dynamic) return false;
    desc.massLocalPose = m_CMassLocal;
    desc.massSpaceInertia = m_Inertia;
    desc.mass = m_Mass;
    desc.linearVelocity = ToNx(m_Binding->body->getLinearVelocity());
    desc.angularVelocity = getAngularVelocity();
    desc.wakeUpCounter = isSleeping() ? 0.0f : 0.4f;
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.sleepLinearVelocity = m_SleepLinear;
    desc.sleepAngularVelocity = m_SleepAngular;
    desc.solverIterationCount = m_SolverIterations;
    desc.flags = m_BodyFlags;
    return true;
}

// --- Per-step work -----------------------------------------------------------------------------

void KitPreStep(NxKitSceneWorld& w, float dt) {
    w.currentStep = dt;
    const NxPhysicsSDK& sdk = w.scene->getPhysicsSDK();
    // The SDK parameters hold squared speeds while Bullet wants plain ones; a squared value of
    // 0.0225 becomes 0.15.
    float sleepLinear = std::sqrt(std::max(0.0f, sdk.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED)));
    float sleepAngular = std::sqrt(std::max(0.0f, sdk.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED)));
    bool continuous = sdk.getParameter(NX_CONTINUOUS_CD) != 0;
    uint32_t iterations = 1;
    for (NxActor* actor : w.dynamicActors) {
        NxKitActorBinding& b = actor->binding();
        btRigidBody& body = *b.body;
        // Bullet has one iteration count for the whole world, so the largest request among the
        // actors wins, with at least 1.
        iterations = std::max(iterations, actor->getSolverIterationCount());
        NxBodyDesc desc;
        bool hasTriggersOrWheels = false;
        float smallest = 0;
        bool ccd = false;
        for (NxShape* shape : actor->getShapes()) {
            if (shape->binding().object != nullptr) hasTriggersOrWheels = true;
            if (shape->getType() == NX_SHAPE_WHEEL) {
                hasTriggersOrWheels = true;
                static_cast<NxWheelShape*>(shape)->applySuspension(dt);
            }
            if (continuous && shape->getCCDSkeleton() != nullptr && shape->binding().inCompound) {
                btVector3 centre;
                btScalar radius;
                shape->binding().geometry->getBoundingSphere(centre, radius);
                // The first shape with a skeleton sets the value and later ones can only lower it,
                // so the smallest part decides.
                smallest = ccd ? std::min(smallest, float(radius)) : float(radius);
                ccd = true;
            }
        }
        if (hasTriggersOrWheels)
            for (NxShape* shape : actor->getShapes()) {
                NxKitShapeBinding& s = shape->binding();
                if (s.object != nullptr) s.object->setWorldTransform(KitShapeWorldTransform(*shape));
            }
        // A smallest radius of 0.5 gives a threshold of 0.25 and a swept sphere of 0.2. The sphere
        // stays within the shape, and a threshold of 0 turns Bullet's continuous test off for this
        // body.
        body.setCcdMotionThreshold(ccd ? 0.5f * smallest : 0.0f);
        body.setCcdSweptSphereRadius(ccd ? 0.4f * smallest : 0.0f);
        // Kinematic bodies are moved by their owner, so sleeping, impulses and damping do not
        // apply to them; their triggers have been placed above.
        if (actor->readBodyFlag(NX_BF_KINEMATIC) || dt <= 0) continue;
        actor->saveBodyToDesc(desc);
        body.setSleepingThresholds(desc.sleepLinearVelocity >= 0 ? desc.sleepLinearVelocity : sleepLinear,
                                   desc.sleepAngularVelocity >= 0 ? desc.sleepAngularVelocity : sleepAngular);
        // Applied before the sleep check, so impulses collected on a sleeping body are not left
        // over for a later step. The sums are cleared so that they act once.
        if (b.hasPending) {
            body.applyCentralImpulse(b.pendingImpulse);
            body.applyTorqueImpulse(b.pendingAngularImpulse);
            b.pendingImpulse = b.pendingAngularImpulse = btVector3(0, 0, 0);
            b.hasPending = false;
        }
        if (body.getActivationState() == ISLAND_SLEEPING) continue;
        // Damping 2 at dt = 0.02 leaves 0.96 of the velocity. From damping * dt = 1 upwards the
        // factor is held at 0, so strong damping stops the body and does not reverse it.
        float linear = std::max(0.0f, 1.0f - desc.linearDamping * dt);
        float angular = std::max(0.0f, 1.0f - desc.angularDamping * dt);
        if (linear != 1.0f) body.setLinearVelocity(body.getLinearVelocity() * linear);
        if (angular != 1.0f) body.setAngularVelocity(body.getAngularVelocity() * angular);
    }
    w.world.getSolverInfo().m_numIterations = int(iterations);
}

// Runs after the step, when the solver may have raised the spin. Velocities above the limit are
// scaled and keep their axis: a length of 14 with limit 7 is halved. A negative limit means none,
// and a limit of 0 stops the rotation.
void KitPostStep(NxKitSceneWorld& w, float dt) {
    (void)dt;
    for (NxActor* actor : w.dynamicActors) {
        btRigidBody& body = *actor->binding().body;
        float limit = actor->getMaxAngularVelocity();
        if (limit >= 0) {
            btVector3 omega = body.getAngularVelocity();
            float length = float(omega.length());
            if (length > limit && length > 0) body.setAngularVelocity(omega * (limit / length));
        }
    }
}
