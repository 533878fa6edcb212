/*
 * Ties a scene object's body settings to a physics actor that lives in either the main scene or
 * the inactive one. Create builds the actor or carries it to the other scene, ReleaseActor tears
 * it down with its colliders, and AwakeAfterLoad and Deactivate choose the scene from the object's
 * active state. Setters update the stored field and the live actor together, while velocity and
 * pose exist only on the actor. Transform changes and animator root motion arrive as messages and
 * are written to the actor, with kinematic bodies also given a move target. Methods that touch the
 * actor have to cope with it being null.
 */
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

namespace {

constexpr uint32_t kRigidbodyBaseBodyFlags = 0x900;
constexpr int kRigidbodyConstraintMask = 126;

void RigidbodyTransformChangedHandler(Morva::Object* receiver, int, MessageData& data) {
    static_cast<Morva::Rigidbody*>(receiver)->TransformChanged(uint32_t(data.data.intValue));
}

// The record is passed by reference, so the handled flag set in AnimatorMove is seen by whoever
// sent the message. A null record is ignored.
void RigidbodyAnimatorMoveHandler(Morva::Object* receiver, int, MessageData& data) {
    if (data.data.pointer == 0) return;
    static_cast<Morva::Rigidbody*>(receiver)->AnimatorMove(*reinterpret_cast<AnimatorMoveRecord*>(data.data.pointer));
}

bool RigidbodyFinite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Rigidbody)

Morva::Rigidbody::Rigidbody(MemoryLabel label, int creationMode)
    : Morva::Component(label, creationMode),
      m_Actor(nullptr),
      m_InMainScene(true),
      m_Mass(1),
      m_Drag(0),
      m_AngularDrag(0.05f),
      m_UseGravity(true),
      m_IsKinematic(false),
      m_Interpolate(0),
      m_Constraints(0),
      m_CollisionDetection(0),
      m_AppliedCollisionDetection(0),
      m_MovedByTransform(0),
      m_InterpolationNode(nullptr) {
    m_DepthLink.owner = this;
}

// ReleaseActor returns early when there is no actor, so the depth link has to be removed here as
// well; otherwise the manager's list could keep a link inside freed memory. Colliders are cleaned
// up but not recreated, since their body is going away.
Morva::Rigidbody::~Rigidbody() {
    ReleaseActor(false);
    PhysicsManager::UnlinkRigidbodyDepth(m_DepthLink);
}

// The order and names of these calls define the serialized layout. Align follows the run of small
// fields so that m_Constraints starts on an aligned offset.
template <class TransferFunction>
void Morva::Rigidbody::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_Drag, "m_Drag", 0x800);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Rigidbody)

void Morva::Rigidbody::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &RigidbodyTransformChangedHandler,
                                              kMessageIntParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &RigidbodyAnimatorMoveHandler,
                                              kMessageRootMotionParameter);
}

uint32_t Morva::Rigidbody::GetSupportedMessages() { return Morva::kSupportsTransformChanged; }

void Morva::Rigidbody::CheckConsistency() {
    Super::CheckConsistency();
    // Written as a negated comparison so that NaN is caught too: NaN >= 0.0000001 is false, and
    // the mass becomes the minimum. Zero and negative masses end up there as well.
    if (!(m_Mass >= 0.0000001f)) m_Mass = 0.0000001f;
}

