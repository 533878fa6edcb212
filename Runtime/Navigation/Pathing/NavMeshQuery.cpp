/*
 * Answers spatial and path queries over a NavMeshStore by turning polygon references into tiles
 * and polygons and following their link lists. Init must come first: it binds the mesh and creates
 * the node pools. The large pool and open list serve the sliced path search, whose progress rests
 * in m_Query between its init, update and finalize calls, while the tiny pool is cleared and
 * reused by the local surface searches. The straight path step then turns a polygon corridor into
 * corner points. Scratch buffers are members that even const queries change, so concurrent calls
 * on one object would disturb each other.
 */
#include "Runtime/Navigation/Pathing/NavMeshQuery.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Pathing/NavMath.h"

namespace MorvaNav {

namespace {
// Keeps the heuristic slightly under the straight-line distance, so that rounding doesn't push it
// above the true remaining cost when area costs are 1 or more.
constexpr float kHeuristicScale = 0.999f;
// Caps how many polygons one local surface search can touch; once the pool is full, GetNode
// returns null and further neighbours are passed over.
constexpr int kTinyPoolSize = 64;
constexpr int kRaycastMaxSteps = 4096;

// Folds the upper bits into the lower ones, because the pool keeps only the low bits through
// m_HashMask. Without the mixing, references that differ only in their upper bits would land in
// one chain.
uint32_t QueryHashRef(PolyRef a) {
    a += ~(a << 15);
    a ^= (a >> 10);
    a += (a << 3);
    a ^= (a >> 6);
    a += ~(a << 11);
    a ^= (a >> 16);
    return a;
}
}  // namespace

NavHeightQuery::~NavHeightQuery() = default;
NavContext::~NavContext() = default;

// Starts neutral: every include bit is set and each area multiplier is 1, so cost equals distance
// until a caller changes it.
QueryFilter::QueryFilter() : m_IncludeFlags(0xffffffffu) {
    for (float& c : m_AreaCost) c = 1.0f;
}

// Cost is the 3D length times a multiplier: 5 units through an area of cost 2 give 10. An off-mesh
// connection with a cost of zero or more replaces the area's multiplier, while a negative one
// falls back to it. The mask keeps the area index within 0..31.
float QueryFilter::GetCost(const float* pa, const float* pb, const MeshTile* tile, uint32_t ip,
                           const Poly* poly) const {
    float areaCost = m_AreaCost[poly->GetArea() & 31];
    if (poly->GetType() == kPolyTypeOffMesh) {
        const OffMeshConnection* con = NavMeshStore::GetConnection(tile, ip);
        if (con != nullptr && con->cost >= 0) areaCost = con->cost;
    }
    return VDist(pa, pb) * areaCost;
}

// The bucket count is a power of two so that a mask can replace the modulo: 64 nodes need at least
// 17 buckets, which gives 32 and a mask of 31. The node array gets its full size here, so Node
// pointers held by the open list and the searches stay valid as nodes are handed out.
NodePool::NodePool(int maxNodes) {
    m_Nodes.resize(static_cast<size_t>(std::max(1, maxNodes)));
    uint32_t hashSize = 1;
    while (hashSize < m_Nodes.size() / 4 + 1) hashSize <<= 1;
    m_First.assign(hashSize, 0);
    m_Next.assign(m_Nodes.size(), 0);
    m_HashMask = hashSize - 1;
}

// Old nodes and m_Next entries are left in place. They can be reached only through m_First, and
// GetNode rewrites both when it hands out a slot again. Node pointers taken earlier must be
// dropped, since their slots will be reused.
void NodePool::Clear() {
    std::fill(m_First.begin(), m_First.end(), 0u);
    m_Count = 0;
}

// Looks up without creating. Chains hold array index plus one, so 0 can mark the end of a chain
// and an empty bucket.
Node* NodePool::FindNode(PolyRef id) {
    uint32_t i = m_First[QueryHashRef(id) & m_HashMask];
    while (i != 0) {
        if (m_Nodes[i - 1].id == id) return &m_Nodes[i - 1];
        i = m_Next[i - 1];
    }
    return nullptr;
}

// Finds the node of a polygon or creates one. A new node has flags 0, which the path search reads
// as not yet visited, and its pos isn't set here, so a caller that needs pos must fill it.
Node* NodePool::GetNode(PolyRef id) {
    const uint32_t bucket = QueryHashRef(id) & m_HashMask;
    uint32_t i = m_First[bucket];
    while (i != 0) {
        if (m_Nodes[i - 1].id == id) return &m_Nodes[i - 1];
        i = m_Next[i - 1];
    }
    // Checked after the lookup, so polygons already in a full pool are still found; only new ones
    // get null.
    if (m_Count >= static_cast<int>(m_Nodes.size())) return nullptr;
    const uint32_t index = static_cast<uint32_t>(m_Count++);
    Node& node = m_Nodes[index];
    node.pidx = 0;
    node.cost = 0;
    node.total = 0;
    node.id = id;
    node.flags = 0;
    // The old chain head must be saved in m_Next before the bucket is overwritten, or the rest of
    // the chain is lost.
    m_Next[index] = m_First[bucket];
    m_First[bucket] = index + 1;
    return &node;
}

// Moves larger parents down into the hole at i and writes node once at the end. Slot i itself is
// not read, so its old content doesn't matter, and a tie with the parent stops the climb.
void NodeQueue::BubbleUp(size_t i, Node* node) {
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (m_Heap[parent]->total <= node->total) break;
        m_Heap[i] = m_Heap[parent];
        i = parent;
    }
    m_Heap[i] = node;
}

// Sinks the hole at i by pulling up the smaller child each time; taking the larger one would place
// it above a smaller sibling and break the heap order.
void NodeQueue::TrickleDown(size_t i, Node* node) {
    const size_t n = m_Heap.size();
    for (;;) {
        size_t child = i * 2 + 1;
        if (child >= n) break;
        if (child + 1 < n && m_Heap[child + 1]->total < m_Heap[child]->total) ++child;
        if (node->total <= m_Heap[child]->total) break;
        m_Heap[i] = m_Heap[child];
        i = child;
    }
    m_Heap[i] = node;
}

void NodeQueue::Push(Node* node) {
    m_Heap.push_back(node);
    BubbleUp(m_Heap.size() - 1, node);
}

// The heap must not be empty, as front() has no element to return then. The last entry is removed
// from the tail and sunk from the root; when it was also the top, nothing is left to reorder.
Node* NodeQueue::Pop() {
    Node* top = m_Heap.front();
    Node* last = m_Heap.back();
    m_Heap.pop_back();
    if (!m_Heap.empty()) TrickleDown(0, last);
    return top;
}

// Restores the order after a node's total has been lowered. It only moves the node up, so a raised
// total would leave the heap out of order. The search is linear, and a node that isn't in the heap
// is ignored.
void NodeQueue::Modify(Node* node) {
    for (size_t i = 0; i < m_Heap.size(); ++i) {
        if (m_Heap[i] == node) {
            BubbleUp(i, node);
            return;
        }
    }
}

NavMeshQuery::NavMeshQuery() = default;
// Only the two pools are owned. The mesh and the height query are not deleted here, so they have
// to outlive their use by this object.
NavMeshQuery::~NavMeshQuery() {
    delete m_NodePool;
    delete m_TinyNodePool;
}

// May be called again to change the mesh or the pool size. A maxNodes of 0 is accepted and leaves
// no main pool: path searches then fail, while the local searches still have the tiny pool.
Status NavMeshQuery::Init(const NavMeshStore* mesh, int maxNodes) {
    if (mesh == nullptr || maxNodes < 0) return kStatusFailure | kStatusInvalidParam;
    m_Mesh = mesh;
    delete m_NodePool;
    m_NodePool = nullptr;
    if (maxNodes > 0) m_NodePool = new NodePool(maxNodes);
    if (m_TinyNodePool == nullptr) m_TinyNodePool = new NodePool(kTinyPoolSize);
    // The open list and the sliced state hold pointers into the pool that was just deleted, so
    // both must be emptied with it.
    m_OpenList.Clear();
    m_Query = SlicedState{};
    return kStatusSuccess;
}

