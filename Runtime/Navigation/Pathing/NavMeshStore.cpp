/*
 * Keeps a navigation mesh as a fixed array of tile slots and hands out 32-bit references that pack
 * a salt, a tile slot and a polygon index. Tiles enter through AddTile, either directly or from a
 * serialized set, and are validated before the store points into their buffer. Adding a tile
 * builds links inside it, across shared borders and through off-mesh connections; removing it cuts
 * those links and changes the slot's salt, so old references stop resolving. Connections added at
 * run time sit after a tile's baked polygons in the same index space and use the same link lists.
 * Init must succeed before tiles can be added, since it sets the bit split and the number of
 * slots.
 */
#include "Runtime/Navigation/Pathing/NavMeshStore.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Navigation/Pathing/NavMath.h"

namespace MorvaNav {

// Returns null when memory runs out instead of aborting, so callers have to test the result. The
// 16-byte alignment also meets the 4-byte alignment that ValidateTileData demands of tile buffers.
void* NavAlloc(size_t size) {
    return AllocateLabeled(size, 16, MemoryLabel::Navigation, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
}
void NavFree(void* ptr) {
    if (ptr != nullptr) DeallocateWithLabel(ptr, MemoryLabel::Navigation);
}

namespace {

// Rounds the base-2 logarithm up: the result is the number of bits needed to index v items. For
// example 1 gives 0, 5 gives 3 and 1024 gives 10.
uint32_t StoreIlog2(uint64_t v) {
    uint32_t r = 0;
    while ((1ull << r) < v) ++r;
    return r;
}

// Grid steps for the eight sides, starting at +x and turning through +y. The side facing a given
// one is (side + 4) & 7, so 0 faces 4 and 2 faces 6; odd sides are corners.
const int kStoreSideDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
const int kStoreSideDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};

bool StoreFinite(float v) { return std::isfinite(v); }

}  // namespace

NavMeshStore::NavMeshStore() = default;
NavMeshStore::~NavMeshStore() { FreeAll(); }

// Frees only the buffers added with kTileFreeData; the others still belong to whoever passed them
// in. Afterwards there are no slots, so no reference resolves until Init runs again.
void NavMeshStore::FreeAll() {
    for (MeshTile& tile : m_Tiles) {
        if ((tile.flags & kTileFreeData) && tile.data != nullptr) NavFree(tile.data);
    }
    m_Tiles.clear();
    m_Lookup.clear();
    m_TileCount = 0;
}

// Existing tiles are dropped before the parameters are checked, so a failed Init leaves an empty
// store and not the previous one.
Status NavMeshStore::Init(const MeshParams& params, int tileSlots) {
    FreeAll();
    if (tileSlots < 0 || params.maxTiles <= 0 || params.maxPolys <= 0) return kStatusFailure | kStatusInvalidParam;
    if (!StoreFinite(params.tileWidth) || !StoreFinite(params.tileHeight) || !StoreFinite(params.origin[0]) ||
        !StoreFinite(params.origin[1]) || !StoreFinite(params.origin[2]))
        return kStatusFailure | kStatusInvalidParam;
    m_Params = params;
    // A reference has 32 bits: tile and polygon bits are sized from the limits and the salt takes
    // the rest. With 1024 tiles and 4096 polygons that is 10 + 12, leaving 10 for the salt, the
    // least accepted; 8192 polygons would leave 9 and fail.
    m_TileBits = StoreIlog2(static_cast<uint64_t>(params.maxTiles));
    m_PolyBits = StoreIlog2(static_cast<uint64_t>(params.maxPolys));
    // Must come before the subtraction below, which is unsigned and would wrap round to a huge
    // salt width.
    if (m_TileBits + m_PolyBits >= 32) return kStatusFailure | kStatusInvalidParam;
    m_SaltBits = std::min<uint32_t>(31, 32 - m_TileBits - m_PolyBits);
    if (m_SaltBits < 10) return kStatusFailure | kStatusInvalidParam;
    // Slots are bounded by what the tile bits can address, not by maxTiles itself: maxTiles of 5
    // takes 3 bits, so up to 8 slots pass.
    if (static_cast<uint64_t>(tileSlots) > (1ull << m_TileBits)) return kStatusFailure | kStatusInvalidParam;
    m_TileMask = static_cast<uint32_t>((1ull << m_TileBits) - 1);
    m_PolyMask = static_cast<uint32_t>((1ull << m_PolyBits) - 1);
    m_SaltMask = static_cast<uint32_t>((1ull << m_SaltBits) - 1);
    // The slot array gets its full size here and does not grow when tiles are added, so MeshTile
    // pointers and references stay valid across AddTile and RemoveTile.
    m_Tiles.resize(static_cast<size_t>(tileSlots));
    m_TileCount = tileSlots;
    BumpVersion();
    return kStatusSuccess;
}

// Loads a whole set: a SetHeader, then one record per slot made of a 4-byte reference, a 4-byte
// size and that many bytes of tile data. It is all or nothing, because a failure on the way
// empties the store again.
Status NavMeshStore::InitFromSet(const uint8_t* data, size_t size) {
    FreeAll();
    if (data == nullptr || size < sizeof(SetHeader)) return kStatusFailure | kStatusInvalidParam;
    SetHeader header;
    // Headers and record heads are copied out with memcpy because the input has no alignment
    // guarantee.
    std::memcpy(&header, data, sizeof(header));
    if (header.magic != kSetMagic) return kStatusFailure | kStatusWrongMagic;
    if (header.version != kSetVersion) return kStatusFailure | kStatusWrongVersion;
    // Each record takes at least its 8-byte head, which bounds the count before anything is sized by it.
    if (header.tileCount < 0 || static_cast<uint64_t>(header.tileCount) > (size - sizeof(SetHeader)) / 8)
        return kStatusFailure | kStatusInvalidParam;
    MeshParams params;
    std::memcpy(params.origin, header.origin, sizeof(params.origin));
    params.tileWidth = header.tileWidth;
    params.tileHeight = header.tileHeight;
    params.maxTiles = header.maxTiles;
    params.maxPolys = header.maxPolys;
    // The record count doubles as the number of slots, so a stored reference whose tile index is
    // not below it is refused later by AddTile.
    Status status = Init(params, header.tileCount);
    if (StatusFailed(status)) return status;
    // CalcTileLoc divides by the tile size, so a set that has records needs a positive width and
    // height. An empty set may carry zeros.
    if (header.tileCount > 0 && !(params.tileWidth > 0 && params.tileHeight > 0)) {
        FreeAll();
        return kStatusFailure | kStatusInvalidParam;
    }
    size_t offset = sizeof(SetHeader);
    for (int i = 0; i < header.tileCount; ++i) {
        // The offset never passes size inside this loop, so the unsigned subtraction cannot wrap.
        if (size - offset < 8) {
            FreeAll();
            return kStatusFailure | kStatusInvalidParam;
        }
        uint32_t ref;
        int32_t dataSize;
        std::memcpy(&ref, data + offset, 4);
        std::memcpy(&dataSize, data + offset + 4, 4);
        offset += 8;
        // The sign is tested first; a negative size cast to size_t would become a huge number.
        if (dataSize < 0 || static_cast<size_t>(dataSize) > size - offset) {
            FreeAll();
            return kStatusFailure | kStatusInvalidParam;
        }
        // A record with no reference or no data stands for an empty slot. Its payload, if there is
        // one, still has to be stepped over to reach the next head.
        if (ref == 0 || dataSize == 0) {
            offset += static_cast<size_t>(dataSize);
            continue;
        }
        // Each tile gets its own buffer, so the input may be released once this call returns.
        // Copying also gives the alignment that a payload in the middle of the set may lack.
        uint8_t* copy = static_cast<uint8_t*>(NavAlloc(static_cast<size_t>(dataSize)));
        if (copy == nullptr) {
            FreeAll();
            return kStatusFailure | kStatusOutOfMemory;
        }
        std::memcpy(copy, data + offset, static_cast<size_t>(dataSize));
        offset += static_cast<size_t>(dataSize);
        // Passing the stored reference puts the tile back into its saved slot with its saved salt,
        // so polygon references saved along with the set resolve again.
        status = AddTile(copy, dataSize, kTileFreeData, ref, nullptr);
        if (StatusFailed(status)) {
            // A failed AddTile has not taken the buffer, so FreeAll would not release it; it has
            // to be freed here.
            NavFree(copy);
            FreeAll();
            return status;
        }
    }
    return kStatusSuccess;
}

// Checks a tile buffer before other code indexes into it with the numbers it contains. AddTile and
// the queries read these counts and indices without testing them again, so a new indexed field in
// the format needs its check here.
Status NavMeshStore::ValidateTileData(const uint8_t* data, int dataSize) const {
    if (data == nullptr || dataSize < static_cast<int>(sizeof(TileHeader)) ||
        (reinterpret_cast<uintptr_t>(data) & 3) != 0)
        return kStatusFailure | kStatusInvalidParam;
    TileHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != kTileMagic) return kStatusFailure | kStatusWrongMagic;
    if (h.version != kTileVersion) return kStatusFailure | kStatusWrongVersion;
    const Status bad = kStatusFailure | kStatusInvalidParam;
    // Negative counts are refused first, since the size sum below casts them to unsigned.
    if (h.polyCount < 0 || h.vertCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0 || h.offMeshBase < 0)
        return bad;
    // Sums the sections in 64 bits so that large counts cannot wrap. A tile with 4 vertices and 1
    // polygon needs 4 * 12 + 36 = 84 bytes after its header. Once the total is known to fit
    // dataSize, the int pointer arithmetic further down cannot overflow either.
    const uint64_t need =
        sizeof(TileHeader) + 12ull * static_cast<uint64_t>(h.vertCount) + 36ull * static_cast<uint64_t>(h.polyCount) +
        12ull * static_cast<uint64_t>(h.maxLinkCount) + 12ull * static_cast<uint64_t>(h.detailMeshCount) +
        12ull * static_cast<uint64_t>(h.detailVertCount) + 8ull * static_cast<uint64_t>(h.detailTriCount) +
        16ull * static_cast<uint64_t>(h.bvNodeCount) + 40ull * static_cast<uint64_t>(h.offMeshConCount);
    if (need > static_cast<uint64_t>(dataSize)) return bad;
    // Polygon indices must fit the polygon bits of a reference, otherwise they would spill into
    // the tile bits. With 12 bits, 4096 polygons (0 to 4095) still fit.
    if (static_cast<uint64_t>(h.polyCount) > static_cast<uint64_t>(m_PolyMask) + 1) return bad;
    // Grid coordinates stay far from the int range, so neighbour coordinates never overflow.
    const int32_t kMaxTileCoord = 1 << 30;
    if (h.x < -kMaxTileCoord || h.x > kMaxTileCoord || h.y < -kMaxTileCoord || h.y > kMaxTileCoord) return bad;
    // Ground polygons come first and off-mesh polygons fill the rest, one for each connection.
    // Loops over ground polygons elsewhere rely on this and stop at offMeshBase.
    if (static_cast<int64_t>(h.offMeshBase) + h.offMeshConCount != h.polyCount) return bad;
    // Detail meshes are either absent or cover at least all ground polygons, because they are
    // looked up by polygon index.
    if (h.detailMeshCount != 0 && h.detailMeshCount < h.offMeshBase) return bad;
    for (int i = 0; i < 3; ++i) {
        if (!StoreFinite(h.bmin[i]) || !StoreFinite(h.bmax[i]) || h.bmin[i] > h.bmax[i]) return bad;
    }
    if (!StoreFinite(h.walkableClimb) || !StoreFinite(h.walkableRadius) || !StoreFinite(h.walkableHeight)) return bad;

