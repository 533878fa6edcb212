/*
 * Turns the alpha of a sprite image into closed outlines and, on request, into a triangle mesh.
 * Trace marks the corners of solid pixels in one grid, copies it as a work grid, and follows one
 * contour after another there; removing a contour inverts what it encloses, so its holes come up
 * next as regions of their own. Each accepted contour becomes an OutlinePath, which straightens
 * pixel steps, applies the offset and keeps that result as the source for simplification.
 * Simplification runs after the last contour is found, because automatic detail depends on all
 * paths together. Outer contours run with positive area and holes with negative area, and the
 * normals, vertex sides and triangulation rely on that. GetPath, GetBounds and Triangulate read
 * the stored paths, so they need a Trace first.
 */
#include "Runtime/Meshes/Sprites/OutlineTracer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <queue>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Meshes/Sprites/PolygonTessellator.h"

namespace {

// The neighbour directions D0-D7, turning counter-clockwise from west.
constexpr int kOutlineDirX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kOutlineDirY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// Returns -1 for (0, 0) and for steps longer than one cell, so callers have to check before using
// the result as an index.
int OutlineDirectionIndex(int dx, int dy) {
    for (int k = 0; k < 8; ++k)
        if (kOutlineDirX[k] == dx && kOutlineDirY[k] == dy) return k;
    return -1;
}

// Distance in units in the last place between two floats (sign-magnitude order).
int64_t OutlineUlpDistance(float a, float b) {
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Negative floats are mirrored so that integer order follows float order and -0 and +0 both
    // map to 0. The 64-bit type keeps the difference of two far apart values from overflowing.
    const int64_t la = ia < 0 ? int64_t(INT32_MIN) - ia : ia;
    const int64_t lb = ib < 0 ? int64_t(INT32_MIN) - ib : ib;
    return la > lb ? la - lb : lb - la;
}

// The tolerance scales with the values: near 1 it is about a millionth, but next to 0 it covers
// only the tiniest denormals, so a comparison with 0 is practically exact.
bool OutlineNearlyEqual(float a, float b) { return OutlineUlpDistance(a, b) <= 10; }

// The second addition handles negative indices: -1 in a path of 5 gives 4. n must not be 0.
inline int OutlineWrap(int i, int n) { return ((i % n) + n) % n; }

// The projection is clamped to the segment, so a point beyond an end is measured to that end. A
// segment of zero length gives the distance to a.
float OutlineDistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float lengthSq = dx * dx + dy * dy;
    float t = 0.0f;
    if (lengthSq > 0.0f) t = std::clamp(((px - ax) * dx + (py - ay) * dy) / lengthSq, 0.0f, 1.0f);
    const float cx = ax + dx * t - px, cy = ay + dy * t - py;
    return std::sqrt(cx * cx + cy * cy);
}

// Keeps i1 (and recursively the farthest points between) of the points from i0 to i1, wrapping.
void SplitAtFarthestPoint(const std::vector<OutlinePoint>& points, int i0, int i1, std::vector<int>& kept) {
    const int n = int(points.size());
    for (;;) {
        // With nothing between the two indices only the end is kept. The start is not added here,
        // because the call that ended at it adds it.
        if (i1 == i0 || i1 == OutlineWrap(i0 + 1, n)) {
            kept.push_back(i1);
            return;
        }
        const OutlinePoint& a = points[size_t(i0)];
        const OutlinePoint& b = points[size_t(i1)];
        const float dx = b.x - a.x, dy = b.y - a.y;
        float best = -1.0f;
        int farthest = i0;
        for (int i = i0;; i = OutlineWrap(i + 1, n)) {
            const OutlinePoint& p = points[size_t(i)];
            // The cross product is the distance from the chord multiplied by the chord length,
            // which avoids a square root per point.
            const float d = std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x));
            if (d > best) {
                best = d;
                farthest = i;
            }
            if (i == i1) break;
        }
        // Dividing both sides by the longer axis of the chord shows the rule: a point may lie at
        // most half a pixel off, measured along the shorter axis. For a chord of (4, 2) the limit
        // is 2, and a point at (1, 1) from the start gives |4*1 - 2*1| = 2, so it is dropped.
        if (best <= std::max(std::fabs(dx), std::fabs(dy)) * 0.5f) {
            kept.push_back(i1);
            return;
        }
        // The first part is handled by recursion and the second by the next turn of the loop,
        // which keeps the indices in path order. The farthest point is strictly between the ends
        // here, since both ends have distance 0, so the ranges shrink.
        SplitAtFarthestPoint(points, i0, farthest, kept);
        i0 = farthest;
    }
}

}  // namespace

// --- Grid ------------------------------------------------------------------------------------------

OutlineGrid::OutlineGrid(int width, int height)
    : m_Width(width), m_Height(height), m_Bits((size_t(width) * size_t(height) + 63) / 64, 0) {}

// Cells outside the grid read as unset, so the tracer can probe around corners on the border
// without checks of its own.
bool OutlineGrid::Get(int x, int y) const {
    if (!InRange(x, y)) return false;
    // Cells are numbered row by row: in a grid 10 wide, (3, 2) is bit 23 of word 0.
    const size_t bit = size_t(x) + size_t(y) * size_t(m_Width);
    return (m_Bits[bit >> 6] >> (bit & 63)) & 1;
}

void OutlineGrid::Set(int x, int y) {
    if (!InRange(x, y)) return;
    const size_t bit = size_t(x) + size_t(y) * size_t(m_Width);
    m_Bits[bit >> 6] |= uint64_t(1) << (bit & 63);
}