// Makes sure the actor exists in the requested scene. It does nothing if it is already there,
// moves it if it is in the other scene, and builds it from the fields if there is none. If the kit
// can't create the new actor, m_Actor stays null even when an old one existed, so callers must
// check it afterwards.
void Morva::Rigidbody::Create(bool mainScene) {
    NxScene* scene = mainScene ? GetPhysicsScene() : GetInactivePhysicsScene();
    if (scene == nullptr) return;
    if (m_Actor != nullptr && &m_Actor->getScene() == scene) return;
    NxBodyDesc body;
    if (m_Actor != nullptr) {
        // The state crosses between the scenes: velocities and sleep come along.
        m_Actor->saveBodyToDesc(body);
        // The body must be saved before this call, because the release frees the old actor.
        // m_Actor is null from here until createActor returns.
        ReleaseActor(true);
    } else {
        // Unit inertia is a starting value for an actor that has no shapes yet;
        // UpdateMassDistribution replaces it once shapes with mass are present.
        body.massSpaceInertia = NxVec3{1, 1, 1};
        body.mass = std::max(m_Mass, 0.0000001f);
        body.linearDamping = std::max(m_Drag, 0.0f);
        body.angularDamping = std::max(m_AngularDrag, 0.0f);
        PhysicsManager* manager = GetPhysicsManagerPtr();
        body.solverIterationCount = uint32_t(manager != nullptr ? manager->GetSolverIterationCount() : 6);
        body.flags = kRigidbodyBaseBodyFlags;
        if (!m_UseGravity) body.flags |= NX_BF_DISABLE_GRAVITY;
        if (m_IsKinematic) body.flags |= NX_BF_KINEMATIC;
        body.flags |= uint32_t(m_Constraints & kRigidbodyConstraintMask);
        body.wakeUpCounter = 0.4f;
        body.maxAngularVelocity = body.sleepLinearVelocity = body.sleepAngularVelocity = -1;
    }
    NxActorDesc desc;
    desc.body = &body;
    desc.userData = this;
    m_Actor = scene->createActor(desc);
    if (m_Actor == nullptr) return;
    m_InMainScene = mainScene;
    // The collision group belongs to the actor and isn't part of the saved body, so a new actor in
    // the main scene needs it worked out again from the messages the GameObject supports.
    if (mainScene)
        if (Morva::GameObject* gameObject = GetGameObjectPtr())
            SupportedMessagesDidChange(gameObject->GetSupportedMessages());
    UpdateInterpolationNode();
}

void Morva::Rigidbody::ReleaseActor(bool recreateColliders) {
    if (m_Actor == nullptr) return;
    // The colliders are gathered first because Cleanup may change the actor's shape list, which
    // must not happen while it is being walked. The same list then says which colliders to
    // recreate after the actor is gone; inactive or disabled ones are left out.
    std::vector<Morva::Collider*> colliders;
    for (NxShape* shape : m_Actor->getShapes())
        if (shape->userData != nullptr) colliders.push_back(static_cast<Morva::Collider*>(shape->userData));
    for (Morva::Collider* collider : colliders) collider->Cleanup();
    m_Actor->getScene().releaseActor(*m_Actor);
    m_Actor = nullptr;
    if (recreateColliders)
        for (Morva::Collider* collider : colliders)
            if (collider->IsActiveAndEnabled()) collider->Create(this);
    // An interpolation node exists only while there is an actor, so it goes with it. It must leave
    // the manager's list before it is deleted.
    if (m_InterpolationNode != nullptr) {
        PhysicsManager::RemoveInterpolationNode(*m_InterpolationNode);
        delete m_InterpolationNode;
        m_InterpolationNode = nullptr;
    }
    m_AppliedCollisionDetection = m_CollisionDetection;
    PhysicsManager::UnlinkRigidbodyDepth(m_DepthLink);
}

// Brings the node into line with the current state, and can be called repeatedly without effect. A
// node is wanted only for a body with interpolation on, an actor in the main scene and a manager
// to hold it. This object owns the node; the manager only links it.
void Morva::Rigidbody::UpdateInterpolationNode() {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    bool wanted = m_Interpolate != 0 && m_Actor != nullptr && m_InMainScene && manager != nullptr;
    if (wanted) {
        if (m_InterpolationNode == nullptr) {
            m_InterpolationNode = new RigidbodyInterpolationNode();
            m_InterpolationNode->owner = this;
            manager->AddInterpolationNode(*m_InterpolationNode);
        }
    } else if (m_InterpolationNode != nullptr) {
        PhysicsManager::RemoveInterpolationNode(*m_InterpolationNode);
        delete m_InterpolationNode;
        m_InterpolationNode = nullptr;
    }
}

// Marks the node instead of removing it, so that a jump to a new pose isn't smoothed as if it were
// motion. Without interpolation there is no node and nothing to do.
void Morva::Rigidbody::SuspendInterpolation() {
    if (m_InterpolationNode != nullptr) m_InterpolationNode->suspended = 1;
}

