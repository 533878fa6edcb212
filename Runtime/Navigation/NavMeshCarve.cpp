/*
 * Cuts box-shaped obstacles out of one navigation mesh tile and swaps in a rebuilt tile.
 * CarveNavMeshTile drives the work: it turns each box into outward-facing planes, loads the tile
 * into a CarveMesh and has Carve clip the polygons against one obstacle after another. The part
 * inside an obstacle is dropped, and triangles built around it are merged into convex pieces that
 * remember their source polygon. Finalize then renumbers vertices and links neighbours, and
 * BuildCarvedTileData writes the result. Mesh vertices are relative to the tile's centre and
 * snapped to a grid, so shared corners can be matched by exact comparison.
 */
#include "Runtime/Navigation/NavMeshCarve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Navigation/Pathing/NavTileWriter.h"

using namespace MorvaNav;

namespace {

constexpr int kCarveMaxPolys = 4096;
// A box axis within about 10 degrees of a world axis counts as aligned with it.
constexpr float kCarveCos10 = 0.9848077f;

// Twice the signed area of the triangle in the xz plane; y is ignored. The sign gives the winding:
// o (0,0,0), p (0,0,1), q (1,0,1) yields +1, and swapping p and q yields -1. Convex corners of
// tile polygons come out positive.
float CarveCross(const float* o, const float* p, const float* q) {
    return (p[2] - o[2]) * (q[0] - o[0]) - (p[0] - o[0]) * (q[2] - o[2]);
}

bool CarvePointsEqual(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Tests the squared length of the 3D cross product against exactly zero, so a vertical triangle
// still has area here although CarveCross would give 0 for it.
bool CarveZeroArea(const float* a, const float* b, const float* c) {
    const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float cx = e0[1] * e1[2] - e0[2] * e1[1];
    const float cy = e0[2] * e1[0] - e0[0] * e1[2];
    const float cz = e0[0] * e1[1] - e0[1] * e1[0];
    return cx * cx + cy * cy + cz * cz == 0.0f;
}

// Chooses d so that the plane passes through the given point. Points on the side the normal faces
// then get a positive distance, which the clipper treats as outside the obstacle.
void CarveSetPlane(CarvePlane& plane, float nx, float ny, float nz, const float* through) {
    plane.n[0] = nx;
    plane.n[1] = ny;
    plane.n[2] = nz;
    plane.d = -(nx * through[0] + ny * through[1] + nz * through[2]);
}

}  // namespace

// Describes the box, grown by the agent's radius r sideways and height h downwards, as planes
// relative to center. Returns the plane count: 6 for the box faces plus 2 for each world axis that
// no box axis is close to, so planes needs room for 12. Returns 0 when an axis is too short to
// normalise.
int BuildCarvePlanes(const float* m, const Vector3f& extents, const Vector3f& boundsMin, const Vector3f& boundsMax,
                     const float* center, float r, float h, CarvePlane* planes) {
    const float* axes[3] = {&m[0], &m[4], &m[8]};
    const float e[3] = {extents.x, extents.y, extents.z};
    float units[3][3];
    for (int a = 0; a < 3; ++a) {
        const float lenSqr = axes[a][0] * axes[a][0] + axes[a][1] * axes[a][1] + axes[a][2] * axes[a][2];
        if (lenSqr < 9.999999e-9f) return 0;
        const float len = std::sqrt(lenSqr);
        for (int k = 0; k < 3; ++k) units[a][k] = axes[a][k] / len;
    }
    const float t[3] = {m[12] - center[0], m[13] - center[1], m[14] - center[2]};
    int n = 0;
    for (int a = 0; a < 3; ++a) {
        const float* A = axes[a];
        const float* u = units[a];
        // The padding is that of an upright box, not a sphere: each face point moves by r outwards
        // along both x and z. For a face normal (0.6, 0, 0.8) and r = 0.5 the plane moves out by
        // 0.5 * (0.6 + 0.8) = 0.7. Where a component is zero the chosen sign has no effect, since
        // the normal cancels it.
        const float sgnLowX = u[0] > 0 ? -1.0f : 1.0f, sgnLowZ = u[2] > 0 ? -1.0f : 1.0f;
        // Only faces that look downwards are lowered by h, so ground under the box with less
        // headroom than h is cut too, while ground above the top face is not.
        const float low[3] = {t[0] - A[0] * e[a] + r * sgnLowX, t[1] - A[1] * e[a] + (u[1] > 0 ? -h : 0.0f),
                              t[2] - A[2] * e[a] + r * sgnLowZ};
        CarveSetPlane(planes[n++], -u[0], -u[1], -u[2], low);
        const float sgnHighX = u[0] < 0 ? -1.0f : 1.0f, sgnHighZ = u[2] < 0 ? -1.0f : 1.0f;
        const float high[3] = {t[0] + A[0] * e[a] + r * sgnHighX, t[1] + A[1] * e[a] + (u[1] < 0 ? -h : 0.0f),
                               t[2] + A[2] * e[a] + r * sgnHighZ};
        CarveSetPlane(planes[n++], u[0], u[1], u[2], high);
    }
    const float bmin[3] = {boundsMin.x - center[0], boundsMin.y - center[1], boundsMin.z - center[2]};
    const float bmax[3] = {boundsMax.x - center[0], boundsMax.y - center[1], boundsMax.z - center[2]};
    // Padding slanted faces leaves corners that stick out beyond the padded world bounds, and
    // these extra planes trim them. They are skipped where a box face already does nearly the same
    // job.
    for (int w = 0; w < 3; ++w) {
        bool aligned = false;
        for (int a = 0; a < 3; ++a) aligned = aligned || std::fabs(units[a][w]) > kCarveCos10;
        if (aligned) continue;
        float normal[3] = {0, 0, 0};
        const float lowPad = w == 1 ? h : r;
        const float highPad = w == 1 ? 0.0f : r;
        float at[3] = {0, 0, 0};
        normal[w] = -1;
        at[w] = bmin[w] - lowPad;
        CarveSetPlane(planes[n++], normal[0], normal[1], normal[2], at);
        normal[w] = 1;
        at[w] = bmax[w] + highPad;
        CarveSetPlane(planes[n++], normal[0], normal[1], normal[2], at);
    }
    return n;
}

// 0xffff marks the end of a hash chain. m_Next has an entry for each possible 16-bit index, so
// linking never has to grow it. A cell size that isn't positive is replaced by 1 to keep the
// divisions valid.
CarveMesh::CarveMesh(float cellSize)
    : m_First(kHashBuckets, 0xffff), m_Next(65536, 0xffff), m_CellSize(cellSize > 0 ? cellSize : 1.0f) {}

// Rounds to the nearest grid multiple, halves going up: with a cell of 0.25, 0.3 becomes 0.25 and
// 0.375 becomes 0.5.
float CarveMesh::Snap(float x) const { return m_CellSize * std::floor(x / m_CellSize + 0.5f); }

// Uses the same rounding as Snap, so a point and its snapped form aim at the same cell. The cast
// goes through int32_t because converting a negative float straight to an unsigned type is
// undefined. The final mask works only if kHashBuckets is a power of two.
uint32_t CarveMesh::HashCell(const float* p) const {
    const uint32_t ix = static_cast<uint32_t>(static_cast<int32_t>(std::floor(p[0] / m_CellSize + 0.5f)));
    const uint32_t iy = static_cast<uint32_t>(static_cast<int32_t>(std::floor(p[1] / m_CellSize + 0.5f)));
    const uint32_t iz = static_cast<uint32_t>(static_cast<int32_t>(std::floor(p[2] / m_CellSize + 0.5f)));
    return (ix * 0x8DA6B343u + iy * 0xD8163841u + iz * 0xCB1AB31Fu) & (kHashBuckets - 1);
}

void CarveMesh::Link(uint16_t index, const float* snapped) {
    const uint32_t bucket = HashCell(snapped);
    m_Next[index] = m_First[bucket];
    m_First[bucket] = index;
}

// Adds a vertex without looking for an equal one, so the n-th call on an empty mesh gets index n -
// 1. When the mesh is full it sets m_Overflow and returns 0xffff, which isn't a usable index.
uint16_t CarveMesh::AppendVertex(const float* p) {
    const int count = GetVertCount();
    if (count >= kMaxVerts) {
        m_Overflow = true;
        return 0xffff;
    }
    const float s[3] = {Snap(p[0]), Snap(p[1]), Snap(p[2])};
    m_Verts.insert(m_Verts.end(), s, s + 3);
    Link(static_cast<uint16_t>(count), s);
    return static_cast<uint16_t>(count);
}

// Returns the existing vertex at the same grid point, or appends a new one. This is what lets
// pieces cut from neighbouring polygons share indices, which BuildAdjacency needs to link them.
uint16_t CarveMesh::AddVertex(const float* p) {
    const float s[3] = {Snap(p[0]), Snap(p[1]), Snap(p[2])};
    for (uint16_t i = m_First[HashCell(s)]; i != 0xffff; i = m_Next[i]) {
        if (CarvePointsEqual(&m_Verts[i * 3], s)) return i;
    }
    return AppendVertex(s);
}

void CarveMesh::Reserve(int polys, int verts) {
    m_Polys.reserve(static_cast<size_t>(polys));
    m_Sources.reserve(static_cast<size_t>(polys));
    m_Verts.reserve(static_cast<size_t>(verts) * 3);
}

// Takes the tile's own vertex indices unchanged, so the tile's vertices must have been appended
// first, in order. m_Polys and m_Sources are parallel and have to grow together.
void CarveMesh::AddTilePolygon(const uint16_t* verts, int n, int source) {
    Polygon p{};
    p.vertCount = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) p.verts[i] = verts[i];
    p.carved = 0;
    m_Polys.push_back(p);
    m_Sources.push_back(source);
}

