#pragma once
// The stored layout of navigation tiles (version 13) and of the mesh set that carries them. These
// records are read straight from stored bytes, so every size here is part of the format.

#include <cstdint>

namespace MorvaNav {

typedef uint32_t PolyRef;
typedef uint32_t TileRef;

// Query status: one of the three outcome bits plus detail bits.
typedef uint32_t Status;
constexpr Status kStatusFailure = 1u << 31;
constexpr Status kStatusSuccess = 1u << 30;
constexpr Status kStatusInProgress = 1u << 29;
constexpr Status kStatusDetailMask = 0x0ffffff;
constexpr Status kStatusWrongMagic = 1u << 0;
constexpr Status kStatusWrongVersion = 1u << 1;
constexpr Status kStatusOutOfMemory = 1u << 2;
constexpr Status kStatusInvalidParam = 1u << 3;
constexpr Status kStatusBufferTooSmall = 1u << 4;
constexpr Status kStatusOutOfNodes = 1u << 5;
constexpr Status kStatusPartialResult = 1u << 6;
constexpr Status kStatusAlreadyOccupied = 1u << 7;
inline bool StatusSucceeded(Status s) { return (s & kStatusSuccess) != 0; }
inline bool StatusFailed(Status s) { return (s & kStatusFailure) != 0; }
inline bool StatusInProgress(Status s) { return (s & kStatusInProgress) != 0; }
inline bool StatusDetail(Status s, uint32_t detail) { return (s & detail) != 0; }

constexpr int32_t kSetMagic = 0x4D534554;
constexpr int32_t kSetVersion = 1;
constexpr int32_t kTileMagic = 0x444E4156;
constexpr int32_t kTileVersion = 13;
constexpr int kVertsPerPolygon = 6;
constexpr int kAreaCount = 32;
constexpr uint16_t kExternalLink = 0x8000;
constexpr uint32_t kNullLink = 0xffffffffu;
constexpr uint8_t kInternalSide = 0xff;
constexpr uint32_t kTileHasHeightMesh = 1;
constexpr uint8_t kOffMeshBidirectional = 1;

enum PolyType : uint8_t { kPolyTypeGround = 0, kPolyTypeOffMesh = 1 };

struct SetHeader {
    int32_t magic;
    int32_t version;
    int32_t tileCount;
    float origin[3];
    float tileWidth;
    float tileHeight;
    int32_t maxTiles;
    int32_t maxPolys;
};
static_assert(sizeof(SetHeader) == 40, "set header");

struct TileHeader {
    int32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t userId;
    int32_t polyCount;
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshConCount;
    int32_t offMeshBase;
    uint32_t flags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};
static_assert(sizeof(TileHeader) == 104, "tile header");

struct Poly {
    uint32_t firstLink;  // unused in storage: links live beside the tile
    uint16_t verts[kVertsPerPolygon];
    uint16_t neis[kVertsPerPolygon];
    uint32_t flags;
    uint8_t vertCount;
    uint8_t areaAndType;
    uint8_t pad[2];

    uint8_t GetArea() const { return areaAndType & 0x3f; }
    uint8_t GetType() const { return areaAndType >> 6; }
    void SetArea(uint8_t a) { areaAndType = (areaAndType & 0xc0) | (a & 0x3f); }
    void SetType(uint8_t t) { areaAndType = (areaAndType & 0x3f) | static_cast<uint8_t>(t << 6); }
};
static_assert(sizeof(Poly) == 36, "polygon record");

// Room for a link in the stored section; the store keeps its links beside the tile.
struct StoredLink {
    uint32_t ref;
    uint32_t next;
    uint8_t edge, side, bmin, bmax;
};
static_assert(sizeof(StoredLink) == 12, "link record");

struct PolyDetail {
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};
static_assert(sizeof(PolyDetail) == 12, "detail mesh record");

// Three vertex indices (below the polygon's vertex count: a polygon vertex) and edge flags.
struct DetailTri {
    uint16_t v[3];
    uint16_t flags;
};
static_assert(sizeof(DetailTri) == 8, "detail triangle");

struct BVNode {
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t i;
};
static_assert(sizeof(BVNode) == 16, "bounding-volume node");

struct OffMeshConnection {
    float pos[6];
    float rad;
    float cost;  // negative: the layer's cost
    uint16_t poly;
    uint8_t flags;
    uint8_t side;
    uint32_t userId;
};
static_assert(sizeof(OffMeshConnection) == 40, "off-mesh connection record");

}  // namespace MorvaNav