    const uint8_t* d = data + sizeof(TileHeader);
    const float* verts = reinterpret_cast<const float*>(d);
    d += 12 * h.vertCount;
    const Poly* polys = reinterpret_cast<const Poly*>(d);
    // The link section is stepped over and not read: links are built at run time in a separate
    // array.
    d += 36 * h.polyCount + 12 * h.maxLinkCount;
    const PolyDetail* details = reinterpret_cast<const PolyDetail*>(d);
    d += 12 * h.detailMeshCount + 12 * h.detailVertCount;
    const DetailTri* tris = reinterpret_cast<const DetailTri*>(d);
    d += 8 * h.detailTriCount + 16 * h.bvNodeCount;
    const OffMeshConnection* cons = reinterpret_cast<const OffMeshConnection*>(d);

    for (int i = 0; i < h.vertCount * 3; ++i) {
        if (!StoreFinite(verts[i])) return bad;
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const Poly& p = polys[i];
        const bool offMesh = i >= h.offMeshBase;
        // The polygon's type has to agree with its position on either side of offMeshBase, so code
        // may test whichever is at hand.
        if ((p.GetType() == kPolyTypeOffMesh) != offMesh || p.GetType() > kPolyTypeOffMesh) return bad;
        // The upper limit matters beyond the format: ClosestPointOnGroundPoly copies vertices into
        // stack arrays of kVertsPerPolygon entries.
        if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > kVertsPerPolygon)) return bad;
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return bad;
            if (offMesh) continue;
            // Neighbour codes: 0 means no neighbour, 1 to offMeshBase is a polygon index plus one,
            // and a value with kExternalLink set holds a border side from 0 to 7 in its low bits.
            const uint16_t nei = p.neis[k];
            if (nei & kExternalLink) {
                if ((nei & 0x7fff) > 7) return bad;
            } else if (nei > h.offMeshBase) {
                return bad;
            }
        }
    }
    for (int i = 0; i < h.detailMeshCount; ++i) {
        const PolyDetail& pd = details[i];
        // Base and count are added in 64 bits, so a base near the top of its range cannot wrap
        // back into bounds.
        if (static_cast<uint64_t>(pd.vertBase) + pd.vertCount > static_cast<uint64_t>(h.detailVertCount)) return bad;
        if (static_cast<uint64_t>(pd.triBase) + pd.triCount > static_cast<uint64_t>(h.detailTriCount)) return bad;
        // There may be more detail meshes than polygons, so polys[i] is read for ground polygons
        // only.
        const int polyVerts = i < h.offMeshBase ? polys[i].vertCount : 0;
        for (int t = 0; t < pd.triCount; ++t) {
            for (int k = 0; k < 3; ++k) {
                // Indices below the polygon's vertex count name its own corners, higher ones its
                // detail vertices. A quad with 2 detail vertices accepts 0 to 5 and refuses 6.
                const int v = tris[pd.triBase + t].v[k];
                if (v >= polyVerts && v - polyVerts >= pd.vertCount) return bad;
            }
        }
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const OffMeshConnection& c = cons[i];
        // ConnectOffMeshEnds uses this index directly on the link heads, so it must name one of
        // the tile's off-mesh polygons.
        if (c.poly >= h.polyCount || c.poly < h.offMeshBase) return bad;
        // Written as a negated comparison so that NaN fails along with negative radii. A negative
        // cost is allowed.
        if (!(c.rad >= 0) || !StoreFinite(c.rad) || !StoreFinite(c.cost)) return bad;
        for (float v : c.pos) {
            if (!StoreFinite(v)) return bad;
        }
    }
    return kStatusSuccess;
}

// Maps a world position to grid coordinates from its x and z. Flooring, not truncating, keeps
// cells even across the origin: with origin 0 and width 10, x = -5 gives -1, not 0. Non-finite
// results fall back to 0.
void NavMeshStore::CalcTileLoc(const float* pos, int* tx, int* ty) const {
    const double fx = std::floor((static_cast<double>(pos[0]) - m_Params.origin[0]) / m_Params.tileWidth);
    const double fy = std::floor((static_cast<double>(pos[2]) - m_Params.origin[2]) / m_Params.tileHeight);
    // Positions far outside the grid must not overflow the conversion.
    *tx = static_cast<int>(std::clamp(std::isfinite(fx) ? fx : 0.0, -1e9, 1e9));
    *ty = static_cast<int>(std::clamp(std::isfinite(fy) ? fy : 0.0, -1e9, 1e9));
}

