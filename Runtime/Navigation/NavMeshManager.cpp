/*
 * Holds the registered agents, obstacles and links along with the crowd that moves the agents.
 * NavMeshSettings passes the level's mesh to LoadNavMesh, which attaches the crowd and then tells
 * the registered components; Cleanup goes the other way, making them let go of their crowd entries
 * and links before the crowd is deleted. Each frame Update applies carving, refreshes the links,
 * mends the references of agents crossing a link, steps the crowd and lets agents write their
 * transforms. The component lists outlive a mesh, so the next load reaches the same components.
 */
#include "Runtime/Navigation/NavMeshManager.h"

#include <algorithm>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

using namespace MorvaNav;

namespace {
NavMeshManager* s_NavMeshManager = nullptr;

void NavMeshManagerUpdateEntry() {
    if (s_NavMeshManager != nullptr) s_NavMeshManager->Update();
}

// The index kept in the item doubles as its membership mark: 0 or above means listed, so a second
// registration does nothing.
template <class T>
void NavManagerRegister(std::vector<T*>& list, T& item) {
    if (item.GetManagerIndex() >= 0) return;
    item.SetManagerIndex(static_cast<int>(list.size()));
    list.push_back(&item);
}

// Removes in constant time by moving the last item into the gap, so list order is not kept. With
// A, B, C, removing A puts C in slot 0 with index 0 and gives A -1.
template <class T>
void NavManagerUnregister(std::vector<T*>& list, T& item) {
    const int index = item.GetManagerIndex();
    // The slot must hold this very item; a stale index would otherwise throw out another
    // component.
    if (index < 0 || index >= static_cast<int>(list.size()) || list[index] != &item) return;
    T* last = list.back();
    list[index] = last;
    last->SetManagerIndex(index);
    list.pop_back();
    // Has to come last: when the item is itself the last element, the line that renumbers the
    // moved item has just written the old index back into it.
    item.SetManagerIndex(-1);
}
}  // namespace

NavMeshManager* GetNavMeshManagerPtr() { return s_NavMeshManager; }

void CreateNavMeshManager() {
    if (s_NavMeshManager == nullptr) s_NavMeshManager = new NavMeshManager();
    GetPlayerLoopCallbacks().NavMeshUpdate = &NavMeshManagerUpdateEntry;
}

void DestroyNavMeshManager() {
    // Clears the entry only while it is still ours, so an entry installed by other code survives.
    if (GetPlayerLoopCallbacks().NavMeshUpdate == &NavMeshManagerUpdateEntry)
        GetPlayerLoopCallbacks().NavMeshUpdate = nullptr;
    // The pointer is cleared after the delete because the destructor runs Cleanup, and obstacles
    // called from there look the manager up through GetNavMeshManagerPtr to hand back their crowd
    // entries.
    delete s_NavMeshManager;
    s_NavMeshManager = nullptr;
}

NavMeshManager::NavMeshManager() : m_Profiler(new CrowdProfiler()) {}

NavMeshManager::~NavMeshManager() {
    Cleanup();
    delete m_Carving;
    delete m_Profiler;
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent) { NavManagerRegister(m_Agents, agent); }
void NavMeshManager::UnregisterAgent(NavMeshAgent& agent) { NavManagerUnregister(m_Agents, agent); }
void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle) { NavManagerRegister(m_Obstacles, obstacle); }
void NavMeshManager::UnregisterObstacle(NavMeshObstacle& obstacle) { NavManagerUnregister(m_Obstacles, obstacle); }
void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link) { NavManagerRegister(m_Links, link); }
void NavMeshManager::UnregisterOffMeshLink(OffMeshLink& link) { NavManagerUnregister(m_Links, link); }

const NavMeshQuery* NavMeshManager::GetCrowdQuery() const { return m_Crowd ? m_Crowd->GetQuery() : nullptr; }
const NavMeshStore* NavMeshManager::GetCrowdMesh() const { return m_Crowd ? m_Crowd->GetMesh() : nullptr; }