// Copies the corners into one packed array and returns their number. verts needs room for three
// floats per corner; the callers here size it with kVertsPerPolygon.
int NavMeshQuery::GetPolyVerts(const MeshTile* tile, uint32_t ip, float* verts) const {
    const Poly* poly = NavMeshStore::GetPoly(tile, ip);
    for (int k = 0; k < poly->vertCount; ++k) VCopy(&verts[k * 3], NavMeshStore::GetPolyVert(tile, ip, k));
    return poly->vertCount;
}

// Fills m_TileScratch with the tiles whose bounds overlap the box. The list is valid until the
// next call, which clears it.
void NavMeshQuery::QueryTiles(const float* bmin, const float* bmax) const {
    m_TileScratch.clear();
    int minx, miny, maxx, maxy;
    m_Mesh->CalcTileLoc(bmin, &minx, &miny);
    m_Mesh->CalcTileLoc(bmax, &maxx, &maxy);
    // Counted in 64 bits because a huge box could overflow an int. A box of 8 by 8 cells (64) is
    // still looked up cell by cell; 8 by 9 (72) goes to the scan over all tile slots, whose cost
    // doesn't grow with the box.
    const int64_t cells = (static_cast<int64_t>(maxx) - minx + 1) * (static_cast<int64_t>(maxy) - miny + 1);
    if (cells <= 64) {
        for (int y = miny; y <= maxy; ++y) {
            for (int x = minx; x <= maxx; ++x) {
                const MeshTile* found[32];
                // At most 32 tiles are fetched per cell.
                const int n = m_Mesh->GetTilesAt(x, y, found, 32);
                for (int i = 0; i < n; ++i) {
                    if (OverlapBounds(bmin, bmax, found[i]->header->bmin, found[i]->header->bmax))
                        m_TileScratch.push_back(found[i]);
                }
            }
        }
        return;
    }
    for (int i = 0; i < m_Mesh->GetMaxTiles(); ++i) {
        const MeshTile* tile = m_Mesh->GetTile(i);
        // Slots without a header hold no tile and have no bounds to test.
        if (tile->header != nullptr && OverlapBounds(bmin, bmax, tile->header->bmin, tile->header->bmax))
            m_TileScratch.push_back(tile);
    }
}

// Searches the box center ± extents. Finding nothing is still a success: the reference is then 0
// and nearestPt, which may be null, is left unwritten.
Status NavMeshQuery::FindNearestPoly(const float* center, const float* extents, const QueryFilter& filter,
                                     PolyRef* nearestRef, float* nearestPt) const {
    if (nearestRef == nullptr || m_Mesh == nullptr) return kStatusFailure | kStatusInvalidParam;
    *nearestRef = 0;
    float bmin[3], bmax[3];
    VSub(bmin, center, extents);
    VAdd(bmax, center, extents);
    QueryTiles(bmin, bmax);
    float bestDist = FLT_MAX;
    // The polygon's box, false when the filter refuses it or the box misses the query's.
    auto boxOf = [&](const MeshTile* tile, int i, float* pmin, float* pmax) {
        const Poly& poly = tile->polys[i];
        if (!filter.PassFilter(&poly)) return false;
        // fmin and fmax as they answer (a number beside a NaN wins), in place of a library call each.
        auto lower = [](float a, float b) { return b < a || a != a ? b : a; };
        auto upper = [](float a, float b) { return b > a || a != a ? b : a; };
        VCopy(pmin, &tile->verts[poly.verts[0] * 3]);
        VCopy(pmax, pmin);
        for (int k = 1; k < poly.vertCount; ++k) {
            const float* v = &tile->verts[poly.verts[k] * 3];
            for (int a = 0; a < 3; ++a) {
                pmin[a] = lower(pmin[a], v[a]);
                pmax[a] = upper(pmax[a], v[a]);
            }
        }
        return OverlapBounds(bmin, bmax, pmin, pmax);
    };
    // Over the polygon only the height beyond the tile's climb limit counts: with a climb of 0.5,
    // a centre 2 above the surface scores 1.5 squared, 2.25, and one within 0.5 scores 0.
    // Elsewhere the full 3D squared distance is used, so standing on a polygon beats being beside
    // it.
    auto distanceTo = [&](const MeshTile* tile, PolyRef ref, float* closest) {
        bool over = false;
        ClosestPointOnPoly(ref, center, closest, &over);
        if (over) {
            const float dy = std::fabs(center[1] - closest[1]) - tile->header->walkableClimb;
            return dy > 0 ? dy * dy : 0;
        }
        return VDistSqr(center, closest);
    };
    auto consider = [&](const MeshTile* tile, PolyRef base, int i) {
        float pmin[3], pmax[3];
        if (!boxOf(tile, i, pmin, pmax)) return;
        const PolyRef ref = base | static_cast<PolyRef>(i);
        float closest[3];
        const float d = distanceTo(tile, ref, closest);
        // Strictly less, so the first of several equal polygons stays the answer.
        if (d < bestDist) {
            bestDist = d;
            *nearestRef = ref;
            if (nearestPt) VCopy(nearestPt, closest);
        }
    };
    // The least squared distance a polygon of this box can answer. A centre beyond the box across the ground
    // (by more than rounding) is over no polygon of it, and the closest point then lies on an edge, inside the box
    // across the ground whatever its height: the gaps on x and z bound the distance from below. A centre over the
    // box's ground may be over the polygon, whose answer is a height difference (from the detail mesh), so 0.
    auto leastDistance = [&](const float* pmin, const float* pmax) {
        auto gap = [](float c, float lo, float hi) {
            // g is negative inside the interval and positive outside it. For c = 10 and an
            // interval of 0 to 4, g is 6 and the slack 0.00114, so the gap comes out just under 6.
            const float g = std::max(lo - c, c - hi);
            const float slack = 1e-3f + 1e-5f * (std::fabs(c) + std::fabs(lo) + std::fabs(hi));
            return g > slack ? g - slack : 0.0f;
        };
        const float gx = gap(center[0], pmin[0], pmax[0]), gz = gap(center[2], pmin[2], pmax[2]);
        if (gx == 0 && gz == 0) return 0.0f;
        // Scaled down a little so that float rounding can't lift this bound above the distance it
        // is later compared with.
        return (gx * gx + gz * gz) * (1 - 1e-5f);
    };
    // A box of finite numbers looks only at the polygons listed in the grid cells it reaches, in ascending order
    // as the scan of every polygon meets them, so the nearest (and which of equals wins) is the scan's answer.
    const bool boxFinite = std::isfinite(bmin[0]) && std::isfinite(bmin[2]) && std::isfinite(bmax[0]) &&
                           std::isfinite(bmax[2]) && !m_ScanEveryPolygon;
    for (const MeshTile* tile : m_TileScratch) {
        const PolyRef base = m_Mesh->GetPolyRefBase(tile);
        const PolyGrid& grid = tile->grid;
        if (boxFinite && grid.Built()) {
            const int x0 = grid.CellX(bmin[0]), x1 = grid.CellX(bmax[0]);
            const int z0 = grid.CellZ(bmin[2]), z1 = grid.CellZ(bmax[2]);
            // Each polygon once (one reaching over several cells is listed in each), with the least distance its
            // box allows; then nearest first, so the far ones are left once one is nearer than the least they could
            // answer. Between equals the lower index wins, as in the scan in the cells' ascending order.
            const size_t polyCount = static_cast<size_t>(tile->header->offMeshBase);
            if (m_PolySeen.size() < polyCount) m_PolySeen.resize(polyCount, 0);
            // Raising the stamp makes all earlier marks stale without clearing the array for each
            // tile. When the counter wraps to 0, old marks could match future stamps, so the array
            // is reset and counting resumes at 1.
            if (++m_SeenStamp == 0) {
                std::fill(m_PolySeen.begin(), m_PolySeen.end(), 0u);
                m_SeenStamp = 1;
            }
            m_NearScratch.clear();
            for (int z = z0; z <= z1; ++z) {
                const size_t row = static_cast<size_t>(z) * static_cast<size_t>(grid.width);
                // Cells of one row follow each other in cellStart, so the polygons of x0 to x1
                // form a single run that ends where cell x1 + 1 starts. The last cell therefore
                // needs an entry after it.
                for (uint32_t k = grid.cellStart[row + x0]; k < grid.cellStart[row + x1 + 1]; ++k) {
                    const uint32_t i = grid.polys[k];
                    if (m_PolySeen[i] == m_SeenStamp) continue;
                    m_PolySeen[i] = m_SeenStamp;
                    float pmin[3], pmax[3];
                    if (boxOf(tile, static_cast<int>(i), pmin, pmax))
                        m_NearScratch.push_back({leastDistance(pmin, pmax), i});
                }
            }
            std::sort(m_NearScratch.begin(), m_NearScratch.end(), [](const NearCandidate& a, const NearCandidate& b) {
                return a.least < b.least || (a.least == b.least && a.poly < b.poly);
            });
            bool tileHasBest = false;  // a tie with an earlier tile's best keeps that one
            uint32_t bestPoly = 0;
            for (const NearCandidate& c : m_NearScratch) {
                // The list is sorted by the least possible distance, so no later candidate can win
                // either. An equal bound must still be examined, because it could tie with the
                // best and have a lower index.
                if (c.least > bestDist) break;
                const PolyRef ref = base | static_cast<PolyRef>(c.poly);
                float closest[3];
                const float d = distanceTo(tile, ref, closest);
                // Candidates come in order of their bound, not their index, so ties need care. If
                // polygon 7 (bound 0) and then polygon 3 (bound 1) both measure 4, polygon 3 must
                // replace 7 to match the plain scan.
                if (d < bestDist || (d == bestDist && tileHasBest && c.poly < bestPoly)) {
                    bestDist = d;
                    tileHasBest = true;
                    bestPoly = c.poly;
                    *nearestRef = ref;
                    if (nearestPt) VCopy(nearestPt, closest);
                }
            }
            continue;
        }
        // Plain scan for tiles without a grid, for boxes that aren't finite and when
        // m_ScanEveryPolygon is set. It stops before offMeshBase, so polygons from that index on
        // are not considered.
        for (int i = 0; i < tile->header->offMeshBase; ++i) consider(tile, base, i);
    }
    return kStatusSuccess;
}