void Morva::Rigidbody::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    Morva::GameObject* gameObject = GetGameObjectPtr();
    bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    Create(active);
    if (m_Actor == nullptr) return;
    // Create returns early for an actor already in the right scene, so newly loaded fields would
    // not reach it. Running them through the setters pushes them to the actor.
    if ((awakeMode & 1) == 0) {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationNode();
    if (active) {
        Vector3f position;
        Quaternionf rotation;
        gameObject->GetTransform()->GetPositionAndRotation(position, rotation);
        NxPose pose = KitPose(position, rotation);
        // The transform decides the starting pose. A kinematic body also gets it as its move
        // target, so pose and target agree. This has to come after SetIsKinematic above, which
        // clears m_MovedByTransform.
        m_Actor->setGlobalPose(pose);
        if (m_Actor->readBodyFlag(NX_BF_KINEMATIC)) {
            m_Actor->moveGlobalPose(pose);
            m_MovedByTransform = 1;
        }
    }
    if (!m_Actor->readBodyFlag(NX_BF_KINEMATIC)) m_MovedByTransform = 0;
    if ((awakeMode & 8) != 0 && gameObject != nullptr) {
        MessageData data;
        gameObject->GetTransform()->SendMessageToHierarchy(kForceRecreateCollider, data);
    }
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The depth is the number of ancestors of the transform, so a root body is at 0 and its
    // child's body at 1. Bodies in the inactive scene aren't linked.
    if (m_InMainScene && manager != nullptr && gameObject != nullptr)
        manager->SetRigidbodyDepth(gameObject->GetTransform()->CountAncestors(), m_DepthLink);
}

void Morva::Rigidbody::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    // Deactivating moves the body to the inactive scene, which keeps its state for reactivation.
    // When the GameObject is being destroyed the move is skipped, as the destructor releases the
    // actor anyway. The unlink below also covers the paths where no actor was released.
    if (deactivateMode != Morva::kWillDestroyGameObjectDeactivate) Create(false);
    PhysicsManager::UnlinkRigidbodyDepth(m_DepthLink);
}

void Morva::Rigidbody::SupportedMessagesDidChange(uint32_t mask) {
    if (m_Actor == nullptr) return;
    // Stay takes precedence: an object that supports both stay and enter/exit gets group 2, one
    // with only enter/exit gets 1, and the rest get 0.
    uint16_t group = (mask & Morva::kSupportsCollisionStay) != 0        ? 2
                     : (mask & Morva::kSupportsCollisionEnterExit) != 0 ? 1
                                                                        : 0;
    m_Actor->setGroup(group);
}

void Morva::Rigidbody::Reset() {
    Super::Reset();
    // Without an actor the defaults can go straight into the fields, and no interpolation node can
    // exist. With one, the setters are needed so that actor and fields change together.
    if (m_Actor == nullptr) {
        m_Mass = 1;
        m_Drag = 0;
        m_AngularDrag = 0.05f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = 0;
        m_Interpolate = 0;
        return;
    }
    SetMass(1);
    SetDrag(0);
    SetAngularDrag(0.05f);
    SetConstraints(0);
    SetIsKinematic(false);
    SetUseGravity(true);
    SetCollisionDetectionMode(0);
    SetInterpolation(0);
}

// --- Properties ----------------------------------------------------------------------------------

void Morva::Rigidbody::SetMass(float mass) {
    m_Mass = mass;
    if (m_Actor == nullptr) return;
    if (m_InMainScene)
        UpdateMassDistribution();
    else
        m_Actor->setMass(mass);
}

// Reads the actor and not m_Mass, so it gives 0 when there is no actor, whatever mass is stored.
// GetUseGravity and GetIsKinematic likewise answer false then.
float Morva::Rigidbody::GetMass() const { return m_Actor != nullptr ? m_Actor->getMass() : 0.0f; }

