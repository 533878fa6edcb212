/*
 * Declares containers whose capacity is fixed by Init, which has to run before other use, except
 * for LocalBoundary with its built-in arrays. For avoidance the order is Reset, then the Add
 * calls, then sampling; for the grid it is Clear, AddItem, QueryItems. A path request is polled by
 * handle while Update advances it, and fetching its result ends it.
 */
#pragma once
// What a crowd is built from: the path corridor an agent follows, its local wall boundary, the
// sampled obstacle avoidance (with a share of the avoidance per moving circle), the queue of sliced
// path searches and the proximity grid of agents and obstacles.

#include <cfloat>
#include <cstdint>
#include <vector>

#include "Runtime/Navigation/Pathing/NavMeshQuery.h"

namespace MorvaNav {

int MergeCorridorStartMoved(PolyRef* path, int npath, int maxPath, const PolyRef* visited, int nvisited);
int MergeCorridorEndMoved(PolyRef* path, int npath, int maxPath, const PolyRef* visited, int nvisited);
int MergeCorridorStartShortcut(PolyRef* path, int npath, int maxPath, const PolyRef* visited, int nvisited);

// The corridor is a run of neighbouring polygons, the first under m_Pos and the last under
// m_Target. The Move methods keep both ends true, and a count of 0 means there is no corridor,
// which makes them return false.
class PathCorridor {
  public:
    enum { kMaxPath = 256 };
    enum Flags : uint8_t { kPathValid = 1, kPathPartial = 2 };

    PathCorridor();
    // Room for maxPath polygons; false when it cannot be allocated.
    bool Init(int maxPath);
    void Reset(PolyRef ref, const float* pos);
    // Up to maxCorners corners of the straight path, the ones too close at the start dropped and
    // the path cut after an off-mesh corner. status receives the straight path's status.
    int FindCorners(float* cornerVerts, uint8_t* cornerFlags, PolyRef* cornerPolys, int maxCorners,
                    const NavMeshQuery& query, Status* status = nullptr) const;
    void OptimizePathVisibility(const float* next, const NavMeshQuery& query, const QueryFilter& filter);
    bool OptimizePathTopology(NavMeshQuery& query, const QueryFilter& filter);
    bool MoveOverOffMeshConnection(PolyRef offMeshConRef, PolyRef* refs, float* startPos, float* endPos,
                                   const NavMeshQuery& query);
    bool MovePosition(const float* npos, NavMeshQuery& query, const QueryFilter& filter);
    bool MoveTargetPosition(const float* npos, NavMeshQuery& query, const QueryFilter& filter);
    void SetCorridor(const float* target, const PolyRef* path, int npath);

    const float* GetPos() const { return m_Pos; }
    float* GetPosMutable() { return m_Pos; }
    const float* GetTarget() const { return m_Target; }
    PolyRef GetFirstPoly() const { return m_NPath ? m_Path[0] : 0; }
    PolyRef GetLastPoly() const { return m_NPath ? m_Path[m_NPath - 1] : 0; }
    const PolyRef* GetPath() const { return m_Path.data(); }
    PolyRef* GetPathMutable() { return m_Path.data(); }
    int GetPathCount() const { return m_NPath; }
    // Does no range check: n must be between 0 and GetMaxPath(), as the other methods index m_Path
    // with it.
    void SetPathCount(int n) { m_NPath = n; }
    int GetMaxPath() const { return m_MaxPath; }

    uint8_t flags = 0;         // kPathValid, kPathPartial
    uint32_t meshVersion = 0;  // 0: stale
    const NavMeshStore* mesh = nullptr;

  private:
    float m_Pos[3] = {0, 0, 0};
    float m_Target[3] = {0, 0, 0};
    std::vector<PolyRef> m_Path;
    int m_NPath = 0;
    int m_MaxPath = 0;
};

// Walls near the point given to the last Update, nearest first. Callers can compare their position
// with GetCenter to decide when to refresh it.
class LocalBoundary {
  public:
    enum { kMaxSegments = 8, kMaxPolys = 16 };
    void Reset();
    void Update(PolyRef ref, const float* pos, float range, NavMeshQuery& query, const QueryFilter& filter);
    const float* GetCenter() const { return m_Center; }
    int GetSegmentCount() const { return m_NSegs; }
    const float* GetSegment(int i) const { return m_Segs[i].s; }