// Gives the surface height at pos, which is expected to lie over the polygon. Off-mesh connections
// are handled as a line, ground polygons by the height query if one is set and by the detail mesh
// otherwise.
Status NavMeshQuery::GetPolyHeight(PolyRef ref, const float* pos, float* height) const {
    const MeshTile* tile;
    const Poly* poly;
    if (!m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) return kStatusFailure | kStatusInvalidParam;
    const uint32_t ip = m_Mesh->DecodePoly(ref);
    if (poly->GetType() == kPolyTypeOffMesh) {
        const float* v0 = NavMeshStore::GetPolyVert(tile, ip, 0);
        const float* v1 = NavMeshStore::GetPolyVert(tile, ip, 1);
        const float d0 = VDist2D(pos, v0);
        const float d1 = VDist2D(v0, v1);
        // Heights are blended by ground distance from the first end: with ends at heights 0 and 4,
        // 10 apart, a point 2.5 from the start gets 1. u isn't clamped, and a connection without
        // ground length uses the height of its first end.
        const float u = d1 > 0 ? d0 / d1 : 0;
        *height = v0[1] + (v1[1] - v0[1]) * u;
        return kStatusSuccess;
    }
    // A height query that is set has the final word: its failure is returned without trying the
    // detail mesh.
    if (m_HeightQuery != nullptr) return m_HeightQuery->GetHeight(tile, poly, pos, height);
    return GetDetailHeight(tile, ip, pos, height) ? kStatusSuccess : kStatusFailure;
}

// Finds the closest point in x-z first and then corrects its height. A position over the polygon
// keeps its x and z; one outside moves to the nearest edge. closest is not written for an invalid
// reference.
Status NavMeshQuery::ClosestPointOnPoly(PolyRef ref, const float* pos, float* closest, bool* posOverPoly) const {
    const MeshTile* tile;
    const Poly* poly;
    if (!m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) return kStatusFailure | kStatusInvalidParam;
    const uint32_t ip = m_Mesh->DecodePoly(ref);
    // Cleared before the off-mesh branch returns, so a connection reports false instead of leaving
    // the caller's old value.
    if (posOverPoly) *posOverPoly = false;
    if (poly->GetType() == kPolyTypeOffMesh) {
        const float* v0 = NavMeshStore::GetPolyVert(tile, ip, 0);
        const float* v1 = NavMeshStore::GetPolyVert(tile, ip, 1);
        float t;
        DistancePtSegSqr2D(pos, v0, v1, t);
        VLerp(closest, v0, v1, t);
        return kStatusSuccess;
    }
    float verts[kVertsPerPolygon * 3], ed[kVertsPerPolygon], et[kVertsPerPolygon];
    const int n = GetPolyVerts(tile, ip, verts);
    VCopy(closest, pos);
    if (DistancePtPolyEdgesSqr(pos, verts, n, ed, et)) {
        if (posOverPoly) *posOverPoly = true;
    } else {
        float dmin = ed[0];
        int imin = 0;
        for (int i = 1; i < n; ++i) {
            if (ed[i] < dmin) dmin = ed[i], imin = i;
        }
        // Edge imin runs from vertex imin to the next one, the same direction in which et was
        // measured; swapping the ends would mirror the point along the edge.
        VLerp(closest, &verts[imin * 3], &verts[((imin + 1) % n) * 3], et[imin]);
    }
    float h;
    // When no height can be found, the y from pos or from the edge is kept and the call still
    // succeeds.
    if (StatusSucceeded(GetPolyHeight(ref, closest, &h))) closest[1] = h;
    return kStatusSuccess;
}

// Unlike ClosestPointOnPoly, it never asks for a surface height: a position inside comes back
// unchanged, y included, and one outside gets the height of the polygon's edge.
Status NavMeshQuery::ClosestPointOnPolyBoundary(PolyRef ref, const float* pos, float* closest) const {
    const MeshTile* tile;
    const Poly* poly;
    if (!m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) return kStatusFailure | kStatusInvalidParam;
    float verts[kVertsPerPolygon * 3], ed[kVertsPerPolygon], et[kVertsPerPolygon];
    const int n = GetPolyVerts(tile, m_Mesh->DecodePoly(ref), verts);
    if (n >= 3 && DistancePtPolyEdgesSqr(pos, verts, n, ed, et)) {
        VCopy(closest, pos);
        return kStatusSuccess;
    }
    // The condition above skips the call when there are fewer than three corners, so ed and et
    // still have to be filled. The inside result is dropped, as a line has no interior.
    if (n < 3) DistancePtPolyEdgesSqr(pos, verts, n, ed, et);
    float dmin = ed[0];
    int imin = 0;
    for (int i = 1; i < n; ++i) {
        if (ed[i] < dmin) dmin = ed[i], imin = i;
    }
    VLerp(closest, &verts[imin * 3], &verts[((imin + 1) % n) * 3], et[imin]);
    return kStatusSuccess;
}