// Adds a piece made by carving, looking up or creating its vertices by position. The source index
// leads back to the tile polygon from which area and height detail are taken.
void CarveMesh::AddPolygon(const Points& points, int source) {
    Polygon p{};
    const int n = static_cast<int>(points.size() / 3);
    p.vertCount = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) p.verts[i] = AddVertex(&points[i * 3]);
    p.carved = 1;
    m_Polys.push_back(p);
    m_Sources.push_back(source);
}

// Returns a copy, because AddPolygon can reallocate the vertex array while the caller is still
// using the points.
CarveMesh::Points CarveMesh::GetPolygonPoints(int i) const {
    const Polygon& p = m_Polys[i];
    Points points;
    points.reserve(static_cast<size_t>(p.vertCount) * 3);
    for (int k = 0; k < p.vertCount; ++k)
        points.insert(points.end(), &m_Verts[p.verts[k] * 3], &m_Verts[p.verts[k] * 3] + 3);
    return points;
}

// Fills an empty mesh. Vertices go through AppendVertex rather than AddVertex: merging two that
// snap to the same point would shift the later indices and break the tile's polygon references.
bool LoadTileIntoCarveMesh(const MeshTile* tile, CarveMesh& mesh, const float* center) {
    if (tile == nullptr || tile->header == nullptr) return false;
    const TileHeader* h = tile->header;
    mesh.Reserve(h->offMeshBase, h->vertCount);
    for (int i = 0; i < h->vertCount; ++i) {
        const float* v = &tile->verts[i * 3];
        const float p[3] = {v[0] - center[0], v[1] - center[1], v[2] - center[2]};
        mesh.AppendVertex(p);
    }
    // Polygons from offMeshBase on are connections, not ground; they are left out here and copied
    // from the old tile when the new one is written.
    for (int i = 0; i < h->offMeshBase; ++i) mesh.AddTilePolygon(tile->polys[i].verts, tile->polys[i].vertCount, i);
    return true;
}

