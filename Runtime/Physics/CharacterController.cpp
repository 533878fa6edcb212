/*
 * Runs a kit capsule controller on behalf of a component. Create turns the serialized sizes into a
 * kit capsule, Move sweeps that capsule and writes where it ended to the Transform, and SimpleMove
 * and AnimatorMove build up a vertical speed from gravity before they call Move. Hits arrive
 * through one report object shared by the controllers, so Move empties it before the sweep and
 * takes its contents before scripts run. CreateControllerManager has to run before Create can make
 * anything. The collision flags of the last finished move decide whether the next SimpleMove
 * counts as grounded.
 */
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/Meshes/GameObjectBounds.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

namespace {

// Floor for the capsule sizes, so a zero scale or a radius larger than half the height still gives
// positive numbers.
constexpr float kControllerMinimumSize = 0.00001f;
// The bit for contact underneath, the same 4 that IsGrounded tests.
constexpr uint32_t kControllerBelow = 4;

// The hits of the running move; Move takes them out before it sends any message.
class ControllerHitReport final : public NxUserControllerHitReport {
  public:
    // Runs inside the kit's move call. A hit is recorded when the moving object has a handler for
    // the message, so objects without one cost no record. The values are copied because they are
    // read after the sweep has returned.
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override {
        auto* component = static_cast<Morva::CharacterController*>(hit.controller->getUserData());
        Morva::GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr || !gameObject->WillHandleMessage(kControllerColliderHit)) return NX_ACTION_NONE;
        records.push_back(
            ControllerHitRecord{hit.shape != nullptr ? static_cast<Morva::Collider*>(hit.shape->userData) : nullptr,
                                Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z)),
                                FromKit(hit.worldNormal), FromKit(hit.dir), hit.length});
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
    std::vector<ControllerHitRecord> records;
};

ControllerHitReport s_ControllerHitReport;
NxControllerManager* s_ControllerManager = nullptr;
ControllerHitScriptingBuilder s_ControllerHitBuilder = nullptr;

// The receiver is cast without a check; registration under this class's ID is what makes that
// valid. The record is passed by reference, so the sender sees the handled mark that AnimatorMove
// sets.
void ControllerAnimatorMoveHandler(Morva::Object* receiver, int, MessageData& data) {
    static_cast<Morva::CharacterController*>(receiver)->AnimatorMove(
        *reinterpret_cast<AnimatorMoveRecord*>(data.data.pointer));
}

// Picks the object's row of the layer matrix: layer 8 gives matrix[8], whose bits are the layers
// it may hit. Without a manager, or with a layer past the end of the matrix, the mask has its 32
// bits set and filters nothing out.
uint32_t ControllerLayerMask(const Morva::GameObject& gameObject) {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr) return 0xffffffffu;
    const std::vector<uint32_t>& matrix = manager->GetLayerCollisionMatrix();
    const size_t layer = gameObject.GetLayer();
    return layer < matrix.size() ? matrix[layer] : 0xffffffffu;
}

float ControllerGravityY() {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity().y : -9.81f;
}

// Zero without a time manager, which makes both the gravity step and the SimpleMove motion zero.
float ControllerDeltaTime() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

}  // namespace

void SetControllerHitScriptingBuilder(ControllerHitScriptingBuilder builder) { s_ControllerHitBuilder = builder; }

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::CharacterController)

Morva::CharacterController::CharacterController(MemoryLabel label, int creationMode)
    : Morva::Collider(label, creationMode),
      m_Controller(nullptr),
      m_MinMoveDistance(0),
      m_SkinWidth(0.08f),
      m_SlopeLimit(45),
      m_StepOffset(0.3f),
      m_Height(2),
      m_Radius(0.3f),
      m_Center(0, 0, 0),
      m_DetectCollisions(true),
      m_VerticalSpeed(0),
      m_Velocity(0, 0, 0),
      m_SimpleMoveVelocity(0, 0, 0),
      m_CollisionFlags(0) {}

// The qualified call binds to this class's Cleanup, which also clears m_Shape before the Collider
// destructor runs.
Morva::CharacterController::~CharacterController() { Morva::CharacterController::Cleanup(); }

