#pragma once
// Queries over a tile store: nearest polygon, polygon heights (through an optional height hook),
// sliced A* path search, straight paths along a corridor, raycasts with path cost, movement along
// the surface, local neighbourhoods and wall segments.

#include <cstdint>
#include <vector>

#include "Runtime/Navigation/Pathing/NavMeshStore.h"

namespace MorvaNav {

// 32 area costs (one per navigation layer) and an include mask tested against polygon flags.
class QueryFilter {
  public:
    QueryFilter();
    bool PassFilter(const Poly* poly) const { return (poly->flags & m_IncludeFlags) != 0; }
    // Cost of moving from pa to pb across the polygon ip of tile.
    float GetCost(const float* pa, const float* pb, const MeshTile* tile, uint32_t ip, const Poly* poly) const;
    float GetAreaCost(int i) const { return m_AreaCost[i]; }
    // Costs come from stored settings: a negative or missing cost would let a search run in circles.
    void SetAreaCost(int i, float cost) { m_AreaCost[i] = cost >= 0 ? cost : 0.0f; }
    uint32_t GetIncludeFlags() const { return m_IncludeFlags; }
    void SetIncludeFlags(uint32_t flags) { m_IncludeFlags = flags; }

  private:
    float m_AreaCost[kAreaCount];
    uint32_t m_IncludeFlags;
};

// The height hook every ground-polygon height goes through when installed.
class NavHeightQuery {
  public:
    virtual ~NavHeightQuery();
    virtual Status GetHeight(const MeshTile* tile, const Poly* poly, const float* pos, float* height) const = 0;
};

// Log and timer hooks handed to long operations.
class NavContext {
  public:
    virtual ~NavContext();
    void SetLogEnabled(bool on) { m_LogEnabled = on; }
    void SetTimerEnabled(bool on) { m_TimerEnabled = on; }
    bool IsLogEnabled() const { return m_LogEnabled; }
    bool IsTimerEnabled() const { return m_TimerEnabled; }
    void StartTimer(int label) {
        if (m_TimerEnabled) DoStartTimer(label);
    }
    void StopTimer(int label) {
        if (m_TimerEnabled) DoStopTimer(label);
    }
    virtual void DoResetLog() {}
    virtual void DoLog(int, const char*, int) {}
    virtual void DoResetTimers() {}
    virtual void DoStartTimer(int) {}
    virtual void DoStopTimer(int) {}
    virtual int DoGetAccumulatedTime(int) const { return -1; }

  private:
    bool m_LogEnabled = true;
    bool m_TimerEnabled = true;
};

enum StraightPathFlags : uint8_t { kStraightPathStart = 1, kStraightPathEnd = 2, kStraightPathOffMesh = 4 };

enum NodeFlags : uint8_t { kNodeOpen = 1, kNodeClosed = 2 };

struct Node {
    float pos[3];
    float cost;
    float total;
    uint32_t pidx;  // parent index + 1, 0 for none
    uint8_t flags;
    PolyRef id;
};

class NodePool {
  public:
    explicit NodePool(int maxNodes);
    void Clear();
    Node* GetNode(PolyRef id);
    Node* FindNode(PolyRef id);
    uint32_t GetNodeIdx(const Node* node) const { return node ? static_cast<uint32_t>(node - m_Nodes.data()) + 1 : 0; }
    Node* GetNodeAtIdx(uint32_t idx) { return idx ? &m_Nodes[idx - 1] : nullptr; }
    int GetMaxNodes() const { return static_cast<int>(m_Nodes.size()); }
    int GetNodeCount() const { return m_Count; }

  private:
    std::vector<Node> m_Nodes;
    std::vector<uint32_t> m_First;
    std::vector<uint32_t> m_Next;
    uint32_t m_HashMask;
    int m_Count = 0;
};

class NodeQueue {
  public:
    void Clear() { m_Heap.clear(); }
    bool Empty() const { return m_Heap.empty(); }
    void Push(Node* node);
    Node* Pop();
    void Modify(Node* node);

  private:
    void BubbleUp(size_t i, Node* node);
    void TrickleDown(size_t i, Node* node);
    std::vector<Node*> m_Heap;
};

struct RaycastHit {
    float t = 0;  // FLT_MAX when the ray reached its end
    float hitNormal[3] = {0, 0, 0};
    int hitEdgeIndex = -1;
    PolyRef* path = nullptr;
    int pathCount = 0;
    int maxPath = 0;
    float pathCost = 0;
};
enum RaycastOptions { kRaycastUseCosts = 1 };

class NavMeshQuery {
  public:
    NavMeshQuery();
    ~NavMeshQuery();
    NavMeshQuery(const NavMeshQuery&) = delete;
    NavMeshQuery& operator=(const NavMeshQuery&) = delete;

