/*
 * Turns serialized 2D joint settings into live Box2D joints and rebuilds them whenever a relevant
 * setting or the activation state changes. Loading, enabling and most setters lead to Recreate,
 * which destroys the current joint and, if the component is active and enabled, calls the concrete
 * CreateJoint. That method asks ResolveBodies for the two bodies, fills a Box2D definition from
 * its fields and LocalAnchors, and passes it to AddJoint, which stores the result in m_Joint.
 * Hinge and slider also carry their reference angle from one Box2D joint to the next. Since Box2D
 * forbids creating or destroying joints while its world is stepping, these paths must run outside
 * a step.
 */
#include "Runtime/Physics2D/Joint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

constexpr float kJoint2DDegToRad = 3.14159265358979f / 180.0f;
// Bound for distances, angles, motor values and frequencies, so that an infinite or huge setting
// reaches Box2D as a finite number.
constexpr float kJoint2DLimit = 1000000.0f;

// NaN needs its own test because std::clamp compares with less-than, which is false for NaN, and
// would hand the NaN back. Infinities are clamped like other values: with limits 0 and 1,
// +infinity gives 1 and -3 gives 0, while NaN gives the fallback.
float Joint2DClamp(float value, float lo, float hi, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, lo, hi);
}

// Anchors are stored as a two-float "Vector2f" record.
struct Joint2DAnchorField {
    // Points at the joint's own member, so a read through a temporary wrapper lands in the joint
    // itself.
    Vector2f* value;
};

}  // namespace

// The unnamed namespace is closed around these specializations because a template may only be
// specialized in a namespace that encloses it. They must also stand before the Transfer functions
// that use them.
template <>
struct SerializeTraits<Joint2DAnchorField> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Two 4-byte floats.
    static constexpr size_t kMinimumEncodedSize = 8;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    static void Transfer(Joint2DAnchorField& data, TransferFunction& transfer) {
        transfer.Transfer(data.value->x, "x");
        transfer.Transfer(data.value->y, "y");
    }
};

// Generates the serialization traits of one plain settings struct. Size is the sum of its encoded
// fields (8 for two floats, 12 for three) and must follow any field added. The type string is the
// struct's C++ name, so renaming the struct changes the serialized type name. The transfer
// statements come in as variadic arguments because the commas inside their calls would otherwise
// split them into separate macro arguments.
#define MORVA_JOINT2D_RECORD_TRAITS(Type, Size, ...)                   \
    template <>                                                        \
    struct SerializeTraits<Type> {                                     \
        static constexpr bool kIsBasicType = false;                    \
        static constexpr bool kMightContainPPtr = false;               \
        static constexpr size_t kMinimumEncodedSize = Size;            \
        static const char* GetTypeString() { return #Type; }           \
        template <class TransferFunction>                              \
        static void Transfer(Type& data, TransferFunction& transfer) { \
            __VA_ARGS__                                                \
        }                                                              \
    };

MORVA_JOINT2D_RECORD_TRAITS(JointMotor2D, 8, transfer.Transfer(data.m_MotorSpeed, "m_MotorSpeed");
                            transfer.Transfer(data.m_MaximumMotorForce, "m_MaximumMotorForce");)
MORVA_JOINT2D_RECORD_TRAITS(JointAngleLimit2D, 8, transfer.Transfer(data.m_LowerAngle, "m_LowerAngle");
                            transfer.Transfer(data.m_UpperAngle, "m_UpperAngle");)
MORVA_JOINT2D_RECORD_TRAITS(JointTranslationLimits2D, 8,
                            transfer.Transfer(data.m_LowerTranslation, "m_LowerTranslation");
                            transfer.Transfer(data.m_UpperTranslation, "m_UpperTranslation");)
MORVA_JOINT2D_RECORD_TRAITS(JointSuspension2D, 12, transfer.Transfer(data.m_DampingRatio, "m_DampingRatio");
                            transfer.Transfer(data.m_Frequency, "m_Frequency");
                            transfer.Transfer(data.m_Angle, "m_Angle");)
#undef MORVA_JOINT2D_RECORD_TRAITS

namespace {

// Speed keeps its sign, which gives the direction of the motor, while force can't go below 0. A
// NaN speed stops the motor; a NaN force returns to the struct's default of 10000.
void ClampJointMotor2D(JointMotor2D& motor) {
    motor.m_MotorSpeed = Joint2DClamp(motor.m_MotorSpeed, -kJoint2DLimit, kJoint2DLimit, 0);
    motor.m_MaximumMotorForce = Joint2DClamp(motor.m_MaximumMotorForce, 0, kJoint2DLimit, 10000);
}

// Returns the first component whose class ID is exactly Rigidbody2D's, or null if the object has
// none. The ID check is what makes the static_cast valid.
Morva::Rigidbody2D* Joint2DOwnBody(Morva::GameObject& gameObject) {
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == Morva::Rigidbody2D::kClassID)
            return static_cast<Morva::Rigidbody2D*>(gameObject.GetComponentAtIndex(i));
    return nullptr;
}

}  // namespace