// Several tiles can share a grid position on different layers. At most maxTiles are written and
// the rest are left out without notice, so the return value is the number stored, not the number
// present.
int NavMeshStore::GetTilesAt(int x, int y, const MeshTile** tiles, int maxTiles) const {
    auto it = m_Lookup.find(LocKey(x, y));
    if (it == m_Lookup.end()) return 0;
    int n = 0;
    for (int index : it->second) {
        if (n < maxTiles) tiles[n++] = &m_Tiles[index];
    }
    return n;
}

// Counts occupied slots; m_TileCount is the number of slots, used or not.
int NavMeshStore::GetTileCountAdded() const {
    int n = 0;
    for (const MeshTile& t : m_Tiles) n += t.header != nullptr ? 1 : 0;
    return n;
}

// The slot index comes from pointer subtraction, so the tile must be an element of m_Tiles and not
// a copy. The polygon part is zero, which lets callers form a polygon reference by OR-ing an index
// into the result.
TileRef NavMeshStore::GetTileRef(const MeshTile* tile) const {
    if (tile == nullptr) return 0;
    const uint32_t it = static_cast<uint32_t>(tile - m_Tiles.data());
    return EncodePolyId(tile->salt, it, 0);
}

PolyRef NavMeshStore::GetPolyRefBase(const MeshTile* tile) const { return GetTileRef(tile); }

// Resolves a reference only while the same tile is still in its slot: removing a tile changes the
// salt, so older references yield null. The polygon bits are ignored.
const MeshTile* NavMeshStore::GetTileByRef(TileRef ref) const {
    if (ref == 0) return nullptr;
    uint32_t salt, it, ip;
    DecodePolyId(ref, salt, it, ip);
    if (it >= static_cast<uint32_t>(m_TileCount)) return nullptr;
    const MeshTile* tile = &m_Tiles[it];
    if (tile->salt != salt || tile->header == nullptr) return nullptr;
    return tile;
}

// Takes a link from the tile's free list, or grows the array when the list is empty. Growth can
// move the links, so pointers into tile.links must not be held across this call; indices stay
// good.
uint32_t NavMeshStore::AllocLink(MeshTile& tile) {
    if (tile.linksFreeList != kNullLink) {
        const uint32_t index = tile.linksFreeList;
        tile.linksFreeList = tile.links[index].next;
        return index;
    }
    tile.links.push_back(Link{});
    return static_cast<uint32_t>(tile.links.size() - 1);
}

// Overwrites next to chain the link into the free list. The caller must have unhooked the link and
// read its next beforehand.
void NavMeshStore::FreeLink(MeshTile& tile, uint32_t index) {
    tile.links[index].next = tile.linksFreeList;
    tile.links[index].ref = 0;
    tile.linksFreeList = index;
}

// Puts the new link at the head of polygon ip's list, so a list runs from newest to oldest. bmin
// and bmax give the usable part of the edge in steps of 1/255, so 0 to 255 is all of it.
void NavMeshStore::AddLinkTo(MeshTile& tile, uint32_t ip, PolyRef ref, uint8_t edge, uint8_t side, uint8_t bmin,
                             uint8_t bmax) {
    const uint32_t index = AllocLink(tile);
    Link& link = tile.links[index];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.bmin = bmin;
    link.bmax = bmax;
    link.next = tile.firstLink[ip];
    tile.firstLink[ip] = index;
}

// Indices from polyCount upwards address runtime connections: with 100 baked polygons, index 103
// is runtime entry 3. There is no range check here.
const Poly* NavMeshStore::GetPoly(const MeshTile* tile, uint32_t ip) {
    if (ip < static_cast<uint32_t>(tile->header->polyCount)) return &tile->polys[ip];
    return &tile->runtime[ip - tile->header->polyCount].poly;
}

// Runtime connections carry their two end points themselves, since they have no entries in the
// tile's vertex array.
const float* NavMeshStore::GetPolyVert(const MeshTile* tile, uint32_t ip, int k) {
    if (ip < static_cast<uint32_t>(tile->header->polyCount)) return &tile->verts[tile->polys[ip].verts[k] * 3];
    return &tile->runtime[ip - tile->header->polyCount].verts[k * 3];
}

// Yields null for ground polygons and for runtime entries that have been removed. Baked entries
// are found by their distance from offMeshBase, which stays in range because there are as many
// off-mesh polygons as connections.
const OffMeshConnection* NavMeshStore::GetConnection(const MeshTile* tile, uint32_t ip) {
    const int pc = tile->header->polyCount;
    if (ip < static_cast<uint32_t>(pc)) {
        if (static_cast<int>(ip) < tile->header->offMeshBase) return nullptr;
        return &tile->offMeshCons[ip - tile->header->offMeshBase];
    }
    const RuntimeConnection& rc = tile->runtime[ip - pc];
    return rc.used ? &rc.con : nullptr;
}

bool NavMeshStore::IsValidPolyRef(PolyRef ref) const {
    const MeshTile* tile;
    const Poly* poly;
    return GetTileAndPolyByRef(ref, &tile, &poly);
}

// Looks in one direction only. For a one-way connection the end polygon has no link back to it, so
// swapping the arguments can change the answer.
bool NavMeshStore::PolyLinksTo(PolyRef from, PolyRef to) const {
    const MeshTile* tile;
    const Poly* poly;
    if (!GetTileAndPolyByRef(from, &tile, &poly)) return false;
    for (uint32_t l = tile->firstLink[DecodePoly(from)]; l != kNullLink; l = tile->links[l].next) {
        if (tile->links[l].ref == to) return true;
    }
    return false;
}

// The checked way to resolve a reference: slot in range, salt current, tile present, index in
// range and, for a runtime connection, entry in use. The outputs are written only on success.
bool NavMeshStore::GetTileAndPolyByRef(PolyRef ref, const MeshTile** tile, const Poly** poly) const {
    if (ref == 0) return false;
    uint32_t salt, it, ip;
    DecodePolyId(ref, salt, it, ip);
    if (it >= static_cast<uint32_t>(m_TileCount)) return false;
    const MeshTile* t = &m_Tiles[it];
    if (t->salt != salt || t->header == nullptr) return false;
    if (ip >= static_cast<uint32_t>(t->TotalPolyCount())) return false;
    if (ip >= static_cast<uint32_t>(t->header->polyCount) && !t->runtime[ip - t->header->polyCount].used) return false;
    *tile = t;
    *poly = GetPoly(t, ip);
    return true;
}

// Skips all of those checks, so the reference must already have been validated and its tile must
// not have been removed since.
void NavMeshStore::GetTileAndPolyByRefUnsafe(PolyRef ref, const MeshTile** tile, const Poly** poly) const {
    const MeshTile* t = &m_Tiles[DecodeTile(ref)];
    *tile = t;
    *poly = GetPoly(t, DecodePoly(ref));
}

// Links ground polygons to their neighbours within the tile.
void NavMeshStore::ConnectIntLinks(MeshTile& tile) {
    const PolyRef base = GetPolyRefBase(&tile);
    for (int i = 0; i < tile.header->offMeshBase; ++i) {
        const Poly& poly = tile.polys[i];
        // Edges go backwards because AddLinkTo inserts at the head; the finished list then starts
        // with the lowest edge.
        for (int j = poly.vertCount - 1; j >= 0; --j) {
            const uint16_t nei = poly.neis[j];
            if (nei == 0 || (nei & kExternalLink)) continue;
            // Stored neighbours are one too high so that 0 can mean none: a code of 5 links to
            // polygon 4.
            AddLinkTo(tile, static_cast<uint32_t>(i), base | static_cast<PolyRef>(nei - 1), static_cast<uint8_t>(j),
                      kInternalSide, 0, 0);
        }
    }
}

