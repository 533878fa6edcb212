// Joints over Bullet constraints: a revolute joint is a btHingeConstraint, a six-axis joint a
// btGeneric6DofSpring2Constraint. Frames are kept in the kit's actor frames and re-entered into the
// bodies' centre-of-mass frames before every step, so mass changes never move a joint.
#include <algorithm>
#include <cmath>

#include "platform/physics/KitInternal.h"

// Turns joint descriptions into Bullet constraints, drives them through each step and breaks them
// when overloaded. createJoint checks a description, copies it into the joint and calls rebuild(),
// which makes the constraint; distance joints have none and are worked by impulses instead. Around
// each internal step KitJointsPreStep must run first, refreshing frames, motors and springs, then
// KitJointsPostStep, which takes the spring torques back and tests the break limits.
// KitDeliverJointBreaks reports the breaks afterwards. The phases share their per-joint state
// through this binding.
struct NxKitJointBinding {
    // The world side of the joint: a body of mass 0 at the origin, the joint's own (Bullet's shared
    // one would keep blocks of the kit's allocator until the process ends).
    btRigidBody fixedBody{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr)};
    // Null for distance joints, and for joints that are broken or unbound.
    btTypedConstraint* constraint = nullptr;
    // Bullet writes here through a pointer set in rebuild(), so the binding has to outlive the
    // constraint and stay at its address.
    btJointFeedback feedback;
    bool inWorld = false;
    // The hinge angle of the previous step, for the spring's damping term.
    float previousAngle = 0;
    // False until one step has measured an angle, which keeps the first damping term at zero.
    bool hasPreviousAngle = false;
    // The spring torque put on the bodies for the running step; taken off after it, since Bullet
    // clears forces only after all the steps of one call.
    btVector3 springTorque{0, 0, 0};
    // The bodies that really received the torque; null for a side that got none, so the same
    // amount is taken off again.
    btRigidBody* springBodies[2] = {nullptr, nullptr};
    // Set during a step when a break limit was exceeded; delivered after the step.
    bool brokeThisStep = false;
    // For a distance joint, the force of the running step; for the others, the force or torque
    // that broke it.
    float breakValue = 0;
    // Lets the free functions of the kit change a joint's m_State.
    static void setState(NxJoint& joint, NxJointState state);
};