// Combines two checks: the reference must resolve in the mesh, and the filter must accept its
// polygon. Without a mesh the answer is false.
bool NavMeshQuery::IsValidPolyRef(PolyRef ref, const QueryFilter& filter) const {
    const MeshTile* tile;
    const Poly* poly;
    if (m_Mesh == nullptr || !m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) return false;
    return filter.PassFilter(poly);
}

// Returns the passage between two directly linked polygons, as seen from the first: left is the
// start of the shared edge and right its end. The types are written before the link is looked up,
// so they can be set even when the call fails; the points are written only on success.
Status NavMeshQuery::GetPortalPoints(PolyRef from, PolyRef to, float* left, float* right, uint8_t* fromType,
                                     uint8_t* toType) const {
    const MeshTile *fromTile, *toTile;
    const Poly *fromPoly, *toPoly;
    if (!m_Mesh->GetTileAndPolyByRef(from, &fromTile, &fromPoly)) return kStatusFailure | kStatusInvalidParam;
    if (!m_Mesh->GetTileAndPolyByRef(to, &toTile, &toPoly)) return kStatusFailure | kStatusInvalidParam;
    if (fromType) *fromType = fromPoly->GetType();
    if (toType) *toType = toPoly->GetType();
    const uint32_t fip = m_Mesh->DecodePoly(from);
    const Link* link = nullptr;
    for (uint32_t l = fromTile->firstLink[fip]; l != kNullLink; l = fromTile->links[l].next) {
        if (fromTile->links[l].ref == to) {
            link = &fromTile->links[l];
            break;
        }
    }
    if (link == nullptr) return kStatusFailure | kStatusInvalidParam;
    // The passage of an off-mesh connection is a single point. For such a polygon the link's edge
    // is used as the index of its end vertex, so left and right both become that end.
    if (fromPoly->GetType() == kPolyTypeOffMesh) {
        VCopy(left, NavMeshStore::GetPolyVert(fromTile, fip, link->edge));
        VCopy(right, left);
        return kStatusSuccess;
    }
    // Entering a connection needs the link that leads back, since its edge tells which end touches
    // the polygon being left. If there is no link back, the call fails.
    if (toPoly->GetType() == kPolyTypeOffMesh) {
        const uint32_t tip = m_Mesh->DecodePoly(to);
        for (uint32_t l = toTile->firstLink[tip]; l != kNullLink; l = toTile->links[l].next) {
            if (toTile->links[l].ref == from) {
                VCopy(left, NavMeshStore::GetPolyVert(toTile, tip, toTile->links[l].edge));
                VCopy(right, left);
                return kStatusSuccess;
            }
        }
        return kStatusFailure | kStatusInvalidParam;
    }
    const float* v0 = NavMeshStore::GetPolyVert(fromTile, fip, link->edge);
    const float* v1 = NavMeshStore::GetPolyVert(fromTile, fip, (link->edge + 1) % fromPoly->vertCount);
    // A link across a tile border may cover part of the edge, stored as fractions in steps of
    // 1/255. With bmin 51 and bmax 204 the passage runs from 0.2 to 0.8, so on an edge of length
    // 10 from 2 to 8.
    if (link->side != kInternalSide && (link->bmin != 0 || link->bmax != 255)) {
        const float s = 1.0f / 255.0f;
        VLerp(left, v0, v1, link->bmin * s);
        VLerp(right, v0, v1, link->bmax * s);
    } else {
        VCopy(left, v0);
        VCopy(right, v1);
    }
    return kStatusSuccess;
}

// For an off-mesh passage both points are equal, so the result is the connection's end itself. The
// path search takes its node positions from here.
Status NavMeshQuery::GetEdgeMidPoint(PolyRef from, PolyRef to, float* mid) const {
    float left[3], right[3];
    const Status s = GetPortalPoints(from, to, left, right, nullptr, nullptr);
    if (StatusFailed(s)) return s;
    VLerp(mid, left, right, 0.5f);
    return kStatusSuccess;
}

// Runs the sliced search to its end in one call. It uses the same m_Query, pool and open list, so
// a sliced search still in progress on this object is lost.
Status NavMeshQuery::FindPath(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                              const QueryFilter& filter, PolyRef* path, int* pathCount, int maxPath) {
    *pathCount = 0;
    Status s = InitSlicedFindPath(startRef, endRef, startPos, endPos, filter);
    if (StatusFailed(s)) return s;
    while (StatusInProgress(s)) s = UpdateSlicedFindPath(1 << 30, nullptr);
    return FinalizeSlicedFindPath(path, pathCount, maxPath);
}

Status NavMeshQuery::InitSlicedFindPath(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                                        const QueryFilter& filter) {
    m_Query = SlicedState{};
    // Set to failure before validation, so that after an early return the update and finalize
    // calls refuse to go on. The filter is stored in the state as well, since later slices don't
    // receive one.
    m_Query.status = kStatusFailure;
    m_Query.startRef = startRef;
    m_Query.endRef = endRef;
    VCopy(m_Query.startPos, startPos);
    VCopy(m_Query.endPos, endPos);
    m_Query.filter = filter;
    if (m_NodePool == nullptr || !m_Mesh->IsValidPolyRef(startRef) || !m_Mesh->IsValidPolyRef(endRef))
        return kStatusFailure | kStatusInvalidParam;
    // No node is created in this case and lastBestNode isn't set, which is why the finalize
    // methods compare the two references before touching any node.
    if (startRef == endRef) {
        m_Query.status = kStatusSuccess;
        return kStatusSuccess;
    }
    m_NodePool->Clear();
    m_OpenList.Clear();
    Node* start = m_NodePool->GetNode(startRef);
    VCopy(start->pos, startPos);
    start->pidx = 0;
    start->cost = 0;
    start->total = VDist(startPos, endPos) * kHeuristicScale;
    start->flags = kNodeOpen;
    m_OpenList.Push(start);
    m_Query.status = kStatusInProgress;
    // lastBestNode follows the node with the smallest estimated distance to the goal. The start is
    // the first candidate; its cost is 0, so its total is just that estimate.
    m_Query.lastBestNode = start;
    m_Query.lastBestNodeCost = start->total;
    return m_Query.status;
}