// The Collider's material, trigger and enabled fields are not part of this class's form.
template <class TransferFunction>
void Morva::CharacterController::Transfer(TransferFunction& transfer) {
    Morva::Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::CharacterController)

void Morva::CharacterController::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &ControllerAnimatorMoveHandler,
                                              kMessageRootMotionParameter);
}

void Morva::CharacterController::CreateControllerManager() {
    // A repeated call keeps the existing manager, so controllers made from it stay valid.
    if (s_ControllerManager == nullptr) s_ControllerManager = NxCreateControllerManager(nullptr);
    FillPendingHook(PendingHook::CharacterControllerManager);
}

void Morva::CharacterController::ReleaseControllerManager() {
    NxReleaseControllerManager(s_ControllerManager);
    // With the pointer null, a later Create returns early and Cleanup drops its pointers without
    // calling the manager.
    s_ControllerManager = nullptr;
}

void Morva::CharacterController::Reset() {
    Super::Reset();
    m_MinMoveDistance = 0;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45;
    m_StepOffset = 0.3f;
    m_Height = 2;
    m_Radius = 0.3f;
    m_Center = Vector3f(0, 0, 0);
}

// Sized to enclose the object's local bounds (its visible renderer's, else its mesh filter's mesh)
// measured from the pivot; the centre stays. Without bounds the controller takes 0.5 and 2.
void Morva::CharacterController::ResetInContext() {
    AABB bounds;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetObjectLocalBounds(*gameObject, bounds)) {
        // The top corner is measured from the pivot, not from the bounds' centre. Bounds centred
        // at (0, 1, 0) with extent (0.5, 1, 0.5) have their top at (0.5, 2, 0.5), giving radius
        // 0.5 and height 4: the capsule reaches from -2 to 2 around the pivot.
        const Vector3f top = bounds.GetCenter() + bounds.GetExtent();
        m_Radius = std::max(top.x, top.z);
        m_Height = 2 * top.y;
    } else {
        m_Radius = 0.5f;
        m_Height = 2;
    }
}

void Morva::CharacterController::AwakeAfterLoad(int awakeMode) {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy()) Create(nullptr);
    Super::AwakeAfterLoad(awakeMode);
}

void Morva::CharacterController::SetIsTrigger(bool trigger) {
    if (trigger) ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    // Cleared whatever the argument was, so the flag stays false after a refused request.
    m_IsTrigger = false;
}

void Morva::CharacterController::GetScaledSizes(float& radius, float& height) const {
    Vector3f s = GetComponentTransform().GetWorldScaleLossy();
    radius = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    height = std::max(std::fabs(m_Height * s.y), kControllerMinimumSize) - 2.0f * radius;
    height = std::max(height, kControllerMinimumSize);
    radius = std::max(radius, kControllerMinimumSize);
}

Vector3f Morva::CharacterController::WorldCenter() const { return GetComponentTransform().TransformPoint(m_Center); }

AABB Morva::CharacterController::GetBounds() {
    if (m_Shape == nullptr) return Super::GetBounds();
    float r, h;
    GetScaledSizes(r, h);
    // Half the cylinder plus one cap: 1.4 * 0.5 + 0.3 = 1, half of the full height 2.
    return AABB(WorldCenter(), Vector3f(r, h * 0.5f + r, r));
}

