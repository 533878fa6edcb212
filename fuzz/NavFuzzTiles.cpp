/*
 * Builds flat square navigation tiles in memory and packs two of them into a mesh set. Each tile
 * is described in a writer input, serialized, then copied into a vector the caller owns. Tiles 0
 * and 1 both put their portal at x = 10, where they join.
 */
#include "fuzz/NavFuzzTiles.h"

#include <algorithm>

#include "Runtime/Navigation/Pathing/NavMeshStore.h"
#include "Runtime/Navigation/Pathing/NavTileWriter.h"

namespace fuzzsupport {

std::vector<uint8_t> NavFuzzTile(int x) {
    using namespace MorvaNav;
    TileWriterInput in;
    const float x0 = 10.0f * x, x1 = x0 + 10;
    in.header.x = x;
    in.header.walkableHeight = 2;
    in.header.walkableRadius = 0.5f;
    in.header.walkableClimb = 0.5f;
    const float bmin[3] = {x0, 0, 0}, bmax[3] = {x1, 1, 10};
    std::copy(bmin, bmin + 3, in.header.bmin);
    std::copy(bmax, bmax + 3, in.header.bmax);
    in.verts = {x0, 0, 0, x0, 0, 10, x1, 0, 10, x1, 0, 0};
    Poly p{};
    p.vertCount = 4;
    for (int i = 0; i < 4; ++i) p.verts[i] = static_cast<uint16_t>(i);
    // Edge i runs from corner i to the next, so edge 2 lies at x1 and edge 0 at x0: tile 0 links
    // towards +x (side 0), others towards -x (side 4).
    p.neis[x == 0 ? 2 : 0] = static_cast<uint16_t>(kExternalLink | (x == 0 ? 0 : 4));
    p.flags = 1;
    in.polys.push_back(p);
    in.detailMeshes.push_back(PolyDetail{0, 0, 1, 2});
    in.detailVerts = {(x0 + x1) / 2, 0.5f, 5};
    in.detailTris = {DetailTri{{0, 1, 4}, 1}, DetailTri{{1, 2, 4}, 0}};
    in.detailMeshes[0].triCount = 2;
    if (x == 0) {
        Poly link{};
        link.SetArea(2);
        link.flags = 4;
        in.offMeshPolys.push_back(link);
        // Ends at x = 15, within tile 1's span of 10 to 20.
        in.offMeshVerts = {2, 0, 2, 15, 0, 8};
        OffMeshConnection con{};
        std::copy(in.offMeshVerts.begin(), in.offMeshVerts.end(), con.pos);
        con.rad = 0.5f;
        con.cost = -1;
        con.flags = kOffMeshBidirectional;
        con.side = kInternalSide;
        in.offMeshCons.push_back(con);
    }
    int size = 0;
    uint8_t* data = WriteTileData(in, &size);
    std::vector<uint8_t> out(data, data + size);
    NavFree(data);
    return out;
}

std::vector<uint8_t> NavFuzzFloor() {
    const std::vector<uint8_t> a = NavFuzzTile(0), b = NavFuzzTile(1);
    const float origin[3] = {0, 0, 0};
    // Sixteen polygons take bits 0 to 3 of a reference and two tiles bit 4, so salt 1 sits at bit
    // 5: 32 and 48.
    return MorvaNav::WriteMeshSet(origin, 10, 10, 2, 16,
                                  {{1u << 5, a.data(), static_cast<int>(a.size())},
                                   {(1u << 5) | (1u << 4), b.data(), static_cast<int>(b.size())}});
}

}  // namespace fuzzsupport