void NavMeshManager::LoadNavMesh(NavMeshStore* mesh, const NavHeightQuery* hook) {
    // Made even when there is no mesh, since obstacles skip carving registration while the
    // registry is null.
    if (m_Carving == nullptr) m_Carving = new NavMeshCarving();
    if (mesh == nullptr || mesh->GetTileCountAdded() == 0) {
        Cleanup();
        return;
    }
    // An existing crowd is kept and only attached to the new mesh; Init runs once per crowd.
    if (m_Crowd == nullptr) {
        m_Crowd = new NavMeshCrowd();
        m_Crowd->Init(4, 100);
    }
    // Tile slot 0 gives the agents' size; a set whose slot 0 is empty uses its first tile instead of
    // searching with no extents at all.
    const MeshTile* sizing = nullptr;
    for (int i = 0; i < mesh->GetMaxTiles() && sizing == nullptr; ++i) {
        if (mesh->GetTile(i)->header != nullptr) sizing = mesh->GetTile(i);
    }
    // Ten radii are passed as the search size: a walkableRadius of 0.5 gives 5, and a mesh without
    // any tile header gives 0.
    const float walkableRadius = sizing != nullptr ? sizing->header->walkableRadius : 0.0f;
    if (!m_Crowd->AttachMesh(mesh, 10.0f * walkableRadius)) {
        Cleanup();
        return;
    }
    m_Crowd->SetHeightQuery(hook);
    // Sets 1 to 4 copy set 0 and replace only the sampling fields, set i taking row i - 1: set 1
    // gets 5, 2, 1 and set 4 gets 7, 3, 3. Set 0 stays as it was.
    AvoidanceParams params = m_Crowd->GetAvoidanceParams(0);
    const uint8_t sampling[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 1; i <= 4; ++i) {
        params.adaptiveDivs = sampling[i - 1][0];
        params.adaptiveRings = sampling[i - 1][1];
        params.adaptiveDepth = sampling[i - 1][2];
        m_Crowd->SetAvoidanceParams(i, params);
    }
    // Told only now, because an obstacle creates its crowd entry in this call and needs a crowd
    // that already has its query.
    for (size_t i = 0; i < m_Agents.size(); ++i) m_Agents[i]->OnNavMeshAdded();
    for (size_t i = 0; i < m_Obstacles.size(); ++i) m_Obstacles[i]->OnNavMeshAdded();
    for (size_t i = 0; i < m_Links.size(); ++i) m_Links[i]->OnNavMeshAdded();
}

// Components let go first, as an obstacle returns its handle to the crowd that is deleted below.
// The lists and the carving registry stay.
void NavMeshManager::Cleanup() {
    for (NavMeshAgent* agent : m_Agents) agent->RemoveCrowdAgent();
    for (NavMeshObstacle* obstacle : m_Obstacles) obstacle->RemoveCrowdObstacle();
    for (OffMeshLink* link : m_Links) link->ForgetRunTimeLink();
    delete m_Crowd;
    m_Crowd = nullptr;
}

void NavMeshManager::OnMeshDestroyed(const NavMeshStore* mesh) {
    // Compares addresses only; the destruction of a mesh the crowd does not use changes nothing.
    if (m_Crowd != nullptr && m_Crowd->GetMesh() == mesh) Cleanup();
}

