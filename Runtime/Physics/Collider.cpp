/*
 * Keeps one kit shape in step with its collider component: builds it, places it, forwards property
 * changes to it and releases it. A shape class fills a description in Create and hands it to
 * FinalizeCreate, which attaches the shape to the body found up the hierarchy or to a new static
 * actor. Afterwards the actor's userData tells the two apart: non-null is the Rigidbody, null
 * means the actor belongs to this collider alone. A null m_Shape means nothing is in the scene,
 * and property setters then just store their value for the next Create. Transform messages settle
 * the attachment first and the pose second, since a change of body replaces the shape.
 */
#include "Runtime/Physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

// Compared with GetClassID() in FinalizeCreate: adding a shape of this class to a body leaves the
// body's mass properties as they were.
constexpr int kRaycastColliderClassIDForMass = 140;

bool ColliderPoseIsFinite(const NxPose& pose) { return NxIsFinite(pose); }

// The kit group of a shape is the game object's layer, as in FinalizeCreate. Without a shape there
// is nothing to do, because the next Create reads the layer again.
void ColliderLayersChanged(Morva::Object* receiver, int, MessageData&) {
    Morva::Collider& collider = *static_cast<Morva::Collider*>(receiver);
    if (NxShape* shape = collider.GetShape())
        if (Morva::GameObject* gameObject = collider.GetGameObjectPtr())
            shape->setGroup(uint16_t(gameObject->GetLayer()));
}

// Calls Create and not ReCreate, which returns early without a shape, so an active collider that
// has no shape yet gets one too.
void ColliderForceRecreate(Morva::Object* receiver, int, MessageData&) {
    Morva::Collider& collider = *static_cast<Morva::Collider*>(receiver);
    if (collider.IsActiveAndEnabled()) collider.Create(nullptr);
}

// The int carries the change mask; as unsigned, its top bit can be tested like the other bits in
// TransformChangedShapeSteps.
void ColliderTransformChangedHandler(Morva::Object* receiver, int, MessageData& data) {
    static_cast<Morva::Collider*>(receiver)->TransformChanged(uint32_t(data.data.intValue));
}

}  // namespace

void ColliderPoseFromTransform(const Vector3f& position, const Quaternionf& rotation, NxPose& out) {
    out = KitPose(position, rotation);
}

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Morva::Collider)

Morva::Collider::Collider(MemoryLabel label, int creationMode)
    : Morva::Component(label, creationMode), m_Shape(nullptr), m_IsTrigger(false), m_Enabled(true) {}

// The derived part is already destroyed here, so only the base Cleanup can run; it needs nothing
// but m_Shape.
Morva::Collider::~Collider() { Morva::Collider::Cleanup(); }

template <class TransferFunction>
void Morva::Collider::TransferColliderPart(TransferFunction& transfer) {
    // A type without material support leaves the field out altogether, so changing what
    // SupportsMaterial returns also changes the serialized layout.
    if (SupportsMaterial()) transfer.Transfer(m_Material, "m_Material", 0x800);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 0x800);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

template <class TransferFunction>
void Morva::Collider::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    TransferColliderPart(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Collider)

void Morva::Collider::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kLayersChanged, &ColliderLayersChanged, kMessageNoParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kForceRecreateCollider, &ColliderForceRecreate,
                                              kMessageNoParameter);
    // Registered with an int parameter because the handler reads data.data.intValue; the two have
    // to agree.
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &ColliderTransformChangedHandler,
                                              kMessageIntParameter);
}

// Precondition: the collider is attached to a game object that has a Transform.
Morva::Transform& Morva::Collider::GetComponentTransform() const { return *GetGameObjectPtr()->GetTransform(); }

// A collider without a game object counts as inactive, so AwakeAfterLoad releases its shape and
// does not try to build one.
bool Morva::Collider::IsActiveAndEnabled() const {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Enabled;
}

uint32_t Morva::Collider::GetSupportedMessages() { return Morva::kSupportsTransformChanged; }

// Brings the kit in line with freshly loaded fields. A live shape is updated in place, a missing
// one is created, and an inactive collider loses its shape. Shape classes push their own
// dimensions before calling this.
void Morva::Collider::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    if (IsActiveAndEnabled()) {
        if (m_Shape != nullptr) {
            if (SupportsMaterial()) SetMaterial(m_Material);
            SetIsTrigger(m_IsTrigger);
        }
        if (m_Shape == nullptr) Create(nullptr);
    } else {
        Cleanup();
    }
}

