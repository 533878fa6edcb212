/*
 * Ties a game object to an agent in the navigation crowd. Settings are clamped, scaled by the
 * transform and pushed to the crowd; destinations are projected onto the mesh and become path
 * requests. After a crowd step, UpdateAfterCrowd handles stopping and repathing, and
 * UpdateTransform copies the simulated position and heading back. m_CrowdHandle is the shared
 * state that nearly everything checks: while it is negative there is no crowd agent, and most
 * calls do nothing or return a neutral value.
 */
#include "Runtime/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavigationBounds.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

using namespace MorvaNav;

namespace {
// Doubles as "not set" for the destinations and the facing angle.
constexpr float kAgentInfinity = std::numeric_limits<float>::infinity();

// Plain function that the message table can call; the integer parameter carries the mask of what
// changed.
void NavMeshAgentTransformChanged(Morva::Object* receiver, int, MessageData& data) {
    static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data.data.intValue));
}

// Stored and scripted sizes may be NaN or infinite: NaN takes the low end, the rest is clamped.
float AgentSizeInRange(float value, float low, float high) { return value >= low ? std::min(value, high) : low; }
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(NavMeshAgent)

NavMeshAgent::NavMeshAgent(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode),
      m_Radius(0.5f),
      m_Speed(3.5f),
      m_Acceleration(8),
      avoidancePriority(50),
      m_AngularSpeed(120),
      m_StoppingDistance(0),
      m_AutoTraverseOffMeshLink(true),
      m_AutoBraking(true),
      m_AutoRepath(true),
      m_Height(2),
      m_BaseOffset(0),
      m_WalkableMask(0xffffffffu),
      m_ObstacleAvoidanceType(4),
      m_Destination(kAgentInfinity, kAgentInfinity, kAgentInfinity),
      m_RequestedDestination(kAgentInfinity, kAgentInfinity, kAgentInfinity),
      m_FacingAngle(kAgentInfinity) {}

NavMeshAgent::~NavMeshAgent() = default;

// The handler is registered for the class, not per agent, which is why UpdateTransform can switch
// it off with a single flag.
void NavMeshAgent::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &NavMeshAgentTransformChanged,
                                              kMessageIntParameter);
}

template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(avoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // Three bools leave the stream at an odd offset, so it is aligned before the next float.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

void NavMeshAgent::Reset() {
    Super::Reset();
    // These repeat the constructor's defaults. The crowd handle and destinations are left alone,
    // and the new values are not pushed to the crowd here.
    m_Radius = 0.5f;
    m_Speed = 3.5f;
    m_Acceleration = 8;
    avoidancePriority = 50;
    m_AngularSpeed = 120;
    m_StoppingDistance = 0;
    m_AutoTraverseOffMeshLink = m_AutoBraking = m_AutoRepath = true;
    m_Height = 2;
    m_BaseOffset = 0;
    m_WalkableMask = 0xffffffffu;
    m_ObstacleAvoidanceType = 4;
    m_UpdatePosition = m_UpdateRotation = true;
}

void NavMeshAgent::CheckConsistency() {
    Super::CheckConsistency();
    // BuildCrowdParams computes 99 minus this value, so the limits keep the crowd's priority
    // within 0 to 99 too.
    avoidancePriority = std::clamp<int32_t>(avoidancePriority, 0, 99);
    m_Speed = AgentSizeInRange(m_Speed, 0.0f, 1e15f);
    // Written as a negated comparison so that NaN, for which every comparison is false, also
    // becomes 0.
    if (!(m_StoppingDistance > 0)) m_StoppingDistance = 0;
    if (!(m_Acceleration > 0)) m_Acceleration = 0;
    if (!(m_AngularSpeed > 0)) m_AngularSpeed = 0;
    m_Height = AgentSizeInRange(m_Height, 1e-5f, 1e15f);
    m_Radius = AgentSizeInRange(m_Radius, 1e-5f, 1e15f);
    if (!std::isfinite(m_BaseOffset)) m_BaseOffset = 0;
}

// Fits the agent to the object's local bounds, or to fixed defaults when there are none. Bounds
// centred on the pivot with extents (0.5, 1, 0.5) give radius 0.5, height 2 and base offset 1.
void NavMeshAgent::ResetInContext() {
    Vector3f center, extents;
    float radius = 0.5f, height = 2.0f, baseOffset = 0.0f;
    if (GetNavigationObjectLocalBounds(GetGameObjectPtr(), center, extents)) {
        radius = std::max(center.x + extents.x, center.z + extents.z);
        height = 2 * (center.y + extents.y);
        baseOffset = center.y + extents.y;
    }
    m_Radius = std::max(radius, 1e-5f);
    UpdateCrowdParams();
    m_Height = std::max(height, 1e-5f);
    UpdateCrowdParams();
    m_BaseOffset = baseOffset;
    NavMeshCrowd* crowd = GetCrowd();
    // The base offset has just changed, so the object is moved to put its feet back on the crowd's
    // position.
    if (crowd != nullptr && m_CrowdHandle >= 0 && m_UpdatePosition) {
        const float* p = crowd->GetAgent(m_CrowdHandle).npos;
        GetGameObjectPtr()->GetTransform()->SetPositionWithLocalOffset(Vector3f(p[0], p[1], p[2]),
                                                                       Vector3f(0, -m_BaseOffset, 0));
    }
}

void NavMeshAgent::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    UpdateCrowdParams();
}

