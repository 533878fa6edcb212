/*
 * Presents one component to navigation as a cylinder in the crowd, a box in the carving registry,
 * or both in turn as m_Carve changes. A handle or index of -1 means it has no entry there.
 * Transform and velocity messages update the crowd entry at once, while pose changes are also
 * gathered in m_ChangeFlags for carving. NeedsNewCarveShape weighs those flags against the
 * reference pose, and ComputeCarveShape takes a new reference and clears them, so the two work as
 * a pair.
 */
#include "Runtime/Navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavigationBounds.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {
// The mask of what changed travels in the message's integer; it is tested against the position,
// rotation and scale bits in OnTransformChanged.
void NavMeshObstacleTransformChanged(Morva::Object* receiver, int, MessageData& data) {
    static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data.data.intValue));
}
void NavMeshObstacleVelocityChanged(Morva::Object* receiver, int, MessageData& data) {
    const Vector3f* v = reinterpret_cast<const Vector3f*>(data.data.pointer);
    // The velocity comes as a pointer to a Vector3f, and a message without one is ignored.
    if (v != nullptr) static_cast<NavMeshObstacle*>(receiver)->OnVelocityChanged(*v);
}
// Null unless the manager, its crowd and the crowd's query all exist, so callers need a single
// test before they touch the crowd.
NavMeshCrowd* ObstacleCrowd() {
    NavMeshManager* manager = GetNavMeshManagerPtr();
    return manager != nullptr && manager->GetCrowd() != nullptr && manager->GetCrowdQuery() != nullptr
               ? manager->GetCrowd()
               : nullptr;
}
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(NavMeshObstacle)

NavMeshObstacle::NavMeshObstacle(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode),
      m_Radius(0.5f),
      m_Height(2),
      m_MoveThreshold(0),
      m_Carve(false),
      m_Velocity(0, 0, 0),
      m_ReferencePosition(0, 0, 0),
      m_ReferenceRotation(0, 0, 0, 0),
      m_ReferenceScale(0, 0, 0) {}

NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &NavMeshObstacleTransformChanged,
                                              kMessageIntParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidVelocityChange, &NavMeshObstacleVelocityChanged,
                                              kMessageVelocityParameter);
}

uint32_t NavMeshObstacle::GetSupportedMessages() { return 32; }

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMeshObstacle)

void NavMeshObstacle::Reset() {
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 2;
    m_MoveThreshold = 0;
    m_Carve = false;
}

void NavMeshObstacle::CheckConsistency() {
    Super::CheckConsistency();
    // Stored and scripted sizes may be NaN or infinite: NaN takes the low end, the rest is clamped.
    m_Radius = m_Radius >= 1e-5f ? std::min(m_Radius, 1e15f) : 1e-5f;
    m_Height = m_Height >= 1e-5f ? std::min(m_Height, 1e15f) : 1e-5f;
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(m_MoveThreshold > 0)) m_MoveThreshold = 0;
}

// A cylinder has one radius, so the wider of the two horizontal scales decides, and mirrored
// scales count by size. Radius 0.5 and height 2 under scale (2, 3, -4) give 0.5 * 4 = 2 and 2 * 3
// = 6. Without a game object the scale is 1.
void NavMeshObstacle::GetScaledShape(float* radius, float* height) const {
    Vector3f s(1, 1, 1);
    if (Morva::GameObject* go = GetGameObjectPtr()) s = go->GetTransform()->GetWorldScaleLossy();
    *radius = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    *height = m_Height * std::fabs(s.y);
}

void NavMeshObstacle::SetRadius(float radius) {
    m_Radius = std::max(radius, 1e-5f);
    NavMeshCrowd* crowd = ObstacleCrowd();
    // Without a crowd entry only the field changes; CreateCrowdObstacle reads it when an entry is
    // made.
    if (crowd != nullptr && m_CrowdHandle >= 0) {
        float r, h;
        GetScaledShape(&r, &h);
        crowd->SetObstacleShape(m_CrowdHandle, r, h);
    }
}

void NavMeshObstacle::SetHeight(float height) {
    m_Height = std::max(height, 1e-5f);
    NavMeshCrowd* crowd = ObstacleCrowd();
    // The crowd takes radius and height in one call, so the unchanged radius is scaled and sent
    // again too.
    if (crowd != nullptr && m_CrowdHandle >= 0) {
        float r, h;
        GetScaledShape(&r, &h);
        crowd->SetObstacleShape(m_CrowdHandle, r, h);
    }
}

