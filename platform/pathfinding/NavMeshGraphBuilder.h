#pragma once
// The native half of the navigation-mesh graph: a triangle mesh (vertices and index triples, already in
// world space) turned into one tile of the navigation library, each triangle a polygon and triangles
// sharing an edge linked across it, and the queries the kit's path requests run on it. No managed
// objects live here, so the builder can be driven by tests and fuzzers on its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace MorvaNav {
class NavMeshStore;
class NavMeshQuery;
}  // namespace MorvaNav

namespace Pathfinding {

// Limits of one scanned mesh: polygon vertices are 16-bit indices in a tile.
constexpr int kMaxGraphVertices = 65535;
constexpr int kMaxGraphTriangles = 1 << 20;
// How far a request's start or end may lie from the mesh and still snap onto it.
constexpr float kSnapDistance = 5.0f;

struct Float3 {
    float x = 0, y = 0, z = 0;
};

// What a search answers: the polygons passed (the corridor) and the corner points of the straight
// path, the start first and the end last.
struct GraphPath {
    std::vector<uint32_t> corridor;
    std::vector<Float3> corners;
    Float3 start, end;  // snapped onto the mesh
};

class NavMeshGraphData {
  public:
    NavMeshGraphData();
    ~NavMeshGraphData();
    NavMeshGraphData(const NavMeshGraphData&) = delete;
    NavMeshGraphData& operator=(const NavMeshGraphData&) = delete;

    // Builds the tile from the mesh. Degenerate triangles (repeated corners, no area seen from above,
    // non-finite corners) are dropped; too many vertices or triangles, an index outside the vertices or
    // a mesh with no triangle left fails with the reason in `error`, leaving the object empty.
    bool Build(const std::vector<Float3>& vertices, const std::vector<int32_t>& triangles, std::string* error);

    bool IsBuilt() const { return store_ != nullptr; }
    int PolygonCount() const { return polygonCount_; }
    int DroppedTriangles() const { return dropped_; }

    // Snaps both points onto the mesh and searches; false (with the reason) when either point has no
    // polygon within kSnapDistance or no path joins them.
    bool FindPath(Float3 start, Float3 end, GraphPath* out, std::string* error) const;
    // The corners from `position` along the rest of a corridor: the polygon under the position is looked
    // for in the corridor (from `corridorStart` on) and the corridor is cut there. False when the
    // position lies on none of the corridor's polygons (or they are gone after a rescan).
    bool CornersFrom(Float3 position, const std::vector<uint32_t>& corridor, size_t* corridorStart, Float3 end,
                     std::vector<Float3>* corners, Float3* onMesh) const;
    // Whether the polygon reference belongs to the current build.
    bool IsValid(uint32_t polygon) const;
    // The nearest point of the mesh within kSnapDistance.
    bool Snap(Float3 point, Float3* onMesh, uint32_t* polygon) const;

  private:
    std::unique_ptr<MorvaNav::NavMeshStore> store_;
    std::unique_ptr<MorvaNav::NavMeshQuery> query_;
    int polygonCount_ = 0;
    int dropped_ = 0;
};

}  // namespace Pathfinding