void OutlineGrid::Toggle(int x, int y) {
    if (!InRange(x, y)) return;
    const size_t bit = size_t(x) + size_t(y) * size_t(m_Width);
    m_Bits[bit >> 6] ^= uint64_t(1) << (bit & 63);
}

void OutlineGrid::Clear(int x, int y) {
    if (!InRange(x, y)) return;
    const size_t bit = size_t(x) + size_t(y) * size_t(m_Width);
    m_Bits[bit >> 6] &= ~(uint64_t(1) << (bit & 63));
}

// Finds the lowest row and, in it, the lowest x. The cell to the west of the result is therefore
// unset or outside, which TraceNextContour uses as its starting direction.
bool OutlineGrid::FindFirstSet(int& x, int& y) const {
    for (size_t word = 0; word < m_Bits.size(); ++word) {
        // Skipping empty words is also required for correctness, as __builtin_ctzll is undefined
        // for 0.
        if (m_Bits[word] == 0) continue;
        const size_t bit = word * 64 + size_t(__builtin_ctzll(m_Bits[word]));
        x = int(bit % size_t(m_Width));
        y = int(bit / size_t(m_Width));
        return true;
    }
    return false;
}

// Computes the distance to the nearest solid pixel in horizontal and vertical steps. The first
// sweep carries distances from lower x and y, the second from higher x and y, so two sweeps are
// enough for every direction.
void ComputeCityBlockDistances(const std::vector<uint8_t>& solid, int w, int h, std::vector<int>& distances) {
    // Far enough that a crop without solid pixels never comes within the largest extrusion (32).
    const int far = w + h + 64;
    distances.assign(size_t(w) * size_t(h), far);
    for (size_t i = 0; i < distances.size(); ++i)
        if (solid[i]) distances[i] = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& d = distances[size_t(y) * w + x];
            if (y > 0) d = std::min(d, distances[size_t(y - 1) * w + x] + 1);
            if (x > 0) d = std::min(d, distances[size_t(y) * w + x - 1] + 1);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& d = distances[size_t(y) * w + x];
            if (y + 1 < h) d = std::min(d, distances[size_t(y + 1) * w + x] + 1);
            if (x + 1 < w) d = std::min(d, distances[size_t(y) * w + x + 1] + 1);
        }
}

// Sets the four corners of each solid pixel, so the grid is one larger than the image in both
// directions and contours run along the outer edges of pixels. Pixel (2, 3) sets (2, 3), (3, 3),
// (2, 4) and (3, 4). A gap one pixel wide between two solid pixels has no corner of its own and
// closes. Alpha equal to the tolerance does not count as solid.
OutlineGrid OutlineGrid::FromAlpha(const ColorRGBA32* pixels, int w, int h, int alphaTolerance, int extrusion) {
    std::vector<uint8_t> solid(size_t(w) * size_t(h));
    for (size_t i = 0; i < solid.size(); ++i) solid[i] = pixels[i].a > alphaTolerance ? 1 : 0;
    // Extrusion grows the solid area in a diamond shape and stays inside the image, because only
    // existing pixels are marked.
    if (extrusion != 0 && w != 0 && h != 0) {
        std::vector<int> distances;
        ComputeCityBlockDistances(solid, w, h, distances);
        for (size_t i = 0; i < solid.size(); ++i)
            if (distances[i] <= extrusion) solid[i] = 1;
    }
    OutlineGrid grid(w + 1, h + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!solid[size_t(y) * w + x]) continue;
            grid.Set(x, y);
            grid.Set(x + 1, y);
            grid.Set(x, y + 1);
            grid.Set(x + 1, y + 1);
        }
    return grid;
}

// --- Point helpers ---------------------------------------------------------------------------------

void ComputeVertexNormal(std::vector<OutlinePoint>& points, int i) {
    const int n = int(points.size());
    const OutlinePoint& p = points[size_t(OutlineWrap(i - 1, n))];
    OutlinePoint& t = points[size_t(i)];
    const OutlinePoint& nx = points[size_t(OutlineWrap(i + 1, n))];
    // Each edge rotated clockwise by a quarter turn: (x, y) -> (y, -x).
    auto edgeNormal = [](float ex, float ey, float& ox, float& oy) {
        // Each edge normal has unit length before the sum, so a long edge does not pull the vertex
        // normal towards itself.
        const float length = std::sqrt(ex * ex + ey * ey);
        if (length <= 1e-5f) {
            ox = oy = 0.0f;
            return;
        }
        ox = ey / length;
        oy = -ex / length;
    };
    float ax, ay, bx, by;
    edgeNormal(t.x - p.x, t.y - p.y, ax, ay);
    edgeNormal(nx.x - t.x, nx.y - t.y, bx, by);
    const float sx = ax + bx, sy = ay + by;
    const float length = std::sqrt(sx * sx + sy * sy);
    // The two normals cancel where the path turns straight back. A zero normal then leaves the
    // point in place when it is offset.
    if (length <= 1e-5f) {
        t.normalX = t.normalY = 0.0f;
    } else {
        t.normalX = sx / length;
        t.normalY = sy / length;
    }
}