void Morva::Rigidbody::UpdateMassDistribution() {
    if (m_Actor == nullptr || !m_InMainScene) return;
    // Triggers, wheel shapes and colliders of class 140 don't count towards mass. One other shape
    // is enough to end the search. An actor without shapes stays at true, and so takes the fixed
    // unit inertia and centred mass, since there is no volume to compute them from.
    bool onlyMassless = true;
    for (NxShape* shape : m_Actor->getShapes()) {
        Morva::Collider* collider = static_cast<Morva::Collider*>(shape->userData);
        bool ray = collider != nullptr && collider->GetClassID() == 140;
        if (!shape->isTrigger() && !ray && shape->getType() != NX_SHAPE_WHEEL) {
            onlyMassless = false;
            break;
        }
    }
    if (onlyMassless) {
        m_Actor->setMass(m_Mass);
        m_Actor->setCMassOffsetLocalPosition(NxVec3{0, 0, 0});
        m_Actor->setMassSpaceInertiaTensor(NxVec3{1, 1, 1});
    } else {
        // With density 0 the kit uses the total mass given and distributes it over the shapes.
        m_Actor->updateMassFromShapes(0, m_Mass);
    }
}

void Morva::Rigidbody::SetDrag(float drag) {
    m_Drag = drag;
    if (m_Actor != nullptr) m_Actor->setLinearDamping(drag);
}

void Morva::Rigidbody::SetAngularDrag(float drag) {
    m_AngularDrag = drag;
    if (m_Actor != nullptr) m_Actor->setAngularDamping(drag);
}

void Morva::Rigidbody::SetUseGravity(bool use) {
    if (m_Actor != nullptr) {
        if (use) {
            m_Actor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
            // A sleeping body would otherwise hang in place after gravity is turned on. Turning
            // gravity off doesn't wake it.
            m_Actor->wakeUp(0.4f);
        } else {
            m_Actor->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
        }
    }
    m_UseGravity = use;
}

bool Morva::Rigidbody::GetUseGravity() const {
    return m_Actor != nullptr ? !m_Actor->readBodyFlag(NX_BF_DISABLE_GRAVITY) : false;
}

void Morva::Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_Actor != nullptr) {
        if (kinematic)
            m_Actor->raiseBodyFlag(NX_BF_KINEMATIC);
        else
            m_Actor->clearBodyFlag(NX_BF_KINEMATIC);
    }
    m_IsKinematic = kinematic;
    // m_MovedByTransform describes the last move of a kinematic body, so a change of mode clears
    // it.
    UpdateInterpolationNode();
    m_MovedByTransform = 0;
}

bool Morva::Rigidbody::GetIsKinematic() const { return m_Actor != nullptr && m_Actor->readBodyFlag(NX_BF_KINEMATIC); }

void Morva::Rigidbody::ApplyConstraintsToActor(int constraints) {
    // Old freeze bits are cleared first because raising flags only adds bits; without this a
    // removed constraint would stay in force.
    m_Actor->clearBodyFlag(NX_BF_FROZEN);
    m_Actor->raiseBodyFlag(uint32_t(constraints & kRigidbodyConstraintMask));
}

void Morva::Rigidbody::SetConstraints(int constraints) {
    if (m_Actor != nullptr) {
        int old = int(0);
        // Collects the freeze bits now on the actor: 2 + 4 + 8 + 16 + 32 + 64 = 126, the same bits
        // as the constraint mask.
        for (uint32_t bit = 2; bit <= 64; bit <<= 1)
            if (m_Actor->readBodyFlag(bit)) old |= int(bit);
        // Wakes the body only if a frozen axis is released. Going from 126 to 14 leaves 112 in the
        // test and wakes it; going from 14 to 126 leaves 0, and a sleeping body stays asleep.
        if ((old & ~constraints) != 0) m_Actor->wakeUp(0.4f);
        ApplyConstraintsToActor(constraints);
    }
    m_Constraints = constraints & kRigidbodyConstraintMask;
}

void Morva::Rigidbody::SetFreezeRotation(bool freeze) {
    int constraints = 0;
    if (m_Actor != nullptr) {
        for (uint32_t bit = 2; bit <= 64; bit <<= 1)
            if (m_Actor->readBodyFlag(bit)) constraints |= int(bit);
    } else {
        constraints = m_Constraints;
    }
    // 0x70 is 112, the three rotation bits 16, 32 and 64. The other bits are kept: 14 becomes 126
    // when freezing and goes back to 14 when unfreezing.
    constraints = freeze ? (constraints | 0x70) : (constraints & ~0x70);
    SetConstraints(constraints);
}

