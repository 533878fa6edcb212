/*
 * Connects the joint components to the kit's joints. A derived Create fills a description of its
 * own kind from the serialized settings and passes it to FinishCreate, which resolves both bodies'
 * actors, sets up the frames when needed, then updates the live kit joint or makes a new one. Axis
 * and anchor setters take a shorter path through ApplyChanges, which reads the live description,
 * rewrites its frames and loads it back. m_Joint is shared by these paths and may outlive its
 * scene, so it is looked up in the scene's joint list before use.
 */
#include "Runtime/Physics/Joint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/GameObjectBounds.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/physics/PhysicsKit.h"

namespace {

// The largest finite float, used where a limit should never be reached.
constexpr float kJointLargestFloat = 3.4028235e38f;
constexpr float kJointTwoPi = 6.28318530717958647692f;

// Joint settings are in degrees and the kit takes radians: 90 becomes 90 / 360 × 2π, about 1.571.
float JointDegreesToRadians(float degrees) { return degrees / 360.0f * kJointTwoPi; }

// +infinity (the "unbreakable" default) reaches the kit as the largest float.
float JointKitLimit(float value) { return std::isinf(value) && value > 0 ? kJointLargestFloat : value; }

NxVec3 JointToKit(const Vector3f& v) { return NxVec3{v.x, v.y, v.z}; }

// Compares addresses without touching the joint, so a pointer left over from a scene that is gone
// can be tested too. It is a linear search through the scene's joints.
bool JointInScene(NxJoint* joint) {
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr || joint == nullptr) return false;
    const std::vector<NxJoint*>& joints = scene->getJoints();
    return std::find(joints.begin(), joints.end(), joint) != joints.end();
}

// The angular flag converts just the limit value from degrees; bounciness, spring and damper pass
// unchanged. A linear limit of 2 stays 2, an angular one of 90 becomes about 1.571.
NxJointLimitSoftDesc JointSoftLimit(const SoftJointLimit& limit, bool angular) {
    NxJointLimitSoftDesc out;
    out.value = angular ? JointDegreesToRadians(limit.limit) : limit.limit;
    out.restitution = limit.bounciness;
    out.spring = limit.spring;
    out.damping = limit.damper;
    return out;
}

NxJointDriveDesc JointKitDrive(const JointDrive& drive) {
    NxJointDriveDesc out;
    // The mode is cast without a check, so its numbers have to be the kit's own drive type values.
    out.driveType = uint32_t(drive.mode);
    out.spring = drive.positionSpring;
    out.damping = drive.positionDamper;
    out.forceLimit = drive.maximumForce;
    return out;
}

// The twist pair in ascending order, each record whole.
void JointOrderTwist(NxJointLimitSoftPairDesc& twist) {
    // Swapping whole records keeps bounciness, spring and damper with the limit they were set for:
    // low 70 and high -20 become low -20 and high 70.
    if (twist.low.value > twist.high.value) std::swap(twist.low, twist.high);
}

// The joint flags with the collision bit set or cleared; the other bits stay.
uint32_t JointFlagsWithCollision(uint32_t flags, bool enable) {
    return enable ? (flags | NX_JF_COLLISION_ENABLED) : (flags & ~uint32_t(NX_JF_COLLISION_ENABLED));
}

}  // namespace

// The hinge's spring record, transferred through a copy (the wheel collider's file owns the record's
// own serialization).
struct HingeSpringRecord {
    // Points at the joint's own record, so values read during loading land directly in it and need
    // no copying back.
    JointSpring* spring;
    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(spring->spring, "spring", 0x800);
        transfer.Transfer(spring->damper, "damper", 0x800);
        transfer.Transfer(spring->targetPosition, "targetPosition", 0x800);
    }
};

template <class TransferFunction>
void JointMotor::Transfer(TransferFunction& transfer) {
    transfer.Transfer(targetVelocity, "targetVelocity", 0x800);
    transfer.Transfer(force, "force");
    transfer.Transfer(freeSpin, "freeSpin", 0x100);
}

template <class TransferFunction>
void JointLimits::Transfer(TransferFunction& transfer) {
    transfer.Transfer(min, "min", 0x800);
    transfer.Transfer(max, "max", 0x800);
    transfer.Transfer(minBounce, "minBounce", 0x800);
    transfer.Transfer(maxBounce, "maxBounce", 0x800);
}

template <class TransferFunction>
void SoftJointLimit::Transfer(TransferFunction& transfer) {
    transfer.Transfer(limit, "limit", 0x800);
    transfer.Transfer(bounciness, "bounciness", 0x800);
    transfer.Transfer(spring, "spring", 0x800);
    transfer.Transfer(damper, "damper", 0x800);
}

template <class TransferFunction>
void JointDrive::Transfer(TransferFunction& transfer) {
    // Declared before the fields, so the version is known when they are transferred.
    transfer.SetVersion(2);
    transfer.Transfer(mode, "mode", 0x800);
    transfer.Transfer(positionSpring, "positionSpring", 0x800);
    transfer.Transfer(positionDamper, "positionDamper", 0x800);
    transfer.Transfer(maximumForce, "maximumForce", 0x800);
}