// Builds the kit controller from the current fields, replacing one that exists. Slope limit and
// skin width are handed over here; their setters store just the field, so a new value reaches the
// kit at the next Create. The rigidbody argument is not used.
void Morva::CharacterController::Create(Morva::Rigidbody*) {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    NxScene* scene = GetPhysicsScene();
    if (gameObject == nullptr || scene == nullptr || s_ControllerManager == nullptr) return;
    NxCapsuleControllerDesc desc;
    const Vector3f centre = WorldCenter();
    desc.position = NxExtendedVec3{double(centre.x), double(centre.y), double(centre.z)};
    desc.upDirection = NX_Y;
    // The kit takes the cosine of the steepest slope: 45 degrees becomes about 0.707. Beyond 90
    // degrees the cosine turns negative and is held at 0.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit / 360.0f * 2.0f * 3.1415927f));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    GetScaledSizes(desc.radius, desc.height);
    desc.climbingMode = 1;
    desc.callback = &s_ControllerHitReport;
    desc.interactionFlag = NXIF_INTERACTION_USE_FILTER;
    desc.userData = this;
    // The old controller goes first and both pointers are cleared, so a refused description leaves
    // the component without a controller instead of with a released one.
    if (m_Controller != nullptr) {
        s_ControllerManager->releaseController(*m_Controller);
        m_Controller = nullptr;
        m_Shape = nullptr;
    }
    m_Controller = s_ControllerManager->createController(scene, desc);
    if (m_Controller == nullptr) {
        ErrorStringObject(
            "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
            GetInstanceID());
        return;
    }
    m_Shape = m_Controller->getActor()->getShapes()[0];
    // Lets a hit on this capsule be traced back to its collider, as onShapeHit does with the shape
    // it is given.
    m_Shape->userData = this;
    m_Shape->setGroup(uint16_t(gameObject->GetLayer()));
    // Detection may have been switched while no controller existed, so the stored choice is
    // applied to the new one.
    m_Controller->setCollision(m_DetectCollisions);
}

void Morva::CharacterController::Cleanup() {
    if (m_Controller != nullptr && s_ControllerManager != nullptr)
        s_ControllerManager->releaseController(*m_Controller);
    m_Controller = nullptr;
    m_Shape = nullptr;
}

void Morva::CharacterController::ScaleChanged() {
    if (m_Controller == nullptr) return;
    float r, h;
    GetScaledSizes(r, h);
    m_Controller->setRadius(r);
    m_Controller->setHeight(h);
}

// Follows transform changes made from outside. A new position places the capsule there directly,
// without a sweep, and drops the gathered fall speed so it does not carry over. Move keeps its own
// position write away from here.
void Morva::CharacterController::TransformChanged(uint32_t mask) {
    if (m_Controller == nullptr) return;
    if ((mask & kScaleChanged) != 0) ScaleChanged();
    if ((mask & kPositionChanged) != 0) {
        const Vector3f centre = WorldCenter();
        m_Controller->setPosition(NxExtendedVec3{double(centre.x), double(centre.y), double(centre.z)});
        m_VerticalSpeed = 0;
    }
}

void Morva::CharacterController::SetHeight(float height) {
    m_Height = height;
    ScaleChanged();
}

void Morva::CharacterController::SetRadius(float radius) {
    m_Radius = radius;
    ScaleChanged();
}

void Morva::CharacterController::SetStepOffset(float offset) {
    m_StepOffset = offset;
    if (m_Controller != nullptr) m_Controller->setStepOffset(offset);
}

void Morva::CharacterController::SetDetectCollisions(bool detect) {
    m_DetectCollisions = detect;
    if (m_Controller != nullptr) m_Controller->setCollision(detect);
}