// Adds links from tile to target only, for polygon edges on the given side. AddTile calls it a
// second time with the tiles swapped and the opposite side to get the way back.
void NavMeshStore::ConnectExtLinks(MeshTile& tile, MeshTile& target, int side) {
    if ((side & 1) != 0) return;  // corner neighbours share no edge
    const int opposite = (side + 4) & 7;
    const bool alongZ = side == 0 || side == 4;  // the border is a plane of constant x
    const int planeAxis = alongZ ? 0 : 2;
    const int runAxis = alongZ ? 2 : 0;
    const PolyRef targetBase = GetPolyRefBase(&target);
    // The more generous climb of the two tiles decides, so both directions come to the same
    // verdict.
    const float climb = std::max(tile.header->walkableClimb, target.header->walkableClimb);
    for (int i = 0; i < tile.header->offMeshBase; ++i) {
        const Poly& poly = tile.polys[i];
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.neis[j] != (kExternalLink | side)) continue;
            const float* va = &tile.verts[poly.verts[j] * 3];
            const float* vb = &tile.verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            const float amin = std::min(va[runAxis], vb[runAxis]);
            const float amax = std::max(va[runAxis], vb[runAxis]);
            const float arun = vb[runAxis] - va[runAxis];
            // An edge with no length along the border gives no overlap, and arun is a divisor
            // below.
            if (std::fabs(arun) < 1e-6f) continue;
            for (int ti = 0; ti < target.header->offMeshBase; ++ti) {
                const Poly& tp = target.polys[ti];
                for (int k = 0; k < tp.vertCount; ++k) {
                    if (tp.neis[k] != (kExternalLink | opposite)) continue;
                    const float* vc = &target.verts[tp.verts[k] * 3];
                    const float* vd = &target.verts[tp.verts[(k + 1) % tp.vertCount] * 3];
                    // Both ends of the other edge must lie on the same border plane, within 0.01
                    // units.
                    if (std::fabs(vc[planeAxis] - va[planeAxis]) > 0.01f ||
                        std::fabs(vd[planeAxis] - va[planeAxis]) > 0.01f)
                        continue;
                    const float bmin = std::max(amin, std::min(vc[runAxis], vd[runAxis]));
                    const float bmax = std::min(amax, std::max(vc[runAxis], vd[runAxis]));
                    // Edges that merely touch at a corner, or overlap by less than 0.01 units, are
                    // not a passage.
                    if (bmax - bmin < 0.01f) continue;
                    // Heights of both edges at the overlap's ends must agree within the climb.
                    const float crun = vd[runAxis] - vc[runAxis];
                    if (std::fabs(crun) < 1e-6f) continue;
                    bool heightsAgree = true;
                    // Both edges are straight, so their height difference changes linearly along
                    // the overlap and is largest at one of its ends. Testing the two ends
                    // therefore covers everything between.
                    for (float at : {bmin, bmax}) {
                        const float ya = va[1] + (vb[1] - va[1]) * ((at - va[runAxis]) / arun);
                        const float yc = vc[1] + (vd[1] - vc[1]) * ((at - vc[runAxis]) / crun);
                        if (std::fabs(ya - yc) > climb) heightsAgree = false;
                    }
                    if (!heightsAgree) continue;
                    // Expresses the overlap as fractions of this tile's edge from va to vb. An
                    // edge running against the axis gives them in reverse, hence the swap: from 10
                    // to 0 with overlap 2 to 5 yields 0.8 and 0.5, stored as 128 to 204 of 255.
                    float tmin = (bmin - va[runAxis]) / arun;
                    float tmax = (bmax - va[runAxis]) / arun;
                    if (tmin > tmax) std::swap(tmin, tmax);
                    tmin = std::clamp(tmin, 0.0f, 1.0f);
                    tmax = std::clamp(tmax, 0.0f, 1.0f);
                    AddLinkTo(tile, static_cast<uint32_t>(i), targetBase | static_cast<PolyRef>(ti),
                              static_cast<uint8_t>(j), static_cast<uint8_t>(side),
                              static_cast<uint8_t>(std::lround(tmin * 255.0f)),
                              static_cast<uint8_t>(std::lround(tmax * 255.0f)));
                }
            }
        }
    }
}

// Finds the polygon's nearest point in plan, then takes the height from the detail surface. A
// position already over the polygon keeps its x and z bit for bit, which FindNearestPolyInTile
// depends on.
void NavMeshStore::ClosestPointOnGroundPoly(const MeshTile& tile, uint32_t ip, const float* pos, float* closest) const {
    const Poly* poly = GetPoly(&tile, ip);
    float verts[kVertsPerPolygon * 3], ed[kVertsPerPolygon], et[kVertsPerPolygon];
    const int n = poly->vertCount;
    for (int k = 0; k < n; ++k) VCopy(&verts[k * 3], GetPolyVert(&tile, ip, k));
    VCopy(closest, pos);
    if (!DistancePtPolyEdgesSqr(pos, verts, n, ed, et)) {
        float dmin = ed[0];
        int imin = 0;
        for (int k = 1; k < n; ++k) {
            if (ed[k] < dmin) dmin = ed[k], imin = k;
        }
        // Outside the polygon, the point is placed on the nearest edge at the parameter computed
        // for that edge.
        VLerp(closest, &verts[imin * 3], &verts[((imin + 1) % n) * 3], et[imin]);
    }
    float h;
    // When no detail triangle yields a height, y stays as it was: interpolated along the edge, or
    // the query's own.
    if (GetDetailHeight(&tile, ip, closest, &h)) closest[1] = h;
}

// Scans the ground polygons whose bounds overlap the box around center and returns the closest, or
// 0 if there is none. Off-mesh polygons are not candidates. nearest may be null and is written
// only when a polygon is found.
PolyRef NavMeshStore::FindNearestPolyInTile(const MeshTile& tile, const float* center, const float* ext,
                                            float* nearest) const {
    float qmin[3], qmax[3];
    VSub(qmin, center, ext);
    VAdd(qmax, center, ext);
    const PolyRef base = GetPolyRefBase(&tile);
    PolyRef best = 0;
    float bestDist = FLT_MAX;
    for (int i = 0; i < tile.header->offMeshBase; ++i) {
        const Poly& poly = tile.polys[i];
        float pmin[3], pmax[3];
        VCopy(pmin, &tile.verts[poly.verts[0] * 3]);
        VCopy(pmax, pmin);
        for (int k = 1; k < poly.vertCount; ++k) {
            VMin(pmin, &tile.verts[poly.verts[k] * 3]);
            VMax(pmax, &tile.verts[poly.verts[k] * 3]);
        }
        if (!OverlapBounds(qmin, qmax, pmin, pmax)) continue;
        float closest[3];
        ClosestPointOnGroundPoly(tile, static_cast<uint32_t>(i), center, closest);
        float d;
        // Exact comparison works because the x and z are untouched when center is over the
        // polygon. Then only height beyond the climb counts: with a climb of 0.4, standing 0.3
        // above costs 0 and 1.0 above costs 0.6 squared, 0.36. A floor underfoot thus beats a
        // nearer edge off to the side.
        if (closest[0] == center[0] && closest[2] == center[2]) {
            const float dy = std::fabs(center[1] - closest[1]) - tile.header->walkableClimb;
            d = dy > 0 ? dy * dy : 0;
        } else {
            d = VDistSqr(center, closest);
        }
        if (d < bestDist) {
            bestDist = d;
            best = base | static_cast<PolyRef>(i);
            if (nearest) VCopy(nearest, closest);
        }
    }
    return best;
}

