/*
 * Keeps a Box2D body in agreement with a component's stored settings and with the transform of its
 * game object. Setters for stored settings write the field first and then the body if there is
 * one, so a body built later starts from the same values. AwakeAfterLoad creates the body before
 * it pushes fields or rebuilds colliders, and Deactivate releases fixtures, contacts and joints
 * before the body itself. Box2D recomputes mass from fixture densities when the type or rotation
 * lock changes, so those paths finish with ApplyMassRule. Transform edits and root motion arrive
 * through message handlers, and a turn towards a target angle borrows the body's spin and drag
 * until RestoreAngularState returns them.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

namespace {

constexpr float kBody2DRadToDeg = 57.29578f;
constexpr float kBody2DPi = 3.14159265358979f;

// NaN fails both comparisons inside std::clamp and would come back unchanged, hence the fallback.
// Infinities are ordinary input here and land on a bound: +inf with limits 0 and 1000000 gives
// 1000000.
float Body2DClamp(float value, float lo, float hi, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, lo, hi);
}

// Radians, exact for a rotation purely about z: z = w = 0.7071 gives 2 * 45 = 90 degrees. The
// result spans two full turns, because q and -q are the same rotation but yield angles 360 degrees
// apart, so compare angles only after wrapping the difference.
float Body2DZAngle(const Quaternionf& q) { return 2.0f * std::atan2(q.z, q.w); }

void Body2DTransformChangedHandler(Morva::Object* receiver, int, MessageData& data) {
    static_cast<Morva::Rigidbody2D*>(receiver)->TransformChanged(uint32_t(data.data.intValue));
}

void Body2DAnimatorMoveHandler(Morva::Object* receiver, int, MessageData& data) {
    // The payload is an integer holding the record's address, with zero meaning no record. The
    // record is passed on by reference, so AnimatorMove can mark it as handled for the sender.
    if (data.data.pointer == 0) return;
    static_cast<Morva::Rigidbody2D*>(receiver)->AnimatorMove(*reinterpret_cast<AnimatorMoveRecord*>(data.data.pointer));
}

// Colliders found on the game object and its active descendants, in component order, parents first.
void CollectHierarchyColliders2D(Morva::Transform& transform, std::vector<Morva::Collider2D*>& out) {
    Morva::GameObject* gameObject = transform.GetGameObjectPtr();
    // Stopping here leaves out the whole branch below an inactive game object, not just its own
    // colliders.
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy()) return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (Morva::Collider2D* collider = dynamic_object_cast<Morva::Collider2D>(gameObject->GetComponentAtIndex(i)))
            out.push_back(collider);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Morva::Transform* child = transform.GetChild(i)) CollectHierarchyColliders2D(*child, out);
}

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Rigidbody2D)

Morva::Rigidbody2D::Rigidbody2D(MemoryLabel label, int creationMode) : Morva::Component(label, creationMode) {
    // The list nodes are embedded in the component, so this back pointer is how a walk over a list
    // gets from a node to its body.
    m_DepthNode.owner = this;
    m_InterpolationNode.owner = this;
    // The serialized fields have no initialisers in the class, so this call gives them their first
    // values. It is qualified because virtual dispatch does not reach further derived classes
    // during construction.
    Morva::Rigidbody2D::Reset();
}

Morva::Rigidbody2D::~Rigidbody2D() {
    // The manager's lists link to nodes inside this object, so it has to be unlinked before its
    // memory goes away.
    if (Physics2DManager* manager = GetPhysics2DManager()) manager->RemoveRigidbody(*this);
}

void Morva::Rigidbody2D::Reset() {
    Super::Reset();
    // Only fields change here. A body that already exists keeps its old values until
    // AwakeAfterLoad or a setter pushes the new ones.
    m_Mass = 1;
    m_LinearDrag = 0;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = 0;
    m_SleepingMode = 1;
    m_CollisionDetection = 0;
}

template <class TransferFunction>
void Morva::Rigidbody2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    // Five one-byte values come just before this, so the stream is realigned for whatever follows.
    transfer.Align();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Rigidbody2D)

void Morva::Rigidbody2D::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &Body2DTransformChangedHandler,
                                              kMessageIntParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &Body2DAnimatorMoveHandler,
                                              kMessageRootMotionParameter);
}

uint32_t Morva::Rigidbody2D::GetSupportedMessages() { return Morva::kSupportsTransformChanged; }

// Works on the fields alone and does not touch the body. Numbers are pulled into range, with NaN
// replaced by the default from Reset, while an unknown mode falls back to its default instead of
// the nearest legal value. The modes are unsigned, so an upper check is enough.
void Morva::Rigidbody2D::CheckConsistency() {
    Super::CheckConsistency();
    // The lower bound keeps the mass above zero, which a dynamic body needs for a finite response
    // to forces.
    m_Mass = Body2DClamp(m_Mass, 0.0001f, 1000000.0f, 1);
    m_LinearDrag = Body2DClamp(m_LinearDrag, 0, 1000000.0f, 0);
    m_AngularDrag = Body2DClamp(m_AngularDrag, 0, 1000000.0f, 0.05f);
    m_GravityScale = Body2DClamp(m_GravityScale, -1000000.0f, 1000000.0f, 1);
    if (m_Interpolate > 2) m_Interpolate = 0;
    if (m_SleepingMode > 2) m_SleepingMode = 1;
    if (m_CollisionDetection > 1) m_CollisionDetection = 0;
}

void Morva::Rigidbody2D::CreateBody() {
    b2World* world = GetPhysics2DWorld();
    // Makes a repeated call harmless and keeps a component to one body at a time.
    if (m_Body != nullptr || world == nullptr) return;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    // Together these two lines encode the sleeping mode: 0 starts awake and may not sleep, 1
    // starts awake and may sleep, 2 starts asleep.
    def.allowSleep = m_SleepingMode != 0;
    def.awake = m_SleepingMode != 2;
    def.fixedRotation = m_FixedAngle;
    def.bullet = m_CollisionDetection == 1;
    def.enabled = true;
    // Code that holds only the b2Body gets back to the component through this pointer, so the body
    // must not outlive the component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.gravityScale = m_GravityScale;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    // Without an active game object the body keeps the definition's defaults, the origin and angle
    // zero.
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy()) {
        Morva::Transform* transform = gameObject->GetTransform();
        transform->GetPositionAndRotation(m_WrittenPosition, m_WrittenRotation);
        m_CurrentPosition = m_WrittenPosition;
        m_CurrentRotation = m_WrittenRotation;
        float angle = Body2DZAngle(m_WrittenRotation);
        // A transform that already holds NaN must not carry it into the world.
        if (std::isfinite(m_WrittenPosition.x) && std::isfinite(m_WrittenPosition.y) && std::isfinite(angle)) {
            def.position.Set(m_WrittenPosition.x, m_WrittenPosition.y);
            def.angle = angle;
        }
    }
    m_Body = world->CreateBody(&def);
    // A new body has no fixtures, so this gives a dynamic one m_Mass and, unless custom values or
    // a fixed angle apply, a placeholder inertia of 1.
    ApplyMassRule();
    // A pose saved for an earlier body says nothing about this one.
    m_HasPreviousPose = false;
    if (Physics2DManager* manager = GetPhysics2DManager()) manager->AddRigidbody(*this);
}

// Sums the solid fixtures at density 1 to find the shape's centre and inertia, then scales them to
// m_Mass. Example: one 1x1 box centred at x = 2 with m_Mass 3 has mass 1 and inertia 4.1667 about
// the body origin. About its own centre that is 0.1667, times 3 is 0.5. The value handed over is
// 0.5 + 3 * 4 = 12.5, from which Box2D takes 12 again. Must run outside a world step, as Box2D
// does not accept mass changes while the world is locked.
void Morva::Rigidbody2D::ApplyMassRule() {
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody) return;
    float massSum = 0, inertiaSum = 0;
    b2Vec2 center(0, 0);
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        // Collider fixtures reach the library with density 0 (see Collider2D::CreateFixtures) and
        // count here with density 1.
        auto* collider =
            dynamic_object_cast<Morva::Collider2D>(reinterpret_cast<Morva::Object*>(fixture->GetUserData().pointer));
        // A trigger shifts neither the centre nor the inertia, however large it is.
        if (collider != nullptr && collider->GetIsTrigger()) continue;
        float density = collider != nullptr ? 1.0f : fixture->GetDensity();
        if (density == 0) continue;
        b2MassData data;
        fixture->GetShape()->ComputeMass(&data, density);
        // One non-finite shape would spoil all three sums, so it is left out and the others still
        // count.
        if (!std::isfinite(data.mass) || !data.center.IsValid() || !std::isfinite(data.I)) continue;
        massSum += data.mass;
        center += data.mass * data.center;
        inertiaSum += data.I;
    }
    if (massSum > 0) {
        center *= 1.0f / massSum;
    } else {
        // Nothing solid was counted. A sum of 1 keeps the division by massSum below defined, and
        // the inertia stays at its starting value of 1.
        center.SetZero();
        massSum = 1;
    }
    float inertia = 1;
    if (m_UseCustomInertia)
        inertia = m_CustomInertia;
    else if (inertiaSum > 0)
        inertia = (inertiaSum - massSum * b2Dot(center, center)) * (m_Mass / massSum);
    // Replaced only after the inertia was taken about the fixtures' own centre, so a custom centre
    // moves the balance point without altering the inertia about it.
    if (m_UseCustomCenter) center.Set(m_CustomCenter.x, m_CustomCenter.y);
    b2MassData data;
    data.mass = m_Mass;
    data.center = center;
    // Box2D takes the inertia about the body origin and moves it to the centre itself; with a fixed
    // rotation it keeps zero inverse inertia.
    data.I = m_FixedAngle ? 0 : inertia + m_Mass * b2Dot(center, center);
    // Far from the body origin the float sum cannot carry the inertia about the centre, and the
    // library asserts on what it gets back; such a body keeps its mass and does not turn.
    if (!data.center.IsValid()) data.center.SetZero();
    // The comparisons are negated so that NaN also ends up here. Example of the lost precision:
    // inertia 1 and mass 1 with a centre 10000 units out gives 100000000 + 1, which a float rounds
    // to 100000000, and subtracting the offset leaves 0.
    if (!(inertia > 0) || !std::isfinite(data.I) || !(data.I - m_Mass * b2Dot(data.center, data.center) > 0))
        data.I = 0;
    m_Body->SetMassData(&data);
}

void Morva::Rigidbody2D::RebuildColliders() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    std::vector<Morva::Collider2D*> colliders;
    // The walk does not stop at a child that has its own Rigidbody2D, so the colliders below such
    // a child are recreated as well.
    CollectHierarchyColliders2D(*gameObject->GetTransform(), colliders);
    for (Morva::Collider2D* collider : colliders)
        if (collider->GetEnabled()) collider->RecreateFixtures(false, nullptr);
}

void Morva::Rigidbody2D::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    Morva::GameObject* gameObject = GetGameObjectPtr();
    bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    // Has to come first, because the setters below skip the body when it is null.
    if (active && m_Body == nullptr) CreateBody();
    // With bit 1 or bit 4 set the fields are not pushed. In the remaining modes an existing body
    // may be out of date, so every setting is applied again.
    if ((awakeMode & 5) == 0) {
        m_Mass = Body2DClamp(m_Mass, 0.0001f, 1000000.0f, 1);
        ApplyMassRule();
        m_LinearDrag = Body2DClamp(m_LinearDrag, 0, 1000000.0f, 0);
        if (m_Body != nullptr) m_Body->SetLinearDamping(m_LinearDrag);
        m_AngularDrag = Body2DClamp(m_AngularDrag, 0, 1000000.0f, 0.05f);
        if (m_Body != nullptr && !m_AngularOverride) m_Body->SetAngularDamping(m_AngularDrag);
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        if (m_Body != nullptr) {
            m_Body->SetFixedRotation(m_FixedAngle);
            // SetFixedRotation makes Box2D recompute the mass from fixture densities when the flag
            // changes, which discards the result of the earlier call.
            ApplyMassRule();
            m_Body->SetBullet(m_CollisionDetection == 1);
        }
        m_HasPreviousPose = false;
        SetSleepingMode(m_SleepingMode);
    }
    // Runs last, so the body is already there when the fixtures are rebuilt.
    if ((awakeMode & 4) != 0 && active) RebuildColliders();
}

void Morva::Rigidbody2D::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    if (m_Body == nullptr) return;
    // Gathered before anything is changed, since recreating or destroying fixtures edits the very
    // list being walked. A collider can own several fixtures, so duplicates are dropped and each
    // collider is handled once.
    std::vector<Morva::Collider2D*> colliders;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        auto* collider =
            dynamic_object_cast<Morva::Collider2D>(reinterpret_cast<Morva::Object*>(fixture->GetUserData().pointer));
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    Morva::GameObject* gameObject = GetGameObjectPtr();
    bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    for (Morva::Collider2D* collider : colliders) {
        // The game object can still be active, for instance when only this component goes away.
        // Its colliders then live on and get new fixtures, with this body named in the call;
        // otherwise the fixtures are just removed.
        if (active)
            collider->RecreateFixtures(false, this);
        else
            collider->DestroyFixtures(false);
    }
    if (CollisionListener2D* listener = GetCollisionListener2D()) listener->RemoveRigidbodyContacts(this);
    // Copied out first because destroying a joint unlinks its edge from this list. It must precede
    // DestroyBody, which deletes attached joints itself.
    std::vector<Joint2D*> joints;
    for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr; edge = edge->next)
        if (auto* joint =
                dynamic_object_cast<Joint2D>(reinterpret_cast<Morva::Object*>(edge->joint->GetUserData().pointer)))
            joints.push_back(joint);
    for (Joint2D* joint : joints) joint->DestroyJoint(deactivateMode == 2 || deactivateMode == 3);
    if (b2World* world = GetPhysics2DWorld()) world->DestroyBody(m_Body);
    m_Body = nullptr;
    // The borrowed spin ended with the body, so a later body must not restore a velocity saved
    // from this one.
    m_AngularOverride = false;
    if (Physics2DManager* manager = GetPhysics2DManager()) manager->RemoveRigidbody(*this);
}

// Climbs from the given game object towards the root and returns the first match, or null. An
// inactive owner or the excluded body does not end the search, so an ancestor further up can still
// be chosen.
Morva::Rigidbody2D* Morva::Rigidbody2D::FindAttachedRigidbody(Morva::GameObject& gameObject,
                                                              Morva::Rigidbody2D* excluded) {
    for (Morva::Transform* transform = gameObject.GetTransform(); transform != nullptr;
         transform = transform->GetParent()) {
        Morva::GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr) continue;
        for (int i = 0; i < owner->GetComponentCount(); ++i) {
            // The exact class ID is compared, which is what makes the static_cast below valid.
            if (owner->GetComponentClassIDAtIndex(i) != kClassID) continue;
            auto* body = static_cast<Morva::Rigidbody2D*>(owner->GetComponentAtIndex(i));
            if (body != nullptr && body != excluded && owner->IsActiveInHierarchy()) return body;
        }
    }
    return nullptr;
}

// --- Properties ----------------------------------------------------------------------------------

void Morva::Rigidbody2D::SetMass(float mass) {
    // Infinity is refused along with NaN, unlike in the drag and gravity setters, where it is
    // clamped to a limit.
    if (!std::isfinite(mass)) return;
    m_Mass = std::clamp(mass, 0.0001f, 1000000.0f);
    // Inertia scales with mass, so the whole rule is run again: doubling the mass also doubles an
    // inertia derived from fixtures.
    ApplyMassRule();
}

void Morva::Rigidbody2D::SetDrag(float drag) {
    if (std::isnan(drag)) return;
    m_LinearDrag = std::clamp(drag, 0.0f, 1000000.0f);
    if (m_Body != nullptr) m_Body->SetLinearDamping(m_LinearDrag);
}

void Morva::Rigidbody2D::SetAngularDrag(float drag) {
    if (std::isnan(drag)) return;
    m_AngularDrag = std::clamp(drag, 0.0f, 1000000.0f);
    // During an angular override the body's damping is held at zero. The new value waits in the
    // field until RestoreAngularState applies it.
    if (m_Body != nullptr && !m_AngularOverride) m_Body->SetAngularDamping(m_AngularDrag);
}

void Morva::Rigidbody2D::SetGravityScale(float scale) {
    if (std::isnan(scale)) return;
    m_GravityScale = std::clamp(scale, -1000000.0f, 1000000.0f);
    if (m_Body == nullptr) return;
    m_Body->SetGravityScale(m_GravityScale);
    // A sleeping body is not integrated and would hang in place under its new gravity. A scale of
    // zero gives it no reason to move, so it may sleep on.
    if (m_GravityScale != 0) m_Body->SetAwake(true);
}

void Morva::Rigidbody2D::SetFixedAngle(bool fixed) {
    m_FixedAngle = fixed;
    if (m_Body == nullptr) return;
    m_Body->SetFixedRotation(fixed);
    // Changing the rotation lock makes Box2D reset the mass data, so the configured mass has to be
    // put back.
    ApplyMassRule();
}

void Morva::Rigidbody2D::SetIsKinematic(bool kinematic) {
    m_IsKinematic = kinematic;
    if (m_Body == nullptr) return;
    b2BodyType type = kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (m_Body->GetType() != type) {
        m_Body->SetType(type);
        // Needed on the way back to dynamic, where SetType recomputes the mass from densities. For
        // a kinematic body the call returns at once.
        ApplyMassRule();
    }
    m_Body->SetAwake(true);
    if (!kinematic) return;
    if (m_AngularOverride) {
        m_SavedAngularVelocity = 0;
    } else if (m_Body->GetType() != b2_staticBody) {
        m_Body->SetLinearVelocity(b2Vec2(0, 0));
        m_Body->SetAngularVelocity(0);
    }
}

// Registering again lets the manager take note of the new mode. Without a body nothing is needed,
// because CreateBody registers the component later.
void Morva::Rigidbody2D::SetInterpolate(uint8_t mode) {
    m_Interpolate = mode > 2 ? 0 : mode;
    if (Physics2DManager* manager = GetPhysics2DManager(); manager != nullptr && m_Body != nullptr)
        manager->AddRigidbody(*this);
}

// Mode 2 does not put a live body to sleep; it only permits sleeping. Starting asleep is decided
// in CreateBody.
void Morva::Rigidbody2D::SetSleepingMode(uint8_t mode) {
    m_SleepingMode = mode > 2 ? 1 : mode;
    if (m_Body == nullptr) return;
    m_Body->SetSleepingAllowed(m_SleepingMode != 0);
    if (m_SleepingMode == 0) m_Body->SetAwake(true);
}

void Morva::Rigidbody2D::SetCollisionDetection(uint8_t mode) {
    m_CollisionDetection = mode > 1 ? 0 : mode;
    if (m_Body != nullptr) m_Body->SetBullet(m_CollisionDetection == 1);
}

Vector2f Morva::Rigidbody2D::GetVelocity() const {
    if (m_Body == nullptr) return Vector2f(0, 0);
    const b2Vec2& v = m_Body->GetLinearVelocity();
    return Vector2f(v.x, v.y);
}

void Morva::Rigidbody2D::SetVelocity(const Vector2f& velocity) {
    if (m_Body == nullptr || m_Body->GetType() == b2_staticBody) return;
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) return;
    // Box2D wakes the body for a nonzero velocity, while a zero velocity leaves a sleeping body
    // asleep.
    m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Morva::Rigidbody2D::GetAngularVelocity() const {
    if (m_Body == nullptr) return 0;
    // During an override the body's real spin belongs to the forced turn, so callers see the saved
    // velocity instead. Both are in radians: 1 rad/s reads as about 57.3.
    return (m_AngularOverride ? m_SavedAngularVelocity : m_Body->GetAngularVelocity()) * kBody2DRadToDeg;
}

void Morva::Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (m_Body == nullptr || !std::isfinite(degreesPerSecond)) return;
    float radians = degreesPerSecond * (kBody2DPi / 180.0f);
    if (m_AngularOverride) {
        // Takes effect once RestoreAngularState runs, so the turn in progress is not disturbed.
        m_SavedAngularVelocity = radians;
    } else if (m_Body->GetType() != b2_staticBody) {
        m_Body->SetAngularVelocity(radians);
        if (radians * radians > 0) m_Body->SetAwake(true);
    }
}

void Morva::Rigidbody2D::AddForce(const Vector2f& force, int mode) {
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody) return;
    if (!std::isfinite(force.x) || !std::isfinite(force.y)) return;
    m_Body->SetAwake(true);
    // A force is accumulated and acts over the next step, whereas an impulse changes the velocity
    // at once: 6 units on a mass of 3 adds 2 to the speed. Neither causes spin, as both act at the
    // centre of mass.
    if (mode == 0)
        m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else if (m_Body->GetMass() > 0)
        m_Body->SetLinearVelocity(m_Body->GetLinearVelocity() + (1.0f / m_Body->GetMass()) * b2Vec2(force.x, force.y));
}

// False without a body, as is IsAwake, so neither can be read as the opposite of the other.
bool Morva::Rigidbody2D::IsSleeping() const { return m_Body != nullptr && !m_Body->IsAwake(); }
bool Morva::Rigidbody2D::IsBodyActive() const { return m_Body != nullptr && m_Body->IsEnabled(); }
void Morva::Rigidbody2D::Sleep() {
    // Putting a body to sleep in Box2D also zeroes its velocities and pending forces, so waking it
    // does not resume the motion.
    if (m_Body != nullptr) m_Body->SetAwake(false);
}
void Morva::Rigidbody2D::WakeUp() {
    if (m_Body != nullptr) m_Body->SetAwake(true);
}

// --- Poses ---------------------------------------------------------------------------------------

void Morva::Rigidbody2D::SavePreviousPose() {
    // Must be called before the current pose is overwritten, or both ends of the interval become
    // the same.
    m_PreviousPosition = m_CurrentPosition;
    m_PreviousRotation = m_CurrentRotation;
    m_HasPreviousPose = true;
}

// Ends the override begun by SetTargetAngle and does nothing if none is active. Drag comes from
// the field, so a value set in the meantime is honoured.
void Morva::Rigidbody2D::RestoreAngularState() {
    if (!m_AngularOverride) return;
    m_AngularOverride = false;
    if (m_Body == nullptr) return;
    if (m_Body->GetType() != b2_staticBody) {
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
        if (m_SavedAngularVelocity != 0) m_Body->SetAwake(true);
    }
    m_Body->SetAngularDamping(m_AngularDrag);
}

// Reaches the angle by spin instead of a jump: the velocity is chosen to cover the remaining angle
// in one fixed step. From 350 to 10 degrees the raw difference is -340, wrapped to 20 degrees or
// 0.349 rad, and with a 0.02 step that is about 17.45 rad/s.
void Morva::Rigidbody2D::SetTargetAngle(float radians) {
    if (m_Body == nullptr || !std::isfinite(radians)) return;
    float delta = radians - m_Body->GetAngle();
    delta = std::atan2(std::sin(delta), std::cos(delta));
    // Saved only on the first of several calls in a row; later ones would store the forced spin in
    // place of the original.
    if (!m_AngularOverride) m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody) {
        TimeManager* time = GetTimeManagerPtr();
        float step = time != nullptr && time->GetFixedDeltaTime() > 0 ? time->GetFixedDeltaTime() : 0.02f;
        float omega = delta / step;
        if (omega * omega > 0) m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(omega);
    }
    // Damping would slow the spin within the step and leave the turn short of its target.
    m_Body->SetAngularDamping(0);
    m_AngularOverride = true;
}

void Morva::Rigidbody2D::ResetBodyToOrigin() {
    if (m_Body == nullptr) return;
    // Only the body moves. The transform and the stored poses keep their values.
    m_Body->SetTransform(b2Vec2(0, 0), 0);
    if (m_Body->GetType() != b2_staticBody) {
        m_Body->SetLinearVelocity(b2Vec2(0, 0));
        m_Body->SetAngularVelocity(0);
    }
    RefreshJoints();
}

void Morva::Rigidbody2D::RefreshJoints() {
    if (m_Body == nullptr) return;
    // The next edge is read before each call: a recreated joint joins the list at its head.
    for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr;) {
        b2JointEdge* next = edge->next;
        if (auto* joint =
                dynamic_object_cast<Joint2D>(reinterpret_cast<Morva::Object*>(edge->joint->GetUserData().pointer)))
            joint->Recreate(false);
        edge = next;
    }
}

// Carries a transform edit into the body. Bit 1 marks a position change and bit 2 a rotation
// change; a part whose bit is clear keeps the body's own value.
void Morva::Rigidbody2D::TransformChanged(uint32_t mask) {
    if (m_Body == nullptr) return;
    Physics2DManager* manager = GetPhysics2DManager();
    bool messagesEnabled = manager == nullptr || manager->GetTransformMessagesEnabled();
    // While messages are off, a body ignores its own transform writes, and an awake non-kinematic
    // one ignores the rest too, since the simulation is driving it. Kinematic and sleeping bodies
    // still follow their transform.
    if (!messagesEnabled && (m_WritingTransform || (m_Body->GetType() != b2_kinematicBody && m_Body->IsAwake())))
        return;
    if ((mask & 0x20) != 0 && manager != nullptr) manager->AddRigidbody(*this);
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    Morva::Transform* transform = gameObject->GetTransform();
    bool positionBit = (mask & 1) != 0, rotationBit = (mask & 2) != 0;
    if (!positionBit && !rotationBit) {
        if ((mask & 8) != 0) RefreshJoints();
        return;
    }
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    bool moved = positionBit;
    // In interpolation mode 1 the position is compared with the last one written, and a difference
    // below 0.0001 on both axes is not a move. With 2.0 written, 2.00005 is ignored and 2.001
    // moves the body.
    if (positionBit && m_HasPreviousPose && m_Interpolate == 1)
        moved = std::fabs(position.x - m_WrittenPosition.x) >= 0.0001f ||
                std::fabs(position.y - m_WrittenPosition.y) >= 0.0001f;
    // Stored after the comparison above, which needs the old value.
    m_WrittenPosition = position;
    m_WrittenRotation = rotation;
    b2Vec2 bodyPosition = m_Body->GetPosition();
    float angle = m_Body->GetAngle();
    if (positionBit) bodyPosition.Set(position.x, position.y);
    if (rotationBit) angle = Body2DZAngle(rotation);
    if ((rotationBit || moved) && bodyPosition.IsValid() && std::isfinite(angle)) {
        m_Body->SetTransform(bodyPosition, angle);
        // SetTransform does not wake a body by itself.
        m_Body->SetAwake(true);
        m_CurrentPosition = m_WrittenPosition;
        m_CurrentRotation = m_WrittenRotation;
    }
    if (messagesEnabled) {
        // After an outside move, blending from the old pose would smear the jump across frames.
        if (moved) m_HasPreviousPose = false;
        if (rotationBit) RestoreAngularState();
    }
    RefreshJoints();
}

void Morva::Rigidbody2D::AnimatorMove(AnimatorMoveRecord& record) {
    // The first body to act on a record claims it. The early returns leave it unclaimed for
    // another receiver.
    if (m_Body == nullptr || record.handled) return;
    const Vector3f& d = record.deltaPosition;
    float angle = Body2DZAngle(record.rotation);
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(angle) || !std::isfinite(record.gravityWeight))
        return;
    float w = record.gravityWeight;
    if (m_Body->GetType() == b2_kinematicBody) {
        // The position is a relative step, but the rotation is the absolute angle to end up at.
        m_Body->SetTransform(m_Body->GetPosition() + b2Vec2(d.x, d.y), angle);
    } else {
        b2Vec2 velocity = m_Body->GetLinearVelocity();
        Morva::GameObject* gameObject = GetGameObjectPtr();
        Quaternionf r = gameObject != nullptr ? gameObject->GetTransform()->GetRotation() : Quaternionf();
        if (m_GravityScale > 0) {
            Physics2DSettings* settings = GetPhysics2DSettingsPtr();
            Vector2f g =
                settings != nullptr ? Vector2f(settings->m_Gravity[0], settings->m_Gravity[1]) : Vector2f(0, -9.81f);
            // Cancels the share 1 - w of gravity. With w 0.25, scale 1, mass 2 and gravity -9.81
            // the force is +14.715 against a weight of -19.62, leaving -4.905, a quarter.
            AddForce(g * (-(1 - w) * m_GravityScale * m_Mass), 0);
        }
        if (m_Body->GetType() != b2_staticBody) {
            TimeManager* time = GetTimeManagerPtr();
            // Turns the displacement into a velocity. Zero, used when there is no time manager,
            // makes the root motion contribute nothing.
            float inverseStep = time != nullptr ? time->GetInverseDeltaTime() : 0.0f;
            Quaternionf inverse = Inverse(r);
            Vector3f v = RotateVectorByQuat(inverse, Vector3f(velocity.x, velocity.y, 0));
            Vector3f e = RotateVectorByQuat(inverse, d * inverseStep);
            // Blending is done in the object's own frame so the weight affects only its up axis.
            // With w 0.25, a current -4 and a motion of 2 give -1 + 1.5 = 0.5; sideways the motion
            // replaces the velocity entirely.
            Vector3f local(e.x, w * v.y + (1 - w) * e.y, e.z);
            Vector3f world = RotateVectorByQuat(r, local);
            if (std::isfinite(world.x) && std::isfinite(world.y)) {
                m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
                if (world.x != 0 || world.y != 0) m_Body->SetAwake(true);
            }
        }
        SetTargetAngle(angle);
    }
    m_Body->SetAwake(true);
    record.handled = true;
}
