/*
 * Steers a crowd of agents along polygon corridors on a navigation mesh. In Update, PrepareUpdate
 * lists the active slots, serves move requests through the path queue and fills a proximity grid,
 * and RunUpdatePhases then moves the agents. PhaseA to PhaseD run in slices and write only to
 * their own agents, while steps that touch shared state or move agents that others read run
 * between them on the calling thread. AttachMesh has to succeed before agents can be added.
 * Handles are slot indices, and m_Active maps the dense indices used during an update to slots.
 */
#include "Runtime/Navigation/NavMeshCrowd.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Navigation/Pathing/NavMath.h"

using namespace MorvaNav;

namespace {

constexpr float kCrowdNeighbourHorizon = 2.0f;
constexpr int kCrowdGridQueryItems = 64;
constexpr int kCrowdMaxNeighbours = 8;
constexpr float kCrowdOffMeshTrigger = 2.25f;
constexpr float kCrowdSeparationDist = 2.5f;
constexpr float kCrowdSeparationWeight = 0.7f;
constexpr int kCrowdCollisionIterations = 4;
constexpr float kCrowdCollisionFactor = 0.7f;

// One query per slice, so jobs running at the same time do not share a query's state. The array is
// common to all crowds, and AttachMesh binds it to the mesh attached last.
NavMeshQuery* s_CrowdSliceQueries[NavMeshCrowd::kMaxSlices];

const AvoidanceParams kCrowdDefaultPreset = {0.7f, 0.2f, 0.1f, 0.8f, 1.0f, 0.0f, 2.0f, 0, 7, 3, 3};

// Steps from one vector towards another by at most maxDelta and lands on the target when it is
// nearer than that. From speed 0 towards 3 with maxDelta 0.4 the result is 0.4.
void CrowdMoveTowards(float* out, const float* from, const float* to, float maxDelta) {
    float d[3];
    VSub(d, to, from);
    const float len = VLen(d);
    if (len > maxDelta && len > 0) VScale(d, d, maxDelta / len);
    VAdd(out, from, d);
}

// Arguments of one slice's job. The scheduler receives a pointer to it, so it has to live until
// the job has run.
struct CrowdJobData {
    NavMeshCrowd* crowd;
    void (NavMeshCrowd::*phase)(int);
    int slice;
};

void* CrowdJobEntry(void* data) {
    CrowdJobData* job = static_cast<CrowdJobData*>(data);
    (job->crowd->*job->phase)(job->slice);
    return nullptr;
}

}  // namespace

NavMeshQuery* GetCrowdSliceQuery(int k) { return s_CrowdSliceQueries[k]; }

NavMeshCrowd::NavMeshCrowd() {
    for (AvoidanceParams& p : m_Presets) p = kCrowdDefaultPreset;
}

// The slice queries stay alive, because other crowds may be using them.
NavMeshCrowd::~NavMeshCrowd() {
    delete m_Query;
    delete m_PathQueue;
}

// Drops agents, obstacles and requests and empties the free list, so that GrowAgents links each
// slot as a new one. A capacity below 1 becomes 1. The mesh, the queries and the path queue are
// left to AttachMesh.
bool NavMeshCrowd::Init(int agentCapacity, int pathQueueIterations) {
    m_Agents.clear();
    m_Filters.clear();
    m_Animations.clear();
    m_FreeNext.clear();
    m_Requests.clear();
    m_Obstacles.clear();
    m_ObstacleLive.clear();
    m_ObstacleCapacity = m_ObstacleCount = 0;
    m_AgentCapacity = 0;
    m_FreeAgent = -1;
    m_MaxPathQueueIterations = pathQueueIterations;
    for (AvoidanceParams& p : m_Presets) p = kCrowdDefaultPreset;
    GrowAgents(std::max(1, agentCapacity));
    m_PathResult.assign(kMaxPathPolys, 0);
    return true;
}

// Extends the per-slot arrays together, since one slot index addresses the agent, its filter, its
// animation and its free-list link. The resize can move the agents, so references into m_Agents
// taken earlier become invalid. Growing from 2 to 4 with no free slot gives the free list 2, 3,
// -1.
void NavMeshCrowd::GrowAgents(int capacity) {
    const int old = m_AgentCapacity;
    m_Agents.resize(static_cast<size_t>(capacity));
    m_Filters.resize(static_cast<size_t>(capacity));
    m_Animations.resize(static_cast<size_t>(capacity));
    m_FreeNext.resize(static_cast<size_t>(capacity));
    for (int i = old; i < capacity; ++i) {
        m_Agents[i].corridor.Init(kMaxPathPolys);
        m_Agents[i].corridor.Reset(0, m_Agents[i].npos);
        m_Agents[i].boundary.Reset();
        m_Filters[i] = QueryFilter();
        m_Animations[i] = OffMeshAnimation();
    }
    // The new slots join the free list in order, in front of what was free before.
    for (int i = capacity - 1; i >= old; --i) {
        m_FreeNext[i] = (i + 1 < capacity) ? i + 1 : m_FreeAgent;
    }
    m_FreeAgent = old < capacity ? old : m_FreeAgent;
    m_AgentCapacity = capacity;
    m_Requests.reserve(static_cast<size_t>(capacity));
    RebuildGrid();
}

// Four per agent or obstacle fits the cell size chosen in PrepareUpdate: a box no larger than a
// cell reaches into at most two cells per axis. The old contents do not matter, as PrepareUpdate
// fills the grid anew.
void NavMeshCrowd::RebuildGrid() { m_Grid.Init(std::min(65535, 4 * (m_AgentCapacity + m_ObstacleCapacity))); }

// Binds the crowd to a mesh store and recreates what depends on it: the path queue, the main query
// and the binding of the slice queries. The store is kept by pointer only, so it has to outlive
// its use here.
bool NavMeshCrowd::AttachMesh(const NavMeshStore* mesh, float maxAgentRadius) {
    if (mesh == nullptr) return false;
    m_Mesh = mesh;
    delete m_PathQueue;
    m_PathQueue = new PathQueue();
    if (!m_PathQueue->Init(kMaxPathPolys, 4096, mesh)) return false;
    delete m_Query;
    m_Query = new NavMeshQuery();
    if (StatusFailed(m_Query->Init(mesh, 512))) return false;
    for (NavMeshQuery*& q : s_CrowdSliceQueries) {
        if (q == nullptr) q = new NavMeshQuery();
        if (StatusFailed(q->Init(mesh, 0))) return false;
    }
    // Search extents for FindNearestPoly. A largest radius of 0.5 gives 1.0, 0.75 and 1.0.
    VSet(m_Extents, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f, maxAgentRadius * 2.0f);
    for (CrowdAgent& a : m_Agents) a.corridor.mesh = mesh;
    return true;
}

// Only queries that exist now get the hook. AttachMesh creates new ones, so the hook has to be set
// after it. Through the slice queries it reaches other crowds as well.
void NavMeshCrowd::SetHeightQuery(const NavHeightQuery* hook) {
    if (m_Query) m_Query->SetHeightQuery(hook);
    if (m_PathQueue) m_PathQueue->SetHeightQuery(hook);
    for (NavMeshQuery* q : s_CrowdSliceQueries) {
        if (q) q->SetHeightQuery(hook);
    }
}

// An index out of range is ignored. Init puts the default preset back into each place.
void NavMeshCrowd::SetAvoidanceParams(int index, const AvoidanceParams& params) {
    if (index >= 0 && index < kPresetCount) m_Presets[index] = params;
}