// m_AppliedCollisionDetection is the mode already dealt with, kept apart from the serialized field
// because loading changes only the latter. After loading mode 2 into a new body, the applied value
// is still 0, so the colliders are recreated. A second call with 2 finds them equal and skips that
// costly step.
void Morva::Rigidbody::SetCollisionDetectionMode(int mode) {
    if (mode == m_AppliedCollisionDetection) {
        m_CollisionDetection = mode;
        return;
    }
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr) return;
    std::vector<Morva::Collider*> colliders;
    for (NxShape* shape : m_Actor->getShapes())
        if (shape->userData != nullptr) colliders.push_back(static_cast<Morva::Collider*>(shape->userData));
    for (Morva::Collider* collider : colliders) collider->ReCreate();
}

void Morva::Rigidbody::SetInterpolation(int mode) {
    m_Interpolate = uint8_t(mode);
    UpdateInterpolationNode();
}

// Velocity and pose have no field of their own. Without an actor the getters return zero or
// identity, and values passed to the setters are dropped.
Vector3f Morva::Rigidbody::GetVelocity() const {
    return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f();
}
void Morva::Rigidbody::SetVelocity(const Vector3f& velocity) {
    if (m_Actor != nullptr) m_Actor->setLinearVelocity(ToKit(velocity));
}
Vector3f Morva::Rigidbody::GetAngularVelocity() const {
    return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f();
}
void Morva::Rigidbody::SetAngularVelocity(const Vector3f& velocity) {
    if (m_Actor != nullptr) m_Actor->setAngularVelocity(ToKit(velocity));
}
Vector3f Morva::Rigidbody::GetPosition() const {
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPosition()) : Vector3f();
}
Quaternionf Morva::Rigidbody::GetRotation() const {
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalOrientationQuat()) : Quaternionf::identity();
}

// Teleports the body. A kinematic one also gets the same place as its move target, so an earlier
// target can't pull it away again. For a dynamic body interpolation is suspended so the jump isn't
// smoothed.
void Morva::Rigidbody::SetPosition(const Vector3f& position) {
    if (m_Actor == nullptr) return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC)) {
        m_Actor->setGlobalPosition(ToKit(position));
        m_Actor->moveGlobalPosition(ToKit(position));
        m_MovedByTransform = 0;
    } else {
        SuspendInterpolation();
        m_Actor->setGlobalPosition(ToKit(position));
    }
}

void Morva::Rigidbody::SetRotation(const Quaternionf& rotation) {
    if (m_Actor == nullptr) return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC)) {
        m_Actor->setGlobalOrientationQuat(ToKit(rotation));
        m_Actor->moveGlobalOrientationQuat(ToKit(rotation));
        m_MovedByTransform = 0;
    } else {
        SuspendInterpolation();
        m_Actor->setGlobalOrientationQuat(ToKit(rotation));
    }
}

// Unlike SetPosition, a kinematic body only gets a target here and travels to it in the
// simulation, so it can push what it meets. A dynamic body is placed directly, but interpolation
// stays on.
void Morva::Rigidbody::MovePosition(const Vector3f& position) {
    if (m_Actor == nullptr) return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC)) {
        m_Actor->moveGlobalPosition(ToKit(position));
        m_MovedByTransform = 0;
    } else {
        m_Actor->setGlobalPosition(ToKit(position));
    }
}

void Morva::Rigidbody::MoveRotation(const Quaternionf& rotation) {
    if (m_Actor == nullptr) return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC)) {
        m_Actor->moveGlobalOrientationQuat(ToKit(rotation));
        m_MovedByTransform = 0;
    } else {
        m_Actor->setGlobalOrientationQuat(ToKit(rotation));
    }
}

