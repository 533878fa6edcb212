/*
 * Keeps the state that the crowd's jobs and the main thread work on together, and the interface
 * that changes it. An agent handle is a plain index into m_Agents, and the same index picks that
 * agent's filter and off-mesh animation. For the jobs the agents are cut into slices, and each
 * phase method receives just a slice number, so everything else it needs has to be in members
 * beforehand. Movement results go into separate next fields of the agent, which lets the main
 * thread publish them between phases.
 */
#pragma once
// The engine's crowd: agent and obstacle slots, their corridors and move requests, and the per-frame
// update cut into slices that run as jobs in four phases with main-thread steps between them.

#include <cstdint>
#include <vector>

#include "Runtime/Navigation/Pathing/NavCrowdSupport.h"

class JobScheduler;

enum CrowdUpdateFlags : uint8_t { kCrowdAvoidObstacles = 1, kCrowdTraverseOffMesh = 2, kCrowdAutoBrake = 4 };
enum CrowdAgentState : uint8_t {
    kCrowdAgentIdle = 0,
    kCrowdAgentWalking = 1,
    kCrowdAgentOffMesh = 2,
    kCrowdAgentWaitingOffMesh = 3
};
enum MoveRequestState : uint8_t {
    kMoveRequestNone = 0,
    kMoveRequestDone = 1,
    kMoveRequestRequesting = 2,
    kMoveRequestWaitingForQueue = 3,
    kMoveRequestTargetAdjusted = 4
};

struct CrowdAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    int32_t priority = 49;
    // Each flag has its own bit, so the default is 1 | 2 | 4 = 7; clearing kCrowdAutoBrake leaves
    // 3.
    uint8_t updateFlags = kCrowdAvoidObstacles | kCrowdTraverseOffMesh | kCrowdAutoBrake;
    uint8_t obstacleAvoidanceType = 4;
    uint32_t walkableMask = 0xffffffffu;
};

// One integer covers both kinds of neighbour. With n = 10, idx 3 is active agent 3, and idx 12 is
// live obstacle 12 - 10 = 2. The value therefore means something only together with the n it was
// made with.
struct CrowdNeighbour {
    int idx;  // active-agent index below n, n + live-obstacle index above
    float dist;
};

struct CrowdAgent {
    MorvaNav::PathCorridor corridor;
    MorvaNav::LocalBoundary boundary;
    CrowdAgentParams params;
    CrowdNeighbour neis[8];
    int nneis = 0;
    // The three corner arrays run in parallel and hold at most four corners, with ncorners telling
    // how many count. A corner takes three floats, so corner 2 starts at cornerVerts[6].
    float cornerVerts[4 * 3];
    uint8_t cornerFlags[4];
    MorvaNav::PolyRef cornerPolys[4];
    int ncorners = 0;
    float npos[3] = {0, 0, 0};
    float disp[3] = {0, 0, 0};
    float dvel[3] = {0, 0, 0};
    float vel[3] = {0, 0, 0};
    float nvel[3] = {0, 0, 0};
    // Starts at -1, which no real length can be, so a fresh slot is not mistaken for one with 0
    // left to go.
    float remainingDistance = -1;
    float topologyOptTime = 0;
    float desiredSpeed = 0;
    uint8_t state = kCrowdAgentIdle;
    uint8_t active = 0;
    uint8_t stopped = 0;
    uint8_t braking = 0;
    uint8_t moveRequestPending = 0;
    // Writes a job computes for the main thread to apply after the phase.
    uint8_t arrived = 0;
    // Kept apart from npos, vel, dvel and nvel so that another job reading this agent during the
    // phase sees settled values, whichever slice runs first. They have no initial values here and
    // are meaningful only once a phase has written them.
    float nextPos[3], nextVel[3], nextDvel[3], nextNvel[3];
};

struct CrowdObstacle {
    float pos[3] = {0, 0, 0};
    float vel[3] = {0, 0, 0};
    float radius = 0;
    float height = 0;
};

struct OffMeshAnimation {
    float initPos[3] = {0, 0, 0};
    float startPos[3] = {0, 0, 0};
    float endPos[3] = {0, 0, 0};
    MorvaNav::PolyRef polyRef = 0;
    float t = 0;
    float tmax = 0;
};