namespace {

// Bounds the swing and twist limits in NxD6JointDesc::isValid.
constexpr float kKitJointPi = 3.14159265358979f;

// True for lengths above 1e-6. Shorter vectors give no dependable direction when normalized.
bool KitJointVecNonZero(const NxVec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z > 1e-12f; }

// A joint frame from its anchor, primary axis and normal. The hinge turns about its frame's z axis;
// the six-axis joint twists about x with y as the normal.
btTransform KitJointFrame(const NxVec3& anchor, const NxVec3& axis, const NxVec3& normal, bool hinge) {
    btVector3 a = ToBt(axis).normalized();
    btVector3 n = ToBt(normal);
    // Takes the part along the axis out of the normal: axis (0, 0, 1) with normal (1, 0, 1) leaves
    // (1, 0, 0). A normal that isn't perpendicular is therefore accepted.
    n -= a * a.dot(n);
    // The normal ran along the axis and nothing is left of it, so a perpendicular is picked
    // instead.
    if (n.length2() < 1e-12f) {
        btVector3 p, q;
        btPlaneSpace1(a, p, q);
        n = p;
    }
    n.normalize();
    btVector3 third = a.cross(n);
    btMatrix3x3 basis;
    // setValue takes rows, so each vector ends up as a column. Both column orders are
    // right-handed, as a rotation requires: n, third, a for the hinge and a, n, third for the
    // six-axis joint.
    if (hinge)
        basis.setValue(n.x(), third.x(), a.x(), n.y(), third.y(), a.y(), n.z(), third.z(), a.z());
    else
        basis.setValue(a.x(), n.x(), third.x(), a.y(), n.y(), third.y(), a.z(), n.z(), third.z());
    return btTransform(basis, ToBt(anchor));
}

// The body a slot stands on and the frame in that body's space. A null actor (the world) and a
// static actor stand on Bullet's fixed body, whose frame is the world.
btRigidBody& KitJointBody(NxKitJointBinding& b, NxActor* actor, const btTransform& actorFrame, btTransform& bodyFrame) {
    if (actor != nullptr && actor->isDynamic() && actor->binding().body != nullptr) {
        // Bullet's body space has its origin at the centre of mass. With that centre at (0, 1, 0)
        // in the actor, an anchor at (0, 3, 0) becomes (0, 2, 0).
        bodyFrame = ToBt(actor->getCMassLocalPose()).inverse() * actorFrame;
        return *actor->binding().body;
    }
    bodyFrame = actor != nullptr ? ToBt(actor->getGlobalPose()) * actorFrame : actorFrame;
    return b.fixedBody;
}

// Callers use binding().body directly after this test, so a dynamic actor in a joint must have its
// body.
bool KitJointHasBody(NxActor* actor) { return actor != nullptr && actor->isDynamic(); }

// Works from the description each time rather than from earlier frames, so repeated calls pick up
// the current centre of mass and build up no error.
void KitJointFrames(NxKitJointBinding& b, const NxJointDesc& desc, btTransform frames[2], btRigidBody* bodies[2]) {
    const bool hinge = desc.getType() == NX_JOINT_REVOLUTE;
    for (int side = 0; side < 2; ++side) {
        btTransform local = KitJointFrame(desc.localAnchor[side], desc.localAxis[side], desc.localNormal[side], hinge);
        bodies[side] = &KitJointBody(b, desc.actor[side], local, frames[side]);
    }
}

// Bullet's x-y-z Euler angles of a rotation, as its six-axis constraint measures them.
btVector3 KitJointEulerXYZ(const btQuaternion& q) {
    btMatrix3x3 m(q);
    // Numbers the elements down the columns: index 1 is row 1 column 0, and index 5 is row 2
    // column 1.
    auto elem = [&m](int index) { return m[index % 3][index / 3]; };
    // The sine of the y angle. A quarter turn about z gives 0 here, and (0, 0, -pi/2) as the
    // result.
    float fi = elem(2);
    if (fi < 1.0f) {
        if (fi > -1.0f)
            return btVector3(std::atan2(-elem(5), elem(8)), std::asin(elem(2)), std::atan2(-elem(1), elem(0)));
        // At a y angle of a quarter turn, x and z turn about the same line and can't be told
        // apart; the whole turn goes to x and z is set to 0.
        return btVector3(-std::atan2(elem(3), elem(4)), -SIMD_HALF_PI, 0);
    }
    return btVector3(std::atan2(elem(3), elem(4)), SIMD_HALF_PI, 0);
}

// The two drive bits are independent, so an axis can have a spring, a motor, both or neither.
// Indices 0 to 2 are the linear axes, 3 to 5 the angular ones. It is meant for a fresh constraint:
// a clear bit switches nothing off.
void KitJointApplyDrive(btGeneric6DofSpring2Constraint& c, int index, const NxJointDriveDesc& drive, float target,
                        float velocity) {
    if ((drive.driveType & NX_D6JOINT_DRIVE_POSITION) != 0) {
        c.enableSpring(index, true);
        c.setStiffness(index, drive.spring);
        c.setDamping(index, drive.damping);
        c.setEquilibriumPoint(index, target);
    }
    if ((drive.driveType & NX_D6JOINT_DRIVE_VELOCITY) != 0) {
        c.enableMotor(index, true);
        c.setTargetVelocity(index, velocity);
        // Capped so that a limit near the largest float doesn't reach Bullet as it is.
        c.setMaxMotorForce(index, std::min(drive.forceLimit, 1e30f));
    }
}

void KitJointMotionLimit(NxD6JointMotion motion, float low, float high, float& lower, float& upper) {
    if (motion == NX_D6JOINT_MOTION_LOCKED) {
        // Equal limits leave the axis no room, which holds it at zero.
        lower = upper = 0;
    } else if (motion == NX_D6JOINT_MOTION_LIMITED) {
        lower = low;
        upper = high;
    } else {
        // Bullet reads a lower limit above the upper one as no limit at all, so a real range must
        // never arrive inverted.
        lower = 1;  // lower above upper: free
        upper = -1;
    }
}

btTypedConstraint* KitMakeRevolute(NxKitJointBinding& b, const NxRevoluteJointDesc& desc) {
    btTransform frames[2];
    btRigidBody* bodies[2];
    KitJointFrames(b, desc, frames, bodies);
    auto* hinge = new btHingeConstraint(*bodies[0], *bodies[1], frames[0], frames[1], false);
    if ((desc.flags & NX_RJF_LIMIT_ENABLED) != 0) {
        // The hinge takes one figure for both ends, so the larger of the two restitutions is used.
        const float bounce = std::max(desc.limit.low.restitution, desc.limit.high.restitution);
        hinge->setLimit(desc.limit.low.value, desc.limit.high.value, 0.9f, 0.3f, 1.0f - std::clamp(bounce, 0.0f, 1.0f));
    } else {
        // The inverted range leaves the hinge free to turn.
        hinge->setLimit(1, -1);
    }
    return hinge;
}

btTypedConstraint* KitMakeD6(NxKitJointBinding& b, const NxD6JointDesc& desc) {
    btTransform frames[2];
    btRigidBody* bodies[2];
    KitJointFrames(b, desc, frames, bodies);
    // The rotation order has to agree with KitJointEulerXYZ, which turns the drive orientation
    // into angles for the same axes.
    auto* c = new btGeneric6DofSpring2Constraint(*bodies[0], *bodies[1], frames[0], frames[1], RO_XYZ);
    // One value serves all three linear axes: 0.5 gives each limited axis the range -0.5 to 0.5,
    // while its neighbours may be locked or free.
    const float l = desc.linearLimit.value;
    const NxD6JointMotion linear[3] = {desc.xMotion, desc.yMotion, desc.zMotion};
    btVector3 lower, upper;
    for (int i = 0; i < 3; ++i) {
        float lo, hi;
        KitJointMotionLimit(linear[i], -l, l, lo, hi);
        lower[i] = lo;
        upper[i] = hi;
    }
    c->setLinearLowerLimit(lower);
    c->setLinearUpperLimit(upper);
    float lo, hi;
    // Angular slots follow the joint frame: twist about x in slot 0, swing1 about y in slot 1,
    // swing2 about z in slot 2. The bounce indices 3 to 5 and the drives below use the same order.
    KitJointMotionLimit(desc.twistMotion, desc.twistLimit.low.value, desc.twistLimit.high.value, lo, hi);
    lower[0] = lo;
    upper[0] = hi;
    KitJointMotionLimit(desc.swing1Motion, -desc.swing1Limit.value, desc.swing1Limit.value, lo, hi);
    lower[1] = lo;
    upper[1] = hi;
    KitJointMotionLimit(desc.swing2Motion, -desc.swing2Limit.value, desc.swing2Limit.value, lo, hi);
    lower[2] = lo;
    upper[2] = hi;
    c->setAngularLowerLimit(lower);
    c->setAngularUpperLimit(upper);
    for (int i = 0; i < 3; ++i) c->setBounce(i, desc.linearLimit.restitution);
    c->setBounce(3, std::max(desc.twistLimit.low.restitution, desc.twistLimit.high.restitution));
    c->setBounce(4, desc.swing1Limit.restitution);
    c->setBounce(5, desc.swing2Limit.restitution);

    const NxJointDriveDesc* linearDrives[3] = {&desc.xDrive, &desc.yDrive, &desc.zDrive};
    const float position[3] = {desc.drivePosition.x, desc.drivePosition.y, desc.drivePosition.z};
    const float velocity[3] = {desc.driveLinearVelocity.x, desc.driveLinearVelocity.y, desc.driveLinearVelocity.z};
    for (int i = 0; i < 3; ++i) KitJointApplyDrive(*c, i, *linearDrives[i], position[i], velocity[i]);
    // The slerp drive works on all three rotation axes alike; otherwise twist on x, swing on y and z.
    const bool slerp = (desc.flags & NX_D6JOINT_SLERP_DRIVE) != 0;
    // The springs work on one angle per axis, so the target orientation is split into three angles
    // first.
    const btVector3 angles = KitJointEulerXYZ(ToBt(desc.driveOrientation));
    const float angularVelocity[3] = {desc.driveAngularVelocity.x, desc.driveAngularVelocity.y,
                                      desc.driveAngularVelocity.z};
    for (int i = 0; i < 3; ++i) {
        const NxJointDriveDesc& drive = slerp ? desc.slerpDrive : (i == 0 ? desc.twistDrive : desc.swingDrive);
        KitJointApplyDrive(*c, 3 + i, drive, angles[i], angularVelocity[i]);
    }
    return c;
}

bool KitJointActorsValid(const NxJointDesc& desc, const NxScene& scene) {
    // At least one side must be able to move; a joint between the world and a static actor is
    // refused.
    if (!KitJointHasBody(desc.actor[0]) && !KitJointHasBody(desc.actor[1])) return false;
    for (NxActor* actor : desc.actor)
        if (actor != nullptr) {
            // The actors are looked up in this scene's list, so one that belongs to another scene
            // is refused.
            const std::vector<NxActor*>& actors = scene.getActors();
            if (std::find(actors.begin(), actors.end(), actor) == actors.end()) return false;
        }
    return true;
}

bool KitJointSoftValid(const NxJointLimitSoftDesc& l) {
    return NxIsFinite(l.value) && NxIsFinite(l.restitution) && NxIsFinite(l.spring) && NxIsFinite(l.damping) &&
           l.restitution >= 0 && l.restitution <= 1 && l.spring >= 0 && l.damping >= 0;
}

// Zero spring, damping or force limit is valid. The limit must be finite, but the largest float
// passes and is capped in KitJointApplyDrive.
bool KitJointDriveValid(const NxJointDriveDesc& d) {
    return d.driveType <= 3 && NxIsFinite(d.spring) && NxIsFinite(d.damping) && NxIsFinite(d.forceLimit) &&
           d.spring >= 0 && d.damping >= 0 && d.forceLimit >= 0;
}

}  // namespace