void ComputeVertexSide(std::vector<OutlinePoint>& points, int i) {
    const int n = int(points.size());
    const OutlinePoint& p = points[size_t(OutlineWrap(i - 1, n))];
    OutlinePoint& t = points[size_t(i)];
    const OutlinePoint& nx = points[size_t(OutlineWrap(i + 1, n))];
    // Positive when the vertex lies to the left of the line from its previous to its next point.
    // On a contour with positive area that is a reflex vertex, stored as side 1, and -1 is convex.
    const float c = (nx.x - p.x) * (t.y - p.y) - (nx.y - p.y) * (t.x - p.x);
    bool left = c > 0.0f;
    // A vertex exactly on that line has no turn to judge by, so the direction of the line alone
    // decides and the side stays defined.
    if (c == 0.0f) left = p.y == nx.y ? nx.x < p.x : nx.y > p.y;
    t.side = left ? 1 : -1;
}

// Replaces the staircase of a traced contour with longer edges. It cuts the path into runs that
// could come from one straight line, then lets SplitAtFarthestPoint keep the points needed within
// each run. It expects whole-number coordinates and leaves normals ready for the offset in the
// constructor.
void ReducePixelSteps(std::vector<OutlinePoint>& points) {
    const int n = int(points.size());
    if (n < 3) return;
    // Direction label of every edge (0: zero length).
    std::vector<int> labels(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const OutlinePoint& a = points[size_t(i)];
        const OutlinePoint& b = points[size_t(OutlineWrap(i + 1, n))];
        const int dx = int(a.x - b.x), dy = int(a.y - b.y);
        const int k = OutlineDirectionIndex(dx > 0 ? 1 : (dx < 0 ? -1 : 0), dy > 0 ? 1 : (dy < 0 ? -1 : 0));
        labels[size_t(i)] = k < 0 ? 0 : (k + 1) % 8 + 1;  // stored +1 so that 0 means none
    }
    std::vector<int> breaks{0};
    int first = -1;
    uint32_t seen = 0;
    for (int i = 0; i < n; ++i) {
        if (labels[size_t(i)] == 0) continue;
        const int label = labels[size_t(i)] - 1;
        seen |= 1u << label;
        if (first < 0) {
            first = label;
            continue;
        }
        // A straight line drawn in pixels uses at most two directions, and they are neighbours. An
        // unrelated direction, or a third one, therefore ends the run at this point. The additions
        // of 7 and 1 modulo 8 let the first and last label count as neighbours.
        const bool neighbour = label == first || label == (first + 7) % 8 || label == (first + 1) % 8;
        if (!neighbour || __builtin_popcount(seen) > 2) {
            if (i != 0) breaks.push_back(i);
            first = -1;
            seen = 0;
        }
    }
    std::vector<int> kept;
    // The pair of the last break with the first comes first, so point 0 leads the reduced path.
    for (size_t b = 0; b < breaks.size(); ++b)
        SplitAtFarthestPoint(points, breaks[(b + breaks.size() - 1) % breaks.size()], breaks[b], kept);
    std::vector<OutlinePoint> reduced;
    reduced.reserve(kept.size());
    for (int index : kept) {
        // Only the position is carried over, since normals of the old neighbours would be wrong
        // for the reduced path.
        OutlinePoint point;
        point.x = points[size_t(index)].x;
        point.y = points[size_t(index)].y;
        reduced.push_back(point);
    }
    points.swap(reduced);
    if (points.size() >= 3)
        for (int i = 0; i < int(points.size()); ++i) ComputeVertexNormal(points, i);
}

// Drops points within 1e-4 of the segment between their neighbours. Measuring to the segment
// instead of the infinite line keeps the tip of a spike that turns back on itself.
void RemoveCollinearPoints(std::vector<Vector2f>& points) {
    auto on = [](const Vector2f& p, const Vector2f& a, const Vector2f& b) {
        return OutlineDistanceToSegment(p.x, p.y, a.x, a.y, b.x, b.y) <= 1e-4f;
    };
    // After an erase the index stays, so the same start is tested against the next point: (0, 0),
    // (1, 0), (2, 0), (2, 2) loses (1, 0) and then keeps (2, 0) as a real corner.
    for (size_t i = 0; i + 2 < points.size();) {
        if (on(points[i + 1], points[i], points[i + 2]))
            points.erase(points.begin() + std::ptrdiff_t(i) + 1);
        else
            ++i;
    }
    // The loop never tests the first and last points, so the seam of the closed path is checked
    // separately.
    if (points.size() >= 3 && on(points[0], points.back(), points[1])) points.erase(points.begin());
    if (points.size() >= 3 && on(points.back(), points[points.size() - 2], points[0])) points.pop_back();
}

// --- Paths -----------------------------------------------------------------------------------------

OutlinePath::OutlinePath(const std::vector<OutlinePoint>& points, int w, int h, char sign, float area,
                         float offsetDistance)
    : m_Points(points), m_Width(w), m_Height(h), m_Sign(sign), m_Area(area) {
    if (m_Points.size() >= 3) {
        ReducePixelSteps(m_Points);
        // The normals were all computed before the first point moves, so no offset depends on a
        // neighbour that has already shifted.
        for (OutlinePoint& p : m_Points) {
            p.x += p.normalX * offsetDistance;
            p.y += p.normalY * offsetDistance;
        }
    }
    UpdateBounds();
    // Saved with the offset applied, so Simplify starts from these points each time and repeated
    // calls do not add up.
    m_SourcePoints = m_Points;
}