// Takes a slot from the free list, doubling the capacity when none is left, and puts the agent on
// the nearest polygon its mask allows. On failure the handle is -1. The agent reference is taken
// after the growth, which may move the array.
bool NavMeshCrowd::AddAgent(const float* position, const CrowdAgentParams& params, int* handle) {
    *handle = -1;
    if (m_Query == nullptr) return false;
    if (m_FreeAgent < 0) GrowAgents(std::max(1, m_AgentCapacity * 2));
    const int slot = m_FreeAgent;
    m_FreeAgent = m_FreeNext[slot];
    QueryFilter filter;
    filter.SetIncludeFlags(params.walkableMask);
    PolyRef ref = 0;
    float nearest[3];
    m_Query->FindNearestPoly(position, m_Extents, filter, &ref, nearest);
    if (ref == 0) {
        // No polygon was found, so the slot returns to the head of the free list and is the next
        // one handed out.
        m_FreeNext[slot] = m_FreeAgent;
        m_FreeAgent = slot;
        return false;
    }
    CrowdAgent& a = m_Agents[slot];
    a.corridor.mesh = m_Mesh;
    // The corridor starts as the single polygon under the agent and is stamped with the current
    // mesh version below.
    a.corridor.Reset(ref, nearest);
    a.corridor.flags = PathCorridor::kPathValid;
    a.corridor.meshVersion = m_Mesh->GetVersion();
    a.boundary.Reset();
    *handle = slot;
    SetAgentParams(slot, params);
    a.nneis = 0;
    a.ncorners = 0;
    VSet(a.disp, 0, 0, 0);
    VSet(a.dvel, 0, 0, 0);
    VSet(a.vel, 0, 0, 0);
    VSet(a.nvel, 0, 0, 0);
    VCopy(a.npos, nearest);
    a.state = kCrowdAgentIdle;
    a.active = 1;
    a.stopped = 0;
    a.braking = 0;
    a.arrived = 0;
    a.moveRequestPending = 0;
    // A negative distance means not yet computed; GetRemainingDistance then works it out on
    // demand.
    a.remainingDistance = -1;
    a.topologyOptTime = 0;
    a.desiredSpeed = 0;
    m_Animations[slot] = OffMeshAnimation();
    return true;
}

// A handle that is out of range or no longer active is just set to -1. The agent's move request is
// not erased here: the next UpdateMoveRequests drops it on seeing the cleared pending flag.
void NavMeshCrowd::RemoveAgent(int* handle) {
    const int slot = *handle;
    if (slot < 0 || slot >= m_AgentCapacity || !m_Agents[slot].active) {
        *handle = -1;
        return;
    }
    // Releases the link the agent may be crossing; otherwise it would stay marked as in use.
    CompleteOffMeshTraversal(slot);
    CrowdAgent& a = m_Agents[slot];
    a.active = 0;
    a.moveRequestPending = 0;
    a.corridor.Reset(0, a.npos);
    a.corridor.SetPathCount(0);
    m_FreeNext[slot] = m_FreeAgent;
    m_FreeAgent = slot;
    *handle = -1;
}

MoveRequest* NavMeshCrowd::FindRequest(int agent) {
    for (MoveRequest& r : m_Requests) {
        if (r.agent == agent) return &r;
    }
    return nullptr;
}

// Stores the parameters and, only when the walkable mask changed, brings the filter and everything
// planned with the old mask up to date.
void NavMeshCrowd::SetAgentParams(int handle, const CrowdAgentParams& params) {
    CrowdAgent& a = m_Agents[handle];
    a.params = params;
    QueryFilter& filter = m_Filters[handle];
    if (params.walkableMask == filter.GetIncludeFlags()) return;
    filter.SetIncludeFlags(params.walkableMask);
    // A corridor of one complete polygon without corners holds no planned route, so it keeps its
    // version stamp.
    if (a.ncorners > 0 || a.corridor.GetPathCount() > 1 || (a.corridor.flags & PathCorridor::kPathPartial))
        a.corridor.meshVersion = 0;
    if (a.moveRequestPending) {
        MoveRequest* req = FindRequest(handle);
        // A search already in the queue was started with the old filter and begins again. A
        // request not yet queued needs nothing, as it picks up the filter when it is submitted.
        if (req != nullptr && req->state == kMoveRequestWaitingForQueue && m_PathQueue != nullptr)
            m_PathQueue->Restart(req->pathqRef, filter);
    }
}

// Entries beyond kAreaCount are ignored, and areas past n keep the cost they had.
void NavMeshCrowd::SetAreaCosts(int handle, const float* costs, int n) {
    for (int i = 0; i < std::min(n, kAreaCount); ++i) m_Filters[handle].SetAreaCost(i, costs[i]);
}

// Starts a new path search, reusing the agent's request entry if it has one; a search still in the
// queue is then forgotten by clearing pathqRef. The search itself is submitted in the next
// UpdateMoveRequests.
bool NavMeshCrowd::RequestMoveTarget(int handle, PolyRef ref, const float* pos) {
    MoveRequest* req = FindRequest(handle);
    if (req == nullptr) {
        if (static_cast<int>(m_Requests.size()) >= m_AgentCapacity) return false;
        m_Requests.push_back(MoveRequest());
        req = &m_Requests.back();
        req->agent = handle;
    }
    req->ref = ref;
    VCopy(req->pos, pos);
    req->pathqRef = 0;
    req->state = kMoveRequestRequesting;
    // temp is the trail of polygons the target crosses while the request is open, beginning with
    // the one asked for.
    req->temp[0] = ref;
    req->ntemp = 1;
    req->aref = 0;
    CrowdAgent& a = m_Agents[handle];
    // An agent on an off-mesh link keeps its state, so that the crossing can finish first.
    if (a.state != kCrowdAgentOffMesh) a.state = kCrowdAgentWalking;
    a.moveRequestPending = 1;
    return true;
}

// Shifts the target without asking for a new search. With an open request the new position is
// applied to that request; otherwise an entry is made whose only work is to move the end of the
// current corridor. Either happens in the next UpdateMoveRequests.
bool NavMeshCrowd::AdjustMoveTarget(int handle, PolyRef ref, const float* pos) {
    MoveRequest* req = FindRequest(handle);
    if (req == nullptr) {
        if (static_cast<int>(m_Requests.size()) >= m_AgentCapacity) return false;
        m_Requests.push_back(MoveRequest());
        req = &m_Requests.back();
        req->agent = handle;
        req->state = kMoveRequestTargetAdjusted;
    }
    req->aref = ref;
    VCopy(req->apos, pos);
    CrowdAgent& a = m_Agents[handle];
    if (a.state != kCrowdAgentOffMesh) a.state = kCrowdAgentWalking;
    a.moveRequestPending = 1;
    return true;
}

// Stops the agent where it is. Only the desired velocity is cleared here, so the actual velocity
// runs down in PhaseC at the agent's acceleration limit. An open request is dropped by the next
// UpdateMoveRequests because its pending flag is off.
void NavMeshCrowd::ResetMoveTarget(int handle) {
    // This goes first, since it moves npos to the end of the link, and the corridor is reset to
    // npos below.
    CompleteOffMeshTraversal(handle);
    CrowdAgent& a = m_Agents[handle];
    a.ncorners = 0;
    a.moveRequestPending = 0;
    a.corridor.Reset(a.corridor.GetFirstPoly(), a.npos);
    a.state = kCrowdAgentIdle;
    a.remainingDistance = -1;
    VSet(a.dvel, 0, 0, 0);
}

// Ends a link crossing by freeing the link and putting the agent at its end point. A polyRef of 0
// means that no crossing is under way, so calling this for an agent on the ground changes nothing.
void NavMeshCrowd::CompleteOffMeshTraversal(int slot) {
    OffMeshAnimation& anim = m_Animations[slot];
    if (anim.polyRef == 0) return;
    LinksInUseRemove(anim.polyRef);
    anim.polyRef = 0;
    CrowdAgent& a = m_Agents[slot];
    a.state = kCrowdAgentWalking;
    VCopy(a.npos, anim.endPos);
}