// Sets the actor group from the messages the object listens to: 2 with collision stay, else 1 with
// enter/exit, else 0; a mask with both gives 2. An actor with userData belongs to a Rigidbody and
// may carry other colliders' shapes, so it is left alone.
void Morva::Collider::SupportedMessagesDidChange(uint32_t mask) {
    if (m_Shape == nullptr || m_Shape->getActor().userData != nullptr) return;
    uint16_t group = (mask & Morva::kSupportsCollisionStay) != 0        ? 2
                     : (mask & Morva::kSupportsCollisionEnterExit) != 0 ? 1
                                                                        : 0;
    m_Shape->getActor().setGroup(group);
}

void Morva::Collider::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    Cleanup();
}

// Cleanup does nothing without a shape, so one path serves both directions: disabling releases the
// shape, enabling builds one if the object is active.
void Morva::Collider::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    Cleanup();
    if (m_Shape == nullptr && IsActiveAndEnabled()) Create(nullptr);
}

void Morva::Collider::SetIsTrigger(bool trigger) {
    m_IsTrigger = trigger;
    if (m_Shape == nullptr) return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager, triggers count as hit by rays. Raycasts are switched off only for a
    // trigger while the manager excludes triggers; turning the trigger off clears both flags.
    bool hitTriggers = manager == nullptr || manager->GetRaycastsHitTriggers();
    m_Shape->setFlag(NX_TRIGGER_ENABLE, trigger);
    m_Shape->setFlag(NX_SF_DISABLE_RAYCASTING, trigger && !hitTriggers);
    UpdateRigidbodyMass();
}

// The kit reports min and max, while AABB takes centre and half size: min (0,0,0) and max (2,4,6)
// become centre (1,2,3) and extent (1,2,3). Without a shape the result is a zero-size box at the
// transform, or at the origin without a game object.
AABB Morva::Collider::GetBounds() {
    if (m_Shape != nullptr) {
        NxBounds3 bounds;
        m_Shape->getWorldBounds(bounds);
        Vector3f lo = FromKit(bounds.min), hi = FromKit(bounds.max);
        return AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
    }
    Morva::GameObject* gameObject = GetGameObjectPtr();
    Vector3f position = gameObject != nullptr ? gameObject->GetTransform()->GetPosition() : Vector3f(0, 0, 0);
    return AABB(position, Vector3f(0, 0, 0));
}

// Clamps each axis to the box. For a box from -1 to 1, the point (3,0,0) gives (1,0,0) and a
// squared distance of 4; a point inside comes back unchanged with distance 0.
Vector3f Morva::Collider::ClosestPointOnBounds(const Vector3f& point, float& squaredDistance) {
    AABB bounds = GetBounds();
    Vector3f lo = bounds.GetMin(), hi = bounds.GetMax();
    Vector3f closest(std::clamp(point.x, lo.x, hi.x), std::clamp(point.y, lo.y, hi.y), std::clamp(point.z, lo.z, hi.z));
    squaredDistance = SqrMagnitude(closest - point);
    return closest;
}

void Morva::Collider::Cleanup() {
    if (m_Shape == nullptr) return;
    // Fetched while the shape still exists, and released only after the shape that refers to it is
    // gone.
    NxCCDSkeleton* skeleton = m_Shape->getCCDSkeleton();
    NxActor& actor = m_Shape->getActor();
    // On a body just this shape goes, since the actor belongs to the Rigidbody. A static actor was
    // made for this shape alone, so it is released whole.
    if (actor.userData != nullptr)
        actor.releaseShape(*m_Shape);
    else
        actor.getScene().releaseActor(actor);
    if (skeleton != nullptr && GetPhysicsSDK() != nullptr) GetPhysicsSDK()->releaseCCDSkeleton(*skeleton);
    m_Shape = nullptr;
}

// Does nothing without a shape, so a disabled collider stays out of the scene. If Create fails,
// m_Shape stays null.
void Morva::Collider::ReCreate() {
    if (m_Shape == nullptr) return;
    Cleanup();
    Create(nullptr);
}

