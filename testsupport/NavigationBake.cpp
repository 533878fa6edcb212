/*
 * Turns triangle geometry into navigation tiles and a mesh set by running Recast tile by tile.
 * Geometry collects vertices, triangles and one layer per triangle; BakeSet passes it to
 * BakePolyMeshes, which hands each tile's meshes to a callback. There ConvertPolyMesh builds the
 * writer's input and the written bytes are copied into the result. Both BakeSet and BakePolyMeshes
 * derive the tile size from the same bounds and settings, so the two calculations must stay the
 * same for the set's tile width to match the baked tiles.
 */
#include "testsupport/NavigationBake.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Pathing/NavMeshStore.h"

namespace NavBake {

// Indices start at the current vertex count, so shapes can be added in any order. One layer entry
// goes in per triangle, because BakePolyMeshes looks layers up by triangle index.
void Geometry::AddQuad(float x0, float z0, float x1, float z1, float y, uint8_t layer) {
    const int base = static_cast<int>(verts.size() / 3);
    const float v[] = {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1};
    verts.insert(verts.end(), v, v + 12);
    // Counter-clockwise seen from +y.
    const int t[] = {base, base + 2, base + 1, base, base + 3, base + 2};
    tris.insert(tris.end(), t, t + 6);
    layers.push_back(layer);
    layers.push_back(layer);
}

void Geometry::AddBox(float x0, float z0, float x1, float z1, float y0, float y1) {
    const int base = static_cast<int>(verts.size() / 3);
    const float v[] = {x0, y0, z0, x1, y0, z0, x1, y0, z1, x0, y0, z1, x0, y1, z0, x1, y1, z0, x1, y1, z1, x0, y1, z1};
    verts.insert(verts.end(), v, v + 24);
    // Ten triangles, two for the top and two for each side, with no bottom face; the layer loop
    // below must push the same number. The sides are vertical, so the slope test leaves them
    // unwalkable, while the flat top passes it.
    const int t[] = {4, 6, 5, 4, 7, 6,  // top
                     0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    for (int i : t) tris.push_back(base + i);
    for (int i = 0; i < 10; ++i) layers.push_back(0);
}

// Needs at least one vertex, since rcCalcBounds starts from the first.
void Geometry::Bounds(float* bmin, float* bmax) const {
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), bmin, bmax);
}