// Forces have no effect on kinematic bodies, so the force and torque methods skip them. The mode
// is passed to the kit as its own enum value, and the final true wakes a sleeping body.
void Morva::Rigidbody::AddForce(const Vector3f& force, int mode) {
    if (m_Actor == nullptr || m_Actor->readBodyFlag(NX_BF_KINEMATIC)) return;
    m_Actor->addForce(ToKit(force), NxForceMode(mode), true);
}
void Morva::Rigidbody::AddRelativeForce(const Vector3f& force, int mode) {
    if (m_Actor == nullptr || m_Actor->readBodyFlag(NX_BF_KINEMATIC)) return;
    m_Actor->addLocalForce(ToKit(force), NxForceMode(mode), true);
}
void Morva::Rigidbody::AddTorque(const Vector3f& torque, int mode) {
    if (m_Actor == nullptr || m_Actor->readBodyFlag(NX_BF_KINEMATIC)) return;
    m_Actor->addTorque(ToKit(torque), NxForceMode(mode), true);
}
void Morva::Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode) {
    if (m_Actor == nullptr || m_Actor->readBodyFlag(NX_BF_KINEMATIC)) return;
    m_Actor->addLocalTorque(ToKit(torque), NxForceMode(mode), true);
}
void Morva::Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode) {
    if (m_Actor == nullptr || m_Actor->readBodyFlag(NX_BF_KINEMATIC)) return;
    m_Actor->addForceAtPos(ToKit(force), ToKit(position), NxForceMode(mode), true);
}

// Pushes the body away from an explosion at the point of its shape bounds nearest to it. Strength
// falls off with the distance from the real position, while the push direction is taken from a
// centre lowered by upwards, which tilts it up.
void Morva::Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwards, int mode) {
    if (m_Actor == nullptr) return;
    Vector3f lifted = position - Vector3f(0, upwards, 0);
    auto closestTo = [this](const Vector3f& target, float& bestDistance) {
        Vector3f best = FromKit(m_Actor->getCMassGlobalPosition());
        bestDistance = SqrMagnitude(best - target);
        // The first shape replaces the centre of mass even if it is farther away; after that only
        // nearer ones win. The centre of mass is used only when there are no shapes.
        bool first = true;
        for (NxShape* shape : m_Actor->getShapes()) {
            NxBounds3 bounds;
            shape->getWorldBounds(bounds);
            Vector3f p(std::clamp(target.x, bounds.min.x, bounds.max.x),
                       std::clamp(target.y, bounds.min.y, bounds.max.y),
                       std::clamp(target.z, bounds.min.z, bounds.max.z));
            float d = SqrMagnitude(p - target);
            if (first || d < bestDistance) {
                best = p;
                bestDistance = d;
                first = false;
            }
        }
        return best;
    };
    float d2 = 0;
    Vector3f point = closestTo(position, d2);
    if (upwards != 0) {
        float ignored = 0;
        point = closestTo(lifted, ignored);
    }
    // Linear falloff: with radius 10 and the nearest point 4 away (d2 is 16), scale is 0.6, and a
    // force of 500 gives 300. At or beyond the radius it is 0. A radius near zero turns falloff
    // off and avoids dividing by it.
    float scale = radius > 0.00001f ? 1.0f - std::clamp(std::sqrt(d2) / radius, 0.0f, 1.0f) : 1.0f;
    scale *= force;
    Vector3f direction = point - lifted;
    float length = Magnitude(direction);
    // If the centre lies inside the bounds, the nearest point is the centre itself and there is no
    // direction to normalize, so the push goes straight up.
    direction = length > 0.00001f ? direction / length : Vector3f(0, 1, 0);
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC)) return;
    m_Actor->addForceAtPos(ToKit(direction * scale), ToKit(point), NxForceMode(mode), true);
}

void Morva::Rigidbody::WakeUp() {
    if (m_Actor != nullptr) m_Actor->wakeUp(0.4f);
}
bool Morva::Rigidbody::IsSleeping() const { return m_Actor != nullptr && m_Actor->isSleeping(); }

// Copies the transform's pose to the actor. A kinematic body gets it only as a move target, so it
// isn't teleported.
void Morva::Rigidbody::SyncPose() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (m_Actor == nullptr || gameObject == nullptr) return;
    Vector3f position;
    Quaternionf rotation;
    gameObject->GetTransform()->GetPositionAndRotation(position, rotation);
    NxPose pose = KitPose(position, rotation);
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
        m_Actor->moveGlobalPose(pose);
    else
        m_Actor->setGlobalPose(pose);
}

// --- Messages ------------------------------------------------------------------------------------

