#pragma once
// The tile store: tile slots addressed by salted references, the links between polygons of a tile
// and across tile borders, baked and run-time off-mesh connections, and a version counter that
// changes whenever tiles or connections change.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Runtime/Navigation/Pathing/NavTileFormat.h"

namespace MorvaNav {

void* NavAlloc(size_t size);
void NavFree(void* ptr);

enum TileFlags { kTileFreeData = 1 };

struct Link {
    PolyRef ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;  // kInternalSide within the tile
    uint8_t bmin, bmax;
};

// A connection added at run time lives beside the tile that holds its start.
struct RuntimeConnection {
    Poly poly;
    float verts[6];
    OffMeshConnection con;
    PolyRef landings[2];
    bool used;
};

// The ground polygons of a tile by where they lie: a grid of square cells over their bounds on the ground
// plane (x and z), each cell listing in ascending order the polygons whose bounds reach into it. Built when
// the tile is added (tiles are replaced, never edited in place); a tile with few polygons has none.
struct PolyGrid {
    float minX = 0, minZ = 0, invCell = 0;
    int width = 0, height = 0;        // 0: no grid
    std::vector<uint32_t> cellStart;  // width * height + 1 offsets into polys
    std::vector<uint32_t> polys;      // polygon indexes, cell after cell

    bool Built() const { return width > 0; }
    int CellX(float x) const { return Clamp((x - minX) * invCell, width); }
    int CellZ(float z) const { return Clamp((z - minZ) * invCell, height); }

  private:
    static int Clamp(float cell, int count) {
        if (!(cell >= 0.0f)) return 0;
        return cell >= float(count - 1) ? count - 1 : static_cast<int>(cell);
    }
};

struct MeshTile {
    uint32_t salt = 1;
    TileHeader* header = nullptr;
    float* verts = nullptr;
    Poly* polys = nullptr;
    PolyDetail* detailMeshes = nullptr;
    float* detailVerts = nullptr;
    DetailTri* detailTris = nullptr;
    BVNode* bvTree = nullptr;
    OffMeshConnection* offMeshCons = nullptr;
    uint8_t* data = nullptr;
    int dataSize = 0;
    int flags = 0;
    std::vector<uint32_t> firstLink;  // per polygon, run-time connections after the stored ones
    std::vector<Link> links;
    uint32_t linksFreeList = kNullLink;
    std::vector<RuntimeConnection> runtime;
    PolyGrid grid;

    int TotalPolyCount() const { return header ? header->polyCount + static_cast<int>(runtime.size()) : 0; }
};

// Detail triangles of a ground polygon (a fan over the polygon when the tile has no detail mesh).
int GetDetailTriCount(const MeshTile* tile, uint32_t ip);
bool GetDetailTriVerts(const MeshTile* tile, uint32_t ip, int t, const float* v[3]);
// Height of the first detail triangle under pos.
bool GetDetailHeight(const MeshTile* tile, uint32_t ip, const float* pos, float* height);

struct MeshParams {
    float origin[3];
    float tileWidth;
    float tileHeight;
    int maxTiles;
    int maxPolys;
};

class NavMeshStore {
  public:
    NavMeshStore();
    ~NavMeshStore();
    NavMeshStore(const NavMeshStore&) = delete;
    NavMeshStore& operator=(const NavMeshStore&) = delete;

    // Reads a mesh set: header, then every tile record back into the slot and salt its reference
    // names. Any bad record fails the whole set.
    Status InitFromSet(const uint8_t* data, size_t size);
    // An empty mesh with tileSlots slots (tests and tools).
    Status Init(const MeshParams& params, int tileSlots);

    Status AddTile(uint8_t* data, int dataSize, int flags, TileRef lastRef, TileRef* result);
    Status RemoveTile(TileRef ref, uint8_t** data, int* dataSize);
    // Removes the tile in the slot and adds the set's record for that slot again, with a new salt.
    Status RestoreTile(const uint8_t* setData, size_t setSize, int slot);

    int GetMaxTiles() const { return m_TileCount; }
    int GetTileCountAdded() const;
    MeshTile* GetTile(int i) { return &m_Tiles[i]; }
    const MeshTile* GetTile(int i) const { return &m_Tiles[i]; }
    TileRef GetTileRef(const MeshTile* tile) const;
    PolyRef GetPolyRefBase(const MeshTile* tile) const;
    const MeshTile* GetTileByRef(TileRef ref) const;
    int GetTilesAt(int x, int y, const MeshTile** tiles, int maxTiles) const;
    void CalcTileLoc(const float* pos, int* tx, int* ty) const;
    const MeshParams& GetParams() const { return m_Params; }