// For an agent that is not idle only npos changes, and PhaseD brings the corridor along. An idle
// agent is moved over the mesh at once and ends where the corridor could follow, which may differ
// from the position asked for.
void NavMeshCrowd::MoveAgent(int handle, const float* position) {
    CrowdAgent& a = m_Agents[handle];
    VCopy(a.npos, position);
    a.remainingDistance = -1;
    if (a.state != kCrowdAgentIdle || m_Query == nullptr) return;
    a.corridor.MovePosition(position, *m_Query, m_Filters[handle]);
    float reached[3];
    // The point is copied out first, because GetPos refers to the corridor that Reset is about to
    // rewrite.
    VCopy(reached, a.corridor.GetPos());
    a.corridor.Reset(a.corridor.GetFirstPoly(), reached);
    VCopy(a.npos, reached);
    a.ncorners = 0;
}

// Puts an agent back on the mesh at the polygon nearest to its corridor position. The new corridor
// is marked partial and has version 0, since it no longer leads to the target. False means no
// polygon was near enough; the agent is then idle with an invalid path.
bool NavMeshCrowd::ReplaceAgent(int handle) {
    CrowdAgent& a = m_Agents[handle];
    const QueryFilter& filter = m_Filters[handle];
    PolyRef ref = 0;
    float nearest[3];
    m_Query->FindNearestPoly(a.corridor.GetPos(), m_Extents, filter, &ref, nearest);
    if (ref == 0) {
        ResetMoveTarget(handle);
        a.corridor.flags &= static_cast<uint8_t>(~PathCorridor::kPathValid);
        a.ncorners = 0;
        return false;
    }
    VCopy(a.npos, nearest);
    a.corridor.Reset(ref, nearest);
    a.corridor.meshVersion = 0;
    a.corridor.flags |= PathCorridor::kPathPartial;
    if (a.ncorners == 0) return true;
    // Keep one corner: as far towards the old first corner as the changed mesh allows.
    PolyRef visited[32];
    RaycastHit hit;
    hit.path = visited;
    hit.maxPath = 32;
    float corner[3];
    VCopy(corner, &a.cornerVerts[0]);
    m_Query->Raycast(ref, nearest, corner, filter, 0, &hit);
    // The ray crossed no polygon, so the agent's own position becomes the corner and the end of
    // the path.
    if (hit.pathCount == 0) {
        a.ncorners = 1;
        a.cornerFlags[0] = kStraightPathEnd;
        a.cornerPolys[0] = ref;
        VCopy(&a.cornerVerts[0], nearest);
        return true;
    }
    float hitPos[3];
    // The ray's t can exceed 1 when nothing was hit, so it is limited to the corner itself. With t
    // 0.4 the new corner lies 40 percent of the way there.
    VLerp(hitPos, nearest, corner, std::min(hit.t, 1.0f));
    a.corridor.SetCorridor(hitPos, visited, hit.pathCount);
    a.corridor.flags |= PathCorridor::kPathPartial;
    a.ncorners = 1;
    a.cornerFlags[0] = kStraightPathEnd;
    a.cornerPolys[0] = visited[hit.pathCount - 1];
    VCopy(&a.cornerVerts[0], hitPos);
    return true;
}

// Adds up the legs from the agent through its corners. The sum is the real remaining length only
// if the last corner ends the path; if not, the answer is infinity. Legs of 2 and 3 give 5.
// Without corners, a corridor of one polygon is measured in a straight line.
float NavMeshCrowd::RemainingFromCorners(const CrowdAgent& a) const {
    if (a.ncorners > 0) {
        if (!(a.cornerFlags[a.ncorners - 1] & kStraightPathEnd)) return INFINITY;
        float d = VDist(a.npos, &a.cornerVerts[0]);
        for (int i = 1; i < a.ncorners; ++i) d += VDist(&a.cornerVerts[(i - 1) * 3], &a.cornerVerts[i * 3]);
        return d;
    }
    if (a.corridor.GetPathCount() == 1) return VDist(a.npos, a.corridor.GetTarget());
    return INFINITY;
}

// Returns the value PhaseD stored, if there is one. Otherwise it looks up the corners again, which
// overwrites the agent's corner list, but it does not store the distance.
float NavMeshCrowd::GetRemainingDistance(int handle) {
    CrowdAgent& a = m_Agents[handle];
    if (a.remainingDistance >= 0) return a.remainingDistance;
    if (a.state == kCrowdAgentOffMesh) return INFINITY;
    a.ncorners = a.corridor.FindCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, 4, *m_Query);
    return RemainingFromCorners(a);
}

// Uses the lowest free slot, or doubles the arrays (0, 1, 2, 4) when each slot is taken. After
// growth the first new index is free, so no search is needed.
bool NavMeshCrowd::AddObstacle(int* handle) {
    *handle = -1;
    int slot = -1;
    if (m_ObstacleCount >= m_ObstacleCapacity) {
        const int capacity = std::max(1, m_ObstacleCapacity * 2);
        slot = m_ObstacleCapacity;
        m_Obstacles.resize(static_cast<size_t>(capacity));
        m_ObstacleLive.resize(static_cast<size_t>(capacity), 0);
        m_ObstacleCapacity = capacity;
        RebuildGrid();
    } else {
        for (int i = 0; i < m_ObstacleCapacity && slot < 0; ++i) {
            if (!m_ObstacleLive[i]) slot = i;
        }
    }
    m_ObstacleLive[slot] = 1;
    m_Obstacles[slot] = CrowdObstacle();
    ++m_ObstacleCount;
    *handle = slot;
    return true;
}

// Only a live slot lowers the count, so removing the same obstacle twice does no harm to it. The
// handle ends as -1 either way.
void NavMeshCrowd::RemoveObstacle(int* handle) {
    const int slot = *handle;
    if (slot >= 0 && slot < m_ObstacleCapacity && m_ObstacleLive[slot]) {
        m_ObstacleLive[slot] = 0;
        --m_ObstacleCount;
    }
    *handle = -1;
}

// These setters index the array without a check, so the handle has to come from AddObstacle.
void NavMeshCrowd::SetObstaclePosition(int handle, const float* pos) { VCopy(m_Obstacles[handle].pos, pos); }
void NavMeshCrowd::SetObstacleVelocity(int handle, const float* vel) { VCopy(m_Obstacles[handle].vel, vel); }
void NavMeshCrowd::SetObstacleShape(int handle, float radius, float height) {
    m_Obstacles[handle].radius = radius;
    m_Obstacles[handle].height = height;
}

bool NavMeshCrowd::IsLinkInUse(PolyRef ref) const {
    return std::find(m_LinksInUse.begin(), m_LinksInUse.end(), ref) != m_LinksInUse.end();
}

// Duplicates are ignored, which lets LinksInUseRemove free a link by erasing one entry.
void NavMeshCrowd::LinksInUseAdd(PolyRef ref) {
    if (IsLinkInUse(ref) || static_cast<int>(m_LinksInUse.size()) >= m_LinksInUseCapacity) return;
    m_LinksInUse.push_back(ref);
}

void NavMeshCrowd::LinksInUseRemove(PolyRef ref) {
    auto it = std::find(m_LinksInUse.begin(), m_LinksInUse.end(), ref);
    if (it == m_LinksInUse.end()) return;
    *it = m_LinksInUse.back();
    m_LinksInUse.pop_back();
}

// --- Move requests and path planning ------------------------------------------------------------