// --- Descriptions --------------------------------------------------------------------------------

bool NxJointDesc::isValid() const {
    // One null actor is valid and stands for the world; two are not.
    if (actor[0] == nullptr && actor[1] == nullptr) return false;
    if (actor[0] == actor[1]) return false;
    for (int i = 0; i < 2; ++i) {
        if (!NxIsFinite(localNormal[i]) || !NxIsFinite(localAxis[i]) || !NxIsFinite(localAnchor[i])) return false;
        // KitJointFrame normalizes the axis, so it may not be zero. Axis and normal may be
        // parallel, since a replacement normal is found there.
        if (!KitJointVecNonZero(localNormal[i]) || !KitJointVecNonZero(localAxis[i])) return false;
    }
    // Break limits are compared, never integrated: the largest float is "unbreakable".
    return !std::isnan(maxForce) && !std::isnan(maxTorque) && maxForce > 0 && maxTorque > 0 &&
           NxIsFinite(solverExtrapolationFactor);
}

bool NxRevoluteJointDesc::isValid() const {
    if (!NxJointDesc::isValid()) return false;
    const NxJointLimitDesc* limits[2] = {&limit.low, &limit.high};
    for (const NxJointLimitDesc* l : limits)
        if (!NxIsFinite(l->value) || !NxIsFinite(l->restitution) || !NxIsFinite(l->hardness) || l->restitution < 0 ||
            l->restitution > 1)
            return false;
    // An inverted range would reach Bullet as a free hinge. With the limit switched off the values
    // aren't used, so their order doesn't matter.
    if ((flags & NX_RJF_LIMIT_ENABLED) != 0 && limit.low.value > limit.high.value) return false;
    // An infinite target velocity is let through on purpose of the check for NaN alone;
    // KitJointsPreStep then leaves the motor off.
    if (std::isnan(motor.velTarget) || !NxIsFinite(motor.maxForce) || motor.maxForce < 0) return false;
    if (!NxIsFinite(spring.spring) || !NxIsFinite(spring.damper) || !NxIsFinite(spring.targetValue) ||
        spring.spring < 0 || spring.damper < 0)
        return false;
    return NxIsFinite(projectionDistance) && NxIsFinite(projectionAngle);
}

