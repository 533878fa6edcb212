#pragma once
// Carving one tile: obstacles become convex plane sets, the parts of the tile's polygons inside them
// are cut away, the rest is re-tessellated into convex polygons of at most 6 vertices, and the tile
// is rewritten in the stored layout and swapped into the tile store.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Navigation/Pathing/NavMeshStore.h"

struct CarvePlane {
    float n[3];
    float d;
};

// Up to 12 planes of an obstacle box relative to the tile centre; 0 for a degenerate box.
int BuildCarvePlanes(const float* matrix, const Vector3f& extents, const Vector3f& boundsMin, const Vector3f& boundsMax,
                     const float* center, float walkableRadius, float walkableHeight, CarvePlane* planes);

class CarveMesh {
  public:
    enum { kMaxVerts = 65535, kHashBuckets = 4096 };
    struct Polygon {
        uint16_t neis[6];
        uint16_t verts[6];
        uint8_t vertCount;
        uint8_t carved;
    };
    typedef std::vector<float> Points;  // x, y, z per point

    explicit CarveMesh(float cellSize);
    float Snap(float x) const;
    uint16_t AddVertex(const float* p);
    uint16_t AppendVertex(const float* p);
    void AddTilePolygon(const uint16_t* verts, int n, int source);
    void AddPolygon(const Points& points, int source);
    Points GetPolygonPoints(int i) const;
    void Reserve(int polys, int verts);
    bool Carve(const std::vector<std::vector<CarvePlane>>& obstacles);
    void Finalize();

    bool Overflowed() const { return m_Overflow; }
    const std::vector<Polygon>& GetPolygons() const { return m_Polys; }
    const std::vector<int32_t>& GetSources() const { return m_Sources; }
    const std::vector<float>& GetVerts() const { return m_Verts; }
    int GetVertCount() const { return static_cast<int>(m_Verts.size() / 3); }

  private:
    uint32_t HashCell(const float* snapped) const;
    void Link(uint16_t index, const float* snapped);
    void CompactVertices();
    void BuildAdjacency();

    std::vector<Polygon> m_Polys;
    std::vector<int32_t> m_Sources;
    std::vector<float> m_Verts;
    std::vector<uint16_t> m_First;
    std::vector<uint16_t> m_Next;
    float m_CellSize;
    bool m_Overflow = false;
};

bool LoadTileIntoCarveMesh(const MorvaNav::MeshTile* tile, CarveMesh& mesh, const float* center);

// Clips points (with their edge codes) by the obstacle's planes: the part inside the obstacle.
void ClipPolygonByObstacle(CarveMesh::Points& points, std::vector<uint8_t>& codes, const CarvePlane* planes,
                           int planeCount, float cellSize);
std::vector<CarveMesh::Points> TriangulateRemainder(const CarveMesh& mesh, const CarveMesh::Points& polygon,
                                                    const CarveMesh::Points& clipped, const std::vector<uint8_t>& codes,
                                                    const CarvePlane* planes);
bool TryMergePolygons(const CarveMesh::Points& a, const CarveMesh::Points& b, CarveMesh::Points& merged);
void MergeIntoConvexPolygons(std::vector<CarveMesh::Points>& polygons);

// The rebuilt tile's data (from NavAlloc), or null: too many polygons (reported) or no memory.
uint8_t* BuildCarvedTileData(const CarveMesh& mesh, const MorvaNav::MeshTile* tile, const float* center, int maxPolys,
                             int* dataSize);

// Carves the (restored) tile with the obstacles and swaps the result in. False when nothing changed
// or the tile kept its uncarved data.
bool CarveNavMeshTile(const MorvaNav::MeshTile* tile, MorvaNav::NavMeshStore& mesh, int count, const float* matrices,
                      const Vector3f* extents, const Vector3f* boundsMin, const Vector3f* boundsMax);