NavMeshCrowd* NavMeshAgent::GetCrowd() const {
    NavMeshManager* manager = GetNavMeshManagerPtr();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

// The feet lie m_BaseOffset below the pivot in local space, so rotation and scale apply. With a
// pivot at y 5 and an offset of 1, an upright object has its feet at 4, or at 3 when scaled by 2.
Vector3f NavMeshAgent::GetFeetPoint() const {
    return GetGameObjectPtr()->GetTransform()->TransformPoint(Vector3f(0, -m_BaseOffset, 0));
}

CrowdAgentParams NavMeshAgent::BuildCrowdParams() const {
    Vector3f s(1, 1, 1);
    // Without a game object the scale stays 1.
    if (Morva::GameObject* go = GetGameObjectPtr()) s = go->GetTransform()->GetWorldScaleLossy();
    CrowdAgentParams p;
    // The larger horizontal scale counts, and absolute values cope with mirrored objects: radius
    // 0.5 at scale (2, 1, -3) becomes 1.5. The lower bound keeps the size above zero when the
    // scale is zero.
    p.radius = std::max(m_Radius * std::max(std::fabs(s.x), std::fabs(s.z)), 1e-5f);
    p.height = std::max(m_Height * std::fabs(s.y), 1e-5f);
    p.maxAcceleration = m_Acceleration;
    p.maxSpeed = m_Speed;
    // The order is reversed for the crowd: 0 becomes 99 and the default 50 becomes 49.
    p.priority = 99 - avoidancePriority;
    p.obstacleAvoidanceType = static_cast<uint8_t>(m_ObstacleAvoidanceType);
    p.walkableMask = m_WalkableMask;
    p.updateFlags = static_cast<uint8_t>((m_ObstacleAvoidanceType != 0 ? kCrowdAvoidObstacles : 0) |
                                         (m_AutoTraverseOffMeshLink ? kCrowdTraverseOffMesh : 0) |
                                         (m_AutoBraking ? kCrowdAutoBrake : 0));
    return p;
}

// Clamps first, so the crowd gets only checked values. Without a crowd agent the clamping is all
// that happens.
void NavMeshAgent::UpdateCrowdParams() {
    CheckConsistency();
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd != nullptr && m_CrowdHandle >= 0) crowd->SetAgentParams(m_CrowdHandle, BuildCrowdParams());
}