// Reduces points to the part inside all planes, leaving it empty if there is none. codes[i]
// describes the edge that ends at point i: a value below 0x80 is the original polygon edge ending
// at that corner, and 0x80 | p is an edge created by plane p. TriangulateRemainder depends on
// these codes staying in step with the points.
void ClipPolygonByObstacle(CarveMesh::Points& points, std::vector<uint8_t>& codes, const CarvePlane* planes,
                           int planeCount, float cellSize) {
    for (int p = 0; p < planeCount; ++p) {
        const int n = static_cast<int>(points.size() / 3);
        if (n <= 1) return;
        // A convex polygon gains at most one corner per plane, so 6 corners cut by 12 planes end
        // with no more than 18.
        float dist[24];
        float maxd = -1e30f, mind = 1e30f;
        for (int i = 0; i < n; ++i) {
            const float* v = &points[i * 3];
            float d = planes[p].n[0] * v[0] + planes[p].n[1] * v[1] + planes[p].n[2] * v[2] + planes[p].d;
            // Points nearer than one cell count as lying on the plane, which avoids new vertices
            // that would snap onto existing ones.
            if (std::fabs(d) < cellSize) d = 0;
            dist[i] = d;
            maxd = std::max(maxd, d);
            mind = std::min(mind, d);
        }
        // The whole polygon is behind this plane, so the plane cuts nothing off.
        if (maxd < 0) continue;
        if (mind > 0) {
            points.clear();
            codes.clear();
            return;
        }
        CarveMesh::Points out;
        std::vector<uint8_t> outCodes;
        const uint8_t planeCode = static_cast<uint8_t>(0x80 | p);
        for (int i = 0; i < n; ++i) {
            const int prev = (i + n - 1) % n;
            const float dp = dist[prev], dc = dist[i];
            const float* pp = &points[prev * 3];
            const float* pc = &points[i * 3];
            if (dc < 0 && dp > 0) {
                // m is the weight of the outside point in both branches. With dp = 3 and dc = -1
                // it is 0.25, and 0.25 * 3 + 0.75 * -1 = 0 lies on the plane. A neighbour that
                // walks the shared edge the other way therefore uses the same weights.
                const float m = -dc / (dp - dc);
                for (int k = 0; k < 3; ++k) out.push_back(pp[k] * m + pc[k] * (1 - m));
                outCodes.push_back(planeCode);
            } else if (dc > 0 && dp < 0) {
                const float m = -dp / (dc - dp);
                for (int k = 0; k < 3; ++k) out.push_back(pp[k] * (1 - m) + pc[k] * m);
                // The edge leaving the obstacle still runs along the old edge, so it keeps that
                // edge's code; the plane's code goes to the point where the outline comes back in.
                outCodes.push_back(codes[i]);
            }
            if (dc <= 0) {
                out.insert(out.end(), pc, pc + 3);
                outCodes.push_back((dp > 0 && dc == 0) ? planeCode : codes[i]);
            }
        }
        points.swap(out);
        codes.swap(outCodes);
    }
}