namespace Morva {

// --- Joint -----------------------------------------------------------------------------------------

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Joint)

Joint::Joint(MemoryLabel label, int creationMode)
    : Component(label, creationMode),
      m_Joint(nullptr),
      m_AutoConfigureConnectedAnchor(true),
      m_Anchor(0, 0, 0),
      m_ConnectedAnchor(0, 0, 0),
      m_Axis(1, 0, 0),
      m_FramesConfigured(false),
      m_BreakForce(std::numeric_limits<float>::infinity()),
      m_BreakTorque(std::numeric_limits<float>::infinity()),
      m_EnableCollision(false) {}

// Releases through a non-virtual method that needs nothing of the derived classes, whose parts are
// already destroyed by now.
Joint::~Joint() { ReleaseNxJoint(); }

// The leading fields of a stored joint. Derived classes put their own fields between this head and
// TransferJointTail, so the order of calls is the order of the stored data. With withFrame false
// it stops after the connected body.
template <class TransferFunction>
void Joint::TransferJointHead(TransferFunction& transfer, bool withFrame) {
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
    if (!withFrame) return;
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
    transfer.Transfer(m_Axis, "m_Axis", 0x800);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", 0x800);
    // The bool before this takes less than four bytes; aligning keeps the vector that follows at
    // its expected place.
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", 0x800);
}

template <class TransferFunction>
void Joint::TransferJointTail(TransferFunction& transfer) {
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
}

template <class TransferFunction>
void Joint::Transfer(TransferFunction& transfer) {
    TransferJointHead(transfer, true);
    TransferJointTail(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Joint)

Rigidbody* Joint::OwnBody() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->FindComponentOfClass(Rigidbody::kClassID))
                                 : nullptr;
}

Transform* Joint::OwnTransform() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// Create and ApplyChanges are gated by this, so a joint on an inactive object keeps its settings
// without having a kit joint.
bool Joint::IsJointActive() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

Rigidbody* Joint::GetConnectedBody() const { return m_ConnectedBody.Get(); }

// Builds the kit joint even if there was none, unlike the two break setters below. A null body
// ties the joint to the world.
void Joint::SetConnectedBody(Rigidbody* body) {
    m_ConnectedBody = body;
    if (IsJointActive()) Create();
}

// Rebuilds only where a kit joint exists, so changing the threshold does not bring one into being.
// Create reuses the live joint when both actors are unchanged.
void Joint::SetBreakForce(float force) {
    m_BreakForce = force;
    if (m_Joint != nullptr && IsJointActive()) Create();
}

void Joint::SetBreakTorque(float torque) {
    m_BreakTorque = torque;
    if (m_Joint != nullptr && IsJointActive()) Create();
}

// Forgets the pointer whether or not the scene still had the joint, so calling it twice does no
// harm.
void Joint::ReleaseNxJoint() {
    if (m_Joint == nullptr) return;
    // A scene already torn down took its joints with it.
    if (JointInScene(m_Joint)) GetPhysicsScene()->releaseJoint(*m_Joint);
    m_Joint = nullptr;
}

// Serves first loading as well as later changes: an active object gets its joint created or
// updated, an inactive one loses it.
void Joint::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    if (IsJointActive())
        Create();
    else
        ReleaseNxJoint();
}

void Joint::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    ReleaseNxJoint();
}

// A body cannot be joined to itself. Such a reference is cleared, which leaves the joint attached
// to the world.
void Joint::CheckConsistency() {
    Super::CheckConsistency();
    Rigidbody* connected = m_ConnectedBody.Get();
    if (connected != nullptr && connected == OwnBody()) m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset() {
    Super::Reset();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    // Puts the anchor at the top of the object's local bounds, on its vertical axis: centre y 1
    // and extent y 0.5 give (0, 1.5, 0). Without bounds it falls back to the origin.
    if (gameObject != nullptr && GetObjectLocalBounds(*gameObject, bounds))
        m_Anchor = Vector3f(0, bounds.GetCenter().y + bounds.GetExtent().y, 0);
    else
        m_Anchor = Vector3f(0, 0, 0);
    m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1, 0, 0);
}

// The argument of ApplyChanges is a bit mask read by SetupFrames: 1 rewrites axis and normal, 2
// rewrites the anchors, 3 does both.
void Joint::SetAxis(const Vector3f& axis) {
    m_Axis = axis;
    ApplyChanges(1);
}

void Joint::SetAnchor(const Vector3f& anchor) {
    m_Anchor = anchor;
    ApplyChanges(2);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor) {
    m_ConnectedAnchor = anchor;
    ApplyChanges(2);
}

// Switching the mode changes where the connected anchor comes from, so the whole frame is renewed.
void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    m_AutoConfigureConnectedAnchor = value;
    ApplyChanges(3);
}

// The base just stores the flag for the next Create; the derived versions also change a live kit
// joint.
void Joint::SetEnableCollision(bool enable) { m_EnableCollision = enable; }