// Expands up to maxIter polygons and leaves the rest of the open list for the next call. Once the
// search has ended, it returns the stored status and reports 0 iterations.
Status NavMeshQuery::UpdateSlicedFindPath(int maxIter, int* doneIters) {
    if (doneIters) *doneIters = 0;
    if (!StatusInProgress(m_Query.status)) return m_Query.status;
    // Tiles may have changed between two slices, so both ends are checked again on each call.
    if (!m_Mesh->IsValidPolyRef(m_Query.startRef) || !m_Mesh->IsValidPolyRef(m_Query.endRef)) {
        m_Query.status = kStatusFailure;
        return m_Query.status;
    }
    int iter = 0;
    const QueryFilter& filter = m_Query.filter;
    while (iter < maxIter && !m_OpenList.Empty()) {
        ++iter;
        Node* best = m_OpenList.Pop();
        best->flags = static_cast<uint8_t>((best->flags & ~kNodeOpen) | kNodeClosed);
        // The goal ends the search when it is popped, not when first reached, because a cheaper
        // way to it may still be waiting in the open list.
        if (best->id == m_Query.endRef) {
            m_Query.lastBestNode = best;
            m_Query.status = kStatusSuccess | (m_Query.status & kStatusDetailMask);
            if (doneIters) *doneIters = iter;
            return m_Query.status;
        }
        const MeshTile* bestTile;
        const Poly* bestPoly;
        // The polygon may have gone since it was queued; the checked lookup turns that into a
        // failed search.
        if (!m_Mesh->GetTileAndPolyByRef(best->id, &bestTile, &bestPoly)) {
            m_Query.status = kStatusFailure;
            if (doneIters) *doneIters = iter;
            return m_Query.status;
        }
        const uint32_t bestIp = m_Mesh->DecodePoly(best->id);
        const Node* parent = m_NodePool->GetNodeAtIdx(best->pidx);
        const PolyRef parentRef = parent ? parent->id : 0;
        for (uint32_t l = bestTile->firstLink[bestIp]; l != kNullLink; l = bestTile->links[l].next) {
            const PolyRef neighbourRef = bestTile->links[l].ref;
            // Going straight back to the polygon just left can't help, so the parent is skipped.
            // The start has pidx 0, for which no parent is expected.
            if (neighbourRef == 0 || neighbourRef == parentRef) continue;
            const MeshTile* neighbourTile;
            const Poly* neighbourPoly;
            m_Mesh->GetTileAndPolyByRefUnsafe(neighbourRef, &neighbourTile, &neighbourPoly);
            if (!filter.PassFilter(neighbourPoly)) continue;
            Node* neighbourNode = m_NodePool->GetNode(neighbourRef);
            if (neighbourNode == nullptr) {
                // Remembered as a detail while the search goes on with the nodes it already has;
                // the path found may then miss a better route.
                m_Query.status |= kStatusOutOfNodes;
                continue;
            }
            // The position is fixed at the first visit, at the middle of the edge first used to
            // enter. It isn't moved when a cheaper parent is found later.
            if (neighbourNode->flags == 0) GetEdgeMidPoint(best->id, neighbourRef, neighbourNode->pos);
            float cost, heuristic;
            const uint32_t nip = m_Mesh->DecodePoly(neighbourRef);
            // At the goal the last leg to endPos is known, so it is charged as real cost, in the
            // goal's own area, and nothing is left to estimate. A cost of 10 so far, 3 to the edge
            // and 2 to the end give 15 with a heuristic of 0.
            if (neighbourRef == m_Query.endRef) {
                const float curCost = filter.GetCost(best->pos, neighbourNode->pos, bestTile, bestIp, bestPoly);
                const float endCost =
                    filter.GetCost(neighbourNode->pos, m_Query.endPos, neighbourTile, nip, neighbourPoly);
                cost = best->cost + curCost + endCost;
                heuristic = 0;
            } else {
                cost = best->cost + filter.GetCost(best->pos, neighbourNode->pos, bestTile, bestIp, bestPoly);
                heuristic = VDist(neighbourNode->pos, m_Query.endPos) * kHeuristicScale;
            }
            const float total = cost + heuristic;
            // Written so that a cost that is not a number never replaces a visited node's parent.
            if ((neighbourNode->flags & (kNodeOpen | kNodeClosed)) && !(total < neighbourNode->total)) continue;
            neighbourNode->pidx = m_NodePool->GetNodeIdx(best);
            // A closed node that turns out cheaper is opened again, because its neighbours were
            // priced with the old, higher cost.
            neighbourNode->flags = static_cast<uint8_t>(neighbourNode->flags & ~kNodeClosed);
            neighbourNode->cost = cost;
            neighbourNode->total = total;
            // A node that is still open already sits in the heap and must be moved, not pushed, or
            // it would appear twice. Its total has been lowered just before, as Modify needs.
            if (neighbourNode->flags & kNodeOpen) {
                m_OpenList.Modify(neighbourNode);
            } else {
                neighbourNode->flags |= kNodeOpen;
                m_OpenList.Push(neighbourNode);
            }
            if (heuristic < m_Query.lastBestNodeCost) {
                m_Query.lastBestNodeCost = heuristic;
                m_Query.lastBestNode = neighbourNode;
            }
        }
    }
    // Running out of nodes to expand counts as success even though the goal wasn't popped. The
    // finalize step compares lastBestNode with the goal and adds the partial flag.
    if (m_OpenList.Empty()) m_Query.status = kStatusSuccess | (m_Query.status & kStatusDetailMask);
    if (doneIters) *doneIters = iter;
    return m_Query.status;
}

namespace {
// Walks the parent chain from node and writes it start first; returns the status details.
Status QueryWritePath(NodePool* pool, Node* node, PolyRef* path, int* pathCount, int maxPath) {
    // Negative layer costs from stored settings can close a loop of parents: the walk is bounded.
    int length = 0;
    // Counts the nodes from the given one back to the start, stopping just past the number of
    // nodes in the pool.
    for (Node* n = node; n != nullptr && length <= pool->GetNodeCount(); n = pool->GetNodeAtIdx(n->pidx)) ++length;
    if (length > pool->GetNodeCount()) length = pool->GetNodeCount();
    Node* cur = node;
    // Only the first maxPath polygons are kept: skip the tail of the chain.
    int skip = length - maxPath;
    while (skip-- > 0) cur = pool->GetNodeAtIdx(cur->pidx);
    const int n = std::min(length, maxPath);
    // The chain runs from the end to the start, so the array is filled from its back. For a chain
    // of 5 and a maxPath of 3, the two nodes nearest the end are skipped and path[2], path[1] and
    // path[0] get the rest, leaving the three polygons nearest the start.
    for (int i = n - 1; i >= 0; --i) {
        path[i] = cur->id;
        cur = pool->GetNodeAtIdx(cur->pidx);
    }
    *pathCount = n;
    return length > maxPath ? kStatusBufferTooSmall : 0;
}
}  // namespace

// Writes the corridor and resets the search state on each way out, so the result must be taken
// from this one call. It may also be called while the search is in progress and then gives the way
// to the best node so far.
Status NavMeshQuery::FinalizeSlicedFindPath(PolyRef* path, int* pathCount, int maxPath) {
    *pathCount = 0;
    if (StatusFailed(m_Query.status) || maxPath <= 0) {
        m_Query = SlicedState{};
        return kStatusFailure;
    }
    Status details = m_Query.status & kStatusDetailMask;
    if (m_Query.startRef == m_Query.endRef) {
        path[0] = m_Query.startRef;
        *pathCount = 1;
    } else {
        // The best node isn't the goal, so the corridor ends at the polygon estimated to be
        // closest to it.
        if (m_Query.lastBestNode->id != m_Query.endRef) details |= kStatusPartialResult;
        details |= QueryWritePath(m_NodePool, m_Query.lastBestNode, path, pathCount, maxPath);
    }
    m_Query = SlicedState{};
    return kStatusSuccess | details;
}

// Ends a search early along a known path: the new corridor leads to the furthest polygon of the
// existing path that the search has touched. An empty existing path is a failure and also resets
// the state.
Status NavMeshQuery::FinalizeSlicedFindPathPartial(const PolyRef* existing, int existingSize, PolyRef* path,
                                                   int* pathCount, int maxPath) {
    *pathCount = 0;
    if (existingSize == 0 || StatusFailed(m_Query.status) || maxPath <= 0) {
        m_Query = SlicedState{};
        return kStatusFailure;
    }
    Status details = m_Query.status & kStatusDetailMask;
    if (m_Query.startRef == m_Query.endRef) {
        path[0] = m_Query.startRef;
        *pathCount = 1;
    } else {
        Node* node = nullptr;
        // Scans from the end of the existing path: for A, B, C, D with D untouched, the result
        // leads to C. FindNode is used because GetNode would create the missing nodes and make the
        // last polygon always match.
        for (int i = existingSize - 1; i >= 0 && node == nullptr; --i) node = m_NodePool->FindNode(existing[i]);
        if (node == nullptr) {
            details |= kStatusPartialResult;
            node = m_Query.lastBestNode;
        }
        details |= QueryWritePath(m_NodePool, node, path, pathCount, maxPath);
    }
    m_Query = SlicedState{};
    return kStatusSuccess | details;
}