// Finds the ground point where a connection end attaches, or returns 0. A negative radius or climb
// means the examined tile's own value. nearest must not be null, but it is written only on
// success.
PolyRef NavMeshStore::FindNearestLanding(const float* pos, float radius, float climb, float* nearest) const {
    int tx, ty;
    CalcTileLoc(pos, &tx, &ty);
    PolyRef best = 0;
    float bestDist = FLT_MAX;
    // A point close to a border may have its ground in a neighbouring tile, so the surrounding
    // ring of grid cells is searched too.
    for (int y = ty - 1; y <= ty + 1; ++y) {
        for (int x = tx - 1; x <= tx + 1; ++x) {
            const MeshTile* tiles[32];
            const int n = GetTilesAt(x, y, tiles, 32);
            for (int i = 0; i < n; ++i) {
                const float r = radius >= 0 ? radius : tiles[i]->header->walkableRadius;
                const float c = climb >= 0 ? climb : tiles[i]->header->walkableClimb;
                const float ext[3] = {r, c, r};
                float p[3];
                const PolyRef ref = FindNearestPolyInTile(*tiles[i], pos, ext, p);
                if (ref == 0) continue;
                // The search above uses a box, whose corners reach beyond the radius. This holds
                // the result to a true circle and to the climb, with a small tolerance for
                // rounding.
                if (VDist2DSqr(p, pos) > r * r + 1e-6f || std::fabs(p[1] - pos[1]) > c + 1e-5f) continue;
                const float d = VDistSqr(p, pos);
                if (d < bestDist) {
                    bestDist = d;
                    best = ref;
                    VCopy(nearest, p);
                }
            }
        }
    }
    return best;
}

// Attaches the baked connections of a tile to the ground at both ends. With onlyMissing set, ends
// that already have a link are passed over, so it can run again whenever a neighbour arrives
// without doubling links.
void NavMeshStore::ConnectOffMeshEnds(MeshTile& tile, bool onlyMissing) {
    const PolyRef base = GetPolyRefBase(&tile);
    for (int i = 0; i < tile.header->offMeshConCount; ++i) {
        const OffMeshConnection& con = tile.offMeshCons[i];
        const uint32_t ip = con.poly;
        for (int end = 0; end < 2; ++end) {
            if (onlyMissing) {
                bool has = false;
                for (uint32_t l = tile.firstLink[ip]; l != kNullLink; l = tile.links[l].next) {
                    // On a connection's own links, edge holds the end it serves: 0 for the start,
                    // 1 for the end.
                    if (tile.links[l].edge == end) has = true;
                }
                if (has) continue;
            }
            float p[3];
            const PolyRef landing = FindNearestLanding(&con.pos[end * 3], con.rad, tile.header->walkableClimb, p);
            if (landing == 0) continue;
            AddLinkTo(tile, ip, landing, static_cast<uint8_t>(end), kInternalSide, 0, 255);
            // The connection links to both landings, but a landing links back only where travel
            // may enter: at the start, and at the end if bidirectional. The entry link has no real
            // polygon edge, so kInternalSide fills that field.
            if (end == 0 || (con.flags & kOffMeshBidirectional)) {
                MeshTile& landingTile = m_Tiles[DecodeTile(landing)];
                AddLinkTo(landingTile, DecodePoly(landing), base | ip, kInternalSide, kInternalSide, 0, 255);
            }
        }
    }
}

// Removes links to one polygon from all lists of a tile. prev points at whichever field leads to
// the current link, so the head and later links are handled alike. That field is updated before
// FreeLink, which overwrites the link's next.
void NavMeshStore::UnlinkRefsTo(MeshTile& tile, PolyRef ref) {
    if (tile.header == nullptr) return;
    for (size_t ip = 0; ip < tile.firstLink.size(); ++ip) {
        uint32_t* prev = &tile.firstLink[ip];
        while (*prev != kNullLink) {
            const uint32_t l = *prev;
            if (tile.links[l].ref == ref) {
                *prev = tile.links[l].next;
                FreeLink(tile, l);
            } else {
                prev = &tile.links[l].next;
            }
        }
    }
}

// Cuts all links from other tiles into a slot, matching by slot index whatever the polygon or
// salt. The slot's own lists are left alone because RemoveTile discards them with the tile.
void NavMeshStore::UnlinkRefsToTile(uint32_t tileIndex) {
    for (size_t t = 0; t < m_Tiles.size(); ++t) {
        MeshTile& tile = m_Tiles[t];
        if (tile.header == nullptr || t == tileIndex) continue;
        for (size_t ip = 0; ip < tile.firstLink.size(); ++ip) {
            uint32_t* prev = &tile.firstLink[ip];
            while (*prev != kNullLink) {
                const uint32_t l = *prev;
                if (DecodeTile(tile.links[l].ref) == tileIndex) {
                    *prev = tile.links[l].next;
                    FreeLink(tile, l);
                } else {
                    prev = &tile.links[l].next;
                }
            }
        }
        for (RuntimeConnection& rc : tile.runtime) {
            for (PolyRef& landing : rc.landings) {
                // Landings in the removed tile are forgotten, so a later removal of the connection
                // does not look there. The test for 0 is needed since 0 would decode as slot 0.
                if (rc.used && landing != 0 && DecodeTile(landing) == tileIndex) landing = 0;
            }
        }
    }
}

namespace {
// Below this many ground polygons a query's scan of them all is as quick as the grid.
constexpr int kPolyGridMinPolys = 64;
constexpr int kPolyGridMaxSide = 256;
constexpr int kPolyGridMaxListsPerPoly = 16;  // a ground mesh's polygon reaches one to four cells

void PolyBounds(const MeshTile& tile, int i, float* pmin, float* pmax) {
    const Poly& poly = tile.polys[i];
    VCopy(pmin, &tile.verts[poly.verts[0] * 3]);
    VCopy(pmax, pmin);
    for (int k = 1; k < poly.vertCount; ++k) {
        VMin(pmin, &tile.verts[poly.verts[k] * 3]);
        VMax(pmax, &tile.verts[poly.verts[k] * 3]);
    }
}

// About two polygons a cell; each polygon is listed in every cell its bounds reach.
void BuildPolyGrid(MeshTile& tile) {
    PolyGrid& grid = tile.grid;
    // Starts from a default grid so that nothing remains of a tile that used this slot before.
    grid = PolyGrid{};
    const int count = tile.header->offMeshBase;
    if (count < kPolyGridMinPolys) return;
    float lo[3], hi[3];
    PolyBounds(tile, 0, lo, hi);
    for (int i = 1; i < count; ++i) {
        float pmin[3], pmax[3];
        PolyBounds(tile, i, pmin, pmax);
        VMin(lo, pmin);
        VMax(hi, pmax);
    }
    const float extent = std::max(hi[0] - lo[0], hi[2] - lo[2]);
    // Half as many cells as polygons if the area is square. 200 polygons give 10 cells along the
    // longer axis; over an area of 100 by 50 a cell is 10 units wide.
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(count) * 0.5f)), 1, kPolyGridMaxSide);
    // The negated comparison also turns away a NaN extent, and a zero extent would make the
    // division below meaningless.
    if (!(extent > 0.0f) || !std::isfinite(extent)) return;
    grid.minX = lo[0];
    grid.minZ = lo[2];
    grid.invCell = static_cast<float>(side) / extent;
    if (!std::isfinite(grid.invCell)) return;
    // The extra cell takes in polygons lying exactly on the far border: the 100 by 50 area becomes
    // 11 by 6 cells.
    grid.width = std::clamp(static_cast<int>((hi[0] - lo[0]) * grid.invCell) + 1, 1, kPolyGridMaxSide + 1);
    grid.height = std::clamp(static_cast<int>((hi[2] - lo[2]) * grid.invCell) + 1, 1, kPolyGridMaxSide + 1);
    const size_t cells = static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height);
    auto cellRange = [&](int i, int* range) {
        float pmin[3], pmax[3];
        PolyBounds(tile, i, pmin, pmax);
        range[0] = grid.CellX(pmin[0]);
        range[1] = grid.CellX(pmax[0]);
        range[2] = grid.CellZ(pmin[2]);
        range[3] = grid.CellZ(pmax[2]);
    };
    // Polygons that each reach across many cells (a tile's data is outside input) would make the lists grow with
    // polygons times cells: such a tile keeps the scan.
    uint64_t listed = 0;
    for (int i = 0; i < count; ++i) {
        int r[4];
        cellRange(i, r);
        listed += static_cast<uint64_t>(r[1] - r[0] + 1) * static_cast<uint64_t>(r[3] - r[2] + 1);
    }
    // With 200 polygons and 66 cells the limit is 16 * 200 + 66 = 3266 entries.
    if (listed > static_cast<uint64_t>(kPolyGridMaxListsPerPoly) * static_cast<uint64_t>(count) + cells) {
        grid = PolyGrid{};
        return;
    }
    // Counting sort in two passes. Counts go one place to the right so that the running sum turns
    // them into start offsets: cells with 2, 0 and 3 entries give 0, 2, 2, 5, and the third cell
    // owns entries 2 to 4.
    std::vector<uint32_t> counts(cells + 1, 0);
    auto eachCell = [&](int i, auto&& visit) {
        int r[4];
        cellRange(i, r);
        for (int z = r[2]; z <= r[3]; ++z)
            for (int x = r[0]; x <= r[1]; ++x) visit(static_cast<size_t>(z) * static_cast<size_t>(grid.width) + x);
    };
    for (int i = 0; i < count; ++i) eachCell(i, [&](size_t cell) { ++counts[cell + 1]; });
    for (size_t c = 0; c < cells; ++c) counts[c + 1] += counts[c];
    // The offsets are copied before the fill below, which uses counts as write positions and moves
    // them on.
    grid.cellStart = counts;
    grid.polys.resize(counts[cells]);
    for (int i = 0; i < count; ++i)
        eachCell(i, [&](size_t cell) { grid.polys[counts[cell]++] = static_cast<uint32_t>(i); });
}
}  // namespace