void NavMeshCrowd::UpdateMoveRequests() {
    // First pass: apply target shifts and submit searches. Results are collected in a second pass
    // after the queue has run, so a short search can finish within the same update.
    for (MoveRequest& req : m_Requests) {
        CrowdAgent& a = m_Agents[req.agent];
        // The agent was removed or its target was reset after the request was made; state none
        // makes the second pass drop the entry.
        if (!a.active || !a.moveRequestPending) {
            req.state = kMoveRequestNone;
            continue;
        }
        const QueryFilter& filter = m_Filters[req.agent];
        if (req.aref != 0) {
            if (req.state == kMoveRequestTargetAdjusted) {
                if (!a.corridor.MoveTargetPosition(req.apos, *m_Query, filter))
                    a.corridor.flags &= static_cast<uint8_t>(~PathCorridor::kPathValid);
                req.state = kMoveRequestDone;
            } else {
                // The request is still open, so its target is walked over the surface from the
                // trail's last polygon. The polygons crossed are joined to the trail, and the
                // point reached, not the one asked for, becomes the target.
                float reached[3];
                PolyRef visited[16];
                int nvisited = 0;
                m_Query->MoveAlongSurface(req.temp[req.ntemp - 1], req.pos, req.apos, filter, reached, visited,
                                          &nvisited, 16);
                req.ntemp = MergeCorridorEndMoved(req.temp, req.ntemp, 32, visited, nvisited);
                VCopy(req.pos, reached);
                req.ref = req.temp[req.ntemp - 1];
            }
            req.aref = 0;
        }
        if (req.state == kMoveRequestRequesting) {
            const PolyRef first = a.corridor.GetFirstPoly();
            // A handle of 0 means the queue took nothing; the request stays in its state and is
            // submitted again in the next update.
            const PathQueue::Handle handle = m_PathQueue->Request(first, req.ref, a.corridor.GetPos(), req.pos, filter);
            if (handle != 0) {
                float here[3];
                VCopy(here, a.corridor.GetPos());
                // While waiting, the corridor is cut down to the agent's own polygon. The search
                // begins at that polygon, which is what lets the result be joined on later.
                a.corridor.SetCorridor(here, &first, 1);
                a.corridor.flags &= static_cast<uint8_t>(~PathCorridor::kPathPartial);
                req.pathqRef = handle;
                req.state = kMoveRequestWaitingForQueue;
            }
        }
    }
    m_PathQueue->Update(m_MaxPathQueueIterations);

    // Finished requests are dropped by moving the kept ones forward in the same array, so their
    // order does not change.
    size_t keep = 0;
    for (size_t i = 0; i < m_Requests.size(); ++i) {
        MoveRequest& req = m_Requests[i];
        CrowdAgent& a = m_Agents[req.agent];
        bool remove = false;
        if (req.state == kMoveRequestWaitingForQueue) {
            const Status status = m_PathQueue->GetRequestStatus(req.pathqRef);
            if (StatusFailed(status)) {
                req.state = kMoveRequestNone;
                a.corridor.flags &= static_cast<uint8_t>(~PathCorridor::kPathValid);
                a.moveRequestPending = 0;
                remove = true;
            } else if (StatusSucceeded(status) && !StatusInProgress(status)) {
                int nres = 0;
                uint32_t version = 0;
                PolyRef* res = m_PathResult.data();
                const Status got = m_PathQueue->GetPathResult(req.pathqRef, res, &nres, kMaxPathPolys, &version);
                bool usable = StatusSucceeded(got) && nres > 0;
                // A trail longer than one polygon means the target moved after the request, so the
                // path's end is led along it.
                if (usable && req.ntemp > 1)
                    nres = MergeCorridorEndMoved(res, nres, kMaxPathPolys, req.temp, req.ntemp);
                const PolyRef* path = a.corridor.GetPath();
                const int npath = a.corridor.GetPathCount();
                // The path has to begin at the last polygon of the corridor. If it does not, the
                // two cannot be joined and the result is discarded.
                if (usable && (npath == 0 || path[npath - 1] != res[0])) usable = false;
                float target[3];
                if (usable) {
                    if (npath > 1) {
                        // The corridor's polygons walked since the request go in front.
                        if ((npath - 1) + nres > kMaxPathPolys) nres = kMaxPathPolys - (npath - 1);
                        // Corridor C, B, A and result A, D, E become C, B, A, D, E. The shift
                        // overlaps itself, hence memmove, and the last corridor polygon is left
                        // out because the result already begins with it.
                        std::memmove(res + npath - 1, res, sizeof(PolyRef) * static_cast<size_t>(nres));
                        std::memcpy(res, path, sizeof(PolyRef) * static_cast<size_t>(npath - 1));
                        nres += npath - 1;
                    }
                    // A partial or shortened path ends elsewhere than the target's polygon, so the
                    // target is then moved to the closest point on its last polygon.
                    if (res[nres - 1] == req.ref) {
                        VCopy(target, req.pos);
                    } else if (StatusFailed(m_Query->ClosestPointOnPolyBoundary(res[nres - 1], req.pos, target))) {
                        usable = false;
                    }
                }
                if (usable) {
                    a.corridor.SetCorridor(target, res, nres);
                    a.corridor.meshVersion = version;
                    a.corridor.flags = static_cast<uint8_t>(
                        PathCorridor::kPathValid |
                        (StatusDetail(got, kStatusPartialResult) ? PathCorridor::kPathPartial : 0));
                }
                req.state = usable ? kMoveRequestDone : kMoveRequestNone;
                a.moveRequestPending = 0;
                remove = true;
            }
        } else if (req.state == kMoveRequestNone || req.state == kMoveRequestDone) {
            // A slot reused by a new agent with a request of its own keeps that request.
            if (req.state == kMoveRequestDone || !a.active) a.moveRequestPending = 0;
            remove = true;
        }
        if (!remove) m_Requests[keep++] = req;
    }
    m_Requests.resize(keep);
}

// Improves the corridor of at most one agent per update, which bounds the cost. The choice is the
// walking agent that has waited longest, and only after more than 0.5 of accumulated time.
// Corridors of one or two polygons do not take part or gather time.
void NavMeshCrowd::UpdateTopologyOptimization(float dt) {
    int best = -1;
    float bestTime = 0.5f;
    for (int slot : m_Active) {
        CrowdAgent& a = m_Agents[slot];
        if (a.state != kCrowdAgentWalking || a.corridor.GetPathCount() <= 2) continue;
        a.topologyOptTime += dt;
        if (a.topologyOptTime > bestTime) {
            bestTime = a.topologyOptTime;
            best = slot;
        }
    }
    if (best < 0) return;
    m_Agents[best].corridor.OptimizePathTopology(*m_Query, m_Filters[best]);
    m_Agents[best].topologyOptTime = 0;
}

// --- The update ---------------------------------------------------------------------------------

int NavMeshCrowd::ComputeJobCount(int workerCount, int agentCount) {
    // Four slices per worker plus four, limited by kMaxSlices and by the smallest useful slice.
    // With 3 workers that is at most 16. Without workers everything is one slice.
    if (workerCount <= 0 || agentCount < kMinAgentsPerSlice) return 1;
    return std::max(1, std::min({4 * workerCount + 4, static_cast<int>(kMaxSlices), agentCount / kMinAgentsPerSlice}));
}

// Divides what is left by the slices left, so counts differ by at most one and the sum is exact.
// Ten agents in 4 slices give counts 2, 2, 3, 3 and starts 0, 2, 4, 7.
void NavMeshCrowd::ComputeSlices(int agentCount, int jobCount, int* starts, int* counts) {
    int assigned = 0;
    for (int k = 0; k < jobCount; ++k) {
        const int count = (agentCount - assigned) / (jobCount - k);
        starts[k] = assigned;
        counts[k] = count;
        assigned += count;
    }
}

void NavMeshCrowd::Update(NavContext* profiler, float dt) {
    if (PrepareUpdate(profiler, dt)) RunUpdatePhases(dt);
}