namespace {
// Collects corner points into the caller's arrays; flags and refs may be null, points may not. max
// must be at least 1, because room is checked after a point has been written.
struct StraightPathWriter {
    float* points;
    uint8_t* flags;
    PolyRef* refs;
    int* count;
    int max;
    // True when the path is complete or full.
    bool Append(const float* pos, uint8_t f, PolyRef ref) {
        // A point equal to the previous one isn't added again. Its flags and reference replace the
        // old ones, so an end that falls on the last corner still marks that corner as the end.
        if (*count > 0 && VEqual(&points[(*count - 1) * 3], pos)) {
            if (flags) flags[*count - 1] = f;
            if (refs) refs[*count - 1] = ref;
        } else {
            VCopy(&points[*count * 3], pos);
            if (flags) flags[*count] = f;
            if (refs) refs[*count] = ref;
            ++*count;
            if (*count >= max) return true;
        }
        return f == kStraightPathEnd;
    }
};
}  // namespace

// Pulls a string through the corridor. From the current apex a funnel is kept between a left and a
// right portal corner; each portal narrows it, and when one side would cross the other, that other
// corner becomes a path point and the next apex. Both ends are first moved into the first and last
// polygon.
Status NavMeshQuery::FindStraightPath(const float* startPos, const float* endPos, const PolyRef* path, int pathSize,
                                      float* straightPath, uint8_t* straightFlags, PolyRef* straightRefs,
                                      int* straightCount, int maxStraight) const {
    *straightCount = 0;
    if (path == nullptr || pathSize <= 0 || maxStraight <= 0 || path[0] == 0)
        return kStatusFailure | kStatusInvalidParam;
    StraightPathWriter out{straightPath, straightFlags, straightRefs, straightCount, maxStraight};
    float closestStart[3], closestEnd[3];
    if (StatusFailed(ClosestPointOnPolyBoundary(path[0], startPos, closestStart)))
        return kStatusFailure | kStatusInvalidParam;
    if (StatusFailed(ClosestPointOnPolyBoundary(path[pathSize - 1], endPos, closestEnd)))
        return kStatusFailure | kStatusInvalidParam;
    // With room for a single point the buffer is already full here, and the call returns with only
    // the start.
    if (out.Append(closestStart, kStraightPathStart, path[0]))
        return kStatusSuccess | (*straightCount >= maxStraight ? kStatusBufferTooSmall : 0);
    if (pathSize > 1) {
        float apex[3], portalLeft[3], portalRight[3];
        VCopy(apex, closestStart);
        VCopy(portalLeft, apex);
        VCopy(portalRight, apex);
        // These remember which portal gave each side of the funnel, so that the scan can return
        // there when that corner becomes the apex.
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        uint8_t leftType = kPolyTypeGround, rightType = kPolyTypeGround;
        PolyRef leftRef = path[0], rightRef = path[0];
        for (int i = 0; i < pathSize; ++i) {
            float left[3], right[3];
            uint8_t toType = kPolyTypeGround;
            if (i + 1 < pathSize) {
                uint8_t fromType;
                if (StatusFailed(GetPortalPoints(path[i], path[i + 1], left, right, &fromType, &toType))) {
                    // The corridor is broken here: end at the closest point of the last good polygon.
                    ClosestPointOnPolyBoundary(path[i], endPos, closestEnd);
                    out.Append(closestEnd, 0, path[i]);
                    return kStatusSuccess | kStatusPartialResult |
                           (*straightCount >= maxStraight ? kStatusBufferTooSmall : 0);
                }
                if (i == 0) {
                    float t;
                    // A start that lies on the first portal sees it edge-on, which gives the
                    // funnel no usable width, so the portal is skipped.
                    if (DistancePtSegSqr2D(apex, left, right, t) < 1e-6f * 1e-6f) continue;
                }
            } else {
                // After the last polygon the end point acts as a portal of zero width, which
                // closes the funnel on it.
                VCopy(left, closestEnd);
                VCopy(right, closestEnd);
            }
            if (TriArea2D(apex, portalRight, right) <= 0.0f) {
                // The right side may move in when the funnel has just restarted at the apex, or
                // when the new corner hasn't passed the left side.
                if (VEqual(apex, portalRight) || TriArea2D(apex, portalLeft, right) > 0.0f) {
                    VCopy(portalRight, right);
                    // A reference of 0 marks a corner that comes from the end point; it is turned
                    // into the end flag when that corner is written.
                    rightRef = i + 1 < pathSize ? path[i + 1] : 0;
                    rightType = toType;
                    rightIndex = i;
                } else {
                    // The right side has crossed the left one, so the straight line must bend
                    // around the left corner. That corner is written and becomes the new apex.
                    VCopy(apex, portalLeft);
                    apexIndex = leftIndex;
                    uint8_t flags = 0;
                    if (leftRef == 0)
                        flags = kStraightPathEnd;
                    else if (leftType == kPolyTypeOffMesh)
                        flags = kStraightPathOffMesh;
                    if (out.Append(apex, flags, leftRef))
                        return kStatusSuccess | (*straightCount >= maxStraight ? kStatusBufferTooSmall : 0);
                    VCopy(portalLeft, apex);
                    VCopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    // Portals after the new apex must be looked at again from there. If the corner
                    // came from portal 2 and the crossing showed at portal 5, i returns to 2 and
                    // the loop goes on with 3.
                    i = apexIndex;
                    continue;
                }
            }
            // Mirror of the right side: the signs are reversed, and a left corner that passes the
            // right side makes the right corner the next apex.
            if (TriArea2D(apex, portalLeft, left) >= 0.0f) {
                if (VEqual(apex, portalLeft) || TriArea2D(apex, portalRight, left) < 0.0f) {
                    VCopy(portalLeft, left);
                    leftRef = i + 1 < pathSize ? path[i + 1] : 0;
                    leftType = toType;
                    leftIndex = i;
                } else {
                    VCopy(apex, portalRight);
                    apexIndex = rightIndex;
                    uint8_t flags = 0;
                    if (rightRef == 0)
                        flags = kStraightPathEnd;
                    else if (rightType == kPolyTypeOffMesh)
                        flags = kStraightPathOffMesh;
                    if (out.Append(apex, flags, rightRef))
                        return kStatusSuccess | (*straightCount >= maxStraight ? kStatusBufferTooSmall : 0);
                    VCopy(portalLeft, apex);
                    VCopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    // The result can be ignored, since this is the last point either way. If the end was already
    // written as a corner, only its flags and reference change.
    out.Append(closestEnd, kStraightPathEnd, 0);
    return kStatusSuccess | (*straightCount >= maxStraight ? kStatusBufferTooSmall : 0);
}

// Walks from polygon to polygon along the segment in x-z. hit->t becomes the fraction reached
// before a wall, or FLT_MAX when the end is reached. The caller must set hit->maxPath, and
// hit->path if that isn't zero, before the call, because both are read and not reset here.
Status NavMeshQuery::Raycast(PolyRef startRef, const float* startPos, const float* endPos, const QueryFilter& filter,
                             int options, RaycastHit* hit) const {
    hit->t = 0;
    hit->pathCount = 0;
    hit->pathCost = 0;
    hit->hitEdgeIndex = -1;
    VSet(hit->hitNormal, 0, 0, 0);
    if (!m_Mesh->IsValidPolyRef(startRef)) return kStatusFailure | kStatusInvalidParam;
    Status details = 0;
    float dir[3], curPos[3], lastPos[3];
    VSub(dir, endPos, startPos);
    VCopy(curPos, startPos);
    PolyRef curRef = startRef;
    int n = 0;
    // Broken data can link polygons in a circle the ray never leaves: the walk is bounded.
    int steps = 0;
    while (curRef != 0 && ++steps <= kRaycastMaxSteps) {
        const MeshTile* tile;
        const Poly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(curRef, &tile, &poly);
        const uint32_t ip = m_Mesh->DecodePoly(curRef);
        float verts[kVertsPerPolygon * 3];
        const int nv = GetPolyVerts(tile, ip, verts);
        float tmin, tmax;
        int segMin, segMax;
        // The segment doesn't cross this polygon at all, for example because startPos lies outside
        // startRef. The walk ends with the progress made so far and no wall normal.
        if (!IntersectSegmentPoly2D(startPos, endPos, verts, nv, tmin, tmax, segMin, segMax)) {
            hit->pathCount = n;
            return kStatusSuccess | details;
        }
        hit->hitEdgeIndex = segMax;
        // t may only grow, so a slightly smaller exit value from rounding can't move the hit
        // backwards.
        if (tmax > hit->t) hit->t = tmax;
        if (n < hit->maxPath)
            hit->path[n++] = curRef;
        else
            details |= kStatusBufferTooSmall;
        // No edge is left before t = 1, so the end lies within this polygon and nothing was hit.
        if (segMax == -1) {
            hit->t = FLT_MAX;
            hit->pathCount = n;
            if (options & kRaycastUseCosts) hit->pathCost += filter.GetCost(curPos, endPos, tile, ip, poly);
            return kStatusSuccess | details;
        }
        PolyRef nextRef = 0;
        for (uint32_t l = tile->firstLink[ip]; l != kNullLink; l = tile->links[l].next) {
            const Link& link = tile->links[l];
            if (link.edge != segMax) continue;
            const MeshTile* nextTile;
            const Poly* nextPoly;
            m_Mesh->GetTileAndPolyByRefUnsafe(link.ref, &nextTile, &nextPoly);
            if (nextPoly->GetType() == kPolyTypeOffMesh || !filter.PassFilter(nextPoly)) continue;
            // The link covers the whole edge, so no test of the crossing point is needed.
            if (link.side == kInternalSide || (link.bmin == 0 && link.bmax == 255)) {
                nextRef = link.ref;
                break;
            }
            const float* v0 = &verts[link.edge * 3];
            const float* v1 = &verts[((link.edge + 1) % nv) * 3];
            // On sides 0 and 4 the shared edge is measured along z, on other sides along x.
            const int axis = (link.side == 0 || link.side == 4) ? 2 : 0;
            const float s = 1.0f / 255.0f;
            float lmin = v0[axis] + (v1[axis] - v0[axis]) * (link.bmin * s);
            float lmax = v0[axis] + (v1[axis] - v0[axis]) * (link.bmax * s);
            // The edge may run towards smaller coordinates, which would reverse the range. For an
            // edge from z = 10 to 0 with bmin 51 and bmax 204, the values 8 and 2 become 2 to 8,
            // and a ray that crosses at 9 doesn't pass through this link.
            if (lmin > lmax) std::swap(lmin, lmax);
            const float at = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
            if (at >= lmin && at <= lmax) {
                nextRef = link.ref;
                break;
            }
        }
        if (options & kRaycastUseCosts) {
            VCopy(lastPos, curPos);
            // Computed from the start each time, so that errors don't add up over many polygons.
            // The cost of each stretch is charged to the polygon it crosses.
            VMad(curPos, startPos, dir, hit->t);
            hit->pathCost += filter.GetCost(lastPos, curPos, tile, ip, poly);
        }
        // No passable link at the exit point, so this edge is the wall. The normal is the edge
        // turned by a right angle in x-z: an edge along z from 0 to 2 gives (2, 0, 0), scaled to
        // (1, 0, 0). An edge without length keeps a zero normal.
        if (nextRef == 0) {
            const float* a = &verts[segMax * 3];
            const float* b = &verts[((segMax + 1) % nv) * 3];
            const float dx = b[0] - a[0], dz = b[2] - a[2];
            VSet(hit->hitNormal, dz, 0, -dx);
            const float len = VLen(hit->hitNormal);
            if (len > 0) VScale(hit->hitNormal, hit->hitNormal, 1.0f / len);
            hit->pathCount = n;
            return kStatusSuccess | details;
        }
        curRef = nextRef;
    }
    hit->pathCount = n;
    return kStatusSuccess | details;
}

// Searches outward from the start polygon, breadth first, for endPos or for the wall point closest
// to it in x-z. visited receives the polygons from the start to the one that holds the result. The
// tiny pool must exist, so Init has to have succeeded before.
Status NavMeshQuery::MoveAlongSurface(PolyRef startRef, const float* startPos, const float* endPos,
                                      const QueryFilter& filter, float* resultPos, PolyRef* visited, int* visitedCount,
                                      int maxVisited) {
    *visitedCount = 0;
    if (!m_Mesh->IsValidPolyRef(startRef)) return kStatusFailure | kStatusInvalidParam;
    NodePool& pool = *m_TinyNodePool;
    pool.Clear();
    constexpr int kMaxStack = 48;
    Node* stack[kMaxStack];
    int head = 0, tail = 0;
    Node* startNode = pool.GetNode(startRef);
    startNode->pidx = 0;
    startNode->cost = 0;
    startNode->total = 0;
    // In this search closed means already queued, so a polygon is marked when it is put on the
    // stack and can't be added twice.
    startNode->flags = kNodeClosed;
    stack[tail++] = startNode;
    float bestPos[3];
    float bestDist = FLT_MAX;
    Node* bestNode = nullptr;
    VCopy(bestPos, startPos);
    float searchPos[3];
    VLerp(searchPos, startPos, endPos, 0.5f);
    // Limits the search to a circle around the middle of the move: a move of 4 units gives a
    // radius of 2.001. The small margin keeps edges at the rim, and very short moves, from being
    // lost to rounding.
    const float searchRad = VDist(startPos, endPos) / 2.0f + 0.001f;
    const float searchRadSqr = searchRad * searchRad;
    float verts[kVertsPerPolygon * 3];
    while (head < tail) {
        Node* cur = stack[head++];
        const MeshTile* tile;
        const Poly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(cur->id, &tile, &poly);
        const uint32_t ip = m_Mesh->DecodePoly(cur->id);
        const int nv = GetPolyVerts(tile, ip, verts);
        // endPos lies within a reachable polygon, so it is taken as it is, including its y, and no
        // wall point can be better.
        if (PointInPolygon(endPos, verts, nv)) {
            bestNode = cur;
            VCopy(bestPos, endPos);
            break;
        }
        for (int i = 0, j = nv - 1; i < nv; j = i++) {
            PolyRef neis[8];
            int nneis = 0;
            for (uint32_t l = tile->firstLink[ip]; l != kNullLink; l = tile->links[l].next) {
                const Link& link = tile->links[l];
                if (link.edge != j || link.ref == 0) continue;
                const MeshTile* neiTile;
                const Poly* neiPoly;
                m_Mesh->GetTileAndPolyByRefUnsafe(link.ref, &neiTile, &neiPoly);
                if (neiPoly->GetType() == kPolyTypeOffMesh || !filter.PassFilter(neiPoly)) continue;
                if (nneis < 8) neis[nneis++] = link.ref;
            }
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            // No passable neighbour makes this edge a wall. The point on it nearest to endPos is a
            // candidate, which lets a blocked move slide along the wall.
            if (nneis == 0) {
                float tseg;
                const float distSqr = DistancePtSegSqr2D(endPos, vj, vi, tseg);
                if (distSqr < bestDist) {
                    VLerp(bestPos, vj, vi, tseg);
                    bestDist = distSqr;
                    bestNode = cur;
                }
                continue;
            }
            for (int k = 0; k < nneis; ++k) {
                Node* neighbour = pool.GetNode(neis[k]);
                if (neighbour == nullptr || (neighbour->flags & kNodeClosed)) continue;
                float tseg;
                if (DistancePtSegSqr2D(searchPos, vj, vi, tseg) > searchRadSqr) continue;
                // The stack is used as a queue whose read slots are not reused, so 48 limits the
                // polygons queued in total. A neighbour that doesn't fit stays unmarked.
                if (tail < kMaxStack) {
                    neighbour->pidx = pool.GetNodeIdx(cur);
                    neighbour->flags |= kNodeClosed;
                    stack[tail++] = neighbour;
                }
            }
        }
    }
    int n = 0;
    // bestNode is null if neither endPos nor a wall edge was met. The result is then startPos with
    // no visited polygons.
    if (bestNode != nullptr) {
        int length = 0;
        for (Node* node = bestNode; node; node = pool.GetNodeAtIdx(node->pidx)) ++length;
        Node* node = bestNode;
        // When visited is too small, the polygons nearest the end are left out and those nearest
        // the start are kept.
        int skip = length - maxVisited;
        while (skip-- > 0) node = pool.GetNodeAtIdx(node->pidx);
        n = std::min(length, maxVisited);
        for (int i = n - 1; i >= 0; --i) {
            visited[i] = node->id;
            node = pool.GetNodeAtIdx(node->pidx);
        }
    }
    VCopy(resultPos, bestPos);
    *visitedCount = n;
    return kStatusSuccess;
}

// Lists the polygons reachable from startRef through passages that come within radius of
// centerPos, in breadth-first order. The start is listed first with parent 0, without being tested
// against the filter or the radius. resultParents may be null.
Status NavMeshQuery::FindLocalNeighbourhood(PolyRef startRef, const float* centerPos, float radius,
                                            const QueryFilter& filter, PolyRef* resultRefs, PolyRef* resultParents,
                                            int* resultCount, int maxResult) {
    *resultCount = 0;
    if (!m_Mesh->IsValidPolyRef(startRef) || maxResult <= 0) return kStatusFailure | kStatusInvalidParam;
    NodePool& pool = *m_TinyNodePool;
    pool.Clear();
    constexpr int kMaxStack = 48;
    Node* stack[kMaxStack];
    int head = 0, tail = 0;
    Node* startNode = pool.GetNode(startRef);
    startNode->pidx = 0;
    startNode->flags = kNodeClosed;
    stack[tail++] = startNode;
    const float radiusSqr = radius * radius;
    int n = 0;
    Status details = 0;
    resultRefs[n] = startRef;
    if (resultParents) resultParents[n] = 0;
    ++n;
    while (head < tail) {
        Node* cur = stack[head++];
        const MeshTile* tile;
        const Poly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(cur->id, &tile, &poly);
        const uint32_t ip = m_Mesh->DecodePoly(cur->id);
        for (uint32_t l = tile->firstLink[ip]; l != kNullLink; l = tile->links[l].next) {
            const PolyRef neighbourRef = tile->links[l].ref;
            if (neighbourRef == 0) continue;
            Node* neighbour = pool.GetNode(neighbourRef);
            if (neighbour == nullptr || (neighbour->flags & kNodeClosed)) continue;
            const MeshTile* neiTile;
            const Poly* neiPoly;
            m_Mesh->GetTileAndPolyByRefUnsafe(neighbourRef, &neiTile, &neiPoly);
            if (neiPoly->GetType() == kPolyTypeOffMesh || !filter.PassFilter(neiPoly)) continue;
            float va[3], vb[3];
            if (StatusFailed(GetPortalPoints(cur->id, neighbourRef, va, vb, nullptr, nullptr))) continue;
            float tseg;
            // The distance is measured to the passage in x-z, not to the polygon. A neighbour
            // refused here isn't marked, so another passage that is close enough can still let it
            // in.
            if (DistancePtSegSqr2D(centerPos, va, vb, tseg) > radiusSqr) continue;
            // Marked as soon as it is accepted, so a polygon reachable through several passages is
            // listed once.
            neighbour->flags |= kNodeClosed;
            neighbour->pidx = pool.GetNodeIdx(cur);
            if (n < maxResult) {
                resultRefs[n] = neighbourRef;
                if (resultParents) resultParents[n] = cur->id;
                ++n;
            } else {
                // A full result buffer sets the detail, but the search continues with the polygons
                // still queued.
                details |= kStatusBufferTooSmall;
            }
            if (tail < kMaxStack) stack[tail++] = neighbour;
        }
    }
    *resultCount = n;
    return kStatusSuccess | details;
}

// Returns the parts of the polygon's edges that lead nowhere the filter allows. Each segment takes
// six floats, its start followed by its end, so segmentVerts needs room for maxSegments times six.
Status NavMeshQuery::GetPolyWallSegments(PolyRef ref, const QueryFilter& filter, float* segmentVerts, int* segmentCount,
                                         int maxSegments) const {
    *segmentCount = 0;
    const MeshTile* tile;
    const Poly* poly;
    if (!m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) return kStatusFailure | kStatusInvalidParam;
    const uint32_t ip = m_Mesh->DecodePoly(ref);
    Status details = 0;
    int n = 0;
    for (int j = 0; j < poly->vertCount; ++j) {
        struct Interval {
            float tmin, tmax;
        } open[8];
        int nopen = 0;
        bool full = false;
        for (uint32_t l = tile->firstLink[ip]; l != kNullLink; l = tile->links[l].next) {
            const Link& link = tile->links[l];
            if (link.edge != j) continue;
            const MeshTile* neiTile;
            const Poly* neiPoly;
            m_Mesh->GetTileAndPolyByRefUnsafe(link.ref, &neiTile, &neiPoly);
            if (neiPoly->GetType() == kPolyTypeOffMesh || !filter.PassFilter(neiPoly)) continue;
            // One passage over the full edge leaves no wall, so the remaining links don't matter.
            if (link.side == kInternalSide || (link.bmin == 0 && link.bmax == 255)) {
                full = true;
                break;
            }
            if (nopen < 8) open[nopen++] = {link.bmin / 255.0f, link.bmax / 255.0f};
        }
        if (full) continue;
        // Links come in no particular order along the edge, while the sweep below needs the
        // openings sorted by their start.
        for (int a = 1; a < nopen; ++a) {
            for (int b = a; b > 0 && open[b].tmin < open[b - 1].tmin; --b) std::swap(open[b], open[b - 1]);
        }
        const float* v0 = NavMeshStore::GetPolyVert(tile, ip, j);
        const float* v1 = NavMeshStore::GetPolyVert(tile, ip, (j + 1) % poly->vertCount);
        float cur = 0;
        auto emit = [&](float t0, float t1) {
            // Gaps shorter than a hundredth of the edge are dropped, such as the slivers left by
            // rounding between two openings.
            if (t1 - t0 < 0.01f) return;
            if (n >= maxSegments) {
                details |= kStatusBufferTooSmall;
                return;
            }
            VLerp(&segmentVerts[n * 6], v0, v1, t0);
            VLerp(&segmentVerts[n * 6 + 3], v0, v1, t1);
            ++n;
        };
        // cur is the end of the part already covered by openings. Openings of 0.2 to 0.5 and 0.4
        // to 0.8 give a wall from 0 to 0.2, none between them, and one from 0.8 to 1. Taking the
        // maximum keeps a short opening inside a longer one from moving cur back.
        for (int k = 0; k < nopen; ++k) {
            if (open[k].tmin > cur) emit(cur, open[k].tmin);
            cur = std::max(cur, open[k].tmax);
        }
        // Closes the edge after the last opening. Without any opening cur is still 0, and the
        // whole edge becomes one wall.
        if (cur < 1.0f) emit(cur, 1.0f);
    }
    *segmentCount = n;
    return kStatusSuccess | details;
}

}  // namespace MorvaNav