    // maxNodes 0 keeps only the small node pool (no path searches).
    Status Init(const NavMeshStore* mesh, int maxNodes);
    const NavMeshStore* GetAttachedNavMesh() const { return m_Mesh; }
    void SetHeightQuery(const NavHeightQuery* hook) { m_HeightQuery = hook; }
    const NavHeightQuery* GetHeightQuery() const { return m_HeightQuery; }

    Status FindNearestPoly(const float* center, const float* extents, const QueryFilter& filter, PolyRef* nearestRef,
                           float* nearestPt) const;
    Status ClosestPointOnPoly(PolyRef ref, const float* pos, float* closest, bool* posOverPoly) const;
    Status ClosestPointOnPolyBoundary(PolyRef ref, const float* pos, float* closest) const;
    Status GetPolyHeight(PolyRef ref, const float* pos, float* height) const;
    bool IsValidPolyRef(PolyRef ref, const QueryFilter& filter) const;

    Status FindPath(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                    const QueryFilter& filter, PolyRef* path, int* pathCount, int maxPath);
    Status InitSlicedFindPath(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                              const QueryFilter& filter);
    Status UpdateSlicedFindPath(int maxIter, int* doneIters);
    Status FinalizeSlicedFindPath(PolyRef* path, int* pathCount, int maxPath);
    Status FinalizeSlicedFindPathPartial(const PolyRef* existing, int existingSize, PolyRef* path, int* pathCount,
                                         int maxPath);

    Status FindStraightPath(const float* startPos, const float* endPos, const PolyRef* path, int pathSize,
                            float* straightPath, uint8_t* straightFlags, PolyRef* straightRefs, int* straightCount,
                            int maxStraight) const;
    Status Raycast(PolyRef startRef, const float* startPos, const float* endPos, const QueryFilter& filter, int options,
                   RaycastHit* hit) const;
    Status MoveAlongSurface(PolyRef startRef, const float* startPos, const float* endPos, const QueryFilter& filter,
                            float* resultPos, PolyRef* visited, int* visitedCount, int maxVisited);
    Status FindLocalNeighbourhood(PolyRef startRef, const float* centerPos, float radius, const QueryFilter& filter,
                                  PolyRef* resultRefs, PolyRef* resultParents, int* resultCount, int maxResult);
    Status GetPolyWallSegments(PolyRef ref, const QueryFilter& filter, float* segmentVerts, int* segmentCount,
                               int maxSegments) const;
    Status GetPortalPoints(PolyRef from, PolyRef to, float* left, float* right, uint8_t* fromType,
                           uint8_t* toType) const;

    NodePool* GetNodePool() { return m_NodePool; }
    // Tests only: the nearest-polygon query scans every polygon of a tile instead of its grid's cells.
    void SetScanEveryPolygonForTests(bool on) { m_ScanEveryPolygon = on; }

  private:
    Status GetEdgeMidPoint(PolyRef from, PolyRef to, float* mid) const;
    // Tiles whose bounds overlap the box, into m_TileScratch.
    void QueryTiles(const float* bmin, const float* bmax) const;
    int GetPolyVerts(const MeshTile* tile, uint32_t ip, float* verts) const;

    const NavMeshStore* m_Mesh = nullptr;
    const NavHeightQuery* m_HeightQuery = nullptr;
    NodePool* m_NodePool = nullptr;
    NodePool* m_TinyNodePool = nullptr;
    NodeQueue m_OpenList;
    mutable std::vector<const MeshTile*> m_TileScratch;
    // A grid query's candidates with the least distance each can have, visited nearest first; the polygon index
    // is the scan's order, which decides between equals.
    struct NearCandidate {
        float least;
        uint32_t poly;
    };
    mutable std::vector<NearCandidate> m_NearScratch;
    // The polygons a grid query has met (a polygon reaching over several cells is listed in each).
    mutable std::vector<uint32_t> m_PolySeen;
    mutable uint32_t m_SeenStamp = 0;
    bool m_ScanEveryPolygon = false;

    struct SlicedState {
        Status status = 0;
        Node* lastBestNode = nullptr;
        float lastBestNodeCost = 0;
        PolyRef startRef = 0, endRef = 0;
        float startPos[3] = {0, 0, 0}, endPos[3] = {0, 0, 0};
        QueryFilter filter;
    } m_Query;
};

}  // namespace MorvaNav