// Does the serial work before the phases. False means there are no active agents or no query, and
// then no phase runs; requests are not served either.
bool NavMeshCrowd::PrepareUpdate(NavContext* profiler, float dt) {
    m_Active.clear();
    for (int i = 0; i < m_AgentCapacity; ++i) {
        if (m_Agents[i].active) m_Active.push_back(i);
    }
    const int n = static_cast<int>(m_Active.size());
    if (n == 0 || m_Query == nullptr) return false;
    m_LiveObstacles.clear();
    for (int i = 0; i < m_ObstacleCapacity; ++i) {
        if (m_ObstacleLive[i]) m_LiveObstacles.push_back(i);
    }
    const int m = static_cast<int>(m_LiveObstacles.size());
    // The list is rebuilt from the running animations each time. Its capacity is the number of
    // active agents, as an agent crosses one link at most.
    m_LinksInUse.clear();
    m_LinksInUseCapacity = n;
    for (int slot : m_Active) {
        if (m_Animations[slot].polyRef != 0) LinksInUseAdd(m_Animations[slot].polyRef);
    }
    if (profiler) profiler->StartTimer(6);
    UpdateMoveRequests();
    UpdateTopologyOptimization(dt);
    if (profiler) {
        profiler->StopTimer(6);
        profiler->StartTimer(4);
    }
    // Grid ids are 16 bits wide, so agents and obstacles together are limited to 65535, with
    // agents served first.
    const int nAgents = std::min(n, 65535);
    const int nObstacles = std::min(m, 65535 - nAgents);
    float cellWidth = 0, cellDepth = 0;
    for (int i = 0; i < nAgents; ++i) {
        const CrowdAgent& a = m_Agents[m_Active[i]];
        // The cell is as large as the largest swept box. Radius 0.5 and an x velocity of 3 need 1
        // + 6 = 7.
        cellWidth = std::max(cellWidth, 2 * a.params.radius + 2 * std::fabs(a.vel[0]));
        cellDepth = std::max(cellDepth, 2 * a.params.radius + 2 * std::fabs(a.vel[2]));
    }
    for (int j = 0; j < nObstacles; ++j) {
        const CrowdObstacle& o = m_Obstacles[m_LiveObstacles[j]];
        cellWidth = std::max(cellWidth, 2 * o.radius + 2 * std::fabs(o.vel[0]));
        cellDepth = std::max(cellDepth, 2 * o.radius + 2 * std::fabs(o.vel[2]));
    }
    m_Grid.Clear(cellWidth, cellDepth);
    // Each item covers the ground from its position to where its velocity takes it in 2 time
    // units, widened by its radius. PhaseA queries with a box of the same form, so two that may
    // meet within that time overlap in the grid.
    auto insert = [this](uint16_t id, const float* p, const float* v, float r) {
        m_Grid.AddItem(id, std::min(p[0], p[0] + 2 * v[0]) - r, std::min(p[2], p[2] + 2 * v[2]) - r,
                       std::max(p[0], p[0] + 2 * v[0]) + r, std::max(p[2], p[2] + 2 * v[2]) + r);
    };
    for (int i = 0; i < nAgents; ++i) {
        const CrowdAgent& a = m_Agents[m_Active[i]];
        insert(static_cast<uint16_t>(i), a.npos, a.vel, a.params.radius);
    }
    for (int j = 0; j < nObstacles; ++j) {
        const CrowdObstacle& o = m_Obstacles[m_LiveObstacles[j]];
        // Obstacle ids start after the n agents. The phases tell the two apart by comparing an id
        // with n.
        insert(static_cast<uint16_t>(n + j), o.pos, o.vel, o.radius);
    }
    if (profiler) profiler->StopTimer(4);
    return true;
}

// Runs one phase for each slice and returns only when all are done, so the next step sees finished
// results. Without a scheduler, with a single slice or when no group can be opened, the slices run
// here one after another.
void NavMeshCrowd::RunPhase(void (NavMeshCrowd::*phase)(int), int jobs) {
    JobScheduler* scheduler = m_SchedulerSet ? m_Scheduler : GetJobScheduler();
    if (jobs <= 1 || scheduler == nullptr) {
        for (int k = 0; k < jobs; ++k) (this->*phase)(k);
        return;
    }
    CrowdJobData data[kMaxSlices];
    const int group = scheduler->BeginGroup(jobs);
    if (group < 0) {
        for (int k = 0; k < jobs; ++k) (this->*phase)(k);
        return;
    }
    for (int k = 0; k < jobs; ++k) {
        data[k] = CrowdJobData{this, phase, k};
        scheduler->SubmitJob(group, &CrowdJobEntry, &data[k], nullptr);
    }
    // The jobs point into data on this stack frame, so the function must not return before they
    // finish.
    scheduler->WaitForGroup(group);
}

// Alternates parallel phases with serial steps; the order matters. Neighbours and corners come
// first, then link entry, desired velocity, avoidance, integration, collision and finally the
// return to the mesh. The slices are fixed once, so each agent stays in the same slice throughout.
void NavMeshCrowd::RunUpdatePhases(float dt) {
    const int n = static_cast<int>(m_Active.size());
    JobScheduler* scheduler = m_SchedulerSet ? m_Scheduler : GetJobScheduler();
    const int workers = scheduler != nullptr ? scheduler->GetWorkerCount() : 0;
    const int jobs = ComputeJobCount(workers, n);
    int starts[kMaxSlices], counts[kMaxSlices];
    ComputeSlices(n, jobs, starts, counts);
    for (int k = 0; k < jobs; ++k) m_Slices[k] = Slice{starts[k], counts[k]};
    m_SliceCount = jobs;
    m_LastJobCount = jobs;
    m_Dt = dt;
    RunPhase(&NavMeshCrowd::PhaseA, jobs);
    OffMeshTriggers();
    RunPhase(&NavMeshCrowd::PhaseB, jobs);
    ApplyArrivals();
    RunPhase(&NavMeshCrowd::PhaseC, jobs);
    ApplyIntegration();
    ResolveCollisions();
    AnimateOffMesh(dt);
    RunPhase(&NavMeshCrowd::PhaseD, jobs);
}