void OutlinePath::UpdateBounds() {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = FLT_MIN, maxY = FLT_MIN;
    for (const OutlinePoint& p : m_Points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The bounds are held within the image even when the offset pushes points past its edge.
    // ClipToBounds later cuts to these same limits.
    m_BoundsMin = Vector2f(std::clamp(minX, 0.0f, float(m_Width)), std::clamp(minY, 0.0f, float(m_Height)));
    m_BoundsMax = Vector2f(std::clamp(maxX, 0.0f, float(m_Width)), std::clamp(maxY, 0.0f, float(m_Height)));
}

// A detail of 0 asks for no reduction and 1 for the strongest. Paths of fewer than 5 points are
// not reduced in either mode.
void OutlinePath::Simplify(int mode, float detail) {
    m_Points = m_SourcePoints;
    const int n = int(m_Points.size());
    if (n >= 5) {
        // NaN counts as 0 (no reduction wanted).
        const float reduction = detail > 0.0f ? std::min(detail, 1.0f) : 0.0f;
        // For example, 20 points with a detail of 0.75 give a target of 5.
        const int target = int(float(n) * (1.0f - reduction));
        if (mode == 1)
            SimplifyByVertexRemoval(target);
        else
            SimplifyByFarthestPoints(target);
    }
    // Vertex removal moves neighbours outward and can leave the bounds, so outer contours are cut
    // back. The other mode only selects existing points and creates no new positions.
    if (mode == 1 && m_Sign == '+') ClipToBounds();
}

// Refreshes the vertices listed in m_Queue and then empties it. A cost is twice the area that the
// removal changes, and a negative cost marks a vertex that cannot be removed now. Duplicate
// entries in the queue only repeat the same work.
void OutlinePath::ComputeRemovalCosts() {
    std::vector<OutlinePoint>& pts = m_Points;
    const int n = int(pts.size());
    // Normals and sides are refreshed for the whole queue first, because the cost of a vertex
    // reads the normals of its neighbours.
    for (int i : m_Queue) {
        ComputeVertexNormal(pts, i);
        ComputeVertexSide(pts, i);
    }
    for (int i : m_Queue) {
        OutlinePoint& t = pts[size_t(i)];
        const OutlinePoint& p = pts[size_t(OutlineWrap(i - 1, n))];
        const OutlinePoint& nx = pts[size_t(OutlineWrap(i + 1, n))];
        if (t.side == 1) {
            // Reflex: removing the vertex moves the edge outward by the triangle it cuts off.
            float cost = (nx.x - p.x) * (t.y - p.y) - (p.x - t.x) * (p.y - nx.y);
            // The cost is twice the triangle's area: with neighbours (0, 0) and (4, 0) and the
            // vertex at (2, 1) it is 4. A result below zero rules the vertex out.
            if (cost < 0.0f && !OutlineNearlyEqual(cost, 0.0f)) cost = -1.0f;
            t.removalCost = cost;
            continue;
        }
        // Convex: the neighbours move out along their normals until their line passes through T.
        if (n <= 4) continue;
        // The dot product compares the directions in which the neighbours would move. Directions a
        // right angle or more apart, or practically equal, make the vertex not removable.
        const float d = p.normalX * nx.normalX + p.normalY * nx.normalY;
        if (d < 0.0f || OutlineNearlyEqual(d, 0.0f) || OutlineNearlyEqual(d, 1.0f)) {
            t.removalCost = -1.0f;
            continue;
        }
        const float pnx = p.normalX, pny = p.normalY, nnx = nx.normalX, nny = nx.normalY;
        // With both neighbours moved by s along their normals, the condition that their line
        // passes through T becomes e*s*s - f*s + g = 0.
        const float e = pny * nnx - nny * pnx;
        const float f =
            pny * (p.x - nx.x) - (p.y - nx.y) * pnx + ((nnx - pnx) * (t.y - p.y) - (nny - pny) * (t.x - p.x));
        const float g = (p.x - nx.x) * (t.y - p.y) - (p.y - nx.y) * (t.x - p.x);
        float s;
        // When e is almost 0 the equation is linear and s is g / f. Dividing by 2e as below would
        // blow up.
        if (std::fabs(e) < 1e-5f) {
            if (std::fabs(f) <= 1e-5f) {
                t.removalCost = -1.0f;
                continue;
            }
            s = g / f;
            // Written as a negated comparison so that NaN is caught too; -1 is then rejected by
            // the test further down.
            if (!(s > -1.0f)) s = -1.0f;
        } else {
            const float disc = f * f - 4.0f * e * g;
            if (disc < 0.0f) {
                t.removalCost = -1.0f;
                continue;
            }
            const float root = std::sqrt(disc);
            const float r1 = (f + root) / (2.0f * e), r2 = (f - root) / (2.0f * e);
            // Takes the smallest outward move that works: roots 2 and 5 give 2, roots -1 and 3
            // give 3. Two negative roots leave a negative value, which is rejected next.
            s = (r1 > 0.0f && r2 > 0.0f) ? std::min(r1, r2) : std::max(r1, r2);
        }
        // Accepts a move of positive zero, where T already lies on the line of its neighbours, and
        // rejects negative values, -0 and NaN.
        if (!(s > 0.0f) && !(OutlineNearlyEqual(s, 0.0f) && !std::signbit(s))) {
            t.removalCost = -1.0f;
            continue;
        }
        const OutlinePoint& k = pts[size_t(OutlineWrap(i - 2, n))];
        const OutlinePoint& m = pts[size_t(OutlineWrap(i + 2, n))];
        const float ppx = p.x + s * pnx, ppy = p.y + s * pny;
        const float npx = nx.x + s * nnx, npy = nx.y + s * nny;
        // Adds twice the signed area of four triangles, two beside T and two towards the next
        // vertices out, which the moved neighbours span. The factor two matches the reflex cost,
        // so both kinds can be compared.
        const float cost = ((nx.y - t.y) * (npx - t.x) - (t.x - nx.x) * (t.y - npy)) +
                           ((t.x - ppx) * (p.y - ppy) - (ppx - p.x) * (ppy - t.y)) +
                           ((ppx - k.x) * (p.y - k.y) - (k.x - p.x) * (k.y - ppy)) +
                           ((nx.y - npy) * (m.x - npx) - (npx - nx.x) * (npy - m.y));
        t.removalCost = cost;
        // Stored because RemoveCheapestVertex needs the same distance to move the neighbours.
        t.offset = s;
    }
    m_Queue.clear();
}

// Costs passed on by earlier removals count too, so the reduction spreads along the path. Ties go
// to the lowest index, and -1 means that no vertex is removable.
int OutlinePath::FindCheapestVertex() const {
    int best = -1;
    float bestCost = 0.0f;
    for (int i = 0; i < int(m_Points.size()); ++i) {
        const OutlinePoint& p = m_Points[size_t(i)];
        if (p.removalCost < 0.0f) continue;
        const float cost = p.removalCost + p.accumulatedCost;
        if (best < 0 || cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    return best;
}

// Edges that share an exact endpoint with the segment are skipped, since they meet it by
// construction. Elsewhere a mere touch counts as a crossing.
bool OutlinePath::SegmentCrossesPath(const OutlinePoint& a, const OutlinePoint& b) const {
    const int n = int(m_Points.size());
    for (int i = 0; i < n; ++i) {
        const OutlinePoint& e = m_Points[size_t(i)];
        const OutlinePoint& f = m_Points[size_t(OutlineWrap(i + 1, n))];
        auto same = [](const OutlinePoint& u, const OutlinePoint& v) { return u.x == v.x && u.y == v.y; };
        if (same(e, a) || same(e, b) || same(f, a) || same(f, b)) continue;
        const float denominator = (b.x - a.x) * (f.y - e.y) - (b.y - a.y) * (f.x - e.x);
        // Nearly parallel edges are skipped before the division below, which is then done in
        // double precision.
        if (std::fabs(denominator) < 1e-5f) continue;
        const double ex = double(e.x) - a.x, ey = double(e.y) - a.y;
        const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
        const double efx = double(f.x) - e.x, efy = double(f.y) - e.y;
        const double denom = abx * efy - aby * efx;
        const double s = (ex * efy - ey * efx) / denom;
        const double u = (ex * aby - ey * abx) / denom;
        if (s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0) return true;
    }
    return false;
}

// Removes one vertex, trying candidates from the cheapest upward, and queues vertices whose costs
// need a refresh. A candidate whose new edges would cross the path gets cost -1 and the next one
// is tried, so at most n attempts are made.
bool OutlinePath::RemoveCheapestVertex() {
    std::vector<OutlinePoint>& pts = m_Points;
    const int n = int(pts.size());
    // Five points are needed for the vertex and its two neighbours on either side to be distinct.
    if (n < 5) return false;
    for (int attempt = 0; attempt < n; ++attempt) {
        const int i = FindCheapestVertex();
        if (i < 0) return false;
        OutlinePoint& t = pts[size_t(i)];
        const int ip = OutlineWrap(i - 1, n), in = OutlineWrap(i + 1, n);
        OutlinePoint& p = pts[size_t(ip)];
        OutlinePoint& nx = pts[size_t(in)];
        if (t.side == -1) {
            const int ik = OutlineWrap(i - 2, n), im = OutlineWrap(i + 2, n);
            // The moved positions are tried on copies, so a rejected candidate leaves the path as
            // it was.
            OutlinePoint pp = p, np = nx;
            pp.x += t.offset * p.normalX;
            pp.y += t.offset * p.normalY;
            np.x += t.offset * nx.normalX;
            np.y += t.offset * nx.normalY;
            if (SegmentCrossesPath(pts[size_t(ik)], pp) || SegmentCrossesPath(pp, np) ||
                SegmentCrossesPath(np, pts[size_t(im)])) {
                t.removalCost = -1.0f;
                continue;
            }
            p.x = pp.x;
            p.y = pp.y;
            nx.x = np.x;
            nx.y = np.y;
            // The neighbours inherit the cost of this removal, which makes further removals at the
            // same spot less attractive.
            p.accumulatedCost += t.removalCost;
            nx.accumulatedCost += t.removalCost;
            m_Queue.insert(m_Queue.end(), {ik, ip, in, im});
        } else {
            if (SegmentCrossesPath(p, nx)) {
                t.removalCost = -1.0f;
                continue;
            }
            p.accumulatedCost += t.removalCost;
            nx.accumulatedCost += t.removalCost;
            m_Queue.insert(m_Queue.end(), {i, in});
        }
        // The erase shifts the elements behind i, so the references t, p and nx must not be used
        // after it.
        pts.erase(pts.begin() + i);
        const int remaining = int(pts.size());
        for (int& q : m_Queue) {
            // Queued indices above the erased one move down: erasing point 0 of six turns 4, 5, 1,
            // 2 into 3, 4, 0, 1.
            if (q > i) --q;
            q = OutlineWrap(q, remaining);
        }
        return true;
    }
    return false;
}

// The first round queues every vertex, later rounds only those that the last removal touched. The
// loop also ends when no vertex can be removed, so a path may stay above the target.
void OutlinePath::SimplifyByVertexRemoval(int target) {
    const int limit = std::max(target, 5);
    m_Queue.clear();
    for (int i = 0; i < int(m_Points.size()); ++i) m_Queue.push_back(i);
    for (;;) {
        ComputeRemovalCosts();
        const size_t before = m_Points.size();
        if (!RemoveCheapestVertex() || int(before) <= limit) break;
    }
}

// Picks a subset of the source points, starting with two far apart points and repeatedly adding
// the point farthest from a chord. No point is moved.
void OutlinePath::SimplifyByFarthestPoints(int target) {
    const std::vector<OutlinePoint>& src = m_SourcePoints;
    const int n = int(src.size());
    auto farthestFrom = [&](int from) {
        int best = from;
        float bestDistance = -1.0f;
        for (int i = 0; i < n; ++i) {
            const float dx = src[size_t(i)].x - src[size_t(from)].x, dy = src[size_t(i)].y - src[size_t(from)].y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d >= bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };
    struct Segment {
        int first, last, farthest, count;
        // The heap yields the segment with the most points first, so long stretches are refined
        // before short ones, whatever their deviation.
        bool operator<(const Segment& o) const { return count < o.count; }
    };
    // The farthest point from the chord i0-i1 among the points from i0 up to i1 (exclusive).
    auto makeSegment = [&](int i0, int i1, Segment& segment) {
        if (i0 == i1) return false;
        segment = Segment{i0, i1, i0, 0};
        float best = -1.0f;
        for (int i = i0; i != i1; i = OutlineWrap(i + 1, n)) {
            const float d = OutlineDistanceToSegment(src[size_t(i)].x, src[size_t(i)].y, src[size_t(i0)].x,
                                                     src[size_t(i0)].y, src[size_t(i1)].x, src[size_t(i1)].y);
            if (d >= best) {
                best = d;
                segment.farthest = i;
            }
            ++segment.count;
        }
        // False when no point lies between the ends. A point in between replaces i0 even at
        // distance 0, because ties go to the later point.
        return segment.farthest != i0;
    };
    // Point 0 is only a start for the search and need not be kept itself. The two points found
    // split the closed path into two chords.
    const int b = farthestFrom(0), c = farthestFrom(b);
    std::vector<bool> keep(size_t(n), false);
    keep[size_t(b)] = keep[size_t(c)] = true;
    std::priority_queue<Segment> heap;
    Segment segment;
    if (makeSegment(b, c, segment)) heap.push(segment);
    if (makeSegment(c, b, segment)) heap.push(segment);
    // Two points are already kept, so this is the number still to add: a target of 10 adds up to
    // 8, and a target below 5 adds up to 2.
    int m = target < 5 ? 2 : target - 2;
    while (!heap.empty()) {
        const Segment top = heap.top();
        heap.pop();
        keep[size_t(top.farthest)] = true;
        if (m == 1) break;
        if (makeSegment(top.first, top.farthest, segment)) heap.push(segment);
        if (makeSegment(top.farthest, top.last, segment)) heap.push(segment);
        --m;
    }
    m_Points.clear();
    // Collecting in index order restores the path order, which the heap did not follow.
    for (int i = 0; i < n; ++i)
        if (keep[size_t(i)]) m_Points.push_back(src[size_t(i)]);
}

// Cuts the polygon against the four sides in turn, each working on the result of the one before.
// Points exactly on a side count as inside.
void OutlinePath::ClipToBounds() {
    enum Side { kMinX, kMaxX, kMinY, kMaxY };
    auto inside = [&](const OutlinePoint& p, int side) {
        switch (side) {
            case kMinX:
                return p.x >= m_BoundsMin.x;
            case kMaxX:
                return p.x <= m_BoundsMax.x;
            case kMinY:
                return p.y >= m_BoundsMin.y;
            default:
                return p.y <= m_BoundsMax.y;
        }
    };
    auto intersect = [&](const OutlinePoint& a, const OutlinePoint& b, int side) {
        // For the two x sides the ends lie on opposite sides of the bound, so b.x - a.x is not 0.
        // A vertical edge can reach only the y sides, where the infinite slope is handled by
        // keeping a.x.
        const float slope = (b.y - a.y) / (b.x - a.x);
        OutlinePoint out;
        if (side == kMinX || side == kMaxX) {
            const double bound = side == kMinX ? m_BoundsMin.x : m_BoundsMax.x;
            out.x = float(bound);
            out.y = float(double(a.y) + double(slope) * (bound - double(a.x)));
        } else {
            const double bound = side == kMinY ? m_BoundsMin.y : m_BoundsMax.y;
            out.y = float(bound);
            if (std::isinf(slope) || std::isnan(slope))
                out.x = a.x;
            else
                out.x = float(double(a.x) + (bound - double(a.y)) / double(slope));
        }
        return out;
    };
    for (int side = kMinX; side <= kMaxY; ++side) {
        const std::vector<OutlinePoint> input = m_Points;
        const int n = int(input.size());
        m_Points.clear();
        for (int i = 0; i < n; ++i) {
            const OutlinePoint& cur = input[size_t(i)];
            const OutlinePoint& next = input[size_t(OutlineWrap(i + 1, n))];
            const bool curIn = inside(cur, side), nextIn = inside(next, side);
            // Each edge emits its end point, not its start, plus the crossing where it enters or
            // leaves. The list may start at another point, but its cyclic order is unchanged.
            if (nextIn) {
                if (!curIn) m_Points.push_back(intersect(cur, next, side));
                m_Points.push_back(next);
            } else if (curIn) {
                m_Points.push_back(intersect(cur, next, side));
            }
        }
    }
}

// --- Tracer ----------------------------------------------------------------------------------------

bool OutlineTracer::NextBoundaryPoint(int prevX, int prevY, int curX, int curY, int& nextX, int& nextY) const {
    // The search direction comes from the previous point, so it must be a direct neighbour of the
    // current one.
    if (prevX == curX && prevY == curY) return false;
    const int k = OutlineDirectionIndex(prevX - curX, prevY - curY);
    if (k < 0) return false;
    // The sweep begins just after the previous point and reaches that point last, so a dead end is
    // left by the way it was entered. An isolated corner finds nothing and ends its contour.
    for (int step = 1; step <= 8; ++step) {
        const int d = (k + step) % 8;
        const int x = curX + kOutlineDirX[d], y = curY + kOutlineDirY[d];
        if (m_Remaining.Get(x, y)) {
            nextX = x;
            nextY = y;
            return true;
        }
    }
    return false;
}

// Inverts the area inside the contour and clears the contour itself. Solid corners inside become
// unset and hole corners become set, so later searches find holes, and after those any islands
// within them. The points must be in the order they were traced.
void OutlineTracer::RemoveContourRegion(const std::vector<OutlinePoint>& points) {
    const int n = int(points.size());
    if (n == 0) return;
    const int x0 = int(points[0].x);
    float py = points[size_t(n - 1)].y;
    int i = 0;
    while (i < n) {
        const float y = points[size_t(i)].y;
        float reference = points[size_t(i)].x;
        int j = i + 1;
        for (; j < n && points[size_t(j)].y == y; ++j) {
            const float g = points[size_t(j)].x;
            // A run along one row counts as a single crossing. Coming from a lower y it uses the
            // largest x of the run, coming from a higher y the smallest.
            if ((g > reference && py < y) || (g < reference && py > y)) reference = g;
        }
        const int from = std::min(int(reference), x0), to = std::max(int(reference), x0);
        const int row = int(y);
        // Each crossing toggles the span between itself and the start column, so cells covered an
        // even number of times end up unchanged. Crossings at x = 3 and x = 7 with start column 3
        // invert cells 3 to 6.
        for (int x = from; x < to; ++x) m_Remaining.Toggle(x, row);
        // A row the outline only touches (it turns back to the row it came from) is crossed twice.
        const float nextY = points[size_t(j < n ? j : 0)].y;
        if (py != y && nextY == py && from < to)
            for (int x = from; x < to; ++x) m_Remaining.Toggle(x, row);
        py = y;
        i = j;
    }
    // Spans leave out their right end, so the contour's own corners are cleared explicitly. This
    // also keeps the next search from finding the same start again.
    for (const OutlinePoint& p : points) m_Remaining.Clear(int(p.x), int(p.y));
}

// Returns the next contour of at least the minimum area, oriented by its sign and with a positive
// area, or false when the work grid is empty.
bool OutlineTracer::TraceNextContour(std::vector<OutlinePoint>& points, char& sign, float& area) {
    for (;;) {
        int x0, y0;
        if (!m_Remaining.FindFirstSet(x0, y0)) return false;
        // A corner that is set in the work grid but not in the solid grid was turned on by an
        // enclosing contour, so it belongs to a hole.
        sign = m_Solid.Get(x0, y0) ? '+' : '-';
        points.clear();
        area = 0.0f;
        int prevX = x0 - 1, prevY = y0, curX = x0, curY = y0;
        // A contour visits each corner a bounded number of times; the cap keeps a damaged grid from
        // tracing forever.
        const size_t cap = size_t(m_Remaining.GetWidth()) * size_t(m_Remaining.GetHeight()) * 4 + 16;
        for (;;) {
            OutlinePoint point;
            point.x = float(curX);
            point.y = float(curY);
            points.push_back(point);
            int nextX, nextY;
            if (!NextBoundaryPoint(prevX, prevY, curX, curY, nextX, nextY)) break;
            // Added before the closing test, so the last edge back to the start is part of the
            // area.
            area += float(curX * nextY - curY * nextX) * 0.5f;
            if ((nextX == x0 && nextY == y0) || points.size() >= cap) break;
            prevX = curX;
            prevY = curY;
            curX = nextX;
            curY = nextY;
        }
        RemoveContourRegion(points);
        // Tested after the region is removed, so a small contour is not found again. One solid
        // pixel has area 1 and is dropped, while a 2 by 2 block has area 4 and stays. Hole
        // contours run on unset corners, one pixel inside the real hole, so a 3 by 3 hole has area
        // 1 and is dropped.
        if (std::fabs(area) < 4.0f) continue;
        // Must come after RemoveContourRegion, which depends on the traced order and start. With
        // this orientation the normals point away from the solid area, for holes as well, so a
        // positive offset grows the shape.
        if ((sign == '+' && area < 0.0f) || (sign == '-' && area > 0.0f)) std::reverse(points.begin(), points.end());
        area = std::fabs(area);
        return true;
    }
}

// The more area there is per counted point, the weaker the reduction. A signed area of 2048 and
// one outer path of 12 points give c = 10 and a detail of about 0.917. Nothing to count gives 0.
float OutlineTracer::ComputeAutoDetail(float signedArea) const {
    float c = 0.0f;
    for (const OutlinePath& path : m_Paths) c += path.GetSign() == '-' ? 2.0f : float(path.GetPoints().size()) - 2.0f;
    if (!(c > 0.0f)) return 0.0f;
    return std::clamp(1.0f - 4.0690103e-4f * signedArea / c, 0.0f, 1.0f);
}

void OutlineTracer::Trace(const ColorRGBA32* pixels, int w, int h, int alphaTolerance, int holeDetection, int extrusion,
                          int mode, float detail, float offsetDistance) {
    Clear();
    // Checked after Clear, so a negative size leaves an empty result instead of the previous
    // outlines.
    if (w < 0 || h < 0) return;
    m_Solid = OutlineGrid::FromAlpha(pixels, w, h, alphaTolerance, extrusion);
    m_Remaining = m_Solid;
    const float smallHole = float(w * h) * 0.25f;
    float signedArea = 0.0f;
    std::vector<OutlinePoint> points;
    char sign;
    float area;
    while (TraceNextContour(points, sign, area)) {
        // Holes are skipped without bit 0 of holeDetection. With automatic detail, those below a
        // quarter of the image are skipped too: in a 64 by 64 image that means an area under 1024.
        // Islands inside a skipped hole are still traced, as its region has already been removed.
        if (sign == '-' && ((holeDetection & 1) == 0 || (area < smallHole && detail < 0.0f))) continue;
        m_Paths.emplace_back(points, w, h, sign, area, offsetDistance);
        signedArea += sign == '+' ? area : -area;
    }
    // A negative detail asks for the automatic value, which needs the point counts of all paths
    // before any is simplified.
    if (detail < 0.0f) detail = ComputeAutoDetail(signedArea);
    for (OutlinePath& path : m_Paths) path.Simplify(mode, detail);
    for (OutlinePath& path : m_Paths)
        for (OutlinePoint& p : path.GetPoints()) {
            p.x = std::floor(p.x + 0.5f);
            p.y = std::floor(p.y + 0.5f);
        }
}

std::vector<Vector2f> OutlineTracer::GetPath(int i) const {
    std::vector<Vector2f> out;
    if (i < 0 || i >= int(m_Paths.size())) return out;
    for (const OutlinePoint& p : m_Paths[size_t(i)].GetPoints()) out.emplace_back(p.x, p.y);
    // Rounding in Trace can bring points into line, so they are dropped here from the copy; the
    // stored path keeps them.
    RemoveCollinearPoints(out);
    return out;
}

// Joins the bounds that each path took before simplification, so they do not change with mode or
// detail. Without paths the outputs are not written.
bool OutlineTracer::GetBounds(float& x, float& y, float& width, float& height) const {
    if (m_Paths.empty()) return false;
    Vector2f lo(FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX);
    for (const OutlinePath& path : m_Paths) {
        lo.x = std::min(lo.x, path.GetBoundsMin().x);
        lo.y = std::min(lo.y, path.GetBoundsMin().y);
        hi.x = std::max(hi.x, path.GetBoundsMax().x);
        hi.y = std::max(hi.y, path.GetBoundsMax().y);
    }
    x = lo.x;
    y = lo.y;
    width = hi.x - lo.x;
    height = hi.y - lo.y;
    return true;
}

void OutlineTracer::Triangulate(std::vector<Vector2f>& points, std::vector<int>& indices) const {
    // Without paths the caller's vectors keep their contents, whereas a failed TessNew leaves them
    // empty.
    if (m_Paths.empty()) return;
    points.clear();
    indices.clear();
    PolygonTessellator* tess = TessNew();
    if (tess == nullptr) return;
    for (int i = 0; i < int(m_Paths.size()); ++i) {
        std::vector<Vector2f> contour;
        for (const OutlinePoint& p : m_Paths[size_t(i)].GetPoints()) contour.emplace_back(p.x, p.y);
        RemoveCollinearPoints(contour);
        if (!contour.empty()) TessAddContour(tess, 2, &contour[0].x, sizeof(Vector2f), int(contour.size()));
    }
    // Under the non-zero rule a hole stays open, because its opposite direction cancels the
    // winding of the contour around it.
    if (TessTesselate(tess, kTessWindingNonZero, kTessPolygons, 3, 2)) {
        const int elementCount = TessGetElementCount(tess);
        const int* elements = TessGetElements(tess);
        const float* vertices = TessGetVertices(tess);
        for (int e = 0; e < elementCount; ++e)
            for (int corner = 0; corner < 3; ++corner) {
                const int v = elements[e * 3 + corner];
                const float x = vertices[v * 2], y = vertices[v * 2 + 1];
                int found = -1;
                // Corners within 1e-5 share one point, so neighbouring triangles use the same
                // index. The linear search makes the cost grow with triangles times points.
                for (int k = 0; k < int(points.size()); ++k)
                    if (std::fabs(points[size_t(k)].x - x) <= 1e-5f && std::fabs(points[size_t(k)].y - y) <= 1e-5f) {
                        found = k;
                        break;
                    }
                if (found < 0) {
                    found = int(points.size());
                    points.emplace_back(x, y);
                }
                indices.push_back(found);
            }
    }
    // Rounded only after the matching, so indices stay valid, but two points such as x = 3.1 and x
    // = 3.4 on one row can end at the same position as separate entries.
    for (Vector2f& p : points) {
        p.x = std::floor(p.x + 0.5f);
        p.y = std::floor(p.y + 0.5f);
    }
    TessDelete(tess);
}

void OutlineTracer::Clear() {
    m_Paths.clear();
    m_Solid = OutlineGrid();
    m_Remaining = OutlineGrid();
}