// Takes a tile buffer into a slot and links it with its surroundings. All checks come before the
// first change, so a failure leaves the store untouched and the buffer with the caller. On success
// the tile points into the buffer, which must then outlive it; with kTileFreeData the store frees
// it.
Status NavMeshStore::AddTile(uint8_t* data, int dataSize, int flags, TileRef lastRef, TileRef* result) {
    const Status valid = ValidateTileData(data, dataSize);
    if (StatusFailed(valid)) return valid;
    TileHeader* header = reinterpret_cast<TileHeader*>(data);
    int slot = -1;
    uint32_t salt = 0;
    // Without a reference the first empty slot is used with the salt it already has. With one, the
    // tile goes to exactly that slot and takes over that salt, and an occupied slot is an error.
    if (lastRef == 0) {
        for (int i = 0; i < m_TileCount && slot < 0; ++i) {
            if (m_Tiles[i].header == nullptr) slot = i;
        }
        if (slot < 0) return kStatusFailure | kStatusOutOfMemory;
        salt = m_Tiles[slot].salt;
    } else {
        uint32_t it, ip;
        DecodePolyId(lastRef, salt, it, ip);
        // A zero salt is refused because slot 0 would then yield reference 0, which means no tile.
        if (it >= static_cast<uint32_t>(m_TileCount) || salt == 0 || ip != 0)
            return kStatusFailure | kStatusInvalidParam;
        slot = static_cast<int>(it);
        if (m_Tiles[slot].header != nullptr) return kStatusFailure | kStatusAlreadyOccupied;
    }
    const MeshTile* sameLoc[32];
    const int nSame = GetTilesAt(header->x, header->y, sameLoc, 32);
    for (int i = 0; i < nSame; ++i) {
        // Tiles may be stacked at one grid position only on different layers.
        if (sameLoc[i]->header->layer == header->layer) return kStatusFailure | kStatusAlreadyOccupied;
    }

    MeshTile& tile = m_Tiles[slot];
    tile.salt = salt;
    tile.data = data;
    tile.dataSize = dataSize;
    tile.flags = flags;
    tile.header = header;
    // Section order and sizes must stay in step with ValidateTileData, which checked the buffer
    // under the same layout.
    uint8_t* d = data + sizeof(TileHeader);
    tile.verts = reinterpret_cast<float*>(d);
    d += 12 * header->vertCount;
    tile.polys = reinterpret_cast<Poly*>(d);
    d += 36 * header->polyCount + 12 * header->maxLinkCount;
    tile.detailMeshes = reinterpret_cast<PolyDetail*>(d);
    d += 12 * header->detailMeshCount;
    tile.detailVerts = reinterpret_cast<float*>(d);
    d += 12 * header->detailVertCount;
    tile.detailTris = reinterpret_cast<DetailTri*>(d);
    d += 8 * header->detailTriCount;
    tile.bvTree = reinterpret_cast<BVNode*>(d);
    d += 16 * header->bvNodeCount;
    tile.offMeshCons = reinterpret_cast<OffMeshConnection*>(d);
    // One list head per baked polygon; AddOffMeshConnection extends the array for runtime entries.
    tile.firstLink.assign(static_cast<size_t>(header->polyCount), kNullLink);
    tile.links.clear();
    tile.links.reserve(static_cast<size_t>(header->polyCount) * 3);
    tile.linksFreeList = kNullLink;
    tile.runtime.clear();
    BuildPolyGrid(tile);
    // Registered before linking, because FindNearestLanding goes through the lookup and the tile's
    // own connections may land on its own ground.
    m_Lookup[LocKey(header->x, header->y)].push_back(slot);

    ConnectIntLinks(tile);
    // Only the even sides are visited, since corner neighbours share no edge. Each pair is linked
    // both ways, as the neighbour had nothing on this border to link to until now.
    for (int side = 0; side < 8; side += 2) {
        const MeshTile* neis[32];
        const int n = GetTilesAt(header->x + kStoreSideDx[side], header->y + kStoreSideDy[side], neis, 32);
        for (int i = 0; i < n; ++i) {
            MeshTile& nei = m_Tiles[neis[i] - m_Tiles.data()];
            ConnectExtLinks(tile, nei, side);
            ConnectExtLinks(nei, tile, (side + 4) & 7);
        }
    }
    ConnectOffMeshEnds(tile, false);
    for (int y = header->y - 1; y <= header->y + 1; ++y) {
        for (int x = header->x - 1; x <= header->x + 1; ++x) {
            const MeshTile* neis[32];
            const int n = GetTilesAt(x, y, neis, 32);
            for (int i = 0; i < n; ++i) {
                // Connections in nearby tiles may have been waiting for ground in this one, so
                // their open ends are tried again.
                if (neis[i] != &tile) ConnectOffMeshEnds(m_Tiles[neis[i] - m_Tiles.data()], true);
            }
        }
    }
    BumpVersion();
    if (result) *result = GetTileRef(&tile);
    return kStatusSuccess;
}

// Empties a slot and makes references to its old content stale. A buffer the store owns is freed
// and the outputs become null and 0; otherwise the buffer goes back to the caller through them.
// Both outputs may be null.
Status NavMeshStore::RemoveTile(TileRef ref, uint8_t** data, int* dataSize) {
    if (ref == 0) return kStatusFailure | kStatusInvalidParam;
    uint32_t salt, it, ip;
    DecodePolyId(ref, salt, it, ip);
    if (it >= static_cast<uint32_t>(m_TileCount)) return kStatusFailure | kStatusInvalidParam;
    MeshTile& tile = m_Tiles[it];
    if (tile.salt != salt || tile.header == nullptr) return kStatusFailure | kStatusInvalidParam;
    UnlinkRefsToTile(it);
    // The header lies inside the tile's buffer, so the lookup entry has to go before that buffer
    // is freed.
    auto found = m_Lookup.find(LocKey(tile.header->x, tile.header->y));
    if (found != m_Lookup.end()) {
        auto& v = found->second;
        v.erase(std::remove(v.begin(), v.end(), static_cast<int>(it)), v.end());
        if (v.empty()) m_Lookup.erase(found);
    }
    if (tile.flags & kTileFreeData) {
        NavFree(tile.data);
        if (data) *data = nullptr;
        if (dataSize) *dataSize = 0;
    } else {
        if (data) *data = tile.data;
        if (dataSize) *dataSize = tile.dataSize;
    }
    // The next salt is worked out before the slot is reset and skips 0 on wrapping: with 10 salt
    // bits, 1023 is followed by 1.
    const uint32_t nextSalt = (tile.salt + 1) & m_SaltMask;
    tile = MeshTile{};
    tile.salt = nextSalt == 0 ? 1 : nextSalt;
    BumpVersion();
    return kStatusSuccess;
}