// Gives the joint frame in world space. The normal comes from the axis and the anchor: axis (1, 0,
// 0) with anchor (0, 1, 0) gives (0, 0, 1). Derived joints with a second axis of their own
// override this.
void Joint::CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) {
    // The test is on the squared length, so an axis shorter than about 0.003 counts as zero and is
    // replaced by x.
    Vector3f a = SqrMagnitude(m_Axis) < 0.00001f ? Vector3f(1, 0, 0) : m_Axis;
    Vector3f n = Cross(a, m_Anchor);
    OrthoNormalize(&a, &n);
    Transform* transform = OwnTransform();
    if (transform == nullptr) {
        anchor = m_Anchor;
        axis = a;
        normal = n;
        return;
    }
    anchor = transform->TransformPoint(m_Anchor);
    axis = transform->TransformDirection(a);
    normal = transform->TransformDirection(n);
}

// Has a side effect: in automatic mode it overwrites m_ConnectedAnchor with the own anchor's
// present place, in the connected body's space, or in world space if there is no such body.
Vector3f Joint::GetConnectedAnchorWorld(bool autoConfigure) {
    Rigidbody* connected = m_ConnectedBody.Get();
    GameObject* connectedObject = connected != nullptr ? connected->GetGameObjectPtr() : nullptr;
    Transform* other = connectedObject != nullptr ? connectedObject->GetTransform() : nullptr;
    if (autoConfigure) {
        Transform* own = OwnTransform();
        const Vector3f world = own != nullptr ? own->TransformPoint(m_Anchor) : m_Anchor;
        if (other != nullptr) {
            m_ConnectedAnchor = other->InverseTransformPoint(world);
            return other->TransformPoint(m_ConnectedAnchor);
        }
        m_ConnectedAnchor = world;
        return world;
    }
    // With a connected body the stored anchor is local to it; without one it is already a world
    // position.
    return other != nullptr ? other->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

// Writes the world frame into both sides of the description, each in its own body's space. Only
// the parts named by the mask are touched; the rest keeps what the description held.
void Joint::SetupFrames(NxJointDesc& desc, int mask) {
    const int own = OwnSlot();
    // The two slots are 0 and 1, so this picks the one the own body does not use.
    const int side = 1 - own;
    Vector3f anchor, axis, normal;
    CalculateGlobalFrame(anchor, axis, normal);
    // Called whatever the mask, so in automatic mode m_ConnectedAnchor is refreshed even by a
    // change of axis alone.
    const Vector3f connectedAnchor = GetConnectedAnchorWorld(m_AutoConfigureConnectedAnchor);

    Transform* transform = OwnTransform();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Quaternionf inverse = transform != nullptr ? Inverse(transform->GetRotation()) : Quaternionf::identity();
    // Takes out position and rotation but leaves scale in. For an object at x 3 with scale 2 and
    // anchor x 1, the world anchor is 5 and the kit gets 5 - 3 = 2.
    if ((mask & 2) != 0) desc.localAnchor[own] = JointToKit(RotateVectorByQuat(inverse, anchor - position));
    if ((mask & 1) != 0) {
        desc.localNormal[own] = JointToKit(RotateVectorByQuat(inverse, normal));
        desc.localAxis[own] = JointToKit(RotateVectorByQuat(inverse, axis));
    }

    // The connected side is a body only when the description names its actor; otherwise the world.
    Rigidbody* connected = desc.actor[side] != nullptr ? m_ConnectedBody.Get() : nullptr;
    GameObject* connectedObject = connected != nullptr ? connected->GetGameObjectPtr() : nullptr;
    Transform* other = connectedObject != nullptr ? connectedObject->GetTransform() : nullptr;
    if (other != nullptr) {
        const Quaternionf otherInverse = Inverse(other->GetRotation());
        if ((mask & 2) != 0)
            desc.localAnchor[side] =
                JointToKit(RotateVectorByQuat(otherInverse, connectedAnchor - other->GetPosition()));
        if ((mask & 1) != 0) {
            desc.localAxis[side] = JointToKit(RotateVectorByQuat(otherInverse, axis));
            desc.localNormal[side] = JointToKit(RotateVectorByQuat(otherInverse, normal));
        }
    } else {
        // The world side has no pose to undo, so world values go in as they are.
        if ((mask & 2) != 0) desc.localAnchor[side] = JointToKit(connectedAnchor);
        if ((mask & 1) != 0) {
            desc.localAxis[side] = JointToKit(axis);
            desc.localNormal[side] = JointToKit(normal);
        }
    }
}

// Fills what the joint kinds have in common. The bodies come first, since a changed actor releases
// the kit joint, and that in turn decides whether the frames are computed again.
void Joint::FillBaseDesc(NxJointDesc& desc, int ownSlot) {
    desc.maxForce = JointKitLimit(m_BreakForce);
    desc.maxTorque = JointKitLimit(m_BreakTorque);
    // Lets code that holds a kit joint find its way back to this component.
    desc.userData = this;
    desc.jointFlags = m_EnableCollision ? (desc.jointFlags | NX_JF_COLLISION_ENABLED)
                                        : (desc.jointFlags & ~uint32_t(NX_JF_COLLISION_ENABLED));

    NxActor* ownActor = nullptr;
    if (Rigidbody* body = OwnBody()) {
        // The joint may be created before its body has an actor in the main scene, so the actor is
        // made on demand.
        if (body->GetActor() == nullptr || !body->IsInMainScene()) body->Create(true);
        body->SyncPose();
        ownActor = body->GetActor();
    }
    // A description read from the live joint still names the old actor. If the body now has
    // another one, the joint cannot be kept and a new one is made in FinishCreate.
    if (desc.actor[ownSlot] != ownActor) ReleaseNxJoint();
    desc.actor[ownSlot] = ownActor;

    NxActor* otherActor = nullptr;
    Rigidbody* connected = m_ConnectedBody.Get();
    GameObject* connectedObject = connected != nullptr ? connected->GetGameObjectPtr() : nullptr;
    // A connected body on an inactive object is treated as absent: its slot stays null and the
    // joint holds to the world.
    if (connectedObject != nullptr && connectedObject->IsActiveInHierarchy()) {
        if (connected->GetActor() == nullptr || !connected->IsInMainScene()) connected->Create(true);
        connected->SyncPose();
        otherActor = connected->GetActor();
    }
    if (desc.actor[1 - ownSlot] != otherActor) ReleaseNxJoint();
    desc.actor[1 - ownSlot] = otherActor;

    // A live joint with unchanged actors keeps the frames read back from it. Computing them again
    // would re-anchor the joint at the bodies' present poses, so changing a break force, for
    // instance, would shift its rest position.
    if (!m_FramesConfigured || m_Joint == nullptr) {
        SetupFrames(desc, 3);
        m_FramesConfigured = true;
    }
}

// The last step of each derived Create. True means m_Joint is a live kit joint, updated or new.
bool Joint::FinishCreate(NxJointDesc& desc) {
    FillBaseDesc(desc, OwnSlot());
    // Without a body of its own the joint has nothing to hold: no kit joint.
    if (desc.actor[OwnSlot()] == nullptr) {
        ReleaseNxJoint();
        return false;
    }
    // The base description is cast to the kind of the live joint. This holds because each class
    // creates one kind of kit joint and passes a description of that same kind.
    if (m_Joint != nullptr && JointInScene(m_Joint)) {
        if (NxRevoluteJoint* revolute = m_Joint->isRevoluteJoint())
            revolute->loadFromDesc(static_cast<const NxRevoluteJointDesc&>(desc));
        else if (NxD6Joint* d6 = m_Joint->isD6Joint())
            d6->loadFromDesc(static_cast<const NxD6JointDesc&>(desc));
        else if (NxDistanceJoint* distance = m_Joint->isDistanceJoint())
            distance->loadFromDesc(static_cast<const NxDistanceJointDesc&>(desc));
        return true;
    }
    // FillBaseDesc may have released the joint, or the pointer is not in the present scene; either
    // way nothing is left to release, so it is just dropped.
    m_Joint = nullptr;
    NxScene* scene = GetPhysicsScene();
    if (scene != nullptr) m_Joint = scene->createJoint(desc);
    return m_Joint != nullptr;
}

// A true result also vouches that m_Joint is a live D6 joint, which WriteBackD6 relies on.
bool Joint::ReadBackD6(NxD6JointDesc& desc) {
    if (m_Joint == nullptr || !JointInScene(m_Joint) || m_Joint->isD6Joint() == nullptr) return false;
    m_Joint->isD6Joint()->saveToDesc(desc);
    return true;
}

// Does no checks of its own: call it only after ReadBackD6 returned true, with nothing in between
// that could release the joint.
void Joint::WriteBackD6(const NxD6JointDesc& desc) { m_Joint->isD6Joint()->loadFromDesc(desc); }

// --- HingeJoint ------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(HingeJoint)

HingeJoint::HingeJoint(MemoryLabel label, int creationMode)
    : Joint(label, creationMode), m_UseSpring(false), m_UseMotor(false), m_UseLimits(false) {}
HingeJoint::~HingeJoint() = default;

template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer) {
    TransferJointHead(transfer, true);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    // A local wrapper is enough, as it holds just a pointer to m_Spring.
    HingeSpringRecord spring{&m_Spring};
    transfer.Transfer(spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferJointTail(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

void HingeJoint::SetEnableCollision(bool enable) {
    // Edits the live joint in place instead of going through Create, so the other settings and the
    // frames stay. The member is stored in any case, for the next Create.
    if (m_Joint != nullptr && JointInScene(m_Joint) && m_Joint->isRevoluteJoint() != nullptr) {
        NxRevoluteJointDesc desc;
        m_Joint->isRevoluteJoint()->saveToDesc(desc);
        desc.jointFlags = JointFlagsWithCollision(desc.jointFlags, enable);
        m_Joint->isRevoluteJoint()->loadFromDesc(desc);
    }
    m_EnableCollision = enable;
}

// Does nothing for an inactive object or a missing kit joint; the setter has already stored the
// value, which is used when the joint is next built.
void HingeJoint::ApplyChanges(int mask) {
    if (!IsJointActive() || m_Joint == nullptr || !JointInScene(m_Joint) || m_Joint->isRevoluteJoint() == nullptr)
        return;
    NxRevoluteJointDesc desc;
    m_Joint->isRevoluteJoint()->saveToDesc(desc);
    SetupFrames(desc, mask);
    m_Joint->isRevoluteJoint()->loadFromDesc(desc);
}

// Starts from the live joint's description if it is simulating, so its actors and frames carry
// over; the hinge settings are then all written anew from the members.
void HingeJoint::Create() {
    NxRevoluteJointDesc desc;
    if (m_Joint != nullptr && JointInScene(m_Joint) && m_Joint->getState() == NX_JS_SIMULATING &&
        m_Joint->isRevoluteJoint() != nullptr)
        m_Joint->isRevoluteJoint()->saveToDesc(desc);

    static const char* const kLimitMessage =
        "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";
    // The clamping works on local copies, so the stored limits keep their values and the message
    // comes again at each Create. A maximum of 400 is reported and used as 360, which is 2π.
    float low = m_Limits.min, high = m_Limits.max;
    if (low < -360) {
        ReportLogMessage(kLimitMessage, 70, kLogModeError);
        low = -360;
    } else if (low > 360) {
        ReportLogMessage(kLimitMessage, 75, kLogModeError);
        low = 360;
    }
    if (high < -360) {
        ReportLogMessage(kLimitMessage, 80, kLogModeError);
        high = -360;
    } else if (high > 360) {
        ReportLogMessage(kLimitMessage, 85, kLogModeError);
        high = 360;
    }
    NxJointLimitDesc minLimit{JointDegreesToRadians(low), m_Limits.minBounce, m_Limits.minHardness};
    NxJointLimitDesc maxLimit{JointDegreesToRadians(high), m_Limits.maxBounce, m_Limits.maxHardness};
    // The kit gets the limits in ascending order, each with its own bounce and hardness. Minimum
    // 90 and maximum -45 give low -0.785 and high 1.571.
    if (minLimit.value <= maxLimit.value) {
        desc.limit.low = minLimit;
        desc.limit.high = maxLimit;
    } else {
        desc.limit.low = maxLimit;
        desc.limit.high = minLimit;
    }
    desc.motor.velTarget = JointDegreesToRadians(m_Motor.targetVelocity);
    desc.motor.maxForce = m_Motor.force;
    desc.motor.freeSpin = uint32_t(m_Motor.freeSpin);
    desc.spring.spring = m_Spring.spring;
    desc.spring.damper = m_Spring.damper;
    desc.spring.targetValue = JointDegreesToRadians(m_Spring.targetPosition);
    // Limits, motor and spring are filled in above even when unused; these bits decide which of
    // them take effect.
    desc.flags = (m_UseLimits ? NX_RJF_LIMIT_ENABLED : 0u) | (m_UseMotor ? NX_RJF_MOTOR_ENABLED : 0u) |
                 (m_UseSpring ? NX_RJF_SPRING_ENABLED : 0u);
    desc.projectionMode = NX_JPM_NONE;
    desc.projectionDistance = 1;
    desc.projectionAngle = 0.0872f;
    FinishCreate(desc);
}

// --- FixedJoint ------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(FixedJoint)

FixedJoint::FixedJoint(MemoryLabel label, int creationMode) : Joint(label, creationMode) {}
FixedJoint::~FixedJoint() = default;

template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer) {
    // Anchor, axis and connected anchor are not stored: a loaded fixed joint uses the constructor's.
    TransferJointHead(transfer, false);
    TransferJointTail(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

void FixedJoint::SetEnableCollision(bool enable) {
    // The description is loaded back only if it was read from a live joint; otherwise just the
    // member changes.
    NxD6JointDesc desc;
    if (ReadBackD6(desc)) {
        desc.jointFlags = JointFlagsWithCollision(desc.jointFlags, enable);
        WriteBackD6(desc);
    }
    m_EnableCollision = enable;
}

void FixedJoint::ApplyChanges(int mask) {
    NxD6JointDesc desc;
    if (!IsJointActive() || !ReadBackD6(desc)) return;
    SetupFrames(desc, mask);
    WriteBackD6(desc);
}

// A fixed joint is a D6 joint with all six degrees of freedom locked. Limits and drives are
// cleared as well, so nothing carried over from the read-back remains active.
void FixedJoint::Create() {
    NxD6JointDesc desc;
    if (m_Joint != nullptr && JointInScene(m_Joint) && m_Joint->getState() == NX_JS_SIMULATING) ReadBackD6(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.linearLimit = desc.swing1Limit = desc.swing2Limit = NxJointLimitSoftDesc();
    desc.twistLimit = NxJointLimitSoftPairDesc();
    NxJointDriveDesc drive;
    // With no drive type, spring or damping the drive exerts no force, whatever its force limit.
    drive.driveType = 0;
    drive.spring = drive.damping = 0;
    drive.forceLimit = kJointLargestFloat;
    desc.xDrive = desc.yDrive = desc.zDrive = desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;
    desc.drivePosition = NxVec3{0, 0, 0};
    // The identity rotation; the kit's quaternion is in x, y, z, w order.
    desc.driveOrientation = NxQuat{0, 0, 0, 1};
    desc.driveLinearVelocity = desc.driveAngularVelocity = NxVec3{0, 0, 0};
    desc.projectionMode = NX_JPM_NONE;
    desc.projectionDistance = 0.1f;
    desc.projectionAngle = 0.0872f;
    desc.gearRatio = 1;
    desc.flags = 0;
    FinishCreate(desc);
}

// --- CharacterJoint --------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(CharacterJoint)

CharacterJoint::CharacterJoint(MemoryLabel label, int creationMode)
    : Joint(label, creationMode),
      m_SwingAxis(0, 1, 0),
      m_RotationDriveType(0),
      m_TargetAngularVelocity(0, 0, 0),
      m_DriveSpring(0),
      m_DriveDamper(0),
      m_DriveMaximumForce(0),
      m_CreationRotation(Quaternionf::identity()),
      m_FrameRotation(Quaternionf::identity()) {}
CharacterJoint::~CharacterJoint() = default;

template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer) {
    TransferJointHead(transfer, true);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis");
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferJointTail(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

void CharacterJoint::CheckConsistency() {
    // Twist limits are signed, since low and high lie on a range around zero, while a swing limit
    // is one angle to either side and so starts at 0. A low twist of -200 becomes -180, a swing of
    // -10 becomes 0.
    Super::CheckConsistency();
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

// Gives a new joint a twist range of -20 to 70 degrees and a first swing of 40. The constructor
// leaves the drive at zero; its spring, damper and force limit get their working values here.
void CharacterJoint::Reset() {
    Super::Reset();
    m_LowTwistLimit = SoftJointLimit();
    m_LowTwistLimit.limit = -20;
    m_HighTwistLimit = SoftJointLimit();
    m_HighTwistLimit.limit = 70;
    m_Swing1Limit = SoftJointLimit();
    m_Swing1Limit.limit = 40;
    m_Swing2Limit = SoftJointLimit();
    m_DriveSpring = 50;
    m_DriveDamper = 5;
    m_DriveMaximumForce = 20;
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis) {
    m_SwingAxis = axis;
    ApplyChanges(1);
}

// Takes the normal from the swing axis instead of the anchor. It also stores m_FrameRotation,
// which Create needs later, so a call here is more than a query.
void CharacterJoint::CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) {
    Vector3f a = SqrMagnitude(m_Axis) < 0.00001f ? Vector3f(1, 0, 0) : m_Axis;
    Vector3f s = m_SwingAxis;
    OrthoNormalize(&a, &s);
    Transform* transform = OwnTransform();
    anchor = transform != nullptr ? transform->TransformPoint(m_Anchor) : m_Anchor;
    axis = transform != nullptr ? transform->TransformDirection(a) : a;
    normal = transform != nullptr ? transform->TransformDirection(s) : s;
    // Axis, normal and this cross product form the rows of a rotation matrix, which is then turned
    // into the frame's quaternion.
    const Vector3f third = Cross(axis, normal);
    Matrix3x3f rows(axis.x, axis.y, axis.z, normal.x, normal.y, normal.z, third.x, third.y, third.z);
    Quaternionf frame;
    MatrixToQuaternion(rows, frame);
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    // Takes the object's own rotation out of the frame, since the drive target in Create is worked
    // out relative to the object.
    m_FrameRotation = frame * Inverse(rotation);
}

void CharacterJoint::SetEnableCollision(bool enable) {
    NxD6JointDesc desc;
    if (ReadBackD6(desc)) {
        // Sets the three angular motions again on the read-back description, so the limits stay in
        // force whatever the live joint reported.
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
        desc.jointFlags = JointFlagsWithCollision(desc.jointFlags, enable);
        WriteBackD6(desc);
    }
    m_EnableCollision = enable;
}

void CharacterJoint::ApplyChanges(int mask) {
    NxD6JointDesc desc;
    if (!IsJointActive() || !ReadBackD6(desc)) return;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    SetupFrames(desc, mask);
    WriteBackD6(desc);
}

// Position is locked and rotation limited on all three angles, like a ball joint with stops. The
// drive target is set last, on the finished kit joint.
void CharacterJoint::Create() {
    NxD6JointDesc desc;
    if (m_Joint != nullptr && JointInScene(m_Joint) && m_Joint->getState() == NX_JS_SIMULATING) ReadBackD6(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    desc.twistLimit.low = JointSoftLimit(m_LowTwistLimit, true);
    desc.twistLimit.high = JointSoftLimit(m_HighTwistLimit, true);
    // The two twist limits can be set independently, so they are put in order before the kit sees
    // them.
    JointOrderTwist(desc.twistLimit);
    desc.swing1Limit = JointSoftLimit(m_Swing1Limit, true);
    desc.swing2Limit = JointSoftLimit(m_Swing2Limit, true);
    NxJointDriveDesc drive;
    drive.driveType = m_RotationDriveType;
    drive.spring = m_DriveSpring;
    drive.damping = m_DriveDamper;
    drive.forceLimit = m_DriveMaximumForce;
    // The same drive goes into all three slots; the slerp flag set below selects the one used for
    // rotation.
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;
    desc.driveAngularVelocity = JointToKit(m_TargetAngularVelocity);
    desc.flags = NX_D6JOINT_SLERP_DRIVE;
    // The rest has to follow FinishCreate: the kit joint exists only then, and new frames have
    // just refreshed m_FrameRotation.
    if (!FinishCreate(desc) || m_Joint == nullptr || m_Joint->isD6Joint() == nullptr) return;
    Transform* transform = OwnTransform();
    Quaternionf q = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    // Inverting a rotation of almost zero length would be meaningless, so identity stands in for
    // it.
    q = Magnitude(q) < 0.00001f ? Quaternionf::identity() : Normalize(q);
    m_CreationRotation = q;
    // Expresses the inverse of the object's rotation in the joint's frame. For an unrotated object
    // the target is the identity.
    const Quaternionf target = m_FrameRotation * Inverse(q) * Inverse(m_FrameRotation);
    m_Joint->isD6Joint()->setDriveOrientation(NxQuat{target.x, target.y, target.z, target.w});
}

// --- ConfigurableJoint -----------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(ConfigurableJoint)

ConfigurableJoint::ConfigurableJoint(MemoryLabel label, int creationMode) : Joint(label, creationMode) {
    SetDefaults();
}
ConfigurableJoint::~ConfigurableJoint() = default;

// Shared by the constructor and Reset, so a new joint and a reset one agree. It covers this
// class's own fields; those of the base are set by its constructor or its Reset.
void ConfigurableJoint::SetDefaults() {
    m_SecondaryAxis = Vector3f(0, 1, 0);
    // The motions are plain numbers that Create casts to the kit's motion type.
    m_XMotion = m_YMotion = m_ZMotion = 2;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_XDrive = m_YDrive = m_ZDrive = m_AngularXDrive = m_AngularYZDrive = m_SlerpDrive = JointDrive();
    m_TargetRotation = Quaternionf::identity();
    m_RotationDriveMode = 0;
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
}

template <class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer) {
    TransferJointHead(transfer, true);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    // Two bools precede this, so the break force in the tail needs the padding.
    transfer.Align();
    TransferJointTail(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

void ConfigurableJoint::Reset() {
    Super::Reset();
    SetDefaults();
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis) {
    m_SecondaryAxis = axis;
    ApplyChanges(1);
}

// The normal comes from the secondary axis, made perpendicular to the main one.
void ConfigurableJoint::CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) {
    Vector3f a = SqrMagnitude(m_Axis) < 0.00001f ? Vector3f(1, 0, 0) : m_Axis;
    Vector3f s = m_SecondaryAxis;
    OrthoNormalize(&a, &s);
    Transform* transform = OwnTransform();
    anchor = transform != nullptr ? transform->TransformPoint(m_Anchor) : m_Anchor;
    // In world-space mode the axes are used as given and do not turn with the object. The anchor
    // above still goes through the transform.
    if (m_ConfiguredInWorldSpace || transform == nullptr) {
        axis = a;
        normal = s;
    } else {
        axis = transform->TransformDirection(a);
        normal = transform->TransformDirection(s);
    }
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
    NxD6JointDesc desc;
    if (ReadBackD6(desc)) {
        desc.jointFlags = JointFlagsWithCollision(desc.jointFlags, enable);
        WriteBackD6(desc);
    }
    m_EnableCollision = enable;
}

// SetupFrames works on the description read from the live joint, so motions, limits and drives
// stay as they are.
void ConfigurableJoint::ApplyChanges(int mask) {
    NxD6JointDesc desc;
    if (!IsJointActive() || !ReadBackD6(desc)) return;
    SetupFrames(desc, mask);
    WriteBackD6(desc);
}

// Maps the settings onto a D6 joint. Angular x is the kit's twist, angular y its first swing and
// angular z its second; limits and drives follow the same mapping.
void ConfigurableJoint::Create() {
    NxD6JointDesc desc;
    if (m_Joint != nullptr && JointInScene(m_Joint) && m_Joint->getState() == NX_JS_SIMULATING) ReadBackD6(desc);
    desc.xMotion = NxD6JointMotion(m_XMotion);
    desc.yMotion = NxD6JointMotion(m_YMotion);
    desc.zMotion = NxD6JointMotion(m_ZMotion);
    desc.twistMotion = NxD6JointMotion(m_AngularXMotion);
    desc.swing1Motion = NxD6JointMotion(m_AngularYMotion);
    desc.swing2Motion = NxD6JointMotion(m_AngularZMotion);
    // A distance, so it is not converted from degrees as the angular limits below are.
    desc.linearLimit = JointSoftLimit(m_LinearLimit, false);
    desc.swing1Limit = JointSoftLimit(m_AngularYLimit, true);
    desc.swing2Limit = JointSoftLimit(m_AngularZLimit, true);
    desc.twistLimit.low = JointSoftLimit(m_LowAngularXLimit, true);
    desc.twistLimit.high = JointSoftLimit(m_HighAngularXLimit, true);
    JointOrderTwist(desc.twistLimit);
    desc.xDrive = JointKitDrive(m_XDrive);
    desc.yDrive = JointKitDrive(m_YDrive);
    desc.zDrive = JointKitDrive(m_ZDrive);
    desc.twistDrive = JointKitDrive(m_AngularXDrive);
    // The kit has one drive for both swings, hence the shared y and z setting.
    desc.swingDrive = JointKitDrive(m_AngularYZDrive);
    desc.slerpDrive = JointKitDrive(m_SlerpDrive);
    desc.drivePosition = JointToKit(m_TargetPosition);
    desc.driveOrientation = NxQuat{m_TargetRotation.x, m_TargetRotation.y, m_TargetRotation.z, m_TargetRotation.w};
    desc.driveLinearVelocity = JointToKit(m_TargetVelocity);
    desc.driveAngularVelocity = JointToKit(m_TargetAngularVelocity);
    desc.projectionMode = NxJointProjectionMode(m_ProjectionMode);
    desc.projectionDistance = m_ProjectionDistance;
    // The stored angle is in degrees: the default of 5 becomes about 0.087.
    desc.projectionAngle = JointDegreesToRadians(m_ProjectionAngle);
    // Any mode other than 0 selects the single slerp drive; 0 leaves rotation to the separate
    // twist and swing drives.
    desc.flags = m_RotationDriveMode != 0 ? NX_D6JOINT_SLERP_DRIVE : 0u;
    // Has to be read before FinishCreate, which may release the old joint or make a new one. It
    // limits the retry below to joints that were there before.
    const bool existed = m_Joint != nullptr && JointInScene(m_Joint);
    if (!FinishCreate(desc) || !existed || m_Joint == nullptr) return;
    // A description the kit breaks the joint over is tried once more on a new joint.
    if (m_Joint->getState() == NX_JS_BROKEN) {
        // The broken joint goes first, then the same description, with its actors and frames,
        // builds the replacement. If there is no scene, m_Joint stays null.
        ReleaseNxJoint();
        if (NxScene* scene = GetPhysicsScene()) m_Joint = scene->createJoint(desc);
    }
}

// --- SpringJoint -----------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(SpringJoint)

SpringJoint::SpringJoint(MemoryLabel label, int creationMode)
    : Joint(label, creationMode), m_Spring(0), m_Damper(0), m_MinDistance(0), m_MaxDistance(0) {}
SpringJoint::~SpringJoint() = default;

template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer) {
    // The spring joint stores no axis.
    Component::Transfer(transfer);
    // Spells out the head's fields without the axis instead of calling TransferJointHead, so a
    // field added there has to be added here as well.
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", 0x800);
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", 0x800);
    transfer.Transfer(m_Spring, "m_Spring", 0x800);
    transfer.Transfer(m_Damper, "m_Damper", 0x800);
    transfer.Transfer(m_MinDistance, "m_MinDistance", 0x800);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", 0x800);
    TransferJointTail(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

void SpringJoint::Reset() {
    // The base resets the anchors; the values below then give a soft spring with a range of 0 to
    // 0.5, where the constructor leaves all four numbers at zero.
    Super::Reset();
    m_MinDistance = 0;
    m_MaxDistance = 0.5f;
    m_Spring = 2;
    m_Damper = 0.2f;
}

void SpringJoint::SetEnableCollision(bool enable) {
    // Same in-place edit as for the hinge, with the distance description this class uses.
    if (m_Joint != nullptr && JointInScene(m_Joint) && m_Joint->isDistanceJoint() != nullptr) {
        NxDistanceJointDesc desc;
        m_Joint->isDistanceJoint()->saveToDesc(desc);
        desc.jointFlags = JointFlagsWithCollision(desc.jointFlags, enable);
        m_Joint->isDistanceJoint()->loadFromDesc(desc);
    }
    m_EnableCollision = enable;
}

// The kind is checked along with the pointer, because saving and loading go through the distance
// joint's own interface.
void SpringJoint::ApplyChanges(int mask) {
    if (!IsJointActive() || m_Joint == nullptr || !JointInScene(m_Joint) || m_Joint->isDistanceJoint() == nullptr)
        return;
    NxDistanceJointDesc desc;
    m_Joint->isDistanceJoint()->saveToDesc(desc);
    SetupFrames(desc, mask);
    m_Joint->isDistanceJoint()->loadFromDesc(desc);
}

void SpringJoint::Create() {
    NxDistanceJointDesc desc;
    if (m_Joint != nullptr && JointInScene(m_Joint) && m_Joint->getState() == NX_JS_SIMULATING &&
        m_Joint->isDistanceJoint() != nullptr)
        m_Joint->isDistanceJoint()->saveToDesc(desc);
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    // The band's order follows the minimum the joint has now (0 for a new one).
    if (desc.minDistance < m_MaxDistance) {
        desc.minDistance = m_MinDistance;
        desc.maxDistance = m_MaxDistance;
    } else {
        desc.minDistance = m_MaxDistance;
        desc.maxDistance = m_MinDistance;
    }
    // Adds to the flags instead of replacing them, so other bits read back from a live joint
    // survive. Both distance limits and the spring are enabled for each spring joint.
    desc.flags |= NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    FinishCreate(desc);
}

}  // namespace Morva