struct MoveRequest {
    uint8_t state = kMoveRequestNone;
    // -1 lies outside the slot range, so an unassigned request matches no agent.
    int agent = -1;
    MorvaNav::PolyRef ref = 0;
    float pos[3] = {0, 0, 0};
    MorvaNav::PathQueue::Handle pathqRef = 0;
    MorvaNav::PolyRef aref = 0;
    float apos[3] = {0, 0, 0};
    MorvaNav::PolyRef temp[32];
    int ntemp = 0;
};

class NavMeshCrowd {
  public:
    // kMaxSlices also sizes m_Slices and has to agree with the 16 shared slice queries, so raising
    // it alone would leave slices without a query. Sixteen slices of 50 agents make 800; past
    // that, slices have to grow, as their number cannot.
    enum { kMaxSlices = 16, kMinAgentsPerSlice = 50, kMaxPathPolys = 256, kPresetCount = 5 };

    NavMeshCrowd();
    ~NavMeshCrowd();
    // The class holds raw pointers to its query and path queue; a memberwise copy would leave two
    // crowds working on the same objects.
    NavMeshCrowd(const NavMeshCrowd&) = delete;
    NavMeshCrowd& operator=(const NavMeshCrowd&) = delete;

    bool Init(int agentCapacity, int pathQueueIterations);
    bool AttachMesh(const MorvaNav::NavMeshStore* mesh, float maxAgentRadius);
    void SetHeightQuery(const MorvaNav::NavHeightQuery* hook);
    void SetAvoidanceParams(int index, const MorvaNav::AvoidanceParams& params);
    // The index goes straight into the array, so it must be 0 to kPresetCount - 1, that is 0 to 4.
    const MorvaNav::AvoidanceParams& GetAvoidanceParams(int index) const { return m_Presets[index]; }

    bool AddAgent(const float* position, const CrowdAgentParams& params, int* handle);
    void RemoveAgent(int* handle);
    void SetAgentParams(int handle, const CrowdAgentParams& params);
    void SetAreaCosts(int handle, const float* costs, int n);
    bool RequestMoveTarget(int handle, MorvaNav::PolyRef ref, const float* pos);
    bool AdjustMoveTarget(int handle, MorvaNav::PolyRef ref, const float* pos);
    void ResetMoveTarget(int handle);
    void MoveAgent(int handle, const float* position);
    bool ReplaceAgent(int handle);
    // Changes the flag alone. Corridor, velocity and move request stay as they are, so ResumeAgent
    // lets the agent carry on with them.
    void StopAgent(int handle) { m_Agents[handle].stopped = 1; }
    void ResumeAgent(int handle) { m_Agents[handle].stopped = 0; }
    float GetRemainingDistance(int handle);
    const CrowdAgent& GetAgent(int handle) const { return m_Agents[handle]; }
    // The reference points into a vector, so it ends when m_Agents reallocates. Don't hold it
    // across a call that may grow the slots.
    CrowdAgent& GetAgentMutable(int handle) { return m_Agents[handle]; }
    const MorvaNav::QueryFilter& GetFilter(int handle) const { return m_Filters[handle]; }
    const OffMeshAnimation& GetOffMeshAnimation(int handle) const { return m_Animations[handle]; }
    void SetOffMeshAnimationPolygon(int handle, MorvaNav::PolyRef ref) { m_Animations[handle].polyRef = ref; }
    int GetAgentCapacity() const { return m_AgentCapacity; }

    bool AddObstacle(int* handle);
    void RemoveObstacle(int* handle);
    void SetObstaclePosition(int handle, const float* pos);
    void SetObstacleVelocity(int handle, const float* vel);
    void SetObstacleShape(int handle, float radius, float height);
    const CrowdObstacle& GetObstacle(int handle) const { return m_Obstacles[handle]; }
    int GetObstacleCapacity() const { return m_ObstacleCapacity; }
    int GetObstacleCount() const { return m_ObstacleCount; }

    void Update(MorvaNav::NavContext* profiler, float dt);
    bool PrepareUpdate(MorvaNav::NavContext* profiler, float dt);
    // Slice k of every crowd uses the same shared query, so two crowds must not run their phases
    // at the same time.
    void RunUpdatePhases(float dt);
    void UpdateMoveRequests();
    void UpdateTopologyOptimization(float dt);