void NavMeshObstacle::ResetInContext() {
    Vector3f center, extents;
    if (GetNavigationObjectLocalBounds(GetGameObjectPtr(), center, extents)) {
        // Measured from the object's origin to the far side of its box: centre (0, 1, 0) with
        // extents (0.5, 1, 0.3) gives radius 0.5 and height 2 * (1 + 1) = 4. The setters are used
        // so that a live crowd entry follows.
        SetRadius(std::max(center.x + extents.x, center.z + extents.z));
        SetHeight(2 * (center.y + extents.y));
    } else {
        SetRadius(0.5f);
        SetHeight(2);
    }
}

void NavMeshObstacle::CreateCrowdObstacle() {
    NavMeshCrowd* crowd = ObstacleCrowd();
    // AddObstacle fills in the handle; when it fails, nothing below may use it.
    if (crowd == nullptr || !crowd->AddObstacle(&m_CrowdHandle)) return;
    const Vector3f p = GetGameObjectPtr()->GetTransform()->GetPosition();
    const float pos[3] = {p.x, p.y, p.z};
    crowd->SetObstaclePosition(m_CrowdHandle, pos);
    float r, h;
    GetScaledShape(&r, &h);
    crowd->SetObstacleShape(m_CrowdHandle, r, h);
}

// Asks for the crowd directly instead of through ObstacleCrowd, so the entry is returned even when
// the crowd has no query. The handle is reset in any case, which keeps it from being used on a
// later crowd.
void NavMeshObstacle::RemoveCrowdObstacle() {
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager != nullptr && manager->GetCrowd() != nullptr && m_CrowdHandle >= 0)
        manager->GetCrowd()->RemoveObstacle(&m_CrowdHandle);
    m_CrowdHandle = -1;
}

void NavMeshObstacle::UpdateCarvingRegistration() {
    NavMeshManager* manager = GetNavMeshManagerPtr();
    NavMeshCarving* carving = manager != nullptr ? manager->GetCarving() : nullptr;
    if (carving == nullptr) return;
    // Acts only where m_Carve and the registry disagree, so repeated calls neither add nor remove
    // twice.
    if (m_Carve && m_CarvingIndex < 0) {
        carving->Add(*this);
        RemoveCrowdObstacle();
    } else if (!m_Carve && m_CarvingIndex >= 0) {
        carving->Remove(*this);
        CreateCrowdObstacle();
    }
    // Set even when the registration did not change: the caller may have loaded new values, and
    // the next check must then recompute the box.
    m_ChangeFlags |= kForced;
}

void NavMeshObstacle::AddToManager() {
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr) return;
    manager->RegisterObstacle(*this);
    CreateCrowdObstacle();
    // Runs after the crowd entry is made, because for a carving obstacle it takes that entry away
    // again.
    UpdateCarvingRegistration();
}

void NavMeshObstacle::RemoveFromManager() {
    RemoveCrowdObstacle();
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr) return;
    manager->UnregisterObstacle(*this);
    // Looks at the index, not m_Carve, since the flag may have been changed after the obstacle was
    // added.
    if (m_CarvingIndex >= 0 && manager->GetCarving() != nullptr) manager->GetCarving()->Remove(*this);
}

void NavMeshObstacle::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // A load can flip m_Carve on a live obstacle. One that is not registered is left to
    // AddToManager.
    if (m_ManagerIndex >= 0) UpdateCarvingRegistration();
    NavMeshCrowd* crowd = ObstacleCrowd();
    // Loaded sizes went straight into the fields, past SetRadius and SetHeight, so the crowd entry
    // is brought in line here.
    if (crowd != nullptr && m_CrowdHandle >= 0) {
        const Vector3f p = GetGameObjectPtr()->GetTransform()->GetPosition();
        const float pos[3] = {p.x, p.y, p.z};
        crowd->SetObstaclePosition(m_CrowdHandle, pos);
        float r, h;
        GetScaledShape(&r, &h);
        crowd->SetObstacleShape(m_CrowdHandle, r, h);
    }
}

void NavMeshObstacle::OnNavMeshAdded() {
    // An entry that is still held is kept; adding again would overwrite its handle.
    if (m_CrowdHandle < 0) CreateCrowdObstacle();
    // The box has to be cut into the new mesh even though the obstacle has not moved.
    m_ChangeFlags |= kForced;
}

// The flags are recorded before the crowd test, because a carving obstacle may have no crowd entry
// and still needs them. A rotation sends nothing to the crowd, whose shape here is just a radius
// and a height.
void NavMeshObstacle::OnTransformChanged(uint32_t mask) {
    if (mask & kPositionChanged) m_ChangeFlags |= kMoved;
    if (mask & kRotationChanged) m_ChangeFlags |= kRotated;
    if (mask & kScaleChanged) m_ChangeFlags |= kScaled;
    NavMeshCrowd* crowd = ObstacleCrowd();
    if (crowd == nullptr || m_CrowdHandle < 0) return;
    if (mask & kPositionChanged) {
        const Vector3f p = GetGameObjectPtr()->GetTransform()->GetPosition();
        const float pos[3] = {p.x, p.y, p.z};
        crowd->SetObstaclePosition(m_CrowdHandle, pos);
    }
    if (mask & kScaleChanged) {
        float r, h;
        GetScaledShape(&r, &h);
        crowd->SetObstacleShape(m_CrowdHandle, r, h);
    }
}