  private:
    void AddSegment(float dist, const float* s);
    struct Segment {
        // The two end points, x, y, z each.
        float s[6];
        // Squared distance from the centre; the sort key.
        float d;
    };
    float m_Center[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    Segment m_Segs[kMaxSegments];
    int m_NSegs = 0;
};

struct AvoidanceParams {
    // 0 searches the whole disc of radius vmax around standstill; 1 shrinks the search to the
    // desired velocity itself.
    float velBias;
    // The weights scale the costs that ProcessSample adds up: straying from the desired velocity,
    // changing the current one, the passing side, and the time to impact.
    float weightDesVel;
    float weightCurVel;
    float weightSide;
    float weightToi;
    float unused;
    // Seconds to look ahead; later hits cost the same as none. It is used as a divisor, so it must
    // be above 0.
    float horizTime;
    uint8_t gridSize;
    // Points per ring, held to 1..32 when sampling; rings are held to 1..4.
    uint8_t adaptiveDivs;
    uint8_t adaptiveRings;
    // Number of refining passes, each with half the radius of the one before. With 0 the result is
    // simply dvel * velBias.
    uint8_t adaptiveDepth;
};

// Scores velocities for one agent at a time. The obstacles stay until Reset, while their derived
// values are renewed by each sampling call for that agent's position.
class ObstacleAvoidanceQuery {
  public:
    bool Init(int maxCircles, int maxSegments);
    void Reset() { m_NCircles = m_NSegments = 0; }
    // weight: the share of the avoidance this agent takes on (0.5 shared, 1 all, 0 none).
    void AddCircle(const float* pos, float rad, const float* vel, const float* dvel, float weight);
    void AddSegment(const float* p, const float* q);
    int GetCircleCount() const { return m_NCircles; }
    int GetSegmentCount() const { return m_NSegments; }
    int SampleVelocityAdaptive(const float* pos, float rad, float vmax, const float* vel, const float* dvel,
                               float* nvel, const AvoidanceParams& params);

  private:
    void Prepare(const float* pos, const float* dvel);
    float ProcessSample(const float* vcand, float cs, const float* pos, float rad, const float* vel, const float* dvel,
                        float minPenalty, const AvoidanceParams& params);
    struct Circle {
        float p[3], vel[3], dvel[3];
        float rad;
        // Filled by Prepare: the flat unit direction to the circle, and the perpendicular that
        // marks the preferred side.
        float dp[3], np[3];
        float weight;
    };
    struct Segment {
        float p[3], q[3];
        bool touch;
    };
    std::vector<Circle> m_Circles;
    std::vector<Segment> m_Segments;
    int m_NCircles = 0, m_NSegments = 0;
    // Set at the start of each sampling call, to bring speeds and times to a common scale for the
    // weights.
    float m_InvHorizTime = 0, m_VMax = 0, m_InvVmax = 0;
};

// Spreads long searches over several updates. A handle stays valid until its result is fetched or
// has waited too long, after which its status reads as failure.
class PathQueue {
  public:
    enum { kMaxQueue = 8, kMaxKeepAlive = 2 };
    typedef uint32_t Handle;
    bool Init(int maxPathSize, int maxSearchNodes, const NavMeshStore* mesh);
    void SetHeightQuery(const NavHeightQuery* hook) { m_Query.SetHeightQuery(hook); }
    void Update(int maxIters);
    // 0 when all 8 slots are busy.
    Handle Request(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                   const QueryFilter& filter);
    // The search of a request that has not finished starts over with the filter.
    void Restart(Handle handle, const QueryFilter& filter);
    Status GetRequestStatus(Handle handle) const;
    Status GetPathResult(Handle handle, PolyRef* path, int* pathSize, int maxPath, uint32_t* meshVersion);
    NavMeshQuery& GetQuery() { return m_Query; }

  private:
    struct PendingSearch {
        // 0 marks a free slot.
        Handle ref = 0;
        float startPos[3], endPos[3];
        PolyRef startRef = 0, endRef = 0;
        std::vector<PolyRef> path;
        int npath = 0;
        Status status = 0;
        // Visits by Update since the search finished.
        int keepAlive = 0;
        uint32_t meshVersion = 0;
        QueryFilter filter;
    };
    PendingSearch m_Queue[kMaxQueue];
    Handle m_NextHandle = 1;
    int m_MaxPathSize = 0;
    int m_QueueHead = 0;
    const NavMeshStore* m_Mesh = nullptr;
    NavMeshQuery m_Query;
};

// Finds nearby ids through a hash of square cells, rebuilt from scratch after each Clear. Entries
// are chained by index within one pool, so adding allocates nothing.
class ProximityGrid {
  public:
    bool Init(int poolSize);
    void Clear(float cellWidth, float cellDepth);
    void AddItem(uint16_t id, float minx, float minz, float maxx, float maxz);
    int QueryItems(float minx, float minz, float maxx, float maxz, uint16_t* ids, int maxIds) const;
    int GetPoolSize() const { return static_cast<int>(m_Pool.size()); }

  private:
    int CellX(float x) const;
    int CellZ(float z) const;
    uint32_t Bucket(int x, int z) const;
    struct Item {
        uint16_t id;
        int32_t x, z;
        // Pool index of the next entry in the same bucket, -1 at the end.
        int32_t next;
    };
    std::vector<Item> m_Pool;
    int m_PoolHead = 0;
    std::vector<int32_t> m_Buckets;
    // Reciprocals of the cell size, so that finding a cell takes a multiplication.
    float m_InvCellWidth = 1, m_InvCellDepth = 1;
};

}  // namespace MorvaNav