// Puts one slot back to its state in a serialized set, searching the records for the one whose
// reference names that slot. Without such a record the call fails and the slot keeps its content.
Status NavMeshStore::RestoreTile(const uint8_t* setData, size_t setSize, int slot) {
    if (setData == nullptr || setSize < sizeof(SetHeader) || slot < 0 || slot >= m_TileCount)
        return kStatusFailure | kStatusInvalidParam;
    SetHeader header;
    std::memcpy(&header, setData, sizeof(header));
    if (header.magic != kSetMagic || header.version != kSetVersion || header.tileCount < 0)
        return kStatusFailure | kStatusInvalidParam;
    size_t offset = sizeof(SetHeader);
    for (int i = 0; i < header.tileCount; ++i) {
        if (setSize - offset < 8) return kStatusFailure | kStatusInvalidParam;
        uint32_t ref;
        int32_t size;
        std::memcpy(&ref, setData + offset, 4);
        std::memcpy(&size, setData + offset + 4, 4);
        offset += 8;
        if (size < 0 || static_cast<size_t>(size) > setSize - offset) return kStatusFailure | kStatusInvalidParam;
        if (ref == 0 || size == 0 || DecodeTile(ref) != static_cast<uint32_t>(slot)) {
            offset += static_cast<size_t>(size);
            continue;
        }
        MeshTile& tile = m_Tiles[slot];
        // The current tile goes first because AddTile refuses an occupied slot. If a later step
        // fails, the slot stays empty.
        if (tile.header != nullptr) RemoveTile(GetTileRef(&tile), nullptr, nullptr);
        uint8_t* copy = static_cast<uint8_t*>(NavAlloc(static_cast<size_t>(size)));
        if (copy == nullptr) return kStatusFailure | kStatusOutOfMemory;
        std::memcpy(copy, setData + offset, static_cast<size_t>(size));
        // Uses the slot's present salt, not the stored one, so references from before the restore
        // do not resolve to the new tile.
        const Status status = AddTile(copy, size, kTileFreeData, EncodePolyId(tile.salt, slot, 0), nullptr);
        if (StatusFailed(status)) NavFree(copy);
        return status;
    }
    return kStatusFailure | kStatusInvalidParam;
}

// Returns the end points in order of travel, judged by the polygon the path comes from. If that
// polygon is linked at end 1 the points are swapped; if it is not linked at all, the stored order
// is kept.
Status NavMeshStore::GetOffMeshConnectionPolyEndPoints(PolyRef prevRef, PolyRef polyRef, float* startPos,
                                                       float* endPos) const {
    const MeshTile* tile;
    const Poly* poly;
    if (!GetTileAndPolyByRef(polyRef, &tile, &poly)) return kStatusFailure | kStatusInvalidParam;
    if (poly->GetType() != kPolyTypeOffMesh) return kStatusFailure;
    const uint32_t ip = DecodePoly(polyRef);
    int idx0 = 0, idx1 = 1;
    for (uint32_t l = tile->firstLink[ip]; l != kNullLink; l = tile->links[l].next) {
        if (tile->links[l].ref == prevRef) {
            if (tile->links[l].edge == 1) idx0 = 1, idx1 = 0;
            break;
        }
    }
    VCopy(startPos, GetPolyVert(tile, ip, idx0));
    VCopy(endPos, GetPolyVert(tile, ip, idx1));
    return kStatusSuccess;
}

// Adds a connection at run time and returns its reference, or 0 with nothing changed if the area
// is out of range, an end finds no ground or no index is free. It lives in the tile of its start
// landing, and removing that tile removes it too.
PolyRef NavMeshStore::AddOffMeshConnection(const float* start, const float* end, uint32_t userId, bool bidirectional,
                                           uint8_t area) {
    if (area >= kAreaCount) return 0;
    float startPt[3], endPt[3];
    const PolyRef startRef = FindNearestLanding(start, -1, -1, startPt);
    const PolyRef endRef = FindNearestLanding(end, -1, -1, endPt);
    if (startRef == 0 || endRef == 0) return 0;
    MeshTile& tile = m_Tiles[DecodeTile(startRef)];
    const int pc = tile.header->polyCount;
    int k = -1;
    // The new index is the current total, so it must not exceed the mask. With 4 polygon bits and
    // 14 baked polygons, indices 14 and 15 can be handed out.
    if (static_cast<uint64_t>(pc) + tile.runtime.size() <= m_PolyMask) {
        tile.runtime.push_back(RuntimeConnection{});
        k = static_cast<int>(tile.runtime.size()) - 1;
    } else {
        // Freed slots are reused only when the tile has no fresh index left, so a stale reference
        // rarely names a new connection.
        for (size_t i = 0; i < tile.runtime.size() && k < 0; ++i) {
            if (!tile.runtime[i].used) k = static_cast<int>(i);
        }
        if (k < 0) return 0;
    }
    const uint32_t ip = static_cast<uint32_t>(pc + k);
    // Taken only after the push_back above, which can move the entries.
    RuntimeConnection& rc = tile.runtime[k];
    rc = RuntimeConnection{};
    rc.poly.vertCount = 2;
    rc.poly.SetType(kPolyTypeOffMesh);
    rc.poly.SetArea(area);
    rc.poly.flags = 1u << area;
    VCopy(&rc.verts[0], startPt);
    VCopy(&rc.verts[3], endPt);
    VCopy(&rc.con.pos[0], startPt);
    VCopy(&rc.con.pos[3], endPt);
    rc.con.rad = tile.header->walkableRadius;
    // A negative cost is kept as -1, the form SetConnectionCost also stores.
    rc.con.cost = -1;
    rc.con.poly = static_cast<uint16_t>(ip);
    rc.con.flags = bidirectional ? kOffMeshBidirectional : 0;
    rc.con.side = kInternalSide;
    rc.con.userId = userId;
    rc.landings[0] = startRef;
    rc.landings[1] = endRef;
    rc.used = true;
    // The heads must cover the new index before AddLinkTo reads them.
    if (tile.firstLink.size() < static_cast<size_t>(pc) + tile.runtime.size())
        tile.firstLink.resize(static_cast<size_t>(pc) + tile.runtime.size(), kNullLink);
    tile.firstLink[ip] = kNullLink;
    const PolyRef conRef = GetPolyRefBase(&tile) | ip;
    // Same pattern as for baked connections: edge 0 leads to the start and edge 1 to the end, and
    // the end polygon gets an entry link only if travel goes both ways.
    AddLinkTo(tile, ip, startRef, 0, kInternalSide, 0, 255);
    AddLinkTo(m_Tiles[DecodeTile(startRef)], DecodePoly(startRef), conRef, kInternalSide, kInternalSide, 0, 255);
    AddLinkTo(tile, ip, endRef, 1, kInternalSide, 0, 255);
    if (bidirectional)
        AddLinkTo(m_Tiles[DecodeTile(endRef)], DecodePoly(endRef), conRef, kInternalSide, kInternalSide, 0, 255);
    BumpVersion();
    return conRef;
}

bool NavMeshStore::IsRuntimeConnection(PolyRef ref) const {
    const MeshTile* tile;
    const Poly* poly;
    if (!GetTileAndPolyByRef(ref, &tile, &poly)) return false;
    return DecodePoly(ref) >= static_cast<uint32_t>(tile->header->polyCount);
}

// Removes a runtime connection; baked ones and stale references return false. The entry stays in
// the array marked unused, so the indices of later connections, and the references to them, do not
// shift.
bool NavMeshStore::RemoveOffMeshConnection(PolyRef ref) {
    if (!IsRuntimeConnection(ref)) return false;
    MeshTile& tile = m_Tiles[DecodeTile(ref)];
    const uint32_t ip = DecodePoly(ref);
    RuntimeConnection& rc = tile.runtime[ip - tile.header->polyCount];
    // Entry links live in the landing polygons' tiles and have to be cut there. If both landings
    // share a tile, the second pass finds nothing left.
    for (PolyRef landing : rc.landings) {
        if (landing != 0 && IsValidPolyRef(landing)) UnlinkRefsTo(m_Tiles[DecodeTile(landing)], ref);
    }
    for (uint32_t l = tile.firstLink[ip]; l != kNullLink;) {
        // next is read first because FreeLink reuses that field for the free list.
        const uint32_t next = tile.links[l].next;
        FreeLink(tile, l);
        l = next;
    }
    tile.firstLink[ip] = kNullLink;
    rc.used = false;
    BumpVersion();
    return true;
}