// Builds triangles between the outer polygon P and the clipped part Q, which lies inside it.
// Corners of Q are snapped to the mesh grid, while corners of P come from the mesh and already
// are.
std::vector<CarveMesh::Points> TriangulateRemainder(const CarveMesh& mesh, const CarveMesh::Points& P,
                                                    const CarveMesh::Points& Q, const std::vector<uint8_t>& codes,
                                                    const CarvePlane* planes) {
    std::vector<CarveMesh::Points> tris;
    const int k = static_cast<int>(P.size() / 3);
    const int m = static_cast<int>(Q.size() / 3);
    bool used[6] = {false, false, false, false, false, false};
    // used[e] means that the edge of P ending at corner e is taken: code 2, for instance, marks
    // the edge from corner 1 to corner 2. Such an edge borders Q and must not get a triangle.
    for (int i = 0; i < m; ++i) {
        if (!(codes[i] & 0x80) && codes[i] < k) used[codes[i]] = true;
    }
    auto snapped = [&mesh](const float* q, float* out) {
        for (int a = 0; a < 3; ++a) out[a] = mesh.Snap(q[a]);
    };
    // Adds (q, a, b) unless its area is zero before or after snapping q; false when dropped.
    auto add = [&](const float* q, const float* a, const float* b) {
        if (CarveZeroArea(q, a, b)) return false;
        float qs[3];
        snapped(q, qs);
        if (CarveZeroArea(qs, a, b)) return false;
        tris.push_back(CarveMesh::Points{qs[0], qs[1], qs[2], a[0], a[1], a[2], b[0], b[1], b[2]});
        return true;
    };
    auto addQQ = [&](const float* q0, const float* q1, const float* a) {
        if (CarveZeroArea(q0, q1, a)) return false;
        float s0[3], s1[3];
        snapped(q0, s0);
        snapped(q1, s1);
        if (CarveZeroArea(s0, s1, a)) return false;
        tris.push_back(CarveMesh::Points{s0[0], s0[1], s0[2], s1[0], s1[1], s1[2], a[0], a[1], a[2]});
        return true;
    };
    if (m == 1) {
        for (int v = 0; v < k; ++v) {
            if (!used[v]) add(&Q[0], &P[v * 3], &P[((v + 1) % k) * 3]);
        }
        return tris;
    }
    // For corner j of Q, A[j] is the P corner joined to the cut edge ending at j, and B[j] the one
    // joined to the cut edge starting at j. -1 means that there is no such edge.
    std::vector<int> A(static_cast<size_t>(m), -1), B(static_cast<size_t>(m), -1);
    for (int i = 0; i < m; ++i) {
        if (!(codes[i] & 0x80)) continue;
        const CarvePlane& plane = planes[codes[i] & 0x7f];
        const int g = (i + m - 1) % m;
        int l = -1;
        float best = 0;
        // Picks the corner of P farthest outside the cutting plane; on a tie the lowest index
        // wins.
        for (int v = 0; v < k; ++v) {
            const float* pv = &P[v * 3];
            const float d = plane.n[0] * pv[0] + plane.n[1] * pv[1] + plane.n[2] * pv[2] + plane.d;
            if (d > 0 && (l < 0 || d > best)) {
                best = d;
                l = v;
            }
        }
        if (l < 0) continue;
        A[i] = l;
        B[g] = l;
        addQQ(&Q[i * 3], &Q[g * 3], &P[l * 3]);
    }
    for (int j = 0; j < m; ++j) {
        if (A[j] == -1 || B[j] == -1 || A[j] == B[j]) continue;
        // Fans from corner j over the edges of P, forwards from A[j] towards B[j]. It stops at an
        // edge that is already taken or at a triangle that add refuses.
        for (int v = A[j];;) {
            const int w = (v + 1) % k;
            if (used[w]) break;
            if (!add(&Q[j * 3], &P[v * 3], &P[w * 3])) break;
            used[w] = true;
            v = w;
            if (w == B[j]) break;
        }
        // Walks back from B[j] to pick up edges that the forward walk didn't reach. The used flags
        // keep an edge from getting two triangles.
        for (int v = B[j];;) {
            const int u = (v + k - 1) % k;
            if (used[v]) break;
            if (!add(&Q[j * 3], &P[u * 3], &P[v * 3])) break;
            used[v] = true;
            v = u;
            if (u == A[j]) break;
        }
    }
    return tris;
}