    const MorvaNav::NavMeshQuery* GetQuery() const { return m_Query; }
    MorvaNav::NavMeshQuery* GetQueryMutable() { return m_Query; }
    const MorvaNav::NavMeshStore* GetMesh() const { return m_Mesh; }
    const float* GetQueryExtents() const { return m_Extents; }
    int GetProximityGridPoolSize() const { return m_Grid.GetPoolSize(); }
    const std::vector<MoveRequest>& GetMoveRequests() const { return m_Requests; }
    bool IsLinkInUse(MorvaNav::PolyRef ref) const;
    // Tests and tools may run the jobs on a scheduler of their own (null: the process's scheduler).
    void SetJobScheduler(JobScheduler* scheduler) {
        m_Scheduler = scheduler;
        // Null is a valid argument, so the pointer alone could not tell an explicit choice from
        // never having been set.
        m_SchedulerSet = true;
    }
    int GetLastJobCount() const { return m_LastJobCount; }

    static int ComputeJobCount(int workerCount, int agentCount);
    static void ComputeSlices(int agentCount, int jobCount, int* starts, int* counts);

    // Job phases over slice k.
    void PhaseA(int k);
    // A job may write only to agents of its own slice; the other slices of the same phase can be
    // running alongside.
    void PhaseB(int k);
    void PhaseC(int k);
    void PhaseD(int k);

  private:
    void GrowAgents(int capacity);
    void RebuildGrid();
    void CompleteOffMeshTraversal(int slot);
    float RemainingFromCorners(const CrowdAgent& agent) const;
    void OffMeshTriggers();
    void ApplyArrivals();
    void ApplyIntegration();
    void ResolveCollisions();
    void AnimateOffMesh(float dt);
    // Taking a member pointer lets one dispatcher serve all four phases, which is why they must
    // keep the same signature.
    void RunPhase(void (NavMeshCrowd::*phase)(int), int jobs);
    // The result points into m_Requests and is invalid once that vector reallocates or erases an
    // earlier element.
    MoveRequest* FindRequest(int agent);
    void LinksInUseAdd(MorvaNav::PolyRef ref);
    void LinksInUseRemove(MorvaNav::PolyRef ref);

    int m_AgentCapacity = 0;
    // Head of a linked list of free slots threaded through m_FreeNext, with -1 as its end. If
    // m_FreeAgent is 2, m_FreeNext[2] is 5 and m_FreeNext[5] is -1, slots 2 and 5 are free.
    int m_FreeAgent = -1;
    std::vector<CrowdAgent> m_Agents;
    std::vector<MorvaNav::QueryFilter> m_Filters;
    std::vector<OffMeshAnimation> m_Animations;
    std::vector<int> m_FreeNext;
    std::vector<MoveRequest> m_Requests;

    int m_ObstacleCapacity = 0;
    int m_ObstacleCount = 0;
    std::vector<uint8_t> m_ObstacleLive;
    std::vector<CrowdObstacle> m_Obstacles;

    std::vector<int> m_Active;
    std::vector<int> m_LiveObstacles;
    std::vector<MorvaNav::PolyRef> m_LinksInUse;
    int m_LinksInUseCapacity = 0;

    int m_MaxPathQueueIterations = 100;
    MorvaNav::AvoidanceParams m_Presets[kPresetCount];
    float m_Extents[3] = {0, 0, 0};

    const MorvaNav::NavMeshStore* m_Mesh = nullptr;
    MorvaNav::NavMeshQuery* m_Query = nullptr;
    MorvaNav::PathQueue* m_PathQueue = nullptr;
    std::vector<MorvaNav::PolyRef> m_PathResult;
    MorvaNav::ProximityGrid m_Grid;

    struct Slice {
        int start = 0;
        int count = 0;
    };
    Slice m_Slices[kMaxSlices];
    int m_SliceCount = 0;
    // Carries the time step to the phase methods, whose only parameter is the slice number.
    float m_Dt = 0;
    JobScheduler* m_Scheduler = nullptr;
    bool m_SchedulerSet = false;
    int m_LastJobCount = 0;
};

// The 16 slice queries every crowd shares (no search pool of their own).
MorvaNav::NavMeshQuery* GetCrowdSliceQuery(int k);
