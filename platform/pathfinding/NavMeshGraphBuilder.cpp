/*
 * Turns a triangle mesh into a single navigation tile and answers path queries on it. Build
 * validates, welds and links the triangles, then hands the tile to a store and sets up a query
 * object over that store; until it succeeds the queries return false. FindPath snaps both ends
 * with Snap, lets the library find the corridor of polygons and calls CornersFrom for the corner
 * points. CornersFrom can also be called later with a moved position, to get the remaining corners
 * of a corridor without a new search.
 */
#include "platform/pathfinding/NavMeshGraphBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "Runtime/Navigation/Pathing/NavMeshQuery.h"
#include "Runtime/Navigation/Pathing/NavMeshStore.h"
#include "Runtime/Navigation/Pathing/NavTileWriter.h"

namespace Pathfinding {

namespace {
using MorvaNav::PolyRef;

// Sizes of the result buffers passed to the library: polygons in one corridor, and points in one
// straight path.
constexpr int kMaxCorridor = 4096;
constexpr int kMaxCorners = 512;
// How far a walker may stand off its corridor (pushed by a collision) and still follow it.
constexpr float kCorridorSlack = 1.0f;

bool Finite(const Float3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Twice the signed area seen from above, in the navigation library's sense: its polygons are wound so
// that this is positive.
float Area2D(const Float3& a, const Float3& b, const Float3& c) {
    // Height is ignored, so a vertical wall comes out as 0. With a at the origin, b at z = 1 and c
    // at x = 1 the result is 1 * 1 - 0 * 0 = 1; swapping b and c gives -1.
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float acx = c.x - a.x, acz = c.z - a.z;
    return acx * abz - abx * acz;
}

// Full 3D distance, height included, unlike the horizontal measure used in CornersFrom.
float Distance(const float* a, const Float3& b) {
    const float dx = a[0] - b.x, dy = a[1] - b.y, dz = a[2] - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Float3 ToFloat3(const float* p) { return Float3{p[0], p[1], p[2]}; }

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and anything up to 1 gives 1. The shift
// would overflow for v above 2^30, which the triangle limit rules out.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
}  // namespace

// Both are defined here because the header only forward-declares the store and the query, and
// destroying a unique_ptr needs the complete type.
NavMeshGraphData::NavMeshGraphData() = default;
NavMeshGraphData::~NavMeshGraphData() = default;

bool NavMeshGraphData::Build(const std::vector<Float3>& vertices, const std::vector<int32_t>& triangles,
                             std::string* error) {
    // The query works on a raw pointer to the store, so it goes first. Clearing everything before
    // the checks means a failed rebuild leaves an empty graph, not the previous one.
    query_.reset();
    store_.reset();
    polygonCount_ = 0;
    dropped_ = 0;
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    // Counted before welding, so duplicates use up the limit too. It keeps every welded index
    // within 16 bits.
    if (vertices.size() > static_cast<size_t>(kMaxGraphVertices))
        return fail("the mesh has " + std::to_string(vertices.size()) + " vertices, more than " +
                    std::to_string(kMaxGraphVertices));
    if (triangles.size() % 3 != 0) return fail("the index count is not a multiple of 3");
    if (triangles.size() / 3 > static_cast<size_t>(kMaxGraphTriangles))
        return fail("the mesh has more than " + std::to_string(kMaxGraphTriangles) + " triangles");
    // Checked for the whole list up front, so the code below can index the vertices directly.
    // Testing for negatives first keeps them from turning into huge values in the cast.
    for (int32_t index : triangles)
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            return fail("index " + std::to_string(index) + " lies outside the " + std::to_string(vertices.size()) +
                        " vertices");

    // Vertices at one place become one, so that triangles of split vertices (normals, UVs) still link.
    std::map<std::tuple<float, float, float>, uint16_t> welded;
    // Welded index for each input vertex, or -1 while it has not been looked up.
    std::vector<int> remap(vertices.size(), -1);
    std::vector<Float3> used;
    auto weld = [&](int32_t i) {
        if (remap[i] >= 0) return remap[i];
        const Float3& v = vertices[i];
        // The size of `used` before the push is the index the new vertex will get. For a position
        // already in the map emplace changes nothing and returns the earlier entry. Only exactly
        // equal coordinates weld; there is no tolerance.
        auto [it, added] = welded.emplace(std::make_tuple(v.x, v.y, v.z), static_cast<uint16_t>(used.size()));
        if (added) used.push_back(v);
        remap[i] = it->second;
        return remap[i];
    };

    std::vector<std::array<uint16_t, 3>> tris;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Float3 &a = vertices[triangles[t]], &b = vertices[triangles[t + 1]], &c = vertices[triangles[t + 2]];
        // Must come before welding: a NaN coordinate has no place in the map's ordering.
        if (!Finite(a) || !Finite(b) || !Finite(c)) {
            ++dropped_;
            continue;
        }
        const float area = Area2D(a, b, c);
        // Written as a negated comparison so that a NaN area, which huge finite corners can
        // produce by overflow, is dropped as well. The threshold applies to twice the area.
        if (!(std::fabs(area) > 1e-6f)) {
            ++dropped_;
            continue;
        }
        // Welding waits until the area test has passed, so corners used only by triangles dropped
        // above neither enter the tile nor widen its bounds.
        int ia = weld(triangles[t]), ib = weld(triangles[t + 1]), ic = weld(triangles[t + 2]);
        if (ia == ib || ib == ic || ia == ic) {
            ++dropped_;
            continue;
        }
        // Reversing two corners makes the winding positive, so triangles facing either way are
        // accepted.
        if (area < 0) std::swap(ib, ic);
        tris.push_back({static_cast<uint16_t>(ia), static_cast<uint16_t>(ib), static_cast<uint16_t>(ic)});
    }
    if (tris.empty()) return fail("the mesh has no triangle with an area seen from above");

    MorvaNav::TileWriterInput in;
    Float3 bmin = used[0], bmax = used[0];
    for (const Float3& v : used) {
        bmin = Float3{std::min(bmin.x, v.x), std::min(bmin.y, v.y), std::min(bmin.z, v.z)};
        bmax = Float3{std::max(bmax.x, v.x), std::max(bmax.y, v.y), std::max(bmax.z, v.z)};
        in.verts.insert(in.verts.end(), {v.x, v.y, v.z});
    }
    // Each edge links the first two triangles that share it; a third on the same edge stays unlinked there.
    std::unordered_map<uint32_t, std::pair<int, int>> edges;  // key: low << 16 | high; value: polygon, edge
    in.polys.resize(tris.size());
    for (size_t p = 0; p < tris.size(); ++p) {
        MorvaNav::Poly& poly = in.polys[p];
        poly = MorvaNav::Poly{};
        poly.vertCount = 3;
        poly.flags = 1;
        for (int k = 0; k < 3; ++k) poly.verts[k] = tris[p][k];
        for (int k = 0; k < 3; ++k) {
            const uint16_t a = tris[p][k], b = tris[p][(k + 1) % 3];
            // Ordering the two indices gives both directions of an edge the same key: 7 to 2 and 2
            // to 7 both become 2 << 16 | 7 = 131079.
            const uint32_t key = (static_cast<uint32_t>(std::min(a, b)) << 16) | std::max(a, b);
            auto [it, added] = edges.emplace(key, std::make_pair(static_cast<int>(p), k));
            // Either this is the first triangle on the edge, now waiting for a partner, or the
            // edge already has its pair and was marked with -1.
            if (added || it->second.first < 0) continue;
            MorvaNav::Poly& other = in.polys[it->second.first];
            // Links are written on both sides, as the polygon index plus one: a link to polygon 0
            // is stored as 1.
            other.neis[it->second.second] = static_cast<uint16_t>(p + 1);
            poly.neis[k] = static_cast<uint16_t>(it->second.first + 1);
            it->second.first = -1;  // taken
        }
    }
    MorvaNav::TileHeader& h = in.header;
    h.walkableHeight = 2.0f;
    h.walkableRadius = 0.5f;
    h.walkableClimb = 0.5f;
    // Half a unit of padding above and below gives a flat mesh a box with some height: one at y =
    // 2 spans 1.5 to 2.5.
    const float lo[3] = {bmin.x, bmin.y - 0.5f, bmin.z}, hi[3] = {bmax.x, bmax.y + 0.5f, bmax.z};
    std::copy(lo, lo + 3, h.bmin);
    std::copy(hi, hi + 3, h.bmax);

    int size = 0;
    uint8_t* data = MorvaNav::WriteTileData(in, &size);
    if (data == nullptr) return fail("no memory for the tile");
    auto store = std::make_unique<MorvaNav::NavMeshStore>();
    MorvaNav::MeshParams params{};
    params.origin[0] = bmin.x;
    params.origin[1] = bmin.y;
    params.origin[2] = bmin.z;
    // A square tile starting at the mesh's minimum corner and one unit larger than its longer
    // side, so the whole mesh falls into one tile. A 10 by 4 mesh gets 11 by 11.
    params.tileWidth = params.tileHeight = std::max(bmax.x - bmin.x, bmax.z - bmin.z) + 1.0f;
    params.maxTiles = 1;
    params.maxPolys = NextPow2(static_cast<int>(tris.size()));
    MorvaNav::TileRef ref = 0;
    if (!MorvaNav::StatusSucceeded(store->Init(params, 1)) ||
        !MorvaNav::StatusSucceeded(store->AddTile(data, size, MorvaNav::kTileFreeData, 0, &ref))) {
        // The flag passed to AddTile gives the buffer to the store only on success. If Init or
        // AddTile fails it still belongs to this function.
        MorvaNav::NavFree(data);
        return fail("the navigation library refused the tile");
    }
    auto query = std::make_unique<MorvaNav::NavMeshQuery>();
    // One search node per polygon plus one, kept within bounds: 10 triangles still get 256, and
    // 100000 get 65535.
    const int nodes = std::clamp(static_cast<int>(tris.size()) + 1, 256, 65535);
    if (!MorvaNav::StatusSucceeded(query->Init(store.get(), nodes))) return fail("no memory for the search");
    // The members are set only once nothing can fail any more. The query keeps pointing at the
    // same store, since moving the unique_ptr does not move the object.
    store_ = std::move(store);
    query_ = std::move(query);
    polygonCount_ = static_cast<int>(tris.size());
    return true;
}

bool NavMeshGraphData::Snap(Float3 point, Float3* onMesh, uint32_t* polygon) const {
    if (!IsBuilt() || !Finite(point)) return false;
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {kSnapDistance, kSnapDistance, kSnapDistance};
    PolyRef ref = 0;
    float nearest[3];
    // The search can succeed without finding a polygon, so a zero reference has to be checked
    // besides the status.
    if (!MorvaNav::StatusSucceeded(query_->FindNearestPoly(center, extents, MorvaNav::QueryFilter(), &ref, nearest)) ||
        ref == 0)
        return false;
    // The extents limit each axis separately, so a point off by (4, 4, 0) passes them although it
    // is about 5.66 away. This check enforces the straight-line limit. The outputs are written
    // only after it.
    if (Distance(nearest, point) > kSnapDistance) return false;
    *onMesh = ToFloat3(nearest);
    *polygon = ref;
    return true;
}

bool NavMeshGraphData::IsValid(uint32_t polygon) const {
    return IsBuilt() && query_->IsValidPolyRef(polygon, MorvaNav::QueryFilter());
}

bool NavMeshGraphData::FindPath(Float3 start, Float3 end, GraphPath* out, std::string* error) const {
    auto fail = [&](const char* why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (!IsBuilt()) return fail("the graph has not been scanned");
    uint32_t startRef = 0, endRef = 0;
    // Snap writes straight into the result, so a failed call may leave `out` with new end points
    // beside an old corridor.
    if (!Snap(start, &out->start, &startRef)) return fail("no polygon near the start");
    if (!Snap(end, &out->end, &endRef)) return fail("no polygon near the end");
    const float s[3] = {out->start.x, out->start.y, out->start.z}, e[3] = {out->end.x, out->end.y, out->end.z};
    std::vector<PolyRef> corridor(kMaxCorridor);
    int count = 0;
    const MorvaNav::Status status =
        query_->FindPath(startRef, endRef, s, e, MorvaNav::QueryFilter(), corridor.data(), &count, kMaxCorridor);
    if (!MorvaNav::StatusSucceeded(status) || count <= 0) return fail("the search failed");
    corridor.resize(static_cast<size_t>(count));
    // A search can succeed with a corridor that stops short of the goal. That counts as no path
    // here, so a caller never gets a route ending somewhere else.
    if (MorvaNav::StatusDetail(status, MorvaNav::kStatusPartialResult) || corridor.back() != endRef)
        return fail("the end cannot be reached from the start");
    out->corridor.assign(corridor.begin(), corridor.end());
    size_t first = 0;
    Float3 onMesh;
    std::vector<Float3> rest;
    if (!CornersFrom(out->start, out->corridor, &first, out->end, &rest, &onMesh))
        return fail("no straight path along the corridor");
    out->corners.clear();
    // CornersFrom leaves out the point it starts from, so the start is put in front here. As it
    // returns at least one corner, the list has two or more points even when start and end
    // coincide.
    out->corners.push_back(out->start);
    out->corners.insert(out->corners.end(), rest.begin(), rest.end());
    return true;
}

// `corridorStart` is both input and output: it holds the last known index and receives the new
// one, ready for the next call. It and `onMesh` are written before the straight path is computed,
// so they may change even when the result is false; `corners` changes only on success.
bool NavMeshGraphData::CornersFrom(Float3 position, const std::vector<uint32_t>& corridor, size_t* corridorStart,
                                   Float3 end, std::vector<Float3>* corners, Float3* onMesh) const {
    if (!IsBuilt() || corridor.empty() || !Finite(position)) return false;
    const float pos[3] = {position.x, position.y, position.z};
    // The polygon under the position: the first one at or after the last known place, else the closest.
    size_t found = corridor.size();
    float bestDistance = kCorridorSlack;
    float best[3] = {pos[0], pos[1], pos[2]};
    // The first pass looks from the last known place onward. The second starts at 0 and runs only
    // if the first found nothing, which covers a walker pushed back to an earlier polygon.
    for (size_t pass = 0; pass < 2 && found == corridor.size(); ++pass) {
        // The clamp keeps a stale index inside the corridor, and the size minus one cannot wrap
        // because an empty corridor was refused above.
        const size_t from = pass == 0 ? std::min(*corridorStart, corridor.size() - 1) : 0;
        for (size_t i = from; i < corridor.size(); ++i) {
            // An invalid polygon ends the whole call instead of being skipped, since the corridor
            // then no longer matches the mesh.
            if (!query_->IsValidPolyRef(corridor[i], MorvaNav::QueryFilter())) return false;
            float closest[3];
            bool over = false;
            if (!MorvaNav::StatusSucceeded(query_->ClosestPointOnPoly(corridor[i], pos, closest, &over))) continue;
            // Only the horizontal offset counts, so standing above or below the surface does not
            // push the walker off the corridor.
            const float dx = closest[0] - pos[0], dz = closest[2] - pos[2];
            const float d = std::sqrt(dx * dx + dz * dz);
            // A polygon directly under the position wins at once, even over a near miss seen
            // earlier in the pass.
            if (over || d < 1e-4f) {
                found = i;
                std::copy(closest, closest + 3, best);
                break;
            }
            // Otherwise the closest one wins, if it is nearer than the slack: of 0.8, 0.3 and 0.5
            // the second is taken, while a lone polygon at exactly 1.0 is not.
            if (d < bestDistance) {
                bestDistance = d;
                found = i;
                std::copy(closest, closest + 3, best);
            }
        }
    }
    if (found == corridor.size()) return false;
    *corridorStart = found;
    *onMesh = ToFloat3(best);
    std::vector<float> straight(3 * kMaxCorners);
    std::vector<uint8_t> flags(kMaxCorners);
    std::vector<PolyRef> refs(kMaxCorners);
    int count = 0;
    const float e[3] = {end.x, end.y, end.z};
    // Polygons before the found one are cut off, and the path starts from the point on the mesh,
    // not from the raw position.
    const std::vector<PolyRef> rest(corridor.begin() + static_cast<std::ptrdiff_t>(found), corridor.end());
    if (!MorvaNav::StatusSucceeded(query_->FindStraightPath(best, e, rest.data(), static_cast<int>(rest.size()),
                                                            straight.data(), flags.data(), refs.data(), &count,
                                                            kMaxCorners)))
        return false;
    corners->clear();
    // Points are packed as x, y, z, so point i begins at 3 * i. Point 0 is the starting position
    // and is skipped.
    for (int i = 1; i < count; ++i) corners->push_back(ToFloat3(&straight[3 * i]));
    // Standing on the end: the end itself is the one corner left.
    if (corners->empty()) corners->push_back(count > 0 ? ToFloat3(&straight[0]) : end);
    return true;
}

}  // namespace Pathfinding