void Morva::Rigidbody::TransformChanged(uint32_t mask) {
    if (m_Actor == nullptr) return;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    bool kinematic = m_Actor->readBodyFlag(NX_BF_KINEMATIC);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // While collider transform messages are disabled, an awake dynamic body ignores transform
    // changes, so the simulation stays in charge of its pose. Kinematic and sleeping bodies still
    // follow the transform.
    if (manager != nullptr && !manager->GetColliderTransformMessagesEnabled() && !kinematic && !m_Actor->isSleeping())
        return;
    Morva::Transform& transform = *gameObject->GetTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    // A scale change, or both low bits together, sends the whole pose; otherwise only the changed
    // part is sent, so the other part keeps the actor's value. Bit 0x10 stops a kinematic body
    // from being teleported: mask 0x13 takes this branch and only sets the move target, while mask
    // 3 sets pose and target.
    if (((mask & 3) == 3) || (mask & kScaleChanged) != 0) {
        NxPose pose = KitPose(position, rotation);
        if (kinematic) {
            if ((mask & 0x10) == 0) m_Actor->setGlobalPose(pose);
            m_Actor->moveGlobalPose(pose);
            m_MovedByTransform = 1;
        } else {
            m_Actor->setGlobalPose(pose);
            SuspendInterpolation();
        }
    } else if ((mask & kRotationChanged) != 0) {
        if (kinematic) {
            if ((mask & 0x10) == 0) m_Actor->setGlobalOrientationQuat(ToKit(rotation));
            m_Actor->moveGlobalOrientationQuat(ToKit(rotation));
            m_MovedByTransform = 1;
        } else {
            m_Actor->setGlobalOrientationQuat(ToKit(rotation));
            SuspendInterpolation();
        }
    } else if ((mask & kPositionChanged) != 0) {
        if (kinematic) {
            if ((mask & 0x10) == 0) m_Actor->setGlobalPosition(ToKit(position));
            m_Actor->moveGlobalPosition(ToKit(position));
            m_MovedByTransform = 1;
        } else {
            m_Actor->setGlobalPosition(ToKit(position));
            SuspendInterpolation();
        }
    }
}

// Applies one step of root motion and marks the record handled so that it isn't applied twice. A
// delta with NaN or infinity is marked handled without moving the body, which keeps bad numbers
// out of the actor.
void Morva::Rigidbody::AnimatorMove(AnimatorMoveRecord& record) {
    if (m_Actor == nullptr || record.handled) return;
    if (!RigidbodyFinite(record.deltaPosition)) {
        record.handled = true;
        return;
    }
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC)) {
        SetPosition(FromKit(m_Actor->getGlobalPosition()) + record.deltaPosition);
        SetRotation(record.rotation);
    } else {
        // A dynamic body is driven by velocity, so collisions still act on it. The delta becomes a
        // velocity, for example 0.1 units at an inverse delta time of 50 gives 5 per second, and
        // is rotated into the body's own space along with the current velocity.
        Quaternionf r = FromKit(m_Actor->getGlobalOrientationQuat());
        Quaternionf inverse = Inverse(r);
        TimeManager* time = GetTimeManagerPtr();
        float inverseDelta = time != nullptr ? time->GetInverseDeltaTime() : 0.0f;
        Vector3f a = RotateVectorByQuat(inverse, record.deltaPosition * inverseDelta);
        Vector3f c = RotateVectorByQuat(inverse, FromKit(m_Actor->getLinearVelocity()));
        float weight = record.gravityWeight;
        if (!m_Actor->readBodyFlag(NX_BF_DISABLE_GRAVITY)) {
            PhysicsManager* manager = GetPhysicsManagerPtr();
            Vector3f gravity = manager != nullptr ? manager->GetGravity() : Vector3f(0, -9.81f, 0);
            m_Actor->addForce(ToKit(gravity * -(1.0f - weight)), NX_FORCE, true);
        }
        // Sideways and forward speed come from the animation. The local y is blended: weight 1
        // keeps the simulated speed, 0 takes the animated one, and 0.5 with speeds of -4 and 2
        // gives -1. The result is then rotated back to world space.
        Vector3f local(a.x, weight * c.y + (1.0f - weight) * a.y, a.z);
        m_Actor->setLinearVelocity(ToKit(RotateVectorByQuat(r, local)));
        MoveRotation(record.rotation);
    }
    record.handled = true;
}
