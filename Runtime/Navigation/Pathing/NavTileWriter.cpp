/*
 * Packs tile parts held in vectors into one contiguous block, and strings such blocks together as
 * a mesh set. WriteOneTileSet chains both steps: WriteTileData allocates and fills the block,
 * WriteMeshSet copies it into the set's own bytes, then the block is freed. No section offsets are
 * stored, only counts, so the size summed up front, the header counts and the moves of the write
 * cursor must agree section by section.
 */
#include "Runtime/Navigation/Pathing/NavTileWriter.h"

#include <cstring>

#include "Runtime/Navigation/Pathing/NavMeshStore.h"

namespace MorvaNav {

namespace {
// Appends n bytes; empty sections may come with no storage at all.
uint8_t* WriterPut(uint8_t* d, const void* src, size_t n) {
    if (n > 0) std::memcpy(d, src, n);
    return d + n;
}
}  // namespace

// The caller owns the returned block, and dataSize is set only on success. offMeshPolys needs one
// entry and offMeshVerts six floats for each entry of offMeshCons, because the connection count
// alone drives those reads.
uint8_t* WriteTileData(const TileWriterInput& in, int* dataSize) {
    const int V = static_cast<int>(in.verts.size() / 3);
    const int P = static_cast<int>(in.polys.size());
    const int c = static_cast<int>(in.offMeshCons.size());
    // Four links per connection and one per ground polygon edge: two quads and one connection
    // reserve 4 + 4 + 4 = 12.
    int links = 4 * c;
    for (const Poly& p : in.polys) links += p.vertCount;
    const size_t size = sizeof(TileHeader) + 12 * static_cast<size_t>(V + 2 * c) + 36 * static_cast<size_t>(P + c) +
                        12 * static_cast<size_t>(links) + 12 * in.detailMeshes.size() + 4 * in.detailVerts.size() +
                        8 * in.detailTris.size() + 40 * static_cast<size_t>(c);
    uint8_t* data = static_cast<uint8_t*>(NavAlloc(size));
    if (data == nullptr) return nullptr;
    std::memset(data, 0, size);
    TileHeader header = in.header;
    header.magic = kTileMagic;
    header.version = kTileVersion;
    header.polyCount = P + c;
    header.vertCount = V + 2 * c;
    header.maxLinkCount = links;
    header.detailMeshCount = static_cast<int32_t>(in.detailMeshes.size());
    header.detailVertCount = static_cast<int32_t>(in.detailVerts.size() / 3);
    header.detailTriCount = static_cast<int32_t>(in.detailTris.size());
    // No tree section is written, so a count left in the input header must not survive.
    header.bvNodeCount = 0;
    header.offMeshConCount = c;
    header.offMeshBase = P;
    uint8_t* d = data;
    d = WriterPut(d, &header, sizeof(header));
    d = WriterPut(d, in.verts.data(), in.verts.size() * 4);
    d = WriterPut(d, in.offMeshVerts.data(), static_cast<size_t>(6 * c) * 4);
    d = WriterPut(d, in.polys.data(), static_cast<size_t>(P) * sizeof(Poly));
    for (int i = 0; i < c; ++i) {
        Poly p = in.offMeshPolys[i];
        p.firstLink = 0;
        p.vertCount = 2;
        // Connection end points were appended after the V ground vertices, so with V = 8 the
        // second connection (i = 1) uses vertices 10 and 11.
        p.verts[0] = static_cast<uint16_t>(V + 2 * i);
        p.verts[1] = static_cast<uint16_t>(V + 2 * i + 1);
        p.SetType(kPolyTypeOffMesh);
        std::memcpy(d, &p, sizeof(p));
        d += sizeof(p);
    }
    // The link section stays zero from the memset; only the cursor passes over it.
    d += 12 * static_cast<size_t>(links);
    d = WriterPut(d, in.detailMeshes.data(), in.detailMeshes.size() * sizeof(PolyDetail));
    d = WriterPut(d, in.detailVerts.data(), in.detailVerts.size() * 4);
    d = WriterPut(d, in.detailTris.data(), in.detailTris.size() * sizeof(DetailTri));
    for (int i = 0; i < c; ++i) {
        OffMeshConnection con = in.offMeshCons[i];
        // Matches the polygon order above: with P = 5, connection 0 belongs to polygon 5.
        con.poly = static_cast<uint16_t>(P + i);
        std::memcpy(d, &con, sizeof(con));
        d += sizeof(con);
    }
    *dataSize = static_cast<int>(size);
    return data;
}

std::vector<uint8_t> WriteMeshSet(const float* origin, float tileWidth, float tileHeight, int maxTiles, int maxPolys,
                                  const std::vector<SetTileRecord>& tiles) {
    SetHeader header{};
    header.magic = kSetMagic;
    header.version = kSetVersion;
    header.tileCount = static_cast<int32_t>(tiles.size());
    std::memcpy(header.origin, origin, sizeof(header.origin));
    header.tileWidth = tileWidth;
    header.tileHeight = tileHeight;
    header.maxTiles = maxTiles;
    header.maxPolys = maxPolys;
    std::vector<uint8_t> out(sizeof(header));
    std::memcpy(out.data(), &header, sizeof(header));
    for (const SetTileRecord& t : tiles) {
        const size_t at = out.size();
        // The eight extra bytes hold reference and size. Growing may move the storage, so the
        // record is addressed by offset. New bytes are zero, which is what a record with a size
        // but null data keeps.
        out.resize(at + 8 + static_cast<size_t>(t.size));
        std::memcpy(&out[at], &t.ref, 4);
        std::memcpy(&out[at + 4], &t.size, 4);
        if (t.size > 0 && t.data != nullptr) std::memcpy(&out[at + 8], t.data, static_cast<size_t>(t.size));
    }
    return out;
}

std::vector<uint8_t> WriteOneTileSet(const TileWriterInput& input, float tileWidth, float tileHeight, int maxPolys,
                                     uint32_t ref) {
    int size = 0;
    uint8_t* data = WriteTileData(input, &size);
    if (data == nullptr) return {};
    const float origin[3] = {0, 0, 0};
    std::vector<uint8_t> set = WriteMeshSet(origin, tileWidth, tileHeight, 1, maxPolys, {{ref, data, size}});
    NavFree(data);
    return set;
}

}  // namespace MorvaNav
