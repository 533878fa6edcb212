/*
 * Joins two transforms by an off-mesh connection in the level's store. A link with a baked
 * reference and no automatic update only steers that baked connection; any other link registers
 * with the manager and owns a run-time connection. The run-time kind is marked through
 * m_NeedsUpdate and rebuilt from UpdatePerFrame, which removes the old connection before it
 * creates the next.
 */
#include "Runtime/Navigation/OffMeshLink.h"

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/Pathing/NavMath.h"
#include "Runtime/Navigation/Pathing/NavMeshStore.h"
#include "Runtime/Serialization/TransferFunctions.h"

using namespace MorvaNav;

MORVA_IMPLEMENT_OBJECT_CLASS(OffMeshLink)

OffMeshLink::OffMeshLink(MemoryLabel label, int creationMode)
    : Morva::Behaviour(label, creationMode),
      m_NavMeshLayer(0),
      m_DtPolyRef(0),
      m_CostOverride(-1),
      m_BiDirectional(true),
      m_Activated(true),
      m_AutoUpdatePositions(false) {}

// Leaves the manager's list as well, which would otherwise keep a pointer to a destroyed link.
OffMeshLink::~OffMeshLink() { RemoveRunTimeLink(true); }

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", 1);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

void OffMeshLink::SetBakedActive(bool active) {
    if (m_DtPolyRef == 0) return;
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr()) settings->SetOffMeshConnectionActive(m_DtPolyRef, active);
}

void OffMeshLink::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // The connection is not built here: the mark makes the manager's next update do it.
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions) {
        m_NeedsUpdate = true;
        NavMeshManager* manager = GetNavMeshManagerPtr();
        if (manager != nullptr && m_ManagerIndex < 0) manager->RegisterOffMeshLink(*this);
        return;
    }
    // A link that was run-time driven before this load must drop that connection and leave the
    // per-frame list.
    RemoveRunTimeLink(true);
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    // The instance ID stored here lets NavMeshManager::Update find the link of an agent in
    // mid-crossing. If the store refuses the reference, cost and state are not sent either.
    if (settings != nullptr &&
        settings->SetOffMeshConnectionUserId(m_DtPolyRef, static_cast<uint32_t>(GetInstanceID()))) {
        settings->SetOffMeshConnectionCost(m_DtPolyRef, m_CostOverride);
        settings->SetOffMeshConnectionActive(m_DtPolyRef, m_Activated);
    }
}

void OffMeshLink::AddToManager() {
    if (m_DtPolyRef != 0 && !m_AutoUpdatePositions)
        SetBakedActive(m_Activated);
    else
        UpdateRunTimeLink();
}

void OffMeshLink::RemoveFromManager() {
    // A baked connection belongs to the mesh, so it is switched off, not removed.
    if (m_DtPolyRef != 0 && !m_AutoUpdatePositions) SetBakedActive(false);
    RemoveRunTimeLink(true);
}

void OffMeshLink::RemoveRunTimeLink(bool unregister) {
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (unregister && manager != nullptr && m_ManagerIndex >= 0) manager->UnregisterOffMeshLink(*this);
    if (m_RunTimeReference == 0) return;
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr()) {
        if (NavMeshStore* store = settings->GetNavMeshStore()) store->RemoveOffMeshConnection(m_RunTimeReference);
    }
    // Zeroed even if the level has no store left, since the reference means nothing without it.
    m_RunTimeReference = 0;
}

void OffMeshLink::UpdateRunTimeLink() {
    Morva::GameObject* go = GetGameObjectPtr();
    // Leaves m_NeedsUpdate set, so a registered link tries again each frame until its object is
    // active.
    if (go == nullptr || !go->IsActiveInHierarchy()) return;
    // Keeps the baked connection from serving beside the run-time one that replaces it.
    SetBakedActive(false);
    // Stays registered: the manager may be looping over its links at this moment, and
    // unregistering would move the last link into this slot and skip it.
    RemoveRunTimeLink(false);
    CreateRunTimeLink();
    // Cleared even if no connection came about. With automatic updates the zero reference counts
    // as moved and is tried again; otherwise the link waits for the next mark.
    m_NeedsUpdate = false;
}

void OffMeshLink::CreateRunTimeLink() {
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager != nullptr && m_ManagerIndex < 0) manager->RegisterOffMeshLink(*this);
    // A deactivated link is still registered, but gets no connection.
    if (m_RunTimeReference != 0 || !m_Activated) return;
    Morva::Transform* start = m_Start.Get();
    Morva::Transform* end = m_End.Get();
    if (start == nullptr || end == nullptr || m_NavMeshLayer == NavMeshLayers::kNotWalkable) return;
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    NavMeshStore* store = settings != nullptr ? settings->GetNavMeshStore() : nullptr;
    if (store == nullptr) return;
    const Vector3f a = start->GetPosition(), b = end->GetPosition();
    const float s[3] = {a.x, a.y, a.z}, e[3] = {b.x, b.y, b.z};
    // The mask keeps the layer within 0 to 31: 35 becomes 3.
    m_RunTimeReference = store->AddOffMeshConnection(s, e, static_cast<uint32_t>(GetInstanceID()), m_BiDirectional,
                                                     static_cast<uint8_t>(m_NavMeshLayer & 31));
    if (m_RunTimeReference != 0) store->SetConnectionCost(m_RunTimeReference, m_CostOverride);
}

bool OffMeshLink::HaveEndpointsMoved() const {
    Morva::Transform* start = m_Start.Get();
    Morva::Transform* end = m_End.Get();
    // With an endpoint missing there is nothing to rebuild from, so the present connection is left
    // alone.
    if (start == nullptr || end == nullptr) return false;
    if (m_RunTimeReference == 0) return true;
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    NavMeshStore* store = settings != nullptr ? settings->GetNavMeshStore() : nullptr;
    if (store == nullptr) return false;
    const OffMeshConnection* con = store->GetOffMeshConnectionByRef(m_RunTimeReference);
    if (con == nullptr) return true;
    const Vector3f a = start->GetPosition(), b = end->GetPosition();
    const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    const float r2 = con->rad * con->rad;
    // Each end may drift by less than the connection's radius. With radius 0.5 the limit is 0.25:
    // a shift of 0.4 (0.16) is kept, one of 0.6 (0.36) rebuilds. pos holds the start in its first
    // three values and the end in the next three.
    return !(VDistSqr(pa, &con->pos[0]) < r2 && VDistSqr(pb, &con->pos[3]) < r2);
}

void OffMeshLink::UpdatePerFrame() {
    if (m_NeedsUpdate) {
        UpdateRunTimeLink();
    } else if (m_AutoUpdatePositions) {
        m_NeedsUpdate = HaveEndpointsMoved();
        if (m_NeedsUpdate) UpdateRunTimeLink();
    }
}

void OffMeshLink::OnNavMeshAdded() {
    // Forgotten without a call to the store, because the reference dates from before the mesh
    // change.
    m_RunTimeReference = 0;
    m_NeedsUpdate = true;
}