// Drops all runtime connections at once, leaving baked links in place. Freed links go to each
// tile's free list for reuse.
void NavMeshStore::ClearRuntimeConnections() {
    bool any = false;
    for (MeshTile& tile : m_Tiles) {
        if (tile.header == nullptr) continue;
        const uint32_t pc = static_cast<uint32_t>(tile.header->polyCount);
        for (uint32_t ip = 0; ip < pc; ++ip) {
            uint32_t* prev = &tile.firstLink[ip];
            while (*prev != kNullLink) {
                const uint32_t l = *prev;
                const PolyRef target = tile.links[l].ref;
                const MeshTile& targetTile = m_Tiles[DecodeTile(target)];
                // A target index at or above its tile's baked count marks a runtime connection.
                // This test does not look at the runtime array, so it still works when the target
                // tile was cleared earlier in the loop.
                if (targetTile.header != nullptr &&
                    DecodePoly(target) >= static_cast<uint32_t>(targetTile.header->polyCount)) {
                    *prev = tile.links[l].next;
                    FreeLink(tile, l);
                } else {
                    prev = &tile.links[l].next;
                }
            }
        }
        for (uint32_t ip = pc; ip < tile.firstLink.size(); ++ip) {
            for (uint32_t l = tile.firstLink[ip]; l != kNullLink;) {
                const uint32_t next = tile.links[l].next;
                FreeLink(tile, l);
                l = next;
            }
        }
        any = any || !tile.runtime.empty();
        tile.runtime.clear();
        // Cuts the heads back to the baked polygons, in step with the emptied runtime array.
        tile.firstLink.resize(pc);
    }
    if (any) BumpVersion();
}

const OffMeshConnection* NavMeshStore::GetOffMeshConnectionByRef(PolyRef ref) const {
    const MeshTile* tile;
    const Poly* poly;
    if (!GetTileAndPolyByRef(ref, &tile, &poly) || poly->GetType() != kPolyTypeOffMesh) return nullptr;
    return GetConnection(tile, DecodePoly(ref));
}

// Works for baked and runtime connections. Negative costs are stored as -1. For a baked connection
// the value is written into the tile's data buffer, so it is lost when the tile is loaded afresh.
bool NavMeshStore::SetConnectionCost(PolyRef ref, float cost) {
    OffMeshConnection* con = const_cast<OffMeshConnection*>(GetOffMeshConnectionByRef(ref));
    if (con == nullptr) return false;
    con->cost = cost < 0 ? -1.0f : cost;
    BumpVersion();
    return true;
}

// Switches a connection through its polygon flags and leaves its links alone. Reactivating sets
// just the bit for its area, so area 3 gives 8, whatever flags the polygon had before.
bool NavMeshStore::SetConnectionActive(PolyRef ref, bool active) {
    const MeshTile* tile;
    const Poly* poly;
    if (!GetTileAndPolyByRef(ref, &tile, &poly) || poly->GetType() != kPolyTypeOffMesh) return false;
    Poly* writable = const_cast<Poly*>(poly);
    writable->flags = active ? (1u << writable->GetArea()) : 0u;
    BumpVersion();
    return true;
}

// Applies to baked connections only; runtime ones receive their id in AddOffMeshConnection.
bool NavMeshStore::SetConnectionUserId(PolyRef ref, uint32_t userId) {
    if (GetBakedConnectionIndex(ref) < 0) return false;
    OffMeshConnection* con = const_cast<OffMeshConnection*>(GetOffMeshConnectionByRef(ref));
    if (con == nullptr) return false;
    con->userId = userId;
    return true;
}

bool NavMeshStore::GetConnectionUserId(PolyRef ref, uint32_t* userId) const {
    const OffMeshConnection* con = GetOffMeshConnectionByRef(ref);
    if (con == nullptr) return false;
    *userId = con->userId;
    return true;
}

// Returns the position in the tile's connection array, or -1 for ground polygons, runtime
// connections and stale references.
int NavMeshStore::GetBakedConnectionIndex(PolyRef ref) const {
    const MeshTile* tile;
    const Poly* poly;
    if (!GetTileAndPolyByRef(ref, &tile, &poly)) return -1;
    const int ip = static_cast<int>(DecodePoly(ref));
    if (ip < tile->header->offMeshBase || ip >= tile->header->polyCount) return -1;
    for (int i = 0; i < tile->header->offMeshConCount; ++i) {
        if (tile->offMeshCons[i].poly == ip) return i;
    }
    return -1;
}

// Goes the other way, from slot and position to a reference carrying the slot's current salt.
// Returns 0 for an empty slot or an index out of range.
PolyRef NavMeshStore::GetBakedConnectionRef(int slot, int index) const {
    if (slot < 0 || slot >= m_TileCount) return 0;
    const MeshTile& tile = m_Tiles[slot];
    if (tile.header == nullptr || index < 0 || index >= tile.header->offMeshConCount) return 0;
    return GetPolyRefBase(&tile) | tile.offMeshCons[index].poly;
}

// Fetches the corners of detail triangle t as pointers into the tile's storage, so they last only
// as long as the tile does. Returns false when there is no such triangle.
bool GetDetailTriVerts(const MeshTile* tile, uint32_t ip, int t, const float* v[3]) {
    const Poly* poly = NavMeshStore::GetPoly(tile, ip);
    const TileHeader* h = tile->header;
    if (static_cast<int>(ip) >= h->detailMeshCount) {
        // No detail mesh: a fan over the polygon itself.
        if (t + 2 >= poly->vertCount) return false;
        // A quad gives triangles 0, 1, 2 and 0, 2, 3. An off-mesh polygon has two vertices and so
        // gives none.
        v[0] = NavMeshStore::GetPolyVert(tile, ip, 0);
        v[1] = NavMeshStore::GetPolyVert(tile, ip, t + 1);
        v[2] = NavMeshStore::GetPolyVert(tile, ip, t + 2);
        return true;
    }
    const PolyDetail& pd = tile->detailMeshes[ip];
    if (t >= pd.triCount) return false;
    const DetailTri& tri = tile->detailTris[pd.triBase + t];
    for (int k = 0; k < 3; ++k) {
        // Low indices are the polygon's own corners, the rest count on from vertBase: for a quad
        // with vertBase 10, index 5 is detail vertex 11.
        if (tri.v[k] < poly->vertCount)
            v[k] = NavMeshStore::GetPolyVert(tile, ip, tri.v[k]);
        else
            v[k] = &tile->detailVerts[(pd.vertBase + (tri.v[k] - poly->vertCount)) * 3];
    }
    return true;
}

// Without a detail mesh the fan has two triangles fewer than the polygon has vertices, held at 0
// for safety with short polygons.
int GetDetailTriCount(const MeshTile* tile, uint32_t ip) {
    const Poly* poly = NavMeshStore::GetPoly(tile, ip);
    if (static_cast<int>(ip) >= tile->header->detailMeshCount) return std::max(0, poly->vertCount - 2);
    return tile->detailMeshes[ip].triCount;
}

// Takes the height from the first triangle that yields one at the position. height is left
// unchanged when none does, so callers can keep a fallback in it.
bool GetDetailHeight(const MeshTile* tile, uint32_t ip, const float* pos, float* height) {
    const int n = GetDetailTriCount(tile, ip);
    for (int t = 0; t < n; ++t) {
        const float* v[3];
        if (!GetDetailTriVerts(tile, ip, t, v)) continue;
        float h;
        if (ClosestHeightPointTriangle(pos, v[0], v[1], v[2], h)) {
            *height = h;
            return true;
        }
    }
    return false;
}

}  // namespace MorvaNav