// --- Joint2D -------------------------------------------------------------------------------------

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Joint2D)

Joint2D::Joint2D(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode), m_CollideConnected(false) {}
Joint2D::~Joint2D() = default;

// The order of these calls is the serialized layout, base class first. Align follows the bool so
// that the reference after it starts on an aligned position; the derived classes do the same after
// their bools.
template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_CollideConnected, "m_CollideConnected");
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Joint2D)

void Joint2D::Reset() {
    Super::Reset();
    m_CollideConnected = false;
    m_ConnectedRigidBody = nullptr;
}

// Also false for a joint that isn't attached to a game object, so callers that got true may use
// GetGameObjectPtr without a null check.
bool Joint2D::IsActiveInHierarchy() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Joint2D::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // The joint may already exist with older settings, so it is rebuilt rather than just created.
    // Other modes, such as 2, leave the current joint as it is.
    if (awakeMode == 0 || (awakeMode & 4) != 0) Recreate(false);
}

void Joint2D::AddToManager() { Recreate(false); }
// Passing false keeps the hinge's and slider's reference angle, so enabling the component again
// restores the same rest pose.
void Joint2D::RemoveFromManager() { DestroyJoint(false); }

void Joint2D::Deactivate(int deactivateMode) {
    // Modes 2 and 3 drop the stored reference angle; the other modes keep it for the next
    // CreateJoint.
    DestroyJoint(deactivateMode == 2 || deactivateMode == 3);
    Super::Deactivate(deactivateMode);
}

// DestroyJoint is virtual and runs first, so hinge and slider can save their reference angle
// before CreateJoint reads it. On an inactive or disabled component this only removes the joint.
void Joint2D::Recreate(bool forget) {
    DestroyJoint(forget);
    if (IsActiveInHierarchy() && GetEnabled()) CreateJoint();
}

// The flag has no effect at this level; the hinge and slider overrides act on it before calling
// here. With no joint present the call does nothing, so it may be repeated.
void Joint2D::DestroyJoint(bool) {
    if (m_Joint == nullptr) return;
    if (b2World* world = GetPhysics2DWorld()) world->DestroyJoint(m_Joint);
    // Box2D has freed the joint, and a null m_Joint is how the other methods know that none
    // exists.
    m_Joint = nullptr;
}

void Joint2D::SetCollideConnected(bool collide) {
    if (m_CollideConnected == collide) return;
    m_CollideConnected = collide;
    // Box2D reads this flag only when a joint is created, hence the rebuild. Without a live joint
    // the value simply waits for the next CreateJoint.
    if (m_Joint != nullptr) Recreate(false);
}

// A new partner is a new relation: its rest angle is measured again.
void Joint2D::SetConnectedBody(Morva::Rigidbody2D* body) {
    m_ConnectedRigidBody = body;
    // Tests for being added to the manager, not for a live joint: a wheel without a partner has no
    // joint yet, and naming one here is what lets it be created.
    if (IsAddedToManager()) Recreate(true);
}

Morva::Rigidbody2D* Joint2D::GetConnectedBody() const { return m_ConnectedRigidBody.Get(); }