bool NxD6JointDesc::isValid() const {
    if (!NxJointDesc::isValid()) return false;
    const NxD6JointMotion motions[6] = {xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion};
    for (NxD6JointMotion m : motions)
        if (m < NX_D6JOINT_MOTION_LOCKED || m > NX_D6JOINT_MOTION_FREE) return false;
    const NxJointLimitSoftDesc* limits[5] = {&linearLimit, &swing1Limit, &swing2Limit, &twistLimit.low,
                                             &twistLimit.high};
    for (const NxJointLimitSoftDesc* l : limits)
        if (!KitJointSoftValid(*l)) return false;
    // Checked whatever the motions are, since a negative value would turn the range round and free
    // a limited axis.
    if (linearLimit.value < 0) return false;
    if (swing1Motion == NX_D6JOINT_MOTION_LIMITED && (swing1Limit.value < 0 || swing1Limit.value > kKitJointPi))
        return false;
    if (swing2Motion == NX_D6JOINT_MOTION_LIMITED && (swing2Limit.value < 0 || swing2Limit.value > kKitJointPi))
        return false;
    // The twist range may be lopsided, such as -0.2 to 1.5, but has to stay in order and within
    // half a turn each way. Values on a locked or free twist aren't compared.
    if (twistMotion == NX_D6JOINT_MOTION_LIMITED &&
        (twistLimit.low.value > twistLimit.high.value || twistLimit.low.value < -kKitJointPi ||
         twistLimit.high.value > kKitJointPi))
        return false;
    const NxJointDriveDesc* drives[6] = {&xDrive, &yDrive, &zDrive, &swingDrive, &twistDrive, &slerpDrive};
    for (const NxJointDriveDesc* d : drives)
        if (!KitJointDriveValid(*d)) return false;
    // The slerp drive acts on all three rotation axes, so none of them may be locked.
    if ((flags & NX_D6JOINT_SLERP_DRIVE) != 0 &&
        (swing1Motion == NX_D6JOINT_MOTION_LOCKED || swing2Motion == NX_D6JOINT_MOTION_LOCKED ||
         twistMotion == NX_D6JOINT_MOTION_LOCKED))
        return false;
    return NxIsFinite(drivePosition) && NxIsFinite(driveOrientation) && NxIsFinite(driveLinearVelocity) &&
           NxIsFinite(driveAngularVelocity) && NxIsFinite(projectionDistance) && NxIsFinite(projectionAngle) &&
           NxIsFinite(gearRatio);
}

// Distances of zero are valid. The spring figures are checked even when the spring flag is off.
bool NxDistanceJointDesc::isValid() const {
    if (!NxJointDesc::isValid()) return false;
    return NxIsFinite(maxDistance) && NxIsFinite(minDistance) && maxDistance >= 0 && minDistance >= 0 &&
           NxIsFinite(spring.spring) && NxIsFinite(spring.damper) && NxIsFinite(spring.targetValue) &&
           spring.spring >= 0 && spring.damper >= 0;
}

// --- Joints --------------------------------------------------------------------------------------

NxJoint::NxJoint(NxScene& scene, NxJointDesc* desc) : m_Scene(&scene), m_Desc(desc) {
    // Built in place in memory from KitAllocate, so the destructor has to end it by hand. The
    // description pointer is only stored here, because the derived member it points to isn't
    // constructed yet.
    m_Binding = new (KitAllocate(sizeof(NxKitJointBinding))) NxKitJointBinding();
}

NxJoint::~NxJoint() {
    NxKitJointBinding& b = *m_Binding;
    // The constraint goes first: it refers to the binding's fixed body and feedback, which end
    // just below.
    if (b.constraint != nullptr) {
        if (b.inWorld) m_Scene->world().world.removeConstraint(b.constraint);
        delete b.constraint;
    }
    b.~NxKitJointBinding();
    KitFree(m_Binding);
}

// Either output may be null. A slot reads null for the world and for an actor that has since been
// released.
void NxJoint::getActors(NxActor** actor1, NxActor** actor2) const {
    if (actor1 != nullptr) *actor1 = m_Desc->actor[0];
    if (actor2 != nullptr) *actor2 = m_Desc->actor[1];
}

NxRevoluteJoint* NxJoint::isRevoluteJoint() {
    return getType() == NX_JOINT_REVOLUTE ? static_cast<NxRevoluteJoint*>(this) : nullptr;
}
NxDistanceJoint* NxJoint::isDistanceJoint() {
    return getType() == NX_JOINT_DISTANCE ? static_cast<NxDistanceJoint*>(this) : nullptr;
}
NxD6Joint* NxJoint::isD6Joint() { return getType() == NX_JOINT_D6 ? static_cast<NxD6Joint*>(this) : nullptr; }

