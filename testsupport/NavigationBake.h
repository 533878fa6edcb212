#pragma once
// Navigation fixtures for tests and benchmarks: simple geometry baked by Recast into polygon meshes,
// written as our stored tiles and mesh sets.

#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Navigation/Pathing/NavTileWriter.h"

struct rcPolyMesh;
struct rcPolyMeshDetail;

namespace NavBake {

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<uint8_t> layers;  // navigation layer per triangle (0 when empty)
    void AddQuad(float x0, float z0, float x1, float z1, float y, uint8_t layer = 0);
    // A solid box standing on the ground: its sides block, its top is too high to step on.
    void AddBox(float x0, float z0, float x1, float z1, float y0, float y1);
    void Bounds(float* bmin, float* bmax) const;
};

struct Settings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentClimb = 0.5f;
    int tileCells = 0;  // 0: one tile over the whole geometry
    bool heightMesh = false;
};

struct OffMeshSpec {
    float start[3];
    float end[3];
    float radius;
    bool bidirectional;
    uint8_t layer;
    uint32_t userId;
};

struct BakedTile {
    int x, y;
    std::vector<uint8_t> data;  // our version-13 tile
};

struct BakedSet {
    float origin[3];
    float tileWidth, tileHeight;
    std::vector<BakedTile> tiles;
    std::vector<uint8_t> set;  // the mesh set with every tile (slot i = tile i, salt 1)
};

// Calls back once per baked tile with Recast's meshes and the tile's location.
void BakePolyMeshes(const Geometry& geometry, const Settings& settings,
                    const std::function<void(const rcPolyMesh&, const rcPolyMeshDetail&, int tx, int ty)>& perTile);

// Our tile writer's input from Recast's meshes.
MorvaNav::TileWriterInput ConvertPolyMesh(const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, int tx, int ty,
                                          const Settings& settings, const std::vector<OffMeshSpec>& offMesh);

BakedSet BakeSet(const Geometry& geometry, const Settings& settings, const std::vector<OffMeshSpec>& offMesh = {},
                 int maxPolysPerTile = 1 << 12);

}  // namespace NavBake