// Reads the body the shape sits on now, not the one the hierarchy would give. The two can differ
// after reparenting, until TransformChangedBase re-creates the shape.
Morva::Rigidbody* Morva::Collider::GetRigidbody() const {
    return m_Shape != nullptr ? static_cast<Morva::Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

// No material gives 0 and a material with a negative index gives 0xFFFF, which the callers'
// uint16_t cast preserves.
int Morva::Collider::GetMaterialIndex() const {
    Morva::PhysicMaterial* material = m_Material.Get();
    if (material == nullptr) return 0;
    return material->GetMaterialIndex() < 0 ? 0xFFFF : material->GetMaterialIndex();
}

void Morva::Collider::SetMaterial(PPtr<Morva::PhysicMaterial> material) {
    if (!SupportsMaterial())
        ErrorStringObject(
            std::string("Setting the Material property is not supported for Colliders of type ") + GetClassName() + ".",
            GetInstanceID());
    m_Material = material;
    // GetMaterialIndex reads m_Material, so the field has to be assigned first.
    if (m_Shape != nullptr) m_Shape->setMaterial(uint16_t(GetMaterialIndex()));
}

void Morva::Collider::RecreateIgnoringRigidbody(Morva::Rigidbody* ignore) {
    if (IsActiveAndEnabled()) Create(ignore);
}

// The nearest accepted body wins, starting with the collider's own object; bodies on inactive
// objects and `ignore` are passed over. With bodies on the parent and the grandparent, the
// parent's is found, and ignoring it yields the grandparent's.
Morva::Rigidbody* Morva::Collider::FindNewAttachedRigidbody(Morva::Rigidbody* ignore) {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return nullptr;
    auto accept = [ignore](Morva::GameObject* owner) -> Morva::Rigidbody* {
        Morva::Rigidbody* body =
            static_cast<Morva::Rigidbody*>(owner->FindComponentOfClass(Morva::Rigidbody::kClassID));
        if (body != nullptr && body != ignore && owner->IsActiveInHierarchy()) return body;
        return nullptr;
    };
    if (Morva::Rigidbody* body = accept(gameObject)) return body;
    for (Morva::Transform* parent = gameObject->GetTransform()->GetParent(); parent != nullptr;
         parent = parent->GetParent())
        if (Morva::GameObject* owner = parent->GetGameObjectPtr())
            if (Morva::Rigidbody* body = accept(owner)) return body;
    return nullptr;
}

void Morva::Collider::UpdateRigidbodyMass() {
    if (Morva::Rigidbody* body = GetRigidbody()) body->UpdateMassDistribution();
}

// A non-null body implies a live shape, so m_Shape needs no test of its own. The new skeleton is
// set before the old one is released, so the shape never refers to a released one. The 0.5 matches
// FinalizeCreate.
void Morva::Collider::UpdateCCDSkeleton() {
    Morva::Rigidbody* body = GetRigidbody();
    if (body == nullptr || body->GetCollisionDetectionMode() == 0) return;
    NxCCDSkeleton* old = m_Shape->getCCDSkeleton();
    m_Shape->setCCDSkeleton(CreateCCDSkeleton(0.5f));
    if (old != nullptr && GetPhysicsSDK() != nullptr) GetPhysicsSDK()->releaseCCDSkeleton(*old);
}

void Morva::Collider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) {
    GetComponentTransform().GetPositionAndRotation(position, rotation);
}

// Expresses the shape's world pose in the body's frame, in world units, without dividing by scale.
// With the body at (10,0,0) turned 90 degrees about z and the shape at (10,2,0), the offset
// (0,2,0) becomes (2,0,0). `out` is written even on failure, so use it only when this returns
// true.
bool Morva::Collider::GetRelativeToParentPositionAndRotation(Morva::Transform& transform,
                                                             Morva::Transform& bodyTransform, NxPose& out) {
    (void)transform;
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    Vector3f bodyPosition;
    Quaternionf bodyRotation;
    bodyTransform.GetPositionAndRotation(bodyPosition, bodyRotation);
    Quaternionf inverse = Inverse(bodyRotation);
    out.t = ToKit(RotateVectorByQuat(inverse, position - bodyPosition));
    out.q = ToKit(Normalize(inverse * rotation));
    if (!ColliderPoseIsFinite(out)) {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return false;
    }
    return true;
}

void Morva::Collider::FetchPoseFromTransform() {
    if (m_Shape == nullptr) return;
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    m_Shape->setGlobalPose(KitPose(position, rotation));
}