bool NxJoint::rebuild() {
    NxKitJointBinding& b = *m_Binding;
    btDiscreteDynamicsWorld& world = m_Scene->world().world;
    // The old constraint is tied to its old bodies and limits, so it is removed and a new one
    // made.
    if (b.constraint != nullptr) {
        if (b.inWorld) world.removeConstraint(b.constraint);
        delete b.constraint;
        b.constraint = nullptr;
        b.inWorld = false;
    }
    // An angle measured in the old frames would show up as a sudden jump in the spring's damping
    // term.
    b.hasPreviousAngle = false;
    b.brokeThisStep = false;
    // A failed check leaves the joint unbound but still in the scene's list; a later loadFromDesc
    // can bind it again.
    if (!KitJointActorsValid(*m_Desc, *m_Scene)) {
        m_State = NX_JS_UNBOUND;
        return false;
    }
    if (getType() == NX_JOINT_DISTANCE) {
        // The band is enforced by the kit itself before each step (no Bullet constraint).
        for (NxActor* actor : m_Desc->actor)
            if (KitJointHasBody(actor)) actor->binding().body->activate(true);
        m_State = NX_JS_SIMULATING;
        return true;
    }
    b.constraint = getType() == NX_JOINT_REVOLUTE ? KitMakeRevolute(b, *static_cast<NxRevoluteJointDesc*>(m_Desc))
                                                  : KitMakeD6(b, *static_cast<NxD6JointDesc*>(m_Desc));
    // Without this Bullet keeps no record of the applied forces, and KitJointsPostStep would have
    // nothing to compare with the break limits.
    b.constraint->setJointFeedback(&b.feedback);
    b.constraint->enableFeedback(true);
    b.constraint->setUserConstraintPtr(this);
    // The second argument switches off collision between the joined bodies, hence the inverted
    // flag.
    world.addConstraint(b.constraint, (m_Desc->jointFlags & NX_JF_COLLISION_ENABLED) == 0);
    b.inWorld = true;
    // A sleeping body would not respond to the new constraint, so both sides are woken.
    for (NxActor* actor : m_Desc->actor)
        if (KitJointHasBody(actor)) actor->binding().body->activate(true);
    m_State = NX_JS_SIMULATING;
    return true;
}

// The base gets the address of m_Revolute, so writing to that member is at once visible through
// baseDesc().
NxRevoluteJoint::NxRevoluteJoint(NxScene& scene, const NxRevoluteJointDesc& desc)
    : NxJoint(scene, &m_Revolute), m_Revolute(desc) {
    userData = desc.userData;
}

void NxRevoluteJoint::saveToDesc(NxRevoluteJointDesc& desc) const {
    desc = m_Revolute;
    // userData can be changed on the joint itself after creation, so the current value replaces
    // the stored one.
    desc.userData = userData;
}

// A refused description changes nothing. An accepted one goes through rebuild(), which also puts a
// broken joint back to work.
void NxRevoluteJoint::loadFromDesc(const NxRevoluteJointDesc& desc) {
    if (!desc.isValid() || !KitJointActorsValid(desc, getScene()))
        return KitReport(NXE_INVALID_PARAMETER, "NxRevoluteJoint::loadFromDesc: invalid joint description", __LINE__);
    m_Revolute = desc;
    userData = desc.userData;
    rebuild();
}

float NxRevoluteJoint::getAngle() const {
    const btTypedConstraint* c = binding().constraint;
    if (getState() != NX_JS_SIMULATING || c == nullptr) return 0;
    // The cast is needed because Bullet's getter for the current angle isn't const.
    return float(const_cast<btHingeConstraint*>(static_cast<const btHingeConstraint*>(c))->getHingeAngle());
}

float NxRevoluteJoint::getVelocity() const {
    const btTypedConstraint* c = binding().constraint;
    if (getState() != NX_JS_SIMULATING || c == nullptr) return 0;
    const auto* hinge = static_cast<const btHingeConstraint*>(c);
    // The hinge axis is the z column of frame A, turned into world space by body A.
    btVector3 axis = hinge->getRigidBodyA().getWorldTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
    // Positive when A turns faster about the axis: 3 rad/s against 1 rad/s for B gives 2.
    return float((hinge->getRigidBodyA().getAngularVelocity() - hinge->getRigidBodyB().getAngularVelocity()).dot(axis));
}

NxD6Joint::NxD6Joint(NxScene& scene, const NxD6JointDesc& desc) : NxJoint(scene, &m_D6), m_D6(desc) {
    userData = desc.userData;
}

void NxD6Joint::saveToDesc(NxD6JointDesc& desc) const {
    desc = m_D6;
    desc.userData = userData;
}

void NxD6Joint::loadFromDesc(const NxD6JointDesc& desc) {
    if (!desc.isValid() || !KitJointActorsValid(desc, getScene()))
        return KitReport(NXE_INVALID_PARAMETER, "NxD6Joint::loadFromDesc: invalid joint description", __LINE__);
    m_D6 = desc;
    userData = desc.userData;
    rebuild();
}

void NxD6Joint::setDriveOrientation(const NxQuat& orientation) {
    if (!NxIsFinite(orientation))
        return KitReport(NXE_INVALID_PARAMETER, "NxD6Joint::setDriveOrientation: not finite", __LINE__);
    // Stored before the state is checked, so a joint that isn't simulating takes the new target at
    // its next rebuild.
    m_D6.driveOrientation = orientation;
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(binding().constraint);
    if (getState() != NX_JS_SIMULATING || c == nullptr) return;
    const btVector3 angles = KitJointEulerXYZ(ToBt(orientation));
    // Only the targets move. The constraint stays in place, and whether an axis has a spring
    // remains as KitMakeD6 set it.
    for (int i = 0; i < 3; ++i) c->setEquilibriumPoint(3 + i, angles[i]);
}