void NavMeshAgent::CreateCrowdAgent() {
    NavMeshManager* manager = GetNavMeshManagerPtr();
    NavMeshCrowd* crowd = GetCrowd();
    // Only a warning: the handle is left as it was, and OnNavMeshAdded tries again while it is
    // negative.
    if (manager == nullptr || crowd == nullptr || manager->GetCrowdQuery() == nullptr) {
        ReportLogMessage("Failed to create agent because there is no valid NavMesh", __LINE__, kLogModeWarning,
                         GetInstanceID());
        return;
    }
    const Vector3f feet = GetFeetPoint();
    const float p[3] = {feet.x, feet.y, feet.z};
    if (!crowd->AddAgent(p, BuildCrowdParams(), &m_CrowdHandle)) {
        ReportLogMessage("Failed to create agent because it is not close enough to the NavMesh", __LINE__,
                         kLogModeWarning, GetInstanceID());
        return;
    }
    const CrowdAgent& agent = crowd->GetAgent(m_CrowdHandle);
    // The agent starts out with its own place as target. m_HasDestination is not set here, so this
    // alone never triggers a repath.
    m_LastTargetPolygon = agent.corridor.GetFirstPoly();
    const float* pos = agent.corridor.GetPos();
    m_Destination = m_RequestedDestination = Vector3f(pos[0], pos[1], pos[2]);
    m_FacingAngle = kAgentInfinity;
    // Costs are handed over per agent, with 1 for every layer when there is no layer table.
    float costs[NavMeshLayers::kLayerCount];
    NavMeshLayers* layers = GetNavMeshLayersPtr();
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i) costs[i] = layers != nullptr ? layers->GetLayerCost(i) : 1.0f;
    crowd->SetAreaCosts(m_CrowdHandle, costs, NavMeshLayers::kLayerCount);
}

void NavMeshAgent::RemoveCrowdAgent() {
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd != nullptr && m_CrowdHandle >= 0) crowd->RemoveAgent(&m_CrowdHandle);
    // Cleared even when the crowd is already gone, so no stale handle survives.
    m_CrowdHandle = -1;
    m_LastTargetPolygon = -1;
}

void NavMeshAgent::AddToManager() {
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr) return;
    // Registration comes first and stands even if no crowd agent can be created.
    manager->RegisterAgent(*this);
    CreateCrowdAgent();
}

void NavMeshAgent::RemoveFromManager() {
    // Undone in the reverse order of AddToManager.
    RemoveCrowdAgent();
    if (NavMeshManager* manager = GetNavMeshManagerPtr()) manager->UnregisterAgent(*this);
}

// Reacts to changes made from outside; UpdateTransform keeps its own writes from arriving here.
void NavMeshAgent::OnTransformChanged(uint32_t mask) {
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd == nullptr || m_CrowdHandle < 0) return;
    if (mask & kPositionChanged) {
        const Vector3f feet = GetFeetPoint();
        const float p[3] = {feet.x, feet.y, feet.z};
        crowd->MoveAgent(m_CrowdHandle, p);
    }
    // Makes UpdateFacing read the heading from the transform again instead of turning on from the
    // old one.
    if (mask & kRotationChanged) m_FacingAngle = kAgentInfinity;
    // Radius and height depend on the world scale.
    if (mask & kScaleChanged) UpdateCrowdParams();
}

bool NavMeshAgent::SetDestination(const Vector3f& target) {
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd == nullptr || m_CrowdHandle < 0) {
        ErrorStringObject("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.",
                          GetInstanceID());
        return false;
    }
    // The wish is stored before anything can fail, so UpdateAfterCrowd can retry it even when this
    // call returns false.
    m_RequestedDestination = target;
    m_HasDestination = true;
    const float t[3] = {target.x, target.y, target.z};
    PolyRef ref = 0;
    float nearest[3];
    crowd->GetQuery()->FindNearestPoly(t, crowd->GetQueryExtents(), crowd->GetFilter(m_CrowdHandle), &ref, nearest);
    // No polygon near the target: the previous m_Destination and path request stay as they were.
    if (ref == 0) return false;
    // A full path request is made only for a new polygon or an outdated path. A target that moves
    // within the same polygon just shifts the end of the current path.
    if (m_LastTargetPolygon == -1 || m_LastTargetPolygon != static_cast<int64_t>(ref) || IsPathStale()) {
        if (!crowd->RequestMoveTarget(m_CrowdHandle, ref, nearest)) return false;
        // Recorded only once the request is accepted, so a refused one is not mistaken for the
        // current target.
        m_LastTargetPolygon = ref;
    } else if (!crowd->AdjustMoveTarget(m_CrowdHandle, static_cast<PolyRef>(m_LastTargetPolygon), nearest)) {
        return false;
    }
    // This is the point on the mesh, which can differ from the raw target kept in
    // m_RequestedDestination.
    m_Destination = Vector3f(nearest[0], nearest[1], nearest[2]);
    return true;
}