void NavMeshObstacle::OnVelocityChanged(const Vector3f& velocity) {
    m_Velocity = velocity;
    NavMeshCrowd* crowd = ObstacleCrowd();
    if (crowd != nullptr && m_CrowdHandle >= 0) {
        const float v[3] = {velocity.x, velocity.y, velocity.z};
        crowd->SetObstacleVelocity(m_CrowdHandle, v);
    }
}

// Each kind of change is turned into a squared distance and compared with the squared threshold,
// so no square root is needed. The changes are judged one by one, not added up.
bool NavMeshObstacle::NeedsNewCarveShape() const {
    if (m_ChangeFlags == 0) return false;
    if (m_ChangeFlags & kForced) return true;
    Morva::Transform* transform = GetGameObjectPtr()->GetTransform();
    const float t2 = m_MoveThreshold * m_MoveThreshold;
    if (m_ChangeFlags & kMoved) {
        const Vector3f d = transform->GetPosition() - m_ReferencePosition;
        // Strictly greater, so with threshold 0 any measurable move counts but a message without
        // one does not. With threshold 1, a move of (0.6, 0, 0.6) gives 0.72 and is ignored; (1,
        // 0, 1) gives 2 and is not.
        if (Dot(d, d) > t2) return true;
    }
    const float refScaleSqr = Dot(m_ReferenceScale, m_ReferenceScale);
    if (m_ChangeFlags & kRotated) {
        // The absolute value is taken because q and -q are the same rotation. The cap at 1 keeps
        // rounding from pushing acos out of its domain, where it gives NaN.
        const float dot = std::min(std::fabs(Dot(transform->GetRotation(), m_ReferenceRotation)), 1.0f);
        const float angle = 2.0f * std::acos(dot);
        // Estimates how far a corner swings: angle times reach, squared. The product of the
        // squared extents and squared scale never falls below the scaled corner's squared
        // distance, so the estimate leans towards recomputing. Angle 0.1, squared extents 1 and
        // scale (1, 1, 1) give 0.01 * 1 * 3 = 0.03, which passes a threshold of 0.1 (squared
        // 0.01).
        if (angle * angle * m_ExtentsSqr * refScaleSqr > t2) return true;
    }
    if (m_ChangeFlags & kScaled) {
        const Vector3f ds = m_ReferenceScale - transform->GetWorldScaleLossy();
        // Bounds a corner's shift in the same way: squared extents 4 and a scale change of 0.5 on
        // one axis give 4 * 0.25 = 1.
        if (m_ExtentsSqr * Dot(ds, ds) > t2) return true;
    }
    // Flags and reference pose stay as they are, so small steps add up against the same reference
    // until they pass the threshold.
    return false;
}

void NavMeshObstacle::ComputeCarveShape(float* matrix16, Vector3f& extents, Vector3f& boundsMin, Vector3f& boundsMax) {
    Morva::Transform* transform = GetGameObjectPtr()->GetTransform();
    const Matrix4x4f m = transform->GetLocalToWorldMatrix();
    std::memcpy(matrix16, m.GetPtr(), sizeof(float) * 16);
    Vector3f center;
    if (!GetNavigationObjectLocalBounds(GetGameObjectPtr(), center, extents))
        extents = Vector3f(m_Radius, m_Height, m_Radius);
    const Vector3f x = m.GetAxisX() * extents.x, y = m.GetAxisY() * extents.y, z = m.GetAxisZ() * extents.z;
    // The world half size on an axis is the sum of what the three box axes reach along it. A box
    // with extents of 1 turned 45 degrees about y reaches 0.71 + 0.71 = 1.41 along x.
    const Vector3f half(std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x),
                        std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                        std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z));
    const Vector3f origin = m.GetPosition();
    boundsMin = origin - half;
    boundsMax = origin + half;
    // The pose is taken in the same call that hands out the shape, so later checks measure from
    // what was really carved.
    m_ReferencePosition = transform->GetPosition();
    m_ReferenceRotation = transform->GetRotation();
    m_ReferenceScale = transform->GetWorldScaleLossy();
    // Kept in local units; NeedsNewCarveShape brings in the scale itself.
    m_ExtentsSqr = Dot(extents, extents);
    m_ChangeFlags = 0;
}