void NxD6Joint::setDrivePosition(const NxVec3& position) {
    if (!NxIsFinite(position))
        return KitReport(NXE_INVALID_PARAMETER, "NxD6Joint::setDrivePosition: not finite", __LINE__);
    m_D6.drivePosition = position;
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(binding().constraint);
    if (getState() != NX_JS_SIMULATING || c == nullptr) return;
    // The position is measured along the axes of the joint frame, with x the primary axis.
    c->setEquilibriumPoint(0, position.x);
    c->setEquilibriumPoint(1, position.y);
    c->setEquilibriumPoint(2, position.z);
}

NxDistanceJoint::NxDistanceJoint(NxScene& scene, const NxDistanceJointDesc& desc)
    : NxJoint(scene, &m_Distance), m_Distance(desc) {
    userData = desc.userData;
}

void NxDistanceJoint::saveToDesc(NxDistanceJointDesc& desc) const {
    desc = m_Distance;
    desc.userData = userData;
}

// The copy is enough to change the band, since KitDistanceJointStep reads the description each
// step; rebuild() sets the state and wakes the bodies.
void NxDistanceJoint::loadFromDesc(const NxDistanceJointDesc& desc) {
    if (!desc.isValid() || !KitJointActorsValid(desc, getScene()))
        return KitReport(NXE_INVALID_PARAMETER, "NxDistanceJoint::loadFromDesc: invalid joint description", __LINE__);
    m_Distance = desc;
    userData = desc.userData;
    rebuild();
}

// --- The scene's joints --------------------------------------------------------------------------

NxJoint* NxScene::createJoint(const NxJointDesc& desc) {
    const NxJointType type = desc.getType();
    // The type decides which derived description the reference is cast to, so it has to match the
    // real object. Whatever is neither revolute nor distance is treated as six-axis.
    const bool valid = type == NX_JOINT_REVOLUTE   ? static_cast<const NxRevoluteJointDesc&>(desc).isValid()
                       : type == NX_JOINT_DISTANCE ? static_cast<const NxDistanceJointDesc&>(desc).isValid()
                                                   : static_cast<const NxD6JointDesc&>(desc).isValid();
    if (!valid || !KitJointActorsValid(desc, *this)) {
        KitReport(NXE_INVALID_PARAMETER, "NxScene::createJoint: invalid joint description", __LINE__);
        return nullptr;
    }
    if (type == NX_JOINT_DISTANCE) {
        NxJoint* joint = new NxDistanceJoint(*this, static_cast<const NxDistanceJointDesc&>(desc));
        joint->rebuild();
        m_Joints.push_back(joint);
        return joint;
    }
    const bool revolute = type == NX_JOINT_REVOLUTE;
    NxJoint* joint =
        revolute ? static_cast<NxJoint*>(new NxRevoluteJoint(*this, static_cast<const NxRevoluteJointDesc&>(desc)))
                 : static_cast<NxJoint*>(new NxD6Joint(*this, static_cast<const NxD6JointDesc&>(desc)));
    // The actors were checked above and the joint keeps its own copy of the description, so the
    // caller's need not live on.
    joint->rebuild();
    m_Joints.push_back(joint);
    return joint;
}

void NxScene::releaseJoint(NxJoint& joint) {
    auto it = std::find(m_Joints.begin(), m_Joints.end(), &joint);
    // A joint that isn't in this scene's list is left alone.
    if (it == m_Joints.end()) return;
    m_Joints.erase(it);
    delete &joint;
}

// An actor going away breaks its joints quietly: the constraint leaves the world and the joint no
// longer names the actor.
void KitDetachJointsOf(NxScene& scene, NxActor& actor) {
    // Joints are broken but not removed, so the list can be walked safely; they stay until
    // releaseJoint.
    for (NxJoint* joint : scene.getJoints()) {
        NxJointDesc& desc = const_cast<NxJointDesc&>(joint->baseDesc());
        if (desc.actor[0] != &actor && desc.actor[1] != &actor) continue;
        // The constraint has to be gone before the actor's body is, since it holds a reference to
        // it. The other actor keeps its slot.
        KitBreakJointQuietly(*joint);
        for (NxActor*& slot : desc.actor)
            if (slot == &actor) slot = nullptr;
    }
}

void KitBreakJointQuietly(NxJoint& joint) {
    NxKitJointBinding& b = joint.binding();
    if (b.constraint != nullptr) {
        if (b.inWorld) joint.getScene().world().world.removeConstraint(b.constraint);
        delete b.constraint;
        b.constraint = nullptr;
        b.inWorld = false;
    }
    // Clears the mark that leads to a report. KitJointsPostStep sets it again after this call when
    // the break is to be reported.
    b.brokeThisStep = false;
    NxKitJointBinding::setState(joint, NX_JS_BROKEN);
}

void NxKitJointBinding::setState(NxJoint& joint, NxJointState state) { joint.m_State = state; }