float NavMeshAgent::GetRemainingDistance() {
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd == nullptr || m_CrowdHandle < 0) {
        ErrorStringObject(
            "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.",
            GetInstanceID());
        return kAgentInfinity;
    }
    return crowd->GetRemainingDistance(m_CrowdHandle);
}

bool NavMeshAgent::IsOnOffMeshLink() const {
    NavMeshCrowd* crowd = GetCrowd();
    return crowd != nullptr && m_CrowdHandle >= 0 && crowd->GetAgent(m_CrowdHandle).state == kCrowdAgentOffMesh;
}
bool NavMeshAgent::IsPathValid() const {
    NavMeshCrowd* crowd = GetCrowd();
    return crowd != nullptr && m_CrowdHandle >= 0 &&
           (crowd->GetAgent(m_CrowdHandle).corridor.flags & PathCorridor::kPathValid) != 0;
}
bool NavMeshAgent::IsPathPartial() const {
    NavMeshCrowd* crowd = GetCrowd();
    return crowd != nullptr && m_CrowdHandle >= 0 &&
           (crowd->GetAgent(m_CrowdHandle).corridor.flags & PathCorridor::kPathPartial) != 0;
}
// A path is stale when its corridor has version 0 or a version other than the mesh's: one made at
// version 3 is stale once the mesh is at 4. Without a crowd agent the answer is false.
bool NavMeshAgent::IsPathStale() const {
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd == nullptr || m_CrowdHandle < 0) return false;
    const PathCorridor& c = crowd->GetAgent(m_CrowdHandle).corridor;
    return c.meshVersion == 0 || c.meshVersion != crowd->GetMesh()->GetVersion();
}
// While walking, at least one corner must lie ahead; waiting for or crossing an off-mesh link
// counts as having a path regardless of corners.
bool NavMeshAgent::HasPath() const {
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd == nullptr || m_CrowdHandle < 0 || m_LastTargetPolygon == -1) return false;
    const CrowdAgent& a = crowd->GetAgent(m_CrowdHandle);
    return a.state == kCrowdAgentOffMesh || a.state == kCrowdAgentWaitingOffMesh ||
           (a.state == kCrowdAgentWalking && a.ncorners > 0);
}
PolyRef NavMeshAgent::GetOffMeshLinkPolygon() const {
    NavMeshCrowd* crowd = GetCrowd();
    return crowd != nullptr && m_CrowdHandle >= 0 ? crowd->GetOffMeshAnimation(m_CrowdHandle).polyRef : 0;
}
void NavMeshAgent::SetOffMeshLinkPolygon(PolyRef ref) {
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd != nullptr && m_CrowdHandle >= 0) crowd->SetOffMeshAnimationPolygon(m_CrowdHandle, ref);
}

void NavMeshAgent::OnNavMeshAdded() {
    if (m_CrowdHandle < 0) {
        CreateCrowdAgent();
        return;
    }
    NavMeshCrowd* crowd = GetCrowd();
    // The remembered polygon predates the mesh change. Forgetting it makes SetDestination send a
    // full request.
    m_LastTargetPolygon = -1;
    // An agent that can't be placed again is taken out of the crowd.
    if (!crowd->ReplaceAgent(m_CrowdHandle)) {
        crowd->RemoveAgent(&m_CrowdHandle);
        return;
    }
    // The raw target is used, so it is projected afresh onto the changed mesh.
    if (m_AutoRepath && m_HasDestination) SetDestination(m_RequestedDestination);
}

void NavMeshAgent::UpdateAfterCrowd() {
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd == nullptr || m_CrowdHandle < 0) return;
    const float d = GetRemainingDistance();
    // The comparison is strict: with a stopping distance of 2, a remaining 1.5 stops the agent and
    // exactly 2 does not. HasPath keeps an agent without a path from counting as arrived.
    m_InsideStoppingDistance = d < m_StoppingDistance && HasPath();
    // Decided anew on each call, so a stopped agent moves on once its target is farther away.
    if (m_InsideStoppingDistance)
        crowd->StopAgent(m_CrowdHandle);
    else
        crowd->ResumeAgent(m_CrowdHandle);
    if (!m_AutoRepath || !m_HasDestination) return;
    const CrowdAgent& a = crowd->GetAgent(m_CrowdHandle);
    const bool valid = (a.corridor.flags & PathCorridor::kPathValid) != 0;
    const bool partial = (a.corridor.flags & PathCorridor::kPathPartial) != 0;
    // An invalid path is always requested again. A partial one is retried only when the mesh has
    // changed since and the agent is within its radius of the path's end, and not during an
    // off-mesh crossing.
    if (!valid || (partial && a.state != kCrowdAgentOffMesh && IsPathStale() && d <= a.params.radius)) {
        // Forces a full request even if the target is still in the same polygon.
        m_LastTargetPolygon = -1;
        SetDestination(m_RequestedDestination);
    }
}