// Finds each agent's nearest threats in time and refreshes its wall segments, then updates its
// corners, shortens its corridor and checks that the path still holds. Other agents are only read
// for position, velocity and parameters, which this phase leaves alone.
void NavMeshCrowd::PhaseA(int k) {
    NavMeshQuery& query = *s_CrowdSliceQueries[k];
    const int n = static_cast<int>(m_Active.size());
    const Slice slice = m_Slices[k];
    for (int i = slice.start; i < slice.start + slice.count; ++i) {
        const int slot = m_Active[i];
        CrowdAgent& a = m_Agents[slot];
        a.nneis = 0;
        if (a.state == kCrowdAgentOffMesh || !(a.params.updateFlags & kCrowdAvoidObstacles)) continue;
        const float* p = a.npos;
        const float* v = a.vel;
        const float r = a.params.radius;
        uint16_t ids[kCrowdGridQueryItems];
        const int nids = m_Grid.QueryItems(std::min(p[0], p[0] + 2 * v[0]) - r, std::min(p[2], p[2] + 2 * v[2]) - r,
                                           std::max(p[0], p[0] + 2 * v[0]) + r, std::max(p[2], p[2] + 2 * v[2]) + r,
                                           ids, kCrowdGridQueryItems);
        for (int j = 0; j < nids; ++j) {
            const int id = ids[j];
            const float *q, *u;
            float orad, oheight;
            if (id < n) {
                if (id == i) continue;
                const CrowdAgent& other = m_Agents[m_Active[id]];
                // Agents of lower priority are left out, so they have to give way by themselves.
                if (other.params.priority < a.params.priority) continue;
                q = other.npos;
                u = other.vel;
                orad = other.params.radius;
                oheight = other.params.height;
            } else {
                const CrowdObstacle& o = m_Obstacles[m_LiveObstacles[id - n]];
                q = o.pos;
                u = o.vel;
                orad = o.radius;
                oheight = o.height;
            }
            // The height ranges do not overlap, as with agents on different floors.
            if (p[1] > q[1] + oheight || q[1] > p[1] + a.params.height) continue;
            const float d = VDist2D(p, q);
            const float gap = d - r - orad;
            float t = 0;
            if (gap > 1e-5f) {
                // The dot product is the closing speed times d, so t is the gap divided by the
                // closing speed. With d 5, both radii 0.5 and closing speed 4 the gap is 4, denom
                // is 20 and t is 1.
                const float denom = (v[0] - u[0]) * (q[0] - p[0]) + (v[2] - u[2]) * (q[2] - p[2]);
                t = denom != 0 ? d * gap / denom : INFINITY;
                // Drops neighbours that move apart or meet too late. Written in the negated form,
                // the test rejects NaN as well.
                if (!(t >= 0 && t <= kCrowdNeighbourHorizon)) continue;
            }
            // Keep the 8 smallest times, in increasing order.
            int at = a.nneis;
            while (at > 0 && a.neis[at - 1].dist > t) --at;
            if (at >= kCrowdMaxNeighbours) continue;
            // Counts the entries after the insertion point that still fit. With a full list of 8
            // and at = 5, two are shifted and the last one falls out.
            const int moveCount = std::min(a.nneis, kCrowdMaxNeighbours - 1) - at;
            for (int m2 = at + moveCount; m2 > at; --m2) a.neis[m2] = a.neis[m2 - 1];
            a.neis[at] = CrowdNeighbour{id, t};
            a.nneis = std::min(a.nneis + 1, kCrowdMaxNeighbours);
        }
        const PathCorridor& c = a.corridor;
        // With a single polygon left, or the next corner being the end or a link, no walls are
        // collected.
        if (c.GetPathCount() == 0 || c.GetFirstPoly() == c.GetLastPoly() ||
            (a.ncorners > 0 && (a.cornerFlags[0] & (kStraightPathEnd | kStraightPathOffMesh)))) {
            a.boundary.Reset();
        } else {
            // Walls are gathered again only after moving a quarter of the range. Radius 0.5 and
            // speed 3 give a range of 6.5, so that happens every 1.625 of distance.
            const float range = r + 2 * VLen(a.vel);
            if (VDist2D(a.boundary.GetCenter(), a.npos) >= range * 0.25f)
                a.boundary.Update(c.GetFirstPoly(), a.npos, range, query, m_Filters[slot]);
        }
    }
    for (int i = slice.start; i < slice.start + slice.count; ++i) {
        const int slot = m_Active[i];
        CrowdAgent& a = m_Agents[slot];
        const QueryFilter& filter = m_Filters[slot];
        PathCorridor& c = a.corridor;
        if (a.state == kCrowdAgentWalking) {
            Status status = 0;
            a.ncorners = c.FindCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, 3, query, &status);
            if (a.ncorners == 1) {
                if (StatusDetail(status, kStatusPartialResult))
                    c.flags &= static_cast<uint8_t>(~PathCorridor::kPathValid);
                else if (VDist2D(c.GetPos(), &a.cornerVerts[0]) >= 0.01f)
                    c.OptimizePathVisibility(&a.cornerVerts[0], query, filter);
            } else if (a.ncorners >= 2 && VDist2D(c.GetPos(), &a.cornerVerts[3]) >= 0.01f) {
                RaycastHit direct, first, second;
                // Tests whether the first corner can be skipped. A direct line to the second
                // corner must be clear, which a t of FLT_MAX tells, and must cost less than going
                // through the first: direct 6 against 3 + 4 is taken. Costs are compared because a
                // shorter line may cross expensive areas.
                query.Raycast(c.GetFirstPoly(), c.GetPos(), &a.cornerVerts[3], filter, kRaycastUseCosts, &direct);
                if (direct.t == FLT_MAX) {
                    query.Raycast(c.GetFirstPoly(), c.GetPos(), &a.cornerVerts[0], filter, kRaycastUseCosts, &first);
                    if (a.cornerPolys[0] != 0)
                        query.Raycast(a.cornerPolys[0], &a.cornerVerts[0], &a.cornerVerts[3], filter, kRaycastUseCosts,
                                      &second);
                    if (direct.pathCost < first.pathCost + second.pathCost)
                        c.OptimizePathVisibility(&a.cornerVerts[3], query, filter);
                }
            }
        }
        if (!(c.flags & PathCorridor::kPathValid)) continue;
        const PolyRef* path = c.GetPath();
        const int npath = c.GetPathCount();
        PolyRef target = 0;
        if (a.ncorners > 0 && a.cornerPolys[0] != 0)
            target = a.cornerPolys[0];
        else if (npath >= 2)
            target = path[1];
        else if (npath >= 1)
            target = path[0];
        if (target == 0) continue;
        // Checks the path only as far as the next corner's polygon. Damage further along is
        // noticed when the agent gets closer.
        for (int j = 0; j < npath; ++j) {
            if (!query.IsValidPolyRef(path[j], filter)) {
                c.flags &= static_cast<uint8_t>(~PathCorridor::kPathValid);
                break;
            }
            if (path[j] == target) {
                // A connection added at runtime can still exist while the polygon before it no
                // longer links to it, so the link is checked as well.
                if (j > 0 && m_Mesh->IsRuntimeConnection(target) && !m_Mesh->PolyLinksTo(path[j - 1], target))
                    c.flags &= static_cast<uint8_t>(~PathCorridor::kPathValid);
                break;
            }
        }
    }
}

// Starts link crossings for agents close to the entry. It runs on the calling thread because
// m_LinksInUse is shared: two agents reaching one link in the same update must be handled one
// after the other.
void NavMeshCrowd::OffMeshTriggers() {
    for (int slot : m_Active) {
        CrowdAgent& a = m_Agents[slot];
        if (a.state == kCrowdAgentOffMesh) continue;
        const int last = a.ncorners - 1;
        if (a.ncorners > 0 && (a.cornerFlags[last] & kStraightPathOffMesh) &&
            VDist2D(&a.cornerVerts[last * 3], a.npos) < kCrowdOffMeshTrigger * a.params.radius) {
            // Waiting is set before the link is known to be free. If it is taken, the agent stands
            // still in PhaseB and tries again in the next update.
            a.state = kCrowdAgentWaitingOffMesh;
            const PolyRef con = a.cornerPolys[last];
            if (IsLinkInUse(con)) continue;
            PolyRef refs[2];
            OffMeshAnimation& anim = m_Animations[slot];
            if (a.corridor.MoveOverOffMeshConnection(con, refs, anim.startPos, anim.endPos, *m_Query)) {
                LinksInUseAdd(refs[1]);
                VCopy(anim.initPos, a.npos);
                anim.polyRef = refs[1];
                anim.t = 0;
                // Progress on the link is measured as distance, so tmax is its horizontal length.
                anim.tmax = VDist2D(anim.startPos, anim.endPos);
                a.state = kCrowdAgentOffMesh;
                a.ncorners = 0;
                a.nneis = 0;
            } else {
                a.corridor.flags &= static_cast<uint8_t>(~PathCorridor::kPathValid);
            }
        } else if (a.state == kCrowdAgentWaitingOffMesh) {
            // The agent no longer stands at a link entry, so it goes back to walking.
            a.state = kCrowdAgentWalking;
        }
    }
}