void BakePolyMeshes(const Geometry& geometry, const Settings& s,
                    const std::function<void(const rcPolyMesh&, const rcPolyMeshDetail&, int, int)>& perTile) {
    rcContext ctx(false);
    float gmin[3], gmax[3];
    geometry.Bounds(gmin, gmax);
    // Sizes in cells round against the agent: radius and height up, climb down. The default radius
    // 0.4 over cells of 0.2 gives 2 cells, height 2.0 over 0.1 gives 20, and climb 0.5 over 0.1
    // gives 5.
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    int gw, gh;
    rcCalcGridSize(gmin, gmax, s.cellSize, &gw, &gh);
    const int tileCells = s.tileCells > 0 ? s.tileCells : std::max(gw, gh);
    // Rounds up so that a partial tile covers the remainder: 250 cells in tiles of 100 give (250 +
    // 99) / 100 = 3. Without a tile size the longer side is used, which gives one tile.
    const int tilesX = (gw + tileCells - 1) / tileCells;
    const int tilesY = (gh + tileCells - 1) / tileCells;
    const int ntris = static_cast<int>(geometry.tris.size() / 3);
    const int nverts = static_cast<int>(geometry.verts.size() / 3);
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            rcConfig cfg{};
            cfg.cs = s.cellSize;
            cfg.ch = s.cellHeight;
            cfg.walkableSlopeAngle = 45.0f;
            cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
            cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
            cfg.walkableRadius = walkableRadius;
            cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
            cfg.maxSimplificationError = 1.3f;
            cfg.minRegionArea = 4;
            cfg.mergeRegionArea = 400;
            cfg.maxVertsPerPoly = 6;
            cfg.detailSampleDist = s.cellSize * 6.0f;
            cfg.detailSampleMaxError = s.cellHeight;
            cfg.tileSize = tileCells;
            // A tiled bake also rasterizes a margin of its neighbours' geometry, so erosion and
            // regions at a tile's edge see what lies beyond it. With a radius of 2 the border is 5
            // cells, and a tile of 100 becomes a grid of 110. Recast takes the border off again
            // when it builds the contours, so the polygon mesh's bounds are the tile's own.
            cfg.borderSize = s.tileCells > 0 ? walkableRadius + 3 : 0;
            cfg.width = tileCells + cfg.borderSize * 2;
            cfg.height = tileCells + cfg.borderSize * 2;
            const float tw = tileCells * s.cellSize;
            cfg.bmin[0] = gmin[0] + tx * tw - cfg.borderSize * s.cellSize;
            // Every tile shares the geometry's lowest height, so quantized heights count from the
            // same base on both sides of a tile edge.
            cfg.bmin[1] = gmin[1];
            cfg.bmin[2] = gmin[2] + ty * tw - cfg.borderSize * s.cellSize;
            cfg.bmax[0] = gmin[0] + (tx + 1) * tw + cfg.borderSize * s.cellSize;
            cfg.bmax[1] = gmax[1];
            cfg.bmax[2] = gmin[2] + (ty + 1) * tw + cfg.borderSize * s.cellSize;

            rcHeightfield* hf = rcAllocHeightfield();
            rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
            std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.verts.data(), nverts, geometry.tris.data(),
                                    ntris, areas.data());
            for (int i = 0; i < ntris; ++i) {
                // Recast's area 0 means unwalkable: layer n travels as n + 1.
                if (areas[i] != 0 && i < static_cast<int>(geometry.layers.size()) && geometry.layers[i] != 0)
                    areas[i] = static_cast<unsigned char>(geometry.layers[i] + 1);
            }
            rcRasterizeTriangles(&ctx, geometry.verts.data(), nverts, geometry.tris.data(), areas.data(), ntris, *hf,
                                 cfg.walkableClimb);
            // The order matters: this filter can make spans walkable again, so the ledge filter
            // has to run after it. All three work on the solid heightfield and must finish before
            // the compact one is built from it.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
            rcFreeHeightField(hf);
            // Erosion comes before the distance field and regions, so polygons already keep the
            // agent's radius from walls and ledges.
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
            rcBuildDistanceField(&ctx, *chf);
            rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            rcContourSet* cset = rcAllocContourSet();
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
            rcPolyMesh* pmesh = rcAllocPolyMesh();
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
            rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
            // The meshes are freed right after the call, so the callback must copy what it keeps.
            // Tiles without polygons are skipped, so the number of calls can be lower than tilesX
            // * tilesY.
            if (pmesh->npolys > 0) perTile(*pmesh, *dmesh, tx, ty);
            rcFreePolyMeshDetail(dmesh);
            rcFreePolyMesh(pmesh);
            rcFreeContourSet(cset);
            rcFreeCompactHeightfield(chf);
        }
    }
}