// Joins two polygons across a shared edge if the result is convex and has at most 6 corners. The
// shared corners count once, so 4 + 4 gives 6 and is allowed, while 5 + 4 gives 7 and is refused.
// On failure merged is left untouched.
bool TryMergePolygons(const CarveMesh::Points& A, const CarveMesh::Points& B, CarveMesh::Points& merged) {
    const int a = static_cast<int>(A.size() / 3), b = static_cast<int>(B.size() / 3);
    if (a <= 2 || b <= 2 || a + b - 2 > 6) return false;
    int ei = -1, ej = -1;
    for (int i = 0; i < a && ei < 0; ++i) {
        for (int j = 0; j < b; ++j) {
            // Both polygons wind the same way, so the shared edge runs in opposite directions in
            // them.
            if (CarvePointsEqual(&A[i * 3], &B[((j + 1) % b) * 3]) &&
                CarvePointsEqual(&A[((i + 1) % a) * 3], &B[j * 3])) {
                ei = i;
                ej = j;
                break;
            }
        }
    }
    if (ei < 0) return false;
    auto pa = [&](int i) { return &A[(((i % a) + a) % a) * 3]; };
    auto pb = [&](int j) { return &B[(((j % b) + b) % b) * 3]; };
    // Only the two corners at the ends of the shared edge change their angle, so they are tested
    // first.
    if (CarveCross(pa(ei - 1), pa(ei), pb(ej + 2)) <= 0) return false;
    if (CarveCross(pa(ei + 1), pa(ei + 2), pb(ej - 1)) <= 0) return false;
    CarveMesh::Points out;
    // Each polygon gives all its corners but one: A leaves out corner ei and B supplies it as ej +
    // 1, while B leaves out ej, which A supplies as ei + 1.
    for (int i = 0; i < a - 1; ++i) out.insert(out.end(), pa(ei + 1 + i), pa(ei + 1 + i) + 3);
    for (int j = 0; j < b - 1; ++j) out.insert(out.end(), pb(ej + 1 + j), pb(ej + 1 + j) + 3);
    const int n = a + b - 2;
    for (int c = 0; c < n; ++c) {
        const float* prev = &out[((c + n - 1) % n) * 3];
        const float* cur = &out[c * 3];
        const float* next = &out[((c + 1) % n) * 3];
        // The small positive limit also refuses nearly straight corners, not just inward ones.
        if (CarveCross(prev, cur, next) <= 0.01f) return false;
    }
    merged.swap(out);
    return true;
}