// Returns the kit's collision flags, or 0 without a controller. The order matters: sweep, hit
// messages, stored state, then the transform.
int Morva::CharacterController::Move(const Vector3f& motion) {
    if (m_Controller == nullptr) return 0;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    const NxExtendedVec3 before = m_Controller->getDebugPosition();
    m_Controller->reportSceneChanged();
    uint32_t flags = 0;
    s_ControllerHitReport.records.clear();
    m_Controller->move(ToKit(motion), ControllerLayerMask(*gameObject), m_MinMoveDistance, flags, 1.0f, nullptr);

    // The hits go out after the move; a script that disables the controller ends the move here.
    const bool wasDisabled = IsImmediateDestructionDisabled();
    SetDisableImmediateDestruction(true);
    std::vector<ControllerHitRecord> records;
    // A handler may itself call Move on a controller, which clears the shared list. Swapping the
    // records into a local vector keeps this loop's data intact.
    records.swap(s_ControllerHitReport.records);
    for (const ControllerHitRecord& record : records) {
        MessageData data;
        data.type = kMessageScriptingObjectParameter;
        data.scriptingObject = s_ControllerHitBuilder != nullptr ? s_ControllerHitBuilder(*this, record) : nullptr;
        gameObject->SendMessageToComponents(kControllerColliderHit, data);
        // This exit leaves the stored flags, the velocity and the transform as they were, but
        // still puts the destruction setting back.
        if (m_Controller == nullptr) {
            SetDisableImmediateDestruction(wasDisabled);
            return int(flags);
        }
    }
    SetDisableImmediateDestruction(wasDisabled);

    m_CollisionFlags = int32_t(flags);
    // Landing ends the fall; otherwise gravity would keep adding up while standing. An upward
    // speed is kept.
    if ((flags & kControllerBelow) != 0 && m_VerticalSpeed < 0) m_VerticalSpeed = 0;
    const NxExtendedVec3 after = m_Controller->getFilteredPosition();
    const Vector3f newPosition(float(after.x), float(after.y), float(after.z));
    TimeManager* time = GetTimeManagerPtr();
    const float inverseDelta = time != nullptr ? time->GetInverseDeltaTime() : 0.0f;
    // Comes from the distance covered, not from the motion asked for, so a blocked move shows as
    // slow. Covering 0.1 units with an inverse delta of 50 gives 5 units per second.
    m_Velocity = (newPosition - Vector3f(float(before.x), float(before.y), float(before.z))) * inverseDelta;

    // The controller's own move is not a transform change it should react to.
    MessageHandlers& handlers = GetMessageHandlers();
    const int message = kTransformChanged.messageID;
    const ClassMessageHandlers* own = handlers.GetClassHandlers(kClassID);
    const bool handles = own != nullptr && own->HasHandler(kTransformChanged);
    // If TransformChanged ran for the write below, it would reset m_VerticalSpeed and SimpleMove
    // could not build up a fall. The switch goes by class ID, not by object, so it is restored
    // right after the write.
    if (message >= 0) handlers.SetMessageSupported(kClassID, message, false);
    // The kit reports the capsule's centre; passing m_Center lets the transform place its pivot so
    // that the centre lands there.
    gameObject->GetTransform()->SetPositionWithLocalOffset(newPosition, m_Center);
    if (message >= 0) handlers.SetMessageSupported(kClassID, message, handles);
    return int(flags);
}

// Takes a speed in units per second and ignores its Y. Grounded means the previous move touched
// below; in the air the last grounded horizontal speed carries on, so the caller cannot steer.
// With dt 0.02 and gravity -9.81 a standing controller gets speed -0.1962 and moves down by about
// 0.0039, which presses it to the ground and renews the flag.
bool Morva::CharacterController::SimpleMove(const Vector3f& speed) {
    const float dt = ControllerDeltaTime();
    m_VerticalSpeed += dt * ControllerGravityY();
    Vector3f velocity;
    if ((m_CollisionFlags & kControllerBelow) != 0) {
        velocity = Vector3f(speed.x, m_VerticalSpeed, speed.z);
        m_SimpleMoveVelocity = Vector3f(speed.x, 0, speed.z);
    } else {
        velocity = Vector3f(m_SimpleMoveVelocity.x, m_VerticalSpeed, m_SimpleMoveVelocity.z);
    }
    return (Move(velocity * dt) & kControllerBelow) != 0;
}

// Blends the animation's vertical step with gravity by a weight held to 0..1. With dt 0.02,
// vertical speed -1, animated step 0.1 and weight 0.25 the result is -0.005 + 0.075 = 0.07. When
// disabled it returns before touching the record, so handled keeps its value.
void Morva::CharacterController::AnimatorMove(AnimatorMoveRecord& record) {
    if (!m_Enabled) return;
    const float dt = ControllerDeltaTime();
    m_VerticalSpeed += dt * ControllerGravityY();
    const float w = std::clamp(record.gravityWeight, 0.0f, 1.0f);
    const Vector3f motion(record.deltaPosition.x, dt * m_VerticalSpeed * w + record.deltaPosition.y * (1.0f - w),
                          record.deltaPosition.z);
    Move(motion);
    if (Morva::GameObject* gameObject = GetGameObjectPtr()) gameObject->GetTransform()->SetRotation(record.rotation);
    record.handled = true;
}