void Morva::Collider::TransformChangedBase(uint32_t mask) {
    if (m_Shape == nullptr || (mask & kParentingChanged) == 0) return;
    // Reparenting below the same body keeps the shape; its new pose is handled by the shape steps
    // that follow.
    if (GetRigidbody() != FindNewAttachedRigidbody(nullptr)) ReCreate();
}

// Tests m_Shape again because the base step may have re-created it without success.
void Morva::Collider::TransformChangedShapeSteps(uint32_t mask, bool updateMass) {
    if (m_Shape == nullptr) return;
    if (Morva::Rigidbody* body = GetRigidbody()) {
        NxPose pose;
        Morva::GameObject* bodyObject = body->GetGameObjectPtr();
        if (bodyObject != nullptr &&
            GetRelativeToParentPositionAndRotation(GetComponentTransform(), *bodyObject->GetTransform(), pose))
            m_Shape->setLocalPose(pose);
        // A collider on the body's own object moves along with it, so its mass contribution
        // changes only with scale or when the top mask bit forces a refresh, as the box's
        // SetCenter does. On a child object any move may shift the mass.
        if (updateMass &&
            (bodyObject != GetGameObjectPtr() || (mask & kScaleChanged) != 0 || (mask & 0x80000000u) != 0))
            UpdateRigidbodyMass();
    } else {
        FetchPoseFromTransform();
    }
    if ((mask & kScaleChanged) != 0) ScaleChanged();
}

void Morva::Collider::TransformChanged(uint32_t mask) {
    TransformChangedBase(mask);
    TransformChangedShapeSteps(mask, true);
}

// Expects m_Shape to be null, which each Create ensures with Cleanup. Every early return leaves it
// null, so a failure looks like a collider that was never created.
void Morva::Collider::FinalizeCreate(NxShapeDesc& desc, bool setMaterial, Morva::Rigidbody* ignore) {
    NxScene* scene = GetPhysicsScene();
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (scene == nullptr || gameObject == nullptr) return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_IsTrigger) {
        desc.shapeFlags |= NX_TRIGGER_ENABLE;
        if (manager != nullptr && !manager->GetRaycastsHitTriggers()) desc.shapeFlags |= NX_SF_DISABLE_RAYCASTING;
    }
    Morva::Rigidbody* body = FindNewAttachedRigidbody(ignore);
    desc.userData = this;
    if (setMaterial) desc.materialIndex = uint16_t(GetMaterialIndex());
    desc.group = uint16_t(gameObject->GetLayer());
    if (!desc.isValid()) {
        ErrorStringObject(
            "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
            GetInstanceID());
        return;
    }
    const char* noActor =
        "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
    if (body != nullptr) {
        // The collider may get here before its body has an actor, so the body is asked to create
        // it now.
        if (body->GetActor() == nullptr) body->Create(true);
        NxActor* actor = body->GetActor();
        if (actor == nullptr) {
            ErrorStringObject(noActor, GetInstanceID());
            return;
        }
        if (body->GetCollisionDetectionMode() != 0) {
            if (body->GetCollisionDetectionMode() == 2) desc.shapeFlags |= NX_SF_DYNAMIC_DYNAMIC_CCD;
            desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
        }
        NxPose pose;
        Morva::GameObject* bodyObject = body->GetGameObjectPtr();
        if (bodyObject != nullptr &&
            GetRelativeToParentPositionAndRotation(GetComponentTransform(), *bodyObject->GetTransform(), pose)) {
            desc.localPose = pose;
            m_Shape = actor->createShape(desc);
        }
        if (m_Shape == nullptr) {
            // No shape took over the skeleton, so it has to be released here.
            if (desc.ccdSkeleton != nullptr) GetPhysicsSDK()->releaseCCDSkeleton(*desc.ccdSkeleton);
            return;
        }
        // Passes the actor's current mass back in, so the total stays the same and only its
        // distribution follows the new shape.
        if (!m_IsTrigger && GetClassID() != kRaycastColliderClassIDForMass)
            actor->updateMassFromShapes(0, actor->getMass());
        return;
    }
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&desc);
    NxActor* actor = scene->createActor(actorDesc);
    if (actor == nullptr) {
        ErrorStringObject(noActor, GetInstanceID());
        return;
    }
    // The actor was described with a single shape, so index 0 is this collider's. The description
    // held no pose, hence the placement next; the group is set last because that call needs
    // m_Shape.
    m_Shape = actor->getShapes()[0];
    FetchPoseFromTransform();
    SupportedMessagesDidChange(gameObject->GetSupportedMessages());
}