// Greedy: each piece absorbs whatever fits, and a candidate refused once isn't tried again after
// the piece has grown.
void MergeIntoConvexPolygons(std::vector<CarveMesh::Points>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        CarveMesh::Points current = list[i];
        // Going from the end downwards keeps the indices still to be visited valid when an entry
        // is erased.
        for (size_t j = list.size() - 1; j > i; --j) {
            CarveMesh::Points merged;
            if (TryMergePolygons(current, list[j], merged)) {
                current.swap(merged);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
        list[i] = current;
    }
}

// Returns true if at least one polygon was cut. Pieces are appended behind start, so the current
// obstacle doesn't see them but the next one does.
bool CarveMesh::Carve(const std::vector<std::vector<CarvePlane>>& obstacles) {
    bool changed = false;
    for (const std::vector<CarvePlane>& planes : obstacles) {
        const int start = static_cast<int>(m_Polys.size());
        int cuts = 0;
        for (int k = 0; k < start; ++k) {
            Points P = GetPolygonPoints(k);
            Points Q = P;
            std::vector<uint8_t> codes(static_cast<size_t>(m_Polys[k].vertCount));
            for (size_t c = 0; c < codes.size(); ++c) codes[c] = static_cast<uint8_t>(c);
            ClipPolygonByObstacle(Q, codes, planes.data(), static_cast<int>(planes.size()), m_CellSize);
            if (Q.empty()) continue;
            // A polygon that only touches the obstacle (the part inside has no area) stays whole:
            // re-tessellating around a degenerate part would drop area.
            float twiceArea = 0;
            const size_t nq = Q.size() / 3;
            for (size_t a = 0, b = nq - 1; a < nq; b = a++)
                twiceArea += Q[b * 3] * Q[a * 3 + 2] - Q[a * 3] * Q[b * 3 + 2];
            if (std::fabs(twiceArea) < m_CellSize * m_CellSize) continue;
            std::vector<Points> pieces = TriangulateRemainder(*this, P, Q, codes, planes.data());
            MergeIntoConvexPolygons(pieces);
            const int source = m_Sources[k];
            for (const Points& piece : pieces) AddPolygon(piece, source);
            changed = true;
            // The first cuts slots are free to discard. An uncut polygon in slot cuts moves into
            // the hole at k: cutting 0 and 2 out of 0 to 3 copies 1 into slot 2, and erasing two
            // slots leaves 1, 3 and the new pieces. The order of uncut polygons can change.
            if (cuts != k) {
                m_Polys[k] = m_Polys[cuts];
                m_Sources[k] = m_Sources[cuts];
            }
            ++cuts;
            // Pieces may now hold the index 0xffff, so the mesh must not be read further; the
            // caller checks Overflowed and drops it.
            if (m_Overflow) return changed;
        }
        m_Polys.erase(m_Polys.begin(), m_Polys.begin() + cuts);
        m_Sources.erase(m_Sources.begin(), m_Sources.begin() + cuts);
    }
    return changed;
}

// Drops vertices that no polygon uses and renumbers the rest in order of first use. The hash
// chains keep the old indices, so no vertex may be added or looked up afterwards.
void CarveMesh::CompactVertices() {
    std::vector<int32_t> remap(m_Verts.size() / 3, -1);
    std::vector<float> verts;
    int next = 0;
    for (Polygon& p : m_Polys) {
        for (int k = 0; k < p.vertCount; ++k) {
            int32_t& r = remap[p.verts[k]];
            if (r < 0) {
                r = next++;
                verts.insert(verts.end(), &m_Verts[p.verts[k] * 3], &m_Verts[p.verts[k] * 3] + 3);
            }
            p.verts[k] = static_cast<uint16_t>(r);
        }
    }
    m_Verts.swap(verts);
}

// Fills neis with the neighbour's index plus one, leaving 0 for an edge without a neighbour. Each
// edge is stored once, under its lower vertex index, by the polygon that walks it upwards.
void CarveMesh::BuildAdjacency() {
    struct Edge {
        uint16_t vert[2];
        uint16_t poly[2];
        uint16_t polyEdge[2];
    };
    const int nverts = GetVertCount();
    std::vector<uint16_t> firstEdge(static_cast<size_t>(nverts), 0xffff);
    std::vector<uint16_t> nextEdge;
    std::vector<Edge> edges;
    edges.reserve(m_Polys.size() * 6);
    for (size_t j = 0; j < m_Polys.size(); ++j) {
        Polygon& p = m_Polys[j];
        for (int k = 0; k < 6; ++k) p.neis[k] = 0;
        for (int k = 0; k < p.vertCount; ++k) {
            const uint16_t a = p.verts[k], b = p.verts[(k + 1) % p.vertCount];
            if (a < b) {
                edges.push_back(Edge{{a, b}, {static_cast<uint16_t>(j), 0xffff}, {static_cast<uint16_t>(k), 0xffff}});
                nextEdge.push_back(firstEdge[a]);
                firstEdge[a] = static_cast<uint16_t>(edges.size() - 1);
            }
        }
    }
    // The polygon on the other side walks the same edge downwards, so this pass looks it up under
    // the lower index b and adds itself as the second owner.
    for (size_t j = 0; j < m_Polys.size(); ++j) {
        const Polygon& p = m_Polys[j];
        for (int k = 0; k < p.vertCount; ++k) {
            const uint16_t a = p.verts[k], b = p.verts[(k + 1) % p.vertCount];
            if (a <= b) continue;
            for (uint16_t e = firstEdge[b]; e != 0xffff; e = nextEdge[e]) {
                if (edges[e].vert[1] == a) {
                    edges[e].poly[1] = static_cast<uint16_t>(j);
                    edges[e].polyEdge[1] = static_cast<uint16_t>(k);
                    break;
                }
            }
        }
    }
    for (const Edge& e : edges) {
        if (e.poly[1] == 0xffff) continue;
        m_Polys[e.poly[0]].neis[e.polyEdge[0]] = static_cast<uint16_t>(e.poly[1] + 1);
        m_Polys[e.poly[1]].neis[e.polyEdge[1]] = static_cast<uint16_t>(e.poly[0] + 1);
    }
}

void CarveMesh::Finalize() {
    CompactVertices();
    BuildAdjacency();
}

// Turns the finalised mesh into tile data, with size returned in dataSize. Returns null after
// logging an error when there are too many polygons. The old tile must still be loaded, since
// area, detail and connections are read from it.
uint8_t* BuildCarvedTileData(const CarveMesh& mesh, const MeshTile* tile, const float* center, int maxPolys,
                             int* dataSize) {
    const TileHeader* h = tile->header;
    const int P = static_cast<int>(mesh.GetPolygons().size());
    const int c = h->offMeshConCount;
    // The tile store addresses at most maxPolys polygons per tile, connections included.
    const int limit = std::min(kCarveMaxPolys, maxPolys - c);
    if (P > limit) {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "NavMesh carving failed. Too many polygons created (%i where maximum is %i)", P, limit);
        ErrorString(message);
        return nullptr;
    }
    const bool heightMesh = (h->flags & kTileHasHeightMesh) != 0;
    TileWriterInput in;
    in.header = *h;
    const std::vector<float>& verts = mesh.GetVerts();
    in.verts.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) in.verts[i] = verts[i] + center[i % 3];
    const float eps = 0.01f;
    for (int j = 0; j < P; ++j) {
        const CarveMesh::Polygon& cp = mesh.GetPolygons()[j];
        const int source = mesh.GetSources()[j];
        const Poly& src = tile->polys[source];
        Poly p{};
        p.vertCount = cp.vertCount;
        for (int k = 0; k < cp.vertCount; ++k) {
            p.verts[k] = cp.verts[k];
            p.neis[k] = cp.neis[k];
            // Edges without a neighbour inside the tile are tested against its four sides, so that
            // they can link to adjoining tiles. The direction test uses the winding: on the bmax x
            // side, for example, an outline edge runs towards smaller z.
            if (p.neis[k] != 0) continue;
            const float* a = &in.verts[cp.verts[k] * 3];
            const float* b = &in.verts[cp.verts[(k + 1) % cp.vertCount] * 3];
            if (b[2] < a[2] && std::fabs(a[0] - h->bmax[0]) <= eps && std::fabs(b[0] - h->bmax[0]) <= eps)
                p.neis[k] = kExternalLink | 0;
            else if (b[0] > a[0] && std::fabs(a[2] - h->bmax[2]) <= eps && std::fabs(b[2] - h->bmax[2]) <= eps)
                p.neis[k] = kExternalLink | 2;
            else if (b[2] > a[2] && std::fabs(a[0] - h->bmin[0]) <= eps && std::fabs(b[0] - h->bmin[0]) <= eps)
                p.neis[k] = kExternalLink | 4;
            else if (b[0] < a[0] && std::fabs(a[2] - h->bmin[2]) <= eps && std::fabs(b[2] - h->bmin[2]) <= eps)
                p.neis[k] = kExternalLink | 6;
        }
        p.SetArea(src.GetArea());
        p.SetType(kPolyTypeGround);
        // Flags are rebuilt from the area, so other flags on the source polygon aren't carried
        // over. The area must be below 32 for the shift to be valid.
        p.flags = 1u << src.GetArea();
        in.polys.push_back(p);

        PolyDetail pd{};
        const bool hasSourceDetail = source < h->detailMeshCount;
        const PolyDetail* sd = hasSourceDetail ? &tile->detailMeshes[source] : nullptr;
        // Without a height mesh a carved piece gets a plain fan from its corner 0. Five corners
        // give the triangles 0-1-2, 0-2-3 and 0-3-4 with flags 5, 4 and 20.
        if (!heightMesh && cp.carved) {
            pd.vertBase = 0;
            pd.vertCount = 0;
            pd.triBase = static_cast<uint32_t>(in.detailTris.size());
            pd.triCount = static_cast<uint16_t>(cp.vertCount - 2);
            for (int k = 0; k <= cp.vertCount - 3; ++k) {
                uint16_t flags = 4;
                if (k == 0) flags |= 1;
                if (k == cp.vertCount - 3) flags |= 16;
                in.detailTris.push_back(
                    DetailTri{{0, static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + 2)}, flags});
            }
        } else if (sd != nullptr) {
            pd.vertBase = static_cast<uint32_t>(in.detailVerts.size() / 3);
            pd.vertCount = sd->vertCount;
            in.detailVerts.insert(in.detailVerts.end(), &tile->detailVerts[sd->vertBase * 3],
                                  &tile->detailVerts[(sd->vertBase + sd->vertCount) * 3]);
            pd.triBase = static_cast<uint32_t>(in.detailTris.size());
            // Detail indices count the polygon's corners first and its extra vertices after them,
            // so a new corner count shifts the extras. From 4 corners to 6 the shift is 2, and
            // index 4 becomes 6. For an uncarved polygon it is 0.
            const int shift = cp.vertCount - src.vertCount;
            for (int t = 0; t < sd->triCount; ++t) {
                DetailTri tri = tile->detailTris[sd->triBase + t];
                bool keep = true;
                if (heightMesh && cp.carved) {
                    for (uint16_t& v : tri.v) {
                        const int moved = static_cast<int>(v) + shift;
                        // A triangle that named the old polygon's own corners has no vertex left to name.
                        if (v < src.vertCount || moved < cp.vertCount) keep = false;
                        v = static_cast<uint16_t>(std::max(0, moved));
                    }
                    tri.flags = 0;
                }
                if (keep) in.detailTris.push_back(tri);
            }
            pd.triCount = static_cast<uint16_t>(in.detailTris.size() - pd.triBase);
        } else {
            pd.triBase = static_cast<uint32_t>(in.detailTris.size());
        }
        in.detailMeshes.push_back(pd);
    }
    for (int i = 0; i < c; ++i) {
        const OffMeshConnection& con = tile->offMeshCons[i];
        in.offMeshPolys.push_back(tile->polys[con.poly]);
        const Poly& cpoly = tile->polys[con.poly];
        // The end points come from the old tile, because compaction keeps only vertices used by
        // ground polygons.
        for (int e = 0; e < 2; ++e) {
            const float* v = &tile->verts[cpoly.verts[e] * 3];
            in.offMeshVerts.insert(in.offMeshVerts.end(), v, v + 3);
        }
        in.offMeshCons.push_back(con);
    }
    return WriteTileData(in, dataSize);
}