// The out parameters are meaningful only when this returns true. Body A is the joint's own body;
// body B is the connected one or the ground body.
bool Joint2D::ResolveBodies(bool requireConnected, b2Body*& bodyA, b2Body*& bodyB) {
    if (!IsActiveInHierarchy() || GetPhysics2DWorld() == nullptr) return false;
    Morva::Rigidbody2D* connected = m_ConnectedRigidBody.Get();
    if (connected != nullptr) {
        Morva::GameObject* other = connected->GetGameObjectPtr();
        // An inactive partner means no joint at all; it must not fall through to the ground body,
        // which would pin this object to the world.
        if (other == nullptr || !other->IsActiveInHierarchy()) return false;
    } else if (requireConnected) {
        return false;
    }
    // A joint needs a body of its own; without one it stays open rather than guess.
    Morva::Rigidbody2D* own = Joint2DOwnBody(*GetGameObjectPtr());
    if (own == nullptr) return false;
    // Bodies are requested here, so the joint doesn't rely on the rigidbodies having been set up
    // before it.
    own->CreateBody();
    bodyA = own->GetBody();
    if (connected != nullptr) {
        connected->CreateBody();
        bodyB = connected->GetBody();
    } else {
        bodyB = GetGroundBody();
    }
    if (bodyA == nullptr || bodyB == nullptr) return false;
    // Reached when the connected rigidbody is the one on this same game object.
    if (bodyA == bodyB) {
        std::string message = std::string("Cannot create 2D joint on '") + GetGameObjectPtr()->GetName() +
                              "' as it connects to itself.\n";
        EmitLogMessage(message.c_str(), 0, "", 143, 512, GetInstanceID(), 0);
        return false;
    }
    return true;
}

// Completes a definition whose type-specific fields the caller has already set. Both bodies must
// come from a successful ResolveBodies, which has also checked that the world exists.
void Joint2D::AddJoint(b2JointDef& def, b2Body* bodyA, b2Body* bodyB) {
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.collideConnected = m_CollideConnected;
    // The pointer is converted to Object* before it becomes an integer, so code reading the user
    // data must cast it back to Object* first, not straight to a joint class.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Morva::Object*>(this));
    // The world owns the joint; m_Joint only refers to it and is released through DestroyJoint.
    m_Joint = GetPhysics2DWorld()->CreateJoint(&def);
    // Box2D doesn't wake bodies when a joint is created. Sleeping bodies would ignore the new
    // constraint until something else woke them.
    bodyA->SetAwake(true);
    bodyB->SetAwake(true);
}

// --- AnchoredJoint2D -----------------------------------------------------------------------------

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(AnchoredJoint2D)

AnchoredJoint2D::AnchoredJoint2D(MemoryLabel label, int creationMode) : Joint2D(label, creationMode) {}
AnchoredJoint2D::~AnchoredJoint2D() = default;

template <class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // The wrappers are short-lived, but they point at the members, so loading writes straight into
    // the joint.
    Joint2DAnchorField anchor{&m_Anchor};
    Joint2DAnchorField connected{&m_ConnectedAnchor};
    transfer.Transfer(anchor, "m_Anchor", 0x200000);
    transfer.Transfer(connected, "m_ConnectedAnchor", 0x200000);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(AnchoredJoint2D)

void AnchoredJoint2D::Reset() {
    Super::Reset();
    m_Anchor = Vector2f(0, 0);
    m_ConnectedAnchor = Vector2f(0, 0);
}

void AnchoredJoint2D::CheckConsistency() {
    Super::CheckConsistency();
    // One bad component resets the whole anchor: (NaN, 2) becomes (0, 0), not (0, 2).
    if (!std::isfinite(m_Anchor.x) || !std::isfinite(m_Anchor.y)) m_Anchor = Vector2f(0, 0);
    if (!std::isfinite(m_ConnectedAnchor.x) || !std::isfinite(m_ConnectedAnchor.y)) m_ConnectedAnchor = Vector2f(0, 0);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor) {
    // Unlike CheckConsistency, a bad value here leaves the previous anchor in place and doesn't
    // touch the live joint.
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) return;
    m_Anchor = anchor;
    if (m_Joint != nullptr) Recreate(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor) {
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) return;
    m_ConnectedAnchor = anchor;
    if (m_Joint != nullptr) Recreate(false);
}

// Box2D bodies have no scale, so it is multiplied into the anchors: scale (2, 3) and anchor (0.5,
// 1) give (1, 3). A negative scale mirrors the anchor. Call it only after ResolveBodies has
// succeeded, since the game object pointer isn't checked here.
void AnchoredJoint2D::LocalAnchors(float& ax, float& ay, float& bx, float& by) {
    Vector3f s = GetGameObjectPtr()->GetTransform()->GetWorldScaleLossy();
    ax = s.x * m_Anchor.x;
    ay = s.y * m_Anchor.y;
    bx = m_ConnectedAnchor.x;
    by = m_ConnectedAnchor.y;
    // Without a connected body there is no scale to apply, and the anchor is passed on as stored.
    if (Morva::Rigidbody2D* connected = m_ConnectedRigidBody.Get())
        if (Morva::GameObject* other = connected->GetGameObjectPtr()) {
            Vector3f t = other->GetTransform()->GetWorldScaleLossy();
            bx *= t.x;
            by *= t.y;
        }
}