MorvaNav::TileWriterInput ConvertPolyMesh(const rcPolyMesh& pm, const rcPolyMeshDetail& dm, int tx, int ty,
                                          const Settings& s, const std::vector<OffMeshSpec>& offMesh) {
    using namespace MorvaNav;
    TileWriterInput in;
    in.header.x = tx;
    in.header.y = ty;
    in.header.flags = s.heightMesh ? kTileHasHeightMesh : 0;
    in.header.walkableHeight = s.agentHeight;
    in.header.walkableRadius = s.agentRadius;
    in.header.walkableClimb = s.agentClimb;
    std::memcpy(in.header.bmin, pm.bmin, sizeof(in.header.bmin));
    std::memcpy(in.header.bmax, pm.bmax, sizeof(in.header.bmax));
    in.header.bvQuantFactor = 1.0f / pm.cs;
    // Recast stores vertices as cell counts from the tile's minimum corner: x and z scale by the
    // cell size, y by the cell height.
    for (int i = 0; i < pm.nverts; ++i) {
        const unsigned short* v = &pm.verts[i * 3];
        in.verts.push_back(pm.bmin[0] + v[0] * pm.cs);
        in.verts.push_back(pm.bmin[1] + v[1] * pm.ch);
        in.verts.push_back(pm.bmin[2] + v[2] * pm.cs);
    }
    const int nvp = pm.nvp;
    for (int i = 0; i < pm.npolys; ++i) {
        // Each polygon takes 2 * nvp entries: its vertex indices, ended early by RC_MESH_NULL_IDX,
        // then the neighbour across each edge.
        const unsigned short* src = &pm.polys[i * 2 * nvp];
        Poly p{};
        for (int j = 0; j < nvp && j < kVertsPerPolygon; ++j) {
            if (src[j] == RC_MESH_NULL_IDX) break;
            p.verts[j] = src[j];
            const unsigned short nei = src[nvp + j];
            // RC_MESH_NULL_IDX is 0xffff, so an edge without a neighbour also lands here; its
            // direction reads 15 and it is stored as 0.
            if (nei & 0x8000) {
                // Recast's border directions to the tile sides: 0 = -x, 1 = +z, 2 = +x, 3 = -z.
                const int dir = nei & 0xf;
                // Sides are numbered in eighths of a turn, so the four axis directions take the
                // even numbers: 0 is +x, 2 is +z, 4 is -x and 6 is -z.
                static const uint16_t kSides[4] = {4, 2, 0, 6};
                p.neis[j] = dir < 4 ? static_cast<uint16_t>(kExternalLink | kSides[dir]) : 0;
            } else if (nei != RC_MESH_NULL_IDX) {
                // Stored one higher because 0 means no neighbour: polygon 0 is written as 1.
                p.neis[j] = static_cast<uint16_t>(nei + 1);
            }
            ++p.vertCount;
        }
        // Reverses the layer mapping of the bake: area 4 returns to layer 3, whose flags are 1 <<
        // 3 = 8. A layer is a shift count here, so it must stay below 32.
        const uint8_t area = pm.areas[i] == RC_WALKABLE_AREA ? 0 : static_cast<uint8_t>(pm.areas[i] - 1);
        p.SetArea(area);
        p.SetType(kPolyTypeGround);
        p.flags = 1u << area;
        in.polys.push_back(p);

        const unsigned int vb = dm.meshes[i * 4 + 0], ndv = dm.meshes[i * 4 + 1];
        const unsigned int tb = dm.meshes[i * 4 + 2], ntri = dm.meshes[i * 4 + 3];
        PolyDetail pd{};
        pd.vertBase = static_cast<uint32_t>(in.detailVerts.size() / 3);
        // Recast's detail vertices begin with the polygon's own corners, which are not stored
        // twice. With 5 corners and 7 detail vertices, only the last 2 are copied, already in
        // world coordinates. The triangle indices stay as they are, counting corners first and
        // extras after.
        pd.vertCount = static_cast<uint16_t>(ndv - p.vertCount);
        pd.triBase = static_cast<uint32_t>(in.detailTris.size());
        pd.triCount = static_cast<uint16_t>(ntri);
        for (unsigned int k = p.vertCount; k < ndv; ++k) {
            for (int a = 0; a < 3; ++a) in.detailVerts.push_back(dm.verts[(vb + k) * 3 + a]);
        }
        for (unsigned int t = 0; t < ntri; ++t) {
            const unsigned char* tri = &dm.tris[(tb + t) * 4];
            in.detailTris.push_back(DetailTri{{tri[0], tri[1], tri[2]}, tri[3]});
        }
        in.detailMeshes.push_back(pd);
    }
    for (const OffMeshSpec& o : offMesh) {
        // A connection belongs to the tile that holds its start.
        if (o.start[0] < pm.bmin[0] || o.start[0] > pm.bmax[0] || o.start[2] < pm.bmin[2] || o.start[2] > pm.bmax[2])
            continue;
        Poly p{};
        p.SetArea(o.layer);
        p.flags = 1u << o.layer;
        // The polygon, its two vertices and the connection are appended together, so entry i of
        // each list describes the same link, with vertices 2i and 2i + 1.
        in.offMeshPolys.push_back(p);
        in.offMeshVerts.insert(in.offMeshVerts.end(), o.start, o.start + 3);
        in.offMeshVerts.insert(in.offMeshVerts.end(), o.end, o.end + 3);
        OffMeshConnection con{};
        std::memcpy(con.pos, o.start, 12);
        std::memcpy(con.pos + 3, o.end, 12);
        con.rad = o.radius;
        con.cost = -1;
        con.flags = o.bidirectional ? kOffMeshBidirectional : 0;
        con.side = kInternalSide;
        con.userId = o.userId;
        in.offMeshCons.push_back(con);
    }
    return in;
}