// Returns true only when the tile has been replaced. matrices holds 16 floats per obstacle, and
// the other arrays one entry each.
bool CarveNavMeshTile(const MeshTile* tile, NavMeshStore& mesh, int count, const float* matrices,
                      const Vector3f* extents, const Vector3f* boundsMin, const Vector3f* boundsMax) {
    if (count == 0 || tile == nullptr || tile->header == nullptr) return false;
    const TileHeader* h = tile->header;
    const float center[3] = {(h->bmin[0] + h->bmax[0]) * 0.5f, (h->bmin[1] + h->bmax[1]) * 0.5f,
                             (h->bmin[2] + h->bmax[2]) * 0.5f};
    std::vector<std::vector<CarvePlane>> obstacles;
    for (int i = 0; i < count; ++i) {
        CarvePlane planes[12];
        const int n = BuildCarvePlanes(&matrices[i * 16], extents[i], boundsMin[i], boundsMax[i], center,
                                       h->walkableRadius, h->walkableHeight, planes);
        // A box with a degenerate axis yields no planes and is left out; an empty plane set would
        // clip nothing and swallow whole polygons.
        if (n > 0) obstacles.emplace_back(planes, planes + n);
    }
    // The grid is about 1/16384 of the tile's width, adjusted so that a whole number of cells fits
    // one unit. A width of 100 gives 163.84, cut to 163, so a cell is 1/163. Very wide or
    // zero-width tiles use a cell of 1.
    const float w = (h->bmax[0] - h->bmin[0]) * (1.0f / 16384.0f);
    const int inv = w > 0 ? static_cast<int>(1.0f / w) : 0;
    CarveMesh carve(inv > 0 ? 1.0f / static_cast<float>(inv) : 1.0f);
    if (!LoadTileIntoCarveMesh(tile, carve, center)) return false;
    if (!carve.Carve(obstacles)) return false;
    if (carve.Overflowed()) {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "NavMesh carving failed. Too many vertices created (%i where maximum is %i)",
                      carve.GetVertCount(), static_cast<int>(CarveMesh::kMaxVerts) - 1);
        ErrorString(message);
        return false;
    }
    carve.Finalize();
    int size = 0;
    // Decoding a reference with all bits set gives the highest polygon index the store can
    // address; with 10 polygon bits that would be 1023, hence 1024 polygons.
    const int maxPolys = static_cast<int>(mesh.DecodePoly(0xffffffffu)) + 1;
    uint8_t* data = BuildCarvedTileData(carve, tile, center, maxPolys, &size);
    if (data == nullptr) return false;
    // The new data is complete by now, which matters because building it reads the old tile. The
    // old reference is passed on to AddTile.
    const TileRef ref = mesh.GetTileRef(tile);
    mesh.RemoveTile(ref, nullptr, nullptr);
    if (StatusFailed(mesh.AddTile(data, size, kTileFreeData, ref, nullptr))) {
        // AddTile didn't take the buffer over, so it is released here.
        NavFree(data);
        return false;
    }
    return true;
}