    PolyRef EncodePolyId(uint32_t salt, uint32_t tile, uint32_t poly) const {
        return (salt << (m_PolyBits + m_TileBits)) | (tile << m_PolyBits) | poly;
    }
    void DecodePolyId(PolyRef ref, uint32_t& salt, uint32_t& tile, uint32_t& poly) const {
        salt = (ref >> (m_PolyBits + m_TileBits)) & m_SaltMask;
        tile = (ref >> m_PolyBits) & m_TileMask;
        poly = ref & m_PolyMask;
    }
    uint32_t DecodeTile(PolyRef ref) const { return (ref >> m_PolyBits) & m_TileMask; }
    uint32_t DecodePoly(PolyRef ref) const { return ref & m_PolyMask; }
    int GetSaltBits() const { return m_SaltBits; }

    bool IsValidPolyRef(PolyRef ref) const;
    // Whether polygon from holds a link to polygon to.
    bool PolyLinksTo(PolyRef from, PolyRef to) const;
    // Tile and polygon of a reference; false for a stale or bad one.
    bool GetTileAndPolyByRef(PolyRef ref, const MeshTile** tile, const Poly** poly) const;
    void GetTileAndPolyByRefUnsafe(PolyRef ref, const MeshTile** tile, const Poly** poly) const;
    static const Poly* GetPoly(const MeshTile* tile, uint32_t ip);
    static const float* GetPolyVert(const MeshTile* tile, uint32_t ip, int k);
    static const OffMeshConnection* GetConnection(const MeshTile* tile, uint32_t ip);

    // Start and end of an off-mesh connection as entered from prevRef.
    Status GetOffMeshConnectionPolyEndPoints(PolyRef prevRef, PolyRef polyRef, float* startPos, float* endPos) const;

    // Run-time connections. The result is 0 unless both ends lie within walkable radius
    // horizontally and walkable climb vertically of a polygon.
    PolyRef AddOffMeshConnection(const float* start, const float* end, uint32_t userId, bool bidirectional,
                                 uint8_t area);
    bool RemoveOffMeshConnection(PolyRef ref);
    void ClearRuntimeConnections();
    const OffMeshConnection* GetOffMeshConnectionByRef(PolyRef ref) const;
    bool IsRuntimeConnection(PolyRef ref) const;
    // Cost below 0 stores -1 (the layer's cost).
    bool SetConnectionCost(PolyRef ref, float cost);
    bool SetConnectionActive(PolyRef ref, bool active);
    bool SetConnectionUserId(PolyRef ref, uint32_t userId);  // baked connections only
    bool GetConnectionUserId(PolyRef ref, uint32_t* userId) const;
    // Baked connection index of a polygon (-1 for others) and the reverse.
    int GetBakedConnectionIndex(PolyRef ref) const;
    PolyRef GetBakedConnectionRef(int slot, int index) const;

    // Counts up on every tile or connection change, skipping 0.
    uint32_t GetVersion() const { return m_Version; }

  private:
    void BumpVersion() {
        if (++m_Version == 0) m_Version = 1;
    }
    Status ValidateTileData(const uint8_t* data, int dataSize) const;
    uint32_t AllocLink(MeshTile& tile);
    void FreeLink(MeshTile& tile, uint32_t index);
    void AddLinkTo(MeshTile& tile, uint32_t ip, PolyRef ref, uint8_t edge, uint8_t side, uint8_t bmin, uint8_t bmax);
    void ConnectIntLinks(MeshTile& tile);
    void ConnectExtLinks(MeshTile& tile, MeshTile& target, int side);
    void ConnectOffMeshEnds(MeshTile& tile, bool onlyMissing);
    void UnlinkRefsToTile(uint32_t tileIndex);
    void UnlinkRefsTo(MeshTile& tile, PolyRef ref);
    PolyRef FindNearestPolyInTile(const MeshTile& tile, const float* center, const float* ext, float* nearest) const;
    PolyRef FindNearestLanding(const float* pos, float radius, float climb, float* nearest) const;
    void ClosestPointOnGroundPoly(const MeshTile& tile, uint32_t ip, const float* pos, float* closest) const;
    static uint64_t LocKey(int x, int y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    void FreeAll();

    MeshParams m_Params{};
    std::vector<MeshTile> m_Tiles;
    int m_TileCount = 0;
    std::unordered_map<uint64_t, std::vector<int>> m_Lookup;
    uint32_t m_TileBits = 0, m_PolyBits = 0, m_SaltBits = 0;
    uint32_t m_TileMask = 0, m_PolyMask = 0, m_SaltMask = 0;
    uint32_t m_Version = 1;
};

}  // namespace MorvaNav