// The distance band: outside it the spring (k × stretch + d × stretch rate) acts as an impulse over
// the step; without the spring the stretch rate is cancelled and a fifth of the stretch corrected per
// step. The force is kept for the break test.
void KitDistanceJointStep(NxDistanceJoint& joint, NxKitJointBinding& b, float dt) {
    NxDistanceJointDesc desc;
    joint.saveToDesc(desc);
    btRigidBody* bodies[2];
    btVector3 points[2];
    for (int side = 0; side < 2; ++side) {
        NxActor* actor = desc.actor[side];
        const btVector3 local = ToBt(desc.localAnchor[side]);
        // A world anchor is already in world space; the others are carried there by the actor's
        // pose.
        points[side] = actor != nullptr ? ToBt(actor->getGlobalPose()) * local : local;
        bodies[side] = KitJointHasBody(actor) ? actor->binding().body : nullptr;
    }
    // Cleared ahead of the early returns, so a slack band counts as no force in the break test.
    b.breakValue = 0;
    btVector3 delta = points[1] - points[0];
    const float distance = float(delta.length());
    // Coinciding points give no direction to push along.
    if (distance < 1e-6f) return;
    const btVector3 direction = delta / distance;
    // Positive when too far apart, negative when too close: at distance 2.5 with maximum 2 it is
    // 0.5, at 0.7 with minimum 1 it is -0.3. Zero means inside the band, where nothing is done.
    float stretch = 0;
    if ((desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) != 0 && distance > desc.maxDistance)
        stretch = distance - desc.maxDistance;
    else if ((desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) != 0 && distance < desc.minDistance)
        stretch = distance - desc.minDistance;
    if (stretch == 0) return;
    btVector3 relative[2];
    float rate = 0;
    for (int side = 0; side < 2; ++side) {
        if (bodies[side] == nullptr) continue;
        relative[side] = points[side] - bodies[side]->getCenterOfMassPosition();
        const float v = float(bodies[side]->getVelocityInLocalPoint(relative[side]).dot(direction));
        // The rate is positive while the points move apart, which is why side 0 counts negatively.
        rate += side == 1 ? v : -v;
    }
    float impulse;  // along direction, on body 0 (body 1 gets the opposite)
    if ((desc.flags & NX_DJF_SPRING_ENABLED) != 0) {
        // With spring 100, stretch 0.5, damper 10, rate 1 and dt 0.02, this is (50 + 10) * 0.02 =
        // 1.2.
        impulse = (desc.spring.spring * stretch + desc.spring.damper * rate) * dt;
    } else {
        float denominator = 0;
        // Adds up how much a unit impulse changes the rate on each side; a side without a body
        // adds nothing, as if it were infinitely heavy.
        for (int side = 0; side < 2; ++side)
            if (bodies[side] != nullptr)
                denominator += float(bodies[side]->computeImpulseDenominator(points[side], direction));
        if (denominator <= 0) return;
        // Stretch 0.5 and dt 0.02 give a target of -5, which closes 0.1, a fifth, in the step. At
        // rate 1 and denominator 0.5 the impulse is (1 + 5) / 0.5 = 12.
        const float target = -0.2f * stretch / dt;  // wanted stretch rate
        impulse = (rate - target) / denominator;
        // Only push back towards the band.
        if ((stretch > 0 && impulse < 0) || (stretch < 0 && impulse > 0)) return;
    }
    // The direction runs from point 0 to point 1, so a positive impulse draws the two together.
    if (bodies[0] != nullptr) {
        bodies[0]->activate(true);
        bodies[0]->applyImpulse(direction * impulse, relative[0]);
    }
    if (bodies[1] != nullptr) {
        bodies[1]->activate(true);
        bodies[1]->applyImpulse(-direction * impulse, relative[1]);
    }
    // Back from impulse to force, to compare with the joint's maximum: 1.2 over 0.02 s is 60.
    b.breakValue = std::fabs(impulse) / dt;
}

// Before each internal step: frames follow the bodies' centres of mass, motors get this step's
// impulse and hinge springs push.
void KitJointsPreStep(NxKitSceneWorld& w, float dt) {
    for (NxJoint* joint : w.scene->getJoints()) {
        NxKitJointBinding& b = joint->binding();
        if (NxDistanceJoint* distance = joint->isDistanceJoint()) {
            if (joint->getState() == NX_JS_SIMULATING && dt > 0) KitDistanceJointStep(*distance, b, dt);
            continue;
        }
        if (joint->getState() != NX_JS_SIMULATING || b.constraint == nullptr) continue;
        const NxJointDesc& desc = joint->baseDesc();
        btTransform frames[2];
        btRigidBody* bodies[2];
        // Fresh frames on each call take in any change of the centre of mass since the last step.
        KitJointFrames(b, desc, frames, bodies);
        if (NxRevoluteJoint* revolute = joint->isRevoluteJoint()) {
            auto* hinge = static_cast<btHingeConstraint*>(b.constraint);
            hinge->setFrames(frames[0], frames[1]);
            NxRevoluteJointDesc rd;
            revolute->saveToDesc(rd);
            const bool motor = (rd.flags & NX_RJF_MOTOR_ENABLED) != 0 && std::isfinite(rd.motor.velTarget);
            // The hinge wants the largest impulse per step, not a force: 10 at dt 0.02 becomes
            // 0.2.
            hinge->enableAngularMotor(motor, motor ? rd.motor.velTarget : 0, dt > 0 ? rd.motor.maxForce * dt : 0);
            if ((rd.flags & NX_RJF_SPRING_ENABLED) != 0 && dt > 0) {
                // Bullet's hinge has no spring: torque = -k (angle - target) - d (angle rate), the angle
                // growing as body A turns about the axis relative to body B.
                const float angle = float(hinge->getHingeAngle());
                // Taken from the change in angle since the last step; the first step after a
                // rebuild has nothing to compare with and uses 0.
                const float rate = b.hasPreviousAngle ? (angle - b.previousAngle) / dt : 0;
                b.previousAngle = angle;
                b.hasPreviousAngle = true;
                // With spring 50, target 0.1, damper 2, angle 0.3 and rate 1, the torque is -10 -
                // 2 = -12, back towards the target.
                const float torque = -rd.spring.spring * (angle - rd.spring.targetValue) - rd.spring.damper * rate;
                btVector3 axis = bodies[0]->getWorldTransform().getBasis() * frames[0].getBasis().getColumn(2);
                b.springTorque = axis * torque;
                // Remembered so that KitJointsPostStep can undo exactly this; a side of infinite
                // mass is left out.
                b.springBodies[0] = bodies[0]->getInvMass() > 0 ? bodies[0] : nullptr;
                b.springBodies[1] = bodies[1]->getInvMass() > 0 ? bodies[1] : nullptr;
                if (b.springBodies[0] != nullptr) b.springBodies[0]->applyTorque(b.springTorque);
                if (b.springBodies[1] != nullptr) b.springBodies[1]->applyTorque(-b.springTorque);
            }
        } else {
            static_cast<btGeneric6DofSpring2Constraint*>(b.constraint)->setFrames(frames[0], frames[1]);
        }
    }
}