void NavMeshAgent::UpdateFacing(float dt) {
    Morva::Transform* transform = GetGameObjectPtr()->GetTransform();
    // Infinity means no heading is held yet, so the turn starts from the transform's current yaw.
    if (std::isinf(m_FacingAngle)) m_FacingAngle = QuaternionToEuler(transform->GetRotation()).y;
    const float* v = GetCrowd()->GetAgent(m_CrowdHandle).vel;
    // Below about 0.03 units per second the direction of travel means little, so the heading is
    // kept.
    if (v[0] * v[0] + v[2] * v[2] > 0.001f) {
        // Yaw is measured from +z towards +x: velocity (1, 0, 0) gives a quarter turn.
        const float target = std::atan2(v[0], v[2]);
        // Takes the shorter way round: from -3.0 to 3.0 radians is a turn of about -0.28, not 6.
        float delta = std::remainder(target - m_FacingAngle, 2.0f * 3.14159265f);
        if (delta <= -3.14159265f) delta += 2.0f * 3.14159265f;
        const float speed2D = std::sqrt(v[0] * v[0] + v[2] * v[2]);
        // The turn rate grows with the angle left and the speed, up to the angular speed in
        // radians. One radian left at speed 3 asks for 4 per second; 120 degrees caps it at about
        // 2.09, so a 0.02 second frame turns about 0.042.
        const float step = std::min(std::fabs(delta) * (speed2D + 1), m_AngularSpeed * 3.14159265f / 180.0f) * dt;
        // The step never exceeds the angle left, so the heading can't overshoot and swing back.
        m_FacingAngle += (delta < 0 ? -1.0f : 1.0f) * std::min(std::fabs(delta), step);
    }
    // Only yaw is kept; pitch and roll from elsewhere are overwritten.
    transform->SetRotationWithoutNotification(AxisAngleToQuaternion(Vector3f(0, 1, 0), m_FacingAngle));
}

void NavMeshAgent::UpdateTransform() {
    NavMeshCrowd* crowd = GetCrowd();
    if (crowd == nullptr || m_CrowdHandle < 0) return;
    Morva::Transform* transform = GetGameObjectPtr()->GetTransform();
    uint32_t mask = 0;
    if (m_UpdatePosition) {
        const float* p = crowd->GetAgent(m_CrowdHandle).npos;
        // Finds the pivot position that puts the feet on the crowd's point, the reverse of
        // GetFeetPoint.
        const Vector3f pos =
            transform->GetPositionForLocalOffset(Vector3f(p[0], p[1], p[2]), Vector3f(0, -m_BaseOffset, 0));
        // Position and rotation are both written silently, then announced together through one
        // mask.
        transform->SetPositionWithoutNotification(pos);
        mask |= kPositionChanged;
    }
    if (m_UpdateRotation) {
        UpdateFacing(GetTimeManager().GetDeltaTime());
        mask |= kRotationChanged;
    }
    if (mask == 0) return;
    // The agent wrote the transform itself: its own handler stays out of this notification.
    MessageHandlers& handlers = Morva::GameObject::GetMessageHandlers();
    const int message = kTransformChanged.messageID;
    const ClassMessageHandlers* record = handlers.GetClassHandlers(kClassID);
    // The earlier setting is remembered, so a handler that was off before is not switched on
    // afterwards.
    const bool has = record != nullptr && record->HasHandler(kTransformChanged);
    // Otherwise the message would come back to OnTransformChanged, which would move the crowd
    // agent and drop the held facing angle on each update.
    if (message >= 0) handlers.SetMessageSupported(kClassID, message, false);
    transform->SendTransformChanged(mask);
    // Restored right after sending, so changes made by others reach the agents again.
    if (message >= 0) handlers.SetMessageSupported(kClassID, message, has);
}