// Works out the desired velocity from the direction to the next corner, braking near the end and a
// push away from neighbours. Only dvel, desiredSpeed and similar fields of its own agents change,
// while the positions that other slices read stay put.
void NavMeshCrowd::PhaseB(int k) {
    const int n = static_cast<int>(m_Active.size());
    const Slice slice = m_Slices[k];
    const float dt = m_Dt;
    for (int i = slice.start; i < slice.start + slice.count; ++i) {
        CrowdAgent& a = m_Agents[m_Active[i]];
        a.braking = 0;
        a.arrived = 0;
        if (a.state == kCrowdAgentIdle || a.state == kCrowdAgentOffMesh) {
            a.desiredSpeed = 0;
            VSet(a.dvel, 0, 0, 0);
            continue;
        }
        float dir[3] = {0, 0, 0};
        if (a.state == kCrowdAgentWalking) {
            const float* to = nullptr;
            if (a.ncorners > 0)
                to = &a.cornerVerts[0];
            else if (a.corridor.GetPathCount() > 0)
                to = a.corridor.GetTarget();
            if (to != nullptr) {
                dir[0] = to[0] - a.npos[0];
                dir[2] = to[2] - a.npos[2];
                const float len = VLen2D(dir);
                if (len > 0)
                    VScale(dir, dir, 1.0f / len);
                else
                    VSet(dir, 0, 0, 0);
            }
        }
        float s = (a.stopped || a.state == kCrowdAgentWaitingOffMesh) ? 0 : a.params.maxSpeed;
        if (a.params.updateFlags & kCrowdAutoBrake) {
            const float D = 2 * a.params.radius;
            float distToEnd = D;
            if (a.ncorners > 0 && (a.cornerFlags[a.ncorners - 1] & kStraightPathEnd))
                distToEnd = VDist2D(a.npos, &a.cornerVerts[(a.ncorners - 1) * 3]);
            else if (a.ncorners == 0)
                distToEnd = VDist2D(a.npos, a.corridor.GetTarget());
            const float L = std::min(D, distToEnd);
            const float speed = VLen(a.vel);
            const float step = speed * dt;
            // The end lies within this step. With radius 0.5, D is 1; at speed 3 and dt 0.02 the
            // step is 0.06, so a target 0.05 away counts as reached.
            if ((L < step + 1e-4f && L < D) || (D < step && distToEnd < step)) {
                s = 0;
                a.arrived = 1;  // applied once every slice has read the positions
                a.braking = 1;
            } else if (D > L && L * a.params.maxSpeed < D * speed) {
                // Constant deceleration that comes to rest after L. Speed 4 with L 1 and dt 0.05
                // gives 4 - 16 * 0.05 / 2 = 3.6.
                s = speed - speed * speed * dt / (2 * L);
                a.boundary.Reset();
                a.braking = 1;
            }
        }
        a.desiredSpeed = s;
        VScale(a.dvel, dir, s);
        float sum[3] = {0, 0, 0};
        float count = 0;
        const float sepDist = kCrowdSeparationDist * a.params.radius;
        for (int j = 0; j < a.nneis; ++j) {
            if (a.neis[j].idx >= n) continue;
            const CrowdAgent& other = m_Agents[m_Active[a.neis[j].idx]];
            float diff[3] = {a.npos[0] - other.npos[0], 0, a.npos[2] - other.npos[2]};
            const float distSqr = VLenSqr(diff);
            if (distSqr < 1e-5f || distSqr > sepDist * sepDist) continue;
            const float dist = std::sqrt(distSqr);
            float f = 1;
            if (other.params.priority > a.params.priority)
                f = 2;
            else if (other.params.priority < a.params.priority)
                f = 0;
            // Dividing by dist cancels the length of diff, so the push depends only on the weight.
            // At half of sepDist and equal priority it is 0.75 * 0.7 = 0.525, and it falls to zero
            // at sepDist.
            const float w = (1 - (dist / sepDist) * (dist / sepDist)) * kCrowdSeparationWeight * f / dist;
            VMad(sum, sum, diff, w);
            count += 1;
        }
        if (count > 1e-4f) {
            VMad(a.dvel, a.dvel, sum, 1.0f / count);
            const float speedSqr = VLenSqr(a.dvel);
            // With s at 0 the factor is 0 too, so an agent told to stand still is not moved by
            // separation.
            if (speedSqr > s * s && speedSqr > 0) VScale(a.dvel, a.dvel, s * s / speedSqr);
        }
    }
}

// Puts arrived agents exactly on their target and cuts the corridor to its last polygon. Doing so
// inside PhaseB would change positions that other slices are still reading, and results would
// depend on timing.
void NavMeshCrowd::ApplyArrivals() {
    for (int slot : m_Active) {
        CrowdAgent& a = m_Agents[slot];
        if (!a.arrived) continue;
        a.arrived = 0;
        PathCorridor& c = a.corridor;
        const PolyRef last = c.GetLastPoly();
        float target[3];
        VCopy(target, c.GetTarget());
        // The target was copied because Reset rewrites the corridor that GetTarget points into.
        c.Reset(last, target);
        VCopy(a.npos, target);
        VSet(a.vel, 0, 0, 0);
        a.boundary.Reset();
    }
}

// Picks a velocity that avoids the neighbours and walls found in PhaseA, then computes the next
// position and velocities. Results go to nvel and the next fields, because other slices still read
// this agent's npos, vel and dvel.
void NavMeshCrowd::PhaseC(int k) {
    const int n = static_cast<int>(m_Active.size());
    const Slice slice = m_Slices[k];
    const float dt = m_Dt;
    ObstacleAvoidanceQuery avoid;
    avoid.Init(kCrowdMaxNeighbours, LocalBoundary::kMaxSegments);
    for (int i = slice.start; i < slice.start + slice.count; ++i) {
        CrowdAgent& a = m_Agents[m_Active[i]];
        if (a.state != kCrowdAgentOffMesh) {
            if (!(a.params.updateFlags & kCrowdAvoidObstacles)) {
                VCopy(a.nvel, a.dvel);
            } else {
                avoid.Reset();
                for (int j = 0; j < a.nneis; ++j) {
                    const int id = a.neis[j].idx;
                    if (id < n) {
                        const CrowdAgent& other = m_Agents[m_Active[id]];
                        // The share of the avoidance this agent takes on: half among equals, all
                        // of it for a higher priority or an obstacle.
                        float weight = 0.5f;
                        if (other.params.priority > a.params.priority)
                            weight = 1.0f;
                        else if (other.params.priority < a.params.priority)
                            weight = 0.0f;
                        avoid.AddCircle(other.npos, other.params.radius, other.vel, other.dvel, weight);
                    } else {
                        const CrowdObstacle& o = m_Obstacles[m_LiveObstacles[id - n]];
                        avoid.AddCircle(o.pos, o.radius, o.vel, o.vel, 1.0f);
                    }
                }
                const float* p = a.npos;
                for (int j = 0; j < a.boundary.GetSegmentCount(); ++j) {
                    const float* s0 = a.boundary.GetSegment(j);
                    const float* s1 = s0 + 3;
                    // The sign tells which side of the wall the agent is on, and walls seen from
                    // the other side are left out. For an agent at the origin, a wall from (0, 1)
                    // to (1, 0) in x and z gives 1 and counts; the reverse gives -1.
                    if ((s0[2] - p[2]) * (s1[0] - p[0]) - (s0[0] - p[0]) * (s1[2] - p[2]) >= 0)
                        avoid.AddSegment(s0, s1);
                }
                if (a.desiredSpeed < 1e-5f) {
                    VSet(a.nvel, 0, 0, 0);
                } else if (avoid.GetCircleCount() + avoid.GetSegmentCount() == 0) {
                    VCopy(a.nvel, a.dvel);
                } else {
                    // An avoidance type out of range falls back to the nearest valid preset.
                    const int preset = std::clamp<int>(a.params.obstacleAvoidanceType, 0, kPresetCount - 1);
                    avoid.SampleVelocityAdaptive(a.npos, a.params.radius, a.desiredSpeed, a.vel, a.dvel, a.nvel,
                                                 m_Presets[preset]);
                }
            }
        }
        // Integration into the agent's next state; applied after every slice's avoidance read.
        if (a.state != kCrowdAgentOffMesh)
            VMad(a.nextPos, a.npos, a.vel, dt);
        else
            VCopy(a.nextPos, a.npos);
        const float maxDelta = a.params.maxAcceleration * dt;
        VCopy(a.nextDvel, a.dvel);
        VCopy(a.nextNvel, a.nvel);
        if (a.braking) {
            // A braking agent speeds up only within its acceleration limit but takes a lower speed
            // at once. Limiting the slowdown could carry it past the target.
            if (VLen(a.dvel) > VLen(a.vel)) {
                CrowdMoveTowards(a.nextVel, a.vel, a.dvel, maxDelta);
                VCopy(a.nextDvel, a.nextVel);
                VCopy(a.nextNvel, a.nextVel);
            } else {
                VCopy(a.nextVel, a.dvel);
                VCopy(a.nextNvel, a.dvel);
            }
        } else {
            // nvel is what avoidance chose; the acceleration limit decides how much of it is
            // reached in this step.
            CrowdMoveTowards(a.nextVel, a.vel, a.nvel, maxDelta);
        }
    }
}