// After each internal step: the force and torque the joint applied (torque about the anchor) against
// its break limits. A broken joint leaves the world at once; the report follows the step.
void KitJointsPostStep(NxKitSceneWorld& w, float dt) {
    // Runs for all joints and ahead of the dt test, so no torque stays on a body into the next
    // step. Clearing the pointers keeps it from being taken off twice.
    for (NxJoint* joint : w.scene->getJoints()) {
        NxKitJointBinding& b = joint->binding();
        if (b.springBodies[0] != nullptr) b.springBodies[0]->applyTorque(-b.springTorque);
        if (b.springBodies[1] != nullptr) b.springBodies[1]->applyTorque(b.springTorque);
        b.springBodies[0] = b.springBodies[1] = nullptr;
    }
    if (dt <= 0) return;
    for (NxJoint* joint : w.scene->getJoints()) {
        NxKitJointBinding& b = joint->binding();
        if (joint->isDistanceJoint() != nullptr) {
            // Only the force limit applies here, as the band exerts no torque of its own.
            if (joint->getState() == NX_JS_SIMULATING && b.breakValue > joint->getMaxForce()) {
                const float value = b.breakValue;
                KitBreakJointQuietly(*joint);
                // Set after the quiet break, which clears it.
                b.brokeThisStep = true;
                b.breakValue = value;
            }
            continue;
        }
        if (joint->getState() != NX_JS_SIMULATING || b.constraint == nullptr) continue;
        const float maxForce = joint->getMaxForce();
        const float maxTorque = joint->getMaxTorque();
        // With both limits at the largest float nothing can exceed them, so the measuring is
        // skipped.
        if (maxForce >= NX_MAX_REAL && maxTorque >= NX_MAX_REAL) continue;
        // Measure on a side that moves (the world side's numbers are the same, mirrored).
        const bool sideA = b.constraint->getRigidBodyA().getInvMass() > 0;
        const btRigidBody& body = sideA ? b.constraint->getRigidBodyA() : b.constraint->getRigidBodyB();
        const btVector3 force = sideA ? b.feedback.m_appliedForceBodyA : b.feedback.m_appliedForceBodyB;
        btVector3 torque = sideA ? b.feedback.m_appliedTorqueBodyA : b.feedback.m_appliedTorqueBodyB;
        btTransform frame;
        if (joint->isRevoluteJoint() != nullptr)
            frame = sideA ? static_cast<btHingeConstraint*>(b.constraint)->getAFrame()
                          : static_cast<btHingeConstraint*>(b.constraint)->getBFrame();
        else
            frame = sideA ? static_cast<btGeneric6DofSpring2Constraint*>(b.constraint)->getFrameOffsetA()
                          : static_cast<btGeneric6DofSpring2Constraint*>(b.constraint)->getFrameOffsetB();
        const btVector3 anchor = body.getWorldTransform() * frame.getOrigin();
        // Bullet's torque is about the centre of mass and includes the lever arm of the force. For
        // an anchor 2 along x and a force of 10 along y that share is 20 about z; taking it off
        // leaves the torque about the anchor.
        torque -= (anchor - body.getCenterOfMassPosition()).cross(force);
        const float f = float(force.length());
        const float t = float(torque.length());
        if (f <= maxForce && t <= maxTorque) continue;
        // This deletes the constraint that body refers to, so force and torque are worked out
        // beforehand.
        KitBreakJointQuietly(*joint);
        b.brokeThisStep = true;
        // When both limits are exceeded the force is the one reported.
        b.breakValue = f > maxForce ? f : t;
    }
}

// After the step's other reports: each joint broken in it is reported once; a joint the report asks
// to release is released.
void KitDeliverJointBreaks(NxScene& scene, NxUserNotify* notify) {
    // Gathered first, because a report can create or release joints and so change the list being
    // walked.
    std::vector<NxJoint*> broken;
    for (NxJoint* joint : scene.getJoints())
        if (joint->binding().brokeThisStep) broken.push_back(joint);
    for (NxJoint* joint : broken) {
        const std::vector<NxJoint*>& joints = scene.getJoints();
        // An earlier report may have released this joint. Only the pointer is compared, so a
        // deleted joint isn't touched.
        if (std::find(joints.begin(), joints.end(), joint) == joints.end()) continue;
        // Cleared before the call, so the break is not reported a second time; without a notify
        // object it is simply dropped.
        joint->binding().brokeThisStep = false;
        if (notify != nullptr && notify->onJointBreak(joint->binding().breakValue, *joint)) scene.releaseJoint(*joint);
    }
}