BakedSet BakeSet(const Geometry& geometry, const Settings& settings, const std::vector<OffMeshSpec>& offMesh,
                 int maxPolysPerTile) {
    BakedSet out{};
    float gmin[3], gmax[3];
    geometry.Bounds(gmin, gmax);
    std::memcpy(out.origin, gmin, sizeof(out.origin));
    int gw, gh;
    rcCalcGridSize(gmin, gmax, settings.cellSize, &gw, &gh);
    const int tileCells = settings.tileCells > 0 ? settings.tileCells : std::max(gw, gh);
    out.tileWidth = out.tileHeight = tileCells * settings.cellSize;
    BakePolyMeshes(geometry, settings, [&](const rcPolyMesh& pm, const rcPolyMeshDetail& dm, int tx, int ty) {
        MorvaNav::TileWriterInput in = ConvertPolyMesh(pm, dm, tx, ty, settings, offMesh);
        int size = 0;
        uint8_t* data = MorvaNav::WriteTileData(in, &size);
        // The bytes are copied before NavFree releases the writer's buffer. Tiles are added row by
        // row without the empty ones, so a tile's index is not its grid position; tx and ty carry
        // that.
        out.tiles.push_back(BakedTile{tx, ty, std::vector<uint8_t>(data, data + size)});
        MorvaNav::NavFree(data);
    });
    // Rounded up to a power of two: 5 tiles give 8 slots, and no tiles give 1.
    int maxTiles = 1;
    while (maxTiles < static_cast<int>(out.tiles.size())) maxTiles <<= 1;
    std::vector<MorvaNav::SetTileRecord> records;
    int polyBits = 0;
    while ((1 << polyBits) < maxPolysPerTile) ++polyBits;
    int tileBits = 0;
    while ((1 << tileBits) < maxTiles) ++tileBits;
    for (size_t i = 0; i < out.tiles.size(); ++i) {
        // From the low end a reference holds polygon bits, tile bits and the salt. With 4096
        // polygons (12 bits) and 8 slots (3 bits), tile 2 is 1 << 15 | 2 << 12 = 0xA000. The two
        // widths together must stay below 32 to leave room for the salt.
        const uint32_t ref = (1u << (polyBits + tileBits)) | (static_cast<uint32_t>(i) << polyBits);
        // The record points into out.tiles, which must not change until WriteMeshSet returns.
        records.push_back({ref, out.tiles[i].data.data(), static_cast<int>(out.tiles[i].data.size())});
    }
    out.set = MorvaNav::WriteMeshSet(out.origin, out.tileWidth, out.tileHeight, maxTiles, maxPolysPerTile, records);
    return out;
}

}  // namespace NavBake
