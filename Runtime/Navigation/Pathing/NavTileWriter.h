#pragma once
// Writes tile data in the stored layout (version 13): header, vertices, polygons, room for links,
// detail meshes, detail vertices and triangles, then off-mesh connections. Carving writes its
// rebuilt tiles through this, and tools write baked tiles and mesh sets with it.

#include <cstdint>
#include <vector>

#include "Runtime/Navigation/Pathing/NavTileFormat.h"

namespace MorvaNav {

struct TileWriterInput {
    TileHeader header{};  // location, flags, walkable sizes, bounds; the counts are written here
    std::vector<float> verts;
    std::vector<Poly> polys;  // ground polygons
    std::vector<PolyDetail> detailMeshes;
    std::vector<float> detailVerts;
    std::vector<DetailTri> detailTris;
    // Per connection: its polygon (vertices and poly index are filled in), its two end points and
    // its record.
    std::vector<Poly> offMeshPolys;
    std::vector<float> offMeshVerts;
    std::vector<OffMeshConnection> offMeshCons;
};

// The block comes from NavAlloc (16-byte aligned, zero-filled); null when it cannot be allocated.
uint8_t* WriteTileData(const TileWriterInput& input, int* dataSize);

// A mesh set from (reference, data) pairs.
struct SetTileRecord {
    uint32_t ref;
    const uint8_t* data;
    int size;
};
std::vector<uint8_t> WriteMeshSet(const float* origin, float tileWidth, float tileHeight, int maxTiles, int maxPolys,
                                  const std::vector<SetTileRecord>& tiles);

// A mesh set of one tile written from input at the origin, under reference ref (empty when the tile cannot be
// written).
std::vector<uint8_t> WriteOneTileSet(const TileWriterInput& input, float tileWidth, float tileHeight, int maxPolys,
                                     uint32_t ref);

}  // namespace MorvaNav