// Publishes the next state once PhaseC has finished for all slices. ResolveCollisions then starts
// from the new positions.
void NavMeshCrowd::ApplyIntegration() {
    for (int slot : m_Active) {
        CrowdAgent& a = m_Agents[slot];
        VCopy(a.npos, a.nextPos);
        VCopy(a.vel, a.nextVel);
        VCopy(a.dvel, a.nextDvel);
        VCopy(a.nvel, a.nextNvel);
    }
}

// Pushes overlapping agents apart in several passes, using the neighbour lists from PhaseA. Each
// pass computes all displacements before applying them, so the outcome does not depend on who is
// handled first within a pass.
void NavMeshCrowd::ResolveCollisions() {
    const int n = static_cast<int>(m_Active.size());
    for (int iter = 0; iter < kCrowdCollisionIterations; ++iter) {
        for (int i = 0; i < n; ++i) {
            CrowdAgent& a = m_Agents[m_Active[i]];
            VSet(a.disp, 0, 0, 0);
            if (a.state == kCrowdAgentOffMesh) continue;
            float count = 0;
            for (int j = 0; j < a.nneis; ++j) {
                const int id = a.neis[j].idx;
                const float* q;
                float orad;
                int opriority;
                int oindex;
                if (id < n) {
                    const CrowdAgent& other = m_Agents[m_Active[id]];
                    q = other.npos;
                    orad = other.params.radius;
                    opriority = other.params.priority;
                    oindex = id;
                } else {
                    const CrowdObstacle& o = m_Obstacles[m_LiveObstacles[id - n]];
                    q = o.pos;
                    orad = o.radius;
                    // An obstacle outranks agents of priority below 255, so they take the whole
                    // push. The index n lies above each agent's index and so picks a fixed side
                    // when both share a spot.
                    opriority = 255;
                    oindex = n;
                }
                const float R = a.params.radius + orad;
                float diff[3] = {a.npos[0] - q[0], 0, a.npos[2] - q[2]};
                const float distSqr = VLenSqr(diff);
                if (distSqr > R * R) continue;
                const float dist = std::sqrt(distSqr);
                float push[3];
                if (dist < 1e-4f) {
                    // On the same spot: step aside, the two agents to opposite sides.
                    if (oindex < i)
                        VSet(push, -a.dvel[2] * 0.01f, 0, a.dvel[0] * 0.01f);
                    else
                        VSet(push, a.dvel[2] * 0.01f, 0, -a.dvel[0] * 0.01f);
                } else {
                    float f = 0.5f;
                    if (opriority > a.params.priority)
                        f = 1.0f;
                    else if (opriority < a.params.priority)
                        f = 0.0f;
                    // Equal agents of radius 0.5 at distance 0.8 overlap by 0.2, and each moves
                    // 0.2 * 0.5 * 0.7 = 0.07. That leaves 0.06, and after four passes about
                    // 0.0016.
                    VScale(push, diff, (R - dist) * f * kCrowdCollisionFactor / dist);
                }
                VAdd(a.disp, a.disp, push);
                count += 1;
            }
            // Averaging keeps an agent in a dense group from being thrown out by the sum of many
            // pushes.
            if (count > 1e-4f) VScale(a.disp, a.disp, 1.0f / count);
        }
        for (int i = 0; i < n; ++i) {
            CrowdAgent& a = m_Agents[m_Active[i]];
            if (a.state == kCrowdAgentOffMesh) continue;
            VAdd(a.npos, a.npos, a.disp);
        }
    }
}

// Moves agents along their links, which integration and collision leave alone. Without the
// traverse flag the agent stays put until something else ends the crossing through
// CompleteOffMeshTraversal. A stopped agent pauses on the link.
void NavMeshCrowd::AnimateOffMesh(float dt) {
    for (int slot : m_Active) {
        CrowdAgent& a = m_Agents[slot];
        OffMeshAnimation& anim = m_Animations[slot];
        if (a.stopped || anim.polyRef == 0 || !(a.params.updateFlags & kCrowdTraverseOffMesh)) continue;
        anim.t += 2 * a.params.maxSpeed * dt;
        if (anim.t > anim.tmax) CompleteOffMeshTraversal(slot);
        // The first stretch leads from where the agent was to the link's start. Radius 0.5 and
        // tmax 4 give min(1.125, 0.6) = 0.6, leaving 3.4 for the link itself.
        const float ta = std::min(kCrowdOffMeshTrigger * a.params.radius, 0.15f * anim.tmax);
        float dir[3];
        if (anim.t < ta) {
            VLerp(a.npos, anim.initPos, anim.startPos, ta > 0 ? anim.t / ta : 1.0f);
            VSub(dir, anim.startPos, anim.initPos);
        } else {
            const float span = anim.tmax - ta;
            // A link without horizontal length has a span of 0, so the agent goes straight to its
            // end.
            VLerp(a.npos, anim.startPos, anim.endPos, span > 0 ? (anim.t - ta) / span : 1.0f);
            VSub(dir, anim.endPos, anim.startPos);
        }
        // The velocity is kept horizontal, so a climb or a drop does not tilt it.
        dir[1] = 0;
        const float len = VLen2D(dir);
        if (len > 0)
            VScale(a.vel, dir, a.params.maxSpeed / len);
        else
            VSet(a.vel, 0, 0, 0);
    }
}

// Moves each corridor to the position the agent has now reached and takes back the corridor's own
// point, so integration and pushes cannot leave the agent off its path. Corners and remaining
// distance are then computed from that final position, ready for the next update.
void NavMeshCrowd::PhaseD(int k) {
    NavMeshQuery& query = *s_CrowdSliceQueries[k];
    const Slice slice = m_Slices[k];
    for (int i = slice.start; i < slice.start + slice.count; ++i) {
        const int slot = m_Active[i];
        CrowdAgent& a = m_Agents[slot];
        if (a.state == kCrowdAgentOffMesh) {
            // On a link the distance is unknown, and infinity keeps the agent from looking as if
            // it had almost arrived.
            a.remainingDistance = INFINITY;
            continue;
        }
        a.corridor.MovePosition(a.npos, query, m_Filters[slot]);
        VCopy(a.npos, a.corridor.GetPos());
        a.ncorners = a.corridor.FindCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, 4, query);
        a.remainingDistance = RemainingFromCorners(a);
    }
}