// --- Concrete joints -----------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(DistanceJoint2D)
DistanceJoint2D::DistanceJoint2D(MemoryLabel label, int creationMode)
    : AnchoredJoint2D(label, creationMode), m_Distance(1), m_MaxDistanceOnly(false) {}
DistanceJoint2D::~DistanceJoint2D() = default;

template <class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    transfer.Align();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)

void DistanceJoint2D::Reset() {
    Super::Reset();
    m_Distance = 1;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::CheckConsistency() {
    Super::CheckConsistency();
    // The lower bound keeps the length above zero: a distance of 0 becomes 0.005.
    m_Distance = Joint2DClamp(m_Distance, 0.005f, kJoint2DLimit, 1);
}

// Box2D 2.4 has no rope joint: a distance joint with minimum 0 and the maximum length is one.
void DistanceJoint2D::CreateJoint() {
    b2Body *bodyA = nullptr, *bodyB = nullptr;
    if (!ResolveBodies(false, bodyA, bodyB)) return;
    b2DistanceJointDef def;
    LocalAnchors(def.localAnchorA.x, def.localAnchorA.y, def.localAnchorB.x, def.localAnchorB.y);
    // m_Distance is public and can be written without CheckConsistency, so the same clamp is
    // repeated on a local copy.
    float distance = Joint2DClamp(m_Distance, 0.005f, kJoint2DLimit, 1);
    def.length = distance;
    // For a distance of 3, the anchors may be 0 to 3 apart with m_MaxDistanceOnly set, and exactly
    // 3 apart without it.
    def.minLength = m_MaxDistanceOnly ? 0.0f : distance;
    def.maxLength = distance;
    // Zero stiffness means no spring, so only the length limits act.
    def.stiffness = 0;
    def.damping = 0;
    AddJoint(def, bodyA, bodyB);
}

MORVA_IMPLEMENT_OBJECT_CLASS(SpringJoint2D)
SpringJoint2D::SpringJoint2D(MemoryLabel label, int creationMode)
    : AnchoredJoint2D(label, creationMode), m_Distance(1), m_DampingRatio(0), m_Frequency(1) {}
SpringJoint2D::~SpringJoint2D() = default;

template <class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(SpringJoint2D)

void SpringJoint2D::Reset() {
    Super::Reset();
    m_Distance = 1;
    m_DampingRatio = 0;
    m_Frequency = 1;
}

void SpringJoint2D::CheckConsistency() {
    Super::CheckConsistency();
    m_Distance = Joint2DClamp(m_Distance, 0.005f, kJoint2DLimit, 1);
    // Ratio 0 lets the spring swing undamped and 1 is critical damping.
    m_DampingRatio = Joint2DClamp(m_DampingRatio, 0, 1, 0);
    m_Frequency = Joint2DClamp(m_Frequency, 0, kJoint2DLimit, 1);
}

// Box2D 2.4 takes stiffness and damping in place of frequency and damping ratio; a frequency of 0
// is a rigid rod, as it was for the library's earlier spring.
void SpringJoint2D::CreateJoint() {
    b2Body *bodyA = nullptr, *bodyB = nullptr;
    if (!ResolveBodies(false, bodyA, bodyB)) return;
    b2DistanceJointDef def;
    LocalAnchors(def.localAnchorA.x, def.localAnchorA.y, def.localAnchorB.x, def.localAnchorB.y);
    float distance = Joint2DClamp(m_Distance, 0.005f, kJoint2DLimit, 1);
    float frequency = Joint2DClamp(m_Frequency, 0, kJoint2DLimit, 1);
    def.length = distance;
    if (frequency > 0) {
        // Box2D applies the spring only while the minimum length is below the maximum, so the
        // range is opened fully and the spring alone pulls towards the distance.
        def.minLength = 0;
        def.maxLength = b2_maxFloat;
        // Stiffness is derived from the bodies' masses at this moment: a mass of 2 tied to the
        // ground at frequency 1 gets 2 * (2 * pi)^2, about 79. A later mass change has no effect
        // on it until the joint is created again.
        b2LinearStiffness(def.stiffness, def.damping, frequency, Joint2DClamp(m_DampingRatio, 0, 1, 0), bodyA, bodyB);
    } else {
        // Stiffness stays at the definition's default of 0, and equal limits hold the length
        // fixed.
        def.minLength = def.maxLength = distance;
    }
    AddJoint(def, bodyA, bodyB);
}

MORVA_IMPLEMENT_OBJECT_CLASS(HingeJoint2D)
HingeJoint2D::HingeJoint2D(MemoryLabel label, int creationMode)
    : AnchoredJoint2D(label, creationMode), m_UseMotor(false), m_UseLimits(false) {}
HingeJoint2D::~HingeJoint2D() = default;

template <class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

void HingeJoint2D::Reset() {
    Super::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimit2D();
}

void HingeJoint2D::CheckConsistency() {
    Super::CheckConsistency();
    ClampJointMotor2D(m_Motor);
    m_AngleLimits.m_LowerAngle = Joint2DClamp(m_AngleLimits.m_LowerAngle, -kJoint2DLimit, kJoint2DLimit, 0);
    // The two limits are clamped separately and may still be reversed; CreateJoint puts them in
    // order.
    m_AngleLimits.m_UpperAngle = Joint2DClamp(m_AngleLimits.m_UpperAngle, -kJoint2DLimit, kJoint2DLimit, 359);
}

// Saves the angle that counts as zero, so a rebuild doesn't take the current pose as the new rest
// pose. If B rested 30 degrees from A and now stands at 50, the rebuilt hinge still reads 20;
// measuring again would read 0 and shift the limits. If no joint exists, an angle saved earlier is
// kept.
void HingeJoint2D::DestroyJoint(bool forget) {
    if (forget)
        m_HasStoredAngle = false;
    else if (m_Joint != nullptr) {
        // Must come before the base call, which frees the joint being read.
        m_StoredReferenceAngle = static_cast<b2RevoluteJoint*>(m_Joint)->GetReferenceAngle();
        m_HasStoredAngle = true;
    }
    Super::DestroyJoint(forget);
}

void HingeJoint2D::CreateJoint() {
    b2Body *bodyA = nullptr, *bodyB = nullptr;
    if (!ResolveBodies(false, bodyA, bodyB)) return;
    // Cleans the stored fields themselves, anchors included, before they are used below, since
    // public members may have been set directly.
    CheckConsistency();
    b2RevoluteJointDef def;
    LocalAnchors(def.localAnchorA.x, def.localAnchorA.y, def.localAnchorB.x, def.localAnchorB.y);
    // Measured from the current pose only on first creation or after the stored angle was
    // forgotten.
    def.referenceAngle = m_HasStoredAngle ? m_StoredReferenceAngle : bodyB->GetAngle() - bodyA->GetAngle();
    def.enableLimit = m_UseLimits;
    // Reversed limits are accepted: 30 and -45 give a range from -45 to 30 degrees, about -0.785
    // to 0.524 radians.
    def.lowerAngle = std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kJoint2DDegToRad;
    def.upperAngle = std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kJoint2DDegToRad;
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kJoint2DDegToRad;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    AddJoint(def, bodyA, bodyB);
}

MORVA_IMPLEMENT_OBJECT_CLASS(SliderJoint2D)
SliderJoint2D::SliderJoint2D(MemoryLabel label, int creationMode)
    : AnchoredJoint2D(label, creationMode), m_Angle(0), m_UseMotor(false), m_UseLimits(false) {}
SliderJoint2D::~SliderJoint2D() = default;

template <class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer) {
    // Set before any field is transferred, the base class's included.
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

void SliderJoint2D::Reset() {
    Super::Reset();
    m_Angle = 0;
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::CheckConsistency() {
    Super::CheckConsistency();
    m_Angle = Joint2DClamp(m_Angle, -kJoint2DLimit, kJoint2DLimit, 0);
    ClampJointMotor2D(m_Motor);
    JointTranslationLimits2D& l = m_TranslationLimits;
    l.m_LowerTranslation = Joint2DClamp(l.m_LowerTranslation, -kJoint2DLimit, kJoint2DLimit, 0);
    l.m_UpperTranslation = Joint2DClamp(l.m_UpperTranslation, -kJoint2DLimit, kJoint2DLimit, 0);
    // Raises the upper limit instead of swapping: 5 and 2 become 5 and 5, which leaves no travel.
    if (l.m_UpperTranslation < l.m_LowerTranslation) l.m_UpperTranslation = l.m_LowerTranslation;
}

// Works like the hinge's version. It matters here because a prismatic joint locks the relative
// rotation to the reference angle, so measuring again would lock in any rotation error gathered so
// far.
void SliderJoint2D::DestroyJoint(bool forget) {
    if (forget)
        m_HasStoredAngle = false;
    else if (m_Joint != nullptr) {
        m_StoredReferenceAngle = static_cast<b2PrismaticJoint*>(m_Joint)->GetReferenceAngle();
        m_HasStoredAngle = true;
    }
    Super::DestroyJoint(forget);
}

void SliderJoint2D::CreateJoint() {
    b2Body *bodyA = nullptr, *bodyB = nullptr;
    if (!ResolveBodies(false, bodyA, bodyB)) return;
    float angle = Joint2DClamp(m_Angle, -kJoint2DLimit, kJoint2DLimit, 0) * kJoint2DDegToRad;
    b2PrismaticJointDef def;
    LocalAnchors(def.localAnchorA.x, def.localAnchorA.y, def.localAnchorB.x, def.localAnchorB.y);
    // A unit vector in the joint's own body frame, so the axis turns with that body. 0 degrees is
    // its local x axis and 90 its local y axis.
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.referenceAngle = m_HasStoredAngle ? m_StoredReferenceAngle : bodyB->GetAngle() - bodyA->GetAngle();
    def.enableLimit = m_UseLimits;
    // Orders limits that were set directly without CheckConsistency: 5 and 2 allow travel from 2
    // to 5.
    def.lowerTranslation = std::min(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    def.upperTranslation = std::max(m_TranslationLimits.m_LowerTranslation, m_TranslationLimits.m_UpperTranslation);
    def.enableMotor = m_UseMotor;
    def.maxMotorForce = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kJoint2DDegToRad;
    AddJoint(def, bodyA, bodyB);
}

MORVA_IMPLEMENT_OBJECT_CLASS(WheelJoint2D)
WheelJoint2D::WheelJoint2D(MemoryLabel label, int creationMode)
    : AnchoredJoint2D(label, creationMode), m_UseMotor(false) {}
WheelJoint2D::~WheelJoint2D() = default;

template <class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(WheelJoint2D)

void WheelJoint2D::Reset() {
    Super::Reset();
    m_Suspension = JointSuspension2D();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
}

void WheelJoint2D::CheckConsistency() {
    Super::CheckConsistency();
    // The fallbacks for NaN (0.7, 2 and 90) equal the defaults of JointSuspension2D.
    m_Suspension.m_DampingRatio = Joint2DClamp(m_Suspension.m_DampingRatio, 0, 1, 0.7f);
    m_Suspension.m_Frequency = Joint2DClamp(m_Suspension.m_Frequency, 0, kJoint2DLimit, 2);
    m_Suspension.m_Angle = Joint2DClamp(m_Suspension.m_Angle, -kJoint2DLimit, kJoint2DLimit, 90);
    ClampJointMotor2D(m_Motor);
}

void WheelJoint2D::CreateJoint() {
    b2Body *bodyA = nullptr, *bodyB = nullptr;
    // With true, a missing connected body means no joint, where the other joint types would attach
    // to the ground.
    if (!ResolveBodies(true, bodyA, bodyB)) return;
    CheckConsistency();
    // Degrees to radians: 90 / 360 * 2 * pi is about 1.571, which makes the suspension axis the
    // own body's local y axis. The connected body is the wheel that moves along this axis and
    // spins.
    float angle = m_Suspension.m_Angle / 360.0f * 2.0f * 3.14159265358979f;
    b2WheelJointDef def;
    LocalAnchors(def.localAnchorA.x, def.localAnchorA.y, def.localAnchorB.x, def.localAnchorB.y);
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.enableMotor = m_UseMotor;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kJoint2DDegToRad;
    // Uses both masses, as the spring joint does. A frequency of 0 gives zero stiffness, which
    // here means no suspension spring at all, not a rigid link as in SpringJoint2D.
    b2LinearStiffness(def.stiffness, def.damping, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio, bodyA, bodyB);
    AddJoint(def, bodyA, bodyB);
}

// Lists the abstract bases ahead of the classes derived from them. Each class supplies only its
// RegisterClass callback and leaves the other three slots null; a new joint type needs its own
// line here.
void RegisterJoint2DClasses() {
    AddClassLifecycleCallbacks(Joint2D::kClassID, &Joint2D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(AnchoredJoint2D::kClassID, &AnchoredJoint2D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(DistanceJoint2D::kClassID, &DistanceJoint2D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(SpringJoint2D::kClassID, &SpringJoint2D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(HingeJoint2D::kClassID, &HingeJoint2D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(SliderJoint2D::kClassID, &SliderJoint2D::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(WheelJoint2D::kClassID, &WheelJoint2D::RegisterClass, nullptr, nullptr, nullptr);
}