void NavMeshManager::Update() {
    if (m_Crowd == nullptr || m_Crowd->GetQuery() == nullptr) return;
    const NavMeshStore* crowdMesh = m_Crowd->GetMesh();
    // What is needed to find an agent's connection again once carving has changed its reference:
    // the agent's list position, the tile slot, the baked index and the user id.
    struct Noted {
        size_t agent;
        int slot;
        int bakedIndex;
        uint32_t userId;
    };
    // Gathered before carving runs, while the agents' references still decode against the present
    // tiles.
    std::vector<Noted> noted;
    for (size_t i = 0; i < m_Agents.size(); ++i) {
        const int handle = m_Agents[i]->GetCrowdHandle();
        if (handle < 0 || m_Crowd->GetAgent(handle).state != kCrowdAgentOffMesh) continue;
        const PolyRef ref = m_Crowd->GetOffMeshAnimation(handle).polyRef;
        const int baked = crowdMesh->GetBakedConnectionIndex(ref);
        uint32_t userId = 0;
        crowdMesh->GetConnectionUserId(ref, &userId);
        // With neither a baked index nor a user id there is nothing to search by later.
        if (baked < 0 && userId == 0) continue;
        noted.push_back(Noted{i, static_cast<int>(crowdMesh->DecodeTile(ref)), baked, userId});
    }
    // The store's run-time connections are cleared together with the links' references:
    // OnNavMeshAdded on a link only zeroes its reference and removes nothing from the store.
    if (m_Carving != nullptr && m_Carving->Update()) {
        if (NavMeshSettings* settings = GetNavMeshSettingsPtr()) {
            if (NavMeshStore* store = settings->GetNavMeshStore()) store->ClearRuntimeConnections();
        }
        for (OffMeshLink* link : m_Links) link->OnNavMeshAdded();
        for (size_t i = 0; i < m_Agents.size(); ++i) m_Agents[i]->OnNavMeshAdded();
    }
    // Links marked above build their new connection here, before the loop below asks for its
    // reference.
    for (size_t i = 0; i < m_Links.size(); ++i) m_Links[i]->UpdatePerFrame();
    for (const Noted& n : noted) {
        if (n.agent >= m_Agents.size()) continue;
        PolyRef ref = 0;
        // The user id is the instance ID the link passed to the store when it set up its
        // connection.
        OffMeshLink* link =
            n.userId != 0 ? dynamic_object_cast<OffMeshLink>(FindObjectFromInstanceID(static_cast<int32_t>(n.userId)))
                          : nullptr;
        if (link != nullptr) ref = link->GetRunTimeReference();
        // A link that drives a baked connection has no run-time one: the baked connection is found again.
        if (ref == 0 && n.bakedIndex >= 0) ref = crowdMesh->GetBakedConnectionRef(n.slot, n.bakedIndex);
        const int handle = m_Agents[n.agent]->GetCrowdHandle();
        if (ref != 0 && handle >= 0) m_Crowd->SetOffMeshAnimationPolygon(handle, ref);
    }
    const float dt = GetTimeManager().GetDeltaTime();
    // With no time passed the crowd stands still, but carving and links have already been brought
    // up to date.
    if (dt == 0) return;
    m_Crowd->Update(m_Profiler, dt);
    // Two passes, so that every agent has taken in the crowd's result before the first transform
    // is written.
    for (size_t i = 0; i < m_Agents.size(); ++i) m_Agents[i]->UpdateAfterCrowd();
    for (size_t i = 0; i < m_Agents.size(); ++i) m_Agents[i]->UpdateTransform();
}

// --- NavMeshSettings -----------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(NavMeshSettings)

NavMeshSettings::NavMeshSettings(MemoryLabel label, int creationMode) : LevelGameManager(label, creationMode) {}

NavMeshSettings::~NavMeshSettings() {
    // The pointer is null once CleanupClass has run, so settings destroyed after that skip this.
    if (s_NavMeshManager != nullptr) s_NavMeshManager->Cleanup();
}

void NavMeshSettings::Reset() { Super::Reset(); }

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

void NavMeshSettings::InitializeClass() { CreateNavMeshManager(); }
void NavMeshSettings::CleanupClass() { DestroyNavMeshManager(); }

void NavMeshSettings::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr) return;
    if (NavMesh* mesh = m_NavMesh.Get()) {
        // Create precedes the getters below, which fetch the store and height query from the mesh.
        mesh->Create();
        manager->LoadNavMesh(mesh->GetNavMeshStore(), mesh->GetHeightMeshQuery());
    } else {
        manager->Cleanup();
        // A null mesh ends in Cleanup as well; what this call adds is the carving registry.
        manager->LoadNavMesh(nullptr, nullptr);
    }
}

// Only stores the reference. The crowd moves to the new mesh when AwakeAfterLoad next runs.
void NavMeshSettings::SetNavMesh(NavMesh* mesh) { m_NavMesh = mesh; }
NavMesh* NavMeshSettings::GetNavMesh() const { return m_NavMesh.Get(); }

NavMeshStore* NavMeshSettings::GetNavMeshStore() const {
    NavMesh* mesh = m_NavMesh.Get();
    return mesh != nullptr ? mesh->GetNavMeshStore() : nullptr;
}

// False covers both a level without a store and a store that turns the reference down; the two
// setters below work alike.
bool NavMeshSettings::SetOffMeshConnectionCost(PolyRef ref, float cost) {
    NavMeshStore* store = GetNavMeshStore();
    return store != nullptr && store->SetConnectionCost(ref, cost);
}
bool NavMeshSettings::SetOffMeshConnectionActive(PolyRef ref, bool active) {
    NavMeshStore* store = GetNavMeshStore();
    return store != nullptr && store->SetConnectionActive(ref, active);
}
bool NavMeshSettings::SetOffMeshConnectionUserId(PolyRef ref, uint32_t userId) {
    NavMeshStore* store = GetNavMeshStore();
    return store != nullptr && store->SetConnectionUserId(ref, userId);
}

NavMeshSettings* GetNavMeshSettingsPtr() {
    return dynamic_object_cast<NavMeshSettings>(GlobalManagerAt(kNavMeshSettings));
}
